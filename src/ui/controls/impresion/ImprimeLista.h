#pragma once

// Printing any list of the program as a paged listing: on every page the title, the company's
// lines when asked, two subtitles with the date and the page number, the column headings, then
// the rows; up to two closing lines after the last row. Or the same list into a text file.

#include <QString>

class QAbstractItemView;

namespace tarnex {

class SalidaImpresion;

// Prints the rows of a list (a tree or table view over its model), all of them or only the
// selected ones, on the program's printer. Columns keep their on-screen widths (567 twips a
// centimetre) and are printed only while they end 1 cm inside the page. With no printer
// installed it says so and prints nothing; a failure throws the job away and shows the
// standard error message.
void imprime_lista(QAbstractItemView* lista, const QString& titulo, bool solo_seleccion,
                   const QString& subtitulo1, const QString& subtitulo2, const QString& cierre1,
                   const QString& cierre2, bool fin, bool cabecera, bool datos_empresa);

// One page header at the printer's current position; leaves the printer just below the
// column headings, in the list's font. Errors reach the caller.
void cabecera_pagina_listado(QAbstractItemView* lista, const QString& titulo, qint32 pagina,
                             const QString& subtitulo1, const QString& subtitulo2,
                             bool datos_empresa);

// The width in twips of the text in the printer's current font, measured on the printer.
double prepara_medida_texto(const QString& texto);

// The company's lines of a page header (the ones whose "...CabeceraEmpresa" setting is "Si"),
// each at `x` on a line of its own. An empty company table is an error.
void imprime_lineas_empresa(SalidaImpresion& p, double x);

// Writes the list into a text file in the ANSI code page with CR LF line ends: title,
// subtitles and date indented by four blanks, then headings and rows padded to the columns'
// widths in characters. A failure shows the standard error message.
void exporta_lista_fichero(QAbstractItemView* lista, const QString& fichero, const QString& titulo,
                           bool solo_seleccion, const QString& subtitulo1,
                           const QString& subtitulo2, const QString& cierre1,
                           const QString& cierre2);

}  // namespace tarnex
