#include "PruebaTarnex.h"
#include "ui/controls/rejilla/EditorCelda.h"

#include <QFrame>
#include <QLineEdit>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTableWidget>
#include <QTest>

namespace tarnex {
namespace {

// A grid of two lines and four columns: 0 text, 1 not editable, 2 number, 3 text that refuses
// "no".
class EditorCeldaPrueba : public pruebas::PruebaTarnex {
protected:
    void SetUp() override {
        PruebaTarnex::SetUp();
        rejilla = std::make_unique<QTableWidget>(2, 4);
        rejilla->setEditTriggers(QAbstractItemView::NoEditTriggers);
        for (int f = 0; f < 2; ++f)
            for (int c = 0; c < 4; ++c)
                rejilla->setItem(f, c, new QTableWidgetItem(QString("%1%2").arg(f).arg(c)));
        editor = new EditorCelda(rejilla.get(), "txtEdit");
        editor->editable = [](int c) { return c != 1; };
        editor->numerica = [](int c) { return c == 2; };
        editor->valida = [](int, const QString& t) -> std::optional<QString> {
            if (t == "no") return std::nullopt;
            return t;
        };
        editor->tras_ultima_columna = [this] { ++al_final; };
        rejilla->show();
        rejilla->setCurrentCell(0, 0);
        rejilla->setFocus();
    }

    QString celda(int f, int c) { return rejilla->item(f, c)->text(); }

    std::unique_ptr<QTableWidget> rejilla;
    EditorCelda* editor = nullptr;
    int al_final = 0;
};

TEST_F(EditorCeldaPrueba, EnterWritesAndMovesToTheNextEditableColumn) {
    QSignalSpy editado(editor, &EditorCelda::editado);
    QSignalSpy escrita(editor, &EditorCelda::celda_escrita);
    QTest::keyClicks(rejilla.get(), "a");   // a typed character replaces the cell's text
    ASSERT_TRUE(editor->abierto());
    EXPECT_EQ(editor->caja()->objectName(), "txtEdit");
    QTest::keyClicks(editor->caja(), "b");
    QTest::keyClick(editor->caja(), Qt::Key_Return);
    EXPECT_EQ(celda(0, 0), "ab");
    EXPECT_EQ(escrita.count(), 1);
    EXPECT_GE(editado.count(), 2);
    // Column 1 is not edited: Enter lands on the number column, which opens on its text.
    EXPECT_EQ(rejilla->currentColumn(), 2);
    EXPECT_FALSE(editor->abierto());
    QTest::keyClick(rejilla.get(), Qt::Key_F2);
    EXPECT_EQ(editor->caja()->text(), "02");
    QTest::keyClick(editor->caja(), Qt::Key_Return);
    EXPECT_EQ(rejilla->currentColumn(), 3);
    EXPECT_EQ(al_final, 0);
    // The last column writes, stays and tells the owner.
    QTest::keyClick(rejilla.get(), Qt::Key_Return);
    QTest::keyClick(editor->caja(), Qt::Key_Return);
    EXPECT_EQ(rejilla->currentColumn(), 3);
    EXPECT_FALSE(editor->abierto());
    EXPECT_EQ(al_final, 1);
    // Down writes and moves one line; moving to another cell writes too.
    QTest::keyClicks(rejilla.get(), "x");
    QTest::keyClick(editor->caja(), Qt::Key_Down);
    EXPECT_EQ(celda(0, 3), "x");
    EXPECT_EQ(rejilla->currentRow(), 1);
    QTest::keyClicks(rejilla.get(), "y");
    rejilla->setCurrentCell(0, 0);
    EXPECT_EQ(celda(1, 3), "y");
    EXPECT_FALSE(editor->abierto());
}

TEST_F(EditorCeldaPrueba, ARefusedTextKeepsTheBoxOpenAndEscapeDropsIt) {
    rejilla->setCurrentCell(0, 3);
    QTest::keyClicks(rejilla.get(), "n");
    QTest::keyClicks(editor->caja(), "o");
    QTest::keyClick(editor->caja(), Qt::Key_Up);
    EXPECT_TRUE(editor->abierto());
    EXPECT_EQ(editor->caja()->text(), "no");
    EXPECT_EQ(celda(0, 3), "03");
    EXPECT_EQ(al_final, 0);
    QTest::keyClick(editor->caja(), Qt::Key_Escape);
    EXPECT_FALSE(editor->abierto());
    EXPECT_EQ(celda(0, 3), "03");
    // A column that is not edited never opens.
    rejilla->setCurrentCell(0, 1);
    QTest::keyClicks(rejilla.get(), "z");
    EXPECT_FALSE(editor->abierto());
    EXPECT_EQ(celda(0, 1), "01");
}

TEST_F(EditorCeldaPrueba, ANumberColumnTakesDigitsTheMinusAndOneComma) {
    rejilla->setCurrentCell(1, 2);
    QTest::keyClicks(rejilla.get(), "-");
    QTest::keyClicks(editor->caja(), "1a.5,2");   // the point is the comma; the rest is refused
    EXPECT_EQ(editor->caja()->text(), "-1,52");
    QTest::keyClick(editor->caja(), Qt::Key_Return);
    EXPECT_EQ(celda(1, 2), "-1,52");
}

// The framed box of the document and designer grids: never smaller than its shape, centred on
// its cell, and still over that cell after the grid scrolls and its column is widened.
TEST(CajaCelda, AFramedBoxFollowsItsCellThroughScrollsAndResizes) {
    QTableWidget rejilla(200, 3);
    rejilla.resize(300, 200);
    rejilla.show();
    CajaCelda::Forma forma;
    forma.nombre = "txtEdit";
    forma.accesible = "Celda";
    forma.marco = true;
    forma.minimo = QSize(8, 40);
    CajaCelda caja(rejilla.viewport(), forma);
    ASSERT_NE(caja.marco(), nullptr);
    EXPECT_EQ(caja.marco()->objectName(), "Pic1");
    EXPECT_FALSE(caja.abierta());

    const QModelIndex celda = rejilla.model()->index(3, 1);
    caja.abre(&rejilla, celda, "abc", 1, 5);
    ASSERT_TRUE(caja.abierta());
    EXPECT_EQ(caja.caja()->text(), "abc");
    EXPECT_EQ(caja.caja()->cursorPosition(), 1);
    EXPECT_EQ(caja.caja()->maxLength(), 5);
    const auto sobre_su_celda = [&] {
        const QRect r = rejilla.visualRect(celda);
        const QRect m = caja.marco()->geometry();
        return m.center().y() - r.center().y() <= 1 && r.center().y() - m.center().y() <= 1 &&
               m.left() == r.left() && m.width() == r.width() && m.height() == std::max(r.height(), 40);
    };
    EXPECT_TRUE(sobre_su_celda());
    rejilla.verticalScrollBar()->setValue(2);
    EXPECT_TRUE(sobre_su_celda());
    rejilla.setColumnWidth(0, 150);
    EXPECT_TRUE(sobre_su_celda());
    rejilla.resize(350, 250);
    EXPECT_TRUE(sobre_su_celda());
    caja.cierra();
    EXPECT_FALSE(caja.abierta());
}

}  // namespace
}  // namespace tarnex
