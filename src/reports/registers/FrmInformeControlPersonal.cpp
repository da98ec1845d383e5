/*
 * Keeps the grid of clock events in step with the choice boxes. A change of date, employee or
 * action leads to CargarConsulta, which lets one reading run at a time and repeats it when a
 * change arrives meanwhile. lee_consulta takes the values of the boxes, has a worker read the
 * events, then colours the rows and puts them into the grid together. Printing and the spreadsheet
 * work from the grid as it stands and read nothing again.
 */
#include "reports/registers/FrmInformeControlPersonal.h"

#include "core/base/Avance.h"
#include "core/base/Reloj.h"
#include "core/data/ModBasedatos.h"
#include "core/text/MensajesEstandar.h"
#include "core/widgets/EjecucionFondo.h"
#include "reports/comun/RejillaInforme.h"
#include "reports/comun/SalidaRejilla.h"
#include "reports/registers/ControlPresencia.h"
#include "ui/controls/TamletButton.h"
#include "ui_FrmInformeControlPersonal.h"

#include <QComboBox>
#include <QDateEdit>

namespace tarnex::informes {

namespace {

const QColor kVerde(0, 128, 0), kGranate(128, 0, 0), kNegro(15, 0, 0);

}  // namespace

FrmInformeControlPersonal::FrmInformeControlPersonal(QWidget* parent)
    : QWidget(parent), ui(new Ui::FrmInformeControlPersonal) {
    ui->setupUi(this);
    setAttribute(Qt::WA_DeleteOnClose);
    ui->cmbEstado->addItems({QStringLiteral("Entradas / Salidas"), QStringLiteral("Entrada"), QStringLiteral("Salida")});
    // An error while the employees are read is shown and the window still opens: the entry with
    // code 0 is added before the reading, so the list is not empty.
    try {
        ui->cmbCamareros->addItem(QStringLiteral("0 - [Sin Seleccionar]"), 0);
        auto rs = base_datos_empresa().OpenRecordset(
            QStringLiteral("SELECT [Codigo], [Nombre] FROM [Empleados] ORDER BY [Codigo]"), TipoRecordset::Dinamico);
        for (; !rs->Eof(); rs->MoveNext())
            ui->cmbCamareros->addItem(rs->valor(0).toString() + QStringLiteral(" - ") + rs->valor(1).toString(),
                                      rs->valor(0).toInt());
    } catch (const std::exception& e) {
        muestra_error(e);
    }
    const QDate h = hoy();
    // The first range is the whole current month: opened on 14 February 2024, it runs from the 1st
    // to the 29th.
    ui->txtFechaInicio->setDate(QDate(h.year(), h.month(), 1));
    ui->txtFechaFin->setDate(QDate(h.year(), h.month(), h.daysInMonth()));
    for (QDateEdit* f : {ui->txtFechaInicio, ui->txtFechaFin})
        connect(f, &QDateEdit::dateChanged, this, &FrmInformeControlPersonal::CargarConsulta);
    for (QComboBox* c : {ui->cmbCamareros, ui->cmbEstado})
        connect(c, &QComboBox::currentIndexChanged, this, &FrmInformeControlPersonal::CargarConsulta);
    connect(ui->cmdImprimir, &TamletButton::Click, this, &FrmInformeControlPersonal::imprime);
    connect(ui->cmdExcell, &TamletButton::Click, this, &FrmInformeControlPersonal::exporta);
    connect(ui->cmdSalir, &TamletButton::Click, this, &QWidget::close);
    // Must be lowered before the call below, which would otherwise return without reading.
    cargando_ = false;
    CargarConsulta();
}

// Defined here because unique_ptr needs the complete Ui type to delete it, and the header only
// declares that type.
FrmInformeControlPersonal::~FrmInformeControlPersonal() = default;

RejillaInforme* FrmInformeControlPersonal::rejilla() const { return ui->msfInforme; }

void FrmInformeControlPersonal::CargarConsulta() {
    if (cargando_) return;
    // A choice changed while the events are read: read again once this reading has ended.
    if (ocupado_) {
        otra_vez_ = true;
        return;
    }
    ocupado_ = true;
    // otra_vez_ is a flag, not a count: three changes during one reading cause a single further
    // one, with the last values. It is cleared before the reading starts, so a change made during
    // it is not lost.
    do {
        otra_vez_ = false;
        lee_consulta();
    } while (otra_vez_);
    ocupado_ = false;
}

void FrmInformeControlPersonal::lee_consulta() {
    RejillaInforme* g = ui->msfInforme;
    aplica_formato(g, QStringLiteral("<ID|<Accion|<Nombre|<fecha|<Hora|>Calculo|<Observaciones"),
                   {1, 1000, 2500, 1100, 1000, 800, 5900});
    try {
        const QString estado = ui->cmbEstado->currentText();
        const QDate desde = ui->txtFechaInicio->date(), hasta = ui->txtFechaFin->date();
        // The entry "0 - [Sin Seleccionar]" carries 0, so no choice of employee is passed on as
        // code 0.
        const qint32 empleado = ui->cmbCamareros->currentData().toInt();
        const QString accion = estado == QLatin1String("Entradas / Salidas") ? QString() : estado;
        // Read on a worker under the progress panel, which counts the events done; «Cancelar» or
        // Escape stops it at once and leaves the grid empty.
        std::vector<FilaControl> filas;
        OpcionesEjecucion o;
        o.lectura = true;
        if (!ejecuta_en_fondo(this, [&](Avance& a) {
                filas = informe_control(base_datos_empresa(), desde, hasta, empleado, accion, &a);
            }, o))
            return;
        // Into the grid in one change: row by row, a long range would hold the window again.
        std::vector<QStringList> textos;
        std::vector<EstiloCelda> estilos;
        textos.reserve(filas.size());
        estilos.reserve(filas.size());
        for (FilaControl& f : filas) {
            EstiloCelda e;
            // The colour has to be chosen before the texts are moved away below, since it looks at
            // the action in column 1. A total row is tested first; of the others, "Salida" gets
            // maroon and the rest green.
            e.fondo = f.total ? kNegro : f.textos[1] == QLatin1String("Salida") ? kGranate : kVerde;
            e.texto = Qt::white;
            estilos.push_back(e);
            textos.push_back(std::move(f.textos));
        }
        g->modelo()->agrega_filas(textos, estilos);
    } catch (const std::exception& e) {
        muestra_error(e);
    }
}

void FrmInformeControlPersonal::imprime() {
    ImpresionRejilla i = impresion_entre_fechas(QStringLiteral("HISTÓRICO DE LOG"), ui->txtFechaInicio->date(),
                                                ui->txtFechaFin->date());
    imprime_rejilla_informe(ui->msfInforme, i);
}

void FrmInformeControlPersonal::exporta() {
    exporta_rejilla_informe(ui->msfInforme, windowTitle(), FormatoSalida::Excel);
}

}  // namespace tarnex::informes
