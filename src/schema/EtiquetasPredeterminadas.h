#pragma once

// The default label formats that a company gets with its label tables: four article labels and
// one each for clients, suppliers, employees and sales agents, sized from the user's label
// settings (section "Etiquetas", millimetres) turned into centimetres.

#include <QString>

namespace tarnex {

class BaseDatos;

// The label measures the default formats take from the settings, in centimetres. A setting that
// is absent, 0 or not a number gives the format's own default.
struct MedidasEtiqueta {
    double ancho = 7;
    double alto = 3.5;
    double margen_pagina_superior = 0.9;
    double margen_pagina_izquierdo = 0;
    double margen_etiqueta_superior = 0.1;
    double margen_etiqueta_izquierdo = 0.1;
    double margen_etiqueta_inferior = 0.1;
};
MedidasEtiqueta medidas_etiqueta_configuradas();

// The eight formats into [Formatos Impresion Etiquetas] when it holds no row.
void escribe_formatos_etiquetas(BaseDatos& bd, const MedidasEtiqueta& m);
// Their 34 items into [Campos Impresion Etiquetas] when it holds no row.
void escribe_campos_etiquetas(BaseDatos& bd);

}  // namespace tarnex
