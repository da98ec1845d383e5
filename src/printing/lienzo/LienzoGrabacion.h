#pragma once

#include "printing/lienzo/Lienzo.h"

#include <functional>
#include <vector>

namespace tarnex::impresion {

// What was drawn, in order.
struct Trazo {
    enum class Tipo { Texto, Linea, Cuadro, CuadroRelleno, Imagen, NuevaPagina, Fin };
    Tipo tipo = Tipo::Texto;
    int pagina = 1;
    double x = 0, y = 0, x2 = 0, y2 = 0;   // a picture's x2, y2 are its bottom right corner
    QString texto;
    FuenteLienzo fuente;
    qint32 color = 0;
};

// A back end that keeps every text, line, box, picture and page break with its position, font
// and colour. Text metrics are injectable; by default a character is 0.5 em wide and a line
// 1.15 em high.
class LienzoGrabacion : public Lienzo {
public:
    using MedidaAncho = std::function<double(const QString&, const FuenteLienzo&)>;
    using MedidaAlto = std::function<double(const FuenteLienzo&)>;

    explicit LienzoGrabacion(double ancho = 20, double alto = 28.7);

    void fija_medidas(MedidaAncho ancho, MedidaAlto alto);

    double ScaleWidth() const override { return ancho_; }
    double ScaleHeight() const override { return alto_; }
    double ancho_texto(const QString& texto) override;
    double alto_linea() override;
    void Line(double x1, double y1, double x2, double y2, qint32 color) override;
    void Cuadro(double x1, double y1, double x2, double y2, qint32 color) override;
    void CuadroRelleno(double x1, double y1, double x2, double y2, qint32 color) override;
    double PaintPicture(const QImage& imagen, double x, double y) override;
    void PintaImagen(const QImage& imagen, double x, double y, double ancho, double alto) override;
    void NewPage() override;
    bool EndDoc() override;
    void fija_pagina(std::optional<QSizeF> twips, bool horizontal) override;
    void restaura() override;
    bool necesita_impresora() const override { return necesita_impresora_; }

    // The device's own settings, as a printer keeps them between jobs.
    std::optional<QSizeF> pagina_twips;   // set by the job
    bool horizontal = false;
    int pagina = 1;
    bool necesita_impresora_ = true;

    std::vector<Trazo> trazos;
    // The texts, in order (with their page when asked).
    QStringList textos() const;
    // The first text equal to `texto`, or nullptr.
    const Trazo* busca(const QString& texto) const;
    std::vector<const Trazo*> todos(const QString& texto) const;

protected:
    void escribe(double x, double y, const QString& texto) override;

private:
    Trazo nuevo(Trazo::Tipo t) const;

    double ancho_, alto_;
    MedidaAncho medida_ancho_;
    MedidaAlto medida_alto_;
    std::optional<QSizeF> pagina_guardada_;
    bool horizontal_guardada_ = false;
    bool guardado_ = false;
};

}  // namespace tarnex::impresion
