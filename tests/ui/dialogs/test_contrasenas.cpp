/*
 * Drives the password window with simulated clicks and keys, then checks the settings, the logged
 * messages and the fields. SetUp creates the users and makes ADMIN the current one. Starting
 * settings, or a change of user, have to be in place before abre() shows the window, because they
 * decide which boxes are ticked and whether it stays open. Level k has one check box and two
 * fields, 2k for the password and 2k + 1 for its confirmation, so level 3 uses fields 6 and 7.
 */
#include "ui/dialogs/ContrasenasOpciones.h"
#include "ui/dialogs/frmContrasenas.h"

#include "BaseDatosPrueba.h"
#include "PruebaTarnex.h"
#include "core/base/EstadoPrograma.h"
#include "core/codec/ClaveSegura.h"
#include "core/config/Configuracion.h"

#include <QCheckBox>
#include <QFile>
#include <QLineEdit>
#include <QTest>

namespace tarnex {
namespace {

class Contrasenas : public pruebas::PruebaTarnex {
protected:
    void SetUp() override {
        PruebaTarnex::SetUp();
        auto usuarios = pruebas::crea_usuarios();
        // The code in the braces decides access: ADMIN can work in the window, while PEPE is
        // turned away in the last test.
        pruebas::inserta_usuario(*usuarios, "ADMIN", {"C153"});
        pruebas::inserta_usuario(*usuarios, "PEPE", {"C151"});
        estado().UsuarioActual = "ADMIN";
    }

    std::unique_ptr<frmContrasenas> abre() {
        auto f = std::make_unique<frmContrasenas>();
        f->show();
        return f;
    }
    static QLineEdit* campo(QWidget* f, int i) {
        return f->findChild<QLineEdit*>(QString("bdCampo%1").arg(i));
    }
    static QCheckBox* caja(QWidget* f, int k) {
        return f->findChild<QCheckBox*>(QString("chkContraseña%1").arg(k));
    }
    static QByteArray ajustes() {
        // Compares as raw bytes, so a change to a key that no test names is caught too. A file
        // that cannot be opened reads as empty.
        QFile f(AlmacenConfiguracion(titulo_programa()).fichero());
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    // Types a password twice into a level.
    static void teclea(QWidget* f, int k, const QString& clave, const QString& confirmacion) {
        for (int j = 0; j < 2; ++j) {
            campo(f, 2 * k + j)->selectAll();
            QTest::keyClick(campo(f, 2 * k + j), Qt::Key_Delete);
            QTest::keyClicks(campo(f, 2 * k + j), j == 0 ? clave : confirmacion);
        }
    }
};

TEST_F(Contrasenas, OpeningAndClosingUntouchedChangesNoSetting) {
    SaveSetting("Opciones", "Contraseña1", "clara");   // stored in clear text long ago
    SaveSetting("Opciones", "Contraseña4", cifra_clave("x", 1000));
    // Taken after the two SaveSetting calls and before the window exists, so a write made by
    // opening or by closing would show up as a difference.
    const QByteArray antes = ajustes();
    auto f = abre();
    EXPECT_TRUE(caja(f.get(), 1)->isChecked());
    EXPECT_TRUE(campo(f.get(), 2)->isEnabled());
    EXPECT_NE(campo(f.get(), 2)->text(), "clara");   // the stored value is never shown
    EXPECT_EQ(campo(f.get(), 2)->echoMode(), QLineEdit::Password);
    EXPECT_FALSE(caja(f.get(), 0)->isChecked());
    EXPECT_FALSE(campo(f.get(), 0)->isEnabled());
    f->close();
    EXPECT_FALSE(f->isVisible());
    EXPECT_EQ(ajustes(), antes);
    EXPECT_TRUE(msg.registro().empty());
}

TEST_F(Contrasenas, ASetLevelStoresASaltedDigestAndAnUntickedOneNothing) {
    SaveSetting("Opciones", "Contraseña2", "vieja");
    auto f = abre();
    QTest::mouseClick(caja(f.get(), 0), Qt::LeftButton);
    EXPECT_TRUE(campo(f.get(), 1)->isEnabled());
    teclea(f.get(), 0, "secreto", "secreto");
    QTest::mouseClick(caja(f.get(), 2), Qt::LeftButton);   // unticked: no password any more
    EXPECT_EQ(campo(f.get(), 4)->text(), "");
    teclea(f.get(), 5, "", "");   // edited to empty: no password either
    QTest::mouseClick(f->findChild<QWidget*>("btnAceptar"), Qt::LeftButton);
    EXPECT_FALSE(f->isVisible());
    const QString guardada = GetSetting("Opciones", "Contraseña0");
    EXPECT_TRUE(es_clave_cifrada(guardada));
    EXPECT_TRUE(clave_coincide(guardada, "secreto"));
    EXPECT_FALSE(clave_coincide(guardada, "Secreto"));
    EXPECT_FALSE(guardada.contains("secreto"));
    // The default "-" tells a missing key from an empty one: level 2 was unticked and now holds an
    // empty string, level 5 has no key at all.
    EXPECT_EQ(GetSetting("Opciones", "Contraseña2", "-"), "");
    EXPECT_EQ(GetSetting("Opciones", "Contraseña5", "-"), "-");   // never set, left alone
    EXPECT_EQ(ajustes().indexOf("secreto"), -1);
}

TEST_F(Contrasenas, MismatchedPairsAreReportedLowestLevelFirstAndKeepTheWindowOpen) {
    auto f = abre();
    QTest::mouseClick(caja(f.get(), 3), Qt::LeftButton);
    QTest::mouseClick(caja(f.get(), 4), Qt::LeftButton);
    // Level 4 is typed before level 3, so a report in typing order would empty fields 8 and 9
    // first. Aceptar stops at level 3 and leaves "cuatro" in field 8.
    teclea(f.get(), 4, "cuatro", "cuatr0");
    teclea(f.get(), 3, "tres", "tre5");
    auto* aceptar = f->findChild<QWidget*>("btnAceptar");
    QTest::mouseClick(aceptar, Qt::LeftButton);
    EXPECT_TRUE(f->isVisible());
    EXPECT_EQ(msg.ultimo().texto, "La contraseña no coincide. Vuelva a introducirlas.");
    EXPECT_EQ(msg.ultimo().titulo, "Accesos y Contraseñas");
    EXPECT_EQ(campo(f.get(), 6)->text(), "");   // level 3, drawn below level 4
    EXPECT_EQ(campo(f.get(), 7)->text(), "");
    EXPECT_EQ(campo(f.get(), 8)->text(), "cuatro");

    // The close box checks the pairs as well.
    f->close();
    EXPECT_TRUE(f->isVisible());
    // The pair of level 3 is empty by now and therefore matches, so this second check gets as far
    // as level 4.
    EXPECT_EQ(campo(f.get(), 8)->text(), "");
    EXPECT_EQ(msg.textos_mostrados().size(), 2);
    EXPECT_TRUE(GetSetting("Opciones", "Contraseña4").isEmpty());

    // Leaving a confirmation field that does not match empties the pair.
    teclea(f.get(), 4, "cuatro", "otra");
    // Keys sent by QTest do not move the focus, so the loss of focus has to be sent by hand.
    QFocusEvent sale(QEvent::FocusOut, Qt::TabFocusReason);
    QCoreApplication::sendEvent(campo(f.get(), 9), &sale);
    EXPECT_EQ(msg.textos_mostrados().size(), 3);
    EXPECT_EQ(campo(f.get(), 8)->text(), "");
    EXPECT_EQ(campo(f.get(), 9)->maxLength(), 10);
    QTest::keyClick(f.get(), Qt::Key_Escape);   // swallowed
    EXPECT_TRUE(f->isVisible());
}

TEST_F(Contrasenas, WithoutTheRightTheWindowClosesAndStoresNothing) {
    estado().UsuarioActual = "PEPE";
    SaveSetting("Opciones", "Contraseña0", "clara");
    const QByteArray antes = ajustes();
    auto f = abre();
    EXPECT_EQ(msg.ultimo().texto, "El usuario actual PEPE no tiene acceso a esta opción.");
    // The message is already logged when show() returns, but the closing may still be queued, so
    // events run before the visibility is checked.
    QCoreApplication::processEvents();
    EXPECT_FALSE(f->isVisible());
    EXPECT_EQ(ajustes(), antes);
}

}  // namespace
}  // namespace tarnex
