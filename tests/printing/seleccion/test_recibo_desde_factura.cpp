// «Imprimir Recibo» of the sales invoice window: the receipt chosen in its dues list printed by the
// print selection it opens, into a PDF read back with pdftotext.

#include "../impresion/ImpresionPrueba.h"
#include "RespuestaInterfaz.h"

#include "core/base/EstadoPrograma.h"
#include "core/widgets/RegistroVentanas.h"
#include "documents/ventas/frmFacVentas.h"
#include "printing/seleccion/frmImprimirDocumentos.h"

#include <QApplication>
#include <QPointer>
#include <QPushButton>
#include <QTreeView>

namespace tarnex::pruebas {
namespace {

// Sets up one invoice with two pending receipts that differ in number and due date only, so that a
// mix-up between them shows in the printed text.
class ReciboDesdeFactura : public PruebaImpresion {
protected:
    void SetUp() override {
        PruebaImpresion::SetUp();
        dialogo_acepta(true);
        // The invoice window gets its print selection through this registry, so the entry must
        // exist before the button is pressed.
        registra_ventana("frmImprimirDocumentos", [] { return new seleccion::frmImprimirDocumentos; });
        auto f = formato_de(20, "Recibos de Clientes");
        pon(f, formatos::Banda::Cabecera, item("Numero", 2, 1));
        pon(f, formatos::Banda::Cabecera, item("Razon Social Cliente", 2, 2));
        pon(f, formatos::Banda::Cabecera, item("Importe", 2, 3));
        pon(f, formatos::Banda::Cabecera, item("Importe en Letra", 2, 4));
        pon(f, formatos::Banda::Cabecera, item("Vencimiento", 2, 5));
        guarda(f);
        inserta("Clientes", {{"Codigo", 9}, {"Razon Social", "Talleres Nueve SL"}});
        factura(2600003, {{1, 1234.5}}, {{"Cliente", 9}, {"Fecha", QDate(2026, 1, 10)}});
        int n = 0;
        // The two amounts add up to the invoice's 1234.50. The counter moves the month: receipt
        // 130 falls due on 10 February 2026 and 131 on 10 March 2026.
        for (const auto& [numero, importe] : std::vector<std::pair<int, double>>{{130, 617.25}, {131, 617.25}})
            inserta("Recibos de Clientes", {{"Numero", numero}, {"Factura", 2600003}, {"Cliente", 9},
                                            {"Importe", importe}, {"Moneda", 2}, {"Estado", "Pendiente"},
                                            {"Vencimiento", QDate(2026, 2 + n++, 10)}});
    }
    void TearDown() override {
        // Deleting one window may delete others of the list: each is held by a guard first.
        QList<QPointer<QWidget>> abiertas;
        for (QWidget* w : QApplication::topLevelWidgets())
            if (qobject_cast<seleccion::frmImprimirDocumentos*>(w)) abiertas << w;
        // A guard turns null when its window has already been destroyed, and deleting null does
        // nothing.
        for (const QPointer<QWidget>& w : abiertas) delete w.data();
        borra_registro_ventanas();
        PruebaImpresion::TearDown();
    }
};

TEST_F(ReciboDesdeFactura, ThePressedButtonPrintsTheChosenReceipt) {
    frmFacVentas factura_ventana;
    factura_ventana.NombreDocumento = "Facturas de Venta";
    factura_ventana.setCodigoBusqueda("2600003");
    factura_ventana.show();
    EXPECT_TRUE(atiende_lo_pendiente());
    QTreeView* lista = factura_ventana.recibos();
    ASSERT_EQ(lista->model()->rowCount(), 2);
    // Row 1 is the second receipt, 131. Choosing it and not the first proves that the button
    // follows the current row.
    lista->setCurrentIndex(lista->model()->index(1, 0));

    auto* boton = factura_ventana.findChild<QPushButton*>("btnImprimirRecibo");
    ASSERT_NE(boton, nullptr);
    boton->click();
    // From here the variable shares its name with the namespace. A name before :: is looked up
    // only among namespaces and types, so the qualified class name below still resolves.
    seleccion::frmImprimirDocumentos* seleccion = nullptr;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* s = qobject_cast<seleccion::frmImprimirDocumentos*>(w)) seleccion = s;
    ASSERT_NE(seleccion, nullptr) << msg.textos_mostrados().join("|").toStdString();
    EXPECT_EQ(seleccion->tabla(), "Recibos de Clientes");
    EXPECT_EQ(seleccion->codigoRegistro(), "131");

    // The PDF target is set before printing starts, and the same path is read afterwards.
    const QString pdf = imprime_en_pdf("recibo.pdf");
    seleccion->txtNCopias->setText("1");
    seleccion->imprimir();
    const QString texto = texto_pdf(pdf);
    // Values of receipt 131 as printed: 617.25 appears with a decimal comma and 10 March 2026 as
    // day-month-year.
    for (const char* esperado : {"131", "Talleres Nueve SL", "617,25", "10-03-2026"})
        EXPECT_TRUE(texto.contains(QString::fromUtf8(esperado))) << esperado << "\n" << texto.toStdString();
    // The whole part of 617.25 in Spanish words; the wording of the cents is left unchecked.
    EXPECT_TRUE(texto.contains("SEISCIENTOS DIECISIETE")) << texto.toStdString();
    // The due date of receipt 130. The amount could not tell the two apart, since both are 617.25.
    EXPECT_FALSE(texto.contains("10-02-2026")) << "the other receipt";
}

}  // namespace
}  // namespace tarnex::pruebas
