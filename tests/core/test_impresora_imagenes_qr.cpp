/*
 * Exercises printer choice, PDF output, number and file helpers, article pictures, the manual and
 * QR codes against real files in the test's folder. The fixture replaces the print dialog, the
 * system printer, the connection check and the opening of links with functions, so a test decides
 * what the outside world answers. Messages are read back from the test's log instead of being
 * shown. PDF and QR results are also read by the external programs pdftotext and zbarimg, which
 * must be installed.
 */
#include "PruebaTarnex.h"

#include "core/base/EstadoPrograma.h"
#include "core/platform/modImagenesAyuda.h"
#include "core/platform/modRutinasAPI.h"
#include "core/text/MensajesEstandar.h"
#include "core/widgets/ClsQrCode.h"
#include "core/widgets/Impresora.h"
#include "core/widgets/modSelImprimir.h"

#include <QClipboard>
#include <QFile>
#include <QGuiApplication>
#include <QImageReader>
#include <QLabel>
#include <QPrinter>
#include <QProcess>
#include <gtest/gtest.h>

namespace tarnex::pruebas {
namespace {

// Runs a program to its end, waiting at most 60 seconds, and returns its standard output as UTF-8.
// A program that does not start gives an empty text, so the checks on its output fail.
QString ejecuta(const QString& programa, const QStringList& argumentos, int* codigo = nullptr) {
    QProcess p;
    p.start(programa, argumentos);
    p.waitForFinished(60000);
    if (codigo) *codigo = p.exitCode();
    return QString::fromUtf8(p.readAllStandardOutput());
}

// The replaced functions and the printer outlive a single test, so the fixture resets the printer
// before and after each one and removes the functions at the end.
class ImpresoraImagenes : public PruebaTarnex {
protected:
    void SetUp() override {
        PruebaTarnex::SetUp();
        Printer().reinicia();
        // Two known printers: names are looked up in this list, so "Desconocida" further down has
        // no match.
        fija_lista_impresoras([] { return QStringList{"Oficina", "Almacen"}; });
    }
    void TearDown() override {
        // An empty function removes the one a test put in. The help test's function refers to a
        // local list of that test and must not stay set after it.
        fija_dialogo_impresora({});
        fija_impresora_sistema({});
        fija_lista_impresoras({});
        fija_comprobacion_conexion({});
        fija_apertura_escritorio({});
        Printer().reinicia();
        PruebaTarnex::TearDown();
    }
};

TEST_F(ImpresoraImagenes, PrintDialogCancelKeepsThePrinterAndOkSwitchesIt) {
    Printer().setDeviceName("Oficina");
    // Returning no choice stands for Cancel: the dialog call gives false and neither printer nor
    // orientation moves.
    fija_dialogo_impresora([](const PeticionImpresora& p) -> std::optional<EleccionImpresora> {
        EXPECT_EQ(p.impresora, "Oficina");
        return std::nullopt;
    });
    EXPECT_FALSE(dialogo_impresora(0));
    EXPECT_EQ(Printer().DeviceName(), "Oficina");
    EXPECT_EQ(Printer().Orientation(), 1);

    // The name comes back in lower case on purpose: "almacen" must select the listed "Almacen",
    // and the printer then reports the spelling of the list.
    fija_dialogo_impresora([](const PeticionImpresora& p) -> std::optional<EleccionImpresora> {
        EXPECT_EQ(p.opciones, 1);
        EleccionImpresora e;
        e.impresora = "almacen";
        e.orientacion = 2;
        e.copias = 3;
        return e;
    });
    EXPECT_TRUE(dialogo_impresora(1));
    EXPECT_EQ(Printer().DeviceName(), "Almacen");
    EXPECT_EQ(Printer().Orientation(), 2);
    // The copies go with the jobs of the dialog's command, not into the printer's own settings.
    EXPECT_EQ(Printer().eleccion().copias, 3);
    EXPECT_EQ(Printer().qprinter().copyCount(), 1);
}

TEST_F(ImpresoraImagenes, DefaultPrinterIsReadAndPutBackButNeverChanged) {
    // Only the part before the first comma is the printer's name: "Oficina,winspool,Ne01:" gives
    // "Oficina".
    fija_impresora_sistema([] { return QStringLiteral("Oficina,winspool,Ne01:"); });
    SincronizarImpresora();
    EXPECT_EQ(estado().ImpresoraPredeterminada, "Oficina");
    EXPECT_EQ(Printer().DeviceName(), "Oficina");
    EstablecerImpresoraPredeterminada("Almacen");
    EXPECT_EQ(Printer().DeviceName(), "Almacen");
    // An empty name goes back to the default read by SincronizarImpresora, so that call has to
    // come first.
    EstablecerImpresoraPredeterminada("");
    EXPECT_EQ(Printer().DeviceName(), "Oficina");
    EstablecerImpresoraPredeterminada("Desconocida");
    EXPECT_EQ(Printer().DeviceName(), "Oficina");
    // Exactly one message in the whole test: the unknown name is reported, the earlier switches
    // are silent.
    ASSERT_EQ(msg.registro().size(), 1u);
    EXPECT_TRUE(msg.ultimo().texto.startsWith("error: "));
}

TEST_F(ImpresoraImagenes, DocumentBecomesAPdfWithItsText) {
    const QString doc = ruta("carta.htm");
    QFile f(doc);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("<html><body><h1>Contrato de servicio</h1><p>Firmado en Bilbao.</p></body></html>");
    f.close();
    const QString pdf = ruta("carta.pdf");
    ASSERT_TRUE(GuardarDocumentoWordPdf(doc, pdf));
    // The "-" makes pdftotext write to standard output, where ejecuta picks the text up.
    const QString texto = ejecuta("pdftotext", {pdf, "-"});
    EXPECT_TRUE(texto.contains("Contrato de servicio"));
    EXPECT_TRUE(texto.contains("Firmado en Bilbao."));

    // A document it cannot read: false, a message, and the PDF left as it was.
    const QString docx = ruta("carta.docx");
    QFile g(docx);
    ASSERT_TRUE(g.open(QIODevice::WriteOnly));
    g.write("PK\x03\x04");
    g.close();
    EXPECT_FALSE(GuardarDocumentoWordPdf(docx, pdf));
    ASSERT_EQ(msg.registro().size(), 1u);
    EXPECT_EQ(msg.ultimo().icono, Icono::Critico);
    EXPECT_TRUE(ejecuta("pdftotext", {pdf, "-"}).contains("Contrato de servicio"));
    EXPECT_FALSE(GuardarDocumentoWordPdf(ruta("no_existe.txt"), pdf));
}

TEST_F(ImpresoraImagenes, NumberTextsAndTheFileTest) {
    EXPECT_EQ(LimpiarTextoNumero("12.5\r\n"), "12,5");
    // The literal is split because a hex escape takes every hex digit that follows: joined, the 3
    // would become part of \x7f.
    EXPECT_EQ(LimpiarTextoNumero("1\t2\x7f" "3"), "123");
    QFile f(ruta("datos.txt"));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.close();
    EXPECT_TRUE(ExisteFichero(ruta("datos.txt")));
    // Wildcards are accepted, and so is a folder in the next check; the file itself is empty, so
    // existence does not depend on size.
    EXPECT_TRUE(ExisteFichero(ruta("dat*.txt")));
    EXPECT_TRUE(ExisteFichero(carpeta()));
    EXPECT_FALSE(ExisteFichero(ruta("otro.txt")));
    EXPECT_FALSE(ruta_aplicacion().endsWith('/'));
}

TEST_F(ImpresoraImagenes, ArticlePictureIsStoredAs800SquareJpegWithoutTouchingTheClipboard) {
    // This value starts the picture folder's name: "7" and "ARTICULOS" give 7ARTICULOS.
    estado().DescripcionEmpresa = "7";
    QGuiApplication::clipboard()->setText("lo que el usuario copió");
    QImage original(300, 200, QImage::Format_RGB32);
    original.fill(Qt::red);
    QLabel control;
    control.setPixmap(QPixmap::fromImage(original));
    // Passed by reference: the width asked for, 9999, comes back as the 800 really stored.
    qint32 ancho = 9999, alto = 9999;
    const QString nombre =
        GuardarImagenJpg("foto.jpg", "1001", &control, "ARTICULOS", ancho, alto, false);
    // The returned name keeps a backslash, while the file is found on disk with a forward slash.
    // CargarImagenArticulo below must accept the backslash form.
    EXPECT_EQ(nombre, "7ARTICULOS\\1001.jpg");
    EXPECT_EQ(ancho, 800);
    QImageReader lector(ruta("7ARTICULOS/1001.jpg"));
    EXPECT_EQ(lector.format(), "jpeg");
    EXPECT_EQ(lector.size(), QSize(800, 800));
    EXPECT_EQ(QGuiApplication::clipboard()->text(), "lo que el usuario copió");
    EXPECT_FALSE(QFile::exists(ruta("7ARTICULOS/tmp")));

    // No picture in the record: the folder only. A code leading out of the folder: refused.
    EXPECT_EQ(GuardarImagenJpg("", "1002", &control, "ARTICULOS", ancho, alto, false), "");
    EXPECT_FALSE(QFile::exists(ruta("7ARTICULOS/1002.jpg")));
    EXPECT_THROW(GuardarImagenJpg("x", "../fuera", &control, "ARTICULOS", ancho, alto, false),
                 ErrorTarnex);

    QLabel uno, dos;
    CargarImagenArticulo(nombre, &uno, &dos, true);
    EXPECT_FALSE(uno.pixmap().isNull());
    EXPECT_TRUE(msg.registro().empty());
    // A missing file must also clear both labels, or uno would go on showing the picture loaded
    // just before.
    CargarImagenArticulo("7ARTICULOS\\borrada.jpg", &uno, &dos, true);
    EXPECT_EQ(msg.textos_mostrados(), QStringList({"No Se Encuentra la imagen, Puede estar Borrada"}));
    EXPECT_TRUE(uno.pixmap().isNull());
    EXPECT_TRUE(dos.pixmap().isNull());
}

TEST_F(ImpresoraImagenes, HelpOpensTheManualOrSaysThereIsNone) {
    QStringList abiertos;
    // Notes the address and reports success, so nothing opens on the desktop.
    fija_apertura_escritorio([&](const QUrl& u) {
        abiertos << u.toString();
        return true;
    });
    fija_comprobacion_conexion([] { return false; });
    AbrirAyuda("frmClientes");
    EXPECT_EQ(msg.textos_mostrados(), QStringList({"No se encuentra el fichero de ayuda."}));
    EXPECT_TRUE(abiertos.isEmpty());

    QFile f(ruta(fichero_manual()));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("%PDF-1.4\n");
    f.close();
    AbrirAyuda("frmClientes");
    ASSERT_EQ(abiertos.size(), 1);
    EXPECT_TRUE(abiertos[0].endsWith(".pdf"));

    // With a connection the web address wins, although the local manual written above is still
    // there.
    fija_comprobacion_conexion([] { return true; });
    AbrirAyuda("frmClientes");
    ASSERT_EQ(abiertos.size(), 2);
    EXPECT_TRUE(abiertos[1].startsWith("https://"));
}

TEST_F(ImpresoraImagenes, QrCodesReadBackWithZbar) {
    ClsQrCode qr;
    const QString tbai =
        "https://batuz.eus/QRTBAI/?id=TBAI-00000006Y-251019-btFpwP8dcLGAF-237&s=Año&nf=27174&i=4.70&cr=007";
    // A short text with a blank, and a long address whose ñ shows that the UTF-8 encoding survives
    // the round trip.
    for (const QString& texto : {QStringLiteral("A b"), tbai}) {
        const QImage imagen = qr.GetPictureQrCode(texto, 130, 130, "UTF-8", "L", 16777215, 0, 0);
        ASSERT_EQ(imagen.size(), QSize(130, 130));
        const QString png = ruta("qr.png");
        ASSERT_TRUE(imagen.save(png));
        int codigo = -1;
        const QString leido = ejecuta("zbarimg", {"--raw", "-q", png}, &codigo);
        EXPECT_EQ(codigo, 0);
        // zbarimg ends its output with a line break, hence the trim; the class's own decoder is
        // compared without one.
        EXPECT_EQ(leido.trimmed(), texto);
        QString propio;
        EXPECT_TRUE(qr.DecodeFromFile(png, propio));
        EXPECT_EQ(propio, texto);
    }

    // A margin of 4 modules leaves a white frame around the code.
    const QImage sin = qr.GetPictureQrCode("A b", 290, 290);
    const QImage con = qr.GetPictureQrCode("A b", 290, 290, "UTF-8", "L", 16777215, 0, 4);
    // Walks the middle row from the left and gives the first dark pixel's position, or -1 if there
    // is none.
    const auto primera_oscura = [](const QImage& i) {
        for (int x = 0; x < i.width(); ++x)
            if (qGray(i.pixel(x, i.height() / 2)) < 128) return x;
        return -1;
    };
    // With a code 21 modules wide, the smallest QR size, the margin makes 21 + 8 = 29 modules, 290
    // / 29 = 10 pixels each and a frame of 40 pixels, well over the 20 asked for.
    EXPECT_GT(primera_oscura(con), primera_oscura(sin) + 20);
    // Empty text gives a null image and a null image decodes to false, both without an exception.
    EXPECT_TRUE(qr.GetPictureQrCode("", 130, 130).isNull());
    QString nada;
    EXPECT_FALSE(qr.DecodeFromPicture(QImage(), nada));
}

}  // namespace
}  // namespace tarnex::pruebas
