/*
 * Converts values between Qt and SQLite, reads and writes table definitions as SQL, and manages
 * the connections and prepared statements behind them. A connection comes from Conexion::obtiene,
 * which shares one per path and installs the SQL function, the collation and the LIKE that the
 * stored tables rely on. Sentencia borrows a compiled statement from the connection's cache
 * through prepara and hands it back through devuelve when destroyed. Values go in through
 * a_almacen or a_almacen_libre and then enlaza_valor, and come out through lee_valor. Failures
 * reported by SQLite are turned into ErrorTarnex by error_sqlite, and nivel_ tracks nested
 * transactions.
 */
#include "core/data/ConexionSqlite.h"

#include "core/data/ErroresDatos.h"
#include "core/text/Formato.h"
#include "core/base/TiposValor.h"

#include <QCoreApplication>
#include <QDate>
#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSqlDriver>
#include <QSqlError>
#include <QTime>
#include <QStringView>
#include <algorithm>
#include <cmath>
#include <limits>

namespace tarnex {

namespace {
// Milliseconds a connection waits for a lock held by another before SQLite reports the file as
// busy.
int g_espera_bloqueo = 5000;
}

// The value is read when obtiene opens a connection, so connections already open keep the wait
// they were given.
void fija_espera_bloqueo(int milisegundos) {
    g_espera_bloqueo = milisegundos;
}

// ---------------------------------------------------------------------------------------------
// Declared types

QString tipo_declarado(TipoCampo tipo, int tamano) {
    // Each name returned here is read back by tipo_de_declarado as the same type, so the two must
    // change together. Largo has to be INTEGER: SQLite accepts AUTOINCREMENT only on a column
    // declared exactly INTEGER PRIMARY KEY.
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
            // A text size of zero or less becomes 255, the same fallback that sql_campo uses in
            // its CHECK and tipo_de_declarado when no size is written.
            return QStringLiteral("VARCHAR(%1)").arg(tamano > 0 ? tamano : 255);
        case TipoCampo::Binario:
            return QStringLiteral("BLOB");
        case TipoCampo::Memo:
            return QStringLiteral("LONGTEXT");
        case TipoCampo::Desconocido:
            break;
    }
    // Desconocido gives an empty string, which leaves the column without a declared type.
    return {};
}

// Splits a declared type into a name and an optional size, then looks the name up without regard
// to case. " varchar(50) " gives the name VARCHAR and size 50, hence Texto with *tamano = 50;
// "DECIMAL(10,2)" gives DECIMAL, hence Doble, and its 10 is dropped. The pointer tamano may be
// null when the caller has no use for the size.
TipoCampo tipo_de_declarado(const QString& declarado, int* tamano) {
    QString u = declarado.trimmed().toUpper();
    int n = 0;
    const int par = u.indexOf(QLatin1Char('('));
    if (par >= 0) {
        const int cierre = u.indexOf(QLatin1Char(')'), par);
        // Only the part before a comma counts as the size. Without a closing parenthesis the
        // length is -1, which makes mid take the rest, so "VARCHAR(50" still reads as 50; text
        // that is no number gives 0.
        n = u.mid(par + 1, cierre > par ? cierre - par - 1 : -1)
                .section(QLatin1Char(','), 0, 0)
                .trimmed()
                .toInt();
        u = u.left(par).trimmed();
    }
    // Set to 0 first, so that a size is reported only for the text types below.
    if (tamano) *tamano = 0;
    // TEXT falls on either side according to its size: "TEXT(30)" is a Texto of 30, while a plain
    // "TEXT" fails this test and becomes a Memo in the next one.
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
    // A name outside these lists is not an error: lee_valor then returns the value in whatever
    // class SQLite stored it.
    return TipoCampo::Desconocido;
}

// ---------------------------------------------------------------------------------------------
// DefTabla

int DefTabla::posicion_campo(const QString& nombre, bool exacto) const {
    // A linear search that returns the first match. Names compare without regard to case unless
    // exacto is set, and -1 means that there is no such field.
    for (std::size_t i = 0; i < Campos.size(); ++i)
        if (Campos[i].Nombre.compare(nombre, exacto ? Qt::CaseSensitive : Qt::CaseInsensitive) == 0)
            return static_cast<int>(i);
    return -1;
}

const DefCampo* DefTabla::campo(const QString& nombre) const {
    const int p = posicion_campo(nombre);
    // The pointer leads into the Campos vector, so it stops being valid once fields are added or
    // removed; null means not found.
    return p < 0 ? nullptr : &Campos[static_cast<std::size_t>(p)];
}

DefCampo* DefTabla::campo(const QString& nombre) {
    const int p = posicion_campo(nombre);
    // Same lookup as the const form, but the caller may change the field in place, as
    // lee_definicion does to mark an AutoIncremento.
    return p < 0 ? nullptr : &Campos[static_cast<std::size_t>(p)];
}

int DefTabla::posicion_indice(const QString& nombre) const {
    // Index names compare without regard to case here, with no exact variant.
    for (std::size_t i = 0; i < Indices.size(); ++i)
        if (Indices[i].Nombre.compare(nombre, Qt::CaseInsensitive) == 0) return static_cast<int>(i);
    return -1;
}

const DefIndice* DefTabla::indice(const QString& nombre) const {
    const int p = posicion_indice(nombre);
    return p < 0 ? nullptr : &Indices[static_cast<std::size_t>(p)];
}

namespace detalle {

QString cita(const QString& identificador) {
    QString s = identificador;
    // An inner double quote is doubled, as SQL requires within a quoted identifier: a"b becomes
    // "a""b". Without this the name would end at its own quote.
    s.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    return QLatin1Char('"') + s + QLatin1Char('"');
}

QString nombre_indice_sqlite(const QString& tabla, const QString& indice) {
    // SQLite keeps index names in one space for the whole database, so the table name goes in
    // front and two tables can each have an index with the same name. lee_definicion strips this
    // prefix again.
    return tabla + QLatin1Char('.') + indice;
}

QString nombre_disparador_contador(const QString& tabla, const QString& campo) {
    // The name is the only record that the field counts by trigger: lee_definicion finds
    // ".autonumero" at the end and takes the field from the middle. Changing the pattern here
    // means changing it there.
    return tabla + QLatin1Char('.') + campo + QStringLiteral(".autonumero");
}

// ---------------------------------------------------------------------------------------------
// Errors

namespace {

QString entre_comillas(const QString& mensaje) {
    // "CHECK constraint failed: length("Articulo")<=25" -> Articulo; "...failed: t.col" -> col
    static const QRegularExpression comillas(QStringLiteral("\"((?:[^\"]|\"\")+)\""));
    // A quoted name takes precedence, and its doubled quotes are made single again, undoing cita.
    auto m = comillas.match(mensaje);
    if (m.hasMatch()) return m.captured(1).replace(QStringLiteral("\"\""), QStringLiteral("\""));
    // With no quoted name, what follows the last colon is used, less the table: "NOT NULL
    // constraint failed: Ventas.Fecha" gives "Fecha". With no colon lastIndexOf gives -1, so
    // mid(0) keeps the whole message.
    const int dos = mensaje.lastIndexOf(QLatin1Char(':'));
    QString resto = mensaje.mid(dos + 1).trimmed();
    const int punto = resto.indexOf(QLatin1Char('.'));
    return punto >= 0 ? resto.mid(punto + 1) : resto;
}

}  // namespace

// Goes from the most specific evidence to the least: a number carried in the message, the extended
// result code, the primary code, and finally the wording of the message. Each stage returns when
// it recognises the failure, so a new case belongs in the earliest stage that can tell it apart.
ErrorTarnex error_sqlite(int codigo, const QString& mensaje, const QString& fichero) {
    const QString nombre = QFileInfo(fichero).fileName();
    // Errors raised by the layer's own SQL function carry their number: "tarnex#3421#text".
    if (mensaje.startsWith(QLatin1String("tarnex#"))) {
        // The text may itself contain '#', so everything from the third piece on is joined again:
        // "tarnex#3421#a#b" gives number 3421 and text "a#b". This is the form that
        // funcion_convierte writes.
        const QStringList p = mensaje.split(QLatin1Char('#'));
        if (p.size() >= 3) return ErrorTarnex(p[1].toLong(), p.mid(2).join(QLatin1Char('#')));
    }
    // These are extended codes, which arrive here because obtiene turns them on for the
    // connection. With primary codes alone, a duplicate key and an empty required field would both
    // be a plain SQLITE_CONSTRAINT.
    switch (codigo) {
        case SQLITE_CONSTRAINT_UNIQUE:
        case SQLITE_CONSTRAINT_PRIMARYKEY:
        case SQLITE_CONSTRAINT_ROWID:
            return ErrorTarnex(errores::ClaveDuplicada,
                               QStringLiteral("No se han guardado los cambios porque repetirían un "
                                              "valor en la clave o en un índice que no admite "
                                              "duplicados"));
        case SQLITE_CONSTRAINT_NOTNULL:
            return ErrorTarnex(
                errores::ValorNuloNoPermitido,
                QStringLiteral("El campo '%1' no puede quedar vacío").arg(entre_comillas(mensaje)));
        case SQLITE_CONSTRAINT_CHECK:
            // The message quotes the failed expression, and the size limit written by sql_campo is
            // a CHECK on length(...). Another CHECK leaves this switch and is reported below as a
            // broken table rule.
            if (mensaje.contains(QLatin1String("length(")))
                return ErrorTarnex(
                    errores::CampoDemasiadoPequeno,
                    QStringLiteral("El campo '%1' es demasiado pequeño para el texto "
                                   "que se intentó guardar")
                        .arg(entre_comillas(mensaje)));
            break;
        default:
            break;
    }
    // The low byte of an extended code is its primary code: SQLITE_CONSTRAINT_UNIQUE is 2067, and
    // 2067 & 0xff is 19, SQLITE_CONSTRAINT. Variants with no case of their own above are thus
    // handled by family.
    switch (codigo & 0xff) {
        case SQLITE_BUSY:
        case SQLITE_LOCKED:
            return ErrorTarnex(
                errores::FicheroBloqueado,
                QStringLiteral("No se puede bloquear el archivo '%1': está en uso por "
                               "otro programa")
                    .arg(nombre));
        case SQLITE_NOTADB:
        case SQLITE_CORRUPT:
            return ErrorTarnex(errores::BaseDatosNoValida,
                               QStringLiteral("Formato de base de datos no reconocido o archivo "
                                              "dañado '%1'")
                                   .arg(nombre));
        case SQLITE_CANTOPEN:
            return ErrorTarnex(errores::RutaNoValida,
                               QStringLiteral("'%1' no es una ruta válida").arg(fichero));
        case SQLITE_READONLY:
            return ErrorTarnex(errores::SoloLectura,
                               QStringLiteral("No se puede actualizar: la base de datos '%1' es de "
                                              "sólo lectura")
                                   .arg(nombre));
        case SQLITE_FULL:
            return ErrorTarnex(errores::DiscoLleno,
                               QStringLiteral("No hay espacio suficiente en el disco"));
        case SQLITE_IOERR:
            return ErrorTarnex(
                errores::ErrorDisco,
                QStringLiteral("Error de disco o de red con el archivo '%1'").arg(nombre));
        case SQLITE_CONSTRAINT:
            return ErrorTarnex(
                errores::ErrorBaseDatos,
                QStringLiteral("Los datos no cumplen una regla de la tabla (%1)").arg(mensaje));
        default:
            break;
    }
    // SQLite reports these failures under its generic error code, so only the wording tells them
    // apart. The name is what follows the first colon: "no such table: Ventas" gives "Ventas".
    if (mensaje.startsWith(QLatin1String("no such table")))
        return ErrorTarnex(errores::TablaNoEncontrada,
                           QStringLiteral("No se encuentra la tabla o consulta '%1'")
                               .arg(mensaje.section(QLatin1Char(':'), 1).trimmed()));
    if (mensaje.startsWith(QLatin1String("no such column")))
        return ErrorTarnex(errores::ElementoNoEncontrado,
                           QStringLiteral("No se encuentra el campo '%1'")
                               .arg(mensaje.section(QLatin1Char(':'), 1).trimmed()));
    if (mensaje.contains(QLatin1String("already exists")) ||
        mensaje.startsWith(QLatin1String("duplicate column name")))
        return ErrorTarnex(errores::YaExiste, QStringLiteral("Ya existe: %1").arg(mensaje));
    if (mensaje.contains(QLatin1String("syntax error")) ||
        mensaje.startsWith(QLatin1String("near ")) ||
        mensaje.startsWith(QLatin1String("incomplete input")))
        return ErrorTarnex(
            errores::SqlNoValida,
            QStringLiteral("Error de sintaxis en la instrucción SQL (%1)").arg(mensaje));
    return ErrorTarnex(errores::ErrorBaseDatos,
                       QStringLiteral("Error de la base de datos (%1)").arg(mensaje));
}

// ---------------------------------------------------------------------------------------------
// Values

namespace {

QVariant entero(qint64 n) {
    // Values that fit in 32 bits come back as int and larger ones as qlonglong, so the type of the
    // QVariant depends on the value: 7 is an int, 3000000000 is not.
    if (n >= std::numeric_limits<int>::min() && n <= std::numeric_limits<int>::max())
        return QVariant(static_cast<int>(n));
    return QVariant(static_cast<qlonglong>(n));
}

QString texto_columna(sqlite3_stmt* st, int c) {
    // The text is asked for before its length, because sqlite3_column_text may convert the value
    // and the byte count must be that of the UTF-8 result. SQL NULL gives a null QString.
    const auto* p = reinterpret_cast<const char*>(sqlite3_column_text(st, c));
    return p ? QString::fromUtf8(p, sqlite3_column_bytes(st, c)) : QString();
}

// Date of an ISO text: "yyyy-MM-dd" gives a QDate, with a time a QDateTime.
QVariant fecha_de_texto(const QString& s) {
    // Length chooses the form to try. A text that fits none of them, or is no real date, gives an
    // invalid QVariant, and each caller decides whether that is an error.
    const QString t = s.trimmed();
    if (t.size() == 10) {
        const QDate d = QDate::fromString(t, Qt::ISODate);
        if (d.isValid()) return d;
    }
    if (t.size() >= 19) {
        QString u = t;
        // Position 10 is the separator between date and time; putting a T there lets "2024-03-05
        // 14:30:00" parse as ISO. Only the first 19 characters are read, so fractions of a second
        // are dropped.
        u[10] = QLatin1Char('T');
        const QDateTime dt = QDateTime::fromString(u.left(19), Qt::ISODate);
        if (dt.isValid()) return dt;
    }
    if (t.size() == 8 || t.size() == 5) {  // a bare time
        const QTime h = QTime::fromString(
            t, t.size() == 8 ? QStringLiteral("HH:mm:ss") : QStringLiteral("HH:mm"));
        // A time with no date is placed on the base date, the same day that a_almacen_libre uses
        // to store a QTime.
        if (h.isValid()) return QDateTime(fecha_base(), h);
    }
    return {};
}

// Date of a serial number of days since 30-12-1899 with a fraction of day.
QVariant fecha_de_serie(double serie) {
    // floor, not truncation, keeps the fraction positive for dates before the base: -1.25 gives -2
    // days and a fraction of 0.75, which is 18:00 on the day two before the base.
    double dias = std::floor(serie);
    const double fraccion = serie - dias;
    const QDate d = fecha_base().addDays(static_cast<qint64>(dias));
    // The fraction is rounded to whole milliseconds: 2.5 gives 43200000, noon two days after the
    // base. Rounding up to a full day is also handled, since addMSecs carries into the next date.
    const qint64 ms = std::llround(fraccion * 86400000.0);
    if (ms == 0) return d;
    return QDateTime(d, QTime(0, 0)).addMSecs(ms);
}

QString texto_fecha(const QDateTime& dt) {
    // Midnight is stored as the date alone, so a QDateTime at 00:00:00 is read back by
    // fecha_de_texto as a QDate. Other times are stored to the second, without milliseconds.
    if (dt.time() == QTime(0, 0)) return dt.date().toString(Qt::ISODate);
    return dt.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
}

// Tries the dot as decimal separator first and the Spanish form second. "1.234,56" fails the first
// reading, then loses its dot and has its comma changed, giving 1234.56. Since the first reading
// wins, "1.234" is 1.234 and not 1234. Empty text is no number.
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

// The common refusal for a value that cannot take the form of its field; it does not return, so
// callers need no value after it.
[[noreturn]] void no_convierte(const QVariant& v, const QString& campo) {
    throw ErrorTarnex(
        errores::ConversionDatos,
        QStringLiteral("El valor '%1' no es válido para el campo '%2'").arg(v.toString(), campo));
}

bool es_tipo_texto(int id) {
    return id == QMetaType::QString || id == QMetaType::QByteArray || id == QMetaType::QChar;
}

// The number a value gives a numeric field: a Boolean 1 or 0, text read as a number, anything
// else as it converts. What gives no number is refused.
double numero_para_campo(const QVariant& v, const QString& campo) {
    const int id = v.typeId();
    // True counts as 1, not -1, in a numeric field.
    if (id == QMetaType::Bool) return v.toBool() ? 1 : 0;
    double d = 0;
    if (es_tipo_texto(id)) {
        // Text goes through numero_de_texto and not QVariant's own conversion, so that numbers
        // written with a decimal comma are accepted.
        if (!numero_de_texto(v.toString(), d)) no_convierte(v, campo);
        return d;
    }
    bool ok = false;
    d = v.toDouble(&ok);
    if (!ok) no_convierte(v, campo);
    return d;
}

}  // namespace

// Reads a column according to the field's type, but looks first at the class SQLite actually
// stored, since a column may hold a value of another class. Content that does not fit its type is
// handed back as it is, for example "abc" in a numeric field as text, so reading a row does not
// fail on it.
QVariant lee_valor(sqlite3_stmt* st, int c, TipoCampo tipo) {
    // Asked before the value is fetched: after a sqlite3_column_text conversion the reported type
    // is no longer defined.
    const int clase = sqlite3_column_type(st, c);
    // A Yes/No field has no third state for callers, so NULL reads as false; for the other types
    // it is an invalid QVariant.
    if (clase == SQLITE_NULL) return tipo == TipoCampo::SiNo ? QVariant(false) : QVariant();
    switch (tipo) {
        case TipoCampo::Texto:
        case TipoCampo::Memo:
            if (clase == SQLITE_BLOB)
                return QString::fromUtf8(static_cast<const char*>(sqlite3_column_blob(st, c)),
                                         sqlite3_column_bytes(st, c));
            return texto_columna(st, c);
        case TipoCampo::SiNo:
            // Anything other than zero is true, so files that store true as -1 and as 1 both read
            // correctly.
            if (clase == SQLITE_INTEGER) return sqlite3_column_int64(st, c) != 0;
            if (clase == SQLITE_FLOAT) return sqlite3_column_double(st, c) != 0.0;
            {
                const QString t = texto_columna(st, c).trimmed().toLower();
                return t == QLatin1String("true") || t == QLatin1String("-1") ||
                       t == QLatin1String("1") || t == QLatin1String("si") ||
                       t == QLatin1String("sí") || t == QLatin1String("yes");
            }
        case TipoCampo::Byte:
        case TipoCampo::Entero:
        case TipoCampo::Largo:
            if (clase == SQLITE_INTEGER) return entero(sqlite3_column_int64(st, c));
            // A fractional value in an integer column is returned as a double, without rounding.
            if (clase == SQLITE_FLOAT) return sqlite3_column_double(st, c);
            {
                bool ok = false;
                const QString t = texto_columna(st, c);
                const qlonglong n = t.trimmed().toLongLong(&ok);
                return ok ? entero(n) : QVariant(t);
            }
        case TipoCampo::Simple:
        case TipoCampo::Doble:
        case TipoCampo::Moneda:
            if (clase == SQLITE_INTEGER || clase == SQLITE_FLOAT)
                return sqlite3_column_double(st, c);
            {
                const QString t = texto_columna(st, c);
                double d = 0;
                return numero_de_texto(t, d) ? QVariant(d) : QVariant(t);
            }
        case TipoCampo::FechaHora:
            // Numbers in a date column are taken as serial days; text is tried as ISO and returned
            // unchanged if it is no date.
            if (clase == SQLITE_INTEGER || clase == SQLITE_FLOAT)
                return fecha_de_serie(sqlite3_column_double(st, c));
            {
                const QString t = texto_columna(st, c);
                QVariant f = fecha_de_texto(t);
                return f.isValid() ? f : QVariant(t);
            }
        case TipoCampo::Binario:
            return QByteArray(static_cast<const char*>(sqlite3_column_blob(st, c)),
                              sqlite3_column_bytes(st, c));
        case TipoCampo::Desconocido:
            break;
    }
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

// Gives a value already in stored form, such as a result of a_almacen, the type that reading the
// column would give: qlonglong 1 in a Yes/No field becomes true and "2024-03-05" in a date field
// becomes a QDate. No trip to the database is needed.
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
        case TipoCampo::Moneda:
            return a.toDouble();
        case TipoCampo::FechaHora:
            return fecha_de_texto(a.toString());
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

// The stored form when no field type is known, as for the parameters of a free statement. Booleans
// become 1 or 0 and dates become ISO text, so that they compare equal to what a_almacen stored;
// other types pass through unchanged.
QVariant a_almacen_libre(const QVariant& v) {
    if (!v.isValid() || v.isNull()) return {};
    switch (v.typeId()) {
        case QMetaType::Bool:
            return QVariant(static_cast<qlonglong>(v.toBool() ? 1 : 0));
        case QMetaType::QDate:
            return v.toDate().toString(Qt::ISODate);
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

// The checked conversion for writing a field: the result is NULL, a qlonglong, a double, a text or
// bytes, ready for enlaza_valor. A value that does not fit raises ErrorTarnex with the field's
// name, before anything reaches the database.
QVariant a_almacen(const QVariant& v, TipoCampo tipo, int tamano, const QString& campo) {
    if (!v.isValid() || v.isNull()) return {};
    const int id = v.typeId();
    switch (tipo) {
        case TipoCampo::Texto:
        case TipoCampo::Memo: {
            QString t;
            if (id == QMetaType::QDate || id == QMetaType::QDateTime || id == QMetaType::QTime)
                t = a_almacen_libre(v).toString();
            else if (id == QMetaType::Double || id == QMetaType::Float)
                // In the program's own number format, so that the conversions read it back.
                t = QString::number(v.toDouble(), 'g', 15).replace(QLatin1Char('.'),
                                                                  QLatin1Char(','));
            else
                t = v.toString();
            // Only Texto has a limit, and tamano 0 turns it off, which literal_predeterminado
            // uses. Checking here names the field before the table's own CHECK has to fail.
            if (tipo == TipoCampo::Texto && tamano > 0 && t.size() > tamano)
                throw ErrorTarnex(errores::CampoDemasiadoPequeno,
                                  QStringLiteral("El campo '%1' es demasiado pequeño para el texto "
                                                 "que se intentó guardar")
                                      .arg(campo));
            return t;
        }
        case TipoCampo::SiNo: {
            if (id == QMetaType::Bool) return QVariant(static_cast<qlonglong>(v.toBool() ? 1 : 0));
            if (es_tipo_texto(id)) {
                const QString t = v.toString().trimmed().toLower();
                if (t == QLatin1String("true") || t == QLatin1String("si") ||
                    t == QLatin1String("sí") || t == QLatin1String("yes") ||
                    t == QLatin1String("verdadero"))
                    return QVariant(qlonglong(1));
                if (t == QLatin1String("false") || t == QLatin1String("no") ||
                    t == QLatin1String("falso") || t.isEmpty())
                    return QVariant(qlonglong(0));
                // Text that is none of the known words may still be a number: "-1" or "2" is yes,
                // "0" is no. Anything else is refused instead of being guessed as false.
                double d = 0;
                if (numero_de_texto(t, d)) return QVariant(qlonglong(d != 0 ? 1 : 0));
                no_convierte(v, campo);
            }
            return QVariant(qlonglong(numero_para_campo(v, campo) != 0 ? 1 : 0));
        }
        case TipoCampo::Byte:
        case TipoCampo::Entero:
        case TipoCampo::Largo: {
            // Rounding comes before the range check: 255.4 fits a Byte as 255, while 255.5 becomes
            // 256 and is refused. The check in turn must precede the cast, because converting a
            // double outside the range of the integer type is undefined.
            const double r = std::round(numero_para_campo(v, campo));  // half away from zero
            // Largo keeps to the 32-bit range even though SQLite's INTEGER could hold more.
            double min = -2147483648.0, max = 2147483647.0;
            if (tipo == TipoCampo::Byte) min = 0, max = 255;
            if (tipo == TipoCampo::Entero) min = -32768, max = 32767;
            if (r < min || r > max)
                throw ErrorTarnex(errores::DesbordamientoCampo,
                                  QStringLiteral("El valor %1 no cabe en el campo '%2'")
                                      .arg(v.toString(), campo));
            return QVariant(static_cast<qlonglong>(r));
        }
        case TipoCampo::Simple:
        case TipoCampo::Doble:
        case TipoCampo::Moneda: {
            double d = numero_para_campo(v, campo);
            // For example 1.23456 * 10000 is 12345.6, which rounds to 12346 and is stored as
            // 1.2346.
            if (tipo == TipoCampo::Moneda) d = std::round(d * 10000.0) / 10000.0;  // 4 decimals
            return d;
        }
        case TipoCampo::FechaHora: {
            switch (id) {
                case QMetaType::QDate:
                    // An invalid date is stored as NULL, not as an empty text.
                    if (!v.toDate().isValid()) return {};
                    return v.toDate().toString(Qt::ISODate);
                case QMetaType::QDateTime:
                    if (!v.toDateTime().isValid()) return {};
                    return texto_fecha(v.toDateTime());
                case QMetaType::QTime:
                    return a_almacen_libre(v);
                default:
                    break;
            }
            if (es_tipo_texto(id)) {
                const QString t = v.toString().trimmed();
                if (t.isEmpty()) return {};
                // ISO forms are tried first and then day-first ones: "5/3/2024" fails the ISO
                // reading and the two-digit patterns, and "d/M/yyyy" reads it as 5 March 2024.
                // These later patterns carry no time of day.
                QVariant f = fecha_de_texto(t);
                if (!f.isValid()) {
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
            // A plain number is a serial date, the same reading that lee_valor gives to numbers
            // stored in the column.
            const double serie = v.toDouble(&ok);
            if (!ok) no_convierte(v, campo);
            return a_almacen_libre(fecha_de_serie(serie));
        }
        case TipoCampo::Binario:
            if (id == QMetaType::QByteArray) return v;
            // Anything that is not already bytes is stored as the UTF-8 of its text.
            return v.toString().toUtf8();
        case TipoCampo::Desconocido:
            break;
    }
    return a_almacen_libre(v);
}

// Binds a value by its own type; i counts from 1, as SQLite numbers parameters. An invalid or null
// QVariant binds NULL.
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
            // SQLITE_TRANSIENT makes SQLite copy the bytes during the call. The buffer is a local
            // that dies on return, while the statement is stepped later; the text case below needs
            // the same.
            sqlite3_bind_blob64(st, i, b.constData(), static_cast<sqlite3_uint64>(b.size()),
                                SQLITE_TRANSIENT);
            return;
        }
        case QMetaType::QDate:
        case QMetaType::QDateTime:
        case QMetaType::QTime:
            // Calls itself once more with the ISO text, which ends in the default case.
            enlaza_valor(st, i, a_almacen_libre(v));
            return;
        default: {
            const QByteArray u = v.toString().toUtf8();
            sqlite3_bind_text64(st, i, u.constData(), static_cast<sqlite3_uint64>(u.size()),
                                SQLITE_TRANSIENT, SQLITE_UTF8);
            return;
        }
    }
}

// ---------------------------------------------------------------------------------------------
// SQL of definitions

QString literal_predeterminado(const QVariant& v, TipoCampo tipo) {
    // An empty result means no DEFAULT clause at all, which differs from the "NULL" returned below
    // for a value that converts to nothing, such as blank text in a date field.
    if (!v.isValid() || v.isNull()) return {};
    QVariant a;
    try {
        // Size 0 switches off the length check, and the empty field name would appear only in an
        // error that is caught here. A default that does not convert is kept as text.
        a = a_almacen(v, tipo, 0, QString());
    } catch (const ErrorTarnex&) {
        a = v.toString();
    }
    if (a.isNull()) return QStringLiteral("NULL");
    switch (a.typeId()) {
        case QMetaType::LongLong:
        case QMetaType::Int:
            return QString::number(a.toLongLong());
        case QMetaType::Double:
            // Seventeen significant digits are enough for a double to be read back as exactly the
            // same value.
            return QString::number(a.toDouble(), 'g', 17);
        case QMetaType::QByteArray:
            return QStringLiteral("X'%1'").arg(QString::fromLatin1(a.toByteArray().toHex()));
        default: {
            QString t = a.toString();
            // Quotes within the text are doubled, so that D'Or becomes 'D''Or' and the literal
            // ends where it should.
            t.replace(QLatin1Char('\''), QStringLiteral("''"));
            return QLatin1Char('\'') + t + QLatin1Char('\'');
        }
    }
}

// Builds the column's line for a CREATE TABLE. A required Texto "Articulo" of size 25 gives
// "Articulo" VARCHAR(25) COLLATE NOCASE NOT NULL CHECK(length("Articulo")<=25). lee_definicion
// recovers type, size, NOT NULL and default from what is written here.
QString sql_campo(const DefCampo& c) {
    QString s = cita(c.Nombre) + QLatin1Char(' ') + tipo_declarado(c.Tipo, c.Tamano);
    if (c.Tipo == TipoCampo::Texto || c.Tipo == TipoCampo::Memo)
        s += QStringLiteral(" COLLATE NOCASE");
    if (c.Requerido) s += QStringLiteral(" NOT NULL");
    QVariant pred = c.ValorPredeterminado;
    // A Yes/No field is never Null for the engine: No unless said otherwise.
    if (c.Tipo == TipoCampo::SiNo && (!pred.isValid() || pred.isNull())) pred = false;
    const QString lit = literal_predeterminado(pred, c.Tipo);
    if (!lit.isEmpty()) s += QStringLiteral(" DEFAULT ") + lit;
    // SQLite does not enforce the size in VARCHAR(n), so the CHECK does it, also for writes that
    // bypass a_almacen. error_sqlite recognises this rule by the word length( in the message.
    if (c.Tipo == TipoCampo::Texto)
        s += QStringLiteral(" CHECK(length(%1)<=%2)")
                 .arg(cita(c.Nombre))
                 .arg(c.Tamano > 0 ? c.Tamano : 255);
    return s;
}

// ---------------------------------------------------------------------------------------------
// Statements

Sentencia::Sentencia(Conexion& c, const QString& sql) : c_(c) {
    // If prepara throws, the object was never built and its destructor does not run, so nothing is
    // handed back. The reference to the connection is kept, so the connection must outlive the
    // statement.
    st_ = c.prepara(sql, de_cache_);
}

Sentencia::~Sentencia() {
    // Returns a cached statement for reuse or finalizes a private one, also when an exception
    // unwinds through the caller.
    c_.devuelve(st_, de_cache_);
}

void Sentencia::enlaza_libres(const QVariantList& valores) {
    // Values beyond the statement's parameters are ignored, and parameters without a value stay
    // NULL, since devuelve clears old bindings before a cached statement is used again.
    const int n =
        std::min<int>(static_cast<int>(valores.size()), sqlite3_bind_parameter_count(st_));
    for (int i = 0; i < n; ++i) enlaza_valor(st_, i + 1, a_almacen_libre(valores[i]));
}

// Advances one row: true when there is a row to read, false at the end. A failure is thrown, so
// callers need not look at result codes.
bool Sentencia::paso() {
    const int rc = sqlite3_step(st_);
    if (rc == SQLITE_ROW) return true;
    if (rc == SQLITE_DONE) return false;
    // The message is copied before the reset, because a later call on the connection may replace
    // it. The reset then ends the failed execution, so the statement holds no locks while the
    // error travels up.
    const QString mensaje = QString::fromUtf8(sqlite3_errmsg(c_.h()));
    sqlite3_reset(st_);
    throw error_sqlite(rc, mensaje, c_.ruta());
}

QString Sentencia::texto(int c) const {
    return texto_columna(st_, c);
}

// ---------------------------------------------------------------------------------------------
// Connection

namespace {

// Left alive to the very end (never destroyed), so that a connection still held by a static at
// exit finds them.
std::map<QString, std::weak_ptr<Conexion>>& registro() {
    // Weak references let the registry find a connection that is in use without keeping it open:
    // the file closes when its last holder lets go. The key is the path exactly as it was given.
    static auto* r = new std::map<QString, std::weak_ptr<Conexion>>;
    return *r;
}

std::set<Conexion*>& vivas() {
    // Connections not yet closed. obtiene inserts and cierra removes, which makes membership the
    // test of whether a connection still has something to close.
    static auto* v = new std::set<Conexion*>;
    return *v;
}

// Qt Sql's connections must be closed while the application object lives: whatever is still
// open when it goes is closed then.
void cierra_todas() {
    // Works on a copy, since cierra erases each connection from the live set and would invalidate
    // the iterator of a loop over it.
    const std::set<Conexion*> copia = vivas();
    for (Conexion* c : copia) c->cierra();
}

// Text compares without regard to letter case, as the old engine did, for every letter and not
// only for ASCII as SQLite's own NOCASE does: "PEÑA" equals "peña". Pure ASCII keeps the
// built-in order (lower-case fold, then length), so both paths order alike.
int compara_sin_mayusculas(void*, int n1, const void* a, int n2, const void* b) {
    const auto* p1 = static_cast<const unsigned char*>(a);
    const auto* p2 = static_cast<const unsigned char*>(b);
    bool ascii = true;
    // Both texts must be pure ASCII for the byte comparison; a single byte from 0x80 up in either
    // one sends the pair to QString's comparison.
    for (int i = 0; i < n1 && ascii; ++i) ascii = p1[i] < 0x80;
    for (int i = 0; i < n2 && ascii; ++i) ascii = p2[i] < 0x80;
    if (ascii) {
        const int n = std::min(n1, n2);
        for (int i = 0; i < n; ++i) {
            unsigned char c1 = p1[i], c2 = p2[i];
            if (c1 >= 'A' && c1 <= 'Z') c1 = static_cast<unsigned char>(c1 + 32);
            if (c2 >= 'A' && c2 <= 'Z') c2 = static_cast<unsigned char>(c2 + 32);
            if (c1 != c2) return c1 < c2 ? -1 : 1;
        }
        // With an equal common part the shorter text goes first: "Bar" and "barco" agree on three
        // letters, and 3 < 5 gives -1.
        return n1 == n2 ? 0 : (n1 < n2 ? -1 : 1);
    }
    const int r = QString::compare(QString::fromUtf8(static_cast<const char*>(a), n1),
                                   QString::fromUtf8(static_cast<const char*>(b), n2),
                                   Qt::CaseInsensitive);
    return r == 0 ? 0 : (r < 0 ? -1 : 1);
}

// LIKE with "%" and "_" (and an optional escape character), without regard to letter case for
// every letter.
bool coincide_patron(QStringView texto, QStringView patron, QChar escape) {
    // Matches greedily and keeps one point of return: estrella is the pattern position just after
    // the last "%", and marca the place in the text where that "%" stops. Letter case is not
    // treated here; funcion_like folds both texts first.
    qsizetype t = 0, p = 0, estrella = -1, marca = 0;
    while (t < texto.size()) {
        if (p < patron.size()) {
            QChar c = patron[p];
            // An escape character at the very end of the pattern has nothing to escape and counts
            // as an ordinary character.
            const bool escapado = !escape.isNull() && c == escape && p + 1 < patron.size();
            if (escapado) c = patron[p + 1];
            if (!escapado && c == QLatin1Char('%')) {
                estrella = ++p;
                marca = t;
                continue;
            }
            if ((!escapado && c == QLatin1Char('_')) || c == texto[t]) {
                p += escapado ? 2 : 1;
                ++t;
                continue;
            }
        }
        // On a mismatch the last "%" takes in one more character and matching resumes behind it.
        // With "abcbd" and "%bd", the first "b" matches but "d" fails against "c"; the mark moves
        // on until the second "b", and the match completes. Without a previous "%" there is no
        // other way to match.
        if (estrella < 0) return false;
        p = estrella;
        t = ++marca;
    }
    while (p < patron.size() && patron[p] == QLatin1Char('%')) ++p;
    // The text is used up, and so must the pattern be, apart from trailing "%" signs, which match
    // nothing.
    return p == patron.size();
}

void funcion_like(sqlite3_context* ctx, int argc, sqlite3_value** args) {
    // LIKE with NULL on either side is NULL, as in standard SQL, and not false.
    if (sqlite3_value_type(args[0]) == SQLITE_NULL || sqlite3_value_type(args[1]) == SQLITE_NULL) {
        sqlite3_result_null(ctx);
        return;
    }
    // Text, pattern and escape are all folded alike. The escape must be too, or an uppercase
    // letter used as escape would not be found in the folded pattern.
    auto texto_de = [](sqlite3_value* v) {
        return QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_value_text(v)),
                                 sqlite3_value_bytes(v))
            .toCaseFolded();
    };
    QChar escape;
    if (argc == 3) {
        const QString e = texto_de(args[2]);
        if (e.size() != 1) {
            sqlite3_result_error(ctx, "ESCAPE expression must be a single character", -1);
            return;
        }
        escape = e[0];
    }
    // like(pattern, text[, escape]) is how SQLite calls it
    sqlite3_result_int(ctx, coincide_patron(texto_de(args[1]), texto_de(args[0]), escape) ? 1 : 0);
}

// tarnex_convierte(value, type code, size, field name): the value in the stored form of a field
// type, or an error that aborts the statement (a rebuild that would change a value).
void funcion_convierte(sqlite3_context* ctx, int, sqlite3_value** args) {
    // The argument is rebuilt as a QVariant of the class SQLite reports, so that a_almacen sees
    // the same kinds of value as in an ordinary write.
    QVariant v;
    switch (sqlite3_value_type(args[0])) {
        case SQLITE_NULL:
            sqlite3_result_null(ctx);
            return;
        case SQLITE_INTEGER:
            v = static_cast<qlonglong>(sqlite3_value_int64(args[0]));
            break;
        case SQLITE_FLOAT:
            v = sqlite3_value_double(args[0]);
            break;
        case SQLITE_BLOB:
            v = QByteArray(static_cast<const char*>(sqlite3_value_blob(args[0])),
                           sqlite3_value_bytes(args[0]));
            break;
        default:
            v = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_value_text(args[0])),
                                  sqlite3_value_bytes(args[0]));
    }
    // The code is the numeric value of the TipoCampo enumerator, so the SQL that calls this
    // function must be built from the same enumeration.
    const auto tipo = static_cast<TipoCampo>(sqlite3_value_int(args[1]));
    const int tamano = sqlite3_value_int(args[2]);
    const QString campo =
        QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_value_text(args[3])));
    // A stored date kept as text converts from its ISO form.
    if (tipo == TipoCampo::FechaHora && v.typeId() == QMetaType::QString) {
        QVariant f = fecha_de_texto(v.toString());
        if (f.isValid()) v = f;
    }
    try {
        const QVariant r = a_almacen(v, tipo, tamano, campo);
        if (r.isNull()) {
            sqlite3_result_null(ctx);
            return;
        }
        switch (r.typeId()) {
            case QMetaType::LongLong:
            case QMetaType::Int:
                sqlite3_result_int64(ctx, r.toLongLong());
                return;
            case QMetaType::Double:
                sqlite3_result_double(ctx, r.toDouble());
                return;
            case QMetaType::QByteArray: {
                const QByteArray b = r.toByteArray();
                sqlite3_result_blob64(ctx, b.constData(), static_cast<sqlite3_uint64>(b.size()),
                                      SQLITE_TRANSIENT);
                return;
            }
            default: {
                const QByteArray u = r.toString().toUtf8();
                sqlite3_result_text64(ctx, u.constData(), static_cast<sqlite3_uint64>(u.size()),
                                      SQLITE_TRANSIENT, SQLITE_UTF8);
                return;
            }
        }
    } catch (const ErrorTarnex& e) {
        // A C++ exception must not unwind through SQLite's C code, so it is caught here and sent
        // as the text of an SQL error. sqlite3_step then fails with that message, and error_sqlite
        // rebuilds the number and description from it.
        const QByteArray m =
            (QStringLiteral("tarnex#%1#").arg(e.numero()) + e.descripcion()).toUtf8();
        sqlite3_result_error(ctx, m.constData(), static_cast<int>(m.size()));
    }
}

}  // namespace

// Returns the open connection for this path if there is one, otherwise opens, configures and
// checks a new one. crear only allows the file to be missing; its folder must exist in either
// case. The order of the steps matters: the SQL extensions are installed before the first
// statement runs, and the connection is registered only when all checks have passed.
std::shared_ptr<Conexion> Conexion::obtiene(const QString& ruta, bool crear) {
    auto& r = registro();
    if (auto it = r.find(ruta); it != r.end()) {
        if (auto c = it->second.lock()) {
            // A file renamed or deleted under the connection (a restored copy put in its place)
            // gets a connection of its own; the old one stays with whoever still holds it.
            int movido = 0;
            sqlite3_file_control(c->h_, "main", SQLITE_FCNTL_HAS_MOVED, &movido);
            if (!movido) return c;
        }
    }
    const QFileInfo fi(ruta);
    if (!fi.exists()) {
        if (!fi.dir().exists())
            throw ErrorTarnex(errores::RutaNoValida,
                              QStringLiteral("'%1' no es una ruta válida").arg(ruta));
        if (!crear)
            throw ErrorTarnex(errores::FicheroNoEncontrado,
                              QStringLiteral("No se encuentra el archivo '%1'").arg(ruta));
    } else if (!fi.isFile()) {
        throw ErrorTarnex(errores::RutaNoValida,
                          QStringLiteral("'%1' no es una ruta válida").arg(ruta));
    }
    static int contador = 0;
    // The initialiser of a function's static runs once, so the closing routine is added a single
    // time however many connections are opened.
    static const bool rutina = (qAddPostRoutine(cierra_todas), true);
    Q_UNUSED(rutina);
    std::shared_ptr<Conexion> c(new Conexion);
    // Inserted before opening because cierra does nothing for a connection outside this set. If a
    // later step throws, the destructor can then close it and remove its Qt connection.
    vivas().insert(c.get());
    c->ruta_ = ruta;
    // Qt identifies connections by name, and adding a name again replaces the earlier one, hence
    // the running counter.
    c->nombre_qt_ = QStringLiteral("tarnex_bd_%1").arg(++contador);
    c->bd_ = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), c->nombre_qt_);
    c->bd_.setDatabaseName(ruta);
    QString opciones = QStringLiteral("QSQLITE_BUSY_TIMEOUT=%1").arg(g_espera_bloqueo);
    // An existing file without write permission is opened read-only; a file still to be created is
    // excluded from the test.
    if (fi.exists() && !fi.isWritable()) opciones += QStringLiteral(";QSQLITE_OPEN_READONLY");
    c->bd_.setConnectOptions(opciones);
    c->bd_.open();
    if (!c->bd_.isOpen()) {
        const QSqlError e = c->bd_.lastError();
        throw error_sqlite(e.nativeErrorCode().toInt(), e.driverText(), ruta);
    }
    // The rest of the code uses SQLite's C interface directly on the handle that Qt opened. The
    // type name is compared before the cast, because the driver returns the handle in an untyped
    // QVariant. Qt still owns the handle, so it is closed through bd_.
    const QVariant manejador = c->bd_.driver()->handle();
    if (manejador.isValid() && qstrcmp(manejador.typeName(), "sqlite3*") == 0)
        c->h_ = *static_cast<sqlite3* const*>(manejador.constData());
    if (!c->h_)
        throw ErrorTarnex(errores::ErrorBaseDatos,
                          QStringLiteral("No se puede abrir la base de datos '%1'").arg(ruta));
    // error_sqlite needs the extended codes to tell a duplicate key from an empty required field.
    sqlite3_extended_result_codes(c->h_, 1);
    sqlite3_busy_timeout(c->h_, g_espera_bloqueo);
    sqlite3_create_function_v2(c->h_, "tarnex_convierte", 4, SQLITE_UTF8 | SQLITE_DETERMINISTIC,
                               nullptr, funcion_convierte, nullptr, nullptr, nullptr);
    // Replaces SQLite's own NOCASE for this connection. Text columns are declared COLLATE NOCASE
    // by sql_campo, so their comparisons and indexes follow this order and each connection must
    // have it installed.
    sqlite3_create_collation_v2(c->h_, "NOCASE", SQLITE_UTF8, nullptr, compara_sin_mayusculas,
                                nullptr);
    // SQLite looks functions up by name and number of arguments: the form with two serves LIKE and
    // the one with three LIKE ... ESCAPE.
    for (int argumentos : {2, 3})
        sqlite3_create_function_v2(c->h_, "like", argumentos, SQLITE_UTF8 | SQLITE_DETERMINISTIC,
                                   nullptr, funcion_like, nullptr, nullptr, nullptr);
    try {
        // Reading the schema tells a database from any other file, and a locked one.
        Sentencia(*c, QStringLiteral("SELECT count(*) FROM sqlite_master")).ejecuta();
        Sentencia modo(*c, QStringLiteral("PRAGMA journal_mode"));
        const bool hay = modo.paso();
        const QString actual = hay ? modo.texto(0).toLower() : QString();
        // A writable file in another mode, such as WAL, is changed to the rollback journal; one
        // that cannot be written keeps the mode it has.
        if (hay && actual != QLatin1String("delete") && fi.isWritable()) {
            Sentencia(*c, QStringLiteral("PRAGMA journal_mode=DELETE")).ejecuta();
        }
    } catch (const ErrorTarnex& e) {
        // A lock met while opening gets an error number of its own, distinct from a lock met later
        // by a statement. Other errors pass unchanged.
        if (e.numero() == errores::FicheroBloqueado)
            throw ErrorTarnex(errores::BaseDatosBloqueada,
                              QStringLiteral("No se puede usar '%1': el archivo ya está en uso")
                                  .arg(fi.fileName()));
        throw;
    }
    // Replaces the entry of a connection that has expired or whose file was moved.
    r[ruta] = c;
    return c;
}

void Conexion::cierra() {
    // May be called more than once, by cierra_todas at exit and again by the destructor; only the
    // first call finds the connection in the set.
    if (!vivas().count(this)) return;
    vivas().erase(this);
    // Statements go before the database is closed, because SQLite does not fully close a
    // connection that still has some.
    for (auto& [sql, st] : cache_) sqlite3_finalize(st);
    cache_.clear();
    en_uso_.clear();
    // Work not confirmed is undone explicitly. The autocommit test skips the case where SQLite has
    // already cancelled the transaction by itself.
    if (h_ && nivel_ > 0 && !sqlite3_get_autocommit(h_))
        sqlite3_exec(h_, "ROLLBACK", nullptr, nullptr, nullptr);
    // From here on prepara sees a null handle and reports the database as closed.
    h_ = nullptr;
    nivel_ = 0;
    bd_.close();
    // Qt expects no QSqlDatabase object to refer to a connection when it is removed, so the member
    // is emptied first.
    bd_ = QSqlDatabase();
    QSqlDatabase::removeDatabase(nombre_qt_);
}

Conexion::~Conexion() {
    cierra();
    auto& r = registro();
    // The entry may by now belong to a newer connection for the same path, opened after the file
    // was replaced; it is erased only when what it points to is gone.
    if (auto it = r.find(ruta_); it != r.end() && it->second.expired()) r.erase(it);
}

void Conexion::comprueba_transaccion() const {
    // nivel_ says that a transaction is open, while autocommit says that SQLite is in none: it was
    // rolled back by an error such as a full disk. Without this stop, the statements that follow
    // would each be saved on their own, outside the transaction the caller believes in.
    if (nivel_ > 0 && h_ && sqlite3_get_autocommit(h_))
        throw ErrorTarnex(errores::ErrorBaseDatos,
                          QStringLiteral("La transacción se ha cancelado por un error anterior: "
                                         "no se ha guardado ninguno de sus cambios"));
}

// Looks the exact SQL text up in the cache and compiles it when there is no idle copy. de_cache
// tells the caller's Sentencia how to give the statement back: true for one that the cache owns,
// false for a private one. Each successful call must be matched by one devuelve.
sqlite3_stmt* Conexion::prepara(const QString& sql, bool& de_cache) {
    if (!h_) throw ErrorTarnex(3420, QStringLiteral("La base de datos está cerrada"));
    comprueba_transaccion();
    auto it = cache_.find(sql);
    // A statement holds one position and one set of bindings, so a busy one cannot be shared:
    // running the same SQL inside its own loop would restart the outer query.
    if (it != cache_.end() && !en_uso_.count(it->second)) {
        en_uso_.insert(it->second);
        de_cache = true;
        return it->second;
    }
    const QByteArray u = sql.toUtf8();
    sqlite3_stmt* st = nullptr;
    const int rc = sqlite3_prepare_v2(h_, u.constData(), static_cast<int>(u.size()), &st, nullptr);
    if (rc != SQLITE_OK) {
        const QString mensaje = QString::fromUtf8(sqlite3_errmsg(h_));
        sqlite3_finalize(st);
        throw error_sqlite(rc, mensaje, ruta_);
    }
    if (!st)  // empty text
        throw ErrorTarnex(errores::SqlNoValida, QStringLiteral("La instrucción SQL está vacía"));
    if (it == cache_.end()) {
        // At 256 entries all idle statements are dropped at once. Busy ones stay, since a living
        // Sentencia still points to them, so the map can remain above the limit while many are in
        // use.
        if (cache_.size() >= 256) {  // keep the cache small: drop what is idle
            for (auto i = cache_.begin(); i != cache_.end();) {
                if (!en_uso_.count(i->second)) {
                    sqlite3_finalize(i->second);
                    i = cache_.erase(i);
                } else {
                    ++i;
                }
            }
        }
        cache_.emplace(sql, st);
        en_uso_.insert(st);
        de_cache = true;
    } else {
        de_cache = false;  // the cached one is busy (a nested use): this one is private
    }
    return st;
}

void Conexion::devuelve(sqlite3_stmt* st, bool de_cache) {
    if (!st) return;
    // Reset ends the execution and lets go of its read lock, also when the caller stopped before
    // the last row. Bindings are cleared so that the next user does not inherit values it did not
    // set.
    if (de_cache) {
        sqlite3_reset(st);
        sqlite3_clear_bindings(st);
        en_uso_.erase(st);
    } else {
        sqlite3_finalize(st);
    }
}

long Conexion::ejecuta(const QString& sql, const QVariantList& parametros) {
    Sentencia s(*this, sql);
    // Parameters are bound by position, each in the form a_almacen_libre gives it. The statement
    // goes back to the cache when s leaves the scope, so repeated calls with the same text compile
    // it once.
    s.enlaza_libres(parametros);
    s.ejecuta();
    return static_cast<long>(sqlite3_changes(h_));
}

int Conexion::version_esquema() {
    // SQLite keeps this number in the file and raises it with each schema change, also those made
    // by other connections, which makes it a valid test for cached definitions.
    Sentencia s(*this, QStringLiteral("PRAGMA schema_version"));
    return s.paso() ? static_cast<int>(s.entero(0)) : 0;
}

void Conexion::olvida_definiciones() {
    definiciones_.clear();
    version_definiciones_ = -1;
}

std::shared_ptr<const DefTabla> Conexion::definicion(const QString& tabla) {
    // The version is read on each call, and a change discards all cached definitions together. A
    // caller that still holds an older one keeps it intact through its shared_ptr, but must ask
    // again to see the new fields.
    const int v = version_esquema();
    if (v != version_definiciones_) {
        definiciones_.clear();
        version_definiciones_ = v;
    }
    const QString clave = tabla.toLower();
    if (auto it = definiciones_.find(clave); it != definiciones_.end()) return it->second;
    std::shared_ptr<const DefTabla> d = lee_definicion(tabla);
    // A table that is not found gives null and is not remembered.
    if (d) definiciones_[clave] = d;
    return d;
}

namespace {

// Accepts the quoting styles SQLite allows: "a""b" gives a"b, `x` and [x] give x, and a text in
// single quotes loses them too. Brackets have no doubled form. Anything unquoted, or shorter than
// two characters, comes back only trimmed.
QString quita_comillas(QString s) {
    s = s.trimmed();
    if (s.size() >= 2) {
        const QChar a = s.front(), z = s.back();
        if ((a == '"' && z == '"') || (a == '`' && z == '`')) {
            const QString doble = QString(a) + a;
            return s.mid(1, s.size() - 2).replace(doble, QString(a));
        }
        if (a == '[' && z == ']') return s.mid(1, s.size() - 2);
        if (a == '\'' && z == '\'')
            return s.mid(1, s.size() - 2).replace(QStringLiteral("''"), QStringLiteral("'"));
    }
    return s;
}

// Reads back the default that SQLite reports as SQL text, the counterpart of
// literal_predeterminado: 'abc' gives abc, 12 an integer and 1.5 a double. NULL or an empty text
// means no default. A date stays as its ISO text, which a_almacen accepts.
QVariant predeterminado_de_sql(const QString& sql, TipoCampo tipo) {
    QString t = sql.trimmed();
    while (t.startsWith(QLatin1Char('(')) && t.endsWith(QLatin1Char(')')))
        t = t.mid(1, t.size() - 2).trimmed();
    if (t.isEmpty() || t.compare(QLatin1String("NULL"), Qt::CaseInsensitive) == 0) return {};
    QVariant v;
    if (t.startsWith(QLatin1Char('\''))) {
        v = quita_comillas(t);
    } else if (t.compare(QLatin1String("TRUE"), Qt::CaseInsensitive) == 0) {
        v = true;
    } else if (t.compare(QLatin1String("FALSE"), Qt::CaseInsensitive) == 0) {
        v = false;
    } else {
        bool ok = false;
        const qlonglong n = t.toLongLong(&ok);
        if (ok) {
            v = n;
        } else {
            const double d = t.toDouble(&ok);
            v = ok ? QVariant(d) : QVariant(t);
        }
    }
    // Yes/No defaults may be written as numbers or text; they become a Boolean, where "0" and
    // empty text are false and the rest true, so DEFAULT 0 from sql_campo returns as false.
    if (tipo == TipoCampo::SiNo && v.typeId() != QMetaType::Bool)
        v = v.toString().trimmed() != QLatin1String("0") && !v.toString().isEmpty();
    return v;
}

}  // namespace

// Rebuilds a definition from SQLite's catalogue: first the table's real name and SQL, then fields,
// primary key, other indexes, and last the counter triggers. The fields must come before the key
// and the triggers, which look them up to mark AutoIncremento. Returns null when there is no such
// table.
std::shared_ptr<DefTabla> Conexion::lee_definicion(const QString& tabla) {
    auto d = std::make_shared<DefTabla>();
    QString sql_tabla;
    {
        Sentencia s(*this,
                    QStringLiteral("SELECT name, sql FROM sqlite_master WHERE type='table' "
                                   "AND name=?1 COLLATE NOCASE ORDER BY name=?1 DESC LIMIT 1"));
        s.enlaza(1, tabla);
        if (!s.paso()) return nullptr;
        // The spelling stored in the catalogue replaces the caller's from here on, because the
        // later comparisons with tbl_name are exact.
        d->Nombre = s.texto(0);
        sql_tabla = s.texto(1);
    }
    QStringList clave;  // primary key fields, in key order
    std::map<int, QString> orden_clave;
    {
        Sentencia s(*this, QStringLiteral("SELECT name, type, \"notnull\", dflt_value, pk FROM "
                                          "pragma_table_xinfo(?1) WHERE hidden=0 ORDER BY cid"));
        s.enlaza(1, d->Nombre);
        while (s.paso()) {
            DefCampo c;
            c.Nombre = s.texto(0);
            int tamano = 0;
            c.Tipo = tipo_de_declarado(s.texto(1), &tamano);
            c.Tamano = tamano;
            c.Requerido = s.entero(2) != 0;
            if (!s.nula(3)) c.ValorPredeterminado = predeterminado_de_sql(s.texto(3), c.Tipo);
            // pk is 0 for a field outside the key and otherwise its place in it, counted from 1.
            // For PRIMARY KEY(b, a) in a table with columns a, b, the map orders them as b, a,
            // whatever the column order.
            if (s.entero(4) > 0) orden_clave[static_cast<int>(s.entero(4))] = c.Nombre;
            d->Campos.push_back(std::move(c));
        }
    }
    for (const auto& [n, campo] : orden_clave) clave << campo;
    if (!clave.isEmpty()) {
        static const QRegularExpression re(
            QStringLiteral("CONSTRAINT\\s+(\"(?:[^\"]|\"\")+\"|\\[[^\\]]+\\]|`[^`]+`|'[^']+'|\\w+)"
                           "\\s+PRIMARY\\s+KEY"),
            QRegularExpression::CaseInsensitiveOption);
        const auto m = re.match(sql_tabla);
        DefIndice primario(
            m.hasMatch() ? quita_comillas(m.captured(1)) : QStringLiteral("PrimaryKey"), clave,
            true, true);
        d->Indices.push_back(primario);
        // SQLite allows AUTOINCREMENT only on a single INTEGER key, so a key of several fields
        // cannot have it. Counters on other fields are found by their trigger below.
        if (clave.size() == 1) {
            DefCampo* c = d->campo(clave.front());
            static const QRegularExpression autoinc(QStringLiteral("\\bAUTOINCREMENT\\b"),
                                                    QRegularExpression::CaseInsensitiveOption);
            if (c && c->Tipo == TipoCampo::Largo && autoinc.match(sql_tabla).hasMatch())
                c->AutoIncremento = true;
        }
    }
    {
        Sentencia s(
            *this,
            QStringLiteral("SELECT m.name, l.\"unique\", l.origin, l.partial FROM sqlite_master m "
                           "JOIN pragma_index_list(?1) l ON l.name = m.name "
                           "WHERE m.type='index' AND m.tbl_name=?1 ORDER BY m.rowid"));
        s.enlaza(1, d->Nombre);
        std::vector<std::pair<QString, DefIndice>> otros;
        while (s.paso()) {
            // The index SQLite makes for the primary key is skipped, as the key is already in the
            // list.
            if (s.texto(2) == QLatin1String("pk")) continue;
            DefIndice i;
            const QString nombre = s.texto(0);
            const QString prefijo = d->Nombre + QLatin1Char('.');
            // Undoes nombre_indice_sqlite: "Ventas.PorFecha" on table Ventas gives "PorFecha". An
            // index made elsewhere, without the prefix, keeps its full name.
            i.Nombre = nombre.startsWith(prefijo, Qt::CaseInsensitive) ? nombre.mid(prefijo.size())
                                                                       : nombre;
            i.Unico = s.entero(1) != 0;
            // A partial index is taken as one that leaves out nulls; its WHERE clause is not
            // examined.
            i.IgnorarNulos = s.entero(3) != 0;
            otros.emplace_back(nombre, i);
        }
        for (auto& [nombre, i] : otros) {
            Sentencia c(*this,
                        QStringLiteral("SELECT name FROM pragma_index_info(?1) ORDER BY seqno"));
            c.enlaza(1, nombre);
            while (c.paso()) i.Campos << c.texto(0);
            d->Indices.push_back(i);
        }
    }
    {
        Sentencia s(
            *this,
            QStringLiteral("SELECT name FROM sqlite_master WHERE type='trigger' AND tbl_name=?1"));
        s.enlaza(1, d->Nombre);
        const QString sufijo = QStringLiteral(".autonumero");
        while (s.paso()) {
            const QString n = s.texto(0);
            const QString prefijo = d->Nombre + QLatin1Char('.');
            // Expects the pattern of nombre_disparador_contador: "Ventas.Id.autonumero" leaves
            // "Id" between prefix and suffix. If no field has that name, the trigger is ignored.
            if (n.startsWith(prefijo) && n.endsWith(sufijo)) {
                if (DefCampo* c =
                        d->campo(n.mid(prefijo.size(), n.size() - prefijo.size() - sufijo.size())))
                    c->AutoIncremento = true;
            }
        }
    }
    return d;
}

// The first level is a real transaction, and IMMEDIATE takes the write lock at once, so a conflict
// shows at the start and not halfway through. Deeper levels are savepoints named after the current
// level: a second call runs SAVEPOINT tarnex_1 and leaves nivel_ at 2. The level rises only after
// the statement has succeeded.
void Conexion::comienza() {
    if (nivel_ == 0)
        ejecuta(QStringLiteral("BEGIN IMMEDIATE"));
    else
        ejecuta(QStringLiteral("SAVEPOINT tarnex_%1").arg(nivel_));
    ++nivel_;
}

// Closes the innermost level. From nivel_ 2 it releases tarnex_1, whose changes still depend on
// the outer transaction; only from 1 does COMMIT write them for good. If the statement throws,
// nivel_ is unchanged and the caller can still call deshace.
void Conexion::confirma() {
    if (nivel_ <= 0)
        throw ErrorTarnex(
            3034, QStringLiteral("Se intentó confirmar una transacción que no se había iniciado"));
    if (nivel_ == 1) {
        // A transaction that SQLite cancelled is no confirmation; the caller still rolls back.
        comprueba_transaccion();
        ejecuta(QStringLiteral("COMMIT"));
    } else {
        ejecuta(QStringLiteral("RELEASE tarnex_%1").arg(nivel_ - 1));
    }
    --nivel_;
}

void Conexion::deshace() {
    if (nivel_ <= 0)
        throw ErrorTarnex(
            3034, QStringLiteral("Se intentó deshacer una transacción que no se había iniciado"));
    // Lowered before any SQL runs: with a transaction that SQLite already cancelled, a level above
    // zero would make comprueba_transaccion refuse the work. It also gives the savepoint's number,
    // as 2 becomes 1 for tarnex_1.
    --nivel_;
    if (nivel_ == 0) {
        // When SQLite has already rolled back there is nothing left to undo, and a ROLLBACK would
        // itself fail.
        if (!sqlite3_get_autocommit(h_)) ejecuta(QStringLiteral("ROLLBACK"));
    } else if (!sqlite3_get_autocommit(h_)) {
        // ROLLBACK TO undoes the changes but leaves the savepoint in place, so the RELEASE is
        // needed to remove it.
        ejecuta(QStringLiteral("ROLLBACK TO tarnex_%1").arg(nivel_));
        ejecuta(QStringLiteral("RELEASE tarnex_%1").arg(nivel_));
    }
    // The rollback also takes back the schema version, so a number may be used twice: a definition
    // cached at version 8 inside the transaction would seem current when a later, different change
    // moves 7 to 8 again.
    olvida_definiciones();
}

}  // namespace detalle
}  // namespace tarnex
