// Service reports without the window: hours, the stored report, totals, conversion checks.

#include "../EmpresaDocumentos.h"

#include "core/base/EstadoPrograma.h"
#include "core/text/Formato.h"
#include "documents/conversion/ConversionDocumentos.h"
#include "documents/lineas/TotalesLineas.h"
#include "core/data/ModBasedatos.h"
#include "documents/partes/PartesAsistencia.h"
#include "documents/servicio/ServicioDocumentos.h"

#include <stdexcept>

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
    static Documento parte(qint32 numero, std::vector<LineaParte> lineas) {
        Documento p(ServicioDocumentos::clase(documentos::PartesAsistencia));
        p.numero = numero;
        p.tercero = 7;
        p.fecha = QDate(2024, 5, 3);
        p.razon_social = "Cliente Siete";
        p.lineas_parte = std::move(lineas);
        return p;
    }
    // Reports are a kind of the document service: it numbers, refuses a taken number and holds
    // the transaction.
    static ResultadoDocumento guarda(Documento p, bool nuevo, const std::function<void()>& fallo = {}) {
        return ServicioDocumentos::guarda(base_datos_empresa(), p, nuevo, false, fallo);
    }
    static ResultadoDocumento elimina(qint32 numero, const std::function<void()>& fallo = {}) {
        return ServicioDocumentos::elimina(base_datos_empresa(), ServicioDocumentos::clase(documentos::PartesAsistencia),
                                           numero, true, fallo);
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
    Documento p = parte(2400012, {trabajo("8:30:45", "10:00", 1.5, 30), material("A1", 2, 12.5)});
    p.lineas_parte.push_back(material("A1", 1, 3));
    p.garantia = true;
    p.fecha_fin = QDate(2024, 5, 4);
    p.nombre_asistencia = "Nave 2";
    p.codigo_postal_asistencia = 1010;
    ASSERT_TRUE(guarda(p, true).ok());

    auto leido = lee_parte(2400012);
    ASSERT_TRUE(leido);
    ASSERT_EQ(leido->lineas_parte.size(), 3u);
    EXPECT_EQ(leido->lineas_parte[0].hora_inicio, "08:30");
    EXPECT_EQ(leido->lineas_parte[0].hora_fin, "10:00");
    EXPECT_EQ(leido->lineas_parte[0].nombre, "Luis");
    EXPECT_EQ(leido->lineas_parte[1].tipo, "Material");
    EXPECT_DOUBLE_EQ(leido->lineas_parte[1].precio, 12.5);
    EXPECT_EQ(leido->tercero, 7);
    EXPECT_EQ(leido->fecha, QDate(2024, 5, 3));
    EXPECT_EQ(leido->fecha_fin, QDate(2024, 5, 4));
    EXPECT_FALSE(leido->fecha_inicio.isValid());
    EXPECT_TRUE(leido->garantia);
    EXPECT_EQ(leido->nombre_asistencia, "Nave 2");
    EXPECT_EQ(leido->codigo_postal_asistencia, 1010);
    EXPECT_FALSE(leido->facturado);
    EXPECT_EQ(leido->moneda, estado().MonedaPrincipal);
    // Each kind is numbered from 1.
    EXPECT_EQ(bd().valor_consulta("SELECT group_concat([Tipo] || [Linea], ',') FROM "
                                  "(SELECT * FROM [Lineas Partes de Asistencia] ORDER BY [Tipo], [Linea])")
                  .toString(),
              "Material1,Material2,Trabajo1");

    // Re-saved with the first material line removed: lines renumbered, no gap.
    leido->lineas_parte.erase(leido->lineas_parte.begin() + 1);
    ASSERT_TRUE(guarda(*leido, false).ok());
    EXPECT_EQ(bd().valor_consulta("SELECT group_concat([Linea]) FROM [Lineas Partes de Asistencia] "
                                  "WHERE [Tipo] = 'Material'")
                  .toString(),
              "1");
    // Saving never touches stock, and a report takes no seal or dues.
    EXPECT_DOUBLE_EQ(stock("A1"), 10.0);
    EXPECT_EQ(bd().valor_consulta("SELECT COUNT(*) FROM [Recibos de Clientes]").toInt(), 0);

    // A taken number is the service's refusal, with the next one offered; a counter of 0 takes it.
    const ResultadoDocumento r = guarda(parte(2400012, {}), true);
    EXPECT_EQ(r.estado, ResultadoDocumento::Estado::NumeroExiste);
    EXPECT_EQ(r.texto, "Este número ya existe.");
    EXPECT_EQ(r.siguiente, 2400013);
    Documento otro = parte(Documento::compone(24, 0), {material("A1", 1, 1)});
    ASSERT_TRUE(ServicioDocumentos::guarda(base_datos_empresa(), otro, true).ok());
    EXPECT_EQ(otro.numero, 2400013);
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
    ASSERT_EQ(p->lineas_parte.size(), 3u);
    EXPECT_EQ(p->lineas_parte[0].articulo, "MO");
    EXPECT_EQ(p->lineas_parte[0].hora_inicio, "00:00");
    EXPECT_EQ(p->lineas_parte[1].articulo, "L2");
    EXPECT_EQ(p->lineas_parte[2].articulo, "L7");
}

TEST_F(Partes, FailedSaveOrDeleteChangesNothing) {
    ASSERT_TRUE(guarda(parte(2400012, {trabajo("09:00", "10:00", 1, 10)}), true).ok());
    bd().Execute("CREATE TRIGGER falla BEFORE INSERT ON [Lineas Partes de Asistencia] "
                 "BEGIN SELECT RAISE(ABORT, 'forzado'); END");
    Documento cambiado = parte(2400012, {trabajo("09:00", "12:00", 3, 10)});
    cambiado.razon_social = "Otro";
    EXPECT_THROW(guarda(cambiado, false), std::exception);
    EXPECT_THROW(guarda(parte(2400013, {material("A1", 1, 1)}), true), std::exception);
    bd().Execute("DROP TRIGGER falla");
    // A failure after every row is written rolls the service's transaction back too.
    EXPECT_THROW(guarda(cambiado, false, [] { throw std::runtime_error("disco lleno"); }), std::exception);

    const auto p = lee_parte(2400012);
    ASSERT_TRUE(p);
    EXPECT_EQ(p->razon_social, "Cliente Siete");
    ASSERT_EQ(p->lineas_parte.size(), 1u);
    EXPECT_DOUBLE_EQ(p->lineas_parte[0].cantidad, 1);
    EXPECT_FALSE(existe_parte(2400013));

    bd().Execute("CREATE TRIGGER falla BEFORE DELETE ON [Cabecera Partes de Asistencia] "
                 "BEGIN SELECT RAISE(ABORT, 'forzado'); END");
    EXPECT_THROW(elimina(2400012), std::exception);
    bd().Execute("DROP TRIGGER falla");
    EXPECT_THROW(elimina(2400012, [] { throw std::runtime_error("disco lleno"); }), std::exception);
    EXPECT_EQ(lee_parte(2400012)->lineas_parte.size(), 1u);
    ASSERT_TRUE(elimina(2400012).ok());
    EXPECT_EQ(elimina(2400012).estado, ResultadoDocumento::Estado::NoEncontrado);
    EXPECT_FALSE(lee_parte(2400012));
    EXPECT_EQ(bd().valor_consulta("SELECT COUNT(*) FROM [Lineas Partes de Asistencia]").toInt(), 0);
}

TEST_F(Partes, StoredReportKeepsItsCurrencyAndConversionMarks) {
    fila("Cabecera Partes de Asistencia",
         {{"Numero", 2400002}, {"Cliente", 7}, {"Moneda", 1}, {"Facturado", true}, {"Documento", "En X"}});
    Documento p = parte(2400002, {material("A1", 1, 1)});
    p.moneda = 2;
    p.facturado = false;
    p.documento_destino = "Otro";
    ASSERT_TRUE(guarda(p, false).ok());
    const auto leido = lee_parte(2400002);
    EXPECT_EQ(leido->moneda, 1);
    EXPECT_TRUE(leido->facturado);
    EXPECT_EQ(leido->documento_destino, "En X");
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
         // Each line's amount at the currency's cents, as the stored report adds them.
         "0,99", "0,00", "0,99", "0,99", "0,21", "0,00", "1,20", 1},
        {"expenses untaxed", {{1, 100, 21, 0}}, {}, "", "10", "5",
         "100,00", "0,00", "100,00", "100,00", "21,00", "0,00", "136,00", 1},
        {"surcharge on part", {{1, 100, 21, 5.2}}, {{1, 100, 21, 0}}, "", "", "",
         "200,00", "0,00", "200,00", "200,00", "42,00", "5,20", "247,20", 2},
        {"two rates", {{1, 100, 21, 0}}, {{1, 100, 10, 0}, {1, 50, 0, 0}}, "", "", "",
         "250,00", "0,00", "250,00", "250,00", "31,00", "0,00", "281,00", 3},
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
    // The surcharge of part of a rate stands on the row of its own lines, the rest of the rate
    // on a row of its own.
    ModeloLineas t, m;
    t.fija_columnas(13);
    m.fija_columnas(11);
    t.fija_fila(1, {"", "", "", "", "", "", "", "1", "100", "", "", "21", "5,2"});
    m.fija_fila(1, {"", "", "", "", "", "1", "40", "", "", "21", "0"});
    const TotalesPantalla r = calcula_totales_lineas({{&t, &pt}, {&m, &pm}}, {}).pantalla;
    ASSERT_EQ(r.bases.size(), 2u);
    EXPECT_EQ(r.bases[0].base, "100,00");
    EXPECT_EQ(r.bases[0].cuota_re, "5,20");
    EXPECT_EQ(r.bases[1].base, "40,00");
    EXPECT_TRUE(r.bases[1].cuota_re.isEmpty());
    EXPECT_EQ(r.etiqueta(8), "174,60");
}

TEST_F(Partes, ConversionIntoDeliveryNoteAndInvoice) {
    ASSERT_TRUE(guarda(parte(2400012, {trabajo("09:00", "11:30", 2.5, 20), material("A1", 2, 5)}), true).ok());
    EXPECT_EQ(destinos_parte(false).size(), 5);
    EXPECT_EQ(destinos_parte(true).last(), "Notas de Venta");

    EXPECT_TRUE(rechaza_conversion(2400012, "Albaranes de Venta").isEmpty());
    const ClaseDocumento& partes = ServicioDocumentos::clase(documentos::PartesAsistencia);
    ASSERT_TRUE(ServicioDocumentos::convierte(bd(), partes, 2400012, ServicioDocumentos::clase("Albaranes de Venta"), 2400031)
                    .ok());
    EXPECT_EQ(bd().valor_consulta("SELECT group_concat([Descripcion], '|') FROM (SELECT * FROM "
                                  "[Lineas Albaranes de Venta] WHERE [Numero] = 2400031 ORDER BY [Linea])")
                  .toString(),
              "---Trabajo---|Mano de obra|---Material---|Tubo");
    EXPECT_EQ(lee_parte(2400012)->documento_destino, "En Albaranes de Venta nº 2400031");

    ASSERT_TRUE(ServicioDocumentos::convierte(bd(), partes, 2400012, ServicioDocumentos::clase("Facturas de Venta"), 2400040)
                    .ok());
    EXPECT_TRUE(lee_parte(2400012)->facturado);
    for (const char* d : {"Facturas de Venta", "Notas de Venta"})
        EXPECT_EQ(rechaza_conversion(2400012, d), "Imposible facturar un parte ya facturado.");
    EXPECT_TRUE(rechaza_conversion(2400012, "Presupuestos de Venta").isEmpty());
}

TEST_F(Partes, DuplicateMovesNoStock) {
    ASSERT_TRUE(guarda(parte(2400012, {material("A1", 2, 5)}), true).ok());
    const double antes = stock("A1");
    const ClaseDocumento& partes = ServicioDocumentos::clase(documentos::PartesAsistencia);
    ASSERT_TRUE(ServicioDocumentos::convierte(bd(), partes, 2400012, partes, 2400013).ok());
    EXPECT_DOUBLE_EQ(stock("A1"), antes);
    ASSERT_TRUE(lee_parte(2400013));
    EXPECT_EQ(lee_parte(2400013)->lineas_parte.size(), 1u);
}

}  // namespace
}  // namespace tarnex::pruebas
