#include "ui/controls/impresion/PrinterFlex.h"

#include "core/base/ErrorTarnex.h"
#include "core/base/Mensajes.h"
#include "core/config/Configuracion.h"
#include "core/data/ModBasedatos.h"
#include "core/data/Recordset.h"
#include "core/text/Formato.h"
#include "core/widgets/Impresora.h"
#include "ui/controls/impresion/ImprimeLista.h"
#include "ui/controls/impresion/VistaRejilla.h"
#include "ui/controls/impresion/clsTablePrint.h"
#include "ui/controls/impresion/mdlTPHelper.h"

#include <cmath>

namespace tarnex {

namespace {
double tamano(quint8 puntos) {
    return puntos == 0 ? 8 : puntos;
}
}  // namespace

void PrinterFlex::imprime_encabezados() {
    Impresora& p = Printer();
    p.Print();
    bool titulo = false;
    if (!TextEncabezado1.isEmpty()) {
        p.setFontSize(tamano(SizeEncabezado1));
        p.ForeColor = ColorEncabezado1;
        p.setFontBold(true);
        p.setFontUnderline(true);
        const double w = p.TextWidth(TextEncabezado1);
        p.CurrentX = std::floor((p.ScaleWidth() - w) / 2);
        p.Print(TextEncabezado1);
        p.setFontBold(false);
        p.setFontUnderline(false);
        titulo = true;
    }
    if (!TextEncabezado2.isEmpty()) {
        p.setFontSize(tamano(SizeEncabezado2));
        const double w = p.TextWidth(TextEncabezado2);
        p.CurrentX = CentrarEncabezado2 ? std::floor((p.ScaleWidth() - w) / 2) : 0;
        p.ForeColor = ColorEncabezado2;
        p.Print(TextEncabezado2);
        titulo = true;
    }
    if (titulo) p.CurrentY += 250;

    if (!CabeceraEmpresa) return;
    // A first title without a second one gives the lines the small size, not a size of 0.
    p.setFontSize(SizeEncabezado1 != 0 ? tamano(SizeEncabezado2) : 8);
    imprime_lineas_empresa(p, 567);
}

void PrinterFlex::ImprimirFlexGrid(QTableView* FlexGrid) {
    Impresora& p = Printer();
    try {
        if (!FlexGrid)
            throw ErrorTarnex(errores::ArgumentoNoValido, QStringLiteral("No hay rejilla que imprimir"));
        clsTablePrint cTP;
        cTP.NewPage = [](SalidaImpresion& salida, bool&, bool&, qint32) { salida.NewPage(); };
        // The orientation is the page's, and only a page not yet begun can take it.
        if (!p.activa()) p.setOrientation(Orientacion == 0 || Orientacion == 1 ? 1 : 2);
        p.CurrentX = 0;
        p.CurrentY = 0;
        imprime_encabezados();

        VistaRejilla grid(FlexGrid);
        volcar_rejilla_en_tabla(cTP, grid, AjustarColumnas ? p.ScaleWidth() - 1134 : -1);
        grid.sincroniza();
        cTP.setMarginBottom(1134);
        cTP.setMarginLeft(567);
        cTP.setMarginTop(567);
        p.CurrentY += cTP.MarginTop();
        p.ForeColor = 0;
        cTP.DrawTable(p, 0, 1);

        if (!TextPiePagina.isEmpty()) {
            p.CurrentX = 0;
            p.CurrentY += 250;
            p.CurrentY += 250;
            p.setFontSize(tamano(SizePiePagina));
            p.ForeColor = ColorPiePagina;
            p.Print();
            p.Print(TextPiePagina);
        }
        if (FinDocumento) p.EndDoc();
    } catch (const ErrorTarnex& e) {
        p.KillDoc();
        MsgBox(e.descripcion(), Botones::Aceptar, Icono::Critico, QStringLiteral("Error"));
    } catch (const std::exception& e) {
        p.KillDoc();
        MsgBox(QString::fromLocal8Bit(e.what()), Botones::Aceptar, Icono::Critico,
               QStringLiteral("Error"));
    }
}

}  // namespace tarnex
