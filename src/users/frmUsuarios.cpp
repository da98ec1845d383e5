#include "users/frmUsuarios.h"

#include "core/base/EstadoPrograma.h"
#include "core/base/Mensajes.h"
#include "core/data/PermisosUsuario.h"
#include "core/platform/modImagenesAyuda.h"
#include "core/widgets/CamposTexto.h"
#include "core/widgets/RutinasVentanas.h"
#include "ui/controls/ACPRibbon.h"
#include "ui/controls/RutinasMantenimiento.h"
#include "users/BaseUsuarios.h"
#include "users/VentanasComunes.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QTabWidget>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace tarnex {

namespace {

// What a password box shows for a stored password: never the password or its digest.
const QString Oculta = QStringLiteral("********");

QLineEdit* caja(QWidget* padre, const QString& nombre, int limite, QFormLayout* f,
                const QString& rotulo) {
    auto* c = new QLineEdit(padre);
    c->setObjectName(nombre);
    c->setMaxLength(limite);
    c->setAccessibleName(rotulo);
    f->addRow(rotulo, c);
    return c;
}

// A row of the list: codes and names sort without regard to letter case, as the users table keys.
class FilaLista : public QTreeWidgetItem {
public:
    using QTreeWidgetItem::QTreeWidgetItem;
    bool operator<(const QTreeWidgetItem& otra) const override {
        const int c = treeWidget() ? treeWidget()->sortColumn() : 0;
        return text(c).compare(otra.text(c), Qt::CaseInsensitive) < 0;
    }
};

}  // namespace

frmUsuarios::frmUsuarios(QWidget* padre) : QWidget(padre) {
    setObjectName(QStringLiteral("frmUsuarios"));
    setWindowTitle(QStringLiteral("Usuarios"));
    auto* v = new QVBoxLayout(this);
    const QString uno = QStringLiteral("1"), dos = QStringLiteral("2"), tres = QStringLiteral("3"),
                  cuatro = QStringLiteral("4");
    ACPRibbon1 = crea_ribbon(
        this,
        {QStringLiteral("Modificar"), QStringLiteral("Navegación"), QStringLiteral("Otros"), QStringLiteral("Último")},
        {{uno, QStringLiteral("&Guardar"), 1, QStringLiteral("Guardar (F9, Ctrl+G)"), [this] { guardar(); }},
         {uno, QStringLiteral("&Cancelar"), 3, QStringLiteral("Cancelar (F10, Ctrl+C)"), [this] { cancelar(); }},
         {uno, QStringLiteral("&Añadir"), 5, QStringLiteral("Añadir (F2, Ctrl+D)"), [this] { anadir(); }},
         {uno, QStringLiteral("&Eliminar"), 7, QStringLiteral("Eliminar (F7, Ctrl+M)"), [this] { eliminar(); }},
         {dos, QStringLiteral("&Primero"), 9, QStringLiteral("Primero (Ctrl+Mayus+flecha izq.)"), [this] { primero(); }},
         {dos, QStringLiteral("&Anterior"), 11, QStringLiteral("Anterior (Re Pag, Ctrl+flecha izq.)"),
          [this] { anterior(); }},
         {dos, QStringLiteral("&Siguiente"), 13, QStringLiteral("Siguiente (Av Pag, Ctrl+flecha der.)"),
          [this] { siguiente(); }},
         {dos, QStringLiteral("&Último"), 15, QStringLiteral("Último (Ctrl+Mayus+flecha der.)"), [this] { ultimo(); }},
         {tres, QStringLiteral("A&ctualizar"), 17, QStringLiteral("Actualizar (Ctrl+Z)"), [this] { actualizar(); }},
         {tres, QStringLiteral("&Duplicar"), 23, QStringLiteral("Duplicar"), [this] { duplicar(); }},
         {cuatro, QStringLiteral("A&yuda"), 27, QStringLiteral("Ayuda (F1)"), [this] { AbrirAyuda(objectName()); }},
         {cuatro, QStringLiteral("Sa&lir"), 29, QStringLiteral("Salir (F8, Ctrl+S)"), [this] { salir(); }}});
    v->addWidget(ACPRibbon1);

    // The record on the left, the data over the tabs; the list beside it, as tall as the record.
    auto* cuerpo = new QHBoxLayout;
    auto* registro = new QVBoxLayout;
    auto* datos = new QGroupBox(QStringLiteral("Datos de Usuario"), this);
    auto* fd = new QFormLayout(datos);
    usuario_ = caja(this, QStringLiteral("bdCampo0"), 20, fd, QStringLiteral("Usuario:"));
    contrasena_ = caja(this, QStringLiteral("bdCampo1"), 10, fd, QStringLiteral("Contraseña:"));
    contrasena_->setEchoMode(QLineEdit::Password);
    nombre_ = caja(this, QStringLiteral("bdCampo2"), 50, fd, QStringLiteral("Nombre:"));
    registro->addWidget(datos);
    auto* cl = new QVBoxLayout;
    cl->addWidget(new QLabel(QStringLiteral("Lista (F12)"), this));
    lista_ = new QTreeWidget(this);
    lista_->setObjectName(QStringLiteral("lvLista"));
    lista_->setAccessibleName(QStringLiteral("Lista"));
    lista_->setRootIsDecorated(false);
    lista_->setHeaderLabels({QStringLiteral("Usuario"), QStringLiteral("Nombre")});
    lista_->setColumnWidth(0, 110);
    lista_->header()->setStretchLastSection(true);
    lista_->setSortingEnabled(true);
    ordenar_columna_lista(lista_, 0);
    connect(lista_->header(), &QHeaderView::sectionClicked, this,
            [this](int columna) { ordenar_columna_lista(lista_, columna); });
    lista_->setMinimumWidth(340);
    cl->addWidget(lista_);

    auto* tabs = new QTabWidget(this);
    tabs->setObjectName(QStringLiteral("SSTab1"));
    auto* permisos = new QWidget;
    auto* g = new QGridLayout(permisos);
    const QStringList acciones = acciones_derechos(), areas = areas_derechos();
    g->addWidget(new QLabel(QStringLiteral("<b>Permisos</b>")), 0, 0);
    for (int a = 0; a < acciones.size(); ++a) g->addWidget(new QLabel(acciones[a]), 0, a + 1, Qt::AlignHCenter);
    for (int r = 0; r < areas.size(); ++r) g->addWidget(new QLabel(areas[r]), r + 1, 0);
    for (const Derecho& d : derechos()) {
        auto* c = new QCheckBox(permisos);
        c->setObjectName(QStringLiteral("chkUsuarios%1").arg(d.indice));
        const QString area = QString::fromUtf8(d.area);
        c->setAccessibleName(area + QStringLiteral(" - ") + acciones[d.accion - 1]);
        connect(c, &QCheckBox::toggled, this, [this] { cambio(); });
        g->addWidget(c, areas.indexOf(area) + 1, d.accion, Qt::AlignHCenter);
        derechos_[QString::fromLatin1(d.codigo)] = c;
    }
    tabs->addTab(permisos, QStringLiteral("Permisos"));

    auto* correo = new QWidget;
    auto* hc = new QHBoxLayout(correo);
    auto* conf = new QGroupBox(QStringLiteral("Configuracion Correo"), correo);
    auto* fc = new QFormLayout(conf);
    plantilla_ = new QComboBox(conf);
    plantilla_->setObjectName(QStringLiteral("cmpPlantilaCorreo"));
    plantilla_->setEditable(true);
    plantilla_->addItems({QStringLiteral("Personalizado"), QStringLiteral("Gmail"), QStringLiteral("Hotmail")});
    plantilla_->setCurrentText(QStringLiteral("Plantilla correo"));
    fc->addRow(QStringLiteral("Plantilla Correo:"), plantilla_);
    smtp_ = caja(conf, QStringLiteral("bdCampo4"), 50, fc, QStringLiteral("Servidor SMTP:"));
    puerto_ = caja(conf, QStringLiteral("bdCampo7"), 5, fc, QStringLiteral("Puerto"));
    puerto_->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("\\d*")), puerto_));
    usuario_correo_ = caja(conf, QStringLiteral("bdCampo5"), 50, fc, QStringLiteral("Usuario:"));
    pass_correo_ = caja(conf, QStringLiteral("bdCampo3"), 50, fc, QStringLiteral("Contraseña:"));
    pass_correo_->setEchoMode(QLineEdit::Password);
    mail_ = caja(conf, QStringLiteral("bdCampo6"), 200, fc, QStringLiteral("Dirección:"));
    autenticacion_ = new QComboBox(conf);
    autenticacion_->setObjectName(QStringLiteral("ddlAuthenticationType"));
    autenticacion_->addItems({QStringLiteral("None"), QStringLiteral("POP3"), QStringLiteral("AUTH LOGIN"),
                              QStringLiteral("AUTH PLAIN")});
    fc->addRow(QStringLiteral("Type"), autenticacion_);
    ssl_ = new QCheckBox(QStringLiteral("Use secure SSL/TLS"), conf);
    ssl_->setObjectName(QStringLiteral("chkSSL"));
    fc->addRow(QString(), ssl_);
    auto* probar = new QPushButton(QStringLiteral("&Probar correo"), conf);
    probar->setObjectName(QStringLiteral("cmdProbarCorreo"));
    fc->addRow(QString(), probar);
    hc->addWidget(conf, 1);
    auto* fg = new QGroupBox(QStringLiteral("Firma Correo"), correo);
    auto* vf = new QVBoxLayout(fg);
    firma_ = new QPlainTextEdit(fg);
    firma_->setObjectName(QStringLiteral("txt_firma"));
    firma_->setAccessibleName(QStringLiteral("Firma Correo"));
    vf->addWidget(firma_);
    panel_ = new QFrame(fg);
    panel_->setObjectName(QStringLiteral("p"));
    auto* vp = new QVBoxLayout(panel_);
    estado_ = new QPlainTextEdit(panel_);
    estado_->setObjectName(QStringLiteral("txtStatus"));
    estado_->setReadOnly(true);
    vp->addWidget(estado_);
    auto* aceptar = new QPushButton(QStringLiteral("&Aceptar"), panel_);
    aceptar->setObjectName(QStringLiteral("cmdAceptar"));
    vp->addWidget(aceptar);
    panel_->hide();
    vf->addWidget(panel_);
    libreria_ = new QFrame(fg);
    libreria_->setObjectName(QStringLiteral("FrmLibreria"));
    auto* vl = new QVBoxLayout(libreria_);
    auto* tl = new QLabel(QStringLiteral("Su sistema no dispone de las librerías necesarias para el envío de correo"), libreria_);
    tl->setWordWrap(true);
    vl->addWidget(tl);
    auto* instalar = new QPushButton(QStringLiteral("Instalar Libreria"), libreria_);
    instalar->setObjectName(QStringLiteral("CmdInstalar"));
    vl->addWidget(instalar);
    libreria_->hide();
    vf->addWidget(libreria_);
    hc->addWidget(fg, 1);
    tabs->addTab(correo, QStringLiteral("Correo Electronico"));
    registro->addWidget(tabs, 1);
    cuerpo->addLayout(registro, 1);
    cuerpo->addLayout(cl);
    v->addLayout(cuerpo, 1);

    connect(probar, &QPushButton::clicked, this, &frmUsuarios::cmdProbarCorreo_Click);
    connect(aceptar, &QPushButton::clicked, this, [this] {
        estado_->clear();
        panel_->hide();
    });
    // Nothing is installed: sending needs no extra component.
    // Mail goes out through the program's own library: there is no installer to run.
    connect(instalar, &QPushButton::clicked, this, [this] {
        MsgBox(QStringLiteral("El programa ya lleva las librerías de envío de correo: no hay nada que instalar. "
                              "Compruebe los datos de la cuenta y vuelva a probar."),
               Botones::Aceptar, Icono::Informacion);
        libreria_->hide();
    });
    auto plantilla = [this](const QString& t) {
        FichaUsuario f = ficha();
        if (!aplica_plantilla_correo(t, f)) return;
        smtp_->setText(f.smtp);
        puerto_->setText(f.puerto);
        ssl_->setChecked(f.ssl);
        autenticacion_->setCurrentIndex(f.auth);
    };
    connect(plantilla_, &QComboBox::textActivated, this, plantilla);
    connect(plantilla_, &QComboBox::editTextChanged, this, plantilla);
    for (QLineEdit* c : {usuario_, contrasena_, nombre_, smtp_, puerto_, usuario_correo_, pass_correo_, mail_})
        connect(c, &QLineEdit::textChanged, this, [this] { cambio(); });
    connect(contrasena_, &QLineEdit::textEdited, this, [this] { clave_tocada_ = true; });
    connect(pass_correo_, &QLineEdit::textEdited, this, [this] { correo_tocado_ = true; });
    connect(firma_, &QPlainTextEdit::textChanged, this, [this] { cambio(); });
    connect(ssl_, &QCheckBox::toggled, this, [this] { cambio(); });
    connect(autenticacion_, &QComboBox::currentIndexChanged, this, [this] { cambio(); });
    connect(lista_, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem* it) {
        if (!it || it->text(0) == mostrado_ || pregunta_guardar()) return;
        muestra(it->text(0));
    });
    usuario_->installEventFilter(this);
    connect(usuario_, &QLineEdit::editingFinished, this, [this] {
        if (anadiendo_ && existe_en_usuarios(usuario_->text())) muestra(usuario_guardado(usuario_->text()));
    });

    resize(900, 640);
    centra_formulario(this, true);
    carga_lista();
    mensajes().puntero(Puntero::Normal);
    const auto l = lista_usuarios();
    if (l.empty()) muestra_vacio();
    else muestra(l.back().first);
}

void frmUsuarios::carga_lista() {
    lista_->clear();
    for (const auto& [u, n] : lista_usuarios()) lista_->addTopLevelItem(new FilaLista({u, n}));
}

void frmUsuarios::limpia_todo() {
    for (QLineEdit* c : {usuario_, contrasena_, nombre_, smtp_, puerto_, usuario_correo_, pass_correo_, mail_})
        c->clear();
    for (QCheckBox* c : derechos_) c->setChecked(false);
}

void frmUsuarios::muestra_vacio() {
    mostrando_ = true;
    limpia_todo();
    mostrando_ = false;
    for (QWidget* w : std::initializer_list<QWidget*>{usuario_, contrasena_, nombre_})
        w->setEnabled(false);
    for (QCheckBox* c : derechos_) c->setEnabled(false);
    anadiendo_ = modificado_ = false;
    mostrado_.clear();
    botones_ribbon_modo(ACPRibbon1, 1, true);
}

void frmUsuarios::bloquea_derechos_ajenos() {
    // Only the rights the current user holds can be given or taken away.
    const QMap<QString, bool> propios = derechos_usuario_actual();
    for (auto it = derechos_.begin(); it != derechos_.end(); ++it) it.value()->setEnabled(propios.value(it.key()));
}

void frmUsuarios::muestra(const QString& usuario) {
    const auto f = lee_ficha_usuario(usuario);
    if (!f) return;
    mostrando_ = true;
    usuario_->setText(f->usuario);
    contrasena_->setText(f->tiene_contrasena ? Oculta : QString());
    nombre_->setText(f->nombre);
    for (auto it = derechos_.begin(); it != derechos_.end(); ++it) it.value()->setChecked(f->derechos.value(it.key()));
    smtp_->setText(f->smtp);
    usuario_correo_->setText(f->usuario_correo);
    pass_correo_->setText(f->tiene_contrasena_correo ? Oculta : QString());
    mail_->setText(f->mail);
    ssl_->setChecked(f->ssl);
    autenticacion_->setCurrentIndex(qBound(0, f->auth, 3));
    puerto_->setText(f->puerto);
    firma_->setPlainText(f->firma);
    mostrando_ = false;
    mostrado_ = f->usuario;
    anadiendo_ = modificado_ = clave_tocada_ = correo_tocado_ = false;
    contrasena_->setEnabled(true);
    nombre_->setEnabled(true);
    usuario_->setEnabled(false);
    bloquea_derechos_ajenos();
    botones_ribbon_modo(ACPRibbon1, 2, false);
    for (int i = 0; i < lista_->topLevelItemCount(); ++i)
        if (lista_->topLevelItem(i)->text(0).compare(f->usuario, Qt::CaseInsensitive) == 0) {
            lista_->setCurrentItem(lista_->topLevelItem(i));
            lista_->scrollToItem(lista_->topLevelItem(i));
        }
}

void frmUsuarios::cambio() {
    if (mostrando_ || anadiendo_ || modificado_) return;
    modificado_ = true;
    usuario_->setEnabled(false);
    botones_ribbon_modo(ACPRibbon1, 2, true);
}

FichaUsuario frmUsuarios::ficha() const {
    FichaUsuario f;
    f.usuario = usuario_->text();
    f.nombre = nombre_->text();
    for (auto it = derechos_.begin(); it != derechos_.end(); ++it) f.derechos[it.key()] = it.value()->isChecked();
    f.smtp = smtp_->text();
    f.usuario_correo = usuario_correo_->text();
    f.mail = mail_->text();
    f.puerto = puerto_->text();
    f.firma = firma_->toPlainText();
    f.auth = autenticacion_->currentIndex();
    f.ssl = ssl_->isChecked() ? 1 : 0;
    return f;
}

ClaveTecleada frmUsuarios::clave(QLineEdit* c, bool tocada) const {
    if (anadiendo_ || tocada) return c->text();
    return std::nullopt;
}

void frmUsuarios::showEvent(QShowEvent* e) {
    QWidget::showEvent(e);
    if (creando_alta_ != 0) {
        if (QWidget* w = findChild<QWidget*>(QStringLiteral("bdCampo%1").arg(creando_alta_))) w->setFocus();
        creando_alta_ = 0;
        return;
    }
    if (!alta_rapida_.isEmpty() && !alta_hecha_) {
        alta_hecha_ = true;
        anadir();
        usuario_->setText(alta_rapida_);
        contrasena_->setFocus();
        return;
    }
    if (!codigo_busqueda_.isEmpty()) {
        const QString c = codigo_busqueda_;
        codigo_busqueda_.clear();
        if (existe_en_usuarios(c)) muestra(usuario_guardado(c));
        else
            MsgBox(QStringLiteral("No se encontró el usuario  con código ") + c, Botones::Aceptar,
                   Icono::Informacion, windowTitle());
    }
    if (!mostrado_.isEmpty()) nombre_->setFocus();
}

bool frmUsuarios::pregunta_guardar() {
    if (!anadiendo_ && !modificado_) return false;
    const Respuesta r = MsgBox(QStringLiteral("El usuario actual ha sufrido modificaciones. ¿Desea guardar los cambios?"),
                               Botones::SiNoCancelar, Icono::Pregunta, windowTitle());
    if (r == Respuesta::Cancelar) return true;
    if (r == Respuesta::Si) guardar();
    anadiendo_ = modificado_ = false;
    return false;
}

void frmUsuarios::guardar() {
    if (!anadiendo_ && !modificado_) return;
    const bool nuevo = anadiendo_;
    const FichaUsuario f = ficha();
    if (!guarda_usuario(f, nuevo, clave(contrasena_, clave_tocada_), clave(pass_correo_, correo_tocado_),
                        windowTitle()))
        return;
    if (nuevo) lista_->addTopLevelItem(new FilaLista({f.usuario, f.nombre}));
    else if (QTreeWidgetItem* it = lista_->currentItem()) it->setText(1, f.nombre);
    muestra(usuario_guardado(f.usuario));
    if (nuevo && !alta_rapida_.isEmpty()) close();
}

void frmUsuarios::cancelar() {
    if (anadiendo_) {
        if (!mostrado_.isEmpty()) muestra(mostrado_);
        else muestra_vacio();
    } else if (modificado_) {
        muestra(mostrado_);
    }
}

void frmUsuarios::anadir() {
    if (anadiendo_) return;
    if (!permiso_usuario(estado().UsuarioActual, QStringLiteral("C162"))) return muestra_sin_permiso();
    if (pregunta_guardar()) return;
    mostrando_ = true;
    limpia_todo();
    mostrando_ = false;
    anadiendo_ = true;
    modificado_ = false;
    for (QWidget* w : std::initializer_list<QWidget*>{usuario_, contrasena_, nombre_}) w->setEnabled(true);
    bloquea_derechos_ajenos();
    botones_ribbon_modo(ACPRibbon1, 2, true);
    usuario_->setFocus();
}

void frmUsuarios::eliminar() {
    if (anadiendo_ || mostrado_.isEmpty()) return;
    if (!elimina_usuario(mostrado_, nombre_->text(), windowTitle())) return;
    int fila = -1;
    for (int i = 0; i < lista_->topLevelItemCount(); ++i)
        if (lista_->topLevelItem(i)->text(0).compare(mostrado_, Qt::CaseInsensitive) == 0) fila = i;
    const auto l = lista_usuarios();
    QString siguiente_usuario;
    for (std::size_t i = 0; i < l.size(); ++i)
        if (l[i].first.compare(mostrado_, Qt::CaseInsensitive) > 0 && siguiente_usuario.isEmpty()) {
            siguiente_usuario = i > 0 ? l[i - 1].first : l[i].first;
        }
    if (siguiente_usuario.isEmpty() && !l.empty()) siguiente_usuario = l.back().first;
    delete lista_->takeTopLevelItem(fila);
    if (siguiente_usuario.isEmpty()) muestra_vacio();
    else muestra(siguiente_usuario);
}

void frmUsuarios::ve_a(int desplazamiento, bool extremo) {
    const auto l = lista_usuarios();
    if (l.empty() || pregunta_guardar()) return;
    int i = 0;
    for (std::size_t k = 0; k < l.size(); ++k)
        if (l[k].first.compare(mostrado_, Qt::CaseInsensitive) == 0) i = static_cast<int>(k);
    if (extremo) i = desplazamiento < 0 ? 0 : static_cast<int>(l.size()) - 1;
    else i = qBound(0, i + desplazamiento, static_cast<int>(l.size()) - 1);
    muestra(l[static_cast<std::size_t>(i)].first);
}

void frmUsuarios::primero() { ve_a(-1, true); }
void frmUsuarios::anterior() { ve_a(-1, false); }
void frmUsuarios::siguiente() { ve_a(1, false); }
void frmUsuarios::ultimo() { ve_a(1, true); }

void frmUsuarios::actualizar() {
    if (pregunta_guardar()) return;
    const auto l = lista_usuarios();
    if (l.empty()) return muestra_vacio();
    QString destino = l.front().first;
    for (const auto& [u, n] : l)
        if (u.compare(mostrado_, Qt::CaseInsensitive) >= 0) {
            destino = u;
            break;
        }
    muestra(destino);
}

void frmUsuarios::duplicar() {
    const QString nuevo = duplica_usuario(ficha(), mostrado_, anadiendo_, clave(contrasena_, clave_tocada_),
                                          clave(pass_correo_, correo_tocado_), windowTitle());
    if (nuevo.isEmpty()) return;
    lista_->addTopLevelItem(new FilaLista({nuevo, nombre_->text()}));
    muestra(nuevo);
}

void frmUsuarios::salir() {
    if (!pregunta_guardar()) close();
}

void frmUsuarios::cmdProbarCorreo_Click() {
    panel_->show();
    libreria_->hide();
    estado_->clear();
    const auto r = prueba_correo(ficha(), mostrado_, clave(pass_correo_, correo_tocado_), [this](const QString& t) {
        estado_->appendPlainText(t);
        QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    });
    if (!r) {
        panel_->hide();
        libreria_->show();
        return;
    }
    if (r->enviado) {
        MsgBox(QStringLiteral("Mensaje enviado satisfactoriamente"), Botones::Aceptar, Icono::Ninguno);
    } else {
        estado_->appendPlainText(QStringLiteral("Error %1: %2").arg(r->numero).arg(r->descripcion));
        MsgBox(QStringLiteral("Compruebe los datos. El mensaje no pudo enviarse."), Botones::Aceptar,
               Icono::Ninguno);
    }
    panel_->show();
}

void frmUsuarios::keyPressEvent(QKeyEvent* e) {
    if (focusWidget() == firma_) return QWidget::keyPressEvent(e);
    const auto mods = e->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier);
    const bool sin = mods == Qt::NoModifier, ctrl = mods == Qt::ControlModifier;
    const bool ctrl_shift = mods == (Qt::ControlModifier | Qt::ShiftModifier);
    switch (e->key()) {
    case Qt::Key_F9: if (sin) return guardar(); break;
    case Qt::Key_G: if (ctrl) return guardar(); break;
    case Qt::Key_F10: if (sin) return cancelar(); break;
    case Qt::Key_F2: if (sin) return anadir(); break;
    case Qt::Key_D: if (ctrl) return anadir(); break;
    case Qt::Key_F7: if (sin) return eliminar(); break;
    case Qt::Key_M: if (ctrl) return eliminar(); break;
    case Qt::Key_PageUp: if (sin) return anterior(); break;
    case Qt::Key_PageDown: if (sin) return siguiente(); break;
    case Qt::Key_Left:
        if (ctrl) return anterior();
        if (ctrl_shift) return primero();
        break;
    case Qt::Key_Right:
        if (ctrl) return siguiente();
        if (ctrl_shift) return ultimo();
        break;
    case Qt::Key_Z: if (ctrl) return actualizar(); break;
    case Qt::Key_F8: if (sin) return salir(); break;
    case Qt::Key_S: if (ctrl) return salir(); break;
    case Qt::Key_F12:
        if (lista_->hasFocus() && !mostrado_.isEmpty()) nombre_->setFocus();
        else lista_->setFocus();
        return;
    case Qt::Key_Escape:
        if (focusWidget() == usuario_ || (focusWidget() == contrasena_ && !anadiendo_)) cancelar();
        return;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        focusNextChild();
        return;
    default:
        break;
    }
    QWidget::keyPressEvent(e);
}

}  // namespace tarnex
