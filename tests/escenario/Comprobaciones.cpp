/*
 * Recomputes from a company's stored documents what its totals, stock, seals, chains and written
 * files should say, and returns one Spanish sentence per disagreement; an empty list means
 * agreement. comprueba_todo runs the table in comprobaciones() in order and prefixes each sentence
 * with its check's name. The checks read the open company through Conductor and other years' files
 * through SqliteDirecta. Money goes through Decimal, an integer count of 10^-10 units, and
 * total_recalculado is the common yardstick for receipts, books and declarations. Contexto also
 * carries state between runs, such as how many files were already examined.
 */
#include "Comprobaciones.h"

#include "SqliteDirecta.h"
#include "fiscal/esquemas/EsquemasXml.h"

#include <QCryptographicHash>
#include <QFile>
#include <QFileInfo>
#include <QUrl>
#include <QDate>
#include <QProcess>
#include <QRegularExpression>
#include <QXmlStreamReader>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <string>
#include <string_view>
#include <set>
#include <tuple>
#include <memory>

namespace tarnex::escenario {

namespace {

// These names are suffixes of table names: "Cabecera " or "Lineas " is put before them to reach a
// kind's headers or lines, so their spelling must match the database. Together with OtrosTipos
// they drive cabeceras_y_lineas alone; adding a kind here does not bring it into the stock, seal
// or receipt checks, which name their own kinds.
const QStringList TiposVenta = {QStringLiteral("Presupuestos de Venta"), QStringLiteral("Pedidos de Clientes"),
                                QStringLiteral("Albaranes de Venta"),    QStringLiteral("Facturas de Venta"),
                                QStringLiteral("Notas de Venta"),        QStringLiteral("Facturas Rectificativas de Venta")};

// Kinds of header and lines that are not sales documents.
const QStringList OtrosTipos = {QStringLiteral("Pedidos a Proveedores"), QStringLiteral("Albaranes de Compra"),
                                QStringLiteral("Facturas de Compra"), QStringLiteral("Facturas Rectificativas de Compra"),
                                QStringLiteral("Notas de Compra"),    QStringLiteral("Facturas de Venta Periodicas"),
                                QStringLiteral("Partes de Asistencia")};

// Besides completing table names, these constants are compared as values: `tipo == Rectificativas`
// turns a sign around, and in the VERI*FACTU check they are looked up against the stored
// TipoDocumento. A different spelling would therefore break a match as well as a query.
const QString Facturas = QStringLiteral("Facturas de Venta");
const QString Notas = QStringLiteral("Notas de Venta");
const QString Rectificativas = QStringLiteral("Facturas Rectificativas de Venta");
const QString Albaranes = QStringLiteral("Albaranes de Venta");

// An empty column list is read as the table not being there, so a kind that this company does not
// keep is skipped instead of being queried.
bool hay_tabla(Conductor& c, const QString& tabla) { return !c.columnas(tabla).isEmpty(); }

// A null value becomes empty text, so NULL and '' give the same map key and the same wording in a
// message. Several maps below, by article, lot or series, rely on it.
QString n(const QVariant& v) { return v.toString(); }

// The tolerance is half a cent, strictly: 10.00 and 10.004 agree, 10.00 and 10.01 do not.
// Quantities of stock are compared with it too, so a difference under 0.005 units also passes. A
// NaN on either side never agrees.
bool casi(double a, double b) { return std::fabs(a - b) < 0.005; }

// A sheet's cell: a whole number in digits, else its text; an amount from a number or a
// formatted text ("1.234,56").
QString celda_texto(const QVariant& v) {
    // Qt may write a large double in exponent form, while callers here test how an account begins
    // ("430", "400") and join the cell into a map key. Going through an integer gives plain
    // digits, so 4300001.0 becomes "4300001".
    if (v.typeId() == QMetaType::Double && v.toDouble() == std::floor(v.toDouble())) return QString::number(v.toLongLong());
    return v.toString();
}
double celda_numero(const QVariant& v) {
    if (v.typeId() != QMetaType::QString) return v.toDouble();
    QString t = v.toString();
    // The thousands points must go before the comma becomes a point, or the decimal mark would be
    // removed with them: "1.234,56" turns into "1234,56" and then "1234.56". Text is thus always
    // taken in this format, where a point is never a decimal mark. Text that is no number gives 0.
    t.remove(QLatin1Char('.'));
    t.replace(QLatin1Char(','), QLatin1Char('.'));
    return t.toDouble();
}

// "ALBARA" / "ALBARAN" / "Albara" / "Albaran" followed by the note's number: the note, else 0.
qint32 albaran_de_linea(const QString& articulo) {
    // The result is both the note's number and the answer to whether the line is a reference at
    // all, which is why callers test it directly in an `if`. "Albaran 123" leaves "n 123", then
    // "123", and gives 123. Only the two listed capitalisations of the first six letters count;
    // "Albaran" with no number after it gives 0 and is treated as an ordinary article.
    if (articulo.size() < 6) return 0;
    const QString seis = articulo.left(6);
    if (seis != QLatin1String("ALBARA") && seis != QLatin1String("Albara")) return 0;
    QString resto = articulo.mid(6);
    if (resto.startsWith(QLatin1Char('N')) || resto.startsWith(QLatin1Char('n'))) resto = resto.mid(1);
    bool ok = false;
    const qint32 v = resto.trimmed().toInt(&ok);
    return ok ? v : 0;
}

// --- Totals ------------------------------------------------------------------------------------

const Decimal Cien = Decimal::entero(100);

// One tax rate and the sum of the net line amounts that bear it, before any prompt payment
// discount; total_recalculado takes that discount off slot by slot.
struct Ranura {
    double tipo = 0;
    Decimal base;
};

// Running sums of a document: gross, line discounts and prompt payment discount are amounts, not
// percentages. The two slot lists split the same net amounts in two independent ways, by VAT rate
// and by surcharge rate, so a line can stand in both and the lists must not be added together.
struct Acumulado {
    Decimal bruto, dtos, dto_pp;
    std::vector<Ranura> iva, re;   // in order of first appearance, five at most
};

void a_ranura(std::vector<Ranura>& r, double tipo, Decimal neto) {
    for (Ranura& s : r)
        if (static_cast<float>(s.tipo) == static_cast<float>(tipo)) {
            s.base += neto;
            return;
        }
    // Once five rates are held, a base with a sixth one is not kept. Its amount still reaches the
    // total, because total_recalculado starts from the whole net, but no tax is computed on it.
    if (r.size() < 5) r.push_back({tipo, neto});
}

// One document's lines into `a` (a delivery note's reference line runs the note in).
void acumula(Conductor& c, const QString& tipo, qint32 numero, Acumulado& a, Decimal& pct_pp, bool anidado) {
    // A number with no header leaves `a` and `pct_pp` as they were, so a reference to a note that
    // does not exist adds nothing to the invoice that names it.
    const Filas cab = c.filas(QStringLiteral("SELECT [Descuento PP] FROM [Cabecera %1] WHERE Numero = %2").arg(tipo).arg(numero));
    if (cab.empty()) return;
    // The residue of the price is read only for kinds with "Venta" in their name and whose lines
    // have that column. Otherwise a literal 0 takes its place in the SELECT, which keeps the seven
    // columns at the positions read below (l[3] is the residue, l[4] the discount) whatever the
    // kind.
    const bool con_residuo = tipo.contains(QLatin1String("Venta"), Qt::CaseInsensitive);
    const QString residuo = con_residuo && c.columnas(QStringLiteral("Lineas ") + tipo).join(' ').contains(QLatin1String("pResiduos"))
                                ? QStringLiteral("COALESCE(pResiduos, 0)")
                                : QStringLiteral("0");
    Acumulado propio;
    for (const QVariantList& l :
         c.filas(QStringLiteral("SELECT Articulo, COALESCE(Cantidad, 0), COALESCE(Precio, 0), %1, COALESCE(Descuento, 0), "
                                "COALESCE(IVA, 0), COALESCE(RE, 0) FROM [Lineas %2] WHERE Numero = %3 ORDER BY Linea")
                     .arg(residuo, tipo)
                     .arg(numero))) {
        // A reference line contributes the amounts of the note it names and none of its own: the
        // `continue` below skips its quantity, price and rates. The note is accumulated by this
        // same function, so its own prompt payment rule applies to it first. Sales kinds look
        // among the sales notes, the rest among the purchase ones.
        if (const qint32 alb = albaran_de_linea(n(l[0]))) {
            Acumulado nota;
            Decimal pct_nota;
            // The slots gathered so far are lent to the note and taken back afterwards, so its
            // rates join the existing ones in order of appearance and share the limit of five. The
            // gross and discounts of `nota` start at zero instead and are added below; lending
            // those as well would count them twice. If the note has no header, the slots come back
            // unchanged.
            nota.iva = std::move(propio.iva);
            nota.re = std::move(propio.re);
            acumula(c, tipo.contains(QLatin1String("Venta")) ? Albaranes : QStringLiteral("Albaranes de Compra"), alb, nota,
                    pct_nota, true);
            propio.bruto += nota.bruto;
            propio.dtos += nota.dtos;
            propio.dto_pp += nota.dto_pp;
            propio.iva = std::move(nota.iva);
            propio.re = std::move(nota.re);
            continue;
        }
        // The gross of a line is rounded to cents before anything else uses it, with the residue
        // added to the unit price first. For 3 units at 1.115 the product 3.345 becomes 3.35.
        const Decimal bruto = (Decimal::de(l[1].toDouble()) * (Decimal::de(l[2].toDouble()) + Decimal::de(l[3].toDouble()))).redondeado(2);
        // Here the percentage is rounded to two decimals, not the resulting amount. With 10 % on a
        // gross of 3.35 the discount stays 0.335 and the net 3.015; these fractions of a cent
        // survive into the slots and are rounded only in total_recalculado.
        const Decimal dto = bruto * Decimal::de(l[4].toDouble()).redondeado(2) / Cien;
        const Decimal neto = bruto - dto;
        propio.bruto += bruto;
        propio.dtos += dto;
        // A line whose VAT field is 888 enters no VAT slot, so it pays no VAT while its amount
        // stays in the gross. A rate of 0 does get a slot, and its base is rounded like the
        // others. The surcharge differs: there 0 means that no slot is made.
        if (l[5].toDouble() != 888) a_ranura(propio.iva, l[5].toDouble(), neto);
        if (l[6].toDouble() != 0) a_ranura(propio.re, l[6].toDouble(), neto);
    }
    // Prompt payment: the notes' amounts when they bring any, else the header's percentage.
    if (!propio.dto_pp.es_cero() && propio.bruto != propio.dtos) {
        // The percentage is worked back from the notes' amounts, since the slots still hold
        // undiscounted bases and need one percentage to reduce them. A gross of 200 with no line
        // discounts and 4 of prompt payment gives 2 %. When the line discounts eat the whole
        // gross, neither branch runs and `pct_pp` keeps the caller's value.
        pct_pp = (propio.dto_pp * Cien / (propio.bruto - propio.dtos)).redondeado(2);
    } else if (propio.dto_pp.es_cero()) {
        // With nothing brought by notes, the header's percentage applies to the gross less line
        // discounts: 1000 less 100 at 2 % gives 18. Inside a nested call the caller drops this
        // percentage and keeps just the amount.
        pct_pp = Decimal::de(cab[0][0].toDouble());
        propio.dto_pp = (propio.bruto - propio.dtos) * pct_pp / Cien;
    }
    (void)anidado;
    a.bruto += propio.bruto;
    a.dtos += propio.dtos;
    a.dto_pp += propio.dto_pp;
    // The slots are merged one at a time and not assigned, because in a nested call `a` already
    // holds the slots lent by the invoice. a_ranura then joins equal rates and applies the limit
    // of five to both together.
    for (const Ranura& r : propio.iva) a_ranura(a.iva, r.tipo, r.base);
    for (const Ranura& r : propio.re) a_ranura(a.re, r.tipo, r.base);
}

}  // namespace

namespace {

// `a / b` rounded half away from zero.
__int128 divide_redondeando(__int128 a, __int128 b) {
    // The sign is moved to the dividend so that the comparison of the doubled remainder with `b`
    // below works on a positive divisor. The divisor must not be zero; operator/ tests for that
    // before it calls.
    if (b < 0) a = -a, b = -b;
    const __int128 q = a / b, r = a % b;
    if (r == 0) return q;
    const __int128 doble = (r < 0 ? -r : r) * 2;
    // Integer division truncates toward zero, so a remainder of half or more pushes one unit away
    // from it: 7/2 gives 3 and then 4, -7/2 gives -3 and then -4. The direction comes from the
    // sign of `a`, not of `q`, because in a case like -1/2 the quotient is 0 and has no sign left.
    return doble >= b ? (a < 0 ? q - 1 : q + 1) : q;
}

}  // namespace

// The double is read through fifteen significant digits, which drops the binary noise of earlier
// arithmetic: 0.1 + 0.2 is 0.30000000000000004 as a double and becomes exactly 0.3 here. Infinity
// and NaN become a default Decimal, so they vanish from a sum and do not spoil it.
Decimal Decimal::de(double v) {
    if (!std::isfinite(v)) return {};
    char texto[64];
    const auto [fin, error] = std::to_chars(texto, texto + sizeof texto, v, std::chars_format::scientific, 14);
    if (error != std::errc()) return {};
    // d.dddddddddddddde±x: fifteen digits and the power of ten of the first.
    const std::string_view t(texto, fin);
    const bool negativo = t.front() == '-';
    const std::string_view m = t.substr(negativo ? 1 : 0);
    // The digits are collected as one integer with the point skipped. For 12.5 the text is
    // 1.25000000000000e+01, so the integer is 125000000000000 and the exponent 1. The power is
    // then 1 - 14 + 10 = -3, and dividing by 1000 leaves 125000000000, which is 12.5 in units of
    // 10^-10.
    __int128 digitos = 0;
    size_t i = 0;
    for (; i < m.size() && m[i] != 'e'; ++i)
        if (m[i] != '.') digitos = digitos * 10 + (m[i] - '0');
    const int exponente = std::atoi(std::string(m.substr(i + 1)).c_str());
    // digitos * 10^(exponente - 14) in units of 10^-10.
    const int potencia = exponente - 14 + 10;
    __int128 r = digitos;
    if (potencia >= 0) {
        for (int k = 0; k < potencia; ++k) r *= 10;
    } else {
        __int128 d = 1;
        // The loop stops at 38 because 10^38 is the largest power of ten that a signed 128-bit
        // integer holds. Values that small are set to 0 on the next line, which is also what
        // rounding to ten decimals would give.
        for (int k = 0; k < -potencia && k < 38; ++k) d *= 10;
        r = -potencia >= 38 ? 0 : divide_redondeando(r, d);
    }
    return Decimal(negativo ? -r : r);
}

double Decimal::a_double() const {
    // Through its decimal text, so that the double is the nearest one to the decimal.
    const bool negativo = v_ < 0;
    const __int128 a = negativo ? -v_ : v_;
    std::string entero;
    for (__int128 e = a / Escala; e > 0; e /= 10) entero.insert(entero.begin(), static_cast<char>('0' + static_cast<int>(e % 10)));
    if (entero.empty()) entero = "0";
    // The fraction needs its ten digits with leading zeros kept: 0.05 is 500000000 units and must
    // be written as 0500000000. Without that padding it would be read as 0.5.
    std::string fraccion(10, '0');
    __int128 f = a % Escala;
    for (int k = 9; k >= 0; --k, f /= 10) fraccion[k] = static_cast<char>('0' + static_cast<int>(f % 10));
    return std::strtod(((negativo ? "-" : "") + entero + "." + fraccion).c_str(), nullptr);
}

Decimal Decimal::redondeado(int decimales) const {
    __int128 paso = 1;
    // The step is 10^(10 - decimales) units. For two decimals it is 10^8, so 12.345, held as
    // 123450000000, gives 1234.5 steps, rounds to 1235 and becomes 12.35. With ten decimals or
    // more the step is 1 and the value does not change.
    for (int k = decimales; k < 10; ++k) paso *= 10;
    return Decimal(divide_redondeando(v_, paso) * paso);
}

// Both factors carry the scale, so their raw product carries it twice and one is divided out with
// rounding. The raw product must fit in 128 bits, which limits the result to about 1.7 x 10^18,
// far above any invoice amount.
Decimal Decimal::operator*(Decimal o) const { return Decimal(divide_redondeando(v_ * o.v_, Escala)); }

Decimal Decimal::operator/(Decimal o) const {
    // Division by zero gives a default Decimal and no trap. In the normal case the dividend is
    // scaled up before dividing so the quotient keeps ten decimals: 1/3 becomes 3333333333 units.
    if (o.v_ == 0) return {};
    return Decimal(divide_redondeando(v_ * Escala, o.v_));
}

// Rounds as one would on paper and not as the binary value lies: 2.675 is stored slightly below
// itself, yet it gives 2.68 here because Decimal::de restores the decimal first.
double redondea_decimal(double valor, int decimales) { return Decimal::de(valor).redondeado(decimales).a_double(); }

// Builds a document's total from its lines and header fields alone, never from a stored total, so
// callers can hold other data against it. Rectifying invoices come out with the sign of their
// lines; callers that count them against the sales multiply by -1. The withholding is left out for
// form 347 and VERI*FACTU, which pass false for `menos_retencion`.
double total_recalculado(Conductor& c, const QString& tipo, qint32 numero, bool menos_retencion) {
    const Filas cab = c.filas(QStringLiteral("SELECT COALESCE(Gastos, 0), COALESCE(Portes, 0), COALESCE(Retencion, 0) "
                                             "FROM [Cabecera %1] WHERE Numero = %2")
                                  .arg(tipo)
                                  .arg(numero));
    // A document without a header gives 0, the same as one whose total is zero. The callers here
    // take their numbers from the header tables, so they do not need to tell the two apart.
    if (cab.empty()) return 0;
    Acumulado a;
    Decimal pct;
    acumula(c, tipo, numero, a, pct, false);
    const Decimal neto = a.bruto - a.dtos - a.dto_pp;
    // Expenses and carriage are rounded on their own and added straight to the total; they enter
    // no slot, so no tax is computed on them here.
    const Decimal gastos = Decimal::de(cab[0][0].toDouble()).redondeado(2);
    const Decimal portes = Decimal::de(cab[0][1].toDouble()).redondeado(2);
    // The total adds each VAT base rounded, as the invoice prints it.
    Decimal iva, re, bases, bases_redondeadas;
    for (const Ranura& r : a.iva) {
        // The VAT is taken on the unrounded base and rounded once per rate. Both sums of bases are
        // kept, exact and rounded, because their difference is the correction applied to the total
        // at the end.
        const Decimal base = r.base - r.base * pct / Cien;
        bases += base;
        bases_redondeadas += base.redondeado(2);
        iva += (base * Decimal::de(r.tipo) / Cien).redondeado(2);
    }
    for (const Ranura& r : a.re) {
        // The surcharge works the other way round from the VAT: its base is rounded to cents first
        // and the tax is computed on that. Making both loops alike could move a total by a cent.
        const Decimal base = (r.base - r.base * pct / Cien).redondeado(2);
        re += (base * Decimal::de(r.tipo) / Cien).redondeado(2);
    }
    const Decimal ret_pct = Decimal::de(cab[0][2].toDouble()).redondeado(2);
    const Decimal retencion =
        !ret_pct.es_cero() && menos_retencion ? (ret_pct * neto / Cien).redondeado(2) : Decimal();
    // `neto - bases` leaves just the amounts that have no VAT slot, and the rounded bases are
    // added to it. With bases of 10.005 at 21 % and 20.005 at 10 %, the net 30.01 becomes 10.01 +
    // 20.01 = 30.02; VAT adds 2.10 and 2.00, and the total is 34.12. Rounding the net alone would
    // give 34.11.
    return ((neto - bases + bases_redondeadas + gastos + portes).redondeado(2) + iva.redondeado(2) +
            re.redondeado(2) - retencion)
        .a_double();
}

QString texto_sello(const QVariant& valor, const QString& tipo_declarado) {
    // The text returned here is hashed, so its exact form matters: a changed separator or capital
    // would make every stored seal that covers such a value fail. A null gives empty text, and
    // sello still puts its separator after it, so the other columns keep their places.
    if (valor.isNull()) return {};
    const QString t = tipo_declarado.toUpper();
    if (t.startsWith(QLatin1String("BOOLEAN")))
        return valor.toLongLong() != 0 ? QStringLiteral("Verdadero") : QStringLiteral("Falso");
    if (t.startsWith(QLatin1String("DATETIME"))) {
        // A stored "2024-03-05 10:20:30" becomes "05/03/2024 10:20:30"; a value of ten characters
        // or fewer gets no time part. Position 10 is skipped whatever it holds, so a space and a
        // "T" between date and time give the same text.
        const QString s = valor.toString();
        const QDate d = QDate::fromString(s.left(10), QStringLiteral("yyyy-MM-dd"));
        QString r = d.toString(QStringLiteral("dd/MM/yyyy"));
        if (s.size() > 10) r += QLatin1Char(' ') + s.mid(11);
        return r;
    }
    // From here the type of the stored value decides and not the declared one, since SQLite may
    // hold an integer in a column declared otherwise.
    if (valor.typeId() == QMetaType::LongLong || valor.typeId() == QMetaType::Int) return QString::number(valor.toLongLong());
    if (valor.typeId() == QMetaType::Double) {
        // The shortest text that reads back as the same double is used, with a decimal comma: 12.5
        // gives "12,5". A whole double such as 3.0 gives "3", the same as the integer 3, so it
        // does not matter which of the two the database kept.
        QString s = QString::number(valor.toDouble(), 'g', QLocale::FloatingPointShortest);
        s.replace(QLatin1Char('.'), QLatin1Char(','));
        return s;
    }
    return valor.toString();
}

namespace {

// The seal of every row of `sql` over `tabla` (its columns in defined order, `hash` last read),
// each with the seals of its lines appended when `lineas` names them.
QString sello(const QVariantList& fila, const QStringList& columnas, const QString& cola) {
    // Each column entry is the name, a space and the declared type, and names may hold spaces
    // themselves. So the last word is the type and all before it the name: "Forma de Pago INTEGER"
    // splits into "Forma de Pago" and "INTEGER". The values in `fila` must follow the order of
    // `columnas`, which is why callers select with lista_columnas. The hash column is left out
    // because a seal cannot cover itself.
    QString texto;
    for (int i = 0; i < columnas.size(); ++i) {
        const QString nombre = columnas[i].section(QLatin1Char(' '), 0, -2);
        if (nombre.compare(QLatin1String("hash"), Qt::CaseInsensitive) == 0) continue;
        texto += texto_sello(fila.value(i), columnas[i].section(QLatin1Char(' '), -1));
        texto += QChar(0x1F);
    }
    texto += cola;
    return QString::fromLatin1(QCryptographicHash::hash(texto.toUtf8(), QCryptographicHash::Md5).toHex()).toUpper();
}

// Finds a column by name, ignoring case, and gives -1 when the table lacks it. Callers use that to
// recognise optional columns. Some pass the result straight to value(), which answers -1 with an
// empty QVariant, so an absent column reads as empty text.
int posicion(const QStringList& columnas, const QString& nombre) {
    for (int i = 0; i < columnas.size(); ++i)
        if (columnas[i].section(QLatin1Char(' '), 0, -2).compare(nombre, Qt::CaseInsensitive) == 0) return i;
    return -1;
}

// Selecting by this list instead of `*` fixes the order of the fields to that of `columnas`, which
// sello needs. The quotes are required by names with spaces.
QString lista_columnas(const QStringList& columnas) {
    QStringList r;
    for (const QString& c : columnas) r << QLatin1Char('"') + c.section(QLatin1Char(' '), 0, -2) + QLatin1Char('"');
    return r.join(QLatin1Char(','));
}

// Seals of a kind's headers (and their lines) that do not recompute.
QStringList sellos_documentos(Conductor& c, const QString& tipo, bool emitidos_sellados) {
    QStringList r;
    const QString tc = QStringLiteral("Cabecera ") + tipo, tl = QStringLiteral("Lineas ") + tipo;
    const QStringList cc = c.columnas(tc), cl = c.columnas(tl);
    const int hc = posicion(cc, QStringLiteral("hash")), hl = posicion(cl, QStringLiteral("hash"));
    // A kind whose headers have no hash column is not sealed at all, and that is no disagreement.
    if (hc < 0) return r;
    // The lines are read once and grouped by document instead of being queried per header. Their
    // order by line number matters: the header's seal covers the line seals joined in that order,
    // and another order would give another hash.
    std::map<qint32, std::vector<QVariantList>> lineas;
    for (const QVariantList& l : c.filas(QStringLiteral("SELECT %1 FROM [%2] ORDER BY Numero, Linea").arg(lista_columnas(cl), tl)))
        lineas[l.value(posicion(cl, QStringLiteral("Numero"))).toInt()].push_back(l);
    const int emitida = posicion(cc, QStringLiteral("NumeroE"));
    QStringList sin_sello;
    for (const QVariantList& f : c.filas(QStringLiteral("SELECT %1 FROM [%2]").arg(lista_columnas(cc), tc))) {
        const qint32 numero = f.value(0).toInt();
        const QString guardado = f.value(hc).toString();
        if (guardado.isEmpty()) {
            // An empty seal is a disagreement only when the caller demands seals and the document
            // has an issued number; a draft may go without one. These are gathered and reported in
            // a single sentence that shows the first five numbers.
            if (emitidos_sellados && emitida >= 0 && f.value(emitida).toLongLong() > 0) sin_sello << QString::number(numero);
            continue;
        }
        QString cola;
        bool lineas_bien = true;
        for (const QVariantList& l : lineas[numero]) {
            // The header's tail is made of the line seals as stored, not as recomputed, which
            // keeps the two faults apart. A line changed under its old seal gives the line message
            // alone, because the tail is the same as before. A line changed and sealed again
            // passes here, but the tail differs and the header's own seal fails.
            const QString sl = hl >= 0 ? l.value(hl).toString() : QString();
            if (hl >= 0 && sl != sello(l, cl, {})) lineas_bien = false;
            cola += sl;
        }
        if (!lineas_bien) r << QStringLiteral("%1 %2: el sello de una línea no se corresponde").arg(tipo).arg(numero);
        if (sello(f, cc, cola) != guardado) r << QStringLiteral("%1 %2: el sello no se corresponde").arg(tipo).arg(numero);
    }
    if (!sin_sello.isEmpty())
        r << QStringLiteral("%1 emitidas sin sello: %2 (%3)").arg(tipo).arg(sin_sello.size()).arg(sin_sello.mid(0, 5).join(", "));
    return r;
}

// --- The checks ------------------------------------------------------------------------------------

QStringList integridad(Contexto& x) { return x.c->integridad(); }

QStringList cabeceras_y_lineas(Contexto& x) {
    QStringList r;
    Conductor& c = *x.c;
    // For each kind present, headers without lines and lines without a header are looked for
    // separately, since each is invisible from the other side. DISTINCT makes a headless document
    // give one message and not one per line.
    for (const QString& t : TiposVenta + OtrosTipos) {
        if (!hay_tabla(c, QStringLiteral("Cabecera ") + t)) continue;
        for (const QVariantList& f :
             c.filas(QStringLiteral("SELECT Numero FROM [Cabecera %1] h WHERE NOT EXISTS "
                                    "(SELECT 1 FROM [Lineas %1] l WHERE l.Numero = h.Numero)")
                         .arg(t)))
            r << QStringLiteral("%1 %2 sin líneas").arg(t, n(f[0]));
        for (const QVariantList& f :
             c.filas(QStringLiteral("SELECT DISTINCT Numero FROM [Lineas %1] l WHERE NOT EXISTS "
                                    "(SELECT 1 FROM [Cabecera %1] h WHERE l.Numero = h.Numero)")
                         .arg(t)))
            r << QStringLiteral("líneas de %1 %2 sin cabecera").arg(t, n(f[0]));
        // A grid row on which nothing was typed is not a line.
        const QString cols = c.columnas(QStringLiteral("Lineas ") + t).join(QLatin1Char(','));
        // The trailing space in the searched names matches the gap between a column's name and its
        // type, so a longer name that merely begins the same way does not count. Kinds whose lines
        // lack a description or a price are left out of the blank row test, as its query names
        // both.
        if (!cols.contains(QLatin1String("Descripcion ")) || !cols.contains(QLatin1String("Precio "))) continue;
        for (const QVariantList& f :
             c.filas(QStringLiteral("SELECT Numero, Linea FROM [Lineas %1] WHERE COALESCE(Articulo, '') = '' AND "
                                    "COALESCE(Descripcion, '') = '' AND COALESCE(Cantidad, 0) = 0 AND COALESCE(Precio, 0) = 0")
                         .arg(t)))
            r << QStringLiteral("%1 %2: línea %3 vacía guardada").arg(t, n(f[0]), n(f[1]));
    }
    return r;
}

// What the documents moved of each article: sales out, rectifying invoices back in.
QString movimientos(const QString& columnas_extra) {
    // Builds the body of a subquery with a signed quantity per line, `c`, and its article, `ar`.
    // Extra columns are spliced in after the article and must start with a comma. A line of 3 in a
    // delivery note gives -3, a line of 1 in a rectifying sales invoice gives 1. An invoice's
    // reference line to a note enters under its own text as article, so it moves no stock of the
    // goods the note already moved.
    QStringList partes;
    for (const auto& [tabla, signo] : {std::pair{"Albaranes de Venta", "-"}, std::pair{"Facturas de Venta", "-"},
                                       std::pair{"Notas de Venta", "-"}, std::pair{"Facturas Rectificativas de Venta", ""},
                                       std::pair{"Albaranes de Compra", ""}, std::pair{"Facturas de Compra", ""},
                                       std::pair{"Facturas Rectificativas de Compra", "-"}}) {
        // A cancelled invoice gave its goods back: its lines move nothing.
        const QString t = QString::fromLatin1(tabla);
        // The name test picks both sales invoices and rectifying sales invoices: each begins with
        // "Facturas" and ends with "de Venta". The rest of the kinds get no condition.
        const QString anuladas = t.endsWith(QLatin1String("de Venta")) && t.startsWith(QLatin1String("Facturas"))
                                     ? QStringLiteral(" WHERE Numero NOT IN (SELECT Numero FROM [Cabecera %1] WHERE "
                                                      "COALESCE(CAST(Anulada AS INTEGER), 0) <> 0)")
                                           .arg(t)
                                     : QString();
        partes << QStringLiteral("SELECT Articulo AS ar%1, %2COALESCE(Cantidad, 0) AS c FROM [Lineas %3]%4")
                      .arg(columnas_extra, QString::fromLatin1(signo), t, anuladas);
    }
    // UNION ALL keeps equal rows. A plain UNION would merge two lines of the same article and
    // quantity into one and lose a movement.
    return partes.join(QStringLiteral(" UNION ALL "));
}

QStringList existencias(Contexto& x) {
    QStringList r;
    Conductor& c = *x.c;
    // The movements of the years before count as the open company's own: the new year's company
    // carried the articles and their lots as they stood.
    std::vector<std::function<Filas(const QString&)>> ficheros;
    // This vector owns the opened files, and the functions in `ficheros` hold plain pointers to
    // them, so it has to live as long as they are called. Holding each file by unique_ptr keeps
    // its address fixed while the vector grows.
    std::vector<std::unique_ptr<pruebas::SqliteDirecta>> abiertos;
    for (const QString& f : x.empresas_anteriores) {
        abiertos.push_back(std::make_unique<pruebas::SqliteDirecta>(f));
        ficheros.push_back([s = abiertos.back().get()](const QString& sql) { return s->filas(sql); });
    }
    ficheros.push_back([&c](const QString& sql) { return c.filas(sql); });
    // Three views of the same movements, summed over the earlier years and the open company: by
    // article, by article and lot, and the set of article, lot and expiry day. Lines without a lot
    // count in the first only. The expiry goes through date(), so a time of day is ignored, and a
    // null expiry becomes empty text that matches a lot with none.
    std::map<QString, Decimal> movido;
    std::map<std::pair<QString, QString>, Decimal> por_lote;
    std::set<std::tuple<QString, QString, QString>> caducidades_movidas;
    for (const auto& filas : ficheros) {
        for (const QVariantList& f : filas(QStringLiteral("SELECT m.ar, sum(m.c) FROM (%1) m GROUP BY m.ar").arg(movimientos({}))))
            movido[n(f[0])] += Decimal::de(f[1].toDouble());
        for (const QVariantList& f : filas(QStringLiteral("SELECT m.ar, m.lo, sum(m.c) FROM (%1) m WHERE m.lo <> '' GROUP BY m.ar, m.lo")
                                               .arg(movimientos(QStringLiteral(", COALESCE(Lote, '') AS lo")))))
            por_lote[{n(f[0]), n(f[1])}] += Decimal::de(f[2].toDouble());
        for (const QVariantList& f : filas(QStringLiteral("SELECT DISTINCT m.ar, m.lo, m.ca FROM (%1) m WHERE m.lo <> ''")
                                               .arg(movimientos(QStringLiteral(", COALESCE(Lote, '') AS lo, date(Caducidad) AS ca")))))
            caducidades_movidas.insert({n(f[0]), n(f[1]), n(f[2])});
    }
    for (const QVariantList& f : c.filas(QStringLiteral("SELECT Referencia, COALESCE(Stock, 0), COALESCE([Stock Inicial], 0) FROM Articulos"))) {
        // An article that opened with 10, had 3 sold and 1 returned by a rectifying invoice must
        // hold 10 - 3 + 1 = 8. The opening stock comes from the open company's article row; one
        // that never moved gets a default 0 from the map and must still hold its opening stock.
        const double esperado = (Decimal::de(f[2].toDouble()) + movido[n(f[0])]).a_double();
        if (!casi(f[1].toDouble(), esperado))
            r << QStringLiteral("artículo %1: existencias %2, sus movimientos dan %3").arg(n(f[0]), n(f[1]), QString::number(esperado));
    }
    // Lots: each lot holds what its lines moved.
    std::map<std::pair<QString, QString>, double> en_lote;
    // The quantities are summed because one lot can take several rows, for instance with different
    // expiry days, while the movements are compared by lot as a whole.
    for (const QVariantList& f : c.filas(QStringLiteral("SELECT Articulo, COALESCE(Lote, ''), sum(COALESCE(Cantidad, 0)) FROM [Articulos por Lotes] "
                                                        "GROUP BY 1, 2")))
        en_lote[{n(f[0]), n(f[1])}] = f[2].toDouble();
    // This loop starts from the lots that lines moved; a lot that is gone from the table counts as
    // 0. The opposite case, a named lot in the table that no line ever moved, is caught by the
    // expiry loop further down, since its article, lot and day are not in the set.
    for (const auto& [lote, cantidad] : por_lote)
        if (!casi(cantidad.a_double(), en_lote[lote]))
            r << QStringLiteral("artículo %1 lote %2: el lote tiene %3, sus movimientos dan %4")
                     .arg(lote.first, lote.second, QString::number(en_lote[lote]), QString::number(cantidad.a_double()));
    // A lot's expiry is the one the lines that moved it carry: a line with an expiry moves only
    // the lot of that same day.
    for (const QVariantList& f : c.filas(QStringLiteral("SELECT Articulo, Lote, date(Caducidad) FROM [Articulos por Lotes] "
                                                        "WHERE COALESCE(Lote, '') <> ''")))
        if (!caducidades_movidas.count({n(f[0]), n(f[1]), n(f[2])}))
            r << QStringLiteral("artículo %1 lote %2: caduca el %3 y ninguna de sus líneas lleva esa fecha").arg(n(f[0]), n(f[1]), n(f[2]));
    return r;
}

// Declared ahead because facturados_una_vez calls it. The default for `alias` appears at the
// definition further down, so a call placed before that point must give all three arguments.
QString vigentes(Conductor& c, const QString& tipo, const QString& alias);

// Each delivery note of `albaranes` stands in the invoices of `facturas` by one reference line at
// most, and is marked invoiced exactly when it stands in one.
QStringList facturados_una_vez(Conductor& c, const QStringList& facturas, const QString& albaranes, const QString& nombre) {
    QStringList r;
    // Counts reference lines and not invoices, so a note named twice inside one invoice is
    // reported as well. SQLite's LIKE ignores the case of plain letters and brings "ALBARA..."
    // too; albaran_de_linea then decides which texts are real references and gives their number.
    std::map<qint32, int> veces;
    // A cancelled invoice bills nothing: its notes are pending again.
    for (const QString& t : facturas)
        for (const QVariantList& f : c.filas(QStringLiteral("SELECT l.Articulo FROM [Lineas %1] l JOIN [Cabecera %1] h ON h.Numero = "
                                                            "l.Numero WHERE l.Articulo LIKE 'Albara%'%2")
                                                 .arg(t, vigentes(c, t, QStringLiteral("h")))))
            if (const qint32 a = albaran_de_linea(n(f[0]))) ++veces[a];
    std::set<qint32> marcados;
    for (const QVariantList& f : c.filas(QStringLiteral("SELECT Numero FROM [Cabecera %1] WHERE COALESCE(Facturado, 0) <> 0").arg(albaranes)))
        marcados.insert(f[0].toInt());
    // The two loops cover both directions: first the notes that some invoice names, which must be
    // named once and marked, then the marked ones, which must be named somewhere. A note that is
    // neither named nor marked is simply pending and gives no message.
    for (const auto& [a, v] : veces) {
        if (v > 1) r << QStringLiteral("%1 %2 facturado %3 veces").arg(nombre).arg(a).arg(v);
        if (!marcados.count(a)) r << QStringLiteral("%1 %2 facturado y no marcado").arg(nombre).arg(a);
    }
    for (qint32 a : marcados)
        if (!veces.count(a)) r << QStringLiteral("%1 %2 marcado como facturado sin factura").arg(nombre).arg(a);
    return r;
}

// Invoices and sales notes are counted together in one call, so a delivery note billed once in
// each comes out as billed twice. Purchases are a separate call because their notes have their own
// numbering.
QStringList albaranes_facturados(Contexto& x) {
    Conductor& c = *x.c;
    // A purchase rectifying invoice copies its invoice's reference lines: it does not invoice the
    // notes again.
    return facturados_una_vez(c, {Facturas, Notas}, Albaranes, QStringLiteral("albarán")) +
           facturados_una_vez(c, {QStringLiteral("Facturas de Compra")}, QStringLiteral("Albaranes de Compra"),
                              QStringLiteral("albarán de compra"));
}

QStringList pedidos_servidos(Contexto& x) {
    QStringList r;
    Conductor& c = *x.c;
    // What was served is added up in subqueries and not by further joins, which would repeat the
    // order's lines once per matching delivery and inflate both sums. An order with two lines of 5
    // of an article allows 10, so 6 in delivery notes and 4 invoiced directly pass and one more
    // does not. Serving less is not reported.
    const QString sql = QStringLiteral(
        "SELECT p.Numero, lp.Articulo, sum(lp.Cantidad), "
        "COALESCE((SELECT sum(la.Cantidad) FROM [Lineas Albaranes de Venta] la JOIN [Cabecera Albaranes de Venta] ca "
        "ON ca.Numero = la.Numero WHERE ca.[Pedido Servido] = p.Numero AND la.Articulo = lp.Articulo), 0) + "
        "COALESCE((SELECT sum(lf.Cantidad) FROM [Lineas Facturas de Venta] lf JOIN [Cabecera Facturas de Venta] cf "
        "ON cf.Numero = lf.Numero WHERE cf.[Pedido Servido] = p.Numero AND lf.Articulo = lp.Articulo), 0) "
        "FROM [Cabecera Pedidos de Clientes] p JOIN [Lineas Pedidos de Clientes] lp ON lp.Numero = p.Numero "
        "WHERE COALESCE(lp.Articulo, '') <> '' GROUP BY p.Numero, lp.Articulo");
    for (const QVariantList& f : c.filas(sql))
        if (f[3].toDouble() > f[2].toDouble() + 1e-9)
            r << QStringLiteral("pedido %1, artículo %2: servido %3 de %4").arg(n(f[0]), n(f[1]), n(f[3]), n(f[2]));
    // A supplier order's receptions: the purchase notes and invoices that name it, by article
    // (a purchase rectifying invoice does not count).
    const QString compras = QStringLiteral(
        "SELECT p.Numero, lp.Articulo, sum(lp.Cantidad), "
        "COALESCE((SELECT sum(la.Cantidad) FROM [Lineas Albaranes de Compra] la JOIN [Cabecera Albaranes de Compra] ca "
        "ON ca.Numero = la.Numero WHERE ca.[Pedido Recibido] = p.Numero AND la.Articulo = lp.Articulo), 0) + "
        "COALESCE((SELECT sum(lf.Cantidad) FROM [Lineas Facturas de Compra] lf JOIN [Cabecera Facturas de Compra] cf "
        "ON cf.Numero = lf.Numero WHERE cf.[Pedido Recibido] = p.Numero AND lf.Articulo = lp.Articulo), 0) "
        "FROM [Cabecera Pedidos a Proveedores] p JOIN [Lineas Pedidos a Proveedores] lp ON lp.Numero = p.Numero "
        "WHERE COALESCE(lp.Articulo, '') <> '' GROUP BY p.Numero, lp.Articulo");
    for (const QVariantList& f : c.filas(compras))
        if (f[3].toDouble() > f[2].toDouble() + 1e-9)
            r << QStringLiteral("pedido a proveedor %1, artículo %2: recibido %3 de %4").arg(n(f[0]), n(f[1]), n(f[3]), n(f[2]));
    return r;
}

// Whether an invoice of that kind and number is in a company file of the years before (a due the
// new year's company carried over).
bool de_anteriores(Contexto& x, const QString& tipo, qint32 numero) {
    // Every earlier file is opened anew on each call, until one holds the number. That is
    // affordable because the check of receipts asks only about dues whose invoice is not in the
    // open company.
    for (const QString& f : x.empresas_anteriores) {
        pruebas::SqliteDirecta s(f);
        if (!s.filas(QStringLiteral("SELECT 1 FROM [Cabecera %1] WHERE Numero = %2").arg(tipo).arg(numero)).empty()) return true;
    }
    return false;
}

// The condition that leaves out the invoices cancelled at their agency ("" where the kind keeps
// no cancelled mark): no book, form, link or due counts them.
QString vigentes(Conductor& c, const QString& tipo, const QString& alias = {}) {
    // The returned text starts with " AND", so it can only follow a query that already has a
    // WHERE. The alias is needed where a join could make the column ambiguous: "h" gives
    // h.Anulada. An empty result also tells the check of receipts that the kind cannot be
    // cancelled.
    if (posicion(c.columnas(QStringLiteral("Cabecera ") + tipo), QStringLiteral("Anulada")) < 0) return {};
    return QStringLiteral(" AND COALESCE(CAST(%1Anulada AS INTEGER), 0) = 0").arg(alias.isEmpty() ? QString() : alias + QLatin1Char('.'));
}

QStringList recibos(Contexto& x) {
    QStringList r;
    Conductor& c = *x.c;
    const QStringList cols = c.columnas(QStringLiteral("Recibos de Clientes"));
    // Invoices and rectifying invoices have separate numbers, so number 5 may exist in both and a
    // receipt's Factura alone does not say which one it belongs to. The mark completes the key of
    // `sumas`. Where the column does not exist, all receipts count as those of ordinary invoices.
    const bool marca = posicion(cols, QStringLiteral("Rectificativa")) >= 0;
    const QString rect = marca ? QStringLiteral("COALESCE(Rectificativa, 0)") : QStringLiteral("0");
    std::map<std::pair<bool, qint32>, double> sumas;
    for (const QVariantList& f :
         c.filas(QStringLiteral("SELECT %1 <> 0, Factura, sum(Importe) FROM [Recibos de Clientes] GROUP BY 1, 2").arg(rect)))
        sumas[{f[0].toInt() != 0, f[1].toInt()}] = f[2].toDouble();
    // Every invoice's receipts add up to its total (a rectifying invoice's to its total reversed).
    for (const auto& [tipo, es_rect] : {std::pair{Facturas, false}, std::pair{Rectificativas, true}}) {
        for (const QVariantList& f : c.filas(QStringLiteral("SELECT h.Numero FROM [Cabecera %1] h JOIN Clientes k ON k.Codigo = h.Cliente "
                                                            "WHERE COALESCE(h.[Forma de Pago], 0) <> 0%2")
                                                 .arg(tipo, vigentes(c, tipo, QStringLiteral("h"))))) {
            const qint32 numero = f[0].toInt();
            // A rectifying invoice of 121 must have receipts that add up to -121, hence the change
            // of sign. An invoice with no receipts counts as 0, so one whose total is also zero
            // passes. Documents without a payment method were already left out by the query.
            const double total = total_recalculado(c, tipo, numero) * (es_rect ? -1 : 1);
            const auto it = sumas.find({es_rect, numero});
            const double suma = it == sumas.end() ? 0 : it->second;
            if (!casi(total, suma))
                r << QStringLiteral("%1 %2: total %3, recibos %4").arg(tipo).arg(numero).arg(total, 0, 'f', 2).arg(suma, 0, 'f', 2);
        }
    }
    // A cancelled invoice is owed nothing: none of its receipts waits for the bank but one a bank
    // file carried before the cancellation (which the bank collects, and the firm gives back).
    for (const auto& [tipo, es_rect] : {std::pair{Facturas, false}, std::pair{Rectificativas, true}}) {
        if (vigentes(c, tipo).isEmpty()) continue;
        // Receipts are tied to the cancelled document by number and by kind, because the number
        // alone could match one of the other kind. A receipt escapes the message when it is paid,
        // or when it went out in a remittance and is not marked as returned.
        for (const QVariantList& f : c.filas(
                 QStringLiteral("SELECT r.Numero, r.Factura FROM [Recibos de Clientes] r JOIN [Cabecera %1] h ON h.Numero = r.Factura "
                                "WHERE (%2 <> 0) = %3 AND COALESCE(CAST(h.Anulada AS INTEGER), 0) <> 0 AND "
                                "COALESCE(r.Estado, '') <> 'Pagado' AND NOT EXISTS (SELECT 1 FROM [Recibos Remesados] b WHERE "
                                "b.Recibo = r.Numero AND COALESCE(b.Devuelto, 0) = 0)")
                     .arg(tipo, QStringLiteral("COALESCE(r.Rectificativa, 0)"), es_rect ? QStringLiteral("1") : QStringLiteral("0"))))
            r << QStringLiteral("recibo %1 de la %2 %3, anulada, pendiente de cobro")
                     .arg(n(f[0]), es_rect ? QStringLiteral("rectificativa") : QStringLiteral("factura"), n(f[1]));
    }
    // Every purchase invoice's payments add up to its total.
    const QStringList cp = c.columnas(QStringLiteral("Pagos a Proveedores"));
    const bool con_marca = posicion(cp, QStringLiteral("Rectificativa")) >= 0;
    const QString rect_pago = con_marca ? QStringLiteral("COALESCE(Rectificativa, 0)") : QStringLiteral("0");
    std::map<std::pair<bool, qint32>, double> pagos;
    for (const QVariantList& f : c.filas(QStringLiteral("SELECT %1 <> 0, Factura, sum(Importe) FROM [Pagos a Proveedores] GROUP BY 1, 2")
                                             .arg(rect_pago)))
        pagos[{f[0].toInt() != 0, f[1].toInt()}] = f[2].toDouble();
    // Every purchase invoice's payments add up to its total; a purchase rectifying invoice's, marked
    // as such, to its own total as its lines give it.
    for (const auto& [tipo, es_rect] : {std::pair{QStringLiteral("Facturas de Compra"), false},
                                        std::pair{QStringLiteral("Facturas Rectificativas de Compra"), true}}) {
        // Without the mark column, payments of rectifying purchase invoices cannot be told from
        // those of invoices with the same number, so that kind is not compared. Unlike on the
        // sales side, the total keeps its sign here.
        if (es_rect && !con_marca) continue;
        for (const QVariantList& f : c.filas(QStringLiteral("SELECT Numero FROM [Cabecera %1] WHERE COALESCE([Forma de Pago], 0) <> 0").arg(tipo))) {
            const double total = total_recalculado(c, tipo, f[0].toInt());
            const double suma = pagos[{es_rect, f[0].toInt()}];
            if (!casi(total, suma)) r << QStringLiteral("%1 %2: total %3, pagos %4").arg(tipo, n(f[0])).arg(total, 0, 'f', 2).arg(suma, 0, 'f', 2);
        }
    }
    // No payment of a purchase invoice or purchase rectifying invoice that does not exist.
    for (const QVariantList& f :
         c.filas(QStringLiteral("SELECT Numero, Factura, %1 <> 0 FROM [Pagos a Proveedores] p WHERE "
                                "(%1 = 0 AND NOT EXISTS (SELECT 1 FROM [Cabecera Facturas de Compra] h WHERE h.Numero = p.Factura)) OR "
                                "(%1 <> 0 AND NOT EXISTS (SELECT 1 FROM [Cabecera Facturas Rectificativas de Compra] h WHERE h.Numero = p.Factura))")
                     .arg(rect_pago)))
        if (!de_anteriores(x, f[2].toInt() ? QStringLiteral("Facturas Rectificativas de Compra") : QStringLiteral("Facturas de Compra"),
                           f[1].toInt()))
        r << QStringLiteral("pago %1 de la %2 %3, que no existe")
                 .arg(n(f[0]), f[2].toInt() ? QStringLiteral("factura rectificativa de compra") : QStringLiteral("factura de compra"), n(f[1]));
    // None orphan.
    for (const QVariantList& f :
         c.filas(QStringLiteral("SELECT Numero, Factura, %1 <> 0 FROM [Recibos de Clientes] r WHERE "
                                "(%1 = 0 AND NOT EXISTS (SELECT 1 FROM [Cabecera Facturas de Venta] h WHERE h.Numero = r.Factura)) OR "
                                "(%1 <> 0 AND NOT EXISTS (SELECT 1 FROM [Cabecera Facturas Rectificativas de Venta] h WHERE h.Numero = r.Factura))")
                     .arg(rect)))
        if (!de_anteriores(x, f[2].toInt() ? Rectificativas : Facturas, f[1].toInt()))
            r << QStringLiteral("recibo %1 de la factura %2, que no existe").arg(n(f[0]), n(f[1]));
    return r;
}

// Every due is in one of the states of the dues window: a blank or unknown one leaves it out of
// the pending lists and the remittance searches.
QStringList estados_vencimientos(Contexto& x) {
    QStringList r;
    Conductor& c = *x.c;
    for (const QString& tabla : {QStringLiteral("Recibos de Clientes"), QStringLiteral("Cobros de Notas de Venta"),
                                 QStringLiteral("Pagos a Proveedores"), QStringLiteral("Pagos de Notas de Compra")}) {
        const QStringList cols = c.columnas(tabla);
        if (cols.isEmpty()) continue;
        // Each table's number is its first column.
        const QString clave = cols.first().section(QLatin1Char(' '), 0, -2);
        // NULL is tested by itself because `NOT IN` gives NULL, not true, for a null state, and
        // the row would pass unseen. The key column's name comes from the table's definition, as
        // the four tables do not share one.
        for (const QVariantList& f : c.filas(QStringLiteral("SELECT [%2], Estado FROM [%1] WHERE Estado IS NULL OR "
                                                            "Estado NOT IN ('Pagado', 'Pendiente', 'Remesa') ORDER BY 1")
                                                 .arg(tabla, clave)))
            r << QStringLiteral("%1 %2 con el estado «%3»").arg(tabla, n(f[0]), n(f[1]));
    }
    return r;
}

QStringList numeracion(Contexto& x) {
    QStringList r;
    Conductor& c = *x.c;
    // Rectifying invoices draw on the invoices' series.
    const Filas f = c.filas(QStringLiteral(
        "SELECT SerieE, NumeroE, Fecha, 'F' || Numero FROM [Cabecera Facturas de Venta] WHERE COALESCE(NumeroE, 0) > 0 "
        "UNION ALL SELECT SerieE, NumeroE, Fecha, 'R' || Numero FROM [Cabecera Facturas Rectificativas de Venta] "
        "WHERE COALESCE(NumeroE, 0) > 0 ORDER BY 1, 2"));
    // The rows come ordered by series and number, with a last column such as F12 or R7 that says
    // which table and row hold the number. Starting with an empty series and 1 expected lets
    // documents without a series form a first group without special treatment.
    QString serie;
    qint64 esperado = 1;
    QString fecha_anterior;
    for (const QVariantList& v : f) {
        if (n(v[0]) != serie) {
            serie = n(v[0]);
            esperado = 1;
            fecha_anterior.clear();
        }
        if (v[1].toLongLong() != esperado)
            r << QStringLiteral("serie %1: número %2 donde tocaba el %3 (%4)").arg(serie, n(v[1])).arg(esperado).arg(n(v[3]));
        // The next number expected follows the one found and not the one that was due, so a gap is
        // reported once: in 1, 2, 5, 6 only 5 gives a message. A repeated number is caught as
        // well, since the second 2 in 1, 2, 2, 3 stands where 3 was due.
        esperado = v[1].toLongLong() + 1;
        const QString fecha = n(v[2]).left(10);
        // Dates are compared as text, which works because year, month and day come in that order
        // with fixed widths. After a change of series the previous date is empty and sorts before
        // any other.
        if (fecha < fecha_anterior)
            r << QStringLiteral("serie %1: el número %2 (%3) lleva fecha %4, anterior a la del número previo (%5)")
                     .arg(serie, n(v[1]), n(v[3]), fecha, fecha_anterior);
        fecha_anterior = fecha;
    }
    return r;
}

QStringList sellos(Contexto& x) {
    QStringList r;
    Conductor& c = *x.c;
    r << sellos_documentos(c, Facturas, true);
    // Rectifying invoices are not a sealed kind: a seal they carry must hold, none is required.
    r << sellos_documentos(c, Rectificativas, false);
    r << sellos_documentos(c, Albaranes, false);
    // Client receipts are sealed when written.
    const QString tabla = QStringLiteral("Recibos de Clientes");
    const QStringList cols = c.columnas(tabla);
    const int h = posicion(cols, QStringLiteral("hash"));
    // Unlike the document kinds, receipts must have the seal column and every one of them must be
    // sealed; there is no draft state that excuses an empty seal. They have no lines, so the tail
    // passed to sello is empty.
    if (h < 0) return r << QStringLiteral("los recibos no tienen sello");
    int sin_sello = 0;
    for (const QVariantList& f : c.filas(QStringLiteral("SELECT %1 FROM [%2]").arg(lista_columnas(cols), tabla))) {
        if (f.value(h).toString().isEmpty()) {
            ++sin_sello;
            continue;
        }
        if (sello(f, cols, {}) != f.value(h).toString()) r << QStringLiteral("recibo %1: el sello no se corresponde").arg(n(f[0]));
    }
    if (sin_sello) r << QStringLiteral("%1 recibos sin sello").arg(sin_sello);
    return r;
}

// Serie, number, date of a message's invoice and of the invoice it chains to.
struct Eslabon {
    QString serie, numero, fecha, serie_anterior, numero_anterior;
};

Eslabon eslabon(const QByteArray& xml) {
    Eslabon e;
    QXmlStreamReader rd(xml);
    // The stack holds the names of the open elements, so a field is taken only directly under the
    // invoice header or the link to the previous invoice. An element of the same name elsewhere in
    // the message, as in a list of rectified invoices, is not mistaken for them.
    QStringList pila;
    while (!rd.atEnd()) {
        rd.readNext();
        if (rd.isEndElement()) {
            if (!pila.isEmpty()) pila.removeLast();
            continue;
        }
        if (!rd.isStartElement()) continue;
        const QString nombre = rd.name().toString();
        const QString padre = pila.isEmpty() ? QString() : pila.last();
        if (padre == QLatin1String("CabeceraFactura") || padre == QLatin1String("EncadenamientoFacturaAnterior")) {
            QString* destino = nullptr;
            if (nombre == QLatin1String("SerieFactura")) destino = &e.serie;
            else if (nombre == QLatin1String("NumFactura")) destino = &e.numero;
            else if (nombre == QLatin1String("FechaExpedicionFactura")) destino = &e.fecha;
            else if (nombre == QLatin1String("SerieFacturaAnterior")) destino = &e.serie_anterior;
            else if (nombre == QLatin1String("NumFacturaAnterior")) destino = &e.numero_anterior;
            // readElementText moves past the closing tag. The name must therefore not be pushed on
            // the stack, since no end element would arrive to remove it and the parent of all
            // later elements would be wrong.
            if (destino) {
                *destino = rd.readElementText();
                continue;   // readElementText consumed the end
            }
        }
        pila << nombre;
    }
    return e;
}

QStringList cadena_tbai(Contexto& x) {
    QStringList r;
    if (!x.agencia) return r;
    Conductor& c = *x.c;
    // A cancellation is no link of the chain: it names an invoice the company holds cancelled.
    QList<QByteArray> recibidos;
    // The messages are split first: cancellations are checked on the spot against the invoices
    // marked as cancelled, and the rest keep their order of arrival in `recibidos`. The tests of
    // dates, links and counts below use that list, so a cancellation between two invoices does not
    // break the chain.
    for (const QByteArray& m : x.agencia()) {
        if (!m.contains("urn:ticketbai:anulacion")) {
            recibidos << m;
            continue;
        }
        const Eslabon a = eslabon(m);
        if (c.filas(QStringLiteral("SELECT 1 FROM [Cabecera Facturas de Venta] WHERE SerieE = '%1' AND NumeroE = %2 AND "
                                   "COALESCE(CAST(Anulada AS INTEGER), 0) <> 0")
                        .arg(QString(a.serie).replace(QLatin1Char('\''), QStringLiteral("''")), QString::number(a.numero.toLongLong())))
                .empty())
            r << QStringLiteral("la agencia recibió la anulación de %1-%2, que la empresa no tiene anulada").arg(a.serie, a.numero);
    }
    QDate anterior;
    for (int i = 0; i < recibidos.size(); ++i) {
        const Eslabon e = eslabon(recibidos[i]);
        const QDate fecha = QDate::fromString(e.fecha, QStringLiteral("dd-MM-yyyy"));
        // Dates must not go back from one message to the next; equal dates are fine. One that
        // cannot be read is invalid, and the comparison of the following message with it is
        // skipped.
        if (anterior.isValid() && fecha < anterior)
            r << QStringLiteral("la agencia recibió %1-%2 (%3) tras uno de fecha %4").arg(e.serie, e.numero, e.fecha,
                                                                                          anterior.toString(QStringLiteral("dd-MM-yyyy")));
        anterior = fecha;
        // A rectifying invoice counts against the sales, as the books count it.
        if (recibidos[i].contains("<FacturaRectificativa>")) {
            const auto m = QRegularExpression(QStringLiteral("<ImporteTotalFactura>(-?[0-9.]+)</ImporteTotalFactura>"))
                               .match(QString::fromUtf8(recibidos[i]));
            if (m.hasMatch() && m.captured(1).toDouble() > 0)
                r << QStringLiteral("la rectificativa %1-%2 se declaró por %3, en positivo").arg(e.serie, e.numero, m.captured(1));
        }
        // Each message must name as its predecessor the one received just before it. The first has
        // none in the list, so its link is not judged.
        if (i > 0) {
            const Eslabon p = eslabon(recibidos[i - 1]);
            if (e.serie_anterior != p.serie || e.numero_anterior != p.numero)
                r << QStringLiteral("el mensaje %1 (%2-%3) se encadena a %4-%5, no al recibido antes (%6-%7)")
                         .arg(i + 1)
                         .arg(e.serie, e.numero, e.serie_anterior, e.numero_anterior, p.serie, p.numero);
        }
    }
    // Every issued invoice and rectifying invoice reached the agency once, and the agency holds
    // no other: its messages are the company's issued numbers.
    std::map<std::pair<QString, QString>, int> en_agencia;
    for (const QByteArray& m : recibidos) {
        const Eslabon e = eslabon(m);
        ++en_agencia[{e.serie, e.numero}];
    }
    QStringList sin_enviar;
    for (const QVariantList& f : c.filas(QStringLiteral(
             "SELECT SerieE, NumeroE, 'factura ' || Numero FROM [Cabecera Facturas de Venta] WHERE COALESCE(NumeroE, 0) > 0 "
             "UNION ALL SELECT SerieE, NumeroE, 'rectificativa ' || Numero FROM [Cabecera Facturas Rectificativas de Venta] "
             "WHERE COALESCE(NumeroE, 0) > 0 ORDER BY 1, 2"))) {
        // The number is turned into plain digits to match the key built from the message text.
        // Found entries are erased below, so what is left in `en_agencia` after the loop are
        // invoices that the agency holds and the company did not issue. An entry received twice is
        // reported before it is erased.
        const auto it = en_agencia.find({n(f[0]), QString::number(f[1].toLongLong())});
        if (it == en_agencia.end()) {
            sin_enviar << QStringLiteral("%1 (%2-%3)").arg(n(f[2]), n(f[0]), QString::number(f[1].toLongLong()));
            continue;
        }
        if (it->second > 1) r << QStringLiteral("la agencia recibió %1-%2 %3 veces").arg(it->first.first, it->first.second).arg(it->second);
        en_agencia.erase(it);
    }
    if (!sin_enviar.isEmpty())
        r << QStringLiteral("%1 emitidas que la agencia no recibió: %2").arg(sin_enviar.size()).arg(sin_enviar.mid(0, 5).join(QStringLiteral(", ")));
    for (const auto& [clave, veces] : en_agencia)
        r << QStringLiteral("la agencia recibió %1-%2, que la empresa no tiene emitida").arg(clave.first, clave.second);
    // The company's chain head is the last message the agency took.
    const Filas cab = c.filas(QStringLiteral("SELECT SerieFacturaAnterior, NumFacturaAnterior FROM cadena"));
    if (recibidos.isEmpty()) {
        if (!cab.empty() && !n(cab[0][1]).isEmpty()) r << QStringLiteral("la cadena de la empresa tiene cabeza y la agencia nada");
        return r;
    }
    const Eslabon u = eslabon(recibidos.last());
    // The table of the chain may have several rows, and it is enough that one of them names the
    // last message. If none does, all the heads are listed in the message.
    bool hallada = false;
    for (const QVariantList& f : cab)
        if (n(f[0]) == u.serie && n(f[1]) == u.numero) hallada = true;
    if (!hallada) {
        QStringList cabezas;
        for (const QVariantList& f : cab) cabezas << n(f[0]) + QLatin1Char('-') + n(f[1]);
        r << QStringLiteral("la cabeza de la cadena de la empresa (%1) no es el último mensaje de la agencia (%2-%3)")
                 .arg(cabezas.join(", "), u.serie, u.numero);
    }
    return r;
}

// The fields of one VERI*FACTU record (its RegistroAlta or RegistroAnulacion) by their path under
// the record's element ("IDFactura/NumSerieFactura"), every occurrence in order.
struct CamposRegistro {
    QString raiz;   // "RegistroAlta" / "RegistroAnulacion"
    // Each path keeps all its occurrences because some fields repeat, such as the quota in each
    // part of the breakdown. `v` gives the first one, and empty text for an absent path, so absent
    // and blank look the same to callers.
    std::map<QString, QStringList> valores;
    QString error;  // what the reader could not read
    QString v(const char* ruta) const {
        const auto it = valores.find(QString::fromLatin1(ruta));
        return it == valores.end() || it->second.isEmpty() ? QString() : it->second.first();
    }
};

// Every record found in `xml` (a stored record, or a whole request), each read by its own fields.
std::vector<CamposRegistro> lee_registros(const QByteArray& xml) {
    std::vector<CamposRegistro> r;
    QXmlStreamReader rd(xml);
    // The record's own element is not pushed, so paths start below it: a NumSerieFactura inside
    // IDFactura is kept as "IDFactura/NumSerieFactura". For the same reason an end element met
    // with the stack empty is the end of the record itself.
    QStringList pila;   // the path under the record being read
    QString texto;
    bool dentro = false;
    while (!rd.atEnd()) {
        rd.readNext();
        if (rd.isStartElement()) {
            const QString nombre = rd.name().toString();
            if (!dentro && (nombre == QLatin1String("RegistroAlta") || nombre == QLatin1String("RegistroAnulacion"))) {
                dentro = true;
                r.push_back({});
                r.back().raiz = nombre;
                pila.clear();
            } else if (dentro) {
                pila << nombre;
            }
            // Text is dropped whenever an element opens or closes, so the text stored belongs to a
            // leaf and the spaces between tags do not reach its parent. An element with nothing
            // but blanks is not stored at all.
            texto.clear();
        } else if (rd.isCharacters() && dentro) {
            texto += rd.text();
        } else if (rd.isEndElement() && dentro) {
            if (pila.isEmpty()) {
                dentro = false;
            } else {
                if (!texto.trimmed().isEmpty()) r.back().valores[pila.join(QLatin1Char('/'))] << texto.trimmed();
                texto.clear();
                pila.removeLast();
            }
        }
    }
    // The error is attached to the last record read. When none was found, an empty record is added
    // to carry it, so a caller sees the error in either case and not just an empty list.
    if (rd.hasError()) {
        if (r.empty()) r.push_back({});
        r.back().error = rd.errorString();
    }
    return r;
}

// The AEAT's fingerprint of a record, from the fields it carries.
QString huella_de(const CamposRegistro& k) {
    // The names and order of the fields are part of the hashed text, and registration and
    // cancellation use different ones. The first record of a chain has no previous fingerprint and
    // leaves "Huella=" empty. All values go into one arg() call, which replaces them in a single
    // pass; chained calls could take a percent sign followed by a digit inside a value for a
    // marker.
    const bool alta = k.raiz == QLatin1String("RegistroAlta");
    const QString texto =
        alta ? QStringLiteral("IDEmisorFactura=%1&NumSerieFactura=%2&FechaExpedicionFactura=%3&TipoFactura=%4&CuotaTotal=%5"
                              "&ImporteTotal=%6&Huella=%7&FechaHoraHusoGenRegistro=%8")
                   .arg(k.v("IDFactura/IDEmisorFactura"), k.v("IDFactura/NumSerieFactura"),
                        k.v("IDFactura/FechaExpedicionFactura"), k.v("TipoFactura"), k.v("CuotaTotal"), k.v("ImporteTotal"),
                        k.v("Encadenamiento/RegistroAnterior/Huella"), k.v("FechaHoraHusoGenRegistro"))
             : QStringLiteral("IDEmisorFacturaAnulada=%1&NumSerieFacturaAnulada=%2&FechaExpedicionFacturaAnulada=%3"
                              "&Huella=%4&FechaHoraHusoGenRegistro=%5")
                   .arg(k.v("IDFactura/IDEmisorFacturaAnulada"), k.v("IDFactura/NumSerieFacturaAnulada"),
                        k.v("IDFactura/FechaExpedicionFacturaAnulada"), k.v("Encadenamiento/RegistroAnterior/Huella"),
                        k.v("FechaHoraHusoGenRegistro"));
    return QString::fromLatin1(QCryptographicHash::hash(texto.toUtf8(), QCryptographicHash::Sha256).toHex()).toUpper();
}

// The AEAT's schema of a send, compiled once from the tests' copy of its files.
_xmlSchema* esquema_verifactu() {
    // The static keeps the result for the life of the process, including a null if the compilation
    // fails: later calls do not try again. The caller tests for null and ends its check with a
    // message.
    static _xmlSchema* const e = compila_esquema_recursos(
        QStringLiteral(TARNEX_DATOS_FISCAL "/"),
        {QStringLiteral("verifactu/offline-SuministroLR.xsd"), QStringLiteral("verifactu/SuministroLR.xsd"),
         QStringLiteral("verifactu/SuministroInformacion.xsd"), QStringLiteral("xmldsig/xmldsig-core-schema.xsd")});
    return e;
}

// Reserved characters are escaped, so a series like "A/12" becomes "A%2F12". The QR address kept
// in the invoice header is compared as exact text, so it has to be encoded in the same way.
QString codifica_qr(const QString& v) { return QString::fromLatin1(QUrl::toPercentEncoding(v)); }

QStringList cadena_verifactu(Contexto& x) {
    QStringList r;
    if (!x.aeat) return r;
    Conductor& c = *x.c;
    const QString tabla = QStringLiteral("Registros VeriFactu");
    // The fields stay as text because they are compared literally with the XML: "12.1" and "12.10"
    // count as different. `campos` is what the XML says, and the others are what the row's columns
    // say.
    struct Registro {
        QString fichero;
        qint64 id = 0, orden = 0;
        QString cadena, tipo_documento, operacion, nif, num_serie, fecha, tipo_factura, cuota, importe, huella, anterior,
            fecha_hora, subsanacion, estado, codigo, descripcion;
        qint32 numero = 0;
        CamposRegistro campos;
        QByteArray xml;
        QString nombre() const {
            return QStringLiteral("registro %1 de %2 (%3 %4)").arg(id).arg(fichero, operacion, num_serie);
        }
    };
    // Holds the whole chain across files in the order read: earlier years, the open company, later
    // years. Neighbours in this vector are neighbours in the chain. Further down, maps keep
    // pointers to its elements, so nothing may be added once those are built.
    std::vector<Registro> registros;
    qint64 orden_fichero = 0;   // the highest order of the files before
    const auto lee = [&](const QString& fichero, const QStringList& cols, const Filas& filas) {
        // A company file without the table is a disagreement by itself, whether it is the open one
        // or that of another year. Its rows add nothing to the chain, and the reading of the other
        // files goes on.
        if (cols.isEmpty()) return void(r << QStringLiteral("%1 no tiene la tabla de registros").arg(fichero));
        const auto col = [&](const QVariantList& f, const char* nombre) {
            return f.value(posicion(cols, QString::fromLatin1(nombre))).toString();
        };
        const int h = posicion(cols, QStringLiteral("hash"));
        qint64 mayor = orden_fichero;
        for (const QVariantList& f : filas) {
            Registro g;
            g.fichero = fichero;
            g.id = col(f, "ID").toLongLong();
            g.orden = col(f, "Orden").toLongLong();
            g.cadena = col(f, "Cadena");
            g.tipo_documento = col(f, "TipoDocumento");
            g.numero = col(f, "Numero").toInt();
            g.operacion = col(f, "Operacion");
            g.nif = col(f, "IDEmisorFactura");
            g.num_serie = col(f, "NumSerieFactura");
            g.fecha = col(f, "FechaExpedicionFactura");
            g.tipo_factura = col(f, "TipoFactura");
            g.cuota = col(f, "CuotaTotal");
            g.importe = col(f, "ImporteTotal");
            g.huella = col(f, "Huella");
            g.anterior = col(f, "HuellaAnterior");
            g.fecha_hora = col(f, "FechaHoraHusoGenRegistro");
            g.subsanacion = col(f, "Subsanacion");
            g.estado = col(f, "Estado");
            g.codigo = col(f, "Codigo");
            g.descripcion = col(f, "Descripcion");
            g.xml = col(f, "Xml").toUtf8();
            // The stored XML must hold exactly one record and read without error. Otherwise
            // `campos` stays empty, and the row goes into the chain anyway so that its neighbours
            // can still be judged; its own comparisons with the XML will then also give messages.
            const std::vector<CamposRegistro> k = lee_registros(g.xml);
            if (k.size() != 1 || !k[0].error.isEmpty())
                r << QStringLiteral("%1: su XML no se lee como un registro (%2)").arg(g.nombre(), k.empty() ? QString() : k[0].error);
            else
                g.campos = k[0];
            if (h < 0 || f.value(h).toString().isEmpty()) r << QStringLiteral("%1 sin sello").arg(g.nombre());
            else if (sello(f, cols, {}) != f.value(h).toString()) r << QStringLiteral("%1: el sello no se corresponde").arg(g.nombre());
            // The order is held against the highest one of the files before, not against the
            // previous row; that limit moves on only after a whole file has been read. If last
            // year ended at 40, every record of this year must be 41 or more. For the first file
            // the limit is 0.
            if (g.orden <= orden_fichero)
                r << QStringLiteral("%1: orden %2 en la cadena, no después de los de la empresa del año anterior (%3)")
                         .arg(g.nombre()).arg(g.orden).arg(orden_fichero);
            mayor = std::max(mayor, g.orden);
            registros.push_back(std::move(g));
        }
        orden_fichero = mayor;
    };
    for (const QString& f : x.empresas_anteriores) {
        pruebas::SqliteDirecta s(f);
        const QStringList cols = s.columnas(tabla);
        lee(QFileInfo(f).fileName(), cols, cols.isEmpty() ? Filas{} : s.filas(QStringLiteral("SELECT %1 FROM [%2] ORDER BY Orden").arg(lista_columnas(cols), tabla)));
    }
    const QString abierta = QFileInfo(c.ruta_empresa()).fileName();
    // With `fin_abierta` this marks the stretch of the vector that belongs to the open company.
    // The chain is judged whole, but only this stretch is matched with the open company's
    // documents further down.
    const std::size_t primero_abierta = registros.size();
    {
        const QStringList cols = c.columnas(tabla);
        lee(abierta, cols, cols.isEmpty() ? Filas{} : c.filas(QStringLiteral("SELECT %1 FROM [%2] ORDER BY Orden").arg(lista_columnas(cols), tabla)));
    }
    const std::size_t fin_abierta = registros.size();
    for (const QString& f : x.empresas_posteriores) {
        pruebas::SqliteDirecta s(f);
        const QStringList cols = s.columnas(tabla);
        lee(QFileInfo(f).fileName(), cols, cols.isEmpty() ? Filas{} : s.filas(QStringLiteral("SELECT %1 FROM [%2] ORDER BY Orden").arg(lista_columnas(cols), tabla)));
    }

    // The chain: one, unbroken, in the order the records were generated; each record's fields are
    // its XML's, its fingerprint that of its fields, its XML within the AEAT's schema.
    std::set<QString> cadenas;
    std::set<QString> huellas;
    for (std::size_t i = 0; i < registros.size(); ++i) {
        const Registro& g = registros[i];
        const CamposRegistro& k = g.campos;
        cadenas.insert(g.cadena);
        const bool alta = g.operacion == QLatin1String("Alta");
        if (k.raiz != (alta ? QLatin1String("RegistroAlta") : QLatin1String("RegistroAnulacion")))
            r << QStringLiteral("%1: su XML es un %2").arg(g.nombre(), k.raiz);
        // Registration and cancellation name the issuer, number and date with different elements,
        // so the path depends on the operation. Each pair is the value of the row and that of its
        // XML, and any difference of text is reported.
        const std::pair<QString, QString> iguales[] = {
            {g.nif, k.v(alta ? "IDFactura/IDEmisorFactura" : "IDFactura/IDEmisorFacturaAnulada")},
            {g.num_serie, k.v(alta ? "IDFactura/NumSerieFactura" : "IDFactura/NumSerieFacturaAnulada")},
            {g.fecha, k.v(alta ? "IDFactura/FechaExpedicionFactura" : "IDFactura/FechaExpedicionFacturaAnulada")},
            {g.huella, k.v("Huella")},
            {g.anterior, k.v("Encadenamiento/RegistroAnterior/Huella")},
            {g.fecha_hora, k.v("FechaHoraHusoGenRegistro")},
        };
        for (const auto& [fila, xml] : iguales)
            if (fila != xml) r << QStringLiteral("%1: la fila dice %2 y su XML %3").arg(g.nombre(), fila, xml);
        if (alta)
            for (const auto& [campo, fila] : {std::pair{"TipoFactura", g.tipo_factura}, std::pair{"CuotaTotal", g.cuota},
                                              std::pair{"ImporteTotal", g.importe}})
                if (fila != k.v(campo))
                    r << QStringLiteral("%1: %2 %3 en la fila y %4 en su XML").arg(g.nombre(), QString::fromLatin1(campo), fila, k.v(campo));
        // The fingerprint is recomputed from the XML's fields and compared with the one inside
        // that XML. That the row carries the same one was tested above, so the three agree when no
        // message appears.
        if (const QString calculada = huella_de(k); calculada != k.v("Huella"))
            r << QStringLiteral("%1: su Huella %2 no es la de sus datos (%3)").arg(g.nombre(), k.v("Huella"), calculada);
        if (!huellas.insert(g.huella).second) r << QStringLiteral("%1: su Huella la tiene otro registro").arg(g.nombre());
        const bool primer = k.v("Encadenamiento/PrimerRegistro") == QLatin1String("S");
        // Only the very first record of all files may say it is the first, and it must name no
        // predecessor. The first record of a new year's company has an index above 0, so it has to
        // link to the last one of the year before.
        if (i == 0 && (!primer || !g.anterior.isEmpty()))
            r << QStringLiteral("%1: el primero de la cadena no es PrimerRegistro").arg(g.nombre());
        if (i > 0) {
            const Registro& p = registros[i - 1];
            if (primer) r << QStringLiteral("%1: un segundo PrimerRegistro en la cadena").arg(g.nombre());
            if (g.anterior != p.huella || k.v("Encadenamiento/RegistroAnterior/Huella") != p.huella)
                r << QStringLiteral("%1: su registro anterior es %2, no el generado antes (%3, Huella %4)")
                         .arg(g.nombre(), g.anterior, p.nombre(), p.huella);
            if (k.v("Encadenamiento/RegistroAnterior/NumSerieFactura") != p.num_serie ||
                k.v("Encadenamiento/RegistroAnterior/FechaExpedicionFactura") != p.fecha ||
                k.v("Encadenamiento/RegistroAnterior/IDEmisorFactura") != p.nif)
                r << QStringLiteral("%1: su registro anterior nombra %2 %3, no %4 %5").arg(g.nombre(),
                         k.v("Encadenamiento/RegistroAnterior/NumSerieFactura"),
                         k.v("Encadenamiento/RegistroAnterior/FechaExpedicionFactura"), p.num_serie, p.fecha);
        }
        if (alta) {
            // The totals are the breakdown's: quotas and surcharges, and those with the bases.
            Decimal cuotas, total;
            // With a base of 100.00, a quota of 21.00 and a surcharge of 5.20, CuotaTotal must be
            // 26.20 and ImporteTotal 126.20. Absent fields add nothing, so a breakdown without a
            // surcharge needs no special case.
            for (const char* campo : {"Desglose/DetalleDesglose/CuotaRepercutida", "Desglose/DetalleDesglose/CuotaRecargoEquivalencia"})
                for (const QString& v : k.valores.count(QString::fromLatin1(campo)) ? k.valores.at(QString::fromLatin1(campo)) : QStringList{})
                    cuotas += Decimal::de(v.toDouble());
            total = cuotas;
            if (k.valores.count(QStringLiteral("Desglose/DetalleDesglose/BaseImponibleOimporteNoSujeto")))
                for (const QString& v : k.valores.at(QStringLiteral("Desglose/DetalleDesglose/BaseImponibleOimporteNoSujeto")))
                    total += Decimal::de(v.toDouble());
            if (!casi(cuotas.a_double(), k.v("CuotaTotal").toDouble()) || !casi(total.a_double(), k.v("ImporteTotal").toDouble()))
                r << QStringLiteral("%1: CuotaTotal %2 e ImporteTotal %3, y su desglose da %4 y %5")
                         .arg(g.nombre(), k.v("CuotaTotal"), k.v("ImporteTotal"))
                         .arg(cuotas.a_double(), 0, 'f', 2).arg(total.a_double(), 0, 'f', 2);
        }
        // Validation is remembered by the hash of the XML, in the context, so later runs do not
        // repeat it for records that did not change. Only XML that passed is remembered; one that
        // failed is validated and reported again on each run.
        const QByteArray digesto = QCryptographicHash::hash(g.xml, QCryptographicHash::Sha256);
        if (!x.registros_validados.count(digesto)) {
            _xmlSchema* e = esquema_verifactu();
            if (!e) return r << QStringLiteral("el esquema de VERI*FACTU de las pruebas no se compila");
            // The schema describes a complete send, so the record is wrapped in a minimal one,
            // with the issuer's NIF in the header and the sum and sum1 prefixes declared on the
            // root. The name EMPRESA is just a filler for a field of the header.
            const QByteArray envio =
                QByteArrayLiteral("<sum:RegFactuSistemaFacturacion xmlns:sum=\"https://www2.agenciatributaria.gob.es/static_files/"
                                  "common/internet/dep/aplicaciones/es/aeat/tike/cont/ws/SuministroLR.xsd\" xmlns:sum1=\"https://"
                                  "www2.agenciatributaria.gob.es/static_files/common/internet/dep/aplicaciones/es/aeat/tike/cont/ws/"
                                  "SuministroInformacion.xsd\"><sum:Cabecera><sum1:ObligadoEmision><sum1:NombreRazon>EMPRESA"
                                  "</sum1:NombreRazon><sum1:NIF>") +
                g.nif.toUtf8() + QByteArrayLiteral("</sum1:NIF></sum1:ObligadoEmision></sum:Cabecera><sum:RegistroFactura>") + g.xml +
                QByteArrayLiteral("</sum:RegistroFactura></sum:RegFactuSistemaFacturacion>");
            // There are three outcomes: no value when the text could not be read as XML, an empty
            // list when it complies with the schema, and otherwise the failures, cut to 300
            // characters in the message.
            const std::optional<QStringList> fallos = incumplimientos_esquema(e, envio);
            if (!fallos) r << QStringLiteral("%1: su XML no es XML").arg(g.nombre());
            else if (!fallos->isEmpty()) r << QStringLiteral("%1 fuera del esquema: %2").arg(g.nombre(), fallos->join(QStringLiteral("; ")).left(300));
            else x.registros_validados.insert(digesto);
        }
        // Three states are accepted in silence. Any other gives a message with its code and
        // description, including AceptadoConErrores, which further down still counts as a record
        // that the AEAT holds.
        if (g.estado != QLatin1String("Correcto") && g.estado != QLatin1String("Pendiente") && g.estado != QLatin1String("Enviando"))
            r << QStringLiteral("%1 quedó %2 %3: %4").arg(g.nombre(), g.estado, g.codigo, g.descripcion.left(200));
    }
    if (cadenas.size() > 1) r << QStringLiteral("registros en %1 cadenas: %2").arg(cadenas.size()).arg(QStringList(cadenas.begin(), cadenas.end()).join(", "));

    // Every issued invoice and rectifying invoice of the open company has its alta, once (a
    // correction or a cancellation is another record), for its date and its amount, and the QR on
    // its header names it; no record is of a document not issued.
    std::map<std::pair<QString, qint32>, std::vector<const Registro*>> por_documento;
    for (std::size_t i = primero_abierta; i < fin_abierta; ++i)
        por_documento[{registros[i].tipo_documento, registros[i].numero}].push_back(&registros[i]);
    QStringList sin_registro;
    for (const QString& tipo : {Facturas, Rectificativas}) {
        if (!hay_tabla(c, QStringLiteral("Cabecera ") + tipo)) continue;
        for (const QVariantList& f : c.filas(QStringLiteral("SELECT Numero, SerieE, NumeroE, strftime('%d-%m-%Y', Fecha), "
                                                            "COALESCE(QrVerifactu, '') FROM [Cabecera %1] WHERE COALESCE(NumeroE, 0) > 0 "
                                                            "ORDER BY Numero").arg(tipo))) {
            const qint32 numero = f[0].toInt();
            const QString doc = QStringLiteral("%1 %2 (%3-%4)").arg(tipo == Facturas ? QStringLiteral("factura") : QStringLiteral("rectificativa"))
                                    .arg(numero).arg(n(f[1])).arg(f[2].toLongLong());
            const auto it = por_documento.find({tipo, numero});
            if (it == por_documento.end()) {
                sin_registro << doc;
                continue;
            }
            // Corrections are registrations with Subsanacion filled in. They do not count toward
            // the single registration required, but the last of all, correction or not, is
            // `ultima`, whose data the QR must carry. If `altas` has an element, `ultima` is set;
            // when it has none, the loop moves on before using either.
            std::vector<const Registro*> altas;
            const Registro* ultima = nullptr;
            for (const Registro* g : it->second)
                if (g->operacion == QLatin1String("Alta")) {
                    if (g->subsanacion.isEmpty()) altas.push_back(g);
                    ultima = g;
                }
            // Taking out each document found leaves in the map the records of documents that were
            // not issued, reported after the loop. The pointers gathered above stay valid, as they
            // point into `registros` and not into the map.
            por_documento.erase(it);
            if (altas.size() != 1) {
                r << QStringLiteral("%1 con %2 registros de alta").arg(doc).arg(altas.size());
                if (altas.empty()) continue;
            }
            const Registro& a = *altas.front();
            if (a.fecha != n(f[3])) r << QStringLiteral("%1 de %2, su registro de %3").arg(doc, n(f[3]), a.fecha);
            // A rectifying invoice declares the difference: its total, against the sales.
            const double total = total_recalculado(c, tipo, numero, false) * (tipo == Rectificativas ? -1 : 1);
            if (!casi(a.importe.toDouble(), total))
                r << QStringLiteral("%1: su registro declara ImporteTotal %2 y la factura suma %3").arg(doc, a.importe).arg(total, 0, 'f', 2);
            // A single arg() call with all the values is needed here: an encoded value may contain
            // "%2F", and in chained calls its "%2" would be taken for the second marker. The host
            // depends on whether the context works against the test environment.
            const QString qr = QStringLiteral("https://%1/wlpl/TIKE-CONT/ValidarQR?nif=%2&numserie=%3&fecha=%4&importe=%5")
                                   .arg(x.aeat_pre ? QStringLiteral("prewww2.aeat.es") : QStringLiteral("www2.agenciatributaria.gob.es"),
                                        codifica_qr(ultima->nif), codifica_qr(ultima->num_serie), codifica_qr(ultima->fecha),
                                        codifica_qr(ultima->importe));
            if (n(f[4]) != qr) r << QStringLiteral("%1: el QR de la cabecera es «%2», el de su registro «%3»").arg(doc, n(f[4]), qr);
        }
    }
    if (!sin_registro.isEmpty())
        r << QStringLiteral("%1 emitidas sin registro VERI*FACTU: %2").arg(sin_registro.size()).arg(sin_registro.mid(0, 5).join(QStringLiteral(", ")));
    for (const auto& [doc, regs] : por_documento)
        r << QStringLiteral("%1 de %2 %3, que no está emitido").arg(regs.front()->nombre(), doc.first).arg(doc.second);

    // What the AEAT holds: each record the company has as taken, with the amounts it was sent;
    // each invoice declared once (besides its corrections), and nothing the company never made.
    const Contexto::Aeat aeat = x.aeat();
    // If the same record was sent in several requests, the last one read stays. Records without a
    // fingerprint are ignored, as there is nothing to find them by.
    std::map<QString, CamposRegistro> enviados;   // by fingerprint, as the requests carried them
    for (const QByteArray& p : aeat.peticiones)
        for (CamposRegistro& k : lee_registros(p))
            if (!k.v("Huella").isEmpty()) enviados[k.v("Huella")] = std::move(k);
    // An invoice is its issuer, its number and its date, as the AEAT keys it.
    std::map<QString, int> tenidas;   // fingerprint -> times held
    std::map<QString, int> altas_tenidas;   // "NumSerieFactura (date)" -> held altas
    // Each entry is split by "|" into invoice number, operation, fingerprint and state, in that
    // order. Entries not accepted are skipped, so a rejected attempt followed by an accepted one
    // counts once.
    for (const QString& l : aeat.recibidos) {
        const QString estado = l.section(QLatin1Char('|'), 3, 3);
        if (estado != QLatin1String("Correcto") && estado != QLatin1String("AceptadoConErrores")) continue;
        const QString huella = l.section(QLatin1Char('|'), 2, 2);
        ++tenidas[huella];
        const auto e = enviados.find(huella);
        if (l.section(QLatin1Char('|'), 1, 1) == QLatin1String("Alta"))
            ++altas_tenidas[l.section(QLatin1Char('|'), 0, 0) + QStringLiteral(" (") +
                            (e == enviados.end() ? QString() : e->second.v("IDFactura/FechaExpedicionFactura")) + QLatin1Char(')')];
    }
    // The key is the number followed by the date in brackets, written exactly as for
    // altas_tenidas, because the two maps are crossed below. The corrections of all the files are
    // counted, not just those of the open company.
    std::map<QString, int> correcciones;
    std::map<QString, const Registro*> por_huella;
    for (const Registro& g : registros) {
        por_huella[g.huella] = &g;
        if (g.operacion == QLatin1String("Alta") && !g.subsanacion.isEmpty())
            ++correcciones[g.num_serie + QStringLiteral(" (") + g.fecha + QLatin1Char(')')];
    }
    QStringList perdidos;
    for (const Registro& g : registros) {
        if (g.estado != QLatin1String("Correcto") && g.estado != QLatin1String("AceptadoConErrores") &&
            g.estado != QLatin1String("Duplicado"))
            continue;
        // A record the company takes as accepted, or as a duplicate, must be among those held. The
        // ones not found are reported together, with five as a sample; for the rest, the amounts
        // of the request that carried them are compared as text with the row's.
        const auto t = tenidas.find(g.huella);
        if (t == tenidas.end()) {
            perdidos << g.nombre();
            continue;
        }
        if (t->second > 1) r << QStringLiteral("la AEAT tomó %1 %2 veces").arg(g.nombre()).arg(t->second);
        const auto e = enviados.find(g.huella);
        if (e == enviados.end()) {
            r << QStringLiteral("la AEAT tiene %1 y ninguna petición lo llevó").arg(g.nombre());
        } else if (g.operacion == QLatin1String("Alta") &&
                   (e->second.v("ImporteTotal") != g.importe || e->second.v("CuotaTotal") != g.cuota)) {
            r << QStringLiteral("la AEAT tiene %1 por %2 (cuota %3), el registro dice %4 (cuota %5)")
                     .arg(g.nombre(), e->second.v("ImporteTotal"), e->second.v("CuotaTotal"), g.importe, g.cuota);
        }
    }
    if (!perdidos.isEmpty())
        r << QStringLiteral("la AEAT no tiene %1 registros que la empresa da por aceptados: %2")
                 .arg(perdidos.size()).arg(perdidos.mid(0, 5).join(QStringLiteral(", ")));
    // An invoice may be held once plus once for each correction: with one correction, two are
    // expected and a third gives a message.
    for (const auto& [num, veces] : altas_tenidas)
        if (veces > 1 + correcciones[num]) r << QStringLiteral("la AEAT tiene la factura %1 declarada %2 veces").arg(num).arg(veces);
    for (const auto& [huella, veces] : tenidas)
        if (!por_huella.count(huella)) r << QStringLiteral("la AEAT tiene un registro (Huella %1) que ninguna empresa generó").arg(huella);
    return r;
}

// A bank file of fixed-width records: its debits, its totals and the company's receipts agree.
QStringList fichero_plano(Conductor& c, const FicheroRemesa& f) {
    QStringList r;
    QFile fichero(f.ruta);
    if (!fichero.open(QIODevice::ReadOnly)) return {f.ruta + QStringLiteral(" no se puede leer")};
    // The file is decoded as Latin-1 so that one byte is one character. The fields below are taken
    // by position, and a multibyte decoding would shift everything after an accented letter.
    const QStringList registros = QString::fromLatin1(fichero.readAll()).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
    const bool csb = f.tipo == FicheroRemesa::Tipo::Csb19;
    qint64 adeudos = 0, cuenta = 0;
    QList<qint64> totales;
    for (const QString& g : registros) {
        if (csb ? g.startsWith(QLatin1String("5680")) : g.startsWith(QLatin1String("03"))) {
            // Amounts are whole cents, so they are added as integers with no rounding. Both
            // formats start the amount at position 88, with 10 digits in one and 11 in the other.
            // Records of other kinds match no branch and are ignored.
            adeudos += g.mid(88, csb ? 10 : 11).toLongLong();
            ++cuenta;
        } else if (csb && (g.startsWith(QLatin1String("5880")) || g.startsWith(QLatin1String("5980")))) {
            totales << g.mid(88, 10).toLongLong();
        } else if (!csb && g.startsWith(QLatin1String("99"))) {
            totales << g.mid(2, 17).toLongLong();
            if (g.mid(19, 8).toLongLong() != cuenta)
                r << QStringLiteral("%1: el total cuenta %2 adeudos y hay %3").arg(f.ruta, g.mid(19, 8)).arg(cuenta);
        }
    }
    QStringList numeros;
    // The receipts are looked up by number in the company, and with none the query asks for number
    // 0 so that the list in the SQL is not empty. The count found is compared with the debits, so
    // a receipt that the company no longer has shows up as a difference.
    for (qint32 n : f.recibos) numeros << QString::number(n);
    const Filas suma = c.filas(QStringLiteral("SELECT count(*), COALESCE(sum(Importe), 0) FROM [Recibos de Clientes] WHERE Numero IN (%1)")
                                   .arg(numeros.isEmpty() ? QStringLiteral("0") : numeros.join(',')));
    // The sum of the doubles is rounded as a decimal before it is turned into cents, so the noise
    // of the addition cannot move it; 12.34 gives 1234.
    const qint64 centimos = std::llround(redondea_decimal(suma[0][1].toDouble(), 2) * 100);
    if (cuenta != suma[0][0].toLongLong())
        r << QStringLiteral("%1: %2 adeudos para %3 recibos").arg(f.ruta).arg(cuenta).arg(n(suma[0][0]));
    if (adeudos != centimos)
        r << QStringLiteral("%1: los adeudos suman %2 céntimos, los recibos %3").arg(f.ruta).arg(adeudos).arg(centimos);
    if (totales.isEmpty()) r << QStringLiteral("%1 sin registro de totales").arg(f.ruta);
    for (qint64 t : totales)
        if (t != adeudos) r << QStringLiteral("%1: un total dice %2 céntimos y los adeudos suman %3").arg(f.ruta).arg(t).arg(adeudos);
    return r;
}

// The SEPA file: valid against the schema, and its count and sum those of the company's receipts.
QStringList ficheros(Contexto& x) {
    QStringList r;
    Conductor& c = *x.c;
    // The counter lives in the context, so each file is examined once however many times the
    // checks run, and its receipts are compared as they stand at that moment. The loops for
    // journals and spreadsheets below work the same way. Files with an empty path are passed over
    // but still counted.
    for (; x.remesas_vistas < x.remesas.size(); ++x.remesas_vistas) {
        const FicheroRemesa& f = x.remesas[x.remesas_vistas];
        if (f.ruta.isEmpty()) continue;
        if (f.tipo != FicheroRemesa::Tipo::Sepa) {
            r << fichero_plano(c, f);
            continue;
        }
        // The schema validation is left to the external program xmllint, without network access
        // and with up to a minute to finish. Its error output goes into the message, cut to 400
        // characters.
        QProcess p;
        p.start(QStringLiteral("xmllint"), {QStringLiteral("--noout"), QStringLiteral("--nonet"), QStringLiteral("--schema"),
                                            x.esquema_sepa, f.ruta});
        p.waitForFinished(60000);
        if (p.exitCode() != 0)
            r << QStringLiteral("%1 no valida: %2").arg(f.ruta, QString::fromUtf8(p.readAllStandardError()).left(400));
        QFile fichero(f.ruta);
        fichero.open(QIODevice::ReadOnly);
        const QString xml = QString::fromUtf8(fichero.readAll());
        // Gives the first capture of the pattern, or empty text if nothing matches. For the count
        // and the sum that is the first one in the file; any later repetition is not looked at.
        const auto uno = [&](const char* patron) {
            const auto m = QRegularExpression(QString::fromLatin1(patron)).match(xml);
            return m.hasMatch() ? m.captured(1) : QString();
        };
        QStringList numeros;
        for (qint32 n : f.recibos) numeros << QString::number(n);
        const Filas suma = c.filas(QStringLiteral("SELECT count(*), COALESCE(sum(Importe), 0) FROM [Recibos de Clientes] WHERE Numero IN (%1)")
                                       .arg(numeros.join(',')));
        const double total = redondea_decimal(suma[0][1].toDouble(), 2);
        if (uno("<NbOfTxs>(\\d+)</NbOfTxs>") != n(suma[0][0]))
            r << QStringLiteral("%1: %2 adeudos, la empresa tiene %3 recibos").arg(f.ruta, uno("<NbOfTxs>(\\d+)</NbOfTxs>"), n(suma[0][0]));
        if (!casi(uno("<CtrlSum>([0-9.]+)</CtrlSum>").toDouble(), total))
            r << QStringLiteral("%1: suma %2, los recibos suman %3").arg(f.ruta, uno("<CtrlSum>([0-9.]+)</CtrlSum>")).arg(total, 0, 'f', 2);
        // Message and payment ids never repeat an earlier file's.
        for (const char* id : {"<MsgId>([^<]+)</MsgId>", "<PmtInfId>([^<]+)</PmtInfId>"}) {
            const QString v = uno(id);
            if (!x.ids_sepa.insert(v).second) r << QStringLiteral("%1 repite el identificador %2").arg(f.ruta, v);
        }
        double suma_lineas = 0;
        // The individual debits are added up as well, since a declared sum could match the
        // receipts while the debits do not.
        auto it = QRegularExpression(QStringLiteral("<InstdAmt[^>]*>([0-9.]+)</InstdAmt>")).globalMatch(xml);
        while (it.hasNext()) suma_lineas += it.next().captured(1).toDouble();
        if (!casi(suma_lineas, total))
            r << QStringLiteral("%1: los adeudos suman %2, los recibos %3").arg(f.ruta).arg(suma_lineas, 0, 'f', 2).arg(total, 0, 'f', 2);
    }
    // Journal files: every entry balances, and the clients' debits are the invoices' totals.
    for (; x.diarios_vistos < x.diarios.size(); ++x.diarios_vistos) {
        const Contexto::Diario& d = x.diarios[x.diarios_vistos];
        QString error;
        const std::vector<QVariantMap> filas = c.lee_dbf(d.ruta, &error);
        if (!error.isEmpty()) {
            r << error;
            continue;
        }
        // Debits and credits are kept apart by entry number so that each entry can be tested for
        // balance. At the same time the rows of accounts that begin with 430 add their debit less
        // their credit to the clients' sum, which has to equal the recomputed totals of the
        // invoices in the number range, both ends included.
        std::map<qint64, std::pair<double, double>> asientos;
        std::map<qint64, QString> factura_de;
        double clientes = 0;
        for (const QVariantMap& f : filas) {
            auto& a = asientos[f.value(QStringLiteral("ASIEN")).toLongLong()];
            factura_de[f.value(QStringLiteral("ASIEN")).toLongLong()] = f.value(QStringLiteral("FACTURA")).toString();
            a.first += f.value(QStringLiteral("EURODEBE")).toDouble();
            a.second += f.value(QStringLiteral("EUROHABER")).toDouble();
            if (f.value(QStringLiteral("SUBCTA")).toString().startsWith(QLatin1String("430")))
                clientes += f.value(QStringLiteral("EURODEBE")).toDouble() - f.value(QStringLiteral("EUROHABER")).toDouble();
        }
        for (const auto& [asiento, sumas] : asientos)
            if (!casi(sumas.first, sumas.second))
                r << QStringLiteral("%1: el asiento %2 (factura %3) no cuadra (debe %4, haber %5)")
                         .arg(d.ruta)
                         .arg(asiento)
                         .arg(factura_de[asiento])
                         .arg(sumas.first, 0, 'f', 2)
                         .arg(sumas.second, 0, 'f', 2);
        double facturas = 0;
        for (const QVariantList& f : c.filas(QStringLiteral("SELECT Numero FROM [Cabecera Facturas de Venta] WHERE Numero BETWEEN %1 AND %2%3")
                                                 .arg(d.desde)
                                                 .arg(d.hasta)
                                                 .arg(vigentes(c, Facturas))))
            facturas += total_recalculado(c, Facturas, f[0].toInt());
        if (filas.empty()) r << QStringLiteral("%1 sin asientos").arg(d.ruta);
        if (!casi(clientes, facturas))
            r << QStringLiteral("%1: los clientes suman %2 y las facturas %3").arg(d.ruta).arg(clientes, 0, 'f', 2).arg(facturas, 0, 'f', 2);
    }
    // Spreadsheet links: every entry balances, the clients' debits and the suppliers' credits are
    // the invoices' totals; a VAT book's totals are the invoices' totals.
    for (; x.hojas_vistas < x.hojas.size(); ++x.hojas_vistas) {
        const Contexto::Hoja& h = x.hojas[x.hojas_vistas];
        QString error;
        const Filas filas = c.lee_xlsx(h.ruta, &error);
        if (!error.isEmpty()) {
            r << error;
            continue;
        }
        // The first row holds the headings, so fewer than two rows means a sheet with no data. The
        // loops below start at row 1 for the same reason.
        if (filas.size() < 2) {
            r << QStringLiteral("%1 sin filas").arg(h.ruta);
            continue;
        }
        const auto suma_de = [&](const QString& tipo) {
            // The last day is taken in by asking for dates before the following one. A date stored
            // with a time, such as 31 March at 10:00, sorts after the bare text of 31 March and
            // would be lost with a plain "up to" comparison.
            double s = 0;
            for (const QVariantList& f : c.filas(QStringLiteral("SELECT Numero FROM [Cabecera %1] WHERE Fecha >= '%2' AND Fecha < '%3'%4")
                                                     .arg(tipo, h.desde.toString(Qt::ISODate), h.hasta.addDays(1).toString(Qt::ISODate),
                                                          vigentes(c, tipo))))
                s += total_recalculado(c, tipo, f[0].toInt());
            return s;
        };
        if (h.tipo == Contexto::Hoja::Tipo::Apuntes) {
            std::map<QString, std::pair<double, double>> asientos;
            double clientes = 0, proveedores = 0;
            for (std::size_t i = 1; i < filas.size(); ++i) {
                const QVariantList& f = filas[i];
                // A sales and a purchase invoice can have the same number, so the class is put
                // before it in the key; without it, two entries would be mixed and could hide each
                // other's imbalance. The class comes from how the text in column 6 begins.
                const QString clase = celda_texto(f.value(6)).startsWith(QLatin1String("Su")) ? QStringLiteral("compra ")
                                                                                              : QStringLiteral("venta ");
                auto& a = asientos[clase + celda_texto(f.value(7))];
                const double debe = celda_numero(f.value(8)), haber = celda_numero(f.value(9));
                a.first += debe;
                a.second += haber;
                const QString cuenta = celda_texto(f.value(4));
                // Clients grow by the debit and suppliers by the credit, so the subtraction is
                // reversed and both sums come out positive, comparable with the invoices' totals.
                if (cuenta.startsWith(QLatin1String("430"))) clientes += debe - haber;
                if (cuenta.startsWith(QLatin1String("400"))) proveedores += haber - debe;
            }
            for (const auto& [asiento, sumas] : asientos)
                if (!casi(sumas.first, sumas.second))
                    r << QStringLiteral("%1: el asiento de la factura de %2 no cuadra (debe %3, haber %4)%5")
                             .arg(h.ruta, asiento)
                             .arg(sumas.first, 0, 'f', 2)
                             .arg(sumas.second, 0, 'f', 2)
                             .arg(std::fabs(std::fabs(sumas.first - sumas.second) - 0.01) < 0.001
                                      ? QStringLiteral(": la «Base Imponible» suma las bases de cada tipo redondeadas "
                                                       "y el «Total» redondea su suma")
                                      : QString());
            const double ventas = suma_de(Facturas), compras = suma_de(QStringLiteral("Facturas de Compra"));
            if (!casi(clientes, ventas))
                r << QStringLiteral("%1: los clientes suman %2 y las facturas %3").arg(h.ruta).arg(clientes, 0, 'f', 2).arg(ventas, 0, 'f', 2);
            if (!casi(proveedores, compras))
                r << QStringLiteral("%1: los proveedores suman %2 y las facturas de compra %3").arg(h.ruta).arg(proveedores, 0, 'f', 2).arg(compras, 0, 'f', 2);
        } else {
            const bool repercutido = h.tipo == Contexto::Hoja::Tipo::IvaRepercutido;
            // The column is found by its heading and not by position. If the heading is absent the
            // index is -1, the cells read as 0, and the test below gives the message even when the
            // invoices also add up to 0.
            const int columna = filas[0].indexOf(QStringLiteral("TOTAL"));
            double libro = 0;
            for (std::size_t i = 1; i < filas.size(); ++i) libro += celda_numero(filas[i].value(columna));
            const double facturas = suma_de(repercutido ? Facturas : QStringLiteral("Facturas de Compra"));
            if (columna < 0 || !casi(libro, facturas))
                r << QStringLiteral("%1: el libro suma %2 y las facturas %3").arg(h.ruta).arg(libro, 0, 'f', 2).arg(facturas, 0, 'f', 2);
        }
    }
    // The VAT book report: each invoice's total is its total, every invoice of the days is in it.
    if (x.libro_desde.isValid()) {
        std::map<std::pair<QString, qint32>, double> libro;
        // The sixth value is taken as the whole invoice's total, so a second row of the same
        // invoice replaces the first and does not add to it.
        for (const QVariantList& f : x.libro_iva) libro[{n(f[0]), f[1].toInt()}] = f[5].toDouble();
        for (const QString& tipo : {Facturas, Rectificativas})
            for (const QVariantList& f : c.filas(QStringLiteral("SELECT Numero FROM [Cabecera %1] WHERE Fecha >= '%2' AND Fecha < '%3'%4")
                                                     .arg(tipo, x.libro_desde.toString(Qt::ISODate), x.libro_hasta.addDays(1).toString(Qt::ISODate),
                                                          vigentes(c, tipo)))) {
                // A rectifying invoice counts against the period.
                const double total = total_recalculado(c, tipo, f[0].toInt()) * (tipo == Rectificativas ? -1 : 1);
                const auto it = libro.find({tipo, f[0].toInt()});
                if (it == libro.end()) {
                    // An invoice of zero total may be left out of the book; any other absent one
                    // is reported.
                    if (!casi(total, 0)) r << QStringLiteral("libro de I.V.A.: falta %1 %2").arg(tipo).arg(f[0].toInt());
                } else if (!casi(it->second, total)) {
                    r << QStringLiteral("libro de I.V.A.: %1 %2 suma %3 y sus filas %4").arg(tipo).arg(f[0].toInt())
                             .arg(it->second, 0, 'f', 2).arg(total, 0, 'f', 2);
                }
            }
        // Clearing the date marks this listing as examined. The check does nothing about the VAT
        // book on later runs until the context is given a new one.
        x.libro_desde = {};
    }
    // Form 347: each client's year of invoices less rectifying invoices, tax included and the
    // withholding not taken off.
    if (x.anio_347) {
        // The year of each client adds the invoices and subtracts the rectifying ones: 1210
        // invoiced and 121 rectified must be listed as 1089. Cancelled documents are left out.
        std::map<QString, double> esperado;
        for (const auto& [tipo, signo] : {std::pair{Facturas, 1.0}, std::pair{Rectificativas, -1.0}})
            for (const QVariantList& f : c.filas(QStringLiteral("SELECT Numero, Cliente FROM [Cabecera %1] WHERE strftime('%Y', Fecha) = '%2'%3")
                                                     .arg(tipo)
                                                     .arg(x.anio_347)
                                                     .arg(vigentes(c, tipo))))
                esperado[n(f[1])] += signo * total_recalculado(c, tipo, f[0].toInt(), false);
        // Several rows of one client are added up before comparing. A client who is expected but
        // not listed counts as 0, so there is a message unless the invoices cancel out. The second
        // loop looks for the opposite case, clients listed with no document in the year.
        std::map<QString, double> listado;
        for (const Fila347& f : x.listado_347) listado[f.codigo] += f.total;
        for (const auto& [cliente, total] : esperado)
            if (!casi(listado[cliente], total))
                r << QStringLiteral("347 %1, cliente %2: listado %3, facturas %4").arg(x.anio_347).arg(cliente)
                         .arg(listado[cliente], 0, 'f', 2).arg(total, 0, 'f', 2);
        for (const auto& [cliente, total] : listado)
            if (!esperado.count(cliente)) r << QStringLiteral("347: cliente %1 listado sin facturas").arg(cliente);
        x.anio_347 = 0;
    }
    return r;
}

}  // namespace

const std::vector<Comprobacion>& comprobaciones() {
    // The order here is the order of execution and of the messages. A check added to the table is
    // run by comprueba_todo with no other change, as long as it takes the context and returns its
    // messages.
    static const std::vector<Comprobacion> t = {
        {"integridad de la base", integridad},
        {"cabeceras con líneas", cabeceras_y_lineas},
        {"existencias y lotes", existencias},
        {"albaranes facturados una vez", albaranes_facturados},
        {"pedidos servidos hasta su cantidad", pedidos_servidos},
        {"recibos de cada factura", recibos},
        {"estado de los vencimientos", estados_vencimientos},
        {"numeración emitida", numeracion},
        {"sellos", sellos},
        {"cadena TicketBAI", cadena_tbai},
        {"cadena VERI*FACTU", cadena_verifactu},
        {"ficheros escritos", ficheros},
    };
    return t;
}

// All the checks run even when an earlier one has failed, so one pass gives the full picture. The
// context is modified on the way: a second call skips the files, listings and records already
// dealt with, and its result may be shorter than the first.
QStringList comprueba_todo(Contexto& ctx) {
    QStringList r;
    for (const Comprobacion& c : comprobaciones())
        for (const QString& f : c.ejecuta(ctx)) r << QString::fromUtf8(c.nombre) + QStringLiteral(": ") + f;
    return r;
}

}  // namespace tarnex::escenario
