/*
 * Checks the program's messages at two levels. The early tests read text, icon, title and pointer
 * from msg, the fixture's recorder; later ones put a MensajesQt in its place through
 * interfaz_mensajes and look at the widgets themselves. A message box blocks its caller in an
 * event loop of its own, so those tests queue a zero-delay timer first: it runs inside that loop,
 * copies out what the box shows and closes it, and the checks follow once the call has returned.
 */
#include "PruebaTarnex.h"
#include "core/widgets/CamposTexto.h"
#include "core/base/ErrorTarnex.h"
#include "core/base/VentanaMensajes.h"
#include "core/text/MensajesEstandar.h"
#include "core/widgets/MensajesQt.h"
#include "core/widgets/TraduccionesQt.h"
#include "core/widgets/frmPreguntaContrasena.h"
#include "core/widgets/frmMensaje.h"
#include "core/config/Configuracion.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QPointer>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <QScreen>
#include <QScrollBar>
#include <QTextEdit>
#include <QVBoxLayout>
#include <QWidget>
#include <algorithm>
#include <cstdlib>
#include <stdexcept>

using namespace tarnex;

class MensajesEstandar : public pruebas::PruebaTarnex {
protected:
    // The wait window and Qt's override cursors belong to the whole process and would reach the
    // next test. Qt keeps the cursors in a stack and each restore takes off one, hence the loop
    // until none is left.
    void TearDown() override {
        frmMensaje::descarga();
        while (QApplication::overrideCursor()) QApplication::restoreOverrideCursor();
        pruebas::PruebaTarnex::TearDown();
    }
};

// The error text adds a full stop of its own, so a description that already ends in one shows two.
// The pointer starts as the wait one to prove that the message puts it back to normal.
TEST_F(MensajesEstandar, ErrorMessageTextIconTitleAndPointer) {
    msg.puntero(Puntero::Espera);
    muestra_error(ErrorTarnex(3021, "No hay ningún registro activo."));
    ASSERT_EQ(msg.textos_mostrados().size(), 1);
    EXPECT_EQ(msg.ultimo().texto,
              QString::fromUtf8("Se ha producido el error n\xC2\xBA 3021.\nNo hay ningún registro "
                                "activo.."));
    EXPECT_EQ(msg.ultimo().icono, Icono::Informacion);
    EXPECT_EQ(msg.ultimo().botones, Botones::Aceptar);
    EXPECT_EQ(msg.ultimo().titulo, "Tarnex Gestión");
    EXPECT_EQ(msg.puntero_actual(), Puntero::Normal);
}

// Without an argument muestra_error looks at the exception being handled, so it has to be called
// inside the catch. An ErrorTarnex gives its number and a std::exception its text under number 0;
// a thrown int, or no exception at all, leaves number 0 and no text.
TEST_F(MensajesEstandar, ErrorMessageOfTheErrorBeingHandled) {
    try {
        throw ErrorTarnex(53, "No se ha encontrado el archivo");
    } catch (...) {
        muestra_error();
    }
    try {
        throw std::runtime_error("disco lleno");
    } catch (...) {
        muestra_error();
    }
    try {
        throw 7;
    } catch (...) {
        muestra_error();
    }
    muestra_error();
    EXPECT_EQ(msg.textos_mostrados(),
              QStringList({QString::fromUtf8("Se ha producido el error nº 53.\nNo se ha encontrado "
                                             "el archivo."),
                           QString::fromUtf8("Se ha producido el error nº 0.\ndisco lleno."),
                           QString::fromUtf8("Se ha producido el error nº 0.\n."),
                           QString::fromUtf8("Se ha producido el error nº 0.\n.")}));
}

// campo_obligatorio answers true when the field is empty, after showing the warning and moving the
// focus to it. A single space counts as filled, because the text is not trimmed.
TEST_F(MensajesEstandar, RequiredFieldOnlyWhenExactlyEmpty) {
    QWidget ventana;
    auto* capa = new QVBoxLayout(&ventana);
    auto* etiqueta = new QLabel("Nombre:", &ventana);
    auto* nombre = new QLineEdit(&ventana);
    auto* otro = new QLineEdit(&ventana);
    auto* combo = new QComboBox(&ventana);
    capa->addWidget(etiqueta);
    capa->addWidget(nombre);
    capa->addWidget(otro);
    capa->addWidget(combo);
    ventana.show();
    QApplication::setActiveWindow(&ventana);
    // The focus starts on another field, so finding it on nombre later can only come from the
    // warning.
    otro->setFocus();

    nombre->setText(" ");
    EXPECT_FALSE(campo_obligatorio(nombre, etiqueta, "Clientes"));
    combo->addItem("1 - Madrid");
    EXPECT_FALSE(campo_obligatorio(combo, etiqueta, "Clientes"));
    EXPECT_TRUE(msg.textos_mostrados().isEmpty());

    nombre->clear();
    EXPECT_TRUE(campo_obligatorio(nombre, etiqueta, "Clientes"));
    ASSERT_EQ(msg.textos_mostrados().size(), 1);
    // The label's text is used as it stands, colon included, which is why "Nombre:" is followed by
    // a full stop.
    EXPECT_EQ(msg.ultimo().texto, "Nombre:. Campo a rellenar obligatorio.");
    EXPECT_EQ(msg.ultimo().titulo, "Clientes");
    EXPECT_EQ(msg.ultimo().icono, Icono::Informacion);
    EXPECT_EQ(QApplication::focusWidget(), nombre);

    combo->clear();
    EXPECT_TRUE(campo_obligatorio(combo, etiqueta, "Clientes"));
    // A null field counts as filled and shows nothing: the two messages are those of nombre and
    // combo.
    EXPECT_FALSE(campo_obligatorio(nullptr, etiqueta, "Clientes"));
    EXPECT_EQ(msg.textos_mostrados().size(), 2);
}

// The setting is compared as exact text: missing, empty, "0" and " 1" with its leading space all
// keep the message quiet, and "1" shows it.
TEST_F(MensajesEstandar, DebugMessageOnlyWithDebugSetToOne) {
    mensaje_debug("entro load");
    SaveSetting("Opciones", "Debug", "");
    mensaje_debug("entro load");
    SaveSetting("Opciones", "Debug", "0");
    mensaje_debug("entro load");
    SaveSetting("Opciones", "Debug", " 1");
    mensaje_debug("entro load");
    EXPECT_TRUE(msg.textos_mostrados().isEmpty());
    SaveSetting("Opciones", "Debug", "1");
    mensaje_debug("seguimos sql");
    ASSERT_EQ(msg.textos_mostrados(), QStringList({"seguimos sql"}));
    EXPECT_EQ(msg.ultimo().icono, Icono::Ninguno);
    EXPECT_EQ(msg.ultimo().titulo, "Tarnex Gestión");
}

TEST_F(MensajesEstandar, PrinterCheckAndWarning) {
    {
        // The object returned by lista_impresoras is held in a variable, and the block ends its
        // life before the second list is put in place.
        const auto ninguna = pruebas::lista_impresoras([] { return QStringList(); });
        EXPECT_FALSE(hay_impresoras());
    }
    const auto una = pruebas::lista_impresoras([] { return QStringList({"Oficina"}); });
    EXPECT_TRUE(hay_impresoras());
    // The warning does not look at the printers itself: it shows here with one in the list, so the
    // caller has to ask hay_impresoras() first.
    aviso_sin_impresora();
    EXPECT_EQ(msg.ultimo().texto, "No existe ninguna impresora instalada en este equipo.");
    EXPECT_EQ(msg.ultimo().icono, Icono::Informacion);
    EXPECT_EQ(msg.ultimo().titulo, "Tarnex Gestión");
}

TEST_F(MensajesEstandar, WaitWindowGoesThroughTheMessageInterface) {
    muestra_mensaje_espera("Calculando totales");
    EXPECT_TRUE(msg.espera_visible());
    EXPECT_EQ(msg.puntero_actual(), Puntero::Espera);
    EXPECT_EQ(msg.registro().back().texto, "Calculando totales");
    oculta_mensaje_espera();
    EXPECT_FALSE(msg.espera_visible());
    EXPECT_EQ(msg.puntero_actual(), Puntero::Normal);
}

// The program's own wait window, shown offscreen through the Qt message interface. The offscreen
// platform activates every window it shows, so not taking the focus is checked on the flags.
TEST_F(MensajesEstandar, WaitWindowIsOneSharedTopmostWindowThatTakesNoFocus) {
    // Declared before interfaz so that it is destroyed after it: the interface in use must not
    // outlive its object.
    MensajesQt qt;
    const auto interfaz = pruebas::interfaz_mensajes(&qt);
    muestra_mensaje_espera("Copiando datos");
    frmMensaje* w = frmMensaje::existente();
    ASSERT_NE(w, nullptr);
    EXPECT_TRUE(w->isVisible());
    EXPECT_EQ(w->Label1->text(), "Copiando datos");
    EXPECT_EQ(w->Label2->text(), "Espere un momento por favor ...");
    EXPECT_FALSE(w->Image1->pixmap().isNull());
    EXPECT_EQ(w->palette().color(QPalette::Window), QColor(0xC0, 0xC0, 0xC0));
    EXPECT_TRUE(w->windowFlags() & Qt::WindowStaysOnTopHint);
    EXPECT_TRUE(w->windowFlags() & Qt::WindowDoesNotAcceptFocus);
    EXPECT_TRUE(w->testAttribute(Qt::WA_ShowWithoutActivating));
    const QRect pantalla = w->screen()->geometry();
    // Centres are whole pixels, so an even and an odd size can differ by one when both are truly
    // centred.
    EXPECT_LE(std::abs(w->geometry().center().x() - pantalla.center().x()), 1);
    EXPECT_LE(std::abs(w->geometry().center().y() - pantalla.center().y()), 1);
    ASSERT_NE(QApplication::overrideCursor(), nullptr);
    EXPECT_EQ(QApplication::overrideCursor()->shape(), Qt::WaitCursor);

    // A second call while the window is up changes its text and makes no new one.
    muestra_mensaje_espera("Copiando facturas");
    EXPECT_EQ(frmMensaje::existente(), w);
    EXPECT_EQ(w->Label1->text(), "Copiando facturas");
    const auto ventanas = QApplication::topLevelWidgets();
    EXPECT_EQ(std::count_if(ventanas.begin(), ventanas.end(),
                            [](QWidget* t) { return qobject_cast<frmMensaje*>(t) != nullptr; }),
              1);

    // One call undoes the two shows: no window is left and no override cursor either, so the wait
    // cursor must not be pushed again by the second show. From here on w must not be used.
    oculta_mensaje_espera();
    EXPECT_EQ(frmMensaje::existente(), nullptr);
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    oculta_mensaje_espera();  // nothing on screen: no effect
}

// The Qt message box shows the text as written, even when part of it looks like HTML.
TEST_F(MensajesEstandar, QtMessageBoxShowsPlainText) {
    MensajesQt qt;
    const auto interfaz = pruebas::interfaz_mensajes(&qt);
    const QString texto = QString::fromUtf8("Talleres <b>Ruiz</b> &lt;SL&gt;\nSegunda línea");
    QString mostrado;
    // Starts as AutoText so that PlainText at the end can only have been read from the box.
    Qt::TextFormat formato = Qt::AutoText;
    // Queued before MsgBox is called, because that call does not return until a button is pressed;
    // the click on Ok is what lets the test go on.
    QTimer::singleShot(0, [&] {
        auto* caja = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        ASSERT_NE(caja, nullptr);
        mostrado = caja->text();
        formato = caja->textFormat();
        caja->button(QMessageBox::Ok)->click();
    });
    EXPECT_EQ(MsgBox(texto, Botones::Aceptar, Icono::Informacion), Respuesta::Aceptar);
    EXPECT_EQ(mostrado, texto);
    EXPECT_EQ(formato, Qt::PlainText);
}

// A question with a thousand lines of detail: the box keeps to the screen with its buttons, its
// summary shown whole and the list in a text that scrolls; Sí answers it.
TEST_F(MensajesEstandar, AQuestionWithALongDetailStaysOnTheScreenWithItsButtons) {
    MensajesQt qt;
    const auto interfaz = pruebas::interfaz_mensajes(&qt);
    QStringList lista;
    for (int i = 1; i <= 1000; ++i) lista << QStringLiteral("- Factura F26 - %1 del 15/06/2026").arg(i);
    QString resumen, detalle;
    QRect caja_en, pantalla, boton_en;
    bool desplaza = false;
    QString nombre;
    QTimer::singleShot(0, [&] {
        auto* caja = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        ASSERT_NE(caja, nullptr);
        // Lets the box finish its layout, so that the positions read next are the final ones.
        QApplication::processEvents();
        resumen = caja->text();
        detalle = caja->detailedText();
        caja_en = caja->frameGeometry();
        pantalla = caja->screen()->availableGeometry();
        QAbstractButton* si = caja->button(QMessageBox::Yes);
        ASSERT_NE(si, nullptr);
        // Moved to global coordinates, the same ones the screen's rectangle uses, so that the two
        // can be compared.
        boton_en = QRect(si->mapToGlobal(QPoint(0, 0)), si->size());
        for (QTextEdit* t : caja->findChildren<QTextEdit*>())
            if (t->isVisible() && t->toPlainText() == detalle) {
                // A range above 0 means that the text is longer than its view, so the list scrolls
                // instead of stretching the box.
                desplaza = t->verticalScrollBar()->maximum() > 0;
                // Named, as every control: a screen reader says what the list is.
                nombre = t->objectName() + "|" + t->accessibleName();
            }
        si->click();
    });
    EXPECT_EQ(MsgBoxDetalle("Después de la copia se firmaron 1000 mensajes. ¿Desea reemplazarla?", lista.join('\n'), Botones::SiNo,
                            Icono::Pregunta),
              Respuesta::Si);
    EXPECT_EQ(resumen, "Después de la copia se firmaron 1000 mensajes. ¿Desea reemplazarla?");
    EXPECT_EQ(detalle, lista.join('\n'));
    EXPECT_TRUE(desplaza);
    EXPECT_EQ(nombre, "txtDetalle|Detalle");
    // The frame's height counts the title bar too, and the available area leaves out desktop
    // panels. The button must lie whole inside it, since a box that fits in height could still be
    // placed partly outside.
    EXPECT_LE(caja_en.height(), pantalla.height());
    EXPECT_TRUE(pantalla.contains(boton_en)) << boton_en.y() << " " << pantalla.height();
}

// A message that belongs to a window comes up over that window and brings it forward, even when
// another window is the active one (another copy of the program, on a desktop).
TEST_F(MensajesEstandar, AMessageOfAWindowComesUpOverItWhateverIsActive) {
    MensajesQt qt;
    const auto interfaz = pruebas::interfaz_mensajes(&qt);
    QWidget propia, otra;
    propia.setWindowTitle("Facturas de Venta");
    auto* campo = new QLineEdit(&propia);
    propia.show();
    otra.show();
    // Makes the wrong window the active one: a message that simply followed the active window
    // would come up over otra.
    otra.activateWindow();
    QApplication::processEvents();
    QWidget* sobre = nullptr;
    // Has to be called just before each MsgBox, as it queues a single reading of the box that
    // comes up next.
    const auto lee_caja = [&] {
        QTimer::singleShot(0, [&] {
            auto* caja = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            ASSERT_NE(caja, nullptr);
            sobre = caja->parentWidget() ? caja->parentWidget()->window() : nullptr;
            caja->button(QMessageBox::Ok)->click();
        });
    };
    {
        // Any widget of the window will do as owner: ventana_de_mensajes() returns the field
        // itself, while the box comes up over the window that holds it.
        VentanaDeMensajes duena(campo);
        EXPECT_EQ(ventana_de_mensajes(), campo);
        lee_caja();
        MsgBox("Este número ya existe.", Botones::Aceptar, Icono::Informacion);
        EXPECT_EQ(sobre, &propia);
        {
            // Scopes nest: the inner one gives the messages back to the outer one.
            VentanaDeMensajes otra_duena(&otra);
            EXPECT_EQ(ventana_de_mensajes(), &otra);
        }
        EXPECT_EQ(ventana_de_mensajes(), campo);
    }
    EXPECT_EQ(ventana_de_mensajes(), nullptr);
    // A window that has gone takes nothing with it.
    auto* breve = new QWidget;
    VentanaDeMensajes de_breve(breve);
    // Deleted while de_breve is still in scope: the owner must then read as null and not as a
    // pointer to a widget that is gone.
    delete breve;
    EXPECT_EQ(ventana_de_mensajes(), nullptr);
}

namespace {

// The texts of the standard buttons a shown message offers, without their access marks.
QStringList textos_botones(Botones botones) {
    QStringList textos;
    QTimer::singleShot(0, [&] {
        auto* caja = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        ASSERT_NE(caja, nullptr);
        for (QAbstractButton* b : caja->findChild<QDialogButtonBox*>()->buttons())
            textos << b->text().remove('&');
        caja->reject();
    });
    MsgBox("¿Continuar?", botones, Icono::Pregunta);
    textos.sort();
    return textos;
}

}  // namespace

// Qt's standard buttons speak Spanish once the program has loaded Qt's translation as it does at
// start-up.
TEST_F(MensajesEstandar, StandardButtonsOfAQuestionSpeakSpanish) {
    MensajesQt qt;
    const auto interfaz = pruebas::interfaz_mensajes(&qt);
    ASSERT_TRUE(carga_traducciones_qt()) << "Qt's Spanish translation (qt6-translations-l10n) is missing";
    EXPECT_TRUE(carga_traducciones_qt());   // a second call keeps the one translator
    // Each list is in sorted order, as textos_botones returns it, and not in the order of the
    // buttons on screen.
    const std::vector<std::pair<Botones, QStringList>> casos = {
        {Botones::SiNoCancelar, {"Cancelar", "No", "Sí"}},
        {Botones::AceptarCancelar, {"Aceptar", "Cancelar"}},
        {Botones::ReintentarCancelar, {"Cancelar", "Reintentar"}},
    };
    for (const auto& [botones, esperados] : casos)
        EXPECT_EQ(textos_botones(botones), esperados);
}

// The web view of the HTML previews speaks Spanish too: Qt WebEngine's catalogue is loaded beside
// Qt's own, so its context menu reads as the rest of the program.
TEST_F(MensajesEstandar, WebViewTextsSpeakSpanish) {
    ASSERT_TRUE(carga_traducciones_qt()) << "Qt WebEngine's Spanish translation (qt6-translations-l10n) is missing";
    const std::vector<std::pair<const char*, QString>> casos = {
        {"Back", QStringLiteral("Atrás")},
        {"Copy Link URL", QStringLiteral("Copiar URL del vínculo")},
        {"Select All", QStringLiteral("Seleccionar todo")},
    };
    // translate() returns the source text when it finds no translation, so a catalogue that was
    // not loaded shows up here as the English words.
    for (const auto& [ingles, espanol] : casos)
        EXPECT_EQ(QCoreApplication::translate("QWebEnginePage", ingles), espanol) << ingles;
}

// A message belongs to the window that raised it: the modal window in front, even when another
// window was activated meanwhile, and it stays on top with it. A plain window's message is a plain
// dialog of that window.
TEST_F(MensajesEstandar, AMessageIsADialogOfTheRaisingWindowAndStaysOnTopWithIt) {
    MensajesQt qt;
    const auto interfaz = pruebas::interfaz_mensajes(&qt);
    QWidget principal;
    principal.show();
    QDialog usuario(nullptr, Qt::Dialog | Qt::WindowStaysOnTopHint);
    // Set before the dialog is shown, since a change of modality has no effect on a window already
    // visible.
    usuario.setWindowModality(Qt::ApplicationModal);

    struct Visto {
        QPointer<QWidget> padre;
        bool encima = false;
    };
    // The queued function keeps a reference to the Visto, which must live until the message has
    // closed; each use therefore raises its message in the same scope.
    auto mira = [](Visto& v) {
        QTimer::singleShot(0, [&v] {
            QWidget* d = QApplication::activeModalWidget();
            ASSERT_NE(d, nullptr);
            v.padre = d->parentWidget();
            v.encima = d->windowFlags().testFlag(Qt::WindowStaysOnTopHint);
            // Works for both kinds of message, as the message box and the password prompt are each
            // a QDialog.
            qobject_cast<QDialog*>(d)->reject();
        });
    };

    // With no modal window in front, the message belongs to the plain window and does not take the
    // stay-on-top flag.
    Visto v;
    mira(v);
    MsgBox("Sin ventana encima.", Botones::Aceptar, Icono::Informacion);
    EXPECT_EQ(v.padre, &principal);
    EXPECT_FALSE(v.encima);

    usuario.show();
    // The plain window is activated behind the modal one, so the modal dialog has to be chosen
    // over the active window.
    principal.activateWindow();
    // Pass 0 raises a message box and pass 1 asks for a password; both must hang from usuario and
    // copy its stay-on-top flag, or they could open beneath it.
    for (auto pregunta : {0, 1}) {
        Visto w;
        mira(w);
        if (pregunta == 0)
            MsgBox("Contraseña de usuario incorrecta.", Botones::Aceptar, Icono::Informacion);
        else
            qt.pide_texto("Introduzca la contraseña", "Tarnex", {}, true);
        EXPECT_EQ(w.padre, &usuario) << pregunta;
        EXPECT_TRUE(w.encima) << pregunta;
    }
}
