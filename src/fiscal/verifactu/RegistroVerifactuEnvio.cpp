#include "core/widgets/RegistroVentanas.h"
#include "documents/emision/ServiciosVerifactu.h"
#include "fiscal/agencia/InicioEnvios.h"
#include "fiscal/verifactu/ConsultaSalidasVerifactu.h"
#include "fiscal/verifactu/EnvioVerifactu.h"
#include "fiscal/verifactu/RegistroVerifactu.h"
#include "fiscal/verifactu/frmVerifactuHistorico.h"

#include <QCoreApplication>
#include <QTimer>

#include <libxml/parser.h>

namespace tarnex {

// The sender at a company's opening (the agency layer chooses it), then every minute.
void registra_verifactu_envio() {
    // The sender reads the stored records with libxml2 on its own thread: the library is set up
    // once here, before any thread uses it.
    xmlInitParser();
    registra_ventana(QStringLiteral("frmVerifactuHistorico"), [] { return new frmVerifactuHistorico; });
    instala_envio_agencia(AgenciaEnvio::Verifactu, [] {
        // A file the folder cannot vouch for learns from the AEAT what it holds, before any issue.
        consulta_salidas_al_abrir();
        return inicia_envio_verifactu();
    });
    // An issue's records go once its transaction is committed; a correction is a new record of
    // the records' own writer.
    servicio_envio_verifactu.instala([] {
        try {
            inicia_envio_verifactu();
        } catch (const std::exception&) {
            // The records wait for the next pass.
        }
    });
    instala_hacedor_correcciones_verifactu([](const QString& tipo, qint32 numero, const MarcasCorreccion& m) {
        return registra_correccion_verifactu(tipo, numero, m.operacion, m.subsanacion, m.rechazo_previo);
    });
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
