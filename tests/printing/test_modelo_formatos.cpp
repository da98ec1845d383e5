/*
 * Checks the rules that carry a document format between its screen form, its in-memory form and
 * its two tables, without opening a window. Most tests build or load a screen, convert it with
 * formato_de_pantalla(), store it with escribe_formato() and compare the rows, or go the other way
 * with lee_formato() and pantalla_de_formato(). The rest cover the catalogue of document kinds,
 * colours and alignment, and the lookups that step from one code to another. Each database test
 * works on the fixture's own tables.
 */
#include "EmpresaFormatos.h"

#include "core/base/EstadoPrograma.h"
#include "printing/formatos/CatalogoCampos.h"
#include "printing/formatos/LogicaFormatos.h"

using namespace tarnex;
using namespace tarnex::formatos;

namespace {

class ModeloFormatos : public pruebas::PruebaFormatos {
protected:
    // A screen of a new "Facturas de Venta" format 7.
    static PantallaFormato pantalla_base() {
        // Codes and measures are set as text, as a user would type them; the conversion to column
        // types is what the tests exercise.
        PantallaFormato p;
        p.campo(CampoCodigo) = "7";
        p.campo(CampoDescripcion) = "Factura A4";
        p.fichero = "Facturas de Venta";
        p.campo(CampoAncho) = "21";
        // One blank row per band lets tests write to row 0 directly. Blank rows are not stored, so
        // they do not disturb the expected results.
        for (Banda b : Bandas) p.banda(b).push_back(FilaBanda{});
        return p;
    }
    // Builds a row that will be stored as long as campo is not empty. The comma in "1,5" and the
    // word "Si" are screen forms, which come back from the database as 1.5 and true.
    static FilaBanda fila(const QString& campo, const QString& texto = {}) {
        FilaBanda f;
        f[0] = campo;
        f[1] = texto;
        f[2] = "1,5";
        f[6] = "10";
        f[7] = "Si";
        f[12] = "Rojo";
        return f;
    }
    // Gives one string per item with the values joined by "|". Sorting by band and line makes
    // whole lists comparable.
    QStringList items(qint32 codigo = 7) {
        return filas("SELECT [Ubicacion], [Linea], [Campo], [Texto], [Horizontal], [Tamaño], "
                     "[Negrita], [Color] FROM [Campos Impresion Documentos] WHERE [Codigo] = ? "
                     "ORDER BY [Ubicacion], [Linea]",
                     {codigo});
    }
    // A column name cannot be bound as a parameter, so it is quoted into the SQL, which also copes
    // with names containing spaces; the code is bound.
    QVariant columna(const QString& c, qint32 codigo = 7) {
        return bd->valor_consulta("SELECT " + cita_identificador(c) +
                                      " FROM [Formatos Impresion Documentos] WHERE [Codigo] = ?",
                                  {codigo});
    }
};

TEST_F(ModeloFormatos, RowsAreNumberedByGridRowAndComeBackConsecutive) {
    PantallaFormato p = pantalla_base();
    auto& cab = p.banda(Banda::Cabecera);
    // The third row has no field name, so it is skipped together with its text, but its place
    // still counts: the stored lines are 1, 2 and 4.
    cab = {fila("Numero"), fila("Texto Fijo", "Hola"), fila(""), fila("Fecha")};
    cab[2][1] = "se pierde";
    escribe_formato(*bd, formato_de_pantalla(p), true);
    EXPECT_EQ(items(), QStringList({"Cabecera|1|Numero||1.5|10|true|Rojo",
                                    "Cabecera|2|Texto Fijo|Hola|1.5|10|true|Rojo",
                                    "Cabecera|4|Fecha||1.5|10|true|Rojo"}));

    const PantallaFormato vuelta = pantalla_de_formato(*lee_formato(*bd, 7));
    ASSERT_EQ(vuelta.banda(Banda::Cabecera).size(), 3u);
    EXPECT_EQ(vuelta.banda(Banda::Cabecera)[2][0], "Fecha");
    EXPECT_EQ(vuelta.banda(Banda::Detalle).size(), 1u);   // one empty row for an empty band
    EXPECT_EQ(vuelta.banda(Banda::Detalle)[0][0], "");

    escribe_formato(*bd, formato_de_pantalla(vuelta), false);
    const QStringList una = items();
    const QStringList fila_una = filas("SELECT * FROM [Formatos Impresion Documentos]");
    EXPECT_EQ(una.last(), "Cabecera|3|Fecha||1.5|10|true|Rojo");
    // Saving again unchanged leaves the same rows.
    escribe_formato(*bd, formato_de_pantalla(pantalla_de_formato(*lee_formato(*bd, 7))), false);
    EXPECT_EQ(items(), una);
    EXPECT_EQ(filas("SELECT * FROM [Formatos Impresion Documentos]"), fila_una);
}

TEST_F(ModeloFormatos, ScreenTextsConvertToTheirColumns) {
    struct Caso {
        const char* nombre;
        // Applies one change to an otherwise valid screen, so a failure points to a single
        // conversion rule.
        std::function<void(PantallaFormato&)> cambia;
        QString columna;       // of the format row, or of the first header item with "item:"
        QVariant esperado;
    };
    // Longer than every limit tested below, the widest being 255, so each text case is really cut.
    const QString largo(300, QChar('x'));
    // Yes/No cells count as true only for the exact text "Si"; "si", "No" and an empty cell all
    // give false. Texts are cut to the column width, and a measure that cannot be read becomes 0
    // instead of stopping the save.
    const std::vector<Caso> casos = {
        {"Si es Yes", [](auto& p) { p.banda(Banda::Cabecera)[0][7] = "Si"; }, "item:Negrita", true},
        {"si es No", [](auto& p) { p.banda(Banda::Cabecera)[0][7] = "si"; }, "item:Negrita", false},
        {"No es No", [](auto& p) { p.banda(Banda::Cabecera)[0][8] = "No"; }, "item:Cursiva", false},
        {"vacio es No", [](auto& p) { p.banda(Banda::Cabecera)[0][9] = ""; }, "item:Subrayado",
         false},
        {"tamaño vacio", [](auto& p) { p.banda(Banda::Cabecera)[0][6] = ""; }, "item:Tamaño", 0},
        {"Campo a 25", [&](auto& p) { p.banda(Banda::Cabecera)[0][0] = largo; }, "item:Campo",
         largo.left(25)},
        {"Texto a 255", [&](auto& p) { p.banda(Banda::Cabecera)[0][1] = largo; }, "item:Texto",
         largo.left(255)},
        {"Alineacion a 10", [&](auto& p) { p.banda(Banda::Cabecera)[0][4] = largo; },
         "item:Alineacion", largo.left(10)},
        {"Fuente a 25", [&](auto& p) { p.banda(Banda::Cabecera)[0][5] = largo; }, "item:Fuente",
         largo.left(25)},
        {"palabra en medida", [](auto& p) { p.banda(Banda::Cabecera)[0][3] = "doce"; },
         "item:Vertical", 0.0},
        {"TextoObserva a 20", [&](auto& p) { p.campo(CampoTextoObserva) = largo; }, "TextoObserva",
         largo.left(20)},
        {"Ancho palabra", [](auto& p) { p.campo(CampoAncho) = "ancho"; }, "Ancho", 0.0},
        {"Alto vacio", [](auto& p) { p.campo(CampoAlto) = ""; }, "Alto", 0.0},
        {"Ancho con coma", [](auto& p) { p.campo(CampoAncho) = "29,7"; }, "Ancho", 29.7},
        {"Detalle en presupuesto",
         [](auto& p) {
             p.fichero = "Presupuestos de Venta";
             // The first value is the state and the second whether the option is enabled. Here it
             // is ticked but disabled, and false is stored; the invoice case further down is the
             // enabled counterpart.
             p.opcion(Opcion::Detalle) = {1, false};
         },
         "Detalle", false},
        {"casilla gris",
         [](auto& p) {
             // State 2 is the grey box and is stored as false; only 1 means ticked. Qt::CheckState
             // has these the other way round, with 2 for checked and 1 for partially checked, so
             // the values are not interchangeable.
             p.opcion(Opcion::Tamano) = {2, true};
         },
         "Pagina Predeterminada", false},
        {"casilla marcada",
         [](auto& p) {
             p.opcion(Opcion::Solo1) = {1, true};
         },
         "Cabecera Solo Pagina 1", true},
        {"Detalle en factura",
         [](auto& p) {
             p.opcion(Opcion::Detalle) = {1, true};
         },
         "Detalle", true},
        {"corte qr", [](auto& p) { p.campo(CampoQrCorte) = "35"; }, "urlQrCorte", 35},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        // Every case inserts format 7 as new, which would fail on a taken code if the previous
        // case were still there.
        bd->Execute("DELETE FROM [Formatos Impresion Documentos]");
        bd->Execute("DELETE FROM [Campos Impresion Documentos]");
        PantallaFormato p = pantalla_base();
        // Row 0 needs a field name to be stored at all; the case's change comes afterwards so that
        // it can overwrite any of these cells.
        p.banda(Banda::Cabecera)[0] = fila("Numero");
        c.cambia(p);
        escribe_formato(*bd, formato_de_pantalla(p), true);
        QVariant v;
        // The prefix is five characters long, so "item:Negrita" reads the column Negrita from the
        // items table.
        if (c.columna.startsWith("item:"))
            v = bd->valor_consulta("SELECT " + cita_identificador(c.columna.mid(5)) +
                                   " FROM [Campos Impresion Documentos] WHERE [Codigo] = 7");
        else
            v = columna(c.columna);
        // Doubles are compared with a small tolerance; the rest are compared as text, so a boolean
        // has to read "true" or "false".
        if (c.esperado.typeId() == QMetaType::Double)
            EXPECT_DOUBLE_EQ(v.toDouble(), c.esperado.toDouble());
        else
            EXPECT_EQ(v.toString(), c.esperado.toString());
    }
}

TEST_F(ModeloFormatos, ASizeThatIsNoByteRefusesTheSaveNamingItsCell) {
    // One value above the range of a byte, one word and one below it. Unlike a measure, a size in
    // words is refused, while an empty size is accepted as 0.
    for (const char* malo : {"300", "doce", "-1"}) {
        PantallaFormato p = pantalla_base();
        p.banda(Banda::Pie) = {fila("Total"), fila("Qr")};
        // The fault is in grid row 1, which the error must report as row 2, counting from one as
        // the user does.
        p.banda(Banda::Pie)[1][6] = malo;
        try {
            // The conversion itself throws, before anything touches the database.
            formato_de_pantalla(p);
            // Reached only when no exception came; without it a value that was accepted would pass
            // unnoticed.
            ADD_FAILURE() << malo;
        } catch (const ErrorCeldaFormato& e) {
            EXPECT_EQ(e.banda, Banda::Pie);
            EXPECT_EQ(e.fila, 2);
            EXPECT_EQ(e.columna, Col::Tamano);
            EXPECT_TRUE(e.mensaje().contains("Tamaño")) << e.mensaje().toStdString();
            EXPECT_TRUE(e.mensaje().contains("fila 2")) << e.mensaje().toStdString();
            EXPECT_TRUE(e.mensaje().contains("Pie")) << e.mensaje().toStdString();
        }
    }
}

TEST_F(ModeloFormatos, StoredValuesShowInTheirDisplayForm) {
    formato(7, "Factura A4", "Facturas de Venta");
    struct Caso {
        // Stored numbers show with a dot for thousands and a comma for decimals, without needless
        // zeros: 1500 gives "1.500" and 21 gives "21".
        QVariant ancho;
        const char* visto;
    } casos[] = {{21.0, "21"}, {1500.0, "1.500"}, {29.7, "29,7"}, {0.0, "0"}};
    for (const Caso& c : casos) {
        bd->Execute("UPDATE [Formatos Impresion Documentos] SET [Ancho] = ?", {c.ancho});
        EXPECT_EQ(pantalla_de_formato(*lee_formato(*bd, 7)).campo(CampoAncho), c.visto);
    }
    // Typed measures are tidied the same way, and a lone sign becomes "0". An empty measure stays
    // empty, whereas an empty numeric cell becomes "0".
    EXPECT_EQ(texto_medida("2,50"), "2,5");
    EXPECT_EQ(texto_medida("-"), "0");
    EXPECT_EQ(texto_medida("21,0"), "21");
    EXPECT_EQ(texto_medida(""), "");
    EXPECT_EQ(texto_celda_numero(""), "0");

    // QR settings saved before their columns existed show their defaults, and are stored next.
    bd->Execute("UPDATE [Formatos Impresion Documentos] SET [urlQrCorte] = NULL, "
                "[urlQrSize] = NULL, [urlQrmargen] = NULL, [Detalle] = 1");
    PantallaFormato p = pantalla_de_formato(*lee_formato(*bd, 7));
    EXPECT_EQ(p.campo(CampoQrCorte), "35");
    EXPECT_EQ(p.campo(CampoQrTamano), "100");
    EXPECT_EQ(p.campo(CampoQrMargen), "2");
    EXPECT_EQ(p.banda(Banda::Pie)[0][12], "Negro");   // an empty colour
    EXPECT_TRUE(p.opcion(Opcion::Detalle).activa);
    EXPECT_EQ(p.opcion(Opcion::Detalle).valor, 1);
    // Set after the screen was read, so p knows nothing of it. A save that wrote every column
    // would put the older value back.
    bd->Execute("UPDATE [Formatos Impresion Documentos] SET [Dos Copias Pagina] = 1");
    escribe_formato(*bd, formato_de_pantalla(p), false);
    EXPECT_EQ(columna("urlQrCorte").toInt(), 35);
    EXPECT_EQ(columna("urlQrSize").toDouble(), 100.0);
    EXPECT_EQ(columna("urlQrmargen").toDouble(), 2.0);
    EXPECT_TRUE(columna("Dos Copias Pagina").toBool());   // never written by the designer

    // An invoice option of a kind that has none shows cleared and disabled.
    bd->Execute("UPDATE [Formatos Impresion Documentos] SET [Fichero] = 'Presupuestos de Venta'");
    // Detalle is still 1 in the table, but the kind is now a quotation, so the option must show as
    // 0 and disabled whatever is stored.
    p = pantalla_de_formato(*lee_formato(*bd, 7));
    EXPECT_FALSE(p.opcion(Opcion::Detalle).activa);
    EXPECT_EQ(p.opcion(Opcion::Detalle).valor, 0);
}

TEST_F(ModeloFormatos, AFailedSaveLeavesTheStoredFormatWhole) {
    formato(7, "Factura A4", "Facturas de Venta", 3);
    const QStringList antes = items();
    FormatoDocumento f = *lee_formato(*bd, 7);
    // This change is valid and would be written if the save went column by column; it is there to
    // show that it is undone along with the failing item.
    f.fila["Descripcion"] = "Cambiada";
    // Goes straight into the in-memory format, past the cutting done by formato_de_pantalla(), so
    // the 40 characters reach the database write.
    f.banda(Banda::Cabecera).front().fija(Col::Color, QString(40, QChar('x')));   // too wide
    EXPECT_THROW(escribe_formato(*bd, f, false), ErrorTarnex);
    EXPECT_EQ(items(), antes);
    EXPECT_EQ(columna("Descripcion").toString(), "Factura A4");
    // Saving as new must not overwrite: the same content under an existing code is an error.
    EXPECT_THROW(escribe_formato(*bd, *lee_formato(*bd, 7), true), ErrorTarnex);   // code taken
}

TEST_F(ModeloFormatos, DeleteTakesTheFormatAndOnlyItsItems) {
    formato(7, "Factura A4", "Facturas de Venta", 3);
    // A second format with items of its own shows that the delete is limited by code: its two
    // header items and the one in another band must remain, 3 in all.
    formato(8, "Otra", "Facturas de Venta", 2);
    elimina_formato(*bd, 7);
    EXPECT_FALSE(existe_formato(*bd, 7));
    EXPECT_TRUE(items(7).isEmpty());
    EXPECT_EQ(items(8).size(), 3);
    EXPECT_EQ(*primer_formato(*bd), 8);
}

// The designer lists the document kinds in its own order (each rectifying invoice before the
// notes, the service report last), then the kinds that are their own table; only the invoice
// kinds offer the invoice options.
TEST(TiposFormatos, DesignerOrderAndInvoiceOptions) {
    // Needs no fixture, since the list of kinds is read without a database.
    QStringList nombres, con_opciones;
    for (const TipoDocumento& t : tipos_documento()) {
        nombres << t.nombre;
        if (t.opciones_factura) con_opciones << t.nombre;
    }
    // Only the first 14 names have their order checked here; the total of 22 is checked in the
    // next test.
    EXPECT_EQ(nombres.mid(0, 14),
              QStringList({"Presupuestos de Venta", "Facturas ProForma", "Pedidos de Clientes",
                           "Albaranes de Venta", "Facturas de Venta",
                           "Facturas Rectificativas de Venta", "Notas de Venta",
                           "Pedidos a Proveedores", "Albaranes de Compra", "Facturas de Compra",
                           "Facturas Rectificativas de Compra", "Notas de Compra",
                           "Partes de Asistencia", "Partes de Trabajo"}));
    // Purchases are not symmetric with sales: rectifying purchase invoices and purchase notes do
    // not offer these options.
    EXPECT_EQ(con_opciones, QStringList({"Facturas de Venta", "Facturas Rectificativas de Venta",
                                         "Notas de Venta", "Facturas de Compra"}));
}

TEST_F(ModeloFormatos, KindsColoursAndMoves) {
    EXPECT_EQ(tipos_documento().size(), 22u);
    // A kind's name and its table can differ: this one gets the "Cabecera " prefix, while
    // "Ingresos" is its own table.
    EXPECT_EQ(tipo_documento("Facturas de Compra")->tabla, "Cabecera Facturas de Compra");
    EXPECT_EQ(tipo_documento("Ingresos")->tabla, "Ingresos");
    EXPECT_FALSE(tipo_documento("Ingresos")->tres_bandas);
    // Names are matched with exact case and an unknown one gives a null pointer, so callers must
    // check before using the result.
    EXPECT_EQ(tipo_documento("facturas de venta"), nullptr);
    EXPECT_EQ(color_formato("Azul Claro"), QColor(0, 0, 255));
    // Colour names are case-sensitive too, and an unknown one falls back to black. "Blanco" gives
    // a light grey, not pure white.
    EXPECT_EQ(color_formato("Azul claro"), QColor(Qt::black));
    EXPECT_EQ(color_formato("Blanco"), QColor(0xC0, 0xC0, 0xC0));
    EXPECT_TRUE(alineado_derecha("Derecha"));
    EXPECT_FALSE(alineado_derecha("derecha"));
    // Codes with gaps show that stepping follows the stored formats and not code plus or minus
    // one.
    for (int c : {3, 7, 12}) formato(c, QString::number(c), "Ingresos");
    EXPECT_EQ(*formato_siguiente(*bd, 3), 7);
    EXPECT_EQ(*formato_anterior(*bd, 12), 7);
    // There is no wrapping round: past the last code the result is empty, so test it before
    // dereferencing.
    EXPECT_FALSE(formato_siguiente(*bd, 12));
    // The starting code need not exist: from 8 the search goes on to 12.
    EXPECT_EQ(*formato_desde(*bd, 8), 12);
    EXPECT_EQ(lista_formatos(*bd, "Ingresos").size(), 3u);
}

}  // namespace
