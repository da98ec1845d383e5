/*
 * Checks the names given to PDF documents, PDF listings and HTML pages. The first test stores four
 * sales invoices before it runs its table, because a sales invoice is named after the series and
 * number in its header. The rest of the expected names follow from the kind and number texts.
 */
#include "../impresion/ImpresionPrueba.h"
#include "printing/valores/NombresSalida.h"

#include <gtest/gtest.h>

namespace tarnex::pruebas {
namespace {

using namespace impresion;

class NombresSalida : public PruebaImpresion {};

TEST_F(NombresSalida, NombresDeDocumentosYFichas) {
    factura(12);
    // The series loses its slash, "F/24" giving F24, while the parentheses and dot of the next one
    // stay, though a client number loses both.
    factura(13, {}, {{"SerieE", "F/24"}, {"NumeroE", 15}, {"Emitida", true}});
    factura(14, {}, {{"SerieE", "F(1).2"}, {"NumeroE", 7}});
    // A NumeroE of 0 counts as no number, so 16 is named as a draft, like 12.
    factura(16, {}, {{"NumeroE", 0}});
    struct Caso {
        const char* tipo;
        const char* numero;
        const char* esperado;
    };
    // The kind gives its first word in lower case less the last letter, so "Proveedores" gives
    // "proveedore"; "Albaranes" loses two, and a leading space leaves no word at all.
    const Caso casos[] = {
        {"Albaranes de Venta", "12", "albaran12.pdf"},
        {"Albaranes de Compra", "12", "albaran12.pdf"},
        {"Facturas de Venta", "12", "factura_Borrador_12.pdf"},
        {"Facturas de Venta", "13", "factura_F24-15.pdf"},
        {"Facturas de Venta", "14", "factura_F(1).2-7.pdf"},
        {"Facturas de Venta", "16", "factura_Borrador_16.pdf"},
        {"Facturas de Venta", "99", "factura_Borrador_99.pdf"},   // no such invoice
        {"Facturas Rectificativas de Venta", "12", "factura12.pdf"},
        {"Facturas de venta", "13", "factura13.pdf"},   // only the exact kind is looked up
        {"Clientes", "37", "cliente37.pdf"},
        {"Proveedores", "5", "proveedore5.pdf"},
        {"Presupuestos de Venta", "8", "presupuesto8.pdf"},
        {"Partes de Asistencia", "8", "parte8.pdf"},
        {"Pedidos a Proveedores", "007", "pedido007.pdf"},
        {"Clientes", "{}\"[]!#$%&/()=?¡'¿|*+¨´:.;,<>\\", "cliente.pdf"},
        {"Clientes", "a b-c_d", "clientea b-c_d.pdf"},
        {"", "12", "12.pdf"},
        {" Facturas", "12", "12.pdf"},
    };
    for (const Caso& c : casos)
        EXPECT_EQ(nombre_pdf_documento(QString::fromUtf8(c.tipo), QString::fromUtf8(c.numero)),
                  QString::fromUtf8(c.esperado))
            << c.tipo << " " << c.numero;

    EXPECT_EQ(nombre_pdf_listado("Articulos", "AB-12/7"), "articuloAB-127.pdf");
    EXPECT_EQ(nombre_pdf_listado("Articulos", "A.B,C:D"), "articuloABCD.pdf");
    EXPECT_EQ(nombre_pdf_listado("", "X1"), "X1.pdf");
}

TEST_F(NombresSalida, NombresDeRepresentacionesHtml) {
    EXPECT_EQ(nombre_htm("Formato_Documento_", 3), "formato_documento3.htm");
    EXPECT_EQ(nombre_htm("Formato_Documento_", "3"), "formato_documento3.htm");
    EXPECT_EQ(nombre_htm("Formato_Fichero_", 12), "formato_fichero12.htm");
    EXPECT_EQ(nombre_htm("Facturas de Venta", 12), "factura12.htm");
    // The dot of a number stays here, whereas a listing's PDF name drops it.
    EXPECT_EQ(nombre_htm("Articulos", "AB/12.5"), "articuloAB12.5.htm");
    EXPECT_EQ(nombre_htm("Articulos", "C:\\x"), "articuloCx.htm");
    EXPECT_EQ(nombre_htm("Albaranes de Venta", QVariant()), "albaran.htm");
    EXPECT_EQ(nombre_htm("", 4), "4.htm");
}

}  // namespace
}  // namespace tarnex::pruebas
