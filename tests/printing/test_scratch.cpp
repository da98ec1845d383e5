#include "PruebaTarnex.h"
#include "core/base/EstadoPrograma.h"
#include "core/data/BaseDatos.h"
#include "schema/PlantillaEmpresa.h"
#include <cstdio>
using namespace tarnex;
class Scratch : public pruebas::PruebaTarnex {};
TEST_F(Scratch, Dump) {
    registra_esquema();
    ASSERT_TRUE(escribe_modelo());
    auto bd = BaseDatos::abre(ruta("MODELO.MDB"));
    for (QString t : {"Formatos Impresion Documentos", "Campos Impresion Documentos", "Cabecera Facturas de Venta", "Ingresos", "Gastos", "Pagos a Empleados", "Cobros de Notas de Venta"}) {
        if (!bd->existe_tabla(t)) { printf("MISSING %s\n", qPrintable(t)); continue; }
        auto d = bd->definicion_tabla(t);
        printf("%s:", qPrintable(t));
        for (auto& c : d.Campos) printf(" [%s %d %d]", qPrintable(c.Nombre), int(c.Tipo), c.Tamano);
        printf("\n");
        for (auto& i : d.Indices) printf("  idx %s\n", qPrintable(i.Nombre));
    }
}
