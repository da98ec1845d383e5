/*
 * Carries direct-debit remittances between the open company's database and the text values a
 * window shows. busca_recibos lists the receipts due in a range and ticks those that can be
 * debited, agrega_marcados turns the ticked ones into remittance lines, and totales_remesa counts
 * and sums them. guarda_remesa stores header and lines in one transaction, and lee_remesa brings
 * them back with the receipts' present state. cambia_estado_recibos writes to the receipts
 * themselves, apart from the storing of the remittance. Amounts travel as decimal-comma text made
 * by texto_numero.
 */
#include "treasury/sepa/RemesaSepa.h"

#include "core/base/Avance.h"

#include "core/base/EstadoPrograma.h"
#include "core/base/Reloj.h"
#include "core/data/BaseDatos.h"
#include "core/data/BusquedasClave.h"
#include "core/data/ModBasedatos.h"
#include "core/data/Recordset.h"
#include "core/text/CodigosBancarios.h"
#include "core/text/Formato.h"
#include "core/text/FormatoDecimal.h"
#include "documents/emision/RegistrosEmitidos.h"
#include "documents/servicio/EscritorVencimientos.h"
#include "documents/servicio/ServicioDocumentos.h"
#include "documents/totales/FacturasVigentes.h"
#include "schema/CuadernoSepa.h"
#include "treasury/remesas/RecibosRemesados.h"

#include <QHash>

namespace tarnex {
namespace {

// Table name shared by the state lookup and the state change.
const QString Recibos = QStringLiteral("Recibos de Clientes");
const QString NoExiste = QStringLiteral(" ¡¡ NO EXISTE !! ");

// A database null becomes an empty string, so the readers below need no null check for text
// columns.
QString texto(const QVariant& v) {
    return v.isNull() ? QString() : v.toString();
}

}  // namespace

// Writes a number with a decimal comma, at most four decimals and no trailing zeros: 1234.5 goes
// through "1234.5000" to "1234,5".
QString texto_numero(double valor) {
    QString t = QString::number(redondea(valor, 4), 'f', 4);
    while (t.endsWith(QLatin1Char('0'))) t.chop(1);
    // The point ends the removal of zeros, so 100 goes from "100.0000" to "100." and then "100",
    // never to "1".
    if (t.endsWith(QLatin1Char('.'))) t.chop(1);
    // A tiny negative value can round to minus zero, which would show as "-0".
    if (t == QLatin1String("-0")) t = QStringLiteral("0");
    return t.replace(QLatin1Char('.'), QLatin1Char(','));
}

// Sums the amounts as the lines show them, not as the receipts hold them now. The sum is rounded
// once at the end, to the company's decimals for document totals. With no lines both results are
// "0".
void totales_remesa(const QList<LineaRemesa>& lineas, QString& recibos, QString& total) {
    double suma = 0;
    for (const LineaRemesa& l : lineas) suma += a_doble(l.importe);
    recibos = QString::number(lineas.size());
    total = texto_numero(Redondear(suma, estado().DecTotalDocumento));
}

// The country of the identifier is taken from the first two letters of the IBAN, so a national
// account number passed here would give a wrong one.
QString identificador_acreedor_empresa(const QString& iban, const QString& codigo, bool guiones) {
    return CalcularIdentificadorAcreedor(estado().EmpNIF, codigo, iban.left(2), guiones);
}

// Fills a new header from the company's data and the remittance settings. The number is not set
// here; guarda_remesa takes 0 as "not stored yet".
CabeceraRemesa cabecera_nueva() {
    CabeceraRemesa c;
    c.fecha = hoy();
    // The cut to 70 characters is made before the replacement of characters, so it counts those of
    // the company name as stored.
    c.nm = SustituirCaracteres(estado().EmpRazonSocial.left(70), 0, {}, kParesNombres);
    const QString iban = lee_ajuste_remesa(QStringLiteral("ibanRemesaRecibos"));
    // The account is kept in five settings and joined in IBAN order: prefix, bank, branch, check
    // digits, account. A setting left empty shortens the result without any warning here.
    c.cc = iban + lee_ajuste_remesa(QStringLiteral("EntidadRemesaRecibos")) +
           lee_ajuste_remesa(QStringLiteral("SucursalRemesaRecibos")) +
           lee_ajuste_remesa(QStringLiteral("DCRemesaRecibos")) +
           lee_ajuste_remesa(QStringLiteral("CuentaRemesaRecibos"));
    // With the setting at "1" the identifier typed by the user is used, less the characters in
    // kQuitarIdentificador; otherwise it is calculated from the tax number, the business code
    // ("000" by default) and the IBAN's country.
    if (lee_ajuste_remesa(QStringLiteral("chkIdentificadorAcreedor"), QStringLiteral("0")) == QLatin1String("1"))
        c.id = SustituirCaracteres(lee_ajuste_remesa(QStringLiteral("IdentificadorAcreedor")), 0,
                                   kQuitarIdentificador, {});
    else
        c.id = identificador_acreedor_empresa(
            iban, lee_ajuste_remesa(QStringLiteral("CodigoComercialAcreedor"), QStringLiteral("000")), false);
    return c;
}

// Looks the state up in the receipts table at each call. Text that is not a number is looked up as
// receipt 0.
QString estado_recibo(const QString& numero) {
    return descripcion_codigo(Recibos, numero.toInt(), QStringLiteral("Estado"), false, true);
}

// Returns nothing when no header has that number. A header without lines is still a valid
// remittance.
std::optional<Remesa> lee_remesa(qint32 numero) {
    BaseDatos& bd = base_datos_empresa();
    auto rs = bd.OpenRecordset(QStringLiteral("SELECT * FROM [Remesa_cabecera] WHERE [ID_remesa_cabecera] = ?"),
                               TipoRecordset::Dinamico, {numero});
    if (rs->Eof()) return std::nullopt;
    Remesa r;
    CabeceraRemesa& c = r.cabecera;
    c.numero = numero;
    c.titulo = texto(rs->valor(QStringLiteral("Titulo")));
    c.estado = rs->valor(QStringLiteral("Estado")).toInt();
    // Only the first ten characters are parsed, so a stored "2024-03-05T10:00:00" gives 5 March
    // 2024; text in another form gives an invalid date.
    c.fecha = QDate::fromString(texto(rs->valor(QStringLiteral("CreDtTm"))).left(10), QStringLiteral("yyyy-MM-dd"));
    c.recibos = texto(rs->valor(QStringLiteral("NbOfTxs")));
    c.total = texto(rs->valor(QStringLiteral("CtrlSum")));
    c.nm = texto(rs->valor(QStringLiteral("Nm")));
    c.cc = texto(rs->valor(QStringLiteral("cc")));
    c.id = texto(rs->valor(QStringLiteral("OrgId_Id")));
    auto ls = bd.OpenRecordset(QStringLiteral("SELECT * FROM [Remesa_linea] WHERE [ID_remesa_cabecera] = ? "
                                              "ORDER BY [ID_remesa_lineas]"),
                               TipoRecordset::Dinamico, {numero});
    for (; !ls->Eof(); ls->MoveNext()) {
        LineaRemesa l;
        l.recibo = texto(ls->valor(QStringLiteral("Recibo")));
        l.cliente = texto(ls->valor(QStringLiteral("Nm")));
        l.cc = texto(ls->valor(QStringLiteral("IBAN")));
        l.importe = texto(ls->valor(QStringLiteral("instdAmt")));
        // The state is not stored with the line: it is read from the receipt, so a remittance
        // reopened later shows what has happened to it since.
        l.estado = estado_recibo(l.recibo);
        r.lineas << l;
    }
    // Totals are worked out again from the lines; the stored ones stay only when there are no
    // lines.
    if (!r.lineas.isEmpty()) totales_remesa(r.lineas, c.recibos, c.total);
    return r;
}

// Number 0 inserts a new remittance, any other rewrites that one. The argument is not changed, so
// the caller must keep the returned number, or the next save would insert a second remittance.
qint32 guarda_remesa(const Remesa& r) {
    BaseDatos& bd = base_datos_empresa();
    const CabeceraRemesa& c = r.cabecera;
    // The order of these values matches the columns of both statements below; the UPDATE adds the
    // number at the end for its WHERE.
    const QVariantList valores{c.fecha.toString(QStringLiteral("yyyy-MM-dd")), c.recibos, c.total, c.titulo,
                               c.estado, c.cc, c.nm, c.id};
    Transaccion t(bd);
    qint32 numero = c.numero;
    if (numero != 0) {
        bd.Execute(QStringLiteral("UPDATE [Remesa_cabecera] SET [CreDtTm] = ?, [NbOfTxs] = ?, [CtrlSum] = ?, "
                                  "[Titulo] = ?, [Estado] = ?, [cc] = ?, [Nm] = ?, [OrgId_Id] = ? "
                                  "WHERE [ID_remesa_cabecera] = ?"),
                   QVariantList(valores) << numero);
        // Lines are replaced as a whole, which covers lines removed, added or edited since the
        // last save.
        bd.Execute(QStringLiteral("DELETE FROM [Remesa_linea] WHERE [ID_remesa_cabecera] = ?"), {numero});
    } else {
        bd.Execute(QStringLiteral("INSERT INTO [Remesa_cabecera] ([CreDtTm], [NbOfTxs], [CtrlSum], [Titulo], "
                                  "[Estado], [cc], [Nm], [OrgId_Id]) VALUES (?, ?, ?, ?, ?, ?, ?, ?)"),
                   valores);
        // The key generated for this very insert (the connection is this program's own).
        numero = bd.valor_consulta(QStringLiteral("SELECT last_insert_rowid()")).toInt();
    }
    // Bank codes already looked up in this save, so many receipts of one bank cost a single
    // search.
    QHash<QString, QString> bics;
    for (const LineaRemesa& l : r.lineas) {
        // Characters 5 to 8 of the IBAN, the bank code in a Spanish account: "ES00123456..." gives
        // "1234".
        const QString codigo = l.cc.mid(4, 4);
        auto i = bics.constFind(codigo);
        if (i == bics.cend()) i = bics.insert(codigo, BuscarBIC(codigo, true));
        bd.Execute(QStringLiteral("INSERT INTO [Remesa_linea] ([ID_remesa_cabecera], [Recibo], [IBAN], [Nm], "
                                  "[instdAmt], [BIC]) VALUES (?, ?, ?, ?, ?, ?)"),
                   {numero, l.recibo.trimmed().toInt(), l.cc, l.cliente, l.importe, *i});
    }
    // Header and lines are confirmed together, so a save that fails midway does not confirm a
    // remittance with part of its lines.
    t.confirma();
    return numero;
}

namespace {

// What an amount listed by the search tells: a zero is pointed out, and a refund is paid to the
// client, not debited: ticked, it would have the whole file refused.
void senala_importe(BusquedaRecibos& b, ReciboEncontrado& e, double importe) {
    if (importe == 0) b.importeCero = true;
    if (importe < 0) {
        e.marcado = false;
        b.importeNegativo = true;
    }
}

}  // namespace

// Lists the receipts due from `desde` to `hasta`, both included, in number order. The tick starts
// from the IBAN check and later steps can only clear it. A stop throws ProcesoCancelado and
// returns no partial list.
BusquedaRecibos busca_recibos(const QString& estado_filtro, const QDate& desde, const QDate& hasta, Avance* avance) {
    BusquedaRecibos b;
    // The account is joined and the due date written by the database: one value per row each.
    QString sql = QStringLiteral(
        "SELECT r.[Numero], r.[Estado], r.[Importe], strftime('%d/%m/%Y', r.[Vencimiento]), r.[Factura], "
        "COALESCE(TRIM(r.[IBAN]), '') || COALESCE(TRIM(r.[Entidad]), '') || COALESCE(TRIM(r.[Sucursal]), '') || "
        "COALESCE(TRIM(r.[DC]), '') || COALESCE(TRIM(r.[Cuenta]), ''), c.[Razon Social], r.[Moneda] "
        "FROM [Recibos de Clientes] r LEFT JOIN [Clientes] c ON c.[Codigo] = r.[Cliente] "
        "WHERE r.[Vencimiento] >= ? AND r.[Vencimiento] < ?");
    // The upper limit is the day after, excluded, so a due date stored with a time on the last day
    // still counts: up to 31 March means before 1 April.
    QVariantList p{desde, hasta.addDays(1)};
    if (estado_filtro != QLatin1String("Todos")) {
        sql += QStringLiteral(" AND r.[Estado] = ?");
        p << estado_filtro;
    }
    sql += QStringLiteral(" ORDER BY r.[Numero]");
    auto rs = base_datos_empresa().OpenRecordset(sql, TipoRecordset::Dinamico, p);
    // Text already made for each amount, since receipts often repeat the same one.
    QHash<double, QString> importes;
    b.recibos.reserve(rs->RecordCount());
    // Receipts kept in the other currency: listed with what the file will ask the bank for, in
    // euros, once the search has read them all.
    std::vector<ReciboLeido> pesetas;
    // Position in b.recibos of each entry of `pesetas`, kept in step with it so the euro amounts
    // find their row. Positions stay right while the list grows.
    std::vector<qsizetype> filas_pesetas;
    if (avance) avance->fija_total(rs->RecordCount());
    for (qint64 n = 0; !rs->Eof(); rs->MoveNext(), ++n) {
        // A search only reads: a stop is taken at once.
        if (avance && (n & 255) == 0) {
            avance->fija_hecho(n);
            if (avance->para()) throw ProcesoCancelado{};
        }
        ReciboEncontrado e;
        e.NumeroRecibo = texto(rs->valor(0));
        e.Estado = texto(rs->valor(1));
        const QVariant importe = rs->valor(2);
        const bool en_pesetas = !importe.isNull() && recibo_en_pesetas(rs->valor(7));
        if (en_pesetas) {
            pesetas.push_back({rs->valor(0).toInt(), importe, rs->valor(7)});
            // Taken before the row is appended, when the size is still the index the row will get.
            filas_pesetas.push_back(b.recibos.size());
        } else if (!importe.isNull()) {
            const double v = importe.toDouble();
            auto i = importes.constFind(v);
            if (i == importes.cend()) i = importes.insert(v, texto_numero(v));
            e.Importe = *i;
        }
        e.Vencimiento = texto(rs->valor(3));
        e.Factura = texto(rs->valor(4));
        e.CC = texto(rs->valor(5));
        e.NombreCliente = rs->valor(6).isNull() ? NoExiste : texto(rs->valor(6));
        // Only an account the bank takes is offered.
        e.marcado = iban_valido(e.CC);
        // Set only for a rejected account; rows unticked later for a cancelled invoice or a
        // negative amount do not set it.
        if (!e.marcado) b.filasSinMarcar = true;
        b.recibos << e;
        // Acts on the row in the list, after its tick is set, so that the tick it clears is the
        // one returned. A null amount stays blank and is not reported as zero.
        if (!importe.isNull() && !en_pesetas) senala_importe(b, b.recibos.back(), importe.toDouble());
    }
    // The reading ends here, before the queries that follow on the same database.
    rs.reset();
    // A receipt of a cancelled invoice is owed by no one: listed, never ticked.
    std::vector<qint32> numeros;
    numeros.reserve(b.recibos.size());
    for (const ReciboEncontrado& e : b.recibos) numeros.push_back(e.NumeroRecibo.toInt());
    const std::set<qint32> anuladas = vencimientos_no_vigentes(base_datos_empresa(), QStringLiteral("Recibos de Clientes"), numeros);
    for (ReciboEncontrado& e : b.recibos)
        if (anuladas.count(e.NumeroRecibo.toInt())) e.marcado = false;
    // Results are matched to `pesetas` by position. Zero and negative amounts are judged here on
    // the euro value, as those rows skipped the check in the loop.
    const std::vector<ImporteBanco> euros = importes_banco(pesetas);
    for (std::size_t i = 0; i < euros.size(); ++i) {
        ReciboEncontrado& e = b.recibos[filas_pesetas[i]];
        e.Importe = texto_numero(euros[i].euros.a_doble());
        senala_importe(b, e, euros[i].euros.a_doble());
    }
    return b;
}

// Adds the ticked receipts and returns how many were new. The search covers lines added in this
// same call, so a receipt enters once even if listed twice; a line already there keeps its values.
int agrega_marcados(const BusquedaRecibos& b, QList<LineaRemesa>& lineas) {
    int n = 0;
    for (const ReciboEncontrado& e : b.recibos) {
        if (!e.marcado) continue;
        const bool ya = std::any_of(lineas.cbegin(), lineas.cend(),
                                    [&](const LineaRemesa& l) { return l.recibo.trimmed() == e.NumeroRecibo; });
        if (ya) continue;
        lineas << LineaRemesa{e.NumeroRecibo, e.NombreCliente, e.CC, e.Importe, e.Estado, false};
        ++n;
    }
    return n;
}

// The note of returned receipts and the new state share one transaction, so neither is confirmed
// without the other.
void cambia_estado_recibos(const QList<qint32>& numeros, const QString& nuevo) {
    BaseDatos& bd = base_datos_empresa();
    Transaccion t(bd);
    const std::vector<qint32> lista(numeros.cbegin(), numeros.cend());
    // Read before the state changes: the receipts that come back from "Remesa" or "Pagado".
    anota_devoluciones(lista, nuevo);
    cambia_vencimientos(bd, Recibos, lista, {{QStringLiteral("Estado"), nuevo}});
    t.confirma();
}

}  // namespace tarnex
