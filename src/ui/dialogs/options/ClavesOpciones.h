#pragma once

// The keys of the options window and their defaults: one table for the window's loads and saves
// and for every routine that reads these keys later, so that a key and its default are written
// once.
//
// Switches follow one rule: a switch that is off by default is on only for the exact value "Si";
// one that is on by default is off only for the exact value "No"; anything else gives the default.

#include <QString>
#include <array>
#include <vector>

namespace tarnex::opciones {

inline const QString SeccionOpciones = QStringLiteral("Opciones");
inline const QString SeccionTPV = QStringLiteral("OpcionesTPV");
inline const QString SeccionEtiquetas = QStringLiteral("Etiquetas");
inline const QString SeccionInstalacion = QStringLiteral("Instalación");

inline const QString Si = QStringLiteral("Si");
inline const QString No = QStringLiteral("No");

// A check box of the options window and the setting behind it.
struct Casilla {
    const char* control;   // objectName of the box
    const char* texto;     // its caption
    const char* seccion;   // "Opciones" or "OpcionesTPV"
    const char* clave;
    bool defecto;          // shown and taken when the key holds neither flipping value
    bool pagina_empresa;   // stands on the "Empresa" page
};

// A text setting with the value shown (and saved) when it is empty.
struct Texto {
    const char* control;
    const char* clave;
    const char* defecto;
};

// The general switches, in the order of the "General" page then the "Empresa" page.
const std::vector<Casilla>& casillas_generales();
// "num_copias_automaticas", "ALTO_PIE", the two print widths, "SigausValor" and the three copy
// counts.
const std::vector<Texto>& textos_generales();

// Region keys.
inline const QString NoConfiguracionRegional = QStringLiteral("NoConfiguracionRegional");
inline const QString RelacionPrincipalSecundaria = QStringLiteral("RelacionPrincipalSecundaria");
inline const QString DirectorioNube = QStringLiteral("DirectorioNube");
// "TextoImpuesto1", "TextoImpuesto2", "TextoMonedaPrincipal", "TextoMonedaSecundaria".
const std::array<Texto, 4>& textos_region();
// "ColorFondoVentana", "ColorFondoDatos", "ColorFondoActivo" with their colour values
// (blue * 65536 + green * 256 + red).
struct Color {
    const char* clave;
    qint32 defecto;
};
const std::array<Color, 3>& colores_region();
// The rate between the currencies when nothing set another.
constexpr double RelacionMonedasDefecto = 166.386;

// Company-page settings.
inline const QString DecimalesTotalDocumento = QStringLiteral("DecimalesTotalDocumento");
inline const QString SerieDefecto = QStringLiteral("SerieDefecto");
inline const QString SerieRectificativa = QStringLiteral("SerieRectificativa");

// SMS account.
inline const QString UsuarioSMS = QStringLiteral("UsuarioSMS");
inline const QString ContrasenaSMS = QStringLiteral("ContraseñaSMS");
inline const QString RemitenteSMS = QStringLiteral("RemitenteSMS");
inline const QString DestinoSMS = QStringLiteral("DestinoSMS");
// The SMS provider's sign-up page, an installation setting with no built-in address.
inline const QString DireccionAltaSMS = QStringLiteral("DireccionAltaSMS");

// Label sheet layout: the fifteen number boxes (index 14 is the font size).
struct MedidaEtiqueta {
    const char* clave;
    double defecto;
    int minimo, maximo;   // the arrows' limits
};
const std::array<MedidaEtiqueta, 15>& medidas_etiquetas();
inline const QString EtiNombreFuente = QStringLiteral("EtiNombreFuente");
inline const QString FuenteEtiquetasDefecto = QStringLiteral("Arial");
// "EtiNegritaFuente", "EtiCursivaFuente", "EtiSubrayadoFuente".
const std::array<const char*, 3>& estilos_etiquetas();

// Readers. The key is found in the tables above whatever its letter case.
// A switch of the tables: its stored value read by the rule above.
bool casilla_activa(const QString& clave);
// The rule itself for a stored value.
bool valor_casilla(const QString& guardado, bool defecto);
// A text setting of the tables: the stored value, or its default when empty.
QString texto_opcion(const QString& clave);
// The currency rate as stored, or `RelacionMonedasDefecto` when empty or not a number above 0.
double relacion_monedas();

// The secret settings, which snapshots never carry ("Contraseña0" to "Contraseña5",
// "ContraseñaSMS"), whatever the letter case.
bool es_clave_secreta(const QString& clave);

}  // namespace tarnex::opciones
