#pragma once

// Test company files made from the template that the program itself writes (base tables, then
// the upgrade chain), as a new company is: a test adds rows, never columns or tables.
//
//   auto bd = pruebas::empresa_de_plantilla("01.MDB");   // FicheroEmpresa and BaseDatosEmpresa set

#include "core/data/BaseDatos.h"

#include <QByteArray>
#include <QString>
#include <QVariantMap>
#include <memory>

namespace tarnex::pruebas {

// The template's bytes, written once per test program with the schema registered as the program
// registers it at start-up. Empty when writing it failed.
const QByteArray& plantilla_empresa();

// Writes a copy of the template to `fichero` (a name in the program folder or an absolute path).
bool copia_plantilla(const QString& fichero);

// A copy of the template in `fichero`, open, as the current company.
std::shared_ptr<BaseDatos> empresa_de_plantilla(const QString& fichero = QStringLiteral("01.MDB"));

// Sets fields of the template's one [Datos Empresa] record (field, value).
void fija_datos_empresa(BaseDatos& bd, const QVariantMap& datos);

// A SEPA file `fichero` that a dead run left on its way in `bd`: receipts 1 and 2 recorded as
// carried by it, and its mark, whose run's lock is gone; the file was never written.
void fichero_banco_a_medias(BaseDatos& bd, const QString& fichero);

}  // namespace tarnex::pruebas
