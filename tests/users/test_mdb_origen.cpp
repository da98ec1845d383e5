#include "BaseDatosPrueba.h"
#include "PruebaTarnex.h"

#include "core/base/EstadoPrograma.h"
#include "core/platform/ModBrowse.h"
#include "users/frmMDBOrigen.h"

#include <QDir>
#include <QFile>
#include <QPushButton>
#include <QTreeWidget>

using namespace tarnex;

class MDBOrigen : public pruebas::PruebaTarnex {
protected:
    void TearDown() override {
        fija_dialogo_carpeta({});
        PruebaTarnex::TearDown();
    }
    static QTreeWidget* lista(frmMDBOrigen& o) { return o.findChild<QTreeWidget*>(); }
};

TEST_F(MDBOrigen, ADamagedFileIsListedAsErrorAndRefused) {
    pruebas::EmpresaPrueba::normal(1, "Alfa").crea(ruta("01.MDB"));
    {
        QFile t(ruta("07.MDB"));
        t.open(QIODevice::WriteOnly);
        t.write("texto");
    }
    frmMDBOrigen o;
    QTreeWidget* l = lista(o);
    ASSERT_EQ(l->topLevelItemCount(), 2);
    const QStringList alfa = {l->topLevelItem(0)->text(0), l->topLevelItem(0)->text(1), l->topLevelItem(0)->text(3),
                              l->topLevelItem(0)->text(4)};
    EXPECT_EQ(alfa, QStringList({"01", "Alfa", "01.MDB", "2003"}));
    QTreeWidgetItem* rota = l->topLevelItem(1);
    EXPECT_EQ(QStringList({rota->text(0), rota->text(3), rota->text(4)}), QStringList({"(07.MDB)", "07.MDB", "Error"}));

    l->setCurrentItem(rota);
    o.btnSeleccionar_Click();
    EXPECT_EQ(msg.ultimo().texto, "La base de datos 07.MDB está estropeada.\nNo se puede seleccionar esta empresa.\n"
                                  "Ejecute la opción Gestor de Bases de Datos del menu Empresa \n"
                                  "e intente reparar esta base de datos.");
    EXPECT_FALSE(o.Eleccion());
    EXPECT_EQ(o.result(), 0);
}

TEST_F(MDBOrigen, AnotherFolderGivesTheAbsolutePathOfTheChosenFile) {
    QDir().mkpath(ruta("otra"));
    pruebas::EmpresaPrueba::normal(1, "Alfa").crea(ruta("otra/01.MDB"));
    fija_dialogo_carpeta([this](const QString&, QWidget*, const QString& titulo) {
        EXPECT_EQ(titulo, "Seleccione una carpeta:");
        return ruta("otra");
    });
    frmMDBOrigen o;
    EXPECT_EQ(lista(o)->topLevelItemCount(), 0);
    o.btnCambiar_Click();
    ASSERT_EQ(lista(o)->topLevelItemCount(), 1);
    lista(o)->setCurrentItem(lista(o)->topLevelItem(0));
    o.btnSeleccionar_Click();
    EXPECT_TRUE(o.Eleccion());
    EXPECT_EQ(o.Resultado(), QDir(ruta("otra")).absolutePath() + "/01.MDB");
}
