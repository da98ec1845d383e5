// A declared service names itself while it is empty, and a call to it then is an error of the
// program's own kind, not a crash.

#include "core/base/RegistroServicios.h"

#include <gtest/gtest.h>

namespace tarnex::pruebas {
namespace {

TEST(RegistroServicios, AnEmptyServiceIsNamedAndRefusesCalls) {
    {
        Servicio<int(int)> doble("doble_prueba", "pruebas");
        EXPECT_TRUE(servicios_sin_instalar().contains("doble_prueba (pruebas)"));
        try {
            doble(2);
            ADD_FAILURE() << "an empty service ran";
        } catch (const ErrorTarnex& e) {
            EXPECT_TRUE(e.descripcion().contains("doble_prueba"));
        }
        doble.instala([](int x) { return 2 * x; });
        EXPECT_EQ(doble(21), 42);
        EXPECT_FALSE(servicios_sin_instalar().contains("doble_prueba (pruebas)"));
        doble.instala({});
        EXPECT_FALSE(doble.instalado());
    }
    // Gone with its object.
    for (const ServicioDeclarado* s : servicios_declarados()) EXPECT_NE(s->nombre(), "doble_prueba");
}

}  // namespace
}  // namespace tarnex::pruebas
