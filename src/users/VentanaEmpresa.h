#pragma once

// What the company windows share: the record window over the one row of [Datos Empresa] (the
// open company's, or the template's), its fields in a FichaEmpresa, the save question in the
// companies' words, Enter and Escape in the fields, and the quick creation that proposes a code
// over the shown company.

#include "ui/controls/ventana/VentanaRegistro.h"
#include "users/DatosEmpresa.h"

class QVBoxLayout;

namespace tarnex {

class FichaEmpresa;

class VentanaEmpresa : public VentanaRegistro {
    Q_OBJECT
public:
    Q_INVOKABLE void limpia_todo() override;

protected:
    VentanaEmpresa(const std::vector<CampoEmpresa>& campos, QWidget* padre);

    // The company row; the window reads it from its own file.
    virtual ValoresEmpresa lee_fila() = 0;
    // Whether the file has its row (throws when it cannot be read).
    virtual bool tiene_fila() = 0;
    // Counts the row at start; false (after the message) when the file cannot be read.
    bool carga_inicial();

    void carga_registro() override;
    void habilita_todo(bool activo) override;
    QLineEdit* campo_codigo() const override;
    void propone_nuevo() override;
    void mueve(Movimiento) override {}
    void relee() override;
    // One row: a requested code finds it where it is.
    bool ve_a_codigo(const QString&) override { return true; }
    QString pregunta_modificaciones() const override;
    QString texto_no_encontrado(const QString&) const override { return QString(); }
    bool tecla_posterior(QKeyEvent* e) override;
    QWidget* foco_registro() const override;
    QWidget* campo_alta(int numero) const override;

    QVBoxLayout* capa() const { return capa_; }
    FichaEmpresa* ficha_ = nullptr;

private:
    QVBoxLayout* capa_ = nullptr;
};

}  // namespace tarnex
