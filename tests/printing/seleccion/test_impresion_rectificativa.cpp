// A sales rectifying invoice printed to PDF through the print selection, the way its window hands
// it over (its header table and its number), and read back.

#include "../impresion/ImpresionPrueba.h"

#include "core/platform/modRutinasAPI.h"
#include "printing/seleccion/frmImprimirDocumentos.h"

#include <QProcess>
#include <QUrl>

namespace tarnex::pruebas {
namespace {

class ImpresionRectificativa : public PruebaImpresion {
protected:
    void SetUp() override {
        PruebaImpresion::SetUp();
        auto f = formato_de(12, "Facturas Rectificativas de Venta");
        pon(f, formatos::Banda::Cabecera, item("Razon Social", 2, 1));
        // This field refers to the rectified invoice, so the test can look for a number other than
        // the document's own.
        pon(f, formatos::Banda::Cabecera, item("facOriginal", 2, 2));
        guarda(f);
        inserta("Clientes", {{"Codigo", 1}, {"Razon Social", "Alfa SL"}});
        // The name differs from the client record's "Alfa SL", and 1300005 from the document
        // number 1300001, so each text found in the PDF can only come from this header row.
        inserta("Cabecera Facturas Rectificativas de Venta",
                {{"Numero", 1300001}, {"Fecha", QDate(2024, 3, 15)}, {"Cliente", 1}, {"Moneda", 2},
                 {"Razon Social", "Devoluciones Alfa"}, {"facOriginal", 1300005}});
        linea("Facturas Rectificativas de Venta", 1300001, 1,
              {{"Articulo", "A1"}, {"Descripcion", "Devuelto"}, {"Cantidad", 3.0}, {"Precio", 40.0}, {"IVA", 21.0}});
        // Records the path in place of opening the file on the desktop. The function holds a
        // pointer to this fixture, so TearDown has to remove it before the fixture goes away.
        fija_apertura_escritorio([this](const QUrl& u) {
            abiertos << u.toLocalFile();
            return true;
        });
    }
    void TearDown() override {
        fija_apertura_escritorio({});
        PruebaImpresion::TearDown();
    }
    QStringList abiertos;
};

}  // namespace

TEST_F(ImpresionRectificativa, ThePdfOfTheOneShownReadsBack) {
    seleccion::frmImprimirDocumentos w;
    w.setTabla("Cabecera Facturas Rectificativas de Venta");
    w.setCodigoRegistro("1300001");
    w.show();
    w.crear_pdf();
    // Stops here unless one file was opened, because the next step indexes the list; the messages
    // shown explain a failure.
    ASSERT_EQ(abiertos.size(), 1) << msg.textos_mostrados().join("|").toStdString();
    QProcess p;
    // The dash makes pdftotext write to standard output, which is read below.
    p.start("pdftotext", {abiertos[0], "-"});
    ASSERT_TRUE(p.waitForFinished(30000));
    const QString texto = QString::fromUtf8(p.readAllStandardOutput());
    EXPECT_TRUE(texto.contains("Devoluciones Alfa")) << texto.toStdString();
    EXPECT_TRUE(texto.contains("1300005")) << texto.toStdString();
}

}  // namespace tarnex::pruebas
