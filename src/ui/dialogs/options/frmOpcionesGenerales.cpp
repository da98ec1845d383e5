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
#include "core/widgets/ColoresFondo.h"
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
#include "ui_PaginaOpcionesConfiguracion.h"
#include "ui_PaginaOpcionesEmpresa.h"
#include "ui_PaginaOpcionesFavoritos.h"
#include "ui_PaginaOpcionesGeneral.h"
#include "ui_PaginaOpcionesRegion.h"
#include "ui_PaginaOpcionesSMS.h"
#include "ui_frmOpcionesGenerales.h"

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

// A control of a page's form, by the name the option tables give it.
template <typename T>
T* hijo(QWidget* pagina, const QString& nombre) {
    T* c = pagina->findChild<T*>(nombre);
    Q_ASSERT_X(c, "frmOpcionesGenerales", qPrintable(nombre));
    return c;
}

QColor color_bgr(qint32 valor) {
    return QColor(valor & 0xFF, (valor >> 8) & 0xFF, (valor >> 16) & 0xFF);
}

qint32 valor_bgr(const QColor& c) {
    return c.blue() * 65536 + c.green() * 256 + c.red();
}

void pinta_fondo(QWidget* w, QPalette::ColorRole rol, qint32 color) {
    if (color == 0) return;
    pon_fondo(w, rol, color_bgr(color));
}

}  // namespace

void frmOpcionesGenerales::fija_selector_color(SelectorColor selector) {
    selector_color() = std::move(selector);
}

frmOpcionesGenerales::frmOpcionesGenerales(QWidget* padre)
    : QDialog(padre), ui_(std::make_unique<Ui::frmOpcionesGenerales>()) {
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
    ui_->setupUi(this);
    ACPRibbon1 = ui_->ACPRibbon1;
    lvCategorias = ui_->lvCategorias;
    tabFichero = ui_->tabFichero;
    for (const QString& c : Categorias) lvCategorias->addTopLevelItem(new QTreeWidgetItem({c}));
    tabFichero->addWidget(pagina_general());
    tabFichero->addWidget(pagina_region());
    tabFichero->addWidget(pagina_empresa());
    tabFichero->addWidget(pagina_favoritos());
    tabFichero->addWidget(pagina_sms());
    tabFichero->addWidget(pagina_configuracion());

    connect(lvCategorias, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem* i) {
        if (i) tabFichero->setCurrentIndex(lvCategorias->indexOfTopLevelItem(i));
    });
    lvCategorias->setCurrentItem(lvCategorias->topLevelItem(0));
}

// The switches and numbers of the option tables, found on their page by the table's control names.
void frmOpcionesGenerales::recoge_casillas(QWidget* pagina, bool de_empresa) {
    for (const Casilla& c : casillas_generales())
        if (c.pagina_empresa == de_empresa)
            casillas_[QString::fromUtf8(c.clave)] = hijo<QCheckBox>(pagina, QString::fromUtf8(c.control));
    for (const Texto& t : textos_generales())
        if (auto* e = pagina->findChild<QLineEdit*>(QString::fromUtf8(t.control)))
            textos_[QString::fromUtf8(t.clave)] = e;
}

QWidget* frmOpcionesGenerales::pagina_general() {
    auto* p = new QWidget;
    Ui::PaginaOpcionesGeneral u;
    u.setupUi(p);
    recoge_casillas(p, false);
    etiConfiguracionCabecera = u.etiConfiguracionCabecera;
    connect(etiConfiguracionCabecera, &QLabel::linkActivated, this,
            [this] { abre_ventana_modal(QStringLiteral("frmCabeceras"), this); });
    return p;
}

QWidget* frmOpcionesGenerales::pagina_region() {
    auto* p = new QWidget;
    Ui::PaginaOpcionesRegion u;
    u.setupUi(p);
    chkRegional = u.chkRegional;
    for (int i = 0; i < 4; ++i)
        textosRegion_[i] = hijo<QLineEdit>(p, QString::fromUtf8(textos_region()[i].control));
    relacion_ = u.bdCampo11;
    connect(relacion_, &QLineEdit::editingFinished, this, &frmOpcionesGenerales::deja_relacion);
    for (int i = 0; i < 3; ++i) {
        etiColor[i] = hijo<QLabel>(p, QStringLiteral("etiColor%1").arg(i));
        btnColor[i] = hijo<QPushButton>(p, QStringLiteral("btnColor%1").arg(i));
        connect(btnColor[i], &QPushButton::clicked, this, [this, i] { elige_color(i); });
        colores_[i] = colores_region()[i].defecto;
    }
    nube_ = u.bdCampo0;
    cmdExaminar = u.cmdExaminar;
    connect(cmdExaminar, &QPushButton::clicked, this, &frmOpcionesGenerales::examina_nube);
    cMDFacturaElectro = u.cMDFacturaElectro;
    cmdTransaciones = u.cmdTransaciones;
    connect(cMDFacturaElectro, &QPushButton::clicked, this,
            [this] { abre_ventana_modal(QStringLiteral("frmFacElectrCon"), this); });
    connect(cmdTransaciones, &QPushButton::clicked, this, [this] {
        // The version history first, the operations log once it is closed.
        if (abre_ventana_modal(QStringLiteral("FrmHistoricoLey"), this))
            abre_ventana_modal(QStringLiteral("historicoHash"), this);
    });
    return p;
}

QWidget* frmOpcionesGenerales::pagina_empresa() {
    auto* p = new QWidget;
    Ui::PaginaOpcionesEmpresa u;
    u.setupUi(p);

    // Decimals: each field with its arrows, which step it between 0 and 9.
    for (int i = 0; i < 5; ++i) {
        QLineEdit* e = hijo<QLineEdit>(p, QStringLiteral("bdCampo%1").arg(17 + i));
        for (auto [nombre, paso] : {std::pair{QStringLiteral("updownCampo%1"), 1},
                                    std::pair{QStringLiteral("bajaCampo%1"), -1}}) {
            connect(hijo<QToolButton>(p, nombre.arg(17 + i)), &QToolButton::clicked, this, [e, paso = paso] {
                bool ok = false;
                const int n = e->text().toInt(&ok);
                e->setText(QString::number(std::clamp(ok ? n + paso : 0, 0, 9)));
            });
        }
        decimales_[i] = e;
        if (i < 4) controlesRegistro_ << e;
    }
    etiMonedas_ = {u.etiCampo17, u.etiCampo18};

    comMonedaPrincipal = u.comMonedaPrincipal;
    chkDual = u.chkDual;
    chkRiesgo = u.chkRiesgo;
    chkBeneficio = u.chkBeneficio;
    chkNumeroSerie = u.chkNumeroSerie;
    controlesRegistro_ << comMonedaPrincipal << chkDual << chkRiesgo << chkBeneficio
                       << chkNumeroSerie;
    cajas_ = {u.bdCampo22, u.bdCampo23};
    buscaCajas_ = {u.btnBuscar22, u.btnBuscar23};
    nombresCajas_ = {u.etiNombre22, u.etiNombre23};
    for (int i = 0; i < 2; ++i) {
        connect(buscaCajas_[i], &QToolButton::clicked, this, [this, i] { busca_caja(i); });
        connect(cajas_[i], &QLineEdit::editingFinished, this, [this, i] { deja_caja(i); });
        controlesRegistro_ << cajas_[i] << buscaCajas_[i];
    }
    comEstado = u.comEstado;
    controlesRegistro_ << comEstado;
    txtSerieDefecto = u.txtSerieDefecto;
    txtSerieRectificativa = u.txtSerieRectificativa;
    for (QLineEdit* e : {txtSerieDefecto, txtSerieRectificativa}) {
        connect(e, &QLineEdit::textChanged, this, [e](const QString& t) {
            const QString c = corrige_serie(t);
            if (c != t) e->setText(c);
        });
    }

    chkContrasena = hijo<QCheckBox>(p, QStringLiteral("chkContraseña"));
    contrasena_ = u.bdCampo25;
    cmdContra = u.cmdContra;
    controlesRegistro_ << chkContrasena << contrasena_ << cmdContra;
    frmCambioContra = u.frmCambioContra;
    txtContra1 = u.txtContra1;
    txtContra2 = u.txtContra2;
    Label4 = u.Label4;
    ChkMostrar = u.ChkMostrar;
    CmdConfirmar = u.CmdConfirmar;
    CmdCancelar = u.CmdCancelar;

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
    recoge_casillas(p, true);
    chkBloqueoDatos = casillas_.value(QStringLiteral("BloqueoDatos"));
    chkPermitirDescuentos = casillas_.value(QStringLiteral("PermitirDescuentos"));
    connect(chkBloqueoDatos, &QCheckBox::toggled, chkPermitirDescuentos, &QWidget::setEnabled);
    return p;
}

QWidget* frmOpcionesGenerales::pagina_favoritos() {
    auto* p = new QWidget;
    Ui::PaginaOpcionesFavoritos u;
    u.setupUi(p);
    for (const FilaFavorito& f : filas_favoritos()) favoritos_ << hijo<QComboBox>(p, QString::fromUtf8(f.lista));
    codigosFavoritos_.resize(favoritos_.size());
    return p;
}

QWidget* frmOpcionesGenerales::pagina_sms() {
    auto* p = new QWidget;
    Ui::PaginaOpcionesSMS u;
    u.setupUi(p);
    smsUsuario_ = u.bdCampo4;
    smsContrasena_ = u.bdCampo5;
    smsRemitente_ = u.bdCampo6;
    smsDestino_ = u.bdCampo3;
    btnUsuarioContrasena = hijo<QPushButton>(p, QStringLiteral("btnUsuarioContraseña"));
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
    return p;
}

QWidget* frmOpcionesGenerales::pagina_configuracion() {
    auto* p = new QWidget;
    Ui::PaginaOpcionesConfiguracion u;
    u.setupUi(p);
    CmdGuardarConf = u.CmdGuardarConf;
    FileRegistro = u.FileRegistro;
    CmdCargarConf = u.CmdCargarConf;
    CmdEliminarConf = u.CmdEliminarConf;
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
