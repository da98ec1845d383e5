#pragma once

// The values of a label's fields, for the printer and the HTML label sheet. The fields that
// labels share with the cards and documents come from the one field-value layer; here are only
// what labels alone have: bar codes, the size and colour texts of the call, prices with tax and
// the price-to-weight ratio.

#include "core/widgets/ClsCodigoBarras.h"
#include "printing/valores/ContextoImpresion.h"

#include <optional>

namespace tarnex::impresion {

enum class MotorEtiqueta { Impresora, Html };

// A bar code to draw: its symbology, the data it carries and its size in screen pixels
// (96 dots per inch), growing with the item's font size; "Bajo" is shorter, "Alto" taller.
struct SimboloEtiqueta {
    Simbologia tipo = Simbologia::Code128;
    QString datos;
    int modulo = 1;
    int alto = 38;
};

// What a label field gives: its text, whether it is a memo that the engine wraps, a picture to
// draw at the item (its stored path) or a symbol. For a symbol the text is the field's own text
// (the font layout of the old bar-code fonts), printed in the item's font when the symbology
// refuses the data; `fuente_barras` names that font in the HTML sheet.
struct ValorEtiqueta {
    QString texto;
    bool largo = false;
    std::optional<QString> imagen;
    std::optional<SimboloEtiqueta> simbolo;
    QString fuente_barras;
};

// What the fields of one label read.
struct DatosEtiqueta {
    explicit DatosEtiqueta(CacheImpresion& c) : cache(c) {}

    CacheImpresion& cache;
    QString fichero;                        // the format's table
    const Fila* registro = nullptr;         // nullptr when not found
    const DefTabla* definicion = nullptr;   // of the format's table
    QString clave;                          // the record key of the call
    bool prueba = false;
    QString talla, color;                   // the size and colour texts of the call
};

// The value of the field `campo` of an item of font size `tamano`.
ValorEtiqueta valor_campo_etiqueta(const DatosEtiqueta& d, const QString& campo, double tamano,
                                   MotorEtiqueta motor);

// The eight bar-code field names.
bool es_campo_barras(const QString& campo);

}  // namespace tarnex::impresion
