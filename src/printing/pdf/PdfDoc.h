#pragma once

// The PDF writer of the document engine: pages, fonts, colours, text cells, lines, boxes and
// pictures, in millimetres from the top left corner of the page, y growing downwards. Two back
// ends: QPdfWriter + QPainter (a real file) and a recording one (tests and measures).

#include <QImage>
#include <QString>
#include <memory>
#include <vector>

class QPdfWriter;
class QPainter;
class QBuffer;

namespace tarnex::impresion {

struct ColorPdf {
    int r = 0, g = 0, b = 0;
    bool operator==(const ColorPdf&) const = default;
};

// What the writer holds between calls.
struct EstadoPdf {
    double x = 0, y = 0;   // current position, mm
    QString fuente = QStringLiteral("Arial");
    QString estilo;        // "", or the letters B, I, U in that order
    double tamano = 10;    // points
    ColorPdf texto, linea, relleno;
};

// Alignment codes of a text cell.
constexpr int AlineaIzquierda = 0;
constexpr int AlineaDerecha = 2;
// Frame code of a cell framed on its four sides.
constexpr int MarcoCompleto = 15;

class PdfDoc {
public:
    virtual ~PdfDoc() = default;

    // A new blank page receives the later drawing.
    void NewPage(int = 1);
    // Later texts use this font; `estilo` holds "B", "I", "U" in that order.
    void SetFont(const QString& familia, const QString& estilo, double tamano);
    // A cell with its top left corner at the current position: filled (`relleno` 1) with the fill
    // colour, framed (`marco` 15) with the line colour, and its text. A text cell's text begins
    // at the position (left) or ends there (right), one line, never clipped.
    void DrawCell(double ancho, double alto, const QString& texto, int marco = 0, int avance = 0,
                  int alineacion = AlineaIzquierda, int relleno = 0, const QString& enlace = {});
    // Writes the file; false (and no file) when it cannot be written.
    bool SaveToFile(const QString& ruta);
    // Makes the family usable by SetFont.
    void LoadFont(const QString& familia, const QString& = {}, const QString& = {});
    void SetTextColor(int r, int g, int b);
    void MoveTo(double x, double y);
    void SetLineColor(int r, int g, int b);
    // Draws the path of the last Polyline.
    void Stroke();
    void Polyline(const std::vector<double>& x, const std::vector<double>& y, int = -1);
    void SetFillColor(int r, int g, int b);
    // The picture scaled into the rectangle, top left at (x, y). A file that is not a readable
    // picture under the size limit draws nothing.
    void DrawImage(const QString& ruta, double x, double y, double ancho, double alto,
                   const QString& = {}, int = 0);
    void DrawImage(const QImage& imagen, double x, double y, double ancho, double alto);
    // The same, kept lossless in the file (a code a reader must decode; never a JPEG).
    void DrawImageSinPerdida(const QImage& imagen, double x, double y, double ancho, double alto);

    const EstadoPdf& estado_pdf() const { return e_; }
    int paginas() const { return paginas_; }
    // Whether every drawing call so far succeeded.
    bool correcto() const { return correcto_; }

protected:
    virtual void pagina_nueva() = 0;
    virtual void celda(double ancho, double alto, const QString& texto, int marco, int alineacion,
                       bool relleno) = 0;
    virtual void trazo(const std::vector<double>& x, const std::vector<double>& y) = 0;
    virtual void imagen(const QImage& imagen, double x, double y, double ancho, double alto) = 0;
    bool sin_perdida_ = false;   // the picture being drawn is kept lossless
    virtual bool guarda(const QString& ruta) = 0;
    virtual void fuente_cargada(const QString&) {}

    EstadoPdf e_;
    int paginas_ = 0;
    bool correcto_ = true;

private:
    std::vector<double> px_, py_;
};

// The font family that draws a format's font name: Debian's Liberation fonts stand for the
// usual Windows families ("Arial" -> "Liberation Sans", "Times New Roman" -> "Liberation
// Serif", "Courier New" -> "Liberation Mono"); other names are used as they are.
QString familia_pdf(const QString& nombre);

// A real PDF of pages `ancho` x `alto` millimetres (A4 when either is 0 or less), kept in memory
// until SaveToFile writes it under a temporary name and commits it.
class PdfDocQt : public PdfDoc {
public:
    PdfDocQt(double ancho_mm, double alto_mm);
    ~PdfDocQt() override;

protected:
    void pagina_nueva() override;
    void celda(double ancho, double alto, const QString& texto, int marco, int alineacion,
               bool relleno) override;
    void trazo(const std::vector<double>& x, const std::vector<double>& y) override;
    void imagen(const QImage& imagen, double x, double y, double ancho, double alto) override;
    bool guarda(const QString& ruta) override;

private:
    double u(double mm) const;
    std::unique_ptr<QBuffer> buffer_;
    std::unique_ptr<QPdfWriter> writer_;
    std::unique_ptr<QPainter> pintor_;
};

// One drawing call with the writer's state at that moment.
struct OperacionPdf {
    enum class Tipo { Pagina, Celda, Linea, Imagen, Guardado };
    Tipo tipo = Tipo::Celda;
    int pagina = 0;
    EstadoPdf estado;            // position, font, style, size and colours
    double ancho = 0, alto = 0;  // a cell's or a picture's size; a picture's corner is x, y
    double x = 0, y = 0;
    QString texto;
    int marco = 0, alineacion = 0;
    bool relleno = false;
    std::vector<double> px, py;  // a line's points
    QImage figura;
};

// Keeps every call; SaveToFile records the path and succeeds.
class PdfDocGrabacion : public PdfDoc {
public:
    std::vector<OperacionPdf> operaciones;
    QStringList fuentes_cargadas;

    // The text cells, in order.
    std::vector<const OperacionPdf*> textos() const;
    QStringList lista_textos() const;
    // The first text cell holding exactly `texto`, or nullptr.
    const OperacionPdf* busca(const QString& texto) const;
    std::vector<const OperacionPdf*> todos(const QString& texto) const;
    std::vector<const OperacionPdf*> de_tipo(OperacionPdf::Tipo t) const;

protected:
    void pagina_nueva() override;
    void celda(double ancho, double alto, const QString& texto, int marco, int alineacion,
               bool relleno) override;
    void trazo(const std::vector<double>& x, const std::vector<double>& y) override;
    void imagen(const QImage& imagen, double x, double y, double ancho, double alto) override;
    bool guarda(const QString& ruta) override;
    void fuente_cargada(const QString& f) override { fuentes_cargadas << f; }

private:
    OperacionPdf nueva(OperacionPdf::Tipo t) const;
};

}  // namespace tarnex::impresion
