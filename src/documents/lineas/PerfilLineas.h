#pragma once

// What differs between the line grids of the document windows: the columns (captions, widths,
// alignment, when each is in use), the settings keys of the widths, how amounts and prices are
// rounded, which rows and checks the window has. The grid, its editor and its totals pass take
// everything window-specific from here: a purchase, serve or report grid is a profile.

#include "documents/lineas/ModeloLineas.h"

#include <QString>
#include <vector>

namespace tarnex {

// One column of a line grid. Its position is the cell the lines' logic addresses (`col::` for the
// cells every grid has; a grid's own cells come after them).
struct ColumnaLineas {
    // When it is in use. Out of use, lots and serial numbers keep a sliver (2 twips) under a blank
    // caption; the levy column (`Residuos`) has no caption and 2 twips unless the setting is on.
    // `Nunca`: a cell the lines' logic has but this grid does not show (blank caption, its width
    // from the profile: hidden or a sliver) and never saves.
    enum class Uso { Siempre, Lotes, Series, Residuos, Nunca };
    // The caption: its own, or the company's word for the first or second tax.
    enum class Rotulo { Propio, Impuesto1, Impuesto2 };

    QString titulo;
    int ancho = 0;           // default width, twips
    bool derecha = false;    // figures are right-aligned
    Uso uso = Uso::Siempre;
    Rotulo rotulo = Rotulo::Propio;
    // The number of its width setting ("AnchoCol" + n + the profile's suffix) while the grid's
    // first-run flag is on; -1: the column has no width setting (the view's own width).
    int clave_primera_vez = -1;
    // A stored sliver (under 10 twips, saved while the column was out of use) reads as this width
    // (0: as stored).
    int ancho_repuesto = 0;
    // The number of its width setting after the first run (-1: its position). A window whose
    // columns stand elsewhere than the grid's cells keeps its own numbers.
    int clave_ancho = -1;
    // On the first run it reads no setting: its default width.
    bool primera_vez_por_defecto = false;
    // How a grid's own cell (one the lines' logic has no use for, `CeldasTotales::rol` -1) is
    // edited: as the lines' logic treats a cell past its own (`Celda`), typed as free text with
    // the editor's limit `limite` (`Texto`), or passed over as the cost cell is: Enter moves one
    // cell right and nothing opens it (`Paso`).
    enum class Edicion { Celda, Texto, Paso };
    Edicion edicion = Edicion::Celda;
    // The editor's length limit on this column (-1: the usual one of its cell).
    int limite = -1;
    // F4 on this own cell looks its code up in this table (code and `Nombre`); the code chosen
    // goes into the editor to be confirmed.
    QString tabla_busqueda;
};

// The purchase grids' own cells, after the cells every grid has.
namespace col_compras {
constexpr int Obra = 14;
constexpr int NombreObra = 15;
// The window's own column number of a grid cell (what its width settings and the stored layout
// count): Dto. 8, Importe 9, tax words 10 and 11, Obra 12, Nombre Obra 13; -1 for the levy and
// PVP cells.
int numero_ventana(int celda);
}  // namespace col_compras

// The cells a totals pass reads and writes in a grid (the sales grids' unless set); -1: the grid
// has no such cell.
// The lines' logic addresses every cell by its role (a `col::` number) through these, so that a
// grid whose columns stand elsewhere (a service report's) is a profile too.
struct CeldasTotales {
    int articulo = col::Articulo, descripcion = col::Descripcion, cantidad = col::Cantidad,
        precio = col::Precio, residuo = col::Residuo, descuento = col::Descuento, importe = col::Importe,
        iva = col::IVA, re = col::RE, pvp = col::PVP, coste = col::Coste, lote = col::Lote,
        caducidad = col::Caducidad, serie = col::Serie;

    // The cell of a role (`col::`), -1 when the grid has none; a number past the roles (a
    // purchase grid's own cells) is its own cell.
    int de(int rol) const;
    // The role of a cell, -1 for a cell of the grid's own; a cell past the roles is its own number.
    int rol(int celda) const;
};

struct PerfilLineas {
    // Where the cost of an article line comes from.
    enum class OrigenCoste {
        UltimoPrecioCompra,  // `Ultimo Precio Compra`, or `Precio Compra Proveedor 1` with "chkUsasPd1"
        PrecioMedioCompra,   // `Precio Medio Compra`
    };

    // Document kind ("Facturas de Venta", "Albaranes de Venta"...); messages and checks by kind.
    QString tipo_documento;

    // The columns, by position (the sales invoices' grid unless set).
    std::vector<ColumnaLineas> columnas = columnas_ventas(QStringLiteral("Caducidad"), QStringLiteral("Cantidad"));

    // Width settings: "AnchoCol" + n + `sufijo_anchos`; the first-run flag and the value that ends
    // the first run.
    QString sufijo_anchos = QStringLiteral("FacVentas");
    // Empty: the grid has no first run and each column always reads its own setting number.
    QString clave_primera_vez = QStringLiteral("PrimeraVez34FacVentas");
    // The flag is only read, never written, and each width is written under its column's
    // position whatever number it was read from.
    bool primera_vez_solo_leida = false;
    // A stored width below this keeps the column's default (0: any stored width is taken).
    int ancho_minimo = 0;

    // Totals pass.
    bool redondea_bruto = true;        // a line's gross amount is rounded to the main currency
    bool filas_pronto_pago = true;     // rows "Dto. PP:" carry the prompt-payment discount
    bool pvp_precio_escrito = true;    // a PVP entry's price is used as written (else unrounded)
    bool rojo_solo_con_texto = true;   // a zero quantity is red only when its cell holds text
    // A surcharge that matched no tax row shows its base too (never added to the bases' sum).
    bool base_en_fila_recargo = false;
    // A code that is no article offers to create it (else "Este Artículo no existe.").
    bool alta_desde_linea = true;
    // The description editor's limit (0: none); what goes past `largo_descripcion` goes on over
    // new lines.
    int limite_descripcion = 0;
    // Lines at a 0 % tax rate (and subtotal lines) get their row in the tax bases.
    bool tipo_cero_con_fila = false;
    CeldasTotales celdas;              // where the pass finds each figure of a line
    bool re_cero_ocupa = true;         // a surcharge rate 0 takes a slot of the breakdown
    // A surcharge whose base matches no tax row shows that base and counts it in the bases sum.
    bool suma_base_fila_recargo = false;

    // Article entry and quantity check.
    OrigenCoste origen_coste = OrigenCoste::UltimoPrecioCompra;
    bool comprueba_stock = true;       // stock warning and quantity check (not for budgets)
    // A purchase quantity under the article's `Minimo Comprar` is raised to it: never, whatever the
    // quantity, or only above 0 (a return stays as typed).
    enum class MinimoCompra { Ninguno, Cualquiera, SoloPositivas };
    MinimoCompra minimo_compra = MinimoCompra::Ninguno;
    bool aviso_compuesto = false;      // the components of a composite article are checked too
    bool detalle_vuelve_a_descripcion = true;  // after component rows the cursor is on column 1
    // The discount is the matrix cell of the client's group and the client's own tariff (else
    // the article's group, tariff discount and client discount).
    bool descuento_tarifa_cliente = false;

    // The tax captions: settings "TextoImpuesto1" and "TextoImpuesto2" followed by this.
    QString sufijo_textos_impuesto;

    // Editing.
    // The grid ignores the data lock ("BloqueoDatos").
    bool sin_bloqueo = false;
    // The second tax rate opens by double click only (typing there does nothing).
    bool re_solo_doble_clic = false;
    bool residuo_tres_decimales = false;  // column 8 is written back with three decimals
    // A new line opened on the first line goes to the end of the grid (the sales documents'
    // window) instead of right under it.
    bool nueva_desde_primera_al_final = false;
    // One article picked in the search goes into the editor to be confirmed (else it is entered
    // at once, as several are).
    bool una_clave_al_editor = false;
    // The levy column ("Residuos") exists in this window.
    bool residuos = true;
    // A description longer than this is spread over new lines below its own.
    int largo_descripcion = 250;
    // The boxes prompt takes a count with decimals and refuses 0 or less (else whole boxes).
    bool cajas_con_decimales = false;
    // F4 on the quantity asks for the boxes.
    bool pide_cajas = true;
    // Enter goes on to the next column in use, passing over the cost cell and the cells passed
    // over (`Edicion::Paso`), the description included (else the sales grids' jumps: from the
    // description to the lot, serial number or quantity, from the price past an unused levy).
    bool avance_por_columnas = false;
    // The article search offers only the articles of one kind: the search dialog's property set
    // ("SoloManodeObra", "SoloMaterial"); empty: every article.
    QString solo_articulos;
    // The rate a promoter client's line takes (`tipos_linea`); empty: the usual one.
    QString iva_promotor;
    // A composite article with `Detalle` brings its components as lines of their own.
    bool detalle_compuesto = true;

    // The sales grids' columns, 0 to 13 (`col::`), with the captions of the expiry date and the
    // quantity that differ between their windows ("Caducidad"/"Caduc.", "Cantidad"/"cnt").
    static std::vector<ColumnaLineas> columnas_ventas(const QString& caducidad, const QString& cantidad);
    // The sales invoice and sales note window.
    static PerfilLineas facturas_venta();
    // The sales document window for one of its kinds ("Presupuestos de Venta", "Facturas
    // ProForma", "Pedidos de Clientes", "Albaranes de Venta").
    static PerfilLineas documentos_venta(const QString& tipo);
    // The sales rectifying invoice window: the invoice's grid without the levy or the data lock,
    // with widths and tax captions of its own.
    static PerfilLineas rectificativas_venta();
    // The purchase windows' grid for a purchase kind: the grid's cells keep their places (the
    // levy and PVP cells hidden and unused), then "Obra" and "Nombre Obra" (`col_compras::`);
    // widths under the window's own numbers ("AnchoCol0FacCompras" ... "AnchoCol13FacCompras",
    // "DocCompras" for orders and delivery notes).
    static PerfilLineas compras(const QString& tipo);
    // The lines to serve of the serve-orders window: the sales cells without serial number, levy
    // and PVP, the widths of the sales document window's settings read and never written.
    static PerfilLineas servir_pedidos();
    // The two grids of the service report window: labour (employee, times, hours; 13 columns) and
    // material (11 columns). Both total together, each line at its figures as shown.
    static PerfilLineas partes_trabajo();
    static PerfilLineas partes_material();
};

}  // namespace tarnex
