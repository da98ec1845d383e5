#include "MensajesGuionizados.h"

#include "core/base/EstadoPrograma.h"
#include "core/base/VentanaMensajes.h"
#include "core/data/BaseDatos.h"

#include <gtest/gtest.h>

namespace tarnex::pruebas {

namespace {

// A message read while the company file is held keeps every other workstation waiting.
bool fichero_retenido() {
    const auto& bd = estado().BaseDatosEmpresa;
    return bd && bd->abierta() && bd->nivel_transaccion() > 0;
}

}  // namespace

QStringList MensajesGuionizados::textos_mostrados() const {
    QStringList t;
    for (const auto& r : registro_)
        if (r.tipo == Tipo::Mensaje) t << (r.detalle.isEmpty() ? r.texto : r.texto + QStringLiteral("\n") + r.detalle);
    return t;
}

const MensajesGuionizados::Registro& MensajesGuionizados::ultimo() const {
    for (auto it = registro_.rbegin(); it != registro_.rend(); ++it)
        if (it->tipo == Tipo::Mensaje) return *it;
    ADD_FAILURE() << "no message was shown";
    static const Registro vacio{Tipo::Mensaje, {}, {}, Icono::Ninguno, Botones::Aceptar, {}, false, nullptr};
    return vacio;
}

std::optional<QString> MensajesGuionizados::siguiente_texto() {
    std::optional<QString> t;
    if (!textos_.empty()) {
        t.swap(textos_.front());
        textos_.pop_front();
    }
    return t;
}

Respuesta MensajesGuionizados::mensaje(const QString& texto, Botones botones, Icono icono,
                                       const QString& titulo) {
    return mensaje_con_detalle(texto, QString(), botones, icono, titulo);
}

Respuesta MensajesGuionizados::mensaje_con_detalle(const QString& texto, const QString& detalle, Botones botones,
                                                   Icono icono, const QString& titulo) {
    registro_.push_back({Tipo::Mensaje, texto, titulo, icono, botones, {}, false, ventana_de_mensajes(),
                         fichero_retenido(), detalle});
    if (!respuestas_.empty()) {
        const Respuesta r = respuestas_.front();
        respuestas_.pop_front();
        return r;
    }
    switch (botones) {
    case Botones::SiNo:
    case Botones::SiNoCancelar: return Respuesta::Si;
    case Botones::ReintentarCancelar: return Respuesta::Cancelar;
    default: return Respuesta::Aceptar;
    }
}

std::optional<QString> MensajesGuionizados::pide_texto(const QString& pregunta,
                                                       const QString& titulo,
                                                       const QString& defecto, bool oculto) {
    registro_.push_back({Tipo::Texto, pregunta, titulo, Icono::Ninguno, Botones::AceptarCancelar,
                         defecto, oculto, ventana_de_mensajes()});
    return siguiente_texto();
}

std::optional<QString> MensajesGuionizados::pide_serie_numero(const QString& pregunta,
                                                              const QString& documento,
                                                              const QString& serie,
                                                              const QString& numero) {
    registro_.push_back({Tipo::SerieNumero, pregunta, documento, Icono::Ninguno,
                         Botones::AceptarCancelar, serie + numero, false, ventana_de_mensajes()});
    return siguiente_texto();
}

std::optional<QString> MensajesGuionizados::pide_fichero_guardar(const QString& titulo,
                                                                 const QString& propuesto,
                                                                 const QString& filtro) {
    registro_.push_back({Tipo::Fichero, filtro, titulo, Icono::Ninguno, Botones::AceptarCancelar,
                         propuesto, false});
    return siguiente_texto();
}

void MensajesGuionizados::muestra_espera(const QString& texto) {
    registro_.push_back({Tipo::Espera, texto, {}, Icono::Ninguno, Botones::Aceptar, {}, false, nullptr});
    espera_visible_ = true;
    puntero_ = Puntero::Espera;
}

void MensajesGuionizados::oculta_espera() {
    espera_visible_ = false;
    puntero_ = Puntero::Normal;
}

}  // namespace tarnex::pruebas
