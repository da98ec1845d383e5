/*
 * Takes the manufactures window through creating, changing and deleting a record by keys and
 * direct calls, and checks the messages, the window's state and the stock left behind. SetUp()
 * stores the composite K with its components C1 and C2. abre_fabricaciones() opens the window,
 * caja() reaches its boxes and stocks() sums up the database in one string. Answers to questions
 * are queued in the message recorder before the call that asks.
 */
#include "../pricing/PruebaPrecios.h"

#include "masters/auxiliaries/frmFabricaciones.h"

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTest>
#include <gtest/gtest.h>

namespace tarnex::pruebas {
namespace {

class FrmFabricaciones : public PruebaPrecios {
protected:
    void SetUp() override {
        PruebaPrecios::SetUp();
        estado().PedirLote = true;
        inserta(bd(), "Articulos", {{"Referencia", "K"}, {"Descripcion", "Kit"}, {"Stock", 0}, {"Compuesto", true}});
        inserta(bd(), "Articulos", {{"Referencia", "C1"}, {"Descripcion", "Tornillo"}, {"Stock", 12}, {"Stock Minimo", 5}});
        inserta(bd(), "Articulos", {{"Referencia", "C2"}, {"Descripcion", "Arandela"}, {"Stock", 10}, {"Stock Minimo", 50}, {"No Avisar Stock", true}});
        inserta(bd(), "Articulos Compuestos", {{"Articulo", "K"}, {"Linea", 1}, {"Referencia", "C1"}, {"Cantidad", 2}});
        inserta(bd(), "Articulos Compuestos", {{"Articulo", "K"}, {"Linea", 2}, {"Referencia", "C2"}, {"Cantidad", 0.5}});
    }
    frmFabricaciones& abre_fabricaciones() {
        auto* v = qobject_cast<frmFabricaciones*>(abre("frmFabricaciones"));
        EXPECT_NE(v, nullptr);
        return *v;
    }
    // Boxes go by number: 0 is the manufacture's number, 1 the date, 2 the article, 3 the quantity
    // and 5 the lot.
    QLineEdit* caja(int i) { return ventana->findChild<QLineEdit*>(QString("bdCampo%1").arg(i)); }
    // The order is K, C1, C2 and the quantity of lot L1, with "-" when that quantity is null.
    QString stocks() {
        QStringList r;
        for (const char* a : {"K", "C1", "C2"})
            r << QString::number(valor("SELECT Stock FROM Articulos WHERE Referencia = ?", {a}).toDouble());
        const QVariant lote = valor("SELECT Cantidad FROM [Articulos por Lotes] WHERE Articulo = 'K' AND Lote = 'L1'");
        r << (lote.isNull() ? QString("-") : QString::number(lote.toDouble()));
        return r.join(' ');
    }
};

TEST_F(FrmFabricaciones, AManufactureMovesStockOnEverySaveAndDelete) {
    // The clock is set before the window opens because a new record takes its date from it.
    reloj(QDateTime(QDate(2024, 3, 5), QTime(9, 0)));
    auto& v = abre_fabricaciones();
    QTest::keyClick(caja(1), Qt::Key_D, Qt::ControlModifier);
    ASSERT_TRUE(v.creando());
    EXPECT_EQ(caja(0)->text(), "1");
    EXPECT_EQ(caja(1)->text(), "05-03-2024");
    // The proposed number 1 is overwritten; 12 is what the deletion question must show later.
    caja(0)->setText("12");
    caja(2)->setText("K");
    caja(3)->setText("5");
    caja(5)->setText("L1");
    QTest::keyClick(caja(3), Qt::Key_F9);   // no function keys here
    EXPECT_TRUE(v.creando());
    QTest::keyClick(caja(3), Qt::Key_G, Qt::ControlModifier);
    EXPECT_EQ(msg.textos_mostrados(),
              QStringList({"Articulo C1 - Tornillo\rSTOCK INFERIOR AL MINIMO.\rStock Actual: 2,00\r"
                           "Stock Minimo: 5,00",
                           "Proceso realizado correctamente."}));
    EXPECT_EQ(stocks(), "5 2 7.5 5");
    EXPECT_FALSE(v.creando());

    // Eight K replace the five, they are not added to them: C1 goes to 12 - 16 = -4 and C2 to 10 -
    // 4 = 6. The success text comes twice here, against once for the first save.
    msg.limpia();
    caja(3)->setText("8");
    v.guardar();
    EXPECT_EQ(msg.textos_mostrados().count("Proceso realizado correctamente."), 2);
    EXPECT_EQ(stocks(), "8 -4 6 8");

    msg.limpia();
    msg.responde(Respuesta::Si);
    v.eliminar();
    EXPECT_EQ(msg.textos_mostrados().value(0), "Confirma la eliminación de la fabricacion \n12 - 05-03-2024");
    EXPECT_EQ(stocks(), "0 12 10 -");
    EXPECT_EQ(valor("SELECT COUNT(*) FROM Fabricaciones").toInt(), 0);
    EXPECT_FALSE(v.hay_registros());
    EXPECT_TRUE(log().isEmpty());
}

TEST_F(FrmFabricaciones, RefusedSavesMoveNothing) {
    auto& v = abre_fabricaciones();
    v.anadir();
    caja(2)->setText("ZZ");
    caja(3)->setText("5");
    v.guardar();
    EXPECT_EQ(msg.textos_mostrados(), QStringList{"El código ZZ no existe."});
    // The refused record is still being created, so its boxes can be corrected in place. With the
    // article right, the date is what remains wrong: February 2024 ends on the 29th.
    caja(2)->setText("K");
    caja(1)->setText("31-02-2024");
    v.guardar();
    EXPECT_EQ(msg.textos_mostrados().last(), "Fecha incorrecta.");
    EXPECT_EQ(stocks(), "0 12 10 -");
    EXPECT_EQ(valor("SELECT COUNT(*) FROM Fabricaciones").toInt(), 0);

    sin_derechos({"C52"});
    // Leaving the pending creation first makes the last check meaningful: creando() is false
    // because anadir() was refused.
    v.cancelar();
    msg.limpia();
    v.anadir();
    EXPECT_EQ(msg.textos_mostrados(), QStringList{"El usuario actual PEPE no tiene acceso a esta opción."});
    EXPECT_FALSE(v.creando());
}

}  // namespace
}  // namespace tarnex::pruebas
