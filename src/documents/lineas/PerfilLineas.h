#pragma once

// What differs between the line grids of the document windows: captions, the settings keys of the
// column widths, how amounts and prices are rounded, which rows and checks the window has. The
// grid, its editor and its totals pass take everything window-specific from here.

#include <QString>
#include <array>

namespace tarnex {

struct PerfilLineas {
    // Where the cost of an article line comes from.
    enum class OrigenCoste {
        UltimoPrecioCompra,  // `Ultimo Precio Compra`, or `Precio Compra Proveedor 1` with "chkUsasPd1"
        PrecioMedioCompra,   // `Precio Medio Compra`
    };

    // Document kind ("Facturas de Venta", "Albaranes de Venta"...); messages and checks by kind.
    QString tipo_documento;

    // Captions of the columns that differ between windows ("Caducidad"/"Caduc.", "Cantidad"/"cnt").
    QString titulo_caducidad = QStringLiteral("Caducidad");
    QString titulo_cantidad = QStringLiteral("Cantidad");

    // Width settings: "AnchoCol" + n + `sufijo_anchos`; the first-run flag and the value that ends
    // the first run.
    QString sufijo_anchos = QStringLiteral("FacVentas");
    QString clave_primera_vez = QStringLiteral("PrimeraVez34FacVentas");

    // Totals pass.
    bool redondea_bruto = true;        // a line's gross amount is rounded to the main currency
    bool filas_pronto_pago = true;     // rows "Dto. PP:" carry the prompt-payment discount
    bool pvp_precio_escrito = true;    // a PVP entry's price is used as written (else unrounded)
    bool rojo_solo_con_texto = true;   // a zero quantity is red only when its cell holds text

    // Article entry and quantity check.
    OrigenCoste origen_coste = OrigenCoste::UltimoPrecioCompra;
    bool comprueba_stock = true;       // stock warning and quantity check (not for budgets)
    bool aviso_compuesto = false;      // the components of a composite article are checked too
    bool detalle_vuelve_a_descripcion = true;  // after component rows the cursor is on column 1

    // Editing.
    bool residuo_tres_decimales = false;  // column 8 is written back with three decimals
    // A new line opened on the first line goes to the end of the grid (the sales documents'
    // window) instead of right under it.
    bool nueva_desde_primera_al_final = false;
    // One article picked in the search goes into the editor to be confirmed (else it is entered
    // at once, as several are).
    bool una_clave_al_editor = false;

    // Default widths in twips of columns 0 to 12 (column 8 takes 600 or 2 by the levy setting).
    std::array<int, 13> anchos = {2100, 3300, 2, 1150, 950, 900, 800, 950, 600, 600, 1000, 400, 400};

    // The sales invoice and sales note window.
    static PerfilLineas facturas_venta();
    // The sales document window for one of its kinds ("Presupuestos de Venta", "Facturas
    // ProForma", "Pedidos de Clientes", "Albaranes de Venta").
    static PerfilLineas documentos_venta(const QString& tipo);
};

}  // namespace tarnex
