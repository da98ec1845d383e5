/*
 * Runs a master window whose record boxes are described by a field table, next to a searchable
 * record list and tabs for statistics, accumulated figures, documents and annotations.
 * registra_formulario ties the table's rows to their boxes; muestra_tabla and lee_tabla then carry
 * values between a record's map and those boxes, and sale_campo checks a box when the focus leaves
 * it. Pages are built before termina_ventana assembles the window, because the clearing and
 * colouring code uses their widgets directly. While mostrando_ is raised, changes to the boxes and
 * the annotation grid do not count as edits. The analysis figures belong to the record shown, so
 * muestra_ficha clears them before it fills the boxes, and they come back only when asked for.
 */
#include "masters/common/VentanaTercero.h"

#include "ui/controls/NombresIndexados.h"
#include "ui/dialogs/Anotaciones.h"
#include "masters/common/CalculoIban.h"
#include "core/widgets/CampoIban.h"
#include "masters/common/CampoImagen.h"
#include "masters/common/ControlesTercero.h"
#include "masters/common/DireccionMapa.h"
#include "masters/common/GraficoAcumulados.h"
#include "masters/common/ListasAnalisis.h"
#include "masters/common/ModeloListaMaestro.h"
#include "masters/common/RejillaAnotaciones.h"

#include "core/base/EstadoPrograma.h"
#include "core/base/Reloj.h"
#include "core/config/Configuracion.h"
#include "core/base/Mensajes.h"
#include "core/data/BaseDatos.h"
#include "core/data/BusquedasClave.h"
#include "core/data/ModBasedatos.h"
#include "core/data/NumeracionDocumentos.h"
#include "core/platform/ModCmnDlg.h"
#include "core/platform/modRutinasAPI.h"
#include "core/data/TotalesDocumento.h"
#include "core/services/ContrasenaOpcion.h"
#include "core/services/FicherosEmpresa.h"
#include "core/text/Formato.h"
#include "core/text/ImporteLetra.h"
#include "core/text/MensajesEstandar.h"
#include "core/text/RutinasTexto.h"
#include "core/widgets/AbrirFormulario.h"
#include "core/widgets/CamposTexto.h"
#include "core/widgets/ColoresFondo.h"
#include "core/widgets/CompruebaCodigo.h"
#include "core/widgets/ControlesDatos.h"
#include "core/widgets/Impresora.h"
#include "core/widgets/RegistroVentanas.h"
#include "core/widgets/RutinasVentanas.h"
#include "ui/controls/RutinasMantenimiento.h"
#include "ui/controls/impresion/ImprimeLista.h"
#include "ui_PaginaAcumuladosTercero.h"
#include "ui_PaginaDocumentosTercero.h"
#include "ui_PaginaEstadisticasTercero.h"
#include "ui_VentanaTercero.h"

#include <QAbstractButton>
#include <QApplication>
#include <QMouseEvent>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHeaderView>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMap>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QScrollArea>
#include <QTabWidget>
#include <QTableWidget>
#include <QTimer>
#include <QToolButton>
#include <QTreeView>
#include <QVBoxLayout>

namespace tarnex {

VentanaTercero::VentanaTercero(const EntidadMaestro& entidad, QWidget* parent)
    : VentanaMaestro(entidad, parent) {
    // The two currency names are read once here; texto_otra_moneda puts them after the converted
    // amounts in its tooltips.
    lee_nombres_moneda(nombre_moneda_principal_, nombre_moneda_secundaria_);
    // The three models exist before any page does, because the pagina_ methods only attach views
    // to them. The window is their parent and destroys them.
    modelo_estadisticas_ = new ModeloFiguras(this);
    modelo_acumulados_ = new ModeloAcumulados(this);
    modelo_documentos_ = new ModeloDocumentos(this);
}

// --- Building ----------------------------------------------------------------------------------

void VentanaTercero::ribbon_tercero(const std::function<void()>& precios, const std::vector<BotonMaestro>& propios) {
    std::vector<BotonMaestro> botones{
        {QStringLiteral("Plantilla"), 49, QStringLiteral("Plantilla Documentos"), [this] { PlantillaDocumento(); }},
        boton_duplicar(),
        {QStringLiteral("&Precios"), 33, QStringLiteral("Precios a Medida"), precios},
    };
    // The window's own buttons join before the loop below, so the loop sets guardado on them too,
    // whatever value they came with. The test is on the exact caption: only a button reading
    // "&Duplicar" may act on a record that is not stored yet.
    botones.insert(botones.end(), propios.begin(), propios.end());
    // Templates, prices and the window's own commands (new documents) are about the stored
    // record; duplicating copies whatever is on screen.
    for (BotonMaestro& b : botones) b.guardado = b.texto != QLatin1String("&Duplicar");
    construye_ribbon(botones);
}

// Starts the window in a fixed order: cursor, then the window's own loading, then the record. A
// failed carga_inicial has already told its error and ends the start. A failure in carga is
// reported too, but the record is still shown, because the cursor is open by then.
void VentanaTercero::arranca(const std::function<void()>& carga) {
    mensajes().puntero(Puntero::Normal);
    if (!carga_inicial()) return;
    try {
        carga();
    } catch (...) {
        muestra_error();
    }
    muestra_registro();
}

// Builds in code the two chart selectors that pagina_acumulados takes from its form instead. Entry
// i of textos and of combos go together, giving labels named "etiAcumulados(0)" and
// "etiAcumulados(1)". A separacion of zero or less adds no gap after a selector.
void VentanaTercero::crea_opciones_grafico(QWidget* padre, QBoxLayout* capa, int separacion) {
    comAcumulados1 = new QComboBox(padre);
    comAcumulados1->setObjectName(QStringLiteral("comAcumulados1"));
    comAcumulados2 = new QComboBox(padre);
    comAcumulados2->setObjectName(QStringLiteral("comAcumulados2"));
    const QString textos[2] = {QStringLiteral("Datos a mostrar:"), QStringLiteral("Tipo de Gráfico:")};
    QComboBox* combos[2] = {comAcumulados1, comAcumulados2};
    for (int i = 0; i < 2; ++i) {
        etiAcumulados[i] = new QLabel(textos[i], padre);
        etiAcumulados[i]->setObjectName(QStringLiteral("etiAcumulados(%1)").arg(i));
        etiAcumulados[i]->setBuddy(combos[i]);
        capa->addWidget(etiAcumulados[i]);
        capa->addWidget(combos[i]);
        if (separacion > 0) capa->addSpacing(separacion);
    }
    capa->addStretch();
}

// Places the ribbon, the title and the two columns in the window's frame. The frame object is
// local, but the widgets it makes are children of the window and outlive it. Spare width goes to
// the right column, which has the stretch factor of 1.
void VentanaTercero::monta_ventana(QLayout* izquierda, QLayout* derecha, int margen_inferior) {
    Ui::VentanaTercero marco;
    marco.setupUi(this);
    marco.capaVentana->setContentsMargins(4, 4, 4, margen_inferior);
    marco.capaVentana->insertWidget(0, widget_ribbon());
    // The title is the window's own, a little larger than the text.
    marco.etiTitulo->setText(windowTitle());
    QFont f = marco.etiTitulo->font();
    f.setPointSize(f.pointSize() + 4);
    f.setBold(true);
    marco.etiTitulo->setFont(f);
    marco.capaCuerpo->addLayout(izquierda);
    marco.capaCuerpo->addLayout(derecha, 1);
}

// Links every row of the table to its widget in the form, by the name c.control() gives. The table
// is kept by address, so it must outlive the window. A row must name either a QPlainTextEdit or a
// QLineEdit, and this has to run before aplica_colores, ordena_tabulacion or any showing of a
// record, which walk what is filled in here.
void VentanaTercero::registra_formulario(QWidget* formulario, const TablaFicha& tabla) {
    tabla_ = &tabla;
    // The indexed names come back first, because the searches below look for names such as
    // "etiNombre(12)".
    restaura_nombres_indexados(formulario);
    // The page's own background shows through, not the scroll area's.
    for (QScrollArea* a : formulario->findChildren<QScrollArea*>()) a->viewport()->setAutoFillBackground(false);
    QMap<QWidget*, QLabel*> etiqueta_de;
    for (QLabel* l : formulario->findChildren<QLabel*>()) {
        if (l->buddy()) etiqueta_de.insert(l->buddy(), l);
        const QString n = l->objectName();
        if (n.startsWith(QLatin1String("etiNombre("))) {
            // The box index is cut out of the label's name: for "etiNombre(12)", mid(10) leaves
            // "12)", chopped(1) leaves "12", and the label is stored under 12. muestra_nombre
            // later finds it by the index of the code box it describes.
            nombres_.insert(n.mid(10).chopped(1).toInt(), l);
            habilitables_ << l;
        }
    }
    for (const CampoFicha& c : tabla) {
        const int indice = c.caja;
        auto* w = formulario->findChild<QWidget*>(c.control());
        Q_ASSERT_X(w, "registra_formulario", "a record box missing from the form");
        if (!w) continue;
        // eventFilter reads this property to know which record box an event belongs to. A widget
        // without it gets none of the leave checks or key filters there.
        w->setProperty("indiceCampo", indice);
        if (QLabel* eti = etiqueta_de.value(w)) {
            etiquetas_.insert(indice, eti);
            if (w->accessibleName().isEmpty()) w->setAccessibleName(eti->text());
        }
        // The multi-line box is kept in observaciones_ and not in campos_, so pon_texto_caja,
        // texto_caja, habilita_todo and ordena_tabulacion each treat it apart. It takes no length
        // limit from the table.
        if (auto* texto = qobject_cast<QPlainTextEdit*>(w)) {
            observaciones_ = texto;
            connect(texto, &QPlainTextEdit::textChanged, this, [this] {
                if (!mostrando_) marca_modificado();
            });
            continue;
        }
        auto* e = qobject_cast<QLineEdit*>(w);
        // An ancho of zero sets no limit of its own and leaves the one the box already has.
        if (c.ancho > 0) e->setMaxLength(c.ancho);
        campos_.insert(indice, e);
        habilitables_ << e;
        // The tooltip follows every change of text, also while a record is being shown; only the
        // edit mark depends on mostrando_.
        connect(e, &QLineEdit::textChanged, this, [this, indice](const QString& t) {
            // The risk in the other currency, as a tooltip.
            if (indice == caja::Riesgo) campos_.value(indice)->setToolTip(texto_otra_moneda(a_simple(t)));
            if (!mostrando_) marca_modificado();
        });
    }
}

// Makes the record list and the direct search box with their labels, but lays nothing out: the
// labels go back through the reference arguments and termina_ventana places all four.
void VentanaTercero::crea_lista_busqueda(QLabel*& etiLista, QLabel*& etiBusqueda) {
    modelo_lista_ = new ModeloListaMaestro({QStringLiteral("Cod."), QStringLiteral("Razon Social")}, this);
    lvLista = new QTreeView(this);
    lvLista->setObjectName(QStringLiteral("lvLista"));
    lvLista->setAccessibleName(QStringLiteral("lvLista"));
    lvLista->setModel(modelo_lista_);
    lvLista->setRootIsDecorated(false);
    lvLista->setAllColumnsShowFocus(true);
    // One row height for all: a list of every record is laid out without measuring each row.
    lvLista->setUniformRowHeights(true);
    lvLista->setSelectionMode(QAbstractItemView::SingleSelection);
    lvLista->header()->setSortIndicatorShown(true);
    lvLista->header()->setSortIndicator(0, Qt::AscendingOrder);
    lvLista->header()->setSectionsClickable(true);
    connect(lvLista, &QTreeView::clicked, this, [this] { clic_lista(); });
    connect(lvLista->header(), &QHeaderView::sectionClicked, this, [this](int c) {
        // The model decides which way the clicked column sorts next, and the heading's mark is set
        // by hand to agree with it.
        const Qt::SortOrder orden = modelo_lista_->orden_siguiente(c);
        try {
            modelo_lista_->sort(c, orden);
        } catch (...) {
            muestra_error();
        }
        lvLista->header()->setSortIndicator(c, orden);
        // Sorting moves the rows, so the record shown is looked up again and marked at its new
        // place.
        selecciona_en_lista();
    });
    // No signal is connected for searching: eventFilter calls busqueda_directa when this box loses
    // the focus, which is why Enter only has to leave it.
    bdBusqueda = new QLineEdit(this);
    bdBusqueda->setObjectName(QStringLiteral("bdBusqueda"));
    bdBusqueda->setMaxLength(40);
    // Enter leaves the box as Tab does, which searches.
    bdBusqueda->setProperty("introTabula", true);
    etiLista = new QLabel(QStringLiteral("Lista (F12)"), this);
    etiLista->setBuddy(lvLista);
    etiBusqueda = new QLabel(QStringLiteral("Búsqueda Directa (F6)"), this);
    etiBusqueda->setBuddy(bdBusqueda);
    bdBusqueda->setAccessibleName(etiBusqueda->text());
}

// Builds in code an analysis page with a tool bar above the list. The buttons are named prefijo
// plus "Actualizar", "Imprimir" and "ImprimirSeleccion", the names conecta_analisis searches for.
// The bar goes back through barra so that the caller can add date ranges or selectors to it.
QWidget* VentanaTercero::pagina_analisis(QTreeView*& lista, QAbstractItemModel* modelo, const char* nombre,
                                         const char* prefijo,
                                         const std::function<void()>& calcula,
                                         const std::function<void(bool)>& imprime,
                                         QHBoxLayout*& barra) {
    auto* pagina = new QWidget;
    auto* vl = new QVBoxLayout(pagina);
    auto* caja_barra = new QWidget(pagina);
    barra = new QHBoxLayout(caja_barra);
    barra->setContentsMargins(0, 0, 0, 0);
    const QString p = QString::fromLatin1(prefijo);
    barra->addWidget(herramienta(caja_barra, p + QStringLiteral("Actualizar"), QStringLiteral("Actualizar")));
    barra->addWidget(herramienta(caja_barra, p + QStringLiteral("Imprimir"), QStringLiteral("Imprimir")));
    barra->addWidget(herramienta(caja_barra, p + QStringLiteral("ImprimirSeleccion"), QStringLiteral("Imprimir Selección")));
    vl->addWidget(caja_barra);
    lista = nueva_vista(pagina, nombre, modelo);
    vl->addWidget(lista, 1);
    conecta_analisis(pagina, prefijo, lista, calcula, imprime);
    return pagina;
}

// Serves both pages built in code and pages made from a form, since it finds the buttons by name
// alone: with prefijo "toolDocumentos" it needs "toolDocumentosActualizar",
// "toolDocumentosImprimir" and "toolDocumentosImprimirSeleccion" under pagina. imprime receives
// false for the whole list and true for the selected rows.
void VentanaTercero::conecta_analisis(QWidget* pagina, const char* prefijo, QTreeView* lista,
                                      const std::function<void()>& calcula,
                                      const std::function<void(bool)>& imprime) {
    const QString p = QString::fromLatin1(prefijo);
    auto* bA = pagina->findChild<QToolButton*>(p + QStringLiteral("Actualizar"));
    auto* bI = pagina->findChild<QToolButton*>(p + QStringLiteral("Imprimir"));
    auto* bS = pagina->findChild<QToolButton*>(p + QStringLiteral("ImprimirSeleccion"));
    connect(bA, &QToolButton::clicked, this, calcula);
    connect(bI, &QToolButton::clicked, this, [imprime] { imprime(false); });
    connect(bS, &QToolButton::clicked, this, [imprime] { imprime(true); });
    habilitables_ << bA << bI << bS << lista;
}

namespace {

// A page of the masters' analysis tabs from its form, with the indexed names given back.
template <class Formulario>
QWidget* pagina_de_formulario(Formulario& ui) {
    auto* pagina = new QWidget;
    ui.setupUi(pagina);
    // conecta_rango_fechas and conecta_incluir_empresas search the page for names such as
    // "chkFecha(1)", so the names must be back before the page is returned.
    restaura_nombres_indexados(pagina);
    return pagina;
}

}  // namespace

void VentanaTercero::crea_lista_registros(const QString& nombre, QLabel*& etiLista, QLabel*& etiBusqueda) {
    crea_lista_busqueda(etiLista, etiBusqueda);
    // The list is first built with the general captions, and its model is then exchanged for one
    // headed nombre. The view drops a model that is destroyed, and the heading's handler reads
    // modelo_lista_ at the moment of the click, so nothing has to be connected again.
    delete modelo_lista_;
    modelo_lista_ = new ModeloListaMaestro({QStringLiteral("Cod."), nombre}, this);
    lvLista->setModel(modelo_lista_);
    lvLista->setColumnWidth(0, twips(850));
    lvLista->setColumnWidth(1, twips(2250));
    const QFontMetrics fm(lvLista->header()->font());
    for (int c = 0; c < 2; ++c) {
        // A column is never narrower than its caption plus 24 pixels: a caption measuring 200
        // pixels gives at least 224, which leaves room for the sort mark.
        const int ancho = fm.horizontalAdvance(modelo_lista_->headerData(c, Qt::Horizontal, Qt::DisplayRole).toString()) + 24;
        if (lvLista->columnWidth(c) < ancho) lvLista->setColumnWidth(c, ancho);
    }
    // The list can vary by only 36 pixels, from 24 to 60 above its two nominal columns, so
    // widening the window benefits the tabs.
    lvLista->setMinimumWidth(twips(850 + 2250) + 24);
    lvLista->setMaximumWidth(twips(850 + 2250) + 60);
}

// Last step of the construction. tabFichero, the list, the search box and the date boxes 0 to 3
// must exist by now: the first three are laid out or connected here, and aplica_colores styles the
// date boxes without testing them. So the documents page (0 and 1) and the statistics page (2 and
// 3) come before this call.
void VentanaTercero::termina_ventana(QWidget* ficha, QLabel* etiBusqueda, QLabel* etiLista, const QString& pestana,
                                     const QString& palabra) {
    const qint32 ventana = estado().ColorVentana;
    const qint32 datos = estado().ColorDatos;
    // Colours not set yet (0) read as white rather than black.
    crea_rejilla(ventana != 0 ? ventana : 0xFFFFFF, datos != 0 ? datos : 0xFFFFFF, palabra);
    rejilla_->fija_f5_anade(true);
    tabFichero->addTab(rejilla_, pestana);
    // Connected after the tabs are added, so that a change of current tab during the construction
    // does not reach pestana_elegida.
    connect(tabFichero, &QTabWidget::currentChanged, this, &VentanaTercero::pestana_elegida);
    auto* izquierda = new QVBoxLayout;
    izquierda->addWidget(etiBusqueda);
    izquierda->addWidget(bdBusqueda);
    izquierda->addWidget(etiLista);
    izquierda->addWidget(lvLista, 1);
    auto* derecha = new QVBoxLayout;
    derecha->addWidget(ficha, 1);
    monta_ventana(izquierda, derecha, 8);
    // The colours go in as they were read, zero included: for aplica_colores zero means leaving
    // the normal background, while the grid above was given white.
    aplica_colores(ventana, datos, {texFecha[0], texFecha[1], texFecha[2], texFecha[3], bdBusqueda});
}

// Builds the statistics tab. The title and the date range are put together when printing, so they
// speak of the record and dates on screen at that moment.
QWidget* VentanaTercero::pagina_estadisticas(const QString& titulo, int ancho_etiquetas) {
    Ui::PaginaEstadisticasTercero ui;
    QWidget* est = pagina_de_formulario(ui);
    lvEstadisticas = ui.lvEstadisticas;
    // Two columns without captions until a window names them, the figures to the right.
    modelo_estadisticas_->fija_derecha({QString(), QString()}, {});
    lvEstadisticas->setModel(modelo_estadisticas_);
    conecta_analisis(
        est, "toolEstadisticas", lvEstadisticas, [this] { calcula_estadisticas(); },
        [this, titulo](bool sel) {
            imprime_analisis(lvEstadisticas, titulo + codigo_y_nombre(), rango_estadisticas(), sel);
        });
    // This page owns chkFecha(1) with boxes 2 and 3, and pagina_documentos owns chkFecha(0) with
    // boxes 0 and 1. limpia_estadisticas and rango_estadisticas use the same fixed numbers, so
    // renumbering the form means changing them too.
    conecta_rango_fechas(est, 1, 2, 3, false, [this] { limpia_estadisticas(); });
    conecta_incluir_empresas(est, 0, false, [this] { limpia_estadisticas(); });
    lvEstadisticas->setColumnWidth(0, twips(ancho_etiquetas));
    lvEstadisticas->setColumnWidth(1, twips(2000));
    return est;
}

// Builds the documents tab. With rango_impreso the printed subtitle carries the dates, if their
// check box is on; seleccion runs at each click on the list, after which a window can add up the
// selected rows with suma_seleccion.
QWidget* VentanaTercero::pagina_documentos(const QString& titulo, const QStringList& tipos, bool rango_impreso,
                                           const std::function<void()>& seleccion) {
    Ui::PaginaDocumentosTercero ui;
    QWidget* doc = pagina_de_formulario(ui);
    lvDocumentos = ui.lvDocumentos;
    lvDocumentos->setModel(modelo_documentos_);  // each window names its own columns
    conecta_analisis(
        doc, "toolDocumentos", lvDocumentos, [this] { calcula_documentos(); },
        [this, titulo, rango_impreso](bool sel) {
            QString sub;
            if (rango_impreso && chkFecha[0]->isChecked())
                sub = QStringLiteral(".  ") + etiFecha[0]->text() + QLatin1Char(' ') + texFecha[0]->text() +
                      QLatin1Char(' ') + etiFecha[1]->text() + QLatin1Char(' ') + texFecha[1]->text();
            imprime_analisis(lvDocumentos, titulo + codigo_y_nombre(), sub, sel);
        });
    habilitables_ << ui.toolDocumentosVer;
    connect(ui.toolDocumentosVer, &QToolButton::clicked, this, [this] { abre_documento(); });
    comTipDocumentos = ui.comTipDocumentos;
    comTipDocumentos->addItems(tipos);
    // The handler connected here writes to Label50 and Label51, which registra_saldos finds only
    // at the end of this method. That order works because the signal comes from a user's choice,
    // not from filling the selector.
    conecta_tipos_documentos();
    conecta_rango_fechas(doc, 0, 0, 1, false, [this] { limpia_documentos(); });
    conecta_incluir_empresas(doc, 2, false, [this] { limpia_documentos(); });
    connect(lvDocumentos, &QTreeView::doubleClicked, this, [this] { abre_documento(); });
    connect(lvDocumentos, &QTreeView::clicked, this, seleccion);
    ordena_al_pulsar(lvDocumentos, modelo_documentos_);
    registra_saldos(doc);
    return doc;
}

// Builds the accumulated figures tab, which shows either the table or a chart of one of its
// columns. datos holds the captions of the first selector, and columnas_grafico the model column
// each of them draws, in the same order.
QWidget* VentanaTercero::pagina_acumulados(const QString& titulo, const QStringList& columnas,
                                           std::vector<FormatoFigura> formatos, const QList<int>& anchos,
                                           const QStringList& datos, const QList<int>& columnas_grafico) {
    Ui::PaginaAcumuladosTercero ui;
    QWidget* acu = pagina_de_formulario(ui);
    lvAcumulados = ui.lvAcumulados;
    lvAcumulados->setModel(modelo_acumulados_);
    conecta_analisis(
        acu, "toolAcumulados", lvAcumulados, [this] { calcula_acumulados(); },
        [this, titulo](bool sel) { imprime_analisis(lvAcumulados, titulo + codigo_y_nombre(), {}, sel); });
    QToolButton* tTabla = ui.toolAcumuladosTabla;
    QToolButton* tGrafico = ui.toolAcumuladosGrafico;
    habilitables_ << tTabla << tGrafico;
    conecta_incluir_empresas(acu, 1, false, [this] { limpia_acumulados_grafico(); });
    modelo_acumulados_->fija_columnas(columnas, std::move(formatos));
    // Starts at 1: the first width in anchos is not used, because column 0 gets a fixed 130 pixels
    // below. Columns beyond the end of anchos keep the width they have.
    for (int c = 1; c < columnas.size() && c < anchos.size(); ++c) lvAcumulados->setColumnWidth(c, twips(anchos[c]));
    lvAcumulados->setColumnWidth(0, 130);
    ajusta_cabeceras(lvAcumulados);
    comAcumulados1 = ui.comAcumulados1;
    comAcumulados2 = ui.comAcumulados2;
    etiAcumulados[0] = ui.etiAcumulados_0_;
    etiAcumulados[1] = ui.etiAcumulados_1_;
    comAcumulados1->addItems(datos);
    comAcumulados2->addItems(GraficoAcumulados::tipos());
    columnas_grafico_ = columnas_grafico;
    QComboBox* combos[2] = {comAcumulados1, comAcumulados2};
    for (int i = 0; i < 2; ++i) {
        etiAcumulados[i]->hide();
        combos[i]->hide();
        connect(combos[i], &QComboBox::activated, this, [this] { dibuja_grafico(); });
    }
    QHBoxLayout* cuerpo = ui.capaCuerpo;
    // Switches between table and chart. It captures the layout and the page by pointer and not the
    // form object, which is gone when this method returns.
    auto ver = [this, cuerpo, acu](bool grafico) {
        // The chart is made the first time it is asked for: most users never draw it.
        if (grafico && !graAcumulados) {
            graAcumulados = new GraficoAcumulados(acu);
            graAcumulados->setObjectName(QStringLiteral("graAcumulados"));
            graAcumulados->setAccessibleName(QStringLiteral("Gráfico de acumulados"));
            cuerpo->insertWidget(1, graAcumulados, 1);
            // dibuja_grafico does nothing while there is no chart, so figures calculated earlier
            // are drawn now for the first time.
            dibuja_grafico();
        }
        // The table was asked for before any chart was made, so it is already the one in view.
        if (!graAcumulados) return;
        lvAcumulados->setVisible(!grafico);
        graAcumulados->setVisible(grafico);
        for (int i = 0; i < 2; ++i) etiAcumulados[i]->setVisible(grafico);
        comAcumulados1->setVisible(grafico);
        comAcumulados2->setVisible(grafico);
    };
    connect(tTabla, &QToolButton::clicked, this, [=] { ver(false); });
    connect(tGrafico, &QToolButton::clicked, this, [=] { ver(true); });
    return acu;
}

// Calculates the figures again for the record shown. The model is emptied before the files are
// read, so rows of an earlier calculation are not mixed with the new ones, and the chart is
// redrawn from the finished model. The focus goes to whichever of chart and table is visible.
void VentanaTercero::muestra_acumulados(
    const std::function<std::vector<CifrasMes>(const QStringList& ficheros)>& figuras) {
    if (!puede_analizar()) return;
    modelo_acumulados_->vacia();
    ejecuta_analisis(windowTitle(), chkIncluir[1]->isChecked(),
                     [&](const QStringList& ficheros) { modelo_acumulados_->anade(figuras(ficheros)); });
    ajusta_columnas(lvAcumulados);
    dibuja_grafico();
    (graAcumulados && graAcumulados->isVisible() ? static_cast<QWidget*>(graAcumulados) : lvAcumulados)->setFocus();
}

// Converts an amount to the currency that is not the main one. With a RelacionMonedas of 100, an
// amount of 250 becomes 2.5 when MonedaPrincipal is 1, and 25000 otherwise, before formatting. An
// unset ratio of zero counts as 1, which avoids the division by zero.
QString VentanaTercero::texto_otra_moneda(double importe) const {
    const EstadoPrograma& s = estado();
    const double rel = s.RelacionMonedas == 0 ? 1 : s.RelacionMonedas;
    return s.MonedaPrincipal == 1
               ? formatea(QVariant(importe / rel), formato::Euros) + QLatin1Char(' ') + nombre_moneda_principal_
               : formatea(QVariant(importe * rel), formato::Pesetas) + QLatin1Char(' ') + nombre_moneda_secundaria_;
}

void VentanaTercero::limpia_ventana(const std::function<void()>& general) {
    // The earlier value is put back rather than false, so that a clearing done in the middle of
    // showing a record does not end that state too soon.
    const bool antes = mostrando_;
    mostrando_ = true;
    general();
    limpia_estadisticas();
    limpia_acumulados_grafico();
    limpia_documentos();
    rejilla_->limpia();
    mostrando_ = antes;
}

void VentanaTercero::limpia_acumulados_grafico() {
    modelo_acumulados_->vacia();
    // The chart keeps its own points, so it has to be redrawn from the emptied model or it would
    // go on showing the old figures.
    dibuja_grafico();
}

// Brings the chart up to date with both selectors and the model. Callers need not ask whether the
// chart exists: before it is first opened this returns at once.
void VentanaTercero::dibuja_grafico() {
    if (!graAcumulados) return;
    graAcumulados->fija_tipo(comAcumulados2->currentText());
    pon_puntos_grafico();
}

// Loads the list of codes and names and returns the heading's mark to ascending code. Errors are
// not caught here, so the caller has to handle them; arranca does so when this runs inside its
// carga.
void VentanaTercero::carga_lista_registros(const QString& campo_nombre, const QString& condicion) {
    lvLista->header()->setSortIndicator(0, Qt::AscendingOrder);
    modelo_lista_->carga(base_datos_empresa(),
                         {entidad().tabla(), campo_nombre, entidad().condicion_lista(condicion), entidad().ancho_codigo});
}

// The list is read again whole instead of being patched with the stored values, so a changed name
// also moves to its place when the list is sorted by name. If the reading fails, the error is
// shown and the selection is still tried on the rows there are.
void VentanaTercero::lista_guardado(const QVariantMap&) {
    // The row of the stored code follows its record, in its place in the order shown.
    try {
        modelo_lista_->recarga();
    } catch (...) {
        muestra_error();
    }
    selecciona_en_lista();
}

// No row is marked here: muestra_ficha marks the right one when the next record is shown.
void VentanaTercero::lista_eliminado(const QString&) {
    try {
        modelo_lista_->recarga();
    } catch (...) {
        muestra_error();
    }
}

// Creates the date controls in code and hands them to conecta_rango_fechas, which finds them by
// name under padre. Names and parent must therefore be set before that last call.
void VentanaTercero::pon_rango_fechas(QWidget* padre, QHBoxLayout* h, int chk, int desde, int hasta,
                                      const QString& nombre_accesible, bool habilitable,
                                      const std::function<void()>& limpia) {
    auto* c = new QCheckBox(QStringLiteral("Fechas"), padre);
    c->setObjectName(QStringLiteral("chkFecha(%1)").arg(chk));
    c->setAccessibleName(nombre_accesible);
    h->addWidget(c);
    for (int i : {desde, hasta}) {
        auto* eti = new QLabel(i == desde ? QStringLiteral("Desde") : QStringLiteral("Hasta"), padre);
        eti->setObjectName(QStringLiteral("etiFecha(%1)").arg(i));
        auto* caja = new QLineEdit(padre);
        caja->setObjectName(QStringLiteral("texFecha(%1)").arg(i));
        // Ten characters hold a date with a four-digit year. The boxes start disabled to agree
        // with a check box that starts unchecked.
        caja->setMaxLength(10);
        caja->setFixedWidth(90);
        caja->setEnabled(false);
        eti->setEnabled(false);
        eti->setBuddy(caja);
        h->addWidget(eti);
        h->addWidget(caja);
    }
    conecta_rango_fechas(padre, chk, desde, hasta, habilitable, limpia);
}

// Takes one check box and its two date boxes from the page into the member arrays under the given
// indices, which filtro later receives. Any change to the check or to a date calls limpia, because
// the figures on screen would no longer match the range.
void VentanaTercero::conecta_rango_fechas(QWidget* padre, int chk, int desde, int hasta, bool habilitable,
                                          const std::function<void()>& limpia) {
    chkFecha[chk] = padre->findChild<QCheckBox*>(QStringLiteral("chkFecha(%1)").arg(chk));
    if (habilitable) habilitables_ << chkFecha[chk];
    for (int i : {desde, hasta}) {
        etiFecha[i] = padre->findChild<QLabel*>(QStringLiteral("etiFecha(%1)").arg(i));
        texFecha[i] = padre->findChild<QLineEdit*>(QStringLiteral("texFecha(%1)").arg(i));
        QLineEdit* caja = texFecha[i];
        if (estado().ColorDatos != 0)
            caja->setStyleSheet(estilo_fondo(QStringLiteral("QLineEdit"), color_rgb(estado().ColorDatos)));
        connect(caja, &QLineEdit::textChanged, this, limpia);
        connect(caja, &QLineEdit::editingFinished, this, [caja] { comprueba_fecha(caja); });
    }
    // Enabling comes before setFocus because a disabled box does not take the focus.
    connect(chkFecha[chk], &QCheckBox::toggled, this, [this, desde, hasta, limpia](bool on) {
        limpia();
        for (int i : {desde, hasta}) {
            etiFecha[i]->setEnabled(on);
            texFecha[i]->setEnabled(on);
        }
        if (on) texFecha[desde]->setFocus();
    });
}

void VentanaTercero::pon_incluir_empresas(QWidget* padre, QHBoxLayout* h, int i, bool habilitable,
                                          const std::function<void()>& limpia) {
    auto* c = new QCheckBox(QStringLiteral("Incluir &otras empresas."), padre);
    c->setObjectName(QStringLiteral("chkIncluir(%1)").arg(i));
    h->addWidget(c);
    conecta_incluir_empresas(padre, i, habilitable, limpia);
}

// Ticking or clearing the box changes which companies the figures cover, so limpia discards what
// is shown. With habilitable false the box stays out of habilitables_ and habilita_todo leaves it
// as it is.
void VentanaTercero::conecta_incluir_empresas(QWidget* padre, int i, bool habilitable,
                                              const std::function<void()>& limpia) {
    chkIncluir[i] = padre->findChild<QCheckBox*>(QStringLiteral("chkIncluir(%1)").arg(i));
    connect(chkIncluir[i], &QCheckBox::toggled, this, limpia);
    if (habilitable) habilitables_ << chkIncluir[i];
}

void VentanaTercero::pon_tipos_documentos(QWidget* padre, QHBoxLayout* h, const QStringList& tipos) {
    auto* l = new QLabel(QStringLiteral("Mostrar Documentos:"), padre);
    l->setObjectName(QStringLiteral("Label6"));
    comTipDocumentos = new QComboBox(padre);
    comTipDocumentos->setObjectName(QStringLiteral("comTipDocumentos"));
    comTipDocumentos->addItems(tipos);
    l->setBuddy(comTipDocumentos);
    h->addSpacing(12);
    h->addWidget(l);
    h->addWidget(comTipDocumentos);
    h->addStretch();
    conecta_tipos_documentos();
}

void VentanaTercero::conecta_tipos_documentos() {
    habilitables_ << comTipDocumentos;
    connect(comTipDocumentos, &QComboBox::activated, this, [this] {
        limpia_documentos();
        const bool todos = comTipDocumentos->currentText() == QLatin1String("[Todos]");
        Label50->setText(todos ? QStringLiteral("Saldo:") : QStringLiteral("Suma:"));
        Label51->setText(todos ? QStringLiteral("Saldo Seleccionados:") : QStringLiteral("Suma Seleccionados:"));
    });
}

// Builds the two totals with their captions. The labels get pagina as parent and their indexed
// names at once, so registra_saldos can find them before the returned layout is placed anywhere.
QHBoxLayout* VentanaTercero::fila_saldos(QWidget* pagina, int ancho, int separacion) {
    auto* saldos = new QHBoxLayout;
    for (int i : {caja::Saldo, caja::SaldoSeleccionados}) {
        auto* t = new QLabel(i == caja::Saldo ? QStringLiteral("Saldo:") : QStringLiteral("Saldo Seleccionados:"),
                             pagina);
        t->setObjectName(QStringLiteral("Label%1").arg(i));
        auto* n = new QLabel(pagina);
        n->setObjectName(QStringLiteral("etiNombre(%1)").arg(i));
        n->setMinimumWidth(ancho);
        n->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        n->setFrameShape(QFrame::Panel);
        n->setFrameShadow(QFrame::Sunken);
        t->setBuddy(n);
        saldos->addWidget(t);
        saldos->addWidget(n);
        saldos->addSpacing(separacion);
    }
    registra_saldos(pagina);
    return saldos;
}

// Enters the totals in nombres_ under their box index, where muestra_saldo and limpia_documentos
// expect them. A documents page must come through here before its figures are cleared or shown.
void VentanaTercero::registra_saldos(QWidget* pagina) {
    Label50 = pagina->findChild<QLabel*>(QStringLiteral("Label%1").arg(caja::Saldo));
    Label51 = pagina->findChild<QLabel*>(QStringLiteral("Label%1").arg(caja::SaldoSeleccionados));
    for (int i : {caja::Saldo, caja::SaldoSeleccionados})
        nombres_.insert(i, pagina->findChild<QLabel*>(QStringLiteral("etiNombre(%1)").arg(i)));
}

// Creates the annotation grid without a parent; termina_ventana hands it to the tab widget, which
// takes it over. The print and export handlers read the code on screen when they run, so they
// follow the record.
void VentanaTercero::crea_rejilla(qint32 color_ventana, qint32 color_datos, const QString& palabra) {
    rejilla_ = new RejillaAnotaciones;
    rejilla_->fija_colores(color_ventana, color_datos);
    connect(rejilla_, &RejillaAnotaciones::cambiado, this, [this] { if (!mostrando_) marca_modificado(); });
    connect(rejilla_, &RejillaAnotaciones::imprimir, this,
            [this, palabra] { rejilla_->imprime(palabra + QLatin1Char(' ') + codigo_y_nombre()); });
    connect(rejilla_, &RejillaAnotaciones::exportar_hoja, this,
            [this] { rejilla_->exporta_hoja(codigo_en_pantalla()); });
    connect(rejilla_, &RejillaAnotaciones::exportar_documento, this,
            [this] { rejilla_->exporta_documento(codigo_en_pantalla()); });
}

// A colour of zero means that none is set, and that part keeps its normal background. The boxes
// come from campos_, so registra_formulario must have filled it before.
void VentanaTercero::aplica_colores(qint32 color_ventana, qint32 color_datos, const QList<QLineEdit*>& otras) {
    if (color_ventana != 0) pon_fondo(this, QPalette::Window, color_rgb(color_ventana), true);
    if (color_datos == 0) return;
    const QString fondo = estilo_fondo(QStringLiteral("QLineEdit"), color_rgb(color_datos));
    for (QLineEdit* e : campos_) e->setStyleSheet(fondo);
    for (QLineEdit* e : otras) e->setStyleSheet(fondo);
}

// --- Record ----------------------------------------------------------------------------------

QString VentanaTercero::nombre_en_pantalla() const { return campo(caja::RazonSocial)->text(); }

QString VentanaTercero::codigo_y_nombre() const {
    return codigo_en_pantalla() + QStringLiteral(" - ") + campo(caja::RazonSocial)->text();
}

// Switches the widgets gathered in habilitables_ by the building methods. observaciones_ is not in
// that list and is used without a test, so the form must contain the multi-line box.
void VentanaTercero::habilita_todo(bool activo) {
    for (QWidget* w : habilitables_) w->setEnabled(activo);
    observaciones_->setEnabled(activo);
}

std::optional<std::vector<LineaAnotacion>> VentanaTercero::anotaciones_a_guardar() const {
    // An empty result says that the annotations were never read. Returning the grid of a tab
    // nobody opened would hand over zero lines, as if the record had none.
    if (!anotaciones_cargadas_) return std::nullopt;
    return rejilla_->lineas();
}

void VentanaTercero::despues_de_mostrar() {
    // Annotations are read only once their tab has been opened. From then on the flag stays up and
    // they are read again here after a record is shown; before that, pestana_elegida does the
    // first reading.
    if (anotaciones_cargadas_) carga_anotaciones();
}

void VentanaTercero::carga_anotaciones() {
    anotaciones_cargadas_ = true;
    // Filling the grid must not mark the record as changed, so mostrando_ is raised around it and
    // then put back as it was.
    const bool antes = mostrando_;
    mostrando_ = true;
    try {
        rejilla_->carga(lee_anotaciones(base_datos_empresa(), entidad().tabla(), codigo_en_pantalla()));
    } catch (...) {
        rejilla_->limpia();
    }
    mostrando_ = antes;
}

// Together with texto_caja this hides from muestra_tabla and lee_tabla that one box is multi-line
// and the others are single-line.
void VentanaTercero::pon_texto_caja(int indice, const QString& texto) {
    if (indice == caja::Observaciones) observaciones_->setPlainText(texto);
    else campo(indice)->setText(texto);
}

QString VentanaTercero::texto_caja(int indice) const {
    return indice == caja::Observaciones ? observaciones_->toPlainText() : campo(indice)->text();
}

// The code is demanded only while creating, the name on every save. The checks stop at the first
// box that fails, so the user gets one message at a time, with the IBAN last.
bool VentanaTercero::codigo_y_nombre_dados() {
    if (creando() && campo_obligatorio(campo_codigo(), etiquetas_.value(caja::Codigo), windowTitle())) return false;
    if (campo_obligatorio(campo(caja::RazonSocial), etiquetas_.value(caja::RazonSocial), windowTitle())) return false;
    return iban_admitido();
}

bool VentanaTercero::iban_admitido() {
    const int iban = caja_de("IBAN");
    // caja_de gives -1 when the field table has no IBAN column, and such a window has nothing to
    // refuse.
    if (iban < 0 || !campo(iban)) return true;
    // A refused IBAN stays in its box for correction; the save tells the same refusal instead of
    // letting the data layer find the text too long for the field.
    const QLabel* eti = etiquetas_.value(iban);
    return reparte_iban({campo(iban), campo(caja_de("Entidad")), campo(caja_de("Sucursal")), campo(caja_de("DC")),
                         campo(caja_de("Cuenta"))},
                        eti ? eti->text() : QStringLiteral("IBAN"));
}

bool VentanaTercero::comprueba_obligatorios(bool /*duplicando*/) { return codigo_y_nombre_dados(); }

// Marks the row of the code on screen. An empty or non-numeric code, or one the list does not
// hold, leaves no row selected. The list reacts to clicks and not to a change of current row, so
// this does not come back through clic_lista.
void VentanaTercero::selecciona_en_lista() {
    int fila = -1;
    const QString codigo = codigo_en_pantalla();
    try {
        if (!codigo.isEmpty() && es_numero(codigo)) fila = modelo_lista_->fila_de(a_largo(codigo));
    } catch (...) {
        // The list then marks no row; the record itself is shown.
    }
    if (fila >= 0) {
        const QModelIndex i = modelo_lista_->index(fila, 0);
        lvLista->setCurrentIndex(i);
        lvLista->scrollTo(i);
    } else {
        lvLista->clearSelection();
    }
}

void VentanaTercero::clic_lista() {
    const QModelIndex fila = lvLista->currentIndex();
    if (!fila.isValid()) return;
    // Code and name are read before the save question: answering it can store the record, and
    // lista_guardado then reloads the rows, so the same row number might hold another record.
    const QString texto = modelo_lista_->texto(fila.row(), 0);
    const QString nombre = modelo_lista_->texto(fila.row(), 1);
    // A true answer means the user stays on the current record, so the cursor must not move.
    if (pregunta_guardar()) return;
    try {
        if (registro().busca(clave(texto))) muestra_registro();
        else
            MsgBox(QStringLiteral("No se encontró ") + entidad().el() + entidad().nombre() + texto +
                       QStringLiteral(" - ") + nombre,
                   Botones::Aceptar, Icono::Informacion, windowTitle());
    } catch (...) {
        muestra_error();
    }
}

// Closes the proposal of a new record. The values set here still fall under mostrando_, which the
// caller raised, so they do not count as edits; what the user types afterwards does.
void VentanaTercero::termina_valores_nuevos() {
    comPortes->setCurrentIndex(0);
    campo(caja::Antiguedad)->setText(formatea(hoy()));
    mostrando_ = false;
    // Keeps pestana_elegida from moving the focus. If the first tab is already current no signal
    // arrives to consume the flag, so it is raised again by hand below.
    enfoca_pestana_ = false;
    tabFichero->setCurrentIndex(0);
    enfoca_pestana_ = true;
}

void VentanaTercero::acepta_iban(std::function<void()> rellenada) {
    const int iban = caja_de("IBAN");
    const QLabel* eti = etiquetas_.value(iban);
    acepta_iban_completo({campo(iban), campo(caja_de("Entidad")), campo(caja_de("Sucursal")), campo(caja_de("DC")),
                          campo(caja_de("Cuenta"))},
                         eti ? eti->text() : QStringLiteral("IBAN"), std::move(rellenada));
}

// Checks the control digits on zero-padded numbers: an entity "12" and a branch "345" make
// "00120345", and an account "12345" becomes "0000012345". Longer texts are not cut.
void VentanaTercero::comprueba_cuenta() {
    auto cuatro = [](const QString& t) { return t.rightJustified(4, QLatin1Char('0')); };
    comprueba_digito_control(campo(caja_de("DC")),
                             cuatro(campo(caja_de("Entidad"))->text()) + cuatro(campo(caja_de("Sucursal"))->text()),
                             campo(caja_de("Cuenta"))->text().rightJustified(10, QLatin1Char('0')));
}

void VentanaTercero::comprueba_cuenta_escrita() {
    // With entity, branch and account all empty there is no account to check; without this test
    // the padding would turn them into one made of zeros.
    if (campo(caja_de("Entidad"))->text().isEmpty() && campo(caja_de("Sucursal"))->text().isEmpty() &&
        campo(caja_de("Cuenta"))->text().isEmpty())
        return;
    comprueba_cuenta();
}

// Finds the box of a table column, by exact name including capitals. It returns -1 for a column
// that is not there and also before registra_formulario has set the table, so callers that allow
// for either must test the result.
int VentanaTercero::caja_de(const char* columna) const {
    if (!tabla_) return -1;
    for (const CampoFicha& c : *tabla_)
        if (c.campo && qstrcmp(c.campo, columna) == 0) return c.caja;
    return -1;
}

// Chains the boxes in the order of the field table, each followed by the widget that despues gives
// for its index. With boxes A and B and a button X after A, the order is A, X, B. A missing widget
// is skipped without breaking the chain.
void VentanaTercero::ordena_tabulacion(const QMap<int, QWidget*>& despues) {
    QWidget* anterior = nullptr;
    auto sigue = [&](QWidget* w) {
        if (!w) return;
        if (anterior) setTabOrder(anterior, w);
        anterior = w;
    };
    for (const CampoFicha& c : *tabla_) {
        sigue(c.caja == caja::Observaciones ? static_cast<QWidget*>(observaciones_) : campo(c.caja));
        sigue(despues.value(c.caja));
    }
}

void VentanaTercero::muestra_tabla(const QVariantMap& fila) {
    for (const CampoFicha& c : *tabla_)
        if (c.campo) pon_texto_caja(c.caja, texto_de(c, fila.value(c.columna())));
    // The descriptions come after all the boxes are filled, because muestra_nombre takes the code
    // from its box and not from fila.
    for (const CampoFicha& c : *tabla_)
        if (c.maestro) muestra_nombre(c);
}

// The counterpart of muestra_tabla. Rows without a column are left out, so the map holds nothing
// that the record does not store.
QVariantMap VentanaTercero::lee_tabla() const {
    QVariantMap r;
    for (const CampoFicha& c : *tabla_)
        if (c.campo) r.insert(c.columna(), valor_de(c, texto_caja(c.caja)));
    return r;
}

// Writes the description beside a code box. An empty code clears the label without any lookup, so
// the name of the previous record does not remain. A table row with a maestro needs an "etiNombre"
// label with the same index as its box.
void VentanaTercero::muestra_nombre(const CampoFicha& c) {
    const QString texto = campo(c.caja)->text();
    nombres_.value(c.caja)->setText(texto.isEmpty() ? QString()
                                                    : descripcion_codigo(QString::fromUtf8(c.maestro), a_largo(texto),
                                                                         QString::fromUtf8(c.campo_nombre), false, true));
}

// Runs when the focus leaves a box, called by eventFilter, and also after a picture is chosen or
// removed. The window's own handling comes first and ends the matter if it returns true. The rest
// is one chain of cases where the first match wins: code, tax number and picture by identity, then
// linked master, type and number format, and the account boxes last.
void VentanaTercero::sale_campo(int indice) {
    QLineEdit* c = campo(indice);
    try {
        if (sale_campo_propio(indice)) return;
        const CampoFicha* f = tabla_ ? busca_campo(*tabla_, indice) : nullptr;
        if (!f || !c) return;
        const QString columna = f->columna();
        auto si = [](const char* clave) {
            return GetSetting(QStringLiteral("Opciones"), QString::fromLatin1(clave)) == QLatin1String("Si");
        };
        if (indice == caja::Codigo) {
            // Typing the code of an existing record while creating leads to that record instead of
            // letting the save meet a duplicate.
            if (creando() && !c->text().isEmpty() && existe_registro(entidad().tabla(), clave(c->text())))
                va_a_codigo_existente(c->text());
        } else if (columna == QLatin1String("NIF")) {
            if (si("ComprobarNIF")) comprueba_letra_nif(c);
            if (si("ComprobarCreacionNIF")) ComprobarCreacionNIF();
        } else if (columna == QLatin1String("Archivo Imagen")) {
            muestra_imagen();
        } else if (f->maestro) {
            comprueba_codigo(c, indice, nombres_.value(indice), QString::fromUtf8(f->maestro),
                             QString::fromUtf8(f->campo_nombre), true);
        } else if (f->tipo == TipoCampoFicha::Fecha) {
            comprueba_fecha(c);
        } else if (f->tipo == TipoCampoFicha::CodigoPostal) {
            // Only a numeric postal code is reformatted; one with letters stays as typed.
            if (!c->text().isEmpty() && es_numero(c->text()))
                c->setText(formatea(QVariant(a_largo(c->text())), formato::Codigo));
            if (f->provincia >= 0 && si("ComprobarProvincia")) provincia_de_codigo_postal(c, campo(f->provincia));
        } else if (f->formato != FormatoCampo::Ninguno) {
            // An empty amount stays empty; otherwise merely passing through the box would write a
            // formatted zero into it.
            if (c->text().isEmpty()) return;
            const QVariant v(a_simple(c->text()));
            switch (f->formato) {
            case FormatoCampo::Descuento: c->setText(formatea(v, formato::Descuento)); break;
            case FormatoCampo::Moneda: c->setText(formatea(v, static_cast<int>(estado().MonedaPrincipal))); break;
            default: c->setText(formatea(v)); break;
            }
        } else if (columna == QLatin1String("Entidad") || columna == QLatin1String("Sucursal") ||
                   columna == QLatin1String("DC") || columna == QLatin1String("Cuenta")) {
            comprueba_cuenta_escrita();
        }
    } catch (...) {
        muestra_error();
    }
}

// Opens the price window for the code on screen. The property is set before the window is shown,
// and the window is not destroyed here, because it stays open after this method returns.
void VentanaTercero::abre_precios(const QString& ventana) {
    try {
        QWidget* w = crea_ventana_o_avisa(ventana);
        if (!w) return;
        fija_propiedad(w, QStringLiteral("Codigo"), codigo_en_pantalla());
        muestra_ventana(w, false);
    } catch (...) {
        muestra_error();
    }
}

void VentanaTercero::busqueda_directa() {
    const QString texto = bdBusqueda->text();
    // The text is copied and the box emptied at once, so that losing the focus again, for instance
    // to the save question, does not repeat the search.
    bdBusqueda->clear();
    // Passing through the empty box is no search: it neither moves nor asks to save what is
    // being typed.
    if (texto.trimmed().isEmpty()) return;
    const QString tabla = entidad().tabla();
    try {
        QVariant codigo;
        // A number is taken as a code and must exist; any other text goes to valor_siguiente,
        // which answers with the code of a record or an empty string. Both kinds end without a
        // message when nothing is found, before the save question is asked.
        if (!texto.isEmpty() && es_numero(texto)) {
            if (!existe_registro(tabla, clave(texto))) return;
            codigo = clave(texto);
        } else {
            const QString v = valor_siguiente(tabla, texto);
            if (v.isEmpty()) return;
            codigo = clave(v);
        }
        // Leaving the record asks first: dropping what was typed without a word lost edits.
        if (pregunta_guardar()) return;
        if (registro().busca(codigo)) muestra_registro();
    } catch (...) {
        muestra_error();
    }
}

void VentanaTercero::muestra_imagen() {
    QPixmap p;
    // Without a picture that can be loaded the label is cleared, or the picture of the previous
    // record would stay in view.
    if (carga_imagen(campo(caja::ArchivoImagen)->text(), p)) imagen_->setPixmap(p);
    else imagen_->clear();
}

void VentanaTercero::ComprobarCreacionNIF() {
    try {
        if (const auto aviso = aviso_nif()) MsgBox(*aviso, Botones::Aceptar, Icono::Exclamacion, windowTitle());
    } catch (const std::exception&) {
        // The warning only informs: when the tax numbers cannot be read it is left out.
    }
}

void VentanaTercero::calcula_iban() {
    calcula_iban_campos(campo(caja_de("Entidad")), campo(caja_de("Sucursal")), campo(caja_de("DC")),
                        campo(caja_de("Cuenta")), campo(caja_de("IBAN")));
}

void VentanaTercero::PlantillaDocumento() {
    try {
        // The pointer destroys the window when this method ends, so it is shown with true and the
        // call returns once the user has finished with it. abre_precios passes false and keeps no
        // pointer.
        std::unique_ptr<QWidget> w(crea_ventana_o_avisa(QStringLiteral("frm_Documentos")));
        if (!w) return;
        fija_propiedad(w.get(), QStringLiteral("Tabla"), entidad().tabla());
        fija_propiedad(w.get(), QStringLiteral("Codigo"), codigo_en_pantalla());
        muestra_ventana(w.get(), true);
    } catch (...) {
        muestra_error();
    }
}

// --- Tabs ----------------------------------------------------------------------------------------

void VentanaTercero::pestana_elegida(int indice) {
    // enfoca_pestana_ set to false skips the focus change for one tab change only: this call
    // raises it again, so the next change by the user behaves normally.
    if (!enfoca_pestana_) {
        enfoca_pestana_ = true;
        return;
    }
    QWidget* pagina = tabFichero->widget(indice);
    if (pagina == rejilla_) {
        // First opening of the tab: from here on despues_de_mostrar keeps the annotations in step
        // with the record.
        if (!anotaciones_cargadas_) carga_anotaciones();
        rejilla_->rejilla()->setFocus();
        return;
    }
    // The page is recognised by the list it contains, not by its position, so the tabs may stand
    // in another order. Without records the focus stays where it is.
    for (QTreeView* l : {lvEstadisticas, lvAcumulados, lvDocumentos}) {
        if (!pagina || !pagina->isAncestorOf(l)) continue;
        if (!hay_registros()) return;
        if (l == lvAcumulados && graAcumulados && graAcumulados->isVisible()) graAcumulados->setFocus();
        else l->setFocus();
        return;
    }
    QWidget* w = foco_pestana(indice);
    if (w && w->isEnabled()) w->setFocus();
}

void VentanaTercero::limpia_estadisticas() {
    modelo_estadisticas_->quita_filas();
    // The statistics range may not be there, in a window without one or before its page is
    // connected; then only the rows are removed.
    if (!chkFecha[1]) return;
    for (int i : {2, 3}) {
        etiFecha[i]->setEnabled(chkFecha[1]->isChecked());
        texFecha[i]->setEnabled(chkFecha[1]->isChecked());
    }
}

void VentanaTercero::pon_puntos_grafico() {
    QStringList etiquetas;
    QVector<double> valores;
    // No selection (-1) counts as the first entry. An entry without a column in columnas_grafico_
    // falls back to every second column: entry 0 draws column 2, entry 1 column 4, entry 2 column
    // 6.
    const int i = std::max(0, comAcumulados1->currentIndex());
    puntos_acumulados(*modelo_acumulados_, i < columnas_grafico_.size() ? columnas_grafico_[i] : 2 * i + 2, etiquetas, valores);
    graAcumulados->pon_puntos(etiquetas, valores);
}

void VentanaTercero::muestra_saldo(int indice, double valor) {
    QLabel* l = nombres_.value(indice);
    l->setText(formatea(QVariant(valor), static_cast<int>(estado().MonedaPrincipal)));
    // The tooltip converts the amount as displayed, after the rounding of the format, so both
    // figures agree with each other.
    l->setToolTip(texto_otra_moneda(a_simple(l->text())));
}

void VentanaTercero::columnas_documentos(std::vector<ColumnaDocumentos> columnas, const QList<int>& anchos,
                                         bool otras) {
    if (otras) columnas.push_back({QStringLiteral("Empresa")});
    const int n = static_cast<int>(columnas.size());
    modelo_documentos_->fija_columnas(std::move(columnas));
    // With otras the added company column is the last and gets 3000; the others take their widths
    // from anchos. Three own columns give n = 4, so columns 0 to 2 use anchos and column 3 uses
    // 3000. n is taken before the columns are moved away.
    for (int c = 0; c < n; ++c) lvDocumentos->setColumnWidth(c, twips(c + 1 < n || !otras ? anchos.value(c) : 3000));
    ajusta_cabeceras(lvDocumentos);
}

// Adds a document row. empresas belongs to the caller and should last for the whole listing, so
// that each company's description is read once and not for each row.
void VentanaTercero::anade_documento(QVariantList valores, const QString& fichero, bool otras, double primera,
                                     QMap<QString, QString>& empresas) {
    if (otras) {
        // An empty file name stands for the current company, whose own file is then the key for
        // its description.
        const QString f = fichero.isEmpty() ? estado().FicheroEmpresa : fichero;
        if (!empresas.contains(f))
            empresas.insert(f, datos_empresa_fichero(QStringLiteral(" IN ") + f + QLatin1Char(' '), true, 0));
        while (valores.size() + 1 < modelo_documentos_->columnCount()) valores << QVariant();
        valores << empresas.value(f);
    }
    // The row keeps its company file, not re-read from the "Empresa" text.
    modelo_documentos_->anade({std::move(valores), fichero});
    // Right after the first row goes in, the total of the selected documents is set to that row's
    // amount.
    if (modelo_documentos_->rowCount() == 1) muestra_saldo(caja::SaldoSeleccionados, primera);
}

void VentanaTercero::filas_estadisticas(const QStringList& titulos) {
    std::vector<QStringList> filas;
    filas.reserve(static_cast<std::size_t>(titulos.size()));
    for (const QString& t : titulos) filas.push_back({t});
    modelo_estadisticas_->fija(modelo_estadisticas_->cabeceras(), std::move(filas));
}

// Adds up the selected rows, each multiplied by the factor signo gives for its type: amounts of
// 100 and 30 with factors 1 and -1 show 70. The row that stands for an empty list is skipped, and
// nothing is done while the list lacks the column.
void VentanaTercero::suma_seleccion(int columna,
                                    const std::function<double(const QString& tipo, bool todos)>& signo) {
    if (columna >= modelo_documentos_->columnCount()) return;
    const bool todos = comTipDocumentos->currentText() == QLatin1String("[Todos]");
    double v = 0;
    for (int f : filas_seleccionadas(lvDocumentos)) {
        if (modelo_documentos_->es_ninguno(f)) continue;
        v += signo(modelo_documentos_->tipo(f), todos) * modelo_documentos_->valor(f, columna).toDouble();
    }
    muestra_saldo(caja::SaldoSeleccionados, v);
}

void VentanaTercero::cierra_documentos(double saldo) {
    muestra_saldo(caja::Saldo, saldo);
    // An empty result gets a single row saying so. That row is not a document, which is why
    // suma_seleccion and abre_fila_documento test es_ninguno first.
    if (modelo_documentos_->rowCount() == 0) {
        modelo_documentos_->anade_ninguno();
        muestra_saldo(caja::SaldoSeleccionados, 0);
    }
    ajusta_columnas(lvDocumentos);
    lvDocumentos->setFocus();
}

void VentanaTercero::abre_fila_documento(const QString& ventana) {
    const int fila = fila_actual(lvDocumentos);
    if (modelo_documentos_->es_ninguno(fila) || ventana.isEmpty()) return;
    const QString fichero = modelo_documentos_->fila(fila).fichero;
    try {
        // An unregistered window gets its message here and nothing is opened. Otherwise the value
        // in column 1 identifies the document, so every window must put it in its second column,
        // and the row's own file tells which company it is in.
        if (!ventana_registrada(ventana)) return muestra_ventana_no_disponible();
        abrir_formulario(ventana, modelo_documentos_->valor(fila, 1).toString(), modelo_documentos_->tipo(fila),
                         fichero, true);
    } catch (...) {
        muestra_error();
    }
}

void VentanaTercero::limpia_documentos() {
    modelo_documentos_->vacia();
    for (int i : {caja::Saldo, caja::SaldoSeleccionados}) {
        nombres_.value(i)->clear();
        nombres_.value(i)->setToolTip({});
    }
}

bool VentanaTercero::puede_analizar() {
    if (!comprueba_contrasena_opcion(0, windowTitle())) return false;
    // The amounts come from the document totals engine.
    return comprueba_motor_totales();
}

FiltroFechas VentanaTercero::filtro(int chk, int desde, int hasta) const {
    FiltroFechas f;
    f.activo = chkFecha[chk]->isChecked();
    if (!f.activo) return f;
    // An empty or unreadable end leaves that side of the range open.
    auto fecha = [](const QString& t, const QDate& defecto) { return es_fecha(t) ? a_fecha(t) : defecto; };
    // With "abc" as the first date and 31/01/2024 as the second, the range runs from 1/1/1 to
    // 31/01/2024. When the check box is off the dates are not read at all.
    f.desde = fecha(texFecha[desde]->text(), QDate(1, 1, 1));
    f.hasta = fecha(texFecha[hasta]->text(), QDate(9999, 12, 30));
    return f;
}

void VentanaTercero::imprime_analisis(QTreeView* lista, const QString& titulo, const QString& subtitulo,
                                      bool seleccion) {
    try {
        imprime_lista(lista, titulo, seleccion, subtitulo, {}, {}, {}, true, true, false);
    } catch (...) {
        muestra_error();
    }
}

QString VentanaTercero::rango_estadisticas() const {
    if (!chkFecha[1]->isChecked()) return {};
    return etiFecha[2]->text() + QLatin1Char(' ') + texFecha[2]->text() + QLatin1Char(' ') + etiFecha[3]->text() +
           QLatin1Char(' ') + texFecha[3]->text();
}

// --- Keys ----------------------------------------------------------------------------------------

bool VentanaTercero::tecla_propia(QKeyEvent* e) {
    // The keypad flag is ignored, but any other modifier beside Ctrl makes this false, so
    // Ctrl+Shift+E does not delete an annotation.
    const bool ctrl = (e->modifiers() & ~Qt::KeypadModifier) == Qt::ControlModifier;
    QWidget* foco = QApplication::focusWidget();
    const bool en_anotaciones = tabFichero->currentWidget() == rejilla_;
    switch (e->key()) {
    case Qt::Key_E: if (ctrl && en_anotaciones) { rejilla_->anotacion_eliminar(); return true; } break;
    case Qt::Key_N: if (ctrl && en_anotaciones) { rejilla_->anotacion_nueva(); return true; } break;
    case Qt::Key_Plus:
        // The keypad's "+" with any modifier.
        if ((e->modifiers() & Qt::KeypadModifier) && en_anotaciones && !qobject_cast<QLineEdit*>(foco)) {
            rejilla_->anotacion_nueva();
            return true;
        }
        break;
    case Qt::Key_F5:
        if (sin_modificadores(e)) {
            if (en_anotaciones && rejilla_->f5_anade()) {
                rejilla_->anotacion_nueva();
                return true;
            }
            // The figures are those of the stored record: the save question first.
            QWidget* pagina = tabFichero->currentWidget();
            for (QTreeView* l : {lvEstadisticas, lvAcumulados, lvDocumentos}) {
                if (!pagina->isAncestorOf(l)) continue;
                // A refused save still consumes F5, since the key has been dealt with.
                if (!exige_guardado()) return true;
                if (l == lvEstadisticas) calcula_estadisticas();
                else if (l == lvAcumulados) calcula_acumulados();
                else calcula_documentos();
                return true;
            }
        }
        break;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        if (foco == lvDocumentos) { abre_documento(); return true; }
        break;
    case Qt::Key_F6: bdBusqueda->setFocus(); return true;
    case Qt::Key_F12:
        // F12 goes back and forth: from anywhere to the list, and from the list to the record.
        if (foco != lvLista) lvLista->setFocus();
        else if (QWidget* f = foco_registro()) f->setFocus();
        return true;
    default: break;
    }
    return false;
}

void VentanaTercero::prepara_alta_rapida() {
    // Only the first three tabs stay usable for a quick new record; this counts positions, so it
    // depends on the order in which the tabs were added.
    for (int i = 3; i < tabFichero->count(); ++i) tabFichero->setTabEnabled(i, false);
}

bool VentanaTercero::pagina_para_control(QWidget* foco) const { return foco == lvDocumentos; }

QWidget* VentanaTercero::foco_registro() const {
    // With no record and none being created there is no name to edit, so the tab widget takes the
    // focus instead.
    return hay_registros() || creando() ? static_cast<QWidget*>(campo(caja::RazonSocial)) : tabFichero;
}

void VentanaTercero::vuelve_a_primera_pestana() { tabFichero->setCurrentIndex(0); }

bool VentanaTercero::escape_por_etiqueta(QWidget* c) {
    // The first tab is the general one and the second the bank one in both windows.
    const QString tag = c->property("Tag").toString();
    if (tag == QLatin1String("PRIMERO2") && tabFichero->currentIndex() != 1) {
        // The focus goes to a chosen box below, so pestana_elegida must not move it. The condition
        // above guarantees that the tab does change, so the signal arrives and raises the flag
        // again; no reset is needed here.
        enfoca_pestana_ = false;
        tabFichero->setCurrentIndex(1);
        campo(caja::Cuenta)->setFocus();
        return true;
    }
    if (tag == QLatin1String("PRIMERO1") && tabFichero->currentIndex() != 0) {
        enfoca_pestana_ = false;
        tabFichero->setCurrentIndex(0);
        observaciones_->setFocus();
        return true;
    }
    return false;
}

// Sorts the events of this window's widgets. Keys go to the base class first and then everything
// to filtro_propio; either may end the matter. Leaving and entering a box returns false, so that
// Qt still does its own focus handling, and true is returned only for events that must not go
// further.
bool VentanaTercero::eventFilter(QObject* objeto, QEvent* evento) {
    auto* w = qobject_cast<QWidget*>(objeto);
    if (!w || w->window() != this) return false;
    if (evento->type() == QEvent::KeyPress && VentanaMaestro::eventFilter(objeto, evento)) return true;
    if (filtro_propio(objeto, evento)) return true;
    // A click on the picture chooses its file; a double click on the e-mail or web box acts as its button.
    if (objeto == imagen_ && evento->type() == QEvent::MouseButtonRelease) {
        if (imagen_->isEnabled() && static_cast<QMouseEvent*>(evento)->button() == Qt::LeftButton)
            boton_campo(caja::ArchivoImagen, 0);
        return false;
    }
    if (evento->type() == QEvent::MouseButtonDblClick && (objeto == campo(caja::Email) || objeto == campo(caja::Web))) {
        boton_campo(objeto->property("indiceCampo").toInt(), 0);
        return true;
    }
    if (objeto == bdBusqueda) {
        if (evento->type() == QEvent::FocusOut) busqueda_directa();
        // The selection waits for the event loop, because a mouse press that gave the focus would
        // otherwise place the cursor and undo it.
        if (evento->type() == QEvent::FocusIn) QTimer::singleShot(0, bdBusqueda, &QLineEdit::selectAll);
        return false;
    }
    const QVariant indice = objeto->property("indiceCampo");
    if (!indice.isValid()) return false;
    const int i = indice.toInt();
    if (evento->type() == QEvent::FocusOut) {
        sale_campo(i);
        return false;
    }
    if (evento->type() == QEvent::FocusIn) {
        if (auto* e = qobject_cast<QLineEdit*>(objeto)) QTimer::singleShot(0, e, &QLineEdit::selectAll);
        return false;
    }
    if (evento->type() == QEvent::KeyPress) {
        auto* k = static_cast<QKeyEvent*>(evento);
        const int codigo = codigo_tecla(k);
        // Codes below 32 are control keys such as Backspace or Tab and must pass, or the box could
        // not be edited or left.
        if (codigo < 32) return false;
        if (cajas_enteras_.contains(i) && tecla_entera(codigo) == 0) return true;
        const CampoFicha* f = tabla_ ? busca_campo(*tabla_, i) : nullptr;
        if (f && f->formato != FormatoCampo::Ninguno) {
            auto* e = qobject_cast<QLineEdit*>(objeto);
            // Zero rejects the key. A code different from the one typed is inserted in its place
            // and the original key is swallowed, so only one character appears.
            const int t = tecla_numerica(codigo, true, e->text());
            if (t == 0) return true;
            if (t != codigo) {
                e->insert(QString(QChar(t)));
                return true;
            }
        }
    }
    return false;
}

// --- Buttons beside the record boxes ----------------------------------------------------------

void VentanaTercero::conecta_botones_campo(std::initializer_list<BotonCampo> botones) {
    for (const BotonCampo& b : botones) {
        habilitables_ << b.boton;
        // Index and action are copied because the elements of the list do not outlive this call,
        // while the handler runs at every later click.
        const int indice = b.indice;
        const int accion = b.accion;
        connect(b.boton, &QAbstractButton::clicked, this, [this, indice, accion] { boton_campo(indice, accion); });
    }
}

void VentanaTercero::envia_sms(const QString& telefono) {
    QWidget* w = crea_ventana_o_avisa(QStringLiteral("frmUtiSMS"));
    if (!w) return;
    fija_propiedad(w, QStringLiteral("DestinatarioInicio"), telefono);
    muestra_ventana(w, false);
}

// Carries out a button beside a box. A telephone box sends a message whatever the action; a box
// linked to a master searches with 0, opens the master's window with 1 and creates a record with
// any other value. The picture box chooses with 0, opens with 1 and removes with any other.
void VentanaTercero::boton_campo(int indice, int accion) {
    try {
        if (telefonos_.contains(indice)) return envia_sms(campo(indice)->text());
        if (maestros_.contains(indice)) {
            // The window's own rights decide, not those of the master's window.
            if (!permiso(accion == 2 ? entidad().derecho_anadir : entidad().derecho_maestros)) return;
            const MaestroCampo m = maestros_.value(indice);
            if (accion == 0) {
                buscar_codigo(campo(indice), nombres_.value(indice), m.tabla, QStringLiteral("Codigo"),
                              QStringLiteral("Nombre"), true, QString());
            } else if (accion == 1) {
                if (QWidget* w = crea_ventana_o_avisa(m.ventana)) muestra_ventana(w, false);
            } else {
                QWidget* w = crea_ventana_o_avisa(m.ventana);
                if (!w) return;
                // The same proposed code goes to the new record's window and into this box, so the
                // two agree from the start. CreandoAlta notes which box is waiting for the new
                // record.
                const QString codigo = siguiente_numero(m.tabla, 0, 99);
                CreandoAlta = indice;
                fija_propiedad(w, QStringLiteral("AltaRapida"), codigo);
                campo(indice)->setText(codigo);
                muestra_ventana(w, false);
            }
            return;
        }
        switch (indice) {
        case caja::Email: {
            if (!permiso(QStringLiteral("C141"))) return;
            EstadoPrograma& s = estado();
            // The mail window takes its recipient from the shared program state, so this is filled
            // before the window is created. The attachment is cleared so that one left from an
            // earlier message does not go along.
            s.CorreoDestinatario = campo(caja::RazonSocial)->text();
            s.CorreoDireccion = campo(caja::Email)->text();
            s.CorreoAdjunto.clear();
            std::unique_ptr<QWidget> w(crea_ventana_o_avisa(QStringLiteral("frmCorreos")));
            if (w) muestra_ventana(w.get(), true);
            return;
        }
        case caja::Web: {
            const QString web = campo(caja::Web)->text();
            abre_asociado(web.isEmpty() ? GetSetting(QStringLiteral("Opciones"), QStringLiteral("PaginaWebDefecto"),
                                                     QStringLiteral("https://www.google.es"))
                                        : web);
            return;
        }
        case caja::ArchivoImagen:
            if (accion == 0) {
                const auto elegido = elige_imagen(this, campo(caja::ArchivoImagen)->text());
                if (!elegido) return;
                campo(caja::ArchivoImagen)->setText(*elegido);
                // Setting the text causes no loss of focus, so the check that reloads the picture
                // is called by hand.
                sale_campo(caja::ArchivoImagen);
            } else if (accion == 1) {
                abre_imagen(campo(caja::ArchivoImagen)->text());
            } else {
                campo(caja::ArchivoImagen)->clear();
                sale_campo(caja::ArchivoImagen);
            }
            return;
        default:
            return;
        }
    } catch (...) {
        muestra_error();
    }
}

void VentanaTercero::abre_etiquetas() {
    std::unique_ptr<QWidget> w(crea_ventana_o_avisa(QStringLiteral("frmImprimirEtiquetas")));
    if (!w) return;
    fija_propiedad(w.get(), QStringLiteral("Tabla"), entidad().tabla());
    fija_propiedad(w.get(), QStringLiteral("CodigoRegistro"), codigo_en_pantalla());
    muestra_ventana(w.get(), true);
}

// Uses a selector as a menu. The first entry is only a caption, so accion receives 1 for the first
// of entradas, and it also receives 0 if the user picks the caption. Going back to 0 in code does
// not emit activated, so it starts no second action.
void VentanaTercero::usa_opciones_detalle(QComboBox* lista, const QStringList& entradas,
                                          std::function<void(int)> accion) {
    lista->addItems(QStringList{QStringLiteral("Elegir...")} + entradas);
    habilitables_ << lista;
    connect(lista, &QComboBox::activated, this, [lista, accion = std::move(accion)](int i) {
        accion(i);
        lista->setCurrentIndex(0);
    });
}

QString VentanaTercero::direccion_en_mapa() const {
    const auto texto = [this](const char* columna) {
        QLineEdit* c = campo(caja_de(columna));
        // A column that has no box in this window adds an empty text to the address.
        return c ? c->text() : QString();
    };
    return direccion_mapa(texto("Provincia"), texto("Poblacion"), texto("Codigo Postal"), texto("Domicilio"));
}

void VentanaTercero::conecta_mapa(QAbstractButton* mapa) {
    // The address is put together at the click, from the boxes and not from the stored record, so
    // changes not yet saved count.
    connect(mapa, &QAbstractButton::clicked, this, [this] { abre_asociado(direccion_en_mapa()); });
}

// Shows a record from its row. The order matters: old figures go first, the table fills the boxes,
// and only then do the window's own additions, the picture and the list mark run, because the last
// two read what is on screen. mostrando_ ends as false whatever it was before, so edits count from
// here on.
void VentanaTercero::muestra_ficha(const QVariantMap& fila, const std::function<void()>& propios) {
    mostrando_ = true;
    limpia_estadisticas();
    limpia_acumulados_grafico();
    limpia_documentos();
    muestra_tabla(fila);
    if (propios) propios();
    muestra_imagen();
    selecciona_en_lista();
    mostrando_ = false;
}

// Opens a document window to create a new document for the record. propiedad names the property
// that takes the code, since it depends on the window. All the properties are set before the
// window is shown, and errors pass to the caller.
void VentanaTercero::abre_documento_nuevo(const QString& ventana, const QString& tipo, const QString& propiedad,
                                         const QString& codigo) {
    QWidget* w = crea_ventana_o_avisa(ventana);
    if (!w) return;
    fija_propiedad(w, QStringLiteral("NombreDocumento"), tipo);
    fija_propiedad(w, QStringLiteral("CrearNueva"), true);
    fija_propiedad(w, propiedad, codigo);
    muestra_ventana(w, false);
}

}  // namespace tarnex
