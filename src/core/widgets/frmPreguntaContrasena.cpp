/*
 * Asks for one value in a single box, masked by default. The base class loads the window through
 * limpia_respuestas and pon_defectos, and «Aceptar» hands the text to acepta unchanged. The box's
 * accessible name follows both the mask and the question, so it is worked out again when either
 * may have changed.
 */
#include "core/widgets/frmPreguntaContrasena.h"

#include "core/widgets/RutinasVentanas.h"

#include <QEvent>
#include <QLineEdit>
#include <QPushButton>

namespace tarnex {

frmPreguntaContrasena::frmPreguntaContrasena(QWidget* padre)
    : VentanaPregunta(Nombre, QStringLiteral("Pregunta Contraseña"), padre) {
    texRespuesta = new QLineEdit(this);
    texRespuesta->setObjectName("texRespuesta");
    texRespuesta->setEchoMode(QLineEdit::Password);
    // Every typed character shows as "*".
    texRespuesta->setStyleSheet(QStringLiteral("lineedit-password-character: 42;"));
    texRespuesta->installEventFilter(this);
    texRespuesta->setAccessibleName(QStringLiteral("Contraseña"));
    coloca_respuesta(texRespuesta);
    btnAceptar->setDefault(true);

    setTabOrder(texRespuesta, btnAceptar);
    setTabOrder(btnAceptar, btnCancelar);
    texRespuesta->setFocus();

    connect(btnAceptar, &QPushButton::clicked, this, &frmPreguntaContrasena::btnAceptar_Click);
}

bool frmPreguntaContrasena::oculto() const {
    return texRespuesta->echoMode() == QLineEdit::Password;
}

void frmPreguntaContrasena::setOculto(bool o) {
    texRespuesta->setEchoMode(o ? QLineEdit::Password : QLineEdit::Normal);
    nombra_respuesta();
}

void frmPreguntaContrasena::nombra_respuesta() {
    // A plain value (a quantity) is named by its question, not as a password.
    QString nombre = pregunta().trimmed();
    if (nombre.endsWith(QLatin1Char(':'))) nombre.chop(1);
    // With the mask off, "Cantidad :" loses its colon and then the space before it, giving
    // "Cantidad". A masked box or an empty question gives "Contraseña".
    texRespuesta->setAccessibleName(oculto() || nombre.isEmpty() ? QStringLiteral("Contraseña")
                                                                 : nombre.trimmed());
}

void frmPreguntaContrasena::limpia_respuestas() {
    texRespuesta->clear();
}

void frmPreguntaContrasena::pon_defectos() {
    texRespuesta->setText(defecto_);
    // Named again at load, since pregunta may have been set after oculto.
    nombra_respuesta();
}

bool frmPreguntaContrasena::eventFilter(QObject* objeto, QEvent* e) {
    // Selecting on entry lets typing replace the default; the event still goes on to the box.
    if (objeto == texRespuesta && e->type() == QEvent::FocusIn) selecciona_texto(texRespuesta);
    return VentanaPregunta::eventFilter(objeto, e);
}

void frmPreguntaContrasena::btnAceptar_Click() {
    acepta(texRespuesta->text());
}

}  // namespace tarnex
