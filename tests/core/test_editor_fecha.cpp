#include "PruebaTarnex.h"
#include "ZonaPrueba.h"
#include "core/widgets/EditorFecha.h"

#include <QApplication>
#include <QLineEdit>
#include <QTest>
#include <QVBoxLayout>

using namespace tarnex;

namespace {

class EditorFechaPrueba : public pruebas::PruebaTarnex {
protected:
    void SetUp() override {
        pruebas::PruebaTarnex::SetUp();
        ventana.setWindowTitle("Emisión de Facturas");
        auto* capa = new QVBoxLayout(&ventana);
        fecha = new EditorFecha(&ventana);
        fecha->setDisplayFormat("dd/MM/yyyy");
        fecha->setDate(QDate(2026, 12, 31));
        otro = new QLineEdit(&ventana);
        capa->addWidget(fecha);
        capa->addWidget(otro);
        ventana.show();
        QApplication::setActiveWindow(&ventana);
        ASSERT_TRUE(QTest::qWaitForWindowActive(&ventana));
    }
    // Typed over the whole date, then left as the user leaves it.
    void teclea(const QString& texto, Qt::Key salida) {
        otro->setFocus();
        QApplication::processEvents();
        fecha->setFocus();
        QApplication::processEvents();
        QTest::keyClicks(fecha, texto);
        QTest::keyClick(fecha, salida);
        QApplication::processEvents();
    }

    QWidget ventana;
    EditorFecha* fecha = nullptr;
    QLineEdit* otro = nullptr;
};

// Dates typed as people type them are read as the program's date fields read them, whatever key
// leaves the edit.
TEST_F(EditorFechaPrueba, TypedDatesAreReadDayMonthYear) {
    const struct {
        const char* tecleado;
        QDate fecha;
    } casos[] = {
        {"3/1/27", QDate(2027, 1, 3)},   {"3-1-27", QDate(2027, 1, 3)},     {"3.1.2027", QDate(2027, 1, 3)},
        {"030127", QDate(2027, 1, 3)},   {"03012027", QDate(2027, 1, 3)},   {"15/2/2027", QDate(2027, 2, 15)},
        {"29-02-2028", QDate(2028, 2, 29)},
    };
    for (Qt::Key salida : {Qt::Key_Return, Qt::Key_Tab})
        for (const auto& c : casos) {
            fecha->setDate(QDate(2026, 12, 31));
            teclea(QString::fromLatin1(c.tecleado), salida);
            EXPECT_EQ(fecha->date(), c.fecha) << c.tecleado << " " << salida;
            EXPECT_EQ(fecha->text(), c.fecha.toString("dd/MM/yyyy")) << c.tecleado;
        }
    EXPECT_TRUE(msg.textos_mostrados().isEmpty()) << msg.textos_mostrados().join('|').toStdString();
    EXPECT_EQ(EditorFecha::lee("3/1/27"), QDate(2027, 1, 3));
    EXPECT_FALSE(EditorFecha::lee("31/2/27"));
}

// The day typed is the day kept in every zone: east of Greenwich (the peninsula all year, the
// islands in summer) a local midnight is the day before in UTC, where Qt's date edit keeps its
// value. Days of the clock changes of both sides of the Atlantic, and the turn of the year.
TEST_F(EditorFechaPrueba, TheDayTypedIsTheDayKeptInEveryZone) {
    const QDate dias[] = {QDate(2027, 1, 1),  QDate(2027, 1, 30),  QDate(2027, 3, 14), QDate(2027, 3, 16),
                          QDate(2027, 3, 28), QDate(2027, 7, 15),  QDate(2027, 10, 31), QDate(2027, 11, 7),
                          QDate(2027, 12, 31), QDate(2028, 2, 29)};
    for (const char* zona : pruebas::ZonasFechas) {
        ASSERT_TRUE(pruebas::ZonaPrueba::existe(zona)) << zona << ": tzdata is missing";
        const pruebas::ZonaPrueba en(zona);
        for (Qt::Key salida : {Qt::Key_Tab, Qt::Key_Return})
            for (const QDate& d : dias) {
                fecha->setDate(QDate(2026, 12, 31));
                teclea(d.toString("dd/MM/yyyy"), salida);
                EXPECT_EQ(fecha->date(), d) << zona << " " << salida;
                EXPECT_EQ(fecha->text(), d.toString("dd/MM/yyyy")) << zona;
            }
    }
    EXPECT_TRUE(msg.textos_mostrados().isEmpty()) << msg.textos_mostrados().join('|').toStdString();
}

// A text that is no date is told and stays for correction; the date keeps its value meanwhile.
TEST_F(EditorFechaPrueba, ATextThatIsNoDateIsToldAndKept) {
    for (const char* malo : {"31/2/27", "3/13/27"}) {
        fecha->setDate(QDate(2026, 12, 31));
        msg.limpia();
        teclea(QString::fromLatin1(malo), Qt::Key_Tab);
        EXPECT_EQ(msg.textos_mostrados(), QStringList{"Fecha incorrecta."}) << malo;
        EXPECT_EQ(fecha->date(), QDate(2026, 12, 31)) << malo;
        EXPECT_EQ(fecha->text(), QString::fromLatin1(malo));
        EXPECT_TRUE(fecha->hasFocus());
    }
    // Signs that no date holds cannot be typed at all.
    fecha->findChild<QLineEdit*>()->selectAll();
    QTest::keyClicks(fecha, "3/1/27#*");
    EXPECT_EQ(fecha->text(), "3/1/27");
}

}  // namespace
