/*
 * Computes, in twips, the rectangles of the ribbon's tabs, groups and buttons from the model, the
 * sizes of the theme's pieces and a function that measures text; it paints nothing.
 * calcula_pestanas lays out the strip by itself. calcula_categorias goes through the current tab's
 * groups and calls BuildButtons for each, because the width the buttons take helps to decide the
 * width of the group. The buttons of all those groups end up in one vector, tied to their group by
 * its ordinal.
 */
#include "ui/controls/DisenoRibbon.h"

#include "ui/controls/ModeloRibbon.h"

#include <QtMath>

namespace tarnex {

namespace {

constexpr double IzquierdaPestanas = 90;
constexpr double IzquierdaCategorias = 120;
constexpr double ArribaCategorias = 360;
constexpr double ArribaTextoCategoria = 1400;
constexpr double ArribaTextoPestana = 60;
constexpr double AltoRatonCategoria = 1350;
constexpr double SeparacionBotones = 30;
// The icon element before a picture is set.
constexpr QSizeF IconoSinImagen{615, 495};

QSizeF tamano_imagen(const QPixmap& imagen) {
    if (imagen.isNull()) return IconoSinImagen;
    // Pixels are counted at scale 1, so a 48-pixel picture of ratio 2 counts as 24 and takes 360
    // twips.
    const QSizeF s = imagen.deviceIndependentSize();
    return QSizeF(s.width() * TwipsPorPixel, s.height() * TwipsPorPixel);
}

}  // namespace

QSizeF mide_rotulo(const QString& texto, TipoTexto tipo, const MedidorTexto& medidor) {
    double ancho = 0, alto = 0;
    // Only the pair CR LF breaks a line. An empty caption still counts as one empty line and goes
    // to the measurer.
    for (const QString& linea : texto.split(QStringLiteral("\r\n"))) {
        const QSizeF s = medidor(sin_ampersand(linea), tipo);
        ancho = qMax(ancho, s.width());
        alto += s.height();
    }
    return {ancho, alto};
}

QVector<RectPestana> calcula_pestanas(const ModeloRibbon& modelo, const PiezasRibbon& piezas,
                                      const MedidorTexto& medidor) {
    QVector<RectPestana> r;
    r.reserve(modelo.TabCount());
    for (int i = 0; i < modelo.TabCount(); ++i) {
        RectPestana p;
        p.registro = i;
        // Tabs touch: each starts where the previous one's right cap ends.
        const double izq = i == 0 ? IzquierdaPestanas : r.back().derecha.left() + piezas.tab_right.width();
        const QSizeF texto = mide_rotulo(modelo.pestanas()[i].TabCaption, TipoTexto::Pestana, medidor);
        // With the standard pieces and a caption 600 wide, the first tab has its left cap at 90 to
        // 240, its centre at 240 to 840 and its right cap at 840 to 990, where the next tab
        // starts.
        p.izquierda = QRectF(izq, 0, piezas.tab_left.width(), piezas.tab_left.height());
        p.centro = QRectF(p.izquierda.right(), 0, texto.width(), piezas.tab_center.height());
        p.texto = QRectF(p.centro.left(), ArribaTextoPestana, texto.width(), texto.height());
        p.derecha = QRectF(p.centro.right(), 0, piezas.tab_right.width(), piezas.tab_right.height());
        p.raton = QRectF(izq, 0, piezas.tab_left.width() + piezas.tab_right.width() + texto.width(),
                         piezas.tab_left.height());
        r.append(p);
    }
    return r;
}

int BuildButtons(const ModeloRibbon& modelo, const PiezasRibbon& piezas, const MedidorTexto& medidor,
                 bool centrar, const QString& cat_id, int izquierda, int ordinal,
                 QVector<RectBoton>& botones) {
    const double arriba = ArribaCategorias + 60;
    const double alto = piezas.button_center.height();
    double total = 0;
    double siguiente = izquierda;
    // `siguiente` is the left edge of the next button. `total` adds a gap after each button, so
    // the return takes the last one off: two buttons 825 wide give 2 * 855 - 30 = 1680.
    for (int pos : modelo.botones_de(cat_id)) {
        const BotonRibbon& b = modelo.botones()[pos];
        RectBoton e;
        bool ok = false;
        // The position comes from the button's ID, not from `pos`; an ID that is no number gives
        // -1.
        e.registro = b.ButtonID.toInt(&ok);
        if (!ok) e.registro = -1;
        e.categoria = ordinal;

        const double izq = siguiente;
        e.izquierda = QRectF(izq, arriba, piezas.button_left.width(), piezas.button_left.height());
        const double centro_izq = izq + piezas.button_left.width();

        const QSizeF texto = mide_rotulo(b.ButtonCaption, TipoTexto::Boton, medidor);
        const QSizeF icono = tamano_imagen(b.ButtonPicture);

        double icono_arriba;
        if (!centrar) {
            icono_arriba = arriba + 90;
        } else {
            // Icon and caption are centred as one block. In a height of 990, an icon of 495 and a
            // caption of 195 leave 300, so the icon starts 150 down. With ButtonMore half a
            // caption height is kept free for the glyph below, and the icon starts at (300 - 97.5)
            // / 2 = 101.25.
            const double libre = alto - (icono.height() + texto.height());
            icono_arriba = b.ButtonMore ? arriba + (libre - texto.height() / 2) / 2 : arriba + libre / 2;
        }
        const double texto_arriba = icono_arriba + icono.height();

        double icono_izq, texto_izq, interior;
        // The wider of caption and icon sets the inner width and the other is centred in it: under
        // a caption of 735, an icon of 615 moves 60 to the right.
        if (texto.width() > icono.width()) {
            texto_izq = centro_izq;
            icono_izq = texto_izq + (texto.width() - icono.width()) / 2;
            interior = texto.width();
        } else {
            icono_izq = centro_izq;
            texto_izq = icono_izq + (icono.width() - texto.width()) / 2;
            interior = icono.width();
        }
        e.icono = QRectF(QPointF(icono_izq, icono_arriba), icono);
        e.texto = QRectF(QPointF(texto_izq, texto_arriba), texto);
        // The glyph is centred in a band as high as the caption, just below it. The rectangle is
        // filled in for buttons without ButtonMore too, so it does not tell whether there is a
        // glyph.
        e.glip = QRectF(texto_izq + (texto.width() - piezas.glip.width()) / 2,
                        texto_arriba + texto.height() + (texto.height() - piezas.glip.height()) / 2,
                        piezas.glip.width(), piezas.glip.height());
        e.centro = QRectF(centro_izq, arriba, interior, alto);
        e.derecha = QRectF(e.centro.right(), arriba, piezas.button_right.width(),
                           piezas.button_right.height());
        const double ancho = piezas.button_left.width() + interior + piezas.button_right.width();
        e.raton = QRectF(izq, arriba, ancho, alto);
        botones.append(e);

        siguiente = izq + ancho + SeparacionBotones;
        total += ancho + SeparacionBotones;
    }
    return static_cast<int>(qRound(total - SeparacionBotones));
}

QVector<RectCategoria> calcula_categorias(const ModeloRibbon& modelo, const PiezasRibbon& piezas,
                                          const MedidorTexto& medidor, bool centrar,
                                          QVector<RectBoton>& botones) {
    QVector<RectCategoria> r;
    // BuildButtons only appends, so without this the buttons of the previous layout would stay in
    // front of the new ones.
    botones.clear();
    const QVector<int> lista = modelo.categorias_actuales();
    for (int k = 0; k < lista.size(); ++k) {
        const CategoriaRibbon& c = modelo.categorias()[lista[k]];
        RectCategoria g;
        g.registro = lista[k];
        // This flag alone says whether the group has a launcher, since its rectangle is computed
        // for each group.
        g.con_lanzador = c.CatDlg;
        // Groups touch, like tabs.
        const double izq = k == 0 ? IzquierdaCategorias : r.back().derecha.left() + piezas.cat_right.width();
        g.izquierda = QRectF(izq, ArribaCategorias, piezas.cat_left.width(), piezas.cat_left.height());
        const double centro_izq = izq + piezas.cat_left.width();
        const int w = BuildButtons(modelo, piezas, medidor, centrar, c.CatID,
                                   static_cast<int>(qRound(centro_izq)), k, botones);
        const QSizeF texto = mide_rotulo(c.CatCaption, TipoTexto::Categoria, medidor);
        double ancho = texto.width() + (c.CatDlg ? piezas.cat_dlg.width() : 0);
        double texto_izq = centro_izq;
        // Buttons wider than the caption set the width and the caption is centred: 600 in 1680
        // starts 540 in. Otherwise the caption stays at the left, with room for the launcher
        // beside it. A group without buttons returns -30 and so leaves the width to its caption.
        if (ancho < w) {
            ancho = w;
            texto_izq = (ancho - texto.width()) / 2 + centro_izq;
        }
        g.centro = QRectF(centro_izq, ArribaCategorias, ancho, piezas.cat_center.height());
        g.texto = QRectF(QPointF(texto_izq, ArribaTextoCategoria), texto);
        g.derecha = QRectF(g.centro.right(), ArribaCategorias, piezas.cat_right.width(),
                           piezas.cat_right.height());
        g.raton = QRectF(izq, ArribaCategorias,
                         piezas.cat_left.width() + piezas.cat_right.width() + ancho, AltoRatonCategoria);
        // The launcher overlaps the right edge by 15 and sits 60 above the frame's bottom.
        g.lanzador = QRectF(g.derecha.left() - piezas.cat_dlg.width() + 15,
                            g.derecha.top() + g.derecha.height() - (piezas.cat_dlg.height() + 60),
                            piezas.cat_dlg.width(), piezas.cat_dlg.height());
        r.append(g);
    }
    return r;
}

}  // namespace tarnex
