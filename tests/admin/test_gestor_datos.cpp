#include "BaseDatosPrueba.h"
#include "PruebaTarnex.h"

#include "admin/VentanasAdmin.h"
#include "admin/frmGestorDatos.h"
#include "core/base/EstadoPrograma.h"
#include "core/config/Configuracion.h"
#include "core/platform/modRutinasAPI.h"
#include "core/widgets/RegistroVentanas.h"

#include <QLineEdit>
#include <QTreeWidget>
#include <QUrl>

#include <memory>

using namespace tarnex;

class GestorDatos : public pruebas::PruebaTarnex {
protected:
    void SetUp() override {
        PruebaTarnex::SetUp();
        registra_ventanas_admin();
        fija_apertura_escritorio([this](const QUrl& u) {
            abiertos << u.toString();
            return true;
        });
    }
    void TearDown() override {
        fija_apertura_escritorio({});
        PruebaTarnex::TearDown();
    }
    std::unique_ptr<frmGestorDatos> abre() {
        std::unique_ptr<frmGestorDatos> v(qobject_cast<frmGestorDatos*>(crea_ventana("frmGestorDatos")));
        v->setAttribute(Qt::WA_DeleteOnClose, false);
        return v;
    }
    QStringList abiertos;
};

TEST_F(GestorDatos, ListsTheCompaniesWithTheOpenOneSelectedAndRepairsIt) {
    pruebas::crea_empresa("02.MDB").reset();
    pruebas::crea_empresa("01.MDB");
    auto v = abre();
    ASSERT_EQ(v->lvEmpresas->topLevelItemCount(), 2);
    ASSERT_NE(v->lvEmpresas->currentItem(), nullptr);
    EXPECT_EQ(v->lvEmpresas->currentItem()->text(3), "01.MDB");
    EXPECT_EQ(v->lvEmpresas->currentItem()->text(4), "2003");

    v->reparar();
    EXPECT_EQ(msg.ultimo().texto, "La base de datos se reparó con éxito.");
    EXPECT_EQ(v->lvLOG->topLevelItemCount(), 3);
    EXPECT_TRUE(v->lvLOG->isHidden());
}

TEST_F(GestorDatos, RepairWithoutCompaniesAsksForOne) {
    auto v = abre();
    v->reparar();
    EXPECT_EQ(msg.ultimo().texto, "Debe seleccionar alguna empresa.");
}

TEST_F(GestorDatos, ReservedFunctionsOnlyForTheSupervisorInAnyCase) {
    pruebas::crea_empresa("01.MDB");
    auto v = abre();
    estado().UsuarioActual = "pepe";
    for (auto f : {&frmGestorDatos::ver_contenido, &frmGestorDatos::instalar_libreria, &frmGestorDatos::ver_registro}) {
        msg.limpia();
        (v.get()->*f)();
        EXPECT_EQ(msg.textos_mostrados(), QStringList({"Esta opción solo está disponible para el usuario Supervisor."}));
    }
    EXPECT_TRUE(abiertos.isEmpty());

    estado().UsuarioActual = "supervisor";
    msg.limpia();
    v->instalar_libreria();
    EXPECT_EQ(msg.textos_mostrados(), QStringList({texto_ventana_no_disponible()}));
    v->ver_registro();
    ASSERT_EQ(abiertos.size(), 1);
    EXPECT_EQ(QUrl(abiertos[0]).toLocalFile(), carpeta_configuracion());
}

TEST_F(GestorDatos, TheDirectCommandOpensAddressesButNoProgram) {
    auto v = abre();
    v->texComando->setText("https://example.org");
    v->ejecutar();
    v->texComando->setText("/usr/bin/xterm");
    v->ejecutar();
    EXPECT_EQ(abiertos, QStringList({"https://example.org"}));
}
