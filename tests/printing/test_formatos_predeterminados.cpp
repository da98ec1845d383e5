#include "BaseDatosPrueba.h"
#include "PruebaTarnex.h"

#include "core/base/CatalogoDocumentos.h"
#include "core/base/EstadoPrograma.h"
#include "core/data/BaseDatos.h"
#include "core/data/TotalesDocumento.h"
#include "core/platform/modRutinasAPI.h"
#include "core/services/AperturaEmpresa.h"
#include "core/text/FormatoDecimal.h"
#include "documents/totales/CalculoTotales.h"
#include "documents/totales/TotalesNombrados.h"
#include "printing/FormatosPredeterminados.h"
#include "printing/fichas/FichaHtml.h"
#include "printing/formatos/CatalogoCampos.h"
#include "printing/formatos/FormatosDocumentos.h"
#include "printing/seleccion/frmImprimirDocumentos.h"
#include "printing/valores/CamposPie.h"
#include "printing/valores/ContextoImpresion.h"
#include "schema/PasoEsquema.h"
#include "schema/PasosActualizacion.h"
#include "schema/PlantillaEmpresa.h"

#include <functional>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QUrl>
#include <map>

namespace tarnex::pruebas {
namespace {

using namespace tarnex::formatos;

const QString NombreDefecto = QStringLiteral("formatos de documentos");

// Companies copied from the template that the program writes at start-up, with the default
// formats registered as the printing area registers them.
class FormatosNuevaEmpresa : public PruebaTarnex {
protected:
    void SetUp() override {
        PruebaTarnex::SetUp();
        registra_esquema();
        registra_formatos_documentos_predeterminados();
        registra_fichas_predeterminadas();
    }
    void TearDown() override {
        bd.reset();
        estado().BaseDatosEmpresa.reset();
        servicio_total_documento.instala({});
        servicio_importe_en_moneda.instala({});
        fija_apertura_escritorio({});
        registra_formatos_predeterminados(NombreDefecto, 0, {});
        registra_formatos_act340(QStringLiteral("fichas"), 0, {});
        PruebaTarnex::TearDown();
    }

    // The company file `fichero` as a copy of MODELO.MDB, opened as the program opens it.
    void empresa(const QString& fichero = QStringLiteral("01.MDB")) {
        ASSERT_TRUE(QFile::copy(ruta("MODELO.MDB"), ruta(fichero)));
        abre(fichero);
    }
    void abre(const QString& fichero) {
        estado().FicheroEmpresa = fichero;
        estado().BaseDatosEmpresa.reset();
        bd = BaseDatos::abre(ruta(fichero));
        estado().BaseDatosEmpresa = bd;
    }
    // A new company whose default format `codigo` has the header an earlier version gave it
    // (`antes` turns each item of today's into the earlier one), stored as given and as code 30
    // changed by the user in one item; then its upgrade step, the one of `clave`, runs again as
    // the program runs the chain.
    void con_cabecera_anterior(qint32 codigo, const QString& clave, const std::function<void(ElementoFormato&)>& antes) {
        escribe_plantillas_si_faltan();
        empresa();
        bd->Execute("DELETE FROM [Actualizaciones] WHERE [Numero Actualizacion] = ?", {clave});
        const auto leido = lee_formato(*bd, codigo);
        ASSERT_TRUE(leido);
        FormatoDocumento dado = *leido;
        for (ElementoFormato& e : dado.banda(Banda::Cabecera)) antes(e);
        escribe_formato(*bd, dado, false);
        FormatoDocumento cambiado = dado;
        cambiado.fila["Codigo"] = 30;
        cambiado.banda(Banda::Cabecera).front().fija(Col::Tamano, 16);
        escribe_formato(*bd, cambiado, true);
        bd.reset();
        estado().BaseDatosEmpresa.reset();
        ASSERT_TRUE(ComprobarEstructuraBaseDatos());
        abre(QStringLiteral("01.MDB"));
    }
    // The fields of a stored format's header.
    QStringList campos_cabecera(qint32 codigo) {
        QStringList r;
        if (const auto f = lee_formato(*bd, codigo))
            for (const ElementoFormato& e : f->banda(Banda::Cabecera)) r << e.texto(Col::Campo);
        return r;
    }
    QStringList formatos_guardados() {
        QStringList r;
        for (const ResumenFormato& f : lista_formatos(*bd))
            r << QStringLiteral("%1 %2 %3").arg(f.codigo).arg(f.fichero, f.descripcion);
        return r;
    }

    std::shared_ptr<BaseDatos> bd;
};

TEST_F(FormatosNuevaEmpresa, TheTemplateBringsOneFormatPerKindAndEarlierCompaniesKeepTheirs) {
    // A program folder written before the defaults existed, and a company made from it with a
    // format of its own.
    registra_formatos_predeterminados(NombreDefecto, 0, {});
    escribe_plantillas_si_faltan();
    empresa(QStringLiteral("01.MDB"));
    FormatoDocumento propio;
    propio.fila = {{"Codigo", 5}, {"Descripcion", "Mi factura"}, {"Fichero", "Facturas de Venta"}};
    escribe_formato(*bd, propio, true);
    // Under the code the rectifying invoice's default format takes.
    propio.fila = {{"Codigo", 8}, {"Descripcion", "Mi albarán"}, {"Fichero", "Albaranes de Venta"}};
    escribe_formato(*bd, propio, true);
    // Made before rectifying invoices had a format of their own.
    bd->Execute("DELETE FROM [Actualizaciones] WHERE [Numero Actualizacion] = 'FormatoRectificativas'");
    bd.reset();
    estado().BaseDatosEmpresa.reset();

    // The program that carries them writes both files again, and the new template has them.
    registra_formatos_documentos_predeterminados();
    const int antes = version_fichero(QStringLiteral("MODELO.MDB"));
    escribe_plantillas_si_faltan();
    EXPECT_GT(version_fichero(QStringLiteral("MODELO.MDB")), antes);
    EXPECT_EQ(version_fichero(QStringLiteral("ACT3213.MDB")), version_plantillas());
    EXPECT_TRUE(msg.textos_mostrados().isEmpty()) << msg.textos_mostrados().join('\n').toStdString();

    empresa(QStringLiteral("02.MDB"));
    EXPECT_EQ(formatos_guardados(),
              QStringList({"1 Presupuestos de Venta Presupuesto A4",
                           "2 Facturas ProForma Factura proforma A4",
                           "3 Pedidos de Clientes Pedido de cliente A4",
                           "4 Albaranes de Venta Albarán A4", "5 Facturas de Venta Factura A4",
                           "6 Notas de Venta Nota de venta A4",
                           "7 Recibos de Clientes Recibo A4",
                           "8 Facturas Rectificativas de Venta Factura rectificativa A4"}));
    EXPECT_EQ(bd->valor_consulta("SELECT COUNT(*) FROM Actualizaciones WHERE "
                                 "[Numero Actualizacion] = 'Actualizacion3213'")
                  .toInt(),
              1);
    // Each stored item as written, so the template carries the whole layout.
    for (const FormatoDocumento& f : formatos_predeterminados()) {
        const auto leido = lee_formato(*bd, f.codigo());
        ASSERT_TRUE(leido) << f.codigo();
        for (Banda b : Bandas) EXPECT_EQ(leido->banda(b).size(), f.banda(b).size()) << f.codigo();
    }

    // The earlier company is brought up to date and keeps its own formats; having none for
    // rectifying invoices, which could not be printed then, it gets the default one under the
    // next free code.
    bd.reset();
    estado().BaseDatosEmpresa.reset();
    estado().FicheroEmpresa = QStringLiteral("01.MDB");
    EXPECT_TRUE(ComprobarEstructuraBaseDatos());
    abre(QStringLiteral("01.MDB"));
    EXPECT_EQ(formatos_guardados(), QStringList({"5 Facturas de Venta Mi factura", "8 Albaranes de Venta Mi albarán",
                                                 "9 Facturas Rectificativas de Venta Factura rectificativa A4"}));
}

// A company given the second default formats: each footer still as given gets what is outside
// VAT and the TOTAL in the document's currency, the receipt its amount's currency; a footer the
// user changed stays as it is.
TEST_F(FormatosNuevaEmpresa, AnUpgradeGivesUntouchedSecondFootersWhatIsOutsideVatAndTheirCurrency) {
    escribe_plantillas_si_faltan();
    empresa();
    bd->Execute("DELETE FROM [Campos Impresion Documentos]");
    bd->Execute("DELETE FROM [Formatos Impresion Documentos]");
    bd->Execute("DELETE FROM [Actualizaciones] WHERE [Numero Actualizacion] = 'PiesFormatosNoSujeto'");
    for (FormatoDocumento f : formatos_predeterminados_segundos()) {
        if (f.fichero() == "Albaranes de Venta")
            for (ElementoFormato& e : f.banda(Banda::Pie))
                if (e.texto(Col::Campo) == "Total") e.fija(Col::Vertical, e.numero(Col::Vertical) + 0.1);
        escribe_formato(*bd, f, true);
    }
    bd.reset();
    estado().BaseDatosEmpresa.reset();
    ASSERT_TRUE(ComprobarEstructuraBaseDatos());
    abre(QStringLiteral("01.MDB"));
    const auto campos = [&](qint32 codigo, Banda b) {
        QStringList r;
        if (const auto f = lee_formato(*bd, codigo))
            for (const ElementoFormato& e : f->banda(b))
                r << (e.texto(Col::Campo) == TextoFijo ? e.texto(Col::Texto) : e.texto(Col::Campo));
        return r;
    };
    for (qint32 codigo : {1, 5, 6}) {
        SCOPED_TRACE(codigo);
        const QStringList pie = campos(codigo, Banda::Pie);
        EXPECT_TRUE(pie.contains("Total No Sujeto"));
        EXPECT_TRUE(pie.contains(SimboloMoneda));
        EXPECT_FALSE(pie.contains("€"));
    }
    EXPECT_FALSE(campos(4, Banda::Pie).contains("Total No Sujeto"));
    EXPECT_TRUE(campos(4, Banda::Pie).contains("€"));
    EXPECT_TRUE(campos(7, Banda::Cabecera).contains(SimboloMoneda));
    EXPECT_FALSE(campos(7, Banda::Cabecera).contains("€"));
}

// A company given the rectifying invoice's first header, which named the rectified invoice by its
// record number: the upgrade names it as issued in the format still as given, and leaves one the
// user changed.
TEST_F(FormatosNuevaEmpresa, AnUpgradeNamesTheRectifiedInvoiceAsIssuedInUntouchedFormats) {
    con_cabecera_anterior(8, "FormatoRectificaEmitida", [](ElementoFormato& e) {
        if (e.texto(Col::Campo) == FacturaRectificada) e.fija(Col::Campo, QStringLiteral("facOriginal"));
    });
    ASSERT_EQ(lee_formato(*bd, 8)->fichero(), documentos::RectificativasVenta);
    EXPECT_TRUE(campos_cabecera(8).contains(FacturaRectificada));
    EXPECT_FALSE(campos_cabecera(8).contains("facOriginal"));
    EXPECT_TRUE(campos_cabecera(30).contains("facOriginal"));
}

// A company given the receipt's first header, which printed its date and concept from columns a
// receipt does not have: the upgrade gives the format still as given the receipt's own, and
// leaves one the user changed.
TEST_F(FormatosNuevaEmpresa, AnUpgradePrintsTheReceiptsOwnDateAndConceptInUntouchedFormats) {
    con_cabecera_anterior(7, "FormatoReciboConcepto", [](ElementoFormato& e) {
        if (e.texto(Col::Campo) == "Fecha Libramiento") e.fija(Col::Campo, QStringLiteral("Fecha"));
        if (e.texto(Col::Campo) == "Descripcion") e.fija(Col::Campo, QStringLiteral("Documento"));
    });
    ASSERT_EQ(lee_formato(*bd, 7)->fichero(), "Recibos de Clientes");
    for (const char* c : {"Fecha Libramiento", "Descripcion"}) EXPECT_TRUE(campos_cabecera(7).contains(c)) << c;
    for (const char* c : {"Fecha", "Documento"}) {
        EXPECT_FALSE(campos_cabecera(7).contains(c)) << c;
        EXPECT_TRUE(campos_cabecera(30).contains(c)) << c;
    }
}

// A company given the first default formats: each one still as given gets the footer that
// prints every part of the total, once; one the user changed, even by one item, stays as it is.
TEST_F(FormatosNuevaEmpresa, AnUpgradeGivesUntouchedDefaultFormatsTheWholeFooter) {
    escribe_plantillas_si_faltan();
    empresa();
    bd->Execute("DELETE FROM [Campos Impresion Documentos]");
    bd->Execute("DELETE FROM [Formatos Impresion Documentos]");
    bd->Execute("DELETE FROM [Actualizaciones] WHERE [Numero Actualizacion] = 'PiesFormatosCompletos'");
    for (FormatoDocumento f : formatos_predeterminados_primeros()) {
        // The user moved the delivery note's TOTAL a millimetre.
        if (f.fichero() == "Albaranes de Venta")
            for (ElementoFormato& e : f.banda(Banda::Pie))
                if (e.texto(Col::Campo) == "Total") e.fija(Col::Vertical, e.numero(Col::Vertical) + 0.1);
        escribe_formato(*bd, f, true);
    }
    const auto pie = [&](qint32 codigo) {
        QStringList r;
        const auto f = lee_formato(*bd, codigo);
        for (const ElementoFormato& e : f->banda(Banda::Pie))
            r << e.texto(Col::Campo) + "@" + QString::number(e.numero(Col::Vertical), 'f', 2);
        return r;
    };
    const QStringList albaran = pie(4);
    bd.reset();
    estado().BaseDatosEmpresa.reset();
    ASSERT_TRUE(ComprobarEstructuraBaseDatos());
    abre(QStringLiteral("01.MDB"));

    std::map<QString, FormatoDocumento> ahora;
    for (const FormatoDocumento& f : formatos_predeterminados()) ahora[f.fichero()] = f;
    for (const FormatoDocumento& f : formatos_predeterminados_primeros()) {
        SCOPED_TRACE(f.fichero().toStdString());
        const auto leido = lee_formato(*bd, f.codigo());
        ASSERT_TRUE(leido);
        QStringList campos;
        for (const ElementoFormato& e : leido->banda(Banda::Pie)) campos << e.texto(Col::Campo);
        if (f.fichero() == "Albaranes de Venta") {
            EXPECT_EQ(pie(4), albaran);
            EXPECT_FALSE(campos.contains("Importe Retencion"));
            continue;
        }
        EXPECT_EQ(leido->banda(Banda::Pie).size(), ahora[f.fichero()].banda(Banda::Pie).size());
        for (const char* c : {"Total Base Imponible", "Portes", "Gastos", "Total IVA", "Total RE", "Importe Retencion", "Total"})
            EXPECT_TRUE(campos.contains(c)) << c;
        // The header and lines are the user's as they were.
        EXPECT_EQ(leido->banda(Banda::Cabecera).size(), f.banda(Banda::Cabecera).size());
    }
}

// Every name a default format prints is one its kind and band offer: a misspelt name would
// print nothing and nobody would notice.
TEST_F(FormatosNuevaEmpresa, EveryItemIsAFieldOfItsKindAndBand) {
    escribe_plantillas_si_faltan();
    empresa();
    for (const FormatoDocumento& f : formatos_predeterminados()) {
        ASSERT_NE(tipo_documento(f.fichero()), nullptr) << f.fichero().toStdString();
        for (Banda b : Bandas) {
            const QStringList campos = catalogo_campos(*bd, f.fichero(), b) << Qr << QrTbai;
            for (const ElementoFormato& e : f.banda(b)) {
                EXPECT_TRUE(campos.contains(e.texto(Col::Campo)))
                    << f.fichero().toStdString() << " / " << nombre_banda(b).toStdString()
                    << ": " << e.texto(Col::Campo).toStdString();
                EXPECT_GT(e.numero(Col::Tamano) + (e.texto(Col::Campo) == Linea ||
                                                   e.texto(Col::Campo) == Cuadro ||
                                                   e.texto(Col::Campo) == CuadroSombreado),
                          0);
            }
        }
    }
}

// The record cards travel in "ACT340.MDB": a new company has them, every item names a field its
// kind offers, and a client's card prints the client.
TEST_F(FormatosNuevaEmpresa, TheTemplateBringsTheRecordCards) {
    escribe_plantillas_si_faltan();
    EXPECT_EQ(version_fichero(QStringLiteral("ACT340.MDB")), version_plantillas());
    {
        auto act = BaseDatos::abre(ruta("ACT340.MDB"), true);
        EXPECT_EQ(act->valor_consulta("SELECT COUNT(*) FROM [Formatos Impresion Ficheros]").toInt(), 3);
    }
    empresa();
    QStringList guardadas;
    for (const ResumenFormato& f : lista_formatos(*bd, familia_fichas()))
        guardadas << QStringLiteral("%1 %2 %3").arg(f.codigo).arg(f.fichero, f.descripcion);
    EXPECT_EQ(guardadas, QStringList({"1 Clientes Ficha de cliente A4", "2 Proveedores Ficha de proveedor A4",
                                      "3 Articulos Ficha de artículo A4"}));
    for (const FormatoDocumento& f : fichas_predeterminadas()) {
        const QStringList campos = catalogo_ficha(*bd, familia_fichas(), f.fichero());
        const auto leido = lee_formato(*bd, familia_fichas(), f.codigo());
        ASSERT_TRUE(leido);
        EXPECT_EQ(leido->banda(Banda::Cabecera).size(), f.banda(Banda::Cabecera).size());
        for (const ElementoFormato& e : f.banda(Banda::Cabecera))
            EXPECT_TRUE(campos.contains(e.texto(Col::Campo)))
                << f.fichero().toStdString() << ": " << e.texto(Col::Campo).toStdString();
    }

    abre_empresa();
    inserta(*bd, "Clientes", {{"Codigo", 7}, {"Razon Social", "Talleres Norte SL"}, {"NIF", "B87654321"}});
    ASSERT_TRUE(impresion::ficha_html(1, 7, false, 1, 7));
    QFile html(impresion::ruta_ficha_html(QStringLiteral("Clientes"), QStringLiteral("7")));
    ASSERT_TRUE(html.open(QIODevice::ReadOnly));
    const QString texto = QString::fromLatin1(html.readAll());
    EXPECT_TRUE(texto.contains("Talleres Norte SL"));
    EXPECT_TRUE(texto.contains("B87654321"));
}

const QString Identificador = QStringLiteral("TBAI-B12345674-150626-btFpwP8dcLGAF-237");
const QString ContenidoQr =
    QStringLiteral("https://batuz.eus/QRTBAI/?id=TBAI-B12345674-150626-btFpwP8dcLGAF-237");

QString ejecuta(const QString& programa, const QStringList& args) {
    QProcess p;
    p.start(programa, args);
    p.waitForFinished(60000);
    return QString::fromUtf8(p.readAllStandardOutput());
}

// The document `numero` of header table `tabla` printed to PDF through the print selection with
// the format it proposes (`formato` when given, checked), read back with pdftotext; empty when
// no one file was made.
QString texto_pdf(const QString& tabla, qint32 numero, const QString& formato = {}) {
    QStringList abiertos;
    fija_apertura_escritorio([&abiertos](const QUrl& u) {
        abiertos << u.toLocalFile();
        return true;
    });
    seleccion::frmImprimirDocumentos w;
    w.setTabla(tabla);
    w.setCodigoRegistro(QString::number(numero));
    w.show();
    if (!formato.isEmpty()) EXPECT_EQ(w.comFormato->currentText(), formato);
    w.crear_pdf();
    fija_apertura_escritorio({});
    if (abiertos.size() != 1) {
        ADD_FAILURE() << abiertos.size() << " files were made";
        return {};
    }
    return ejecuta("pdftotext", {"-layout", abiertos.front(), "-"});
}

// The road of a new company's first invoice: two lines at the general rate, printed to PDF
// through the print selection with the format the template brought.
TEST_F(FormatosNuevaEmpresa, FirstInvoicePrintsWithItsDefaultFormat) {
    escribe_plantillas_si_faltan();
    empresa();
    abre_empresa();
    servicio_total_documento.instala(&total_documento_por_clausula);
    servicio_importe_en_moneda.instala(&importe_en_moneda_por_clausula);

    bd->Execute("UPDATE [Datos Empresa] SET [Nombre] = 'Ferretería Ejemplo', "
                "[Razon Social] = 'Ferretería Ejemplo SL', [NIF] = 'B12345674', "
                "[Domicilio] = 'Calle Mayor 1', [Poblacion] = 'Burgos', [Provincia] = 'Burgos'");
    // The general rate, whatever the template's rows say.
    bd->Execute("UPDATE [Tipos de Impuestos] SET [Nombre] = 'General', [IVA] = 21, [Recargo] = 5.2 "
                "WHERE [Codigo] = 1");
    const double iva = bd->valor_consulta("SELECT [IVA] FROM [Tipos de Impuestos] WHERE [Codigo] = 1")
                           .toDouble();
    ASSERT_EQ(iva, 21);
    inserta(*bd, "Clientes",
            {{"Codigo", 1}, {"Razon Social", "Talleres Norte SL"}, {"NIF", "B87654321"},
             {"Domicilio", "Polígono Sur 7"}, {"Poblacion", "Miranda"}, {"Provincia", "Burgos"}});
    inserta(*bd, "Cabecera Facturas de Venta",
            {{"Numero", 2600001}, {"Fecha", QDate(2026, 6, 15)}, {"Cliente", 1}, {"Moneda", 2},
             {"SerieE", "F26"}, {"NumeroE", 1}, {"Emitida", true},
             // Sent to TicketBAI: its identifier and code go at the foot.
             {"QrLabel", Identificador}, {"QrContenido", ContenidoQr}});
    int n = 0;
    for (const auto& [articulo, descripcion, cantidad] :
         {std::tuple{"TOR-M6", "Tornillo hexagonal M6", 3}, {"ARA-M8", "Arandela plana M8", 7}})
        inserta(*bd, "Lineas Facturas de Venta",
                {{"Numero", 2600001}, {"Linea", ++n}, {"Articulo", articulo},
                 {"Descripcion", descripcion}, {"Cantidad", cantidad}, {"Precio", 12.5},
                 {"Descuento", 0}, {"IVA", iva}, {"RE", 0}});

    QStringList abiertos;
    fija_apertura_escritorio([&abiertos](const QUrl& u) {
        abiertos << u.toLocalFile();
        return true;
    });
    seleccion::frmImprimirDocumentos w;
    w.setTabla("Cabecera Facturas de Venta");
    w.setCodigoRegistro("2600001");
    w.show();
    EXPECT_EQ(w.comFormato->currentText(), "5 - Factura A4");
    w.crear_pdf();
    ASSERT_EQ(abiertos.size(), 1) << msg.textos_mostrados().join('\n').toStdString();
    const QString pdf = abiertos.front();
    if (const QString copia = qEnvironmentVariable("FORMATOS_CAPTURAS"); !copia.isEmpty())
        QFile::copy(pdf, QDir(copia).filePath(QStringLiteral("factura.pdf")));

    const QString texto = ejecuta("pdftotext", {"-layout", pdf, "-"});
    const QStringList filas = texto.split('\n');
    const auto fila = [&filas](const QString& con) {
        for (const QString& f : filas)
            if (f.contains(con)) return f.simplified();
        return QString();
    };
    for (const char* t : {"FACTURA", "Ferretería Ejemplo SL", "B12345674", "Talleres Norte SL",
                          "B87654321", "F26 - 1", "15-06-2026"})
        EXPECT_TRUE(texto.contains(QString::fromUtf8(t))) << t << "\n" << texto.toStdString();
    // Each line on one row: code, description, quantity, price and amount.
    EXPECT_EQ(fila("Tornillo"), "TOR-M6 Tornillo hexagonal M6 3,00 12,50 37,50") << texto.toStdString();
    EXPECT_EQ(fila("Arandela"), "ARA-M8 Arandela plana M8 7,00 12,50 87,50");
    // The rate's row of the breakdown, and the totals.
    EXPECT_TRUE(fila("26,25").contains("125,00 21 26,25")) << fila("26,25").toStdString();
    EXPECT_TRUE(fila("Base imponible").endsWith("125,00")) << texto.toStdString();
    EXPECT_TRUE(fila("TOTAL").endsWith("151,25 €")) << fila("TOTAL").toStdString();
    EXPECT_TRUE(texto.contains(Identificador));
    ejecuta("pdftoppm", {"-r", "300", "-png", "-singlefile", pdf, ruta("factura")});
    EXPECT_EQ(ejecuta("zbarimg", {"-q", ruta("factura.png")}).trimmed(),
              "QR-Code:" + ContenidoQr);
}

// An invoice kept in the company's other currency prints, as its window shows them, its lines
// and its TOTAL in that currency: 2,5 × 1.235 pesetas less 10 % is 2.779 (2.778,75 rounded as
// euros), 3,3 × 12,34 euros less 10 % is 36,65 (37 rounded as pesetas).
TEST_F(FormatosNuevaEmpresa, AnInvoiceInTheOtherCurrencyPrintsItsOwnFigures) {
    escribe_plantillas_si_faltan();
    empresa();
    const struct Caso {
        const char* nombre;
        int principal, moneda;
        double cantidad, precio;
        const char* importe;  // the line's amount, as the window shows it
    } casos[] = {{"pesetas in a euro company", 2, 1, 2.5, 1235, "2.779"},
                 {"euros in a peseta company", 1, 2, 3.3, 12.34, "36,65"}};
    qint32 numero = 2600000;
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        bd->Execute("UPDATE [Datos Empresa] SET [Moneda Principal] = ?", {c.principal});
        abre_empresa();
        ASSERT_EQ(estado().MonedaPrincipal, c.principal);
        servicio_total_documento.instala(&total_documento_por_clausula);
        servicio_importe_en_moneda.instala(&importe_en_moneda_por_clausula);
        if (numero == 2600000)
            inserta(*bd, "Clientes", {{"Codigo", 1}, {"Razon Social", "Talleres Norte SL"}, {"NIF", "B87654321"}});
        inserta(*bd, "Cabecera Facturas de Venta",
                {{"Numero", ++numero}, {"Fecha", QDate(2026, 6, 15)}, {"Cliente", 1}, {"Moneda", c.moneda},
                 {"Gastos", 10.5}});
        inserta(*bd, "Lineas Facturas de Venta",
                {{"Numero", numero}, {"Linea", 1}, {"Articulo", "TOR-M6"}, {"Descripcion", "Tornillo hexagonal M6"},
                 {"Cantidad", c.cantidad}, {"Precio", c.precio}, {"Descuento", 10}, {"IVA", 21}, {"RE", 0}});
        const TotalesDocumento t = calcula_totales_documento(numero, "Facturas de Venta");
        const QString total = total_nombrado_documento(t, "Total", true);

        const QString texto = texto_pdf("Cabecera Facturas de Venta", numero);
        ASSERT_FALSE(texto.isEmpty()) << msg.textos_mostrados().join('\n').toStdString();
        const QRegularExpression linea(QStringLiteral("Tornillo hexagonal M6\\s.*\\s%1\\s*$")
                                           .arg(QRegularExpression::escape(QString::fromUtf8(c.importe))),
                                       QRegularExpression::MultilineOption);
        EXPECT_TRUE(linea.match(texto).hasMatch()) << texto.toStdString();
        EXPECT_TRUE(QRegularExpression(QStringLiteral("TOTAL\\s+%1").arg(QRegularExpression::escape(total)))
                        .match(texto)
                        .hasMatch())
            << total.toStdString() << "\n"
            << texto.toStdString();
    }
}

// A rectifying invoice prints with the format the template brought for it: its title, the invoice
// it rectifies, its own total and its own receipt, not that of the invoice of the same number.
TEST_F(FormatosNuevaEmpresa, ARectifyingInvoicePrintsWithItsDefaultFormat) {
    escribe_plantillas_si_faltan();
    empresa();
    abre_empresa();
    servicio_total_documento.instala(&total_documento_por_clausula);
    servicio_importe_en_moneda.instala(&importe_en_moneda_por_clausula);
    bd->Execute("UPDATE [Tipos de Impuestos] SET [Nombre] = 'General', [IVA] = 21, [Recargo] = 5.2 WHERE [Codigo] = 1");
    inserta(*bd, "Clientes", {{"Codigo", 1}, {"Razon Social", "Talleres Norte SL"}, {"NIF", "B87654321"}});
    // The invoice it rectifies, issued as F26 - 7: the number the client holds.
    inserta(*bd, "Cabecera Facturas de Venta",
            {{"Numero", 2600007}, {"Fecha", QDate(2026, 6, 1)}, {"Cliente", 1}, {"Moneda", 2},
             {"SerieE", "F26"}, {"NumeroE", 7}, {"Emitida", true}});
    inserta(*bd, "Cabecera Facturas Rectificativas de Venta",
            {{"Numero", 2600001}, {"Fecha", QDate(2026, 7, 1)}, {"Cliente", 1}, {"Moneda", 2},
             {"Razon Social", "Talleres Norte SL"}, {"facOriginal", 2600007}, {"SerieE", "R26"}, {"NumeroE", 1}});
    inserta(*bd, "Lineas Facturas Rectificativas de Venta",
            {{"Numero", 2600001}, {"Linea", 1}, {"Articulo", "TOR-M6"}, {"Descripcion", "Tornillo devuelto"},
             {"Cantidad", 4}, {"Precio", 12.5}, {"Descuento", 0}, {"IVA", 21}, {"RE", 0}});
    inserta(*bd, "Recibos de Clientes", {{"Numero", 1}, {"Factura", 2600001}, {"Vencimiento", QDate(2026, 6, 20)},
                                         {"Importe", 90.0}, {"Moneda", 2}});
    inserta(*bd, "Recibos de Clientes", {{"Numero", 2}, {"Factura", 2600001}, {"Vencimiento", QDate(2026, 7, 31)},
                                         {"Importe", -60.5}, {"Moneda", 2}, {"Rectificativa", true}});
    const QString texto = texto_pdf("Cabecera Facturas Rectificativas de Venta", 2600001, "8 - Factura rectificativa A4");
    ASSERT_FALSE(texto.isEmpty()) << msg.textos_mostrados().join('\n').toStdString();
    for (const char* t : {"FACTURA RECTIFICATIVA", "Rectifica a", "F26 - 7", "R26 - 1", "Talleres Norte SL",
                          "Tornillo devuelto", "31-07-2026"})
        EXPECT_TRUE(texto.contains(QString::fromUtf8(t))) << t << "\n" << texto.toStdString();
    EXPECT_FALSE(texto.contains("2600007")) << texto.toStdString();
    EXPECT_FALSE(texto.contains("20-06-2026")) << texto.toStdString();
    // The correction with its sign throughout: the line, the bases, the TOTAL and the due.
    for (const char* patron : {"Tornillo devuelto\\s+-4,00\\s+12,50\\s+-50,00", "Base imponible\\s+-50,00",
                               "-50,00\\s+21\\s+-10,50", "TOTAL\\s+-60,50 €", "31-07-2026\\s+-60,50"})
        EXPECT_TRUE(QRegularExpression(patron).match(texto).hasMatch()) << patron << "\n" << texto.toStdString();
}

}  // namespace
}  // namespace tarnex::pruebas

namespace tarnex::pruebas {
namespace {

using namespace tarnex::formatos;

// The default invoice printed: each surcharge stands beside the VAT rate of its own lines
// whatever the order of the rates, and the parts the footer prints (bases, carriage, expenses,
// VAT, surcharge, less the withholding) come to its TOTAL.
TEST_F(FormatosNuevaEmpresa, TheDefaultInvoiceFooterPairsItsRatesAndAddsUp) {
    escribe_plantillas_si_faltan();
    empresa();
    abre_empresa();
    servicio_total_documento.instala(&total_documento_por_clausula);
    servicio_importe_en_moneda.instala(&importe_en_moneda_por_clausula);
    estado().DecTotalDocumento = 2;
    inserta(*bd, "Clientes", {{"Codigo", 1}, {"Razon Social", "Talleres Norte SL"}, {"NIF", "B87654321"}});
    struct L {
        double cantidad, precio, iva, re;
    };
    struct Caso {
        const char* nombre;
        double retencion, descuento_pp, portes, gastos;
        std::vector<L> lineas;
        std::vector<QStringList> tipos;   // rate, base, VAT, surcharge rate, surcharge
        QStringList partes;               // base, outside VAT, carriage, expenses, VAT, surcharge,
                                          // withholding (none: blank)
        QString total;
    };
    const Caso casos[] = {
        {"exempt rate before the surcharged one", 15, 0, 10, 5, {{1, 100, 0, 0}, {2, 50, 21, 5.2}},
         {{"0", "100,00", "0,00", "", ""}, {"21", "100,00", "21,00", "5,2", "5,20"}},
         {"200,00", "", "10,00", "5,00", "21,00", "5,20", "30,00"}, "211,20"},
        {"a rate without surcharge between two with it", 7, 0, 0, 0,
         {{1, 50, 10, 1.4}, {1, 20, 4, 0}, {1, 200, 21, 5.2}},
         {{"10", "50,00", "5,00", "1,4", "0,70"}, {"4", "20,00", "0,80", "", ""}, {"21", "200,00", "42,00", "5,2", "10,40"}},
         {"270,00", "", "", "", "47,80", "11,10", "18,90"}, "310,00"},
        {"prompt-payment discount and carriage, no withholding", 0, 2, 3.5, 0, {{1, 100, 21, 0}, {1, 10, 10, 1.4}},
         {{"21", "98,00", "20,58", "", ""}, {"10", "9,80", "0,98", "1,4", "0,14"}},
         {"107,80", "", "3,50", "", "21,56", "0,14", ""}, "133,00"},
        // The fee outside VAT takes its share of the prompt-payment discount: 40 less 2 %.
        {"a line outside VAT", 0, 2, 0, 0, {{1, 100, 21, 0}, {1, 40, 888, 0}},
         {{"21", "98,00", "20,58", "", ""}},
         {"98,00", "39,20", "", "", "20,58", "", ""}, "157,78"},
    };
    QStringList abiertos;
    fija_apertura_escritorio([&abiertos](const QUrl& u) {
        abiertos << u.toLocalFile();
        return true;
    });
    qint32 numero = 2600001;
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        inserta(*bd, "Cabecera Facturas de Venta",
                {{"Numero", numero}, {"Fecha", QDate(2026, 6, 15)}, {"Cliente", 1}, {"Moneda", 2},
                 {"Retencion", c.retencion}, {"Descuento PP", c.descuento_pp}, {"Portes", c.portes},
                 {"Gastos", c.gastos}});
        int n = 0;
        for (const L& l : c.lineas)
            inserta(*bd, "Lineas Facturas de Venta",
                    {{"Numero", numero}, {"Linea", ++n}, {"Articulo", "A"}, {"Descripcion", "Pieza"},
                     {"Cantidad", l.cantidad}, {"Precio", l.precio}, {"Descuento", 0}, {"IVA", l.iva}, {"RE", l.re}});

        // The rates as the field layer gives the footer.
        const auto formato = lee_formato(*bd, 5);
        ASSERT_TRUE(formato);
        impresion::CacheImpresion cache(*bd);
        impresion::ContextoDocumento ctx(cache, *formato, numero, false);
        std::vector<QStringList> tipos;
        for (int i = 1; i <= 5; ++i) {
            QStringList fila;
            for (const char* g : {"IVA %1", "Base Imponible %1", "Importe IVA %1", "RE %1", "Importe RE %1"})
                fila << impresion::texto_campo_pie(ctx, QString::fromLatin1(g).arg(i)).texto;
            if (!fila.join("").isEmpty()) tipos.push_back(fila);
        }
        EXPECT_EQ(tipos, c.tipos);

        // The paper: each part of the totals box, and the TOTAL they come to.
        abiertos.clear();
        seleccion::frmImprimirDocumentos w;
        w.setTabla("Cabecera Facturas de Venta");
        w.setCodigoRegistro(QString::number(numero));
        w.show();
        w.crear_pdf();
        ASSERT_EQ(abiertos.size(), 1) << msg.textos_mostrados().join('\n').toStdString();
        const QString texto = ejecuta("pdftotext", {"-layout", abiertos.front(), "-"});
        auto cifra = [&](const QString& rotulo) {
            const QRegularExpression re("(?:^|\\s)" + QRegularExpression::escape(rotulo) +
                                        "\\s+(-?[0-9.]+,[0-9]{2})(?:\\s*€)?\\s*$");
            for (const QString& f : texto.split('\n'))
                if (const auto m = re.match(f.trimmed()); m.hasMatch()) return m.captured(1);
            return QString();
        };
        QStringList partes;
        for (const char* r : {"Base imponible", "Base no sujeta", "Portes", "Gastos", "IVA", "Recargo de equivalencia",
                              "Retención"})
            partes << cifra(QString::fromUtf8(r));
        EXPECT_EQ(partes, c.partes) << texto.toStdString();
        EXPECT_EQ(cifra("TOTAL"), c.total);
        qint64 suma = 0;
        for (int i = 0; i < partes.size(); ++i) suma += (i == 6 ? -1 : 1) * centimos(partes[i]);
        EXPECT_EQ(suma, centimos(c.total));
        ++numero;
    }
}

}  // namespace
}  // namespace tarnex::pruebas
