#pragma once

#include "core/widgets/Impresora.h"

#include <QString>
#include <functional>
#include <optional>
#include <vector>

namespace tarnex {

// One table to be printed: body rows, header rows and an optional footer row, each cell with a
// text and a font (body cells also a picture), with column widths and alignments, merge flags,
// margins, cell offsets and minimum row heights, all in twips. The caller sets HasFooter, Rows,
// Cols and HeaderRows first (each of these empties the table), then the cells, and draws it
// page by page with DrawTable.
//
// A negative index on a write means the whole range (every row, every column, or both); an index
// outside the table throws error 9. A rejected dimension throws error 380.
class clsTablePrint {
public:
    clsTablePrint();

    bool PrintHeaderOnEveryPage = false;
    bool CenterMergedHeader = false;
    double RowHeightMin = 0;
    double HeaderRowHeightMin = 0;
    double FooterRowHeightMin = 0;
    bool ResizeCellsToPicHeight = false;
    // The body row height to use instead of the one the table's own cells give (a long grid drawn
    // a page at a time keeps the height of all its rows); unset: the table's own.
    std::optional<double> AltoCuerpo;
    // The drawing starts on a page just begun: it takes at least one row there.
    bool EmpiezaEnPaginaNueva = false;

    // Raised when a page is full and rows remain: the handler starts a new page on the output,
    // may place CurrentY itself (TopMarginAlreadySet) or stop the drawing (bCancel). Without a
    // handler the output's own NewPage is called.
    std::function<void(SalidaImpresion& objOutput, bool& TopMarginAlreadySet, bool& bCancel,
                       qint32 lLastPrintedRow)>
        NewPage;

    // How many body rows fit between MarginTop and MarginBottom on one page; 0 when a body row
    // has no height.
    qint32 CalcNumRowsPerPage(SalidaImpresion& objOutput, bool bWithHeader,
                              std::optional<bool> bWithFooter = std::nullopt);
    // Draws from body row lRowToStart, starting at the output's CurrentY, on a page numbered
    // lStartPage (the header rows go on page 1 only unless PrintHeaderOnEveryPage).
    void DrawTable(SalidaImpresion& objOutput, qint32 lRowToStart, qint32 lStartPage);

    qint32 Rows() const { return filas_; }
    void setRows(qint32 n);
    qint32 Cols() const { return columnas_; }
    void setCols(qint32 n);
    qint32 HeaderRows() const { return filas_cabecera_; }
    void setHeaderRows(qint32 n);
    bool HasFooter() const { return con_pie_; }
    void setHasFooter(bool b) { con_pie_ = b; }

    double MarginTop() const { return margen_sup_; }
    void setMarginTop(double v) { margen_sup_ = v; }
    double MarginBottom() const { return margen_inf_; }
    void setMarginBottom(double v) { margen_inf_ = v; }
    double MarginLeft() const { return margen_izq_; }
    void setMarginLeft(double v) { margen_izq_ = v; }
    qint16 LineThickness() const { return grosor_; }
    void setLineThickness(qint16 v) { grosor_ = v; }
    qint16 HeaderLineThickness() const { return grosor_cabecera_; }
    void setHeaderLineThickness(qint16 v) { grosor_cabecera_ = v; }
    qint16 FooterLineThickness() const { return grosor_pie_; }
    void setFooterLineThickness(qint16 v) { grosor_pie_ = v; }
    double CellXOffset() const { return margen_x_; }
    void setCellXOffset(double v) { margen_x_ = v; }
    double CellYOffset() const { return margen_y_; }
    void setCellYOffset(double v) { margen_y_ = v; }

    QString TextMatrix(qint32 row, qint32 col) const;
    void setTextMatrix(qint32 row, qint32 col, const QString& texto);
    Fuente FontMatrix(qint32 row, qint32 col) const;
    void setFontMatrix(qint32 row, qint32 col, const Fuente& f);
    Imagen PictureMatrix(qint32 row, qint32 col) const;
    void setPictureMatrix(qint32 row, qint32 col, const Imagen& p);
    QString HeaderText(qint32 row, qint32 col) const;
    void setHeaderText(qint32 row, qint32 col, const QString& texto);
    Fuente HeaderFont(qint32 row, qint32 col) const;
    void setHeaderFont(qint32 row, qint32 col, const Fuente& f);

    qint32 ColAlignment(qint32 col) const;
    void setColAlignment(qint32 col, qint32 formato);
    double ColWidth(qint32 col) const;
    void setColWidth(qint32 col, double ancho);
    QString FooterText(qint32 col) const;
    void setFooterText(qint32 col, const QString& texto);
    Fuente FooterFont(qint32 col) const;
    void setFooterFont(qint32 col, const Fuente& f);
    // The font of every body row of the column; reading gives row 0's.
    Fuente ColFont(qint32 col) const { return FontMatrix(0, col); }
    void setColFont(qint32 col, const Fuente& f) { setFontMatrix(-1, col, f); }

    bool MergeRow(qint32 row) const;
    void setMergeRow(qint32 row, bool b);
    bool MergeHeaderRow(qint32 row) const;
    void setMergeHeaderRow(qint32 row, bool b);
    bool MergeCol(qint32 col) const;
    void setMergeCol(qint32 col, bool b);
    bool MergeHeaderCol(qint32 col) const;
    void setMergeHeaderCol(qint32 col, bool b);

    // The three row heights as the drawing works them out (body, header, footer).
    struct Alturas {
        double cuerpo = 0;
        double cabecera = 0;
        double pie = 0;
    };
    Alturas alturas(SalidaImpresion& objOutput);

private:
    void RedimMatrices();
    Alturas calcula_alturas(SalidaImpresion& o, const QFont*& ultima);
    std::size_t celda(qint32 row, qint32 col) const;
    std::size_t celda_cabecera(qint32 row, qint32 col) const;
    void comprueba_columna(qint32 col) const;
    template <typename F>
    void recorre(qint32 row, qint32 col, qint32 filas, F&& f) const;

    void dibuja_cabecera(SalidaImpresion& o, double top, double alto, const QFont*& ultima);
    void dibuja_cuerpo(SalidaImpresion& o, qint32 primera, qint32 ultima_fila, double top,
                       double alto, const QFont*& ultima);
    void dibuja_pie(SalidaImpresion& o, double top, double alto, const QFont*& ultima);
    void dibuja_texto(SalidaImpresion& o, QRectF rect, const QString& texto, qint32 formato);
    double x_columna(qint32 col) const;

    qint32 columnas_ = 2;
    qint32 filas_ = 5;
    qint32 filas_cabecera_ = 1;
    bool con_pie_ = true;
    double margen_sup_ = 0, margen_inf_ = 0, margen_izq_ = 0;
    qint16 grosor_ = 1, grosor_cabecera_ = 1, grosor_pie_ = 1;
    double margen_x_ = 0, margen_y_ = 0;

    std::vector<QString> textos_;
    std::vector<Fuente> fuentes_;
    std::vector<Imagen> imagenes_;
    std::vector<QString> textos_cabecera_;
    std::vector<Fuente> fuentes_cabecera_;
    std::vector<qint32> alineaciones_;
    std::vector<QString> textos_pie_;
    std::vector<Fuente> fuentes_pie_;
    std::vector<double> anchos_;
    std::vector<bool> combina_col_, combina_col_cabecera_, combina_fila_, combina_fila_cabecera_;
};

// Colour of the rule drawn above every body row: red 35, green 122, blue 8.
constexpr qint32 ColorRayaTabla = 555555;

}  // namespace tarnex
