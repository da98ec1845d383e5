#include "ui/dialogs/options/ClavesOpciones.h"

#include "core/config/Configuracion.h"
#include "core/text/Formato.h"

namespace tarnex::opciones {

namespace {

const char* const O = "Opciones";
const char* const T = "OpcionesTPV";

bool misma_clave(const char* a, const QString& b) {
    return QString::fromUtf8(a).compare(b, Qt::CaseInsensitive) == 0;
}

}  // namespace

const std::vector<Casilla>& casillas_generales() {
    static const std::vector<Casilla> tabla = {
        {"chkNIF", "Comprobar letra en el N.I.F.", O, "ComprobarNIF", false, false},
        {"chkDC", "Comprobar DC en las cuentas bancarias.", O, "ComprobarDC", false, false},
        {"chkProvincia", "Comprobar nombre provincia en Cod. Postal.", O, "ComprobarProvincia",
         false, false},
        {"chkCreacionNIF", "Comprobar NIF existente en la creación de Clientes y Proveedores.", O,
         "ComprobarCreacionNIF", false, false},
        {"chkComponentes", "Actualizar stock componentes en ventas de artículos compuestos.", O,
         "StockComponentes", true, false},
        {"chkPeso", "Usar Peso de Artículo como factor de conversión en las compras.", O,
         "ConversionPeso", false, false},
        {"chkRefProveedor", "Usar Referencia Proveedor 1 de Artículos en Ventas y Compras.", O,
         "UsarRefProveedor", false, false},
        {"chkDescuentoPrecioCompra",
         "No considerar descuento lineal para cálculo de precios de compra.", O,
         "DescuentoPrecioCompra", false, false},
        {"chkDescuentoPrecioVenta",
         "No considerar descuento lineal para cálculo de precios de Venta.", O,
         "DescuentoPrecioVenta", false, false},
        {"chkMargenComercial", "Usar Margen Comercial en cálculo de Beneficios de Artículos.", O,
         "UsarMargenComercial", false, false},
        {"chkEncabezados", "No imprimir encabezados de sección en Partes de Asistencia.", O,
         "NoEncabezadosPartesAsistencia", false, false},
        {"chkNuevaEmpresa", "No traspasar ficheros al crear nueva empresa.", O,
         "NoTraspasarNuevaEmpresa", false, false},
        {"chkMostrarAgenda", "Mostrar agenda del día al iniciar programa.", T,
         "MostrarAgendaInicio", false, false},
        {"chkMostrarRecibos", "Mostrar recibos y pagos del día al iniciar programa.", T,
         "MostrarRecibosPagosInicio", false, false},
        {"chkModificarFacturas",
         "Permitir modificar facturas hechas a partir de albaranes (Puede Duplicar Stock).", O,
         "ModificarFacturasAlbaranes", false, false},
        {"chkCabecera", "Encabezar los listados con los Datos de Empresa.", O, "CabeceraEmpresa",
         false, false},
        {"chkCopiasSeguridad", "Copias de Seguridad Automáticas.", O,
         "CopiasSeguridadAutomaticas", true, false},
        {"chkGuardarMayusculas",
         "Guardar los datos de clientes en mayúsculas (excepto direcc. mail y página Web).", O,
         "GuardarMayusculas", false, false},
        {"chkBorrar", "Borrar Achivos Temporales al salir", O, "chkBorrar", false, false},
        {"chkEnlaceContaSol", "Usar Enlace a ContaSol", O, "chkEnlaceContaSol", false, false},
        {"chkA3", "Usar Enlace Contabilidad A3", O, "chkA3", false, false},
        {"chkAvisosCantidad", "Avisar Cantidad a 0", O, "chkAvisosCantidad", false, false},
        {"chkLimite100", "Limitar  Listas a los 100 ultimos Registros", O, "chkLimite100", false,
         false},
        {"chkLote", "Preguntar Lote y Caducidad en Ventas y Compras.", O, "PreguntarLote", false,
         true},
        {"chkResiduos", "Activar Residuos", O, "Residuos", false, true},
        {"chkBloqueoDatos", "Activar bloqueo de datos en documentos", O, "BloqueoDatos", false,
         true},
        {"chkPermitirDescuentos", "Permitir modificar descuentos", O, "PermitirDescuentos", false,
         true},
        {"chkSigaus", "Activar SIGAUS", O, "Sigaus", false, true},
        {"chkMostrarObra", "Mostrar campos de Obra en documentos de Venta", O, "MostrarObra", true,
         true},
        {"chkUsasPd1", "Usar Precio proveedor 1 en documentos de compras.", O, "chkUsasPd1", false,
         true},
        {"chkReciclaje", "Modificaciones Centro Reciclaje", O, "chkReciclaje", false, true},
    };
    return tabla;
}

const std::vector<Texto>& textos_generales() {
    static const std::vector<Texto> tabla = {
        {"txtNumeroCopias", "num_copias_automaticas", "5"},
        {"bdCampo13", "ALTO_PIE", "3"},
        {"bdCampo1", "ImprimirCaracteresLinea", "70"},
        {"bdCampo12", "ImprimirCaracteresArticulos", "70"},
        {"bdCampo2", "SigausValor", "0,06"},
        {"txtNFactura", "txtNFactura", "2"},
        {"txtNAlbaran", "txtNAlbaran", "2"},
        {"txtNOtros", "txtNOtros", "1"},
    };
    return tabla;
}

const std::array<Texto, 4>& textos_region() {
    static const std::array<Texto, 4> tabla = {{
        {"bdCampo7", "TextoImpuesto1", "IVA"},
        {"bdCampo8", "TextoImpuesto2", "RE"},
        {"bdCampo9", "TextoMonedaPrincipal", "Euros"},
        {"bdCampo10", "TextoMonedaSecundaria", "Pesetas"},
    }};
    return tabla;
}

const std::array<Color, 3>& colores_region() {
    // red, green, blue: 184 205 209; 249 250 218; 48 176 255.
    static const std::array<Color, 3> tabla = {{
        {"ColorFondoVentana", 209 * 65536 + 205 * 256 + 184},
        {"ColorFondoDatos", 218 * 65536 + 250 * 256 + 249},
        {"ColorFondoActivo", 255 * 65536 + 176 * 256 + 48},
    }};
    return tabla;
}

const std::array<MedidaEtiqueta, 15>& medidas_etiquetas() {
    static const std::array<MedidaEtiqueta, 15> tabla = {{
        {"EtiTamañoPagAncho", 210, 1, 999},
        {"EtiTamañoPagAlto", 297, 1, 999},
        {"EtiMargenPagSuperior", 9, 0, 99},
        {"EtiMargenPagIzquierdo", 0, 0, 99},
        {"EtiMargenPagDerecho", 0, 0, 99},
        {"EtiMargenPagInferior", 8, 0, 99},
        {"EtiTamañoEtiAncho", 70, 1, 999},
        {"EtiTamañoEtiAlto", 35, 1, 999},
        {"EtiMargenEtiSuperior", 1, 0, 99},
        {"EtiMargenEtiIzquierdo", 1, 0, 99},
        {"EtiMargenEtiDerecho", 1, 0, 99},
        {"EtiMargenEtiInferior", 1, 0, 99},
        {"EtiDistanciaHorizontal", 0, 0, 99},
        {"EtiDistanciaVertical", 0, 0, 99},
        {"EtiTamañoFuente", 10, 6, 99},
    }};
    return tabla;
}

const std::array<const char*, 3>& estilos_etiquetas() {
    static const std::array<const char*, 3> tabla = {
        {"EtiNegritaFuente", "EtiCursivaFuente", "EtiSubrayadoFuente"}};
    return tabla;
}

bool valor_casilla(const QString& guardado, bool defecto) {
    return defecto ? guardado != No : guardado == Si;
}

bool casilla_activa(const QString& clave) {
    for (const Casilla& c : casillas_generales()) {
        if (misma_clave(c.clave, clave))
            return valor_casilla(GetSetting(QString::fromUtf8(c.seccion), QString::fromUtf8(c.clave)),
                                 c.defecto);
    }
    for (const char* e : estilos_etiquetas()) {
        if (misma_clave(e, clave)) return GetSetting(SeccionEtiquetas, QString::fromUtf8(e)) == Si;
    }
    if (clave.compare(NoConfiguracionRegional, Qt::CaseInsensitive) == 0)
        return GetSetting(SeccionOpciones, NoConfiguracionRegional) == Si;
    // A key outside the tables: off unless "Si".
    return GetSetting(SeccionOpciones, clave) == Si;
}

QString texto_opcion(const QString& clave) {
    auto con_defecto = [](const QString& seccion, const char* k, const QString& defecto) {
        const QString v = GetSetting(seccion, QString::fromUtf8(k));
        return v.isEmpty() ? defecto : v;
    };
    for (const Texto& t : textos_generales())
        if (misma_clave(t.clave, clave))
            return con_defecto(SeccionOpciones, t.clave, QString::fromUtf8(t.defecto));
    for (const Texto& t : textos_region())
        if (misma_clave(t.clave, clave))
            return con_defecto(SeccionOpciones, t.clave, QString::fromUtf8(t.defecto));
    for (const Color& c : colores_region())
        if (misma_clave(c.clave, clave))
            return con_defecto(SeccionOpciones, c.clave, QString::number(c.defecto));
    for (const MedidaEtiqueta& m : medidas_etiquetas())
        if (misma_clave(m.clave, clave))
            return con_defecto(SeccionEtiquetas, m.clave, formatea(m.defecto));
    if (clave.compare(EtiNombreFuente, Qt::CaseInsensitive) == 0)
        return con_defecto(SeccionEtiquetas, "EtiNombreFuente", FuenteEtiquetasDefecto);
    if (clave.compare(DecimalesTotalDocumento, Qt::CaseInsensitive) == 0)
        return con_defecto(SeccionOpciones, "DecimalesTotalDocumento", QStringLiteral("2"));
    return GetSetting(SeccionOpciones, clave);
}

double relacion_monedas() {
    const auto v = lee_numero(GetSetting(SeccionOpciones, RelacionPrincipalSecundaria));
    return v && *v > 0 ? *v : RelacionMonedasDefecto;
}

bool es_clave_secreta(const QString& clave) {
    if (clave.compare(ContrasenaSMS, Qt::CaseInsensitive) == 0) return true;
    for (int i = 0; i <= 5; ++i)
        if (clave.compare(QStringLiteral("Contraseña%1").arg(i), Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

}  // namespace tarnex::opciones
