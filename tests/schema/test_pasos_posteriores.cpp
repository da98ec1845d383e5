// Fields and tables of the later upgrade steps, tax types, the users' signature and failing
// steps.

#include "BaseDatosPrueba.h"
#include "PasosPrueba.h"

#include "core/config/Configuracion.h"
#include "schema/Actualizaciones.h"

#include <QDate>

namespace tarnex::pruebas {
namespace {

// Turns each field into its name and declared type, in the order the table holds them, so one list
// comparison covers names, types, sizes and column order at once. The field Letra, text of size 2,
// becomes "Letra VARCHAR(2)". Defaults and indexes are not part of it and have to be tested
// separately.
QStringList forma(const DefTabla& t) {
    QStringList r;
    for (const DefCampo& c : t.Campos) r << c.Nombre + " " + tipo_declarado(c.Tipo, c.Tamano);
    return r;
}

// The value a new row gets in `campo` when nothing is given for it (undone afterwards).
QVariant valor_fila_nueva(BaseDatos& bd, const QString& tabla, const QString& campo) {
    // Only the key fields of the table's first index are filled in below. Asking for one of those
    // fields gives back the filler, not its default, unless it is a counter.
    const DefTabla t = bd.definicion_tabla(tabla);
    // Nothing here commits the transaction, which is what undoes the new row. It is declared
    // before the recordset, so the recordset is destroyed first, while the transaction still
    // exists.
    Transaccion tr(bd);
    auto rs = bd.OpenRecordset(tabla, TipoRecordset::Tabla);
    rs->AddNew();
    if (const DefIndice* i = t.primer_indice())
        for (const QString& k : i->Campos) {
            const DefCampo* c = t.campo(k);
            // A counter gets its number from the database, so no filler is put in it. This lets
            // the tests read the number a new row is given.
            if (c->AutoIncremento) continue;
            // Filler keys chosen to stay clear of the rows the tests store, whose keys are small
            // numbers or 'A1'.
            rs->fija(k, c->Tipo == TipoCampo::Texto ? QVariant("ZZ") : QVariant(999999));
        }
    rs->Update();
    // The value is read from the row just written, after going to it, so that what the database
    // filled in is seen and not what the recordset held while adding.
    rs->IrA(rs->LastModified());
    return rs->valor(campo);
}

// Runs the whole chain on an old file with some stored rows, then checks every case twice: what
// the stored row reads in the field and what a new row reads. The two can differ, because a
// default given to a field serves new rows and need not reach the rows already there.
TEST_F(PasosPosteriores, FieldsAndTablesOfTheStepsOnAFileThatLacksThem) {
    const QDate hoy(2026, 6, 15);
    // One stored row in each old table that a step completes.
    crea_empresa_antigua([&](BaseDatos& bd) {
        bd.Execute("INSERT INTO [Lineas Facturas de Venta] (Numero, Linea) VALUES (1, 1)");
        bd.Execute("INSERT INTO [Lineas Albaranes de Venta] (Numero, Linea) VALUES (1, 1)");
        bd.Execute("INSERT INTO [Pagos a Proveedores] (Numero) VALUES (1)");
        bd.Execute("INSERT INTO [Recibos de Clientes] (Numero) VALUES (1)");
        bd.Execute("INSERT INTO Articulos (Referencia) VALUES ('A1')");
        bd.Execute("INSERT INTO [Formatos Impresion Documentos] (Codigo) VALUES (1)");
        bd.Execute("INSERT INTO Clientes (Codigo) VALUES (1)");
        // The header tables are given a date too, bound as a parameter so that the database layer
        // writes it in its own form.
        for (const char* t : {"Cabecera Facturas de Venta", "Cabecera Albaranes de Venta",
                              "Cabecera Pedidos a Proveedores", "Cabecera Presupuestos de Venta"})
            bd.Execute(QStringLiteral("INSERT INTO [%1] (Numero, Fecha) VALUES (1, ?)").arg(t),
                       {hoy});
    });
    ASSERT_TRUE(ComprobarEstructuraBaseDatos());
    // On a file where every step can work the chain must be silent; if it is not, the texts shown
    // are printed with the failure.
    EXPECT_TRUE(msg.textos_mostrados().isEmpty())
        << msg.textos_mostrados().join("\n").toStdString();

    // nulo and sin_fila are both null variants and differ only for the reader. It is
    // hay_almacenada that decides whether a stored row is looked at, so a null in almacenada can
    // still be a real expectation.
    const QVariant nulo;
    // A mark, not a value: it says that the new row must get a number from the counter, whichever
    // it is.
    const QVariant contador("contador");
    const QVariant sin_fila;  // a table the steps create: no stored row
    const QVariant vacio(QStringLiteral(""));
    // One field to check. tamano counts for text fields only and is written as 0 for the other
    // types.
    struct Caso {
        const char* tabla;
        const char* campo;
        TipoCampo tipo;
        int tamano;
        QVariant nueva;       // what a new row reads
        QVariant almacenada;  // what the stored row reads
        bool hay_almacenada;
    };
    using T = TipoCampo;
    // IncrementoFijo shows the difference between the two values: a new row reads 0 and the stored
    // one stays null. pResiduos reads 0 in both, so its step also has to fill the stored rows.
    // Yes/no fields read false in both.
    const Caso casos[] = {
        // phone book, tasks, agenda
        {"Telefonos", "Letra", T::Texto, 2, vacio, sin_fila, false},
        {"Telefonos", "Linea", T::Entero, 0, 0, sin_fila, false},
        {"Telefonos", "E-Mail", T::Texto, 50, vacio, sin_fila, false},
        {"Tareas", "Fecha", T::FechaHora, 0, nulo, sin_fila, false},
        {"Tareas", "Texto", T::Memo, 0, vacio, sin_fila, false},
        {"Agenda", "Empleado", T::Largo, 0, 0, sin_fila, false},
        // serial numbers
        {"Lineas Facturas de Venta", "Numero Serie", T::Texto, 30, vacio, nulo, true},
        {"Lineas Partes de Asistencia", "Numero Serie", T::Texto, 30, vacio, sin_fila, false},
        {"Datos Empresa", "Preguntar Numero Serie", T::SiNo, 0, false, false, true},
        // small steps
        {"Pagos a Proveedores", "contabilidado", T::SiNo, 0, false, false, true},
        {"Recibos de Clientes", "contabilidado", T::SiNo, 0, false, false, true},
        {"Articulos", "pvp1dto", T::Largo, 0, nulo, nulo, true},
        {"Articulos", "pvp9dto", T::Largo, 0, nulo, nulo, true},
        {"Formatos Impresion Documentos", "TextoObserva", T::Texto, 50, nulo, nulo, true},
        {"Formatos Impresion Documentos", "IncluirObser", T::SiNo, 0, false, false, true},
        {"Formatos Impresion Documentos", "Detalle Compuesto", T::SiNo, 0, false, false, true},
        {"Formatos Impresion Documentos", "Dos Copias Pagina", T::SiNo, 0, false, false, true},
        {"Articulos", "PrecioPorArticulo", T::SiNo, 0, false, false, true},
        {"Lineas Albaranes de Venta", "pResiduos", T::Simple, 0, 0, 0, true},
        {"Clientes", "Inactivo", T::SiNo, 0, false, false, true},
        {"Clientes", "Intracomunitario", T::SiNo, 0, false, false, true},
        {"Clientes", "Publicidad", T::SiNo, 0, false, false, true},
        {"Cabecera Facturas de Venta", "faceActPeriod", T::SiNo, 0, false, false, true},
        {"Cabecera Facturas de Venta", "facePeriodIni", T::FechaHora, 0, nulo, nulo, true},
        {"Cabecera Facturas de Venta", "faceAdditionalInformation", T::Memo, 0, nulo, nulo, true},
        {"Cabecera Facturas Rectificativas de Venta", "facOriginal", T::Largo, 0, nulo, sin_fila,
         false},
        // time clock, mail templates, SMS
        {"MotivoSalidas", "ID", T::Largo, 0, contador, sin_fila, false},
        {"MotivoSalidas", "Motivo", T::Texto, 255, nulo, sin_fila, false},
        {"ControlPersonal", "accion", T::Texto, 20, nulo, sin_fila, false},
        {"ControlPersonal", "Hora", T::FechaHora, 0, nulo, sin_fila, false},
        {"PlantillaCorreo", "id", T::Largo, 0, contador, sin_fila, false},
        {"PlantillaCorreo", "asunto", T::Texto, 250, nulo, sin_fila, false},
        {"PlantillaCorreo", "mensaje", T::Memo, 0, nulo, sin_fila, false},
        {"SMS", "Id", T::Largo, 0, contador, sin_fila, false},
        {"SMS", "Texto", T::Memo, 0, nulo, sin_fila, false},
        // comprueba_campos5
        {"Articulos", "IncrementoFijo", T::Simple, 0, 0, nulo, true},
        {"Articulos", "PrecioAplicado", T::Byte, 0, 0, nulo, true},
        {"Articulos", "RecalcularPrecios", T::SiNo, 0, false, false, true},
        {"Cabecera Pedidos a Proveedores", "Completado", T::SiNo, 0, false, false, true},
        {"Cabecera Presupuestos de Venta", "Estado", T::Texto, 50, nulo, nulo, true},
        {"Cabecera Albaranes de Venta", "Retencion", T::Simple, 0, 0, nulo, true},
        {"Cabecera Albaranes de Venta", "Pagado", T::SiNo, 0, false, false, true},
        {"Cabecera Partes de Asistencia", "Retencion", T::Simple, 0, 0, sin_fila, false},
        {"Recibos de Clientes", "Rectificativa", T::SiNo, 0, false, false, true},
        {"Lineas Facturas de Compra", "id_a", T::Largo, 0, contador, sin_fila, false},
        // campos_Julio2013
        {"Cabecera Facturas de Venta", "EntregaCuenta", T::Simple, 0, 0, nulo, true},
        {"Cabecera Facturas Rectificativas de Compra", "EntregaCuenta", T::Simple, 0, 0, sin_fila,
         false},
    };
    auto bd = abre();
    for (const Caso& c : casos) {
        SCOPED_TRACE(std::string(c.tabla) + "." + c.campo);
        const DefTabla t = bd->definicion_tabla(c.tabla);
        const DefCampo* f = t.campo(c.campo);
        // A missing field ends the test here, since the lines below go through the pointer.
        ASSERT_TRUE(f);
        // The spelling is compared with its capitals, whatever spelling the lookup by name
        // accepts.
        EXPECT_EQ(f->Nombre, c.campo);
        EXPECT_EQ(f->Tipo, c.tipo);
        if (c.tipo == T::Texto) EXPECT_EQ(f->Tamano, c.tamano);
        if (c.hay_almacenada) {
            // Any row will do, as the tables filled above were given one row each.
            const QVariant a = bd->valor_consulta(
                QStringLiteral("SELECT [%1] FROM [%2] LIMIT 1").arg(c.campo, c.tabla));
            EXPECT_EQ(a.isNull(), c.almacenada.isNull()) << a.toString().toStdString();
            if (!c.almacenada.isNull()) EXPECT_EQ(a.toDouble(), c.almacenada.toDouble());
        }
        // The row added for this case is undone on return, so a later case on the same table can
        // use the same filler keys again.
        const QVariant v = valor_fila_nueva(*bd, c.tabla, c.campo);
        // The mark is tested before the other kinds, because it is a text and the field it stands
        // for is a number.
        if (c.nueva == contador)
            EXPECT_GT(v.toLongLong(), 0);
        else if (c.nueva.isNull())
            EXPECT_TRUE(v.isNull()) << v.toString().toStdString();
        else if (c.tipo == T::Texto || c.tipo == T::Memo)
            EXPECT_EQ(v.toString(), c.nueva.toString()) << "null: " << v.isNull();
        else
            EXPECT_EQ(v.toDouble(), c.nueva.toDouble());
        // A null turned into text compares equal to an empty text, so the comparison above cannot
        // tell them apart. Where a text is expected, the value must also be present.
        if (c.tipo == T::Texto || c.tipo == T::Memo)
            if (!c.nueva.isNull()) EXPECT_FALSE(v.isNull());
    }

    // One index to check, with its fields in order.
    struct Indice {
        const char* tabla;
        const char* nombre;
        QStringList campos;
        bool primario;
    };
    // Index names are unique only within a table: CFV_NUM and LFV_NUM are each expected on both
    // the periodic and the rectifying sales tables. They are therefore looked up in the table's
    // own definition.
    const Indice indices[] = {
        {"Telefonos", "TEL_NOM", {"Nombre"}, false},
        {"Formatos Impresion Etiquetas", "FIE_COD", {"Codigo"}, true},
        {"Formatos Impresion Etiquetas", "FIE_NOM", {"Descripcion"}, false},
        {"Campos Impresion Etiquetas", "CIE_COD", {"Codigo", "Linea"}, true},
        {"SMS", "Id", {"Id"}, true},
        {"Cabecera Facturas de Venta Periodicas", "CFV_NUM", {"Numero"}, true},
        {"Lineas Facturas de Venta Periodicas", "LFV_NUM", {"Numero", "Linea"}, true},
        {"Cabecera Facturas Rectificativas de Compra", "CFC_NUM", {"Numero"}, true},
        {"Lineas Facturas Rectificativas de Compra", "LFC_NUM", {"Numero", "Linea"}, true},
        {"Cabecera Facturas Rectificativas de Venta", "CFV_NUM", {"Numero"}, true},
        {"Lineas Facturas Rectificativas de Venta", "LFV_NUM", {"Numero", "Linea"}, true},
        {"temporal_ultimo_precio", "temporal_ultimo_precio", {"id_albaran"}, true},
    };
    for (const Indice& i : indices) {
        SCOPED_TRACE(std::string(i.tabla) + " " + i.nombre);
        const DefTabla t = bd->definicion_tabla(i.tabla);
        const DefIndice* d = t.indice(i.nombre);
        ASSERT_TRUE(d);
        // The order of the fields counts too: {Codigo, Linea} does not equal {Linea, Codigo}.
        EXPECT_EQ(d->Campos, i.campos);
        EXPECT_EQ(d->Primario, i.primario);
        // In this list an index is unique exactly when it is primary, so one flag serves for both.
        // A unique index that is not primary would need a flag of its own in Indice.
        EXPECT_EQ(d->Unico, i.primario);
    }
    // These two tables are meant to have no index at all. For Tareas this also means that
    // valor_fila_nueva fills in no key.
    EXPECT_TRUE(bd->definicion_tabla("Tareas").Indices.empty());
    EXPECT_TRUE(bd->definicion_tabla("Pedidos").Indices.empty());
    // The whole list is compared here, so an extra column would fail the test as well as a missing
    // or moved one.
    EXPECT_EQ(forma(bd->definicion_tabla("Telefonos")),
              QStringList({"Letra VARCHAR(2)", "Linea SMALLINT", "Nombre VARCHAR(40)",
                           "Telefono 1 VARCHAR(17)", "Telefono 2 VARCHAR(17)", "Fax VARCHAR(17)",
                           "E-Mail VARCHAR(50)"}));
}

// Checks the created tables column by column, then their defaults and keys by adding rows. Most of
// the invoice tables are compared only over their first columns, so columns after those do not
// matter here.
TEST_F(PasosPosteriores, PeriodicRectifyingAndWorkingTablesAsTheyAreDefined) {
    crea_empresa_antigua();
    ASSERT_TRUE(ComprobarEstructuraBaseDatos());
    auto bd = abre();
    // The 29 columns shared by the header of periodic invoices and that of rectifying sales
    // invoices; both are compared with this one list.
    const QStringList cabecera_venta = {"Numero INTEGER",
                                        "Fecha DATETIME",
                                        "Obra INTEGER",
                                        "Cliente INTEGER",
                                        "Observaciones LONGTEXT",
                                        "Representante INTEGER",
                                        "Comision FLOAT",
                                        "Aplicar Comision VARCHAR(15)",
                                        "Forma de Pago INTEGER",
                                        "Fecha Caducidad DATETIME",
                                        "Realizado por VARCHAR(40)",
                                        "Facturado BOOLEAN",
                                        // Wide enough for a conversion's mark.
                                        "Documento VARCHAR(64)",
                                        "Razon Social VARCHAR(250)",
                                        "Domicilio VARCHAR(250)",
                                        "Codigo Postal INTEGER",
                                        "Poblacion VARCHAR(40)",
                                        "Provincia VARCHAR(25)",
                                        "Pais VARCHAR(25)",
                                        "Telefono VARCHAR(17)",
                                        "Notas VARCHAR(40)",
                                        // Widened by a later step of its own.
                                        "Transportista VARCHAR(250)",
                                        "Tipo Portes VARCHAR(1)",
                                        "Descuento PP FLOAT",
                                        "Gastos FLOAT",
                                        "Portes FLOAT",
                                        "Moneda SMALLINT",
                                        "Pedido Servido INTEGER",
                                        "Retencion FLOAT"};
    const QStringList periodica =
        forma(bd->definicion_tabla("Cabecera Facturas de Venta Periodicas"));
    EXPECT_EQ(periodica.mid(0, 29), cabecera_venta);
    // The five columns that follow the 29 shared ones, at positions 29 to 33. A column added among
    // the shared ones would move these and fail both checks.
    EXPECT_EQ(periodica.mid(29, 5),
              QStringList({"EntregaCuenta FLOAT", "Periocidad FLOAT", "Frecuencia FLOAT",
                           "FechaSiguiente DATETIME", "activo VARCHAR(1)"}));
    // The ten columns that the three line tables begin with. The width of Descripcion is left open
    // as %1 and filled in by con.
    const QStringList lineas = {
        "Numero INTEGER", "Linea INTEGER",  "Articulo VARCHAR(25)", "Descripcion VARCHAR(%1)",
        "Coste FLOAT",    "Cantidad FLOAT", "Precio FLOAT",         "Descuento FLOAT",
        "IVA FLOAT",      "RE FLOAT"};
    // The list is taken by value, so filling in element 3, Descripcion, leaves the shared list
    // with its %1 for the next call. The table's own columns are then added at the end: 10 and 3
    // make the 13 compared for the sales lines.
    const auto con = [](QStringList l, int descripcion, QStringList resto) {
        l[3] = l[3].arg(descripcion);
        return l + resto;
    };
    EXPECT_EQ(
        forma(bd->definicion_tabla("Lineas Facturas de Venta Periodicas")).mid(0, 13),
        // As wide as the invoice lines a template is issued into.
        con(lineas, 250, {"Lote VARCHAR(25)", "Caducidad DATETIME", "Numero Serie VARCHAR(30)"}));
    EXPECT_EQ(
        forma(bd->definicion_tabla("Lineas Facturas Rectificativas de Venta")).mid(0, 13),
        con(lineas, 250, {"Lote VARCHAR(25)", "Caducidad DATETIME", "Numero Serie VARCHAR(30)"}));
    // Purchase lines have Obra before Lote, so 14 columns are compared and not 13.
    EXPECT_EQ(
        forma(bd->definicion_tabla("Lineas Facturas Rectificativas de Compra")).mid(0, 14),
        con(lineas, 250,
            {"Obra FLOAT", "Lote VARCHAR(25)", "Caducidad DATETIME", "Numero Serie VARCHAR(30)"}));
    EXPECT_EQ(forma(bd->definicion_tabla("Cabecera Facturas Rectificativas de Venta")).mid(0, 29),
              cabecera_venta);
    EXPECT_EQ(forma(bd->definicion_tabla("Cabecera Facturas Rectificativas de Compra")).mid(0, 17),
              QStringList({"Numero INTEGER", "Fecha DATETIME", "Proveedor INTEGER",
                           "Su Factura VARCHAR(25)", "Observaciones LONGTEXT",
                           "Forma de Pago INTEGER", "Facturado BOOLEAN", "Documento VARCHAR(64)",
                           "Transportista VARCHAR(250)", "Tipo Portes VARCHAR(1)",
                           "Descuento PP FLOAT", "Gastos FLOAT", "Portes FLOAT", "Moneda SMALLINT",
                           "Pedido Recibido INTEGER", "Retencion FLOAT", "EntregaCuenta FLOAT"}));
    // The tickets copied the invoice header before the carrier was widened: a later step did it.
    ASSERT_TRUE(bd->definicion_tabla("Cabecera Tickets de Venta").campo("Transportista"));
    EXPECT_EQ(bd->definicion_tabla("Cabecera Tickets de Venta").campo("Transportista")->Tamano, 250);
    // A rectifying invoice's payment says "Pago su Facturas Rectificativas de Compra nº " and the
    // supplier's own number.
    EXPECT_EQ(bd->definicion_tabla("Pagos a Proveedores").campo("Descripcion")->Tamano, 100);
    // Compared whole, with no limit on the columns: this table must have these six and no others.
    EXPECT_EQ(
        forma(bd->definicion_tabla("Pedidos")),
        QStringList({"Numero INTEGER", "Referencia VARCHAR(50)", "Cantidad INTEGER",
                     "Cantidad Pedida INTEGER", "Procedencia VARCHAR(50)", "Pedido BOOLEAN"}));
    EXPECT_EQ(forma(bd->definicion_tabla("temporal_ultimo_precio")),
              QStringList({"id_albaran DOUBLE", "ultimo_precio DOUBLE"}));

    // Defaults: a periodic invoice issues every day, in euros, inactive; keys differ by side.
    const QString cpv = "Cabecera Facturas de Venta Periodicas";
    // Each call adds a row of its own and undoes it, so these checks do not depend on one another.
    EXPECT_EQ(valor_fila_nueva(*bd, cpv, "Frecuencia").toDouble(), 1);
    EXPECT_EQ(valor_fila_nueva(*bd, cpv, "Periocidad").toDouble(), 0);
    EXPECT_EQ(valor_fila_nueva(*bd, cpv, "Moneda").toInt(), 1);
    // activo is a one-letter text and not a yes/no field, so its default is compared as the text
    // "0".
    EXPECT_EQ(valor_fila_nueva(*bd, cpv, "activo").toString(), "0");
    EXPECT_TRUE(valor_fila_nueva(*bd, cpv, "FechaSiguiente").isNull());
    // Day zero of Access dates. The field holds a date from the start, unlike FechaSiguiente
    // above, which stays null until something is written in it.
    EXPECT_EQ(valor_fila_nueva(*bd, "Cabecera Facturas Rectificativas de Venta", "Fecha Caducidad")
                  .toDate(),
              QDate(1899, 12, 30));
    // Both inserts leave id_albaran at its default, so the second repeats the key of the first and
    // the primary index must refuse it.
    bd->Execute("INSERT INTO [temporal_ultimo_precio] DEFAULT VALUES");
    EXPECT_THROW(bd->Execute("INSERT INTO [temporal_ultimo_precio] DEFAULT VALUES"), ErrorTarnex);
    // The same number and reference twice: with no index on Pedidos both rows have to be accepted.
    for (int i = 0; i < 2; ++i)
        bd->Execute("INSERT INTO Pedidos (Numero, Referencia) VALUES (1, 'R')");
    EXPECT_EQ(bd->valor_consulta("SELECT COUNT(*) FROM Pedidos").toInt(), 2);
    // id_a is left out of both inserts. The count of distinct values that are not null is 2 only
    // if each row got a number of its own: it would be 1 if they shared one and 0 if both were
    // null.
    bd->Execute("INSERT INTO [Lineas Facturas de Compra] (Numero, Linea) VALUES (1, 1)");
    bd->Execute("INSERT INTO [Lineas Facturas de Compra] (Numero, Linea) VALUES (1, 2)");
    EXPECT_EQ(bd->valor_consulta("SELECT COUNT(DISTINCT id_a) FROM [Lineas Facturas de Compra] "
                                 "WHERE id_a IS NOT NULL")
                  .toInt(),
              2);
}

// The old file already holds some of what the steps add. The steps must keep it, fill in only what
// is empty, and still record their keys.
TEST_F(PasosPosteriores, StoredWasteChargeIsKeptAndExistingObjectsCountAsDone) {
    crea_empresa_antigua([](BaseDatos& bd) {
        bd.agrega_campo("Lineas Albaranes de Venta", DefCampo("pResiduos", TipoCampo::Simple));
        bd.Execute(
            "INSERT INTO [Lineas Albaranes de Venta] (Numero, Linea, pResiduos) VALUES (1, 1, "
            "2.5)");
        // Leaves pResiduos out, so the step finds one row with a value and one without.
        bd.Execute("INSERT INTO [Lineas Albaranes de Venta] (Numero, Linea) VALUES (1, 2)");
        // Written in small letters, while the step's own name for it is "Detalle Compuesto": the
        // field has to be recognised whatever its capitals.
        bd.agrega_campo("Formatos Impresion Documentos",
                        DefCampo("detalle compuesto", TipoCampo::SiNo));
        // The table exists with a single field and a name in small letters, to see whether the
        // step takes it as done or tries to complete it.
        bd.crea_tabla(DefTabla{"plantillacorreo", {DefCampo("id", TipoCampo::Largo)}});
    });
    ASSERT_TRUE(ComprobarEstructuraBaseDatos());
    auto bd = abre();
    EXPECT_EQ(bd->valor_consulta("SELECT pResiduos FROM [Lineas Albaranes de Venta] WHERE Linea=1")
                  .toDouble(),
              2.5);
    EXPECT_EQ(bd->valor_consulta("SELECT pResiduos FROM [Lineas Albaranes de Venta] WHERE Linea=2")
                  .toDouble(),
              0);
    EXPECT_FALSE(
        bd->valor_consulta("SELECT pResiduos FROM [Lineas Albaranes de Venta] WHERE Linea=2")
            .isNull());
    for (const char* k : {"formatos", "Plantilla_correos", "Residuos"})
        EXPECT_TRUE(claves().contains(k)) << k;
    // Still the one field it was made with: a table that exists is left as it is, and asunto and
    // mensaje are not added to it.
    EXPECT_EQ(bd->definicion_tabla("PlantillaCorreo").Campos.size(), 1u);
}

// Runs one step alone on files with different tax types stored. Missing rows are added until there
// are five; a file with more than five keeps them all and gets a message, shown only in the run
// that applies the step.
TEST_F(PasosPosteriores, TaxTypesArePaddedToFiveAndMoreThanFiveAreReportedOnce) {
    // The number is stored first because the message expected below quotes it.
    SaveSetting("Instalación", "TelefonoContacto", "943 000 000");
    struct Caso {
        QList<int> codigos;
        QStringList anadidos;  // Codigo|IVA of the rows added
    };
    // A new code is the highest one plus 1, and gaps are not filled: with 7, 2, 3 and 1 stored,
    // the one row missing gets 8 and not 4. IVA counts the added rows from 0, so after 1, 2 and 3
    // come 4 with 0 and 5 with 1.
    const Caso casos[] = {
        {{1, 2, 3}, {"4|0", "5|1"}},
        {{7, 2, 3, 1}, {"8|0"}},
        {{}, {"1|0", "2|1", "3|2", "4|3", "5|4"}},
        {{1, 2, 3, 4, 5}, {}},
        {{1, 2, 3, 4, 5, 6}, {}},
    };
    for (const Caso& c : casos) {
        // Each case needs a fresh company file, as the last one has the step's key recorded and
        // more rows.
        QFile::remove(ruta("01.MDB"));
        crea_empresa_antigua([&](BaseDatos& bd) {
            for (int k : c.codigos)
                bd.Execute(
                    "INSERT INTO [Tipos de Impuestos] (Codigo, Nombre, IVA) VALUES (?, 'T', 21)",
                    {k});
        });
        msg.limpia();
        ASSERT_EQ(paso("comprueba_campos4"), ResultadoPaso::Aplicado);
        auto bd = abre();
        QStringList anadidos;
        auto rs = bd->OpenRecordset(
            "SELECT * FROM [Tipos de Impuestos] WHERE Nombre='Impuesto' ORDER BY Codigo");
        for (; !rs->Eof(); rs->MoveNext()) {
            anadidos << rs->valor("Codigo").toString() + "|" + rs->valor("IVA").toString();
            EXPECT_EQ(rs->valor("Recargo").toDouble(), 0);
            EXPECT_EQ(rs->valor("Observaciones").toString(), "");
        }
        EXPECT_EQ(anadidos, c.anadidos);
        // Five rows at least, and nothing deleted: six stored types stay six.
        EXPECT_EQ(bd->valor_consulta("SELECT COUNT(*) FROM [Tipos de Impuestos]").toInt(),
                  std::max<int>(5, c.codigos.size()));
        bd->Close();
        if (c.codigos.size() > 5) {
            ASSERT_EQ(msg.textos_mostrados().size(), 1);
            EXPECT_EQ(msg.ultimo().texto,
                      "Ha excedido los tipos de ivas automáticos.\r\n Por favor pongase en "
                      "contacto con el soporte tecnico\r\nTeléfono: 943 000 000");
            EXPECT_EQ(msg.ultimo().titulo, "Tipos Impuestos");
            EXPECT_EQ(msg.ultimo().icono, Icono::Critico);
            // Emptied so that the second run can be seen to add nothing to the record of messages.
            msg.limpia();
            EXPECT_EQ(paso("comprueba_campos4"), ResultadoPaso::YaAplicado);
            EXPECT_TRUE(msg.registro().empty());
        } else {
            EXPECT_TRUE(msg.textos_mostrados().isEmpty());
        }
        // The step does more than the tax types, and the rest must be there in every case, also
        // when the message about too many types was shown.
        EXPECT_TRUE(campos("Clientes").contains("Publicidad"));
        EXPECT_TRUE(campos("SMS").contains("Texto"));
    }
}

// The signature field is in the database of users, which the companies share, while the key is
// recorded in each company's own file. The second company therefore finds the field there but
// still has the step to apply.
TEST_F(PasosPosteriores, SignatureIsAddedToTheUsersDatabaseOnceAndEachCompanyRecordsItsKey) {
    crea_usuarios();
    crea_empresa_antigua({}, "02.MDB");
    crea_empresa_antigua();
    ASSERT_EQ(paso("comprueba_campos_email"), ResultadoPaso::Aplicado);
    EXPECT_TRUE(campos("Usuarios", "USUARIOS.MDB").contains("firma"));
    EXPECT_EQ(abre("USUARIOS.MDB")->definicion_tabla("Usuarios").campo("firma")->Tamano, 250);
    // Taken once the field is there, to show below that the second company's run does not write to
    // the shared file again.
    const QByteArray usuarios = bytes("USUARIOS.MDB");

    estado().FicheroEmpresa = "02.MDB";
    // Applied and not already applied, because that answer depends on the key in 02.MDB, which is
    // still missing. The next run finds it.
    EXPECT_EQ(paso("comprueba_campos_email"), ResultadoPaso::Aplicado);
    EXPECT_TRUE(claves("02.MDB").contains("comprueba_campos_email"));
    EXPECT_EQ(bytes("USUARIOS.MDB"), usuarios);
    EXPECT_EQ(paso("comprueba_campos_email"), ResultadoPaso::YaAplicado);
    EXPECT_TRUE(msg.registro().empty());
}

// First each step is made to fail on its own, on a file brought up to just before it. Then the
// whole chain runs on a file without a table that some steps need.
TEST_F(PasosPosteriores, FailingStepLeavesItsFileAsItWasAndTheChainGoesOn) {
    // A message-policy step and silent ones, run after the steps before them, each failing on a
    // table it reaches by name.
    struct Caso {
        // mensajes is how many texts the failing step must show: 1 for the step that reports its
        // failure, 0 for the silent ones.
        const char* paso;
        const char* tabla_quitada;
        int mensajes;
    };
    const Caso casos[] = {
        {"comprueba_campos5", "Cabecera Albaranes de Venta", 1},
        {"comprueba_campos2", "Datos Empresa", 0},
        {"comprueba_campos_Julio2013", "Cabecera Presupuestos de Venta", 0},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.paso);
        QFile::remove(ruta("01.MDB"));
        crea_empresa_antigua();
        int numero = 0;
        // The chain is searched by name for the step's number, and the steps with a lower number
        // are then applied. The step under test thus finds the file as it would in a real upgrade.
        for (const PasoEsquema& p : cadena_actualizacion())
            if (p.nombre == c.paso) numero = p.numero;
        for (const PasoEsquema& p : cadena_actualizacion())
            if (p.numero < numero)
                ASSERT_EQ(ejecuta_paso(p), ResultadoPaso::Aplicado) << p.nombre.toStdString();
        // Removed only now, because the earlier steps may need the table and have to succeed.
        abre()->borra_tabla(c.tabla_quitada);
        // Both copies are taken after the table is removed, so any difference later comes from the
        // failing step.
        const QStringList antes = contenido();
        const QByteArray bytes_antes = bytes("01.MDB");
        // Drops what the earlier steps may have shown, so that only the failing step's messages
        // are counted.
        msg.limpia();
        EXPECT_EQ(paso(c.paso), ResultadoPaso::Fallido);
        EXPECT_EQ(msg.textos_mostrados().size(), c.mensajes);
        // The wait notice and the pointer have to be put back on the failing path too, or the user
        // would be left with a program that looks busy.
        EXPECT_FALSE(msg.espera_visible());
        EXPECT_EQ(msg.puntero_actual(), Puntero::Normal);
        EXPECT_EQ(contenido(), antes);
        // Stricter than comparing the contents: the bytes show that not even a change made and
        // taken back has altered the file.
        EXPECT_EQ(bytes("01.MDB"), bytes_antes);
        EXPECT_FALSE(claves().contains(c.paso));
    }

    // In the chain: the failing step's message once, its key missing, the later steps done.
    QFile::remove(ruta("01.MDB"));
    // Two steps lack their key after this, comprueba_campos5 and the one of Julio2013, but only
    // the first reports its failure. That is why one message is expected and not two.
    crea_empresa_antigua([](BaseDatos& bd) { bd.borra_tabla("Cabecera Pedidos a Proveedores"); });
    msg.limpia();
    ComprobarEstructuraBaseDatos();
    EXPECT_EQ(msg.textos_mostrados().size(), 1);
    EXPECT_FALSE(msg.espera_visible());
    const QStringList k = claves();
    EXPECT_FALSE(k.contains("comprueba_campos5"));
    EXPECT_FALSE(k.contains("campos_Julio2013"));
    for (const char* hecho : {"comprueba_campos4", "comprueba_campos8", "Periodicas",
                              "comprueba_facekit", "configReg2"})
        EXPECT_TRUE(k.contains(hecho)) << hecho;
}

// Only the keys are written, none of the fields the steps would add. The answer must come from the
// key alone, and the file must not be touched.
TEST_F(PasosPosteriores, RecordedKeyShowsNothingAndNoFileDoesNothing) {
    crea_empresa_antigua([](BaseDatos& bd) {
        for (const char* k : {"comprueba_campos2", "comprueba_campos3", "Periodicas"})
            registra_clave(bd, k);
    });
    const QByteArray antes = bytes("01.MDB");
    // The key is not always the step's name: the step comprueba_Periodicas records "Periodicas".
    for (const char* p : {"comprueba_campos2", "comprueba_campos3", "comprueba_Periodicas"})
        EXPECT_EQ(paso(p), ResultadoPaso::YaAplicado) << p;
    EXPECT_TRUE(msg.registro().empty());
    EXPECT_EQ(bytes("01.MDB"), antes);
    // With no company file named the step has its own result, neither a failure nor a success, and
    // shows no message.
    estado().FicheroEmpresa.clear();
    EXPECT_EQ(paso("comprueba_campos2"), ResultadoPaso::SinFichero);
    EXPECT_TRUE(msg.registro().empty());
}

// A company of an earlier version counts the dues numbers it gave from the highest each table
// stores: a receipt deleted afterwards leaves its number behind.
TEST_F(PasosPosteriores, LaNumeracionDeVencimientosEmpiezaTrasElMayorNumeroGuardado) {
    act340_de_prueba();
    crea_empresa_antigua();
    // The whole chain runs first so that the tables of dues have their present form; the last step
    // is then taken back by hand.
    ASSERT_TRUE(ComprobarEstructuraBaseDatos());
    {
        // The file as the version before this step left it, with dues stored.
        auto bd = abre();
        bd->borra_tabla("Numeracion Vencimientos");
        // The key has to go together with the table: with the key still there the step would count
        // as applied and would not build the table again.
        bd->Execute("DELETE FROM [Actualizaciones] WHERE [Numero Actualizacion] = 'NumeracionVencimientos'");
        // Numbers with a gap, so that the highest, 12, cannot be mistaken for the number of rows,
        // 2.
        bd->Execute("INSERT INTO [Recibos de Clientes] ([Numero], [Importe]) VALUES (7, 1), (12, 1)");
        // Here the number is in a field called Numero Pago and not Numero, so the step has to know
        // the right field for each table.
        bd->Execute("INSERT INTO [Pagos a Empleados] ([Numero Pago], [Importe]) VALUES (3, 1)");
    }
    EXPECT_EQ(paso("comprueba_NumeracionVencimientos"), ResultadoPaso::Aplicado);
    const QStringList f = filas("Numeracion Vencimientos");
    EXPECT_TRUE(f.contains("Recibos de Clientes|12")) << f.join(' ').toStdString();
    EXPECT_TRUE(f.contains("Pagos a Empleados|3")) << f.join(' ').toStdString();
    // No payment is stored in this table, and it still gets its row, with 0 and not a null.
    EXPECT_TRUE(f.contains("Pagos a Proveedores|0")) << f.join(' ').toStdString();
    // One row for each table that is numbered, with or without dues stored, and no table twice.
    EXPECT_EQ(f.size(), 6);
}

}  // namespace
}  // namespace tarnex::pruebas
