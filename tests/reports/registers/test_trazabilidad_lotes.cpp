#include "../DatosLineas.h"
#include "core/base/Avance.h"
#include "core/widgets/RegistroVentanas.h"
#include "reports/comun/RejillaInforme.h"
#include "reports/registers/TrazabilidadLotes.h"
#include "reports/registers/historicoLotes.h"

#include <QDateEdit>
#include <QLineEdit>

namespace tarnex::pruebas {
namespace {

class Lotes : public PruebaLineas {
protected:
    void SetUp() override {
        PruebaLineas::SetUp();
        bd->Execute("INSERT INTO [Clientes] ([Codigo],[Razon Social]) VALUES (7,'Bar Siete')");
        bd->Execute("INSERT INTO [Articulos por Lotes] ([Articulo],[Linea],[Lote],[Caducidad],[Cantidad]) VALUES "
                    "('A1',1,'L1','2025-06-30',10),('A1',2,'L2','2025-07-31',4.5)");
        const QVariantList lote{"L1", QDate(2025, 6, 30)};
        cabecera("Albaranes de Venta", 1, QDate(2024, 5, 1), 7);
        linea("Albaranes de Venta", 1, 1, "A1", "Tornillo", 2, 1, 0, "[Lote],[Caducidad]", lote);
        cabecera("Facturas de Venta", 1, QDate(2024, 5, 2), 7);
        linea("Facturas de Venta", 1, 1, "A1", "Tornillo", 3, 1, 0, "[Lote],[Caducidad]", lote);
        cabecera("Facturas de Venta", 2, QDate(2025, 1, 2), 7);  // out of the range
        linea("Facturas de Venta", 2, 1, "A1", "Tornillo", 50, 1, 0, "[Lote],[Caducidad]", lote);
        cabecera("Facturas Rectificativas de Venta", 1, QDate(2024, 6, 1), 8);
        linea("Facturas Rectificativas de Venta", 1, 1, "A1", "Tornillo", -1, 1, 0, "[Lote],[Caducidad]", lote);
        linea("Facturas Rectificativas de Venta", 1, 2, "A1", "Tornillo", -2, 1, 0, "[Lote],[Caducidad]", lote);
    }
    static informes::CriteriosLotes anyo() {
        informes::CriteriosLotes c;
        c.articulo = "A1";
        c.desde = QDate(2024, 1, 1);
        c.hasta = QDate(2024, 12, 31);
        return c;
    }
};

TEST_F(Lotes, SectionsGroupedByPartyLotAndExpiry) {
    const auto r = informes::trazabilidad_lotes(*bd, anyo());
    const std::vector<QStringList> esperado{
        {"En Stock", "Lote", "Caducidad", "Unidades"},
        {"A1", "L1", "30/06/2025", "10"},
        {"A1", "L2", "31/07/2025", "4,5"},
        {" ", " ", " ", "-------"},
        {" ", " ", "Total", "14,5"},
        {" ", "", "", ""},
        {" ", "", "", ""},
        {"VENTAS", "Lote", "Caducidad", "Unidades"},
        {"7 - Bar Siete", "L1", "30/06/2025", "5"},
        {" ", " ", " ", "-------"},
        {" ", " ", "Total", "5"},
        {" ", "", "", ""},
        {" ", "", "", ""},
        {"VENTAS REC", "Lote", "Caducidad", "Unidades"},
        {"8 -  ¡¡ NO EXISTE !! ", "L1", "30/06/2025", "-3"},
        {" ", " ", " ", "-------"},
        {" ", " ", "Total", "3"}};
    EXPECT_EQ(r, esperado);

    auto c = anyo();
    c.lote = "L9";
    auto x = informes::trazabilidad_lotes(*bd, c);
    ASSERT_EQ(x.size(), 4u);
    EXPECT_EQ(x[1], QStringList({"Referencia", "", "", "0"}));
    c = anyo();
    c.caducidad = QDate(2025, 7, 31);
    EXPECT_EQ(informes::trazabilidad_lotes(*bd, c).size(), 4u);
    c = anyo();
    c.articulo = "A1' OR '1'='1";
    EXPECT_EQ(informes::trazabilidad_lotes(*bd, c).size(), 4u);
}

// The steps are the five grouped queries; a stop asked before is taken after the first.
TEST_F(Lotes, StepsThroughTheSectionsAndTakesTheStop) {
    Avance a;
    EXPECT_EQ(informes::trazabilidad_lotes(*bd, anyo(), &a).size(), 17u);
    EXPECT_EQ(a.total(), 5);
    EXPECT_EQ(a.hecho(), 5);
    Avance parada;
    parada.cancela();
    EXPECT_THROW(informes::trazabilidad_lotes(*bd, anyo(), &parada), ProcesoCancelado);
}

TEST_F(Lotes, WindowChecksItsBoxes) {
    std::unique_ptr<QWidget> w(crea_ventana("historicoLotes"));
    auto* v = static_cast<informes::historicoLotes*>(w.get());
    ASSERT_TRUE(v->carga());
    v->Cargar_Consulta();
    EXPECT_EQ(msg.ultimo().texto, "Introduce un artículo a buscar.");
    EXPECT_EQ(v->rejilla()->rowCount(), 0);
    v->findChild<QDateEdit*>("txtFechaInicio")->setDate(QDate(2024, 1, 1));
    v->findChild<QDateEdit*>("txtFechaFin")->setDate(QDate(2024, 12, 31));
    v->findChild<QLineEdit*>("txtArticulo")->setText("A1");
    v->Cargar_Consulta();
    EXPECT_EQ(v->rejilla()->rowCount(), 17);
    EXPECT_EQ(v->rejilla()->titulo(2), "Caducidad ");
    v->findChild<QLineEdit*>("txtCaducidad")->setText("31/02");
    msg.limpia();
    v->Cargar_Consulta();
    EXPECT_EQ(msg.textos_mostrados(), QStringList{"Fecha incorrecta."});
    EXPECT_EQ(v->rejilla()->rowCount(), 17);
}

}  // namespace
}  // namespace tarnex::pruebas
