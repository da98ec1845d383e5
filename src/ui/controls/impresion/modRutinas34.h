#pragma once

// The grids of every area reach the routines below as views.
#include <QTableWidget>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QtGlobal>
#include <vector>


namespace tarnex {

class VistaRejilla;

// Prints a grid straight onto the current printer, row by row, under a page header (title, two
// free lines, date and page number, column headings) repeated on every page. Nothing is printed
// when no printer is installed.
void imprime_rejilla(QTableView* grid, const QString& titulo, const QString& linea1,
                     const QString& linea2, const QString& cierre1, const QString& cierre2,
                     bool fin_trabajo, bool cabeceras);

// The header of one page, at the top of the printer's current page.
void cabecera_pagina_rejilla(VistaRejilla& grid, const QString& titulo, qint32 pagina,
                             const QString& linea1, const QString& linea2);

// Sorts the grid's rows by a column: ascending, or descending when the same column was sorted
// last (one memory for the whole program). Texts that read as numbers sort as numbers, before
// the others. Returns 1 for ascending, 2 for descending.
qint16 ordenar_columna_rejilla(QTableWidget* grid, qint16 columna);
// The same for a grid kept elsewhere: the direction for `columna` (the memory moves on), and the
// order of rows that sorts those texts that way.
qint16 direccion_orden_rejilla(qint16 columna);
std::vector<int> orden_textos_rejilla(const QStringList& textos, qint16 orden);

// The whole grid, heading row included, as a spreadsheet (.xlsx): numbers as numbers, dates as
// dates, everything else (digits with a leading zero, times) as text, never as a formula.
bool exporta_rejilla_excel(const QString& ruta, QTableView* grid);
// The whole grid as delimited text (Windows-1252, CR LF); a field holding the separator, a quote
// or a line break goes between quotes, its quotes doubled.
bool exporta_rejilla_texto(QTableView* grid, const QString& ruta, const QString& separador);
// The whole grid as an HTML page with one coloured table; texts are escaped.
bool exporta_rejilla_html(const QString& ruta, QTableView* grid);
// The grid as a word-processor table (ODF): the heading row, then every row, made on a worker
// with the window alive and written under a partial name until whole. Stopped, it has told the
// stop and kept the file that was there; failed, it has said nothing (the caller tells it).
enum class ExportacionOdf { Hecha, Cancelada, Fallida };
ExportacionOdf exporta_rejilla_odf(const QString& ruta, QTableView* grid);

// The date a text denotes when it has exactly three parts separated by "-" or "/" (a QDate, or a
// QDateTime when it also holds a time); otherwise the text itself.
QVariant fecha_para_excel(const QString& texto);
// How many times the separator occurs in the text.
qint32 numero_separadores(const QString& texto, const QString& separador);

}  // namespace tarnex
