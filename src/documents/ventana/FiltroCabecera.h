#pragma once
// Focus and typing rules of the header fields of the document windows (edits carrying
// "indiceCampo"): the article search button goes off as a field takes the focus, the text is
// selected, leaving runs the window's field check, whole-number and decimal fields filter keys.

#include <functional>
#include <optional>

class QEvent;
class QObject;
class QPushButton;
class QWidget;

namespace tarnex {

// What differs between the windows whose header fields are filtered.
struct ReglasCabecera {
    QWidget* ventana = nullptr;
    QPushButton* buscar_articulo = nullptr;
    std::function<bool(int)> entero;
    std::function<bool(int)> decimal;
    std::function<void(int)> al_salir;
};

// Returns the filter's answer when the event is settled here, nothing when the window's base
// filter must see it.
std::optional<bool> filtra_cabecera(const ReglasCabecera& reglas, QObject* objeto, QEvent* evento);

}  // namespace tarnex
