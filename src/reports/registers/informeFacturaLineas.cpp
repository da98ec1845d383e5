/*
 * Lists issued invoices by tax rate with their accounting codes, and opens the stored version of
 * an invoice on a double click. prepara loads the codes and the totals switch from the settings,
 * Cargar_Consulta passes them with the period to libro_facturas_iva, and closeEvent saves them
 * again. The rows read are kept in `filas_` beside the grid's texts, because abre_version needs
 * the type and number of the invoice behind a row. Printing and export work from the grid alone.
 */
#include "reports/registers/informeFacturaLineas.h"

#include "core/base/Reloj.h"
#include "core/config/Configuracion.h"
#include "core/data/ModBasedatos.h"
#include "core/widgets/RegistroVentanas.h"
#include "fiscal/registros/ConsultasRegistros.h"
#include "reports/comun/RejillaInforme.h"
#include "reports/comun/SalidaRejilla.h"
#include "reports/registers/LibroFacturasIva.h"
#include "ui/controls/NombresIndexados.h"
#include "ui_informeFacturaLineas.h"

#include <QCloseEvent>
#include <QDialog>
#include <memory>

namespace tarnex::informes {

namespace {

const QString Seccion = QStringLiteral("conta");

// One saved code: `clave` is both the key in the settings and the object name of its field,
// `defecto` the text used when nothing is saved.
struct Ajuste {
    const char* clave;
    const char* defecto;
};
// prepara and closeEvent both walk this table and use the result of findChild directly, so each
// key must name a QLineEdit of the form.
constexpr Ajuste ajustes[] = {{"txtComuniCod", "01"}, {"txtComuniCC", "7000000"}, {"txtIntraCod", "02"}, {"txtIntraCC", "7000001"}};

}  // namespace

// Returns a reference to one static function, so assigning to it changes the viewer for every
// window of this class.
std::function<void(QWidget*, qint64)>& informeFacturaLineas::visor() {
    static std::function<void(QWidget*, qint64)> f = [](QWidget* padre, qint64 id) {
        // The unique_ptr owns the window although it also gets a Qt parent below; a widget leaves
        // its parent when destroyed, so it is not deleted twice.
        std::unique_ptr<QWidget> w(crea_ventana(QStringLiteral("frmHistoricoLeyVisor")));
        auto* d = qobject_cast<QDialog*>(w.get());
        if (!d) return;
        // The Qt::Dialog flag keeps it a window of its own; with a parent and no window flag it
        // would be embedded in that parent.
        d->setParent(padre, Qt::Dialog);
        fija_propiedad(d, QStringLiteral("NumDocumento"), static_cast<int>(id));
        d->exec();
    };
    return f;
}

informeFacturaLineas::informeFacturaLineas(QWidget* parent) : VentanaInforme(parent), ui(new Ui::informeFacturaLineas) {
    ui->setupUi(this);
    restaura_nombres_indexados(this);
    setObjectName(QStringLiteral("informeFacturaLineas"));
    setMinimumSize(900, 500);
    connect(ui->btnActualizar, &QPushButton::clicked, this, [this] { Cargar_Consulta(); });
    connect(ui->cmdImprimir, &QPushButton::clicked, this, [this] { imprime(); });
    connect(ui->cmdExcel, &QPushButton::clicked, this, [this] { exporta_excel(); });
    connect(ui->cmdSalir, &QPushButton::clicked, this, [this] { close(); });
    connect(ui->gridListados, &RejillaInforme::celda_doble_clic, this, [this](int f) { abre_version(f); });
}

// Defined here because the header only declares Ui::informeFacturaLineas and FilaFacturaIva, and
// destroying `ui` and `filas_` needs both complete.
informeFacturaLineas::~informeFacturaLineas() {
}

RejillaInforme* informeFacturaLineas::rejilla() const {
    return ui->gridListados;
}

bool informeFacturaLineas::prepara() {
    const QDate d = hoy();
    ui->txtFechaInicio->setDate(QDate(d.year(), d.month(), 1));
    // daysInMonth gives the last day, leap years included: in February 2024 the period is 1 to 29.
    ui->txtFechaFin->setDate(QDate(d.year(), d.month(), d.daysInMonth()));
    ui->txtTotal->clear();
    aplica_formato(ui->gridListados, formato_libro_iva(),
                   {1000, 900, 3300, 1400, 1500, 1500, 1500, 1500, 1500, 1500, 1500, 1500, 1500});
    for (const Ajuste& a : ajustes) {
        const QString v = GetSetting(Seccion, QString::fromLatin1(a.clave));
        // An empty saved value counts as none: clear txtComuniCod, close, and the next opening
        // shows "01" again.
        findChild<QLineEdit*>(QString::fromLatin1(a.clave))->setText(v.isEmpty() ? QString::fromLatin1(a.defecto) : v);
    }
    // Anything but "1" leaves the switch off, as does a setting never saved.
    ui->chk_totalSuma->setChecked(GetSetting(Seccion, QStringLiteral("chk_totalSuma")) == QLatin1String("1"));
    return true;
}

void informeFacturaLineas::closeEvent(QCloseEvent* e) {
    // Without a correct load the fields may not hold the saved values, and saving them would
    // overwrite the settings.
    if (carga_correcta()) {
        for (const Ajuste& a : ajustes)
            SaveSetting(Seccion, QString::fromLatin1(a.clave), findChild<QLineEdit*>(QString::fromLatin1(a.clave))->text());
        SaveSetting(Seccion, QStringLiteral("chk_totalSuma"), ui->chk_totalSuma->isChecked() ? QStringLiteral("1") : QStringLiteral("0"));
    }
    e->accept();
}

void informeFacturaLineas::Cargar_Consulta() {
    if (!carga_correcta() || ocupado()) return;
    ejecuta([this] {
        ui->gridListados->setRowCount(0);
        // Emptied together with the grid, so after a failed read no row is left pointing to an old
        // invoice.
        filas_.clear();
        CodigosConta k;
        k.comuni_cod = ui->txtComuniCod->text();
        k.comuni_cc = ui->txtComuniCC->text();
        k.intra_cod = ui->txtIntraCod->text();
        k.intra_cc = ui->txtIntraCC->text();
        k.total_suma = ui->chk_totalSuma->isChecked();
        const QDate desde = ui->txtFechaInicio->date(), hasta = ui->txtFechaFin->date();
        std::vector<FilaFacturaIva> filas;
        if (!lee_en_fondo([&](Avance& a) { filas = libro_facturas_iva(base_datos_empresa(), desde, hasta, k, &a); })) return;
        filas_ = std::move(filas);
        std::vector<QStringList> textos;
        textos.reserve(filas_.size());
        for (const FilaFacturaIva& f : filas_) textos.push_back(f.textos);
        const QColor fondo = ui->gridListados->palette().base().color();
        // Rows keep their invoice after a sort: their order of arrival is that of `filas_`.
        ui->gridListados->agrega_filas(textos, fondo, fondo);
    });
}

void informeFacturaLineas::abre_version(int fila) {
    // A sort moves the grid's rows but not `filas_`. If the fifth row to arrive is now shown
    // first, origen(0) gives 4 and filas_[4] is its invoice.
    const int i = ui->gridListados->origen(fila);
    if (i < 0 || i >= static_cast<int>(filas_.size())) return;
    const FilaFacturaIva& f = filas_[static_cast<std::size_t>(i)];
    qint64 id = 0;
    ejecuta([&] {
        const auto v = versiones_documentos(base_datos_empresa(), f.tipo, f.numero, {}, {});
        if (!v.isEmpty()) id = v.first().id;
    });
    // The viewer opens after ejecuta has returned, so the modal dialog does not sit inside the
    // run. An id still 0 means no version was found.
    if (id != 0) visor()(this, id);
}

void informeFacturaLineas::imprime() {
    ejecuta([this] {
        imprime_rejilla_informe(ui->gridListados, impresion_entre_fechas(windowTitle(), ui->txtFechaInicio->date(),
                                                                         ui->txtFechaFin->date()));
    });
}

void informeFacturaLineas::exporta_excel() {
    ejecuta([this] { exporta_rejilla_informe(ui->gridListados, windowTitle(), FormatoSalida::Excel); });
}

}  // namespace tarnex::informes
