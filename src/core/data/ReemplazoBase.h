#pragma once

#include <QString>

namespace tarnex {

// Keeps every other writer out of a company file while it lives (a write lock taken at once; 3050
// when another keeps it locked): a routine that builds a file's new content from its data (a
// repair) holds it from its reading to the writing of the result, so that no change another
// running copy saves meanwhile is lost. Reading stays open to all.
class ReservaEscritura {
public:
    explicit ReservaEscritura(const QString& fichero);
    ~ReservaEscritura();
    ReservaEscritura(const ReservaEscritura&) = delete;
    ReservaEscritura& operator=(const ReservaEscritura&) = delete;
    // Lets others write again.
    void libera();

private:
    struct Estado;
    Estado* e_;
};

// Replaces the content of the company file `destino` with that of the database file `nuevo`, the
// one way a company file's content is replaced. `nuevo` must pass SQLite's integrity check and
// hold a readable [Datos Empresa] (else 3343, nothing touched). The content of `destino` is first
// kept as "COPIA_" + its name beside it (replacing an older copy), then the new content is
// written into the live file through SQLite's backup API, so any connection holding it open,
// in this or another running copy, goes on working on the new content. 3050 while another
// connection keeps it locked; on any failure `destino` keeps its content.
// With `reserva` (held on `destino`), the lock passes from it to the writing with no writer let in.
void reemplaza_contenido_base(const QString& destino, const QString& nuevo, ReservaEscritura* reserva = nullptr);

// The check that `reemplaza_contenido_base` makes of its new file, on its own: the file opens
// read-only, passes SQLite's integrity check and holds a readable [Datos Empresa] (else 3343).
void comprueba_base_empresa(const QString& fichero);

}  // namespace tarnex
