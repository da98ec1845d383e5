/*
 * Checks that a saved search comes back from its .ini file exactly as it was stored, and that the
 * file itself keeps a fixed byte layout. The tests fill a BusquedaGuardada, pass it to
 * guarda_historial and compare what lee_historial returns, while two of them look at raw bytes,
 * one written by the code and one by hand. The mode travels in two members: modo is set before
 * saving, and modo_leido is filled on reading and stays without a value when no file was found.
 * Files live in the HISTORIAL folder, named by the table followed by the search name, so ruta must
 * lead both sides to the same place.
 */
#include "ui/dialogs/search/HistorialBusquedas.h"

#include "BaseDatosPrueba.h"
#include "PruebaTarnex.h"
#include "core/base/ErrorTarnex.h"
#include "core/data/Recordset.h"

#include <QDir>
#include <QFile>

namespace tarnex {
namespace {

using namespace busqueda;

class HistorialBusquedas : public pruebas::PruebaTarnex {};

// Pins the format byte by byte, because a round trip alone would still pass if the writer and the
// reader changed together. The proposed name is the given number plus one, padded to at least two
// digits: 0 gives 01, 11 gives 12 and 99 gives 100.
TEST_F(HistorialBusquedas, WritesTheLinesInOrderWithCrLfAndReadsThemBack) {
    EXPECT_EQ(lista_historial("Clientes"), QStringList());
    EXPECT_EQ(nombre_propuesto(0), "Busqueda_01");
    EXPECT_EQ(nombre_propuesto(11), "Busqueda_12");
    EXPECT_EQ(nombre_propuesto(99), "Busqueda_100");

    BusquedaGuardada b;
    b.Tabla = "Clientes";
    b.campos = {"Codigo", "Razon Social"};
    b.modo = Modo::Todos;
    b.campo_seleccion = "Codigo";
    b.campo_busqueda = "Razon Social";
    b.opcion_busqueda = "Contiene";
    b.texto_busqueda = "Peña";
    guarda_historial("Clientes", nombre_propuesto(0), b);

    QFile f(ruta("HISTORIAL/ClientesBusqueda_01.ini"));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // The file starts with the UTF-8 mark and ends each line with CR LF. Chosen fields become keys
    // set to SI in their order, and empty limits are still written as empty keys. The literal is
    // cut after \xB1 because the following a is a hexadecimal digit and would be taken into the
    // escape.
    EXPECT_EQ(f.readAll(), QByteArray("\xEF\xBB\xBF[Fichero]\r\nTabla=Clientes\r\n[Campos]\r\nCodigo=SI\r\n"
                                      "Razon Social=SI\r\n[Opciones]\r\nTodos=SI\r\n"
                                      "CampoSeleccion=Codigo\r\nDesdeSeleccion=\r\n"
                                      "HastaSeleccion=\r\nCampoBusqueda=Razon Social\r\n"
                                      "OpcionBusqueda=Contiene\r\nTextoBusqueda=Pe\xC3\xB1"
                                      "a\r\n"));

    // NIF is offered as a possible field but was not saved, so it must be absent from the fields
    // returned.
    const BusquedaGuardada l =
        lee_historial("Clientes", "Busqueda_01", {"Codigo", "Razon Social", "NIF"});
    EXPECT_EQ(l.Tabla, "Clientes");
    EXPECT_EQ(l.campos, (QStringList{"Codigo", "Razon Social"}));
    // The value has to exist before the next line dereferences it, so this one stops the test on
    // failure.
    ASSERT_TRUE(l.modo_leido.has_value());
    EXPECT_EQ(*l.modo_leido, Modo::Todos);
    EXPECT_EQ(l.texto_busqueda, "Peña");
    EXPECT_FALSE(l.solo_compuestos);
    EXPECT_EQ(lista_historial("Clientes"), QStringList{"Busqueda_01"});
}

// Sends texts that could be mistaken for the file's own syntax through each free-text member: line
// breaks, outer blanks, quotes, backslashes, equals signs and a section heading. The field names
// a=b and [x] do the same for keys.
TEST_F(HistorialBusquedas, EveryTextComesBackWhole) {
    // 80 repeats of 6 characters plus a surrogate pair make 482 UTF-16 units.
    const QString largo = QString("Línea ").repeated(80) + "😀";   // well past 254 characters
    const QString casos[] = {
        "😀",           "Peña 中文 العربية",   largo,         "a\r\nb",
        "a\nb\n",       "\ra\r",               "  blancos  ", "\"entre comillas\"",
        "c:\\ruta\\n",  "x=y==",               "[Opciones]",  "\tTab",
        "",             "\\",
    };
    const QStringList items = {"Razón Social", "a=b", "[x]", "Codigo"};
    int n = 0;
    for (const QString& texto : casos) {
        BusquedaGuardada b;
        b.Tabla = "Clientes";
        b.campos = {"Razón Social", "a=b", "[x]"};
        b.modo = Modo::Seleccion;
        b.campo_seleccion = texto;
        b.desde = texto;
        // The upper limit gets an extra z so that it differs from the lower one, and a mix-up of
        // the two would show. With the empty text it is just z.
        b.hasta = texto + "z";
        b.campo_busqueda = "Razón Social";
        b.opcion_busqueda = "Contiene";
        b.texto_busqueda = texto;
        const QString nombre = QString("N%1").arg(++n);
        guarda_historial("Clientes", nombre, b);
        const BusquedaGuardada l = lee_historial("Clientes", nombre, items);
        EXPECT_EQ(l.texto_busqueda, texto) << texto.toStdString();
        EXPECT_EQ(l.desde, texto) << texto.toStdString();
        EXPECT_EQ(l.hasta, texto + "z") << texto.toStdString();
        EXPECT_EQ(l.campo_seleccion, texto) << texto.toStdString();
        EXPECT_EQ(l.campos, b.campos) << texto.toStdString();
        EXPECT_EQ(l.modo_leido, Modo::Seleccion) << texto.toStdString();
        EXPECT_EQ(l.Tabla, "Clientes");
    }
}

TEST_F(HistorialBusquedas, FilesOfEarlierVersionsStillRead) {
    // Both entries must give the same search. The first holds bytes F3 and F1, ó and ñ in
    // Windows-1252, which are not valid UTF-8 where they stand, and its quoted text loses the
    // quotes and the blanks around them. The second is UTF-8 without a mark. Section and key names
    // also vary in case, as in [campos], [OPCIONES] and busqueda.
    const struct {
        const char* nombre;
        QByteArray bytes;
    } casos[] = {
        {"Windows-1252", "[Fichero]\r\nTabla=Clientes\r\n[campos]\r\nRaz\xf3n Social=SI\r\n"
                         "[Opciones]\r\nBusqueda=SI\r\nTextoBusqueda= \"Pe\xf1" "a\" \r\n"},
        {"UTF-8 without mark", "[Fichero]\r\nTabla=Clientes\r\n[Campos]\r\nRaz\xc3\xb3n Social=SI\r\n"
                               "[OPCIONES]\r\nbusqueda=SI\r\nTextoBusqueda=Pe\xc3\xb1" "a\r\n"},
    };
    // QFile does not create folders, and no search is saved here that could have done so.
    QDir().mkpath(ruta("HISTORIAL"));
    for (const auto& c : casos) {
        QFile f(ruta("HISTORIAL/ClientesAntigua.ini"));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(c.bytes);
        // Closing flushes the bytes to disk before lee_historial opens the same file; the next
        // pass truncates and reuses it.
        f.close();
        const BusquedaGuardada l = lee_historial("Clientes", "Antigua", {"Codigo", "Razón Social"});
        EXPECT_EQ(l.Tabla, "Clientes") << c.nombre;
        EXPECT_EQ(l.campos, QStringList{"Razón Social"}) << c.nombre;
        EXPECT_EQ(l.modo_leido, Modo::Busqueda) << c.nombre;
        EXPECT_EQ(l.texto_busqueda, "Peña") << c.nombre;
    }
}

TEST_F(HistorialBusquedas, ASavedSearchFindsWhatTheTypedOneFinds) {
    auto bd = pruebas::crea_empresa();
    // The names are chosen so that each searched text matches one row. "ño " with its blank finds
    // "Año Nuevo" but not "Toño", so losing the blank while saving would change the result.
    const char* nombres[] = {"Sonrisa 😀 SL", "Otro SA", "Año Nuevo", "Toño", "Línea\nDos"};
    for (int i = 0; i < 5; ++i)
        pruebas::inserta(*bd, "Clientes", {{"Codigo", i + 1}, {"Razon Social", QString::fromUtf8(nombres[i])}});
    // Runs the query built from a state and collects the first column of each row, so two searches
    // can be compared by the rows they find.
    auto claves = [&bd](const Estado& e) {
        const Consulta c = construye_consulta(*bd, e);
        auto rs = bd->OpenRecordset(c.sql, TipoRecordset::Dinamico, c.valores);
        QStringList r;
        for (; !rs->Eof(); rs->MoveNext()) r << texto_celda(c, c.columnas.front(), *rs);
        return r;
    };
    for (const QString texto : {"😀", "ño ", "a\nD"}) {
        Estado tecleada;
        tecleada.Tabla = "Clientes";
        tecleada.Campo1 = "Codigo";
        tecleada.campos = {"Codigo", "Razon Social"};
        tecleada.campo_busqueda = "Razon Social";
        tecleada.opcion_busqueda = "Contiene";
        tecleada.texto_busqueda = texto;
        const QStringList halladas = claves(tecleada);
        // Without this check two searches that both found nothing would count as equal.
        ASSERT_EQ(halladas.size(), 1) << texto.toStdString();

        BusquedaGuardada b;
        b.Tabla = tecleada.Tabla;
        b.campos = tecleada.campos;
        b.campo_busqueda = tecleada.campo_busqueda;
        b.opcion_busqueda = tecleada.opcion_busqueda;
        b.texto_busqueda = texto;
        guarda_historial("Clientes", "Guardada", b);
        const BusquedaGuardada l = lee_historial("Clientes", "Guardada", {"Codigo", "Razon Social"});
        // Starts from the typed state, which supplies Tabla and Campo1, and replaces the fields
        // and the search condition with what was read from the file.
        Estado leida = tecleada;
        leida.campos = l.campos;
        leida.campo_busqueda = l.campo_busqueda;
        leida.opcion_busqueda = l.opcion_busqueda;
        leida.texto_busqueda = l.texto_busqueda;
        EXPECT_EQ(claves(leida), halladas) << texto.toStdString();
    }
}

// The name becomes part of a path, so either kind of slash is refused, and so is an empty name.
// guarda_historial must throw by itself, without relying on the caller to ask nombre_valido first.
TEST_F(HistorialBusquedas, ANameWithAFolderInItIsRefusedAndWritesNothing) {
    for (const char* nombre : {"../fuera", "a/b", "a\\b", ""}) {
        EXPECT_FALSE(nombre_valido(nombre)) << nombre;
        EXPECT_THROW(guarda_historial("Clientes", nombre, {}), ErrorTarnex) << nombre;
    }
    EXPECT_FALSE(QFile::exists(ruta("fuera.ini")));
    // Also holds when the folder does not exist, since its listing is then empty.
    EXPECT_TRUE(QDir(ruta("HISTORIAL")).entryList(QDir::Files).isEmpty());
}

// A missing file is not an error: the reader returns empty members, and the absent modo_leido
// tells the caller that no mode was stored.
TEST_F(HistorialBusquedas, AMissingFileReadsAsEmptyValues) {
    const BusquedaGuardada l = lee_historial("Clientes", "Nada", {"Codigo"});
    EXPECT_TRUE(l.Tabla.isEmpty());
    EXPECT_TRUE(l.campos.isEmpty());
    EXPECT_FALSE(l.modo_leido.has_value());
}

}  // namespace
}  // namespace tarnex
