#include "ui/dialogs/search/HistorialBusquedas.h"

#include "PruebaTarnex.h"
#include "core/base/ErrorTarnex.h"

#include <QDir>
#include <QFile>

namespace tarnex {
namespace {

using namespace busqueda;

class HistorialBusquedas : public pruebas::PruebaTarnex {};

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
    EXPECT_EQ(f.readAll(), QByteArray("[Fichero]\r\nTabla=Clientes\r\n[Campos]\r\nCodigo=SI\r\n"
                                      "Razon Social=SI\r\n[Opciones]\r\nTodos=SI\r\n"
                                      "CampoSeleccion=Codigo\r\nDesdeSeleccion=\r\n"
                                      "HastaSeleccion=\r\nCampoBusqueda=Razon Social\r\n"
                                      "OpcionBusqueda=Contiene\r\nTextoBusqueda=Pe\xf1"
                                      "a\r\n"));

    const BusquedaGuardada l =
        lee_historial("Clientes", "Busqueda_01", {"Codigo", "Razon Social", "NIF"});
    EXPECT_EQ(l.Tabla, "Clientes");
    EXPECT_EQ(l.campos, (QStringList{"Codigo", "Razon Social"}));
    ASSERT_TRUE(l.modo_leido.has_value());
    EXPECT_EQ(*l.modo_leido, Modo::Todos);
    EXPECT_EQ(l.texto_busqueda, "Peña");
    EXPECT_FALSE(l.solo_compuestos);
    EXPECT_EQ(lista_historial("Clientes"), QStringList{"Busqueda_01"});
}

TEST_F(HistorialBusquedas, ANameWithAFolderInItIsRefusedAndWritesNothing) {
    for (const char* nombre : {"../fuera", "a/b", "a\\b", ""}) {
        EXPECT_FALSE(nombre_valido(nombre)) << nombre;
        EXPECT_THROW(guarda_historial("Clientes", nombre, {}), ErrorTarnex) << nombre;
    }
    EXPECT_FALSE(QFile::exists(ruta("fuera.ini")));
    EXPECT_TRUE(QDir(ruta("HISTORIAL")).entryList(QDir::Files).isEmpty());
}

TEST_F(HistorialBusquedas, AMissingFileReadsAsEmptyValues) {
    const BusquedaGuardada l = lee_historial("Clientes", "Nada", {"Codigo"});
    EXPECT_TRUE(l.Tabla.isEmpty());
    EXPECT_TRUE(l.campos.isEmpty());
    EXPECT_FALSE(l.modo_leido.has_value());
}

}  // namespace
}  // namespace tarnex
