#include "ui/controls/ACPRibbon.h"

#include "core/base/ErrorTarnex.h"
#include "core/text/MensajesEstandar.h"
#include "core/widgets/ColoresFondo.h"
#include "core/widgets/RegistroVentanas.h"
#include "ui/controls/AccesibleRibbon.h"
#include "ui/controls/ColoresControles.h"
#include "ui/controls/ErroresControles.h"
#include "ui/controls/ListaImagenes.h"

#include <QAccessible>
#include <QApplication>
#include <QFocusEvent>
#include <QFontMetricsF>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QTimer>
#include <QToolTip>
#include <QWheelEvent>
#include <QtMath>

#include <algorithm>
#include <vector>

namespace tarnex {

namespace {

// The strip's top lies above the control, so that only its lower rows show.
constexpr double ArribaBarra = -390;
constexpr double AltoControl = 1740;
// The groups' band and the scroll arrows at its ends.
constexpr double ArribaGrupos = 360;
constexpr double AnchoFlecha = 240;
constexpr double MargenGrupos = 120;

// The mean colour of what has been painted under `r` (pixels), to write a caption over it.
QColor color_bajo(const QImage& lienzo, const QRect& r) {
    const qreal ratio = lienzo.devicePixelRatio();
    const QRect zona = QRect(QPoint(qFloor(r.left() * ratio), qFloor(r.top() * ratio)),
                             QPoint(qCeil(r.right() * ratio), qCeil(r.bottom() * ratio)))
                           .intersected(lienzo.rect());
    if (zona.isEmpty()) return {};
    double rojo = 0, verde = 0, azul = 0;
    int n = 0;
    // Every other pixel is enough for a mean.
    for (int y = zona.top(); y <= zona.bottom(); y += 2) {
        const auto* fila = reinterpret_cast<const QRgb*>(lienzo.constScanLine(y));
        for (int x = zona.left(); x <= zona.right(); x += 2) {
            const QColor c = QColor::fromRgba(fila[x]);
            rojo += c.red();
            verde += c.green();
            azul += c.blue();
            ++n;
        }
    }
    return n ? QColor(qRound(rojo / n), qRound(verde / n), qRound(azul / n)) : QColor();
}

QFont fuente(TipoTexto tipo, double escala) {
    QFont f(QStringLiteral("Verdana"));
    // 9.75 and 6.75 points at 96 dots per inch.
    f.setPixelSize(qMax(1, static_cast<int>(qRound((tipo == TipoTexto::Boton ? 9 : 13) * escala))));
    return f;
}

QString texto_dibujo(const QString& rotulo) {
    QString t = rotulo;
    t.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    return t;
}

// The letter or digit of a key, as access letters are compared; none for any other key.
QChar letra_de_tecla(int k) {
    if (k >= Qt::Key_A && k <= Qt::Key_Z) return QChar(static_cast<char16_t>(u'A' + (k - Qt::Key_A)));
    if (k >= Qt::Key_0 && k <= Qt::Key_9) return QChar(static_cast<char16_t>(u'0' + (k - Qt::Key_0)));
    if (k >= 0xC0 && k <= 0xFF) return QChar(static_cast<char16_t>(k));
    return {};
}

// Every ribbon alive, in the order they were made: the access letters are handed out among them
// by window, never by the order their filters happen to run in.
std::vector<ACPRibbon*>& cintas() {
    static std::vector<ACPRibbon*> c;
    return c;
}

}  // namespace

ACPRibbon::ACPRibbon(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("ACPRibbon1"));
    setMouseTracking(true);
    // Reached with the mouse or Alt + its letters, never with Tab.
    setFocusPolicy(Qt::NoFocus);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    // The design colours until a theme is applied: group captions white, button captions the
    // system's window text, tab captions black.
    colores_ = {0xFFFFFF, 0x000000, 0x000000, colores_sistema::TextoVentana, 0x464646, 0xFFFFFF};
    qApp->installEventFilter(this);
    cintas().push_back(this);
    instala_accesibilidad_ribbon();
}

ACPRibbon::~ACPRibbon() {
    std::erase(cintas(), this);
    if (qApp) qApp->removeEventFilter(this);
}

double ACPRibbon::escala() const {
    const double dpi = logicalDpiX();
    return dpi > 0 ? dpi / 96.0 : 1.0;
}

QSizeF ACPRibbon::mide(const QString& linea, TipoTexto tipo) const {
    const QFontMetricsF fm(fuente(tipo, 1.0));
    return {fm.horizontalAdvance(linea) * TwipsPorPixel, fm.height() * TwipsPorPixel};
}

QRect ACPRibbon::rect_pixeles(const QRectF& twips) const {
    const double f = escala() / TwipsPorPixel;
    return QRectF(twips.left() * f, twips.top() * f, twips.width() * f, twips.height() * f).toRect();
}

QPoint ACPRibbon::punto(const QRectF& twips) const { return rect_pixeles(twips).center(); }

QSize ACPRibbon::sizeHint() const {
    double alto = AltoControl;
    if (const QSizeF barra = tamano(101); !barra.isEmpty()) alto = barra.height() * TwipsPorPixel + ArribaBarra;
    return {600, static_cast<int>(qRound(alto * escala() / TwipsPorPixel))};
}

QSize ACPRibbon::minimumSizeHint() const { return {100, sizeHint().height()}; }

bool ACPRibbon::AddTab(const QString& zID, const QString& zCaption) {
    modelo_.AddTab(zID, zCaption);
    return false;
}

bool ACPRibbon::AddCat(const QString& zID, const QString& zTab, const QString& zCaption,
                       bool zDlgButton) {
    modelo_.AddCat(zID, zTab, zCaption, zDlgButton);
    return false;
}

bool ACPRibbon::AddButton(const QString& zID, const QString& zSubCat, const QString& zCaption,
                          qint16 zPicture, bool zMore, const QString& zToolTip,
                          const QString& zCommand) {
    modelo_.AddButton(lista_, zID, zSubCat, zCaption, zPicture, zMore, zToolTip, zCommand);
    return false;
}

void ACPRibbon::ButtonEnable(const QString& zID, bool zEnable) {
    modelo_.ButtonEnable(lista_, zID, zEnable);
}

void ACPRibbon::Reset() {
    modelo_.Reset();
    diseno_ = {};
    seleccionada_ = resalte_pestana_ = resalte_categoria_ = resalte_boton_ = pulsado_ = -1;
    foco_boton_ = -1;
    resalte_lanzador_ = false;
    pulsacion_ = {};
    update();
    avisa_cambio_accesible();
}

void ACPRibbon::cambia_titulo_pestana(const QString& zID, const QString& zCaption) {
    if (!modelo_.cambia_titulo_pestana(zID, zCaption) || diseno_.pestanas.isEmpty()) return;
    BuildTabs();
    avisa_cambio_accesible();
}

void ACPRibbon::avisa_cambio_accesible() {
    if (!QAccessible::isActive()) return;
    QAccessibleEvent e(this, QAccessible::ObjectReorder);
    QAccessible::updateAccessibility(&e);
}

void ACPRibbon::pulsa_elemento(bool pestana, int indice) {
    if (pestana) {
        if (indice >= 0 && indice < diseno_.pestanas.size()) TabMouse_Click(indice);
    } else if (boton_activo(indice)) {
        pulsa_boton(indice);
    }
}

void ACPRibbon::Refresh() {
    BuildTabs();
    BuildCats();
}

void ACPRibbon::BuildTabs() {
    diseno_.pestanas = calcula_pestanas(modelo_, piezas_, [this](const QString& l, TipoTexto t) {
        return mide(l, t);
    });
    // The current tab is drawn selected, so the strip and the groups agree.
    seleccionada_ = -1;
    for (int i = 0; i < modelo_.TabCount(); ++i) {
        if (modelo_.pestanas()[i].TabID == modelo_.CurrentTab()) {
            seleccionada_ = i;
            break;
        }
    }
    resalte_pestana_ = -1;
    update();
}

void ACPRibbon::BuildCats() {
    diseno_.categorias = calcula_categorias(
        modelo_, piezas_, [this](const QString& l, TipoTexto t) { return mide(l, t); }, centrar_,
        diseno_.botones);
    desplazamiento_ = 0;
    resalte_categoria_ = resalte_boton_ = pulsado_ = foco_boton_ = -1;
    resalte_lanzador_ = false;
    pulsacion_ = {};
    update();
    avisa_cambio_accesible();
}

void ACPRibbon::TabMouse_Click(int Index) {
    if (Index < 0 || Index >= diseno_.pestanas.size() || Index >= modelo_.TabCount())
        throw ErrorTarnex(errores_controles::ElementoNoExiste,
                          QStringLiteral("El elemento %1 de la matriz de controles no existe").arg(Index));
    resalte_pestana_ = -1;
    seleccionada_ = Index;
    const QString id = modelo_.pestanas()[Index].TabID;
    const QString rotulo = modelo_.pestanas()[Index].TabCaption;
    modelo_.fija_pestana_actual(id);
    BuildCats();
    emit TabClick(id, rotulo);
}

void ACPRibbon::setTheme(int tema) {
    tema_ = (tema < 0 || tema > 2) ? 0 : tema;
    aplica_tema(tema_);
}

void ACPRibbon::carga_piezas(qreal ratio) {
    ratio_piezas_ = ratio;
    // A ribbon never given a theme has no pictures to draw.
    if (conjunto_.isEmpty()) return;
    for (int numero : numeros_piezas_tema()) {
        const QPixmap imagen = LoadThemePicture(numero, conjunto_, ratio);
        // The layout keeps the pieces' own sizes whatever the screen.
        if (ratio == 1.0) tamanos_.insert(numero, imagen.size());
        imagenes_.insert(numero, imagen);
    }
}

QSizeF ACPRibbon::tamano(int numero) const {
    const auto it = tamanos_.constFind(numero);
    return it == tamanos_.constEnd() ? QSizeF() : QSizeF(*it);
}

void ACPRibbon::aplica_tema(int tema) {
    colores_ = colores_tema(tema);
    color_fondo_ = colores_.BackColor;
    color_texto_ = colores_.ForeColor;
    conjunto_ = conjunto_tema(tema);
    tamanos_.clear();
    carga_piezas(1.0);
    if (devicePixelRatioF() != 1.0) carga_piezas(devicePixelRatioF());
    auto tam = [this](int n, QSizeF defecto) {
        const QSizeF s = tamano(n);
        if (s.isEmpty()) return defecto;
        return QSizeF(s.width() * TwipsPorPixel, s.height() * TwipsPorPixel);
    };
    const PiezasRibbon d;
    piezas_.tab_left = tam(127, d.tab_left);
    piezas_.tab_center = tam(128, d.tab_center);
    piezas_.tab_right = tam(129, d.tab_right);
    piezas_.cat_left = tam(121, d.cat_left);
    piezas_.cat_center = tam(122, d.cat_center);
    piezas_.cat_right = tam(123, d.cat_right);
    piezas_.cat_dlg = tam(118, d.cat_dlg);
    piezas_.button_left = tam(138, d.button_left);
    piezas_.button_center = tam(139, d.button_center);
    piezas_.button_right = tam(140, d.button_right);
    piezas_.glip = tam(133, d.glip);
    updateGeometry();
    update();
}

QPixmap ACPRibbon::LoadBackground() const { return LoadThemePicture(141, conjunto_tema(tema_)); }

QVariantMap ACPRibbon::WriteProperties() const {
    return {{QStringLiteral("Theme"), tema_},
            {QStringLiteral("ButtonCenter"), centrar_},
            {QStringLiteral("BackColor"), color_fondo_},
            {QStringLiteral("ForeColor"), color_texto_}};
}

void ACPRibbon::ReadProperties(const QVariantMap& bolsa) {
    tema_ = bolsa.value(QStringLiteral("Theme"), 0).toInt();
    centrar_ = bolsa.value(QStringLiteral("ButtonCenter"), false).toBool();
}

const QPixmap& ACPRibbon::pieza(int numero) const {
    static const QPixmap vacia;
    const auto it = imagenes_.constFind(numero);
    return it == imagenes_.constEnd() ? vacia : *it;
}

void ACPRibbon::pinta(QPainter& p, const QPixmap& imagen, const QRectF& twips) const {
    if (imagen.isNull() || twips.width() <= 0) return;
    const double f = escala() / TwipsPorPixel;
    p.drawPixmap(QRectF(twips.left() * f, twips.top() * f, twips.width() * f, twips.height() * f),
                 imagen, QRectF(imagen.rect()));
}

void ACPRibbon::paintEvent(QPaintEvent*) {
    const qreal ratio = devicePixelRatioF();
    if (!qFuzzyCompare(ratio, ratio_piezas_)) {
        // Moved to a screen of another pixel ratio: the theme drawn again for it, or as it was.
        try {
            carga_piezas(ratio);
        } catch (const std::exception&) {
            ratio_piezas_ = ratio;
        }
    }
    // Drawn first on a canvas, so that each caption takes a colour that reads on what lies
    // under it, whatever the desktop's own text colour is.
    QImage lienzo((QSizeF(size()) * ratio).toSize(), QImage::Format_ARGB32_Premultiplied);
    lienzo.setDevicePixelRatio(ratio);
    QPainter p(&lienzo);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    p.fillRect(rect(), color_control(color_fondo_));
    const double f = escala() / TwipsPorPixel;
    const double ancho = width() / f;

    const QPixmap& barra = pieza(101);
    if (!barra.isNull()) {
        const double alto = tamano(101).height() * TwipsPorPixel;
        pinta(p, barra, QRectF(0, ArribaBarra, ancho, alto));
        const QPixmap& izq = pieza(102);
        const QPixmap& der = pieza(103);
        const double ancho_izq = tamano(102).width() * TwipsPorPixel;
        const double ancho_der = tamano(103).width() * TwipsPorPixel;
        pinta(p, izq, QRectF(0, ArribaBarra, ancho_izq, alto));
        pinta(p, der, QRectF(ancho - ancho_der, ArribaBarra, ancho_der, alto));
    }

    // The grounds: tabs, groups, and the buttons under the mouse or pressed.
    for (int i = 0; i < diseno_.pestanas.size(); ++i) {
        const RectPestana& t = diseno_.pestanas[i];
        if (i == seleccionada_) {
            pinta(p, pieza(127), t.izquierda);
            pinta(p, pieza(128), t.centro);
            pinta(p, pieza(129), t.derecha);
        } else if (i == resalte_pestana_) {
            pinta(p, pieza(130), t.izquierda);
            pinta(p, pieza(131), t.centro);
            pinta(p, pieza(132), t.derecha);
        }
    }
    for (int k = 0; k < diseno_.categorias.size(); ++k) {
        const RectCategoria& g = diseno_.categorias[k];
        pinta(p, pieza(122), g.centro);
        pinta(p, pieza(121), g.izquierda);
        pinta(p, pieza(123), g.derecha);
        if (k == resalte_categoria_) {
            pinta(p, pieza(125), g.centro);
            pinta(p, pieza(124), g.izquierda);
            pinta(p, pieza(126), g.derecha);
        }
    }
    for (int n = 0; n < diseno_.botones.size(); ++n) {
        const RectBoton& b = diseno_.botones[n];
        if (b.registro < 0 || b.registro >= modelo_.ButtonCount()) continue;
        if (n == resalte_boton_ || n == foco_boton_) {
            pinta(p, pieza(138), b.izquierda);
            pinta(p, pieza(139), b.centro);
            pinta(p, pieza(140), b.derecha);
        }
        if (n == pulsado_) {
            pinta(p, pieza(135), b.izquierda);
            pinta(p, pieza(136), b.centro);
            pinta(p, pieza(137), b.derecha);
        }
    }

    // The theme's colour for a caption, or black or white where that would not read there. The
    // captions are small and drawn smooth: the theme's colour needs a wide margin.
    auto legible = [&lienzo](const QRect& r, qint32 color) {
        const QColor deseado = color_control(color);
        const QColor fondo = color_bajo(lienzo, r);
        return fondo.isValid() ? texto_para(fondo, deseado, 7.0) : deseado;
    };

    const int sin_flags = Qt::TextShowMnemonic | Qt::TextDontClip;
    p.setFont(fuente(TipoTexto::Pestana, escala()));
    for (int i = 0; i < diseno_.pestanas.size(); ++i) {
        const RectPestana& t = diseno_.pestanas[i];
        const QRect r = rect_pixeles(t.texto);
        p.setPen(legible(r, i == seleccionada_ ? colores_.TabCaptionColorSelected : colores_.TabCaptionColor));
        p.drawText(r, Qt::AlignLeft | Qt::AlignTop | sin_flags, modelo_.pestanas()[t.registro].TabCaption);
    }

    p.setFont(fuente(TipoTexto::Categoria, escala()));
    for (int k = 0; k < diseno_.categorias.size(); ++k) {
        const RectCategoria& g = diseno_.categorias[k];
        const QRect r = rect_pixeles(g.texto);
        p.setPen(legible(r, colores_.CatCaption));
        p.drawText(r, Qt::AlignLeft | Qt::AlignTop | sin_flags, modelo_.categorias()[g.registro].CatCaption);
        if (g.con_lanzador) {
            pinta(p, pieza(118), g.lanzador);
            if (k == resalte_categoria_) pinta(p, pieza(119), g.lanzador);
            if (k == resalte_categoria_ && resalte_lanzador_) pinta(p, pieza(120), g.lanzador);
        }
    }

    p.setFont(fuente(TipoTexto::Boton, escala()));
    for (int n = 0; n < diseno_.botones.size(); ++n) {
        const RectBoton& b = diseno_.botones[n];
        if (b.registro < 0 || b.registro >= modelo_.ButtonCount()) continue;
        const BotonRibbon& r = modelo_.botones()[b.registro];
        const bool encima = n == resalte_boton_ || n == foco_boton_;
        const QRect texto = rect_pixeles(b.texto);
        const QColor color = legible(texto, colores_.ButtonCaption);
        if (!r.ButtonIcon.isNull()) {
            const QRect icono = rect_pixeles(b.icono);
            p.drawPixmap(icono, r.ButtonIcon.pixmap(icono.size(), ratio));
        } else {
            pinta(p, r.ButtonPicture, b.icono);
        }
        p.setPen(color);
        p.drawText(texto, Qt::AlignHCenter | Qt::AlignTop | sin_flags, texto_dibujo(r.ButtonCaption));
        if (r.ButtonMore) {
            pinta(p, pieza(133), b.glip);
            if (encima) pinta(p, pieza(134), b.glip);
        }
        if (n == foco_boton_) {
            p.save();
            p.setPen(QPen(color, 1, Qt::DotLine));
            p.setBrush(Qt::NoBrush);
            p.drawRect(rect_pixeles(b.raton).adjusted(2, 2, -3, -3));
            p.restore();
        }
    }

    // The arrows of groups that do not fit: over the groups' ends, on the band's own colour.
    for (bool derecha : {false, true}) {
        if (!puede_desplazar(derecha)) continue;
        const QRect r = rect_pixeles(flecha(derecha));
        const QColor fondo = color_bajo(lienzo, r);
        const QColor banda = fondo.isValid() ? fondo : color_control(color_fondo_);
        p.fillRect(r, banda);
        p.setPen(QPen(texto_para(banda, color_control(colores_.ButtonCaption)), 1));
        p.drawLine(derecha ? r.topLeft() : r.topRight(), derecha ? r.bottomLeft() : r.bottomRight());
        p.setBrush(texto_para(banda, color_control(colores_.ButtonCaption)));
        const QPointF c = QRectF(r).center();
        const double m = std::max(3.0, r.width() / 4.0);
        const double dx = derecha ? m : -m;
        const QPointF punta[] = {{c.x() + dx, c.y()}, {c.x() - dx, c.y() - 2 * m}, {c.x() - dx, c.y() + 2 * m}};
        p.setRenderHint(QPainter::Antialiasing);
        p.drawPolygon(punta, 3);
        p.setRenderHint(QPainter::Antialiasing, false);
    }
    p.end();
    QPainter(this).drawImage(QPoint(0, 0), lienzo);
}

double ACPRibbon::ancho_grupos() const {
    if (diseno_.categorias.isEmpty()) return 0;
    return diseno_.categorias.back().derecha.right() + desplazamiento_ + MargenGrupos;
}

QRectF ACPRibbon::flecha(bool derecha) const {
    const double f = escala() / TwipsPorPixel;
    const double ancho = width() / f;
    const double alto = height() / f - ArribaGrupos;
    return QRectF(derecha ? ancho - AnchoFlecha : 0, ArribaGrupos, AnchoFlecha, std::max(0.0, alto));
}

bool ACPRibbon::puede_desplazar(bool hacia_derecha) const {
    if (!hacia_derecha) return desplazamiento_ > 0;
    const double f = escala() / TwipsPorPixel;
    return ancho_grupos() - desplazamiento_ > width() / f;
}

void ACPRibbon::desplaza_a(double twips) {
    const double f = escala() / TwipsPorPixel;
    // The last group ends clear of the right arrow.
    const double maximo = std::max(0.0, ancho_grupos() + AnchoFlecha - width() / f);
    const double nuevo = std::clamp(twips, 0.0, maximo);
    const double d = nuevo - desplazamiento_;
    if (d == 0) return;
    desplazamiento_ = nuevo;
    for (RectCategoria& g : diseno_.categorias)
        for (QRectF* r : {&g.izquierda, &g.centro, &g.derecha, &g.texto, &g.raton, &g.lanzador}) r->translate(-d, 0);
    for (RectBoton& b : diseno_.botones)
        for (QRectF* r : {&b.izquierda, &b.centro, &b.derecha, &b.icono, &b.texto, &b.glip, &b.raton})
            r->translate(-d, 0);
    update();
    avisa_cambio_accesible();
}

void ACPRibbon::desplaza(bool hacia_derecha) {
    const double f = escala() / TwipsPorPixel;
    const double paso = std::max(AnchoFlecha, width() / f - 3 * AnchoFlecha);
    desplaza_a(desplazamiento_ + (hacia_derecha ? paso : -paso));
}

void ACPRibbon::asegura_visible(int boton) {
    if (boton < 0 || boton >= diseno_.botones.size()) return;
    const double f = escala() / TwipsPorPixel;
    const QRectF& r = diseno_.botones[boton].raton;
    if (r.left() < AnchoFlecha && desplazamiento_ > 0) desplaza_a(desplazamiento_ + r.left() - AnchoFlecha);
    else if (r.right() > width() / f - AnchoFlecha) desplaza_a(desplazamiento_ + r.right() - (width() / f - AnchoFlecha));
}

void ACPRibbon::resizeEvent(QResizeEvent* e) {
    QWidget::resizeEvent(e);
    desplaza_a(desplazamiento_);
}

void ACPRibbon::wheelEvent(QWheelEvent* e) {
    const QPoint d = e->angleDelta();
    const int paso = std::abs(d.x()) > std::abs(d.y()) ? d.x() : d.y();
    if (paso == 0 || (!puede_desplazar(false) && !puede_desplazar(true))) return QWidget::wheelEvent(e);
    desplaza_a(desplazamiento_ - paso * 600.0 / 120.0);
    e->accept();
}

ACPRibbon::Impacto ACPRibbon::impacto(const QPointF& pixeles) const {
    const double f = escala() / TwipsPorPixel;
    const QPointF t(pixeles.x() / f, pixeles.y() / f);
    // From the top of the stack down: the scroll arrows, buttons, launchers, groups, tabs.
    for (bool derecha : {false, true})
        if (puede_desplazar(derecha) && flecha(derecha).contains(t)) return {Zona::Flecha, derecha ? 1 : 0};
    for (int n = static_cast<int>(diseno_.botones.size()) - 1; n >= 0; --n)
        if (diseno_.botones[n].raton.contains(t)) return {Zona::Boton, n};
    for (int k = static_cast<int>(diseno_.categorias.size()) - 1; k >= 0; --k)
        if (diseno_.categorias[k].con_lanzador && diseno_.categorias[k].lanzador.contains(t))
            return {Zona::Lanzador, k};
    for (int k = static_cast<int>(diseno_.categorias.size()) - 1; k >= 0; --k)
        if (diseno_.categorias[k].raton.contains(t)) return {Zona::Categoria, k};
    for (int i = static_cast<int>(diseno_.pestanas.size()) - 1; i >= 0; --i)
        if (diseno_.pestanas[i].raton.contains(t)) return {Zona::Pestana, i};
    return {};
}

bool ACPRibbon::boton_activo(int elemento) const {
    if (elemento < 0 || elemento >= diseno_.botones.size()) return false;
    const int p = diseno_.botones[elemento].registro;
    return p >= 0 && p < modelo_.ButtonCount() && modelo_.botones()[p].ButtonEnabled;
}

void ACPRibbon::resalta(const Impacto& i) {
    int pestana = -1, categoria = -1, boton = -1;
    bool lanzador = false;
    switch (i.zona) {
        case Zona::Boton:
            // A disabled button leaves the highlight as it was.
            if (!boton_activo(i.indice)) return;
            categoria = diseno_.botones[i.indice].categoria;
            boton = i.indice;
            break;
        case Zona::Lanzador:
            categoria = i.indice;
            lanzador = true;
            break;
        case Zona::Categoria:
            categoria = i.indice;
            break;
        case Zona::Pestana:
            pestana = i.indice == seleccionada_ ? -1 : i.indice;
            break;
        case Zona::Fondo:
        case Zona::Flecha:
            break;
    }
    if (pestana == resalte_pestana_ && categoria == resalte_categoria_ && boton == resalte_boton_ &&
        lanzador == resalte_lanzador_)
        return;
    resalte_pestana_ = pestana;
    resalte_categoria_ = categoria;
    resalte_boton_ = boton;
    resalte_lanzador_ = lanzador;
    update();
}

void ACPRibbon::mouseMoveEvent(QMouseEvent* e) {
    // While a button is held the press stays with the element that took it.
    if (e->buttons() != Qt::NoButton && pulsacion_.zona != Zona::Fondo) return;
    resalta(impacto(e->position()));
}

void ACPRibbon::mousePressEvent(QMouseEvent* e) {
    pulsacion_ = impacto(e->position());
    pulsacion_primaria_ = e->button() == Qt::LeftButton;
    if (pulsacion_.zona == Zona::Boton && boton_activo(pulsacion_.indice)) {
        pulsado_ = pulsacion_.indice;
        update();
    }
}

void ACPRibbon::mouseReleaseEvent(QMouseEvent* e) {
    if (pulsado_ >= 0) {
        pulsado_ = -1;
        update();
    }
    const Impacto soltado = impacto(e->position());
    const Impacto pulsado = pulsacion_;
    const bool primaria = pulsacion_primaria_ && e->button() == Qt::LeftButton;
    pulsacion_ = {};
    if (primaria && soltado == pulsado && soltado.zona != Zona::Fondo) pulsa_pestana_o_boton(soltado);
}

void ACPRibbon::leaveEvent(QEvent*) { resalta({}); }

void ACPRibbon::pulsa_pestana_o_boton(const Impacto& i) {
    switch (i.zona) {
        case Zona::Pestana:
            TabMouse_Click(i.indice);
            break;
        case Zona::Lanzador: {
            const CategoriaRibbon c = modelo_.categorias()[diseno_.categorias[i.indice].registro];
            emit CatClick(c.CatID, c.CatCaption);
            break;
        }
        case Zona::Boton:
            pulsa_boton(i.indice);
            break;
        case Zona::Flecha:
            desplaza(i.indice == 1);
            break;
        default:
            break;
    }
}

QObject* ACPRibbon::destino_comando(const QString& comando) const {
    const QByteArray firma = QMetaObject::normalizedSignature((comando + QStringLiteral("()")).toLatin1());
    for (QWidget* w = parentWidget(); w; w = w->parentWidget())
        if (w->metaObject()->indexOfMethod(firma.constData()) >= 0) return w;
    return window();
}

void ACPRibbon::pulsa_boton(int elemento) {
    if (elemento < 0 || elemento >= diseno_.botones.size()) return;
    const int p = diseno_.botones[elemento].registro;
    if (p < 0 || p >= modelo_.ButtonCount()) return;
    const BotonRibbon& b = modelo_.botones()[p];
    // A disabled button does nothing, command or not: its picture says so.
    if (!b.ButtonEnabled) return;
    if (!b.ButtonCommand.isEmpty()) {
        // The command runs once this click is over, so one that empties and refills the ribbon
        // never pulls the pieces from under the click handling.
        const QString comando = b.ButtonCommand;
        QTimer::singleShot(0, this, [this, comando] {
            try {
                ejecuta_comando(destino_comando(comando), comando);
            } catch (const ErrorTarnex& e) {
                muestra_error(e);
            } catch (const std::exception& e) {
                muestra_error(e);
            }
        });
        return;
    }
    const QString id = b.ButtonID;
    const QString rotulo = b.ButtonCaption;
    emit ButtonClick(id, rotulo);
}

// Access letters, one command each. Alt and a tab's letter selects that tab, whatever tab is
// shown, and the ribbon then keeps the keys: the next letter or digit, Alt or not, opens that
// tab's button with it (Alt+U, then F: «F. Actualizar Precios», though F is «Fichero»'s). Alt and
// a letter no tab has opens the shown tab's button with it at once. Where several buttons of a tab
// share a letter, the letter moves between them and Enter or Space opens the one shown.
bool ACPRibbon::tecla_acceso(QChar letra) {
    const QChar l = letra.toUpper();
    QVector<int> pestanas;
    for (int i = 0; i < diseno_.pestanas.size(); ++i)
        if (letra_acceso(modelo_.pestanas()[diseno_.pestanas[i].registro].TabCaption).toUpper() == l) pestanas << i;
    if (pestanas.isEmpty()) return tecla_de_boton(l);
    // Tabs that share a letter are selected in turn.
    int i = pestanas.indexOf(seleccionada_);
    const int elegida = pestanas[(i + 1) % pestanas.size()];
    if (!hasFocus()) {
        QWidget* f = QApplication::focusWidget();
        if (f != this) foco_anterior_ = f;
    }
    TabMouse_Click(elegida);
    foco_boton_ = -1;
    activa_ventana();
    setFocus(Qt::ShortcutFocusReason);
    teclas_de_pestana_ = true;
    update();
    return true;
}

bool ACPRibbon::tecla_de_boton(QChar l) {
    QVector<int> c;
    for (int n = 0; n < diseno_.botones.size(); ++n) {
        if (!boton_activo(n)) continue;
        if (letra_acceso(modelo_.botones()[diseno_.botones[n].registro].ButtonCaption).toUpper() == l) c << n;
    }
    if (c.isEmpty()) return false;
    if (c.size() == 1) {
        if (hasFocus()) devuelve_foco();
        pulsa_boton(c[0]);
        return true;
    }
    // Several share the letter: the focus moves among them, and Enter or Space acts.
    const int sig = c[(c.indexOf(foco_boton_) + 1) % c.size()];
    if (!hasFocus()) {
        QWidget* f = QApplication::focusWidget();
        if (f != this) foco_anterior_ = f;
        activa_ventana();
        setFocus(Qt::ShortcutFocusReason);
    }
    foco_boton_ = sig;
    asegura_visible(foco_boton_);
    update();
    return true;
}

// A letter typed in a working window may select a tab of the main window's ribbon: the keys that
// follow go to the ribbon only once its window is the active one.
void ACPRibbon::activa_ventana() {
    if (!window()->isActiveWindow()) window()->activateWindow();
}

void ACPRibbon::devuelve_foco() {
    foco_boton_ = -1;
    teclas_de_pestana_ = false;
    if (foco_anterior_) {
        // Back to the window the letter came from.
        if (!foco_anterior_->window()->isActiveWindow()) foco_anterior_->window()->activateWindow();
        foco_anterior_->setFocus(Qt::OtherFocusReason);
    } else {
        clearFocus();
    }
    foco_anterior_ = nullptr;
    update();
}

void ACPRibbon::keyPressEvent(QKeyEvent* e) {
    switch (e->key()) {
        case Qt::Key_Return:
        case Qt::Key_Enter:
        case Qt::Key_Space: {
            const int boton = foco_boton_;
            devuelve_foco();
            if (boton >= 0) pulsa_boton(boton);
            return;
        }
        case Qt::Key_Escape:
            devuelve_foco();
            return;
        default: {
            // After a tab's letter, a letter or digit opens that tab's button with it.
            const QChar letra = letra_de_tecla(e->key());
            if (teclas_de_pestana_ && !letra.isNull() && !(e->modifiers() & ~(Qt::KeypadModifier | Qt::ShiftModifier))) {
                try {
                    tecla_de_boton(letra);
                } catch (const ErrorTarnex& error) {
                    muestra_error(error);
                }
                return;
            }
            QWidget::keyPressEvent(e);
        }
    }
}

void ACPRibbon::focusOutEvent(QFocusEvent* e) {
    foco_boton_ = -1;
    teclas_de_pestana_ = false;
    update();
    QWidget::focusOutEvent(e);
}

bool ACPRibbon::event(QEvent* e) {
    if (e->type() == QEvent::ToolTip) {
        auto* ayuda = static_cast<QHelpEvent*>(e);
        const Impacto i = impacto(ayuda->pos());
        if (i.zona == Zona::Boton) {
            const RectBoton& b = diseno_.botones[i.indice];
            QToolTip::showText(ayuda->globalPos(), modelo_.botones()[b.registro].ButtonToolTip, this,
                               rect_pixeles(b.raton));
        } else {
            QToolTip::hideText();
            e->ignore();
        }
        return true;
    }
    return QWidget::event(e);
}

bool ACPRibbon::eventFilter(QObject* objeto, QEvent* evento) {
    // One of the ribbons hands out the letters for all.
    if (evento->type() != QEvent::KeyPress || cintas().empty() || cintas().front() != this) return false;
    auto* tecla = static_cast<QKeyEvent*>(evento);
    if ((tecla->modifiers() & ~Qt::KeypadModifier) != Qt::AltModifier) return false;
    auto* w = qobject_cast<QWidget*>(objeto);
    if (!w) return false;
    const QChar letra = letra_de_tecla(tecla->key());
    if (letra.isNull()) return false;
    return reparte_tecla_acceso(w->window(), letra);
}

// Alt and a letter belong first to the window the focus is in: its own controls (their mnemonics
// take the key before any ribbon sees it) and then its own ribbon. Only a letter that window has
// none for goes to the ribbon of the window it belongs to (the main window's, for a working
// window), and so on up; a modal window keeps its keys.
bool ACPRibbon::reparte_tecla_acceso(QWidget* ventana, QChar letra) {
    const bool sube = !ventana->isModal() && !QApplication::activeModalWidget();
    for (QWidget* v = ventana; v; v = sube && v->parentWidget() ? v->parentWidget()->window() : nullptr) {
        // A copy: a command a letter runs may make or delete ribbons.
        const std::vector<QPointer<ACPRibbon>> de_la_ventana = [&] {
            std::vector<QPointer<ACPRibbon>> l;
            for (ACPRibbon* r : cintas())
                if (r->window() == v && r->isVisible() && r->isEnabled()) l.emplace_back(r);
            return l;
        }();
        for (const QPointer<ACPRibbon>& r : de_la_ventana) {
            if (!r) continue;
            try {
                if (r->tecla_acceso(letra)) return true;
            } catch (const ErrorTarnex& e) {
                muestra_error(e);
                return true;
            }
        }
    }
    return false;
}

}  // namespace tarnex
