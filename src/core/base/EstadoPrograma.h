#pragma once

#include <QPointer>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QObject>
#include <array>
#include <memory>

namespace tarnex {

class BaseDatos;

// Addresses of one tax office's TicketBAI services.
struct UrlsTbai {
    QString Alta;        // invoice submission (Bizkaia: batch presentation)
    QString Anulacion;   // cancellation (Bizkaia: query)
    QString Qr;          // base address of the QR check page
};

// The public state of the running program. Nothing here is saved: every start begins from these
// initial values. One user-interface thread reads and writes it; there are no locks.
struct EstadoPrograma {
    // Program and installation
    QString FicheroUsuarios;          // "USUARIOS.MDB", relative to the program folder
    QString ExtensionBaseDatos;       // "MDB", without the point
    QString ClaveBaseDatos;           // password of the users database (an installation setting)
    QString CarpetaCopias;            // folder of the automatic backups
    QString CarpetaPrograma;          // absolute program folder; every file path is built from it
    QPointer<QObject> FormularioPrincipal;   // the main window
    qint32 HwndPrincipal = 0;
    qint32 ProcedimientoOriginal = 0;
    QString ImagenFondo;
    QStringList FuentesPantalla;      // screen fonts, in the display's order
    // 0xBBGGRR; the installation's colours until the settings say otherwise, so that nothing
    // draws black on a fresh installation.
    static constexpr qint32 ColorVentanaDefecto = 13749688;   // red 184, green 205, blue 209
    static constexpr qint32 ColorDatosDefecto = 14351097;     // red 249, green 250, blue 218
    qint32 ColorVentana = ColorVentanaDefecto;
    qint32 ColorDatos = ColorDatosDefecto;
    bool IgnorarErrores = false;
    qint16 VarianteInstalacion = 0;
    QString ImpresoraPredeterminada;

    // User and working state
    QString UsuarioActual;
    bool PreguntarEmpresa = false;
    bool ModoBActivo = false;
    bool PedirLote = false;
    bool DocumentoActivado = false;

    // Open company
    QString FicheroEmpresa;           // "01.MDB"; empty while no company is open
    std::shared_ptr<BaseDatos> BaseDatosEmpresa;
    QString DescripcionEmpresa;
    QString EmpNombre, EmpRazonSocial, EmpDomicilio, EmpProvincia, EmpTelefono, EmpNIF, EmpEmail,
        EmpRegistroMercantil, EmpCodigoPostal, EmpPoblacion;
    qint16 MonedaPrincipal = 0;
    bool MonedaDual = false;
    double RelacionMonedas = 0;
    quint8 DecPesetas = 0, DecEuros = 0, DecCantidades = 0, DecDescuento = 0;
    quint8 DecTotalDocumento = 0, DecSumasDocumento = 0;
    bool AvisoRiesgo = false;
    bool PvpAutomatico = false;
    bool ConIRPF = false;
    bool PedirNumeroSerie = false;
    qint32 CajaRecibos = 0, CajaPagos = 0;
    QString EstadoInicialRecibos;
    qint16 NumeroCopias = 0;
    std::array<double, 5> TiposIVA{};   // slots 0 to 4; slot 0 is 0
    std::array<double, 5> TiposRE{};

    // Tax breakdown of the last totalled document, slots 1 to 5 (index 0 unused)
    std::array<double, 6> TablaTiposIVA{}, TablaCuotasIVA{}, TablaBasesIVA{}, TablaTiposRE{},
        TablaCuotasRE{}, TablaBasesRE{};
    double MarcaTipoVacio = 0;

    // Values handed from one window to another
    std::array<QString, 101> FicherosEmpresa{};   // entries 1 to 100
    qint16 IndiceFicheroEmpresa = 0;
    QStringList ClavesSeleccionadas;
    QString CorreoDestinatario, CorreoDireccion, CorreoAdjunto;
    qint16 PaginaActual = 0;
    QString FicheroExportarFormato;
    qint32 FormatoExportar = 0;

    // Shared settings of the open-file dialog: the caller sets them, calls dialogo_abrir_fichero
    // and reads the choice back. One dialog at a time.
    QPointer<QObject> VentanaDialogo;     // owner (a window) of the open-file and printer dialogs
    QString FiltroDialogo;                // "Copias de seguridad (*.zip)|*.zip|..."
    qint32 IndiceFiltroDialogo = 0;       // 1-based file type; 0 leaves it to the dialog
    QString CarpetaDialogo;               // folder shown first; empty leaves it to the dialog
    QString TituloDialogo;                // caption; empty gives the dialog's own
    qint32 OpcionesDialogo = 0;           // open-file option flags (see opciones_dialogo)
    QString FicheroDialogo;               // after OK: full path of the chosen file
    QString TituloFicheroDialogo;         // after OK: its name without the folder

    // The fade shared by every tab control of the fading style: level 0 to 255 and direction.
    int NivelDesvanecido = 0;
    bool DesvanecidoSube = true;

    // TicketBAI, filled at start-up by IniciarUrlsTbai (indexed by provincia_tbai).
    std::array<UrlsTbai, 3> UrlsTbaiProduccion{};
    std::array<UrlsTbai, 3> UrlsTbaiPruebas{};
    QString IdentificadorSoftwareTbai;    // the software identifier of this installation variant

    // Passwords accepted in this run (option levels, companies), kept in memory only.
    QSet<QString> ClavesAceptadas;
};

// The state of this run, as the calling thread sees it (see EstadoDeHilo).
EstadoPrograma& estado();
// The program's own state, whatever the calling thread sees.
EstadoPrograma& estado_programa();

// While one lives, `estado()` on the calling thread gives `propio` (nullptr: the program's own):
// a write to a company that is not the open one reads that company's options from a copy made
// for it. What the scope writes into the copy stays there. Nested scopes restore the one before.
class EstadoDeHilo {
public:
    explicit EstadoDeHilo(EstadoPrograma* propio);
    ~EstadoDeHilo();
    EstadoDeHilo(const EstadoDeHilo&) = delete;
    EstadoDeHilo& operator=(const EstadoDeHilo&) = delete;

private:
    EstadoPrograma* anterior_;
};

// Puts every variable back to its initial value (a new program start; used by tests).
void reinicia_estado();

// The program's title: the title of its message boxes and the name of its settings group.
QString titulo_programa();

// The program folder used when CarpetaPrograma is not set yet: $TARNEX_HOME when set, else the
// user's application data folder. It is created when missing.
QString carpeta_programa_por_defecto();

// An absolute path for a name relative to the program folder (an absolute name is left alone).
QString ruta_programa(const QString& nombre);

}  // namespace tarnex
