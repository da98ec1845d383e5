/*
 * Checks what `valor` returns for one field of a record: its text, its picture path and its
 * long-text mark. The tests insert rows through the fixture, call `valor` with a table, a key and
 * a field name, and compare the result with the exact printed string. Two optional arguments
 * choose a test print instead of a real one, and the profile of the output engine. Most
 * expectations sit in tables that a loop walks, so a new case is usually one more row plus the
 * record it reads.
 */
#include "FichasPrueba.h"

#include "core/base/EstadoPrograma.h"

#include <QTime>

namespace tarnex::pruebas {

namespace {

// One expectation: the field `campo` of the record `clave` in `tabla` must print `esperado`. The
// key is a QVariant because works use numbers and articles use text such as "A1".
struct Caso {
    const char* tabla;
    QVariant clave;
    const char* campo;
    QString esperado;
};

}  // namespace

class ValoresFicha : public PruebaFichas {};

TEST_F(ValoresFicha, RealPrintOfCompanyRelatedRecordsAndComputedFields) {
    inserta("Clientes", {{"Codigo", 9}, {"Zona", 9}});                       // a zone that is gone
    // The account is stored in four parts but prints regrouped in fours: 2100, 0418, 45 and
    // 0200051332 become "2100 0418 4502 0005 1332". Without an IBAN nothing goes before it, not
    // even a space.
    inserta("Clientes", {{"Codigo", 10}, {"Entidad", "2100"}, {"Sucursal", "0418"}, {"DC", "45"},
                         {"Cuenta", "0200051332"}});                        // no IBAN
    // A client code that leads nowhere is not the same as no client: work 2 still prints "00000"
    // as postal code and the missing-zone text with nothing before its dash.
    inserta("Obras", {{"Codigo", 2}, {"Cliente", 8}});                       // no such client
    inserta("Obras", {{"Codigo", 3}, {"Cliente", 9}});
    inserta("Obras", {{"Codigo", 4}, {"Cliente", 10}});
    // A seven-digit code shows that a whole number from the record prints as "1234567", with no
    // thousands points.
    inserta("Obras", {{"Codigo", 5}, {"Cliente", 1234567}});
    // The article gives no client to look up, so its client fields come out empty, without the
    // "00000" or the missing-zone text that work 2 gets.
    inserta("Articulos", {{"Referencia", "A1"}, {"Descripcion", "Tornillo"}});
    // The two invoices differ only in the case of the letter: "P" prints PAGADOS and "p" prints
    // DEBIDOS, so the comparison must stay case-sensitive.
    inserta("Cabecera Facturas de Venta", {{"Numero", 1}, {"Tipo Portes", "P"}});
    inserta("Cabecera Facturas de Venta", {{"Numero", 2}, {"Tipo Portes", "p"}});
    // The currency picks the pattern: 1234.5 prints "1.234,50" in currency 2, but "1.235", rounded
    // to no decimals, when the currency is null.
    inserta("Ingresos", {{"Numero Ingreso", 1}, {"Importe", 1234.5}, {"Moneda", 2}});
    inserta("Ingresos", {{"Numero Ingreso", 2}, {"Importe", 1234.5}, {"Moneda", QVariant()}});
    inserta("Ingresos", {{"Numero Ingreso", 3}, {"Importe", 200.0}, {"Moneda", 1}});
    // A null amount must give empty words, not a zero spelled out.
    inserta("Ingresos", {{"Numero Ingreso", 4}, {"Importe", QVariant()}, {"Moneda", 1}});
    // The amount of the work report is worked out from the row: 20.0 x 3.5 = 70, printed "70,00".
    inserta("Partes de Trabajo", {{"Numero Parte", 5}, {"Precio", 20.0}, {"Horas", 3.5},
                                  {"Moneda", 2}});
    // 30 December 1899 is day zero of OLE dates, the usual date part of a value that holds just a
    // time. It must not show, and the hour takes no leading zero: "9:05:03".
    inserta("ControlPersonal", {{"ID", 1}, {"Hora", QDateTime(QDate(1899, 12, 30), QTime(9, 5, 3))}});
    // Read as a plain column, 1234.5 prints "1234,5": decimal comma, no thousands point and no
    // padding zero, unlike the amount of an `Ingresos` row. The missing `Fecha Alta` of this
    // client prints as nothing.
    inserta("Clientes", {{"Codigo", 11}, {"Riesgo", 1234.5}});

    // Work 1, client 7 and the company data are not inserted above, so these rows depend on what
    // the fixture has already stored.
    const Caso casos[] = {
        {"Obras", 1, "Nombre Empresa", "Tarnex Pruebas SL"},
        {"Obras", 1, "Codigo Postal Empresa", "06011"},
        {"Obras", 1, "Registro Mercantil Empres", "Tomo 1, folio 2"},
        {"Obras", 1, "Registro Mercantil Empresa", "Tomo 1, folio 2"},
        {"Obras", 1, "Reg. Mercantil Empresa", ""},   // a record column on paper: none
        {"Obras", 1, "Razon Social Cliente", "Cliente Siete SA"},
        {"Obras", 1, "Codigo Postal Cliente", "08001"},
        {"Obras", 1, "Zona Cliente", "3 - NORTE"},
        {"Obras", 1, "IBAN Banco Cliente", "ES91"},
        {"Obras", 1, "CC Para Imprimir Cliente", "ES91 2100 0418 4502 0005 1332"},
        {"Obras", 1, "Persona Contacto Cliente", "Ana"},
        {"Obras", 1, "Persona Contacto", "Luis"},
        {"Obras", 2, "Razon Social Cliente", ""},
        {"Obras", 2, "Codigo Postal Cliente", "00000"},
        {"Obras", 2, "Zona Cliente", " -  ¡¡ NO EXISTE !! "},
        {"Obras", 3, "Zona Cliente", "9 -  ¡¡ NO EXISTE !! "},
        {"Obras", 4, "CC Para Imprimir Cliente", "2100 0418 4502 0005 1332"},
        {"Articulos", "A1", "Razon Social Cliente", ""},
        {"Articulos", "A1", "Codigo Postal Cliente", ""},
        {"Articulos", "A1", "Zona Cliente", ""},
        {"Articulos", "A1", "CC Para Imprimir Cliente", ""},
        {"Cabecera Facturas de Venta", 1, "Tipo Portes", "PAGADOS"},
        {"Cabecera Facturas de Venta", 2, "Tipo Portes", "DEBIDOS"},
        {"Obras", 1, "Tipo Portes", ""},
        {"Ingresos", 1, "Importe", "1.234,50"},
        {"Ingresos", 2, "Importe", "1.235"},
        {"Ingresos", 3, "Importe en Letra", "#DOSCIENTAS  PESETAS#"},
        {"Ingresos", 4, "Importe en Letra", ""},
        {"Ingresos", 2, "Importe en Letra", ""},   // no currency
        {"Partes de Trabajo", 5, "Importe Parte", "70,00"},
        {"Obras", 1, "Importe Parte", ""},
        {"ControlPersonal", 1, "Hora", "9:05:03"},
        {"Obras", 1, "Numero Pagina", "0"},
        // The record's own columns.
        {"Clientes", 7, "Publicidad", "Si"},
        {"Clientes", 7, "Fecha Alta", "05-03-2024"},
        {"Obras", 5, "Cliente", "1234567"},
        {"Clientes", 7, "Riesgo", "1.234"},
        {"Clientes", 11, "Riesgo", "1234,5"},
        {"Clientes", 11, "Fecha Alta", ""},
        {"Obras", 1, "No Existe", ""},
        // A key that no record has: company fields only.
        {"Obras", 99, "Nombre Empresa", "Tarnex Pruebas SL"},
        {"Obras", 99, "Nombre", ""},
        {"Obras", 99, "Razon Social Cliente", ""},
        {"Obras", 99, "Importe", ""},
    };
    // EXPECT lets the loop go on after a mismatch, and the message names table, key and field, so
    // one run reports every wrong row.
    for (const Caso& c : casos)
        EXPECT_EQ(valor(c.tabla, c.clave, c.campo).texto, c.esperado)
            << c.tabla << " " << c.clave.toString().toStdString() << " " << c.campo;
}

// The company keeps an empty postal code as 0: its block prints nothing there, not "00000".
TEST_F(ValoresFicha, CompanyPostalCodeGoesStraightToItsPatternAndAnEmptyOnePrintsNothing) {
    // Hides the outer `Caso` within this test. The stored value is a QVariant so that a null can
    // be tried beside a 0.
    struct Caso {
        QVariant guardado;
        const char* impreso;
    };
    // Codes are padded to five digits, so 1001 prints "01001", while 0 and null both print
    // nothing.
    for (const Caso& c : {Caso{0, ""}, Caso{QVariant(), ""}, Caso{1001, "01001"}, Caso{48015, "48015"}}) {
        // The company row changes on each turn, so `valor` has to read it again: a value kept from
        // the earlier turns would make the 1001 case print nothing.
        empresa_datos({{"Codigo Postal", c.guardado}});
        EXPECT_EQ(valor("Obras", 1, "Codigo Postal Empresa").texto, c.impreso) << c.guardado.toString().toStdString();
    }
}

TEST_F(ValoresFicha, AmountInTheOtherCurrencyStartsFromTheRecordsOwnCurrency) {
    EstadoPrograma& e = estado();
    e.MonedaPrincipal = 1;
    // At 166.386 pesetas per euro, 166386 / 166.386 = 1000, printed "1.000,00". The next row goes
    // the other way: 60.1 x 166.386 = 9999.80, printed "10.000" without decimals.
    inserta("Ingresos", {{"Numero Ingreso", 1}, {"Importe", 166386.0}, {"Moneda", 1}});
    inserta("Ingresos", {{"Numero Ingreso", 2}, {"Importe", 60.1}, {"Moneda", 2}});
    inserta("Ingresos", {{"Numero Ingreso", 3}, {"Importe", 166386.0}, {"Moneda", QVariant()}});
    EXPECT_EQ(valor("Ingresos", 1, "Importe en Euros").texto, "1.000,00");
    // Euros in a peseta company become pesetas, not euros divided again.
    EXPECT_EQ(valor("Ingresos", 2, "Importe en Euros").texto, "10.000");
    // A null currency counts as the main one, here 1, so the result equals that of the first row.
    EXPECT_EQ(valor("Ingresos", 3, "Importe en Euros").texto, "1.000,00");
    // With a rate of 0 there is no conversion and no division: the amount comes back as it is.
    // "166.386" is here the whole number 166386 with its thousands point, not the rate.
    e.RelacionMonedas = 0;
    EXPECT_EQ(valor("Ingresos", 1, "Importe en Euros").texto, "166.386");
}

// Converted at the exact rate: at 166,386 in single precision these printed 99.831.604 and
// 291.258,35.
TEST_F(ValoresFicha, AmountInTheOtherCurrencyIsConvertedToTheCent) {
    estado().MonedaPrincipal = 1;
    // The exact results lie close enough to a rounding edge to show a small error in the rate:
    // 600000.02 x 166.386 = 99831603.33, and 48461313 / 166.386 = 291258.357, which rounds to
    // 291.258,36.
    struct Caso {
        double importe;
        int moneda;
        const char* impreso;
    } casos[] = {{600000.02, 2, "99.831.603"}, {48461313, 1, "291.258,36"}, {1234567.89, 2, "205.414.813"}};
    // Counting up from 10 gives the rows the numbers 11, 12 and 13, so no two share a key.
    int n = 10;
    for (const Caso& c : casos) {
        inserta("Ingresos", {{"Numero Ingreso", ++n}, {"Importe", c.importe}, {"Moneda", c.moneda}});
        EXPECT_EQ(valor("Ingresos", n, "Importe en Euros").texto, c.impreso) << c.importe;
    }
}

TEST_F(ValoresFicha, TestPrintShowsPlaceholdersButTheCompanysRealData) {
    // Key 0 is used with the test flag set, so the texts come from the kind of field and not from
    // a row. An unknown column gives forty "X" here, though it prints nothing in a real print. The
    // company name stays real with key 0 and with key 1.
    const Caso casos[] = {
        {"Obras", 0, "Razon Social Cliente", QString(250, 'X')},
        {"Obras", 0, "IBAN Banco Cliente", "XXXX"},
        {"Obras", 0, "CC Para Imprimir Cliente", "XXXX XXXX XXXX XXXX XXXX XXXX"},
        {"Obras", 0, "Codigo Postal Cliente", "99999"},
        {"Obras", 0, "Zona Cliente", "99"},
        {"Obras", 0, "Nombre Caja", QString(40, 'X')},
        {"Obras", 0, "Hora", "99:99:99"},
        {"Obras", 0, "Tipo Portes", "XXXXXXX"},
        {"Obras", 0, "Codigo Postal", "99999"},
        {"Obras", 0, "Numero Pagina", "99"},
        {"Obras", 0, "Importe", "99999,99"},
        {"Obras", 0, "Importe Parte", "99999,99"},
        {"Obras", 0, "Importe en Letra", QString(40, 'X')},
        {"Obras", 0, "Importe en Euros", "99999999"},
        {"Obras", 0, "Observaciones", QString(40, 'X')},   // memo
        {"Obras", 0, "Cliente", "XXXX"},                   // Long
        {"Obras", 0, "Nombre", QString(40, 'X')},
        {"Obras", 0, "No Existe", QString(40, 'X')},
        {"Obras", 0, "Nombre Empresa", "Tarnex Pruebas SL"},
        {"Obras", 1, "Nombre Empresa", "Tarnex Pruebas SL"},
    };
    for (const Caso& c : casos)
        EXPECT_EQ(valor(c.tabla, c.clave, c.campo, true).texto, c.esperado) << c.campo;
}

TEST_F(ValoresFicha, MemoColumnIsMarkedForTheWrapOnlyInARealPrint) {
    // The memo text comes back in one piece. `largo` is what tells the caller that it has to be
    // wrapped.
    const ValorCampo real = valor("Obras", 1, "Observaciones");
    EXPECT_EQ(real.texto, "abc def ghij");
    EXPECT_TRUE(real.largo);
    // In a test print the memo is a short placeholder, so the mark stays off.
    EXPECT_FALSE(valor("Obras", 0, "Observaciones", true).largo);
    EXPECT_FALSE(valor("Obras", 1, "Nombre").largo);
}

TEST_F(ValoresFicha, PictureFieldsNameTheRecordsOwnPictureWhateverTheirName) {
    inserta("Articulos", {{"Referencia", "A1"}, {"Archivo Imagen", "fotos/a1.png"}});
    for (const char* campo : {"Imagen Articulo", "Imagen Cliente", "Imagen Representante"}) {
        const ValorCampo v = valor("Articulos", "A1", campo);
        // ASSERT and not EXPECT: the next check dereferences the optional, which is undefined
        // behaviour when it is empty.
        ASSERT_TRUE(v.imagen) << campo;
        EXPECT_EQ(*v.imagen, "fotos/a1.png");
        EXPECT_EQ(v.texto, "");
    }
    // The test print seeks the key it is given; a table without pictures has none to draw.
    EXPECT_EQ(valor("Articulos", "0", "Imagen Articulo", true).imagen, QString());
    // Comparing with QString() requires an optional that holds an empty path. An optional without
    // a value would fail, because the field still counts as a picture.
    EXPECT_EQ(valor("Zonas", 3, "Imagen Cliente").imagen, QString());
}

TEST_F(ValoresFicha, ATableTheFileDoesNotHoldHasNoRecord) {
    // The format's table is only ever a name the schema holds: anything else finds nothing.
    const QString hostil = QStringLiteral("Clientes]; DELETE FROM [Clientes");
    EXPECT_EQ(valor(hostil, 7, "Razon Social").texto, "");
    // The company block does not depend on the record, so it prints even when the table is
    // unknown.
    EXPECT_EQ(valor(hostil, 7, "Nombre Empresa").texto, "Tarnex Pruebas SL");
    // Client 7 is still there, so the text after the bracket in the table name was not run as SQL.
    EXPECT_EQ(filas("SELECT [Codigo] FROM [Clientes] WHERE [Codigo] = 7").size(), 1);
}

// The engines differ only in these rows; everything else is shared.
TEST_F(ValoresFicha, ProfilesDifferOnlyWhereTheirTableSays) {
    // With main currency 1, the 60.1 in currency 2 below tells two rules apart: the card and label
    // profiles multiply and print "10.000", while the header profiles divide whatever the
    // currency, 60.1 / 166.386 = 0.36.
    estado().MonedaPrincipal = 1;
    inserta("Obras", {{"Codigo", 6}, {"Nombre", "Almacén"}, {"Archivo Imagen", "obra.png"}});
    inserta("Obras", {{"Codigo", 2}, {"Cliente", 7}, {"Nombre", "Otra"}});
    // A record with a work code: a card of a table that has an `Obra` column.
    inserta("Partes de Trabajo", {{"Numero Parte", 8}, {"Obra", 6}});
    inserta("Ingresos", {{"Numero Ingreso", 1}, {"Importe", 60.1}, {"Moneda", 2}});
    // What one profile must print. The members ending in `_prueba` are results of a test print,
    // the others of a real one.
    struct Fila {
        Perfil perfil;
        QString zona, reg, obra, euros, importe_prueba, sin_columna_prueba, entero_prueba;
        bool imagen;
    };
    const QString x40(40, 'X');
    const Fila filas_perfil[] = {
        {Perfil::CabeceraImpresora, "03 - NORTE", "Tomo 1, folio 2", "Almacén", "0,36", "999,99", "",
         "XXXX", false},
        {Perfil::CabeceraHtml, "03 - NORTE", "Tomo 1, folio 2", "Almacén", "0,36", "99999,99", "",
         "999", false},
        {Perfil::FichaImpresora, "3 - NORTE", "", "", "10.000", "99999,99", x40, "XXXX", true},
        {Perfil::FichaHtml, "3 - NORTE", "Tomo 1, folio 2", "Almacén", "10.000", "99999,99", x40,
         "XXXX", true},
        {Perfil::FichaPdf, "3 - NORTE", "", "", "10.000", "99999,99", x40, "XXXX", true},
        {Perfil::EtiquetaImpresora, "3 - NORTE", "", "", "10.000", "99999,99", "", "XXXX", true},
        {Perfil::EtiquetaHtml, "3 - NORTE", "Tomo 1, folio 2", "Almacén", "10.000", "99999,99", "",
         "XXXX", true},
    };
    for (const Fila& f : filas_perfil) {
        // The number of the profile serves just to tell in a failure message which row was wrong.
        const int n = static_cast<int>(f.perfil);
        EXPECT_EQ(valor("Obras", 2, "Zona Cliente", false, f.perfil).texto, f.zona) << n;
        EXPECT_EQ(valor("Obras", 2, "Reg. Mercantil Empresa", false, f.perfil).texto, f.reg) << n;
        EXPECT_EQ(valor("Partes de Trabajo", 8, "Nombre Obra", false, f.perfil).texto, f.obra) << n;
        EXPECT_EQ(valor("Ingresos", 1, "Importe en Euros", false, f.perfil).texto, f.euros) << n;
        // Here an empty optional is a valid answer: the header profiles do not treat this name as
        // a picture, so `has_value` is compared and not the path.
        EXPECT_EQ(valor("Obras", 6, "Imagen Obra", false, f.perfil).imagen.has_value(), f.imagen)
            << n;
        EXPECT_EQ(valor("Obras", 0, "Importe", true, f.perfil).texto, f.importe_prueba) << n;
        EXPECT_EQ(valor("Obras", 0, "No Existe", true, f.perfil).texto, f.sin_columna_prueba) << n;
        EXPECT_EQ(valor("Obras", 0, "Cliente", true, f.perfil).texto, f.entero_prueba) << n;
    }
    // A label sheet tries the works' remarks with forty "X"; the printer has no such field.
    EXPECT_EQ(valor("Obras", 0, "Observaciones Obra", true, Perfil::EtiquetaHtml).texto,
              QString(40, 'X'));
    EXPECT_EQ(valor("Obras", 0, "Observaciones Obra", true, Perfil::EtiquetaImpresora).texto, "");
}

}  // namespace tarnex::pruebas
