#pragma once

// What has left the company files of a folder, kept in one ledger beside them
// ("LibroSalidas.db" in the folder the company files live in, which every workstation that opens
// them shares): the records of both agencies with their invoices whole and their chains' heads,
// the numbers taken, the bank files with the receipts they carried, the items another company
// took, the agencies' waits, the questions owed to the AEAT and the choice to leave VERI*FACTU
// for a year. Everything inside a company file travels with a copy of it, its identity too; what
// a copy cannot carry is this ledger's record of which file holds which incarnation of a company
// and the last thing it wrote. So every row names the installation, the company's identity, the
// file's incarnation and the file's sequence of that write, and documents by their fiscal
// identity (NIF, series-number and date, or TicketBAI's identifier).
//
// One commit: the ledger is ATTACHed to each company file's connection (rollback journal both), and
// a fiscal write (an issue, a cancellation, a bank file, a carry, a restore, an agency's answer)
// writes its rows through `Libro` in the company file's own transaction, so that SQLite commits
// both files at once or neither. The ledger's write lock, taken by `Libro` before anything of it
// is read, is the folder's fiscal turn: a chain's head read under it is still the head when the
// issue lands, and a number read under it is still free. A kill at any point leaves both files as
// they were or both written.
//
// The ledger is made the first time from the stores of earlier versions and the company files of
// the folder, as a long run; found damaged it is kept aside ("LibroSalidas.db.dañado") and made
// again from the company files the same way.

#include <QDateTime>
#include <QString>
#include <QStringList>
#include <QVariantList>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

class QWidget;

namespace tarnex {

class Avance;
class BaseDatos;

// The ledger of the folder of company file `empresa` (a path, or a name in the program folder).
QString ruta_libro_salidas(const QString& empresa);
// The folder of company file `empresa`, absolute.
QString carpeta_empresas_de(const QString& empresa);

// The alias of the ledger on a company file's connection.
inline constexpr const char* AliasLibro = "libro";

// The table in which a company file keeps its incarnation and its last sequence.
inline constexpr const char* TablaEncarnacion = "Encarnacion Empresa";

// --- Making it -----------------------------------------------------------------------------

enum class EstadoLibro {
    Listo,      // made, of this version
    PorHacer,   // missing, or damaged: to be made (from the earlier stores and the company files)
    Otro,       // made by a newer version of the program: not written by this one
};
EstadoLibro estado_libro(const QString& carpeta);

// Makes the ledger of `carpeta` when it is not ready: the stores of earlier versions migrated
// once and the company files' content learnt, into a new file put in its place whole when done
// (a damaged one kept aside first). Progress and «Cancelar» through `avance` (none: runs to its
// end); a stop leaves nothing. True when the ledger is ready.
bool prepara_libro_salidas(const QString& carpeta, Avance* avance);

// For the opening of a company (the interface thread): the ledger of its folder made as a long run
// with its progress and «Cancelar» when it is not ready. True when it is ready; false when the
// user stopped it (the company's fiscal writes then wait until it is made: told to the user).
bool prepara_libro_al_abrir(const QString& empresa, QWidget* ventana = nullptr);

// What SQLite left of a commit of a company file and the ledger cut short once both journals were
// gone: a super-journal ("<file>-mj…") whose journals are all gone, removed. One that names a
// journal still there (its rollback reads it), or one made in the last minutes (a commit under
// way), is left. Once a folder a run, at the first opening of one of its companies.
void limpia_superdiarios(const QString& carpeta);

// Whether what the ledger holds must be made now before anything fiscal (what the earlier
// versions' stores or other company files hold): then the opening makes it as a long run and no
// connection makes it on its own.
bool libro_necesita_ejecucion(const QString& carpeta);

// SQLite found the ledger damaged while it was read: it is kept aside and made again at the next
// opening of a company of the folder.
void marca_libro_danado(const QString& carpeta);
bool libro_danado(const std::exception& e);

// For the tests: forgets what this process knows of the folders' ledgers (made, stopped).
void olvida_libros_conocidos();

// Installed at start-up: attaches the ledger to each company file's connection.
void instala_libro_salidas();

// --- A company file's identity -------------------------------------------------------------

// A fresh identity, for a company file being made (or a hand copy becoming its own company).
QString identidad_nueva();

struct IdentidadFichero {
    QString emisor;        // the issuer's NIF, as the chains name it (no "-", no blanks)
    QString identidad;     // [Datos Empresa].IdentidadEmpresa
    QString encarnacion;   // [Encarnacion Empresa].Encarnacion: this file's, no copy's
    qint64 secuencia = 0;  // its last fiscal write
    qint64 conciliada = 0; // the sequence up to which it holds everything it wrote (below `secuencia`
                           // in a file put back that wrote before its reconciliation)
    bool con_tabla = false;   // the file keeps an incarnation (its schema is this version's)
};
IdentidadFichero identidad_fichero(BaseDatos& bd);

// The old shape of the same, for the readers of the identity alone.
struct IdentidadSalidas {
    QString emisor, identidad;
};
// That of `bd`; with `da_si_falta`, a file writable without one (a copy of the template) is given
// a fresh one in a transaction of its own (or the caller's).
IdentidadSalidas identidad_salidas(BaseDatos& bd, bool da_si_falta = true);

// --- The one commit ------------------------------------------------------------------------

// Who a company file is, told at its opening by what the ledger keeps of its incarnation.
enum class CasoFichero {
    Conocido,     // the file the ledger knows, as it left it
    Nuevo,        // first opened here: registered
    Adelantado,   // ahead of what the ledger knows of it: the ledger takes its last sequence
    Movido,       // the ledger knew it under another name, which no longer holds it
    Devuelto,     // an older state of it (a copy put back, a restore): behind the ledger
    Copia,        // a copy made by hand: the name the ledger knows still holds its incarnation
    Ajeno,        // from elsewhere (another folder, another computer): the ledger never saw it
};
struct Reconocimiento {
    CasoFichero caso = CasoFichero::Conocido;
    QString encarnacion;          // the file's, after it
    QString original;             // Copia: the file that holds the incarnation it had; Movido: its old name
    QString identidad_anterior;   // Copia: the identity it had (the original's)
    qint64 secuencia_fichero = 0, secuencia_libro = 0;
    // A copy made by hand, or a file from elsewhere, not told yet (it may have been told apart at
    // a write, before its opening could say it): the opening tells it and says so in the ledger.
    bool avisar = false;
};
class Libro;
Reconocimiento reconoce_fichero(Libro& libro);

// The ledger in a fiscal write of company file `bd`, inside `bd`'s write transaction: the ledger's
// write lock taken first (a colleague's fiscal write waits for this transaction's end; refused
// after a minute, told), then the file told apart as its opening does it (reconoce_fichero): a
// copy made by hand becomes a company of its own before it writes anything. Refused, with what to
// do, when the ledger is not ready or cannot be written. A file whose schema keeps no incarnation
// (not upgraded) writes nothing: then `activo()` is false and every write below does nothing.
class Libro {
public:
    // `reconoce` false: the file is not told apart here (its opening's reconoce_fichero does it;
    // an agency's answer is written whatever became of the file).
    // `nombre`: the file's name in the folder when it is not its own (a restore's copy, not yet
    // in place).
    explicit Libro(BaseDatos& bd, bool reconoce = true, const QString& nombre = {});
    Libro(const Libro&) = delete;
    Libro& operator=(const Libro&) = delete;

    bool activo() const { return activo_; }
    BaseDatos& bd() { return bd_; }
    const IdentidadFichero& fichero() const { return id_; }
    // Its identity read again, once the caller has changed it in the file.
    void relee_fichero();
    // The file's name in the folder, as the ledger keeps it ("01.MDB").
    const QString& nombre() const { return nombre_; }
    // The next sequence of this file: written into the file and into the ledger's record of it.
    qint64 secuencia();
    // A file put back, once reconciled: its sequence made the ledger's last of it.
    void alinea_secuencia();
    // The installation's number for issuer `emisor` (made the first time, the same for every
    // company file and workstation of the folder; `propuesta` when it has none yet and one is
    // known, from a chain the files already hold).
    QString instalacion(const QString& emisor, const QString& propuesta = {});

private:
    friend Reconocimiento reconoce_fichero(Libro& libro);
    BaseDatos& bd_;
    IdentidadFichero id_;
    QString nombre_;
    bool activo_ = false;
};

// In `libro`'s transaction, before anything else is written: the file told apart and registered
// (a new one given its incarnation; a moved one its name; a copy made by hand made a company of
// its own, with a new identity and incarnation); a file put back is left behind the ledger for the
// reconciliation, which puts its sequence level once it has taken back what it lacks.
Reconocimiento reconoce_fichero(Libro& libro);
// For the user: what became of the file, empty for the cases that need no word.
QString texto_reconocimiento(const Reconocimiento& r, const QString& nombre);
// In the opening's transaction: what became of the file has been told.
void marca_avisado(Libro& libro);

// Test hook: called with the name of each point of a fiscal write's ledger ("turno", "libro"), so
// that a test can stop or kill a program there.
void fija_pausa_libro(void (*pausa)(const char* punto));
void pausa_libro(const char* punto);

// Whether `bd`'s connection has the ledger attached now (an upgraded company file of a folder
// whose ledger is ready).
bool libro_adjunto(BaseDatos& bd);

// Whether the opening of company file `bd` has nothing to bring back from the ledger nor to say:
// the file is the one the ledger knows under its name, as it left it, and told (or it keeps no
// incarnation, or the ledger is not attached). One probe of the ledger, outside a transaction.
bool nada_que_conciliar(BaseDatos& bd);

// A read of the ledger of company file `bd`, as `lee` gives it the ledger's tables' prefix
// ("libro." on the company's connection): within a write transaction of `bd` under the ledger's
// write lock (a read that precedes a write there must not hold it shared), else a plain read.
// Nothing is read (false) when the ledger is not attached.
bool lee_libro(BaseDatos& bd, const std::function<void(BaseDatos& bd, const QString& prefijo)>& lee);

// What reaches the ledger of company file `empresa`'s folder while the file itself cannot take it
// (an agency's answer during a restore of it): written on the ledger's own connection, under the
// folder's fiscal turn, in one transaction. ErrorTarnex when the ledger is not ready or cannot be
// written.
void escribe_libro_aparte(const QString& empresa, const std::function<void(BaseDatos& libro)>& escribe);
// A read of the same ledger on its own connection; false (nothing read) when it is not ready.
bool lee_libro_aparte(const QString& empresa, const std::function<void(BaseDatos& libro)>& lee);

// --- What is told -------------------------------------------------------------------------

// The folder of the ledger when it cannot be written there (for the user); empty when it can.
QString carpeta_salidas_sin_escritura(const QString& empresa);
// That the ledger's folder `carpeta` cannot be written, and what it means, for the user.
QString texto_salidas_sin_escritura(const QString& carpeta);

// --- Records, invoices -----------------------------------------------------------------------

// The invoice `tipo` `numero` of `bd` as the ledger keeps it: its header, lines and dues, each row
// with every column the file holds (JSON: {"cabecera": [...], "lineas": [...], "vencimientos": [...]}).
QString factura_entera(BaseDatos& bd, const QString& tipo, qint32 numero);

// The chains of the records of `tabla` (a table whose index leads by its chain, after `Identidad`
// when `identidad` is given), one probe of that index each: a walk that costs the same however many
// records each chain holds.
QStringList cadenas_de_registros(BaseDatos& bd, const QString& tabla, const QString& identidad = {});

// The agencies as the ledger names them.
inline constexpr const char* AgenciaVerifactu = "VERI*FACTU";
inline constexpr const char* AgenciaTbai = "TicketBAI";

// In the (or cancellation's) transaction: the record (`cadena`, `orden`) of
// [Registros VeriFactu] with its invoice whole, under the file's next sequence.
void anota_registro_salido(Libro& libro, const QString& cadena, qint64 orden);

// In the transaction that changes the state of the records `ids` of `bd` (an answer of the
// agency, a question): their rows as the file holds them, written into the ledger once for the
// whole transaction just before it commits (BaseDatos::antes_de_confirmar), however many writes of
// it noted them. The ledger's turn is taken at the first.
void anota_estados_salidos(BaseDatos& bd, const QVariantList& ids);

// A VERI*FACTU record of the ledger, as the user is told of it.
struct RegistroSalido {
    QString num_serie, fecha_expedicion, operacion, importe, estado, generado;
};
// The records of company file `empresa` made after `desde` (by their own time of generation);
// `sin_respaldo`, when given, gets how many rows of its identity no write of its files made.
std::vector<RegistroSalido> registros_salidos_desde(const QString& empresa, const QDateTime& desde,
                                                    qint64* sin_respaldo = nullptr);

// An item another company took.
struct TraspasoSalido {
    QString tabla;      // as marked: a kind of document or a dues table
    qint32 numero = 0, nuevo = 0;
    QString destino, nombre;
    QDateTime fecha;
};
// In the transaction that makes the marks of carry `cerrojo` stand: those marks, under the file's
// sequence.
void anota_traspasos_salidos(Libro& libro, const QString& cerrojo);
// The items company file `empresa` gave to another after `desde`.
std::vector<TraspasoSalido> traspasos_salidos_desde(const QString& empresa, const QDateTime& desde);

// «Eliminar Empresa» of the company file `fichero` (a name in the program folder): what it took
// from others is no longer held against anyone, and what its bank files carried is forgotten with
// it; its numbers and records stay the issuer's.
void olvida_empresa_en_libro(const QString& fichero);

}  // namespace tarnex
