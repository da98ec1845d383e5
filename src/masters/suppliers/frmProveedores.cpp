#include "masters/common/CalculoIban.h"
#include "masters/suppliers/frmProveedores.h"

#include "core/base/ErrorTarnex.h"
#include "core/base/EstadoPrograma.h"
#include "core/base/Mensajes.h"
#include "core/base/Reloj.h"
#include "core/config/Configuracion.h"
#include "core/data/BaseDatos.h"
#include "core/data/BusquedasClave.h"
#include "core/data/ModBasedatos.h"
#include "core/data/NumeracionDocumentos.h"
#include "core/data/TotalesDocumento.h"
#include "core/platform/ModCmnDlg.h"
#include "core/platform/modRutinasAPI.h"
#include "core/services/ContrasenaOpcion.h"
#include "core/services/FicherosEmpresa.h"
#include "core/text/Formato.h"
#include "core/text/ImporteLetra.h"
#include "core/text/MensajesEstandar.h"
#include "core/text/RutinasTexto.h"
#include "core/widgets/AbrirFormulario.h"
#include "core/widgets/CamposTexto.h"
#include "core/widgets/CompruebaCodigo.h"
#include "core/widgets/Impresora.h"
#include "core/widgets/RegistroVentanas.h"
#include "core/widgets/RutinasVentanas.h"
#include "masters/common/ControlesTercero.h"
#include "masters/common/GraficoAcumulados.h"
#include "masters/common/ListasAnalisis.h"
#include "masters/common/RejillaAnotaciones.h"
#include "ui/controls/RutinasMantenimiento.h"
#include "ui/controls/impresion/ImprimeLista.h"

#include <QApplication>
#include <QChartView>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTableWidget>
#include <QTimer>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace tarnex {

namespace {

const QString kTitulo = QStringLiteral("Proveedores");
const QString kTodos = QStringLiteral("[Todos]");

// Tabs by position.
enum Pestana { General, Comercial, Varios, Estadisticas, Acumulados, Documentos, Anotaciones };


}  // namespace

frmProveedores::frmProveedores(QWidget* parent) : VentanaMaestro(entidad_proveedores(), parent) {
    setObjectName(QStringLiteral("frmProveedores"));
    setWindowTitle(kTitulo);
    lee_nombres_moneda(NombreMonedaPrincipal, NombreMonedaSecundaria);
    construye();
    mensajes().puntero(Puntero::Normal);
    if (!carga_inicial()) return;
    try {
        carga_lista();
    } catch (...) {
        muestra_error();
    }
    muestra_registro();
}

// --- Building ----------------------------------------------------------------------------------

QWidget* frmProveedores::caja_campos(int lugar, const QString& marco) {
    auto* caja = new QGroupBox(marco);
    auto* grid = new QGridLayout(caja);
    int n = 0;
    for (const CampoProveedor& c : campos_proveedor()) {
        if (static_cast<int>(c.lugar) != lugar) continue;
        const int fila = n / 2;
        const int col = (n % 2) * 2;
        grid->addWidget(etiquetas_.value(c.caja), fila, col);
        grid->addWidget(campos_.value(c.caja), fila, col + 1);
        ++n;
    }
    grid->setColumnStretch(1, 1);
    grid->setColumnStretch(3, 1);
    return caja;
}

QWidget* frmProveedores::pagina_analisis(QTreeWidget*& lista, const char* nombre,
                                         const char* prefijo, void (frmProveedores::*calcula)(),
                                         QWidget*& barra) {
    auto* pagina = new QWidget;
    auto* vl = new QVBoxLayout(pagina);
    barra = new QWidget(pagina);
    auto* h = new QHBoxLayout(barra);
    h->setContentsMargins(0, 0, 0, 0);
    const QString p = QString::fromLatin1(prefijo);
    auto* bA = herramienta(barra, p + QStringLiteral("Actualizar"), QStringLiteral("Actualizar"));
    auto* bI = herramienta(barra, p + QStringLiteral("Imprimir"), QStringLiteral("Imprimir"));
    auto* bS = herramienta(barra, p + QStringLiteral("ImprimirSeleccion"), QStringLiteral("Imprimir Selección"));
    h->addWidget(bA);
    h->addWidget(bI);
    h->addWidget(bS);
    vl->addWidget(barra);
    lista = nueva_lista(pagina, nombre, {});
    vl->addWidget(lista, 1);
    connect(bA, &QToolButton::clicked, this, calcula);
    habilitables_ << bA << bI << bS << lista;
    return pagina;
}

void frmProveedores::construye() {
    const qint32 ventana = estado().ColorVentana;
    const qint32 datos = estado().ColorDatos;
    const bool modo_b = estado().ModoBActivo;
    construye_ribbon({
        {QStringLiteral("Plantilla"), 49, QStringLiteral("Plantilla Documentos"), [this] { PlantillaDocumento(); }},
        {QStringLiteral("&Duplicar"), 23, QStringLiteral("Duplicar"), [this] { duplicar(); }},
        {QStringLiteral("&Precios"), 33, QStringLiteral("Precios a Medida"), [this] { precios_proveedor(); }},
    });

    // The record boxes.
    for (const CampoProveedor& c : campos_proveedor()) {
        auto* etiqueta = new QLabel(QString::fromUtf8(c.texto), this);
        etiqueta->setObjectName(QStringLiteral("etiCampo(%1)").arg(c.caja));
        etiquetas_.insert(c.caja, etiqueta);
        if (c.caja == 19) {
            observaciones_ = new QPlainTextEdit(this);
            observaciones_->setObjectName(QStringLiteral("bdCampo(19)"));
            observaciones_->setProperty("indiceCampo", 19);
            observaciones_->setAccessibleName(etiqueta->text());
            observaciones_->setMaximumHeight(70);
            etiqueta->setBuddy(observaciones_);
            connect(observaciones_, &QPlainTextEdit::textChanged, this, [this] {
                if (!mostrando_) marca_modificado();
            });
            continue;
        }
        auto* e = new QLineEdit(this);
        e->setObjectName(QStringLiteral("bdCampo(%1)").arg(c.caja));
        e->setProperty("indiceCampo", c.caja);
        if (c.ancho > 0) e->setMaxLength(c.ancho);
        etiqueta->setBuddy(e);
        e->setAccessibleName(etiqueta->text());
        campos_.insert(c.caja, e);
        habilitables_ << e;
        const int indice = c.caja;
        connect(e, &QLineEdit::textChanged, this, [this, indice](const QString& t) {
            if (indice == 43) {
                const EstadoPrograma& s = estado();
                campo(43)->setToolTip(texto_riesgo_otra_moneda(a_simple(t), s.MonedaPrincipal,
                                                               s.RelacionMonedas, NombreMonedaPrincipal,
                                                               NombreMonedaSecundaria));
            }
            if (!mostrando_) marca_modificado();
        });
    }
    auto* nombre24 = new QLabel(this);
    nombre24->setObjectName(QStringLiteral("etiNombre(24)"));
    nombre24->setMinimumWidth(160);
    nombres_.insert(24, nombre24);
    habilitables_ << nombre24;

    auto marca = [this] { if (!mostrando_) marca_modificado(); };
    comImpuestos = new QComboBox(this);
    comImpuestos->setObjectName(QStringLiteral("comImpuestos"));
    comImpuestos->addItems(entradas_impuestos_proveedor());
    comImpuestos->setCurrentIndex(1);
    comPortes = new QComboBox(this);
    comPortes->setObjectName(QStringLiteral("comPortes"));
    comPortes->addItems({QStringLiteral("Debidos"), QStringLiteral("Pagados")});
    comPortes->setProperty("Tag", QStringLiteral("PRIMERO2"));
    for (QComboBox* c : {comImpuestos, comPortes}) connect(c, &QComboBox::activated, this, marca);
    habilitables_ << comImpuestos << comPortes;
    campo(24)->setProperty("Tag", QStringLiteral("PRIMERO1"));
    campo(47)->setProperty("Tag", QStringLiteral("ULTIMO"));

    // The picture buttons beside their fields.
    struct Boton {
        const char* nombre;
        int indice;
        int accion;
        const char* texto;
        const char* ayuda;
    };
    const Boton botones[] = {
        {"btnEmail", 11, 0, "@", "Envía un e-mail a la dirección indicada"},
        {"btnWeb", 12, 0, "www", "Abre la página web indicada"},
        {"btnAbrir", 18, 0, "...", "Busca un archivo de imagen"},
        {"btnEditar", 18, 1, "Ed.", "Edita el archivo de imagen"},
        {"btnBorrar", 18, 2, "X", "Elimina el archivo de imagen"},
        {"btnBuscar", 24, 0, "...", "Busca una forma de pago"},
        {"btnFichero", 24, 1, "F", "Muestra el fichero de formas de pago"},
        {"btnAñadir", 24, 2, "+", "Crea una forma de pago nueva"},
    };
    QMap<int, QHBoxLayout*> junto;
    for (const Boton& b : botones) {
        auto* t = herramienta(this, QString::fromUtf8(b.nombre) + QStringLiteral("(%1)").arg(b.indice),
                              QString::fromUtf8(b.texto));
        t->setToolTip(QString::fromUtf8(b.ayuda));
        t->setAccessibleName(QString::fromUtf8(b.ayuda));
        t->setFocusPolicy(Qt::NoFocus);
        habilitables_ << t;
        const int indice = b.indice;
        const int accion = b.accion;
        connect(t, &QToolButton::clicked, this, [this, indice, accion] { boton_campo(indice, accion); });
        if (!junto.contains(indice)) {
            auto* h = new QHBoxLayout;
            h->setSpacing(1);
            junto.insert(indice, h);
        }
        junto.value(indice)->addWidget(t);
    }
    updownCampo = new QSpinBox(this);
    updownCampo->setObjectName(QStringLiteral("updownCampo(21)"));
    updownCampo->setRange(0, 9);
    updownCampo->setAccessibleName(QStringLiteral("Tabla Dto. (0-9):"));
    updownCampo->setFixedWidth(44);
    updownCampo->setFocusPolicy(Qt::NoFocus);
    habilitables_ << updownCampo;
    connect(updownCampo, &QSpinBox::valueChanged, this, [this](int v) {
        if (!mostrando_ && campo(21)->text() != QString::number(v)) campo(21)->setText(QString::number(v));
    });

    // The list and the quick search.
    lvLista = nueva_lista(this, "lvLista", {QStringLiteral("Cod."), QStringLiteral("Razon Social")});
    lvLista->setSelectionMode(QAbstractItemView::SingleSelection);
    // One row height for all: a list of every supplier is laid out without measuring each row.
    lvLista->setUniformRowHeights(true);
    lvLista->setColumnWidth(0, twips(850));
    lvLista->setColumnWidth(1, twips(2250));
    ajusta_cabeceras(lvLista);
    lvLista->setMinimumWidth(twips(850 + 2250) + 24);
    lvLista->setMaximumWidth(twips(850 + 2250) + 60);
    connect(lvLista, &QTreeWidget::itemClicked, this, [this] { clic_lista(); });
    connect(lvLista->header(), &QHeaderView::sectionClicked, this,
            [this](int c) { ordenar_columna_lista(lvLista, c); });
    bdBusqueda = new QLineEdit(this);
    bdBusqueda->setObjectName(QStringLiteral("bdBusqueda"));
    bdBusqueda->setMaxLength(40);
    auto* etiLista = new QLabel(QStringLiteral("Lista (F12)"), this);
    etiLista->setBuddy(lvLista);
    auto* etiBusqueda = new QLabel(QStringLiteral("Búsqueda Directa (F6)"), this);
    etiBusqueda->setBuddy(bdBusqueda);
    bdBusqueda->setAccessibleName(etiBusqueda->text());

    // The twelve fields above the tabs.
    auto* cabecera = new QGridLayout;
    auto pon = [&](int caja, int fila, int col, int ancho = 1) {
        cabecera->addWidget(etiquetas_.value(caja), fila, col);
        cabecera->addWidget(campo(caja), fila, col + 1, 1, ancho);
    };
    pon(0, 0, 0);
    pon(13, 0, 2);
    pon(1, 1, 0, 3);
    pon(2, 2, 0, 3);
    pon(3, 3, 0, 3);
    auto* btnMapa = new QPushButton(QStringLiteral("Ver Mapa"), this);
    btnMapa->setObjectName(QStringLiteral("btnMapa"));
    btnMapa->setToolTip(QStringLiteral("Muestra el mapa del domicilio indicado"));
    cabecera->addWidget(btnMapa, 3, 4);
    pon(4, 4, 0);
    pon(5, 4, 2, 2);
    pon(6, 5, 0);
    pon(7, 5, 2, 2);
    pon(8, 6, 0);
    pon(9, 6, 2, 2);
    pon(10, 7, 0);
    cabecera->setColumnStretch(1, 1);
    cabecera->setColumnStretch(3, 2);
    connect(btnMapa, &QPushButton::clicked, this, [this] {
        abre_asociado(direccion_mapa_proveedor(
            GetSetting(QStringLiteral("Opciones"), QStringLiteral("ServidorMapas"), QStringLiteral("https://www.google.es")),
            campo(6)->text(), campo(5)->text(), campo(4)->text(), campo(3)->text()));
    });

    tabFichero = new QTabWidget(this);
    tabFichero->setObjectName(QStringLiteral("tabFichero"));

    // 1. General.
    auto* general = new QWidget;
    auto* gl = new QGridLayout(general);
    int fila = 0;
    auto linea = [&](int caja, int col, QLayout* extra = nullptr) {
        gl->addWidget(etiquetas_.value(caja), fila, col);
        if (!extra) {
            gl->addWidget(campo(caja), fila, col + 1);
            return;
        }
        auto* h = new QHBoxLayout;
        h->addWidget(campo(caja), 1);
        h->addLayout(extra);
        gl->addLayout(h, fila, col + 1);
    };
    linea(17, 0);
    linea(14, 2);
    ++fila;
    linea(11, 0, junto.value(11));
    linea(12, 2, junto.value(12));
    ++fila;
    auto* tabla = new QHBoxLayout;
    tabla->addWidget(updownCampo);
    tabla->addStretch();
    campo(21)->setMaximumWidth(40);
    linea(21, 0, tabla);
    auto* pct = new QHBoxLayout;
    pct->addWidget(new QLabel(QStringLiteral("%"), general));
    pct->addStretch();
    campo(22)->setMaximumWidth(80);
    linea(22, 2, pct);
    ++fila;
    linea(15, 0);
    linea(16, 2);
    ++fila;
    linea(18, 0, junto.value(18));
    auto* etiImpuestos = new QLabel(QStringLiteral("Impuestos:"), general);
    etiImpuestos->setBuddy(comImpuestos);
    gl->addWidget(etiImpuestos, fila, 2);
    gl->addWidget(comImpuestos, fila, 3);
    ++fila;
    gl->addWidget(etiquetas_.value(19), fila, 0, Qt::AlignTop);
    gl->addWidget(observaciones_, fila, 1, 2, 1);
    ImagenProveedor = new QLabel(general);
    ImagenProveedor->setObjectName(QStringLiteral("ImagenProveedor"));
    ImagenProveedor->setToolTip(QStringLiteral("Vista previa de la imagen del proveedor"));
    ImagenProveedor->setAccessibleName(ImagenProveedor->toolTip());
    ImagenProveedor->setFixedSize(120, 90);
    ImagenProveedor->setScaledContents(true);
    ImagenProveedor->setFrameShape(QFrame::Box);
    gl->addWidget(ImagenProveedor, fila, 3, 2, 1, Qt::AlignLeft | Qt::AlignTop);
    fila += 2;
    cmbOpcionesProDetalle = new QComboBox(general);
    cmbOpcionesProDetalle->setObjectName(QStringLiteral("cmbOpcionesProDetalle"));
    cmbOpcionesProDetalle->setAccessibleName(QStringLiteral("Opciones del proveedor"));
    cmbOpcionesProDetalle->addItems({QStringLiteral("Elegir..."), QStringLiteral("Detalle de Compras"),
                                     QStringLiteral("Etiquetas"), QStringLiteral("Nuevo Albarán"),
                                     QStringLiteral("Nueva Factura")});
    gl->addWidget(cmbOpcionesProDetalle, fila, 1, Qt::AlignLeft);
    gl->setColumnStretch(1, 1);
    gl->setColumnStretch(3, 1);
    gl->setRowStretch(fila + 1, 1);
    habilitables_ << ImagenProveedor << cmbOpcionesProDetalle;
    connect(cmbOpcionesProDetalle, &QComboBox::activated, this, &frmProveedores::opcion_detalle);
    tabFichero->addTab(pagina_desplazable(general), QStringLiteral("&1. General"));

    // 2. Comercial: the bank data.
    auto* comercial = new QWidget;
    auto* vc = new QVBoxLayout(comercial);
    auto* bancos = new QGroupBox(QStringLiteral("Datos Bancarios"), comercial);
    auto* bl = new QGridLayout(bancos);
    auto pon_b = [&](int caja, int f, int c, int ancho = 1) {
        bl->addWidget(etiquetas_.value(caja), f, c);
        bl->addWidget(campo(caja), f, c + 1, 1, ancho);
    };
    bl->addWidget(etiquetas_.value(24), 0, 0);
    auto* pago = new QHBoxLayout;
    campo(24)->setMaximumWidth(50);
    pago->addWidget(campo(24));
    pago->addLayout(junto.value(24));
    pago->addWidget(nombre24, 1);
    bl->addLayout(pago, 0, 1, 1, 3);
    for (int i : {25, 26}) campo(i)->setMaximumWidth(50);
    pon_b(25, 1, 0);
    pon_b(26, 1, 2);
    pon_b(27, 2, 0, 3);
    pon_b(28, 3, 0, 3);
    pon_b(29, 4, 0);
    pon_b(30, 4, 2);
    pon_b(31, 5, 0);
    pon_b(32, 5, 2);
    auto* cuenta = new QHBoxLayout;
    const int anchos[] = {60, 60, 60, 40, 120};
    int a = 0;
    for (int i : {48, 33, 34, 35, 36}) {
        cuenta->addWidget(etiquetas_.value(i));
        campo(i)->setFixedWidth(anchos[a++]);
        cuenta->addWidget(campo(i));
    }
    cuenta->addStretch();
    bl->addLayout(cuenta, 6, 0, 1, 4);
    auto* cmdCalculoIban = new QPushButton(QStringLiteral("Calcular IBAN"), bancos);
    cmdCalculoIban->setObjectName(QStringLiteral("cmdCalculoIban"));
    bl->addWidget(cmdCalculoIban, 7, 0, 1, 2, Qt::AlignLeft);
    bl->setColumnStretch(1, 1);
    bl->setColumnStretch(3, 1);
    connect(cmdCalculoIban, &QPushButton::clicked, this, &frmProveedores::calcula_iban);
    vc->addWidget(bancos);
    vc->addStretch();
    tabFichero->addTab(pagina_desplazable(comercial), QStringLiteral("&2. Comercial"));

    // 3. Varios.
    auto* varios = new QWidget;
    auto* vv = new QVBoxLayout(varios);
    QWidget* envio = caja_campos(static_cast<int>(LugarProveedor::Envio), QStringLiteral("Datos de Envío"));
    auto* etiPortes = new QLabel(QStringLiteral("Portes:"), envio);
    etiPortes->setBuddy(comPortes);
    static_cast<QGridLayout*>(envio->layout())->addWidget(etiPortes, 60, 0);
    static_cast<QGridLayout*>(envio->layout())->addWidget(comPortes, 60, 1, Qt::AlignLeft);
    vv->addWidget(envio);
    vv->addWidget(caja_campos(static_cast<int>(LugarProveedor::Varios), QStringLiteral("Varios")));
    vv->addWidget(caja_campos(static_cast<int>(LugarProveedor::Libres), QStringLiteral("Campos Libres")));
    vv->addStretch();
    tabFichero->addTab(pagina_desplazable(varios), QStringLiteral("&3. Varios"));

    // The date range and the other companies of the analysis tabs.
    auto rango = [this](QWidget* padre, QHBoxLayout* h, int chk, int desde, int hasta,
                        std::function<void()> limpia) {
        chkFecha[chk] = new QCheckBox(padre);
        chkFecha[chk]->setObjectName(QStringLiteral("chkFecha(%1)").arg(chk));
        chkFecha[chk]->setAccessibleName(QStringLiteral("Filtrar por fechas"));
        h->addWidget(chkFecha[chk]);
        for (int i : {desde, hasta}) {
            etiFecha[i] = new QLabel(i == desde ? QStringLiteral("Desde") : QStringLiteral("Hasta"), padre);
            etiFecha[i]->setObjectName(QStringLiteral("etiFecha(%1)").arg(i));
            texFecha[i] = new QLineEdit(padre);
            texFecha[i]->setObjectName(QStringLiteral("texFecha(%1)").arg(i));
            texFecha[i]->setMaxLength(10);
            texFecha[i]->setFixedWidth(90);
            texFecha[i]->setEnabled(false);
            etiFecha[i]->setEnabled(false);
            etiFecha[i]->setBuddy(texFecha[i]);
            h->addWidget(etiFecha[i]);
            h->addWidget(texFecha[i]);
            QLineEdit* caja = texFecha[i];
            connect(caja, &QLineEdit::textChanged, this, limpia);
            connect(caja, &QLineEdit::editingFinished, this, [caja] { comprueba_fecha(caja); });
        }
        connect(chkFecha[chk], &QCheckBox::toggled, this, [this, desde, hasta, limpia](bool on) {
            limpia();
            for (int i : {desde, hasta}) {
                etiFecha[i]->setEnabled(on);
                texFecha[i]->setEnabled(on);
            }
            if (on) texFecha[desde]->setFocus();
        });
    };
    auto incluir = [this](QWidget* padre, QHBoxLayout* h, int i, std::function<void()> limpia) {
        chkIncluir[i] = new QCheckBox(QStringLiteral("Incluir &otras empresas."), padre);
        chkIncluir[i]->setObjectName(QStringLiteral("chkIncluir(%1)").arg(i));
        connect(chkIncluir[i], &QCheckBox::toggled, this, limpia);
        h->addWidget(chkIncluir[i]);
    };
    auto boton = [](QWidget* barra, const char* nombre) {
        return barra->findChild<QToolButton*>(QString::fromLatin1(nombre));
    };

    // 4. Estadísticas.
    QWidget* barra = nullptr;
    QWidget* est = pagina_analisis(lvEstadisticas, "lvEstadisticas", "toolEstadisticas",
                                   &frmProveedores::calcula_estadisticas, barra);
    {
        auto* h = static_cast<QHBoxLayout*>(barra->layout());
        h->addSpacing(12);
        rango(barra, h, 1, 2, 3, [this] { limpia_estadisticas(); });
        h->addSpacing(12);
        incluir(barra, h, 0, [this] { limpia_estadisticas(); });
        h->addStretch();
        lvEstadisticas->setColumnCount(2);
        lvEstadisticas->setHeaderLabels({QString(), QString()});
        lvEstadisticas->setColumnWidth(0, twips(modo_b ? 2300 : 2000));
        lvEstadisticas->setColumnWidth(1, twips(2000));
        lvEstadisticas->headerItem()->setTextAlignment(1, Qt::AlignRight);
        auto imprime_est = [this](bool sel) {
            const QString sub = chkFecha[1]->isChecked()
                ? etiFecha[2]->text() + QLatin1Char(' ') + texFecha[2]->text() + QLatin1Char(' ') +
                      etiFecha[3]->text() + QLatin1Char(' ') + texFecha[3]->text()
                : QString();
            imprime(lvEstadisticas, QStringLiteral("Estadísticas del proveedor : ") + campo(0)->text() +
                                        QStringLiteral(" - ") + campo(1)->text(), sub, sel);
        };
        connect(boton(barra, "toolEstadisticasImprimir"), &QToolButton::clicked, this, [=] { imprime_est(false); });
        connect(boton(barra, "toolEstadisticasImprimirSeleccion"), &QToolButton::clicked, this,
                [=] { imprime_est(true); });
    }
    tabFichero->addTab(est, QStringLiteral("&4. Estadísticas"));

    // 5. Acumulados: the list, or the chart of one of its amount columns.
    QWidget* acu = pagina_analisis(lvAcumulados, "lvAcumulados", "toolAcumulados",
                                   &frmProveedores::calcula_acumulados, barra);
    {
        auto* h = static_cast<QHBoxLayout*>(barra->layout());
        auto* tTabla = herramienta(barra, QStringLiteral("toolAcumuladosTabla"), QStringLiteral("Tabla"));
        auto* tGrafico = herramienta(barra, QStringLiteral("toolAcumuladosGrafico"), QStringLiteral("Gráfico"));
        h->insertWidget(0, tGrafico);
        h->insertWidget(0, tTabla);
        habilitables_ << tTabla << tGrafico;
        h->addSpacing(12);
        incluir(barra, h, 1, [this] { limpia_acumulados(); });
        h->addStretch();
        lvAcumulados->setHeaderLabels(columnas_acumulados(modo_b));
        for (int c = 1; c < lvAcumulados->columnCount(); ++c) {
            lvAcumulados->setColumnWidth(c, twips(c % 2 ? 1100 : 2300));
            lvAcumulados->headerItem()->setTextAlignment(c, Qt::AlignRight);
        }
        lvAcumulados->setColumnWidth(0, 130);
        ajusta_cabeceras(lvAcumulados);
        comAcumulados1 = new QComboBox(acu);
        comAcumulados1->setObjectName(QStringLiteral("comAcumulados1"));
        comAcumulados1->addItems({QStringLiteral("Facturas de Compra"), QStringLiteral("Pagos a Proveedores")});
        if (modo_b) comAcumulados1->addItems({QStringLiteral("Notas de Compra"), QStringLiteral("Pagos de Notas")});
        comAcumulados2 = new QComboBox(acu);
        comAcumulados2->setObjectName(QStringLiteral("comAcumulados2"));
        comAcumulados2->addItems(GraficoAcumulados::tipos());
        auto* lado = new QVBoxLayout;
        const QString textos[2] = {QStringLiteral("Datos a mostrar:"), QStringLiteral("Tipo de Gráfico:")};
        QComboBox* combos[2] = {comAcumulados1, comAcumulados2};
        for (int i = 0; i < 2; ++i) {
            etiAcumulados[i] = new QLabel(textos[i], acu);
            etiAcumulados[i]->setObjectName(QStringLiteral("etiAcumulados(%1)").arg(i));
            etiAcumulados[i]->setBuddy(combos[i]);
            etiAcumulados[i]->hide();
            combos[i]->hide();
            lado->addWidget(etiAcumulados[i]);
            lado->addWidget(combos[i]);
            connect(combos[i], &QComboBox::activated, this, [this] { dibuja_grafico(); });
        }
        lado->addStretch();
        auto* cuerpo = new QHBoxLayout;
        acu->layout()->removeWidget(lvAcumulados);
        cuerpo->addWidget(lvAcumulados, 1);
        cuerpo->addLayout(lado);
        static_cast<QVBoxLayout*>(acu->layout())->addLayout(cuerpo, 1);
        auto ver = [this, cuerpo, acu](bool grafico) {
            // The chart is made the first time it is asked for: most users never draw it.
            if (grafico && !graAcumulados) {
                graAcumulados = new GraficoAcumulados(acu);
                graAcumulados->setObjectName(QStringLiteral("graAcumulados"));
                graAcumulados->setAccessibleName(QStringLiteral("Gráfico de acumulados"));
                cuerpo->insertWidget(1, graAcumulados, 1);
                dibuja_grafico();
            }
            if (!graAcumulados) return;
            lvAcumulados->setVisible(!grafico);
            graAcumulados->setVisible(grafico);
            for (int i = 0; i < 2; ++i) etiAcumulados[i]->setVisible(grafico);
            comAcumulados1->setVisible(grafico);
            comAcumulados2->setVisible(grafico);
        };
        connect(tTabla, &QToolButton::clicked, this, [=] { ver(false); });
        connect(tGrafico, &QToolButton::clicked, this, [=] { ver(true); });
        auto imprime_acu = [this](bool sel) {
            imprime(lvAcumulados, QStringLiteral("Acumulados del proveedor : ") + campo(0)->text() +
                                      QStringLiteral(" - ") + campo(1)->text(), {}, sel);
        };
        connect(boton(barra, "toolAcumuladosImprimir"), &QToolButton::clicked, this, [=] { imprime_acu(false); });
        connect(boton(barra, "toolAcumuladosImprimirSeleccion"), &QToolButton::clicked, this,
                [=] { imprime_acu(true); });
    }
    tabFichero->addTab(acu, QStringLiteral("&5. Acumulados"));

    // 6. Documentos.
    QWidget* doc = pagina_analisis(lvDocumentos, "lvDocumentos", "toolDocumentos",
                                   &frmProveedores::calcula_documentos, barra);
    {
        auto* h = static_cast<QHBoxLayout*>(barra->layout());
        auto* tVer = herramienta(barra, QStringLiteral("toolDocumentosVer"), QStringLiteral("Ver Documento"));
        h->insertWidget(1, tVer);
        habilitables_ << tVer;
        connect(tVer, &QToolButton::clicked, this, &frmProveedores::abre_documento);
        auto* l = new QLabel(QStringLiteral("Mostrar Documentos:"), barra);
        l->setObjectName(QStringLiteral("Label6"));
        comTipDocumentos = new QComboBox(barra);
        comTipDocumentos->setObjectName(QStringLiteral("comTipDocumentos"));
        comTipDocumentos->addItems(tipos_documentos_proveedor(modo_b));
        l->setBuddy(comTipDocumentos);
        h->addSpacing(12);
        h->addWidget(l);
        h->addWidget(comTipDocumentos);
        h->addStretch();
        habilitables_ << comTipDocumentos;
        auto* filtros = new QWidget(doc);
        auto* h2 = new QHBoxLayout(filtros);
        h2->setContentsMargins(0, 0, 0, 0);
        rango(filtros, h2, 0, 0, 1, [this] { limpia_documentos(); });
        h2->addSpacing(12);
        incluir(filtros, h2, 2, [this] { limpia_documentos(); });
        h2->addStretch();
        static_cast<QVBoxLayout*>(doc->layout())->insertWidget(1, filtros);
        lvDocumentos->setHeaderLabels({QStringLiteral("Documento"), QStringLiteral("Numero"),
                                       QStringLiteral("Fecha"), QStringLiteral("Importe")});
        const int anchos[] = {1800, 850, 1050, 1200};
        for (int c = 0; c < 4; ++c) lvDocumentos->setColumnWidth(c, twips(anchos[c]));
        ajusta_cabeceras(lvDocumentos);
        connect(comTipDocumentos, &QComboBox::activated, this, [this] {
            limpia_documentos();
            const bool todos = comTipDocumentos->currentText() == kTodos;
            Label50->setText(todos ? QStringLiteral("Saldo:") : QStringLiteral("Suma:"));
            Label51->setText(todos ? QStringLiteral("Saldo Seleccionados:") : QStringLiteral("Suma Seleccionados:"));
        });
        connect(lvDocumentos, &QTreeWidget::itemDoubleClicked, this, &frmProveedores::abre_documento);
        connect(lvDocumentos, &QTreeWidget::itemClicked, this, &frmProveedores::filtra_documentos);
        connect(lvDocumentos->header(), &QHeaderView::sectionClicked, this,
                [this](int c) { ordenar_columna_lista(lvDocumentos, c); });
        auto* saldos = new QHBoxLayout;
        for (int i : {50, 51}) {
            auto* t = new QLabel(i == 50 ? QStringLiteral("Saldo:") : QStringLiteral("Saldo Seleccionados:"), doc);
            t->setObjectName(QStringLiteral("Label%1").arg(i));
            (i == 50 ? Label50 : Label51) = t;
            auto* n = new QLabel(doc);
            n->setObjectName(QStringLiteral("etiNombre(%1)").arg(i));
            n->setMinimumWidth(110);
            n->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
            n->setFrameShape(QFrame::Panel);
            n->setFrameShadow(QFrame::Sunken);
            nombres_.insert(i, n);
            saldos->addWidget(t);
            saldos->addWidget(n);
            saldos->addSpacing(20);
        }
        saldos->addStretch();
        static_cast<QVBoxLayout*>(doc->layout())->addLayout(saldos);
        auto imprime_doc = [this](bool sel) {
            imprime(lvDocumentos, QStringLiteral("Documentos del Proveedor: ") + campo(0)->text() +
                                      QStringLiteral(" - ") + campo(1)->text(), {}, sel);
        };
        connect(boton(barra, "toolDocumentosImprimir"), &QToolButton::clicked, this, [=] { imprime_doc(false); });
        connect(boton(barra, "toolDocumentosImprimirSeleccion"), &QToolButton::clicked, this,
                [=] { imprime_doc(true); });
    }
    tabFichero->addTab(doc, QStringLiteral("&6. Documentos"));

    // 7. Anotaciones.
    rejilla_ = new RejillaAnotaciones;
    // Colours not set yet (0) read as white rather than black.
    rejilla_->fija_colores(ventana != 0 ? ventana : 0xFFFFFF, datos != 0 ? datos : 0xFFFFFF);
    connect(rejilla_, &RejillaAnotaciones::cambiado, this, [this] { if (!mostrando_) marca_modificado(); });
    connect(rejilla_, &RejillaAnotaciones::imprimir, this, [this] {
        rejilla_->imprime(QStringLiteral("Proveedor ") + campo(0)->text() + QStringLiteral(" - ") + campo(1)->text());
    });
    connect(rejilla_, &RejillaAnotaciones::exportar_hoja, this, [this] { rejilla_->exporta_hoja(campo(0)->text()); });
    connect(rejilla_, &RejillaAnotaciones::exportar_documento, this,
            [this] { rejilla_->exporta_documento(campo(0)->text()); });
    tabFichero->addTab(rejilla_, QStringLiteral("&7. Anotaciones"));
    connect(tabFichero, &QTabWidget::currentChanged, this, &frmProveedores::pestana_elegida);

    // Together.
    auto* izquierda = new QVBoxLayout;
    izquierda->addWidget(etiBusqueda);
    izquierda->addWidget(bdBusqueda);
    izquierda->addWidget(etiLista);
    izquierda->addWidget(lvLista, 1);
    auto* derecha = new QVBoxLayout;
    derecha->addLayout(cabecera);
    derecha->addWidget(tabFichero, 1);
    auto* cuerpo = new QHBoxLayout;
    cuerpo->addLayout(izquierda);
    cuerpo->addLayout(derecha, 1);
    auto* todo = new QVBoxLayout(this);
    todo->setContentsMargins(4, 4, 4, 8);
    todo->addWidget(widget_ribbon());
    auto* titulo = new QLabel(kTitulo, this);
    titulo->setObjectName(QStringLiteral("etiTitulo"));
    QFont f = titulo->font();
    f.setPointSize(f.pointSize() + 4);
    f.setBold(true);
    titulo->setFont(f);
    todo->addWidget(titulo);
    todo->addLayout(cuerpo, 1);
    if (ventana != 0) setStyleSheet(QStringLiteral("frmProveedores { background: %1; }").arg(color_rgb(ventana).name()));
    if (datos != 0) {
        const QString fondo = QStringLiteral("QLineEdit { background: %1; }").arg(color_rgb(datos).name());
        for (QLineEdit* e : campos_) e->setStyleSheet(fondo);
        for (QLineEdit* e : texFecha) e->setStyleSheet(fondo);
        bdBusqueda->setStyleSheet(fondo);
    }
    // Enter and Tab walk the fields in the order of their tabs.
    QWidget* anterior = campo(0);
    auto sigue = [&](QWidget* w) {
        setTabOrder(anterior, w);
        anterior = w;
    };
    for (int i : {13, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 17, 14, 11, 12, 21, 22, 15, 16, 18})
        sigue(campo(i));
    sigue(comImpuestos);
    sigue(observaciones_);
    for (int i : {24, 25, 26, 27, 28, 29, 30, 31, 32, 48, 33, 34, 35, 36}) sigue(campo(i));
    sigue(comPortes);
    for (int i : {37, 38, 39, 40, 41, 42, 43, 44, 45, 46, 47}) sigue(campo(i));
    resize(1150, 760);
}

// --- Record ----------------------------------------------------------------------------------

void frmProveedores::muestra_campos(const QVariantMap& fila) {
    mostrando_ = true;
    limpia_estadisticas();
    limpia_acumulados();
    limpia_documentos();
    for (const CampoProveedor& c : campos_proveedor()) {
        const QString texto = texto_campo_proveedor(c, fila.value(QString::fromUtf8(c.campo)));
        if (c.caja == 19) observaciones_->setPlainText(texto);
        else campo(c.caja)->setText(texto);
    }
    updownCampo->setValue(qBound(0, campo(21)->text().toInt(), 9));
    nombres_.value(24)->setText(descripcion_codigo(QStringLiteral("Formas de Pago"), a_largo(campo(24)->text()),
                                                   QStringLiteral("Nombre"), false, true));
    // An unknown stored tax letter selects nothing and is written back as it was.
    impuestos_guardado_ = fila.value(QStringLiteral("Impuestos"));
    comImpuestos->setCurrentIndex(posicion_impuestos_proveedor(impuestos_guardado_));
    comPortes->setCurrentIndex(fila.value(QStringLiteral("Portes")).toString() == QLatin1String("D") ? 0 : 1);
    muestra_imagen();
    if (QTreeWidgetItem* f = filas_lista_.value(codigo_lista_proveedor(a_largo(campo(0)->text())))) {
        lvLista->setCurrentItem(f);
        lvLista->scrollToItem(f);
    } else {
        lvLista->clearSelection();
    }
    mostrando_ = false;
}

void frmProveedores::despues_de_mostrar() {
    if (AnotacionesCargadas) carga_anotaciones();
}

QVariantMap frmProveedores::lee_campos() const {
    QVariantMap r;
    for (const CampoProveedor& c : campos_proveedor()) {
        const QString texto = c.caja == 19 ? observaciones_->toPlainText() : campo(c.caja)->text();
        r.insert(QString::fromUtf8(c.campo), valor_campo_proveedor(c, texto));
    }
    if (comImpuestos->currentIndex() >= 0)
        r.insert(QStringLiteral("Impuestos"), letra_impuestos_proveedor(comImpuestos->currentIndex()));
    else
        r.insert(QStringLiteral("Impuestos"), impuestos_guardado_);
    r.insert(QStringLiteral("Portes"), comPortes->currentIndex() == 0 ? QStringLiteral("D") : QStringLiteral("P"));
    return r;
}

void frmProveedores::limpia_pestana_general() {
    const bool antes = mostrando_;
    mostrando_ = true;
    for (QLineEdit* e : campos_) e->clear();
    observaciones_->clear();
    nombres_.value(24)->clear();
    comImpuestos->setCurrentIndex(1);
    comPortes->setCurrentIndex(0);
    updownCampo->setValue(0);
    ImagenProveedor->clear();
    impuestos_guardado_ = QVariant();
    mostrando_ = antes;
}

void frmProveedores::limpia_todo() {
    const bool antes = mostrando_;
    mostrando_ = true;
    limpia_pestana_general();
    limpia_estadisticas();
    limpia_acumulados();
    limpia_documentos();
    rejilla_->limpia();
    mostrando_ = antes;
}

void frmProveedores::habilita_todo(bool activo) {
    for (QWidget* w : habilitables_) w->setEnabled(activo);
    observaciones_->setEnabled(activo);
}

void frmProveedores::valores_nuevos() {
    mostrando_ = true;
    campo(21)->setText(QStringLiteral("0"));
    campo(22)->setText(QStringLiteral("0"));
    const bool reciclaje =
        GetSetting(QStringLiteral("Opciones"), QStringLiteral("chkReciclaje")) == QLatin1String("Si");
    comImpuestos->setCurrentIndex(reciclaje ? 0 : 1);
    comPortes->setCurrentIndex(0);
    campo(42)->setText(formatea(hoy()));
    mostrando_ = false;
    FocoPestana = false;
    tabFichero->setCurrentIndex(General);
    FocoPestana = true;
}

QString frmProveedores::nombre_en_pantalla() const { return campo(1)->text(); }

bool frmProveedores::comprueba_obligatorios(bool /*duplicando*/) {
    if (creando() && campo_obligatorio(campo(0), etiquetas_.value(0), windowTitle())) return false;
    return !campo_obligatorio(campo(1), etiquetas_.value(1), windowTitle());
}

std::optional<std::vector<LineaAnotacion>> frmProveedores::anotaciones_a_guardar() const {
    if (!AnotacionesCargadas) return std::nullopt;
    return rejilla_->lineas();
}

void frmProveedores::lista_guardado(const QVariantMap& valores) {
    // The row of the stored code follows its record, whichever row was selected.
    const QString codigo = codigo_lista_proveedor(valores.value(QStringLiteral("Codigo")).toLongLong());
    QTreeWidgetItem* fila = filas_lista_.value(codigo);
    if (!fila) {
        fila = new QTreeWidgetItem(lvLista);
        filas_lista_.insert(codigo, fila);
    }
    fila->setText(0, codigo);
    fila->setText(1, valores.value(QStringLiteral("Razon Social")).toString());
}

void frmProveedores::lista_eliminado(const QString& codigo) {
    delete filas_lista_.take(codigo_lista_proveedor(a_largo(codigo)));
}

void frmProveedores::carga_lista() {
    lvLista->clear();
    filas_lista_.clear();
    // "Cod." is marked ascending (its first click sorts descending); the rows come in code order
    // already, so the mark is set before they are added rather than by sorting them again.
    ordenar_columna_lista(lvLista, 0);
    auto rs = base_datos_empresa().OpenRecordset(
        QStringLiteral("SELECT [Codigo], [Razon Social] FROM [Proveedores] ORDER BY [Codigo]"));
    QList<QTreeWidgetItem*> filas;
    if (rs->RecordCount() > 0) {
        filas.reserve(static_cast<int>(rs->RecordCount()));
        filas_lista_.reserve(static_cast<int>(rs->RecordCount()));
        for (rs->MoveFirst(); !rs->Eof(); rs->MoveNext()) {
            const QString codigo = codigo_lista_proveedor(rs->valor(0).toLongLong());
            auto* f = new QTreeWidgetItem(QStringList{codigo, rs->valor(1).toString()});
            filas_lista_.insert(codigo, f);
            filas << f;
        }
    }
    lvLista->addTopLevelItems(filas);
}

void frmProveedores::clic_lista() {
    QTreeWidgetItem* fila = lvLista->currentItem();
    if (!fila) return;
    const QString texto = fila->text(0);
    const QString nombre = fila->text(1);
    if (pregunta_guardar()) return;
    try {
        if (registro().busca(a_largo(texto))) muestra_registro();
        else
            MsgBox(QStringLiteral("No se encontró el proveedor ") + texto + QStringLiteral(" - ") + nombre,
                   Botones::Aceptar, Icono::Informacion, windowTitle());
    } catch (...) {
        muestra_error();
    }
}

void frmProveedores::busqueda_directa() {
    const QString texto = bdBusqueda->text();
    bdBusqueda->clear();
    // Passing through the empty box moves nowhere.
    if (texto.isEmpty()) return;
    try {
        QVariant codigo;
        if (!texto.isEmpty() && es_numero(texto)) {
            if (!existe_registro(QStringLiteral("Proveedores"), a_largo(texto))) return;
            codigo = a_largo(texto);
        } else {
            const QString v = valor_siguiente(QStringLiteral("Proveedores"), texto);
            if (v.isEmpty()) return;
            codigo = a_largo(v);
        }
        // Leaving the record asks first: dropping what was typed without a word lost edits.
        if (pregunta_guardar()) return;
        if (registro().busca(codigo)) muestra_registro();
    } catch (...) {
        muestra_error();
    }
}

// --- Field entry ---------------------------------------------------------------------------------

void frmProveedores::muestra_imagen() {
    const QString ruta = campo(18)->text();
    QPixmap p;
    if (!ruta.isEmpty() && p.load(ruta)) ImagenProveedor->setPixmap(p);
    else ImagenProveedor->clear();
}

void frmProveedores::sale_campo(int indice) {
    auto si = [](const char* clave) {
        return GetSetting(QStringLiteral("Opciones"), QString::fromLatin1(clave)) == QLatin1String("Si");
    };
    QLineEdit* c = campo(indice);
    try {
        switch (indice) {
        case 0: {
            if (!creando() || c->text().isEmpty()) break;
            const QVariant codigo = a_largo(c->text());
            if (!existe_registro(QStringLiteral("Proveedores"), codigo)) break;
            if (pregunta_guardar()) break;
            if (registro().busca(codigo)) muestra_registro();
            break;
        }
        case 4:
        case 29:
        case 38:
            if (!c->text().isEmpty() && es_numero(c->text()))
                c->setText(formatea(QVariant(a_largo(c->text())), formato::Codigo));
            // The shipping postal code never fills its province.
            if (indice != 38 && si("ComprobarProvincia"))
                provincia_de_codigo_postal(c, campo(indice == 4 ? 6 : 31));
            break;
        case 13:
            if (si("ComprobarNIF")) comprueba_letra_nif(c);
            if (si("ComprobarCreacionNIF")) ComprobarCreacionNIF();
            break;
        case 18:
            muestra_imagen();
            break;
        case 21:
            updownCampo->setValue(qBound(0, c->text().toInt(), 9));
            break;
        case 22:
            if (!c->text().isEmpty()) c->setText(formatea(QVariant(a_simple(c->text())), formato::Descuento));
            break;
        case 43:
            if (!c->text().isEmpty())
                c->setText(formatea(QVariant(a_simple(c->text())), static_cast<int>(estado().MonedaPrincipal)));
            break;
        case 24:
            comprueba_codigo(c, 24, nombres_.value(24), QStringLiteral("Formas de Pago"), QStringLiteral("Nombre"), true);
            break;
        case 33:
        case 34:
        case 35:
        case 36: {
            // Typed control digits are checked whatever "ComprobarDC" says; an empty box is filled.
            if (campo(33)->text().isEmpty() && campo(34)->text().isEmpty() && campo(36)->text().isEmpty()) break;
            auto cuatro = [](const QString& t) { return t.rightJustified(4, QLatin1Char('0')); };
            comprueba_digito_control(campo(35), cuatro(campo(33)->text()) + cuatro(campo(34)->text()),
                                     campo(36)->text().rightJustified(10, QLatin1Char('0')));
            break;
        }
        case 42:
            comprueba_fecha(c);
            break;
        default:
            break;
        }
    } catch (...) {
        muestra_error();
    }
}

void frmProveedores::ComprobarCreacionNIF() {
    try {
        if (const auto aviso = aviso_nif_proveedor(campo(13)->text(), campo(0)->text()))
            MsgBox(*aviso, Botones::Aceptar, Icono::Exclamacion, windowTitle());
    } catch (const std::exception&) {
        // The warning only informs: when the tax numbers cannot be read it is left out.
    }
}

void frmProveedores::calcula_iban() {
    calcula_iban_campos(campo(33), campo(34), campo(35), campo(36), campo(48));
}

void frmProveedores::boton_campo(int indice, int accion) {
    try {
        switch (indice) {
        case 11: {
            if (!permiso(QStringLiteral("C141"))) return;
            EstadoPrograma& s = estado();
            s.CorreoDestinatario = campo(1)->text();
            s.CorreoDireccion = campo(11)->text();
            s.CorreoAdjunto.clear();
            std::unique_ptr<QWidget> w(crea_ventana_o_avisa(QStringLiteral("frmCorreos")));
            if (w) muestra_ventana(w.get(), true);
            return;
        }
        case 12: {
            const QString web = campo(12)->text();
            abre_asociado(web.isEmpty() ? GetSetting(QStringLiteral("Opciones"), QStringLiteral("PaginaWebDefecto"),
                                                     QStringLiteral("https://www.google.es"))
                                        : web);
            return;
        }
        case 18:
            if (accion == 0) {
                EstadoPrograma& s = estado();
                s.TituloDialogo = QStringLiteral("Abrir imagen");
                s.FiltroDialogo = QStringLiteral("Archivos de imagen (*.bmp;*.gif;*.jpg)|*.bmp;*.gif;*.jpg");
                s.FicheroDialogo = campo(18)->text();
                dialogo_abrir_fichero();
                campo(18)->setText(s.FicheroDialogo);
                sale_campo(18);
            } else if (accion == 1) {
                if (!campo(18)->text().isEmpty()) abre_asociado(campo(18)->text());
            } else {
                campo(18)->clear();
                sale_campo(18);
            }
            return;
        case 24:
            if (!permiso(accion == 2 ? entidad().derecho_anadir : entidad().derecho_maestros)) return;
            if (accion == 0) {
                buscar_codigo(campo(24), nombres_.value(24), QStringLiteral("Formas de Pago"),
                              QStringLiteral("Codigo"), QStringLiteral("Nombre"), true, QString());
            } else if (accion == 1) {
                if (QWidget* w = crea_ventana_o_avisa(QStringLiteral("frmFormasPago"))) muestra_ventana(w, false);
            } else {
                QWidget* w = crea_ventana_o_avisa(QStringLiteral("frmFormasPago"));
                if (!w) return;
                const QString codigo = siguiente_numero(QStringLiteral("Formas de Pago"), 0, 99);
                CreandoAlta = 24;
                fija_propiedad(w, QStringLiteral("AltaRapida"), codigo);
                campo(24)->setText(codigo);
                muestra_ventana(w, false);
            }
            return;
        default:
            return;
        }
    } catch (...) {
        muestra_error();
    }
}

// --- Tabs ----------------------------------------------------------------------------------------

void frmProveedores::pestana_elegida(int indice) {
    if (!FocoPestana) {
        FocoPestana = true;
        return;
    }
    switch (indice) {
    case General: if (campo(17)->isEnabled()) campo(17)->setFocus(); break;
    case Comercial: if (campo(24)->isEnabled()) campo(24)->setFocus(); break;
    case Varios: if (comPortes->isEnabled()) comPortes->setFocus(); break;
    case Estadisticas: if (hay_registros()) lvEstadisticas->setFocus(); break;
    case Acumulados:
        if (hay_registros())
            (graAcumulados && graAcumulados->isVisible() ? static_cast<QWidget*>(graAcumulados) : lvAcumulados)->setFocus();
        break;
    case Documentos: if (hay_registros()) lvDocumentos->setFocus(); break;
    case Anotaciones:
        if (!AnotacionesCargadas) carga_anotaciones();
        rejilla_->rejilla()->setFocus();
        break;
    default: break;
    }
}

void frmProveedores::carga_anotaciones() {
    AnotacionesCargadas = true;
    const bool antes = mostrando_;
    mostrando_ = true;
    try {
        rejilla_->carga(lee_anotaciones(base_datos_empresa(), entidad().tabla(), campo(0)->text()));
    } catch (...) {
        rejilla_->limpia();
    }
    mostrando_ = antes;
}

void frmProveedores::limpia_estadisticas() {
    lvEstadisticas->clear();
    if (chkFecha[1])
        for (int i : {2, 3}) {
            etiFecha[i]->setEnabled(chkFecha[1]->isChecked());
            texFecha[i]->setEnabled(chkFecha[1]->isChecked());
        }
}

void frmProveedores::limpia_acumulados() {
    lvAcumulados->clear();
    dibuja_grafico();
}

void frmProveedores::limpia_documentos() {
    lvDocumentos->clear();
    for (int i : {50, 51}) {
        nombres_.value(i)->clear();
        nombres_.value(i)->setToolTip({});
    }
}

bool frmProveedores::puede_analizar() {
    if (!comprueba_contrasena_opcion(0, windowTitle())) return false;
    // The amounts come from the document totals engine.
    return comprueba_motor_totales();
}

FiltroFechas frmProveedores::filtro(int chk, int desde, int hasta) const {
    FiltroFechas f;
    f.activo = chkFecha[chk]->isChecked();
    if (!f.activo) return f;
    auto fecha = [](const QString& t, const QDate& defecto) {
        return es_fecha(t) ? a_fecha(t) : defecto;
    };
    // An empty or unreadable end leaves that side of the range open.
    f.desde = fecha(texFecha[desde]->text(), QDate(1, 1, 1));
    f.hasta = fecha(texFecha[hasta]->text(), QDate(9999, 12, 30));
    return f;
}


void frmProveedores::calcula_estadisticas() {
    if (!puede_analizar()) return;
    lvEstadisticas->clear();
    const qint32 codigo = a_largo(campo(0)->text());
    const FiltroFechas f = filtro(1, 2, 3);
    // The captions first; each company file's figures are shown as they come.
    const bool modo_b = estado().ModoBActivo;
    QList<QTreeWidgetItem*> filas;
    for (const QString& etiqueta : filas_estadisticas_tercero(tercero_proveedores(), modo_b)) {
        filas << new QTreeWidgetItem(lvEstadisticas, {etiqueta, QString()});
        filas.back()->setTextAlignment(1, Qt::AlignRight | Qt::AlignVCenter);
    }
    ejecuta_analisis(windowTitle(), chkIncluir[0]->isChecked(), [&](const QStringList& ficheros) {
        estadisticas_tercero(tercero_proveedores(), codigo, {std::nullopt}, f, ficheros, modo_b,
                             [&](const std::vector<QStringList>& valores) {
                                 for (int i = 0; i < filas.size() && i < valores.front().size(); ++i)
                                     filas[i]->setText(1, valores.front()[i]);
                             });
    });
    ajusta_columnas(lvEstadisticas);
    lvEstadisticas->setFocus();
}

void frmProveedores::calcula_acumulados() {
    if (!puede_analizar()) return;
    lvAcumulados->clear();
    const qint32 codigo = a_largo(campo(0)->text());
    ejecuta_analisis(windowTitle(), chkIncluir[1]->isChecked(), [&](const QStringList& ficheros) {
        for (const QStringList& f : acumulados_proveedor(codigo, ficheros, estado().ModoBActivo, hoy())) {
            auto* fila = new QTreeWidgetItem(lvAcumulados, f);
            for (int c = 1; c < f.size(); ++c) fila->setTextAlignment(c, Qt::AlignRight | Qt::AlignVCenter);
        }
    });
    ajusta_columnas(lvAcumulados);
    dibuja_grafico();
    (graAcumulados && graAcumulados->isVisible() ? static_cast<QWidget*>(graAcumulados) : lvAcumulados)->setFocus();
}

void frmProveedores::dibuja_grafico() {
    if (!graAcumulados) return;
    graAcumulados->fija_tipo(comAcumulados2->currentText());
    QStringList etiquetas;
    QVector<double> valores;
    puntos_acumulados(lvAcumulados, 2 * std::max(0, comAcumulados1->currentIndex()) + 2, etiquetas, valores);
    graAcumulados->pon_puntos(etiquetas, valores);
}

void frmProveedores::muestra_saldo(int indice, double valor) {
    QLabel* l = nombres_.value(indice);
    const EstadoPrograma& s = estado();
    l->setText(formatea(QVariant(valor), static_cast<int>(s.MonedaPrincipal)));
    l->setToolTip(texto_riesgo_otra_moneda(a_simple(l->text()), s.MonedaPrincipal, s.RelacionMonedas,
                                           NombreMonedaPrincipal, NombreMonedaSecundaria));
}

void frmProveedores::calcula_documentos() {
    if (!puede_analizar()) return;
    limpia_documentos();
    const bool otras = chkIncluir[2]->isChecked();
    QStringList columnas{QStringLiteral("Documento"), QStringLiteral("Numero"), QStringLiteral("Fecha"),
                         QStringLiteral("Importe")};
    if (otras) columnas << QStringLiteral("Empresa");
    lvDocumentos->setColumnCount(static_cast<int>(columnas.size()));
    lvDocumentos->setHeaderLabels(columnas);
    const int anchos[] = {1800, 850, 1050, 1200, 3000};
    for (int c = 0; c < columnas.size(); ++c) lvDocumentos->setColumnWidth(c, twips(anchos[c]));
    lvDocumentos->headerItem()->setTextAlignment(1, Qt::AlignRight);
    lvDocumentos->headerItem()->setTextAlignment(3, Qt::AlignRight);
    ajusta_cabeceras(lvDocumentos);
    const QString tipo = comTipDocumentos->currentText();
    const bool todos = tipo == kTodos;
    const qint32 codigo = a_largo(campo(0)->text());
    const FiltroFechas f = filtro(0, 0, 1);
    double saldo = 0;
    ejecuta_analisis(windowTitle(), otras, [&](const QStringList& ficheros) {
        QMap<QString, QString> empresas;
        for (const FilaDocumento& d : documentos_proveedor(codigo, tipo, f, ficheros, estado().ModoBActivo)) {
            QStringList textos{d.tipo, formatea(QVariant(d.numero)), formatea(d.fecha),
                               texto_importe_monedas(QVariant(d.importe))};
            if (otras) {
                const QString fichero = d.fichero.isEmpty() ? estado().FicheroEmpresa : d.fichero;
                if (!empresas.contains(fichero))
                    empresas.insert(fichero, datos_empresa_fichero(QStringLiteral(" IN ") + fichero + QLatin1Char(' '),
                                                                   true, 0));
                textos << empresas.value(fichero);
            }
            auto* fila = new QTreeWidgetItem(lvDocumentos, textos);
            fila->setTextAlignment(1, Qt::AlignRight | Qt::AlignVCenter);
            fila->setTextAlignment(3, Qt::AlignRight | Qt::AlignVCenter);
            // The row keeps its company file as data, not re-read from the "Empresa" text.
            fila->setData(0, Qt::UserRole, d.fichero);
            if (lvDocumentos->topLevelItemCount() == 1) muestra_saldo(51, d.importe);
            saldo += signo_documento(d.tipo, todos) * d.importe;
        }
    });
    muestra_saldo(50, saldo);
    if (lvDocumentos->topLevelItemCount() == 0) {
        new QTreeWidgetItem(lvDocumentos, {QStringLiteral("[Ninguno]")});
        muestra_saldo(51, 0);
    }
    ajusta_columnas(lvDocumentos);
    lvDocumentos->setFocus();
}

void frmProveedores::filtra_documentos() {
    const bool todos = comTipDocumentos->currentText() == kTodos;
    double v = 0;
    for (QTreeWidgetItem* f : lvDocumentos->selectedItems())
        v += signo_documento(f->text(0), todos) * a_doble(quita_parentesis(f->text(3)));
    muestra_saldo(51, v);
}

void frmProveedores::abre_documento() {
    QTreeWidgetItem* fila = lvDocumentos->currentItem();
    if (!fila) return;
    if (!permiso(entidad().derecho_maestros)) return;
    const QString ventana = ventana_documento_compra(fila->text(0));
    if (ventana.isEmpty()) return;
    const QString fichero = fila->data(0, Qt::UserRole).toString();
    try {
        if (!ventana_registrada(ventana)) return muestra_ventana_no_disponible();
        abrir_formulario(ventana, fila->text(1), fila->text(0), fichero, true);
    } catch (...) {
        muestra_error();
    }
}

void frmProveedores::imprime(QTreeWidget* lista, const QString& titulo, const QString& subtitulo, bool seleccion) {
    try {
        imprime_lista(lista, titulo, seleccion, subtitulo, {}, {}, {}, true, true, false);
    } catch (...) {
        muestra_error();
    }
}

// --- Links ---------------------------------------------------------------------------------------

void frmProveedores::opcion_detalle(int posicion) {
    const QString codigo = campo(0)->text();
    try {
        switch (posicion) {
        case 1: {
            if (!comprueba_contrasena_opcion(2, windowTitle())) return;
            QWidget* w = crea_ventana_o_avisa(QStringLiteral("frmSeleccionVentas"));
            if (!w) return;
            fija_propiedad(w, QStringLiteral("tipo"), QStringLiteral("Compras"));
            fija_propiedad(w, QStringLiteral("EntradaCliente"), codigo);
            muestra_ventana(w, false);
            return;
        }
        case 2: {
            std::unique_ptr<QWidget> w(crea_ventana_o_avisa(QStringLiteral("frmImprimirEtiquetas")));
            if (!w) return;
            fija_propiedad(w.get(), QStringLiteral("Tabla"), entidad().tabla());
            fija_propiedad(w.get(), QStringLiteral("CodigoRegistro"), codigo);
            muestra_ventana(w.get(), true);
            return;
        }
        case 3:
        case 4: {
            QWidget* w = crea_ventana_o_avisa(posicion == 3 ? QStringLiteral("frmDocCompras")
                                                            : QStringLiteral("frmFacCompras"));
            if (!w) return;
            fija_propiedad(w, QStringLiteral("NombreDocumento"),
                           posicion == 3 ? QStringLiteral("Albaranes de Compra") : QStringLiteral("Facturas de Compra"));
            fija_propiedad(w, QStringLiteral("CrearNueva"), true);
            fija_propiedad(w, QStringLiteral("ProveedorDocumento"), codigo);
            muestra_ventana(w, false);
            return;
        }
        default:
            return;
        }
    } catch (...) {
        muestra_error();
    }
}

void frmProveedores::precios_proveedor() {
    try {
        QWidget* w = crea_ventana_o_avisa(QStringLiteral("frmPreciosCompraProveedores"));
        if (!w) return;
        fija_propiedad(w, QStringLiteral("Codigo"), campo(0)->text());
        muestra_ventana(w, false);
    } catch (...) {
        muestra_error();
    }
}

void frmProveedores::PlantillaDocumento() {
    try {
        std::unique_ptr<QWidget> w(crea_ventana_o_avisa(QStringLiteral("frm_Documentos")));
        if (!w) return;
        fija_propiedad(w.get(), QStringLiteral("Tabla"), entidad().tabla());
        fija_propiedad(w.get(), QStringLiteral("Codigo"), campo(0)->text());
        muestra_ventana(w.get(), true);
    } catch (...) {
        muestra_error();
    }
}

// --- Keys ----------------------------------------------------------------------------------------

bool frmProveedores::tecla_propia(QKeyEvent* e) {
    const auto m = e->modifiers() & ~Qt::KeypadModifier;
    const bool ctrl = m == Qt::ControlModifier;
    QWidget* foco = QApplication::focusWidget();
    const int tab = tabFichero->currentIndex();
    switch (e->key()) {
    case Qt::Key_E: if (ctrl && tab == Anotaciones) { rejilla_->anotacion_eliminar(); return true; } break;
    case Qt::Key_N: if (ctrl && tab == Anotaciones) { rejilla_->anotacion_nueva(); return true; } break;
    case Qt::Key_Plus:
        // The keypad's "+" with any modifier.
        if ((e->modifiers() & Qt::KeypadModifier) && tab == Anotaciones && !qobject_cast<QLineEdit*>(foco)) {
            rejilla_->anotacion_nueva();
            return true;
        }
        break;
    case Qt::Key_F4:
        if (foco && foco->property("indiceCampo").isValid()) {
            if (!permiso(entidad().derecho_maestros)) return true;
            if (foco->property("indiceCampo").toInt() == 24) boton_campo(24, 0);
            return true;
        }
        break;
    case Qt::Key_F5:
        if (sin_modificadores(e)) {
            switch (tab) {
            case Estadisticas: calcula_estadisticas(); return true;
            case Acumulados: calcula_acumulados(); return true;
            case Documentos: calcula_documentos(); return true;
            case Anotaciones: rejilla_->anotacion_nueva(); return true;
            default: break;
            }
        }
        break;
    case Qt::Key_F6: bdBusqueda->setFocus(); return true;
    case Qt::Key_F12:
        if (foco != lvLista) lvLista->setFocus();
        else if (QWidget* f = foco_registro()) f->setFocus();
        return true;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        if (foco == lvDocumentos) {
            abre_documento();
            return true;
        }
        break;
    default: break;
    }
    return false;
}

bool frmProveedores::pagina_para_control(QWidget* foco) const { return foco == lvDocumentos; }

QWidget* frmProveedores::foco_registro() const {
    return hay_registros() || creando() ? static_cast<QWidget*>(campo(1)) : tabFichero;
}

void frmProveedores::prepara_alta_rapida() {
    for (int i = Estadisticas; i <= Anotaciones; ++i) tabFichero->setTabEnabled(i, false);
}

bool frmProveedores::escape_por_etiqueta(QWidget* c) {
    const QString tag = c->property("Tag").toString();
    if (tag == QLatin1String("PRIMERO2") && tabFichero->currentIndex() != Comercial) {
        FocoPestana = false;
        tabFichero->setCurrentIndex(Comercial);
        campo(36)->setFocus();
        return true;
    }
    if (tag == QLatin1String("PRIMERO1") && tabFichero->currentIndex() != General) {
        FocoPestana = false;
        tabFichero->setCurrentIndex(General);
        observaciones_->setFocus();
        return true;
    }
    return false;
}

void frmProveedores::vuelve_a_primera_pestana() { tabFichero->setCurrentIndex(General); }

bool frmProveedores::eventFilter(QObject* objeto, QEvent* evento) {
    auto* w = qobject_cast<QWidget*>(objeto);
    if (!w || w->window() != this) return false;
    if (evento->type() == QEvent::KeyPress && VentanaMaestro::eventFilter(objeto, evento)) return true;
    if (objeto == bdBusqueda) {
        if (evento->type() == QEvent::FocusOut) busqueda_directa();
        else if (evento->type() == QEvent::FocusIn) QTimer::singleShot(0, bdBusqueda, &QLineEdit::selectAll);
        return false;
    }
    if (objeto == ImagenProveedor && evento->type() == QEvent::MouseButtonRelease) {
        if (ImagenProveedor->isEnabled()) boton_campo(18, 0);
        return false;
    }
    // The first control of a tab brings its tab to the front when the focus reaches it.
    if (evento->type() == QEvent::FocusIn && (objeto == comPortes || objeto == campo(24))) {
        const int tab = objeto == comPortes ? Varios : Comercial;
        if (tabFichero->currentIndex() != tab) {
            FocoPestana = false;
            tabFichero->setCurrentIndex(tab);
        }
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
    if (evento->type() == QEvent::MouseButtonDblClick && (i == 11 || i == 12)) {
        boton_campo(i, 0);
        return true;
    }
    if (evento->type() == QEvent::KeyPress) {
        auto* k = static_cast<QKeyEvent*>(evento);
        const int codigo = codigo_tecla(k);
        if (codigo < 32) return false;
        static const QList<int> enteros = {0, 4, 21, 24, 25, 26, 29, 38};
        if (enteros.contains(i) && tecla_entera(codigo) == 0) return true;
        if (i == 22 || i == 43) {
            auto* e = qobject_cast<QLineEdit*>(objeto);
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

}  // namespace tarnex
