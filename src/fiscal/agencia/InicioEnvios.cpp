#include "fiscal/agencia/InicioEnvios.h"

#include "core/data/EnviosEnCurso.h"
#include "core/services/AperturaEmpresa.h"
#include "core/services/AvisosAgencia.h"
#include "fiscal/agencia/PaseEnvio.h"

#include <array>
#include <exception>

namespace tarnex {

namespace {

std::array<std::function<bool()>, 2>& envios() {
    static std::array<std::function<bool()>, 2> e;
    return e;
}

}  // namespace

void instala_envio_agencia(AgenciaEnvio agencia, std::function<bool()> inicia) {
    envios()[static_cast<std::size_t>(agencia)] = std::move(inicia);
    servicio_empresa_abierta.instala(&inicia_envio_empresa_abierta);
    servicio_detiene_envios.instala(&pase_envio::detiene);
}

void inicia_envio_empresa_abierta() {
    AvisosAgencia::instancia().olvida();
    for (const auto& inicia : envios()) {
        if (!inicia) continue;
        try {
            if (inicia()) return;
        } catch (const std::exception&) {
            // Every record waits for the next pass.
        }
    }
}

}  // namespace tarnex
