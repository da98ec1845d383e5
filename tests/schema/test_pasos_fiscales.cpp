/*
 * Runs the chain's fiscal steps (electronic invoice, TicketBAI, series, countries, headings) and
 * compares the resulting files with lists typed by hand. The same expected columns serve the
 * template and an old company, so both ways of getting a file must end alike; they are read
 * through SqliteDirecta, while the seeding goes through BaseDatos. The company tests put their
 * rows, columns or blocking views in place before ComprobarEstructuraBaseDatos runs, because the
 * steps act on what they find. The failure tests rely on the recorded keys: a step without its key
 * is tried again at the next opening.
 */
#include "EsquemaPrueba.h"
#include "SqliteDirecta.h"

#include "core/base/EstadoPrograma.h"
#include "schema/ConfiguracionEmpresa.h"
#include "schema/PasoEsquema.h"
#include "schema/PasosFiscales.h"
#include "schema/PlantillaEmpresa.h"
#include "schema/TablasBase.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <set>
#include <tuple>

namespace tarnex::pruebas {
namespace {

// For the helpers that take a bare table name; the SQL texts write the names out in brackets.
const QString FV = "Cabecera Facturas de Venta";
const QString TV = "Cabecera Tickets de Venta";
const QString RV = "Cabecera Facturas Rectificativas de Venta";

// The keys of entries 1, 2, 28 to 34 and 36 to 46 of the chain.
const QStringList ClavesFiscales = {
    "HistoricoDocumentos", "CamposFace", "CamposTbai", "qrPerso", "qrPerso2",
    "compruebaHistoricoTbai", "comprueba_CamposTbaiDatos", "CamposTbaiFinalFactura",
    "CamposNumeroTBAI", "comprueba_LAF1", "comprueba_emitido", "comprueba_CamposTbaiRecti",
    "CamposTAnulada", "comprueba_LAF2", "CamposTbai2", "CamposTbaiFinalFactuREC", "CamposDaEa",
    "CodigoPais", "Epigrafes", "comprueba_hash", "inversionsu"};

// What these steps leave, typed from their descriptions: declared types of the engine's types
// (Text(n) VARCHAR(n), Long INTEGER, Integer SMALLINT, Single FLOAT, Yes/No BOOLEAN, Memo
// LONGTEXT, Date DATETIME). `entera` says the list is the table's whole column list, in order.
struct Esperado {
    QString tabla;
    QStringList columnas;
    bool entera;
};

// Shared by the headers of invoices, tickets and rectifying invoices. The table cadena spells out
// its own columns because its last one is 240 wide instead of 250.
const QStringList Encadenamiento = {
    "tbai VARCHAR(250)", "SerieFacturaAnterior VARCHAR(10)", "NumFacturaAnterior VARCHAR(10)",
    "FechaExpedicionFacturaAnterior VARCHAR(10)", "SignatureValueFirmaFacturaAnterior VARCHAR(250)"};
// The QR and the signature end as Memo: a whole RSA signature does not fit in 250.
const QStringList QrFirma = {"QrLabel VARCHAR(250)", "QrContenido LONGTEXT", "SignatureValue LONGTEXT"};
// Added to headers and lines alike. idLin numbers the rows of its table from 1, as the values
// checked on the old company show.
const QStringList Sello = {"hash VARCHAR(250)", "idLin INTEGER"};

// Built anew at each call, so a caller can rename columns in its own copy, as the old company test
// does. The rectifying invoices are not in the list: their columns are checked separately because
// the template may lack that table.
std::vector<Esperado> esperados() {
    return {
        {FV,
         QStringList{"ExpedienteFace VARCHAR(200)", "OperacionFace VARCHAR(200)",
                     "EntidadPublica VARCHAR(1)", "OficinaContable VARCHAR(200)",
                     "OrganoGestor VARCHAR(200)", "UnidadTramitadora VARCHAR(200)",
                     "Organoproponente VARCHAR(200)"} +
             Encadenamiento + QrFirma +
             QStringList{"NumFacturaTBAI INTEGER", "SerieE VARCHAR(6)", "NumeroE INTEGER",
                         "Emitida BOOLEAN", "Rectificativa INTEGER", "Anulada VARCHAR(1)",
                         "InversionSujetoPasivo BOOLEAN"} +
             Sello,
         false},
        {TV,
         Encadenamiento + QStringList{"NumFacturaTBAI INTEGER", "SerieE VARCHAR(6)",
                                      "NumeroE INTEGER", "Emitida BOOLEAN"} +
             Sello,
         false},
        {"ORGANISMOS",
         {"CentreCode VARCHAR(200)", "Name VARCHAR(200)", "Address VARCHAR(200)",
          "PostCode VARCHAR(200)", "Town VARCHAR(200)", "Province VARCHAR(200)",
          "CountryCode VARCHAR(200)"},
         true},
        {"tbai", {"NumSerieDispositivo VARCHAR(100)", "ClaveRegimenIvaOpTrascendencia VARCHAR(2)"},
         true},
        {"cadena",
         {"Documento VARCHAR(20)", "tbai VARCHAR(250)", "SerieFacturaAnterior VARCHAR(10)",
          "NumFacturaAnterior VARCHAR(10)", "FechaExpedicionFacturaAnterior VARCHAR(10)",
          "SignatureValueFirmaFacturaAnterior VARCHAR(240)"},
         true},
        {"Formatos Impresion Documentos",
         {"urlQr BOOLEAN", "urlQrCorte SMALLINT", "urlQrSize FLOAT", "urlQrmargen FLOAT"}, false},
        // The queue step adds the kind, date and state of each attempt after these.
        {"Historico_tbai",
         {"ID INTEGER", "urlEnvio VARCHAR(255)", "Numero INTEGER", "Respuesta LONGTEXT"}, false},
        {"Historico_Cabecera",
         {"ID INTEGER", "TipoDocumento VARCHAR(50)", "Usuario VARCHAR(50)", "Accion VARCHAR(20)",
          "fechaMod DATETIME", "Total DOUBLE", "Numero INTEGER", "Fecha DATETIME",
          "Cliente INTEGER"},
         false},
        {"Historico_Lineas",
         {"ID INTEGER", "IdCabecera INTEGER", "Numero INTEGER", "Linea INTEGER",
          "Articulo VARCHAR(25)", "Cantidad FLOAT", "Precio FLOAT"},
         false},
        {"Datos Empresa",
         {"Razon Social VARCHAR(120)", "NombreF VARCHAR(100)", "1apellido VARCHAR(100)",
          "2apellido VARCHAR(100)"},
         false},
        {"SeriesFacturacion",
         {"SerieE VARCHAR(6)", "Descripcion VARCHAR(50)", "Documento VARCHAR(20)",
          "Predeterminada BOOLEAN", "Rectificativas BOOLEAN"},
         true},
        {"codigoPais",
         {"num FLOAT", "Alfa2 VARCHAR(3)", "Alfa3 VARCHAR(3)", "Descripcion VARCHAR(50)"}, true},
        {"Clientes", {"TipoDocumento VARCHAR(2)", "PaisAlfa2 VARCHAR(2)"}, false},
        {"Epigrafes", {"num INTEGER", "Epigrafe VARCHAR(15)", "Descripcion VARCHAR(50)"}, true},
        {"Articulos", {"Epigrafe INTEGER"}, false},
        {"Lineas Facturas de Venta", Sello, false},
        {"Cabecera Albaranes de Compra", Sello, false},
        {"Lineas Notas de Compra", Sello, false},
    };
}

// Each expected column once, ignoring letter case, with its declared type.
void comprueba_columnas(SqliteDirecta& c, const Esperado& e) {
    SCOPED_TRACE(e.tabla.toStdString());
    const QStringList hay = c.columnas(e.tabla);
    // Leaves this function only, so the caller goes on with the next table and one run reports the
    // problems of several tables.
    ASSERT_FALSE(hay.isEmpty()) << "no table";
    if (e.entera) {
        // A complete list is compared as it stands: order, letter case and types count, and an
        // extra column fails.
        EXPECT_EQ(hay, e.columnas);
        return;
    }
    for (const QString& col : e.columnas) {
        // Drops the last word, which is the type: "Razon Social VARCHAR(120)" gives "Razon
        // Social". This works because the declared types contain no space.
        const QString nombre = col.section(' ', 0, -2);
        QStringList mismos;
        for (const QString& h : hay)
            if (h.section(' ', 0, -2).compare(nombre, Qt::CaseInsensitive) == 0) mismos << h;
        // The name is searched without letter case but the entry found must match exactly. A
        // missing column gives an empty list, one added twice as "Anulada" and "ANULADA" gives two
        // entries, and a wrong type gives a different text; the three fail.
        EXPECT_EQ(mismos, QStringList{col});
    }
}

class PasosFiscales : public PruebaEsquema {
protected:
    // An old company with a few documents, clients and articles; the rectifying headers exist
    // when no step of this build makes them.
    void crea_empresa_con_documentos(const std::function<void(BaseDatos&)>& mas = {},
                                     const QString& fichero = "01.MDB") {
        // The seeding runs inside the callback, on the old file before any step. The numbers of
        // rows matter later: three invoices, two tickets, two lines, two clients and two articles
        // appear in the expected values.
        crea_empresa_antigua(
            [&](BaseDatos& bd) {
                for (int n : {2600001, 2600002, 2600003})
                    bd.Execute("INSERT INTO [Cabecera Facturas de Venta] (Numero, Cliente, [Razon Social]) "
                               "VALUES (?, 1, 'Cliente uno')",
                               {n});
                for (int n : {1, 2})
                    bd.Execute("INSERT INTO [Cabecera Tickets de Venta] (Numero) VALUES (?)", {n});
                bd.Execute("INSERT INTO [Lineas Facturas de Venta] (Numero, Linea, Articulo) VALUES (2600001, 1, 'A1')");
                bd.Execute("INSERT INTO [Lineas Facturas de Venta] (Numero, Linea, Articulo) VALUES (2600001, 2, 'A2')");
                for (int c : {1, 2})
                    bd.Execute("INSERT INTO Clientes (Codigo, [Razon Social]) VALUES (?, 'Cliente')", {c});
                for (const char* a : {"A1", "A2"})
                    bd.Execute("INSERT INTO Articulos (Referencia, Descripcion) VALUES (?, 'Articulo')",
                               {QString(a)});
                bd.Execute("UPDATE [Datos Empresa] SET [Razon Social] = 'Empresa de prueba', NIF = 'B12345678'");
                if (!bd.existe_tabla(RV)) {
                    // Starts from the invoice header's definition, so the rectifying table lacks
                    // the fields that the steps have to add.
                    DefTabla t = tabla_base(FV);
                    t.Nombre = RV;
                    // SQLite keeps index names in one space for the whole database, so the copy
                    // needs a name of its own. front() requires the base definition to have at
                    // least one index.
                    t.Indices.front().Nombre = "CRV_NUM";
                    bd.crea_tabla(t);
                }
                bd.Execute("INSERT INTO [Cabecera Facturas Rectificativas de Venta] (Numero) VALUES (2600001)");
                // Runs last, so a test can alter the rows just inserted or add a view beside the
                // finished tables. An empty function is skipped.
                if (mas) mas(bd);
            },
            fichero);
    }

    // Opens the file for each query instead of sharing a connection with the test.
    QVariant valor(const QString& sql, const QString& fichero = QStringLiteral("01.MDB")) {
        return abre(fichero)->valor_consulta(sql);
    }
};

TEST_F(PasosFiscales, TemplateCarriesEveryKeyAndTheColumnsAndRowsOfTheSteps) {
    escribe_plantillas_si_faltan();
    EXPECT_TRUE(msg.textos_mostrados().isEmpty()) << msg.textos_mostrados().join("\n").toStdString();
    const QStringList hechas = claves("MODELO.MDB");
    // This loop asks the chain for its keys, so it would not notice a step dropped from the chain.
    // The list typed by hand in the next loop does, and it also demands the exact letter case.
    for (const PasoEsquema& p : cadena_actualizacion())
        EXPECT_TRUE(hechas.contains(p.clave, Qt::CaseInsensitive)) << p.clave.toStdString();
    for (const QString& k : ClavesFiscales) EXPECT_TRUE(hechas.contains(k)) << k.toStdString();

    SqliteDirecta c(ruta("MODELO.MDB"));
    for (const Esperado& e : esperados()) comprueba_columnas(c, e);
    // The template may come without the rectifying table, and then there is nothing to compare;
    // the old company always gets one from the fixture.
    if (!c.columnas(RV).isEmpty())
        comprueba_columnas(c, {RV, QStringList{"facOriginal INTEGER", "SerieE VARCHAR(6)",
                                               "NumeroE INTEGER", "Emitida BOOLEAN"} +
                                       Encadenamiento + QrFirma + Sello,
                               false});
    // Razon Social keeps its place (after Codigo and Nombre).
    EXPECT_EQ(c.columnas("Datos Empresa").value(2), "Razon Social VARCHAR(120)");

    auto bd = abre("MODELO.MDB");
    EXPECT_EQ(bd->definicion_tabla("SeriesFacturacion").primer_indice()->Nombre, "SerieEmision");
    EXPECT_EQ(bd->definicion_tabla("Epigrafes").primer_indice()->Nombre, "Id_num");
    using Fila = std::tuple<QString, QString, QString, bool>;
    // Read in order of SerieE, so the comparison does not depend on the order in which the steps
    // insert the series. R26 belongs to the same document as F26 and is therefore not expected as
    // a default.
    std::vector<Fila> series;
    for (const QVariantList& f : c.filas("SELECT SerieE, Descripcion, Documento, Predeterminada "
                                         "FROM SeriesFacturacion ORDER BY SerieE"))
        series.emplace_back(f[0].toString(), f[1].toString(), f[2].toString(), f[3].toInt() == 1);
    // With them, the rectifying invoices' own series (a later step).
    EXPECT_EQ(series, (std::vector<Fila>{{"F26", "Facturas de Venta", "Facturas de Venta", true},
                                         {"FS26", "Tickets de Venta", "Tickets de Venta", true},
                                         {"R26", "Facturas Rectificativas de Venta", "Facturas de Venta", false}}));
    // Row 1 is the heading that articles refer to by default: on the old company both articles
    // read Epigrafe 1.
    EXPECT_EQ(c.filas("SELECT num, Epigrafe, Descripcion FROM Epigrafes"),
              (std::vector<QVariantList>{{1, "150130", "Epigrafe Generico a modificar"}}));
    // One row for each country code; the next test compares the codes themselves.
    EXPECT_EQ(c.valor("SELECT count(*) FROM codigoPais").toInt(), 249);
}

// The country table against Debian's ISO 3166-1 data: every code, numeric, two- and
// three-letter, and a Spanish name for each.
TEST_F(PasosFiscales, CountryTableHoldsTheIso3166Codes) {
    // The reference data come from the system and not from the project, so a machine without the
    // package fails here with that message instead of skipping the test.
    QFile f("/usr/share/iso-codes/json/iso_3166-1.json");
    ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << "package iso-codes is not installed";
    const QJsonArray iso = QJsonDocument::fromJson(f.readAll()).object().value("3166-1").toArray();
    // A changed layout of the JSON would give an empty array. This stops the test before it is
    // compared with the table.
    ASSERT_GT(iso.size(), 240);
    std::set<std::tuple<int, QString, QString>> esperado;
    for (const QJsonValue& v : iso) {
        const QJsonObject o = v.toObject();
        // The numeric code is a text with leading zeros in the JSON: "004" becomes 4, the form in
        // which the table's numeric column can match it.
        esperado.emplace(o.value("numeric").toString().toInt(), o.value("alpha_2").toString(),
                         o.value("alpha_3").toString());
    }

    crea_empresa_con_documentos();
    ASSERT_TRUE(ComprobarEstructuraBaseDatos());
    SqliteDirecta c(ruta("01.MDB"));
    std::set<std::tuple<int, QString, QString>> tabla;
    std::set<QString> nombres;
    QString espana;
    for (const QVariantList& r : c.filas("SELECT num, Alfa2, Alfa3, Descripcion FROM codigoPais")) {
        // The column is a FLOAT and toInt() would turn a fractional value into a whole one, so the
        // number is checked to be whole before it enters the set.
        EXPECT_EQ(r[0].toDouble(), r[0].toInt()) << r[1].toString().toStdString();
        tabla.emplace(r[0].toInt(), r[1].toString(), r[2].toString());
        const QString d = r[3].toString();
        EXPECT_FALSE(d.isEmpty()) << r[1].toString().toStdString();
        // 50 is the declared width of Descripcion. It is checked on the stored text, since SQLite
        // alone would let a longer one in.
        EXPECT_LE(d.size(), 50);
        // insert() reports false in second when the name was already there, so two countries with
        // the same Spanish name fail.
        EXPECT_TRUE(nombres.insert(d).second) << "repeated name " << d.toStdString();
        if (r[1] == "ES") espana = d;
    }
    // Sets make the order of the rows irrelevant. A code that is absent, extra or paired with the
    // wrong letters leaves the two sets different.
    EXPECT_EQ(tabla, esperado);
    // Also shows that a letter outside ASCII is stored and read back intact.
    EXPECT_EQ(espana, "España");
}

TEST_F(PasosFiscales, OldCompanyGetsEachColumnOnceWithItsValuesAndASecondOpeningChangesNothing) {
    // Columns that a file already has in another letter case are not added again, and what they
    // hold stays.
    crea_empresa_con_documentos([](BaseDatos& bd) {
        // One name in small letters and one in capitals, so the steps' check for an existing
        // column must ignore letter case to avoid adding it again.
        bd.agrega_campo(FV, DefCampo("expedienteface", TipoCampo::Texto, 200));
        bd.agrega_campo(FV, DefCampo("ANULADA", TipoCampo::Texto, 1));
        bd.Execute("UPDATE [Cabecera Facturas de Venta] SET expedienteface = 'EXP-7', ANULADA = '1' "
                   "WHERE Numero = 2600003");
    });
    ASSERT_TRUE(ComprobarEstructuraBaseDatos());
    EXPECT_TRUE(msg.textos_mostrados().isEmpty()) << msg.textos_mostrados().join("\n").toStdString();
    const QStringList hechas = claves();
    for (const QString& k : ClavesFiscales) EXPECT_TRUE(hechas.contains(k)) << k.toStdString();

    {
        SqliteDirecta c(ruta("01.MDB"));
        // Taken by value because the names are altered for the invoice header: the list must then
        // ask for "expedienteface" and "ANULADA", the spelling the file had first.
        for (Esperado e : esperados()) {
            // The columns already there keep the name they had.
            if (e.tabla == FV)
                for (QString& col : e.columnas)
                    col.replace("ExpedienteFace", "expedienteface").replace("Anulada", "ANULADA");
            comprueba_columnas(c, e);
        }
        // No check for the table's existence here, because the fixture makes it when the old file
        // has none.
        comprueba_columnas(c, {RV, QStringList{"facOriginal INTEGER", "SerieE VARCHAR(6)",
                                               "NumeroE INTEGER", "Emitida BOOLEAN"} +
                                       Encadenamiento + QrFirma + Sello,
                               false});
        EXPECT_EQ(c.columnas("Datos Empresa").value(2), "Razon Social VARCHAR(120)");
    }

    // Rows stored before: new columns read Null (a Yes/No False) but where a step gives a value.
    struct Caso {
        // The rows of a table are joined into one text. coalesce() is needed because joining with
        // a Null gives Null and group_concat() leaves Nulls out, which would hide a row. In
        // "0-,0-,1EXP-7" the first two invoices had no ANULADA and read 0, while the third keeps
        // its 1 and its EXP-7. "10,10,10" means Emitida true and InversionSujetoPasivo false on
        // each invoice.
        const char* sql;
        const char* esperado;
    } casos[] = {
        {"SELECT group_concat(coalesce(tbai, 'nulo') || '/' || coalesce(SerieE, 'nulo') || '/' || "
         "coalesce(NumeroE, 'nulo') || '/' || coalesce(hash, 'nulo'), ';') FROM [Cabecera Facturas de Venta]",
         "nulo/nulo/nulo/nulo;nulo/nulo/nulo/nulo;nulo/nulo/nulo/nulo"},
        {"SELECT group_concat(Emitida || InversionSujetoPasivo, ',') FROM [Cabecera Facturas de Venta]",
         "10,10,10"},
        {"SELECT group_concat(ANULADA || coalesce(expedienteface, '-'), ',') FROM "
         "[Cabecera Facturas de Venta]",
         "0-,0-,1EXP-7"},
        {"SELECT group_concat(idLin, ',') FROM [Cabecera Facturas de Venta]", "1,2,3"},
        {"SELECT group_concat(idLin, ',') FROM [Lineas Facturas de Venta]", "1,2"},
        {"SELECT group_concat(Emitida, ',') FROM [Cabecera Tickets de Venta]", "1,1"},
        {"SELECT Emitida + 0 FROM [Cabecera Facturas Rectificativas de Venta]", "0"},
        {"SELECT group_concat(TipoDocumento || PaisAlfa2, ',') FROM Clientes", "2ES,2ES"},
        {"SELECT group_concat(Epigrafe, ',') FROM Articulos", "1,1"},
        {"SELECT [Razon Social] || '/' || NIF FROM [Datos Empresa]", "Empresa de prueba/B12345678"},
        {"SELECT count(*) FROM Historico_Cabecera", "0"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.sql);
        EXPECT_EQ(valor(c.sql).toString(), c.esperado);
    }

    // New rows take the defaults.
    abre()->Execute("INSERT INTO Clientes (Codigo) VALUES (3)");
    // Only the code was inserted, so 2 and ES come from defaults in the table and not from an
    // update of the rows that existed.
    EXPECT_EQ(valor("SELECT TipoDocumento || PaisAlfa2 FROM Clientes WHERE Codigo = 3").toString(), "2ES");
    abre()->Execute("INSERT INTO [Cabecera Facturas de Venta] (Numero) VALUES (2600004)");
    // The numbering goes on after the 1, 2 and 3 given to the older invoices.
    EXPECT_EQ(valor("SELECT idLin FROM [Cabecera Facturas de Venta] WHERE Numero = 2600004").toInt(), 4);

    // Taken after the two inserts, so any difference found below comes from the second opening.
    const QByteArray antes = bytes("01.MDB");
    msg.limpia();
    EXPECT_TRUE(ComprobarEstructuraBaseDatos());
    EXPECT_EQ(bytes("01.MDB"), antes);
    EXPECT_TRUE(msg.registro().empty());
}

TEST_F(PasosFiscales, FirstHeadingComesFromTheCompanysTicketBaiSetting) {
    crea_empresa_con_documentos();
    // This step alone is run first, so that the setting can be saved before the chain reaches the
    // step that creates Epigrafes.
    for (const PasoEsquema& p : cadena_actualizacion())
        if (p.nombre == "comprueba_configuNue") ejecuta_paso(p);
    // Has to come before the full chain, which copies the value into row 1. Without a setting that
    // row gets 150130, as in the template.
    GuardarConfiguracion("tBai", "Epigrafe", "847");
    ASSERT_TRUE(ComprobarEstructuraBaseDatos());
    EXPECT_EQ(valor("SELECT Epigrafe FROM Epigrafes WHERE num = 1").toString(), "847");
}

// A failing step, made to fail late by a view that holds the name of a table it creates: what
// the step did before is undone unless its policy skips statements, and the chain goes on or
// stops as the policy says.
TEST_F(PasosFiscales, FailingStepFollowsItsPolicy) {
    struct Caso {
        // Tables and views share their names in SQLite, so the step fails when it comes to create
        // this table, after its earlier statements have run.
        const char* vista;     // table name taken by a view
        const char* clave;     // the step's key
        // The last two cases differ in this value alone. With true, the step skips the failing
        // statement, records its key and the chain goes on; with false, the key is missing and the
        // chain stops, without a message in either case.
        bool ignorar_errores;  // IgnorarErrores
        int mensajes;          // standard messages shown in the whole chain
        bool clave_queda;
        const char* tabla;  // what the step adds before its failing statement
        // For CamposFace, ExpedienteFace is added before ORGANISMOS fails and must be gone
        // afterwards. For HistoricoDocumentos the field is empty, so the table Historico_Lineas
        // itself is looked for, and it must remain.
        const char* campo;  // in that table (empty: the table itself)
        bool queda;
        bool sigue;  // the chain goes on to entry 46
    } casos[] = {
        {"ORGANISMOS", "CamposFace", true, 1, false, "Cabecera Facturas de Venta", "ExpedienteFace", false, true},
        {"cadena", "CamposTbai", true, 1, false, "Cabecera Tickets de Venta", "tbai", false, true},
        // Silent itself; entry 37 then finds no Emitida on the invoices and says so.
        {"SeriesFacturacion", "comprueba_LAF1", true, 1, false, "Cabecera Facturas de Venta", "SerieE", false, true},
        {"Epigrafes", "Epigrafes", true, 1, false, "Articulos", "Epigrafe", false, true},
        {"Historico_Cabecera", "HistoricoDocumentos", true, 0, true, "Historico_Lineas", "", true, true},
        {"Historico_tbai", "compruebaHistoricoTbai", true, 0, true, "", "", true, true},
        {"Historico_tbai", "compruebaHistoricoTbai", false, 0, false, "", "", true, false},
    };
    int n = 0;
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.clave);
        // A file for each case, 10.MDB to 16.MDB, so neither keys nor views pass from one case to
        // the next.
        const QString fichero = QString("%1.MDB").arg(10 + n++);
        crea_empresa_con_documentos(
            [&](BaseDatos& bd) {
                bd.Execute(QString("CREATE VIEW \"%1\" AS SELECT 1 AS uno").arg(c.vista));
            },
            fichero);
        // Set in each round, since the program state is shared by the rounds and the last case
        // changes it.
        estado().IgnorarErrores = c.ignorar_errores;
        msg.limpia();

        // The outcome is judged by messages, keys and tables, because whether the chain finishes
        // depends on the case.
        ComprobarEstructuraBaseDatos(fichero);

        EXPECT_EQ(msg.textos_mostrados().size(), c.mensajes) << msg.textos_mostrados().join("\n").toStdString();
        for (const QString& t : msg.textos_mostrados())
            EXPECT_TRUE(t.startsWith("Se ha producido el error nº ")) << t.toStdString();
        const QStringList hechas = claves(fichero);
        EXPECT_EQ(hechas.contains(c.clave), c.clave_queda);
        // With both names empty neither branch runs, and queda has no effect, as in the two
        // Historico_tbai cases.
        if (QString(c.campo).isEmpty() && *c.tabla) {
            EXPECT_EQ(abre(fichero)->existe_tabla(c.tabla), c.queda);
        } else if (*c.campo) {
            EXPECT_EQ(campos(c.tabla, fichero).contains(c.campo, Qt::CaseInsensitive), c.queda);
        }
        // This key belongs to entry 46, well after the failing steps, so its presence shows that
        // the chain went on past the failure.
        EXPECT_EQ(hechas.contains("inversionsu"), c.sigue);
        // The steps before it ran whatever it did.
        EXPECT_TRUE(hechas.contains("comprueba_campos"));
    }
}

TEST_F(PasosFiscales, ElectronicInvoiceFieldsComeAtTheNextOpeningAfterAFailure) {
    // The view takes the name of the table that the step creates, so the first opening undoes the
    // step and leaves it without a key.
    crea_empresa_con_documentos(
        [](BaseDatos& bd) { bd.Execute("CREATE VIEW \"ORGANISMOS\" AS SELECT 1 AS uno"); }, "20.MDB");
    ComprobarEstructuraBaseDatos("20.MDB");
    // The second half means something only if the step really failed, so the test ends here when
    // its key is present.
    ASSERT_FALSE(claves("20.MDB").contains("CamposFace"));
    // Removes the obstacle. As the key is missing, the next opening runs the step again from its
    // start.
    abre("20.MDB")->Execute("DROP VIEW \"ORGANISMOS\"");
    msg.limpia();
    ComprobarEstructuraBaseDatos("20.MDB");
    EXPECT_TRUE(msg.textos_mostrados().isEmpty()) << msg.textos_mostrados().join("\n").toStdString();
    EXPECT_TRUE(claves("20.MDB").contains("CamposFace"));
    EXPECT_TRUE(abre("20.MDB")->existe_tabla("ORGANISMOS"));
    // Checks the invoice fields as well as the table: the failure had undone both, so the repeated
    // step has to add them again.
    EXPECT_TRUE(campos("Cabecera Facturas de Venta", "20.MDB").contains("Organoproponente", Qt::CaseInsensitive));
}

}  // namespace
}  // namespace tarnex::pruebas
