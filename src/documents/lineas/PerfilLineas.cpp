/*
 * Builds the settings that make one line grid serve many kinds of document: its columns, the names
 * its widths are stored under, and the rules for amounts, costs and stock. Each factory starts
 * from a default-built profile, overwrites what differs and returns it by value, so a changed
 * default reaches every profile that does not set that field. The two report grids start from a
 * shared base instead and then add their own settings. A column's place in the list is its cell
 * number, and where the order departs from the `col` numbering a table of cells says where each
 * role stands. Two lookups translate between role and cell, one each way. Nothing is kept between
 * calls.
 */
#include "documents/lineas/PerfilLineas.h"

namespace tarnex {

// Turns a role, numbered as in `col`, into the cell that holds it in this grid. A role the grid
// lacks gives -1, so the result must be checked before it is used as a column. Numbers outside the
// `col` roles come back unchanged: 14 gives 14.
int CeldasTotales::de(int r) const {
    switch (r) {
        case col::Articulo: return articulo;
        case col::Descripcion: return descripcion;
        case col::Coste: return coste;
        case col::Lote: return lote;
        case col::Caducidad: return caducidad;
        case col::Serie: return serie;
        case col::Cantidad: return cantidad;
        case col::Precio: return precio;
        case col::Residuo: return residuo;
        case col::Descuento: return descuento;
        case col::Importe: return importe;
        case col::IVA: return iva;
        case col::RE: return re;
        case col::PVP: return pvp;
        default: return r;
    }
}

// The inverse of `de`, found by trying the roles in `col` order, so if two roles shared a cell the
// lower one would win. With the cells of `partes_trabajo`, cell 7 gives 6 (`col::Cantidad`), while
// cell 0, the employee, gives -1 because no role stands there.
int CeldasTotales::rol(int celda) const {
    // Absent roles are stored as -1, so without this test a lookup of -1 would match the first
    // absent one: in `partes_trabajo` it would answer 3 (`col::Lote`).
    if (celda < 0) return -1;
    for (int r = col::Articulo; r <= col::PVP; ++r)
        if (de(r) == celda) return r;
    // Cells past the standard ones are their own role, mirroring the default branch of `de`. A
    // lower cell that no role claims has none.
    return celda > col::PVP ? celda : -1;
}

// The entries follow the `col` numbering one for one, so an entry added or moved shifts the cell
// of every later column. The last number of the plain entries skips cost and levy, which is why it
// falls behind the position: "Lote" is cell 3 with number 2, "Importe" is cell 10 with number 8.
std::vector<ColumnaLineas> PerfilLineas::columnas_ventas(const QString& caducidad, const QString& cantidad) {
    using U = ColumnaLineas::Uso;
    using R = ColumnaLineas::Rotulo;
    const QString blanco = QStringLiteral(" ");
    // Before the first run the widths were stored without the cost and levy columns.
    return {
        {QStringLiteral("Artículo"), 2100, false, U::Siempre, R::Propio, 0},
        {QStringLiteral("Descripción"), 3300, false, U::Siempre, R::Propio, 1},
        {blanco, 2, true, U::Siempre, R::Propio, 2},
        {QStringLiteral("Lote"), 1150, false, U::Lotes, R::Propio, 2, 1150},
        {caducidad, 950, false, U::Lotes, R::Propio, 3, 950},
        {QStringLiteral("Nº Serie"), 900, false, U::Series, R::Propio, 4, 1200},
        {cantidad, 800, true, U::Siempre, R::Propio, 5},
        {QStringLiteral("Precio"), 950, true, U::Siempre, R::Propio, 6},
        // Its width comes from the levy setting, never from its stored one.
        {QStringLiteral("P. Residuo"), 600, true, U::Residuos, R::Propio, 8},
        {QStringLiteral("Dto."), 600, true, U::Siempre, R::Propio, 7},
        {QStringLiteral("Importe"), 1000, true, U::Siempre, R::Propio, 8},
        {QString(), 400, true, U::Siempre, R::Impuesto1, 9},
        {QString(), 400, true, U::Siempre, R::Impuesto2, 10},
        {QStringLiteral("PVP"), 0, false},
    };
}

// The default profile already describes this document, so only its type is set.
PerfilLineas PerfilLineas::facturas_venta() {
    PerfilLineas p;
    p.tipo_documento = QStringLiteral("Facturas de Venta");
    return p;
}

// The columns are not set here, so they stay the default ones; the suffix and the first-run key
// keep this window's widths apart.
PerfilLineas PerfilLineas::rectificativas_venta() {
    PerfilLineas p;
    p.tipo_documento = QStringLiteral("Facturas Rectificativas de Venta");
    p.sufijo_anchos = QStringLiteral("FacVentasrec");
    p.clave_primera_vez = QStringLiteral("PrimeraVez34FacVentasrec");
    p.sufijo_textos_impuesto = QStringLiteral("rec");
    p.residuos = false;
    p.sin_bloqueo = true;
    p.re_solo_doble_clic = true;
    return p;
}

PerfilLineas PerfilLineas::documentos_venta(const QString& tipo) {
    PerfilLineas p;
    p.tipo_documento = tipo;
    p.columnas = columnas_ventas(QStringLiteral("Caduc."), QStringLiteral("cnt"));
    p.sufijo_anchos = QStringLiteral("DocVentas");
    p.clave_primera_vez = QStringLiteral("PrimeraVez34");
    p.redondea_bruto = false;
    p.filas_pronto_pago = false;
    p.pvp_precio_escrito = false;
    p.rojo_solo_con_texto = false;
    p.origen_coste = OrigenCoste::PrecioMedioCompra;
    // The type is compared exactly, capitals included: any text other than this one turns the
    // stock check on.
    p.comprueba_stock = tipo != QLatin1String("Presupuestos de Venta");
    p.aviso_compuesto = true;
    p.detalle_vuelve_a_descripcion = false;
    p.residuo_tres_decimales = true;
    p.nueva_desde_primera_al_final = true;
    p.una_clave_al_editor = true;
    return p;
}

PerfilLineas PerfilLineas::compras(const QString& tipo) {
    using U = ColumnaLineas::Uso;
    using R = ColumnaLineas::Rotulo;
    const QString blanco = QStringLiteral(" ");
    PerfilLineas p;
    p.tipo_documento = tipo;
    // On the first run the widths stored by the earlier layout stand one number to the left from
    // "Caducidad" on, and "Lote" had none.
    ColumnaLineas lote{QStringLiteral("Lote"), 1150, false, U::Lotes, R::Propio, 3, 1150};
    // "Lote" and "Caducidad" both carry first-run number 3, but in the earlier layout that number
    // belonged to "Caducidad". The mark keeps "Lote" from taking over that width.
    lote.primera_vez_por_defecto = true;
    // Gives a copy of the column a second width number, so the first run and later runs can read
    // different settings: "Dto." has 7 for the first run and 8 afterwards.
    auto propia = [](ColumnaLineas c, int numero) {
        c.clave_ancho = numero;
        return c;
    };
    // The two `U::Nunca` entries hold places 8 and 13, levy and PVP, which purchases do not show.
    // Removing them would move "Dto." and the columns after it off their `col` numbers, and the
    // two work-site columns off cells 14 and 15.
    p.columnas = {
        {QStringLiteral("Artículo"), 2100, false, U::Siempre, R::Propio, 0},
        {QStringLiteral("Descripción"), 3300, false, U::Siempre, R::Propio, 1},
        {blanco, 2, true, U::Siempre, R::Propio, 2},
        lote,
        {QStringLiteral("Caducidad"), 950, false, U::Lotes, R::Propio, 3, 950},
        {QStringLiteral("Nº Serie"), 900, false, U::Series, R::Propio, 4, 1200},
        {QStringLiteral("Cantidad"), 800, true, U::Siempre, R::Propio, 5},
        {QStringLiteral("Precio"), 950, true, U::Siempre, R::Propio, 6},
        {QString(), 0, true, U::Nunca, R::Propio, -1},
        propia({QStringLiteral("Dto."), 600, true, U::Siempre, R::Propio, 7}, 8),
        propia({QStringLiteral("Importe"), 1000, true, U::Siempre, R::Propio, 8}, 9),
        propia({QString(), 400, true, U::Siempre, R::Impuesto1, 9}, 10),
        propia({QString(), 400, true, U::Siempre, R::Impuesto2, 10}, 11),
        {QString(), 0, false, U::Nunca, R::Propio, -1},
        propia({QStringLiteral("Obra"), 500, false, U::Siempre, R::Propio, 11}, 12),
        propia({QStringLiteral("Nombre Obra"), 1700, false, U::Siempre, R::Propio, 12}, 13),
    };
    // The rectifying invoices keep the invoices' width settings.
    const bool factura = tipo == QLatin1String("Facturas de Compra") ||
                         tipo == QLatin1String("Notas de Compra") ||
                         tipo == QLatin1String("Facturas Rectificativas de Compra");
    // A type that matches none of the three texts above falls to "DocCompras". The same name ends
    // the first-run key, as in "PrimeraVez34FacCompras", so both settings always belong to one
    // window.
    const QString ventana = factura ? QStringLiteral("FacCompras") : QStringLiteral("DocCompras");
    p.sufijo_anchos = ventana;
    p.clave_primera_vez = QStringLiteral("PrimeraVez34") + ventana;
    p.residuos = false;
    p.comprueba_stock = false;
    p.origen_coste = OrigenCoste::UltimoPrecioCompra;
    // The rectifying invoices show the lines at 0 % as a base of their own, and leave returns
    // under the purchase minimum.
    const bool rectificativa = tipo == QLatin1String("Facturas Rectificativas de Compra");
    p.tipo_cero_con_fila = rectificativa || tipo == QLatin1String("Pedidos a Proveedores") ||
                           tipo == QLatin1String("Albaranes de Compra");
    p.minimo_compra = rectificativa ? MinimoCompra::SoloPositivas : MinimoCompra::Cualquiera;
    return p;
}

namespace col_compras {
// Numbers the purchase columns without the two that are never shown, 8 and 13, and gives -1 for
// those and for any other cell. Cell 10 (amount) gives 9, the same number `compras` sets as its
// `clave_ancho`; the two must be changed together.
int numero_ventana(int celda) {
    if (celda >= 0 && celda <= 7) return celda;
    if (celda >= 9 && celda <= 12) return celda - 1;
    if (celda == Obra || celda == NombreObra) return celda - 2;
    return -1;
}
}  // namespace col_compras

PerfilLineas PerfilLineas::servir_pedidos() {
    using U = ColumnaLineas::Uso;
    using R = ColumnaLineas::Rotulo;
    const QString blanco = QStringLiteral(" ");
    // Cost, serial number, levy and PVP stay in the list as `U::Nunca` entries, so the other
    // columns keep their `col` positions and no table of cells has to be set.
    PerfilLineas p;
    p.tipo_documento = QStringLiteral("Pedidos de Clientes");
    // The width settings are numbered as the serve grid counts its eleven columns.
    p.columnas = {
        {QStringLiteral("Artículo"), 1300, false, U::Siempre, R::Propio, 0},
        {QStringLiteral("Descripción"), 2900, false, U::Siempre, R::Propio, 1},
        {blanco, 2, true, U::Nunca, R::Propio, 0},
        {QStringLiteral("Lote"), 1150, false, U::Lotes, R::Propio, 3},
        {QStringLiteral("Caducidad"), 950, false, U::Lotes, R::Propio, 4},
        {blanco, 2, false, U::Nunca, R::Propio, 0},
        {QStringLiteral("Cantidad"), 800, true, U::Siempre, R::Propio, 5},
        {QStringLiteral("Precio"), 950, true, U::Siempre, R::Propio, 6},
        {blanco, 2, true, U::Nunca, R::Propio, 0},
        {QStringLiteral("Dto."), 500, true, U::Siempre, R::Propio, 7},
        {QStringLiteral("Importe"), 950, true, U::Siempre, R::Propio, 8},
        {QString(), 400, true, U::Siempre, R::Impuesto1, 9},
        {QString(), 400, true, U::Siempre, R::Impuesto2, 10},
        {blanco, 2, false, U::Nunca, R::Propio, 0},
    };
    // The same suffix as `documentos_venta`.
    p.sufijo_anchos = QStringLiteral("DocVentas");
    p.clave_primera_vez.clear();
    p.ancho_minimo = 20;
    p.redondea_bruto = false;
    p.filas_pronto_pago = false;
    p.pvp_precio_escrito = false;
    p.rojo_solo_con_texto = false;
    p.descuento_tarifa_cliente = true;
    p.origen_coste = OrigenCoste::PrecioMedioCompra;
    p.una_clave_al_editor = true;
    p.largo_descripcion = 60;
    p.cajas_con_decimales = true;
    return p;
}

namespace {

// What both report grids share: widths of their own settings under each column's number, read
// every time (no first run), figures as shown, a rate 0 claiming no slot; Enter goes on column by
// column, an article's observations over lines of 60, an unknown code is refused, a promoter's
// line is taxed at a fixed 8 %, no component lines.
PerfilLineas perfil_parte(std::vector<ColumnaLineas> columnas, const QString& sufijo) {
    PerfilLineas p;
    p.tipo_documento = QStringLiteral("Partes de Asistencia");
    // Overwrites any first-run number the caller gave with the column's position, but leaves
    // `clave_ancho` alone, which `partes_material` relies on for its serial number. It has to run
    // before the list is moved into the profile.
    for (std::size_t n = 0; n < columnas.size(); ++n) columnas[n].clave_primera_vez = static_cast<int>(n);
    p.columnas = std::move(columnas);
    p.sufijo_anchos = sufijo;
    p.clave_primera_vez.clear();
    p.redondea_bruto = false;
    p.filas_pronto_pago = false;
    p.re_cero_ocupa = false;
    p.suma_base_fila_recargo = true;
    p.origen_coste = PerfilLineas::OrigenCoste::PrecioMedioCompra;
    p.residuos = false;
    p.alta_desde_linea = false;
    p.sin_bloqueo = true;
    p.re_solo_doble_clic = true;
    p.largo_descripcion = 60;
    p.avance_por_columnas = true;
    p.iva_promotor = QStringLiteral("8");
    p.detalle_compuesto = false;
    p.aviso_compuesto = false;
    return p;
}

// A column typed as plain text. `tabla` stays empty unless the column has a lookup table; of the
// four columns made here only "Empleado" names one.
ColumnaLineas texto_propio(const QString& titulo, int ancho, int limite, const QString& tabla = {}) {
    ColumnaLineas c{titulo, ancho, false};
    c.edicion = ColumnaLineas::Edicion::Texto;
    c.limite = limite;
    c.tabla_busqueda = tabla;
    return c;
}

}  // namespace

PerfilLineas PerfilLineas::partes_trabajo() {
    using U = ColumnaLineas::Uso;
    using R = ColumnaLineas::Rotulo;
    const QString blanco = QStringLiteral(" ");
    // Employee and name come first, so the article stands in cell 2 and the standard positions no
    // longer hold. The table of cells set below must be kept in step with this list. Cells 0, 1, 4
    // and 5 have no role, and the narrow blank column, cell 6, holds the cost.
    PerfilLineas p = perfil_parte(
        {
            texto_propio(QStringLiteral("Empleado"), 800, 6, QStringLiteral("Empleados")),
            texto_propio(QStringLiteral("Nombre"), 2000, 50),
            {QStringLiteral("Artículo"), 900, false},
            {QStringLiteral("Descripción"), 2000, false},
            texto_propio(QStringLiteral("H. Inicio"), 700, 8),
            texto_propio(QStringLiteral("H. Fin"), 700, 8),
            {blanco, 2, true},
            {QStringLiteral("Cantidad"), 800, true},
            {QStringLiteral("Precio"), 800, true},
            {QStringLiteral("Dto."), 500, true},
            {QStringLiteral("Importe"), 800, true},
            {QString(), 400, true, U::Siempre, R::Impuesto1},
            {QString(), 400, true, U::Siempre, R::Impuesto2},
        },
        QStringLiteral("TraAsistencia"));
    // Article, description, quantity, price, levy, discount, amount, rates, PVP, cost, lot,
    // expiry, serial number.
    p.celdas = {2, 3, 7, 8, -1, 9, 10, 11, 12, -1, 6, -1, -1, -1};
    p.solo_articulos = QStringLiteral("SoloManodeObra");
    // The hours are typed or worked out: no boxes.
    p.pide_cajas = false;
    return p;
}

PerfilLineas PerfilLineas::partes_material() {
    using U = ColumnaLineas::Uso;
    using R = ColumnaLineas::Rotulo;
    const QString blanco = QStringLiteral(" ");
    ColumnaLineas serie{QStringLiteral("Nº Serie"), 900, false, U::Series};
    serie.ancho_repuesto = 1200;
    // Once the report's first-run flag reads "No", the serial number's width is the one stored
    // for the column after it.
    serie.clave_ancho = 4;
    // This column has no role in the table of cells below, so `rol(4)` gives -1.
    ColumnaLineas vacia{blanco, 2, false};
    vacia.edicion = ColumnaLineas::Edicion::Paso;
    PerfilLineas p = perfil_parte(
        {
            {QStringLiteral("Artículo"), 2100, false},
            {QStringLiteral("Descripción"), 3300, false},
            {blanco, 2, true},
            serie,
            vacia,
            {QStringLiteral("Cantidad"), 800, true},
            {QStringLiteral("Precio"), 950, true},
            {QStringLiteral("Dto."), 600, true},
            {QStringLiteral("Importe"), 1000, true},
            {QString(), 400, true, U::Siempre, R::Impuesto1},
            {QString(), 400, true, U::Siempre, R::Impuesto2},
        },
        QStringLiteral("ArtAsistencia"));
    // In the same order as the table of `partes_trabajo`: quantity is cell 5, cost the narrow cell
    // 2 and serial number cell 3, while levy, PVP, lot and expiry are absent. Inserting a column
    // above means renumbering every later cell here.
    p.celdas = {0, 1, 5, 6, -1, 7, 8, 9, 10, -1, 2, -1, -1, 3};
    p.solo_articulos = QStringLiteral("SoloMaterial");
    // Must follow the call to `perfil_parte`, which clears this key; unlike the work grid, this
    // one does have a first run.
    p.clave_primera_vez = QStringLiteral("PrimeraVez34PartesAsistencia");
    p.primera_vez_solo_leida = true;
    return p;
}

}  // namespace tarnex
