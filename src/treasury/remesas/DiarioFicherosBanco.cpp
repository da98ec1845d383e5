/*
 * Copies rows of [Recibos Remesados] into the `libro` tables and, after a restore, writes them
 * back from there. Recording and forgetting pick their rows by the same ID range, lower end
 * excluded and upper end included, so both must be given the bounds of the same run. The way back
 * has two steps: the ledger is read into structs, and those are matched with the receipts of the
 * restored database. Both directions take the invoice text from one SQL expression and compare in
 * cents, so a change to either alters which receipts still match.
 */
#include "treasury/remesas/DiarioFicherosBanco.h"

#include "core/base/EstadoPrograma.h"
#include "core/data/BaseDatos.h"
#include "core/data/Recordset.h"
#include "core/platform/LibroSalidas.h"
#include "core/text/Formato.h"

#include <QFileInfo>
#include <QStringList>

#include <cmath>
#include <map>
#include <tuple>

namespace tarnex {

namespace {

const QString Recibos = QStringLiteral("Recibos de Clientes");

// The invoice of the receipt `r.` of `bd` as the bank file names it: its issued number, or the
// number of a draft (a fiscal identity only once issued).
QString factura_de_recibo(BaseDatos& bd, const QString& prefijo = {}) {
    // The result is SQL text to splice into a SELECT that names the receipts table `r`, not a
    // value. The literal NULL keeps the caller's columns in place when there is no invoice to look
    // up.
    if (!bd.existe_tabla(Recibos)) return QStringLiteral("NULL");
    const DefTabla d = bd.definicion_tabla(Recibos);
    if (d.posicion_campo(QStringLiteral("Factura")) < 0) return QStringLiteral("NULL");
    const auto de = [&](const QString& tabla) {
        if (!bd.existe_tabla(tabla) || bd.definicion_tabla(tabla).posicion_campo(QStringLiteral("NumeroE")) < 0)
            return QStringLiteral("'#' || r.[Factura]");
        // With [Factura] 12, an invoice issued as series F27 and number 3 gives "F27 - 3"; one not
        // issued or not found gives "#12". A NULL series makes the whole concatenation NULL, so it
        // falls back to "#12" too.
        return QStringLiteral("COALESCE((SELECT c.[SerieE] || ' - ' || c.[NumeroE] FROM %1%2 c WHERE c.[Numero] = r.[Factura] AND "
                              "c.[NumeroE] IS NOT NULL), '#' || r.[Factura])")
            .arg(prefijo, cita_identificador(tabla));
    };
    const QString venta = de(QStringLiteral("Cabecera Facturas de Venta"));
    // Sales and corrective invoices sit in separate tables, so the number alone does not say which
    // one is meant: [Rectificativa] decides. Without that column each invoice is looked up as a
    // sale.
    if (d.posicion_campo(QStringLiteral("Rectificativa")) < 0) return QStringLiteral("CASE WHEN r.[Factura] IS NULL THEN NULL ELSE %1 END").arg(venta);
    return QStringLiteral("CASE WHEN r.[Factura] IS NULL THEN NULL WHEN COALESCE(r.[Rectificativa], 0) <> 0 THEN %1 ELSE %2 END")
        .arg(de(QStringLiteral("Cabecera Facturas Rectificativas de Venta")), venta);
}

QString clave_recibo(const QString& cliente, double importe, const QString& factura) {
    // Cents as an integer keep floating-point noise out of the comparison: client "7", 12.5 and
    // "F27 - 3" give "7|1250|F27 - 3".
    return QStringLiteral("%1|%2|%3").arg(cliente).arg(std::llround(importe * 100.0)).arg(factura);
}

}  // namespace

void anota_diario_ficheros_banco(BaseDatos& bd, qint64 desde, qint64 hasta) {
    if (hasta <= desde || !bd.existe_tabla(QStringLiteral("Recibos Remesados"))) return;
    Transaccion t(bd);
    Libro libro(bd);
    // With no active ledger nothing is noted, and the caller is not told.
    if (!libro.activo()) return;
    // One file a run, even when its rows name two (a 19-14 file is named by its name).
    std::vector<std::tuple<QString, QString, QDateTime, QDate, qint32>> ficheros;
    {
        // Rows of one file collapse into one entry: [Remesa] values NULL, 4 and 4 give 4, and 0
        // stands for no remittance. MIN([ID]) keeps the files in the order their rows were
        // written, which is also the order they take their sequence numbers in.
        auto rs = bd.OpenRecordset(QStringLiteral("SELECT [Formato], [Fichero], [Fecha], MAX([Cargo]), MAX(COALESCE([Remesa], 0)) FROM "
                                                  "[Recibos Remesados] WHERE [ID] > ? AND [ID] <= ? GROUP BY [Formato], [Fichero], "
                                                  "[Fecha] ORDER BY MIN([ID])"),
                                   TipoRecordset::Dinamico, {desde, hasta});
        for (; !rs->Eof(); rs->MoveNext())
            ficheros.emplace_back(rs->valor(0).toString(), rs->valor(1).toString(), rs->valor(2).toDateTime(), rs->valor(3).toDate(),
                                  rs->valor(4).toInt());
    }
    const bool con_recibos = bd.existe_tabla(Recibos);
    const QString factura = factura_de_recibo(bd);
    for (const auto& [formato, fichero, fecha, cargo, remesa] : ficheros) {
        const qint64 sec = libro.secuencia();
        bd.Execute(QStringLiteral("INSERT INTO libro.FicherosBanco (Instalacion, Identidad, Encarnacion, Secuencia, Formato, Fichero, "
                                  "Fecha, Cargo, Remesa, Empresa) VALUES ((SELECT Valor FROM libro.Libro WHERE Clave = 'instalacion'), "
                                  "?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                   {libro.fichero().identidad, libro.fichero().encarnacion, sec, formato, fichero, fecha,
                    cargo.isValid() ? QVariant(cargo) : QVariant(), remesa, libro.nombre()});
        // Read before the receipts go in, since each row inserted below changes
        // last_insert_rowid().
        const qint64 id = bd.valor_consulta(QStringLiteral("SELECT last_insert_rowid()")).toLongLong();
        std::vector<std::pair<qint32, double>> recibos;
        // IS lets NULL match NULL, as GROUP BY did above, where = would match nothing. The rows
        // are gathered first and the writing starts once the query is over.
        bd.recorre_consulta(QStringLiteral("SELECT [Recibo], [Importe] FROM [Recibos Remesados] WHERE [ID] > ? AND [ID] <= ? AND "
                                           "[Formato] IS ? AND [Fichero] IS ? AND [Fecha] IS ?"),
                            {desde, hasta, formato, fichero, fecha},
                            [&](std::vector<QVariant>& f) { recibos.emplace_back(f[0].toInt(), f[1].toDouble()); });
        for (const auto& [recibo, euros] : recibos) {
            // The receipt itself, by its key: its client, its own amount and its invoice.
            QVariantList de{QVariant(), QVariant(), QVariant()};
            if (con_recibos) {
                auto rs = bd.OpenRecordset(QStringLiteral("SELECT r.[Importe], CAST(r.[Cliente] AS TEXT), %1 FROM [Recibos de Clientes] r "
                                                          "WHERE r.[Numero] = ?")
                                               .arg(factura),
                                           TipoRecordset::Dinamico, {recibo});
                // A receipt no longer in the table is still recorded with the amount asked of the
                // bank; its own amount, client and invoice stay NULL.
                if (!rs->Eof()) de = {rs->valor(0), rs->valor(1), rs->valor(2)};
            }
            // OR IGNORE keeps the row already there when a new one breaks a uniqueness rule of the
            // table, instead of failing the whole record.
            bd.Execute(QStringLiteral("INSERT OR IGNORE INTO libro.RecibosBanco (Fichero, Recibo, Importe, ImporteRecibo, Cliente, Factura) "
                                      "VALUES (?, ?, ?, ?, ?, ?)"),
                       {id, recibo, euros, de[0], de[1], de[2]});
        }
    }
    t.confirma();
}

void olvida_diario_ficheros_banco(BaseDatos& bd, qint64 desde, qint64 hasta) {
    if (hasta <= desde || !bd.existe_tabla(QStringLiteral("Recibos Remesados"))) return;
    Transaccion t(bd);
    Libro libro(bd, false);
    if (!libro.activo()) return;
    // The ledger's files are found through the rows of [Recibos Remesados], so this has to run
    // while those rows still exist: once they are deleted, EXISTS matches nothing.
    const QString de = QStringLiteral("SELECT f.ID FROM libro.FicherosBanco f WHERE f.Identidad = ? AND EXISTS (SELECT 1 FROM [Recibos "
                                      "Remesados] m WHERE m.[ID] > ? AND m.[ID] <= ? AND m.[Formato] IS f.Formato AND m.[Fichero] IS "
                                      "f.Fichero AND m.[Fecha] IS f.Fecha)");
    const QVariantList p{libro.fichero().identidad, desde, hasta};
    // Receipts go first: the subquery reads FicherosBanco, and with the files gone nothing would
    // lead to their receipts.
    bd.Execute(QStringLiteral("DELETE FROM libro.RecibosBanco WHERE Fichero IN (%1)").arg(de), p);
    bd.Execute(QStringLiteral("DELETE FROM libro.FicherosBanco WHERE ID IN (%1)").arg(de), p);
    t.confirma();
}

std::vector<FicheroBancoAnotado> ficheros_banco_desde(const QString& empresa, const QDateTime& desde) {
    std::vector<FicheroBancoAnotado> r;
    // An exception in here does not reach the caller, which gets whatever `r` holds by then.
    try {
        const QString ruta = ruta_programa(empresa);
        if (!QFileInfo::exists(ruta) || estado_libro(carpeta_empresas_de(ruta)) != EstadoLibro::Listo) return r;
        QString identidad;
        {
            auto bd = BaseDatos::abre(ruta, true);
            identidad = identidad_fichero(*bd).identidad;
        }
        // Without an identity the company's files cannot be told from those of others in the same
        // ledger.
        if (identidad.isEmpty()) return r;
        auto libro = BaseDatos::abre(ruta_libro_salidas(ruta), true);
        // Ledger ID to position in `r`; a position stays good when the vector grows, a pointer
        // would not.
        std::map<qint64, std::size_t> por_id;
        // The ledger is the main database here, hence no `libro.` prefix. An invalid `desde` is
        // bound as "0", because a comparison with NULL would return no rows; a file written
        // exactly at `desde` is left out.
        libro->recorre_consulta(QStringLiteral("SELECT ID, Empresa, Formato, Fichero, Fecha, Cargo, Remesa FROM FicherosBanco WHERE "
                                               "Identidad = ? AND Fecha > ? ORDER BY Identidad, Fecha"),
                                {identidad, desde.isValid() ? QVariant(desde) : QVariant(QStringLiteral("0"))},
                                [&](std::vector<QVariant>& f) {
                                    FicheroBancoAnotado a;
                                    a.empresa = f[1].toString();
                                    a.formato = f[2].toString();
                                    a.fichero = f[3].toString();
                                    a.fecha = f[4].toDateTime();
                                    a.cargo = f[5].toDate();
                                    a.remesa = f[6].toInt();
                                    por_id[f[0].toLongLong()] = r.size();
                                    r.push_back(std::move(a));
                                });
        // The map runs by ID while `r` is ordered by date; the stored position puts each receipt
        // in its own file.
        for (const auto& [id, i] : por_id)
            libro->recorre_consulta(QStringLiteral("SELECT Recibo, Importe, ImporteRecibo, Cliente, Factura FROM RecibosBanco WHERE "
                                                   "Fichero = ? ORDER BY Fichero, Recibo"),
                                    {id}, [&](std::vector<QVariant>& f) {
                                        // Filled by position, so the SELECT must follow the field
                                        // order of ReciboAnotado: the amount asked of the bank
                                        // comes before the receipt's own.
                                        r[i].recibos.push_back({f[0].toInt(), f[1].toDouble(), f[2].toDouble(), f[3].toString(),
                                                                f[4].toString()});
                                    });
        // Last on purpose: erasing shifts the positions that `por_id` holds.
        std::erase_if(r, [](const FicheroBancoAnotado& f) { return f.recibos.empty() || !f.fecha.isValid(); });
    } catch (const std::exception&) {
    }
    return r;
}

QString lista_ficheros_banco(const std::vector<FicheroBancoAnotado>& ficheros) {
    QStringList l;
    for (const FicheroBancoAnotado& f : ficheros) {
        QStringList recibos;
        for (const ReciboAnotado& x : f.recibos) recibos << QStringLiteral("%1 (%2)").arg(x.numero).arg(formatea(x.euros, formato::Euros));
        // All the values go in one arg() call, so a "%1" inside a file name is not taken for a
        // placeholder.
        l << QStringLiteral("- Fichero %1 «%2» del %3: %4 %5")
                 .arg(f.formato, QFileInfo(f.fichero).fileName(), f.fecha.toString(QStringLiteral("dd/MM/yyyy hh:mm")),
                      f.recibos.size() == 1 ? QStringLiteral("recibo") : QStringLiteral("recibos"),
                      recibos.join(QLatin1String(", ")));
    }
    return l.join(QLatin1Char('\n'));
}

int reanota_ficheros_banco(BaseDatos& bd, const std::vector<FicheroBancoAnotado>& ficheros) {
    if (ficheros.empty() || !bd.existe_tabla(QStringLiteral("Recibos Remesados")) || !bd.existe_tabla(Recibos)) return 0;
    int n = 0;
    Transaccion t(bd);
    const QString factura = factura_de_recibo(bd);
    for (const FicheroBancoAnotado& f : ficheros)
        for (const ReciboAnotado& x : f.recibos) {
            // The receipt the file carried is the copy's only when it is the same client's, of the
            // same amount and of the same invoice: another receipt under its number is not the bank's.
            auto rs = bd.OpenRecordset(QStringLiteral("SELECT CAST(r.[Cliente] AS TEXT), r.[Importe], %1 FROM [Recibos de Clientes] r "
                                                      "WHERE r.[Numero] = ?")
                                           .arg(factura),
                                       TipoRecordset::Dinamico, {x.numero});
            if (rs->Eof()) continue;
            // Compares the receipt's own amount, not the euros asked of the bank. A ledger key
            // "7|1000|F27 - 3" against "9|1000|F27 - 4" in the copy means the number now belongs
            // to another receipt, which is skipped.
            const bool suyo = clave_recibo(rs->valor(0).toString(), rs->valor(1).toDouble(), rs->valor(2).toString()) ==
                                  clave_recibo(x.cliente, x.importe, x.factura);
            // The values are already read; the recordset is let go before the same table set is
            // queried and written again.
            rs.reset();
            if (!suyo) continue;
            // One it names as carried by that file already is marked.
            if (!bd.valor_consulta(QStringLiteral("SELECT 1 FROM [Recibos Remesados] WHERE [Recibo] = ? AND [Formato] = ? "
                                                  "AND [Fichero] = ? AND [Fecha] = ?"),
                                   {x.numero, f.formato, f.fichero, f.fecha})
                     .isNull())
                continue;
            // An invalid charge date and a remittance of 0 go back as NULL, undoing the 0 the
            // ledger stores for none.
            bd.Execute(QStringLiteral("INSERT INTO [Recibos Remesados] ([Recibo], [Importe], [Formato], [Fichero], [Fecha], "
                                      "[Cargo], [Remesa], [Devuelto]) VALUES (?, ?, ?, ?, ?, ?, ?, ?)"),
                       {x.numero, x.euros, f.formato, f.fichero, f.fecha, f.cargo.isValid() ? QVariant(f.cargo) : QVariant(),
                        f.remesa == 0 ? QVariant() : QVariant(f.remesa), false});
            // Counts rows written, so a receipt carried by two files counts twice.
            ++n;
        }
    t.confirma();
    return n;
}

}  // namespace tarnex
