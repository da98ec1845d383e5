/*
 * Runs two treasury commands of the main window and checks that each brings up a visible window
 * with the right title and that no message was shown. Events are processed after each command, and
 * the window is then looked up among the top-level ones by object name.
 */
#include "PruebaTesoreria.h"

#include "core/widgets/RegistroVentanas.h"
#include "treasury/recibos/frmRecibosPagos.h"
#include "ui/main/frmGestion.h"

#include <QApplication>
#include <QPointer>

namespace tarnex::pruebas {
namespace {

class ComandosTesoreria : public PruebaTesoreria {
protected:
    void TearDown() override {
        // A window may own others: each goes once, through a guard.
        QList<QPointer<QWidget>> ventanas;
        for (QWidget* w : QApplication::topLevelWidgets()) ventanas << w;
        for (const QPointer<QWidget>& w : ventanas) delete w.data();
        PruebaTesoreria::TearDown();
    }
    // Hidden windows do not count, so one that was created but never shown gives a null pointer.
    QWidget* abierta(const QString& nombre) {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->objectName() == nombre && w->isVisible()) return w;
        return nullptr;
    }
};

TEST_F(ComandosTesoreria, LaCintaPrincipalAbreRecibosYEmision) {
    // Freed by TearDown together with the windows its commands open.
    auto* principal = new frmGestion;
    ejecuta_comando(principal, "mnuFicPagosProveedores_Click");
    procesa();
    QWidget* pagos = abierta("frmRecibosPagos");
    ASSERT_NE(pagos, nullptr);
    EXPECT_EQ(pagos->windowTitle(), "Pagos a Proveedores");
    ejecuta_comando(principal, "mnuUtiEmisionRecibosBanco_Click");
    procesa();
    QWidget* emision = abierta("frmEmisionRecibos");
    ASSERT_NE(emision, nullptr);
    EXPECT_EQ(emision->windowTitle(), "Emisión de Recibos");
    EXPECT_TRUE(msg.textos_mostrados().isEmpty()) << msg.textos_mostrados().join("|").toStdString();
}

}  // namespace
}  // namespace tarnex::pruebas
