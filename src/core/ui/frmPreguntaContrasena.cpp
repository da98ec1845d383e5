/*
 * Asks one question in a small dialog and keeps the answer for the caller to read after it closes.
 * The caller sets the properties first; the first show copies them into the controls through
 * `carga`, and accepting or rejecting then fixes the result. Two flags guard the load: one records
 * that it was tried, the other that it succeeded, and a window whose load failed closes itself
 * when activated.
 */
#include "core/ui/frmPreguntaContrasena.h"

#include "core/text/FuncionesNuevoWindows.h"
#include "core/text/Mensajes.h"
#include "core/text/MensajesEstandar.h"
#include "core/ui/RutinasVentanas.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>
#include <QTimer>
#include <QVBoxLayout>

namespace tarnex {

frmPreguntaContrasena::frmPreguntaContrasena(QWidget* padre)
    : QDialog(padre, Qt::Dialog | Qt::WindowStaysOnTopHint | Qt::WindowTitleHint |
                         Qt::WindowCloseButtonHint) {
    setObjectName(Nombre);
    setWindowTitle(QStringLiteral("Pregunta Contraseña"));

    etiPregunta = new QLabel(this);
    etiPregunta->setObjectName("etiPregunta");
    etiPregunta->setWordWrap(true);
    texRespuesta = new QLineEdit(this);
    texRespuesta->setObjectName("texRespuesta");
    // Matches the initial `oculto_`, so a caller that never sets the property gets a masked field.
    texRespuesta->setEchoMode(QLineEdit::Password);
    // Every typed character shows as "*".
    texRespuesta->setStyleSheet(QStringLiteral("lineedit-password-character: 42;"));
    // Lets eventFilter see the field gain focus and select its text, so typing replaces the
    // proposed value.
    texRespuesta->installEventFilter(this);

    btnAceptar = new QPushButton(style()->standardIcon(QStyle::SP_DialogOkButton),
                                 QStringLiteral("&Aceptar"), this);
    btnAceptar->setObjectName("btnAceptar");
    btnAceptar->setDefault(true);
    btnCancelar = new QPushButton(style()->standardIcon(QStyle::SP_DialogCancelButton),
                                  QStringLiteral("&Cancelar"), this);
    btnCancelar->setObjectName("btnCancelar");
    btnCancelar->setToolTip(
        QStringLiteral("Abandona esta ventana sin seleccionar ningún elemento"));

    auto* botones = new QHBoxLayout;
    botones->addStretch();
    botones->addWidget(btnAceptar);
    botones->addWidget(btnCancelar);
    botones->addStretch();
    auto* capa = new QVBoxLayout(this);
    capa->addWidget(etiPregunta);
    capa->addWidget(texRespuesta);
    capa->addLayout(botones);
    setMinimumWidth(360);

    setTabOrder(texRespuesta, btnAceptar);
    setTabOrder(btnAceptar, btnCancelar);
    texRespuesta->setFocus();

    connect(btnAceptar, &QPushButton::clicked, this, &frmPreguntaContrasena::btnAceptar_Click);
    connect(btnCancelar, &QPushButton::clicked, this, &frmPreguntaContrasena::reject);
}

// Acts on the field at once, unlike the question, title and default, which wait in their members
// until `carga`.
void frmPreguntaContrasena::setOculto(bool o) {
    oculto_ = o;
    texRespuesta->setEchoMode(o ? QLineEdit::Password : QLineEdit::Normal);
}

// Clears the controls only; the stored properties and the result stay.
void frmPreguntaContrasena::limpia_todo() {
    etiPregunta->clear();
    texRespuesta->clear();
}

void frmPreguntaContrasena::carga() {
    // Set before anything can fail, so the load runs once per instance. Properties such as the
    // question, changed after the first show, no longer reach the controls.
    carga_intentada_ = true;
    try {
        adjustSize();
        centra_formulario(this, true);
        limpia_todo();
        etiPregunta->setText(pregunta_);
        setWindowTitle(titulo_);
        texRespuesta->setText(defecto_);
        // Comes after the steps that fill the window: an exception in any of them leaves it false,
        // and `event` then closes the window.
        cargado_ = true;
        mensajes().puntero(Puntero::Normal);
    } catch (const std::exception& e) {
        mensajes().puntero(Puntero::Normal);
        muestra_error(e);
    }
}

void frmPreguntaContrasena::showEvent(QShowEvent* e) {
    if (!carga_intentada_) carga();
    QDialog::showEvent(e);
}

bool frmPreguntaContrasena::event(QEvent* e) {
    if (e->type() == QEvent::WindowActivate) {
        if (!cargado_) {
            // The close waits for the event loop, so the window is not closed in the middle of its
            // own activation. With `this` as context, the timer does nothing if the window is
            // destroyed first.
            QTimer::singleShot(0, this, &QDialog::close);
        } else {
            try {
                RefrescarControles(this);
            } catch (...) {
                // A repaint that fails leaves the window as it is.
            }
        }
    }
    return QDialog::event(e);
}

bool frmPreguntaContrasena::eventFilter(QObject* objeto, QEvent* e) {
    if (objeto == texRespuesta && e->type() == QEvent::FocusIn) selecciona_texto(texRespuesta);
    return QDialog::eventFilter(objeto, e);
}

void frmPreguntaContrasena::btnAceptar_Click() {
    // The answer is stored before accept(), which hides the dialog and lets the modal caller go on
    // to read it.
    resultado1_ = texRespuesta->text();
    eleccion_ = true;
    accept();
}

void frmPreguntaContrasena::reject() {
    // "&Cancelar", Escape and the close box all end here.
    resultado1_.clear();
    // A cancelled question thus gives false and an empty text, even when a default was proposed.
    eleccion_ = false;
    QDialog::reject();
}

}  // namespace tarnex
