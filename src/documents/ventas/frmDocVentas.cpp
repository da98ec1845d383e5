#include "documents/ventas/frmDocVentas.h"
#include "documents/ventas/CabeceraVentas.h"

#include "core/base/ErrorTarnex.h"
#include "core/base/EstadoPrograma.h"
#include "core/base/Mensajes.h"
#include "core/base/Reloj.h"
#include "core/config/Configuracion.h"
#include "core/data/BaseDatos.h"
#include "core/data/BusquedasClave.h"
#include "core/data/ModBasedatos.h"
#include "core/data/NumeracionDocumentos.h"
#include "core/data/PermisosUsuario.h"
#include "core/data/Recordset.h"
#include "core/text/Formato.h"
#include "core/text/MensajesEstandar.h"
#include "core/text/RutinasTexto.h"
#include "core/widgets/CamposTexto.h"
#include "core/widgets/CompruebaCodigo.h"
#include "core/widgets/RegistroVentanas.h"
#include "core/widgets/RutinasVentanas.h"
#include "documents/lineas/AtajosCabecera.h"
#include "documents/lineas/RejillaLineas.h"
#include "documents/conversion/ConversionDocumentos.h"
#include "ui/controls/ACPRibbon.h"
#include "ui/controls/RutinasMantenimiento.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFocusEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTableWidget>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace tarnex {

namespace {

const QString kOpciones = QStringLiteral("Opciones");

// Header fields: index, label index, caption, tab (-1 the record itself, -2 the bottom band).
struct DefCampoDoc {
    int indice;
    int etiqueta;
    const char* texto;
    int pestana;
};

const DefCampoDoc kCamposDoc[] = {
    {24, 24, "/", -1},           {0, 0, "Número:", -1},          {1, 1, "Fecha:", -1},
    {3, 5, "Obra:", -1},         {4, 4, "Cliente:", -1},         {5, 22, "Obser.:", -1},
    {11, 23, "Razón Social:", 0}, {12, 17, "Domicilio:", 0},     {13, 16, "Cod. Postal:", 0},
    {14, 14, "Población:", 0},   {15, 13, "Provincia:", 0},      {16, 11, "Pais:", 0},
    {17, 8, "Tlf:", 0},          {6, 3, "Representante:", 1},    {7, 80, "Comisión:", 1},
    {8, 6, "Forma de Pago:", 1}, {23, 2, "Documento:", 1},       {9, 19, "F. Caducidad:", 2},
    {10, 20, "Realizado por:", 2}, {18, 7, "Notas:", 2},         {19, 9, "Transportista:", 2},
    {20, 26, "% Dto. P. Pago:", -2}, {21, 15, "Gastos:", -2},    {22, 18, "Portes:", -2},
    {27, 25, "% Retención:", -2}, {90, 30, "Entrega a Cuenta:", -2},
};

const DefCampoDoc& def_campo(int i) {
    for (const DefCampoDoc& d : kCamposDoc)
        if (d.indice == i) return d;
    return kCamposDoc[0];
}

bool es_entero(int i) { return i == 0 || i == 3 || i == 4 || i == 6 || i == 8 || i == 24; }
bool es_decimal(int i) { return i == 7 || i == 20 || i == 21 || i == 22 || i == 27 || i == 90; }

QColor color_de(qint32 bgr) {
    return QColor(bgr & 0xFF, (bgr >> 8) & 0xFF, (bgr >> 16) & 0xFF);
}

}  // namespace

frmDocVentas::frmDocVentas(QWidget* parent) : VentanaDocumento(parent) {
    setObjectName(QStringLiteral("frmDocVentas"));
}

frmDocVentas::~frmDocVentas() = default;

QLineEdit* frmDocVentas::campo(int indice) const {
    auto it = bdCampo.find(indice);
    return it == bdCampo.end() ? nullptr : it->second;
}

QLabel* frmDocVentas::nombre(int indice) const {
    auto it = etiNombre.find(indice);
    return it == etiNombre.end() ? nullptr : it->second;
}

// --- Load -----------------------------------------------------------------------------------------

void frmDocVentas::showEvent(QShowEvent* e) {
    if (!cargada_) carga();
    VentanaDocumento::showEvent(e);
}

void frmDocVentas::carga() {
    if (cargada_) return;
    cargada_ = true;
    try {
        logica_ = std::make_unique<DocumentosVentas>(NombreDocumento);
    } catch (...) {
        CargaCorrecta = false;
        muestra_error();
        return;
    }
    perfil_ = PerfilLineas::documentos_venta(NombreDocumento);
    // A new row goes right under the current one, the first row included.
    perfil_.nueva_desde_primera_al_final = false;
    setWindowTitle(NombreDocumento);
    construye();
    configurar_documento();
    if (!carga_inicial(logica_->tipo().tabla_cabecera())) return;
    construye_ribbon(botones_estandar({
        {"3", QStringLiteral("&Duplicar"), 23, QStringLiteral("Duplicar"), [this] { duplicar(); }, true},
        {"3", QStringLiteral("&P. Trab."), 25, QStringLiteral("Incluir Parte de Trabajo"),
         [this] { incluir_parte(); }, true},
    }));
    if (GetSetting(kOpciones, QStringLiteral("Sigaus")) == QLatin1String("Si")) {
        etiCampo[29]->setText(QStringLiteral("SIGAUS"));
        etiImportes[13]->hide();
    }
    if (FicheroMDB.isEmpty()) mostrar();
}

QLineEdit* frmDocVentas::nuevo_campo(int indice, QWidget* padre) {
    const DefCampoDoc& d = def_campo(indice);
    auto* e = new QLineEdit(padre);
    e->setObjectName(QStringLiteral("bdCampo(%1)").arg(d.indice));
    e->setProperty("indiceCampo", d.indice);
    auto* l = new QLabel(QString::fromUtf8(d.texto), padre);
    l->setObjectName(QStringLiteral("etiCampo(%1)").arg(d.etiqueta));
    l->setBuddy(e);
    etiCampo[d.etiqueta] = l;
    e->setAccessibleName(d.indice == 24 ? QStringLiteral("Serie")
                                        : QString::fromUtf8(d.texto).remove(QLatin1Char(':')));
    bdCampo[d.indice] = e;
    if (d.indice == 22 || d.indice == 90) e->setProperty("Tag", QStringLiteral("ULTIMO"));
    connect(e, &QLineEdit::textChanged, this, [this] { enter_modificado_por_control(); });
    return e;
}

QLabel* frmDocVentas::nombre_de(int indice, QWidget* padre) {
    auto* l = new QLabel(padre);
    l->setObjectName(QStringLiteral("etiNombre(%1)").arg(indice));
    l->setMinimumWidth(160);
    etiNombre[indice] = l;
    return l;
}

QToolButton* frmDocVentas::boton_buscar(int i, const QString& ayuda, QWidget* padre) {
    auto* b = new QToolButton(padre);
    b->setObjectName(QStringLiteral("btnBuscar(%1)").arg(i));
    b->setText(QStringLiteral("..."));
    b->setToolTip(ayuda);
    b->setAccessibleName(ayuda);
    b->setFocusPolicy(Qt::NoFocus);
    connect(b, &QToolButton::clicked, this, [this, i] {
        if (!permiso_usuario(estado().UsuarioActual, QStringLiteral("C51"))) {
            muestra_sin_permiso();
            return;
        }
        busca_codigo(i, false);
    });
    btnBuscar[i] = b;
    return b;
}

QToolButton* frmDocVentas::boton_editar(int i, const QString& ayuda, QWidget* padre) {
    auto* b = new QToolButton(padre);
    b->setObjectName(QStringLiteral("btnEditar(%1)").arg(i));
    b->setText(QStringLiteral("F"));
    b->setToolTip(ayuda);
    b->setAccessibleName(ayuda);
    b->setFocusPolicy(Qt::NoFocus);
    connect(b, &QToolButton::clicked, this, [this, i] { i == 3 ? abrir_obra() : abrir_cliente(); });
    btnEditar[i] = b;
    return b;
}

void frmDocVentas::construye() {
    QWidget* p = pagina_ficha();
    // Rows are packed tight so that, on a 1366x768 screen, the line grid keeps the height of
    // eight lines and the first header tab its four rows.
    auto* capa = new QVBoxLayout(p);
    capa->setContentsMargins(6, 4, 6, 4);
    capa->setSpacing(4);

    // Number, date, currency; work and client; notes.
    auto* cab = new QGridLayout;
    cab->setVerticalSpacing(2);
    {
        QLineEdit* e24 = nuevo_campo(24, p);
        QLineEdit* e0 = nuevo_campo(0, p);
        e24->setMaxLength(2);
        e24->setFixedWidth(40);
        e0->setMaxLength(5);
        e0->setFixedWidth(70);
        auto* numero = new QHBoxLayout;
        numero->addWidget(e24);
        numero->addWidget(etiCampo[24]);
        numero->addWidget(e0);
        numero->addStretch();
        cab->addWidget(etiCampo[0], 0, 0);
        cab->addLayout(numero, 0, 1);
        QLineEdit* e1 = nuevo_campo(1, p);
        e1->setFixedWidth(100);
        cab->addWidget(etiCampo[1], 0, 2);
        cab->addWidget(e1, 0, 3);
        auto* lm = new QLabel(QStringLiteral("Moneda:"), p);
        lm->setObjectName(QStringLiteral("etiCampo(10)"));
        etiCampo[10] = lm;
        cab->addWidget(lm, 0, 4);
        cab->addWidget(nombre_de(1, p), 0, 5);
        chkPagado = new QCheckBox(QStringLiteral("¿Pagado?"), p);
        chkPagado->setObjectName(QStringLiteral("chkPagado"));
        cab->addWidget(chkPagado, 0, 6);
        auto* h = new QHBoxLayout;
        for (int i : {3, 4}) {
            QLineEdit* e = nuevo_campo(i, p);
            e->setFixedWidth(90);
            if (i == 4) h->addWidget(etiCampo[def_campo(i).etiqueta]);
            h->addWidget(e);
            h->addWidget(boton_buscar(i, i == 3 ? QStringLiteral("Busca una obra") : QStringLiteral("Busca un cliente"), p));
            h->addWidget(boton_editar(i, i == 3 ? QStringLiteral("Muestra la ficha de la obra")
                                                : QStringLiteral("Muestra la ficha del cliente"), p));
            h->addWidget(nombre_de(i, p), 1);
        }
        cab->addWidget(etiCampo[def_campo(3).etiqueta], 1, 0);
        cab->addLayout(h, 1, 1, 1, 6);
        QLineEdit* e5 = nuevo_campo(5, p);
        cab->addWidget(etiCampo[22], 2, 0);
        cab->addWidget(e5, 2, 1, 1, 6);
        cab->setColumnStretch(5, 1);
    }
    capa->addLayout(cab);

    // The header tabs.
    tabFichero = new QTabWidget(p);
    tabFichero->setObjectName(QStringLiteral("tabFichero"));
    const char* titulos[] = {"&1. Datos de Envío", "&2. Datos Comerciales", "&3. Varios", "&4. Utiles",
                             "&5. Pedidos"};
    std::array<QWidget*, 5> paginas{};
    std::array<QGridLayout*, 5> rejillas{};
    for (std::size_t t = 0; t < 5; ++t) {
        paginas[t] = new QWidget;
        rejillas[t] = new QGridLayout(paginas[t]);
        rejillas[t]->setContentsMargins(6, 3, 6, 3);
        rejillas[t]->setVerticalSpacing(2);
        anade_pagina_compacta(tabFichero, paginas[t], QString::fromUtf8(titulos[t]));
    }
    std::array<int, 5> filas{};
    for (const DefCampoDoc& d : kCamposDoc) {
        if (d.pestana < 0) continue;
        const auto t = static_cast<std::size_t>(d.pestana);
        QWidget* w = paginas[t];
        QLineEdit* e = nuevo_campo(d.indice, w);
        const int f = filas[t]++;
        // The ship-to data in two columns.
        const bool segunda = d.pestana == 0 && f >= 4;
        const int c = segunda ? 2 : 0;
        const int r = segunda ? f - 4 : f;
        rejillas[t]->addWidget(etiCampo[d.etiqueta], r, c);
        if (d.indice == 6 || d.indice == 8) {
            auto* h = new QHBoxLayout;
            e->setFixedWidth(90);
            h->addWidget(e);
            h->addWidget(boton_buscar(d.indice, d.indice == 6 ? QStringLiteral("Busca un representante")
                                                            : QStringLiteral("Busca una forma de pago"), w));
            h->addWidget(nombre_de(d.indice, w), 1);
            rejillas[t]->addLayout(h, r, c + 1);
        } else if (d.indice == 7) {
            auto* h = new QHBoxLayout;
            e->setFixedWidth(70);
            h->addWidget(e);
            auto* sobre = new QLabel(QStringLiteral("% sobre"), w);
            h->addWidget(sobre);
            comAplicar = new QComboBox(w);
            comAplicar->setObjectName(QStringLiteral("comAplicar"));
            comAplicar->setAccessibleName(QStringLiteral("% sobre"));
            sobre->setBuddy(comAplicar);
            h->addWidget(comAplicar);
            auto* imp = new QLabel(w);
            imp->setObjectName(QStringLiteral("etiImportes(0)"));
            imp->setMinimumWidth(80);
            etiImportes[0] = imp;
            h->addWidget(imp, 1);
            rejillas[t]->addLayout(h, r, c + 1);
        } else {
            rejillas[t]->addWidget(e, r, c + 1);
        }
    }
    chkFacturado = new QCheckBox(QStringLiteral("Facturado"), paginas[1]);
    chkFacturado->setObjectName(QStringLiteral("chkFacturado"));
    rejillas[1]->addWidget(chkFacturado, filas[1]++, 1);
    {
        QWidget* w = paginas[2];
        auto* lp = new QLabel(QStringLiteral("Tipo Portes:"), w);
        comPortes = new QComboBox(w);
        comPortes->setObjectName(QStringLiteral("comPortes"));
        comPortes->setAccessibleName(QStringLiteral("Tipo Portes"));
        lp->setBuddy(comPortes);
        rejillas[2]->addWidget(lp, filas[2], 0);
        rejillas[2]->addWidget(comPortes, filas[2]++, 1, Qt::AlignLeft);
        btnServir = new QPushButton(QStringLiteral("Servir Pedido"), w);
        btnServir->setObjectName(QStringLiteral("btnServir"));
        rejillas[2]->addWidget(btnServir, filas[2]++, 1, Qt::AlignLeft);
    }
    {
        QWidget* w = paginas[3];
        auto* lc = new QLabel(QStringLiteral("Convertir en:"), w);
        comConvertir = new QComboBox(w);
        comConvertir->setObjectName(QStringLiteral("comConvertir"));
        comConvertir->setAccessibleName(QStringLiteral("Convertir en"));
        lc->setBuddy(comConvertir);
        btnConvertir = new QPushButton(QStringLiteral("Convertir"), w);
        btnConvertir->setObjectName(QStringLiteral("btnConvertir"));
        auto* lt = new QLabel(QStringLiteral("Nueva Tarifa:"), w);
        texTarifa = new QLineEdit(QStringLiteral("1"), w);
        texTarifa->setObjectName(QStringLiteral("texTarifa"));
        texTarifa->setAccessibleName(QStringLiteral("Nueva Tarifa"));
        texTarifa->setFixedWidth(40);
        lt->setBuddy(texTarifa);
        updownTarifa = new QSpinBox(w);
        updownTarifa->setObjectName(QStringLiteral("updownTarifa"));
        updownTarifa->setAccessibleName(QStringLiteral("Tarifa"));
        updownTarifa->setRange(1, 9);
        updownTarifa->setFixedWidth(50);
        btnTarifa = new QPushButton(QStringLiteral("Procesar"), w);
        btnTarifa->setObjectName(QStringLiteral("btnTarifa"));
        auto* lpd = new QLabel(QStringLiteral("Estado:"), w);
        cmbPedidos = new QComboBox(w);
        cmbPedidos->setObjectName(QStringLiteral("cmbPedidos"));
        cmbPedidos->setAccessibleName(QStringLiteral("Estado"));
        cmbPedidos->addItems({QStringLiteral("Sin pedido"), QStringLiteral("Pendiente de pedido"), QStringLiteral("Pedido")});
        lpd->setBuddy(cmbPedidos);
        cmdProcesar = new QPushButton(QStringLiteral("&Procesar"), w);
        cmdProcesar->setObjectName(QStringLiteral("cmdProcesar"));
        auto* g = rejillas[3];
        g->addWidget(lc, 0, 0);
        g->addWidget(comConvertir, 0, 1, 1, 2);
        g->addWidget(btnConvertir, 0, 3);
        g->addWidget(lt, 1, 0);
        g->addWidget(texTarifa, 1, 1);
        g->addWidget(updownTarifa, 1, 2);
        g->addWidget(btnTarifa, 1, 3);
        g->addWidget(lpd, 2, 0);
        g->addWidget(cmbPedidos, 2, 1, 1, 2);
        g->addWidget(cmdProcesar, 2, 3);
        g->setColumnStretch(4, 1);
    }
    for (auto* g : rejillas) g->setRowStretch(g->rowCount(), 1);
    tabFichero->setTabEnabled(4, false);
    capa->addWidget(tabFichero);

    // Line buttons and grid.
    auto* botones = new QHBoxLayout;
    auto boton = [&](const char* n, const QString& texto) {
        auto* b = new QPushButton(texto, p);
        b->setObjectName(QString::fromLatin1(n));
        b->setFocusPolicy(Qt::NoFocus);
        botones->addWidget(b);
        return b;
    };
    btnArtNuevo = boton("btnArtNuevo", QStringLiteral("Nuevo Artículo"));
    btnArtEliminar = boton("btnArtEliminar", QStringLiteral("Elimina Artículo"));
    btnArtBuscar = boton("btnArtBuscar", QStringLiteral("Buscar Artículo"));
    btnArtPartida = boton("btnArtPartida", QStringLiteral("Total Partida"));
    botones->addStretch();
    capa->addLayout(botones);
    gridArticulos = new RejillaLineas(perfil_, *this, p);
    gridArticulos->setObjectName(QStringLiteral("gridArticulos"));
    gridArticulos->setAccessibleName(QStringLiteral("Líneas"));
    gridArticulos->lineas().fija_avisos_cantidad(
        GetSetting(kOpciones, QStringLiteral("chkAvisosCantidad")) == QLatin1String("Si"));
    gridArticulos->configura_rejilla();
    // The lines get what the window has to spare, never fewer than eight.
    muestra_filas(gridArticulos, 8);
    capa->addWidget(gridArticulos, 1);
    connect(gridArticulos, &RejillaLineas::busqueda_habilitada, btnArtBuscar, &QWidget::setEnabled);

    // Bottom band: bases and totals.
    auto* pie = new QHBoxLayout;
    gridBases = new QTableWidget(2, 5, p);
    gridBases->setObjectName(QStringLiteral("gridBases"));
    gridBases->setAccessibleName(QStringLiteral("Bases imponibles"));
    gridBases->setEditTriggers(QAbstractItemView::NoEditTriggers);
    gridArticulos->configura_bases(gridBases);
    gridBases->verticalHeader()->hide();
    // Every caption whole, whatever the widths the grid set up.
    gridBases->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    gridBases->setMinimumWidth(300);
    // As high as the totals beside it, which set the band's height.
    gridBases->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Ignored);
    pie->addWidget(gridBases, 2);
    // Four rows: the charges in two columns (3 + 2), the amounts in two (4 + 4).
    auto* totales = new QGridLayout;
    totales->setVerticalSpacing(2);
    int f = 0;
    for (int i : {20, 21, 22, 27, 90}) {
        QLineEdit* e = nuevo_campo(i, p);
        e->setFixedWidth(80);
        e->setAlignment(Qt::AlignRight);
        const int fila = f % 3;
        const int col = (f / 3) * 4;
        totales->addWidget(etiCampo[def_campo(i).etiqueta], fila, col);
        totales->addWidget(e, fila, col + 1);
        if (i == 27) {
            auto* r = new QLabel(p);
            r->setObjectName(QStringLiteral("etiImportes(13)"));
            r->setMinimumWidth(60);
            r->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
            etiImportes[13] = r;
            totales->addWidget(r, fila, col + 2);
            auto* s = new QLabel(p);
            s->setObjectName(QStringLiteral("etiCampo(29)"));
            etiCampo[29] = s;
            totales->addWidget(s, fila, col + 3);
        }
        ++f;
    }
    const QString imp1 = GetSetting(kOpciones, QStringLiteral("TextoImpuesto1"), QStringLiteral("IVA"));
    const QString imp2 = GetSetting(kOpciones, QStringLiteral("TextoImpuesto2"), QStringLiteral("RE"));
    const std::pair<int, QString> importes[] = {
        {1, QStringLiteral("Bruto:")},          {2, QStringLiteral("Dto. Lineal:")},
        {3, QStringLiteral("Dto. P. Pago:")},   {4, QStringLiteral("Neto:")},
        {5, QStringLiteral("Base Imponible:")}, {6, imp1 + QLatin1Char(':')},
        {7, imp2 + QLatin1Char(':')},           {8, QStringLiteral("TOTAL:")}};
    int r = 0;
    for (const auto& [i, texto] : importes) {
        auto* l = new QLabel(texto, p);
        l->setObjectName(QStringLiteral("Label%1").arg(i + 2));
        auto* v = new QLabel(p);
        v->setObjectName(QStringLiteral("etiImportes(%1)").arg(i));
        v->setMinimumWidth(90);
        v->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        v->setFrameShape(QFrame::Panel);
        v->setFrameShadow(QFrame::Sunken);
        l->setBuddy(v);
        etiImportes[i] = v;
        totales->addWidget(l, r % 4, 8 + (r / 4) * 2);
        totales->addWidget(v, r % 4, 9 + (r / 4) * 2);
        ++r;
    }
    // Rows of labels only keep the height of a field's row: the band never gives way.
    for (int fila = 0; fila < 4; ++fila) totales->setRowMinimumHeight(fila, campo(20)->sizeHint().height());
    pie->addLayout(totales, 3);
    capa->addLayout(pie);

    // Events.
    connect(btnArtNuevo, &QPushButton::clicked, this, [this] { gridArticulos->lineas().btnArtNuevo_Click(); });
    connect(btnArtEliminar, &QPushButton::clicked, this, [this] { gridArticulos->lineas().btnArtEliminar_Click(); });
    connect(btnArtBuscar, &QPushButton::clicked, this, [this] { gridArticulos->lineas().btnArtBuscar_Click(); });
    connect(btnArtPartida, &QPushButton::clicked, this, [this] { gridArticulos->lineas().btnArtPartida_Click(); });
    connect(chkFacturado, &QCheckBox::clicked, this, [this] { enter_modificado_por_control(); });
    connect(chkPagado, &QCheckBox::clicked, this, [this] { enter_modificado_por_control(); });
    connect(comAplicar, qOverload<int>(&QComboBox::activated), this, [this] {
        enter_modificado_por_control();
        gridArticulos->lineas().calcula_comision();
    });
    connect(comPortes, qOverload<int>(&QComboBox::activated), this, [this] { enter_modificado_por_control(); });
    connect(btnServir, &QPushButton::clicked, this, [this] { servir_pedido(); });
    connect(cmdProcesar, &QPushButton::clicked, this, [this] { procesar(); });
    connect(btnConvertir, &QPushButton::clicked, this, [this] { convertir(); });
    connect(btnTarifa, &QPushButton::clicked, this, [this] { aplica_tarifa(); });
    connect(updownTarifa, qOverload<int>(&QSpinBox::valueChanged), this,
            [this](int v) { texTarifa->setText(QString::number(v)); });
    connect(tabFichero, &QTabWidget::currentChanged, this, [this](int t) {
        QWidget* w = nullptr;
        switch (t) {
            case 0: w = campo(11); break;
            case 1: w = campo(6); break;
            case 2: w = campo(9); break;
            case 3: w = texTarifa; break;
            default: break;
        }
        if (w && w->isEnabled()) w->setFocus();
    });
    // Cut to the screen when shown.
    resize(1300, 900);
}

void frmDocVentas::configurar_documento() {
    comAplicar->clear();
    comAplicar->addItems({QStringLiteral("Total"), QStringLiteral("Base Imponible")});
    comAplicar->setCurrentIndex(0);
    cmbPedidos->setCurrentIndex(0);
    comPortes->clear();
    comPortes->addItems({QStringLiteral("Debidos"), QStringLiteral("Pagados")});
    comPortes->setCurrentIndex(0);
    comConvertir->clear();
    comConvertir->addItems(logica_->tipo().destinos_conversion(estado().ModoBActivo));
    comConvertir->setCurrentIndex(0);
    btnServir->setVisible(logica_->tipo().es_pedido());
    chkPagado->setVisible(logica_->tipo().es_albaran());
    texto_moneda_secundaria_ = GetSetting(kOpciones, QStringLiteral("TextoMonedaSecundaria"));
    if (texto_moneda_secundaria_.isEmpty()) texto_moneda_secundaria_ = QStringLiteral("Pesetas");
    texto_moneda_principal_ = GetSetting(kOpciones, QStringLiteral("TextoMonedaPrincipal"));
    if (texto_moneda_principal_.isEmpty()) texto_moneda_principal_ = QStringLiteral("Euros");
    if (GetSetting(kOpciones, QStringLiteral("MostrarObra")) == QLatin1String("No"))
        for (QWidget* w : std::initializer_list<QWidget*>{campo(3), etiCampo[5], nombre(3), btnBuscar[3], btnEditar[3]})
            w->hide();
}

// --- State --------------------------------------------------------------------------------------

qint32 frmDocVentas::numero_en_pantalla() const {
    return numero_documento(campo(24)->text(), campo(0)->text());
}

void frmDocVentas::bloquea_numero(bool bloquear) {
    campo(24)->setEnabled(!bloquear);
    campo(0)->setEnabled(!bloquear);
}

void frmDocVentas::marca_modificado() {
    if (!mostrando_) VentanaDocumento::marca_modificado();
}

void frmDocVentas::marca_edicion() {
    if (mostrando_ || SoloLectura || Modificado || Creando) return;
    Modificado = true;
    botones_ribbon_modo(ACPRibbon1, 2, true);
}

void frmDocVentas::enter_modificado_por_control() {
    if (!mostrando_) VentanaDocumento::marca_modificado();
}

QString frmDocVentas::campo_cabecera(int indice) const {
    QLineEdit* c = campo(indice);
    return c ? c->text() : QString();
}

void frmDocVentas::fija_campo_cabecera(int indice, const QString& texto) {
    if (QLineEdit* c = campo(indice)) c->setText(texto);
}

QString frmDocVentas::aplicar_comision() const { return comAplicar ? comAplicar->currentText() : QString(); }

QString frmDocVentas::texto_moneda() const {
    return moneda_ == 1 ? texto_moneda_secundaria_ : texto_moneda_principal_;
}

void frmDocVentas::tras_totales(const TotalesPantalla& t) {
    for (auto& [i, l] : etiImportes) l->setText(t.etiqueta(i));
    if (gridBases) gridArticulos->muestra_bases(gridBases);
}

void frmDocVentas::foco_descuento_pp() { campo(20)->setFocus(); }
void frmDocVentas::foco_nuevo_articulo() { btnArtNuevo->setFocus(); }

void frmDocVentas::limpia_bases() {
    gridBases->clearContents();
    gridBases->setRowCount(1);
}

void frmDocVentas::limpia_todo() {
    const bool antes = mostrando_;
    mostrando_ = true;
    for (auto& [i, e] : bdCampo) e->clear();
    for (auto& [i, l] : etiNombre) l->clear();
    chkFacturado->setChecked(false);
    comAplicar->setCurrentIndex(0);
    cmbPedidos->setCurrentIndex(0);
    comPortes->setCurrentIndex(0);
    comConvertir->setCurrentIndex(0);
    texTarifa->setText(QStringLiteral("1"));
    gridArticulos->lineas().limpia();
    btnArtBuscar->setEnabled(false);
    limpia_bases();
    for (auto& [i, l] : etiImportes) l->clear();
    partes_.clear();
    mostrando_ = antes;
}

void frmDocVentas::habilita_todo(bool activo) {
    for (auto& [i, e] : bdCampo) e->setEnabled(activo);
    for (auto& [i, l] : etiNombre) l->setEnabled(activo);
    for (auto& [i, b] : btnBuscar) b->setEnabled(activo);
    for (QWidget* w : std::initializer_list<QWidget*>{
             chkFacturado, comAplicar, cmbPedidos, comPortes, gridArticulos, gridBases, btnArtNuevo,
             btnArtEliminar, btnArtBuscar, btnConvertir, comConvertir, texTarifa, updownTarifa, btnTarifa})
        w->setEnabled(activo);
    if (SoloLectura)
        // Nothing of the read-only view may change data.
        for (QWidget* w : std::initializer_list<QWidget*>{chkPagado, btnServir, cmdProcesar, btnArtPartida})
            w->setEnabled(false);
}

// --- Show ---------------------------------------------------------------------------------------

void frmDocVentas::pone_numero(qint32 numero) {
    campo(24)->setText(serie_de(numero));
    campo(0)->setText(contador_de(numero));
}

void frmDocVentas::mostrar() {
    if (!logica_) return;
    mostrando_ = true;
    struct Fin {
        bool& f;
        ~Fin() { f = false; }
    } fin{mostrando_};
    std::optional<DocVentasLeido> doc;
    try {
        if (HayRegistros && cursor().actual()) doc = logica_->lee(cursor().bd(), *cursor().actual());
        if (!doc && HayRegistros) {
            // The document went meanwhile: the first one that is left.
            HayRegistros = cursor().primero();
            if (HayRegistros) doc = logica_->lee(cursor().bd(), *cursor().actual());
        }
    } catch (...) {
        muestra_error();
    }
    if (!doc) {
        limpia_todo();
        habilita_todo(false);
        Modificado = Creando = false;
        estado_navegacion();
        return;
    }
    limpia_todo();
    const QVariantMap& c = doc->cabecera;
    moneda_ = static_cast<qint16>(c.value(QStringLiteral("Moneda")).toInt());
    const int kind_moneda = moneda_ == 1 ? formato::Pesetas : formato::Euros;
    const auto pon = [&](int i, const char* columna, std::optional<int> kind = std::nullopt) {
        const QString n = QString::fromUtf8(columna);
        if (c.contains(n)) campo(i)->setText(formatea(c.value(n), kind));
    };
    const auto nombre_codigo = [&](int i, const char* tabla, const char* campo_nombre) {
        if (a_largo(campo(i)->text()) == 0) return;
        nombre(i)->setText(descripcion_codigo(QString::fromUtf8(tabla), a_largo(campo(i)->text()),
                                              QString::fromUtf8(campo_nombre), false, true));
    };
    pone_numero(c.value(QStringLiteral("Numero")).toInt());
    pon(1, "Fecha");
    nombre(1)->setText(texto_moneda());
    pon(3, "Obra");
    nombre_codigo(3, "Obras", "Nombre");
    pon(4, "Cliente");
    nombre_codigo(4, "Clientes", "Razon Social");
    pon(5, "Observaciones");
    pon(6, "Representante");
    nombre_codigo(6, "Representantes", "Nombre");
    pon(7, "Comision", formato::Descuento);
    const int ia = comAplicar->findText(c.value(QStringLiteral("Aplicar Comision")).toString());
    comAplicar->setCurrentIndex(ia < 0 ? 0 : ia);
    pon(8, "Forma de Pago");
    nombre_codigo(8, "Formas de Pago", "Nombre");
    pon(9, "Fecha Caducidad");
    pon(10, "Realizado por");
    chkFacturado->setChecked(c.value(QStringLiteral("Facturado")).toBool());
    pon(23, "Documento");
    pon(11, "Razon Social");
    pon(12, "Domicilio");
    pon(13, "Codigo Postal", formato::Codigo);
    pon(14, "Poblacion");
    pon(15, "Provincia");
    pon(16, "Pais");
    pon(17, "Telefono");
    pon(18, "Notas");
    pon(19, "Transportista");
    comPortes->setCurrentIndex(c.value(QStringLiteral("Tipo Portes")).toString() == QLatin1String("D") ? 0 : 1);
    pon(27, "Retencion", formato::Descuento);
    pon(20, "Descuento PP", formato::Descuento);
    pon(21, "Gastos", kind_moneda);
    pon(22, "Portes", kind_moneda);
    pon(90, "EntregaCuenta", kind_moneda);
    if (logica_->tipo().es_presupuesto())
        cmdProcesar->setEnabled(c.value(QStringLiteral("Estado")).toString() == QLatin1String("Sin pedido"));
    if (logica_->tipo().es_albaran()) chkPagado->setChecked(c.value(QStringLiteral("Pagado")).toBool());
    cliente_copiado_ = campo(4)->text();
    representante_copiado_ = campo(6)->text();
    const qint32 cliente = a_largo(campo(4)->text());
    const QString imp = descripcion_codigo(QStringLiteral("Clientes"), cliente, QStringLiteral("Impuestos"));
    impuestos_cliente_ = imp.isEmpty() ? QStringLiteral("I") : imp;
    tarifa_cliente_ = a_entero(descripcion_codigo(QStringLiteral("Clientes"), cliente, QStringLiteral("Tarifa")));
    if (tarifa_cliente_ == 0) tarifa_cliente_ = 1;
    tabla_descuento_ = a_largo(descripcion_codigo(QStringLiteral("Clientes"), cliente, QStringLiteral("Tabla Descuento")));

    // Lines: painted once, rows alternating white and the window colour.
    ModeloLineas& m = gridArticulos->modelo();
    m.fija_repintado(false);
    const int n = static_cast<int>(doc->lineas.size());
    m.fija_filas(std::max(2, n + 1));
    // A company without its own window colour alternates with the desktop's.
    const QColor blanco(Qt::white),
        alterno = estado().ColorVentana != 0 ? color_de(estado().ColorVentana) : palette().color(QPalette::AlternateBase);
    for (int i = 0; i < n; ++i) {
        m.fija_fila(i + 1, textos_linea(doc->lineas[static_cast<std::size_t>(i)], moneda_));
        m.fija_color_fila(i + 1, i % 2 == 0 ? blanco : alterno);
    }
    m.fija_repintado(true);
    gridArticulos->lineas().fija_cursor(1, 0);
    if (n > 0) gridArticulos->lineas().calcula_totales();

    Modificado = Creando = false;
    bloquea_numero(true);
    if (SoloLectura) habilita_todo(false);
    estado_navegacion();
    if (ListaCargada) {
        const QString texto = campo(24)->text() + campo(0)->text();
        for (int i = 0; i < lvLista->topLevelItemCount(); ++i)
            if (lvLista->topLevelItem(i)->text(0) == texto) {
                lvLista->setCurrentItem(lvLista->topLevelItem(i));
                lvLista->scrollToItem(lvLista->topLevelItem(i));
                break;
            }
    }
    marca_ = cursor().actual();
}

// --- Save, cancel, new --------------------------------------------------------------------------

PantallaDocVentas frmDocVentas::pantalla() const {
    PantallaDocVentas p;
    for (const auto& [i, e] : bdCampo) p.campos[i] = e->text();
    p.aplicar_comision = comAplicar->currentText();
    p.portes_debidos = comPortes->currentIndex() == 0;
    p.facturado = chkFacturado->isChecked();
    p.pagado = chkPagado->isChecked();
    p.partes = partes_;
    const ModeloLineas& m = gridArticulos->modelo();
    for (int r = 1; r < m.filas(); ++r) {
        const QStringList celdas = m.fila(r);
        // A row with nothing in it is no line.
        bool vacia = true;
        for (const QString& t : celdas) vacia = vacia && t.trimmed().isEmpty();
        if (!vacia) p.lineas.push_back(linea_de_textos(celdas));
    }
    return p;
}

void frmDocVentas::numero_tomado() {
    MsgBox(QStringLiteral("Este número ya existe."), Botones::Aceptar, Icono::Informacion, windowTitle());
    try {
        campo(0)->setText(logica_->siguiente_contador(a_largo(campo(24)->text())));
    } catch (...) {
        muestra_error();
    }
    campo(24)->setFocus();
}

void frmDocVentas::guardar() {
    if (SoloLectura || !logica_) return;
    // An edit still open in the grid is taken in first.
    if (gridArticulos->lineas().editor().visible) gridArticulos->lineas().foco_fuera();
    const QString titulo = windowTitle();
    if (Creando && (campo_obligatorio(campo(24), etiCampo[0], titulo) ||
                    campo_obligatorio(campo(0), etiCampo[0], titulo)))
        return;
    if (campo_obligatorio(campo(1), etiCampo[1], titulo) || campo_obligatorio(campo(4), etiCampo[4], titulo))
        return;
    const bool nuevo = Creando;
    const qint32 numero = numero_en_pantalla();
    const auto facturado = [&] {
        MsgBox(QStringLiteral("Imposible modificar un albarán ya facturado."), Botones::Aceptar,
               Icono::Informacion, titulo);
    };
    DocumentosVentas::Resultado r;
    try {
        if (nuevo) {
            if (!permiso_usuario(estado().UsuarioActual, QStringLiteral("C72"))) {
                muestra_sin_permiso();
                return;
            }
            if (logica_->existe(base_datos_empresa(), numero)) {
                numero_tomado();
                return;
            }
        } else {
            if (!Modificado) return;
            if (!permiso_usuario(estado().UsuarioActual, QStringLiteral("C73"))) {
                muestra_sin_permiso();
                return;
            }
            if (logica_->tipo().es_albaran() && logica_->facturado(numero)) {
                facturado();
                return;
            }
        }
        r = logica_->guarda(pantalla(), nuevo);
    } catch (const ErrorTarnex& e) {
        // A number taken meanwhile by another copy of the program.
        if (nuevo && e.numero() == 3022) numero_tomado();
        else muestra_error(e);
        return;
    } catch (...) {
        muestra_error();
        return;
    }
    switch (r) {
        case DocumentosVentas::Resultado::NumeroExiste: numero_tomado(); return;
        case DocumentosVentas::Resultado::Facturado: facturado(); return;
        case DocumentosVentas::Resultado::NoEncontrado: return;
        case DocumentosVentas::Resultado::Hecho: break;
    }
    actualiza_lista();
    HayRegistros = true;
    try {
        cursor().busca(numero);
    } catch (const std::exception&) {
        // The document is stored; a cursor that cannot find it shows the one it stands on.
    }
    mostrar();
    try {
        logica_->escribe_log(nuevo ? QStringLiteral("CREACION") : QStringLiteral("MODIFICACION"), numero);
    } catch (...) {
        muestra_error();
    }
}

void frmDocVentas::cancelar() {
    if (!logica_) return;
    if (Creando) {
        if (HayRegistros) {
            cursor().vuelve_a(marca_);
            Creando = false;
            mostrar();
        } else {
            limpia_todo();
            habilita_todo(false);
            Modificado = Creando = false;
            estado_navegacion();
        }
    } else if (Modificado) {
        Modificado = false;
        mostrar();
    } else if (logica_->tipo().es_presupuesto() && HayRegistros) {
        try {
            cmdProcesar->setEnabled(logica_->estado(numero_en_pantalla()) == QLatin1String("Sin pedido"));
        } catch (const std::exception&) {
            // A state that cannot be read leaves the button as it was.
        }
    }
}

void frmDocVentas::anadir() {
    if (Creando || SoloLectura || !logica_) return;
    if (!permiso_usuario(estado().UsuarioActual, QStringLiteral("C72"))) {
        muestra_sin_permiso();
        return;
    }
    if (pregunta_guardar()) return;
    if (!HayRegistros) habilita_todo(true);
    // Only a stored budget is processed.
    cmdProcesar->setEnabled(false);
    QString serie = campo(24)->text();
    if (serie.isEmpty()) serie = hoy().toString(QStringLiteral("yyyy")).right(2);
    mostrando_ = true;
    limpia_todo();
    campo(24)->setText(serie);
    Creando = true;
    Modificado = false;
    bloquea_numero(false);
    botones_ribbon_modo(ACPRibbon1, 2, true);
    try {
        campo(0)->setText(logica_->siguiente_contador(a_largo(serie)));
    } catch (...) {
        muestra_error();
    }
    campo(1)->setText(formatea(hoy()));
    moneda_ = estado().MonedaPrincipal == 1 ? 1 : 2;
    nombre(1)->setText(estado().MonedaPrincipal == 1 ? texto_moneda_secundaria_ : texto_moneda_principal_);
    tabFichero->setCurrentIndex(0);
    chkPagado->setChecked(false);
    tarifa_cliente_ = 1;
    tabla_descuento_ = 1;
    impuestos_cliente_ = QStringLiteral("I");
    cliente_copiado_.clear();
    representante_copiado_.clear();
    mostrando_ = false;
    if (GetSetting(kOpciones, QStringLiteral("chkReciclaje")) == QLatin1String("Si")) campo(4)->setFocus();
}

// --- Delete -------------------------------------------------------------------------------------

void frmDocVentas::eliminar() {
    if (Creando || SoloLectura || !HayRegistros || !logica_) return;
    if (!permiso_usuario(estado().UsuarioActual, QStringLiteral("C74"))) {
        muestra_sin_permiso();
        return;
    }
    const QString titulo = windowTitle();
    const qint32 numero = numero_en_pantalla();
    const auto negativa = [&] {
        MsgBox(QStringLiteral("Imposible eliminar un albarán ya facturado."), Botones::Aceptar,
               Icono::Informacion, titulo);
    };
    try {
        if (logica_->tipo().es_albaran() && logica_->facturado(numero)) {
            negativa();
            return;
        }
        const QString pregunta = QStringLiteral("Confirma la eliminación  ") + palabras().del + palabras().singular +
                                 QStringLiteral("\n nº ") + campo(24)->text() + etiCampo[24]->text() +
                                 campo(0)->text() + QStringLiteral(" de fecha ") + campo(1)->text();
        if (MsgBox(pregunta, Botones::SiNo, Icono::Pregunta, titulo) != Respuesta::Si) return;
        if (logica_->elimina(numero) == DocumentosVentas::Resultado::Facturado) {
            negativa();
            return;
        }
    } catch (...) {
        muestra_error();
        return;
    }
    if (ListaCargada)
        if (QTreeWidgetItem* item = lvLista->currentItem()) delete item;
    try {
        logica_->escribe_log(QStringLiteral("ELIMINACION"), numero);
    } catch (...) {
        muestra_error();
    }
    try {
        // The previous document, or the new first one.
        HayRegistros = cursor().hay_registros();
        if (HayRegistros) {
            cursor().anterior();
            if (cursor().actual() == numero) cursor().primero();
        }
    } catch (const std::exception&) {
        // The document is deleted and logged; a cursor that cannot move shows what it stands on.
    }
    mostrar();
}

// --- Other commands -----------------------------------------------------------------------------

void frmDocVentas::buscar() {
    if (!logica_ || pregunta_guardar()) return;
    try {
        const DefTabla def = cursor().bd().definicion_tabla(logica_->tipo().tabla_cabecera());
        std::unique_ptr<QWidget> dialogo(crea_ventana_o_avisa(QStringLiteral("frmBuscar")));
        if (!dialogo) return;
        fija_propiedad(dialogo.get(), QStringLiteral("Tabla"), logica_->tipo().tabla_cabecera());
        fija_propiedad(dialogo.get(), QStringLiteral("Campo1"), def.Campos.at(0).Nombre);
        fija_propiedad(dialogo.get(), QStringLiteral("Campo2"), def.Campos.at(1).Nombre);
        fija_propiedad(dialogo.get(), QStringLiteral("Actualiza"), false);
        muestra_ventana(dialogo.get(), true);
        if (lee_propiedad(dialogo.get(), QStringLiteral("Eleccion")).toBool() &&
            cursor().busca(a_largo(lee_propiedad(dialogo.get(), QStringLiteral("Resultado1")).toString())))
            mostrar();
    } catch (...) {
        muestra_error();
    }
}

void frmDocVentas::imprimir() {
    if (SoloLectura || !logica_) return;
    guardar();
    if (Creando) {
        MsgBox(QStringLiteral("No existe ningun ") + palabras().singular + QStringLiteral(" activa.\nDebe de guardar la ") +
                   palabras().singular + QStringLiteral(" que se está creando."),
               Botones::Aceptar, Icono::Informacion, windowTitle());
        return;
    }
    if (pregunta_guardar()) return;
    try {
        std::unique_ptr<QWidget> w(crea_ventana_o_avisa(QStringLiteral("frmImprimirDocumentos")));
        if (!w) return;
        fija_propiedad(w.get(), QStringLiteral("Tabla"), logica_->tipo().tabla_cabecera());
        fija_propiedad(w.get(), QStringLiteral("CodigoRegistro"), campo(24)->text() + campo(0)->text());
        muestra_ventana(w.get(), true);
    } catch (...) {
        muestra_error();
    }
}

void frmDocVentas::duplicar() {
    if (SoloLectura || !logica_) return;
    const QString titulo = windowTitle();
    if (campo_obligatorio(campo(0), etiCampo[0], titulo) || campo_obligatorio(campo(1), etiCampo[1], titulo) ||
        campo_obligatorio(campo(4), etiCampo[4], titulo))
        return;
    if (!permiso_usuario(estado().UsuarioActual, QStringLiteral("C72"))) {
        muestra_sin_permiso();
        return;
    }
    // The copy is made from the stored document.
    if (pregunta_guardar()) return;
    try {
        const QString propuesto = logica_->siguiente_contador(a_largo(campo(24)->text()));
        const auto respuesta = mensajes().pide_serie_numero(
            QStringLiteral("Introduzca la serie y el número ") + palabras().del + palabras().nuevo + palabras().singular,
            NombreDocumento, campo(24)->text(), propuesto);
        if (!respuesta || respuesta->isEmpty()) return;
        const qint32 nuevo = a_largo(*respuesta);
        if (logica_->existe(base_datos_empresa(), nuevo)) {
            MsgBox(QStringLiteral("Ya existe ") + palabras().un + palabras().singular + QStringLiteral(" con ese código."),
                   Botones::Aceptar, Icono::Informacion, titulo);
            return;
        }
        const qint32 origen = numero_en_pantalla();
        convierte_documento(NombreDocumento, origen, NombreDocumento, nuevo, true);
        logica_->escribe_log(QStringLiteral("DUPLICADO"), origen);
    } catch (...) {
        muestra_error();
    }
}

void frmDocVentas::incluir_parte() {
    if (SoloLectura || !logica_) return;
    try {
        std::unique_ptr<QWidget> dialogo(crea_ventana_o_avisa(QStringLiteral("frmBuscar")));
        if (!dialogo) return;
        fija_propiedad(dialogo.get(), QStringLiteral("Tabla"), QStringLiteral("Partes de Trabajo"));
        fija_propiedad(dialogo.get(), QStringLiteral("Campo1"), QStringLiteral("Numero Parte"));
        fija_propiedad(dialogo.get(), QStringLiteral("Campo2"), QStringLiteral("Documento"));
        fija_propiedad(dialogo.get(), QStringLiteral("Actualiza"), false);
        fija_propiedad(dialogo.get(), QStringLiteral("CampoBusqueda"), QStringLiteral("Obra"));
        muestra_ventana(dialogo.get(), true);
        if (!lee_propiedad(dialogo.get(), QStringLiteral("Eleccion")).toBool()) return;
        incluye_parte(lee_propiedad(dialogo.get(), QStringLiteral("Resultado1")).toString());
    } catch (...) {
        muestra_error();
    }
}

void frmDocVentas::incluye_parte(const QString& numero) {
    BaseDatos& bd = base_datos_empresa();
    auto rs = bd.OpenRecordset(QStringLiteral("SELECT * FROM [Partes de Trabajo] WHERE [Numero Parte] = ?"),
                               TipoRecordset::Dinamico, {a_largo(numero)});
    if (rs->Eof()) return;
    LineasDocumento& l = gridArticulos->lineas();
    l.nuevo_articulo();
    const int fila = l.fila();
    const QString descripcion = rs->posicion_campo(QStringLiteral("Descripcion")) >= 0
                                    ? formatea(rs->valor(QStringLiteral("Descripcion")))
                                    : QString();
    QString texto = QStringLiteral("Parte: ") + numero + QStringLiteral(" - ") + descripcion;
    while (texto.size() > 250) {
        int p = texto.left(250).lastIndexOf(QLatin1Char(' ')) + 1;
        // No blank in the first 250: cut at 250 so that the splitting ends.
        if (p <= 0) p = 250;
        l.fija_texto(l.fila(), col::Descripcion, texto.left(p));
        l.nuevo_articulo();
        texto = texto.mid(p);
    }
    l.fija_texto(l.fila(), col::Descripcion, texto);
    l.fija_texto(fila, col::Cantidad, formatea(rs->valor(QStringLiteral("Horas")).toDouble(), formato::Cantidades));
    l.fija_texto(fila, col::Precio, formatea(rs->valor(QStringLiteral("Precio")).toDouble(), estado().MonedaPrincipal));
    QVariant iva;
    try {
        iva = bd.valor_consulta(QStringLiteral("SELECT [IVA] FROM [Tipos de Impuestos] WHERE [Codigo] = 1"));
    } catch (const std::exception&) {
        // Without the general rate the question starts empty and the user types it.
    }
    const auto r = mensajes().pide_texto(QStringLiteral("Introduzca el porcentaje de IVA: "), windowTitle(),
                                         formatea(iva), false);
    const QString resp = r.value_or(QString());
    if (resp.isEmpty() || es_numero(resp)) l.fija_texto(fila, col::IVA, formatea(a_simple(resp)));
    // The report is marked by the save, with the document: a cancel leaves it free.
    partes_.push_back(a_largo(numero));
    VentanaDocumento::marca_modificado();
    l.calcula_totales();
}

void frmDocVentas::nuevo_articulo() {
    if (!SoloLectura) gridArticulos->lineas().nuevo_articulo();
}
void frmDocVentas::eliminar_articulo() {
    if (!SoloLectura) gridArticulos->lineas().eliminar_articulo();
}
void frmDocVentas::articulo_descuento() {
    if (!SoloLectura) gridArticulos->lineas().articulo_descuento();
}

void frmDocVentas::convertir() {
    if (SoloLectura || !logica_) return;
    const QString titulo = windowTitle();
    const QString noun = palabras().singular;
    if (Creando) {
        MsgBox(QStringLiteral("No existe ningún ") + noun + QStringLiteral(" activo. Debe de guardar el ") + noun +
                   QStringLiteral(" que se está añadiendo."),
               Botones::Aceptar, Icono::Informacion, titulo);
        return;
    }
    if (!HayRegistros || pregunta_guardar()) return;
    if (!permiso_usuario(estado().UsuarioActual, QStringLiteral("C72"))) {
        muestra_sin_permiso();
        return;
    }
    const QString destino = comConvertir->currentText();
    if (destino.isEmpty()) return;
    try {
        const qint32 origen = numero_en_pantalla();
        if (destino == QLatin1String("Facturas de Venta") && logica_->tipo().es_albaran() &&
            logica_->facturado(origen)) {
            MsgBox(QStringLiteral("Imposible facturar un albarán ya facturado."), Botones::Aceptar,
                   Icono::Informacion, titulo);
            return;
        }
        // The target kind is one of the window's own list: never a user's text.
        const QString cabecera = QStringLiteral("Cabecera ") + destino;
        const QString propuesto = siguiente_numero(cabecera, 0, a_largo(campo(24)->text()));
        const auto respuesta = mensajes().pide_serie_numero(
            QStringLiteral("Introduzca la serie y el número de ") + singular_nombre(destino), destino,
            campo(24)->text(), propuesto);
        if (!respuesta || respuesta->isEmpty()) return;
        const qint32 nuevo = a_largo(*respuesta);
        if (!base_datos_empresa()
                 .valor_consulta(QStringLiteral("SELECT 1 FROM [%1] WHERE [Numero] = ?").arg(cabecera), {nuevo})
                 .isNull()) {
            MsgBox(QStringLiteral("Ya existe un ") + singular_nombre(destino) + QStringLiteral(" con ese código."),
                   Botones::Aceptar, Icono::Informacion, titulo);
            return;
        }
        convierte_documento(NombreDocumento, origen, destino, nuevo, true);
    } catch (...) {
        muestra_error();
    }
    mostrar();
}

void frmDocVentas::aplica_tarifa() {
    if (SoloLectura || !logica_) return;
    const QString titulo = windowTitle();
    const int n = a_entero(texTarifa->text());
    if (n < 1 || n > 9) {
        MsgBox(QStringLiteral("La tarifa ha de estar entre 1 y 9."), Botones::Aceptar, Icono::Informacion, titulo);
        return;
    }
    if (Creando) {
        MsgBox(QStringLiteral("No existe ningún ") + palabras().singular + QStringLiteral(" activo. Debe de guardar el ") +
                   palabras().singular + QStringLiteral(" que se está añadiendo."),
               Botones::Aceptar, Icono::Informacion, titulo);
        return;
    }
    LineasDocumento& l = gridArticulos->lineas();
    const int fila = l.fila(), columna = l.columna();
    bool alguno = false;
    try {
        QStringList codigos;
        for (int r = 1; r < l.modelo().filas(); ++r) codigos << l.texto(r, col::Articulo);
        const auto precios = logica_->precios_tarifa(codigos, n);
        for (std::size_t i = 0; i < precios.size(); ++i)
            if (precios[i]) {
                l.fija_texto(static_cast<int>(i) + 1, col::Precio, formatea(*precios[i], estado().MonedaPrincipal));
                alguno = true;
            }
    } catch (...) {
        muestra_error();
    }
    if (alguno) {
        VentanaDocumento::marca_modificado();
        l.calcula_totales();
        MsgBox(QStringLiteral("Tarifa actualizada."), Botones::Aceptar, Icono::Informacion, titulo);
    }
    l.fija_cursor(fila, columna);
    VentanaDocumento::marca_modificado();
}

void frmDocVentas::servir_pedido() {
    if (SoloLectura) return;
    mensajes().puntero(Puntero::Espera);
    QWidget* w = crea_ventana_o_avisa(QStringLiteral("frmServirPedidos"));
    mensajes().puntero(Puntero::Normal);
    if (!w) return;
    w->setAttribute(Qt::WA_DeleteOnClose, true);
    fija_propiedad(w, QStringLiteral("NombreDocumento"), QStringLiteral("Pedidos de Clientes"));
    fija_propiedad(w, QStringLiteral("CodigoBusqueda"), campo(24)->text() + campo(0)->text());
    fija_propiedad(w, QStringLiteral("RefrescoBlanco"), true);
    muestra_ventana(w, false);
}

void frmDocVentas::procesar() {
    if (SoloLectura || !logica_ || !logica_->tipo().es_presupuesto() || Creando || !HayRegistros) return;
    // The purchase demand is made from the stored budget.
    if (pregunta_guardar()) return;
    if (!permiso_usuario(estado().UsuarioActual, QStringLiteral("C73"))) {
        muestra_sin_permiso();
        return;
    }
    try {
        const bool hecho = logica_->procesa_presupuesto(numero_en_pantalla());
        cmdProcesar->setEnabled(false);
        if (hecho) MsgBox(QStringLiteral("Se ha procesado el pedido correctamente."));
    } catch (...) {
        muestra_error();
    }
}

void frmDocVentas::abrir_obra() {
    if (!tarnex::abrir_obra(campo(3)->text())) sale_de_campo(3);
}

void frmDocVentas::abrir_cliente() {
    if (!tarnex::abrir_cliente(campo(4)->text())) sale_de_cliente(true);
}

// --- List ---------------------------------------------------------------------------------------

void frmDocVentas::carga_lista() {
    lvLista->clear();
    lvLista->setColumnCount(5);
    lvLista->setHeaderLabels({QStringLiteral("Num."), QStringLiteral("Fecha"), QStringLiteral("Obra"),
                              QStringLiteral("Cliente"), QStringLiteral("Domicilio")});
    const int anchos[] = {1000, 1200, 3000, 3000, 3000};
    for (int i = 0; i < 5; ++i) lvLista->setColumnWidth(i, anchos[i] / 15);
    if (!HayRegistros || !logica_) return;
    muestra_mensaje_espera(QStringLiteral("Actualizando lista de ") + NombreDocumento + QStringLiteral("."));
    QList<QTreeWidgetItem*> items;
    try {
        for (const auto& f : logica_->lista(cursor().bd()))
            items << new QTreeWidgetItem(QStringList{f.numero, f.fecha, f.obra, f.cliente, f.domicilio});
    } catch (...) {
        oculta_mensaje_espera();
        throw;
    }
    lvLista->addTopLevelItems(items);
    const QString actual = campo(24)->text() + campo(0)->text();
    for (QTreeWidgetItem* i : items)
        if (i->text(0) == actual) {
            lvLista->setCurrentItem(i);
            lvLista->scrollToItem(i);
        }
    oculta_mensaje_espera();
}

void frmDocVentas::actualiza_lista() {
    if (!ListaCargada) return;
    const QStringList valores = {campo(24)->text() + campo(0)->text(), campo(1)->text(),
                                 campo(3)->text() + QStringLiteral(". ") + nombre(3)->text(),
                                 campo(4)->text() + QStringLiteral(". ") + nombre(4)->text(), campo(12)->text()};
    if (Creando) {
        lvLista->addTopLevelItem(new QTreeWidgetItem(valores));
    } else if (Modificado) {
        if (QTreeWidgetItem* i = lvLista->currentItem())
            for (int c = 0; c < 5; ++c) i->setText(c, valores.at(c));
    }
}

// --- Requests of the opener ---------------------------------------------------------------------

void frmDocVentas::nueva_con_obra(const QString& obra, const QString& cliente) {
    campo(3)->setText(obra);
    nombre(3)->setText(descripcion_codigo(QStringLiteral("Obras"), a_largo(obra), QStringLiteral("Nombre"), false, true));
    campo(4)->setText(cliente);
    nombre(4)->setText(
        descripcion_codigo(QStringLiteral("Clientes"), a_largo(cliente), QStringLiteral("Razon Social"), false, true));
}

void frmDocVentas::nueva_con_cliente(const QString& cliente, const QString& agente) {
    if (!cliente.isEmpty()) {
        campo(4)->setText(cliente);
        nombre(4)->setText(descripcion_codigo(QStringLiteral("Clientes"), a_largo(cliente), QStringLiteral("Razon Social")));
        sale_de_cliente(true);
    }
    if (!agente.isEmpty()) {
        campo(6)->setText(agente);
        nombre(6)->setText(descripcion_codigo(QStringLiteral("Representantes"), a_largo(agente), QStringLiteral("Nombre")));
        representante_copiado_.clear();
        sale_de_representante();
    }
}

void frmDocVentas::al_activar() {
    if (!alta_articulo_pendiente_) return;
    alta_articulo_pendiente_ = false;
    gridArticulos->setFocus();
    gridArticulos->lineas().reabre_codigo();
}

QWidget* frmDocVentas::foco_registro() const { return campo(1); }

void frmDocVentas::al_cerrar() {
    if (gridArticulos) gridArticulos->guarda_anchos();
}

// --- Header fields ------------------------------------------------------------------------------

void frmDocVentas::busca_codigo(int indice, bool desde_tecla) {
    if (SoloLectura) return;
    struct B {
        const char* tabla;
        const char* segundo;
        const char* busqueda;
        bool actualiza;
    };
    B b{};
    switch (indice) {
        case 3: b = {"Obras", "Nombre", "", desde_tecla}; break;
        case 4: b = {"Clientes", "Razon Social", "Razon Social", false}; break;
        case 6: b = {"Representantes", "Nombre", "", desde_tecla}; break;
        case 8: b = {"Formas de Pago", "Nombre", "", desde_tecla}; break;
        default: return;
    }
    buscar_codigo(campo(indice), nombre(indice), QString::fromUtf8(b.tabla), QStringLiteral("Codigo"),
                  QString::fromUtf8(b.segundo), b.actualiza, QString::fromUtf8(b.busqueda));
}

void frmDocVentas::sale_de_campo(int indice) {
    if (!logica_ || SoloLectura) return;
    QLineEdit* e = campo(indice);
    if (!e) return;
    const auto reescribe = [&](int kind) {
        if (!e->text().isEmpty()) e->setText(formatea(a_simple(e->text()), kind));
    };
    try {
        switch (indice) {
            case 24:
                if (ignorar_serie_) {
                    ignorar_serie_ = false;
                    return;
                }
                if (Creando) {
                    const qint32 serie = a_largo(e->text());
                    campo(0)->setText(logica_->siguiente_contador(serie));
                    e->setText(QStringLiteral("%1").arg(serie, 2, 10, QLatin1Char('0')));
                }
                break;
            case 0: {
                e->setText(QStringLiteral("%1").arg(a_largo(e->text()), 5, 10, QLatin1Char('0')));
                const qint32 n = numero_en_pantalla();
                if (Creando && logica_->existe(base_datos_empresa(), n)) {
                    // The stored document is shown once the new one was saved or dropped.
                    if (pregunta_guardar()) break;
                    Creando = false;
                    if (cursor().busca(n)) mostrar();
                }
                break;
            }
            case 1:
            case 9: comprueba_fecha(e); break;
            case 3: {
                comprueba_codigo(e, 3, nombre(3), QStringLiteral("Obras"), QStringLiteral("Nombre"), true);
                const QString cliente =
                    descripcion_codigo(QStringLiteral("Obras"), a_largo(e->text()), QStringLiteral("Cliente"));
                if (cliente != QLatin1String("0")) {
                    campo(4)->setText(cliente);
                    nombre(4)->setText(descripcion_codigo(QStringLiteral("Clientes"), a_largo(cliente),
                                                          QStringLiteral("Razon Social"), false, true));
                }
                break;
            }
            case 4: sale_de_cliente(false); break;
            case 6: sale_de_representante(); break;
            case 7:
                reescribe(formato::Descuento);
                gridArticulos->lineas().calcula_comision();
                break;
            case 8:
                comprueba_codigo(e, 8, nombre(8), QStringLiteral("Formas de Pago"), QStringLiteral("Nombre"), true);
                break;
            case 20:
            case 27:
                reescribe(formato::Descuento);
                gridArticulos->lineas().calcula_totales();
                break;
            case 21:
            case 22:
                reescribe(nombre(1)->text() == texto_moneda_secundaria_ ? formato::Pesetas : formato::Euros);
                gridArticulos->lineas().calcula_totales();
                break;
            case 90: e->setText(formatea(a_simple(e->text()), formato::Descuento)); break;
            default: break;
        }
    } catch (...) {
        muestra_error();
    }
    btnArtBuscar->setEnabled(false);
}

void frmDocVentas::sale_de_cliente(bool forzar) {
    QLineEdit* e = campo(4);
    comprueba_codigo(e, 4, nombre(4), QStringLiteral("Clientes"), QStringLiteral("Razon Social"), true);
    // Data are copied only when the code changed: moving through the field keeps what was typed.
    if (!forzar && e->text() == cliente_copiado_) return;
    cliente_copiado_ = e->text();
    const DatosClienteDoc d = datos_cliente_doc(e->text());
    if (!d.existe) {
        for (int i = 11; i <= 17; ++i) campo(i)->clear();
        comAplicar->setCurrentIndex(0);
        comPortes->setCurrentIndex(0);
        tabla_descuento_ = 1;
        impuestos_cliente_ = QStringLiteral("I");
        tarifa_cliente_ = 1;
        campo(20)->setText(QStringLiteral("0"));
        for (int i : {6, 7, 8}) campo(i)->clear();
        nombre(6)->clear();
        nombre(8)->clear();
        gridArticulos->lineas().calcula_totales();
        return;
    }
    const QString titulo = QStringLiteral("Cliente ") + e->text() + QStringLiteral(". ") + nombre(4)->text();
    if (!d.aviso.isEmpty())
        MsgBox(QStringLiteral("AVISO: ") + d.aviso, Botones::Aceptar, Icono::Informacion, titulo);
    if (d.riesgo_superado)
        MsgBox(QStringLiteral("Riesgo máximo superado.\nRiesgo máximo del cliente: ") + d.riesgo_superado->first +
                   QStringLiteral("\nSaldo actual del cliente: ") + d.riesgo_superado->second,
               Botones::Aceptar, Icono::Informacion, titulo);
    campo(11)->setText(d.razon_social);
    campo(12)->setText(d.domicilio);
    campo(13)->setText(d.codigo_postal);
    campo(14)->setText(d.poblacion);
    campo(15)->setText(d.provincia);
    campo(16)->setText(d.pais);
    campo(17)->setText(d.telefono);
    comPortes->setCurrentIndex(d.portes_pagados ? 1 : 0);
    tabla_descuento_ = d.tabla_descuento;
    impuestos_cliente_ = d.impuestos;
    tarifa_cliente_ = d.tarifa;
    campo(20)->setText(d.descuento_pp);
    campo(6)->setText(d.representante);
    representante_copiado_ = d.representante;
    nombre(6)->setText(d.nombre_representante);
    if (!d.representante.isEmpty() && d.comision) {
        campo(7)->setText(*d.comision);
        const int i = comAplicar->findText(d.aplicar_comision.value_or(QString()));
        if (i >= 0) comAplicar->setCurrentIndex(i);
    }
    campo(8)->setText(d.forma_pago);
    nombre(8)->setText(d.nombre_forma_pago);
    gridArticulos->lineas().calcula_totales();
}

void frmDocVentas::sale_de_representante() {
    sale_de_representante_ventas(Creando || Modificado, campo(6), nombre(6), campo(7), comAplicar,
                                 representante_copiado_);
}

// --- Keys and focus -----------------------------------------------------------------------------

bool frmDocVentas::eventFilter(QObject* objeto, QEvent* evento) {
    const ReglasCabeceraVentas reglas{this, btnArtBuscar, [](int i) { return es_entero(i); },
                                      [](int i) { return es_decimal(i); },
                                      [this](int i) { sale_de_campo(i); }};
    if (const auto r = filtra_cabecera_ventas(reglas, objeto, evento)) return *r;
    return VentanaDocumento::eventFilter(objeto, evento);
}

bool frmDocVentas::tecla_propia(QKeyEvent* e) {
    if (!logica_) return false;
    const auto m = e->modifiers() & ~Qt::KeypadModifier;
    const bool ctrl = m == Qt::ControlModifier;
    QWidget* foco = QApplication::focusWidget();
    const QVariant indice = foco ? foco->property("indiceCampo") : QVariant();
    const int i = indice.isValid() ? indice.toInt() : -1;
    const bool en_rejilla = foco && (foco == gridArticulos || foco == gridArticulos->txtEdit());
    const auto linea = [&](QPushButton* boton, void (LineasDocumento::*accion)()) {
        if (!boton->isEnabled() || SoloLectura) return false;
        (gridArticulos->lineas().*accion)();
        return true;
    };
    switch (e->key()) {
        case Qt::Key_N:
            if (ctrl) return linea(btnArtNuevo, &LineasDocumento::btnArtNuevo_Click);
            break;
        case Qt::Key_Plus:
            if (e->modifiers() & Qt::KeypadModifier) return linea(btnArtNuevo, &LineasDocumento::btnArtNuevo_Click);
            break;
        case Qt::Key_F5: return linea(btnArtNuevo, &LineasDocumento::btnArtNuevo_Click);
        case Qt::Key_E:
            if (ctrl) return linea(btnArtEliminar, &LineasDocumento::btnArtEliminar_Click);
            break;
        case Qt::Key_P:
            if (ctrl) return linea(btnArtNuevo, &LineasDocumento::btnArtPartida_Click);
            break;
        case Qt::Key_F8:
            articulo_descuento();
            return true;
        case Qt::Key_F4:
            if (i == 3 || i == 4 || i == 6 || i == 8) {
                busca_codigo(i, true);
                return true;
            }
            if (i == 20 && !SoloLectura) {
                std::unique_ptr<QWidget> d(crea_ventana_o_avisa(QStringLiteral("frmDescuentosSucesivos")));
                if (d) {
                    fija_propiedad(d.get(), QStringLiteral("Bruto"), etiImportes[1]->text());
                    fija_propiedad(d.get(), QStringLiteral("Lineales"), etiImportes[2]->text());
                    muestra_ventana(d.get(), true);
                    if (lee_propiedad(d.get(), QStringLiteral("Eleccion")).toBool()) {
                        campo(20)->setText(lee_propiedad(d.get(), QStringLiteral("Resultado1")).toString());
                        campo(20)->setFocus();
                    }
                }
                return true;
            }
            return false;
        case Qt::Key_F10:
            if (i == 3) {
                abrir_obra();
                return true;
            }
            if (i == 4) {
                abrir_cliente();
                return true;
            }
            return false;
        case Qt::Key_Return:
        case Qt::Key_Enter:
            if (en_rejilla || !foco) return false;
            if (foco->property("Tag").toString() == QLatin1String("ULTIMO")) {
                if ((Creando || Modificado) && !SoloLectura &&
                    MsgBox(logica_->tipo().mensaje_guardar, Botones::SiNo, Icono::Pregunta, windowTitle()) ==
                        Respuesta::Si)
                    guardar();
                return true;
            }
            if (qobject_cast<QPushButton*>(foco) || qobject_cast<QTreeWidget*>(foco)) return false;
            if (pagina_ficha()->isAncestorOf(foco)) {
                focusNextChild();
                return true;
            }
            return false;
        case Qt::Key_Escape:
            if (i == 24 || (i == 1 && !Creando)) {
                cancelar();
                return true;
            }
            return false;
        default: break;
    }
    return false;
}

// --- Registration -------------------------------------------------------------------------------

void registra_ventanas_ventas() {
    registra_ventana(QStringLiteral("frmDocVentas"), [] { return new frmDocVentas; });
}

}  // namespace tarnex
