// The function keys that the document window and its line grid share, pressed for real in the
// invoice window: the window's key preview sees them first, the grid or its cell editor ends them,
// so each acts once.

#include "RespuestaInterfaz.h"
#include "PruebaLineas.h"

#include "core/text/Formato.h"
#include "core/widgets/RegistroVentanas.h"
#include "documents/lineas/RejillaLineas.h"
#include "documents/ventas/frmFacVentas.h"

#include <QApplication>
#include <QFrame>
#include <QLineEdit>
#include <QTabWidget>
#include <QTest>
#include <QTreeView>

namespace tarnex::pruebas {
namespace {

int recibos_abiertos = 0;

class TeclasRejilla : public PruebaLineas {
protected:
    void SetUp() override {
        PruebaLineas::SetUp();
        registra_ventana("frmRecibosPagos", [] {
            ++recibos_abiertos;
            auto* r = new QWidget;
            r->setAttribute(Qt::WA_DeleteOnClose);
            return r;
        });
        recibos_abiertos = 0;
        articulo("A", "Artículo A", {{"PVP 1", 40.0}, {"Tipo Impuesto", 1}, {"Stock", 10.0}});
        fila("Clientes", {{"Codigo", 7}, {"Razon Social", "Cliente Siete"}});
        documento("Facturas de Venta", 2600001, {{"Fecha", QDate(2026, 1, 10)}, {"Cliente", 7}},
                  {{"A", 1, 10, 0, 21}});
        fila("Recibos de Clientes",
             {{"Numero", 1}, {"Factura", 2600001}, {"Importe", 12.1}, {"Estado", "Pendiente"}});
    }
    void TearDown() override {
        w.reset();
        borra_registro_ventanas();
        PruebaLineas::TearDown();
    }
    void abre() {
        w = std::make_unique<frmFacVentas>();
        w->NombreDocumento = "Facturas de Venta";
        w->setCodigoBusqueda("2600001");
        w->show();
        EXPECT_TRUE(atiende_lo_pendiente());
        g = w->rejilla();
        ASSERT_EQ(w->recibos()->model()->rowCount(), 1);
    }
    // The cursor on the quantity of line 1, the grid focused; with the editor open on "3".
    void en_cantidad(bool editor) {
        g->lineas().fija_cursor(1, col::Cantidad);
        g->setFocus();
        if (editor) QTest::keyClick(g, Qt::Key_3);
        ASSERT_EQ(g->Pic1()->isVisible(), editor);
    }
    void pulsa(Qt::Key k) { QTest::keyClick(QApplication::focusWidget(), k); }
    int preguntas() const {
        int n = 0;
        for (const auto& r : msg.registro()) n += r.tipo == MensajesGuionizados::Tipo::Texto;
        return n;
    }

    std::unique_ptr<frmFacVentas> w;
    RejillaLineas* g = nullptr;
};

TEST_F(TeclasRejilla, EachKeyActsOnceFromTheGridAndFromItsEditor) {
    for (bool editor : {false, true}) {
        SCOPED_TRACE(editor ? "editor" : "grid");
        abre();
        auto* lista = w->findChild<QTabWidget*>("tabLista");

        // F6: the window opens the selected receipt, once.
        en_cantidad(editor);
        pulsa(Qt::Key_F6);
        EXPECT_EQ(recibos_abiertos, 1);
        recibos_abiertos = 0;

        // F4 on the quantity: the grid asks for boxes, once; in the editor it has no search.
        msg.limpia();
        msg.responde_texto(std::nullopt);
        pulsa(Qt::Key_F4);
        EXPECT_EQ(preguntas(), editor ? 0 : 1);

        // F5: the window adds one line.
        const int filas = g->modelo().filas();
        pulsa(Qt::Key_F5);
        EXPECT_EQ(g->modelo().filas(), filas + 1);

        // F12: the list tab comes up and keeps the focus, not the hidden discount field; an open
        // edit is written back on the way.
        en_cantidad(editor);
        pulsa(Qt::Key_F12);
        EXPECT_EQ(lista->currentIndex(), 1);
        QWidget* foco = QApplication::focusWidget();
        ASSERT_NE(foco, nullptr);
        EXPECT_TRUE(lista->widget(1)->isAncestorOf(foco)) << foco->objectName().toStdString();
        EXPECT_EQ(g->lineas().texto(1, col::Cantidad), formatea(editor ? 3.0 : 1.0, formato::Cantidades));
        w->close();
    }
}

}  // namespace
}  // namespace tarnex::pruebas
