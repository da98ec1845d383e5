#pragma once

#include "core/base/EstadoPrograma.h"
#include "core/data/BaseDatos.h"

#include <memory>
#include <optional>

namespace tarnex {

// While one lives, `base_datos_empresa` gives the calling thread `bd`: the document service
// writes a company that is not the open one (an import, a carry-over) through the same family
// writers and the routines below them, which all reach the company by that call. For such a
// company `estado()` on the thread gives its own options too (currency, decimals, risk warning,
// serial numbers, cash boxes, receipts' first state, tax rates), read from its [Datos Empresa]
// record. Nested scopes restore the one before.
class EmpresaEscrita {
public:
    explicit EmpresaEscrita(BaseDatos& bd);
    ~EmpresaEscrita();
    EmpresaEscrita(const EmpresaEscrita&) = delete;
    EmpresaEscrita& operator=(const EmpresaEscrita&) = delete;

private:
    BaseDatos* anterior_;
    std::unique_ptr<EstadoPrograma> opciones_;
    std::optional<EstadoDeHilo> estado_;
};

}  // namespace tarnex
