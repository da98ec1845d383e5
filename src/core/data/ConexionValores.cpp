/*
 * Turns values into the form the SQLite file keeps and back, led by the type of the field. On the
 * way in, a_almacen checks and converts a value for its field, and enlaza_valor or enlaza_texto
 * binds the result to a statement; on the way out, lee_valor reads a result column back typed,
 * while de_almacen does the same from a value already in stored form. Dates are kept as ISO text,
 * but a number found in a date column is read as a serial of days. The writing side refuses what a
 * field cannot hold, whereas lee_valor hands back unreadable text as it stands.
 */
#include "core/data/ConexionSqlite.h"

#include "core/data/ErroresDatos.h"
#include "core/base/TiposValor.h"
#include "core/text/Formato.h"

#include <QDate>
#include <QDateTime>
#include <QTime>
#include <cmath>
#include <limits>
#include <string>

// Values between the program and the file: declared types, the stored form of each field type,
// and reading a result column back typed.

namespace tarnex {

// ---------------------------------------------------------------------------------------------
// Declared types

QString tipo_declarado(TipoCampo tipo, int tamano) {
    // Each name given here is one that tipo_de_declarado reads back as the same type, so a table
    // created from these names keeps its field types when its columns are read again. A name
    // changed here has to be known there too.
    switch (tipo) {
        case TipoCampo::SiNo:
            return QStringLiteral("BOOLEAN");
        case TipoCampo::Byte:
            return QStringLiteral("TINYINT");
        case TipoCampo::Entero:
            return QStringLiteral("SMALLINT");
        case TipoCampo::Largo:
            return QStringLiteral("INTEGER");
        case TipoCampo::Moneda:
            return QStringLiteral("CURRENCY");
        case TipoCampo::Simple:
            return QStringLiteral("FLOAT");
        case TipoCampo::Doble:
            return QStringLiteral("DOUBLE");
        case TipoCampo::FechaHora:
            return QStringLiteral("DATETIME");
        case TipoCampo::Texto:
            // A length of zero or less becomes 255, the same length tipo_de_declarado assumes for
            // a VARCHAR without one.
            return QStringLiteral("VARCHAR(%1)").arg(tamano > 0 ? tamano : 255);
        case TipoCampo::Binario:
            return QStringLiteral("BLOB");
        case TipoCampo::Memo:
            return QStringLiteral("LONGTEXT");
        case TipoCampo::Desconocido:
            break;
    }
    // An unknown type gives an empty name.
    return {};
}

// Reads a column's declared type without regard to case or outer spaces: the part before the
// parenthesis picks the type, the first number inside it is the length. "varchar(40)" gives Texto
// with 40; "DECIMAL(10,2)" gives Doble, its 10 unused. The pointer tamano may be null.
TipoCampo tipo_de_declarado(const QString& declarado, int* tamano) {
    QString u = declarado.trimmed().toUpper();
    int n = 0;
    const int par = u.indexOf(QLatin1Char('('));
    if (par >= 0) {
        const int cierre = u.indexOf(QLatin1Char(')'), par);
        // Without a closing parenthesis the count is -1, which makes mid take the rest:
        // "VARCHAR(40" still gives 40. What is not a number gives 0, as if no length were written.
        n = u.mid(par + 1, cierre > par ? cierre - par - 1 : -1)
                .section(QLatin1Char(','), 0, 0)
                .trimmed()
                .toInt();
        u = u.left(par).trimmed();
    }
    // Set before the type is known, so that a type other than Texto leaves 0 and not whatever the
    // caller had there.
    if (tamano) *tamano = 0;
    // TEXT is decided by its length, so this test must come before the Memo one: "TEXT(50)" is a
    // Texto of 50, a plain "TEXT" a Memo.
    if (u == "VARCHAR" || u == "CHAR" || u == "NVARCHAR" || u == "CHARACTER" || u == "NCHAR" ||
        (u == "TEXT" && n > 0) || u == "STRING") {
        if (tamano) *tamano = n > 0 ? n : 255;
        return TipoCampo::Texto;
    }
    if (u == "TEXT" || u == "LONGTEXT" || u == "MEMO" || u == "CLOB" || u == "NOTE")
        return TipoCampo::Memo;
    if (u == "TINYINT" || u == "BYTE") return TipoCampo::Byte;
    if (u == "SMALLINT" || u == "SHORT") return TipoCampo::Entero;
    if (u == "INTEGER" || u == "INT" || u == "LONG" || u == "COUNTER" || u == "AUTOINCREMENT" ||
        u == "BIGINT")
        return TipoCampo::Largo;
    if (u == "FLOAT" || u == "SINGLE") return TipoCampo::Simple;
    if (u == "DOUBLE" || u == "DOUBLE PRECISION" || u == "REAL" || u == "NUMERIC" || u == "DECIMAL")
        return TipoCampo::Doble;
    if (u == "CURRENCY" || u == "MONEY") return TipoCampo::Moneda;
    if (u == "DATETIME" || u == "DATE" || u == "TIME" || u == "TIMESTAMP")
        return TipoCampo::FechaHora;
    if (u == "BOOLEAN" || u == "BOOL" || u == "BIT" || u == "YESNO" || u == "LOGICAL")
        return TipoCampo::SiNo;
    if (u == "BLOB" || u == "LONGBINARY" || u == "BINARY" || u == "IMAGE" || u == "OLEOBJECT")
        return TipoCampo::Binario;
    // With this result lee_valor goes by the way the value itself is stored.
    return TipoCampo::Desconocido;
}


namespace detalle {

// ---------------------------------------------------------------------------------------------
// Values

namespace {

// Gives an int when the number fits and a qlonglong otherwise, so the variant's type depends on
// the value: 2147483647 comes back as int, 2147483648 as qlonglong. Code that looks at typeId has
// to expect both.
QVariant entero(qint64 n) {
    if (n >= std::numeric_limits<int>::min() && n <= std::numeric_limits<int>::max())
        return QVariant(static_cast<int>(n));
    return QVariant(static_cast<qlonglong>(n));
}

QString texto_columna(sqlite3_stmt* st, int c) {
    // The text is asked for before its byte count: this call may convert the column to UTF-8, and
    // the count must be that of the converted text. A null pointer gives a null QString.
    const auto* p = reinterpret_cast<const char*>(sqlite3_column_text(st, c));
    return p ? QString::fromUtf8(p, sqlite3_column_bytes(st, c)) : QString();
}

// "yyyy-MM-dd" as Qt's ISO date gives it (empty for a date it cannot write so), without a
// format to go through for the years of four digits.
QString texto_iso(const QDate& d) {
    int a = 0, m = 0, dia = 0;
    if (!d.isValid()) return d.toString(Qt::ISODate);
    d.getDate(&a, &m, &dia);
    // The digits below are laid out for exactly four in the year; other years are left to Qt.
    if (a < 1 || a > 9999) return d.toString(Qt::ISODate);
    // The ten characters start uninitialised, so the calls below must fill every one: 4 + 1 + 2 +
    // 1 + 2.
    QString r(10, Qt::Uninitialized);
    char16_t* p = reinterpret_cast<char16_t*>(r.data());
    const auto pon = [&p](int v, int cifras) {
        // Digits are written from the right, which leaves leading zeros in place: 7 with two
        // digits gives "07". The pointer is captured by reference and ends up just after them.
        for (int i = cifras - 1; i >= 0; --i) {
            p[i] = static_cast<char16_t>(u'0' + v % 10);
            v /= 10;
        }
        p += cifras;
    };
    pon(a, 4);
    *p++ = u'-';
    pon(m, 2);
    *p++ = u'-';
    pon(dia, 2);
    return r;
}

// The date of a ten-character ISO text as Qt reads it: plain digits and dashes are taken here,
// anything else goes through Qt.
QDate fecha_de_iso(const QString& t) {
    const QChar* p = t.constData();
    const auto digito = [p](int i) { return p[i].unicode() >= u'0' && p[i].unicode() <= u'9'; };
    // The length is tested first and the conditions stop at the first false one, here and in the
    // loop below, so a shorter text is never read past its end.
    bool simple = t.size() == 10 && p[4] == u'-' && p[7] == u'-';
    for (int i : {0, 1, 2, 3, 5, 6, 8, 9}) simple = simple && digito(i);
    if (!simple) return QDate::fromString(t, Qt::ISODate);
    const auto n = [p](int i, int k) {
        int r = 0;
        for (int j = i; j < i + k; ++j) r = r * 10 + (p[j].unicode() - u'0');
        return r;
    };
    const int a = n(0, 4);
    if (a <= 0) return {};
    // The shape alone does not make a date: "2023-02-30" gets this far and gives an invalid QDate,
    // which callers must test.
    return QDate(a, n(5, 2), n(8, 2));
}

// The time of an "HH:mm:ss" text; invalid for any other.
QTime hora_de_iso(QStringView t) {
    if (t.size() != 8 || t[2] != u':' || t[5] != u':') return {};
    int v[3] = {0, 0, 0};
    for (int k = 0; k < 3; ++k) {
        const char16_t a = t[k * 3].unicode(), b = t[k * 3 + 1].unicode();
        // Both characters of each pair must be digits; the pairs start at 0, 3 and 6, between the
        // colons checked above.
        if (a < u'0' || a > u'9' || b < u'0' || b > u'9') return {};
        v[k] = (a - u'0') * 10 + (b - u'0');
    }
    // Ranges are left to QTime: "25:00:00" has the right shape and still gives an invalid time.
    return QTime(v[0], v[1], v[2]);
}

// A stored date and time is a wall clock's reading, kept as written: a local date-time of that
// date and time. In the hour that the clock skips in spring no local time exists (Qt gives an
// invalid one): there it is the same reading at the offset in force the day before, which keeps
// its date and time as stored.
QDateTime fecha_hora_de_pared(const QDate& d, const QTime& h) {
    const QDateTime local(d, h);
    if (local.isValid()) return local;
    // In a zone one hour ahead of UTC in winter, 02:30 on the day its clock jumps from 02:00 to
    // 03:00 becomes 02:30 at +01:00.
    return QDateTime(d, h, Qt::OffsetFromUTC, QDateTime(d.addDays(-1), h).offsetFromUtc());
}

// Date of an ISO text: "yyyy-MM-dd" gives a QDate, with a time a QDateTime.
QVariant fecha_iso(const QString& s) {
    // The trimmed length decides how the text is read: 10 is a date, 19 or more a date and time, 8
    // or 5 a time alone. What fits none of them gives an invalid variant, which callers take as
    // "not a date".
    const QString t = s.trimmed();
    if (t.size() == 10) {
        const QDate d = fecha_de_iso(t);
        if (d.isValid()) return d;
    }
    if (t.size() >= 19) {
        const QDate d = fecha_de_iso(t.left(10));
        // Eight characters from position 11 are the time. The separator at 10 is not looked at and
        // what follows the seconds is dropped: "2024-03-05 14:30:00.123" reads as 14:30:00.
        const QTime h = hora_de_iso(QStringView(t).mid(11, 8));
        if (d.isValid() && h.isValid()) return fecha_hora_de_pared(d, h);
        QString u = t;
        // Second try, for what the quick reading did not take: with a T between date and time,
        // Qt's own ISO reader has its say.
        u[10] = QLatin1Char('T');
        const QDateTime dt = QDateTime::fromString(u.left(19), Qt::ISODate);
        if (dt.isValid()) return dt;
    }
    if (t.size() == 8 || t.size() == 5) {  // a bare time
        const QTime h = QTime::fromString(
            t, t.size() == 8 ? QStringLiteral("HH:mm:ss") : QStringLiteral("HH:mm"));
        // A time alone is hung on the base date, so "14:30" becomes 30-12-1899 14:30.
        if (h.isValid()) return fecha_hora_de_pared(fecha_base(), h);
    }
    return {};
}

// Date of a serial number of days since 30-12-1899 with a fraction of day. The fraction is the
// clock's time of day, not time gone by since midnight (a day of a clock change has 23 or 25
// hours).
QVariant fecha_de_serie(double serie) {
    // Rounding down keeps the fraction between 0 and 1 for negative serials as well. 2.75 splits
    // into 2 days and 0.75, which is 64800000 ms: 01-01-1900 18:00.
    double dias = std::floor(serie);
    const double fraccion = serie - dias;
    QDate d = fecha_base().addDays(static_cast<qint64>(dias));
    qint64 ms = std::llround(fraccion * 86400000.0);
    // Without this step 86400000 would reach QTime, which has no such time of day, and the value
    // would lose its time.
    if (ms >= 86400000) {  // a fraction a hair below a whole day
        d = d.addDays(1);
        ms = 0;
    }
    // A serial without a time gives a QDate, not a QDateTime at midnight, as an ISO text of ten
    // characters does.
    if (ms == 0) return d;
    return fecha_hora_de_pared(d, QTime::fromMSecsSinceStartOfDay(static_cast<int>(ms)));
}

// The text of a date-time as its own date and time read (in UTC, local time or an offset, and
// valid or not as a local time).
QString texto_fecha(const QDateTime& dt) {
    // Date and time are taken apart instead of formatting the date-time whole, so one that is not
    // valid as a local time still gives its text.
    const QDate d = dt.date();
    const QTime h = dt.time();
    // Midnight is written as the date alone, so a QDateTime of 05-03-2024 00:00 is stored as
    // "2024-03-05" and read back as a QDate.
    if (!h.isValid() || h == QTime(0, 0)) return texto_iso(d);
    return texto_iso(d) + QLatin1Char(' ') + h.toString(QStringLiteral("HH:mm:ss"));
}

// A date-time that stands for a date: its date is one (a local time in the hour the clock skips
// still has its date and time).
bool tiene_fecha(const QDateTime& dt) { return dt.date().isValid(); }

// Tries the text as a number with a decimal point first, and then with dots for thousands and a
// comma for decimals. "1.234,56" fails the first reading and gives 1234.56 by the second; "1.234"
// passes the first and stays 1.234, not 1234. On false, d holds nothing to use.
bool numero_de_texto(const QString& s, double& d) {
    const QString t = s.trimmed();
    if (t.isEmpty()) return false;
    bool ok = false;
    d = t.toDouble(&ok);
    if (ok) return true;
    QString es = t;
    es.remove(QLatin1Char('.'));
    es.replace(QLatin1Char(','), QLatin1Char('.'));
    d = es.toDouble(&ok);
    return ok;
}

// Being noreturn, it can end a branch that has no return of its own, as a_almacen does for SiNo.
[[noreturn]] void no_convierte(const QVariant& v, const QString& campo) {
    throw ErrorTarnex(
        errores::ConversionDatos,
        QStringLiteral("El valor '%1' no es válido para el campo '%2'").arg(v.toString(), campo));
}

// A byte array counts as text here, so its content is read as a number, a yes/no word or a date
// instead of going through the variant's own conversion.
bool es_tipo_texto(int id) {
    return id == QMetaType::QString || id == QMetaType::QByteArray || id == QMetaType::QChar;
}

// The number a value gives a numeric field: a Boolean 1 or 0, text read as a number, anything
// else as it converts. What gives no number is refused.
double numero_para_campo(const QVariant& v, const QString& campo) {
    const int id = v.typeId();
    if (id == QMetaType::Bool) return v.toBool() ? 1 : 0;
    double d = 0;
    // Text takes its own path because QVariant's conversion would refuse a decimal comma such as
    // "12,5".
    if (es_tipo_texto(id)) {
        if (!numero_de_texto(v.toString(), d)) no_convierte(v, campo);
        return d;
    }
    bool ok = false;
    d = v.toDouble(&ok);
    if (!ok) no_convierte(v, campo);
    return d;
}

}  // namespace

// Gives other files the ISO reading. Day-first dates such as "05/03/2024" are not tried here;
// a_almacen does that for values being stored.
QVariant fecha_de_texto(const QString& s) {
    return fecha_iso(s);
}

QVariant lee_valor(sqlite3_stmt* st, int c, TipoCampo tipo) {
    // The storage class is taken before the value is read: SQLite may convert a column when its
    // text is asked for, and its type is not defined after that.
    const int clase = sqlite3_column_type(st, c);
    // An empty yes/no field reads as false, never as null, so callers cannot tell it from a stored
    // 0.
    if (clase == SQLITE_NULL) return tipo == TipoCampo::SiNo ? QVariant(false) : QVariant();
    switch (tipo) {
        case TipoCampo::Texto:
        case TipoCampo::Memo:
            if (clase == SQLITE_BLOB)
                return QString::fromUtf8(static_cast<const char*>(sqlite3_column_blob(st, c)),
                                         sqlite3_column_bytes(st, c));
            return texto_columna(st, c);
        case TipoCampo::SiNo:
            // Whatever is not zero is true, so both 1 and -1 count as yes.
            if (clase == SQLITE_INTEGER) return sqlite3_column_int64(st, c) != 0;
            if (clase == SQLITE_FLOAT) return sqlite3_column_double(st, c) != 0.0;
            {
                // Text outside this list, the empty one included, reads as false.
                const QString t = texto_columna(st, c).trimmed().toLower();
                return t == QLatin1String("true") || t == QLatin1String("-1") ||
                       t == QLatin1String("1") || t == QLatin1String("si") ||
                       t == QStringLiteral("sí") || t == QLatin1String("yes");
            }
        case TipoCampo::Byte:
        case TipoCampo::Entero:
        case TipoCampo::Largo:
            if (clase == SQLITE_INTEGER) return entero(sqlite3_column_int64(st, c));
            // A fractional number found in a whole-number column comes back as a double, not
            // rounded.
            if (clase == SQLITE_FLOAT) return sqlite3_column_double(st, c);
            {
                bool ok = false;
                const QString t = texto_columna(st, c);
                const qlonglong n = t.trimmed().toLongLong(&ok);
                // Text that is no whole number is handed back as it is, so the caller sees what
                // the file holds instead of a 0.
                return ok ? entero(n) : QVariant(t);
            }
        case TipoCampo::Simple:
        case TipoCampo::Doble:
        case TipoCampo::Moneda: {
            double d = 0;
            if (clase == SQLITE_INTEGER || clase == SQLITE_FLOAT) {
                d = sqlite3_column_double(st, c);
            } else {
                const QString t = texto_columna(st, c);
                if (!numero_de_texto(t, d)) return t;
            }
            // An amount keeps four decimals, whoever stored it or summed it.
            return tipo == TipoCampo::Moneda ? redondea(d, 4) : d;
        }
        case TipoCampo::FechaHora:
            // A number in a date column is a serial of days; text is read as ISO, and comes back
            // as text if it is no date.
            if (clase == SQLITE_INTEGER || clase == SQLITE_FLOAT)
                return fecha_de_serie(sqlite3_column_double(st, c));
            {
                const QString t = texto_columna(st, c);
                QVariant f = fecha_iso(t);
                return f.isValid() ? f : QVariant(t);
            }
        case TipoCampo::Binario:
            return QByteArray(static_cast<const char*>(sqlite3_column_blob(st, c)),
                              sqlite3_column_bytes(st, c));
        case TipoCampo::Desconocido:
            break;
    }
    // With no known field type, the storage class alone decides. NULL has already returned above,
    // so the default is text.
    switch (clase) {
        case SQLITE_INTEGER:
            return entero(sqlite3_column_int64(st, c));
        case SQLITE_FLOAT:
            return sqlite3_column_double(st, c);
        case SQLITE_BLOB:
            return QByteArray(static_cast<const char*>(sqlite3_column_blob(st, c)),
                              sqlite3_column_bytes(st, c));
        default:
            return texto_columna(st, c);
    }
}

// Takes a value in the form a_almacen gives and types it as lee_valor would on reading it from a
// field of known type, with no statement needed. It expects that form: a date must be ISO text,
// and one that cannot be read gives an invalid variant rather than its text.
QVariant de_almacen(const QVariant& a, TipoCampo tipo) {
    if (!a.isValid() || a.isNull()) return tipo == TipoCampo::SiNo ? QVariant(false) : QVariant();
    switch (tipo) {
        case TipoCampo::SiNo:
            return a.toLongLong() != 0;
        case TipoCampo::Byte:
        case TipoCampo::Entero:
        case TipoCampo::Largo:
            return entero(a.toLongLong());
        case TipoCampo::Simple:
        case TipoCampo::Doble:
            return a.toDouble();
        case TipoCampo::Moneda:
            return redondea(a.toDouble(), 4);
        case TipoCampo::FechaHora:
            return fecha_iso(a.toString());
        case TipoCampo::Texto:
        case TipoCampo::Memo:
            return a.toString();
        case TipoCampo::Binario:
            return a.toByteArray();
        case TipoCampo::Desconocido:
            break;
    }
    return a;
}

// The stored form of a value when no field type guides it. Dates become the same ISO text that
// a_almacen writes, so they compare as equal with stored ones. A time takes the base date: 14:30
// gives "1899-12-30 14:30:00".
QVariant a_almacen_libre(const QVariant& v) {
    if (!v.isValid() || v.isNull()) return {};
    switch (v.typeId()) {
        case QMetaType::Bool:
            return QVariant(static_cast<qlonglong>(v.toBool() ? 1 : 0));
        case QMetaType::QDate:
            return texto_iso(v.toDate());
        case QMetaType::QDateTime:
            return texto_fecha(v.toDateTime());
        case QMetaType::QTime:
            return texto_fecha(QDateTime(fecha_base(), v.toTime()));
        case QMetaType::Float:
            return static_cast<double>(v.toFloat());
        default:
            return v;
    }
}

// Checks and converts a value for one field; tamano limits Texto and campo serves for the
// messages. Null passes for every type, so a required field has to be checked elsewhere. The known
// types give an integer, a double, a text or bytes, which enlaza_valor binds directly.
QVariant a_almacen(const QVariant& v, TipoCampo tipo, int tamano, const QString& campo) {
    if (!v.isValid() || v.isNull()) return {};
    const int id = v.typeId();
    switch (tipo) {
        case TipoCampo::Texto:
        case TipoCampo::Memo: {
            // A double is written with a comma, 1234.5 as "1234,5", which numero_de_texto reads
            // back on its second try.
            QString t;
            if (id == QMetaType::QDate || id == QMetaType::QDateTime || id == QMetaType::QTime)
                t = a_almacen_libre(v).toString();
            else if (id == QMetaType::Double || id == QMetaType::Float)
                // In the program's own number format, so that the conversions read it back.
                t = QString::number(v.toDouble(), 'g', 15).replace(QLatin1Char('.'),
                                                                  QLatin1Char(','));
            else
                t = v.toString();
            // The length counts QString's UTF-16 units, not the bytes stored. Memo and a length of
            // 0 have no limit.
            if (tipo == TipoCampo::Texto && tamano > 0 && t.size() > tamano)
                throw ErrorTarnex(errores::CampoDemasiadoPequeno,
                                  QStringLiteral("El campo '%1' es demasiado pequeño para el texto "
                                                 "que se intentó guardar")
                                      .arg(campo));
            return t;
        }
        case TipoCampo::SiNo: {
            if (id == QMetaType::Bool) return QVariant(static_cast<qlonglong>(v.toBool() ? 1 : 0));
            // Words are tried before numbers, and an empty text is a no; numero_para_campo would
            // refuse it. A number in text, such as "-1" or "2", is a yes unless it is zero.
            if (es_tipo_texto(id)) {
                const QString t = v.toString().trimmed().toLower();
                if (t == QLatin1String("true") || t == QLatin1String("si") ||
                    t == QStringLiteral("sí") || t == QLatin1String("yes") ||
                    t == QLatin1String("verdadero"))
                    return QVariant(qlonglong(1));
                if (t == QLatin1String("false") || t == QLatin1String("no") ||
                    t == QLatin1String("falso") || t.isEmpty())
                    return QVariant(qlonglong(0));
                double d = 0;
                if (numero_de_texto(t, d)) return QVariant(qlonglong(d != 0 ? 1 : 0));
                no_convierte(v, campo);
            }
            return QVariant(qlonglong(numero_para_campo(v, campo) != 0 ? 1 : 0));
        }
        case TipoCampo::Byte:
        case TipoCampo::Entero:
        case TipoCampo::Largo: {
            // Rounding comes before the range test: for a Byte, 255.4 is kept as 255 while 255.5
            // becomes 256 and is refused.
            const double r = std::round(numero_para_campo(v, campo));  // half away from zero
            double min = -2147483648.0, max = 2147483647.0;
            if (tipo == TipoCampo::Byte) min = 0, max = 255;
            if (tipo == TipoCampo::Entero) min = -32768, max = 32767;
            if (r < min || r > max)
                throw ErrorTarnex(errores::DesbordamientoCampo,
                                  QStringLiteral("El valor %1 no cabe en el campo '%2'")
                                      .arg(v.toString(), campo));
            // The cast comes after the range test, since converting a double that does not fit the
            // integer is undefined in C++.
            return QVariant(static_cast<qlonglong>(r));
        }
        case TipoCampo::Simple:
        case TipoCampo::Doble:
        case TipoCampo::Moneda: {
            double d = numero_para_campo(v, campo);
            // What the field cannot hold is refused, as a whole number too large is: a Single
            // took 1e308 and read back a number no single holds.
            const double max = tipo == TipoCampo::Simple   ? static_cast<double>(std::numeric_limits<float>::max())
                               : tipo == TipoCampo::Moneda ? 922337203685477.5807
                                                           : std::numeric_limits<double>::max();
            // Texts such as "inf" and "nan" pass as numbers, and a NaN compares as false with the
            // maximum, so finiteness needs its own test.
            if (!std::isfinite(d) || std::fabs(d) > max)
                throw ErrorTarnex(errores::DesbordamientoCampo,
                                  QStringLiteral("El valor %1 no cabe en el campo '%2'").arg(v.toString(), campo));
            if (tipo == TipoCampo::Moneda) d = redondea(d, 4);  // an amount keeps 4 decimals
            // A Simple is checked against a float's range but not narrowed to one: it keeps the
            // digits of the double.
            return d;
        }
        case TipoCampo::FechaHora: {
            switch (id) {
                case QMetaType::QDate:
                    // An invalid date is stored as null, not refused as an unreadable text is.
                    if (!v.toDate().isValid()) return {};
                    return texto_iso(v.toDate());
                case QMetaType::QDateTime:
                    // The date alone is tested, not the whole date-time, so that a time the clock
                    // skips is stored and not lost as null.
                    if (!tiene_fecha(v.toDateTime())) return {};
                    return texto_fecha(v.toDateTime());
                case QMetaType::QTime:
                    return a_almacen_libre(v);
                default:
                    break;
            }
            if (es_tipo_texto(id)) {
                const QString t = v.toString().trimmed();
                // A blank text empties the field.
                if (t.isEmpty()) return {};
                QVariant f = fecha_iso(t);
                if (!f.isValid()) {
                    // ISO has been tried first; these forms put the day before the month, so
                    // "05/03/2024" is 5 March.
                    for (const char* formato :
                         {"dd-MM-yyyy", "dd/MM/yyyy", "d/M/yyyy", "d-M-yyyy"}) {
                        const QDate d = QDate::fromString(t, QLatin1String(formato));
                        if (d.isValid()) {
                            f = d;
                            break;
                        }
                    }
                }
                if (!f.isValid()) no_convierte(v, campo);
                return a_almacen_libre(f);
            }
            bool ok = false;
            // What is left is taken as a serial: 45000.5 is stored as "2023-03-15 12:00:00".
            const double serie = v.toDouble(&ok);
            if (!ok) no_convierte(v, campo);
            return a_almacen_libre(fecha_de_serie(serie));
        }
        case TipoCampo::Binario:
            if (id == QMetaType::QByteArray) return v;
            // Other values are stored as the UTF-8 bytes of their text, so the number 12 becomes
            // the two characters "12".
            return v.toString().toUtf8();
        case TipoCampo::Desconocido:
            break;
    }
    return a_almacen_libre(v);
}

// Binds by the variant's own type, knowing nothing of the field, so a value meant for one goes
// through a_almacen first. The index i counts from 1, as SQLite's parameters do.
void enlaza_valor(sqlite3_stmt* st, int i, const QVariant& v) {
    if (!v.isValid() || v.isNull()) {
        sqlite3_bind_null(st, i);
        return;
    }
    if (es_tipo_entero(v.typeId())) {
        sqlite3_bind_int64(st, i, v.toLongLong());
        return;
    }
    switch (v.typeId()) {
        case QMetaType::Bool:
            sqlite3_bind_int(st, i, v.toBool() ? 1 : 0);
            return;
        case QMetaType::Double:
        case QMetaType::Float:
            sqlite3_bind_double(st, i, v.toDouble());
            return;
        case QMetaType::QByteArray: {
            const QByteArray b = v.toByteArray();
            // SQLITE_TRANSIENT makes SQLite take its own copy: b is gone when this function
            // returns, before the statement runs.
            sqlite3_bind_blob64(st, i, b.constData(), static_cast<sqlite3_uint64>(b.size()),
                                SQLITE_TRANSIENT);
            return;
        }
        case QMetaType::QDate:
        case QMetaType::QDateTime:
        case QMetaType::QTime:
            // Calls itself once at most: the stored form of a date or time is a QString, bound
            // below as text.
            enlaza_valor(st, i, a_almacen_libre(v));
            return;
        case QMetaType::QString:
            // Reads the string inside the variant without making another; the cast holds because
            // the type has just been checked.
            enlaza_texto(st, i, *static_cast<const QString*>(v.constData()));
            return;
        default:
            enlaza_texto(st, i, v.toString());
            return;
    }
}

void enlaza_texto(sqlite3_stmt* st, int i, const QString& s) {
    // SQLite copies the bytes: plain ASCII (most stored texts) goes through one buffer kept by
    // the thread, without a UTF-8 copy of its own for every value.
    const std::size_t n = static_cast<std::size_t>(s.size());
    thread_local std::string b;
    // The buffer must have its full size before copia_ascii writes into it. For ASCII, one UTF-16
    // unit is one byte, so n is the byte count as well.
    b.resize(n);
    if (copia_ascii(s, b.data())) {
        // The copy by SQLite is needed here too: the next text bound on this thread overwrites b.
        sqlite3_bind_text64(st, i, b.data(), static_cast<sqlite3_uint64>(n), SQLITE_TRANSIENT, SQLITE_UTF8);
        return;
    }
    // Other texts take more bytes than units, "ñ" being one unit and two bytes, so the size comes
    // from the encoded text and not from n.
    const QByteArray u = s.toUtf8();
    sqlite3_bind_text64(st, i, u.constData(), static_cast<sqlite3_uint64>(u.size()), SQLITE_TRANSIENT,
                        SQLITE_UTF8);
}

}  // namespace detalle
}  // namespace tarnex
