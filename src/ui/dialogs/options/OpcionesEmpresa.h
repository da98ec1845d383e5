#pragma once

// The company options: the [Datos Empresa] record of the open company (decimals, main currency,
// switches, cash boxes, receipt state, password) and three settings of the "Empresa" page
// (decimals of totals, default series, series of rectifying invoices).

#include <QString>
#include <array>
#include <optional>

namespace tarnex::opciones {

struct ValoresEmpresa {
    bool hay_registro = true;          // [Datos Empresa] holds its record
    std::array<QString, 4> decimales;  // pesetas, euros, quantities, discounts, as typed
    QString decimales_totales;         // setting "DecimalesTotalDocumento"
    int moneda_principal = 1;          // 1 the first entry (secondary currency), 2 the second
    bool dual = false, riesgo = false, beneficio = false, numero_serie = false;
    bool hay_numero_serie = true;      // the record has "Preguntar Numero Serie"
    QString caja_recibos, caja_pagos;  // codes as typed
    QString estado;                    // "Pagado" or "Pendiente"
    QString serie_defecto, serie_rectificativa;

    // Password: the stored value stays unless a new one was set or the box was cleared.
    bool con_contrasena = false;
    QString contrasena_guardada;            // as loaded; never shown
    std::optional<QString> contrasena_nueva;  // set through "Establecer Contraseña"
};

// The two currency texts (secondary, main), from the settings or "Pesetas" and "Euros".
std::array<QString, 2> textos_monedas();
// The caption of the dual-currency box for the chosen entry (1 or 2).
QString texto_dual(int moneda_principal);

// Reads the record and the settings. Errors reach the caller.
ValoresEmpresa carga_empresa();
std::optional<QString> comprueba_empresa(const ValoresEmpresa& v);
// Saves the record in one transaction (errors reach the caller and nothing of the record is
// kept), then the settings, then refreshes the company options of the program.
void guarda_empresa(const ValoresEmpresa& v);

// The value stored in `Contraseña` for these values.
QString contrasena_a_guardar(const ValoresEmpresa& v);

// The series as it stands after a change: "99" is not a series of its own and becomes "98".
QString corrige_serie(const QString& serie);

}  // namespace tarnex::opciones
