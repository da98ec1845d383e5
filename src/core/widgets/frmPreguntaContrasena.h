#pragma once

#include "core/widgets/VentanaPregunta.h"

#include <QString>

class QLineEdit;

namespace tarnex {

// The small modal window that asks for one secret value (option, company and user passwords).
// Its registered name is "frmPreguntaContraseña". One new instance per question: set `pregunta`,
// `titulo` and `defecto` by name, show it modally, then read `Eleccion` and `Resultado1`.
class frmPreguntaContrasena : public VentanaPregunta {
    Q_OBJECT
    Q_PROPERTY(QString defecto READ defecto WRITE setDefecto)
    // Masks what is typed; on unless a caller asks for a plain value.
    Q_PROPERTY(bool oculto READ oculto WRITE setOculto)

public:
    static inline const QString Nombre = QStringLiteral("frmPreguntaContraseña");

    explicit frmPreguntaContrasena(QWidget* padre = nullptr);

    QString defecto() const { return defecto_; }
    void setDefecto(const QString& d) { defecto_ = d; }
    bool oculto() const;
    void setOculto(bool o);

protected:
    void limpia_respuestas() override;
    void pon_defectos() override;
    bool eventFilter(QObject* objeto, QEvent* e) override;

private:
    void btnAceptar_Click();
    void nombra_respuesta();

    QLineEdit* texRespuesta;

    QString defecto_;
};

}  // namespace tarnex
