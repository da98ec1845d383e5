/*
 * Tests the arithmetic of a change on one record, with no run around it. aplica_reglas gets the
 * record as a map of field names to values and returns whether it could compute, the texts before
 * and after, the real field to write and the value to store; it is the caller that stores. The
 * database serves for what the record lacks, namely the tax rate and the component lines of an
 * article.
 */
#include "BaseDatosPrueba.h"
#include "EmpresaModificar.h"

#include "admin/modificar/ReglasModificar.h"
#include "core/base/EstadoPrograma.h"
#include "core/data/BaseDatos.h"

using namespace tarnex;

namespace {

// Tax type 71, at 21 per cent, is the one the with-tax tests refer to.
class ReglasPrecios : public pruebas::EmpresaModificar {
protected:
    void SetUp() override {
        EmpresaModificar::SetUp();
        pruebas::inserta(*bd, "Tipos de Impuestos", {{"Codigo", 71}, {"IVA", 21}});
    }
    // The map stands for the record, so the article needn't exist in Articulos.
    ResultadoRegla aplica(const QString& campo, const QVariantMap& fila, const ReglasModificar& r, bool simular = false) {
        return aplica_reglas(*bd, "Articulos", campo, fila, r, simular);
    }
    static ReglasModificar regla(OpcionCambio o, const QString& valor) {
        ReglasModificar r;
        r.opcion = o;
        r.valor = valor;
        return r;
    }
};

TEST_F(ReglasPrecios, EachChangeOptionOnAPlainField) {
    struct Caso { OpcionCambio o; const char* valor; double esperado; };
    // From 20: up 10 per cent is 22, down 10 per cent is 18, plus "2,5" is 22.5. In "1.000" the
    // point groups thousands, so 20 - 1000 = -980.
    for (const Caso& c : {Caso{OpcionCambio::AumentaPorcentaje, "10", 22}, Caso{OpcionCambio::DisminuyePorcentaje, "10", 18},
                          Caso{OpcionCambio::AumentaFijo, "2,5", 22.5}, Caso{OpcionCambio::DisminuyeFijo, "1.000", -980},
                          Caso{OpcionCambio::EstableceFijo, "7", 7}}) {
        SCOPED_TRACE(c.valor);
        const ResultadoRegla res = aplica("PVP 1", {{"PVP 1", 20.0}}, regla(c.o, c.valor));
        ASSERT_TRUE(res.calculado);
        EXPECT_EQ(res.campo, "PVP 1");
        EXPECT_NEAR(res.guardar.toString().replace(",", ".").toDouble(), c.esperado, 1e-9);
    }
    // A function of another field of the record; a text field joins.
    ReglasModificar f = regla(OpcionCambio::Funcion, "1,1");
    f.campo_funcion = "PVP 2";
    f.operador = "*";
    // 10 x 1.1 = 11: the function starts from PVP 2 and overwrites PVP 1, whose own value of 1
    // plays no part.
    EXPECT_NEAR(aplica("PVP 1", {{"PVP 1", 1.0}, {"PVP 2", 10.0}}, f).guardar.toDouble(), 11, 1e-9);
    f.campo_funcion = "Descripcion";
    f.operador = "+";
    f.valor = "5";
    // On a text field + joins, so "5" is added as a character and not as a number.
    EXPECT_EQ(aplica("Descripcion", {{"Descripcion", "x"}}, f).guardar.toString(), "x5");
    f.campo_funcion = "Texto";
    // The old "x" is replaced, not extended: the result comes from the other field.
    EXPECT_EQ(aplica("Descripcion", {{"Descripcion", "x"}, {"Texto", "ABC"}}, f).guardar.toString(), "ABC5");
}

TEST_F(ReglasPrecios, WhatCannotBeComputedIsNotStored) {
    ReglasModificar division = regla(OpcionCambio::Funcion, "0");
    division.campo_funcion = "PVP 2";
    division.operador = "/";
    // The name in each case is what a failure prints. PVP 7 is missing from the record given
    // below.
    for (const auto& [nombre, campo, r] :
         {std::tuple{"empty box", QString("PVP 1"), regla(OpcionCambio::AumentaFijo, "")},
          std::tuple{"not a number", QString("PVP 1"), regla(OpcionCambio::AumentaPorcentaje, "x")},
          std::tuple{"division by zero", QString("PVP 1"), division},
          std::tuple{"no such field", QString("PVP 7"), regla(OpcionCambio::AumentaFijo, "1")}}) {
        SCOPED_TRACE(nombre);
        const ResultadoRegla res = aplica(campo, {{"PVP 1", 5.0}, {"PVP 2", 3.0}}, r);
        EXPECT_FALSE(res.calculado);
        // With no result there is no text for the new value either.
        EXPECT_TRUE(res.despues.isEmpty());
    }
    // An empty field stays empty.
    EXPECT_FALSE(aplica("PVP 1", {{"PVP 1", QVariant()}}, regla(OpcionCambio::AumentaFijo, "1")).calculado);
}

TEST_F(ReglasPrecios, WithTaxFieldsWorkOnTheBaseAndStoreIt) {
    const QVariantMap fila{{"PVP 1", 10.0}, {"Tipo Impuesto", 71}};
    ResultadoRegla res = aplica("PVP 1 con IVA", fila, regla(OpcionCambio::AumentaPorcentaje, "10"));
    // 10 plus 21 per cent is 12.1; up 10 per cent it is 13.31, whose base is 13.31 / 1.21 = 11.
    EXPECT_EQ(res.antes, "12,1");
    // The value goes to the real field, for "PVP 1 con IVA" is computed and not a column to write.
    EXPECT_EQ(res.campo, "PVP 1");
    EXPECT_NEAR(res.guardar.toDouble(), 11, 1e-6);
    EXPECT_EQ(res.despues, "13,31");
    EXPECT_EQ(aplica("PVP 1 con IVA", fila, regla(OpcionCambio::AumentaPorcentaje, "10"), true).despues, "13,31");

    res = aplica("PVP 1 con IVA", fila, regla(OpcionCambio::DisminuyeFijo, "1"));
    // The amount comes off the price with tax: 12.1 - 1 = 11.1, a base of about 9.174.
    EXPECT_NEAR(res.guardar.toDouble(), 11.1 / 1.21, 1e-9);
    EXPECT_EQ(res.despues, "11,10");

    // A tax type that does not exist: the price with tax is the base.
    res = aplica("PVP 1 con IVA", {{"PVP 1", 10.0}, {"Tipo Impuesto", 99}}, regla(OpcionCambio::AumentaFijo, "1"));
    EXPECT_EQ(res.antes, "10");
    // With no rate to divide by, 10 + 1 is stored as it stands.
    EXPECT_NEAR(res.guardar.toDouble(), 11, 1e-9);
}

TEST_F(ReglasPrecios, ComponentsAndMarginReplaceTheOption) {
    pruebas::inserta(*bd, "Articulos Compuestos", {{"Articulo", "COMP"}, {"Linea", 1}, {"Referencia", "A"}, {"Cantidad", 2}, {"Precio", 3.5}});
    pruebas::inserta(*bd, "Articulos Compuestos", {{"Articulo", "COMP"}, {"Linea", 2}, {"Referencia", "B"}, {"Cantidad", 1}, {"Precio", 4.0}});
    // A rise of 0 per cent would leave the price at 1, so the 11 below can't come from the option.
    ReglasModificar r = regla(OpcionCambio::AumentaPorcentaje, "0");
    r.modelo = 9002;
    r.ajustar = true;
    r.redondear = true;
    // The sum of quantity by price over the component lines: 2 x 3.5 + 1 x 4 = 11.
    EXPECT_NEAR(aplica("PVP 1", {{"Referencia", "COMP"}, {"PVP 1", 1.0}}, r).guardar.toDouble(), 11, 1e-9);
    // An article without component lines adds up to 0, and that counts as a result.
    EXPECT_NEAR(aplica("PVP 1", {{"Referencia", "SOLO"}, {"PVP 1", 1.0}}, r).guardar.toDouble(), 0, 1e-9);

    r.modelo = 9005;
    // The margin is added on the purchase price: 8 x 1.25 = 10.
    EXPECT_NEAR(aplica("PVP 2", {{"PVP 2", 1.0}, {"Ultimo Precio Compra", 8.0}, {"Beneficio PVP 2", 25.0}}, r).guardar.toDouble(),
                10, 1e-9);
    // No margin field stands beside a with-tax pseudo-field.
    EXPECT_FALSE(aplica("PVP 2 con IVA", {{"PVP 2", 1.0}, {"Ultimo Precio Compra", 8.0}}, r).calculado);
}

TEST_F(ReglasPrecios, RoundingAndCommercialPrices) {
    ReglasModificar r = regla(OpcionCambio::EstableceFijo, "");
    r.opcion = OpcionCambio::AumentaFijo;
    // Adding 0 keeps the price as it is, so what changes comes from the rounding alone.
    r.valor = "0";
    r.redondear = true;
    EXPECT_DOUBLE_EQ(aplica("PVP 1", {{"PVP 1", 10.456}}, r).guardar.toDouble(), 10.46);

    struct Caso { double valor; const char* tramo; bool alza; int decimales; double esperado; };
    // The price goes to a multiple of tramo and then one cent below. 12.34 goes up to 13 and gives
    // 12.99, or down to 12 and gives 11.99; 13.00 is already a multiple. A price under the tramo,
    // such as 0.80, stays, as does one with a tramo of 0. With no decimals there is no cent to
    // take off: 12.6 gives 15.
    for (const Caso& c : {Caso{12.34, "1,00", true, 2, 12.99}, Caso{12.34, "1,00", false, 2, 11.99},
                          Caso{13.00, "1,00", true, 2, 12.99}, Caso{13.00, "1,00", false, 2, 12.99},
                          Caso{0.80, "1,00", true, 2, 0.80}, Caso{12.34, "5,00", true, 2, 14.99},
                          Caso{12.34, "0", true, 2, 12.34}, Caso{12.6, "5", true, 0, 15}}) {
        SCOPED_TRACE(c.valor);
        // This is program-wide state, so it is set for every case; the last one would otherwise
        // inherit two decimals.
        estado().DecEuros = quint8(c.decimales);
        ReglasModificar k = regla(OpcionCambio::AumentaFijo, "0");
        k.comercial = true;
        k.tramo = c.tramo;
        k.alza = c.alza;
        EXPECT_NEAR(aplica("PVP 1", {{"PVP 1", c.valor}}, k).guardar.toDouble(), c.esperado, 1e-9);
    }
}

}  // namespace
