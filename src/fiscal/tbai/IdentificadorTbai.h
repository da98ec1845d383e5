#pragma once

// The TicketBAI identifier of an invoice and the address its QR code carries, both closed by the
// agencies' CRC-8 check code.

#include <QByteArray>
#include <QDate>
#include <QString>

namespace tarnex {

// CRC-8 of the bytes: polynomial 0x07, initial value 0, not reflected, no final XOR.
quint8 crc8_tbai(const QByteArray& datos);
// The check code of a text (its UTF-8 bytes) as the three digits the agencies print ("007").
QString codigo_control_tbai(const QString& texto);

// "TBAI-" + NIF + "-" + issue date "DDMMYY" + "-" + the first 13 characters of SignatureValue +
// "-" + the check code of the 36 characters before it.
QString identificador_tbai(const QString& nif, const QDate& fecha, const QString& firma);

// The QR address: base + "?id=" + identifier + "&s=" + series + "&nf=" + number + "&i=" + total
// + "&cr=" + the check code of everything before "&cr="; values percent-encoded in UTF-8.
QString url_qr_tbai(const QString& base, const QString& identificador, const QString& serie,
                    const QString& numero, const QString& total);

}  // namespace tarnex
