#include "documents/ventas/frmFacVentas.h"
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
#include "core/widgets/AbrirFormulario.h"
#include "core/widgets/CamposTexto.h"
#include "core/widgets/CompruebaCodigo.h"
#include "core/widgets/RegistroVentanas.h"
#include "core/widgets/RutinasVentanas.h"
#include "documents/lineas/AtajosCabecera.h"
#include "documents/lineas/RejillaLineas.h"
#include "documents/conversion/ConversionDocumentos.h"
#include "documents/totales/AmbitoEmpresa.h"
#include "documents/totales/TotalesNombrados.h"
#include "documents/emision/RegistrosEmitidos.h"
#include "documents/emision/ServiciosTbai.h"
#include "documents/ventas/ActualizacionRecibos.h"
#include "ui/controls/ACPRibbon.h"
#include "schema/AjustesTbai.h"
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
#include <QScrollArea>
#include <QFrame>
#include <QTabWidget>
#include <QTableWidget>
#include <QTimer>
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
    {24, 24, "/", -1},              {0, 0, "Número:", -1},          {1, 1, "Fecha:", -1},
    {2, 28, "Fac. emitida", -1},    {3, 5, "Obra:", -1},            {4, 4, "Cliente:", -1},
    {5, 22, "Obser.:", -1},         {11, 23, "Razón Social:", 0},   {12, 17, "Domicilio:", 0},
    {13, 16, "Cod. Postal:", 0},    {14, 14, "Población:", 0},      {15, 13, "Provincia:", 0},
    {16, 11, "Pais:", 0},           {17, 8, "Tlf:", 0},             {6, 3, "Representante:", 1},
    {7, 80, "Comisión:", 1},        {8, 6, "Forma Pago:", 1},       {23, 2, "Rectificativa:", 1},
    {9, 19, "F. Caducidad:", 2},    {10, 20, "Realizado por:", 2},  {18, 7, "Notas:", 2},
    {19, 9, "Transportista:", 2},   {20, 26, "% Dto. P. Pago:", -2}, {21, 15, "Gastos:", -2},
    {22, 18, "Portes:", -2},        {27, 25, "% Retención:", -2},   {90, 30, "Entrega a Cuenta:", -2},
};

const DefCampoDoc& def_campo(int i) {
    for (const DefCampoDoc& d : kCamposDoc)
        if (d.indice == i) return d;
    return kCamposDoc[0];
}

bool es_entero(int i) { return i == 0 || i == 3 || i == 4 || i == 6 || i == 8 || i == 23 || i == 24; }
bool es_decimal(int i) { return i == 7 || i == 20 || i == 21 || i == 22 || i == 27 || i == 90; }

QColor color_de(qint32 bgr) {
    return QColor(bgr & 0xFF, (bgr >> 8) & 0xFF, (bgr >> 16) & 0xFF);
}

}  // namespace

frmFacVentas::frmFacVentas(QWidget* parent) : VentanaDocumento(parent) {
    setObjectName(QStringLiteral("frmFacVentas"));
}

frmFacVentas::~frmFacVentas() = default;

QLineEdit* frmFacVentas::campo(int indice) const {
    auto it = bdCampo.find(indice);
    return it == bdCampo.end() ? nullptr : it->second;
}

QLabel* frmFacVentas::nombre(int indice) const {
    auto it = etiNombre.find(indice);
    return it == etiNombre.end() ? nullptr : it->second;
}

QLabel* frmFacVentas::importe(int indice) const {
    auto it = etiImportes.find(indice);
    return it == etiImportes.end() ? nullptr : it->second;
}

QString frmFacVentas::total_impresion() const { return lblTotalImpre->text(); }

// --- Load -----------------------------------------------------------------------------------------

void frmFacVentas::showEvent(QShowEvent* e) {
    if (!cargada_) carga();
    VentanaDocumento::showEvent(e);
}

void frmFacVentas::carga() {
    if (cargada_) return;
    cargada_ = true;
    try {
        logica_ = std::make_unique<FacturasVentas>(NombreDocumento);
        // The company's setting, the one the TicketBAI services go by.
        tbai_ = tbai_activo();
    } catch (...) {
        CargaCorrecta = false;
        muestra_error();
        return;
    }
    perfil_ = PerfilLineas::facturas_venta();
    setWindowTitle(NombreDocumento);
    construye();
    configurar_documento();
    ajusta_formulario();
    if (!carga_inicial(logica_->tipo().tabla_cabecera())) return;
    construye_ribbon(botones_estandar({
        {"3", QStringLiteral("&Inc. Alb"), 23, QStringLiteral("Incluir Albaranes"), [this] { incluir_albaranes(); }, true},
        {"3", QStringLiteral("&Duplicar"), 23, QStringLiteral("Duplicar"), [this] { duplicar(); }, true},
        {"3", QStringLiteral("C&onvertir\r\nen Factura\r\nRectificativa"), 69,
         QStringLiteral("Convertir en Factura Rectificativa"), [this] { rectificar(); }, true},
        {"3", QStringLiteral("&P. Trab."), 25, QStringLiteral("Incluir Parte de Trabajo"), [this] { incluir_partes(); }, true},
    }));
    if (GetSetting(kOpciones, QStringLiteral("Sigaus")) == QLatin1String("Si")) {
        etiCampo[25]->setText(QStringLiteral("SIGAUS"));
        etiImportes[13]->hide();
    }
    if (!tbai_) cmdMandarTbai->setText(QStringLiteral("Emitir Factura"));
    if (FicheroMDB.isEmpty()) mostrar();
}

QLineEdit* frmFacVentas::nuevo_campo(int indice, QWidget* padre) {
    const DefCampoDoc& d = def_campo(indice);
    auto* e = new QLineEdit(padre);
    e->setObjectName(QStringLiteral("bdCampo(%1)").arg(d.indice));
    e->setProperty("indiceCampo", d.indice);
    auto* l = new QLabel(QString::fromUtf8(d.texto), padre);
    l->setObjectName(QStringLiteral("etiCampo(%1)").arg(d.etiqueta));
    l->setBuddy(e);
    etiCampo[d.etiqueta] = l;
    e->setAccessibleName(d.indice == 24 ? QStringLiteral("Serie") : QString::fromUtf8(d.texto).remove(QLatin1Char(':')));
    bdCampo[d.indice] = e;
    if (d.indice == 21 || d.indice == 22 || d.indice == 90) e->setProperty("Tag", QStringLiteral("ULTIMO"));
    connect(e, &QLineEdit::textChanged, this, [this] { enter_modificado_por_control(); });
    return e;
}

QLabel* frmFacVentas::nombre_de(int indice, QWidget* padre) {
    auto* l = new QLabel(padre);
    l->setObjectName(QStringLiteral("etiNombre(%1)").arg(indice));
    l->setMinimumWidth(160);
    etiNombre[indice] = l;
    return l;
}

QToolButton* frmFacVentas::boton_buscar(int i, const QString& ayuda, QWidget* padre) {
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

QToolButton* frmFacVentas::boton_editar(int i, const QString& ayuda, QWidget* padre) {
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

void frmFacVentas::construye() {
    QWidget* p = pagina_ficha();
    // Rows are packed tight so that, on a 1366x768 screen, the line grid keeps the height of
    // eight lines and the first header tab its four rows.
    auto* capa = new QVBoxLayout(p);
    capa->setContentsMargins(6, 4, 6, 4);
    capa->setSpacing(4);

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
        QLineEdit* e2 = nuevo_campo(2, p);
        e2->setReadOnly(true);
        e2->setFixedWidth(110);
        cab->addWidget(etiCampo[28], 0, 6);
        cab->addWidget(e2, 0, 7);
        // The work and the client share one row.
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
        cab->addLayout(h, 1, 1, 1, 7);
        QLineEdit* e5 = nuevo_campo(5, p);
        cab->addWidget(etiCampo[22], 2, 0);
        cab->addWidget(e5, 2, 1, 1, 7);
        cab->setColumnStretch(5, 1);
    }
    capa->addLayout(cab);

    tabFichero = new QTabWidget(p);
    tabFichero->setObjectName(QStringLiteral("tabFichero"));
    const char* titulos[] = {"&1. Datos de Envío", "&2. Datos Comerciales", "&3. Varios", "&4. Recibos"};
    std::array<QWidget*, 4> paginas{};
    std::array<QGridLayout*, 4> rejillas{};
    for (std::size_t t = 0; t < 4; ++t) {
        paginas[t] = new QWidget;
        rejillas[t] = new QGridLayout(paginas[t]);
        rejillas[t]->setContentsMargins(6, 3, 6, 3);
        rejillas[t]->setVerticalSpacing(2);
        anade_pagina_compacta(tabFichero, paginas[t], QString::fromUtf8(titulos[t]));
    }
    std::array<int, 4> filas{};
    for (const DefCampoDoc& d : kCamposDoc) {
        if (d.pestana < 0) continue;
        const auto t = static_cast<std::size_t>(d.pestana);
        QWidget* w = paginas[t];
        QLineEdit* e = nuevo_campo(d.indice, w);
        const int f = filas[t]++;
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
            auto* li = new QLabel(QStringLiteral("Importe:"), w);
            h->addWidget(li);
            auto* imp = new QLabel(w);
            imp->setObjectName(QStringLiteral("etiImportes(0)"));
            imp->setMinimumWidth(80);
            li->setBuddy(imp);
            etiImportes[0] = imp;
            h->addWidget(imp, 1);
            rejillas[t]->addLayout(h, r, c + 1);
        } else {
            rejillas[t]->addWidget(e, r, c + 1);
        }
    }
    {
        // Record tab 0: the SMS button beside the phone; cancellation, issue and e-invoice under
        // it, beside the town.
        QWidget* w = paginas[0];
        btnSMS = new QToolButton(w);
        btnSMS->setObjectName(QStringLiteral("btnSMS"));
        btnSMS->setText(QStringLiteral("SMS"));
        btnSMS->setToolTip(QStringLiteral("Envía un sms al teléfono indicado"));
        btnSMS->setAccessibleName(QStringLiteral("Envía un sms al teléfono indicado"));
        btnSMS->setFocusPolicy(Qt::NoFocus);
        rejillas[0]->addWidget(btnSMS, 2, 4);
        connect(btnSMS, &QToolButton::clicked, this, [this] { enviar_sms(); });
        lblBaja = new QLabel(w);
        lblBaja->setObjectName(QStringLiteral("lblBaja"));
        lblBaja->setStyleSheet(QStringLiteral("color: #c00000; font-weight: bold;"));
        lblBaja->hide();
        cmdMandarTbai = new QPushButton(QStringLiteral("Enviar Tbai"), w);
        cmdMandarTbai->setObjectName(QStringLiteral("cmdMandarTbai"));
        cmdFacEle = new QPushButton(QStringLiteral("Factura Electronica"), w);
        cmdFacEle->setObjectName(QStringLiteral("cmdFacEle"));
        auto* h = new QHBoxLayout;
        h->addWidget(lblBaja, 1);
        h->addWidget(cmdMandarTbai);
        h->addWidget(cmdFacEle);
        rejillas[0]->addLayout(h, 3, 2, 1, 3);
        // The series picker of the issue.
        FrmSerie = new QFrame(w);
        FrmSerie->setObjectName(QStringLiteral("FrmSerie"));
        FrmSerie->setFrameShape(QFrame::StyledPanel);
        FrmSerie->setToolTip(QStringLiteral(" Serie de Facturación "));
        auto* hs = new QHBoxLayout(FrmSerie);
        auto* ls = new QLabel(QStringLiteral("Seleccióne la Serie"), FrmSerie);
        cmbSerie = new QComboBox(FrmSerie);
        cmbSerie->setObjectName(QStringLiteral("cmbSerie"));
        cmbSerie->setAccessibleName(QStringLiteral("Serie de Facturación"));
        cmbSerie->setMinimumWidth(180);
        ls->setBuddy(cmbSerie);
        btnSeleccionar = new QPushButton(QStringLiteral("Aceptar"), FrmSerie);
        btnSeleccionar->setObjectName(QStringLiteral("btnSeleccionar"));
        btnCancelar = new QPushButton(QStringLiteral("Cancelar"), FrmSerie);
        btnCancelar->setObjectName(QStringLiteral("btnCancelar"));
        hs->addWidget(ls);
        hs->addWidget(cmbSerie, 1);
        hs->addWidget(btnSeleccionar);
        hs->addWidget(btnCancelar);
        FrmSerie->hide();
        rejillas[0]->addWidget(FrmSerie, 4, 0, 1, 5);
    }
    {
        QWidget* w = paginas[2];
        auto* lp = new QLabel(QStringLiteral("Tipo Portes:"), w);
        comPortes = new QComboBox(w);
        comPortes->setObjectName(QStringLiteral("comPortes"));
        comPortes->setAccessibleName(QStringLiteral("Tipo Portes"));
        lp->setBuddy(comPortes);
        rejillas[2]->addWidget(lp, filas[2], 0);
        rejillas[2]->addWidget(comPortes, filas[2]++, 1, Qt::AlignLeft);
        chkInversionSujetoPasivo = new QCheckBox(QStringLiteral("Op. con Inversion del sujeto Pasivo"), w);
        chkInversionSujetoPasivo->setObjectName(QStringLiteral("chkInversionSujetoPasivo"));
        rejillas[2]->addWidget(chkInversionSujetoPasivo, filas[2]++, 1);
    }
    {
        QWidget* w = paginas[3];
        lvRecibos = new QTreeWidget(w);
        lvRecibos->setObjectName(QStringLiteral("lvRecibos"));
        lvRecibos->setAccessibleName(QStringLiteral("Recibos"));
        lvRecibos->setRootIsDecorated(false);
        lvRecibos->setColumnCount(11);
        lvRecibos->setHeaderLabels({QStringLiteral("Num."), QStringLiteral("Vencimiento"), QStringLiteral("Importe"),
                                    QStringLiteral("Estado"), QStringLiteral("Banco"), QStringLiteral("Domicilio Banco"),
                                    QStringLiteral("Ent."), QStringLiteral("Suc."), QStringLiteral("DC"),
                                    QStringLiteral("Cuenta"), QStringLiteral("IBAN")});
        const int anchos[] = {550, 1050, 1050, 900, 1450, 1400, 575, 575, 400, 1150, 1150};
        for (int i = 0; i < 11; ++i) lvRecibos->setColumnWidth(i, anchos[i] / 15 + 8);
        lvRecibos->headerItem()->setTextAlignment(2, Qt::AlignRight);
        btnCobrarPendiente = new QPushButton(QStringLiteral("Cobrar el Importe Pendiente"), w);
        btnCobrarPendiente->setObjectName(QStringLiteral("btnCobrarPendiente"));
        btnImprimirRecibo = new QPushButton(QStringLiteral("Imprimir Recibo"), w);
        btnImprimirRecibo->setObjectName(QStringLiteral("btnImprimirRecibo"));
        btnImprimirRecibo->setToolTip(QStringLiteral("Imprime el recibo seleccionado"));
        auto* h = new QHBoxLayout;
        h->addWidget(btnCobrarPendiente);
        h->addWidget(btnImprimirRecibo);
        h->addStretch();
        for (auto [i, texto] : {std::pair<int, const char*>{9, "Suma Recibos:"}, {10, "Pendiente Cobro:"}}) {
            auto* l = new QLabel(QString::fromUtf8(texto), w);
            auto* v = new QLabel(w);
            v->setObjectName(QStringLiteral("etiImportes(%1)").arg(i));
            v->setMinimumWidth(90);
            v->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
            v->setFrameShape(QFrame::Panel);
            v->setFrameShadow(QFrame::Sunken);
            l->setBuddy(v);
            etiImportes[i] = v;
            h->addWidget(l);
            h->addWidget(v);
        }
        rejillas[3]->addWidget(lvRecibos, 0, 0);
        rejillas[3]->addLayout(h, 1, 0);
        rejillas[3]->setRowStretch(0, 1);
    }
    for (std::size_t t = 0; t < 3; ++t) rejillas[t]->setRowStretch(rejillas[t]->rowCount(), 1);
    capa->addWidget(tabFichero);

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
    lblTotalImpre = new QLabel(p);
    lblTotalImpre->setObjectName(QStringLiteral("lblTotalImpre"));
    lblTotalImpre->hide();
    capa->addLayout(botones);
    gridArticulos = new RejillaLineas(perfil_, *this, p);
    gridArticulos->setObjectName(QStringLiteral("gridArticulos"));
    gridArticulos->setAccessibleName(QStringLiteral("Líneas"));
    gridArticulos->lineas().fija_avisos_cantidad(GetSetting(kOpciones, QStringLiteral("chkAvisosCantidad")) ==
                                                 QLatin1String("Si"));
    gridArticulos->configura_rejilla();
    // The lines get what the window has to spare, never fewer than eight.
    muestra_filas(gridArticulos, 8);
    capa->addWidget(gridArticulos, 1);
    connect(gridArticulos, &RejillaLineas::busqueda_habilitada, btnArtBuscar, &QWidget::setEnabled);

    auto* pie = new QHBoxLayout;
    gridBases = new QTableWidget(2, 5, p);
    gridBases->setObjectName(QStringLiteral("gridBases"));
    gridBases->setAccessibleName(QStringLiteral("Bases imponibles"));
    gridBases->setEditTriggers(QAbstractItemView::NoEditTriggers);
    gridArticulos->configura_bases(gridBases);
    gridBases->verticalHeader()->hide();
    gridBases->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    gridBases->setMinimumWidth(300);
    // As high as the totals beside it, which set the band's height.
    gridBases->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Ignored);
    pie->addWidget(gridBases, 2);
    // Four rows: the charges in two columns (3 + 2), the amounts in two (4 + 3).
    auto* totales = new QGridLayout;
    totales->setVerticalSpacing(2);
    int f = 0;
    for (int i : {20, 21, 22, 27, 90}) {
        QLineEdit* e = nuevo_campo(i, p);
        e->setFixedWidth(80);
        e->setAlignment(Qt::AlignRight);
        const int fila = f % 3;
        const int col = (f / 3) * 3;
        totales->addWidget(etiCampo[def_campo(i).etiqueta], fila, col);
        totales->addWidget(e, fila, col + 1);
        if (i == 20 || i == 27) {
            auto* r = new QLabel(p);
            const int k = i == 20 ? 3 : 13;
            r->setObjectName(QStringLiteral("etiImportes(%1)").arg(k));
            r->setMinimumWidth(70);
            r->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
            etiImportes[k] = r;
            totales->addWidget(r, fila, col + 2);
        }
        ++f;
    }
    const QString imp1 = GetSetting(kOpciones, QStringLiteral("TextoImpuesto1"), QStringLiteral("IVA"));
    const QString imp2 = GetSetting(kOpciones, QStringLiteral("TextoImpuesto2"), QStringLiteral("RE"));
    const std::pair<int, QString> importes[] = {
        {1, QStringLiteral("Suma Bruto:")}, {2, QStringLiteral("Dtos. Lineales:")}, {4, QStringLiteral("Suma Neto:")},
        {5, QStringLiteral("Sumas:")},      {6, imp1 + QLatin1Char(':')},         {7, imp2 + QLatin1Char(':')},
        {8, QStringLiteral("TOTAL:")}};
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
        totales->addWidget(l, r % 4, 6 + (r / 4) * 2);
        totales->addWidget(v, r % 4, 7 + (r / 4) * 2);
        ++r;
    }
    // Rows of labels only keep the height of a field's row: the band never gives way.
    for (int fila = 0; fila < 4; ++fila) totales->setRowMinimumHeight(fila, campo(20)->sizeHint().height());
    pie->addLayout(totales, 3);
    capa->addLayout(pie);

    connect(btnArtNuevo, &QPushButton::clicked, this, [this] { gridArticulos->lineas().btnArtNuevo_Click(); });
    connect(btnArtEliminar, &QPushButton::clicked, this, [this] { gridArticulos->lineas().btnArtEliminar_Click(); });
    connect(btnArtBuscar, &QPushButton::clicked, this, [this] { gridArticulos->lineas().btnArtBuscar_Click(); });
    connect(btnArtPartida, &QPushButton::clicked, this, [this] { gridArticulos->lineas().btnArtPartida_Click(); });
    connect(chkInversionSujetoPasivo, &QCheckBox::clicked, this, [this] { enter_modificado_por_control(); });
    connect(comAplicar, qOverload<int>(&QComboBox::activated), this, [this] {
        enter_modificado_por_control();
        gridArticulos->lineas().calcula_comision();
    });
    connect(comPortes, qOverload<int>(&QComboBox::activated), this, [this] { enter_modificado_por_control(); });
    connect(cmdMandarTbai, &QPushButton::clicked, this, [this] { mandar_tbai(); });
    connect(btnSeleccionar, &QPushButton::clicked, this, [this] { seleccionar_serie(); });
    connect(btnCancelar, &QPushButton::clicked, FrmSerie, &QWidget::hide);
    connect(cmdFacEle, &QPushButton::clicked, this, [this] { factura_electronica(); });
    connect(btnCobrarPendiente, &QPushButton::clicked, this, [this] { cobrar_pendiente(); });
    connect(btnImprimirRecibo, &QPushButton::clicked, this, [this] { imprimir_recibos(); });
    connect(lvRecibos, &QTreeWidget::itemDoubleClicked, this, [this] { abre_recibo(); });
    connect(tabFichero, &QTabWidget::currentChanged, this, [this](int t) {
        QWidget* w = nullptr;
        switch (t) {
            case 0: w = campo(11); break;
            case 1: w = campo(6); break;
            case 2: w = campo(9); break;
            default: break;
        }
        if (w && w->isEnabled()) w->setFocus();
    });
    // Cut to the screen when shown.
    resize(1300, 900);
}

void frmFacVentas::ajusta_formulario() {
    // The layouts give the extra height to the lines and the list; 1700 units of the design are
    // about 113 pixels, 200 about 13.
    auto* principal = qobject_cast<QWidget*>(estado().FormularioPrincipal.data());
    if (!principal) return;
    const int extra = principal->height() - height() - 113;
    if (extra > 13) resize(width(), height() + extra);
}

void frmFacVentas::configurar_documento() {
    comAplicar->clear();
    comAplicar->addItems({QStringLiteral("Total"), QStringLiteral("Base Imponible")});
    comAplicar->setCurrentIndex(0);
    comPortes->clear();
    comPortes->addItems({QStringLiteral("Debidos"), QStringLiteral("Pagados")});
    comPortes->setCurrentIndex(0);
    tabFichero->setTabText(3, logica_->tipo().es_factura() ? QStringLiteral("&Recibos") : QStringLiteral("Co&bros"));
    // Issuing and e-invoicing are an invoice's: a note has neither.
    cmdMandarTbai->setVisible(logica_->tipo().es_factura());
    cmdFacEle->setVisible(logica_->tipo().es_factura());
    texto_moneda_secundaria_ = GetSetting(kOpciones, QStringLiteral("TextoMonedaSecundaria"));
    if (texto_moneda_secundaria_.isEmpty()) texto_moneda_secundaria_ = QStringLiteral("Pesetas");
    texto_moneda_principal_ = GetSetting(kOpciones, QStringLiteral("TextoMonedaPrincipal"));
    if (texto_moneda_principal_.isEmpty()) texto_moneda_principal_ = QStringLiteral("Euros");
}

// --- State --------------------------------------------------------------------------------------

qint32 frmFacVentas::numero_en_pantalla() const {
    return numero_documento(campo(24)->text(), campo(0)->text());
}

void frmFacVentas::bloquea_numero(bool bloquear) {
    campo(24)->setEnabled(!bloquear);
    campo(0)->setEnabled(!bloquear);
}

void frmFacVentas::marca_modificado() {
    if (!mostrando_) VentanaDocumento::marca_modificado();
}

void frmFacVentas::marca_edicion() {
    if (mostrando_ || SoloLectura || Modificado || Creando) return;
    Modificado = true;
    botones_ribbon_modo(ACPRibbon1, 2, true);
}

void frmFacVentas::enter_modificado_por_control() {
    if (!mostrando_) VentanaDocumento::marca_modificado();
}

QString frmFacVentas::campo_cabecera(int indice) const {
    QLineEdit* c = campo(indice);
    return c ? c->text() : QString();
}

void frmFacVentas::fija_campo_cabecera(int indice, const QString& texto) {
    if (QLineEdit* c = campo(indice)) c->setText(texto);
}

QString frmFacVentas::aplicar_comision() const { return comAplicar ? comAplicar->currentText() : QString(); }

QString frmFacVentas::texto_moneda() const {
    return moneda_ == 1 ? texto_moneda_secundaria_ : texto_moneda_principal_;
}

void frmFacVentas::tras_totales(const TotalesPantalla& t) {
    for (auto& [i, l] : etiImportes)
        if (i <= 8 || i == 13) l->setText(t.etiqueta(i));
    if (gridBases) gridArticulos->muestra_bases(gridBases);
    // A stored document shows its stored dues, put in after the lines.
    if (!mostrando_) calcula_recibos();
}

void frmFacVentas::foco_descuento_pp() { campo(20)->setFocus(); }
void frmFacVentas::foco_nuevo_articulo() { btnArtNuevo->setFocus(); }

void frmFacVentas::limpia_bases() {
    gridBases->clearContents();
    gridBases->setRowCount(1);
}

void frmFacVentas::limpia_todo() {
    const bool antes = mostrando_;
    mostrando_ = true;
    for (auto& [i, e] : bdCampo) e->clear();
    for (auto& [i, l] : etiNombre) l->clear();
    comAplicar->setCurrentIndex(0);
    comPortes->setCurrentIndex(0);
    chkInversionSujetoPasivo->setChecked(false);
    gridArticulos->lineas().limpia();
    btnArtBuscar->setEnabled(false);
    lvRecibos->clear();
    limpia_bases();
    for (auto& [i, l] : etiImportes) l->clear();
    lblTotalImpre->clear();
    partes_.clear();
    lblBaja->clear();
    lblBaja->hide();
    FrmSerie->hide();
    mostrando_ = antes;
}

void frmFacVentas::habilita_todo(bool activo) {
    for (auto& [i, e] : bdCampo) e->setEnabled(activo);
    for (auto& [i, l] : etiNombre) l->setEnabled(activo);
    for (auto& [i, b] : btnBuscar) b->setEnabled(activo);
    for (QWidget* w : std::initializer_list<QWidget*>{comAplicar, comPortes, gridArticulos, gridBases, btnArtNuevo,
                                                      btnArtEliminar, btnArtBuscar, lvRecibos, btnCobrarPendiente})
        w->setEnabled(activo);
    if (SoloLectura)
        for (QWidget* w : std::initializer_list<QWidget*>{btnArtPartida, cmdMandarTbai, cmdFacEle, chkInversionSujetoPasivo})
            w->setEnabled(false);
}

// --- Receipts -----------------------------------------------------------------------------------

void frmFacVentas::muestra_recibos(const std::vector<FilaRecibo>& filas) {
    lvRecibos->clear();
    QList<QTreeWidgetItem*> items;
    for (const FilaRecibo& f : filas) {
        QStringList t;
        for (const QString& x : f) t << x;
        auto* item = new QTreeWidgetItem(t);
        item->setTextAlignment(2, Qt::AlignRight | Qt::AlignVCenter);
        items << item;
    }
    lvRecibos->addTopLevelItems(items);
    suma_recibos();
}

std::vector<FilaRecibo> frmFacVentas::filas_recibos() const {
    std::vector<FilaRecibo> r;
    for (int i = 0; i < lvRecibos->topLevelItemCount(); ++i) {
        FilaRecibo f;
        for (int c = 0; c < 11; ++c) f[static_cast<std::size_t>(c)] = lvRecibos->topLevelItem(i)->text(c);
        r.push_back(std::move(f));
    }
    return r;
}

void frmFacVentas::suma_recibos() {
    const auto [suma, pendiente] = tarnex::suma_recibos(filas_recibos(), etiImportes[8]->text());
    etiImportes[9]->setText(suma);
    etiImportes[10]->setText(pendiente);
}

void frmFacVentas::calcula_recibos() {
    if (!logica_) return;
    try {
        muestra_recibos(plan_recibos(campo(8)->text(), campo(1)->text(), campo(4)->text(), etiImportes[8]->text(),
                                     logica_->tipo().tabla_recibos()));
    } catch (const std::exception&) {
        // The receipts shown are a preview: a plan that cannot be read leaves them as they were
        // and the entry goes on; the save works them out again.
    }
}

// --- Show ---------------------------------------------------------------------------------------

void frmFacVentas::pone_numero(qint32 numero) {
    campo(24)->setText(serie_de(numero));
    campo(0)->setText(contador_de(numero));
}

void frmFacVentas::mostrar() {
    if (!logica_) return;
    mostrando_ = true;
    struct Fin {
        bool& f;
        ~Fin() { f = false; }
    } fin{mostrando_};
    std::optional<FacturaLeida> doc;
    try {
        const QString otra = cursor().en_otra_base() ? FicheroMDB : QString();
        if (HayRegistros && cursor().actual()) doc = logica_->lee(cursor().bd(), *cursor().actual(), otra);
        if (!doc && HayRegistros) {
            HayRegistros = cursor().primero();
            if (HayRegistros) doc = logica_->lee(cursor().bd(), *cursor().actual(), otra);
        }
    } catch (...) {
        muestra_error();
    }
    FrmSerie->hide();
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
    // Names, client terms, QR and totals come from the file the document is in.
    BaseDatos& bd_doc = cursor().bd();
    const auto lee_codigo = [&](const QString& tabla, const QString& clave, qint32 codigo, const QString& columna) {
        if (!cursor().en_otra_base()) return descripcion_codigo(tabla, codigo, columna, false, true);
        // Table and column names are the program's own.
        const QVariant v = bd_doc.valor_consulta(
            QStringLiteral("SELECT [%1] FROM [%2] WHERE [%3] = ?").arg(columna, tabla, clave), {codigo});
        return v.isNull() && bd_doc.valor_consulta(QStringLiteral("SELECT 1 FROM [%1] WHERE [%2] = ?").arg(tabla, clave),
                                                   {codigo}).isNull()
                   ? marca_no_existe()
                   : formatea(v);
    };
    const auto nombre_codigo = [&](int i, const char* tabla, const char* campo_nombre) {
        if (campo(i)->text().isEmpty()) return;
        nombre(i)->setText(lee_codigo(QString::fromUtf8(tabla), QStringLiteral("Codigo"), a_largo(campo(i)->text()),
                                      QString::fromUtf8(campo_nombre)));
    };
    const auto del_cliente = [&](qint32 codigo, const char* columna) {
        const QString t = lee_codigo(QStringLiteral("Clientes"), QStringLiteral("Codigo"), codigo, QString::fromUtf8(columna));
        return t == marca_no_existe() ? QString() : t;
    };
    const qint32 numero = c.value(QStringLiteral("Numero")).toInt();
    pone_numero(numero);
    pon(1, "Fecha");
    const QString serie_e = c.value(QStringLiteral("SerieE")).toString();
    if (!serie_e.isEmpty()) campo(2)->setText(serie_e + QStringLiteral(" - ") + formatea(c.value(QStringLiteral("NumeroE"))));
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
    if (c.contains(QStringLiteral("Rectificativa")) && !c.value(QStringLiteral("Rectificativa")).isNull())
        campo(23)->setText(c.value(QStringLiteral("Rectificativa")).toString());
    pon(90, "EntregaCuenta", kind_moneda);
    chkInversionSujetoPasivo->setChecked(c.value(QStringLiteral("InversionSujetoPasivo")).toBool());
    // Cancellation.
    const int anulada = c.value(QStringLiteral("Anulada")).toInt();
    if (anulada != 0) {
        QString t = QStringLiteral("Factura anulada: ");
        if (anulada == 1) t += QStringLiteral("Manulamente");
        else if (anulada == 2) t += QStringLiteral("En Factura Electronica");
        else if (anulada == 3) t += QStringLiteral("En TBAI");
        lblBaja->setText(t);
        lblBaja->show();
    }
    cliente_copiado_ = campo(4)->text();
    representante_copiado_ = campo(6)->text();
    const qint32 cliente = a_largo(campo(4)->text());
    try {
        const QString imp = del_cliente(cliente, "Impuestos");
        impuestos_cliente_ = imp.isEmpty() ? QStringLiteral("I") : imp;
        tarifa_cliente_ = a_entero(del_cliente(cliente, "Tarifa"));
        if (tarifa_cliente_ == 0) tarifa_cliente_ = 1;
        tabla_descuento_ = a_largo(del_cliente(cliente, "Tabla Descuento"));
        const QString total = cursor().en_otra_base()
                                  ? total_documento(numero, NombreDocumento, AmbitoEmpresa(FicheroMDB), QStringLiteral("Total"), true)
                                  : total_documento(numero, NombreDocumento, AmbitoEmpresa(), QStringLiteral("Total"), true);
        lblTotalImpre->setText(total);
    } catch (const std::exception&) {
        // A client or total that cannot be read keeps what was set so far; the invoice still shows.
    }

    // Lines: painted once, rows alternating white and the window colour.
    ModeloLineas& m = gridArticulos->modelo();
    m.fija_repintado(false);
    const int n = static_cast<int>(doc->filas.size());
    m.fija_filas(std::max(2, n + 1));
    const QColor blanco(Qt::white),
        alterno = estado().ColorVentana != 0 ? color_de(estado().ColorVentana) : palette().color(QPalette::AlternateBase);
    int colores = 0;
    for (int i = 0; i < n; ++i) {
        const FilaMostrada& f = doc->filas[static_cast<std::size_t>(i)];
        m.fija_fila(i + 1, f.celdas);
        if (f.vacia) continue;
        m.fija_color_fila(i + 1, colores++ % 2 == 0 ? blanco : alterno);
        if (f.negrita) m.fija_negrita(i + 1, col::Descripcion, true);
    }
    m.fija_repintado(true);
    gridArticulos->lineas().fija_cursor(1, 0);
    if (n > 0) gridArticulos->lineas().calcula_totales();
    muestra_recibos(doc->recibos);

    if (logica_->tipo().es_factura()) {
        try {
            if (tbai_) {
                const QString qr = lee_codigo(QStringLiteral("Cabecera Facturas de Venta"), QStringLiteral("Numero"),
                                              numero, QStringLiteral("QrLabel"))
                                       .left(100);
                cmdMandarTbai->setText(qr.isEmpty() ? QStringLiteral("Mandar Tbai") : QStringLiteral("Mostrar Tbai"));
            } else {
                cmdMandarTbai->setText(serie_e.isEmpty() ? QStringLiteral("Emitir Factura") : QStringLiteral("Factura Emitida"));
            }
        } catch (const std::exception&) {
            // A label that cannot be read leaves the button's caption as it was.
        }
    }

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

PantallaFacVentas frmFacVentas::pantalla() const {
    PantallaFacVentas p;
    for (const auto& [i, e] : bdCampo) p.campos[i] = e->text();
    p.aplicar_comision = comAplicar->currentText();
    p.portes_debidos = comPortes->currentIndex() == 0;
    p.inversion_sujeto_pasivo = chkInversionSujetoPasivo->isChecked();
    const ModeloLineas& m = gridArticulos->modelo();
    for (int r = 1; r < m.filas(); ++r) {
        const QStringList celdas = m.fila(r);
        bool vacia = true;
        for (const QString& t : celdas) vacia = vacia && t.trimmed().isEmpty();
        if (!vacia) p.lineas.push_back(linea_de_textos(celdas));
    }
    p.recibos = filas_recibos();
    p.partes = partes_;
    return p;
}

void frmFacVentas::numero_tomado() {
    MsgBox(QStringLiteral("Este número ya existe."), Botones::Aceptar, Icono::Informacion, windowTitle());
    try {
        campo(0)->setText(logica_->siguiente_contador(a_largo(campo(24)->text())));
    } catch (...) {
        muestra_error();
    }
    campo(24)->setFocus();
}

void frmFacVentas::guardar() { ultimo_guardado_ = guarda(true); }

bool frmFacVentas::guarda(bool mensajes) {
    if (SoloLectura || !logica_) return false;
    if (gridArticulos->lineas().editor().visible) gridArticulos->lineas().foco_fuera();
    const QString titulo = windowTitle();
    const bool nuevo = Creando;
    const qint32 numero = numero_en_pantalla();
    try {
        // A new document typed with a taken number is told so below.
        if (!nuevo && logica_->emitida(numero)) {
            if (mensajes)
                MsgBox(QStringLiteral("Este documento ya ha sido emitido, no se puede alterar"), Botones::Aceptar,
                       Icono::Ninguno);
            mostrar();
            return false;
        }
    } catch (...) {
        muestra_error();
        return false;
    }
    if (nuevo && (campo_obligatorio(campo(24), etiCampo[0], titulo) || campo_obligatorio(campo(0), etiCampo[0], titulo)))
        return false;
    if (campo_obligatorio(campo(1), etiCampo[1], titulo) || campo_obligatorio(campo(4), etiCampo[4], titulo))
        return false;
    bool solo_cabecera = false;
    FacturasVentas::Guardado r;
    try {
        if (nuevo) {
            if (logica_->existe(base_datos_empresa(), numero)) {
                numero_tomado();
                return false;
            }
        } else {
            // Nothing changed: nothing is written, versioned, logged or resealed.
            if (!Modificado) {
                mostrar();
                return true;
            }
            if (!permiso_usuario(estado().UsuarioActual, QStringLiteral("C73"))) {
                muestra_sin_permiso();
                return false;
            }
            if (GetSetting(kOpciones, QStringLiteral("ModificarFacturasAlbaranes")) != QLatin1String("Si") &&
                logica_->con_albaranes(numero)) {
                MsgBox(QStringLiteral("Solo Se Guardarán los datos de la Cabecera"), Botones::Aceptar,
                       Icono::Informacion, titulo);
                solo_cabecera = true;
            }
        }
        r = logica_->guarda(pantalla(), nuevo, solo_cabecera);
    } catch (const ErrorTarnex& e) {
        if (nuevo && e.numero() == 3022) numero_tomado();
        else muestra_error(e);
        return false;
    } catch (...) {
        muestra_error();
        return false;
    }
    switch (r.resultado) {
        case FacturasVentas::Resultado::NumeroExiste: numero_tomado(); return false;
        case FacturasVentas::Resultado::NoEncontrado: return false;
        case FacturasVentas::Resultado::Emitida:
            if (mensajes)
                MsgBox(QStringLiteral("Este documento ya ha sido emitido, no se puede alterar"), Botones::Aceptar,
                       Icono::Ninguno);
            mostrar();
            return false;
        case FacturasVentas::Resultado::Hecho: break;
    }
    gridArticulos->lineas().olvida_series_liberadas();
    actualiza_lista();
    HayRegistros = true;
    try {
        cursor().busca(numero);
    } catch (const std::exception&) {
        // The invoice is stored; a cursor that cannot find it shows the one it stands on.
    }
    mostrar();
    if (r.recibos_no_actualizados) MsgBox(texto_recibos_no_actualizados(), Botones::Aceptar, Icono::Ninguno);
    try {
        logica_->escribe_log(nuevo ? QStringLiteral("CREACION") : QStringLiteral("MODIFICACION"), numero);
    } catch (...) {
        muestra_error();
    }
    return true;
}

void frmFacVentas::cancelar() {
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
    }
}

void frmFacVentas::anadir() {
    if (Creando || SoloLectura || !logica_) return;
    if (!permiso_usuario(estado().UsuarioActual, QStringLiteral("C72"))) {
        muestra_sin_permiso();
        return;
    }
    if (pregunta_guardar()) return;
    if (!HayRegistros) habilita_todo(true);
    QString serie = campo(24)->text();
    if (serie.isEmpty()) serie = GetSetting(kOpciones, QStringLiteral("SerieDefecto"));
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
    if (logica_->tipo().es_factura())
        cmdMandarTbai->setText(tbai_ ? QStringLiteral("Mandar Tbai") : QStringLiteral("Emitir Factura"));
    tarifa_cliente_ = 1;
    tabla_descuento_ = 1;
    impuestos_cliente_ = QStringLiteral("I");
    cliente_copiado_.clear();
    representante_copiado_.clear();
    mostrando_ = false;
    if (GetSetting(kOpciones, QStringLiteral("chkReciclaje")) == QLatin1String("Si")) campo(4)->setFocus();
    else campo(1)->setFocus();
}

// --- Delete -------------------------------------------------------------------------------------

void frmFacVentas::eliminar() {
    if (Creando || SoloLectura || !HayRegistros || !logica_) return;
    const QString titulo = windowTitle();
    const qint32 numero = numero_en_pantalla();
    try {
        if (logica_->emitida(numero)) {
            MsgBox(QStringLiteral("Esta Factura ya ha sido enviada, No se puede Alterar"), Botones::Aceptar, Icono::Ninguno);
            mostrar();
            return;
        }
        if (!permiso_usuario(estado().UsuarioActual, QStringLiteral("C74"))) {
            muestra_sin_permiso();
            return;
        }
        const QString pregunta = QStringLiteral("Confirma la eliminación  ") + palabras().del + palabras().singular +
                                 QStringLiteral("\n nº ") + campo(24)->text() + etiCampo[24]->text() + campo(0)->text() +
                                 QStringLiteral(" de fecha ") + campo(1)->text();
        if (MsgBox(pregunta, Botones::SiNo, Icono::Pregunta, titulo) != Respuesta::Si) return;
        const bool recibos = MsgBox(logica_->tipo().es_factura()
                                        ? QStringLiteral("¿Desea eliminar también los recibos de la factura?")
                                        : QStringLiteral("¿Desea eliminar también los cobros de la nota?"),
                                    Botones::SiNo, Icono::Pregunta, titulo) == Respuesta::Si;
        const auto r = logica_->elimina(numero, recibos);
        if (r == FacturasVentas::Resultado::Emitida) {
            MsgBox(QStringLiteral("Esta Factura ya ha sido enviada, No se puede Alterar"), Botones::Aceptar, Icono::Ninguno);
            mostrar();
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
        HayRegistros = cursor().hay_registros();
        if (HayRegistros) {
            cursor().anterior();
            if (cursor().actual() == numero) cursor().primero();
        }
    } catch (const std::exception&) {
        // The invoice is deleted and logged; a cursor that cannot move shows what it stands on.
    }
    mostrar();
}

// --- Other commands -----------------------------------------------------------------------------

void frmFacVentas::abre_por_nombre(const QString& ventana,
                                   const std::vector<std::pair<QString, QVariant>>& propiedades, bool modal) {
    mensajes().puntero(Puntero::Espera);
    QWidget* w = crea_ventana_o_avisa(ventana);
    mensajes().puntero(Puntero::Normal);
    if (!w) return;
    for (const auto& [n, v] : propiedades) fija_propiedad(w, n, v);
    if (modal) {
        std::unique_ptr<QWidget> propia(w);
        muestra_ventana(w, true);
    } else {
        w->setAttribute(Qt::WA_DeleteOnClose, true);
        muestra_ventana(w, false);
    }
}

void frmFacVentas::buscar() {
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

void frmFacVentas::incluir_albaranes() {
    if (SoloLectura || !logica_ || !logica_->tipo().es_factura()) return;
    if (pregunta_guardar()) return;
    if (Creando || !HayRegistros) return;
    // Notes change the lines of a stored invoice: its right, and never an issued one.
    if (!permiso_usuario(estado().UsuarioActual, QStringLiteral("C73"))) {
        muestra_sin_permiso();
        return;
    }
    try {
        if (logica_->emitida(numero_en_pantalla())) {
            MsgBox(QStringLiteral("Este documento ya ha sido emitido, no se puede alterar"), Botones::Aceptar, Icono::Ninguno);
            return;
        }
    } catch (...) {
        muestra_error();
        return;
    }
    abre_por_nombre(QStringLiteral("frmGestionAlbaran"),
                    {{QStringLiteral("numeroFactura"), campo(24)->text() + campo(0)->text()},
                     {QStringLiteral("numeroCliente"), static_cast<int>(a_largo(campo(4)->text()))}},
                    true);
    mostrar();
}

void frmFacVentas::imprimir() {
    if (SoloLectura || !logica_) return;
    guarda(false);
    if (Creando) {
        MsgBox(QStringLiteral("No existe ningun ") + palabras().singular + QStringLiteral(" activa.\nDebe de guardar la ") +
                   palabras().singular + QStringLiteral(" que se está creando."),
               Botones::Aceptar, Icono::Informacion, windowTitle());
        return;
    }
    if (pregunta_guardar()) return;
    abre_por_nombre(QStringLiteral("frmImprimirDocumentos"),
                    {{QStringLiteral("Tabla"), logica_->tipo().tabla_cabecera()},
                     {QStringLiteral("CodigoRegistro"), campo(24)->text() + campo(0)->text()}},
                    true);
}

void frmFacVentas::duplicar() {
    if (SoloLectura || !logica_) return;
    const QString titulo = windowTitle();
    if (campo_obligatorio(campo(24), etiCampo[0], titulo) || campo_obligatorio(campo(0), etiCampo[0], titulo) ||
        campo_obligatorio(campo(1), etiCampo[1], titulo) || campo_obligatorio(campo(4), etiCampo[4], titulo))
        return;
    if (!permiso_usuario(estado().UsuarioActual, QStringLiteral("C72"))) {
        muestra_sin_permiso();
        return;
    }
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
        estado().DocumentoActivado = false;
        const qint32 origen = numero_en_pantalla();
        convierte_documento(NombreDocumento, origen, NombreDocumento, nuevo, true);
        logica_->escribe_log(QStringLiteral("DUPLICADO"), origen);
    } catch (...) {
        muestra_error();
    }
}

void frmFacVentas::rectificar() {
    if (SoloLectura || !logica_) return;
    const QString titulo = windowTitle();
    if (campo_obligatorio(campo(24), etiCampo[0], titulo) || campo_obligatorio(campo(0), etiCampo[0], titulo) ||
        campo_obligatorio(campo(1), etiCampo[1], titulo) || campo_obligatorio(campo(4), etiCampo[4], titulo))
        return;
    if (!permiso_usuario(estado().UsuarioActual, QStringLiteral("C72"))) {
        muestra_sin_permiso();
        return;
    }
    if (pregunta_guardar()) return;
    const qint32 origen = numero_en_pantalla();
    try {
        if (tbai_) {
            servicio_rectificativa_tbai(origen);
            return;
        }
        QString serie = GetSetting(kOpciones, QStringLiteral("SerieRectificativa"));
        if (serie.isEmpty()) serie = QStringLiteral("13");
        const QString tabla = QStringLiteral("Cabecera Facturas Rectificativas de Venta");
        const QString propuesto = siguiente_numero(tabla, 0, a_largo(serie));
        const auto respuesta = mensajes().pide_serie_numero(
            QStringLiteral("Introduzca la serie y el número de la nueva Factura Rectificativa de Venta"),
            QStringLiteral("Facturas Rectificativas de Venta"), serie, propuesto);
        if (!respuesta || respuesta->isEmpty()) return;
        const qint32 nuevo = a_largo(*respuesta);
        if (!base_datos_empresa()
                 .valor_consulta(QStringLiteral("SELECT 1 FROM [Cabecera Facturas Rectificativas de Venta] WHERE [Numero] = ?"),
                                 {nuevo})
                 .isNull()) {
            MsgBox(QStringLiteral("Ya existe una Factura Rectificativa con ese código."), Botones::Aceptar,
                   Icono::Informacion, titulo);
            return;
        }
        convierte_documento(NombreDocumento, origen, QStringLiteral("Facturas Rectificativas de Venta"), nuevo, true);
        logica_->escribe_log(QStringLiteral("DUPLICADO"), origen);
    } catch (...) {
        muestra_error();
    }
}

void frmFacVentas::mandar_tbai() {
    if (SoloLectura || !logica_ || !logica_->tipo().es_factura() || Creando) return;
    const qint32 numero = numero_en_pantalla();
    try {
        if (tbai_) {
            // An invoice with its TicketBAI mark goes to its history.
            if (abre_historico_tbai(numero)) return;
        } else if (logica_->emitida(numero)) {
            return;
        }
        cmbSerie->clear();
        cmbSerie->addItems(FacturasVentas::series_emision());
        cmbSerie->setCurrentIndex(0);
        FrmSerie->show();
        // The picker stands under the page's last row: scrolled into sight once laid out.
        if (auto* area = qobject_cast<QScrollArea*>(tabFichero->widget(0)))
            QTimer::singleShot(0, area, [area, serie = FrmSerie] { area->ensureWidgetVisible(serie); });
    } catch (...) {
        muestra_error();
    }
}

bool frmFacVentas::abre_historico_tbai(qint32 numero) {
    const QString qr = descripcion_codigo(QStringLiteral("Cabecera Facturas de Venta"), numero,
                                          QStringLiteral("QrLabel"), false, false)
                           .left(100);
    if (qr.isEmpty()) return false;
    if (ajuste_tbai(QStringLiteral("foral")) == QLatin1String("1"))
        abre_por_nombre(QStringLiteral("frmtbaiLore"), {{QStringLiteral("EsTicket"), false}}, true);
    else
        abre_por_nombre(QStringLiteral("frmTbaiHistorico"),
                        {{QStringLiteral("EsTicket"), false}, {QStringLiteral("NumeroTickets"), numero}}, true);
    return true;
}

void frmFacVentas::seleccionar_serie() {
    FrmSerie->hide();
    const QString texto = cmbSerie->currentText();
    emitir_factura(texto.section(QLatin1Char('-'), 0, 0).trimmed());
}

void frmFacVentas::emitir_factura(const QString& serie) {
    if (SoloLectura || !logica_ || !logica_->tipo().es_factura()) return;
    if (!permiso_usuario(estado().UsuarioActual, QStringLiteral("C73"))) {
        muestra_sin_permiso();
        return;
    }
    const qint32 numero = numero_en_pantalla();
    try {
        if (tbai_) {
            if (abre_historico_tbai(numero)) return;
            // The pre-check stops before anything is saved or numbered.
            const QString motivo = servicio_comprobacion_tbai(numero, NombreDocumento);
            if (!motivo.isEmpty()) {
                MsgBox(motivo, Botones::Aceptar, Icono::Critico, QStringLiteral("Error de validacion"));
                return;
            }
            if (!logica_->emitida(numero)) {
                if (!guarda(true) || Creando) return;
                if (!AsignarNumeroEmitido(numero, NombreDocumento, serie)) return;
                mostrar();
            }
            // The service tells the outcome; the caption follows the stored identifier, which a
            // message still queued for the agency has too.
            servicio_tbai_documento(NombreDocumento, numero);
            if (!descripcion_codigo(QStringLiteral("Cabecera Facturas de Venta"), numero, QStringLiteral("QrLabel"),
                                    false, false)
                     .isEmpty())
                cmdMandarTbai->setText(QStringLiteral("Mostrar Tbai"));
            return;
        }
        if (logica_->emitida(numero)) {
            MsgBox(QStringLiteral("Documento ya emitido no se puede volver a mandar"));
            return;
        }
        // Only what was saved is issued.
        if (!guarda(true) || Creando) return;
        AsignarNumeroEmitido(numero, NombreDocumento, serie);
        mostrar();
    } catch (...) {
        muestra_error();
    }
}

void frmFacVentas::factura_electronica() {
    if (SoloLectura || campo(24)->text().isEmpty()) return;
    abre_por_nombre(QStringLiteral("Face"), {{QStringLiteral("Factura"), static_cast<int>(numero_en_pantalla())}}, true);
}

void frmFacVentas::cobrar_pendiente() {
    if (SoloLectura || !logica_) return;
    if (pregunta_guardar()) return;
    try {
        BaseDatos& bd = base_datos_empresa();
        const QString lugar = formatea(bd.valor_consulta(QStringLiteral("SELECT [Poblacion] FROM [Datos Empresa] LIMIT 1")));
        const QString tabla = logica_->tipo().tabla_recibos();
        const QString corto = logica_->tipo().es_factura() ? QStringLiteral("Factura") : QStringLiteral("Nota");
        mensajes().puntero(Puntero::Espera);
        QWidget* v = crea_ventana_o_avisa(QStringLiteral("frmRecibosPagos"));
        mensajes().puntero(Puntero::Normal);
        if (!v) return;
        v->setAttribute(Qt::WA_DeleteOnClose, true);
        fija_propiedad(v, QStringLiteral("NombreDocumento"), tabla);
        fija_propiedad(v, QStringLiteral("AltaRapida"), QString::number(siguiente_numero_recibo(tabla)));
        muestra_ventana(v, false);
        // The receipt saved there shows here at the next activation.
        refrescar_ = true;
        const qint32 cliente = a_largo(campo(4)->text());
        const auto de_cliente = [&](const char* c) {
            return descripcion_codigo(QStringLiteral("Clientes"), cliente, QString::fromUtf8(c), false, false);
        };
        const QString hoy_texto = formatea(hoy());
        const std::pair<int, QString> valores[] = {
            {1, etiImportes[10]->text()},
            {2, campo(3)->text()},
            {3, campo(4)->text()},
            {4, QString::number(estado().CajaRecibos)},
            {5, hoy_texto},
            {6, hoy_texto},
            {7, lugar},
            {24, campo(24)->text()},
            {8, campo(0)->text()},
            {9, QString::number(lvRecibos->topLevelItemCount() + 1)},
            {10, QStringLiteral("Cobro ") + corto + QStringLiteral(" nº ") + campo(24)->text() + campo(0)->text() +
                     QStringLiteral(" del ") + campo(1)->text()},
            {12, de_cliente("Banco")},
            {13, de_cliente("Domicilio Banco")},
            {14, formatea(a_largo(de_cliente("Codigo Postal Banco")), formato::Codigo)},
            {15, de_cliente("Poblacion Banco")},
            {16, de_cliente("Provincia Banco")},
            {17, de_cliente("Pais Banco")},
            {18, de_cliente("Entidad")},
            {19, de_cliente("Sucursal")},
            {20, de_cliente("DC")},
            {21, de_cliente("Cuenta")},
            {48, de_cliente("IBAN")},
        };
        for (const auto& [i, texto] : valores)
            if (auto* e = v->findChild<QLineEdit*>(QStringLiteral("bdCampo(%1)").arg(i))) e->setText(texto);
        if (auto* c = v->findChild<QComboBox*>(QStringLiteral("comEstado"))) c->setCurrentText(estado().EstadoInicialRecibos);
    } catch (...) {
        mensajes().puntero(Puntero::Normal);
        muestra_error();
    }
}

void frmFacVentas::imprimir_recibos() {
    if (!logica_ || lvRecibos->topLevelItemCount() == 0) return;
    const QString tabla = logica_->tipo().tabla_recibos();
    try {
        if (base_datos_empresa()
                .valor_consulta(QStringLiteral("SELECT 1 FROM [Formatos Impresion Documentos] WHERE [Fichero] = ?"), {tabla})
                .isNull())
            return;
    } catch (...) {
        return;
    }
    if (Creando) {
        MsgBox(QStringLiteral("No existe ninguna ") + palabras().singular + QStringLiteral(" activa.\nDebe de guardar la ") +
                   palabras().singular + QStringLiteral(" que se está creando."),
               Botones::Aceptar, Icono::Informacion, windowTitle());
        return;
    }
    if (pregunta_guardar()) return;
    QTreeWidgetItem* i = lvRecibos->currentItem() ? lvRecibos->currentItem() : lvRecibos->topLevelItem(0);
    abre_por_nombre(QStringLiteral("frmImprimirDocumentos"),
                    {{QStringLiteral("Tabla"), tabla}, {QStringLiteral("CodigoRegistro"), i->text(0)}}, false);
}

void frmFacVentas::abre_recibo() {
    if (!logica_ || lvRecibos->topLevelItemCount() == 0) return;
    QTreeWidgetItem* i = lvRecibos->currentItem() ? lvRecibos->currentItem() : lvRecibos->topLevelItem(0);
    abrir_formulario(QStringLiteral("frmRecibosPagos"), i->text(0), logica_->tipo().tabla_recibos(), QString(), true);
}

void frmFacVentas::ActualizarRecibos(qint32 numero) {
    if (SoloLectura || !logica_) return;
    try {
        tarnex::ActualizarRecibos(numero, NombreDocumento);
    } catch (...) {
        muestra_error();
    }
}

void frmFacVentas::enviar_sms() {
    abre_por_nombre(QStringLiteral("frmUtiSMS"), {{QStringLiteral("DestinatarioInicio"), campo(17)->text()}}, false);
}

void frmFacVentas::incluir_partes() {
    if (SoloLectura || !logica_) return;
    // A stored invoice's lines change: its right, and never an issued one.
    if (!Creando) {
        if (!permiso_usuario(estado().UsuarioActual, QStringLiteral("C73"))) {
            muestra_sin_permiso();
            return;
        }
        try {
            if (logica_->emitida(numero_en_pantalla())) {
                MsgBox(QStringLiteral("Este documento ya ha sido emitido, no se puede alterar"), Botones::Aceptar,
                       Icono::Ninguno);
                return;
            }
        } catch (...) {
            muestra_error();
            return;
        }
    }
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

void frmFacVentas::incluye_parte(const QString& numero) {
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

void frmFacVentas::nuevo_articulo() {
    if (!SoloLectura) gridArticulos->lineas().nuevo_articulo();
}
void frmFacVentas::eliminar_articulo() {
    if (!SoloLectura) gridArticulos->lineas().eliminar_articulo();
}
void frmFacVentas::articulo_descuento() {
    if (!SoloLectura) gridArticulos->lineas().articulo_descuento();
}

void frmFacVentas::abrir_obra() {
    if (!tarnex::abrir_obra(campo(3)->text())) sale_de_campo(3);
}

void frmFacVentas::abrir_cliente() {
    if (!tarnex::abrir_cliente(campo(4)->text())) sale_de_cliente(true);
}

// --- List ---------------------------------------------------------------------------------------

void frmFacVentas::carga_lista() {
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

void frmFacVentas::actualiza_lista() {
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

void frmFacVentas::nueva_con_obra(const QString& obra, const QString& cliente) {
    campo(3)->setText(obra);
    nombre(3)->setText(descripcion_codigo(QStringLiteral("Obras"), a_largo(obra), QStringLiteral("Nombre"), false, true));
    campo(4)->setText(cliente);
    nombre(4)->setText(
        descripcion_codigo(QStringLiteral("Clientes"), a_largo(cliente), QStringLiteral("Razon Social"), false, true));
}

void frmFacVentas::nueva_con_cliente(const QString& cliente, const QString& agente) {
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

void frmFacVentas::al_activar() {
    if (refrescar_) {
        refrescar_ = false;
        actualizar();
    }
    if (!alta_articulo_pendiente_) return;
    alta_articulo_pendiente_ = false;
    gridArticulos->setFocus();
    gridArticulos->lineas().reabre_codigo();
}

QWidget* frmFacVentas::foco_registro() const { return campo(1); }

void frmFacVentas::al_cerrar() {
    if (gridArticulos) gridArticulos->guarda_anchos();
}

// --- Header fields ------------------------------------------------------------------------------

void frmFacVentas::busca_codigo(int indice, bool desde_tecla) {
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

void frmFacVentas::sale_de_campo(int indice) {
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
                comprueba_fecha(e);
                if (Creando || Modificado) calcula_recibos();
                break;
            case 9: comprueba_fecha(e); break;
            case 3: {
                comprueba_codigo(e, 3, nombre(3), QStringLiteral("Obras"), QStringLiteral("Nombre"), true);
                // No work named: the client stays as it is.
                if (e->text().trimmed().isEmpty()) break;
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
                if (Creando || Modificado) calcula_recibos();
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

void frmFacVentas::sale_de_cliente(bool forzar) {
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
    if (Creando || Modificado) calcula_recibos();
}

void frmFacVentas::sale_de_representante() {
    sale_de_representante_ventas(Creando || Modificado, campo(6), nombre(6), campo(7), comAplicar,
                                 representante_copiado_);
}

// --- Keys and focus -----------------------------------------------------------------------------

bool frmFacVentas::eventFilter(QObject* objeto, QEvent* evento) {
    const ReglasCabeceraVentas reglas{this, btnArtBuscar, [](int i) { return es_entero(i); },
                                      [](int i) { return es_decimal(i); },
                                      [this](int i) { sale_de_campo(i); }};
    if (const auto r = filtra_cabecera_ventas(reglas, objeto, evento)) return *r;
    return VentanaDocumento::eventFilter(objeto, evento);
}

bool frmFacVentas::tecla_propia(QKeyEvent* e) {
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
        case Qt::Key_F6:
            if (lvRecibos->topLevelItemCount() > 0) abre_recibo();
            return false;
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

void registra_ventana_fac_ventas() {
    registra_ventana(QStringLiteral("frmFacVentas"), [] { return new frmFacVentas; });
}

}  // namespace tarnex
