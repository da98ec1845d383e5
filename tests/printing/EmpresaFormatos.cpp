/*
 * Gives print-format tests a company database, a users database and a printer they can steer
 * without hardware or a person at the dialog. SetUp prepares both databases and names the current
 * user; a test then adds rights and formats, replaces the printer hooks and reads back the text of
 * the PDF it printed. The hooks and the printer are shared by the whole program, so TearDown puts
 * them back before it releases the databases.
 */
#include "EmpresaFormatos.h"

#include "BaseDatosPrueba.h"
#include "core/base/EstadoPrograma.h"
#include "core/data/ModBasedatos.h"
#include "core/text/MensajesEstandar.h"
#include "core/widgets/Impresora.h"
#include "core/widgets/modSelImprimir.h"
#include "PlantillaPrueba.h"

#include <QFile>
#include <QPrinter>
#include <QProcess>

namespace tarnex::pruebas {

void PruebaFormatos::SetUp() {
    PruebaTarnex::SetUp();
    usuarios = crea_usuarios();
    inserta_usuario(*usuarios, QStringLiteral("pepe"), derechos_usuario());
    estado().UsuarioActual = QStringLiteral("pepe");
    bd = empresa(QStringLiteral("01.MDB"));
}

void PruebaFormatos::TearDown() {
    fija_dialogo_impresora({});
    fija_lista_impresoras({});
    Printer().reinicia();
    bd.reset();
    usuarios.reset();
    PruebaTarnex::TearDown();
}

std::shared_ptr<BaseDatos> PruebaFormatos::empresa(const QString& fichero) {
    auto b = empresa_de_plantilla(fichero);
    // EXPECT and not ASSERT, because gtest's ASSERT needs a function that returns void. On failure
    // the test is marked failed and the null pointer still goes back to the caller.
    EXPECT_TRUE(b) << "the template was not written";
    return b;
}

void PruebaFormatos::derechos(const QStringList& d) {
    // The old row goes first, so the insert replaces the rights and adds no second row for the
    // same user.
    usuarios->Execute(QStringLiteral("DELETE FROM [Usuarios] WHERE [Usuario] = ?"), {"pepe"});
    inserta_usuario(*usuarios, QStringLiteral("pepe"), d);
}

void PruebaFormatos::formato(qint32 codigo, const QString& descripcion, const QString& fichero,
                             int items) {
    formatos::FormatoDocumento f;
    f.fila = {{"Codigo", codigo}, {"Descripcion", descripcion}, {"Fichero", fichero},
              {"Ancho", 21.0}, {"Alto", 29.7}};
    // Lines count from 1: with items = 2, "Texto 1" lies at 2.0 and "Texto 2" at 3.0. With items =
    // 0 the header stays empty and the footer line is still written.
    for (int i = 1; i <= items; ++i) {
        formatos::ElementoFormato e;
        e.Linea = static_cast<qint16>(i);
        e.fija(formatos::Col::Campo, formatos::TextoFijo);
        e.fija(formatos::Col::Texto, QStringLiteral("Texto %1").arg(i));
        e.fija(formatos::Col::Horizontal, 1.0 + i);
        e.fija(formatos::Col::Tamano, 10);
        f.banda(formatos::Banda::Cabecera).push_back(e);
    }
    formatos::ElementoFormato linea;
    linea.Linea = 1;
    linea.fija(formatos::Col::Campo, formatos::Linea);
    f.banda(formatos::Banda::Pie).push_back(linea);
    formatos::escribe_formato(*bd, f, true);
}

QString PruebaFormatos::imprime_en_pdf(const QString& nombre) {
    fija_lista_impresoras([] { return QStringList{"Oficina"}; });
    const QString pdf = ruta(nombre);
    // Reset first: it is also what TearDown uses to undo the two settings that follow.
    Printer().reinicia();
    Printer().qprinter().setOutputFormat(QPrinter::PdfFormat);
    Printer().qprinter().setOutputFileName(pdf);
    return pdf;
}

void PruebaFormatos::dialogo_acepta(bool acepta) {
    // `acepta` is captured by value, since the callback runs after this function has returned.
    fija_dialogo_impresora([acepta](const PeticionImpresora& p) -> std::optional<EleccionImpresora> {
        if (!acepta) return std::nullopt;
        EleccionImpresora e;
        e.impresora = p.impresora;
        return e;
    });
}

QString PruebaFormatos::texto_pdf(const QString& ruta_pdf) {
    QProcess texto;
    // "-" sends the text to standard output. If the program cannot start, the result is an empty
    // string.
    texto.start("pdftotext", {ruta_pdf, "-"});
    texto.waitForFinished(60000);
    return QString::fromUtf8(texto.readAllStandardOutput());
}

QStringList PruebaFormatos::filas(const QString& sql, const QVariantList& p) {
    QStringList r;
    auto rs = bd->OpenRecordset(sql, TipoRecordset::Dinamico, p);
    for (; !rs->Eof(); rs->MoveNext()) {
        QStringList c;
        for (int i = 0; i < rs->Campos(); ++i) c << rs->valor(i).toString();
        r << c.join(QLatin1Char('|'));
    }
    return r;
}

}  // namespace tarnex::pruebas
