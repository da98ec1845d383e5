/*
 * Sends menu commands to the main window and checks that the matching classification windows
 * become visible, with no message shown. The fixture empties and refills the schema chain and the
 * window registry, then prepares a company database and a current user; TearDown destroys the
 * widgets before it clears the registries.
 */
#include "BaseDatosPrueba.h"
#include "PlantillaPrueba.h"
#include "PruebaTarnex.h"
#include "core/base/EstadoPrograma.h"
#include "core/data/ModBasedatos.h"
#include "core/widgets/RegistroVentanas.h"
#include "core/widgets/VentanasNucleo.h"
#include "masters/RegistroMaestros.h"
#include "schema/PasoEsquema.h"
#include "schema/PlantillaEmpresa.h"
#include "ui/dialogs/VentanasDialogos.h"
#include "ui/main/VentanasPrincipal.h"
#include "ui/main/frmGestion.h"

#include <QApplication>
#include <QPointer>
#include <gtest/gtest.h>

namespace tarnex::pruebas {
namespace {

class RibbonClasificacion : public PruebaTarnex {
protected:
    void SetUp() override {
        PruebaTarnex::SetUp();
        vacia_cadena();
        registra_esquema();
        borra_registro_ventanas();
        registra_ventanas_nucleo();
        registra_ventanas_dialogos();
        registra_ventanas_maestros();
        registra_ventanas_principal();
        // On failure this leaves SetUp at once: gtest skips the test body but still runs TearDown,
        // where gestion is null and deleting it does nothing.
        ASSERT_TRUE(copia_plantilla(QStringLiteral("01.MDB")));
        estado().FicheroEmpresa = QStringLiteral("01.MDB");
        auto u = crea_usuarios();
        inserta_usuario(*u, QStringLiteral("PEPE"), derechos_usuario());
        estado().UsuarioActual = QStringLiteral("PEPE");
    }
    void TearDown() override {
        delete gestion.data();
        // Deleting one window can destroy others it owns. The QPointer entries of those turn null,
        // so the loop does not delete them twice.
        QList<QPointer<QWidget>> restantes;
        for (QWidget* w : QApplication::topLevelWidgets()) restantes << w;
        for (const QPointer<QWidget>& w : restantes) delete w.data();
        cierra_base_datos_auxiliar();
        borra_registro_ventanas();
        vacia_cadena();
        PruebaTarnex::TearDown();
    }
    QPointer<frmGestion> gestion;
};

TEST_F(RibbonClasificacion, TheMainWindowOpensTheClassificationMasters) {
    gestion = new frmGestion;
    const std::pair<const char*, const char*> casos[] = {{"mnuFicTiposTrabajos_Click", "frmTiposTrabajos"},
                                                         {"mnuFicFamilias_Click", "frmFamilias"},
                                                         {"mnuFicZonas_Click", "frmZonas"}};
    for (const auto& [comando, ventana] : casos) {
        ejecuta_comando(gestion, QString::fromLatin1(comando));
        QApplication::processEvents();
        QWidget* abierta = nullptr;
        // Searches all widgets, not just top-level ones, so a window embedded in the main one is
        // found too; a hidden one does not count.
        for (QWidget* w : QApplication::allWidgets())
            if (w->objectName() == QLatin1String(ventana) && w->isVisible()) abierta = w;
        // Does not stop the loop, so the remaining commands are still tried.
        EXPECT_NE(abierta, nullptr) << ventana;
    }
    EXPECT_TRUE(msg.textos_mostrados().isEmpty()) << msg.textos_mostrados().join("|").toStdString();
}

}  // namespace
}  // namespace tarnex::pruebas
