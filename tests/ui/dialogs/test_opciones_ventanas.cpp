// Whole flows of the options window and the label layout window through their widgets.

#include "test_opciones_comun.h"

#include "core/codec/ClaveSegura.h"
#include "core/widgets/RegistroVentanas.h"
#include "ui/controls/ACPRibbon.h"
#include "ui/dialogs/VentanasDialogos.h"
#include "ui/dialogs/options/InstantaneasConfiguracion.h"
#include "ui/dialogs/options/frmOpcionesEtiquetas.h"
#include "ui/dialogs/options/frmOpcionesGenerales.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <optional>

namespace tarnex {
namespace {

using pruebas::MensajesGuionizados;

// The main window as far as a snapshot load needs it.
class Principal : public QWidget {
    Q_OBJECT
    Q_PROPERTY(bool SalirRegistro MEMBER SalirRegistro)
public:
    // Exposed as a Qt property because this class is local to the test: the options window can
    // reach it by name through the meta-object, while the test reads the member directly.
    bool SalirRegistro = false;
};

// Drives the real windows through their object names, with the message boxes answered by a script.
// A renamed widget therefore breaks these tests even when the behaviour is unchanged.
class OpcionesVentana : public pruebas::PruebaOpciones {
protected:
    void SetUp() override {
        PruebaOpciones::SetUp();
        registra_ventanas_dialogos();
    }
    void TearDown() override {
        // Registered factories may capture locals of a test by reference, as the one for
        // "frmModoB" does, so they must not outlive it.
        borra_registro_ventanas();
        PruebaOpciones::TearDown();
    }

    // Builds a new window on each call. A second call in the same test therefore shows what was
    // stored, not what an earlier window still holds in its widgets.
    std::unique_ptr<frmOpcionesGenerales> abre() {
        auto f = std::make_unique<frmOpcionesGenerales>();
        f->show();
        return f;
    }

    // Uses EXPECT because the ASSERT macros need a function that returns void. The failure message
    // carries the widget name.
    template <typename T>
    static T* hijo(QWidget* w, const QString& nombre) {
        T* c = w->findChild<T*>(nombre);
        EXPECT_NE(c, nullptr) << nombre.toStdString();
        return c;
    }

    // Captions are compared with their ampersands, as in "Sa&lir". An unknown caption fails the
    // test, so that a misspelt one cannot pass for a disabled button.
    static bool boton_activo(frmOpcionesGenerales& f, const QString& caption) {
        for (const auto& b : f.ribbon()->modelo().botones())
            if (b.ButtonCaption == caption) return b.ButtonEnabled;
        ADD_FAILURE() << caption.toStdString();
        return false;
    }

    static void tecla(QWidget* w, Qt::Key k, Qt::KeyboardModifiers m = Qt::NoModifier) {
        QTest::keyClick(w, k, m);
    }

    // The user name is part of the text, so this matches only while INVITADO is the current user.
    static QString sin_permiso() {
        return QStringLiteral("El usuario actual INVITADO no tiene acceso a esta opción.");
    }
};

TEST_F(OpcionesVentana, TheFirstChangeEnablesSaveAndCancelAndCtrlGSavesEverything) {
    auto f = abre();
    EXPECT_EQ(f->windowTitle(), "Opciones Generales");
    EXPECT_FALSE(f->modificado());
    EXPECT_FALSE(boton_activo(*f, "&Guardar"));
    EXPECT_FALSE(boton_activo(*f, "&Cancelar"));
    EXPECT_TRUE(boton_activo(*f, "Sa&lir"));

    auto* nif = hijo<QCheckBox>(f.get(), "chkNIF");
    nif->click();
    EXPECT_TRUE(f->modificado());
    EXPECT_TRUE(boton_activo(*f, "&Guardar"));
    EXPECT_TRUE(boton_activo(*f, "&Cancelar"));

    // The key goes to the check box and not to the window, so the shortcut has to work while a
    // child control has the focus.
    tecla(nif, Qt::Key_G, Qt::ControlModifier);
    EXPECT_FALSE(f->modificado());
    EXPECT_FALSE(boton_activo(*f, "&Guardar"));
    EXPECT_EQ(opcion("ComprobarNIF"), "Si");
    // The test did not touch this option or the next one: a save writes the displayed defaults
    // too, not just what changed.
    EXPECT_EQ(opcion("StockComponentes"), "Si");
    EXPECT_EQ(opcion("TextoImpuesto1"), "IVA");
    EXPECT_TRUE(msg.textos_mostrados().isEmpty());

    // Ctrl+C puts the stored values back.
    nif->click();
    hijo<QLineEdit>(f.get(), "bdCampo7")->setText("IGIC");
    tecla(nif, Qt::Key_C, Qt::ControlModifier);
    // The box was saved ticked and the click above cleared it, so a tick here comes from the
    // stored value.
    EXPECT_TRUE(nif->isChecked());
    EXPECT_EQ(hijo<QLineEdit>(f.get(), "bdCampo7")->text(), "IVA");
    EXPECT_FALSE(f->modificado());
}

TEST_F(OpcionesVentana, WithoutTheRightToSaveNothingIsSavedAndTheWindowStaysModified) {
    estado().UsuarioActual = "INVITADO";
    auto f = abre();
    // The right is checked at the save, not on opening: the user can still edit, and the edits
    // mark the window as modified.
    hijo<QCheckBox>(f.get(), "chkNIF")->click();
    emit f->ribbon()->ButtonClick("0", "&Guardar");
    EXPECT_EQ(msg.ultimo().texto, sin_permiso());
    EXPECT_EQ(msg.ultimo().icono, Icono::Critico);
    // An empty string here means that the option was never written; an unticked box would have
    // been saved as text.
    EXPECT_EQ(opcion("ComprobarNIF"), "");
    EXPECT_TRUE(f->modificado());

    // "Yes" to the exit question keeps the window and its edits.
    msg.responde(Respuesta::Si);
    // "Yes" leads to a save, which is refused, so the window must not close. The last message is
    // then the refusal and no longer the question.
    f->salir();
    EXPECT_TRUE(f->isVisible());
    EXPECT_TRUE(f->modificado());
    EXPECT_EQ(msg.ultimo().texto, sin_permiso());
}

TEST_F(OpcionesVentana, ClosingWithChangesAsksAndNoShowsTheStoredValuesNextTime) {
    auto f = abre();
    hijo<QCheckBox>(f.get(), "chkDC")->click();
    // The answer has to be scripted before the call that asks, because salir() returns only after
    // the question has been answered.
    msg.responde(Respuesta::Cancelar);
    f->salir();
    EXPECT_EQ(msg.ultimo().texto, "La configuración actual ha sufrido modificaciones. ¿Desea "
                                  "guardar los cambios?");
    EXPECT_EQ(msg.ultimo().botones, Botones::SiNoCancelar);
    EXPECT_EQ(msg.ultimo().titulo, "Opciones Generales");
    EXPECT_TRUE(f->isVisible());
    EXPECT_TRUE(f->modificado());

    msg.responde(Respuesta::No);
    f->salir();
    EXPECT_FALSE(f->isVisible());
    EXPECT_EQ(opcion("ComprobarDC"), "");
    // The first window still exists, just hidden. A new one is needed to prove that the discarded
    // tick was not stored.
    auto g = abre();
    EXPECT_FALSE(hijo<QCheckBox>(g.get(), "chkDC")->isChecked());

    // Without changes nothing is asked.
    msg.limpia();
    // The log was emptied just before, so the earlier questions cannot hide a new one.
    g->salir();
    EXPECT_FALSE(g->isVisible());
    EXPECT_TRUE(msg.registro().empty());
}

TEST_F(OpcionesVentana, EscNeverClosesAndOnlyCtrlShiftF10OpensTheSeriesBWindow) {
    int abiertas = 0;
    // Puts a counting dialog in place of the real window. The zero timer accepts it as soon as an
    // event loop runs, so a modal call returns instead of waiting for a user.
    registra_ventana("frmModoB", [&abiertas] {
        auto* d = new QDialog;
        ++abiertas;
        QTimer::singleShot(0, d, &QDialog::accept);
        return d;
    });
    auto f = abre();
    QWidget* campo = hijo<QLineEdit>(f.get(), "bdCampo7");
    tecla(campo, Qt::Key_Escape);
    EXPECT_TRUE(f->isVisible());
    // The modifiers must match exactly: leaving out Shift or adding Alt to the right combination
    // opens nothing.
    tecla(campo, Qt::Key_F10, Qt::ControlModifier);
    tecla(campo, Qt::Key_F10, Qt::ControlModifier | Qt::AltModifier | Qt::ShiftModifier);
    EXPECT_EQ(abiertas, 0);
    tecla(campo, Qt::Key_F10, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(abiertas, 1);
    EXPECT_TRUE(f->isVisible());
}

TEST_F(OpcionesVentana, TheRateShowsACommaWhileTypingAndIsRefusedWhenNotAboveZero) {
    auto f = abre();
    f->setCategoria("Región / País");
    auto* rel = hijo<QLineEdit>(f.get(), "bdCampo11");
    // Nothing has been stored yet, so this is the default rate in display form.
    EXPECT_EQ(rel->text(), "166,386");
    rel->setFocus();
    rel->clear();
    // The text is typed key by key because the dot turns into a comma during typing, before the
    // edit is finished.
    QTest::keyClicks(rel, "1.5");
    EXPECT_EQ(rel->text(), "1,5");
    // The signal is emitted by hand in place of leaving the field. Finishing pads the value to two
    // decimals, so "1,5" becomes "1,50", while "166,386" keeps its three.
    emit rel->editingFinished();
    EXPECT_EQ(rel->text(), "1,50");

    // A refused value goes back to 166,386 and not to the 1,50 accepted just before, because that
    // edit was never saved.
    for (const char* malo : {"abc", "0", "-2"}) {
        rel->setText(malo);
        emit rel->editingFinished();
        EXPECT_EQ(rel->text(), "166,386") << malo;
        EXPECT_EQ(msg.ultimo().texto, "La relación entre monedas debe ser un número mayor que 0.");
    }
    // The same check stands at the save.
    rel->setText("0");
    // setText does not emit editingFinished, so the "0" gets past the field check and reaches the
    // save, which has to refuse it on its own.
    EXPECT_FALSE(f->guarda_opciones());
    EXPECT_EQ(opcion("RelacionPrincipalSecundaria"), "");

    // Copies box: refused at the save, nothing written.
    rel->setText("2");
    for (const char* malo : {"0", "100", "x"}) {
        // The rate was made valid first, so a refusal here can come only from the number of
        // copies. The samples lie just below 1, at 100, and outside numbers altogether.
        hijo<QLineEdit>(f.get(), "txtNumeroCopias")->setText(malo);
        EXPECT_FALSE(f->guarda_opciones()) << malo;
        EXPECT_EQ(opcion("num_copias_automaticas"), "") << malo;
    }
}

TEST_F(OpcionesVentana, ColoursCloudFolderAndTheWindowsOfOtherAreas) {
    auto f = abre();
    f->setCategoria("Región / País");
    std::optional<QColor> eleccion;
    // Stands in for the colour dialog. It captures eleccion by reference, so assigning the
    // variable changes what the next click receives; an empty optional acts as a cancelled dialog
    // and must leave the window unmodified.
    frmOpcionesGenerales::fija_selector_color([&eleccion](QWidget*) { return eleccion; });
    // The selector is static and refers to a local of this test, so it must be cleared before that
    // local goes away.
    const pruebas::Restaurador selector([] { frmOpcionesGenerales::fija_selector_color({}); });
    hijo<QPushButton>(f.get(), "btnColor1")->click();
    EXPECT_FALSE(f->modificado());
    eleccion = QColor(1, 2, 3);
    hijo<QPushButton>(f.get(), "btnColor1")->click();
    EXPECT_TRUE(f->modificado());
    EXPECT_EQ(hijo<QLabel>(f.get(), "etiColor1")->palette().color(QPalette::Window), QColor(1, 2, 3));

    // The cloud folder is written at once, by a user who may save options only.
    QString titulo;
    // Answers the folder dialog with a fixed path and records the title it was given.
    const auto carpeta = pruebas::dialogo_carpeta(
        [&titulo](const QString&, QWidget*, const QString& t) {
            titulo = t;
            return QStringLiteral("/nube/copias");
        });
    estado().UsuarioActual = "INVITADO";
    hijo<QPushButton>(f.get(), "cmdExaminar")->click();
    EXPECT_EQ(msg.ultimo().texto, sin_permiso());
    // The refusal must come before the write, as this button does not wait for the general save.
    EXPECT_EQ(opcion("DirectorioNube"), "");
    estado().UsuarioActual = "ADMIN";
    hijo<QPushButton>(f.get(), "cmdExaminar")->click();
    EXPECT_EQ(titulo, "Seleccione una carpeta:");
    // No save has been called yet. The setting, the program state and the text box must already
    // agree on the new folder.
    EXPECT_EQ(opcion("DirectorioNube"), "/nube/copias");
    EXPECT_EQ(estado().CarpetaCopias, "/nube/copias");
    EXPECT_EQ(hijo<QLineEdit>(f.get(), "bdCampo0")->text(), "/nube/copias");

    ASSERT_TRUE(f->guarda_opciones());
    // The colour is stored as one number with red in the lowest byte: QColor(1, 2, 3) gives 196608
    // + 512 + 1 = 197121.
    EXPECT_EQ(opcion("ColorFondoDatos"), QString::number(3 * 65536 + 2 * 256 + 1));
    EXPECT_EQ(estado().ColorDatos, 3 * 65536 + 2 * 256 + 1);

    hijo<QPushButton>(f.get(), "cmdTransaciones")->click();
    EXPECT_EQ(msg.ultimo().texto, texto_ventana_no_disponible());

    // The lock box enables the discount box and leaves its tick alone.
    auto* bloqueo = hijo<QCheckBox>(f.get(), "chkBloqueoDatos");
    auto* descuentos = hijo<QCheckBox>(f.get(), "chkPermitirDescuentos");
    EXPECT_FALSE(descuentos->isEnabled());
    // click() does nothing on a disabled box, so the lock is ticked first, then the discount, and
    // then the lock is released. The discount box ends disabled but still ticked.
    bloqueo->click();
    descuentos->click();
    bloqueo->click();
    EXPECT_FALSE(descuentos->isEnabled());
    EXPECT_TRUE(descuentos->isChecked());
}

TEST_F(OpcionesVentana, CompanyPageSeriesCurrencyAndPassword) {
    auto f = abre();
    f->setCategoria("Empresa");
    auto* serie = hijo<QLineEdit>(f.get(), "txtSerieDefecto");
    EXPECT_EQ(serie->text(), "");
    serie->setText("99");
    // The limit is applied as the text changes, without waiting for the field to be left or for a
    // save.
    EXPECT_EQ(serie->text(), "98");

    auto* moneda = hijo<QComboBox>(f.get(), "comMonedaPrincipal");
    EXPECT_EQ(moneda->itemText(0), "Pesetas");
    // The list counts from 0 but the database column counts from 1: index 1 is stored as 2, as the
    // checks around the save show.
    moneda->setCurrentIndex(1);
    EXPECT_EQ(hijo<QCheckBox>(f.get(), "chkDual")->text(), "Información Dual (Euros y Pesetas)");
    // The name comes from the row with code 3 that SetUp put into "Cajas".
    EXPECT_EQ(hijo<QLabel>(f.get(), "etiNombre22")->text(), "Caja central");

    hijo<QPushButton>(f.get(), "cmdContra")->click();
    hijo<QLineEdit>(f.get(), "txtContra1")->setText("x1");
    hijo<QLineEdit>(f.get(), "txtContra2")->setText("x2");
    // A mismatch keeps the password panel open for another try. A match closes it, but the new
    // password only waits in the window until the options are saved.
    hijo<QPushButton>(f.get(), "CmdConfirmar")->click();
    EXPECT_EQ(msg.ultimo().texto, "No Coinciden las contraseñas");
    EXPECT_TRUE(hijo<QWidget>(f.get(), "frmCambioContra")->isVisible());
    hijo<QLineEdit>(f.get(), "txtContra1")->setText("clave buena");
    hijo<QLineEdit>(f.get(), "txtContra2")->setText("clave buena");
    hijo<QPushButton>(f.get(), "CmdConfirmar")->click();
    EXPECT_EQ(msg.ultimo().texto, "La contraseña ha sido modificada");
    EXPECT_FALSE(hijo<QWidget>(f.get(), "frmCambioContra")->isVisible());
    // The field never holds the stored value.
    EXPECT_NE(hijo<QLineEdit>(f.get(), "bdCampo25")->text(), "clave buena");

    // An invalid value in one field must block the whole save. The password and the currency,
    // although already changed in the window, stay as they were in the database.
    hijo<QLineEdit>(f.get(), "bdCampo18")->setText("x");
    EXPECT_FALSE(f->guarda_opciones());
    EXPECT_EQ(dato_empresa("Contraseña").toString(), "");
    EXPECT_EQ(dato_empresa("Moneda Principal").toInt(), 1);
    hijo<QLineEdit>(f.get(), "bdCampo18")->setText("2");
    ASSERT_TRUE(f->guarda_opciones());
    // The column holds a digest, so the password is verified with clave_coincide instead of
    // compared as text.
    EXPECT_TRUE(clave_coincide(dato_empresa("Contraseña").toString(), "clave buena"));
    EXPECT_EQ(dato_empresa("Moneda Principal").toInt(), 2);
    EXPECT_EQ(opcion("SerieDefecto"), "98");

    // Saved again untouched, the digest stays byte for byte.
    const QString digesto = dato_empresa("Contraseña").toString();
    // The new window loads the digest already stored. If saving treated it as a newly typed
    // password and hashed it again, the real password would stop matching.
    auto g = abre();
    ASSERT_TRUE(g->guarda_opciones());
    EXPECT_EQ(dato_empresa("Contraseña").toString(), digesto);
}

TEST_F(OpcionesVentana, FavouritesShowTheStoredChoiceAndTheSmsPageOpensByName) {
    // The favourite is code 10, with code 2 also on offer, so the stored value has to be matched
    // as a code and not as a position in the list.
    formato(10, "Con logo", "Facturas de Venta");
    formato(2, "Simple", "Facturas de Venta");
    SaveSetting("Opciones", "1FavoritoFormatoFacturaVenta", "10");
    std::unique_ptr<QWidget> w(crea_ventana("frmOpcionesGenerales"));
    // The page is chosen through the property before the window is shown, as a caller that knows
    // the window only by its registered name would do.
    fija_propiedad(w.get(), "Categoria", "SMS");
    w->show();
    auto* f = static_cast<frmOpcionesGenerales*>(w.get());
    EXPECT_EQ(f->Categoria(), "SMS");
    auto* fav = hijo<QComboBox>(f, "comFormatoFacturaVenta");
    EXPECT_EQ(fav->currentText(), "10 - Con logo");
    // Selecting the stored favourite while loading changes the combo box, and that must not count
    // as an edit by the user.
    EXPECT_FALSE(f->modificado());

    hijo<QLineEdit>(f, "bdCampo5")->setText("secreta");
    ASSERT_TRUE(f->guarda_opciones());
    // What is stored must differ from what was typed, so the SMS password is not kept as plain
    // text.
    EXPECT_NE(opcion("ContraseñaSMS"), "secreta");
    EXPECT_EQ(opcion("1FavoritoFormatoFacturaVenta"), "10");
}

TEST_F(OpcionesVentana, ASnapshotIsSavedUnderTheProposedNameAndLoadingItClosesTheProgram) {
    // Declared before the options window and so destroyed after it, which keeps the pointer in the
    // program state valid while that window exists.
    Principal principal;
    principal.show();
    estado().FormularioPrincipal = &principal;
    SaveSetting("Opciones", "ComprobarNIF", "Si");
    auto f = abre();
    f->setCategoria("Configuracion");

    msg.responde_texto("2026-06-15");
    f->CmdGuardarConf_Click();
    // The log holds the question first and the confirmation last, so one call is checked at both
    // ends.
    const auto& pregunta = msg.registro().front();
    EXPECT_EQ(pregunta.texto, "Nombre Configuracion");
    EXPECT_EQ(pregunta.defecto, "2026-06-15");
    // The message shows the path with the separators of the platform, so the expected text is
    // converted in the same way.
    const QString fichero = QDir::toNativeSeparators(ruta("cnfg/2026-06-15.reg"));
    EXPECT_EQ(msg.ultimo().texto, "Archivo reg creado en :" + fichero);
    auto* lista = hijo<QListWidget>(f.get(), "FileRegistro");
    ASSERT_EQ(lista->count(), 1);

    // Moves the live option away from the snapshot, so that a load is visible as a change from
    // "No" back to "Si".
    SaveSetting("Opciones", "ComprobarNIF", "No");
    lista->setCurrentRow(0);
    msg.responde(Respuesta::Cancelar);
    f->CmdCargarConf_Click();
    EXPECT_EQ(msg.ultimo().texto, "¿Desea Cargar esta configuración?\r\nSe cerrara el programa "
                                  "para cargar la nueva configuración");
    EXPECT_EQ(msg.ultimo().titulo, "Confirmar Cierre de Caja");
    EXPECT_EQ(opcion("ComprobarNIF"), "No");

    // No answer is scripted this time. The earlier Cancelar was used up, and an unscripted
    // question counts as accepted, so the load goes ahead.
    f->CmdCargarConf_Click();
    EXPECT_EQ(opcion("ComprobarNIF"), "Si");
    EXPECT_TRUE(principal.SalirRegistro);
    // Pending events are run before visibility is checked, because the closing may be queued
    // instead of done inside the call.
    QCoreApplication::processEvents();
    EXPECT_FALSE(principal.isVisible());
    EXPECT_FALSE(f->isVisible());
}

TEST_F(OpcionesVentana, ADamagedSnapshotKeepsTheProgramOpenAndDeletingAsksFirst) {
    Principal principal;
    principal.show();
    estado().FormularioPrincipal = &principal;
    QDir().mkpath(ruta("cnfg"));
    QFile mala(ruta("cnfg/mala.reg"));
    ASSERT_TRUE(mala.open(QIODevice::WriteOnly));
    mala.write("basura");
    // Closed explicitly because the write is buffered and the options window reads the file while
    // mala is still in scope.
    mala.close();
    auto f = abre();
    auto* lista = hijo<QListWidget>(f.get(), "FileRegistro");
    // Listing does not look at the content: the damaged file appears like any other and fails only
    // when it is loaded.
    ASSERT_EQ(lista->count(), 1);
    lista->setCurrentRow(0);
    f->CmdCargarConf_Click();
    EXPECT_TRUE(msg.ultimo().texto.startsWith("Se ha producido el error"));
    // Gives any queued close the chance to happen; without this, the check that the program stays
    // open would prove little.
    QCoreApplication::processEvents();
    EXPECT_TRUE(principal.isVisible());
    EXPECT_FALSE(principal.SalirRegistro);

    msg.responde(Respuesta::Cancelar);
    f->CmdEliminarConf_Click();
    EXPECT_EQ(msg.ultimo().texto, "¿Desea Eliminar la configuración?");
    EXPECT_TRUE(QFile::exists(ruta("cnfg/mala.reg")));
    lista->setCurrentRow(0);
    // The unscripted question counts as accepted, so this second attempt deletes the file and also
    // takes it off the list.
    f->CmdEliminarConf_Click();
    EXPECT_FALSE(QFile::exists(ruta("cnfg/mala.reg")));
    EXPECT_EQ(lista->count(), 0);

    // A name that leaves the folder is refused.
    msg.responde_texto("../fuera");
    f->CmdGuardarConf_Click();
    EXPECT_EQ(msg.ultimo().texto, "El nombre ../fuera no es válido para una configuración.");
    EXPECT_FALSE(QFile::exists(ruta("fuera.reg")));
}

TEST_F(OpcionesVentana, TheLabelLayoutStoresOnAcceptOnly) {
    {
        frmOpcionesEtiquetas f;
        f.show();
        auto* ancho = hijo<QLineEdit>(&f, "bdCampo0");
        EXPECT_EQ(ancho->text(), "210");
        EXPECT_EQ(hijo<QComboBox>(&f, "comFuente")->currentText(), "Arial");
        ancho->setFocus();
        ancho->clear();
        // The minus sign is rejected during typing, which leaves "1000". The thousands dot appears
        // only once the edit is finished.
        QTest::keyClicks(ancho, "-1000");
        EXPECT_EQ(ancho->text(), "1000");
        emit ancho->editingFinished();
        EXPECT_EQ(ancho->text(), "1.000");
        auto* margen = hijo<QLineEdit>(&f, "bdCampo2");
        margen->setFocus();
        margen->clear();
        // A typed dot is taken as the decimal comma, so "9.5" ends as "9,5" and is not read as a
        // thousands separator.
        QTest::keyClicks(margen, "9.5");
        emit margen->editingFinished();
        EXPECT_EQ(margen->text(), "9,5");
        QTest::keyClick(margen, Qt::Key_Escape);
        EXPECT_TRUE(f.isVisible());
        hijo<QPushButton>(&f, "btnCancelar")->click();
        EXPECT_FALSE(f.isVisible());
    }
    // The section has no keys at all: neither showing the defaults nor cancelling after two edits
    // wrote anything.
    EXPECT_TRUE(AlmacenConfiguracion(titulo_programa()).claves("Etiquetas").isEmpty());

    std::unique_ptr<QWidget> w(crea_ventana("frmOpcionesEtiquetas"));
    w->show();
    hijo<QLineEdit>(w.get(), "bdCampo0")->setText("1.000");
    hijo<QPushButton>(w.get(), "btnAceptar")->click();
    EXPECT_FALSE(w->isVisible());
    EXPECT_EQ(GetSetting("Etiquetas", "EtiTamañoPagAncho"), "1.000");
    // This is the default margin. The 9,5 typed in the cancelled window must not turn up here, and
    // untouched fields are stored along with the edited one.
    EXPECT_EQ(GetSetting("Etiquetas", "EtiMargenPagSuperior"), "9");
    EXPECT_EQ(GetSetting("Etiquetas", "EtiNombreFuente"), "Arial");
    EXPECT_EQ(GetSetting("Etiquetas", "EtiNegritaFuente"), "No");
}

}  // namespace
}  // namespace tarnex

#include "test_opciones_ventanas.moc"
