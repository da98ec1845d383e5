/*
 * Turns a variant into JSON text by walking it recursively and appending to one string. The writer
 * passes from value to object or list and back through escribe, which reports whether anything was
 * appended; that answer decides whether a member is dropped or an element becomes null. Dates go
 * through ConvertToIso, which relies on ConvertToUtc, and their errors travel up as exceptions
 * until a list element or the caller catches them.
 */
#include "core/codec/JsonConverter.h"

#include "core/base/ErrorTarnex.h"
#include "core/codec/Dictionary.h"

#include <QStringList>
#include <cmath>

namespace tarnex {

namespace {

constexpr auto kFinLinea = QLatin1StringView("\r\n");

// One writer serves one conversion: the text builds up in salida_, and taking the result moves it
// out. Lengths noted in salida_ are the marks to which a dropped member or a failed element is cut
// back.
class EscritorJson {
public:
    explicit EscritorJson(const QVariant& indent) {
        // A valid indent turns line breaks on even when the unit is empty, as with 0, a negative
        // number or an empty text. The number 2 gives two spaces per level, but the text "2" gives
        // the character "2".
        if (!indent.isValid()) return;
        indentado_ = true;
        if (indent.typeId() == QMetaType::QString || indent.typeId() == QMetaType::QChar)
            unidad_ = indent.toString().left(1);
        else
            unidad_ = QString(std::max(0, indent.toInt()), QLatin1Char(' '));
    }

    // Writes `v` at `nivel`; false when it is undefined (nothing has been written then).
    bool escribe(const QVariant& v, qint32 nivel) {
        // An empty text still counts as written, since its two quotes are appended.
        const qsizetype inicio = salida_.size();
        valor(v, nivel);
        // Writing nothing means undefined: an empty variant, a null reference, or a value with no
        // text form (which would otherwise leave a member without a value).
        return salida_.size() != inicio;
    }

    QString resultado() && { return std::move(salida_); }

private:
    void sangria(qint32 nivel) {
        if (indentado_) salida_ += unidad_.repeated(std::max(0, nivel));
    }
    void nueva_linea(qint32 nivel) {
        if (!indentado_) return;
        salida_ += kFinLinea;
        sangria(nivel);
    }

    void valor(const QVariant& v, qint32 nivel) {
        // Tested ahead of the switch because this type gets its id at run time and so cannot be a
        // case label. A null reference appends nothing and thus reads as undefined.
        if (es_referencia_dictionary(v)) {
            if (const DictionaryRef d = como_dictionary(v)) objeto(*d, nivel);
            return;
        }
        switch (v.typeId()) {
            case QMetaType::UnknownType:
                return;
            case QMetaType::Nullptr:
                salida_ += QLatin1StringView("null");
                return;
            case QMetaType::QDateTime:
                texto(ConvertToIso(v.toDateTime()));
                return;
            case QMetaType::QDate:
                // A plain date is taken as local midnight and then moved to UTC, so the day can
                // change: in a zone one hour ahead, 5 March becomes 23:00:00 of 4 March.
                texto(ConvertToIso(v.toDate().startOfDay()));
                return;
            case QMetaType::QString:
            case QMetaType::QChar:
                texto(v.toString());
                return;
            case QMetaType::Bool:
                salida_ += v.toBool() ? QLatin1StringView("true") : QLatin1StringView("false");
                return;
            case QMetaType::Double:
                // Fifteen digits hide binary rounding: 0.1 + 0.2 is written as 0.3, where 17
                // digits would show 0.30000000000000004. A float holds fewer reliable digits,
                // hence 7 below.
                real(v.toDouble(), 15);
                return;
            case QMetaType::Float:
                real(v.toDouble(), 7);
                return;
            case QMetaType::Int:
            case QMetaType::Short:
            case QMetaType::Long:
            case QMetaType::LongLong:
            case QMetaType::SChar:
                salida_ += QString::number(v.toLongLong());
                return;
            case QMetaType::UInt:
            case QMetaType::UShort:
            case QMetaType::ULong:
            case QMetaType::ULongLong:
            case QMetaType::UChar:
                salida_ += QString::number(v.toULongLong());
                return;
            case QMetaType::QVariantList:
                lista(v.toList(), nivel);
                return;
            case QMetaType::QStringList:
                lista(QVariant(v.toStringList()).toList(), nivel);
                return;
            default:
                // Anything else with a text form; the rest writes nothing.
                if (v.canConvert<QString>()) salida_ += v.toString();
                return;
        }
    }

    void real(double d, int digitos) {
        // JSON has no form for infinity or NaN.
        if (!std::isfinite(d)) {
            salida_ += QLatin1StringView("null");
            return;
        }
        salida_ += QString::number(d, 'g', digitos).replace(QLatin1Char(','), QLatin1Char('.'));
    }

    void texto(const QString& t) {
        salida_ += QLatin1Char('"');
        for (const QChar ch : t) {
            const char16_t c = ch.unicode();
            switch (c) {
                case u'"':
                    salida_ += QLatin1StringView("\\\"");
                    break;
                case u'\\':
                    salida_ += QLatin1StringView("\\\\");
                    break;
                case u'\b':
                    salida_ += QLatin1StringView("\\b");
                    break;
                case u'\t':
                    salida_ += QLatin1StringView("\\t");
                    break;
                case u'\n':
                    salida_ += QLatin1StringView("\\n");
                    break;
                case u'\f':
                    salida_ += QLatin1StringView("\\f");
                    break;
                case u'\r':
                    salida_ += QLatin1StringView("\\r");
                    break;
                default:
                    // Only printable ASCII and "ñ" pass as they are: the receiver reads the text
                    // one byte per character.
                    if ((c >= 32 && c <= 126) || c == 0xF1)
                        salida_ += ch;
                    else
                        salida_ +=
                            QLatin1StringView("\\u") +
                            QStringLiteral("%1").arg(int(c), 4, 16, QLatin1Char('0')).toUpper();
            }
        }
        salida_ += QLatin1Char('"');
    }

    void objeto(const Dictionary& d, qint32 nivel) {
        salida_ += QLatin1Char('{');
        bool primero = true;
        for (const QVariant& clave : d.Keys()) {
            // Marked before the comma, so that dropping an undefined member also removes its
            // comma, line break and key. With A = 1, B empty and C = 2 the compact result is
            // {"A":1,"C":2}.
            const qsizetype inicio = salida_.size();
            if (!primero) salida_ += QLatin1Char(',');
            nueva_linea(nivel + 1);
            salida_ += QLatin1Char('"') + clave.toString() + QLatin1Char('"');
            salida_ += indentado_ ? QLatin1StringView(": ") : QLatin1StringView(":");
            // The comma flag changes after a member has really been written; otherwise an
            // undefined first member would leave a leading comma.
            if (escribe(d.Item(clave), nivel + 1))
                primero = false;
            else
                salida_.truncate(inicio);
        }
        // Runs for an empty Dictionary too, so with indentation its braces stand on separate
        // lines.
        nueva_linea(nivel);
        salida_ += QLatin1Char('}');
    }

    void lista(const QVariantList& elementos, qint32 nivel) {
        salida_ += QLatin1Char('[');
        bool primero = true;
        for (const QVariant& e : elementos) {
            if (!primero) salida_ += QLatin1Char(',');
            // Set at once, unlike in objeto, because elemento appends at least "null" and
            // positions in the array are kept.
            primero = false;
            nueva_linea(nivel + 1);
            elemento(e, nivel + 1);
        }
        nueva_linea(nivel);
        salida_ += QLatin1Char(']');
    }

    // An element's error is not passed on; the element is written as null.
    void elemento(const QVariant& e, qint32 nivel) {
        const qsizetype inicio = salida_.size();
        bool definido = false;
        try {
            definido = escribe(e, nivel);
        } catch (const ErrorTarnex&) {
            // Removes what a nested value had written before failing. A Dictionary with an invalid
            // date inside an array is therefore replaced whole by null, not just that member.
            salida_.truncate(inicio);
        }
        if (!definido) salida_ += QLatin1StringView("null");
    }

    QString salida_;
    QString unidad_;
    bool indentado_ = false;
};

}  // namespace

QString ConvertirJson(const QVariant& value, const QVariant& indent, qint32 depth) {
    EscritorJson escritor(indent);
    // The first line gets no indentation of its own; depth shifts the lines after it. With indent
    // 2 and depth 1, members of an object start at 4 spaces and its closing brace at 2. An
    // undefined value gives an empty text.
    escritor.escribe(value, depth);
    return std::move(escritor).resultado();
}

QDateTime ConvertToUtc(const QDateTime& local) {
    if (!local.isValid()) {
        throw ErrorTarnex(ErrorConversionUtc,
                          QStringLiteral("UTC conversion error: %1 - Fecha no válida")
                              .arg(errores::ConversionNoValida));
    }
    QDateTime utc = local.toUTC();
    // Rebuilding the time from hour, minute and second sets the milliseconds to 0: 10:20:30.987
    // becomes 10:20:30. It is done after the move to UTC, where no clock change can make the time
    // invalid.
    utc.setTime(QTime(utc.time().hour(), utc.time().minute(), utc.time().second()));
    return utc;
}

QString ConvertToIso(const QDateTime& fecha) {
    try {
        // The fixed ".000" holds because ConvertToUtc has already dropped the milliseconds.
        return ConvertToUtc(fecha).toString(QStringLiteral("yyyy-MM-dd'T'HH:mm:ss")) +
               QStringLiteral(".000Z");
    } catch (const ErrorTarnex& e) {
        // The number and text of the UTC error go into the new message, so the cause stays
        // readable although the caller gets a different error number.
        throw ErrorTarnex(ErrorConversionIso, QStringLiteral("ISO 8601 conversion error: %1 - %2")
                                                  .arg(e.numero())
                                                  .arg(e.descripcion()));
    }
}

}  // namespace tarnex
