#pragma once

#include <QTableWidget>
#include <QString>
#include <QtGlobal>


namespace tarnex {

class Avance;
class VistaRejilla;

// Prints a list grid on the current printer as a paged table: a blank line, up to two titles and
// the company's identity lines on the first page, the grid's heading row on every page, and a
// footer text once after the last row. The caller sets the properties and calls ImprimirFlexGrid
// once; a failure is shown to the user ("Error") and the job is thrown away. The pages are made on
// a worker while the window stays alive, the grid read a block of rows at a time; «Cancelar» or
// Escape throws the job away (a PDF file keeps what it held before). True when it printed.
class PrinterFlex {
public:
    bool AjustarColumnas = false;
    qint32 Orientacion = 0;          // 0 or 1 portrait, anything else landscape
    QString TextPiePagina;
    QString TextEncabezado1;
    QString TextEncabezado2;
    bool CentrarEncabezado2 = false;
    qint32 ColorEncabezado1 = 0;     // 0xBBGGRR
    qint32 ColorEncabezado2 = 0;
    qint32 ColorPiePagina = 0;
    quint8 SizePiePagina = 0;        // points; 0 means 8
    quint8 SizeEncabezado1 = 0;
    quint8 SizeEncabezado2 = 0;
    bool FinDocumento = false;
    bool CabeceraEmpresa = false;

    bool ImprimirFlexGrid(QTableView* FlexGrid);

private:
    void imprime_encabezados();
    void imprime(VistaRejilla& grid, Avance& avance);
};

}  // namespace tarnex
