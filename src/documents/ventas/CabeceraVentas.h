#pragma once
// Header-field behaviour shared by the sales documents window and the sales invoice window.

#include "documents/ventana/FiltroCabecera.h"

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

// The header fields of the sales windows follow the document windows' rules.
using ReglasCabeceraVentas = ReglasCabecera;
inline std::optional<bool> filtra_cabecera_ventas(const ReglasCabeceraVentas& reglas, QObject* objeto, QEvent* evento) {
    return filtra_cabecera(reglas, objeto, evento);
}

// Leaving the agent field: checks the code and, while editing, copies a new agent's commission once.
void sale_de_representante_ventas(bool editando, QLineEdit* representante, QLabel* nombre, QLineEdit* comision,
                                  QComboBox* aplicar, QString& representante_copiado);

}  // namespace tarnex
