/*
 * Lists the company databases and works on the selected one: repair or conversion to the 2003
 * format, a look at its contents, or the creation of another company. The constructor fills the
 * list, and it is filled again after a repair run and when the new company window is destroyed.
 * The handlers take the file and its format from the texts of the selected row, so the list model
 * is also their input. Long work runs off the interface thread under a message panel, while a busy
 * flag turns away a second repair. Its steps then go to a log that shares its place with the list.
 */
#include "admin/frmGestorDatos.h"

#include "admin/AdministracionBases.h"
#include "core/base/ErrorTarnex.h"
#include "core/base/EstadoPrograma.h"
#include "core/base/Mensajes.h"
#include "core/config/Configuracion.h"
#include "core/platform/modRutinasAPI.h"
#include "core/services/AperturaEmpresa.h"
#include "core/services/FicherosEmpresa.h"
#include "core/text/MensajesEstandar.h"
#include "core/widgets/EjecucionFondo.h"
#include "core/widgets/RegistroVentanas.h"
#include "core/widgets/RutinasVentanas.h"
#include "admin/escritorio/ComunEscritorio.h"
#include "ui/controls/ACPRibbon.h"
#include "ui/controls/ModeloTextos.h"
#include "ui_frmGestorDatos.h"

#include <QApplication>
#include <QDir>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>
#include <QTimer>
#include <QTreeView>

namespace tarnex {

namespace {

const QString titulo = QStringLiteral("Gestor de Bases de Datos");

// Positions in a row of the company list. The headings, the row built in carga_lista_empresas and
// the widths in anchos_columnas follow this same order, so a new column must be added in all of
// them.
enum Columna { Cod, Nombre, Anio, Fichero, Formato };

const QStringList cabeceras_empresas = {QStringLiteral("Cod."), QStringLiteral("Nombre"), QStringLiteral("Año"),
                                        QStringLiteral("Fichero"), QStringLiteral("Formato")};
// Two columns with blank headings: the step of a repair and its result.
const QStringList cabeceras_log = {QStringLiteral(" "), QStringLiteral(" ")};

}  // namespace

frmGestorDatos::frmGestorDatos(QWidget* padre) : QWidget(padre), ui(new Ui::frmGestorDatos) {
    ui->setupUi(this);
    setWindowFlag(Qt::Window);
    setAttribute(Qt::WA_DeleteOnClose);
    // These pointers repeat the form's own controls and must be set before the code below, which
    // already works through them.
    texComando = ui->texComando;
    btnEjecutar = ui->btnEjecutar;
    lvEmpresas = ui->lvEmpresas;
    lvLOG = ui->lvLOG;
    btnReparar = ui->btnReparar;
    btnVer = ui->btnVer;
    btnCrear = ui->btnCrear;
    btnLibreria = ui->btnLibreria;
    btnRegedit = ui->btnRegedit;
    picMensaje = ui->picMensaje;
    Label1 = ui->Label1;
    pinta_color(this, QPalette::Window, estado().ColorVentana);
    for (QWidget* w : {static_cast<QWidget*>(ui->lvEmpresas), static_cast<QWidget*>(ui->lvLOG),
                       static_cast<QWidget*>(ui->texComando)})
        pinta_color(w, QPalette::Base, estado().ColorDatos);
    ui->Image1->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxInformation).pixmap(32, 32));
    picMensaje->hide();

    ACPRibbon1 = new ACPRibbon(this);
    ACPRibbon1->setObjectName(QStringLiteral("ACPRibbon1"));
    ui->capaVentana->insertWidget(0, ACPRibbon1);
    cinta_ayuda_salir(ACPRibbon1, this);

    empresas_ = new ModeloTextos(this);
    empresas_->fija(cabeceras_empresas, {});
    lvEmpresas->setModel(empresas_);
    log_ = new ModeloTextos(this);
    log_->fija(cabeceras_log, {});
    lvLOG->setModel(log_);
    // Widths are set once both models are in place, as a view without columns ignores them.
    anchos_columnas();

    connect(btnEjecutar, &QPushButton::clicked, this, &frmGestorDatos::ejecutar);
    connect(btnReparar, &QPushButton::clicked, this, &frmGestorDatos::reparar);
    connect(btnVer, &QPushButton::clicked, this, &frmGestorDatos::ver_contenido);
    connect(btnCrear, &QPushButton::clicked, this, &frmGestorDatos::crear_base);
    connect(btnLibreria, &QPushButton::clicked, this, &frmGestorDatos::instalar_libreria);
    connect(btnRegedit, &QPushButton::clicked, this, &frmGestorDatos::ver_registro);
    // The window sees the keys before its controls.
    for (QWidget* w : findChildren<QWidget*>()) w->installEventFilter(this);
    // Tied to the field, not to the window: the window's last focus change comes while it is
    // being destroyed, when it is no longer this window.
    QLineEdit* comando = texComando;
    connect(qApp, &QApplication::focusChanged, comando, [comando](QWidget*, QWidget* ahora) {
        if (ahora == comando) selecciona_texto(comando);
    });

    // A failure is shown here but does not leave the constructor. cargada_ is then not set, and
    // showEvent closes the window.
    try {
        carga_lista_empresas(false);
        cargada_ = true;
    } catch (const std::exception& e) {
        mensajes().puntero(Puntero::Normal);
        muestra_error(e);
    }
    mensajes().puntero(Puntero::Normal);
}

frmGestorDatos::~frmGestorDatos() {
}

// Widths of the old twips layout at 15 twips a pixel; a refilled list keeps them.
void frmGestorDatos::anchos_columnas() {
    const int anchos[] = {50, 247, 47, 67, 57};
    for (int i = 0; i < 5; ++i) lvEmpresas->setColumnWidth(i, anchos[i]);
    lvLOG->setColumnWidth(0, 367);
}

// The constructor passes false because the window is not on screen yet and a panel would have
// nothing to cover.
void frmGestorDatos::carga_lista_empresas(bool panel) {
    if (panel) muestra_panel_mensaje(QStringLiteral("Actualizando lista de Bases de Datos."));
    empresas_->quita_filas();
    std::vector<QStringList> filas;
    // Row of the open company, or -1 when no file matches, which leaves the selection alone.
    int abierta = -1;
    for (const FilaBaseEmpresa& f : filas_bases_empresa()) {
        // The size before the row is added is that row's index: with two rows already in, the
        // match is row 2, the third one.
        if (f.fichero.compare(estado().FicheroEmpresa, Qt::CaseInsensitive) == 0) abierta = int(filas.size());
        filas.push_back({f.codigo, f.nombre, f.anio, f.fichero, f.formato});
    }
    empresas_->fija(cabeceras_empresas, std::move(filas));
    anchos_columnas();
    if (abierta >= 0) {
        const QModelIndex i = empresas_->index(abierta, 0);
        lvEmpresas->setCurrentIndex(i);
        lvEmpresas->scrollTo(i);
    }
    if (panel) oculta_panel_mensaje();
    if (empresas_->rowCount() > 0) lvEmpresas->setFocus();
}

// The text goes in before centring, because the panel is sized to it. The repaint and the event
// pass get it drawn before the caller goes on with long work; user input is held back so that no
// click starts another action meanwhile.
void frmGestorDatos::muestra_panel_mensaje(const QString& texto) {
    mensajes().puntero(Puntero::Espera);
    Label1->setText(texto);
    centra_panel();
    picMensaje->show();
    picMensaje->raise();
    picMensaje->repaint();
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

void frmGestorDatos::oculta_panel_mensaje() {
    mensajes().puntero(Puntero::Normal);
    picMensaje->hide();
}

void frmGestorDatos::centra_panel() {
    picMensaje->adjustSize();
    // At least 360 by 80, larger if the text needs it. In a window of 800 by 600 the smallest
    // panel lands at (220, 260).
    const QSize t = picMensaje->size().expandedTo(QSize(360, 80));
    picMensaje->setGeometry(QRect(QPoint((width() - t.width()) / 2, (height() - t.height()) / 2), t));
}

void frmGestorDatos::showEvent(QShowEvent* e) {
    // Centred on the first show only, so showing the window again leaves it where the user moved
    // it.
    if (!centrada_) {
        centrada_ = true;
        centra_formulario(this, true);
        // A window whose list could not be filled goes as soon as it shows.
        if (!cargada_) QTimer::singleShot(0, this, &QWidget::close);
    }
    QWidget::showEvent(e);
}

void frmGestorDatos::resizeEvent(QResizeEvent* e) {
    QWidget::resizeEvent(e);
    // A hidden panel needs nothing here, since it is centred each time before it shows.
    if (picMensaje->isVisible()) centra_panel();
}

// Tells the user itself when the answer is no, so callers just return. Letter case in the user
// name does not matter.
bool frmGestorDatos::es_supervisor() const {
    if (estado().UsuarioActual.toUpper() == QLatin1String("SUPERVISOR")) return true;
    MsgBox(QStringLiteral("Esta opción solo está disponible para el usuario Supervisor."), Botones::Aceptar,
           Icono::Informacion, titulo);
    return false;
}

void frmGestorDatos::reparar() {
    if (ocupada_) return;  // buttons stay enabled while a run goes on
    const QModelIndex fila = lvEmpresas->currentIndex();
    if (!fila.isValid()) {
        MsgBox(QStringLiteral("Debe seleccionar alguna empresa."), Botones::Aceptar, Icono::Critico, titulo);
        return;
    }
    // Set after the selection check, whose early return would otherwise leave the window busy for
    // good.
    ocupada_ = true;
    const QString fichero = empresas_->texto(fila.row(), Fichero);
    // Chooses the work: a row marked "2003" is repaired, one with another format is converted to
    // it.
    const bool formato_actual = empresas_->texto(fila.row(), Formato) == QLatin1String("2003");
    log_->quita_filas();
    ui->pilaListas->setCurrentWidget(lvLOG);
    muestra_panel_mensaje(QStringLiteral("Reparando Base de Datos"));
    // Filled by the background work through a reference, so it is read only after ejecuta_en_fondo
    // returns.
    ResultadoOperacion r;
    OpcionesEjecucion o;
    o.texto = QStringLiteral("Reparando Base de Datos");
    o.escribe = true;
    // The repair or the conversion goes on its own thread; either stops at a whole step.
    ejecuta_en_fondo(
        this,
        [&](Avance& a) { r = formato_actual ? repara_base_datos(fichero, &a) : convierte_formato_2003(fichero, &a); },
        o);
    std::vector<QStringList> pasos;
    for (const PasoLog& p : r.pasos) pasos.push_back({p.paso, p.resultado});
    log_->anade(std::move(pasos));
    oculta_panel_mensaje();
    // Cancelling is looked at first, so it is not reported as a failure. A conversion that
    // succeeds gives no message, and a failure shows the result of its last step, or an empty text
    // if there were no steps.
    if (r.cancelado)
        MsgBox(mensaje_cancelado(formato_actual ? QStringLiteral("No se ha reparado la base de datos.")
                                                : QStringLiteral("No se ha convertido la base de datos.")),
               Botones::Aceptar, Icono::Informacion, titulo);
    else if (r.correcto && formato_actual)
        MsgBox(QStringLiteral("La base de datos se reparó con éxito."), Botones::Aceptar, Icono::Informacion, titulo);
    else if (!r.correcto)
        muestra_error(errores::ErrorBaseDatos, r.pasos.empty() ? QString() : r.pasos.back().resultado);
    // The open company's file replaced: what a dead run left in it is settled as its opening does.
    if (r.correcto && !r.cancelado && fichero.compare(estado().FicheroEmpresa, Qt::CaseInsensitive) == 0)
        asienta_restos_empresa();
    // The log stays up when a step failed, so the user can read which one.
    if (r.correcto) ui->pilaListas->setCurrentWidget(lvEmpresas);
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    // Reads the files afresh, so the format column shows what a conversion left.
    carga_lista_empresas();
    ocupada_ = false;
}

void frmGestorDatos::ver_contenido() {
    if (!es_supervisor()) return;
    try {
        const QModelIndex fila = lvEmpresas->currentIndex();
        // Caught below and shown as an error, like any other failure in this method.
        if (!fila.isValid()) throw ErrorTarnex(91, QStringLiteral("Variable de objeto o bloque With no establecido"));
        mensajes().puntero(Puntero::Espera);
        QWidget* v = crea_ventana_o_avisa(QStringLiteral("frmVerMDB"));
        if (!v) return;
        // Handed over before the window shows, so the file name is already there when it appears.
        fija_propiedad(v, QStringLiteral("NombreMDB"), empresas_->texto(fila.row(), Fichero));
        muestra_ventana(v, false);
    } catch (const std::exception& e) {
        mensajes().puntero(Puntero::Normal);
        muestra_error(e);
    }
}

void frmGestorDatos::crear_base() {
    try {
        mensajes().puntero(Puntero::Espera);
        QWidget* v = crea_ventana_o_avisa(QStringLiteral("frmNuevaEmpresa"));
        if (!v) return;
        fija_propiedad(v, QStringLiteral("AltaRapida"), primer_codigo_empresa_libre());
        // Needed by the connection below: without it, closing would only hide the window,
        // destroyed would not come and the list would stay old.
        v->setAttribute(Qt::WA_DeleteOnClose);
        // Must come before show, as a change of modality does not affect a visible window.
        v->setWindowModality(Qt::ApplicationModal);
        v->show();
        // Reloads whether or not a company was created. With this window as context, the
        // connection ends if it goes first.
        connect(v, &QObject::destroyed, this, [this] { carga_lista_empresas(); });
    } catch (const std::exception& e) {
        mensajes().puntero(Puntero::Normal);
        muestra_error(e);
    }
}

// No system libraries are registered on this platform.
void frmGestorDatos::instalar_libreria() {
    if (!es_supervisor()) return;
    muestra_ventana_no_disponible();
}

// The program's settings live in its settings folder.
void frmGestorDatos::ver_registro() {
    if (!es_supervisor()) return;
    const QString carpeta = carpeta_configuracion();
    QDir().mkpath(carpeta);  // a first run may not have written it yet
    abre_asociado(carpeta);
}

// Only what the desktop may open safely: addresses, folders and known documents, never a program.
void frmGestorDatos::ejecutar() {
    // Outer blanks are dropped, so " notas.txt " is opened as "notas.txt".
    abre_asociado(texComando->text().trimmed());
}

void frmGestorDatos::salir() {
    close();
}

// Gets the events of the controls that existed when the constructor ran. A key taken by
// tecla_administracion stops here and does not reach the control; the rest go on as usual.
bool frmGestorDatos::eventFilter(QObject* objeto, QEvent* e) {
    return tecla_administracion(this, e) || QWidget::eventFilter(objeto, e);
}

}  // namespace tarnex
