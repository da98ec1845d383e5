#pragma once

// The records of the flat bank files: fixed-length records in Windows-1252, each ended by CR LF,
// gathered whole for the delivery that writes the file with the record of its receipts
// (EntregaFicheros): a file that is not finished is never there.

#include <QByteArray>
#include <QString>
#include <stdexcept>

namespace tarnex {

// A run that must not write its file (bad amounts, bad accounts, a bad name): the text says why,
// in the program's own words.
class RemesaRechazada : public std::runtime_error {
public:
    explicit RemesaRechazada(const QString& texto)
        : std::runtime_error(texto.toStdString()), texto_(texto) {}
    const QString& texto() const { return texto_; }

private:
    QString texto_;
};

// Text left-aligned in `ancho` characters: padded with blanks, cut when longer.
QString alfanumerico(const QString& texto, int ancho);
// A whole number right-aligned with leading zeros in `ancho` digits.
QString numerico(qint64 valor, int ancho);

// The folder's file: a plain name, kept inside the folder.
QString ruta_en_carpeta(const QString& carpeta, const QString& nombre);
// The folder exists and a file can be made in it.
bool carpeta_escribible(const QString& carpeta);

class FicheroRegistros {
public:
    explicit FicheroRegistros(int longitud) : longitud_(longitud) {}
    // One record, padded with blanks (or cut) to the record length.
    void escribe(const QString& registro);
    // The file's bytes.
    const QByteArray& contenido() const { return bytes_; }

private:
    QByteArray bytes_;
    int longitud_;
};

}  // namespace tarnex
