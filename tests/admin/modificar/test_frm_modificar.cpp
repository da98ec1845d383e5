#include "BaseDatosPrueba.h"
#include "PlantillaPrueba.h"
#include "PruebaTarnex.h"

#include "admin/modificar/frmModificar.h"
#include "core/base/EstadoPrograma.h"
#include "core/codec/ClaveSegura.h"
#include "core/config/Configuracion.h"
#include "core/data/BaseDatos.h"
#include "core/services/ContrasenaOpcion.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QTreeWidget>

using namespace tarnex;

namespace {

class VentanaModificar : public pruebas::PruebaTarnex {
protected:
    void SetUp() override {
        PruebaTarnex::SetUp();
        bd = pruebas::empresa_de_plantilla();
        estado().MonedaPrincipal = 2;
        estado().DecEuros = 2;
        for (int c = 1; c <= 4; ++c) pruebas::inserta(*bd, "Clientes", {{"Codigo", c}, {"Descuento", 10}});
    }
    double descuento(int c) { return bd->valor_consulta("SELECT Descuento FROM Clientes WHERE Codigo = ?", {c}).toDouble(); }
    std::shared_ptr<BaseDatos> bd;
};

TEST_F(VentanaModificar, PasswordSimulationAndRealRun) {
    olvida_claves_aceptadas();
    SaveSetting("Opciones", "Contraseña2", "secreta");
    frmModificar w;
    w.setProperty("Tabla", "Clientes");
    w.show();
    EXPECT_EQ(w.windowTitle(), "Modificación de Clientes");
    EXPECT_EQ(w.findChild<QRadioButton*>("optTodos")->text(), "Todos los Clientes");
    w.findChild<QComboBox*>("comCampoModificar")->setCurrentText("Descuento");
    w.findChild<QLineEdit*>("bdCampo0")->setText("10");

    // A wrong password changes nothing.
    msg.responde_texto(QString("mala"));
    w.ejecuta_modificacion(false);
    EXPECT_EQ(msg.textos_mostrados(), QStringList{"Contraseña incorrecta. Acceso denegado."});
    EXPECT_DOUBLE_EQ(descuento(1), 10);

    // The simulation asks nothing more once the password was given.
    msg.limpia();
    msg.responde_texto(QString("secreta"));
    w.ejecuta_modificacion(true);
    ASSERT_FALSE(msg.registro().empty());
    EXPECT_EQ(msg.registro().front().texto, "Introduzca la contraseña para esta opción.");
    EXPECT_TRUE(msg.textos_mostrados().isEmpty());
    auto* lista = w.findChild<QTreeWidget*>("lvModificar");
    EXPECT_EQ(lista->headerItem()->text(3), "(Simulacion)");
    EXPECT_EQ(lista->topLevelItemCount(), 4);
    EXPECT_EQ(lista->topLevelItem(0)->text(3), "11");
    EXPECT_DOUBLE_EQ(descuento(1), 10);

    msg.limpia();
    w.findChild<QCheckBox*>("chkResumen")->setChecked(true);
    w.ejecuta_modificacion(false);   // Yes is the first answer
    EXPECT_EQ(msg.textos_mostrados(), QStringList{"¿Confirma el inicio del proceso?"});
    EXPECT_EQ(lista->headerItem()->text(3), "(Despues)");
    EXPECT_EQ(w.findChild<QLabel*>("etiCampo5")->text(), "Clientes modificados: 4");
    EXPECT_DOUBLE_EQ(descuento(4), 11);

    msg.responde(Respuesta::No);
    w.ejecuta_modificacion(false);
    EXPECT_DOUBLE_EQ(descuento(4), 11);
}

TEST_F(VentanaModificar, AnUnknownTableIsToldAndTheWindowCloses) {
    auto* w = new frmModificar;
    w->setAttribute(Qt::WA_DeleteOnClose, false);
    w->setProperty("Tabla", "Nada");
    w->show();
    ASSERT_EQ(msg.textos_mostrados().size(), 1);
    EXPECT_TRUE(msg.textos_mostrados().first().startsWith("Se ha producido el error"));
    QCoreApplication::processEvents();
    EXPECT_FALSE(w->isVisible());
    delete w;
}

}  // namespace
