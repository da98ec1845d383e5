#pragma once

// Which agency's sender starts for the open company, at its opening: each agency installs its
// sender at its registration, and this layer, which both agencies share, chooses. A company
// declares to one agency: the foral territory's TicketBAI when the company declares there, else the
// AEAT's VERI*FACTU; the first in that order that starts a pass is the one that sends.

#include <functional>

namespace tarnex {

// In the order they are tried.
enum class AgenciaEnvio { TicketBai, Verifactu };

// `inicia` starts the agency's sender for the open company and says whether a pass started (false
// when the company does not declare there, or nothing can go now). The first installation also
// makes the company's opening start the chosen sender, and the routines that replace a company
// file's content or leave a company end the passes first (`servicio_detiene_envios`).
void instala_envio_agencia(AgenciaEnvio agencia, std::function<bool()> inicia);

// At a company's opening: what was told of the company before holds no more, and the sender of
// the agency it declares to starts; whatever stops it, every record waits for the next pass.
void inicia_envio_empresa_abierta();

}  // namespace tarnex
