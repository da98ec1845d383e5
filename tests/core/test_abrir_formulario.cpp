/*
 * Tests opening windows by name through abrir_formulario, using small test windows. SetUp
 * registers a factory for each window name; the windows note in their own Apertura which
 * properties were set and in what order, and showEvent copies that record into the shared
 * aperturas() list. Tests then check this list, the messages and pointer held by msg, and vivas,
 * the number of windows still alive. The list and the counter are globals, so SetUp resets them
 * before each test.
 */
#include "BaseDatosPrueba.h"
#include "PruebaTarnex.h"
#include "core/codec/ClaveSegura.h"
#include "core/base/EstadoPrograma.h"
#include "core/widgets/AbrirFormulario.h"
#include "core/widgets/RegistroVentanas.h"

#include <QApplication>
#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <memory>

using namespace tarnex;

namespace {

// What a window opened by name was told before it was shown.
struct Apertura {
    QString ventana;
    QStringList fijadas;  // properties set, in order
    QString codigo;
    QString documento;
    QString fichero;
    bool refresco = false;
    bool modal = false;
};
// Holds copies, so a record can still be read after its window has been closed and deleted.
std::vector<Apertura>& aperturas() {
    static std::vector<Apertura> a;
    return a;
}

// A master window that takes only a code, like the agents window.
class VentanaSencilla : public QWidget {
    Q_OBJECT
    Q_PROPERTY(QString CodigoBusqueda READ codigo WRITE fija_codigo)
public:
    QString codigo() const { return a.codigo; }
    // Logging the name as well as the value lets a test tell a property set to an empty string
    // from one never set.
    void fija_codigo(const QString& c) {
        a.codigo = c;
        a.fijadas << "CodigoBusqueda";
    }
    Apertura a;
    bool cierra_al_mostrar = false;

protected:
    void showEvent(QShowEvent*) override {
        a.ventana = objectName();
        a.modal = isModal();
        aperturas().push_back(a);
        // The zero timer fires once an event loop runs, so the close arrives while a modal call is
        // waiting for the window.
        if (cierra_al_mostrar) QTimer::singleShot(0, this, &QWidget::close);
    }
};

// A document window with every property a window can be given.
class VentanaDocumento : public VentanaSencilla {
    Q_OBJECT
    Q_PROPERTY(bool RefrescoBlanco READ refresco WRITE fija_refresco)
    Q_PROPERTY(QString NombreDocumento READ documento WRITE fija_documento)
    Q_PROPERTY(QString FicheroMDB READ fichero WRITE fija_fichero)
public:
    bool refresco() const { return a.refresco; }
    void fija_refresco(bool r) {
        a.refresco = r;
        a.fijadas << "RefrescoBlanco";
    }
    QString documento() const { return a.documento; }
    void fija_documento(const QString& d) {
        a.documento = d;
        a.fijadas << "NombreDocumento";
    }
    QString fichero() const { return a.fichero; }
    void fija_fichero(const QString& f) {
        a.fichero = f;
        a.fijadas << "FicheroMDB";
    }
};

class Principal : public QWidget {
    Q_OBJECT
public:
    int ribbons = 0;
    // Q_INVOKABLE makes the method callable by name through Qt's meta-object system.
    Q_INVOKABLE void Ribbon0() { ++ribbons; }
};

// Goes up when a factory from registra() builds a window and down when that window is destroyed,
// so 0 means none was left behind.
int vivas = 0;

template <class V>
void registra(const QString& nombre, bool cierra = false) {
    // The factory runs after registra() has returned, so it captures the name and the flag by
    // value. Each call makes a new window.
    registra_ventana(nombre, [nombre, cierra] {
        auto* v = new V;
        v->setObjectName(nombre);
        v->cierra_al_mostrar = cierra;
        ++vivas;
        QObject::connect(v, &QObject::destroyed, [] { --vivas; });
        return v;
    });
}

}  // namespace

class AbrirFormulario : public pruebas::PruebaTarnex {
protected:
    void SetUp() override {
        pruebas::PruebaTarnex::SetUp();
        aperturas().clear();
        vivas = 0;
        for (const char* n :
             {"frmArticulos", "frmClientes", "frmProveedores", "frmPartesAsistencia",
              "frmDocVentas", "frmFacVentas", "frmFacRectificativasVentas", "frmDocCompras",
              "frmFacCompras", "frmFacRectificativasCompras", "frmRecibosPagos",
              "frmIngresosGastos", "frmPartesTrabajo"})
            registra<VentanaDocumento>(n);
        for (const char* n : {"frmRepresentantes", "frmObras", "frmEmpleados", "frmCajas"})
            registra<VentanaSencilla>(n);
    }
    void TearDown() override {
        // Modeless windows that a test left open are deleted here, before the base class takes
        // down its own setup.
        for (QWidget* w : QApplication::topLevelWidgets()) delete w;
        borra_registro_ventanas();
        pruebas::PruebaTarnex::TearDown();
    }
};

TEST_F(AbrirFormulario, DocumentKindsMapToTheirWindowsExactly) {
    // Matching is exact, including case: "Notas de Compra" finds frmFacCompras, while "notas de
    // compra" gives an empty name, as an unknown kind does.
    const std::vector<std::pair<QString, QString>> casos = {
        {"Albaranes de Venta", "frmDocVentas"},
        {"Notas de Venta", "frmFacVentas"},
        {"Notas de Compra", "frmFacCompras"},
        {"Pagos de Notas de Compra", "frmRecibosPagos"},
        {"Facturas Rectificativas de Compra", "frmFacRectificativasCompras"},
        {"Gastos", "frmIngresosGastos"},
        {"Partes de Trabajo", "frmPartesTrabajo"},
        {"Empleados", "frmEmpleados"},
        {"Tickets de Venta", ""},
        {"notas de compra", ""},
        {"Facturas de venta", ""},
        {"", ""},
    };
    for (const auto& [documento, ventana] : casos)
        EXPECT_EQ(formulario_de_documento(documento), ventana) << documento.toStdString();
}

TEST_F(AbrirFormulario, EveryKnownKindOpensWithoutError) {
    for (const char* d : {"Presupuestos de Venta",
                          "Facturas ProForma",
                          "Pedidos de Clientes",
                          "Albaranes de Venta",
                          "Facturas de Venta",
                          "Notas de Venta",
                          "Facturas Rectificativas de Venta",
                          "Pedidos a Proveedores",
                          "Albaranes de Compra",
                          "Facturas de Compra",
                          "Notas de Compra",
                          "Facturas Rectificativas de Compra",
                          "Recibos de Clientes",
                          "Pagos a Proveedores",
                          "Pagos a Representantes",
                          "Pagos a Empleados",
                          "Cobros de Notas de Venta",
                          "Pagos de Notas de Compra",
                          "Partes de Asistencia",
                          "Partes de Trabajo",
                          "Ingresos",
                          "Gastos",
                          "Articulos",
                          "Clientes",
                          "Proveedores",
                          "Representantes",
                          "Empleados",
                          "Obras"}) {
        const QString ventana = formulario_de_documento(d);
        ASSERT_FALSE(ventana.isEmpty()) << d;
        abrir_formulario(ventana, "1", d, {});
    }
    EXPECT_TRUE(msg.textos_mostrados().isEmpty()) << msg.textos_mostrados().join("|").toStdString();
    // The 28 kinds share the 17 names registered in SetUp, so the count also shows that each call
    // shows a window of its own, even when one of that name is already open.
    EXPECT_EQ(aperturas().size(), 28u);
}

TEST_F(AbrirFormulario, DocumentWindowGetsRefreshCodeAndKindThenShowsModeless) {
    abrir_formulario("frmFacVentas", "0700012", "Facturas de Venta", {}, true);
    ASSERT_EQ(aperturas().size(), 1u);
    const Apertura& a = aperturas()[0];
    EXPECT_EQ(a.ventana, "frmFacVentas");
    EXPECT_EQ(a.fijadas, QStringList({"RefrescoBlanco", "CodigoBusqueda", "NombreDocumento"}));
    EXPECT_TRUE(a.refresco);
    EXPECT_EQ(a.codigo, "0700012");
    EXPECT_EQ(a.documento, "Facturas de Venta");
    EXPECT_FALSE(a.modal);
    // The hourglass stays until the window's own load puts it back.
    EXPECT_EQ(msg.puntero_actual(), Puntero::Espera);
    // The window owns itself: closing it releases it.
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->objectName() == "frmFacVentas") w->close();
    // Closing only schedules the deletion and the test runs no event loop, so the deferred delete
    // is delivered by hand before counting.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(vivas, 0);
}

TEST_F(AbrirFormulario, TablesDecideRefreshAndDocumentName) {
    abrir_formulario("frmRepresentantes", "3", "Pagos a Representantes", {});
    // This window has all four properties, yet only the code is expected: what gets set does not
    // simply follow from the properties a window offers.
    abrir_formulario("frmPartesTrabajo", "", "Partes de Trabajo", {});
    abrir_formulario("frmIngresosGastos", "9", "Gastos", {});
    abrir_formulario("frmDocCompras", "0100004", "", "02.MDB");
    ASSERT_EQ(aperturas().size(), 4u);
    EXPECT_EQ(aperturas()[0].fijadas, QStringList({"CodigoBusqueda"}));
    EXPECT_EQ(aperturas()[1].fijadas, QStringList({"CodigoBusqueda"}));
    EXPECT_EQ(aperturas()[1].codigo, "");
    EXPECT_EQ(aperturas()[2].fijadas, QStringList({"CodigoBusqueda", "NombreDocumento"}));
    // An empty document name is not passed on, while a given file is, after the code.
    EXPECT_EQ(aperturas()[3].fijadas,
              QStringList({"RefrescoBlanco", "CodigoBusqueda", "FicheroMDB"}));
    EXPECT_EQ(aperturas()[3].fichero, "02.MDB");
    EXPECT_TRUE(msg.textos_mostrados().isEmpty());
}

TEST_F(AbrirFormulario, PlaceholderLineOpensNothing) {
    abrir_formulario("frmFacVentas", "0700012", "[Ninguno]", {});
    // frmNadie is not registered, so the lack of any message shows that the placeholder stops the
    // call before a missing window can be reported.
    abrir_formulario("frmNadie", "", "[Ninguno]", {});
    EXPECT_TRUE(aperturas().empty());
    EXPECT_TRUE(msg.registro().empty());
    EXPECT_EQ(msg.puntero_actual(), Puntero::Normal);
}

TEST_F(AbrirFormulario, FailuresShowTheStandardMessageAndOpenNothing) {
    // Not in the table of windows opened by name; in the table but not installed; a window that
    // cannot show another company's record.
    abrir_formulario("frmFamilias", "1", {}, {});
    // Emptying the registry leaves frmClientes a known name with no window behind it. frmObras
    // must be registered again after this for the third case.
    borra_registro_ventanas();
    abrir_formulario("frmClientes", "1", {}, {});
    registra<VentanaSencilla>("frmObras");
    // VentanaSencilla has no FicheroMDB property, so this call fails with the window already
    // built; vivas must be back at 0 below.
    abrir_formulario("frmObras", "1", {}, "02.MDB");

    const QStringList t = msg.textos_mostrados();
    ASSERT_EQ(t.size(), 3);
    for (const QString& m : t)
        EXPECT_TRUE(m.startsWith("Se ha producido el error nº ")) << m.toStdString();
    EXPECT_TRUE(t[1].contains("frmClientes"));
    EXPECT_TRUE(aperturas().empty());
    EXPECT_EQ(vivas, 0);  // the half-prepared window was released
    EXPECT_EQ(msg.puntero_actual(), Puntero::Normal);
}

TEST_F(AbrirFormulario, AnotherCompanysRecordOpensOnlyOnceItsPasswordWasGiven) {
    estado().ExtensionBaseDatos = "MDB";
    // Accepted passwords are remembered for the run, so one given earlier could suppress the
    // prompts this test counts on.
    olvida_claves_aceptadas();
    auto protegida = pruebas::EmpresaPrueba::normal(3, "OCULTA");
    protegida.datos["Contraseña"] = cifra_clave("x", 1000);
    protegida.crea(ruta("03.MDB"));
    pruebas::EmpresaPrueba::normal(2).crea(ruta("02.MDB"));
    pruebas::EmpresaPrueba::normal(4).crea(ruta("04.MDB"));
    estado().FicheroEmpresa = "02.MDB";

    // A wrong password, then a cancelled prompt: refused, nothing opens.
    msg.responde_texto(QString("y"));
    abrir_formulario("frmFacVentas", "0100001", "Facturas de Venta", "03.MDB");
    msg.responde_texto(std::nullopt);
    abrir_formulario("frmFacVentas", "0100001", "Facturas de Venta", "03.mdb");
    EXPECT_TRUE(aperturas().empty());
    EXPECT_EQ(msg.textos_mostrados(),
              QStringList({"Contraseña de empresa incorrecta.", "Contraseña de empresa incorrecta."}));

    // The right one opens it and is remembered for the run: the next record asks nothing.
    msg.responde_texto(QString("x"));
    abrir_formulario("frmFacVentas", "0100001", "Facturas de Venta", "03.MDB");
    abrir_formulario("frmFacVentas", "0100002", "Facturas de Venta", "03.MDB");
    // A company without a password, and the open company's own file, ask nothing either.
    abrir_formulario("frmFacVentas", "0100003", "Facturas de Venta", "04.MDB");
    abrir_formulario("frmFacVentas", "0100004", "Facturas de Venta", "02.MDB");
    // Two openings from 03.MDB, one from 04.MDB and one from 02.MDB. The refused attempts left no
    // record, so index 1 is the second opening of 03.MDB.
    ASSERT_EQ(aperturas().size(), 4u);
    EXPECT_EQ(aperturas()[1].fichero, "03.MDB");
    EXPECT_EQ(msg.respuestas_pendientes(), 0u);
    EXPECT_EQ(msg.textos_mostrados().size(), 2);
}

TEST_F(AbrirFormulario, ModalShowReturnsOnceTheWindowIsClosed) {
    // Replaces the factory from SetUp with one whose window closes itself once shown. With the
    // earlier one, nothing would close the window and the modal call below would keep waiting.
    registra<VentanaDocumento>("frmFacCompras", true);
    abrir_formulario("frmFacCompras", "0100001", "Facturas de Compra", {}, false);
    ASSERT_EQ(aperturas().size(), 1u);
    EXPECT_TRUE(aperturas()[0].modal);
    // No deferred delete is flushed here, unlike in the modeless test: the window must already be
    // gone when the call returns.
    EXPECT_EQ(vivas, 0);
}

TEST_F(AbrirFormulario, RibbonRefreshRunsTheMainWindowCommand) {
    Principal p;
    estado().FormularioPrincipal = &p;
    refresca_ribbon();
    EXPECT_EQ(p.ribbons, 1);
    // p is a local, so the global pointer must not outlive it. The same reset sets up the last
    // check, where a missing main window has to throw.
    estado().FormularioPrincipal = nullptr;
    EXPECT_ANY_THROW(refresca_ribbon());
}

#include "test_abrir_formulario.moc"
