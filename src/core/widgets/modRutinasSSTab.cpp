#include "core/widgets/modRutinasSSTab.h"

#include "core/base/EstadoPrograma.h"
#include "core/widgets/ColoresFondo.h"

#include <QApplication>
#include <QDynamicPropertyChangeEvent>
#include <QImage>
#include <QLinearGradient>
#include <QPalette>
#include <QPixmap>
#include <QStackedWidget>
#include <QTabBar>
#include <QTabWidget>
#include <QTimer>
#include <algorithm>

namespace tarnex {

namespace {

constexpr char kEnganchado[] = "Hooked";
constexpr char kEstilo[] = "MyStyle";
constexpr char kColor[] = "MySolidColor";
constexpr char kImagen[] = "MyPicture";
constexpr char kColor1[] = "MyGradientColor1";
constexpr char kColor2[] = "MyGradientColor2";
constexpr char kDireccion[] = "MyGradientDir";
constexpr char kPasoFundido[] = "MyFadeTime";
constexpr int kIntervaloFundido = 1;   // milliseconds

qint32 propiedad_entera(const QWidget* c, const char* nombre) {
    return c->property(nombre).toInt();
}

QBrush degradado(const QWidget* c, qint32 color1, qint32 color2) {
    const bool vertical = propiedad_entera(c, kDireccion) == 1;
    QLinearGradient g(0, 0, vertical ? 0 : 1, vertical ? 1 : 0);
    g.setCoordinateMode(QGradient::ObjectMode);   // spans whatever it paints
    g.setColorAt(0, qcolor_de(color1));
    g.setColorAt(1, qcolor_de(color2));
    return QBrush(g);
}

QBrush fondo(const QWidget* c) {
    switch (propiedad_entera(c, kEstilo)) {
    case estilo_pestanas::Imagen: {
        const QVariant v = c->property(kImagen);
        QPixmap p;
        if (v.canConvert<QPixmap>() && v.typeId() == QMetaType::QPixmap)
            p = v.value<QPixmap>();
        else if (v.typeId() == QMetaType::QImage)
            p = QPixmap::fromImage(v.value<QImage>());
        else if (!v.toString().isEmpty())
            p.load(v.toString());
        if (!p.isNull()) return QBrush(p);
        break;
    }
    case estilo_pestanas::Degradado:
        return degradado(c, propiedad_entera(c, kColor1), propiedad_entera(c, kColor2));
    case estilo_pestanas::Desvanecido:
        return degradado(c, aclara_color(propiedad_entera(c, kColor1), estado().NivelDesvanecido),
                         aclara_color(propiedad_entera(c, kColor2), estado().NivelDesvanecido));
    default: break;
    }
    return QBrush(qcolor_de(propiedad_entera(c, kColor)));
}

void pinta_con(QWidget* w, const QBrush& b, bool boton) {
    // The plain colour the brush stands for: a gradient's first colour; a picture has none.
    QColor liso;
    if (b.gradient()) liso = b.gradient()->stops().constFirst().second;
    else if (b.style() == Qt::SolidPattern) liso = b.color();
    QPalette p = w->palette();
    p.setBrush(QPalette::Window, b);
    if (liso.isValid()) {
        // The captions over it read on light and dark desktops alike.
        const QColor texto = texto_para(liso, p.color(QPalette::Active, QPalette::WindowText));
        p.setColor(QPalette::WindowText, texto);
        p.setColor(QPalette::Disabled, QPalette::WindowText, texto_inactivo_para(liso, texto));
    }
    // Tabs are drawn from a plain colour; a picture leaves them as they are.
    if (boton && liso.isValid()) {
        p.setColor(QPalette::Button, liso);
        p.setColor(QPalette::ButtonText, texto_para(liso, p.color(QPalette::Active, QPalette::ButtonText)));
    }
    w->setPalette(p);
}

// The background goes where the system would paint its button face: the page behind the
// fields and the tabs, with captions that read on it. Borders and the fields themselves keep
// their own colours.
void aplica_piel(QWidget* c) {
    const QBrush b = fondo(c);
    if (auto* t = qobject_cast<QTabWidget*>(c)) {
        pinta_con(t, b, false);
        pinta_con(t->tabBar(), b, true);
        if (auto* paginas = t->findChild<QStackedWidget*>(QString(), Qt::FindDirectChildrenOnly)) {
            paginas->setAutoFillBackground(true);
            pinta_con(paginas, b, false);
        }
    } else {
        pinta_con(c, b, false);
        c->setAutoFillBackground(true);
    }
    c->update();
}

class PielPestanas : public QObject {
public:
    explicit PielPestanas(QWidget* control) : QObject(control), control_(control) {
        setObjectName(QStringLiteral("PielPestanas"));
        temporizador_.setInterval(kIntervaloFundido);
        connect(&temporizador_, &QTimer::timeout, this,
                [this] { pestanas_avanza_desvanecido(control_); });
        actualiza();
    }

    void actualiza() {
        if (propiedad_entera(control_, kEstilo) == estilo_pestanas::Desvanecido) {
            if (!temporizador_.isActive()) temporizador_.start();
        } else {
            temporizador_.stop();
        }
        aplica_piel(control_);
    }

    QTimer& temporizador() { return temporizador_; }

protected:
    bool eventFilter(QObject* objeto, QEvent* e) override {
        if (objeto == control_ && e->type() == QEvent::DynamicPropertyChange) {
            const QByteArray nombre =
                static_cast<QDynamicPropertyChangeEvent*>(e)->propertyName();
            if (nombre.startsWith("My")) actualiza();
        }
        return QObject::eventFilter(objeto, e);
    }

private:
    QWidget* control_;
    QTimer temporizador_{this};   // dies with the skin, a child of the control
};

PielPestanas* piel_de(QWidget* control) {
    return control->findChild<PielPestanas*>(QStringLiteral("PielPestanas"),
                                             Qt::FindDirectChildrenOnly);
}

QPalette::ColorRole rol_sistema(int indice, bool& conocido) {
    // The system colour table by index, as the desktop's palette gives it.
    static const QPalette::ColorRole roles[] = {
        QPalette::Button,          // 0 scroll bar
        QPalette::Window,          // 1 desktop
        QPalette::Highlight,       // 2 active caption
        QPalette::Mid,             // 3 inactive caption
        QPalette::Window,          // 4 menu
        QPalette::Base,            // 5 window
        QPalette::Shadow,          // 6 window frame
        QPalette::WindowText,      // 7 menu text
        QPalette::Text,            // 8 window text
        QPalette::HighlightedText, // 9 caption text
        QPalette::Window,          // 10 active border
        QPalette::Window,          // 11 inactive border
        QPalette::Dark,            // 12 application workspace
        QPalette::Highlight,       // 13 highlight
        QPalette::HighlightedText, // 14 highlighted text
        QPalette::Button,          // 15 button face
        QPalette::Dark,            // 16 button shadow
        QPalette::PlaceholderText, // 17 grey text
        QPalette::ButtonText,      // 18 button text
        QPalette::WindowText,      // 19 inactive caption text
        QPalette::Light,           // 20 button highlight
        QPalette::Shadow,          // 21 3D dark shadow
        QPalette::Midlight,        // 22 3D light
        QPalette::ToolTipText,     // 23 info text
        QPalette::ToolTipBase,     // 24 info background
    };
    conocido = indice >= 0 && indice < int(std::size(roles));
    return conocido ? roles[indice] : QPalette::Window;
}

}  // namespace

QColor qcolor_de(qint32 color) {
    return QColor(color & 0xFF, (color >> 8) & 0xFF, (color >> 16) & 0xFF);
}

qint32 traduce_color(qint32 color) {
    if (color >= 0) return color;
    bool conocido = false;
    const QPalette::ColorRole rol = rol_sistema(color & 0x7FFFFFFF, conocido);
    if (!conocido) return 0;
    const QColor c = QApplication::palette().color(QPalette::Active, rol);
    return c.red() | (c.green() << 8) | (c.blue() << 16);
}

qint32 aclara_color(qint32 color, int nivel) {
    const auto limita = [](int v) { return std::clamp(v, 0, 255); };
    const int r = color & 0xFF, g = (color >> 8) & 0xFF, b = (color >> 16) & 0xFF;
    return limita(r + nivel) | (limita(g + nivel) << 8) | (limita(b + b * nivel / 192) << 16);
}

void pestanas_poner_estilo(QWidget* control, qint32 estilo) {
    if (control) control->setProperty(kEstilo, estilo);
}

void pestanas_poner_color(QWidget* control, qint32 color) {
    if (control) control->setProperty(kColor, traduce_color(color));
}

void pestanas_enganchar(QWidget* control) {
    if (!control || control->property(kEnganchado).isValid()) return;
    control->setProperty(kEnganchado, -1);
    control->installEventFilter(new PielPestanas(control));
}

int pestanas_nivel_desvanecido() { return estado().NivelDesvanecido; }

void pestanas_avanza_desvanecido(QWidget* control) {
    if (!control) return;
    PielPestanas* piel = piel_de(control);
    if (propiedad_entera(control, kEstilo) != estilo_pestanas::Desvanecido) {
        if (piel) piel->temporizador().stop();
        return;
    }
    // The fade is one for the whole program: every control of the style moves the same level.
    int& nivel = estado().NivelDesvanecido;
    bool& sube = estado().DesvanecidoSube;
    const int paso = propiedad_entera(control, kPasoFundido);
    nivel += sube ? paso : -paso;
    if (nivel > 255) {
        nivel = 255;
        sube = !sube;
    } else if (nivel < 0) {
        nivel = 0;
        sube = !sube;
    }
    aplica_piel(control);
}

}  // namespace tarnex
