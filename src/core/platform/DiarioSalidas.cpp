/*
 * Keeps a second copy, in one SQLite store per folder, of what has left each company file: its
 * VeriFactu records with their whole invoices and its marks of documents passed to other
 * companies. Rows are keyed by an identity stored inside the company file. Writers get that
 * identity, open the store through abre_diario_salidas and call anota_en or refresca_registro
 * within a transaction. Opening also creates the store, or rebuilds it from the company files when
 * it is damaged or of another shape. The public writers and readers swallow exceptions, so a
 * failing store does not stop the company's own work.
 */
#include "core/platform/DiarioSalidas.h"

#include "core/base/CatalogoDocumentos.h"
#include "core/base/ErrorTarnex.h"
#include "core/base/EstadoPrograma.h"
#include "core/base/Mensajes.h"
#include "core/data/BaseDatos.h"
#include "core/data/ErroresDatos.h"
#include "core/data/Recordset.h"
#include "core/platform/AlmacenCadenas.h"
#include "core/platform/CadenasTbai.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <QStringList>
#include <QTemporaryFile>
#include <QUuid>

#include <limits>

namespace tarnex {

namespace {

const QString Registros = QStringLiteral("Registros VeriFactu");
const QString Marcas = QStringLiteral("Traspasos Empresa Nueva");
const QString Datos = QStringLiteral("Datos Empresa");
// The identity lives in the company file itself, so it goes along when the file is renamed or
// copied; the file name stored beside it is not what rows are found by.
const QString CampoIdentidad = QStringLiteral("IdentidadEmpresa");

// The store's shape. A new file is marked 1 at once (BaseDatos::crea), before any table; the
// store of an older version (keyed by the file's name) is 1 with its tables, and is kept aside.
constexpr int VersionSalidas = 2;

// Each statement uses IF NOT EXISTS, so running it over a store that already has some of the
// tables does no harm.
void crea_tablas(BaseDatos& d) {
    // Only the columns the store itself needs are declared, among them Cadena, Orden and Estado,
    // which the indexes below name. The rest of the record's columns are added by
    // columnas_registros once a company table has been seen.
    d.Execute(QStringLiteral("CREATE TABLE IF NOT EXISTS Registros (Identidad VARCHAR(40) NOT NULL, Emisor VARCHAR(20), "
                             "Empresa VARCHAR(255), Cadena VARCHAR(120) NOT NULL, Orden INTEGER NOT NULL, Factura LONGTEXT, Estado)"));
    // This uniqueness is what makes INSERT OR IGNORE skip a record already stored; it also lets
    // anota_en find the last order of a chain without reading the table.
    d.Execute(QStringLiteral("CREATE UNIQUE INDEX IF NOT EXISTS RegistrosOrden ON Registros (Identidad, Cadena, Orden)"));
    // The records the agency has not settled yet, whose later state a restore reads from the file.
    d.Execute(QStringLiteral("CREATE INDEX IF NOT EXISTS RegistrosEstado ON Registros (Identidad, Estado)"));
    // Destino is part of the key, so one document passed to two companies has two rows. NOCASE
    // makes "EMP2.DB" and "emp2.db" the same destination.
    d.Execute(QStringLiteral("CREATE TABLE IF NOT EXISTS Traspasos (Identidad VARCHAR(40) NOT NULL, Empresa VARCHAR(255), "
                             "Tabla VARCHAR(50) NOT NULL COLLATE NOCASE, Numero INTEGER NOT NULL, Nuevo INTEGER, "
                             "Destino VARCHAR(255) NOT NULL COLLATE NOCASE, Nombre VARCHAR(255), Fecha DATETIME, "
                             "Parcial BOOLEAN NOT NULL DEFAULT 0, PRIMARY KEY (Identidad, Tabla, Numero, Destino))"));
    // Rows that did not hold when reconciled: kept for whoever looks into them, never taken, told once.
    d.Execute(QStringLiteral("CREATE TABLE IF NOT EXISTS Apartados (Identidad VARCHAR(40) NOT NULL, Clave VARCHAR(255) "
                             "NOT NULL, Texto LONGTEXT, Motivo LONGTEXT, Fecha DATETIME, PRIMARY KEY (Identidad, Clave))"));
}

// Kept for whoever looks into it, never read again (a journal of it would be played into the new one).
void aparta(const QString& f, const QString& como) {
    // The suffix goes before "-journal", so Salidas.db-journal becomes Salidas.db.dañado-journal.
    // That keeps the pair together under SQLite's naming, and no journal is left for the new store
    // to pick up.
    for (const QString& extra : {QString(), QStringLiteral("-journal")}) {
        const QString origen = f + extra, destino = f + como + extra;
        if (!QFileInfo::exists(origen)) continue;
        // Only the latest copy put aside under a suffix is kept: the earlier one is removed, since
        // the rename would not overwrite it.
        QFile::remove(destino);
        if (!QFile::rename(origen, destino))
            throw ErrorTarnex(errores::ErrorEntradaSalida, QStringLiteral("No se puede apartar el fichero %1 para rehacerlo.")
                                                               .arg(QDir::toNativeSeparators(origen)));
    }
}

// The columns of the records' table of `empresa`, each one in the store too (a column added to the
// company's table later is added to the store's, untyped, so that values go back as they came).
QStringList columnas_registros(BaseDatos& diario, BaseDatos& empresa) {
    QStringList r;
    for (const DefCampo& c : empresa.definicion_tabla(Registros).Campos) r << c.Nombre;
    QSet<QString> tiene;
    // Compared in lower case because SQLite does not tell column names apart by case; adding
    // "ESTADO" beside "Estado" would fail.
    for (const DefCampo& c : diario.definicion_tabla(QStringLiteral("Registros")).Campos) tiene.insert(c.Nombre.toLower());
    for (const QString& c : r)
        if (!tiene.contains(c.toLower()))
            diario.Execute(QStringLiteral("ALTER TABLE Registros ADD COLUMN %1").arg(cita_identificador(c)));
    // The order is that of the company's table. copia_registros and refresca_registro select with
    // this list and then find values by their position in it.
    return r;
}

QString lista(const QStringList& columnas, const QString& prefijo = {}) {
    QStringList l;
    for (const QString& c : columnas) l << prefijo + cita_identificador(c);
    return l.join(QStringLiteral(", "));
}

// Placeholders for a VALUES list: marcas(3) gives "?, ?, ?".
QString marcas(int n) {
    QStringList l;
    for (int i = 0; i < n; ++i) l << QStringLiteral("?");
    return l.join(QStringLiteral(", "));
}

// The rows of `tabla` of `bd` matching `donde`, as a JSON array of objects of their columns
// (binary columns left out: no invoice table keeps one).
QString filas_json(BaseDatos& bd, const QString& tabla, const QString& donde, const QVariantList& p) {
    if (!bd.existe_tabla(tabla)) return QStringLiteral("[]");
    QStringList pares;
    // Each column adds a key and a value to json_object. The key is an SQL text literal, so an
    // apostrophe in a column name is doubled, while the value is the quoted identifier.
    for (const DefCampo& c : bd.definicion_tabla(tabla).Campos) {
        if (c.Tipo == TipoCampo::Binario) continue;
        QString clave = c.Nombre;
        clave.replace(QLatin1Char('\''), QStringLiteral("''"));
        pares << QStringLiteral("'%1', %2").arg(clave, cita_identificador(c.Nombre));
    }
    if (pares.isEmpty()) return QStringLiteral("[]");
    // The placeholders inside donde are filled from p, in order. The whole array is built by
    // SQLite and comes back as one text, "[]" when no row matches.
    return bd.valor_consulta(QStringLiteral("SELECT COALESCE(json_group_array(json_object(%1)), '[]') FROM %2 WHERE %3")
                                 .arg(pares.join(QStringLiteral(", ")), cita_identificador(tabla), donde),
                             p)
        .toString();
}

// Writes into `diario` (in the caller's transaction) the records of `empresa` of chain `cadena`
// past `desde`, each with its invoice whole; `reemplaza`, a later state of a record it has.
void copia_registros(BaseDatos& diario, BaseDatos& empresa, const IdentidadSalidas& id, const QStringList& columnas,
                     const QString& cadena, qint64 desde, qint64 hasta, bool reemplaza) {
    const QString nombre = QFileInfo(empresa.Name()).fileName().toUpper();
    const QString inserta = QStringLiteral("INSERT OR %1 INTO Registros (Identidad, Emisor, Empresa, Factura, %2) VALUES (?, ?, ?, ?, %3)")
                                .arg(reemplaza ? QStringLiteral("REPLACE") : QStringLiteral("IGNORE"), lista(columnas),
                                     marcas(int(columnas.size())));
    // Positions are -1 when the company's table lacks the column; the record is then stored with
    // an empty invoice instead of being left out.
    const int tipo = int(columnas.indexOf(QStringLiteral("TipoDocumento"))), numero = int(columnas.indexOf(QStringLiteral("Numero")));
    // The rows are gathered first because factura_entera queries the same database, which would
    // otherwise happen in the middle of this walk. The range excludes desde and includes hasta: 6
    // and 7 give just order 7.
    std::vector<QVariantList> filas;
    empresa.recorre_consulta(QStringLiteral("SELECT %1 FROM %2 WHERE Cadena = ? AND Orden > ? AND Orden <= ? ORDER BY Orden")
                                 .arg(lista(columnas), cita_identificador(Registros)),
                             {cadena, desde, hasta}, [&](std::vector<QVariant>& f) {
                                 filas.emplace_back(f.begin(), f.end());
                             });
    for (QVariantList& f : filas) {
        const QString factura = tipo >= 0 && numero >= 0 ? factura_entera(empresa, f[tipo].toString(), f[numero].toInt()) : QString();
        // The four fixed values must stay in the order of the INSERT's column list, with the
        // record's own columns after them.
        QVariantList p{id.identidad, id.emisor, nombre, factura};
        p.append(f);
        diario.Execute(inserta, p);
    }
}

// The store's row of the record of `empresa` found by `donde`, given the file's later state of it
// (only a row of this very record: its fingerprint).
void refresca_registro(BaseDatos& diario, BaseDatos& empresa, const IdentidadSalidas& id, const QStringList& columnas,
                       const QString& donde, const QVariantList& p) {
    // Reads the company's current row and writes its values over the stored one. The stored
    // invoice is not touched, as Factura is set only if the company's own table has such a column.
    std::vector<QVariant> fila;
    empresa.recorre_consulta(QStringLiteral("SELECT %1 FROM %2 WHERE %3").arg(lista(columnas), cita_identificador(Registros), donde),
                             p, [&](std::vector<QVariant>& f) { fila = f; });
    // The record is no longer in the company file: what the store has of it stays as it was.
    if (fila.empty()) return;
    QStringList sets;
    for (const QString& c : columnas) sets << cita_identificador(c) + QStringLiteral(" = ?");
    QVariantList v(fila.begin(), fila.end());
    // These follow the SET values and fill the WHERE. If the file now holds another record at the
    // same chain and order, Huella differs, no row matches and the stored one survives. The table
    // must have the three columns, as their positions index fila directly.
    v << id.identidad << fila[size_t(columnas.indexOf(QStringLiteral("Cadena")))]
      << fila[size_t(columnas.indexOf(QStringLiteral("Orden")))] << fila[size_t(columnas.indexOf(QStringLiteral("Huella")))];
    diario.Execute(QStringLiteral("UPDATE Registros SET %1 WHERE Identidad = ? AND Cadena = ? AND Orden = ? AND Huella = ?")
                       .arg(sets.join(QStringLiteral(", "))),
                   v);
}

// Everything the store repeats, read from the company files of the folder: each file's records
// with their invoices, and its standing marks. What the store still holds stays.
void anota_en(BaseDatos& diario, BaseDatos& empresa, bool completo, const QString& cadena = {}, qint64 orden = 0);

// Runs inside the transaction of abre_en. The company being opened is read first and then the
// others of the folder, so a new store starts with what the files still hold.
void reconstruye(BaseDatos& diario, const QString& empresa) {
    crea_tablas(diario);
    const QString propio = QFileInfo(ruta_programa(empresa)).absoluteFilePath();
    if (QFileInfo::exists(propio)) {
        try {
            // Opened for reading only, so no identity is given here: anota_en passes over a file
            // that has none.
            auto bd = BaseDatos::abre(propio, true);
            anota_en(diario, *bd, true);
        } catch (const std::exception&) {
            // Not readable now: its next opening writes what it holds.
        }
    }
    recorre_otras_empresas(propio, [&](const QString&, BaseDatos& bd) {
        anota_en(diario, bd, true);
        return true;
    });
}

// Returns a store of the current shape, whatever was at the path. It tries at most twice: a first
// failure that almacen_danado recognises leads to one more call with danado set, which puts the
// file aside and starts again.
std::shared_ptr<BaseDatos> abre_en(const QString& f, const QString& empresa, bool danado) {
    if (danado) aparta(f, QStringLiteral(".dañado"));
    try {
        std::shared_ptr<BaseDatos> bd;
        // If another process creates the file between the test and crea, bd stays null and the
        // line after opens that file instead.
        if (!QFileInfo::exists(f)) {
            try {
                bd = BaseDatos::crea(f);
            } catch (const ErrorTarnex& e) {
                // Made meanwhile by another copy of the program.
                if (e.numero() != errores::BaseDatosYaExiste) throw;
            }
        }
        if (!bd) bd = BaseDatos::abre(f);
        const int version = bd->valor_consulta(QStringLiteral("PRAGMA user_version")).toInt();
        if (version == VersionSalidas) return bd;
        // Of another shape (an older version's, keyed by the file's name, or a newer one's): its
        // rows answer to no company's identity.
        if (version != 1 || !bd->TableDefs().isEmpty()) {
            // The connection is closed before the rename, since Windows does not rename a file
            // that is held open.
            bd->Close();
            bd.reset();
            aparta(f, QStringLiteral(".anterior"));
            bd = BaseDatos::crea(f);
        }
        // Tables, rows and version number are written together. If the rebuild is cut short all of
        // it is undone, and the next opening again finds version 1 with no tables and starts over.
        Transaccion t(*bd);
        // Made meanwhile by another copy of the program.
        if (bd->valor_consulta(QStringLiteral("PRAGMA user_version")).toInt() != VersionSalidas) {
            reconstruye(*bd, empresa);
            bd->Execute(QStringLiteral("PRAGMA user_version = %1").arg(VersionSalidas));
        }
        t.confirma();
        return bd;
    } catch (const std::exception& e) {
        // A failure on the second try, or one that is not damage, such as a folder without
        // permission, goes to the caller and the file is left where it is.
        if (danado || !almacen_danado(e)) throw;
    }
    // Called outside the try block, where bd no longer exists, so the damaged file is closed by
    // the time aparta renames it.
    return abre_en(f, empresa, true);
}

// Works in the caller's transaction and in three ways: without cadena it brings all chains and
// marks up to date, with cadena alone just that chain, and with an orden above zero that single
// record. completo adds the later states of records stored as unsettled.
void anota_en(BaseDatos& diario, BaseDatos& empresa, bool completo, const QString& cadena, qint64 orden) {
    const IdentidadSalidas id = identidad_salidas(empresa, false);
    if (id.identidad.isEmpty()) return;
    const QString nombre = QFileInfo(empresa.Name()).fileName().toUpper();
    if (empresa.existe_tabla(Registros)) {
        const QStringList columnas = columnas_registros(diario, empresa);
        QStringList cadenas;
        if (!cadena.isEmpty())
            cadenas << cadena;
        else
            cadenas = cadenas_de_registros(empresa, cita_identificador(Registros));
        for (const QString& c : cadenas) {
            // Order 7 becomes the range above 6 up to 7. With IGNORE, noting the same record twice
            // changes nothing.
            if (orden > 0) {
                copia_registros(diario, empresa, id, columnas, c, orden - 1, orden, false);
                continue;
            }
            // Past the last record known of each chain, through both indexes on its order.
            const qint64 ultimo = diario.valor_consulta(QStringLiteral("SELECT COALESCE(MAX(Orden), 0) FROM Registros "
                                                                       "WHERE Identidad = ? AND Cadena = ?"),
                                                        {id.identidad, c})
                                      .toLongLong();
            // If the store's last order of a chain is 12, copying begins at 13; a chain it does
            // not know gives 0 and is copied from order 1.
            copia_registros(diario, empresa, id, columnas, c, ultimo, std::numeric_limits<qint64>::max(), false);
        }
        if (completo) {
            // Before the file is replaced: the later state of the records the store holds unsettled,
            // through its index on their state, each read from the file by its chain's order.
            std::vector<std::pair<QVariant, QVariant>> claves;
            for (const char* estado : {"Pendiente", "Enviando"})
                diario.recorre_consulta(QStringLiteral("SELECT Cadena, Orden FROM Registros WHERE Identidad = ? AND Estado = ?"),
                                        {id.identidad, QString::fromLatin1(estado)},
                                        [&](std::vector<QVariant>& f) { claves.emplace_back(f[0], f[1]); });
            // The keys were collected before any update because refresca_registro may change
            // Estado, the very column the query above searches by.
            for (const auto& [c, o] : claves)
                refresca_registro(diario, empresa, id, columnas, QStringLiteral("Cadena = ? AND Orden = ?"), {c, o});
        }
    }
    if (cadena.isEmpty() && empresa.existe_tabla(Marcas)) {
        // A company table may lack this column; its marks are then written with 0, as the store's
        // column does not accept null.
        const bool parcial = empresa.definicion_tabla(Marcas).posicion_campo(QStringLiteral("Parcial")) >= 0;
        std::vector<QVariantList> filas;
        // Only rows whose Cerrojo is null are taken as standing marks; the others are left out of
        // the store.
        empresa.recorre_consulta(QStringLiteral("SELECT [Tabla], [Numero], [Nuevo], [Empresa], [Nombre], [Fecha], %1 FROM %2 "
                                                "WHERE [Cerrojo] IS NULL")
                                     .arg(parcial ? QStringLiteral("COALESCE([Parcial], 0)") : QStringLiteral("0"),
                                          cita_identificador(Marcas)),
                                 {}, [&](std::vector<QVariant>& f) { filas.emplace_back(f.begin(), f.end()); });
        for (QVariantList& f : filas) {
            // The seven values follow the SELECT above, and names shift between the tables: the
            // company's Empresa column goes into Destino, while the store's Empresa receives this
            // file's own name. A mark already stored is ignored, so it stays as first noted.
            QVariantList p{id.identidad, nombre};
            p.append(f);
            diario.Execute(QStringLiteral("INSERT OR IGNORE INTO Traspasos (Identidad, Empresa, Tabla, Numero, Nuevo, Destino, "
                                          "Nombre, Fecha, Parcial) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                           p);
        }
    }
}

// The store's reads for the user: of the company file at `empresa`, by its identity.
QString identidad_de_fichero(const QString& empresa) {
    // A missing file, an unreadable one and one without identity all give an empty text, which the
    // readers below answer with an empty list.
    const QString ruta = ruta_programa(empresa);
    if (!QFileInfo::exists(ruta)) return {};
    try {
        auto bd = BaseDatos::abre(ruta, true);
        return identidad_salidas(*bd, false).identidad;
    } catch (const std::exception&) {
        return {};
    }
}

}  // namespace

// Companies in the same folder share one store: a path that resolves to /datos/EMP1.db gives
// /datos/cnfg/Salidas.db.
QString ruta_diario_salidas(const QString& empresa) {
    return QFileInfo(ruta_programa(empresa)).absolutePath() + QStringLiteral("/cnfg/Salidas.db");
}

// A random UUID in upper case without braces has 36 characters, within the 40 declared for
// Identidad.
QString identidad_nueva() { return QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper(); }

// An empty identidad in the result means the file has none and none was given. That happens
// without the table, the column or a row in it, with da_si_falta false, or when the file is open
// for reading only. emisor is filled as soon as there is a row.
IdentidadSalidas identidad_salidas(BaseDatos& bd, bool da_si_falta) {
    IdentidadSalidas r;
    if (!bd.existe_tabla(Datos) || bd.definicion_tabla(Datos).posicion_campo(CampoIdentidad) < 0) return r;
    {
        // The inner block ends the recordset before the update below writes to the same table.
        auto rs = bd.OpenRecordset(QStringLiteral("SELECT [NIF], [IdentidadEmpresa] FROM [Datos Empresa]"));
        if (rs->Eof()) return r;
        r.emisor = emisor_cadena_tbai(rs->valor(0).toString());
        r.identidad = rs->valor(1).toString().trimmed();
    }
    if (!r.identidad.isEmpty() || !da_si_falta || bd.SoloLectura()) return r;
    Transaccion t(bd);
    // Only an identity still empty is written, and the value is then read back rather than
    // assumed. If another process gave one after the first read, that one is kept and returned, so
    // both use the same key.
    bd.Execute(QStringLiteral("UPDATE [Datos Empresa] SET [IdentidadEmpresa] = ? WHERE COALESCE([IdentidadEmpresa], '') = ''"),
               {identidad_nueva()});
    r.identidad = bd.valor_consulta(QStringLiteral("SELECT [IdentidadEmpresa] FROM [Datos Empresa]")).toString().trimmed();
    t.confirma();
    return r;
}

bool diario_salidas_danado(const std::exception& e) { return almacen_danado(e); }

// The cnfg folder is made first because SQLite does not create missing folders. With danado true
// the present store is put aside and rebuilt from the company files; exceptions reach the caller.
std::shared_ptr<BaseDatos> abre_diario_salidas(const QString& empresa, bool danado) {
    const QString f = ruta_diario_salidas(empresa);
    QDir().mkpath(QFileInfo(f).absolutePath());
    return abre_en(f, empresa, danado);
}

// Returns an empty text when the store can be written, and otherwise the folder in the system's
// own notation, ready to be shown.
QString carpeta_salidas_sin_escritura(const QString& empresa) {
    const QString carpeta = QFileInfo(ruta_diario_salidas(empresa)).absolutePath();
    QDir().mkpath(carpeta);
    // Tried, as the store's own journal would be made there: permissions alone do not say it.
    QTemporaryFile prueba(carpeta + QStringLiteral("/.prueba-XXXXXX"));
    // Both tests are needed: the folder may accept new files while an existing store is read-only.
    // The trial file removes itself when prueba is destroyed.
    if (prueba.open()) {
        const QString f = ruta_diario_salidas(empresa);
        if (!QFileInfo::exists(f) || QFileInfo(f).isWritable()) return {};
    }
    return QDir::toNativeSeparators(carpeta);
}

QString texto_salidas_sin_escritura(const QString& carpeta) {
    return QStringLiteral("No se puede escribir en la carpeta «%1»: el programa no puede guardar ahí lo que sale de las "
                          "empresas (los registros de VERI*FACTU con sus facturas y lo que pasa a otra empresa), y una "
                          "restauración de una copia, o un fichero puesto en su lugar a mano, no sabría qué recuperar. Pida "
                          "que le den permiso de escritura en esa carpeta.")
        .arg(carpeta);
}

void avisa_salidas_sin_escritura(const QString& empresa) {
    // Static, so each folder is told once for as long as the program runs. It is entered before
    // the box is shown, so a further call made meanwhile stays silent.
    static QSet<QString> avisadas;
    const QString carpeta = carpeta_salidas_sin_escritura(empresa);
    if (carpeta.isEmpty() || avisadas.contains(carpeta)) return;
    avisadas.insert(carpeta);
    MsgBox(texto_salidas_sin_escritura(carpeta), Botones::Aceptar, Icono::Exclamacion);
}

// Whether `empresa` holds anything that left it: only then is a file without an identity given one.
static bool tiene_salidas(BaseDatos& empresa) {
    // The query stops at the first row of a table; a null value means it returned none.
    for (const QString& t : {Registros, Marcas})
        if (empresa.existe_tabla(t) &&
            !empresa.valor_consulta(QStringLiteral("SELECT 1 FROM %1 LIMIT 1").arg(cita_identificador(t))).isNull())
            return true;
    return false;
}

void anota_salidas(BaseDatos& empresa, bool completo) {
    try {
        // The order keeps files without anything to note unchanged: an identity is given only
        // after something is known to have left. If it cannot be given, the store is not opened at
        // all.
        if (!tiene_salidas(empresa)) return;
        if (identidad_salidas(empresa, true).identidad.isEmpty()) return;
        auto diario = abre_diario_salidas(empresa.Name());
        // Records, later states and marks of this pass are stored together or not at all, so a
        // failure halfway leaves the store as it was.
        Transaccion t(*diario);
        anota_en(*diario, empresa, completo);
        t.confirma();
    } catch (const std::exception&) {
        // The company's own record stands: its next opening writes what was missed, and a folder
        // that cannot be written is told there.
    }
}

void anota_salidas(const QString& ruta, bool completo) {
    try {
        if (!QFileInfo::exists(ruta)) return;
        // A first look for reading only avoids opening the file for writing when nothing has to be
        // written to it.
        auto propia = BaseDatos::abre(ruta, true);
        // A file that must be given its identity first is opened for that write.
        if (tiene_salidas(*propia) && identidad_salidas(*propia, false).identidad.isEmpty()) {
            // The read-only connection is released before the file is opened again; the overload
            // called below then finds it writable and gives the identity.
            propia.reset();
            propia = BaseDatos::abre(ruta);
        }
        anota_salidas(*propia, completo);
    } catch (const std::exception&) {
    }
}

bool anota_registro_salido(BaseDatos& empresa, const QString& cadena, qint64 orden) {
    try {
        (void)identidad_salidas(empresa, true);
        // Unlike its siblings this one reports failure, so the caller can know that the record was
        // not noted. True says the transaction was confirmed, not that a row was added: the record
        // may have been there already.
        auto diario = abre_diario_salidas(empresa.Name());
        Transaccion t(*diario);
        anota_en(*diario, empresa, false, cadena, orden);
        t.confirma();
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

void anota_estados_salidos(BaseDatos& empresa, const QVariantList& ids) {
    try {
        // A missing store is not created just to refresh states; whoever opens it first reads the
        // current states from the files anyway.
        if (ids.isEmpty() || !empresa.existe_tabla(Registros) || !QFileInfo::exists(ruta_diario_salidas(empresa.Name()))) return;
        const IdentidadSalidas id = identidad_salidas(empresa, false);
        if (id.identidad.isEmpty()) return;
        auto diario = abre_diario_salidas(empresa.Name());
        const QStringList columnas = columnas_registros(*diario, empresa);
        Transaccion t(*diario);
        // rid is the ID in the company's table and only serves to find the row there; the stored
        // row is matched by identity, chain, order and fingerprint. An ID that is not found is
        // passed over.
        for (const QVariant& rid : ids) refresca_registro(*diario, empresa, id, columnas, QStringLiteral("ID = ?"), {rid});
        t.confirma();
    } catch (const std::exception&) {
        // The file holds the state; a restore's own reading takes it from there.
    }
}

QString factura_entera(BaseDatos& bd, const QString& tipo, qint32 numero) {
    // An unknown type, or a file without that header table, gives an empty text, which is
    // different from the JSON with empty arrays of an invoice number that has no rows.
    const ClaseDocumento* clase = clase_documento(tipo);
    if (!clase || !bd.existe_tabla(clase->tabla_cabecera())) return {};
    QString vencimientos = QStringLiteral("[]");
    if (!clase->tabla_vencimientos.isEmpty() && bd.existe_tabla(clase->tabla_vencimientos)) {
        QString donde = QStringLiteral("[Factura] = ?");
        // Where due dates of ordinary and corrective invoices share a table, the number alone is
        // not enough: invoice 5 would take those of corrective invoice 5 too. A null mark counts
        // as ordinary.
        if (bd.definicion_tabla(clase->tabla_vencimientos).posicion_campo(QStringLiteral("Rectificativa")) >= 0)
            donde += clase->rectificativa ? QStringLiteral(" AND [Rectificativa] <> 0")
                                          : QStringLiteral(" AND COALESCE([Rectificativa], 0) = 0");
        vencimientos = filas_json(bd, clase->tabla_vencimientos, donde, {numero});
    }
    // The three arrays are already JSON and go in unquoted. They must be passed in a single arg
    // call, which replaces all markers at once; with chained calls a "%2" inside an invoice's text
    // would be taken for a marker.
    return QStringLiteral("{\"cabecera\": %1, \"lineas\": %2, \"vencimientos\": %3}")
        .arg(filas_json(bd, clase->tabla_cabecera(), QStringLiteral("[Numero] = ?"), {numero}),
             filas_json(bd, clase->tabla_lineas(), QStringLiteral("[Numero] = ?"), {numero}), vencimientos);
}

// Jumps from chain to chain instead of reading all records: each query asks for the first one
// after the last found. Chains A and B with a thousand records each take three queries, the third
// finding nothing. tabla goes into the SQL as it is, so the caller quotes it.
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

std::vector<RegistroSalido> registros_salidos_desde(const QString& empresa, const QDateTime& desde) {
    std::vector<RegistroSalido> r;
    try {
        const QString identidad = identidad_de_fichero(empresa);
        // Checked before opening, as abre_diario_salidas would otherwise create and fill a store
        // just to answer a read.
        if (identidad.isEmpty() || !QFileInfo::exists(ruta_diario_salidas(empresa))) return r;
        auto diario = abre_diario_salidas(empresa);
        // This column exists only after columnas_registros has seen a company's record table;
        // without it the query below would fail, and there are no records to give.
        if (diario->definicion_tabla(QStringLiteral("Registros")).posicion_campo(QStringLiteral("NumSerieFactura")) < 0)
            return r;
        diario->recorre_consulta(QStringLiteral("SELECT NumSerieFactura, FechaExpedicionFactura, Operacion, ImporteTotal, "
                                                "Estado, FechaHoraHusoGenRegistro FROM Registros WHERE Identidad = ? ORDER "
                                                "BY Identidad, Cadena, Orden"),
                                 {identidad}, [&](std::vector<QVariant>& f) {
                                     const QDateTime generado = QDateTime::fromString(f[5].toString(), Qt::ISODate);
                                     // A record generated exactly at desde is left out and one a
                                     // second later is given. When either date cannot be read the
                                     // record is kept, so an invalid desde returns them all.
                                     if (desde.isValid() && generado.isValid() && generado <= desde) return;
                                     r.push_back({f[0].toString(), f[1].toString(), f[2].toString(), f[3].toString(),
                                                  f[4].toString(), f[5].toString()});
                                 });
    } catch (const std::exception&) {
    }
    return r;
}

std::vector<TraspasoSalido> traspasos_salidos_desde(const QString& empresa, const QDateTime& desde) {
    std::vector<TraspasoSalido> r;
    try {
        const QString identidad = identidad_de_fichero(empresa);
        if (identidad.isEmpty() || !QFileInfo::exists(ruta_diario_salidas(empresa))) return r;
        auto diario = abre_diario_salidas(empresa);
        // Where no new number was noted, the document's own number stands in for it: Numero 15
        // with a null Nuevo is returned as 15 and 15.
        diario->recorre_consulta(QStringLiteral("SELECT Tabla, Numero, COALESCE(Nuevo, Numero), Destino, Nombre, Fecha FROM "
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

void olvida_traspasos_salidos_a(const QString& destino) {
    try {
        if (!QFileInfo::exists(ruta_diario_salidas(destino))) return;
        // The store is the one in the folder of destino, and the deletion does not look at
        // Identidad: marks towards that file name go for every company noted there. Their records
        // are not touched.
        abre_diario_salidas(destino)->Execute(QStringLiteral("DELETE FROM Traspasos WHERE Destino = ?"),
                                              {QFileInfo(destino).fileName().toUpper()});
    } catch (const std::exception&) {
    }
}

}  // namespace tarnex
