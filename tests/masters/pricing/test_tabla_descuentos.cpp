/*
 * Follows the discounts from the columns of Tabla Descuentos into the window's fields, back into
 * the table on saving, and on to the discount of a sales line. campo(i) reaches a field by its
 * number, while celda reads a column with no condition, because the table is used as a single row.
 */
#include "PruebaPrecios.h"

#include "core/data/Recordset.h"
#include "documents/lineas/PreciosLinea.h"
#include "masters/pricing/frmTablaDescuentos.h"

#include <QLineEdit>
#include <QTest>
#include <gtest/gtest.h>

namespace tarnex::pruebas {
namespace {

class TablaDescuentos : public PruebaPrecios {
protected:
    frmTablaDescuentos& abre_tabla() {
        auto* v = qobject_cast<frmTablaDescuentos*>(abre("frmTablaDescuentos"));
        EXPECT_NE(v, nullptr);
        return *v;
    }
    QVariant celda(const QString& c) {
        return valor(QStringLiteral("SELECT [%1] FROM [Tabla Descuentos]").arg(c));
    }
};

TEST_F(TablaDescuentos, FieldsShowTheirCellsWithTheDiscountDecimals) {
    bd().Execute("UPDATE [Tabla Descuentos] SET C01 = 5, C99 = 1500");
    auto& v = abre_tabla();
    // The column has the digits of the field number reversed: 23 is C32, and 9, taken as 09, is
    // C90.
    const std::pair<int, const char*> nombres[] = {{0, "C00"}, {9, "C90"}, {10, "C01"}, {23, "C32"}, {99, "C99"}};
    for (const auto& [i, c] : nombres) EXPECT_EQ(v.campo(i)->accessibleName(), c) << i;
    EXPECT_EQ(v.campo(10)->text(), "5,00");
    EXPECT_EQ(v.campo(99)->text(), "1.500,00");
    EXPECT_EQ(v.campo(0)->text(), "");
    EXPECT_FALSE(v.modificado());

    // Leaving a field brings it to the decimals; a lone "-" is 0.
    v.campo(5)->setFocus();
    // The x is refused and the point turns into a decimal comma.
    QTest::keyClicks(v.campo(5), "-x.");
    EXPECT_EQ(v.campo(5)->text(), "-,");
    v.campo(5)->setText("-");
    v.campo(6)->setFocus();
    QApplication::processEvents();
    EXPECT_EQ(v.campo(5)->text(), "0,00");
}

TEST_F(TablaDescuentos, SavingWritesEveryCellOnceAndLogsIt) {
    auto& v = abre_tabla();
    v.campo(23)->setText("7");
    QTest::keyClick(v.campo(23), Qt::Key_F9);
    EXPECT_DOUBLE_EQ(celda("C32").toDouble(), 7);
    EXPECT_EQ(celda("C00").toDouble(), 0);
    EXPECT_FALSE(celda("C00").isNull());
    EXPECT_EQ(log(), QStringList{"MODIFICACION tabladescuentos  "});
    EXPECT_FALSE(v.modificado());
    // With nothing modified, a second F9 adds no entry to the log.
    QTest::keyClick(v.campo(23), Qt::Key_F9);
    EXPECT_EQ(log().size(), 1);

    // Sales lines take the cell of the client's and the article's numbers.
    bd().Execute("UPDATE Articulos SET [Tabla Descuento] = 2 WHERE Referencia = 'A1'");
    CondicionesCliente c;
    c.tabla_descuento = 3;
    QString codigo = "A1";
    // Client number 3 followed by article number 2 names C32, saved above as 7. B2 was given no
    // number and gets 0,00.
    EXPECT_EQ(descuento_linea(*articulo_de_codigo(codigo), c), "7,00");
    codigo = "B2";
    EXPECT_EQ(descuento_linea(*articulo_de_codigo(codigo), c), "0,00");
}

TEST_F(TablaDescuentos, WithoutTheRightNothingIsWrittenAndClosingSaysItAgain) {
    sin_derechos({"C53"});
    auto& v = abre_tabla();
    v.campo(1)->setText("4");
    v.guardar();
    EXPECT_TRUE(v.modificado());
    // Closing goes through here although the edit is not stored. The message comes twice, from
    // guardar and from the close.
    EXPECT_TRUE(v.close());
    EXPECT_EQ(msg.textos_mostrados(),
              QStringList(2, "El usuario actual PEPE no tiene acceso a esta opción."));
    EXPECT_TRUE(celda("C10").isNull());
    EXPECT_TRUE(log().isEmpty());
}

}  // namespace
}  // namespace tarnex::pruebas
