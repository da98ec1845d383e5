#include "printing/disenador/frmFormatosDocumentos.h"

#include "core/base/EstadoPrograma.h"
#include "core/base/Mensajes.h"
#include "core/config/Configuracion.h"
#include "core/data/ModBasedatos.h"
#include "core/data/PermisosUsuario.h"
#include "core/platform/ModCmnDlg.h"
#include "core/platform/modImagenesAyuda.h"
#include "core/platform/modRutinasAPI.h"
#include "core/text/Formato.h"
#include "core/text/MensajesEstandar.h"
#include "core/widgets/CamposTexto.h"
#include "core/widgets/RegistroVentanas.h"
#include "core/widgets/RutinasVentanas.h"
#include "core/widgets/modSelImprimir.h"
#include "printing/document_printer/ImpresionDocumento.h"
#include "printing/formatos/CatalogoCampos.h"
#include "printing/html/DocumentoHtml.h"
#include "ui/controls/ACPRibbon.h"
#include "ui/controls/ColoresControles.h"
#include "ui/controls/ListaImagenes.h"
#include "ui/controls/RutinasMantenimiento.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QDir>
#include <QFontDatabase>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QStyle>
#include <QTabWidget>
#include <QTableWidget>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace tarnex {

using namespace formatos;

namespace {

const QString Caption = QStringLiteral("Formatos de Impresión de Documentos");
const QString PreguntaCambios =
    QStringLiteral("El formato actual ha sufrido modificaciones. ¿Desea guardar los cambios?");

constexpr std::array<int, ColumnasElemento> AnchosPorDefecto = {2300, 1800, 850, 750, 900,
                                                                 1500, 700,  850, 850, 850,
                                                                 1050, 1000, 1300};
const std::array<const char*, ColumnasElemento> Titulos = {
    "Campo",  "Texto",   "Horizontal", "Vertical",       "Alineacion",   "Fuente", "Tamaño",
    "Negrita", "Cursiva", "Subrayado", "Fin Horizontal", "Fin Vertical", "Color"};

// Twips per pixel of the screen the window stands on.
double twips_por_pixel(const QWidget* w) {
    const int dpi = w ? w->logicalDpiX() : 96;
    return 1440.0 / (dpi > 0 ? dpi : 96);
}

QColor color_de(qint32 valor, qint32 defecto) {
    return color_control(valor == 0 ? defecto : valor);
}

bool columna_numero(int c) {
    return c == 2 || c == 3 || c == 10 || c == 11;
}

QString texto_lista(qint32 codigo) {
    return formatea(codigo, std::nullopt, 4, true);
}

// Keys as the old key-press events numbered them: 8, 13, 27 and the character, else -1.
int caracter(const QKeyEvent* e) {
    return codigo_tecla(e);
}

}  // namespace

frmFormatosDocumentos::frmFormatosDocumentos(QWidget* padre) : VentanaRegistro(padre) {
    setWindowFlag(Qt::Window);
    setObjectName(QStringLiteral("frmFormatosDocumentos"));
    setWindowTitle(Caption);
    activa_al_mostrar();
    color_ventana_ = color_de(estado().ColorVentana, 13749688);
    color_datos_ = color_de(estado().ColorDatos, 14351097);
    try {
        construye();
        inicio_rejilla();
        muestra_registro();
    } catch (const std::exception& e) {
        carga_fallida();
        muestra_error(e);
    }
}

frmFormatosDocumentos::~frmFormatosDocumentos() = default;

// ------------------------------------------------------------------------------------------
// Set-up

void frmFormatosDocumentos::construye() {
    construye_pestanas();
    auto* raiz = static_cast<QVBoxLayout*>(layout());
    raiz->setContentsMargins(4, 0, 4, 4);
    raiz->setSpacing(4);
    construye_ficha();
    construye_botones();
    connect(lvLista, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem* item, int) {
        clic_lista(item, QStringLiteral("No se encontró el formato "));
    });

    construye_editores();

    // Kinds, fonts and the fixed lists.
    comFichero->blockSignals(true);
    for (const TipoDocumento& t : tipos_documento()) comFichero->addItem(t.nombre);
    comFichero->blockSignals(false);
    QStringList fuentes = estado().FuentesPantalla;
    if (fuentes.isEmpty()) fuentes = QFontDatabase::families();
    comFuente->addItems(fuentes);
    comAlineacion->addItems({QStringLiteral("Izquierda"), QStringLiteral("Derecha")});
    comSiNo->addItems({QStringLiteral("No"), QStringLiteral("Si")});
    comColor->addItems(nombres_colores());
    resize(1120, 800);
}

void frmFormatosDocumentos::construye_ficha() {
    QWidget* ficha = pagina_ficha();
    auto* v = new QVBoxLayout(ficha);
    v->setContentsMargins(6, 6, 6, 6);
    v->setSpacing(5);

    const auto etiqueta = [this, ficha](int i, const QString& texto) {
        auto* l = new QLabel(texto, ficha);
        l->setObjectName(QStringLiteral("etiCampo%1").arg(i));
        etiCampo[static_cast<std::size_t>(i)] = l;
        return l;
    };
    const auto campo = [this, ficha](int i, int ancho) {
        auto* e = new QLineEdit(ficha);
        e->setObjectName(QStringLiteral("bdCampo%1").arg(i));
        e->setMaxLength(longitud_campo(i));
        if (ancho > 0) e->setFixedWidth(ancho);
        QPalette p = e->palette();
        p.setColor(QPalette::Base, color_datos_);
        e->setPalette(p);
        if (campo_medida(i)) e->setAlignment(Qt::AlignRight);
        bdCampo[static_cast<std::size_t>(i)] = e;
        connect(e, &QLineEdit::textChanged, this, [this] {
            if (!mostrando_) marca_modificado();
        });
        return e;
    };
    const auto cm = [ficha] { return new QLabel(QStringLiteral("cm."), ficha); };

    // Code, description, kind.
    auto* f1 = new QHBoxLayout;
    f1->addWidget(etiqueta(0, QStringLiteral("Código:")));
    f1->addWidget(campo(0, 60));
    f1->addSpacing(12);
    f1->addWidget(etiqueta(1, QStringLiteral("Descripción:")));
    f1->addWidget(campo(1, 300));
    f1->addSpacing(12);
    auto* etiFichero = new QLabel(QStringLiteral("Fichero:"), ficha);
    f1->addWidget(etiFichero);
    comFichero = new QComboBox(ficha);
    comFichero->setObjectName(QStringLiteral("comFichero"));
    comFichero->setMinimumContentsLength(30);
    etiFichero->setBuddy(comFichero);
    f1->addWidget(comFichero);
    f1->addStretch();
    v->addLayout(f1);
    connect(comFichero, &QComboBox::currentIndexChanged, this, [this] { comFichero_Click(); });

    // Page measures.
    auto* f2 = new QHBoxLayout;
    const std::array<std::pair<int, const char*>, 4> medidas = {
        {{2, "Ancho:"}, {3, "Alto:"}, {4, "Alto Cabecera:"}, {5, "Alto Pie:"}}};
    for (const auto& [i, texto] : medidas) {
        f2->addWidget(etiqueta(i, QString::fromUtf8(texto)));
        f2->addWidget(campo(i, 70));
        f2->addWidget(cm());
        f2->addSpacing(16);
    }
    f2->addStretch();
    v->addLayout(f2);

    // Images.
    auto* imagenes = new QGridLayout;
    imagenes->setHorizontalSpacing(6);
    for (int n = 0; n < 3; ++n) {
        const int i = 6 + n * 3;
        imagenes->addWidget(etiqueta(i, QStringLiteral("Imagen %1:").arg(n + 1)), n, 0);
        imagenes->addWidget(campo(i, 0), n, 1);
        const std::array<std::pair<const char*, const char*>, 3> botones = {
            {{"btnAbrir", "Busca un archivo de imagen"},
             {"btnEditar", "Edita el archivo de imagen"},
             {"btnBorrar", "Elimina el archivo de imagen"}}};
        const std::array<QStyle::StandardPixmap, 3> iconos = {
            QStyle::SP_DialogOpenButton, QStyle::SP_FileIcon, QStyle::SP_DialogDiscardButton};
        for (int b = 0; b < 3; ++b) {
            auto* t = new QToolButton(ficha);
            t->setObjectName(QStringLiteral("%1%2").arg(QString::fromLatin1(botones[static_cast<std::size_t>(b)].first)).arg(i));
            t->setToolTip(QString::fromUtf8(botones[static_cast<std::size_t>(b)].second));
            t->setAccessibleName(t->toolTip());
            t->setIcon(style()->standardIcon(iconos[static_cast<std::size_t>(b)]));
            t->setFocusPolicy(Qt::NoFocus);
            imagenes->addWidget(t, n, 2 + b);
            t->setProperty("indice_imagen", i);
            t->setProperty("accion_imagen", b);
        }
        imagenes->addWidget(etiqueta(i + 1, QStringLiteral("Horizontal:")), n, 5);
        imagenes->addWidget(campo(i + 1, 60), n, 6);
        imagenes->addWidget(cm(), n, 7);
        imagenes->addWidget(etiqueta(i + 2, QStringLiteral("Vertical:")), n, 8);
        imagenes->addWidget(campo(i + 2, 60), n, 9);
        imagenes->addWidget(cm(), n, 10);
    }
    imagenes->setColumnStretch(1, 1);
    v->addLayout(imagenes);

    // Options and the QR frame.
    auto* opciones = new QHBoxLayout;
    auto* casillas = new QGridLayout;
    const auto casilla = [this, ficha](Opcion o, const char* nombre, const char* texto) {
        auto* c = new QCheckBox(QString::fromUtf8(texto), ficha);
        c->setObjectName(QString::fromLatin1(nombre));
        chk[static_cast<std::size_t>(o)] = c;
        connect(c, &QCheckBox::stateChanged, this, [this] {
            if (!mostrando_) marca_modificado();
        });
        return c;
    };
    casillas->addWidget(casilla(Opcion::Tamano, "chkTamaño", "Tamaño Página según Impresora"), 0, 0);
    casillas->addWidget(casilla(Opcion::Horizontal, "chkHorizontal", "Impresión en Horizontal"), 0, 1);
    casillas->addWidget(casilla(Opcion::Ordenar, "chkOrdenar", "Ordenar Artículos por Referencia"), 0, 2);
    casillas->addWidget(casilla(Opcion::Detalle, "chkDetalle", "Detalle de Albaranes en Factura"), 1, 0);
    casillas->addWidget(casilla(Opcion::Cabecera, "chkCabecera", "Sin Cabecera de Albarán"), 1, 1);
    casillas->addWidget(casilla(Opcion::Solo1, "chkSolo1", "Cabecera solo en Página 1"), 1, 2);
    casillas->addWidget(casilla(Opcion::DetalleCompuesto, "chkDetalleCompuesto",
                                "Detalle de Articulos Compuestos"), 2, 0);
    auto* obs = new QHBoxLayout;
    obs->addWidget(casilla(Opcion::ObsAlb, "chkObsAlb", "Incluir Observadciones de Albaran"));
    QLineEdit* observa = campo(15, 130);
    observa->setAccessibleName(QStringLiteral("Texto de las observaciones de albarán"));
    obs->addWidget(observa);
    obs->addStretch();
    casillas->addLayout(obs, 2, 1, 1, 2);
    opciones->addLayout(casillas, 1);

    fraQr = new QGroupBox(QStringLiteral(" Configuración Qr "), ficha);
    fraQr->setObjectName(QStringLiteral("fraQr"));
    auto* qr = new QGridLayout(fraQr);
    qr->addWidget(casilla(Opcion::UrlQr, "ChkUrlQr", "Mostrar Texto qr:"), 0, 0, 1, 2);
    chk[static_cast<std::size_t>(Opcion::UrlQr)]->setLayoutDirection(Qt::RightToLeft);
    chk[static_cast<std::size_t>(Opcion::UrlQr)]->setVisible(false);
    qr->addWidget(etiqueta(19, QStringLiteral("Corte url Qr:")), 0, 2);
    qr->addWidget(campo(19, 40), 0, 3);
    qr->addWidget(etiqueta(17, QStringLiteral("Tamaño Qr:")), 1, 0);
    qr->addWidget(campo(17, 50), 1, 1);
    qr->addWidget(etiqueta(18, QStringLiteral("Margen Qr:")), 1, 2);
    qr->addWidget(campo(18, 50), 1, 3);
    opciones->addWidget(fraQr);
    v->addLayout(opciones);

    // Import and export, then the bands.
    auto* f9 = new QHBoxLayout;
    f9->addStretch();
    btnImportar = new QPushButton(QStringLiteral("Importar Formato"), ficha);
    btnImportar->setObjectName(QStringLiteral("mnuOpcionesForDocDetalle2"));
    btnExportar = new QPushButton(QStringLiteral("Exportar Formato"), ficha);
    btnExportar->setObjectName(QStringLiteral("mnuOpcionesForDocDetalle"));
    f9->addWidget(btnImportar);
    f9->addWidget(btnExportar);
    v->addLayout(f9);
    connect(btnImportar, &QPushButton::clicked, this, [this] { importar_formato(); });
    connect(btnExportar, &QPushButton::clicked, this, [this] { exportar_formato(); });

    tabFichero = new QTabWidget(ficha);
    tabFichero->setObjectName(QStringLiteral("tabFichero"));
    tabFichero->addTab(construye_banda(Banda::Cabecera), QStringLiteral("&1. Cabecera"));
    tabFichero->addTab(construye_banda(Banda::Detalle), QStringLiteral("&2. Detalle"));
    tabFichero->addTab(construye_banda(Banda::Pie), QStringLiteral("&3. Pie"));
    connect(tabFichero, &QTabWidget::currentChanged, this, [this] { tabFichero_Click(); });
    v->addWidget(tabFichero, 1);

    for (int i = 0; i < CamposCabecera; ++i) {
        QLineEdit* e = bdCampo[static_cast<std::size_t>(i)];
        if (!e) continue;
        if (QLabel* l = etiCampo[static_cast<std::size_t>(i)]) l->setBuddy(e);
    }
    // Each position field says which picture it belongs to.
    for (int n = 0; n < 3; ++n) {
        bdCampo[static_cast<std::size_t>(7 + n * 3)]->setAccessibleName(
            QStringLiteral("Horizontal imagen %1").arg(n + 1));
        bdCampo[static_cast<std::size_t>(8 + n * 3)]->setAccessibleName(
            QStringLiteral("Vertical imagen %1").arg(n + 1));
    }
}

QWidget* frmFormatosDocumentos::construye_banda(Banda b) {
    static const std::array<const char*, 3> rejillas = {"gridCabecera", "gridDetalle", "gridPie"};
    static const std::array<const char*, 3> prefijos = {"Cab", "Det", "Pie"};
    const auto k = static_cast<std::size_t>(b);
    auto* pagina = new QWidget(this);
    auto* h = new QHBoxLayout(pagina);
    h->setContentsMargins(4, 4, 4, 4);
    auto* g = new QTableWidget(1, ColumnasElemento, pagina);
    g->setObjectName(QString::fromLatin1(rejillas[k]));
    g->setAccessibleName(QStringLiteral("Elementos de %1").arg(nombre_banda(b)));
    g->setEditTriggers(QAbstractItemView::NoEditTriggers);
    g->setSelectionMode(QAbstractItemView::NoSelection);
    g->verticalHeader()->setVisible(false);
    g->verticalHeader()->setDefaultSectionSize(20);
    g->horizontalHeader()->setHighlightSections(false);
    g->setStyleSheet(QStringLiteral("QHeaderView::section { background-color: #0000FF; color: "
                                    "white; border: 1px solid #6060FF; padding: 2px; }"));
    QPalette p = g->palette();
    p.setColor(QPalette::Base, color_datos_);
    g->setPalette(p);
    grids[k] = g;
    h->addWidget(g, 1);

    auto* botones = new QVBoxLayout;
    auto* nuevo = new QPushButton(QStringLiteral("Nueva Línea "), pagina);
    nuevo->setObjectName(QStringLiteral("btn%1Nuevo").arg(QString::fromLatin1(prefijos[k])));
    nuevo->setToolTip(QStringLiteral("Nueva Línea (Ctrl+N, F5, +)"));
    auto* elimina = new QPushButton(QStringLiteral("Elimina Línea "), pagina);
    elimina->setObjectName(QStringLiteral("btn%1Eliminar").arg(QString::fromLatin1(prefijos[k])));
    elimina->setToolTip(QStringLiteral("Elimina Línea (Ctrl+E)"));
    btnNuevo[k] = nuevo;
    btnEliminar[k] = elimina;
    botones->addWidget(nuevo);
    botones->addWidget(elimina);
    botones->addStretch();
    h->addLayout(botones);
    connect(nuevo, &QPushButton::clicked, this, [this, b] {
        nueva_linea(b);
        marca_modificado();
    });
    connect(elimina, &QPushButton::clicked, this, [this, b] {
        elimina_linea(b);
        marca_modificado();
    });
    connect(g, &QTableWidget::cellDoubleClicked, this, [this, g](int, int) { abre_editor(g, 32); });
    connect(g, &QTableWidget::currentCellChanged, this,
            [this, g](int, int, int fila, int columna) { rejilla_deja_celda(g, fila, columna); });
    return pagina;
}

void frmFormatosDocumentos::construye_botones() {
    using O = OrdenRegistro;
    // The standard buttons, with the tool tips of this window.
    const auto estandar = [this](O orden, const char* categoria, const char* ayuda = nullptr) {
        BotonRegistro b = boton(orden, QString::fromLatin1(categoria));
        if (ayuda) b.ayuda = QString::fromUtf8(ayuda);
        return b;
    };
    const std::vector<BotonRegistro> botones = {
        estandar(O::Guardar, "1", "Guardar (Ctrl+G)"),
        estandar(O::Cancelar, "1", "Cancelar (Ctrl+C)"),
        estandar(O::Anadir, "1", "Añadir (Ctrl+D)"),
        estandar(O::Eliminar, "1", "Eliminar (Ctrl+M)"),
        estandar(O::Primero, "2"),
        estandar(O::Anterior, "2", "Anterior (Ctrl+flecha izq.)"),
        estandar(O::Siguiente, "2", "Siguiente (Ctrl+flecha der.)"),
        estandar(O::Ultimo, "2"),
        estandar(O::Actualizar, "3"),
        estandar(O::Buscar, "3", "Buscar (Ctrl+B)"),
        estandar(O::Duplicar, "3"),
        {QStringLiteral("3"), QStringLiteral("&V.Previa"), 43, QStringLiteral("Vista Previa"),
         [this] { vista_previa(); }, false, O::Otra},
        {QStringLiteral("3"), QStringLiteral("&Imprimir"), 31, QStringLiteral("Prueba de Impresión"),
         [this] { prueba_impresion(); }, false, O::Imprimir},
        {QStringLiteral("4"), QStringLiteral("A&yuda"), 27, QStringLiteral("Ayuda (F1)"),
         [this] { AbrirAyuda(objectName()); }, false, O::Ayuda},
        estandar(O::Salir, "4", "Salir (Ctrl+S)"),
    };
    TeclasRegistro teclas;
    teclas.pestanas = true;
    VentanaRegistro::construye_ribbon(grupos_registro(), botones, teclas);
}

void frmFormatosDocumentos::construye_editores() {
    Pic1 = new QFrame(this);
    Pic1->setObjectName(QStringLiteral("Pic1"));
    Pic1->setStyleSheet(QStringLiteral("#Pic1 { border: 2px solid #FF8000; background: white; }"));
    auto* l = new QVBoxLayout(Pic1);
    l->setContentsMargins(2, 2, 2, 2);
    txtEdit = new QLineEdit(Pic1);
    txtEdit->setObjectName(QStringLiteral("txtEdit"));
    txtEdit->setAccessibleName(QStringLiteral("Valor de la celda"));
    txtEdit->setFrame(false);
    txtEdit->setMaxLength(255);
    QFont negrita = txtEdit->font();
    negrita.setBold(true);
    txtEdit->setFont(negrita);
    l->addWidget(txtEdit);
    Pic1->hide();
    connect(txtEdit, &QLineEdit::textChanged, this, [this] {
        if (!mostrando_ && Pic1->isVisible()) marca_modificado();
    });

    const auto lista = [this](const char* nombre, const char* accesible) {
        auto* c = new QComboBox(this);
        c->setObjectName(QString::fromLatin1(nombre));
        c->setAccessibleName(QString::fromUtf8(accesible));
        QPalette p = c->palette();
        p.setColor(QPalette::Base, color_datos_);
        c->setPalette(p);
        c->hide();
        connect(c, &QComboBox::currentIndexChanged, this, [this, c] {
            if (!mostrando_ && c->isVisible()) marca_modificado();
        });
        return c;
    };
    comCampo = lista("comCampo", "Campo");
    comFuente = lista("comFuente", "Fuente");
    comAlineacion = lista("comAlineacion", "Alineación");
    comSiNo = lista("comSiNo", "Si o No");
    comColor = lista("comColor", "Color");
}

void frmFormatosDocumentos::inicio_rejilla() {
    const double tpp = twips_por_pixel(this);
    for (Banda b : Bandas) {
        QTableWidget* g = rejilla(b);
        g->setColumnCount(ColumnasElemento);
        QStringList titulos;
        for (const char* t : Titulos) titulos << QString::fromUtf8(t);
        g->setHorizontalHeaderLabels(titulos);
        for (int c = 0; c < ColumnasElemento; ++c) {
            int ancho = AnchosPorDefecto[static_cast<std::size_t>(c)];
            const QString guardado =
                GetSetting(QStringLiteral("Opciones"),
                           QStringLiteral("AnchoCol%1%2Documentos").arg(c).arg(nombre_banda(b)));
            int pixeles = static_cast<int>(ancho / tpp + 0.5);
            if (!guardado.isEmpty()) {
                pixeles = static_cast<int>(a_largo(guardado) / tpp + 0.5);
            } else {
                // The default widths must never cut their heading on a larger screen font.
                const int titulo = g->horizontalHeader()->fontMetrics().horizontalAdvance(
                                       QString::fromUtf8(Titulos[static_cast<std::size_t>(c)])) + 16;
                pixeles = std::max(pixeles, titulo);
            }
            g->setColumnWidth(c, pixeles);
        }
    }
}

// ------------------------------------------------------------------------------------------
// State

QTableWidget* frmFormatosDocumentos::rejilla(Banda b) const {
    return grids[static_cast<std::size_t>(b)];
}

void frmFormatosDocumentos::limpia_todo() {
    oculta_editores();
    const bool antes = mostrando_;
    mostrando_ = true;
    for (QLineEdit* e : bdCampo)
        if (e) e->clear();
    comFichero->blockSignals(true);
    comFichero->setCurrentIndex(0);
    comFichero->blockSignals(false);
    for (QTableWidget* g : grids) {
        g->clearContents();
        g->setRowCount(1);
        prepara_fila(g, 0);
        g->setCurrentCell(0, 0);
    }
    mostrando_ = antes;
}

void frmFormatosDocumentos::habilita_todo(bool si) {
    for (QLineEdit* e : bdCampo)
        if (e) e->setEnabled(si);
    comFichero->setEnabled(si);
}

QLineEdit* frmFormatosDocumentos::campo_codigo() const { return bdCampo[0]; }

QWidget* frmFormatosDocumentos::foco_registro() const { return bdCampo[1]; }

void frmFormatosDocumentos::muestra_codigo(qint32 codigo) {
    mostrado_ = codigo;
    muestra_registro();
}

void frmFormatosDocumentos::muestra_registro() {
    try {
        BaseDatos& bd = base_datos_empresa();
        if (!mostrado_ || !existe_formato(bd, *mostrado_)) mostrado_ = primer_formato(bd);
    } catch (const std::exception& e) {
        muestra_error(e);
        return;
    }
    HayRegistros = mostrado_.has_value();
    if (!HayRegistros) fichero_mostrado_.clear();
    VentanaRegistro::muestra_registro();
}

void frmFormatosDocumentos::carga_registro() {
    std::optional<FormatoDocumento> f;
    try {
        f = lee_formato(base_datos_empresa(), *mostrado_);
    } catch (const std::exception& e) {
        muestra_error(e);
        return;
    }
    if (f) muestra_pantalla(pantalla_de_formato(*f), *f);
}

void frmFormatosDocumentos::muestra_pantalla(const PantallaFormato& p, const FormatoDocumento& f) {
    oculta_editores();
    mostrando_ = true;
    for (QTableWidget* g : grids) g->setUpdatesEnabled(false);
    fichero_mostrado_ = f.fichero();
    for (int i = 0; i < CamposCabecera; ++i)
        if (QLineEdit* e = bdCampo[static_cast<std::size_t>(i)]) e->setText(p.campo(i));
    // A kind that is none of the list shows as typed text, and saving asks for a real one.
    const int k = comFichero->findText(p.fichero, Qt::MatchExactly | Qt::MatchCaseSensitive);
    comFichero->blockSignals(true);
    comFichero->setCurrentIndex(k);
    comFichero->blockSignals(false);
    comFichero_Click();
    chk[static_cast<std::size_t>(Opcion::UrlQr)]->setVisible(true);
    for (int o = 0; o < Opciones; ++o) {
        const Casilla& c = p.opciones[static_cast<std::size_t>(o)];
        chk[static_cast<std::size_t>(o)]->setCheckState(c.valor == 1 ? Qt::Checked : Qt::Unchecked);
        chk[static_cast<std::size_t>(o)]->setEnabled(c.activa);
    }
    const TipoDocumento* tipo = tipo_documento(p.fichero);
    const bool tres = !tipo || tipo->tres_bandas;
    tabFichero->setTabEnabled(1, tres);
    tabFichero->setTabEnabled(2, tres);
    for (Banda b : Bandas) llena_rejilla(rejilla(b), p.banda(b));
    if (ListaCargada) selecciona_en_lista(f.codigo());
    for (QTableWidget* g : grids) g->setUpdatesEnabled(true);
    mostrando_ = false;
}

void frmFormatosDocumentos::llena_rejilla(QTableWidget* g, const std::vector<FilaBanda>& filas) {
    g->blockSignals(true);
    g->clearContents();
    g->setRowCount(static_cast<int>(filas.size()));
    for (int r = 0; r < static_cast<int>(filas.size()); ++r) {
        const QColor fondo = r % 2 == 0 ? QColor(Qt::white) : color_ventana_;
        for (int c = 0; c < ColumnasElemento; ++c) {
            auto* item = new QTableWidgetItem(filas[static_cast<std::size_t>(r)][static_cast<std::size_t>(c)]);
            item->setBackground(fondo);
            item->setTextAlignment(Qt::AlignVCenter |
                                   (columna_numero(c) || c == 6 ? Qt::AlignRight : Qt::AlignLeft));
            g->setItem(r, c, item);
        }
    }
    g->setCurrentCell(0, 0);
    g->blockSignals(false);
}

PantallaFormato frmFormatosDocumentos::pantalla() const {
    PantallaFormato p;
    for (int i = 0; i < CamposCabecera; ++i)
        if (QLineEdit* e = bdCampo[static_cast<std::size_t>(i)]) p.campo(i) = e->text();
    p.fichero = comFichero->currentText();
    for (int o = 0; o < Opciones; ++o) {
        const QCheckBox* c = chk[static_cast<std::size_t>(o)];
        Casilla& k = p.opciones[static_cast<std::size_t>(o)];
        k.valor = c->checkState() == Qt::Checked ? 1 : (c->checkState() == Qt::PartiallyChecked ? 2 : 0);
        k.activa = c->isEnabled();
    }
    for (Banda b : Bandas) {
        const QTableWidget* g = rejilla(b);
        auto& filas = p.banda(b);
        for (int r = 0; r < g->rowCount(); ++r) {
            FilaBanda f;
            for (int c = 0; c < ColumnasElemento; ++c)
                f[static_cast<std::size_t>(c)] = celda(g, r, c);
            filas.push_back(f);
        }
    }
    return p;
}

QString frmFormatosDocumentos::codigo_propuesto() {
    try {
        const auto u = ultimo_formato(base_datos_empresa());
        return QString::number(u ? *u + 1 : 1);
    } catch (const std::exception& e) {
        muestra_error(e);
        return QStringLiteral("1");
    }
}

void frmFormatosDocumentos::no_disponible() {
    muestra_ventana_no_disponible();
}

// Writes the screen as a new format or over the stored one; false (after its message) when it
// could not be stored, the window left as it was.
bool frmFormatosDocumentos::escribe_registro(bool nuevo) {
    // An editor still open belongs to the screen being saved.
    if (editor_visible()) rejilla_recibe_foco(rejilla_visible());
    FormatoDocumento f;
    try {
        f = formato_de_pantalla(pantalla());
    } catch (const ErrorCeldaFormato& e) {
        MsgBox(e.mensaje(), Botones::Aceptar, Icono::Informacion, titulo());
        tabFichero->setCurrentIndex(static_cast<int>(e.banda));
        QTableWidget* g = rejilla(e.banda);
        g->setCurrentCell(e.fila - 1, static_cast<int>(e.columna));
        g->setFocus();
        return false;
    }
    try {
        escribe_formato(base_datos_empresa(), f, nuevo);
    } catch (const std::exception& e) {
        muestra_error(e);
        return false;
    }
    actualiza_lista(nuevo);
    return true;
}

// ------------------------------------------------------------------------------------------
// The format record

QString frmFormatosDocumentos::pregunta_modificaciones() const { return PreguntaCambios; }

// A format asked for by code that is not stored leaves the one on show, without a word.
QString frmFormatosDocumentos::texto_no_encontrado(const QString&) const { return QString(); }

QString frmFormatosDocumentos::derecho_anadir() const { return QStringLiteral("C132"); }
QString frmFormatosDocumentos::derecho_guardar() const { return QStringLiteral("C133"); }
QString frmFormatosDocumentos::derecho_eliminar() const { return QStringLiteral("C134"); }

bool frmFormatosDocumentos::valida(bool nuevo, bool duplicando) {
    if (nuevo && campo_obligatorio(bdCampo[0], etiCampo[0], titulo())) return false;
    if (campo_obligatorio(bdCampo[1], etiCampo[1], titulo())) return false;
    // A copy takes its own code and the kind on screen as they are.
    if (duplicando) return true;
    if (!tipo_documento(comFichero->currentText())) {
        MsgBox(QStringLiteral("Fichero:. Campo a rellenar obligatorio."), Botones::Aceptar,
               Icono::Informacion, titulo());
        comFichero->setFocus();
        return false;
    }
    if (!nuevo) return true;
    bool existe = false;
    try {
        existe = existe_formato(base_datos_empresa(), a_largo(bdCampo[0]->text()));
    } catch (const std::exception& e) {
        muestra_error(e);
        return false;
    }
    if (existe) {
        MsgBox(QStringLiteral("Este código ya existe."), Botones::Aceptar, Icono::Informacion, titulo());
        mostrando_ = true;
        bdCampo[0]->setText(codigo_propuesto());
        mostrando_ = false;
        bdCampo[0]->setFocus();
        return false;
    }
    return true;
}

bool frmFormatosDocumentos::escribe(bool nuevo) {
    const qint32 codigo = a_largo(bdCampo[0]->text());
    if (!escribe_registro(nuevo)) return false;
    mostrado_ = codigo;
    return true;
}

void frmFormatosDocumentos::propone_nuevo() {
    mostrando_ = true;
    bdCampo[0]->setText(codigo_propuesto());
    mostrando_ = false;
    tabLista->setCurrentIndex(0);
    bdCampo[0]->selectAll();
    comFichero_Click();
}

bool frmFormatosDocumentos::borra() {
    const Respuesta r = MsgBox(QStringLiteral("Confirma la eliminación del formato \n") +
                                   bdCampo[0]->text() + QStringLiteral(" - ") + bdCampo[1]->text(),
                               Botones::SiNo, Icono::Pregunta, titulo());
    if (r != Respuesta::Si) return false;
    const qint32 codigo = *mostrado_;
    BaseDatos& bd = base_datos_empresa();
    std::optional<qint32> despues = formato_anterior(bd, codigo);
    if (!despues) despues = formato_siguiente(bd, codigo);
    elimina_formato(bd, codigo);
    mostrado_ = despues;
    HayRegistros = despues.has_value();
    if (ListaCargada) quita_de_lista(codigo);
    return true;
}

void frmFormatosDocumentos::mueve(Movimiento m) {
    BaseDatos& bd = base_datos_empresa();
    std::optional<qint32> destino;
    switch (m) {
        case Movimiento::Primero:
            destino = primer_formato(bd);
            break;
        case Movimiento::Ultimo:
            destino = ultimo_formato(bd);
            break;
        case Movimiento::Anterior:
            if (mostrado_) destino = formato_anterior(bd, *mostrado_);
            break;
        case Movimiento::Siguiente:
            if (mostrado_) destino = formato_siguiente(bd, *mostrado_);
            break;
    }
    // Before the first or past the last, the format stays.
    if (destino) mostrado_ = destino;
}

void frmFormatosDocumentos::relee() {
    mostrado_ = formato_desde(base_datos_empresa(), a_largo(bdCampo[0]->text()));
    HayRegistros = mostrado_.has_value();
}

bool frmFormatosDocumentos::ve_a_codigo(const QString& codigo) {
    const qint32 c = a_largo(codigo);
    if (!existe_formato(base_datos_empresa(), c)) return false;
    mostrado_ = c;
    muestra_registro();
    return true;
}

QString frmFormatosDocumentos::elige_codigo() {
    return busca_en_tabla(TablaFormatos, QStringLiteral("Codigo"), QStringLiteral("Descripcion"), true,
                          QString());
}

QString frmFormatosDocumentos::duplica() {
    const QString respuesta = pide_codigo_copia(QStringLiteral("Introduzca el código del nuevo formato"),
                                                codigo_propuesto(), 6, true);
    if (respuesta.isEmpty()) return QString();
    const qint32 codigo = a_largo(respuesta);
    if (existe_formato(base_datos_empresa(), codigo)) {
        MsgBox(QStringLiteral("Ya existe un formato con ese código."), Botones::Aceptar,
               Icono::Informacion, titulo());
        return QString();
    }
    // The copy is the screen under the new code; the code on screen comes back when it fails.
    const QString anterior = bdCampo[0]->text();
    mostrando_ = true;
    bdCampo[0]->setText(respuesta);
    mostrando_ = false;
    if (!escribe_registro(true)) {
        mostrando_ = true;
        bdCampo[0]->setText(anterior);
        mostrando_ = false;
        return QString();
    }
    mostrado_ = codigo;
    return respuesta;
}

void frmFormatosDocumentos::otras_peticiones() {
    if (importacion_hecha_) {
        importacion_hecha_ = false;
        carga_lista();
    }
}

// ------------------------------------------------------------------------------------------
// Format commands

void frmFormatosDocumentos::vista_previa() {
    if (pregunta_guardar()) return;
    if (bdCampo[0]->text().isEmpty()) return;
    try {
        impresion::vista_previa_formato(a_largo(bdCampo[0]->text()));
    } catch (const std::exception& e) {
        muestra_error(e);
    }
}

void frmFormatosDocumentos::prueba_impresion() { imprimir(); }

void frmFormatosDocumentos::imprime_registro() {
    if (bdCampo[0]->text().isEmpty()) return;
    if (!dialogo_impresora(0)) return;
    const qint32 codigo = a_largo(bdCampo[0]->text());
    try {
        impresion::avisa_resultado(impresion::imprime_documento_formato(codigo, 0, true), codigo);
    } catch (const std::exception& e) {
        muestra_error(e);
    }
}

void frmFormatosDocumentos::exportar_formato() {
    // The file carries the format as stored: a new one not yet saved has nothing to export.
    bool guardado = false;
    try {
        guardado = !Creando && mostrado_ && existe_formato(base_datos_empresa(), *mostrado_);
    } catch (const std::exception& e) {
        muestra_error(e);
        return;
    }
    if (!guardado) {
        MsgBox(QStringLiteral("El formato no está guardado: guárdelo antes de exportarlo."),
               Botones::Aceptar, Icono::Informacion, titulo());
        return;
    }
    QObject* principal = estado().FormularioPrincipal;
    if (!principal ||
        principal->metaObject()->indexOfMethod("mnuOpcionesForDocDetalle_Click(int)") < 0) {
        no_disponible();
        return;
    }
    estado().FicheroExportarFormato = bdCampo[0]->text() + QStringLiteral("-") + bdCampo[1]->text();
    estado().FormatoExportar = *mostrado_;
    try {
        QMetaObject::invokeMethod(principal, "mnuOpcionesForDocDetalle_Click",
                                  Qt::DirectConnection, Q_ARG(int, 1));
    } catch (const std::exception& e) {
        muestra_error(e);
    }
    QDir::setCurrent(estado().CarpetaPrograma);
}

void frmFormatosDocumentos::importar_formato() {
    if (!permiso(QStringLiteral("C141"))) return;
    if (!ventana_registrada(QStringLiteral("frmImportacionDatos2"))) {
        no_disponible();
        return;
    }
    try {
        mensajes().puntero(Puntero::Espera);
        std::unique_ptr<QWidget> w(crea_ventana(QStringLiteral("frmImportacionDatos2")));
        fija_propiedad(w.get(), QStringLiteral("modelo"), 100);
        mensajes().puntero(Puntero::Normal);
        muestra_ventana(w.get(), true);
    } catch (const std::exception& e) {
        muestra_error(e);
    }
    if (importacion_hecha_) {
        importacion_hecha_ = false;
        carga_lista();
    }
}

// ------------------------------------------------------------------------------------------
// The list tab

void frmFormatosDocumentos::carga_lista() {
    ListaCargada = true;
    lvLista->clear();
    lvLista->setColumnCount(3);
    lvLista->setHeaderLabels({QStringLiteral("Código"), QStringLiteral("Descripcion"),
                              QStringLiteral("Fichero")});
    const double tpp = twips_por_pixel(this);
    lvLista->setColumnWidth(0, static_cast<int>(1100 / tpp));
    lvLista->setColumnWidth(1, static_cast<int>(3500 / tpp));
    lvLista->setColumnWidth(2, static_cast<int>(2500 / tpp));
    try {
        QList<QTreeWidgetItem*> filas;
        for (const ResumenFormato& r : lista_formatos(base_datos_empresa()))
            filas << new QTreeWidgetItem({texto_lista(r.codigo), r.descripcion, r.fichero});
        lvLista->addTopLevelItems(filas);
    } catch (const std::exception& e) {
        muestra_error(e);
    }
    ordenar_columna_lista(lvLista, 0);
    if (marca_columna(lvLista, 0) != 1) ordenar_columna_lista(lvLista, 0);
    if (mostrado_) selecciona_en_lista(*mostrado_);
}

void frmFormatosDocumentos::selecciona_en_lista(qint32 codigo) {
    const auto items = lvLista->findItems(texto_lista(codigo), Qt::MatchExactly, 0);
    if (items.isEmpty()) return;
    lvLista->setCurrentItem(items.first());
    lvLista->scrollToItem(items.first());
}

void frmFormatosDocumentos::quita_de_lista(qint32 codigo) {
    for (QTreeWidgetItem* i : lvLista->findItems(texto_lista(codigo), Qt::MatchExactly, 0)) delete i;
}

void frmFormatosDocumentos::actualiza_lista(bool nuevo) {
    if (!ListaCargada) return;
    const qint32 codigo = a_largo(bdCampo[0]->text());
    const QStringList valores = {texto_lista(codigo), bdCampo[1]->text(), comFichero->currentText()};
    if (nuevo) {
        lvLista->addTopLevelItem(new QTreeWidgetItem(valores));
        return;
    }
    for (QTreeWidgetItem* i : lvLista->findItems(texto_lista(codigo), Qt::MatchExactly, 0))
        for (int c = 0; c < 3; ++c) i->setText(c, valores[c]);
}

// ------------------------------------------------------------------------------------------
// Header fields, kind and options

void frmFormatosDocumentos::comFichero_Click() {
    const QString tipo = comFichero->currentText();
    const TipoDocumento* t = tipo_documento(tipo);
    const bool factura = t && t->opciones_factura;
    const bool antes = mostrando_;
    mostrando_ = true;
    for (Opcion o : {Opcion::Detalle, Opcion::Cabecera, Opcion::ObsAlb})
        chk[static_cast<std::size_t>(o)]->setEnabled(factura);
    bdCampo[15]->setEnabled(factura && comFichero->isEnabled());
    comCampo->blockSignals(true);
    comCampo->clear();
    try {
        comCampo->addItems(catalogo_campos(base_datos_empresa(), tipo, banda_visible()));
    } catch (const std::exception& e) {
        comCampo->addItems(elementos_dibujo());
    }
    comCampo->setCurrentIndex(0);
    comCampo->blockSignals(false);
    if (t) {
        tabFichero->setTabEnabled(1, t->tres_bandas);
        tabFichero->setTabEnabled(2, t->tres_bandas);
    }
    mostrando_ = antes;
    // Another kind than the stored one is a change of the format.
    if (!mostrando_ && !Creando && mostrado_ && tipo != fichero_mostrado_) marca_modificado();
}

void frmFormatosDocumentos::tabFichero_Click() {
    const bool antes = mostrando_;
    mostrando_ = true;
    comCampo->blockSignals(true);
    comCampo->clear();
    try {
        comCampo->addItems(catalogo_campos(base_datos_empresa(), comFichero->currentText(),
                                           banda_visible()));
    } catch (const std::exception&) {
        comCampo->addItems(elementos_dibujo());
    }
    comCampo->setCurrentIndex(0);
    comCampo->blockSignals(false);
    mostrando_ = antes;
}

void frmFormatosDocumentos::campo_tecla(int indice, QKeyEvent* e, bool& consumida) {
    const int k = caracter(e);
    if (k < 0) return;
    if (k == 13) {
        focusNextChild();
        consumida = true;
        return;
    }
    if (k == 27) {
        if (indice == 0 || (indice == 1 && !Creando)) cancelar();
        consumida = true;
        return;
    }
    int filtrada = k;
    if (indice == 0)
        filtrada = tecla_entera(k);
    else if (campo_medida(indice))
        filtrada = tecla_numerica(k, true, bdCampo[static_cast<std::size_t>(indice)]->text());
    if (filtrada == 0) {
        consumida = true;
        return;
    }
    if (filtrada != k) {
        bdCampo[static_cast<std::size_t>(indice)]->insert(QString(QChar(filtrada)));
        consumida = true;
    }
}

void frmFormatosDocumentos::campo_sale(int indice) {
    QLineEdit* e = bdCampo[static_cast<std::size_t>(indice)];
    if (indice == 0) {
        if (!Creando || e->text().isEmpty()) return;
        const qint32 codigo = a_largo(e->text());
        bool existe = false;
        try {
            existe = existe_formato(base_datos_empresa(), codigo);
        } catch (const std::exception& ex) {
            muestra_error(ex);
            return;
        }
        if (!existe) return;
        // Typing a stored code while creating goes to that format, after asking about the new one.
        if (pregunta_guardar()) return;
        muestra_codigo(codigo);
        return;
    }
    if (campo_medida(indice) && !e->text().isEmpty()) {
        const QString t = texto_medida(e->text());
        if (t != e->text()) e->setText(t);
    }
}

void frmFormatosDocumentos::imagen_abrir(int indice) {
    QLineEdit* e = bdCampo[static_cast<std::size_t>(indice)];
    estado().VentanaDialogo = this;
    estado().TituloDialogo = QStringLiteral("Abrir imagen");
    estado().FiltroDialogo = QStringLiteral("Archivos de imagen (*.bmp;*.gif;*.jpg)|*.bmp;*.gif;*.jpg");
    estado().FicheroDialogo = e->text();
    estado().CarpetaDialogo.clear();
    estado().IndiceFiltroDialogo = 0;
    QString elegido;
    try {
        dialogo_abrir_fichero();
        elegido = estado().FicheroDialogo;
    } catch (const std::exception& ex) {
        muestra_error(ex);
    }
    if (!elegido.isEmpty()) {
        e->setText(elegido);
        e->setFocus();
        focusNextChild();
    }
    if (!estado().CarpetaPrograma.isEmpty()) QDir::setCurrent(estado().CarpetaPrograma);
}

void frmFormatosDocumentos::imagen_editar(int indice) {
    const QString ruta = bdCampo[static_cast<std::size_t>(indice)]->text();
    if (!ruta.isEmpty()) abre_asociado(ruta, QStringLiteral("open"));
    if (!estado().CarpetaPrograma.isEmpty()) QDir::setCurrent(estado().CarpetaPrograma);
}

void frmFormatosDocumentos::imagen_borrar(int indice) {
    bdCampo[static_cast<std::size_t>(indice)]->clear();
}

// ------------------------------------------------------------------------------------------
// Band grids

Banda frmFormatosDocumentos::banda_visible() const {
    const int i = tabFichero ? tabFichero->currentIndex() : 0;
    return static_cast<Banda>(std::clamp(i, 0, 2));
}

QTableWidget* frmFormatosDocumentos::rejilla_visible() const {
    return rejilla(banda_visible());
}

QString frmFormatosDocumentos::celda(const QTableWidget* g, int fila, int columna) const {
    const QTableWidgetItem* i = g->item(fila, columna);
    return i ? i->text() : QString();
}

void frmFormatosDocumentos::fija_celda(QTableWidget* g, int fila, int columna, const QString& texto) {
    if (fila < 0 || fila >= g->rowCount() || columna < 0 || columna >= g->columnCount()) return;
    QTableWidgetItem* i = g->item(fila, columna);
    if (!i) {
        i = new QTableWidgetItem;
        i->setTextAlignment(Qt::AlignVCenter |
                            (columna_numero(columna) || columna == 6 ? Qt::AlignRight : Qt::AlignLeft));
        g->setItem(fila, columna, i);
    }
    i->setText(texto);
}

void frmFormatosDocumentos::colorea_fila(QTableWidget* g, int fila, const QColor& color) {
    for (int c = 0; c < ColumnasElemento; ++c) {
        fija_celda(g, fila, c, celda(g, fila, c));
        g->item(fila, c)->setBackground(color);
    }
}

void frmFormatosDocumentos::prepara_fila(QTableWidget* g, int fila) {
    constexpr int Tamano = static_cast<int>(Col::Tamano);
    if (celda(g, fila, Tamano).isEmpty()) fija_celda(g, fila, Tamano, QStringLiteral("10"));
}

void frmFormatosDocumentos::nueva_linea(Banda b) {
    QTableWidget* g = rejilla(b);
    for (QTableWidget* r : grids) r->setUpdatesEnabled(false);
    const int columna = std::max(g->currentColumn(), 0);
    const int actual = std::max(g->currentRow(), 0);
    if (celda(g, actual, 0).isEmpty()) {
        prepara_fila(g, actual);
        g->setCurrentCell(actual, columna);
    } else {
        const QTableWidgetItem* primero = g->item(actual, 0);
        const bool era_ventana = primero && primero->background().color() == color_ventana_;
        g->insertRow(actual + 1);
        colorea_fila(g, actual + 1, era_ventana ? QColor(Qt::white) : color_ventana_);
        prepara_fila(g, actual + 1);
        g->setCurrentCell(actual + 1, 0);
    }
    g->setFocus();
    for (QTableWidget* r : grids) r->setUpdatesEnabled(true);
}

void frmFormatosDocumentos::elimina_linea(Banda b) {
    QTableWidget* g = rejilla(b);
    for (QTableWidget* r : grids) r->setUpdatesEnabled(false);
    // An editor open on the row that goes is dropped with it.
    oculta_editores();
    const int actual = std::max(g->currentRow(), 0);
    g->blockSignals(true);
    if (g->rowCount() <= 1) {
        for (int c = 0; c < ColumnasElemento; ++c) fija_celda(g, 0, c, QString());
        prepara_fila(g, 0);
    } else {
        g->removeRow(actual);
    }
    g->setCurrentCell(std::min(actual, g->rowCount() - 1), 0);
    g->blockSignals(false);
    g->setFocus();
    for (QTableWidget* r : grids) r->setUpdatesEnabled(true);
}

QComboBox* frmFormatosDocumentos::lista_de_columna(int columna) const {
    switch (columna) {
        case 0:
            return comCampo;
        case 4:
            return comAlineacion;
        case 5:
            return comFuente;
        case 7:
        case 8:
        case 9:
            return comSiNo;
        case 12:
            return comColor;
        default:
            return nullptr;
    }
}

int frmFormatosDocumentos::indice_lista(const QComboBox* lista) const {
    const std::array<const QComboBox*, 5> l = {comCampo, comFuente, comAlineacion, comSiNo, comColor};
    for (std::size_t i = 0; i < l.size(); ++i)
        if (l[i] == lista) return static_cast<int>(i);
    return -1;
}

bool frmFormatosDocumentos::editor_visible() const {
    if (Pic1->isVisible()) return true;
    for (const QComboBox* c : {comCampo, comFuente, comAlineacion, comSiNo, comColor})
        if (c->isVisible()) return true;
    return false;
}

void frmFormatosDocumentos::oculta_editores() {
    if (!Pic1) return;
    Pic1->hide();
    for (QComboBox* c : {comCampo, comFuente, comAlineacion, comSiNo, comColor}) c->hide();
    avance_ = false;
}

void frmFormatosDocumentos::abre_editor(QTableWidget* g, int tecla) {
    const int columna = g->currentColumn();
    if (g->currentRow() < 0 || columna < 0) return;
    if (QComboBox* l = lista_de_columna(columna)) {
        abre_lista(g, l, tecla);
        return;
    }
    if (columna_numero(columna)) tecla = tecla_numerica(tecla, true, QString());
    abre_texto(g, tecla);
}

void frmFormatosDocumentos::abre_lista(QTableWidget* g, QComboBox* lista, int tecla) {
    if (tecla >= 0 && tecla <= 32) {
        const QString t = celda(g, g->currentRow(), g->currentColumn());
        if (t.isEmpty()) {
            lista->setCurrentIndex(0);
        } else {
            const int i = lista->findText(t, Qt::MatchExactly | Qt::MatchCaseSensitive);
            if (i >= 0) lista->setCurrentIndex(i);
        }
    }
    const QRect r = g->visualRect(g->model()->index(g->currentRow(), g->currentColumn()));
    const QPoint p = g->viewport()->mapTo(this, r.topLeft());
    lista->setGeometry(p.x(), p.y(), r.width(), lista->sizeHint().height());
    lista->show();
    lista->raise();
    EstadoLista& e = listas_[static_cast<std::size_t>(indice_lista(lista))];
    e.asentada = false;
    e.rejilla = g;
    e.fila = g->currentRow();
    e.columna = g->currentColumn();
    lista->setFocus();
}

void frmFormatosDocumentos::abre_texto(QTableWidget* g, int tecla) {
    const int fila = g->currentRow();
    const int columna = g->currentColumn();
    if (columna == 1) {
        const QString campo = celda(g, fila, 0);
        if (campo != TextoFijo && campo != Qr) return;
        txtEdit->setMaxLength(32767);
    }
    if (tecla >= 0 && tecla <= 32) {
        txtEdit->setText(celda(g, fila, columna));
        txtEdit->setCursorPosition(txtEdit->text().size());
    } else {
        txtEdit->setText(QString(QChar(tecla)));
        txtEdit->setCursorPosition(1);
    }
    const QRect r = g->visualRect(g->model()->index(fila, columna));
    const QPoint p = g->viewport()->mapTo(this, r.topLeft());
    const int alto = std::max(r.height(), txtEdit->sizeHint().height() + 4);
    Pic1->setGeometry(p.x(), p.y(), std::max(r.width(), 40), alto);
    rejilla_texto_ = g;
    Pic1->show();
    Pic1->raise();
    txtEdit->setFocus();
}

void frmFormatosDocumentos::rejilla_deja_celda(QTableWidget* g, int fila, int columna) {
    if (!Pic1->isVisible() || rejilla_texto_ != g) return;
    if (fila >= 0 && columna >= 0) {
        const QString t = txtEdit->text();
        fija_celda(g, fila, columna, columna_numero(columna) ? texto_celda_numero(t) : t);
    }
    Pic1->hide();
}

void frmFormatosDocumentos::rejilla_recibe_foco(QTableWidget* g) {
    if (!g) return;
    // A list left without a closing key goes back to the cell it was opened on, only while that
    // cell is still in the grid it came from.
    const std::array<QComboBox*, 5> l = {comCampo, comFuente, comAlineacion, comSiNo, comColor};
    for (std::size_t i = 0; i < l.size(); ++i) {
        EstadoLista& e = listas_[i];
        if (e.asentada) continue;
        if (e.rejilla == g && e.fila < g->rowCount()) fija_celda(g, e.fila, e.columna, l[i]->currentText());
        l[i]->hide();
        e.asentada = true;
        return;
    }
    if (!editor_visible()) return;
    const int fila = g->currentRow();
    const int columna = g->currentColumn();
    if (QComboBox* lista = lista_de_columna(columna); lista && lista->isVisible()) {
        fija_celda(g, fila, columna, lista->currentText());
    } else if (Pic1->isVisible() && rejilla_texto_ == g) {
        const QString t = txtEdit->text();
        if (columna == 1)
            fija_celda(g, fila, columna, t.left(255));
        else if (columna_numero(columna))
            fija_celda(g, fila, columna, texto_celda_numero(t));
        else
            fija_celda(g, fila, columna, t);
    }
    const bool avanza = avance_;
    oculta_editores();
    if (avanza && columna < ColumnasElemento - 1) g->setCurrentCell(fila, columna + 1);
}

void frmFormatosDocumentos::mueve_fila(QTableWidget* g, int delta) {
    const int destino = g->currentRow() + delta;
    if (destino >= 0 && destino < g->rowCount()) g->setCurrentCell(destino, g->currentColumn());
}

void frmFormatosDocumentos::tecla_lista(QComboBox* lista, QKeyEvent* e, bool& consumida) {
    QTableWidget* g = rejilla_visible();
    const int k = e->key();
    if (k != Qt::Key_Return && k != Qt::Key_Enter && k != Qt::Key_Escape && k != Qt::Key_Up &&
        k != Qt::Key_Down)
        return;
    consumida = true;
    EstadoLista& estado_lista = listas_[static_cast<std::size_t>(indice_lista(lista))];
    estado_lista.asentada = true;
    if (k == Qt::Key_Escape) {
        lista->hide();
        g->setFocus();
        return;
    }
    // The value goes into the cell it was opened on before anything moves.
    if (k == Qt::Key_Return || k == Qt::Key_Enter) avance_ = true;
    rejilla_recibe_foco(g);
    g->setFocus();
    if (k == Qt::Key_Up) mueve_fila(g, -1);
    if (k == Qt::Key_Down) mueve_fila(g, 1);
}

void frmFormatosDocumentos::tecla_texto(QKeyEvent* e, bool& consumida) {
    QTableWidget* g = rejilla_texto_ ? rejilla_texto_.data() : rejilla_visible();
    const int k = e->key();
    if (k == Qt::Key_Escape) {
        consumida = true;
        Pic1->hide();
        g->setFocus();
        return;
    }
    if (k == Qt::Key_Return || k == Qt::Key_Enter || k == Qt::Key_Up || k == Qt::Key_Down) {
        consumida = true;
        if (k == Qt::Key_Return || k == Qt::Key_Enter) avance_ = true;
        rejilla_recibe_foco(g);
        g->setFocus();
        if (k == Qt::Key_Up) mueve_fila(g, -1);
        if (k == Qt::Key_Down) mueve_fila(g, 1);
        return;
    }
    const int c = caracter(e);
    if (c < 32) return;
    const int columna = g->currentColumn();
    if (columna >= 2 && columna <= 11) {
        const int f = tecla_numerica(c, true, txtEdit->text());
        consumida = true;
        if (f != 0) txtEdit->insert(QString(QChar(f)));
    }
}

// ------------------------------------------------------------------------------------------
// Events

bool frmFormatosDocumentos::pagina_para_control(QWidget* foco) const {
    return std::find(grids.begin(), grids.end(), foco) != grids.end();
}

// The band keys: a new line on Ctrl+N, F5 or the keypad's "+", a line gone on Ctrl+E, as the
// buttons of the band on show do when they are enabled.
bool frmFormatosDocumentos::tecla_propia(QKeyEvent* e) {
    const Qt::KeyboardModifiers m = e->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier |
                                                      Qt::AltModifier);
    const bool ctrl = m == Qt::ControlModifier;
    const int k = e->key();
    const bool nueva = (ctrl && k == Qt::Key_N) || k == Qt::Key_F5 ||
                       (k == Qt::Key_Plus && (e->modifiers() & Qt::KeypadModifier));
    const bool quita = ctrl && k == Qt::Key_E;
    if (!nueva && !quita) return false;
    const Banda b = banda_visible();
    const auto& boton = nueva ? btnNuevo : btnEliminar;
    if (boton[static_cast<std::size_t>(b)]->isEnabled() && tabLista->currentIndex() == 0) {
        if (nueva) nueva_linea(b);
        else elimina_linea(b);
        marca_modificado();
    }
    return true;
}

bool frmFormatosDocumentos::tecla_control(QObject* objeto, QKeyEvent* e) {
    bool consumida = false;
    if (objeto == txtEdit) {
        tecla_texto(e, consumida);
    } else if (auto* c = qobject_cast<QComboBox*>(objeto); c && indice_lista(c) >= 0) {
        tecla_lista(c, e, consumida);
    } else if (objeto == comFichero) {
        const int k = caracter(e);
        if (k == 13) focusNextChild();
        consumida = k == 13 || k == 27;
    } else if (auto* ch = qobject_cast<QCheckBox*>(objeto); ch) {
        const int k = caracter(e);
        if (k == 13) focusNextChild();
        if (k >= 0 && e->key() != Qt::Key_Space) consumida = true;
    } else if (auto* g = qobject_cast<QTableWidget*>(objeto);
               g && std::find(grids.begin(), grids.end(), g) != grids.end()) {
        const int k = caracter(e);
        if (k == 8 || k == 13 || k >= 32) {
            abre_editor(g, k == 13 ? 13 : k);
            consumida = true;
        }
    } else {
        for (int i = 0; i < CamposCabecera; ++i)
            if (objeto == bdCampo[static_cast<std::size_t>(i)]) campo_tecla(i, e, consumida);
    }
    return consumida;
}

bool frmFormatosDocumentos::suceso_control(QObject* objeto, QEvent* evento) {
    if (evento->type() == QEvent::FocusIn) {
        if (auto* g = qobject_cast<QTableWidget*>(objeto);
            g && std::find(grids.begin(), grids.end(), g) != grids.end())
            rejilla_recibe_foco(g);
        for (QLineEdit* e : bdCampo)
            if (objeto == e) QMetaObject::invokeMethod(e, &QLineEdit::selectAll, Qt::QueuedConnection);
    } else if (evento->type() == QEvent::FocusOut) {
        for (int i = 0; i < CamposCabecera; ++i)
            if (objeto == bdCampo[static_cast<std::size_t>(i)]) campo_sale(i);
    } else if (evento->type() == QEvent::MouseButtonPress) {
        const QVariant indice = objeto->property("indice_imagen");
        if (!indice.isValid()) return false;
        if (static_cast<QMouseEvent*>(evento)->button() == Qt::LeftButton) {
            const int i = indice.toInt();
            switch (objeto->property("accion_imagen").toInt()) {
                case 0:
                    imagen_abrir(i);
                    break;
                case 1:
                    imagen_editar(i);
                    break;
                default:
                    imagen_borrar(i);
                    break;
            }
        }
        return true;
    }
    return false;
}

bool frmFormatosDocumentos::eventFilter(QObject* objeto, QEvent* evento) {
    // The record window's keys come first; what they leave goes to the control.
    if (VentanaRegistro::eventFilter(objeto, evento)) return true;
    const QEvent::Type tipo = evento->type();
    if (tipo != QEvent::KeyPress && tipo != QEvent::FocusIn && tipo != QEvent::FocusOut &&
        tipo != QEvent::MouseButtonPress)
        return false;
    auto* w = qobject_cast<QWidget*>(objeto);
    if (!CargaCorrecta || !w || w->window() != this) return false;
    if (tipo == QEvent::KeyPress) return tecla_control(objeto, static_cast<QKeyEvent*>(evento));
    return suceso_control(objeto, evento);
}

void frmFormatosDocumentos::guarda_anchos() {
    const double tpp = twips_por_pixel(this);
    for (Banda b : Bandas) {
        const QTableWidget* g = rejilla(b);
        for (int c = 0; c < ColumnasElemento; ++c)
            SaveSetting(QStringLiteral("Opciones"),
                        QStringLiteral("AnchoCol%1%2Documentos").arg(c).arg(nombre_banda(b)),
                        QString::number(static_cast<long>(g->columnWidth(c) * tpp + 0.5)));
    }
}

void frmFormatosDocumentos::closeEvent(QCloseEvent* e) {
    // The widths are kept even when the close is then cancelled.
    if (CargaCorrecta) {
        try {
            guarda_anchos();
        } catch (const std::exception& ex) {
            muestra_error(ex);
        }
        if (editor_visible()) rejilla_recibe_foco(rejilla_visible());
    }
    VentanaRegistro::closeEvent(e);
}

void frmFormatosDocumentos::showEvent(QShowEvent* e) {
    VentanaRegistro::showEvent(e);
    if (CargaCorrecta) centra_formulario(this, true);
}

}  // namespace tarnex
