/*
 * Checks how saving, changing and deleting a manufacture moves stock in the database, with no
 * window involved. SetUp() makes K out of 2 C1 and 0,5 C2, so manufacturing K raises its stock and
 * its lot and lowers both components. stocks() condenses that state into one string, in the order
 * K, C1, C2 and lot, which the tests compare after their steps. A change or a deletion is given
 * the record that lee_fabricacion() reads back.
 */
#include "../pricing/PruebaPrecios.h"

#include "core/base/ErrorTarnex.h"
#include "masters/auxiliaries/Fabricaciones.h"

#include <gtest/gtest.h>

namespace tarnex::pruebas {
namespace {

class Fabricaciones : public PruebaPrecios {
protected:
    void SetUp() override {
        PruebaPrecios::SetUp();
        inserta(bd(), "Articulos", {{"Referencia", "K"}, {"Descripcion", "Kit"}, {"Stock", 0}});
        inserta(bd(), "Articulos", {{"Referencia", "C1"}, {"Descripcion", "Tornillo"}, {"Stock", 12}, {"Stock Minimo", 5}});
        // C2 is below its minimum from the start but has notices switched off, so a warning about
        // it would break the exact message list.
        inserta(bd(), "Articulos", {{"Referencia", "C2"}, {"Descripcion", "Arandela"}, {"Stock", 10}, {"Stock Minimo", 50}, {"No Avisar Stock", true}});
        inserta(bd(), "Articulos Compuestos", {{"Articulo", "K"}, {"Linea", 1}, {"Referencia", "C1"}, {"Cantidad", 2}});
        inserta(bd(), "Articulos Compuestos", {{"Articulo", "K"}, {"Linea", 2}, {"Referencia", "C2"}, {"Cantidad", 0.5}});
    }
    // A null lot quantity is written as "-". A tiny leftover on K, such as 1e-16, would be printed
    // as that and not as 0.
    QString stocks() {
        QStringList r;
        for (const char* a : {"K", "C1", "C2"})
            r << QString::number(valor("SELECT Stock FROM Articulos WHERE Referencia = ?", {a}).toDouble());
        const QVariant lote = valor("SELECT Cantidad FROM [Articulos por Lotes] WHERE Articulo = 'K'");
        r << (lote.isNull() ? QString("-") : QString::number(lote.toDouble()));
        return r.join(' ');
    }
    static Fabricacion fab(qint32 numero, double cantidad) {
        Fabricacion f;
        f.numero = numero;
        f.fecha = QDate(2024, 3, 5);
        f.articulo = "K";
        f.cantidad = cantidad;
        f.lote = "L1";
        return f;
    }
};

// Five K use 10 C1 and 2,5 C2, which leaves 2 and 7,5. Changing to eight counts from the initial
// stock: 12 - 16 = -4 and 10 - 4 = 6, so stock may go negative.
TEST_F(Fabricaciones, SavingChangingAndDeletingMoveTheStockBackAndForth) {
    const QString aviso = "Articulo C1 - Tornillo\rSTOCK INFERIOR AL MINIMO.\rStock Actual: 2,00\r"
                          "Stock Minimo: 5,00";
    EXPECT_EQ(guarda_fabricacion(bd(), fab(12, 5), std::nullopt, true),
              QStringList({aviso, "Proceso realizado correctamente."}));
    EXPECT_EQ(stocks(), "5 2 7.5 5");

    auto guardada = lee_fabricacion(bd(), 12);
    ASSERT_TRUE(guardada);
    const QStringList cambio = guarda_fabricacion(bd(), fab(12, 8), guardada, true);
    EXPECT_EQ(cambio.count("Proceso realizado correctamente."), 2);
    EXPECT_EQ(stocks(), "8 -4 6 8");

    elimina_fabricacion(bd(), *lee_fabricacion(bd(), 12), true);
    EXPECT_EQ(stocks(), "0 12 10 -");
    EXPECT_FALSE(lee_fabricacion(bd(), 12));
}

TEST_F(Fabricaciones, AFailureHalfWayWritesNothing) {
    // RAISE(ABORT) undoes just the failing statement; what was written before C2's turn has to be
    // rolled back by the save.
    bd().Execute("CREATE TRIGGER falla BEFORE UPDATE ON Articulos WHEN NEW.Referencia = 'C2' "
                 "BEGIN SELECT RAISE(ABORT, 'bloqueado'); END");
    EXPECT_THROW(guarda_fabricacion(bd(), fab(1, 5), std::nullopt, true), ErrorTarnex);
    EXPECT_EQ(stocks(), "0 12 10 -");
    EXPECT_FALSE(lee_fabricacion(bd(), 1));
}

TEST_F(Fabricaciones, AStoredQuantityWithMoreDecimalsReversesExactly) {
    guarda_fabricacion(bd(), fab(1, 1.234), std::nullopt, false);
    elimina_fabricacion(bd(), *lee_fabricacion(bd(), 1), false);
    EXPECT_EQ(stocks(), "0 12 10 -");
}

TEST_F(Fabricaciones, AnArticleThatDoesNotExistOrATakenNumberIsRefused) {
    Fabricacion f = fab(1, 5);
    f.articulo = "ZZ";
    try {
        guarda_fabricacion(bd(), f, std::nullopt, true);
        FAIL();
    } catch (const ErrorTarnex& e) {
        EXPECT_EQ(e.descripcion(), "El código ZZ no existe.");
    }
    // Number 1 is still free because the refused save stored nothing. Its second use fails and
    // leaves the stock as the first one set it.
    guarda_fabricacion(bd(), fab(1, 1), std::nullopt, true);
    EXPECT_THROW(guarda_fabricacion(bd(), fab(1, 1), std::nullopt, true), ErrorTarnex);
    EXPECT_EQ(stocks(), "1 10 9.5 1");
}

}  // namespace
}  // namespace tarnex::pruebas
