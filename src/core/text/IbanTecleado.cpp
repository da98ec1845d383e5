/*
 * Sorts a typed IBAN by successive tests, each returning at once with its own result: length,
 * country, digits, then check digits. The account parts are filled in only after the last test
 * passes, so callers must look at resultado before using them. The message function works from
 * that result and quotes the text as typed, trimmed only at its ends.
 */
#include "core/text/IbanTecleado.h"

#include "core/text/CodigosBancarios.h"

namespace tarnex {

namespace {

// Accepts '0' to '9' only, whereas QChar::isDigit would also take digits of other scripts.
bool solo_digitos(const QString& t) {
    for (QChar c : t)
        if (c < u'0' || c > u'9') return false;
    return !t.isEmpty();
}

}  // namespace

IbanTecleado lee_iban_tecleado(const QString& texto) {
    IbanTecleado r;
    QString t;
    for (QChar c : texto)
        if (!c.isSpace()) t += c.toUpper();
    if (t.size() <= 4) {
        r.prefijo = t;
        return r;
    }
    using R = IbanTecleado::Resultado;
    if (!t.startsWith(QLatin1String("ES"))) {
        r.resultado = R::Extranjero;
        return r;
    }
    const QString cuenta = t.mid(4);
    if (t.size() != 24 || !solo_digitos(t.mid(2, 2)) || !solo_digitos(cuenta)) {
        r.resultado = R::Incompleto;
        return r;
    }
    // The first four characters are worked out again from the twenty digits and compared whole.
    if (CalcularIBAN(cuenta, QStringLiteral("ES")) != t.left(4)) {
        r.resultado = R::DigitoErroneo;
        return r;
    }
    r.resultado = R::Cuenta;
    r.prefijo = t.left(4);
    // The twenty digits split as 4, 4, 2 and 10.
    r.entidad = cuenta.mid(0, 4);
    r.sucursal = cuenta.mid(4, 4);
    r.digito_control = cuenta.mid(8, 2);
    r.cuenta = cuenta.mid(10);
    return r;
}

QString mensaje_iban_tecleado(const IbanTecleado& iban, const QString& texto, const QString& campo) {
    // Drops the caption's marks, so "&IBAN:" is named "IBAN".
    const QString nombre = QString(campo).remove(u'&').remove(u':').trimmed();
    const QString dato = texto.trimmed();
    switch (iban.resultado) {
        case IbanTecleado::Resultado::DigitoErroneo:
            // Passing both texts in one arg call keeps a "%1" or "%2" inside them from being
            // replaced in turn.
            return QStringLiteral("%1: los dígitos de control del IBAN %2 no son correctos. Revise el número.")
                .arg(nombre, dato);
        case IbanTecleado::Resultado::Incompleto:
            return QStringLiteral("%1: %2 no es un IBAN español completo (ES, dos dígitos de control y las "
                                  "veinte cifras de la cuenta). Revise el número.")
                .arg(nombre, dato);
        case IbanTecleado::Resultado::Extranjero:
            return QStringLiteral("%1: %2 no es el IBAN de una cuenta española y no se puede repartir en "
                                  "Entidad, Sucursal, D.C y Cuenta.")
                .arg(nombre, dato);
        default:
            return {};
    }
}

}  // namespace tarnex
