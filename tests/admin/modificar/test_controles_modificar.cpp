/*
 * Drives the bulk modification window through its widgets, as a user would, and checks what the
 * controls show and which records a run lists. The first test needs only the free functions for
 * texts and filters; the others open the window with abre, on the company that the base fixture
 * prepares. Widgets are found by object name, and sale imitates leaving a field, which is when
 * typed amounts and dates are rewritten. Tests that list records insert them first, then call
 * ejecuta_modificacion and read the rows back from the model of lvModificar.
 */
#include "BaseDatosPrueba.h"
#include "EmpresaModificar.h"

#include "admin/modificar/ControlesModificar.h"
#include "admin/modificar/frmModificar.h"
#include "core/base/EstadoPrograma.h"
#include "core/widgets/AccesiblesVentanas.h"
#include "ui/controls/ModeloTextos.h"
#include "ui/controls/RutinasMantenimiento.h"

#include <QAccessible>
#include <QCheckBox>
#include <QComboBox>
#include <QFocusEvent>
#include <QGroupBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QRadioButton>
#include <QTest>
#include <QToolButton>
#include <QTreeWidget>

using namespace tarnex;

namespace {

TEST(CamposModificar, WithTaxEntriesAndTypedValues) {
    // The suffix counts only in this exact case and with a field name before it.
    EXPECT_FALSE(es_campo_con_iva("con IVA"));
    EXPECT_FALSE(es_campo_con_iva("PVP 9 con iva"));
    EXPECT_TRUE(es_campo_con_iva("PVP 9 con IVA"));
    EXPECT_EQ(campo_sin_iva("PVP 9 con IVA"), "PVP 9");

    // A plain whole number gains its thousands points, a number with a comma stays as typed, an
    // empty limit stays empty and a text that is no number becomes 0.
    const struct {
        const char* escrito;
        const char* limite;
    } limites[] = {{"1234", "1.234"}, {"12,5", "12,5"}, {"-1234567,25", "-1234567,25"}, {"", ""}, {"abc", "0"}};
    for (const auto& l : limites) EXPECT_EQ(texto_limite_decimal(l.escrito), l.limite) << l.escrito;

    EXPECT_EQ(filtro_limite(TipoCampo::Doble), FiltroLimite::Decimal);
    EXPECT_EQ(filtro_limite(TipoCampo::Simple), FiltroLimite::Decimal);
    EXPECT_EQ(filtro_limite(TipoCampo::Largo), FiltroLimite::Entero);
    EXPECT_EQ(filtro_limite(TipoCampo::FechaHora), FiltroLimite::Fecha);
    EXPECT_EQ(filtro_limite(TipoCampo::Moneda), FiltroLimite::Libre);

    // The arguments are the current text, the step, the minimum and the maximum. An empty text
    // counts as 0, so one step up gives 1; 0 - 1 is held at 0 and 100 + 1 at 100.
    EXPECT_EQ(paso_porcentaje("2,5", 1, 0, 100), "3,5");
    EXPECT_EQ(paso_porcentaje("", 1, 0, 100), "1");
    EXPECT_EQ(paso_porcentaje("0", -1, 0, 100), "0");
    EXPECT_EQ(paso_porcentaje("100", 1, 0, 100), "100");
}

class ControlesModificar : public pruebas::EmpresaModificar {
protected:
    // Finds a widget of the window by object name. A function that returns a value cannot use
    // ASSERT_NE, so a wrong name is reported with EXPECT_NE and null goes back to the caller.
    template <class T>
    T* control(const char* nombre) {
        T* c = w->findChild<T*>(nombre);
        EXPECT_NE(c, nullptr) << nombre;
        return c;
    }
    QLineEdit* campo(const char* nombre) { return control<QLineEdit>(nombre); }
    // Opens a new window, replacing the one held before. The table and the mode are handed over as
    // properties before show(), so they are already in place when the window appears.
    void abre(const char* tabla, int modelo = 0) {
        w = std::make_unique<frmModificar>();
        w->setProperty("Tabla", tabla);
        w->setProperty("modelo", modelo);
        w->show();
    }
    // Delivers a focus-out event straight to the widget. sendEvent returns once the handlers have
    // run, so the rewritten text can be read on the next line; the real focus does not move.
    static void sale(QWidget* c) {
        QFocusEvent e(QEvent::FocusOut, Qt::TabFocusReason);
        QCoreApplication::sendEvent(c, &e);
    }
    // A member of the derived fixture, so it is destroyed before the base's bd.
    std::unique_ptr<frmModificar> w;
};

TEST_F(ControlesModificar, OpensInItsDesignStateAndNamesTheFieldToChange) {
    // As the program starts: its accessible interfaces come before any window.
    instala_accesibles_ventanas();
    abre("Articulos");
    EXPECT_TRUE(control<QRadioButton>("optEstableceFijo")->isChecked());
    EXPECT_TRUE(control<QRadioButton>("optTodos")->isChecked());
    EXPECT_TRUE(control<QRadioButton>("optBusContiene")->isChecked());
    EXPECT_TRUE(control<QCheckBox>("chkRedondear")->isChecked());
    EXPECT_TRUE(control<QCheckBox>("chkResumen")->isChecked());
    // With all records chosen the range part is disabled but the search part is not. The range's
    // check box is visible all the same, while its limits stay hidden until it is ticked.
    EXPECT_FALSE(control<QWidget>("frameSeleccion")->isEnabled());
    EXPECT_TRUE(control<QWidget>("frameBusqueda")->isEnabled());
    EXPECT_FALSE(control<QWidget>("frameComercial")->isEnabled());
    EXPECT_TRUE(control<QCheckBox>("chkSeleccion0")->isVisible());
    EXPECT_FALSE(campo("txtDesde0")->isVisible());

    auto* nuevo = control<QGroupBox>("frameNuevoValor");
    auto* campos = control<QComboBox>("comCampoModificar");
    EXPECT_EQ(nuevo->title(), "Nuevo valor para el campo " + campos->currentText());
    campos->setCurrentText("PVP 1 con IVA");
    EXPECT_EQ(nuevo->title(), "Nuevo valor para el campo PVP 1 con IVA");

    // Choosing an option takes the focus to its value.
    control<QRadioButton>("optDisminuyeFijo")->click();
    // focusWidget() gives the child that last asked for the focus, even when the window is not the
    // active one.
    EXPECT_EQ(w->focusWidget(), campo("bdCampo3"));
    control<QToolButton>("updownCampo0Arriba")->click();
    control<QToolButton>("updownCampo0Arriba")->click();
    EXPECT_EQ(campo("bdCampo0")->text(), "2");
    control<QToolButton>("updownCampo2Abajo")->click();
    EXPECT_EQ(campo("bdCampo2")->text(), "0");

    // A screen reader names every list by its caption and reads the choice as its value.
    for (QComboBox* c : w->findChildren<QComboBox*>()) {
        // Boxes without an accessible name have no caption to compare, so they are passed over.
        if (c->accessibleName().isEmpty()) continue;
        QAccessibleInterface* i = QAccessible::queryAccessibleInterface(c);
        EXPECT_EQ(i->text(QAccessible::Name), c->accessibleName()) << c->objectName().toStdString();
        EXPECT_EQ(i->text(QAccessible::Value), c->currentText()) << c->objectName().toStdString();
        EXPECT_EQ(i->role(), QAccessible::ComboBox);
    }
    QAccessibleInterface* lista = QAccessible::queryAccessibleInterface(campos);
    EXPECT_EQ(lista->text(QAccessible::Name), "Campo a modificar");
    EXPECT_EQ(lista->text(QAccessible::Value), "PVP 1 con IVA");
    // Must stop the test on failure, since child(0) is dereferenced next.
    ASSERT_EQ(lista->childCount(), 1);
    EXPECT_EQ(lista->child(0)->object(), campos->view());
}

TEST_F(ControlesModificar, NumericKeysAndAmountsWrittenBack) {
    abre("Articulos");
    // Entering a field selects it, so typing replaces its "0".
    campo("bdCampo0")->selectAll();
    // The letter and the point are refused and the comma is taken, which leaves "1,5". bdCampo5
    // below also takes a leading minus.
    QTest::keyClicks(campo("bdCampo0"), "1a.,5");
    EXPECT_EQ(campo("bdCampo0")->text(), "1,5");
    campo("bdCampo5")->clear();
    QTest::keyClicks(campo("bdCampo5"), "-1a.,5");
    EXPECT_EQ(campo("bdCampo5")->text(), "-1,5");
    // The fixed value may be a text.
    QTest::keyClicks(campo("bdCampo4"), "1a.,5 ");
    EXPECT_EQ(campo("bdCampo4")->text(), "1a.,5 ");
    // A selected comma is typed over.
    campo("bdCampo1")->setText("2,5");
    campo("bdCampo1")->selectAll();
    QTest::keyClicks(campo("bdCampo1"), ",7");
    EXPECT_EQ(campo("bdCampo1")->text(), ",7");

    // frameComercial opens disabled, so the box is ticked first for its fields to take keys.
    control<QCheckBox>("chkComercial")->click();
    auto* tramo = campo("texAjuste0");
    tramo->setText("");
    QTest::keyClicks(tramo, "2x");
    sale(tramo);
    // Leaving the field writes the amount with two decimals; an empty one stays empty instead of
    // becoming "0,00".
    EXPECT_EQ(tramo->text(), "2,00");
    tramo->setText("");
    sale(tramo);
    EXPECT_EQ(tramo->text(), "");
    EXPECT_TRUE(msg.textos_mostrados().isEmpty());
}

TEST_F(ControlesModificar, RangeBoundsFollowTheirFieldsType) {
    abre("Clientes");
    // The order matters: the check box sits in the part that optSeleccion enables, and click()
    // does nothing on a disabled button. The limits appear only after the box is ticked.
    control<QRadioButton>("optSeleccion")->click();
    control<QCheckBox>("chkSeleccion0")->click();
    auto* campo_rango = control<QComboBox>("comSeleccion0");
    auto* desde = campo("txtDesde0");

    // The x is refused, leaving 1234, and the thousands point is added on leaving.
    campo_rango->setCurrentText("Riesgo");   // Double
    QTest::keyClicks(desde, "1x234");
    sale(desde);
    EXPECT_EQ(desde->text(), "1.234");

    campo_rango->setCurrentText("Codigo");   // Long: digits only
    desde->clear();
    QTest::keyClicks(desde, "-1,2a3");
    sale(desde);
    EXPECT_EQ(desde->text(), "123");

    // Six digits are read as day, month and two-digit year. setText bypasses the key filter, so
    // only the handling on leaving is tested.
    campo_rango->setCurrentText("Fecha Alta");
    desde->setText("070324");
    sale(desde);
    EXPECT_EQ(desde->text(), "07-03-2024");
    EXPECT_TRUE(msg.textos_mostrados().isEmpty());
    // Day 32 and month 13. The second would be valid read month first, so it also shows that day
    // and month are not swapped to rescue a date.
    for (const char* mala : {"320324", "071324"}) {
        msg.limpia();
        desde->setText(mala);
        // Moves the focus away first; otherwise the check that it returns to the wrong date would
        // prove nothing.
        campo("txtHasta0")->setFocus();
        sale(desde);
        EXPECT_EQ(msg.textos_mostrados(), QStringList{"Fecha incorrecta."}) << mala;
        EXPECT_EQ(w->focusWidget(), desde) << mala;
    }

    // An amount field would have dropped the letter; here point, comma and letter all survive.
    campo_rango->setCurrentText("Razon Social");   // text: anything, left alone
    desde->setText("");
    QTest::keyClicks(desde, "1.234,a");
    sale(desde);
    EXPECT_EQ(desde->text(), "1.234,a");
}

TEST_F(ControlesModificar, RecordChoiceEnablesOnePartAndTheRunReadsTheRangesAsShown) {
    // Codes 1 to 5 get Riesgo 1000 to 5000, so a range on Riesgo can be recognised by the codes
    // listed.
    for (int c = 1; c <= 5; ++c)
        pruebas::inserta(*bd, "Clientes", {{"Codigo", c}, {"Riesgo", 1000.0 * c}, {"Descuento", 1}});
    abre("Clientes");
    auto* seleccion = control<QRadioButton>("optSeleccion");
    auto* busqueda = control<QRadioButton>("optBusqueda");
    auto* chk = control<QCheckBox>("chkSeleccion0");
    seleccion->click();
    EXPECT_TRUE(control<QWidget>("frameSeleccion")->isEnabled());
    EXPECT_FALSE(control<QWidget>("frameBusqueda")->isEnabled());
    EXPECT_FALSE(campo("texBusqueda")->isEnabled());

    chk->click();
    control<QComboBox>("comSeleccion0")->setCurrentText("Riesgo");
    auto* desde = campo("txtDesde0");
    auto* hasta = campo("txtHasta0");
    // Leaving each field rewrites its text with a thousands point, so the run below has to read
    // "2.000" as 2000, not as 2.
    for (auto [c, t] : {std::pair{desde, "2000"}, std::pair{hasta, "4000"}}) {
        c->setText(t);
        sale(c);
    }
    EXPECT_EQ(hasta->text(), "4.000");
    // Unchecking hides the row and keeps its texts.
    chk->click();
    EXPECT_FALSE(desde->isVisible());
    chk->click();
    EXPECT_TRUE(desde->isVisible());
    EXPECT_EQ(desde->text(), "2.000");

    control<QComboBox>("comCampoModificar")->setCurrentText("Descuento");
    control<QRadioButton>("optAumentaFijo")->click();
    campo("bdCampo1")->setText("1");
    w->ejecuta_modificacion(true);
    auto* lista = control<QTreeView>("lvModificar");
    // Both limits are included: 2000 to 4000 lists codes 2, 3 and 4. Were they excluded, only code
    // 3 would remain. The count stops the test if wrong, because the rows are read next.
    ASSERT_EQ(lista->model()->rowCount(), 3);
    EXPECT_EQ(lista->model()->index(0, 0).data().toString(), "2");
    EXPECT_EQ(lista->model()->index(2, 0).data().toString(), "4");

    // A search drops the ranges; the search is then left as it was when all records are chosen.
    busqueda->click();
    EXPECT_EQ(w->focusWidget(), control<QWidget>("comBusqueda"));
    EXPECT_FALSE(chk->isChecked());
    EXPECT_FALSE(chk->isEnabled());
    EXPECT_FALSE(desde->isVisible());
    EXPECT_TRUE(campo("texBusqueda")->isEnabled());
    control<QRadioButton>("optBusTermina")->click();
    EXPECT_EQ(w->focusWidget(), campo("texBusqueda"));
    control<QRadioButton>("optTodos")->click();
    EXPECT_TRUE(campo("texBusqueda")->isEnabled());
    EXPECT_FALSE(control<QWidget>("frameSeleccion")->isEnabled());
    // The field is still enabled, but with all records chosen its text must not filter: all five
    // clients are listed, which also shows that the earlier range is gone.
    campo("texBusqueda")->setText("nada");
    w->ejecuta_modificacion(true);
    EXPECT_EQ(lista->model()->rowCount(), 5);
}

TEST_F(ControlesModificar, CommercialPricesModeOpensWithItsAdjustmentOn) {
    abre("Articulos", 9006);
    EXPECT_TRUE(control<QCheckBox>("chkComercial")->isChecked());
    EXPECT_TRUE(control<QWidget>("frameComercial")->isEnabled());
    EXPECT_TRUE(campo("texAjuste0")->isEnabled());
    EXPECT_TRUE(control<QRadioButton>("optAumentaPorcentaje")->isChecked());
    EXPECT_EQ(control<QGroupBox>("frameNuevoValor")->title(), "Nuevo valor para el campo PVP 1 con IVA");
    // Here the adjustment is on from the start, and opening must not pull the focus to its first
    // step.
    EXPECT_NE(w->focusWidget(), campo("texAjuste0"));
    EXPECT_NE(w->focusWidget(), campo("bdCampo0"));

    // Switched off and on again: the controls follow, texts and direction kept.
    auto* comercial = control<QCheckBox>("chkComercial");
    control<QRadioButton>("optAjusteAlza")->click();
    comercial->click();
    EXPECT_FALSE(campo("texAjuste1")->isEnabled());
    comercial->click();
    EXPECT_TRUE(control<QRadioButton>("optAjusteAlza")->isChecked());
    // The preset text of this step, unchanged by switching the box off and on.
    EXPECT_EQ(campo("texAjuste1")->text(), "0,99");
    EXPECT_NE(w->focusWidget(), campo("texAjuste0"));   // only the plain change moves it
}

TEST_F(ControlesModificar, CommercialBoxTakesThePlainChangeToItsStep) {
    abre("Articulos");
    control<QCheckBox>("chkComercial")->click();
    EXPECT_TRUE(control<QWidget>("frameComercial")->isEnabled());
    EXPECT_EQ(w->focusWidget(), campo("texAjuste0"));
}

TEST_F(ControlesModificar, HeaderClicksSortAscendingThenDescending) {
    // Titular runs against Codigo: codes 1, 2 and 3 get Z3, Z2 and Z1. Sorting by name therefore
    // puts another row first than the order of the codes does.
    for (int c = 1; c <= 3; ++c) pruebas::inserta(*bd, "Clientes", {{"Codigo", c}, {"Titular", QString("Z%1").arg(4 - c)}});
    abre("Clientes");
    control<QComboBox>("comCampoModificar")->setCurrentText("Descuento");
    w->ejecuta_modificacion(true);
    auto* lista = control<QTreeView>("lvModificar");
    auto* cabecera = lista->header();
    // Emits the header's signal directly, so no click position has to be worked out.
    emit cabecera->sectionClicked(1);
    EXPECT_EQ(lista->model()->index(0, 1).data().toString(), "Z1");
    // The mark is 1 for ascending, 2 for descending and 0 for a column that does not sort. The
    // static_cast relies on the list's model being a ModeloTextos.
    EXPECT_EQ(static_cast<ModeloTextos*>(lista->model())->marca_orden(1), 1);
    emit cabecera->sectionClicked(1);
    EXPECT_EQ(lista->model()->index(0, 1).data().toString(), "Z3");
    EXPECT_EQ(static_cast<ModeloTextos*>(lista->model())->marca_orden(1), 2);
    // Another column starts again at ascending, whatever the last one had, and takes the mark from
    // it.
    emit cabecera->sectionClicked(0);
    EXPECT_EQ(lista->model()->index(0, 0).data().toString(), "1");
    EXPECT_EQ(static_cast<ModeloTextos*>(lista->model())->marca_orden(0), 1);
    EXPECT_EQ(static_cast<ModeloTextos*>(lista->model())->marca_orden(1), 0);

    // A new run lists in its own order, unmarked.
    w->ejecuta_modificacion(true);
    EXPECT_EQ(static_cast<ModeloTextos*>(lista->model())->marca_orden(0), 0);
}

TEST_F(ControlesModificar, EnterMovesOnEscIsSwallowedCtrlSCloses) {
    abre("Clientes");
    // Without an active window setFocus is only remembered, and the field would not hold the
    // keyboard focus.
    w->activateWindow();
    QApplication::setActiveWindow(w.get());
    auto* valor = campo("bdCampo4");
    valor->setFocus();
    QTest::keyClick(valor, Qt::Key_Return);
    EXPECT_NE(w->focusWidget(), valor);
    QTest::keyClick(w->focusWidget(), Qt::Key_Escape);
    EXPECT_TRUE(w->isVisible());
    // Sent to a list box, to show that the shortcut works from there too. The window is read after
    // closing, so closing must hide it without deleting it; the fixture's w still owns it.
    QTest::keyClick(control<QWidget>("comBusqueda"), Qt::Key_S, Qt::ControlModifier);
    EXPECT_FALSE(w->isVisible());
}

}  // namespace
