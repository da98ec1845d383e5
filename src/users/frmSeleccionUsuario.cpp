/*
 * Offers a picture button for each user returned by botones_usuarios and logs in the one pressed.
 * A button carries its user name as a property, which s_Click hands to elige_usuario; only a
 * successful log-in accepts the dialog. Leaving any other way goes through
 * cancela_seleccion_usuario, and elegido_ tells closeEvent which of the two endings it is seeing.
 */
#include "users/frmSeleccionUsuario.h"

#include "core/base/Mensajes.h"
#include "core/widgets/RutinasVentanas.h"
#include "users/SeleccionUsuario.h"
#include "ui/controls/TamletButton.h"
#include "users/VentanasComunes.h"

#include <QCloseEvent>
#include <QLabel>
#include <QToolButton>

namespace tarnex {

namespace {
// Twips to pixels at the design's 96 dots per inch.
int px(int twips) { return twips / 15; }
}  // namespace

frmSeleccionUsuario::frmSeleccionUsuario(QWidget* padre) : QDialog(padre) {
    setObjectName(QStringLiteral("frmSeleccionUsuario"));
    setWindowTitle(QStringLiteral("Selección de Usuario"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint | Qt::WindowStaysOnTopHint);
    setFixedSize(px(8745), px(6555));

    auto* salir = new TamletButton(this);
    salir->setObjectName(QStringLiteral("btnCancelar"));
    salir->setCaption(QStringLiteral("SALIR"));
    salir->setPicture(imagen_salir());
    salir->setPictureWidth(48);
    salir->setPictureHeight(48);
    salir->setPicturePosition(0);
    salir->setGeometry(px(7410), px(5040), px(1290), px(1440));
    connect(salir, &TamletButton::Click, this, &frmSeleccionUsuario::btnCancelar_Click);

    crea_botones_usuarios();
    centra_formulario(this, true);
    mensajes().puntero(Puntero::Normal);
}

// Places the buttons in two rows of five, numbered from 2. The seventh user has n = 8 and k = 6,
// so the button stands at 205 + 1690 = 1895 twips across (126 pixels) and 2635 down (175 pixels).
void frmSeleccionUsuario::crea_botones_usuarios() {
    const auto usuarios = botones_usuarios();
    int n = 2;
    for (const BotonUsuario& u : usuarios) {
        const int k = n - 2;
        const int izquierda = 205 + (k % 5) * 1690;
        const int arriba = k < 5 ? 90 : 2635;
        auto* b = new QToolButton(this);
        b->setObjectName(QStringLiteral("s%1").arg(n));
        // s_Click reads the user from this property and not from the button's caption, which is
        // there only for display.
        b->setProperty("usuario", u.usuario);
        b->setProperty("administrador", u.administrador);
        b->setIcon(imagen_usuario(u.administrador));
        b->setIconSize(QSize(64, 64));
        b->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
        b->setGeometry(px(izquierda), px(arriba), px(1590), px(1995));
        rotulo_dos_lineas(b, u.usuario);
        connect(b, &QToolButton::clicked, this, [this, n] { s_Click(n); });
        auto* l = new QLabel(this);
        l->setObjectName(QStringLiteral("l%1").arg(n));
        l->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
        l->setGeometry(px(izquierda), px(arriba + 1995 + 100), px(1590), px(465));
        rotulo_dos_lineas(l, u.nombre);
        ++n;
    }
}

void frmSeleccionUsuario::s_Click(int indice) {
    // A number without a button is ignored. A failed log-in also leaves the window open, ready for
    // another try.
    auto* b = findChild<QToolButton*>(QStringLiteral("s%1").arg(indice));
    if (!b) return;
    if (elige_usuario(b->property("usuario").toString(), windowTitle())) {
        // Set before accept(), so that a close event arriving during it does not cancel the log-in
        // just made.
        elegido_ = true;
        accept();
    }
}

void frmSeleccionUsuario::btnCancelar_Click() { reject(); }

// The exit button and Escape both arrive here. QDialog::closeEvent also calls reject() for a
// visible dialog, so closing from the title bar can run cancela_seleccion_usuario twice.
void frmSeleccionUsuario::reject() {
    cancela_seleccion_usuario();
    QDialog::reject();
}

void frmSeleccionUsuario::closeEvent(QCloseEvent* e) {
    if (!elegido_) cancela_seleccion_usuario();
    QDialog::closeEvent(e);
}

}  // namespace tarnex
