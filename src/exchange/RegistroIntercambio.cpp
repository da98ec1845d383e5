/*
 * Gives the window registry one factory for each exchange window, so that the rest of the program
 * can open them by name without including their headers. Nothing is built here: a factory creates
 * its window when the registry calls it.
 */
#include "exchange/RegistroIntercambio.h"

#include "core/widgets/RegistroVentanas.h"
#include "exchange/almacen/FrmImportarAlmacen.h"
#include "exchange/dbase_link/frmEnlaceContaplus.h"
#include "exchange/spreadsheet_link/VentanaEnlaceHojas.h"
#include "exchange/importaciones/frmImportacionDatos.h"
#include "exchange/importaciones/frmImportacionDocumentos.h"
#include "exchange/importaciones/frmImportarExternos.h"
#include "exchange/importaciones/frmImportarTelefonos.h"

namespace tarnex {

// The names are plain strings that the compiler doesn't check against the classes, so renaming a
// window means changing both. Each factory returns a new window with no parent, which leaves its
// ownership to whoever asked for it.
void registra_intercambio() {
    registra_ventana(QStringLiteral("frmEnlaceContaplus"), [] { return new frmEnlaceContaplus; });
    registra_ventana(QStringLiteral("frmEnlaceContabilidad"), [] { return new frmEnlaceContabilidad; });
    registra_ventana(QStringLiteral("frm_Contasol"), [] { return new frm_Contasol; });
    registra_ventana(QStringLiteral("frm_a3"), [] { return new frm_a3; });
    registra_ventana(QStringLiteral("frmImportacionDatos"), [] { return new frmImportacionDatos; });
    registra_ventana(QStringLiteral("frmImportacionDatos2"), [] { return new frmImportacionDatos2; });
    registra_ventana(QStringLiteral("frmImportacionDocumentos"), [] { return new frmImportacionDocumentos; });
    registra_ventana(QStringLiteral("frmImportarTelefonos"), [] { return new frmImportarTelefonos; });
    registra_ventana(QStringLiteral("frmImportarExternos"), [] { return new frmImportarExternos; });
    registra_ventana(QStringLiteral("FrmImportarAlmacen"), [] { return new FrmImportarAlmacen; });
    registra_ventana(QStringLiteral("FrmImportarAgua"), [] { return new FrmImportarAgua; });
}

}  // namespace tarnex
