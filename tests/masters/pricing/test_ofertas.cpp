/*
 * Works the offers window through its widgets and then checks the Ofertas table, the messages and
 * the activity log. Rows are put straight into the table, caja reaches the numbered fields of the
 * window that abre holds, and campo_oferta reads a stored column back. What the window shows and
 * what it stores are compared separately, since the two may differ.
 */
#include "PruebaPrecios.h"

#include "documents/lineas/PreciosLinea.h"
#include "masters/pricing/frmOfertas.h"

#include <QApplication>
#include <QCheckBox>
#include <QFocusEvent>
#include <QComboBox>
#include <QLineEdit>
#include <QRadioButton>
#include <QTest>
#include <QTreeView>
#include <gtest/gtest.h>

namespace tarnex::pruebas {
namespace {

class Ofertas : public PruebaPrecios {
protected:
    void oferta(int codigo, const QString& nombre) {
        inserta(bd(), "Ofertas", {{"Codigo", codigo}, {"Nombre", nombre}, {"Importe", 0}, {"Descuento", 0}});
    }
    frmOfertas& abre_ofertas(const QString& propiedad = {}, const QVariant& v = {}) {
        auto* w = qobject_cast<frmOfertas*>(abre("frmOfertas", propiedad, v));
        EXPECT_NE(w, nullptr);
        return *w;
    }
    // Needs a window opened by abre. In these tests 0 is the code, 1 the name, 2 the amount, 3 the
    // discount, and 6 and 7 the validity dates.
    QLineEdit* caja(int i) { return ventana->findChild<QLineEdit*>(QString("bdCampo%1").arg(i)); }
    QVariant campo_oferta(int codigo, const QString& c) {
        // The brackets let names with a blank, such as Dia Semana, through. A code without a row
        // gives a null value, which the deletion test relies on.
        return valor(QString("SELECT [%1] FROM Ofertas WHERE Codigo = ?").arg(c), {codigo});
    }
};

TEST_F(Ofertas, ANewOfferStoresOnlyItsKindAndItsWeekday) {
    for (int c : {1, 2, 7}) oferta(c, QString("Oferta %1").arg(c));
    auto& v = abre_ofertas();
    v.anadir();
    // One above the highest code, 7; the gap at 3 is not filled.
    EXPECT_EQ(caja(0)->text(), "8");
    caja(1)->setText("Domingos");
    caja(2)->setText("5");   // the amount shows, but the kind typed last is stored
    caja(3)->setText("15");
    // Filling in field 3 has switched the kind to discount, so 15 is stored and the amount goes in
    // as 0 although field 2 was given 5.
    EXPECT_TRUE(v.findChild<QRadioButton*>("optDto")->isChecked());
    v.findChild<QCheckBox*>("chkDiaSemana")->setChecked(true);
    v.findChild<QComboBox*>("comDiaSemana")->setCurrentIndex(6);
    v.guardar();
    EXPECT_TRUE(msg.registro().empty()) << msg.textos_mostrados().join("|").toStdString();
    EXPECT_DOUBLE_EQ(campo_oferta(8, "Descuento").toDouble(), 15);
    EXPECT_DOUBLE_EQ(campo_oferta(8, "Importe").toDouble(), 0);
    EXPECT_DOUBLE_EQ(campo_oferta(8, "Cantidad 1").toDouble(), 0);
    // Index 6 of the list is stored as 7, so the stored weekday counts from 1. 17 March 2024 is a
    // Sunday and the 18th a Monday, hence valid and then not valid.
    EXPECT_EQ(campo_oferta(8, "Dia Semana").toInt(), 7);
    EXPECT_TRUE(oferta_valida(8, QDate(2024, 3, 17)));
    EXPECT_FALSE(oferta_valida(8, QDate(2024, 3, 18)));
    EXPECT_EQ(log(), QStringList{"CREACION oferta  cod. 8"});

    // A code above 99 is proposed, stored and listed unpadded.
    oferta(99, "Tope");
    // Offer 99 was inserted with the window already open, so the proposal of 100 has to come from
    // the table.
    v.anadir();
    EXPECT_EQ(caja(0)->text(), "100");
    caja(1)->setText("Grande");
    v.guardar();
    QStringList filas;
    QAbstractItemModel* lista = v.findChild<QTreeView*>("lvLista")->model();
    for (int i = 0; i < lista->rowCount(); ++i) filas << lista->index(i, 0).data().toString();
    EXPECT_TRUE(filas.contains("100")) << filas.join(",").toStdString();
    // Offer 1 is listed with two digits.
    EXPECT_TRUE(filas.contains("01")) << filas.join(",").toStdString();
}

// An offer's amount keeps its cents, shown and typed.
TEST_F(Ofertas, ALargeAmountKeepsItsCents) {
    inserta(bd(), "Ofertas", {{"Codigo", 1}, {"Nombre", "Grande"}, {"Importe", 1234567.89}, {"Descuento", 0}});
    auto& v = abre_ofertas();
    EXPECT_EQ(caja(2)->text(), "1.234.567,89");
    caja(2)->setText("7654321,09");
    // The event is sent by hand, so the field handles being left without the focus really moving.
    // The text put in stays as it is, without the thousands points of the loaded amount.
    QFocusEvent sale(QEvent::FocusOut);
    QApplication::sendEvent(caja(2), &sale);
    EXPECT_EQ(caja(2)->text(), "7654321,09");
    (void)v;
}

TEST_F(Ofertas, AValidityDateThatIsNoDateStopsTheSave) {
    oferta(1, "Primera");
    auto& v = abre_ofertas();
    v.findChild<QCheckBox*>("chkValidez")->setChecked(true);
    caja(6)->setText("01-03-2024");
    // February has no 31st. One bad date holds back the whole save: Validez stays false in the
    // table and the edits stay in the window.
    caja(7)->setText("31-02-2024");
    v.guardar();
    EXPECT_EQ(msg.textos_mostrados(), QStringList{"Fecha incorrecta."});
    EXPECT_FALSE(campo_oferta(1, "Validez").toBool());
    EXPECT_TRUE(v.modificado());
    EXPECT_TRUE(log().isEmpty());
}

TEST_F(Ofertas, DeletingAsksWithTheCodeAndNameAndLogsTheCodeAlone) {
    oferta(5, "Verano");
    oferta(6, "Invierno");
    auto& v = abre_ofertas("CodigoBusqueda", "5");
    EXPECT_EQ(caja(1)->text(), "Verano");
    // The answer has to be ready beforehand, because the question comes up inside eliminar.
    msg.responde(Respuesta::Si);
    v.eliminar();
    EXPECT_EQ(msg.textos_mostrados(), QStringList{"Confirma la eliminación de la oferta \n5 - Verano"});
    EXPECT_TRUE(campo_oferta(5, "Nombre").isNull());
    // The expected entry works out as "ELIMINACION oferta  5", with two blanks. Afterwards the
    // window moves on to the offer that is left.
    EXPECT_EQ(log(), QStringList{"ELIMINACION oferta  8"}.replaceInStrings("8", "5"));
    EXPECT_EQ(caja(1)->text(), "Invierno");
}

TEST_F(Ofertas, ARequestedCodeThatIsMissingIsSaid) {
    oferta(5, "Verano");
    abre_ofertas("CodigoBusqueda", "9");
    EXPECT_EQ(msg.textos_mostrados(), QStringList{"No se encontró la oferta  con código 9"});
}

TEST_F(Ofertas, QuickCreationWithoutTheAddRightClosesAndStoresNothing) {
    sin_derechos({"C52"});
    // The window deletes itself on closing. QPointer turns null when that happens, whereas the
    // unique_ptr behind abre would delete it a second time.
    QPointer<QWidget> w = crea_ventana("frmOfertas");
    fija_propiedad(w, "AltaRapida", "12");
    w->setAttribute(Qt::WA_DeleteOnClose);
    w->show();
    // Closing may take several rounds of events; the loop ends early once the window is gone.
    for (int i = 0; i < 5 && w; ++i) eventos();
    EXPECT_TRUE(!w || !w->isVisible());
    EXPECT_EQ(msg.textos_mostrados(), QStringList{"El usuario actual PEPE no tiene acceso a esta opción."});
    EXPECT_EQ(valor("SELECT COUNT(*) FROM Ofertas").toInt(), 0);
}

}  // namespace
}  // namespace tarnex::pruebas
