#pragma once

// What sets the job types, families and zones windows apart: their table and words, their
// rights, the width of a code and whether a record may be duplicated.

#include "masters/common/EntidadMaestro.h"

#include <QList>
#include <QString>
#include <optional>

namespace tarnex {

// A column of the list of records classified under the one shown: header, field, width in twips.
struct ColumnaRelacion {
    QString cabecera;
    QString campo;
    int ancho = 1000;
};

// The tab that lists the records of another table classified under the record shown.
struct ListaRelacionada {
    QString pestana;     // the tab's caption
    QString controles;   // the name part of its controls: "Articulos" gives lvArticulos
    QString tabla;
    QString campo;       // the field that holds the record's code
    QList<ColumnaRelacion> columnas;  // the first one orders the rows and opens them
    QString ventana;     // the window that opens a row
    QString derecho;     // the right checked before it opens
    QString titulo;      // the print title, before "code - name"
};

// Whose figures the statistics and accumulations tabs show.
enum class ClaseClasificacion { TiposTrabajos, Familias, Zonas };

struct DescriptorClasificacion {
    QString ventana;  // the registered name, also the object name
    QString titulo;   // the caption, also the title of the window's messages
    EntidadMaestro entidad;
    bool duplicar = true;
    std::optional<ListaRelacionada> relacion;
    ClaseClasificacion clase = ClaseClasificacion::TiposTrabajos;
};

DescriptorClasificacion descriptor_tipos_trabajos();
DescriptorClasificacion descriptor_familias();
DescriptorClasificacion descriptor_zonas();

}  // namespace tarnex
