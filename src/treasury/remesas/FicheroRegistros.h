#pragma once

// The records of the flat bank files: fixed-length records in Windows-1252, each ended by CR LF,
// gathered whole for the delivery that writes the file with the record of its receipts
// (EntregaFicheros): a file that is not finished is never there.

#include "core/base/ErrorTarnex.h"
#include "core/codec/JuegoCaracteres.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

namespace tarnex {

// A run that must not write its file (bad amounts, bad accounts, a bad name): the text says why,
// in the program's own words.
class RemesaRechazada : public Rechazo {
public:
    using Rechazo::Rechazo;
};

// Text in the file's set (a_juego), left-aligned in `ancho` bytes of the file: padded with blanks,
// cut when longer. A name or address goes through texto_en_juego first.
QString alfanumerico(const QString& texto, int ancho, JuegoCaracteres juego);
// The refusal of a file whose debtors' names have nothing left in its set: one line for each
// receipt, naming it and the name as stored.
QString rechazo_sin_nombre(const QStringList& recibos);

// A whole number right-aligned with leading zeros in `ancho` digits.
QString numerico(qint64 valor, int ancho);

// The folder's file: a plain name, kept inside the folder.
QString ruta_en_carpeta(const QString& carpeta, const QString& nombre);
// The folder exists and a file can be made in it.
bool carpeta_escribible(const QString& carpeta);

// What keeps the bytes from being a file of `longitud`-byte records in that set, each ended by
// CR LF, in the user's words; empty when every record is right.
QString errores_registros(const QByteArray& bytes, int longitud, JuegoCaracteres juego);

class FicheroRegistros {
public:
    FicheroRegistros(int longitud, JuegoCaracteres juego) : longitud_(longitud), juego_(juego) {}
    // One record, its free end padded with blanks to the record length. A longer one is kept as
    // it is, for the check to refuse: cut, it would lose the fields at its end unseen.
    void escribe(const QString& registro);
    // The file's bytes, read back record by record before they go to the bank: a record of
    // another length or with a character outside the set refuses the file (RemesaRechazada).
    QByteArray comprobado() const;

private:
    QByteArray bytes_;
    int longitud_;
    JuegoCaracteres juego_;
};

}  // namespace tarnex
