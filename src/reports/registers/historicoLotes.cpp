/*
 * Lists the lot traceability of one article between two dates, optionally narrowed by lot and
 * expiry. prepara sets the default period and blanks those two filters; Cargar_Consulta then
 * checks the fields, copies them into a CriteriosLotes and has trazabilidad_lotes turn it into
 * rows of text for the grid. Printing and the Excel export are handed that same grid, not the
 * criteria. All three actions run inside ejecuta.
 */
#include "reports/registers/historicoLotes.h"

#include "core/base/ErrorTarnex.h"
#include "core/base/Mensajes.h"
#include "core/base/Reloj.h"
#include "core/data/BusquedasClave.h"
#include "core/data/ModBasedatos.h"
#include "core/text/Formato.h"
#include "reports/comun/RejillaInforme.h"
#include "reports/comun/SalidaRejilla.h"
#include "reports/registers/TrazabilidadLotes.h"
#include "ui/controls/NombresIndexados.h"
#include "ui/controls/RutinasMantenimiento.h"
#include "ui_historicoLotes.h"

#include <QKeyEvent>

namespace tarnex::informes {

historicoLotes::historicoLotes(QWidget* parent) : VentanaInforme(parent), ui(new Ui::historicoLotes) {
    ui->setupUi(this);
    restaura_nombres_indexados(this);
    setObjectName(QStringLiteral("historicoLotes"));
    setMinimumSize(800, 450);
    connect(ui->btnActualizar, &QPushButton::clicked, this, [this] { Cargar_Consulta(); });
    connect(ui->cmdImprimir, &QPushButton::clicked, this, [this] { imprime(); });
    connect(ui->cmdExcel, &QPushButton::clicked, this, [this] { exporta_excel(); });
    connect(ui->cmdSalir, &QPushButton::clicked, this, [this] { close(); });
    connect(ui->txtArticulo, &QLineEdit::textChanged, this, [this](const QString& t) {
        // textChanged also fires when code sets the text, so the label follows the article however
        // it was entered.
        ui->lblArticulo->setText(descripcion_codigo(QStringLiteral("Articulos"), t, QStringLiteral("Descripcion Corta"), true, false));
    });
    connect(ui->btnBuscarArticulo, &QPushButton::clicked, this, [this] {
        buscar_codigo(ui->txtArticulo, ui->lblArticulo, QStringLiteral("Articulos"), QStringLiteral("Referencia"),
                      QStringLiteral("Descripcion"), false, QStringLiteral("Descripcion"));
        ui->txtArticulo->setFocus();
    });
    // Enter starts the query from these three fields only; the date fields are not watched here.
    for (QLineEdit* e : {ui->txtArticulo, ui->txtLote, ui->txtCaducidad}) e->installEventFilter(this);
}

// Defined here, where Ui::historicoLotes is complete: the header only declares it, and unique_ptr
// needs the full type to delete it.
historicoLotes::~historicoLotes() {
}

RejillaInforme* historicoLotes::rejilla() const {
    return ui->gridListados;
}

bool historicoLotes::prepara() {
    ui->txtCaducidad->clear();
    ui->txtLote->clear();
    const int anyo = hoy().year();
    // The whole calendar year: opened on 15 March 2024, the period is 1 January to 31 December
    // 2024.
    ui->txtFechaInicio->setDate(QDate(anyo, 1, 1));
    ui->txtFechaFin->setDate(QDate(anyo, 12, 31));
    ui->txtTotal->clear();
    aplica_formato(ui->gridListados, formato_lotes(), {5000, 1500, 1500, 1500});
    return true;
}

bool historicoLotes::eventFilter(QObject* o, QEvent* e) {
    if (e->type() == QEvent::KeyPress) {
        const int k = static_cast<QKeyEvent*>(e)->key();
        if (k == Qt::Key_Return || k == Qt::Key_Enter) {
            Cargar_Consulta();
            // Consumes the key, so neither the field nor its parents act on the same Enter.
            return true;
        }
    }
    return VentanaInforme::eventFilter(o, e);
}

void historicoLotes::Cargar_Consulta() {
    // The button and the Enter key both arrive here, so this one guard covers both.
    if (!carga_correcta() || ocupado()) return;
    if (ui->txtArticulo->text().isEmpty()) {
        MsgBox(QStringLiteral("Introduce un artículo a buscar."));
        return;
    }
    CriteriosLotes c;
    c.articulo = ui->txtArticulo->text();
    c.lote = ui->txtLote->text();
    c.desde = ui->txtFechaInicio->date();
    c.hasta = ui->txtFechaFin->date();
    // A blank expiry, or one of spaces only, leaves c.caducidad at its default.
    if (!ui->txtCaducidad->text().trimmed().isEmpty()) {
        // An expiry that is no date stops the run before any query.
        QDate d;
        try {
            d = a_fecha(ui->txtCaducidad->text().trimmed());
        } catch (const ErrorTarnex&) {
            // Left invalid: refused just below.
        }
        if (!d.isValid()) {
            MsgBox(QStringLiteral("Fecha incorrecta."));
            return;
        }
        c.caducidad = d;
    }
    // The criteria are captured by copy, so the query uses the values checked above.
    ejecuta([this, c] {
        aplica_formato(ui->gridListados, formato_lotes(), {5000, 1500, 1500, 1500});
        std::vector<QStringList> filas;
        // The lambda fills the local `filas` by reference, so the read must be over when this call
        // returns. On false no rows are added.
        if (!lee_en_fondo([&](Avance& a) { filas = trazabilidad_lotes(base_datos_empresa(), c, &a); })) return;
        const QColor fondo = ui->gridListados->palette().base().color();
        ui->gridListados->agrega_filas(filas, fondo, fondo);
    });
}

void historicoLotes::imprime() {
    ejecuta([this] {
        imprime_rejilla_informe(ui->gridListados, impresion_entre_fechas(windowTitle(), ui->txtFechaInicio->date(),
                                                                         ui->txtFechaFin->date()));
    });
}

void historicoLotes::exporta_excel() {
    ejecuta([this] { exporta_rejilla_informe(ui->gridListados, windowTitle(), FormatoSalida::Excel); });
}

}  // namespace tarnex::informes
