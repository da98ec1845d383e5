/*
 * Turns text and bytes into Base64 and back, one character of text standing for one byte. The text
 * functions are thin layers over the byte ones and share no state. The decoder checks length,
 * padding and alphabet itself before Qt decodes, so a refusal reaches the caller as ErrorTarnex.
 */
#include "core/codec/Base64Coder.h"

#include "core/base/ErrorTarnex.h"

namespace tarnex {

namespace {

bool es_del_alfabeto(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '+' ||
           c == '/';
}

[[noreturn]] void caracter_no_valido() {
    throw ErrorTarnex(ErrorBase64, QStringLiteral("Illegal character in Base64 encoded data."));
}

}  // namespace

QByteArray TextoABytes(const QString& texto) {
    QByteArray bytes(texto.size(), Qt::Uninitialized);
    for (qsizetype i = 0; i < texto.size(); ++i) {
        // A character outside the basic plane is two UTF-16 units here, so it gives two "?".
        const char16_t c = texto.at(i).unicode();
        bytes[i] = c <= 0xFF ? static_cast<char>(c) : '?';
    }
    return bytes;
}

QString BytesATexto(const QByteArray& bytes) {
    return QString::fromLatin1(bytes);
}

QString CodificarBase64Bytes(const QByteArray& bytes) {
    return QString::fromLatin1(bytes.toBase64());
}

QByteArray DecodificarBase64Bytes(const QString& texto) {
    // A character above U+00FF arrives as "?", which is outside the alphabet, so it is refused
    // below.
    QByteArray entrada = TextoABytes(texto);
    if (entrada.size() % 4 != 0) {
        throw ErrorTarnex(
            ErrorBase64,
            QStringLiteral("Length of Base64 encoded input string is not a multiple of 4."));
    }
    // Every trailing "=" goes; what remains must be whole groups, or a group cut after two or
    // three characters.
    qsizetype fin = entrada.size();
    while (fin > 0 && entrada.at(fin - 1) == '=') --fin;
    entrada.truncate(fin);
    // One leftover character carries 6 bits, too few for a byte. "QUI=====" is cut to "QUI",
    // passes, and is padded to "QUI=", which gives "AB"; "A===" is cut to "A" and stops here.
    if (fin % 4 == 1) caracter_no_valido();
    for (char c : std::as_const(entrada)) {
        if (!es_del_alfabeto(c)) caracter_no_valido();
    }
    // Qt's strict decoding wants the canonical padding back.
    while (entrada.size() % 4 != 0) entrada.append('=');
    auto resultado = QByteArray::fromBase64Encoding(
        entrada, QByteArray::Base64Encoding | QByteArray::AbortOnBase64DecodingErrors);
    if (!resultado) caracter_no_valido();
    return *resultado;
}

QString CodificarBase64Texto(const QString& texto) {
    return CodificarBase64Bytes(TextoABytes(texto));
}

QString DecodificarBase64Texto(const QString& texto) {
    if (texto.isEmpty()) return {};
    return BytesATexto(DecodificarBase64Bytes(texto));
}

}  // namespace tarnex
