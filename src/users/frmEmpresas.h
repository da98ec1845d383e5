#pragma once

#include "users/VentanaEmpresa.h"

class QTabWidget;

namespace tarnex {

// The open company's own data; with AltaRapida, a new company made as a copy of the open one.
class frmEmpresas : public VentanaEmpresa {
    Q_OBJECT
public:
    explicit frmEmpresas(QWidget* padre = nullptr);

    Q_INVOKABLE void limpia_todo() override;

    bool anadiendo() const { return Creando; }
    bool modificando() const { return Modificado; }

protected:
    ValoresEmpresa lee_fila() override;
    bool tiene_fila() override;
    bool escribe(bool nuevo) override;
    void despues_de_mostrar() override;
    void prepara_alta_rapida() override;
    bool tecla_propia(QKeyEvent* e) override;

private:
    void limpia_figuras();

    QTabWidget* pestanas_ = nullptr;
    QList<QWidget*> pestanas_figuras_;   // "&2. Estadísticas" and "&3. Acumulados"
};

}  // namespace tarnex
