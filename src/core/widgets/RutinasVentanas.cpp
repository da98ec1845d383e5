#include "core/widgets/RutinasVentanas.h"

#include "core/base/EstadoPrograma.h"
#include "core/widgets/ColoresFondo.h"
#include "core/widgets/FuncionesNuevoWindows.h"
#include "core/widgets/Impresora.h"

#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QMargins>
#include <QRect>
#include <QDialog>
#include <QEventLoop>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QScreen>
#include <QHeaderView>
#include <QScrollArea>
#include <QScrollBar>
#include <QTabWidget>
#include <QTableView>
#include <QTimer>
#include <QTextEdit>
#include <QWidget>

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

// The main window when `ventana` opens over it.
const QWidget* principal_bajo(const QWidget* ventana) {
    const QWidget* principal = qobject_cast<QWidget*>(estado().FormularioPrincipal.data());
    if (!principal || principal == ventana || !principal->isVisible() || principal->isMinimized())
        return nullptr;
    return principal;
}

// The screen's available area for a window of frame height `alto_minimo`: below the main
// window's ribbon when the window opens over it, so that its title bar can be taken; a window
// too tall for that goes over the ribbon rather than past the bottom of the screen.
QRect zona_bajo_cinta(const QWidget* ventana, QRect zona, int alto_minimo) {
    const QWidget* principal = principal_bajo(ventana);
    if (!principal || !zona.isValid()) return zona;
    const QPointer<QWidget> trabajo = principal->property(kZonaTrabajo).value<QPointer<QWidget>>();
    if (!trabajo || trabajo->window() != principal) return zona;
    const int arriba = trabajo->mapToGlobal(QPoint(0, 0)).y();
    if (arriba > zona.top() && zona.bottom() + 1 - arriba >= alto_minimo) zona.setTop(arriba);
    return zona;
}

bool coloca(QWidget* ventana);

// Places the window again when the window manager has put its frame around it: the frame's real
// size is known only then, and the manager may have moved it. The frame comes some time after
// the window is shown, with no event of its own; the watch ends when a placing finds the frame
// where it belongs, so that it never fights the user's own moves, or after two seconds.
class VigilanteMarco : public QObject {
public:
    explicit VigilanteMarco(QWidget* ventana) : QObject(ventana), ventana_(ventana) {
        reloj_.setInterval(50);
        QObject::connect(&reloj_, &QTimer::timeout, this, [this] { mira(); });
        reloj_.start();
    }

private:
    void mira() {
        if (++vueltas_ > 40) return termina();
        if (!ventana_->isVisible() || ventana_->frameGeometry() == ventana_->geometry()) return;
        if (!coloca(ventana_)) termina();
    }
    void termina() {
        reloj_.stop();
        deleteLater();
    }

    QWidget* ventana_;
    QTimer reloj_;
    int vueltas_ = 0;
};

}  // namespace

void fija_zona_trabajo(QWidget* area) {
    if (area) area->window()->setProperty(kZonaTrabajo, QVariant::fromValue(QPointer<QWidget>(area)));
}

namespace {

// Places the window (see encaja_en_pantalla); true when it had to be moved or sized.
bool coloca(QWidget* ventana) {
    if (!ventana || !ventana->isWindow()) return false;
    const QMargins bordes = bordes_ventana(ventana);
    const QSize minimo = ventana->minimumSize().grownBy(bordes);
    const QRect zona = zona_bajo_cinta(ventana, zona_disponible(ventana), minimo.height());
    if (!zona.isValid()) return false;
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

void encaja_en_pantalla(QWidget* ventana) {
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
    return area;
}

}  // namespace

QScrollArea* pagina_desplazable(QWidget* pagina) {
    return desplazable(new QScrollArea, pagina);
}

void anade_pagina_compacta(QTabWidget* pestanas, QWidget* pagina, const QString& titulo) {
    pestanas->addTab(desplazable(pestanas->count() > 0 ? new PaginaSinAlto : new QScrollArea, pagina), titulo);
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
        new VigilanteMarco(ventana);
        ventana->show();
        // Again once shown: some windows build themselves, and take their size, when first shown;
        // and once more when the window manager has taken the window, which may give it back the
        // size it had when it was mapped.
        if (mostrada) encaja_en_pantalla(ventana);
        QTimer::singleShot(0, ventana, [mostrada] {
            if (mostrada) encaja_en_pantalla(mostrada);
        });
        return;
    }
    ventana->setAttribute(Qt::WA_DeleteOnClose, false);
    if (auto* dialogo = qobject_cast<QDialog*>(ventana)) {
        new VigilanteMarco(ventana);
        dialogo->exec();
        return;
    }
    QPointer<QWidget> vigilada = ventana;
    QEventLoop bucle;
    VigilanteCierre vigilante(ventana, &bucle);
    QObject::connect(ventana, &QObject::destroyed, &bucle, &QEventLoop::quit);
    ventana->setWindowModality(Qt::ApplicationModal);
    new VigilanteMarco(ventana);
    ventana->show();
    if (vigilada) {
        encaja_en_pantalla(ventana);
        QTimer::singleShot(0, ventana, [vigilada] {
            if (vigilada) encaja_en_pantalla(vigilada);
        });
    }
    if (vigilada && vigilada->isVisible()) bucle.exec(QEventLoop::DialogExec);
    if (vigilada) vigilada->removeEventFilter(&vigilante);
}

}  // namespace tarnex
