#include "PruebaClientes.h"

#include "AjustesPrueba.h"
#include "core/data/ModBasedatos.h"
#include "core/platform/ModCmnDlg.h"
#include "core/widgets/RegistroVentanas.h"
#include "masters/clients/frmClientes.h"
#include "masters/common/RejillaAnotaciones.h"
#include "ui/dialogs/Anotaciones.h"

#include <QAbstractButton>
#include <QApplication>
#include <QHeaderView>
#include <QTableWidget>
#include <QTest>
#include <QLabel>
#include <QLineEdit>
#include <QTimer>
#include <QUrl>
#include <functional>
#include <gtest/gtest.h>

namespace tarnex::pruebas {
namespace {

// Stands in for a window opened by name: records its name and the properties set on it.
class Abierta : public QWidget {
    Q_OBJECT
    Q_PROPERTY(QVariant DestinatarioInicio READ nada WRITE fija_destinatario)
    Q_PROPERTY(QVariant AltaRapida READ nada WRITE fija_alta)
public:
    explicit Abierta(QString nombre) { registro().push_back(std::move(nombre)); }
    static QStringList& registro() {
        static QStringList r;
        return r;
    }
    // The properties are write-only in practice: reading gives an empty value, and the writers do
    // the recording.
    QVariant nada() const { return {}; }
    void fija_destinatario(const QVariant& v) { registro().back() += " DestinatarioInicio=" + v.toString(); }
    void fija_alta(const QVariant& v) { registro().back() += " AltaRapida=" + v.toString(); }

protected:
    // Shown modal, it closes at once, as a user would.
    void showEvent(QShowEvent*) override {
        // The zero timer delays the close until the event loop runs again. Without it a modal
        // window would wait for a user and the test would hang.
        if (isModal()) QTimer::singleShot(0, this, &QWidget::close);
    }
};

using BotonesCliente = PruebaClientes;

TEST_F(BotonesCliente, EachButtonOpensItsWindowByNameOrItsAddressWithTheClientAsShown) {
    // The factory captures `n` by value, since it runs long after the loop variable is gone.
    for (const char* n : {"frmUtiSMS", "frmRepresentantes", "frmFormasPago", "frmCorreos"})
        registra_ventana(n, [n] { return new Abierta(QString::fromLatin1(n)); });
    inserta_cliente(1, "ACME", "B1");
    // Code 4 is the highest in the table, which is why quick creation is expected to propose 5
    // further down.
    base_datos_empresa().Execute("INSERT INTO Representantes (Codigo, Nombre) VALUES (4, 'ANA')");
    QStringList urls;
    // FullyEncoded keeps the percent escapes in the recorded text, so the map case can compare
    // "%26" and "%23" exactly.
    auto escritorio = apertura_escritorio([&](const QUrl& u) { urls << u.toString(QUrl::FullyEncoded); return true; });
    auto fichero = dialogo_abrir_fichero([](const PeticionAbrirFichero&) {
        return std::optional<EleccionFichero>(EleccionFichero{"/fotos/acme.jpg", 0});
    });
    frmClientes& v = abre_ventana();
    const QString no_disponible = texto_ventana_no_disponible();

    // `prepara` runs before the click and `comprueba` after it, and either may be empty. The three
    // lists are compared every time, so an empty one asserts that nothing of that kind happened.
    struct Caso {
        const char* boton;
        std::function<void()> prepara;
        QStringList abiertas;
        QStringList direcciones;
        QStringList mensajes;
        std::function<void()> comprueba;
    };
    // The cases share one window and run in order, so field values carry over: "btnBorrar(18)"
    // clears the path that "btnAbrir(18)" has just put in.
    const std::vector<Caso> casos = {
        {"btnSMS(9)", [&] { v.campo(9)->setText("600111222"); }, {"frmUtiSMS DestinatarioInicio=600111222"}, {}, {}, {}},
        // An empty telephone still opens the window, with no recipient.
        {"btnSMS(10)", [&] { v.campo(10)->clear(); }, {"frmUtiSMS DestinatarioInicio="}, {}, {}, {}},
        // Zones are not built yet: the window is not there.
        {"btnFichero(14)", {}, {}, {}, {no_disponible}, {}},
        {"btnAñadir(14)", [&] { v.campo(14)->clear(); }, {}, {}, {no_disponible}, [&] { EXPECT_EQ(v.campo(14)->text(), ""); }},
        {"btnFichero(17)", {}, {"frmRepresentantes"}, {}, {}, {}},
        // Quick creation proposes the next code and writes it at once.
        {"btnAñadir(17)", {}, {"frmRepresentantes AltaRapida=5"}, {}, {}, [&] { EXPECT_EQ(v.campo(17)->text(), "5"); }},
        {"btnAñadir(24)", [&] { base_datos_empresa().Execute("DELETE FROM [Formas de Pago]"); },
         {"frmFormasPago AltaRapida=1"}, {}, {}, [&] { EXPECT_EQ(v.campo(24)->text(), "1"); }},
        {"btnEmail(11)", {}, {"frmCorreos"}, {}, {}, {}},
        // The address goes into the map query encoded: a "&" or "#" typed cannot change the query.
        {"btnMapa",
         [&] {
             // The street is expected last in the query, after the postal code, with its slash,
             // spaces, "&" and "#" escaped as %2F, %20, %26 and %23.
             v.campo(3)->setText("C/ Mayor & Sol #1");
             v.campo(4)->setText("28001");
             v.campo(5)->setText("MADRID");
             v.campo(6)->setText("MADRID");
         },
         {}, {"https://www.google.es/maps?f=q&hl=es&q=MADRID,+MADRID,+28001,+C%2F%20Mayor%20%26%20Sol%20%231"}, {}, {}},
        {"btnWeb(12)", [&] { v.campo(12)->setText("https://acme.example"); }, {}, {"https://acme.example"}, {}, {}},
        {"btnAbrir(18)", {}, {}, {}, {}, [&] { EXPECT_EQ(v.campo(18)->text(), "/fotos/acme.jpg"); }},
        {"btnBorrar(18)", {}, {}, {}, {}, [&] {
             EXPECT_EQ(v.campo(18)->text(), "");
             EXPECT_TRUE(v.modificado());
         }},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.boton);
        Abierta::registro().clear();
        urls.clear();
        msg.limpia();
        if (c.prepara) c.prepara();
        // The names hold "ñ", which takes two bytes in UTF-8; read as Latin-1 they would match no
        // button.
        auto* b = v.findChild<QAbstractButton*>(QString::fromUtf8(c.boton));
        ASSERT_NE(b, nullptr);
        // click() does nothing on a disabled button, so this tells a disabled button apart from
        // one that had no effect.
        ASSERT_TRUE(b->isEnabled());
        b->click();
        QApplication::processEvents();
        EXPECT_EQ(Abierta::registro(), c.abiertas);
        EXPECT_EQ(urls, c.direcciones);
        EXPECT_EQ(msg.textos_mostrados(), c.mensajes);
        if (c.comprueba) c.comprueba();
    }
    for (QWidget* w : QApplication::topLevelWidgets())
        if (qobject_cast<Abierta*>(w)) delete w;
}

TEST_F(BotonesCliente, MasterButtonsCheckTheClientWindowsOwnRights) {
    registra_ventana("frmRepresentantes", [] { return new Abierta("frmRepresentantes"); });
    // With this right alone the client window opens, yet the three buttons for field 17 are
    // refused.
    derechos({"C141"});
    inserta_cliente(1, "ACME", "B1");
    frmClientes& v = abre_ventana();
    Abierta::registro().clear();
    // Starting from an empty field lets the last check show that no refused button wrote a code.
    v.campo(17)->clear();
    for (const char* b : {"btnBuscar(17)", "btnFichero(17)", "btnAñadir(17)"}) {
        SCOPED_TRACE(b);
        msg.limpia();
        v.findChild<QAbstractButton*>(QString::fromUtf8(b))->click();
        ASSERT_EQ(msg.textos_mostrados().size(), 1);
        EXPECT_TRUE(msg.textos_mostrados().first().endsWith("no tiene acceso a esta opción."));
    }
    EXPECT_TRUE(Abierta::registro().isEmpty());
    EXPECT_EQ(v.campo(17)->text(), "");
}

TEST_F(BotonesCliente, AnnotationsHeaderSortsAlternatelyAndMarksTheClientChanged) {
    inserta_cliente(1, "ACME", "B1");
    // The lines start neither ascending nor descending by description, so both sorts have to move
    // rows. The dates rise with the descriptions, which shows that whole rows move and not just
    // one column.
    escribe_anotaciones(base_datos_empresa(), "Clientes", "1", {{"02/01/2026", "beta"}, {"01/01/2026", "alfa"}, {"03/01/2026", "gamma"}});
    frmClientes& v = abre_ventana();
    v.pestanas()->setCurrentIndex(7);
    QTableWidget* g = v.anotaciones()->rejilla();
    auto columna = [g](int c) {
        QStringList r;
        for (int f = 0; f < g->rowCount(); ++f) r << g->item(f, c)->text();
        return r;
    };
    // Loading the lines leaves the client unmodified, so the later true comes from the sort.
    ASSERT_FALSE(v.modificado());
    QHeaderView* h = g->horizontalHeader();
    // Clicks five pixels inside the description column's header. The event goes to the viewport,
    // the widget that receives mouse input in a scroll area.
    QTest::mouseClick(h->viewport(), Qt::LeftButton, {}, QPoint(h->sectionViewportPosition(1) + 5, 5));
    EXPECT_EQ(columna(1), QStringList({"alfa", "beta", "gamma"}));
    EXPECT_EQ(columna(0), QStringList({"01/01/2026", "02/01/2026", "03/01/2026"}));
    EXPECT_TRUE(v.modificado());
    QTest::mouseClick(h->viewport(), Qt::LeftButton, {}, QPoint(h->sectionViewportPosition(1) + 5, 5));
    EXPECT_EQ(columna(1), QStringList({"gamma", "beta", "alfa"}));
    // Saved, the lines are numbered in the order shown.
    v.guardar();
    // "gamma" was written third and is on top after the second click, so finding it at Linea 1
    // shows that saving renumbers by the grid's order.
    EXPECT_EQ(base_datos_empresa().valor_consulta(
                  "SELECT Descripcion FROM Anotaciones WHERE Fichero = 'Clientes' AND Codigo = '1' AND Linea = 1").toString(),
              "gamma");
}

}  // namespace
}  // namespace tarnex::pruebas

#include "test_botones_cliente.moc"
