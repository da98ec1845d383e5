#include "core/widgets/RutinasVentanas.h"

#include "core/base/EstadoPrograma.h"
#include "core/widgets/FuncionesNuevoWindows.h"

#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QEventLoop>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QScreen>
#include <QTextEdit>
#include <QWidget>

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

}  // namespace

void centra_formulario(QWidget* ventana, bool sobre_principal) {
    if (!ventana) return;
    QRect zona;
    QWidget* principal = qobject_cast<QWidget*>(estado().FormularioPrincipal.data());
    if (sobre_principal && principal && principal != ventana) {
        // The inner area of the main window, in screen coordinates.
        zona = QRect(principal->mapToGlobal(QPoint(0, 0)), principal->size());
    } else {
        const QScreen* pantalla = ventana->screen();
        if (!pantalla) pantalla = QGuiApplication::primaryScreen();
        if (!pantalla) return;
        zona = pantalla->geometry();
    }
    const QSize tamano = ventana->isVisible() ? ventana->frameGeometry().size() : ventana->size();
    ventana->move(zona.left() + (zona.width() - tamano.width()) / 2,
                  zona.top() + (zona.height() - tamano.height()) / 2);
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
    if (!modal) {
        ventana->setAttribute(Qt::WA_DeleteOnClose, true);
        ventana->show();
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
    if (vigilada && vigilada->isVisible()) bucle.exec(QEventLoop::DialogExec);
    if (vigilada) vigilada->removeEventFilter(&vigilante);
}

}  // namespace tarnex
