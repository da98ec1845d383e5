#pragma once

#include <QString>

namespace tarnex {

// A whole IBAN typed or pasted into the four-character IBAN prefix field of a bank account, read
// as the prefix and the four parts of a Spanish account. Blanks are ignored; letters are taken in
// upper case.
struct IbanTecleado {
    enum class Resultado {
        Prefijo,        // four characters or fewer: the prefix itself, nothing to split
        Cuenta,         // a Spanish IBAN whose check digits hold: the parts are filled in
        DigitoErroneo,  // a Spanish IBAN whose check digits do not hold
        Incompleto,     // "ES" but not followed by the two check digits and twenty digits
        Extranjero,     // another country's IBAN: its account has no Spanish parts
    };
    Resultado resultado = Resultado::Prefijo;
    QString prefijo, entidad, sucursal, digito_control, cuenta;
};

IbanTecleado lee_iban_tecleado(const QString& texto);

// The refusal of a text that was not split, naming the field by its caption; empty for
// Prefijo and Cuenta.
QString mensaje_iban_tecleado(const IbanTecleado& iban, const QString& texto, const QString& campo);

}  // namespace tarnex
