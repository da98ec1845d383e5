#include "core/base/EstadoPrograma.h"
#include "core/base/ErrorTarnex.h"
#include "documents/emision/ServiciosTbai.h"
#include "fiscal/tbai/ServicioTbai.h"

#include <QCoreApplication>
#include <QTimer>

namespace tarnex {

void registra_ventanas_tbai();

namespace {

// Undelivered messages leave on their own every few minutes while a company is open.
void envio_periodico() {
    if (estado().FicheroEmpresa.isEmpty()) return;
    try {
        if (lee_ajustes_tbai().activo) {
            if (lee_ajustes_tbai().provincia == 1) {
                GenerarLoteLroe(false);
                GenerarLoteLroe(true);
            } else {
                procesa_cola_tbai();
            }
        }
    } catch (const std::exception&) {
        // The next pass tries again; the queue keeps every message.
    }
}

}  // namespace

void registra_servicios_tbai() {
    servicio_comprobacion_tbai.instala(&ComprobarNifCliente);
    servicio_tbai_documento.instala(&EnviarFacturaTbai);
    servicio_rectificativa_tbai.instala(&CrearRectificativaDesdeFactura);
}

void registra_tbai() {
    registra_ventanas_tbai();
    registra_servicios_tbai();
    if (!QCoreApplication::instance()) return;
    auto* t = new QTimer(QCoreApplication::instance());
    t->setInterval(5 * 60 * 1000);
    QObject::connect(t, &QTimer::timeout, envio_periodico);
    t->start();
    // At start, once the company is open.
    QTimer::singleShot(30 * 1000, QCoreApplication::instance(), envio_periodico);
}

}  // namespace tarnex
