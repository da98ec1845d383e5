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

// The company a worker answers for, handed to it where its work starts: the open company's file
// and the program's options as they were then (`encarga`, on the thread that owns the program's
// state, the interface's). While one lives on the worker, `estado()` there gives that copy, which
// holds no connection of the interface's (the data layer opens the file on the worker), the open
// company of the document service and of `base_datos_empresa` is that file, and nothing on the
// worker reads the program's own state while the interface reopens or switches the company.
class EmpresaDeTrabajo {
public:
    static std::shared_ptr<const EstadoPrograma> encarga();
    explicit EmpresaDeTrabajo(const std::shared_ptr<const EstadoPrograma>& encargo);
    ~EmpresaDeTrabajo();
    EmpresaDeTrabajo(const EmpresaDeTrabajo&) = delete;
    EmpresaDeTrabajo& operator=(const EmpresaDeTrabajo&) = delete;

private:
    EstadoPrograma propio_;
    EstadoPrograma* anterior_;
    std::optional<EstadoDeHilo> estado_;
};

}  // namespace tarnex
