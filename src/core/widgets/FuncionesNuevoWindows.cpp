/*
 * Measures text for column widths, repaints a window's controls and turns key notation into Qt key
 * events. EnviarTeclas passes its whole string through interpreta before it looks for a target, so
 * a malformed string throws with nothing sent. The parser yields a flat list of keystrokes with
 * their modifiers already merged in, from which the sender builds press and release events.
 */
#include "core/widgets/FuncionesNuevoWindows.h"

#include "core/base/ErrorTarnex.h"

#include <QApplication>
#include <QFontMetricsF>
#include <QHash>
#include <QKeyEvent>
#include <QPointer>
#include <QScreen>
#include <QWidget>
#include <cmath>

namespace tarnex {

namespace {

// 1440 twips to the inch over 2.54 cm gives 566.93, rounded to 567.
constexpr double TwipsPorCentimetro = 567.0;

ErrorTarnex teclas_no_validas(const QString& teclas) {
    return ErrorTarnex(
        errores::ArgumentoNoValido,
        QStringLiteral("Llamada a procedimiento o argumento no válido (%1)").arg(teclas));
}

struct Tecla {
    int codigo;
    Qt::KeyboardModifiers modificadores;
    QString texto;
};

// Built once, on the first call. Its keys are in capitals because interpreta looks names up with
// toUpper, so "{tab}" finds TAB; a new name must be added in capitals too.
const QHash<QString, int>& teclas_con_nombre() {
    static const QHash<QString, int> t = {
        {"TAB", Qt::Key_Tab},
        {"ENTER", Qt::Key_Return},
        {"ESC", Qt::Key_Escape},
        {"ESCAPE", Qt::Key_Escape},
        {"BACKSPACE", Qt::Key_Backspace},
        {"BS", Qt::Key_Backspace},
        {"BKSP", Qt::Key_Backspace},
        {"DELETE", Qt::Key_Delete},
        {"DEL", Qt::Key_Delete},
        {"INSERT", Qt::Key_Insert},
        {"INS", Qt::Key_Insert},
        {"HOME", Qt::Key_Home},
        {"END", Qt::Key_End},
        {"PGUP", Qt::Key_PageUp},
        {"PGDN", Qt::Key_PageDown},
        {"UP", Qt::Key_Up},
        {"DOWN", Qt::Key_Down},
        {"LEFT", Qt::Key_Left},
        {"RIGHT", Qt::Key_Right},
        {"F1", Qt::Key_F1},
        {"F2", Qt::Key_F2},
        {"F3", Qt::Key_F3},
        {"F4", Qt::Key_F4},
        {"F5", Qt::Key_F5},
        {"F6", Qt::Key_F6},
        {"F7", Qt::Key_F7},
        {"F8", Qt::Key_F8},
        {"F9", Qt::Key_F9},
        {"F10", Qt::Key_F10},
        {"F11", Qt::Key_F11},
        {"F12", Qt::Key_F12},
    };
    return t;
}

// Text that goes with a named key in its event. Keys that write nothing, such as the arrows or F1,
// fall to the default and carry an empty string.
QString texto_de(int codigo) {
    switch (codigo) {
        case Qt::Key_Tab:
            return QStringLiteral("\t");
        case Qt::Key_Return:
            return QStringLiteral("\r");
        case Qt::Key_Escape:
            return QString(QChar(27));
        case Qt::Key_Backspace:
            return QString(QChar(8));
        default:
            return {};
    }
}

// Qt codes letters by their capital, so "a" gives code 65 (Qt::Key_A) while the text stays "a".
Tecla caracter(QChar c, Qt::KeyboardModifiers m) {
    const QChar mayuscula = c.toUpper();
    return {static_cast<int>(mayuscula.unicode()), m, QString(c)};
}

// Turns the key notation into single keystrokes.
QList<Tecla> interpreta(const QString& teclas) {
    QList<Tecla> r;
    Qt::KeyboardModifiers pendientes;
    Qt::KeyboardModifiers grupo;
    bool en_grupo = false;
    // Prefixes last for one key: they are merged with the open group's and then cleared. "+ab"
    // shifts only the a, while "+{TAB 3}" shifts all three tabs.
    auto anade = [&](Tecla t, int veces = 1) {
        t.modificadores |= pendientes | grupo;
        for (int i = 0; i < veces; ++i) r << t;
        pendientes = {};
    };
    for (qsizetype i = 0; i < teclas.size(); ++i) {
        const QChar c = teclas.at(i);
        if (c == u'+') {
            pendientes |= Qt::ShiftModifier;
        } else if (c == u'^') {
            pendientes |= Qt::ControlModifier;
        } else if (c == u'%') {
            pendientes |= Qt::AltModifier;
        } else if (c == u'~') {
            anade({Qt::Key_Return, {}, texto_de(Qt::Key_Return)});
        } else if (c == u'(') {
            if (en_grupo) throw teclas_no_validas(teclas);
            en_grupo = true;
            // The prefixes before the parenthesis move to the group and hold until it closes;
            // inside, a key can add its own. "^(a+b)" gives Ctrl+A and then Ctrl+Shift+B.
            grupo = pendientes;
            pendientes = {};
        } else if (c == u')') {
            if (!en_grupo) throw teclas_no_validas(teclas);
            en_grupo = false;
            grupo = {};
        } else if (c == u'{') {
            // "{}}" and "{{}" name the braces themselves.
            qsizetype fin = teclas.indexOf(u'}', i + 2);
            if (i + 1 < teclas.size() && teclas.at(i + 1) == u'}') fin = i + 2;
            // Rejects a brace that is never closed, and "{}" alone: there fin is 2, past the end
            // of a two-character string.
            if (fin < 0 || fin >= teclas.size() || teclas.at(fin) != u'}')
                throw teclas_no_validas(teclas);
            QString dentro = teclas.mid(i + 1, fin - i - 1);
            int veces = 1;
            const qsizetype blanco = dentro.lastIndexOf(u' ');
            // A blank at position 0 is the key itself, as in "{ }". Otherwise the last blank
            // splits name from count: "TAB 3" has it at 3, leaving "TAB" and 3. A count of 0 is
            // accepted and adds no keystroke.
            if (blanco > 0) {
                bool ok = false;
                veces = dentro.mid(blanco + 1).toInt(&ok);
                if (!ok || veces < 0) throw teclas_no_validas(teclas);
                dentro = dentro.left(blanco);
            }
            if (dentro.size() == 1) {
                anade(caracter(dentro.at(0), {}), veces);
            } else {
                const auto it = teclas_con_nombre().constFind(dentro.toUpper());
                if (it == teclas_con_nombre().constEnd()) throw teclas_no_validas(teclas);
                anade({*it, {}, texto_de(*it)}, veces);
            }
            i = fin;
        } else if (c == u'}') {
            throw teclas_no_validas(teclas);
        } else {
            anade(caracter(c, {}));
        }
    }
    if (en_grupo) throw teclas_no_validas(teclas);
    return r;
}

}  // namespace

qint32 AnchoTexto(const QString& texto, qint32 actual, double margen) {
    return AnchoTexto(texto, actual, margen, QApplication::font("QLabel"));
}

// At 96 dots to the inch, a text 96 wide is 2.54 cm; a margin of 0.5 makes 3.04 cm, or 1724 twips.
// An actual of 1500 becomes 1724, one of 2000 stays.
qint32 AnchoTexto(const QString& texto, qint32 actual, double margen, const QFont& fuente) {
    const QFontMetricsF medida(fuente);
    const QScreen* pantalla = QGuiApplication::primaryScreen();
    const double ppp = pantalla ? pantalla->logicalDotsPerInchX() : 96.0;
    const double centimetros = medida.horizontalAdvance(texto) / ppp * 2.54;
    const auto necesario =
        static_cast<qint32>(std::lround((centimetros + margen) * TwipsPorCentimetro));
    return actual < necesario ? necesario : actual;
}

void RefrescarControles(QWidget* ventana) {
    if (!ventana) return;
    for (QWidget* control : ventana->findChildren<QWidget*>()) {
        // The ribbon lives in a higher area: it is recognised by its class name.
        if (qstrcmp(control->metaObject()->className(), "tarnex::ACPRibbon") == 0 ||
            qstrcmp(control->metaObject()->className(), "ACPRibbon") == 0) {
            // setProperty on an undeclared name would create a dynamic property, so the class is
            // asked first.
            if (control->metaObject()->indexOfProperty("Theme") >= 0)
                control->setProperty("Theme", 3);
        }
        control->update();
    }
    ventana->update();
}

void EnviarTeclas(const QString& teclas, bool esperar) {
    const QList<Tecla> lista = interpreta(teclas);
    // A key can close or delete its own target, so this is a guarded pointer that turns null,
    // checked before each event sent directly.
    QPointer<QWidget> destino = QApplication::focusWidget();
    if (!destino) destino = QApplication::activeWindow();
    if (!destino) return;
    for (const Tecla& t : lista) {
        if (!destino) break;
        if (esperar) {
            QKeyEvent pulsa(QEvent::KeyPress, t.codigo, t.modificadores, t.texto);
            QApplication::sendEvent(destino, &pulsa);
            if (!destino) break;
            QKeyEvent suelta(QEvent::KeyRelease, t.codigo, t.modificadores, t.texto);
            QApplication::sendEvent(destino, &suelta);
            // The focus may have moved: the next key goes where it is now.
            if (QWidget* foco = QApplication::focusWidget()) destino = foco;
        } else {
            // The queue takes ownership and deletes the events later, so they must be on the heap.
            // The target stays the widget found at the start, wherever the focus goes meanwhile.
            QApplication::postEvent(
                destino, new QKeyEvent(QEvent::KeyPress, t.codigo, t.modificadores, t.texto));
            QApplication::postEvent(
                destino, new QKeyEvent(QEvent::KeyRelease, t.codigo, t.modificadores, t.texto));
        }
    }
}

}  // namespace tarnex
