// Lists printed to real print queues: a CUPS scheduler of the test's own with two CUPS-PDF
// queues, as the firm's desktop has them.

#include "BaseDatosPrueba.h"
#include "Herramientas.h"
#include "PruebaTarnex.h"
#include "RespuestaInterfaz.h"
#include "ServidorCups.h"

#include "core/text/MensajesEstandar.h"
#include "core/widgets/ColaImpresion.h"
#include "core/widgets/Impresora.h"
#include "core/widgets/modSelImprimir.h"
#include "ui/controls/impresion/ImprimeLista.h"
#include "ui/controls/impresion/modRutinas34.h"

#include <QApplication>
#include <QFile>
#include <QProgressBar>
#include <QPushButton>
#include <QStandardItemModel>
#include <QTableWidget>
#include <QTest>
#include <QTreeView>
#include <functional>
#include <gtest/gtest.h>
#include <utility>

namespace tarnex::pruebas {
namespace {

class ColaListas : public PruebaTarnex {
protected:
    void SetUp() override {
        PruebaTarnex::SetUp();
        if (const QString por_que = cups.arranca(); !por_que.isEmpty())
            GTEST_SKIP() << "No CUPS scheduler could be started here: " << por_que.toStdString();
        salida = ruta("papel");
        oficina = cups.anade_cola("oficina", salida);
        almacen = cups.anade_cola("almacen", ruta("almacen"));
        ASSERT_FALSE(oficina.isEmpty());
        ASSERT_FALSE(almacen.isEmpty());
        instala_impresoras_del_sistema();
        Printer().reinicia();
        ASSERT_EQ(Printer().DeviceName(), oficina);
        crea_empresa();
        modelo.setHorizontalHeaderLabels({"Codigo", "Nombre"});
        vista.setModel(&modelo);
    }
    void TearDown() override {
        fija_dialogo_impresora({});
        fija_lista_impresoras_sistema({});
        Printer().reinicia();
        PruebaTarnex::TearDown();
    }
    void filas(int n) {
        modelo.setRowCount(n);
        for (int i = 0; i < n; ++i) {
            modelo.setItem(i, 0, new QStandardItem(QString::number(i + 1)));
            modelo.setItem(i, 1, new QStandardItem(QStringLiteral("Cliente %1").arg(i + 1)));
        }
    }
    // The search window's «Imprimir (F8)»: the list on the printer, no dialog.
    void imprime() { imprime_lista(&vista, "Buscar Clientes", false, {}, {}, {}, {}, true, true, false); }
    static QByteArray contenido(const QString& ruta) {
        QFile f(ruta);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

    ServidorCups cups;
    QString salida, oficina, almacen;
    QStandardItemModel modelo;
    QTreeView vista;
};

TEST_F(ColaListas, AListingCancelledHalfWaySendsNothingToTheQueue) {
    filas(20000);
    vista.show();
    const auto panel = [](const char* nombre) -> QWidget* {
        for (QWidget* t : QApplication::topLevelWidgets())
            if (t->objectName() == QLatin1String("frmProgreso") && t->isVisible())
                return t->findChild<QWidget*>(QString::fromLatin1(nombre));
        return nullptr;
    };
    // «Cancelar» once a part of the pages is drawn.
    EXPECT_GE(cancela_al_avanzar([&] { imprime(); },
                                 [&] { return qobject_cast<QPushButton*>(panel("cmdCancelar")); },
                                 [&] { return qobject_cast<QProgressBar*>(panel("pbProgreso")); }),
              1);
    EXPECT_EQ(msg.textos_mostrados(), QStringList{"Proceso cancelado. No se ha impreso la lista."});
    // A whole listing printed after it shows that the queue would have had the job.
    filas(3);
    imprime();
    ASSERT_TRUE(cups.espera_trabajos(oficina, 1));
    const auto trabajos = cups.trabajos(oficina);
    ASSERT_EQ(trabajos.size(), 1u);
    EXPECT_EQ(trabajos[0].nombre, "Buscar Clientes");
}

TEST_F(ColaListas, APrintWithoutTheDialogNeverWritesOverTheFileOfAnEarlierOne) {
    filas(3);
    // A grid printed to a file named in the dialog.
    const QString fichero = ruta("print.pdf");
    fija_dialogo_impresora([fichero](const PeticionImpresora& p) -> std::optional<EleccionImpresora> {
        EleccionImpresora e;
        e.impresora = p.impresora;
        e.fichero = fichero;
        return e;
    });
    QTableWidget rejilla(2, 1);
    rejilla.setItem(0, 0, new QTableWidgetItem("Tarea"));
    rejilla.setItem(1, 0, new QTableWidgetItem("Llamar"));
    ASSERT_TRUE(dialogo_impresora(0));
    imprime_rejilla(&rejilla, "Tareas", {}, {}, {}, {}, true, true);
    const QByteArray hecho = contenido(fichero);
    ASSERT_FALSE(hecho.isEmpty());
    EXPECT_TRUE(cups.trabajos(oficina).empty());

    // The user goes on to the search window and presses F8 there.
    vista.show();
    QTest::keyClick(&vista, Qt::Key_F8);
    imprime();
    EXPECT_TRUE(msg.textos_mostrados().isEmpty()) << msg.textos_mostrados().join("|").toStdString();
    EXPECT_EQ(contenido(fichero), hecho);
    ASSERT_TRUE(cups.espera_trabajos(oficina, 1));
    EXPECT_EQ(cups.pdfs(salida).size(), 1);
}

TEST_F(ColaListas, TheDialogsCopiesAndPageRangeAreForThePrintsOfItsCommand) {
    // A grid of several pages, printed after the dialog asked for two copies of pages 2 and 3.
    fija_dialogo_impresora([](const PeticionImpresora& p) -> std::optional<EleccionImpresora> {
        EleccionImpresora e;
        e.impresora = p.impresora;
        e.copias = 2;
        e.opciones_cola = {"page-ranges", "2-3"};
        return e;
    });
    QTableWidget rejilla(400, 1);
    for (int i = 0; i < 400; ++i) rejilla.setItem(i, 0, new QTableWidgetItem(QStringLiteral("Tarea %1").arg(i)));
    ASSERT_TRUE(dialogo_impresora(0));
    imprime_rejilla(&rejilla, "Tareas", {}, {}, {}, {}, true, true);
    ASSERT_TRUE(cups.espera_trabajos(oficina, 1));
    ASSERT_EQ(cups.pdfs(salida).size(), 1);
    EXPECT_EQ(paginas_pdf(cups.pdfs(salida)[0]).size(), 2);

    // The next print without the dialog: one copy of every page.
    filas(3);
    vista.show();
    QTest::keyClick(&vista, Qt::Key_F8);
    imprime();
    ASSERT_TRUE(cups.espera_trabajos(oficina, 2));
    const auto trabajos = cups.trabajos(oficina);
    ASSERT_EQ(trabajos.size(), 2u);
    EXPECT_EQ(trabajos[0].copias, 2);
    EXPECT_EQ(trabajos[1].copias, 1);
    EXPECT_EQ(paginas_pdf(cups.pdfs(salida).value(1)).size(), 1);
}

TEST_F(ColaListas, APrintToAQueueThatIsGoneOrAServiceThatIsDownSaysSo) {
    filas(3);
    ASSERT_TRUE(cups.borra(oficina));
    imprime();
    EXPECT_EQ(msg.textos_mostrados(), QStringList{QStringLiteral("No existe la impresora \"%1\".").arg(oficina)});
    EXPECT_TRUE(cups.pdfs(salida).isEmpty());
    EXPECT_TRUE(cups.trabajos(almacen).empty());

    // With the print service down there are printers still: the message says what is wrong,
    // for a print without the dialog and for the dialog.
    msg.limpia();
    cups.para();
    imprime();
    EXPECT_EQ(msg.textos_mostrados(), QStringList{"El servicio de impresión no responde."});
    msg.limpia();
    fija_dialogo_impresora([](const PeticionImpresora&) -> std::optional<EleccionImpresora> { return std::nullopt; });
    EXPECT_FALSE(dialogo_impresora(0));
    EXPECT_EQ(msg.textos_mostrados(), QStringList{"El servicio de impresión no responde."});
}

// The user picks the other queue in the print dialog, and it is deleted before «Imprimir».
TEST_F(ColaListas, AQueueDeletedWhileItsDialogIsOpenIsToldAndNothingIsPrinted) {
    filas(3);
    fija_dialogo_impresora([this](const PeticionImpresora&) -> std::optional<EleccionImpresora> {
        EXPECT_TRUE(cups.borra(almacen));
        EleccionImpresora e;
        e.impresora = almacen;
        return e;
    });
    // The list window's «Imprimir»: the dialog first, the list when it says so.
    if (dialogo_impresora(0)) imprime();
    EXPECT_EQ(msg.textos_mostrados(), QStringList{QStringLiteral("No existe la impresora \"%1\".").arg(almacen)});
    EXPECT_EQ(Printer().DeviceName(), oficina);
    EXPECT_TRUE(cups.trabajos(oficina).empty());
    EXPECT_TRUE(cups.pdfs(salida).isEmpty());
}

// The queue stops taking jobs while the listing is being drawn: the job, handed over whole at
// the end, is refused, and the user is told.
TEST_F(ColaListas, AJobTheQueueRefusesAtTheHandOverIsTold) {
    struct Lista : QStandardItemModel {
        std::function<void()> mutable al_leer;
        QVariant data(const QModelIndex& i, int rol) const override {
            if (rol == Qt::DisplayRole && i.row() == 1 && al_leer) std::exchange(al_leer, {})();
            return QStandardItemModel::data(i, rol);
        }
    } lista;
    lista.setHorizontalHeaderLabels({"Codigo"});
    for (int i = 1; i <= 3; ++i) lista.appendRow(new QStandardItem(QString::number(i)));
    vista.setModel(&lista);
    lista.al_leer = [this] { EXPECT_TRUE(cups.rechaza(oficina)); };
    imprime();
    EXPECT_EQ(msg.textos_mostrados(), QStringList{"La impresora no ha aceptado el trabajo de impresión."});
    EXPECT_TRUE(cups.trabajos(oficina).empty());
    EXPECT_TRUE(cups.pdfs(salida).isEmpty());
}

}  // namespace
}  // namespace tarnex::pruebas
