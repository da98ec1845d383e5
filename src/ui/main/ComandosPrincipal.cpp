#include "ui/main/ComandosPrincipal.h"

#include "core/base/EstadoPrograma.h"
#include "core/base/Mensajes.h"
#include "core/codec/ClaveSegura.h"
#include "core/config/Configuracion.h"
#include "core/data/PermisosUsuario.h"
#include "core/widgets/PedirDatos.h"

#include <QHash>

using namespace Qt::StringLiterals;

namespace tarnex {

const std::vector<FilaComando>& filas_comandos() {
    static const std::vector<FilaComando> filas = {
    {"mnuVenPresupuestos_Click", "", 0, true, "frmDocVentas", {{"NombreDocumento", u"Presupuestos de Venta"_s}}, 4001, false, false, {}},
    {"mnuVenProForma_Click", "", 0, true, "frmDocVentas", {{"NombreDocumento", u"Facturas ProForma"_s}}, 4002, false, false, {}},
    {"mnuVenPedidos_Click", "", 0, true, "frmDocVentas", {{"NombreDocumento", u"Pedidos de Clientes"_s}}, 4003, false, false, {}},
    {"mnuVenServirPedidos_Click", "C71", 0, true, "frmServirPedidos", {{"NombreDocumento", u"Pedidos de Clientes"_s}}, 0, false, false, {}},
    {"mnuVenAlbaranes_Click", "C71", 0, true, "frmDocVentas", {{"NombreDocumento", u"Albaranes de Venta"_s}}, 4004, false, false, {}},
    {"mnuVenFacturas_Click", "C71", 0, true, "frmFacVentas", {{"NombreDocumento", u"Facturas de Venta"_s}}, 0, false, false, {}},
    {"mnuVenFacturasPeriodica_Click", "C71", 0, true, "frmFacPeriodica", {{"NombreDocumento", u"Facturas de Venta Periodicas"_s}}, 0, false, false, {}},
    {"mnuVenFacturasRectificativas_Click", "C71", 0, true, "frmFacRectificativasVentas", {}, 0, false, false, {}},
    {"mnuVenFacCliente_Click", "", 0, true, "frmFacturarCliente", {{"NombreDocumento", u"Facturas de Venta"_s}}, 0, false, false, {}},
    {"mnuVenFacGeneral_Click", "", 0, true, "frmFacturarTodo", {{"NombreDocumento", u"Facturas de Venta"_s}}, 0, false, false, {}},
    {"mnuVenDuplicarFacturas_Click", "", 0, false, "frmDuplicarFacturas", {}, 0, false, false, {}},
    {"mnuVenNotas_Click", "C71", 0, true, "frmFacVentas", {{"NombreDocumento", u"Notas de Venta"_s}}, 0, false, false, {}},
    {"mnuComPedidos_Click", "C81", 0, true, "frmDocCompras", {{"NombreDocumento", u"Pedidos a Proveedores"_s}}, 5001, false, false, {}},
    {"mnuComRecibirPedidos_Click", "C81", 0, true, "frmRecibirPedidos", {{"NombreDocumento", u"Pedidos a Proveedores"_s}}, 0, false, false, {}},
    {"mnuComAlbaranes_Click", "C81", 0, true, "frmDocCompras", {{"NombreDocumento", u"Albaranes de Compra"_s}}, 5002, false, false, {}},
    {"mnuComFacturas_Click", "", 0, true, "frmFacCompras", {{"NombreDocumento", u"Facturas de Compra"_s}}, 0, false, false, {}},
    {"mnuComFacturasRectificativas_Click", "C81", 0, true, "frmFacRectificativasCompras", {}, 0, false, false, {}},
    {"mnuComRegistrar_Click", "", 0, true, "frmFacturarProveedor", {{"NombreDocumento", u"Facturas de Compra"_s}}, 0, false, false, {}},
    {"mnuComNotas_Click", "", 0, true, "frmFacCompras", {{"NombreDocumento", u"Notas de Compra"_s}}, 0, false, false, {}},
    {"mnuFicEmpresas_Click", "C11", 0, true, "frmEmpresas", {}, 0, false, false, {}},
    {"mnuEmpCrearNueva_Click", "C22", 0, true, "frmEmpresas", {}, 0, false, false, {}},
    {"mnuEmpEliminar_Click", "C24", 0, true, "frmSeleccionEmpresa", {{"modelo", QVariant(1)}}, 0, true, false, {}},
    {"mnuFicCopiasSeguridad_Click", "C31", 0, true, "frmCopiaSeguridad", {}, 0, false, false, u"Para hacer una copia de seguridad primero se cerrarán las ventanas abiertas."_s},
    {"mnuFicGestorDatos_Click", "C11", 0, true, "frmGestorDatos", {}, 0, false, false, u"Para gestionar los datos de la empresa primero se cerrarán las ventanas abiertas."_s},
    {"mnuPuestoRed_Click", "", 0, false, "FrmPuestoRed", {}, 0, false, false, {}},
    {"mnuFicArticulos_Click", "C41", 0, true, "frmArticulos", {}, 0, false, false, {}},
    {"mnuFicFamilias_Click", "C41", 0, true, "frmFamilias", {}, 0, false, false, {}},
    {"mnuFicEpigrafes_Click", "C41", 0, true, "frmEpigrafe", {}, 0, false, false, {}},
    {"mnuFicClientes_Click", "", 0, true, "frmClientes", {}, 0, false, false, {}},
    {"mnuFicProveedores_Click", "C51", 0, true, "frmProveedores", {}, 0, false, false, {}},
    {"mnuFicRepresentantes_Click", "C51", 0, true, "frmRepresentantes", {}, 0, false, false, {}},
    {"mnuFicOfertas_Click", "C51", 0, true, "frmOfertas", {}, 0, false, false, {}},
    {"mnuFicFormasPago_Click", "C51", 0, true, "frmFormasPago", {}, 0, false, false, {}},
    {"mnuFicTiposImpuestos_Click", "C51", 0, true, "frmTiposImpuestos", {}, 0, false, false, {}},
    {"mnuFicZonas_Click", "C51", 0, true, "frmZonas", {}, 0, false, false, {}},
    {"mnuFicTablaDescuentos_Click", "C51", 0, true, "frmTablaDescuentos", {}, 0, false, false, {}},
    {"mnuFicCodigosBIC_Click", "C51", 0, true, "frmbic", {}, 0, false, false, {}},
    {"mnuSerieFac_Click", "C51", 0, true, "frmSerieFacturas", {}, 0, false, false, {}},
    {"mnuFicUsuarios_Click", "C161", 0, true, "frmUsuarios", {}, 0, false, false, {}},
    {"mnuFicObras_Click", "C51", 0, true, "frmObras", {}, 0, false, false, {}},
    {"mnuFicEmpleados_Click", "C51", 0, true, "frmEmpleados", {}, 0, false, false, {}},
    {"mnuFicPartesAsistencia_Click", "", 0, true, "frmPartesAsistencia", {{"NombreDocumento", u"Partes de Asistencia"_s}}, 0, false, false, {}},
    {"mnuFicPartesTrabajo_Click", "C51", 0, true, "frmPartesTrabajo", {}, 0, false, false, {}},
    {"mnuFicTiposTrabajos_Click", "C51", 0, true, "frmTiposTrabajos", {}, 0, false, false, {}},
    {"mnuFicCajas_Click", "C91", 0, true, "frmCajas", {}, 0, false, false, {}},
    {"mnuFicRecibos_Click", "C91", 0, true, "frmRecibosPagos", {{"NombreDocumento", u"Recibos de Clientes"_s}}, 6002, false, false, {}},
    {"mnuFicIngresos_Click", "C91", 0, true, "frmIngresosGastos", {{"NombreDocumento", u"Ingresos"_s}}, 6003, false, false, {}},
    {"mnuFicCobrosNotas_Click", "C91", 0, true, "frmRecibosPagos", {{"NombreDocumento", u"Cobros de Notas de Venta"_s}}, 0, false, false, {}},
    {"mnuFicPagosProveedores_Click", "C91", 0, true, "frmRecibosPagos", {{"NombreDocumento", u"Pagos a Proveedores"_s}}, 6005, false, false, {}},
    {"mnuFicPagosRepresentantes_Click", "C91", 0, true, "frmRecibosPagos", {{"NombreDocumento", u"Pagos a Representantes"_s}}, 6006, false, false, {}},
    {"mnuFicPagosEmpleados_Click", "C91", 0, true, "frmRecibosPagos", {{"NombreDocumento", u"Pagos a Empleados"_s}}, 6007, false, false, {}},
    {"mnuFicGastos_Click", "C91", 0, true, "frmIngresosGastos", {{"NombreDocumento", u"Gastos"_s}}, 6008, false, false, {}},
    {"mnuFicPagosNotas_Click", "C91", 0, true, "frmRecibosPagos", {{"NombreDocumento", u"Pagos de Notas de Compra"_s}}, 0, false, false, {}},
    {"mnuFicParteDiario_Click", "C51", 0, false, "frmParteDiario", {}, 0, false, false, {}},
    {"mnuInfAlmInventario1_Click", "C111", 0, true, "frmListados", {{"Tabla", u"Articulos"_s}, {"modelo", QVariant(8101)}}, 0, false, false, {}},
    {"mnuInfAlmInventario2_Click", "C111", 0, true, "frmListados", {{"Tabla", u"Articulos"_s}, {"modelo", QVariant(8102)}}, 0, false, false, {}},
    {"mnuInfAlmInventario3_Click", "C111", 0, true, "frmListados", {{"Tabla", u"Articulos"_s}, {"modelo", QVariant(8111)}}, 0, false, false, {}},
    {"mnuInfAlmInventario4_Click", "C111", 0, true, "frmListados", {{"Tabla", u"Articulos"_s}, {"modelo", QVariant(8112)}}, 0, false, false, {}},
    {"mnuInfAlmUbicacion_Click", "C111", 0, true, "frmListados", {{"Tabla", u"Articulos"_s}, {"modelo", QVariant(8103)}}, 0, false, false, {}},
    {"mnuInfAlmTarifas_Click", "C111", 0, true, "frmListados", {{"Tabla", u"Articulos"_s}, {"modelo", QVariant(8104)}}, 0, false, false, {}},
    {"mnuInfAlmBajoMinimo1_Click", "C111", 0, true, "frmListados", {{"Tabla", u"Articulos"_s}, {"modelo", QVariant(8105)}}, 0, false, false, {}},
    {"mnuInfAlmBajoMinimo2_Click", "C111", 0, true, "frmListados", {{"Tabla", u"Articulos"_s}, {"modelo", QVariant(8106)}}, 0, false, false, {}},
    {"mnuInfAlmSobreMaximo_Click", "C111", 0, true, "frmListados", {{"Tabla", u"Articulos"_s}, {"modelo", QVariant(8107)}}, 0, false, false, {}},
    {"mnuInfAlmArticulosStock_Click", "C111", 0, true, "frmListados", {{"Tabla", u"Articulos"_s}, {"modelo", QVariant(8113)}}, 0, false, false, {}},
    {"mnuInfAlmVariacionStock_Click", "C111", 0, true, "frmVariacionStock", {}, 0, false, false, {}},
    {"mnuInfAlmManoObra_Click", "C111", 0, true, "frmListados", {{"Tabla", u"Articulos"_s}, {"modelo", QVariant(8109)}}, 0, false, false, {}},
    {"mnuInfAlmCaducados_Click", "C111", 0, true, "frmListados", {{"Tabla", u"Articulos"_s}, {"modelo", QVariant(8110)}}, 0, false, false, {}},
    {"mnuInfBeneficioArtGenero_Click", "C111", 0, true, "frmListados", {{"Tabla", u"Articulos"_s}, {"modelo", QVariant(8108)}}, 0, false, false, {}},
    {"mnuInfHistoricoLotes_Click", "C111", 0, true, "historicoLotes", {}, 0, false, false, {}},
    {"mnuInfAlmDetalleLote_Click", "C111", 0, true, "frmListados", {{"Tabla", u"Articulos por Lotes"_s}, {"modelo", QVariant(8114)}}, 0, false, false, {}},
    {"mnuInfAlmDetalleComposicion_Click", "C111", 0, true, "frmListados", {{"Tabla", u"Articulos Compuestos"_s}, {"modelo", QVariant(8115)}}, 0, false, false, {}},
    {"mnuInfAlmDetalleSerie_Click", "C111", 0, true, "frmListados", {{"Tabla", u"Articulos por Numeros de Serie"_s}, {"modelo", QVariant(8116)}}, 0, false, false, {}},
    {"mnuInfClientesDeudores_Click", "C111", 0, true, "frmListados", {{"Tabla", u"Clientes"_s}, {"modelo", QVariant(8201)}}, 0, false, false, {}},
    {"mnuInfClientesRiesgo_Click", "C111", 0, true, "frmListados", {{"Tabla", u"Clientes"_s}, {"modelo", QVariant(8202)}}, 0, false, false, {}},
    {"mnuInfGrandesClientes_Click", "C111", 0, false, "frmListados347", {{"tipo", u"Cliente"_s}, {"CompraVenta", u"Venta"_s}}, 0, false, true, {}},
    {"mnuInfClientesPago_Click", "C111", 0, true, "frmListados", {{"Tabla", u"Clientes"_s}, {"modelo", QVariant(8205)}}, 0, false, false, {}},
    {"mnuInfClientesZona_Click", "C111", 0, true, "frmListados", {{"Tabla", u"Clientes"_s}, {"modelo", QVariant(8206)}}, 0, false, false, {}},
    {"mnuInfAcreedores_Click", "C111", 0, true, "frmListados", {{"Tabla", u"Proveedores"_s}, {"modelo", QVariant(8301)}}, 0, false, false, {}},
    {"mnuInfGrandesProveedores_Click", "C111", 0, false, "frmListados347", {{"tipo", u"Proveedor"_s}, {"CompraVenta", u"Compra"_s}}, 0, false, true, {}},
    {"mnuInfComprasSeleccion_Click", "C111", 0, true, "frmSeleccionVentas", {{"tipo", u"Compras"_s}}, 0, false, false, {}},
    {"mnuInfComSelFamilia_Click", "C111", 0, true, "frmSeleccionVentas", {{"tipo", u"Compras"_s}, {"modelo", u"Familia"_s}}, 0, false, false, {}},
    {"mnuInfComSelObra_Click", "C111", 0, true, "frmSeleccionObras", {{"tipo", u"Compras"_s}}, 0, false, false, {}},
    {"mnuInfComLoteCaducidad_Click", "C111", 0, true, "frmSeleccionLote", {{"tipo", u"Compras"_s}}, 0, false, false, {}},
    {"mnuInfComLoteFamilia_Click", "C111", 0, true, "frmSeleccionLote", {{"tipo", u"Compras"_s}, {"modelo", u"Familia"_s}}, 0, false, false, {}},
    {"mnuInfComFacturasRecibidas_Click", "C111", 0, true, "frmListados", {{"Tabla", u"Cabecera Facturas de Compra"_s}, {"tabla2", u"Facturas de Compra"_s}, {"modelo", QVariant(8601)}}, 0, false, false, {}},
    {"mnuInfComFacturasRecRecibidas_Click", "C111", 0, true, "frmListados", {{"Tabla", u"Cabecera Facturas Rectificativas de Compra"_s}, {"tabla2", u"Facturas Rectificativas de Compra"_s}, {"modelo", QVariant(8601)}}, 0, false, false, {}},
    {"mnuInfComPolicia_Click", "C111", 0, false, "HistoricoPolicia", {}, 0, false, false, {}},
    {"mnuInfComPoliciaAgrupado_Click", "C111", 0, false, "historicoPoliciaAgrupado", {}, 0, false, false, {}},
    {"mnuInfComAsesoria_Click", "C111", 0, false, "HistoricoAsesoria", {}, 0, false, false, {}},
    {"mnuInfComFacturasDesglose_Click", "C111", 0, true, "frmListados", {{"Tabla", u"Cabecera Facturas de Compra"_s}, {"tabla2", u"Facturas de Compra"_s}, {"modelo", QVariant(8605)}}, 0, false, false, {}},
    {"mnuInfComPedidosPendientes_Click", "C111", 0, true, "frmListados", {{"Tabla", u"Cabecera Pedidos a Proveedores"_s}, {"tabla2", u"Pedidos a Proveedores"_s}, {"modelo", QVariant(8602)}}, 0, false, false, {}},
    {"mnuInfComAlbaPendientes_Click", "C111", 0, true, "frmListados", {{"Tabla", u"Cabecera Albaranes de Compra"_s}, {"tabla2", u"Albaranes de Compra"_s}, {"modelo", QVariant(8603)}}, 0, false, false, {}},
    {"mnuInfComPendPago_Click", "C111", 0, true, "frmListados", {{"Tabla", u"Cabecera Facturas de Compra"_s}, {"tabla2", u"Facturas de Compra"_s}, {"modelo", QVariant(8604)}}, 0, false, false, {}},
    {"mnuInfComPoliciaVentas_Click", "C111", 0, false, "HistoricoPolicia", {{"documento", u"Ventas"_s}}, 0, false, false, {}},
    {"mnuInfComPoliciaAgrupadoVentas_Click", "C111", 0, false, "historicoPoliciaAgrupado", {{"documento", u"Ventas"_s}}, 0, false, false, {}},
    {"mnuInfComAsesoriaVentas_Click", "C111", 0, false, "HistoricoAsesoria", {{"documento", u"Ventas"_s}}, 0, false, false, {}},
    {"mnuInfSituacionCajas_Click", "C111", 0, true, "frmListados", {{"Tabla", u"Cajas"_s}, {"modelo", QVariant(8701)}}, 0, false, false, {}},
    {"mnuInfRecibosMensual_Click", "C111", 0, true, "frmListados", {{"Tabla", u"Recibos de Clientes"_s}, {"modelo", QVariant(8702)}}, 0, false, false, {}},
    {"mnuInfPagosMensual_Click", "C111", 0, true, "frmListados", {{"Tabla", u"Pagos a Proveedores"_s}, {"modelo", QVariant(8704)}}, 0, false, false, {}},
    {"mnuInfPagosPedientes_Click", "C111", 0, true, "frmListados", {{"Tabla", u"Pagos a Proveedores"_s}, {"modelo", QVariant(8705)}}, 0, false, false, {}},
    {"mnuInfListadoLetras_Click", "", 2, true, "frmListados", {{"Tabla", u"Recibos de Clientes"_s}, {"modelo", QVariant(8706)}}, 0, false, false, {}},
    {"mnuInfProveedoresRiesgo_Click", "C111", 0, true, "frmListados", {{"Tabla", u"Proveedores"_s}, {"modelo", QVariant(8302)}}, 0, false, false, {}},
    {"mnuInfProveedoresPago_Click", "C111", 0, true, "frmListados", {{"Tabla", u"Proveedores"_s}, {"modelo", QVariant(8304)}}, 0, false, false, {}},
    {"mnuInfTarifasClientes_Click", "C111", 0, true, "frmListados", {{"Tabla", u"Clientes"_s}, {"modelo", QVariant(8204)}}, 0, false, false, {}},
    {"mnuInfSituacionObras_Click", "C111", 0, true, "frmListados", {{"Tabla", u"Obras"_s}, {"modelo", QVariant(8401)}}, 0, false, false, {}},
    {"mnuInfSituacionEmpleados_Click", "C111", 0, true, "frmListados", {{"Tabla", u"Empleados"_s}, {"modelo", QVariant(8402)}}, 0, false, false, {}},
    {"mnuInfPartesAsistenciaObra_Click", "C111", 0, true, "frmListados", {{"Tabla", u"Cabecera Partes de Asistencia"_s}, {"tabla2", u"Partes de Asistencia"_s}, {"modelo", QVariant(8406)}}, 0, false, false, {}},
    {"mnuInfPartesAsistenciaCliente_Click", "C111", 0, true, "frmListados", {{"Tabla", u"Cabecera Partes de Asistencia"_s}, {"tabla2", u"Partes de Asistencia"_s}, {"modelo", QVariant(8407)}}, 0, false, false, {}},
    {"mnuInfPartesAsistenciaPendientes_Click", "C111", 0, true, "frmListados", {{"Tabla", u"Cabecera Partes de Asistencia"_s}, {"tabla2", u"Partes de Asistencia"_s}, {"modelo", QVariant(8408)}}, 0, false, false, {}},
    {"mnuInfPartesporEmpleado_Click", "C111", 0, true, "frmListados", {{"Tabla", u"Partes de Trabajo"_s}, {"modelo", QVariant(8403)}}, 0, false, false, {}},
    {"mnuInfPartesporObra_Click", "C111", 0, true, "frmListados", {{"Tabla", u"Partes de Trabajo"_s}, {"modelo", QVariant(8404)}}, 0, false, false, {}},
    {"mnuInfPartesporTipo_Click", "C111", 0, true, "frmListados", {{"Tabla", u"Partes de Trabajo"_s}, {"modelo", QVariant(8405)}}, 0, false, false, {}},
    {"mnuInfRanArticulos_Click", "C111", 0, true, "frmListados", {{"Tabla", u"Articulos"_s}, {"modelo", QVariant(8901)}}, 0, false, false, {}},
    {"mnuInfRanArtComprados_Click", "C111", 0, true, "frmListados", {{"Tabla", u"Articulos"_s}, {"modelo", QVariant(8904)}}, 0, false, false, {}},
    {"mnuInfRanClientes_Click", "C111", 0, true, "frmListados", {{"Tabla", u"Clientes"_s}, {"modelo", QVariant(8902)}}, 0, false, false, {}},
    {"mnuInfRanProveedores_Click", "C111", 0, true, "frmListados", {{"Tabla", u"Proveedores"_s}, {"modelo", QVariant(8903)}}, 0, false, false, {}},
    {"mnuInfVentasSeleccion_Click", "C111", 0, true, "frmSeleccionVentas", {{"tipo", u"Ventas"_s}}, 0, false, false, {}},
    {"mnuInfVenSelFamilia_Click", "C111", 0, true, "frmSeleccionVentas", {{"tipo", u"Ventas"_s}, {"modelo", u"Familia"_s}}, 0, false, false, {}},
    {"mnuInfVenSelObra_Click", "C111", 0, true, "frmSeleccionVentas", {{"tipo", u"Ventas"_s}, {"clase", u"Obra"_s}}, 0, false, false, {}},
    {"mnuInfVenSelPedidos_Click", "C111", 0, true, "frmSeleccionVentas", {{"tipo", u"Ventas"_s}, {"clase", u"Pedidos"_s}}, 0, false, false, {}},
    {"mnuInfSelLoteCaducidad_Click", "C111", 0, true, "frmSeleccionLote", {{"tipo", u"Ventas"_s}}, 0, false, false, {}},
    {"mnuInfSelLoteFamilia_Click", "C111", 0, true, "frmSeleccionLote", {{"tipo", u"Ventas"_s}, {"modelo", u"Familia"_s}}, 0, false, false, {}},
    {"mnuInfVenFacturasEmitidas_Click", "C111", 0, true, "frmListados", {{"Tabla", u"Cabecera Facturas de Venta"_s}, {"tabla2", u"Facturas de Venta"_s}, {"modelo", QVariant(8501)}}, 0, false, false, {}},
    {"mnuInfVenFacturasRecEmitidas_Click", "C111", 0, true, "frmListados", {{"Tabla", u"Cabecera Facturas Rectificativas de Venta"_s}, {"tabla2", u"Facturas Rectificativas de Venta"_s}, {"modelo", QVariant(8501)}}, 0, false, false, {}},
    {"mnuInfVenFacturasDesglose_Click", "C111", 0, true, "frmListados", {{"Tabla", u"Cabecera Facturas de Venta"_s}, {"tabla2", u"Facturas de Venta"_s}, {"modelo", QVariant(8509)}}, 0, false, false, {}},
    {"mnuInfVenPresuPendientes_Click", "C111", 0, true, "frmListados", {{"Tabla", u"Cabecera Presupuestos de Venta"_s}, {"tabla2", u"Presupuestos de Venta"_s}, {"modelo", QVariant(8502)}}, 0, false, false, {}},
    {"mnuInfVenProFormaPendientes_Click", "C111", 0, true, "frmListados", {{"Tabla", u"Cabecera Facturas ProForma"_s}, {"tabla2", u"Facturas ProForma"_s}, {"modelo", QVariant(8503)}}, 0, false, false, {}},
    {"mnuInfVenPedidosPendientes_Click", "C111", 0, true, "frmListados", {{"Tabla", u"Cabecera Pedidos de Clientes"_s}, {"tabla2", u"Pedidos de Clientes"_s}, {"modelo", QVariant(8504)}}, 0, false, false, {}},
    {"mnuInfVenAlbaPendientes_Click", "C111", 0, true, "frmListados", {{"Tabla", u"Cabecera Albaranes de Venta"_s}, {"tabla2", u"Albaranes de Venta"_s}, {"modelo", QVariant(8505)}}, 0, false, false, {}},
    {"mnuInfVenPendCobro_Click", "C111", 0, true, "frmListados", {{"Tabla", u"Cabecera Facturas de Venta"_s}, {"tabla2", u"Facturas de Venta"_s}, {"modelo", QVariant(8506)}}, 0, false, false, {}},
    {"mnuInfVenBenAlbaranes_Click", "C111", 0, true, "frmListados", {{"Tabla", u"Cabecera Albaranes de Venta"_s}, {"tabla2", u"Albaranes de Venta"_s}, {"modelo", QVariant(8507)}}, 0, false, false, {}},
    {"mnuInfVenBenFacturas_Click", "C111", 0, true, "frmListados", {{"Tabla", u"Cabecera Facturas de Venta"_s}, {"tabla2", u"Facturas de Venta"_s}, {"modelo", QVariant(8508)}}, 0, false, false, {}},
    {"mnuInfVenMahou_Click", "C111", 0, false, "FrmInformeMahou", {}, 0, false, false, {}},
    {"mnuInfVenFacturasEmitidasLinea_Click", "C111", 0, false, "informeFacturaLineas", {}, 0, false, false, {}},
    {"mnuUtiModArticulos_Click", "C121", 0, true, "frmModificar", {{"Tabla", u"Articulos"_s}}, 0, false, false, {}},
    {"mnuUtiModClientes_Click", "C121", 0, true, "frmModificar", {{"Tabla", u"Clientes"_s}}, 0, false, false, {}},
    {"mnuUtiModProveedores_Click", "C121", 0, true, "frmModificar", {{"Tabla", u"Proveedores"_s}}, 0, false, false, {}},
    {"mnuUtiModRepresentantes_Click", "C121", 0, true, "frmModificar", {{"Tabla", u"Representantes"_s}}, 0, false, false, {}},
    {"mnuUtiModTarifas_Click", "C121", 0, true, "frmModificar", {{"Tabla", u"Articulos"_s}, {"modelo", QVariant(9001)}}, 0, false, false, {}},
    {"mnuUtiModComercial_Click", "C121", 0, true, "frmModificar", {{"Tabla", u"Articulos"_s}, {"modelo", QVariant(9006)}}, 0, false, false, {}},
    {"mnuUtiModBeneficios_Click", "C121", 0, true, "frmModificar", {{"Tabla", u"Articulos"_s}, {"modelo", QVariant(9005)}}, 0, false, false, {}},
    {"mnuUtiModCompuestos_Click", "C121", 0, true, "frmModificar", {{"Tabla", u"Articulos"_s}, {"modelo", QVariant(9002)}}, 0, false, false, {}},
    {"mnuUtiModMantenimiento_Click", "C121", 0, false, "frmArticulosMantenimiento", {}, 0, false, false, {}},
    {"mnuUtiModRegularizacion_Click", "C121", 0, false, "frmArticulosRegularizacion", {}, 0, false, false, {}},
    {"mnuLogAcceso_Click", "C111", 0, false, "FrmHistoricoEntrada", {}, 0, false, false, {}},
    {"mnuUtiOpcionesGenerales_Click", "C151", 0, false, "frmOpcionesGenerales", {}, 0, true, false, {}},
    {"mnuUtiTelefonos_Click", "C141", 0, true, "frmTelefonos", {}, 0, false, false, {}},
    {"mnuUtiFormatosImpresion_Click", "C131", 0, true, "frmFormatosDocumentos", {}, 0, true, false, {}},
    {"mnuUtiFormatosFicheros_Click", "C131", 0, true, "frmFormatosFicheros", {}, 0, false, false, {}},
    {"mnuUtiFormatosEtiquetas_Click", "C131", 0, true, "frmFormatosEtiquetas", {}, 0, false, false, {}},
    {"mnuUtiAgenda_Click", "C141", 0, true, "frmUtiAgenda", {}, 0, false, false, {}},
    {"mnuUtiImportacionDatos_Click", "C141", 0, true, "frmImportacionDatos", {}, 0, false, false, {}},
    {"mnuUtiMensajesSMS_Click", "C111", 0, false, "FrmHistoricoEntrada", {}, 0, false, false, {}},
    {"mnuUtiEnvioEmail_Click", "C141", 0, false, "frmCorreos", {}, 0, true, false, {}},
    {"mnuUtiImportacionDocumentos_Click", "C141", 0, true, "frmImportacionDocumentos", {}, 0, false, false, {}},
    {"mnuUtiImportarExternos_Click", "C141", 0, true, "frmImportarExternos", {}, 0, false, false, {}},
    {"mnuUtiEmisionRecibos_Click", "C141", 0, false, "SepaHistorico", {}, 0, false, false, {}},
    {"mnuUtiEnlaceContaplus_Click", "C141", 0, true, "frmEnlaceContaplus", {}, 0, false, false, {}},
    {"mnuUtiEnlaceContabilidad_Click", "C141", 0, false, "frm_Contasol", {}, 0, false, false, {}},
    {"mnuUtiActualizarPrecios_Click", "C141", 0, true, "frmActualizarPrecios", {}, 0, false, false, {}},
    {"mnuImportarAlmacen_Click", "", 0, false, "FrmImportarAlmacen", {}, 0, false, false, {}},
    {"mnuImportarAgua_Click", "", 0, false, "FrmImportarAgua", {}, 0, false, false, {}},
    {"mnuProFabricacion_Click", "", 0, true, "frmFabricaciones", {}, 0, false, false, {}},
    {"mnuSelUsuario_Click", "", 0, true, "frmSeleccionUsuario", {}, 0, true, true, {}},
    {"mnuLisArticulos_Click", "", 0, true, "frmListados", {{"Tabla", u"Articulos"_s}}, 0, false, false, {}},
    {"mnuLisFamilias_Click", "", 0, true, "frmListados", {{"Tabla", u"Familias"_s}}, 0, false, false, {}},
    {"mnuLisClientes_Click", "", 0, true, "frmListados", {{"Tabla", u"Clientes"_s}}, 0, false, false, {}},
    {"mnuLisProveedores_Click", "", 0, true, "frmListados", {{"Tabla", u"Proveedores"_s}}, 0, false, false, {}},
    {"mnuLisRepresentantes_Click", "", 0, true, "frmListados", {{"Tabla", u"Representantes"_s}}, 0, false, false, {}},
    {"mnuLisOfertas_Click", "", 0, true, "frmListados", {{"Tabla", u"Ofertas"_s}}, 0, false, false, {}},
    {"mnuLisFormasPago_Click", "", 0, true, "frmListados", {{"Tabla", u"Formas de Pago"_s}}, 0, false, false, {}},
    {"mnuLisTiposImpuestos_Click", "", 0, true, "frmListados", {{"Tabla", u"Tipos de Impuestos"_s}}, 0, false, false, {}},
    {"mnuLisZonas_Click", "", 0, true, "frmListados", {{"Tabla", u"Zonas"_s}}, 0, false, false, {}},
    {"mnuLisObras_Click", "", 0, true, "frmListados", {{"Tabla", u"Obras"_s}}, 0, false, false, {}},
    {"mnuLisEmpleados_Click", "", 0, true, "frmListados", {{"Tabla", u"Empleados"_s}}, 0, false, false, {}},
    {"mnuLisPartesAsistencia_Click", "", 0, true, "frmListados", {{"Tabla", u"Cabecera Partes de Asistencia"_s}, {"tabla2", u"Partes de Asistencia"_s}}, 0, false, false, {}},
    {"mnuLisPartesTrabajo_Click", "", 0, true, "frmListados", {{"Tabla", u"Partes de Trabajo"_s}}, 0, false, false, {}},
    {"mnuLisTiposTrabajos_Click", "", 0, true, "frmListados", {{"Tabla", u"Tipos de Trabajos"_s}}, 0, false, false, {}},
    {"mnuLisFabricaciones_Click", "", 0, true, "frmListados", {{"Tabla", u"Fabricaciones"_s}}, 0, false, false, {}},
    {"mnuLisPresupuestos_Click", "", 0, true, "frmListados", {{"Tabla", u"Cabecera Presupuestos de Venta"_s}, {"tabla2", u"Presupuestos de Venta"_s}}, 0, false, false, {}},
    {"mnuLisProForma_Click", "", 0, true, "frmListados", {{"Tabla", u"Cabecera Facturas ProForma"_s}, {"tabla2", u"Facturas ProForma"_s}}, 0, false, false, {}},
    {"mnuLisPedidosClientes_Click", "", 0, true, "frmListados", {{"Tabla", u"Cabecera Pedidos de Clientes"_s}, {"tabla2", u"Pedidos de Clientes"_s}}, 0, false, false, {}},
    {"mnuLisAlbaranesVenta_Click", "", 0, true, "frmListados", {{"Tabla", u"Cabecera Albaranes de Venta"_s}, {"tabla2", u"Albaranes de Venta"_s}}, 0, false, false, {}},
    {"mnuLisFacturasVenta_Click", "", 0, true, "frmListados", {{"Tabla", u"Cabecera Facturas de Venta"_s}, {"tabla2", u"Facturas de Venta"_s}}, 0, false, false, {}},
    {"mnuLisFacturasVentaRestificativa_Click", "", 0, true, "frmListados", {{"Tabla", u"Cabecera Facturas Rectificativas de Venta"_s}, {"tabla2", u"Facturas Rectificativas de Venta"_s}}, 0, false, false, {}},
    {"mnuLisNotasVenta_Click", "", 0, true, "frmListados", {{"Tabla", u"Cabecera Notas de Venta"_s}, {"tabla2", u"Notas de Venta"_s}}, 0, false, false, {}},
    {"mnuLisPedidosProveedores_Click", "", 0, true, "frmListados", {{"Tabla", u"Cabecera Pedidos a Proveedores"_s}, {"tabla2", u"Pedidos a Proveedores"_s}}, 0, false, false, {}},
    {"mnuLisAlbaranesCompra_Click", "", 0, true, "frmListados", {{"Tabla", u"Cabecera Albaranes de Compra"_s}, {"tabla2", u"Albaranes de Compra"_s}}, 0, false, false, {}},
    {"mnuLisFacturasCompra_Click", "", 0, true, "frmListados", {{"Tabla", u"Cabecera Facturas de Compra"_s}, {"tabla2", u"Facturas de Compra"_s}}, 0, false, false, {}},
    {"mnuLisFacturasRectificativasCompra_Click", "", 0, true, "frmListados", {{"Tabla", u"Cabecera Facturas Rectificativas de Compra"_s}, {"tabla2", u"Facturas Rectificativas de Compra"_s}}, 0, false, false, {}},
    {"mnuLisNotasCompra_Click", "", 0, true, "frmListados", {{"Tabla", u"Cabecera Notas de Compra"_s}, {"tabla2", u"Notas de Compra"_s}}, 0, false, false, {}},
    {"mnuLisCajas_Click", "", 1, true, "frmListados", {{"Tabla", u"Cajas"_s}}, 0, false, false, {}},
    {"mnuLisRecibos_Click", "", 1, true, "frmListados", {{"Tabla", u"Recibos de Clientes"_s}}, 0, false, false, {}},
    {"mnuLisIngresos_Click", "", 1, true, "frmListados", {{"Tabla", u"Ingresos"_s}}, 0, false, false, {}},
    {"mnuLisCobrosNotas_Click", "", 1, true, "frmListados", {{"Tabla", u"Cobros de Notas de Venta"_s}}, 0, false, false, {}},
    {"mnuLisPagosProveedores_Click", "", 1, true, "frmListados", {{"Tabla", u"Pagos a Proveedores"_s}}, 0, false, false, {}},
    {"mnuLisPagosRepresentantes_Click", "", 1, true, "frmListados", {{"Tabla", u"Pagos a Representantes"_s}}, 0, false, false, {}},
    {"mnuLisPagosEmpleados_Click", "", 1, true, "frmListados", {{"Tabla", u"Pagos a Empleados"_s}}, 0, false, false, {}},
    {"mnuLisGastos_Click", "", 1, true, "frmListados", {{"Tabla", u"Gastos"_s}}, 0, false, false, {}},
    {"mnuLisPagosNotas_Click", "", 1, true, "frmListados", {{"Tabla", u"Pagos de Notas de Compra"_s}}, 0, false, false, {}},
    {"mnuLisEtiArticulos_Click", "C101", 0, false, "frmImprimirEtiArticulos", {{"Tabla", u"Articulos"_s}, {"CodigoRegistro", u""_s}}, 0, false, false, {}},
    {"mnuLisEtiClientes_Click", "C101", 0, false, "frmImprimirEtiquetas", {{"Tabla", u"Clientes"_s}, {"CodigoRegistro", u""_s}}, 0, true, false, {}},
    {"mnuLisEtiProveedores_Click", "C101", 0, false, "frmImprimirEtiquetas", {{"Tabla", u"Proveedores"_s}, {"CodigoRegistro", u""_s}}, 0, true, false, {}},
    {"mnuLisEtiRepresentantes_Click", "C101", 0, false, "frmImprimirEtiquetas", {{"Tabla", u"Representantes"_s}, {"CodigoRegistro", u""_s}}, 0, true, false, {}},
    {"mnuLisEtiEmpleados_Click", "C101", 0, false, "frmImprimirEtiquetas", {{"Tabla", u"Empleados"_s}, {"CodigoRegistro", u""_s}}, 0, true, false, {}},
    {"mnuLisEtiSolo_Click", "C101", 0, false, "frmEtiquetas", {{"Tabla", u"Solo"_s}}, 0, false, false, {}},
    {"mnuRecibosPendientes_Click", "C111", 0, true, "frmListados", {{"Tabla", u"Recibos de Clientes"_s}, {"modelo", QVariant(8703)}}, 0, false, false, {}},
    {"mnuControlPresencia_Click", "", 0, false, "frmControlPresencia", {}, 0, true, false, {}},
    };
    return filas;
}

const FilaComando* fila_comando(const QString& nombre) {
    static const QHash<QString, const FilaComando*> indice = [] {
        QHash<QString, const FilaComando*> h;
        for (const FilaComando& f : filas_comandos()) h.insert(QString::fromLatin1(f.nombre), &f);
        return h;
    }();
    return indice.value(nombre, nullptr);
}

bool guarda_clave_opcion(int nivel, const QString& titulo) {
    const QString guardada = GetSetting(u"Opciones"_s, u"Contraseña"_s + QString::number(nivel));
    if (guardada.isEmpty()) return true;
    // Accepted passwords are remembered in memory for the run, never in a setting: a crash would
    // have left them unlocking the next run.
    const QString ambito = u"opcion:"_s + QString::number(nivel) + u":"_s + guardada;
    if (clave_aceptada(ambito)) return true;
    const QString respuesta = pedir_dato(u"Introduzca la contraseña para esta opción."_s, titulo, {});
    if (respuesta.isEmpty() || !clave_coincide(guardada, respuesta)) {
        MsgBox(u"Contraseña incorrecta. Acceso denegado."_s, Botones::Aceptar, Icono::Informacion, titulo);
        return false;
    }
    recuerda_clave_aceptada(ambito);
    return true;
}

bool comprueba_derecho(const char* derecho) {
    if (!derecho || !*derecho) return true;
    if (permiso_usuario(estado().UsuarioActual, QString::fromLatin1(derecho))) return true;
    muestra_sin_permiso();
    return false;
}

}  // namespace tarnex
