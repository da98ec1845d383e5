#include "ui/dialogs/correo/frmCorreos.h"

#include "core/base/EstadoPrograma.h"
#include "core/base/Mensajes.h"
#include "core/data/ModBasedatos.h"
#include "core/data/PermisosUsuario.h"
#include "core/data/Recordset.h"
#include "core/services/EnvioCorreo.h"
#include "core/text/MensajesEstandar.h"
#include "users/GestionUsuarios.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFileDialog>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QVBoxLayout>

namespace tarnex {

namespace {

QLineEdit* caja(QWidget* padre, const char* nombre) {
    auto* t = new QLineEdit(padre);
    t->setObjectName(QString::fromLatin1(nombre));
    return t;
}

// The addresses of a recipients box, split at ";" or ",". No value when one of them is not an
// address (a line break in one would let the text write mail headers of its own).
std::optional<QStringList> direcciones(const QString& texto) {
    static const QRegularExpression valida(QStringLiteral("^[^\\s<>@,;\"]+@[^\\s<>@,;\"]+$"));
    QStringList l;
    for (const QString& d : texto.split(QRegularExpression(QStringLiteral("[;,]")))) {
        const QString t = d.trimmed();
        if (t.isEmpty()) continue;
        if (!valida.match(t).hasMatch()) return std::nullopt;
        l << t;
    }
    return l;
}

}  // namespace

namespace {

QString lineas(QString t) {
    t.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    t.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return t;
}

QString html(const QString& t) {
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
    Transaccion t(bd);
    bd.Execute(QStringLiteral("INSERT INTO PlantillaCorreo (asunto, mensaje) VALUES (?, ?)"),
               {asunto.left(250), mensaje});
    const qint32 id = bd.valor_consulta(QStringLiteral("SELECT last_insert_rowid()")).toInt();
    t.confirma();
    return id;
}

bool borra_plantilla_correo(qint32 id) {
    if (id <= 0) return false;
    return base_datos_empresa().Execute(QStringLiteral("DELETE FROM PlantillaCorreo WHERE id = ?"),
                                        {id}) > 0;
}

qint32 id_plantilla(const QString& entrada) {
    static const QRegularExpression re(QStringLiteral("^\\s*(\\d{1,9})\\s*-"));
    const auto m = re.match(entrada);
    return m.hasMatch() ? m.captured(1).toInt() : 0;
}

QString frmCorreos::cuerpo_html(const QString& mensaje, const QString& firma) {
    const QString m = lineas(mensaje);
    const QString f = lineas(firma);
    if (!f.isEmpty() && m.endsWith(QLatin1Char('\n') + f)) return html(m);
    return html(m) + QStringLiteral("<br>") + html(f);
}

QString frmCorreos::texto_firma() const {
    return QLatin1Char('\n') + lineas(firma_);
}

frmCorreos::frmCorreos(QWidget* padre) : QDialog(padre) {
    setObjectName(QStringLiteral("frmCorreos"));
    setWindowTitle(QStringLiteral("Envío de E-mails"));
    setModal(true);
    auto* raiz = new QVBoxLayout(this);

    auto* remotos = new QGroupBox(QStringLiteral("Datos remotos"), this);
    auto* r = new QGridLayout(remotos);
    txtServer = caja(remotos, "txtServer");
    TXTPORT = caja(remotos, "TXTPORT");
    TXTPORT->setValidator(new QIntValidator(0, 65535, TXTPORT));
    TXTPORT->setAccessibleName(QStringLiteral("Puerto"));
    TXTPORT->setMaximumWidth(70);
    ddlAuthenticationType = new QComboBox(remotos);
    ddlAuthenticationType->setObjectName(QStringLiteral("ddlAuthenticationType"));
    ddlAuthenticationType->addItems({QStringLiteral("None"), QStringLiteral("POP3"),
                                     QStringLiteral("AUTH LOGIN"), QStringLiteral("AUTH PLAIN")});
    chkSSL = new QCheckBox(QStringLiteral("Use secure SSL/TLS"), remotos);
    chkSSL->setObjectName(QStringLiteral("chkSSL"));
    txtUserName = caja(remotos, "txtUserName");
    txtPassword = caja(remotos, "txtPassword");
    txtPassword->setEchoMode(QLineEdit::Password);
    r->addWidget(new QLabel(QStringLiteral("Servidor SMTP"), remotos), 0, 0);
    r->addWidget(txtServer, 0, 1);
    r->addWidget(TXTPORT, 0, 2);
    r->addWidget(new QLabel(QStringLiteral("Type"), remotos), 0, 3);
    r->addWidget(ddlAuthenticationType, 0, 4);
    r->addWidget(new QLabel(QStringLiteral("Usuario"), remotos), 1, 0);
    r->addWidget(txtUserName, 1, 1);
    r->addWidget(new QLabel(QStringLiteral("Password:"), remotos), 1, 3);
    r->addWidget(txtPassword, 1, 4);
    r->addWidget(chkSSL, 2, 1);
    raiz->addWidget(remotos);

    auto* envio = new QGroupBox(QStringLiteral("Datos de Envío"), this);
    auto* e = new QGridLayout(envio);
    txtFrom = caja(envio, "txtFrom");
    txtTo = caja(envio, "txtTo");
    txtAttach = caja(envio, "txtAttach");
    cmdBrowse = new QPushButton(QStringLiteral("..."), envio);
    cmdBrowse->setObjectName(QStringLiteral("cmdBrowse"));
    cmdBrowse->setAccessibleName(QStringLiteral("Elegir adjuntos"));
    cmdBrowse->setFixedWidth(32);
    e->addWidget(new QLabel(QStringLiteral("De:"), envio), 0, 0);
    e->addWidget(txtFrom, 0, 1, 1, 2);
    e->addWidget(new QLabel(QStringLiteral("Para"), envio), 1, 0);
    e->addWidget(txtTo, 1, 1, 1, 2);
    e->addWidget(new QLabel(QStringLiteral("Adjunto"), envio), 2, 0);
    e->addWidget(txtAttach, 2, 1);
    e->addWidget(cmdBrowse, 2, 2);
    raiz->addWidget(envio);

    auto* mensaje = new QGroupBox(QStringLiteral("Mensaje"), this);
    auto* m = new QGridLayout(mensaje);
    txtCC = caja(mensaje, "txtCC");
    txtBCC = caja(mensaje, "txtBCC");
    txtSubject = caja(mensaje, "txtSubject");
    txtMsg = new QPlainTextEdit(mensaje);
    txtMsg->setObjectName(QStringLiteral("txtMsg"));
    txtStatus = new QPlainTextEdit(mensaje);
    txtStatus->setObjectName(QStringLiteral("txtStatus"));
    txtStatus->setReadOnly(true);
    txtStatus->setMaximumHeight(80);
    cmbPlantilla = new QComboBox(mensaje);
    cmbPlantilla->setObjectName(QStringLiteral("cmbPlantilla"));
    cmbPlantilla->setEditable(true);
    cmbPlantilla->setInsertPolicy(QComboBox::NoInsert);
    cmbPlantilla->setAccessibleName(QStringLiteral("Plantilla"));
    cmdAgregar = new QPushButton(QStringLiteral("+"), mensaje);
    cmdAgregar->setObjectName(QStringLiteral("cmdAgregar"));
    cmdAgregar->setAccessibleName(QStringLiteral("Nueva plantilla"));
    cmdAgregar->setToolTip(QStringLiteral("Nueva plantilla"));
    cmdAgregar->setFixedWidth(32);
    cmdEliminar = new QPushButton(QStringLiteral("-"), mensaje);
    cmdEliminar->setObjectName(QStringLiteral("cmdEliminar"));
    cmdEliminar->setAccessibleName(QStringLiteral("Eliminar plantilla"));
    cmdEliminar->setToolTip(QStringLiteral("Eliminar plantilla"));
    cmdEliminar->setFixedWidth(32);
    auto* plantillas = new QHBoxLayout;
    plantillas->addWidget(cmbPlantilla, 1);
    plantillas->addWidget(cmdAgregar);
    plantillas->addWidget(cmdEliminar);
    m->addWidget(new QLabel(QStringLiteral("Plantilla"), mensaje), 5, 0);
    m->addLayout(plantillas, 5, 1);
    m->addWidget(new QLabel(QStringLiteral("CC:"), mensaje), 0, 0);
    m->addWidget(txtCC, 0, 1);
    m->addWidget(new QLabel(QStringLiteral("BCC:"), mensaje), 1, 0);
    m->addWidget(txtBCC, 1, 1);
    m->addWidget(new QLabel(QStringLiteral("Asunto:"), mensaje), 2, 0);
    m->addWidget(txtSubject, 2, 1);
    m->addWidget(new QLabel(QStringLiteral("Mensaje"), mensaje), 3, 0, Qt::AlignTop);
    m->addWidget(txtMsg, 3, 1);
    m->addWidget(new QLabel(QStringLiteral("Estado"), mensaje), 4, 0, Qt::AlignTop);
    m->addWidget(txtStatus, 4, 1);
    raiz->addWidget(mensaje, 1);

    auto* botones = new QHBoxLayout;
    botones->addStretch(1);
    cmdSend = new QPushButton(QStringLiteral("&Enviar"), this);
    cmdSend->setObjectName(QStringLiteral("cmdSend"));
    cmdExit = new QPushButton(QStringLiteral("Salir"), this);
    cmdExit->setObjectName(QStringLiteral("cmdExit"));
    botones->addWidget(cmdSend);
    botones->addWidget(cmdExit);
    raiz->addLayout(botones);

    connect(cmdSend, &QPushButton::clicked, this, [this] { enviar(); });
    connect(cmdExit, &QPushButton::clicked, this, &QDialog::reject);
    connect(cmdBrowse, &QPushButton::clicked, this, [this] { elige_adjuntos(); });
    connect(cmdAgregar, &QPushButton::clicked, this, [this] { crearPlantilla(); });
    connect(cmdEliminar, &QPushButton::clicked, this, [this] { borrarPlantilla(); });
    connect(cmbPlantilla, qOverload<int>(&QComboBox::activated), this,
            [this](int i) { elige_plantilla(i); });
    connect(cmbPlantilla->lineEdit(), &QLineEdit::textEdited, this,
            [this](const QString& t) { plantilla_tecleada(t); });
    resize(640, 600);
    carga();
}

void frmCorreos::carga() {
    EstadoPrograma& e = estado();
    permitido_ = permiso_usuario(e.UsuarioActual, QStringLiteral("C141"));
    // Read once: an opener that hands nothing over must not get the last one's attachment.
    const QString adjunto = e.CorreoAdjunto, direccion = e.CorreoDireccion;
    e.CorreoAdjunto.clear();
    e.CorreoDireccion.clear();
    if (!permitido_) return;
    try {
        if (const auto c = correo_usuario(e.UsuarioActual)) {
            usuario_ = e.UsuarioActual;
            guardada_ = c->cuenta;
            txtServer->setText(c->cuenta.servidor);
            TXTPORT->setText(c->cuenta.puerto > 0 ? QString::number(c->cuenta.puerto) : QString());
            txtUserName->setText(c->cuenta.usuario);
            // The stored password stays out of the window; an empty box sends it while the
            // account on screen is the stored one.
            txtFrom->setText(c->mail);
            txtBCC->setText(c->mail);
            chkSSL->setChecked(c->cuenta.ssl);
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
    if (visible && rehusa()) return;
    QDialog::setVisible(visible);
}

void frmCorreos::llenarCombo() {
    cmbPlantilla->clear();
    cmbPlantilla->addItem(QStringLiteral("0 - [Sin Seleccionar]"));
    try {
        for (const PlantillaCorreo& p : plantillas_correo())
            cmbPlantilla->addItem(QString::number(p.id) + QStringLiteral(" - ") + p.asunto);
    } catch (const std::exception&) {
        // The list keeps its first entry.
    }
    cmbPlantilla->setCurrentIndex(0);
}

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
    llenarCombo();
}

void frmCorreos::borrarPlantilla() {
    try {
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
        this, QStringLiteral("Select File Attachment(s)"), QString(),
        QStringLiteral("All Files (*.*);;HTML Files (*.htm *.html *.shtml);;Images (*.bmp *.jpg *.gif)"));
    for (const QString& f : ficheros) {
        QString t = txtAttach->text();
        txtAttach->setText(t.isEmpty() ? f : t + QLatin1Char(';') + f);
    }
}

void frmCorreos::enviar() {
    txtStatus->clear();
    const auto para = direcciones(txtTo->text());
    const auto cc = direcciones(txtCC->text());
    const auto bcc = direcciones(txtBCC->text());
    const auto de = direcciones(txtFrom->text());
    if (!para || !cc || !bcc || !de || de->size() != 1 || para->isEmpty()) {
        estado_linea(QStringLiteral("Revise las direcciones de correo."));
        return;
    }
    CuentaCorreo cuenta;
    cuenta.servidor = txtServer->text().trimmed();
    cuenta.puerto = TXTPORT->text().toInt();
    cuenta.usuario = txtUserName->text();
    cuenta.clave = txtPassword->text();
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
    m.html = cuerpo_html(txtMsg->toPlainText(), firma_);
    for (const QString& a : txtAttach->text().split(QLatin1Char(';'), Qt::SkipEmptyParts))
        m.adjuntos << a.trimmed();
    mensajes().puntero(Puntero::Espera);
    const ResultadoCorreo r = envia_correo(cuenta, m, [this](const QString& l) { estado_linea(l); });
    mensajes().puntero(Puntero::Normal);
    if (!r.enviado) {
        estado_linea(QStringLiteral("Error ") + QString::number(r.numero) + QStringLiteral(": ") +
                     r.descripcion);
        return;
    }
    renueva_clave_correo(usuario_, cuenta.clave);
    MsgBox(QStringLiteral("Mensaje enviado satisfactoriamente"), Botones::Aceptar,
           Icono::Informacion, titulo_programa());
    accept();
}

}  // namespace tarnex
