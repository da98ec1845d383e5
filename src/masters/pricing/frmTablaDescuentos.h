#pragma once

// The discount table: the 100 default discounts in a 10 x 10 layout, saved with the right "C53"
// in one transaction. Closing saves pending changes without asking.

#include "masters/pricing/VentanaSencilla.h"

#include <array>

class QLineEdit;

namespace tarnex {

class frmTablaDescuentos : public VentanaSencilla {
    Q_OBJECT
public:
    explicit frmTablaDescuentos(QWidget* padre = nullptr);

    Q_INVOKABLE void guardar();
    Q_INVOKABLE void muestra_tabla();
    Q_INVOKABLE void salir();
    // Writes the 100 fields into the table's row (inside the caller's transaction).
    void escribe_registro();

    QLineEdit* campo(int i) const { return bdCampo[static_cast<std::size_t>(i)]; }

protected:
    void inicializa() override;
    void closeEvent(QCloseEvent* e) override;
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    void formatea_campo(QLineEdit* c);

    std::array<QLineEdit*, 100> bdCampo{};
};

}  // namespace tarnex
