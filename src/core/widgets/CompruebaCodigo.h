#pragma once

#include <QString>

class QLabel;
class QLineEdit;

namespace tarnex {

// Validates the code typed in `campo`, the field at `indice` of its window's field array, against
// `tabla` when the field is left. The label shows the record's `campo_descripcion`; for a missing
// code it shows " ¡¡ NO EXISTE !! ", after offering (with `preguntar`) to create the record at
// once: the table's master window opens modally with `AltaRapida` = the code, and the window that
// holds the field gets `CreandoAlta` = `indice` so that it refocuses the field on its next
// activation. An empty code is valid and shows nothing. Failures show the standard error message
// and open nothing.
void comprueba_codigo(QLineEdit* campo, int indice, QLabel* etiqueta, const QString& tabla,
                      const QString& campo_descripcion, bool preguntar);

// The master window that creates records of a table ("Ofertas" -> "frmOfertas"), or the empty
// text for a table that has none.
QString ventana_de_alta(const QString& tabla);

}  // namespace tarnex
