/*
 * Connects the documents area to code that must not depend on it: calculations, the purge and the
 * transfer of due dates go into service objects, and windows are registered under their names.
 * Callers then go through the service or the name and need none of the headers included here.
 * Until this has run, the services do not lead to these functions.
 */
#include "documents/RegistroDocumentos.h"

#include "core/widgets/RegistroVentanas.h"
#include "documents/herramientas/frmActualizarPrecios.h"
#include "documents/herramientas/frmArticulosRegularizacion.h"
#include "documents/partes/frmPartesTrabajo.h"
#include "core/data/DepuracionDocumentos.h"
#include "core/data/TotalesDocumento.h"
#include "documents/compras/frmFacturarProveedor.h"
#include "documents/compras/frmRecibirPedidos.h"
#include "documents/compras/frmDocCompras.h"
#include "documents/compras/frmFacCompras.h"
#include "documents/compras/frmFacRectificativasCompras.h"
#include "documents/empresa/PestanasEmpresa.h"
#include "documents/partes/frmPartesAsistencia.h"
#include "documents/servicio/EscritorVencimientos.h"
#include "documents/servicio/ServicioDocumentos.h"
#include "documents/totales/CamposCalculados.h"
#include "documents/totales/FacturasVigentes.h"
#include "documents/totales/TotalesNombrados.h"
#include "documents/ventas/frmDocVentas.h"
#include "documents/ventas/frmDuplicarFacturas.h"
#include "documents/ventas/frmFacPeriodica.h"
#include "documents/ventas/frmFacRectificativasVentas.h"
#include "documents/ventas/frmFacVentas.h"
#include "documents/ventas/frmFacturarAlbaranes.h"
#include "documents/ventas/frmGestionAlbaran.h"
#include "documents/ventas/frmServirPedidos.h"

namespace tarnex {

void registra_documentos() {
    // Each service gets the address of a plain function, so nothing captured here can expire while
    // the service keeps it.
    servicio_total_documento.instala(&total_documento_por_clausula);
    servicio_importe_documento.instala(&importe_documento_por_clausula);
    servicio_importe_en_moneda.instala(&importe_en_moneda_por_clausula);
    servicio_comision_documento.instala(&comision_documento_por_clausula);
    servicio_importe_registro.instala(&importe_registro_por_clausula);
    servicio_importe_comision.instala(&importe_comision_por_clausula);
    servicio_importe_trabajo_en_moneda.instala(&importe_trabajo_en_moneda_por_clausula);
    instala_servicios_vigentes();
    registra_ventanas_ventas();
    registra_ventana_duplicar_facturas();
    registra_ventana_gestion_albaran();
    registra_ventana_recibir_pedidos();
    registra_ventana_facturar_proveedor();
    registra_ventana_fac_ventas();
    registra_ventana_servir_pedidos();
    registra_ventanas_facturacion_albaranes();
    registra_ventanas_periodicas();
    registra_ventana_fac_rectificativas_ventas();
    registra_ventana_fac_compras();
    registra_ventana_doc_compras();
    registra_ventana_fac_rectificativas_compras();
    registra_ventana_partes_asistencia();
    // The string is the key the window is registered under, so renaming the class alone does not
    // change it. Each call of the factory creates a new window with no parent given and hands over
    // the raw pointer; nothing here keeps or deletes it.
    registra_ventana(QStringLiteral("frmArticulosRegularizacion"), [] { return new frmArticulosRegularizacion; });
    registra_ventana(QStringLiteral("frmActualizarPrecios"), [] { return new frmActualizarPrecios; });
    registra_ventana(QStringLiteral("frmPartesTrabajo"), [] { return new frmPartesTrabajo; });
    // The lambda fixes the service's arguments as table, key and field, and passes them on in that
    // order.
    servicio_campo_calculado.instala([](const QString& tabla, const QVariant& clave, const QString& campo) {
        return campo_calculado(tabla, clave, campo);
    });
    // The purge of a company's copy, asked from below (users).
    servicio_depura_documentos.instala([](BaseDatos& bd, const QString& tipo, const QString& condicion) {
        // The type arrives as text and is resolved to its document class on each call, before the
        // purge starts. The purge runs on the database the caller passes in, and its result goes
        // back to that caller.
        return ServicioDocumentos::depura(bd, ServicioDocumentos::clase(tipo), condicion);
    });
    servicio_traspasa_vencimientos.instala(&traspasa_vencimientos);
    registra_pestanas_empresa();
}

}  // namespace tarnex
