#pragma once

#include <QString>
#include <QStringList>
#include <QVector>

namespace tarnex {

class ACPRibbon;
class ListaImagenes;

// The contents the main window's one ribbon takes in turn: the main ribbon ("Ribbon0"), the
// reduced ribbon shown while no company is open, and the fifteen sub-pages of listings, reports
// and bulk changes, each with its own picture list. Plain data, built without any widget.

struct PestanaPagina {
    QString id, titulo;
};
struct GrupoPagina {
    QString id, pestana, titulo;
};
struct BotonPagina {
    QString id, grupo, titulo;   // titulo: lines joined by CR LF
    qint16 imagen = 0;
    bool mas = false;
    QString ayuda;               // always given: the ribbon is handed it as it is
    QString comando;
};

struct PaginaRibbon {
    QString nombre;              // "Ribbon0", "RibbonListadosVentas"...
    int tema = 3;
    QVector<PestanaPagina> pestanas;
    QVector<GrupoPagina> grupos;
    QVector<BotonPagina> botones;
};

// The main ribbon for the series-B switch (the setting "ModoB" reading exactly "Si").
PaginaRibbon ribbon_principal(bool serie_b);
// The ribbon of a program without an open company.
PaginaRibbon ribbon_reducido();
// A sub-page by its method's name; an empty page for an unknown name.
PaginaRibbon pagina_ribbon(const QString& metodo, bool serie_b);
// The names of the fifteen sub-page methods, in the ribbon's order.
QStringList paginas_ribbon();

// "ModoB" read now: series B is on only for exactly "Si".
bool serie_b_activa();

// The picture list of a page (the main and reduced ribbons share the main list). Made on first
// use and kept until the program ends.
const ListaImagenes& imagenes_pagina(const QString& nombre);

// Puts a page on the ribbon: Reset, Theme, ImageList, ButtonCenter (main and reduced ribbons),
// then every tab, group and button in order, then Refresh. An error of the ribbon reaches the
// caller with the page half built.
void pon_pagina(ACPRibbon& ribbon, const PaginaRibbon& pagina);

}  // namespace tarnex
