/*
 * Builds the presets with which the bulk-modification window opens, as a plain value.
 * `configura_modo` starts from captions made of the table's name, walks the table definition to
 * fill the field lists, and then lets the mode and, last, the document replace parts of that. The
 * order matters, because a later step overwrites an earlier one: a document's caption wins over
 * the mode's, and the mode's over the table's. The table itself is only read.
 */
#include "admin/modificar/ConfiguracionModificar.h"

#include "core/base/ErrorTarnex.h"
#include "core/config/Configuracion.h"
#include "core/data/BaseDatos.h"
#include "core/data/Definiciones.h"
#include "core/text/RutinasTexto.h"

namespace tarnex {

namespace {

// An empty result means the mode has no caption of its own; `configura_modo` then keeps
// "Modificación de " and the table's name.
QString caption_modo(qint32 modelo) {
    switch (modelo) {
    case 9001: return QStringLiteral("Modificar Tarifas de Precios de Artículos");
    case 9002: return QStringLiteral("Ajustar Precios de Artículos Compuestos según componentes");
    case 9003: return QStringLiteral("Actualizar Precios de Artículos a Euros");
    case 9004: return QStringLiteral("Actualizar Precios componentes de de Artículos a Euros");
    case 9005: return QStringLiteral("Ajustar Precios de Artículos según Beneficio");
    case 9006: return QStringLiteral("Ajustar Precios Comerciales de Artículos");
    default: return {};
    }
}

bool es_numerico(TipoCampo t) {
    return t == TipoCampo::Entero || t == TipoCampo::Largo || t == TipoCampo::Simple || t == TipoCampo::Doble;
}

}  // namespace

ConfiguracionModificar configura_modo(BaseDatos& bd, const QString& tabla, qint32 modelo,
                                      const QString& nombre_documento, const QString& numero_documento) {
    // The empty name is tested first, so `existe_tabla` is never asked about it; both cases raise
    // the same error.
    if (tabla.isEmpty() || !bd.existe_tabla(tabla))
        throw ErrorTarnex(3078, QStringLiteral("No se encuentra la tabla o consulta '%1'").arg(tabla));
    ConfiguracionModificar c;
    c.moneda = GetSetting(QStringLiteral("Opciones"), QStringLiteral("TextoMonedaPrincipal"));
    if (c.moneda.isEmpty()) c.moneda = QStringLiteral("Euros");
    c.caption = QStringLiteral("Modificación de ") + tabla;
    // Copied before the mode is applied, so it keeps the table's wording: with 9001 on Articulos,
    // `caption` becomes "Modificar Tarifas de Precios de Artículos" while this stays "Modificación
    // de Articulos".
    c.titulo = c.caption;
    c.registros = tabla + QStringLiteral(" donde se producirá la modificación:");
    c.seleccion = QStringLiteral("Selección de ") + tabla;
    c.busqueda = QStringLiteral("Búsqueda de ") + tabla;
    c.todos = (es_masculino(tabla) ? QStringLiteral("Todos los ") : QStringLiteral("Todas las ")) + tabla;

    // 9004 is left out because its field, "Precio", does not begin with "PVP".
    const bool precios = modelo == 9001 || modelo == 9002 || modelo == 9003 || modelo == 9005 || modelo == 9006;
    const DefTabla def = bd.definicion_tabla(tabla);
    for (std::size_t i = 0; i < def.Campos.size(); ++i) {
        const DefCampo& f = def.Campos[i];
        // Filled before the key is skipped: records can be selected by the key although it cannot
        // be changed.
        c.campos_seleccion << f.Nombre;
        c.tipos.insert(f.Nombre, f.Tipo);
        // The key is never changed: one value for every record would orphan its dependants.
        if (i == 0) continue;
        // In a price mode a numeric field is offered only if its name begins with "PVP", in
        // capitals; in the others every numeric field is. Text and yes/no fields are offered in
        // both cases, dates and memos in neither.
        const bool ofrecido = es_numerico(f.Tipo)
                                  ? (!precios || f.Nombre.startsWith(QLatin1String("PVP")))
                                  : (f.Tipo == TipoCampo::Texto || f.Tipo == TipoCampo::SiNo);
        if (ofrecido) {
            c.campos_modificar << f.Nombre;
            c.campos_funcion << f.Nombre;
        }
    }
    // These nine names are not read from the definition: `ejecuta_modificacion` turns the chosen
    // one into its field without tax. They are targets only, so they do not enter
    // `campos_funcion`.
    if (tabla.compare(QLatin1String("Articulos"), Qt::CaseInsensitive) == 0)
        for (int n = 1; n <= 9; ++n) c.campos_modificar << QStringLiteral("PVP %1 con IVA").arg(n);
    c.listados = tabla + QStringLiteral(" listados: ");
    // `value(0)` gives an empty text when no field is offered, where an index would fail.
    c.campo_modificar = c.campos_modificar.value(0);
    c.campo_funcion = c.campos_funcion.value(0);

    const QString modo = caption_modo(modelo);
    if (!modo.isEmpty()) c.caption = modo;
    switch (modelo) {
    case 9002:
    case 9005:
        c.redondear = true;
        c.redondear_activo = false;
        c.ajustar_visible = c.ajustar = true;
        c.funcion_activa = c.operador_activo = false;
        c.opciones_activas = false;
        break;
    case 9003:
    case 9004:
        // The operator and its operand come preset and locked. 9003 still lets the user choose the
        // fields; 9004 fixes both of them to "Precio".
        c.opcion = OpcionCambio::Funcion;
        c.operador = QStringLiteral("/");
        c.valor_funcion = QStringLiteral("166,386");
        c.operador_activo = false;
        c.etiqueta_opciones = false;
        c.redondear = false;
        c.redondear_activo = false;
        if (modelo == 9004) {
            c.campo_modificar = c.campo_funcion = QStringLiteral("Precio");
            c.campos_activos = c.funcion_activa = false;
        }
        break;
    case 9006:
        // Set by name and not taken from the list; only the Articulos table gets this entry above.
        c.campo_modificar = QStringLiteral("PVP 1 con IVA");
        c.opcion = OpcionCambio::AumentaPorcentaje;
        c.redondear = true;
        c.comercial = true;
        break;
    default: break;
    }

    if (!nombre_documento.isEmpty()) {
        // The phrase carries its own article, since the gender changes: invoice 15 gives the
        // caption "Ajustar Precios de la Factura de Compra número 15" and the label "Factura de
        // Compra número 15".
        static const struct { const char* nombre; const char* frase; const char* sustantivo; } documentos[] = {
            {"Albaranes de Compra", "del Albarán de Compra", "Albarán de Compra"},
            {"Pedidos a Proveedores", "del Pedido a Proveedor", "Pedido a Proveedor"},
            {"Facturas de Compra", "de la Factura de Compra", "Factura de Compra"},
            {"Notas de Compra", "de la Nota de Compra", "Nota de Compra"},
        };
        QString frase, sustantivo;
        for (const auto& d : documentos)
            if (nombre_documento == QString::fromUtf8(d.nombre)) {
                frase = QString::fromUtf8(d.frase);
                sustantivo = QString::fromUtf8(d.sustantivo);
            }
        c.documento = true;
        c.etiqueta_documento = sustantivo + QStringLiteral(" número ") + numero_documento;
        c.caption = QStringLiteral("Ajustar Precios de ") + frase + QStringLiteral(" número ") + numero_documento;
    }
    return c;
}

}  // namespace tarnex
