#include "ui/dialogs/options/frmOpcionesGenerales.h"

#include "core/base/EstadoPrograma.h"
#include "core/base/Mensajes.h"
#include "core/base/Reloj.h"
#include "core/config/Configuracion.h"
#include "core/data/BusquedasClave.h"
#include "core/data/PermisosUsuario.h"
#include "core/platform/ModBrowse.h"
#include "core/platform/modImagenesAyuda.h"
#include "core/platform/modRutinasAPI.h"
#include "core/text/Formato.h"
#include "core/text/MensajesEstandar.h"
#include "core/widgets/CompruebaCodigo.h"
#include "core/widgets/RegistroVentanas.h"
#include "core/widgets/RutinasVentanas.h"
#include "ui/controls/ACPRibbon.h"
#include "ui/controls/ListaImagenes.h"
#include "ui/controls/RutinasMantenimiento.h"
#include "ui/dialogs/options/AperturaVentanas.h"
#include "ui/dialogs/options/ClavesOpciones.h"
#include "ui/dialogs/options/FavoritosFormatos.h"
#include "ui/dialogs/options/InstantaneasConfiguracion.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QColorDialog>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QShowEvent>
#include <QStackedWidget>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace tarnex {

using namespace opciones;

namespace {

const QString Titulo = QStringLiteral("Opciones Generales");
const QStringList Categorias = {QStringLiteral("General"),   QStringLiteral("Región / País"),
                                QStringLiteral("Empresa"),   QStringLiteral("Favoritos"),
                                QStringLiteral("SMS"),       QStringLiteral("Configuracion")};
const QString TituloConfirmar = QStringLiteral("Confirmar Cierre de Caja");
// What the password field shows for a stored password, which is never shown itself.
const QString MarcaContrasena = QStringLiteral("********");

frmOpcionesGenerales::SelectorColor& selector_color() {
    static frmOpcionesGenerales::SelectorColor s;
    return s;
}

template <typename T>
T* control(QWidget* padre, const QString& nombre, T* w) {
    w->setParent(padre);
    w->setObjectName(nombre);
    return w;
}

// An edit field with its caption as buddy and accessible name.
QLabel* rotulo(QWidget* padre, const QString& texto, QWidget* campo) {
    auto* l = new QLabel(texto, padre);
    l->setBuddy(campo);
    campo->setAccessibleName(QString(texto).remove(u'&').remove(u':').trimmed());
    return l;
}

QColor color_bgr(qint32 valor) {
    return QColor(valor & 0xFF, (valor >> 8) & 0xFF, (valor >> 16) & 0xFF);
}

qint32 valor_bgr(const QColor& c) {
    return c.blue() * 65536 + c.green() * 256 + c.red();
}

void pinta_fondo(QWidget* w, QPalette::ColorRole rol, qint32 color) {
    if (color == 0) return;
    QPalette p = w->palette();
    p.setColor(rol, color_bgr(color));
    w->setPalette(p);
}

}  // namespace

void frmOpcionesGenerales::fija_selector_color(SelectorColor selector) {
    selector_color() = std::move(selector);
}

frmOpcionesGenerales::frmOpcionesGenerales(QWidget* padre) : QDialog(padre) {
    setObjectName(QStringLiteral("frmOpcionesGenerales"));
    setWindowTitle(Titulo);
    construye();
    inicializa_formulario();
    centra_formulario(this, true);
    try {
        cargarRegistros();
    } catch (const std::exception&) {
        // The list stays empty; the page's commands still work.
    }
    construye_ribbon();
    vigila_cambios();
    carga_opciones();
    for (QWidget* w : findChildren<QWidget*>()) w->installEventFilter(this);
}

frmOpcionesGenerales::~frmOpcionesGenerales() = default;

// ---------------------------------------------------------------------------------------------
// Layout

void frmOpcionesGenerales::construye() {
    auto* raiz = new QVBoxLayout(this);
    raiz->setContentsMargins(0, 0, 0, 6);
    ACPRibbon1 = control(this, QStringLiteral("ACPRibbon1"), new ACPRibbon);
    raiz->addWidget(ACPRibbon1);

    auto* cuerpo = new QHBoxLayout;
    cuerpo->setContentsMargins(6, 0, 6, 0);
    lvCategorias = control(this, QStringLiteral("lvCategorias"), new QTreeWidget);
    lvCategorias->setHeaderLabels({QStringLiteral("Categoria")});
    lvCategorias->setRootIsDecorated(false);
    lvCategorias->setAccessibleName(QStringLiteral("Categoria"));
    lvCategorias->setFixedWidth(170);
    for (const QString& c : Categorias) lvCategorias->addTopLevelItem(new QTreeWidgetItem({c}));
    tabFichero = control(this, QStringLiteral("tabFichero"), new QStackedWidget);
    tabFichero->addWidget(pagina_general());
    tabFichero->addWidget(pagina_region());
    tabFichero->addWidget(pagina_empresa());
    tabFichero->addWidget(pagina_favoritos());
    tabFichero->addWidget(pagina_sms());
    tabFichero->addWidget(pagina_configuracion());
    cuerpo->addWidget(lvCategorias);
    cuerpo->addWidget(tabFichero, 1);
    raiz->addLayout(cuerpo, 1);

    connect(lvCategorias, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem* i) {
        if (i) tabFichero->setCurrentIndex(lvCategorias->indexOfTopLevelItem(i));
    });
    lvCategorias->setCurrentItem(lvCategorias->topLevelItem(0));
}

QWidget* frmOpcionesGenerales::pagina_general() {
    auto* p = new QWidget;
    p->setObjectName(QStringLiteral("paginaGeneral"));
    auto* l = new QVBoxLayout(p);
    l->setSpacing(3);
    auto casilla = [&](const Casilla& c, QWidget* padre) {
        auto* b = control(padre, QString::fromUtf8(c.control),
                          new QCheckBox(QString::fromUtf8(c.texto)));
        casillas_[QString::fromUtf8(c.clave)] = b;
        return b;
    };
    auto numero = [&](const Texto& t, QWidget* padre, int largo) {
        auto* e = control(padre, QString::fromUtf8(t.control), new QLineEdit);
        e->setMaxLength(largo);
        e->setAlignment(Qt::AlignRight);
        e->setFixedWidth(e->fontMetrics().horizontalAdvance(QStringLiteral("0000")) + 14);
        textos_[QString::fromUtf8(t.clave)] = e;
        return e;
    };
    const auto& textos = textos_generales();
    for (const Casilla& c : casillas_generales()) {
        if (c.pagina_empresa) continue;
        const QString clave = QString::fromUtf8(c.clave);
        if (clave == QLatin1String("chkA3")) continue;   // beside the ContaSol link
        QCheckBox* b = casilla(c, p);
        if (clave == QLatin1String("CabeceraEmpresa")) {
            auto* fila = new QHBoxLayout;
            fila->addWidget(b);
            etiConfiguracionCabecera = control(
                p, QStringLiteral("etiConfiguracionCabecera"),
                new QLabel(QStringLiteral("<a href=\"#\">Configuración ...</a>")));
            connect(etiConfiguracionCabecera, &QLabel::linkActivated, this,
                    [this] { abre_ventana_modal(QStringLiteral("frmCabeceras"), this); });
            fila->addWidget(etiConfiguracionCabecera);
            fila->addStretch();
            l->addLayout(fila);
        } else if (clave == QLatin1String("CopiasSeguridadAutomaticas")) {
            auto* fila = new QHBoxLayout;
            fila->addWidget(b);
            QLineEdit* n = numero(textos[0], p, 3);
            n->setAccessibleName(QStringLiteral("Número de copias de seguridad automáticas"));
            n->setToolTip(QStringLiteral("Copias de seguridad que se guardan de cada empresa"));
            fila->addWidget(n);
            fila->addStretch();
            l->addLayout(fila);
            // The print allowances follow the backups.
            auto* f = new QFormLayout;
            f->setFormAlignment(Qt::AlignLeft);
            const char* rotulos[] = {"Ajuste para la Impresion del Pie:",
                                     "Nº caracteres por línea en impresión de campos sin límite:",
                                     "Nº caracteres por línea en impresión de artículos sin límite:"};
            for (int i = 0; i < 3; ++i) {
                QLineEdit* e = numero(textos[1 + i], p, 3);
                f->addRow(rotulo(p, QString::fromUtf8(rotulos[i]), e), e);
            }
            l->addLayout(f);
        } else if (clave == QLatin1String("chkEnlaceContaSol")) {
            auto* fila = new QHBoxLayout;
            fila->addWidget(b);
            for (const Casilla& a : casillas_generales())
                if (QString::fromUtf8(a.clave) == QLatin1String("chkA3")) fila->addWidget(casilla(a, p));
            fila->addStretch();
            l->addLayout(fila);
        } else {
            l->addWidget(b);
        }
    }
    l->addStretch();
    return p;
}

QWidget* frmOpcionesGenerales::pagina_region() {
    auto* p = new QWidget;
    p->setObjectName(QStringLiteral("paginaRegion"));
    auto* l = new QVBoxLayout(p);
    chkRegional = control(p, QStringLiteral("chkRegional"),
                          new QCheckBox(QStringLiteral("No actualizar configuración regional")));
    l->addWidget(chkRegional);

    auto* f = new QFormLayout;
    const char* rotulos[] = {"Texto Impuesto 1:", "Texto Impuesto 2:", "Texto Moneda Principal:",
                             "Texto Moneda Secundaria:"};
    for (int i = 0; i < 4; ++i) {
        auto* e = control(p, QString::fromUtf8(textos_region()[i].control), new QLineEdit);
        e->setMaxLength(10);
        e->setMaximumWidth(140);
        textosRegion_[i] = e;
        f->addRow(rotulo(p, QString::fromUtf8(rotulos[i]), e), e);
    }
    relacion_ = control(p, QStringLiteral("bdCampo11"), new QLineEdit);
    relacion_->setMaxLength(14);
    relacion_->setMaximumWidth(140);
    relacion_->setAlignment(Qt::AlignRight);
    f->addRow(rotulo(p, QStringLiteral("Relación Principal - Secundaria:"), relacion_), relacion_);
    connect(relacion_, &QLineEdit::editingFinished, this, &frmOpcionesGenerales::deja_relacion);
    l->addLayout(f);

    auto* colores = new QGridLayout;
    const char* rotulosColor[] = {"Color de fondo de ventanas:", "Color de fondo para datos:",
                                  "Color de fondo para campo activo:"};
    for (int i = 0; i < 3; ++i) {
        etiColor[i] = control(p, QStringLiteral("etiColor%1").arg(i), new QLabel);
        etiColor[i]->setFixedSize(60, 22);
        etiColor[i]->setFrameShape(QFrame::Box);
        etiColor[i]->setAutoFillBackground(true);
        btnColor[i] = control(p, QStringLiteral("btnColor%1").arg(i),
                              new QPushButton(QStringLiteral("Cambiar ...")));
        btnColor[i]->setAutoDefault(false);
        colores->addWidget(rotulo(p, QString::fromUtf8(rotulosColor[i]), btnColor[i]), i, 0);
        colores->addWidget(etiColor[i], i, 1);
        colores->addWidget(btnColor[i], i, 2);
        connect(btnColor[i], &QPushButton::clicked, this, [this, i] { elige_color(i); });
        colores_[i] = colores_region()[i].defecto;
    }
    colores->setColumnStretch(3, 1);
    l->addLayout(colores);

    auto* nube = new QHBoxLayout;
    nube_ = control(p, QStringLiteral("bdCampo0"), new QLineEdit);
    nube_->setMaxLength(250);
    nube_->setReadOnly(true);
    cmdExaminar = control(p, QStringLiteral("cmdExaminar"), new QPushButton(QStringLiteral("...")));
    cmdExaminar->setAutoDefault(false);
    cmdExaminar->setFixedWidth(36);
    connect(cmdExaminar, &QPushButton::clicked, this, &frmOpcionesGenerales::examina_nube);
    l->addWidget(rotulo(p, QStringLiteral("Ruta por defecto para copias en la NUBE:"), nube_));
    nube->addWidget(nube_, 1);
    nube->addWidget(cmdExaminar);
    l->addLayout(nube);

    auto* botones = new QHBoxLayout;
    cMDFacturaElectro = control(p, QStringLiteral("cMDFacturaElectro"),
                                new QPushButton(QStringLiteral("Configuración Factura Electronica")));
    cmdTransaciones = control(p, QStringLiteral("cmdTransaciones"),
                              new QPushButton(QStringLiteral("Log Transacciones")));
    for (QPushButton* b : {cMDFacturaElectro, cmdTransaciones}) {
        b->setAutoDefault(false);
        botones->addWidget(b);
    }
    botones->addStretch();
    connect(cMDFacturaElectro, &QPushButton::clicked, this,
            [this] { abre_ventana_modal(QStringLiteral("frmFacElectrCon"), this); });
    connect(cmdTransaciones, &QPushButton::clicked, this, [this] {
        // The version history first, the operations log once it is closed.
        if (abre_ventana_modal(QStringLiteral("FrmHistoricoLey"), this))
            abre_ventana_modal(QStringLiteral("historicoHash"), this);
    });
    l->addLayout(botones);
    l->addStretch();
    return p;
}

QWidget* frmOpcionesGenerales::pagina_empresa() {
    auto* p = new QWidget;
    p->setObjectName(QStringLiteral("paginaEmpresa"));
    auto* rejilla = new QGridLayout(p);

    // Left column: decimals, currency, switches, cash boxes, series, password.
    auto* izq = new QVBoxLayout;
    auto* marcoDec = control(p, QStringLiteral("frameDecimales"),
                             new QGroupBox(QStringLiteral("Decimales")));
    auto* fd = new QFormLayout(marcoDec);
    fd->setVerticalSpacing(1);
    const char* filas[] = {"Pesetas:", "Euros:", "Cantidades:", "Descuento:", "Totales:"};
    for (int i = 0; i < 5; ++i) {
        auto* e = control(marcoDec, QStringLiteral("bdCampo%1").arg(17 + i), new QLineEdit);
        e->setMaxLength(1);
        e->setFixedWidth(e->fontMetrics().horizontalAdvance(QStringLiteral("00")) + 14);
        e->setAlignment(Qt::AlignRight);
        auto* fila = new QHBoxLayout;
        fila->addWidget(e);
        auto* arriba = control(marcoDec, QStringLiteral("updownCampo%1").arg(17 + i), new QToolButton);
        arriba->setArrowType(Qt::UpArrow);
        auto* abajo = new QToolButton(marcoDec);
        abajo->setArrowType(Qt::DownArrow);
        for (auto [b, paso] : {std::pair{arriba, 1}, std::pair{abajo, -1}}) {
            b->setAutoRaise(true);
            b->setFocusPolicy(Qt::NoFocus);
            connect(b, &QToolButton::clicked, this, [e, paso = paso] {
                bool ok = false;
                const int n = e->text().toInt(&ok);
                e->setText(QString::number(std::clamp(ok ? n + paso : 0, 0, 9)));
            });
            fila->addWidget(b);
        }
        fila->addStretch();
        QLabel* r = rotulo(marcoDec, QString::fromUtf8(filas[i]), e);
        if (i < 2) {
            etiMonedas_[i] = r;
            r->setObjectName(QStringLiteral("etiCampo%1").arg(17 + i));
        }
        fd->addRow(r, fila);
        decimales_[i] = e;
        if (i < 4) controlesRegistro_ << e;
    }
    izq->addWidget(marcoDec);

    auto* f = new QFormLayout;
    comMonedaPrincipal = control(p, QStringLiteral("comMonedaPrincipal"), new QComboBox);
    comMonedaPrincipal->setMinimumContentsLength(12);
    comMonedaPrincipal->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    comMonedaPrincipal->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    f->addRow(rotulo(p, QStringLiteral("Moneda Principal:"), comMonedaPrincipal), comMonedaPrincipal);
    izq->addLayout(f);
    chkDual = control(p, QStringLiteral("chkDual"), new QCheckBox);
    chkRiesgo = control(p, QStringLiteral("chkRiesgo"),
                        new QCheckBox(QStringLiteral("Avisar cuando un cliente supere su riesgo máximo")));
    chkBeneficio = control(p, QStringLiteral("chkBeneficio"),
                           new QCheckBox(QStringLiteral("Actualizar PVP's según Beneficio al comprar")));
    chkNumeroSerie = control(
        p, QStringLiteral("chkNumeroSerie"),
        new QCheckBox(QStringLiteral("Preguntar Numeros de Serie en Ventas y Compras")));
    for (QCheckBox* c : {chkDual, chkRiesgo, chkBeneficio, chkNumeroSerie}) izq->addWidget(c);
    controlesRegistro_ << comMonedaPrincipal << chkDual << chkRiesgo << chkBeneficio
                       << chkNumeroSerie;

    auto* fc = new QGridLayout;
    const char* rotulosCaja[] = {"Caja Predet. Recibos:", "Caja Predet. Pagos:"};
    for (int i = 0; i < 2; ++i) {
        cajas_[i] = control(p, QStringLiteral("bdCampo%1").arg(22 + i), new QLineEdit);
        cajas_[i]->setMaxLength(2);
        cajas_[i]->setFixedWidth(cajas_[i]->fontMetrics().horizontalAdvance(QStringLiteral("0000")) + 14);
        buscaCajas_[i] = control(p, QStringLiteral("btnBuscar%1").arg(22 + i), new QToolButton);
        buscaCajas_[i]->setText(QStringLiteral("..."));
        buscaCajas_[i]->setToolTip(QStringLiteral("Buscar caja"));
        buscaCajas_[i]->setFocusPolicy(Qt::NoFocus);
        nombresCajas_[i] = control(p, QStringLiteral("etiNombre%1").arg(22 + i), new QLabel);
        nombresCajas_[i]->setMinimumWidth(120);
        fc->addWidget(rotulo(p, QString::fromUtf8(rotulosCaja[i]), cajas_[i]), i, 0);
        fc->addWidget(cajas_[i], i, 1);
        fc->addWidget(buscaCajas_[i], i, 2);
        fc->addWidget(nombresCajas_[i], i, 3);
        connect(buscaCajas_[i], &QToolButton::clicked, this, [this, i] { busca_caja(i); });
        connect(cajas_[i], &QLineEdit::editingFinished, this, [this, i] { deja_caja(i); });
        controlesRegistro_ << cajas_[i] << buscaCajas_[i];
    }
    comEstado = control(p, QStringLiteral("comEstado"), new QComboBox);
    fc->addWidget(rotulo(p, QStringLiteral("Predet. Rec. y Pagos:"), comEstado), 2, 0);
    fc->addWidget(comEstado, 2, 1, 1, 3, Qt::AlignLeft);
    controlesRegistro_ << comEstado;
    txtSerieDefecto = control(p, QStringLiteral("txtSerieDefecto"), new QLineEdit);
    txtSerieRectificativa = control(p, QStringLiteral("txtSerieRectificativa"), new QLineEdit);
    int fila = 3;
    for (auto [e, texto] : {std::pair{txtSerieDefecto, "Serie por defecto:"},
                            std::pair{txtSerieRectificativa, "Serie rectificativa:"}}) {
        e->setMaxLength(2);
        e->setFixedWidth(e->fontMetrics().horizontalAdvance(QStringLiteral("0000")) + 14);
        fc->addWidget(rotulo(p, QString::fromUtf8(texto), e), fila, 0);
        fc->addWidget(e, fila, 1);
        ++fila;
        connect(e, &QLineEdit::textChanged, this, [e](const QString& t) {
            const QString c = corrige_serie(t);
            if (c != t) e->setText(c);
        });
    }
    fc->setColumnStretch(3, 1);
    izq->addLayout(fc);

    auto* fp = new QHBoxLayout;
    chkContrasena = control(p, QStringLiteral("chkContraseña"),
                            new QCheckBox(QStringLiteral("Contraseña:")));
    contrasena_ = control(p, QStringLiteral("bdCampo25"), new QLineEdit);
    contrasena_->setEchoMode(QLineEdit::Password);
    contrasena_->setReadOnly(true);
    contrasena_->setMaxLength(25);
    contrasena_->setAccessibleName(QStringLiteral("Contraseña"));
    cmdContra = control(p, QStringLiteral("cmdContra"),
                        new QPushButton(QStringLiteral("Establecer Contraseña")));
    cmdContra->setAutoDefault(false);
    fp->addWidget(chkContrasena);
    fp->addWidget(contrasena_, 1);
    fp->addWidget(cmdContra);
    izq->addLayout(fp);
    controlesRegistro_ << chkContrasena << contrasena_ << cmdContra;

    frmCambioContra = control(p, QStringLiteral("frmCambioContra"),
                              new QGroupBox(QStringLiteral(" Contraseña ")));
    auto* fcc = new QGridLayout(frmCambioContra);
    txtContra1 = control(frmCambioContra, QStringLiteral("txtContra1"), new QLineEdit);
    txtContra2 = control(frmCambioContra, QStringLiteral("txtContra2"), new QLineEdit);
    txtContra1->setEchoMode(QLineEdit::Password);
    txtContra2->setEchoMode(QLineEdit::Password);
    auto* Label3 = rotulo(frmCambioContra, QStringLiteral("Contraseña"), txtContra1);
    Label3->setObjectName(QStringLiteral("Label3"));
    Label4 = rotulo(frmCambioContra, QStringLiteral("Confirmar Contraseña"), txtContra2);
    Label4->setObjectName(QStringLiteral("Label4"));
    ChkMostrar = control(frmCambioContra, QStringLiteral("ChkMostrar"),
                         new QCheckBox(QStringLiteral("Mostrar Contraseña")));
    CmdConfirmar = control(frmCambioContra, QStringLiteral("CmdConfirmar"),
                           new QPushButton(QStringLiteral("Aceptar")));
    CmdCancelar = control(frmCambioContra, QStringLiteral("CmdCancelar"),
                          new QPushButton(QStringLiteral("Cancelar")));
    auto estilo = [](QPushButton* b, const char* fondo) {
        b->setAutoDefault(false);
        b->setStyleSheet(QStringLiteral("QPushButton { background-color: %1; color: white; "
                                        "padding: 3px 12px; }")
                             .arg(QString::fromLatin1(fondo)));
    };
    estilo(cmdContra, "rgb(2, 121, 41)");
    estilo(CmdConfirmar, "rgb(2, 121, 41)");
    estilo(CmdCancelar, "rgb(181, 26, 8)");
    fcc->addWidget(Label3, 0, 0);
    fcc->addWidget(txtContra1, 0, 1);
    fcc->addWidget(Label4, 1, 0);
    fcc->addWidget(txtContra2, 1, 1);
    fcc->addWidget(ChkMostrar, 2, 0, 1, 2);
    auto* bc = new QHBoxLayout;
    bc->addStretch();
    bc->addWidget(CmdConfirmar);
    bc->addWidget(CmdCancelar);
    fcc->addLayout(bc, 3, 0, 1, 2);
    frmCambioContra->hide();
    izq->addWidget(frmCambioContra);
    izq->addStretch();

    connect(chkContrasena, &QCheckBox::clicked, this, [this](bool marcado) {
        empresa_.con_contrasena = marcado;
        contrasena_->setEnabled(marcado);
        if (!marcado) {
            contrasena_->clear();
            empresa_.contrasena_nueva.reset();
        } else if (!empresa_.contrasena_guardada.isEmpty() && !empresa_.contrasena_nueva) {
            contrasena_->setText(MarcaContrasena);
        }
    });
    connect(cmdContra, &QPushButton::clicked, this, &frmOpcionesGenerales::abre_marco_contrasena);
    connect(CmdConfirmar, &QPushButton::clicked, this, &frmOpcionesGenerales::confirma_contrasena);
    connect(CmdCancelar, &QPushButton::clicked, this, &frmOpcionesGenerales::cancela_contrasena);
    connect(ChkMostrar, &QCheckBox::toggled, this, &frmOpcionesGenerales::muestra_contrasena);
    connect(comMonedaPrincipal, &QComboBox::currentIndexChanged, this,
            [this](int i) { chkDual->setText(texto_dual(i + 1)); });

    // Right column: copies per document and the general switches of this page.
    auto* der = new QVBoxLayout;
    auto* marcoCopias = control(p, QStringLiteral("frameCopias"),
                                new QGroupBox(QStringLiteral("Nº de Copias")));
    auto* fcp = new QFormLayout(marcoCopias);
    const auto& textos = textos_generales();
    const char* rotulosCopias[] = {"Facturas:", "Albaranes:", "Otros:"};
    for (int i = 0; i < 3; ++i) {
        const Texto& t = textos[5 + i];
        auto* e = control(marcoCopias, QString::fromUtf8(t.control), new QLineEdit);
        e->setMaxLength(2);
        e->setAlignment(Qt::AlignCenter);
        e->setFixedWidth(e->fontMetrics().horizontalAdvance(QStringLiteral("0000")) + 14);
        textos_[QString::fromUtf8(t.clave)] = e;
        fcp->addRow(rotulo(marcoCopias, QString::fromUtf8(rotulosCopias[i]), e), e);
    }
    der->addWidget(marcoCopias);
    for (const Casilla& c : casillas_generales()) {
        if (!c.pagina_empresa) continue;
        const QString clave = QString::fromUtf8(c.clave);
        auto* b = control(p, QString::fromUtf8(c.control), new QCheckBox(QString::fromUtf8(c.texto)));
        casillas_[clave] = b;
        if (clave == QLatin1String("PermitirDescuentos")) {
            auto* sangria = new QHBoxLayout;
            sangria->addSpacing(20);
            sangria->addWidget(b);
            der->addLayout(sangria);
        } else if (clave == QLatin1String("Sigaus")) {
            auto* fs = new QHBoxLayout;
            fs->addWidget(b);
            auto* valor = control(p, QString::fromUtf8(textos[4].control), new QLineEdit);
            valor->setMaxLength(5);
            valor->setFixedWidth(valor->fontMetrics().horizontalAdvance(QStringLiteral("000000")) + 14);
            textos_[QString::fromUtf8(textos[4].clave)] = valor;
            fs->addWidget(rotulo(p, QStringLiteral("Valor:"), valor));
            fs->addWidget(valor);
            fs->addStretch();
            der->addLayout(fs);
        } else {
            der->addWidget(b);
        }
    }
    chkBloqueoDatos = casillas_.value(QStringLiteral("BloqueoDatos"));
    chkPermitirDescuentos = casillas_.value(QStringLiteral("PermitirDescuentos"));
    connect(chkBloqueoDatos, &QCheckBox::toggled, chkPermitirDescuentos, &QWidget::setEnabled);
    der->addStretch();

    rejilla->addLayout(izq, 0, 0);
    rejilla->addLayout(der, 0, 1);
    rejilla->setColumnStretch(0, 3);
    rejilla->setColumnStretch(1, 2);
    return p;
}

QWidget* frmOpcionesGenerales::pagina_favoritos() {
    auto* p = new QWidget;
    p->setObjectName(QStringLiteral("paginaFavoritos"));
    auto* l = new QVBoxLayout(p);
    auto* documentos = control(p, QStringLiteral("frameFavoritos2"),
                               new QGroupBox(QStringLiteral("Formatos de Impresión de Documentos")));
    auto* ficheros = control(p, QStringLiteral("frameFavoritos1"),
                             new QGroupBox(QStringLiteral("Formatos de Impresión de Ficheros ")));
    auto* gd = new QGridLayout(documentos);
    auto* gf = new QGridLayout(ficheros);
    int n = 0;
    for (const FilaFavorito& f : filas_favoritos()) {
        QGroupBox* marco = f.documentos ? documentos : ficheros;
        QGridLayout* g = f.documentos ? gd : gf;
        const int i = f.documentos ? n : n - 14;
        auto* c = control(marco, QString::fromUtf8(f.lista), new QComboBox);
        c->setMinimumWidth(150);
        c->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
        c->setMinimumContentsLength(14);
        auto* r = rotulo(marco, QString::fromUtf8(f.etiqueta), c);
        r->setObjectName(QStringLiteral("etiCampoFavorito%1").arg(n));
        g->addWidget(r, i / 2, (i % 2) * 2);
        g->addWidget(c, i / 2, (i % 2) * 2 + 1);
        favoritos_ << c;
        ++n;
    }
    for (QGridLayout* g : {gd, gf}) {
        g->setColumnStretch(1, 1);
        g->setColumnStretch(3, 1);
    }
    // Every list the same width: the captions of both frames share one width.
    int ancho = 0;
    for (QLabel* r : p->findChildren<QLabel*>()) ancho = std::max(ancho, r->sizeHint().width());
    for (QLabel* r : p->findChildren<QLabel*>()) r->setMinimumWidth(ancho);
    codigosFavoritos_.resize(favoritos_.size());
    l->addWidget(documentos);
    l->addWidget(ficheros);
    l->addStretch();
    return p;
}

QWidget* frmOpcionesGenerales::pagina_sms() {
    auto* p = new QWidget;
    p->setObjectName(QStringLiteral("paginaSMS"));
    auto* l = new QVBoxLayout(p);
    auto* f = new QFormLayout;
    smsUsuario_ = control(p, QStringLiteral("bdCampo4"), new QLineEdit);
    smsContrasena_ = control(p, QStringLiteral("bdCampo5"), new QLineEdit);
    smsRemitente_ = control(p, QStringLiteral("bdCampo6"), new QLineEdit);
    smsDestino_ = control(p, QStringLiteral("bdCampo3"), new QLineEdit);
    smsUsuario_->setMaxLength(100);
    smsContrasena_->setMaxLength(100);
    smsContrasena_->setEchoMode(QLineEdit::Password);
    smsRemitente_->setMaxLength(16);
    smsDestino_->setMaxLength(9);
    smsRemitente_->setMaximumWidth(smsRemitente_->fontMetrics().horizontalAdvance(QString(18, u'M')));
    smsDestino_->setMaximumWidth(smsDestino_->fontMetrics().horizontalAdvance(QString(12, u'0')));
    f->addRow(rotulo(p, QStringLiteral("Usuario:"), smsUsuario_), smsUsuario_);
    f->addRow(rotulo(p, QStringLiteral("Contraseña:"), smsContrasena_), smsContrasena_);
    f->addRow(rotulo(p, QStringLiteral("Remitente:"), smsRemitente_), smsRemitente_);
    f->addRow(rotulo(p, QStringLiteral("Teléfono para Envio Cierre de Caja:"), smsDestino_),
              smsDestino_);
    l->addLayout(f);
    btnUsuarioContrasena = control(p, QStringLiteral("btnUsuarioContraseña"),
                                   new QPushButton(QStringLiteral("Obtener Usuario y Contraseña ...")));
    btnUsuarioContrasena->setAutoDefault(false);
    connect(btnUsuarioContrasena, &QPushButton::clicked, this, [] {
        const QString direccion = GetSetting(SeccionInstalacion, DireccionAltaSMS);
        if (direccion.isEmpty()) {
            MsgBox(QStringLiteral("No se ha configurado la dirección de alta del servicio de SMS."),
                   Botones::Aceptar, Icono::Informacion);
            return;
        }
        abre_asociado(direccion);
    });
    connect(smsContrasena_, &QLineEdit::textEdited, this, [this] { smsContrasenaEditada_ = true; });
    auto* fila = new QHBoxLayout;
    fila->addWidget(btnUsuarioContrasena);
    fila->addStretch();
    l->addLayout(fila);
    l->addStretch();
    return p;
}

QWidget* frmOpcionesGenerales::pagina_configuracion() {
    auto* p = new QWidget;
    p->setObjectName(QStringLiteral("paginaConfiguracion"));
    auto* l = new QVBoxLayout(p);
    CmdGuardarConf = control(p, QStringLiteral("CmdGuardarConf"),
                             new QPushButton(QStringLiteral("Guardar Configuración")));
    FileRegistro = control(p, QStringLiteral("FileRegistro"), new QListWidget);
    FileRegistro->setAccessibleName(QStringLiteral("Configuraciones guardadas"));
    CmdCargarConf = control(p, QStringLiteral("CmdCargarConf"),
                            new QPushButton(QStringLiteral("Cargar Configuración")));
    CmdEliminarConf = control(p, QStringLiteral("CmdEliminarConf"),
                              new QPushButton(QStringLiteral("Eliminar Configuración")));
    auto* botones = new QHBoxLayout;
    for (QPushButton* b : {CmdGuardarConf, CmdCargarConf, CmdEliminarConf}) {
        b->setAutoDefault(false);
        botones->addWidget(b);
    }
    botones->addStretch();
    l->addLayout(botones);
    l->addWidget(FileRegistro, 1);
    connect(CmdGuardarConf, &QPushButton::clicked, this, &frmOpcionesGenerales::CmdGuardarConf_Click);
    connect(CmdCargarConf, &QPushButton::clicked, this, &frmOpcionesGenerales::CmdCargarConf_Click);
    connect(CmdEliminarConf, &QPushButton::clicked, this,
            &frmOpcionesGenerales::CmdEliminarConf_Click);
    connect(FileRegistro, &QListWidget::itemDoubleClicked, this,
            &frmOpcionesGenerales::CmdCargarConf_Click);
    return p;
}

void frmOpcionesGenerales::construye_ribbon() {
    ACPRibbon1->setTheme(3);
    ACPRibbon1->setImageList(&listaimagenesribbon());
    ACPRibbon1->setButtonCenter(false);
    ACPRibbon1->AddTab(QStringLiteral("1"), windowTitle());
    ACPRibbon1->AddCat(QStringLiteral("1"), QStringLiteral("1"), QStringLiteral("Modificar"), false);
    ACPRibbon1->AddCat(QStringLiteral("2"), QStringLiteral("1"), QStringLiteral("Último"), false);
    ACPRibbon1->AddButton(QStringLiteral("0"), QStringLiteral("1"), QStringLiteral("&Guardar"), 1,
                          false, QStringLiteral("Guardar (F9, Ctrl+G)"));
    ACPRibbon1->AddButton(QStringLiteral("1"), QStringLiteral("1"), QStringLiteral("&Cancelar"), 3,
                          false, QStringLiteral("Cancelar (F10, Ctrl+C)"));
    ACPRibbon1->AddButton(QStringLiteral("2"), QStringLiteral("2"), QStringLiteral("A&yuda"), 27,
                          false, QStringLiteral("Ayuda (F1)"));
    ACPRibbon1->AddButton(QStringLiteral("3"), QStringLiteral("2"), QStringLiteral("Sa&lir"), 29,
                          false, QStringLiteral("Salir (F8, Ctrl+S)"));
    ACPRibbon1->Refresh();
    connect(ACPRibbon1, &ACPRibbon::ButtonClick, this,
            [this](const QString&, const QString& caption) { boton_ribbon(caption); });
}

void frmOpcionesGenerales::inicializa_formulario() {
    const auto& e = estado();
    pinta_fondo(this, QPalette::Window, e.ColorVentana);
    for (QLineEdit* l : findChildren<QLineEdit*>()) pinta_fondo(l, QPalette::Base, e.ColorDatos);
    for (QComboBox* c : findChildren<QComboBox*>()) pinta_fondo(c, QPalette::Base, e.ColorDatos);

    comEstado->clear();
    comEstado->addItems({QStringLiteral("Pagado"), QStringLiteral("Pendiente")});
    comEstado->setCurrentIndex(0);
    const auto monedas = textos_monedas();
    etiMonedas_[0]->setText(monedas[0] + QLatin1Char(':'));
    etiMonedas_[1]->setText(monedas[1] + QLatin1Char(':'));
    comMonedaPrincipal->clear();
    comMonedaPrincipal->addItems({monedas[0], monedas[1]});
    comMonedaPrincipal->setCurrentIndex(0);
    chkDual->setText(QStringLiteral("Informacion Dual (") + monedas[1] + QStringLiteral(" y ") +
                     monedas[0] + QLatin1Char(')'));
}

void frmOpcionesGenerales::vigila_cambios() {
    for (QCheckBox* c : findChildren<QCheckBox*>()) {
        if (c == ChkMostrar) continue;   // the frame's own switch holds no option
        connect(c, &QCheckBox::toggled, this, &frmOpcionesGenerales::marca_modificado);
    }
    for (QComboBox* c : findChildren<QComboBox*>())
        connect(c, &QComboBox::currentIndexChanged, this, &frmOpcionesGenerales::marca_modificado);
    for (QLineEdit* e : findChildren<QLineEdit*>()) {
        if (e == txtContra1 || e == txtContra2) continue;
        connect(e, &QLineEdit::textChanged, this, &frmOpcionesGenerales::marca_modificado);
    }
}

// ---------------------------------------------------------------------------------------------
// State

void frmOpcionesGenerales::marca_modificado() {
    if (cargando_ || modificado_) return;
    pon_modificado(true);
}

void frmOpcionesGenerales::pon_modificado(bool modificado) {
    modificado_ = modificado;
    botones_ribbon_modo(ACPRibbon1, 2, modificado);
}

QString frmOpcionesGenerales::Categoria() const {
    return Categorias.value(tabFichero->currentIndex());
}

void frmOpcionesGenerales::setCategoria(const QString& categoria) {
    const int i = Categorias.indexOf(categoria);
    if (i < 0) return;
    lvCategorias->setCurrentItem(lvCategorias->topLevelItem(i));
    tabFichero->setCurrentIndex(i);
}

// ---------------------------------------------------------------------------------------------
// Load and save drivers

void frmOpcionesGenerales::carga_opciones() {
    cargando_ = true;
    // A category that cannot be read is reported and the others still load.
    const std::function<void()> cargas[] = {
        [this] { pon_generales(carga_generales()); },
        [this] { pon_region(carga_region(colores_)); },
        [this] { pon_empresa(opciones::carga_empresa()); },
        [this] { carga_favoritos(); },
        [this] { pon_sms(opciones::carga_sms()); },
    };
    for (const auto& carga : cargas) {
        try {
            carga();
        } catch (const std::exception& e) {
            muestra_error(e);
        }
    }
    cargando_ = false;
    pon_modificado(false);
}

bool frmOpcionesGenerales::guarda_opciones() {
    if (!permiso_usuario(estado().UsuarioActual, QStringLiteral("C153"))) {
        muestra_sin_permiso();
        return false;
    }
    const ValoresGenerales generales = lee_generales();
    const ValoresRegion region = lee_region();
    const ValoresEmpresa empresa = lee_empresa();
    // Everything is checked before anything is written.
    for (const auto& aviso : {comprueba_generales(generales), comprueba_region(region),
                              comprueba_empresa(empresa)}) {
        if (aviso) {
            MsgBox(*aviso, Botones::Aceptar, Icono::Exclamacion);
            return false;
        }
    }
    try {
        guarda_generales(generales);
        guarda_region(region);
        if (textos_.value(QStringLiteral("SigausValor"))->text().isEmpty())
            textos_.value(QStringLiteral("SigausValor"))->setText(QStringLiteral("0,06"));
        guarda_empresa(empresa);
        guarda_favoritos(lee_favoritos());
        guarda_sms(lee_sms());
    } catch (const std::exception& e) {
        muestra_error(e);
        return false;
    }
    // The page shows what is stored now: a new password becomes the stored one.
    empresa_ = empresa;
    empresa_.contrasena_guardada = contrasena_a_guardar(empresa);
    empresa_.contrasena_nueva.reset();
    smsContrasenaEditada_ = false;
    pon_modificado(false);
    return true;
}

void frmOpcionesGenerales::salir() { close(); }

// ---------------------------------------------------------------------------------------------
// General

ValoresGenerales frmOpcionesGenerales::lee_generales() const {
    ValoresGenerales v;
    for (auto i = casillas_.cbegin(); i != casillas_.cend(); ++i) v.casillas[i.key()] = i.value()->isChecked();
    for (auto i = textos_.cbegin(); i != textos_.cend(); ++i) v.textos[i.key()] = i.value()->text();
    return v;
}

void frmOpcionesGenerales::pon_generales(const ValoresGenerales& v) {
    for (auto i = v.casillas.cbegin(); i != v.casillas.cend(); ++i)
        if (QCheckBox* c = casillas_.value(i.key())) c->setChecked(i.value());
    for (auto i = v.textos.cbegin(); i != v.textos.cend(); ++i)
        if (QLineEdit* e = textos_.value(i.key())) e->setText(i.value());
    chkPermitirDescuentos->setEnabled(chkBloqueoDatos->isChecked());
}

// ---------------------------------------------------------------------------------------------
// Region

ValoresRegion frmOpcionesGenerales::lee_region() const {
    ValoresRegion v;
    v.no_regional = chkRegional->isChecked();
    for (int i = 0; i < 4; ++i) v.textos[i] = textosRegion_[i]->text();
    v.relacion = relacion_->text();
    v.colores = colores_;
    v.directorio_nube = nube_->text();
    return v;
}

void frmOpcionesGenerales::pon_region(const ValoresRegion& v) {
    chkRegional->setChecked(v.no_regional);
    for (int i = 0; i < 4; ++i) textosRegion_[i]->setText(v.textos[i]);
    relacion_->setText(v.relacion);
    relacion_cargada_ = v.relacion;
    colores_ = v.colores;
    for (int i = 0; i < 3; ++i) {
        QPalette p = etiColor[i]->palette();
        p.setColor(QPalette::Window, color_bgr(colores_[i]));
        etiColor[i]->setPalette(p);
    }
    nube_->setText(v.directorio_nube);
}

void frmOpcionesGenerales::deja_relacion() {
    const QString t = relacion_->text();
    if (t.trimmed().isEmpty()) return;
    if (const auto r = lee_relacion(t)) {
        relacion_->setText(texto_relacion(*r));
        return;
    }
    // A rate of 0 or below would divide every conversion by nothing: the stored one stays.
    const QString anterior = relacion_cargada_;
    relacion_->setText(anterior);
    MsgBox(mensaje_relacion_no_valida(), Botones::Aceptar, Icono::Exclamacion);
}

void frmOpcionesGenerales::elige_color(int indice) {
    std::optional<QColor> c;
    if (selector_color()) {
        c = selector_color()(this);
    } else {
        const QColor elegido = QColorDialog::getColor(color_bgr(colores_[indice]), this,
                                                      QStringLiteral("Buscar Color"));
        if (elegido.isValid()) c = elegido;
    }
    if (!c || !c->isValid()) return;
    colores_[indice] = valor_bgr(*c);
    QPalette p = etiColor[indice]->palette();
    p.setColor(QPalette::Window, *c);
    etiColor[indice]->setPalette(p);
    marca_modificado();
}

void frmOpcionesGenerales::examina_nube() {
    // Written at once, so it needs the right to save options.
    if (!con_permiso_guardar()) return;
    const QString carpeta =
        buscar_carpeta(nube_->text(), this, QStringLiteral("Seleccione una carpeta:"));
    if (carpeta.isEmpty()) return;
    nube_->setText(carpeta);
    try {
        guarda_directorio_nube(carpeta);
    } catch (const std::exception& e) {
        muestra_error(e);
    }
}

// ---------------------------------------------------------------------------------------------
// Company

ValoresEmpresa frmOpcionesGenerales::lee_empresa() const {
    ValoresEmpresa v = empresa_;
    for (int i = 0; i < 4; ++i) v.decimales[i] = decimales_[i]->text();
    v.decimales_totales = decimales_[4]->text();
    v.moneda_principal = comMonedaPrincipal->currentIndex() == 1 ? 2 : 1;
    v.dual = chkDual->isChecked();
    v.riesgo = chkRiesgo->isChecked();
    v.beneficio = chkBeneficio->isChecked();
    v.numero_serie = chkNumeroSerie->isChecked();
    v.caja_recibos = cajas_[0]->text();
    v.caja_pagos = cajas_[1]->text();
    v.estado = comEstado->currentText();
    v.serie_defecto = txtSerieDefecto->text();
    v.serie_rectificativa = txtSerieRectificativa->text();
    v.con_contrasena = chkContrasena->isChecked();
    return v;
}

void frmOpcionesGenerales::pon_empresa(const ValoresEmpresa& v) {
    empresa_ = v;
    for (int i = 0; i < 4; ++i) decimales_[i]->setText(v.decimales[i]);
    decimales_[4]->setText(v.decimales_totales);
    comMonedaPrincipal->setCurrentIndex(-1);   // so that the caption follows the stored currency
    comMonedaPrincipal->setCurrentIndex(v.moneda_principal == 2 ? 1 : 0);
    chkDual->setChecked(v.dual);
    chkRiesgo->setChecked(v.riesgo);
    chkBeneficio->setChecked(v.beneficio);
    chkNumeroSerie->setChecked(v.numero_serie);
    chkNumeroSerie->setVisible(v.hay_numero_serie);
    chkContrasena->setChecked(v.con_contrasena);
    contrasena_->setText(v.con_contrasena ? MarcaContrasena : QString());
    contrasena_->setEnabled(v.con_contrasena);
    frmCambioContra->hide();
    for (int i = 0; i < 2; ++i) {
        cajas_[i]->setText(i == 0 ? v.caja_recibos : v.caja_pagos);
        const QString codigo = cajas_[i]->text();
        nombresCajas_[i]->setText(
            codigo.isEmpty() ? QString()
                             : descripcion_codigo(QStringLiteral("Cajas"), a_largo(codigo),
                                                  QStringLiteral("Nombre"), false, true));
    }
    const int estado = comEstado->findText(v.estado);
    comEstado->setCurrentIndex(estado >= 0 ? estado : 0);
    txtSerieDefecto->setText(v.serie_defecto);
    txtSerieRectificativa->setText(v.serie_rectificativa);
    for (QWidget* w : controlesRegistro_) w->setEnabled(v.hay_registro);
    if (v.hay_registro) contrasena_->setEnabled(v.con_contrasena);
}

void frmOpcionesGenerales::deja_caja(int indice) {
    // Without the cash boxes window the user is not offered to create one.
    comprueba_codigo(cajas_[indice], 22 + indice, nombresCajas_[indice], QStringLiteral("Cajas"),
                     QStringLiteral("Nombre"), ventana_registrada(QStringLiteral("frmCajas")));
}

void frmOpcionesGenerales::busca_caja(int indice) {
    if (!permiso_usuario(estado().UsuarioActual, QStringLiteral("C51"))) {
        muestra_sin_permiso();
        return;
    }
    buscaCajas_[indice]->setDown(true);
    buscar_codigo(cajas_[indice], nombresCajas_[indice], QStringLiteral("Cajas"),
                  QStringLiteral("Codigo"), QStringLiteral("Nombre"), false, QString());
    buscaCajas_[indice]->setDown(false);
}

void frmOpcionesGenerales::abre_marco_contrasena() {
    txtContra1->clear();
    txtContra2->clear();
    frmCambioContra->show();
    txtContra1->setFocus();
}

void frmOpcionesGenerales::muestra_contrasena(bool clara) {
    txtContra1->setEchoMode(clara ? QLineEdit::Normal : QLineEdit::Password);
    txtContra2->clear();
    txtContra2->setVisible(!clara);
    txtContra2->setEnabled(!clara);
    Label4->setVisible(!clara);
    Label4->setEnabled(!clara);
}

void frmOpcionesGenerales::confirma_contrasena() {
    const QString nueva = txtContra1->text();
    const bool valida = ChkMostrar->isChecked() ? !nueva.isEmpty() || txtContra2->text().isEmpty()
                                                : nueva == txtContra2->text();
    if (!valida) {
        MsgBox(QStringLiteral("No Coinciden las contraseñas"));
        txtContra1->clear();
        txtContra2->clear();
        return;
    }
    empresa_.contrasena_nueva = nueva;
    empresa_.con_contrasena = true;
    chkContrasena->setChecked(true);
    contrasena_->setEnabled(true);
    contrasena_->setText(nueva.isEmpty() ? QString() : MarcaContrasena);
    marca_modificado();
    txtContra1->clear();
    txtContra2->clear();
    frmCambioContra->hide();
    MsgBox(QStringLiteral("La contraseña ha sido modificada"));
}

void frmOpcionesGenerales::cancela_contrasena() {
    chkContrasena->setChecked(false);
    empresa_.con_contrasena = false;
    empresa_.contrasena_nueva.reset();
    contrasena_->clear();
    contrasena_->setEnabled(false);
    txtContra1->clear();
    txtContra2->clear();
    frmCambioContra->hide();
}

// ---------------------------------------------------------------------------------------------
// Favourites

void frmOpcionesGenerales::carga_favoritos() {
    const auto& filas = filas_favoritos();
    for (int i = 0; i < favoritos_.size(); ++i) {
        favoritos_[i]->clear();
        codigosFavoritos_[i].clear();
        const ListaFormatos l = carga_lista_favorita(filas[static_cast<std::size_t>(i)]);
        favoritos_[i]->addItems(l.textos);
        codigosFavoritos_[i] = l.codigos;
        favoritos_[i]->setCurrentIndex(l.seleccion);
    }
}

std::vector<std::optional<qint32>> frmOpcionesGenerales::lee_favoritos() const {
    std::vector<std::optional<qint32>> r;
    for (int i = 0; i < favoritos_.size(); ++i) {
        const int s = favoritos_[i]->currentIndex();
        if (s >= 0 && s < codigosFavoritos_[i].size())
            r.push_back(codigosFavoritos_[i][s]);
        else
            r.push_back(std::nullopt);
    }
    return r;
}

// ---------------------------------------------------------------------------------------------
// SMS

ValoresSms frmOpcionesGenerales::lee_sms() const {
    ValoresSms v;
    v.usuario = smsUsuario_->text();
    v.remitente = smsRemitente_->text();
    v.destino = smsDestino_->text();
    // A password this user cannot decrypt stays as it is until a new one is typed.
    if (!smsIndescifrable_ || smsContrasenaEditada_) v.contrasena = smsContrasena_->text();
    return v;
}

void frmOpcionesGenerales::pon_sms(const ValoresSms& v) {
    smsUsuario_->setText(v.usuario);
    smsIndescifrable_ = !v.contrasena.has_value();
    smsContrasenaEditada_ = false;
    smsContrasena_->setText(v.contrasena.value_or(QString()));
    smsRemitente_->setText(v.remitente);
    smsDestino_->setText(v.destino);
}

// ---------------------------------------------------------------------------------------------
// Snapshots

bool frmOpcionesGenerales::con_permiso_guardar() {
    if (permiso_usuario(estado().UsuarioActual, QStringLiteral("C153"))) return true;
    muestra_sin_permiso();
    return false;
}

QString frmOpcionesGenerales::fichero_elegido() const {
    const QListWidgetItem* i = FileRegistro->currentItem();
    if (!i || !i->isSelected()) return {};
    return QDir(carpeta_instantaneas()).filePath(i->text());
}

void frmOpcionesGenerales::cargarRegistros() {
    FileRegistro->clear();
    FileRegistro->addItems(lista_instantaneas());
}

void frmOpcionesGenerales::CmdGuardarConf_Click() {
    if (!con_permiso_guardar()) return;
    const auto nombre =
        mensajes().pide_texto(QStringLiteral("Nombre Configuracion"),
                              QStringLiteral("Nombre Configuracion"),
                              hoy().toString(QStringLiteral("yyyy-MM-dd")), false);
    if (!nombre || nombre->isEmpty()) return;
    if (!nombre_instantanea_valido(*nombre)) {
        MsgBox(QStringLiteral("El nombre ") + *nombre +
                   QStringLiteral(" no es válido para una configuración."),
               Botones::Aceptar, Icono::Exclamacion);
        return;
    }
    if (QFile::exists(ruta_instantanea(*nombre)) &&
        MsgBox(QStringLiteral("Ya existe la configuración ") + *nombre +
                   QStringLiteral(". ¿Desea reemplazarla?"),
               Botones::SiNo, Icono::Pregunta) != Respuesta::Si)
        return;
    QString ruta;
    try {
        mensajes().puntero(Puntero::Espera);
        ruta = guarda_instantanea(*nombre);
        mensajes().puntero(Puntero::Normal);
    } catch (const std::exception& e) {
        mensajes().puntero(Puntero::Normal);
        muestra_error(e);
        return;
    }
    MsgBox(QStringLiteral("Archivo reg creado en :") + QDir::toNativeSeparators(ruta),
           Botones::Aceptar, Icono::Informacion);
    cargarRegistros();
}

void frmOpcionesGenerales::CmdCargarConf_Click() {
    if (!con_permiso_guardar()) return;
    const QString fichero = fichero_elegido();
    if (fichero.isEmpty()) {
        MsgBox(QStringLiteral("Seleccione una configuración de la lista."), Botones::Aceptar,
               Icono::Informacion);
        return;
    }
    Instantanea i;
    try {
        // A file that cannot be read or is not a snapshot is refused before anything closes.
        i = lee_instantanea(fichero);
    } catch (const std::exception& e) {
        muestra_error(e);
        return;
    }
    if (MsgBox(QStringLiteral("¿Desea Cargar esta configuración?\r\n"
                              "Se cerrara el programa para cargar la nueva configuración"),
               Botones::AceptarCancelar, Icono::Pregunta, TituloConfirmar) != Respuesta::Aceptar)
        return;
    try {
        aplica_instantanea(i);
    } catch (const std::exception& e) {
        muestra_error(e);
        return;
    }
    // The options on screen are no longer those stored: nothing is asked or saved on the way out.
    pon_modificado(false);
    close();
    if (QObject* principal = estado().FormularioPrincipal.data()) {
        if (tiene_propiedad(principal, QStringLiteral("SalirRegistro")))
            fija_propiedad(principal, QStringLiteral("SalirRegistro"), true);
        QMetaObject::invokeMethod(principal, "close", Qt::QueuedConnection);
    }
}

void frmOpcionesGenerales::CmdEliminarConf_Click() {
    if (!con_permiso_guardar()) return;
    const QString fichero = fichero_elegido();
    if (fichero.isEmpty()) {
        MsgBox(QStringLiteral("Seleccione una configuración de la lista."), Botones::Aceptar,
               Icono::Informacion);
        return;
    }
    if (MsgBox(QStringLiteral("¿Desea Eliminar la configuración?"), Botones::AceptarCancelar,
               Icono::Pregunta, TituloConfirmar) != Respuesta::Aceptar)
        return;
    QFile f(fichero);
    if (f.exists() && !f.remove())
        MsgBox(QStringLiteral("No se ha podido eliminar ") + QDir::toNativeSeparators(fichero) +
                   QStringLiteral(": ") + f.errorString(),
               Botones::Aceptar, Icono::Exclamacion);
    cargarRegistros();
}

// ---------------------------------------------------------------------------------------------
// Keys, ribbon and closing

void frmOpcionesGenerales::boton_ribbon(const QString& caption) {
    if (caption == QLatin1String("&Guardar"))
        guarda_opciones();
    else if (caption == QLatin1String("&Cancelar"))
        carga_opciones();
    else if (caption == QLatin1String("A&yuda"))
        AbrirAyuda(objectName());
    else if (caption == QLatin1String("Sa&lir"))
        salir();
}

bool frmOpcionesGenerales::tecla(QKeyEvent* e) {
    const auto mods = e->modifiers() & (Qt::ControlModifier | Qt::ShiftModifier | Qt::AltModifier);
    if (mods == Qt::ControlModifier) {
        switch (e->key()) {
            case Qt::Key_G:
                guarda_opciones();
                return true;
            case Qt::Key_C:
                carga_opciones();
                return true;
            case Qt::Key_S:
                salir();
                return true;
            default:
                return false;
        }
    }
    if (mods == (Qt::ControlModifier | Qt::ShiftModifier) && e->key() == Qt::Key_F10) {
        abre_ventana_modal(QStringLiteral("frmModoB"), this);
        return true;
    }
    if (mods == Qt::NoModifier) {
        // The keys that the ribbon's tooltips name.
        switch (e->key()) {
            case Qt::Key_F9:
                if (modificado_) guarda_opciones();
                return true;
            case Qt::Key_F10:
                if (modificado_) carga_opciones();
                return true;
            case Qt::Key_F1:
                AbrirAyuda(objectName());
                return true;
            case Qt::Key_F8:
                salir();
                return true;
            case Qt::Key_Escape:
                return true;
            default:
                break;
        }
    }
    return false;
}

bool frmOpcionesGenerales::eventFilter(QObject* o, QEvent* e) {
    if (e->type() == QEvent::KeyPress && o->isWidgetType() &&
        static_cast<QWidget*>(o)->window() == this) {
        auto* k = static_cast<QKeyEvent*>(e);
        if (tecla(k)) return true;
        const int codigo = codigo_tecla(k);
        if (codigo == 13 && k->modifiers() == Qt::NoModifier && !qobject_cast<QPushButton*>(o)) {
            // Enter moves on as Tab does.
            focusNextChild();
            return true;
        }
        if (codigo >= 32) {
            int filtrado = codigo;
            if (o == relacion_)
                filtrado = tecla_numerica(codigo, false, relacion_->text());
            else if (o == textos_.value(QStringLiteral("SigausValor")))
                filtrado = tecla_numerica(codigo, true, static_cast<QLineEdit*>(o)->text());
            else if (o == txtSerieDefecto || o == txtSerieRectificativa ||
                     o == textos_.value(QStringLiteral("txtNFactura")) ||
                     o == textos_.value(QStringLiteral("txtNAlbaran")) ||
                     o == textos_.value(QStringLiteral("txtNOtros")) ||
                     o == textos_.value(QStringLiteral("num_copias_automaticas")) ||
                     o == textos_.value(QStringLiteral("ImprimirCaracteresLinea")))
                filtrado = tecla_entera(codigo);
            else if (o == nube_)
                filtrado = 0;
            if (filtrado == 0) return true;
            if (filtrado != codigo) {
                static_cast<QLineEdit*>(o)->insert(QString(QChar(filtrado)));
                return true;
            }
        }
    }
    if (e->type() == QEvent::FocusIn) {
        if (auto* l = qobject_cast<QLineEdit*>(o)) QMetaObject::invokeMethod(l, &QLineEdit::selectAll, Qt::QueuedConnection);
    }
    return QDialog::eventFilter(o, e);
}

void frmOpcionesGenerales::keyPressEvent(QKeyEvent* e) {
    if (tecla(e)) return;
    QDialog::keyPressEvent(e);
}

void frmOpcionesGenerales::reject() {
    // Esc never closes the window; its close box and "Sa&lir" do.
}

void frmOpcionesGenerales::showEvent(QShowEvent* e) {
    QDialog::showEvent(e);
    if (!e->spontaneous()) centra_formulario(this, true);
}

void frmOpcionesGenerales::changeEvent(QEvent* e) {
    QDialog::changeEvent(e);
    // Back from creating a cash box: its field is checked again when it is left.
    if (e->type() == QEvent::ActivationChange && isActiveWindow() && CreandoAlta >= 22 &&
        CreandoAlta <= 23) {
        cajas_[static_cast<std::size_t>(CreandoAlta - 22)]->setFocus();
        CreandoAlta = -1;
    }
}

void frmOpcionesGenerales::closeEvent(QCloseEvent* e) {
    if (modificado_) {
        const Respuesta r = MsgBox(QStringLiteral("La configuración actual ha sufrido modificaciones. "
                                                  "¿Desea guardar los cambios?"),
                                   Botones::SiNoCancelar, Icono::Pregunta, windowTitle());
        if (r == Respuesta::Cancelar) {
            e->ignore();
            return;
        }
        // A refused or failed save keeps the window open with the edits.
        if (r == Respuesta::Si && !guarda_opciones()) {
            e->ignore();
            return;
        }
        pon_modificado(false);
    }
    e->accept();
    QDialog::done(QDialog::Rejected);
}

}  // namespace tarnex
