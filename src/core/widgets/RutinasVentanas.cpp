#include "core/widgets/RutinasVentanas.h"

#include "core/base/EstadoPrograma.h"
#include "core/widgets/ColoresFondo.h"
#include "core/widgets/FuncionesNuevoWindows.h"
#include "core/widgets/Impresora.h"

#include <QAbstractSpinBox>
#include <QBoxLayout>
#include <QApplication>
#include <QComboBox>
#include <QMargins>
#include <QRect>
#include <QDialog>
#include <QEventLoop>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMainWindow>
#include <QPlainTextEdit>
#include <QPointer>
#include <QScreen>
#include <QHeaderView>
#include <QScrollArea>
#include <QScrollBar>
#include <QStyle>
#include <QTabWidget>
#include <QTableView>
#include <QTextEdit>
#include <QVBoxLayout>
#include <QWidget>
#include <QWindow>

#include <algorithm>

namespace tarnex {

namespace {

// Ends a local event loop when the watched window is hidden or closed.
class VigilanteCierre : public QObject {
public:
    VigilanteCierre(QWidget* ventana, QEventLoop* bucle) : bucle_(bucle) {
        ventana->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject*, QEvent* e) override {
        if (e->type() == QEvent::Hide || e->type() == QEvent::Close) bucle_->quit();
        return false;
    }

private:
    QEventLoop* bucle_;
};

// The decoration the window manager puts around a window: none for a frameless one; what it put
// around this one when it was shown before, else around the main window (unless maximized, which
// drops the borders), else a usual title bar and border.
QMargins bordes_ventana(const QWidget* ventana) {
    const Qt::WindowFlags f = ventana->windowFlags();
    const Qt::WindowType tipo = ventana->windowType();
    if ((f & Qt::FramelessWindowHint) || tipo == Qt::Popup || tipo == Qt::ToolTip ||
        tipo == Qt::SplashScreen)
        return {};
    auto bordes = [](const QWidget* w) {
        const QRect marco = w->frameGeometry();
        const QRect dentro = w->geometry();
        return QMargins(dentro.left() - marco.left(), dentro.top() - marco.top(),
                        marco.right() - dentro.right(), marco.bottom() - dentro.bottom());
    };
    if (ventana->isVisible() && ventana->frameGeometry() != ventana->geometry()) return bordes(ventana);
    const QWidget* principal = qobject_cast<QWidget*>(estado().FormularioPrincipal.data());
    if (principal && principal != ventana && principal->isVisible() &&
        !(principal->windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen)) &&
        principal->frameGeometry() != principal->geometry())
        return bordes(principal);
    return QMargins(4, 30, 4, 4);
}

QRect zona_disponible(const QWidget* ventana) {
    const QScreen* pantalla = ventana->screen();
    if (!pantalla) pantalla = QGuiApplication::primaryScreen();
    return pantalla ? pantalla->availableGeometry() : QRect();
}

// Gives the window the frame `marco` (title bar included). The inner area is placed, not the
// frame: a move of the frame is taken differently by different window managers, while the
// inner area stays where it is put.
void pon_marco(QWidget* ventana, const QRect& marco, const QMargins& bordes) {
    const QRect dentro = marco.marginsRemoved(bordes);
    if (dentro != ventana->geometry()) ventana->setGeometry(dentro);
}

}  // namespace

QRect marco_en_pantalla(const QRect& marco, const QSize& minimo, const QRect& zona) {
    if (!zona.isValid()) return marco;
    const QSize tamano = marco.size().boundedTo(zona.size()).expandedTo(minimo);
    const int x = std::max(zona.left(), std::min(marco.left(), zona.right() + 1 - tamano.width()));
    const int y = std::max(zona.top(), std::min(marco.top(), zona.bottom() + 1 - tamano.height()));
    return QRect(QPoint(x, y), tamano);
}

namespace {

// The property of a main window that holds its area under the ribbon.
constexpr const char* kZonaTrabajo = "_tarnex_zona_trabajo";
// The property of a main window that holds its foot (the notice of what cannot be sent).
constexpr const char* kPie = "_tarnex_pie";

// The main window when `ventana` opens over it.
const QWidget* principal_bajo(const QWidget* ventana) {
    const QWidget* principal = qobject_cast<QWidget*>(estado().FormularioPrincipal.data());
    if (!principal || principal == ventana || !principal->isVisible() || principal->isMinimized())
        return nullptr;
    return principal;
}

// The screen's available area above the main window's foot, when `ventana` opens over a main
// window that has one: the foot (the notice of what cannot be sent) stays in view, shown or not
// yet, so that a notice told later is not under the window either.
QRect zona_sobre_pie(const QWidget* ventana, QRect zona) {
    const QWidget* principal = principal_bajo(ventana);
    if (!principal || !zona.isValid()) return zona;
    const QPointer<QWidget> pie = principal->property(kPie).value<QPointer<QWidget>>();
    if (!pie || pie->window() != principal) return zona;
    const int alto = pie->isVisible() ? pie->height() : pie->sizeHint().height();
    if (alto > 0) zona.setBottom(std::min(zona.bottom(), principal->mapToGlobal(QPoint(0, principal->height())).y() - alto - 1));
    return zona;
}

// The screen's available area for a window of frame height `alto_minimo`: below the main
// window's ribbon when the window opens over it, so that its title bar can be taken; a window
// too tall for that goes over the ribbon rather than past the bottom of the screen. Within it,
// above the main window's foot where the window can be made to fit there (`alto_menor`, the
// least frame height it takes, its content scrolling).
QRect zona_bajo_cinta(const QWidget* ventana, QRect zona, int alto_minimo, int alto_menor = 0) {
    const QWidget* principal = principal_bajo(ventana);
    if (!principal || !zona.isValid()) return zona;
    const QPointer<QWidget> trabajo = principal->property(kZonaTrabajo).value<QPointer<QWidget>>();
    if (trabajo && trabajo->window() == principal) {
        const int arriba = trabajo->mapToGlobal(QPoint(0, 0)).y();
        if (arriba > zona.top() && zona.bottom() + 1 - arriba >= alto_minimo) zona.setTop(arriba);
    }
    if (const QRect sobre = zona_sobre_pie(ventana, zona); sobre.height() >= (alto_menor > 0 ? alto_menor : alto_minimo))
        zona = sobre;
    return zona;
}

bool coloca(QWidget* ventana);

}  // namespace

void fija_zona_trabajo(QWidget* area) {
    if (area) area->window()->setProperty(kZonaTrabajo, QVariant::fromValue(QPointer<QWidget>(area)));
}

void fija_pie_principal(QWidget* pie) {
    if (pie) pie->window()->setProperty(kPie, QVariant::fromValue(QPointer<QWidget>(pie)));
}

namespace {

// The smallest inner size the window lets itself be given.
QSize minimo_ventana(QWidget* ventana) {
    // Measured as laid out now: a window that built its fields as it was shown still has their
    // layout requests waiting, and its layouts would answer with the sizes from before.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    QSize m = ventana->minimumSize();
    if (QLayout* l = ventana->layout()) {
        l->activate();
        if (l->sizeConstraint() != QLayout::SetNoConstraint) m = m.expandedTo(ventana->minimumSizeHint());
    }
    return m;
}

constexpr const char* kContenido = "_tarnex_contenido_desplazable";
// The height the content of such a window asks for.
constexpr const char* kAltoContenido = "_tarnex_alto_contenido";

QScrollArea* desplazable(QScrollArea* area, QWidget* pagina);

// A scroll area in `dueno` whose content takes `capa` with its controls (the layout `dueno` had,
// or one made of some of its items); the area is `propia` when given.
QScrollArea* area_de_capa(QWidget* dueno, QLayout* capa, const QString& nombre, QScrollArea* propia = nullptr) {
    auto* contenido = new QWidget;
    contenido->setObjectName(nombre);
    QScrollArea* area = propia ? desplazable(propia, contenido) : pagina_desplazable(contenido);
    // In the owner before it takes the layout: the controls keep their window and focus order.
    area->setParent(dueno);
    contenido->setAutoFillBackground(false);
    contenido->setLayout(capa);
    return area;
}

// A vertical layout without margins or spacing, of `w` (none: to be given to a widget later).
QVBoxLayout* capa_sin_margen(QWidget* w) {
    auto* capa = new QVBoxLayout(w);
    capa->setContentsMargins(0, 0, 0, 0);
    capa->setSpacing(0);
    return capa;
}

// The window's content goes into a scroll area that fills the window, so that the window can be
// smaller than its content: the content keeps its size and scroll bars reach all of it. The
// ribbon on top stays where it is. False when the window has no content to move (no layout).
bool envuelve_contenido(QWidget* ventana) {
    if (ventana->property(kContenido).toBool()) return false;
    const QSize propio = ventana->minimumSize();
    QScrollArea* area = nullptr;
    if (auto* principal = qobject_cast<QMainWindow*>(ventana)) {
        QWidget* centro = principal->takeCentralWidget();
        if (!centro) return false;
        area = pagina_desplazable(centro);
        principal->setCentralWidget(area);
    } else {
        QLayout* capa = ventana->layout();
        if (!capa) return false;
        // A ribbon at the top keeps its place above the scroll area.
        QWidget* cinta = nullptr;
        if (auto* vertical = qobject_cast<QVBoxLayout*>(capa); vertical && vertical->count() > 0)
            if (QWidget* w = vertical->itemAt(0)->widget(); w && w->inherits("tarnex::ACPRibbon")) {
                cinta = w;
                vertical->removeWidget(w);
            }
        area = area_de_capa(ventana, capa, QStringLiteral("Contenido"));
        area->widget()->setMinimumSize(propio);
        QVBoxLayout* nueva = capa_sin_margen(ventana);
        if (cinta) nueva->addWidget(cinta);
        nueva->addWidget(area, 1);
    }
    ventana->setMinimumSize(0, 0);
    ventana->setProperty(kContenido, true);
    return true;
}

// A part of a window that gives way (parte_que_cede): it asks for its content's smallest height
// less what the window took from it to fit its screen, never less than one row of its fields.
class ParteQueCede : public QScrollArea {
public:
    // The part keeps `cabeza` (its first line) in view as it gives way; asked for more than the
    // rest, it gives everything.
    void fija_cabeza(QWidget* cabeza) {
        cabeza_ = cabeza;
        // A field that takes the focus below the head (a page's field after a change of page) is
        // brought into view by its own page, which scrolls: this part never scrolls its head away
        // while it keeps room for it, or the way to the other pages would be gone.
        connect(verticalScrollBar(), &QScrollBar::valueChanged, this, [this](int valor) {
            if (!cabeza_ || !widget() || cedido_ >= alto_contenido()) return;
            const int tope = cabeza_->mapTo(widget(), QPoint(0, 0)).y();
            if (valor > tope) verticalScrollBar()->setValue(tope);
        });
    }
    // What the window can take: the content's smallest height down to one row (or, with a head,
    // all of it).
    // `guarda_cabeza`: never its head, nor the first row of the fields under it.
    int puede_ceder(bool guarda_cabeza = false) const {
        if (cabeza_ && guarda_cabeza) return std::max(0, alto_contenido() - suelo() - fila_bajo_cabeza());
        return std::max(0, alto_contenido() - (cabeza_ ? 0 : suelo()));
    }
    int cedido() const { return cedido_; }
    // True when it changed.
    bool cede(int alto) {
        alto = std::clamp(alto, 0, puede_ceder());
        if (cabeza_ && alto > alto_contenido() - suelo()) alto = alto_contenido();
        if (alto == cedido_) return false;
        cedido_ = alto;
        updateGeometry();
        return true;
    }
    QSize minimumSizeHint() const override {
        if (!widget()) return QScrollArea::minimumSizeHint();
        QSize m = widget()->minimumSizeHint();
        if (cabeza_ && cedido_ >= alto_contenido()) {
            m.setHeight(0);
        } else if (cedido_ > 0) {
            m.setHeight(std::max(suelo(), m.height() - cedido_));
            // Room for the vertical scroll bar, so that only the height scrolls.
            m.rwidth() += style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, this);
        }
        return m;
    }
    QSize sizeHint() const override {
        return widget() ? widget()->sizeHint().expandedTo(minimumSizeHint()) : QScrollArea::sizeHint();
    }

private:
    int alto_contenido() const { return widget() ? widget()->minimumSizeHint().height() : 0; }
    // One row of its fields as the style draws them, with the margin above it; or its head.
    int suelo() const {
        if (!widget()) return 0;
        if (cabeza_) return cabeza_->sizeHint().height() + (widget()->layout() ? widget()->layout()->contentsMargins().top() : 0);
        int fila = 0;
        for (const QWidget* c : widget()->findChildren<QWidget*>())
            if (!c->isHidden() && (qobject_cast<const QLineEdit*>(c) || qobject_cast<const QComboBox*>(c)))
                fila = std::max(fila, c->sizeHint().height());
        if (fila == 0) fila = 2 * fontMetrics().height();
        const QLayout* capa = widget()->layout();
        return fila + (capa ? capa->contentsMargins().top() : 0);
    }

    // The first row of fields of what its head shows (the page in view), with the margin under it.
    int fila_bajo_cabeza() const {
        if (!widget()) return 0;
        int fila = 0;
        for (const QWidget* c : widget()->findChildren<QWidget*>())
            if (c->isVisibleTo(widget()) && (qobject_cast<const QLineEdit*>(c) || qobject_cast<const QComboBox*>(c)))
                fila = std::max(fila, c->sizeHint().height());
        if (fila == 0) fila = 2 * fontMetrics().height();
        return fila + style()->pixelMetric(QStyle::PM_LayoutBottomMargin, nullptr, this);
    }

    int cedido_ = 0;
    QPointer<QWidget> cabeza_;
};

// The window's parts that give way share what its smallest height exceeds the screen by, in
// their order, each no more than it can give (with `guarda_cabezas`, keeping their heads); what
// they gave before is counted back first, so that a higher screen gets the fields back. True when
// any of them changed.
QList<ParteQueCede*> partes_que_ceden(QWidget* ventana) {
    // Not a QObject class of its own: told from the other scroll areas by its C++ type.
    QList<ParteQueCede*> partes;
    for (QScrollArea* a : ventana->findChildren<QScrollArea*>())
        if (auto* p = dynamic_cast<ParteQueCede*>(a)) partes << p;
    return partes;
}

// Whether the window's parts that give way can give what its smallest height exceeds a height by
// (what they gave before counted back) keeping their heads.
bool cabe_con_cabezas(QWidget* ventana, int exceso) {
    for (const ParteQueCede* p : partes_que_ceden(ventana))
        if (p->isVisibleTo(ventana)) exceso -= p->puede_ceder(true) - p->cedido();
    return exceso <= 0;
}

bool cede_alto(QWidget* ventana, int exceso, bool guarda_cabezas = false) {
    const QList<ParteQueCede*> partes = partes_que_ceden(ventana);
    if (partes.isEmpty()) return false;
    for (const ParteQueCede* p : partes)
        if (p->isVisibleTo(ventana)) exceso += p->cedido();
    bool cambio = false;
    for (ParteQueCede* p : partes) {
        const int alto = p->isVisibleTo(ventana) ? std::clamp(exceso, 0, p->puede_ceder(guarda_cabezas)) : 0;
        exceso -= alto;
        cambio = p->cede(alto) || cambio;
    }
    if (cambio) {
        // The widgets and layouts between read the parts' new minimum at once, not at their next
        // events.
        for (ParteQueCede* p : partes)
            for (QWidget* w = p->parentWidget(); w && w != ventana; w = w->parentWidget()) {
                w->updateGeometry();
                if (w->layout()) w->layout()->invalidate();
            }
        if (QLayout* l = ventana->layout()) {
            l->invalidate();
            l->activate();
        }
    }
    return cambio;
}

// Places the window (see encaja_en_pantalla); true when it had to be moved or sized.
bool coloca(QWidget* ventana) {
    if (!ventana || !ventana->isWindow()) return false;
    const QMargins bordes = bordes_ventana(ventana);
    QSize minimo = minimo_ventana(ventana).grownBy(bordes);
    const QRect pantalla = zona_disponible(ventana);
    if (!pantalla.isValid()) return false;
    // The parts that give way do so for the whole height of the screen above the main window's
    // foot, keeping the heads the user pages from; a window that cannot stand there so takes the
    // whole height of the screen. One that still cannot stand under the ribbon then goes over it
    // (zona_bajo_cinta).
    const int sobre_pie = zona_sobre_pie(ventana, pantalla).height();
    const bool sobre = cabe_con_cabezas(ventana, minimo.height() - sobre_pie);
    if (cede_alto(ventana, minimo.height() - (sobre ? sobre_pie : pantalla.height()), sobre))
        minimo = minimo_ventana(ventana).grownBy(bordes);
    QRect zona = zona_bajo_cinta(ventana, pantalla, minimo.height());
    // A window whose content cannot be made smaller than the screen scrolls it.
    if ((minimo.width() > zona.width() || minimo.height() > zona.height()) && envuelve_contenido(ventana)) {
        const QSize contenido = minimo.shrunkBy(bordes);
        ventana->setProperty(kAltoContenido, contenido.height());
        minimo = minimo_ventana(ventana).grownBy(bordes);
        // Room for the vertical scroll bar beside the content, where the screen has it, so that
        // only the height scrolls.
        const int barra = ventana->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, ventana);
        const int ancho = std::min(contenido.width() + barra, zona.width() - bordes.left() - bordes.right());
        if (ventana->width() < ancho) ventana->resize(ancho, ventana->height());
    }
    // A window that scrolls its content takes the whole height rather than the room under the
    // ribbon, where it would show less of it.
    const int alto_contenido = ventana->property(kAltoContenido).toInt() + bordes.top() + bordes.bottom();
    zona = zona_bajo_cinta(ventana, zona_disponible(ventana), std::max(minimo.height(), alto_contenido), minimo.height());
    // The frame, title bar included: the inner area grown by the decoration.
    const QRect marco = ventana->geometry().marginsAdded(bordes);
    const bool colocada = ventana->testAttribute(Qt::WA_Moved);
    const bool sobre_principal = principal_bajo(ventana) != nullptr;
    if (!sobre_principal && !colocada && marco.width() <= zona.width() && marco.height() <= zona.height())
        return false;
    QRect destino = marco;
    // Never placed: centred in the area, then cut to it. A window manager places a window over a
    // maximized main window at its top left corner, over the ribbon.
    if (!colocada) destino.moveCenter(zona.center());
    destino = marco_en_pantalla(destino, minimo, zona);
    if (destino == marco) return false;
    pon_marco(ventana, destino, bordes);
    return true;
}

}  // namespace

QSize tamano_en_pantalla(const QWidget* ventana, const QSize& deseado) {
    if (!ventana) return deseado;
    const QRect zona = zona_disponible(ventana);
    if (!zona.isValid()) return deseado;
    // The frame's decoration counts: the window with its title bar fits the area.
    const QSize cabe = zona.size().shrunkBy(bordes_ventana(ventana));
    return deseado.boundedTo(cabe).expandedTo(ventana->minimumSize());
}

namespace {

constexpr const char* kGuarda = "GuardaMarco";

// Keeps the window inside its screen while its window manager places it. The manager frames
// and places a window when it likes, sometimes seconds after it was shown, and every move or
// resize it makes reaches the window: each one places the window again. The guard stands down
// at the user's first key or click in the window, so that it never fights the user's own moves,
// and stands up again whenever the window is shown anew.
class GuardaMarco : public QObject {
public:
    explicit GuardaMarco(QWidget* ventana) : QObject(ventana), ventana_(ventana) {
        setObjectName(QLatin1String(kGuarda));
        ventana->installEventFilter(this);
    }
    ~GuardaMarco() override { retira(); }

protected:
    bool eventFilter(QObject* objeto, QEvent* e) override {
        switch (e->type()) {
            case QEvent::Show:
                if (objeto != ventana_) break;
                arma();
                engancha_superficie();
                pide_colocar();
                break;
            case QEvent::Move:
            case QEvent::Resize:
            case QEvent::WindowStateChange:
                if (objeto == ventana_) pide_colocar();
                break;
            case QEvent::LayoutRequest:
                // The content changed its size: fields the window built as it was shown appear
                // a moment later, a page grows. Placed again while the guard stands; after it,
                // only a window whose smallest size no longer fits its screen.
                if (objeto != ventana_) break;
                if (activa_) pide_colocar();
                else pide_colocar_si_no_cabe();
                break;
            case QEvent::WinIdChange:
                if (objeto == ventana_) engancha_superficie();
                break;
            case QEvent::Expose:
                if (objeto == superficie_) pide_colocar();
                break;
            case QEvent::KeyPress:
            case QEvent::MouseButtonPress:
            case QEvent::TouchBegin:
            case QEvent::Wheel:
                // The user's first touch of the window, through any of its controls. Keys the
                // program sends itself (a Tab after a search) are not the user's.
                if (!e->spontaneous()) break;
                if (auto* w = qobject_cast<QWidget*>(objeto); w && w->window() == ventana_) retira();
                break;
            default:
                break;
        }
        return false;
    }

private:
    void arma() {
        correcciones_ = 0;
        if (activa_) return;
        activa_ = true;
        qApp->installEventFilter(this);
    }
    void retira() {
        if (!activa_) return;
        activa_ = false;
        if (qApp) qApp->removeEventFilter(this);
    }

    void engancha_superficie() {
        QWindow* s = ventana_->windowHandle();
        if (!s || s == superficie_) return;
        if (superficie_) superficie_->removeEventFilter(this);
        superficie_ = s;
        s->installEventFilter(this);
        QObject::connect(s, &QWindow::screenChanged, this, [this] { pide_colocar(); });
    }

    void pide_colocar_si_no_cabe() {
        if (pendiente_) return;
        pendiente_ = true;
        QMetaObject::invokeMethod(
            this,
            [this] {
                pendiente_ = false;
                if (!ventana_->isVisible() || ventana_->isMinimized()) return;
                if (ventana_->windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen)) return;
                const QMargins bordes = bordes_ventana(ventana_);
                const QRect zona = zona_disponible(ventana_);
                const QSize minimo = minimo_ventana(ventana_).grownBy(bordes);
                const QRect marco = ventana_->geometry().marginsAdded(bordes);
                // The user's own placing is kept while the window still could stand on the screen.
                if (minimo.height() > zona.height() || (marco.bottom() > zona.bottom() && marco.height() <= minimo.height()))
                    coloca(ventana_);
            },
            Qt::QueuedConnection);
    }

    void pide_colocar() {
        if (!activa_ || pendiente_) return;
        pendiente_ = true;
        QMetaObject::invokeMethod(
            this,
            [this] {
                pendiente_ = false;
                if (!activa_ || !ventana_->isVisible() || ventana_->isMinimized()) return;
                if (ventana_->windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen)) return;
                // A manager that keeps undoing the placing is left alone after a while.
                if (coloca(ventana_) && ++correcciones_ > 40) retira();
            },
            Qt::QueuedConnection);
    }

    QWidget* ventana_;
    QPointer<QWindow> superficie_;
    bool activa_ = false;
    bool pendiente_ = false;
    int correcciones_ = 0;
};

}  // namespace

void encaja_en_pantalla(QWidget* ventana) {
    if (!ventana || !ventana->isWindow()) return;
    if (!ventana->findChild<QObject*>(QLatin1String(kGuarda), Qt::FindDirectChildrenOnly)) new GuardaMarco(ventana);
    coloca(ventana);
}

void centra_formulario(QWidget* ventana, bool sobre_principal) {
    if (!ventana) return;
    const QMargins bordes = bordes_ventana(ventana);
    const QRect pantalla = zona_bajo_cinta(ventana, zona_disponible(ventana),
                                           ventana->minimumSize().grownBy(bordes).height());
    QRect zona = pantalla;
    QWidget* principal = qobject_cast<QWidget*>(estado().FormularioPrincipal.data());
    if (sobre_principal && principal && principal != ventana) {
        // The inner area of the main window, in screen coordinates.
        zona = QRect(principal->mapToGlobal(QPoint(0, 0)), principal->size());
        if (pantalla.isValid()) zona = zona.intersected(pantalla);
    }
    if (!zona.isValid()) return;
    QRect marco(QPoint(0, 0), ventana->size().grownBy(bordes));
    marco.moveTo(zona.left() + (zona.width() - marco.width()) / 2,
                 zona.top() + (zona.height() - marco.height()) / 2);
    if (pantalla.isValid()) marco = marco_en_pantalla(marco, ventana->minimumSize().grownBy(bordes), pantalla);
    pon_marco(ventana, marco, bordes);
}

namespace {

// A page of tabs that asks for no height: the tabs take the height of their pages' hints.
class PaginaSinAlto : public QScrollArea {
public:
    QSize sizeHint() const override { return {QScrollArea::sizeHint().width(), 0}; }
};

QScrollArea* desplazable(QScrollArea* area, QWidget* pagina) {
    area->setObjectName(pagina->objectName().isEmpty() ? QString()
                                                       : pagina->objectName() + QStringLiteral("Desplazable"));
    area->setFrameShape(QFrame::NoFrame);
    area->setWidgetResizable(true);
    area->setWidget(pagina);
    // The page's own background shows through, not the scroll area's.
    area->viewport()->setAutoFillBackground(false);
    // No stop of its own for Tab, where typing would go nowhere: Tab goes from field to field.
    area->setFocusPolicy(Qt::NoFocus);
    // The field that gets the focus comes into view by the keyboard or the program as well: Tab
    // scrolls by itself, Return and a program's setFocus do not. Never under a pressed button, or
    // the control would move away from the click that is taking it.
    QObject::connect(qApp, &QApplication::focusChanged, area, [area](QWidget*, QWidget* ahora) {
        if (ahora && QGuiApplication::mouseButtons() == Qt::NoButton && area->widget() &&
            area->widget()->isAncestorOf(ahora))
            area->ensureWidgetVisible(ahora);
    });
    return area;
}

}  // namespace

QScrollArea* pagina_desplazable(QWidget* pagina) {
    return desplazable(new QScrollArea, pagina);
}

void desplaza_contenido_pagina(QWidget* pagina) {
    QLayout* capa = pagina ? pagina->layout() : nullptr;
    if (!capa) return;
    QScrollArea* area = area_de_capa(pagina, capa, pagina->objectName() + QStringLiteral("Contenido"));
    const int barra = area->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, area);
    area->setMinimumWidth(area->widget()->minimumSizeHint().width() + barra);
    capa_sin_margen(pagina)->addWidget(area);
}

void anade_pagina_compacta(QTabWidget* pestanas, QWidget* pagina, const QString& titulo) {
    pestanas->addTab(desplazable(pestanas->count() > 0 ? new PaginaSinAlto : new QScrollArea, pagina), titulo);
}

QScrollArea* parte_que_cede(QBoxLayout* capa, int desde, int cuantos, const QString& nombre, QWidget* cabeza) {
    QWidget* dueno = capa ? capa->parentWidget() : nullptr;
    if (!dueno) return nullptr;
    // The items keep the spacing they had between them.
    QVBoxLayout* propia = capa_sin_margen(nullptr);
    propia->setSpacing(capa->spacing());
    for (int i = 0; i < cuantos && desde < capa->count(); ++i) {
        QLayoutItem* item = capa->takeAt(desde);
        if (QWidget* w = item->widget()) {
            propia->addWidget(w);
            delete item;
        } else if (QLayout* l = item->layout()) {
            propia->addLayout(l);
        } else {
            propia->addItem(item);
        }
    }
    auto* parte = new ParteQueCede;
    parte->fija_cabeza(cabeza);
    QScrollArea* area = area_de_capa(dueno, propia, nombre, parte);
    capa->insertWidget(desde, area);
    return area;
}

void muestra_filas(QTableView* rejilla, int filas) {
    rejilla->ensurePolished();
    const QHeaderView* titulos = rejilla->horizontalHeader();
    const int alto_titulos = titulos->isHidden() ? 0 : titulos->sizeHint().height();
    rejilla->setMinimumHeight(alto_titulos + filas * rejilla->verticalHeader()->defaultSectionSize() +
                              rejilla->horizontalScrollBar()->sizeHint().height() + 2 * rejilla->frameWidth());
}

int tecla_entera(int tecla) {
    if ((tecla >= 32 && tecla <= 47) || tecla > 57) return 0;
    return tecla;
}

void tecla_intro_tabulador(int tecla) {
    if (tecla != 13 && tecla != 27) return;
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    if (tecla == 13) {
        try {
            EnviarTeclas(QStringLiteral("{TAB}"), false);
        } catch (const std::exception&) {
            // Moving on is a convenience; a failure leaves the focus where it is.
        }
    }
}

void colorea_ventana(QWidget* ventana) {
    const qint32 color = estado().ColorVentana;
    if (color == 0) return;
    pon_fondo(ventana, QPalette::Window, color_rgb(color), true);
}

void selecciona_texto() {
    selecciona_texto(QApplication::focusWidget());
}

void selecciona_texto(QWidget* control) {
    if (!control) return;
    if (auto* linea = qobject_cast<QLineEdit*>(control)) {
        linea->setSelection(0, static_cast<int>(linea->text().size()));
    } else if (auto* combo = qobject_cast<QComboBox*>(control)) {
        if (combo->lineEdit()) combo->lineEdit()->selectAll();
    } else if (auto* giro = qobject_cast<QAbstractSpinBox*>(control)) {
        giro->selectAll();
    } else if (auto* texto = qobject_cast<QTextEdit*>(control)) {
        QTextCursor c = texto->textCursor();
        c.movePosition(QTextCursor::Start);
        texto->setTextCursor(c);
    } else if (auto* plano = qobject_cast<QPlainTextEdit*>(control)) {
        QTextCursor c = plano->textCursor();
        c.movePosition(QTextCursor::Start);
        plano->setTextCursor(c);
    }
}

int codigo_tecla(const QKeyEvent* evento) {
    switch (evento->key()) {
        case Qt::Key_Return:
        case Qt::Key_Enter:
            return 13;
        case Qt::Key_Escape:
            return 27;
        case Qt::Key_Backspace:
            return 8;
        case Qt::Key_Tab:
        case Qt::Key_Backtab:
            return -1;  // Tab moves the focus; it never reaches a key filter
        case Qt::Key_Delete:
            return -1;  // types nothing, although the desktop hands it the character 127
        default:
            break;
    }
    const QString t = evento->text();
    if (t.isEmpty()) return -1;
    return t.at(0).unicode();
}

void muestra_ventana(QWidget* ventana, bool modal) {
    encaja_en_pantalla(ventana);
    if (!modal) {
        ventana->setAttribute(Qt::WA_DeleteOnClose, true);
        QPointer<QWidget> mostrada = ventana;
        ventana->show();
        // Again once shown: some windows build themselves, and take their size, when first shown.
        // What the window manager does later reaches the window's guard.
        if (mostrada) encaja_en_pantalla(ventana);
        return;
    }
    ventana->setAttribute(Qt::WA_DeleteOnClose, false);
    if (auto* dialogo = qobject_cast<QDialog*>(ventana)) {
        dialogo->exec();
        return;
    }
    QPointer<QWidget> vigilada = ventana;
    QEventLoop bucle;
    VigilanteCierre vigilante(ventana, &bucle);
    QObject::connect(ventana, &QObject::destroyed, &bucle, &QEventLoop::quit);
    ventana->setWindowModality(Qt::ApplicationModal);
    ventana->show();
    if (vigilada) encaja_en_pantalla(ventana);
    if (vigilada && vigilada->isVisible()) bucle.exec(QEventLoop::DialogExec);
    if (vigilada) vigilada->removeEventFilter(&vigilante);
}

}  // namespace tarnex
