#pragma once

// Purchase prices of the articles recomputed from the purchase documents, and their copy into the
// cost of sales lines. Each run works off the interface thread under the progress panel, whose
// «Cancelar» rolls it back.

#include <memory>
#include <QWidget>

namespace Ui {
class frmActualizarPrecios;
}

namespace tarnex {

class frmActualizarPrecios : public QWidget {
    Q_OBJECT
public:
    explicit frmActualizarPrecios(QWidget* parent = nullptr);
    ~frmActualizarPrecios() override;

    Q_INVOKABLE void actualiza_precios();
    Q_INVOKABLE void actualiza_costes();
    Q_INVOKABLE void procesar();

private:
    std::unique_ptr<Ui::frmActualizarPrecios> ui;
};

}  // namespace tarnex
