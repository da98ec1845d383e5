/*
 * Runs the brewer's report from its window: writes the files, uploads them if wanted, and keeps
 * the settings between sessions. The constructor fills the boxes from the stored settings and
 * closeEvent stores them again. CargarConsulta copies what it needs from the widgets, makes the
 * files on a worker, and then starts a second worker for the upload, whose status lines come back
 * as queued calls. en_curso_ spans both steps and blocks a second run and closing. The window can
 * still be destroyed while a worker runs, so it is checked through a QPointer after each one.
 */
#include "reports/registers/FrmInformeMahou.h"

#include "core/base/Avance.h"
#include "core/base/EstadoPrograma.h"
#include "core/base/Reloj.h"
#include "core/data/ModBasedatos.h"
#include "core/services/EnvioFtp.h"
#include "core/widgets/ColoresFondo.h"
#include "core/widgets/EjecucionFondo.h"
#include "core/widgets/RutinasVentanas.h"
#include "core/widgets/modRutinasSSTab.h"
#include "reports/registers/InformeCervecera.h"
#include "reports/registers/InformeUve.h"
#include "ui/controls/TamletButton.h"
#include "ui_FrmInformeMahou.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDir>
#include <QKeyEvent>
#include <QPointer>
#include <QRegularExpressionValidator>

namespace tarnex::informes {

FrmInformeMahou::FrmInformeMahou(QWidget* parent) : QWidget(parent), ui(new Ui::FrmInformeMahou) {
    ui->setupUi(this);
    setAttribute(Qt::WA_DeleteOnClose);
    pon_fondo(this, QPalette::Window, qcolor_de(estado().ColorVentana), true);
    pestanas_poner_estilo(ui->SSTab1, estilo_pestanas::Color);
    pestanas_poner_color(ui->SSTab1, estado().ColorVentana);
    pestanas_enganchar(ui->SSTab1);
    ui->cmbAutosubida->addItems({QStringLiteral("No"), QStringLiteral("Lunes"), QStringLiteral("Martes"),
                                 QStringLiteral("Miercoles"), QStringLiteral("Jueves"), QStringLiteral("Viernes"),
                                 QStringLiteral("Sabado"), QStringLiteral("Domingo")});
    // Pasted text is held to the same two digits as typed keys.
    ui->txtSerieMahou->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("\\d{0,2}")), ui->txtSerieMahou));
    ui->txtSerieMahou->installEventFilter(this);

    const AjustesUve a = lee_ajustes_uve();
    ui->txtFtp->setText(a.ftp);
    ui->txtUsuario->setText(a.usuario);
    // Remembers whether a password could be read. If not, the box is left empty, and closeEvent
    // must be able to tell that from a password the user has emptied.
    clave_leida_ = a.clave.has_value();
    ui->txtClave->setText(a.clave.value_or(QString()));
    ui->txtConcesionario->setText(a.concesionario);
    ui->txtCodigoProveedorMahou->setText(a.proveedores);
    ui->chkNoEnviar->setChecked(a.no_enviar);
    // findText gives -1 for a stored day that is not in the list; the choice then falls back to
    // the first entry, "No".
    const int dia = ui->cmbAutosubida->findText(a.autosubida);
    ui->cmbAutosubida->setCurrentIndex(dia < 0 ? 0 : dia);
    ui->txtSerieMahou->setText(a.serie);
    // Set by hand because toggled is emitted only on a later change, and the connection is made
    // after the box has its stored state.
    ui->frmEnvios->setEnabled(!a.no_enviar);
    connect(ui->chkNoEnviar, &QCheckBox::toggled, this, [this](bool no) { ui->frmEnvios->setEnabled(!no); });

    const auto [desde, hasta] = rango_uve(hoy());
    ui->txtFechaInicio->setDate(desde);
    ui->txtFechaFin->setDate(hasta);

    connect(ui->cmdProcesar, &TamletButton::Click, this, &FrmInformeMahou::CargarConsulta);
    connect(ui->cmdSalir, &TamletButton::Click, this, &QWidget::close);
}

FrmInformeMahou::~FrmInformeMahou() = default;

bool FrmInformeMahou::eventFilter(QObject* o, QEvent* e) {
    if (o == ui->txtSerieMahou && e->type() == QEvent::KeyPress) {
        const int codigo = codigo_tecla(static_cast<QKeyEvent*>(e));
        // Codes below 32, the control characters, pass through so that editing still works. From
        // 32 up, a key that tecla_entera turns into 0 is swallowed here and never reaches the box.
        if (codigo >= 32 && tecla_entera(codigo) == 0) return true;
    }
    return QWidget::eventFilter(o, e);
}

// Settings are stored only when the close is accepted; a refused close writes nothing.
void FrmInformeMahou::closeEvent(QCloseEvent* e) {
    if (en_curso_) {   // the upload still needs the window
        e->ignore();
        return;
    }
    AjustesUve a;
    a.ftp = ui->txtFtp->text();
    a.usuario = ui->txtUsuario->text();
    // If the stored password could not be read and the box was not edited, a.clave stays without a
    // value, so the empty box is not handed on as a new password. setText leaves isModified false,
    // so only the user's own editing counts.
    if (clave_leida_ || ui->txtClave->isModified()) a.clave = ui->txtClave->text();
    a.concesionario = ui->txtConcesionario->text();
    a.proveedores = ui->txtCodigoProveedorMahou->text();
    a.no_enviar = ui->chkNoEnviar->isChecked();
    a.autosubida = ui->cmbAutosubida->currentText();
    a.serie = ui->txtSerieMahou->text();
    guarda_ajustes_uve(a);
    e->accept();
}

void FrmInformeMahou::agrega(const QString& linea) {
    ui->List1->addItem(linea);
    ui->List1->scrollToBottom();   // the run's last line is the one the user waits for
}

void FrmInformeMahou::agrega_estado(const QString& linea) {
    ui->List1->addItem(linea);
    ui->List1->setCurrentRow(ui->List1->count() - 1);
}

void FrmInformeMahou::habilita(bool si) {
    ui->cmdProcesar->setEnabledBoton(si);
    ui->cmdSalir->setEnabledBoton(si);
}

// Does nothing when the form is embedded in another widget, as the flags concern a top-level
// window's frame.
void FrmInformeMahou::permite_cierre(bool si) {
    if (!isWindow()) return;
    // Changing the flags of a shown window hides it: it is shown again at once.
    const bool visible = isVisible();
    // CustomizeWindowHint turns off the default title bar hints, which is what lets the close box
    // be left out; the title and the minimise and maximise buttons therefore have to be asked for
    // explicitly.
    setWindowFlag(Qt::CustomizeWindowHint, !si);
    setWindowFlag(Qt::WindowTitleHint, true);
    setWindowFlag(Qt::WindowMinMaxButtonsHint, true);
    setWindowFlag(Qt::WindowCloseButtonHint, si);
    if (visible) show();
}

void FrmInformeMahou::CargarConsulta() {
    if (en_curso_) return;
    en_curso_ = true;
    habilita(false);
    const bool enviar = !ui->chkNoEnviar->isChecked();

    QStringList lineas;
    // The list's lines and the report's parameters are copied here, on the interface thread,
    // because the worker must not touch widgets.
    for (int i = 0; i < ui->List1->count(); ++i) lineas << ui->List1->item(i)->text();
    const ParametrosCervecera p{ui->txtFechaInicio->date(), ui->txtFechaFin->date(),
                                ui->txtCodigoProveedorMahou->text(), ui->txtSerieMahou->text(),
                                ui->txtConcesionario->text()};
    // The lines are read and the files written on a worker with its own connection, under the
    // progress panel; the list takes the status lines handed back. A stop keeps the files that
    // were there before.
    QPointer<FrmInformeMahou> yo(this);
    FicherosCervecera f;
    // Stays true if the run throws, as the assignment below is then never reached: an error adds
    // its own line and not the cancelled one as well.
    bool completo = true;
    // The worker adds to this copy. A stopped run drops it and keeps the earlier lines; a finished
    // or failed run takes it over, so the lines told before an error remain visible.
    QStringList hechas = lineas;
    try {
        OpcionesEjecucion o;
        o.texto = QStringLiteral("Creando Informes.");
        o.lectura = true;
        completo = ejecuta_en_fondo(this, [&](Avance& a) {
            f = genera_ficheros_cervecera(base_datos_empresa(), p, hechas, &a);
        }, o);
        if (completo) lineas = hechas;
    } catch (const std::exception& e) {
        f = {};
        f.error = QString::fromUtf8(e.what());
        lineas = hechas;
        lineas << QStringLiteral(" Error: ") + f.error;
    }
    // The window may have been destroyed while the worker ran. From here on members are used, so
    // the run ends without even resetting en_curso_, which went with the window.
    if (!yo) return;
    if (!completo) lineas << QLatin1Char(' ') + mensaje_cancelado(QStringLiteral("No se han generado los ficheros."));
    ui->List1->clear();
    ui->List1->addItems(lineas);
    ui->List1->scrollToBottom();

    if (!completo) {
        // Stopped: nothing made, nothing sent.
    } else if (!enviar) {
        agrega(QStringLiteral(" Informes Generados en: ") +
               QDir::toNativeSeparators(QDir(estado().CarpetaPrograma).filePath(QStringLiteral("uve")) + QLatin1Char('/')));
    } else if (f.ruta_ventas.isEmpty() && f.error.isEmpty()) {
        agrega(QStringLiteral(" No hay ficheros que enviar."));
    } else if (f.error.isEmpty()) {
        agrega(QStringLiteral(" Enviando Fichero "));
        agrega(QStringLiteral(" Preparando Conexión "));
        // Address, user and password are copied before the upload, so later changes in the boxes,
        // or the loss of the window, do not affect it. Only the address is trimmed.
        const DestinoFtp destino{ui->txtFtp->text().trimmed(), ui->txtUsuario->text(), ui->txtClave->text(),
                                 uve_permite_sin_cifrar()};
        permite_cierre(false);
        // The lines reach the window through an object of this frame, which outlives the worker:
        // the window itself may go with the main window while the upload runs. Off the interface
        // thread, under the run's panel: «Cancelar» ends the upload and sends nothing after it.
        QObject receptor;
        bool enviado = false;
        OpcionesEjecucion envio;
        envio.texto = QStringLiteral("Enviando los informes ...");
        try {
            ejecuta_en_fondo(this, [&](Avance& a) {
                enviado = sube_informe_uve(destino, f, [&receptor, yo](const QString& l, bool es_estado) {
                    QMetaObject::invokeMethod(
                        &receptor,
                        [yo, l, es_estado] {
                            // Runs on the interface thread, where receptor lives, and tests the
                            // window at delivery, not when the line was sent.
                            if (yo) es_estado ? yo->agrega_estado(l) : yo->agrega(l);
                        },
                        Qt::QueuedConnection);
                }, [&a] { return a.para(); });
            }, envio);
        } catch (const std::exception& e) {
            // The upload may have set this before the run threw, so it is reset: a failed run is
            // never announced as sent.
            enviado = false;
            if (yo) agrega(QStringLiteral(" Error: ") + QString::fromUtf8(e.what()));
        }
        // The last lines the worker told are shown before the run's end is.
        QCoreApplication::sendPostedEvents(&receptor, QEvent::MetaCall);
        // Needs only the local copy of the password, so it comes before the window check and also
        // happens when the window has gone during a successful upload.
        if (enviado) renueva_clave_uve(destino.clave);
        if (!yo) return;
        permite_cierre(true);
        if (enviado) agrega(QStringLiteral(" Todo Listo Informe enviado."));
    }
    // Reached by each outcome in which the window still exists: stopped, failed, files only,
    // nothing to send, or sent.
    en_curso_ = false;
    habilita(true);
}

}  // namespace tarnex::informes
