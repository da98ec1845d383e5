/*
 * Runs the client maintenance window: the record boxes, the client list beside them, and the tabs
 * for works, figures, documents and notes. construye makes the widgets, and the step handed to
 * arranca fills the client and country lists. A record reaches the screen through muestra_campos
 * and is read back by lee_campos, while the mostrando_ flag tells the program's own changes from
 * the user's. Showing a record empties the analysis tabs, which carga_obras and the calcula_
 * methods fill again on request. Shared behaviour comes from VentanaTercero, and the value
 * conversions from LogicaClientes.
 */
#include "masters/common/CalculoIban.h"
#include "masters/clients/frmClientes.h"

#include "core/base/EstadoPrograma.h"
#include "core/base/Mensajes.h"
#include "core/base/Reloj.h"
#include "core/config/Configuracion.h"
#include "core/data/BaseDatos.h"
#include "core/data/BusquedasClave.h"
#include "core/data/ModBasedatos.h"
#include "core/platform/modRutinasAPI.h"
#include "core/text/CodigosBancarios.h"
#include "core/text/ComprobacionesIdentidad.h"
#include "core/text/Formato.h"
#include "core/text/MensajesEstandar.h"
#include "core/text/RutinasTexto.h"
#include "core/widgets/AbrirFormulario.h"
#include "core/widgets/CamposTexto.h"
#include "core/widgets/CompruebaCodigo.h"
#include "core/widgets/ControlesDatos.h"
#include "core/widgets/RegistroVentanas.h"
#include "core/widgets/RutinasVentanas.h"
#include "masters/clients/LogicaClientes.h"
#include "core/widgets/RegistroVentanas.h"
#include "masters/common/FigurasTercero.h"
#include "masters/common/ControlesTercero.h"
#include "masters/common/DireccionMapa.h"
#include "masters/common/GraficoAcumulados.h"
#include "masters/common/ListasAnalisis.h"
#include "masters/common/RejillaAnotaciones.h"
#include "schema/CuadernoSepa.h"
#include "schema/PasosBancos.h"
#include "ui/controls/RutinasMantenimiento.h"
#include "ui/controls/impresion/ImprimeLista.h"
#include "ui_frmClientes.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QToolButton>
#include <QItemSelectionModel>
#include <QTreeView>
#include <QTreeView>
#include <QVBoxLayout>

namespace tarnex {

namespace {

const QString kTitulo = QStringLiteral("Clientes");

// Tabs by position.
enum Pestana { General, Comercial, Varios, Obras, Estadisticas, Acumulados, Documentos, Anotaciones };

}  // namespace

frmClientes::frmClientes(QWidget* parent) : VentanaTercero(entidad_clientes(), parent) {
    setObjectName(QStringLiteral("frmClientes"));
    setWindowTitle(kTitulo);
    // The boxes that hold whole numbers. The discount and the risk limit are absent because the
    // field table stores them as Simple; a new integer field needs its box added here as well as
    // in campos_cliente.
    cajas_enteras_ = {caja::Codigo, caja::CodigoPostal, caja::Zona, caja::Representante, caja::Tarifa,
                      caja::TablaDescuento, caja::Copias, caja::FormaPago, caja::DiaPago1, caja::DiaPago2,
                      caja::CodigoPostalBanco, caja::CodigoPostalEnvio};
    // The widgets have to exist before the step below runs, since it fills the client list and
    // CmbPais.
    construye();
    arranca([this] {
        carga_lista();
        CargarCombo(CmbPais, QStringLiteral("codigoPais"), QStringLiteral("Alfa2"),
                    QStringLiteral("Descripcion"), true, QString());
    });
}

// --- Building ----------------------------------------------------------------------------------

void frmClientes::construye() {
    const qint32 ventana = estado().ColorVentana;
    const qint32 datos = estado().ColorDatos;
    ribbon_tercero([this] { precios_cliente(); }, {
        {QStringLiteral("A&lbarán"), 35, QStringLiteral("Crea albarán de venta de este cliente  (Ctrl+A)"), [this] { nuevo_albaran(); }},
        {QStringLiteral("&Factura"), 37, QStringLiteral("Crea factura de venta de este cliente  (Ctrl+F)"), [this] { nueva_factura(); }},
    });

    // The record side: the header and the three record tabs, from the form.
    Ui::FichaClientes ui;
    // ui is a local set of pointers that goes away when this method ends. The widgets themselves
    // live on under ficha, so those needed later are copied into members below.
    QWidget* ficha = monta_formulario(ui, campos_cliente());
    cmbTipoDocumento = ui.cmbTipoDocumento;
    CmbPais = ui.CmbPais;
    cSMS = ui.cSMS;
    chkIntra = ui.chkIntra;
    ChkInactivo = ui.ChkInactivo;
    cmbOpcionesCliDetalle = ui.cmbOpcionesCliDetalle;
    imagen_ = ui.ImagenCliente;

    // Marks the record as modified unless the program itself is filling the controls. Any method
    // that sets these boxes from code has to raise mostrando_ first.
    auto marca = [this] { if (!mostrando_) marca_modificado(); };
    // The tax and document lists are filled before their signals are connected, so filling them
    // does not mark the record.
    comImpuestos->addItems(entradas_impuestos(GetSetting(QStringLiteral("Opciones"), QStringLiteral("Promotores"))));
    comImpuestos->setCurrentIndex(1);
    cmbTipoDocumento->addItems(entradas_tipo_documento());
    for (QComboBox* c : {comImpuestos, comPortes, cmbTipoDocumento})
        connect(c, &QComboBox::currentIndexChanged, this, marca);
    for (QCheckBox* c : {cSMS, chkIntra, ChkInactivo}) connect(c, &QCheckBox::toggled, this, marca);
    // activated fires for a choice made by the user, not for setCurrentIndex, so showing a record
    // does not come back through here. The chosen entry fills both the code and the name box.
    connect(CmbPais, &QComboBox::activated, this, [this](int i) {
        const QString entrada = CmbPais->itemText(i);
        campo(caja::PaisAlfa2)->setText(codigo_pais_de_entrada(entrada));
        campo(caja::Pais)->setText(nombre_pais_de_entrada(entrada));
    });
    // Controls listed in habilitables_ follow the record's enabling; the analysis tabs add theirs
    // further down.
    habilitables_ << comImpuestos << comPortes << imagen_ << cmbOpcionesCliDetalle;
    conecta_mapa(ui.btnMapa);
    // The picture buttons beside their fields: what each does to its field.
    maestros_.insert(caja::Zona, {QStringLiteral("Zonas"), QStringLiteral("frmZonas")});
    // Each entry gives the table and the window behind a code box. tecla_propia reads the same
    // map, so a box added here also answers F4.
    maestros_.insert(caja::Representante, {QStringLiteral("Representantes"), QStringLiteral("frmRepresentantes")});
    maestros_.insert(caja::FormaPago, {QStringLiteral("Formas de Pago"), QStringLiteral("frmFormasPago")});
    telefonos_ = {caja::Telefono1, caja::Telefono2, caja::Fax};
    // The last number is the action on the field: for a code box 0 is the search button, 1 the
    // file button and 2 the add button; for the picture they are open, edit and delete. F4 passes
    // the same 0 to boton_campo.
    conecta_botones_campo({
        {ui.btnSMS_8_, caja::Telefono1, 0},        {ui.btnSMS_9_, caja::Telefono2, 0},
        {ui.btnSMS_10_, caja::Fax, 0},             {ui.btnEmail_11_, caja::Email, 0},
        {ui.btnWeb_12_, caja::Web, 0},             {ui.btnAbrir_18_, caja::ArchivoImagen, 0},
        {ui.btnEditar_18_, caja::ArchivoImagen, 1}, {ui.btnBorrar_18_, caja::ArchivoImagen, 2},
        {ui.btnBuscar_14_, caja::Zona, 0},         {ui.btnFichero_14_, caja::Zona, 1},
        {ui.btnAñadir_14_, caja::Zona, 2},         {ui.btnBuscar_17_, caja::Representante, 0},
        {ui.btnFichero_17_, caja::Representante, 1}, {ui.btnAñadir_17_, caja::Representante, 2},
        {ui.btnBuscar_24_, caja::FormaPago, 0},    {ui.btnFichero_24_, caja::FormaPago, 1},
        {ui.btnAñadir_24_, caja::FormaPago, 2},
    });
    // Only the search and picture buttons follow the record's enabling; the others always work.
    for (QAbstractButton* b : std::initializer_list<QAbstractButton*>{
             ui.btnSMS_8_, ui.btnSMS_9_, ui.btnSMS_10_, ui.btnEmail_11_, ui.btnWeb_12_, ui.btnFichero_14_,
             ui.btnAñadir_14_, ui.btnFichero_17_, ui.btnAñadir_17_, ui.btnFichero_24_, ui.btnAñadir_24_})
        habilitables_.removeAll(b);
    // Entry 0 does nothing; the others just show the notice that the window is not available.
    connect(cmbOpcionesCliDetalle, &QComboBox::activated, this, [](int i) {
        if (i > 0) muestra_ventana_no_disponible();
    });
    connect(ui.cmdCalculoIban, &QPushButton::clicked, this, &frmClientes::calcula_iban);
    // A bank code filled from an IBAN brings its identifier and name, as a typed one does.
    acepta_iban([this] { sale_campo_propio(caja::Entidad); });

    // The list and the quick search.
    QLabel* etiLista = nullptr;
    QLabel* etiBusqueda = nullptr;
    crea_lista_busqueda(etiLista, etiBusqueda);
    lvLista->setColumnWidth(0, 63);
    lvLista->setColumnWidth(1, 157);
    lvLista->setMinimumWidth(240);

    // Works.
    auto* obras = new QWidget;
    auto* vo = new QVBoxLayout(obras);
    auto* ho = new QHBoxLayout;
    auto* toolObrasActualizar = herramienta(obras, "toolObrasActualizar", QStringLiteral("Actualizar"));
    auto* toolObrasVer = herramienta(obras, "toolObrasVer", QStringLiteral("Ver Documento"));
    auto* toolObrasImprimir = herramienta(obras, "toolObrasImprimir", QStringLiteral("Imprimir"));
    auto* toolObrasSel = herramienta(obras, "toolObrasImprimirSeleccion", QStringLiteral("Imprimir Selección"));
    for (QToolButton* b : {toolObrasActualizar, toolObrasVer, toolObrasImprimir, toolObrasSel}) ho->addWidget(b);
    ho->addStretch();
    vo->addLayout(ho);
    modelo_obras_ = new ModeloTextos(this);
    // The headings are set once. carga_obras and limpia_analisis change rows only, so the column
    // widths set below last.
    modelo_obras_->fija({QStringLiteral("Obra"), QStringLiteral("Nombre")}, {});
    lvObras = nueva_vista(obras, "lvObras", modelo_obras_);
    lvObras->setColumnWidth(0, 100);
    lvObras->setColumnWidth(1, 220);
    vo->addWidget(lvObras);
    connect(toolObrasActualizar, &QToolButton::clicked, this, &frmClientes::carga_obras);
    // Shared by the button and the double click. With no current row the index is below 0 and
    // nothing opens; otherwise the code in column 0 is what frmObras receives.
    auto abre_obra = [this] {
        const int fila = fila_actual(lvObras);
        if (fila < 0 || fila >= modelo_obras_->rowCount()) return;
        if (!ventana_registrada(QStringLiteral("frmObras"))) return muestra_ventana_no_disponible();
        abrir_formulario(QStringLiteral("frmObras"), modelo_obras_->texto(fila, 0), QString(), QString(), true);
    };
    connect(toolObrasVer, &QToolButton::clicked, this, abre_obra);
    connect(lvObras, &QTreeView::doubleClicked, this, abre_obra);
    auto imprime_obras = [this](bool sel) {
        imprime_lista(lvObras, QStringLiteral("Vehículos del Cliente: ") + campo(caja::Codigo)->text() +
                      QStringLiteral(" - ") + campo(caja::RazonSocial)->text(), sel, {}, {}, {}, {}, true, true, false);
    };
    // The print lambda is captured by copy because the local one is gone once this method returns.
    connect(toolObrasImprimir, &QToolButton::clicked, this, [=] { imprime_obras(false); });
    connect(toolObrasSel, &QToolButton::clicked, this, [=] { imprime_obras(true); });
    // Tabs are told apart by position alone. The three record tabs come from the form, and this
    // addTab and those below must keep the order of Pestana, which foco_pestana and tecla_propia
    // use.
    tabFichero->addTab(obras, QStringLiteral(" &4. Obras "));

    // The analysis tabs share the date range, other companies and work filter; a change of any of
    // them empties only its own tab.
    auto rango = [this](QWidget* pagina, QHBoxLayout* h, int chk, int desde, int hasta,
                        std::function<void()> limpia) {
        pon_rango_fechas(pagina, h, chk, desde, hasta, QStringLiteral("Fechas"), true, limpia);
    };
    // The index i runs 0 statistics, 1 accumulations, 2 documents, and the calcula_ methods read
    // chkIncluir with the same numbers.
    auto incluir = [this](QWidget* pagina, QHBoxLayout* h, int i, std::function<void()> limpia) {
        pon_incluir_empresas(pagina, h, i, true, limpia);
    };
    // Work filters have their own numbering, 0 accumulations and 1 documents, since statistics
    // show every work as a column and need no filter. So comObra[1] and chkIncluir[2] belong to
    // the same tab.
    auto obra = [this](QWidget* pagina, QHBoxLayout* h, int i, int etiqueta, std::function<void()> limpia) {
        auto* l = new QLabel(QStringLiteral("Obra:"), pagina);
        l->setObjectName(QStringLiteral("etiCampo(%1)").arg(etiqueta));
        etiObra[i] = l;
        comObra[i] = new QComboBox(pagina);
        comObra[i]->setObjectName(QStringLiteral("comObra(%1)").arg(i));
        comObra[i]->setMinimumWidth(150);
        comObra[i]->setSizeAdjustPolicy(QComboBox::AdjustToContents);
        l->setBuddy(comObra[i]);
        // activated, not currentIndexChanged: carga_lista_obras refills this box during a
        // calculation, and that must not empty the tab being worked out. The cleaning function is
        // copied into the connection, which outlives this method.
        connect(comObra[i], &QComboBox::activated, this, [limpia] { limpia(); });
        h->addWidget(l);
        h->addWidget(comObra[i]);
        habilitables_ << comObra[i];
    };
    // " &5. Estadísticas".
    QHBoxLayout* barra = nullptr;
    QWidget* est = pagina_analisis(lvEstadisticas, modelo_estadisticas_, "lvEstadisticas", "toolEstadisticas",
                                   [this] { calcula_estadisticas(); },
                                   [this](bool sel) { imprime_pestana(lvEstadisticas, sel); }, barra);
    barra->addSpacing(12);
    // The numbers 1, 2, 3 are the check box and the two date boxes; calcula_estadisticas passes
    // the same three to filtro. The documents tab uses 0, 0, 1.
    rango(est, barra, 1, 2, 3, [this] { limpia_estadisticas(); });
    barra->addSpacing(12);
    incluir(est, barra, 0, [this] { limpia_estadisticas(); });
    barra->addStretch();
    // Headings for an empty tab; calcula_estadisticas replaces them with one column more for each
    // work of the client.
    modelo_estadisticas_->fija({QStringLiteral("Obra"), QStringLiteral("[Todos]")}, {});
    lvEstadisticas->setColumnWidth(0, twips(2000));
    lvEstadisticas->setColumnWidth(1, twips(2000));
    tabFichero->addTab(est, QStringLiteral(" &5. Estadísticas"));

    // "&6. Acumulados": the list, or the chart of one of its amount columns.
    QWidget* acu = pagina_analisis(lvAcumulados, modelo_acumulados_, "lvAcumulados", "toolAcumulados",
                                   [this] { calcula_acumulados(); },
                                   [this](bool sel) { imprime_pestana(lvAcumulados, sel); }, barra);
    {
        auto* tGrafico = herramienta(acu, "toolAcumuladosGrafico", QStringLiteral("Gráfico"));
        auto* tTabla = herramienta(acu, "toolAcumuladosTabla", QStringLiteral("Tabla"));
        barra->addWidget(tGrafico);
        barra->addWidget(tTabla);
        habilitables_ << tGrafico << tTabla;
        barra->addSpacing(12);
        obra(acu, barra, 0, 17, [this] { limpia_acumulados(); });
        barra->addSpacing(12);
        incluir(acu, barra, 1, [this] { limpia_acumulados(); });
        barra->addStretch();
        auto* opciones = new QHBoxLayout;
        crea_opciones_grafico(acu, opciones, 12);
        habilitables_ << comAcumulados1 << comAcumulados2;
        // Position 1 puts the chart options right after the page's first item. The cast holds as
        // long as pagina_analisis lays the page out with a QVBoxLayout.
        static_cast<QVBoxLayout*>(acu->layout())->insertLayout(1, opciones);
        graAcumulados = new GraficoAcumulados(acu);
        graAcumulados->setObjectName(QStringLiteral("graAcumulados"));
        graAcumulados->setAccessibleName(QStringLiteral("Gráfico de acumulados"));
        // List and chart sit in the same page, and muestra_grafico keeps one of the two hidden.
        acu->layout()->addWidget(graAcumulados);
        habilitables_ << graAcumulados;
        connect(tGrafico, &QToolButton::clicked, this, [this] { muestra_grafico(true); });
        connect(tTabla, &QToolButton::clicked, this, [this] { muestra_grafico(false); });
        // Choosing another amount column redraws from the figures already in the list; nothing is
        // read from the database again.
        connect(comAcumulados1, &QComboBox::activated, this, [this] { pon_puntos_grafico(); });
        connect(comAcumulados2, &QComboBox::activated, this,
                [this] { graAcumulados->fija_tipo(comAcumulados2->currentText()); });
        // Needs the two option boxes and the chart made above, as it fills the boxes and sets the
        // chart's type.
        inicializa_acumulados();
        muestra_grafico(false);
    }
    tabFichero->addTab(acu, QStringLiteral("&6. Acumulados"));

    // "&7. Documentos".
    QWidget* documentos = pagina_analisis(lvDocumentos, modelo_documentos_, "lvDocumentos", "toolDocumentos",
                                          [this] { calcula_documentos(); },
                                   [this](bool sel) { imprime_pestana(lvDocumentos, sel); }, barra);
    {
        auto* tVer = herramienta(documentos, "toolDocumentosVer", QStringLiteral("Ver Documento"));
        barra->insertWidget(1, tVer);
        habilitables_ << tVer;
        connect(tVer, &QToolButton::clicked, this, &frmClientes::abre_documento);
        // The document types offered follow series-B mode as it is while the window is being
        // built.
        pon_tipos_documentos(documentos, barra, tipos_documentos_tercero(tercero_clientes(), estado().ModoBActivo));
        auto* h2 = new QHBoxLayout;
        rango(documentos, h2, 0, 0, 1, [this] { limpia_documentos(); });
        h2->addSpacing(12);
        obra(documentos, h2, 1, 18, [this] { limpia_documentos(); });
        h2->addSpacing(12);
        incluir(documentos, h2, 2, [this] { limpia_documentos(); });
        h2->addStretch();
        static_cast<QVBoxLayout*>(documentos->layout())->insertLayout(1, h2);
        auto* saldos = fila_saldos(documentos, 100, 12);
        saldos->insertStretch(0);
        static_cast<QVBoxLayout*>(documentos->layout())->addLayout(saldos);
        ordena_al_pulsar(lvDocumentos, modelo_documentos_);
        // A view's selection model comes with its data model, so this connection has to follow
        // pagina_analisis, which provides both. Giving the view another model later would leave it
        // connected to the old selection.
        connect(lvDocumentos->selectionModel(), &QItemSelectionModel::selectionChanged, this,
                &frmClientes::filtra_documentos);
        connect(lvDocumentos, &QTreeView::doubleClicked, this, &frmClientes::abre_documento);
    }
    tabFichero->addTab(documentos, QStringLiteral("&7. Documentos"));

    crea_rejilla(ventana, datos, QStringLiteral("Cliente"));
    tabFichero->addTab(rejilla_, QStringLiteral("&8. Anotaciones"));
    // Connected once all the tabs are in place, so that building the window does not call
    // pestana_elegida.
    connect(tabFichero, &QTabWidget::currentChanged, this, &frmClientes::pestana_elegida);

    // Together.
    auto* izquierda = new QVBoxLayout;
    izquierda->addWidget(etiLista);
    izquierda->addWidget(lvLista, 1);
    auto* derecha = new QVBoxLayout;
    auto* busqueda = new QHBoxLayout;
    busqueda->addWidget(etiBusqueda);
    busqueda->addWidget(bdBusqueda);
    busqueda->addStretch();
    derecha->addLayout(busqueda);
    derecha->addWidget(ficha, 1);
    monta_ventana(izquierda, derecha, 4);
    aplica_colores(ventana, datos);
    resize(1100, 720);
}

// --- Record ----------------------------------------------------------------------------------

void frmClientes::muestra_campos(const QVariantMap& fila) {
    // Raised until the end so that setting the combos and check boxes below does not mark the
    // record as modified.
    mostrando_ = true;
    // The figures on the other tabs belong to the record shown before, so they go first.
    limpia_analisis();
    muestra_tabla(fila);
    const int imp = posicion_impuestos(fila.value(QStringLiteral("Impuestos")));
    // An unknown or missing letter shows as position 1, "Solo I.V.A.", and lee_campos then reads
    // it back as I.
    comImpuestos->setCurrentIndex(imp < 0 ? 1 : imp);
    comPortes->setCurrentIndex(posicion_portes(fila.value(QStringLiteral("Portes"))));
    cmbTipoDocumento->setCurrentIndex(posicion_tipo_documento(fila.value(QStringLiteral("TipoDocumento"))));
    const QString pais = fila.value(QStringLiteral("PaisAlfa2")).toString();
    // Start from entry 0 so that a code not in the list does not keep the previous client's
    // country selected.
    CmbPais->setCurrentIndex(0);
    campo(caja::PaisAlfa2)->setText(pais);
    // The search leaves out entry 0. On a match the name box takes the list's name, replacing the
    // one muestra_tabla put there; with no match the stored name stays. It is written here because
    // setCurrentIndex does not trigger the activated handler.
    for (int i = 1; i < CmbPais->count(); ++i)
        if (codigo_pais_de_entrada(CmbPais->itemText(i)) == pais && !pais.isEmpty()) {
            CmbPais->setCurrentIndex(i);
            campo(caja::Pais)->setText(nombre_pais_de_entrada(CmbPais->itemText(i)));
            break;
        }
    cSMS->setChecked(fila.value(QStringLiteral("Publicidad")).toBool());
    chkIntra->setChecked(fila.value(QStringLiteral("Intracomunitario")).toBool());
    ChkInactivo->setChecked(fila.value(QStringLiteral("Inactivo")).toBool());
    muestra_imagen();
    selecciona_en_lista();
    mostrando_ = false;
}

// The table fields are read first and the controls outside the table are added by column name.
// Each line has its counterpart in muestra_campos, so a new control has to go into both.
QVariantMap frmClientes::lee_campos() const {
    QVariantMap r = lee_tabla();
    // With nothing selected the key is left out of the map altogether, rather than stored as an
    // empty letter.
    if (comImpuestos->currentIndex() >= 0)
        r.insert(QStringLiteral("Impuestos"), letra_impuestos(comImpuestos->currentIndex()));
    r.insert(QStringLiteral("Portes"), letra_portes(comPortes->currentIndex()));
    r.insert(QStringLiteral("Publicidad"), cSMS->isChecked());
    r.insert(QStringLiteral("Intracomunitario"), chkIntra->isChecked());
    r.insert(QStringLiteral("Inactivo"), ChkInactivo->isChecked());
    r.insert(QStringLiteral("TipoDocumento"), valor_tipo_documento(cmbTipoDocumento->currentIndex()));
    QStringList paises;
    // Entry 0 is skipped here too, as in muestra_campos. The country name is completed last
    // because it depends on the code that lee_tabla has put in the map.
    for (int i = 1; i < CmbPais->count(); ++i) paises << CmbPais->itemText(i);
    completa_pais_cliente(r, paises);
    return r;
}

void frmClientes::limpia_todo() {
    // The earlier value is put back at the end instead of false, so a caller that is itself
    // filling the screen keeps its protection.
    const bool antes = mostrando_;
    mostrando_ = true;
    for (QLineEdit* e : campos_) e->clear();
    observaciones_->clear();
    for (QLabel* l : nombres_) l->clear();
    comImpuestos->setCurrentIndex(1);
    comPortes->setCurrentIndex(0);
    imagen_->clear();
    limpia_analisis();
    rejilla_->limpia();
    mostrando_ = antes;
}

void frmClientes::valores_nuevos() {
    // Raised before the defaults go in, so that they do not count as the user's changes.
    mostrando_ = true;
    chkIntra->setChecked(false);
    campo(caja::Tarifa)->setText(QStringLiteral("1"));
    campo(caja::TablaDescuento)->setText(QStringLiteral("0"));
    // Formatted like a shown value, so the new record's zero looks the same as a stored one.
    campo(caja::DescuentoPP)->setText(formatea(QVariant(0), formato::Descuento));
    comImpuestos->setCurrentIndex(1);
    campo(caja::Copias)->setText(QStringLiteral("1"));
    termina_valores_nuevos();
}

// Code and name are checked first. The tax number is not demanded of a duplicate;
// campo_obligatorio answers true when the box fails the check, which stops the save.
bool frmClientes::comprueba_obligatorios(bool duplicando) {
    if (!codigo_y_nombre_dados()) return false;
    if (!duplicando && campo_obligatorio(campo(caja::Nif), etiquetas_.value(caja::Nif), windowTitle())) return false;
    return true;
}

// The condition needs its IS NULL half because in SQL a comparison of NULL with 0 is not true, so
// clients whose flag was never set would drop out of the list.
void frmClientes::carga_lista() {
    // Inactive clients are left out of the list.
    carga_lista_registros(QStringLiteral("Razon Social"), QStringLiteral("[Inactivo] = 0 OR [Inactivo] IS NULL"));
}

// --- Field entry ---------------------------------------------------------------------------------

bool frmClientes::sale_campo_propio(int indice) {
    // Returns true when the box is one of those handled in the switch and false for the rest,
    // which tells the caller whether it was dealt with here. The change to capitals comes before
    // that and applies either way.
    const QString opciones = QStringLiteral("Opciones");
    // A setting counts as on when its text is exactly "Si"; any other text is off.
    auto si = [&](const char* clave) { return GetSetting(opciones, QString::fromLatin1(clave)) == QLatin1String("Si"); };
    QLineEdit* c = campo(indice);
    // The picture path keeps its case: file names are case-sensitive.
    if (c && si("GuardarMayusculas") && indice != caja::Email && indice != caja::Web && indice != caja::ArchivoImagen) {
        const QString mayus = c->text().toUpper();
        // Set on a real change only, because setText also moves the cursor and drops the selection
        // and the undo history.
        if (mayus != c->text()) c->setText(mayus);
    }
    switch (indice) {
        case caja::CodigoPostal:
        case caja::CodigoPostalBanco:
            // Codes that are not numeric, such as many foreign ones, are left as typed.
            if (si("ComprobarProvincia") && es_numero(c->text())) {
                c->setText(formatea(QVariant(a_largo(c->text())), formato::Codigo));
                // The province goes to box 6 for the client's address and to box 31 for the
                // bank's.
                provincia_de_codigo_postal(c, campo(indice == caja::CodigoPostal ? 6 : 31));
            }
            break;
        case caja::Entidad:
            // A changed bank code brings its own identifier and name.
            if (!c->text().isEmpty()) {
                // Both boxes are overwritten, so an identifier or name typed by hand is replaced.
                // An emptied bank code leaves them as they were.
                campo(caja::Bic)->setText(BuscarBIC(c->text(), true));
                campo(caja::Banco)->setText(BuscarNombreBanco(c->text()));
            }
            break;
        case caja::Cuenta:
            comprueba_cuenta();
            break;
        case caja::Sucursal:
        case caja::DigitoControl:
            // Only the bank code and the account are checked on leaving.
            break;
        default:
            return false;
    }
    return true;
}

// The code on screen goes along so that the client is not reported as a duplicate of itself.
std::optional<QString> frmClientes::aviso_nif() const {
    return aviso_nif_duplicado(campo(caja::Nif)->text(), codigo_en_pantalla());
}

// --- Tabs ----------------------------------------------------------------------------------------

QWidget* frmClientes::foco_pestana(int indice) const {
    // Null means this method names no control for the tab, as happens from the statistics on.
    switch (indice) {
    case General: return campo(caja::Email);
    case Comercial: return campo(caja::FormaPago);
    case Varios: return comPortes;
    // The works list takes the focus only when there are records.
    case Obras: return hay_registros() ? lvObras : nullptr;
    default: return nullptr;
    }
}

// Called for each record shown and by limpia_todo. It uses the models of all four tabs, so it
// cannot run before construye has made them.
void frmClientes::limpia_analisis() {
    modelo_obras_->quita_filas();
    limpia_estadisticas();
    limpia_acumulados();
    limpia_documentos();
}

// The chart holds points given to it separately, so emptying the list alone would leave the old
// drawing.
void frmClientes::limpia_acumulados() {
    modelo_acumulados_->vacia();
    graAcumulados->pon_puntos({}, {});
}

// The rows are gathered completely before they are added, so a failed query leaves the tab empty
// instead of half filled. The focus moves to the list in both cases.
void frmClientes::carga_obras() {
    modelo_obras_->quita_filas();
    try {
        std::vector<QStringList> filas;
        for (const ObraCliente& o : obras_cliente(a_largo(codigo_en_pantalla())))
            filas.push_back({formatea(QVariant(o.codigo)), o.nombre + QStringLiteral(". Domicilio: ") + o.domicilio});
        modelo_obras_->anade(std::move(filas));
    } catch (...) {
        muestra_error();
    }
    lvObras->setFocus();
}

void frmClientes::carga_lista_obras(int indice) {
    QComboBox* c = comObra[indice];
    const QString antes = c->currentText();
    c->clear();
    c->addItem(QStringLiteral("[Todos]"));
    c->addItems(obras_tercero(a_largo(codigo_en_pantalla())));
    const int i = c->findText(antes);
    c->setCurrentIndex(i < 0 ? 0 : i);
}

// Sets up headings and row names first, then fills in the cells. Each column is a work, so the
// number of columns changes with the client.
void frmClientes::calcula_estadisticas() {
    if (!puede_analizar()) return;
    const bool modo_b = estado().ModoBActivo;
    const TerceroAnalisis& t = tercero_clientes();
    // The columns: every work together, then each work of the client.
    const QStringList obras = obras_tercero(a_largo(codigo_en_pantalla()));
    QStringList cab{QStringLiteral("Obra"), QStringLiteral("[Todos]")};
    cab << obras;
    std::vector<QStringList> filas;
    for (const QString& r : filas_estadisticas_tercero(t, modo_b)) filas.push_back({r});
    modelo_estadisticas_->fija_derecha(cab, std::move(filas));
    lvEstadisticas->setColumnWidth(0, twips(modo_b ? 2300 : 2000));
    std::vector<std::optional<qint32>> columnas;
    for (int c = 1; c < cab.size(); ++c) {
        lvEstadisticas->setColumnWidth(c, twips(2000));
        columnas.push_back(obra_de_entrada(cab[c]));
    }
    const qint32 codigo = a_largo(codigo_en_pantalla());
    const FiltroFechas f = filtro(1, 2, 3);
    ejecuta_analisis(windowTitle(), chkIncluir[0]->isChecked(), [&](const QStringList& ficheros) {
        // Each company file's figures are shown as they come: a later failure leaves them.
        estadisticas_tercero(t, codigo, columnas, f, ficheros, modo_b, [&](const std::vector<QStringList>& valores) {
            for (std::size_t c = 0; c < valores.size(); ++c)
                for (int i = 0; i < modelo_estadisticas_->rowCount() && i < valores[c].size(); ++i)
                    modelo_estadisticas_->pon_texto(i, static_cast<int>(c) + 1, valores[c][i]);
        });
    });
    // Left to the end because the widths depend on the figures just written.
    ajusta_columnas(lvEstadisticas);
    lvEstadisticas->setFocus();
}

// Used by construye and again by each calculation, so the columns follow series-B mode as it is at
// that moment. It also puts the chart back on its first amount column and first type.
void frmClientes::inicializa_acumulados() {
    const bool modo_b = estado().ModoBActivo;
    const TerceroAnalisis& t = tercero_clientes();
    const QStringList cab = columnas_acumulados_tercero(t, modo_b);
    modelo_acumulados_->fija_columnas(cab, formatos_acumulados_tercero(modo_b));
    lvAcumulados->setColumnWidth(0, twips(1800));
    // Columns after the first alternate: odd ones are narrow, 1100 twips, and even ones wide,
    // 2300.
    for (int c = 1; c < cab.size(); ++c) lvAcumulados->setColumnWidth(c, twips(c % 2 ? 1100 : 2300));
    ajusta_cabeceras(lvAcumulados);
    comAcumulados1->clear();
    // The first two amounts are offered normally and the first four in series-B mode, in step with
    // the columns set above.
    comAcumulados1->addItems(t.datos_grafico.mid(0, modo_b ? 4 : 2));
    comAcumulados1->setCurrentIndex(0);
    comAcumulados2->clear();
    comAcumulados2->addItems(GraficoAcumulados::tipos());
    comAcumulados2->setCurrentIndex(0);
    graAcumulados->fija_tipo(comAcumulados2->currentText());
    graAcumulados->pon_puntos({}, {});
}

// The columns are set up before rows are added, and the chart is drawn last from the finished
// list.
void frmClientes::calcula_acumulados() {
    if (!puede_analizar()) return;
    inicializa_acumulados();
    carga_lista_obras(0);
    const qint32 codigo = a_largo(codigo_en_pantalla());
    const std::optional<qint32> obra = obra_de_entrada(comObra[0]->currentText());
    const bool modo_b = estado().ModoBActivo;
    ejecuta_analisis(windowTitle(), chkIncluir[1]->isChecked(), [&](const QStringList& ficheros) {
        // Rows are appended, so if the analysis calls this more than once the earlier rows stay.
        modelo_acumulados_->anade(acumulados_tercero(tercero_clientes(), codigo, obra, ficheros, modo_b, hoy()));
    });
    ajusta_columnas(lvAcumulados);
    pon_puntos_grafico();
    (graAcumulados->isVisible() ? static_cast<QWidget*>(graAcumulados) : lvAcumulados)->setFocus();
}

// Switches visibility only. The chart's labels and option boxes go with it, as they have no use
// beside the list.
void frmClientes::muestra_grafico(bool grafico) {
    lvAcumulados->setVisible(!grafico);
    graAcumulados->setVisible(grafico);
    for (QWidget* w : {static_cast<QWidget*>(etiAcumulados[0]), static_cast<QWidget*>(etiAcumulados[1]),
                       static_cast<QWidget*>(comAcumulados1), static_cast<QWidget*>(comAcumulados2)})
        w->setVisible(grafico);
}

// Empties the tab, sets the columns, refreshes the work filter and then reads the documents,
// adding up the balance on the way.
void frmClientes::calcula_documentos() {
    if (!puede_analizar()) return;
    limpia_documentos();
    const bool otras = chkIncluir[2]->isChecked();
    // Titles and widths run in the same order. The amount is column 4, the number
    // filtra_documentos passes on, so moving it means changing that call too. In dual-currency
    // mode its width goes from 1100 to 2100.
    columnas_documentos({{QStringLiteral("Documento")},
                         {QStringLiteral("Numero"), FormatoColumna::Valor, true},
                         {QStringLiteral("Fecha"), FormatoColumna::Valor},
                         {QStringLiteral("Obra")},
                         {QStringLiteral("Importe"), FormatoColumna::Importe, true}},
                        {1800, 850, 1050, 2100, estado().MonedaDual ? 2100 : 1100}, otras);
    carga_lista_obras(1);
    const TerceroAnalisis& t = tercero_clientes();
    // Read after the filters are settled. Whether all types are listed also matters for the
    // balance, since signo_documento takes it into account.
    const QString tipo = comTipDocumentos->currentText();
    const bool todos = tipo == QLatin1String("[Todos]");
    const qint32 codigo = a_largo(codigo_en_pantalla());
    const std::optional<qint32> obra = obra_de_entrada(comObra[1]->currentText());
    const FiltroFechas f = filtro(0, 0, 1);
    // Declared outside the lambda so that it adds up over everything the analysis reads.
    double saldo = 0;
    ejecuta_analisis(windowTitle(), otras, [&](const QStringList& ficheros) {
        // Names found so far, so that a work appearing in many documents is looked up once per
        // pass.
        QMap<QString, QString> empresas, obras;
        for (const FilaDocumento& d : documentos_tercero(t, codigo, tipo, obra, f, ficheros, estado().ModoBActivo)) {
            // The work is named from the open company's works, as the filter is.
            QString texto_obra;
            // A document without a work keeps an empty text in that column.
            if (!d.obra.isNull()) {
                const QString k = formatea(d.obra);
                if (!obras.contains(k))
                    obras.insert(k, descripcion_codigo(QStringLiteral("Obras"), d.obra, QStringLiteral("Nombre"),
                                                       true, true));
                texto_obra = obras.value(k);
            }
            anade_documento({d.tipo, d.numero, d.fecha, texto_obra, d.importe}, d.fichero, otras, d.importe, empresas);
            // The sign depends on the document type: with signs 1 and -1, amounts of 100 and 30
            // leave a balance of 70.
            saldo += signo_documento(t, d.tipo, todos) * d.importe;
        }
    });
    cierra_documentos(saldo);
}

void frmClientes::filtra_documentos() {
    // Uses the same sign rule as calcula_documentos, so selecting every row adds up in the same
    // way as the balance. Column 4 is the amount.
    suma_seleccion(4, [](const QString& tipo, bool todos) { return signo_documento(tercero_clientes(), tipo, todos); });
}

// The row is checked with es_ninguno before its type is read, as the type decides which form is
// opened.
void frmClientes::abre_documento() {
    const int fila = fila_actual(lvDocumentos);
    if (modelo_documentos_->es_ninguno(fila)) return;
    abre_fila_documento(formulario_de_documento(modelo_documentos_->tipo(fila)));
}

// The tab is recognised by its list. The last branch takes whatever is neither statistics nor
// accumulations, so a further analysis tab would need a branch of its own before it.
void frmClientes::imprime_pestana(QTreeView* lista, bool seleccion) {
    const QString cliente = codigo_y_nombre();
    QString titulo, subtitulo;
    if (lista == lvEstadisticas) {
        titulo = QStringLiteral("Estadísticas del cliente : ") + cliente;
        subtitulo = rango_estadisticas();
    } else if (lista == lvAcumulados) {
        titulo = QStringLiteral("Acumulados del cliente : ") + cliente;
        subtitulo = etiObra[0]->text() + QLatin1Char(' ') + comObra[0]->currentText();
    } else {
        titulo = QStringLiteral("Documentos del Cliente: ") + cliente;
        subtitulo = etiObra[1]->text() + QLatin1Char(' ') + comObra[1]->currentText();
    }
    imprime_analisis(lista, titulo, subtitulo, seleccion);
}

// --- Links ---------------------------------------------------------------------------------------

void frmClientes::abre_documento_nuevo(const QString& ventana, const QString& documento) {
    try {
        // The pointer owns the new window until it is shown, so an error while the properties are
        // being set destroys it instead of leaving it hidden in memory.
        std::unique_ptr<QWidget> w(crea_ventana_o_avisa(ventana));
        if (!w) return;
        // The properties go in before the window is shown, so it already knows the document and
        // the client when it appears.
        fija_propiedad(w.get(), QStringLiteral("NombreDocumento"), documento);
        fija_propiedad(w.get(), QStringLiteral("CrearConObra"), true);
        fija_propiedad(w.get(), QStringLiteral("CodigoObra"), QString());
        fija_propiedad(w.get(), QStringLiteral("ClienteObra"), codigo_en_pantalla());
        // release gives up ownership; from here on this method no longer deletes the window.
        muestra_ventana(w.release(), false);
    } catch (...) {
        muestra_error();
    }
}

void frmClientes::nuevo_albaran() { abre_documento_nuevo(QStringLiteral("frmDocVentas"), QStringLiteral("Albaranes de Venta")); }

void frmClientes::nueva_factura() { abre_documento_nuevo(QStringLiteral("frmFacVentas"), QStringLiteral("Facturas de Venta")); }

void frmClientes::precios_cliente() { abre_precios(QStringLiteral("frmPreciosVentaClientes")); }

// --- Keys ----------------------------------------------------------------------------------------

bool frmClientes::tecla_propia(QKeyEvent* e) {
    // The keypad flag is masked out, and the exact comparison means that Ctrl with Shift or Alt
    // does not count.
    const bool ctrl = (e->modifiers() & ~Qt::KeypadModifier) == Qt::ControlModifier;
    QWidget* foco = QApplication::focusWidget();
    switch (e->key()) {
    // As their ribbon buttons: on the stored client only.
    case Qt::Key_A: if (ctrl) { pulsa_boton(QStringLiteral("A&lbarán")); return true; } break;
    // pulsa_boton is given the button's caption, ampersand included, so it has to match the text
    // passed to ribbon_tercero in construye.
    case Qt::Key_F: if (ctrl) { pulsa_boton(QStringLiteral("&Factura")); return true; } break;
    case Qt::Key_F4:
        if (foco && foco->property("indiceCampo").isValid()) {
            // Without the right to the master tables the key is swallowed, so no other handler
            // acts on it.
            if (!permiso(entidad().derecho_maestros)) return true;
            const int i = foco->property("indiceCampo").toInt();
            // The search opens for zone, representative and payment method. Any other numbered box
            // swallows F4 without doing anything.
            if (maestros_.contains(i)) boton_campo(i, 0);
            return true;
        }
        break;
    case Qt::Key_F5:
        if (sin_modificadores(e)) {
            switch (tabFichero->currentIndex()) {
            // F5 is used up here even when exige_guardado refuses. On the other tabs it goes on to
            // VentanaTercero.
            case Obras: if (exige_guardado()) carga_obras(); return true;
            default: break;
            }
        }
        break;
    default: break;
    }
    // Reached by every key not answered above, including A and F without Ctrl.
    return VentanaTercero::tecla_propia(e);
}

}  // namespace tarnex
