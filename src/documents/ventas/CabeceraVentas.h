#pragma once
// Header-field behaviour shared by the sales documents window and the sales invoice window.

#include <QString>
#include <functional>
#include <optional>

class QComboBox;
class QEvent;
class QLabel;
class QLineEdit;
class QObject;
class QPushButton;
class QWidget;

namespace tarnex {

// What differs between the windows whose header fields (edits carrying "indiceCampo") are filtered.
struct ReglasCabeceraVentas {
    QWidget* ventana = nullptr;
    QPushButton* buscar_articulo = nullptr;
    std::function<bool(int)> entero;
    std::function<bool(int)> decimal;
    std::function<void(int)> sale_de_campo;
};

// Focus and typing rules of the header fields. Returns the filter's answer when the event is settled
// here, nothing when the window's base filter must see it.
std::optional<bool> filtra_cabecera_ventas(const ReglasCabeceraVentas& reglas, QObject* objeto, QEvent* evento);

// Leaving the agent field: checks the code and, while editing, copies a new agent's commission once.
void sale_de_representante_ventas(bool editando, QLineEdit* representante, QLabel* nombre, QLineEdit* comision,
                                  QComboBox* aplicar, QString& representante_copiado);

}  // namespace tarnex
