// What a save leaves in the file, value for value: a sales invoice with stock (plain, lot,
// serial, composite and an article that moves nothing), dues and history, saved, changed and
// saved again; then an invoice of two delivery notes, which marks and reseals them. Every row
// of every table those saves touch is compared, as SQLite quotes it, with what the program
// stored when these figures were taken. A faster save path must store the same seals, stock,
// history and dues, not values that merely look alike.

#include "EmpresaDocumentos.h"

#include "core/base/EstadoPrograma.h"
#include "core/codec/modMD5.h"
#include "core/data/BaseDatos.h"
#include "core/data/FilasPreparadas.h"
#include "core/data/ModBasedatos.h"
#include "core/text/FormatoImporte.h"
#include "documents/emision/RegistrosEmitidos.h"
#include "documents/ventas/FacturacionAlbaranes.h"
#include "documents/ventas/EscritorVentas.h"
#include "documents/ventas/FacturasVentas.h"

#include <QDate>
#include <QTime>
#include <map>
#include <optional>
#include <thread>

namespace tarnex::pruebas {
namespace {

using V = QVariantMap;

class FilasGuardadas : public PruebaDocumentos {
protected:
    // Client 1's invoice 2600002 of 20 May 2026 (payment method 2) for these notes.
    static FacturaDeAlbaranes factura_de(const FacturacionAlbaranes& f, std::vector<qint32> notas,
                                         const TotalesSeleccion& totales) {
        FacturaDeAlbaranes n;
        n.documento = Documento(f.clase());
        n.documento.numero = 2600002;
        n.documento.fecha = QDate(2026, 5, 20);
        n.documento.tercero = 1;
        n.documento.forma_pago = 2;
        n.albaranes = std::move(notas);
        n.totales = totales;
        return n;
    }

    void SetUp() override {
        PruebaDocumentos::SetUp();
        reloj(QDateTime(QDate(2026, 5, 20), QTime(10, 30, 15)));
        estado().UsuarioActual = "ana";
        for (const char* a : {"A", "L", "S", "K", "C1", "C2", "N"})
            fila("Articulos", {{"Referencia", a}, {"Descripcion", QString("Artículo ") + a}, {"Stock", 50}});
        bd().Execute("UPDATE [Articulos] SET [Compuesto] = 1 WHERE [Referencia] = 'K'");
        bd().Execute("UPDATE [Articulos] SET [No Actualizar Stock] = 1 WHERE [Referencia] = 'N'");
        fila("Articulos Compuestos", {{"Articulo", "K"}, {"Linea", 1}, {"Referencia", "C1"}, {"Cantidad", 2}});
        fila("Articulos Compuestos", {{"Articulo", "K"}, {"Linea", 2}, {"Referencia", "C2"}, {"Cantidad", 0.5}});
        fila("Articulos por Lotes", {{"Articulo", "L"}, {"Linea", 1}, {"Lote", "L-7"},
                                     {"Caducidad", QDate(2027, 1, 31)}, {"Cantidad", 3}});
        fila("Formas de Pago", {{"Codigo", 2}, {"Nombre", "50-50"}, {"Numero Pagos", 2}, {"Dias Pago 1", 30},
                                {"Dias Pago 2", 60}, {"Porcentaje Pago 1", 50}, {"Porcentaje Pago 2", 50}});
    }

    Documento factura(qint32 numero) const {
        Documento d(*clase_documento("Facturas de Venta"));
        d.numero = numero;
        d.fecha = QDate(2026, 5, 20);
        d.tercero = 1;
        d.forma_pago = 2;
        for (int r = 0; r < 2; ++r) {
            Vencimiento v;
            v.fecha = QDate(2026, 6 + r, 19);
            v.importe = 100.5 + r;
            v.estado = "Pendiente";
            d.vencimientos.push_back(v);
        }
        auto linea = [&](const char* articulo, double cantidad, double precio) -> LineaDocVentas& {
            LineaDocVentas l;
            l.articulo = articulo;
            l.descripcion = QString("Artículo ") + articulo;
            l.cantidad = cantidad;
            l.precio = precio;
            l.iva = 21;
            d.lineas.push_back(l);
            return d.lineas.back();
        };
        linea("A", 2, 10.004);
        linea("L", 3, 7.5).lote = "L-7";
        d.lineas.back().caducidad = QDate(2027, 1, 31);
        linea("L", 1.5, 7.5).lote = "L-9";
        linea("S", 1, 120).numero_serie = "SN-1";
        linea("K", 2, 33.3);
        linea("N", 4, 1.1);
        linea("A", 1, 0.1).descuento = 12.5;
        return d;
    }

    // Every row of the tables a save writes, each value as SQLite quotes it, in stored order.
    QString filas() {
        QString t;
        for (const char* tabla :
             {"Cabecera Facturas de Venta", "Lineas Facturas de Venta", "Recibos de Clientes", "Historico_Cabecera",
              "Historico_Lineas", "Articulos", "Articulos por Lotes", "Articulos por Numeros de Serie",
              "Cabecera Albaranes de Venta", "Lineas Albaranes de Venta"}) {
            QStringList columnas;
            for (const DefCampo& c : bd().definicion_tabla(tabla).Campos)
                columnas << QString("quote(%1)").arg(cita_identificador(c.Nombre));
            t += QString("[%1]\n").arg(tabla);
            bd().recorre_consulta(QString("SELECT %1 FROM %2 ORDER BY rowid")
                                      .arg(columnas.join(" || '|' || "), cita_identificador(tabla)),
                                  {}, [&](std::vector<QVariant>& f) { t += f[0].toString() + '\n'; });
        }
        return t;
    }
};

TEST_F(FilasGuardadas, SavesStoreTheSameValuesAndSeals) {
    const FacturasVentas logica("Facturas de Venta");
    Documento d = factura(2600001);
    ASSERT_EQ(logica.guarda(d, true, false).resultado, FacturasVentas::Resultado::Hecho);
    // Changed and saved again: the old lines give their stock back, the new ones take it.
    d.lineas.erase(d.lineas.begin() + 3);
    d.lineas[0].cantidad = 5;
    ASSERT_EQ(logica.guarda(d, false, false).resultado, FacturasVentas::Resultado::Hecho);

    documento("Albaranes de Venta", 2600031, V{{"Cliente", 1}, {"Fecha", QDate(2026, 5, 2)}},
              {{"A", 1, 4, 0, 21, 0}, {"L", 2, 3, 10, 21, 0}});
    documento("Albaranes de Venta", 2600032, V{{"Cliente", 1}, {"Fecha", QDate(2026, 5, 3)}},
              {{"C1", 1.25, 8.08, 0, 10, 0}});
    ASSERT_EQ(SelloHashDocumento("Albaranes de Venta", 2600031, true), "Emitida");
    ASSERT_EQ(SelloHashDocumento("Albaranes de Venta", 2600032, true), "Emitida");
    FacturacionAlbaranes f("Facturas de Venta", true);
    FacturaDeAlbaranes n =
        factura_de(f, {2600031, 2600032}, totaliza_seleccion(albaranes_pendientes(1, false)));
    ASSERT_TRUE(f.genera_factura(n).rechazo.isEmpty());

    const QString t = filas();
    EXPECT_EQ(Md5Hex(t).toUpper().toStdString(), "23770D4CF4F3577CC4B04EC0C85CA32E") << t.toStdString();
    for (qint32 numero : {2600001, 2600002})
        EXPECT_EQ(SelloHashDocumento("Facturas de Venta", numero, false), "Emitida") << numero;
    for (qint32 numero : {2600031, 2600032})
        EXPECT_EQ(SelloHashDocumento("Albaranes de Venta", numero, false), "Emitida") << numero;
}


// Rows whose seal is made from the values bound, before they are written: each column of the
// row prepared must be the column read back, type and value, or the seal written with the row
// would not hold. Awkward values of every field type the three tables of an invoice of notes
// hold, given as the program gives them and as texts, and rows that leave most columns to their
// defaults and counters.
TEST_F(FilasGuardadas, RowsPreparedBeforeWritingReadBackColumnByColumn) {
    struct Caso {
        const char* tabla;
        QStringList columnas;
        std::vector<QVariantList> filas;
        bool libres = false;  // bound as a statement binds them
    };
    const QDateTime con_hora(QDate(2026, 5, 20), QTime(23, 59, 58));
    const std::vector<Caso> casos = {
        {"Cabecera Facturas de Venta",
         {"Numero", "Fecha", "Cliente", "Observaciones", "Comision", "Aplicar Comision", "Facturado", "Documento",
          "Codigo Postal", "Descuento PP", "Moneda", "Retencion", "EntregaCuenta", "facePeriodIni", "Emitida"},
         {{2600101, QDate(2026, 5, 20), 1, QString("Línea\nsegunda «Ñ» \u20AC"), 0.1, QString(""), true,
           QString(64, QChar(0xF1)), QString("28001"), 1e-7, 2, -0.0, 123456789.125, con_hora, QString("Verdadero")},
          {2600102, QString("2026-05-21"), QString(" 7 "), QString(), 2.675, QString("X"), false, QVariant(), 3.5,
           QString("1,5"), QVariant(), 1.0 / 3.0, 0.30000000000000004, QString("20/05/2026"), 0},
          {2600103, con_hora, -1, QString(" "), 1e15, QVariant(), QString("false"), QString("En Factura nº 1"),
           2147483647, 100.0, 1, 99.99, -5e-324, QVariant(), 1}}},
        {"Cabecera Facturas de Venta", {"Numero"}, {{2600104}, {2600105}}},
        // A text holding a NUL keeps what follows it, also when the next row repeats it.
        {"Cabecera Facturas de Venta",
         {"Numero", "Observaciones", "Documento"},
         {{2600106, QString::fromUtf16(u"a\0b\u00F1", 4), QString("")},
          {2600107, QString::fromUtf16(u"a\0b\u00F1", 4), QString("x")},
          {2600108, QString("\u00F1"), QString("x")}}},
        {"Lineas Facturas de Venta",
         {"Numero", "Linea", "Articulo", "Descripcion", "Coste", "Cantidad", "Precio", "Descuento", "IVA", "Caducidad",
          "pResiduos"},
         {{2600101, 1, QString("ALBARAN2600031"), QString(250, 'x'), 0.1 + 0.2, -3.0, 10.004, 12.5, 21,
           QDate(2027, 1, 31), QVariant()},
          {2600101, 2, QString(), QString(""), 1e300, 0.5, QString("7,25"), QVariant(), 4.0, QString("2027-02-28"),
           0.015}}},
        {"Recibos de Clientes",
         {"Numero", "Factura", "Orden", "Cliente", "Fecha Libramiento", "Vencimiento", "Importe", "Estado",
          "Rectificativa", "IBAN", "Codigo Postal Banco", "Moneda", "Caja"},
         {{9001, 2600101, 1, 1, QDate(2026, 5, 20), QDate(2026, 6, 19), 70.35, QString("Pendiente"), false,
           QString("ES12"), 0, 2, 1},
          {9002, 2600101, 2, 1, QVariant(), QVariant(), 1.005, QString(""), true, QVariant(), 28001, 1, 0}}},
        // The receipts as the dues writer binds them: the bank's postcode as its text.
        {"Recibos de Clientes",
         {"Numero", "Factura", "Orden", "Fecha Libramiento", "Vencimiento", "Importe", "Estado", "Rectificativa",
          "Codigo Postal Banco", "Moneda", "Lugar Libramiento"},
         {{9011, 2600101, 1, QDate(2026, 5, 20), QVariant(), 70.35, QString("Pendiente"), false, QString(""),
           static_cast<qint16>(2), QString("Bilbao")},
          {9012, 2600101, 2, QVariant(), QDate(2026, 6, 19), 12, QString(), true, QString("28001"), 1, QString()},
          {9013, 2600101, 3, QDate(2026, 5, 20), QDate(2026, 7, 19), -0.5, QString("X"), false, QString("28.001"), 2,
           QString("")},
          {9014, 2600101, 4, QVariant(), QVariant(), 1e-9, QString(" "), false, QString(" 7 "), 2, QString("Ñ")},
          {9015, 2600101, 5, QVariant(), QVariant(), 3.0, QString(" "), false, QString("0"), 2, QString("a")}},
         true},
        // Texts at the edges of a whole number and of an ISO date, in a number and a date field.
        {"Recibos de Clientes",
         {"Numero", "Factura", "Orden", "Vencimiento", "Codigo Postal Banco"},
         {{9021, 2600101, 1, QString("2026-06-19 10:11:12"), QString("-12")},
          {9022, 2600101, 2, QString("2026-06-19\n"), QString("12\n")},
          {9023, 2600101, 3, QString("2026-6-19"), QString("-")},
          {9024, 2600101, 4, QString("2026-06-19T10:11:12"), QString("123456789012345678")},
          {9025, 2600101, 5, QString("2026-06-19 10:11"), QString("1234567890123456789")},
          {9026, 2600101, 6, QString("2026-06-19 10:11:12\n"), QString("\u0661\u0662")},
          {9027, 2600101, 7, QString("\u0662026-06-19"), QString("--1")},
          {9028, 2600101, 8, QString("2026-06-19 "), QString("12\n\n")}},
         true},
    };
    for (const Caso& c : casos) {
        FilasSelladas plan(c.tabla, c.columnas, c.libres);
        Transaccion tr(bd());
        plan.empieza();
        for (const QVariantList& valores : c.filas) {
            const std::vector<QVariant> preparada = plan.prepara(bd(), valores);
            const QString sello = plan.sello();
            const qint64 rowid = plan.escribe(bd(), sello);
            // A value whose stored form the plan could not tell is read back: the seal is the
            // stored row's.
            const bool releida = plan.releida();
            const FilasLeidas leida =
                lee_filas(bd(), QString("SELECT * FROM %1 WHERE rowid = ?").arg(cita_identificador(c.tabla)), {rowid});
            ASSERT_EQ(leida.filas.size(), 1u) << c.tabla;
            ASSERT_EQ(leida.filas[0].size(), preparada.size()) << c.tabla;
            int hash = -1;
            for (std::size_t i = 0; i < preparada.size(); ++i) {
                const QString& columna = leida.columnas[static_cast<qsizetype>(i)];
                if (columna == "hash") {
                    hash = static_cast<int>(i);
                    continue;
                }
                if (releida) continue;
                EXPECT_EQ(leida.filas[0][i].typeId(), preparada[i].typeId()) << c.tabla << " " << columna.toStdString();
                EXPECT_EQ(leida.filas[0][i], preparada[i]) << c.tabla << " " << columna.toStdString() << ": "
                                                           << leida.filas[0][i].toString().toStdString() << " / "
                                                           << preparada[i].toString().toStdString();
            }
            ASSERT_GE(hash, 0);
            EXPECT_EQ(leida.filas[0][static_cast<std::size_t>(hash)].toString(), sello_valores(leida.filas[0], hash));
            EXPECT_TRUE(plan.fiable()) << c.tabla;
        }
        tr.confirma();
    }
    // Counters numbered as their trigger numbers them, after rows the trigger numbered.
    fila("Recibos de Clientes", {{"Numero", 9003}});
    FilasSelladas recibos("Recibos de Clientes", {"Numero"});
    recibos.empieza();
    const QVariant id = recibos.prepara(bd(), {9004})[static_cast<std::size_t>(
        bd().definicion_tabla("Recibos de Clientes").posicion_campo("idLin"))];
    EXPECT_EQ(id.toLongLong(), bd().valor_consulta("SELECT MAX([idLin]) + 1 FROM [Recibos de Clientes]").toLongLong());
}


// A plan kept from row to row prepares each row as a plan made for it alone would: values that
// compare equal as variants but store differently (1, true, 1.0, "1" and " 1"; 0.0 and -0.0; a
// null and an empty text; a date and its text) follow one another in the same column.
TEST_F(FilasGuardadas, APlanKeptFromRowToRowPreparesEachRowAsAFreshPlan) {
    struct Caso {
        const char* tabla;
        QStringList columnas;
        std::vector<QVariantList> filas;
        bool libres = false;
    };
    const std::vector<Caso> casos = {
        {"Cabecera Facturas de Venta",
         {"Numero", "Observaciones", "Comision", "Documento", "Fecha", "Facturado", "Retencion"},
         {{2600121, 1, 0.0, QString(), QDate(2026, 5, 20), 1, 1},
          {2600122, true, -0.0, QString(""), QString("2026-05-20"), true, 1.0},
          {2600123, 1.0, 0, QString(" 1"), QString("20/05/2026"), QString("1"), QString("1")},
          {2600124, QString("1"), 0.0, 1, QDate(2026, 5, 20), 1.0, QString(" 1")},
          {2600125, QString(" 1"), QString("0"), true, QVariant(), QString("s\u00ED"), true}}},
        {"Recibos de Clientes",
         {"Numero", "Factura", "Orden", "Estado", "Codigo Postal Banco", "Importe", "Vencimiento"},
         {{9031, 2600101, 1, 1, 1, 0.0, QDate(2026, 6, 19)},
          {9032, 2600101, 2, true, QString("1"), -0.0, QString("2026-06-19")},
          {9033, 2600101, 3, QString("1"), 1.0, 0, QString("2026-06-19\n")},
          {9034, 2600101, 4, QString(" 1"), QString(" 1"), QString("0"), QVariant()}},
         true},
        // The same row again after one read back for its seal (the amount's text may read as a
        // number), and after one that was not.
        {"Recibos de Clientes",
         {"Numero", "Factura", "Orden", "Estado", "Importe"},
         {{9041, 2600101, 1, QString("Pendiente"), QString("1,5")},
          {9042, 2600101, 1, QString("Pendiente"), QString("1,5")},
          {9043, 2600101, 1, QString("Pendiente"), 1.5},
          {9044, 2600101, 1, QString("Pendiente"), 1.5},
          {9045, 2600101, 1, QString("Pendiente"), QString("1,5")}},
         true},
    };
    const auto texto = [](const std::vector<QVariant>& fila) {
        QStringList t;
        for (const QVariant& v : fila)
            t << QString("%1:%2").arg(QMetaType(v.typeId()).name(), v.isNull() ? QString("null") : v.toString());
        return t.join(" | ").toStdString();
    };
    for (const Caso& c : casos) {
        FilasSelladas plan(c.tabla, c.columnas, c.libres);
        Transaccion tr(bd());
        plan.empieza();
        for (const QVariantList& valores : c.filas) {
            FilasSelladas sola(c.tabla, c.columnas, c.libres);
            sola.empieza();
            const std::vector<QVariant> esperada = sola.prepara(bd(), valores);
            const std::vector<QVariant> preparada = plan.prepara(bd(), valores);
            EXPECT_EQ(texto(preparada), texto(esperada)) << c.tabla << " " << valores[0].toInt();
            EXPECT_EQ(plan.sello().toStdString(), sola.sello().toStdString()) << c.tabla << " " << valores[0].toInt();
            EXPECT_EQ(plan.releida(), sola.releida()) << c.tabla << " " << valores[0].toInt();
            EXPECT_EQ(plan.sello(), sello_valores(preparada, bd().definicion_tabla(c.tabla).posicion_campo("hash")))
                << c.tabla << " " << valores[0].toInt();
            plan.escribe(bd(), plan.sello());
        }
        tr.confirma();
    }
}

// The marks of a walk's notes, resealed from the rows the walk read, store what reading the notes
// again stores: notes whose seals hold, one whose line was changed outside the program, one whose
// header was, and one never sealed.
TEST_F(FilasGuardadas, NotesMarkedFromTheWalksReadStoreWhatReadingThemStores) {
    documento("Albaranes de Venta", 2600031, V{{"Cliente", 1}, {"Fecha", QDate(2026, 5, 2)}, {"Moneda", 2}},
              {{"A", 1, 4, 0, 21, 0}, {"L", 2, 3, 10, 21, 0}});
    documento("Albaranes de Venta", 2600032, V{{"Cliente", 1}, {"Fecha", QDate(2026, 5, 3)}, {"Moneda", 2}},
              {{"C1", 1.25, 8.08, 0, 10, 0}});
    documento("Albaranes de Venta", 2600033, V{{"Cliente", 1}, {"Fecha", QDate(2026, 5, 4)}, {"Moneda", 2}},
              {{"A", 3, 0.335, 0, 21, 0}});
    documento("Albaranes de Venta", 2600034, V{{"Cliente", 1}, {"Fecha", QDate(2026, 5, 5)}, {"Moneda", 2}},
              {{"N", 1, 1.005, 0, 4, 0}});
    documento("Albaranes de Venta", 2600035, V{{"Cliente", 1}, {"Fecha", QDate(2026, 5, 6)}, {"Moneda", 2}}, {});
    for (qint32 n : {2600031, 2600032, 2600034, 2600035})
        ASSERT_EQ(SelloHashDocumento("Albaranes de Venta", n, true), "Emitida");
    bd().Execute("UPDATE [Lineas Albaranes de Venta] SET [Cantidad] = 9 WHERE [Numero] = 2600032");
    bd().Execute("UPDATE [Cabecera Albaranes de Venta] SET [Obra] = 4 WHERE [Numero] = 2600034");
    const std::vector<qint32> notas = {2600031, 2600032, 2600033, 2600034, 2600035};
    std::map<qint32, bool> selladas;  // per note in hand: its seals held as the walk read it
    auto factura = [&](bool en_mano, int& en_mano_con_sellos) {
        // Undone at the end: both ways start from the same file.
        Transaccion tr(bd());
        PendientesPaseo paseo;
        FacturacionAlbaranes f("Facturas de Venta", true);
        FacturaDeAlbaranes n = factura_de(f, notas, totaliza_seleccion(paseo.notas(1)));
        if (en_mano) {
            const NotasEnMano mano = paseo.en_mano();
            n.notas = [mano, &en_mano_con_sellos, &selladas](qint32 a) {
                const NotaEnMano* m = mano(a);
                if (m && m->sellos) ++en_mano_con_sellos;
                if (m && m->sellos) selladas[a] = m->sellos->sellada;
                return m;
            };
        }
        EXPECT_TRUE(f.genera_factura(n).rechazo.isEmpty());
        return filas();
    };
    int con_sellos = 0, sin_mano = 0;
    const QString leyendo = factura(false, sin_mano);
    EXPECT_EQ(factura(true, con_sellos), leyendo);
    EXPECT_GE(con_sellos, static_cast<int>(notas.size()));
    EXPECT_EQ(selladas, (std::map<qint32, bool>{
                            {2600031, true}, {2600032, false}, {2600033, false}, {2600034, false}, {2600035, true}}));
    EXPECT_NE(leyendo.indexOf("En Factura nº 2600002"), -1);
}

// An invoice whose write fails after its rows went in is undone whole; the next one, on the plans
// the thread keeps, stores what it stores with no failure before it, and its seals hold.
TEST_F(FilasGuardadas, AnInvoiceAfterOneThatFailedStoresWhatItStoresAlone) {
    documento("Albaranes de Venta", 2600031, V{{"Cliente", 1}, {"Fecha", QDate(2026, 5, 2)}, {"Moneda", 2}},
              {{"A", 1, 4, 0, 21, 0}, {"L", 2, 3, 10, 21, 0}});
    documento("Albaranes de Venta", 2600032, V{{"Cliente", 1}, {"Fecha", QDate(2026, 5, 3)}, {"Moneda", 2}},
              {{"C1", 1.25, 8.08, 0, 10, 0}});
    auto factura = [&](bool falla_antes) {
        // Undone at the end: both ways start from the same file.
        Transaccion tr(bd());
        if (falla_antes) {
            FacturacionAlbaranes f("Facturas de Venta", true);
            f.fija_fallo_prueba([] { throw ErrorTarnex(3022, "Fallo forzado"); });
            PendientesPaseo paseo;
            FacturaDeAlbaranes n = factura_de(f, {2600032}, totaliza_seleccion(paseo.notas(1)));
            n.documento.numero = 2600001;
            EXPECT_THROW(f.genera_factura(n), ErrorTarnex);
        }
        FacturacionAlbaranes f("Facturas de Venta", true);
        PendientesPaseo paseo;
        EXPECT_TRUE(f.genera_factura(factura_de(f, {2600031, 2600032}, totaliza_seleccion(paseo.notas(1))))
                        .rechazo.isEmpty());
        EXPECT_EQ(SelloHashDocumento("Facturas de Venta", 2600002, false), "Emitida");
        return filas();
    };
    const QString sola = factura(false);
    EXPECT_NE(sola.indexOf("En Factura nº 2600002"), -1);
    EXPECT_EQ(factura(true), sola);
}

// Receipt plans made one invoice after another read the payment method once, and see it anew once
// another connection or this one has changed it between two invoices.
TEST_F(FilasGuardadas, ReceiptPlansBetweenInvoicesSeeEveryChangeOfThePaymentMethod) {
    // As an invoice does: in its transaction, once it holds the file.
    const auto plan = [&] {
        Transaccion tr(bd());
        bd().Execute("DELETE FROM [Recibos de Clientes] WHERE [Numero] = -1");
        const LecturasEntreDocumentos lecturas(bd());
        std::vector<double> r;
        for (const FilaRecibo& f : plan_recibos_sin_numeros("2", "20/05/2026", "1", a_importe(200)))
            r.push_back(f.importe.a_doble());
        // A nested scope changes nothing.
        const LecturasEntreDocumentos dentro(bd());
        EXPECT_EQ(plan_recibos_sin_numeros("2", "20/05/2026", "1", a_importe(200)).size(), r.size());
        tr.confirma();
        return r;
    };
    EXPECT_EQ(plan(), (std::vector<double>{100, 100}));
    EXPECT_EQ(plan(), (std::vector<double>{100, 100}));
    // Another thread writes on a connection of its own.
    std::thread otra([] {
        base_datos_empresa().Execute(
            "UPDATE [Formas de Pago] SET [Porcentaje Pago 1] = 70, [Porcentaje Pago 2] = 30 WHERE [Codigo] = 2");
        suelta_base_datos_empresa_hilo();
    });
    otra.join();
    EXPECT_EQ(plan(), (std::vector<double>{140, 60}));
    bd().Execute("UPDATE [Formas de Pago] SET [Numero Pagos] = 1, [Porcentaje Pago 1] = 100 WHERE [Codigo] = 2");
    EXPECT_EQ(plan(), (std::vector<double>{200}));
    // A scope left by an error keeps nothing.
    try {
        Transaccion tr(bd());
        bd().Execute("DELETE FROM [Recibos de Clientes] WHERE [Numero] = -1");
        const LecturasEntreDocumentos lecturas(bd());
        (void)plan_recibos_sin_numeros("2", "20/05/2026", "1", a_importe(200));
        throw std::runtime_error("fallo");
    } catch (const std::runtime_error&) {
    }
    EXPECT_EQ(plan(), (std::vector<double>{200}));
}

// Invoices written one after another number their headers, lines and receipts as one more than
// the highest stored at each, whatever another connection or this one has written between two of
// them, and after one that was undone.
TEST_F(FilasGuardadas, InvoicesOneAfterAnotherNumberTheirRowsFromWhatIsStored) {
    for (qint32 n = 2600031; n <= 2600036; ++n)
        documento("Albaranes de Venta", n, V{{"Cliente", 1}, {"Fecha", QDate(2026, 5, 2)}, {"Moneda", 2}},
                  {{"A", 1, 4, 0, 21, 0}, {"L", 2, 3 + n % 7, 10, 21, 0}});
    const auto maximo = [&](const char* campo, const char* tabla) {
        return bd().valor_consulta(QString("SELECT IFNULL(MAX([%1]), 0) FROM [%2]").arg(campo, tabla)).toLongLong();
    };
    // Each invoice of its own, in a transaction of its own as a run writes it (undone: not
    // committed); its rows numbered on from the highest stored before it.
    const auto factura = [&](qint32 nota, qint32 numero, bool deshecha = false) {
        SCOPED_TRACE(numero);
        const qint64 cabeceras = maximo("idLin", "Cabecera Facturas de Venta"),
                     lineas = maximo("idLin", "Lineas Facturas de Venta"),
                     recibos = maximo("idLin", "Recibos de Clientes"), numeros = maximo("Numero", "Recibos de Clientes");
        std::optional<Transaccion> tr;
        if (deshecha) tr.emplace(bd());
        FacturacionAlbaranes f("Facturas de Venta", true);
        PendientesPaseo paseo;
        FacturaDeAlbaranes n = factura_de(f, {nota}, totaliza_seleccion(paseo.notas(1)));
        n.documento.numero = numero;
        ASSERT_TRUE(f.genera_factura(n).rechazo.isEmpty());
        const auto numeros_de = [&](const char* campo, const char* tabla, const char* clave) {
            std::vector<qint64> r;
            bd().recorre_consulta(QString("SELECT [%1] FROM [%2] WHERE [%3] = ? ORDER BY rowid").arg(campo, tabla, clave),
                                  {numero}, [&](std::vector<QVariant>& v) { r.push_back(v[0].toLongLong()); });
            return r;
        };
        EXPECT_EQ(numeros_de("idLin", "Cabecera Facturas de Venta", "Numero"), (std::vector<qint64>{cabeceras + 1}));
        // One reference line: the note's.
        EXPECT_EQ(numeros_de("idLin", "Lineas Facturas de Venta", "Numero"), (std::vector<qint64>{lineas + 1}));
        EXPECT_EQ(numeros_de("idLin", "Recibos de Clientes", "Factura"), (std::vector<qint64>{recibos + 1, recibos + 2}));
        EXPECT_EQ(numeros_de("Numero", "Recibos de Clientes", "Factura"),
                  (std::vector<qint64>{numeros + 1, numeros + 2}));
    };
    factura(2600031, 2600101);
    factura(2600032, 2600102);
    // Another connection adds rows numbered above this one's.
    std::thread otra([] {
        BaseDatos& b = base_datos_empresa();
        b.Execute("INSERT INTO [Cabecera Facturas de Venta] ([Numero], [Cliente], [idLin]) VALUES (2609999, 1, 300)");
        b.Execute("INSERT INTO [Lineas Facturas de Venta] ([Numero], [Linea], [idLin]) VALUES (2609999, 1, 500)");
        b.Execute("INSERT INTO [Recibos de Clientes] ([Numero], [Factura], [Cliente], [idLin]) VALUES (900, 2609999, 1, 700)");
        suelta_base_datos_empresa_hilo();
    });
    otra.join();
    factura(2600033, 2600103);
    // This connection does, between two invoices.
    bd().Execute("INSERT INTO [Recibos de Clientes] ([Numero], [Factura], [Cliente], [idLin]) VALUES (950, 2609999, 1, 800)");
    factura(2600034, 2600104);
    // One undone: the next takes the numbers it had.
    factura(2600035, 2600105, true);
    factura(2600035, 2600105);
    factura(2600036, 2600106);
}

}  // namespace
}  // namespace tarnex::pruebas
