#pragma once

// What the company selection window decides, without widgets.

#include <QString>
#include <vector>

namespace tarnex {

struct FilaEmpresa {
    QString codigo;
    QString nombre;
    QString anio;
    QString fichero;  // upper case
};

// The company files of the program folder with their code, name and year, sorted as the setting
// "NoMostrarSeleccionEmpresa" says (by year when "No", else by file), newest first.
std::vector<FilaEmpresa> filas_empresas();

// Opens the company of the row: its password first (a refusal shows "Contraseña de empresa
// incorrecta." and changes nothing), then the program state, the log, the setting "ultima", the
// caption, the agenda and the dues of today as the settings say. True when opened; a company that
// did not open (a restore of it runs, its file fails) leaves the one open before as it was, with
// nothing noted of it.
bool abre_empresa_elegida(const FilaEmpresa& fila, const QString& titulo_ventana);

// Retires the company of the row: asks, refuses the open company, asks its password when it has
// one, and renames its file (and journal) to a name that no longer lists. True when retired.
bool retira_empresa(const FilaEmpresa& fila, const QString& titulo_ventana);

// The name a retired file takes at that moment: "202457_934_01.MDB".
QString nombre_empresa_retirada(const QString& fichero);

// The text of the receipts and payments due today; empty when there are none.
QString texto_recibos_pagos_dia();
// Shows it when there is something due.
void chequea_recibospagos_dia();

}  // namespace tarnex

namespace tarnex {

// A company file of a work folder as the source-company window lists it: "Error" as its format
// when it cannot be read.
struct FilaOrigen {
    QString codigo, nombre, anio, fichero, formato;
};
// The company files of `carpeta` (files named like "01.MDB"), in name order.
std::vector<FilaOrigen> filas_mdb_origen(const QString& carpeta);

}  // namespace tarnex
