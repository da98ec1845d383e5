/*
 * Runs the cash box window: the record's four boxes plus three pages worked out on request, namely
 * statistics, monthly figures with a chart, and the list of movements. Each page follows the same
 * path: its options empty it, its refresh button or F5 reads the box's code and runs the query
 * through ejecuta_analisis, over the files that call hands to the lambda, and the rows go into the
 * page's model, which the view, the chart and the printing read. Showing another record empties
 * the three pages, so figures do not stay beside a box they were not worked out for.
 */
#include "masters/tesoreria/frmCajas.h"

#include "core/text/Formato.h"
#include "core/widgets/CamposTexto.h"
#include "masters/tesoreria/LogicaTesoreria.h"
#include "ui_frmCajas.h"
#include "core/base/EstadoPrograma.h"
#include "core/base/Reloj.h"
#include "masters/common/GraficoAcumulados.h"
#include "masters/common/ListasAnalisis.h"
#include "core/text/ImporteLetra.h"
#include "core/widgets/AbrirFormulario.h"
#include "masters/tesoreria/FigurasCaja.h"
#include "ui/controls/impresion/ImprimeLista.h"

#include <QCheckBox>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QToolButton>
#include <QItemSelectionModel>
#include <QTreeView>

namespace tarnex {

namespace {
// The order must match the numbers in Campo: muestra_campos uses one index both for the box and
// for the column name, and lee_campos looks the names up by Campo. A name out of place would load
// and save under the wrong column.
const QStringList Campos = {QStringLiteral("Codigo"), QStringLiteral("Nombre"), QStringLiteral("Ubicacion"),
                            QStringLiteral("Observaciones")};
}

frmCajas::frmCajas(QWidget* parent) : VentanaCamposNumerados(entidad_cajas(), parent), ui(new Ui::frmCajas) {
    ui->setupUi(this);
    setObjectName(QStringLiteral("frmCajas"));
    estadisticas_ = new ModeloFiguras(this);
    estadisticas_->fija_derecha({QString(), QString()}, {});
    ui->lvEstadisticas->setModel(estadisticas_);
    ui->lvEstadisticas->setColumnWidth(0, 2000 / 15);
    connect(ui->toolEstadisticasActualizar, &QToolButton::clicked, this, &frmCajas::calcula_estadisticas);
    // The title is put together at the moment of printing, so it carries the code and name then in
    // the boxes. The connections below copy this lambda, which lets it outlive the constructor.
    const auto imprime = [this](bool seleccion) {
        imprime_lista(ui->lvEstadisticas, QStringLiteral("Estadísticas de la Caja: ") + texto(Campo::Codigo) + QStringLiteral(" - ") +
                                              texto(Campo::Nombre),
                      seleccion, QString(), QString(), QString(), QString(), true, true, true);
    };
    connect(ui->toolEstadisticasImprimir, &QToolButton::clicked, this, [=] { imprime(false); });
    connect(ui->toolEstadisticasImprimirSeleccion, &QToolButton::clicked, this, [=] { imprime(true); });
    // The order matters: limpia_estadisticas enables the date boxes from the check box, and Qt
    // gives no focus to a disabled widget.
    connect(ui->chkFecha1, &QCheckBox::clicked, this, [this](bool activo) {
        limpia_estadisticas();
        if (activo) ui->texFecha2->setFocus();
    });
    connect(ui->chkIncluir0, &QCheckBox::clicked, this, &frmCajas::limpia_estadisticas);
    // textEdited fires for the user's typing and not for setText, so only a typed change empties
    // the figures. The date itself is checked when the box is left.
    for (QLineEdit* f : {ui->texFecha2, ui->texFecha3}) {
        connect(f, &QLineEdit::textEdited, this, &frmCajas::limpia_estadisticas);
        connect(f, &QLineEdit::editingFinished, this, [f] { comprueba_fecha(f); });
    }
    {
        const bool b = estado().ModoBActivo;
        const QStringList columnas = columnas_acumulados_caja(b);
        // How many and how much of each kind, side by side.
        std::vector<FormatoFigura> formatos;
        // Column 0 is the month, so the formats start at column 1: odd columns hold counts and
        // even ones amounts. The widths below and dibuja_grafico rely on the same alternation.
        for (int c = 1; c < columnas.size(); ++c) formatos.push_back(c % 2 ? FormatoFigura::Cuenta : FormatoFigura::Importe);
        acumulados_ = new ModeloAcumulados(this);
        acumulados_->fija_columnas(columnas, std::move(formatos));
        ui->lvAcumulados->setModel(acumulados_);
        for (int c = 1; c < columnas.size(); ++c) ui->lvAcumulados->setColumnWidth(c, (c % 2 ? 1100 : 2300) / 15);
        ui->comAcumulados1->addItems(datos_acumulados_caja(b));
        ui->comAcumulados2->addItems(GraficoAcumulados::tipos());
        connect(ui->toolAcumuladosActualizar, &QToolButton::clicked, this, &frmCajas::calcula_acumulados);
        connect(ui->toolAcumuladosTabla, &QToolButton::clicked, this, [this] { muestra_grafico(false); });
        connect(ui->toolAcumuladosGrafico, &QToolButton::clicked, this, [this] { muestra_grafico(true); });
        connect(ui->comAcumulados1, &QComboBox::activated, this, &frmCajas::dibuja_grafico);
        // Changing the chart type only redraws the points already there; choosing another kind of
        // figure, above, has to fetch them again from the model.
        connect(ui->comAcumulados2, &QComboBox::activated, this,
                [this] { ui->graAcumulados->fija_tipo(ui->comAcumulados2->currentText()); });
        connect(ui->chkIncluir1, &QCheckBox::clicked, this, &frmCajas::limpia_acumulados);
        const auto imprime_acum = [this](bool seleccion) {
            imprime_lista(ui->lvAcumulados, QStringLiteral("Acumulados de la Caja: ") + texto(Campo::Codigo) + QStringLiteral(" - ") +
                                                texto(Campo::Nombre),
                          seleccion, QString(), QString(), QString(), QString(), true, true, true);
        };
        connect(ui->toolAcumuladosImprimir, &QToolButton::clicked, this, [=] { imprime_acum(false); });
        connect(ui->toolAcumuladosImprimirSeleccion, &QToolButton::clicked, this, [=] { imprime_acum(true); });
    }
    ui->comTipDocumentos->addItems(tipos_documentos_caja(estado().ModoBActivo));
    documentos_ = new ModeloDocumentos(this);
    documentos_->cabeceras_a_la_izquierda();
    // The number and the amount to the right, under captions to the left.
    documentos_->fija_columnas({{QStringLiteral("Documento")},
                                {QStringLiteral("Numero"), FormatoColumna::Valor, true},
                                {QStringLiteral("Fecha/Vencimiento"), FormatoColumna::Valor},
                                {QStringLiteral("Importe"), FormatoColumna::Importe, true}});
    ui->lvDocumentos->setModel(documentos_);
    // With two currencies the amount column is nearly twice as wide, 2100 / 15 = 140 pixels
    // against 73.
    const bool dual = estado().MonedaDual;
    const int anchos[] = {1800, 850, 1600, dual ? 2100 : 1100};
    for (int c = 0; c < 4; ++c) ui->lvDocumentos->setColumnWidth(c, anchos[c] / 15);
    ui->lvDocumentos->setSelectionMode(QAbstractItemView::ExtendedSelection);
    connect(ui->toolDocumentosActualizar, &QToolButton::clicked, this, &frmCajas::calcula_documentos);
    connect(ui->toolDocumentosVer, &QToolButton::clicked, this, &frmCajas::abre_documento);
    connect(ui->lvDocumentos, &QTreeView::doubleClicked, this, &frmCajas::abre_documento);
    // This has to come after setModel, which gives the view a new selection model; a connection
    // made earlier would stay on the old one.
    connect(ui->lvDocumentos->selectionModel(), &QItemSelectionModel::selectionChanged, this, &frmCajas::suma_seleccion);
    // Unlike the other two pages, this one also prints its total, with the caption and the value
    // as they stand on screen.
    const auto imprime_docs = [this](bool seleccion) {
        imprime_lista(ui->lvDocumentos, QStringLiteral("Documentos de la Caja: ") + texto(Campo::Codigo) + QStringLiteral(" - ") +
                                            texto(Campo::Nombre),
                      seleccion, QString(), QString(), ui->Label50->text(), ui->etiNombre50->text(), true, true, true);
    };
    connect(ui->toolDocumentosImprimir, &QToolButton::clicked, this, [=] { imprime_docs(false); });
    connect(ui->toolDocumentosImprimirSeleccion, &QToolButton::clicked, this, [=] { imprime_docs(true); });
    connect(ui->comTipDocumentos, &QComboBox::activated, this, [this] {
        limpia_documentos();
        const bool todos = ui->comTipDocumentos->currentIndex() == 0;
        ui->Label50->setText(todos ? QStringLiteral("Saldo:") : QStringLiteral("Suma:"));
        ui->Label51->setText(todos ? QStringLiteral("Saldo Seleccionados:") : QStringLiteral("Suma Seleccionados:"));
    });
    connect(ui->chkFecha0, &QCheckBox::clicked, this, [this](bool activo) {
        limpia_documentos();
        if (activo) ui->texFecha0->setFocus();
    });
    connect(ui->chkIncluir2, &QCheckBox::clicked, this, &frmCajas::limpia_documentos);
    for (QLineEdit* f : {ui->texFecha0, ui->texFecha1}) {
        connect(f, &QLineEdit::textEdited, this, &frmCajas::limpia_documentos);
        connect(f, &QLineEdit::editingFinished, this, [f] { comprueba_fecha(f); });
    }
    prepara(ui->capaVentana, ui->lvLista, {QStringLiteral("Cod."), QStringLiteral("Nombre")}, QStringLiteral("Nombre"), ui->tabFichero, {0});
}

// The chart keeps its own copy of the points, so it is emptied along with the table.
void frmCajas::limpia_acumulados() {
    acumulados_->vacia();
    ui->graAcumulados->pon_puntos({}, {});
}

// The table and the chart with its two selectors take turns on the page. The focus goes to
// whichever has just been shown.
void frmCajas::muestra_grafico(bool grafico) {
    ui->lvAcumulados->setVisible(!grafico);
    for (QWidget* w : std::initializer_list<QWidget*>{ui->graAcumulados, ui->comAcumulados1, ui->comAcumulados2,
                                                      ui->etiAcumulados0, ui->etiAcumulados1})
        w->setVisible(grafico);
    if (grafico) ui->graAcumulados->setFocus();
    else ui->lvAcumulados->setFocus();
}

// The kinds are charted by amount, not by count: entry 0 reads column 2, entry 1 column 4, and so
// on. The points come from the table's model, so nothing is queried again.
void frmCajas::dibuja_grafico() {
    QStringList etiquetas;
    QVector<double> valores;
    puntos_acumulados(*acumulados_, 2 * ui->comAcumulados1->currentIndex() + 2, etiquetas, valores);
    ui->graAcumulados->pon_puntos(etiquetas, valores);
}

// Does nothing without records or while a new box is being entered, as there is no stored box to
// work out. The chart is drawn last because it takes its points from the rows just added.
void frmCajas::calcula_acumulados() {
    if (!hay_registros() || creando()) return;
    limpia_acumulados();
    const qint32 caja = a_largo(texto(Campo::Codigo));
    ejecuta_analisis(windowTitle(), ui->chkIncluir1->isChecked(), [&](const QStringList& ficheros) {
        acumulados_->anade(acumulados_caja(caja, ficheros, estado().ModoBActivo, hoy()));
    });
    dibuja_grafico();
}

// Also brings the date boxes into line with their check box, which is why it runs on a click there
// as well as when a record is shown.
void frmCajas::limpia_documentos() {
    documentos_->vacia();
    ui->etiNombre50->clear();
    ui->etiNombre51->clear();
    const bool fechas = ui->chkFecha0->isChecked();
    for (QWidget* w : std::initializer_list<QWidget*>{ui->etiFecha0, ui->etiFecha1, ui->texFecha0, ui->texFecha1})
        w->setEnabled(fechas);
}

// Lists the movements of the chosen kind and adds them up in the same pass. The old rows and
// totals go first, so a refresh does not add to the previous result.
void frmCajas::calcula_documentos() {
    if (!hay_registros() || creando()) return;
    limpia_documentos();
    FiltroFechas filtro;
    filtro.activo = ui->chkFecha0->isChecked();
    if (filtro.activo) {
        try {
            filtro.desde = a_fecha(ui->texFecha0->text());
            filtro.hasta = a_fecha(ui->texFecha1->text());
        } catch (...) {
            // An unreadable date leaves that end of the range open, as an empty one does.
        }
    }
    const QString tipo = ui->comTipDocumentos->currentText();
    const bool todos = ui->comTipDocumentos->currentIndex() == 0;
    const qint32 caja = a_largo(texto(Campo::Codigo));
    // Filled by reference inside the lambda and read right after ejecuta_analisis, so the lambda
    // has to run before that call returns.
    double saldo = 0;
    ejecuta_analisis(windowTitle(), ui->chkIncluir2->isChecked(), [&](const QStringList& ficheros) {
        for (const FilaDocumento& d : documentos_caja(caja, tipo, filtro, ficheros, estado().ModoBActivo)) {
            // Each row carries the file it came from, which abre_documento needs to open the
            // movement in the right company.
            documentos_->anade({{d.tipo, d.numero, d.fecha, d.importe}, d.fichero});
            saldo += todos ? signo_documento_caja(d.tipo) * d.importe : d.importe;
        }
    });
    ui->etiNombre50->setText(formatea(saldo, estado().MonedaPrincipal));
    // The placeholder row holds no movement, so suma_seleccion and abre_documento test es_ninguno
    // before using a row.
    if (documentos_->rowCount() == 0) documentos_->anade_ninguno();
    ui->lvDocumentos->setFocus();
}

// Runs on every change of the selection and adds up from zero, reading the amount as a number from
// column 3 and not from its formatted text. The signs follow the rule of calcula_documentos, so
// selecting every row gives the same total as the whole list.
void frmCajas::suma_seleccion() {
    // With "[Todos]" what went out of the box counts against what came in.
    const bool todos = ui->comTipDocumentos->currentIndex() == 0;
    double suma = 0;
    for (int f : filas_seleccionadas(ui->lvDocumentos)) {
        if (documentos_->es_ninguno(f)) continue;
        const double importe = documentos_->valor(f, 3).toDouble();
        suma += todos ? signo_documento_caja(documentos_->tipo(f)) * importe : importe;
    }
    ui->etiNombre51->setText(formatea(suma, estado().MonedaPrincipal));
}

// The kind of the row decides the window: incomes and expenses share one, and the other kinds go
// to receipts and payments. The number is taken from column 1, and the kind and file go along with
// it to identify the movement.
void frmCajas::abre_documento() {
    const int f = fila_actual(ui->lvDocumentos);
    if (documentos_->es_ninguno(f)) return;
    const QString tipo = documentos_->tipo(f);
    const QString fichero = documentos_->fila(f).fichero;
    const bool ingreso_gasto = tipo == QLatin1String("Ingresos") || tipo == QLatin1String("Gastos");
    // The income and expense window has no read-only view: another company's entry opens nothing
    // rather than this company's entry of the same number.
    if (ingreso_gasto && !fichero.isEmpty()) return;
    abrir_formulario(ingreso_gasto ? QStringLiteral("frmIngresosGastos") : QStringLiteral("frmRecibosPagos"),
                     documentos_->texto(f, 1), tipo, fichero, false);
}

// Like limpia_documentos, it also enables or disables the page's date boxes to follow the check
// box.
void frmCajas::limpia_estadisticas() {
    estadisticas_->quita_filas();
    const bool fechas = ui->chkFecha1->isChecked();
    for (QWidget* w : std::initializer_list<QWidget*>{ui->etiFecha2, ui->etiFecha3, ui->texFecha2, ui->texFecha3})
        w->setEnabled(fechas);
}

void frmCajas::limpia_todo() {
    VentanaCamposNumerados::limpia_todo();
    limpia_estadisticas();
    limpia_acumulados();
    limpia_documentos();
}

// The three pages still hold the figures of the record shown before. They are emptied and not
// worked out again, so moving through the records runs none of their queries.
void frmCajas::despues_de_mostrar() {
    VentanaCamposNumerados::despues_de_mostrar();
    limpia_estadisticas();
    limpia_acumulados();
    limpia_documentos();
}

// Plain F5 refreshes the page in view and counts as handled. On the general page it returns false
// without asking the base class; other keys, and F5 with a modifier, go to the base class.
bool frmCajas::tecla_propia(QKeyEvent* e) {
    if (e->key() == Qt::Key_F5 && e->modifiers() == Qt::NoModifier) {
        QWidget* pagina = tabFichero->currentWidget();
        if (pagina == ui->tabEstadisticas) calcula_estadisticas();
        else if (pagina == ui->tabAcumulados) calcula_acumulados();
        else if (pagina == ui->tabDocumentos) calcula_documentos();
        return pagina != ui->tabGeneral;
    }
    return VentanaCamposNumerados::tecla_propia(e);
}

// Works out the statistics of the stored box and pairs them with their captions. The check boxes
// for dates and for further files are read at each run.
void frmCajas::calcula_estadisticas() {
    if (!hay_registros() || creando()) return;
    FiltroFechas filtro;
    filtro.activo = ui->chkFecha1->isChecked();
    if (filtro.activo) {
        try {
            filtro.desde = a_fecha(ui->texFecha2->text());
            filtro.hasta = a_fecha(ui->texFecha3->text());
        } catch (...) {
            // An unreadable date leaves that end of the range open, as an empty one does.
        }
    }
    const QStringList filas = filas_estadisticas_caja(estado().ModoBActivo);
    estadisticas_->quita_filas();
    if (estado().ModoBActivo) ui->lvEstadisticas->setColumnWidth(0, 2300 / 15);
    const qint32 caja = a_largo(texto(Campo::Codigo));
    ejecuta_analisis(windowTitle(), ui->chkIncluir0->isChecked(), [&](const QStringList& ficheros) {
        const QStringList valores = estadisticas_caja(caja, filtro, ficheros, estado().ModoBActivo);
        std::vector<QStringList> r;
        // Captions and values are paired by position, so both lists must keep the same order for
        // the same mode. value(i) gives an empty text past the end, so a shorter list leaves
        // blanks instead of failing.
        for (int i = 0; i < filas.size(); ++i) r.push_back({filas[i], valores.value(i)});
        estadisticas_->anade(std::move(r));
    });
    ui->lvEstadisticas->setFocus();
}

// Defined here because unique_ptr needs the complete Ui::frmCajas to delete it, and the header
// only declares that class.
frmCajas::~frmCajas() = default;

// mostrando_ stays true while the boxes are filled, marking these writes as the display of a
// record and not as typing.
void frmCajas::muestra_campos(const QVariantMap& fila) {
    mostrando_ = true;
    for (int i = 0; i < Campos.size(); ++i) pon_texto(i, formatea(fila.value(Campos[i])));
    mostrando_ = false;
}

// Uses the same column names that muestra_campos reads, and turns the code back into a number.
QVariantMap frmCajas::lee_campos() const {
    return {{Campos[Campo::Codigo], a_largo(texto(Campo::Codigo))},
            {Campos[Campo::Nombre], texto(Campo::Nombre)},
            {Campos[Campo::Ubicacion], texto(Campo::Ubicacion)},
            {Campos[Campo::Observaciones], texto(Campo::Observaciones)}};
}

// campo_obligatorio returns true when the box is missing its value. The code is asked for only
// while creating, and the check stops at the first gap. Duplicating changes nothing here, so the
// parameter has no name.
bool frmCajas::comprueba_obligatorios(bool) {
    if (creando() && campo_obligatorio(campo(Campo::Codigo), etiqueta(Campo::Codigo), windowTitle())) return false;
    return !campo_obligatorio(campo(Campo::Nombre), etiqueta(Campo::Nombre), windowTitle());
}

}  // namespace tarnex
