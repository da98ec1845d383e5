#pragma once

// What tells the engines apart when they ask the shared field values for a name: the document
// header on paper and in HTML, and the record cards on paper, in HTML and in PDF. Everything
// else (company, client, bank, supplier, staff and amount fields) is one code for all of them.

#include <QString>

namespace tarnex::impresion {

enum class Perfil {
    CabeceraImpresora,   // header band of a document format, printer and PDF pages
    CabeceraHtml,        // the same band as HTML blocks
    FichaImpresora,      // record card on the printer
    FichaHtml,           // record card as HTML
    FichaPdf,            // record card in a PDF file
    EtiquetaImpresora,   // label on the printer
    EtiquetaHtml,        // label in the HTML label sheet
};

// How a test print fills a record column.
enum class PruebaColumna {
    PorTamano,   // "X" repeated to the column's defined size (a memo: forty)
    PorTipo,     // a pattern of its type: "99", "999", "99,99", "99-99-9999", "X" × size
};

// One row of the table of differences.
struct ReglasPerfil {
    Perfil perfil;
    // Names answered besides the shared ones.
    bool reg_mercantil_abreviado;   // "Reg. Mercantil Empresa"
    bool campos_obra;               // "Nombre Obra"; "Observaciones Obra" wrapped
    bool imagenes;                  // "Imagen Articulo" ... draw the record's own picture
    bool hora;                      // "Hora" as a long time
    // Values.
    bool zona_dos_digitos;          // "03 - NORTE" rather than "3 - NORTE"
    bool euros_desde_moneda;        // "Importe en Euros" from the record's own currency
    // Test placeholders.
    const char* prueba_importe;     // "Importe" and "Importe Parte"
    PruebaColumna prueba_columna;
    bool prueba_cuarenta_x;         // a name no column has and "Observaciones Obra": forty "X"
    // Labels alone.
    bool prueba_obra_cuarenta_x = false;   // "Observaciones Obra" alone: forty "X"
    bool precio_peso = false;              // "Relación Precio/Peso"
};

const ReglasPerfil& reglas(Perfil p);

}  // namespace tarnex::impresion
