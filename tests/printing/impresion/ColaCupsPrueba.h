#pragma once

// A company of the printing tests whose only printer is a real print queue: a CUPS scheduler of
// the test's own with one CUPS-PDF queue, «oficina», writing into papel/, installed as the system's
// printers and the program's.

#include "ImpresionPrueba.h"
#include "ServidorCups.h"

#include "core/text/MensajesEstandar.h"
#include "core/widgets/ColaImpresion.h"
#include "core/widgets/Impresora.h"

namespace tarnex::pruebas {

class PruebaColaCups : public PruebaImpresion {
protected:
    // A fixture that goes on from here returns first when this skipped or failed
    // (`if (IsSkipped() || HasFatalFailure()) return;`).
    void SetUp() override {
        PruebaImpresion::SetUp();
        if (const QString por_que = cups.arranca(); !por_que.isEmpty())
            GTEST_SKIP() << "No CUPS scheduler could be started here: " << por_que.toStdString();
        salida = ruta("papel");
        cola = cups.anade_cola("oficina", salida);
        ASSERT_FALSE(cola.isEmpty());
        // The printers are the scheduler's, as on the firm's desktop.
        fija_lista_impresoras({});
        instala_impresoras_del_sistema();
        Printer().reinicia();
        ASSERT_EQ(Printer().DeviceName(), cola);
    }

    ServidorCups cups;
    QString salida, cola;
};

}  // namespace tarnex::pruebas
