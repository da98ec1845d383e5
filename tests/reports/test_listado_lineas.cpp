#include "DatosLineas.h"
#include "core/base/ErrorTarnex.h"
#include "core/text/FormatoImporte.h"
#include "documents/totales/CalculoTotales.h"
#include "reports/comun/ListadoLineas.h"

#include <gtest/gtest.h>

namespace tarnex::pruebas {
namespace {

using namespace informes;

class ListadoLineasPrueba : public PruebaLineas {
protected:
    ResultadoLineas ejecuta(const PerfilLineas& p) { return ejecuta_listado_lineas(*bd, p); }
    static QStringList textos(const ResultadoLineas& r, std::size_t f) { return r.filas.at(f).textos; }
};

TEST_F(ListadoLineasPrueba, ObrasListanSusLineasConSubtotalSumasYCuenta) {
    obras();
    CriteriosLineas c;
    c.tipo = "Compras";
    const ResultadoLineas r = ejecuta(perfil_obras(c));
    ASSERT_EQ(r.filas.size(), 5u);
    EXPECT_EQ(textos(r, 0), (QStringList{"Albaranes de Compra", "2400010", "02-04-2024", "7 - Suministros Norte SL",
                                         "10 - Reforma cocina", "A1 - Tornillo", "100,00", "1,20", "0,00", "120,00"}));
    EXPECT_EQ(textos(r, 1)[0], "Facturas de Compra");
    EXPECT_EQ(textos(r, 1)[5], "Portes");
    EXPECT_EQ(textos(r, 1)[9], "30,00");
    EXPECT_EQ(textos(r, 2), (QStringList{"Subtotal Obra:", "", "", "", "10 - Reforma cocina", "", "101,00", "", "",
                                         "150,00"}));
    EXPECT_EQ(r.filas[2].negrita, std::vector<int>{0});
    EXPECT_EQ(textos(r, 3)[0], "SUMAS:");
    EXPECT_EQ(textos(r, 3)[6], "101,00");
    EXPECT_EQ(textos(r, 3)[9], "150,00");
    EXPECT_EQ(r.filas[3].grandes, (std::vector<int>{0, 6, 9}));
    EXPECT_EQ(textos(r, 4)[3], "Documentos listados: 2");

    c.solo_subtotales = true;
    const ResultadoLineas s = ejecuta(perfil_obras(c));
    ASSERT_EQ(s.filas.size(), 3u);
    EXPECT_EQ(s.filas[0].clase, ClaseFilaLineas::Subtotal);
    EXPECT_EQ(textos(s, 1)[9], "150,00");
    EXPECT_EQ(textos(s, 2)[3], "Documentos listados: 0");
}

TEST_F(ListadoLineasPrueba, RangosDeObraTerceroYFecha) {
    obras();
    CriteriosLineas c;
    c.tipo = "Compras";
    c.fecha = true;
    c.fecha_desde = QDate(2024, 4, 15);
    c.fecha_hasta = QDate(2024, 4, 15);
    ResultadoLineas r = ejecuta(perfil_obras(c));
    EXPECT_EQ(r.documentos_listados, 1);
    EXPECT_EQ(textos(r, 0)[1], "2400020");
    c.fecha = false;
    c.articulo = true;
    c.articulo_desde = "11";
    c.articulo_hasta = "20";
    r = ejecuta(perfil_obras(c));
    EXPECT_EQ(r.documentos_listados, 0);
    EXPECT_EQ(textos(r, 0)[6], "0,00");
}

TEST_F(ListadoLineasPrueba, CotasQueNoSonNumerosSonElError13) {
    obras();
    CriteriosLineas c;
    c.tipo = "Compras";
    c.tercero = true;
    for (const QString& malo : {QString("1 OR 1=1"), QString()}) {
        c.tercero_desde = malo;
        c.tercero_hasta = "7";
        try {
            ejecuta(perfil_obras(c));
            ADD_FAILURE() << malo.toStdString();
        } catch (const ErrorTarnex& e) {
            EXPECT_EQ(e.numero(), 13);
            EXPECT_EQ(e.descripcion(), "No coinciden los tipos");
        }
    }
    CriteriosLineas f;
    f.tipo = "Ventas";
    f.modelo = "Familia";
    f.articulo = true;
    f.articulo_desde = "abc";
    f.articulo_hasta = "2";
    EXPECT_THROW(perfil_articulos(f), ErrorTarnex);
    EXPECT_THROW(perfil_terceros(f), ErrorTarnex);
    EXPECT_THROW(perfil_lotes(f), ErrorTarnex);
}

TEST_F(ListadoLineasPrueba, ObrasDeVentasAcabanEnError) {
    // Sales lines carry no work.
    CriteriosLineas c;
    c.tipo = "Ventas";
    EXPECT_THROW(ejecuta(perfil_obras(c)), ErrorTarnex);
}

class SeleccionVentas : public ListadoLineasPrueba {
protected:
    void SetUp() override {
        ListadoLineasPrueba::SetUp();
        cabecera("Facturas de Venta", 2400001, QDate(2024, 3, 5), 1);
        linea("Facturas de Venta", 2400001, 1, "A1", "Tornillo", 10, 5);
        cabecera("Facturas Rectificativas de Venta", 2400002, QDate(2024, 3, 6), 1);
        linea("Facturas Rectificativas de Venta", 2400002, 1, "A1", "Tornillo", 4, 5);
    }
    CriteriosLineas criterios() {
        CriteriosLineas c;
        c.tipo = "Ventas";
        c.facturas = c.rectificativas = true;
        return c;
    }
};

TEST_F(SeleccionVentas, PorArticuloLasRectificativasRestanCantidadImporteYLitros) {
    CriteriosLineas c = criterios();
    c.columnas_sigaus = 4;
    const ResultadoLineas r = ejecuta(perfil_articulos(c));
    ASSERT_EQ(r.filas.size(), 5u);
    EXPECT_EQ(textos(r, 0).mid(0, 9), (QStringList{"Facturas de Venta", "2400001", "05-03-2024", "1 - Cliente Uno",
                                                   "A1 - Tornillo", "10,00", "5,00", "0,00", "50,00"}));
    EXPECT_EQ(textos(r, 0)[9], "1,5");
    EXPECT_EQ(textos(r, 0)[11], "15,00");
    EXPECT_EQ(textos(r, 1)[0], "Facturas Rectificativas de Venta");
    EXPECT_EQ(textos(r, 1)[5], "4,00");
    EXPECT_EQ(textos(r, 1)[8], "20,00");
    EXPECT_EQ(textos(r, 1)[11], "6,00");
    EXPECT_EQ(textos(r, 2)[0], "Subtotal Artículo:");
    EXPECT_EQ(textos(r, 2)[5], "6,00");
    EXPECT_EQ(textos(r, 2)[8], "30,00");
    EXPECT_EQ(textos(r, 2)[11], "9,00");
    EXPECT_EQ(textos(r, 4)[3], "Documentos listados: 2");
    EXPECT_EQ(r.suma_importe, "30,00");
}

TEST_F(SeleccionVentas, PorClienteTambienRestanLasRectificativas) {
    const ResultadoLineas r = ejecuta(perfil_terceros(criterios()));
    ASSERT_EQ(r.filas.size(), 5u);
    EXPECT_EQ(textos(r, 2)[0], "Subtotal Cliente:");
    EXPECT_EQ(textos(r, 2)[3], "1 - Cliente Uno");
    EXPECT_EQ(textos(r, 2)[5], "6,00");
    EXPECT_EQ(textos(r, 2)[8], "30,00");
}

// Each line's amount is its net as the invoice adds it up: 3 x 0,335 is a gross of 1,01 (at the
// cent), less 10 % 0,909, shown 0,91, where the bare product would show 0,90.
TEST_F(SeleccionVentas, LosImportesSonLosNetosDeLaFactura) {
    bd->Execute("DELETE FROM [Lineas Facturas Rectificativas de Venta]");
    bd->Execute("DELETE FROM [Lineas Facturas de Venta]");
    for (int i = 1; i <= 10; ++i) linea("Facturas de Venta", 2400001, i, "A1", "Tornillo", 3, 0.335, 10);
    const ResultadoLineas r = ejecuta(perfil_articulos(criterios()));
    const TotalesDocumento t = calcula_totales_documento(2400001, "Facturas de Venta");
    const ImportesLinea l = importes_linea(3, 0.335, 10, 2);
    EXPECT_EQ(formatea(l.neto, 2), "0,91");
    EXPECT_EQ(l.neto + l.neto + l.neto + l.neto + l.neto + l.neto + l.neto + l.neto + l.neto + l.neto, t.neto);
    EXPECT_EQ(textos(r, 0)[8], "0,91");
    // The sum adds the amounts as shown.
    EXPECT_EQ(r.suma_importe, "9,10");
}

TEST_F(SeleccionVentas, UnArticuloConApostrofeListaSusLineas) {
    bd->Execute("INSERT INTO [Articulos] ([Referencia],[Descripcion]) VALUES ('A''1','Comilla')");
    linea("Facturas de Venta", 2400001, 2, "A'1", "Comilla", 2, 1);
    CriteriosLineas c = criterios();
    c.articulo = true;
    c.articulo_desde = c.articulo_hasta = "A'1";
    const ResultadoLineas r = ejecuta(perfil_articulos(c));
    EXPECT_EQ(r.documentos_listados, 1);
    EXPECT_EQ(textos(r, 0)[4], "A'1 - Comilla");
}

TEST_F(ListadoLineasPrueba, ServidoUnaVezPorPedidoYArticuloRepartidoEnSusLineas) {
    cabecera("Pedidos de Clientes", 2400003, QDate(2024, 5, 1), 1);
    linea("Pedidos de Clientes", 2400003, 1, "A1", "Tornillo", 10, 1);
    linea("Pedidos de Clientes", 2400003, 2, "A1", "Tornillo", 2, 1);
    cabecera("Albaranes de Venta", 2400004, QDate(2024, 5, 2), 1, "Pedido Servido", 2400003);
    linea("Albaranes de Venta", 2400004, 1, "A1", "Tornillo", 4, 1);
    cabecera("Facturas de Venta", 2400005, QDate(2024, 5, 3), 1, "Pedido Servido", 2400003);
    linea("Facturas de Venta", 2400005, 1, "A1", "Tornillo", 3, 1);
    CriteriosLineas c;
    c.tipo = "Ventas";
    c.clase = "Pedidos";
    c.pedidos = true;
    const ResultadoLineas r = ejecuta(perfil_terceros(c));
    ASSERT_EQ(r.filas.size(), 5u);
    EXPECT_EQ(textos(r, 0)[9], "7,00");
    EXPECT_EQ(textos(r, 0)[10], "3,00");
    EXPECT_EQ(textos(r, 1)[9], "0,00");
    EXPECT_EQ(textos(r, 1)[10], "2,00");
    EXPECT_EQ(r.suma_servido, "7,00");
    EXPECT_EQ(r.suma_pendiente, "5,00");
    // By article the same figures reach the subtotal only.
    const ResultadoLineas a = ejecuta(perfil_articulos(c));
    EXPECT_EQ(textos(a, 0)[9], "");
    EXPECT_EQ(textos(a, 2)[9], "7,00");
    EXPECT_EQ(textos(a, 2)[10], "5,00");
}

TEST_F(ListadoLineasPrueba, LotesYCaducidades) {
    lotes();
    CriteriosLineas c;
    c.tipo = "Compras";
    c.documentos = {false, true, true};
    ResultadoLineas r = ejecuta(perfil_lotes(c));
    ASSERT_EQ(r.filas.size(), 5u);
    EXPECT_EQ(textos(r, 0), (QStringList{"Albaranes de Compra", "2400010", "02-04-2024", "7 - Suministros Norte SL",
                                         "A1 - Tornillo", "L-24", "31-12-2025", "100,00", "1,20", "120,00"}));
    EXPECT_EQ(textos(r, 1)[9], "60,00");
    EXPECT_EQ(textos(r, 2)[7], "150,00");
    EXPECT_EQ(textos(r, 2)[9], "180,00");
    EXPECT_EQ(r.filas[2].negrita, (std::vector<int>{0, 4, 7, 9}));

    c.caducidad = true;
    c.caducidad_desde = QDate(2026, 1, 1);
    c.caducidad_hasta = QDate(2026, 12, 31);
    r = ejecuta(perfil_lotes(c));
    EXPECT_EQ(r.documentos_listados, 1);
    EXPECT_EQ(textos(r, 0)[5], "L-25");

    c.caducidad = false;
    c.sin_subtotales = true;
    r = ejecuta(perfil_lotes(c));
    EXPECT_EQ(r.filas.size(), 4u);
    EXPECT_EQ(r.filas_subtotal, 0);
}

}  // namespace
}  // namespace tarnex::pruebas

namespace tarnex::pruebas {
namespace {

// Within a group the lines come by number (down in the line selections, up in the works report),
// then by line, whatever order they were stored in.
TEST_F(ListadoLineasPrueba, LasLineasDeUnGrupoVanPorNumeroYLinea) {
    cabecera("Albaranes de Venta", 1, QDate(2024, 5, 1), 1);
    cabecera("Albaranes de Venta", 2, QDate(2024, 5, 2), 1);
    cabecera("Albaranes de Venta", 3, QDate(2024, 5, 3), 1);
    for (const auto& [numero, n] : std::vector<std::pair<int, int>>{{1, 2}, {3, 1}, {2, 2}, {1, 1}, {2, 1}})
        linea("Albaranes de Venta", numero, n, "A1", "Tornillo", numero * 10 + n, 1);
    CriteriosLineas c;
    c.tipo = "Ventas";
    c.albaranes = true;
    const ResultadoLineas r = ejecuta_listado_lineas(*bd, perfil_articulos(c));
    QStringList vistas;
    for (const FilaLineas& f : r.filas)
        if (f.clase == ClaseFilaLineas::Linea) vistas << f.textos[1] + "/" + f.textos[5];
    EXPECT_EQ(vistas, QStringList({"3/31,00", "2/21,00", "2/22,00", "1/11,00", "1/12,00"}));

    cabecera("Albaranes de Compra", 9, QDate(2024, 5, 1), 7);
    cabecera("Albaranes de Compra", 4, QDate(2024, 5, 1), 7);
    for (const auto& [numero, n] : std::vector<std::pair<int, int>>{{9, 2}, {4, 1}, {9, 1}})
        linea("Albaranes de Compra", numero, n, "A1", "Tornillo", numero * 10 + n, 1, 0, "[Obra]", {10});
    CriteriosLineas o;
    o.tipo = "Compras";
    vistas.clear();
    for (const FilaLineas& f : ejecuta_listado_lineas(*bd, perfil_obras(o)).filas)
        if (f.clase == ClaseFilaLineas::Linea) vistas << f.textos[1] + "/" + f.textos[6];
    EXPECT_EQ(vistas, QStringList({"4/41,00", "9/91,00", "9/92,00"}));
}

}  // namespace
}  // namespace tarnex::pruebas

namespace tarnex::pruebas {
namespace {

// Handed on as they are made, the rows are the same rows in the same order, and the result keeps
// none of them; its sums stay.
TEST_F(ListadoLineasPrueba, LasFilasEntregadasSonLasMismasYElResultadoNoLasGuarda) {
    {
        Transaccion t(*bd);
        for (int n = 1; n <= 300; ++n) {
            cabecera("Albaranes de Venta", n, QDate(2024, 5, 1 + n % 28), 1);
            for (int l = 1; l <= 10; ++l)
                linea("Albaranes de Venta", n, l, l % 2 ? "A1" : "A2", "Tornillo", l, 1.5);
        }
        t.confirma();
    }
    bd->Execute("INSERT INTO [Articulos] ([Referencia],[Descripcion]) VALUES ('A2','Tuerca')");
    CriteriosLineas c;
    c.tipo = "Ventas";
    c.albaranes = true;
    const ResultadoLineas entero = ejecuta(perfil_articulos(c));
    std::vector<QStringList> entregadas;
    int lotes = 0;
    const ResultadoLineas r = ejecuta_listado_lineas(*bd, perfil_articulos(c), nullptr, [&](std::vector<FilaLineas>& filas) {
        ++lotes;
        for (FilaLineas& f : filas) entregadas.push_back(std::move(f.textos));
    });
    EXPECT_TRUE(r.filas.empty());
    EXPECT_GT(lotes, 1);
    ASSERT_EQ(entregadas.size(), entero.filas.size());
    for (std::size_t i = 0; i < entregadas.size(); ++i) EXPECT_EQ(entregadas[i], entero.filas[i].textos) << i;
    EXPECT_EQ(r.suma_importe, entero.suma_importe);
    EXPECT_EQ(r.documentos_listados, 3000);
}

}  // namespace
}  // namespace tarnex::pruebas
