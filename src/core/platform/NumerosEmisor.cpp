/*
 * Records which invoice numbers of an issuer are taken, by series and year, and answers from those
 * records. toma_numero writes a number to the ledger when that is active and, unless its origin is
 * Emitida, to the company file's own [Numeros Declarados] as well. mayor_numero_tomado reads the
 * ledger and turns to that table only when the ledger was not read. numeracion_retenida tells why
 * a series has to wait, and da_ultimo_numero_declarado records the user's answer that ends the
 * wait. The writer and the ledger reader share the bound of mayor_numero_serie, so a change to it
 * affects both.
 */
#include "core/platform/NumerosEmisor.h"

#include "core/base/ErrorTarnex.h"
#include "core/base/Reloj.h"
#include "core/data/BaseDatos.h"
#include "core/data/Recordset.h"
#include "core/platform/LibroSalidas.h"

#include <QRegularExpression>

#include <limits>

namespace tarnex {

namespace {

// The header's number is a Long.
constexpr qint64 NumeroLargo = std::numeric_limits<qint32>::max();

// Day first: 5 March 2024 gives "05-03-2024". Such text does not sort by date, so the ledger
// queries here select by the Anio column instead.
QString dia_aeat(const QDate& d) { return d.toString(QStringLiteral("dd-MM-yyyy")); }

}  // namespace

// An empty `otro` changes nothing, and on equal numbers the one already held stays, so the order
// of the calls decides whose date and file are kept.
void toma_mayor(std::optional<NumeroHallado>& mayor, const std::optional<NumeroHallado>& otro) {
    if (otro && (!mayor || otro->numero > mayor->numero)) mayor = otro;
}

// Hyphens and spaces go and letters become capitals, so "b-1234 5678" reads as "B12345678".
// Without the table the result is empty, and toma_numero then refuses every number.
QString nif_emisor(BaseDatos& empresa) {
    if (!empresa.existe_tabla(QStringLiteral("Datos Empresa"))) return {};
    QString r = empresa.valor_consulta(QStringLiteral("SELECT [NIF] FROM [Datos Empresa] LIMIT 1")).toString();
    r.remove(QLatin1Char('-')).remove(QLatin1Char(' '));
    return r.trimmed().toUpper();
}

// Splits at the last " - ", so a series may hold that separator itself: "A - B - 12" gives "A - B"
// and 12. Without a separator or a number after it the result is false and neither output is
// touched.
bool separa_num_serie(const QString& num_serie, QString* serie, qint64* numero) {
    const qsizetype i = num_serie.lastIndexOf(QStringLiteral(" - "));
    if (i < 0) return false;
    bool ok = false;
    const QString cifras = num_serie.mid(i + 3).trimmed();
    const qint64 n = cifras.toLongLong(&ok);
    if (!ok) {
        // More digits than a whole number holds: the largest, so that no number wraps.
        static const QRegularExpression solo_cifras(QStringLiteral("^[0-9]+$"));
        if (!solo_cifras.match(cifras).hasMatch()) return false;
        *numero = std::numeric_limits<qint64>::max();
    } else {
        *numero = n;
    }
    *serie = num_serie.left(i).trimmed();
    return true;
}

// The largest number that still lets series, " - " and digits fit in 60 characters, capped at what
// a Long holds. A series of 52 characters leaves 5 digits, so 99999; one of 47 or fewer reaches
// the cap of 2147483647; one of 57 or more leaves no digit and gives 0, so toma_numero takes no
// number for it.
qint64 mayor_numero_serie(const QString& serie) {
    const qsizetype cifras = 60 - 3 - serie.size();
    qint64 cabe = 0;
    // Stopping once the cap is passed keeps `cabe` from overflowing: with a short series it ends
    // at 9999999999 however many digits are left.
    for (qsizetype i = 0; i < cifras && cabe < NumeroLargo; ++i) cabe = cabe * 10 + 9;
    return std::min(NumeroLargo, cabe);
}

// All checks come before the first write, so a refusal leaves both ledger and table as they were,
// with the reason in `rechazo` if one was given. It opens no transaction of its own; a caller that
// needs both writes to stand or fall together opens one around it, as da_ultimo_numero_declarado
// does.
bool toma_numero(BaseDatos& bd, const QString& nif, const QString& serie, qint64 numero, const QDate& fecha,
                 const QString& origen, const QString& estado, const QString& num_serie, QString* rechazo) {
    const auto no = [&](const QString& por) {
        if (rechazo) *rechazo = por;
        return false;
    };
    const QString propio = nif_emisor(bd);
    // Only letter case is forgiven here: nif_emisor has stripped its own side, so a `nif` passed
    // with hyphens or spaces does not match.
    if (nif.isEmpty() || nif.compare(propio, Qt::CaseInsensitive) != 0)
        return no(QStringLiteral("el número %1 es del NIF %2, no del de esta empresa (%3)")
                      .arg(num_serie.isEmpty() ? serie : num_serie, nif.isEmpty() ? QStringLiteral("vacío") : nif,
                           propio.isEmpty() ? QStringLiteral("vacío") : propio));
    if (serie.trimmed().isEmpty() || numero < 1 || numero > mayor_numero_serie(serie))
        return no(QStringLiteral("el número %1 de la serie %2 pasa del mayor que admite la serie").arg(numero).arg(serie));
    if (!fecha.isValid()) return no(QStringLiteral("el número %1 de la serie %2 no lleva la fecha de su factura").arg(numero).arg(serie));
    // A text built here fits the 60 characters kept below, since the range check has bounded the
    // digits; one passed in may be longer and is cut.
    const QString texto = num_serie.isEmpty() ? serie + QStringLiteral(" - ") + QString::number(numero) : num_serie;
    Libro libro(bd);
    if (libro.activo()) {
        const qint64 sec = libro.secuencia();
        bd.Execute(QStringLiteral("INSERT INTO libro.Numeros (Emisor, Serie, Anio, Numero, NumSerie, Fecha, Origen, Estado, Instalacion, "
                                  "Identidad, Encarnacion, Secuencia, Fichero) VALUES (?, ?, ?, ?, ?, ?, ?, ?, (SELECT Valor FROM "
                                  "libro.Libro WHERE Clave = 'instalacion'), ?, ?, ?, ?)"),
                   {nif.toUpper(), serie, fecha.year(), numero, texto.left(60), dia_aeat(fecha), origen, estado,
                    libro.fichero().identidad, libro.fichero().encarnacion, sec, libro.nombre()});
    }
    // The file's cache of what it does not hold issued itself.
    if (origen != origen_numero::Emitida && bd.existe_tabla(QStringLiteral("Numeros Declarados")) &&
        bd.valor_consulta(QStringLiteral("SELECT 1 FROM [Numeros Declarados] WHERE [SerieE] = ? AND [NumeroE] = ? AND "
                                         "substr([Fecha], 1, 4) = ?"),
                          {serie, numero, QString::number(fecha.year())})
            .isNull())
        bd.Execute(QStringLiteral("INSERT INTO [Numeros Declarados] ([SerieE], [NumeroE], [NumSerieFactura], [Estado], [Fecha]) VALUES "
                                  "(?, ?, ?, ?, ?)"),
                   {serie, numero, texto.left(60), (estado.isEmpty() ? origen : estado).left(30), fecha});
    return true;
}

// Empty means no number found for that series and year. When the ledger was read, its answer
// stands even if empty, and the file's own table is not consulted.
std::optional<NumeroHallado> mayor_numero_tomado(BaseDatos& bd, const QString& nif, const QString& serie, int anio) {
    std::optional<NumeroHallado> r;
    if (nif.isEmpty() || serie.isEmpty()) return r;
    const bool leido = lee_libro(bd, [&](BaseDatos& b, const QString& p) {
        // What the writer bounds: a row past the series' largest number was not written by it.
        auto rs = b.OpenRecordset(QStringLiteral("SELECT Numero, Fecha, Fichero FROM %1Numeros WHERE Emisor = ? AND Serie = ? AND Anio = ? "
                                                 "AND Numero <= ? ORDER BY Numero DESC LIMIT 1")
                                      .arg(p),
                                  TipoRecordset::Dinamico, {nif, serie, anio, mayor_numero_serie(serie)});
        // The row with number 0 that da_ultimo_numero_declarado writes for "none declared" is not
        // a taken number, so it gives no result.
        if (!rs->Eof() && rs->valor(0).toLongLong() > 0)
            r = NumeroHallado{rs->valor(0).toLongLong(), rs->valor(1).toString(), rs->valor(2).toString()};
    });
    if (leido || !bd.existe_tabla(QStringLiteral("Numeros Declarados"))) return r;
    // A file whose ledger is not at hand: its own numbers held, of that year.
    auto rs = bd.OpenRecordset(QStringLiteral("SELECT [NumeroE] FROM [Numeros Declarados] WHERE [SerieE] = ? AND substr([Fecha], 1, 4) = "
                                              "? ORDER BY [NumeroE] DESC LIMIT 1"),
                               TipoRecordset::Dinamico, {serie, QString::number(anio)});
    if (!rs->Eof() && rs->valor(0).toLongLong() > 0) r = NumeroHallado{rs->valor(0).toLongLong(), QString(), bd.Name()};
    return r;
}

// Returns the text to show the user while the series has to wait, or empty text when it may
// number; a blank NIF or a ledger that cannot be read also gives empty text.
QString numeracion_retenida(BaseDatos& bd, const QString& nif, const QString& serie, int anio) {
    QString r;
    if (nif.isEmpty()) return r;
    lee_libro(bd, [&](BaseDatos& b, const QString& p) {
        // The file's own questions hold its records (their refusal tells it); another file of the
        // NIF from elsewhere holds the NIF's series here.
        const QVariant debida = b.valor_consulta(
            QStringLiteral("SELECT COALESCE(Fichero, '') FROM %1Debidas WHERE Emisor = ? AND Encarnacion <> ? LIMIT 1").arg(p),
            {nif, identidad_fichero(bd).encarnacion});
        // Null here means no row at all: COALESCE turns a missing file name into empty text, so a
        // question owed by an unnamed file still holds the series.
        if (debida.isNull()) return;
        const QString fichero = debida.toString();
        // One row of origin Usuario for this series and year ends the wait, whatever its number,
        // so an answer of 0 counts too.
        if (!b.valor_consulta(QStringLiteral("SELECT 1 FROM %1Numeros WHERE Emisor = ? AND Serie = ? AND Anio = ? AND Origen = ? LIMIT 1")
                                  .arg(p),
                              {nif, serie, anio, origen_numero::Usuario})
                 .isNull())
            return;
        r = QStringLiteral("La serie %1 no da números todavía: la empresa %2 (NIF %3) viene de otra carpeta o de otro equipo, y "
                           "aún no se sabe qué facturas de esa serie tiene declaradas la AEAT (se le preguntará al enviar). Para "
                           "emitir ya, indique el último número de la serie %1 que la AEAT tiene declarado de %4 (consúltelo en la "
                           "sede de la AEAT).")
                .arg(serie, fichero.isEmpty() ? QStringLiteral("de un fichero") : fichero, nif)
                .arg(anio);
    });
    return r;
}

// Zero or less means that the AEAT has none declared. toma_numero refuses numbers below 1, so that
// answer skips it and gets its own ledger row with number 0. A refusal returns before the
// transaction is confirmed and before any pending question is marked as answered.
bool da_ultimo_numero_declarado(BaseDatos& bd, const QString& serie, int anio, qint64 numero, QString* rechazo) {
    Transaccion t(bd);
    // Dated at the year's last day: it counts in that year only.
    const QDate fecha = anio == hoy().year() ? hoy() : QDate(anio, 12, 31);
    if (numero > 0 &&
        !toma_numero(bd, nif_emisor(bd), serie, numero, fecha, origen_numero::Usuario, QStringLiteral("Indicado"), {}, rechazo))
        return false;
    Libro libro(bd);
    if (libro.activo()) {
        const qint64 sec = libro.secuencia();
        // None declared yet: the series starts from what the folder knows.
        if (numero <= 0)
            bd.Execute(QStringLiteral("INSERT INTO libro.Numeros (Emisor, Serie, Anio, Numero, NumSerie, Fecha, Origen, Estado, Identidad, "
                                      "Encarnacion, Secuencia, Fichero) VALUES (?, ?, ?, 0, ?, ?, ?, 'Indicado', ?, ?, ?, ?)"),
                       {nif_emisor(bd), serie, anio, serie + QStringLiteral(" - 0"), dia_aeat(fecha), origen_numero::Usuario,
                        libro.fichero().identidad, libro.fichero().encarnacion, sec, libro.nombre()});
        // The series is the issuer's: every question owed of its files lets it issue now, until the
        // AEAT answers them.
        bd.Execute(QStringLiteral("INSERT OR REPLACE INTO libro.Indicadas (Encarnacion, Cadena, Emisor, Serie, Numero, Identidad, Secuencia, "
                                  "Fichero, Fecha) SELECT Encarnacion, Cadena, Emisor, ?, ?, ?, ?, ?, ? FROM libro.Debidas WHERE "
                                  "Emisor = ?"),
                   {serie, std::max<qint64>(numero, 0), libro.fichero().identidad, sec, libro.nombre(), ahora(), nif_emisor(bd)});
    }
    t.confirma();
    return true;
}

}  // namespace tarnex
