#pragma once

class QLineEdit;

namespace tarnex {

// "Calcular IBAN" of the record windows: asks the country code and writes into `iban` the IBAN
// prefix of the account the four boxes hold (bank, branch, digits, account). An empty or
// cancelled answer changes nothing.
void calcula_iban_campos(QLineEdit* banco, QLineEdit* sucursal, QLineEdit* digitos,
                         QLineEdit* cuenta, QLineEdit* iban);

}  // namespace tarnex
