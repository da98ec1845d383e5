/*
 * Supplies the names of the calculated columns that a listing can offer, and sorts those names by
 * kind. The column lists are assembled on each call from the table or document kind and from the
 * program state, which adds note figures, withholding tax and the current tax rates. prepara_comun
 * turns these names into entries of the window. Later construye_consulta asks es_total_documento
 * and tipo_calculado where each marked name belongs, how it is aligned and whether it is summed.
 * The pieces meet only through the text of the names, so a name must be spelt alike in the
 * offering list, the kind sets and the totals test.
 */
#include "reports/listados/CalculadosListado.h"

#include "reports/listados/Nombres.h"

#include "core/base/EstadoPrograma.h"
#include "documents/totales/TotalesNombrados.h"

#include <QSet>

namespace tarnex::listados {

namespace {

// The literals are read as UTF-8 because names such as "Nº Total Facturas" hold a character
// outside ASCII; read as Latin-1, it would become two characters and match no other spelling.
QStringList lista(std::initializer_list<const char*> nombres) {
    QStringList r;
    for (const char* n : nombres) r << QString::fromUtf8(n);
    return r;
}

// A list whose bracketed part (between the two markers) counts only in series-B mode.
QStringList con_notas(const QStringList& antes, const QStringList& notas, const QStringList& despues) {
    // The note names keep their place in the middle, so the order of the others is the same in
    // both modes. For "Clientes" the three lists hold 5, 4 and 4 names: 13 columns with the notes,
    // 9 without.
    QStringList r = antes;
    if (estado().ModoBActivo) r << notas;
    r << despues;
    return r;
}

// Names whose values are amounts: tipo_calculado answers "importe" for them, which makes a
// calculated column right-aligned and summed. The per-rate names are left out because they change
// with the state, while this set is built once, on first use, and shared by reference from then
// on.
const QSet<QString>& importes() {
    static const QSet<QString> s = [] {
        QSet<QString> r;
        for (const QString& n : lista({"Peso Total", "Beneficio Actual", "Importe Total Ventas", "Importe Total Compras",
                "Importe Notas Venta", "Importe Notas Compra", "Ultimo Precio Venta", "Ultimo Precio Compra",
                "Saldo Actual", "Importe Total Facturas", "Importe Total Recibos", "Importe Total Notas",
                "Importe Total Cobros de Notas", "Importe Ultima Factura", "Importe Primera Factura",
                "Importe Total Pagos", "Importe Total Pagos de Notas", "Importe Comisiones Facturas",
                "Importe Comisiones Notas", "Comision Ultima Factura", "Importe Vendido", "Importe Comprado",
                "Saldo Tesoreria", "Importe Total Presupuestos", "Importe Total Partes Asistencia",
                "Importe Total Facturas Venta", "Importe Total Facturas Compra", "Importe Total Partes Trabajo",
                "Importe Total Ingresos", "Importe Total Pagos a Proveedores",
                "Importe Total Pagos a Representantes", "Importe Total Pagos a Empleados", "Importe Total Gastos",
                "Importe Total Notas Venta", "Importe Total Notas Compra", "Importe Total Cobros Notas Venta",
                "Importe Total Pagos Notas Compra", "Importe Total P. Trabajo", "Importe Ultimo P. Trabajo",
                "Importe Primer P. Trabajo", "Valor Ultimo", "Coste Promedio", "Valor Promedio",
                "Valor Venta Stock Inicial", "Coste Compra Stock Inicial", "% IRPF", "Importe IRPF", "Coste",
                "Beneficio", "Total Cobrado", "Pendiente Cobro", "Total Pagado", "Pendiente Pago",
                "PVP1 con IVA"}))
            r.insert(n);
        return r;
    }();
    return s;
}

// Names of supporting figures (counts, stock, hours), for which tipo_calculado answers "apoyo". A
// calculated column of this kind is summed and right-aligned like an amount, but keeps a different
// kind text. A new count or quantity must be added here, or its column gets the empty kind and is
// left unsummed.
const QSet<QString>& apoyos() {
    static const QSet<QString> s = [] {
        QSet<QString> r;
        for (const QString& n : lista({"Stock Cajas", "Stock Vendido", "Stock Comprado", "Stock Notas Venta",
                "Stock Notas Compra", "Stock Fabricado", "Stock Obtenido", "Cantidad Servida Pedidos",
                "Cantidad Pendiente Servir", "Cantidad Recibida Pedidos", "Cantidad Pendiente Recibir",
                "Nº Total Facturas", "Nº Total Recibos", "Nº Total Notas", "Nº Total Cobros de Notas",
                "Nº Total Pagos", "Nº Total Pagos de Notas", "Nº Total Partes Asistencia", "Nº Total Presupuestos",
                "Nº Total Facturas Venta", "Nº Total Facturas Compra", "Nº Total Partes Trabajo",
                "Nº Total Ingresos", "Nº Total Pagos a Proveedores", "Nº Total Pagos a Representantes",
                "Nº Total Pagos a Empleados", "Nº Total Gastos", "Nº Total Notas Venta", "Nº Total Notas Compra",
                "Nº Total Cobros Notas Venta", "Nº Total Pagos Notas Compra", "Nº Total P. Trabajo",
                "Total Horas Partes Trabajo", "Stock", "Stock Minimo", "Stock Inicial", "Stock Maximo",
                "Stock Optimo", "Horas"}))
            r.insert(n);
        return r;
    }();
    return s;
}

// Date names, which tipo_calculado reports as "fecha": such columns are aligned left, never
// summed, and their range box takes 10 characters instead of 9.
const QStringList& fechas() {
    static const QStringList l = lista({"Fecha Ultima Venta", "Fecha Ultima Compra", "Fecha Ultima Factura",
                                        "Fecha Primera Factura", "Fecha Ultimo P. Trabajo",
                                        "Fecha Primer P. Trabajo"});
    return l;
}


}  // namespace

// Built anew on each call, so a change of the rates in the state shows at once. A rate that
// texto_tasa writes as 21 gives "Base 21%" and "IVA 21%". Callers compare whole names, so a name
// made with an earlier rate stops being recognised once that rate leaves the slots.
QStringList nombres_por_tasa() {
    const EstadoPrograma& e = estado();
    QStringList r;
    for (double t : e.TiposIVA) r << QStringLiteral("Base ") + texto_tasa(t) + QLatin1Char('%');
    for (double t : e.TiposIVA) r << QStringLiteral("IVA ") + texto_tasa(t) + QLatin1Char('%');
    for (double t : e.TiposRE) r << QStringLiteral("RE ") + texto_tasa(t) + QLatin1Char('%');
    return r;
}

// The table name is compared exactly, and a table without a branch here gets an empty list.
// prepara_comun relies on that: it joins this list with the one of calculados_documento without
// first asking which of the two applies.
QStringList calculados_maestro(const QString& tabla) {
    // Articles offer 13 names before the notes and 8 after them, so 21 columns, or 25 with the
    // four note figures between the quantities and the last prices.
    if (tabla == QLatin1String("Articulos"))
        return con_notas(
            lista({"Beneficio Actual", "Stock Cajas", "Peso Total", "Stock Vendido", "Importe Total Ventas",
                   "Stock Comprado", "Importe Total Compras", "Stock Fabricado", "Stock Obtenido",
                   "Cantidad Servida Pedidos", "Cantidad Pendiente Servir", "Cantidad Recibida Pedidos",
                   "Cantidad Pendiente Recibir"}),
            lista({"Stock Notas Venta", "Importe Notas Venta", "Stock Notas Compra", "Importe Notas Compra"}),
            lista({"Fecha Ultima Venta", "Ultimo Precio Venta", "Fecha Ultima Compra", "Valor Ultimo",
                   "Coste Promedio", "Valor Promedio", "Valor Venta Stock Inicial", "Coste Compra Stock Inicial"}));
    // Customers and zones share one list, so a name added here appears in both listings.
    if (tabla == QLatin1String("Clientes") || tabla == QLatin1String("Zonas"))
        return con_notas(lista({"Saldo Actual", "Nº Total Facturas", "Importe Total Facturas", "Nº Total Recibos",
                                "Importe Total Recibos"}),
                         lista({"Nº Total Notas", "Importe Total Notas", "Nº Total Cobros de Notas",
                                "Importe Total Cobros de Notas"}),
                         lista({"Fecha Ultima Factura", "Importe Ultima Factura", "Fecha Primera Factura",
                                "Importe Primera Factura"}));
    // Same layout as the customers' list, with payments in place of receipts.
    if (tabla == QLatin1String("Proveedores"))
        return con_notas(lista({"Saldo Actual", "Nº Total Facturas", "Importe Total Facturas", "Nº Total Pagos",
                                "Importe Total Pagos"}),
                         lista({"Nº Total Notas", "Importe Total Notas", "Nº Total Pagos de Notas",
                                "Importe Total Pagos de Notas"}),
                         lista({"Fecha Ultima Factura", "Importe Ultima Factura", "Fecha Primera Factura",
                                "Importe Primera Factura"}));
    // Representatives add commission columns to the invoice and note figures; their note part has
    // no payments of notes.
    if (tabla == QLatin1String("Representantes"))
        return con_notas(lista({"Saldo Actual", "Nº Total Facturas", "Importe Total Facturas",
                                "Importe Comisiones Facturas", "Nº Total Pagos", "Importe Total Pagos"}),
                         lista({"Nº Total Notas", "Importe Total Notas", "Importe Comisiones Notas"}),
                         lista({"Fecha Ultima Factura", "Importe Ultima Factura", "Comision Ultima Factura"}));
    if (tabla == QLatin1String("Familias"))
        return con_notas(lista({"Saldo Actual", "Stock Vendido", "Importe Vendido", "Stock Comprado",
                                "Importe Comprado"}),
                         lista({"Stock Notas Venta", "Importe Notas Venta", "Stock Notas Compra",
                                "Importe Notas Compra"}),
                         lista({"Fecha Ultima Venta", "Fecha Ultima Compra"}));
    // The longest master list: 26 names, or 33 with the notes, which stays under the limit of 40
    // that construye_consulta puts on the marked calculated columns. The last part is empty
    // because the invoice date and amount already stand near the front.
    if (tabla == QLatin1String("Obras"))
        return con_notas(
            lista({"Saldo Actual", "Saldo Tesoreria", "Fecha Ultima Factura", "Importe Ultima Factura",
                   "Nº Total Presupuestos", "Importe Total Presupuestos", "Nº Total Facturas Venta",
                   "Importe Total Facturas Venta", "Importe Total Facturas Compra", "Nº Total Partes Asistencia",
                   "Importe Total Partes Asistencia", "Nº Total Partes Trabajo", "Total Horas Partes Trabajo",
                   "Importe Total Partes Trabajo", "Nº Total Recibos", "Importe Total Recibos", "Nº Total Ingresos",
                   "Importe Total Ingresos", "Nº Total Pagos a Proveedores", "Importe Total Pagos a Proveedores",
                   "Nº Total Pagos a Representantes", "Importe Total Pagos a Representantes",
                   "Nº Total Pagos a Empleados", "Importe Total Pagos a Empleados", "Nº Total Gastos",
                   "Importe Total Gastos"}),
            lista({"Nº Total Notas Venta", "Importe Total Notas Venta", "Importe Total Notas Compra",
                   "Nº Total Cobros Notas Venta", "Importe Total Cobros Notas Venta", "Nº Total Pagos Notas Compra",
                   "Importe Total Pagos Notas Compra"}),
            {});
    // Employees and kinds of work have no note figures, so their lists are the same in both modes
    // and do not pass through con_notas.
    if (tabla == QLatin1String("Empleados"))
        return lista({"Saldo Actual", "Nº Total P. Trabajo", "Importe Total P. Trabajo", "Nº Total Pagos",
                      "Importe Total Pagos", "Fecha Ultimo P. Trabajo", "Importe Ultimo P. Trabajo",
                      "Fecha Primer P. Trabajo", "Importe Primer P. Trabajo"});
    if (tabla == QLatin1String("Tipos de Trabajos"))
        return lista({"Nº Total P. Trabajo", "Importe Total P. Trabajo", "Fecha Ultimo P. Trabajo",
                      "Importe Ultimo P. Trabajo", "Fecha Primer P. Trabajo", "Importe Primer P. Trabajo"});
    if (tabla == QLatin1String("Cajas"))
        return con_notas(
            lista({"Saldo Actual", "Nº Total Recibos", "Importe Total Recibos", "Nº Total Ingresos",
                   "Importe Total Ingresos", "Nº Total Pagos a Proveedores", "Importe Total Pagos a Proveedores",
                   "Nº Total Pagos a Representantes", "Importe Total Pagos a Representantes",
                   "Nº Total Pagos a Empleados", "Importe Total Pagos a Empleados", "Nº Total Gastos",
                   "Importe Total Gastos"}),
            lista({"Nº Total Cobros Notas Venta", "Importe Total Cobros Notas Venta", "Nº Total Pagos Notas Compra",
                   "Importe Total Pagos Notas Compra"}),
            {});
    return {};
}

// Work reports are recognised by the table itself; all the other kinds are told apart by `tabla2`.
// An unknown kind gives an empty list, which is also what a master table gets.
QStringList calculados_documento(const QString& tabla, const QString& tabla2) {
    if (tabla == QLatin1String("Partes de Trabajo")) return {QStringLiteral("Total")};
    // The totals shared by every kind below, in the order in which they are offered; each branch
    // adds its own names before or after them.
    const QStringList cabeza = lista({"Suma Bruto", "Dtos. Lineales", "Importe Dto. PP", "Suma Neto",
                                      "Base Imponible", "Importe IVA", "Importe RE"});
    const QString& t = tabla2;
    // Sales documents that come before the invoice: they have a commission, cost and profit, but
    // no per-rate breakdown and no collected or pending amounts.
    if (es_uno_de(t, {"Presupuestos de Venta", "Facturas ProForma", "Pedidos de Clientes", "Albaranes de Venta"}))
        return QStringList{QStringLiteral("Importe Comision")} + cabeza +
               lista({"Gastos", "Portes", "Total", "Coste", "Beneficio", "Importe Retencion"});
    if (es_uno_de(t, {"Facturas de Venta", "Facturas Rectificativas de Venta", "Notas de Venta"})) {
        // The breakdown by rate goes between the general totals and the expenses. With five slots
        // in each of the three groups it adds 15 names, equal rates included.
        QStringList r = QStringList{QStringLiteral("Importe Comision")} + cabeza + nombres_por_tasa() +
                        lista({"Gastos", "Portes"});
        // The withholding-tax pair is offered only while the state has it on, and it must be added
        // here to stand between "Portes" and "Total".
        if (estado().ConIRPF) r << lista({"% IRPF", "Importe IRPF"});
        return r + lista({"Total", "Coste", "Beneficio", "Total Cobrado", "Pendiente Cobro", "Importe Retencion"});
    }
    // The purchase counterpart of the sales invoices: also broken down by rate, but with paid and
    // pending payment instead of collected, and with no commission, cost or profit.
    if (es_uno_de(t, {"Facturas de Compra", "Facturas Rectificativas de Compra", "Notas de Compra"}))
        return cabeza + nombres_por_tasa() +
               lista({"Gastos", "Portes", "Total", "Total Pagado", "Pendiente Pago", "Importe Retencion"});
    if (es_uno_de(t, {"Pedidos a Proveedores", "Albaranes de Compra"}))
        return cabeza + lista({"Gastos", "Portes", "Total", "Importe Retencion"});
    if (t == QLatin1String("Partes de Asistencia"))
        return cabeza + lista({"Gastos", "Portes", "Total", "Coste", "Beneficio", "Importe Retencion"});
    return {};
}

// The kind decides alignment, summing and the length of the range box. A name in none of the sets,
// such as "Total" or "Suma Bruto", gives the empty text; construye_consulta therefore sets the
// alignment and summing of document totals without asking for the kind.
QString tipo_calculado(const QString& nombre) {
    // The fixed set is tried first, so the per-rate list is built only for names that are not in
    // it.
    if (importes().contains(nombre) || nombres_por_tasa().contains(nombre)) return QStringLiteral("importe");
    if (apoyos().contains(nombre)) return QStringLiteral("apoyo");
    if (fechas().contains(nombre)) return QStringLiteral("fecha");
    return {};
}

// Separates the totals from the other calculated columns of a document. "Coste", "Beneficio",
// "Total Cobrado", "Pendiente Cobro", "Total Pagado" and "Pendiente Pago" are offered beside the
// totals but are absent here, so construye_consulta places them among the calculated columns. The
// withholding names are recognised even while the state does not offer them.
bool es_total_documento(const QString& nombre) {
    if (es_uno_de(nombre, {"Importe Comision", "Suma Bruto", "Dtos. Lineales", "Importe Dto. PP", "Suma Neto",
                    "Base Imponible", "Importe IVA", "Importe RE", "Gastos", "Portes", "% IRPF", "Importe IRPF",
                    "Total", "Importe Retencion"}))
        return true;
    return nombres_por_tasa().contains(nombre);
}

// Names the same thirteen kinds as the branches of calculados_documento, plus the work reports. A
// new kind has to be added in both places: missing here, its listing would not get the key as
// first column unless a calculated column was marked.
bool es_tipo_documento_listado(const QString& tabla, const QString& tabla2) {
    return tabla == QLatin1String("Partes de Trabajo") ||
           es_uno_de(tabla2, {"Presupuestos de Venta", "Facturas ProForma", "Pedidos de Clientes", "Albaranes de Venta",
                       "Facturas de Venta", "Facturas Rectificativas de Venta", "Notas de Venta",
                       "Pedidos a Proveedores", "Albaranes de Compra", "Facturas de Compra",
                       "Facturas Rectificativas de Compra", "Notas de Compra", "Partes de Asistencia"});
}

}  // namespace tarnex::listados
