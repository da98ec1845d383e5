/*
 * Tests the settings kept in a company file, with their migration from the program's own store,
 * and the import of a table with its dependent rows from one company file into another. Both
 * fixtures make old-shape files, run the upgrade chain over them and then clear the recorded
 * messages, so a test sees just the messages of its own calls. Rows are prepared with plain SQL,
 * the function under test runs, and the result is read back from the file. Two of the import tests
 * run the same case through the row-by-row copy and the whole-table copy and compare the results.
 */
#include "EsquemaPrueba.h"

#include "core/base/EstadoPrograma.h"
#include "core/config/Configuracion.h"
#include "core/config/SecretoGuardado.h"
#include "schema/ComprobacionCampos.h"
#include "schema/ConfiguracionEmpresa.h"
#include "schema/CuadernoSepa.h"
#include "schema/EdicionEsquema.h"
#include "schema/ImportaTabla.h"
#include "schema/PasoEsquema.h"
#include "schema/TablasBase.h"

#include <QFile>

namespace tarnex::pruebas {
namespace {

// One company, 01.MDB, brought up to date by the chain before the test body starts. Tests of the
// migration make a second file, 02.MDB, and name it in their calls.
class Configuracion : public PruebaEsquema {
protected:
    void SetUp() override {
        PruebaEsquema::SetUp();
        crea_empresa_antigua();
        ComprobarEstructuraBaseDatos();
        msg.limpia();
    }
};

// Section and key are stored in capitals and matched in any letter case, so the second save
// replaces the value of the first and one row remains. An empty text is a stored value: the last
// read gives "" and not the default, which came back only while there was no row. A group that is
// not passed is stored as General, in that letter case.
TEST_F(Configuracion, OneRowPerSettingWhateverTheLetterCase) {
    EXPECT_EQ(LeerConfiguracion("firma", "linea", "por defecto"), "por defecto");
    GuardarConfiguracion("Firma", "Linea", "uno");
    GuardarConfiguracion("firma", "LINEA", "");
    EXPECT_EQ(LeerConfiguracion("FIRMA", "linea", "por defecto"), "");
    auto bd = abre();
    auto rs = bd->OpenRecordset("SELECT Seccion, Grupo, llave, valor FROM Configuraciones");
    ASSERT_EQ(rs->RecordCount(), 1);
    EXPECT_EQ(rs->valor(0).toString(), "FIRMA");
    EXPECT_EQ(rs->valor(1).toString(), "General");
    EXPECT_EQ(rs->valor(2).toString(), "LINEA");

    // The apostrophe and the double quotes must come back as they went in, which also shows that
    // the value does not break the SQL that stores it.
    const QString raro = "O'Brien \"x\"";
    GuardarConfiguracion("remesa", "Nm", raro);
    EXPECT_EQ(LeerConfiguracion("remesa", "Nm", ""), raro);
    // A text of 256 characters is refused with an error instead of being cut, and the read that
    // follows shows that the earlier value is still in place.
    EXPECT_THROW(GuardarConfiguracion("remesa", "Nm", QString(256, 'a')), ErrorTarnex);
    EXPECT_EQ(LeerConfiguracion("remesa", "Nm", ""), raro);
}

TEST_F(Configuracion, CertificatePasswordIsNeverClearInTheSharedFile) {
    GuardarConfiguracion("Firma", "FicheroPass", "secreto1");
    EXPECT_EQ(LeerConfiguracion("firma", "FicheroPass", ""), "secreto1");
    auto bd = abre();
    // The row is looked up by its key in capitals, the form in which the save writes it.
    EXPECT_FALSE(bd->valor_consulta("SELECT valor FROM Configuraciones WHERE llave = 'FICHEROPASS'")
                     .toString()
                     .contains("secreto1"));
    // A value an earlier version left in clear still reads.
    bd->Execute("INSERT INTO Configuraciones (Seccion, Grupo, llave, valor) VALUES ('TBAI', 'General', 'FICHEROPASS', 'viejo')");
    EXPECT_EQ(LeerConfiguracion("tBai", "FicheroPass", ""), "viejo");
}

TEST_F(Configuracion, ACertificatePasswordThatCannotBeDecryptedIsAnError) {
    GuardarConfiguracion("Firma", "FicheroPass", "secreto1");
    GuardarConfiguracion("tBai", "FicheroPass", "secreto2");
    // The stored value of one setting copied under the other does not decrypt there.
    const AlmacenConfiguracion almacen(titulo_programa());
    // The names in the store end in the section and key in capitals, after a beginning the test
    // does not assume, so both are found by their ending.
    QString firma, tbai;
    for (const QString& k : almacen.claves("ConfiguracionEmpresa")) {
        if (k.endsWith("_FIRMA_FICHEROPASS")) firma = k;
        if (k.endsWith("_TBAI_FICHEROPASS")) tbai = k;
    }
    // Both names must have been found: with an empty one the copy below would not touch the stored
    // passwords, and the test would say nothing about them.
    ASSERT_FALSE(firma.isEmpty());
    ASSERT_FALSE(tbai.isEmpty());
    SaveSetting("ConfiguracionEmpresa", tbai, GetSetting("ConfiguracionEmpresa", firma));
    // The setting copied from still reads, so the error belongs to the moved value alone. It is
    // thrown, not turned into the default, so a caller can tell a password that does not decrypt
    // from one that was not set.
    EXPECT_EQ(LeerConfiguracion("firma", "FicheroPass", ""), "secreto1");
    EXPECT_THROW(LeerConfiguracion("tBai", "FicheroPass", ""), ErrorTarnex);
}

TEST_F(Configuracion, MigrationCarriesAnEncryptedCertificatePasswordAsItsText) {
    crea_empresa_antigua({}, "02.MDB");
    ComprobarEstructuraBaseDatos("02.MDB");
    auto bd = abre("02.MDB");
    // With its key gone from Actualizaciones, the step configReg2 counts as pending again, and the
    // next run of the chain repeats the copy from the store.
    bd->Execute("DELETE FROM Actualizaciones WHERE [Numero Actualizacion] = 'configReg2'");
    // This connection is let go before the chain works on the same file.
    bd.reset();
    guarda_secreto("Firma", "FicheroPass", "cifrada");

    EXPECT_TRUE(ComprobarEstructuraBaseDatos("02.MDB"));
    EXPECT_EQ(LeerConfiguracion("firma", "FicheroPass", "", "General", "02.MDB"), "cifrada");
    // Already safe where it was: it stays.
    EXPECT_EQ(lee_secreto("Firma", "FicheroPass"), "cifrada");
}

// Reading does not need the table: without it the caller gets the default, just as when only the
// row is missing.
TEST_F(Configuracion, SettingsTableMissingReadsTheDefault) {
    abre()->borra_tabla("Configuraciones");
    EXPECT_EQ(LeerConfiguracion("tBai", "Epigrafe", "150130"), "150130");
}

TEST_F(Configuracion, MigrationCopiesOnlyWhatTheStoreHoldsIntoSettingsWithoutARow) {
    crea_empresa_antigua({}, "02.MDB");
    ComprobarEstructuraBaseDatos("02.MDB");  // the chain up to date but for the copy
    auto bd = abre("02.MDB");
    bd->Execute("DELETE FROM Actualizaciones WHERE [Numero Actualizacion] = 'configReg2'");
    bd->Execute("INSERT INTO Configuraciones (Seccion, Grupo, llave, valor) VALUES ('TBAI', 'General', 'PRE', '1')");
    bd.reset();
    // Together with the row PRE = '1' above, these make the different cases. Pre has a row and an
    // empty value in the store, so the row keeps its 1. The setting foral is only in the store, so
    // its 2 is copied. Activar is in neither place, so the read gives back the caller's x; a row
    // written with some default would show here.
    SaveSetting("tBai", "foral", "2");
    SaveSetting("Firma", "FicheroFirma", "cert.p12");
    SaveSetting("Firma", "FicheroPass", "clave");
    SaveSetting("tBai", "Pre", "");

    EXPECT_TRUE(ComprobarEstructuraBaseDatos("02.MDB"));
    EXPECT_TRUE(claves("02.MDB").contains("configReg2"));
    EXPECT_EQ(LeerConfiguracion("tBai", "Pre", "", "General", "02.MDB"), "1");
    EXPECT_EQ(LeerConfiguracion("tBai", "foral", "x", "General", "02.MDB"), "2");
    EXPECT_EQ(LeerConfiguracion("tBai", "Activar", "x", "General", "02.MDB"), "x");
    // The store held the certificate's file and password under Firma alone, yet after the
    // migration both sections of the company file have them.
    for (const char* s : {"tBai", "firma"}) {
        EXPECT_EQ(LeerConfiguracion(s, "FicheroFirma", "", "General", "02.MDB"), "cert.p12");
        EXPECT_EQ(LeerConfiguracion(s, "FicheroPass", "", "General", "02.MDB"), "clave");
    }
    // A password that lay in the store through plain SaveSetting is removed once it has been
    // copied, unlike the one written with guarda_secreto in the earlier migration test, which
    // stays.
    EXPECT_FALSE(AlmacenConfiguracion(titulo_programa()).existe_clave("Firma", "FicheroPass"));
}

TEST_F(Configuracion, BankLookupsAndSepaNames) {
    auto bd = abre();
    bd->borra_tabla("BIC");  // the chain's table gives way to a small one of the test's own
    bd->crea_tabla(esquema::tabla("BIC", {esquema::texto("NRBE", 4), esquema::texto("Bic", 11), esquema::texto("Nombre", 40)},
                                   {DefIndice("NRBE", {"NRBE"}, true, true)}));
    bd->Execute("INSERT INTO BIC (NRBE, Bic, Nombre) VALUES ('0049', 'BSCHESMMXXX', 'Banco Santander')");
    bd.reset();
    // The second argument chooses the answer for a code that is not found: a filler of X when
    // true, an empty text when false. The code is matched as it is given, so '49' is not completed
    // to '0049' and gets the filler. The one with an apostrophe must also end as not found, and
    // not as an SQL error.
    EXPECT_EQ(BuscarBIC("0049", false), "BSCHESMMXXX");
    EXPECT_EQ(BuscarNombreBanco("0049"), "Banco Santander");
    EXPECT_EQ(BuscarBIC("9999", true), "XXXXXXXXXXX");
    EXPECT_EQ(BuscarBIC("9999", false), "");
    EXPECT_EQ(BuscarBIC("49", true), "XXXXXXXXXXX");
    EXPECT_EQ(BuscarBIC("00'49", false), "");
    EXPECT_EQ(BuscarNombreBanco("9999"), "");
    // A SEPA name holds only the SEPA character set: accents go, other characters part words.
    const std::pair<const char*, const char*> nombres[] = {
        {"Ñandú Peña Çà", "Nandu Pena Ca"},
        {"Pena Ibánez Cc nº 2ª ¿€? ¡Sí! Müller àÁÉ", "Pena Ibanez Cc no 2a ? Si Muller aAE"},
        {"Hijos de A. López & Cía. (S.L.) 2/3 'B'+", "Hijos de A. Lopez + Cia. (S.L.) 2/3 'B'+"},
        {"  Straße_Ørsted\tŁódź  ", "Strasse Orsted Lodz"},
        {"", ""},
    };
    // Some conversions from the table: the signs in "nº 2ª" become the letters o and a, & becomes
    // +, and ß becomes ss. The underscore and the tab each turn into a space, spaces at both ends
    // go, and "¿€?" keeps just its question mark. Letter case stays as it was.
    for (const auto& [nombre, limpio] : nombres)
        EXPECT_EQ(LimpiarNombreSepa(QString::fromUtf8(nombre)), QString::fromUtf8(limpio)) << nombre;
}

class Importacion : public PruebaEsquema {
protected:
    void SetUp() override {
        PruebaEsquema::SetUp();
        crea_empresa_antigua();
        crea_empresa_antigua({}, "ORIGEN.MDB");
        ComprobarEstructuraBaseDatos("ORIGEN.MDB");
        ComprobarEstructuraBaseDatos("01.MDB");
        auto o = abre("ORIGEN.MDB");
        o->Execute("INSERT INTO [Formatos Impresion Documentos] (Codigo, Descripcion, Fichero) VALUES (12, 'Factura', 'Facturas de Venta')");
        for (int l = 1; l <= 3; ++l)
            o->Execute("INSERT INTO [Campos Impresion Documentos] (Codigo, Ubicacion, Linea, Campo) VALUES (12, 'Cabecera', ?, ?)",
                       {l, QStringLiteral("Campo%1").arg(l)});
        // The company's own format 12 has an item the source lacks.
        auto d = abre("01.MDB");
        d->Execute("INSERT INTO [Formatos Impresion Documentos] (Codigo, Descripcion) VALUES (12, 'Mio')");
        d->Execute("INSERT INTO [Campos Impresion Documentos] (Codigo, Ubicacion, Linea, Campo) VALUES (12, 'Pie', 9, 'Otro')");
        d->Execute("INSERT INTO [Formatos Impresion Documentos] (Codigo, Descripcion) VALUES (13, 'Intacto')");
        msg.limpia();
    }
};

TEST_F(Importacion, FormatArrivesWithExactlyItsItems) {
    EXPECT_TRUE(importa_tabla("ORIGEN.MDB", "01.MDB", "Formatos Impresion Documentos"));
    EXPECT_TRUE(msg.registro().empty());
    auto d = abre("01.MDB");
    EXPECT_EQ(d->valor_consulta("SELECT Descripcion FROM [Formatos Impresion Documentos] WHERE Codigo = 12").toString(), "Factura");
    EXPECT_EQ(d->valor_consulta("SELECT Descripcion FROM [Formatos Impresion Documentos] WHERE Codigo = 13").toString(), "Intacto");
    auto rs = d->OpenRecordset("SELECT Linea, Campo FROM [Campos Impresion Documentos] WHERE Codigo = 12 ORDER BY Linea");
    // Three rows and not four: item 9 of 'Pie', which 01.MDB had for its own format 12, is gone,
    // because the items of an imported format are replaced as a set and not merged.
    ASSERT_EQ(rs->RecordCount(), 3);
    EXPECT_EQ(rs->valor(1).toString(), "Campo1");
}

// An article's dependent rows follow it: the copy engine replaces the destination's rows of a
// copied article by the source's, even when the source's table has none at all, and leaves the
// rows of articles it did not copy; a user's import keeps the rows the source lacks.
TEST_F(Importacion, AnArticlesDependentRowsFollowIt) {
    auto o = abre("ORIGEN.MDB");
    for (const char* r : {"A1", "A2"}) {
        o->Execute("INSERT INTO Articulos (Referencia, Descripcion) VALUES (?, 'x')", {r});
        o->Execute("INSERT INTO [Articulos por Codigos de Barras] (Articulo, Linea, [Codigo Barras]) VALUES (?, 1, ?)",
                   {r, QStringLiteral("%1-o").arg(r)});
    }
    const auto prepara_destino = [&] {
        auto d = abre("01.MDB");
        for (const char* t : {"Articulos", "Articulos por Codigos de Barras", "Precios Venta"})
            d->Execute(QStringLiteral("DELETE FROM [%1]").arg(t));
        for (const char* r : {"A1", "Z"}) {
            d->Execute("INSERT INTO Articulos (Referencia, Descripcion) VALUES (?, 'y')", {r});
            for (int l = 1; l <= 2; ++l)
                d->Execute("INSERT INTO [Articulos por Codigos de Barras] (Articulo, Linea, [Codigo Barras]) VALUES (?, ?, ?)",
                           {r, l, QStringLiteral("%1-d%2").arg(r).arg(l)});
            d->Execute("INSERT INTO [Precios Venta] (Articulo, Cliente, Precio) VALUES (?, 1, 5)", {r});
        }
    };
    const auto filas = [&](const char* tabla, const char* campo) {
        QStringList r;
        auto rs = abre("01.MDB")->OpenRecordset(
            QStringLiteral("SELECT Articulo, %2 FROM [%1] ORDER BY Articulo, %2").arg(tabla, campo));
        for (; !rs->Eof(); rs->MoveNext()) r << rs->valor(0).toString() + ":" + rs->valor(1).toString();
        return r;
    };
    prepara_destino();
    EXPECT_TRUE(importa_tabla("ORIGEN.MDB", "01.MDB", "Articulos"));
    // A1 had A1-d1 and A1-d2 and ends with just the source's A1-o. A2 arrives with its code, and
    // Z, which was not copied, keeps both of its own.
    EXPECT_EQ(filas("Articulos por Codigos de Barras", "[Codigo Barras]"),
              (QStringList{"A1:A1-o", "A2:A2-o", "Z:Z-d1", "Z:Z-d2"}));
    EXPECT_EQ(filas("Precios Venta", "Precio"), QStringList{"Z:5"});

    prepara_destino();
    OpcionesImportacion usuario;
    usuario.conserva_dependientes = true;
    EXPECT_EQ(importa_tabla("ORIGEN.MDB", "01.MDB", "Articulos", usuario), 2);
    EXPECT_EQ(filas("Articulos por Codigos de Barras", "[Codigo Barras]"),
              (QStringList{"A1:A1-d2", "A1:A1-o", "A2:A2-o", "Z:Z-d1", "Z:Z-d2"}));
    EXPECT_EQ(filas("Precios Venta", "Precio"), (QStringList{"A1:5", "Z:5"}));
    EXPECT_TRUE(msg.textos_mostrados().empty());
}

// Each dependent row goes with its own article whatever order the rows were stored in, its
// reference matched without regard to letter case; a row whose article the source lacks stays
// behind, and so do the rows of an article the run leaves as it was.
TEST_F(Importacion, DependentRowsFindTheirOwnArticle) {
    auto o = abre("ORIGEN.MDB");
    for (const char* r : {"B", "a", "C", "D"})
        o->Execute("INSERT INTO Articulos (Referencia, Descripcion) VALUES (?, 'x')", {r});
    // The code ('c', 2) belongs to article C in another letter case, and X has no article in the
    // source, so X1 must not appear in either expected list below.
    const std::pair<const char*, int> codigos[] = {{"C", 1}, {"c", 2}, {"X", 1}, {"a", 1}, {"B", 1}};
    for (const auto& [r, l] : codigos)
        o->Execute("INSERT INTO [Articulos por Codigos de Barras] (Articulo, Linea, [Codigo Barras]) VALUES (?, ?, ?)",
                   {r, l, QStringLiteral("%1%2").arg(r).arg(l)});
    // Two prices of one client: the table's index is not unique, and a user's import writes the
    // second over the first as it finds it there.
    o->Execute("INSERT INTO [Precios Venta] (Articulo, Cliente, Precio) VALUES ('D', 1, 7), ('D', 1, 9)");
    struct Caso {
        Sobreescribir modo;
        bool usuario;
        long importados;
        QStringList codigos;
        const char* precios;
    };
    // The first case overwrites: all 4 articles are copied, B's own code B-d gives way to B1, and
    // both prices of D arrive. The second does not overwrite: B is already in the destination, so
    // 3 are copied and B-d stays. There the price 9 finds the 7 just written for the same article
    // and client and replaces it.
    const Caso casos[] = {
        {Sobreescribir::Si, false, 4, {"a:a1", "B:B1", "C:C1", "c:c2"}, "D:7,D:9"},
        {Sobreescribir::No, true, 3, {"a:a1", "B:B-d", "C:C1", "c:c2"}, "D:9"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.usuario);
        {
            // The block ends this connection's life before importa_tabla works on the same file.
            auto d = abre("01.MDB");
            for (const char* t : {"Articulos", "Articulos por Codigos de Barras", "Precios Venta"})
                d->Execute(QStringLiteral("DELETE FROM [%1]").arg(t));
            d->Execute("INSERT INTO Articulos (Referencia, Descripcion) VALUES ('B', 'y')");
            d->Execute("INSERT INTO [Articulos por Codigos de Barras] (Articulo, Linea, [Codigo Barras]) VALUES ('B', 1, 'B-d')");
        }
        OpcionesImportacion op;
        op.modo = c.modo;
        op.conserva_dependientes = c.usuario;
        ASSERT_EQ(importa_tabla("ORIGEN.MDB", "01.MDB", "Articulos", op), c.importados);
        auto d = abre("01.MDB");
        QStringList filas;
        // Articulo sorts without regard to letter case, which puts a before B. C and c tie there,
        // so the bar code decides their order and keeps the list stable.
        auto rs = d->OpenRecordset("SELECT Articulo, [Codigo Barras] FROM [Articulos por Codigos de Barras] "
                                   "ORDER BY Articulo, [Codigo Barras]");
        for (; !rs->Eof(); rs->MoveNext()) filas << rs->valor(0).toString() + ":" + rs->valor(1).toString();
        EXPECT_EQ(filas, c.codigos);
        // The cast makes a price read as 7 and not 7.0, and the inner ORDER BY fixes the order in
        // which the prices are joined.
        EXPECT_EQ(d->valor_consulta("SELECT group_concat(p) FROM (SELECT Articulo || ':' || CAST(Precio AS INTEGER) "
                                    "AS p FROM [Precios Venta] ORDER BY Precio)")
                      .toString(),
                  c.precios);
    }
}

// Whole tables copied by one statement each land exactly as the row-by-row copy writes them:
// every column of every row, its stored type and the rows' order, the count and the messages.
// The source's rows are awkward on purpose: Nulls, numbers stored as texts in the Spanish form,
// dates as texts and as serial numbers, Yes/No as numbers, accents and ñ, letter case that
// differs from the destination's key, two prices of one client (that key is not unique: the
// second is written over the first, also when its client is a number written as a text), bar
// codes of an article the source lacks.
TEST_F(Importacion, WholeTablesLandAsTheRowByRowCopyWritesThem) {
    auto o = abre("ORIGEN.MDB");
    o->Execute("INSERT INTO Articulos (Referencia, Descripcion, Familia, PVP1, Coste, [Fecha Alta], Compuesto, Observaciones) VALUES "
               "('A1', 'Peña año', '7,0', '1.234,5', 3, '05/03/2024', 1, 'línea\nsegunda'), "
               "('a2', NULL, NULL, NULL, NULL, NULL, NULL, NULL), "
               "('Ñandú', 'Ñ', 12, 2.5, '0,25', '2024-03-05 00:00:00', 2.5, ''), "
               "('Z9', 'zeta', -3, 1e300, -0.0001, 45000.75, 0, 42), "
               "('B', 'x', 4.6, 7, 7, '2024-02-29 23:59:59', 0, NULL)");
    // The code of 'a1' must find article A1, and that of X has no article to follow.
    for (const auto& [r, l] : std::vector<std::pair<QString, int>>{{"A1", 1}, {"a1", 2}, {"Ñandú", 1}, {"X", 1}, {"B", 1}})
        o->Execute("INSERT INTO [Articulos por Codigos de Barras] (Articulo, Linea, [Codigo Barras], Descripcion) VALUES (?, ?, ?, ?)",
                   {r, l, r + QString::number(l), QStringLiteral("código %1").arg(l)});
    // For Z9 the client '1,0' means 1, so its price 5 meets the 4 stored just before it. The two
    // rows of B have a Null client, and in SQL one Null does not equal another, so a key
    // comparison has to treat them alike in both ways of copying.
    o->Execute("INSERT INTO [Precios Venta] (Articulo, Cliente, Precio, Descuento) VALUES "
               "('A1', 1, 7, NULL), ('a1', 1, '9,5', 2), ('A1', 2, 3, 0), ('B', NULL, 1, 1), ('B', NULL, 2, 2), ('Z9', 1, 4, 4), "
               "('Z9', '1,0', 5, 5)");
    o.reset();

    const QStringList tablas = {"Articulos", "Articulos por Codigos de Barras", "Precios Venta"};
    // The destination: nothing, or rows some source rows meet.
    const auto prepara_destino = [&](bool con_filas) {
        auto d = abre("01.MDB");
        for (const QString& t : tablas) d->Execute(QStringLiteral("DELETE FROM [%1]").arg(t));
        if (!con_filas) return;
        d->Execute("INSERT INTO Articulos (Referencia, Descripcion, Familia, Stock) VALUES ('a1', 'mía', 1, 5), ('A2', 'otra', 2, 6), ('Q', 'q', 3, 7)");
        d->Execute("INSERT INTO [Articulos por Codigos de Barras] (Articulo, Linea, [Codigo Barras]) VALUES ('A1', 1, 'viejo'), ('A1', 3, 'resto'), ('Q', 1, 'q1')");
        d->Execute("INSERT INTO [Precios Venta] (Articulo, Cliente, Precio) VALUES ('Q', 1, 1)");
    };
    // Writes every stored row as one text. quote() gives each value as an SQL literal, so Null,
    // the number 7 and the text '7' stay different and a change of stored type shows. The columns
    // come from the table itself, so one added by a later step is compared too. Ordering by rowid,
    // and not by key, makes a difference in the order of the rows visible.
    const auto filas = [&] {
        QStringList r;
        auto d = abre("01.MDB");
        for (const QString& t : tablas) {
            QStringList columnas;
            auto c = d->OpenRecordset(QStringLiteral("SELECT name FROM pragma_table_info('%1') ORDER BY cid").arg(t));
            for (; !c->Eof(); c->MoveNext()) columnas << QStringLiteral("quote([%1])").arg(c->valor(0).toString());
            auto rs = d->OpenRecordset(QStringLiteral("SELECT %1 FROM [%2] ORDER BY rowid").arg(columnas.join(" || '|' || "), t));
            for (; !rs->Eof(); rs->MoveNext()) r << t + ": " + rs->valor(0).toString();
        }
        return r;
    };
    struct Caso {
        Sobreescribir modo;
        bool usuario;
        bool con_filas;
    };
    const Caso casos[] = {
        {Sobreescribir::Si, false, false}, {Sobreescribir::Si, true, false}, {Sobreescribir::Si, false, true},
        {Sobreescribir::Si, true, true},   {Sobreescribir::No, true, false}, {Sobreescribir::No, true, true},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(testing::Message() << "modo " << static_cast<int>(c.modo) << " usuario " << c.usuario
                                        << " con filas " << c.con_filas);
        QStringList resultado[2];
        long importados[2], no_validos[2];
        int avisos[2];
        // The loop variable is both the option and the index of the results: the row-by-row copy
        // runs first and fills slot 1, then the whole-table copy fills slot 0. Destination,
        // messages and counters are set afresh on each turn, or the second way would start from
        // what the first one wrote.
        for (int fila_a_fila : {1, 0}) {
            prepara_destino(c.con_filas);
            msg.limpia();
            OpcionesImportacion op;
            op.modo = c.modo;
            op.conserva_dependientes = c.usuario;
            op.fila_a_fila = fila_a_fila;
            no_validos[fila_a_fila] = 0;
            op.textos_no_validos = &no_validos[fila_a_fila];
            avisos[fila_a_fila] = 0;
            // The callback must get a percentage, so anything outside 0 to 100 fails the test. It
            // holds references to variables of this turn, which is enough because op does not
            // outlive the turn.
            op.progreso = [&](int p) {
                EXPECT_GE(p, 0);
                EXPECT_LE(p, 100);
                ++avisos[fila_a_fila];
            };
            importados[fila_a_fila] = importa_tabla("ORIGEN.MDB", "01.MDB", "Articulos", op);
            EXPECT_TRUE(msg.textos_mostrados().empty());
            resultado[fila_a_fila] = filas();
        }
        EXPECT_EQ(importados[0], importados[1]);
        EXPECT_EQ(no_validos[0], no_validos[1]);
        EXPECT_EQ(resultado[0], resultado[1]);
        // Two empty results would also be equal, so this makes sure there were rows to compare.
        EXPECT_FALSE(resultado[0].isEmpty());
        // The whole-table copy must report progress at least once. The two numbers of calls are
        // not compared, since the ways may report at different moments.
        EXPECT_GT(avisos[0], 0);
    }
}

// Texts the row copy refuses or counts, and a text too long for the destination, give the same
// message or count by either way, and a refused run leaves the destination as it was.
TEST_F(Importacion, AwkwardTextsGetTheSameAnswerEitherWay) {
    // Only the source's field is widened, so it can hold a text that is too long for the same
    // field in 01.MDB.
    abre("ORIGEN.MDB")->modifica_campo("Articulos", "Descripcion", DefCampo("Descripcion", TipoCampo::Texto, 100, QString("")));
    struct Caso {
        const char* descripcion;  // an SQL expression
        bool aceptado;
        long no_validos;
    };
    const Caso casos[] = {
        {"CAST(x'436166e9' AS TEXT)", true, 1},  // "Café" in Latin-1
        {"CAST(x'610062' AS TEXT)", false, 0},   // a NUL byte
        {"x'0102'", false, 0},                   // a BLOB
        {"printf('%.61c', 'n')", false, 0},      // 61 characters for 60
        {"printf('%.30c', 'ñ')", true, 0},       // 30 two-byte characters fit
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.descripcion);
        {
            auto o = abre("ORIGEN.MDB");
            o->Execute("DELETE FROM Articulos");
            // Row A is good in every case and is stored before the awkward row B. When B is
            // refused, A must be missing from the destination as well.
            o->Execute(QStringLiteral("INSERT INTO Articulos (Referencia, Descripcion) VALUES ('A', 'bien'), ('B', %1)")
                           .arg(QString::fromUtf8(c.descripcion)));
        }
        QStringList mensajes[2];
        long no_validos[2] = {0, 0};
        QString guardada[2];
        for (int fila_a_fila : {1, 0}) {
            abre("01.MDB")->Execute("DELETE FROM Articulos");
            msg.limpia();
            OpcionesImportacion op;
            op.fila_a_fila = fila_a_fila;
            op.textos_no_validos = &no_validos[fila_a_fila];
            // With options a refusal is a number below zero, so the comparison is with zero and
            // not a test for true.
            EXPECT_EQ(importa_tabla("ORIGEN.MDB", "01.MDB", "Articulos", op) >= 0, c.aceptado);
            mensajes[fila_a_fila] = msg.textos_mostrados();
            // An empty table makes group_concat give Null, which reads as an empty text; that is
            // how the last check of the loop recognises a destination without rows.
            guardada[fila_a_fila] = abre("01.MDB")->valor_consulta("SELECT group_concat(quote(Descripcion), '|') FROM Articulos").toString();
        }
        EXPECT_EQ(mensajes[0], mensajes[1]);
        EXPECT_EQ(no_validos[0], c.no_validos);
        EXPECT_EQ(no_validos[1], c.no_validos);
        EXPECT_EQ(guardada[0], guardada[1]);
        if (!c.aceptado) EXPECT_TRUE(guardada[0].isEmpty());
    }
}

TEST_F(Importacion, DamagedSourceShowsItsMessageAndLeavesTheDestination) {
    {
        QFile f(ruta("ROTO.MDB"));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // 4096 bytes of z lack the header that SQLite expects, so the file exists but cannot be
        // read as a database.
        f.write(QByteArray(4096, 'z'));
    }
    // The whole file is compared, not just its rows, so a change in the schema or in any other
    // part of it would show as well.
    const QByteArray antes = bytes("01.MDB");
    EXPECT_FALSE(importa_tabla("ROTO.MDB", "01.MDB", "Formatos Impresion Documentos"));
    // An ASSERT, because front() on the next line needs a list that is not empty.
    ASSERT_EQ(msg.textos_mostrados().size(), 1);
    EXPECT_TRUE(msg.textos_mostrados().front().startsWith("Se ha producido el error nº 3343."));
    EXPECT_EQ(bytes("01.MDB"), antes);

    // A failure half way undoes what was copied before it.
    abre("ORIGEN.MDB")->Execute("INSERT INTO [Formatos Impresion Documentos] (Codigo, Descripcion) VALUES (14, ?)", {QString(40, 'd')});
    // At 10 characters 'Factura', with 7, still fits, while the 40 characters of format 14 do not.
    // So the run has one format it can copy and one it must fail on.
    abre("01.MDB")->modifica_campo("Formatos Impresion Documentos", "Descripcion", DefCampo("Descripcion", TipoCampo::Texto, 10, QString("")));
    // Taken after the field is narrowed, because that change is itself written to the file and the
    // earlier copy of the bytes no longer matches.
    const QByteArray medio = bytes("01.MDB");
    msg.limpia();
    EXPECT_FALSE(importa_tabla("ORIGEN.MDB", "01.MDB", "Formatos Impresion Documentos"));
    EXPECT_EQ(msg.textos_mostrados().size(), 1);
    EXPECT_EQ(bytes("01.MDB"), medio);
}

}  // namespace
}  // namespace tarnex::pruebas
