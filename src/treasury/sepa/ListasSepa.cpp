/*
 * Prints a SEPA list through the printer dialog or exports it to a spreadsheet and opens it, both
 * straight from the grid as the caller filled it, with no database read.
 */
#include "treasury/sepa/ListasSepa.h"

#include "core/base/EstadoPrograma.h"
#include "core/base/Mensajes.h"
#include "core/base/Reloj.h"
#include "core/platform/modRutinasAPI.h"
#include "core/widgets/modSelImprimir.h"
#include "ui/controls/impresion/PrinterFlex.h"
#include "ui/controls/impresion/modRutinas34.h"

#include <QLocale>

namespace tarnex {

void imprime_lista_sepa(QTableWidget* grid, const QString& titulo, const QDate& desde, const QDate& hasta) {
    // With the dialog not accepted nothing is built or printed, and the caller gets no sign of it.
    if (!dialogo_impresora(0)) return;
    const QString corta = QStringLiteral("dd/MM/yyyy");
    PrinterFlex p;
    p.ColorEncabezado1 = 0;
    p.ColorEncabezado2 = 0;
    p.SizeEncabezado1 = 14;
    p.SizeEncabezado2 = 10;
    p.TextEncabezado1 = titulo;
    p.CentrarEncabezado2 = false;
    // The leading blanks indent the line, which is not centred.
    p.TextEncabezado2 = QStringLiteral("       CORRESPONDIENTE ENTRE LAS FECHAS ") + desde.toString(corta) +
                        QStringLiteral(" Y ") + hasta.toString(corta);
    p.ColorPiePagina = 0;
    p.SizePiePagina = 10;
    p.TextPiePagina = QStringLiteral("         Fecha de emisión: ") + hoy().toString(QStringLiteral("dd/MM/yy"));
    p.Orientacion = 2;
    p.AjustarColumnas = true;
    p.FinDocumento = true;
    // Comes last, once the headings, foot and layout are set on p.
    p.ImprimirFlexGrid(grid);
}

QString exporta_lista_sepa(QTableWidget* grid, const QString& nombre) {
    const QString destino = ruta_programa(nombre + QStringLiteral(".xlsx"));
    // A failed export returns before the opening, so an older file of that name is not shown as
    // the new one.
    if (!exporta_rejilla_excel(destino, grid)) return {};
    abre_asociado(destino);
    return destino;
}

}  // namespace tarnex
