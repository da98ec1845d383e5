/*
 * Reads, saves, duplicates and deletes rows of the Usuarios table, and builds or tests the mail
 * account kept in them. A save or a copy first loads the stored row into a Guardado, settles
 * rights and both passwords from it and from what was typed, and only then writes inside a
 * Transaccion confirmed as the last step. An untouched password box arrives as an optional without
 * value, and the stored password is then the source. Mail passwords are encrypted under the
 * upper-cased user code, so reading one takes the code of the row it came from. correo_usuario
 * catches nothing, so its callers receive the database exceptions.
 */
#include "users/GestionUsuarios.h"

#include "core/base/EstadoPrograma.h"
#include "core/base/Mensajes.h"
#include "core/codec/ClaveSegura.h"
#include "core/config/SecretoGuardado.h"
#include "core/data/BaseDatos.h"
#include "core/data/ModBasedatos.h"
#include "core/data/PermisosUsuario.h"
#include "core/data/modLog.h"
#include "core/text/Formato.h"
#include "core/text/MensajesEstandar.h"
#include "users/BaseUsuarios.h"
#include "users/DatosEmpresa.h"

namespace tarnex {

namespace {

// NULL and empty text both come out empty, so the isEmpty() tests and the comparisons in
// misma_cuenta need no separate NULL case.
QString texto(const QVariant& v) { return v.isNull() ? QString() : v.toString(); }

// What a stored row holds of what the window cannot show.
struct Guardado {
    bool existe = false;
    // Both passwords are held exactly as stored: contrasena may be a digest or old clear text, and
    // pass_correo may be encrypted or clear. They are converted only when used or written.
    QString contrasena, pass_correo, smtp, puerto, usuario_correo;
    // One entry per code of codigos_derechos() when the row exists, otherwise empty; value() on a
    // missing code gives false, that is, not granted.
    QMap<QString, bool> derechos;
};

// An empty code or an absent row gives a default Guardado with existe false, not an error.
// Database exceptions go on to the caller.
Guardado lee_guardado(BaseDatos& bd, const QString& usuario) {
    Guardado g;
    if (usuario.isEmpty()) return g;
    auto rs = busca_clave(bd, QStringLiteral("Usuarios"), usuario);
    if (rs->NoMatch()) return g;
    g.existe = true;
    g.contrasena = texto(rs->valor(QStringLiteral("Contraseña")));
    g.pass_correo = texto(rs->valor(QStringLiteral("PASS CORREO")));
    g.smtp = texto(rs->valor(QStringLiteral("SMTP")));
    g.puerto = texto(rs->valor(QStringLiteral("PUERTO")));
    g.usuario_correo = texto(rs->valor(QStringLiteral("USUARIO CORREO")));
    for (const QString& d : codigos_derechos()) {
        const QVariant v = rs->valor(d);
        g.derechos[d] = !v.isNull() && v.toBool();
    }
    return g;
}

// The stored mail password follows the account only while it points at the same server.
bool misma_cuenta(const Guardado& g, const FichaUsuario& f) {
    // The comparison is exact: case counts and the port is compared as text, so "465" and "465 "
    // are different accounts and the stored password is not reused.
    return g.existe && g.smtp == f.smtp && g.puerto == f.puerto &&
           g.usuario_correo == f.usuario_correo;
}

QString contrasena_a_guardar(const Guardado& g, const ClaveTecleada& tecleada) {
    // A typed empty text clears the password, while an untouched box falls through to the stored
    // one.
    if (tecleada) return tecleada->isEmpty() ? QString() : cifra_clave(*tecleada);
    // A digest goes back unchanged: digesting it again would no longer match what the user types.
    if (g.contrasena.isEmpty() || es_clave_cifrada(g.contrasena)) return g.contrasena;
    return cifra_clave(g.contrasena);   // an old clear-text password becomes a digest
}

// The mail password is bound to the user it belongs to, so that a stored value copied onto another
// row does not decrypt there.
const QString SeccionCorreo = QStringLiteral("Usuarios PASS CORREO");

QString clave_correo_de(const Guardado& g, const QString& usuario) {
    if (g.pass_correo.isEmpty()) return {};
    // `usuario` must be the code of the row `g` was read from. A value that does not decrypt under
    // it gives an empty string, which callers cannot tell from no password at all.
    return descifra_secreto(g.pass_correo, SeccionCorreo, usuario.toUpper()).value_or(QString());
}

QString correo_a_guardar(const Guardado& g, const QString& origen, const FichaUsuario& f,
                         const ClaveTecleada& tecleada) {
    // Two codes take part: `origen` decrypts and the code in `f` encrypts. Copying user "u1" to
    // "u2" reads the password under "U1" and stores it under "U2"; passing the stored text along
    // as it is would leave it unreadable in the new row.
    const QString destino = f.usuario.toUpper();
    if (tecleada) return cifra_secreto(*tecleada, SeccionCorreo, destino);
    // With another server, port or account and no password typed, the stored one is dropped, so it
    // is never sent to a server it was not saved for.
    if (!misma_cuenta(g, f)) return {};
    return cifra_secreto(clave_correo_de(g, origen), SeccionCorreo, destino);
}

// A right the current user lacks keeps its stored value (No when there is none).
QMap<QString, bool> derechos_a_guardar(const FichaUsuario& f, const Guardado& destino,
                                       const QMap<QString, bool>& propios) {
    // With a current user who holds C162 but not C163, C162 takes the window's value and C163 the
    // stored one, whatever the window says. If `propios` is empty, nothing from the window is
    // taken.
    QMap<QString, bool> r;
    for (const QString& d : codigos_derechos())
        r[d] = propios.value(d) ? f.derechos.value(d) : destino.derechos.value(d);
    return r;
}

// The user holds a right that the current user does not.
bool fuera_de_alcance(const Guardado& g, const QMap<QString, bool>& propios) {
    // Only granted rights count. An empty `propios`, as after a failed read, puts every user with
    // at least one right out of reach.
    for (auto it = g.derechos.begin(); it != g.derechos.end(); ++it)
        if (it.value() && !propios.value(it.key())) return true;
    return false;
}

// The caller must have put the recordset in AddNew or Edit, and must call Update afterwards.
void escribe_fila(Recordset& rs, const FichaUsuario& f, const QMap<QString, bool>& derechos,
                  const QString& contrasena, const QString& pass_correo, bool con_codigo) {
    // The code is written only for a new row; a change leaves the stored key as it is.
    if (con_codigo) rs.fija(QStringLiteral("Usuario"), f.usuario);
    rs.fija(QStringLiteral("Nombre"), f.nombre);
    rs.fija(QStringLiteral("Contraseña"), contrasena);
    for (auto it = derechos.begin(); it != derechos.end(); ++it) rs.fija(it.key(), it.value());
    rs.fija(QStringLiteral("SMTP"), f.smtp);
    rs.fija(QStringLiteral("USUARIO CORREO"), f.usuario_correo);
    rs.fija(QStringLiteral("PASS CORREO"), pass_correo);
    rs.fija(QStringLiteral("MAIL"), f.mail);
    rs.fija(QStringLiteral("AUTH"), f.auth);
    rs.fija(QStringLiteral("SSL"), f.ssl ? 1 : 0);
    rs.fija(QStringLiteral("PUERTO"), f.puerto);
    // The column may be missing from the table; the signature is then not stored and the rest of
    // the row still is.
    if (rs.posicion_campo(QStringLiteral("firma")) >= 0) rs.fija(QStringLiteral("firma"), f.firma);
}

// cuenta_usuarios answers MaximoUsuarios when it cannot count, so a failed read also ends in this
// message. The 10 in the text is fixed and does not follow the constant.
bool limite_alcanzado(const QString& titulo) {
    if (cuenta_usuarios() < MaximoUsuarios) return false;
    MsgBox(QStringLiteral("No se pueden añadir más de 10 usuarios."), Botones::Aceptar,
           Icono::Informacion, titulo);
    return true;
}

// Shows the refusal itself, so callers just return.
bool tiene_permiso(const char* derecho) {
    if (permiso_usuario(estado().UsuarioActual, QString::fromLatin1(derecho))) return true;
    muestra_sin_permiso();
    return false;
}

}  // namespace

std::vector<std::pair<QString, QString>> lista_usuarios() {
    // Declared outside the try: if reading fails halfway, the error is shown and the users read so
    // far are returned.
    std::vector<std::pair<QString, QString>> r;
    try {
        auto bd = base_datos_usuarios(true);
        auto rs = bd->OpenRecordset(QStringLiteral("Usuarios"), TipoRecordset::Tabla);
        if (rs->RecordCount() > 0)
            for (rs->MoveFirst(); !rs->Eof(); rs->MoveNext())
                r.emplace_back(formatea(rs->valor(QStringLiteral("Usuario"))),
                               formatea(rs->valor(QStringLiteral("Nombre"))));
    } catch (const std::exception& e) {
        muestra_error(e);
    }
    return r;
}

int cuenta_usuarios() {
    try {
        auto bd = base_datos_usuarios(true);
        return bd->valor_consulta(QStringLiteral("SELECT COUNT(*) FROM [Usuarios]")).toInt();
    } catch (const std::exception&) {
        return MaximoUsuarios;   // unreadable: nothing more is added
    }
}

std::optional<FichaUsuario> lee_ficha_usuario(const QString& usuario) {
    try {
        auto bd = base_datos_usuarios(true);
        auto rs = busca_clave(*bd, QStringLiteral("Usuarios"), usuario);
        // An absent user gives no value silently; only an exception shows a message.
        if (rs->NoMatch()) return std::nullopt;
        FichaUsuario f;
        f.usuario = formatea(rs->valor(QStringLiteral("Usuario")));
        f.nombre = formatea(rs->valor(QStringLiteral("Nombre")));
        for (const QString& d : codigos_derechos()) {
            const QVariant v = rs->valor(d);
            f.derechos[d] = !v.isNull() && v.toBool();
        }
        f.smtp = texto(rs->valor(QStringLiteral("SMTP")));
        f.usuario_correo = texto(rs->valor(QStringLiteral("USUARIO CORREO")));
        f.mail = texto(rs->valor(QStringLiteral("MAIL")));
        f.puerto = texto(rs->valor(QStringLiteral("PUERTO")));
        f.auth = rs->valor(QStringLiteral("AUTH")).toInt();   // empty reads 0
        // Any number other than 0 becomes 1.
        f.ssl = rs->valor(QStringLiteral("SSL")).toInt() ? 1 : 0;
        if (rs->posicion_campo(QStringLiteral("firma")) >= 0)
            f.firma = texto(rs->valor(QStringLiteral("firma")));
        f.tiene_contrasena = !texto(rs->valor(QStringLiteral("Contraseña"))).isEmpty();
        // Looks at the stored text without decrypting it, so a mail password that no longer
        // decrypts still counts as set.
        f.tiene_contrasena_correo = !texto(rs->valor(QStringLiteral("PASS CORREO"))).isEmpty();
        return f;
    } catch (const std::exception& e) {
        muestra_error(e);
        return std::nullopt;
    }
}

QMap<QString, bool> derechos_usuario_actual() {
    try {
        auto bd = base_datos_usuarios(true);
        return lee_guardado(*bd, estado().UsuarioActual).derechos;
    } catch (const std::exception&) {
        // An empty map means no rights held: guarda_usuario then grants nothing and refuses to
        // change a user who holds any right.
        return {};
    }
}

bool guarda_usuario(const FichaUsuario& ficha, bool nuevo, const ClaveTecleada& contrasena,
                    const ClaveTecleada& contrasena_correo, const QString& titulo_ventana) {
    if (nuevo && falta_campo(ficha.usuario, QStringLiteral("Usuario:"), titulo_ventana)) return false;
    if (falta_campo(ficha.nombre, QStringLiteral("Nombre:"), titulo_ventana)) return false;
    if (!nuevo && !tiene_permiso("C163")) return false;
    try {
        auto bd = base_datos_usuarios();
        // Read once, so the check of reach and the rights written below go by the same answer.
        const QMap<QString, bool> propios = derechos_usuario_actual();
        // Stays at its defaults for a new user, so untouched password boxes store empty passwords
        // and rights the current user lacks are stored as No.
        Guardado g;
        if (!nuevo) {
            g = lee_guardado(*bd, ficha.usuario);
            // The user may have been deleted since the window loaded it; the exception is shown by
            // the catch below.
            if (!g.existe)
                throw ErrorTarnex(errores::SinRegistroActual,
                                  QStringLiteral("No hay ningún registro activo"));
            if (fuera_de_alcance(g, propios)) {
                muestra_sin_permiso();
                return false;
            }
        } else {
            if (limite_alcanzado(titulo_ventana)) return false;
            if (lee_guardado(*bd, ficha.usuario).existe) {
                MsgBox(QStringLiteral("Este usuario ya existe."), Botones::Aceptar,
                       Icono::Informacion, titulo_ventana);
                return false;
            }
        }
        // Both passwords are worked out before the transaction starts, so a failure here leaves no
        // write begun.
        const QString clave = contrasena_a_guardar(g, contrasena);
        // The row keeps its code, so the same one decrypts and encrypts.
        const QString correo = correo_a_guardar(g, ficha.usuario, ficha, contrasena_correo);
        Transaccion tr(*bd);
        std::unique_ptr<Recordset> rs;
        if (nuevo) {
            rs = bd->OpenRecordset(QStringLiteral("Usuarios"), TipoRecordset::Tabla);
            rs->AddNew();
        } else {
            rs = busca_clave(*bd, QStringLiteral("Usuarios"), ficha.usuario);
            rs->Edit();
        }
        escribe_fila(*rs, ficha, derechos_a_guardar(ficha, g, propios), clave, correo, nuevo);
        rs->Update();
        rs->Close();
        // Last step on purpose: an exception in any write above leaves the block with the
        // transaction unconfirmed.
        tr.confirma();
        return true;
    } catch (const std::exception& e) {
        muestra_error(e);
        return false;
    }
}

bool elimina_usuario(const QString& usuario, const QString& nombre, const QString& titulo_ventana) {
    if (!tiene_permiso("C164")) return false;
    // Compared without case, so the supervisor's code is refused however it is written.
    if (usuario.compare(QString::fromLatin1(UsuarioSupervisor), Qt::CaseInsensitive) == 0) {
        MsgBox(QStringLiteral("Imposible eliminar el usuario con este código."), Botones::Aceptar,
               Icono::Informacion, titulo_ventana);
        return false;
    }
    try {
        auto bd = base_datos_usuarios();
        const Guardado g = lee_guardado(*bd, usuario);
        if (!g.existe)
            throw ErrorTarnex(errores::SinRegistroActual, QStringLiteral("No hay ningún registro activo"));
        if (fuera_de_alcance(g, derechos_usuario_actual())) {
            muestra_sin_permiso();
            return false;
        }
        // Asked before the transaction opens, so none is held while the user thinks.
        if (MsgBox(QStringLiteral("Confirma la eliminación del usuario \n") + usuario +
                       QStringLiteral(" - ") + nombre,
                   Botones::SiNo, Icono::Pregunta, titulo_ventana) != Respuesta::Si)
            return false;
        Transaccion tr(*bd);
        // Looked up again because the row may have gone while the question was on screen.
        auto rs = busca_clave(*bd, QStringLiteral("Usuarios"), usuario);
        if (rs->NoMatch())
            throw ErrorTarnex(errores::SinRegistroActual, QStringLiteral("No hay ningún registro activo"));
        rs->Delete();
        rs->Close();
        tr.confirma();
        return true;
    } catch (const std::exception& e) {
        muestra_error(e);
        return false;
    }
}

QString duplica_usuario(const FichaUsuario& ficha, const QString& origen, bool anadiendo,
                        const ClaveTecleada& contrasena, const ClaveTecleada& contrasena_correo,
                        const QString& titulo_ventana) {
    if (!tiene_permiso("C162")) return {};
    if (anadiendo && falta_campo(ficha.usuario, QStringLiteral("Usuario:"), titulo_ventana)) return {};
    if (falta_campo(ficha.nombre, QStringLiteral("Nombre:"), titulo_ventana)) return {};
    // A cancelled question and an empty answer both end as an empty code, which returns without a
    // message. The cut comes before the check for an existing user, so a 23-character answer is
    // checked and stored as its first 20.
    const QString codigo = mensajes()
                               .pide_texto(QStringLiteral("Introduzca el nuevo usuario: "),
                                           titulo_ventana, QString(), false)
                               .value_or(QString())
                               .left(20);
    if (codigo.isEmpty()) return {};
    try {
        auto bd = base_datos_usuarios();
        if (lee_guardado(*bd, codigo).existe) {
            MsgBox(QStringLiteral("Ya existe un usuario con ese código."), Botones::Aceptar,
                   Icono::Informacion, titulo_ventana);
            return {};
        }
        if (limite_alcanzado(titulo_ventana)) return {};
        const Guardado g = lee_guardado(*bd, origen);
        FichaUsuario copia = ficha;
        // Must precede correo_a_guardar, which encrypts under the code found in `copia`.
        copia.usuario = codigo;
        const QString clave = contrasena_a_guardar(g, contrasena);
        const QString correo = correo_a_guardar(g, origen, copia, contrasena_correo);
        Transaccion tr(*bd);
        auto rs = bd->OpenRecordset(QStringLiteral("Usuarios"), TipoRecordset::Tabla);
        rs->AddNew();
        // An empty Guardado is passed instead of `g`: rights the current user lacks become No in
        // the copy and are not inherited from `origen`.
        escribe_fila(*rs, copia, derechos_a_guardar(copia, Guardado{}, derechos_usuario_actual()),
                     clave, correo, true);
        rs->Update();
        rs->Close();
        tr.confirma();
    } catch (const std::exception& e) {
        muestra_error(e);
        return {};
    }
    // The user is already stored here, so a failing log shows its error but the new code is still
    // returned.
    try {
        escribe_log(QStringLiteral("DUPLICADO"), QStringLiteral("usuario "), codigo);
    } catch (const std::exception& e) {
        muestra_error(e);
    }
    return codigo;
}

// Only server, port, ssl and auth change, and an unknown name changes nothing. When the result
// differs from the stored account, a mail password left untouched is not kept on saving.
bool aplica_plantilla_correo(const QString& plantilla, FichaUsuario& ficha) {
    if (plantilla == QLatin1String("Personalizado")) {
        ficha.smtp.clear();
        ficha.puerto.clear();
        ficha.ssl = 0;
        ficha.auth = 1;
    } else if (plantilla == QLatin1String("Gmail")) {
        // Gmail's implicit TLS port: a ticked box means implicit TLS.
        ficha.smtp = QStringLiteral("smtp.gmail.com");
        ficha.puerto = QStringLiteral("465");
        ficha.ssl = 1;
        ficha.auth = 2;
    } else if (plantilla == QLatin1String("Hotmail")) {
        // Outlook offers submission with STARTTLS only, which an unticked box requires.
        ficha.smtp = QStringLiteral("smtp-mail.outlook.com");
        ficha.puerto = QStringLiteral("587");
        ficha.ssl = 0;
        ficha.auth = 2;
    } else {
        return false;
    }
    return true;
}

QString cuerpo_prueba_correo(const QString& firma) {
    QString f = firma;
    // The pair goes first: replacing "\n" before it would turn "a\r\nb" into "a\r<br>b" and leave
    // a stray carriage return.
    f.replace(QStringLiteral("\r\n"), QStringLiteral("<br>"));
    f.replace(QLatin1Char('\n'), QStringLiteral("<br>"));
    return QStringLiteral("Prueba de correo ") + f;
}

std::optional<ResultadoCorreo> prueba_correo(const FichaUsuario& ficha, const QString& origen,
                                             const ClaveTecleada& contrasena_correo,
                                             const std::function<void(const QString&)>& estado,
                                             const EnvioPrueba& envio) {
    bool ok = false;
    const int puerto = ficha.puerto.trimmed().toInt(&ok);
    // " 587 " passes as 587, while "abc", "0" and "70000" return no value before anything is sent.
    if (!ok || puerto <= 0 || puerto > 65535) return std::nullopt;
    CuentaCorreo c;
    c.servidor = ficha.smtp;
    c.puerto = puerto;
    c.usuario = ficha.usuario_correo;
    c.ssl = ficha.ssl != 0;
    c.autenticacion = ficha.auth;
    if (contrasena_correo) {
        c.clave = *contrasena_correo;
    } else {
        try {
            auto bd = base_datos_usuarios(true);
            const Guardado g = lee_guardado(*bd, origen);
            // Otherwise the password stays empty and the message is still sent.
            if (misma_cuenta(g, ficha)) c.clave = clave_correo_de(g, origen);
        } catch (const std::exception&) {
            // No stored password: the server refuses or asks none.
        }
    }
    MensajeCorreo m;
    m.remitente = ficha.mail;
    m.destinatarios = {ficha.mail};
    m.asunto = QStringLiteral("Tarnex Viradiz - Mensaje enviado con exito");
    m.html = cuerpo_prueba_correo(ficha.firma);
    const ResultadoCorreo r = envio ? envio(c, m) : envia_correo(c, m, estado);
    // Only a password taken from the row is worth renewing; a typed one may not be stored yet. An
    // empty one makes the call return at once.
    if (r.enviado && !contrasena_correo) renueva_clave_correo(origen, c.clave);
    return r;
}

std::optional<CorreoUsuario> correo_usuario(const QString& usuario) {
    auto bd = base_datos_usuarios(true);
    auto rs = busca_clave(*bd, QStringLiteral("Usuarios"), usuario);
    if (rs->NoMatch()) return std::nullopt;
    // Gives the account columns and the password as stored; `rs` stays open for the columns
    // Guardado does not hold.
    const Guardado g = lee_guardado(*bd, usuario);
    CorreoUsuario c;
    c.cuenta.servidor = g.smtp;
    // Text that is not a number reads as port 0.
    c.cuenta.puerto = g.puerto.trimmed().toInt();
    c.cuenta.usuario = g.usuario_correo;
    c.cuenta.clave = clave_correo_de(g, usuario);
    c.cuenta.ssl = a_largo(formatea(rs->valor(QStringLiteral("SSL")))) != 0;
    c.cuenta.autenticacion = a_largo(formatea(rs->valor(QStringLiteral("AUTH"))));
    c.mail = texto(rs->valor(QStringLiteral("MAIL")));
    c.firma = texto(rs->valor(QStringLiteral("firma")));
    return c;
}

void renueva_clave_correo(const QString& usuario, const QString& usada) {
    if (usuario.isEmpty() || usada.isEmpty()) return;
    try {
        auto bd = base_datos_usuarios();
        auto rs = busca_clave(*bd, QStringLiteral("Usuarios"), usuario);
        if (rs->NoMatch()) return;
        const QString guardada = texto(rs->valor(QStringLiteral("PASS CORREO")));
        // Writes only if the column still holds, in clear, the very text the server accepted; a
        // password changed meanwhile or already encrypted is left alone.
        if (guardada != usada || es_secreto_cifrado(guardada)) return;
        // Encrypted before Edit, so a failure here leaves the row untouched.
        const QString cifrada = cifra_secreto(usada, SeccionCorreo, usuario.toUpper());
        rs->Edit();
        rs->fija(QStringLiteral("PASS CORREO"), cifrada);
        rs->Update();
    } catch (const std::exception&) {
        // Left clear until the next use or save.
    }
}

}  // namespace tarnex
