#include "ui/main/RibbonPrincipal.h"

#include "core/config/Configuracion.h"
#include "ui/controls/ACPRibbon.h"
#include "ui/controls/ListaImagenes.h"

#include <QHash>
#include <QImage>
#include <QPainter>
#include <QSvgRenderer>
#include <map>
#include <vector>

using namespace Qt::StringLiterals;

static void inicia_recursos_principal() { Q_INIT_RESOURCE(principal); }

namespace tarnex {

namespace {

struct Fila {
    const char* grupo;
    QString titulo;
    qint16 imagen;
    bool mas;
    QString ayuda;      // empty: made from the caption
    const char* comando;
    bool solo_b;
};

struct Tabla {
    const char* pagina;
    std::vector<Fila> filas;
};

// Every button of every page in the order of adding (the main ribbon's access log aside, see
// ribbon_principal).
const std::vector<Tabla>& tablas() {
    static const std::vector<Tabla> t = {
    {"Ribbon0", {
        {"1", u"&1. Selección\r\nde empresa"_s, 1, false, {}, "mnuEmpSeleccion_Click", false},
        {"1", u"&2. Datos\r\nempresa"_s, 2, false, {}, "mnuFicEmpresas_Click", false},
        {"1", u"&3. Crear\r\nNueva Empresa"_s, 3, false, {}, "mnuEmpCrearNueva_Click", false},
        {"1", u"&4. Eliminar\r\nEmpresa"_s, 4, false, {}, "mnuEmpEliminar_Click", false},
        {"2", u"&5. Selección\r\nde Usuario"_s, 5, false, {}, "mnuSelUsuario_Click", false},
        {"3", u"&6. Copias\r\nde Seguridad"_s, 6, false, {}, "mnuFicCopiasSeguridad_Click", false},
        {"3", u"&7. Gestor\r\nde Bases de Datos"_s, 7, false, {}, "mnuFicGestorDatos_Click", false},
        {"4", u"&8. Salir"_s, 8, false, {}, "mnuFicSalir_Click", false},
        {"5", u"&1. Artículos"_s, 9, false, {}, "mnuFicArticulos_Click", false},
        {"5", u"&2. Familias\r\nde Artículos"_s, 10, false, {}, "mnuFicFamilias_Click", false},
        {"5", u"&3. Epigrafes\r\nde Artículos"_s, 10, false, u"3. Epigrafes"_s, "mnuFicEpigrafes_Click", false},
        {"6", u"&4. Clientes"_s, 11, false, {}, "mnuFicClientes_Click", false},
        {"6", u"&5. Proveedores"_s, 12, false, {}, "mnuFicProveedores_Click", false},
        {"6", u"&6. Representantes"_s, 13, false, {}, "mnuFicRepresentantes_Click", false},
        {"7", u"&7. Ofertas"_s, 14, false, {}, "mnuFicOfertas_Click", false},
        {"7", u"&8. Formas\r\nde Pago"_s, 15, false, {}, "mnuFicFormasPago_Click", false},
        {"7", u"&9. Tipos\r\nde Impuestos"_s, 16, false, {}, "mnuFicTiposImpuestos_Click", false},
        {"7", u"&A. Zonas"_s, 17, false, {}, "mnuFicZonas_Click", false},
        {"7", u"&B. Tabla\r\nde Descuentos"_s, 18, false, {}, "mnuFicTablaDescuentos_Click", false},
        {"7", u"&C. Codigos BIC"_s, 55, false, {}, "mnuFicCodigosBIC_Click", false},
        {"7", u"&D. Serie Facturacion"_s, 55, false, {}, "mnuSerieFac_Click", false},
        {"8", u"&D. Usuarios"_s, 19, false, {}, "mnuFicUsuarios_Click", false},
        {"9", u"&1. Obras"_s, 20, false, {}, "mnuFicObras_Click", false},
        {"9", u"&2. Empleados"_s, 21, false, {}, "mnuFicEmpleados_Click", false},
        {"9", u"&3. Partes\r\nde Asistencia"_s, 22, false, {}, "mnuFicPartesAsistencia_Click", false},
        {"9", u"&4. Partes\r\nde Trabajo"_s, 23, false, {}, "mnuFicPartesTrabajo_Click", false},
        {"9", u"&5. Tipos\r\nde Trabajos"_s, 24, false, {}, "mnuFicTiposTrabajos_Click", false},
        {"10", u"&6. Fabricación\r\nde Artículos Compuestos"_s, 25, false, {}, "mnuProFabricacion_Click", false},
        {"11", u"&1. Presupuestos\r\nde Venta"_s, 26, false, {}, "mnuVenPresupuestos_Click", false},
        {"11", u"&2. Facturas\r\nProForma"_s, 27, false, {}, "mnuVenProForma_Click", false},
        {"11", u"&3. Pedidos\r\nde Clientes"_s, 28, false, {}, "mnuVenPedidos_Click", false},
        {"11", u"&4. Servir\r\nPedidos\r\nde Clientes"_s, 29, false, {}, "mnuVenServirPedidos_Click", false},
        {"11", u"&5. Albaranes\r\nde Venta"_s, 30, false, {}, "mnuVenAlbaranes_Click", false},
        {"11", u"&6. Facturas\r\nde Venta"_s, 31, false, {}, "mnuVenFacturas_Click", false},
        {"11", u"&6. Facturas\r\nde Venta\r\nPeriodica"_s, 31, false, {}, "mnuVenFacturasPeriodica_Click", false},
        {"12", u"&7. Facturas\r\nRectificativas\r\nde Venta"_s, 32, false, {}, "mnuVenFacturasRectificativas_Click", false},
        {"12", u"&8. Facturar\r\nun cliente"_s, 33, false, {}, "mnuVenFacCliente_Click", false},
        {"12", u"&9. Facturación\r\nGeneral"_s, 34, false, {}, "mnuVenFacGeneral_Click", false},
        {"12", u"&A. Duplicar\r\nFacturas"_s, 35, false, {}, "mnuVenDuplicarFacturas_Click", false},
        {"13", u"&B. Notas\r\nde Venta"_s, 36, false, {}, "mnuVenNotas_Click", true},
        {"14", u"&1. Pedidos\r\na Proveedores"_s, 37, false, {}, "mnuComPedidos_Click", false},
        {"14", u"&2. Recibir\r\nPedidos de Proveedores"_s, 38, false, {}, "mnuComRecibirPedidos_Click", false},
        {"14", u"&3. Albaranes\r\nde Compra"_s, 39, false, {}, "mnuComAlbaranes_Click", false},
        {"14", u"&4. Facturas\r\nde Compra"_s, 40, false, {}, "mnuComFacturas_Click", false},
        {"15", u"&5. Facturas\r\nRectificativas\r\nde Compra"_s, 41, false, {}, "mnuComFacturasRectificativas_Click", false},
        {"15", u"&6. Registrar\r\n Albaranes de Compra"_s, 42, false, u"6. Registrar Albaranes de Compra"_s, "mnuComRegistrar_Click", false},
        {"16", u"&7. Notas\r\nde Compra"_s, 43, false, {}, "mnuComNotas_Click", true},
        {"17", u"&1. Cajas"_s, 44, false, {}, "mnuFicCajas_Click", false},
        {"18", u"&2. Recibos\r\nde Clientes"_s, 45, false, {}, "mnuFicRecibos_Click", false},
        {"18", u"&3. Ingresos"_s, 46, false, {}, "mnuFicIngresos_Click", false},
        {"18", u"&4. Cobros\r\nde Notas de Venta"_s, 47, false, {}, "mnuFicCobrosNotas_Click", true},
        {"18", u"&5. Pagos\r\na Proveedores"_s, 48, false, {}, "mnuFicPagosProveedores_Click", false},
        {"18", u"&6. Pagos\r\na Representantes"_s, 49, false, {}, "mnuFicPagosRepresentantes_Click", false},
        {"18", u"&7. Pagos\r\na Empleados"_s, 50, false, {}, "mnuFicPagosEmpleados_Click", false},
        {"19", u"&8. Gastos"_s, 51, false, {}, "mnuFicGastos_Click", false},
        {"19", u"&9. Pagos\r\nde Notas de Compra"_s, 52, false, {}, "mnuFicPagosNotas_Click", true},
        {"19", u"&A. Parte Diario,\r\nMensual y Anual"_s, 53, false, {}, "mnuFicParteDiario_Click", false},
        {"20", u"&1. Fichero"_s, 54, true, {}, "RibbonListadosFichero", false},
        {"20", u"&2. Producción"_s, 55, true, {}, "RibbonListadosProduccion", false},
        {"20", u"&3. Ventas"_s, 56, true, {}, "RibbonListadosVentas", false},
        {"20", u"&4. Compras"_s, 57, true, {}, "RibbonListadosCompras", false},
        {"20", u"&5. Tesorería"_s, 58, true, {}, "RibbonListadosTesoreria", false},
        {"20", u"&6. Etiquetas"_s, 59, true, {}, "RibbonListadosEtiquetas", false},
        {"20", u"&7. Personalizados ... "_s, 60, false, {}, "mnuLisPersonalizados_Click", false},
        {"20", u"&9. Log Acceso"_s, 70, true, {}, "mnuLogAcceso_Click", false},
        {"21", u"&1. Almacén"_s, 61, true, {}, "RibbonInformesAlmacen", false},
        {"21", u"&2. Clientes"_s, 62, true, {}, "RibbonInformesClientes", false},
        {"21", u"&3. Proveedores"_s, 63, true, {}, "RibbonInformesProveedores", false},
        {"21", u"&4. Producción"_s, 64, true, {}, "RibbonInformesProduccion", false},
        {"21", u"&5. Ventas"_s, 65, true, {}, "RibbonInformesVentas", false},
        {"21", u"&6. Compras"_s, 66, true, {}, "RibbonInformesCompras", false},
        {"21", u"&7. Tesorería"_s, 67, true, {}, "RibbonInformesTesoreria", false},
        {"21", u"&8. Rankings"_s, 68, true, {}, "RibbonInformesRankings", false},
        {"22", u"&1.\r\nConfiguración"_s, 69, false, {}, "mnuUtiOpcionesGenerales_Click", false},
        {"22", u"&2. Formatos\r\nImpresión\r\nDocumentos"_s, 70, false, u"2. Formatos de Impresión de Documentos"_s, "mnuUtiFormatosImpresion_Click", false},
        {"22", u"&3. Formatos\r\nImpresión\r\nFicheros"_s, 71, false, u"3. Formatos de Impresión de Ficheros"_s, "mnuUtiFormatosFicheros_Click", false},
        {"22", u"&4. Formatos\r\nImpresión\r\nEtiquetas"_s, 72, false, u"4. Formatos de Impresión de Etiquetas"_s, "mnuUtiFormatosEtiquetas_Click", false},
        {"22", u"&5. Modificaciones"_s, 73, true, {}, "RibbonModificaciones", false},
        {"22", u"&6. Teléfonos"_s, 74, false, {}, "mnuUtiTelefonos_Click", false},
        {"22", u"&7. Agenda"_s, 75, false, {}, "mnuUtiAgenda_Click", false},
        {"22", u"&8. Importación\r\nDatos\r\notras Empresas"_s, 76, false, u"8. Importación de Datos de otras Empresas"_s, "mnuUtiImportacionDatos_Click", false},
        {"22", u"&9.\r\nSMS"_s, 77, false, u"9. Enviar Mensajes SMS"_s, "mnuUtiMensajesSMS_Click", false},
        {"22", u"&A.\r\nE-mails"_s, 78, false, u"A. Envío de e-mails"_s, "mnuUtiEnvioEmail_Click", false},
        {"22", u"&B. Importación\r\nDocumentos"_s, 79, false, u"B. Importación de Documentos"_s, "mnuUtiImportacionDocumentos_Click", false},
        {"22", u"&C. Importación\r\nDatos Externos"_s, 80, false, u"C. Importación de Datos Externos"_s, "mnuUtiImportarExternos_Click", false},
        {"22", u"&D. Emisión\r\nRecibos Banco\r\nnorma 19"_s, 81, false, u"D. Emisión de Recibos para Banco según norma 19"_s, "mnuUtiEmisionRecibos_Click", false},
        {"22", u"&E. Enlace\r\nContaPlus"_s, 82, false, u"E. Enlace a ContaPlus"_s, "mnuUtiEnlaceContaplus_Click", false},
        {"22", u"&E. Enlace\r\nContabilidad"_s, 82, false, u"E. Enlace a Contabilidad"_s, "mnuUtiEnlaceContabilidad_Click", false},
        {"22", u"&F. Actualizar\r\nPrecios"_s, 83, false, {}, "mnuUtiActualizarPrecios_Click", false},
        {"22", u"&G Importar Almacen"_s, 85, false, u"Importar Almacen"_s, "mnuImportarAlmacen_Click", false},
        {"22", u"&H Importar Agua"_s, 85, false, u"Importar Agua"_s, "mnuImportarAgua_Click", false},
        {"22", u"Emisión de Recibos"_s, 81, false, {}, "mnuUtiEmisionRecibosBanco_Click", false},
        {"23", u"&1. Cerrar todas"_s, 84, false, {}, "mnuVenOrganizar_Click", false},
        {"24", u"&1. Asistencia Remota"_s, 86, false, {}, "mnuAyuConexion_Click", false},
        {"24", u"&2. Acerca de"_s, 87, false, {}, "mnuAyuAcerca_Click", false},
        {"24", u"&3. Puesto en red"_s, 86, false, {}, "mnuPuestoRed_Click", false},
    }},
    {"RibbonListadosFichero", {
        {"1", u"&1. Artículos"_s, 1, false, {}, "mnuLisArticulos_Click", false},
        {"1", u"&2. Familias de Artículos"_s, 2, false, {}, "mnuLisFamilias_Click", false},
        {"1", u"&3. Clientes"_s, 3, false, {}, "mnuLisClientes_Click", false},
        {"1", u"&4. Proveedores"_s, 4, false, {}, "mnuLisProveedores_Click", false},
        {"1", u"&5. Representantes"_s, 5, false, {}, "mnuLisRepresentantes_Click", false},
        {"1", u"&6. Ofertas"_s, 6, false, {}, "mnuLisOfertas_Click", false},
        {"1", u"&7. Formas\r\nde Pago"_s, 7, false, {}, "mnuLisFormasPago_Click", false},
        {"1", u"&8. Tipos\r\nde Impuestos"_s, 8, false, {}, "mnuLisTiposImpuestos_Click", false},
        {"1", u"&9. Zonas"_s, 9, false, {}, "mnuLisZonas_Click", false},
        {"2", u"&Volver"_s, 10, false, {}, "RegresarRibbon0conTab6", false},
    }},
    {"RibbonListadosProduccion", {
        {"1", u"&1. Obras"_s, 1, false, {}, "mnuLisObras_Click", false},
        {"1", u"&2. Empleados"_s, 2, false, {}, "mnuLisEmpleados_Click", false},
        {"1", u"&3. Partes\r\nde Asistencia"_s, 3, false, {}, "mnuLisPartesAsistencia_Click", false},
        {"1", u"&4. Partes\r\nde Trabajo"_s, 4, false, {}, "mnuLisPartesTrabajo_Click", false},
        {"1", u"&5. Tipos\r\nde Trabajos"_s, 5, false, {}, "mnuLisTiposTrabajos_Click", false},
        {"1", u"&6. Fabricaciones"_s, 6, false, {}, "mnuLisFabricaciones_Click", false},
        {"2", u"&Volver"_s, 7, false, {}, "RegresarRibbon0conTab6", false},
    }},
    {"RibbonListadosVentas", {
        {"1", u"&1. Presupuestos\r\nde Venta"_s, 1, false, {}, "mnuLisPresupuestos_Click", false},
        {"1", u"&2. Facturas\r\nProForma"_s, 2, false, {}, "mnuLisProForma_Click", false},
        {"1", u"&3. Pedidos de Clientes"_s, 3, false, {}, "mnuLisPedidosClientes_Click", false},
        {"1", u"&4. Albaranes\r\nde Venta"_s, 4, false, {}, "mnuLisAlbaranesVenta_Click", false},
        {"1", u"&5. Facturas\r\nde Venta"_s, 5, false, {}, "mnuLisFacturasVenta_Click", false},
        {"1", u"&6. Facturas Rectificativas\r\nde Venta"_s, 5, false, {}, "mnuLisFacturasVentaRestificativa_Click", false},
        {"1", u"&7. Notas\r\nde Venta"_s, 6, false, {}, "mnuLisNotasVenta_Click", true},
        {"2", u"&Volver"_s, 7, false, {}, "RegresarRibbon0conTab6", false},
    }},
    {"RibbonListadosCompras", {
        {"1", u"&1. Pedidos\r\na Proveedores"_s, 1, false, {}, "mnuLisPedidosProveedores_Click", false},
        {"1", u"&2. Albaranes\r\nde Compra"_s, 2, false, {}, "mnuLisAlbaranesCompra_Click", false},
        {"1", u"&3. Facturas\r\nde Compra"_s, 3, false, {}, "mnuLisFacturasCompra_Click", false},
        {"1", u"&3. Facturas Rectificativas \r\nde Compra"_s, 3, false, u"4. Facturas Rectificativas de Compra"_s, "mnuLisFacturasRectificativasCompra_Click", false},
        {"1", u"&4. Notas de Compra"_s, 4, false, {}, "mnuLisNotasCompra_Click", true},
        {"2", u"&Volver"_s, 5, false, {}, "RegresarRibbon0conTab6", false},
    }},
    {"RibbonListadosTesoreria", {
        {"1", u"&1. Cajas"_s, 1, false, {}, "mnuLisCajas_Click", false},
        {"1", u"&2. Recibos\r\nde Clientes"_s, 2, false, {}, "mnuLisRecibos_Click", false},
        {"1", u"&3. Ingresos"_s, 3, false, {}, "mnuLisIngresos_Click", false},
        {"1", u"&4. Cobros\r\nde Notas de Venta"_s, 4, false, {}, "mnuLisCobrosNotas_Click", true},
        {"1", u"&5. Pagos\r\na Proveedores"_s, 5, false, {}, "mnuLisPagosProveedores_Click", false},
        {"1", u"&6. Pagos\r\na Representantes"_s, 6, false, {}, "mnuLisPagosRepresentantes_Click", false},
        {"1", u"&7. Pagos\r\na Empleados"_s, 7, false, {}, "mnuLisPagosEmpleados_Click", false},
        {"1", u"&8. Gastos"_s, 8, false, {}, "mnuLisGastos_Click", false},
        {"1", u"&9. Pagos\r\nde Notas de Compra"_s, 9, false, {}, "mnuLisPagosNotas_Click", true},
        {"2", u"&Volver"_s, 10, false, {}, "RegresarRibbon0conTab6", false},
    }},
    {"RibbonListadosEtiquetas", {
        {"1", u"&1. Artículos"_s, 1, false, {}, "mnuLisEtiArticulos_Click", false},
        {"1", u"&2. Clientes"_s, 2, false, {}, "mnuLisEtiClientes_Click", false},
        {"1", u"&3. Proveedores"_s, 3, false, {}, "mnuLisEtiProveedores_Click", false},
        {"1", u"&4. Representantes"_s, 4, false, {}, "mnuLisEtiRepresentantes_Click", false},
        {"1", u"&5. Empleados"_s, 5, false, {}, "mnuLisEtiEmpleados_Click", false},
        {"1", u"&6. Solo Texto"_s, 6, false, {}, "mnuLisEtiSolo_Click", false},
        {"2", u"&Volver"_s, 7, false, {}, "RegresarRibbon0conTab6", false},
    }},
    {"RibbonInformesAlmacen", {
        {"1", u"&1. Inventario\r\nvalorado por\r\ncoste promedio"_s, 1, false, {}, "mnuInfAlmInventario1_Click", false},
        {"1", u"&2. Inventario\r\nvalorado por\r\núltimo precio coste"_s, 2, false, {}, "mnuInfAlmInventario2_Click", false},
        {"1", u"&3. Inventario\r\npor Cajas"_s, 3, false, {}, "mnuInfAlmInventario3_Click", false},
        {"1", u"&4. Inventario\r\npor Peso"_s, 4, false, {}, "mnuInfAlmInventario4_Click", false},
        {"1", u"&5. Ubicación\r\nde Artículos"_s, 5, false, {}, "mnuInfAlmUbicacion_Click", false},
        {"1", u"&6. Tarifas\r\nde Precios"_s, 6, false, {}, "mnuInfAlmTarifas_Click", false},
        {"1", u"&7. Artículos\r\nbajo mínimo por Familia"_s, 7, false, {}, "mnuInfAlmBajoMinimo1_Click", false},
        {"1", u"&8. Artículos\r\nbajo mínimo por Proveedor"_s, 8, false, {}, "mnuInfAlmBajoMinimo2_Click", false},
        {"2", u"&Volver"_s, 15, false, u"Volver"_s, "RegresarRibbon0conTab7", false},
        {"3", u"&9. Artículos\r\nsobre máximo por Familia"_s, 9, false, {}, "mnuInfAlmSobreMaximo_Click", false},
        {"3", u"&A. Artículos\r\ncon Stock"_s, 10, false, {}, "mnuInfAlmArticulosStock_Click", false},
        {"3", u"&B. Variación\r\nde Stock"_s, 11, false, {}, "mnuInfAlmVariacionStock_Click", false},
        {"3", u"&C. Tarifas\r\nde Mano de Obra"_s, 12, false, {}, "mnuInfAlmManoObra_Click", false},
        {"3", u"&D. Artículos\r\nCaducados"_s, 13, false, {}, "mnuInfAlmCaducados_Click", false},
        {"3", u"&E. Beneficio\r\nde Artículos\r\npor &Familia"_s, 14, false, u"E. Beneficio de Artículos por &Familia"_s, "mnuInfBeneficioArtGenero_Click", false},
        {"3", u"&F. Historico Lotes"_s, 15, false, {}, "mnuInfHistoricoLotes_Click", false},
        {"4", u"&Volver"_s, 15, false, u"Volver"_s, "RegresarRibbon0conTab7", false},
    }},
    {"RibbonInformesClientes", {
        {"1", u"&1. Clientes\r\nDeudores"_s, 1, false, {}, "mnuInfClientesDeudores_Click", false},
        {"1", u"&2. Clientes\r\nque superan\r\nsu Riesgo Máximo"_s, 2, false, {}, "mnuInfClientesRiesgo_Click", false},
        {"1", u"&3. Grandes\r\nClientes"_s, 3, false, {}, "mnuInfGrandesClientes_Click", false},
        {"1", u"&4. Tarifas\r\nde Clientes"_s, 4, false, {}, "mnuInfTarifasClientes_Click", false},
        {"1", u"&5. Clientes\r\npor Forma de Pago"_s, 5, false, {}, "mnuInfClientesPago_Click", false},
        {"1", u"&6. Clientes\r\npor Zona"_s, 6, false, {}, "mnuInfClientesZona_Click", false},
        {"2", u"&Volver"_s, 7, false, {}, "RegresarRibbon0conTab7", false},
    }},
    {"RibbonInformesProveedores", {
        {"1", u"&1. Proveedores\r\nAcreedores"_s, 1, false, {}, "mnuInfAcreedores_Click", false},
        {"1", u"&2. Proveedores\r\nque hemos superado\r\nsu Riesgo"_s, 2, false, {}, "mnuInfProveedoresRiesgo_Click", false},
        {"1", u"&3. Grandes\r\nProveedores"_s, 3, false, {}, "mnuInfGrandesProveedores_Click", false},
        {"1", u"&4. Proveedores\r\npor Forma de Pago"_s, 4, false, {}, "mnuInfProveedoresPago_Click", false},
        {"2", u"&Volver"_s, 5, false, {}, "RegresarRibbon0conTab7", false},
    }},
    {"RibbonInformesProduccion", {
        {"1", u"&1. Situación\r\nde Obras"_s, 1, false, {}, "mnuInfSituacionObras_Click", false},
        {"1", u"&2. Situación\r\nde Empleados"_s, 2, false, {}, "mnuInfSituacionEmpleados_Click", false},
        {"1", u"&3. Partes\r\nde Asistencia por Obra"_s, 3, false, {}, "mnuInfPartesAsistenciaObra_Click", false},
        {"1", u"&4. Partes\r\nde Asistencia por Cliente"_s, 4, false, {}, "mnuInfPartesAsistenciaCliente_Click", false},
        {"1", u"&5. Partes\r\nde Asistencia Pendientes"_s, 5, false, {}, "mnuInfPartesAsistenciaPendientes_Click", false},
        {"1", u"&6. Partes\r\nde Trabajo por Empleado"_s, 6, false, {}, "mnuInfPartesporEmpleado_Click", false},
        {"1", u"&7. Partes\r\nde Trabajo por Obra"_s, 7, false, {}, "mnuInfPartesporObra_Click", false},
        {"1", u"&8. Partes\r\nde Trabajo\r\npor Tipo de Trabajo"_s, 8, false, {}, "mnuInfPartesporTipo_Click", false},
        {"2", u"&Volver"_s, 9, false, {}, "RegresarRibbon0conTab7", false},
    }},
    {"RibbonInformesVentas", {
        {"1", u"&1. Selección\r\nde Ventas\r\npor Artículo"_s, 1, false, {}, "mnuInfVentasSeleccion_Click", false},
        {"1", u"&2. Selección\r\nde Ventas\r\npor Familia"_s, 2, false, {}, "mnuInfVenSelFamilia_Click", false},
        {"1", u"&3. Selección\r\nde Ventas\r\npor Obra"_s, 3, false, {}, "mnuInfVenSelObra_Click", false},
        {"1", u"&4. Selección\r\nde Pedidos\r\nde Venta"_s, 4, false, {}, "mnuInfVenSelPedidos_Click", false},
        {"1", u"&5. Detalle de\r\nVentas\r\npor Lote y Caducidad"_s, 5, false, {}, "mnuInfSelLoteCaducidad_Click", false},
        {"1", u"&6. Detalle\r\nde Ventas por Lote,\r\nCaducidad y Familia"_s, 6, false, {}, "mnuInfSelLoteFamilia_Click", false},
        {"1", u"&7. Libro de\r\nFacturas\r\nEmitidas"_s, 7, false, {}, "mnuInfVenFacturasEmitidas_Click", false},
        {"1", u"&8. Libro de\r\nFacturas Rec.\r\nEmitidas"_s, 7, false, u"8. Libro de Facturas Rectificativas Emitidas"_s, "mnuInfVenFacturasRecEmitidas_Click", false},
        {"1", u"&9. Facturas\r\nEmitidas con desglose\r\nde IVA y RE"_s, 9, false, {}, "mnuInfVenFacturasDesglose_Click", false},
        {"1", u"&A. Presupuestos\r\nPendientes"_s, 9, false, {}, "mnuInfVenPresuPendientes_Click", false},
        {"1", u"&B. Informe \r\nReciclaje"_s, 9, false, {}, "mnuInfComPoliciaVentas_Click", false},
        {"1", u"&C. Informe \r\nReciclaje Agrupado"_s, 9, false, {}, "mnuInfComPoliciaAgrupadoVentas_Click", false},
        {"1", u"&C. Informe \r\nReciclaje Asesoria"_s, 9, false, {}, "mnuInfComAsesoriaVentas_Click", false},
        {"2", u"&Volver"_s, 16, false, u"Volver"_s, "RegresarRibbon0conTab7", false},
        {"3", u"&D. Facturas\r\nProForma\r\nPendientes"_s, 10, false, {}, "mnuInfVenProFormaPendientes_Click", false},
        {"3", u"&E. Pedidos\r\na Clientes\r\nPendientes"_s, 11, false, {}, "mnuInfVenPedidosPendientes_Click", false},
        {"3", u"&F. Albaranes\r\nPendientes"_s, 12, false, {}, "mnuInfVenAlbaPendientes_Click", false},
        {"3", u"&G. Facturas\r\nPendientes de Cobro"_s, 13, false, {}, "mnuInfVenPendCobro_Click", false},
        {"3", u"&H. Beneficio\r\nobtenido en Albaranes"_s, 14, false, {}, "mnuInfVenBenAlbaranes_Click", false},
        {"3", u"&I. Beneficio\r\nobtenido en Facturas"_s, 15, false, {}, "mnuInfVenBenFacturas_Click", false},
        {"3", u"&J. Informe UVE\r\nMahou / San Miguel"_s, 15, false, u"Informe UVE Mahou / San Miguel"_s, "mnuInfVenMahou_Click", false},
        {"3", u"&7. Libro de\r\nFacturas\r\nEmitidas Lineas iva"_s, 7, false, u"7. Libro de Facturas Emitidas Lineas"_s, "mnuInfVenFacturasEmitidasLinea_Click", false},
        {"4", u"&Volver"_s, 16, false, u"Volver"_s, "RegresarRibbon0conTab7", false},
    }},
    {"RibbonInformesCompras", {
        {"1", u"&1. Selección de Compras\r\npor Artículo"_s, 1, false, {}, "mnuInfComprasSeleccion_Click", false},
        {"1", u"&2. Selección de Compras\r\npor Familia"_s, 2, false, {}, "mnuInfComSelFamilia_Click", false},
        {"1", u"&3. Selección de Compras\r\npor Obra"_s, 3, false, {}, "mnuInfComSelObra_Click", false},
        {"1", u"&4. Detalle de Compras\r\npor Lote y Caducidad"_s, 4, false, {}, "mnuInfComLoteCaducidad_Click", false},
        {"1", u"&5. Detalle de Compras\r\npor Lote, Caducidad y Familia"_s, 5, false, {}, "mnuInfComLoteFamilia_Click", false},
        {"1", u"&6. Libro de \r\nFacturas\r\nRecibidas"_s, 6, false, {}, "mnuInfComFacturasRecibidas_Click", false},
        {"1", u"&7. Libro de \r\nFacturas Rec.\r\nRecibidas"_s, 6, false, {}, "mnuInfComFacturasRecRecibidas_Click", false},
        {"1", u"&8. Informe \r\nReciclaje"_s, 9, false, {}, "mnuInfComPolicia_Click", false},
        {"1", u"&9. Informe \r\nReciclaje Agrupado"_s, 9, false, {}, "mnuInfComPoliciaAgrupado_Click", false},
        {"1", u"&9. Informe \r\nReciclaje Asesoria"_s, 9, false, {}, "mnuInfComAsesoria_Click", false},
        {"2", u"&Volver"_s, 11, false, u"Volver"_s, "RegresarRibbon0conTab7", false},
        {"3", u"&9. Facturas \r\nRecibidas\r\ncon desglose de IVA y RE"_s, 7, false, {}, "mnuInfComFacturasDesglose_Click", false},
        {"3", u"&A. Pedidos a Proveedores\r\nPendientes"_s, 8, false, u"&A. Pedidos a Proveedores Pendientes"_s, "mnuInfComPedidosPendientes_Click", false},
        {"3", u"&B. Albaranes de Compra\r\nPendientes"_s, 9, false, u"&B. Albaranes de Compra Pendientes"_s, "mnuInfComAlbaPendientes_Click", false},
        {"3", u"&C. Facturas de Compra\r\nPendientes de Pago"_s, 10, false, u"&C. Facturas de Compra Pendientes de Pago"_s, "mnuInfComPendPago_Click", false},
        {"4", u"&Volver"_s, 11, false, u"Volver"_s, "RegresarRibbon0conTab7", false},
    }},
    {"RibbonInformesTesoreria", {
        {"1", u"&1. Situación\r\nde Cajas"_s, 1, false, {}, "mnuInfSituacionCajas_Click", false},
        {"1", u"&2. Recibos\r\nde Clientes Mensual"_s, 2, false, {}, "mnuInfRecibosMensual_Click", false},
        {"1", u"&3. Recibos\r\nde Clientes Pendientes"_s, 3, false, {}, "mnuRecibosPendientes_Click", false},
        {"1", u"&4. Pagos\r\na Proveedores Mensual"_s, 4, false, {}, "mnuInfPagosMensual_Click", false},
        {"1", u"&5. Pagos\r\na Proveedores Pendientes"_s, 5, false, {}, "mnuInfPagosPedientes_Click", false},
        {"2", u"&Volver"_s, 6, false, {}, "RegresarRibbon0conTab7", false},
    }},
    {"RibbonInformesRankings", {
        {"1", u"&1. Artículos\r\nmás Vendidos"_s, 1, false, {}, "mnuInfRanArticulos_Click", false},
        {"1", u"&2. Artículos\r\nmás Comprados"_s, 2, false, {}, "mnuInfRanArtComprados_Click", false},
        {"1", u"&3. Clientes\r\nque más compran"_s, 3, false, {}, "mnuInfRanClientes_Click", false},
        {"1", u"&4. Proveedores\r\na los que\r\nmás se compra"_s, 4, false, {}, "mnuInfRanProveedores_Click", false},
        {"2", u"&Volver"_s, 5, false, {}, "RegresarRibbon0conTab7", false},
    }},
    {"RibbonModificaciones", {
        {"1", u"&1. Modificar\r\nArtículos"_s, 1, false, {}, "mnuUtiModArticulos_Click", false},
        {"1", u"&2. Modificar\r\nClientes"_s, 2, false, {}, "mnuUtiModClientes_Click", false},
        {"1", u"&3. Modificar\r\nProveedores"_s, 3, false, {}, "mnuUtiModProveedores_Click", false},
        {"1", u"&4. Modificar\r\nRepresentantes"_s, 4, false, {}, "mnuUtiModRepresentantes_Click", false},
        {"1", u"&5. Modificar Tarifas\r\nde Precios de \r\nArtículos"_s, 5, false, u". Modificar Tarifas de Precios de Artículos"_s, "mnuUtiModTarifas_Click", false},
        {"1", u"&6. Ajustar Precios\r\nComerciales de\r\nArtículos"_s, 6, false, {}, "mnuUtiModComercial_Click", false},
        {"1", u"&7. Ajustar\r\nPrecios de Artículos\r\nsegún Beneficio"_s, 7, false, {}, "mnuUtiModBeneficios_Click", false},
        {"2", u"&Volver"_s, 11, false, u"Volver"_s, "RegresarRibbon0conTab8", false},
        {"3", u"&8. Ajustar\r\nPrecios de Artículos\r\nCompuestos según componentes"_s, 8, false, {}, "mnuUtiModCompuestos_Click", false},
        {"3", u"&9. Mantenimiento\r\nde Stock\r\ny Precios de Artículos"_s, 9, false, {}, "mnuUtiModMantenimiento_Click", false},
        {"3", u"&A. Regularización\r\nde Stock\r\nde Artículos"_s, 10, false, {}, "mnuUtiModRegularizacion_Click", false},
        {"4", u"&Volver"_s, 11, false, u"Volver"_s, "RegresarRibbon0conTab8", false},
    }},
    };
    return t;
}

const std::vector<Fila>& filas(const QString& pagina) {
    static const std::vector<Fila> vacia;
    for (const Tabla& t : tablas())
        if (pagina == QLatin1String(t.pagina)) return t.filas;
    return vacia;
}

QString sin_marcas(QString t) {
    t.remove(QLatin1Char('&'));
    t.replace(u"\r\n"_s, u" "_s);
    return t;
}

// Sub-pages also drop doubled blanks from the tooltip.
QString ayuda_subpagina(const QString& titulo) {
    QString t = sin_marcas(titulo);
    while (t.contains(u"  "_s)) t.replace(u"  "_s, u" "_s);
    return t;
}

struct Meta {
    const char* metodo;
    const char* titulo;          // page name: one-tab pages' tab and group, two-tab pages' groups
    bool dos_pestanas;
    const char* ayuda_volver;
    std::vector<int> imagenes;   // the page's list, as indexes into the main pictures
};

constexpr int kVolver = 88;   // the back arrow

const std::vector<Meta>& metas() {
    static const std::vector<Meta> m = {
        {"RibbonListadosFichero", "&Ficheros", false, "Volver", {9, 10, 11, 12, 13, 14, 15, 16, 17, kVolver}},
        {"RibbonListadosProduccion", "&Producción", false, "Volver", {20, 21, 22, 23, 24, 25, kVolver}},
        {"RibbonListadosVentas", "&Ventas", false, "Volver", {26, 27, 28, 30, 31, 36, kVolver}},
        {"RibbonListadosCompras", "&Compras", false, "Volver", {37, 39, 40, 43, kVolver}},
        {"RibbonListadosTesoreria", "&Tesorería", false, "Volver", {44, 45, 46, 47, 48, 49, 50, 51, 52, kVolver}},
        {"RibbonListadosEtiquetas", "&Etiquetas", false, "&Volver", {9, 11, 12, 13, 21, 59, kVolver}},
        {"RibbonInformesAlmacen", "&Almacén", true, "Volver",
         {61, 61, 9, 9, 17, 83, 10, 12, 10, 9, 53, 24, 9, 10, kVolver}},
        {"RibbonInformesClientes", "&Clientes", false, "Volver", {11, 11, 11, 83, 15, 17, kVolver}},
        {"RibbonInformesProveedores", "&Proveedores", false, "Volver", {12, 12, 12, 15, kVolver}},
        {"RibbonInformesProduccion", "&Producción", false, "Volver", {20, 21, 22, 22, 22, 23, 23, 24, kVolver}},
        {"RibbonInformesVentas", "&Ventas", true, "Volver",
         {65, 10, 20, 28, 59, 59, 31, 32, 31, 26, 27, 28, 30, 31, 53, kVolver}},
        {"RibbonInformesCompras", "&Compras", true, "Volver", {66, 10, 20, 59, 59, 40, 40, 37, 39, 40, kVolver}},
        {"RibbonInformesTesoreria", "&Tesorería", false, "Volver", {44, 45, 45, 48, 48, kVolver}},
        {"RibbonInformesRankings", "&Rankings", false, "&Volver", {9, 9, 11, 12, kVolver}},
        {"RibbonModificaciones", "&Modificaciones", true, "Volver", {9, 11, 12, 13, 83, 83, 83, 25, 73, 9, kVolver}},
    };
    return m;
}

const Meta* meta(const QString& metodo) {
    for (const Meta& m : metas())
        if (metodo == QLatin1String(m.metodo)) return &m;
    return nullptr;
}

QPixmap dibujo(int indice) {
    inicia_recursos_principal();
    QSvgRenderer r(u":/principal/iconos/%1.svg"_s.arg(indice, 2, 10, QLatin1Char('0')));
    QImage img(24, 24, QImage::Format_ARGB32_Premultiplied);
    img.fill(Qt::transparent);
    if (r.isValid()) {
        QPainter p(&img);
        r.render(&p);
    }
    return QPixmap::fromImage(img);
}

}  // namespace

bool serie_b_activa() { return GetSetting(u"Opciones"_s, u"ModoB"_s) == QLatin1String("Si"); }

PaginaRibbon ribbon_principal(bool serie_b) {
    PaginaRibbon p;
    p.nombre = u"Ribbon0"_s;
    const char* pestanas[] = {"&Empresa", "&Fichero", "&Producción", "&Ventas", "&Compras", "&Tesorería",
                              "&Listados", "&Informes", "&Utilidades", "Ve&ntana", "&Ayuda"};
    for (int i = 0; i < 11; ++i) p.pestanas.push_back({QString::number(i + 1), QString::fromUtf8(pestanas[i])});
    struct G { int id, pestana; const char* titulo; bool solo_b; };
    const G grupos[] = {{1, 1, "&Empresa", false},     {2, 1, "&Usuario", false},  {3, 1, "&Bases de datos", false},
                        {4, 1, "&Salir", false},       {5, 2, "&Artículos", false}, {6, 2, "&Personal", false},
                        {7, 2, "&Varios", false},      {8, 2, "&Usuarios", false}, {9, 3, "&Varios", false},
                        {10, 3, "&Compuestos", false}, {11, 4, "&General", false}, {12, 4, "&Facturas", false},
                        {13, 4, "&Notas", true},       {14, 5, "&General", false}, {15, 5, "&Facturas", false},
                        {16, 5, "&Notas", true},       {17, 6, "&Cajas", false},   {18, 6, "C&obros", false},
                        {19, 6, "&Recibos", false},    {20, 7, "&Listados", false}, {21, 8, "&Informes", false},
                        {22, 9, "&Utilidades", false}, {23, 10, "&Ventana", false}, {24, 11, "&Ayuda", false}};
    for (const G& g : grupos)
        if (serie_b || !g.solo_b)
            p.grupos.push_back({QString::number(g.id), QString::number(g.pestana), QString::fromUtf8(g.titulo)});

    // The access log is added right after the last button of the reports tab, so it shows last
    // in its group.
    std::vector<const Fila*> orden;
    const Fila* registro = nullptr;
    for (const Fila& f : filas(p.nombre)) {
        if (qstrcmp(f.comando, "mnuLogAcceso_Click") == 0) {
            registro = &f;
            continue;
        }
        orden.push_back(&f);
        if (qstrcmp(f.comando, "RibbonInformesRankings") == 0 && registro) orden.push_back(registro);
    }
    for (const Fila* f : orden) {
        if (f->solo_b && !serie_b) continue;
        QString titulo = f->titulo;
        if (qstrcmp(f->comando, "mnuPuestoRed_Click") == 0 && !serie_b) titulo = u"&3. Puesto de Red"_s;
        const QString ayuda = f->ayuda.isEmpty() ? sin_marcas(titulo) : f->ayuda;
        p.botones.push_back({QString::number(p.botones.size()), QString::fromLatin1(f->grupo), titulo,
                             f->imagen, f->mas, ayuda, QString::fromLatin1(f->comando)});
    }
    return p;
}

PaginaRibbon ribbon_reducido() {
    PaginaRibbon p;
    p.nombre = u"Ribbon0"_s;
    p.tema = 1;
    p.pestanas.push_back({u"1"_s, u"&Empresa"_s});
    p.grupos.push_back({u"1"_s, u"1"_s, u"&Empresa"_s});
    p.botones.push_back({u"0"_s, u"1"_s, u"&1. Selección\r\nde empresa"_s, 1, false,
                         u"1. Selección de empresa"_s, u"mnuEmpSeleccion_Click"_s});
    p.botones.push_back({u"1"_s, u"1"_s, u"&2. Salir"_s, 8, false, u"2. Salir"_s, u"mnuFicSalir_Click"_s});
    return p;
}

QStringList paginas_ribbon() {
    QStringList l;
    for (const Meta& m : metas()) l << QString::fromLatin1(m.metodo);
    return l;
}

PaginaRibbon pagina_ribbon(const QString& metodo, bool serie_b) {
    PaginaRibbon p;
    const Meta* m = meta(metodo);
    if (!m) return p;
    p.nombre = metodo;
    const QString titulo = QString::fromUtf8(m->titulo);
    if (m->dos_pestanas) {
        p.pestanas = {{u"1"_s, u"&Anterior"_s}, {u"2"_s, u"&Siguiente"_s}};
        p.grupos = {{u"1"_s, u"1"_s, titulo}, {u"2"_s, u"1"_s, u"&Volver"_s},
                    {u"3"_s, u"2"_s, titulo}, {u"4"_s, u"2"_s, u"&Volver"_s}};
    } else {
        p.pestanas = {{u"1"_s, titulo}};
        p.grupos = {{u"1"_s, u"1"_s, titulo}, {u"2"_s, u"1"_s, u"&Volver"_s}};
    }
    for (const Fila& f : filas(metodo)) {
        if (f.solo_b && !serie_b) continue;
        const bool volver = QString::fromLatin1(f.comando).startsWith(u"RegresarRibbon0"_s);
        const QString ayuda = volver ? QString::fromUtf8(m->ayuda_volver)
                              : f.ayuda.isEmpty() ? ayuda_subpagina(f.titulo)
                                                  : f.ayuda;
        p.botones.push_back({QString::number(p.botones.size()), QString::fromLatin1(f.grupo), f.titulo,
                             f.imagen, false, ayuda, QString::fromLatin1(f.comando)});
    }
    return p;
}

const ListaImagenes& imagenes_pagina(const QString& nombre) {
    static std::map<QString, ListaImagenes> listas;
    auto it = listas.find(nombre);
    if (it != listas.end()) return it->second;
    ListaImagenes l;
    if (const Meta* m = meta(nombre)) {
        for (int i : m->imagenes) l.Add(dibujo(i));
    } else {
        for (int i = 1; i <= 87; ++i) l.Add(dibujo(i));
    }
    return listas.emplace(nombre, std::move(l)).first->second;
}

void pon_pagina(ACPRibbon& ribbon, const PaginaRibbon& pagina) {
    ribbon.Reset();
    ribbon.setTheme(pagina.tema);
    ribbon.setImageList(&imagenes_pagina(pagina.nombre));
    if (pagina.nombre == QLatin1String("Ribbon0")) ribbon.setButtonCenter(false);
    for (const PestanaPagina& t : pagina.pestanas) ribbon.AddTab(t.id, t.titulo);
    for (const GrupoPagina& g : pagina.grupos) ribbon.AddCat(g.id, g.pestana, g.titulo, false);
    for (const BotonPagina& b : pagina.botones)
        ribbon.AddButton(b.id, b.grupo, b.titulo, b.imagen, b.mas, b.ayuda, b.comando);
    ribbon.Refresh();
}

}  // namespace tarnex
