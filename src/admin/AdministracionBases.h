#pragma once

#include <QString>
#include <functional>
#include <vector>

namespace tarnex {

class Avance;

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
    bool cancelado = false; // stopped by the user before anything was written
};

// Repairs a company file by compacting it into "REPARA.MDB." + the run's id and writing that into
// the live file; the copy is removed at the end. Leftovers of killed repairs and restores are
// cleared first (those of a run still going in another copy stay).
// With `avance`, the bar moves with the compaction and with the pages written back, and a stop
// asked during either is taken at once: the file stays as it was.
ResultadoOperacion repara_base_datos(const QString& fichero, Avance* avance = nullptr);
// Runs inside a repair between the compaction and the writing back; for the test that kills a
// repair there.
void pon_gancho_reparacion(std::function<void()> gancho);
// Rebuilds a company file from the template "MODELO.MDB" with the data of every template table
// it holds. The new file is built under a temporary name and takes the file's place only when the
// whole transfer succeeded; "COPIA_" + the name holds the file as it was. A file that reads as
// this program's format again is repaired instead.
// With `avance`, a stop is taken at the next whole step (a block of the safety copy, a table, a
// slice of the writing back): the file stays as it was, nothing half-made stays beside it (an
// older "COPIA_" stays when the stop came during the copy) and the result is `cancelado`.
ResultadoOperacion convierte_formato_2003(const QString& fichero, Avance* avance = nullptr);

}  // namespace tarnex
