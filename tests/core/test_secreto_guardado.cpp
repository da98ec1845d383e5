#include "PruebaTarnex.h"
#include "core/config/SecretoGuardado.h"
#include "core/services/Mysql.h"
#include "core/config/Configuracion.h"

#include <QFile>

using namespace tarnex;

class SecretoGuardado : public pruebas::PruebaTarnex {};

TEST_F(SecretoGuardado, SecretsAreStoredEncryptedAndReadBack) {
    guarda_secreto("Instalación", "MySQLClave", "s3creto ñ");
    const QString guardado = GetSetting("Instalación", "MySQLClave");
    EXPECT_TRUE(es_secreto_cifrado(guardado));
    EXPECT_FALSE(guardado.contains("s3creto"));
    EXPECT_NE(cifra_secreto("s3creto ñ"), guardado);   // a fresh nonce every time
    EXPECT_EQ(lee_secreto("Instalación", "MySQLClave"), "s3creto ñ");
    EXPECT_EQ(lee_conexion_mysql().clave, "s3creto ñ");

    // The key file is the user's alone.
    const QFile::Permissions p = QFile::permissions(carpeta_configuracion() + "/clave_usuario");
    EXPECT_TRUE(p & QFile::ReadOwner);
    EXPECT_FALSE(p & (QFile::ReadGroup | QFile::ReadOther));
}

TEST_F(SecretoGuardado, OldClearValuesPassAndDamagedOnesGiveNothing) {
    EXPECT_EQ(descifra_secreto("antigua"), "antigua");
    EXPECT_EQ(cifra_secreto(""), "");
    QString g = cifra_secreto("clave");
    g[g.size() - 3] = g[g.size() - 3] == 'A' ? 'B' : 'A';   // tampered ciphertext or tag
    EXPECT_EQ(descifra_secreto(g), "");
    EXPECT_EQ(descifra_secreto("$aes256gcm$basura"), "");

    // Made under another user's key.
    const QString ajeno = cifra_secreto("clave");
    QFile::remove(carpeta_configuracion() + "/clave_usuario");
    cifra_secreto("otra");   // a new key
    EXPECT_EQ(descifra_secreto(ajeno), "");
}
