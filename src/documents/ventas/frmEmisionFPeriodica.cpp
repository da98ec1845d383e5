/*
 * Lists the recurring invoice templates due between two dates and issues those selected in the
 * list. `cmdMostrar_Click` fills `filas_` and the list model together, and `cmdProcesar_Click`
 * turns selected list rows back into entries of `filas_`, so the two must always change in step.
 * The issue itself runs in the background through `ejecuta_en_fondo`, and the listing is then
 * rebuilt, also when the run fails.
 */
#include "documents/ventas/frmEmisionFPeriodica.h"

#include "core/base/EstadoPrograma.h"
#include "core/base/Mensajes.h"
#include "core/base/Reloj.h"
#include "core/data/PermisosUsuario.h"
#include "core/text/MensajesEstandar.h"
#include "core/widgets/EjecucionFondo.h"
#include "ui/controls/ModeloTextos.h"
#include "ui_frmEmisionFPeriodica.h"

#include <QDateEdit>
#include <QFontDatabase>
#include <QItemSelectionModel>
#include <QListView>
#include <QProgressBar>
#include <QPushButton>

namespace tarnex {

frmEmisionFPeriodica::frmEmisionFPeriodica(QWidget* parent)
    : QWidget(parent, Qt::Window), ui_(std::make_unique<Ui::frmEmisionFPeriodica>()) {
    ui_->setupUi(this);
    txtFechaInicio = ui_->txtFechaInicio;
    txtFechaFin = ui_->txtFechaFin;
    lstResultados = ui_->lstResultados;
    pbListados = ui_->pbListados;
    cmdMostrar = ui_->cmdMostrar;
    cmdProcesar = ui_->cmdProcesar;
    btnSalir = ui_->btnSalir;
    // Each row is a single string in one column, so only a fixed-width font keeps the rows aligned
    // with the heading.
    lstResultados->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    modelo_ = new ModeloTextos(this);
    modelo_->fija({QString()}, {});
    lstResultados->setModel(modelo_);
    // Set first as the fallback: if the look-up below throws, this date stays.
    txtFechaInicio->setDate(hoy());
    try {
        txtFechaInicio->setDate(emision_.primer_dia_pendiente(hoy()));
    } catch (const std::exception&) {
        // A file that cannot be read now says so at the listing; the range starts today.
    }
    txtFechaFin->setDate(hoy());
    pbListados->hide();
    // Stays disabled until a listing brings at least one row.
    cmdProcesar->setEnabled(false);
    connect(cmdMostrar, &QPushButton::clicked, this, [this] { cmdMostrar_Click(); });
    connect(cmdProcesar, &QPushButton::clicked, this, [this] { cmdProcesar_Click(); });
    connect(btnSalir, &QPushButton::clicked, this, &QWidget::close);
    connect(lstResultados, &QListView::clicked, this,
            [this](const QModelIndex& i) { selecciona_desde_cabecera(i.row()); });
}

frmEmisionFPeriodica::~frmEmisionFPeriodica() = default;

void frmEmisionFPeriodica::cmdMostrar_Click() {
    // Both are emptied before the query, so a failure or an empty result leaves no old rows in
    // either.
    modelo_->quita_filas();
    filas_.clear();
    try {
        filas_ = emision_.listado(txtFechaInicio->date(), txtFechaFin->date());
    } catch (...) {
        muestra_error();
        return;
    }
    if (filas_.empty()) return;
    pbListados->setValue(0);
    pbListados->show();
    // The heading becomes list row 0, which shifts the templates by one: `filas_[0]` is shown in
    // row 1. An empty listing returns earlier and shows no heading.
    std::vector<QStringList> textos{{EmisionPeriodica::cabecera()}};
    const int n = static_cast<int>(filas_.size());
    for (int i = 0; i < n; ++i) {
        textos.push_back({filas_[static_cast<std::size_t>(i)].texto()});
        // Integer percentage of rows done: with three rows the bar goes to 33, 66 and 100.
        pbListados->setValue((i + 1) * 100 / n);
    }
    modelo_->anade(std::move(textos));
    pbListados->hide();
    cmdProcesar->setEnabled(true);
}

void frmEmisionFPeriodica::selecciona_desde_cabecera(int fila) {
    // Needs the heading and at least one template; otherwise the range from row 1 to the last
    // would be invalid.
    if (fila != 0 || modelo_->rowCount() < 2) return;
    QItemSelectionModel* s = lstResultados->selectionModel();
    // `clicked` arrives after the view has updated the selection, so this is the heading's new
    // state, which the other rows then copy.
    const bool seleccionada = s->isRowSelected(0);
    s->select(QItemSelection(modelo_->index(1, 0), modelo_->index(modelo_->rowCount() - 1, 0)),
              seleccionada ? QItemSelectionModel::Select : QItemSelectionModel::Deselect);
}

void frmEmisionFPeriodica::cmdProcesar_Click() {
    if (!permiso_usuario(estado().UsuarioActual, QStringLiteral("C72"))) {
        muestra_sin_permiso();
        return;
    }
    std::vector<FilaEmision> elegidas;
    // Starts at 1 so that a selected heading is not taken for a template. With rows 0, 1 and 3
    // selected, `filas_[0]` and `filas_[2]` are issued. The entries are copied, so the new listing
    // can clear `filas_` while `elegidas` still gives the total for the message.
    for (int i = 1; i < modelo_->rowCount() && i <= static_cast<int>(filas_.size()); ++i)
        if (lstResultados->selectionModel()->isRowSelected(i))
            elegidas.push_back(filas_[static_cast<std::size_t>(i - 1)]);
    if (elegidas.empty()) {
        MsgBox(QStringLiteral("No hay ninguna plantilla seleccionada: seleccione en la lista las facturas a emitir."),
               Botones::Aceptar, Icono::Informacion, windowTitle());
        return;
    }
    EmisionPeriodica::Informe informe;
    try {
        // The invoices are made off the interface, on the run's own connection; the window's
        // bar moves a step per template and «Cancelar» (or Escape) stops between two of them.
        OpcionesEjecucion o;
        o.barra = pbListados;
        o.escribe = true;
        o.texto = QStringLiteral("Emitiendo facturas ...");
        // The work uses `elegidas` and `informe` by reference and the report is read just below,
        // so this call has to last until the work has ended.
        ejecuta_en_fondo(this, [&](Avance& avance) { informe = emision_.procesa(elegidas, &avance); }, o);
    } catch (...) {
        // The run did not end: the error is its last word, and the list shows what is still due.
        muestra_error();
        cmdMostrar_Click();
        return;
    }
    cmdMostrar_Click();
    // Templates left as they were are told before the end of the run.
    QString texto = QStringLiteral("Proceso Completado.");
    // A run stopped after two of five templates reports "Emitidas 2 de 5 facturas." in place of
    // the completion text.
    if (informe.detenida)
        texto = mensaje_cancelado(QStringLiteral("Emitidas %1 de %2 facturas.")
                                      .arg(informe.facturas.size())
                                      .arg(elegidas.size()));
    // Put in front of whichever ending was chosen above, so a stopped run with failures tells
    // both; failures also change the icon.
    if (!informe.fallos.isEmpty())
        texto = QStringLiteral("No se han emitido:\n") + informe.fallos.join(QLatin1Char('\n')) + QStringLiteral("\n\n") +
                texto;
    MsgBox(texto, Botones::Aceptar, informe.fallos.isEmpty() ? Icono::Informacion : Icono::Exclamacion);
}

}  // namespace tarnex
