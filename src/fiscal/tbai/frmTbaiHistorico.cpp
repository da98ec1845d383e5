/*
 * Two dialogs over the tax submissions: one shows the log of a single document and runs its
 * commands, the other lists the LROE batches and sends a new one. The property setters call carga,
 * so the list follows each change of document or kind. A command calls the service, shows the
 * outcome as a message and, when it may have changed the log, reloads the list. ErrorTarnex is
 * caught inside the commands, so it does not escape into the Qt event loop.
 */
#include "fiscal/tbai/frmTbaiHistorico.h"

#include "core/base/ErrorTarnex.h"
#include "core/base/EstadoPrograma.h"
#include "core/base/Mensajes.h"
#include "core/data/BaseDatos.h"
#include "core/data/ModBasedatos.h"
#include "core/text/MensajesEstandar.h"
#include "documents/servicio/ServicioDocumentos.h"
#include "core/widgets/RegistroVentanas.h"
#include "fiscal/tbai/ServicioTbai.h"
#include "schema/ConfiguracionEmpresa.h"
#include "ui/controls/ModeloTextos.h"
#include "ui_frmTbaiHistorico.h"
#include "ui_frmtbaiLore.h"

#include <QLabel>
#include <QPushButton>
#include <QTreeView>

namespace tarnex {

namespace {

// A connection opened here is not stored in estado(), so the result is an owning pointer and not a
// reference.
std::shared_ptr<BaseDatos> empresa() {
    if (estado().BaseDatosEmpresa && estado().BaseDatosEmpresa->abierta()) return estado().BaseDatosEmpresa;
    return BaseDatos::abre(estado().FicheroEmpresa);
}

// Changing a window flag hides a widget that is already visible, so this has to run before the
// dialog is shown, as both constructors do.
void encima(QWidget* w) {
    if (estado().VarianteInstalacion == 2 || estado().VarianteInstalacion == 3)
        w->setWindowFlag(Qt::WindowStaysOnTopHint, true);
}

// The order has to match the SELECT in frmTbaiHistorico::carga, since cells are placed by
// position.
QStringList cabeceras_historico() {
    return {QStringLiteral("Fecha"),  QStringLiteral("Tipo"),      QStringLiteral("Operación"),
            QStringLiteral("Estado"), QStringLiteral("Dirección"), QStringLiteral("Respuesta")};
}

// Same order as the columns read in frmtbaiLore::carga.
QStringList cabeceras_lotes() {
    return {QStringLiteral("Lote"),   QStringLiteral("Fecha"),          QStringLiteral("Modelo"),
            QStringLiteral("Estado"), QStringLiteral("Identificativo"), QStringLiteral("Carpeta")};
}

// Whatever is neither accepted nor rejected counts as pending, and quiza_enviado picks out the
// sendings whose fate is unknown, so the user is not told that they simply wait. The rejection
// text is the same for a sending and a cancellation.
QString texto_resultado(const ResultadoTbai& r, bool anulacion = false) {
    switch (r.estado) {
    case EstadoEnvioTbai::Aceptado:
        return anulacion ? QStringLiteral("Factura anulada: En TBAI") : QStringLiteral("Envio Realizado Correctamente.");
    case EstadoEnvioTbai::Rechazado: return QStringLiteral("Ha ocurrido un error con en el envio\n") + r.motivo;
    default:
        if (r.quiza_enviado) return texto_quiza_enviado_tbai(r.motivo, anulacion);
        return QStringLiteral("El envío queda pendiente: ") + r.motivo;
    }
}

}  // namespace

frmTbaiHistorico::frmTbaiHistorico(QWidget* padre) : QDialog(padre), ui_(std::make_unique<Ui::frmTbaiHistorico>()) {
    ui_->setupUi(this);
    encima(this);
    lista_ = ui_->lvHistorico;
    // The dialog is the parent and deletes the model; setModel does not take ownership.
    modelo_ = new ModeloTextos(this);
    modelo_->fija(cabeceras_historico(), {});
    lista_->setModel(modelo_);
    estado_ = ui_->lblEstado;
    connect(ui_->cmdGenerar, &QPushButton::clicked, this, &frmTbaiHistorico::generar);
    connect(ui_->cmdFirmar, &QPushButton::clicked, this, &frmTbaiHistorico::firmar);
    connect(ui_->cmdEnviar, &QPushButton::clicked, this, &frmTbaiHistorico::enviar);
    connect(ui_->cmdAnular, &QPushButton::clicked, this, &frmTbaiHistorico::anular);
    connect(ui_->cmdRegenerar, &QPushButton::clicked, this, &frmTbaiHistorico::regenerar);
    connect(ui_->cmdSalir, &QPushButton::clicked, this, &QDialog::accept);
}

// The Ui type is complete in this file and only declared in the header, so the destructor has to
// be defined here.
frmTbaiHistorico::~frmTbaiHistorico() = default;

QString frmTbaiHistorico::TipoDocumento() const {
    // An explicit kind wins over the ticket flag. The result filters the log and also names the
    // header table, so a wrong kind would reach another document with the same number.
    if (!tipo_.isEmpty()) return tipo_;
    return es_ticket_ ? QStringLiteral("Tickets de Venta") : QStringLiteral("Facturas de Venta");
}

void frmTbaiHistorico::carga() {
    const QStringList cabeceras = cabeceras_historico();
    // Rows are cleared first, so a missing number or a failed read does not leave another
    // document's log in view.
    modelo_->fija(cabeceras, {});
    // The setters reload one by one, so carga also runs before the number has been set; 0 then
    // just gives an empty list.
    if (numero_ == 0 || estado().FicheroEmpresa.isEmpty()) return;
    std::vector<QStringList> filas;
    try {
        auto bd = empresa();
        // Rows logged before the kind was kept belong to the invoices.
        auto rs = bd->OpenRecordset(
            QStringLiteral("SELECT Fecha, TipoDocumento, Operacion, Estado, urlEnvio, Respuesta FROM Historico_tbai "
                           "WHERE Numero = ? AND COALESCE(TipoDocumento, 'Facturas de Venta') = ? ORDER BY ID DESC"),
            TipoRecordset::Dinamico, {numero_, TipoDocumento()});
        // Only the first 300 characters of the response go into the row, so a long answer does not
        // swamp the list.
        for (; !rs->Eof(); rs->MoveNext())
            filas.push_back({rs->valor(0).toDateTime().toString(QStringLiteral("dd-MM-yyyy hh:mm:ss")),
                             rs->valor(1).toString(), rs->valor(2).toString(), rs->valor(3).toString(),
                             rs->valor(4).toString(), rs->valor(5).toString().left(300)});
        modelo_->fija(cabeceras, std::move(filas));
        // A table name cannot be bound as a parameter, so it is quoted and put into the text,
        // while the number stays bound. For an invoice the table is "Cabecera Facturas de Venta".
        const QString cab = cita_identificador(QStringLiteral("Cabecera ") + TipoDocumento());
        // Joining with a null gives null in SQL, so without COALESCE one missing value would blank
        // the other as well.
        estado_->setText(bd->valor_consulta(QStringLiteral("SELECT COALESCE(QrLabel, '') || '  ' || COALESCE(EstadoTbai, '') "
                                                           "FROM %1 WHERE Numero = ?").arg(cab),
                                            {numero_})
                             .toString());
    } catch (const ErrorTarnex& e) {
        muestra_error(e);
    }
}

// Shows the path of the file produced and, unlike the sending commands, does not reload the list.
void frmTbaiHistorico::generar() {
    try {
        const QString f = GenerarXmlTbai(TipoDocumento(), numero_, false);
        MsgBox(QStringLiteral("Fichero generado: ") + f);
    } catch (const ErrorTarnex& e) {
        muestra_error(e);
    }
}

// Signing is not a step of its own here: this runs the whole emission, sending included.
void frmTbaiHistorico::firmar() { enviar(); }

void frmTbaiHistorico::enviar() {
    try {
        MsgBox(texto_resultado(emite_tbai(TipoDocumento(), numero_)));
    } catch (const ErrorTarnex& e) {
        muestra_error(e);
    }
    // Outside the try, so the list is also read again after an error, when the attempt may have
    // left a row in the log.
    carga();
}

// Passes three gates before anything is sent: the general refusal, the reason specific to this
// document, and the user's confirmation.
void frmTbaiHistorico::anular() {
    if (const QString r = rechazo_anulacion_tbai(); !r.isEmpty()) {
        MsgBox(r, Botones::Aceptar, Icono::Exclamacion);
        return;
    }
    // A cancellation that cannot be made is told before it is asked.
    try {
        // A kind with no document class skips this check and goes straight to the question.
        if (const ClaseDocumento* c = clase_documento(TipoDocumento()))
            if (const QString no = ServicioDocumentos::motivo_no_anulable(base_datos_empresa(), *c, numero_); !no.isEmpty()) {
                MsgBox(no, Botones::Aceptar, Icono::Informacion);
                return;
            }
    } catch (const ErrorTarnex& e) {
        muestra_error(e);
        // If the check itself fails, the cancellation stops here, because whether it is allowed is
        // not known.
        return;
    }
    if (MsgBox(QStringLiteral("¿Desea anular la factura en TicketBAI?"), Botones::SiNo, Icono::Pregunta) != Respuesta::Si)
        return;
    try {
        const ResultadoTbai r = anula_tbai(TipoDocumento(), numero_);
        // The text about receipts, when there is any, follows after a blank line.
        MsgBox(texto_resultado(r, true) + (r.recibos.isEmpty() ? QString() : QStringLiteral("\n\n") + r.recibos));
    } catch (const ErrorTarnex& e) {
        muestra_error(e);
    }
    carga();
}

void frmTbaiHistorico::regenerar() {
    try {
        MsgBox(texto_resultado(regenera_tbai(TipoDocumento(), numero_)));
    } catch (const ErrorTarnex& e) {
        // The agency may hold the message: the user's to know, not a failure of the program.
        if (e.numero() == ErrorTbaiQuizaEnviado) MsgBox(e.descripcion(), Botones::Aceptar, Icono::Exclamacion);
        else muestra_error(e);
    }
    carga();
}

// Starts with headings and no rows. Setting EsTicket loads the list even when the value stays
// false, because the setter does not compare.
frmtbaiLore::frmtbaiLore(QWidget* padre) : QDialog(padre), ui_(std::make_unique<Ui::frmtbaiLore>()) {
    ui_->setupUi(this);
    encima(this);
    lista_ = ui_->lvLotes;
    modelo_ = new ModeloTextos(this);
    modelo_->fija(cabeceras_lotes(), {});
    lista_->setModel(modelo_);
    connect(ui_->cmdEnviar, &QPushButton::clicked, this, &frmtbaiLore::enviar);
    connect(ui_->cmdSalir, &QPushButton::clicked, this, &QDialog::accept);
}

frmtbaiLore::~frmtbaiLore() = default;

void frmtbaiLore::carga() {
    const QStringList cabeceras = cabeceras_lotes();
    modelo_->fija(cabeceras, {});
    if (estado().FicheroEmpresa.isEmpty()) return;
    std::vector<QStringList> filas;
    try {
        // Ticket and invoice batches are listed apart, newest ID first.
        auto rs = empresa()->OpenRecordset(QStringLiteral("SELECT ID, Fecha, Modelo, Estado, Identificativo, Carpeta "
                                                          "FROM LotesLroe WHERE Tickets = ? ORDER BY ID DESC"),
                                           TipoRecordset::Dinamico, {es_ticket_});
        for (; !rs->Eof(); rs->MoveNext())
            filas.push_back({rs->valor(0).toString(),
                             rs->valor(1).toDateTime().toString(QStringLiteral("dd-MM-yyyy hh:mm:ss")),
                             rs->valor(2).toString(), rs->valor(3).toString(), rs->valor(4).toString(),
                             rs->valor(5).toString()});
        modelo_->fija(cabeceras, std::move(filas));
    } catch (const ErrorTarnex& e) {
        muestra_error(e);
    }
}

void frmtbaiLore::enviar() {
    try {
        // Unanswered records stay out of the new batch unless the user says yes, since presenting
        // them again could declare them twice.
        bool con_sin_respuesta = false;
        if (const int n = registros_lote_sin_respuesta(es_ticket_); n > 0)
            con_sin_respuesta =
                MsgBox(QStringLiteral("%1 de un lote LROE que quedó sin respuesta de Hacienda no se ha%2 vuelto a "
                                      "presentar: Hacienda puede tener%3 ya.\n¿Ha comprobado en su sede electrónica "
                                      "que no lo recibió y desea presentar%3 de nuevo en este lote?")
                           .arg(n == 1 ? QStringLiteral("1 registro") : QStringLiteral("%1 registros").arg(n),
                                n == 1 ? QString() : QStringLiteral("n"),
                                n == 1 ? QStringLiteral("lo") : QStringLiteral("los")),
                       Botones::SiNo, Icono::Pregunta) == Respuesta::Si;
        const QString r = GenerarLoteLroe(es_ticket_, con_sin_respuesta);
        // An empty result means that nothing was sent. The unanswered records are counted again to
        // word it: if the user declined 2 of them, the message says that there are no other
        // records, not that there are none.
        MsgBox(!r.isEmpty() ? r
               : registros_lote_sin_respuesta(es_ticket_) > 0 ? QStringLiteral("No hay otros registros pendientes de envío")
                                                              : QStringLiteral("No hay registros pendientes de envío"));
    } catch (const ErrorTarnex& e) {
        muestra_error(e);
    }
    carga();
}

}  // namespace tarnex
