#pragma once

#include <QString>
#include <QVariant>
#include <QVariantMap>
#include <vector>

namespace tarnex::pruebas {

// A small company database for the tests of company opening, passwords, company files and
// conversions: [Datos Empresa] with the fields those routines read, and [Tipos de Impuestos].
struct EmpresaPrueba {
    QVariantMap datos;                         // fields of the [Datos Empresa] record
    bool con_registro = true;                  // false: the table has no record
    bool con_numero_serie = true;              // the table has "Preguntar Numero Serie"
    std::vector<std::pair<double, double>> tipos;   // IVA and Recargo, in key order

    // A company "ACME" with code `codigo` and ordinary options.
    static EmpresaPrueba normal(int codigo = 2, const QString& nombre = "ACME");
    // Creates the file (absolute path).
    void crea(const QString& ruta) const;
};

}  // namespace tarnex::pruebas
