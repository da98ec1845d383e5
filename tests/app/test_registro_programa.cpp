// The program's own start-up registration leaves no declared service empty.

#include "app/RegistroPrograma.h"
#include "core/base/RegistroServicios.h"
#include "PruebaTarnex.h"

#include <gmock/gmock.h>

namespace tarnex::pruebas {
namespace {

using ::testing::IsSupersetOf;

class RegistroPrograma : public PruebaTarnex {};

TEST_F(RegistroPrograma, InstallsEveryServiceThatAnAreaDeclares) {
    registra_programa();
    QStringList declarados;
    for (const ServicioDeclarado* s : servicios_declarados()) declarados << s->nombre();
    // The ones the windows below reach today; an empty registry would pass the check below.
    EXPECT_THAT(declarados, IsSupersetOf({"total_documento", "importe_en_moneda", "campo_calculado",
                                          "impresion_documento_formato", "comprobacion_tbai",
                                          "tbai_documento", "rectificativa_tbai"}));
    EXPECT_TRUE(servicios_sin_instalar().isEmpty())
        << "left empty: " << servicios_sin_instalar().join(", ").toStdString();
}

}  // namespace
}  // namespace tarnex::pruebas
