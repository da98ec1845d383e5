// The printer the user chooses is the printer that prints, and a print holds the printer only while
// it draws: a scheduler of the test's own with two CUPS-PDF queues, what each queue received read
// back from its job list and the PDFs it wrote.

#include "ColaCupsPrueba.h"
#include "ListaPrueba.h"
#include "MensajesGuionizados.h"
#include "RespuestaInterfaz.h"

#include "core/widgets/modSelImprimir.h"
#include "printing/etiquetas/frmEtiquetas.h"
#include "ui/controls/impresion/ImprimeLista.h"
#include "ui/controls/impresion/modRutinas34.h"

#include <QComboBox>
#include <QLineEdit>
#include <QTableWidget>
#include <QRegularExpression>
#include <QTreeView>

namespace tarnex::pruebas {
namespace {

// Messages recorded as the tests' own, and what the user does elsewhere while the one that
// contains `cuando` is on the screen (once).
class MensajesConOtraVentana : public MensajesGuionizados {
public:
    QString cuando;
    std::function<void()> entretanto;
    Respuesta mensaje(const QString& texto, Botones botones, Icono icono, const QString& titulo) override {
        if (entretanto && texto.contains(cuando)) std::exchange(entretanto, {})();
        return MensajesGuionizados::mensaje(texto, botones, icono, titulo);
    }
};

class ImpresoraElegida : public PruebaColaCups {
protected:
    void SetUp() override {
        PruebaColaCups::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        salida2 = ruta("almacen");
        cola2 = cups.anade_cola("almacen", salida2);
        ASSERT_FALSE(cola2.isEmpty());
        modelo.setHorizontalHeaderLabels({"Codigo", "Nombre"});
        for (int i = 1; i <= 300; ++i)
            modelo.appendRow({new QStandardItem(QString::number(i)), new QStandardItem(QStringLiteral("Cliente %1").arg(i))});
        listado.setModel(&modelo);
        rejilla.setColumnCount(1);
        rejilla.setRowCount(3);
        rejilla.setHorizontalHeaderLabels({"Otra"});
        for (int r = 0; r < 3; ++r) rejilla.setItem(r, 0, new QTableWidgetItem(QStringLiteral("Fila %1").arg(r)));
    }
    void TearDown() override {
        fija_interfaz_mensajes(&msg);
        fija_dialogo_impresora({});
        fija_lista_impresoras_sistema({});
        PruebaImpresion::TearDown();
    }
    void imprime_listado() { imprime_lista(&listado, "Listado largo", false, {}, {}, {}, {}, true, true, false); }
    void imprime_otra_ventana() { imprime_rejilla(&rejilla, "Otra ventana", {}, {}, {}, {}, true, true); }
    QStringList nombres_trabajos(const QString& c) {
        QStringList r;
        for (const auto& t : cups.trabajos(c)) r << t.nombre;
        return r;
    }

    QString salida2, cola2;
    ListaConInterrupcion modelo;
    QTreeView listado;
    QTableWidget rejilla;
};

// The labels window's «Impresora» box: a queue chosen while another window's listing draws is
// refused and told, the box goes back to the printer that prints, and the labels go there; chosen
// once the listing is over, the box, the program and the labels go to it.
TEST_F(ImpresoraElegida, TheLabelsGoToTheQueueTheBoxShows) {
    frmEtiquetas w;
    w.setTabla("Solo");
    w.campo(6)->setText("Etiqueta de prueba");
    QComboBox* caja = w.comImpresora;
    const int oficina = caja->findData(cola), almacen = caja->findData(cola2);
    ASSERT_GE(oficina, 0);
    ASSERT_GE(almacen, 0);
    ASSERT_EQ(caja->currentIndex(), oficina);

    modelo.al_leer = [&] {
        caja->setCurrentIndex(almacen);
        emit caja->activated(almacen);
    };
    imprime_listado();
    EXPECT_EQ(msg.textos_mostrados(), QStringList{texto_impresora_ocupada()});
    EXPECT_EQ(caja->currentIndex(), oficina);
    EXPECT_EQ(Printer().DeviceName(), cola);
    msg.limpia();
    w.btnImprimir_Click();
    EXPECT_TRUE(msg.textos_mostrados().isEmpty()) << msg.textos_mostrados().join("|").toStdString();
    ASSERT_TRUE(cups.espera_trabajos(cola, 2));
    EXPECT_EQ(nombres_trabajos(cola), QStringList({"Listado largo", "Etiquetas"}));
    EXPECT_TRUE(cups.trabajos(cola2).empty());

    // Nothing printing: the choice is the printer's.
    caja->setCurrentIndex(almacen);
    emit caja->activated(almacen);
    EXPECT_TRUE(msg.textos_mostrados().isEmpty()) << msg.textos_mostrados().join("|").toStdString();
    EXPECT_EQ(Printer().DeviceName(), cola2);
    w.btnImprimir_Click();
    ASSERT_TRUE(cups.espera_trabajos(cola2, 1));
    EXPECT_EQ(nombres_trabajos(cola2), QStringList{"Etiquetas"});
    EXPECT_EQ(cups.trabajos(cola).size(), 2u);
    ASSERT_EQ(cups.pdfs(salida2).size(), 1);
    // One sheet of labels (the queue's PDF carries its glyphs without their letters).
    EXPECT_TRUE(ejecuta("pdfinfo", {cups.pdfs(salida2).front()}).contains(QRegularExpression("Pages:\\s+1\\n")));
}

// What a print tells the user once its job is over (a stop, a printer the dialog chose that has
// gone) keeps no other window from printing meanwhile.
TEST_F(ImpresoraElegida, APrintWhileAnotherPrintsMessageShowsIsNotToldBusy) {
    MensajesConOtraVentana mensajes;
    fija_interfaz_mensajes(&mensajes);
    const struct {
        const char* caso;
        QString cuando;
        std::function<void()> imprime;
    } casos[] = {
        {"listado detenido", "Proceso cancelado",
         [&] {
             EscapeEnEjecucion escape(&listado, 1);
             imprime_listado();
         }},
        {"impresora que ya no existe", "No existe",
         [&] {
             fija_dialogo_impresora([](const PeticionImpresora&) -> std::optional<EleccionImpresora> {
                 EleccionImpresora e;
                 e.impresora = "Retirada";
                 return e;
             });
             EXPECT_FALSE(dialogo_impresora(0));
             fija_dialogo_impresora({});
         }},
    };
    int trabajos = 0;
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        mensajes.limpia();
        mensajes.cuando = c.cuando;
        mensajes.entretanto = [&] { imprime_otra_ventana(); };
        c.imprime();
        EXPECT_EQ(mensajes.textos_mostrados().size(), 1) << mensajes.textos_mostrados().join("|").toStdString();
        EXPECT_TRUE(mensajes.textos_mostrados().front().contains(c.cuando));
        ASSERT_TRUE(cups.espera_trabajos(cola, ++trabajos));
        EXPECT_EQ(nombres_trabajos(cola).value(trabajos - 1), "Otra ventana");
    }
}

}  // namespace
}  // namespace tarnex::pruebas
