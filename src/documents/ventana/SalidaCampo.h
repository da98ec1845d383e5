#pragma once

// The rule of leaving a header field of a document, one for every window that edits a header (the
// document windows of both sides and the bulk-invoicing windows): the kind's field table names the
// field and says which fields the kind has; the window gives its controls, its party and what its
// amounts follow, and what sets it apart as data (`Reglas`).

#include "documents/modelo/Documento.h"

class QLabel;
class QLineEdit;

namespace tarnex {

class CabeceraEnEdicion {
public:
    // What differs between the windows that run the rule.
    struct Reglas {
        bool obra_da_cliente = true;              // leaving the work copies the work's client
        bool provincia_por_codigo_postal = false; // the postal code sets the province ("ComprobarProvincia")
        // Leaving the party field looks its code up here (name label, missing mark), rebuilds the
        // terms while editing and shows the party's warning note and the risk warning, every time
        // the field is left; `sale_de_tercero` then takes what the window takes from the party.
        // Off, `sale_de_tercero` does all of it.
        bool avisos_de_tercero = false;
        // A missing party or payment-method code offers its quick creation.
        bool alta_de_codigos = true;
    };

    virtual ~CabeceraEnEdicion() = default;

    // The kind whose field table the header follows (null: not loaded yet, nothing is done).
    virtual const ClaseDocumento* clase_cabecera() const = 0;
    // The control of a model field and its name label (null when the form has none).
    virtual QLineEdit* control_de(Campo c) const = 0;
    virtual QLabel* nombre_de_campo(Campo c) const = 0;
    // A new or changed document is on screen.
    virtual bool en_edicion() const = 0;
    virtual Reglas reglas() const { return {}; }
    // The client or supplier field was left: its name, terms and warnings.
    virtual void sale_de_tercero() = 0;
    virtual void sale_de_representante() {}
    // The payment terms changed (date, method) while editing.
    virtual void cambian_condiciones() {}
    virtual void cambia_comision() {}
    virtual void cambian_totales() {}
    // The value-formatter kind of the expenses and carriage.
    virtual int formato_importes() const;
};

// Runs what leaving field `c` does; a failure is shown with the standard message.
void sale_de_campo(CabeceraEnEdicion& h, Campo c);

}  // namespace tarnex
