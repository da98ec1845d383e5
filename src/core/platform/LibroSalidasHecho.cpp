/*
 * Builds the ledger of a folder and decides, when a company is opened, whether it has to be built
 * at all. The opening goes through prepara_libro_al_abrir(), which calls prepara_libro_salidas()
 * directly or as a background run; that one creates a single Hechura, whose hace() does the work
 * in a fixed order. The company files are listed and given incarnations first, then the earlier
 * stores are read, then the company files, and last the numbers and chain heads are derived from
 * the rows gathered. The steps share one connection, on which one outside file at a time is
 * attached under a fixed alias, and the order decides which source wins a row. A stop or an error
 * travels as an exception up to hace(), which removes the unfinished file.
 */
#include "core/platform/LibroSalidasInterno.h"

#include "core/base/Avance.h"
#include "core/base/CatalogoDocumentos.h"
#include "core/base/ErrorTarnex.h"
#include "core/base/TurnoSistema.h"
#include "core/base/EstadoPrograma.h"
#include "core/base/Reloj.h"
#include "core/data/BaseDatos.h"
#include "core/data/ErroresDatos.h"
#include "core/data/Recordset.h"
#include "core/platform/CerrojosEjecucion.h"
#include "core/services/FicherosEmpresa.h"
#include "core/widgets/EjecucionFondo.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QUuid>

#include <map>
#include <mutex>
#include <set>
#include <vector>

// The ledger made: into a file of its own beside the company files, put in place whole when it is
// done, from the stores of the earlier versions (their content migrated once) and from the company
// files (what they hold that those stores lacked). Rows are copied by set, a block of rows a
// statement, each table's definition read once, so that the run goes at the speed of its rows and
// a colleague who writes in a company file meanwhile waits at most for one block.

namespace tarnex {

using namespace libro;

namespace libro {

// The paths are returned whether or not the files exist; the caller filters them. hace() looks
// each store up in this list by comparing the whole text, so a path spelled differently here and
// there would leave that store unread.
QStringList almacenes_anteriores(const QString& carpeta) {
    return {carpeta + QStringLiteral("/cnfg/Salidas.db"), carpeta + QStringLiteral("/VeriFactu/Cadenas.db"),
            carpeta + QStringLiteral("/Tbai/Cadenas.db"), carpeta + QStringLiteral("/VeriFactu/Esperas.db"),
            carpeta + QStringLiteral("/VeriFactu/Consultas.db"), carpeta + QStringLiteral("/cnfg/ficheros_banco.txt"),
            carpeta + QStringLiteral("/Tbai/Respuestas.db")};
}

}  // namespace libro

namespace {

// Rows a statement: a company file is held (shared) for one block of its rows at a time.
constexpr qint64 Bloque = 2000;

// The statements below spell these two aliases out as "emp." and "ant." in their SQL, so a change
// of either value has to be made in those texts as well.
const QString Alias = QStringLiteral("emp");
const QString Anterior = QStringLiteral("ant");

// One readable company file of the folder. Its `id` is what the file says of itself until
// registra_empresas(), which puts in `id.encarnacion` the one it has just given to an original
// that kept none.
struct FicheroEmpresa {
    // `nombre` is in capitals, the form the ledger's rows take and the one against which the names
    // of the earlier stores are compared.
    QString ruta, nombre;
    IdentidadFichero id;
    bool original = true;   // of two files of one identity, the one the earlier stores name
};

// The columns of `tabla` in the file attached as `alias`.
QStringList columnas(BaseDatos& bd, const QString& alias, const QString& tabla) {
    QStringList r;
    bd.recorre_consulta(QStringLiteral("SELECT name FROM pragma_table_info(?, ?)"), {tabla, alias},
                        [&](std::vector<QVariant>& f) { r << f[0].toString(); });
    return r;
}

// Case is ignored because SQLite ignores it in column names, and files of different ages may write
// the same name differently.
bool tiene(const QStringList& c, const char* nombre) { return c.contains(QString::fromLatin1(nombre), Qt::CaseInsensitive); }

// json_object of every column of `c` read through `prefijo`, but those of `fuera`.
QString objeto(const QStringList& c, const QString& prefijo, const QStringList& fuera = {}) {
    // Builds the argument pairs of json_object: a column Total read through "a." becomes the key
    // 'Total' followed by a.Total with its name quoted. The name is escaped twice over, in two
    // ways: as a text literal for the key (a quote inside it doubled) and as an identifier for the
    // value.
    QStringList pares;
    for (const QString& n : c) {
        if (fuera.contains(n, Qt::CaseInsensitive)) continue;
        QString clave = n;
        clave.replace(QLatin1Char('\''), QStringLiteral("''"));
        pares << QStringLiteral("'%1', %2%3").arg(clave, prefijo, cita_identificador(n));
    }
    return QStringLiteral("json_object(%1)").arg(pares.join(QStringLiteral(", ")));
}

// A series' number taken apart in SQL («F27 - 12»).
QString serie_sql(const QString& c) { return QStringLiteral("trim(substr(%1, 1, instr(%1, ' - ') - 1))").arg(c); }
// Traced on «F27 - 12»: the separator is found at character 4, so serie_sql takes the first 3
// characters, F27, and this one reads from character 7, 12. A text without the separator gives an
// empty series, and finales() leaves such rows out of the numbers taken.
QString numero_sql(const QString& c) { return QStringLiteral("CAST(trim(substr(%1, instr(%1, ' - ') + 3)) AS INTEGER)").arg(c); }
// For dates written dd-mm-yyyy, where characters 7 to 10 are the year. A text too short for that
// gives 0, which finales() discards with its `Anio > 0`.
QString anio_sql(const QString& c) { return QStringLiteral("CAST(substr(%1, 7, 4) AS INTEGER)").arg(c); }

// One making of the ledger, used once and thrown away. The private methods are steps of hace() and
// depend on what earlier steps left in the members: the schema in bd_, the installation in
// instalacion_, the incarnations in empresas_ and por_identidad_.
class Hechura {
public:
    // `avance` may be null: then nothing is shown and the run cannot be stopped. It is not owned
    // and has to outlive the object.
    Hechura(const QString& carpeta, Avance* avance) : carpeta_(carpeta), avance_(avance) {}
    bool hace();

private:
    // The point where a stop is noticed: it shows the text and throws ProcesoCancelado if the user
    // asked to stop. The long loops call it before each block, so a stop waits for one block of
    // rows at most there. Nothing may swallow this exception on its way to hace().
    void paso(const QString& texto) {
        if (avance_) {
            avance_->fija_texto(texto);
            if (avance_->para()) throw ProcesoCancelado{};
        }
    }
    // The calls have to add up to the total hace() sets: one for each company file, one for each
    // earlier store present, one after registering the companies and one at the end. With 3
    // companies and 2 stores that is 7.
    void avanza() {
        if (avance_) avance_->avanza();
    }
    void lista_empresas();
    void registra_empresas();
    void instalacion_anterior();
    void desde_salidas(const QString& f);
    void desde_cadenas_verifactu(const QString& f);
    void desde_cadenas_tbai(const QString& f);
    void desde_esperas(const QString& f);
    void desde_consultas(const QString& f);
    void desde_respuestas_tbai(const QString& f);
    void desde_ficheros_banco(const QString& f);
    void desde_empresa(const FicheroEmpresa& e);
    void registros_de(const FicheroEmpresa& e);
    void mensajes_tbai_de(const FicheroEmpresa& e);
    void cabezas_tbai_de(const FicheroEmpresa& e);
    void banco_de(const FicheroEmpresa& e);
    void finales();
    QString encarnacion_de_identidad(const QString& identidad) const {
        const auto it = por_identidad_.find(identidad);
        return it == por_identidad_.end() ? QString() : it->second;
    }
    // Compares only the last part of the path, without case, so that a company recorded under
    // another workstation's path is still found. Null when no readable file of the folder has that
    // name. The pointer goes into empresas_, which must not be sorted or enlarged while it is in
    // use.
    const FicheroEmpresa* empresa_de_nombre(const QString& ruta) const {
        const QString n = QFileInfo(ruta).fileName();
        for (const FicheroEmpresa& e : empresas_)
            if (e.nombre.compare(n, Qt::CaseInsensitive) == 0) return &e;
        return nullptr;
    }
    void adjunta(const QString& f, const QString& alias) { bd_->adjunta(f, alias); }
    // A failure is ignored on purpose: it is also called after an error, when the file may never
    // have been attached, and an exception from here would hide the first one.
    void desadjunta(const QString& alias) {
        try {
            bd_->desadjunta(alias);
        } catch (const std::exception&) {
        }
    }

    QString carpeta_;
    Avance* avance_;
    // The connection to the new file. It is released before that file is renamed or removed, since
    // Windows does neither with a file held open.
    std::shared_ptr<BaseDatos> bd_;
    // Starts as a fresh identity and gives way to the first number of the earlier VERI*FACTU chain
    // store when there is one. It goes into rows as they are written, so it must be settled before
    // the first store is read.
    QString instalacion_;
    // After registra_empresas() the originals stand before the other files of their identity, so
    // that the rows of an original are written first.
    std::vector<FicheroEmpresa> empresas_;
    std::map<QString, QString> por_identidad_;   // identity -> the incarnation its original file has or takes
    // The earlier stores read to their end without an error. They are renamed only when the ledger
    // is already in its place.
    QStringList migrados_;
    // Made again without what the lost one knew (damaged, lost, no earlier store): the AEAT is
    // asked what it holds of each chain before its next number.
    bool sin_respaldo_ = false;
};

void Hechura::lista_empresas() {
    const QDir dir(carpeta_);
    // The order by name matters: when nothing else tells two files of one identity apart,
    // registra_empresas() keeps the first of this list as the original.
    for (const QFileInfo& f : dir.entryInfoList({QStringLiteral("*.MDB")}, QDir::Files, QDir::Name | QDir::IgnoreCase)) {
        // The folder may hold other files with the same extension that are not companies.
        if (!es_fichero_empresa(f.fileName())) continue;
        FicheroEmpresa e;
        e.ruta = f.absoluteFilePath();
        e.nombre = f.fileName().toUpper();
        try {
            // This connection ends with the block, before the file is attached to the ledger's own
            // connection later on.
            auto bd = BaseDatos::abre(e.ruta, true);
            e.id = identidad_fichero(*bd);
        } catch (const std::exception&) {
            // Not readable now (damaged, another program's): it is told apart at its own opening.
            continue;
        }
        empresas_.push_back(std::move(e));
    }
}

// Each file's incarnation: the one it keeps, or one given now that the file takes at its first
// opening (only to the file of its identity the earlier stores name: a copy made by hand of it is
// told apart then). Two files of one incarnation: the first keeps it here.
void Hechura::registra_empresas() {
    std::map<QString, std::map<QString, qint64>> nombrados;   // identity -> file name -> rows naming it
    const QString salidas = carpeta_ + QStringLiteral("/cnfg/Salidas.db");
    if (QFileInfo::exists(salidas)) {
        try {
            // Read through a connection of its own, because the ledger has no rows yet and only a
            // count is wanted here. The columns are checked first: a store without `Identidad`
            // cannot say whose its rows are, and then the order of the names decides.
            auto s = BaseDatos::abre(salidas, true);
            if (s->existe_tabla(QStringLiteral("Registros")) &&
                s->definicion_tabla(QStringLiteral("Registros")).posicion_campo(QStringLiteral("Identidad")) >= 0)
                s->recorre_consulta(QStringLiteral("SELECT Identidad, upper(Empresa), COUNT(*) FROM Registros GROUP BY 1, 2"), {},
                                    [&](std::vector<QVariant>& f) { nombrados[f[0].toString()][f[1].toString()] = f[2].toLongLong(); });
        } catch (const std::exception&) {
            // Damaged: its rows are not migrated either.
        }
    }
    // Pointers into empresas_, valid only until the sort further down moves its elements; nothing
    // may use them after it.
    std::map<QString, std::vector<FicheroEmpresa*>> por_id;
    for (FicheroEmpresa& e : empresas_)
        if (!e.id.identidad.isEmpty()) por_id[e.id.identidad].push_back(&e);
    for (auto& [identidad, fs] : por_id) {
        // A file alone with its identity stays the original, which is the default of the field.
        // Files without an identity are not grouped and stay originals too.
        if (fs.size() < 2) continue;
        const auto& n = nombrados[identidad];
        FicheroEmpresa* mejor = fs.front();
        // Starts below zero so that the first file is taken even when no row names it, and only a
        // greater count displaces it. With counts of 0, 12 and 12 the second file is the original;
        // with 0 and 0, the first.
        qint64 visto = -1;
        for (FicheroEmpresa* f : fs) {
            const auto it = n.find(f->nombre);
            const qint64 c = it == n.end() ? 0 : it->second;
            if (c > visto) {
                visto = c;
                mejor = f;
            }
        }
        for (FicheroEmpresa* f : fs) f->original = f == mejor;
    }
    std::set<QString> encarnaciones;
    // The originals first: a record two files hold is the original's.
    std::stable_sort(empresas_.begin(), empresas_.end(),
                     [](const FicheroEmpresa& a, const FicheroEmpresa& b) { return a.original && !b.original; });
    for (FicheroEmpresa& e : empresas_) {
        // A second file of an identity gets no row in `Encarnaciones`. Registering it would tie it
        // here to an identity that belongs to the original.
        if (!e.original) continue;
        QString x = e.id.encarnacion;
        QString estado = QStringLiteral("Viva");
        // Incarnations are unique in the ledger. A later original that carries one already
        // registered is left without a row of its own.
        if (!x.isEmpty() && encarnaciones.count(x)) continue;
        if (x.isEmpty()) {
            // With neither incarnation nor identity there is nothing to register the file by, so
            // it is left for its opening.
            if (e.id.identidad.isEmpty()) continue;
            // The new incarnation exists only in the ledger for now: the company file is not
            // written here, and the state «Pendiente» records that it has still to take it. One
            // read from the file itself is «Viva».
            x = identidad_nueva();
            estado = QStringLiteral("Pendiente");
        }
        encarnaciones.insert(x);
        // The first file of an identity fixes its incarnation. desde_salidas() uses this map to
        // give one to the rows of the earlier store, which knew only identities.
        if (!e.id.identidad.isEmpty() && !por_identidad_.count(e.id.identidad)) por_identidad_[e.id.identidad] = x;
        // Written back into the list so that the rows read later from this file, and those found
        // through empresa_de_nombre(), carry the incarnation registered here.
        e.id.encarnacion = x;
        bd_->Execute(QStringLiteral("INSERT INTO Encarnaciones (Encarnacion, Identidad, Emisor, Fichero, UltimaSecuencia, Estado, "
                                    "Origen, Fecha) VALUES (?, ?, ?, ?, ?, ?, 'Libro', ?)"),
                     {x, e.id.identidad, e.id.emisor, e.nombre, e.id.secuencia, estado, ahora()});
    }
}

// Takes over the store that kept whole rows and invoices: its records, the items carried to other
// companies and the `Apartados`. It needs por_identidad_ filled and instalacion_ settled. Each of
// the three tables is taken only if it has the expected columns, so a store of an older shape
// gives what it can.
void Hechura::desde_salidas(const QString& f) {
    // Each row takes the incarnation its identity's file has or takes as it is written.
    bd_->Execute(QStringLiteral("CREATE TEMP TABLE IF NOT EXISTS Mapa (Identidad VARCHAR(40) PRIMARY KEY, Encarnacion VARCHAR(40))"));
    // An identity whose file is no longer in the folder has no entry here, and its records are
    // written with a null incarnation; they are kept all the same.
    for (const auto& [identidad, x] : por_identidad_)
        bd_->Execute(QStringLiteral("INSERT OR REPLACE INTO temp.Mapa (Identidad, Encarnacion) VALUES (?, ?)"), {identidad, x});
    adjunta(f, Anterior);
    const QStringList c = columnas(*bd_, Anterior, QStringLiteral("Registros"));
    if (tiene(c, "Identidad") && tiene(c, "Huella") && tiene(c, "NumSerieFactura")) {
        // The four columns named are left out of the JSON because the ledger keeps them in columns
        // of its own (`Empresa` as `Fichero`); left in, the same value would be stored twice.
        const QString fila = objeto(c, QStringLiteral("a."), {QStringLiteral("Identidad"), QStringLiteral("Emisor"),
                                                               QStringLiteral("Empresa"), QStringLiteral("Factura")});
        const QString ns = QStringLiteral("a.NumSerieFactura");
        // Zero for an empty table, and then the loop does not run.
        const qint64 hasta = bd_->valor_consulta(QStringLiteral("SELECT COALESCE(MAX(rowid), 0) FROM ant.Registros")).toLongLong();
        // Blocks are ranges of rowid, open below and closed above: with a last rowid of 4500 they
        // are 1 to 2000, 2001 to 4000 and 4001 to 6000. Deleted rows only make a block smaller;
        // none is read twice.
        for (qint64 desde = 0; desde < hasta; desde += Bloque) {
            paso(QStringLiteral("Pasando al libro de salidas los registros de VERI*FACTU"));
            // A chain is named issuer|installation, so «E1|7» is cut at the bar into E1 and 7. The
            // fingerprint is trimmed and put in capitals because it is the key, with agency and
            // issuer, by which the same record coming from several sources is recognised. On such
            // a meeting the row is overwritten only while it has no `Fila`, that is, while only
            // its bare data were known. The texts go into one call of arg(), so a percent sign
            // inside a column name is not taken for a placeholder.
            bd_->Execute(QStringLiteral("INSERT INTO Registros (Agencia, Instalacion, Identidad, Encarnacion, Emisor, Cadena, "
                                        "Orden, Huella, NumSerie, Serie, Numero, Anio, Fecha, Operacion, Estado, Generado, Fila, "
                                        "Factura, Fichero, Origen) SELECT ?, substr(a.Cadena, instr(a.Cadena, '|') + 1), a.Identidad, "
                                        "(SELECT m.Encarnacion FROM temp.Mapa m WHERE m.Identidad = a.Identidad), COALESCE(a.Emisor, substr(a.Cadena, 1, instr(a.Cadena, '|') - 1)), a.Cadena, a.Orden, "
                                        "upper(trim(a.Huella)), %2, %3, %4, %5, a.FechaExpedicionFactura, a.Operacion, a.Estado, "
                                        "a.FechaHoraHusoGenRegistro, %1, a.Factura, upper(a.Empresa), 'Migrado' FROM ant.Registros a "
                                        "WHERE a.rowid > ? AND a.rowid <= ? AND a.Huella IS NOT NULL ON CONFLICT (Agencia, Emisor, "
                                        "Huella) DO UPDATE SET Identidad = excluded.Identidad, Fila = excluded.Fila, Factura = "
                                        "excluded.Factura, Estado = excluded.Estado, Operacion = excluded.Operacion, Generado = "
                                        "excluded.Generado, Fichero = excluded.Fichero, Origen = excluded.Origen WHERE "
                                        "Registros.Fila IS NULL")
                             .arg(fila, ns, serie_sql(ns), numero_sql(ns), anio_sql(QStringLiteral("a.FechaExpedicionFactura"))),
                         {QString::fromLatin1(AgenciaVerifactu), desde, desde + Bloque});
        }
    }
    // Names of files go in capitals here too, to agree with `nombre`. A missing `Parcial` value
    // counts as 0, and items already in the ledger are left as they are.
    if (tiene(columnas(*bd_, Anterior, QStringLiteral("Traspasos")), "Identidad"))
        bd_->Execute(QStringLiteral("INSERT OR IGNORE INTO Traspasos (Instalacion, Identidad, Empresa, Tabla, Numero, Nuevo, Destino, "
                                    "Nombre, Fecha, Parcial) SELECT ?, Identidad, upper(Empresa), Tabla, Numero, Nuevo, upper(Destino), "
                                    "Nombre, Fecha, COALESCE(Parcial, 0) FROM ant.Traspasos"),
                     {instalacion_});
    if (tiene(columnas(*bd_, Anterior, QStringLiteral("Apartados")), "Identidad"))
        bd_->Execute(QStringLiteral("INSERT OR IGNORE INTO Apartados (Identidad, Clave, Texto, Motivo, Fecha) SELECT Identidad, Clave, "
                                    "Texto, Motivo, Fecha FROM ant.Apartados"));
    // The alias must be free again, since the next store is attached under the same one.
    desadjunta(Anterior);
}

// Settles the installation's number before any row is copied. desde_salidas() runs before the
// chain store is read in full and already writes instalacion_ into its rows; without this step
// they would carry the fresh identity instead of the number the folder has been using.
void Hechura::instalacion_anterior() {
    try {
        auto c = BaseDatos::abre(carpeta_ + QStringLiteral("/VeriFactu/Cadenas.db"), true);
        if (!c->existe_tabla(QStringLiteral("Instalaciones"))) return;
        // The row entered first stands for the whole installation; the numbers of the other
        // issuers are copied one by one in desde_cadenas_verifactu().
        const QString primera =
            c->valor_consulta(QStringLiteral("SELECT NumeroInstalacion FROM Instalaciones ORDER BY rowid LIMIT 1")).toString();
        if (primera.isEmpty()) return;
        instalacion_ = primera;
        // An UPDATE, so it counts on the row 'instalacion' that hace() inserts right after making
        // the schema.
        bd_->Execute(QStringLiteral("UPDATE Libro SET Valor = ? WHERE Clave = 'instalacion'"), {primera});
    } catch (const std::exception&) {
        // Damaged: its own reading says so.
    }
}

// Takes from the VERI*FACTU chain store the numbers of the issuers, the records it knew and the
// heads of its chains. The installations go first: the chain names of the proposed heads are built
// from the ledger's own `Instalaciones` table.
void Hechura::desde_cadenas_verifactu(const QString& f) {
    adjunta(f, Anterior);
    if (tiene(columnas(*bd_, Anterior, QStringLiteral("Instalaciones")), "Emisor")) {
        bd_->Execute(QStringLiteral("INSERT OR IGNORE INTO Instalaciones (Emisor, NumeroInstalacion) SELECT Emisor, NumeroInstalacion "
                                    "FROM ant.Instalaciones"));
        const QString primera =
            bd_->valor_consulta(QStringLiteral("SELECT NumeroInstalacion FROM ant.Instalaciones ORDER BY rowid LIMIT 1")).toString();
        if (!primera.isEmpty()) {
            instalacion_ = primera;
            bd_->Execute(QStringLiteral("UPDATE Libro SET Valor = ? WHERE Clave = 'instalacion'"), {primera});
        }
    }
    if (tiene(columnas(*bd_, Anterior, QStringLiteral("Emitidos")), "Huella")) {
        // Every record the chain knows, with the file that made it: those of a file deleted since,
        // and those the AEAT told of, are numbers taken all the same.
        bd_->Execute(QStringLiteral("INSERT OR IGNORE INTO Registros (Agencia, Instalacion, Identidad, Emisor, Cadena, Orden, Huella, "
                                    "NumSerie, Serie, Numero, Anio, Fecha, Fichero, Origen) SELECT ?, COALESCE((SELECT "
                                    "NumeroInstalacion FROM ant.Instalaciones i WHERE i.Emisor = e.Emisor), ''), '', e.Emisor, "
                                    "e.Emisor || '|' || COALESCE((SELECT NumeroInstalacion FROM ant.Instalaciones i WHERE i.Emisor "
                                    "= e.Emisor), ''), e.Orden, upper(trim(e.Huella)), e.NumSerie, %1, %2, %3, e.Fecha, "
                                    "e.Empresa, 'Cadena' FROM ant.Emitidos e")
                         .arg(serie_sql(QStringLiteral("e.NumSerie")), numero_sql(QStringLiteral("e.NumSerie")),
                              anio_sql(QStringLiteral("e.Fecha"))),
                     {QString::fromLatin1(AgenciaVerifactu)});
    }
    if (tiene(columnas(*bd_, Anterior, QStringLiteral("Cadenas")), "Estado")) {
        // A head left proposed by a run that died stands when its company file holds its record.
        std::vector<QVariantList> propuestas;
        bd_->recorre_consulta(QStringLiteral("SELECT Emisor, Empresa, Orden, NumSerie, Fecha, Huella FROM ant.Cadenas WHERE Estado = "
                                             "'Propuesta'"),
                              {}, [&](std::vector<QVariant>& v) { propuestas.emplace_back(v.begin(), v.end()); });
        // Only confirmed heads are copied by set. The proposed ones were gathered in memory first
        // because each needs its company file opened to be judged, and the loop writes on this
        // same connection.
        bd_->Execute(QStringLiteral("INSERT OR REPLACE INTO Cabezas (Agencia, Emisor, Cadena, Orden, NumSerie, Fecha, Huella, "
                                    "Instalacion, Fichero) SELECT ?, c.Emisor, c.Emisor || '|' || COALESCE(i.NumeroInstalacion, ''), "
                                    "c.Orden, c.NumSerie, c.Fecha, upper(trim(c.Huella)), i.NumeroInstalacion, c.Empresa FROM "
                                    "ant.Cadenas c LEFT JOIN ant.Instalaciones i ON i.Emisor = c.Emisor WHERE c.Estado = 'Cabeza'"),
                     {QString::fromLatin1(AgenciaVerifactu)});
        // The values of a proposal keep the order of the SELECT: issuer, company file, order,
        // number, date, fingerprint.
        for (const QVariantList& p : propuestas) {
            const QString emisor = p[0].toString();
            const QString inst =
                bd_->valor_consulta(QStringLiteral("SELECT NumeroInstalacion FROM Instalaciones WHERE Emisor = ?"), {emisor}).toString();
            // An issuer without a number gives «E1|», the same name the statements above produce
            // with their empty default, so both forms meet in the ledger.
            const QString cadena = emisor + QLatin1Char('|') + inst;
            bool hecha = false;
            try {
                // The store kept the file's path. When it cannot be reached from here the proposal
                // counts as not done, and the head already copied stands.
                if (QFileInfo::exists(p[1].toString())) {
                    auto e = BaseDatos::abre(p[1].toString(), true);
                    // Order and fingerprint must both match: another record may have taken the
                    // same order after the proposal was abandoned.
                    hecha = e->existe_tabla(Registros) &&
                            !e->valor_consulta(QStringLiteral("SELECT 1 FROM [Registros VeriFactu] WHERE Cadena = ? AND Orden = ? "
                                                              "AND Huella = ?"),
                                               {cadena, p[2], p[5]})
                                 .isNull();
                }
            } catch (const std::exception&) {
            }
            if (!hecha) continue;
            // The proposal does not go over a head as advanced as itself or more: with a head at
            // 41, a proposal of 42 replaces it; with one at 42 or 43 nothing is written. This
            // keeps a chain from being taken back to an earlier record.
            bd_->Execute(QStringLiteral("INSERT OR REPLACE INTO Cabezas (Agencia, Emisor, Cadena, Orden, NumSerie, Fecha, Huella, "
                                        "Instalacion, Fichero) SELECT ?, ?, ?, ?, ?, ?, ?, ?, ? WHERE NOT EXISTS (SELECT 1 FROM "
                                        "Cabezas WHERE Agencia = ? AND Emisor = ? AND Cadena = ? AND Orden >= ?)"),
                         {QString::fromLatin1(AgenciaVerifactu), emisor, cadena, p[2], p[3], p[4], p[5].toString().toUpper(), inst,
                          p[1], QString::fromLatin1(AgenciaVerifactu), emisor, cadena, p[2]});
        }
    }
    desadjunta(Anterior);
}

// The same for TicketBAI, whose chains go by kind of document and have no order number. The
// identifier in `tbai` does the work of the fingerprint in the key. The records come in without
// identity or chain name, since this store did not tell them.
void Hechura::desde_cadenas_tbai(const QString& f) {
    adjunta(f, Anterior);
    if (tiene(columnas(*bd_, Anterior, QStringLiteral("Emitidos")), "tbai"))
        bd_->Execute(QStringLiteral("INSERT OR IGNORE INTO Registros (Agencia, Instalacion, Identidad, Emisor, Cadena, Huella, NumSerie, "
                                    "Serie, Numero, Anio, Fecha, Fichero, Origen) SELECT ?, ?, '', Emisor, '', tbai, Serie || ' - ' || "
                                    "Numero, Serie, CAST(Numero AS INTEGER), %1, Fecha, Empresa, 'Cadena' FROM ant.Emitidos")
                         .arg(anio_sql(QStringLiteral("Fecha"))),
                     {QString::fromLatin1(AgenciaTbai), instalacion_});
    if (tiene(columnas(*bd_, Anterior, QStringLiteral("Cadenas")), "Documento")) {
        bd_->Execute(QStringLiteral("INSERT OR REPLACE INTO Cabezas (Agencia, Emisor, Cadena, Serie, Numero, Fecha, Huella, Firma, "
                                    "Fichero) SELECT ?, Emisor, Documento, Serie, Numero, Fecha, tbai, Firma, Empresa FROM ant.Cadenas "
                                    "WHERE Estado = 'Cabeza'"),
                     {QString::fromLatin1(AgenciaTbai)});
        // Kept in memory for the same reason as the VERI*FACTU proposals: each is checked in its
        // own company file.
        std::vector<QVariantList> propuestas;
        bd_->recorre_consulta(QStringLiteral("SELECT Emisor, Documento, Empresa, tbai, Serie, Numero, Fecha, Firma FROM ant.Cadenas "
                                             "WHERE Estado = 'Propuesta'"),
                              {}, [&](std::vector<QVariant>& v) { propuestas.emplace_back(v.begin(), v.end()); });
        for (const QVariantList& p : propuestas) {
            bool hecha = false;
            try {
                if (QFileInfo::exists(p[2].toString())) {
                    auto e = BaseDatos::abre(p[2].toString(), true);
                    // The company's `cadena` table holds the last link of each kind of document.
                    // The proposal was completed if that link is the very identifier proposed.
                    hecha = e->existe_tabla(QStringLiteral("cadena")) &&
                            e->valor_consulta(QStringLiteral("SELECT tbai FROM cadena WHERE Documento = ?"), {p[1]}).toString() ==
                                p[3].toString();
                }
            } catch (const std::exception&) {
            }
            // With no order to compare, a proposal found in its company file replaces the head
            // outright.
            if (hecha)
                bd_->Execute(QStringLiteral("INSERT OR REPLACE INTO Cabezas (Agencia, Emisor, Cadena, Serie, Numero, Fecha, Huella, Firma, "
                                            "Fichero) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                             {QString::fromLatin1(AgenciaTbai), p[0], p[1], p[4], p[5], p[6], p[3], p[7], p[2]});
        }
    }
    desadjunta(Anterior);
}

// Waits imposed by the AEAT, one per issuer. They are provisional: desde_empresa() puts a company
// file's own wait in their place when that one is later.
void Hechura::desde_esperas(const QString& f) {
    adjunta(f, Anterior);
    if (tiene(columnas(*bd_, Anterior, QStringLiteral("Esperas")), "Emisor"))
        bd_->Execute(QStringLiteral("INSERT OR REPLACE INTO Esperas (Emisor, UltimoEnvio, TiempoEsperaEnvio, Instalacion) SELECT Emisor, "
                                    "UltimoEnvio, TiempoEsperaEnvio, ? FROM ant.Esperas"),
                     {instalacion_});
    desadjunta(Anterior);
}

// Takes the years for which an issuer chose to leave VERI*FACTU, the questions still owed to the
// AEAT, and the series allowed to go on meanwhile. The last two are kept in the ledger by
// incarnation, while the store knew only the file's name, so they need registra_empresas() to have
// run.
void Hechura::desde_consultas(const QString& f) {
    adjunta(f, Anterior);
    if (tiene(columnas(*bd_, Anterior, QStringLiteral("Desactivadas")), "Emisor"))
        bd_->Execute(QStringLiteral("INSERT OR REPLACE INTO Elecciones (Emisor, Anio, Fecha, Instalacion) SELECT Emisor, Ano, Fecha, ? "
                                    "FROM ant.Desactivadas"),
                     {instalacion_});
    if (tiene(columnas(*bd_, Anterior, QStringLiteral("Debidas")), "Cadena")) {
        std::vector<QVariantList> filas;
        bd_->recorre_consulta(QStringLiteral("SELECT Cadena, Huella, Empresa, Fecha FROM ant.Debidas"), {},
                              [&](std::vector<QVariant>& v) { filas.emplace_back(v.begin(), v.end()); });
        for (const QVariantList& d : filas) {
            const FicheroEmpresa* e = empresa_de_nombre(d[2].toString());
            // Without a file of that name, or without an incarnation for it, there is no key under
            // which to keep the question, and it is dropped.
            if (!e || e->id.encarnacion.isEmpty()) continue;
            // The chain «E1|7» is cut again at the bar: the first part is the issuer, the rest the
            // installation.
            bd_->Execute(QStringLiteral("INSERT OR REPLACE INTO Debidas (Encarnacion, Cadena, Emisor, Huella, Instalacion, Identidad, "
                                        "Fichero, Fecha) VALUES (?, ?, ?, ?, ?, ?, ?, ?)"),
                         {e->id.encarnacion, d[0], d[0].toString().section(QLatin1Char('|'), 0, 0), d[1],
                          d[0].toString().section(QLatin1Char('|'), 1), e->id.identidad, e->nombre, d[3]});
        }
    }
    // The series the user let issue while a question was owed: the number through what the
    // company files hold (its [Numeros Declarados]), the leave kept by the file's incarnation.
    if (tiene(columnas(*bd_, Anterior, QStringLiteral("Indicadas")), "SerieE")) {
        std::vector<QVariantList> filas;
        bd_->recorre_consulta(QStringLiteral("SELECT Cadena, SerieE, Numero, Empresa, Fecha FROM ant.Indicadas"), {},
                              [&](std::vector<QVariant>& v) { filas.emplace_back(v.begin(), v.end()); });
        for (const QVariantList& d : filas) {
            const FicheroEmpresa* e = empresa_de_nombre(d[3].toString());
            // The leave follows the file and not the issuer, so one whose file is not here is
            // dropped as above.
            if (!e || e->id.encarnacion.isEmpty()) continue;
            bd_->Execute(QStringLiteral("INSERT OR REPLACE INTO Indicadas (Encarnacion, Cadena, Emisor, Serie, Numero, Identidad, Fichero, "
                                        "Fecha) VALUES (?, ?, ?, ?, ?, ?, ?, ?)"),
                         {e->id.encarnacion, d[0], d[0].toString().section(QLatin1Char('|'), 0, 0), d[1], d[2], e->id.identidad,
                          e->nombre, d[4]});
        }
    }
    desadjunta(Anterior);
}

void Hechura::desde_respuestas_tbai(const QString& f) {
    adjunta(f, Anterior);
    // Kept by the file's path: the ledger keeps its name in the folder.
    if (tiene(columnas(*bd_, Anterior, QStringLiteral("Respuestas")), "Firma")) {
        std::vector<QVariantList> filas;
        bd_->recorre_consulta(QStringLiteral("SELECT Empresa, Firma, Operacion, Url, Entregado, EstadoHttp, Quiza, Error, Cuerpo, Fecha "
                                             "FROM ant.Respuestas"),
                              {}, [&](std::vector<QVariant>& v) { filas.emplace_back(v.begin(), v.end()); });
        // The row is reused as the parameter list, so the SELECT and the INSERT must name their
        // columns in the same order. Only the first value changes, from a path to the name in the
        // folder.
        for (QVariantList& d : filas) {
            d[0] = nombre_fichero(d[0].toString());
            bd_->Execute(QStringLiteral("INSERT OR REPLACE INTO Respuestas (Fichero, Firma, Operacion, Url, Entregado, EstadoHttp, Quiza, "
                                        "Error, Cuerpo, Fecha) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                         d);
        }
    }
    desadjunta(Anterior);
}

// Reads a text with one JSON object a line, each a bank file with its receipts. It goes before
// banco_de(), which then adds only the bank files this record did not have.
void Hechura::desde_ficheros_banco(const QString& f) {
    QFile d(f);
    if (!d.open(QIODevice::ReadOnly)) return;
    // Kept by the file's name: a line is the company's that holds that name now, and of its
    // receipts those the file still holds for the same amount (with their client and invoice).
    while (!d.atEnd()) {
        // A line that is not a JSON object, such as one cut short, parses to an empty object and
        // is passed over without stopping the rest.
        const QJsonObject o = QJsonDocument::fromJson(d.readLine()).object();
        if (o.isEmpty()) continue;
        const FicheroEmpresa* e = empresa_de_nombre(o.value("empresa").toString());
        if (!e || e->id.identidad.isEmpty()) continue;
        bd_->Execute(QStringLiteral("INSERT INTO FicherosBanco (Instalacion, Identidad, Encarnacion, Formato, Fichero, Fecha, Cargo, "
                                    "Remesa, Empresa) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                     {instalacion_, e->id.identidad, e->id.encarnacion, o.value("formato").toString(), o.value("fichero").toString(),
                      QDateTime::fromString(o.value("fecha").toString(), Qt::ISODate), o.value("cargo").toString(),
                      o.value("remesa").toInt(), e->nombre});
        // Read straight after the insert: any other insert on this connection would change it, and
        // the receipts below are tied to their bank file by this number.
        const qint64 id = bd_->valor_consulta(QStringLiteral("SELECT last_insert_rowid()")).toLongLong();
        try {
            adjunta(e->ruta, Alias);
        } catch (const std::exception&) {
            // The bank file stays in the ledger without receipts; the loop goes on with the next
            // line.
            continue;
        }
        // Company files of an older schema have no `Factura` in their receipts. Naming a missing
        // column would make the whole statement fail, so NULL is put in its place.
        const bool con_factura = tiene(columnas(*bd_, Alias, QStringLiteral("Recibos de Clientes")), "Factura");
        for (const QJsonValue& v : o.value("recibos").toArray()) {
            // A receipt is a pair: its number first, then the euros the bank file carried for it.
            const qint32 recibo = v.toArray().at(0).toInt();
            const double euros = v.toArray().at(1).toDouble();
            // Both amounts are stored, the one in the bank file and the one the receipt has now,
            // so that they can be compared later. A receipt number the company no longer holds
            // yields no row. The invoice is written as «F27 - 12», or as «#35» from its internal
            // number 35 when series or number is null, since a null part makes the joined text
            // null.
            bd_->Execute(QStringLiteral("INSERT OR IGNORE INTO RecibosBanco (Fichero, Recibo, Importe, ImporteRecibo, Cliente, Factura) "
                                        "SELECT ?, ?, ?, r.Importe, CAST(r.Cliente AS TEXT), %1 FROM emp.[Recibos de Clientes] r WHERE "
                                        "r.Numero = ?")
                             .arg(con_factura ? QStringLiteral("(SELECT COALESCE(c.SerieE || ' - ' || c.NumeroE, '#' || r.Factura) FROM "
                                                               "emp.[Cabecera Facturas de Venta] c WHERE c.Numero = r.Factura)")
                                              : QStringLiteral("NULL")),
                         {id, recibo, euros, recibo});
        }
        // Detached within the loop, because the next line may belong to another company and uses
        // the same alias.
        desadjunta(Alias);
    }
}

// Copies the VERI*FACTU records of the attached company file, with the invoice of each as JSON,
// completing what the earlier stores left half known. The statement is composed once from the
// columns this file really has and then run by blocks. It expects the file attached as `emp`.
void Hechura::registros_de(const FicheroEmpresa& e) {
    const QStringList c = columnas(*bd_, Alias, Registros);
    if (!tiene(c, "Huella") || !tiene(c, "Cadena") || !tiene(c, "TipoDocumento")) return;
    const QString fila = objeto(c, QStringLiteral("r."));
    const QString ns = QStringLiteral("r.NumSerieFactura");
    // The invoice whole, of each kind a record names, by its own tables' columns.
    QStringList facturas;
    // The names of the document kinds, bound as parameters to the WHEN branches. They are appended
    // together with their branch, so both lists have the same order and length.
    QVariantList tipos;
    for (const ClaseDocumento& c : catalogo_documentos()) {
        const ClaseDocumento* clase = &c;
        // Only kinds with a series issued by the company can be named by a record.
        if (!clase->serie_emitida) continue;
        const QStringList cab = columnas(*bd_, Alias, clase->tabla_cabecera());
        // A kind whose header table is missing gets no branch, as SQL naming that table would not
        // compile. A record of such a kind then falls through the CASE and has a null invoice.
        if (cab.isEmpty()) continue;
        const QStringList lin = columnas(*bd_, Alias, clase->tabla_lineas());
        // An empty JSON array as SQL text, for kinds without a dues table or with one that has no
        // `Factura` column.
        QString venc = QStringLiteral("'[]'");
        if (!clase->tabla_vencimientos.isEmpty()) {
            const QStringList v = columnas(*bd_, Alias, clase->tabla_vencimientos);
            if (tiene(v, "Factura")) {
                QString donde = QStringLiteral("v.[Factura] = r.Numero");
                // Invoices and corrective ones may share a dues table while numbering separately,
                // so the number 5 can exist in both. The flag tells whose due it is; a null flag
                // counts as an ordinary invoice.
                if (tiene(v, "Rectificativa"))
                    donde += clase->rectificativa ? QStringLiteral(" AND v.[Rectificativa] <> 0")
                                                  : QStringLiteral(" AND COALESCE(v.[Rectificativa], 0) = 0");
                venc = QStringLiteral("COALESCE((SELECT json_group_array(%1) FROM emp.%2 v WHERE %3), '[]')")
                           .arg(objeto(v, QStringLiteral("v.")), cita_identificador(clase->tabla_vencimientos), donde);
            }
        }
        // The COALESCE guards the array; a file without the lines table gives the constant
        // instead, so `lineas` is present in the JSON either way.
        const QString lineas = lin.isEmpty() ? QStringLiteral("'[]'")
                                             : QStringLiteral("COALESCE((SELECT json_group_array(%1) FROM emp.%2 l WHERE l.[Numero] = "
                                                              "r.Numero), '[]')")
                                                   .arg(objeto(lin, QStringLiteral("l.")), cita_identificador(clase->tabla_lineas()));
        // json() around each part is needed: a text coming out of COALESCE is plain text for
        // SQLite, and json_object would store it as a quoted string instead of nested arrays.
        facturas << QStringLiteral("WHEN ? THEN json_object('cabecera', json(COALESCE((SELECT json_group_array(%1) FROM emp.%2 h WHERE "
                                   "h.[Numero] = r.Numero), '[]')), 'lineas', json(%3), 'vencimientos', json(%4))")
                        .arg(objeto(cab, QStringLiteral("h.")), cita_identificador(clase->tabla_cabecera()), lineas, venc);
        tipos << clase->nombre;
    }
    // A CASE without any WHEN is a syntax error, hence the plain NULL when no kind qualified.
    const QString factura = facturas.isEmpty() ? QStringLiteral("NULL")
                                               : QStringLiteral("CASE r.TipoDocumento %1 END").arg(facturas.join(QLatin1Char(' ')));
    const qint64 hasta =
        bd_->valor_consulta(QStringLiteral("SELECT COALESCE(MAX(rowid), 0) FROM emp.[Registros VeriFactu]")).toLongLong();
    // Records already whole in the ledger (row, invoice and identity) are discarded by the NOT
    // EXISTS, before their invoice is put together again. For the others the conflict clause fills
    // gaps only. A bare row from the chain store takes identity, row, state and invoice from this
    // file, and its origin changes from 'Cadena' to 'Fichero'; one that lacks only the invoice
    // gains it and keeps its state. The sequence is null, as no fiscal write of the file is behind
    // these rows.
    const QString sql =
        QStringLiteral("INSERT INTO Registros (Agencia, Instalacion, Identidad, Encarnacion, Secuencia, Emisor, Cadena, Orden, "
                       "Huella, NumSerie, Serie, Numero, Anio, Fecha, Operacion, Estado, Generado, Fila, Factura, Fichero, Origen) "
                       "SELECT ?, substr(r.Cadena, instr(r.Cadena, '|') + 1), ?, ?, NULL, substr(r.Cadena, 1, instr(r.Cadena, '|') - 1), "
                       "r.Cadena, r.Orden, upper(trim(r.Huella)), %2, %3, %4, %5, r.FechaExpedicionFactura, r.Operacion, r.Estado, "
                       "r.FechaHoraHusoGenRegistro, %1, %6, ?, 'Fichero' FROM emp.[Registros VeriFactu] r WHERE r.rowid > ? AND "
                       "r.rowid <= ? AND r.Huella IS NOT NULL AND NOT EXISTS (SELECT 1 FROM Registros x WHERE x.Agencia = 'VERI*FACTU' "
                       "AND x.Emisor = substr(r.Cadena, 1, instr(r.Cadena, '|') - 1) AND x.Huella = upper(trim(r.Huella)) AND x.Fila IS "
                       "NOT NULL AND x.Factura IS NOT NULL AND x.Identidad <> '') ON CONFLICT (Agencia, Emisor, Huella) DO UPDATE SET Identidad = "
                       "CASE WHEN Registros.Identidad = '' THEN excluded.Identidad ELSE Registros.Identidad END, Encarnacion = "
                       "COALESCE(Registros.Encarnacion, excluded.Encarnacion), Fila = COALESCE(Registros.Fila, excluded.Fila), "
                       "Factura = COALESCE(Registros.Factura, excluded.Factura), Estado = CASE WHEN Registros.Fila IS NULL THEN "
                       "excluded.Estado ELSE Registros.Estado END, Generado = COALESCE(Registros.Generado, excluded.Generado), "
                       "Operacion = COALESCE(Registros.Operacion, excluded.Operacion), Fichero = CASE WHEN Registros.Identidad = "
                       "'' THEN excluded.Fichero ELSE Registros.Fichero END, Origen = CASE WHEN Registros.Origen = 'Cadena' THEN "
                       "excluded.Origen ELSE Registros.Origen END WHERE Registros.Fila IS NULL OR Registros.Factura IS NULL OR "
                       "Registros.Identidad = ''")
            .arg(fila, ns, serie_sql(ns), numero_sql(ns), anio_sql(QStringLiteral("r.FechaExpedicionFactura")), factura);
    // The same ranges of rowid as in desde_salidas(), with a chance to stop before each.
    for (qint64 desde = 0; desde < hasta; desde += Bloque) {
        paso(QStringLiteral("Leyendo los registros de VERI*FACTU de %1").arg(e.nombre));
        // The parameters follow the order of the question marks in the text: agency, identity and
        // incarnation, then the kinds inside the CASE, then the file's name and the two limits of
        // the block.
        QVariantList p{QString::fromLatin1(AgenciaVerifactu), e.id.identidad, e.id.encarnacion};
        p += tipos;
        p << e.nombre << desde << desde + Bloque;
        bd_->Execute(sql, p);
    }
}

// The TicketBAI records a company holds are read from its invoice headers: one for each header
// with an identifier. Those the chain store already gave are recognised by that identifier and
// left untouched.
void Hechura::mensajes_tbai_de(const FicheroEmpresa& e) {
    // The headers do not say who issued them, and the issuer is part of the record's key; without
    // it nothing can be entered.
    if (e.id.emisor.isEmpty()) return;
    for (const ClaseDocumento& c : catalogo_documentos()) {
        const ClaseDocumento* clase = &c;
        if (!clase->serie_emitida) continue;
        const QStringList cab = columnas(*bd_, Alias, clase->tabla_cabecera());
        if (!tiene(cab, "tbai") || !tiene(cab, "SerieE")) continue;
        // A kind that numbers in the series of another one also shares its chain, so the chain
        // takes the name of that other kind.
        const QString cadena = clase->serie_de.isEmpty() ? clase->nombre : clase->serie_de;
        // Turns the file's yyyy-mm-dd into dd-mm-yyyy, the form of the dates in the ledger's
        // records: 2030-04-09 becomes 09-04-2030.
        const QString dia = QStringLiteral("substr(h.[Fecha], 9, 2) || '-' || substr(h.[Fecha], 6, 2) || '-' || substr(h.[Fecha], 1, 4)");
        bd_->Execute(QStringLiteral("INSERT OR IGNORE INTO Registros (Agencia, Instalacion, Identidad, Encarnacion, Emisor, Cadena, "
                                    "Huella, NumSerie, Serie, Numero, Anio, Fecha, Fichero, Origen) SELECT ?, ?, ?, ?, ?, ?, h.tbai, "
                                    "h.SerieE || ' - ' || h.NumeroE, h.SerieE, h.NumeroE, CAST(substr(h.[Fecha], 1, 4) AS INTEGER), "
                                    "%2, ?, 'Fichero' FROM emp.%1 h WHERE COALESCE(h.tbai, '') <> ''")
                         .arg(cita_identificador(clase->tabla_cabecera()), dia),
                     {QString::fromLatin1(AgenciaTbai), instalacion_, e.id.identidad, e.id.encarnacion, e.id.emisor, cadena,
                      e.nombre});
    }
}

// The file's own heads of its TicketBAI chains: of the heads of one issuer's chain, the one of
// the latest date stands.
void Hechura::cabezas_tbai_de(const FicheroEmpresa& e) {
    if (e.id.emisor.isEmpty() || !tiene(columnas(*bd_, Alias, QStringLiteral("cadena")), "NumFacturaAnterior")) return;
    // Rearranges a dd-mm-yyyy date as yyyymmdd, so that comparing the texts compares the dates.
    // Unturned, 31-01 would come after 01-02 of the same year.
    const QString fecha = QStringLiteral("substr(%1, 7, 4) || substr(%1, 4, 2) || substr(%1, 1, 2)");
    // The file's head goes in unless the ledger has one for that issuer and chain of the same date
    // or later; on equal dates the one already there stays. Since the companies are read one after
    // another, the latest is left at the end whichever file held it. A chain without a previous
    // number has not begun and is skipped.
    bd_->Execute(QStringLiteral("INSERT OR REPLACE INTO Cabezas (Agencia, Emisor, Cadena, Serie, Numero, Fecha, Huella, Firma, Identidad, "
                                "Encarnacion, Fichero) SELECT ?, ?, c.Documento, c.SerieFacturaAnterior, c.NumFacturaAnterior, "
                                "c.FechaExpedicionFacturaAnterior, c.tbai, c.SignatureValueFirmaFacturaAnterior, ?, ?, ? FROM "
                                "emp.cadena c WHERE COALESCE(c.NumFacturaAnterior, '') <> '' AND NOT EXISTS (SELECT 1 FROM Cabezas k "
                                "WHERE k.Agencia = ? AND k.Emisor = ? AND k.Cadena = c.Documento AND %1 >= %2)")
                     .arg(fecha.arg(QStringLiteral("k.Fecha")), fecha.arg(QStringLiteral("c.FechaExpedicionFacturaAnterior"))),
                 {QString::fromLatin1(AgenciaTbai), e.id.emisor, e.id.identidad, e.id.encarnacion, e.nombre,
                  QString::fromLatin1(AgenciaTbai), e.id.emisor});
}

// Rebuilds the bank files from the receipts the company marked as sent. Those rows repeat their
// bank file's data, so they are grouped by format, file and date: 30 receipts of one remittance
// give one bank file and 30 receipt rows.
void Hechura::banco_de(const FicheroEmpresa& e) {
    const QStringList rr = columnas(*bd_, Alias, QStringLiteral("Recibos Remesados"));
    if (e.id.identidad.isEmpty() || !tiene(rr, "Recibo") || !tiene(rr, "Fichero")) return;
    const bool con_factura = tiene(columnas(*bd_, Alias, QStringLiteral("Recibos de Clientes")), "Factura");
    // Each bank file once, whatever the earlier record held of it.
    bd_->Execute(QStringLiteral("INSERT INTO FicherosBanco (Instalacion, Identidad, Encarnacion, Formato, Fichero, Fecha, Cargo, Remesa, "
                                "Empresa) SELECT ?, ?, ?, m.Formato, m.Fichero, m.Fecha, MAX(m.Cargo), MAX(m.Remesa), ? FROM emp.[Recibos "
                                "Remesados] m WHERE NOT EXISTS (SELECT 1 FROM FicherosBanco f WHERE f.Identidad = ? AND f.Formato IS "
                                "m.Formato AND f.Fichero IS m.Fichero AND f.Fecha IS m.Fecha) GROUP BY m.Formato, m.Fichero, m.Fecha"),
                 {instalacion_, e.id.identidad, e.id.encarnacion, e.nombre, e.id.identidad});
    // The join finds the number of each bank file just written, or written before from the text
    // record, by the same three columns. They are compared with IS because any of them may be
    // null, and null never equals null with =. The left join keeps a receipt that the company has
    // deleted since, without its present amount or client.
    bd_->Execute(QStringLiteral("INSERT OR IGNORE INTO RecibosBanco (Fichero, Recibo, Importe, ImporteRecibo, Cliente, Factura) SELECT "
                                "f.ID, m.Recibo, m.Importe, r.Importe, CAST(r.Cliente AS TEXT), %1 FROM emp.[Recibos Remesados] m JOIN "
                                "FicherosBanco f ON f.Identidad = ? AND f.Formato IS m.Formato AND f.Fichero IS m.Fichero AND f.Fecha "
                                "IS m.Fecha LEFT JOIN emp.[Recibos de Clientes] r ON r.Numero = m.Recibo")
                     .arg(con_factura ? QStringLiteral("(SELECT COALESCE(c.SerieE || ' - ' || c.NumeroE, '#' || r.Factura) FROM "
                                                       "emp.[Cabecera Facturas de Venta] c WHERE c.Numero = r.Factura)")
                                      : QStringLiteral("NULL")),
                 {e.id.identidad});
}

// Learns what one company file holds, after the earlier stores, so that its rows complete theirs.
// The numbers used are taken from any file that can be attached; records, heads, bank files,
// waits, debts and carried items only from the original of an identity.
void Hechura::desde_empresa(const FicheroEmpresa& e) {
    paso(QStringLiteral("Leyendo %1").arg(e.nombre));
    try {
        adjunta(e.ruta, Alias);
    } catch (const std::exception&) {
        // Not readable now: told apart, and learnt, at its own opening.
        return;
    }
    // A second file of an identity adds its numbers without an incarnation: the one it carries may
    // be the original's, and the ledger would attribute to that file what it did not write.
    IdentidadFichero id = e.id;
    if (!e.original) id.encarnacion.clear();
    aprende_numeros(*bd_, Alias + QLatin1Char('.'), false, id, e.nombre, instalacion_);
    if (e.original) {
        registros_de(e);
        mensajes_tbai_de(e);
        cabezas_tbai_de(e);
        banco_de(e);
        // The AEAT's last wait each file kept for its issuer: the latest one stands.
        const QStringList ev = columnas(*bd_, Alias, QStringLiteral("Envio VeriFactu"));
        // Of the rows in the file only the latest wait is considered, and it is written when the
        // ledger has none for the issuer as late as that. An earlier one would shorten the time
        // the agency asked for.
        if (!e.id.emisor.isEmpty() && tiene(ev, "UltimoEnvio") && tiene(ev, "TiempoEsperaEnvio"))
            bd_->Execute(QStringLiteral("INSERT OR REPLACE INTO Esperas (Emisor, UltimoEnvio, TiempoEsperaEnvio, Instalacion, Identidad, "
                                        "Encarnacion) SELECT ?, v.UltimoEnvio, v.TiempoEsperaEnvio, ?, ?, ? FROM emp.[Envio VeriFactu] v "
                                        "WHERE v.UltimoEnvio IS NOT NULL AND NOT EXISTS (SELECT 1 FROM Esperas x WHERE x.Emisor = ? AND "
                                        "x.UltimoEnvio >= v.UltimoEnvio) ORDER BY v.UltimoEnvio DESC LIMIT 1"),
                         {e.id.emisor, instalacion_, e.id.identidad, e.id.encarnacion, e.id.emisor});
        const QStringList rv = columnas(*bd_, Alias, Registros);
        // Enters a question owed for the last record of each chain in the file, the one with the
        // highest order. With records 1 to 57 in a chain, it is the fingerprint of 57 that is
        // noted. A file without an incarnation has no key for it.
        if (sin_respaldo_ && !e.id.encarnacion.isEmpty() && tiene(rv, "Cadena") && tiene(rv, "Huella"))
            bd_->Execute(QStringLiteral("INSERT OR IGNORE INTO Debidas (Encarnacion, Cadena, Emisor, Huella, Instalacion, Identidad, Fichero, "
                                        "Fecha) SELECT ?, r.Cadena, substr(r.Cadena, 1, instr(r.Cadena, '|') - 1), upper(trim(r.Huella)), "
                                        "substr(r.Cadena, instr(r.Cadena, '|') + 1), ?, ?, ? FROM emp.[Registros VeriFactu] r WHERE "
                                        "r.Huella IS NOT NULL AND r.Orden = (SELECT MAX(x.Orden) FROM emp.[Registros VeriFactu] x WHERE "
                                        "x.Cadena = r.Cadena)"),
                         {e.id.encarnacion, e.id.identidad, e.nombre, ahora()});
        const QStringList m = columnas(*bd_, Alias, Marcas);
        // Only marks whose `Cerrojo` is null are taken: the others belong to a carry that does not
        // stand yet. In that table `Empresa` is the receiving company, so it goes into `Destino`,
        // while the giver is the file being read.
        if (!e.id.identidad.isEmpty() && tiene(m, "Cerrojo"))
            bd_->Execute(QStringLiteral("INSERT OR IGNORE INTO Traspasos (Instalacion, Identidad, Encarnacion, Empresa, Tabla, Numero, "
                                        "Nuevo, Destino, Nombre, Fecha, Parcial) SELECT ?, ?, ?, ?, [Tabla], [Numero], [Nuevo], "
                                        "upper([Empresa]), [Nombre], [Fecha], %1 FROM emp.[Traspasos Empresa Nueva] WHERE [Cerrojo] IS "
                                        "NULL")
                             .arg(tiene(m, "Parcial") ? QStringLiteral("COALESCE([Parcial], 0)") : QStringLiteral("0")),
                         {instalacion_, e.id.identidad, e.id.encarnacion, e.nombre});
    }
    desadjunta(Alias);
}

// Derives what depends on the whole set of records, so it must come after the last company. SQLite
// takes the plain columns of a query with MAX from the row that has the maximum, and so date, file
// and fingerprint are those of the highest number or order. A chain's head is replaced only by a
// later record: 57 goes over a head at 55, while one at 57 is left alone.
void Hechura::finales() {
    paso(QStringLiteral("Terminando el libro de salidas"));
    // Every record's number is taken, whichever file made it (and a file deleted since).
    bd_->Execute(QStringLiteral("INSERT INTO Numeros (Emisor, Serie, Anio, Numero, NumSerie, Fecha, Origen, Instalacion, Identidad, "
                                "Encarnacion, Fichero) SELECT Emisor, Serie, Anio, MAX(Numero), NULL, Fecha, 'Registro', Instalacion, "
                                "Identidad, Encarnacion, Fichero FROM Registros WHERE COALESCE(Serie, '') <> '' AND Numero > 0 AND "
                                "Anio > 0 GROUP BY Emisor, Serie, Anio"));
    // Composed afterwards from the highest number found: series F27 and 12 give «F27 - 12».
    bd_->Execute(QStringLiteral("UPDATE Numeros SET NumSerie = Serie || ' - ' || Numero WHERE NumSerie IS NULL"));
    // Each VERI*FACTU chain's head: its last record among everything known, where the earlier
    // store had none or an older one.
    bd_->Execute(QStringLiteral("INSERT OR REPLACE INTO Cabezas (Agencia, Emisor, Cadena, Orden, NumSerie, Fecha, Huella, Instalacion, "
                                "Identidad, Encarnacion, Fichero) SELECT r.Agencia, r.Emisor, r.Cadena, MAX(r.Orden), r.NumSerie, r.Fecha, "
                                "r.Huella, r.Instalacion, r.Identidad, r.Encarnacion, r.Fichero FROM Registros r WHERE r.Agencia = ? AND "
                                "r.Orden IS NOT NULL GROUP BY r.Emisor, r.Cadena HAVING MAX(r.Orden) > COALESCE((SELECT k.Orden FROM "
                                "Cabezas k WHERE k.Agencia = r.Agencia AND k.Emisor = r.Emisor AND k.Cadena = r.Cadena), 0)"),
                 {QString::fromLatin1(AgenciaVerifactu)});
    // For issuers known only through the company files' chains. It follows the heads because it
    // reads them; a number already taken from the earlier store is not replaced.
    bd_->Execute(QStringLiteral("INSERT OR IGNORE INTO Instalaciones (Emisor, NumeroInstalacion) SELECT Emisor, Instalacion FROM Cabezas "
                                "WHERE Agencia = ? AND COALESCE(Instalacion, '') <> '' GROUP BY Emisor"),
                 {QString::fromLatin1(AgenciaVerifactu)});
    bd_->Execute(QStringLiteral("UPDATE Libro SET Valor = ? WHERE Clave = 'hecho'"), {ahora()});
    // The version goes in last, when the rows are already there.
    bd_->Execute(QStringLiteral("INSERT OR REPLACE INTO Libro (Clave, Valor) VALUES ('version', ?)"), {VersionLibro});
}

// A workstation of an earlier version chains its records under its own stores' turns
// («VeriFactu/Cadenas.lock», «Tbai/Cadenas.lock»). The making of the ledger holds them while it
// reads those stores and sets them aside, waiting while such a workstation chains; the files are
// then ones this version made, which an earlier version finds held for good, so it never chains a
// record beside the ledger. A folder where one cannot be made is one where it cannot chain either.
std::vector<TurnoSistema> aparta_versiones_anteriores(const QString& carpeta) {
    std::vector<TurnoSistema> turnos;
    for (const QString& agencia : {QStringLiteral("VeriFactu"), QStringLiteral("Tbai")}) {
        try {
            // The turn is held for as long as the object lives, so it has to be kept in the
            // vector; a temporary would release it at once.
            turnos.push_back(espera_turno_cadena(
                carpeta + QLatin1Char('/') + agencia + QStringLiteral("/Cadenas.lock"),
                QStringLiteral("Un puesto con una versión anterior del programa está encadenando un registro fiscal. "
                               "Vuelva a intentarlo en unos momentos.")));
        } catch (const ErrorTarnex& e) {
            // Only an input/output error, that of a folder where the file cannot be made, is
            // passed over. Any other error, such as the wait having run out, stops the making.
            if (e.numero() != errores::ErrorEntradaSalida) throw;
        }
    }
    return turnos;
}

// Runs the whole making and returns true with a ready ledger in place, its own or one another
// workstation finished first. Everything up to the closing of the new file is inside the try, so
// that a stop or an error there removes it and leaves the folder's stores as they were.
bool Hechura::hace() {
    const QString destino = carpeta_ + QStringLiteral("/LibroSalidas.db");
    // Eight characters of a fresh UUID keep two workstations that make the ledger at once from
    // writing the same file. It sits beside its destination so that the final rename stays within
    // one folder.
    const QString nuevo =
        destino + QLatin1Char('.') + QUuid::createUuid().toString(QUuid::WithoutBraces).left(8) + QStringLiteral(".nuevo");
    // Declared outside the try so that the turns last until the function returns, past the
    // renaming of the earlier stores. Released sooner, an earlier version could chain a record in
    // a store already read.
    std::vector<TurnoSistema> turnos_anteriores;
    // The connection goes first, because an open file cannot be removed on Windows; then the file
    // and the journal it may have left.
    const auto quita = [&] {
        bd_.reset();
        QFile::remove(nuevo);
        QFile::remove(nuevo + QStringLiteral("-journal"));
    };
    try {
        paso(QStringLiteral("Preparando el libro de salidas"));
        // Before anything is listed or read: from here on the chain stores do not change under the
        // run.
        turnos_anteriores = aparta_versiones_anteriores(carpeta_);
        lista_empresas();
        QStringList anteriores;
        for (const QString& f : almacenes_anteriores(carpeta_))
            if (QFileInfo::exists(f)) anteriores << f;
        if (avance_) avance_->fija_total(qint64(empresas_.size() + anteriores.size()) + 2);
        // True in three cases: no earlier store to learn from, a ledger marked as damaged, or a
        // ledger file already there that is being replaced. desde_empresa() then notes the
        // questions owed.
        sin_respaldo_ = anteriores.isEmpty() || QFileInfo::exists(marca_danado(carpeta_)) || QFileInfo::exists(destino);
        bd_ = BaseDatos::crea(nuevo);
        // A file of its own until it is put in place: a kill leaves a file nobody reads.
        bd_->Execute(QStringLiteral("PRAGMA synchronous = OFF"));
        crea_esquema(*bd_);
        // A provisional number for a folder that never had one; instalacion_anterior() replaces it
        // when the earlier store has its own.
        instalacion_ = identidad_nueva();
        // 'hechura' tells this making from any other: a ledger made again is another.
        bd_->Execute(QStringLiteral("INSERT INTO Libro (Clave, Valor) VALUES ('instalacion', ?), ('hecho', NULL), ('origen', ?), "
                                    "('hechura', ?)"),
                     {instalacion_, anteriores.isEmpty() ? QStringLiteral("empresas") : QStringLiteral("anteriores"),
                      identidad_nueva()});
        // Needs the schema, and goes before the stores because their rows are matched to the
        // incarnations settled here.
        registra_empresas();
        avanza();
        // Reads one earlier store if it exists. It decides what an error means: a stop goes up,
        // damage is tolerated, and anything else, such as a full disk, ends the making.
        const auto lee = [&](const QString& f, void (Hechura::*lee_almacen)(const QString&)) {
            if (!anteriores.contains(f)) return;
            paso(QStringLiteral("Pasando al libro de salidas %1").arg(QDir::toNativeSeparators(QFileInfo(f).fileName())));
            try {
                (this->*lee_almacen)(f);
                // Reached only when the store was read without an error; a damaged one is
                // therefore not set aside as migrated.
                migrados_ << f;
            } catch (const ProcesoCancelado&) {
                // Caught apart from the rest so that a stop is never taken for a fault of the
                // store.
                throw;
            } catch (const std::exception& e) {
                // A damaged earlier store adds nothing: the company files say what they hold.
                desadjunta(Anterior);
                if (!libro_danado(e)) throw;
            }
            avanza();
        };
        // The installation's number first: every row names it.
        if (anteriores.contains(carpeta_ + QStringLiteral("/VeriFactu/Cadenas.db"))) instalacion_anterior();
        // The records with their rows and invoices before the chain's bare ones: each row is
        // written once.
        lee(carpeta_ + QStringLiteral("/cnfg/Salidas.db"), &Hechura::desde_salidas);
        lee(carpeta_ + QStringLiteral("/VeriFactu/Cadenas.db"), &Hechura::desde_cadenas_verifactu);
        lee(carpeta_ + QStringLiteral("/Tbai/Cadenas.db"), &Hechura::desde_cadenas_tbai);
        lee(carpeta_ + QStringLiteral("/VeriFactu/Esperas.db"), &Hechura::desde_esperas);
        lee(carpeta_ + QStringLiteral("/VeriFactu/Consultas.db"), &Hechura::desde_consultas);
        lee(carpeta_ + QStringLiteral("/cnfg/ficheros_banco.txt"), &Hechura::desde_ficheros_banco);
        lee(carpeta_ + QStringLiteral("/Tbai/Respuestas.db"), &Hechura::desde_respuestas_tbai);
        // After the stores, which knew more: a company file adds what is missing and does not
        // displace a row already whole.
        for (const FicheroEmpresa& e : empresas_) {
            desde_empresa(e);
            avanza();
        }
        finales();
        avanza();
        // Closed before the rename: SQLite must have finished with the file, and Windows does not
        // rename one that is open.
        bd_->Close();
        bd_.reset();
    } catch (...) {
        quita();
        throw;
    }
    // Put in place whole; a damaged one kept aside first, with its journal.
    const bool danado = QFileInfo::exists(marca_danado(carpeta_));
    // A ledger that is ready and not marked stays where it is; the rename further down then fails
    // and the other one is kept.
    if (danado || (QFileInfo::exists(destino) && estado_libro(carpeta_) != EstadoLibro::Listo)) {
        // The journal has to go with its database. Left behind, SQLite would take it for the new
        // ledger's and roll its old pages back into it.
        for (const QString& extra : {QString(), QStringLiteral("-journal")}) {
            const QString origen = destino + extra, aparte = destino + QStringLiteral(".dañado") + extra;
            if (!QFileInfo::exists(origen)) continue;
            // QFile::rename does not overwrite, so the copy kept aside from an earlier occasion
            // gives way to this one.
            QFile::remove(aparte);
            if (!QFile::rename(origen, aparte)) {
                quita();
                throw ErrorTarnex(errores::ErrorEntradaSalida, QStringLiteral("No se puede apartar el fichero %1 para rehacerlo.")
                                                                   .arg(QDir::toNativeSeparators(origen)));
            }
        }
    }
    // Fails if the destination exists, which is what settles a race between two workstations: the
    // first to arrive wins and nobody's ledger is overwritten.
    if (!QFile::rename(nuevo, destino)) {
        quita();
        // Made meanwhile by another workstation: that one stands.
        if (estado_libro(carpeta_) == EstadoLibro::Listo) return true;
        throw ErrorTarnex(errores::ErrorEntradaSalida,
                          QStringLiteral("No se puede crear el libro de salidas %1.").arg(QDir::toNativeSeparators(destino)));
    }
    // Removed only once the new ledger is in place. A program killed before this point leaves the
    // mark, and the ledger is made again.
    QFile::remove(marca_danado(carpeta_));
    // The earlier stores, taken once: kept aside for whoever looks into them, never read again.
    for (const QString& f : migrados_) {
        // A file of that name from an earlier migration would make the rename fail, so it is
        // removed first. When another workstation's ledger was kept, the function has already
        // returned and the stores are left to that one.
        QFile::remove(f + QStringLiteral(".migrado"));
        QFile::rename(f, f + QStringLiteral(".migrado"));
    }
    return true;
}

}  // namespace

// Returns false, without an exception, when the folder cannot be written, the ledger is of a newer
// version or the user stopped the run. Other failures leave as exceptions for the caller to tell.
bool prepara_libro_salidas(const QString& carpeta_dada, Avance* avance) {
    // One spelling for each folder, because what this process remembers of the ledgers is kept by
    // this text.
    const QString carpeta = QDir::cleanPath(QFileInfo(carpeta_dada).absoluteFilePath());
    if (sabido_listo(carpeta)) return true;
    // One this user cannot write is neither damaged nor to be set aside: told by its writers.
    if (!carpeta_salidas_sin_escritura(carpeta + QStringLiteral("/LibroSalidas.db")).isEmpty()) return false;
    const EstadoLibro e = estado_libro(carpeta);
    if (e == EstadoLibro::Listo) {
        anota_listo(carpeta, true);
        return true;
    }
    // A newer version's ledger must not be replaced by one this program understands: its content
    // would be lost to the workstations that use it.
    if (e == EstadoLibro::Otro) return false;
    QDir().mkpath(carpeta);
    Hechura h(carpeta, avance);
    try {
        if (!h.hace()) return false;
    } catch (const ProcesoCancelado&) {
        // Remembered so that prepara_libro_al_abrir() offers the long run again instead of making
        // the ledger silently.
        anota_aplazado(carpeta);
        return false;
    }
    anota_listo(carpeta, true);
    return true;
}

void limpia_superdiarios(const QString& carpeta) {
    // Once a folder a run: they are left only by a commit cut short.
    static std::set<QString> vistas;
    // Guards only the set. The folder is entered in it before the cleaning starts, so a second
    // thread returns at once instead of going through the same files.
    static std::mutex m;
    {
        const std::lock_guard<std::mutex> l(m);
        if (!vistas.insert(carpeta).second) return;
    }
    // Ten minutes back: files modified after that moment are left alone.
    const QDateTime antes = QDateTime::currentDateTimeUtc().addSecs(-600);
    for (const QFileInfo& f : QDir(carpeta).entryInfoList({QStringLiteral("*-mj*")}, QDir::Files | QDir::Hidden)) {
        // A young one may be a colleague's commit under way, whose journals do not name it yet.
        if (f.size() == 0 || f.lastModified().toUTC() > antes) continue;
        QFile s(f.absoluteFilePath());
        if (!s.open(QIODevice::ReadOnly)) continue;
        // A super-journal lists the paths of its journals separated by null bytes. The last one
        // ends in a null too, which leaves an empty piece that is skipped below.
        const QList<QByteArray> diarios = s.readAll().split('\0');
        s.close();
        bool necesario = false;
        // A journal is named by the path of the workstation that wrote it: another one reaching
        // the folder by another path finds it by its name in the folder.
        for (const QByteArray& d : diarios) {
            if (d.isEmpty()) continue;
            const QString diario = QString::fromLocal8Bit(d);
            if (QFileInfo::exists(diario) || QFileInfo::exists(carpeta + QLatin1Char('/') + QFileInfo(diario).fileName()))
                necesario = true;
        }
        // Removed only when none of the journals it names is found, by its path or by its name in
        // the folder. While one remains, SQLite needs this file to decide whether that journal has
        // to be rolled back.
        if (!necesario) QFile::remove(f.absoluteFilePath());
    }
}

// Tries the cheap answers first: what this process already knows, then the state of the file, then
// a making without a window. Only when there is something to read, or the user put it off before,
// does it show the long run.
bool prepara_libro_al_abrir(const QString& empresa, QWidget* ventana) {
    const QString carpeta = carpeta_empresas_de(empresa);
    limpia_superdiarios(carpeta);
    if (sabido_listo(carpeta)) return true;
    if (estado_libro(carpeta) == EstadoLibro::Listo) {
        anota_listo(carpeta, true);
        return true;
    }
    // Nothing to read but what a new folder holds: made at once, as any connection would.
    if (!libro_necesita_ejecucion(carpeta) && !aplazado(carpeta)) return prepara_libro_salidas(carpeta, nullptr);
    OpcionesEjecucion o;
    o.titulo = QStringLiteral("Libro de salidas");
    o.texto = QStringLiteral("Preparando el libro de salidas de la carpeta de las empresas");
    // The task writes here and into nothing else outside it. It captures by reference, so it must
    // have ended when ejecuta_en_fondo() returns.
    bool listo = false;
    const bool completa = ejecuta_en_fondo(ventana, [&](Avance& a) { listo = prepara_libro_salidas(carpeta, &a); }, o);
    // Both are needed: the run may end normally while the making says no, as with a folder that
    // cannot be written. Either way the ledger is noted as put off, and the next opening goes to
    // the long run again.
    if (!completa || !listo) {
        anota_aplazado(carpeta);
        return false;
    }
    return true;
}

}  // namespace tarnex
