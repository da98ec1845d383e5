// The whole chain on old company files, widened codes, the default label formats and the
// imports of the update database "ACT340.MDB".

#include "BaseDatosPrueba.h"
#include "PasosPrueba.h"

#include "core/base/EstadoPrograma.h"
#include "core/config/Configuracion.h"
#include "schema/Actualizaciones.h"
#include "schema/PasoEsquema.h"
#include "schema/PasosActualizacion.h"
#include "schema/PlantillaEmpresa.h"

#include <QDate>
#include <QFile>
#include <QRegularExpression>

namespace tarnex::pruebas {
namespace {

// Bare table names for filas(); the SQL texts in the tests spell the same names inside brackets,
// which a name with spaces needs.
const QString CIE = QStringLiteral("Campos Impresion Etiquetas");
const QString FIE = QStringLiteral("Formatos Impresion Etiquetas");

// The users database and the update database are put in place before the company file is opened,
// because the assertions look for a field in the first and for rows imported from the second.
TEST_F(PasosPosteriores, WholeChainOnAnOldFileRecordsEveryKeyAndASecondOpeningChangesNothing) {
    crea_usuarios();
    act340_de_prueba();
    crea_empresa_antigua();
    EXPECT_TRUE(ComprobarEstructuraBaseDatos());
    EXPECT_TRUE(msg.textos_mostrados().isEmpty())
        << msg.textos_mostrados().join("\n").toStdString();
    EXPECT_FALSE(msg.espera_visible());

    // The expected keys come from the chain itself, so a step added to it later is covered here
    // without touching the test. Letter case is ignored in the comparison.
    const QStringList k = claves();
    for (const PasoEsquema& p : cadena_actualizacion())
        EXPECT_TRUE(k.contains(p.clave, Qt::CaseInsensitive)) << p.clave.toStdString();
    const QStringList familias = {"FormatosDocumentos340", "FormatosEtiquetas340",
                                  "FormatosFicheros340"};
    // Collects the family keys in the order claves() lists them. Comparing the whole list with
    // familias then checks that none is absent, none is recorded twice and their order is
    // documents, labels, files.
    QStringList en_orden;
    for (const QString& c : k)
        if (familias.contains(c)) en_orden << c;
    EXPECT_EQ(en_orden, familias);
    auto bd = abre();
    // The % in the pattern spans Documentos, Etiquetas or Ficheros, so the count reaches 3 when
    // the three family rows carry this date.
    EXPECT_EQ(bd->valor_consulta("SELECT COUNT(*) FROM Actualizaciones WHERE Fecha = ? AND "
                                 "[Numero Actualizacion] LIKE 'Formatos%340'",
                                 {QDate(2026, 6, 15)})
                  .toInt(),
              3);
    // One format of each family came with its item, beside the eight default labels.
    EXPECT_EQ(filas("Campos Impresion Documentos").filter(QRegularExpression("^900\\|")).size(), 1);
    // 34 default items plus the one imported with its label make 35; in the same way 8 default
    // formats plus 1 make the 9 of the next check.
    EXPECT_EQ(filas(CIE).size(), 35);
    EXPECT_EQ(filas(FIE).size(), 9);
    EXPECT_EQ(filas("Campos Impresion Ficheros").size(), 1);
    EXPECT_TRUE(campos("Usuarios", "USUARIOS.MDB").contains("firma"));
    bd->Close();

    // Two snapshots of different strictness. Equal contents could still hide a rewrite of the same
    // values, but such a write normally alters the SQLite file header, so the bytes are compared
    // as well.
    const QStringList antes = contenido();
    const QByteArray bytes_antes = bytes("01.MDB");
    // The record of messages is emptied here so that the empty registro() below speaks for the
    // second opening alone.
    msg.limpia();
    EXPECT_TRUE(ComprobarEstructuraBaseDatos());
    EXPECT_TRUE(msg.registro().empty());
    EXPECT_EQ(contenido(), antes);
    EXPECT_EQ(bytes("01.MDB"), bytes_antes);
}

TEST_F(PasosPosteriores, TemplateFromNothingWithAUsersDatabaseHoldsTheSameKeys) {
    crea_usuarios();
    // The test formats are registered before the templates are written, since the template gets
    // its imported formats from them: 8 default labels plus 1 registered give the 9 counted in
    // MODELO.MDB.
    registra_formatos_act340("prueba", 1, formatos_prueba);
    escribe_plantillas_si_faltan();
    ASSERT_TRUE(QFile::exists(ruta("ACT340.MDB")));
    ASSERT_TRUE(QFile::exists(ruta("MODELO.MDB")));
    const QStringList k = claves("MODELO.MDB");
    for (const PasoEsquema& p : cadena_actualizacion())
        EXPECT_TRUE(k.contains(p.clave, Qt::CaseInsensitive)) << p.clave.toStdString();
    // filter() keeps the keys that contain 340 anywhere, so this list also fails if a further key
    // with those digits turns up.
    EXPECT_EQ(k.filter("340"), QStringList({"FormatosDocumentos340", "FormatosEtiquetas340",
                                            "FormatosFicheros340"}));
    EXPECT_TRUE(campos("Usuarios", "USUARIOS.MDB").contains("firma"));
    EXPECT_EQ(filas(FIE, "MODELO.MDB").size(), 9);

    // A company born as a copy of the template must need no step. FicheroEmpresa is pointed at the
    // copy first, because ComprobarEstructuraBaseDatos() is called without a file name.
    QFile::copy(ruta("MODELO.MDB"), ruta("02.MDB"));
    const QByteArray antes = bytes("02.MDB");
    estado().FicheroEmpresa = "02.MDB";
    msg.limpia();
    EXPECT_TRUE(ComprobarEstructuraBaseDatos());
    EXPECT_EQ(bytes("02.MDB"), antes);
    EXPECT_TRUE(msg.registro().empty());
}

TEST_F(PasosPosteriores, WideningKeepsValuesIndexesAndPlaces) {
    // Three articles with a Null, an empty and a filled description: the three states that copying
    // rows into a widened table could confuse. They are checked one by one after the chain.
    crea_empresa_antigua([&](BaseDatos& bd) {
        bd.Execute("INSERT INTO Articulos (Referencia, Descripcion) VALUES ('A1', NULL)");
        bd.Execute("INSERT INTO Articulos (Referencia, Descripcion) VALUES ('A2', '')");
        bd.Execute("INSERT INTO Articulos (Referencia, Descripcion) VALUES ('A3', 'Tornillo')");
        for (int i = 1; i <= 3; ++i)
            bd.Execute(
                "INSERT INTO [Lineas Albaranes de Venta] (Numero, Linea, Articulo, "
                "Descripcion) VALUES (1, ?, 'A3', ?)",
                {i, QStringLiteral("Linea %1").arg(i)});
        // Wider than the step's width already: it stays so.
        bd.crea_tabla(DefTabla{"Anotaciones",
                               {DefCampo("Fichero", TipoCampo::Texto, 20, QString("")),
                                DefCampo("Codigo", TipoCampo::Texto, 30, QString("")),
                                DefCampo("Linea", TipoCampo::Largo)},
                               {DefIndice("ANO_NUM", {"Fichero", "Codigo", "Linea"}, true)}});
        // A value that fills the 30 characters exactly. Had the step cut the column or its
        // contents down, the length check near the end would count 0 rows.
        bd.Execute("INSERT INTO Anotaciones (Fichero, Codigo, Linea) VALUES ('Clientes', ?, 1)",
                   {QString(30, 'x')});
    });
    // The articles as the steps before the widening leave them.
    for (const PasoEsquema& p : cadena_actualizacion())
        if (p.numero < 10)
            ASSERT_EQ(ejecuta_paso(p), ResultadoPaso::Aplicado) << p.nombre.toStdString();
    // Taken once the steps numbered below 10 have been run by hand, so the columns and indexes
    // those steps add belong to the layout that the widening has to keep.
    const QStringList campos_articulos = campos("Articulos");
    QStringList indices_articulos;
    for (const DefIndice& i : def("Articulos").Indices)
        indices_articulos << i.Nombre + ":" + i.Campos.join(',');
    // Without this check an empty list of indexes would make the prefix comparison further down
    // pass without comparing anything.
    ASSERT_EQ(indices_articulos.size(), 3);
    ASSERT_TRUE(ComprobarEstructuraBaseDatos());

    // Each column becomes one text such as "Articulo VARCHAR(25)", so a single comparison covers
    // names, types, widths and order.
    const DefTabla cba = def("Articulos por Codigos de Barras");
    QStringList forma;
    for (const DefCampo& c : cba.Campos) forma << c.Nombre + " " + tipo_declarado(c.Tipo, c.Tamano);
    EXPECT_EQ(forma,
              QStringList({"Articulo VARCHAR(25)", "Linea INTEGER", "Codigo Barras VARCHAR(25)",
                           "Descripcion VARCHAR(60)", "Notas VARCHAR(40)"}));
    // Must stop the test on failure, because the next lines dereference the result.
    ASSERT_TRUE(cba.primer_indice());
    EXPECT_EQ(cba.primer_indice()->Nombre, "ART_CBA");
    EXPECT_EQ(cba.primer_indice()->Campos, QStringList({"Articulo", "Linea"}));
    EXPECT_TRUE(cba.primer_indice()->Primario && cba.primer_indice()->Unico);

    const DefTabla art = def("Articulos");
    QStringList indices;
    for (const DefIndice& i : art.Indices) indices << i.Nombre + ":" + i.Campos.join(',');
    // Only the first entries are compared: later steps may append indexes or columns at the end,
    // but those already there must keep their order. The names and fields of the indexes are both
    // part of the compared text.
    EXPECT_EQ(indices.mid(0, indices_articulos.size()), indices_articulos);
    EXPECT_EQ(campos("Articulos").mid(0, campos_articulos.size()), campos_articulos);
    // filas() joins the columns with bars and the reference comes first, so the pattern picks A1,
    // A2 and A3 and passes over articles with other references.
    EXPECT_EQ(filas("Articulos").filter(QRegularExpression("^A[123]\\|")).size(), 3);
    auto bd = abre();
    EXPECT_TRUE(
        bd->valor_consulta("SELECT Descripcion FROM Articulos WHERE Referencia='A1'").isNull());
    // The question is put in SQL because toString() gives an empty text for a Null too. IS NULL
    // yields 0 for the empty description, which shows it was not turned into a Null.
    EXPECT_EQ(bd->valor_consulta("SELECT Descripcion IS NULL FROM Articulos WHERE Referencia='A2'")
                  .toInt(),
              0);
    EXPECT_EQ(
        bd->valor_consulta("SELECT Descripcion FROM Articulos WHERE Referencia='A3'").toString(),
        "Tornillo");

    struct Caso {
        const char* tabla;
        const char* campo;
        int ancho;
        // Zero-based place in the table; a negative value means that the place is not checked, as
        // for Articulo Descuento.
        int posicion;
    };
    // The widths are those the columns must have after the whole chain, whether a step widened
    // them or, as for Anotaciones.Codigo with its 30, left them alone. The places show that a
    // widened column was not moved to the end of its table.
    const Caso casos[] = {
        {"Articulos", "Referencia", 25, 0},
        {"Articulos", "Descripcion", 60, 1},
        {"Articulos", "Referencia Proveedor 1", 25, 17},
        {"Articulos", "Articulo Descuento", 25, -1},
        {"Articulos Compuestos", "Articulo", 25, 0},
        {"Articulos Compuestos", "Referencia", 25, 2},
        {"Articulos Compuestos", "Descripcion", 60, 3},
        {"Anotaciones", "Codigo", 30, 1},
        {"Campos Impresion Documentos", "Texto", 255, 4},
        {"Precios Venta", "Articulo", 25, 0},
        {"Precios Compra", "Articulo", 25, 0},
        {"Articulos por Lotes", "Articulo", 25, 0},
        {"Fabricaciones", "Articulo", 25, 2},
        {"Lineas Facturas de Venta", "Articulo", 25, 2},
        {"Lineas Albaranes de Venta", "Descripcion", 250, 3},
        {"Formatos Impresion Documentos", "Fichero", 250, 2},
    };
    for (const Caso& c : casos) {
        const DefTabla t = bd->definicion_tabla(c.tabla);
        const int p = t.posicion_campo(c.campo);
        // A missing column gives a negative position, which must not reach the index into Campos
        // on the next line.
        ASSERT_GE(p, 0) << c.tabla << "." << c.campo;
        EXPECT_EQ(t.Campos[p].Tamano, c.ancho) << c.tabla << "." << c.campo;
        if (c.posicion >= 0) EXPECT_EQ(p, c.posicion) << c.tabla << "." << c.campo;
    }
    EXPECT_EQ(
        bd->valor_consulta("SELECT COUNT(*) FROM Anotaciones WHERE length(Codigo) = 30").toInt(),
        1);
    EXPECT_EQ(filas("Lineas Albaranes de Venta").size(), 3);
    // The middle one of the three seeded lines, read back to show that text and line number still
    // belong together after the widening.
    EXPECT_EQ(
        bd->valor_consulta("SELECT Descripcion FROM [Lineas Albaranes de Venta] WHERE Linea=2")
            .toString(),
        "Linea 2");
    // 250 characters fit and 251 must be refused. SQLite by itself does not enforce the length in
    // VARCHAR(n), so reading the declared width would not prove that the limit holds on writing.
    bd->Execute("UPDATE [Lineas Albaranes de Venta] SET Descripcion=? WHERE Linea=1",
                {QString(250, 'd')});
    EXPECT_THROW(bd->Execute("UPDATE [Lineas Albaranes de Venta] SET Descripcion=? WHERE Linea=2",
                             {QString(251, 'd')}),
                 ErrorTarnex);
}

// The 34 items of the eight default labels, as the label designer reads them.
QStringList items_esperados() {
    // The tail shared by the rows, with places left for font and size. For example fila(2, 4,
    // "Texto Fijo", "PVP: ", "0", "2.5") gives "2|4|Texto Fijo|PVP:
    // |0|2.5|Izquierda|Arial|10|false|false|false|0|0|Negro".
    const QString resto = "|Izquierda|%1|%2|false|false|false|0|0|Negro";
    const auto fila = [&](int cod, int linea, const char* campo, const char* texto, const char* h,
                          const char* v, const char* fuente = "Arial", int tam = 10) {
        return QStringLiteral("%1|%2|%3|%4|%5|%6").arg(cod).arg(linea).arg(campo, texto, h, v) +
               resto.arg(fuente).arg(tam);
    };
    // Labels 1 to 4 are for articles and have 3, 5, 4 and 2 items, 14 together. A price takes two
    // items at the same height: the fixed text at 0 and the amount at 1.3 to its right.
    QStringList r = {
        fila(1, 1, "Codigo Barras Code 39", "", "0", "0.5", "3 of 9 Barcode", 24),
        fila(1, 2, "Referencia", "", "0", "1.5"),
        fila(1, 3, "Descripcion", "", "0", "2"),
        fila(2, 1, "Codigo Barras Code 39", "", "0", "0.5", "3 of 9 Barcode", 24),
        fila(2, 2, "Referencia", "", "0", "1.5"),
        fila(2, 3, "Descripcion", "", "0", "2"),
        fila(2, 4, "Texto Fijo", "PVP: ", "0", "2.5"),
        fila(2, 5, "PVP 1 con IVA", "", "1.3", "2.5"),
        fila(3, 1, "Referencia", "", "0", "1"),
        fila(3, 2, "Descripcion", "", "0", "1.5"),
        fila(3, 3, "Texto Fijo", "PVP: ", "0", "2"),
        fila(3, 4, "PVP 1 con IVA", "", "1.3", "2"),
        fila(4, 1, "Referencia", "", "0", "1"),
        fila(4, 2, "Descripcion", "", "0", "1.5"),
    };
    // The four address labels share one layout of 5 items, which adds 20 to the 14 above. Codigo
    // Postal and Poblacion stand on the same line, at 0 and 1.5.
    for (int cod : {10, 20, 30, 40}) {
        r << fila(cod, 1, "Razon Social", "", "0", "0.5") << fila(cod, 2, "Domicilio", "", "0", "1")
          << fila(cod, 3, "Codigo Postal", "", "0", "1.5")
          << fila(cod, 4, "Poblacion", "", "1.5", "1.5") << fila(cod, 5, "Provincia", "", "0", "2");
    }
    return r;
}

TEST_F(PasosPosteriores, DefaultLabelsAreTheEightFormatsAndTheirItems) {
    crea_empresa_antigua();
    // Runs this one step on the old file, so the label tables hold its defaults and nothing
    // imported.
    EXPECT_EQ(paso("comprueba_campos3"), ResultadoPaso::Aplicado);
    auto bd = abre();
    auto rs = bd->OpenRecordset("SELECT * FROM [Formatos Impresion Etiquetas] ORDER BY Codigo");
    QStringList formatos;
    for (; !rs->Eof(); rs->MoveNext()) {
        formatos << rs->valor("Codigo").toString() + "|" + rs->valor("Descripcion").toString() +
                        "|" + rs->valor("Fichero").toString() + "|" +
                        rs->valor("Longitud Descripcion").toString();
        // 21 is a whole number and can be compared exactly; 29.7, 3.5 and the other measures go
        // through a tolerance, since most such decimals have no exact binary form.
        EXPECT_DOUBLE_EQ(rs->valor("Tamaño Pagina Ancho").toDouble(), 21);
        EXPECT_NEAR(rs->valor("Tamaño Pagina Alto").toDouble(), 29.7, 1e-6);
        EXPECT_NEAR(rs->valor("Tamaño Etiqueta Ancho").toDouble(), 7, 1e-6);
        EXPECT_NEAR(rs->valor("Tamaño Etiqueta Alto").toDouble(), 3.5, 1e-6);
        EXPECT_NEAR(rs->valor("Margen Pagina Superior").toDouble(), 0.9, 1e-6);
        EXPECT_NEAR(rs->valor("Margen Pagina Izquierdo").toDouble(), 0, 1e-6);
        for (const char* m :
             {"Margen Etiqueta Superior", "Margen Etiqueta Inferior", "Margen Etiqueta Izquierdo"})
            EXPECT_NEAR(rs->valor(m).toDouble(), 0.1, 1e-6) << m;
        for (const char* m :
             {"Margen Pagina Inferior", "Margen Pagina Derecho", "Margen Etiqueta Derecho",
              "Distancia Etiqueta Horizontal", "Distancia Etiqueta Vertical"})
            EXPECT_EQ(rs->valor(m).toDouble(), 0) << m;
        EXPECT_TRUE(rs->valor("Pagina Predeterminada").toBool());
        // Both checks are needed: a Null would also read as an empty text here, and the next line
        // rules it out.
        EXPECT_EQ(rs->valor("Archivo Imagen 1").toString(), "");
        EXPECT_FALSE(rs->valor("Archivo Imagen 1").isNull());
    }
    // Code, description, file and description length. The length is 40 for the article labels and
    // 0 for the address labels.
    EXPECT_EQ(formatos, QStringList({
                            "1|Cod. Barras, Referencia y Descripcion|Articulos|40",
                            "2|C.Barras,Referencia,Descripcion y Precio|Articulos|40",
                            "3|Referencia, Descripcion y Precio|Articulos|40",
                            "4|Referencia y Descripcion|Articulos|40",
                            "10|Etiqueta Clientes|Clientes|0",
                            "20|Etiqueta Proveedores|Proveedores|0",
                            "30|Etiqueta Empleados|Empleados|0",
                            "40|Etiqueta Representantes|Representantes|0",
                        }));
    QStringList items;
    auto it =
        bd->OpenRecordset("SELECT * FROM [Campos Impresion Etiquetas] ORDER BY Codigo, Linea");
    for (; !it->Eof(); it->MoveNext()) {
        QStringList f;
        // Columns are read by position, so an extra, missing or displaced column changes the
        // joined text and fails the comparison with items_esperados().
        for (int i = 0; i < it->Campos(); ++i) f << it->valor(i).toString();
        items << f.join('|');
        // The joined text cannot tell a Null from an empty one, so the items without fixed text
        // are checked here to hold an empty text.
        EXPECT_FALSE(it->valor("Texto").isNull());
    }
    EXPECT_EQ(items, items_esperados());
}

TEST_F(PasosPosteriores, LabelMeasuresComeFromTheSettingsInCentimetres) {
    struct Caso {
        const char* valor;
        double esperado;
    };
    // The setting is divided by ten: "62" becomes 6.2 and a negative "-5" is accepted as -0.5.
    // Text that is no number, and zero, fall back to the default width of 7.
    const Caso casos[] = {{"62", 6.2}, {"-5", -0.5}, {"-", 7}, {"abc", 7}, {"0", 7}};
    for (const Caso& c : casos) {
        SaveSetting("Etiquetas", "EtiTamañoEtiAncho", c.valor);
        SaveSetting("Etiquetas", "EtiMargenPagIzquierdo", "0");
        SaveSetting("Etiquetas", "EtiDistanciaHorizontal", "12");
        // Each round starts from a fresh company, because a label table that already exists keeps
        // its rows and would show the width of the round before.
        QFile::remove(ruta("01.MDB"));
        crea_empresa_antigua();
        ASSERT_EQ(paso("comprueba_campos3"), ResultadoPaso::Aplicado) << c.valor;
        auto bd = abre();
        EXPECT_NEAR(
            bd->valor_consulta("SELECT MIN([Tamaño Etiqueta Ancho]) FROM [Formatos Impresion "
                               "Etiquetas]")
                .toDouble(),
            c.esperado, 1e-6)
            << c.valor;
        // The horizontal distance is 0 in the eight formats although its setting says 12, so that
        // setting does not reach them; the left margin agrees with its setting of 0.
        EXPECT_EQ(bd->valor_consulta("SELECT COUNT(*) FROM [Formatos Impresion Etiquetas] WHERE "
                                     "[Margen Pagina Izquierdo] = 0 AND [Distancia Etiqueta "
                                     "Horizontal] = 0")
                      .toInt(),
                  8);
        bd->Close();
        // The step reads the setting without correcting it: even "abc" is still stored as it was.
        EXPECT_EQ(GetSetting("Etiquetas", "EtiTamañoEtiAncho"), c.valor);
    }
}

TEST_F(PasosPosteriores, LabelTableThatExistsKeepsItsRows) {
    // A label table with just two columns and one row of its own. The step must add neither
    // default labels nor columns to it, hence "5|Mia" below.
    crea_empresa_antigua([](BaseDatos& bd) {
        bd.crea_tabla(DefTabla{
            "Formatos Impresion Etiquetas",
            {DefCampo("Codigo", TipoCampo::Largo), DefCampo("Descripcion", TipoCampo::Texto, 40)},
            {DefIndice("FIE_COD", {"Codigo"}, true)}});
        bd.Execute("INSERT INTO [Formatos Impresion Etiquetas] VALUES (5, 'Mia')");
    });
    EXPECT_EQ(paso("comprueba_campos3"), ResultadoPaso::Aplicado);
    EXPECT_EQ(filas(FIE), QStringList({"5|Mia"}));
    // The kept label table does not end the step early: the field it adds to the document formats
    // is there.
    EXPECT_TRUE(campos("Formatos Impresion Documentos").contains("Dos Copias Pagina"));
}

TEST_F(PasosPosteriores, ImportsFollowTheirKeysAndTheFile) {
    // A recorded family key leaves that family alone.
    act340_de_prueba();
    {
        // The key is written while the company is being made, before the chain runs. The labels
        // then stay at the 8 defaults instead of 9, while documents and files still import one
        // format each.
        crea_empresa_antigua([](BaseDatos& bd) { registra_clave(bd, "FormatosEtiquetas340"); });
        ASSERT_TRUE(ComprobarEstructuraBaseDatos());
        EXPECT_EQ(filas(FIE).size(), 8);
        EXPECT_EQ(filas("Formatos Impresion Ficheros").size(), 1);
        EXPECT_EQ(
            filas("Formatos Impresion Documentos").filter(QRegularExpression("^900\\|")).size(), 1);
    }
    // Without the file nothing is imported and no family key is written; the step lands.
    QFile::remove(ruta("ACT340.MDB"));
    // The company is removed as well, since its recorded keys and imported rows would otherwise
    // carry over into the second half.
    QFile::remove(ruta("01.MDB"));
    crea_empresa_antigua();
    ASSERT_TRUE(ComprobarEstructuraBaseDatos());
    // The step's own key and the family keys are separate: the step counts as done without the
    // update database, but no family is marked as imported.
    EXPECT_TRUE(claves().contains("comprueba_campos3"));
    EXPECT_TRUE(claves().filter("340").isEmpty());
    EXPECT_EQ(filas(FIE).size(), 8);
    EXPECT_TRUE(filas("Formatos Impresion Ficheros").isEmpty());
    EXPECT_TRUE(msg.textos_mostrados().isEmpty());
}

TEST_F(PasosPosteriores, UnreadableUpdateDatabaseIsReportedAndImportsNothing) {
    struct Caso {
        const char* nombre;
        // Builds the damaged ACT340.MDB for the case; it runs after the files of the previous case
        // have been removed.
        std::function<void()> prepara;
        QStringList claves_esperadas;
    };
    const Caso casos[] = {
        {"random bytes",
         [this] {
             QFile f(ruta("ACT340.MDB"));
             // Inside a lambda this leaves the lambda only, so the failure is recorded and the
             // loop goes on with the case.
             ASSERT_TRUE(f.open(QIODevice::WriteOnly));
             f.write(QByteArray(4096, '\x5a'));
         },
         {}},
        // A file without the label tables: the other two families come in.
        {"no label tables",
         [this] {
             // Only the items table is dropped; the formats table stays. The family must still be
             // left out as a whole, so the company ends with 8 formats and not 9, and its key is
             // not written.
             act340_de_prueba();
             auto bd = abre("ACT340.MDB");
             bd->borra_tabla("Campos Impresion Etiquetas");
         },
         {"FormatosDocumentos340", "FormatosFicheros340"}},
    };
    for (const Caso& c : casos) {
        QFile::remove(ruta("ACT340.MDB"));
        QFile::remove(ruta("01.MDB"));
        c.prepara();
        crea_empresa_antigua();
        msg.limpia();
        ASSERT_TRUE(ComprobarEstructuraBaseDatos()) << c.nombre;
        // One message for each case: the damage is reported once, not once for each family or
        // table.
        EXPECT_EQ(msg.textos_mostrados().size(), 1) << c.nombre;
        // value(0) gives an empty text when no message was shown, so this line fails cleanly
        // instead of reading past the end of the list.
        EXPECT_TRUE(msg.textos_mostrados().value(0).startsWith("Se ha producido el error nº "))
            << c.nombre;
        EXPECT_EQ(claves().filter("340"), c.claves_esperadas) << c.nombre;
        EXPECT_TRUE(claves().contains("comprueba_campos3")) << c.nombre;
        // The eight default labels, nothing of the update database's.
        EXPECT_EQ(filas(FIE).size(), 8) << c.nombre;
        EXPECT_EQ(filas(CIE).size(), 34) << c.nombre;
    }
}

}  // namespace
}  // namespace tarnex::pruebas
