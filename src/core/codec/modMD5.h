#pragma once

#include <QString>

namespace tarnex {

// The digest seal of issued sales documents: the MD5 of the text's UTF-8 bytes (RFC 1321), as 32
// lower-case hexadecimal characters. Any length; every character counts.
QString Md5Hex(const QString& texto);

}  // namespace tarnex
