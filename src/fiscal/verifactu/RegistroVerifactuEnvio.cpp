#include "core/services/AperturaEmpresa.h"
#include "core/widgets/RegistroVentanas.h"
#include "fiscal/tbai/ServicioTbai.h"
#include "fiscal/verifactu/EnvioVerifactu.h"
#include "fiscal/verifactu/frmVerifactuHistorico.h"

#include <QCoreApplication>
#include <QTimer>

namespace tarnex {

namespace {

// Sends what the open company has waiting without holding up the interface, to the one agency it
// declares to; whatever stops it, every record waits for the next pass.
void envio_pendiente() {
    try {
        if (!inicia_envio_tbai()) inicia_envio_verifactu();
    } catch (const std::exception&) {
        // Every record waits for the next pass.
    }
}

}  // namespace

// After TicketBAI's registration: the sender at a company's opening and the periodic one serve
// both agencies.
void registra_verifactu_envio() {
    registra_ventana(QStringLiteral("frmVerifactuHistorico"), [] { return new frmVerifactuHistorico; });
    servicio_empresa_abierta.instala(&envio_pendiente);
    if (!QCoreApplication::instance()) return;
    auto* t = new QTimer(QCoreApplication::instance());
    t->setObjectName(QStringLiteral("EnvioVerifactuPeriodico"));
    t->setInterval(60 * 1000);
    QObject::connect(t, &QTimer::timeout, [] {
        try {
            inicia_envio_verifactu();
        } catch (const std::exception&) {
            // Every record waits for the next pass.
        }
    });
    t->start();
}

}  // namespace tarnex
