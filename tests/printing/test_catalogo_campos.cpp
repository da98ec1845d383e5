#include "EmpresaFormatos.h"

#include "printing/formatos/CatalogoCampos.h"

using namespace tarnex;
using namespace tarnex::formatos;

namespace {

// The groups as the field catalogue lists them, typed here on their own.
const QStringList Empresa = {"Nombre Empresa", "Razon Social Empresa", "Actividad Empresa", "Domicilio Empresa", "Codigo Postal Empresa", "Poblacion Empresa", "Provincia Empresa", "Pais Empresa", "Telefono 1 Empresa", "Telefono 2 Empresa", "Fax Empresa", "E-Mail Empresa", "Web Empresa", "NIF Empresa", "Afiliacion Empresa", "Reg. Mercantil Empresa", "Observaciones Empresa"};
const QStringList Cliente = {"Razon Social Cliente", "Titular Cliente", "Domicilio Cliente", "Codigo Postal Cliente", "Poblacion Cliente", "Provincia Cliente", "Pais Cliente", "Telefono 1 Cliente", "Telefono 2 Cliente", "Fax Cliente", "E-Mail Cliente", "Web Cliente", "NIF Cliente", "Zona Cliente", "Persona Contacto Cliente", "Telefono Contacto Cliente", "Banco Cliente", "Domicilio Banco Cliente", "Poblacion Banco Cliente", "Provincia Banco Cliente", "Entidad Banco Cliente", "Sucursal Banco Cliente", "DC Banco Cliente", "Cuenta Banco Cliente", "IBAN Banco Cliente", "CC Para Imprimir Cliente"};
const QStringList Proveedor = {"Razon Social Proveedor", "Domicilio Proveedor", "Codigo Postal Proveedor", "Poblacion Proveedor", "Provincia Proveedor", "Pais Proveedor", "Telefono 1 Proveedor", "Telefono 2 Proveedor", "Fax Proveedor", "E-Mail Proveedor", "Web Proveedor", "NIF Proveedor"};
const QStringList Articulo = {"Familia Articulo", "Nombre Familia Articulo", "Ubicacion Articulo", "Ref. Proveedor Articulo", "Ref. Proveedor 2 Articulo", "Ref. Proveedor 3 Articulo", "Ref. Proveedor Actual", "Medida Articulo", "Unidad Medida Articulo", "Peso Articulo", "Color Articulo", "Talla Articulo", "Fecha Alta Articulo", "Fecha Caducidad Articulo", "Dias Garantia Articulo", "Unidades Bulto Articulo", "Notas Articulo", "Observaciones Articulo"};
const QStringList LineaG = {"Articulo", "Descripcion", "Lote", "Caducidad", "Cantidad", "Precio", "Precio Residuo", "Precio con IVA", "Descuento", "IVA", "Importe", "Importe con IVA", "Cantidad Cajas", "Numero Serie"};
const QStringList Pie = {"Suma Materiales", "Suma Mano de Obra", "Suma Bruto", "Dtos. Lineales", "Bruto menos Dto.Lin.", "% Dto. PP.", "Importe Dto. PP.", "Abs. % Dto. PP.", "Abs. Importe Dto. PP.", "Suma Neto", "Total IVA", "Total RE", "Gastos", "Portes", "Total", "Base Imponible 1", "Base Imponible 2", "Base Imponible 3", "Base Imponible 4", "Base Imponible 5", "IVA 1", "IVA 2", "IVA 3", "IVA 4", "IVA 5", "Importe IVA 1", "Importe IVA 2", "Importe IVA 3", "Importe IVA 4", "Importe IVA 5", "RE 1", "RE 2", "RE 3", "RE 4", "RE 5", "Importe RE 1", "Importe RE 2", "Importe RE 3", "Importe RE 4", "Importe RE 5", "Total Base Imponible", "Total Euros", "% IRPF", "Importe IRPF", "Importe Retencion", "Total Cantidad", "Nombre Forma de Pago", "Qr", "Qr Tbai", "Total No Sujeto", "Simbolo Moneda"};
const QStringList Trabajo = {"Empleado", "Nombre", "Hora Inicio", "Hora Fin"};
const QStringList Recibos = {"Numero 1º Recibo", "Importe 1º Recibo", "Importe Letra 1º Recibo", "Vencimiento 1º Recibo", "Numero 2º Recibo", "Importe 2º Recibo", "Importe Letra 2º Recibo", "Vencimiento 2º Recibo", "Numero 3º Recibo", "Importe 3º Recibo", "Importe Letra 3º Recibo", "Vencimiento 3º Recibo", "Numero 4º Recibo", "Importe 4º Recibo", "Importe Letra 4º Recibo", "Vencimiento 4º Recibo", "Numero 5º Recibo", "Importe 5º Recibo", "Importe Letra 5º Recibo", "Vencimiento 5º Recibo", "Numero 6º Recibo", "Importe 6º Recibo", "Importe Letra 6º Recibo", "Vencimiento 6º Recibo"};
const QStringList Dibujo = {"Texto Fijo", "Cuadro", "Cuadro Sombreado", "Línea"};

const QStringList S = Cliente + QStringList{"Importe Comision", "Nombre Obra", "Observaciones Obra", "Nombre Representante", "Nombre Forma de Pago", "Numero Pagina"};
// The tax QR of VERI*FACTU: the block, its address and its two texts.
const QStringList QrVf = {"Qr VeriFactu", "Url Qr VeriFactu", "Texto QR tributario", "Texto VERI*FACTU"};
const QStringList P = Proveedor + QStringList{"Nombre Obra", "Nombre Forma de Pago", "Numero Pagina"};
const QStringList Q = {"Importe en Letra", "Importe en Euros", "Nombre Obra", "Nombre Caja", "Simbolo Moneda"};
const QStringList R = QStringList{"Dto. PP. Calculado"} + Recibos + Cliente + QStringList{"Nombre Representante"};

struct Fila {
    QStringList tipos;
    QStringList cabecera, detalle, pie;   // the names added for the kind
};

const std::vector<Fila> Tabla = {
    {{"Presupuestos de Venta", "Facturas ProForma", "Pedidos de Clientes", "Albaranes de Venta"}, S, {}, Cliente + QStringList{"Nombre Representante"}},
    {{"Facturas de Venta"}, S + QrVf, {}, R},
    // A rectifying invoice names the invoice it rectifies as it was issued.
    {{"Facturas Rectificativas de Venta"}, S + QrVf + QStringList{"Factura Rectificada"}, {}, R},
    {{"Notas de Venta"}, S, {}, Cliente + QStringList{"Nombre Representante"}},
    {{"Partes de Asistencia"}, S, Trabajo, QStringList{"Suma Trabajos", "Suma Materiales"} + Cliente},
    {{"Pedidos a Proveedores", "Albaranes de Compra", "Facturas Rectificativas de Compra", "Notas de Compra", "Facturas de Compra"}, P, {"Nombre Obra"}, {}},
    {{"Partes de Trabajo"}, {"Nombre Empleado", "Nombre Obra", "Observaciones Obra", "Nombre Tipo de Trabajo", "Importe Parte"}, {}, {}},
    {{"Recibos de Clientes", "Cobros de Notas de Venta"}, Q + Cliente, {}, {}},
    {{"Pagos a Proveedores", "Pagos de Notas de Compra"}, Q + Proveedor, {}, {}},
    {{"Pagos a Representantes"}, Q + QStringList{"Nombre Representante"}, {}, {}},
    {{"Pagos a Empleados"}, Q + QStringList{"Nombre Empleado"}, {}, {}},
    {{"Ingresos", "Gastos"}, {"Importe en Letra", "Importe en Euros", "Nombre Caja"}, {}, {}},
};

class CatalogoCamposPrueba : public pruebas::PruebaFormatos {};

TEST_F(CatalogoCamposPrueba, EveryKindAndBandListsItsTableThenItsNamesThenTheDrawings) {
    int tipos = 0;
    for (const Fila& f : Tabla) {
        for (const QString& tipo : f.tipos) {
            ++tipos;
            const TipoDocumento* t = tipo_documento(tipo);
            ASSERT_NE(t, nullptr) << tipo.toStdString();
            QStringList tabla;
            if (bd->existe_tabla(t->tabla))
                for (const DefCampo& c : bd->definicion_tabla(t->tabla).Campos)
                    if (c.Nombre.size() <= 25) tabla << c.Nombre;
            const std::array<QStringList, 3> esperado = {
                tabla + Empresa + f.cabecera + Dibujo,
                tabla + f.detalle + LineaG + Articulo + Dibujo,
                tabla + Pie + f.pie + Empresa + Dibujo};
            for (Banda b : Bandas) {
                SCOPED_TRACE((tipo + " / " + nombre_banda(b)).toStdString());
                EXPECT_EQ(catalogo_campos(*bd, tipo, b), esperado[static_cast<std::size_t>(b)]);
            }
        }
    }
    EXPECT_EQ(tipos, 22);
    // Fields longer than what `Campo` keeps are left out; shorter ones come first, in order.
    const QStringList pie = catalogo_campos(*bd, "Facturas de Venta", Banda::Pie);
    EXPECT_FALSE(pie.contains("SignatureValueFirmaFacturaAnterior"));
    EXPECT_FALSE(pie.contains("FechaExpedicionFacturaAnterior"));
    EXPECT_EQ(pie.first(), "Numero");
    EXPECT_EQ(pie.count("Gastos"), 2);   // a field and a footer name alike
    for (const QString& n : pie) EXPECT_LE(n.size(), 25) << n.toStdString();
}

}  // namespace
