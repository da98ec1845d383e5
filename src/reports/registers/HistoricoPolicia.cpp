/*
 * Drives the register windows: the base class owns the form and the course of a query, and the two
 * variants replace its layout, its rows or its searches through virtual methods. prepara sets the
 * starting values and the headings. Cargar_Consulta lays out the grid, gathers the boxes into a
 * CriteriosRegistro and has consulta read the rows on a worker, then fills the grid and the total.
 * Purchase or sale follows from documento_, which is asked again at each use because the property
 * can change after construction.
 */
#include "reports/registers/HistoricoPolicia.h"

#include "core/base/Reloj.h"
#include "core/data/BusquedasClave.h"
#include "core/data/ModBasedatos.h"
#include "reports/comun/RejillaInforme.h"
#include "ui/controls/NombresIndexados.h"
#include "ui/controls/RutinasMantenimiento.h"
#include "ui_HistoricoPolicia.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>

namespace tarnex::informes {

namespace {

QString tabla_tercero(bool compra) {
    return compra ? QStringLiteral("Proveedores") : QStringLiteral("Clientes");
}

}  // namespace

HistoricoPolicia::HistoricoPolicia(QWidget* parent) : VentanaInforme(parent), ui(new Ui::HistoricoPolicia) {
    ui->setupUi(this);
    // Has to run once setupUi has made the widgets and before the lookups by names such as
    // "btnBuscar(0)" further down.
    restaura_nombres_indexados(this);
    setObjectName(QStringLiteral("HistoricoPolicia"));
    setMinimumSize(900, 500);
    for (QPushButton* b : {ui->cmdImprimir, ui->cmdSalir})
        b->setStyleSheet(QStringLiteral("QPushButton { background-color: %1; color: white; }")
                             .arg(b == ui->cmdImprimir ? QStringLiteral("rgb(128,71,150)") : QStringLiteral("rgb(181,26,8)")));
    connect(ui->cmdActualizar, &QPushButton::clicked, this, [this] { Cargar_Consulta(); });
    connect(ui->cmdImprimir, &QPushButton::clicked, this, [this] { imprime(); });
    connect(ui->cmdExcel, &QPushButton::clicked, this, [this] { exporta_excel(); });
    connect(ui->cmdSalir, &QPushButton::clicked, this, [this] { close(); });
    // The labels follow what is typed; a missing code is marked, never offered for creation.
    auto comprueba = [](QLineEdit* caja, QLabel* etiqueta, std::function<QString()> tabla, std::function<QString()> campo) {
        // The table and field are functions and not plain texts, so they are asked at each change
        // of the box. The label is the connection's context, which ends the connection when the
        // label is destroyed.
        QObject::connect(caja, &QLineEdit::textChanged, etiqueta, [=](const QString& t) {
            etiqueta->setText(t.isEmpty() ? QString() : descripcion_codigo(tabla(), t, campo(), false, true));
        });
    };
    // Wrapped in lambdas because a virtual call made directly in this constructor would reach the
    // base version. Called later, on typing, they reach the variant's, such as "Familias" for the
    // grouped register.
    auto tabla_art = [this] { return tabla_articulo(); };
    auto nombre_art = [this] { return nombre_articulo(); };
    comprueba(ui->txtArticulo, ui->lblArticulo, tabla_art, nombre_art);
    comprueba(ui->txtArticuloFin, ui->lblArticuloFin, tabla_art, nombre_art);
    comprueba(ui->txtProvee, ui->lblProveedor, [this] { return tabla_tercero(compra()); },
              [] { return QStringLiteral("Razon Social"); });
    auto busca_articulo = [this](QLineEdit* caja, QLabel* etiqueta) {
        // Families are searched by "Codigo", articles by "Referencia".
        const bool familia = tabla_articulo() == QLatin1String("Familias");
        buscar_codigo(caja, etiqueta, tabla_articulo(), familia ? QStringLiteral("Codigo") : QStringLiteral("Referencia"),
                      nombre_articulo(), false, nombre_articulo());
    };
    connect(findChild<QPushButton*>(QStringLiteral("btnBuscar(0)")), &QPushButton::clicked, this,
            [=, this] { busca_articulo(ui->txtArticulo, ui->lblArticulo); });
    connect(findChild<QPushButton*>(QStringLiteral("btnBuscar(2)")), &QPushButton::clicked, this,
            [=, this] { busca_articulo(ui->txtArticuloFin, ui->lblArticuloFin); });
    connect(findChild<QPushButton*>(QStringLiteral("btnBuscar(1)")), &QPushButton::clicked, this, [this] {
        buscar_codigo(ui->txtProvee, ui->lblProveedor, tabla_tercero(compra()), QStringLiteral("Codigo"),
                      QStringLiteral("Razon Social"), false, QStringLiteral("Razon Social"));
    });
}

// Kept in this file, where the Ui type is complete, as the unique_ptr member needs it for
// deletion.
HistoricoPolicia::~HistoricoPolicia() {
}

RejillaInforme* HistoricoPolicia::rejilla() const {
    return ui->gridListados;
}

// The party's label and the columns are set here and not in the constructor: documento_ still has
// its default "Compra" there, and iniciarColumnas would not yet reach a variant's version.
bool HistoricoPolicia::prepara() {
    const QDate d = hoy();
    ui->txtFechaInicio->setDate(QDate(d.year(), d.month(), 1));
    ui->txtFechaFin->setDate(QDate(d.year(), d.month(), d.daysInMonth()));
    for (QLabel* l : {ui->lblArticulo, ui->lblProveedor, ui->lblArticuloFin}) l->clear();
    for (QLineEdit* e : {ui->txtProvee, ui->txtArticulo, ui->txtArticuloFin, ui->txtTotal}) e->clear();
    findChild<QLabel*>(QStringLiteral("Label1(3)"))->setText(compra() ? QStringLiteral("Proveedor:") : QStringLiteral("Cliente:"));
    iniciarColumnas();
    return true;
}

QString HistoricoPolicia::formato() const {
    return formato_registro(compra(), ui->chkOcultarTotales->isChecked());
}

// One width for each of six columns, in the order of the format; a variant that changes the format
// replaces this list too.
std::vector<double> HistoricoPolicia::anchos() const {
    return {1390, 4420, 1500, 3250, 980, 980};
}

// Called on the worker, so it takes its choices from the criteria and does not read the boxes.
ResultadoRegistro HistoricoPolicia::consulta(const CriteriosRegistro& c, Avance* avance) const {
    return registro_reciclaje(base_datos_empresa(), c, avance);
}

void HistoricoPolicia::iniciarColumnas() {
    aplica_formato(ui->gridListados, formato(), anchos());
}

CriteriosRegistro HistoricoPolicia::criterios() const {
    CriteriosRegistro c;
    c.compra = compra();
    c.desde = ui->txtFechaInicio->date();
    c.hasta = ui->txtFechaFin->date();
    c.tercero = ui->txtProvee->text();
    c.articulo = ui->txtArticulo->text();
    c.articulo_fin = ui->txtArticuloFin->text();
    c.ocultar_totales = ui->chkOcultarTotales->isChecked();
    return c;
}

void HistoricoPolicia::Cargar_Consulta() {
    if (!carga_correcta() || ocupado()) return;
    ejecuta([this] {
        // The layout is applied for each query because the format depends on the totals switch,
        // which may have changed since the last one.
        iniciarColumnas();
        // Needed for variants whose iniciarColumnas keeps the rows; without it the new rows would
        // follow the old ones there.
        ui->gridListados->setRowCount(0);
        ui->txtTotal->clear();
        const CriteriosRegistro c = criterios();
        ResultadoRegistro r;
        // The criteria were taken on the interface thread just before. When the reading does not
        // complete, the grid stays without rows and the total blank, so no old figures stand
        // beside new choices.
        if (!lee_en_fondo([&](Avance& a) { r = consulta(c, &a); }, ui->Progreso)) return;
        const QColor fondo = ui->gridListados->palette().base().color();
        ui->gridListados->agrega_filas(r.filas, fondo, fondo);
        ui->txtTotal->setText(r.total);
    });
}

ImpresionRejilla HistoricoPolicia::impresion() const {
    return impresion_entre_fechas(QStringLiteral("HISTÓRICO"), ui->txtFechaInicio->date(), ui->txtFechaFin->date());
}

void HistoricoPolicia::imprime() {
    ejecuta([this] { imprime_rejilla_informe(ui->gridListados, impresion()); });
}

void HistoricoPolicia::exporta_excel() {
    ejecuta([this] { exporta_rejilla_informe(ui->gridListados, windowTitle(), FormatoSalida::Excel); });
}

// The base constructor has already built and connected the form, so this one only takes away what
// grouping does not use and renames the article box, which holds a family code here.
historicoPoliciaAgrupado::historicoPoliciaAgrupado(QWidget* parent) : HistoricoPolicia(parent) {
    setObjectName(QStringLiteral("historicoPoliciaAgrupado"));
    setWindowTitle(QStringLiteral("Informe Ventas Agrupado"));
    // No party box, no last article, no totals switch.
    for (QWidget* w : std::initializer_list<QWidget*>{
             ui->txtProvee, ui->lblProveedor, ui->txtArticuloFin, ui->lblArticuloFin, ui->chkOcultarTotales,
             findChild<QWidget*>(QStringLiteral("Label1(3)")), findChild<QWidget*>(QStringLiteral("Label1(4)")),
             findChild<QWidget*>(QStringLiteral("btnBuscar(1)")), findChild<QWidget*>(QStringLiteral("btnBuscar(2)"))}) {
        w->hide();
        w->setEnabled(false);
    }
    findChild<QLabel*>(QStringLiteral("Label1(2)"))->setText(QStringLiteral("Familia:"));
    ui->txtArticulo->setAccessibleName(QStringLiteral("Familia:"));
    findChild<QWidget*>(QStringLiteral("btnBuscar(0)"))->setToolTip(QStringLiteral("Busca una familia"));
}

bool historicoPoliciaAgrupado::prepara() {
    HistoricoPolicia::prepara();
    // criterios reads these boxes even while they are hidden, so they have to be neutral: an old
    // value would narrow the query without the user seeing it.
    ui->txtProvee->clear();
    ui->txtArticuloFin->clear();
    ui->chkOcultarTotales->setChecked(false);
    return true;
}

ResultadoRegistro historicoPoliciaAgrupado::consulta(const CriteriosRegistro& c, Avance* avance) const {
    // The first article box holds the family here, so its text is passed separately as the family
    // to group.
    return registro_agrupado(base_datos_empresa(), c, c.articulo, avance);
}

HistoricoAsesoria::HistoricoAsesoria(QWidget* parent) : HistoricoPolicia(parent) {
    setObjectName(QStringLiteral("HistoricoAsesoria"));
    setWindowTitle(QStringLiteral("Informe Ventas Asesoria"));
    auto* b = new QPushButton(QStringLiteral("Command1"), this);
    b->setObjectName(QStringLiteral("Command1"));
    // Places the button ahead of the layout's last four items: with nine items the index is 5, and
    // items 5 to 8 move one place on.
    ui->capaOpciones->insertWidget(ui->capaOpciones->count() - 4, b);
    connect(b, &QPushButton::clicked, this, [this] { iniciarColumnas(); });
}

// Unlike the base version, this can be used on a filled grid: the button restores headings and
// widths while the rows read stay in place.
void HistoricoAsesoria::iniciarColumnas() {
    RejillaInforme* g = ui->gridListados;
    const auto cols = analiza_formato(formato());
    const auto w = anchos();
    if (g->columnCount() != static_cast<int>(cols.size())) {
        const int filas = g->rowCount();
        // Only an empty grid with another number of columns gets the full layout. With rows
        // present, just the column count is adapted and the loop below renews the rest.
        if (filas == 0) {
            aplica_formato(g, formato(), w);
            return;
        }
        g->setColumnCount(static_cast<int>(cols.size()));
    }
    // The format and anchos must describe the same number of columns, since w is indexed by the
    // format's columns.
    for (int c = 0; c < static_cast<int>(cols.size()); ++c) {
        g->fija_titulo(c, cols[c].titulo);
        g->fija_ancho(c, w[c]);
    }
}

ResultadoRegistro HistoricoAsesoria::consulta(const CriteriosRegistro& c, Avance* avance) const {
    return registro_asesoria(base_datos_empresa(), c, avance);
}

}  // namespace tarnex::informes
