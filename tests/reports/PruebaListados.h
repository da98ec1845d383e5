#pragma once

#include "PruebaTarnex.h"
#include "core/data/BaseDatos.h"

#include <memory>

namespace tarnex::pruebas {

// A company made from the program's own template ("01.MDB", open) with the program's windows
// registered: euros with two decimals, VAT rates 0, 4, 10, 21 and 0, surcharges 0; 0,5; 1,4; 5,2
// and 0.
class PruebaListados : public PruebaTarnex {
protected:
    void SetUp() override;
    void TearDown() override;

    std::shared_ptr<BaseDatos> bd;
};

}  // namespace tarnex::pruebas
