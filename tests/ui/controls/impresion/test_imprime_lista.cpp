#include "BaseDatosPrueba.h"
#include "Herramientas.h"
#include "MensajesGuionizados.h"
#include "PruebaTarnex.h"
#include "RespuestaInterfaz.h"

#include "core/config/Configuracion.h"
#include "core/text/MensajesEstandar.h"
#include "core/widgets/Impresora.h"
#include "ui/controls/impresion/ImprimeLista.h"

#include <QFile>
#include <QHeaderView>
#include <QPrinter>
#include <QRegularExpression>
#include <QTreeWidget>
#include <gtest/gtest.h>

namespace tarnex::pruebas {
namespace {

constexpr double PuntosPorCm = 72.0 / 2.54;

// One word of the PDF with its box in points from the page's top left corner.
struct Palabra {
    int pagina;
    double x0, y0, x1, y1;
    QString texto;
};

std::vector<Palabra> palabras(const QString& pdf) {
    const QString xml = QString::fromUtf8(
        ejecuta(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), pdf, QStringLiteral("-")}));
    std::vector<Palabra> l;
    int pagina = 0;
    static const QRegularExpression re(QStringLiteral(
        "<page |<word xMin=\"([\\d.]+)\" yMin=\"([\\d.]+)\" xMax=\"([\\d.]+)\" yMax=\"([\\d.]+)\">([^<]*)</word>"));
    for (auto it = re.globalMatch(xml); it.hasNext();) {
        const auto m = it.next();
        if (m.captured(0).startsWith(QLatin1String("<page"))) {
            ++pagina;
            continue;
        }
        l.push_back({pagina, m.captured(1).toDouble(), m.captured(2).toDouble(),
                     m.captured(3).toDouble(), m.captured(4).toDouble(), m.captured(5)});
    }
    return l;
}

const Palabra* busca(const std::vector<Palabra>& l, const QString& texto, int pagina = 1) {
    for (const Palabra& p : l)
        if (p.texto == texto && p.pagina == pagina) return &p;
    return nullptr;
}

class ImprimeLista : public PruebaTarnex {
protected:
    void SetUp() override {
        PruebaTarnex::SetUp();
        pdf = ruta("lista.pdf");
        impresora_pdf(pdf);
        reloj(QDateTime(QDate(2026, 3, 5), QTime(10, 0)));
        auto bd = crea_empresa();
        bd->Execute("UPDATE [Datos Empresa] SET [Telefono 1] = ?, Fax = ?, NIF = ?",
                    {"943000000", "943000001", "B12345678"});
        lista.setColumnCount(3);
        lista.setHeaderLabels({"Codigo", "Nombre", "Importe"});
        lista.headerItem()->setTextAlignment(2, Qt::AlignRight);
        QFont f(QStringLiteral("Liberation Sans"));
        f.setPointSizeF(8.25);
        lista.setFont(f);
        lista.header()->setStretchLastSection(false);
        lista.header()->resizeSection(0, 1440 / 15);
        lista.header()->resizeSection(1, 3000 / 15);
        lista.header()->resizeSection(2, 1500 / 15);
    }
    void TearDown() override {
        Printer().reinicia();
        fija_lista_impresoras({});
        PruebaTarnex::TearDown();
    }
    void filas(int n) {
        for (int i = 1; i <= n; ++i) {
            auto* it = new QTreeWidgetItem(&lista, {QString::number(i), QStringLiteral("Peña %1").arg(i),
                                                    QStringLiteral("%1,50").arg(i)});
            it->setTextAlignment(2, Qt::AlignRight);
        }
    }
    // The printable area's left and right edges in points: the first heading starts on the left
    // edge.
    static std::pair<double, double> bordes(const std::vector<Palabra>& l) {
        const Palabra* codigo = busca(l, "Codigo");
        const double izquierda = codigo ? codigo->x0 : 0;
        return {izquierda, izquierda + Printer().ScaleWidth() / 20.0};
    }

    QString pdf;
    QTreeWidget lista;
};

TEST_F(ImprimeLista, HeaderCarriesTitleCompanyLinesDateAndPageAsTheSettingsSay) {
    SaveSetting("Opciones", "TelefonoCabeceraEmpresa", "Si");
    SaveSetting("Opciones", "NIFCabeceraEmpresa", "si");   // only "Si" shows a line
    filas(3);
    imprime_lista(&lista, "Listado de Clientes", false, "Zona Norte", "", "", "", true, true, true);

    const auto l = palabras(pdf);
    const auto [izquierda, derecha] = bordes(l);
    const QStringList texto = paginas_pdf(pdf);
    ASSERT_EQ(texto.size(), 1);
    // pdftotext gives every run of blanks as one.
    EXPECT_TRUE(texto[0].contains("Tlf: 943000000 Fax: 943000001")) << texto[0].toStdString();
    EXPECT_FALSE(texto[0].contains("NIF/CIF"));

    // The title is 1.5 times the list's 8.25 points, rounded down (12 points), and starts on a
    // whole centimetre.
    const Palabra* titulo = busca(l, "Listado");
    const Palabra* fila = busca(l, "Peña");
    ASSERT_TRUE(titulo && fila);
    EXPECT_NEAR((titulo->y1 - titulo->y0) / (fila->y1 - fila->y0), 12.0 / 8.25, 0.12);
    const double cm = (titulo->x0 - izquierda) / PuntosPorCm;
    EXPECT_NEAR(cm, std::round(cm), 0.06);

    // "Fecha: " and "Página: 1" end 1 cm inside the right edge.
    const Palabra* fecha = busca(l, "05-03-2026");

    const Palabra* pagina = busca(l, "1");
    ASSERT_TRUE(fecha);
    EXPECT_NEAR(derecha - fecha->x1, PuntosPorCm, 3);
    ASSERT_TRUE(busca(l, "Página:"));
    bool uno = false;
    for (const Palabra& p : l)
        if (p.texto == "1" && std::abs(derecha - p.x1 - PuntosPorCm) < 3) uno = true;
    EXPECT_TRUE(uno) << (pagina ? pagina->x1 : -1);

    // A right-aligned column ends 0.2 cm before its right edge (0.8 + 1.44... cm from the left).
    const Palabra* importe = busca(l, "1,50");
    ASSERT_TRUE(importe);
    const double fin_columna = izquierda + (1440 + 3000 + 1500) / 567.0 * PuntosPorCm;
    EXPECT_NEAR(fin_columna - importe->x1, 0.2 * PuntosPorCm, 3);
}

TEST_F(ImprimeLista, ColumnsPastTheEdgeAreLeftOutAndLongListsBreakPages) {
    // The third column ends beyond 1 cm inside an A4 page: neither its heading nor its cells.
    lista.header()->resizeSection(1, 9000 / 15);
    lista.header()->resizeSection(2, 2000 / 15);
    filas(120);
    const auto r = mide_respuesta(
        [&] { imprime_lista(&lista, "Listado", false, "", "", "Total: 120", "", true, true, false); });
    // The pages are made on a worker, the list read on the interface a block of rows at a time.
    EXPECT_EQ(r.ejecuciones, 1);
    EXPECT_EQ(r.en_interfaz, 0);
    const QStringList paginas = paginas_pdf(pdf);
    ASSERT_GE(paginas.size(), 2);
    EXPECT_TRUE(paginas[1].contains("Página: 2"));
    EXPECT_FALSE(paginas[0].contains("Importe"));
    EXPECT_FALSE(paginas[0].contains("1,50"));
    EXPECT_TRUE(paginas.last().contains("Total: 120")) << paginas.last().toStdString();
    // Every row printed once, none on top of the footer of a page.
    int vistas = 0;
    for (const QString& p : paginas) vistas += static_cast<int>(p.count(QStringLiteral("Peña ")));
    EXPECT_EQ(vistas, 120);
}

TEST_F(ImprimeLista, WithoutPrinterItSaysSoAndPrintsNothing) {
    fija_lista_impresoras([] { return QStringList(); });
    filas(1);
    imprime_lista(&lista, "Listado", false, "", "", "", "", true, true, false);
    EXPECT_EQ(msg.textos_mostrados(), QStringList{"No existe ninguna impresora instalada en este equipo."});
    EXPECT_FALSE(QFile::exists(pdf));
}

TEST_F(ImprimeLista, TextFileIsAnsiWithPaddedColumns) {
    QFont f(QStringLiteral("Liberation Sans"));
    f.setPointSizeF(8);
    lista.setFont(f);
    lista.header()->resizeSection(2, 1440 / 15);
    filas(2);
    lista.clearSelection();
    const QString fichero = ruta("lista.txt");
    exporta_lista_fichero(&lista, fichero, "Listado", false, "", "", "Fin", "");
    QFile in(fichero);
    ASSERT_TRUE(in.open(QIODevice::ReadOnly));
    const QByteArray datos = in.readAll();
    EXPECT_TRUE(datos.contains("Pe\xf1" "a 1"));
    const QList<QByteArray> lineas = datos.split('\n');
    for (int i = 0; i + 1 < lineas.size(); ++i) EXPECT_TRUE(lineas[i].endsWith('\r')) << i;
    EXPECT_EQ(lineas[1], "    Listado\r");
    EXPECT_EQ(lineas[6], "    Fecha: 05-03-2026\r");
    // 1440 twips at 8 points make 15 characters; 3000 make 31; the amount pads on the left.
    EXPECT_EQ(lineas[8], "Codigo" + QByteArray(15 - 6, ' ') + "Nombre" + QByteArray(31 - 6, ' ') +
                             QByteArray(15 - 7, ' ') + "Importe\r");
    EXPECT_EQ(lineas[10], "1" + QByteArray(14, ' ') + "Pe\xf1" "a 1" + QByteArray(31 - 6, ' ') +
                              QByteArray(15 - 4, ' ') + "1,50\r");
    EXPECT_EQ(lineas[12], "\r");
    EXPECT_EQ(lineas[13], "Fin\r");

    // Stopped as it begins: the file written before stays as it was.
    {
        EscapeEnEjecucion escape(&lista, 1);
        exporta_lista_fichero(&lista, fichero, "Otro", false, "", "", "Fin", "");
    }
    EXPECT_EQ(msg.textos_mostrados(), QStringList{"Proceso cancelado. No se ha generado el fichero lista.txt."});
    QFile otra(fichero);
    ASSERT_TRUE(otra.open(QIODevice::ReadOnly));
    EXPECT_EQ(otra.readAll(), datos);
}

}  // namespace
}  // namespace tarnex::pruebas
