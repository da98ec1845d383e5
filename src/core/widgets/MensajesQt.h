#pragma once

#include "core/base/Mensajes.h"

class QWidget;

namespace tarnex {

// The program's own message interface: Qt dialogs over the active window.
class MensajesQt : public InterfazMensajes {
public:
    Respuesta mensaje(const QString& texto, Botones botones, Icono icono,
                      const QString& titulo) override;
    Respuesta mensaje_con_detalle(const QString& resumen, const QString& detalle, Botones botones, Icono icono,
                                  const QString& titulo) override;
    std::optional<QString> pide_texto(const QString& pregunta, const QString& titulo,
                                      const QString& defecto, bool oculto) override;
    std::optional<QString> pide_serie_numero(const QString& pregunta, const QString& documento,
                                             const QString& serie, const QString& numero) override;
    std::optional<QString> pide_fichero_guardar(const QString& titulo, const QString& propuesto,
                                                const QString& filtro) override;
    void muestra_espera(const QString& texto) override;
    void oculta_espera() override;
    void puntero(Puntero p) override;
};

// The window that raises a message: the modal window in front, else the window the messages belong
// to (`VentanaDeMensajes`), else the active one, else the one the program shows in front (nothing
// may be active on a bare display).
QWidget* ventana_que_pregunta();
// Makes `dialogo` a dialog of `ventana` (nullptr: left alone) that stays on top when that window,
// or any other window of the program, does: a message never hides behind the window it serves.
void pon_encima_de(QWidget* dialogo, QWidget* ventana);

// Puts the Qt dialogs and the desktop's printer list behind the program's message interface, and
// keeps a window open while a dialog opened after it runs (vigila_cierres_con_dialogo); the program
// calls it once at start-up.
void instala_interfaz_escritorio();

}  // namespace tarnex
