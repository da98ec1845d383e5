#include "printing/etiquetas/EtiquetasLibres.h"

#include "core/base/ErrorTarnex.h"
#include "core/config/Configuracion.h"
#include "core/text/Formato.h"
#include "printing/cabecera/CabeceraDocumento.h"
#include "printing/formatos/LogicaFormatos.h"
#include "printing/lienzo/Lienzo.h"
#include "printing/valores/ContextoImpresion.h"
#include "printing/valores/RutinasImpresion.h"
#include "ui/dialogs/options/ClavesOpciones.h"

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

namespace tarnex::impresion {

namespace {

constexpr double TwipsPorMilimetro = 56.7;
constexpr double TwipsPorCentimetro = 567.0;

QString ajuste(const QString& clave) {
    return GetSetting(opciones::SeccionEtiquetas, clave);
}

// A length in millimetres: the stored value, or the key's default when it reads as 0.
double milimetros(const char* clave) {
    const QString nombre = QString::fromUtf8(clave);
    const float v = static_cast<float>(a_simple(ajuste(nombre)));
    if (v != 0.0f) return v;
    for (const opciones::MedidaEtiqueta& m : opciones::medidas_etiquetas())
        if (nombre == QString::fromUtf8(m.clave)) return m.defecto;
    return 0;
}

double twips(const char* clave) {
    return static_cast<float>(milimetros(clave) * TwipsPorMilimetro);
}

qint16 cuenta(const char* hoja, const char* margen1, const char* margen2, const char* etiqueta) {
    const float util = static_cast<float>(milimetros(hoja)) - static_cast<float>(milimetros(margen1)) -
                       static_cast<float>(milimetros(margen2));
    const float lado = static_cast<float>(milimetros(etiqueta));
    if (lado == 0.0f) return 1;
    const double n = std::floor(static_cast<double>(util / lado) + 1e-4);
    return static_cast<qint16>(std::clamp(n, -32768.0, 32767.0));
}

}  // namespace

qint16 columnas_etiquetas_libres() {
    return cuenta("EtiTamañoPagAncho", "EtiMargenPagIzquierdo", "EtiMargenPagDerecho",
                  "EtiTamañoEtiAncho");
}

qint16 filas_etiquetas_libres() {
    return cuenta("EtiTamañoPagAlto", "EtiMargenPagSuperior", "EtiMargenPagInferior",
                  "EtiTamañoEtiAlto");
}

namespace {

// The font the settings give the labels.
FuenteLienzo fuente_etiquetas(FuenteLienzo f) {
    f.nombre = ajuste(opciones::EtiNombreFuente);
    if (f.nombre.isEmpty()) f.nombre = opciones::FuenteEtiquetasDefecto;
    const double tamano = a_simple(ajuste(QStringLiteral("EtiTamañoFuente")));
    f.tamano = tamano != 0 ? tamano : 10;
    // Only the exact word switches a style on.
    const auto estilo = [](const char* clave) {
        return ajuste(QString::fromUtf8(clave)) == QLatin1String("Si");
    };
    f.negrita = estilo(opciones::estilos_etiquetas()[0]);
    f.cursiva = estilo(opciones::estilos_etiquetas()[1]);
    f.subrayado = estilo(opciones::estilos_etiquetas()[2]);
    return f;
}

// A label's lines where they print (twips from the page's corner), those that end above the
// label's bottom margin, and the room a line has across the label (centimetres).
struct LineasEtiqueta {
    double x = 0;
    std::vector<std::pair<int, double>> lineas;   // line index, top
    double sitio = 0;
};

LineasEtiqueta coloca_lineas(int fila, int columna, double tamano) {
    const double pag_arriba = twips("EtiMargenPagSuperior");
    const double pag_izquierda = twips("EtiMargenPagIzquierdo");
    const double ancho = twips("EtiTamañoEtiAncho");
    const double alto = twips("EtiTamañoEtiAlto");
    const double eti_arriba = twips("EtiMargenEtiSuperior");
    const double eti_izquierda = twips("EtiMargenEtiIzquierdo");
    const double eti_abajo = twips("EtiMargenEtiInferior");
    LineasEtiqueta r;
    r.x = pag_izquierda + (columna - 1) * ancho + eti_izquierda;
    r.sitio = (ancho - eti_izquierda - twips("EtiMargenEtiDerecho")) / TwipsPorCentimetro;
    double y = pag_arriba + (fila - 1) * alto + eti_arriba;
    const double limite = pag_arriba + (fila - 1) * alto + alto - eti_abajo;
    const double h = tamano * 20;
    for (int i = 0; i < 4; ++i) {
        if (i > 0) y += h + std::floor(h / 5);
        // The first line too: none is printed over the label below.
        if (y + h >= limite) break;
        r.lineas.emplace_back(i, y);
    }
    return r;
}

}  // namespace

void imprime_etiqueta_libre(Lienzo& lienzo, const QStringList& lineas, int fila, int columna) {
    deja_pasar_eventos();
    lienzo.Fuente = fuente_etiquetas(lienzo.Fuente);
    // The lines step by the size in effect on the canvas.
    const LineasEtiqueta l = coloca_lineas(fila, columna, lienzo.Fuente.tamano);
    for (const auto& [i, y] : l.lineas) {
        lienzo.CurrentX = l.x / TwipsPorCentimetro;
        lienzo.CurrentY = y / TwipsPorCentimetro;
        // Cut at the label's edge: a long line never runs onto the label beside it.
        lienzo.Print(parte_que_cabe(lineas.value(i), l.sitio, false,
                                    [&lienzo](const QString& t) { return lienzo.ancho_texto(t); }));
    }
}

QStringList avisos_etiquetas_libres(const QStringList& lineas) {
    QStringList r;
    const FuenteLienzo f = fuente_etiquetas(FuenteLienzo{});
    const LineasEtiqueta l = coloca_lineas(1, 1, f.tamano);
    for (int i = 0; i < 4; ++i) {
        const QString t = lineas.value(i);
        if (t.isEmpty()) continue;
        // Too long for the label's width, or below the room of its height.
        const bool puesta = std::ranges::any_of(l.lineas, [i](const auto& linea) { return linea.first == i; });
        if (!puesta || parte_que_cabe(t, l.sitio, false, [&f](const QString& p) { return ancho_en_fuente(p, f); }) != t)
            r << QStringLiteral("La línea %1 no cabe en la etiqueta.").arg(i + 1);
    }
    return r;
}

int imprime_etiquetas_libres(Lienzo& lienzo, const QStringList& lineas, int copias, int fila,
                             int columna) {
    if (copias < 1) return 0;
    const int por_fila = columnas_etiquetas_libres();
    const int por_columna = filas_etiquetas_libres();
    formatos::PosicionEtiqueta p{1, fila, columna};
    lienzo.nombre_trabajo = QStringLiteral("Etiquetas");
    int pagina = 1;
    for (int n = 0; n < copias; ++n) {
        // A sheet is started only for a label that goes on it: no blank sheet at the end.
        if (p.pagina != pagina) {
            lienzo.NewPage();
            pagina = p.pagina;
        }
        imprime_etiqueta_libre(lienzo, lineas, p.fila, p.columna);
        formatos::avanza_etiqueta(p, por_fila, por_columna);
    }
    if (!lienzo.EndDoc())
        throw ErrorImpresion(lienzo.fallo().isEmpty()
                                 ? QStringLiteral("La impresora no ha aceptado el trabajo de impresión.")
                                 : lienzo.fallo());
    return pagina;
}

}  // namespace tarnex::impresion
