/*
 * Runs an on-screen keyboard dialog that edits a text. Screen keys, the edit buttons and the real
 * keyboard change the text held in `logica_`, and muestra_entrada then copies it to the labels.
 * The real keyboard comes in through an event filter on the application, ahead of the focused
 * control. The model and the initial text are read at the first show, so they have to be set
 * before it, and accepting or rejecting stores the outcome before the dialog closes.
 */
#include "ui/controls/frmTeclado.h"

#include "core/widgets/RutinasVentanas.h"
#include "ui_frmTeclado.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QToolBar>
#include <QToolButton>

namespace tarnex {

// Model "1" starts empty and masked, "2" starts from `inicial` in plain view, and any other value
// starts empty and in plain view.
void LogicaTeclado::carga(const QString& modelo, const QString& inicial) {
    enmascarar = modelo == QLatin1String("1");
    entrada = modelo == QLatin1String("2") ? inicial : QString();
}

void LogicaTeclado::tecla_pantalla(const QString& caracter) {
    entrada += mayus ? caracter : caracter.toLower();
}

void LogicaTeclado::borrar() {
    if (entrada.size() < 2)
        entrada.clear();
    else
        entrada.chop(1);
}

void LogicaTeclado::aceptar() {
    Resultado1 = entrada;
    Resultado2.clear();
    // Eleccion tells an accepted empty text from a cancelled one, since Resultado1 is empty in
    // both cases.
    Eleccion = true;
}

void LogicaTeclado::cancelar() {
    Resultado1.clear();
    Resultado2.clear();
    Eleccion = false;
}

namespace {

// Key pitch and size, in pixels (990 and 960 twips).
constexpr int Paso = 66;
constexpr int Lado = 64;
constexpr int ArribaTeclas = 60;

// `indice` is the key's place in `teclas_` and the number in its object name, not its order on
// screen; 0 is the space bar.
struct Tecla {
    int indice;
    const char* rotulo;
};

// Rows from top to bottom, keys from left to right.
const QVector<QVector<Tecla>>& filas() {
    // The indices cover 0 to 46 without repeats, which fills the 47 places of `teclas_`; a key
    // with a higher index needs a larger resize in the constructor.
    static const QVector<QVector<Tecla>> f = {
        {{7, "1"}, {8, "2"}, {9, "3"}, {16, "4"}, {15, "5"}, {14, "6"}, {28, "7"}, {27, "8"}, {26, "9"}, {38, "0"}},
        {{4, "Q"}, {5, "W"}, {6, "E"}, {19, "R"}, {18, "T"}, {17, "Y"}, {31, "U"}, {30, "I"}, {29, "O"}, {39, "P"}},
        {{1, "A"}, {2, "S"}, {3, "D"}, {22, "F"}, {21, "G"}, {20, "H"}, {34, "J"}, {33, "K"}, {32, "L"}, {40, "Ñ"}},
        {{13, "Z"}, {12, "X"}, {11, "C"}, {25, "V"}, {24, "B"}, {23, "N"}, {37, "M"}, {36, ","}, {35, "."}, {41, "-"}},
        {{44, "<"}, {45, ">"}, {46, "'"}, {0, "Espacio"}, {10, "/"}, {42, "("}, {43, ")"}},
    };
    return f;
}

QIcon icono_borrar() {
    QPixmap px(24, 24);
    px.fill(Qt::transparent);
    QPainter p(&px);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(0x40, 0x4a, 0x57), 1.6));
    p.setBrush(QColor(0xf4, 0xf4, 0xf4));
    p.drawPolygon(QPolygonF({QPointF(2, 12), QPointF(8, 5), QPointF(22, 5), QPointF(22, 19), QPointF(8, 19)}));
    p.setPen(QPen(QColor(0xd9, 0x30, 0x25), 2.2));
    p.drawLine(QPointF(11, 9), QPointF(18, 15));
    p.drawLine(QPointF(18, 9), QPointF(11, 15));
    return QIcon(px);
}

}  // namespace

frmTeclado::frmTeclado(QWidget* parent) : QDialog(parent) {
    // Only the struct is local: the widgets belong to the dialog, so the pointers kept below stay
    // valid after the constructor.
    Ui::frmTeclado ui;
    ui.setupUi(this);
    ui.etiContrasena->setObjectName(QStringLiteral("etiContraseña"));
    etiNumero_ = ui.etiNumero;
    etiContrasena_ = ui.etiContrasena;
    mayus_ = ui.mayus;
    // A form places widgets in a toolbar only on a main window.
    ui.toolMayus->addWidget(mayus_);
    ui.btnBorrar->setIcon(icono_borrar());

    // The keys are made from the table of rows, each at its place in the grid of keys.
    teclas_.resize(47);
    for (int fila = 0; fila < filas().size(); ++fila) {
        int columna = 0;
        for (const Tecla& t : filas()[fila]) {
            auto* b = new QPushButton(QString::fromUtf8(t.rotulo), this);
            b->setObjectName(QStringLiteral("btnNumero_%1").arg(t.indice));
            b->setFocusPolicy(Qt::NoFocus);
            // The bar is 262 pixels wide: it starts at 204 in column 3 and ends at 466, and the
            // next key, in column 7, starts at 468.
            const int ancho = t.indice == 0 ? 3 * Paso + Lado : Lado;   // the space bar: four keys
            b->setGeometry(6 + columna * Paso, ArribaTeclas + fila * Paso, ancho, Lado);
            b->setFont(etiNumero_->font());
            columna += t.indice == 0 ? 4 : 1;
            const int indice = t.indice;
            connect(b, &QPushButton::clicked, this, [this, indice] {
                // The space bar's caption is a word, so its character is given here; the other
                // keys type their caption.
                logica_.tecla_pantalla(indice == 0 ? QStringLiteral(" ") : teclas_[indice]->text());
                muestra_entrada();
            });
            teclas_[t.indice] = b;
        }
    }
    QPushButton* limpiar = ui.btnLimpiar;
    QPushButton* borrar = ui.btnBorrar;
    QPushButton* cancelar = ui.btnCancelar;
    QPushButton* aceptar = ui.btnAceptar;
    aceptar->setFocus();

    connect(mayus_, &QToolButton::toggled, this, [this](bool on) { logica_.mayus = on; });
    connect(limpiar, &QPushButton::clicked, this, [this] {
        logica_.limpiar();
        muestra_entrada();
    });
    connect(borrar, &QPushButton::clicked, this, [this] {
        logica_.borrar();
        muestra_entrada();
    });
    connect(aceptar, &QPushButton::clicked, this, &frmTeclado::acepta);
    connect(cancelar, &QPushButton::clicked, this, &frmTeclado::reject);
    // Being on the application, the filter also receives the events of other windows, so
    // eventFilter has to sort them out.
    qApp->installEventFilter(this);
}

frmTeclado::~frmTeclado() {
    if (qApp) qApp->removeEventFilter(this);
}

void frmTeclado::showEvent(QShowEvent* e) {
    // Only the first show loads the text; hiding the dialog and showing it again keeps what was
    // typed.
    if (!cargado_) {
        cargado_ = true;
        centra_formulario(this, true);
        logica_.carga(modelo_, texto_inicial_);
        if (logica_.enmascarar) {
            // The asterisks lie over the entry line, so the text itself is never seen.
            etiContrasena_->move(etiNumero_->pos());
            etiContrasena_->show();
            etiContrasena_->raise();
        }
        muestra_entrada();
        if (auto* a = findChild<QPushButton*>(QStringLiteral("btnAceptar"))) a->setFocus();
    }
    QDialog::showEvent(e);
}

// The labels do not follow `logica_` by themselves, so this has to run after each change to the
// entry.
void frmTeclado::muestra_entrada() {
    etiNumero_->setText(logica_.entrada);
    etiContrasena_->setText(logica_.enmascarada());
}

void frmTeclado::acepta() {
    // The results come first, because done() ends exec() and its caller may read them at once.
    logica_.aceptar();
    done(QDialog::Accepted);
}

void frmTeclado::reject() {
    // Cancelar, Escape and the close box alike.
    logica_.cancelar();
    QDialog::reject();
}

bool frmTeclado::eventFilter(QObject* objeto, QEvent* evento) {
    if (evento->type() != QEvent::KeyPress) return false;
    auto* w = qobject_cast<QWidget*>(objeto);
    if (!w || w->window() != this || !isVisible()) return false;
    auto* k = static_cast<QKeyEvent*>(evento);
    // The keyboard sees every key before the control that has the focus.
    if (k->key() == Qt::Key_CapsLock) {
        // The handler connected to toggled passes the new state on to `logica_.mayus`.
        mayus_->setChecked(!mayus_->isChecked());
        return true;
    }
    switch (k->key()) {
        case Qt::Key_Backspace:
            logica_.borrar();
            muestra_entrada();
            return true;
        case Qt::Key_Return:
        case Qt::Key_Enter:
            // Enter accepts whichever button has the focus, and returning true keeps the key from
            // reaching that button.
            acepta();
            return true;
        case Qt::Key_Escape:
            reject();
            return true;
        default:
            break;
    }
    const QString t = k->text();
    // Control characters such as Tab, 9, and combinations with Ctrl or Alt go on to the focused
    // control, so Tab can still move the focus.
    if (t.isEmpty() || t.at(0).unicode() < 32 || (k->modifiers() & (Qt::ControlModifier | Qt::AltModifier)))
        return false;
    // A space is taken here too, so the focused button never clicks on it.
    logica_.escribe(t);
    muestra_entrada();
    return true;
}

}  // namespace tarnex
