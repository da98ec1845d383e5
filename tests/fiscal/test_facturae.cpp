/*
 * Turns invoices stored in the test database into Facturae XML files and checks what comes out:
 * the schema, the sums, single values by XPath, and the signature. Except for the lookup of public
 * bodies at the end of the first block, a test lays down a base invoice with factura_publica(),
 * alters rows or settings, calls GenerarFacturae(Numero) and reads the file back from disk. The
 * order matters, because the alterations are mostly UPDATEs that need the base rows to exist.
 * Tests that loop over cases share one database, so each round first empties the tables it uses. A
 * refused invoice must give a reason and no file, while a signing problem leaves the unsigned file
 * in place with a warning.
 */
#include "PruebaFacturae.h"

#include "core/base/EstadoPrograma.h"
#include "core/config/Configuracion.h"
#include "fiscal/facturae/Facturae.h"
#include "schema/ConfiguracionEmpresa.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonObject>
#include <functional>

namespace tarnex::pruebas {
namespace {

const QString Fac = "/*/Invoices/Invoice/";
const QString Linea1 = Fac + "Items/InvoiceLine[1]/";
const QString Tot = Fac + "InvoiceTotals/";

// Two separate checks: exit code 0 means the schema accepts the file, and an empty text from
// descuadre_facturae means its sums agree. Both are EXPECTs, so a failure is recorded and the
// calling test goes on to compare its values.
void valido(const QString& f) {
    const Salida v = valida_facturae(f);
    EXPECT_EQ(v.codigo, 0) << v.texto.toStdString();
    EXPECT_EQ(descuadre_facturae(f).toStdString(), "");
}

using PruebaDocumentoFacturae = PruebaFacturae;

TEST_F(PruebaDocumentoFacturae, LaFacturaDeUnOrganismoSaleEntera) {
    factura_publica();
    const ResultadoFacturae r = GenerarFacturae(Numero);
    ASSERT_TRUE(r.generada) << r.motivo.toStdString();
    EXPECT_EQ(r.fichero, fichero());
    valido(fichero());
    QFile f(fichero());
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // Read as raw bytes because XPath cannot tell in which order the namespace declarations were
    // written.
    const QByteArray texto = f.readAll();
    // The two namespace declarations, in that order, and nothing else on the root.
    EXPECT_TRUE(texto.contains("<fe:Facturae xmlns:ds=\"http://www.w3.org/2000/09/xmldsig#\" "
                               "xmlns:fe=\"http://www.facturae.gob.es/formato/Versiones/Facturaev3_2_2.xml\">"))
        << texto.left(300).toStdString();
    // XPath does not count namespace declarations as attributes, so the right answer is 0 even
    // with xmlns:ds and xmlns:fe on the root.
    EXPECT_EQ(x("count(/*/@*)"), "0");
    EXPECT_EQ(x("name(/*/*[1])") + "," + x("name(/*/*[2])"), "FileHeader,Parties");

    // The amounts follow from one line: 3 × 10 = 30.00, less 10 % (3.00) leaves 27.00; 21 % of
    // that is 5.67 and the total 32.67. Number formats are compared as text, so they count too:
    // the unit price has four decimals, the summary's rate is "21" but the line's is "21.00", and
    // totals that do not apply are "0.0".
    const std::vector<std::pair<QString, QString>> esperado = {
        {"/*/FileHeader/SchemaVersion", "3.2.2"},
        {"/*/FileHeader/Modality", "I"},
        {"/*/FileHeader/InvoiceIssuerType", "EM"},
        {"/*/FileHeader/Batch/BatchIdentifier", "F24 - 15"},
        {"/*/FileHeader/Batch/TotalInvoicesAmount/TotalAmount", "32.67"},
        {"/*/FileHeader/Batch/TotalOutstandingAmount/TotalAmount", "32.67"},
        {"/*/FileHeader/Batch/TotalExecutableAmount/TotalAmount", "32.67"},
        {"//SellerParty/TaxIdentification/PersonTypeCode", "F"},
        {"//SellerParty/TaxIdentification/TaxIdentificationNumber", "B00000034"},
        {"//SellerParty/Individual/Name", "Ana"},
        {"//SellerParty/Individual/SecondSurname", "Lopez"},
        {"//SellerParty/Individual/AddressInSpain/PostCode", "08001"},
        {"//BuyerParty/TaxIdentification/TaxIdentificationNumber", "P0800000B"},
        {"count(//BuyerParty/AdministrativeCentres/AdministrativeCentre)", "3"},
        {"//AdministrativeCentre[3]/RoleTypeCode", "03"},
        {"//AdministrativeCentre[1]/Name", "AYUNTAMIENTO DE EJEMPLO"},
        {"//AdministrativeCentre[1]/CentreDescription", "AYUNTAMIENTO DE EJEMPLO"},
        {"//BuyerParty/LegalEntity/CorporateName", "AYUNTAMIENTO DE PRUEBA"},
        {"//BuyerParty/LegalEntity/AddressInSpain/PostCode", "28001"},
        {Fac + "InvoiceHeader/InvoiceNumber", "15"},
        {Fac + "InvoiceHeader/InvoiceSeriesCode", "F24"},
        {Fac + "InvoiceHeader/InvoiceDocumentType", "FC"},
        {Fac + "InvoiceHeader/InvoiceClass", "OO"},
        {Fac + "InvoiceIssueData/IssueDate", "2024-03-15"},
        {Fac + "InvoiceIssueData/LanguageName", "es"},
        {Fac + "TaxesOutputs/Tax/TaxTypeCode", "01"},
        {Fac + "TaxesOutputs/Tax/TaxRate", "21"},
        {Fac + "TaxesOutputs/Tax/TaxableBase/TotalAmount", "27.00"},
        {Fac + "TaxesOutputs/Tax/TaxAmount/TotalAmount", "5.67"},
        {Tot + "TotalGrossAmount", "27.00"},
        {Tot + "TotalGeneralDiscounts", "0.0"},
        {Tot + "TotalGeneralSurcharges", "0.0"},
        {Tot + "TotalGrossAmountBeforeTaxes", "27.00"},
        {Tot + "TotalTaxOutputs", "5.67"},
        {Tot + "TotalTaxesWithheld", "0.0"},
        {Tot + "InvoiceTotal", "32.67"},
        {Tot + "TotalOutstandingAmount", "32.67"},
        {Tot + "TotalExecutableAmount", "32.67"},
        {Tot + "TotalReimbursableExpenses", "0.0"},
        {Linea1 + "ItemDescription", "Tornillo de acero"},
        {Linea1 + "Quantity", "3.00"},
        {Linea1 + "UnitOfMeasure", "01"},
        {Linea1 + "UnitPriceWithoutTax", "10.0000"},
        {Linea1 + "TotalCost", "30.00"},
        {Linea1 + "DiscountsAndRebates/Discount/DiscountReason", "Descuento Lineal"},
        {Linea1 + "DiscountsAndRebates/Discount/DiscountRate", "10.00"},
        {Linea1 + "DiscountsAndRebates/Discount/DiscountAmount", "3.00"},
        {Linea1 + "GrossAmount", "27.00"},
        {Linea1 + "TaxesOutputs/Tax/TaxRate", "21.00"},
        {Linea1 + "TaxesOutputs/Tax/TaxableBase/TotalAmount", "27.00"},
        {Linea1 + "TaxesOutputs/Tax/TaxAmount/TotalAmount", "5.67"},
    };
    for (const auto& [ruta, valor] : esperado) EXPECT_EQ(x(ruta).toStdString(), valor.toStdString()) << ruta.toStdString();
    // Without a certificate nothing is signed.
    EXPECT_FALSE(r.firmada);
    // Having no certificate is a normal setup and not a failure, so there must be no warning
    // either.
    EXPECT_TRUE(r.aviso_firma.isEmpty());
    EXPECT_FALSE(QFile::exists(firmado()));
}

// Each variant changes the invoice or the settings, then checks a few values; every file passes
// the schema and adds up.
TEST_F(PruebaDocumentoFacturae, Variantes) {
    struct Caso {
        const char* nombre;
        // Runs after the base invoice is in place and before the file is generated, so it can
        // change rows, add them or save settings.
        std::function<void(BaseDatos&)> prepara;
        std::vector<std::pair<QString, QString>> esperado;
    };
    // Makes a step that runs one statement. The text is captured by value because the step is
    // called later, when the string passed in here no longer exists.
    auto sql = [](const QString& s) { return [s](BaseDatos& bd) { bd.Execute(s); }; };
    // Figures start from the base invoice, 27.00 net and 5.67 tax. Prompt payment at 2 % takes
    // 0.54, leaving 26.46; its tax is 5.5566, written 5.56, and the total 32.02. Expenses of 12
    // and carriage of 8 raise the amount before taxes to 47.00 but carry no VAT, so the tax stays
    // 5.67 and the total is 52.67. With OrganoGestor empty there are two centres, and they keep
    // their own role codes 01 and 03 instead of being renumbered.
    const std::vector<Caso> casos = {
        {"legal person", [](BaseDatos&) { GuardarConfiguracion("face", "Persona", "Juridica"); },
         {{"//SellerParty/TaxIdentification/PersonTypeCode", "J"},
          {"//SellerParty/LegalEntity/CorporateName", "EMPRESA DE PRUEBAS SL"},
          {"count(//SellerParty/Individual)", "0"}}},
        {"two centres", sql("UPDATE [Cabecera Facturas de Venta] SET OrganoGestor = NULL"),
         {{"count(//AdministrativeCentre)", "2"},
          {"//AdministrativeCentre[1]/RoleTypeCode", "01"},
          {"//AdministrativeCentre[2]/RoleTypeCode", "03"}}},
        {"not a public body", sql("UPDATE [Cabecera Facturas de Venta] SET EntidadPublica = '0'"),
         {{"count(//AdministrativeCentres)", "0"}}},
        {"delivery note",
         [](BaseDatos& bd) {
             // The article code carries the note's number: ALBARAN2300007 stands for note 2300007,
             // and the file must list that note's rows in place of the single invoice line.
             bd.Execute("UPDATE [Lineas Facturas de Venta] SET Articulo = 'ALBARAN2300007', Descripcion = 'Albarán'");
             bd.Execute("INSERT INTO [Cabecera Albaranes de Venta] (Numero, Fecha, Cliente, Moneda) "
                        "VALUES (2300007, '2024-03-10', 12, 2)");
             // Row 2 gets a NULL description, and the quantities are 1, 2 and 2, so the checks can
             // tell the rows apart.
             for (int i = 1; i <= 3; ++i)
                 bd.Execute("INSERT INTO [Lineas Albaranes de Venta] (Numero, Linea, Descripcion, Cantidad, Precio, "
                               "Descuento, IVA) VALUES (2300007, ?, ?, ?, 10, 10, 21)",
                               {i, i == 2 ? QVariant() : QVariant("Pieza " + QString::number(i)), i == 1 ? 1 : 2});
         },
         // The row without a description carries an amount: it is written, or the file would
         // not add up to the invoice.
         {{"count(//InvoiceLine)", "3"}, {Linea1 + "ItemDescription", "Pieza 1"},
          {Fac + "Items/InvoiceLine[2]/ItemDescription", "-"},
          {Fac + "Items/InvoiceLine[3]/Quantity", "2.00"}}},
        {"prompt payment 2", sql("UPDATE [Cabecera Facturas de Venta] SET [Descuento PP] = 2"),
         {{Tot + "GeneralDiscounts/Discount/DiscountReason", "Descuento PP"},
          {Tot + "GeneralDiscounts/Discount/DiscountRate", "2.00"},
          {Tot + "GeneralDiscounts/Discount/DiscountAmount", "0.54"},
          {Tot + "TotalGrossAmount", "27.00"},
          {Tot + "TotalGeneralDiscounts", "0.54"},
          {Tot + "TotalGrossAmountBeforeTaxes", "26.46"},
          {Tot + "TotalTaxOutputs", "5.56"},
          {Tot + "InvoiceTotal", "32.02"}}},
        {"prompt payment 0.5", sql("UPDATE [Cabecera Facturas de Venta] SET [Descuento PP] = 0.5"),
         {{Tot + "GeneralDiscounts/Discount/DiscountRate", "0.50"}, {Tot + "TotalGrossAmount", "27.00"}}},
        {"surcharge and withholding",
         [](BaseDatos& bd) {
             // The surcharge is 5.2 % of 27.00 = 1.404, written 1.40, which takes the tax outputs
             // to 5.67 + 1.40 = 7.07. Withholding 15 % of 27.00 takes off 4.05, so the total is
             // 27.00 + 7.07 - 4.05 = 30.02.
             bd.Execute("UPDATE [Lineas Facturas de Venta] SET RE = 5.2");
             bd.Execute("UPDATE [Cabecera Facturas de Venta] SET Retencion = 15");
         },
         {{Fac + "TaxesOutputs/Tax/EquivalenceSurcharge", "5.20"},
          {Fac + "TaxesOutputs/Tax/EquivalenceSurchargeAmount/TotalAmount", "1.40"},
          {Tot + "TotalTaxOutputs", "7.07"},
          {Fac + "TaxesWithheld/Tax/TaxTypeCode", "04"},
          {Fac + "TaxesWithheld/Tax/TaxAmount/TotalAmount", "4.05"},
          {Tot + "TotalTaxesWithheld", "4.05"},
          {Tot + "InvoiceTotal", "30.02"}}},
        {"expenses and carriage", sql("UPDATE [Cabecera Facturas de Venta] SET Gastos = 12, Portes = 8"),
         {{Tot + "GeneralSurcharges/Charge[1]/ChargeReason", "Gastos"},
          {Tot + "GeneralSurcharges/Charge[1]/ChargeAmount", "12.00"},
          {Tot + "GeneralSurcharges/Charge[2]/ChargeReason", "Portes"},
          {Tot + "GeneralSurcharges/Charge[2]/ChargeAmount", "8.00"},
          {Tot + "TotalGeneralSurcharges", "20.00"},
          {Tot + "TotalGrossAmountBeforeTaxes", "47.00"},
          {Tot + "InvoiceTotal", "52.67"}}},
        {"two rates, tax code and references",
         [](BaseDatos& bd) {
             // The setting replaces the tax code wherever a tax is written: twice in the invoice's
             // summary (21 % and 10 %) and once in each of the three lines, which makes the five
             // codes counted below.
             GuardarConfiguracion("face", "Impuesto", "03");
             // A line priced at 0 is still written, and its 10 % rate still gets its own entry in
             // the summary.
             bd.Execute("INSERT INTO [Lineas Facturas de Venta] (Numero, Linea, Articulo, Descripcion, Cantidad, "
                           "Precio, IVA) VALUES (2400015, 2, 'A2', 'Libro', 1, 0, 10)");
             bd.Execute("INSERT INTO [Lineas Facturas de Venta] (Numero, Linea, Articulo, Descripcion, Cantidad, "
                           "Precio, IVA) VALUES (2400015, 3, 'A3', NULL, 1, 5, 21)");
             bd.Execute("UPDATE [Cabecera Facturas de Venta] SET ExpedienteFace = 'EXP-7', faceActPeriod = 1, "
                           "facePeriodIni = '2024-03-01', facePeriodFin = '2024-03-31', "
                           "faceAdditionalInformation = 'Contrato 4/2024'");
         },
         {{"count(" + Fac + "TaxesOutputs/Tax)", "2"},
          {Fac + "TaxesOutputs/Tax[2]/TaxRate", "10"},
          {"count(//TaxTypeCode[. = '03'])", "5"},
          // A line without a description that carries an amount goes under its article's code.
          {"count(//InvoiceLine)", "3"},
          {Fac + "Items/InvoiceLine[3]/ItemDescription", "A3"},
          {Fac + "Items/InvoiceLine[2]/UnitPriceWithoutTax", "0.0000"},
          {"count(" + Fac + "Items/InvoiceLine[2]/DiscountsAndRebates)", "0"},
          {"name(" + Fac + "InvoiceIssueData/*[last()])", "FileReference"},
          {Fac + "InvoiceIssueData/FileReference", "EXP-7"},
          {Fac + "InvoiceIssueData/InvoicingPeriod/EndDate", "2024-03-31"},
          {Fac + "LegalLiterals/LegalReference", "Contrato 4/2024"}}},
        {"names that XML escapes",
         sql("UPDATE [Cabecera Facturas de Venta] SET [Razon Social] = 'A <&\"''> B'"),
         {{"//BuyerParty/LegalEntity/CorporateName", "A <&\"'> B"}}},
    };
    // The cases share the database and the settings, so each round wipes what an earlier one may
    // have left. The delivery notes go too, because one case inserts a note of its own, and the
    // two "face" settings are emptied because a saved value would otherwise carry over into the
    // following cases.
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        bd->Execute("DELETE FROM [Cabecera Facturas de Venta]");
        bd->Execute("DELETE FROM [Lineas Facturas de Venta]");
        bd->Execute("DELETE FROM [Lineas Albaranes de Venta]");
        bd->Execute("DELETE FROM [Cabecera Albaranes de Venta]");
        GuardarConfiguracion("face", "Persona", "");
        GuardarConfiguracion("face", "Impuesto", "");
        factura_publica();
        // Has to come after factura_publica(): an UPDATE run on the emptied tables would change no
        // row, and the case would test the plain invoice.
        c.prepara(*bd);
        const ResultadoFacturae r = GenerarFacturae(Numero);
        // An ASSERT leaves the whole test, so the cases after the first invoice that cannot be
        // generated do not run; the trace holds the name of the one that stopped it.
        ASSERT_TRUE(r.generada) << r.motivo.toStdString();
        valido(fichero());
        for (const auto& [ruta, valor] : c.esperado)
            EXPECT_EQ(x(ruta).toStdString(), valor.toStdString()) << ruta.toStdString();
    }
}

TEST_F(PruebaDocumentoFacturae, LoQueNoSePuedeEnviarNoSeEscribe) {
    struct Caso {
        const char* nombre;
        const char* sql;
        // A fragment that the reason must contain, not the full message. It is decoded as UTF-8
        // below because several fragments have accented letters.
        const char* motivo;
    };
    // Each statement spoils one thing in an invoice that is otherwise accepted, so the reason can
    // be tied to it. The file reference is 21 characters long, client 99 and delivery note 2399999
    // are not set up here, and the quantity 'tres' is a word where a number is needed.
    const Caso casos[] = {
        {"not issued", "UPDATE [Cabecera Facturas de Venta] SET SerieE = NULL, NumeroE = NULL", "no está emitida"},
        {"no client", "UPDATE [Cabecera Facturas de Venta] SET Cliente = 99", "cliente 99"},
        {"file reference too long", "UPDATE [Cabecera Facturas de Venta] SET ExpedienteFace = '123456789012345678901'",
         "FileReference"},
        {"public body without centres",
         "UPDATE [Cabecera Facturas de Venta] SET OficinaContable = '', OrganoGestor = NULL, UnidadTramitadora = NULL",
         "ningún centro"},
        {"no lines", "DELETE FROM [Lineas Facturas de Venta]", "no tiene líneas"},
        {"missing invoice", "DELETE FROM [Cabecera Facturas de Venta]", "no existe"},
        // The totals engine cannot total it: its reason, and no file.
        {"a line the totals cannot read", "UPDATE [Lineas Facturas de Venta] SET Cantidad = 'tres'", "No coinciden los tipos"},
        {"a delivery note that is gone", "UPDATE [Lineas Facturas de Venta] SET Articulo = 'ALBARAN2399999'",
         "No se encuentra el albarán"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        bd->Execute("DELETE FROM [Cabecera Facturas de Venta]");
        bd->Execute("DELETE FROM [Lineas Facturas de Venta]");
        factura_publica();
        bd->Execute(c.sql);
        const ResultadoFacturae r = GenerarFacturae(Numero);
        EXPECT_FALSE(r.generada);
        EXPECT_TRUE(r.motivo.contains(QString::fromUtf8(c.motivo))) << r.motivo.toStdString();
        // No case in this loop may produce a file, so one found here was written by this case or
        // by an earlier one.
        EXPECT_FALSE(QFile::exists(fichero()));
    }
}

// Goes through the life of the signed copy in order: made and verified, altered, removed when no
// certificate is set, and not made when the password is wrong. The later steps rely on the files
// the earlier ones left.
TEST_F(PruebaDocumentoFacturae, FirmaLaCopiaYLaFirmaSeCompruebaDeVerdad) {
    factura_publica();
    con_certificado(certificados().cliente_p12);
    ResultadoFacturae r = GenerarFacturae(Numero);
    ASSERT_TRUE(r.firmada) << r.aviso_firma.toStdString();
    EXPECT_EQ(r.fichero_firmado, firmado());
    // The signature is added inside the XML, so the signed copy has to satisfy the schema as well
    // as the plain file.
    for (const QString& f : {fichero(), firmado()}) {
        const Salida v = valida_facturae(f);
        EXPECT_EQ(v.codigo, 0) << v.texto.toStdString();
    }
    const Salida v = verifica_firma(firmado());
    EXPECT_EQ(v.codigo, 0) << v.texto.toStdString();
    // local-name() finds the elements whatever prefix the signature uses, so no namespace has to
    // be declared for the query.
    EXPECT_EQ(xpath(firmado(), "string(//*[local-name()='SigPolicyHash']/*[local-name()='DigestValue'])"),
              "Ohixl6upD6av8N7pEvDABhEL6hM=");

    // A changed total breaks the signature.
    QFile f(firmado());
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    QByteArray datos = f.readAll();
    f.close();
    // Swaps two digits of the total and leaves the XML well formed, so what fails is the signature
    // and not the parsing. If the text were not found, the data would stay the same, the copy
    // would verify, and the last check would fail.
    datos.replace("<InvoiceTotal>32.67</InvoiceTotal>", "<InvoiceTotal>23.67</InvoiceTotal>");
    // The altered bytes go to a file of their own, which leaves the signed copy intact for the
    // check that it is removed later.
    const QString cambiado = ruta("cambiado.xsig");
    QFile g(cambiado);
    ASSERT_TRUE(g.open(QIODevice::WriteOnly));
    g.write(datos);
    g.close();
    EXPECT_NE(verifica_firma(cambiado).codigo, 0);

    // Without a certificate the older signed copy goes; with a wrong password the ".xml" stays alone.
    con_certificado("");
    // Generating again must delete the copy signed above; left behind, it would pass for the
    // signature of the new file.
    r = GenerarFacturae(Numero);
    EXPECT_TRUE(r.generada && !r.firmada && r.aviso_firma.isEmpty());
    EXPECT_FALSE(QFile::exists(firmado()));
    con_certificado(certificados().cliente_p12, "otra");
    r = GenerarFacturae(Numero);
    // A wrong password is told through aviso_firma, with generada still true: the invoice file is
    // good, it just lacks its signed copy.
    EXPECT_TRUE(r.generada);
    EXPECT_FALSE(r.firmada);
    EXPECT_TRUE(r.aviso_firma.contains("contraseña")) << r.aviso_firma.toStdString();
    EXPECT_FALSE(QFile::exists(firmado()));
}

TEST_F(PruebaDocumentoFacturae, UnCertificadoQueNoEsUnFicheroPequenoSeRechazaEnSeguida) {
    factura_publica();
    QFile grande(ruta("grande.p12"));
    ASSERT_TRUE(grande.open(QIODevice::WriteOnly));
    // 5 MiB of the letter x: a regular file that can be read to its end but is too big, and no
    // certificate either.
    grande.write(QByteArray(5 * 1024 * 1024, 'x'));
    grande.close();
    // /dev/zero has no end, so code that read it whole before judging it would never return. The
    // certificate has to be refused by what kind of file it is, or after a bounded read.
    for (const QString& c : {QString("/dev/zero"), ruta("grande.p12")}) {
        con_certificado(c);
        const ResultadoFacturae r = GenerarFacturae(Numero);
        EXPECT_TRUE(r.generada);
        EXPECT_FALSE(r.firmada);
        EXPECT_TRUE(r.aviso_firma.contains("no es válido")) << r.aviso_firma.toStdString();
    }
}

TEST_F(PruebaDocumentoFacturae, DatoOrganismo) {
    // The doubled quote is SQL's way of writing the code O'1. An apostrophe in the code would
    // break a query that pasted it between quotes, so the lookups below also check that it is
    // passed on properly.
    bd->Execute("INSERT INTO ORGANISMOS (CentreCode, Name, Town) VALUES ('O''1', 'Ayuntamiento de Ejemplo', NULL)");
    msg.limpia();
    EXPECT_EQ(DatoOrganismo("O'1", "Name"), "AYUNTAMIENTO DE EJEMPLO");
    EXPECT_EQ(DatoOrganismo("O'1", "Town"), "");
    // A NULL value, a column that does not exist and an unknown code all come back as an empty
    // string. The name, when found, comes back in capitals.
    EXPECT_EQ(DatoOrganismo("O'1", "NoExiste"), "");
    EXPECT_EQ(DatoOrganismo("X9", "Name"), "");
    // The failed lookups must stay silent; the messages were cleared before the first one, so
    // anything here would come from them.
    EXPECT_TRUE(msg.textos_mostrados().isEmpty());
}

}  // namespace
}  // namespace tarnex::pruebas

namespace tarnex::pruebas {
namespace {

// Every invoice the program issues goes out as a file whose receiver finds the printed figures
// and sums that hold: several rates, surcharge, line and prompt-payment discounts, withholding,
// expenses and carriage, lines outside VAT, negative invoices. The expected figures are the
// printed invoice's, worked out by hand (each base rounded as printed, its tax on the unrounded
// base); the file is read back by the schema and an independent reader.
TEST_F(PruebaDocumentoFacturae, CadaFacturaSaleConLasCifrasImpresasYSusSumas) {
    // One invoice line as it goes into the table. An iva of 888 marks a line outside VAT, not a
    // percentage.
    struct LineaCaso {
        double cantidad, precio, descuento, iva, re;
    };
    // One row of the tax summary: rate, base, tax, surcharge rate and surcharge amount. They are
    // kept as text so that the comparison is of the written figures, decimals included, and not of
    // rounded doubles.
    struct Tramo {
        const char *tipo, *base, *cuota, *tipo_re, *cuota_re;
    };
    struct Caso {
        const char* nombre;
        std::vector<LineaCaso> lineas;
        const char* cabecera;  // SET clause of the header, or ""
        const char* total;
        std::vector<Tramo> tramos;
        const char* retenido;
        const char* linea1;  // "coste descuento bruto" of the first item
        std::vector<std::pair<QString, QString>> mas;
    };
    // In the first case each line is 1.25 less 10 % = 1.125. The gross total is 2.25, but each
    // base is printed as 1.13 and together they make 2.26, so the file needs a charge of 0.01 for
    // the sums to hold. The taxes are 0.23625 and 0.1125, written 0.24 and 0.11, and the total is
    // 2.61. In the case outside VAT, carriage of 5 joins 10 + 20 to give 35.00 without adding tax,
    // and 4.20 on the second line makes 39.20.
    const std::vector<Caso> casos = {
        {"two rates and a line discount whose bases round up",
         {{1, 1.25, 10, 21, 0}, {1, 1.25, 10, 10, 0}},
         "",
         "2.61",
         {{"21", "1.13", "0.24", "0", "0"}, {"10", "1.13", "0.11", "0", "0"}},
         "0",
         "1.25 0.125 1.125",
         {{Tot + "TotalGrossAmount", "2.25"},
          {Tot + "GeneralSurcharges/Charge/ChargeReason", "Redondeo de las bases imponibles"},
          {Tot + "TotalGrossAmountBeforeTaxes", "2.26"}}},
        {"three rates with surcharge, prompt payment, expenses, carriage and withholding",
         {{3, 28.81, 7.5, 21, 5.2}, {2, 14.33, 0, 10, 1.4}, {1.5, 9.99, 12, 4, 0.5}},
         "[Descuento PP] = 2, Gastos = 12.5, Portes = 7.25, Retencion = 15",
         "145.52",
         {{"21", "78.35", "16.45", "5.20", "4.07"}, {"10", "28.09", "2.81", "1.40", "0.39"},
          {"4", "12.93", "0.52", "0.50", "0.06"}},
         "17.90",
         "86.43 6.48225 79.94775",
         {{Tot + "TotalGrossAmount", "121.79895"},
          {Tot + "GeneralDiscounts/Discount/DiscountReason", "Descuento PP"},
          {Tot + "GeneralDiscounts/Discount/DiscountRate", "2.00"},
          {Tot + "GeneralDiscounts/Discount/DiscountAmount", "2.44"},
          {Tot + "GeneralSurcharges/Charge[1]/ChargeAmount", "12.50"},
          {Tot + "GeneralSurcharges/Charge[2]/ChargeReason", "Portes"},
          {Tot + "TotalGrossAmountBeforeTaxes", "139.12"},
          {Tot + "TotalTaxOutputs", "24.30"},
          {Fac + "TaxesWithheld/Tax/TaxRate", "15.00"},
          {Fac + "Items/InvoiceLine[3]/Quantity", "1.50"},
          {Fac + "Items/InvoiceLine[3]/TotalCost", "14.99"}}},
        {"one rate with and without surcharge",
         {{1, 40.5, 0, 21, 5.2}, {2, 10.1, 0, 21, 0}},
         "",
         "75.56",
         {{"21", "40.50", "8.51", "5.20", "2.11"}, {"21", "20.20", "4.24", "0", "0"}},
         "0",
         "40.50 0 40.50",
         {}},
        {"a line outside VAT and carriage",
         {{1, 10, 0, 888, 0}, {1, 20, 0, 21, 0}},
         "Portes = 5",
         "39.20",
         // Outside VAT as TicketBAI declares it: not subject, at 0 % in the summary.
         {{"21", "20.00", "4.20", "0", "0"}, {"0", "10.00", "0.00", "0", "0"}},
         "0",
         "10.00 0 10.00",
         {{Fac + "Items/InvoiceLine[1]/TaxesOutputs/Tax/TaxRate", "0.00"},
          {Fac + "Items/InvoiceLine[1]/SpecialTaxableEvent/SpecialTaxableEventCode", "02"},
          {"count(" + Fac + "Items/InvoiceLine[2]/SpecialTaxableEvent)", "0"},
          {Tot + "TotalGrossAmountBeforeTaxes", "35.00"}}},
        {"a negative invoice",
         {{-2, 19.99, 5, 21, 0}, {-1, 5.55, 0, 10, 0}},
         "",
         "-52.07",
         {{"21", "-37.98", "-7.98", "0", "0"}, {"10", "-5.55", "-0.56", "0", "0"}},
         "0",
         "-39.98 -1.999 -37.981",
         {{Fac + "Items/InvoiceLine[1]/Quantity", "-2.00"}}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        bd->Execute("DELETE FROM [Cabecera Facturas de Venta]");
        bd->Execute("DELETE FROM [Lineas Facturas de Venta]");
        factura_publica();
        // factura_publica() brings a line of its own, which would add to every total; after this
        // delete the invoice has just the case's lines.
        bd->Execute("DELETE FROM [Lineas Facturas de Venta]");
        int n = 0;
        for (const LineaCaso& l : c.lineas)
            bd->Execute("INSERT INTO [Lineas Facturas de Venta] (Numero, Linea, Articulo, Descripcion, Cantidad, Precio, "
                        "Descuento, IVA, RE) VALUES (?, ?, 'A1', 'Pieza', ?, ?, ?, ?, ?)",
                        {Numero, ++n, l.cantidad, l.precio, l.descuento, l.iva, l.re});
        // Tests the first character, so a case with an empty clause leaves the header as it is;
        // running the UPDATE would be an SQL error.
        if (*c.cabecera) bd->Execute(QString("UPDATE [Cabecera Facturas de Venta] SET ") + c.cabecera);
        const ResultadoFacturae r = GenerarFacturae(Numero);
        ASSERT_TRUE(r.generada) << r.motivo.toStdString();
        valido(fichero());
        const QJsonObject cifras = cifras_facturae(fichero());
        EXPECT_EQ(cifras["total"].toString().toStdString(), c.total);
        // Both sides pass through a number with two decimals, so "0" equals "0.00". The 17.90 of
        // the second case is 15 % of the unrounded bases, 119.362971; taken on the printed 119.37
        // it would be 17.91.
        EXPECT_EQ(QString::number(cifras["retenido"].toString().toDouble(), 'f', 2).toStdString(),
                  QString::number(QString(c.retenido).toDouble(), 'f', 2).toStdString());
        const QJsonArray tramos = cifras["tramos"].toArray();
        // An ASSERT because the loop below indexes c.tramos by the same position. The count is by
        // rate and surcharge together: 21 % with a 5.2 surcharge and 21 % without one stay two
        // rows, 40.50 and 20.20.
        ASSERT_EQ(tramos.size(), static_cast<qsizetype>(c.tramos.size()));
        for (qsizetype i = 0; i < tramos.size(); ++i) {
            const QJsonObject t = tramos[i].toObject();
            const Tramo& e = c.tramos[static_cast<std::size_t>(i)];
            // Rows are compared in the order the reader gives them, so the cases list them in that
            // order. Negative halves round away from zero: 10 % of -5.55 is -0.555, expected as
            // -0.56.
            EXPECT_EQ((t["tipo"].toString() + " " + t["base"].toString() + " " + t["cuota"].toString() + " " +
                       t["tipo_re"].toString() + " " + t["cuota_re"].toString())
                          .toStdString(),
                      QString("%1 %2 %3 %4 %5").arg(e.tipo, e.base, e.cuota, e.tipo_re, e.cuota_re).toStdString());
        }
        const QJsonObject l1 = cifras["lineas"].toArray()[0].toObject();
        // Line figures keep more than two decimals where the discount needs them: 3 × 28.81 =
        // 86.43, 7.5 % of it is 6.48225, and 79.94775 is left. Rounding them here would shift the
        // totals built on them.
        EXPECT_EQ((l1["coste"].toString() + " " + l1["descuento"].toString() + " " + l1["bruto"].toString()).toStdString(),
                  c.linea1);
        for (const auto& [ruta, valor] : c.mas) EXPECT_EQ(x(ruta).toStdString(), valor.toStdString()) << ruta.toStdString();
    }
}

}  // namespace
}  // namespace tarnex::pruebas

namespace tarnex::pruebas {
namespace {

// With SIGAUS on, the header's Retencion is the levy, an amount: a charge outside VAT, nothing
// withheld, and the file's total is still the printed one.
TEST_F(PruebaDocumentoFacturae, LaTasaSigausEsUnCargoFueraDelIva) {
    SaveSetting("Opciones", "Sigaus", "Si");
    factura_publica();
    bd->Execute("DELETE FROM [Lineas Facturas de Venta]");
    // The filter line is 3 × 0.335 = 1.005, chosen so that rounding matters: the base is expected
    // as 101.01, its 21 % as 21.21, and with the levy of 3.50 the total is 125.72.
    bd->Execute("INSERT INTO [Lineas Facturas de Venta] (Numero, Linea, Articulo, Descripcion, Cantidad, Precio, IVA, RE) "
                "VALUES (?, 1, 'A1', 'Aceite', 1, 100, 21, 0), (?, 2, 'A2', 'Filtro', 3, 0.335, 21, 0)",
                {Numero, Numero});
    // The same column holds a percentage in the other tests; with the setting on, 3.5 is an amount
    // of money and is not taken off the total.
    bd->Execute("UPDATE [Cabecera Facturas de Venta] SET Retencion = 3.5");
    const ResultadoFacturae r = GenerarFacturae(Numero);
    // Switched back before the first ASSERT, since a failing one would leave the test at once and
    // the setting would stay on for whatever runs next.
    SaveSetting("Opciones", "Sigaus", "No");
    ASSERT_TRUE(r.generada) << r.motivo.toStdString();
    valido(fichero());
    for (const auto& [ruta, valor] : std::vector<std::pair<QString, QString>>{
             {Fac + "TaxesOutputs/Tax/TaxableBase/TotalAmount", "101.01"},
             {Fac + "TaxesOutputs/Tax/TaxAmount/TotalAmount", "21.21"},
             {Tot + "GeneralSurcharges/Charge/ChargeReason", "Sigaus"},
             {Tot + "GeneralSurcharges/Charge/ChargeAmount", "3.50"},
             {"count(" + Fac + "TaxesWithheld)", "0"},
             {Tot + "TotalTaxesWithheld", "0.0"},
             {Tot + "InvoiceTotal", "125.72"}})
        EXPECT_EQ(x(ruta).toStdString(), valor.toStdString()) << ruta.toStdString();
}

}  // namespace
}  // namespace tarnex::pruebas

namespace tarnex::pruebas {
namespace {

// A prompt-payment discount brought by a delivery note: its rate is the note's amount over the
// invoice's net, rounded once to the two decimals the file writes. The note's 2,5 % of 404,64 is
// 10,116; over the net 504,54 that is 2,0049946 %: 2.00, where rounding first to the firm's three
// discount decimals (2,005) would state 2.01.
TEST_F(PruebaDocumentoFacturae, ElDescuentoDeLosAlbaranesSeRedondeaUnaVez) {
    // With three decimals the early rounding described above would show; the rate would come out
    // as 2.01 instead of 2.00.
    estado().DecDescuento = 3;
    factura_publica();
    bd->Execute("DELETE FROM [Lineas Facturas de Venta]");
    bd->Execute("INSERT INTO [Cabecera Albaranes de Venta] (Numero, Fecha, Cliente, Moneda, [Descuento PP]) "
                "VALUES (2300007, '2024-03-10', 12, 2, 2.5)");
    bd->Execute("INSERT INTO [Lineas Albaranes de Venta] (Numero, Linea, Descripcion, Cantidad, Precio, Descuento, IVA) "
                "VALUES (2300007, 1, 'Pieza', 2, 202.32, 0, 21)");
    // The first line has no quantity or price because its amount comes from the note: 2 × 202.32 =
    // 404.64. With the 99.90 of the second line, the net is 504.54. The discount applies to the
    // note's part alone, 10.116, written 10.12.
    bd->Execute("INSERT INTO [Lineas Facturas de Venta] (Numero, Linea, Articulo, Descripcion, Cantidad, Precio, IVA) "
                "VALUES (?, 1, 'ALBARAN2300007', 'Albarán', 0, 0, 21), (?, 2, 'A2', 'Libro', 1, 99.9, 10)",
                {Numero, Numero});
    const ResultadoFacturae r = GenerarFacturae(Numero);
    ASSERT_TRUE(r.generada) << r.motivo.toStdString();
    valido(fichero());
    for (const auto& [ruta, valor] : std::vector<std::pair<QString, QString>>{
             {Tot + "TotalGrossAmount", "504.54"},
             {Tot + "GeneralDiscounts/Discount[1]/DiscountReason", "Descuento PP"},
             {Tot + "GeneralDiscounts/Discount[1]/DiscountRate", "2.00"},
             {Tot + "GeneralDiscounts/Discount[1]/DiscountAmount", "10.12"}})
        EXPECT_EQ(x(ruta).toStdString(), valor.toStdString()) << ruta.toStdString();
}

}  // namespace
}  // namespace tarnex::pruebas
