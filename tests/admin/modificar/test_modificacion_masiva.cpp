/*
 * Tests the bulk change without its window: ejecuta_modificacion takes a table, a field, a
 * selection, the rules and a simulate flag, and returns the column titles, the rows with their
 * values before and after, the number modified and whether it was stopped. The tests compare what
 * it returns with what the database then holds. A run is one transaction: a refused record, a stop
 * or a killed process must leave the stored data as it was. The last test gives up its own
 * connection and lets child processes do the changing.
 */
#include "BaseDatosPrueba.h"
#include "EmpresaModificar.h"

#include "admin/modificar/ModificacionMasiva.h"
#include "core/base/ErrorTarnex.h"
#include "core/base/EstadoPrograma.h"
#include "core/base/Avance.h"
#include "core/data/BaseDatos.h"
#include "core/data/IndiceBusqueda.h"

#include <QProcess>
#include <QThread>
#include <cstdlib>

using namespace tarnex;

namespace {

class Modificacion : public pruebas::EmpresaModificar {
protected:
    void SetUp() override {
        EmpresaModificar::SetUp();
        // The codes are inserted out of order so that sorted rows prove something. The names serve
        // the searches: two contain "abc" in different case, and one has a percent sign.
        const struct { int codigo; const char* nombre; double descuento; } clientes[] = {
            {4, "Beta", 5}, {1, "Alfa", 20}, {12, "Casa", 1}, {3, "XABCY", 10}, {7, "ñabc", 30}, {8, "50% menos", 2}};
        for (const auto& c : clientes)
            pruebas::inserta(*bd, "Clientes", {{"Codigo", c.codigo}, {"Razon Social", c.nombre}, {"Descuento", c.descuento}});
    }
    // The whole state as one line, "1=20 3=10 4=5 7=30 8=2 12=1" at the start; %g drops trailing
    // zeros, so 22.0 reads 22.
    QString descuentos() {
        return bd->valor_consulta("SELECT group_concat(Codigo || '=' || printf('%g', Descuento), ' ') "
                                  "FROM (SELECT * FROM Clientes ORDER BY Codigo)").toString();
    }
    // The value is text, as it would be typed in the window's box.
    static ReglasModificar sube(const char* valor) {
        ReglasModificar r;
        r.opcion = OpcionCambio::AumentaPorcentaje;
        r.valor = valor;
        return r;
    }
};

TEST_F(Modificacion, ASimulationListsAndStoresNothingARealRunStores) {
    const QString antes = descuentos();
    // An empty selection takes in the six customers.
    const ResultadoModificacion sim = ejecuta_modificacion(*bd, "Clientes", "Descuento", {}, sube("10"), true);
    EXPECT_EQ(descuentos(), antes);
    EXPECT_EQ(sim.columnas, QStringList({"Codigo", "Titular", "Descuento (Antes)", "(Simulacion)"}));
    ASSERT_EQ(sim.filas.size(), 6u);
    EXPECT_EQ(sim.filas.front().primero, "1");   // by the first field
    EXPECT_EQ(sim.filas.front().antes, "20");
    EXPECT_EQ(sim.filas.front().despues, "22");

    const ResultadoModificacion real = ejecuta_modificacion(*bd, "Clientes", "Descuento", {}, sube("10"), false);
    EXPECT_EQ(real.columnas.last(), "(Despues)");
    EXPECT_EQ(real.modificados, 6);
    // Reckoned from the first figures: 20 gives 22 and 5 gives 5.5. Had the simulation stored its
    // rise, customer 1 would now have 24.2.
    EXPECT_EQ(descuentos(), "1=22 3=11 4=5.5 7=33 8=2.2 12=1.1");
}

TEST_F(Modificacion, RangesAndSearchesChooseTheRecords) {
    // Lists the codes a selection picks by simulating a rise of 0 per cent, so one selection can't
    // disturb the next.
    auto codigos = [&](const SeleccionModificar& s) {
        QStringList c;
        for (const FilaModificacion& f : ejecuta_modificacion(*bd, "Clientes", "Descuento", s, sube("0"), true).filas)
            c << f.primero;
        return c.join(' ');
    };
    SeleccionModificar s;
    s.modo = ModoSeleccion::Seleccion;
    s.rangos[0] = {true, "Razon Social", "A", "D"};
    // Active ranges must both hold. The codes compare as numbers: as text, "4" would sort after
    // "10" and drop out.
    s.rangos[1] = {true, "Codigo", "1", "10"};
    EXPECT_EQ(codigos(s), "1 4");   // "Casa" (12) is out of the numeric range
    s.rangos[1].activo = false;
    EXPECT_EQ(codigos(s), "1 4 12");

    s.modo = ModoSeleccion::Busqueda;
    s.campo_busqueda = "Razon Social";
    s.busqueda = TipoBusqueda::Contiene;
    s.texto_busqueda = "abc";
    // The search ignores case: it finds XABCY as well as ñabc.
    EXPECT_EQ(codigos(s), "3 7");
    s.texto_busqueda = "50%";
    // Were the typed percent sign a wildcard, "500 unidades" would match too.
    pruebas::inserta(*bd, "Clientes", {{"Codigo", 9}, {"Razon Social", "500 unidades"}});
    EXPECT_EQ(codigos(s), "8");
    s.busqueda = TipoBusqueda::Empieza;
    // Likewise the underscore is a plain character; as a wildcard it would match "Beta".
    s.texto_busqueda = "_eta";
    EXPECT_EQ(codigos(s), "");

    // A bound that is not a number for a numeric field changes nothing and says so.
    s.modo = ModoSeleccion::Seleccion;
    s.rangos[0] = {true, "Codigo", "x", "10"};
    EXPECT_THROW(codigos(s), ErrorTarnex);
}

// A real run of a text brings the search index up to date inside it, as the second half of its
// bar: nothing is left noted, and the index alone finds the new texts and not the old ones. A
// stopped run leaves the notes as they were.
TEST_F(Modificacion, ARunOfATextLeavesTheSearchIndexUpToDate) {
    // Asks the index table itself, so a stale index shows even when Clientes is right. The pattern
    // %%1% becomes %Gamma% once the text is put in.
    const auto en_indice = [&](const char* texto) {
        QStringList r;
        auto rs = bd->OpenRecordset("SELECT Codigo FROM Clientes WHERE rowid IN (SELECT rowid FROM "
                                    "\"Clientes.busqueda\" WHERE \"Razon Social\" MATCH ?) ORDER BY Codigo",
                                    TipoRecordset::Dinamico, {consulta_indice_busqueda(QStringLiteral("%%1%").arg(texto))});
        for (; !rs->Eof(); rs->MoveNext()) r << rs->valor(0).toString();
        return r.join(' ');
    };
    const auto notadas = [&] { return bd->valor_consulta("SELECT count(*) FROM \"Clientes.busqueda_pendientes\"").toInt(); };
    // The fixture's inserts must have left notes, or the count of 0 after the run would prove
    // nothing.
    ASSERT_GT(notadas(), 0);
    SeleccionModificar s;
    s.modo = ModoSeleccion::Busqueda;
    s.campo_busqueda = "Razon Social";
    s.busqueda = TipoBusqueda::Contiene;
    s.texto_busqueda = "abc";
    ReglasModificar r;
    r.opcion = OpcionCambio::EstableceFijo;
    r.valor = "Gamma";
    Avance avance;
    EXPECT_EQ(ejecuta_modificacion(*bd, "Clientes", "Razon Social", s, r, false, &avance).modificados, 2);
    // Two records match, so the bar counts 4: two for the records and two for the index.
    EXPECT_EQ(avance.total(), 4);
    EXPECT_EQ(avance.hecho(), 4);
    EXPECT_EQ(notadas(), 0);
    EXPECT_EQ(en_indice("Gamma"), "3 7");
    EXPECT_EQ(en_indice("XABCY"), "");
    // Customer 4 wasn't in the selection, yet its pending note was dealt with too and its name is
    // found.
    EXPECT_EQ(en_indice("Beta"), "4");

    pruebas::inserta(*bd, "Clientes", {{"Codigo", 20}, {"Razon Social", "Delta"}});
    Avance parada;
    // Cancelled before it starts; the run reports this through detenida instead of throwing.
    parada.cancela();
    r.valor = "Epsilon";
    EXPECT_TRUE(ejecuta_modificacion(*bd, "Clientes", "Razon Social", {}, r, false, &parada).detenida);
    // The one note is that of customer 20, inserted after the index was brought up to date.
    EXPECT_EQ(notadas(), 1);
    EXPECT_EQ(en_indice("Gamma"), "3 7");
    EXPECT_EQ(bd->nivel_transaccion(), 0);
}

TEST_F(Modificacion, ARefusedRecordRollsTheRunBack) {
    const QString antes = descuentos();
    ReglasModificar r;
    r.opcion = OpcionCambio::Funcion;
    r.campo_funcion = "Razon Social";   // a text joined with "1": not a number for Descuento
    r.operador = "+";
    r.valor = "1";
    // "7" joined with "1" gives 71, a valid discount, so a record is changed before "Alfa1" is
    // refused; the rollback then has something to undo.
    pruebas::inserta(*bd, "Clientes", {{"Codigo", 0}, {"Razon Social", "7"}, {"Descuento", 1}});   // first, and valid
    EXPECT_THROW(ejecuta_modificacion(*bd, "Clientes", "Descuento", {}, r, false), ErrorTarnex);
    // antes was taken before customer 0 existed, so its unchanged discount is put in front.
    EXPECT_EQ(descuentos(), "0=1 " + antes);
    EXPECT_EQ(bd->nivel_transaccion(), 0);
}

TEST_F(Modificacion, ComponentsModeChoosesCompositeArticlesOnly) {
    pruebas::inserta(*bd, "Articulos", {{"Referencia", "C1"}, {"Compuesto", true}, {"PVP 1", 1.0}});
    pruebas::inserta(*bd, "Articulos", {{"Referencia", "S1"}, {"Compuesto", false}, {"PVP 1", 1.0}});
    pruebas::inserta(*bd, "Articulos Compuestos", {{"Articulo", "C1"}, {"Linea", 1}, {"Referencia", "S1"}, {"Cantidad", 2}, {"Precio", 3.5}});
    ReglasModificar r;
    // With this modelo the price comes from the component lines: 2 x 3.5 = 7. S1 is not composite
    // and isn't listed, although the selection is empty.
    r.modelo = 9002;
    r.ajustar = true;
    r.redondear = true;
    const ResultadoModificacion res = ejecuta_modificacion(*bd, "Articulos", "PVP 1", {}, r, false);
    ASSERT_EQ(res.filas.size(), 1u);
    EXPECT_EQ(res.filas.front().primero, "C1");
    EXPECT_DOUBLE_EQ(bd->valor_consulta("SELECT [PVP 1] FROM Articulos WHERE Referencia = 'C1'").toDouble(), 7);
}

}  // namespace

namespace {

// A program killed at any moment of a real run leaves every article changed or none.
TEST_F(Modificacion, AKilledRunLeavesAllOrNothing) {
    // The path is read while the connection still exists; bd is let go below.
    const QString fichero = bd->Name();
    {
        Transaccion tr(*bd);
        for (int i = 1; i <= 100000; ++i)
            bd->Execute("INSERT INTO Articulos (Referencia, [PVP 1]) VALUES (?, 10)", {QString("A%1").arg(i, 6, 10, QChar('0'))});
        tr.confirma();
    }
    // Both holders of the connection let go, so this process doesn't have the company open while a
    // child changes it.
    estado().BaseDatosEmpresa.reset();
    bd.reset();
    // A fixed seed repeats the same waits from run to run on a given C library.
    std::srand(62);
    for (int vez = 0; vez < 20; ++vez) {
        QProcess hijo;
        hijo.start(TARNEX_MODIFICA_SIN_FIN, {fichero});
        // The random wait counts from the child's first output, not from its launch.
        ASSERT_TRUE(hijo.waitForReadyRead(60000)) << hijo.readAllStandardError().toStdString();
        // From 0 to 1499 ms, so the kills fall at different moments of the child's work.
        QThread::msleep(static_cast<unsigned long>(std::rand() % 1500));
        hijo.kill();
        ASSERT_TRUE(hijo.waitForFinished(30000));
        // The next child starts from whatever this one left; the database isn't reset between
        // rounds.
        auto b = BaseDatos::abre(fichero);
        auto rs = b->OpenRecordset("SELECT COUNT(*), COUNT(DISTINCT [PVP 1]) FROM Articulos");
        EXPECT_EQ(rs->valor(0).toInt(), 100000) << vez;
        // One distinct price means the articles were changed together or not at all; a run stored
        // halfway would leave two.
        EXPECT_EQ(rs->valor(1).toInt(), 1) << vez;
    }
}

}  // namespace
