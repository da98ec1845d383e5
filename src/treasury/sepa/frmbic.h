#pragma once

// The Spanish bank identifiers (table [BIC]): bank code, BIC and name.

#include "masters/common/VentanaMaestro.h"

#include <memory>

class QLineEdit;

namespace Ui {
class frmbic;
}

namespace tarnex {

// A BIC as ISO 9362 writes it: four letters of the bank, two of the country, two letters or
// digits of the place and an optional three of the branch.
bool bic_valido(const QString& bic);

class frmbic : public VentanaMaestro {
    Q_OBJECT
public:
    // The record's boxes, by the number in their names (bdCampo_0_...).
    struct Campo {
        enum : int { Nrbe = 0, Bic = 1, Nombre = 2 };
    };

    explicit frmbic(QWidget* padre = nullptr);
    ~frmbic() override;
    QLineEdit* campo(int i) const { return bdCampo[i]; }

protected:
    void muestra_campos(const QVariantMap& fila) override;
    QVariantMap lee_campos() const override;
    void limpia_todo() override;
    void habilita_todo(bool activo) override;
    void valores_nuevos() override;
    QLineEdit* campo_codigo() const override { return bdCampo[Campo::Nrbe]; }
    QString nombre_en_pantalla() const override;
    bool comprueba_obligatorios(bool duplicando) override;
    QWidget* foco_registro() const override;
    bool tecla_propia(QKeyEvent* e) override;

private:
    std::unique_ptr<Ui::frmbic> ui_;
    QLineEdit* bdCampo[3] = {};
};

}  // namespace tarnex
