#pragma once

#include <QString>
#include <QStringList>
#include <QVariant>

namespace tarnex {

// Company database files: one file per company in the program folder, named after its code with at
// least two digits and the extension ExtensionBaseDatos ("07.MDB"). Names are recognised without
// regard to letter case and opened by their real name on disk. None of these routines shows a
// message: what cannot be read counts as absent.

// A file named after `codigo` (a number, or a code text, written with at least two digits) exists.
bool existe_empresa(const QVariant& codigo);

// The first code from 1 to 99 that has no company file, without leading zero; empty when all 99
// codes are taken.
QString primer_codigo_empresa_libre();

// `nombre` is a company file name: exactly two characters before its first ".", and after it the
// extension alone, letter case ignored ("07.MDB", "ab.mdb"; not "7.MDB" nor "07.MDB.BAK").
bool es_fichero_empresa(const QString& nombre);

// Fills FicherosEmpresa (entries 1 to 100) with the company files of the program folder,
// upper-cased, in name order.
void lista_ficheros_empresa();

// The absolute paths of the company files of the program folder, in name order (as the list
// above, without touching it).
QStringList rutas_ficheros_empresa();

// The next company file of the list (rebuilt when IndiceFicheroEmpresa is 0), or an empty text
// after the last.
QString siguiente_fichero_empresa();

// Code (que 1), name (2) or year (3) of the company stored in a file, or for any other `que`
// "code - name (file)". `referencia` is a file name, or with `externa` a database reference
// " IN " + file name. Gives "(" + file + ")" when the file cannot be read.
QString datos_empresa_fichero(const QString& referencia, bool externa, qint16 que);

// Code, name and year of the company stored in a file of the program folder, read at once; each is
// "(" + file + ")" when the file or its record cannot be read. Like `datos_empresa_fichero`, it
// lets go of the shared company database.
struct CabeceraEmpresa {
    QString codigo, nombre, anio;
};
CabeceraEmpresa cabecera_empresa_fichero(const QString& fichero);

// The file named in `referencia` (" IN " + file name) holds a table named exactly `tabla`. An empty
// reference means the open company's own database and gives true.
bool existe_tabla_en_base(const QString& referencia, const QString& tabla);

// The absolute path of a company file in the program folder under its real name on disk (matched
// without regard to letter case); empty when no such file exists or when `nombre` points outside
// the program folder.
QString ruta_fichero_empresa(const QString& nombre);

// Another company's file may be read: it is the open company's, it has no password, or its
// password was given in this run.
bool empresa_legible(const QString& fichero);

}  // namespace tarnex
