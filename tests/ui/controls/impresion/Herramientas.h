#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

class QTableWidget;

namespace tarnex::pruebas {

// Runs a program of the machine (pdftotext, python3) and gives its standard output; the test
// fails when it does not end well.
QByteArray ejecuta(const QString& programa, const QStringList& argumentos,
                   const QByteArray& entrada = {});

// The text of each page of a PDF, read with pdftotext in layout order.
QStringList paginas_pdf(const QString& pdf);

// The current printer pointed at a new PDF file, with one printer installed.
void impresora_pdf(const QString& pdf);

// A grid with the headings given and `filas` rows; cell (r, c) holds "F<r>C<c>" with r from 1,
// zero-padded to four digits.
void llena_rejilla(QTableWidget& grid, const QStringList& cabeceras, int filas);

}  // namespace tarnex::pruebas
