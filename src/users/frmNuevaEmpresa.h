#pragma once

#include "users/VentanaEmpresa.h"

namespace tarnex {

// Creates a company file from the template "MODELO.MDB", whose own row it shows and may change.
class frmNuevaEmpresa : public VentanaEmpresa {
    Q_OBJECT
    // The file of the company made in this window, read back after it closes; empty when none.
    Q_PROPERTY(QString FicheroCreado READ ficheroCreado)
public:
    explicit frmNuevaEmpresa(QWidget* padre = nullptr);

    QString ficheroCreado() const { return fichero_creado_; }

    // "&Crear": the new company, or the template's row changed.
    Q_INVOKABLE void crear() { guardar(); }

protected:
    ValoresEmpresa lee_fila() override;
    bool tiene_fila() override;
    bool valida(bool nuevo, bool duplicando) override;
    bool escribe(bool nuevo) override;

private:
    QString fichero_creado_;
};

}  // namespace tarnex
