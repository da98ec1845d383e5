/*
 * Sets up a sales invoice of many lines together with the document format meant for it.
 * prepara_factura_larga opens the template company, sets the currency and decimals in the global
 * state, saves the format that formato_factura puts together from item, and then inserts the
 * invoice. The work is done once per process and later calls return at once, so the
 * `importes_derecha` of the first call decides the format.
 */
#include "FacturaLarga.h"

#include "EmpresaMedida.h"

#include "core/base/EstadoPrograma.h"
#include "printing/formatos/FormatosDocumentos.h"

namespace tarnex::medida {

using namespace tarnex::formatos;

namespace {

// Fills in what the elements of every band share; the caller adds to the returned copy what only
// its band needs, such as an alignment or an end position.
ElementoFormato item(int linea, const QString& campo, double x, double y) {
    ElementoFormato e;
    e.Linea = static_cast<qint16>(linea);
    e.fija(Col::Campo, campo);
    e.fija(Col::Texto, QStringLiteral("Texto %1").arg(linea));
    e.fija(Col::Horizontal, x);
    e.fija(Col::Vertical, y);
    e.fija(Col::Tamano, 9);
    e.fija(Col::Fuente, QStringLiteral("Arial"));
    return e;
}

FormatoDocumento formato_factura(bool importes_derecha) {
    FormatoDocumento f;
    // Header and foot take 8.0 each out of the height of 29.7, which leaves 13.7 between them for
    // the detail.
    f.fila = {{"Codigo", 1},          {"Descripcion", "Factura"}, {"Fichero", "Facturas de Venta"},
              {"Ancho", 21.0},        {"Alto", 29.7},             {"Alto Cabecera", 8.0},
              {"Alto Pie", 8.0},      {"Detalle", true},          {"Pagina Predeterminada", true}};
    const QStringList cabecera = {"Texto Fijo", "Numero", "Numero Pagina", "Nombre Empresa",
                                  "Razon Social Cliente"};
    for (int i = 0; i < cabecera.size(); ++i)
        f.banda(Banda::Cabecera).push_back(item(i + 1, cabecera[i], 2 + i * 3, 2));
    const QStringList detalle = {"Articulo", "Descripcion", "Cantidad", "Precio", "Importe",
                                 "Importe con IVA"};
    for (int i = 0; i < detalle.size(); ++i) {
        ElementoFormato e = item(i + 1, detalle[i], 1 + i * 3, 0);
        // Index 2 is "Cantidad", so the quantity and the amounts after it are aligned and the
        // article and its description are not.
        if (importes_derecha && i >= 2) e.fija(Col::Alineacion, QStringLiteral("Derecha"));
        f.banda(Banda::Detalle).push_back(e);
    }
    const QStringList pie = {"Total", "Suma Bruto", "Base Imponible 1", "IVA 1", "Importe IVA 1",
                             "Texto Fijo", "Numero", "Tipo Portes", "Razon Social Cliente",
                             "Nombre Empresa", "Vencimiento 1º Recibo", "Nombre Forma de Pago",
                             "Fecha", "Línea"};
    // Elements go four to a row, and the 14 names start over when they run out. For i = 5 the name
    // is "Texto Fijo", at x = 1 + 1 * 5 = 6 and y = 0.5 + 1 * 0.6 = 1.1.
    for (int i = 0; i < ItemsPie; ++i) {
        ElementoFormato e = item(i + 1, pie[i % pie.size()], 1 + (i % 4) * 5, 0.5 + (i / 4) * 0.6);
        e.fija(Col::FinHorizontal, 19.0);
        e.fija(Col::FinVertical, 0.5 + (i / 4) * 0.6);
        f.banda(Banda::Pie).push_back(e);
    }
    return f;
}

}  // namespace

void prepara_factura_larga(bool importes_derecha) {
    static bool hecho = false;
    if (hecho) return;
    // Marked before the work starts, so a template that could not be opened is not tried again
    // either.
    hecho = true;
    auto bd = abre_empresa_plantilla();
    if (!bd) return;
    EstadoPrograma& e = estado();
    e.MonedaPrincipal = 2;
    e.DecEuros = e.DecCantidades = e.DecDescuento = 2;
    e.RelacionMonedas = 166.386;
    escribe_formato(*bd, formato_factura(importes_derecha), true);

    Transaccion tr(*bd);
    bd->Execute(QStringLiteral("INSERT INTO [Cabecera Facturas de Venta] ([Numero], [Moneda]) "
                               "VALUES (?, 2)"),
                {NumeroFactura});
    for (int n = 1; n <= LineasFactura; ++n)
        bd->Execute(QStringLiteral("INSERT INTO [Lineas Facturas de Venta] ([Numero], [Linea], "
                                   "[Articulo], [Descripcion], [Cantidad], [Precio], [IVA]) "
                                   "VALUES (?, ?, ?, ?, ?, ?, 21)"),
                    {NumeroFactura, n, QStringLiteral("A%1").arg(n),
                     QStringLiteral("Articulo de prueba numero %1").arg(n), n % 7 + 1, 9.95});
    tr.confirma();
}

}  // namespace tarnex::medida
