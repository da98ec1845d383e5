/*
 * Registers a widget under a name, creates it through the registry, then sets a property and runs
 * a command on it by name; names that nothing answers to must raise ErrorTarnex, whose message box
 * the last test reads.
 */
#include "PruebaTarnex.h"
#include "core/base/ErrorTarnex.h"
#include "core/text/MensajesEstandar.h"
#include "core/widgets/RegistroVentanas.h"

#include <QWidget>
#include <memory>

using namespace tarnex;

namespace {
class VentanaDePrueba : public QWidget {
    Q_OBJECT
    Q_PROPERTY(QString CodigoBusqueda MEMBER CodigoBusqueda)
public:
    QString CodigoBusqueda;
    int refrescos = 0;
    // Q_INVOKABLE lets the meta-object find this by name; the count shows that it ran exactly
    // once.
    Q_INVOKABLE void Ribbon0() { ++refrescos; }
};
}  // namespace

class RegistroVentanas : public pruebas::PruebaTarnex {
protected:
    void TearDown() override {
        // The registry is not part of the fixture, so a name left in it could reach the next test.
        borra_registro_ventanas();
        pruebas::PruebaTarnex::TearDown();
    }
};

TEST_F(RegistroVentanas, CreatesByNameSetsPropertiesAndRunsCommands) {
    registra_ventana("frmPrueba", [] { return new VentanaDePrueba; });
    std::unique_ptr<QWidget> w(crea_ventana("frmPrueba"));
    fija_propiedad(w.get(), "CodigoBusqueda", QString("0700012"));
    EXPECT_EQ(static_cast<VentanaDePrueba*>(w.get())->CodigoBusqueda, "0700012");
    ejecuta_comando(w.get(), "Ribbon0");
    EXPECT_EQ(static_cast<VentanaDePrueba*>(w.get())->refrescos, 1);
    // QObject::setProperty would quietly add an undeclared name as a dynamic property; here it
    // must throw.
    EXPECT_THROW(fija_propiedad(w.get(), "NombreDocumento", QString("x")), ErrorTarnex);
    EXPECT_THROW(ejecuta_comando(w.get(), "NoExiste"), ErrorTarnex);
}

TEST_F(RegistroVentanas, UnknownWindowIsAnErrorNotACrash) {
    try {
        crea_ventana("frmNadie");
        FAIL();
    } catch (const ErrorTarnex& e) {
        muestra_error(e);
    }
    ASSERT_EQ(msg.textos_mostrados().size(), 1);
    EXPECT_TRUE(msg.ultimo().texto.startsWith("Se ha producido el error nº 429.\n"));
    EXPECT_EQ(msg.ultimo().icono, Icono::Informacion);
    EXPECT_EQ(msg.ultimo().titulo, "Tarnex Gestión");
}

#include "test_ventanas_registro.moc"
