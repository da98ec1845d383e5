#pragma once

// The step that gives a pro-forma the client order it was made from ([Pedido Servido] of
// [Cabecera Facturas ProForma]), so that what later takes the pro-forma serves that order once.

namespace tarnex {

void registra_paso_pedido_proforma();

}  // namespace tarnex
