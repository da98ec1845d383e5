/*
 * Works out the single discount equivalent to five successive ones and returns it as text in
 * Resultado1. The caller sets Bruto and Lineales before the first show, which copies them to
 * labels; from then on the calculation reads the labels and fields, not those members. Leaving a
 * field normalises its percentage and recalculates all the amounts. The event filter on the fields
 * and buttons handles Enter, Esc and the numeric keys before the widgets see them.
 */
#include "ui/dialogs/frmDescuentosSucesivos.h"

#include "core/base/Mensajes.h"
#include "core/widgets/ColoresFondo.h"
#include "core/widgets/RutinasVentanas.h"
#include "ui/controls/RutinasMantenimiento.h"
#include "ui/dialogs/BotonesDialogos.h"
#include "ui/dialogs/DescuentosSucesivos.h"
#include "ui_frmDescuentosSucesivos.h"

#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QToolButton>

namespace tarnex {

frmDescuentosSucesivos::frmDescuentosSucesivos(QWidget* padre)
    : QDialog(padre), ui_(std::make_unique<Ui::frmDescuentosSucesivos>()) {
    ui_->setupUi(this);
    setWindowFlag(Qt::WindowStaysOnTopHint);
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    // The position in the array is the number in the control's name, so 0 and 6 to 9 are null, and
    // a loop over the whole array must test each pointer.
    etiImportes = {nullptr,           ui_->etiImportes1,  ui_->etiImportes2,  ui_->etiImportes3, ui_->etiImportes4,
                   ui_->etiImportes5, nullptr,            nullptr,            nullptr,           nullptr,
                   ui_->etiImportes10, ui_->etiImportes11, ui_->etiImportes12};
    // Slot 0 is null here too; the loops start at PrimerDescuento. A percentage and the amount
    // left after it share the same index.
    bdCampo = {nullptr, ui_->bdCampo1, ui_->bdCampo2, ui_->bdCampo3, ui_->bdCampo4, ui_->bdCampo5};
    // The amounts on a grey ground, a little off the frame.
    for (QLabel* l : etiImportes) {
        if (!l) continue;
        pon_fondo(l, QPalette::Window, QColor(0xE0, 0xE0, 0xE0), true);
        l->setContentsMargins(2, 0, 4, 0);
    }
    // Wide enough for the longest percentage the field takes.
    for (std::size_t i = PrimerDescuento; i < PrimerDescuento + Descuentos; ++i) {
        QLineEdit* campo = bdCampo[i];
        campo->setFixedWidth(
            std::max(twips(900), campo->fontMetrics().horizontalAdvance(QStringLiteral("-100,000")) + 14));
        campo->installEventFilter(this);
    }
    btnAceptar = ui_->btnAceptar;
    btnCancelar = ui_->btnCancelar;
    pon_imagen_boton(btnAceptar, QStyle::SP_DialogApplyButton);
    pon_imagen_boton(btnCancelar, QStyle::SP_DialogCancelButton);
    // The buttons get the filter as well, so Enter moves on and Esc does nothing there too.
    for (QToolButton* b : {btnAceptar, btnCancelar}) b->installEventFilter(this);

    connect(btnAceptar, &QToolButton::clicked, this, &frmDescuentosSucesivos::Aceptar);
    connect(btnCancelar, &QToolButton::clicked, this, &frmDescuentosSucesivos::Cancelar);
}

frmDescuentosSucesivos::~frmDescuentosSucesivos() = default;

void frmDescuentosSucesivos::showEvent(QShowEvent* e) {
    QDialog::showEvent(e);
    if (cargado_) return;
    cargado_ = true;
    inicializa_formulario();
    bdCampo[PrimerDescuento]->setFocus();
}

void frmDescuentosSucesivos::inicializa_formulario() {
    centra_formulario(this, true);
    for (std::size_t i = PrimerDescuento; i < PrimerDescuento + Descuentos; ++i)
        bdCampo[i]->clear();
    for (QLabel* l : etiImportes)
        if (l) l->clear();
    // Both labels must be filled before calcula_descuentos, which takes its starting amounts from
    // their text.
    etiImportes[ImporteBruto]->setText(Bruto);
    etiImportes[ImporteLineales]->setText(Lineales);
    calcula_descuentos();
}

// Recalculates the whole chain from the texts on screen, since a change in one discount alters the
// amounts after it.
void frmDescuentosSucesivos::calcula_descuentos() {
    std::array<QString, 5> d;
    for (std::size_t i = 0; i < 5; ++i) d[i] = bdCampo[i + PrimerDescuento]->text();
    const auto r = descuentos::calcula(etiImportes[ImporteBruto]->text(),
                                       etiImportes[ImporteLineales]->text(), d);
    etiImportes[ImporteSuma]->setText(r.suma);
    for (std::size_t i = 0; i < 5; ++i) etiImportes[i + PrimerDescuento]->setText(r.tras[i]);
}

void frmDescuentosSucesivos::sale_de_campo(QLineEdit* campo) {
    // Normalised first, so the amounts come from the very text the field ends up showing.
    campo->setText(descuentos::normaliza_descuento(campo->text()));
    calcula_descuentos();
}

void frmDescuentosSucesivos::Aceptar() {
    // A click leaves the focus in its field: that field counts as left.
    if (auto* campo = qobject_cast<QLineEdit*>(focusWidget())) sale_de_campo(campo);
    // Calculated afresh from the fields, because equivalente needs the complete result and the
    // labels show only part of the work.
    std::array<QString, 5> d;
    for (std::size_t i = 0; i < 5; ++i) d[i] = bdCampo[i + PrimerDescuento]->text();
    const auto importes = descuentos::calcula(etiImportes[ImporteBruto]->text(),
                                              etiImportes[ImporteLineales]->text(), d);
    const auto resultado = descuentos::equivalente(importes);
    // With no equivalent the dialog stays open, and Resultado1 and Eleccion keep their values, so
    // the user can correct the discounts or cancel.
    if (!resultado) {
        MsgBox(QStringLiteral("La suma es cero: no se puede calcular un descuento equivalente."),
               Botones::Aceptar, Icono::Informacion, windowTitle());
        return;
    }
    Resultado1 = *resultado;
    Eleccion = true;
    accept();
}

void frmDescuentosSucesivos::Cancelar() {
    // Clears whatever an earlier acceptance left, so a cancelled dialog returns no discount.
    Resultado1.clear();
    Eleccion = false;
    reject();
}

void frmDescuentosSucesivos::keyPressEvent(QKeyEvent* e) {
    // Esc does nothing and Enter moves on, wherever the focus is.
    if (e->key() == Qt::Key_Escape) return;
    // The fields and buttons have these keys taken in eventFilter; this serves the case where the
    // focus is elsewhere in the dialog.
    if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) {
        focusNextChild();
        return;
    }
    QDialog::keyPressEvent(e);
}

bool frmDescuentosSucesivos::eventFilter(QObject* o, QEvent* e) {
    // Null when the event belongs to one of the buttons, so each step that concerns a field tests
    // it.
    auto* campo = qobject_cast<QLineEdit*>(o);
    if (e->type() == QEvent::KeyPress) {
        auto* k = static_cast<QKeyEvent*>(e);
        if (k->key() == Qt::Key_Escape) return true;
        if (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) {
            // The FocusOut caused by moving on runs this step again, on the text already
            // normalised.
            if (campo) sale_de_campo(campo);
            focusNextChild();
            return true;
        }
        // Combinations with Ctrl or Alt go through unfiltered, which keeps shortcuts such as copy
        // and paste working.
        if (campo && !(k->modifiers() & (Qt::ControlModifier | Qt::AltModifier))) {
            const int codigo = codigo_tecla(k);
            // Codes below 32 are control characters, such as Backspace (8), and are left to the
            // field.
            if (codigo >= 32) {
                // The answer has three cases: 0 swallows the key, the same code lets the field
                // insert it as usual, and another code is inserted in its place. If 46 went in and
                // 44 came back, a comma would replace the point.
                const int queda = tecla_numerica(codigo, true, campo->text());
                if (queda == 0) return true;
                if (queda != codigo) {
                    campo->insert(QString(QChar(queda)));
                    return true;
                }
            }
        }
    }
    if (campo && e->type() == QEvent::FocusIn) selecciona_texto(campo);
    // Any loss of focus counts here, a switch to another window included. The event is not
    // consumed, so the field still does its own handling.
    if (campo && e->type() == QEvent::FocusOut) sale_de_campo(campo);
    return QDialog::eventFilter(o, e);
}

}  // namespace tarnex
