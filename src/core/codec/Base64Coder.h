#pragma once

#include <QByteArray>
#include <QString>

namespace tarnex {

// Standard Base64 (RFC 4648, section 4, with "=" padding, on one line) over a
// one-byte-per-character view of the text: the TicketBAI batches carry their JSON and their signed
// invoices this way.

// Number of the two decoding errors (the base number of application-defined errors).
constexpr long ErrorBase64 = -2147221504;

// Each UTF-16 unit becomes one byte: its code up to 255, "?" above.
QByteArray TextoABytes(const QString& texto);
// Each byte becomes the character of the same code (U+0000 to U+00FF).
QString BytesATexto(const QByteArray& bytes);

QString CodificarBase64Bytes(const QByteArray& bytes);
// Throws ErrorTarnex(ErrorBase64, ...) when the length is not a multiple of 4 or a character is not
// of the alphabet. Any number of trailing "=" is accepted; a text of "=" alone gives no bytes.
QByteArray DecodificarBase64Bytes(const QString& texto);

QString CodificarBase64Texto(const QString& texto);
// The empty text gives the empty text without any check; errors as DecodificarBase64Bytes.
QString DecodificarBase64Texto(const QString& texto);

}  // namespace tarnex
