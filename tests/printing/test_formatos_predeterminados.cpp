#include "BaseDatosPrueba.h"
#include "PruebaTarnex.h"

#include "core/base/EstadoPrograma.h"
#include "core/data/BaseDatos.h"
#include "core/data/TotalesDocumento.h"
#include "core/platform/modRutinasAPI.h"
#include "core/services/AperturaEmpresa.h"
#include "documents/totales/TotalesNombrados.h"
#include "printing/FormatosPredeterminados.h"
#include "printing/fichas/FichaHtml.h"
#include "printing/formatos/CatalogoCampos.h"
#include "printing/formatos/FormatosDocumentos.h"
#include "printing/seleccion/frmImprimirDocumentos.h"
#include "schema/PasoEsquema.h"
#include "schema/PasosActualizacion.h"
#include "schema/PlantillaEmpresa.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QUrl>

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
                           "7 Recibos de Clientes Recibo A4"}));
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

    // The earlier company is brought up to date and keeps its own formats alone.
    bd.reset();
    estado().BaseDatosEmpresa.reset();
    estado().FicheroEmpresa = QStringLiteral("01.MDB");
    EXPECT_TRUE(ComprobarEstructuraBaseDatos());
    abre(QStringLiteral("01.MDB"));
    EXPECT_EQ(formatos_guardados(), QStringList{"5 Facturas de Venta Mi factura"});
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

}  // namespace
}  // namespace tarnex::pruebas
