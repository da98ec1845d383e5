/*
 * Settles focus changes and refused or replaced keys for the header edits, and leaves the other
 * events to the base filter. True swallows the event, false lets it go on to the widget, and an
 * empty result passes the decision on.
 */
#include "documents/ventana/FiltroCabecera.h"

#include "core/widgets/RutinasVentanas.h"
#include "ui/controls/RutinasMantenimiento.h"

#include <QEvent>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QWidget>

namespace tarnex {

std::optional<bool> filtra_cabecera(const ReglasCabecera& reglas, QObject* objeto, QEvent* evento) {
    const auto t = evento->type();
    if (t != QEvent::FocusIn && t != QEvent::FocusOut && t != QEvent::KeyPress) return std::nullopt;
    auto* e = qobject_cast<QLineEdit*>(objeto);
    const QVariant indice = e ? e->property("indiceCampo") : QVariant();
    if (e && indice.isValid() && e->window() == reglas.ventana) {
        const int i = indice.toInt();
        if (t == QEvent::FocusIn) {
            reglas.buscar_articulo->setEnabled(false);
            e->selectAll();
            return false;
        }
        if (t == QEvent::FocusOut) {
            const auto razon = static_cast<QFocusEvent*>(evento)->reason();
            // Switching windows or opening a popup, such as the context menu, also takes the focus
            // away, but the field has not been left, so its check must not run.
            if (razon != Qt::ActiveWindowFocusReason && razon != Qt::PopupFocusReason) reglas.al_salir(i);
            return false;
        }
        auto* k = static_cast<QKeyEvent*>(evento);
        const QString texto = k->text();
        // Backspace, arrows and Ctrl shortcuts carry no printable text or have the modifier, so
        // they skip the filters.
        if (reglas.ventana->isVisible() && !texto.isEmpty() && texto.at(0).isPrint() &&
            !(k->modifiers() & Qt::ControlModifier)) {
            const int codigo = texto.at(0).unicode();
            if (reglas.entero(i) && tecla_entera(codigo) == 0) return true;
            if (reglas.decimal(i)) {
                const int r = tecla_numerica(codigo, true, e->text());
                if (r == 0) return true;
                // A different code is a substitute character: it is inserted here, over any
                // selection, and the original key is swallowed so that both do not appear.
                if (r != codigo) {
                    e->insert(QString(QChar(r)));
                    return true;
                }
            }
        }
    }
    // Accepted keys reach this point too and still go through the base filter.
    if (t != QEvent::KeyPress) return false;
    return std::nullopt;
}

}  // namespace tarnex
