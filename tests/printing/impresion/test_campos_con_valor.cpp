// Every named field group of a document's header printed with a value: the supplier's data, the
// employee's, job type's, agent's and payment method's names, each on the paper of every kind that
// offers it, printed by the program's printer into a PDF and read back with pdftotext, and in the
// document's HTML rendering.

#include "ImpresionPrueba.h"

#include "printing/document_printer/ImpresionDocumento.h"
#include "printing/formatos/FormatosDocumentos.h"
#include "printing/html/DocumentoHtml.h"

#include <gtest/gtest.h>

namespace tarnex::pruebas {
namespace {

using formatos::Banda;

// Fixture that turns a list of header field names into printed text. A case inserts its record,
// then impreso() builds a fresh format holding just those fields and prints the record through it.
class CamposConValor : public PruebaImpresion {
protected:
    // The base fixture is set up first. The dialog answer and the records holding the expected
    // names must be in place before a case prints, because the documents carry only the codes of
    // those records.
    void SetUp() override {
        PruebaImpresion::SetUp();
        dialogo_acepta(true);
        inserta_fichas_con_valor();
    }

    // The record `numero` of kind `fichero` printed with one header item per name, each on its
    // own row, by the program's printer into a PDF: its text.
    QString impreso(const QString& fichero, qint32 numero, const QStringList& campos, QString* html = nullptr) {
        // Static, so the code keeps rising across calls: the first print uses format 801 and
        // cabecera801.pdf, the next 802. No call can read back a format or PDF left by an earlier
        // one.
        static qint32 codigo = 800;
        auto f = formato_de(++codigo, fichero);
        // Rows are 0.6 apart so that the values do not overprint each other; the longest list, 13
        // fields, runs from 0.5 to 7.7.
        double y = 0.5;
        for (const QString& c : campos) {
            pon(f, Banda::Cabecera, item(c, 1, y, 9));
            y += 0.6;
        }
        // The print and the HTML rendering below receive only the format's code, so the format
        // must be stored before either runs.
        guarda(f);
        const QString pdf = imprime_en_pdf(QStringLiteral("cabecera%1.pdf").arg(codigo));
        const impresion::ResultadoImpresion r = impresion::imprime_documento_formato(codigo, numero, false);
        // EXPECT rather than ASSERT, because a fatal assertion can only return from a void
        // function and this one returns the text.
        EXPECT_TRUE(r.impreso()) << fichero.toStdString();
        if (html) {
            // When no lines come back the HTML is left empty, so every value check on it fails
            // with its field name instead of dereferencing nothing.
            const auto lineas = impresion::lineas_documento_html(codigo, numero, false, false);
            *html = lineas ? lineas->join('\n') : QString();
        }
        return texto_pdf(pdf);
    }
};

// Paired by position with ValoresProveedor: entry i there is the text expected for field i here.
// Adding a field means adding its value at the same index.
const QStringList Proveedor = {"Razon Social Proveedor", "Domicilio Proveedor", "Codigo Postal Proveedor",
                               "Poblacion Proveedor",    "Provincia Proveedor", "Pais Proveedor",
                               "Telefono 1 Proveedor",   "Telefono 2 Proveedor", "Fax Proveedor",
                               "E-Mail Proveedor",       "Web Proveedor",       "NIF Proveedor"};
// No value is contained in another one, so finding one of them in the text cannot stand in for a
// different field that came out empty.
const QStringList ValoresProveedor = {"Suministros Ibaizabal SA", "Calle Mayor 3", "08001", "Barakaldo",
                                      "Bizkaia", "Espana", "944000111", "944000222", "944000333",
                                      "ventas@ibaizabal.es", "www.ibaizabal.es", "A48000001"};

// Each row of the table is one kind of document: its record is inserted, printed with the listed
// fields, and each expected value is searched for in both the PDF text and the HTML.
TEST_F(CamposConValor, EveryHeaderGroupPrintsItsValueOnEachKindThatOffersIt) {
    struct Caso {
        QString fichero;
        QVariantMap cabecera;  // the record's own columns besides its number
        QStringList campos, valores;
        // Column that takes the record's number. Rows whose table names it otherwise override it
        // as the last initializer, such as "Numero Parte" or "Numero Pago".
        QString clave = QStringLiteral("Numero");
    };
    // Only codes are stored here. Supplier 7 and payment method 3 have to lead to the names
    // expected in the rows below, so these codes must match the records inserted in SetUp().
    const QVariantMap compra{{"Fecha", QDate(2026, 3, 5)}, {"Proveedor", 7}, {"Forma de Pago", 3}, {"Moneda", 2}};
    const QVariantMap venta{{"Fecha", QDate(2026, 3, 5)}, {"Representante", 6}, {"Forma de Pago", 3}, {"Moneda", 2}};
    const std::vector<Caso> casos = {
        {"Pedidos a Proveedores", compra, Proveedor + QStringList{"Nombre Forma de Pago"},
         ValoresProveedor + QStringList{"Giro a 30 dias"}},
        {"Albaranes de Compra", compra, Proveedor, ValoresProveedor},
        {"Facturas de Compra", compra, Proveedor + QStringList{"Nombre Forma de Pago"},
         ValoresProveedor + QStringList{"Giro a 30 dias"}},
        {"Notas de Compra", compra, Proveedor, ValoresProveedor},
        {"Facturas Rectificativas de Compra", compra, Proveedor, ValoresProveedor},
        {"Partes de Trabajo",
         {{"Fecha", QDate(2026, 3, 5)}, {"Empleado", 4}, {"Tipo de Trabajo", 5}},
         {"Nombre Empleado", "Nombre Tipo de Trabajo"},
         {"Miren Etxeberria", "Fontaneria urgente"},
         "Numero Parte"},
        {"Facturas de Venta", venta, {"Nombre Representante", "Nombre Forma de Pago"}, {"Jon Agirre", "Giro a 30 dias"}},
        {"Albaranes de Venta", venta, {"Nombre Representante", "Nombre Forma de Pago"}, {"Jon Agirre", "Giro a 30 dias"}},
        {"Presupuestos de Venta", venta, {"Nombre Representante"}, {"Jon Agirre"}},
        {"Partes de Asistencia", {{"Fecha Aviso", QDate(2026, 3, 5)}, {"Forma de Pago", 3}, {"Moneda", 2}},
         {"Nombre Forma de Pago"}, {"Giro a 30 dias"}},
        // The payments: the supplier's data, the agent's and the employee's names.
        {"Pagos a Proveedores", {{"Proveedor", 7}, {"Importe", 10.0}, {"Moneda", 2}}, Proveedor, ValoresProveedor},
        {"Pagos a Representantes", {{"Representante", 6}, {"Importe", 10.0}, {"Moneda", 2}}, {"Nombre Representante"},
         {"Jon Agirre"}, "Numero Pago"},
        {"Pagos a Empleados", {{"Empleado", 4}, {"Importe", 10.0}, {"Moneda", 2}}, {"Nombre Empleado"},
         {"Miren Etxeberria"}, "Numero Pago"},
        {"Pagos de Notas de Compra", {{"Proveedor", 7}, {"Importe", 10.0}, {"Moneda", 2}}, Proveedor, ValoresProveedor,
         "Numero Pago"},
    };
    // Incremented before use, so the first record is 2600002 and each kind gets a number of its
    // own.
    qint32 numero = 2600001;
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.fichero.toStdString());
        const formatos::TipoDocumento* tipo = formatos::tipo_documento(c.fichero);
        // Fatal, since the table name is read through this pointer a few lines below; it also ends
        // the whole test, not just this row.
        ASSERT_NE(tipo, nullptr);
        QVariantMap fila = c.cabecera;
        fila.insert(c.clave, ++numero);
        inserta(tipo->tabla, fila);
        QString html;
        const QString texto = impreso(c.fichero, numero, c.campos, &html);
        // Guards the loop below, which indexes both lists with the same i.
        ASSERT_EQ(c.campos.size(), c.valores.size());
        for (qsizetype i = 0; i < c.campos.size(); ++i) {
            EXPECT_TRUE(texto.contains(c.valores[i])) << c.campos[i].toStdString() << "\n" << texto.toStdString();
            EXPECT_TRUE(html.contains(c.valores[i])) << "HTML: " << c.campos[i].toStdString();
        }
    }
}

}  // namespace
}  // namespace tarnex::pruebas
