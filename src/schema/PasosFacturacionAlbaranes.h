#pragma once

// The step that lets the invoicing of delivery notes find a client's pending notes by index: the
// invoiced flag always holds a value, and the note headers are indexed on client and flag.

namespace tarnex {

void registra_pasos_facturacion_albaranes();

}  // namespace tarnex
