#pragma once

#include "core/base/Mensajes.h"

#include <QString>
#include <QStringList>
#include <deque>
#include <optional>
#include <vector>

class QObject;

namespace tarnex::pruebas {

// A message interface for tests: answers are queued in advance and everything shown is recorded.
// A message box with no queued answer gets its first button (Aceptar or Si); a prompt with no
// queued answer is cancelled.
class MensajesGuionizados : public InterfazMensajes {
public:
    enum class Tipo { Mensaje, Texto, SerieNumero, Espera, Fichero };

    struct Registro {
        Tipo tipo;
        QString texto;     // message text or question
        QString titulo;
        Icono icono = Icono::Ninguno;
        Botones botones = Botones::Aceptar;
        QString defecto;   // default answer of a prompt
        bool oculto = false;
        QObject* ventana = nullptr;  // the window the message belonged to (`VentanaDeMensajes`)
        bool con_fichero_retenido = false;  // shown inside a transaction of the open company
        QString detalle;   // the list shown below the summary in its scrolling box
    };

    // Queue the answer to the next message box.
    void responde(Respuesta r) { respuestas_.push_back(r); }
    // Queue the answer to the next prompt or file question (std::nullopt = cancel).
    void responde_texto(std::optional<QString> t) { textos_.push_back(std::move(t)); }

    const std::vector<Registro>& registro() const { return registro_; }
    // Texts of the message boxes shown, in order (a detail after its summary, as one text).
    QStringList textos_mostrados() const;
    // The last message box shown (fails the test when none was).
    const Registro& ultimo() const;
    void limpia() { registro_.clear(); }
    bool espera_visible() const { return espera_visible_; }
    Puntero puntero_actual() const { return puntero_; }
    std::size_t respuestas_pendientes() const { return respuestas_.size() + textos_.size(); }

    Respuesta mensaje(const QString& texto, Botones botones, Icono icono,
                      const QString& titulo) override;
    Respuesta mensaje_con_detalle(const QString& resumen, const QString& detalle, Botones botones, Icono icono,
                                  const QString& titulo) override;
    std::optional<QString> pide_texto(const QString& pregunta, const QString& titulo,
                                      const QString& defecto, bool oculto) override;
    std::optional<QString> pide_serie_numero(const QString& pregunta, const QString& documento,
                                             const QString& serie, const QString& numero) override;
    // Recorded with the title as `titulo`, the proposed path as `defecto` and the filter as `texto`.
    std::optional<QString> pide_fichero_guardar(const QString& titulo, const QString& propuesto,
                                                const QString& filtro) override;
    void muestra_espera(const QString& texto) override;
    void oculta_espera() override;
    void puntero(Puntero p) override { puntero_ = p; }

private:
    std::optional<QString> siguiente_texto();

    std::deque<Respuesta> respuestas_;
    std::deque<std::optional<QString>> textos_;
    std::vector<Registro> registro_;
    bool espera_visible_ = false;
    Puntero puntero_ = Puntero::Normal;
};

}  // namespace tarnex::pruebas
