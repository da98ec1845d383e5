/*
 * Tests comprueba_campos0 and comprueba_campos, two steps that bring an old company file to a
 * later set of tables and fields. The tests build an old-shape file, often with a few rows or
 * fields changed beforehand, run one or both steps and read the structure and the values back. The
 * order of the fields is checked as well as their presence. Errors reach the user as messages in
 * msg rather than as a returned result, so an empty list of shown texts is the sign that a run
 * went well.
 */
#include "EsquemaPrueba.h"

#include "core/base/EstadoPrograma.h"
#include "schema/ComprobacionCampos.h"
#include "schema/PasoEsquema.h"
#include "schema/TablasBase.h"

#include <QFileInfo>

namespace tarnex::pruebas {
namespace {

class PasosCampos : public PruebaEsquema {
protected:
    // Always in this order, the one the expected field lists were written for.
    void ejecuta_dos_pasos() {
        comprueba_campos0();
        comprueba_campos();
    }
};

// What the two steps leave at the end of each table of an old-shape file, in order.
TEST_F(PasosCampos, OldShapeFileGetsEveryBlocksTablesAndFieldsInOrder) {
    crea_empresa_antigua();
    ejecuta_dos_pasos();
    EXPECT_TRUE(msg.textos_mostrados().isEmpty()) << msg.textos_mostrados().join("\n").toStdString();
    // The keys are sorted because only their presence matters here, not the order in which they
    // were recorded.
    QStringList hechas = claves();
    hechas.sort();
    EXPECT_EQ(hechas, QStringList({"comprueba_campos", "comprueba_campos0"}));

    const QString libres[] = {"Campo Libre 1", "Campo Libre 2", "Campo Libre 3"};
    struct Caso {
        const char* tabla;
        // The end of the table's field list, not the whole of it.
        QStringList ultimos;
    } casos[] = {
        {"Articulos por Numeros de Serie", {"Articulo", "Linea", "Numero Serie", "Descripcion", "Notas"}},
        {"Articulos por Codigos de Barras", {"Articulo", "Linea", "Codigo Barras", "Descripcion", "Notas"}},
        {"Representantes", {"Web", libres[0], libres[1], libres[2]}},
        {"Proveedores", {libres[0], libres[1], libres[2]}},
        {"Clientes", {libres[0], libres[1], libres[2]}},
        {"Formatos Impresion Documentos",
         {"Archivo Imagen 2", "Horizontal Imagen 2", "Vertical Imagen 2", "Archivo Imagen 3",
          "Horizontal Imagen 3", "Vertical Imagen 3", "Cabecera Solo Pagina 1",
          "Ordenar Articulos", "Impresion Horizontal", "Pagina Predeterminada", "Sin Cabecera"}},
        {"Campos Impresion Ficheros", {"FinHorizontal", "FinVertical", "Color"}},
        {"Partes de Trabajo", {"Hora Inicio", "Hora Fin", "Documento"}},
        {"Precios Compra", {"Articulo", "Proveedor", "Precio", "Descuento"}},
        {"Precios Venta", {"Articulo", "Cliente", "Precio", "Descuento"}},
        {"Cabecera Notas de Venta", {"Moneda", "Retencion"}},
        {"Cabecera Facturas de Venta", {"Moneda", "Retencion", "Pedido Servido"}},
        {"Cabecera Albaranes de Venta", {"Moneda", "Pedido Servido"}},
        {"Cabecera Facturas de Compra", {"Moneda", "Pedido Recibido"}},
        {"Cabecera Albaranes de Compra", {"Moneda", "Pedido Recibido"}},
        {"Articulos Compuestos", {"Precio", "Descuento"}},
        {"Empleados",
         {"Categoria", "Precio Hora Extra", "Precio Venta 1", "Precio Venta Extra 1",
          "Precio Venta 2", "Precio Venta Extra 2", "Precio Venta 3", "Precio Venta Extra 3",
          "Tipo Contrato", "Fecha Inicio Contrato", "Fecha Final Contrato",
          "Fecha Ultima Revision"}},
        {"Anotaciones", {"Fichero", "Codigo", "Linea", "Fecha", "Descripcion"}},
        {"Lineas Partes de Asistencia", {"Precio", "Descuento", "IVA", "RE"}},
        {"Cabecera Partes de Asistencia", {"Moneda", "Responsable", "Facturado", "Documento"}},
        {"Recibos de Clientes", {"Negociado", "Fecha Negociacion", "Importe Descontado"}},
        {"Articulos",
         {"Precio Compra Proveedor 3", "Articulo Descuento", "Notas", "Incluir Observaciones",
          "Precio Medio Compra"}},
        {"Lineas Facturas de Venta", {"RE", "Lote", "Caducidad"}},
        {"Lineas Notas de Compra", {"Obra", "Lote", "Caducidad"}},
        {"Articulos por Lotes", {"Articulo", "Linea", "Lote", "Caducidad", "Cantidad", "Notas"}},
        {"Datos Empresa", {"Observaciones", "IRPF", "Contraseña"}},
        {"Fabricaciones", {"Numero Fabricacion", "Fecha", "Articulo", "Cantidad", "Observaciones", "Lote", "Caducidad"}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.tabla);
        const QStringList f = campos(c.tabla);
        // Comparing the last names of the list checks their order too, and that nothing was added
        // behind them. For Representantes, with four names expected, the table must end in Web and
        // the three free fields.
        EXPECT_EQ(f.mid(f.size() - c.ultimos.size()), c.ultimos);
    }
    const QStringList art = campos("Articulos");
    // Positions count from zero. These two fields stand well before the end of the table, so a
    // field appended at the end, as many of those above are, would fail here.
    EXPECT_EQ(art.indexOf("Stock Inicial"), 13);
    EXPECT_EQ(art.indexOf("Referencia Proveedor 1"), 17);
    EXPECT_FALSE(art.contains("Referencia Proveedor"));
    // The index must name the field as it is now called; one still pointing at "Referencia
    // Proveedor" would refer to a field that is gone.
    EXPECT_EQ(abre()->definicion_tabla("Articulos").indice("ART_ZRPRO")->Campos,
              QStringList({"Referencia Proveedor 1"}));
    EXPECT_EQ(campos("Tabla Descuentos").size(), 100);
    // C00 is at position 25, so 25 fields stand before it, and it and those after it make up the
    // other 75.
    EXPECT_EQ(campos("Tabla Descuentos").mid(25, 3), QStringList({"C00", "C01", "C02"}));

    // An old-format file was converted first; its copy stays.
    EXPECT_TRUE(QFileInfo::exists(ruta("COPIA_01.MDB")));

    // A second run finds its keys and changes nothing.
    const QByteArray antes = bytes("01.MDB");
    msg.limpia();
    ejecuta_dos_pasos();
    EXPECT_EQ(bytes("01.MDB"), antes);
    EXPECT_TRUE(msg.registro().empty());
}

TEST_F(PasosCampos, WithholdingMovesOutOfExpensesOnlyForACompanyThatAppliesIt) {
    struct Caso {
        // Two of the empty-looking values differ. QVariant() is invalid, so the field is not
        // created, while the null Double is valid, so the field is created and set to Null.
        QVariant irpf;  // invalid: no IRPF field
        bool mueve;
    } casos[] = {{15, true}, {0, false}, {QVariant(), false}, {QVariant(QMetaType(QMetaType::Double)), false}};
    int n = 0;
    for (const Caso& c : casos) {
        SCOPED_TRACE(n);
        // The cases use the files 20.MDB to 23.MDB, and the name is passed to the step, so they do
        // not touch each other.
        const QString f = QStringLiteral("%1.MDB").arg(20 + n++);
        crea_empresa_antigua([&](BaseDatos& bd) {
            if (c.irpf.isValid()) {
                bd.agrega_campo("Datos Empresa", DefCampo("IRPF", TipoCampo::Simple, 0, 0));
                bd.Execute("UPDATE [Datos Empresa] SET IRPF = ?", {c.irpf});
            }
            for (const char* t : {"Cabecera Notas de Venta", "Cabecera Facturas de Venta"}) {
                bd.Execute(QStringLiteral("INSERT INTO [%1] (Numero, Gastos, Portes) VALUES (1, 7, 3)").arg(t));
                // The second document has no expenses, to show what becomes of a Null amount.
                bd.Execute(QStringLiteral("INSERT INTO [%1] (Numero, Gastos, Portes) VALUES (2, NULL, 3)").arg(t));
            }
        }, f);
        comprueba_campos(f);
        EXPECT_TRUE(msg.textos_mostrados().isEmpty());
        EXPECT_EQ(estado().ConIRPF, c.mueve);
        auto bd = abre(f);
        for (const char* t : {"Cabecera Notas de Venta", "Cabecera Facturas de Venta"}) {
            auto rs = bd->OpenRecordset(QStringLiteral("SELECT Retencion, Gastos, Portes FROM [%1] ORDER BY Numero").arg(t));
            if (c.mueve) {
                // With a rate of 15 the 7 of Gastos passes to Retencion, and Gastos and Portes are
                // left at zero. In the second row there is nothing to pass on: Retencion stays
                // Null, but Gastos turns from Null into 0.
                EXPECT_EQ(rs->valor(0).toDouble(), 7);
                EXPECT_EQ(rs->valor(1).toDouble(), 0);
                EXPECT_EQ(rs->valor(2).toDouble(), 0);
                rs->MoveNext();
                EXPECT_TRUE(rs->valor(0).isNull());
                EXPECT_EQ(rs->valor(1).toDouble(), 0);
            } else {
                // With no rate, a zero one or a Null one, the 7 and the 3 stay where they were,
                // and the new field is Null.
                EXPECT_TRUE(rs->valor(0).isNull());
                EXPECT_EQ(rs->valor(1).toDouble(), 7);
                EXPECT_EQ(rs->valor(2).toDouble(), 3);
            }
        }
    }
}

TEST_F(PasosCampos, TaxNumberWidensInItsPlaceKeepingValuesAndNewCellsReadNullInStoredRows) {
    crea_empresa_antigua([](BaseDatos& bd) {
        // The subquery numbers the clients 1, 2 and 3 as they are inserted, so reading them by
        // Codigo later gives the values back in this order.
        for (const QVariant& v : {QVariant("B12345678"), QVariant(QString("")), QVariant()})
            bd.Execute("INSERT INTO Clientes (Codigo, NIF) VALUES ((SELECT COUNT(*)+1 FROM Clientes), ?)", {v});
    });
    comprueba_campos();
    auto bd = abre();
    const DefTabla cli = bd->definicion_tabla("Clientes");
    // The wider field has to keep its old position, counted from zero, and no field called NIF2
    // may be left beside it.
    EXPECT_EQ(cli.posicion_campo("NIF"), 13);
    EXPECT_EQ(cli.campo("NIF")->Tamano, 15);
    EXPECT_EQ(cli.posicion_campo("NIF2"), -1);
    auto rs = bd->OpenRecordset("SELECT NIF FROM Clientes ORDER BY Codigo");
    EXPECT_EQ(rs->valor(0).toString(), "B12345678");
    rs->MoveNext();
    EXPECT_EQ(rs->valor(0), QVariant(QString("")));
    rs->MoveNext();
    EXPECT_TRUE(rs->valor(0).isNull());
    // Fifteen characters, exactly the new width.
    bd->Execute("INSERT INTO Clientes (Codigo, NIF) VALUES (9, ?)", {QString(15, 'X')});

    EXPECT_TRUE(bd->valor_consulta("SELECT C99 FROM [Tabla Descuentos]").isNull());
    // Rows stored before the field was added read Null in it, while a row inserted afterwards
    // without a value gets 0. Code that reads these fields has to expect both.
    bd->Execute("INSERT INTO [Tabla Descuentos] (C11) VALUES (1)");
    EXPECT_EQ(bd->valor_consulta("SELECT C99 FROM [Tabla Descuentos] WHERE C11 = 1").toDouble(), 0.0);
}

TEST_F(PasosCampos, SampleLinesCopyTheSalesInvoiceLines) {
    crea_empresa_antigua();
    comprueba_campos0();
    auto bd = abre();
    // The lists are compared whole, so the sample table must have the same fields in the same
    // order as the invoice lines.
    EXPECT_EQ(campos("Lineas Pruebas Impresion"), campos("Lineas Facturas de Venta"));
    auto rs = bd->OpenRecordset("SELECT * FROM [Lineas Pruebas Impresion] WHERE Numero = 0 ORDER BY Linea");
    ASSERT_EQ(rs->RecordCount(), 2);
    // The record moves on in the loop's own increment, so the line number and the row read stay in
    // step.
    for (int linea = 1; linea <= 2; ++linea, rs->MoveNext()) {
        EXPECT_EQ(rs->valor("Linea").toInt(), linea);
        EXPECT_EQ(rs->valor("Articulo").toString(), "99");
        EXPECT_EQ(rs->valor("Descripcion").toString(), "XX");
        EXPECT_EQ(rs->valor("Precio").toDouble(), 10);
        EXPECT_EQ(rs->valor("IVA").toDouble(), 16);
    }
}

TEST_F(PasosCampos, FailingStepShowsTheMessageOnceAndChangesNothing) {
    crea_empresa_antigua([](BaseDatos& bd) {
        bd.borra_tabla("Representantes");
        bd.Execute("INSERT INTO Articulos (Referencia, Descripcion) VALUES ('A1', 'Tornillo')");
    });
    // This first run fails as well. The structure is noted after it, and the second run must leave
    // it the same and show one message, not several.
    comprueba_campos0();
    const QStringList articulos = campos("Articulos");
    const QStringList tablas = abre()->TableDefs();
    msg.limpia();
    comprueba_campos0();
    ASSERT_EQ(msg.textos_mostrados().size(), 1);
    EXPECT_TRUE(msg.textos_mostrados().front().startsWith("Se ha producido el error nº 3265."));
    EXPECT_TRUE(claves().isEmpty());
    EXPECT_EQ(campos("Articulos"), articulos);
    // Comparing the two runs would not reveal a field left by the first, so the absence of Web is
    // checked separately.
    EXPECT_FALSE(articulos.contains("Web"));
    EXPECT_EQ(abre()->TableDefs(), tablas);
    EXPECT_EQ(abre()->valor_consulta("SELECT Descripcion FROM Articulos").toString(), "Tornillo");
}

TEST_F(PasosCampos, GroupsStopAtTheirFirstFieldFoundWhateverItsLetterCase) {
    crea_empresa_antigua([](BaseDatos& bd) {
        // This is the middle field of three. Negociado comes before it and is added; the search
        // then finds this one and stops, so Importe Descontado is never added.
        bd.agrega_campo("Recibos de Clientes", DefCampo("fecha negociacion", TipoCampo::FechaHora));
        // The free fields behave differently: finding the second one does not keep the third from
        // being added. The old field keeps its place and its spelling, and 1 and 3 go behind it.
        bd.agrega_campo("Clientes", DefCampo("campo libre 2", TipoCampo::Texto, 50));
    });
    comprueba_campos0();
    comprueba_campos();
    EXPECT_TRUE(msg.textos_mostrados().isEmpty()) << msg.textos_mostrados().join("\n").toStdString();
    const QStringList rec = campos("Recibos de Clientes");
    EXPECT_TRUE(rec.contains("Negociado"));
    EXPECT_FALSE(rec.contains("Importe Descontado"));
    EXPECT_EQ(campos("Clientes").mid(campos("Clientes").size() - 3),
              QStringList({"campo libre 2", "Campo Libre 1", "Campo Libre 3"}));
}

}  // namespace
}  // namespace tarnex::pruebas
