#include "PruebaStock.h"

#include "core/base/EstadoPrograma.h"
#include "core/widgets/RegistroVentanas.h"
#include "masters/articles/MovimientosStock.h"
#include "masters/articles/frmArticulosLotes.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QTableWidget>
#include <QTest>

namespace tarnex::pruebas {

namespace {

class VentanaLotes : public PruebaStock {
protected:
    void SetUp() override {
        PruebaStock::SetUp();
        borra_registro_ventanas();
        registra_ventana_articulos_lotes();
        articulo("A1");
        lote("A1", 1, "L1", {}, 12);
        lote("A1", 3, "L2", QDate(2026, 9, 30), 1.5);
        // No command opens it: by name, as a later command will.
        ventana.reset(qobject_cast<frmArticulosLotes*>(crea_ventana("frmArticulosLotes")));
        ASSERT_TRUE(ventana);
        fija_propiedad(ventana.get(), "ArticuloPadre", "A1");
        fija_propiedad(ventana.get(), "DescripcionPadre", "Tornillo");
        ventana->show();
        QApplication::processEvents();
        ASSERT_TRUE(msg.textos_mostrados().isEmpty())
            << msg.textos_mostrados().join("|").toStdString();
    }
    void TearDown() override {
        if (ventana) {
            msg.responde(Respuesta::No);
            ventana->close();
        }
        ventana.reset();
        borra_registro_ventanas();
        PruebaStock::TearDown();
    }
    QTableWidget* rejilla() { return ventana->findChild<QTableWidget*>("gridArticulos"); }
    QLineEdit* editor() { return ventana->findChild<QLineEdit*>("txtEdit"); }
    QString suma() { return ventana->findChild<QLabel*>("etiNombre7")->text(); }
    // Types into a cell and commits it with Enter.
    void escribe(int fila, int columna, const QString& texto) {
        rejilla()->setCurrentCell(fila, columna);
        rejilla()->setFocus();
        QTest::keyClicks(rejilla(), texto.left(1));
        QTest::keyClicks(editor(), texto.mid(1));
        QTest::keyClick(editor(), Qt::Key_Return);
    }

    std::unique_ptr<frmArticulosLotes> ventana;
};

TEST_F(VentanaLotes, CargaEditaYGuarda) {
    EXPECT_EQ(ventana->windowTitle(), "Lotes y Caducidad del Artículo A1 - Tornillo");
    EXPECT_EQ(ventana->filas(), (std::vector<FilaLinea>{{"L1", "", "12,00", ""},
                                                       {"L2", "30-09-2026", "1,50", ""}}));
    EXPECT_EQ(suma(), "13,50");
    EXPECT_FALSE(ventana->guardar_activo());

    escribe(0, 2, "2.5");   // a point is the decimal comma
    EXPECT_EQ(suma(), "4,00");
    EXPECT_TRUE(ventana->modificado());
    EXPECT_TRUE(ventana->guardar_activo());
    escribe(1, 1, "31-02-2024");
    EXPECT_EQ(msg.textos_mostrados(), QStringList{"Fecha incorrecta."});
    msg.limpia();
    QTest::keyClick(editor(), Qt::Key_Escape);
    EXPECT_EQ(ventana->filas()[1][1], "30-09-2026");

    QTest::keyClick(rejilla(), Qt::Key_G, Qt::ControlModifier);
    EXPECT_TRUE(msg.textos_mostrados().isEmpty()) << msg.textos_mostrados().join("|").toStdString();
    EXPECT_EQ(lotes("A1"), (std::vector<Lote>{{1, "L1", {}, 2.5}, {2, "L2", QDate(2026, 9, 30), 1.5}}));
    EXPECT_FALSE(ventana->modificado());
}

TEST_F(VentanaLotes, NoPisaUnMovimientoPosteriorALaCarga) {
    escribe(0, 3, "nota");
    movimiento_lote(*bd, "A1", 5, "L1", {}, QString::fromLatin1(SentidoMenos));
    ventana->guardar();
    EXPECT_EQ(msg.textos_mostrados(),
              QStringList{QString::fromUtf8(TextoLineasCambiadas)});
    EXPECT_EQ(lotes("A1").front().cantidad, 7);
    EXPECT_TRUE(ventana->modificado());
}

TEST_F(VentanaLotes, CancelarEnLaPreguntaDeCierreConservaLaMarca) {
    QTest::keyClick(rejilla(), Qt::Key_N, Qt::ControlModifier);   // a new line marks it changed
    EXPECT_EQ(ventana->filas().size(), 3u);
    msg.responde(Respuesta::Cancelar);
    EXPECT_FALSE(ventana->close());
    EXPECT_TRUE(ventana->isVisible());
    EXPECT_TRUE(ventana->modificado());
    msg.limpia();
    msg.responde(Respuesta::No);
    EXPECT_TRUE(ventana->close());
    EXPECT_EQ(lotes("A1").size(), 2u);
    ventana.reset();
}

}  // namespace

}  // namespace tarnex::pruebas
