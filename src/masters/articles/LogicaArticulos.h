#pragma once

// What the articles window decides, without widgets: the record fields and how each is shown and
// stored, the sale-price rules (tariffs, discounts, tax, margins), and the questions and warnings
// of its save and delete.

#include "masters/common/EntidadMaestro.h"

#include <QString>
#include <QVariant>
#include <optional>
#include <vector>

namespace tarnex {

class BaseDatos;

// The words of the articles window.
EntidadMaestro entidad_articulos();

enum class TipoCampoArticulo { Texto, Doble, Simple, Largo, Entero, Fecha, Calculado };
// How a stored value is shown: as the formatter gives it, in quantity decimals, in the main
// currency, as the plain number, with "0" for an empty discount, empty for offer 0.
enum class VistaCampo { Normal, Cantidad, Moneda, Plano, Descuento, Oferta, Residuo };
enum class PaginaCampo { Cabecera, General, Varios, Precios };

// The article's field boxes, by the number in their names (bdCampo0...). The nine prices, their
// profits, their prices with tax and their discounts run on from `Pvp1`, `Beneficio1`,
// `PvpImpuesto1` and `Dto1`.
namespace caja_articulo {
enum : int {
    Referencia = 0, Descripcion = 1, Familia = 2, TipoImpuesto = 3,
    Proveedor1 = 4, Proveedor2 = 5, Proveedor3 = 6, Ubicacion = 7,
    Stock = 8, StockMinimo = 9, StockMaximo = 10, StockOptimo = 11,
    MinimoVender = 12, MinimoComprar = 13, ReferenciaProveedor1 = 14, Pvp1 = 15,
    Observaciones = 24, ArchivoImagen = 25, Oferta = 26, Medida = 27,
    UnidadMedida = 28, Peso = 29, Color = 30, Talla = 31,
    TablaDescuento = 32, FechaAlta = 33, FechaCaducidad = 34, DiasGarantia = 35,
    UnidadesBulto = 36, UltimoPrecioCompra = 37, Beneficio1 = 38, PrecioMedioCompra = 47,
    Notas = 48, ArticuloDescuento = 49, ReferenciaProveedor2 = 50, ReferenciaProveedor3 = 51,
    PrecioCompraProveedor1 = 52, PrecioCompraProveedor2 = 53, PrecioCompraProveedor3 = 54, StockInicial = 55,
    Web = 56, PvpImpuesto1 = 60, UltimoPrecioImpuesto = 69, MedioPrecioImpuesto = 70,
    Dto1 = 80
};
}  // namespace caja_articulo

struct CampoArticulo {
    int caja;            // index of the field box (bdCampo)
    const char* campo;   // [Articulos] field; nullptr for a field that is never stored
    TipoCampoArticulo tipo;
    int ancho;           // characters that can be typed; 0 no limit
    const char* texto;   // caption
    VistaCampo vista;
    PaginaCampo pagina;
};

// Every field box, in the order the record is written.
const std::vector<CampoArticulo>& campos_articulo();
const CampoArticulo* campo_articulo(int caja);

// Fields written only when the user changed them: documents move them meanwhile.
bool campo_movido_por_documentos(int caja);

// The text a box shows for a stored value (a Null shows empty, or "0" for a discount);
// `residuos` shows the third supplier price with three decimals.
QString texto_campo_articulo(const CampoArticulo& c, const QVariant& valor, bool residuos);
// The value a box's text stores; nothing for a date that is not one (the field keeps its value).
std::optional<QVariant> valor_campo_articulo(const CampoArticulo& c, const QString& texto);

// --- Sale prices ---------------------------------------------------------------------------

// A computed price cleaned to the precision the prices are kept in (7 significant digits).
double precio_simple(double valor);
// A number as its plain text ("1500", "12,345"): no grouping, no fixed decimals.
QString texto_plano(double valor);
// The tariff price less its discount percentage.
double precio_neto(double precio, double descuento);
// Whether leaving the price box applies the discount: a box that reads as a whole number other
// than 0 (so 0,4 does not count).
bool descuento_al_salir_precio(const QString& texto_descuento);
double precio_con_impuesto(double base, double tasa);
// The price without tax of a price with tax; nothing when the rate makes it impossible (-100).
std::optional<double> precio_sin_impuesto(double con_impuesto, double tasa);
// The tariff price for a cost and a margin: a markup on the cost, or with `comercial` a share of
// the sale price; nothing for a commercial margin of 100 or more.
std::optional<double> precio_por_margen(double coste, double margen, bool comercial);
inline const char* MensajeMargenComercial = "El margen comercial debe ser menor que 100.";

// The rate (column IVA) of the tax type with that code; 0 when there is none.
double tasa_impuesto(const QString& codigo_tipo);

// --- Save and delete -----------------------------------------------------------------------

// "El artículo con referencia X\nya contiene el Código de Barras Y" when another article carries
// the reference as a bar code.
std::optional<QString> aviso_codigo_barras(const QString& referencia);
// The question when the article is a component of composites, or nothing.
std::optional<QString> pregunta_componente(const QString& referencia);
// The question when the article is a composite, or nothing.
std::optional<QString> pregunta_compuesto(const QString& referencia);
// Copies the source's composition lines (with their discount) to the new reference.
void copia_composicion(BaseDatos& bd, const QString& origen, const QString& nuevo);

// The picture file name of a reference: a plain name inside the pictures folder whatever the
// reference holds ("../x" -> ".._x").
QString nombre_imagen_articulo(const QString& referencia);

}  // namespace tarnex
