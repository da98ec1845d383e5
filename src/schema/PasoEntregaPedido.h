#pragma once

// The step that gives the documents an order is served, received or converted into the part of
// their money on account that came from that order ([Entrega Pedido]), so that deleting one gives
// the order back its deposit.

namespace tarnex {

void registra_paso_entrega_pedido();

}  // namespace tarnex
