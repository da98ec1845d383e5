#pragma once

// The bulk modification tests' company: the template's, open as the current one, with a main
// currency of two decimals.

#include "PlantillaPrueba.h"
#include "PruebaTarnex.h"

#include "core/base/EstadoPrograma.h"
#include "core/data/BaseDatos.h"

namespace tarnex::pruebas {

class EmpresaModificar : public PruebaTarnex {
protected:
    void SetUp() override {
        PruebaTarnex::SetUp();
        bd = empresa_de_plantilla();
        estado().MonedaPrincipal = 2;
        estado().DecEuros = 2;
    }
    std::shared_ptr<BaseDatos> bd;
};

}  // namespace tarnex::pruebas
