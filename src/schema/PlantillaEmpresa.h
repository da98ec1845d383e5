#pragma once

// The files the program writes for itself in its folder: the update database of default document
// formats "ACT3213.MDB" and the template company "MODELO.MDB" (the base tables brought up by the
// upgrade chain). Each carries the version of the program's tables and formats it was written
// from; a newer program writes it again. A company already made is never rewritten: the chain
// brings it up. Each file is written from the script the build made of it (GuionPlantilla.h)
// when the program carries one made with its own chain and formats, else as described below.

#include <QString>
#include <QStringList>
#include <functional>
#include <vector>

namespace tarnex {

class BaseDatos;

inline const char* const FicheroModelo = "MODELO.MDB";

// Default document formats that an area adds to the update database: `escribe` stores its rows
// in [Formatos Impresion Documentos] and [Campos Impresion Documentos]. Raise `version` whenever
// they change. The same name again replaces them; an empty `escribe` takes them away.
void registra_formatos_predeterminados(const QString& nombre, int version,
                                       std::function<void(BaseDatos&)> escribe);

// An area's default formats for an update database, and the version they are written from.
struct FormatosPredeterminados {
    QString nombre;
    int version = 0;
    std::function<void(BaseDatos&)> escribe;
};
// Writes an update database: `crea_tablas` makes its tables, then every writer stores its
// formats, in one transaction, stamped with the version the program writes now. The file is
// written under a temporary name and put in place only when whole; false after a failure (its
// message shown), the file already there left as it was.
bool escribe_base_actualizacion(const QString& fichero,
                                const std::function<void(BaseDatos&)>& crea_tablas,
                                const std::vector<FormatosPredeterminados>& formatos);

// The default formats registered for both update databases ("name version"), in order.
QStringList formatos_registrados();
// The version the program writes now (base tables, chain and default formats).
int version_plantillas();
// The version a file was written from; -1 when it is missing or cannot be read.
int version_fichero(const QString& fichero);

// Write the file whole under a temporary name and put it in place; false after a failure (its
// message shown), the file already there left as it was.
bool escribe_act3213(const QString& fichero = QString::fromLatin1("ACT3213.MDB"));
bool escribe_modelo(const QString& fichero = QString::fromLatin1(FicheroModelo));

// Start-up: writes "ACT3213.MDB" and then "MODELO.MDB" when missing or older than the program.
void escribe_plantillas_si_faltan();

// Registers everything this area adds to the program at start-up (the steps of the chain).
void registra_esquema();

}  // namespace tarnex
