/*
 * Ties the name of each listing and report window to a small factory that creates it, so that a
 * window can be asked for by text instead of by its type. One function hands all the pairs to
 * registra_ventana, and it has to run before any of these names can be found there. The factories
 * capture nothing, so they stay valid after the function returns.
 */
#include "reports/VentanasInformes.h"

#include "core/widgets/RegistroVentanas.h"
#include "reports/lineas/frmSeleccionLote.h"
#include "reports/lineas/frmSeleccionObras.h"
#include "reports/lineas/frmSeleccionVentas.h"
#include "reports/lineas/frmVariacionStock.h"
#include "reports/listados/frmCabeceras.h"
#include "reports/listados/frmListados.h"
#include "reports/registers/FrmInformeControlPersonal.h"
#include "reports/registers/FrmInformeMahou.h"
#include "reports/registers/HistoricoPolicia.h"
#include "reports/registers/frmControlPresencia.h"
#include "reports/registers/frm_Documentos.h"
#include "reports/registers/historicoLotes.h"
#include "reports/registers/informeFacturaLineas.h"
#include "reports/special/frmListados347.h"
#include "reports/special/frmParteDiario.h"

namespace tarnex {

// Each key spells its class name without the namespace, letter case included (frmListados but
// FrmInformeMahou); a mistyped key still compiles, as nothing here checks it against the class. A
// factory returns a new object at every call, as a bare pointer that its caller has to take charge
// of.
void registra_ventanas_informes() {
    registra_ventana(QStringLiteral("frmListados"), [] { return new listados::frmListados; });
    registra_ventana(QStringLiteral("frmCabeceras"), [] { return new listados::frmCabeceras; });
    registra_ventana(QStringLiteral("frmSeleccionObras"), [] { return new informes::frmSeleccionObras; });
    registra_ventana(QStringLiteral("frmSeleccionVentas"), [] { return new informes::frmSeleccionVentas; });
    registra_ventana(QStringLiteral("frmSeleccionLote"), [] { return new informes::frmSeleccionLote; });
    registra_ventana(QStringLiteral("frmListados347"), [] { return new informes::frmListados347; });
    registra_ventana(QStringLiteral("frmParteDiario"), [] { return new informes::frmParteDiario; });
    registra_ventana(QStringLiteral("frmControlPresencia"), [] { return new informes::frmControlPresencia; });
    registra_ventana(QStringLiteral("FrmInformeControlPersonal"), [] { return new informes::FrmInformeControlPersonal; });
    registra_ventana(QStringLiteral("HistoricoPolicia"), [] { return new informes::HistoricoPolicia; });
    // This class and HistoricoAsesoria have no include named after them: their declarations come
    // in through the headers above.
    registra_ventana(QStringLiteral("historicoPoliciaAgrupado"), [] { return new informes::historicoPoliciaAgrupado; });
    registra_ventana(QStringLiteral("HistoricoAsesoria"), [] { return new informes::HistoricoAsesoria; });
    registra_ventana(QStringLiteral("informeFacturaLineas"), [] { return new informes::informeFacturaLineas; });
    registra_ventana(QStringLiteral("historicoLotes"), [] { return new informes::historicoLotes; });
    registra_ventana(QStringLiteral("frmVariacionStock"), [] { return new informes::frmVariacionStock; });
    registra_ventana(QStringLiteral("frm_Documentos"), [] { return new informes::frm_Documentos; });
    registra_ventana(QStringLiteral("FrmInformeMahou"), [] { return new informes::FrmInformeMahou; });
}

}  // namespace tarnex
