#pragma once

#include "printing/lienzo/Lienzo.h"

#include <QFont>
#include <QFontMetricsF>
#include <QPageLayout>
#include <QPainter>
#include <memory>

class QPagedPaintDevice;
class QPrinter;

namespace tarnex {
class Impresora;
class TrabajoImpresion;
}  // namespace tarnex

namespace tarnex::impresion {

// QPainter on a QPrinter writing a PDF file, or on a job of the program's printer: a device of
// the job's own, made with the first drawing from the printer's settings after the page set-up
// (TrabajoImpresion). The page set-up is made on the printer's settings and put back by
// `restaura`, so the next job finds the device as the user left it.
class LienzoPintor : public Lienzo {
public:
    // Draws on that printer itself.
    explicit LienzoPintor(QPrinter& impresora);
    // A job of the program's printer.
    explicit LienzoPintor(Impresora& impresora);
    ~LienzoPintor() override;

    double ScaleWidth() const override;
    double ScaleHeight() const override;
    double ancho_texto(const QString& texto) override;
    double alto_linea() override;
    void Line(double x1, double y1, double x2, double y2, qint32 color) override;
    void Cuadro(double x1, double y1, double x2, double y2, qint32 color) override;
    void CuadroRelleno(double x1, double y1, double x2, double y2, qint32 color) override;
    double PaintPicture(const QImage& imagen, double x, double y) override;
    void PintaImagen(const QImage& imagen, double x, double y, double ancho, double alto) override;
    void NewPage() override;
    bool EndDoc() override;
    QString fallo() const override { return mensaje_; }
    void descarta() override;
    QString fichero() const override;
    void fija_pagina(std::optional<QSizeF> twips, bool horizontal) override;
    void restaura() override;
    bool necesita_impresora() const override;
    bool correcto() const override { return !fallo_; }

protected:
    void escribe(double x, double y, const QString& texto) override;

private:
    QPainter* pintor();
    QPagedPaintDevice& destino();
    const QFont& fuente();
    const QFontMetricsF& metrica();
    double px(double cm) const { return cm * resolucion_ / 2.54; }
    QRectF rectangulo(double x1, double y1, double x2, double y2) const;

    QPrinter& impresora_;
    Impresora* programa_ = nullptr;
    std::unique_ptr<TrabajoImpresion> trabajo_;
    QString mensaje_;
    QPainter pintor_;
    double resolucion_;
    bool fallo_ = false;
    bool terminado_ = false;
    std::optional<QPageLayout> guardado_;
    FuenteLienzo fuente_hecha_;
    QFont qfuente_;
    bool fuente_valida_ = false;
    std::unique_ptr<QFontMetricsF> metrica_;
    QFont fuente_pintor_;
    bool pintor_con_fuente_ = false;
};

}  // namespace tarnex::impresion
