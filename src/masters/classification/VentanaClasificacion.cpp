/*
 * Runs one maintenance window for job types, families and zones, with the descriptor's class
 * deciding which tabs it gets and where their figures come from. The constructor builds the tabs
 * and their models, and the base class handles the numbered record itself. Showing a record
 * through muestra_campos empties the other tabs, and each is filled again on its refresh button or
 * F5, so figures of one record don't stay beside another. The calcula methods read the code from
 * the form, hand a callback to ejecuta_analisis and put the results into the tab's model. Drawing,
 * printing and opening a row then work from that model without repeating the query.
 */
#include "masters/classification/VentanaClasificacion.h"

#include "core/text/Formato.h"
#include "core/widgets/CamposTexto.h"
#include "core/data/BaseDatos.h"
#include "core/data/ModBasedatos.h"
#include "core/data/Recordset.h"
#include "core/text/MensajesEstandar.h"
#include "core/widgets/AbrirFormulario.h"
#include "ui/controls/ModeloTextos.h"
#include "ui/controls/RutinasMantenimiento.h"
#include "ui/controls/impresion/ImprimeLista.h"
#include "ui_PestanaAcumulados.h"
#include "ui_PestanaDocumentos.h"
#include "ui_PestanaEstadisticas.h"
#include "ui_PestanaRelacion.h"
#include "ui_frmClasificacion.h"
#include "core/base/EstadoPrograma.h"
#include "core/base/Reloj.h"
#include "core/services/ContrasenaOpcion.h"
#include "core/services/FicherosEmpresa.h"
#include "core/text/ImporteLetra.h"
#include "masters/classification/FigurasClasificacion.h"
#include "masters/common/GraficoAcumulados.h"
#include "masters/common/ListasAnalisis.h"

#include <QCheckBox>
#include <QComboBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QRegularExpressionValidator>
#include <QTabWidget>
#include <QToolButton>
#include <QTreeView>
#include <QItemSelectionModel>
#include <QTreeView>

namespace tarnex {

namespace {

// These are both the keys muestra_campos reads from a record and the ones lee_campos writes back,
// so the two directions can't drift apart.
const QString Codigo = QStringLiteral("Codigo");
const QString Nombre = QStringLiteral("Nombre");
const QString Observaciones = QStringLiteral("Observaciones");

}  // namespace

// The base is built before the members, so d.entidad is read before d is moved into descriptor_.
// From the body on, use descriptor_ and not d, which has been moved from.
VentanaClasificacion::VentanaClasificacion(DescriptorClasificacion d, QWidget* parent)
    : VentanaCamposNumerados(d.entidad, parent), descriptor_(std::move(d)), ui(new Ui::frmClasificacion) {
    ui->setupUi(this);
    setObjectName(descriptor_.ventana);
    setWindowTitle(descriptor_.titulo);
    ui->bdCampo0->setMaxLength(descriptor_.entidad.ancho_codigo);
    // Pasted text bypasses the key filter: the code takes digits only either way.
    ui->bdCampo0->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("\\d*")), ui->bdCampo0));
    // The order of these calls is the order of the tabs, and the numbers in their captions rely on
    // it. Job types number their statistics 2, accumulated figures 3 and documents 4; the other
    // classes start their statistics at 3, after the related list.
    prepara_relacion();
    prepara_estadisticas();
    prepara_acumulados();
    // For families and zones doc_ stays null, which is why the documents methods that can be
    // reached from shared code test it first.
    if (es_tipos()) prepara_documentos();
    // A tab brought forward gives its list (or the chart shown) the focus; nothing is computed.
    connect(ui->tabFichero, &QTabWidget::currentChanged, this, [this] {
        QWidget* p = ui->tabFichero->currentWidget();
        QWidget* foco = nullptr;
        // For the accumulated figures isHidden() is asked because it tells the list's own state,
        // as muestra_grafico left it, whatever its parents do. isVisible() would also be false
        // while the page itself is not on show.
        if (p == pestana_est_) foco = est_->lvEstadisticas;
        else if (p == pestana_acu_)
            foco = acu_->lvAcumulados->isHidden() ? static_cast<QWidget*>(acu_->graAcumulados) : acu_->lvAcumulados;
        else if (p == pestana_doc_) foco = doc_->lvDocumentos;
        else if (p == pestana_relacion_) foco = lista_relacion();
        // On the record's own tab foco is still null and the focus stays where Qt puts it. A
        // disabled control is passed over too.
        if (foco && foco->isEnabled()) foco->setFocus();
    });
    prepara_campos(ui->capaVentana, ui->tabFichero, {Campo::Codigo}, descriptor_.duplicar);
    usa_lista_lateral(ui->lvLista, {QStringLiteral("Cod."), QStringLiteral("Nombre")}, Nombre);
    // The list comes in ascending code order and "Cod." carries that mark: its first click sorts
    // down, the next one up.
    ordena_lista_lateral();
    // Loading comes last, once the widgets and models of every tab exist.
    carga();
}

// The forms' types are complete here.
VentanaClasificacion::~VentanaClasificacion() = default;

// Without a relation in the descriptor this returns early and leaves relacion_ null.
// lista_relacion() then gives null, which the other relation methods take as "no such tab".
void VentanaClasificacion::prepara_relacion() {
    if (!descriptor_.relacion) return;
    const ListaRelacionada& r = *descriptor_.relacion;
    pestana_relacion_ = new QWidget;
    relacion_ = std::make_unique<Ui::PestanaRelacion>();
    relacion_->setupUi(pestana_relacion_);
    // The controls carry the names of their table: lvArticulos, toolClientesVer...
    pestana_relacion_->setObjectName(QStringLiteral("tab") + r.controles);
    relacion_->lvRelacion->setObjectName(QStringLiteral("lv") + r.controles);
    relacion_->lvRelacion->setAccessibleName(r.controles);
    // Each name gets the table's name after its "tool" prefix, so toolActualizar becomes
    // toolClientesActualizar when controles is "Clientes". The connections below use pointers, so
    // they don't depend on these names.
    for (QToolButton* b : {relacion_->toolActualizar, relacion_->toolVer, relacion_->toolImprimir,
                           relacion_->toolImprimirSeleccion})
        b->setObjectName(b->objectName().replace(QStringLiteral("tool"), QStringLiteral("tool") + r.controles));
    QTreeView* l = relacion_->lvRelacion;
    QStringList cabeceras;
    for (const ColumnaRelacion& c : r.columnas) cabeceras << c.cabecera;
    filas_relacion_ = new ModeloTextos(this);
    filas_relacion_->fija(cabeceras, {});
    l->setModel(filas_relacion_);
    // Widths in the descriptor are fifteen times what the view takes: 3000 there gives a column of
    // 200.
    for (int i = 0; i < r.columnas.size(); ++i) l->setColumnWidth(i, r.columnas[i].ancho / 15);
    l->header()->setSectionsClickable(true);
    ordena_al_pulsar(l, filas_relacion_);
    connect(l, &QTreeView::doubleClicked, this, &VentanaClasificacion::abre_relacion);
    connect(relacion_->toolActualizar, &QToolButton::clicked, this, &VentanaClasificacion::carga_relacion);
    connect(relacion_->toolVer, &QToolButton::clicked, this, &VentanaClasificacion::abre_relacion);
    connect(relacion_->toolImprimir, &QToolButton::clicked, this, [this] { imprime_relacion(false); });
    connect(relacion_->toolImprimirSeleccion, &QToolButton::clicked, this, [this] { imprime_relacion(true); });
    ui->tabFichero->addTab(pestana_relacion_, r.pestana);
}

QTreeView* VentanaClasificacion::lista_relacion() const { return relacion_ ? relacion_->lvRelacion : nullptr; }

// The test covers windows without a related list, since limpia_todo and muestra_campos call this
// for every class.
void VentanaClasificacion::limpia_relacion() {
    if (filas_relacion_) {
        filas_relacion_->quita_filas();
        muestra_marca(relacion_->lvRelacion, *filas_relacion_);
    }
}

// The list is emptied first and the rows are added in one go after the last one is read, so an
// error halfway leaves an empty list and not a partial one. An empty code runs no query.
void VentanaClasificacion::carga_relacion() {
    QTreeView* l = lista_relacion();
    if (!l) return;
    const ListaRelacionada& r = *descriptor_.relacion;
    limpia_relacion();
    try {
        if (!texto(Campo::Codigo).isEmpty()) {
            QStringList campos;
            // Table and column names come from the descriptor and are written into the SQL, while
            // the code goes in as a parameter. The descriptor must have at least one column: the
            // first gives the sort order and is also the key abre_relacion uses to open a row.
            for (const ColumnaRelacion& c : r.columnas) campos << QStringLiteral("[%1]").arg(c.campo);
            auto rs = base_datos_empresa().OpenRecordset(
                QStringLiteral("SELECT %1 FROM [%2] WHERE [%3] = ? ORDER BY %4")
                    .arg(campos.join(QStringLiteral(", ")), r.tabla, r.campo, campos.first()),
                TipoRecordset::Dinamico, {a_largo(texto(Campo::Codigo))});
            std::vector<QStringList> filas;
            for (; !rs->Eof(); rs->MoveNext()) {
                QStringList c;
                // Values are read by position, which matches because the SELECT was built from the
                // same r.columnas in the same order.
                for (int i = 0; i < r.columnas.size(); ++i) c << formatea(rs->valor(i));
                filas.push_back(std::move(c));
            }
            filas_relacion_->anade(std::move(filas));
        }
    } catch (...) {
        muestra_error();
    }
    l->setFocus();
}

// Opens the current row, or the first one when there is no current row; an empty list opens
// nothing. The right is checked before the row is looked at, so the button, double click and Enter
// are all held to it.
void VentanaClasificacion::abre_relacion() {
    QTreeView* l = lista_relacion();
    if (!l || !permiso(descriptor_.relacion->derecho)) return;
    int fila = l->currentIndex().isValid() ? l->currentIndex().row() : -1;
    if (fila < 0 && filas_relacion_->rowCount() > 0) fila = 0;
    if (fila < 0) return;
    // Column 0 holds the related record's code because it is the descriptor's first column.
    // Reordering those columns would open the wrong record.
    abrir_formulario(descriptor_.relacion->ventana, filas_relacion_->texto(fila, 0), QString(), QString());
}

void VentanaClasificacion::imprime_relacion(bool seleccion) {
    if (QTreeView* l = lista_relacion())
        imprime_lista(l, descriptor_.relacion->titulo + texto(Campo::Codigo) + QStringLiteral(" - ") + texto(Campo::Nombre), seleccion,
                      QString(), QString(), QString(), QString(), true, true, true);
}

void VentanaClasificacion::limpia_todo() {
    VentanaCamposNumerados::limpia_todo();
    limpia_relacion();
    limpia_estadisticas();
    limpia_acumulados();
    limpia_documentos();
}

// A quick creation asks only for the record: the other tabs stay off.
void VentanaClasificacion::prepara_alta_rapida() {
    for (int i = 1; i < ui->tabFichero->count(); ++i) ui->tabFichero->setTabEnabled(i, false);
}

// Only the zones' clients list scrolls by page; elsewhere the page keys move between records.
bool VentanaClasificacion::pagina_para_control(QWidget* foco) const {
    // foco is tested for null first because lista_relacion() is null in windows without a related
    // list, and two nulls would compare as equal.
    return foco && foco == lista_relacion() && descriptor_.clase == ClaseClasificacion::Zonas;
}

// The base class has first call on each key, and true means the key was used. F5 counts only
// without modifiers and refreshes the tab in front; on the record's own tab it returns false,
// leaving the key to others.
bool VentanaClasificacion::tecla_propia(QKeyEvent* e) {
    if (VentanaCamposNumerados::tecla_propia(e)) return true;
    if (e->key() == Qt::Key_F5 && e->modifiers() == Qt::NoModifier) {
        QWidget* pagina = ui->tabFichero->currentWidget();
        // The null test on pagina matters because tabs that a class doesn't have have no page to
        // compare with, and a missing current page must not match one of them.
        if (pagina && pagina == pestana_relacion_) carga_relacion();
        else if (pagina && pagina == pestana_est_) calcula_estadisticas();
        else if (pagina && pagina == pestana_acu_) calcula_acumulados();
        else if (pagina && pagina == pestana_doc_) calcula_documentos();
        else return false;
        return true;
    }
    // Return and the keypad's Enter open the current row only while the list itself has the focus,
    // so they keep their usual meaning in the fields.
    if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) {
        if (lista_relacion() && focusWidget() == lista_relacion()) {
            abre_relacion();
            return true;
        }
        if (doc_ && focusWidget() == doc_->lvDocumentos) {
            abre_documento();
            return true;
        }
    }
    return false;
}

// mostrando_ is true just while the three fields are being filled, which marks those changes as
// the program's and not the user's. The other tabs are emptied afterwards because their contents
// belong to the record shown before.
void VentanaClasificacion::muestra_campos(const QVariantMap& fila) {
    mostrando_ = true;
    pon_texto(Campo::Codigo, formatea(fila.value(Codigo)));
    pon_texto(Campo::Nombre, formatea(fila.value(Nombre)));
    pon_texto(Campo::Observaciones, formatea(fila.value(Observaciones)));
    mostrando_ = false;
    limpia_relacion();
    limpia_estadisticas();
    limpia_acumulados();
    limpia_documentos();
}

QVariantMap VentanaClasificacion::lee_campos() const {
    return {{Codigo, a_largo(texto(Campo::Codigo))}, {Nombre, texto(Campo::Nombre)}, {Observaciones, texto(Campo::Observaciones)}};
}

// campo_obligatorio returns true when the field is missing. The code is required only while
// creating, the name in every case, and a missing code returns at once so that the name isn't
// checked as well.
bool VentanaClasificacion::comprueba_obligatorios(bool) {
    if (creando() && campo_obligatorio(campo(Campo::Codigo), etiqueta(Campo::Codigo), windowTitle())) return false;
    return !campo_obligatorio(campo(Campo::Nombre), etiqueta(Campo::Nombre), windowTitle());
}

// --- Figures tabs --------------------------------------------------------------------------------

namespace {

// The captions and rows of a list of figures, the columns after the first to the right, each
// `anchos` twips wide (0 leaves it as it is).
void columnas_lista(QTreeView* l, ModeloFiguras* m, const QStringList& cabeceras, const QList<int>& anchos,
                    std::vector<QStringList> filas = {}) {
    m->fija_derecha(cabeceras, std::move(filas));
    // anchos may be shorter than the captions: columns beyond its end, like those given 0, keep
    // the width they have.
    for (int c = 0; c < cabeceras.size(); ++c)
        if (c < anchos.size() && anchos[c] > 0) l->setColumnWidth(c, twips(anchos[c]));
}

}  // namespace

// Shared by the three printed lists of figures. For code 3 and name Norte the title ends in ": 3 -
// Norte".
QString VentanaClasificacion::titulo_figuras() const {
    return entidad().del() + entidad().nombre() + QStringLiteral(": ") + texto(Campo::Codigo) + QStringLiteral(" - ") +
           texto(Campo::Nombre);
}

// Only the two column captions are set here; the row captions come with each calculation, because
// they depend on the mode in force at that moment.
void VentanaClasificacion::prepara_estadisticas() {
    pestana_est_ = new QWidget;
    est_ = std::make_unique<Ui::PestanaEstadisticas>();
    est_->setupUi(pestana_est_);
    pestana_est_->setObjectName(QStringLiteral("tabEstadisticas"));
    const QString cabecera = es_tipos() ? QStringLiteral(" ") : QString();
    figuras_est_ = new ModeloFiguras(this);
    est_->lvEstadisticas->setModel(figuras_est_);
    columnas_lista(est_->lvEstadisticas, figuras_est_, {cabecera, cabecera}, {2000, 2000});
    connect(est_->toolEstadisticasActualizar, &QToolButton::clicked, this, &VentanaClasificacion::calcula_estadisticas);
    connect(est_->toolEstadisticasImprimir, &QToolButton::clicked, this, [this] { imprime_estadisticas(false); });
    connect(est_->toolEstadisticasImprimirSeleccion, &QToolButton::clicked, this, [this] { imprime_estadisticas(true); });
    // limpia_estadisticas must run first: it also enables the date fields to match the box, and a
    // disabled field can't take the focus.
    connect(est_->chkFecha1, &QCheckBox::clicked, this, [this](bool activo) {
        limpia_estadisticas();
        if (activo) est_->texFecha2->setFocus();
    });
    connect(est_->chkIncluir0, &QCheckBox::clicked, this, &VentanaClasificacion::limpia_estadisticas);
    // Each edit of a date drops the figures, so what is on the list always belongs to the range on
    // the form. The date itself is checked only when the user leaves the field.
    for (QLineEdit* f : {est_->texFecha2, est_->texFecha3}) {
        connect(f, &QLineEdit::textChanged, this, &VentanaClasificacion::limpia_estadisticas);
        connect(f, &QLineEdit::editingFinished, this, [f] { comprueba_fecha(f); });
    }
    ui->tabFichero->addTab(pestana_est_, es_tipos() ? QStringLiteral("&2. Estadísticas") : QStringLiteral("&3. Estadisticas"));
}

void VentanaClasificacion::prepara_acumulados() {
    pestana_acu_ = new QWidget;
    acu_ = std::make_unique<Ui::PestanaAcumulados>();
    acu_->setupUi(pestana_acu_);
    pestana_acu_->setObjectName(QStringLiteral("tabAcumulados"));
    // The mode is fixed here for the life of the window, as the columns are built just once.
    // calcula_acumulados uses this stored value and not the current one, otherwise its rows could
    // have more or fewer figures than the list has columns.
    modo_b_columnas_ = estado().ModoBActivo;
    const bool b = modo_b_columnas_;
    QStringList columnas, datos;
    // The leading 0 is the month column, which keeps its default width.
    QList<int> anchos{0};
    // Each kind's figures in pairs: how many (or how much) and its amount.
    FormatoFigura primera = FormatoFigura::Numero;
    switch (descriptor_.clase) {
    case ClaseClasificacion::TiposTrabajos:
        columnas = columnas_acumulados_tipo_trabajo();
        datos = {QStringLiteral("Partes de Trabajo")};
        anchos << 1100 << 2300;
        break;
    case ClaseClasificacion::Familias:
        columnas = columnas_acumulados_familia(b);
        datos = datos_grafico_familia(b);
        anchos << 1200 << 2300 << 1300 << 2300 << 1300 << 2300 << 1400 << 2300;
        primera = FormatoFigura::Cantidad;
        break;
    case ClaseClasificacion::Zonas:
        columnas = columnas_acumulados_tercero(tercero_clientes(), b);
        datos = tercero_clientes().datos_grafico.mid(0, b ? 4 : 2);
        // Four pairs of widths are always given, though the list may have fewer columns; the loop
        // that applies them stops at the last real column.
        for (int i = 0; i < 4; ++i) anchos << 1100 << 2300;
        break;
    }
    std::vector<FormatoFigura> formatos;
    // Formats start at column 1, as column 0 is the month. Odd columns hold the count or quantity
    // and even ones the amount: for families 1 is a quantity, 2 an amount, 3 a quantity again.
    for (int c = 1; c < columnas.size(); ++c) formatos.push_back(c % 2 ? primera : FormatoFigura::Importe);
    figuras_acu_ = new ModeloAcumulados(this);
    figuras_acu_->fija_columnas(columnas, std::move(formatos));
    acu_->lvAcumulados->setModel(figuras_acu_);
    for (int c = 0; c < columnas.size(); ++c)
        if (c < anchos.size() && anchos[c] > 0) acu_->lvAcumulados->setColumnWidth(c, twips(anchos[c]));
    acu_->comAcumulados1->addItems(datos);
    acu_->comAcumulados2->addItems(GraficoAcumulados::tipos());
    connect(acu_->toolAcumuladosActualizar, &QToolButton::clicked, this, &VentanaClasificacion::calcula_acumulados);
    connect(acu_->toolAcumuladosTabla, &QToolButton::clicked, this, [this] { muestra_grafico(false); });
    connect(acu_->toolAcumuladosGrafico, &QToolButton::clicked, this, [this] { muestra_grafico(true); });
    // activated fires only on a choice made by the user. Both boxes work on figures already
    // loaded: the first picks another column of the model, the second only changes the type of
    // chart.
    connect(acu_->comAcumulados1, &QComboBox::activated, this, &VentanaClasificacion::dibuja_grafico);
    connect(acu_->comAcumulados2, &QComboBox::activated, this,
            [this] { acu_->graAcumulados->fija_tipo(acu_->comAcumulados2->currentText()); });
    connect(acu_->chkIncluir1, &QCheckBox::clicked, this, &VentanaClasificacion::limpia_acumulados);
    connect(acu_->toolAcumuladosImprimir, &QToolButton::clicked, this, [this] { imprime_acumulados(false); });
    connect(acu_->toolAcumuladosImprimirSeleccion, &QToolButton::clicked, this, [this] { imprime_acumulados(true); });
    ui->tabFichero->addTab(pestana_acu_, es_tipos() ? QStringLiteral("&3. Acumulados") : QStringLiteral("&4. Acumulados"));
}

void VentanaClasificacion::prepara_documentos() {
    pestana_doc_ = new QWidget;
    doc_ = std::make_unique<Ui::PestanaDocumentos>();
    doc_->setupUi(pestana_doc_);
    pestana_doc_->setObjectName(QStringLiteral("tabDocumentos"));
    doc_->comTipDocumentos->addItems({QStringLiteral("[Todos]"), QStringLiteral("Partes de Trabajo")});
    QTreeView* l = doc_->lvDocumentos;
    documentos_ = new ModeloDocumentos(this);
    // The captions before the first load.
    documentos_->fija_columnas({{QStringLiteral("Documento")},
                                {QStringLiteral("Numero")},
                                {QStringLiteral("Fecha/Vencimiento")},
                                {QStringLiteral("Importe")}});
    l->setModel(documentos_);
    ordena_al_pulsar(l, documentos_);
    connect(l, &QTreeView::doubleClicked, this, &VentanaClasificacion::abre_documento);
    // This must come after setModel, which gives the view a new selection model; a connection made
    // earlier would stay on the old one and the selected total would never change.
    connect(l->selectionModel(), &QItemSelectionModel::selectionChanged, this, &VentanaClasificacion::suma_seleccion);
    connect(doc_->toolDocumentosActualizar, &QToolButton::clicked, this, &VentanaClasificacion::calcula_documentos);
    connect(doc_->toolDocumentosVer, &QToolButton::clicked, this, &VentanaClasificacion::abre_documento);
    connect(doc_->toolDocumentosImprimir, &QToolButton::clicked, this, [this] { imprime_documentos(false); });
    connect(doc_->toolDocumentosImprimirSeleccion, &QToolButton::clicked, this, [this] { imprime_documentos(true); });
    connect(doc_->comTipDocumentos, &QComboBox::activated, this, [this] {
        limpia_documentos();
        const bool todos = doc_->comTipDocumentos->currentIndex() == 0;
        doc_->Label50->setText(todos ? QStringLiteral("Saldo:") : QStringLiteral("Suma:"));
        doc_->Label51->setText(todos ? QStringLiteral("Saldo Seleccionados:") : QStringLiteral("Suma Seleccionados:"));
        doc_->etiNombre50->setAccessibleName(doc_->Label50->text());
        doc_->etiNombre51->setAccessibleName(doc_->Label51->text());
    });
    connect(doc_->chkFecha0, &QCheckBox::clicked, this, [this](bool activo) {
        limpia_documentos();
        if (activo) doc_->texFecha0->setFocus();
    });
    connect(doc_->chkIncluir2, &QCheckBox::clicked, this, &VentanaClasificacion::limpia_documentos);
    for (QLineEdit* f : {doc_->texFecha0, doc_->texFecha1}) {
        connect(f, &QLineEdit::textChanged, this, &VentanaClasificacion::limpia_documentos);
        connect(f, &QLineEdit::editingFinished, this, [f] { comprueba_fecha(f); });
    }
    ui->tabFichero->addTab(pestana_doc_, QStringLiteral("&4. Documentos"));
}

// Besides emptying the rows, this sets the date fields enabled or disabled from the box, so code
// that changes the box has to call it.
void VentanaClasificacion::limpia_estadisticas() {
    if (!est_) return;
    figuras_est_->quita_filas();
    const bool fechas = est_->chkFecha1->isChecked();
    for (QWidget* w : std::initializer_list<QWidget*>{est_->etiFecha2, est_->etiFecha3, est_->texFecha2, est_->texFecha3})
        w->setEnabled(fechas);
}

// Does nothing without records or while one is being created, since there is no stored code to ask
// about. Job types also need the option's password before any figure appears.
void VentanaClasificacion::calcula_estadisticas() {
    if (!hay_registros() || creando()) return;
    if (es_tipos() && !comprueba_contrasena_opcion(0, windowTitle())) return;
    QTreeView* l = est_->lvEstadisticas;
    const bool b = estado().ModoBActivo;
    QStringList filas;
    switch (descriptor_.clase) {
    case ClaseClasificacion::TiposTrabajos: filas = filas_estadisticas_tipo_trabajo(); break;
    case ClaseClasificacion::Familias: filas = filas_estadisticas_familia(b); break;
    case ClaseClasificacion::Zonas: filas = filas_estadisticas_tercero(tercero_clientes(), b); break;
    }
    std::vector<QStringList> textos;
    for (const QString& f : filas) textos.push_back({f});
    // The captions go in before the calculation, with the second column still empty, so if it
    // stops the list shows its rows without figures.
    figuras_est_->fija(figuras_est_->cabeceras(), std::move(textos));
    if (!es_tipos() && b) l->setColumnWidth(0, twips(2300));
    const qint32 codigo = a_largo(texto(Campo::Codigo));
    const bool otras = est_->chkIncluir0->isChecked();
    // Job types and zones work on the company files handed to the callback. Families take the open
    // database and the flag instead and find the files themselves.
    ejecuta_analisis(windowTitle(), otras, [&](const QStringList& ficheros) {
        // Both bounds are dates before anything is read.
        const FiltroFechas f = rango_figuras(est_->chkFecha1->isChecked(), est_->texFecha2->text(), est_->texFecha3->text());
        QStringList v;
        switch (descriptor_.clase) {
        case ClaseClasificacion::TiposTrabajos: v = estadisticas_tipo_trabajo(codigo, f, ficheros); break;
        case ClaseClasificacion::Familias: v = estadisticas_familia(base_datos_empresa(), codigo, f, otras, b); break;
        case ClaseClasificacion::Zonas:
            v = estadisticas_tercero(tercero_clientes(), selector_zona(codigo), f, ficheros, b);
            break;
        }
        // Value i goes beside caption i, so the functions that give the captions and the figures
        // must keep the same order and be called with the same mode.
        for (int i = 0; i < v.size(); ++i) figuras_est_->pon_texto(i, 1, v[i]);
    });
    l->setFocus();
}

// The date range is printed as a subtitle only when the box is ticked, because otherwise the dates
// in the fields don't limit the figures.
void VentanaClasificacion::imprime_estadisticas(bool seleccion) {
    QString subtitulo;
    if (est_->chkFecha1->isChecked())
        subtitulo = est_->etiFecha2->text() + ' ' + est_->texFecha2->text() + ' ' + est_->etiFecha3->text() + ' ' +
                    est_->texFecha3->text();
    imprime_lista(est_->lvEstadisticas, QStringLiteral("Estadísticas ") + titulo_figuras(), seleccion, subtitulo,
                  QString(), QString(), QString(), true, true, false);
}

// Table and chart are emptied together, so the chart can't keep drawing figures the table no
// longer has.
void VentanaClasificacion::limpia_acumulados() {
    if (!acu_) return;
    figuras_acu_->vacia();
    acu_->graAcumulados->pon_puntos({}, {});
}

void VentanaClasificacion::calcula_acumulados() {
    if (!hay_registros() || creando()) return;
    if (es_tipos() && !comprueba_contrasena_opcion(0, windowTitle())) return;
    limpia_acumulados();
    const qint32 codigo = a_largo(texto(Campo::Codigo));
    const bool otras = acu_->chkIncluir1->isChecked();
    const bool b = modo_b_columnas_;
    ejecuta_analisis(windowTitle(), otras, [&](const QStringList& ficheros) {
        std::vector<CifrasMes> filas;
        switch (descriptor_.clase) {
        case ClaseClasificacion::TiposTrabajos: filas = acumulados_tipo_trabajo(codigo, ficheros, hoy()); break;
        case ClaseClasificacion::Familias: filas = acumulados_familia(base_datos_empresa(), codigo, otras, b); break;
        case ClaseClasificacion::Zonas:
            filas = acumulados_tercero(tercero_clientes(), selector_zona(codigo), ficheros, b, hoy());
            break;
        }
        figuras_acu_->anade(std::move(filas));
    });
    // The chart is redrawn even while hidden, so switching to it with muestra_grafico needs no
    // calculation.
    dibuja_grafico();
    if (acu_->lvAcumulados->isVisible()) acu_->lvAcumulados->setFocus();
    else acu_->graAcumulados->setFocus();
}

void VentanaClasificacion::dibuja_grafico() {
    const int p = acu_->comAcumulados1->currentIndex();
    // The job types chart their count; the others the amount of the kind chosen.
    const int columna = es_tipos() ? p + 1 : 2 * p + 2;
    QStringList etiquetas;
    QVector<double> valores;
    puntos_acumulados(*figuras_acu_, columna, etiquetas, valores);
    acu_->graAcumulados->pon_puntos(etiquetas, valores);
}

// Table and chart take turns in the same tab, and the chart's boxes and labels come and go with
// it. The focus moves to the one shown because the other has just been hidden.
void VentanaClasificacion::muestra_grafico(bool grafico) {
    acu_->lvAcumulados->setVisible(!grafico);
    for (QWidget* w : std::initializer_list<QWidget*>{acu_->graAcumulados, acu_->comAcumulados1, acu_->comAcumulados2,
                                                      acu_->etiAcumulados0, acu_->etiAcumulados1})
        w->setVisible(grafico);
    if (grafico) acu_->graAcumulados->setFocus();
    else acu_->lvAcumulados->setFocus();
}

void VentanaClasificacion::imprime_acumulados(bool seleccion) {
    imprime_lista(acu_->lvAcumulados, QStringLiteral("Acumulados ") + titulo_figuras(), seleccion, QString(),
                  QString(), QString(), QString(), true, true, false);
}

// Called for each class when a record is shown, hence the test on doc_. As in the statistics, it
// also sets the date fields from their box.
void VentanaClasificacion::limpia_documentos() {
    if (!doc_) return;
    documentos_->vacia();
    doc_->etiNombre50->clear();
    doc_->etiNombre51->clear();
    const bool fechas = doc_->chkFecha0->isChecked();
    for (QWidget* w : std::initializer_list<QWidget*>{doc_->etiFecha0, doc_->etiFecha1, doc_->texFecha0, doc_->texFecha1})
        w->setEnabled(fechas);
}

void VentanaClasificacion::calcula_documentos() {
    if (!doc_ || !hay_registros() || creando()) return;
    if (!comprueba_contrasena_opcion(0, windowTitle())) return;
    limpia_documentos();
    QTreeView* l = doc_->lvDocumentos;
    const bool otras = doc_->chkIncluir2->isChecked();
    const bool dual = estado().MonedaDual;
    // Other methods read these columns by number: abre_documento takes the report number from 1
    // and suma_seleccion the amount from 4. The company column is therefore added at the end,
    // where it moves none of them.
    std::vector<ColumnaDocumentos> columnas{{QStringLiteral("Documento")},
                                            {QStringLiteral("Numero"), FormatoColumna::Valor, true},
                                            {QStringLiteral("Fecha"), FormatoColumna::Valor},
                                            {QStringLiteral("Empleado")},
                                            {QStringLiteral("Importe"), FormatoColumna::Importe, true}};
    if (otras) columnas.push_back({QStringLiteral("Empresa")});
    // One width for each possible column, the last for the company, which the loop reaches only
    // when that column exists. A new column needs its width here too, or the loop would read past
    // the end of the list.
    const QList<int> anchos{1800, 850, 1050, 2100, dual ? 2100 : 1100, 3000};
    documentos_->fija_columnas(std::move(columnas));
    for (int c = 0; c < documentos_->columnCount(); ++c) l->setColumnWidth(c, twips(anchos[c]));
    const qint32 codigo = a_largo(texto(Campo::Codigo));
    double saldo = 0;
    // The callback adds to saldo by reference and the total is written straight after, so
    // ejecuta_analisis has to finish the callback before it returns.
    ejecuta_analisis(windowTitle(), otras, [&](const QStringList& ficheros) {
        const FiltroFechas f = rango_figuras(doc_->chkFecha0->isChecked(), doc_->texFecha0->text(), doc_->texFecha1->text());
        QHash<QString, QString> empresas;
        for (const FilaParteTipo& e : documentos_tipo_trabajo(codigo, f, ficheros)) {
            const FilaDocumento& d = e.fila;
            QVariantList valores{d.tipo, d.numero, d.fecha, e.empleado, d.importe};
            if (otras) {
                // An empty file name stands for the open company. It is replaced only to find the
                // company's name, which is looked up once per file and kept in empresas; the row
                // itself stores d.fichero as it came.
                const QString fichero = d.fichero.isEmpty() ? estado().FicheroEmpresa : d.fichero;
                if (!empresas.contains(fichero))
                    empresas.insert(fichero, datos_empresa_fichero(QStringLiteral(" IN ") + fichero + ' ', true, 0));
                valores << empresas.value(fichero);
            }
            // Until the user selects, the first row stands for the selection.
            if (documentos_->rowCount() == 0) doc_->etiNombre51->setText(formatea(d.importe, estado().MonedaPrincipal));
            documentos_->anade({valores, d.fichero});
            saldo += d.importe;
        }
    });
    doc_->etiNombre50->setText(formatea(saldo, estado().MonedaPrincipal));
    // The placeholder row goes in after the totals and has no report behind it, so methods that
    // use the rows must check es_ninguno first.
    if (documentos_->rowCount() == 0) documentos_->anade_ninguno();
    l->setFocus();
}

// Adds up the amounts of the selected rows, leaving out the placeholder: 100 and 50.5 give 150.5,
// and an empty selection gives 0.
void VentanaClasificacion::suma_seleccion() {
    double suma = 0;
    for (int f : filas_seleccionadas(doc_->lvDocumentos))
        if (!documentos_->es_ninguno(f)) suma += documentos_->valor(f, 4).toDouble();
    doc_->etiNombre51->setText(formatea(suma, estado().MonedaPrincipal));
}

// Returns without opening anything on the placeholder row or on a row without a number, before the
// user's right is even checked.
void VentanaClasificacion::abre_documento() {
    if (!doc_) return;
    const int f = fila_actual(doc_->lvDocumentos);
    if (documentos_->es_ninguno(f) || documentos_->valor(f, 1).isNull()) return;
    // The right of the main window's command for work reports.
    if (!permiso(QStringLiteral("C51"))) return;
    // Another company's report opens read-only in its own file.
    abrir_formulario(QStringLiteral("frmPartesTrabajo"), documentos_->valor(f, 1).toString(), QString(),
                     documentos_->fila(f).fichero);
}

void VentanaClasificacion::imprime_documentos(bool seleccion) {
    imprime_lista(doc_->lvDocumentos, QStringLiteral("Partes de Trabajo ") + titulo_figuras(), seleccion, QString(),
                  QString(), QString(), QString(), true, true, false);
}

}  // namespace tarnex
