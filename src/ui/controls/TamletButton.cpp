/*
 * Draws and runs a push button with a caption, a picture, several border styles and an optional
 * address to open. Input handlers update a few flags (`encima_`, `pulsado_`, `tecla_retenida_`,
 * `con_foco_`), ask for a repaint and emit signals; `paintEvent` derives the look from those flags
 * and the properties. Mouse releases, Return, Space and the Default and Cancel keys caught on the
 * window end in `clic`. `calcula_rects_tamlet` works out the layout from sizes alone, and `rects_`
 * carries its last result into the next call.
 */
#include "ui/controls/TamletButton.h"

#include "core/platform/modRutinasAPI.h"
#include "ui/controls/ColoresControles.h"
#include "ui/controls/ListaImagenes.h"

#include <QAccessible>
#include <QAccessibleWidget>

#include <QFocusEvent>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QUrl>

namespace tarnex {

namespace {

constexpr int Margen = 4;   // the inner rectangle's inset

// One bit per button, the same bits that `mouseMoveEvent` adds up for the held buttons; a button
// without a bit gives 0.
int boton_raton(Qt::MouseButton b) {
    switch (b) {
        case Qt::LeftButton: return 1;
        case Qt::RightButton: return 2;
        case Qt::MiddleButton: return 4;
        default: return 0;
    }
}

}  // namespace

// Adds Shift 1, Control 2 and Alt 4, so Control with Shift gives 3.
int estado_shift(Qt::KeyboardModifiers m) {
    return (m & Qt::ShiftModifier ? 1 : 0) | (m & Qt::ControlModifier ? 2 : 0) |
           (m & Qt::AltModifier ? 4 : 0);
}

// Translates Qt key codes to Windows virtual-key codes, which the key signals carry and the key
// handlers compare with 13 and 32. The keys in the switch need a table because Qt numbers them far
// above the one-byte range.
int codigo_tecla_windows(const QKeyEvent* e) {
    const int k = e->key();
    switch (k) {
        case Qt::Key_Return:
        case Qt::Key_Enter: return 13;
        case Qt::Key_Escape: return 27;
        case Qt::Key_Space: return 32;
        case Qt::Key_Backspace: return 8;
        case Qt::Key_Tab: return 9;
        case Qt::Key_CapsLock: return 20;
        case Qt::Key_Shift: return 16;
        case Qt::Key_Control: return 17;
        case Qt::Key_Alt: return 18;
        case Qt::Key_Left: return 37;
        case Qt::Key_Up: return 38;
        case Qt::Key_Right: return 39;
        case Qt::Key_Down: return 40;
        case Qt::Key_Delete: return 46;
        default: break;
    }
    // Function keys are consecutive in both numberings: F5 is 112 + 4 = 116. Letters and digits
    // have the same code in both, so they pass unchanged.
    if (k >= Qt::Key_F1 && k <= Qt::Key_F12) return 112 + (k - Qt::Key_F1);
    if ((k >= Qt::Key_A && k <= Qt::Key_Z) || (k >= Qt::Key_0 && k <= Qt::Key_9)) return k;
    return k & 0xFF;
}

// Places picture and text, centred inside the margin, alone or as a pair 4 pixels apart. A
// rectangle that is not worked out keeps its value from `previo`. A part larger than the inside
// stays centred and overhangs: a picture 32 high in a button 30 high starts at 4 + (22 - 32) / 2 =
// -1.
RectsTamlet calcula_rects_tamlet(QSize superficie, bool hay_imagen, QSize imagen, bool hay_texto,
                                 QSize texto, int posicion, RectsTamlet previo) {
    const QRect i(QPoint(Margen, Margen), QPoint(superficie.width() - Margen - 1,
                                                 superficie.height() - Margen - 1));
    const int W = superficie.width() - 2 * Margen;
    const int H = superficie.height() - 2 * Margen;
    const int pw = imagen.width(), ph = imagen.height();
    const int tw = texto.width(), th = texto.height();
    RectsTamlet r = previo;
    auto centra_texto = [&] { r.texto = QRect(i.left() + (W - tw) / 2, i.top() + (H - th) / 2, tw, th); };
    if (!hay_imagen) {
        centra_texto();
        return r;
    }
    if (!hay_texto) {
        r.imagen = QRect(i.left() + (W - pw) / 2, i.top() + (H - ph) / 2, pw, ph);
        return r;
    }
    // A position outside 0 to 3 keeps this centred text and the previous picture rectangle.
    centra_texto();
    switch (posicion) {
        case 0:   // picture above
            r.imagen = QRect(i.left() + (W - pw) / 2, i.top() + (H - (ph + 4 + th)) / 2, pw, ph);
            r.texto = QRect(i.left() + (W - tw) / 2, r.imagen.top() + ph + 4, tw, th);
            break;
        case 1:   // picture left
            // Picture and text are centred as one block. In a 90 by 30 button with a 16 by 16
            // picture and a 40 by 14 text, the picture goes to x = 4 + (82 - 60) / 2 = 15, y = 7,
            // and the text to x = 15 + 16 + 4 = 35, y = 8.
            r.imagen = QRect(i.left() + (W - (pw + 4 + tw)) / 2, i.top() + (H - ph) / 2, pw, ph);
            r.texto = QRect(r.imagen.left() + pw + 4, i.top() + (H - th) / 2, tw, th);
            break;
        case 2:   // picture right
            r.texto = QRect(i.left() + (W - (tw + 4 + pw)) / 2, i.top() + (H - th) / 2, tw, th);
            r.imagen = QRect(r.texto.left() + tw + 4, i.top() + (H - ph) / 2, pw, ph);
            break;
        case 3:   // picture below
            r.texto = QRect(i.left() + (W - tw) / 2, i.top() + (H - (th + 4 + ph)) / 2, tw, th);
            r.imagen = QRect(i.left() + (W - pw) / 2, r.texto.top() + th + 4, pw, ph);
            break;
        default:
            break;
    }
    return r;
}

namespace {

// Assistive technology sees a push button named by its caption, which it can press; a bare
// widget would be announced as a filler.
class AccesibleTamlet : public QAccessibleWidget {
public:
    explicit AccesibleTamlet(TamletButton* b) : QAccessibleWidget(b, QAccessible::Button) {}

    // A name already set on the widget wins. Otherwise the caption serves, without its mnemonic
    // marks and with line breaks and runs of spaces reduced to one space.
    QString text(QAccessible::Text t) const override {
        const QString propio = QAccessibleWidget::text(t);
        if (t != QAccessible::Name || !propio.isEmpty()) return propio;
        return boton()->Caption().remove(QLatin1Char('&')).simplified();
    }
    QStringList actionNames() const override {
        // The press action is offered first, and only while the button is enabled; `doAction`
        // tests this again because the state may have changed since the names were read.
        QStringList r = QAccessibleWidget::actionNames();
        if (boton()->isEnabled()) r.prepend(pressAction());
        return r;
    }
    void doAction(const QString& accion) override {
        if (accion == pressAction()) {
            if (boton()->isEnabled()) emit boton()->Click();
            return;
        }
        QAccessibleWidget::doAction(accion);
    }

private:
    // The cast holds because the constructor accepts nothing but a TamletButton.
    TamletButton* boton() const { return static_cast<TamletButton*>(widget()); }
};

QAccessibleInterface* fabrica_tamlet(const QString& clase, QObject* objeto) {
    // Null tells Qt that this factory has no interface for the object, so it can look elsewhere.
    if (clase != QLatin1String("tarnex::TamletButton")) return nullptr;
    if (auto* b = qobject_cast<TamletButton*>(objeto)) return new AccesibleTamlet(b);
    return nullptr;
}

}  // namespace

TamletButton::TamletButton(QWidget* parent)
    : QWidget(parent),
      fondo_(colores_sistema::CaraBoton),
      color_texto_(colores_sistema::TextoBoton),
      xp_pulsado_(colores_sistema::LuzBoton),
      xp_encima_(colores_sistema::Luz3D) {
    // The static initialiser installs the factory once per process, with the first button created;
    // later buttons find it in place.
    static const bool accesible = [] {
        QAccessible::installFactory(fabrica_tamlet);
        return true;
    }();
    (void)accesible;
    setFocusPolicy(Qt::StrongFocus);
    setAttribute(Qt::WA_Hover, false);
    resize(90, 30);
}

void TamletButton::setEnabledBoton(bool activo) {
    setEnabled(activo);
    update();
}

void TamletButton::setCaption(const QString& t) {
    texto_ = t;
    setAccessibleName(QString(t).remove(QLatin1Char('&')).replace(QStringLiteral("\r\n"), QStringLiteral(" ")));
    update();
}

void TamletButton::setBackColor(qint32 c) {
    fondo_ = c;
    update();
}

void TamletButton::setForeColor(qint32 c) {
    color_texto_ = c;
    update();
}

void TamletButton::setPicturePosition(int p) {
    posicion_ = p;
    update();
}

void TamletButton::setPicture(const QPixmap& p) {
    imagen_ = p;
    // `imagen_` is the picture drawn now and `imagen_normal_` the one `sale` brings back after
    // hovering. The second must be set before `setPictureSize(2)`, which takes its measures from
    // it.
    imagen_normal_ = p;
    if (tamano_imagen_ == 2) setPictureSize(2);
    update();
}

void TamletButton::setPictureWidth(int w) {
    ancho_imagen_ = w;
    update();
}

void TamletButton::setPictureHeight(int h) {
    alto_imagen_ = h;
    update();
}

// Size 0 means 16 by 16, 1 means 32 by 32, and 2 the picture's own measures, or 32 by 32 without a
// picture. Another value leaves width and height as they were.
void TamletButton::setPictureSize(int s) {
    tamano_imagen_ = s;
    if (s == 0) {
        ancho_imagen_ = alto_imagen_ = 16;
    } else if (s == 1) {
        ancho_imagen_ = alto_imagen_ = 32;
    } else if (s == 2) {
        const bool hay = !imagen_normal_.isNull();
        ancho_imagen_ = hay ? imagen_normal_.width() : 32;
        alto_imagen_ = hay ? imagen_normal_.height() : 32;
    }
    update();
}

void TamletButton::setXPStyle(bool v) {
    xp_ = v;
    update();
}

void TamletButton::setBorderEdged(bool v) {
    bordeado_ = v;
    update();
}

void TamletButton::setShowFocusRect(bool v) {
    rect_foco_ = v;
    update();
}

void TamletButton::setShowBorderOnFocus(bool v) {
    borde_foco_ = v;
    update();
}

void TamletButton::setDefault(bool v) {
    predeterminado_ = v;
    vigila_ventana();
    update();
}

void TamletButton::setCancel(bool v) {
    cancelar_ = v;
    vigila_ventana();
}

void TamletButton::vigila_ventana() {
    QObject* v = window();
    // A button without a parent is its own window, so there is no other window to filter.
    if (v == this) v = nullptr;
    if (ventana_vigilada_ == v) return;
    if (ventana_vigilada_) ventana_vigilada_->removeEventFilter(this);
    ventana_vigilada_ = v;
    if (v && (predeterminado_ || cancelar_)) v->installEventFilter(this);
}

void TamletButton::showEvent(QShowEvent* e) {
    // The button may have been moved to another window after Default or Cancel was set, so the
    // window is looked up again when it is shown.
    if (predeterminado_ || cancelar_) vigila_ventana();
    QWidget::showEvent(e);
}

bool TamletButton::eventFilter(QObject* objeto, QEvent* evento) {
    // Qt passes a key press up to the window when the focused control ignores it, so a control
    // that uses Return or Escape itself keeps it. A hidden or disabled button does not answer.
    // Returning true ends the handling of the key.
    if (objeto == ventana_vigilada_ && evento->type() == QEvent::KeyPress && isEnabled() &&
        isVisible()) {
        const int k = static_cast<QKeyEvent*>(evento)->key();
        const bool intro = k == Qt::Key_Return || k == Qt::Key_Enter;
        if ((intro && predeterminado_) || (k == Qt::Key_Escape && cancelar_)) {
            clic();
            return true;
        }
    }
    return false;
}

void TamletButton::GoToURL() {
    if (url_.isEmpty()) return;
    // Only web and mail addresses are opened, never a program or a file.
    const QString esquema = QUrl(url_).scheme().toLower();
    // An address written without a scheme gives an empty one here and is not opened.
    if (esquema != QLatin1String("http") && esquema != QLatin1String("https") &&
        esquema != QLatin1String("mailto"))
        return;
    abre_asociado(url_, QStringLiteral("open"));
}

void TamletButton::clic() {
    // The signal goes out first, so with directly connected slots the address is read after they
    // have run.
    emit Click();
    GoToURL();
}

QVariantMap TamletButton::WriteProperties() const {
    QVariantMap b;
    // Only values that differ from their default are stored. The defaults must agree with those in
    // `ReadProperties`, or a value left out here would come back as something else.
    auto pon = [&b](const char* clave, const QVariant& valor, const QVariant& defecto) {
        if (valor != defecto) b.insert(QString::fromLatin1(clave), valor);
    };
    pon("Caption", texto_, objectName());
    pon("PicturePosition", posicion_, 1);
    if (!imagen_.isNull()) b.insert(QStringLiteral("Picture"), imagen_);
    pon("PictureWidth", ancho_imagen_, 32);
    pon("PictureHeight", alto_imagen_, 32);
    pon("PictureSize", tamano_imagen_, 1);
    if (!imagen_encima_.isNull()) b.insert(QStringLiteral("PictureHover"), imagen_encima_);
    // The default is false: an enabled button is stored as such, and a disabled one leaves no
    // entry.
    pon("Enabled", isEnabled(), false);
    pon("MousePointer", puntero_, 0);
    pon("ShowBorderOnFocus", borde_foco_, false);
    pon("ShowFocusRect", rect_foco_, false);
    pon("Raised", realzado_, false);
    pon("BorderEdged", bordeado_, false);
    pon("URL", url_, QString());
    pon("XPStyle", xp_, false);
    pon("XPColor_Pressed", xp_pulsado_, colores_sistema::LuzBoton);
    pon("XPColor_Hover", xp_encima_, colores_sistema::Luz3D);
    pon("XPDefaultColors", xp_defecto_, false);
    pon("BackColor", fondo_, colores_sistema::CaraBoton);
    pon("ForeColor", color_texto_, colores_sistema::TextoBoton);
    pon("SoundOver", sonido_encima_, QStringLiteral("over.wav"));
    pon("SoundClick", sonido_clic_, QStringLiteral("click.wav"));
    return b;
}

void TamletButton::ReadProperties(const QVariantMap& b) {
    auto lee = [&b](const char* clave, const QVariant& defecto) {
        return b.value(QString::fromLatin1(clave), defecto);
    };
    fondo_ = lee("BackColor", colores_sistema::CaraBoton).toInt();
    color_texto_ = lee("ForeColor", colores_sistema::TextoBoton).toInt();
    rect_foco_ = lee("ShowFocusRect", false).toBool();
    borde_foco_ = lee("ShowBorderOnFocus", false).toBool();
    // The caption goes through its setter so that the accessible name follows; most other fields
    // are written directly, with a single repaint asked for at the end. Without an entry the
    // object name becomes the caption.
    setCaption(lee("Caption", objectName()).toString());
    posicion_ = lee("PicturePosition", 1).toInt();
    imagen_ = lee("Picture", QPixmap()).value<QPixmap>();
    ancho_imagen_ = lee("PictureWidth", 32).toInt();
    alto_imagen_ = lee("PictureHeight", 32).toInt();
    tamano_imagen_ = lee("PictureSize", 1).toInt();   // kept; the width and height read stand
    imagen_encima_ = lee("PictureHover", QPixmap()).value<QPixmap>();
    // Without this, the first time the pointer left the button `sale` would bring back the picture
    // from before the read.
    imagen_normal_ = imagen_;
    setEnabled(lee("Enabled", false).toBool());
    puntero_ = lee("MousePointer", 0).toInt();
    realzado_ = lee("Raised", 0).toBool();
    bordeado_ = lee("BorderEdged", 0).toBool();
    url_ = lee("URL", QString()).toString();
    xp_ = lee("XPStyle", 0).toBool();
    xp_pulsado_ = lee("XPColor_Pressed", colores_sistema::LuzBoton).toInt();
    xp_encima_ = lee("XPColor_Hover", colores_sistema::Luz3D).toInt();
    xp_defecto_ = lee("XPDefaultColors", 0).toBool();
    sonido_encima_ = lee("SoundOver", QStringLiteral("over.wav")).toString();
    sonido_clic_ = lee("SoundClick", QStringLiteral("click.wav")).toString();
    update();
}

// Measures the wrapped caption and places both parts in `rects_`. `paintEvent` calls this on each
// painting, so a change of font, size, caption or picture needs no more than an `update`.
void TamletButton::calcula_disposicion() {
    const QFontMetrics fm(font());
    const int margen = fm.averageCharWidth();
    const int W = width() - 2 * Margen;
    QSize texto;
    if (!texto_.isEmpty()) {
        // The text wraps one average character short of the inner edge on both sides, and that
        // margin is added back afterwards. At width 90 and a character width of 6 the text may
        // take 82 - 12 = 70 pixels; a measured 50 becomes 62. The wrap width is at least 1, and
        // 10000 leaves the height practically free.
        const QRect medido = fm.boundingRect(QRect(0, 0, qMax(1, W - 2 * margen), 10000),
                                             Qt::TextWordWrap | Qt::AlignHCenter | Qt::TextShowMnemonic,
                                             QString(texto_).replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
        texto = QSize(medido.width() + 2 * margen, medido.height());
    }
    rects_ = calcula_rects_tamlet(size(), !imagen_.isNull(), QSize(ancho_imagen_, alto_imagen_),
                                  !texto_.isEmpty(), texto, posicion_, rects_);
}

void TamletButton::paintEvent(QPaintEvent*) {
    QPainter p(this);
    // Dragged off while held, the face shows the released look until the pointer comes back.
    const bool hundido = pulsado_ && (encima_ || tecla_retenida_);
    const QPalette& pal = palette();
    QColor fondo = color_control(fondo_, pal);
    QColor tinta = color_control(color_texto_, pal);
    if (xp_ && encima_ && !hundido) {
        if (xp_defecto_) {
            const QColor r = pal.color(QPalette::Highlight);
            // A lighter tone of the highlight colour, with each channel stopped at 255: a red of
            // 200 gives 255, not 300.
            fondo = QColor(qMin(255, r.red() + 100), qMin(255, r.green() + 100), qMin(255, r.blue() + 100));
            tinta = pal.color(QPalette::HighlightedText);
        } else {
            fondo = color_control(xp_encima_, pal);
        }
    }
    if (xp_ && hundido) {
        if (xp_defecto_) {
            const QColor r = pal.color(QPalette::Highlight);
            fondo = QColor(qMin(255, r.red() + 160), qMin(255, r.green() + 160), qMin(255, r.blue() + 160));
        } else {
            fondo = color_control(xp_pulsado_, pal);
        }
    }
    p.fillRect(rect(), fondo);
    calcula_disposicion();
    // The sunken face moves picture and text one pixel right and down.
    const int d = hundido ? 1 : 0;
    if (!imagen_.isNull())
        p.drawPixmap(rects_.imagen.translated(d, d), isEnabled() ? imagen_ : imagen_desactivada(imagen_));
    const int SW = width(), SH = height();
    if (con_foco_ && rect_foco_) {
        p.save();
        p.setPen(QPen(tinta, 1, Qt::DotLine));
        p.drawRect(QRect(QPoint(2, 2), QPoint(SW - 3, SH - 3)));
        p.restore();
    }
    if (!texto_.isEmpty()) {
        const QString t = QString(texto_).replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
        const int flags = Qt::TextWordWrap | Qt::AlignCenter | Qt::TextShowMnemonic;
        const QRect r = rects_.texto.translated(d, d);
        if (isEnabled()) {
            p.setPen(tinta);
            p.drawText(r, flags, t);
        } else {
            // A disabled caption looks engraved: a light copy one pixel off goes first, and the
            // darker text over it.
            p.setPen(pal.color(QPalette::Light));
            p.drawText(r.translated(1, 1), flags, t);
            p.setPen(pal.color(QPalette::Mid));
            p.drawText(r, flags, t);
        }
    }
    // Borders: a box's corners are both drawn; an edge at -1, SW or SH falls outside.
    auto caja = [&p](int x1, int y1, int x2, int y2, const QColor& c) {
        p.setPen(QPen(c, 1));
        p.setBrush(Qt::NoBrush);
        p.drawRect(QRect(QPoint(x1, y1), QPoint(x2, y2)).adjusted(0, 0, -1, -1).adjusted(0, 0, 1, 1));
    };
    const QColor luz = color_control(colores_sistema::LuzBoton, pal);
    const QColor sombra = color_control(colores_sistema::SombraBoton, pal);
    const QColor oscura = color_control(colores_sistema::SombraOscura3D, pal);
    const QColor luz3d = color_control(colores_sistema::Luz3D, pal);
    // This style has a single frame, in the text colour while hovered or held, and takes none of
    // the borders below.
    if (xp_) {
        const QColor c = (encima_ || hundido) ? tinta : luz;
        caja(0, 0, SW - 1, SH - 1, c);
        return;
    }
    if (bordeado_) {
        // The boxes share edges and later ones paint over earlier ones, so the order of these
        // calls makes the etched look.
        caja(0, 0, SW - 1, SH - 1, sombra);
        caja(1, 1, SW - 2, SH - 2, luz);
        caja(0, 0, SW - 1, SH - 1, luz);
        caja(0, 0, SW - 2, SH - 2, sombra);
        if (hundido) {
            caja(1, 1, SW - 1, SH - 1, sombra);
            caja(2, 2, SW - 2, SH - 2, oscura);
        } else if (encima_ || con_foco_) {
            p.setPen(luz);
            p.drawLine(2, 2, SW - 4, 2);
            p.drawLine(2, 2, 2, SH - 3);
            caja(0, 0, SW - 3, SH - 3, oscura);
        }
        return;
    }
    if (hundido) {
        caja(1, 1, SW - 1, SH - 1, sombra);
        caja(0, 0, SW - 2, SH - 2, luz3d);
        caja(0, 0, SW - 1, SH - 1, oscura);
    }
    // The raised edge shows only at rest; hovering takes it away and pressing replaces it.
    if (realzado_ && !hundido && !encima_) {
        caja(0, 0, SW - 1, SH - 1, sombra);
        p.setPen(luz);
        p.drawLine(0, 0, SW - 1, 0);
        p.drawLine(0, 0, 0, SH - 1);
    }
    // A default button gets this heavier frame in each state, over whatever was drawn before.
    // Focus alone brings it only to a raised button that is not held.
    if ((borde_foco_ && con_foco_ && !hundido && realzado_) || predeterminado_) {
        caja(0, 0, SW - 2, SH - 2, sombra);
        caja(0, 0, SW - 1, SH - 1, oscura);
        p.setPen(luz);
        p.drawLine(0, 0, SW - 1, 0);
        p.drawLine(0, 0, 0, SH - 1);
    }
}

void TamletButton::resizeEvent(QResizeEvent* e) {
    // Never narrower or lower than 10 pixels inside.
    if (width() < 10 || height() < 10) resize(qMax(10, width()), qMax(10, height()));
    QWidget::resizeEvent(e);
    update();
}

void TamletButton::entra(int shift) {
    // Both the enter event and a drag back inside lead here; the test keeps MouseIn to one signal
    // per entry. `sale` does the same for MouseOut.
    if (encima_) return;
    encima_ = true;
    if (!imagen_encima_.isNull()) imagen_ = imagen_encima_;
    emit MouseIn(shift);
    update();
}

void TamletButton::sale() {
    if (!encima_) return;
    encima_ = false;
    imagen_ = imagen_normal_;
    // A leave event carries no modifiers, so the state kept from the last press is sent.
    emit MouseOut(ultimo_shift_);
    update();
}

void TamletButton::enterEvent(QEnterEvent* e) {
    entra(estado_shift(e->modifiers()));
    QWidget::enterEvent(e);
}

void TamletButton::leaveEvent(QEvent* e) {
    sale();
    QWidget::leaveEvent(e);
}

void TamletButton::pulsa(int boton, int shift, QPointF pos) {
    ultimo_boton_ = boton;
    ultimo_shift_ = shift;
    ultima_pos_ = pos;
    // The right button is recorded but does not sink the face, and its release does not click.
    if (boton != 2) {
        pulsado_ = true;
        update();
    }
}

void TamletButton::mousePressEvent(QMouseEvent* e) {
    const int b = boton_raton(e->button());
    pulsa(b, estado_shift(e->modifiers()), e->position());
    emit MouseDown(b, ultimo_shift_, e->position().x(), e->position().y());
}

void TamletButton::mouseDoubleClickEvent(QMouseEvent* e) {
    // The second press of a double click: the release that follows clicks again.
    pulsa(boton_raton(e->button()), estado_shift(e->modifiers()), e->position());
}

void TamletButton::mouseMoveEvent(QMouseEvent* e) {
    const QPointF pos = e->position();
    const bool dentro = rect().contains(pos.toPoint());
    // A held button takes the mouse with it: leaving and coming back show it here.
    if (dentro && !encima_) entra(estado_shift(e->modifiers()));
    else if (!dentro && encima_) sale();
    int botones = 0;
    // Held buttons add up: left and middle together give 5.
    if (e->buttons() & Qt::LeftButton) botones |= 1;
    if (e->buttons() & Qt::RightButton) botones |= 2;
    if (e->buttons() & Qt::MiddleButton) botones |= 4;
    emit MouseMove(botones, estado_shift(e->modifiers()), pos.x(), pos.y());
}

void TamletButton::mouseReleaseEvent(QMouseEvent* e) {
    const int b = boton_raton(e->button());
    const QPointF pos = e->position();
    // The face is released before `clic`, so a handler that opens a dialog does not leave the
    // button looking pressed behind it. A release outside the button does not click, and Click
    // goes out before MouseUp.
    pulsado_ = false;
    if (b != 2) {
        update();
        if (rect().contains(pos.toPoint())) clic();
    }
    emit MouseUp(b, estado_shift(e->modifiers()), pos.x(), pos.y());
}

void TamletButton::keyPressEvent(QKeyEvent* e) {
    const int codigo = codigo_tecla_windows(e);
    // Only the first press of a key clicks: neither its repeats nor a second key pressed while one
    // is held does. KeyDown and KeyPress still go out for those.
    if (!tecla_retenida_ && !e->isAutoRepeat()) {
        if (codigo == 13) {
            clic();
        } else if (codigo == 32) {
            pulsado_ = true;
            update();
            clic();
        }
    }
    tecla_retenida_ = true;
    emit KeyDown(codigo, estado_shift(e->modifiers()));
    // Keys that produce no text, such as the arrows, send KeyDown alone.
    if (!e->text().isEmpty()) emit KeyPress(e->text().at(0).unicode());
}

void TamletButton::keyReleaseEvent(QKeyEvent* e) {
    // The desktop repeats a held key as release and press pairs; those are not releases.
    if (e->isAutoRepeat()) return;
    const int codigo = codigo_tecla_windows(e);
    if (codigo == 32) {
        pulsado_ = false;
        update();
    }
    tecla_retenida_ = false;
    emit KeyUp(codigo, estado_shift(e->modifiers()));
}

void TamletButton::focusInEvent(QFocusEvent* e) {
    con_foco_ = true;
    update();
    QWidget::focusInEvent(e);
}

void TamletButton::focusOutEvent(QFocusEvent* e) {
    con_foco_ = false;
    // The release of a held key or button may go to the control that now has the focus, so the
    // face is let up here.
    pulsado_ = false;
    update();
    QWidget::focusOutEvent(e);
}

}  // namespace tarnex
