// The windows of the issued records over a company with stored versions.

#include "BaseDatosPrueba.h"
#include "ListaPrueba.h"
#include "EmpresaRegistros.h"
#include "documents/emision/RegistrosEmitidos.h"
#include "fiscal/registros/ConsultasRegistros.h"
#include "fiscal/registros/VentanasRegistros.h"
#include "core/widgets/RegistroVentanas.h"
#include "ui/dialogs/options/frmOpcionesGenerales.h"

#include <QApplication>
#include <QCheckBox>
#include <QPushButton>
#include <QTimer>
#include <QComboBox>
#include <QLineEdit>
#include <QTreeView>

namespace tarnex::pruebas {
namespace {

// Runs the record windows as live widgets over a test company's database and compares what they
// show with what is stored. Each test puts its rows in place before it builds a window, since the
// lists are read straight after construction with no separate load. The windows are then driven
// through their own fields, buttons and methods, and saved changes are read back from the
// database. The texts shown to the user gather in msg, so an empty list there means that the
// window raised no objection.
class VentanasRegistros : public EmpresaRegistros {
protected:
    void SetUp() override {
        EmpresaRegistros::SetUp();
        // The stored versions carry this name, which the versions list shows in column 1, and the
        // series tests grant their rights to it.
        estado().UsuarioActual = "PEPE";
    }
};

TEST_F(VentanasRegistros, VersionsListNewestFirstAndTheViewerShowsEachVersionsLines) {
    documento("Facturas de Venta", 4, 3);
    GuardarHistoricoDocumento(4, "Facturas de Venta", "Creada");
    // The line goes between the two stored versions, so the older one holds three lines and the
    // newer one two; that difference tells them apart in the viewer.
    bd().Execute("DELETE FROM [Lineas Facturas de Venta] WHERE Numero = 4 AND Linea = 3");
    GuardarHistoricoDocumento(4, "Facturas de Venta", "Modificacion");
    FrmHistoricoLey ley;
    EXPECT_EQ(ley.windowTitle(), "Historico Transacciones");
    ASSERT_EQ(ley.lista()->model()->rowCount(), 2);
    EXPECT_EQ(fila_de(ley.lista(), 0).value(4), "Modificacion");
    EXPECT_EQ(fila_de(ley.lista(), 1).value(1), "PEPE");

    frmHistoricoLeyVisor visor;
    // version() takes the row of the list, newest first: 1 is the creation with its three lines, 0
    // the modification with two.
    visor.setNumDocumento(ley.version(1));
    EXPECT_EQ(visor.lineas()->model()->rowCount(), 3);
    EXPECT_EQ(cabecera_de(visor.cabecera(), 0), "Campo");
    EXPECT_TRUE(columna_de(visor.cabecera(), 0).contains("Numero"));
    // The lines' captions are the stored fields, each cell under its own.
    int linea = -1;
    // The column is looked up by its caption because its position is not fixed. If it is absent,
    // linea stays -1 and the assertion below stops the test before that index is used.
    for (int c = 0; c < visor.lineas()->model()->columnCount(); ++c)
        if (cabecera_de(visor.lineas(), c) == "Linea") linea = c;
    ASSERT_GE(linea, 0);
    EXPECT_EQ(columna_de(visor.lineas(), linea), QStringList({"1", "2", "3"}));
    visor.setNumDocumento(ley.version(0));
    EXPECT_EQ(visor.lineas()->model()->rowCount(), 2);
    EXPECT_TRUE(msg.textos_mostrados().isEmpty());
    // The viewer still holds version 0 here, so the empty lists below show that an unknown number
    // clears the previous document as well as giving the message.
    visor.setNumDocumento(999);
    EXPECT_EQ(visor.lineas()->model()->rowCount(), 0);
    EXPECT_EQ(visor.cabecera()->model()->rowCount(), 0);
    EXPECT_EQ(msg.textos_mostrados(), QStringList({"No se encuentra la versión del documento."}));
}

TEST_F(VentanasRegistros, OperationsLogShowsOnlyTheChangedDocumentOnRequest) {
    for (int n = 1; n <= 5; ++n) {
        documento("Albaranes de Venta", n, 2);
        SelloHashDocumento("Albaranes de Venta", n, true);
        GuardarHistoricoDocumento(n, "Albaranes de Venta", "Creada");
    }
    // The price is changed by plain SQL after the sealing and without sealing again, so document 3
    // no longer agrees with its seal. The other four are untouched and must drop out once the
    // filter is on.
    bd().Execute("UPDATE [Lineas Albaranes de Venta] SET Precio = 1 WHERE Numero = 3 AND Linea = 1");
    historicoHash h;
    EXPECT_EQ(h.windowTitle(), "LOG DE OPERACIONES");
    EXPECT_EQ(h.lista()->model()->rowCount(), 5);
    // Ticking the box is enough to refill the list, from five rows to one; no load is called here.
    h.chkModificadas->setChecked(true);
    ASSERT_EQ(h.lista()->model()->rowCount(), 1);
    EXPECT_EQ(fila_de(h.lista(), 0).value(3), "3");
    EXPECT_EQ(fila_de(h.lista(), 0).value(6), "Modificada");
}

TEST_F(VentanasRegistros, AccessLogFiltersByUser) {
    bd().crea_tabla(DefTabla("LogControlModificaciones",
                             {DefCampo("Usuario", TipoCampo::Texto, 40), DefCampo("Fecha", TipoCampo::FechaHora),
                              DefCampo("Evento", TipoCampo::Texto, 50), DefCampo("accion", TipoCampo::Texto, 50),
                              DefCampo("Observaciones", TipoCampo::Memo)},
                             {}));
    // The three rows differ only in their user, so the fall from three to two can come only from
    // the name filter.
    for (const char* u : {"ana", "luis", "ana"})
        bd().Execute("INSERT INTO LogControlModificaciones (Usuario, Fecha, Evento, accion) VALUES (?, ?, 'Login', 'Entrada')",
                     {u, QDateTime(QDate(2026, 6, 1), QTime(9, 0))});
    FrmHistoricoEntrada e;
    EXPECT_EQ(e.windowTitle(), "Historico Acceso Usuarios");
    EXPECT_EQ(e.lista()->model()->rowCount(), 3);
    e.txtUsuario->setText("ana");
    e.carga();
    EXPECT_EQ(columna_de(e.lista(), 1), QStringList({"ana", "ana"}));
}

TEST_F(VentanasRegistros, SeriesWindowMovesTheDefaultMark) {
    auto u = crea_usuarios();
    inserta_usuario(*u, "PEPE", {"C51", "C52", "C53", "C54"});
    // The name is taken before reset(), after which u is null. From here on the users file is
    // known only by this name.
    estado().FicheroUsuarios = u->Name();
    u.reset();
    // The series already there are removed so that the counts and positions checked below are
    // exact.
    bd().Execute("DELETE FROM SeriesFacturacion");
    guarda_serie(bd(), {"F26", "2026", "Facturas de Venta", true});
    frmSerieFacturas s;
    s.anadir();
    s.txtSerie->setText("F27");
    s.txtDescripcion->setText("2027");
    s.cboDocumento->setCurrentText("Facturas de Venta");
    s.chkPredeterminada->setChecked(true);
    s.guardar();
    EXPECT_TRUE(msg.textos_mostrados().isEmpty()) << msg.textos_mostrados().join("\n").toStdString();
    const QList<SerieFacturacion> f = series_de(bd(), "Facturas de Venta");
    ASSERT_EQ(f.size(), 2);
    // F27 comes first although F26 was stored earlier, because series_de lists the default ahead
    // of the others.
    EXPECT_EQ(f[0].serie, "F27");
    EXPECT_FALSE(f[1].predeterminada);

    // So does the series of rectifying invoices.
    bd().Execute("UPDATE SeriesFacturacion SET Rectificativas = 1 WHERE SerieE = 'F26'");
    s.anadir();
    s.txtSerie->setText("R27");
    s.txtDescripcion->setText("Rectificativas 2027");
    s.cboDocumento->setCurrentText("Facturas de Venta");
    s.chkRectificativas->setChecked(true);
    s.guardar();
    EXPECT_TRUE(msg.textos_mostrados().isEmpty()) << msg.textos_mostrados().join("\n").toStdString();
    // group_concat joins every series still marked, so a result of R27 alone proves that F26 lost
    // the mark; two marked series would give both names.
    EXPECT_EQ(bd().valor_consulta("SELECT group_concat(SerieE) FROM SeriesFacturacion WHERE Rectificativas <> 0").toString(),
              "R27");
    // The box must follow the record shown, not keep the tick of the series just saved.
    s.primero();
    EXPECT_FALSE(s.chkRectificativas->isChecked());
    s.ultimo();
    EXPECT_TRUE(s.chkRectificativas->isChecked());
}

TEST_F(VentanasRegistros, SeriesWindowShowsEachSeriesAndKeepsOneDefaultPerKind) {
    auto u = crea_usuarios();
    inserta_usuario(*u, "PEPE", {"C51"});
    // LUIS has no rights at all while PEPE has C51, the one difference behind the refused save and
    // the accepted one below.
    inserta_usuario(*u, "LUIS", {});
    estado().FicheroUsuarios = u->Name();
    u.reset();
    bd().Execute("DELETE FROM SeriesFacturacion");
    guarda_serie(bd(), {"F26", "Facturas 2026", "Facturas de Venta", true});
    guarda_serie(bd(), {"FS26", "Tickets 2026", "Tickets de Venta", true});
    guarda_serie(bd(), {"R26", "Otras 2026", "Facturas de Venta", false});
    frmSerieFacturas s;
    EXPECT_EQ(s.txtSerie->maxLength(), 6);
    EXPECT_EQ(s.txtDescripcion->maxLength(), 50);
    ASSERT_EQ(s.cboDocumento->count(), 2);
    EXPECT_EQ(s.cboDocumento->itemText(0), "Facturas de Venta");
    EXPECT_EQ(s.cboDocumento->itemText(1), "Tickets de Venta");

    // The moves depend on their order: siguiente() counts from where primero() left the window.
    // The last one leaves it on R26, the series edited after the loop.
    const struct {
        std::function<void()> mueve;
        const char* serie;
        const char* descripcion;
        const char* documento;
        bool predeterminada;
    } registros[] = {{[&] { s.primero(); }, "F26", "Facturas 2026", "Facturas de Venta", true},
                     {[&] { s.siguiente(); }, "FS26", "Tickets 2026", "Tickets de Venta", true},
                     {[&] { s.ultimo(); }, "R26", "Otras 2026", "Facturas de Venta", false}};
    for (const auto& r : registros) {
        r.mueve();
        EXPECT_EQ(s.txtSerie->text(), r.serie);
        EXPECT_EQ(s.txtDescripcion->text(), r.descripcion) << r.serie;
        EXPECT_EQ(s.cboDocumento->currentText(), r.documento) << r.serie;
        EXPECT_EQ(s.chkPredeterminada->isChecked(), r.predeterminada) << r.serie;
    }

    // Without the right nothing is stored.
    estado().UsuarioActual = "LUIS";
    // R26 is not a default, so the click ticks the box and leaves an unsaved change. The same
    // pending change is saved later as PEPE, without touching the box again.
    s.chkPredeterminada->click();
    EXPECT_TRUE(s.modificado());
    s.guardar();
    EXPECT_FALSE(msg.textos_mostrados().isEmpty());
    // value(0) gives an empty series when the list has none, so a lost row fails the check instead
    // of reading out of range.
    EXPECT_TRUE(series_de(bd(), "Facturas de Venta").value(0).predeterminada);
    EXPECT_EQ(series_de(bd(), "Facturas de Venta").value(0).serie, "F26");

    // R26 becomes the invoices' default: F26 loses the mark, the tickets' default keeps its own.
    estado().UsuarioActual = "PEPE";
    // The refusal's text is cleared, or the check after the next save would find it.
    msg.limpia();
    s.guardar();
    EXPECT_TRUE(msg.textos_mostrados().isEmpty()) << msg.textos_mostrados().join("\n").toStdString();
    const QList<SerieFacturacion> f = series_de(bd(), "Facturas de Venta");
    ASSERT_EQ(f.size(), 2);
    EXPECT_EQ(f[0].serie, "R26");
    EXPECT_TRUE(f[0].predeterminada);
    EXPECT_FALSE(f[1].predeterminada);
    EXPECT_TRUE(series_de(bd(), "Tickets de Venta").value(0).predeterminada);
}

TEST_F(VentanasRegistros, LogTransaccionesShowsTheVersionsThenTheOperationsLog) {
    auto u = crea_usuarios();
    inserta_usuario(*u, "PEPE", {"C151", "C153", "C51"});
    estado().FicheroUsuarios = u->Name();
    u.reset();
    registra_ventanas_registros();
    frmOpcionesGenerales opciones;
    opciones.show();
    // Each window as it shows: its caption, whether the other one is open too; then it is closed.
    QStringList vistas;
    bool juntas = false;
    // The click below does not return while a modal window is open, so the timer, served by that
    // window's own event loop, has to inspect and close it.
    QTimer cierre;
    cierre.setInterval(10);
    QObject::connect(&cierre, &QTimer::timeout, [&] {
        QWidget* m = QApplication::activeModalWidget();
        // Nothing is counted until a modal window other than the options is really visible.
        if (!m || !m->isVisible() || m == &opciones) return;
        int abiertas = 0;
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->isVisible() && (w->windowTitle() == "Historico Transacciones" ||
                                   w->windowTitle() == "LOG DE OPERACIONES"))
                ++abiertas;
        // The result is kept once true, so a single tick with both windows open fails the test
        // even if later ticks see one.
        juntas = juntas || abiertas > 1;
        vistas << m->windowTitle();
        // Closing comes after the title is noted and lets the click go on to the next window.
        m->close();
    });
    cierre.start();
    opciones.findChild<QPushButton*>("cmdTransaciones")->click();
    cierre.stop();
    // The registry outlives this test's windows, so it is emptied here rather than left for later
    // tests.
    borra_registro_ventanas();
    EXPECT_EQ(vistas, QStringList({"Historico Transacciones", "LOG DE OPERACIONES"}));
    EXPECT_FALSE(juntas);
    EXPECT_TRUE(msg.textos_mostrados().isEmpty()) << msg.textos_mostrados().join("\n").toStdString();
}

}  // namespace
}  // namespace tarnex::pruebas
