#pragma once

// The purchase family under the document service: the writer that stores supplier orders,
// purchase delivery notes, invoices, notes and rectifying invoices from the typed model.

#include "documents/compras/RecepcionPedidos.h"
#include "documents/servicio/ServicioDocumentos.h"

#include <memory>
#include <vector>

namespace tarnex {

// The purchase kinds' writer, handed to the document service.
const EscritorDocumentos& escritor_compras();

// What is received from a supplier order: the document as the purchase writer stores it, then the
// order marked `Facturado` with `marca`. What the order still has pending is read again once the
// file is held, against the lines as shown: a receipt made since at another workstation refuses
// this one (Rechazado), order and line named, with nothing written.
struct PedidoRecibido {
    qint32 pedido = 0;
    QString marca;  // "En Albaran de Compra nº 2400015"
    std::vector<LineaPedidoRecepcion> mostrado;
};
std::unique_ptr<EscritorDocumentos> escritor_pedido_recibido(PedidoRecibido p);

}  // namespace tarnex
