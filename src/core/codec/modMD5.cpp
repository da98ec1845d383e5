/*
 * Turns a text into its MD5 digest in hexadecimal through Qt's QCryptographicHash.
 */
#include "core/codec/modMD5.h"

#include <QCryptographicHash>

namespace tarnex {

QString Md5Hex(const QString& texto) {
    return QString::fromLatin1(
        QCryptographicHash::hash(texto.toUtf8(), QCryptographicHash::Md5).toHex());
}

}  // namespace tarnex
