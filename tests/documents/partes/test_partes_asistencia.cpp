// Service reports without the window: hours, the stored report, totals, conversion checks.

#include "../EmpresaDocumentos.h"

#include "core/base/EstadoPrograma.h"
#include "core/text/Formato.h"
#include "documents/conversion/ConversionDocumentos.h"
#include "documents/lineas/TotalesLineas.h"
#include "documents/partes/PartesAsistencia.h"

namespace tarnex::pruebas {
namespace {

class Partes : public PruebaDocumentos {
protected:
    void SetUp() override {
        PruebaDocumentos::SetUp();
        fila("Clientes", {{"Codigo", 7}, {"Razon Social", "Cliente Siete"}});
        fila("Articulos", {{"Referencia", "MO"}, {"Descripcion", "Mano de obra"}, {"Stock", 0.0}});
        fila("Articulos", {{"Referencia", "A1"}, {"Descripcion", "Tubo"}, {"Stock", 10.0}});
    }
    static LineaParte trabajo(const QString& inicio, const QString& fin, double cantidad, double precio) {
        LineaParte l;
        l.tipo = partes::tipo_trabajo();
        l.empleado = 3;
        l.nombre = "Luis";
        l.articulo = "MO";
        l.descripcion = "Mano de obra";
        l.hora_inicio = inicio;
        l.hora_fin = fin;
        l.cantidad = cantidad;
        l.precio = precio;
        l.iva = 21;
        return l;
    }
    static LineaParte material(const QString& art, double cantidad, double precio) {
        LineaParte l;
        l.tipo = partes::tipo_material();
        l.articulo = art;
        l.descripcion = "Tubo";
        l.cantidad = cantidad;
        l.precio = precio;
        l.iva = 21;
        return l;
    }
    static ParteAsistencia parte(qint32 numero, std::vector<LineaParte> lineas) {
        ParteAsistencia p;
        p.numero = numero;
        p.cabecera = {{"Cliente", 7}, {"Fecha Aviso", QDate(2024, 5, 3)}, {"Razon Social", "Cliente Siete"}};
        p.lineas = std::move(lineas);
        return p;
    }
    double stock(const QString& a) {
        return bd().valor_consulta("SELECT [Stock] FROM [Articulos] WHERE [Referencia] = ?", {a}).toDouble();
    }
};

TEST_F(Partes, HoursFromTimes) {
    struct Caso {
        const char *inicio, *fin;
        std::optional<double> horas;
    } casos[] = {
        {"09:00", "11:30", 2.5},      {"08:15", "08:35", 20.0 / 60},
        {"10:00:40", "10:30:10", 0.5}, {"22:00", "02:00", 4.0},
        {"09:00", "", std::nullopt},  {"25:99", "10:00", std::nullopt},
    };
    for (const Caso& c : casos) {
        const auto h = horas_parte(c.inicio, c.fin);
        ASSERT_EQ(h.has_value(), c.horas.has_value()) << c.inicio << "-" << c.fin;
        if (h) EXPECT_NEAR(*h, *c.horas, 1e-9) << c.inicio << "-" << c.fin;
    }
    EXPECT_EQ(hora_parte(QVariant()), "00:00");
    EXPECT_EQ(hora_parte(QDateTime(QDate(1899, 12, 30), QTime(8, 30, 45))), "08:30");
}

TEST_F(Partes, SavedReportReadsBackAlike) {
    ParteAsistencia p = parte(2400012, {trabajo("8:30:45", "10:00", 1.5, 30), material("A1", 2, 12.5)});
    p.lineas.push_back(material("A1", 1, 3));
    escribe_parte(p, true);

    auto leido = lee_parte(2400012);
    ASSERT_TRUE(leido);
    ASSERT_EQ(leido->lineas.size(), 3u);
    EXPECT_EQ(leido->lineas[0].hora_inicio, "08:30");
    EXPECT_EQ(leido->lineas[0].hora_fin, "10:00");
    EXPECT_EQ(leido->lineas[0].nombre, "Luis");
    EXPECT_EQ(leido->lineas[1].tipo, "Material");
    EXPECT_DOUBLE_EQ(leido->lineas[1].precio, 12.5);
    EXPECT_EQ(leido->cabecera["Cliente"].toInt(), 7);
    // Each kind is numbered from 1.
    EXPECT_EQ(bd().valor_consulta("SELECT group_concat([Tipo] || [Linea], ',') FROM "
                                  "(SELECT * FROM [Lineas Partes de Asistencia] ORDER BY [Tipo], [Linea])")
                  .toString(),
              "Material1,Material2,Trabajo1");

    // Re-saved with the first material line removed: lines renumbered, no gap.
    leido->lineas.erase(leido->lineas.begin() + 1);
    escribe_parte(*leido, false);
    EXPECT_EQ(bd().valor_consulta("SELECT group_concat([Linea]) FROM [Lineas Partes de Asistencia] "
                                  "WHERE [Tipo] = 'Material'")
                  .toString(),
              "1");
    // Saving never touches stock.
    EXPECT_DOUBLE_EQ(stock("A1"), 10.0);
}

TEST_F(Partes, LinesShowInOrderWhateverTheGaps) {
    fila("Cabecera Partes de Asistencia", {{"Numero", 2400001}, {"Cliente", 7}});
    for (int linea : {7, 2})
        fila("Lineas Partes de Asistencia", {{"Numero", 2400001}, {"Tipo", "Material"}, {"Linea", linea},
                                             {"Articulo", QString("L%1").arg(linea)}});
    fila("Lineas Partes de Asistencia", {{"Numero", 2400001}, {"Tipo", "Trabajo"}, {"Linea", 5},
                                         {"Articulo", "MO"}});
    const auto p = lee_parte(2400001);
    ASSERT_TRUE(p);
    ASSERT_EQ(p->lineas.size(), 3u);
    EXPECT_EQ(p->lineas[0].articulo, "MO");
    EXPECT_EQ(p->lineas[0].hora_inicio, "00:00");
    EXPECT_EQ(p->lineas[1].articulo, "L2");
    EXPECT_EQ(p->lineas[2].articulo, "L7");
}

TEST_F(Partes, FailedSaveOrDeleteChangesNothing) {
    escribe_parte(parte(2400012, {trabajo("09:00", "10:00", 1, 10)}), true);
    bd().Execute("CREATE TRIGGER falla BEFORE INSERT ON [Lineas Partes de Asistencia] "
                 "BEGIN SELECT RAISE(ABORT, 'forzado'); END");
    ParteAsistencia cambiado = parte(2400012, {trabajo("09:00", "12:00", 3, 10)});
    cambiado.cabecera["Razon Social"] = "Otro";
    EXPECT_THROW(escribe_parte(cambiado, false), std::exception);
    EXPECT_THROW(escribe_parte(parte(2400013, {material("A1", 1, 1)}), true), std::exception);
    bd().Execute("DROP TRIGGER falla");

    const auto p = lee_parte(2400012);
    ASSERT_TRUE(p);
    EXPECT_EQ(p->cabecera["Razon Social"].toString(), "Cliente Siete");
    ASSERT_EQ(p->lineas.size(), 1u);
    EXPECT_DOUBLE_EQ(p->lineas[0].cantidad, 1);
    EXPECT_FALSE(existe_parte(2400013));

    bd().Execute("CREATE TRIGGER falla BEFORE DELETE ON [Cabecera Partes de Asistencia] "
                 "BEGIN SELECT RAISE(ABORT, 'forzado'); END");
    EXPECT_THROW(elimina_parte(2400012), std::exception);
    bd().Execute("DROP TRIGGER falla");
    EXPECT_EQ(lee_parte(2400012)->lineas.size(), 1u);
    elimina_parte(2400012);
    EXPECT_FALSE(lee_parte(2400012));
    EXPECT_EQ(bd().valor_consulta("SELECT COUNT(*) FROM [Lineas Partes de Asistencia]").toInt(), 0);
}

TEST_F(Partes, StoredReportKeepsItsCurrencyAndConversionMarks) {
    fila("Cabecera Partes de Asistencia",
         {{"Numero", 2400002}, {"Cliente", 7}, {"Moneda", 1}, {"Facturado", true}, {"Documento", "En X"}});
    ParteAsistencia p = parte(2400002, {material("A1", 1, 1)});
    p.cabecera["Moneda"] = 2;
    p.cabecera["Facturado"] = false;
    escribe_parte(p, false);
    const auto leido = lee_parte(2400002);
    EXPECT_EQ(leido->cabecera["Moneda"].toInt(), 1);
    EXPECT_TRUE(leido->cabecera["Facturado"].toBool());
    EXPECT_EQ(leido->cabecera["Documento"].toString(), "En X");
}

// Both grids of a report in one pass of the lines' totals: figures as shown, rates in order of
// appearance, expenses and carriage untaxed.
TEST_F(Partes, TotalsOfBothGrids) {
    struct Cifras {
        double cantidad, precio, iva, re;
    };
    struct Caso {
        const char* nombre;
        std::vector<Cifras> trabajo, material;
        const char *pp, *gastos, *portes;
        const char *bruto, *pronto_pago, *neto, *suma_bases, *suma_iva, *suma_re, *total;
        size_t filas_bases;
    } casos[] = {
        {"two labour lines", {{1, 100, 21, 0}, {1, 50, 21, 0}}, {}, "", "", "",
         "150,00", "0,00", "150,00", "150,00", "31,50", "0,00", "181,50", 1},
        {"prompt payment", {}, {{1, 1000, 21, 0}}, "2", "", "",
         "1.000,00", "20,00", "980,00", "980,00", "205,80", "0,00", "1.185,80", 1},
        {"displayed figures", {{0.333, 1, 21, 0}, {0.333, 1, 21, 0}}, {{0.333, 1, 21, 0}}, "", "", "",
         "1,00", "0,00", "1,00", "1,00", "0,21", "0,00", "1,21", 1},
        {"expenses untaxed", {{1, 100, 21, 0}}, {}, "", "10", "5",
         "100,00", "0,00", "100,00", "100,00", "21,00", "0,00", "136,00", 1},
        {"surcharge on part", {{1, 100, 21, 5.2}}, {{1, 100, 21, 0}}, "", "", "",
         "200,00", "0,00", "200,00", "300,00", "42,00", "5,20", "247,20", 2},
        {"two rates", {{1, 100, 21, 0}}, {{1, 100, 10, 0}, {1, 50, 0, 0}}, "", "", "",
         "250,00", "0,00", "250,00", "200,00", "31,00", "0,00", "281,00", 2},
    };
    const PerfilLineas pt = PerfilLineas::partes_trabajo(), pm = PerfilLineas::partes_material();
    for (const Caso& c : casos) {
        ModeloLineas t, m;
        const auto llena = [](ModeloLineas& modelo, const PerfilLineas& p, const std::vector<Cifras>& cifras) {
            modelo.fija_columnas(static_cast<int>(p.columnas.size()));
            modelo.fija_filas(static_cast<int>(cifras.size()) + 1);
            for (int f = 1; f <= static_cast<int>(cifras.size()); ++f) {
                const Cifras& x = cifras[static_cast<size_t>(f - 1)];
                modelo.fija_texto(f, p.celdas.cantidad, formatea(x.cantidad, 10));
                modelo.fija_texto(f, p.celdas.precio, formatea(x.precio));
                modelo.fija_texto(f, p.celdas.iva, formatea(x.iva));
                modelo.fija_texto(f, p.celdas.re, formatea(x.re));
            }
        };
        llena(t, pt, c.trabajo);
        llena(m, pm, c.material);
        EntradaTotales e;
        e.descuento_pp = c.pp;
        e.gastos = c.gastos;
        e.portes = c.portes;
        const TotalesPantalla r = calcula_totales_lineas({{&t, &pt}, {&m, &pm}}, e).pantalla;
        const char* esperadas[] = {c.bruto, c.pronto_pago, c.neto, c.suma_bases, c.suma_iva, c.suma_re, c.total};
        const int etiquetas[] = {1, 3, 4, 5, 6, 7, 8};
        for (int i = 0; i < 7; ++i) EXPECT_EQ(r.etiqueta(etiquetas[i]), esperadas[i]) << c.nombre << " " << etiquetas[i];
        EXPECT_EQ(r.bases.size(), c.filas_bases) << c.nombre;
        if (!c.trabajo.empty()) EXPECT_EQ(t.texto(1, pt.celdas.importe), formatea(c.trabajo[0].cantidad * c.trabajo[0].precio, 2)) << c.nombre;
    }
    // A rate 0 counts in the net but claims no row; the surcharge of part of a rate gets its own
    // row with its base.
    ModeloLineas t, m;
    t.fija_columnas(13);
    m.fija_columnas(11);
    t.fija_fila(1, {"", "", "", "", "", "", "", "1", "100", "", "", "21", "5,2"});
    m.fija_fila(1, {"", "", "", "", "", "1", "40", "", "", "21", "0"});
    const TotalesPantalla r = calcula_totales_lineas({{&t, &pt}, {&m, &pm}}, {}).pantalla;
    ASSERT_EQ(r.bases.size(), 2u);
    EXPECT_EQ(r.bases[0].base, "140,00");
    EXPECT_EQ(r.bases[1].base, "100,00");
    EXPECT_EQ(r.bases[1].cuota_re, "5,20");
    EXPECT_EQ(r.etiqueta(8), "174,60");
}

TEST_F(Partes, ConversionIntoDeliveryNoteAndInvoice) {
    escribe_parte(parte(2400012, {trabajo("09:00", "11:30", 2.5, 20), material("A1", 2, 5)}), true);
    EXPECT_EQ(destinos_parte(false).size(), 5);
    EXPECT_EQ(destinos_parte(true).last(), "Notas de Venta");

    EXPECT_TRUE(rechaza_conversion(2400012, "Albaranes de Venta").isEmpty());
    const Conversion r = convierte_documento("Partes de Asistencia", 2400012, "Albaranes de Venta", 2400031, false);
    ASSERT_TRUE(r.ok());
    EXPECT_EQ(bd().valor_consulta("SELECT group_concat([Descripcion], '|') FROM (SELECT * FROM "
                                  "[Lineas Albaranes de Venta] WHERE [Numero] = 2400031 ORDER BY [Linea])")
                  .toString(),
              "---Trabajo---|Mano de obra|---Material---|Tubo");
    EXPECT_EQ(lee_parte(2400012)->cabecera["Documento"].toString(), "En Albaranes de Venta nº 2400031");

    ASSERT_TRUE(convierte_documento("Partes de Asistencia", 2400012, "Facturas de Venta", 2400040, false).ok());
    EXPECT_TRUE(lee_parte(2400012)->cabecera["Facturado"].toBool());
    for (const char* d : {"Facturas de Venta", "Notas de Venta"})
        EXPECT_EQ(rechaza_conversion(2400012, d), "Imposible facturar un parte ya facturado.");
    EXPECT_TRUE(rechaza_conversion(2400012, "Presupuestos de Venta").isEmpty());
}

TEST_F(Partes, DuplicateMovesNoStock) {
    escribe_parte(parte(2400012, {material("A1", 2, 5)}), true);
    const double antes = stock("A1");
    ASSERT_TRUE(convierte_documento("Partes de Asistencia", 2400012, "Partes de Asistencia", 2400013, false).ok());
    EXPECT_DOUBLE_EQ(stock("A1"), antes);
    ASSERT_TRUE(lee_parte(2400013));
    EXPECT_EQ(lee_parte(2400013)->lineas.size(), 1u);
}

}  // namespace
}  // namespace tarnex::pruebas
