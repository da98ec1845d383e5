/*
 * Drives the window frmModificar the way a user would, against a test company. Properties set
 * before show() pick the table or the purchase document, widgets are found by object name and
 * filled in, and ejecuta_modificacion(simular) runs the change. Outcomes are read from the
 * messages recorded in msg, the model behind lvModificar and the database through bd. Answers have
 * to be queued in msg before the run that asks for them, and msg.limpia() separates the messages
 * of one run from those of the next.
 */
#include "BaseDatosPrueba.h"
#include "RespuestaInterfaz.h"
#include "EmpresaModificar.h"

#include "admin/modificar/frmModificar.h"
#include "core/base/EstadoPrograma.h"
#include "core/codec/ClaveSegura.h"
#include "core/config/Configuracion.h"
#include "core/data/BaseDatos.h"
#include "core/services/ContrasenaOpcion.h"

#include <QCheckBox>
#include <QComboBox>
#include <QApplication>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QProgressBar>
#include <QTimer>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QTreeWidget>

using namespace tarnex;

namespace {

// The four customers start with the same discount of 10, so one customer's figure tells whether a
// run stored its changes.
class VentanaModificar : public pruebas::EmpresaModificar {
protected:
    void SetUp() override {
        EmpresaModificar::SetUp();
        for (int c = 1; c <= 4; ++c) pruebas::inserta(*bd, "Clientes", {{"Codigo", c}, {"Descuento", 10}});
    }
    double descuento(int c) { return bd->valor_consulta("SELECT Descuento FROM Clientes WHERE Codigo = ?", {c}).toDouble(); }
};

TEST_F(VentanaModificar, PasswordSimulationAndRealRun) {
    // An accepted password stays accepted for later runs, as the third run below shows, so the
    // test begins by forgetting it.
    olvida_claves_aceptadas();
    SaveSetting("Opciones", "Contraseña2", "secreta");
    frmModificar w;
    w.setProperty("Tabla", "Clientes");
    w.show();
    EXPECT_EQ(w.windowTitle(), "Modificación de Clientes");
    EXPECT_EQ(w.findChild<QRadioButton*>("optTodos")->text(), "Todos los Clientes");
    w.findChild<QComboBox*>("comCampoModificar")->setCurrentText("Descuento");
    // click() also emits clicked(), as a mouse press does, while setChecked() would emit just
    // toggled().
    w.findChild<QRadioButton*>("optAumentaPorcentaje")->click();
    // A rise of 10 per cent on a discount of 10 gives 11, the figure expected below in the list
    // and in the table.
    w.findChild<QLineEdit*>("bdCampo0")->setText("10");

    // A wrong password changes nothing.
    msg.responde_texto(QString("mala"));
    w.ejecuta_modificacion(false);
    // The password prompt itself isn't among these texts, just the refusal; the confirmation
    // question is missing too, so the run ended before it.
    EXPECT_EQ(msg.textos_mostrados(), QStringList{"Contraseña incorrecta. Acceso denegado."});
    EXPECT_DOUBLE_EQ(descuento(1), 10);

    // The simulation asks nothing more once the password was given.
    msg.limpia();
    msg.responde_texto(QString("secreta"));
    w.ejecuta_modificacion(true);
    ASSERT_FALSE(msg.registro().empty());
    EXPECT_EQ(msg.registro().front().texto, "Introduzca la contraseña para esta opción.");
    EXPECT_TRUE(msg.textos_mostrados().isEmpty());
    auto* lista = w.findChild<QTreeView*>("lvModificar");
    EXPECT_EQ(lista->model()->headerData(3, Qt::Horizontal).toString(), "(Simulacion)");
    EXPECT_EQ(lista->model()->rowCount(), 4);
    // Column 3 holds the computed value, 11, while the table still reads 10 on the next line.
    EXPECT_EQ(lista->model()->index(0, 3).data().toString(), "11");
    EXPECT_DOUBLE_EQ(descuento(1), 10);

    msg.limpia();
    w.findChild<QCheckBox*>("chkResumen")->setChecked(true);
    // No text is queued now: the password given for the simulation still holds, and the run goes
    // straight to its confirmation.
    w.ejecuta_modificacion(false);   // Yes is the first answer
    EXPECT_EQ(msg.textos_mostrados(), QStringList{"¿Confirma el inicio del proceso?"});
    EXPECT_EQ(lista->model()->headerData(3, Qt::Horizontal).toString(), "(Despues)");
    EXPECT_EQ(w.findChild<QLabel*>("etiCampo5")->text(), "Clientes modificados: 4");
    EXPECT_DOUBLE_EQ(descuento(4), 11);

    // Had the run gone ahead after this No, the discount would be 12.1.
    msg.responde(Respuesta::No);
    w.ejecuta_modificacion(false);
    EXPECT_DOUBLE_EQ(descuento(4), 11);
}

TEST_F(VentanaModificar, AnUnknownTableIsToldAndTheWindowCloses) {
    auto* w = new frmModificar;
    // The window closes itself here and the test still reads and deletes it afterwards; deletion
    // on close would leave w dangling.
    w->setAttribute(Qt::WA_DeleteOnClose, false);
    w->setProperty("Tabla", "Nada");
    w->show();
    ASSERT_EQ(msg.textos_mostrados().size(), 1);
    EXPECT_TRUE(msg.textos_mostrados().first().startsWith("Se ha producido el error"));
    // Lets a close that was posted, rather than done inside show(), take effect before the check.
    QCoreApplication::processEvents();
    EXPECT_FALSE(w->isVisible());
    delete w;
}

TEST_F(VentanaModificar, DocumentModeListsEachArticleOnceAndPricesIt) {
    pruebas::inserta(*bd, "Tipos de Impuestos", {{"Codigo", 71}, {"IVA", 21}});
    pruebas::inserta(*bd, "Articulos", {{"Referencia", "ART1"}, {"Descripcion", "Uno"}, {"PVP 1", 10.0}, {"Tipo Impuesto", 71}});
    for (const auto& [linea, articulo] : {std::pair{1, "ART1"}, std::pair{2, "ZZ"}, std::pair{3, "ART1"}, std::pair{4, ""}})
        pruebas::inserta(*bd, "Lineas Facturas de Compra", {{"Numero", 2400012}, {"Linea", linea}, {"Articulo", articulo}});
    // A line of another document, which must not add a third row.
    pruebas::inserta(*bd, "Lineas Facturas de Compra", {{"Numero", 2400013}, {"Linea", 1}, {"Articulo", "OTRO"}});

    frmModificar w;
    w.setProperty("Tabla", "Articulos");
    w.setProperty("NombreDocumento", "Facturas de Compra");
    w.setProperty("NumeroDocumento", "2400012");
    w.show();
    EXPECT_EQ(w.windowTitle(), "Ajustar Precios de de la Factura de Compra número 2400012");
    EXPECT_FALSE(w.findChild<QRadioButton*>("optTodos")->isVisible());
    auto* lista = w.findChild<QTreeView*>("lvModificar");
    ASSERT_EQ(lista->model()->rowCount(), 2);
    EXPECT_EQ(lista->model()->index(0, 1).data().toString(), "Uno");
    EXPECT_EQ(lista->model()->index(1, 0).data().toString(), "ZZ");
    EXPECT_EQ(lista->model()->index(1, 1).data().toString(), " ¡¡ NO EXISTE !! ");

    w.findChild<QComboBox*>("comCampoModificar")->setCurrentText("PVP 1 con IVA");
    w.findChild<QRadioButton*>("optDisminuyeFijo")->setChecked(true);
    // With 21 per cent tax the price shown is 12.1; less 2 it is 10.1, and the base stored is 10.1
    // / 1.21, about 8.347, not rounded.
    w.findChild<QLineEdit*>("bdCampo3")->setText("2");
    w.ejecuta_modificacion(false);
    EXPECT_EQ(msg.textos_mostrados(), QStringList{"¿Confirma el inicio del proceso?"});
    EXPECT_EQ(lista->model()->index(0, 2).data().toString(), "12,1");
    EXPECT_EQ(lista->model()->index(0, 3).data().toString(), "10,10");
    // ZZ has no record to change, so its row gets no new price.
    EXPECT_TRUE(lista->model()->index(1, 3).data().toString().isEmpty());
    EXPECT_NEAR(bd->valor_consulta("SELECT [PVP 1] FROM Articulos WHERE Referencia = 'ART1'").toDouble(), 10.1 / 1.21, 1e-9);
    EXPECT_FALSE(w.findChild<QLabel*>("etiCampo5")->isVisible());
}

TEST_F(VentanaModificar, ALongRunKeepsTheWindowAliveMovesItsBarAndAStopStoresNothing) {
    {
        Transaccion t(*bd);
        for (int i = 1; i <= 6000; ++i)
            bd->Execute("INSERT INTO Articulos (Referencia, [PVP 1]) VALUES (?, 10)", {QString("A%1").arg(i, 5, 10, QChar('0'))});
        t.confirma();
    }
    frmModificar w;
    w.setProperty("Tabla", "Articulos");
    w.show();
    w.findChild<QComboBox*>("comCampoModificar")->setCurrentText("PVP 1");
    w.findChild<QRadioButton*>("optAumentaPorcentaje")->click();
    w.findChild<QLineEdit*>("bdCampo0")->setText("5");
    auto* barra = w.findChild<QProgressBar*>("pbModificar");
    auto* salir = w.findChild<QWidget*>("btnComando1");
    // One value comes back if the articles share a price; a run stored in part would give two,
    // joined by a comma.
    auto precios = [&] { return bd->valor_consulta("SELECT group_concat(DISTINCT [PVP 1]) FROM Articulos").toString(); };

    // The whole run: off the interface thread, its bar shown and moving, the window's buttons
    // off while it goes.
    pruebas::comprueba_ejecucion_viva([&] { w.ejecuta_modificacion(false); }, [&] { return barra; },
                                      [&] { return salir; });
    EXPECT_FALSE(barra->isVisible());
    EXPECT_TRUE(salir->isEnabled());
    EXPECT_EQ(precios(), "10.5");

    // Escape halfway: one transaction, so nothing is stored, and the end says so.
    msg.limpia();
    // ejecuta_modificacion doesn't return until the run ends, so the key has to come from a timer
    // that fires meanwhile.
    QTimer escape;
    QObject::connect(&escape, &QTimer::timeout, [&] {
        // Waits until the bar is shown and has moved, so that the key lands in a run under way.
        if (!barra->isVisible() || barra->value() < 1) return;
        // Stopped before sending, so that Escape goes out once.
        escape.stop();
        QKeyEvent k(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
        QApplication::sendEvent(&w, &k);
    });
    escape.start(2);
    w.ejecuta_modificacion(false);
    // A second rise of 5 per cent would have made it 11.025.
    EXPECT_EQ(precios(), "10.5");
    ASSERT_EQ(msg.textos_mostrados().size(), 2);
    EXPECT_TRUE(msg.textos_mostrados().last().startsWith("Proceso cancelado. No se ha modificado ningún registro de Articulos"))
        << msg.textos_mostrados().last().toStdString();
    EXPECT_EQ(w.findChild<QTreeView*>("lvModificar")->model()->rowCount(), 0);
    // During a run Escape cancels the run and leaves the window open.
    EXPECT_TRUE(w.isVisible());
}

}  // namespace
