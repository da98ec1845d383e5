#include "PruebaTarnex.h"
#include "core/base/ErrorTarnex.h"
#include "ui/controls/ListaImagenes.h"
#include "ui/controls/ModeloRibbon.h"

using namespace tarnex;

class ModeloRibbonPrueba : public pruebas::PruebaTarnex {};

TEST_F(ModeloRibbonPrueba, Placeholder) {
    ModeloRibbon m;
    m.AddTab("1", "Uno\r\nDos");
    EXPECT_EQ(m.pestanas()[0].TabCaption, "Uno Dos");
}
