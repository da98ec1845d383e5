#pragma once

// The company the balance tests that make their own documents start from: the program's
// registration, "01.MDB" from its template open as the company, euros (the second currency at
// 166,386 to the euro, in whole units), user "ana", 15 June 2026.

#include "PruebaTarnex.h"
#include "core/data/BaseDatos.h"

#include <memory>

namespace tarnex::pruebas::cuadre {

class EmpresaCuadre : public PruebaTarnex {
protected:
    void SetUp() override;
    void TearDown() override;
    BaseDatos& bd();

private:
    std::shared_ptr<BaseDatos> bd_;
};

}  // namespace tarnex::pruebas::cuadre
