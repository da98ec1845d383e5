/*
 * Composes and sends an e-mail from the user's stored account, and keeps the shared templates in
 * the company database. Building the window ends in carga, which checks the right, takes over the
 * handed recipient and attachment, and fills the account and the template list. A template fills
 * subject and message; enviar then validates the addresses, settles the password, builds the HTML
 * and sends. The signature can already be in the message box or be added on sending, and
 * cuerpo_html makes sure it isn't added twice. Without the right, exec and setVisible both refuse
 * through rehusa.
 */
#include "ui/dialogs/correo/frmCorreos.h"

#include "core/base/EstadoPrograma.h"
#include "core/base/Mensajes.h"
#include "core/data/ModBasedatos.h"
#include "core/data/PermisosUsuario.h"
#include "core/data/Recordset.h"
#include "core/services/EnvioCorreo.h"
#include "core/text/MensajesEstandar.h"
#include "core/widgets/EnvioCorreoFondo.h"
#include "users/GestionUsuarios.h"
#include "ui_frmCorreos.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFileDialog>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpression>

namespace tarnex {

namespace {

// The addresses of a recipients box, split at ";" or ",". No value when one of them is not an
// address (a line break in one would let the text write mail headers of its own).
std::optional<QStringList> direcciones(const QString& texto) {
    // Each side of the "@" needs at least one character, and blanks, angle brackets, quotes and
    // separators are barred. An entry with a display name before the address therefore fails.
    static const QRegularExpression valida(QStringLiteral("^[^\\s<>@,;\"]+@[^\\s<>@,;\"]+$"));
    QStringList l;
    for (const QString& d : texto.split(QRegularExpression(QStringLiteral("[;,]")))) {
        const QString t = d.trimmed();
        // Empty pieces, as after a trailing ";", are passed over. An empty box gives an empty list
        // and not "no value", so enviar has to test the recipients for emptiness itself.
        if (t.isEmpty()) continue;
        if (!valida.match(t).hasMatch()) return std::nullopt;
        l << t;
    }
    return l;
}

}  // namespace

namespace {

QString lineas(QString t) {
    // The pair goes first: with the single "\r" replaced before it, "\r\n" would turn into two
    // line breaks.
    t.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    t.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return t;
}

QString html(const QString& t) {
    // Escaping comes before the "<br>" is put in, or the tags themselves would be escaped and
    // shown as text.
    return lineas(t).toHtmlEscaped().replace(QLatin1Char('\n'), QStringLiteral("<br>"));
}

}  // namespace

std::vector<PlantillaCorreo> plantillas_correo() {
    std::vector<PlantillaCorreo> l;
    auto rs = base_datos_empresa().OpenRecordset(
        QStringLiteral("SELECT id, asunto, mensaje FROM PlantillaCorreo ORDER BY id"));
    for (; !rs->Eof(); rs->MoveNext())
        l.push_back({rs->valor(0).toInt(), rs->valor(1).toString(), rs->valor(2).toString()});
    return l;
}

std::optional<PlantillaCorreo> plantilla_correo(qint32 id) {
    auto rs = base_datos_empresa().OpenRecordset(
        QStringLiteral("SELECT id, asunto, mensaje FROM PlantillaCorreo WHERE id = ?"), TipoRecordset::Dinamico, {id});
    if (rs->Eof()) return std::nullopt;
    return PlantillaCorreo{rs->valor(0).toInt(), rs->valor(1).toString(), rs->valor(2).toString()};
}

qint32 crea_plantilla_correo(const QString& asunto, const QString& mensaje) {
    BaseDatos& bd = base_datos_empresa();
    // The insert and the reading of its id share one transaction, and an error in either leaves
    // before confirma.
    Transaccion t(bd);
    bd.Execute(QStringLiteral("INSERT INTO PlantillaCorreo (asunto, mensaje) VALUES (?, ?)"),
               {asunto.left(250), mensaje});
    const qint32 id = bd.valor_consulta(QStringLiteral("SELECT last_insert_rowid()")).toInt();
    t.confirma();
    return id;
}

bool borra_plantilla_correo(qint32 id) {
    // An id of 0 is what id_plantilla gives for "0 - [Sin Seleccionar]" or a text without a
    // number, so there is nothing to delete.
    if (id <= 0) return false;
    return base_datos_empresa().Execute(QStringLiteral("DELETE FROM PlantillaCorreo WHERE id = ?"),
                                        {id}) > 0;
}

qint32 id_plantilla(const QString& entrada) {
    // Nine digits at most keep the number within a qint32. "12 - Oferta" gives 12, while "Oferta"
    // and a ten-digit number give 0.
    static const QRegularExpression re(QStringLiteral("^\\s*(\\d{1,9})\\s*-"));
    const auto m = re.match(entrada);
    return m.hasMatch() ? m.captured(1).toInt() : 0;
}

QString frmCorreos::cuerpo_html(const QString& mensaje, const QString& firma) {
    // Both texts get the same line breaks first; a signature stored with "\r\n" would otherwise
    // not match the end of the message.
    const QString m = lineas(mensaje);
    const QString f = lineas(firma);
    // With the signature "Ventas", the messages "Hola" and "Hola\nVentas" both give
    // "Hola<br>Ventas". The line break in the test makes the signature start a line of its own, so
    // a message that merely ends in the same letters still gets it.
    if (!f.isEmpty() && m.endsWith(QLatin1Char('\n') + f)) return html(m);
    return html(m) + QStringLiteral("<br>") + html(f);
}

QString frmCorreos::texto_firma() const {
    return QLatin1Char('\n') + lineas(firma_);
}

// The public pointers are aliases of the widgets made by setupUi and own nothing. They must be set
// before the connections and before carga, which write through them.
frmCorreos::frmCorreos(QWidget* padre) : QDialog(padre), ui_(std::make_unique<Ui::frmCorreos>()) {
    ui_->setupUi(this);
    txtServer = ui_->txtServer;
    TXTPORT = ui_->TXTPORT;
    // The box is the validator's parent and deletes it. An empty box still reads as port 0 in
    // enviar.
    TXTPORT->setValidator(new QIntValidator(0, 65535, TXTPORT));
    ddlAuthenticationType = ui_->ddlAuthenticationType;
    chkSSL = ui_->chkSSL;
    txtUserName = ui_->txtUserName;
    txtPassword = ui_->txtPassword;
    txtFrom = ui_->txtFrom;
    txtTo = ui_->txtTo;
    txtAttach = ui_->txtAttach;
    cmdBrowse = ui_->cmdBrowse;
    txtCC = ui_->txtCC;
    txtBCC = ui_->txtBCC;
    txtSubject = ui_->txtSubject;
    txtMsg = ui_->txtMsg;
    txtStatus = ui_->txtStatus;
    cmbPlantilla = ui_->cmbPlantilla;
    // The typed name of a new template is read as the template, as the list is.
    cmbPlantilla->lineEdit()->setAccessibleName(QStringLiteral("Plantilla"));
    cmdAgregar = ui_->cmdAgregar;
    cmdEliminar = ui_->cmdEliminar;
    cmdSend = ui_->cmdSend;
    cmdExit = ui_->cmdExit;

    connect(cmdSend, &QPushButton::clicked, this, [this] { enviar(); });
    connect(cmdExit, &QPushButton::clicked, this, &QDialog::reject);
    connect(cmdBrowse, &QPushButton::clicked, this, [this] { elige_adjuntos(); });
    connect(cmdAgregar, &QPushButton::clicked, this, [this] { crearPlantilla(); });
    connect(cmdEliminar, &QPushButton::clicked, this, [this] { borrarPlantilla(); });
    // `activated` and `textEdited` answer only to the user. llenarCombo can therefore reset the
    // box without loading a template over the text being written.
    connect(cmbPlantilla, qOverload<int>(&QComboBox::activated), this,
            [this](int i) { elige_plantilla(i); });
    connect(cmbPlantilla->lineEdit(), &QLineEdit::textEdited, this,
            [this](const QString& t) { plantilla_tecleada(t); });
    carga();
}

// Defined here because destroying `ui_` needs the complete Ui class, which the header only
// declares.
frmCorreos::~frmCorreos() = default;

void frmCorreos::carga() {
    EstadoPrograma& e = estado();
    permitido_ = permiso_usuario(e.UsuarioActual, QStringLiteral("C141"));
    // Read once: an opener that hands nothing over must not get the last one's attachment.
    const QString adjunto = e.CorreoAdjunto, direccion = e.CorreoDireccion;
    // Cleared before the check of the right, so a refused window uses up the handed values as
    // well.
    e.CorreoAdjunto.clear();
    e.CorreoDireccion.clear();
    if (!permitido_) return;
    try {
        if (const auto c = correo_usuario(e.UsuarioActual)) {
            usuario_ = e.UsuarioActual;
            // Keeps the account as stored, password included, for enviar to compare with what the
            // boxes hold later.
            guardada_ = c->cuenta;
            txtServer->setText(c->cuenta.servidor);
            // Port 0 shows as an empty box, which enviar reads back as 0, so an untouched account
            // still equals the stored one.
            TXTPORT->setText(c->cuenta.puerto > 0 ? QString::number(c->cuenta.puerto) : QString());
            txtUserName->setText(c->cuenta.usuario);
            // The stored password stays out of the window; an empty box sends it while the
            // account on screen is the stored one.
            txtFrom->setText(c->mail);
            // The user's own address goes in as a blind copy, so the sender receives the message
            // too unless it is removed.
            txtBCC->setText(c->mail);
            chkSSL->setChecked(c->cuenta.ssl);
            // Only 0 to 3 are taken; with another value the box keeps its current choice.
            if (c->cuenta.autenticacion >= 0 && c->cuenta.autenticacion < 4)
                ddlAuthenticationType->setCurrentIndex(c->cuenta.autenticacion);
            firma_ = c->firma;
        }
    } catch (const std::exception&) {
        // Without the account the user types it.
    }
    txtAttach->setText(adjunto);
    txtTo->setText(direccion);
    llenarCombo();
}

// True means the window must not open. `rehusada_` holds the message to one showing, however many
// times exec or setVisible is tried.
bool frmCorreos::rehusa() {
    if (permitido_) return false;
    if (!rehusada_) {
        rehusada_ = true;
        muestra_sin_permiso();
    }
    return true;
}

int frmCorreos::exec() {
    if (rehusa()) return QDialog::Rejected;
    return QDialog::exec();
}

void frmCorreos::setVisible(bool visible) {
    // Covers the openers that call show instead of exec. Hiding isn't refused.
    if (visible && rehusa()) return;
    QDialog::setVisible(visible);
}

void frmCorreos::llenarCombo() {
    cmbPlantilla->clear();
    cmbPlantilla->addItem(QStringLiteral("0 - [Sin Seleccionar]"));
    try {
        // The templates are all read before the first one is added, so a failed read leaves no
        // half-filled list.
        for (const PlantillaCorreo& p : plantillas_correo())
            cmbPlantilla->addItem(QString::number(p.id) + QStringLiteral(" - ") + p.asunto);
    } catch (const std::exception&) {
        // The list keeps its first entry.
    }
    cmbPlantilla->setCurrentIndex(0);
}

// Puts in the template without the signature, which cuerpo_html then adds on sending.
void frmCorreos::elige_plantilla(int indice) {
    const qint32 id = id_plantilla(cmbPlantilla->itemText(indice));
    if (id == 0) return;
    try {
        if (const auto p = plantilla_correo(id)) {
            txtSubject->setText(p->asunto);
            txtMsg->setPlainText(lineas(p->mensaje));
        }
    } catch (const std::exception&) {
        // The fields keep what they hold.
    }
}

// Runs at each edit of the box. Typing "12" loads nothing, as id_plantilla wants the dash; "12 -"
// loads template 12. Here the signature goes into the message box, where it can be edited.
void frmCorreos::plantilla_tecleada(const QString& texto) {
    const qint32 id = id_plantilla(texto);
    if (id == 0) return;
    try {
        if (const auto p = plantilla_correo(id)) {
            txtSubject->setText(p->asunto);
            txtMsg->setPlainText(lineas(p->mensaje) + texto_firma());
        }
    } catch (const std::exception&) {
        // The fields keep what they hold.
    }
}

void frmCorreos::crearPlantilla() {
    try {
        crea_plantilla_correo(txtSubject->text(), txtMsg->toPlainText());
    } catch (const ErrorTarnex& e) {
        muestra_error(e);
    } catch (const std::exception& e) {
        muestra_error(e);
    }
    // Refilled after a failure too. The box returns to its first entry, while subject and message
    // keep their text.
    llenarCombo();
}

void frmCorreos::borrarPlantilla() {
    try {
        // The text of the box decides, not the chosen index, so a typed number counts as well.
        borra_plantilla_correo(id_plantilla(cmbPlantilla->currentText()));
    } catch (const std::exception&) {
        // Nothing deleted; the list and fields are reset all the same.
    }
    llenarCombo();
    txtSubject->clear();
    txtMsg->setPlainText(texto_firma());
}

void frmCorreos::estado_linea(const QString& linea) {
    txtStatus->appendPlainText(linea);
}

void frmCorreos::elige_adjuntos() {
    const QStringList ficheros = QFileDialog::getOpenFileNames(
        this, QStringLiteral("Seleccionar archivos adjuntos"), QString(),
        QStringLiteral("Todos los archivos (*.*);;Archivos HTML (*.htm *.html *.shtml);;Imágenes (*.bmp *.jpg *.gif)"));
    for (const QString& f : ficheros) {
        QString t = txtAttach->text();
        // Joined with the same ";" that enviar splits at, after the files already listed. A
        // cancelled file dialog gives an empty list and changes nothing.
        txtAttach->setText(t.isEmpty() ? f : t + QLatin1Char(';') + f);
    }
}

// Nothing is sent until the checks pass, and the window closes only after a send that was
// accepted.
void frmCorreos::enviar() {
    txtStatus->clear();
    const auto para = direcciones(txtTo->text());
    const auto cc = direcciones(txtCC->text());
    const auto bcc = direcciones(txtBCC->text());
    const auto de = direcciones(txtFrom->text());
    // Copies may be empty but not malformed; there must be exactly one sender and at least one
    // recipient. The test for a value comes first, since the later ones read inside it.
    if (!para || !cc || !bcc || !de || de->size() != 1 || para->isEmpty()) {
        estado_linea(QStringLiteral("Revise las direcciones de correo."));
        return;
    }
    CuentaCorreo cuenta;
    cuenta.servidor = txtServer->text().trimmed();
    cuenta.puerto = TXTPORT->text().toInt();
    cuenta.usuario = txtUserName->text();
    cuenta.clave = txtPassword->text();
    // An empty password box stands for the stored password only while server, port and user are
    // all unchanged. With another server typed in, the password stays empty and the user is
    // dropped below.
    if (cuenta.clave.isEmpty() && cuenta.servidor == guardada_.servidor &&
        cuenta.puerto == guardada_.puerto && cuenta.usuario == guardada_.usuario)
        cuenta.clave = guardada_.clave;
    // Logging in with no password only waits for the server's refusal.
    if (cuenta.clave.isEmpty()) cuenta.usuario.clear();
    cuenta.ssl = chkSSL->isChecked();
    cuenta.autenticacion = ddlAuthenticationType->currentIndex();
    MensajeCorreo m;
    m.remitente = de->front();
    m.destinatarios = *para;
    m.copias = *cc;
    m.copias_ocultas = *bcc;
    m.asunto = txtSubject->text();
    // Given the bare signature, not texto_firma, because cuerpo_html supplies the line break
    // itself.
    m.html = cuerpo_html(txtMsg->toPlainText(), firma_);
    for (const QString& a : txtAttach->text().split(QLatin1Char(';'), Qt::SkipEmptyParts))
        m.adjuntos << a.trimmed();
    // Off the interface thread: a server that keeps silent leaves the program alive, and the
    // panel's «Cancelar» ends the wait.
    const ResultadoCorreo r = envia_correo_en_fondo(this, cuenta, m, [this](const QString& l) { estado_linea(l); });
    if (!r.enviado) {
        estado_linea(QStringLiteral("Error ") + QString::number(r.numero) + QStringLiteral(": ") +
                     r.descripcion);
        // A message that may have gone keeps the window, to be sent again only after looking.
        if (r.quiza_enviado)
            MsgBox(r.explicacion(), Botones::Aceptar, Icono::Exclamacion, titulo_programa());
        else if (r.cancelado)
            MsgBox(r.descripcion, Botones::Aceptar, Icono::Informacion, titulo_programa());
        else
            MsgBox(r.explicacion(), Botones::Aceptar, Icono::Critico, titulo_programa());
        return;
    }
    // Reached only after a successful send, so a password that failed to send isn't passed on.
    renueva_clave_correo(usuario_, cuenta.clave);
    // Sent to the others: sending it again would repeat it to them, so the window closes, with
    // the refused addresses told.
    if (!r.rechazados.isEmpty()) {
        estado_linea(r.descripcion);
        MsgBox(r.explicacion(), Botones::Aceptar, Icono::Exclamacion, titulo_programa());
    } else {
        MsgBox(QStringLiteral("Mensaje enviado satisfactoriamente"), Botones::Aceptar,
               Icono::Informacion, titulo_programa());
    }
    accept();
}

}  // namespace tarnex
