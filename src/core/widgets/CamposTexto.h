#pragma once

// The checks that record windows make as the user leaves a text field: the field forms of the
// date, time, NIF, bank-digit and postal-code routines of the text layer, which show the refusal
// and put the focus back where the routine says.

#include <QString>

class QLabel;
class QLineEdit;
class QWidget;

namespace tarnex {

// The value of a field as the record windows read it: the text of a text box, combo box or
// multi-line text box; the empty text for any other control.
QString texto_campo(const QWidget* campo);

// The required-field check of record windows. `campo` is a QLineEdit or a QComboBox (or a
// multi-line text box); when its text is exactly empty, shows the label's caption + ". Campo a
// rellenar obligatorio." under `titulo`, puts the focus on the field and gives true.
bool campo_obligatorio(QWidget* campo, QLabel* etiqueta, const QString& titulo);

// The checks of a date or time field when it loses the focus. A refusal shows "Fecha incorrecta."
// or "Hora incorrecta." titled with the window's caption.
void comprueba_fecha(QLineEdit* campo);            // refused: the focus goes back to the field
bool comprueba_hora(QLineEdit* campo);             // false when refused; the focus stays
void formatea_hora(QLineEdit* campo, bool corta);  // refused: the focus goes back to the field

// Writes the field back in upper case and checks its control letter (letra_nif_correcta); a
// refusal is a message with the critical icon and the program title.
void comprueba_letra_nif(QLineEdit* campo);

// The bank control digits of the field (revisa_digito_control): an empty field is filled in; a
// refusal is told to the user and gives false.
bool comprueba_digito_control(QLineEdit* campo, const QString& banco_sucursal,
                              const QString& cuenta);

// Fills the province (a text box or a combo box) from the first two digits of the postal code,
// 01 to 50. Any other code, or a code that is not a number, leaves the province as it was.
void provincia_de_codigo_postal(QLineEdit* codigo_postal, QWidget* provincia);

}  // namespace tarnex
