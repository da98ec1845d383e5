/*
 * Edits the program's users: a list beside a form with the password, the mail account and a grid
 * of rights. Navigation methods choose a user by setting actual_, carga_registro loads that user
 * into the form, and mostrado_ then holds the user on view. Changes in the fields go through
 * cambio, which stays silent while mostrando_ is set. The two passwords travel apart from the rest
 * of the form, and their touched flags decide whether a save passes them on.
 */
#include "users/frmUsuarios.h"

#include "core/base/EstadoPrograma.h"
#include "core/base/Mensajes.h"
#include "core/data/PermisosUsuario.h"
#include "core/platform/modImagenesAyuda.h"
#include "core/widgets/CamposTexto.h"
#include "core/widgets/EnvioCorreoFondo.h"
#include "core/widgets/IntroEnBotones.h"
#include "core/widgets/RutinasVentanas.h"
#include "ui/controls/ModeloTextos.h"
#include "ui/controls/RutinasMantenimiento.h"
#include "users/BaseUsuarios.h"
#include "users/VentanasComunes.h"
#include "ui_frmUsuarios.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRegularExpressionValidator>
#include <QTreeView>
#include <QPushButton>
#include <QVBoxLayout>

namespace tarnex {

namespace {

// What a password box shows for a stored password: never the password or its digest.
const QString Oculta = QStringLiteral("********");

}  // namespace

frmUsuarios::frmUsuarios(QWidget* padre) : VentanaRegistro(padre), ui_(std::make_unique<Ui::frmUsuarios>()) {
    ui_->setupUi(this);
    setObjectName(QStringLiteral("frmUsuarios"));
    activa_al_mostrar();
    // Short names for widgets that the form creates and owns. campo_alta finds the numbered ones
    // by object name, so the bdCampo names in the form must stay.
    usuario_ = ui_->bdCampo0;
    contrasena_ = ui_->bdCampo1;
    nombre_ = ui_->bdCampo2;
    pass_correo_ = ui_->bdCampo3;
    smtp_ = ui_->bdCampo4;
    usuario_correo_ = ui_->bdCampo5;
    mail_ = ui_->bdCampo6;
    puerto_ = ui_->bdCampo7;
    autenticacion_ = ui_->ddlAuthenticationType;
    plantilla_ = ui_->cmpPlantilaCorreo;
    if (plantilla_->lineEdit()) plantilla_->lineEdit()->setAccessibleName(QStringLiteral("Plantilla Correo"));
    ssl_ = ui_->chkSSL;
    firma_ = ui_->txt_firma;
    panel_ = ui_->p;
    libreria_ = ui_->FrmLibreria;
    estado_ = ui_->txtStatus;
    lista_ = ui_->lvLista;
    modelo_lista_ = new ModeloTextos(this);
    // Codes and names sort without regard to letter case, as the users table keys.
    modelo_lista_->sin_mayusculas();
    lista_->setModel(modelo_lista_);

    using O = OrdenRegistro;
    const QString uno = QStringLiteral("1"), dos = QStringLiteral("2"), tres = QStringLiteral("3"),
                  cuatro = QStringLiteral("4");
    // The lines below reach into this list by position: 7 is the last-record button and 10 is
    // help. Inserting or moving a button means changing those indexes.
    std::vector<BotonRegistro> botones = {
        boton(O::Guardar, uno),   boton(O::Cancelar, uno),   boton(O::Anadir, uno),
        boton(O::Eliminar, uno),  boton(O::Primero, dos),    boton(O::Anterior, dos),
        boton(O::Siguiente, dos), boton(O::Ultimo, dos),     boton(O::Actualizar, tres),
        boton(O::Duplicar, tres), boton(O::Ayuda, cuatro),   boton(O::Salir, cuatro)};
    botones[7].ayuda = QStringLiteral("Último (Ctrl+Mayus+flecha der.)");
    botones[10].accion = [this] { AbrirAyuda(objectName()); };
    construye_ribbon(grupos_registro(), botones);
    // The cast is unchecked, so the form's outer layout must remain a vertical box.
    static_cast<QVBoxLayout*>(layout())->insertWidget(0, widget_ribbon());

    // The rights grid: one row per area, one column per action, from the table of rights.
    auto* g = ui_->rejillaPermisos;
    QWidget* permisos = ui_->tabPermisos;
    const QStringList acciones = acciones_derechos(), areas = areas_derechos();
    g->addWidget(new QLabel(QStringLiteral("<b>Permisos</b>"), permisos), 0, 0);
    for (int a = 0; a < acciones.size(); ++a)
        g->addWidget(new QLabel(acciones[a], permisos), 0, a + 1, Qt::AlignHCenter);
    for (int r = 0; r < areas.size(); ++r) g->addWidget(new QLabel(areas[r], permisos), r + 1, 0);
    // Actions count from 1 because column 0 holds the area names; action 3 goes to column 3 and is
    // named by acciones[2]. An area must appear in areas_derechos: for a missing one indexOf gives
    // -1, and the box would land in row 0 among the headings. derechos_ keeps each box under the
    // code of its right for loading and saving.
    for (const Derecho& d : derechos()) {
        auto* c = new QCheckBox(permisos);
        c->setObjectName(QStringLiteral("chkUsuarios%1").arg(d.indice));
        const QString area = QString::fromUtf8(d.area);
        c->setAccessibleName(area + QStringLiteral(" - ") + acciones[d.accion - 1]);
        connect(c, &QCheckBox::toggled, this, [this] { cambio(); });
        g->addWidget(c, areas.indexOf(area) + 1, d.accion, Qt::AlignHCenter);
        derechos_[QString::fromLatin1(d.codigo)] = c;
    }

    // Set before the template signals are connected, so this prompt is not looked up as a template
    // name.
    plantilla_->setCurrentText(QStringLiteral("Plantilla correo"));
    // Digits only; the pattern also accepts an empty box, so the port can be left blank.
    puerto_->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("\\d*")), puerto_));
    ordena_al_pulsar(lista_, modelo_lista_);
    panel_->hide();
    libreria_->hide();

    connect(ui_->cmdProbarCorreo, &QPushButton::clicked, this, &frmUsuarios::cmdProbarCorreo_Click);
    connect(ui_->cmdAceptar, &QPushButton::clicked, this, [this] {
        estado_->clear();
        panel_->hide();
    });
    // Mail goes out through the program's own library: there is no installer to run.
    connect(ui_->CmdInstalar, &QPushButton::clicked, this, [this] {
        MsgBox(QStringLiteral("El programa ya lleva las librerías de envío de correo: no hay nada que instalar. "
                              "Compruebe los datos de la cuenta y vuelva a probar."),
               Botones::Aceptar, Icono::Informacion);
        libreria_->hide();
    });
    // Fills in the mail server settings of a known template; text that names none leaves the form
    // alone, which matters because this runs at each keystroke. Choosing from the list can raise
    // both signals below, and the second run just sets the same values again. The fields report
    // their changes through cambio as if typed, so applying a template counts as an edit.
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
    // textChanged also fires when the program fills a field, so cambio has to check mostrando_.
    for (QLineEdit* c : {usuario_, contrasena_, nombre_, smtp_, puerto_, usuario_correo_, pass_correo_, mail_})
        connect(c, &QLineEdit::textChanged, this, [this] { cambio(); });
    // textEdited fires only for the user's own typing, not for setText. Loading the mask into a
    // password box therefore does not count as entering a password.
    connect(contrasena_, &QLineEdit::textEdited, this, [this] { clave_tocada_ = true; });
    connect(pass_correo_, &QLineEdit::textEdited, this, [this] { correo_tocado_ = true; });
    connect(firma_, &QPlainTextEdit::textChanged, this, [this] { cambio(); });
    connect(ssl_, &QCheckBox::toggled, this, [this] { cambio(); });
    connect(autenticacion_, &QComboBox::currentIndexChanged, this, [this] { cambio(); });
    connect(lista_, &QTreeView::clicked, this, [this](const QModelIndex& i) {
        if (!i.isValid()) return;
        const QString codigo = modelo_lista_->texto(i.row(), 0);
        // A click on the user already shown does nothing, and a true answer from pregunta_guardar
        // stops the move, leaving the form as it is.
        if (codigo == mostrado_ || pregunta_guardar()) return;
        ve_a_codigo(codigo);
    });
    // Typing an existing user while adding one shows it.
    connect(usuario_, &QLineEdit::editingFinished, this, [this] {
        if (Creando && existe_en_usuarios(usuario_->text())) ve_a_codigo(usuario_->text());
    });

    centra_formulario(this, true);
    carga_lista();
    mensajes().puntero(Puntero::Normal);
    // The window opens on the last user of the table. Without users actual_ stays empty and
    // HayRegistros is false.
    const auto l = lista_usuarios();
    HayRegistros = !l.empty();
    if (HayRegistros) actual_ = l.back().first;
    muestra_registro();
}

frmUsuarios::~frmUsuarios() = default;

// Finds a user's row by its text, because sorting can put the rows in another order than
// lista_usuarios. Gives -1 when the user is not listed.
int frmUsuarios::fila_lista(const QString& usuario) const {
    int fila = -1;
    for (int i = 0; i < modelo_lista_->rowCount(); ++i)
        if (modelo_lista_->texto(i, 0).compare(usuario, Qt::CaseInsensitive) == 0) fila = i;
    return fila;
}

void frmUsuarios::carga_lista() {
    std::vector<QStringList> filas;
    for (const auto& [u, n] : lista_usuarios()) filas.push_back({u, n});
    modelo_lista_->fija({QStringLiteral("Usuario"), QStringLiteral("Nombre")}, std::move(filas));
    modelo_lista_->sort(0, Qt::AscendingOrder);
    muestra_marca(lista_, *modelo_lista_);
    lista_->setColumnWidth(0, 110);
}

void frmUsuarios::limpia_todo() {
    // Emptying the fields raises their change signals; the flag keeps that from marking the record
    // as modified.
    mostrando_ = true;
    for (QLineEdit* c : {usuario_, contrasena_, nombre_, smtp_, puerto_, usuario_correo_, pass_correo_, mail_})
        c->clear();
    for (QCheckBox* c : derechos_) c->setChecked(false);
    mostrando_ = false;
    clave_tocada_ = correo_tocado_ = false;
}

void frmUsuarios::muestra_registro() {
    // With no users nothing may count as shown: foco_registro and the F12 key both test mostrado_
    // for being empty.
    if (!HayRegistros) mostrado_.clear();
    VentanaRegistro::muestra_registro();
}

void frmUsuarios::habilita_todo(bool activo) {
    for (QWidget* w : std::initializer_list<QWidget*>{usuario_, contrasena_, nombre_}) w->setEnabled(activo);
    // Enabling goes through the rights check so that it never unlocks a right the current user
    // lacks. Disabling needs no such check.
    if (activo) bloquea_derechos_ajenos();
    else
        for (QCheckBox* c : derechos_) c->setEnabled(false);
}

void frmUsuarios::bloquea_derechos_ajenos() {
    // Only the rights the current user holds can be given or taken away.
    const QMap<QString, bool> propios = derechos_usuario_actual();
    // value() gives false for a code missing from the map, so a right not known to be held stays
    // locked.
    for (auto it = derechos_.begin(); it != derechos_.end(); ++it) it.value()->setEnabled(propios.value(it.key()));
}

void frmUsuarios::carga_registro() {
    // When the user can no longer be read, the form and mostrado_ stay as they were.
    const auto f = lee_ficha_usuario(actual_);
    if (!f) return;
    // Held until all fields are filled; without it, loading a user would at once mark the record
    // as modified.
    mostrando_ = true;
    usuario_->setText(f->usuario);
    // The mask only shows that a password exists. clave keeps it from being saved as if it were
    // the password.
    contrasena_->setText(f->tiene_contrasena ? Oculta : QString());
    nombre_->setText(f->nombre);
    for (auto it = derechos_.begin(); it != derechos_.end(); ++it) it.value()->setChecked(f->derechos.value(it.key()));
    smtp_->setText(f->smtp);
    usuario_correo_->setText(f->usuario_correo);
    pass_correo_->setText(f->tiene_contrasena_correo ? Oculta : QString());
    mail_->setText(f->mail);
    ssl_->setChecked(f->ssl);
    // A stored value outside the range is brought to its nearest end: 7 selects entry 3 and -1
    // selects entry 0.
    autenticacion_->setCurrentIndex(qBound(0, f->auth, 3));
    puerto_->setText(f->puerto);
    firma_->setPlainText(f->firma);
    mostrando_ = false;
    mostrado_ = f->usuario;
    clave_tocada_ = correo_tocado_ = false;
    contrasena_->setEnabled(true);
    nombre_->setEnabled(true);
    bloquea_derechos_ajenos();
    // Keeps the list in step with the form when the user was reached by the buttons or by code.
    if (const int i = fila_lista(f->usuario); i >= 0) {
        lista_->setCurrentIndex(modelo_lista_->index(i, 0));
        lista_->scrollTo(modelo_lista_->index(i, 0));
    }
}

void frmUsuarios::cambio() {
    if (mostrando_) return;
    marca_modificado();
}

// Collects the form without the passwords, which callers fetch through clave. Locked rights are
// read with their ticks too, so a right that the current user cannot change is passed on as it was
// loaded.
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

// No value means that the password was not typed, which differs from an empty text. An untouched
// box showing the mask gives no value; the same box emptied by hand gives "". While a user is
// being added there is no stored password to keep, so the box is read as it stands.
ClaveTecleada frmUsuarios::clave(QLineEdit* c, bool tocada) const {
    if (Creando || tocada) return c->text();
    return std::nullopt;
}

QString frmUsuarios::pregunta_modificaciones() const {
    return QStringLiteral("El usuario actual ha sufrido modificaciones. ¿Desea guardar los cambios?");
}

QString frmUsuarios::texto_no_encontrado(const QString& codigo) const {
    return QStringLiteral("No se encontró el usuario  con código ") + codigo;
}

QWidget* frmUsuarios::foco_registro() const { return mostrado_.isEmpty() ? nullptr : nombre_; }
QWidget* frmUsuarios::foco_alta() const { return contrasena_; }

QWidget* frmUsuarios::campo_alta(int numero) const {
    return findChild<QWidget*>(QStringLiteral("bdCampo%1").arg(numero));
}

bool frmUsuarios::escribe(bool nuevo) {
    // Kept in a member because tras_guardar needs the same user and name for the list. On failure
    // actual_ is not changed.
    guardada_ = ficha();
    if (!guarda_usuario(guardada_, nuevo, clave(contrasena_, clave_tocada_), clave(pass_correo_, correo_tocado_),
                        windowTitle()))
        return false;
    actual_ = usuario_guardado(guardada_.usuario);
    return true;
}

// Updates the list without reading the table again: a new user gets a row, an edited one gets the
// name column of the current row rewritten.
void frmUsuarios::tras_guardar(bool nuevo) {
    if (nuevo) modelo_lista_->anade({guardada_.usuario, guardada_.nombre});
    else if (lista_->currentIndex().isValid()) modelo_lista_->pon_texto(lista_->currentIndex().row(), 1, guardada_.nombre);
}

bool frmUsuarios::borra() {
    if (!elimina_usuario(mostrado_, nombre_->text(), windowTitle())) return false;
    const int fila = fila_lista(mostrado_);
    // Read after the deletion, so the removed user is no longer in it. The loop finds the first
    // user sorting after the removed one and takes the one before it, if there is one. Removing C
    // from A, B, C, D leaves A, B, D: D is found at position 2 and B is shown. Removing A shows B.
    const auto l = lista_usuarios();
    QString siguiente_usuario;
    for (std::size_t i = 0; i < l.size(); ++i)
        if (l[i].first.compare(mostrado_, Qt::CaseInsensitive) > 0 && siguiente_usuario.isEmpty()) {
            siguiente_usuario = i > 0 ? l[i - 1].first : l[i].first;
        }
    // No later user was found, so the last one left is taken. With the table empty the name stays
    // empty and HayRegistros becomes false.
    if (siguiente_usuario.isEmpty() && !l.empty()) siguiente_usuario = l.back().first;
    modelo_lista_->quita(fila);
    actual_ = siguiente_usuario;
    HayRegistros = !actual_.isEmpty();
    return true;
}

// Steps through the table's own order, which the sorting of the list on screen does not affect. It
// only sets actual_ and displays nothing itself. A shown user that has vanished counts as position
// 0.
void frmUsuarios::mueve(Movimiento m) {
    const auto l = lista_usuarios();
    if (l.empty()) return;
    int i = 0;
    for (std::size_t k = 0; k < l.size(); ++k)
        if (l[k].first.compare(mostrado_, Qt::CaseInsensitive) == 0) i = static_cast<int>(k);
    const int ultimo_indice = static_cast<int>(l.size()) - 1;
    switch (m) {
    case Movimiento::Primero: i = 0; break;
    // Both steps stop at the ends: with four users, going forward from index 3 stays at 3, and
    // going back from 0 stays at 0.
    case Movimiento::Anterior: i = qMax(0, i - 1); break;
    case Movimiento::Siguiente: i = qMin(ultimo_indice, i + 1); break;
    case Movimiento::Ultimo: i = ultimo_indice; break;
    }
    actual_ = l[static_cast<std::size_t>(i)].first;
}

// Reads the users again and chooses the shown one or, if it is gone, the next in order. With C
// shown and A, B, D left, D is chosen; with only A and B left, none reaches C and the first one,
// A, stands. This relies on lista_usuarios being in ascending order.
void frmUsuarios::relee() {
    const auto l = lista_usuarios();
    HayRegistros = !l.empty();
    if (!HayRegistros) return;
    actual_ = l.front().first;
    for (const auto& [u, n] : l)
        if (u.compare(mostrado_, Qt::CaseInsensitive) >= 0) {
            actual_ = u;
            break;
        }
}

bool frmUsuarios::ve_a_codigo(const QString& codigo) {
    // An unknown code leaves the form untouched.
    if (!existe_en_usuarios(codigo)) return false;
    actual_ = usuario_guardado(codigo);
    // Set before showing, because muestra_registro clears mostrado_ when there are no records.
    HayRegistros = true;
    muestra_registro();
    return true;
}

// The copy is made from the form as it stands, unsaved edits included, with the passwords passed
// only if clave yields them. An empty result means that no copy was made, and neither the list nor
// actual_ changes.
QString frmUsuarios::duplica() {
    const QString nuevo = duplica_usuario(ficha(), mostrado_, Creando, clave(contrasena_, clave_tocada_),
                                          clave(pass_correo_, correo_tocado_), windowTitle());
    if (nuevo.isEmpty()) return QString();
    modelo_lista_->anade({nuevo, nombre_->text()});
    actual_ = nuevo;
    return nuevo;
}

void frmUsuarios::cmdProbarCorreo_Click() {
    panel_->show();
    libreria_->hide();
    estado_->clear();
    // Sent as a long run: a server that keeps silent leaves the window alive, with «Cancelar».
    const auto muestra = [this](const QString& t) { estado_->appendPlainText(t); };
    // The test uses the form's present mail settings, saved or not. An untouched password goes as
    // no value along with mostrado_, so the mask is never tried as a password. The sending itself
    // is passed in as a function, which runs it in the background and reports through muestra.
    const auto r = prueba_correo(ficha(), mostrado_, clave(pass_correo_, correo_tocado_), muestra,
                                 [this, &muestra](const CuentaCorreo& c, const MensajeCorreo& m) {
                                     return envia_correo_en_fondo(this, c, m, muestra);
                                 });
    // No result at all, as opposed to a failed sending, swaps the progress panel for the library
    // notice.
    if (!r) {
        panel_->hide();
        libreria_->show();
        return;
    }
    if (r->enviado) {
        MsgBox(QStringLiteral("Mensaje enviado satisfactoriamente"), Botones::Aceptar, Icono::Ninguno);
    } else {
        estado_->appendPlainText(QStringLiteral("Error %1: %2").arg(r->numero).arg(r->descripcion));
        // Tested before the cancelled case, so a cancelled run whose message may still have gone
        // out gets that explanation and not the plain cancellation text.
        if (r->quiza_enviado)
            MsgBox(r->explicacion(), Botones::Aceptar, Icono::Ninguno);
        else if (r->cancelado)
            MsgBox(r->descripcion, Botones::Aceptar, Icono::Ninguno);
        else
            MsgBox(QStringLiteral("Compruebe los datos. El mensaje no pudo enviarse.\n\n") + r->explicacion(),
                   Botones::Aceptar, Icono::Ninguno);
    }
    panel_->show();
}

// --- Keys --------------------------------------------------------------------------------------

bool frmUsuarios::deja_al_control(QKeyEvent*) const { return focusWidget() == firma_; }

// F12 switches between the list and the name box. With no user shown there is nothing to edit, so
// it goes to the list.
bool frmUsuarios::tecla_propia(QKeyEvent* e) {
    if (e->key() != Qt::Key_F12) return false;
    if (lista_->hasFocus() && !mostrado_.isEmpty()) nombre_->setFocus();
    else lista_->setFocus();
    return true;
}

bool frmUsuarios::tecla_posterior(QKeyEvent* e) {
    switch (e->key()) {
    case Qt::Key_Escape:
        // Never closes the window; leaves the edit through the save question, a new record's too.
        if (focusWidget() == usuario_ || focusWidget() == contrasena_) abandona_edicion();
        // Returned wherever the focus is, so Escape counts as handled even when no edit was left.
        return true;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // On a command button Enter is left alone so that it can press the button; elsewhere it
        // moves on to the next field.
        if (es_boton_de_orden(focusWidget())) return false;
        intro_al_siguiente();
        return true;
    default:
        return false;
    }
}

}  // namespace tarnex
