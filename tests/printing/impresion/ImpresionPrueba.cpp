/*
 * Builds the data, formats and recordings that the printing tests share. A test stores records
 * through inserta and a format through formato_de, item, pon and guarda, then prints it with
 * imprime on a recording whose traces it can search; pie and cabecera run that whole path for a
 * single item. The totals services outlive a test, so totales installs them and TearDown takes
 * them out. The free functions at the end work with a real PDF printer and read the words of a PDF
 * back in centimetres.
 */
#include "ImpresionPrueba.h"

#include "core/text/FormatoImporte.h"
#include "core/data/Recordset.h"
#include "core/base/EstadoPrograma.h"
#include "core/data/TotalesDocumento.h"
#include "core/text/Formato.h"
#include "core/text/MensajesEstandar.h"

#include <QPageLayout>
#include <QPrinter>
#include <QProcess>
#include <QRegularExpression>

namespace tarnex::pruebas {

void PruebaImpresion::SetUp() {
    PruebaFormatos::SetUp();
    fija_euros();
    // The list is a function with a fixed answer, so the tests do not depend on the printers of
    // the machine.
    fija_lista_impresoras([] { return QStringList{QStringLiteral("Impresora de pruebas")}; });
}

void PruebaImpresion::TearDown() {
    fija_lista_impresoras({});
    // The services go before the base fixture ends, because the commission one captures this and
    // reads bd; left installed, it could be called on a destroyed fixture by a later test.
    servicio_total_documento.instala({});
    servicio_importe_documento.instala({});
    servicio_importe_comision.instala({});
    PruebaFormatos::TearDown();
}

void PruebaImpresion::inserta_fichas_con_valor() {
    inserta("Proveedores", {{"Codigo", 7},
                            {"Razon Social", "Suministros Ibaizabal SA"},
                            {"Domicilio", "Calle Mayor 3"},
                            {"Codigo Postal", 8001},
                            {"Poblacion", "Barakaldo"},
                            {"Provincia", "Bizkaia"},
                            {"Pais", "Espana"},
                            {"Telefono 1", "944000111"},
                            {"Telefono 2", "944000222"},
                            {"Fax", "944000333"},
                            {"E-Mail", "ventas@ibaizabal.es"},
                            {"Web", "www.ibaizabal.es"},
                            {"NIF", "A48000001"}});
    inserta("Empleados", {{"Codigo", 4}, {"Nombre", "Miren Etxeberria"}});
    inserta("Tipos de Trabajos", {{"Codigo", 5}, {"Nombre", "Fontaneria urgente"}});
    inserta("Representantes", {{"Codigo", 6}, {"Nombre", "Jon Agirre"}});
    inserta("Formas de Pago", {{"Codigo", 3}, {"Nombre", "Giro a 30 dias"}});
}

void PruebaImpresion::inserta(const QString& tabla, const QVariantMap& valores) {
    auto rs = bd->OpenRecordset(tabla, TipoRecordset::Tabla);
    rs->AddNew();
    for (auto it = valores.cbegin(); it != valores.cend(); ++it) {
        // ASSERT leaves this function alone, before Update, so the row is not stored but the
        // calling test runs on with the failure noted.
        ASSERT_GE(rs->posicion_campo(it.key()), 0) << qPrintable(tabla + ": " + it.key());
        rs->fija(it.key(), it.value());
    }
    rs->Update();
}

formatos::FormatoDocumento PruebaImpresion::formato_de(qint32 codigo, const QString& fichero) {
    formatos::FormatoDocumento f;
    // The footer's top lies at 29.7 - 8 = 21.7 cm, which leaves the detail band from 10 to 21.7
    // cm.
    f.fila = {{"Codigo", codigo},       {"Descripcion", "Prueba"}, {"Fichero", fichero},
              {"Ancho", 21.0},          {"Alto", 29.7},            {"Alto Cabecera", 10.0},
              {"Alto Pie", 8.0},        {"Detalle", true},         {"Sin Cabecera", false},
              {"Pagina Predeterminada", true}};
    return f;
}

formatos::ElementoFormato PruebaImpresion::item(const QString& campo, double x, double y,
                                                int tamano, const QVariantMap& otros) {
    formatos::ElementoFormato e;
    e.fija(formatos::Col::Campo, campo);
    e.fija(formatos::Col::Horizontal, x);
    e.fija(formatos::Col::Vertical, y);
    e.fija(formatos::Col::Tamano, tamano);
    e.fija(formatos::Col::Fuente, QStringLiteral("Arial"));
    // The key's place in the column list is cast to Col, so each key must be spelt as in that
    // list. These values come after the fixed ones, so a caller can replace the font, for
    // instance.
    const QStringList& cols = formatos::columnas_elemento();
    for (auto it = otros.cbegin(); it != otros.cend(); ++it)
        e.fija(static_cast<formatos::Col>(cols.indexOf(it.key())), it.value());
    return e;
}

void PruebaImpresion::pon(formatos::FormatoDocumento& f, formatos::Banda b,
                          formatos::ElementoFormato e) {
    // Lines are numbered from 1 within each band, so the number is taken before the item joins it.
    e.Linea = static_cast<qint16>(f.banda(b).size() + 1);
    f.banda(b).push_back(std::move(e));
}

void PruebaImpresion::guarda(const formatos::FormatoDocumento& f) {
    // The flag is true for a code not stored yet, so a test can change a format and store it again
    // under the same code.
    formatos::escribe_formato(*bd, f, !formatos::existe_formato(*bd, f.codigo()));
}

void PruebaImpresion::factura(qint32 numero, const std::vector<std::pair<double, double>>& lineas,
                              const QVariantMap& cabecera) {
    QVariantMap c{{"Numero", numero}, {"Moneda", 2}, {"Fecha", QDate(2024, 3, 5)}};
    // insert replaces an existing key, so a caller's Moneda or Fecha wins over the defaults above.
    for (auto it = cabecera.cbegin(); it != cabecera.cend(); ++it) c.insert(it.key(), it.value());
    inserta(QStringLiteral("Cabecera Facturas de Venta"), c);
    int n = 0;
    for (const auto& [cantidad, precio] : lineas) {
        ++n;
        linea(QStringLiteral("Facturas de Venta"), numero, n,
              {{"Articulo", QStringLiteral("A%1").arg(n)},
               {"Descripcion", QStringLiteral("Linea %1").arg(n)},
               {"Cantidad", cantidad},
               {"Precio", precio}});
    }
}

void PruebaImpresion::linea(const QString& tipo, qint32 numero, int n, const QVariantMap& valores) {
    QVariantMap v{{"Numero", numero}, {"Linea", n}};
    for (auto it = valores.cbegin(); it != valores.cend(); ++it) v.insert(it.key(), it.value());
    inserta(QStringLiteral("Lineas ") + tipo, v);
}

impresion::ResultadoImpresion PruebaImpresion::imprime(LienzoGrabacion& l, qint32 formato,
                                                       qint32 numero, bool prueba) {
    // A text of 10 characters measures 2 cm whatever its font. Both measures are set on each call,
    // so a test that needs others calls imprime_documento_formato itself.
    l.fija_medidas([](const QString& t, const impresion::FuenteLienzo&) { return t.size() * 0.2; },
                   [](const impresion::FuenteLienzo&) { return 0.5; });
    return impresion::imprime_documento_formato(l, formato, numero, prueba);
}

QString PruebaImpresion::pie(const QString& campo, qint32 numero, bool prueba) {
    auto f = formato_de(900, QStringLiteral("Facturas de Venta"));
    pon(f, formatos::Banda::Pie, item(campo, 2, 1));
    guarda(f);
    LienzoGrabacion l;
    imprime(l, 900, numero, prueba);
    // Footer items are placed from the footer's top: 29.7 - 8 + 1 = 22.7 cm. The first text at
    // that height is returned, or a null text when nothing was drawn there.
    for (const Trazo& t : l.trazos)
        if (t.tipo == Trazo::Tipo::Texto && std::abs(t.y - (29.7 - 8 + 1)) < Tol) return t.texto;
    return {};
}

QString PruebaImpresion::cabecera(const QString& campo, qint32 numero, bool prueba,
                                  const QString& fichero) {
    auto f = formato_de(901, fichero);
    // Header items count from the page's top, so the trace is sought at 3.25 cm itself. Code 901
    // keeps this format apart from the 900 of pie.
    pon(f, formatos::Banda::Cabecera, item(campo, 2, 3.25));
    guarda(f);
    LienzoGrabacion l;
    imprime(l, 901, numero, prueba);
    for (const Trazo& t : l.trazos)
        if (t.tipo == Trazo::Tipo::Texto && std::abs(t.y - 3.25) < Tol) return t.texto;
    return {};
}

void PruebaImpresion::totales(const QMap<QString, double>& valores) {
    // valores is captured by copy, since the service outlives this call. The tax tables are filled
    // on each call, even for a name that has no total, so the breakdown is there whichever total
    // is asked for first.
    servicio_total_documento.instala([valores](qint32, const QString&, const QString&, const QString& nombre,
                                   bool formateado) -> QString {
        EstadoPrograma& e = estado();
        e.MarcaTipoVacio = 888;
        e.TablaTiposIVA.fill(888);
        e.TablaBasesIVA.fill(0);
        e.TablaCuotasIVA.fill(0);
        e.TablaTiposRE.fill(0);
        e.TablaCuotasRE.fill(0);
        for (int n = 1; n <= 5; ++n) {
            const QString s = QString::number(n);
            // A slot without an "IVA n" figure keeps the 888 mark, which tells it from a rate of 0
            // that the test did give.
            if (valores.contains("IVA " + s)) e.TablaTiposIVA[n] = valores.value("IVA " + s);
            e.TablaBasesIVA[n] = valores.value("Base " + s);
            e.TablaCuotasIVA[n] = valores.value("Cuota " + s);
            e.TablaTiposRE[n] = valores.value("RE " + s);
        }
        if (!valores.contains(nombre)) return {};
        const double v = valores.value(nombre);
        if (!formateado) return QString::number(v);
        static const QStringList seis = {"Dtos. Lineales", "Importe Dto. PP", "Importe IVA",
                                         "Importe RE", "Gastos", "Portes"};
        const int tipo = nombre == "Total" ? 5 : seis.contains(nombre) ? 6 : 7;
        return formatea(v, tipo);
    });
    // The same figures typed, and the commission of the header's percentage on its base.
    servicio_importe_documento.instala([valores](qint32, const QString&, const QString&,
                                                 const QString& nombre) -> std::optional<Importe> {
        if (!valores.contains(nombre)) return Importe();
        return a_importe(valores.value(nombre), 2);
    });
    servicio_importe_comision.instala([this, valores](qint32 numero, const QString& tipo,
                                                      const QString&) -> std::optional<Importe> {
        auto rs = bd->OpenRecordset(QStringLiteral("SELECT [Comision], [Aplicar Comision] FROM [Cabecera %1] "
                                                   "WHERE [Numero] = ?").arg(tipo),
                                    TipoRecordset::Dinamico, {numero});
        if (rs->Eof()) return Importe();
        // Any text but "Base Imponible" takes the total as base: 5 % of a total of 200 gives
        // 10,00.
        const double base = valores.value(rs->valor(1).toString() == "Base Imponible" ? "Base Imponible" : "Total");
        return a_importe(rs->valor(0).toDouble() * base / 100, 2);
    });
}

std::unique_ptr<QPrinter> impresora_pdf(const QString& ruta) {
    auto p = std::make_unique<QPrinter>(QPrinter::HighResolution);
    p->setOutputFormat(QPrinter::PdfFormat);
    p->setOutputFileName(ruta);
    p->setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF()));
    return p;
}

void mide_como(LienzoGrabacion& grabado, impresion::Lienzo& medidor) {
    // The closures hold medidor by reference, so it must outlive the printing on grabado. Each one
    // sets the font before it measures and leaves it changed.
    grabado.fija_medidas(
        [&medidor](const QString& t, const impresion::FuenteLienzo& fu) {
            medidor.Fuente = fu;
            return medidor.ancho_texto(t);
        },
        [&medidor](const impresion::FuenteLienzo& fu) {
            medidor.Fuente = fu;
            return medidor.alto_linea();
        });
}

QString ejecuta(const QString& programa, const QStringList& args) {
    QProcess p;
    p.start(programa, args);
    // Waits up to 60 seconds. A program that cannot start gives an empty text, from which palabras
    // gets no words.
    p.waitForFinished(60000);
    return QString::fromUtf8(p.readAllStandardOutput());
}

std::vector<Palabra> palabras(const QString& pdf) {
    const QString html = ejecuta("pdftotext", {"-bbox", pdf, "-"});
    std::vector<Palabra> r;
    int pagina = 0;
    // One pattern matches page starts and words, so the matches come in document order and a word
    // belongs to the last page counted.
    static const QRegularExpression re(
        R"re(<page |<word xMin="([0-9.]+)" yMin="([0-9.]+)" xMax="([0-9.]+)" yMax="([0-9.]+)"[^>]*>([^<]*)</word>)re");
    for (auto it = re.globalMatch(html); it.hasNext();) {
        const auto m = it.next();
        if (m.captured(0).startsWith("<page")) {
            ++pagina;
            continue;
        }
        // Points become centimetres at 72 to the inch: 144 gives 5.08. The order is that of
        // Palabra's members, so the text comes between the two corners.
        r.push_back({pagina, m.captured(1).toDouble() / 72 * 2.54, m.captured(2).toDouble() / 72 * 2.54,
                     m.captured(5), m.captured(3).toDouble() / 72 * 2.54, m.captured(4).toDouble() / 72 * 2.54});
    }
    return r;
}

}  // namespace tarnex::pruebas
