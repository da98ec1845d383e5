// The label fields that name a record's supplier, employee, job type, agent and payment method,
// printed with a value: by the printer engine into a PDF read back with pdftotext, and by the
// HTML engine into its sheet.

#include "EtiquetasPrueba.h"

#include "printing/etiquetas/MotorEtiquetas.h"
#include "printing/lienzo/LienzoPintor.h"

#include <QFile>
#include <QPrinter>
#include <gtest/gtest.h>

namespace tarnex::pruebas {
namespace {

// The fixture relies on inserta_fichas_con_valor for the supplier, employee, job type, agent and
// payment method that the test's records refer to by number.
class EtiquetasConValor : public PruebaEtiquetas {
protected:
    void SetUp() override {
        PruebaEtiquetas::SetUp();
        inserta_fichas_con_valor();
    }
};

TEST_F(EtiquetasConValor, EveryNamedGroupPrintsItsValueOnPaperAndInTheSheet) {
    struct Caso {
        QString fichero;
        QVariantMap registro;  // its key first among its columns
        QString clave;
        QStringList campos, valores;
    };
    // Each record holds just the numbers that lead to the named records, such as Proveedor 7 or
    // Empleado 4. `campos` and `valores` run in parallel: valores[i] is the text expected for
    // campos[i].
    const std::vector<Caso> casos = {
        {"Pagos a Proveedores",
         {{"Numero", 31}, {"Proveedor", 7}, {"Importe", 10.0}, {"Moneda", 2}},
         "31",
         {"Razon Social Proveedor", "Domicilio Proveedor", "Codigo Postal Proveedor", "Poblacion Proveedor",
          "Provincia Proveedor", "Pais Proveedor", "Telefono 1 Proveedor", "Telefono 2 Proveedor", "Fax Proveedor",
          "E-Mail Proveedor", "Web Proveedor", "NIF Proveedor"},
         {"Suministros Ibaizabal SA", "Calle Mayor 3", "08001", "Barakaldo", "Bizkaia", "Espana", "944000111",
          "944000222", "944000333", "ventas@ibaizabal.es", "www.ibaizabal.es", "A48000001"}},
        {"Partes de Trabajo",
         {{"Numero Parte", 32}, {"Empleado", 4}, {"Tipo de Trabajo", 5}},
         "32",
         {"Nombre Empleado", "Nombre Tipo de Trabajo"},
         {"Miren Etxeberria", "Fontaneria urgente"}},
        {"Clientes",
         {{"Codigo", 33}, {"Razon Social", "Cliente"}, {"Representante", 6}, {"Forma de Pago", 3}},
         "33",
         {"Nombre Representante", "Nombre Forma de Pago"},
         {"Jon Agirre", "Giro a 30 dias"}},
    };
    qint32 formato = 60;
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.fichero.toStdString());
        // Raised before use, so the formats are 61, 62 and 63 and each case has its own PDF name.
        ++formato;
        inserta(c.fichero, c.registro);
        // The label is enlarged to hold the longest case: twelve fields 0.7 apart put the last at
        // 0.2 + 0.7 x 11 = 7.9 cm, well inside 20.
        formato_etiqueta(formato, c.fichero, {{"Tamaño Etiqueta Ancho", 15.0}, {"Tamaño Etiqueta Alto", 20.0}});
        for (qsizetype i = 0; i < c.campos.size(); ++i)
            item(formato, static_cast<int>(i) + 1, c.campos[i], 0.5, 0.2 + 0.7 * static_cast<double>(i));

        const QString pdf = ruta(QStringLiteral("etiqueta%1.pdf").arg(formato));
        {
            // The block ends the canvas and then the printer it draws on before pdftotext opens
            // the file.
            auto impresora = impresora_pdf(pdf);
            impresion::LienzoPintor l(*impresora);
            ASSERT_TRUE(impresion::imprime_etiqueta(l, formato, c.clave, 1, 1, false));
            ASSERT_TRUE(l.EndDoc());
        }
        const QString papel = texto_pdf(pdf);
        // etiqueta_html returns the path of the sheet it wrote, which is opened directly.
        QFile html(impresion::etiqueta_html(formato, c.clave, 1, 1, false, 1, true));
        ASSERT_TRUE(html.open(QIODevice::ReadOnly));
        // The expected values are plain ASCII, so reading the bytes as Latin-1 finds them
        // unchanged.
        const QString hoja = QString::fromLatin1(html.readAll());
        for (qsizetype i = 0; i < c.campos.size(); ++i) {
            EXPECT_TRUE(papel.contains(c.valores[i])) << c.campos[i].toStdString() << "\n" << papel.toStdString();
            EXPECT_TRUE(hoja.contains(c.valores[i])) << c.campos[i].toStdString();
        }
    }
}

}  // namespace
}  // namespace tarnex::pruebas
