/*
 * Checks that the header shortcuts open the right record window for an existing code, and answer
 * false without opening one for an unknown or empty code. Fake windows registered under the real
 * names note what they were asked to show.
 */
#include "PruebaLineas.h"

#include "core/widgets/RegistroVentanas.h"
#include "documents/lineas/AtajosCabecera.h"

#include <QApplication>
#include <QWidget>

namespace tarnex::pruebas {
namespace {

class FichaFalsa : public QWidget {
    Q_OBJECT
    Q_PROPERTY(QString CodigoBusqueda MEMBER CodigoBusqueda)
public:
    static inline QStringList abiertas;
    QString CodigoBusqueda;

protected:
    // Notes the code at the moment of showing, so it must have been set before then.
    void showEvent(QShowEvent*) override { abiertas << objectName() + ":" + CodigoBusqueda; }
};

using AtajosCabecera = PruebaLineas;

TEST_F(AtajosCabecera, OpenTheRecordOrLeaveItToTheField) {
    fila("Clientes", {{"Codigo", 12}});
    fila("Obras", {{"Codigo", 5}, {"Nombre", "Nave"}});
    for (const char* n : {"frmClientes", "frmObras"})
        registra_ventana(n, [n] {
            auto* w = new FichaFalsa;
            w->setObjectName(n);
            return w;
        });
    FichaFalsa::abiertas.clear();
    EXPECT_TRUE(abrir_cliente("12"));
    EXPECT_TRUE(abrir_obra("5"));
    EXPECT_FALSE(abrir_cliente("13"));
    EXPECT_FALSE(abrir_obra(""));
    EXPECT_EQ(FichaFalsa::abiertas, QStringList({"frmClientes:12", "frmObras:5"}));
    for (QWidget* w : QApplication::topLevelWidgets())
        if (qobject_cast<FichaFalsa*>(w)) w->close();
    // The registry outlives this test, so the fake windows are taken out of it.
    borra_registro_ventanas();
}

}  // namespace
}  // namespace tarnex::pruebas

#include "test_atajos_cabecera.moc"
