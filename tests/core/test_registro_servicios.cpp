// A declared service names itself while it is empty, and a call to it then is an error of the
// program's own kind, not a crash.

#include "core/base/RegistroServicios.h"
#include "core/data/BaseDatos.h"
#include "core/data/DocumentosVigentes.h"
#include "PruebaTarnex.h"

#include <functional>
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

class LectoresSinServicio : public PruebaTarnex {};

// Core's readers of what counts, with the documents area's service missing (a test program or
// tool that forgot the program's registration): each one refuses to read, naming the service,
// never a figure that counts every document as stored.
TEST_F(LectoresSinServicio, EachReaderRefusesNamingTheServiceThatIsMissing) {
    auto bd = BaseDatos::crea(ruta("vacia.db"));
    const struct {
        const char* servicio;
        std::function<void()> lee;
    } lectores[] = {
        {"condicion_vigente", [&] { (void)condicion_documento_vigente(*bd, "Cabecera Facturas de Venta"); }},
        {"condicion_vencimiento_vigente",
         [&] { (void)condicion_vencimiento_documento_vigente(*bd, "Recibos de Clientes"); }},
        {"condicion_movimiento_vigente",
         [&] { (void)condicion_movimiento_documento_vigente(*bd, "Cabecera Facturas de Venta"); }},
        {"importe_vigente", [] { (void)importe_documento_vigente(2600001, "Facturas de Venta", {}, "Total", true); }},
        {"comision_vigente", [] { (void)comision_documento_vigente(2600001, "Facturas de Venta", {}); }},
    };
    for (const auto& l : lectores) {
        SCOPED_TRACE(l.servicio);
        try {
            l.lee();
            ADD_FAILURE() << "read without its service";
        } catch (const ErrorTarnex& e) {
            EXPECT_TRUE(e.descripcion().contains(QString::fromLatin1(l.servicio))) << e.descripcion().toStdString();
        }
    }
}

}  // namespace
}  // namespace tarnex::pruebas
