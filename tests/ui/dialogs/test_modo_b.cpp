/*
 * Drives the frmModoB dialog with real mouse clicks and checks the three effects of changing its
 * box: the stored setting, the ModoBActivo flag and one rebuild of the ribbon. The fixture puts a
 * counting object in the place of the main window. The box takes its state from the setting and
 * not from the flag, so the two can disagree when the dialog opens.
 */
#include "ui/dialogs/ModoB.h"
#include "ui/dialogs/frmModoB.h"

#include "PruebaTarnex.h"
#include "core/base/EstadoPrograma.h"
#include "core/config/Configuracion.h"

#include <QCheckBox>
#include <QTest>

namespace tarnex {
namespace {

// Stands in for the main window: counts its ribbon rebuilds.
class PrincipalFalsa : public QObject {
    Q_OBJECT
public:
    // Q_INVOKABLE lets the method be called by name through the meta-object, without the caller
    // knowing this type. That is why the moc output is included at the end.
    Q_INVOKABLE void Ribbon0() { ++veces; }
    int veces = 0;
};

class ModoB : public pruebas::PruebaTarnex {
protected:
    void SetUp() override {
        PruebaTarnex::SetUp();
        // The program state only borrows this pointer. GoogleTest builds a new fixture for each
        // test, so the count starts at 0.
        estado().FormularioPrincipal = &principal;
    }
    std::unique_ptr<frmModoB> abre() {
        auto f = std::make_unique<frmModoB>();
        f->show();
        return f;
    }
    static QCheckBox* caja(QWidget* f) { return f->findChild<QCheckBox*>("chkModoB"); }
    PrincipalFalsa principal;
};

TEST_F(ModoB, TheBoxOpensTickedOnlyForSi) {
    struct Caso {
        const char* valor;   // nullptr: never stored
        bool marcado;
    };
    // The unset case must come first, because a value saved in one pass stays stored for the next.
    // The comparison is exact, so "si" leaves the box unticked.
    for (const Caso& c : {Caso{nullptr, false}, Caso{"Si", true}, Caso{"", false},
                          Caso{"No", false}, Caso{"si", false}}) {
        if (c.valor) SaveSetting("Opciones", "ModoB", c.valor);
        EXPECT_EQ(modo_b::marcado_guardado(), c.marcado) << (c.valor ? c.valor : "(nada)");
        auto f = abre();
        EXPECT_EQ(caja(f.get())->isChecked(), c.marcado);
    }
}

TEST_F(ModoB, UntickingStoresNoClearsTheFlagAndRebuildsTheRibbonOnce) {
    SaveSetting("Opciones", "ModoB", "Si");
    estado().ModoBActivo = true;
    auto f = abre();
    QTest::mouseClick(caja(f.get()), Qt::LeftButton);
    QTest::mouseClick(f->findChild<QWidget*>("btnAceptar"), Qt::LeftButton);
    EXPECT_FALSE(f->isVisible());
    EXPECT_EQ(GetSetting("Opciones", "ModoB"), "No");
    EXPECT_FALSE(estado().ModoBActivo);
    EXPECT_EQ(principal.veces, 1);

    // Ticking and leaving by the close box does the same the other way.
    f = abre();
    // The dialog was opened again after "No" was stored, so this click ticks the box.
    QTest::mouseClick(caja(f.get()), Qt::LeftButton);
    f->close();
    EXPECT_EQ(GetSetting("Opciones", "ModoB"), "Si");
    EXPECT_TRUE(estado().ModoBActivo);
    EXPECT_EQ(principal.veces, 2);
}

TEST_F(ModoB, ClosingWithTheBoxAsItOpenedWritesNothing) {
    // A new installation: the notes are on, and merely looking must not switch them off.
    estado().ModoBActivo = true;
    auto f = abre();
    // Two clicks return the box to its opening state; what counts is the final difference, not
    // whether it was touched.
    QTest::mouseClick(caja(f.get()), Qt::LeftButton);
    QTest::mouseClick(caja(f.get()), Qt::LeftButton);
    f->close();
    // Asks for the key itself, so that writing even an empty value would be noticed.
    EXPECT_FALSE(AlmacenConfiguracion(titulo_programa()).existe_clave("Opciones", "ModoB"));
    EXPECT_TRUE(estado().ModoBActivo);
    EXPECT_EQ(principal.veces, 0);
}

}  // namespace
}  // namespace tarnex

#include "test_modo_b.moc"
