#pragma once

// The page the print engines of formats draw on, measured in centimetres from the top left
// corner of the printable area, with the current position, font and colour that the engines
// set before each piece. Back ends: a recording one (tests, measures) and QPainter on a
// QPrinter (the program's printer or a PDF file).

#include <QImage>
#include <QSizeF>
#include <QString>
#include <optional>

namespace tarnex::impresion {

struct FuenteLienzo {
    QString nombre = QStringLiteral("Arial");
    double tamano = 10;   // points
    bool negrita = false;
    bool cursiva = false;
    bool subrayado = false;

    bool operator==(const FuenteLienzo&) const = default;
};

class Lienzo {
public:
    virtual ~Lienzo() = default;

    double CurrentX = 0;
    double CurrentY = 0;
    qint32 ForeColor = 0;   // 0xBBGGRR
    FuenteLienzo Fuente;

    // Printable width and height of the page, centimetres.
    virtual double ScaleWidth() const = 0;
    virtual double ScaleHeight() const = 0;

    // Width of the text and height of one line in the current font, centimetres.
    virtual double ancho_texto(const QString& texto) = 0;
    virtual double alto_linea() = 0;

    // Writes the text with the top left of its first character cell at the current position,
    // then goes to the start of the next line (CurrentX 0, CurrentY one line lower).
    void Print(const QString& texto);
    // A line, a rectangle outline, or the rectangle filled, from (x1, y1) to (x2, y2).
    virtual void Line(double x1, double y1, double x2, double y2, qint32 color) = 0;
    virtual void Cuadro(double x1, double y1, double x2, double y2, qint32 color) = 0;
    virtual void CuadroRelleno(double x1, double y1, double x2, double y2, qint32 color) = 0;
    // A picture with its top left at (x, y), at its own size at 96 dots per inch; returns its
    // height in centimetres.
    virtual double PaintPicture(const QImage& imagen, double x, double y) = 0;
    // A picture scaled into `ancho` x `alto` centimetres, its top left at (x, y), kept lossless.
    virtual void PintaImagen(const QImage& imagen, double x, double y, double ancho, double alto) = 0;
    virtual void NewPage() = 0;
    // Ends the job. False when the printer refused it (nothing, or not everything, printed);
    // `fallo` then says why in the user's words, when the back end knows.
    virtual bool EndDoc() = 0;
    virtual QString fallo() const { return {}; }
    // The name the job carries in the print queue, given before anything is drawn.
    QString nombre_trabajo;

    // Throws the job away (a stopped run): nothing of it is handed over.
    virtual void descarta() {}
    // The PDF file the job writes, when it writes one (empty for a printer).
    virtual QString fichero() const { return {}; }

    // Page set-up of this job alone, made before anything is drawn: the page size in twips
    // and landscape; `restaura` puts the device back as it was before the job.
    virtual void fija_pagina(std::optional<QSizeF> twips, bool horizontal) = 0;
    virtual void restaura() = 0;
    // Whether this back end prints on an installed printer (a PDF file needs none).
    virtual bool necesita_impresora() const { return true; }
    // Whether the device took the job so far.
    virtual bool correcto() const { return true; }

protected:
    virtual void escribe(double x, double y, const QString& texto) = 0;
};

}  // namespace tarnex::impresion
