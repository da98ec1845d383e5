#pragma once

#include <QString>

class QAbstractItemView;

namespace tarnex {

// Prints the rows of a list (a tree or table view over its model), all of them or only the
// selected ones, as a paged table whose columns follow the list's widths and alignments. With
// `cabecera` every page starts with the title, the two subtitles, the date and the page number.
// Non-empty closing texts follow the rows; `fin` ends the print job. With no printer installed
// it says so and prints nothing. `datos_empresa` is accepted for the callers that ask for the
// company's lines in the header; they are not printed yet.
void imprime_lista(QAbstractItemView* lista, const QString& titulo, bool solo_seleccion,
                   const QString& subtitulo1, const QString& subtitulo2, const QString& cierre1,
                   const QString& cierre2, bool fin, bool cabecera, bool datos_empresa);

}  // namespace tarnex
