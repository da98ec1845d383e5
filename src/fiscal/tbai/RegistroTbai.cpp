#include "documents/emision/ServiciosTbai.h"
#include "fiscal/agencia/InicioEnvios.h"
#include "fiscal/tbai/ServicioTbai.h"

#include <QCoreApplication>
#include <QTimer>

namespace tarnex {

void registra_ventanas_tbai();

namespace {

// Sends what the open company has waiting without holding up the interface; whatever stops it,
// the queue keeps every message for the next pass.
void envio_pendiente() {
    try {
        inicia_envio_tbai();
    } catch (const std::exception&) {
        // The queue keeps every message for the next pass.
    }
}

}  // namespace

void registra_servicios_tbai() {
    servicio_comprobacion_tbai.instala(&ComprobarNifCliente);
    servicio_tbai_documento.instala(&EnviarFacturaTbai);
    servicio_registro_tbai.instala(&encola_tbai);
    servicio_rectificativa_tbai.instala(&CrearRectificativaDesdeFactura);
}

void registra_tbai() {
    registra_ventanas_tbai();
    registra_servicios_tbai();
    // As soon as a company is open (the agency layer chooses the sender), then every few minutes.
    instala_envio_agencia(AgenciaEnvio::TicketBai, &inicia_envio_tbai);
    if (!QCoreApplication::instance()) return;
    auto* t = new QTimer(QCoreApplication::instance());
    t->setObjectName(QStringLiteral("EnvioTbaiPeriodico"));
    t->setInterval(5 * 60 * 1000);
    QObject::connect(t, &QTimer::timeout, envio_pendiente);
    t->start();
}

}  // namespace tarnex
