#pragma once

// Backups of company files on request into one ".ZIP" archive, its listing, and the restore of
// chosen entries into the program folder. Every failure throws ErrorTarnex; nothing is shown here.

#include "treasury/remesas/DiarioFicherosBanco.h"

#include <QDateTime>
#include <QString>
#include <QStringList>
#include <functional>
#include <vector>

namespace tarnex {

class Avance;

// "Copia_Tarnex_" + ddmmyyyy + "_" + hhnn at the clock's present time.
QString nombre_copia_propuesto();

// The archive's path: the folder, "/" unless it ends with one, the name and ".ZIP". A name that
// would leave the folder is refused (52).
QString ruta_copia(const QString& carpeta, const QString& nombre);

// Writes the archive with one entry per company file (names as in the program folder, "01.MDB"),
// in the order given, each a consistent snapshot of its file taken meanwhile any other process
// writes to it, carrying the file's modification time. The snapshots live in the program's work
// folder and go with the run however it ends. The archive is written under a temporary name beside
// its final one, read back whole (directory, entries, CRCs) and only then put in place, replacing
// one of the same path in one step; on any failure no archive is left there. With `avance` it
// moves with the bytes copied, archived and read back, and a stop leaves no archive (an older one
// of the same path stays as it was): false then.
bool hace_copia_zip(const QString& archivo, const QStringList& ficheros, Avance* avance = nullptr);

// For the tests: told the path of each archive just written, before it is read back (to change
// it as a failing disk would). Empty to stop being told.
void fija_vigia_copia_escrita(std::function<void(const QString& escrito)> vigia);

// One entry of an archive as the listing shows it.
struct EntradaCopia {
    QString nombre;       // as stored
    QDateTime fecha;      // stored modification time, local
    qint64 tamano = 0;
    qint64 comprimido = 0;
    quint32 crc = 0;
};
// The entries of an archive in stored order; empty for a file that is not a readable ZIP archive.
std::vector<EntradaCopia> entradas_copia(const QString& archivo);
// The six texts of the listing: name, "dd/mm/yyyy", "hh:mm", size and compressed size padded to
// twelve characters, " " + ratio + "%".
QStringList columnas_entrada(const EntradaCopia& e);

// An entry restores only when it names a company file of the program folder itself ("01.MDB"):
// no folder part, nothing else (users database, template, log).
bool entrada_restaurable(const QString& nombre);

// The ticked entries whose company is the open one, or whose file in the program folder was
// written after the entry: those must be confirmed before they are replaced.
QStringList entradas_a_confirmar(const QString& archivo, const QStringList& nombres);

// Restores the named entries (each must be restorable) into the program folder. Every entry is
// first extracted into a temporary file beside the companies (refused when it does not fit in
// the free space), its size and CRC checked and the file verified as a company database; only
// then is each written: an existing company through the routine that replaces a company file's
// content, a new one put in place whole. With `avance` it moves with the bytes extracted and
// written (each company's writing back by its pages), and a stop is taken between two files and
// between two slices of a company's writing: during the extraction nothing is written; once the
// writing has begun, the companies already written stay restored and the one being written, its
// writing rolled back, stays as it was. Returns how many were restored.
// The record of the bank files each company made after its copy (ficheros_banco_desde, by the
// copy's exact moment) is written into what is restored before it is put in place, and so is what
// the program folder's store knows left it (concilia_salidas) and the TicketBAI invoices signed
// since with their receipts and queue (concilia_tbai), read with the live file held for writing
// until it is replaced; a receipt brought back whose number the copy gives to another takes a new
// one, a bank file's record of it with it. From its start until it ends, every workstation is told
// that the restore of each existing company runs (AvisoRestauracion).
// `conciliado`, when given, gets what was written back into each company, for the user.
int restaura_copia(const QString& archivo, const QStringList& nombres, Avance* avance = nullptr,
                   QString* conciliado = nullptr);

// The bank files of company `nombre` written after its entry in the archive was copied.
std::vector<FicheroBancoAnotado> ficheros_banco_tras_copia(const QString& archivo, const QString& nombre);

// The exact moment company `nombre`'s entry was copied (the archive's own record of it, which a
// backup of this program writes beside the companies); for an archive without it, the entry's
// time. Invalid when the archive holds no such entry.
QDateTime momento_copia(const QString& archivo, const QString& nombre);

// The restore's question for company `nombre` of the archive: a short summary (what happened since
// the copy, counted, and the question itself) and the detail (every bank file, record, message and
// item, each with what the restore does with it), which the question shows in a list that
// scrolls. Empty when nothing need be asked (`confirmar`: the company is open or newer than its copy).
struct PreguntaRestauracion {
    QString resumen, detalle;
    bool vacia() const { return resumen.isEmpty(); }
};
PreguntaRestauracion pregunta_restauracion(const QString& archivo, const QString& nombre, bool confirmar);

// What else left company `nombre` after its entry was copied (VERI*FACTU records, items carried to
// another company) and what the restore does with it, for its question; empty when nothing did.
QString salidas_tras_copia(const QString& archivo, const QString& nombre);

// Test hook: called at the restore's named points ("anunciada": the restore of the existing
// companies told to every workstation, before anything is extracted; "copiando": the safety copy
// of an existing company's file past its first chunk; "copiada": that copy taken, the file not yet
// held; "retenida": the file held for writing, before what left it is read), so that a test can
// make a colleague work there.
void fija_pausa_restauracion(void (*pausa)(const char* punto));

}  // namespace tarnex
