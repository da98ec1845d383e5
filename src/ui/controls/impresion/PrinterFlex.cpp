#include "ui/controls/impresion/PrinterFlex.h"

#include "core/base/ErrorTarnex.h"
#include "core/base/Mensajes.h"
#include "core/config/Configuracion.h"
#include "core/data/ModBasedatos.h"
#include "core/data/Recordset.h"
#include "core/text/Formato.h"
#include "core/widgets/Impresora.h"
#include "ui/controls/impresion/ImpresionEnFondo.h"
#include "ui/controls/impresion/ImprimeLista.h"
#include "ui/controls/impresion/VistaRejilla.h"
#include "ui/controls/impresion/clsTablePrint.h"
#include "ui/controls/impresion/mdlTPHelper.h"

#include <algorithm>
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

void PrinterFlex::imprime(VistaRejilla& grid, Avance& avance) {
    Impresora& p = Printer();
    // The orientation is the page's, and only a page not yet begun can take it.
    if (!p.activa()) p.setOrientation(Orientacion == 0 || Orientacion == 1 ? 1 : 2);
    p.CurrentX = 0;
    p.CurrentY = 0;
    imprime_encabezados();

    const double escala = AjustarColumnas ? p.ScaleWidth() - 1134 : -1;
    const qint32 filas = grid.Rows() - grid.FixedRows();
    avance.fija_total(2 * static_cast<qint64>(filas));
    const auto prepara = [&](clsTablePrint& t, qint32 primera, qint32 n) {
        volcar_rejilla_en_tabla(t, grid, escala, primera, n);
        t.NewPage = [](SalidaImpresion& salida, bool&, bool&, qint32) { salida.NewPage(); };
        t.setMarginBottom(1134);
        t.setMarginLeft(567);
        t.setMarginTop(567);
    };

    // Every row of the grid has the height of the tallest: measured first, a block at a time.
    const Fuente entrada = p.Font();
    double alto = 0;
    for (qint32 primera = 0; primera < filas; primera += grid.FilasBloque()) {
        if (avance.para()) throw ProcesoCancelado{};
        clsTablePrint t;
        prepara(t, primera, grid.FilasBloque());
        alto = std::max(alto, t.alturas(p).cuerpo);
        avance.fija_hecho(std::min(filas, primera + grid.FilasBloque()));
    }
    p.setFont(entrada);

    clsTablePrint cTP;
    prepara(cTP, 0, 0);
    p.CurrentY += cTP.MarginTop();
    p.ForeColor = 0;
    if (filas == 0) {
        cTP.DrawTable(p, 0, 1);
    } else {
        // Then a page at a time, with the rows that fit on it as the table would place them.
        const double alto_cabecera = cTP.HeaderRows() * cTP.alturas(p).cabecera;
        p.setFont(entrada);
        qint32 hechas = 0;
        qint32 pagina = 1;
        bool nueva = false;
        while (hechas < filas) {
            if (avance.para()) throw ProcesoCancelado{};
            double disponible = p.ScaleHeight() - p.CurrentY - cTP.MarginBottom();
            if (disponible >= alto || nueva) {
                disponible -= alto_cabecera;
                qint32 n = alto > 0 ? static_cast<qint32>(std::max(0.0, std::floor(disponible / alto))) : filas;
                if (n == 0 && nueva) n = 1;
                n = std::min(n, filas - hechas);
                if (n > 0) {
                    clsTablePrint t;
                    prepara(t, hechas, n);
                    t.AltoCuerpo = alto;
                    t.EmpiezaEnPaginaNueva = nueva;
                    t.DrawTable(p, 0, pagina);
                    hechas += n;
                    avance.fija_hecho(filas + hechas);
                }
            }
            if (hechas >= filas) break;
            p.NewPage();
            p.CurrentY = cTP.MarginTop();
            ++pagina;
            nueva = true;
        }
    }
    grid.sincroniza();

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
}

bool PrinterFlex::ImprimirFlexGrid(QTableView* FlexGrid) {
    Impresora& p = Printer();
    // Another print still on the printer keeps it; this one touches nothing of it.
    TurnoImpresora turno(p);
    if (!turno) {
        aviso_impresora_ocupada();
        return false;
    }
    // A failure throws the job away, and the printer is free while its message shows.
    const auto falla = [&](const QString& texto) {
        p.KillDoc();
        turno.deja();
        MsgBox(texto, Botones::Aceptar, Icono::Critico, QStringLiteral("Error"));
    };
    try {
        if (!FlexGrid)
            throw ErrorTarnex(errores::ArgumentoNoValido, QStringLiteral("No hay rejilla que imprimir"));
        // The grid's columns are taken here; its rows are read block by block as the pages go.
        VistaRejilla grid(FlexGrid);
        if (grid.Cols() == 0) {
            turno.deja();
            aviso_sin_campos();
            return false;
        }
        ImpresionFondo o;
        o.ventana = FlexGrid->window();
        o.texto = QStringLiteral("Imprimiendo...");
        o.que = QStringLiteral("el listado");
        o.turno = &turno;
        p.nombra_trabajo(!TextEncabezado1.isEmpty() ? TextEncabezado1 : TextEncabezado2);
        return imprime_en_fondo(o, [&](Avance& a) { imprime(grid, a); });
    } catch (const ErrorTarnex& e) {
        falla(e.descripcion());
    } catch (const std::exception& e) {
        falla(QString::fromLocal8Bit(e.what()));
    }
    return false;
}

}  // namespace tarnex
