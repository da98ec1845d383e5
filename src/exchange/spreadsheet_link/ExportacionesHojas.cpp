/*
 * Builds in memory the sheets that the accounting links take, from the masters, dues and invoices
 * of the company database. Each sheet function queries its table, starts a sheet from a header of
 * titles parted by bars and appends one vector of cells per row, so a cell's index has to match
 * its title's position. Party names and tax numbers come from a master loaded once into a map,
 * which spares a query per row. Invoice sheets do not read stored totals: they calculate each
 * document, convert the result to euros and pick figures by name. The two programs share this code
 * and differ in rounding, in blank against zero cells and in a few columns.
 */
#include "exchange/spreadsheet_link/ExportacionesHojas.h"

#include "core/base/ErrorTarnex.h"
#include "core/base/EstadoPrograma.h"
#include "core/data/BaseDatos.h"
#include "core/data/ModBasedatos.h"
#include "core/data/Recordset.h"
#include "core/text/Formato.h"
#include "core/text/FormatoImporte.h"
#include "documents/servicio/ServicioDocumentos.h"
#include "documents/totales/AmbitoEmpresa.h"
#include "documents/totales/CalculoTotales.h"
#include "documents/totales/FacturasVigentes.h"
#include "documents/totales/TotalesNombrados.h"

#include <unordered_map>

namespace tarnex {

namespace {

const QString kNoExiste = QStringLiteral(" ¡¡ NO EXISTE !! ");
// These two texts are both the document type given to calcula_totales_documento and the tail of
// the table name "Cabecera ...", so changing one breaks the queries as well as the totals.
const QString kVentas = QStringLiteral("Facturas de Venta");
const QString kCompras = QStringLiteral("Facturas de Compra");

// The place of a title is the index of its cell, counted from 0: DOMICILIO is 4, BANCO 12 and IBAN
// 34, the numbers used in kCamposClientes. There are 44 titles, the width of a client row; adding
// or removing one moves the rest away from their data.
const QString kCabeceraClientes = QStringLiteral(
    "CODIGO|NOMBRE|CIF|D|DOMICILIO|F|CP|POBLACION|PROVINCIA|TELEFONO|FAX|MOVIL|BANCO|ENTIDAD|OFICINA|DC|CUENTA|R|S|"
    "PAIS|PERSONA CONTACTO|E-MAIL|W|X|Y|Z|AA|AB|AC|AD|NOMBRE COMERCIAL|AF|AG|AH|IBAN|AJ|AK|AL|AM|AN|AO|AP|AQ|AR");
// The suppliers' sheet has 43 titles in another order: from index 12 on it parts from the clients'
// one (BANCO is 22 here, 12 there), so the two column tables cannot be exchanged.
const QString kCabeceraProveedores = QStringLiteral(
    "CODIGO|NOMBRE|CIF|D|DOMICILIO|F|CP|POBLACION|PROVINCIA|TELEFONO|FAX|MOVIL|M|N|PAIS|PERSONA CONTACTO|E-MAIL|R|S|T|"
    "U|V|BANCO|ENTIDAD|OFICINA|DC|CUENTA|AB|AC|AD|NOMBRE COMERCIAL|AF|AG|AH|IBAN|AJ|AK|AL|AM|AN|AO|AP|BIC");
const QString kCabeceraEfectos = QStringLiteral("A|B|C|D|E|F|G|H|I|J|K|L|M|N|O|P|Q|R");
const QString kCabeceraApuntes = QStringLiteral(
    "DIARIO|FECHA|ASIENTO|ORDEN|CUENTA|F|COMENTARIO|DOCUMENTO|IMPORTE DEBE|IMPORTE HABER|MONEDA|PUNTEO");
const QString kCabeceraIvr = QStringLiteral(
    "CODIIVA|LIBRO|DIARI.FECHA|CUENTA|DOCUMENTO|NOMBRE|DNI|T.OPERA|BASE1|BASE2|BASE3|%IVA1|%IVA2|%IVA3|%RE1|%RE2|%RE3|"
    "IMPIVA1|IMPIVA2|IMPIVA1|IMPRE1|IMPRE2|IMPRE3|TOTAL|Y|Z|AA|AB|AC|AD|AE|AF|AG|AH|AI|AJ|AK|AL|AM|AN|AO|AP|347|AR|"
    "AS|AT|AU|IVAFECHA.FAC|AW|CLAVE_OP|ID_FISCAL|AZ|BA|BB|BC|BD|BE|BF|BG|BH|BI");
const QString kCabeceraIvs = QStringLiteral(
    "CODIIVA|LIBRO|DIARI.FECHA|CUENTA|DOCUMENTO|NOMBRE|DNI|T.OPERA|I|BASE1|BASE2|BASE3|%IVA1|%IVA2|%IVA3|%RE1|%RE2|"
    "%RE3|IMPIVA1|IMPIVA2|IMPIVA1|IMPRE1|IMPRE2|IMPRE3|TOTAL|Z|AA|AB|AC|AD|AE|AF|AG|AH|AI|AJ|AK|AL|AM|AN|AO|AP|AQ|"
    "AR|347|% RETENCION|IMP. RETENCION|AV|AW|IFAFECHA.FAC|AY|AZ|BA|CALAVE_OP|ID_FISCAL|BD|BE|BF|BG|BH|BI");
const QString kCabeceraListadoVentas = QStringLiteral(
    "FECHA   |NUMERO   |DNI/CIF |CODIGO POSTAL |CLIENTE    |Cod Cliente    |BASE IMPONIBLE   |%IVA   |IVA   |TOTAL "
    "|Observaciones");
const QString kCabeceraListadoCompras = QStringLiteral(
    "FECHA |NUMERO |Su Factura |DNI/CIF |CODIGO POSTAL |PROVEEDOR |BASE IMPONIBLE |%IVA |IVA | %RETENION | RETENCION "
    "|TOTAL | OBSERVACIONES");

Celda num(double v) {
    return Celda::de_numero(v);
}

// The whole level number from the leading digits of a text (0 when there are none).
int nivel_de(const QString& t) {
    // "8 digits" gives 8 and "x8" gives 0. Only ASCII digits count, as isDigit also accepts those
    // of other scripts. The limit on n keeps a long run from overflowing: "123456" stops at 1234.
    int n = 0, i = 0;
    while (i < t.size() && t[i].isDigit() && t[i].unicode() < 128 && n < 1000) n = n * 10 + t[i++].digitValue();
    return n;
}

// The caller owns the recordset and closes its life with the unique_ptr. Values go in through the
// ? marks, in order; table and field names cannot be bound and are put into the text beforehand.
std::unique_ptr<Recordset> abre(const QString& sql, const QVariantList& valores = {}) {
    return base_datos_empresa().OpenRecordset(sql, TipoRecordset::Dinamico, valores);
}

// A client or supplier master, read once per run.
struct Tercero {
    // Kept as QVariant so that a null field is still null when it reaches Celda::de_campo.
    QVariant razon, nif, cp;
};
using Terceros = std::unordered_map<qint64, Tercero>;

Terceros lee_terceros(const QString& tabla) {
    Terceros r;
    // Reads no invoice: the clients' or suppliers' master.
    auto rs = abre(QStringLiteral("SELECT Codigo, [Razon Social], NIF, [Codigo Postal] FROM %1").arg(tabla));
    // The positions 0 to 3 follow the SELECT list, so both have to change together. With a
    // repeated code emplace keeps the first row read.
    for (; !rs->Eof(); rs->MoveNext())
        r.emplace(rs->valor(0).toLongLong(), Tercero{rs->valor(1), rs->valor(2), rs->valor(3)});
    return r;
}

// A field of a party's master: empty for no party, the missing mark for a code not in the table.
Celda de_tercero(const Terceros& t, const QVariant& codigo, QVariant Tercero::*campo, qsizetype maximo = -1) {
    // A null code is tested first because toLongLong would turn it into 0 and look up party 0,
    // which would show the missing mark where the cell has to be empty.
    if (codigo.isNull()) return {};
    const auto it = t.find(codigo.toLongLong());
    if (it == t.end()) return Celda::de_texto(kNoExiste);
    return Celda::de_campo(it->second.*campo, maximo);
}

// The sub-account of a party; empty for no party.
Celda subcuenta(const QString& prefijo, const QVariant& codigo, const QString& nivel) {
    if (codigo.isNull()) return {};
    return Celda::de_codigo(calSubcu(prefijo, codigo.toString(), nivel));
}

Celda fecha(const QVariant& v) {
    // A null date gives an empty cell instead of an invalid QDate.
    return v.isNull() ? Celda{} : Celda::de_fecha(v.toDate());
}

}  // namespace

QString calSubcu(const QString& prefijo, const QString& codigo, const QString& nivel) {
    // The zeros fill what prefix and code leave of the level: prefix 430, code 25 and level 8 give
    // 8 - 2 - 3 = 3 zeros, so 43000025. The code is used as text, and its own leading zeros count
    // in the length.
    const qsizetype ceros = nivel_de(nivel) - codigo.size() - prefijo.size();
    // Zero is allowed: prefix and code then fill the level exactly. A level without leading digits
    // counts as 0, so any account that is not empty throws here.
    if (ceros < 0)
        throw ErrorTarnex(errores::Desbordamiento,
                          QStringLiteral("La cuenta %1 con el código %2 no cabe en una subcuenta de nivel %3")
                              .arg(prefijo, codigo, nivel));
    return prefijo + QString(ceros, QLatin1Char('0')) + codigo;
}

QString rellenarSub(const QString& prefijo, const QString& codigo, const QString& nivel) {
    bool ok = false;
    // The whole trimmed text has to be a number, unlike in calSubcu: "8 digits" is refused here
    // and read as 8 there.
    const int n = nivel.trimmed().toInt(&ok);
    if (!ok) throw ErrorTarnex(errores::ConversionNoValida, QStringLiteral("No coinciden los tipos"));
    const qsizetype ceros = n - codigo.size() - prefijo.size();
    // A code that is too long gives a longer account instead of an error: prefix 430, code 123456
    // and level 8 need -1 zeros, taken as 0, so the result is 430123456.
    return prefijo + QString(std::max<qsizetype>(ceros, 0), QLatin1Char('0')) + codigo;
}

namespace {

// A column filled from a stored field (its first `maximo` characters), and a column of a fixed number.
struct ColumnaCampo {
    // Index of the cell in the row, counted from 0. It is used without a range check, so it has to
    // stay below the row width set in hoja_terceros.
    int columna;
    const char* campo;
    qsizetype maximo = -1;
};
struct ColumnaFija {
    int columna;
    double valor;
};

// Titular goes under NOMBRE (1) and Razon Social under NOMBRE COMERCIAL (30). Cells 0 and 6 are
// not listed because hoja_terceros fills them itself: the sub-account, and the post code with its
// zeros.
constexpr ColumnaCampo kCamposClientes[] = {
    {1, "Titular", 100}, {2, "NIF"},      {4, "Domicilio", 100},   {7, "Poblacion"}, {8, "Provincia"},
    {9, "Telefono 1"},   {10, "Fax"},     {11, "Telefono 2"},      {12, "Banco"},    {13, "Entidad"},
    {14, "Sucursal"},    {15, "DC"},      {16, "Cuenta"},          {20, "Persona Contacto"},
    {21, "E-Mail"},      {30, "Razon Social"}, {34, "IBAN"},       {43, "BIC"}};
// Cells that hold the same number in every row. They share no index with kCamposClientes; as they
// are written after the fields, a shared one would replace the field's value.
constexpr ColumnaFija kFijosClientes[] = {{18, 0}, {33, 0}, {36, 1}, {37, 0}, {38, 1},
                                          {39, 1}, {40, 0}, {41, 0}, {42, 0}};
// Here the post code (6) is an ordinary field, copied as it is stored without completing it to
// five digits.
constexpr ColumnaCampo kCamposProveedores[] = {
    {1, "Titular"},     {2, "NIF"},       {4, "Domicilio"},  {6, "Codigo Postal"}, {7, "Poblacion"},
    {8, "Provincia"},   {9, "Telefono 1"}, {10, "Fax"},      {11, "Telefono 2"},   {14, "Pais"},
    {15, "Persona Contacto"}, {16, "E-Mail"}, {22, "Banco"}, {23, "Entidad"},      {24, "Sucursal"},
    {25, "DC"},         {26, "Cuenta"},   {30, "Razon Social"}, {34, "IBAN"}};
constexpr ColumnaFija kFijosProveedores[] = {{13, 0}, {31, 0}, {33, 0}, {36, 1}, {37, 0},
                                             {38, 1}, {39, 1}, {40, 0}, {41, 0}};

// One body for both masters: the array sizes are deduced from the arguments, so the tables can
// differ in length and grow without touching the loops. `clientes` and the two tables have to
// belong to the same master, as the row width and the header follow the flag.
template <std::size_t C, std::size_t F>
std::optional<HojaExportacion> hoja_terceros(const DatosEnlace& d, bool clientes, const ColumnaCampo (&campos)[C],
                                             const ColumnaFija (&fijos)[F]) {
    HojaExportacion h = HojaExportacion::de_cabecera(clientes ? kCabeceraClientes : kCabeceraProveedores);
    // A3 takes the titles up to index 41. The cut affects the titles alone; the rows are still
    // built with 44 cells.
    if (clientes && d.a3()) h.titulos = h.titulos.mid(0, 42);
    // All the fields are read because the column table names those it needs, and a new entry there
    // then works without changing the query.
    auto rs = abre(clientes ? QStringLiteral("SELECT * FROM Clientes") : QStringLiteral("SELECT * FROM Proveedores"));
    if (rs->Eof()) return std::nullopt;
    const QString& prefijo =
        d.campo[clientes ? DatosEnlace::CuentaClientes : DatosEnlace::CuentaProveedores];
    for (; !rs->Eof(); rs->MoveNext()) {
        // The row gets its full width at once, so cells can be filled by index in any order and
        // those not named stay empty.
        std::vector<Celda> r(static_cast<std::size_t>(clientes ? 44 : 43));
        // Only the sub-account is inside the try, so an error from reading or converting another
        // field is not taken for a code that does not fit.
        try {
            r[0] =
                Celda::de_codigo(calSubcu(prefijo, rs->valor(QStringLiteral("Codigo")).toString(),
                                          d.campo[DatosEnlace::NivelSubcuenta]));
        } catch (const ErrorTarnex&) {
            // The ContaSol clients file leaves out a client whose code does not fit; the others stop.
            if (!clientes || d.a3()) throw;
            // The row is dropped before it is added. If no client fits, the result is a sheet with
            // titles and no rows, not nullopt, because the table itself was not empty.
            continue;
        }
        for (const ColumnaCampo& c : campos)
            r[static_cast<std::size_t>(c.columna)] = Celda::de_campo(rs->valor(QString::fromLatin1(c.campo)), c.maximo);
        for (const ColumnaFija& c : fijos) r[static_cast<std::size_t>(c.columna)] = num(c.valor);
        if (clientes) {
            // The clients' post code is completed to five digits.
            const QVariant cp = rs->valor(QStringLiteral("Codigo Postal"));
            // A null post code leaves the cell empty instead of "00000". The result is text, so
            // the zero survives: 8001 becomes "08001", while five or more characters stay as they
            // are.
            if (!cp.isNull()) {
                const QString t = cp.toString();
                r[6] = Celda::de_texto(t.size() < 5 ? t.rightJustified(5, QLatin1Char('0')) : t);
            }
        }
        h.filas.push_back(std::move(r));
    }
    return h;
}

}  // namespace

std::optional<HojaExportacion> hoja_clientes(const DatosEnlace& d) {
    return hoja_terceros(d, true, kCamposClientes, kFijosClientes);
}

std::optional<HojaExportacion> hoja_proveedores(const DatosEnlace& d) {
    return hoja_terceros(d, false, kCamposProveedores, kFijosProveedores);
}

std::optional<HojaExportacion> hoja_maestros(const DatosEnlace& d) {
    HojaExportacion h = HojaExportacion::de_cabecera(QStringLiteral("CODIGO|NOMBRE"));
    // Clients come first and then suppliers in the same two columns, told apart by the prefix of
    // their sub-account.
    for (const auto& [tabla, prefijo] :
         {std::pair{QStringLiteral("Clientes"), d.campo[DatosEnlace::CuentaClientes]},
          std::pair{QStringLiteral("Proveedores"), d.campo[DatosEnlace::CuentaProveedores]}}) {
        // Reads no invoice: the clients' and suppliers' masters.
        auto rs = abre(QStringLiteral("SELECT Codigo, [Razon Social] FROM %1").arg(tabla));
        // There is no catch here for either program: a single code that does not fit the level
        // ends the whole sheet.
        for (; !rs->Eof(); rs->MoveNext())
            h.filas.push_back({Celda::de_codigo(calSubcu(prefijo, rs->valor(0).toString(),
                                                         d.campo[DatosEnlace::NivelSubcuenta])),
                               Celda::de_campo(rs->valor(1))});
    }
    // Tested after both tables, so that one empty master does not hide the rows of the other.
    if (h.filas.empty()) return std::nullopt;
    return h;
}

std::optional<HojaExportacion> hoja_efectos(const DatosEnlace& d, bool cobrar, const QDate& hoy) {
    HojaExportacion h = HojaExportacion::de_cabecera(kCabeceraEfectos);
    const QString tabla = cobrar ? QStringLiteral("Recibos de Clientes") : QStringLiteral("Pagos a Proveedores");
    // The key field names the number column of the due; when no key is found, the usual name of
    // each table is used in its place.
    const QString numero = campo_clave_tabla(tabla);
    const QString parte = cobrar ? QStringLiteral("Cliente") : QStringLiteral("Proveedor");
    // With the due's currency and the rectifying mark of the document it names: the sheet speaks euros.
    // A due still owed of an invoice that does not count (cancelled, or a draft) is owed by nobody.
    const bool con_rectificativa =
        base_datos_empresa().definicion_tabla(tabla).posicion_campo(QStringLiteral("Rectificativa")) >= 0;
    // WHERE 1 = 1 is there so that the condition for dues that count can be added straight after
    // it.
    auto rs = abre(QStringLiteral("SELECT [%1], [%2], Descripcion, Factura, Vencimiento, Importe, Moneda, %4 FROM [%3] WHERE 1 = 1%5")
                       .arg(numero.isEmpty() ? (cobrar ? QStringLiteral("Numero Recibo") : QStringLiteral("Numero Pago"))
                                             : numero,
                            parte, tabla,
                            con_rectificativa ? QStringLiteral("COALESCE(Rectificativa, 0)") : QStringLiteral("0"),
                            condicion_vencimiento_vigente(base_datos_empresa(), tabla)));
    if (rs->Eof()) return std::nullopt;
    const Terceros terceros = lee_terceros(cobrar ? QStringLiteral("Clientes") : QStringLiteral("Proveedores"));
    const QString& prefijo =
        d.campo[cobrar ? DatosEnlace::CuentaClientes : DatosEnlace::CuentaProveedores];
    // Taken from the box as typed, without calSubcu, and equal in every row: the sales sub-account
    // for receivables, the treasury one for payables.
    const Celda cuenta = Celda::de_codigo(
        d.campo[cobrar ? DatosEnlace::SubcuentaVentas : DatosEnlace::SubcuentaTesoreria]);
    const Celda dia = Celda::de_fecha(hoy);
    const AmbitoEmpresa empresa;
    for (; !rs->Eof(); rs->MoveNext()) {
        // 18 cells, one for each title from A to R. The positions read below follow the SELECT: 0
        // number, 1 party, 2 description, 3 invoice, 4 due date, 5 amount, 6 currency, 7
        // rectifying mark.
        std::vector<Celda> r(18);
        const QVariant codigo = rs->valor(1);
        const Celda vencimiento = fecha(rs->valor(4));
        r[0] = Celda::de_valor_numerico(rs->valor(0));
        r[1] = vencimiento;
        r[2] = subcuenta(prefijo, codigo, d.campo[DatosEnlace::NivelSubcuenta]);
        r[3] = de_tercero(terceros, codigo, &Tercero::razon, 50);
        r[4] = Celda::de_campo(rs->valor(2), 50);
        r[5] = Celda::de_valor_numerico(rs->valor(3));
        r[6] = cuenta;
        r[8] = vencimiento;
        // In euros, as the bank is asked for it: a due of a document in the other currency as its
        // share of the document's euros.
        const std::optional<Importe> euros =
            rs->valor(5).isNull() ? std::nullopt
                                  : euros_de_vencimiento(empresa, tabla, rs->valor(0).toInt(), rs->valor(5), rs->valor(6),
                                                         rs->valor(3).toInt(), rs->valor(7).toBool());
        // When there is no figure in euros, the stored amount is written as it stands; a null
        // amount is never sent for conversion.
        r[9] = euros ? Celda::de_numero(euros->a_doble()) : Celda::de_valor_numerico(rs->valor(5));
        r[12] = dia;
        h.filas.push_back(std::move(r));
    }
    return h;
}

namespace {

// The invoices of a table dated in the range: Numero, Fecha, the party, then `otros`. A cancelled
// invoice is no sale to post or book.
std::unique_ptr<Recordset> facturas_del_periodo(const DatosEnlace& d, const QString& tipo, const QString& otros = {}) {
    // The result has Numero, Fecha and the party at 0 to 2 and the extra field at 3. `otros` goes
    // into the SQL as written, so a name with a space needs its brackets. Both ends of the range
    // are included, and an invoice without a date is not selected. No order is requested.
    const QString parte = tipo == kVentas ? QStringLiteral("Cliente") : QStringLiteral("Proveedor");
    return abre(QStringLiteral("SELECT Numero, Fecha, %1%2 FROM [Cabecera %3] WHERE Fecha BETWEEN ? AND ?%4")
                    .arg(parte, otros.isEmpty() ? QString() : QStringLiteral(", ") + otros, tipo,
                         condicion_vigente(base_datos_empresa(), QStringLiteral("Cabecera ") + tipo)),
                {d.inicio, d.fin});
}

// A named total as a number: the plain amount for ContaSol, the displayed one for A3.
Importe importe(const TotalesDocumento& t, const char* nombre, bool formateado) {
    // A name that the totals do not give counts as zero, so a misspelt one shows up as a missing
    // amount and not as an error.
    return importe_nombrado(t, QString::fromLatin1(nombre), formateado).value_or(Importe());
}
double total(const TotalesDocumento& t, const char* nombre, bool formateado) {
    return importe(t, nombre, formateado).a_doble();
}
// What the total holds beside the base, the taxes and the withholding: carriage, expenses and
// lines outside VAT, none of which carries VAT. Taken from the figures the other rows book, so
// that the entry balances at the cent.
double otros(const TotalesDocumento& t, bool formateado) {
    // With a base of 100, VAT of 21, a withholding of 15 and carriage of 10, the total is 116, and
    // 116 - 100 - 21 - 0 + 15 gives back the 10. The withholding is added because the total is
    // already net of it, and is taken as displayed for both programs because hoja_apuntes books it
    // so. The change to double comes last, after the sums.
    return (importe(t, "Total", formateado) - importe(t, "Base Imponible", formateado) -
            importe(t, "Importe IVA", formateado) - importe(t, "Importe RE", formateado) +
            importe(t, "Importe Retencion", true))
        .a_doble();
}

}  // namespace

// Unlike the other sheets, this one is returned even when neither table has an invoice in the
// range; it then has titles and no rows.
std::optional<HojaExportacion> hoja_apuntes(const DatosEnlace& d) {
    HojaExportacion h = HojaExportacion::de_cabecera(kCabeceraApuntes);
    const QString& nivel = d.campo[DatosEnlace::NivelSubcuenta];
    for (const QString& tipo : {kVentas, kCompras}) {
        const bool venta = tipo == kVentas;
        auto rs = facturas_del_periodo(d, tipo);
        for (; !rs->Eof(); rs->MoveNext()) {
            const qint32 n = rs->valor(0).toInt();
            const Celda dia = fecha(rs->valor(1));
            // In euros: an invoice in the other currency by its breakdown's one conversion.
            const TotalesDocumento t = totales_en_euros(calcula_totales_documento(n, tipo));
            // The order number starts again with each invoice and goes up by one per row, so the
            // calls to `apunte` below set the order of the entry's rows.
            int orden = 0;
            auto apunte = [&](const Celda& cuenta, const QString& comentario, double debe, double haber) {
                // Twelve cells in the order of kCabeceraApuntes: the entry number (ASIENTO) is 0
                // in all rows, the sixth cell is empty, and the invoice number appears both in the
                // comment and as the document.
                h.filas.push_back({num(1), dia, num(0), num(++orden), cuenta, {}, Celda::de_texto(comentario + QString::number(n)),
                                   num(n), num(debe), num(haber), Celda::de_texto(QStringLiteral("E")), num(0)});
            };
            // One VAT sub-account serves all rates, made of the prefix and code 1: prefix 477 at
            // level 8 gives 47700001. The surcharge rows use it too.
            const Celda iva = Celda::de_codigo(
                calSubcu(d.campo[venta ? DatosEnlace::IvaRepercutido : DatosEnlace::IvaSoportado],
                         QStringLiteral("1"), nivel));
            // For a base of 100, VAT of 21 and a withholding of 15, the client is debited 106 and
            // account 473 the other 15, against credits of 21 and 100: 121 on each side. The VAT
            // and base rows are written even at zero; surcharge, other amounts and withholding
            // only when they are not.
            if (venta) {
                const QString c = QStringLiteral("Ntra. Fra. Num:");
                apunte(subcuenta(d.campo[DatosEnlace::CuentaClientes], rs->valor(2), nivel), c,
                       total(t, "Total", d.a3()), 0);
                apunte(iva, c, 0, total(t, "Importe IVA", d.a3()));
                const double re = total(t, "Importe RE", d.a3());
                // Both links credit the surcharge, so that the entry balances.
                if (re != 0) apunte(iva, c, 0, re);
                apunte(Celda::de_codigo(d.campo[DatosEnlace::SubcuentaVentas]), c, 0,
                       total(t, "Base Imponible", d.a3()));
                // Carriage and expenses go with the sales, on a row of their own.
                if (const double o = otros(t, d.a3()); o != 0)
                    apunte(Celda::de_codigo(d.campo[DatosEnlace::SubcuentaVentas]), c, 0, o);
                // The client pays the total net of its withholding: the withheld part is debited
                // to 473 (withholdings borne), or the entry would not balance.
                const double retencion = total(t, "Importe Retencion", true);
                if (retencion != 0)
                    apunte(Celda::de_codigo(calSubcu(QStringLiteral("473"), QStringLiteral("1"), nivel)), c, retencion, 0);
            } else {
                // The mirror of a sale: the same figures credit the supplier 106 and the
                // withholding sub-account 15, and debit VAT 21 and purchases 100.
                const QString c = QStringLiteral("Su Fra. Num: ");
                apunte(subcuenta(d.campo[DatosEnlace::CuentaProveedores], rs->valor(2), nivel), c,
                       0, total(t, "Total", d.a3()));
                apunte(iva, c, total(t, "Importe IVA", d.a3()), 0);
                // The supplier's total carries the surcharge: debited on the VAT sub-account, as
                // a sale credits it, so that the entry balances.
                const double re = total(t, "Importe RE", d.a3());
                // The test is against zero and not for a positive amount, so a negative surcharge
                // gets its row too.
                if (re != 0) apunte(iva, c, re, 0);
                apunte(Celda::de_codigo(d.campo[DatosEnlace::SubcuentaCompras]), c,
                       total(t, "Base Imponible", d.a3()), 0);
                if (const double o = otros(t, d.a3()); o != 0)
                    apunte(Celda::de_codigo(d.campo[DatosEnlace::SubcuentaCompras]), c, o, 0);
                const double retencion = total(t, "Importe Retencion", true);
                // A rectifying invoice's withholding is negative and must be booked as well.
                if (retencion != 0)
                    apunte(Celda::de_codigo(d.campo[DatosEnlace::SubcuentaRetenciones]),
                           QStringLiteral("Su Fra. Num:"), 0, retencion);
            }
        }
    }
    return h;
}

std::optional<HojaExportacion> hoja_libro_iva(const DatosEnlace& d, bool repercutido) {
    const QString tipo = repercutido ? kVentas : kCompras;
    // Position 3 holds something different in each book: the client's name as the invoice has it,
    // or the purchase's withholding percentage. Code that reads it has to check `repercutido`
    // first.
    auto rs = facturas_del_periodo(d, tipo, repercutido ? QStringLiteral("[Razon Social]") : QStringLiteral("Retencion"));
    if (rs->Eof()) return std::nullopt;
    HojaExportacion h = HojaExportacion::de_cabecera(repercutido ? kCabeceraIvr : kCabeceraIvs);
    const Terceros terceros = lee_terceros(repercutido ? QStringLiteral("Clientes") : QStringLiteral("Proveedores"));
    const EstadoPrograma& e = estado();
    const int decimales = decimales_formato(e.MonedaPrincipal);
    const int x = repercutido ? 0 : 1;  // the input book's empty column I moves the rest right
    // A double so that both branches of the choice that fills cell 0 have one type.
    double registro = 0;
    qint32 registro_a3 = 0;
    for (; !rs->Eof(); rs->MoveNext()) {
        const QVariant numero = rs->valor(0);
        const qint32 n = numero.toInt();
        const QVariant parte = rs->valor(2);
        // In euros: an invoice in the other currency by its breakdown's one conversion.
        const TotalesDocumento t = totales_en_euros(calcula_totales_documento(n, tipo));
        std::vector<Celda> r(61);
        // A3 numbers the rows 1, 2, 3. ContaSol does the same unless the alternative code is on,
        // when the last five characters of the invoice number are used: 2400123 gives "00123",
        // written as 123.
        if (d.a3())
            r[0] = num(++registro_a3);
        else
            r[0] = num(d.codigo_alternativo ? numero.toString().right(5).toDouble() : ++registro);
        r[1] = num(1);
        const Celda dia = fecha(rs->valor(1));
        r[2] = dia;
        r[3] = subcuenta(
            d.campo[repercutido ? DatosEnlace::CuentaClientes : DatosEnlace::CuentaProveedores],
            parte, d.campo[DatosEnlace::NivelSubcuenta]);
        r[4] = num(n);
        // A sale shows the name on the invoice itself, a purchase the one in the master. The tax
        // number comes from the master in both, so a sale whose client is not there keeps its name
        // and shows the missing mark beside it.
        r[5] = repercutido ? Celda::de_campo(rs->valor(3))
                           : de_tercero(terceros, parte, &Tercero::razon);
        r[6] = de_tercero(terceros, parte, &Tercero::nif);
        r[7] = num(0);
        // Three groups from the first taxed rate on, each VAT rate with its own lines' surcharge.
        const TramosImpuesto& tramos = t.tramos;
        const auto n_tramos = static_cast<std::size_t>(tramos.size());
        // Skips the zero rates at the start of the list. With rates 0, 4, 10 and 21, s is 1 and
        // the three groups are 4, 10 and 21.
        std::size_t s = 0;
        while (s < n_tramos && tramos[s].tipo_iva == 0) ++s;
        // Hides the function of the same name inside this loop; `total` still uses the function. A
        // zero is an empty cell for A3 and a 0 for ContaSol, and other amounts are rounded to the
        // main currency's decimals for A3 and to 2 for ContaSol.
        auto importe = [&](const Importe& v) {
            if (v.es_cero()) return d.a3() ? Celda{} : num(0);
            return num(v.redondeado(d.a3() ? decimales : 2).a_doble());
        };
        for (std::size_t k = 0; k < 3; ++k) {
            const std::size_t i = s + k;
            // No rate is left for this group. Its cells are still written, because ContaSol takes
            // zeros there and not blanks, and tramos[i] must not be read.
            const bool libre = i >= n_tramos;
            const int c = static_cast<int>(k);
            // Each block of three starts three cells after the last: bases at 8, VAT rates at 11,
            // surcharge rates at 14, VAT amounts at 17, surcharges at 20. The second base of a
            // purchase goes to 8 + 1 + 1 = 10.
            r[8 + x + c] = libre ? importe(Importe()) : importe(tramos[i].base_impresa);
            if (libre)
                r[11 + x + c] = d.a3() || (repercutido && k == 0) ? Celda{} : num(0);
            else
                r[11 + x + c] = num(tramos[i].tipo_iva);
            r[14 + x + c] = libre || tramos[i].tipo_re == 0 ? (d.a3() ? Celda{} : num(0))
                                                            : num(Redondear(tramos[i].tipo_re, 2));
            r[17 + x + c] = libre ? importe(Importe()) : importe(tramos[i].cuota_iva);
            r[20 + x + c] = libre ? importe(Importe()) : importe(tramos[i].cuota_re);
        }
        r[23 + x] = num(total(t, "Total", d.a3()));
        // From here the indexes are written out for each book instead of using x, because the
        // titles after TOTAL are no longer one place apart.
        if (repercutido) {
            r[42] = num(1);
            r[47] = dia;
            r[49] = num(0);
            r[50] = num(1);
        } else {
            r[44] = num(1);
            r[45] = num(rs->valor(3).toDouble());
            r[46] = num(total(t, "Importe Retencion", d.a3()));
            r[49] = dia;
            r[53] = num(0);
            r[54] = num(1);
        }
        // What the three groups leave out is named, not lost without notice.
        QStringList fuera;
        // With rates 0, 4, 5, 10 and 21 the groups hold 4, 5 and 10, and the notice names the
        // exempt base and the 21 % rate. When all rates are zero, s equals n_tramos and every base
        // is named as exempt. The row is added all the same.
        for (std::size_t i = 0; i < n_tramos; ++i) {
            if (i >= s && i <= s + 2) continue;
            if (tramos[i].tipo_iva == 0)
                fuera << QStringLiteral("base exenta %1").arg(formatea(tramos[i].base_impresa, e.MonedaPrincipal));
            else
                fuera << QStringLiteral("tipo %1 %, base %2, cuota %3")
                             .arg(formatea(QVariant(tramos[i].tipo_iva)), formatea(tramos[i].base_impresa, e.MonedaPrincipal),
                                  formatea(tramos[i].cuota_iva, e.MonedaPrincipal));
        }
        if (!fuera.isEmpty())
            h.avisos << QStringLiteral("Factura %1: %2").arg(numero.toString(), fuera.join(QStringLiteral("; ")));
        h.filas.push_back(std::move(r));
    }
    return h;
}

std::optional<HojaExportacion> hoja_listado(const DatosEnlace& d, bool ventas) {
    bool ok1 = false, ok2 = false;
    const qint32 desde =
        d.campo[ventas ? DatosEnlace::VentasDesde : DatosEnlace::ComprasDesde].trimmed().toInt(
            &ok1);
    const qint32 hasta =
        d.campo[ventas ? DatosEnlace::VentasHasta : DatosEnlace::ComprasHasta].trimmed().toInt(
            &ok2);
    // A limit that is empty or not a whole number gives no sheet, the same answer as a range
    // without invoices, so the caller cannot tell them apart.
    if (!ok1 || !ok2) return std::nullopt;
    const QString tipo = ventas ? kVentas : kCompras;
    auto rs = abre(QStringLiteral("SELECT * FROM [Cabecera %1] WHERE Numero BETWEEN ? AND ?%2")
                       .arg(tipo, condicion_vigente(base_datos_empresa(), QStringLiteral("Cabecera ") + tipo)),
                   {desde, hasta});
    if (rs->Eof()) return std::nullopt;
    HojaExportacion h = HojaExportacion::de_cabecera(ventas ? kCabeceraListadoVentas : kCabeceraListadoCompras);
    const Terceros terceros = lee_terceros(ventas ? QStringLiteral("Clientes") : QStringLiteral("Proveedores"));
    const int decimales = decimales_formato(estado().MonedaPrincipal);
    for (; !rs->Eof(); rs->MoveNext()) {
        const qint32 n = rs->valor(QStringLiteral("Numero")).toInt();
        const QVariant parte = rs->valor(ventas ? QStringLiteral("Cliente") : QStringLiteral("Proveedor"));
        // In euros: an invoice in the other currency by its breakdown's one conversion.
        const TotalesDocumento t = totales_en_euros(calcula_totales_documento(n, tipo));
        // Taken as displayed whatever the program, unlike the totals of the other sheets.
        const double total_factura = total(t, "Total", true);
        const Celda dia = fecha(rs->valor(QStringLiteral("Fecha")));
        const Celda observaciones = Celda::de_campo(rs->valor(QStringLiteral("Observaciones")));
        // One row per rate; a purchase's withholding is shared out over them at the cent, the
        // last row taking what the rounding leaves, so that the rows add up to the invoice's.
        std::vector<const TramoImpuesto*> filas;
        // Pointers into t.tramos, valid while `t` lives in this turn of the loop. Only rates with
        // a base above zero enter, and the last row is found by counting this list, not t.tramos;
        // otherwise a rate left out at the end would take the rounding remainder with it.
        for (const TramoImpuesto& x : t.tramos)
            if (x.base_impresa.signo() > 0) filas.push_back(&x);
        Importe retenido;
        for (std::size_t i = 0; i < filas.size(); ++i) {
            const TramoImpuesto& x = *filas[i];
            const Importe base = x.base_impresa.redondeado(decimales);
            const Importe cuota = x.cuota_iva.redondeado(decimales);
            // A sale repeats the invoice's whole total on each of its rows, so adding up that
            // column counts an invoice with two rates twice. The client's code goes through
            // rellenarSub, so one that is too long is listed in full instead of ending the sheet.
            if (ventas) {
                h.filas.push_back(
                    {dia, num(n), de_tercero(terceros, parte, &Tercero::nif),
                     Celda::de_campo(rs->valor(QStringLiteral("Codigo Postal"))),
                     Celda::de_campo(rs->valor(QStringLiteral("Razon Social"))),
                     parte.isNull() ? Celda{}
                                    : Celda::de_codigo(rellenarSub(
                                          d.campo[DatosEnlace::CuentaClientes], parte.toString(),
                                          d.campo[DatosEnlace::NivelSubcuenta])),
                     num(base.a_doble()), num(x.tipo_iva), num(cuota.a_doble()), num(total_factura), observaciones});
            } else {
                const double porcentaje = rs->valor(QStringLiteral("Retencion")).toDouble();
                // With 15 % on two bases of 10.03, the first row takes 1.50 and the last one 3.01
                // - 1.50 = 1.51, where its own percentage would give 1.50 and lose a cent. An
                // invoice with a single rate takes the whole withholding directly.
                const Importe retencion = i + 1 < filas.size() ? base.porcentaje(t.tasa_retencion, 2)
                                                               : t.retencion.redondeado(2) - retenido;
                // Added after the row's share is worked out, since the last row subtracts what the
                // earlier ones took.
                retenido += retencion;
                // The total here is the row's own, base plus VAT less its share of the
                // withholding, not the invoice's as in a sale. A VAT amount of zero is left empty.
                h.filas.push_back({dia, num(n), Celda::de_campo(rs->valor(QStringLiteral("Su Factura"))),
                                   de_tercero(terceros, parte, &Tercero::nif), de_tercero(terceros, parte, &Tercero::cp),
                                   de_tercero(terceros, parte, &Tercero::razon), num(base.a_doble()), num(x.tipo_iva),
                                   cuota.es_cero() ? Celda{} : num(cuota.a_doble()), num(porcentaje),
                                   num(retencion.a_doble()),
                                   num((base + cuota).redondeado(2).a_doble() - retencion.a_doble()), observaciones});
            }
        }
    }
    return h;
}

}  // namespace tarnex
