#include "core/codec/ClaveSegura.h"

#include "core/base/ErrorTarnex.h"
#include "core/base/EstadoPrograma.h"

#include <QByteArray>
#include <QFileInfo>
#include <QSet>
#include <QStringList>

#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/rand.h>

namespace tarnex {

Servicio<void(const std::function<void()>&)> servicio_calculo_digesto("calculo de digestos", "core/widgets");

namespace {

const QString Prefijo = QStringLiteral("$pbkdf2-sha256$");
// Any value in this family is a digest, well formed or not; no clear-text password starts so.
const QString PrefijoFamilia = QStringLiteral("$pbkdf2-");
constexpr int LongitudSal = 16;
constexpr int LongitudDigesto = 32;
// Bounds on a stored iteration count, so that a damaged or crafted value cannot hang the check.
constexpr int IteracionesMinimas = 1000;
constexpr int IteracionesMaximas = 10000000;

struct ClaveDesglosada {
    int iteraciones = 0;
    QByteArray sal;
    QByteArray digesto;
};

bool desglosa(const QString& almacenada, ClaveDesglosada& d) {
    if (!almacenada.startsWith(Prefijo)) return false;
    const QStringList partes = almacenada.mid(Prefijo.size()).split(QLatin1Char('$'));
    if (partes.size() != 3) return false;
    const QString& it = partes[0];
    if (it.isEmpty() || it.size() > 8) return false;
    for (QChar c : it)
        if (c < QLatin1Char('0') || c > QLatin1Char('9')) return false;
    d.iteraciones = it.toInt();
    if (d.iteraciones < IteracionesMinimas || d.iteraciones > IteracionesMaximas) return false;
    const auto sal = QByteArray::fromBase64Encoding(partes[1].toLatin1(),
                                                    QByteArray::AbortOnBase64DecodingErrors);
    const auto dig = QByteArray::fromBase64Encoding(partes[2].toLatin1(),
                                                    QByteArray::AbortOnBase64DecodingErrors);
    if (!sal || !dig) return false;
    if (sal.decoded.size() < 8 || dig.decoded.size() != LongitudDigesto) return false;
    d.sal = sal.decoded;
    d.digesto = dig.decoded;
    return true;
}

QByteArray deriva(const QString& texto, const QByteArray& sal, int iteraciones) {
    const QByteArray clave = texto.toUtf8();
    QByteArray salida(LongitudDigesto, '\0');
    int ok = 0;
    const auto calcula = [&] {
        ok = PKCS5_PBKDF2_HMAC(clave.constData(), static_cast<int>(clave.size()),
                               reinterpret_cast<const unsigned char*>(sal.constData()),
                               static_cast<int>(sal.size()), iteraciones, EVP_sha256(),
                               LongitudDigesto, reinterpret_cast<unsigned char*>(salida.data()));
    };
    if (servicio_calculo_digesto) servicio_calculo_digesto(calcula);
    else calcula();
    if (ok != 1) throw ErrorTarnex(errores::ErrorEntradaSalida, "No se pudo calcular la clave");
    return salida;
}

bool iguales(const QByteArray& a, const QByteArray& b) {
    if (a.size() != b.size()) return false;
    return CRYPTO_memcmp(a.constData(), b.constData(), static_cast<size_t>(a.size())) == 0;
}

QSet<QString>& aceptadas() {
    return estado().ClavesAceptadas;
}

}  // namespace

QString cifra_clave(const QString& texto, int iteraciones) {
    if (iteraciones < IteracionesMinimas || iteraciones > IteracionesMaximas)
        iteraciones = IteracionesClave;
    QByteArray sal(LongitudSal, '\0');
    if (RAND_bytes(reinterpret_cast<unsigned char*>(sal.data()), LongitudSal) != 1)
        throw ErrorTarnex(errores::ErrorEntradaSalida, "No se pudo obtener una sal aleatoria");
    const QByteArray digesto = deriva(texto, sal, iteraciones);
    return Prefijo + QString::number(iteraciones) + QLatin1Char('$') +
           QString::fromLatin1(sal.toBase64()) + QLatin1Char('$') +
           QString::fromLatin1(digesto.toBase64());
}

bool es_clave_cifrada(const QString& almacenada) {
    ClaveDesglosada d;
    return desglosa(almacenada, d);
}

bool tiene_forma_de_digesto(const QString& almacenada) {
    return almacenada.startsWith(PrefijoFamilia, Qt::CaseInsensitive);
}

bool clave_coincide(const QString& almacenada, const QString& tecleada) {
    if (almacenada.isEmpty()) return false;
    ClaveDesglosada d;
    if (desglosa(almacenada, d)) {
        try {
            return iguales(deriva(tecleada, d.sal, d.iteraciones), d.digesto);
        } catch (const ErrorTarnex&) {
            return false;
        }
    }
    // A damaged digest (cut short by a narrow field, edited by hand) opens nothing: taken as
    // clear text, typing the stored value back would be the password.
    if (tiene_forma_de_digesto(almacenada)) return false;
    // An old clear-text password: exact text, letter case counting.
    return iguales(almacenada.toUtf8(), tecleada.toUtf8());
}

void recuerda_clave_aceptada(const QString& ambito) { aceptadas().insert(ambito); }

bool clave_aceptada(const QString& ambito) { return aceptadas().contains(ambito); }

void olvida_claves_aceptadas() { aceptadas().clear(); }

QString ambito_empresa(const QString& fichero) {
    // Company files all live in the program folder and are told apart without regard to letter
    // case, so the bare name, upper-cased, names the company wherever the name came from.
    return QStringLiteral("empresa:") + QFileInfo(fichero.trimmed()).fileName().toUpper();
}

}  // namespace tarnex
