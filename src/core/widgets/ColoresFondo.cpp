#include "core/widgets/ColoresFondo.h"

#include <QApplication>
#include <QEvent>
#include <QTableWidget>
#include <QWidget>

#include <cmath>

namespace tarnex {

namespace {

constexpr double ContrasteMinimo = 4.5;

double lineal(int canal) {
    const double c = canal / 255.0;
    return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}

double luminancia(const QColor& c) {
    const QColor r = c.toRgb();
    return 0.2126 * lineal(r.red()) + 0.7152 * lineal(r.green()) + 0.0722 * lineal(r.blue());
}

QColor mezcla(const QColor& a, const QColor& b, double t) {
    const QColor x = a.toRgb(), y = b.toRgb();
    auto canal = [t](int p, int q) { return static_cast<int>(std::lround(p + (q - p) * t)); };
    return QColor(canal(x.red(), y.red()), canal(x.green(), y.green()), canal(x.blue(), y.blue()));
}

bool claro(const QColor& c) { return contraste(c, Qt::black) >= contraste(c, Qt::white); }

// A whole palette on the ground `fondo`: texts and fields of its own lightness, so that a light
// window of ours on a dark desktop (or a dark one on a light desktop) is light (or dark)
// throughout. The desktop's selection and link colours stay, and so do its buttons, face and
// text together: styles draw the face in their own colours, whatever the palette says, and a
// text of the window's lightness (black on a light window) would not read on a dark face.
QPalette paleta_sobre(const QColor& fondo, const QPalette& escritorio) {
    const bool luz = claro(fondo);
    const QColor texto = luz ? QColor(Qt::black) : QColor(Qt::white);
    const QColor base = luz ? QColor(Qt::white) : QColor(0x1e, 0x1e, 0x1e);
    // Some styles write the captions of disabled controls in the disabled field text: it reads on
    // the window's ground as well as on the fields'.
    const QColor texto_apagado =
        texto_inactivo_para(contraste(texto, fondo) < contraste(texto, base) ? fondo : base, texto);
    QPalette p = escritorio;
    for (QPalette::ColorGroup g : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
        const bool inactivo = g == QPalette::Disabled;
        p.setColor(g, QPalette::Window, fondo);
        p.setColor(g, QPalette::WindowText, inactivo ? texto_inactivo_para(fondo, texto) : texto);
        p.setColor(g, QPalette::Base, base);
        p.setColor(g, QPalette::AlternateBase, mezcla(base, fondo, 0.4));
        p.setColor(g, QPalette::Text, inactivo ? texto_apagado : texto);
        p.setColor(g, QPalette::PlaceholderText, texto_apagado);
        p.setColor(g, QPalette::ToolTipBase, base);
        p.setColor(g, QPalette::ToolTipText, texto);
        p.setColor(g, QPalette::BrightText, luz ? QColor(Qt::white) : QColor(Qt::black));
    }
    return p;
}

// Keeps a control's own text colour in the tone that reads on its ground.
class TonoTexto : public QObject {
public:
    using QObject::QObject;
    QColor propio;
    void aplica(QWidget* control) {
        QPalette p = control->palette();
        const QPalette::ColorRole rol = control->foregroundRole();
        const QColor fondo = p.color(QPalette::Active, control->backgroundRole());
        const QColor activo = tono_para(fondo, propio);
        const QColor inactivo = texto_inactivo_para(fondo, activo);
        if (p.color(QPalette::Active, rol) == activo && p.color(QPalette::Inactive, rol) == activo &&
            p.color(QPalette::Disabled, rol) == inactivo)
            return;
        p.setColor(QPalette::Active, rol, activo);
        p.setColor(QPalette::Inactive, rol, activo);
        p.setColor(QPalette::Disabled, rol, inactivo);
        control->setPalette(p);
    }
    bool eventFilter(QObject* o, QEvent* e) override {
        if (e->type() == QEvent::PaletteChange && o == parent()) aplica(static_cast<QWidget*>(o));
        return false;
    }
};

}  // namespace

double contraste(const QColor& a, const QColor& b) {
    const double la = luminancia(a), lb = luminancia(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

QColor texto_para(const QColor& fondo, const QColor& propio, double minimo) {
    if (propio.isValid() && contraste(propio, fondo) >= minimo) return propio;
    const QColor negro(Qt::black), blanco(Qt::white);
    return contraste(negro, fondo) >= contraste(blanco, fondo) ? negro : blanco;
}

QColor tono_para(const QColor& fondo, const QColor& propio) {
    if (!propio.isValid()) return texto_para(fondo, propio);
    if (contraste(propio, fondo) >= ContrasteMinimo) return propio;
    // Towards black on a light ground, towards white on a dark one, no further than it needs.
    const QColor extremo = texto_para(fondo, QColor());
    for (double t = 0.05; t < 1; t += 0.05) {
        const QColor c = mezcla(propio, extremo, t);
        if (contraste(c, fondo) >= ContrasteMinimo) return c;
    }
    return extremo;
}

void pon_texto(QWidget* control, const QColor& propio) {
    if (!control || !propio.isValid()) return;
    // The tone follows the ground: a window that takes its colour after this (or a desktop that
    // changes its theme) gets the tone again.
    auto* tono = control->findChild<TonoTexto*>(QString(), Qt::FindDirectChildrenOnly);
    if (!tono) {
        tono = new TonoTexto(control);
        control->installEventFilter(tono);
    }
    tono->propio = propio;
    tono->aplica(control);
}

QColor texto_inactivo_para(const QColor& fondo, const QColor& texto) {
    const QColor base = texto_para(fondo, texto);
    // Half-way towards the background at most: paler, never faded out.
    QColor r = base;
    for (double t = 0.05; t <= 0.5; t += 0.05) {
        const QColor c = mezcla(base, fondo, t);
        if (contraste(c, fondo) < ContrasteMinimo) break;
        r = c;
    }
    return r;
}

QPalette::ColorRole rol_texto(QPalette::ColorRole fondo) {
    switch (fondo) {
        case QPalette::Window: return QPalette::WindowText;
        case QPalette::Button: return QPalette::ButtonText;
        case QPalette::ToolTipBase: return QPalette::ToolTipText;
        case QPalette::Highlight: return QPalette::HighlightedText;
        default: return QPalette::Text;
    }
}

void pon_fondo(QWidget* control, QPalette::ColorRole rol, const QColor& fondo, bool rellena) {
    if (!control || !fondo.isValid()) return;
    QPalette p = control->palette();
    // A ground of ours that the desktop's colours would not read on takes its own palette whole.
    if (rol == QPalette::Window && (rellena || control->isWindow()) &&
        claro(fondo) != claro(p.color(QPalette::Active, QPalette::Window)))
        p = paleta_sobre(fondo, p);
    const QPalette::ColorRole texto = rol_texto(rol);
    const QColor propio = p.color(QPalette::Active, texto);
    const QColor activo = texto_para(fondo, propio);
    const QColor inactivo = texto_inactivo_para(fondo, activo);
    for (QPalette::ColorGroup g : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
        p.setColor(g, rol, fondo);
        p.setColor(g, texto, g == QPalette::Disabled ? inactivo : activo);
        if (texto == QPalette::Text) p.setColor(g, QPalette::PlaceholderText, inactivo);
    }
    control->setPalette(p);
    if (rellena) {
        // It paints the role it was given: a button (a check box among them) paints its Button
        // role by default, which stays the desktop's.
        control->setBackgroundRole(rol);
        control->setAutoFillBackground(true);
    }
}

void pon_fondo(QTableWidgetItem* celda, const QColor& fondo) {
    if (!celda || !fondo.isValid()) return;
    celda->setBackground(fondo);
    const QWidget* vista = celda->tableWidget();
    const QPalette p = vista ? vista->palette() : QApplication::palette();
    celda->setForeground(texto_para(fondo, p.color(QPalette::Active, QPalette::Text)));
}

QString estilo_fondo(const QString& selector, const QColor& fondo) {
    if (!fondo.isValid()) return {};
    const QColor activo = texto_para(fondo, QApplication::palette().color(QPalette::Active, QPalette::Text));
    const QColor inactivo = texto_inactivo_para(fondo, activo);
    QStringList desactivados;
    for (const QString& s : selector.split(QLatin1Char(','), Qt::SkipEmptyParts))
        desactivados << s.trimmed() + QStringLiteral(":disabled");
    return QStringLiteral("%1 { background: %2; color: %3; } %4 { color: %5; }")
        .arg(selector, fondo.name(), activo.name(), desactivados.join(QStringLiteral(", ")), inactivo.name());
}

}  // namespace tarnex
