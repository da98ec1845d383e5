/*
 * Sends a report grid to paper or to a file and changes its font. Both print functions go through
 * the printer dialog, copy titles and layout into a PrinterFlex and let it print; they differ in
 * where the orientation comes from. An export derives its path from the caption, picks the writer
 * for the format and opens the result only once the writer reports success.
 */
#include "reports/comun/SalidaRejilla.h"

#include "core/base/ErrorTarnex.h"
#include "core/base/EstadoPrograma.h"
#include "core/base/Reloj.h"
#include "core/platform/modRutinasAPI.h"
#include "core/widgets/Impresora.h"
#include "core/widgets/modSelImprimir.h"
#include "ui/controls/impresion/PrinterFlex.h"
#include "ui/controls/impresion/modRutinas34.h"

#include <QCoreApplication>
#include <QDir>
#include <QEventLoop>
#include <QFontDialog>
#include <QTableWidget>

namespace tarnex::informes {

bool imprime_rejilla_informe(QTableView* grid, const QString& titulo, const QString& subtitulo,
                             bool cabecera_empresa) {
    if (!dialogo_impresora(0)) return false;
    PrinterFlex p;
    p.ColorEncabezado1 = 0;
    p.ColorEncabezado2 = 0;
    p.SizeEncabezado1 = 14;
    p.SizeEncabezado2 = 9;
    p.TextEncabezado1 = titulo;
    p.TextEncabezado2 = subtitulo.isEmpty() ? QStringLiteral(" ") : subtitulo;
    p.ColorPiePagina = 0;
    p.SizePiePagina = 10;
    p.TextPiePagina.clear();
    // Read after the dialog has closed, so it reflects what was chosen there; any value other than
    // 1 counts as 2.
    p.Orientacion = Printer().Orientation() == 1 ? 1 : 2;
    p.AjustarColumnas = false;
    p.FinDocumento = true;
    p.CabeceraEmpresa = cabecera_empresa;
    return p.ImprimirFlexGrid(grid);
}

// Here the report's own `apaisado` decides the orientation, whatever the printer is set to after
// the dialog.
bool imprime_rejilla_informe(QTableView* grid, const ImpresionRejilla& i) {
    if (!dialogo_impresora(0)) return false;
    PrinterFlex p;
    p.SizeEncabezado1 = 14;
    p.SizeEncabezado2 = i.tamano_subtitulo;
    p.TextEncabezado1 = i.titulo;
    p.TextEncabezado2 = i.subtitulo;
    p.CentrarEncabezado2 = i.centrar_subtitulo;
    p.SizePiePagina = 10;
    p.TextPiePagina = i.pie;
    p.Orientacion = i.apaisado ? 2 : 1;
    p.AjustarColumnas = i.ajustar_columnas;
    p.FinDocumento = true;
    p.CabeceraEmpresa = i.cabecera_empresa;
    return p.ImprimirFlexGrid(grid);
}

// For 1 to 31 March 2024 the subtitle ends in "01/03/2024 Y 31/03/2024", while the foot shows
// today with a two-digit year. Landscape comes from the default of `apaisado`, which is not
// touched here.
ImpresionRejilla impresion_entre_fechas(const QString& titulo, const QDate& desde, const QDate& hasta) {
    ImpresionRejilla i;
    i.titulo = titulo;
    i.subtitulo = QStringLiteral("       CORRESPONDIENTE ENTRE LAS FECHAS ") + desde.toString(QStringLiteral("dd/MM/yyyy")) +
                  QStringLiteral(" Y ") + hasta.toString(QStringLiteral("dd/MM/yyyy"));
    i.tamano_subtitulo = 10;
    i.pie = QStringLiteral("         Fecha de emisión: ") + hoy().toString(QStringLiteral("dd/MM/yy"));
    i.ajustar_columnas = true;
    return i;
}

// The path depends on the caption and format alone, so exporting the same caption again in the
// same format gives the same path.
QString ruta_salida(const QString& titulo, FormatoSalida formato) {
    QString nombre = titulo;
    // "Ventas 1/2: mayo" becomes "Ventas 1_2_ mayo". Control characters are replaced too, and
    // before the trimming, so a tab at either end stays as "_" instead of vanishing.
    for (QChar& c : nombre)
        if (QStringLiteral("\\/:*?\"<>|").contains(c) || c.unicode() < 32) c = QLatin1Char('_');
    nombre = nombre.trimmed();
    // A caption that is empty or only spaces would otherwise leave a file name made of the
    // extension alone.
    if (nombre.isEmpty()) nombre = QStringLiteral("listado");
    const char* ext = formato == FormatoSalida::Excel ? ".xlsx"
                      : formato == FormatoSalida::Word ? ".odt"
                      : formato == FormatoSalida::Texto ? ".txt"
                                                       : ".htm";
    return QDir(estado().CarpetaPrograma.isEmpty() ? carpeta_programa_por_defecto() : estado().CarpetaPrograma)
        .filePath(nombre + QLatin1String(ext));
}

bool exporta_rejilla_informe(QTableView* grid, const QString& titulo, FormatoSalida formato) {
    const QString ruta = ruta_salida(titulo, formato);
    bool hecho = false;
    switch (formato) {
    case FormatoSalida::Excel: hecho = exporta_rejilla_excel(ruta, grid); break;
    case FormatoSalida::Word: {
        const ExportacionOdf r = exporta_rejilla_odf(ruta, grid);
        // The document writer says nothing of its own when it fails.
        if (r == ExportacionOdf::Fallida)
            throw ErrorTarnex(errores::ErrorEntradaSalida, QStringLiteral("Error de entrada/salida en archivo"));
        // A result that is neither Fallida nor Hecha ends as a plain false, with no exception and
        // nothing opened.
        hecho = r == ExportacionOdf::Hecha;
        break;
    }
    case FormatoSalida::Texto: hecho = exporta_rejilla_texto(grid, ruta, QStringLiteral("\t")); break;
    case FormatoSalida::Web: hecho = exporta_rejilla_html(ruta, grid); break;
    }
    if (!hecho) return false;
    // Lets pending repaints through before the other program opens, while clicks and keys stay
    // queued and cannot start another command in between.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    abre_asociado(ruta, QStringLiteral("open"));
    return true;
}

void cambia_fuente_rejilla(QTableView* grid, QWidget* padre) {
    bool ok = false;
    // Cancelling leaves `ok` false, and the grid keeps its font.
    const QFont f = QFontDialog::getFont(&ok, grid->font(), padre);
    if (!ok) return;
    // On a RejillaInforme this reaches its changeEvent, which passes the font to the model; the
    // loop below concerns only a QTableWidget.
    grid->setFont(f);
    // Items that carry a font of their own keep only their bold.
    if (auto* w = qobject_cast<QTableWidget*>(grid))
        for (int r = 0; r < w->rowCount(); ++r)
            for (int c = 0; c < w->columnCount(); ++c)
                if (QTableWidgetItem* it = w->item(r, c)) {
                    // A fresh copy per item keeps the bold of one cell from carrying over to the
                    // next.
                    QFont g = f;
                    g.setBold(it->font().bold());
                    it->setFont(g);
                }
    grid->viewport()->update();
}

}  // namespace tarnex::informes
