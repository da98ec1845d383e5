#pragma once

#include "printing/lienzo/Lienzo.h"

#include <QFont>
#include <QFontMetricsF>
#include <QPageLayout>
#include <QPainter>
#include <memory>

class QPrinter;

namespace tarnex::impresion {

// QPainter on a QPrinter: the program's printer or one writing a PDF file. The job starts with
// the first drawing, after the page set-up; the printer's own settings (page, orientation) are
// put back by `restaura`, so the next job finds the device as the user left it.
class LienzoPintor : public Lienzo {
public:
    explicit LienzoPintor(QPrinter& impresora);
    ~LienzoPintor() override;

    double ScaleWidth() const override;
    double ScaleHeight() const override;
    double ancho_texto(const QString& texto) override;
    double alto_linea() override;
    void Line(double x1, double y1, double x2, double y2, qint32 color) override;
    void Cuadro(double x1, double y1, double x2, double y2, qint32 color) override;
    void CuadroRelleno(double x1, double y1, double x2, double y2, qint32 color) override;
    double PaintPicture(const QImage& imagen, double x, double y) override;
    void NewPage() override;
    bool EndDoc() override;
    void descarta() override;
    QPrinter* dispositivo() override { return &impresora_; }
    void fija_pagina(std::optional<QSizeF> twips, bool horizontal) override;
    void restaura() override;
    bool necesita_impresora() const override;
    bool correcto() const override { return !fallo_; }

protected:
    void escribe(double x, double y, const QString& texto) override;

private:
    QPainter* pintor();
    const QFont& fuente();
    const QFontMetricsF& metrica();
    double px(double cm) const { return cm * resolucion_ / 2.54; }
    QRectF rectangulo(double x1, double y1, double x2, double y2) const;

    QPrinter& impresora_;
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
