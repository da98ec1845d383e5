/*
 * Checks the MySQL connection test, ProbarConexionMySQL, and the reading of its settings,
 * lee_conexion_mysql. The first test runs a private MariaDB server: ServidorMariaDB builds a data
 * folder, picks a port, starts the process and repeats its root setup until it goes through. The
 * test then writes address, port, user, database and password into the settings, which is how they
 * reach the code under test. The other two tests need no server: one looks at missing or refused
 * connections, the other at how the port text is read.
 */
#include "PruebaTarnex.h"
#include "core/config/Configuracion.h"
#include "core/config/SecretoGuardado.h"
#include "core/services/Mysql.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHostAddress>
#include <QProcess>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QStandardPaths>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QThread>
#include <memory>

using namespace tarnex;

namespace {

// The system's temporary folder, taken before a test points TMPDIR into its own folder: the
// server's socket path must stay short.
const QString TemporalSistema = QDir::tempPath();

// Looks in PATH first and then in the sbin folders, which an ordinary user's PATH often leaves
// out. The result is empty when neither search finds the program, and arranca turns that into its
// reason for not starting.
QString programa_mariadb(const QString& nombre) {
    QString r = QStandardPaths::findExecutable(nombre);
    if (r.isEmpty()) r = QStandardPaths::findExecutable(nombre, {"/usr/sbin", "/usr/local/sbin"});
    return r;
}

// A MariaDB server of its own for one test: a fresh data folder, 127.0.0.1 on a free port, a
// database "gestion" whose [Usuarios] holds one row, and the user "gestion" with the password
// "secreta". Stopped, within a bounded time, when it goes.
class ServidorMariaDB {
public:
    // Empty when the server started; otherwise why it could not.
    QString arranca() {
        // Both programs are needed: the first one fills the data folder, the second one serves it.
        const QString instala = programa_mariadb("mariadb-install-db");
        const QString servidor = programa_mariadb("mariadbd");
        if (instala.isEmpty() || servidor.isEmpty())
            return "mariadb-server is not installed (scripts/install-deps.sh installs it)";
        dir_ = std::make_unique<QTemporaryDir>(TemporalSistema + "/mdb_XXXXXX");
        if (!dir_->isValid()) return "no temporary folder for the server";
        const QString datos = dir_->filePath("datos");
        // A folder we made belongs to us: owned by root means we run as root, where both
        // programs must be told to stay root.
        const bool root = QFileInfo(dir_->path()).ownerId() == 0;
        const QStringList usuario = root ? QStringList{"--user=root"} : QStringList{};

        QProcess inst;
        inst.setProcessChannelMode(QProcess::MergedChannels);
        // With the "normal" method root has no password, and prepara counts on that: it gives a
        // user name and no password.
        inst.start(instala, QStringList{"--no-defaults", "--datadir=" + datos,
                                        "--auth-root-authentication-method=normal",
                                        "--skip-test-db"} + usuario);
        // The exit code means something only if the program ended within the two minutes. After a
        // timeout it is killed and waited for, so that the output read next is complete. Only the
        // last 2000 bytes go into the message, as the cause tends to be at the end.
        if (!inst.waitForFinished(120000) || inst.exitCode() != 0) {
            inst.kill();
            inst.waitForFinished(5000);
            return "mariadb-install-db failed: " + QString::fromLocal8Bit(inst.readAll().right(2000));
        }

        QTcpServer libre;
        // Port 0 asks the system for any free port. The listener is closed straight away, because
        // mariadbd has to bind that same number itself.
        if (!libre.listen(QHostAddress::LocalHost, 0)) return "no free port on 127.0.0.1";
        puerto_ = libre.serverPort();
        libre.close();
        socket_ = dir_->filePath("s.sock");
        servidor_.setProcessChannelMode(QProcess::MergedChannels);
        servidor_.start(servidor, QStringList{"--no-defaults", "--datadir=" + datos,
                                              "--socket=" + socket_,
                                              "--port=" + QString::number(puerto_),
                                              "--bind-address=127.0.0.1", "--skip-name-resolve",
                                              "--pid-file=" + dir_->filePath("pid"),
                                              "--log-error=" + dir_->filePath("error.log"),
                                              "--tmpdir=" + dir_->path(), "--skip-log-bin",
                                              "--innodb-buffer-pool-size=16M"} +
                                      usuario);
        if (!servidor_.waitForStarted(30000)) return "mariadbd did not start";

        // Ready when root gets in through the socket.
        const QDeadlineTimer plazo(60000);
        QString error;
        while (!plazo.hasExpired()) {
            // A server that has already ended will not answer later, so the loop gives up without
            // using the rest of the minute.
            if (servidor_.state() == QProcess::NotRunning) break;
            error = prepara();
            if (error.isEmpty()) return {};
            QThread::msleep(200);
        }
        // The server is stopped before its log is read, so the tail also holds what it wrote while
        // closing.
        para();
        QFile log(dir_->filePath("error.log"));
        const QString registro = log.open(QIODevice::ReadOnly) ? QString::fromLocal8Bit(log.readAll().right(2000)) : QString();
        return "mariadbd did not get ready: " + error + "\n" + registro;
    }

    int puerto() const { return puerto_; }

    // Can be called more than once: with no process running it returns at once, so the destructor
    // does nothing after an explicit call. The polite request comes first and gives the server 30
    // seconds to close its files; only then is it killed.
    void para() {
        if (servidor_.state() == QProcess::NotRunning) return;
        servidor_.terminate();
        if (!servidor_.waitForFinished(30000)) {
            servidor_.kill();
            servidor_.waitForFinished(10000);
        }
    }

    ~ServidorMariaDB() { para(); }

private:
    // Creates the databases, the table and the user; empty when done.
    QString prepara() {
        const QString nombre = "prueba_mariadb_root";
        QString error;
        {
            // The handle and the query live in this inner block so that both are gone before
            // removeDatabase. Qt warns that a connection is still in use if either of them
            // outlives it.
            QSqlDatabase db = QSqlDatabase::addDatabase("QMYSQL", nombre);
            db.setUserName("root");
            // The socket serves for the root setup, while the code under test comes in over TCP.
            // The five seconds bound a single attempt, so that the loop in arranca can look at its
            // own deadline again.
            db.setConnectOptions("UNIX_SOCKET=" + socket_ + ";MYSQL_OPT_CONNECT_TIMEOUT=5");
            if (!db.open()) {
                error = db.lastError().text();
            } else {
                QSqlQuery q(db);
                for (const char* sql : {
                         "CREATE DATABASE gestion", "CREATE DATABASE vacia",
                         "CREATE TABLE gestion.Usuarios (id INT PRIMARY KEY, nombre VARCHAR(50))",
                         "INSERT INTO gestion.Usuarios VALUES (1, 'Ana Peña')",
                         "CREATE TABLE vacia.Usuarios (id INT PRIMARY KEY, nombre VARCHAR(50))",
                         "CREATE USER 'gestion'@'127.0.0.1' IDENTIFIED BY 'secreta'",
                         "GRANT SELECT ON gestion.* TO 'gestion'@'127.0.0.1'",
                         "GRANT SELECT ON vacia.* TO 'gestion'@'127.0.0.1'"}) {
                    if (!q.exec(sql)) {
                        // The failing statement goes in front of the server's text, since arranca
                        // reports just this one string.
                        error = QString(sql) + ": " + q.lastError().text();
                        break;
                    }
                }
                db.close();
            }
        }
        QSqlDatabase::removeDatabase(nombre);
        return error;
    }

    // Declared before servidor_, so it is destroyed after it: the folder must outlast the process
    // that writes there.
    std::unique_ptr<QTemporaryDir> dir_;
    QProcess servidor_;
    QString socket_;
    int puerto_ = 0;
};

using PruebaMySQL = pruebas::PruebaTarnex;

}  // namespace

TEST_F(PruebaMySQL, ConnectsToARealServerShowsTheFirstNameAndRefusesWhatItShould) {
    ASSERT_TRUE(QSqlDatabase::isDriverAvailable("QMYSQL"));
    ServidorMariaDB servidor;
    // A machine without a usable server skips the test, whereas a missing QMYSQL driver, checked
    // above, fails it.
    if (const QString por_que = servidor.arranca(); !por_que.isEmpty())
        GTEST_SKIP() << "No MariaDB server could be started here: " << por_que.toStdString();

    SaveSetting("Instalación", "MySQLServidor", "127.0.0.1");
    SaveSetting("Instalación", "MySQLPuerto", QString::number(servidor.puerto()));
    SaveSetting("Instalación", "MySQLUsuario", "gestion");
    const struct {
        const char* caso;
        const char* base;
        const char* clave;
        // This list also sets the expected return value: ProbarConexionMySQL must give true
        // exactly when messages are listed.
        QStringList mensajes;   // empty: the test fails quietly
    } casos[] = {
        {"right password", "gestion", "secreta", {"Ana Peña", "todo ok"}},
        {"wrong password", "gestion", "Secreta", {}},
        {"empty table", "vacia", "secreta", {}},
        {"no such database", "otra", "secreta", {}},
    };
    for (const auto& c : casos) {
        // Without this, the messages of the first case would still be there when the second one is
        // compared.
        msg.limpia();
        SaveSetting("Instalación", "MySQLBaseDatos", c.base);
        guarda_secreto("Instalación", "MySQLClave", c.clave);
        EXPECT_EQ(ProbarConexionMySQL(), !c.mensajes.isEmpty()) << c.caso;
        EXPECT_EQ(msg.textos_mostrados().join("|").toStdString(), c.mensajes.join("|").toStdString())
            << c.caso;
    }
    // Connections are registered by name for the whole program, so neither a success nor a failure
    // may leave this one behind.
    EXPECT_FALSE(QSqlDatabase::contains("tarnex_prueba_mysql"));
    servidor.para();
}

TEST_F(PruebaMySQL, FailedTestGivesFalseQuietly) {
    // Nothing configured: there is no built-in server to try.
    EXPECT_FALSE(ProbarConexionMySQL());
    // A server that refuses the connection.
    SaveSetting("Instalación", "MySQLServidor", "127.0.0.1");
    SaveSetting("Instalación", "MySQLPuerto", "1");
    SaveSetting("Instalación", "MySQLUsuario", "gestion");
    SaveSetting("Instalación", "MySQLClave", "x'; DROP TABLE Usuarios; --");
    EXPECT_FALSE(ProbarConexionMySQL());
    EXPECT_TRUE(msg.registro().empty());
    EXPECT_FALSE(QSqlDatabase::contains("tarnex_prueba_mysql"));
}

TEST_F(PruebaMySQL, SettingsDefaultToPort3306) {
    SaveSetting("Instalación", "MySQLPuerto", "abc");
    // Text that is not a number falls back to 3306, while the blanks around " 3307 " do no harm.
    EXPECT_EQ(lee_conexion_mysql().puerto, 3306);
    SaveSetting("Instalación", "MySQLPuerto", " 3307 ");
    EXPECT_EQ(lee_conexion_mysql().puerto, 3307);
}
