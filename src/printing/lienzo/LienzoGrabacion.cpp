#include "printing/lienzo/LienzoGrabacion.h"

#include <QStringList>

namespace tarnex::impresion {

LienzoGrabacion::LienzoGrabacion(double ancho, double alto) : ancho_(ancho), alto_(alto) {
    medida_ancho_ = [](const QString& t, const FuenteLienzo& f) {
        return t.size() * f.tamano * 0.5 * 2.54 / 72.0;
    };
    medida_alto_ = [](const FuenteLienzo& f) { return f.tamano * 1.15 * 2.54 / 72.0; };
}

void LienzoGrabacion::fija_medidas(MedidaAncho ancho, MedidaAlto alto) {
    if (ancho) medida_ancho_ = std::move(ancho);
    if (alto) medida_alto_ = std::move(alto);
}

double LienzoGrabacion::ancho_texto(const QString& texto) {
    return medida_ancho_(texto, Fuente);
}

double LienzoGrabacion::alto_linea() {
    return medida_alto_(Fuente);
}

Trazo LienzoGrabacion::nuevo(Trazo::Tipo t) const {
    Trazo r;
    r.tipo = t;
    r.pagina = pagina;
    r.fuente = Fuente;
    r.color = ForeColor;
    return r;
}

void LienzoGrabacion::escribe(double x, double y, const QString& texto) {
    Trazo t = nuevo(Trazo::Tipo::Texto);
    t.x = x;
    t.y = y;
    t.texto = texto;
    trazos.push_back(std::move(t));
}

void LienzoGrabacion::Line(double x1, double y1, double x2, double y2, qint32 color) {
    Trazo t = nuevo(Trazo::Tipo::Linea);
    t.x = x1, t.y = y1, t.x2 = x2, t.y2 = y2, t.color = color;
    trazos.push_back(std::move(t));
    CurrentX = x2;
    CurrentY = y2;
}

void LienzoGrabacion::Cuadro(double x1, double y1, double x2, double y2, qint32 color) {
    Trazo t = nuevo(Trazo::Tipo::Cuadro);
    t.x = x1, t.y = y1, t.x2 = x2, t.y2 = y2, t.color = color;
    trazos.push_back(std::move(t));
    CurrentX = x2;
    CurrentY = y2;
}

void LienzoGrabacion::CuadroRelleno(double x1, double y1, double x2, double y2, qint32 color) {
    Trazo t = nuevo(Trazo::Tipo::CuadroRelleno);
    t.x = x1, t.y = y1, t.x2 = x2, t.y2 = y2, t.color = color;
    trazos.push_back(std::move(t));
    CurrentX = x2;
    CurrentY = y2;
}

double LienzoGrabacion::PaintPicture(const QImage& imagen, double x, double y) {
    if (imagen.isNull()) return 0;
    Trazo t = nuevo(Trazo::Tipo::Imagen);
    t.x = x, t.y = y;
    t.x2 = x + imagen.width() * 2.54 / 96.0;
    t.y2 = y + imagen.height() * 2.54 / 96.0;
    trazos.push_back(t);
    return t.y2 - y;
}

void LienzoGrabacion::PintaImagen(const QImage& imagen, double x, double y, double ancho, double alto) {
    if (imagen.isNull()) return;
    Trazo t = nuevo(Trazo::Tipo::Imagen);
    t.x = x, t.y = y, t.x2 = x + ancho, t.y2 = y + alto;
    trazos.push_back(t);
}

void LienzoGrabacion::NewPage() {
    trazos.push_back(nuevo(Trazo::Tipo::NuevaPagina));
    ++pagina;
    CurrentX = CurrentY = 0;
}

bool LienzoGrabacion::EndDoc() {
    trazos.push_back(nuevo(Trazo::Tipo::Fin));
    CurrentX = CurrentY = 0;
    return true;
}

void LienzoGrabacion::fija_pagina(std::optional<QSizeF> twips, bool horiz) {
    if (!guardado_) {
        pagina_guardada_ = pagina_twips;
        horizontal_guardada_ = horizontal;
        guardado_ = true;
    }
    if (twips) pagina_twips = twips;
    if (horiz) horizontal = true;
}

void LienzoGrabacion::restaura() {
    if (!guardado_) return;
    pagina_twips = pagina_guardada_;
    horizontal = horizontal_guardada_;
    guardado_ = false;
}

QStringList LienzoGrabacion::textos() const {
    QStringList r;
    for (const Trazo& t : trazos)
        if (t.tipo == Trazo::Tipo::Texto) r << t.texto;
    return r;
}

const Trazo* LienzoGrabacion::busca(const QString& texto) const {
    for (const Trazo& t : trazos)
        if (t.tipo == Trazo::Tipo::Texto && t.texto == texto) return &t;
    return nullptr;
}

std::vector<const Trazo*> LienzoGrabacion::todos(const QString& texto) const {
    std::vector<const Trazo*> r;
    for (const Trazo& t : trazos)
        if (t.tipo == Trazo::Tipo::Texto && t.texto == texto) r.push_back(&t);
    return r;
}

}  // namespace tarnex::impresion
