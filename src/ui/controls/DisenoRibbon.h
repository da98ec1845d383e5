#pragma once

#include "core/base/Twips.h"

#include <QRectF>
#include <QSizeF>
#include <QString>
#include <QVector>
#include <functional>

namespace tarnex {

class ModeloRibbon;

// Everything below is in twips (15 to a pixel at 96 dots per inch), from the control's top left.

// Sizes of the theme's pieces that the layout reads. The defaults are the standard pictures'.
struct PiezasRibbon {
    QSizeF tab_left{150, 360}, tab_center{270, 360}, tab_right{150, 360};
    QSizeF cat_left{60, 1335}, cat_center{75, 1335}, cat_right{75, 1335};
    QSizeF cat_dlg{225, 210};
    QSizeF button_left{45, 990}, button_center{735, 990}, button_right{45, 990};
    QSizeF glip{75, 60};
};

enum class TipoTexto { Pestana, Categoria, Boton };
// Size of one line of text as it is drawn ("&" already taken out).
using MedidorTexto = std::function<QSizeF(const QString& linea, TipoTexto tipo)>;

struct RectPestana {
    int registro = 0;
    QRectF izquierda, centro, derecha, texto, raton;
};

struct RectCategoria {
    int registro = 0;              // position in the group table
    QRectF izquierda, centro, derecha, texto, raton, lanzador;
    bool con_lanzador = false;
};

struct RectBoton {
    int registro = 0;              // position in the button table, from its ID
    int categoria = 0;             // ordinal of its group on the current tab
    QRectF izquierda, centro, derecha, icono, texto, glip, raton;
};

struct DisenoRibbon {
    QVector<RectPestana> pestanas;
    QVector<RectCategoria> categorias;
    QVector<RectBoton> botones;    // element n - 1 is button element n
};

// Size of a caption label: the widest line by the lines' heights, "&" not counted.
QSizeF mide_rotulo(const QString& texto, TipoTexto tipo, const MedidorTexto& medidor);

// The tab strip: tabs side by side from x 90, each its caps plus its caption's width.
QVector<RectPestana> calcula_pestanas(const ModeloRibbon& modelo, const PiezasRibbon& piezas,
                                      const MedidorTexto& medidor);

// Places the buttons of one group from `izquierda` and appends them to `botones`. Returns the
// width they take (-30 for a group without buttons).
int BuildButtons(const ModeloRibbon& modelo, const PiezasRibbon& piezas, const MedidorTexto& medidor,
                 bool centrar, const QString& cat_id, int izquierda, int ordinal,
                 QVector<RectBoton>& botones);

// The groups of the current tab from x 120, each as wide as its caption or its buttons.
QVector<RectCategoria> calcula_categorias(const ModeloRibbon& modelo, const PiezasRibbon& piezas,
                                          const MedidorTexto& medidor, bool centrar,
                                          QVector<RectBoton>& botones);

}  // namespace tarnex
