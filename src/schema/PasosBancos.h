#pragma once

// The banking upgrade steps of a company file: comprueba_campos6 (entry 14 of the chain: the IBAN
// columns of the ten tables that hold a Spanish bank account, filled from the stored accounts,
// and the sold mark of the serial numbers) and comprueba_campos7 (entry 15: the table of Spanish
// bank identifiers [BIC], and the BIC and mandate date of the clients).

#include <QString>
#include <vector>

namespace tarnex {

struct PasoEsquema;

PasoEsquema paso_comprueba_campos6();
PasoEsquema paso_comprueba_campos7();
// Adds entries 14 and 15 to the chain, and the payment tables that no step creates to the base
// tables.
void registra_pasos_bancos();

// Runs the step on its own, with its frame, on `fichero` (FicheroEmpresa when empty).
void comprueba_campos6(const QString& fichero = {});
void comprueba_campos7(const QString& fichero = {});

// The country-code question of the IBAN step and of the "Calcular IBAN" commands.
inline const char* const PreguntaPaisIban = "Codigo Del pais España = ES";
inline const char* const TituloPaisIban = "Calculo IBAN";

struct FilaBic {
    const char16_t* nrbe;
    const char16_t* bic;
    const char16_t* nombre;  // as the bank table stores it, blanks included
};
// The banks that comprueba_campos7 writes into a new [BIC] table, in their order.
const std::vector<FilaBic>& bancos_iniciales();

}  // namespace tarnex
