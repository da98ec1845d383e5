/*
 * Checks the calendar functions, the date and time texts, and the correction of what a user types,
 * first as plain functions and then on line edits in a shown window. The functions that revise
 * typed text return a text with a validity flag, and the tables compare both. The window test also
 * reads the messages recorded in msg and the focused field, so it clears msg and moves the focus
 * away before a step that depends on either.
 */
#include "PruebaTarnex.h"
#include "core/widgets/CamposTexto.h"
#include "core/base/ErrorTarnex.h"
#include "core/text/FechasHoras.h"

#include <QApplication>
#include <QLineEdit>
#include <QVBoxLayout>
#include <QWidget>

using namespace tarnex;

namespace {

class FechasHoras : public pruebas::PruebaTarnex {};

// A window with two fields, shown and active, the focus on the second one.
class Ventana {
public:
    Ventana() {
        w.setWindowTitle("Facturas de Venta");
        auto* l = new QVBoxLayout(&w);
        l->addWidget(campo = new QLineEdit);
        l->addWidget(otro = new QLineEdit);
        w.show();
        w.activateWindow();
        // The focus starts on the other field, so foco_en_campo() can turn true only if something
        // moves it there.
        otro->setFocus();
        QApplication::processEvents();
    }
    bool foco_en_campo() {
        // Pending events are handled first, since a focus change may depend on window events still
        // in the queue.
        QApplication::processEvents();
        return QApplication::focusWidget() == campo;
    }
    QWidget w;
    // The layout makes both fields children of w, which deletes them; nothing else may do so.
    QLineEdit* campo;
    QLineEdit* otro;
};

}  // namespace

TEST_F(FechasHoras, CalendarFollowsTheGregorianRule) {
    for (int a : {2000, 2024, 1600}) EXPECT_TRUE(es_bisiesto(a)) << a;
    // 1900 and 2100 divide by 100 but not by 400, unlike 1600 and 2000 above.
    for (int a : {2023, 1900, 2100}) EXPECT_FALSE(es_bisiesto(a)) << a;
    EXPECT_EQ(dias_mes(2, 2024), 29);
    EXPECT_EQ(dias_mes(2, 2023), 28);
    EXPECT_EQ(dias_mes(2, 2100), 28);
    EXPECT_EQ(dias_mes(4, 2023), 30);
    EXPECT_EQ(dias_mes(12, 2023), 31);
    // A month outside 1 to 12 gives 30 days instead of failing.
    for (int m : {0, 13, -1}) EXPECT_EQ(dias_mes(m, 2023), 30);
}

TEST_F(FechasHoras, DateTextsForSqlAndExports) {
    EXPECT_EQ(fecha_sql("05-03-2024"), QDate(2024, 3, 5));
    // Empty text is a null date, while unreadable text throws.
    EXPECT_TRUE(fecha_sql("").isNull());
    EXPECT_THROW(fecha_sql("abc"), ErrorTarnex);
    EXPECT_EQ(fecha_mmddaaaa("05-03-2024"), "03/05/2024");
    EXPECT_EQ(fecha_ddmmaaaa("5/3/24"), "05/03/2024");
    EXPECT_EQ(fecha_mmddaaaa(""), "");
    EXPECT_EQ(hora_larga(QTime(9, 5, 7)), "09:05:07");
}

TEST_F(FechasHoras, TypedTextsAreCheckedAndRewritten) {
    struct {
        const char* tecleado;
        const char* queda;
        bool valido;
    } fechas[] = {
        {"", "", true},
        {"05032024", "05-03-2024", true},
        {"050324", "05-03-2024", true},
        {"5/3/2024", "05-03-2024", true},
        {"5-3", "05-03-2026", true},
        {"05-03-2024 10:30", "05-03-2024", true},
        {"31022024", "31022024", false},   // 31 February: left as typed
        {"0503", "0503", false},           // too short to be rewritten
        {"abcdef", "abcdef", false},
        {"10:30", "10:30", false},         // a time alone is no date
    };
    for (const auto& c : fechas) {
        const CampoRevisado r = revisa_fecha(c.tecleado);
        EXPECT_EQ(r.texto, c.queda) << c.tecleado;
        EXPECT_EQ(r.valido, c.valido) << c.tecleado;
    }

    struct {
        const char* tecleado;
        bool corta;
        const char* queda;
        bool valido;
    } horas[] = {
        {"930", true, "09:30", true},   {"9:30", true, "09:30", true},
        {"7", true, "00:07", true},     {"2560", true, "25:60", false},
        {"12345", true, "12:45", true}, {"00930", true, "09:30", true},
        {"1015", false, "10:15:00", true},
        {"9.30", true, "09:30", true},  {"930 ", true, "09:30", true},
        {"9,5", true, "9,:,5", false},  {"-930", true, "-0:30", false},
        {"ab", true, "ab:ab", false},   {":", true, ":", false},
        {"", true, "", true},
    };
    // Unlike a refused date, a refused hour may come back rewritten: 2560 becomes 25:60. Digits
    // beyond four lose the middle ones, so 12345 gives 12:45, and leading zeros don't count, so
    // 00930 gives 09:30. With corta false the seconds are added.
    for (const auto& c : horas) {
        const CampoRevisado r = revisa_hora_tecleada(c.tecleado, c.corta);
        EXPECT_EQ(r.texto, c.queda) << c.tecleado;
        EXPECT_EQ(r.valido, c.valido) << c.tecleado;
    }

    EXPECT_EQ(revisa_hora("9:05:30").texto, "09:05");
    // A date without a time counts as midnight.
    EXPECT_EQ(revisa_hora("05-03-2024").texto, "00:00");
    EXPECT_FALSE(revisa_hora("25:00").valido);
}

TEST_F(FechasHoras, FieldChecksShowOneMessageAndRefocus) {
    Ventana v;
    v.campo->setText("31022024");
    comprueba_fecha(v.campo);
    EXPECT_EQ(v.campo->text(), "31022024");
    ASSERT_EQ(msg.textos_mostrados(), QStringList{"Fecha incorrecta."});
    // The message takes its title from the window that holds the field.
    EXPECT_EQ(msg.ultimo().titulo, "Facturas de Venta");
    EXPECT_EQ(msg.ultimo().icono, Icono::Informacion);
    EXPECT_TRUE(v.foco_en_campo());

    msg.limpia();
    v.otro->setFocus();
    v.campo->setText("050324");
    comprueba_fecha(v.campo);
    EXPECT_EQ(v.campo->text(), "05-03-2024");
    v.campo->clear();
    comprueba_fecha(v.campo);
    // Covers both the rewritten date and the empty field, as msg was cleared before them.
    EXPECT_TRUE(msg.textos_mostrados().isEmpty());

    v.otro->setFocus();
    v.campo->setText("2560");
    formatea_hora(v.campo, true);
    // The field shows the rewritten text even though the hour is refused.
    EXPECT_EQ(v.campo->text(), "25:60");
    EXPECT_EQ(msg.textos_mostrados(), QStringList{"Hora incorrecta."});
    EXPECT_TRUE(v.foco_en_campo());

    msg.limpia();
    v.otro->setFocus();
    v.campo->setText("99:99");
    EXPECT_FALSE(comprueba_hora(v.campo));
    EXPECT_EQ(v.campo->text(), "99:99");
    EXPECT_EQ(msg.textos_mostrados(), QStringList{"Hora incorrecta."});
    EXPECT_FALSE(v.foco_en_campo());   // this check leaves the focus where it is
    v.campo->setText("9:30");
    EXPECT_TRUE(comprueba_hora(v.campo));
    EXPECT_EQ(v.campo->text(), "09:30");
}
