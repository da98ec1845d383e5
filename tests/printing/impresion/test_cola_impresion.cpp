// Documents printed to a real print queue: a CUPS scheduler of the test's own with a CUPS-PDF
// queue, what the queue received read back from the PDF it wrote and from its job list.

#include "ColaCupsPrueba.h"

#include "core/text/MensajesEstandar.h"
#include "core/widgets/ColaImpresion.h"
#include "core/widgets/Impresora.h"
#include "core/widgets/modSelImprimir.h"
#include "printing/seleccion/frmImprimirDocumentos.h"

#include <QImage>
#include <QPrinter>
#include <QLineEdit>
#include <QProcess>

namespace tarnex::pruebas {
namespace {

using formatos::Banda;

class ColaDocumentos : public PruebaColaCups {
protected:
    void SetUp() override {
        PruebaColaCups::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        bd->Execute("UPDATE [Datos Empresa] SET [Razon Social] = ?", {"Ferretería Sol, S.L."});
        inserta("Clientes", {{"Codigo", 1}, {"Razon Social", "Alfa SL"}});
        // An issued cash invoice.
        factura(2400001, {{1, 10}},
                {{"Cliente", 1}, {"Razon Social", "Alfa SL"}, {"SerieE", "F26"}, {"NumeroE", 1}});
        // The letterhead in black at the top; the footer ends with a grey text, the last thing
        // each copy draws.
        auto f = formato_de(3, "Facturas de Venta");
        pon(f, Banda::Cabecera, item("Razon Social Empresa", 2, 1, 20, {{"Negrita", true}}));
        pon(f, Banda::Pie, item("Texto Fijo", 2, 6, 12, {{"Texto", "Gracias por su visita"}, {"Color", "Gris"}}));
        guarda(f);
    }
    void TearDown() override {
        fija_dialogo_impresora({});
        fija_lista_impresoras_sistema({});
        PruebaImpresion::TearDown();
    }

    // The print selection window of the invoice prints `copias` copies; the dialog confirms the
    // current printer with `copias_dialogo`.
    void imprime(int copias, int copias_dialogo = 1) {
        fija_dialogo_impresora([copias_dialogo](const PeticionImpresora& p) -> std::optional<EleccionImpresora> {
            EleccionImpresora e;
            e.impresora = p.impresora;
            e.copias = copias_dialogo;
            return e;
        });
        seleccion::frmImprimirDocumentos w;
        w.setTabla("Cabecera Facturas de Venta");
        w.setCodigoRegistro("2400001");
        w.show();
        w.txtNCopias->setText(QString::number(copias));
        w.imprimir();
    }

    // The darkest grey (0 black, 255 white) of the top 3.5 cm of page 1 of a PDF, where the
    // letterhead is the only thing drawn.
    static int membrete(const QString& pdf) {
        QProcess p;
        p.start("pdftoppm", {"-r", "100", "-gray", "-f", "1", "-l", "1", pdf});
        p.waitForFinished(60000);
        QImage pagina;
        pagina.loadFromData(p.readAllStandardOutput(), "PGM");
        int minimo = 255;
        for (int y = 0; y < std::min(pagina.height(), 138); ++y)
            for (int x = 0; x < pagina.width(); ++x) minimo = std::min(minimo, qGray(pagina.pixel(x, y)));
        return minimo;
    }

};

TEST_F(ColaDocumentos, EveryCopyReachesTheQueueWithItsNameAndABlackLetterhead) {
    imprime(2);
    EXPECT_TRUE(msg.textos_mostrados().isEmpty()) << msg.textos_mostrados().join("|").toStdString();
    ASSERT_TRUE(cups.espera_trabajos(cola, 2));
    const auto trabajos = cups.trabajos(cola);
    ASSERT_EQ(trabajos.size(), 2u);
    for (const auto& t : trabajos) {
        EXPECT_EQ(t.nombre, "Factura F26 - 1");
        EXPECT_EQ(t.estado, "completed");
        EXPECT_EQ(t.copias, 1);
    }
    const QStringList pdfs = cups.pdfs(salida);
    ASSERT_EQ(pdfs.size(), 2);
    // The second copy starts where the first left its grey footer: still black.
    for (const QString& pdf : pdfs) EXPECT_LT(membrete(pdf), 60) << pdf.toStdString();
}

TEST_F(ColaDocumentos, TheDialogsCopiesGoWithTheJob) {
    imprime(1, 3);
    ASSERT_TRUE(cups.espera_trabajos(cola, 1));
    const auto trabajos = cups.trabajos(cola);
    ASSERT_EQ(trabajos.size(), 1u);
    EXPECT_EQ(trabajos[0].copias, 3);
}

TEST_F(ColaDocumentos, AQueueThatRefusesJobsIsToldAndNothingIsPrinted) {
    ASSERT_TRUE(cups.rechaza(cola));
    imprime(2);
    // One message for the run: the second copy is not tried.
    EXPECT_EQ(msg.textos_mostrados(), QStringList{"La impresora no ha aceptado el trabajo de impresión."});
    EXPECT_TRUE(cups.trabajos(cola).empty());
    EXPECT_TRUE(cups.pdfs(salida).isEmpty());
}

}  // namespace
}  // namespace tarnex::pruebas
