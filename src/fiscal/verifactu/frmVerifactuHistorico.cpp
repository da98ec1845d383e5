/*
 * Shows the VERI*FACTU records of a company, or of one document, and runs the user's commands on
 * them. The list comes from a model; moving the current row refreshes the detail line. Commands
 * that act on a record take its ID from the current row, leave the fiscal work to free functions
 * and then load the list again, keeping the chosen record where it can still be found. Answers
 * written by a sender arrive as a signal and cause a lighter refresh. Errors from a command are
 * shown, while those of a background refresh are swallowed.
 */
#include "fiscal/verifactu/frmVerifactuHistorico.h"

#include "core/base/ErrorTarnex.h"
#include "core/base/EstadoPrograma.h"
#include "core/base/Mensajes.h"
#include "core/base/Reloj.h"
#include "core/data/BaseDatos.h"
#include "core/services/AvisosAgencia.h"
#include "core/text/MensajesEstandar.h"
#include "documents/servicio/ServicioDocumentos.h"
#include "fiscal/verifactu/ComprobacionRegistroVerifactu.h"
#include "fiscal/verifactu/ConsultaSalidasVerifactu.h"
#include "fiscal/verifactu/EnvioVerifactu.h"
#include "fiscal/verifactu/ListaRegistrosVerifactu.h"
#include "fiscal/verifactu/RegistroVerifactu.h"
#include "ui_frmVerifactuHistorico.h"

#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLabel>
#include <QPushButton>
#include <QTreeView>

namespace tarnex {

namespace {

// Shares the program's connection while it is open, and otherwise opens the company's file. The
// caller must hold the returned pointer while it uses the database, as it may be the only owner of
// a connection opened here.
std::shared_ptr<BaseDatos> empresa() {
    if (estado().BaseDatosEmpresa && estado().BaseDatosEmpresa->abierta()) return estado().BaseDatosEmpresa;
    return BaseDatos::abre(estado().FicheroEmpresa);
}

}  // namespace

frmVerifactuHistorico::frmVerifactuHistorico(QWidget* padre)
    : QDialog(padre), ui_(std::make_unique<Ui::frmVerifactuHistorico>()) {
    ui_->setupUi(this);
    if (estado().VarianteInstalacion == 2 || estado().VarianteInstalacion == 3)
        setWindowFlag(Qt::WindowStaysOnTopHint, true);
    lista_ = ui_->lvRegistros;
    modelo_ = new ModeloRegistrosVerifactu(this);
    lista_->setModel(modelo_);
    // Lets the view take one row's height for all, instead of measuring each row of a long list.
    lista_->setUniformRowHeights(true);
    lista_->setSelectionBehavior(QAbstractItemView::SelectRows);
    lista_->setSelectionMode(QAbstractItemView::SingleSelection);
    // Must come after setModel, which gives the view a new selection model; a connection made
    // earlier would listen to the old one.
    connect(lista_->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this] { muestra_detalle(); });
    // A list begun again starts at its top: a view left at its end would ask for every page
    // again.
    connect(modelo_, &QAbstractItemModel::modelAboutToBeReset, lista_, &QTreeView::scrollToTop);
    // What a send writes shows at once, whoever started the send (told on this thread).
    connect(&AvisosAgencia::instancia(), &AvisosAgencia::cambio_registros, this, [this] { actualiza(); });
    connect(ui_->cmdEnviar, &QPushButton::clicked, this, &frmVerifactuHistorico::enviar);
    connect(ui_->cmdConsultar, &QPushButton::clicked, this, &frmVerifactuHistorico::consultar);
    connect(ui_->cmdCorregir, &QPushButton::clicked, this, &frmVerifactuHistorico::corregir);
    connect(ui_->cmdAnular, &QPushButton::clicked, this, &frmVerifactuHistorico::anular);
    connect(ui_->cmdUltimoNumero, &QPushButton::clicked, this, &frmVerifactuHistorico::ultimo_numero);
    connect(ui_->cmdSalir, &QPushButton::clicked, this, &QDialog::accept);
    // The first load happens before the properties can be set, so it shows the whole company.
    // Setting the type and the number loads again each time, and the list narrows only once both
    // are set.
    carga();
}

frmVerifactuHistorico::~frmVerifactuHistorico() = default;

qint64 frmVerifactuHistorico::elegido() const {
    const QModelIndex i = lista_->currentIndex();
    return i.isValid() ? modelo_->id(i.row()) : 0;
}

// Runs on each move through the list, so a failed read leaves the line blank instead of opening a
// message box at every step.
void frmVerifactuHistorico::muestra_detalle() {
    const qint64 id = elegido();
    QString t;
    try {
        if (id) t = detalle_registro_verifactu(*empresa(), id);
    } catch (const ErrorTarnex&) {
        // The line stays empty; the list itself tells what it can.
    }
    ui_->lblDetalle->setText(t);
}

// Counts over the same selection as the list: one document when both type and number are set, else
// the whole company. With a type but number 0, both arguments go out as "no filter".
void frmVerifactuHistorico::muestra_resumen(BaseDatos& bd) {
    const bool uno = numero_ != 0 && !tipo_.isEmpty();
    ui_->lblEstado->setText(texto_resumen_verifactu(resumen_registros_verifactu(bd, uno ? tipo_ : QString(), uno ? numero_ : 0)));
}

// An ID of 0, or one no longer listed, leaves the current row alone. The detail is refreshed
// explicitly because choosing the row that is already current emits no signal, though its data may
// have changed.
void frmVerifactuHistorico::elige(qint64 id) {
    const int fila = id ? modelo_->fila_de(id) : -1;
    if (fila >= 0) lista_->setCurrentIndex(modelo_->index(fila, 0));
    muestra_detalle();
}

void frmVerifactuHistorico::carga() {
    // Read before the model is emptied, since the choice is lost with the rows.
    const qint64 antes = elegido();
    modelo_->vacia();
    ui_->lblEstado->clear();
    ui_->lblDetalle->clear();
    if (estado().FicheroEmpresa.isEmpty()) return;
    try {
        auto bd = empresa();
        // A company may have no records table yet; that is told in the status line and is not
        // treated as an error.
        if (!bd->existe_tabla(QStringLiteral("Registros VeriFactu"))) {
            ui_->lblEstado->setText(QStringLiteral("Esta empresa no tiene registros VERI*FACTU"));
            return;
        }
        const bool uno = numero_ != 0 && !tipo_.isEmpty();
        modelo_->carga(bd, uno ? tipo_ : QString(), uno ? numero_ : 0);
        muestra_resumen(*bd);
        // The widths once, from the rows a screen shows: measuring every cell read cost more
        // than reading them, and a command's new reading keeps what the user sized.
        if (!anchos_ && modelo_->rowCount() > 0) {
            anchos_ = true;
            lista_->header()->setResizeContentsPrecision(40);
            for (int c = 0; c < modelo_->columnCount(); ++c) lista_->resizeColumnToContents(c);
        }
        elige(antes);
    } catch (const ErrorTarnex& e) {
        muestra_error(e);
    }
}

// Rereads the rows without emptying the list, so the reading position is not thrown away by an
// answer that arrives in the background. With no rows there is nothing to reread, and the full
// load also covers a table that did not exist before.
void frmVerifactuHistorico::actualiza() {
    if (modelo_->rowCount() == 0) {
        carga();
        return;
    }
    const qint64 antes = elegido();
    try {
        modelo_->recarga();
        muestra_resumen(*empresa());
        // If the reread moved the choice it is put back, which refreshes the detail too; otherwise
        // only the detail can be out of date.
        if (elegido() != antes) elige(antes);
        else muestra_detalle();
    } catch (const ErrorTarnex&) {
        // Read again at the next answer, or by the user's command.
    }
}

void frmVerifactuHistorico::enviar() {
    try {
        MsgBox(texto_resultado_verifactu(envia_cola_verifactu(true)));
    } catch (const ErrorTarnex& e) {
        muestra_error(e);
    }
    // Runs after a failure as well, because a send that stopped halfway may already have changed
    // some records.
    carga();
}

void frmVerifactuHistorico::consultar() {
    const qint64 id = elegido();
    if (!id) {
        MsgBox(QStringLiteral("Elija el registro que desea consultar"), Botones::Aceptar, Icono::Informacion);
        return;
    }
    try {
        MsgBox(consulta_registro_verifactu(id));
    } catch (const ErrorTarnex& e) {
        muestra_error(e);
    }
    carga();
}

void frmVerifactuHistorico::corregir() {
    const qint64 id = elegido();
    if (!id) {
        MsgBox(QStringLiteral("Elija el registro que desea corregir"), Botones::Aceptar, Icono::Informacion);
        return;
    }
    try {
        auto bd = empresa();
        // No value means that the record cannot be corrected in its present state, so the user is
        // told before any question is asked.
        const std::optional<MarcasCorreccion> m = marcas_correccion(*bd, id);
        if (!m) {
            MsgBox(QStringLiteral("Este registro no se puede corregir ahora: espera la respuesta de la AEAT o ya lo "
                                  "corrige un registro posterior"),
                   Botones::Aceptar, Icono::Informacion);
            return;
        }
        // The wording depends on what will be generated: a new cancellation or a correcting
        // registration. For the latter, a `rechazo_previo` of X adds " (rechazo previo X)", and an
        // empty one adds nothing.
        const QString que = m->operacion == QLatin1String("Anulacion")
                                ? QStringLiteral("Se generará una anulación nueva (rechazo previo) al final de la cadena.")
                                : QStringLiteral("Se generará un registro de subsanación%1 al final de la cadena. Corrige "
                                                 "el registro, no la factura: una factura con importes erróneos se "
                                                 "corrige con una factura rectificativa.")
                                      .arg(m->rechazo_previo.isEmpty() ? QString()
                                                                       : QStringLiteral(" (rechazo previo %1)").arg(m->rechazo_previo));
        if (MsgBox(que + QStringLiteral("\n¿Desea continuar?"), Botones::SiNo, Icono::Pregunta) != Respuesta::Si) return;
        corrige_registro_verifactu(id);
    } catch (const ErrorTarnex& e) {
        muestra_error(e);
    }
    carga();
}

// Cancels the invoice behind the chosen record, not the record itself: type and number are read
// from the row, and the rest works on the document. A refusal is told first, then consent is
// asked, and only then is anything written.
void frmVerifactuHistorico::anular() {
    const qint64 id = elegido();
    if (!id) {
        MsgBox(QStringLiteral("Elija un registro de la factura que desea anular"), Botones::Aceptar, Icono::Informacion);
        return;
    }
    try {
        auto bd = empresa();
        auto rs = bd->OpenRecordset(
            QStringLiteral("SELECT TipoDocumento, Numero, NumSerieFactura FROM [Registros VeriFactu] WHERE ID = ?"),
            TipoRecordset::Dinamico, {id});
        if (rs->Eof()) return;
        const QString tipo = rs->valor(0).toString();
        const qint32 numero = rs->valor(1).toInt();
        const QString factura = rs->valor(2).toString();
        // Releases the recordset before the message boxes and the cancellation, so that no cursor
        // stays open on the table meanwhile.
        rs.reset();
        // A cancellation that cannot be made is told before it is asked.
        if (const ClaseDocumento* c = clase_documento(tipo))
            if (const QString no = ServicioDocumentos::motivo_no_anulable(*bd, *c, numero); !no.isEmpty()) {
                MsgBox(no, Botones::Aceptar, Icono::Informacion);
                return;
            }
        if (MsgBox(QStringLiteral("Se anulará en VERI*FACTU la factura %1: solo para una factura emitida por error, "
                                  "que no debió existir. Una factura con importes erróneos se corrige con una factura "
                                  "rectificativa.\n¿Desea anularla?")
                       .arg(factura),
                   Botones::SiNo, Icono::Pregunta) != Respuesta::Si)
            return;
        try {
            // The cancellation has to be recorded before sending is started, so that there is
            // something to send. The text about receipts comes last and does not hold the send
            // back while the user reads it.
            const QString recibos = anula_verifactu(tipo, numero);
            inicia_envio_verifactu();
            if (!recibos.isEmpty()) MsgBox(recibos, Botones::Aceptar, Icono::Informacion);
        } catch (const ErrorTarnex& e) {
            // Only this error has another way out; the rest go on to the outer handler, which
            // shows them.
            if (e.numero() != ErrorAnulacionAjena) throw;
            // Its number is another invoice's at the AEAT: nothing can go of it, and the way out is
            // to cancel it here alone and issue it anew.
            if (MsgBox(e.descripcion() + QStringLiteral("\nLa AEAT no tiene ningún registro de esta factura. ¿Desea anularla solo en "
                                                        "este fichero, sin enviar nada a la AEAT, para emitirla de nuevo con el "
                                                        "número siguiente libre de la serie?"),
                       Botones::SiNo, Icono::Pregunta) != Respuesta::Si)
                return;
            MsgBox(anula_solo_en_fichero_verifactu(tipo, numero), Botones::Aceptar, Icono::Informacion);
        }
    } catch (const ErrorTarnex& e) {
        muestra_error(e);
    }
    carga();
}

// Leaves the list as it is, and an empty answer opens no message.
void frmVerifactuHistorico::ultimo_numero() {
    try {
        const QString t = indica_ultimos_numeros_verifactu();
        if (!t.isEmpty()) MsgBox(t, Botones::Aceptar, Icono::Informacion);
    } catch (const ErrorTarnex& e) {
        muestra_error(e);
    }
}

}  // namespace tarnex
