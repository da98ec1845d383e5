#pragma once

// What the report windows do with their grid: print it (printer dialog, then the grid printer with
// its titles and the optional company header), write it for other programs into the program
// folder under the window's caption and open it, and change its font.

#include <QDate>
#include <QString>

class QTableView;
class QWidget;

namespace tarnex::informes {

// The printer dialog, then the grid on paper in the orientation chosen there. Nothing is printed
// when the dialog is cancelled. Returns whether it printed.
bool imprime_rejilla_informe(QTableView* grid, const QString& titulo, const QString& subtitulo,
                             bool cabecera_empresa);

// The titles and layout of a grid print whose report fixes them all.
struct ImpresionRejilla {
    QString titulo, subtitulo;
    int tamano_subtitulo = 9;
    bool centrar_subtitulo = false;
    QString pie;  // the footer, e.g. "         Fecha: 05/03/24"
    bool ajustar_columnas = false;
    bool apaisado = true;
    bool cabecera_empresa = false;
};
bool imprime_rejilla_informe(QTableView* grid, const ImpresionRejilla& i);
// The registers' print: the title, "CORRESPONDIENTE ENTRE LAS FECHAS" with the range, the issue
// date at the foot, landscape, columns fitted to the page.
ImpresionRejilla impresion_entre_fechas(const QString& titulo, const QDate& desde, const QDate& hasta);

enum class FormatoSalida { Excel, Word, Texto, Web };

// The file of an export: the program folder, the caption with the characters that file names do
// not take replaced by "_", and the format's extension (".xlsx", ".odt", ".txt", ".htm").
QString ruta_salida(const QString& titulo, FormatoSalida formato);

// Writes the grid (header row included) and opens the file with the desktop's program; false,
// after the writer's own message, when it could not be written (the word-processor file throws
// ErrorTarnex instead, its writer having no message of its own).
bool exporta_rejilla_informe(QTableView* grid, const QString& titulo, FormatoSalida formato);

// The font dialog on the grid's font; the choice applies to the grid only.
void cambia_fuente_rejilla(QTableView* grid, QWidget* padre);

}  // namespace tarnex::informes
