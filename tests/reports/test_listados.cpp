/*
 * Checks table listings from their definition to the rows and the window, on a test database.
 * Tests take a definition from prepara, mark fields and ranges on it and give it to lista, which
 * builds the query, opens it and fills the rows; the paging tests drive LecturaListado instead,
 * batch by batch until fin. Computed figures come from FuenteFalsa, a map the test fills, or from
 * FuenteEmpresa where the program's own totals are wanted. Fields must be marked before the query
 * is built. Settings and estado() are shared state, so they are set before the call that reads
 * them.
 */
#include "PlantillaPrueba.h"
#include "PruebaListados.h"
#include "SqliteDirecta.h"
#include "app/RegistroPrograma.h"
#include "core/base/EstadoPrograma.h"
#include "core/config/Configuracion.h"
#include "core/data/ModBasedatos.h"
#include "core/platform/modRutinasAPI.h"
#include "core/widgets/RegistroVentanas.h"
#include "documents/totales/FacturasVigentes.h"
#include "reports/listados/CalculadosListado.h"
#include "reports/listados/ConsultaListado.h"
#include "reports/listados/DefinicionListado.h"
#include "reports/listados/FicheroListado.h"
#include "reports/listados/RellenaListado.h"
#include "reports/listados/frmCabeceras.h"
#include "reports/listados/frmListados.h"
#include "reports/comun/RejillaInforme.h"

#include <QCheckBox>
#include <QDir>
#include "core/text/Formato.h"
#include "core/text/FormatoImporte.h"

#include <QFile>
#include <QTemporaryDir>
#include <chrono>
#include <future>
#include <thread>

namespace tarnex::pruebas {
namespace {

using namespace tarnex::listados;

// Answers of the computing engines, by key and name.
class FuenteFalsa : public FuenteValores {
public:
    // A key left out reads as an empty text, the same as a figure without an answer.
    QMap<QString, QString> valores;  // "key|name"
    // Gives one answer for each name, in the order asked, as the result has no names to match by.
    // The kind of document is ignored, so the number alone picks the figures.
    std::vector<std::optional<Importe>> totales_documento(qint32 numero, const QString&,
                                                          const QStringList& nombres) override {
        std::vector<std::optional<Importe>> r;
        for (const QString& n : nombres) {
            const QString v = valores.value(QString::number(numero) + QLatin1Char('|') + n);
            r.push_back(v.isEmpty() ? std::nullopt : lee_importe(v));
        }
        return r;
    }
    QString importe_trabajo(qint32 numero) override { return valores.value(QString::number(numero) + "|Total"); }
    // The table is not part of the key: "1|Saldo Actual" answers for client 1 and for record 1 of
    // Cajas alike.
    QString campo_calculado(const QString&, const QVariant& clave, const QString& nombre) override {
        return valores.value(clave.toString() + QLatin1Char('|') + nombre);
    }
    // Names of related records are not faked: the program's own source gives them, so a test has
    // to insert the record it expects to see named.
    QString descripcion(const QString& tabla, const QVariant& clave, const QString& campo, bool con_codigo,
                        bool marca) override {
        return FuenteEmpresa().descripcion(tabla, clave, campo, con_codigo, marca);
    }
};

// prepara gives the definition a listing starts from, cliente puts in a record, and lista takes a
// definition through the query to its rows. A test marks fields and ranges between the first and
// the last.
class Listados : public PruebaListados {
protected:
    // The day is fixed by default, so ranges reckoned from today come out the same whenever the
    // tests run.
    DefinicionListado prepara(const QString& tabla, const QString& tabla2 = {}, qint32 modelo = 0,
                              QDate hoy = QDate(2025, 3, 15)) {
        DefinicionListado d;
        d.Tabla = tabla;
        d.tabla2 = tabla2;
        d.modelo = modelo;
        prepara_listado(d, *bd, hoy);
        return d;
    }
    // Column names and values are added in the same turn of the loop, which keeps them in step,
    // and the placeholders are counted from the values. Names go into the statement's text in
    // brackets; values are bound.
    void cliente(int codigo, const QString& nombre, const QVariantMap& otros = {}) {
        QStringList cols{QStringLiteral("[Codigo]"), QStringLiteral("[Razon Social]")};
        QVariantList v{codigo, nombre};
        for (auto i = otros.cbegin(); i != otros.cend(); ++i) {
            cols << QLatin1Char('[') + i.key() + QLatin1Char(']');
            v << i.value();
        }
        QStringList marcas(v.size(), QStringLiteral("?"));
        bd->Execute(QStringLiteral("INSERT INTO [Clientes] (%1) VALUES (%2)").arg(cols.join(','), marcas.join(',')), v);
    }
    // The same query object gives the SQL and then goes to rellena_listado with its columns, so
    // cells and columns can be matched by position.
    ResultadoListado lista(const DefinicionListado& d, FuenteValores& f) {
        const ConsultaListado c = construye_consulta(d, bd->definicion_tabla(d.Tabla));
        auto rs = AbrirRecordset(*bd, c.sql, 2, c.valores);
        EXPECT_TRUE(rs);
        return rellena_listado(d, c, *rs, f);
    }
};

TEST_F(Listados, LaPreparacionNombraLaTablaYOfreceSusCamposYCalculados) {
    SaveSetting("Opciones", "CabeceraEmpresa", "Si");
    const DefinicionListado c = prepara("Clientes");
    EXPECT_EQ(c.titulo, "Listado de Clientes");
    EXPECT_EQ(c.etiqueta_filtro, "Filtro de Clientes:");
    EXPECT_EQ(c.etiqueta_contador, "Clientes listados: ");
    EXPECT_TRUE(c.campos_tabla.contains("Portes"));
    EXPECT_TRUE(c.cabecera);
    // Only the exact "Si" turns the heading on; the same word in lower case leaves it off.
    SaveSetting("Opciones", "CabeceraEmpresa", "si");
    EXPECT_FALSE(prepara("Clientes").cabecera);

    EXPECT_EQ(prepara("Articulos").calculados.size(), 21);
    // This stays on to the end of the test: it adds four computed fields to the articles' 21, and
    // the invoice counts below are taken with it on.
    estado().ModoBActivo = true;
    EXPECT_EQ(prepara("Articulos").calculados.size(), 25);

    const DefinicionListado f = prepara("Cabecera Facturas de Venta", "Facturas de Venta");
    EXPECT_EQ(f.titulo, "Listado de Facturas de Venta");
    EXPECT_EQ(f.calculados.size(), 31);
    // "Base 0%" is there twice, so a name alone does not identify a computed field.
    EXPECT_EQ(f.calculados.mid(8, 5), QStringList({"Base 0%", "Base 4%", "Base 10%", "Base 21%", "Base 0%"}));
    EXPECT_TRUE(f.calculados.contains("RE 0,5%"));
    EXPECT_TRUE(f.calculados.contains("RE 5,2%"));
    EXPECT_FALSE(f.campos_tabla.contains("Portes"));
    estado().ConIRPF = true;
    EXPECT_EQ(prepara("Cabecera Facturas de Venta", "Facturas de Venta").calculados.size(), 33);

    const DefinicionListado sin = prepara("Formas de Pago");
    EXPECT_FALSE(sin.filas[3].habilitada);
    EXPECT_FALSE(sin.calculados_visible);
}

TEST_F(Listados, CadaModeloPreparaSuVentana) {
    for (qint32 m : modelos()) EXPECT_TRUE(es_modelo(m)) << m;
    EXPECT_EQ(modelos().size(), 58u);

    const DefinicionListado caducados = prepara("Articulos", {}, 8110, QDate(2025, 3, 15));
    EXPECT_EQ(caducados.filas[0].desde, "01-01-1990");
    EXPECT_EQ(caducados.filas[0].hasta, "14-03-2025");
    EXPECT_TRUE(caducados.sumas);

    // A leap year, to show that the end of the month is reckoned and not fixed: February 2028 ends
    // on the 29th.
    const DefinicionListado mensual = prepara("Recibos de Clientes", {}, 8702, QDate(2028, 2, 5));
    EXPECT_EQ(mensual.filas[0].desde, "01-2-2028");
    EXPECT_EQ(mensual.filas[0].hasta, "29-2-2028");

    const DefinicionListado desglose = prepara("Cabecera Facturas de Venta", "Facturas de Venta", 8509);
    // Both entries called "Base 0%" have to be marked; marking just the first match would count 1.
    int bases_cero = 0;
    for (const EntradaCampo& e : desglose.campos)
        if (e.nombre == "Base 0%" && e.marcado) ++bases_cero;
    EXPECT_EQ(bases_cero, 2);
    EXPECT_EQ(desglose.campos.back().nombre, "NIF Cliente");

    const DefinicionListado ranking = prepara("Articulos", {}, 8901);
    EXPECT_FALSE(ranking.orden_activo);
    EXPECT_TRUE(prepara("Recibos de Clientes", {}, 8706).cabecera);
    // 8199 is none of the models in the table of cases further down: the listing opens with its
    // plain title and nothing marked.
    const DefinicionListado plano = prepara("Clientes", {}, 8199);
    EXPECT_EQ(plano.titulo, "Listado de Clientes");
    EXPECT_EQ(plano.entradas_marcadas(), 0);
    EXPECT_EQ(prepara("Articulos", {}, 8113).filas[1].desde, "0,1");
    EXPECT_EQ(prepara("Cabecera Albaranes de Venta", "Albaranes de Venta", 8507).titulo,
              "Beneficio obtenido en Albaranes");
}

TEST_F(Listados, LaConsultaLigaLosValoresPorElTipoDelCampo) {
    DefinicionListado d = prepara("Clientes");
    for (const char* n : {"Codigo", "Razon Social", "Poblacion"}) d.marca(n);
    // Limits are given as text and the type of the field decides what is bound: Codigo is a
    // number, so "1" and "100" arrive as 1.0 and 100.0, in the order of the placeholders.
    d.filas[0] = {true, true, "Codigo", "1", "100", 9};
    d.orden1 = "Razon Social";
    d.orden2 = "Codigo";
    const ConsultaListado c = construye_consulta(d, bd->definicion_tabla("Clientes"));
    EXPECT_EQ(c.sql, "SELECT [Codigo],[Razon Social],[Poblacion] FROM [Clientes] WHERE [Codigo] BETWEEN ? AND ? "
                     "ORDER BY [Razon Social],[Codigo]");
    EXPECT_EQ(c.valores, QVariantList({1.0, 100.0}));

    // The model's own condition compares two columns, so it has no placeholder of its own; it goes
    // after the range and before the order.
    DefinicionListado a = prepara("Articulos", {}, 8106);
    EXPECT_TRUE(construye_consulta(a, bd->definicion_tabla("Articulos")).sql.contains(
        " AND [Proveedor 1] BETWEEN ? AND ? AND [Stock]<[Stock Minimo] ORDER BY"));

    DefinicionListado mal = prepara("Clientes");
    mal.marca("Codigo");
    mal.filas[0] = {true, true, "Codigo", "abc", "1", 9};
    try {
        construye_consulta(mal, bd->definicion_tabla("Clientes"));
        FAIL();
    } catch (const ErrorTarnex& e) {
        EXPECT_EQ(e.numero(), 13);
        EXPECT_EQ(e.descripcion(), "No coinciden los tipos");
    }
    // With no field marked there is nothing to select, and the builder throws instead of returning
    // a query.
    EXPECT_THROW(construye_consulta(prepara("Clientes"), bd->definicion_tabla("Clientes")), FaltaCampo);

    // A quote is a value like any other.
    cliente(1, "O'Brien");
    cliente(2, "Otro");
    DefinicionListado q = prepara("Clientes");
    q.marca("Razon Social");
    q.filas[0] = {true, true, "Razon Social", "O'Brien", "O'Brien", 50};
    FuenteFalsa f;
    EXPECT_EQ(lista(q, f).listados, 1);
}

// The first page comes straight from the query, before the ids of the whole listing; the ids
// read after it go on where the page ended. Should a record come in at the head meanwhile, it is
// still listed, and no record of the page is listed twice.
TEST_F(Listados, LaPrimeraPaginaSaleAntesQueLasClavesYNadaSeRepite) {
    for (int i = 10; i <= 60; i += 10) cliente(i, QStringLiteral("C%1").arg(i));
    DefinicionListado d = prepara("Clientes");
    for (const char* n : {"Codigo", "Razon Social"}) d.marca(n);
    d.orden1 = d.orden2 = "Codigo";
    const ConsultaListado c = construye_consulta(d, bd->definicion_tabla("Clientes"));
    // The plain pass has to go first, since client 5 stays in the table once added.
    for (bool cambia : {false, true}) {
        LecturaListado l(*bd, c);
        QStringList vistos;
        const auto anota = [&](const std::vector<QVariant>& v) { vistos << v[0].toString(); };
        l.lee(2, anota);
        EXPECT_EQ(vistos, QStringList({"10", "20"}));
        EXPECT_FALSE(l.total_conocido());
        EXPECT_FALSE(l.fin());
        // Added between the first page and the ids, so the ids include it. It sorts before 10, but
        // that page is already given: it comes first among what is left, right after 20.
        if (cambia) cliente(5, "C5");
        while (!l.fin()) l.lee(2, anota);
        EXPECT_EQ(l.total(), cambia ? 7 : 6);
        EXPECT_EQ(vistos, cambia ? QStringList({"10", "20", "5", "30", "40", "50", "60"})
                                 : QStringList({"10", "20", "30", "40", "50", "60"}));
        EXPECT_EQ(l.leidos(), vistos.size());
    }
}

// Sorted by the table's key, the listing reads on after its first page while the ids' worker
// cannot read yet (another copy of the program waits to write), rather than wait for it, and
// within its range; once the ids come, every record is listed once, one written meanwhile
// included.
TEST_F(Listados, OrdenadoPorLaClaveSigueLeyendoMientrasLleganLasClaves) {
    for (int i = 10; i <= 60; i += 10) cliente(i, QStringLiteral("C%1").arg(i));
    for (const bool con_rango : {false, true}) {
        DefinicionListado d = prepara("Clientes");
        for (const char* n : {"Codigo", "Razon Social"}) d.marca(n);
        d.orden1 = d.orden2 = "Codigo";
        // The limit of 45 lets in 10 to 40 and also client 5, so the new record belongs to the
        // listing with the range as well.
        if (con_rango) d.filas[0] = {true, true, "Codigo", "1", "45", 9};
        LecturaListado l(*bd, construye_consulta(d, bd->definicion_tabla("Clientes")));
        QStringList vistos;
        const auto anota = [&](const std::vector<QVariant>& v) { vistos << v[0].toString(); };
        l.lee(2, anota);
        // Declared outside the block because the writer can finish only after the read transaction
        // inside it has ended; it is joined further down.
        std::thread escritor;
        {
            // Our read holds the file; the writer's wait for it keeps any new reader out.
            TransaccionLectura lectura(*bd);
            // SQLite takes its read lock at the first read, so the transaction has to read
            // something before the writer starts.
            bd->valor_consulta(QStringLiteral("SELECT count(*) FROM [Clientes]"));
            std::promise<void> esperando;
            escritor = std::thread([&] {
                pruebas::SqliteDirecta otro(bd->Name(), true);
                // Its first wait comes once it holds the lock that keeps new readers out.
                otro.al_esperar([&] { esperando.set_value(); });
                otro.ejecuta(QStringLiteral("BEGIN EXCLUSIVE"));
                otro.ejecuta(QStringLiteral("INSERT INTO [Clientes] ([Codigo],[Razon Social]) VALUES (5,'C5')"));
                otro.ejecuta(QStringLiteral("COMMIT"));
            });
            // Past this point the writer is known to be waiting, so the worker started next cannot
            // get in to read the ids. Started earlier, it could get there first and the test would
            // not show what happens without them.
            esperando.get_future().wait();
            l.claves_en_fondo();
            l.lee(2, anota);
            EXPECT_EQ(vistos, QStringList({"10", "20", "30", "40"})) << con_rango;
            EXPECT_FALSE(l.total_conocido());
            EXPECT_FALSE(l.esperando_claves());
        }
        while (!l.fin()) l.lee(2, anota);
        // A thread still joinable when destroyed ends the program. The join also makes sure the
        // writer is done before its client is deleted below.
        escritor.join();
        // The new record comes where the ids put it among those not yet listed.
        EXPECT_EQ(vistos.count("5"), 1) << con_rango;
        // Where 5 falls depends on how far the reading had got when the ids came, so it is checked
        // by count and taken out before the order is compared.
        QStringList sin_nuevo = vistos;
        sin_nuevo.removeAll("5");
        const QStringList esperados = con_rango ? QStringList({"10", "20", "30", "40"})
                                                : QStringList({"10", "20", "30", "40", "50", "60"});
        EXPECT_EQ(sin_nuevo, esperados) << con_rango;
        EXPECT_EQ(l.total(), esperados.size() + 1);
        EXPECT_EQ(l.leidos(), esperados.size() + 1);
        bd->Execute(QStringLiteral("DELETE FROM [Clientes] WHERE [Codigo] = 5"));
    }
}

// The ids read on their worker give the same listing as those read in place; inside a
// transaction of the interface (whose changes a second connection would not see) they are read
// in place, so a record written there and not yet committed is listed too.
TEST_F(Listados, LasClavesLeidasEnFondoDanElMismoListado) {
    // Names run from C999 for client 1 down to C700 for client 300, so the order by name is the
    // reverse of the order of the codes. All have three digits, so they sort as texts just as they
    // would as numbers.
    for (int i = 1; i <= 300; ++i) cliente(i, QStringLiteral("C%1").arg(1000 - i));
    DefinicionListado d = prepara("Clientes");
    for (const char* n : {"Codigo", "Razon Social"}) d.marca(n);
    d.orden1 = d.orden2 = "Razon Social";
    const ConsultaListado c = construye_consulta(d, bd->definicion_tabla("Clientes"));
    for (bool en_transaccion : {false, true}) {
        if (en_transaccion) {
            // "C0" sorts ahead of "C700", so the client not yet committed must come first in the
            // listing; ids read on another connection would leave it out.
            bd->BeginTrans();
            cliente(301, "C0");
        }
        LecturaListado l(*bd, c);
        l.claves_en_fondo();
        QStringList vistos;
        const auto anota = [&](const std::vector<QVariant>& v) { vistos << v[1].toString(); };
        l.lee(20, anota);
        while (!l.fin()) l.lee(50, anota);
        EXPECT_FALSE(l.esperando_claves());
        QStringList esperados;
        if (en_transaccion) esperados << "C0";
        for (int i = 300; i >= 1; --i) esperados << QStringLiteral("C%1").arg(1000 - i);
        EXPECT_EQ(vistos, esperados) << en_transaccion;
        EXPECT_EQ(l.total(), esperados.size());
        if (en_transaccion) bd->Rollback();
    }
}

// The batches come in the listing's order whatever the order the records were stored in, and a
// record deleted after the ids were read is passed over.
TEST_F(Listados, LosLotesSiguenElOrdenDelListadoYSaltanLoBorrado) {
    // By name the codes come as 4, 2, 6, 3, 5, 1, so code 3, deleted below, is D, the fourth of
    // the listing.
    const char* nombres[] = {"F", "B", "D", "A", "E", "C"};
    for (int i = 0; i < 6; ++i) cliente(i + 1, nombres[i]);
    DefinicionListado d = prepara("Clientes");
    for (const char* n : {"Codigo", "Razon Social"}) d.marca(n);
    d.orden1 = d.orden2 = "Razon Social";
    LecturaListado l(*bd, construye_consulta(d, bd->definicion_tabla("Clientes")));
    QStringList vistos;
    const auto anota = [&](const std::vector<QVariant>& v) { vistos << v[1].toString(); };
    l.lee(2, anota);
    // This call fetches the ids and gives no records: had it given the next two, D would have been
    // noted before its deletion and would be in the expected list.
    l.lee(2, anota);  // the ids
    ASSERT_TRUE(l.total_conocido());
    bd->Execute("DELETE FROM [Clientes] WHERE [Codigo] = 3");
    while (!l.fin()) l.lee(3, anota);
    EXPECT_EQ(vistos, QStringList({"A", "B", "C", "E", "F"}));
    EXPECT_EQ(l.leidos(), 5);
}

// Records stored in the listing's order are read a batch at a time as a range of ids: one deleted
// inside the range is passed over, one added after the ids were read is not listed.
TEST_F(Listados, LosLotesDeIdsSeguidosSaltanLoBorradoYNoTomanLoNuevo) {
    for (int i = 1; i <= 8; ++i) cliente(i, QStringLiteral("C%1").arg(i));
    DefinicionListado d = prepara("Clientes");
    for (const char* n : {"Codigo", "Razon Social"}) d.marca(n);
    d.orden1 = d.orden2 = "Codigo";
    LecturaListado l(*bd, construye_consulta(d, bd->definicion_tabla("Clientes")));
    QStringList vistos;
    const auto anota = [&](const std::vector<QVariant>& v) { vistos << v[1].toString(); };
    l.lee(2, anota);
    l.lee(2, anota);  // the ids
    ASSERT_TRUE(l.total_conocido());
    // C3 to C6 are the next four to read, so the gap falls in the middle of a batch, while C9
    // comes after the last id known.
    bd->Execute("DELETE FROM [Clientes] WHERE [Codigo] = 4");
    cliente(9, "C9");
    while (!l.fin()) l.lee(4, anota);
    EXPECT_EQ(vistos, QStringList({"C1", "C2", "C3", "C5", "C6", "C7", "C8"}));
    EXPECT_EQ(l.leidos(), 7);
}

// True words become -1 and false ones 0, with "Si" taken with or without its accent. A word that
// is neither, such as "quizá", is an error and not a false.
TEST_F(Listados, SiNoAceptaLasPalabrasDeVerdadYFalso) {
    DefCampo sn("Facturado", TipoCampo::SiNo);
    for (const char* t : {"No", "Falso", "False", "0", "Off"}) EXPECT_EQ(valor_rango(sn, t, false).toInt(), 0) << t;
    for (const char* t : {"Si", "Sí", "Yes", "True", "-1", "On"}) EXPECT_EQ(valor_rango(sn, t, false).toInt(), -1) << t;
    EXPECT_THROW(valor_rango(sn, "quizá", false), ErrorTarnex);
}

TEST_F(Listados, ClientesDeudoresFiltraPorElSaldoAunqueNoSeListe) {
    for (int i = 1; i <= 4; ++i) cliente(i, QStringLiteral("C%1").arg(i));
    FuenteFalsa f;
    // Balances on both sides of the model's limit: 0,50 stays out and 1,00 is in, so the sum is
    // 1,00 + 250,00 = 251,00. The four rows are the two clients, the dashes and the sums.
    f.valores = {{"1|Saldo Actual", "-20,00"}, {"2|Saldo Actual", "0,50"}, {"3|Saldo Actual", "1,00"},
                 {"4|Saldo Actual", "250,00"}};
    DefinicionListado d = prepara("Clientes", {}, 8201);
    ResultadoListado r = lista(d, f);
    EXPECT_EQ(r.listados, 2);
    EXPECT_EQ(r.contador, "Clientes listados: 2");
    ASSERT_EQ(r.filas.size(), 4u);
    EXPECT_EQ(r.filas[3].celdas.last(), "251,00");
    EXPECT_EQ(r.filas[2].celdas.last(), "---------------");

    // The balance is no longer shown, but the range on it still has to be worked out for the
    // clients read.
    for (EntradaCampo& e : d.campos)
        if (e.nombre == "Saldo Actual") e.marcado = false;
    EXPECT_EQ(lista(d, f).listados, 2);
}

TEST_F(Listados, RiesgoSuperadoSoloPorEncima) {
    cliente(1, "Igual", {{"Riesgo", 1000}});
    cliente(2, "Encima", {{"Riesgo", 1000}});
    FuenteFalsa f;
    // A balance equal to the risk is not over it; one cent more is.
    f.valores = {{"1|Saldo Actual", "1.000,00"}, {"2|Saldo Actual", "1.000,01"}};
    const ResultadoListado r = lista(prepara("Clientes", {}, 8202), f);
    EXPECT_EQ(r.listados, 1);
    EXPECT_EQ(r.filas[0].celdas[1], "Encima");
}

TEST_F(Listados, CeldasFormateadasYBusquedas) {
    // The postal code is stored without its leading zero and shown with five digits. Zone 7 has no
    // record, so the notice takes the place of its name, after the code.
    cliente(1, "Uno", {{"Codigo Postal", "8001"}, {"Zona", 7}});
    DefinicionListado d = prepara("Clientes");
    d.marca("Codigo");
    d.marca("Codigo Postal");
    d.marca("Zona");
    d.asociados = true;
    FuenteFalsa f;
    const ResultadoListado r = lista(d, f);
    ASSERT_EQ(r.filas.size(), 1u);
    EXPECT_EQ(r.filas[0].celdas[1], "08001");
    EXPECT_EQ(r.filas[0].celdas[2], "7 -  ¡¡ NO EXISTE !! ");

    DefinicionListado vacio = prepara("Clientes", {}, 8201);
    // With the model's range switched off and no clients left, the listing still ends in a row of
    // sums, showing 0,00.
    vacio.filas[3].activa = false;
    bd->Execute("DELETE FROM [Clientes]");
    const ResultadoListado v = lista(vacio, f);
    EXPECT_EQ(v.contador, "Clientes listados: 0");
    EXPECT_EQ(v.filas.back().celdas.last(), "0,00");
}

TEST_F(Listados, UnMemoLargoSeReparteEnFilas) {
    const QString palabras = QString("palabra ").repeated(14) + "fin123";  // 118 characters
    // A row holds up to 50 characters, and one that breaks between words keeps the space at its
    // end, so the rows joined together are the text again. Six words of 8 characters take 48.
    const QStringList trozos = trocea_memo(palabras + "x");
    EXPECT_EQ(trozos.size(), 3);
    EXPECT_TRUE(trozos[0].endsWith(' '));
    EXPECT_TRUE(trozos[1].endsWith(' '));
    // Without a space to break at, the text is cut at exactly 50; a text of just 50 characters
    // leaves no empty row after it.
    const QStringList letras = trocea_memo(QString(60, 'a'));
    EXPECT_EQ(letras, QStringList({QString(50, 'a'), QString(10, 'a')}));
    EXPECT_EQ(trocea_memo(QString(50, 'b')).size(), 1);
}

TEST_F(Listados, ElListadoGuardadoSeReabreIgual) {
    QTemporaryDir dir;
    const QString ruta = dir.filePath("Listado de Clientes.ini");
    DefinicionListado d = prepara("Clientes");
    for (const char* n : {"Codigo", "Razon Social", "Poblacion"}) d.marca(n);
    // The upper limit has 300 digits, more than comes back from the file: it returns with 254.
    d.filas[0] = {true, true, "Codigo", "1", QString(300, '9'), 9};
    d.orden1 = "Razon Social";
    d.cabecera = true;
    guarda_fichero_listado(ruta, d);
    EXPECT_EQ(lee_ini(ruta, "Campos", "Razon Social"), "SI");
    EXPECT_EQ(lee_ini(ruta, "Fichero", "Tabla"), "Clientes");
    EXPECT_EQ(lee_ini(ruta, "Opciones", "Cabecera"), "SI");

    DefinicionListado otro = prepara("Clientes");
    carga_fichero_listado(ruta, otro);
    EXPECT_EQ(otro.entradas_marcadas(), 3);
    EXPECT_TRUE(otro.filas[0].activa);
    EXPECT_EQ(otro.filas[0].hasta.size(), 254);
    EXPECT_EQ(otro.orden1, "Razon Social");
    EXPECT_TRUE(otro.cabecera);

    // Saving again over the same path must drop the marks of the earlier definition; a key left
    // behind would mark Razon Social on the next load.
    DefinicionListado solo = prepara("Clientes");
    solo.marca("Codigo");
    guarda_fichero_listado(ruta, solo);
    EXPECT_EQ(lee_ini(ruta, "Campos", "Razon Social"), "");
    EXPECT_EQ(lee_ini(ruta, "Campos", "Codigo"), "SI");

    // The second name has to go with the first: "Cabecera Facturas de Venta" takes "Facturas de
    // Venta", and Clientes does not.
    EXPECT_FALSE(tabla_listable("Configuraciones", ""));
    EXPECT_TRUE(tabla_listable("Cabecera Facturas de Venta", "Facturas de Venta"));
    EXPECT_FALSE(tabla_listable("Clientes", "Facturas de Venta"));
    EXPECT_TRUE(es_tabla_tesoreria("Recibos de Clientes"));
}

TEST_F(Listados, SinNadaElegidoLaVentanaLoDice) {
    cliente(1, "Beta");
    cliente(2, "Alfa");
    std::unique_ptr<QWidget> w(crea_ventana("frmListados"));
    fija_propiedad(w.get(), "Tabla", "Clientes");
    auto* v = static_cast<frmListados*>(w.get());
    ASSERT_TRUE(v->carga());
    EXPECT_EQ(v->windowTitle(), "Listado de Clientes");
    v->muestra_listado();
    // Nothing was marked, so the window says so and leaves the grid without columns, though there
    // are clients to list.
    EXPECT_EQ(msg.ultimo().texto, "Falta por elegir al menos un campo");
    EXPECT_EQ(v->rejilla()->columnCount(), 0);
}

TEST_F(Listados, UnaTablaQueNoExisteNoAbreVentana) {
    std::unique_ptr<QWidget> w(crea_ventana("frmListados"));
    fija_propiedad(w.get(), "Tabla", "No Existe");
    EXPECT_FALSE(static_cast<frmListados*>(w.get())->carga());
    EXPECT_EQ(msg.textos_mostrados().size(), 1);
}

TEST_F(Listados, LasCabecerasSeGuardanAlCerrar) {
    {
        frmCabeceras c;
        for (int i = 0; i < 5; ++i) EXPECT_FALSE(c.casilla(i)->isChecked());
        // Box 3 is the telephone, and its setting is read back once the window has closed. A box
        // left unmarked reads as an empty text, not as "No".
        c.casilla(3)->setChecked(true);
        c.close();
    }
    EXPECT_EQ(GetSetting("Opciones", "TelefonoCabeceraEmpresa"), "Si");
    EXPECT_EQ(GetSetting("Opciones", "NIFCabeceraEmpresa"), "");
}

}  // namespace
}  // namespace tarnex::pruebas

namespace tarnex::pruebas {
namespace {

using namespace tarnex::listados;

// Adds nothing to Listados; it just gives these tests a group name of their own.
class ListadosModelos : public Listados {};

TEST_F(ListadosModelos, LosRangosDeLosModelosSeleccionanLoQueDicen) {
    // 8113: a tenth of stock is in, five hundredths are not.
    bd->Execute("INSERT INTO [Articulos] ([Referencia],[Descripcion],[Tipo Articulo],[Stock]) VALUES "
                "('A','a','Material',0.1),('B','b','Material',0.05),('C','c','Mano de Obra',3)");
    FuenteFalsa f;
    ResultadoListado r = lista(prepara("Articulos", {}, 8113), f);
    ASSERT_EQ(r.listados, 1);
    EXPECT_EQ(r.filas[0].celdas[0], "A");
    EXPECT_EQ(r.filas[0].celdas[3], "0,10");

    // Pending delivery notes: "No" to "No" keeps the pending ones, "-1" to "0" all of them.
    bd->Execute("INSERT INTO [Cabecera Albaranes de Venta] ([Numero],[Facturado]) VALUES (1,0),(2,1),(3,NULL)");
    DefinicionListado p = prepara("Cabecera Albaranes de Venta", "Albaranes de Venta", 8505);
    // Leaves Numero as the one field marked, so the range works on a field that is not listed.
    // Note 3 has a null, which counts as No, and note 2 stores 1, which still falls within "-1" to
    // "0".
    for (EntradaCampo& e : p.campos) e.marcado = e.nombre == "Numero";
    EXPECT_EQ(lista(p, f).listados, 2);
    p.filas[0].desde = "-1";
    p.filas[0].hasta = "0";
    EXPECT_EQ(lista(p, f).listados, 3);
}

TEST_F(ListadosModelos, ProveedorDelLibroYRankingDeProveedores) {
    bd->Execute("INSERT INTO [Proveedores] ([Codigo],[Razon Social],[NIF],[Codigo Postal]) VALUES "
                "(7,'Suministros Norte SL','B12345678','8001')");
    bd->Execute("INSERT INTO [Cabecera Facturas de Compra] ([Numero],[Proveedor]) VALUES (1,7)");
    FuenteFalsa f;
    DefinicionListado libro = prepara("Cabecera Facturas de Compra", "Facturas de Compra", 8601);
    libro.asociados = true;
    ResultadoListado r = lista(libro, f);
    ASSERT_EQ(r.listados, 1);
    // The book puts the supplier's name and tax number in one cell, joined by ".NIF:".
    EXPECT_EQ(r.filas[0].celdas[2], "Suministros Norte SL.NIF:B12345678");

    DefinicionListado desglose = prepara("Cabecera Facturas de Compra", "Facturas de Compra", 8605);
    desglose.marca("CP Proveedor");
    desglose.marca("NIF Proveedor");
    r = lista(desglose, f);
    ASSERT_EQ(r.listados, 1);
    EXPECT_TRUE(r.filas[0].celdas.contains("B12345678"));
    EXPECT_TRUE(r.filas[0].celdas.contains("08001"));

    bd->Execute("INSERT INTO [Proveedores] ([Codigo],[Razon Social]) VALUES (8,'Menor')");
    f.valores = {{"7|Importe Total Facturas", "1.234,50"}, {"8|Importe Total Facturas", "9.000,00"}};
    r = lista(prepara("Proveedores", {}, 8903), f);
    ASSERT_EQ(r.listados, 2);
    // The figures are filled with zeros to 12 characters, which makes their order as texts the
    // order of the amounts; the largest goes first, although supplier 8 has the higher code.
    EXPECT_EQ(r.filas[0].celdas.last(), "000009000,00");
    EXPECT_EQ(r.filas[1].celdas.last(), "000001234,50");
}

// The sums row is the sum of the figures its rows show: three totals of 1,005 each show 1,01 and
// sum to 3,03 (their unrounded sum, 3,015, would show 3,02 under them).
TEST_F(ListadosModelos, LaFilaDeSumasSumaLoQueMuestranLasFilas) {
    bd->Execute("INSERT INTO [Cabecera Facturas de Venta] ([Numero],[Cliente]) VALUES (1,1),(2,1),(3,1)");
    FuenteFalsa f;
    f.valores = {{"1|Suma Bruto", "1,005"}, {"2|Suma Bruto", "1,005"}, {"3|Suma Bruto", "1,005"}};
    DefinicionListado d = prepara("Cabecera Facturas de Venta", "Facturas de Venta");
    d.marca("Suma Bruto");
    d.sumas = true;
    const ResultadoListado r = lista(d, f);
    ASSERT_EQ(r.filas.size(), 5u);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(r.filas[static_cast<std::size_t>(i)].celdas[1], "1,01") << i;
    EXPECT_EQ(r.filas[4].celdas[1], "3,03");
}

TEST_F(ListadosModelos, LosTotalesDeCadaFacturaVienenDeUnaPasada) {
    bd->Execute("INSERT INTO [Cabecera Facturas de Venta] ([Numero],[Cliente]) VALUES (1,1),(2,1)");
    FuenteFalsa f;
    // Invoice 2 has an empty total and no entry at all for its base: the two ways of having no
    // answer.
    f.valores = {{"1|Total", "121,00"}, {"2|Total", ""}, {"1|Base 21%", "100,00"}};
    DefinicionListado d = prepara("Cabecera Facturas de Venta", "Facturas de Venta");
    d.marca("Total");
    d.marca("Base 21%");
    d.sumas = true;
    // The computed figures add no columns to the SQL; they are asked for by the invoice number.
    // mid(5) takes off the start of condicion_vigente, since here it is the first condition and
    // has none before it to be joined to.
    const ConsultaListado c = construye_consulta(d, bd->definicion_tabla(d.Tabla));
    // One column read, of the invoices that count.
    EXPECT_EQ(c.sql, "SELECT [Numero] FROM [Cabecera Facturas de Venta] WHERE " +
                         condicion_vigente(*bd, "Cabecera Facturas de Venta").mid(5) + " ORDER BY [Numero]");
    const ResultadoListado r = lista(d, f);
    ASSERT_EQ(r.filas.size(), 4u);
    // Columns follow the order of the fields in the listing and not the order of marking: the base
    // comes before the total, although the total was marked first.
    EXPECT_EQ(r.filas[0].celdas, QStringList({"1", "100,00", "121,00"}));
    // An empty answer shows empty and adds nothing.
    EXPECT_EQ(r.filas[1].celdas[2], "");
    EXPECT_EQ(r.filas[3].celdas[2], "121,00");
}

}  // namespace
}  // namespace tarnex::pruebas

namespace tarnex::pruebas {
namespace {

TEST_F(ListadosModelos, UnMemoOcupaVariasFilasDelMismoRegistro) {
    const QString memo = QString("palabra ").repeated(14) + "final";  // 117 characters
    bd->Execute("DELETE FROM [Cajas]");
    bd->Execute("INSERT INTO [Cajas] ([Codigo],[Nombre],[Observaciones]) VALUES (1,'Una',?),(2,'Dos','corto')",
                {memo});
    FuenteFalsa f;
    f.valores = {{"1|Saldo Actual", "5,00"}, {"2|Saldo Actual", "50,00"}};
    DefinicionListado d = prepara("Cajas");
    d.marca("Codigo");
    d.marca("Observaciones");
    ResultadoListado r = lista(d, f);
    // Three rows for the memo of record 1 and one for record 2. The code shows just on the first
    // row of its record, and the pieces joined give the memo back with no character lost.
    ASSERT_EQ(r.filas.size(), 4u);
    EXPECT_EQ(r.filas[0].celdas[0], "1");
    EXPECT_EQ(r.filas[1].celdas[0], "");
    EXPECT_TRUE(r.filas[1].celdas[1].endsWith(' '));
    EXPECT_EQ(r.filas[0].celdas[1] + r.filas[1].celdas[1] + r.filas[2].celdas[1], memo);
    EXPECT_EQ(r.filas[3].celdas[0], "2");

    // The range of the fourth row takes the whole record away, all its rows.
    d.filas[3] = {true, true, "Saldo Actual", "10", "100", 9};
    // Record 1 has 5,00, below the 10 of the range, so its three rows go together, although the
    // balance is not a marked field.
    r = lista(d, f);
    ASSERT_EQ(r.filas.size(), 1u);
    EXPECT_EQ(r.filas[0].celdas[0], "2");
}

TEST_F(ListadosModelos, UnListadoDeTesoreriaPideLaContrasenaDeNivelUno) {
    SaveSetting("Opciones", "Contraseña1", "secreta");
    escribe_ini(ruta("recibos.ini"), "Fichero", "Tabla", "Recibos de Clientes");
    auto abre = [&] {
        std::unique_ptr<QWidget> w(crea_ventana("frmListados"));
        fija_propiedad(w.get(), "ficheropersonalizado", ruta("recibos.ini"));
        return static_cast<frmListados*>(w.release());
    };
    // The answer has to be queued before carga, which asks for the password while it runs.
    msg.responde_texto(QString("mala"));
    std::unique_ptr<frmListados> v(abre());
    EXPECT_FALSE(v->carga());
    EXPECT_EQ(msg.ultimo().texto, "Contraseña incorrecta. Acceso denegado.");
    msg.responde_texto(QString("secreta"));
    v.reset(abre());
    EXPECT_TRUE(v->carga());
    EXPECT_EQ(v->windowTitle(), "Listado de Recibos de Clientes");
}

TEST_F(ListadosModelos, LaVentanaCabeEnUnaPantallaPequena) {
    std::unique_ptr<QWidget> w(crea_ventana("frmListados"));
    fija_propiedad(w.get(), "Tabla", "Articulos");
    fija_propiedad(w.get(), "modelo", 8105);
    ASSERT_TRUE(static_cast<frmListados*>(w.get())->carga());
    // Takes the larger of the layout's minimum and the one set on the window, for width and height
    // apart, as either can keep it from shrinking.
    const QSize minimo = w->minimumSizeHint().expandedTo(w->minimumSize());
    EXPECT_LE(minimo.width(), 1366);
    EXPECT_LE(minimo.height(), 740);
}

}  // namespace
}  // namespace tarnex::pruebas

namespace tarnex::pruebas {
namespace {

// Every report opens on the tables its command passes, and its query runs on the template.
TEST_F(ListadosModelos, CadaModeloListaSobreLaPlantilla) {
    struct Caso {
        const char* tabla;
        const char* tabla2;
        std::initializer_list<qint32> modelos;
    };
    const Caso casos[] = {
        {"Articulos", "", {8101, 8102, 8103, 8104, 8105, 8106, 8107, 8108, 8109, 8110, 8111, 8112, 8113, 8901, 8904}},
        {"Articulos por Lotes", "", {8114}},
        {"Articulos Compuestos", "", {8115}},
        {"Articulos por Numeros de Serie", "", {8116}},
        {"Clientes", "", {8201, 8202, 8203, 8204, 8205, 8206, 8902}},
        {"Proveedores", "", {8301, 8302, 8303, 8304, 8903}},
        {"Obras", "", {8401}},
        {"Empleados", "", {8402}},
        {"Partes de Trabajo", "", {8403, 8404, 8405}},
        {"Cabecera Partes de Asistencia", "Partes de Asistencia", {8406, 8407, 8408}},
        {"Cabecera Facturas de Venta", "Facturas de Venta", {8501, 8506, 8508, 8509}},
        {"Cabecera Facturas Rectificativas de Venta", "Facturas Rectificativas de Venta", {8501}},
        {"Cabecera Presupuestos de Venta", "Presupuestos de Venta", {8502}},
        {"Cabecera Facturas ProForma", "Facturas ProForma", {8503}},
        {"Cabecera Pedidos de Clientes", "Pedidos de Clientes", {8504}},
        {"Cabecera Albaranes de Venta", "Albaranes de Venta", {8505, 8507}},
        {"Cabecera Facturas de Compra", "Facturas de Compra", {8601, 8604, 8605}},
        {"Cabecera Facturas Rectificativas de Compra", "Facturas Rectificativas de Compra", {8601}},
        {"Cabecera Pedidos a Proveedores", "Pedidos a Proveedores", {8602}},
        {"Cabecera Albaranes de Compra", "Albaranes de Compra", {8603}},
        {"Cajas", "", {8701}},
        {"Recibos de Clientes", "", {8702, 8703, 8706}},
        {"Pagos a Proveedores", "", {8704, 8705}},
    };
    int vistos = 0;
    FuenteFalsa f;
    for (const Caso& c : casos)
        for (qint32 m : c.modelos) {
            ++vistos;
            SCOPED_TRACE(m);
            try {
                const DefinicionListado d = prepara(c.tabla, c.tabla2, m);
                EXPECT_GE(d.entradas_marcadas(), 3);
                for (const FilaSeleccion& fila : d.filas) {
                    if (fila.activa) {
                        // The fourth row is told apart by its address, which works because the
                        // loop holds a reference to the element and not a copy. It must name a
                        // computed field, the others a field of the table.
                        EXPECT_TRUE((&fila == &d.filas[3] ? d.calculados : d.campos_tabla).contains(fila.campo))
                            << fila.campo.toStdString();
                    }
                }
                // The rows do not matter here; what counts is that the query is built and read
                // without an exception.
                lista(d, f);
            } catch (const std::exception& e) {
                // Noted as a failure rather than left to escape, so that the remaining models are
                // still tried.
                ADD_FAILURE() << e.what();
            }
        }
    // The table has 58 different models in 60 runs: 8501 and 8601 come twice, for invoices and for
    // rectifying invoices. A case lost from it shows here.
    EXPECT_EQ(vistos, 60);
}

}  // namespace
}  // namespace tarnex::pruebas

namespace tarnex::pruebas {
namespace {

// The breakdown of a real invoice, computed by the program's own totals engine.
TEST_F(ListadosModelos, ElDesgloseDeUnaFacturaRealSaleDelMotorDeTotales) {
    bd->Execute("INSERT INTO [Clientes] ([Codigo],[Razon Social],[NIF]) VALUES (1,'Uno','12345678Z')");
    bd->Execute("INSERT INTO [Cabecera Facturas de Venta] ([Numero],[Cliente],[Moneda]) VALUES (1,1,2)");
    const char* sql = "INSERT INTO [Lineas Facturas de Venta] ([Numero],[Linea],[Articulo],[Descripcion],[Cantidad],"
                      "[Precio],[IVA]) VALUES (1,?,?,?,1,?,?)";
    // 100 at 21% gives 21,00 of tax, and the exempt line puts its 50 in the 0% base: 100 + 21 + 50
    // = 171.
    bd->Execute(sql, {1, "A", "Con IVA", 100.0, 21});
    bd->Execute(sql, {2, "B", "Exenta", 50.0, 0});
    DefinicionListado d = prepara("Cabecera Facturas de Venta", "Facturas de Venta", 8509);
    d.asociados = true;
    d.marca("NIF Cliente");
    FuenteEmpresa motor;
    const ResultadoListado r = lista(d, motor);
    ASSERT_EQ(r.listados, 1);
    // Built again from the same definition to learn which position each column has.
    const ConsultaListado c = construye_consulta(d, bd->definicion_tabla(d.Tabla));
    // Gives the first column with that name, which matters for "Base 0%", or else a text that
    // matches no figure, so a missing column fails the comparison instead of being read out of
    // range.
    auto celda = [&](const QString& nombre) {
        for (std::size_t k = 0; k < c.columnas.size(); ++k)
            if (c.columnas[k].nombre == nombre) return r.filas[0].celdas[static_cast<int>(k)];
        return QString("(sin columna)");
    };
    EXPECT_EQ(celda("Base 21%"), "100,00");
    EXPECT_EQ(celda("IVA 21%"), "21,00");
    EXPECT_EQ(celda("Base 0%"), "50,00");
    EXPECT_EQ(celda("Total"), "171,00");
    EXPECT_EQ(celda("NIF Cliente"), "12345678Z");
    EXPECT_EQ(estado().MarcaTipoVacio, 0);
}

}  // namespace
}  // namespace tarnex::pruebas

namespace tarnex::pruebas {
namespace {

// The book of issued invoices and the book of issued rectifying invoices from the same lines:
// the rectifications count against the period, their amounts and sums negative.
TEST_F(ListadosModelos, ElLibroDeRectificativasLasCuentaEnContra) {
    estado().DecTotalDocumento = 2;
    estado().DecSumasDocumento = 2;
    bd->Execute("INSERT INTO [Clientes] ([Codigo],[Razon Social],[NIF]) VALUES (1,'Uno','12345678Z')");
    // The same line goes into both books: 2 times 13.735 is 27.47; 21% of it is 5.7687, shown as
    // 5,77, and 5.2% is 1.42844, shown as 1,43. Together they make 34,67.
    for (const QString clase : {"Facturas de Venta", "Facturas Rectificativas de Venta"}) {
        bd->Execute("INSERT INTO [Cabecera " + clase + "] ([Numero],[Fecha],[Cliente],[Moneda]) VALUES (1,'2025-03-01',1,2)");
        bd->Execute("INSERT INTO [Lineas " + clase + "] ([Numero],[Linea],[Articulo],[Descripcion],[Cantidad],"
                    "[Precio],[IVA],[RE]) VALUES (1,1,'A','Con recargo',2,13.735,21,5.2)");
    }
    struct Caso {
        const char *tabla, *tipo;
        QStringList celdas;   // Base Imponible, Importe IVA, Importe RE, Total, Suma Bruto
    };
    const Caso casos[] = {
        {"Cabecera Facturas de Venta", "Facturas de Venta", {"27,47", "5,77", "1,43", "34,67", "27,47"}},
        {"Cabecera Facturas Rectificativas de Venta", "Facturas Rectificativas de Venta",
         {"-27,47", "-5,77", "-1,43", "-34,67", "-27,47"}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.tipo);
        DefinicionListado d = prepara(c.tabla, c.tipo, 8501);
        FuenteEmpresa motor;
        const ResultadoListado r = lista(d, motor);
        ASSERT_EQ(r.listados, 1);
        const ConsultaListado consulta = construye_consulta(d, bd->definicion_tabla(d.Tabla));
        QStringList celdas;
        std::vector<double> sumas;
        // The outer loop goes by name, so the cells come in the order of the expected list,
        // whatever the order of the columns in the listing.
        for (const char* n : {"Base Imponible", "Importe IVA", "Importe RE", "Total", "Suma Bruto"})
            for (std::size_t k = 0; k < consulta.columnas.size(); ++k)
                if (consulta.columnas[k].nombre == QLatin1String(n)) {
                    celdas << r.filas[0].celdas[static_cast<int>(k)];
                    sumas.push_back(r.sumas[k]);
                }
        EXPECT_EQ(celdas, c.celdas);
        // A name without its column would leave fewer than five sums, and position 3 would no
        // longer be the total.
        ASSERT_EQ(sumas.size(), 5u);
        // With a single invoice listed, the sum of Total is that invoice's own total, sign
        // included.
        EXPECT_DOUBLE_EQ(sumas[3], a_doble(c.celdas[3]));
    }
}

TEST_F(ListadosModelos, ElTotalDeUnParteFiltraComoSuColumna) {
    bd->Execute("INSERT INTO [Partes de Trabajo] ([Numero Parte],[Horas]) VALUES (1,2),(2,8)");
    FuenteFalsa f;
    f.valores = {{"1|Total", "50,00"}, {"2|Total", "200,00"}};
    DefinicionListado d = prepara("Partes de Trabajo");
    d.marca("Horas");
    // Total is not marked, so it is worked out for the range alone: sheet 1, with 50,00, falls
    // below 100 and sheet 2 stays.
    d.filas[3] = {true, true, "Total", "100", "999", 9};
    const ResultadoListado r = lista(d, f);
    ASSERT_EQ(r.listados, 1);
    EXPECT_EQ(r.filas[0].celdas[0], "2");
    EXPECT_EQ(r.filas[0].celdas[1], "8,00");
}

}  // namespace
}  // namespace tarnex::pruebas
