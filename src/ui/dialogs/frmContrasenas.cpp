/*
 * Edits the option passwords, one level per check box with a password field and its confirmation.
 * The levels are loaded on the first show, if the user holds the right, and stored in closeEvent,
 * so the button and the close box share one saving path. Aceptar only checks the pairs and then
 * calls close(). A pair that differs is emptied and stops the closing, and permitido_ decides
 * whether there is anything to check or save.
 */
#include "ui/dialogs/frmContrasenas.h"

#include "core/base/EstadoPrograma.h"
#include "core/base/Mensajes.h"
#include "core/data/PermisosUsuario.h"
#include "core/text/MensajesEstandar.h"
#include "core/widgets/RutinasVentanas.h"
#include "ui/dialogs/BotonesDialogos.h"
#include "ui_frmContrasenas.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QToolButton>

namespace tarnex {

using namespace contrasenas;

frmContrasenas::frmContrasenas(QWidget* padre) : QDialog(padre), ui_(std::make_unique<Ui::frmContrasenas>()) {
    ui_->setupUi(this);
    // The window's and the boxes' names carry an eñe, which a form's names cannot.
    setObjectName(QStringLiteral("frmContraseñas"));
    setWindowFlag(Qt::WindowStaysOnTopHint);
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);

    // Ten masked characters fit whatever the font.
    const QChar mascara(style()->styleHint(QStyle::SH_LineEdit_PasswordCharacter));
    // Level k owns fields 2k and 2k + 1, the password first and its confirmation second: level 2
    // uses bdCampo4 and bdCampo5.
    for (int k = 0; k < Niveles; ++k) {
        auto* chk = findChild<QCheckBox*>(QStringLiteral("chkContrasena%1").arg(k));
        // The box is renamed only after the lookup, which needs the name the form gave it.
        chk->setObjectName(QStringLiteral("chkContraseña%1").arg(k));
        chkContrasena[static_cast<std::size_t>(k)] = chk;
        for (int j = 0; j < 2; ++j) {
            const auto i = static_cast<std::size_t>(2 * k + j);
            etiCampo[i] = findChild<QLabel*>(QStringLiteral("etiCampo%1").arg(i));
            QLineEdit* campo = bdCampo[i] = findChild<QLineEdit*>(QStringLiteral("bdCampo%1").arg(i));
            campo->setFixedWidth(std::max(
                twips(1335), campo->fontMetrics().horizontalAdvance(QString(11, mascara)) + 12));
            campo->installEventFilter(this);
            // textEdited answers only to the user's editing, not to setText() or clear(), so
            // filling the fields in showEvent does not count as a change.
            connect(campo, &QLineEdit::textEdited, this,
                    [this, k] { intacto_[static_cast<std::size_t>(k)] = false; });
        }
        // clicked, unlike toggled, is not emitted by setChecked(), so loading the stored state
        // leaves intacto_ alone.
        connect(chk, &QCheckBox::clicked, this, [this, k](bool marcado) {
            intacto_[static_cast<std::size_t>(k)] = false;
            activa_nivel(k, marcado);
        });
    }

    btnAceptar = ui_->btnAceptar;
    pon_imagen_boton(btnAceptar, QStyle::SP_DialogApplyButton);
    connect(btnAceptar, &QToolButton::clicked, this, &frmContrasenas::Aceptar);
}

frmContrasenas::~frmContrasenas() = default;

void frmContrasenas::showEvent(QShowEvent* e) {
    QDialog::showEvent(e);
    if (cargado_) return;
    cargado_ = true;
    centra_formulario(this, true);
    permitido_ = permiso_usuario(estado().UsuarioActual, Derecho());
    if (!permitido_) {
        muestra_sin_permiso();
        // The close is queued so that it runs after this show event has finished. permitido_ is
        // still false then, and closeEvent lets the window go without storing anything.
        QMetaObject::invokeMethod(this, &QWidget::close, Qt::QueuedConnection);
        return;
    }
    const auto leidos = carga();
    for (int k = 0; k < Niveles; ++k) {
        const Nivel& n = leidos[static_cast<std::size_t>(k)];
        chkContrasena[static_cast<std::size_t>(k)]->setChecked(n.marcado);
        // This comes before the texts are set, because switching a level off empties its two
        // fields.
        activa_nivel(k, n.marcado);
        bdCampo[static_cast<std::size_t>(2 * k)]->setText(n.clave);
        bdCampo[static_cast<std::size_t>(2 * k + 1)]->setText(n.confirmacion);
        intacto_[static_cast<std::size_t>(k)] = true;
    }
}

void frmContrasenas::activa_nivel(int nivel, bool activo) {
    for (int j = 0; j < 2; ++j) {
        const auto i = static_cast<std::size_t>(2 * nivel + j);
        etiCampo[i]->setEnabled(activo);
        bdCampo[i]->setEnabled(activo);
        // The text is lost for good: ticking the box again gives two empty fields, not the former
        // password.
        if (!activo) bdCampo[i]->clear();
    }
}

// Takes the state of the boxes and fields as it stands; intacto tells guarda which levels the user
// has not touched since loading.
std::array<Nivel, Niveles> frmContrasenas::niveles() const {
    std::array<Nivel, Niveles> r;
    for (int k = 0; k < Niveles; ++k) {
        Nivel& n = r[static_cast<std::size_t>(k)];
        n.marcado = chkContrasena[static_cast<std::size_t>(k)]->isChecked();
        n.intacto = intacto_[static_cast<std::size_t>(k)];
        n.clave = bdCampo[static_cast<std::size_t>(2 * k)]->text();
        n.confirmacion = bdCampo[static_cast<std::size_t>(2 * k + 1)]->text();
    }
    return r;
}

void frmContrasenas::no_coincide(int nivel) {
    // While this is set, eventFilter ignores focus changes, so the message box and the setFocus()
    // below cannot start a second check.
    avisando_ = true;
    MsgBox(MensajeNoCoincide(), Botones::Aceptar, Icono::Informacion, windowTitle());
    bdCampo[static_cast<std::size_t>(2 * nivel)]->clear();
    bdCampo[static_cast<std::size_t>(2 * nivel + 1)]->clear();
    bdCampo[static_cast<std::size_t>(2 * nivel)]->setFocus();
    avisando_ = false;
}

void frmContrasenas::Aceptar() {
    const int k = primer_desacuerdo(niveles());
    if (k >= 0) {
        no_coincide(k);
        return;
    }
    close();
}

void frmContrasenas::closeEvent(QCloseEvent* e) {
    // False before loading, without the right, or once the levels are stored: in these cases the
    // window closes with no check and no saving.
    if (!permitido_) {
        QDialog::closeEvent(e);
        return;
    }
    // The close box checks the pairs too: a password typed once would lock its users out.
    const auto n = niveles();
    const int k = primer_desacuerdo(n);
    if (k >= 0) {
        no_coincide(k);
        e->ignore();
        return;
    }
    try {
        guarda(n);
    } catch (const std::exception& ex) {
        muestra_error(ex);
        // When storing fails, the window stays open with what was typed, and closing it again
        // retries.
        e->ignore();
        return;
    }
    // It also turns off the check in eventFilter for focus lost while the window goes away.
    permitido_ = false;   // stored once
    QDialog::closeEvent(e);
}

void frmContrasenas::keyPressEvent(QKeyEvent* e) {
    // QDialog would turn Esc into reject(), and closeEvent could not then hold the window back
    // over a pair that differs.
    if (e->key() == Qt::Key_Escape) return;
    if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) {
        focusNextChild();
        return;
    }
    QDialog::keyPressEvent(e);
}

bool frmContrasenas::eventFilter(QObject* o, QEvent* e) {
    if (e->type() == QEvent::FocusOut && !avisando_ && permitido_) {
        const auto razon = static_cast<QFocusEvent*>(e)->reason();
        // Moving to another window or opening a popup menu is not leaving the field, so a
        // half-typed confirmation survives it.
        if (razon != Qt::ActiveWindowFocusReason && razon != Qt::PopupFocusReason) {
            for (int k = 0; k < Niveles; ++k) {
                // Leaving a confirmation field checks it against its password field.
                if (o != bdCampo[static_cast<std::size_t>(2 * k + 1)]) continue;
                if (bdCampo[static_cast<std::size_t>(2 * k + 1)]->text() !=
                    bdCampo[static_cast<std::size_t>(2 * k)]->text())
                    no_coincide(k);
                break;
            }
        }
    }
    return QDialog::eventFilter(o, e);
}

}  // namespace tarnex
