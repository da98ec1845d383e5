/*
 * Checks that a secret saved as a setting is stored encrypted under a per-user key file and comes
 * back intact. The tests write with guarda_secreto or SaveSetting and read with lee_secreto or
 * lee_conexion_mysql, while cifra_secreto and descifra_secreto exercise the step between. A
 * recurring rule is that std::nullopt means a value exists but cannot be decrypted, while an empty
 * string means absent or stored empty. The key file is shared state within a test: encrypting
 * makes it when it is missing, so removing it in between changes the key.
 */
#include "PruebaTarnex.h"
#include "core/base/ErrorTarnex.h"
#include "core/config/SecretoGuardado.h"
#include "core/services/Mysql.h"
#include "core/config/Configuracion.h"

#include <QDir>
#include <QFile>

using namespace tarnex;

namespace {

class SecretoGuardado : public pruebas::PruebaTarnex {
protected:
    QString fichero_clave() const { return carpeta_configuracion() + "/clave_usuario"; }
};

const QString Seccion = QStringLiteral("Instalación");
const QString Clave = QStringLiteral("MySQLClave");

}  // namespace

TEST_F(SecretoGuardado, SecretsAreStoredEncryptedAndReadBack) {
    guarda_secreto("Instalación", "MySQLClave", "s3creto ñ");
    const QString guardado = GetSetting("Instalación", "MySQLClave");
    EXPECT_TRUE(es_secreto_cifrado(guardado));
    EXPECT_FALSE(guardado.contains("s3creto"));
    EXPECT_NE(cifra_secreto("s3creto ñ", Seccion, Clave), guardado);   // a fresh nonce every time
    EXPECT_EQ(lee_secreto("Instalación", "MySQLClave"), "s3creto ñ");
    EXPECT_EQ(lee_conexion_mysql().clave, "s3creto ñ");

    // The key file is the user's alone, and written whole: nothing else is left beside it but the
    // lock file of its making, which stays for good.
    const QFile::Permissions p = QFile::permissions(fichero_clave());
    EXPECT_TRUE(p & QFile::ReadOwner);
    EXPECT_FALSE(p & (QFile::ReadGroup | QFile::ReadOther));
    EXPECT_EQ(QFile(fichero_clave()).size(), 32);
    const QStringList junto = QDir(carpeta_configuracion()).entryList(QDir::Files);
    for (const QString& f : junto)
        EXPECT_TRUE(f == "clave_usuario" || f == "clave_usuario.lock" || f.endsWith(".ini")) << f.toStdString();
}

TEST_F(SecretoGuardado, OldClearValuesPassAndDamagedOnesCannotBeDecrypted) {
    EXPECT_EQ(descifra_secreto("antigua", Seccion, Clave), "antigua");
    EXPECT_EQ(cifra_secreto("", Seccion, Clave), "");
    QString g = cifra_secreto("clave", Seccion, Clave);
    // Choosing between 'A' and 'B' by the present character guarantees the text really changes,
    // whatever the random nonce produced.
    g[g.size() - 3] = g[g.size() - 3] == 'A' ? 'B' : 'A';   // tampered ciphertext or tag
    EXPECT_EQ(descifra_secreto(g, Seccion, Clave), std::nullopt);
    // The prefix alone marks the value as encrypted, so a malformed rest must give nullopt and not
    // pass through as an old clear value.
    EXPECT_EQ(descifra_secreto("$aes256gcm$basura", Seccion, Clave), std::nullopt);

    // Made under another user's key.
    const QString ajeno = cifra_secreto("clave", Seccion, Clave);
    // With the file gone the next encryption has to make another key, so ajeno is well formed but
    // belongs to a key that no longer exists.
    QFile::remove(fichero_clave());
    cifra_secreto("otra", Seccion, Clave);   // a new key
    EXPECT_EQ(descifra_secreto(ajeno, Seccion, Clave), std::nullopt);
}

TEST_F(SecretoGuardado, CannotDecryptIsToldApartFromEmpty) {
    EXPECT_EQ(lee_secreto(Seccion, Clave), "");            // absent
    guarda_secreto(Seccion, Clave, "");
    EXPECT_EQ(lee_secreto(Seccion, Clave), "");            // stored empty
    SaveSetting(Seccion, Clave, "$aes256gcm$AAAA$AAAA");
    EXPECT_EQ(lee_secreto(Seccion, Clave), std::nullopt);  // stored, unreadable
    EXPECT_EQ(lee_conexion_mysql().clave, std::nullopt);
}

TEST_F(SecretoGuardado, AValueCopiedUnderAnotherSettingDoesNotDecrypt) {
    guarda_secreto(Seccion, Clave, "de la base");
    const QString guardado = GetSetting(Seccion, Clave);
    // Each pair differs from the original in one way: section, name, accent or letter case. The
    // last one moves the "M" across the boundary, so both pairs join to "InstalaciónMySQLClave"
    // and only a binding that keeps section and name apart rejects it.
    const std::pair<QString, QString> otros[] = {
        {"Correo", "Clave"}, {Seccion, "MySQLUsuario"}, {"Instalacion", Clave},
        {Seccion, "mysqlclave"}, {Seccion + "M", "ySQLClave"},
    };
    for (const auto& [seccion, clave] : otros) {
        SaveSetting(seccion, clave, guardado);
        EXPECT_EQ(lee_secreto(seccion, clave), std::nullopt)
            << seccion.toStdString() << "/" << clave.toStdString();
    }
    EXPECT_EQ(lee_secreto(Seccion, Clave), "de la base");
}

TEST_F(SecretoGuardado, TheKeyFileIsKeptNotReplaced) {
    const QString g = cifra_secreto("clave", Seccion, Clave);
    QFile f(fichero_clave());
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray antes = f.readAll();
    f.close();
    cifra_secreto("otra", Seccion, Clave);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), antes);
    f.close();
    EXPECT_EQ(descifra_secreto(g, Seccion, Clave), "clave");

    // A damaged key file is reported and left as it is, never silently replaced.
    QFile::setPermissions(fichero_clave(), QFile::ReadOwner | QFile::WriteOwner);
    // Five bytes take the place of the 32-byte key. Encrypting must then throw, decrypting must
    // give nullopt, and the size of 5 checked at the end shows that neither call rewrote the file.
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write("corta");
    f.close();
    EXPECT_THROW(cifra_secreto("x", Seccion, Clave), ErrorTarnex);
    EXPECT_EQ(descifra_secreto(g, Seccion, Clave), std::nullopt);
    EXPECT_EQ(QFile(fichero_clave()).size(), 5);
}
