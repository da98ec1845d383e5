// The sales rectifying invoice window as a user reaches it: the program's own registration, a
// company from the template, and the main window's command Ventas > Facturas Rectificativas.

#include "BaseDatosPrueba.h"
#include "ProgramaPrueba.h"

#include "core/base/EstadoPrograma.h"
#include "core/widgets/RegistroVentanas.h"
#include "ui/main/frmGestion.h"

#include <QApplication>
#include <QLineEdit>
#include <QPointer>

using namespace tarnex;
using namespace tarnex::pruebas;

namespace {

class AperturaRectificativas : public ProgramaPrueba {};

}  // namespace

TEST_F(AperturaRectificativas, TheSalesRibbonCommandOpensTheWindow) {
    // The figures are chosen to tell the two displays apart: 1300001 must show as 00001 alone,
    // while 1300005 must show as 13/00005, its last five digits split from the 13.
    base_datos_empresa().Execute(
        "INSERT INTO [Cabecera Facturas Rectificativas de Venta] ([Numero], [Fecha], [facOriginal]) VALUES (?, ?, ?)",
        {1300001, QDate(2024, 3, 15), 1300005});
    auto usuarios = crea_usuarios();
    inserta_usuario(*usuarios, "ana", {"C71"});
    usuarios->Close();
    // Replaces the Supervisor that the fixture left active, so the command runs as ana.
    estado().UsuarioActual = "ana";
    QPointer<frmGestion> principal = new frmGestion;
    // The slot is looked up by name at run time; true only means it was found and called, so the
    // window itself is searched for below.
    ASSERT_TRUE(QMetaObject::invokeMethod(principal, "mnuVenFacturasRectificativas_Click"));
    QApplication::processEvents();
    QWidget* abierta = nullptr;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->objectName() == "frmFacRectificativasVentas" && w->isVisible()) abierta = w;
    ASSERT_NE(abierta, nullptr) << msg.textos_mostrados().join("|").toStdString();
    EXPECT_EQ(abierta->windowTitle().toStdString(), "Facturas Rectificativas de Venta");
    QLineEdit* contador = abierta->findChild<QLineEdit*>("bdCampo(0)");
    QLineEdit* rectificada = abierta->findChild<QLineEdit*>("bdCampo(2)");
    ASSERT_NE(contador, nullptr);
    ASSERT_NE(rectificada, nullptr);
    EXPECT_EQ(contador->text().toStdString(), "00001");
    EXPECT_EQ(rectificada->text().toStdString(), "13/00005");
    // If an ASSERT above returns early, the fixture's TearDown deletes this window with the other
    // top-level ones.
    delete principal.data();
}
