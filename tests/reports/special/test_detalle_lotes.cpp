#include "../DatosLineas.h"
#include "core/widgets/RegistroVentanas.h"
#include "reports/comun/RejillaInforme.h"
#include "reports/lineas/VentanaLineas.h"

#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QTest>

namespace tarnex::pruebas {
namespace {

class DetalleLotes : public PruebaLineas {};

TEST_F(DetalleLotes, OptionsExcludeEachOtherAndF5RunsWithModifiers) {
    cabecera("Albaranes de Venta", 2400012, QDate::currentDate(), 1);
    linea("Albaranes de Venta", 2400012, 1, "A1", "Tornillo", 2, 3, 0, "[Lote],[Caducidad]", {"L1", QDate(2030, 1, 31)});
    std::unique_ptr<QWidget> w(crea_ventana("frmSeleccionLote"));
    fija_propiedad(w.get(), "tipo", "Ventas");
    auto* v = static_cast<informes::VentanaLineas*>(w.get());
    ASSERT_TRUE(v->carga());
    auto* sin = v->findChild<QCheckBox*>("chkNoMostrar");
    auto* solo = v->findChild<QCheckBox*>("chkSubtotales");
    sin->click();
    EXPECT_TRUE(sin->isChecked());
    EXPECT_FALSE(solo->isEnabled());
    sin->click();
    EXPECT_FALSE(sin->isChecked() || solo->isChecked());
    EXPECT_TRUE(solo->isEnabled());
    solo->click();
    EXPECT_FALSE(sin->isEnabled());
    solo->click();
    EXPECT_TRUE(sin->isEnabled());

    w->show();
    QApplication::setActiveWindow(w.get());
    ASSERT_TRUE(QTest::qWaitForWindowActive(w.get(), 60000));
    for (auto m : {Qt::ControlModifier, Qt::ShiftModifier}) {
        v->rejilla()->setRowCount(0);
        QTest::keyClick(w.get(), Qt::Key_F5, m);
        EXPECT_GT(v->rejilla()->rowCount(), 0) << m;
    }
    v->rejilla()->setRowCount(0);
    QTest::keyClick(w.get(), Qt::Key_F, Qt::ControlModifier);
    EXPECT_EQ(v->rejilla()->rowCount(), 0);
    EXPECT_TRUE(w->isVisible());
    // The party bounds take digits only.
    v->findChild<QCheckBox*>("chkSeleccion(0)")->click();
    auto* desde = v->findChild<QLineEdit*>("txtDesde(0)");
    desde->setFocus();
    QTest::keyClicks(desde, "1a2");
    EXPECT_EQ(desde->text(), "12");
}

}  // namespace
}  // namespace tarnex::pruebas
