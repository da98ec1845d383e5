#include "core/config/SecretoGuardado.h"

#include "core/base/ErrorTarnex.h"
#include "core/config/Configuracion.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QStringList>
#include <openssl/evp.h>
#include <openssl/rand.h>

#include <memory>

namespace tarnex {

namespace {

const QString Prefijo = QStringLiteral("$aes256gcm$");
constexpr int LargoClave = 32;
constexpr int LargoNonce = 12;
constexpr int LargoEtiqueta = 16;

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

// The user's key: read, or made on first use with owner-only permissions.
QByteArray clave_usuario(bool crear) {
    QFile f(fichero_clave());
    if (f.open(QIODevice::ReadOnly)) {
        const QByteArray k = f.readAll();
        if (k.size() != LargoClave) falla_clave(QStringLiteral("el fichero de la clave está dañado"));
        return k;
    }
    if (!crear) return {};
    QDir().mkpath(carpeta_configuracion());
    QByteArray k(LargoClave, '\0');
    if (RAND_bytes(reinterpret_cast<unsigned char*>(k.data()), LargoClave) != 1)
        falla_clave(QStringLiteral("el sistema no da números aleatorios"));
    if (!f.open(QIODevice::WriteOnly | QIODevice::NewOnly,
                QFileDevice::ReadOwner | QFileDevice::WriteOwner) ||
        f.write(k) != LargoClave || !f.flush()) {
        f.remove();
        falla_clave(f.errorString());
    }
    return k;
}

const unsigned char* bytes(const QByteArray& b) {
    return reinterpret_cast<const unsigned char*>(b.constData());
}

}  // namespace

bool es_secreto_cifrado(const QString& guardado) { return guardado.startsWith(Prefijo); }

QString cifra_secreto(const QString& texto) {
    if (texto.isEmpty()) return {};
    const QByteArray clave = clave_usuario(true);
    QByteArray nonce(LargoNonce, '\0');
    if (RAND_bytes(reinterpret_cast<unsigned char*>(nonce.data()), LargoNonce) != 1)
        falla_clave(QStringLiteral("el sistema no da números aleatorios"));
    const QByteArray claro = texto.toUtf8();
    QByteArray cifrado(claro.size() + LargoEtiqueta, '\0');
    auto* salida = reinterpret_cast<unsigned char*>(cifrado.data());

    Contexto ctx(EVP_CIPHER_CTX_new());
    int n = 0, fin = 0;
    if (!ctx || EVP_EncryptInit_ex(ctx.get(), EVP_aes_256_gcm(), nullptr, bytes(clave),
                                   bytes(nonce)) != 1 ||
        EVP_EncryptUpdate(ctx.get(), salida, &n, bytes(claro), claro.size()) != 1 ||
        EVP_EncryptFinal_ex(ctx.get(), salida + n, &fin) != 1 ||
        EVP_CIPHER_CTX_ctrl(ctx.get(), EVP_CTRL_GCM_GET_TAG, LargoEtiqueta,
                            salida + n + fin) != 1)
        falla_clave(QStringLiteral("el cifrado ha fallado"));
    cifrado.resize(n + fin + LargoEtiqueta);
    return Prefijo + QString::fromLatin1(nonce.toBase64()) + QLatin1Char('$') +
           QString::fromLatin1(cifrado.toBase64());
}

QString descifra_secreto(const QString& guardado) {
    if (!es_secreto_cifrado(guardado)) return guardado;
    const QStringList partes = guardado.mid(Prefijo.size()).split(QLatin1Char('$'));
    if (partes.size() != 2) return {};
    const QByteArray nonce = QByteArray::fromBase64(partes[0].toLatin1());
    QByteArray cifrado = QByteArray::fromBase64(partes[1].toLatin1());
    if (nonce.size() != LargoNonce || cifrado.size() < LargoEtiqueta) return {};
    QByteArray clave;
    try {
        clave = clave_usuario(false);
    } catch (const ErrorTarnex&) {
        return {};
    }
    if (clave.isEmpty()) return {};

    QByteArray etiqueta = cifrado.right(LargoEtiqueta);
    cifrado.chop(LargoEtiqueta);
    QByteArray claro(cifrado.size(), '\0');
    auto* salida = reinterpret_cast<unsigned char*>(claro.data());
    Contexto ctx(EVP_CIPHER_CTX_new());
    int n = 0, fin = 0;
    if (!ctx ||
        EVP_DecryptInit_ex(ctx.get(), EVP_aes_256_gcm(), nullptr, bytes(clave), bytes(nonce)) !=
            1 ||
        EVP_DecryptUpdate(ctx.get(), salida, &n, bytes(cifrado), cifrado.size()) != 1 ||
        EVP_CIPHER_CTX_ctrl(ctx.get(), EVP_CTRL_GCM_SET_TAG, LargoEtiqueta, etiqueta.data()) !=
            1 ||
        EVP_DecryptFinal_ex(ctx.get(), salida + n, &fin) != 1)
        return {};
    claro.resize(n + fin);
    return QString::fromUtf8(claro);
}

QString lee_secreto(const QString& seccion, const QString& clave) {
    return descifra_secreto(GetSetting(seccion, clave));
}

void guarda_secreto(const QString& seccion, const QString& clave, const QString& texto) {
    SaveSetting(seccion, clave, cifra_secreto(texto));
}

}  // namespace tarnex
