#include "PruebaTarnex.h"
#include "core/config/Configuracion.h"
#include "core/services/Mysql.h"

#include <QSqlDatabase>

using namespace tarnex;

using PruebaMySQL = pruebas::PruebaTarnex;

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
    EXPECT_EQ(lee_conexion_mysql().puerto, 3306);
    SaveSetting("Instalación", "MySQLPuerto", " 3307 ");
    EXPECT_EQ(lee_conexion_mysql().puerto, 3307);
}
