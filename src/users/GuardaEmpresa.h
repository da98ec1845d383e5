#pragma once

// The company window's save: a change of the open company's row, or a new company made as a copy
// of the open one.

#include "users/DatosEmpresa.h"

#include <QString>
#include <QStringList>

#include <functional>

namespace tarnex {

enum class ResultadoGuardaEmpresa {
    Nada,       // neither adding nor modifying
    Rechazado,  // a check refused it (its message shown); nothing changed
    Guardado,   // the open company's row stored
    Creada,     // the new company file is in place
    Fallo,      // failed (its message shown); nothing left behind
};

// `anadiendo`: the window prepares a new company (code in field 0); `modificando`: the shown row
// was changed. Adding asks whether pending delivery notes and dues stay, then checks the code and
// name and that the code is new. `foco` gets the field to focus after a refusal.
ResultadoGuardaEmpresa guarda_empresa(bool anadiendo, bool modificando,
                                      const ValoresEmpresa& valores, const QString& titulo_ventana,
                                      int* foco = nullptr);

// The copy itself: the open company compacted into a temporary file; there, in one transaction,
// the new row, the purges and the dues carried over (what the bank files carried and the stored
// remittances following the client receipts); then put in place. Refused, told, while a bank file
// of the open company is on its way, and no bank file begins while it runs (empresa_nueva_en_curso).
// False after a failure or a refusal (its message shown), with no file left; a full disk or a
// folder that takes no file is named.
// It runs under a lock of its own ("tmp/nueva-<id>.lock", prefijo_empresa_nueva): a copy killed
// half-way leaves a temporary that the next start clears.
bool crea_copia_empresa(const ValoresEmpresa& valores, bool conservar_pendientes);

// "tmp/nueva-" under the program folder: the start of the names of a copy's lock and record.
QString prefijo_empresa_nueva();

// Whether the new year's company is being made from the company file `fichero`, here or at
// another workstation: its receipts go into the new company, and no bank file takes them meanwhile.
bool empresa_nueva_en_curso(const QString& fichero);

// For the tests: called at the copy's points "compactada" (the open company compacted into the
// temporary) and "modificada" (the copy's changes made, not committed). It may stop there for good.
void pon_gancho_copia_empresa(std::function<void(const QString& punto)> gancho);

// After a new company: the main window closes without its question and a new instance starts.
void reinicia_tras_nueva_empresa();

// The dues tables, in the order they are treated.
QStringList tablas_vencimientos();
// The 22 tables emptied in every new company.
QStringList tablas_vaciadas_en_copia();

}  // namespace tarnex
