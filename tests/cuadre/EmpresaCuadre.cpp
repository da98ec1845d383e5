/*
 * Puts one test inside an open company and takes it down again: the window registry is emptied
 * before the program registers itself, and the database handles are let go before the base
 * fixture's TearDown runs.
 */
#include "EmpresaCuadre.h"

#include "PlantillaPrueba.h"
#include "app/RegistroPrograma.h"
#include "core/base/EstadoPrograma.h"
#include "core/data/ModBasedatos.h"
#include "core/widgets/RegistroVentanas.h"

namespace tarnex::pruebas::cuadre {

void EmpresaCuadre::SetUp() {
    PruebaTarnex::SetUp();
    borra_registro_ventanas();
    registra_programa();
    bd_ = empresa_de_plantilla(QStringLiteral("01.MDB"));
    ASSERT_TRUE(bd_);
    EstadoPrograma& e = estado();
    e.FicheroEmpresa = QStringLiteral("01.MDB");
    fija_euros(true);
    e.UsuarioActual = QStringLiteral("ana");
    reloj(QDateTime(QDate(2026, 6, 15), QTime(10, 0)));
}

void EmpresaCuadre::TearDown() {
    // The fixture's own handle goes before the program's.
    bd_.reset();
    cierra_base_datos_auxiliar();
    estado().BaseDatosEmpresa.reset();
    PruebaTarnex::TearDown();
}

BaseDatos& EmpresaCuadre::bd() {
    return base_datos_empresa();
}

}  // namespace tarnex::pruebas::cuadre
