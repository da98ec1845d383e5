/*
 * Prepares the company that the pricing tests work on and gives them their tools. SetUp registers
 * the windows, copies the template database and fills it; abre then creates a window by its
 * registered name and keeps it in ventana, where the tests start their search for child widgets.
 * TearDown lets go of that window before the databases. The other helpers change the user's
 * rights, read the activity log, run outside programs and turn printing into a PDF whose text can
 * be compared.
 */
#include "PruebaPrecios.h"

#include "core/codec/Ansi.h"
#include "core/widgets/VentanasNucleo.h"
#include "masters/RegistroMaestros.h"
#include "schema/PasoEsquema.h"
#include "ui/dialogs/VentanasDialogos.h"

#include "core/widgets/Impresora.h"

#include <QFile>
#include <QPageSize>
#include <QPrinter>
#include <QProcess>
#include <gtest/gtest.h>

namespace tarnex::pruebas {

void PruebaPrecios::SetUp() {
    PruebaTarnex::SetUp();
    borra_registro_ventanas();
    registra_ventanas_nucleo();
    registra_ventanas_dialogos();
    registra_ventanas_maestros();
    ASSERT_TRUE(copia_plantilla(QStringLiteral("01.MDB")));
    estado().FicheroEmpresa = QStringLiteral("01.MDB");
    usuarios = crea_usuarios();
    inserta_usuario(*usuarios, QStringLiteral("PEPE"), derechos_usuario());
    estado().UsuarioActual = QStringLiteral("PEPE");
    auto& e = estado();
    e.MonedaPrincipal = 2;
    e.DecEuros = 2;
    e.DecDescuento = 2;
    e.DecCantidades = 2;
    // A1 has tax type 1 and B2 type 0. The price windows put 21 % on A1, so its 10 shows as 12,10.
    articulo(QStringLiteral("A1"), QStringLiteral("Tornillo"), 10, 1);
    articulo(QStringLiteral("B2"), QStringLiteral("Tuerca"), 9, 0);
    inserta(bd(), QStringLiteral("Clientes"), {{"Codigo", 7}, {"Razon Social", "Bar Pepe"}});
    inserta(bd(), QStringLiteral("Clientes"), {{"Codigo", 8}, {"Razon Social", "Bar Juan"}});
}

void PruebaPrecios::TearDown() {
    // The window goes first, while the databases and the registry it was made from still exist.
    ventana.reset();
    usuarios.reset();
    cierra_base_datos_auxiliar();
    borra_registro_ventanas();
    PruebaTarnex::TearDown();
}

void PruebaPrecios::sin_derechos(const QStringList& quitados) {
    QStringList d = derechos_usuario();
    for (const QString& q : quitados) d.removeAll(q);
    // PEPE is deleted and inserted again with the shorter list, so the name in UsuarioActual still
    // fits.
    usuarios->Execute(QStringLiteral("DELETE FROM Usuarios"));
    inserta_usuario(*usuarios, QStringLiteral("PEPE"), d);
}

void PruebaPrecios::articulo(const QString& ref, const QString& desc, double pvp, int tipo,
                             double stock) {
    inserta(bd(), QStringLiteral("Articulos"),
            {{"Referencia", ref}, {"Descripcion", desc}, {"PVP 1", pvp}, {"Tipo Impuesto", tipo},
             {"Stock", stock}});
}

QWidget* PruebaPrecios::abre(const QString& nombre, const QString& propiedad, const QVariant& v) {
    ventana.reset(crea_ventana(nombre));
    // Set before show, so the window already knows its record when it appears.
    if (!propiedad.isEmpty()) fija_propiedad(ventana.get(), propiedad, v);
    ventana->show();
    eventos();
    return ventana.get();
}

QStringList PruebaPrecios::log() const {
    QFile f(ruta(QStringLiteral("LOG")));
    // A log that cannot be opened reads the same as one without entries.
    if (!f.open(QIODevice::ReadOnly)) return {};
    QStringList r;
    // Section 6 runs from the seventh field to the end, so a text with semicolons in it stays
    // whole.
    for (const QString& l : de_ansi(f.readAll()).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts))
        r << l.section(QLatin1Char(';'), 6);
    return r;
}

QByteArray PruebaPrecios::ejecuta(const QString& programa, const QStringList& argumentos) {
    QProcess p;
    QString ejecutable = programa;
    if (programa == QLatin1String("python3") && QFile::exists(QStringLiteral("/usr/bin/python3")))
        ejecutable = QStringLiteral("/usr/bin/python3");
    p.start(ejecutable, argumentos);
    // Failing to start, running past 120 seconds or a non-zero exit fails the test, but
    // ADD_FAILURE does not leave the function: the caller still gets the output so far.
    if (!p.waitForFinished(120000) || p.exitCode() != 0)
        ADD_FAILURE() << programa.toStdString() << ": " << p.readAllStandardError().toStdString();
    return p.readAllStandardOutput();
}

Restaurador PruebaPrecios::imprime_en_pdf(const QString& pdf) {
    Printer().reinicia();
    Printer().qprinter().setOutputFormat(QPrinter::PdfFormat);
    Printer().qprinter().setOutputFileName(pdf);
    Printer().qprinter().setPageSize(QPageSize(QPageSize::A4));
    return lista_impresoras([] { return QStringList{QStringLiteral("PDF")}; });
}

QString PruebaPrecios::texto_pdf(const QString& pdf) {
    // The last "-" sends the text to standard output, where ejecuta reads it.
    return QString::fromUtf8(ejecuta(QStringLiteral("pdftotext"), {QStringLiteral("-raw"), pdf,
                                                                   QStringLiteral("-")}));
}

}  // namespace tarnex::pruebas
