#pragma once

#include "core/base/Twips.h"
#include "core/widgets/TrabajoImpresion.h"

#include <QFont>
#include <QFontMetricsF>
#include <QImage>
#include <QRectF>
#include <QString>
#include <atomic>
#include <memory>
#include <optional>

class QPainter;
class QPixmap;
class QPrinter;

namespace tarnex {

// Fonts and pictures are handed around by reference: cells with the same look share one object,
// and a drawing changes the output's font only when the next object is another one.
using Fuente = std::shared_ptr<QFont>;
using Imagen = std::shared_ptr<const QImage>;

inline Fuente nueva_fuente(const QFont& f) {
    return std::make_shared<QFont>(f);
}

// Formats of DrawText: the alignment in the low bits, plus the flags.
namespace formato_texto {
constexpr qint32 Izquierda = 0;
constexpr qint32 Centro = 1;
constexpr qint32 Derecha = 2;
constexpr qint32 CalcularRectangulo = 1024;
constexpr qint32 SinPrefijo = 2048;
}  // namespace formato_texto


// A paged drawing surface measured in twips from the top left corner of its printable area, with
// a current position, a current font and a colour, as the print routines expect of the printer.
class SalidaImpresion {
public:
    virtual ~SalidaImpresion() = default;

    double CurrentX = 0;
    double CurrentY = 0;
    qint32 ForeColor = 0;   // 0xBBGGRR
    qint16 DrawWidth = 1;   // line width in device pixels

    // Printable width and height.
    virtual double ScaleWidth() const = 0;
    virtual double ScaleHeight() const = 0;

    // The current font object (never null once set; a null given puts the default font).
    const Fuente& Font() const { return fuente_; }
    void setFont(Fuente f);
    // One attribute of the current font changed: the surface takes a new font object.
    void setFontName(const QString& nombre);
    void setFontSize(double puntos);
    void setFontBold(bool b);
    void setFontUnderline(bool b);

    // Height of the text in the current font: one line pitch per line.
    virtual double TextHeight(const QString& texto) = 0;
    virtual double TextWidth(const QString& texto) = 0;

    // Draws the text inside the rectangle, cut at its edges, lines kept, no mnemonics. With
    // CalcularRectangulo it only measures. Returns the height of the text.
    virtual double DrawText(const QRectF& rect, const QString& texto, qint32 formato) = 0;
    virtual void Line(double x1, double y1, double x2, double y2, qint32 color) = 0;
    // The picture at its own size (15 twips a pixel), cut to w x h.
    virtual void PaintPicture(const QImage& imagen, double x, double y, double w, double h) = 0;

    virtual void NewPage() = 0;
    // Ends the job and hands it over, throwing ErrorImpresion when the print system did not take
    // it; KillDoc throws it away.
    virtual void EndDoc() = 0;
    virtual void KillDoc() = 0;

    // Writes the text at the current position in ForeColor and moves to the start of the next
    // line (an empty text moves down one line).
    void Print(const QString& texto = {});

protected:
    virtual void fuente_cambiada() {}
    virtual void escribe(double x, double y, const QString& texto) = 0;

    Fuente fuente_ = nueva_fuente(QFont());
};

// The program's printer: one QPrinter holding the printer the user chose and its settings; each
// job, begun by the first drawing and ended by EndDoc, is drawn on a device of its own made from
// them (TrabajoImpresion), from a clean state.
class Impresora : public SalidaImpresion {
public:
    Impresora();
    ~Impresora() override;

    QPrinter& qprinter() { return *impresora_; }
    bool activa() const;
    // One print at a time: a print takes the printer's turn before it touches anything of it
    // (page, font, position, job) and gives it back when it is over (TurnoImpresora). The turn
    // is taken in one atomic step, and refused while another print has it or a job is still open
    // on the printer, so two prints never draw on one job.
    bool toma_turno();
    void deja_turno();
    // Another print has the turn, or a job is open.
    bool ocupada() const;
    // The name the next job carries in the queue (the document or list printed).
    void nombra_trabajo(const QString& nombre);
    // What the print dialog chose for the jobs of its command (the copies...); the dialog puts
    // it back to one copy when that command is over.
    const EleccionTrabajo& eleccion() const { return eleccion_; }
    void fija_eleccion(const EleccionTrabajo& e) { eleccion_ = e; }

    // Name of the printer in use (the installed printer chosen, or the system's own).
    QString DeviceName() const;
    // The name shown and the queue the jobs go to change together. Refused (false, nothing
    // changed) while a job is open: the caller holds the printer's turn to change it.
    bool setDeviceName(const QString& nombre);
    // 1 portrait, 2 landscape.
    int Orientation() const;
    void setOrientation(int orientacion);

    double ScaleWidth() const override;
    double ScaleHeight() const override;
    double TextHeight(const QString& texto) override;
    double TextWidth(const QString& texto) override;
    double DrawText(const QRectF& rect, const QString& texto, qint32 formato) override;
    void Line(double x1, double y1, double x2, double y2, qint32 color) override;
    void PaintPicture(const QImage& imagen, double x, double y, double w, double h) override;
    void NewPage() override;
    void EndDoc() override;
    void KillDoc() override;

    // Puts the printer back as it was at start (tests).
    void reinicia();

protected:
    void fuente_cambiada() override;
    void escribe(double x, double y, const QString& texto) override;

private:
    QPainter& pintor();
    double px(double twips) const { return twips * resolucion_ / 1440.0; }
    double twips(double px) const { return px * 1440.0 / resolucion_; }
    const QFontMetricsF& metrica();

    std::unique_ptr<QPrinter> impresora_;
    std::unique_ptr<TrabajoImpresion> trabajo_;
    QString nombre_trabajo_;
    EleccionTrabajo eleccion_;
    std::unique_ptr<QPainter> pintor_;
    QString nombre_;
    double resolucion_ = 1200;
    std::optional<QFontMetricsF> metrica_;
    // Held, not pointed at: a freed font's address can come back as the next font object.
    Fuente fuente_pintor_;
    std::atomic<bool> turno_{false};
};

// The printer's turn for one print, taken when it is made (if free) and given back when it goes
// (or at `deja`). Every print on the program's printer holds one from before it touches the
// printer until after its job is ended or thrown away, and no longer: never across a question or
// a message to the user.
class TurnoImpresora {
public:
    explicit TurnoImpresora(Impresora& impresora);
    TurnoImpresora();   // the program's printer
    ~TurnoImpresora();
    TurnoImpresora(const TurnoImpresora&) = delete;
    TurnoImpresora& operator=(const TurnoImpresora&) = delete;
    explicit operator bool() const { return tomado_; }
    // Gives the turn back now, once the print's job is ended or thrown away: what the print
    // then tells the user keeps no other print waiting.
    void deja();

private:
    Impresora& impresora_;
    bool tomado_;
};

// What a print refused for another one still on the printer tells the user.
QString texto_impresora_ocupada();

// The current printer of the program, the one every print goes to.
Impresora& Printer();

// One job of one page on the program's printer: the picture at its top left corner, at its own
// size (`ppp` the dots per inch it was taken at). Throws ErrorImpresion when the printer did not
// take the job, or another print has the printer.
void imprime_imagen(const QPixmap& imagen, double ppp, const QString& nombre);

// Colour of a 0xBBGGRR value.
QColor color_rgb(qint32 valor);

}  // namespace tarnex
