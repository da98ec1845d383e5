/*
 * Reads the stored password of a company or a user, asks for it at a masked prompt only when one
 * is set, and compares the two. verifica_contrasena_empresa does the work for both other company
 * checks; what it accepts is remembered for the run, and then a clear-text value is replaced by
 * its digest. The user check remembers nothing, so each call asks again.
 */
#include "core/services/ComprobacionContrasenas.h"

#include "core/data/BaseDatos.h"
#include "core/data/ModBasedatos.h"
#include "core/codec/ClaveSegura.h"
#include "core/base/EstadoPrograma.h"
#include "core/text/Formato.h"
#include "core/base/Mensajes.h"
#include "core/text/MensajesEstandar.h"
#include "core/services/FicherosEmpresa.h"

namespace tarnex {

namespace {

// The password typed at the masked prompt; cancelling counts as the empty answer.
QString pide_contrasena(const QString& pregunta) {
    return mensajes().pide_texto(pregunta, titulo_programa(), QString(), true).value_or(QString());
}

QString texto_de(const QVariant& v) { return v.isNull() ? QString() : v.toString(); }

// An accepted clear-text password is stored again as a digest of the text typed. A failure
// (a read-only or locked file) leaves the clear text, to be replaced at the next check.
void cifra_contrasena_empresa(const QString& fichero, const QString& almacenada,
                              const QString& tecleada) {
    if (tiene_forma_de_digesto(almacenada)) return;
    try {
        auto bd = BaseDatos::abre(fichero);
        auto rs = bd->OpenRecordset(QStringLiteral("Datos Empresa"), TipoRecordset::Tabla);
        rs->MoveFirst();
        // The file was closed during the prompt, so the password may have been changed meanwhile
        // from elsewhere; writing now would put the old one back.
        if (texto_de(rs->valor(QStringLiteral("Contraseña"))) != almacenada) return;
        rs->Edit();
        rs->fija(QStringLiteral("Contraseña"), cifra_clave(tecleada));
        rs->Update();
    } catch (const std::exception&) {
        // Kept in clear until the next check succeeds in writing it.
    }
}

}  // namespace

ResultadoContrasena verifica_contrasena_empresa(const QString& fichero) {
    try {
        QString almacenada, codigo, nombre;
        {
            auto bd = BaseDatos::abre(fichero, true);
            auto rs = bd->OpenRecordset(QStringLiteral("Datos Empresa"), TipoRecordset::Tabla);
            rs->MoveFirst();
            almacenada = texto_de(rs->valor(QStringLiteral("Contraseña")));
            // Code and name serve only to word the question, so they are read only when there is
            // one to ask.
            if (!almacenada.isEmpty()) {
                codigo = formatea(rs->valor(QStringLiteral("Codigo")));
                nombre = formatea(rs->valor(QStringLiteral("Nombre")));
            }
        }   // the file is let go before the question waits for the user
        if (almacenada.isEmpty()) return ResultadoContrasena::Aceptada;
        const QString tecleada = pide_contrasena(
            QStringLiteral("Introduzca la contraseña para la empresa ") + QLatin1Char('\n') +
            codigo + QStringLiteral(" - ") + nombre);
        // Cancelling has no result of its own: it reaches this comparison as an empty text.
        if (!clave_coincide(almacenada, tecleada)) return ResultadoContrasena::Rechazada;
        // Remembered before the rewriting, which swallows its own failures: a file that cannot be
        // written still gives Aceptada.
        recuerda_clave_aceptada(ambito_empresa(fichero));
        cifra_contrasena_empresa(fichero, almacenada, tecleada);
        return ResultadoContrasena::Aceptada;
    } catch (const std::exception& e) {
        muestra_error(e);
        return ResultadoContrasena::Fallo;
    }
}

bool comprueba_contrasena_empresa() {
    // Rechazada and Fallo both become false here.
    return verifica_contrasena_empresa(estado().FicheroEmpresa) == ResultadoContrasena::Aceptada;
}

bool permite_leer_empresa(const QString& fichero) {
    const QString ruta = ruta_fichero_empresa(fichero);
    // verifica_contrasena_empresa does not look at what was accepted earlier in the run; without
    // empresa_legible first, the user would be asked again at each read.
    if (ruta.isEmpty() || empresa_legible(ruta)) return true;
    switch (verifica_contrasena_empresa(ruta)) {
    case ResultadoContrasena::Aceptada:
        return true;
    case ResultadoContrasena::Rechazada:
        MsgBox(QStringLiteral("Contraseña de empresa incorrecta."), Botones::Aceptar, Icono::Informacion);
        return false;
    // Nothing more to show: the error was told where it was caught.
    case ResultadoContrasena::Fallo:
        break;
    }
    return false;
}

// An unknown user, a wrong password and a failed read all give false; of these only the failed
// read has shown a message.
bool comprueba_contrasena_usuario(const QString& usuario) {
    try {
        QString almacenada, nombre;
        {
            auto bd = base_datos_usuarios(true);
            auto rs = busca_clave(*bd, QStringLiteral("Usuarios"), usuario);
            if (rs->NoMatch()) return false;
            almacenada = texto_de(rs->valor(QStringLiteral("Contraseña")));
            // The prompt names the user as the record holds it, not as the caller passed it.
            nombre = texto_de(rs->valor(QStringLiteral("Usuario")));
        }
        if (almacenada.isEmpty()) return true;
        const QString tecleada = pide_contrasena(
            QStringLiteral("Introduzca la contraseña para el usuario ") + nombre +
            QLatin1Char(':'));
        return clave_coincide(almacenada, tecleada);
    } catch (const std::exception& e) {
        muestra_error(e);
        return false;
    }
}

}  // namespace tarnex
