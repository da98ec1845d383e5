/*
 * Encrypts and decrypts single settings with OpenSSL's AES-256-GCM and moves them through
 * GetSetting and SaveSetting. Writing takes the clear text, the user's key, a new nonce and the
 * setting's own names, and makes one text of prefix, nonce and ciphertext; reading takes those
 * parts in again. The key is a file of 32 bytes in the settings folder, read at each use and made
 * by the first encryption that finds none. A failure while encrypting throws, while decrypting
 * answers with no value.
 */
#include "core/config/SecretoGuardado.h"

#include "core/base/ErrorTarnex.h"
#include "core/base/TurnoSistema.h"
#include "core/config/Configuracion.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QSaveFile>
#include <QStringList>
#include <openssl/evp.h>
#include <openssl/rand.h>

#include <memory>
#include <optional>

namespace tarnex {

namespace {

const QString Prefijo = QStringLiteral("$aes256gcm$");
constexpr int LargoClave = 32;
// OpenSSL's default nonce length for GCM, so neither direction sets a length on the context.
constexpr int LargoNonce = 12;
constexpr int LargoEtiqueta = 16;

// Frees the context on each way out, the throw in falla_clave included.
struct LiberaContexto {
    void operator()(EVP_CIPHER_CTX* c) const { EVP_CIPHER_CTX_free(c); }
};
using Contexto = std::unique_ptr<EVP_CIPHER_CTX, LiberaContexto>;

[[noreturn]] void falla_clave(const QString& detalle) {
    throw ErrorTarnex(errores::ErrorEntradaSalida,
                      QStringLiteral("No se puede usar la clave de cifrado del usuario: %1")
                          .arg(detalle));
}

QString fichero_clave() { return QDir(carpeta_configuracion()).filePath("clave_usuario"); }

// The key in the file, or no value when there is no file.
std::optional<QByteArray> lee_fichero_clave(const QString& ruta) {
    QFile f(ruta);
    if (!f.exists()) return std::nullopt;
    if (!f.open(QIODevice::ReadOnly)) falla_clave(f.errorString());
    const QByteArray k = f.readAll();
    // Any 32 bytes make a valid AES-256 key, so the length is all that can be checked. A read that
    // stops short ends here too.
    if (k.size() != LargoClave) falla_clave(QStringLiteral("el fichero de la clave está dañado"));
    return k;
}

// The user's key: read, or made on first use with owner-only permissions. A damaged key file is
// reported and left alone: replacing it would lose every secret stored under it for good.
QByteArray clave_usuario(bool crear) {
    const QString ruta = fichero_clave();
    if (const auto k = lee_fichero_clave(ruta)) return *k;
    // Reading never makes a key: a new one could not open anything already stored. The empty array
    // tells the caller there is none.
    if (!crear) return {};
    QDir().mkpath(carpeta_configuracion());
    // Two copies of the program may make the key at once; one writes it and both use that one.
    TurnoSistema turno;
    try {
        turno = espera_turno({ruta + QStringLiteral(".lock"), QStringLiteral("donde se guarda la clave de cifrado de este usuario"),
                              QStringLiteral("Esperando a que otra copia del programa cree la clave de cifrado ..."),
                              QStringLiteral("otra copia del programa está creando la clave")});
    } catch (const ErrorTarnex& e) {
        falla_clave(e.descripcion());
    }
    // Looked for again once the turn is held: another copy may have written the key during the
    // wait, and a second key would make the secrets stored under the first unreadable.
    if (const auto k = lee_fichero_clave(ruta)) return *k;

    QByteArray k(LargoClave, '\0');
    if (RAND_bytes(reinterpret_cast<unsigned char*>(k.data()), LargoClave) != 1)
        falla_clave(QStringLiteral("el sistema no da números aleatorios"));
    // Written whole or not at all: a key cut short would leave every secret unreadable.
    QSaveFile f(ruta);
    // The permissions are set before the key is written, so its bytes are never in a file open to
    // others. The file takes its final name only at commit.
    if (!f.open(QIODevice::WriteOnly) ||
        !f.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner) ||
        f.write(k) != LargoClave || !f.commit()) {
        // Taken before cancelWriting, which sets an error text of its own.
        const QString error = f.errorString();
        f.cancelWriting();
        falla_clave(error);
    }
    return k;
}

// What binds a secret to its setting: section and key, each preceded by its length.
QByteArray datos_asociados(const QString& seccion, const QString& clave) {
    const QByteArray s = seccion.toUtf8();
    const QByteArray c = clave.toUtf8();
    // Section "Mail" and key "Pass" give "4:Mail4:Pass". Without the lengths, "ab" with "c" and
    // "a" with "bc" would give the same bytes. Letter case counts here although GetSetting ignores
    // it, so a secret is read with its names spelt as when it was written.
    return QByteArray::number(s.size()) + ':' + s + QByteArray::number(c.size()) + ':' + c;
}

const unsigned char* bytes(const QByteArray& b) {
    return reinterpret_cast<const unsigned char*>(b.constData());
}

}  // namespace

bool es_secreto_cifrado(const QString& guardado) { return guardado.startsWith(Prefijo); }

QString cifra_secreto(const QString& texto, const QString& seccion, const QString& clave_ajuste) {
    if (texto.isEmpty()) return {};
    const QByteArray asociados = datos_asociados(seccion, clave_ajuste);
    const QByteArray clave = clave_usuario(true);
    // New for each encryption: GCM must not see the same nonce twice under one key. The same
    // password saved twice therefore gives two different stored texts.
    QByteArray nonce(LargoNonce, '\0');
    if (RAND_bytes(reinterpret_cast<unsigned char*>(nonce.data()), LargoNonce) != 1)
        falla_clave(QStringLiteral("el sistema no da números aleatorios"));
    const QByteArray claro = texto.toUtf8();
    // GCM's ciphertext is as long as the clear text, and the tag goes behind it: 10 bytes of text
    // need 26 here.
    QByteArray cifrado(claro.size() + LargoEtiqueta, '\0');
    auto* salida = reinterpret_cast<unsigned char*>(cifrado.data());

    Contexto ctx(EVP_CIPHER_CTX_new());
    int n = 0, fin = 0;
    // The order is fixed: key and nonce, associated data (no output buffer), text, end, and only
    // then the tag. The second update overwrites `n`, which ends up counting ciphertext bytes
    // alone.
    if (!ctx || EVP_EncryptInit_ex(ctx.get(), EVP_aes_256_gcm(), nullptr, bytes(clave),
                                   bytes(nonce)) != 1 ||
        EVP_EncryptUpdate(ctx.get(), nullptr, &n, bytes(asociados), asociados.size()) != 1 ||
        EVP_EncryptUpdate(ctx.get(), salida, &n, bytes(claro), claro.size()) != 1 ||
        EVP_EncryptFinal_ex(ctx.get(), salida + n, &fin) != 1 ||
        EVP_CIPHER_CTX_ctrl(ctx.get(), EVP_CTRL_GCM_GET_TAG, LargoEtiqueta,
                            salida + n + fin) != 1)
        falla_clave(QStringLiteral("el cifrado ha fallado"));
    cifrado.resize(n + fin + LargoEtiqueta);
    return Prefijo + QString::fromLatin1(nonce.toBase64()) + QLatin1Char('$') +
           QString::fromLatin1(cifrado.toBase64());
}

std::optional<QString> descifra_secreto(const QString& guardado, const QString& seccion,
                                        const QString& clave_ajuste) {
    if (!es_secreto_cifrado(guardado)) return guardado;
    const QStringList partes = guardado.mid(Prefijo.size()).split(QLatin1Char('$'));
    // Base64 has no "$", so a whole value splits into exactly the nonce and the ciphertext.
    if (partes.size() != 2) return std::nullopt;
    const auto n64 = QByteArray::fromBase64Encoding(partes[0].toLatin1(),
                                                    QByteArray::AbortOnBase64DecodingErrors);
    const auto c64 = QByteArray::fromBase64Encoding(partes[1].toLatin1(),
                                                    QByteArray::AbortOnBase64DecodingErrors);
    if (!n64 || !c64) return std::nullopt;
    const QByteArray nonce = n64.decoded;
    QByteArray cifrado = c64.decoded;
    if (nonce.size() != LargoNonce || cifrado.size() < LargoEtiqueta) return std::nullopt;
    QByteArray clave;
    try {
        clave = clave_usuario(false);
    } catch (const ErrorTarnex&) {
        return std::nullopt;
    }
    if (clave.isEmpty()) return std::nullopt;
    const QByteArray asociados = datos_asociados(seccion, clave_ajuste);

    // The tag is the last 16 bytes; it is cut off so that only ciphertext goes through the cipher.
    QByteArray etiqueta = cifrado.right(LargoEtiqueta);
    cifrado.chop(LargoEtiqueta);
    QByteArray claro(cifrado.size(), '\0');
    auto* salida = reinterpret_cast<unsigned char*>(claro.data());
    Contexto ctx(EVP_CIPHER_CTX_new());
    int n = 0, fin = 0;
    // EVP_DecryptFinal_ex is where the tag is compared. Until it returns 1 the bytes in `claro`
    // are unverified, and another key, setting name, nonce or ciphertext makes it fail.
    if (!ctx ||
        EVP_DecryptInit_ex(ctx.get(), EVP_aes_256_gcm(), nullptr, bytes(clave), bytes(nonce)) !=
            1 ||
        EVP_DecryptUpdate(ctx.get(), nullptr, &n, bytes(asociados), asociados.size()) != 1 ||
        EVP_DecryptUpdate(ctx.get(), salida, &n, bytes(cifrado), cifrado.size()) != 1 ||
        EVP_CIPHER_CTX_ctrl(ctx.get(), EVP_CTRL_GCM_SET_TAG, LargoEtiqueta, etiqueta.data()) !=
            1 ||
        EVP_DecryptFinal_ex(ctx.get(), salida + n, &fin) != 1)
        return std::nullopt;
    claro.resize(n + fin);
    return QString::fromUtf8(claro);
}

std::optional<QString> lee_secreto(const QString& seccion, const QString& clave) {
    return descifra_secreto(GetSetting(seccion, clave), seccion, clave);
}

// The encryption runs before SaveSetting is called, so when it throws the stored setting stays as
// it was.
void guarda_secreto(const QString& seccion, const QString& clave, const QString& texto) {
    SaveSetting(seccion, clave, cifra_secreto(texto, seccion, clave));
}

bool renueva_secreto(const QString& seccion, const QString& clave, const QString& usado) {
    const QString guardado = GetSetting(seccion, clave);
    if (guardado.isEmpty() || es_secreto_cifrado(guardado) || guardado != usado) return false;
    try {
        guarda_secreto(seccion, clave, usado);
        return true;
    } catch (const std::exception&) {
        return false;   // no key for this user now: tried again at the next use
    }
}

}  // namespace tarnex
