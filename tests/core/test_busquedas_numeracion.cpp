/*
 * Exercises key look-ups, field updates, combo filling, document numbering and user rights against
 * databases that each test builds for itself. The functions under test take a table name and no
 * connection, so a test prepares or checks rows through its own handle and calls the function on
 * the same data. Failures surface in two ways: most functions leave a message in msg and return an
 * empty or false result, while siguiente_numero throws ErrorTarnex. The base SetUp has to run
 * before the company is created.
 */
#include "BaseDatosPrueba.h"
#include "PruebaTarnex.h"
#include "SqliteDirecta.h"
#include "core/widgets/ControlesDatos.h"
#include "core/data/BusquedasClave.h"
#include "core/data/NumeracionDocumentos.h"
#include "core/data/PermisosUsuario.h"
#include "core/base/EstadoPrograma.h"
#include "core/text/Formato.h"

#include <QComboBox>
#include <QFile>

using namespace tarnex;
using namespace tarnex::pruebas;

namespace {

// Tests append the number and a dot, as in "3163.", so a longer number with the same first digits
// does not match.
const QString error_estandar = QStringLiteral("Se ha producido el error nº ");

}  // namespace

// The rows overlap on purpose: A100 is an article code and also the supplier reference of B200,
// and the clients' order by code is the reverse of their order by name.
class Busquedas : public PruebaTarnex {
protected:
    void SetUp() override {
        PruebaTarnex::SetUp();
        bd = crea_empresa();
        // Stock and Familia hold the same 1500, one as a real and one as a whole number, so a
        // difference in the text shown can only come from the type.
        inserta(*bd, "Articulos",
                {{"Referencia", "A100"},
                 {"Descripcion", "Tornillo"},
                 {"Referencia Proveedor 1", "P-7"},
                 {"Stock", 1500.0},
                 {"Familia", 1500}});
        inserta(*bd, "Articulos",
                {{"Referencia", "B200"},
                 {"Descripcion", "Arandela"},
                 {"Referencia Proveedor 1", "A100"}});
        inserta(*bd, "Articulos", {{"Referencia", "C300"}, {"Descripcion", "Tuerca"}});
        inserta(*bd, "Clientes", {{"Codigo", 3}, {"Razon Social", "Zapatos López"}});
        inserta(*bd, "Clientes", {{"Codigo", 8}, {"Razon Social", "Bares Pepe"}});
    }
    std::shared_ptr<BaseDatos> bd;
};

TEST_F(Busquedas, DescripcionCodigoShowsValuesAndMarksMissingCodes) {
    EXPECT_EQ(descripcion_codigo("Articulos", "A100", "Descripcion"), "Tornillo");
    // The key matches whatever its case, and the text repeats it as the caller gave it, not as it
    // is stored.
    EXPECT_EQ(descripcion_codigo("Articulos", "a100", "Descripcion", true), "a100 - Tornillo");
    EXPECT_EQ(descripcion_codigo("Articulos", "A100", "Stock"), "1.500");  // a real number, grouped
    EXPECT_EQ(descripcion_codigo("Articulos", "A100", "Familia"), "1500");  // a whole number
    EXPECT_EQ(descripcion_codigo("Clientes", 8, "Razon Social"), "Bares Pepe");
    EXPECT_EQ(descripcion_codigo("Clientes", "8", "Razon Social"), "Bares Pepe");  // typed text key
    // With both flags on, the separator " - " meets the blank that opens the mark, hence the two
    // blanks after the hyphen.
    struct {
        bool con_codigo, marca;
        const char* esperado;
    } casos[] = {{true, true, "X9 -  ¡¡ NO EXISTE !! "},
                 {true, false, "X9"},
                 {false, true, " ¡¡ NO EXISTE !! "},
                 {false, false, ""}};
    for (const auto& c : casos)
        EXPECT_EQ(descripcion_codigo("Articulos", "X9", "Descripcion", c.con_codigo, c.marca),
                  c.esperado);
    // A key that cannot be a value of the key field is simply not there, and so is a missing
    // record asked for a field the table lacks.
    EXPECT_EQ(descripcion_codigo("Clientes", "abc", "Razon Social", true, true), "abc -  ¡¡ NO EXISTE !! ");
    EXPECT_EQ(descripcion_codigo("Articulos", "X9", "NoHay", true, true), "X9 -  ¡¡ NO EXISTE !! ");
    // Read afresh each time, also after the record changed.
    bd->Execute("UPDATE [Clientes] SET [Razon Social] = 'Bares Pepa' WHERE [Codigo] = 8");
    EXPECT_EQ(descripcion_codigo("Clientes", 8, "Razon Social"), "Bares Pepa");
    // Failures are passed over without a message.
    EXPECT_EQ(descripcion_codigo("NoHay", "A100", "Descripcion", true, true), "");
    // Here the record exists and only the field is missing, which gives an empty text; the absent
    // X9 asked for the same field gets the mark.
    EXPECT_EQ(descripcion_codigo("Articulos", "A100", "NoHay"), "");
    EXPECT_TRUE(msg.registro().empty());
}

// Another copy of the program changes the table between two look-ups: the second reads the field
// as the table now defines it, not as this connection last knew it.
TEST_F(Busquedas, DescripcionCodigoFollowsAnotherProgramsChangeOfTheTable) {
    ASSERT_EQ(descripcion_codigo("Articulos", "A100", "Descripcion"), "Tornillo");
    {
        SqliteDirecta otro(bd->Name(), true);
        // The old text moves to another name and a date column takes over the old one. A look-up
        // that kept the earlier definition would treat the new value as text.
        otro.ejecuta("ALTER TABLE [Articulos] RENAME COLUMN [Descripcion] TO [Descripcion Vieja]");
        otro.ejecuta("ALTER TABLE [Articulos] ADD COLUMN [Descripcion] DATETIME");
        otro.ejecuta("UPDATE [Articulos] SET [Descripcion] = '2024-05-06' WHERE [Referencia] = 'A100'");
    }
    // The other connection stored plain text, so getting it in the program's date format proves
    // that the new column type was used.
    EXPECT_EQ(descripcion_codigo("Articulos", "A100", "Descripcion"), formatea(QDate(2024, 5, 6)));
    EXPECT_EQ(descripcion_codigo("Articulos", "A100", "Descripcion Vieja"), "Tornillo");
    EXPECT_TRUE(msg.registro().empty());
}

TEST_F(Busquedas, ExistenceByKeyOrByTheStartOfIt) {
    EXPECT_TRUE(existe_registro("Articulos", "b200"));
    // Without the third argument the whole key must match; "B2" is only the start of B200.
    EXPECT_FALSE(existe_registro("Articulos", "B2"));
    EXPECT_TRUE(existe_registro("Articulos", "B2", true));
    EXPECT_TRUE(existe_registro("Clientes", 3));
    EXPECT_TRUE(msg.registro().empty());
    EXPECT_FALSE(existe_registro("NoHay", 1));
    // Unlike descripcion_codigo, a table that cannot be read is reported to the user here, besides
    // giving false.
    EXPECT_TRUE(msg.ultimo().texto.startsWith(error_estandar));
}

TEST_F(Busquedas, NextValueOfTheFirstIndex) {
    // The search runs over the names and returns the code of the first one at or after the text,
    // ignoring case: "bar" comes just before "Bares Pepe", code 8.
    EXPECT_EQ(valor_siguiente("Clientes", "bar"), "8");
    // One letter past "Bares Pepe", so the next name is "Zapatos López", code 3.
    EXPECT_EQ(valor_siguiente("Clientes", "Bares Pepf"), "3");
    EXPECT_EQ(valor_siguiente("Clientes", "zz"), "");
    // An exact match counts as the next value; it is not skipped.
    EXPECT_EQ(valor_siguiente("Articulos", "Arandela"), "B200");
}

TEST_F(Busquedas, ArticleReferenceByCodeThenSupplierReference) {
    EXPECT_EQ(referencia_articulo("C300"), "C300");
    EXPECT_EQ(referencia_articulo("P-7"), "A100");   // a supplier's reference
    // Searching supplier references first would give B200, which carries A100 as its reference.
    EXPECT_EQ(referencia_articulo("A100"), "A100");  // an article code wins over a reference
    // A text that matches neither comes back unchanged, not empty.
    EXPECT_EQ(referencia_articulo("otra cosa"), "otra cosa");
}

TEST_F(Busquedas, FieldUpdatesChangeTheRecordsOfTheKeyOnly) {
    actualiza_campo("Articulos", "A100", "Stock", 12.5);
    EXPECT_EQ(bd->valor_consulta("SELECT Stock FROM Articulos WHERE Referencia='A100'").toDouble(),
              12.5);
    actualiza_campo("Articulos", "NOESTA", "Stock", 1);
    EXPECT_TRUE(msg.registro().empty());
    // The total is still that of A100 alone; a row created for NOESTA would make it 13.5.
    EXPECT_EQ(bd->valor_consulta("SELECT sum(Stock) FROM Articulos").toDouble(), 12.5);

    // Two lines share one invoice number, so the number alone stands for several records.
    for (int linea : {1, 2})
        inserta(*bd, "Lineas Facturas de Venta", {{"Numero", 2400001}, {"Linea", linea}});
    inserta(*bd, "Lineas Facturas de Venta", {{"Numero", 2400002}, {"Linea", 1}});
    // The price is text with a decimal comma. Both lines receive 3.25, which gives the sum of 6.5
    // below.
    actualiza_campo("Lineas Facturas de Venta", 2400001, "Precio", "3,25", true);
    EXPECT_EQ(bd->valor_consulta(
                    "SELECT sum(Precio) FROM [Lineas Facturas de Venta] WHERE Numero=2400001")
                  .toDouble(),
              6.5);
    EXPECT_EQ(
        bd->valor_consulta("SELECT Precio FROM [Lineas Facturas de Venta] WHERE Numero=2400002")
            .toDouble(),
        0.0);

    // A value that does not fit is refused with the standard message; nothing changes.
    actualiza_campo("Articulos", "A100", "Descripcion", QString(61, 'x'));
    EXPECT_TRUE(msg.ultimo().texto.startsWith(error_estandar + "3163."));
    // The long text is not cut to fit; the old one stays whole.
    EXPECT_EQ(descripcion_codigo("Articulos", "A100", "Descripcion"), "Tornillo");
}

TEST_F(Busquedas, TableReadersFillCombos) {
    EXPECT_EQ(texto_registro("Datos Empresa", "Nombre"), "Empresa de Pruebas");
    EXPECT_EQ(texto_registro("Datos Empresa", "Nombre", true), "  - Empresa de Pruebas");
    QComboBox combo;
    carga_campos_tabla_combo(&combo, "Clientes");
    EXPECT_EQ(combo.count(), 5);
    EXPECT_EQ(combo.currentText(), "Codigo");
    carga_combo_tabla(&combo, "Clientes", "Codigo", "Razon Social", "[Todos]");
    ASSERT_EQ(combo.count(), 3);
    // Rows come by code; by name, Bares Pepe would be first.
    EXPECT_EQ(combo.itemText(1), "3 - Zapatos López");
    EXPECT_EQ(combo.itemText(2), "8 - Bares Pepe");
    bd->Execute("DELETE FROM Clientes");
    carga_combo_tabla(&combo, "Clientes", "Codigo", "Razon Social", "[Todos]");
    // An empty table still leaves the extra entry, and it is selected.
    EXPECT_EQ(combo.count(), 1);
    EXPECT_EQ(combo.currentText(), "[Todos]");
}

class Numeracion : public PruebaTarnex {
protected:
    void SetUp() override {
        PruebaTarnex::SetUp();
        bd = crea_empresa();
    }
    // Inserts bare header rows, in the order given, with nothing but the number filled in.
    void numeros(std::initializer_list<qint64> lista) {
        for (qint64 n : lista)
            bd->Execute("INSERT INTO [Cabecera Facturas de Venta] (Numero) VALUES (?)", {n});
    }
    std::shared_ptr<BaseDatos> bd;
    const QString cabecera = QStringLiteral("Cabecera Facturas de Venta");
};

TEST_F(Numeracion, CountersFollowTheHighestNumberOfTheirSeriesOnly) {
    // A number is the series times 100000 plus a counter, and only the counter is returned, padded
    // to five digits. Series 99 stands for plain numbering, without series or padding.
    EXPECT_EQ(siguiente_numero(cabecera, 0, 24), "00001");
    EXPECT_EQ(siguiente_numero(cabecera, 0, 99), "1");
    for (int c = 1; c <= 17; ++c) numeros({2400000 + c});
    // The gap between 3 and 30 is not filled: the next counter of series 25 is 31.
    numeros({2500003, 2500030});
    EXPECT_EQ(siguiente_numero(cabecera, 0, 24),
              "00018");  // a higher counter of series 25 does not count
    EXPECT_EQ(siguiente_numero(cabecera, 0, 25), "00031");
    EXPECT_EQ(siguiente_numero(cabecera, 0, 26), "00001");
    EXPECT_EQ(siguiente_numero(cabecera, 0, 99), "2500031");  // plain: the highest of all plus one
    // 500007 is counter 7 of series 5, while 99998 and 12 both fall in series 0, whose highest
    // decides.
    numeros({500007, 99998, 12});
    EXPECT_EQ(siguiente_numero(cabecera, 0, 5), "00008");  // 0500000 to 0599999
    EXPECT_EQ(siguiente_numero(cabecera, 0, 0), "99999");  // 0000000 to 0099999
    EXPECT_EQ(siguiente_numero(cabecera, 7, 24), "1");     // a filter reads nothing
}

TEST_F(Numeracion, AFullSeriesAndAnUnreadableTableAreRefused) {
    // Counter 99999 is the last of series 24; one more would be 2500000, which belongs to series
    // 25.
    numeros({2499999});
    try {
        siguiente_numero(cabecera, 0, 24);
        FAIL() << "a full series gave a number";
    } catch (const ErrorTarnex& e) {
        EXPECT_EQ(e.numero(), errores::SinNumeroLibre);
        EXPECT_TRUE(e.descripcion().contains("La serie 24 está completa"))
            << e.descripcion().toStdString();
    }
    // The full series does not spill into its neighbour, which still starts at 1.
    EXPECT_EQ(siguiente_numero(cabecera, 0, 25), "00001");
    // An unreadable table must not pass for an empty one, whose answer would be a valid first
    // number.
    EXPECT_THROW(siguiente_numero("NoHay", 0, 24), ErrorTarnex);
    EXPECT_THROW(siguiente_numero("NoHay", 0, 99), ErrorTarnex);
}

TEST_F(Numeracion, PlainNumberingTakesTheLastKeyOfTheFirstIndex) {
    inserta(*bd, "Clientes", {{"Codigo", 41}});
    // Inserted after 41 but lower, so the result depends on key order and not on the order of
    // entry.
    inserta(*bd, "Clientes", {{"Codigo", 9}});
    EXPECT_EQ(siguiente_numero("Clientes", 0, 99), "42");
    inserta(*bd, "Articulos", {{"Referencia", "0041"}});
    // The text key is read as a number, and its leading zeros are lost: "0041" gives 42.
    EXPECT_EQ(siguiente_numero("Articulos", 0, 99), "42");
    inserta(*bd, "Articulos", {{"Referencia", "TORNILLO"}});
    // "TORNILLO" sorts after "0041" and is now the last key; as it is not a number, it is returned
    // as it stands.
    EXPECT_EQ(siguiente_numero("Articulos", 0, 99), "TORNILLO");
}

// No company is created here; the test needs only the users' database.
class Permisos : public PruebaTarnex {};

TEST_F(Permisos, RightsAreReadFromTheUserRowOnEveryCheck) {
    auto usuarios = crea_usuarios();
    // The list names the rights granted; LUIS receives none.
    inserta_usuario(*usuarios, "ANA", {"C72", "C11"});
    inserta_usuario(*usuarios, "LUIS", {});
    usuarios->Execute("UPDATE Usuarios SET C41 = NULL WHERE Usuario = 'LUIS'");
    estado().ClaveBaseDatos = "secreta";
    EXPECT_TRUE(permiso_usuario("ANA", "C72"));
    EXPECT_TRUE(permiso_usuario("ana", "c11"));
    EXPECT_FALSE(permiso_usuario("ANA", "C73"));
    EXPECT_FALSE(permiso_usuario("LUIS", "C72"));
    EXPECT_FALSE(permiso_usuario("LUIS", "C41"));  // Null reads No
    // A name without a row has no rights, and that is not an error.
    EXPECT_FALSE(permiso_usuario("[Ningun Usuario Activo]", "C72"));
    EXPECT_TRUE(msg.registro().empty());
    // A change of rights applies to the next check.
    usuarios->Execute("UPDATE Usuarios SET C72 = 0 WHERE Usuario = 'ANA'");
    EXPECT_FALSE(permiso_usuario("ANA", "C72"));

    EXPECT_TRUE(existe_en_usuarios("Usuarios", "luis"));
    EXPECT_FALSE(existe_en_usuarios("Usuarios", "PEPE"));

    EXPECT_FALSE(permiso_usuario("ANA", "C999"));
    EXPECT_TRUE(msg.ultimo().texto.startsWith(error_estandar + "3265."));
    for (const char* no_es_derecho : {"Usuario", "Nombre"}) {   // text columns grant nothing
        // Emptied on each round, so the message checked belongs to this column.
        msg.limpia();
        EXPECT_FALSE(permiso_usuario("ANA", no_es_derecho));
        EXPECT_TRUE(msg.ultimo().texto.startsWith(error_estandar + "13."));
    }
    msg.limpia();
    usuarios->Close();
    QFile::remove(ruta("USUARIOS.MDB"));
    // ANA still held C11, so the refusal comes from the missing file: rights that cannot be read
    // are denied.
    EXPECT_FALSE(permiso_usuario("ANA", "C11"));
    EXPECT_TRUE(msg.ultimo().texto.startsWith(error_estandar + "3024."));

    estado().UsuarioActual = "ANA";
    muestra_sin_permiso();
    EXPECT_EQ(msg.ultimo().texto, "El usuario actual ANA no tiene acceso a esta opción.");
    EXPECT_EQ(msg.ultimo().icono, Icono::Critico);
}
