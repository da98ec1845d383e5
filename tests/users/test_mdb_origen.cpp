/*
 * Tests the window that picks a source company file: how it lists good and damaged files, and what
 * it reports once a row is chosen. Each test fills a folder, marks a row and calls the button
 * handlers directly, then reads the choice back from the window. The folder dialog is replaced
 * through a hook, so no real dialog opens.
 */
#include "BaseDatosPrueba.h"
#include "PruebaTarnex.h"

#include "core/base/EstadoPrograma.h"
#include "core/platform/ModBrowse.h"
#include "users/frmMDBOrigen.h"

#include <QDir>
#include <QFile>
#include <QPushButton>
#include <QTreeView>

using namespace tarnex;

class MDBOrigen : public pruebas::PruebaTarnex {
protected:
    void TearDown() override {
        // An empty function takes the hook away. The one set by a test captures that test's object
        // and must not outlive it.
        fija_dialogo_carpeta({});
        PruebaTarnex::TearDown();
    }
    static QTreeView* lista(frmMDBOrigen& o) { return o.findChild<QTreeView*>("lvLista"); }
    // The texts of a row as the list shows them.
    static QStringList fila(QTreeView* l, int r, std::initializer_list<int> columnas) {
        QStringList t;
        for (int c : columnas) t << l->model()->index(r, c).data().toString();
        return t;
    }
    // The handlers act on the list's current row, so this stands in for a click on the row.
    static void marca(QTreeView* l, int r) { l->setCurrentIndex(l->model()->index(r, 0)); }
};

TEST_F(MDBOrigen, ADamagedFileIsListedAsErrorAndRefused) {
    pruebas::EmpresaPrueba::normal(1, "Alfa").crea(ruta("01.MDB"));
    {
        // The inner scope closes the file, which puts its text on disk before the window reads the
        // folder.
        QFile t(ruta("07.MDB"));
        t.open(QIODevice::WriteOnly);
        t.write("texto");
    }
    frmMDBOrigen o;
    QTreeView* l = lista(o);
    ASSERT_EQ(l->model()->rowCount(), 2);
    EXPECT_EQ(l->model()->headerData(1, Qt::Horizontal).toString(), "Nombre");
    EXPECT_EQ(fila(l, 0, {0, 1, 3, 4}), QStringList({"01", "Alfa", "01.MDB", "2003"}));
    // The name column is left out for the damaged row; only the code, the file and the "Error"
    // mark are checked.
    EXPECT_EQ(fila(l, 1, {0, 3, 4}), QStringList({"(07.MDB)", "07.MDB", "Error"}));

    marca(l, 1);
    o.btnSeleccionar_Click();
    EXPECT_EQ(msg.ultimo().texto, "La base de datos 07.MDB está estropeada.\nNo se puede seleccionar esta empresa.\n"
                                  "Ejecute la opción Gestor de Bases de Datos del menu Empresa \n"
                                  "e intente reparar esta base de datos.");
    // A refusal must leave both the choice and the dialog result unset, since a caller could look
    // at either.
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
    // The starting folder holds no company file of its own and "otra" is not searched, so the
    // single row seen later can come only from the change of folder.
    EXPECT_EQ(lista(o)->model()->rowCount(), 0);
    o.btnCambiar_Click();
    ASSERT_EQ(lista(o)->model()->rowCount(), 1);
    marca(lista(o), 0);
    o.btnSeleccionar_Click();
    EXPECT_TRUE(o.Eleccion());
    EXPECT_EQ(o.Resultado(), QDir(ruta("otra")).absolutePath() + "/01.MDB");
}
