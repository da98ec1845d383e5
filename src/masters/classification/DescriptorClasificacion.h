#pragma once

// What sets the job types, families and zones windows apart: their table and words, their
// rights, the width of a code and whether a record may be duplicated.

#include "masters/common/EntidadMaestro.h"

#include <QString>

namespace tarnex {

struct DescriptorClasificacion {
    QString ventana;  // the registered name, also the object name
    QString titulo;   // the caption, also the title of the window's messages
    EntidadMaestro entidad;
    bool duplicar = true;
};

DescriptorClasificacion descriptor_tipos_trabajos();
DescriptorClasificacion descriptor_familias();
DescriptorClasificacion descriptor_zonas();

}  // namespace tarnex
