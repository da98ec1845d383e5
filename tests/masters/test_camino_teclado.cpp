#include "PruebaArticulos.h"

#include "core/data/BaseDatos.h"
#include "core/data/ModBasedatos.h"
#include "masters/agents/frmRepresentantes.h"
#include "masters/articles/frmArticulos.h"
#include "masters/clients/frmClientes.h"
#include "masters/employees/frmEmpleados.h"
#include "masters/suppliers/frmProveedores.h"
#include "masters/works/frmObras.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QScrollArea>
#include <QTabBar>
#include <QTabWidget>
#include <QToolButton>
#include <QTreeView>
#include <QtTest/QTest>
#include <functional>
#include <gtest/gtest.h>
#include <memory>

namespace tarnex::pruebas {
namespace {

using CaminoTeclado = PruebaArticulos;

// What the road through a record's fields must never stop on: a page strip, the arrows that
// scroll it, or the scroll area that holds a page (Return did nothing there).
bool parada_muerta(QWidget* w) {
    return qobject_cast<QTabBar*>(w) || qobject_cast<QScrollArea*>(w) ||
           (qobject_cast<QToolButton*>(w) && qobject_cast<QTabBar*>(w->parentWidget()));
}

// Presses `tecla` from the focused control until the focus reaches one of `fines` (none: until
// it comes round to the first control it reached), and checks every step moves on to another
// control, never a dead stop. Gives the road, for the messages.
QStringList recorre(QWidget& ventana, Qt::Key tecla, QList<QWidget*> fines) {
    QStringList camino;
    for (int i = 0; i < 200 && (i < 2 || !fines.contains(QApplication::focusWidget())); ++i) {
        QWidget* antes = QApplication::focusWidget();
        QTest::keyClick(antes && antes->window() == &ventana ? antes : &ventana, tecla);
        QApplication::processEvents();
        QWidget* ahora = QApplication::focusWidget();
        if (!ahora) {
            ADD_FAILURE() << "no focus after " << camino.join(" > ").toStdString();
            break;
        }
        if (fines.isEmpty()) fines << ahora;
        camino << ahora->objectName() + (ahora->inherits("QTabBar") ? "(strip)" : "");
        if (ahora == antes || parada_muerta(ahora)) {
            ADD_FAILURE() << "stopped: " << camino.join(" > ").toStdString();
            break;
        }
    }
    EXPECT_TRUE(fines.contains(QApplication::focusWidget())) << camino.join(" > ").toStdString();
    return camino;
}

// Return and Tab go from field to field through each master window's record, from the fields
// above the pages into the page shown: never onto a page strip, its arrows or the page's scroll
// area, where Return stopped dead, and Tab never types into a field of several lines. In
// «Artículos» Return runs past the tax combo and the last field of the first page to the last
// field of the second one; Tab goes round each window.
TEST_F(CaminoTeclado, ReturnAndTabWalkEveryMasterRecordWithoutADeadStop) {
    inserta_articulo("A1", "Uno");
    inserta_cliente(1, "ACME");
    BaseDatos& bd = base_datos_empresa();
    bd.Execute("INSERT INTO Proveedores (Codigo, [Razon Social]) VALUES (1, 'Suministros')");
    bd.Execute("INSERT INTO Representantes (Codigo, Nombre) VALUES (1, 'Ana')");
    bd.Execute("INSERT INTO Obras (Codigo, Nombre, Cliente) VALUES (1, 'Nave', 1)");
    bd.Execute("INSERT INTO Empleados (Codigo, Nombre) VALUES (1, 'Luis')");
    struct Caso {
        const char* nombre;
        std::function<QWidget*()> crea;
    };
    const Caso casos[] = {
        {"frmArticulos", [] { return new frmArticulos; }},
        {"frmClientes", [] { return new frmClientes; }},
        {"frmProveedores", [] { return new frmProveedores; }},
        {"frmRepresentantes", [] { return new frmRepresentantes; }},
        {"frmObras", [] { return new frmObras; }},
        {"frmEmpleados", [] { return new frmEmpleados; }},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        std::unique_ptr<QWidget> v(c.crea());
        v->show();
        v->activateWindow();
        QApplication::processEvents();
        QApplication::processEvents();
        auto* nombre = v->findChild<QLineEdit*>("bdCampo(1)");
        ASSERT_TRUE(nombre);
        // Return's road ends at the field that offers to save, or at the list of records beside
        // the fields, which keeps Return for itself.
        QList<QWidget*> fines;
        for (QWidget* w : v->findChildren<QWidget*>())
            if (w->property("Tag").toString() == "ULTIMO") fines << w;
        if (auto* lista = v->findChild<QTreeView*>("lvLista")) fines << lista;
        ASSERT_FALSE(fines.isEmpty());
        for (const Qt::Key tecla : {Qt::Key_Tab, Qt::Key_Return}) {
            SCOPED_TRACE(tecla == Qt::Key_Return ? "Return" : "Tab");
            for (QTabWidget* p : v->findChildren<QTabWidget*>()) p->setCurrentIndex(0);
            nombre->setFocus();
            QApplication::processEvents();
            const QStringList camino = recorre(*v, tecla, tecla == Qt::Key_Return ? fines : QList<QWidget*>{});
            if (auto* a = qobject_cast<frmArticulos*>(v.get())) {
                const qsizetype i = camino.indexOf(a->tipo_impuesto()->objectName());
                ASSERT_GE(i, 0) << camino.join(" > ").toStdString();
                QWidget* siguiente = v->findChild<QWidget*>(camino.value(i + 1));
                ASSERT_TRUE(siguiente) << camino.join(" > ").toStdString();
                EXPECT_TRUE(a->pestanas()->widget(0)->isAncestorOf(siguiente)) << camino.join(" > ").toStdString();
            }
        }
        // A page strip clicked keeps the keys (or hands them to the page); Return goes on into the page.
        auto* paginas = v->findChild<QTabWidget*>("tabFichero");
        ASSERT_TRUE(paginas);
        QTabBar* tira = paginas->tabBar();
        QTest::mouseClick(tira, Qt::LeftButton, {}, tira->tabRect(1).center());
        QApplication::processEvents();
        if (QApplication::focusWidget() == tira) {
            QTest::keyClick(tira, Qt::Key_Return);
            QApplication::processEvents();
        }
        ASSERT_TRUE(QApplication::focusWidget());
        EXPECT_TRUE(paginas->currentWidget()->isAncestorOf(QApplication::focusWidget()))
            << QApplication::focusWidget()->objectName().toStdString();
        msg.limpia();
    }
}

}  // namespace
}  // namespace tarnex::pruebas
