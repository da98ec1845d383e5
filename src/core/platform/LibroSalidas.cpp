/*
 * Ties the company files of a folder to one shared ledger database, so that what leaves a company
 * is written in both within the same transaction. Preparing a connection attaches the ledger once
 * the folder's one is known to be ready. A fiscal write then builds a Libro inside the company's
 * transaction, which takes the folder's turn and the ledger's write lock, and draws from it the
 * sequence that is stamped on both sides. What is listed for the user is read through separate
 * connections. Which folders are ready or postponed is remembered per process under one mutex.
 */
#include "core/platform/LibroSalidas.h"

#include "core/base/TurnoSistema.h"

#include "core/platform/LibroSalidasInterno.h"

#include "core/base/CatalogoDocumentos.h"
#include "core/base/ErrorTarnex.h"
#include "core/base/EstadoPrograma.h"
#include "core/base/Reloj.h"
#include "core/data/BaseDatos.h"
#include "core/data/ErroresDatos.h"
#include "core/data/Recordset.h"
#include "core/services/FicherosEmpresa.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryFile>
#include <QThread>
#include <QUuid>

#include <algorithm>
#include <map>
#include <mutex>

namespace tarnex {

namespace libro {

const QString Registros = QStringLiteral("Registros VeriFactu");
const QString Marcas = QStringLiteral("Traspasos Empresa Nueva");

// Goes before a table name when the ledger is attached to a company's connection. Through the
// ledger's own connection the tables have no such prefix, and lee_libro hands its callback an
// empty one.
QString prefijo() { return QString::fromLatin1(AliasLibro) + QLatin1Char('.'); }

// The folder is dropped and the case folded: "datos/emp1.db" gives "EMP1.DB". The bare name is
// enough as a key because a ledger serves one folder.
QString nombre_fichero(const QString& ruta) { return QFileInfo(ruta).fileName().toUpper(); }

// "b-1234 5678" becomes "B12345678". The SQL of escribe_estados_salidos repeats these steps on
// IDEmisorFactura to find a row by its issuer, so a change here has to be made there too, or the
// states of records already kept stop finding their rows.
QString emisor_de(const QString& nif) {
    QString r = nif;
    r.remove(QLatin1Char('-')).remove(QLatin1Char(' '));
    return r.trimmed().toUpper();
}

// Only the column names are quoted; the prefix goes in as given, so it must already be valid SQL
// such as "r." or empty. No columns give an empty string.
QString lista(const QStringList& columnas, const QString& prefijo) {
    QStringList l;
    for (const QString& c : columnas) l << prefijo + cita_identificador(c);
    return l.join(QStringLiteral(", "));
}

// marcas(3) gives "?, ?, ?"; zero or less gives an empty string.
QString marcas(int n) {
    QStringList l;
    for (int i = 0; i < n; ++i) l << QStringLiteral("?");
    return l.join(QStringLiteral(", "));
}

// Returns an SQL expression, not JSON: SQLite builds the object when the statement runs. Since it
// is made from the table's definition, a column added to the table later enters the stored rows
// with no change here.
QString objeto_json(const DefTabla& d, const QString& prefijo) {
    QStringList pares;
    for (const DefCampo& c : d.Campos) {
        // No invoice nor record table keeps a binary column the ledger would need.
        if (c.Tipo == TipoCampo::Binario) continue;
        // The name is used twice: as a key inside an SQL string literal, where a quote has to be
        // doubled, and as an identifier, which cita_identificador quotes in its own way.
        QString clave = c.Nombre;
        clave.replace(QLatin1Char('\''), QStringLiteral("''"));
        pares << QStringLiteral("'%1', %2%3").arg(clave, prefijo, cita_identificador(c.Nombre));
    }
    return QStringLiteral("json_object(%1)").arg(pares.join(QStringLiteral(", ")));
}

// Cuts at the last separator, so "A - B - 12" gives the series "A - B" and the number 12. Without
// a separator, or with nothing before it, neither output is touched; when the tail is not a number
// both are written, the number as 0, and the answer is still false.
bool separa_num_serie(const QString& num_serie, QString* serie, qint64* numero) {
    const qsizetype i = num_serie.lastIndexOf(QStringLiteral(" - "));
    if (i <= 0) return false;
    bool ok = false;
    *numero = num_serie.mid(i + 3).trimmed().toLongLong(&ok);
    *serie = num_serie.left(i).trimmed();
    return ok && !serie->isEmpty();
}

// "31-12-2024" gives 2024; an empty text, or one that does not end in four digits, gives 0.
int anio_de(const QString& fecha_aeat) {
    // "dd-mm-yyyy", as both agencies write a date.
    return fecha_aeat.right(4).toInt();
}

// Expects an empty database: the plain CREATE statements fail on a table that is already there. It
// writes no 'version' row, and estado_libro reads a ledger without one as version 0, so whoever
// makes the ledger has to add that row once it is filled.
void crea_esquema(BaseDatos& d) {
    // Run in this order: a table comes before its indexes and before the row of Turno. Some keys
    // carry rules that the writers lean on: RegistrosHuella allows one row per agency, issuer and
    // Huella, and the primary key of Traspasos is what lets a repeated mark replace its earlier
    // row.
    const char* const sentencias[] = {
        "CREATE TABLE Libro (Clave VARCHAR(40) NOT NULL PRIMARY KEY COLLATE NOCASE, Valor LONGTEXT)",
        // One row, whose write that changes nothing takes the ledger's write lock: the turn.
        "CREATE TABLE Turno (N INTEGER)",
        "INSERT INTO Turno (N) VALUES (0)",
        "CREATE TABLE Encarnaciones (Encarnacion VARCHAR(40) NOT NULL PRIMARY KEY, Identidad VARCHAR(40) NOT NULL, "
        "Emisor VARCHAR(20), Fichero VARCHAR(255) NOT NULL COLLATE NOCASE, UltimaSecuencia INTEGER NOT NULL DEFAULT 0, "
        "Estado VARCHAR(20) NOT NULL DEFAULT 'Viva', Origen VARCHAR(40), De VARCHAR(255), IdentidadDe VARCHAR(40), Avisada "
        "BOOLEAN NOT NULL DEFAULT 1, Fecha DATETIME)",
        "CREATE INDEX EncarnacionesFichero ON Encarnaciones (Fichero)",
        "CREATE INDEX EncarnacionesIdentidad ON Encarnaciones (Identidad)",
        "CREATE TABLE Instalaciones (Emisor VARCHAR(20) NOT NULL PRIMARY KEY, NumeroInstalacion VARCHAR(100) NOT NULL)",
        "CREATE TABLE Cabezas (Agencia VARCHAR(12) NOT NULL, Emisor VARCHAR(20) NOT NULL, Cadena VARCHAR(120) NOT NULL, "
        "Orden INTEGER, NumSerie VARCHAR(60), Serie VARCHAR(50), Numero VARCHAR(50), Fecha VARCHAR(10), Huella VARCHAR(100), "
        "Firma VARCHAR(100), Instalacion VARCHAR(100), Identidad VARCHAR(40), Encarnacion VARCHAR(40), Secuencia INTEGER, "
        "Fichero VARCHAR(255), PRIMARY KEY (Agencia, Emisor, Cadena))",
        "CREATE TABLE Registros (ID INTEGER PRIMARY KEY, Agencia VARCHAR(12) NOT NULL, Instalacion VARCHAR(100), Identidad "
        "VARCHAR(40) NOT NULL, Encarnacion VARCHAR(40), Secuencia INTEGER, Actualizado INTEGER, Emisor VARCHAR(20) NOT NULL, "
        "Cadena VARCHAR(120) NOT NULL, Orden INTEGER, Huella VARCHAR(100) NOT NULL, NumSerie VARCHAR(60), Serie VARCHAR(50), "
        "Numero INTEGER, Anio INTEGER, Fecha VARCHAR(10), Operacion VARCHAR(20), Estado VARCHAR(30), Generado VARCHAR(40), "
        "Fila LONGTEXT, Factura LONGTEXT, Fichero VARCHAR(255), Origen VARCHAR(20))",
        "CREATE UNIQUE INDEX RegistrosHuella ON Registros (Agencia, Emisor, Huella)",
        "CREATE INDEX RegistrosCadena ON Registros (Agencia, Cadena, Orden)",
        "CREATE INDEX RegistrosIdentidad ON Registros (Identidad, Agencia, Cadena, Orden)",
        "CREATE INDEX RegistrosEncarnacion ON Registros (Encarnacion, Secuencia)",
        "CREATE INDEX RegistrosSecuencia ON Registros (Identidad, Secuencia)",
        "CREATE INDEX RegistrosNumero ON Registros (Agencia, Emisor, Serie, Anio, Numero)",
        "CREATE INDEX RegistrosAnio ON Registros (Agencia, Emisor, Anio)",
        "CREATE INDEX RegistrosEstado ON Registros (Identidad, Estado)",
        "CREATE TABLE Numeros (ID INTEGER PRIMARY KEY, Emisor VARCHAR(20) NOT NULL, Serie VARCHAR(50) NOT NULL, Anio INTEGER "
        "NOT NULL, Numero INTEGER NOT NULL, NumSerie VARCHAR(60), Fecha VARCHAR(10), Origen VARCHAR(20), Estado VARCHAR(30), "
        "Instalacion VARCHAR(100), Identidad VARCHAR(40), Encarnacion VARCHAR(40), Secuencia INTEGER, Fichero VARCHAR(255))",
        "CREATE INDEX NumerosSerie ON Numeros (Emisor, Serie, Anio, Numero)",
        "CREATE INDEX NumerosEncarnacion ON Numeros (Encarnacion, Secuencia)",
        "CREATE TABLE FicherosBanco (ID INTEGER PRIMARY KEY, Instalacion VARCHAR(100), Identidad VARCHAR(40) NOT NULL, "
        "Encarnacion VARCHAR(40), Secuencia INTEGER, Formato VARCHAR(10), Fichero LONGTEXT, Fecha DATETIME, Cargo DATETIME, "
        "Remesa INTEGER, Empresa VARCHAR(255))",
        "CREATE INDEX FicherosBancoIdentidad ON FicherosBanco (Identidad, Fecha)",
        "CREATE TABLE RecibosBanco (Fichero INTEGER NOT NULL, Recibo INTEGER NOT NULL, Importe DOUBLE, ImporteRecibo DOUBLE, "
        "Cliente VARCHAR(40), Factura VARCHAR(100), PRIMARY KEY (Fichero, Recibo))",
        "CREATE TABLE Traspasos (Instalacion VARCHAR(100), Identidad VARCHAR(40) NOT NULL, Encarnacion VARCHAR(40), "
        "Secuencia INTEGER, Empresa VARCHAR(255), Tabla VARCHAR(50) NOT NULL COLLATE NOCASE, Numero INTEGER NOT NULL, "
        "Nuevo INTEGER, Destino VARCHAR(255) NOT NULL COLLATE NOCASE, Nombre VARCHAR(255), Fecha DATETIME, Parcial BOOLEAN "
        "NOT NULL DEFAULT 0, PRIMARY KEY (Identidad, Tabla, Numero, Destino))",
        "CREATE INDEX TraspasosDestino ON Traspasos (Destino)",
        "CREATE TABLE Esperas (Emisor VARCHAR(20) NOT NULL PRIMARY KEY, UltimoEnvio DATETIME, TiempoEsperaEnvio INTEGER, "
        "Instalacion VARCHAR(100), Identidad VARCHAR(40), Encarnacion VARCHAR(40), Secuencia INTEGER)",
        "CREATE TABLE Debidas (Encarnacion VARCHAR(40) NOT NULL, Cadena VARCHAR(120) NOT NULL, Emisor VARCHAR(20), Huella "
        "VARCHAR(64), Instalacion VARCHAR(100), Identidad VARCHAR(40), Secuencia INTEGER, Fichero VARCHAR(255), Fecha "
        "DATETIME, PRIMARY KEY (Encarnacion, Cadena))",
        "CREATE INDEX DebidasEmisor ON Debidas (Emisor)",
        // The series whose last number the user gave while a question of the file is owed.
        "CREATE TABLE Indicadas (Encarnacion VARCHAR(40) NOT NULL, Cadena VARCHAR(120) NOT NULL, Emisor VARCHAR(20), Serie "
        "VARCHAR(50) NOT NULL COLLATE NOCASE, Numero INTEGER, Identidad VARCHAR(40), Secuencia INTEGER, Fichero VARCHAR(255), "
        "Fecha DATETIME, PRIMARY KEY (Encarnacion, Cadena, Serie))",
        "CREATE TABLE Elecciones (Emisor VARCHAR(20) NOT NULL, Anio INTEGER NOT NULL, Fecha DATETIME, Instalacion "
        "VARCHAR(100), Identidad VARCHAR(40), Encarnacion VARCHAR(40), Secuencia INTEGER, PRIMARY KEY (Emisor, Anio))",
        // The agency's answers to TicketBAI messages that their company file could not take when
        // they came, by the message they answer (its SignatureValue) and the file it was sent from.
        "CREATE TABLE Respuestas (Fichero VARCHAR(255) NOT NULL COLLATE NOCASE, Firma VARCHAR(200) NOT NULL, Operacion "
        "VARCHAR(20), Url LONGTEXT, Entregado BOOLEAN, EstadoHttp INTEGER, Quiza BOOLEAN, Error LONGTEXT, Cuerpo BLOB, Fecha "
        "DATETIME, PRIMARY KEY (Fichero, Firma))",
        "CREATE TABLE Apartados (Identidad VARCHAR(40) NOT NULL, Clave VARCHAR(255) NOT NULL, Texto LONGTEXT, Motivo "
        "LONGTEXT, Fecha DATETIME, Fila LONGTEXT, PRIMARY KEY (Identidad, Clave))",
    };
    // No transaction is opened here; a caller that wants all of the schema or none of it has to
    // hold one around the call.
    for (const char* s : sentencias) d.Execute(QString::fromUtf8(s));
}

namespace {

// Made on first use and never destroyed, like the two maps below, so it can be used while other
// static objects are being built or torn down. std::mutex is not recursive: no function that locks
// it may be called while it is held.
std::mutex& cerrojo_estado() {
    static auto* m = new std::mutex;
    return *m;
}
// The folders whose ledger this process found ready, and those whose making the user stopped.
std::map<QString, bool>& listos() {
    // Only the presence of a key counts; the stored value is always true. The caller must hold
    // cerrojo_estado, here and in aplazados.
    static auto* m = new std::map<QString, bool>;
    return *m;
}
std::map<QString, bool>& aplazados() {
    static auto* m = new std::map<QString, bool>;
    return *m;
}

// Makes the path absolute and cleans it, so that a relative folder and the same one written in
// full, or with "..", share an entry.
QString clave_carpeta(const QString& carpeta) { return QDir::cleanPath(QFileInfo(carpeta).absoluteFilePath()); }

}  // namespace

// A remembered yes is checked against the disk on each call, since another workstation may have
// marked or moved the ledger. False means "not known to be ready", not "not ready": the caller
// goes on to estado_libro, which opens the file.
bool sabido_listo(const QString& carpeta) {
    {
        // Locked in a block of its own, because anota_listo below takes the same mutex and would
        // otherwise block this thread for good.
        const std::lock_guard<std::mutex> l(cerrojo_estado());
        if (listos().count(clave_carpeta(carpeta)) == 0) return false;
    }
    // Gone since (lost, kept aside as damaged): to be made again.
    if (QFileInfo::exists(carpeta + QStringLiteral("/LibroSalidas.db")) && !QFileInfo::exists(marca_danado(carpeta))) return true;
    anota_listo(carpeta, false);
    return false;
}

// A ledger found ready also ends its postponement. Forgetting that it is ready leaves a
// postponement as it was, so the making that the user stopped does not start again by itself.
void anota_listo(const QString& carpeta, bool listo) {
    const std::lock_guard<std::mutex> l(cerrojo_estado());
    if (listo) {
        listos()[clave_carpeta(carpeta)] = true;
        aplazados().erase(clave_carpeta(carpeta));
    } else {
        listos().erase(clave_carpeta(carpeta));
    }
}

// While this is true, prepara_conexion_empresa leaves the ledger unmade. It lasts until the ledger
// is noted as ready, olvida_libros_conocidos is called or the process ends; nothing of it is kept
// on disk.
bool aplazado(const QString& carpeta) {
    const std::lock_guard<std::mutex> l(cerrojo_estado());
    return aplazados().count(clave_carpeta(carpeta)) > 0;
}

void anota_aplazado(const QString& carpeta) {
    const std::lock_guard<std::mutex> l(cerrojo_estado());
    aplazados()[clave_carpeta(carpeta)] = true;
}

// The mark is a file beside the ledger, so the other processes and workstations that use the
// folder see it too. Its presence alone has estado_libro answer PorHacer, whatever the ledger
// itself holds.
QString marca_danado(const QString& carpeta) { return carpeta + QStringLiteral("/LibroSalidas.db.rehacer"); }

}  // namespace libro

using namespace libro;

// The path comes out cleaned, so callers can append "/LibroSalidas.db" or another file name to it.
QString carpeta_empresas_de(const QString& empresa) {
    return QDir::cleanPath(QFileInfo(ruta_programa(empresa)).absolutePath());
}

QString ruta_libro_salidas(const QString& empresa) {
    return carpeta_empresas_de(empresa) + QStringLiteral("/LibroSalidas.db");
}

// Clears only what this process remembers. The next preparation of a connection asks the disk
// again, and a making that was postponed may be tried again.
void olvida_libros_conocidos() {
    const std::lock_guard<std::mutex> l(cerrojo_estado());
    listos().clear();
    aplazados().clear();
}

// An exception of any other type, or an ErrorTarnex with another number such as a locked file, is
// not damage. Callers mark the ledger to be made again on a true answer, so widening this test
// would discard good ledgers.
bool libro_danado(const std::exception& e) {
    const auto* t = dynamic_cast<const ErrorTarnex*>(&e);
    return t && t->numero() == errores::BaseDatosNoValida;
}

// When the mark cannot be created no error is raised, and just this process forgets that the
// ledger was ready. The time inside is informative: the tests in this code look at whether the
// mark exists.
void marca_libro_danado(const QString& carpeta) {
    QFile f(marca_danado(carpeta));
    if (f.open(QIODevice::WriteOnly)) f.write(ahora().toString(Qt::ISODate).toUtf8());
    anota_listo(carpeta, false);
}

// A ledger that is missing, marked, without its Libro table or of a lower version is PorHacer. One
// of a higher version is Otro: it is neither used nor made again from here.
EstadoLibro estado_libro(const QString& carpeta) {
    const QString f = carpeta + QStringLiteral("/LibroSalidas.db");
    if (!QFileInfo::exists(f) || QFileInfo::exists(marca_danado(carpeta))) return EstadoLibro::PorHacer;
    try {
        auto bd = BaseDatos::abre(f, true);
        if (!bd->existe_tabla(QStringLiteral("Libro"))) return EstadoLibro::PorHacer;
        const int version = bd->valor_consulta(QStringLiteral("SELECT Valor FROM Libro WHERE Clave = 'version'")).toInt();
        if (version == VersionLibro) return EstadoLibro::Listo;
        return version > VersionLibro ? EstadoLibro::Otro : EstadoLibro::PorHacer;
    } catch (const std::exception& e) {
        if (libro_danado(e)) return EstadoLibro::PorHacer;
        // A ledger that cannot be read at this moment, because it is held for instance, says
        // nothing about its contents. Answering PorHacer would have a good one made again, so the
        // error goes up and callers must expect it.
        throw;
    }
}

// Asked once the ledger is known not to be ready. True when there is something to deal with first:
// a mark of damage, a ledger file that cannot be used as it is, or a store of an earlier kind.
// False lets the preparation of a connection make the ledger on the spot.
bool libro_necesita_ejecucion(const QString& carpeta) {
    if (QFileInfo::exists(marca_danado(carpeta))) return true;
    if (QFileInfo::exists(carpeta + QStringLiteral("/LibroSalidas.db"))) return true;
    for (const QString& f : almacenes_anteriores(carpeta))
        if (QFileInfo::exists(f)) return true;
    return false;
}

// A random UUID of 36 characters in upper case, which fits the VARCHAR(40) columns. It serves for
// a company's identity, for an incarnation and for an installation number, and these are compared
// as plain text, so the form has to stay the same.
QString identidad_nueva() { return QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper(); }

// Only reads, and accepts files of any age: each table or column that is missing leaves its fields
// at their defaults. Callers tell the cases apart by con_tabla and by which of the texts are
// empty.
IdentidadFichero identidad_fichero(BaseDatos& bd) {
    IdentidadFichero r;
    const QString datos = QStringLiteral("Datos Empresa");
    if (!bd.existe_tabla(datos)) return r;
    const bool con_identidad = bd.definicion_tabla(datos).posicion_campo(QStringLiteral("IdentidadEmpresa")) >= 0;
    {
        // NULL takes the place of the missing column, so the second value can be read in both
        // cases and comes out as an empty identity.
        auto rs = bd.OpenRecordset(con_identidad ? QStringLiteral("SELECT [NIF], [IdentidadEmpresa] FROM [Datos Empresa]")
                                                 : QStringLiteral("SELECT [NIF], NULL FROM [Datos Empresa]"));
        if (!rs->Eof()) {
            r.emisor = emisor_de(rs->valor(0).toString());
            r.identidad = rs->valor(1).toString().trimmed();
        }
    }
    if (!bd.existe_tabla(QString::fromLatin1(TablaEncarnacion))) return r;
    // Set even when the table has no row. That is an upgraded file which has no incarnation yet,
    // and Libro has to handle it; without the table the file is left out of the ledger altogether.
    r.con_tabla = true;
    const bool con_conciliada =
        bd.definicion_tabla(QString::fromLatin1(TablaEncarnacion)).posicion_campo(QStringLiteral("Conciliada")) >= 0;
    auto rs = bd.OpenRecordset(con_conciliada ? QStringLiteral("SELECT [Encarnacion], [Secuencia], [Conciliada] FROM [Encarnacion "
                                                               "Empresa] LIMIT 1")
                                              : QStringLiteral("SELECT [Encarnacion], [Secuencia], [Secuencia] FROM [Encarnacion "
                                                               "Empresa] LIMIT 1"));
    if (!rs->Eof()) {
        r.encarnacion = rs->valor(0).toString().trimmed();
        r.secuencia = rs->valor(1).toLongLong();
        // A file that never noted how far it was reconciled counts as reconciled up to its
        // sequence: Secuencia 12 with a NULL Conciliada gives 12 and 12, which is no gap. Reading
        // it as 0 would send each such file to reconciliation.
        r.conciliada = rs->valor(2).isNull() ? r.secuencia : rs->valor(2).toLongLong();
    }
    return r;
}

// Gives back what the file holds, and writes only when the identity is empty, the caller allows
// it, the connection can write and the column exists. In the other cases the identity may come
// back empty, and callers have to accept that.
IdentidadSalidas identidad_salidas(BaseDatos& bd, bool da_si_falta) {
    const IdentidadFichero f = identidad_fichero(bd);
    IdentidadSalidas r{f.emisor, f.identidad};
    if (!r.identidad.isEmpty() || !da_si_falta || bd.SoloLectura() ||
        !bd.existe_tabla(QStringLiteral("Datos Empresa")) ||
        bd.definicion_tabla(QStringLiteral("Datos Empresa")).posicion_campo(QStringLiteral("IdentidadEmpresa")) < 0)
        return r;
    Transaccion t(bd);
    // The condition is checked again in the statement, since another connection may have given the
    // file its identity after the read above. That one is kept.
    bd.Execute(QStringLiteral("UPDATE [Datos Empresa] SET [IdentidadEmpresa] = ? WHERE COALESCE([IdentidadEmpresa], '') = ''"),
               {identidad_nueva()});
    // Read back rather than taken from the value just bound, for the same reason: when the UPDATE
    // matched no row, the identity in force is the one already stored.
    r.identidad = bd.valor_consulta(QStringLiteral("SELECT [IdentidadEmpresa] FROM [Datos Empresa]")).toString().trimmed();
    t.confirma();
    return r;
}

namespace {

// Whether `e` is SQLite waiting in vain for a file another connection holds.
bool ocupado(const ErrorTarnex& e) {
    return e.numero() == errores::FicheroBloqueado || e.numero() == errores::BaseDatosBloqueada;
}

// How long a fiscal write waits for a colleague's before it is refused.
constexpr int EsperaTurnoMs = 60000;

// Null unless fija_pausa_libro sets it. It is called with "turno" just before the ledger's turn is
// taken and with "libro" once it is held, so that a caller can stop a write at either point.
void (*pausa_prueba)(const char*) = nullptr;

}  // namespace

void fija_pausa_libro(void (*pausa)(const char* punto)) { pausa_prueba = pausa; }
void pausa_libro(const char* punto) {
    if (pausa_prueba) pausa_prueba(punto);
}

// Preparing a connection may attach or detach a database, so it is done only with no transaction
// open; within one, the answer is whatever is attached already. An error counts as not attached,
// which makes the fiscal writes refuse rather than go on without the ledger.
bool libro_adjunto(BaseDatos& bd) {
    try {
        // Made since this connection was prepared: attached now.
        if (bd.nivel_transaccion() == 0) bd.prepara();
        return bd.adjuntada(QString::fromLatin1(AliasLibro));
    } catch (const std::exception&) {
        return false;
    }
}

namespace {

// The turn lasts as long as the object returned, so the caller must keep it. Writes through an
// attached ledger and those of escribe_libro_aparte both take it on the same lock file, which is
// how they exclude each other.
TurnoSistema turno_de_carpeta(const QString& carpeta) {
    return espera_turno(
        {carpeta + QStringLiteral("/LibroSalidas.lock"), QStringLiteral("donde se lleva el turno del libro de salidas"),
         QStringLiteral("Esperando a que otro puesto termine de anotar en el libro de salidas de la carpeta de las empresas..."),
         QStringLiteral("Otro puesto está anotando en el libro de salidas de la carpeta de las empresas (una emisión, una "
                        "anulación, un fichero del banco...). Vuelva a intentarlo en unos momentos.")});
}

}  // namespace

// Takes two locks in a fixed order: the folder's turn, where a colleague can be waited for at
// length, and then SQLite's write lock on the ledger. Both stay held until the transaction ends.
// It has to come before the transaction's first read of the ledger.
void libro::toma_turno_libro(BaseDatos& bd) {
    const QString alias = QString::fromLatin1(AliasLibro);
    // Already held by this transaction. Several Libro objects may be built within one, as the
    // writing of states does, and from the second on they pass through here at no cost.
    if (bd.escribe_en(alias)) return;
    // Held for reading by this very transaction: a colleague's commit waits for it, so waiting
    // here for the colleague would hold both.
    if (bd.lee_en(alias))
        throw ErrorTarnex(errores::ErrorBaseDatos, QStringLiteral("El libro de salidas se leyó antes de tomar su turno en esta "
                                                                  "escritura: no se puede esperar a otro puesto."));
    // The folder's fiscal turn between workstations, held until this transaction ends (committed
    // or undone): the one routine of turns, so a colleague waits under its panel and «Cancelar».
    {
        // Beside the ledger attached (a restore's copy is reconciled from the program's tmp).
        const QString adjunto =
            bd.valor_consulta(QStringLiteral("SELECT file FROM pragma_database_list WHERE name = ?"), {alias}).toString();
        // With no path for the alias, the folder of the company file is used.
        const QString carpeta = adjunto.isEmpty() ? carpeta_empresas_de(bd.Name()) : QFileInfo(adjunto).absolutePath();
        // Shared with the callback, which outlives this block: held by the block alone, the turn
        // would be released before the ledger is even written.
        auto turno = std::make_shared<TurnoSistema>(turno_de_carpeta(carpeta));
        bd.tras_confirmar([turno] { turno->suelta(); });
    }
    // Starts once the folder's turn is held, so the time spent waiting for that turn does not
    // count towards EsperaTurnoMs. What is measured is the wait for SQLite's lock, which a
    // connection that does not take the turn may still hold.
    QElapsedTimer reloj;
    reloj.start();
    for (;;) {
        try {
            // Changes nothing: takes the ledger's write lock until this transaction ends.
            bd.Execute(QStringLiteral("UPDATE libro.Turno SET N = N WHERE 0"));
            return;
        } catch (const ErrorTarnex& e) {
            if (libro_danado(e)) {
                marca_libro_danado(carpeta_empresas_de(bd.Name()));
                throw ErrorTarnex(errores::BaseDatosNoValida,
                                  QStringLiteral("El libro de salidas de la carpeta de las empresas está dañado: se apartará y se "
                                                 "volverá a hacer la próxima vez que abra la empresa. Hasta entonces no se emite, "
                                                 "anula ni lleva nada al banco."));
            }
            // The probe for writing may find nothing wrong although SQLite refused the write. The
            // ledger's own path is named then, so the message always points somewhere.
            if (e.numero() == errores::SoloLectura)
                throw ErrorTarnex(errores::SoloLectura, texto_salidas_sin_escritura(carpeta_salidas_sin_escritura(bd.Name()).isEmpty()
                                                                                          ? QDir::toNativeSeparators(ruta_libro_salidas(bd.Name()))
                                                                                          : carpeta_salidas_sin_escritura(bd.Name())));
            // Only a busy file is tried again, with pauses of 20 ms until the 60000 ms have gone
            // by. Any other error ends the wait at once and keeps its own text.
            if (!ocupado(e) || reloj.elapsed() >= EsperaTurnoMs)
                throw ErrorTarnex(errores::BaseDatosBloqueada,
                                  ocupado(e) ? QStringLiteral("Otro puesto está anotando en el libro de salidas de la carpeta "
                                                              "de las empresas (una emisión, una anulación, un fichero del "
                                                              "banco...). Vuelva a intentarlo en unos momentos.")
                                             : e.descripcion());
            QThread::msleep(20);
        }
    }
}

// Ends in one of three ways: active, with the turn and the lock held; inactive, for a file that
// keeps nothing in the ledger, where writers return without doing anything; or with an exception
// when the ledger should be there and cannot be used. The last one stops the fiscal write before
// anything leaves the company without its entry.
Libro::Libro(BaseDatos& bd, bool reconoce, const QString& nombre) : bd_(bd) {
    // The ledger's write lock lasts as long as the transaction. Outside one it would be released
    // at once, and the entry in the ledger could stand without the company's own change, or the
    // other way round.
    if (bd.nivel_transaccion() <= 0)
        throw ErrorTarnex(errores::ErrorBaseDatos, QStringLiteral("El libro de salidas se escribe dentro de la transacción de la empresa."));
    // A caller working on a copy that sits under another name passes the name the company goes by.
    // The test for a company file and the rows of the ledger use that one, not the copy's.
    nombre_ = nombre_fichero(nombre.isEmpty() ? bd.Name() : nombre);
    id_ = identidad_fichero(bd);
    // A file not upgraded yet (its opening upgrades it) keeps nothing of the ledger's.
    if (!id_.con_tabla || !es_fichero_empresa(nombre_)) return;
    if (!libro_adjunto(bd)) {
        if (const QString sin = carpeta_salidas_sin_escritura(bd.Name()); !sin.isEmpty())
            throw ErrorTarnex(errores::SoloLectura, texto_salidas_sin_escritura(sin));
        throw ErrorTarnex(errores::ErrorBaseDatos,
                          QStringLiteral("El libro de salidas de la carpeta de las empresas (donde el programa guarda lo que "
                                         "sale de ellas: registros de VERI*FACTU y TicketBAI, números, ficheros del banco) "
                                         "todavía no está hecho. Vuelva a abrir la empresa para hacerlo y repita después "
                                         "lo que iba a hacer."));
    }
    // Entries written into the replaced file would not be seen by those who have already opened
    // the new one, so the write is refused even though the old attachment is still there.
    if (bd.movida(QString::fromLatin1(AliasLibro))) {
        if (const QString sin = carpeta_salidas_sin_escritura(bd.Name()); !sin.isEmpty())
            throw ErrorTarnex(errores::SoloLectura, texto_salidas_sin_escritura(sin));
        // Made again since this connection attached it: the next transaction attaches the new one.
        bd.pide_preparacion();
        throw ErrorTarnex(errores::ErrorBaseDatos,
                          QStringLiteral("El libro de salidas de la carpeta se ha vuelto a hacer mientras la empresa estaba "
                                         "abierta. Repita lo que iba a hacer."));
    }
    pausa_libro("turno");
    toma_turno_libro(bd);
    pausa_libro("libro");
    activo_ = true;
    // Runs with the lock held, because it may write in both files. It changes id_ in place: a copy
    // that is given an incarnation of its own draws its sequences under that one from here on.
    if (reconoce) reconoce_en_escritura(*this, id_);
}

// Needed after the file's identity rows are changed other than through this object, since
// secuencia() works from the values held in id_ and not from the table.
void Libro::relee_fichero() { id_ = identidad_fichero(bd_); }

// Each call uses up a number, so writers ask for it once they know there is something to write. It
// is stored in the file and in the ledger within the same transaction, which keeps the two in step
// after a commit or a rollback. Inactive, it gives 0 and writes nothing.
qint64 Libro::secuencia() {
    if (!activo_) return 0;
    // After every sequence the ledger knows of this incarnation: a file put back and not yet
    // reconciled never writes one a row of the ledger already has. Such a file keeps the sequence
    // up to which it is known whole, for its reconciliation.
    const qint64 ultima =
        bd_.valor_consulta(QStringLiteral("SELECT UltimaSecuencia FROM libro.Encarnaciones WHERE Encarnacion = ?"), {id_.encarnacion})
            .toLongLong();
    // File at 7, reconciled to 7, and ledger at 7: the next is 8 and the file stays whole, 8 and
    // 8. File put back at 5 and 5 with the ledger at 9: the next is 10 but Conciliada stays at 5,
    // and from then on the two differ, so nada_que_conciliar keeps answering false until
    // alinea_secuencia is called.
    const bool entera = id_.conciliada == id_.secuencia && id_.secuencia >= ultima;
    const qint64 sec = std::max(id_.secuencia, ultima) + 1;
    if (entera) id_.conciliada = sec;
    id_.secuencia = sec;
    // No WHERE is needed: the table holds a single row, which escribe_encarnacion replaces as a
    // whole.
    bd_.Execute(QStringLiteral("UPDATE [Encarnacion Empresa] SET [Secuencia] = ?, [Conciliada] = ?"), {sec, id_.conciliada});
    bd_.Execute(QStringLiteral("UPDATE libro.Encarnaciones SET UltimaSecuencia = ? WHERE Encarnacion = ?"), {sec, id_.encarnacion});
    return sec;
}

// Closes the gap without using up a number: a file at 5 with the ledger at 9 ends with 9 in
// Secuencia and in Conciliada. To be called only after the file has been given what it lacked,
// since from then on it counts as whole and nothing would look for the missing rows.
void Libro::alinea_secuencia() {
    if (!activo_) return;
    const qint64 ultima =
        bd_.valor_consulta(QStringLiteral("SELECT UltimaSecuencia FROM libro.Encarnaciones WHERE Encarnacion = ?"), {id_.encarnacion})
            .toLongLong();
    const qint64 sec = std::max(ultima, id_.secuencia);
    if (sec == id_.secuencia && sec == id_.conciliada) return;
    bd_.Execute(QStringLiteral("UPDATE [Encarnacion Empresa] SET [Secuencia] = ?, [Conciliada] = ?"), {sec, sec});
    bd_.Execute(QStringLiteral("UPDATE libro.Encarnaciones SET UltimaSecuencia = ? WHERE Encarnacion = ?"), {sec, id_.encarnacion});
    id_.secuencia = id_.conciliada = sec;
}

// The first number stored for an issuer stays: a later proposal for it is ignored. Without one,
// the order is the number proposed, then that of the ledger, then a fresh one, and the choice is
// stored at once so that the next call gives the same. Empty when the ledger is not active.
QString Libro::instalacion(const QString& emisor, const QString& propuesta) {
    if (!activo_) return {};
    QString r = bd_.valor_consulta(QStringLiteral("SELECT NumeroInstalacion FROM libro.Instalaciones WHERE Emisor = ?"), {emisor})
                    .toString();
    if (!r.isEmpty()) return r;
    // One installation, whichever firm it serves: a new firm takes the number it has.
    r = !propuesta.isEmpty() ? propuesta
                             : bd_.valor_consulta(QStringLiteral("SELECT Valor FROM libro.Libro WHERE Clave = 'instalacion'")).toString();
    if (r.isEmpty()) r = identidad_nueva();
    bd_.Execute(QStringLiteral("INSERT INTO libro.Instalaciones (Emisor, NumeroInstalacion) VALUES (?, ?)"), {emisor, r});
    return r;
}

// A quick test that writes nothing. With no table in the file or no ledger attached there is
// nothing to compare with, and the answer is true; an error answers false, so that a doubt leads
// to the full reconciliation and not past it.
bool nada_que_conciliar(BaseDatos& bd) {
    try {
        const IdentidadFichero id = identidad_fichero(bd);
        if (!id.con_tabla || !libro_adjunto(bd)) return true;
        // A file without an incarnation has yet to be recognised, and one with Secuencia 10 and
        // Conciliada 5 wrote after it was put back and still lacks rows.
        if (id.encarnacion.isEmpty() || id.conciliada != id.secuencia) return false;
        bool r = false;
        lee_libro(bd, [&](BaseDatos& b, const QString& p) {
            b.recorre_consulta(QStringLiteral("SELECT UltimaSecuencia, Fichero, Estado, Avisada FROM %1Encarnaciones WHERE Encarnacion = ?")
                                   .arg(p),
                               {id.encarnacion}, [&](std::vector<QVariant>& f) {
                                   // All four have to hold: the same sequence on both sides, the
                                   // ledger knowing the file by its present name, the company
                                   // alive and the user already told. With no row for the
                                   // incarnation this is not reached and r stays false.
                                   r = f[0].toLongLong() == id.secuencia &&
                                       f[1].toString().compare(nombre_fichero(bd.Name()), Qt::CaseInsensitive) == 0 &&
                                       f[2].toString() == QLatin1String("Viva") && f[3].toBool();
                               });
        });
        return r;
    } catch (const std::exception&) {
        return false;
    }
}

// The callback has to build each table name with the prefix it is given, and use the connection it
// is given: in one of the cases below that is the ledger's own, where the company's tables do not
// exist. False means that the callback was not called.
bool lee_libro(BaseDatos& bd, const std::function<void(BaseDatos&, const QString&)>& lee) {
    if (!libro_adjunto(bd)) return false;
    if (bd.nivel_transaccion() > 0 && bd.escribe_en(QStringLiteral("main"))) {
        // A read inside a write must not hold the ledger shared: a colleague's commit would wait
        // for it while this write waits for the colleague's turn.
        if (!bd.SoloLectura()) {
            toma_turno_libro(bd);
        } else if (!bd.escribe_en(QString::fromLatin1(AliasLibro))) {
            // A reader sharing a writer's connection: through the ledger's own, which holds nothing.
            auto propio = BaseDatos::abre(ruta_libro_salidas(bd.Name()), true);
            lee(*propio, QString());
            return true;
        }
    }
    // Outside a write, or with the turn already taken, the read goes through the attachment and
    // sees what this transaction has written in the ledger so far.
    lee(bd, prefijo());
    return true;
}

// --- The connection's preparation ------------------------------------------------------------

namespace {

// True means that nothing is left to prepare on this connection, which includes files that are not
// a company's. False leaves it without the ledger and to be asked again, as after the upgrade that
// adds the table or once the ledger has been made.
bool prepara_conexion_empresa(BaseDatos& bd) {
    if (!es_fichero_empresa(QFileInfo(bd.Name()).fileName())) return true;
    // Asked again once its upgrade has given it the table.
    if (!bd.existe_tabla(QString::fromLatin1(TablaEncarnacion))) return false;
    const QString alias = QString::fromLatin1(AliasLibro);
    // An attachment whose file was replaced is dropped, and the steps below attach the present
    // one. Kept, it would have each Libro built on this connection refused.
    if (bd.adjuntada(alias)) {
        if (!bd.movida(alias)) return true;
        bd.desadjunta(alias);
    }
    const QString carpeta = carpeta_empresas_de(bd.Name());
    if (!sabido_listo(carpeta)) {
        // The disk is asked only when the process does not already know the folder as ready. Then
        // a ready ledger is noted, one that is postponed, has older material or belongs to another
        // version is left alone, and only a folder with nothing to carry over gets its ledger made
        // here.
        if (estado_libro(carpeta) == EstadoLibro::Listo) {
            anota_listo(carpeta, true);
        } else if (aplazado(carpeta) || libro_necesita_ejecucion(carpeta) || estado_libro(carpeta) == EstadoLibro::Otro) {
            // The opening makes it as a long run.
            return false;
        } else if (!prepara_libro_salidas(carpeta, nullptr)) {
            return false;
        }
    }
    // The statement passed along matches no row. As with the one on Turno, running it changes
    // nothing but takes a write lock, here that of the company file.
    bd.adjunta_diferido(carpeta + QStringLiteral("/LibroSalidas.db"), alias,
                        QStringLiteral("UPDATE main.[Encarnacion Empresa] SET [Secuencia] = [Secuencia] WHERE 0"));
    return true;
}

}  // namespace

void instala_libro_salidas() {
    // No error leaves the callback, so a company can still be opened and consulted when its ledger
    // is out of reach. The refusal comes later, from the constructor of Libro, when something is
    // about to be issued.
    fija_preparacion_conexiones([](BaseDatos& bd) {
        try {
            return prepara_conexion_empresa(bd);
        } catch (const std::exception&) {
            // A folder where it cannot be made or read now: the fiscal writes say so.
            return false;
        }
    });
}

namespace {
// Every program that writes the ledger attaches it: installed with the code that writes it.
const bool libro_instalado = (instala_libro_salidas(), true);
}  // namespace

// --- What is told ------------------------------------------------------------------------------

QString carpeta_salidas_sin_escritura(const QString& empresa) {
    // The answer is the ledger's path, the folder's path or an empty text, in native separators.
    // texto_salidas_sin_escritura accepts either path and words its message accordingly.
    const QString carpeta = carpeta_empresas_de(empresa);
    const QString f = ruta_libro_salidas(empresa);
    const QFileInfo fi(f);
    // A ledger that is no file, or one this user cannot write: the ledger is named.
    if (fi.exists() && (!fi.isFile() || !fi.isWritable())) return QDir::toNativeSeparators(f);
    // Tried, as the ledger's own journal would be made there: permissions alone do not say it.
    QTemporaryFile prueba(carpeta + QStringLiteral("/.prueba-XXXXXX"));
    // Opening it creates a real file, which QTemporaryFile deletes when it goes out of scope. The
    // answer holds for this moment only.
    if (prueba.open()) return {};
    return QDir::toNativeSeparators(carpeta);
}

QString texto_salidas_sin_escritura(const QString& donde) {
    // Told apart by the file name alone, which is why the separators are turned back first.
    // Anything that does not end in the ledger's name is worded as a folder.
    const QString que = QFileInfo(QDir::fromNativeSeparators(donde)).fileName() == QLatin1String("LibroSalidas.db")
                            ? QStringLiteral("No se puede escribir el libro de salidas «%1»").arg(donde)
                            : QStringLiteral("No se puede escribir en la carpeta «%1»").arg(donde);
    return que + QStringLiteral(": el programa guarda ahí lo que sale de las empresas (los registros de VERI*FACTU y TicketBAI "
                                "con sus facturas, los números dados, los ficheros del banco y lo que pasa a otra empresa), y "
                                "sin él no emite, anula ni lleva nada al banco. Pida que le den permiso de escritura.");
}

// --- Records, invoices -------------------------------------------------------------------------

namespace {

// The rows of `tabla` of `bd` matching `donde`, as a JSON array of objects of their columns.
QString filas_json(BaseDatos& bd, const QString& tabla, const QString& donde, const QVariantList& p) {
    // A table the file does not have gives an empty array, so the text built by factura_entera
    // stays valid JSON. The condition is placed in the SQL as it comes: it must be fixed text,
    // with its values passed in p.
    if (!bd.existe_tabla(tabla)) return QStringLiteral("[]");
    const DefTabla d = bd.definicion_tabla(tabla);
    return bd.valor_consulta(QStringLiteral("SELECT COALESCE(json_group_array(%1), '[]') FROM %2 WHERE %3")
                                 .arg(objeto_json(d, {}), cita_identificador(tabla), donde),
                             p)
        .toString();
}

}  // namespace

// Empty for a type the catalogue does not know or whose header table is missing. Otherwise the
// three arrays are always there, so a number that does not exist gives three empty ones and not an
// empty text.
QString factura_entera(BaseDatos& bd, const QString& tipo, qint32 numero) {
    const ClaseDocumento* clase = clase_documento(tipo);
    if (!clase || !bd.existe_tabla(clase->tabla_cabecera())) return {};
    QString vencimientos = QStringLiteral("[]");
    if (!clase->tabla_vencimientos.isEmpty() && bd.existe_tabla(clase->tabla_vencimientos)) {
        // One dues table may serve ordinary and rectifying invoices, which can share a number.
        // Where the column exists it separates them: invoice 15 takes the dues with Rectificativa
        // at 0 or NULL, and rectifying invoice 15 takes the others.
        QString donde = QStringLiteral("[Factura] = ?");
        if (bd.definicion_tabla(clase->tabla_vencimientos).posicion_campo(QStringLiteral("Rectificativa")) >= 0)
            donde += clase->rectificativa ? QStringLiteral(" AND [Rectificativa] <> 0")
                                          : QStringLiteral(" AND COALESCE([Rectificativa], 0) = 0");
        vencimientos = filas_json(bd, clase->tabla_vencimientos, donde, {numero});
    }
    // The three texts go in one call of arg(), which replaces the markers in a single pass. In
    // chained calls, a "%2" typed in a line's description would be taken for a marker and the JSON
    // would be spoilt.
    return QStringLiteral("{\"cabecera\": %1, \"lineas\": %2, \"vencimientos\": %3}")
        .arg(filas_json(bd, clase->tabla_cabecera(), QStringLiteral("[Numero] = ?"), {numero}),
             filas_json(bd, clase->tabla_lineas(), QStringLiteral("[Numero] = ?"), {numero}), vencimientos);
}

// Jumps from each chain to the next greater one instead of reading the records. With chains A and
// B it runs three probes: A, B, and a last one that finds nothing and ends the loop. The table
// name is placed in the SQL as given, so a name with spaces must come already quoted.
QStringList cadenas_de_registros(BaseDatos& bd, const QString& tabla, const QString& identidad) {
    QStringList r;
    const QString sql = QStringLiteral("SELECT Cadena FROM %1 WHERE %2Cadena > ? ORDER BY %3Cadena LIMIT 1")
                            .arg(tabla, identidad.isEmpty() ? QString() : QStringLiteral("Identidad = ? AND "),
                                 identidad.isEmpty() ? QString() : QStringLiteral("Identidad, "));
    QString ultima;
    for (;;) {
        const QVariant v = bd.valor_consulta(sql, identidad.isEmpty() ? QVariantList{ultima} : QVariantList{identidad, ultima});
        if (v.isNull()) return r;
        ultima = v.toString();
        r << ultima;
    }
}

// Reads the record back from the company file, so it has to be called after the row is written and
// within the same transaction. A chain and order with no record leave the ledger untouched.
void anota_registro_salido(Libro& libro, const QString& cadena, qint64 orden) {
    if (!libro.activo()) return;
    BaseDatos& bd = libro.bd();
    const DefTabla d = bd.definicion_tabla(Registros);
    std::vector<QVariant> f;
    bd.recorre_consulta(QStringLiteral("SELECT %1, TipoDocumento, Numero, IDEmisorFactura, NumSerieFactura, "
                                       "FechaExpedicionFactura, Operacion, Estado, FechaHoraHusoGenRegistro, Huella FROM "
                                       "[Registros VeriFactu] r WHERE Cadena = ? AND Orden = ?")
                            .arg(objeto_json(d, QStringLiteral("r."))),
                        {cadena, orden}, [&](std::vector<QVariant>& v) { f = v; });
    if (f.empty()) return;
    const QString emisor = emisor_de(f[3].toString());
    // Known already (the ledger made again from the files learnt it): kept as it is.
    if (!bd.valor_consulta(QStringLiteral("SELECT 1 FROM libro.Registros WHERE Agencia = ? AND Emisor = ? AND Huella = ?"),
                           {QString::fromLatin1(AgenciaVerifactu), emisor, f[9].toString().trimmed().toUpper()})
             .isNull())
        return;
    // The invoice is read now, with the record just made, so the ledger keeps it as it was issued
    // whatever happens to it later.
    const QString factura = factura_entera(bd, f[1].toString(), f[2].toInt());
    QString serie;
    qint64 numero = 0;
    // The result is not checked. A number without the separator is stored with an empty series and
    // a 0, and the whole text still goes into NumSerie.
    separa_num_serie(f[4].toString(), &serie, &numero);
    // Asked for after the test for a known record, so that a repeated call uses up no sequence.
    const qint64 sec = libro.secuencia();
    // Secuencia and Actualizado start equal; a later state moves only Actualizado, so the write
    // that made the row can still be told. The installation is what follows the first bar of the
    // chain: "B12345678|7" gives "7".
    bd.Execute(QStringLiteral("INSERT INTO libro.Registros (Agencia, Instalacion, Identidad, Encarnacion, Secuencia, Actualizado, "
                              "Emisor, Cadena, Orden, Huella, NumSerie, Serie, Numero, Anio, Fecha, Operacion, Estado, Generado, "
                              "Fila, Factura, Fichero, Origen) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, "
                              "?, 'Emitido')"),
               {QString::fromLatin1(AgenciaVerifactu), cadena.section(QLatin1Char('|'), 1), libro.fichero().identidad,
                libro.fichero().encarnacion, sec, sec, emisor, cadena, orden, f[9].toString().trimmed().toUpper(),
                f[4].toString(), serie, numero, anio_de(f[5].toString()), f[5].toString(), f[6].toString(), f[7].toString(),
                f[8].toString(), f[0].toString(), factura, libro.nombre()});
}

namespace {

// The states noted in a transaction, written once before it commits: one sequence, and one
// statement text (the row's JSON built from the table's definition) for every record.
void escribe_estados_salidos(BaseDatos& bd, const std::vector<qint64>& ids) {
    // Called just before the commit with the ids gathered in the transaction. It reads each record
    // at that point, so a record whose state changed twice is stored with the last one.
    if (!bd.existe_tabla(Registros)) return;
    // An answer is written whatever became of the file meanwhile: it is the agency's word.
    Libro libro(bd, false);
    if (!libro.activo()) return;
    const qint64 sec = libro.secuencia();
    // Finds the row by agency, Huella and issuer, because IDs are those of the company file and
    // mean nothing in the ledger. An id that no longer exists gives a NULL Huella, which matches
    // nothing, so no row is blanked; a record the ledger lacks is likewise passed over.
    const QString sql = QStringLiteral("UPDATE libro.Registros SET (Estado, Fila, Actualizado) = (SELECT r.Estado, %1, ? FROM "
                                       "[Registros VeriFactu] r WHERE r.ID = ?) WHERE Agencia = ? AND Huella = (SELECT "
                                       "upper(trim(Huella)) FROM [Registros VeriFactu] WHERE ID = ?) AND Emisor = (SELECT "
                                       "upper(replace(replace(trim(IDEmisorFactura), '-', ''), ' ', '')) FROM [Registros "
                                       "VeriFactu] WHERE ID = ?)")
                            .arg(objeto_json(bd.definicion_tabla(Registros), QStringLiteral("r.")));
    const QString agencia = QString::fromLatin1(AgenciaVerifactu);
    // The values follow the order of the marks: the sequence, the record, the agency, and the
    // record twice more for its Huella and its issuer.
    for (const qint64 id : ids) bd.Execute(sql, {sec, id, agencia, id, id});
}

}  // namespace

// Only notes the ids here; escribe_estados_salidos writes them all when the transaction commits.
// When this is called for one answer after another within a larger transaction, they share one
// sequence and one pass over the ledger.
void anota_estados_salidos(BaseDatos& bd, const QVariantList& ids) {
    if (ids.isEmpty() || !bd.existe_tabla(Registros)) return;
    Transaccion t(bd);
    for (const QVariant& id : ids)
        if (bd.antes_de_confirmar(QStringLiteral("libro.estados"), id.toLongLong(), escribe_estados_salidos)) {
            // The ledger's turn taken by the first state of the transaction, where its writes
            // are refused or wait for a colleague's, as every fiscal write takes it.
            const Libro libro(bd, false);
        }
    t.confirma();
}

namespace {

// The ledger read for the user, through a connection of its own.
std::shared_ptr<BaseDatos> libro_de_lectura(const QString& empresa) {
    // Null when the ledger is missing or not ready. One that cannot be read at the moment throws
    // from estado_libro instead, so callers need to deal with both.
    const QString f = ruta_libro_salidas(empresa);
    if (!QFileInfo::exists(f) || estado_libro(carpeta_empresas_de(empresa)) != EstadoLibro::Listo) return nullptr;
    return BaseDatos::abre(f, true);
}

// The identity of the company file at `empresa`, read from it.
QString identidad_de_fichero(const QString& empresa) {
    // A file that is missing, unreadable or without an identity gives an empty text, and the
    // listings below then return nothing. The ledger is not searched by file name instead, since
    // another company may have had that name before.
    const QString ruta = ruta_programa(empresa);
    if (!QFileInfo::exists(ruta)) return {};
    try {
        auto bd = BaseDatos::abre(ruta, true);
        return identidad_fichero(*bd).identidad;
    } catch (const std::exception&) {
        return {};
    }
}

}  // namespace

// Any error ends the listing with what was gathered up to then, without telling the caller. An
// empty result therefore does not prove that nothing left the company.
std::vector<RegistroSalido> registros_salidos_desde(const QString& empresa, const QDateTime& desde, qint64* sin_respaldo) {
    std::vector<RegistroSalido> r;
    // Reset before the first return, so the caller never reads an old count.
    if (sin_respaldo) *sin_respaldo = 0;
    try {
        const QString identidad = identidad_de_fichero(empresa);
        if (identidad.isEmpty()) return r;
        auto libro = libro_de_lectura(empresa);
        if (!libro) return r;
        // A row no write of a file of the company made (no sequence, or one past its file's last)
        // is no record of it: counted, never named.
        // Each state as the live file has it now (its sender's word), where it holds the record.
        std::shared_ptr<BaseDatos> vivo;
        // The live file only improves the state shown. When it cannot be opened or has no table of
        // records, the listing goes on with the states kept in the ledger.
        try {
            vivo = BaseDatos::abre(ruta_programa(empresa), true);
            if (!vivo->existe_tabla(Registros)) vivo.reset();
        } catch (const std::exception&) {
            vivo.reset();
        }
        const auto estado_vivo = [&](const std::vector<QVariant>& f, const QString& estado) {
            if (!vivo) return estado;
            // Through the chain's index.
            const QVariant v = vivo->valor_consulta(QStringLiteral("SELECT Estado FROM [Registros VeriFactu] WHERE Cadena = ? AND Orden = ? "
                                                                   "AND upper(trim(Huella)) = ? LIMIT 1"),
                                                    {f[8], f[9], f[7].toString().trimmed().toUpper()});
            return v.isNull() ? estado : v.toString();
        };
        // The seventh column marks the rows that no write accounts for. With UltimaSecuencia at 9,
        // a row of sequence 12 is counted apart; so is one without a sequence unless its origin is
        // 'Migrado' or 'Fichero'. An incarnation the ledger does not know counts as 0, so its rows
        // with a positive sequence are counted apart too.
        libro->recorre_consulta(QStringLiteral("SELECT NumSerie, Fecha, Operacion, json_extract(Fila, '$.ImporteTotal'), Estado, "
                                               "Generado, (Secuencia IS NULL AND COALESCE(Origen, '') NOT IN ('Migrado', 'Fichero')) "
                                               "OR Secuencia > COALESCE((SELECT UltimaSecuencia FROM Encarnaciones e WHERE "
                                               "e.Encarnacion = Registros.Encarnacion), 0), Huella, Cadena, Orden FROM Registros WHERE Identidad = ? AND "
                                               "Agencia = ? ORDER BY Identidad, Agencia, Cadena, Orden"),
                                {identidad, QString::fromLatin1(AgenciaVerifactu)}, [&](std::vector<QVariant>& f) {
                                    if (f[6].toBool()) {
                                        if (sin_respaldo) ++*sin_respaldo;
                                        return;
                                    }
                                    const QDateTime generado = QDateTime::fromString(f[5].toString(), Qt::ISODate);
                                    // A record made exactly at `desde` is left out. One whose time
                                    // cannot be read is kept, since showing one too many does less
                                    // harm than hiding one.
                                    if (desde.isValid() && generado.isValid() && generado <= desde) return;
                                    r.push_back({f[0].toString(), f[1].toString(), f[2].toString(), f[3].toString(),
                                                 estado_vivo(f, f[4].toString()), f[5].toString()});
                                });
    } catch (const std::exception&) {
    }
    return r;
}

// Copies the marks of one Cerrojo as they stand in the company file, within the caller's
// transaction. The same item given again to the same company replaces its row, because identity,
// table, number and destination are the key.
void anota_traspasos_salidos(Libro& libro, const QString& cerrojo) {
    if (!libro.activo()) return;
    BaseDatos& bd = libro.bd();
    if (!bd.existe_tabla(Marcas)) return;
    // In a file whose marks have no such column, each one is noted with Parcial at 0.
    const bool parcial = bd.definicion_tabla(Marcas).posicion_campo(QStringLiteral("Parcial")) >= 0;
    const qint64 sec = libro.secuencia();
    bd.Execute(QStringLiteral("INSERT OR REPLACE INTO libro.Traspasos (Instalacion, Identidad, Encarnacion, Secuencia, Empresa, "
                              "Tabla, Numero, Nuevo, Destino, Nombre, Fecha, Parcial) SELECT (SELECT Valor FROM libro.Libro "
                              "WHERE Clave = 'instalacion'), ?, ?, ?, ?, [Tabla], [Numero], [Nuevo], [Empresa], [Nombre], [Fecha], "
                              "%1 FROM [Traspasos Empresa Nueva] WHERE [Cerrojo] = ?")
                   .arg(parcial ? QStringLiteral("COALESCE([Parcial], 0)") : QStringLiteral("0")),
               {libro.fichero().identidad, libro.fichero().encarnacion, sec, libro.nombre(), cerrojo});
}

std::vector<TraspasoSalido> traspasos_salidos_desde(const QString& empresa, const QDateTime& desde) {
    std::vector<TraspasoSalido> r;
    try {
        const QString identidad = identidad_de_fichero(empresa);
        if (identidad.isEmpty()) return r;
        auto libro = libro_de_lectura(empresa);
        if (!libro) return r;
        // An item with no new number is told with its own: Numero 14 and a NULL Nuevo come out as
        // 14 and 14.
        libro->recorre_consulta(QStringLiteral("SELECT Tabla, Numero, COALESCE(Nuevo, Numero), Destino, Nombre, Fecha FROM "
                                               "Traspasos WHERE Identidad = ? ORDER BY Identidad, Tabla, Numero, Destino"),
                                {identidad}, [&](std::vector<QVariant>& f) {
                                    const QDateTime fecha = f[5].toDateTime();
                                    if (desde.isValid() && fecha.isValid() && fecha <= desde) return;
                                    r.push_back({f[0].toString(), f[1].toInt(), f[2].toInt(), f[3].toString(),
                                                 f[4].toString(), fecha});
                                });
    } catch (const std::exception&) {
    }
    return r;
}

// Goes by the file name to find the identities alive under it, and deletes by those. An error
// changes nothing and is not told to the caller. A deleted file that is put back is found by its
// incarnation, and reconoce_en sets it to 'Viva' again.
void olvida_empresa_en_libro(const QString& fichero) {
    try {
        if (!QFileInfo::exists(ruta_libro_salidas(fichero)) || estado_libro(carpeta_empresas_de(fichero)) != EstadoLibro::Listo) return;
        const QString nombre = QFileInfo(fichero).fileName().toUpper();
        // All the statements share one transaction, and their order matters. The receipts go
        // before the bank files they are found through, and the change to 'Eliminada' comes last,
        // because the deletes above it look for the rows still marked 'Viva'.
        escribe_libro_aparte(fichero, [&](BaseDatos& libro) {
            // What it took is no longer held against the companies it came from, and the answers
            // kept for its messages go with it.
            libro.Execute(QStringLiteral("DELETE FROM Traspasos WHERE Destino = ?"), {nombre});
            libro.Execute(QStringLiteral("DELETE FROM Respuestas WHERE Fichero = ?"), {nombre});
            // Its own rows by its identities: what its bank files carried and what it gave to
            // others are its own and go with it; a company later given its code is another identity.
            libro.Execute(QStringLiteral("DELETE FROM RecibosBanco WHERE Fichero IN (SELECT f.ID FROM FicherosBanco f JOIN "
                                         "Encarnaciones e ON e.Identidad = f.Identidad WHERE e.Fichero = ? AND e.Estado = 'Viva')"),
                          {nombre});
            libro.Execute(QStringLiteral("DELETE FROM FicherosBanco WHERE Identidad IN (SELECT Identidad FROM Encarnaciones WHERE "
                                         "Fichero = ? AND Estado = 'Viva')"),
                          {nombre});
            libro.Execute(QStringLiteral("DELETE FROM Traspasos WHERE Identidad IN (SELECT Identidad FROM Encarnaciones WHERE "
                                         "Fichero = ? AND Estado = 'Viva')"),
                          {nombre});
            libro.Execute(QStringLiteral("DELETE FROM Debidas WHERE Encarnacion IN (SELECT Encarnacion FROM Encarnaciones WHERE "
                                         "Fichero = ? AND Estado = 'Viva')"),
                          {nombre});
            libro.Execute(QStringLiteral("DELETE FROM Indicadas WHERE Encarnacion IN (SELECT Encarnacion FROM Encarnaciones WHERE "
                                         "Fichero = ? AND Estado = 'Viva')"),
                          {nombre});
            // Its records and numbers stay the issuer's: a number an agency holds is never given again.
            libro.Execute(QStringLiteral("UPDATE Encarnaciones SET Estado = 'Eliminada', Fecha = ? WHERE Fichero = ? AND Estado = "
                                         "'Viva'"),
                          {ahora(), nombre});
        });
    } catch (const std::exception&) {
        // A ledger that cannot be written now keeps the rows; their identity is no other firm's.
    }
}

// For writes that belong to no company's transaction. The ledger is the main database of this
// connection, so the callback uses table names without a prefix. An exception from the callback
// skips the commit and reaches the caller.
void escribe_libro_aparte(const QString& empresa, const std::function<void(BaseDatos& libro)>& escribe) {
    const QString carpeta = carpeta_empresas_de(empresa);
    if (estado_libro(carpeta) != EstadoLibro::Listo)
        throw ErrorTarnex(errores::ErrorBaseDatos, QStringLiteral("El libro de salidas de la carpeta de las empresas no está hecho."));
    // Declared before the connection and the transaction, so it is destroyed after them: the next
    // workstation gets its turn once this write is committed or undone and the ledger is closed.
    TurnoSistema turno = turno_de_carpeta(carpeta);
    auto bd = BaseDatos::abre(ruta_libro_salidas(empresa));
    Transaccion t(*bd);
    escribe(*bd);
    t.confirma();
}

// False means that the ledger is missing or not ready and the callback did not run. Errors from
// opening the ledger or from the callback are passed on, unlike in the listings above.
bool lee_libro_aparte(const QString& empresa, const std::function<void(BaseDatos& libro)>& lee) {
    auto bd = libro_de_lectura(empresa);
    if (!bd) return false;
    lee(*bd);
    return true;
}

}  // namespace tarnex
