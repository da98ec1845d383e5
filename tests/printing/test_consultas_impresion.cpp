#include "EmpresaFormatos.h"

#include "printing/valores/ConsultasImpresion.h"

#include <gtest/gtest.h>

namespace tarnex::pruebas {
namespace {

class ConsultasImpresion : public PruebaFormatos {
protected:
    // The engine's error when the text does not compile against the company, else empty.
    QString compila(const QString& sql) {
        try {
            bd->valor_consulta(QStringLiteral("EXPLAIN ") + sql);
            return {};
        } catch (const std::exception& e) {
            return QString::fromUtf8(e.what());
        }
    }
};

// Every text the field layer and the engines run names only tables and columns of the template:
// a missing one fails here, not as an empty value on paper.
TEST_F(ConsultasImpresion, EveryTextCompilesAgainstTheTemplate) {
    const std::vector<impresion::ConsultaImpresion> consultas = impresion::consultas_impresion(*bd);
    ASSERT_FALSE(consultas.empty());
    for (const impresion::ConsultaImpresion& c : consultas)
        EXPECT_EQ(compila(c.sql), QString()) << qPrintable(c.uso) << ": " << qPrintable(c.sql);
}

TEST_F(ConsultasImpresion, AColumnTheTemplateLacksFails) {
    EXPECT_NE(compila("SELECT [Numero Recibo] FROM [Recibos de Clientes]"), QString());
}

}  // namespace
}  // namespace tarnex::pruebas
