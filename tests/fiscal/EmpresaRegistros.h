#pragma once

// A company made from the program's template for the issued-records tests, with documents
// written by plain SQL.

#include "PruebaTarnex.h"
#include "core/base/EstadoPrograma.h"
#include "core/data/BaseDatos.h"
#include "core/data/ModBasedatos.h"
#include "schema/PlantillaEmpresa.h"

#include <QDate>

namespace tarnex::pruebas {

class EmpresaRegistros : public PruebaTarnex {
protected:
    void SetUp() override {
        PruebaTarnex::SetUp();
        // Other fixtures of this program empty the chain when they end.
        registra_esquema();
        ASSERT_TRUE(escribe_modelo(ruta("01.MDB")));
        EstadoPrograma& e = estado();
        e.FicheroEmpresa = ruta("01.MDB");
        e.MonedaPrincipal = 2;
        e.DecEuros = 2;
        e.DecCantidades = 2;
        e.DecDescuento = 2;
        e.DecTotalDocumento = 2;
    }
    void TearDown() override {
        estado().BaseDatosEmpresa.reset();
        PruebaTarnex::TearDown();
    }
    BaseDatos& bd() { return base_datos_empresa(); }
    void documento(const QString& tipo, int numero, int lineas) {
        bd().Execute(QString("INSERT INTO [Cabecera %1] (Numero, Cliente, Fecha, Moneda) VALUES (?, 1, ?, 2)").arg(tipo),
                     {numero, QDate(2026, 1, 1).addDays(numero % 365)});
        for (int l = 1; l <= lineas; ++l)
            bd().Execute(QString("INSERT INTO [Lineas %1] (Numero, Linea, Cantidad, Precio, Descuento) "
                                 "VALUES (?, ?, ?, ?, ?)")
                             .arg(tipo),
                         {numero, l, l, 10.004 * numero, l == 2 ? QVariant() : QVariant(5)});
    }
};

}  // namespace tarnex::pruebas
