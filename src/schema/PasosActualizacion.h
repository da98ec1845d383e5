#pragma once

// The upgrade steps after the first two: comprueba_campos2 and comprueba_campos3 (widened codes,
// desk utilities, serial numbers in lines, label formats, the default formats of "ACT340.MDB"),
// comprueba_campos4, comprueba_campos5, campos_Julio2013 and the small steps that add and widen
// fields, create the periodic, time-clock and mail-template tables and the users' signature.

#include "core/data/Definiciones.h"
#include "schema/PasoEsquema.h"

#include <QString>
#include <QStringList>
#include <functional>
#include <vector>

namespace tarnex {

class BaseDatos;

PasoEsquema paso_comprueba_campos2();
PasoEsquema paso_comprueba_campos3();
PasoEsquema paso_comprueba_campos4();
PasoEsquema paso_comprueba_campos5();
PasoEsquema paso_comprueba_campos_Julio2013();
// Entries 3 to 7, 17 to 27 and 35 of the chain.
std::vector<PasoEsquema> pasos_registro_campos();

// Adds every step above to the chain at its number.
void registra_pasos_actualizacion();

// --- the update database of default formats of the three families -------------------------

inline const char* const FicheroAct340 = "ACT340.MDB";
inline const char* const ClaveFormatosDocumentos340 = "FormatosDocumentos340";
inline const char* const ClaveFormatosEtiquetas340 = "FormatosEtiquetas340";
inline const char* const ClaveFormatosFicheros340 = "FormatosFicheros340";

// Default formats that an area adds to "ACT340.MDB": `escribe` stores its rows in the format
// tables of its family and their item tables ([Formatos Impresion Documentos], [... Etiquetas],
// [... Ficheros] and [Campos Impresion ...]). Raise `version` whenever they change. An empty
// `escribe` takes the formats of that name away again.
void registra_formatos_act340(const QString& nombre, int version,
                              std::function<void(BaseDatos&)> escribe);
// The formats registered ("name version"), in order.
QStringList formatos_act340_registrados();
// Sum of the versions registered (part of the version of the program's files).
int version_formatos_act340();
// Write the file whole under a temporary name and put it in place; false after a failure (its
// message shown), the file already there left as it was.
bool escribe_act340(const QString& fichero = QString::fromLatin1(FicheroAct340));

// The fields the later steps add to [Formatos Impresion Documentos], in their order.
std::vector<DefCampo> campos_formatos_documentos_posteriores();

}  // namespace tarnex
