#pragma once

// A disk that fails to read part of one file, as a failing sector does: while an object of this
// class lives, SQLite's default file system is one that answers a read of `fichero` at or past
// `desde` bytes with an I/O error, and serves every other file and read as the real one does.
// `fichero` may be a pattern with "*" (a program's passing copies, whose names it makes itself).
// Only for the test program's own process; one at a time.

#include <QString>

namespace tarnex::pruebas {

class LecturaFallida {
public:
    LecturaFallida(const QString& fichero, long long desde);
    ~LecturaFallida();
    LecturaFallida(const LecturaFallida&) = delete;
    LecturaFallida& operator=(const LecturaFallida&) = delete;

    // How many reads failed so far.
    int fallos() const;
};

// A disk that is full, one whose writes fail with an I/O error, or a folder that takes no new
// file, for SQLite in `carpeta` (and the folders below it): while an object of this class lives,
// every write of a database file there fails as on a full disk or with an I/O error, or every
// database file that would be made there cannot be. Every other file works as the real system
// does. Only for the test program's own process; one at a time, never beside a LecturaFallida.
class EscrituraFallida {
public:
    enum class Fallo { DiscoLleno, CarpetaSoloLectura, ErrorEscritura };
    EscrituraFallida(const QString& carpeta, Fallo fallo);
    ~EscrituraFallida();
    EscrituraFallida(const EscrituraFallida&) = delete;
    EscrituraFallida& operator=(const EscrituraFallida&) = delete;

    // How many writes or new files failed so far.
    int fallos() const;
};

}  // namespace tarnex::pruebas
