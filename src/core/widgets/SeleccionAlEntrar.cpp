/*
 * Installs an event filter on a line edit that, on each focus-in, queues selecting its whole text
 * for the next pass of the event loop.
 */
#include "core/widgets/SeleccionAlEntrar.h"

#include <QEvent>
#include <QLineEdit>
#include <QPointer>
#include <QTimer>

namespace tarnex {

namespace {

class SeleccionaAlEntrar : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* objeto, QEvent* evento) override {
        if (evento->type() == QEvent::FocusIn) {
            // After the field's own handling: a click would otherwise place the cursor instead.
            QPointer<QLineEdit> campo = qobject_cast<QLineEdit*>(objeto);
            QTimer::singleShot(0, this, [campo] {
                // By then the field may have been deleted, which empties the QPointer, or have
                // lost the focus.
                if (campo && campo->hasFocus()) campo->selectAll();
            });
        }
        return QObject::eventFilter(objeto, evento);
    }
};

}  // namespace

void selecciona_al_entrar(QLineEdit* campo) {
    if (!campo) return;
    // The field is the filter's parent, so both are destroyed together.
    campo->installEventFilter(new SeleccionaAlEntrar(campo));
}

}  // namespace tarnex
