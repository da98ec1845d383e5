/*
 * Edits one remittance: its header, its receipt lines, the search that adds receipts, the bank
 * file and the receipts' states. The widgets are the working copy: iniciarDocumento fills them
 * from the store or from a new header, and remesa() reads them back for saving and for the file.
 * idRemesa is 0 until the remittance is stored. cambiado_ records unsaved edits and makes
 * puede_cerrar ask before closing, while cargando_ keeps loading from counting as an edit. State
 * changes are stored in one transaction with any unsaved remittance, except the single change made
 * from the modify frame.
 */
#include "treasury/sepa/SepaHistoricoEmision.h"

#include "core/base/ErrorTarnex.h"
#include "core/base/EstadoPrograma.h"
#include "core/base/Mensajes.h"
#include "core/base/Reloj.h"
#include "core/data/BaseDatos.h"
#include "core/data/ModBasedatos.h"
#include "core/data/PermisosUsuario.h"
#include "core/text/Formato.h"
#include "core/text/MensajesEstandar.h"
#include "core/widgets/EjecucionFondo.h"
#include "core/base/Avance.h"
#include "documents/emision/SellosRecibos.h"
#include "treasury/remesas/RecibosRemesados.h"
#include "treasury/sepa/ListasSepa.h"
#include "ui/controls/ModeloTextos.h"

#include "ui_SepaHistoricoEmision.h"

#include <QCloseEvent>
#include <algorithm>
#include <QComboBox>
#include <QDateEdit>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTreeView>

namespace tarnex {
namespace {

// Compared with the current text of cmbSeleccion and cmCambioEstado, so the entry of the form that
// means no choice must carry exactly this text.
const QString Seleccione = QStringLiteral("Seleccione");
const QString TituloEstado = QStringLiteral("Confirmar Cambio Estado");
const QStringList Estados{QStringLiteral("Pagado"), QStringLiteral("Pendiente"), QStringLiteral("Remesa")};

// A list of rows with a check box each, its captions and the widths of its columns in twips.
ModeloTextos* lista_con_casillas(QTreeView* t, const QStringList& cabeceras, const QList<int>& anchos) {
    // The tree is the model's parent and frees it. The model goes into the view before the widths
    // are set, because a header ignores widths for columns it does not have yet; 4000 twips give
    // 266 pixels.
    auto* m = new ModeloTextos(t);
    m->con_casillas();
    m->fija(cabeceras, {});
    t->setModel(m);
    for (int i = 0; i < anchos.size(); ++i) t->setColumnWidth(i, anchos[i] / 15);
    return m;
}

// A receipt changed outside the program is never taken as collected, sent to the bank or changed.
bool cambio_permitido(const QList<qint32>& numeros) {
    // This check comes before any transaction. cambia_estado_recibos can still refuse a receipt
    // afterwards, which is why its callers also catch RecibosAlterados.
    try {
        return recibos_sin_alterar(std::vector<qint32>(numeros.cbegin(), numeros.cend()),
                                   QStringLiteral("Confirmar Cambio Estado"));
    } catch (const ErrorTarnex& e) {
        // A check that could not be made counts as a refusal.
        muestra_error(e);
        return false;
    }
}

// Shows the refusal itself, so callers only have to return.
bool con_derecho_estados() {
    if (permiso_usuario(estado().UsuarioActual, QStringLiteral("C93"))) return true;
    muestra_sin_permiso();
    return false;
}

}  // namespace

SepaHistoricoEmision::SepaHistoricoEmision(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("SepaHistoricoEmision"));
    Ui::SepaHistoricoEmision ui;
    ui.setupUi(this);
    for (QDateEdit* d : {ui.dtFecha, ui.txtFechaInicio, ui.txtFechaFin}) d->setDate(hoy());

    // Header.
    dtFecha = ui.dtFecha;
    cmbEstado = ui.cmbEstado;
    txtTitulo = ui.txtTitulo;
    txtRemesa = ui.txtRemesa;
    txtRemesa->setEnabled(false);
    txtCC = ui.txtCC;
    txtId = ui.txtId;
    txtNm = ui.txtNm;
    // textEdited is emitted for the user's typing and not for setText, so iniciarDocumento can
    // fill these fields without marking a change.
    for (QLineEdit* e : {txtTitulo, txtCC, txtId, txtNm})
        connect(e, &QLineEdit::textEdited, this, [this] { cambiado_ = true; });
    // Unlike textEdited and activated, dateChanged is also emitted when the program sets the date,
    // hence the test of cargando_.
    connect(dtFecha, &QDateEdit::dateChanged, this, [this] { if (!cargando_) cambiado_ = true; });
    connect(cmbEstado, &QComboBox::activated, this, [this] { cambiado_ = true; });

    // Lines.
    gridListados = ui.gridListados;
    // The column numbers are used directly throughout the class: 0 is the check box, then 1
    // receipt, 2 client, 3 account, 4 amount and 5 state. Moving a column means changing
    // pon_lineas, lineas and the modify frame with it.
    lineas_ = lista_con_casillas(gridListados,
                                 {QStringLiteral("Sel"), QStringLiteral("Recibo"), QStringLiteral("Cliente"),
                                  QStringLiteral("CC"), QStringLiteral("Importe"), QStringLiteral("Estado")},
                                 {500, 500, 4000, 3000, 1500, 1500});
    connect(gridListados, &QTreeView::doubleClicked, this, [this] { gridListados_DblClick(); });
    cmbSeleccion = ui.cmbSeleccion;
    connect(cmbSeleccion, &QComboBox::activated, this, [this] { cmbSeleccion_Click(); });
    txtRecibos = ui.txtRecibos;
    txtTotal = ui.txtTotal;
    txtRecibos->setEnabled(false);
    txtTotal->setEnabled(false);
    cmCambioEstado = ui.cmCambioEstado;
    connect(ui.btnRecBuscar, &QPushButton::clicked, this, [this] { frmBuscar->show(); });
    connect(ui.btneliminarLin, &QPushButton::clicked, this, &SepaHistoricoEmision::btneliminarLin_Click);
    connect(ui.btnProcesarEstados, &QPushButton::clicked, this, &SepaHistoricoEmision::btnProcesarEstados_Click);

    // Receipts search frame, over the lines.
    frmBuscar = ui.frmBuscar;
    comEstado = ui.comEstado;
    txtFechaInicio = ui.txtFechaInicio;
    txtFechaFin = ui.txtFechaFin;
    lvRegistros = ui.lvRegistros;
    // cmdMostrar_Click builds its rows in this same column order.
    registros_ = lista_con_casillas(lvRegistros,
                                    {QStringLiteral("sel"), QStringLiteral("N. Recibo"), QStringLiteral("Estado"),
                                     QStringLiteral("Importe"), QStringLiteral("Cliente"), QStringLiteral("Vencimiento"),
                                     QStringLiteral("Factura"), QStringLiteral("Número de cuenta")},
                                    {500, 500, 1100, 1000, 3500, 1500, 1500, 2500});
    connect(ui.cmdMostrar, &QPushButton::clicked, this, &SepaHistoricoEmision::cmdMostrar_Click);
    connect(ui.cmdCerrarBuscar, &QPushButton::clicked, frmBuscar, &QWidget::hide);
    connect(ui.btnSeleccionar, &QPushButton::clicked, this, &SepaHistoricoEmision::btnSeleccionar_Click);
    frmBuscar->hide();

    // Modify frame.
    FrmMod = ui.FrmMod;
    txtModRecibo = ui.txtModRecibo;
    txtModSocial = ui.txtModSocial;
    txtModCC = ui.txtModCC;
    txtModImporte = ui.txtModImporte;
    txtModRecibo->setEnabled(false);
    txtModImporte->setEnabled(false);
    comModEstado = ui.comModEstado;
    connect(comModEstado, &QComboBox::activated, this, [this] { comModEstado_Click(); });
    connect(ui.cmdModGuardar, &QPushButton::clicked, this, &SepaHistoricoEmision::cmdModGuardar_Click);
    connect(ui.btnCancelar, &QPushButton::clicked, FrmMod, &QWidget::hide);
    FrmMod->hide();

    // The grid the spreadsheet export is written from: never shown.
    gridExcel = new QTableWidget(this);
    gridExcel->setObjectName(QStringLiteral("gridExcel"));
    gridExcel->hide();

    connect(ui.cmdImprimir, &QPushButton::clicked, this, &SepaHistoricoEmision::cmdImprimir_Click);
    connect(ui.cmdExcel, &QPushButton::clicked, this, [this] { cmdExcel_Click(); });
    connect(ui.btnProcesar, &QPushButton::clicked, this, &SepaHistoricoEmision::generarSepa);
    connect(ui.btnGuardar, &QPushButton::clicked, this, [this] { GuardarDocumento(); });
    connect(ui.cmdSalir, &QPushButton::clicked, this, &QWidget::close);
}

// Has to run before each showing, because the dialog is kept between openings. The search dates go
// back to today and the document is loaded afresh.
void SepaHistoricoEmision::inicio_formulario() {
    txtFechaInicio->setDate(hoy());
    txtFechaFin->setDate(hoy());
    iniciarDocumento();
}

void SepaHistoricoEmision::iniciarGrid() {
    lineas_->quita_filas();
}

// Replaces all the rows, with the marks in a list parallel to them. It touches neither the totals
// nor cambiado_; callers that change the lines see to both.
void SepaHistoricoEmision::pon_lineas(const QList<LineaRemesa>& ls) {
    iniciarGrid();
    std::vector<QStringList> filas;
    std::vector<bool> marcas;
    for (const LineaRemesa& l : ls) {
        filas.push_back({QString(), l.recibo, l.cliente, l.cc, l.importe, l.estado});
        marcas.push_back(l.marcada);
    }
    lineas_->anade(std::move(filas), marcas);
}

// The inverse of pon_lineas. The model holds the only copy of the lines, so this is how saving,
// totals, file and export get them. LineaRemesa is filled by position, so the columns must follow
// the order of its fields.
QList<LineaRemesa> SepaHistoricoEmision::lineas() const {
    QList<LineaRemesa> r;
    for (int i = 0; i < lineas_->rowCount(); ++i)
        r << LineaRemesa{lineas_->texto(i, 1), lineas_->texto(i, 2), lineas_->texto(i, 3), lineas_->texto(i, 4),
                         lineas_->texto(i, 5), lineas_->marcada(i)};
    return r;
}

// Must follow a change of lines, since remesa() takes the count and total from these two fields as
// they stand.
void SepaHistoricoEmision::muestra_totales() {
    QString n, total;
    totales_remesa(lineas(), n, total);
    txtRecibos->setText(n);
    txtTotal->setText(total);
}

void SepaHistoricoEmision::iniciarDocumento() {
    // Covers the setDate below, whose dateChanged would otherwise mark a document just loaded as
    // edited.
    cargando_ = true;
    std::optional<Remesa> r;
    try {
        // 0 starts a new remittance with today's settings and no lines. Nothing is stored until it
        // is saved.
        if (idRemesa != 0) r = lee_remesa(idRemesa);
        else r = Remesa{cabecera_nueva(), {}};
    } catch (const ErrorTarnex& e) {
        muestra_error(e);
    }
    if (r) {
        const CabeceraRemesa& c = r->cabecera;
        txtTitulo->setText(c.titulo);
        txtRemesa->setText(c.numero ? QString::number(c.numero) : QString());
        // The index is the stored state, and remesa() writes currentIndex back, so the entries
        // must stay in the order open, closed. A value other than 1 is shown as open.
        cmbEstado->setCurrentIndex(c.estado == 1 ? 1 : 0);
        dtFecha->setDate(c.fecha.isValid() ? c.fecha : hoy());
        txtRecibos->setText(c.recibos);
        txtTotal->setText(c.total);
        txtNm->setText(c.nm);
        txtCC->setText(c.cc);
        txtId->setText(c.id);
        pon_lineas(r->lineas);
    } else {
        iniciarGrid();
    }
    cargando_ = false;
    cambiado_ = false;
}

Remesa SepaHistoricoEmision::remesa() const {
    Remesa r;
    // The number comes from idRemesa and not from txtRemesa, which is blank for a remittance not
    // stored yet.
    r.cabecera.numero = idRemesa;
    r.cabecera.titulo = txtTitulo->text();
    r.cabecera.estado = cmbEstado->currentIndex();
    r.cabecera.fecha = dtFecha->date();
    r.cabecera.recibos = txtRecibos->text();
    r.cabecera.total = txtTotal->text();
    r.cabecera.cc = txtCC->text();
    r.cabecera.nm = txtNm->text();
    r.cabecera.id = txtId->text();
    r.lineas = lineas();
    return r;
}

bool SepaHistoricoEmision::GuardarDocumento() {
    try {
        // idRemesa is assigned only if the store returns, so after a failure a new remittance is
        // still new. The reload that follows a success shows what was stored and clears cambiado_.
        idRemesa = guarda_remesa(remesa());
    } catch (const ErrorTarnex& e) {
        muestra_error(e);
        return false;
    }
    iniciarDocumento();
    return true;
}

void SepaHistoricoEmision::generarSepa() {
    const Remesa r = remesa();
    QList<LineaRemesa> escritas;
    // The qualified name is needed: inside this class a plain generarSepa would find the member.
    // The dialog is passed as it stands, unsaved edits included, and escritas receives the lines
    // that went into the file.
    const QString escrito = ::tarnex::generarSepa(
        {r.cabecera.fecha, r.cabecera.titulo, r.cabecera.cc, r.cabecera.id, r.cabecera.nm, r.lineas, idRemesa}, this,
        &escritas);
    if (!escrito.isEmpty()) {
        tras_fichero(escritas);
        return;
    }
    // An empty result means no file was written. With no lines there is no creditor field to point
    // at.
    if (r.lineas.isEmpty()) return;
    // A refused creditor field is put in front of the user.
    QLineEdit* malo = !iban_valido(r.cabecera.cc)                  ? txtCC
                      : !identificador_acreedor_valido(r.cabecera.id) ? txtId
                                                                      : nullptr;
    // Both creditor fields are valid, so the cause lies elsewhere and the focus stays where it
    // was.
    if (!malo) return;
    // The page is brought forward first, so that the focus lands on a field the user can see.
    if (auto* pestanas = findChild<QTabWidget*>(QStringLiteral("SSTab1"))) pestanas->setCurrentIndex(1);
    malo->setFocus();
}

void SepaHistoricoEmision::tras_fichero(const QList<LineaRemesa>& escritas) {
    // The lines the file left out go from the remittance on screen, which then says what the
    // bank got.
    QList<LineaRemesa> ls = lineas();
    const qsizetype antes = ls.size();
    // Lines are matched by trimmed receipt number. With 10, 11 and 12 on screen and only 10 and 12
    // written, 11 is removed, the size goes from 3 to 2 and the lines are drawn again.
    ls.removeIf([&](const LineaRemesa& l) {
        return std::none_of(escritas.cbegin(), escritas.cend(),
                            [&](const LineaRemesa& e) { return e.recibo.trimmed() == l.recibo.trimmed(); });
    });
    if (ls.size() != antes) {
        pon_lineas(ls);
        muestra_totales();
        cambiado_ = true;
    }
    // Writing the file changes no receipt: the user is told so, and offered the marking.
    const QString estado =
        escritas.size() == 1
            ? QStringLiteral("El fichero no cambia el estado de su recibo: sigue como estaba («Pendiente» si lo estaba) "
                             "hasta que se marque. Las remesas siguientes lo dejarán fuera, y lo dirán.\n¿Desea marcarlo "
                             "ahora como «Remesa»?")
            : QStringLiteral("El fichero no cambia el estado de sus %1 recibos: siguen como estaban («Pendiente» los que "
                             "lo estaban) hasta que se marquen. Las remesas siguientes los dejarán fuera, y lo dirán.\n"
                             "¿Desea marcarlos ahora como «Remesa»?")
                  .arg(escritas.size());
    const Respuesta marcar =
        MsgBox(estado + QStringLiteral(" También puede hacerlo más tarde con «Cambiar Recibos a»."), Botones::SiNo,
               Icono::Pregunta, windowTitle());
    // Declining leaves the receipts as they are. If lines were removed above, cambiado_ stays true
    // and closing will offer to save.
    if (marcar != Respuesta::Si || !con_derecho_estados()) return;
    QList<qint32> numeros;
    for (const LineaRemesa& l : escritas) numeros << l.recibo.trimmed().toInt();
    try {
        // The remittance and the states are confirmed together, so a refused receipt leaves no
        // remittance stored from this step either.
        Transaccion t(base_datos_empresa());
        qint32 numero = idRemesa;
        if (cambiado_ || idRemesa == 0) numero = guarda_remesa(remesa());
        cambia_estado_recibos(numeros, QStringLiteral("Remesa"));
        t.confirma();
        // The number is taken only after the commit; after a rollback it would name a remittance
        // that does not exist.
        idRemesa = numero;
    } catch (const RecibosAlterados& r) {
        MsgBox(r.texto(), Botones::Aceptar, Icono::Exclamacion, TituloEstado);
        return;
    } catch (const ErrorTarnex& e) {
        muestra_error(e);
        return;
    }
    // lee_remesa gives the receipts' current states, so the reload shows the new ones in the
    // lines.
    iniciarDocumento();
}

void SepaHistoricoEmision::cmdMostrar_Click() {
    // The rows and recibosEncontrados are emptied together because btnSeleccionar_Click pairs them
    // by position.
    registros_->quita_filas();
    recibosEncontrados = {};
    // The filters are copied before the work starts, since widgets may be read only on the
    // interface thread.
    const QString estado_filtro = comEstado->currentText();
    const QDate desde = txtFechaInicio->date(), hasta = txtFechaFin->date();
    // The receipts are sought on a worker and listed a batch at a time on the interface thread;
    // the frame's «Cancelar» (or Escape) stops the search at once and closes the frame.
    BusquedaRecibos encontrados;
    OpcionesEjecucion o;
    o.texto = QStringLiteral("Buscando recibos ...");
    o.parar = findChild<QPushButton*>(QStringLiteral("cmdCerrarBuscar"));
    o.lectura = true;
    bool completa = false;
    try {
        completa = ejecuta_en_fondo(this, [&](Avance& a) {
            encontrados = busca_recibos(estado_filtro, desde, hasta, &a);
            const qsizetype total = encontrados.recibos.size();
            for (qsizetype i = 0; i < total;) {
                if (a.para()) throw ProcesoCancelado{};
                // Batches of 2000 keep the window responsive and give the stop a chance between
                // them: 4500 receipts go in as 2000, 2000 and 500.
                const qsizetype hasta_i = std::min(total, i + 2000);
                std::vector<QStringList> filas;
                std::vector<bool> marcas;
                for (qsizetype k = i; k < hasta_i; ++k) {
                    const ReciboEncontrado& e = encontrados.recibos[k];
                    filas.push_back({QString(), e.NumeroRecibo, e.Estado, e.Importe, e.NombreCliente, e.Vencimiento,
                                     e.Factura, e.CC});
                    marcas.push_back(e.marcado);
                }
                en_interfaz([&] { registros_->anade(std::move(filas), marcas); });
                i = hasta_i;
            }
        }, o);
    } catch (const ErrorTarnex& e) {
        registros_->quita_filas();
        muestra_error(e);
        return;
    }
    if (!completa) {
        // Nothing half-listed after a stop.
        registros_->quita_filas();
        return;
    }
    // Kept only after a complete search. After a stop or an error it is still empty, so selecting
    // then adds nothing.
    recibosEncontrados = std::move(encontrados);
    const QString aviso = QStringLiteral("Aviso");
    if (recibosEncontrados.filasSinMarcar)
        MsgBox(QStringLiteral("ATENCIÓN, HAY FILAS DE RECIBOS NO MARCADAS DEBIDO A QUE ESOS RECIBOS TIENEN LOS DATOS "
                              "BANCARIOS INCOMPLETOS."),
               Botones::Aceptar, Icono::Informacion, aviso);
    // These receipts stay marked when their account is valid, unlike the refunds below, so the
    // user has to decide on them.
    if (recibosEncontrados.importeCero)
        MsgBox(QStringLiteral("ATENCIÓN, HAY RECIBOS CON IMPORTE 0 Y ESTAN MARCADO REVISALO."), Botones::Aceptar,
               Icono::Informacion, aviso);
    if (recibosEncontrados.importeNegativo)
        MsgBox(QStringLiteral("ATENCIÓN, HAY RECIBOS CON IMPORTE NEGATIVO (ABONOS) QUE NO SE HAN MARCADO: UNA REMESA "
                              "DE ADEUDOS NO PUEDE COBRARLOS."),
               Botones::Aceptar, Icono::Informacion, aviso);
}

void SepaHistoricoEmision::btnSeleccionar_Click() {
    // Row i shows receipt i, because the batches were appended in order. The user's ticks replace
    // the marks the search proposed.
    for (int i = 0; i < registros_->rowCount() && i < recibosEncontrados.recibos.size(); ++i)
        recibosEncontrados.recibos[i].marcado = registros_->marcada(i);
    QList<LineaRemesa> ls = lineas();
    // Receipts already among the lines are skipped: with 5 and 7 present and 7 and 9 marked, only
    // 9 is added and the result is 1.
    if (agrega_marcados(recibosEncontrados, ls) > 0) {
        cambiado_ = true;
        pon_lineas(ls);
    }
    muestra_totales();
    frmBuscar->hide();
}

void SepaHistoricoEmision::cmbSeleccion_Click() {
    const QString t = cmbSeleccion->currentText();
    if (t == Seleccione) {
        MsgBox(QStringLiteral("Seleccione una opcion"));
        return;
    }
    for (int i = 0; i < lineas_->rowCount(); ++i) {
        const bool marcada = lineas_->marcada(i);
        // A choice other than the two named texts inverts each mark.
        lineas_->marca(i, t == QLatin1String("Marcados") ? true : t == QLatin1String("Desmarcados") ? false : !marcada);
    }
}

void SepaHistoricoEmision::btneliminarLin_Click() {
    const QModelIndex actual = gridListados->currentIndex();
    if (!actual.isValid()) return;
    const QList<LineaRemesa> antes = lineas();
    // Removes the current row, whatever the check boxes say.
    lineas_->quita(actual.row());
    muestra_totales();
    // The removal is stored at once; a failed store puts the line back.
    if (!GuardarDocumento()) {
        pon_lineas(antes);
        muestra_totales();
    }
}

void SepaHistoricoEmision::btnProcesarEstados_Click() {
    const QString nuevo = cmCambioEstado->currentText();
    if (nuevo == Seleccione) {
        MsgBox(QStringLiteral("Seleccione una opcion"));
        return;
    }
    if (!con_derecho_estados()) return;
    if (MsgBox(QStringLiteral("¿Desea Actualizar el estado de todos los recibo?"), Botones::AceptarCancelar,
               Icono::Pregunta, TituloEstado) != Respuesta::Aceptar)
        return;
    QList<qint32> numeros;
    // Only ticked lines take the new state. With none ticked the list is empty and just the
    // remittance is stored, if it needs it.
    for (const LineaRemesa& l : lineas())
        if (l.marcada) numeros << l.recibo.trimmed().toInt();
    if (!cambio_permitido(numeros)) return;
    try {
        // The remittance as shown is stored with the states, so no receipt is sent to "Remesa" by
        // a remittance that was never kept.
        Transaccion t(base_datos_empresa());
        qint32 numero = idRemesa;
        // Stored when edited, or when it is new and has lines. A new, untouched and empty
        // remittance is not stored merely because this button was pressed.
        if (cambiado_ || (idRemesa == 0 && lineas_->rowCount() > 0)) numero = guarda_remesa(remesa());
        if (!numeros.isEmpty()) cambia_estado_recibos(numeros, nuevo);
        t.confirma();
        idRemesa = numero;
    } catch (const RecibosAlterados& r) {
        MsgBox(r.texto(), Botones::Aceptar, Icono::Exclamacion, TituloEstado);
        return;
    } catch (const ErrorTarnex& e) {
        muestra_error(e);
        return;
    }
    // Back to the first entry, so that another press does not repeat the change without a fresh
    // choice.
    cmCambioEstado->setCurrentIndex(0);
    iniciarDocumento();
}

// Acts on the receipt as soon as a state is picked, without waiting for the frame's save button.
// The permission, the user's confirmation and the check for outside changes all come before the
// write.
void SepaHistoricoEmision::comModEstado_Click() {
    if (!FrmMod->isVisible()) return;
    if (!con_derecho_estados()) return;
    if (MsgBox(QStringLiteral("¿Desea Actualizar el estado del recibo?"), Botones::AceptarCancelar, Icono::Pregunta,
               TituloEstado) != Respuesta::Aceptar)
        return;
    if (!cambio_permitido({txtModRecibo->text().trimmed().toInt()})) return;
    try {
        cambia_estado_recibos({txtModRecibo->text().trimmed().toInt()}, comModEstado->currentText());
    } catch (const RecibosAlterados& r) {
        MsgBox(r.texto(), Botones::Aceptar, Icono::Exclamacion, TituloEstado);
        return;
    } catch (const ErrorTarnex& e) {
        muestra_error(e);
        return;
    }
    // Only the text shown is updated. cambiado_ is not set, as the state belongs to the receipt
    // and is already stored.
    if (const int f = linea_actual(); f >= 0) lineas_->pon_texto(f, 5, comModEstado->currentText());
}

void SepaHistoricoEmision::cmdModGuardar_Click() {
    // Changes the line on screen only; the store waits until the remittance is saved. The number
    // and amount are not copied back because their fields are disabled.
    if (const int f = linea_actual(); f >= 0) {
        lineas_->pon_texto(f, 2, txtModSocial->text());
        lineas_->pon_texto(f, 3, txtModCC->text());
        lineas_->pon_texto(f, 5, comModEstado->currentText());
        cambiado_ = true;
    }
    FrmMod->hide();
}

void SepaHistoricoEmision::gridListados_DblClick() {
    const int f = linea_actual();
    if (f < 0) return;
    txtModRecibo->setText(lineas_->texto(f, 1));
    txtModSocial->setText(lineas_->texto(f, 2));
    txtModCC->setText(lineas_->texto(f, 3));
    txtModImporte->setText(lineas_->texto(f, 4));
    // findText gives -1 for a state missing from the list, such as that of a receipt that no
    // longer exists, and the combo is then left blank. Setting the index does not emit activated,
    // so opening the frame changes no receipt.
    const int i = comModEstado->findText(lineas_->texto(f, 5));
    comModEstado->setCurrentIndex(i);
    FrmMod->show();
}

// Gives -1 when no row is current; callers test for it before they use the row.
int SepaHistoricoEmision::linea_actual() const {
    const QModelIndex i = gridListados->currentIndex();
    return i.isValid() ? i.row() : -1;
}

// Copies the lines as they are on screen, unsaved edits included, without the check box column.
// Column i here is therefore column i + 1 of the list.
void SepaHistoricoEmision::rellena_excel() {
    gridExcel->clear();
    const QList<LineaRemesa> ls = lineas();
    gridExcel->setColumnCount(5);
    gridExcel->setRowCount(ls.size());
    gridExcel->setHorizontalHeaderLabels({QStringLiteral("Recibo "), QStringLiteral("Cliente"), QStringLiteral("CC"),
                                          QStringLiteral("Importe "), QStringLiteral("Estado")});
    for (int f = 0; f < ls.size(); ++f) {
        const QStringList c{ls[f].recibo, ls[f].cliente, ls[f].cc, ls[f].importe, ls[f].estado};
        for (int i = 0; i < 5; ++i) gridExcel->setItem(f, i, new QTableWidgetItem(c[i]));
    }
}

void SepaHistoricoEmision::cmdImprimir_Click() {
    rellena_excel();
    imprime_lista_sepa(gridExcel, windowTitle(), txtFechaInicio->date(), txtFechaFin->date());
}

QString SepaHistoricoEmision::cmdExcel_Click() {
    rellena_excel();
    const QString nombre = nombre_fichero_remesa(txtTitulo->text());
    // A title that yields no file name stops the export, and the empty result tells the caller
    // that nothing was written.
    if (nombre.isEmpty()) {
        MsgBox(QStringLiteral("Debe indicar el título de la remesa."), Botones::Aceptar, Icono::Exclamacion);
        return {};
    }
    return exporta_lista_sepa(gridExcel, QStringLiteral("sepa_") + nombre);
}

bool SepaHistoricoEmision::puede_cerrar() {
    if (!cambiado_) return true;
    const Respuesta r = MsgBox(QStringLiteral("¿Desea guardar los cambios de la remesa?"), Botones::SiNoCancelar,
                               Icono::Pregunta);
    // Cancelling keeps the dialog open, and so does a save that fails, so the edits are not lost.
    if (r == Respuesta::Cancelar || (r == Respuesta::Si && !GuardarDocumento())) return false;
    // Also cleared when the user answers no: QDialog::closeEvent calls reject(), which asks
    // puede_cerrar again, and the question would otherwise appear twice.
    cambiado_ = false;
    return true;
}

void SepaHistoricoEmision::closeEvent(QCloseEvent* e) {
    if (!puede_cerrar()) {
        e->ignore();
        return;
    }
    QDialog::closeEvent(e);
}

// Escape arrives here without a close event, so the same question has to be asked on this path
// too.
void SepaHistoricoEmision::reject() {
    if (puede_cerrar()) QDialog::reject();
}

}  // namespace tarnex
