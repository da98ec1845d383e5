/*
 * Registers the program's areas by calling one function for each step, in a fixed order and with
 * no result to check. The program's main function runs it after prepara_aplicacion and before
 * Main, so the application object already exists here and the registrations are in place when the
 * start-up proper begins.
 */
#include "core/platform/LibroSalidas.h"
#include "app/RegistroPrograma.h"

#include "admin/VentanasAdmin.h"
#include "admin/modificar/VentanasModificar.h"
#include "core/widgets/VentanasNucleo.h"
#include "documents/RegistroDocumentos.h"
#include "exchange/RegistroIntercambio.h"
#include "fiscal/facturae/Face.h"
#include "fiscal/registros/VentanasRegistros.h"
#include "fiscal/tbai/ServicioTbai.h"
#include "fiscal/verifactu/EnvioVerifactu.h"
#include "fiscal/verifactu/RegistroVerifactu.h"
#include "masters/RegistroMaestros.h"
#include "printing/VentanasImpresion.h"
#include "reports/VentanasInformes.h"
#include "schema/PlantillaEmpresa.h"
#include "treasury/RegistroTesoreria.h"
#include "ui/controls/ACPRibbon.h"
#include "ui/dialogs/VentanasDialogos.h"
#include "ui/main/VentanasPrincipal.h"
#include "users/RegistroUsuarios.h"

namespace tarnex {

void registra_programa() {
    // The sequence matters: a new area's call goes after those of the areas it builds on, not
    // simply at the end.
    instala_libro_salidas();
    registra_ventanas_nucleo();
    registra_ventanas_controles();
    registra_esquema();
    registra_usuarios();
    registra_ventanas_dialogos();
    registra_ventanas_maestros();
    registra_documentos();
    registra_tesoreria();
    registra_ventanas_impresion();
    registra_intercambio();
    registra_ventanas_informes();
    registra_ventanas_principal();
    registra_tbai();
    registra_servicios_verifactu();
    registra_verifactu_envio();
    registra_ventanas_registros();
    registra_ventanas_facturae();
    registra_ventanas_admin();
    registra_ventanas_modificar();
}

}  // namespace tarnex
