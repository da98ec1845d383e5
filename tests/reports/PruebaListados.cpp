/*
 * Starts each report test from a template company and fixed decimals and tax rates in the global
 * state, with the windows registered anew.
 */
#include "PruebaListados.h"

#include "PlantillaPrueba.h"
#include "app/RegistroPrograma.h"
#include "core/base/EstadoPrograma.h"
#include "core/data/ModBasedatos.h"
#include "core/widgets/RegistroVentanas.h"

namespace tarnex::pruebas {

void PruebaListados::SetUp() {
    PruebaTarnex::SetUp();
    borra_registro_ventanas();
    registra_programa();
    bd = empresa_de_plantilla(QStringLiteral("01.MDB"));
    ASSERT_TRUE(bd);
    EstadoPrograma& e = estado();
    e.MonedaPrincipal = 2;
    e.DecEuros = 2;
    e.DecCantidades = 2;
    e.TiposIVA = {0, 4, 10, 21, 0};
    e.TiposRE = {0, 0.5, 1.4, 5.2, 0};
    e.CarpetaPrograma = carpeta();
}

void PruebaListados::TearDown() {
    // Cleans up before the base fixture does, the reverse of the order in SetUp.
    cierra_base_datos_auxiliar();
    borra_registro_ventanas();
    PruebaTarnex::TearDown();
}

}  // namespace tarnex::pruebas
