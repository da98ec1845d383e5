#pragma once

#include <QString>
#include <vector>

namespace tarnex {

// One company file of the program folder as the administrator lists it.
struct FilaBaseEmpresa {
    QString codigo;   // at least two digits when numeric
    QString nombre;
    QString anio;
    QString fichero;  // upper case, as enumerated
    QString formato;  // "2003" or "Error"
};
// The company files of the program folder, in the enumeration's order.
std::vector<FilaBaseEmpresa> filas_bases_empresa();

// A step of a repair or conversion and its outcome ("OK", a format, or "number - description").
struct PasoLog {
    QString paso;
    QString resultado;
};
struct ResultadoOperacion {
    std::vector<PasoLog> pasos;
    bool correcto = false;  // every step succeeded
};

// Repairs a company file by compacting it into "REPARA.MDB" and writing that into the live file;
// "REPARA.MDB" is removed at the end. A "REPARA.MDB" left from before makes it fail (3204) with
// the file unchanged.
ResultadoOperacion repara_base_datos(const QString& fichero);
// Rebuilds a company file from the template "MODELO.MDB" with the data of every template table
// it holds. The new file is built under a temporary name and takes the file's place only when the
// whole transfer succeeded; "COPIA_" + the name holds the file as it was. A file that reads as
// this program's format again is repaired instead.
ResultadoOperacion convierte_formato_2003(const QString& fichero);

}  // namespace tarnex
