/*
 * Holds the ready-made reports as a static table and applies one of them to a listing. A report
 * number leads to its row, which gives the title, the fields to tick, the sort field, the
 * selection ranges and whether sums are wanted; the few reports that need more are handled by
 * number in aplica_modelo. The common set-up must have run before, because ticking a field only
 * works on entries already in the field list. What a report does not mention stays as the set-up
 * left it.
 */
#include "reports/listados/DefinicionListado.h"

#include "core/base/EstadoPrograma.h"
#include "core/text/Formato.h"
#include "documents/totales/TotalesNombrados.h"

#include <initializer_list>

namespace tarnex::listados {

namespace {

// A preset for one selection row. {1, "Familia", "0", "9999", 4} switches on the second row for
// "Familia" from 0 to 9999, with at most 4 characters in each bound box.
struct Rango {
    // Index into `filas`, used unchecked, so it must be 0 to 3. Rows 0 to 2 take a table field and
    // row 3 a calculated column. The bounds of row 3 are rounded to whole numbers when the rows
    // are filled: with a lower bound of 1, a balance of 0.50 is left out.
    int fila;
    const char* campo;
    const char* desde;  // nullptr: computed by the block
    const char* hasta;
    int longitud;
};

// An std::initializer_list only points at its elements. Here the arrays live as long as the static
// table that the braces initialise; a Modelo built from local lists and kept longer would point at
// dead memory.
struct Modelo {
    // Several numbers may share a block when only the table listed differs, as 8502 to 8505 do.
    std::initializer_list<qint32> numeros;
    const char* titulo;  // nullptr: built from `tabla2`
    std::initializer_list<const char*> campos;
    const char* orden;   // nullptr: the rankings, whose sort cannot be chosen
    std::initializer_list<Rango> rangos;
    // False does not switch the sums off; it leaves the option as it was.
    bool sumas;
};

// These macros stand for pieces of a braced list, not for whole values: {CLI, "Saldo Actual"}
// becomes five field names. They are undefined again right after the table.
#define CLI "Codigo", "Razon Social", "Poblacion", "Telefono 1"
// A complete range for row 0. Both bounds are the same text, which keeps to that one type of
// article, and a block that adds a range of its own after it uses row 1.
#define MAT {0, "Tipo Articulo", "Material", "Material", 25}
#define PARTE "Numero Parte", "Fecha", "Empleado"
#define ASIS "Numero", "Fecha Aviso", "Obra", "Cliente", "Total"
#define RECIBO "Numero Recibo", "Importe", "Cliente", "Factura", "Vencimiento"
#define PAGO "Numero Pago", "Importe", "Proveedor", "Factura", "Vencimiento", "Estado"

// One row per report block; a few blocks do more, below.
const Modelo tabla_modelos[] = {
    {{8101}, "Inventario valorado por coste promedio",
     {"Referencia", "Descripcion", "Ubicacion", "Stock", "Precio Medio Compra", "Valor Promedio"}, "Referencia", {MAT}, true},
    {{8102}, "Inventario valorado por último precio coste",
     {"Referencia", "Descripcion", "Stock", "Ultimo Precio Compra", "Valor Ultimo"}, "Referencia", {MAT}, true},
    {{8103}, "Ubicación de Artículos",
     {"Referencia", "Descripcion", "Ubicacion", "Stock", "PVP 1", "PVP 2", "Ultimo Precio Compra"}, "Ubicacion", {MAT}, false},
    {{8104}, "Tarifas de Precios",
     {"Referencia", "Descripcion", "Ubicacion", "Stock", "PVP 1", "PVP 2", "PVP 3", "PVP 4", "PVP 5", "PVP 6"},
     "Referencia", {MAT}, false},
    {{8105}, "Artículos bajo mínimo por Familia",
     {"Referencia", "Descripcion", "Familia", "Stock", "Stock Minimo", "Ultimo Precio Compra"}, "Referencia",
     {MAT, {1, "Familia", "0", "9999", 4}}, false},
    {{8106}, "Artículos bajo mínimo por Proveedor",
     {"Referencia", "Descripcion", "Proveedor 1", "Stock", "Stock Minimo", "Ultimo Precio Compra"}, "Referencia",
     {MAT, {1, "Proveedor 1", "0", "999999", 6}}, false},
    {{8107}, "Artículos sobre máximo por Familia",
     {"Referencia", "Descripcion", "Familia", "Stock", "Stock Maximo", "PVP 1", "PVP 2", "PVP 3"}, "Referencia",
     {MAT, {1, "Familia", "0", "9999", 4}}, false},
    {{8108}, "Beneficio de Artículos por Familia", {"Referencia", "Descripcion", "Familia", "Beneficio Actual"},
     "Referencia", {{0, "Familia", "0", "9999", 4}}, true},
    {{8109}, "Tarifas de Mano de Obra",
     {"Referencia", "Descripcion", "Familia", "PVP 1", "PVP 2", "PVP 3", "PVP 4", "PVP 5", "PVP 6"}, "Referencia",
     {{0, "Tipo Articulo", "Mano de Obra", "Mano de Obra", 25}}, false},
    {{8110}, "Artículos Caducados", {"Referencia", "Descripcion", "Stock", "Ultimo Precio Compra", "Valor Ultimo"},
     "Referencia", {{0, "Fecha Caducidad", "01-01-1990", nullptr, 10}}, true},
    {{8111}, "Inventario valorado por cajas",
     {"Referencia", "Descripcion", "Ubicacion", "Stock", "Stock Cajas", "Valor Promedio"}, "Referencia", {MAT}, true},
    {{8112}, "Inventario por peso", {"Referencia", "Descripcion", "Stock", "Stock Cajas", "Peso", "Peso Total"},
     "Referencia", {MAT}, true},
    // The lower bound is typed as the user's number ("0,1"), so that it is read as a tenth.
    {{8113}, "Artículos con Stock", {"Referencia", "Descripcion", "Familia", "Stock", "Stock Minimo", "PVP 1"},
     "Referencia", {MAT, {1, "Stock", "0,1", "999999999999", 14}}, false},
    {{8114}, "Detalle de Artículos por Lote y Caducidad", {"Articulo", "Lote", "Caducidad", "Cantidad", "Notas"},
     "Articulo", {}, true},
    {{8115}, "Detalle de Composición de Artículos",
     {"Articulo", "Referencia", "Descripcion", "Cantidad", "Precio", "Descuento"}, "Articulo", {}, true},
    {{8116}, "Detalle de Artículos por Numeros de Serie", {"Articulo", "Numero Serie", "Descripcion", "Notas"},
     "Articulo", {}, true},

    {{8201}, "Clientes Deudores", {CLI, "Saldo Actual"}, "Codigo", {{3, "Saldo Actual", "1", "999999999", 9}}, true},
    {{8202}, "Clientes que superan su Riesgo Máximo", {CLI, "Riesgo", "Saldo Actual"}, "Codigo", {}, false},
    {{8203}, "Grandes Clientes", {CLI, "Saldo Actual", "Importe Total Facturas"}, "Codigo",
     {{3, "Importe Total Facturas", "3005", "999999999", 9}}, false},
    {{8204}, "Tarifas de Clientes", {CLI, "Tarifa"}, "Tarifa", {{0, "Tarifa", "1", "9", 1}}, false},
    {{8205}, "Clientes por Forma de Pago", {CLI, "Forma de Pago"}, "Forma de Pago",
     {{0, "Forma de Pago", "0", "99", 2}}, false},
    {{8206}, "Clientes por Zona", {CLI, "Zona"}, "Zona", {{0, "Zona", "0", "9999", 4}}, false},
    {{8301}, "Proveedores Acreedores", {CLI, "Saldo Actual"}, "Codigo", {{3, "Saldo Actual", "1", "999999999", 9}}, true},
    {{8302}, "Proveedores que hemos superado su Riesgo", {CLI, "Riesgo", "Saldo Actual"}, "Codigo", {}, false},
    {{8303}, "Grandes Proveedores", {CLI, "Saldo Actual", "Importe Total Facturas"}, "Codigo",
     {{3, "Importe Total Facturas", "3005", "999999999", 9}}, false},
    {{8304}, "Proveedores por Forma de Pago", {CLI, "Forma de Pago"}, "Forma de Pago",
     {{0, "Forma de Pago", "0", "99", 2}}, false},
    {{8401}, "Situación de Obras", {"Codigo", "Nombre", "Cliente", "Saldo Actual", "Saldo Tesoreria"}, "Codigo", {}, true},
    {{8402}, "Situación de Empleados",
     {"Codigo", "Nombre", "Saldo Actual", "Importe Total P. Trabajo", "Importe Total Pagos"}, "Codigo", {}, true},
    {{8403}, "Partes de Trabajo por Empleado", {PARTE, "Obra", "Horas", "Total"}, "Empleado",
     {{0, "Empleado", "0", "999999", 6}}, true},
    {{8404}, "Partes de Trabajo por Obra", {PARTE, "Obra", "Horas", "Total"}, "Obra", {{0, "Obra", "0", "999999", 6}}, true},
    {{8405}, "Partes de Trabajo por Tipo de Trabajo", {PARTE, "Tipo de Trabajo", "Horas", "Total"}, "Tipo de Trabajo",
     {{0, "Tipo de Trabajo", "0", "999999", 6}}, true},
    {{8406}, "Partes de Asistencia por Obra", {ASIS}, "Obra", {{0, "Obra", "0", "999999", 6}}, true},
    {{8407}, "Partes de Asistencia por Cliente", {ASIS}, "Cliente", {{0, "Cliente", "0", "999999", 6}}, true},
    {{8408}, "Partes de Asistencia Pendientes", {ASIS, "Facturado"}, "Numero", {{0, "Facturado", "0", "0", 2}}, true},

    {{8501}, "Libro de Facturas Emitidas",
     {"Numero", "Fecha", "Cliente", "Base Imponible", "Importe IVA", "Importe RE", "Total", "Suma Bruto"}, "Numero", {}, true},
    {{8502, 8503, 8504, 8505}, nullptr, {"Numero", "Fecha", "Cliente", "Obra", "Facturado", "Total"}, "Numero",
     {{0, "Facturado", "No", "No", 2}}, true},
    {{8506}, "Facturas Pendientes de Cobro",
     {"Numero", "Fecha", "Cliente", "Total", "Total Cobrado", "Pendiente Cobro"}, "Numero",
     {{3, "Pendiente Cobro", "1", "999999999", 9}}, true},
    {{8507, 8508}, nullptr, {"Numero", "Fecha", "Cliente", "Suma Neto", "Coste", "Beneficio"}, "Numero", {}, true},
    {{8509}, "Facturas Emitidas con desglose de IVA y RE", {"Numero", "Fecha", "Cliente"}, "Numero", {}, true},
    {{8601}, "Libro de Facturas Recibidas",
     {"Numero", "Fecha", "Proveedor", "Base Imponible", "Importe IVA", "Total"}, "Numero", {}, true},
    {{8602, 8603}, nullptr, {"Numero", "Fecha", "Proveedor", "Obra", "Facturado", "Total"}, "Numero",
     {{0, "Facturado", "No", "No", 2}}, true},
    {{8604}, "Facturas de Compra Pendientes de Pago",
     {"Numero", "Fecha", "Proveedor", "Total", "Total Pagado", "Pendiente Pago"}, "Numero",
     {{3, "Pendiente Pago", "1", "999999999", 9}}, true},
    {{8605}, "Facturas Recibidas con desglose de IVA y RE", {"Numero", "Fecha", "Proveedor"}, "Numero", {}, true},

    {{8701}, "Situación de Cajas", {"Codigo", "Nombre", "Saldo Actual"}, "Codigo", {}, true},
    {{8702}, "Recibos de Clientes Mensual", {RECIBO, "Estado"}, "Vencimiento", {{0, "Vencimiento", nullptr, nullptr, 10}}, true},
    {{8703}, "Recibos de Clientes Pendientes", {RECIBO, "Estado"}, "Vencimiento",
     {{0, "Estado", "Pendiente", "Pendiente", 15}}, true},
    {{8704}, "Pagos a Proveedores Mensual", {PAGO}, "Vencimiento", {{0, "Vencimiento", nullptr, nullptr, 10}}, true},
    {{8705}, "Pagos a Proveedores Pendientes", {PAGO}, "Vencimiento", {{0, "Estado", "Pendiente", "Pendiente", 15}}, true},
    {{8706}, "Listado de Letras", {RECIBO}, "Vencimiento", {}, true},

    {{8901}, "Artículos más Vendidos", {"Referencia", "Descripcion", "Stock", "Stock Vendido", "Importe Total Ventas"},
     nullptr, {{3, "Stock Vendido", "1", "999999999", 9}}, true},
    {{8902}, "Clientes que más compran", {"Codigo", "Razon Social", "Nº Total Facturas", "Importe Total Facturas"},
     nullptr, {{3, "Importe Total Facturas", "1", "999999999", 9}}, true},
    {{8903}, "Proveedores a los que más se compra",
     {"Codigo", "Razon Social", "Nº Total Facturas", "Importe Total Facturas"}, nullptr,
     {{3, "Importe Total Facturas", "1", "999999999", 9}}, true},
    {{8904}, "Artículos más Comprados",
     {"Referencia", "Descripcion", "Stock", "Stock Comprado", "Importe Total Compras"}, nullptr,
     {{3, "Stock Comprado", "1", "999999999", 9}}, true},
};

#undef CLI
#undef MAT
#undef PARTE
#undef ASIS
#undef RECIBO
#undef PAGO

// Returns a pointer into the static table, or nullptr when no block has the number. The first
// match wins, so a number repeated in a later block would never reach it.
const Modelo* busca_modelo(qint32 numero) {
    for (const Modelo& m : tabla_modelos)
        for (qint32 n : m.numeros)
            if (n == numero) return &m;
    return nullptr;
}

// Days of a month as the program counts them: every year divisible by 4 has a 29 February.
int dias_mes(int mes, int anio) {
    static const int dias[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (mes == 2) return anio % 4 == 0 ? 29 : 28;
    // January is at index 0, hence the subtraction: month 12 reads index 11, 31 days. The month
    // must be 1 or more, so the monthly reports need a valid date.
    return dias[(mes - 1) % 12];
}

// Adds the name at the end of the field list, unticked. It does not go into `campos_tabla`, so
// neither the selection rows nor the sort lists offer it.
void anade(DefinicionListado& d, const QString& nombre) {
    d.campos.push_back({nombre, OrigenEntrada::Anadido, false});
}

}  // namespace

bool es_modelo(qint32 modelo) {
    return busca_modelo(modelo) != nullptr;
}

std::vector<qint32> modelos() {
    std::vector<qint32> r;
    // A block with several numbers gives one entry for each, in table order.
    for (const Modelo& m : tabla_modelos)
        for (qint32 n : m.numeros) r.push_back(n);
    return r;
}

// Changes the listing in place, on top of what the common set-up left. Sums and company header are
// only ever switched on here, never off.
void aplica_modelo(DefinicionListado& d, const QDate& hoy) {
    const Modelo* m = busca_modelo(d.modelo);
    if (!m) return;
    const qint32 n = d.modelo;

    // These look-up names are offered but not ticked, since the field lists of these reports do
    // not include them.
    if (n == 8501 || n == 8509) anade(d, QStringLiteral("NIF Cliente"));
    if (n == 8605)
        for (const char* c : {"Razon Social Proveedor", "NIF Proveedor", "Domicilio Proveedor", "CP Proveedor",
                              "Poblacion Proveedor", "Provincia Proveedor", "Pais Proveedor"})
            anade(d, QString::fromUtf8(c));

    // Without a fixed title it is built from `tabla2`, which must then be set. With "Albaranes de
    // Venta", the profit reports 8507 and 8508 take the first word, "Beneficio obtenido en
    // Albaranes", and the others give "Albaranes de Venta Pendientes".
    if (m->titulo) d.titulo = QString::fromUtf8(m->titulo);
    else if (n == 8507 || n == 8508)
        d.titulo = QStringLiteral("Beneficio obtenido en ") + d.tabla2.section(QLatin1Char(' '), 0, 0);
    else d.titulo = d.tabla2 + QStringLiteral(" Pendientes");

    for (const char* c : m->campos) {
        // A name missing from the field list is passed over without an error. Only the three
        // number names below have a substitute: the first field offered by the table, taken as its
        // key.
        const QString nombre = QString::fromUtf8(c);
        // The work reports, receipts and payments keep their number in the key field `Numero`.
        if (!d.marca(nombre) && (nombre == QLatin1String("Numero Parte") || nombre == QLatin1String("Numero Recibo") ||
                                 nombre == QLatin1String("Numero Pago")))
            d.marca(d.campos_tabla.value(0));
    }
    // The tax columns depend on the rates in the program's settings, so the table cannot name
    // them. Each name is put together from the rate's text and must match the list entry exactly:
    // a rate written as 21 ticks "Base 21%" and "IVA 21%". A name that is not in the list ticks
    // nothing.
    if (n == 8509 || n == 8605) {
        const EstadoPrograma& e = estado();
        for (double t : e.TiposIVA) d.marca(QStringLiteral("Base ") + texto_tasa(t) + QLatin1Char('%'));
        for (double t : e.TiposIVA) d.marca(QStringLiteral("IVA ") + texto_tasa(t) + QLatin1Char('%'));
        d.marca(QStringLiteral("Total"));
        if (n == 8509) d.marca(QStringLiteral("Suma Bruto"));
        d.marca(QStringLiteral("Importe Retencion"));
    }

    // Replaces field, bounds and length of the rows that the report names; the other rows keep
    // their state.
    for (const Rango& r : m->rangos) {
        FilaSeleccion& f = d.filas[static_cast<std::size_t>(r.fila)];
        f.activa = true;
        f.campo = QString::fromUtf8(r.campo);
        f.longitud = r.longitud;
        // This report comes first because its lower bound is fixed and only the upper one is
        // missing, so the test on `desde` below would not catch it. The range ends yesterday: an
        // article that expires today is not yet listed.
        if (n == 8110) {
            f.desde = QString::fromUtf8(r.desde);
            f.hasta = formatea(hoy.addDays(-1));
        } else if (!r.desde) {
            // Both bounds fall in the current month, written without a leading zero in the month.
            // For 5 February 2024 `mes` is "2-2024" and the range runs from "01-2-2024" to
            // "29-2-2024".
            const QString mes = QString::number(hoy.month()) + QLatin1Char('-') + QString::number(hoy.year());
            f.desde = QStringLiteral("01-") + mes;
            f.hasta = QString::number(dias_mes(hoy.month(), hoy.year())) + QLatin1Char('-') + mes;
        } else {
            f.desde = QString::fromUtf8(r.desde);
            f.hasta = QString::fromUtf8(r.hasta);
        }
    }

    // The detail reports hide the field list, but the fields ticked above stay ticked.
    if (n >= 8114 && n <= 8116) {
        d.lista_visible = false;
        d.etiqueta_filtro = n == 8114   ? QStringLiteral("Selección de Artículos por Lote y Caducidad")
                            : n == 8115 ? QStringLiteral("Selección de Composición de Artículos")
                                        : QStringLiteral("Selección de Artículos por Numeros de Serie");
    }
    // A block without a sort field is a ranking: its records are ordered by the ranked value,
    // highest first, once all have been read. That value is chosen by report number in
    // nombre_ranking, so a new ranking needs an entry there too.
    if (m->orden) d.orden1 = QString::fromUtf8(m->orden);
    else d.orden_activo = false;
    if (m->sumas) d.sumas = true;
    // The list of bills carries the company header whatever the settings say.
    if (n == 8706) d.cabecera = true;
}

}  // namespace tarnex::listados
