#pragma once

// The IBAN prefix field of a bank account split in four boxes (Entidad, Sucursal, D.C, Cuenta):
// a whole IBAN typed or pasted into it fills the prefix and the four boxes (lee_iban_tecleado),
// and the control digits are checked as comprueba_digito_control does. A refused IBAN stays in
// the field for correction, with a message naming the field.

#include <QString>
#include <functional>

class QLineEdit;

namespace tarnex {

struct CamposCuenta {
    QLineEdit* iban = nullptr;
    QLineEdit* entidad = nullptr;
    QLineEdit* sucursal = nullptr;
    QLineEdit* digito_control = nullptr;
    QLineEdit* cuenta = nullptr;
};

// Lets the prefix field take a whole IBAN and splits it when it is pasted, when the last digit of
// a Spanish one is typed, or when the field is left. `rellenada` runs after the boxes were filled
// (the window's own look-ups of the bank).
void acepta_iban_completo(const CamposCuenta& campos, const QString& rotulo,
                          std::function<void()> rellenada = {});

// Splits what the prefix field holds now; false when it was refused (the text stays).
bool reparte_iban(const CamposCuenta& campos, const QString& rotulo);

}  // namespace tarnex
