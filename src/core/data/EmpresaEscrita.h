#pragma once

#include "core/data/BaseDatos.h"

namespace tarnex {

// While one lives, `base_datos_empresa` gives the calling thread `bd`: the document service
// writes a company that is not the open one (an import, a carry-over) through the same family
// writers and the routines below them, which all reach the company by that call. Nested scopes
// restore the one before.
class EmpresaEscrita {
public:
    explicit EmpresaEscrita(BaseDatos& bd);
    ~EmpresaEscrita();
    EmpresaEscrita(const EmpresaEscrita&) = delete;
    EmpresaEscrita& operator=(const EmpresaEscrita&) = delete;

private:
    BaseDatos* anterior_;
};

}  // namespace tarnex
