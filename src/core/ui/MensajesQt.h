/*
 * Declares the Qt side of InterfazMensajes, with overrides only and no fields of its own, so code
 * written against the interface can use it without naming this class.
 */
#pragma once

#include "core/text/Mensajes.h"

namespace tarnex {

// The program's own message interface: Qt dialogs over the active window.
class MensajesQt : public InterfazMensajes {
public:
    Respuesta mensaje(const QString& texto, Botones botones, Icono icono,
                      const QString& titulo) override;
    // Test the optional first: an absent value and an empty text are different results.
    std::optional<QString> pide_texto(const QString& pregunta, const QString& titulo,
                                      const QString& defecto, bool oculto) override;
    std::optional<QString> pide_serie_numero(const QString& pregunta, const QString& documento,
                                             const QString& serie, const QString& numero) override;
    void muestra_espera(const QString& texto) override;
    void oculta_espera() override;
    void puntero(Puntero p) override;
};

}  // namespace tarnex
