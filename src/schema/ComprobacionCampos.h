#pragma once

// The first two upgrade steps of a company file: comprueba_campos0 (entry 8 of the chain) and
// comprueba_campos (entry 9).

#include "core/data/Definiciones.h"

#include <QString>
#include <vector>

namespace tarnex {

class ContextoPaso;
struct PasoEsquema;

// The steps as the chain runs them.
PasoEsquema paso_comprueba_campos0();
PasoEsquema paso_comprueba_campos();
// Adds entries 8 and 9 to the chain.
void registra_pasos_campos();

// Runs the step on its own, with its frame, on `fichero` (FicheroEmpresa when empty).
void comprueba_campos0(const QString& fichero = {});
void comprueba_campos(const QString& fichero = {});

// The fields these two steps add to [Formatos Impresion Documentos], in the order they add them
// (for files that carry print formats, as the update database of default formats).
std::vector<DefCampo> campos_formatos_documentos_pasos();
// The record-card print format tables that comprueba_campos0 creates.
DefTabla tabla_formatos_ficheros();
DefTabla tabla_campos_ficheros();

// The update database of default document formats, and its key in the register.
inline const char* const FicheroAct3213 = "ACT3213.MDB";
inline const char* const ClaveAct3213 = "Actualizacion3213";

}  // namespace tarnex
