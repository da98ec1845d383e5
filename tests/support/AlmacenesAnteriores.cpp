/*
 * Rebuilds a folder's older stores from its company files, with one connection per store database
 * and each company file attached to it in turn as `e`. The SQL helpers rely on that alias, and
 * most of the work is INSERT ... SELECT from `e` into the store. For each file the outgoing
 * records, carried items and bank lines are read first, then the file itself is taken back a
 * schema step, and after that its chains are written. The bank lines gather in memory and go to
 * their text file at the end.
 */
#include "AlmacenesAnteriores.h"

#include "core/data/BaseDatos.h"
#include "core/platform/LibroSalidas.h"
#include "core/services/FicherosEmpresa.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace tarnex::pruebas {

namespace {

// Table and schema go in as bound values, so names with spaces need no quoting here. A table that
// does not exist gives an empty list, not an error.
QStringList columnas(BaseDatos& bd, const QString& alias, const QString& tabla) {
    QStringList r;
    bd.recorre_consulta("SELECT name FROM pragma_table_info(?, ?)", {tabla, alias},
                        [&](std::vector<QVariant>& f) { r << f[0].toString(); });
    return r;
}

// json_object of every column of `tabla` of the file attached as `e`, read through `prefijo`.
QString objeto(BaseDatos& bd, const QString& tabla, const QString& prefijo) {
    // Builds SQL text, not JSON: with the prefix "c.", the column Numero adds the pair 'Numero',
    // c. and its quoted name. The caller's query must give the table that same alias.
    QStringList pares;
    for (const QString& c : columnas(bd, "e", tabla)) {
        // SQLite's json_object raises an error on a BLOB value, so one such column would make the
        // whole INSERT fail.
        if (bd.valor_consulta("SELECT type FROM pragma_table_info(?, 'e') WHERE name = ?", {tabla, c}).toString().contains("BLOB",
                                                                                                                             Qt::CaseInsensitive))
            continue;
        // The name lands inside a single-quoted SQL literal, so a quote in it has to be doubled.
        QString clave = c;
        clave.replace('\'', "''");
        pares << QStringLiteral("'%1', %2%3").arg(clave, prefijo, cita_identificador(c));
    }
    return QStringLiteral("json_object(%1)").arg(pares.join(", "));
}

// The invoice of record `r` whole, as the program kept it: its header, lines and dues.
QString factura_sql(BaseDatos& bd) {
    // The subqueries are correlated with `r.Numero`, so this text works only inside a query that
    // names the records table `r`. The filter on Rectificativa is added just when the receipts
    // table has that column, because naming a missing column would stop the statement from
    // compiling. Where it exists, null counts as 0 and the invoice keeps its dues.
    const QString partes = QStringLiteral(
        "'{\"cabecera\": ' || COALESCE((SELECT json_group_array(%1) FROM e.[Cabecera Facturas de Venta] c WHERE c.Numero = "
        "r.Numero), '[]') || ', \"lineas\": ' || COALESCE((SELECT json_group_array(%2) FROM e.[Lineas Facturas de Venta] l WHERE "
        "l.Numero = r.Numero), '[]') || ', \"vencimientos\": ' || COALESCE((SELECT json_group_array(%3) FROM e.[Recibos de "
        "Clientes] v WHERE v.Factura = r.Numero%4), '[]') || '}'")
                               .arg(objeto(bd, "Cabecera Facturas de Venta", "c."), objeto(bd, "Lineas Facturas de Venta", "l."),
                                    objeto(bd, "Recibos de Clientes", "v."),
                                    columnas(bd, "e", "Recibos de Clientes").contains("Rectificativa", Qt::CaseInsensitive)
                                        ? QStringLiteral(" AND COALESCE(v.Rectificativa, 0) = 0")
                                        : QString());
    // With no ELSE, a record of another document type gets a null Factura.
    return QStringLiteral("CASE WHEN r.TipoDocumento = 'Facturas de Venta' THEN %1 END").arg(partes);
}

void crea_salidas(BaseDatos& d) {
    d.Execute("CREATE TABLE IF NOT EXISTS Registros (Identidad VARCHAR(40) NOT NULL, Emisor VARCHAR(20), Empresa VARCHAR(255), "
              "Cadena VARCHAR(120) NOT NULL, Orden INTEGER NOT NULL, Factura LONGTEXT, Estado)");
    // This uniqueness is what INSERT OR IGNORE leans on in escribe_salidas: a second record with
    // the same identity, chain and order is skipped and the first one stays.
    d.Execute("CREATE UNIQUE INDEX IF NOT EXISTS RegistrosOrden ON Registros (Identidad, Cadena, Orden)");
    d.Execute("CREATE INDEX IF NOT EXISTS RegistrosEstado ON Registros (Identidad, Estado)");
    d.Execute("CREATE TABLE IF NOT EXISTS Traspasos (Identidad VARCHAR(40) NOT NULL, Empresa VARCHAR(255), Tabla VARCHAR(50) NOT "
              "NULL COLLATE NOCASE, Numero INTEGER NOT NULL, Nuevo INTEGER, Destino VARCHAR(255) NOT NULL COLLATE NOCASE, Nombre "
              "VARCHAR(255), Fecha DATETIME, Parcial BOOLEAN NOT NULL DEFAULT 0, PRIMARY KEY (Identidad, Tabla, Numero, Destino))");
    d.Execute("CREATE TABLE IF NOT EXISTS Apartados (Identidad VARCHAR(40) NOT NULL, Clave VARCHAR(255) NOT NULL, Texto LONGTEXT, "
              "Motivo LONGTEXT, Fecha DATETIME, PRIMARY KEY (Identidad, Clave))");
    d.Execute("PRAGMA user_version = 2");
}

// The keys set how much is kept: one row per issuer and state in Cadenas, one installation number
// per issuer, and one issued record per issuer and hash.
void crea_cadenas(BaseDatos& d) {
    d.Execute("CREATE TABLE IF NOT EXISTS Cadenas (Emisor VARCHAR(9) NOT NULL, Estado VARCHAR(10) NOT NULL, Empresa LONGTEXT, Orden "
              "INTEGER, NumSerie VARCHAR(60), Fecha VARCHAR(10), Huella VARCHAR(64), PRIMARY KEY (Emisor, Estado))");
    d.Execute("CREATE TABLE IF NOT EXISTS Instalaciones (Emisor VARCHAR(9) NOT NULL PRIMARY KEY, NumeroInstalacion VARCHAR(100) NOT "
              "NULL)");
    d.Execute("CREATE TABLE IF NOT EXISTS Emitidos (Emisor VARCHAR(9) NOT NULL, Huella VARCHAR(64) NOT NULL, NumSerie VARCHAR(60) NOT "
              "NULL, Fecha VARCHAR(10), Orden INTEGER, Empresa LONGTEXT, PRIMARY KEY (Emisor, Huella))");
    d.Execute("CREATE INDEX IF NOT EXISTS EmitidosNumero ON Emitidos (Emisor, NumSerie)");
}

void escribe_salidas(BaseDatos& s, const QString& nombre) {
    const QVariant identidad = s.valor_consulta("SELECT IdentidadEmpresa FROM e.[Datos Empresa]");
    // Brings the tax number to one form: " b-1234 5678" becomes "B12345678".
    const QVariant emisor = s.valor_consulta("SELECT upper(replace(replace(trim(NIF), '-', ''), ' ', '')) FROM e.[Datos Empresa]");
    const QStringList suyas = columnas(s, "e", "Registros VeriFactu");
    const QStringList tiene = columnas(s, "main", "Registros");
    // Registros starts with a few fixed columns and grows here to hold whatever the company's
    // records table has. Names are compared without case because SQLite treats them so, and adding
    // one that differs just in case would fail.
    for (const QString& c : suyas)
        if (!tiene.contains(c, Qt::CaseInsensitive)) s.Execute(QStringLiteral("ALTER TABLE Registros ADD COLUMN %1").arg(cita_identificador(c)));
    QStringList l, lr;
    for (const QString& c : suyas) {
        l << cita_identificador(c);
        lr << "r." + cita_identificador(c);
    }
    // The same column list, in the same order, feeds both sides of the INSERT, so values land by
    // name whatever the file's column order. The three bound values fill Identidad, Emisor and
    // Empresa, in that order.
    s.Execute(QStringLiteral("INSERT OR IGNORE INTO Registros (Identidad, Emisor, Empresa, Factura, %1) SELECT ?, ?, ?, %3, %2 FROM "
                             "e.[Registros VeriFactu] r")
                  .arg(l.join(", "), lr.join(", "), factura_sql(s)),
              {identidad, emisor, nombre});
    // Parcial is NOT NULL in the store, and OR IGNORE silently drops a row that breaks that rule,
    // hence the COALESCE to 0.
    s.Execute("INSERT OR IGNORE INTO Traspasos (Identidad, Empresa, Tabla, Numero, Nuevo, Destino, Nombre, Fecha, Parcial) SELECT ?, "
              "?, t.Tabla, t.Numero, t.Nuevo, upper(t.Empresa), t.Nombre, t.Fecha, COALESCE(t.Parcial, 0) FROM e.[Traspasos Empresa "
              "Nueva] t",
              {identidad, nombre});
}

void escribe_cadenas(BaseDatos& c, const QString& ruta) {
    // The installation number is what follows the first '|' of the chain's name: "X|INST1" gives
    // "INST1". Without a '|', instr returns 0 and the whole text is taken. An issuer already
    // entered from an earlier file keeps its number.
    c.Execute("INSERT OR IGNORE INTO Instalaciones (Emisor, NumeroInstalacion) SELECT IDEmisorFactura, substr(Cadena, instr(Cadena, "
              "'|') + 1) FROM e.[Registros VeriFactu] GROUP BY IDEmisorFactura");
    c.Execute("INSERT OR IGNORE INTO Emitidos (Emisor, Huella, NumSerie, Fecha, Orden, Empresa) SELECT IDEmisorFactura, "
              "upper(trim(Huella)), NumSerieFactura, FechaExpedicionFactura, Orden, ? FROM e.[Registros VeriFactu]",
              {ruta});
    // The head is the record with the highest Orden of its chain, and it gives way to a stored
    // head with a higher one. With 12 stored, a file ending at 9 changes nothing, while one ending
    // at 12 or 15 replaces the row and its Empresa path.
    c.Execute("INSERT OR REPLACE INTO Cadenas (Emisor, Estado, Empresa, Orden, NumSerie, Fecha, Huella) SELECT r.IDEmisorFactura, "
              "'Cabeza', ?, r.Orden, r.NumSerieFactura, r.FechaExpedicionFactura, upper(trim(r.Huella)) FROM e.[Registros VeriFactu] "
              "r WHERE r.Orden = (SELECT MAX(x.Orden) FROM e.[Registros VeriFactu] x WHERE x.Cadena = r.Cadena) AND NOT EXISTS "
              "(SELECT 1 FROM Cadenas k WHERE k.Emisor = r.IDEmisorFactura AND k.Estado = 'Cabeza' AND k.Orden > r.Orden)",
              {ruta});
}

QByteArray lineas_banco(BaseDatos& s, const QString& nombre) {
    QByteArray r;
    std::vector<std::vector<QVariant>> ficheros;
    // One row per bank file, in the order of its first receipt. The groups are collected before
    // the receipts of each are queried, so the two queries do not overlap.
    s.recorre_consulta("SELECT Formato, Fichero, Fecha, MAX(Cargo), MAX(COALESCE(Remesa, 0)) FROM e.[Recibos Remesados] GROUP BY "
                       "Formato, Fichero, Fecha ORDER BY MIN(ID)",
                       {}, [&](std::vector<QVariant>& f) { ficheros.push_back(f); });
    for (const auto& f : ficheros) {
        QJsonArray recibos;
        // IS matches null with null. GROUP BY puts null values in one group, and with = that group
        // would find none of its receipts.
        s.recorre_consulta("SELECT Recibo, Importe FROM e.[Recibos Remesados] WHERE Formato IS ? AND Fichero IS ? AND Fecha IS ? "
                           "ORDER BY ID",
                           {f[0], f[1], f[2]},
                           [&](std::vector<QVariant>& x) { recibos.append(QJsonArray{x[0].toInt(), x[1].toDouble()}); });
        const QJsonObject o{{"empresa", nombre},
                            {"formato", f[0].toString()},
                            {"fichero", f[1].toString()},
                            {"fecha", f[2].toDateTime().toString(Qt::ISODate)},
                            {"cargo", f[3].toDate().toString(Qt::ISODate)},
                            {"remesa", f[4].toInt()},
                            {"recibos", recibos}};
        // Compact JSON has no line breaks of its own, which keeps one object per line. Receipts
        // are pairs of number and amount, such as [[7,120.5],[8,30]], and a null date comes out as
        // an empty string.
        r += QJsonDocument(o).toJson(QJsonDocument::Compact) + '\n';
    }
    return r;
}

}  // namespace

void deja_como_version_anterior(const QString& carpeta) {
    // The journal goes with its database: SQLite could otherwise take a leftover one for an
    // interrupted write and roll it into a new file of that name.
    for (const QString& f : {QStringLiteral("LibroSalidas.db"), QStringLiteral("LibroSalidas.db-journal")})
        QFile::remove(carpeta + "/" + f);
    olvida_libros_conocidos();
    QDir().mkpath(carpeta + "/cnfg");
    QDir().mkpath(carpeta + "/VeriFactu");
    // The stores start from nothing, since rows left from an earlier run would win over the new
    // ones under INSERT OR IGNORE.
    for (const QString& f : {QStringLiteral("/cnfg/Salidas.db"), QStringLiteral("/VeriFactu/Cadenas.db"),
                             QStringLiteral("/cnfg/ficheros_banco.txt")})
        QFile::remove(carpeta + f);
    auto salidas = BaseDatos::crea(carpeta + "/cnfg/Salidas.db");
    auto cadenas = BaseDatos::crea(carpeta + "/VeriFactu/Cadenas.db");
    crea_salidas(*salidas);
    crea_cadenas(*cadenas);
    QByteArray banco;
    // Name order makes the result repeatable: it decides which file's row stays when two clash,
    // and the order of the bank lines.
    for (const QFileInfo& f : QDir(carpeta).entryInfoList({"*.MDB"}, QDir::Files, QDir::Name | QDir::IgnoreCase)) {
        if (!es_fichero_empresa(f.fileName())) continue;
        const QString nombre = f.fileName().toUpper();
        salidas->adjunta(f.absoluteFilePath(), "e");
        {
            // The inner block ends the transaction before the detach, as SQLite refuses to detach
            // a database while a transaction is open on it.
            Transaccion t(*salidas);
            escribe_salidas(*salidas, nombre);
            banco += lineas_banco(*salidas, nombre);
            // That version's file: its schema had no incarnation yet.
            salidas->Execute("DROP TABLE IF EXISTS e.[Encarnacion Empresa]");
            // This row records the step as done, so it has to go together with the table. Both
            // changes are made in the company file itself, through the attachment.
            salidas->Execute("DELETE FROM e.[Actualizaciones] WHERE [Numero Actualizacion] = 'EncarnacionEmpresa'");
            t.confirma();
        }
        salidas->desadjunta("e");
        cadenas->adjunta(f.absoluteFilePath(), "e");
        {
            Transaccion t(*cadenas);
            // This store keeps the file's absolute path, where the other one keeps its upper-case
            // name.
            escribe_cadenas(*cadenas, f.absoluteFilePath());
            t.confirma();
        }
        cadenas->desadjunta("e");
    }
    // With no remitted receipts in the folder, no bank file is left at all.
    QFile d(carpeta + "/cnfg/ficheros_banco.txt");
    if (!banco.isEmpty() && d.open(QIODevice::Append)) d.write(banco);
}

}  // namespace tarnex::pruebas
