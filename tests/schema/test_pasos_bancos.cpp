/*
 * Tests two upgrade steps that bring bank data into a company file: comprueba_campos6 adds a
 * four-character IBAN column to the tables with a bank account and asks for a country code to fill
 * it, and comprueba_campos7 writes the BIC table and gives clients their code from it. A test
 * builds an old company, queues the answers in msg if a question is expected, runs a step through
 * ejecuta_paso and reopens the file to read what it left. A step records its key in the file, and
 * a recorded key alone makes a later run return YaAplicado.
 */
#include "BaseDatosPrueba.h"
#include "EsquemaPrueba.h"

#include "core/base/EstadoPrograma.h"
#include "schema/Actualizaciones.h"
#include "schema/CuadernoSepa.h"
#include "schema/CuentasBancarias.h"
#include "schema/EdicionEsquema.h"
#include "schema/PasoEsquema.h"
#include "schema/PasosBancos.h"
#include "schema/PlantillaEmpresa.h"

#include <QFileInfo>
#include <functional>

namespace tarnex::pruebas {
namespace {

// The first column of a query, Null written "NULL" (an empty and a Null text compare equal as
// values).
QStringList columna(BaseDatos& bd, const QString& sql) {
    QStringList r;
    auto rs = bd.OpenRecordset(sql);
    for (; !rs->Eof(); rs->MoveNext()) {
        const QVariant v = rs->valor(0);
        r << (v.isNull() ? QStringLiteral("NULL") : v.toString());
    }
    return r;
}

// Every value of a query, in order, as above.
QStringList filas(BaseDatos& bd, const QString& sql) {
    // The values come out flat, row after row with no mark between rows, which is enough to
    // compare two readings of the same query with one ==.
    QStringList r;
    auto rs = bd.OpenRecordset(sql);
    for (; !rs->Eof(); rs->MoveNext())
        for (int i = 0; i < rs->Campos(); ++i) {
            const QVariant v = rs->valor(i);
            r << (v.isNull() ? QStringLiteral("NULL") : v.toString());
        }
    return r;
}

// Only requests for a text are kept, so the size of the list is the number of times the user was
// asked, whatever else was logged.
QStringList prompts(const MensajesGuionizados& m) {
    QStringList r;
    for (const auto& x : m.registro())
        if (x.tipo == MensajesGuionizados::Tipo::Texto) r << x.texto;
    return r;
}

// The scripted answers, with a look at the file at the moment each question is asked.
class MensajesConVistazo : public MensajesGuionizados {
public:
    std::function<void()> al_preguntar;
    std::optional<QString> pide_texto(const QString& p, const QString& t, const QString& d,
                                      bool o) override {
        // The hook has to run before the base class takes the scripted answer: at that moment the
        // step is still waiting, and the file shows what was done before the question.
        if (al_preguntar) al_preguntar();
        return MensajesGuionizados::pide_texto(p, t, d, o);
    }
};

// Makes a table look upgraded already, so that the step passes over it and asks nothing on its
// account. Four characters hold two country letters and two check digits, as in ES91.
void agrega_iban(BaseDatos& bd, const QString& tabla, const QString& nombre = "IBAN") {
    bd.agrega_campo(tabla, esquema::texto(nombre, 4));
}

// comprueba_campos6 also adds vendido to this table, so the tests that take the step to its end
// create it first. The two rows show what the new column reads in rows stored earlier.
void crea_numeros_serie(BaseDatos& bd) {
    bd.crea_tabla(esquema::tabla("Articulos por Numeros de Serie",
                                 {esquema::texto("Articulo", 25), esquema::largo("Linea"),
                                  esquema::texto("Numero Serie", 30)},
                                 {DefIndice("ART_NSE", {"Articulo", "Linea"}, true)}));
    inserta(bd, "Articulos por Numeros de Serie", {{"Articulo", "A1"}, {"Linea", 1}});
    inserta(bd, "Articulos por Numeros de Serie", {{"Articulo", "A1"}, {"Linea", 2}});
}

class PasosBancos : public PruebaEsquema {};

// --- comprueba_campos7 ---------------------------------------------------------------------

TEST_F(PasosBancos, BankTableIsWrittenAndClientsGetTheirBankIdentifier) {
    // One client for each outcome of the lookup: a bank code that is in the table, an empty one, a
    // Null one, and 9999, which no row has.
    crea_empresa_antigua([](BaseDatos& bd) {
        inserta(bd, "Clientes", {{"Codigo", 1}, {"Entidad", "2100"}});
        inserta(bd, "Clientes", {{"Codigo", 2}, {"Entidad", ""}});
        inserta(bd, "Clientes", {{"Codigo", 3}, {"Entidad", QVariant()}});
        inserta(bd, "Clientes", {{"Codigo", 4}, {"Entidad", "9999"}});
    });
    EXPECT_EQ(ejecuta_paso(paso_comprueba_campos7()), ResultadoPaso::Aplicado);
    EXPECT_TRUE(msg.registro().empty());

    auto bd = abre();
    EXPECT_EQ(bd->valor_consulta("SELECT COUNT(*) FROM BIC").toInt(), 97);
    // As many distinct codes as rows means that no bank code is repeated or Null, which the
    // primary index on NRBE needs.
    EXPECT_EQ(bd->valor_consulta("SELECT COUNT(DISTINCT NRBE) FROM BIC").toInt(), 97);
    EXPECT_EQ(bd->valor_consulta("SELECT MAX(LENGTH(Bic)) FROM BIC").toInt(), 11);
    // With the shortest and the longest both at 11, every stored code fills the width of the
    // clients' BIC field exactly.
    EXPECT_EQ(bd->valor_consulta("SELECT MIN(LENGTH(Bic)) FROM BIC").toInt(), 11);
    const DefTabla bic = bd->definicion_tabla("BIC");
    ASSERT_NE(bic.primer_indice(), nullptr);
    EXPECT_EQ(bic.primer_indice()->Nombre, "NRBE");
    EXPECT_TRUE(bic.primer_indice()->Primario);
    bd.reset();

    const std::pair<const char*, const char*> bics[] = {
        {"0049", "BSCHESMMXXX"}, {"2100", "CAIXESBBXXX"}, {"9000", "ESPBESMMXXX"},
        {"3056", "BCOEESMM056"}, {"0156", "ABNAESMMXXX"}, {"9999", ""}};
    // A code that is not in the table, here 9999, gives an empty text. Most of the others end in
    // XXX, but 3056 has a suffix of its own, so the ending can't be assumed.
    for (const auto& [codigo, esperado] : bics) EXPECT_EQ(BuscarBIC(codigo, false), esperado) << codigo;
    // Names are kept exactly, blanks at both ends included.
    EXPECT_EQ(BuscarNombreBanco("0128"), " BANKINTER, S.A. ");
    EXPECT_EQ(BuscarNombreBanco("0188"), "BANCO ALCALA, S.A. ");
    // This name stops in the middle of a word, at its fortieth character with the leading blank
    // counted, and has to be stored that way.
    EXPECT_EQ(BuscarNombreBanco("3524"), QString::fromUtf8(" AHORRO CORPORACIÓN FINANCIERA, S.A., SO"));

    bd = abre();
    EXPECT_EQ(columna(*bd, "SELECT Entidad FROM Clientes ORDER BY Codigo"),
              QStringList({"2100", "", "NULL", "9999"}));
    // The list follows clients 1 to 4. Null stays Null, while an empty bank code and an unknown
    // one both give an empty text, so a Null BIC here means that the client had no bank code at
    // all.
    EXPECT_EQ(columna(*bd, "SELECT BIC FROM Clientes ORDER BY Codigo"),
              QStringList({"CAIXESBBXXX", "", "NULL", ""}));
    const DefTabla cli = bd->definicion_tabla("Clientes");
    ASSERT_NE(cli.campo("FechaFirma"), nullptr);
    EXPECT_EQ(cli.campo("FechaFirma")->Tipo, TipoCampo::FechaHora);
    EXPECT_EQ(cli.campo("BIC")->Tamano, 11);
    EXPECT_TRUE(claves().contains("comprueba_campos7"));

    // A second opening finds its key and changes nothing.
    const auto antes = filas(*bd, "SELECT * FROM Clientes ORDER BY Codigo");
    // The rows are already copied into antes as texts, so the file can be released before the step
    // runs on it again.
    bd.reset();
    EXPECT_EQ(ejecuta_paso(paso_comprueba_campos7()), ResultadoPaso::YaAplicado);
    bd = abre();
    EXPECT_EQ(filas(*bd, "SELECT * FROM Clientes ORDER BY Codigo"), antes);
    EXPECT_EQ(bd->valor_consulta("SELECT COUNT(*) FROM BIC").toInt(), 97);
}

TEST_F(PasosBancos, WhatIsThereAlreadyIsKeptWhateverItsLetterCase) {
    struct Caso {
        const char* nombre;
        bool tabla_propia;   // a "bic" table of three rows
        bool columna_propia; // Clientes already has "bic"
        QStringList clientes;
    } casos[] = {
        // The clients are filled from the table that is there, not from the program's rows.
        {"own table", true, false, {{"PROPIOXXXXX"}, {""}}},
        // A column there already: no client changes, not even an empty one.
        {"own column", false, true, {{"VIEJO"}, {""}}},
        {"both", true, true, {{"VIEJO"}, {""}}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        crea_empresa_antigua([&](BaseDatos& bd) {
            if (c.tabla_propia) {
                bd.crea_tabla(esquema::tabla("bic", {esquema::texto("NRBE", 4), esquema::texto("Bic", 11),
                                                     esquema::texto("Nombre", 40)}));
                // Bank 2100 is CAIXESBBXXX in the program's own rows. A different value here tells
                // which table the clients were filled from: client 1 must end with PROPIOXXXXX.
                inserta(bd, "bic", {{"NRBE", "2100"}, {"Bic", "PROPIOXXXXX"}, {"Nombre", "Uno"}});
                inserta(bd, "bic", {{"NRBE", "0049"}, {"Bic", "OTROXXXXXXX"}, {"Nombre", "Dos"}});
                inserta(bd, "bic", {{"NRBE", "0001"}, {"Bic", "TERCEROXXXX"}, {"Nombre", "Tres"}});
            }
            if (c.columna_propia) bd.agrega_campo("Clientes", esquema::texto("bic", 11));
            inserta(bd, "Clientes", {{"Codigo", 1}, {"Entidad", "2100"}});
            inserta(bd, "Clientes", {{"Codigo", 2}, {"Entidad", "0182"}});
            if (c.columna_propia) {
                // In the "both" case client 1 keeps VIEJO even though the table offers another
                // code for 2100: a BIC column that exists beforehand stops the filling for all
                // clients, including client 2 with its empty value.
                bd.Execute("UPDATE Clientes SET bic = 'VIEJO' WHERE Codigo = 1");
                bd.Execute("UPDATE Clientes SET bic = '' WHERE Codigo = 2");
            }
        });
        EXPECT_EQ(ejecuta_paso(paso_comprueba_campos7()), ResultadoPaso::Aplicado);
        auto bd = abre();
        EXPECT_EQ(bd->valor_consulta("SELECT COUNT(*) FROM BIC").toInt(), c.tabla_propia ? 3 : 97);
        EXPECT_EQ(columna(*bd, "SELECT BIC FROM Clientes ORDER BY Codigo"), c.clientes);
        const QStringList nombres = campos("Clientes");
        // The filter ignores letter case, so an added BIC beside the old "bic" would make two.
        EXPECT_EQ(nombres.filter("bic", Qt::CaseInsensitive).size(), 1);
        EXPECT_TRUE(nombres.contains("FechaFirma"));
        EXPECT_TRUE(claves().contains("comprueba_campos7"));
        bd.reset();
        // The cases share the name 01.MDB, so each one removes its file, after releasing it, and
        // the next starts from a new old-shape company.
        QFile::remove(ruta("01.MDB"));
    }
}

// --- comprueba_campos6 ---------------------------------------------------------------------

TEST_F(PasosBancos, OnlyTheTableLackingTheColumnIsAlteredFilledAndAskedFor) {
    crea_empresa_antigua([](BaseDatos& bd) {
        // Representantes is the one table left without the column, so exactly one question is
        // expected below.
        for (const QString& t : tablas_con_cuenta_bancaria())
            if (t == "Clientes")
                agrega_iban(bd, t, "iban");  // counts as present
            else if (t != "Representantes")
                agrega_iban(bd, t);
        inserta(bd, "Clientes", {{"Codigo", 1}, {"Entidad", "2100"}, {"Sucursal", "0418"},
                                 {"DC", "45"}, {"Cuenta", "0200051332"}});
        // Five accounts, in the order of the results checked below: complete, all Null, bank code
        // Null, a letter in the bank code, and all empty.
        const std::pair<QString, QVariant> r[][4] = {
            {{"Entidad", "2100"}, {"Sucursal", "0418"}, {"DC", "45"}, {"Cuenta", "0200051332"}},
            {{"Entidad", {}}, {"Sucursal", {}}, {"DC", {}}, {"Cuenta", {}}},
            {{"Entidad", {}}, {"Sucursal", "0418"}, {"DC", "45"}, {"Cuenta", "0200051332"}},
            {{"Entidad", "21A0"}, {"Sucursal", "0418"}, {"DC", "45"}, {"Cuenta", "0200051332"}},
            {{"Entidad", ""}, {"Sucursal", ""}, {"DC", ""}, {"Cuenta", ""}},
        };
        int codigo = 0;
        for (const auto& f : r)
            inserta(bd, "Representantes", {{"Codigo", ++codigo}, f[0], f[1], f[2], f[3]});
        crea_numeros_serie(bd);
    });
    const QStringList clientes_antes = campos("Clientes");

    MensajesConVistazo m;
    int vistazos = 0;
    m.al_preguntar = [&] {
        // The column is there and its rows not yet filled.
        ++vistazos;
        auto bd = abre();
        EXPECT_TRUE(esquema::tiene_campo(*bd, "Representantes", "IBAN"));
        // COUNT of a column leaves out Null, so zero means that none of the five representatives
        // has a value yet.
        EXPECT_EQ(bd->valor_consulta("SELECT COUNT(IBAN) FROM Representantes").toInt(), 0);
    };
    m.responde_texto(QString("ES"));
    fija_interfaz_mensajes(&m);
    const ResultadoPaso r = ejecuta_paso(paso_comprueba_campos6());
    // m is local to this test, so the fixture's msg must be put back before m is destroyed. It is
    // done ahead of the checks, since a failing ASSERT leaves the test at once.
    fija_interfaz_mensajes(&msg);

    EXPECT_EQ(r, ResultadoPaso::Aplicado);
    EXPECT_EQ(vistazos, 1);
    ASSERT_EQ(m.registro().size(), 1u);
    EXPECT_EQ(m.registro()[0].texto, QString::fromUtf8("Codigo Del pais España = ES"));
    EXPECT_EQ(m.registro()[0].titulo, "Calculo IBAN");
    EXPECT_EQ(m.registro()[0].defecto, "ES");

    auto bd = abre();
    // Worked out apart from the code (python-stdnum, MOD 97-10).
    EXPECT_EQ(columna(*bd, "SELECT IBAN FROM Representantes ORDER BY Codigo"),
              QStringList({"ES91", "", "ES17", "ZZZZ", ""}));
    EXPECT_EQ(bd->definicion_tabla("Representantes").campo("IBAN")->Tamano, 4);
    EXPECT_EQ(campos("Clientes"), clientes_antes);
    // Client 1 has a complete account, yet its value stays empty: a table that had the column
    // beforehand is left as it was, rows included.
    EXPECT_EQ(columna(*bd, "SELECT iban FROM Clientes"), QStringList({""}));  // not filled

    // Every stored serial number is unsold; one stored later without a value too.
    bd->Execute("INSERT INTO [Articulos por Numeros de Serie] (Articulo, Linea) VALUES ('A2', 1)");
    EXPECT_EQ(columna(*bd, "SELECT vendido FROM [Articulos por Numeros de Serie] ORDER BY Articulo, Linea"),
              QStringList({"0", "0", "0"}));
    EXPECT_TRUE(claves().contains("comprueba_campos6"));
}

TEST_F(PasosBancos, CountryCodeIsTwoLettersOrEmptyAndEmptyAsksAgain) {
    struct Caso {
        // Answers are used up in order, one for each question, and nullopt stands for Cancel. A
        // valid answer serves the tables that follow as well, which is why ES is asked for once
        // and fills both.
        std::vector<std::optional<QString>> respuestas;
        // The same account is used throughout, so the country alone changes the digits. Without
        // one, six zeros follow the account: the remainder is 88 and 98 - 88 = 10, stored with no
        // letters before it. FR counts as 1527 and leaves 13, giving 85; PT counts as 2529 and
        // leaves 12, giving 86. The answer " fr " is trimmed and put in capitals first.
        const char* clientes;
        const char* proveedores;
        int preguntas;
    } casos[] = {
        {{QString("ES")}, "ES91", "ES91", 1},
        // A code that would not fit the column, or is not letters, is asked again.
        {{QString("ESP"), QString("1A"), QString(" fr ")}, "FR85", "FR85", 3},
        // Cancel or nothing: the check digits alone, and the next table asks again.
        {{std::nullopt, QString("PT")}, "10", "PT86", 2},
        {{QString(""), std::nullopt}, "10", "10", 2},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.clientes + std::string(" ") + c.proveedores);
        crea_empresa_antigua([](BaseDatos& bd) {
            // Only Clientes and Proveedores lack the column, so no other table can add a question
            // to the count.
            for (const QString& t : tablas_con_cuenta_bancaria())
                if (t != "Clientes" && t != "Proveedores") agrega_iban(bd, t);
            for (const char* t : {"Clientes", "Proveedores"})
                inserta(bd, t, {{"Codigo", 1}, {"Entidad", "2100"}, {"Sucursal", "0418"},
                                {"DC", "45"}, {"Cuenta", "0200051332"}});
            crea_numeros_serie(bd);
        });
        // msg lives through the whole loop; emptying it keeps the questions of one case out of the
        // count of the next.
        msg.limpia();
        for (const auto& r : c.respuestas) msg.responde_texto(r);
        EXPECT_EQ(ejecuta_paso(paso_comprueba_campos6()), ResultadoPaso::Aplicado);
        EXPECT_EQ(prompts(msg).size(), c.preguntas);
        auto bd = abre();
        EXPECT_EQ(bd->valor_consulta("SELECT IBAN FROM Clientes").toString(), c.clientes);
        EXPECT_EQ(bd->valor_consulta("SELECT IBAN FROM Proveedores").toString(), c.proveedores);
        bd.reset();
        QFile::remove(ruta("01.MDB"));
    }
}

TEST_F(PasosBancos, AFailureHalfWayLeavesNoColumnAndNoKey) {
    crea_empresa_antigua([](BaseDatos& bd) {
        inserta(bd, "Clientes", {{"Codigo", 1}, {"Entidad", "2100"}});
        crea_numeros_serie(bd);
        // The four tables checked below come before this one in the step, so they have had their
        // turn when it fails, and their columns must be gone again afterwards.
        bd.borra_tabla("Recibos de Clientes");  // the fifth table of the step
    });
    msg.responde_texto(QString("ES"));
    EXPECT_EQ(ejecuta_paso(paso_comprueba_campos6()), ResultadoPaso::Fallido);
    // The failure is reported through the returned value alone. No message is shown, and the mouse
    // pointer has to be back to normal although the step was cut short.
    EXPECT_TRUE(msg.textos_mostrados().isEmpty());
    EXPECT_EQ(msg.puntero_actual(), Puntero::Normal);
    for (const char* t : {"Clientes", "Proveedores", "Representantes", "Empleados"})
        EXPECT_FALSE(campos(t).contains("IBAN", Qt::CaseInsensitive)) << t;
    EXPECT_FALSE(campos("Articulos por Numeros de Serie").contains("vendido"));
    EXPECT_FALSE(claves().contains("comprueba_campos6"));
}

TEST_F(PasosBancos, NoCompanyOrKeyRecordedDoesNothing) {
    estado().FicheroEmpresa.clear();
    EXPECT_EQ(ejecuta_paso(paso_comprueba_campos6()), ResultadoPaso::SinFichero);
    EXPECT_EQ(ejecuta_paso(paso_comprueba_campos7()), ResultadoPaso::SinFichero);
    crea_empresa_antigua([](BaseDatos& bd) {
        // The keys are written without the changes they stand for. That IBAN and BIC are still
        // missing at the end shows that the key decides, not the shape of the file.
        registra_clave(bd, "comprueba_campos6");
        registra_clave(bd, "comprueba_campos7");
    });
    EXPECT_EQ(ejecuta_paso(paso_comprueba_campos6()), ResultadoPaso::YaAplicado);
    EXPECT_EQ(ejecuta_paso(paso_comprueba_campos7()), ResultadoPaso::YaAplicado);
    EXPECT_TRUE(msg.registro().empty());
    EXPECT_FALSE(campos("Clientes").contains("IBAN"));
    EXPECT_FALSE(abre()->existe_tabla("BIC"));
}

// --- the chain and the template ------------------------------------------------------------

TEST_F(PasosBancos, StandRightAfterEachOtherInTheChain) {
    QStringList nombres;
    for (const PasoEsquema& p : cadena_actualizacion()) nombres << p.nombre;
    const int i = nombres.indexOf("comprueba_campos6");
    ASSERT_GE(i, 0);
    // value() gives an empty text past the end of the list, so a chain that stops at
    // comprueba_campos6 fails this check instead of reading out of range.
    EXPECT_EQ(nombres.value(i + 1), "comprueba_campos7");
    EXPECT_LT(nombres.indexOf("comprueba_campos"), i);
    const int cinco = nombres.indexOf("comprueba_campos5");
    // The place of comprueba_campos5 is checked only if the chain has it; indexOf returns -1 when
    // it does not.
    if (cinco >= 0) {
        EXPECT_EQ(cinco + 1, i);
    }
}

TEST_F(PasosBancos, TemplateIsWrittenWithoutAskingAndHasTheBankColumns) {
    escribe_plantillas_si_faltan();
    ASSERT_TRUE(QFileInfo::exists(ruta("MODELO.MDB")));
    // No answer is queued in this test. The template has the IBAN columns all the same, so they
    // have to be made without a question.
    EXPECT_TRUE(prompts(msg).isEmpty());
    EXPECT_TRUE(msg.textos_mostrados().isEmpty()) << msg.textos_mostrados().join("\n").toStdString();
    const QStringList k = claves("MODELO.MDB");
    EXPECT_TRUE(k.contains("comprueba_campos6"));
    EXPECT_TRUE(k.contains("comprueba_campos7"));
    const QStringList cli = campos("Clientes", "MODELO.MDB");
    for (const char* c : {"Entidad", "Sucursal", "DC", "Cuenta", "IBAN", "BIC", "FechaFirma"})
        EXPECT_TRUE(cli.contains(c)) << c;
    for (const QString& t : tablas_con_cuenta_bancaria())
        EXPECT_TRUE(campos(t, "MODELO.MDB").contains("IBAN")) << t.toStdString();
    EXPECT_EQ(abre("MODELO.MDB")->valor_consulta("SELECT COUNT(*) FROM BIC").toInt(), 97);
}

}  // namespace
}  // namespace tarnex::pruebas
