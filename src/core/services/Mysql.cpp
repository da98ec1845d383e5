#include "core/services/Mysql.h"

#include "core/config/SecretoGuardado.h"
#include "core/base/Mensajes.h"
#include "core/config/Configuracion.h"

#include <QSqlDatabase>
#include <QSqlQuery>
#include <QSqlRecord>

namespace tarnex {

namespace {
const QString Seccion = QStringLiteral("Instalación");
const QString NombreConexion = QStringLiteral("tarnex_prueba_mysql");
}  // namespace

ConexionMySQL lee_conexion_mysql() {
    ConexionMySQL c;
    c.servidor = GetSetting(Seccion, QStringLiteral("MySQLServidor")).trimmed();
    bool ok = false;
    const int puerto = GetSetting(Seccion, QStringLiteral("MySQLPuerto")).trimmed().toInt(&ok);
    if (ok && puerto > 0 && puerto < 65536) c.puerto = puerto;
    c.base_datos = GetSetting(Seccion, QStringLiteral("MySQLBaseDatos"));
    c.usuario = GetSetting(Seccion, QStringLiteral("MySQLUsuario"));
    c.clave = lee_secreto(Seccion, QStringLiteral("MySQLClave"));
    return c;
}

bool ProbarConexionMySQL() {
    const ConexionMySQL c = lee_conexion_mysql();
    if (c.servidor.isEmpty()) return false;
    // Trying an empty password instead would only tell the server that a log-in failed.
    if (!c.clave) return false;
    if (!QSqlDatabase::isDriverAvailable(QStringLiteral("QMYSQL"))) return false;

    bool correcta = false;
    QString nombre;
    {
        // Every test starts a fresh connection; each value goes to the driver on its own.
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QMYSQL"), NombreConexion);
        db.setHostName(c.servidor);
        db.setPort(c.puerto);
        db.setDatabaseName(c.base_datos);
        db.setUserName(c.usuario);
        db.setPassword(*c.clave);
        db.setConnectOptions(QStringLiteral("MYSQL_OPT_CONNECT_TIMEOUT=10"));
        if (db.open()) {
            QSqlQuery q(db);
            q.setForwardOnly(true);
            if (q.exec(QStringLiteral("select * from `Usuarios`")) && q.next()) {
                const int campo = q.record().indexOf(QStringLiteral("nombre"));
                if (campo >= 0) {
                    nombre = q.value(campo).toString();
                    correcta = true;
                }
            }
            q.finish();
            db.close();
        }
    }
    QSqlDatabase::removeDatabase(NombreConexion);

    if (correcta) {
        MsgBox(nombre, Botones::Aceptar);
        MsgBox(QStringLiteral("todo ok"), Botones::Aceptar);
    }
    return correcta;
}

}  // namespace tarnex
