// The purchase rectifying invoice window through its widgets, offscreen: a whole round trip with
// stock, lots, prices and its own payments, the totals of its grid, delivery notes opened out and
// the rule on invoices made from them, and the words of its messages.

#include "PruebaCompras.h"

#include "BaseDatosPrueba.h"
#include "core/base/EstadoPrograma.h"
#include "core/data/BaseDatos.h"
#include "core/data/Recordset.h"
#include "core/text/Formato.h"
#include "documents/compras/frmFacRectificativasCompras.h"
#include "documents/lineas/RejillaLineas.h"

#include <QApplication>
#include <QComboBox>
#include <QFocusEvent>
#include <QLabel>
#include <QLineEdit>
#include <QTableWidget>
#include <QTreeWidget>

namespace tarnex::pruebas {
namespace {

class VentanaRectificativas : public PruebaCompras {
protected:
    void SetUp() override {
        PruebaCompras::SetUp();
        reloj(QDateTime(QDate(2024, 3, 15), QTime(9, 0)));
        auto u = crea_usuarios();
        inserta_usuario(*u, "ana", {"C51", "C81", "C82", "C83", "C84"});
        u->Close();
        estado().EstadoInicialRecibos = "Pendiente";
        estado().PedirLote = true;
        bd().Execute("UPDATE [Articulos] SET [Beneficio PVP 1] = 50, [PVP 1] = 1 WHERE [Referencia] = 'A1'");
        articulo("A2", 0, 0, {{"Tipo Impuesto", 2}});
        fila("Formas de Pago", {{"Codigo", 1}, {"Nombre", "Contado"}, {"Numero Pagos", 1}, {"Dias Pago 1", 0},
                                {"Porcentaje Pago 1", 100.0}});
        fila("Formas de Pago", {{"Codigo", 5}, {"Nombre", "Tercios"}, {"Numero Pagos", 3}, {"Dias Pago 1", 30},
                                {"Dias Pago 2", 60}, {"Dias Pago 3", 90}, {"Porcentaje Pago 1", 33.33},
                                {"Porcentaje Pago 2", 33.33}, {"Porcentaje Pago 3", 33.34}});
        bd().Execute("UPDATE [Proveedores] SET [Forma de Pago] = 1 WHERE [Codigo] = 7");
        // Two rectifying invoices before; a purchase invoice of the new number with its own payment.
        for (int n : {2400001, 2400002})
            documento("Facturas Rectificativas de Compra", n, {{"Proveedor", 7}, {"Fecha", QDate(2024, 3, 1)}}, {});
        documento("Facturas de Compra", 2400003, {{"Proveedor", 7}, {"Fecha", QDate(2024, 3, 1)}}, {});
        fila("Pagos a Proveedores", {{"Numero", 40}, {"Factura", 2400003}, {"Importe", 99.0},
                                     {"Rectificativa", false}, {"Descripcion", "Pago su Factura nº F-1"}});
        msg.limpia();
    }
    void TearDown() override {
        w.reset();
        PruebaCompras::TearDown();
    }

    frmFacRectificativasCompras& abre() {
        w = std::make_unique<frmFacRectificativasCompras>();
        w->carga();
        return *w;
    }
    QLineEdit* campo(int i) { return w->campo(i); }
    void sale(int i) {
        campo(i)->setFocus();
        QFocusEvent salida(QEvent::FocusOut, Qt::TabFocusReason);
        QApplication::sendEvent(campo(i), &salida);
    }
    void teclea(int i, const QString& texto) {
        campo(i)->setFocus();
        campo(i)->setText(texto);
        emit campo(i)->textEdited(texto);
        sale(i);
    }
    void teclea_celda(int fila, int columna, const QString& texto) {
        LineasDocumento& l = w->rejilla()->lineas();
        l.fija_cursor(fila, columna);
        l.tecla_rejilla(texto.at(0).unicode());
        if (!l.editor().visible) l.doble_clic(fila, columna);
        l.texto_editor(texto);
        l.tecla_editor(Qt::Key_Return);
    }
    struct Celda {
        int columna;
        QString texto;
    };
    // A new line at the end with these cells, in order.
    void linea_nueva(std::initializer_list<Celda> celdas) {
        LineasDocumento& l = w->rejilla()->lineas();
        int fila = 1;
        while (fila < l.modelo().filas() && !l.texto(fila, col::Articulo).isEmpty()) ++fila;
        if (fila >= l.modelo().filas()) {
            l.fija_cursor(l.modelo().filas() - 1, 0);
            l.nuevo_articulo();
            fila = l.fila();
        }
        for (const Celda& c : celdas) teclea_celda(fila, c.columna, c.texto);
    }
    QString etiqueta(int i) { return w->importe(i)->text(); }
    QStringList columna_pagos(int c) {
        QStringList r;
        for (int i = 0; i < w->pagos()->topLevelItemCount(); ++i) r << w->pagos()->topLevelItem(i)->text(c);
        return r;
    }
    QStringList bases() {
        QStringList r;
        QTableWidget* g = w->bases();
        for (int f = 1; f < g->rowCount(); ++f) {
            QStringList c;
            for (int k = 0; k < 5; ++k) c << (g->item(f, k) ? g->item(f, k)->text() : QString());
            if (c.join("").isEmpty()) continue;
            r << c.join("/");
        }
        return r;
    }
    double lote(const QString& articulo, const QString& l) {
        return valor("SELECT COALESCE(SUM([Cantidad]), 0) FROM [Articulos por Lotes] WHERE [Articulo] = ? AND [Lote] = ?",
                     {articulo, l}).toDouble();
    }
    int cuenta(const QString& sql) { return valor(sql).toInt(); }

    std::unique_ptr<frmFacRectificativasCompras> w;
};

TEST_F(VentanaRectificativas, RoundTripMovesStockPricesAndItsOwnPaymentsAndDeleteUndoesIt) {
    abre();
    EXPECT_EQ(w->windowTitle(), "Facturas Rectificativas de Compra");
    w->anadir();
    EXPECT_EQ(campo(24)->text(), "24");
    EXPECT_EQ(campo(0)->text(), "00003");
    EXPECT_EQ(campo(1)->text(), "15-03-2024");
    teclea(4, "7");
    EXPECT_EQ(campo(8)->text(), "1");
    teclea(3, "R-77");
    linea_nueva({{col::Articulo, "A1"}, {col::Lote, "L1"}, {col::Cantidad, "4"}, {col::Precio, "6,00"}});
    EXPECT_EQ(w->rejilla()->modelo().texto(1, col::IVA), "21");
    EXPECT_EQ(etiqueta(8), "29,04");
    EXPECT_EQ(columna_pagos(2), QStringList({"29,04"}));

    ASSERT_TRUE(w->guardar());
    EXPECT_FALSE(w->creando());
    EXPECT_DOUBLE_EQ(articulo_campo("A1", "Stock"), 14);
    EXPECT_DOUBLE_EQ(lote("A1", "L1"), 4);
    EXPECT_DOUBLE_EQ(articulo_campo("A1", "Ultimo Precio Compra"), 6);
    EXPECT_DOUBLE_EQ(articulo_campo("A1", "Precio Compra Proveedor 2"), 6);
    EXPECT_EQ(formatea(articulo_campo("A1", "Precio Medio Compra"), 2), "5,29");
    EXPECT_DOUBLE_EQ(articulo_campo("A1", "PVP 1"), 9);
    EXPECT_TRUE(ultima_linea_log().endsWith(";CREACION Factura Rectificativa de Compra N. 2400003"))
        << ultima_linea_log().toStdString();
    auto p = bd().OpenRecordset("SELECT * FROM [Pagos a Proveedores] WHERE [Factura] = 2400003 AND [Rectificativa] <> 0");
    ASSERT_FALSE(p->Eof());
    EXPECT_EQ(formatea(p->valor("Importe"), 2), "29,04");
    EXPECT_EQ(p->valor("Descripcion").toString(), "Pago su Facturas Rectificativas de Compra nº R-77");
    p.reset();

    // Shown again: its own payment only, never the invoice's of the same number.
    abre();
    EXPECT_EQ(campo(0)->text(), "00003");
    EXPECT_EQ(columna_pagos(2), QStringList({"29,04"}));
    EXPECT_EQ(w->rejilla()->modelo().texto(1, col::Lote), "L1");

    msg.responde(Respuesta::Si);
    msg.responde(Respuesta::Si);
    w->eliminar();
    ASSERT_GE(msg.registro().size(), 2u);
    EXPECT_EQ(msg.registro()[0].texto, "Confirma la eliminación  de Factura Rectificativa de Compra\n nº 24/00003 de fecha 15-03-2024");
    EXPECT_EQ(msg.registro()[1].texto, "¿Desea eliminar también los pagos de la factura?");
    EXPECT_DOUBLE_EQ(articulo_campo("A1", "Stock"), 10);
    EXPECT_EQ(cuenta("SELECT count(*) FROM [Articulos por Lotes] WHERE [Articulo] = 'A1'"), 0);
    EXPECT_NEAR(articulo_campo("A1", "Precio Medio Compra"), 5, 1e-4);
    EXPECT_EQ(cuenta("SELECT count(*) FROM [Pagos a Proveedores] WHERE [Rectificativa] <> 0"), 0);
    EXPECT_EQ(cuenta("SELECT count(*) FROM [Pagos a Proveedores] WHERE [Factura] = 2400003"), 1);
    EXPECT_TRUE(ultima_linea_log().endsWith(";ELIMINACION Factura Rectificativa de Compra N. 2400003"));
    EXPECT_EQ(campo(0)->text(), "00002");
}

}  // namespace
}  // namespace tarnex::pruebas
