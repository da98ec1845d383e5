// Masters and print formats brought from another company's file.

#include "BaseDatosPrueba.h"
#include "EmpresasManipuladas.h"
#include "PruebaImportacion.h"

#include "core/codec/ClaveSegura.h"
#include "core/data/IndiceBusqueda.h"
#include "exchange/importaciones/ImportacionDatos.h"
#include "users/SeleccionEmpresa.h"
#include "PlantillaPrueba.h"

#include <QDir>
#include <QFile>
#include <vector>

using namespace tarnex;

namespace {

const QString kFin = QStringLiteral("Importación finalizada correctamente.");
const QString kFormatos = QStringLiteral("Formatos Impresion Documentos");
const QString kCampos = QStringLiteral("Campos Impresion Documentos");

class ImportacionFicheros : public pruebas::PruebaImportacion {
protected:
    bool procesa(const QString& tabla, const QString& modo, bool precios = false) {
        PeticionFicheros p;
        p.origen = ruta_origen();
        p.tabla = tabla;
        p.modo = sobreescribir_de_texto(modo);
        p.solo_precios = precios;
        p.titulo = QStringLiteral("Importación de Datos de otras Empresas");
        return procesa_ficheros(p);
    }
    void formato(BaseDatos& bd, int codigo, const QString& descripcion, int items) {
        inserta_en(bd, kFormatos, {{"Codigo", codigo}, {"Descripcion", descripcion}});
        for (int l = 1; l <= items; ++l)
            inserta_en(bd, kCampos, {{"Codigo", codigo}, {"Ubicacion", "Cabecera"}, {"Linea", l},
                                     {"Texto", descripcion + QString::number(l)}});
    }
    // Keys of the target's rows a "contains" search through its search index finds in a column.
    QStringList hallados_en_destino(const QString& tabla, const QString& clave, const QString& columna,
                                    const QString& texto) {
        return pruebas::hallados_por_indice(*destino, tabla, clave, columna, texto);
    }
    QString items(int codigo) const {
        auto rs = destino->OpenRecordset(
            QStringLiteral("SELECT [Ubicacion], [Linea], [Texto] FROM [Campos Impresion Documentos] "
                           "WHERE [Codigo] = ? ORDER BY [Ubicacion], [Linea]"),
            TipoRecordset::Dinamico, {codigo});
        QStringList r;
        for (; !rs->Eof(); rs->MoveNext())
            r << rs->valor(0).toString() + "/" + rs->valor(1).toString() + "=" + rs->valor(2).toString();
        return r.join(' ');
    }
};

TEST_F(ImportacionFicheros, BinaryTextsAreRefusedAndUnreadableBytesCounted) {
    // Client 1 is sound; client 2 brings the value of each case in its name.
    struct Caso {
        const char* valor;  // SQL
        const char* motivo;
    };
    const Caso casos[] = {
        {"x'414243'", "trae datos binarios en lugar de un texto"},
        {"CAST(x'41004200' AS TEXT)", "trae un texto con caracteres nulos"},
    };
    en_origen("Clientes", {{"Codigo", 1}, {"Razon Social", "Bueno"}});
    en_origen("Clientes", {{"Codigo", 2}, {"Razon Social", "x"}});
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.valor);
        origen->Execute(QStringLiteral("UPDATE Clientes SET [Razon Social] = %1 WHERE Codigo = 2").arg(c.valor));
        msg.limpia();
        msg.responde(Respuesta::Si);
        EXPECT_FALSE(procesa("Clientes", "Si"));
        EXPECT_EQ(msg.ultimo().texto,
                  QStringLiteral("Se ha producido el error nº 3421.\nTabla 'Clientes', registro Codigo = 2: el campo "
                                 "'Razon Social' %1.").arg(c.motivo))
            << msg.ultimo().texto.toStdString();
        EXPECT_EQ(cuenta("Clientes"), 0);
    }

    // Bytes that are not UTF-8 come as U+FFFD and are counted; a U+FFFD stored as such is not.
    origen->Execute("UPDATE Clientes SET [Razon Social] = CAST(x'4361f16f' AS TEXT) WHERE Codigo = 1");
    origen->Execute("UPDATE Clientes SET [Razon Social] = CAST(x'efbfbd' AS TEXT) WHERE Codigo = 2");
    msg.limpia();
    msg.responde(Respuesta::Si);
    ASSERT_TRUE(procesa("Clientes", "Si"));
    EXPECT_EQ(msg.ultimo().texto, kFin + "\nTotal de Clientes importados: 2"
                                         "\nTextos con caracteres ilegibles (importados con «\uFFFD» en su lugar): 1");
    EXPECT_EQ(valor("SELECT [Razon Social] FROM Clientes WHERE Codigo = 1").toString(), "Ca\uFFFDo");

    // An article's bar code follows the article, and is checked on the way as well.
    en_origen("Articulos", {{"Referencia", "A"}});
    en_origen("Articulos por Codigos de Barras", {{"Articulo", "A"}, {"Linea", 1}, {"Codigo Barras", "1"}});
    origen->Execute("UPDATE [Articulos por Codigos de Barras] SET [Codigo Barras] = x'00' WHERE Articulo = 'A'");
    msg.limpia();
    msg.responde(Respuesta::Si);
    EXPECT_FALSE(procesa("Articulos", "Si"));
    EXPECT_TRUE(msg.ultimo().texto.contains("Tabla 'Articulos por Codigos de Barras', registro Articulo = A, Linea = 1: "
                                            "el campo 'Codigo Barras' trae datos binarios"))
        << msg.ultimo().texto.toStdString();
    EXPECT_EQ(cuenta("Articulos"), 0);
}

struct CasoClientes {
    const char* modo;
    std::vector<Respuesta> respuestas;  // after the confirmation
    long importados;
    const char* nombre2;
};

// A source whose company record another tool made a view or gave a trigger shows nothing of
// itself: the picker lists it by its name with an unknown format, and its identity read gives
// the standard error naming it as damaged.
TEST_F(ImportacionFicheros, ACraftedSourceIsShownAsDamaged) {
    QDir().mkpath(ruta("otras"));
    const QString f = ruta("otras/03.MDB");
    for (const auto& c : pruebas::casos_manipulados()) {
        ASSERT_TRUE(pruebas::copia_plantilla(f));
        pruebas::manipula_datos_empresa(f, c.manipulacion);
        msg.limpia();
        pruebas::Vigia vigia(QString("the import's identity read, ") + c.nombre);
        const auto filas = filas_mdb_origen(ruta("otras"));
        ASSERT_EQ(filas.size(), 1u);
        EXPECT_EQ(QStringList({filas[0].nombre, filas[0].formato}), QStringList({"(03.MDB)", "Error"})) << c.nombre;
        EXPECT_EQ(identidad_origen(f, false), QStringList(4)) << c.nombre;
        const QStringList textos = msg.textos_mostrados();
        ASSERT_EQ(textos.size(), 1) << c.nombre;
        EXPECT_TRUE(textos[0].contains("Formato de base de datos no reconocido o archivo dañado '03.MDB'"))
            << textos[0].toStdString();
        QFile::remove(f);
    }
}

TEST_F(ImportacionFicheros, ExistingKeysFollowTheOverwriteChoice) {
    const std::vector<CasoClientes> casos = {
        {"Si", {}, 3, "Nuevo 2"},
        {"No", {}, 2, "Viejo"},
        {"Añadir", {}, 2, "Viejo"},
        {"Preguntar", {Respuesta::No}, 2, "Viejo"},
        {"Preguntar", {Respuesta::Si}, 3, "Nuevo 2"},
    };
    for (int c = 1; c <= 3; ++c)
        en_origen("Clientes", {{"Codigo", c}, {"Razon Social", QStringLiteral("Nuevo %1").arg(c)}});
    for (const CasoClientes& caso : casos) {
        SCOPED_TRACE(caso.modo);
        destino->Execute("DELETE FROM [Clientes]");
        en_destino("Clientes", {{"Codigo", 2}, {"Razon Social", "Viejo"}, {"NIF", "B1"}});
        msg.limpia();
        msg.responde(Respuesta::Si);
        for (Respuesta r : caso.respuestas) msg.responde(r);
        ASSERT_TRUE(procesa("Clientes", QString::fromUtf8(caso.modo)));
        EXPECT_EQ(msg.ultimo().texto,
                  kFin + QStringLiteral("\nTotal de Clientes importados: %1").arg(caso.importados));
        EXPECT_EQ(cuenta("Clientes"), 3);
        EXPECT_EQ(valor("SELECT [Razon Social] FROM Clientes WHERE Codigo = 2").toString(), caso.nombre2);
        // Overwriting keeps the fields the source leaves empty of name... and by name only.
        EXPECT_EQ(valor("SELECT [Razon Social] FROM Clientes WHERE Codigo = 3").toString(), "Nuevo 3");
        if (!caso.respuestas.empty())
            EXPECT_TRUE(msg.textos_mostrados().contains(
                "El registro con código 2 ya existe.\n¿Lo desea sobreescribir?"));
    }
}

// Both companies carry the search index: the import reads the source past it, and the rows it
// adds or overwrites are found by the target's index, the overwritten names no more.
TEST_F(ImportacionFicheros, ImportedRowsAreFoundByTheSearchIndex) {
    ASSERT_FALSE(columnas_indice_busqueda(*origen, "Clientes").isEmpty());
    ASSERT_FALSE(columnas_indice_busqueda(*destino, "Clientes").isEmpty());
    en_origen("Clientes", {{"Codigo", 1}, {"Razon Social", QStringLiteral("Ferretería Peña")}});
    en_origen("Clientes", {{"Codigo", 2}, {"Razon Social", "Nuevo Sol"}});
    en_destino("Clientes", {{"Codigo", 2}, {"Razon Social", "Viejo Sol"}});
    msg.responde(Respuesta::Si);
    ASSERT_TRUE(procesa("Clientes", "Si"));
    const auto hallados = [&](const QString& texto) {
        return hallados_en_destino("Clientes", "Codigo", "Razon Social", texto);
    };
    EXPECT_EQ(hallados(QStringLiteral("PEÑA")), QStringList{"1"});
    EXPECT_EQ(hallados("Nuevo"), QStringList{"2"});
    EXPECT_TRUE(hallados("Viejo").isEmpty());
    EXPECT_EQ(hallados(" Sol"), QStringList{"2"});
    // The import left the index up to date: nothing noted, the index alone answers.
    EXPECT_EQ(destino->valor_consulta("SELECT count(*) FROM \"Clientes.busqueda_pendientes\"").toInt(), 0);
    EXPECT_EQ(destino->valor_consulta("SELECT count(*) FROM \"Clientes.busqueda\" WHERE \"Razon Social\" MATCH ?",
                                      {consulta_indice_busqueda("%Viejo%")})
                  .toInt(),
              0);
    EXPECT_EQ(destino->valor_consulta("SELECT count(*) FROM \"Clientes.busqueda\" WHERE \"Razon Social\" MATCH ?",
                                      {consulta_indice_busqueda("%Nuevo Sol%")})
                  .toInt(),
              1);
}

// The articles' notes are in the index of both companies: imported notes are found through it,
// overwritten ones no more.
TEST_F(ImportacionFicheros, ImportedArticlesNotesAreFoundByTheSearchIndex) {
    ASSERT_TRUE(columnas_indice_busqueda(*destino, "Articulos").contains("Observaciones"));
    en_origen("Articulos", {{"Referencia", "A"}, {"Observaciones", QStringLiteral("Caja de\ncartón, Ñandú")}});
    en_origen("Articulos", {{"Referencia", "B"}, {"Observaciones", "Nueva nota"}});
    en_destino("Articulos", {{"Referencia", "B"}, {"Observaciones", "Vieja nota"}});
    pon_al_dia_indice_busqueda(*destino, "Articulos");
    msg.responde(Respuesta::Si);
    ASSERT_TRUE(procesa("Articulos", "Si"));
    EXPECT_EQ(destino->valor_consulta("SELECT count(*) FROM \"Articulos.busqueda_pendientes\"").toInt(), 0);
    for (bool al_dia : {false, true}) {
        if (al_dia) pon_al_dia_indice_busqueda(*destino, "Articulos");
        EXPECT_EQ(hallados_en_destino("Articulos", "Referencia", "Observaciones", QStringLiteral("ñandú")),
                  QStringList{"A"});
        EXPECT_EQ(hallados_en_destino("Articulos", "Referencia", "Observaciones", "nota"), QStringList{"B"});
        EXPECT_TRUE(hallados_en_destino("Articulos", "Referencia", "Observaciones", "Vieja").isEmpty());
    }
}

TEST_F(ImportacionFicheros, ColumnsPairByNameWhateverTheirOrder) {
    origen->mueve_campo("Clientes", "Razon Social", 0);
    origen->mueve_campo("Articulos", "PVP 2", 0);
    en_origen("Clientes", {{"Codigo", 7}, {"Razon Social", "Siete"}, {"Poblacion", "Soria"}});
    en_origen("Articulos", {{"Referencia", "A"}, {"Descripcion", "nuevo"}, {"PVP 2", 9.5}, {"PVP 1", 3}});
    en_origen("Articulos", {{"Referencia", "B"}, {"Descripcion", "solo en origen"}, {"PVP 2", 3}});
    en_origen("Precios Venta", {{"Articulo", "A"}, {"Cliente", 7}, {"Precio", 4.25}});
    en_destino("Articulos", {{"Referencia", "A"}, {"Descripcion", "viejo"}, {"PVP 2", 1}, {"PVP 1", 2}});

    ASSERT_TRUE(procesa("Clientes", "Si"));
    EXPECT_EQ(valor("SELECT [Razon Social] || '/' || Poblacion FROM Clientes WHERE Codigo = 7").toString(),
              "Siete/Soria");

    // Price-only: the "PVP" fields by name, the children in full, articles the company lacks skipped.
    ASSERT_TRUE(procesa("Articulos", "Si", true)) << msg.textos_mostrados().join("|").toStdString();
    EXPECT_EQ(msg.ultimo().texto, kFin + "\nTotal de Articulos importados: 1");
    EXPECT_EQ(valor("SELECT Descripcion || '/' || [PVP 2] || '/' || [PVP 1] FROM Articulos").toString(),
              "viejo/9.5/3.0");
    EXPECT_EQ(cuenta("Articulos"), 1);
    EXPECT_DOUBLE_EQ(valor("SELECT Precio FROM [Precios Venta] WHERE Articulo = 'A'").toDouble(), 4.25);
}

TEST_F(ImportacionFicheros, AddedFormatsFollowTheHighestCodeWithAllTheirItems) {
    for (int c : {1, 2, 3}) formato(*origen, c, QStringLiteral("F%1-").arg(c), 2);
    ASSERT_TRUE(procesa(kFormatos, "Añadir"));
    EXPECT_EQ(valor("SELECT group_concat(Codigo) FROM (SELECT Codigo FROM [Formatos Impresion Documentos] ORDER BY 1)").toString(), "1,2,3");

    destino->Execute("DELETE FROM [Formatos Impresion Documentos]");
    destino->Execute("DELETE FROM [Campos Impresion Documentos]");
    for (int c : {5, 12, 7}) formato(*destino, c, QStringLiteral("D%1-").arg(c), 1);
    ASSERT_TRUE(procesa(kFormatos, "Añadir"));
    EXPECT_EQ(msg.ultimo().texto, kFin + "\nTotal de Formatos Impresion Documentos importados: 3");
    EXPECT_EQ(items(13), "Cabecera/1=F1-1 Cabecera/2=F1-2");
    EXPECT_EQ(items(14), "Cabecera/1=F2-1 Cabecera/2=F2-2");
    EXPECT_EQ(items(15), "Cabecera/1=F3-1 Cabecera/2=F3-2");
    EXPECT_EQ(valor("SELECT Descripcion FROM [Formatos Impresion Documentos] WHERE Codigo = 15").toString(), "F3-");
    EXPECT_EQ(items(5), "Cabecera/1=D5-1");
    EXPECT_EQ(items(12), "Cabecera/1=D12-1");
}

TEST_F(ImportacionFicheros, OverwrittenFormatKeepsTheItemsTheSourceLacks) {
    formato(*destino, 1, "viejo", 2);
    formato(*origen, 1, "nuevo", 1);
    inserta_en(*origen, kCampos, {{"Codigo", 1}, {"Ubicacion", "Pie"}, {"Linea", 1}, {"Texto", "pie"}});
    ASSERT_TRUE(procesa(kFormatos, "Si"));
    EXPECT_EQ(items(1), "Cabecera/1=nuevo1 Cabecera/2=viejo2 Pie/1=pie");
}

TEST_F(ImportacionFicheros, DiscountTableTakesTheLastSourceRow) {
    origen->Execute("UPDATE [Tabla Descuentos] SET C11 = 1");
    en_origen("Tabla Descuentos", {{"C11", 7}, {"C99", 2}});
    ASSERT_TRUE(procesa("Tabla Descuentos", "Si"));
    EXPECT_EQ(msg.ultimo().texto, kFin + "\nTotal de Tabla Descuentos importados: 2");
    EXPECT_EQ(cuenta("Tabla Descuentos"), 1);
    EXPECT_EQ(valor("SELECT C11 || '/' || C99 FROM [Tabla Descuentos]").toString(), "7.0/2.0");

    destino->Execute("DELETE FROM [Tabla Descuentos]");
    ASSERT_TRUE(procesa("Tabla Descuentos", "Si"));
    EXPECT_EQ(cuenta("Tabla Descuentos"), 1);
    EXPECT_EQ(valor("SELECT C11 FROM [Tabla Descuentos]").toDouble(), 7);
}

TEST_F(ImportacionFicheros, RowsAreFoundOnTheirWholeKeyOrOnEveryColumn) {
    en_destino("Anotaciones", {{"Fichero", "Clientes"}, {"Codigo", "1"}, {"Linea", 1}, {"Descripcion", "x"}});
    en_destino("Anotaciones", {{"Fichero", "Clientes"}, {"Codigo", "2"}, {"Linea", 1}, {"Descripcion", "y"}});
    en_origen("Anotaciones", {{"Fichero", "Clientes"}, {"Codigo", "2"}, {"Linea", 1}, {"Descripcion", "z"}});
    ASSERT_TRUE(procesa("Anotaciones", "Si"));
    EXPECT_EQ(valor("SELECT group_concat(Codigo || Descripcion) FROM (SELECT * FROM Anotaciones ORDER BY Codigo)").toString(), "1x,2z");

    en_destino("Agenda", {{"Fecha", QDate(2026, 1, 2)}, {"Empleado", 1}, {"Linea", 1}, {"Texto", "cita"}});
    en_origen("Agenda", {{"Fecha", QDate(2026, 1, 2)}, {"Empleado", 1}, {"Linea", 1}, {"Texto", "cita"}});
    en_origen("Agenda", {{"Fecha", QDate(2026, 1, 2)}, {"Empleado", 1}, {"Linea", 2}, {"Texto", "otra"}});
    for (const char* modo : {"Si", "No"}) {
        ASSERT_TRUE(procesa("Agenda", modo));
        EXPECT_EQ(cuenta("Agenda"), 2) << modo;
    }
}

TEST_F(ImportacionFicheros, ARefusedValueLeavesTheCompanyAsItWas) {
    origen->modifica_campo("Familias", "Nombre", DefCampo("Nombre", TipoCampo::Texto, 80));
    en_origen("Familias", {{"Codigo", 1}, {"Nombre", "Una"}});
    en_origen("Familias", {{"Codigo", 2}, {"Nombre", QString(60, 'x')}});
    EXPECT_FALSE(procesa("Familias", "Si"));
    EXPECT_EQ(cuenta("Familias"), 0);
    EXPECT_TRUE(msg.ultimo().texto.startsWith("Se ha producido el error nº "));
    EXPECT_FALSE(msg.textos_mostrados().join('|').contains(kFin));
}

TEST_F(ImportacionFicheros, RefusalsBeforeTheRun) {
    en_origen("Clientes", {{"Codigo", 1}, {"Razon Social", "Uno"}});
    PeticionFicheros p;
    p.tabla = "Clientes";
    EXPECT_FALSE(procesa_ficheros(p));
    EXPECT_EQ(msg.ultimo().texto, "Debe elegir alguna empresa de origen para importar.");

    msg.responde(Respuesta::No);
    EXPECT_FALSE(procesa("Clientes", "Si"));

    // A source with a password is read only once it is given.
    pruebas::fija_datos_empresa(*origen, {{"Contraseña", cifra_clave("clave")}});
    origen.reset();
    msg.responde(Respuesta::Si);
    msg.responde_texto(QStringLiteral("mala"));
    EXPECT_FALSE(procesa("Clientes", "Si"));
    EXPECT_EQ(msg.ultimo().texto, "Contraseña de empresa incorrecta.");
    msg.responde(Respuesta::Si);
    msg.responde_texto(QStringLiteral("clave"));
    EXPECT_TRUE(procesa("Clientes", "Si"));
    EXPECT_EQ(cuenta("Clientes"), 1);
}

}  // namespace
