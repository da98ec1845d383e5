// The listing models of issued and pending invoices and the debtors' listing, on screen and in their
// spreadsheets read back by openpyxl, over an issued invoice, one cancelled at its agency, one
// credited whole and one credited in part: the cancelled one is in none, the credited ones owe
// what is left of them.

#include "PruebaListados.h"
#include "RespuestaInterfaz.h"
#include "core/base/EstadoPrograma.h"
#include "core/platform/modRutinasAPI.h"
#include "core/widgets/EjecucionFondo.h"
#include "core/widgets/RegistroVentanas.h"
#include "reports/comun/ListadoLineas.h"
#include "reports/comun/RejillaInforme.h"
#include "reports/listados/frmListados.h"

#include <QDirIterator>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QProcess>
#include <QUrl>
#include <algorithm>
#include <map>

namespace tarnex::pruebas {
namespace {

using listados::frmListados;
using namespace informes;

constexpr qint32 Cliente = 60;

class ListadosVigentes : public PruebaListados {
protected:
    void SetUp() override {
        PruebaListados::SetUp();
        fija_apertura_escritorio([](const QUrl&) { return true; });
        estado().DecTotalDocumento = 2;
        estado().DecSumasDocumento = 2;
        bd->Execute("INSERT INTO [Clientes] ([Codigo],[Razon Social],[NIF],[Riesgo]) VALUES (60,'CLIENTE SESENTA SL','B60',1)");
        bd->Execute("INSERT INTO [Articulos] ([Referencia],[Descripcion]) VALUES ('A','Servicio')");
        // 1 issued, 2 cancelled (VERI*FACTU), 3 credited whole by 1, 4 credited in part by 2.
        for (qint32 n : {1, 2, 3, 4}) documento("Facturas de Venta", n, 100, {{"Anulada", n == 2 ? "4" : "0"}});
        documento("Facturas Rectificativas de Venta", 1, 100, {{"facOriginal", 3}, {"Anulada", "0"}});
        documento("Facturas Rectificativas de Venta", 2, 50, {{"facOriginal", 4}, {"Anulada", "0"}});
        recibo(1, 1, false, 121, "Pendiente");
        recibo(3, 3, false, 121, "Pagado");
        recibo(4, 1, true, -121, "Pagado");
        recibo(5, 4, false, 121, "Pendiente");
        recibo(6, 2, true, -60.5, "Pendiente");
        recibo(7, 2, false, 121, "Pendiente");  // the cancelled invoice's, carried by a bank file
    }
    void TearDown() override {
        ventana.reset();
        fija_apertura_escritorio({});
        PruebaListados::TearDown();
    }
    void documento(const QString& tipo, qint32 numero, double base, const QVariantMap& mas) {
        QStringList campos{"[Numero]", "[Fecha]", "[Cliente]", "[Moneda]"};
        QVariantList v{numero, QDate(2025, 3, 1), Cliente, 2};
        for (auto i = mas.cbegin(); i != mas.cend(); ++i) {
            campos << QLatin1Char('[') + i.key() + QLatin1Char(']');
            v << i.value();
        }
        bd->Execute(QStringLiteral("INSERT INTO [Cabecera %1] (%2) VALUES (%3)")
                        .arg(tipo, campos.join(','), QStringList(v.size(), QStringLiteral("?")).join(',')),
                    v);
        bd->Execute(QStringLiteral("INSERT INTO [Lineas %1] ([Numero],[Linea],[Articulo],[Descripcion],[Cantidad],[Precio],"
                                   "[IVA],[RE]) VALUES (?,1,'A','Servicio',1,?,21,0)")
                        .arg(tipo),
                    {numero, base});
    }
    void recibo(qint32 numero, qint32 factura, bool rectificativa, double importe, const char* estado) {
        bd->Execute("INSERT INTO [Recibos de Clientes] ([Numero],[Cliente],[Factura],[Orden],[Fecha],[Vencimiento],[Importe],"
                    "[Estado],[Moneda],[Rectificativa]) VALUES (?,60,?,1,'2025-03-01','2025-03-01',?,?,2,?)",
                    {numero, factura, importe, QString::fromLatin1(estado), rectificativa});
    }
    frmListados& abre(const QVariantMap& propiedades) {
        ventana.reset(crea_ventana("frmListados"));
        for (auto i = propiedades.cbegin(); i != propiedades.cend(); ++i) fija_propiedad(ventana.get(), i.key(), i.value());
        auto* v = static_cast<frmListados*>(ventana.get());
        EXPECT_TRUE(v->carga());
        return *v;
    }
    // The rows of the grid by their first cell (the sums' row has none), each row's cells.
    static std::map<QString, QStringList> en_pantalla(frmListados& v) {
        std::map<QString, QStringList> r;
        for (int f = 0; f < v.rejilla()->rowCount(); ++f) {
            QStringList celdas;
            for (int c = 0; c < v.rejilla()->columnCount(); ++c) celdas << v.rejilla()->texto(f, c);
            if (!celdas.value(0).trimmed().isEmpty()) r[celdas[0].trimmed()] = celdas;
        }
        return r;
    }
    // The workbook the window's «Excel» writes, read back by openpyxl: by first cell, each row.
    std::map<QString, QJsonArray> en_hoja(frmListados& v) {
        std::map<QString, QJsonArray> r;
        QStringList antes;
        for (QDirIterator i(carpeta(), {"*.xlsx"}, QDir::Files, QDirIterator::Subdirectories); i.hasNext();) antes << i.next();
        v.pulsa("&Excel");
        EXPECT_TRUE(espera_a_que([&] { return !ejecucion_en_curso(); }));
        QString xlsx;
        for (QDirIterator i(carpeta(), {"*.xlsx"}, QDir::Files, QDirIterator::Subdirectories); i.hasNext();) {
            const QString f = i.next();
            if (!antes.contains(f)) xlsx = f;
        }
        EXPECT_FALSE(xlsx.isEmpty()) << "no workbook written";
        if (xlsx.isEmpty()) return r;
        QProcess p;
        p.start(QFile::exists("/usr/bin/python3") ? QStringLiteral("/usr/bin/python3") : QStringLiteral("python3"),
                {"-c",
                 "import openpyxl,sys,json\nws=openpyxl.load_workbook(sys.argv[1]).active\n"
                 "print(json.dumps([[c for c in f] for f in ws.iter_rows(values_only=True)], default=str))",
                 xlsx});
        p.waitForFinished(60000);
        EXPECT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
        for (const QJsonValue& f : QJsonDocument::fromJson(p.readAllStandardOutput()).array()) {
            const QJsonArray celdas = f.toArray();
            const QJsonValue primera = celdas.at(0);
            if (primera.isDouble()) r[QString::number(primera.toDouble())] = celdas;
        }
        return r;
    }
    static std::vector<QString> claves(const auto& m) {
        std::vector<QString> r;
        for (const auto& [k, _] : m) r.push_back(k);
        return r;
    }

    std::unique_ptr<QWidget> ventana;
};

TEST_F(ListadosVigentes, LosModelosDeFacturasListanLoQueCuentaEnPantallaYEnSuHoja) {
    struct Caso {
        qint32 modelo;
        std::vector<QString> facturas;  // the invoices listed, by number
    };
    const Caso casos[] = {
        {8501, {"1", "3", "4"}},  // «Libro de Facturas Emitidas»: every invoice that counts
        {8506, {"1", "4"}},       // «Facturas Pendientes de Cobro»: nothing is owed of 2 nor of 3
        {8509, {"1", "3", "4"}},  // «Facturas Emitidas con desglose de IVA y RE»
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.modelo);
        frmListados& v = abre({{"Tabla", "Cabecera Facturas de Venta"}, {"tabla2", "Facturas de Venta"}, {"modelo", c.modelo}});
        v.muestra_listado();
        ASSERT_TRUE(espera_a_que([&] { return !v.en_marcha(); }));
        const auto pantalla = en_pantalla(v);
        EXPECT_EQ(claves(pantalla), c.facturas);
        const auto hoja = en_hoja(v);
        EXPECT_EQ(claves(hoja), c.facturas);
        if (c.modelo == 8506) {
            // What is still owed: the part-credited invoice its total less the credit.
            ASSERT_TRUE(pantalla.count("4"));
            EXPECT_EQ(pantalla.at("4").last(), "60,50");
            EXPECT_EQ(pantalla.at("1").last(), "121,00");
            ASSERT_TRUE(hoja.count("4"));
            EXPECT_DOUBLE_EQ(hoja.at("4").last().toDouble(), 60.5);
            EXPECT_DOUBLE_EQ(hoja.at("1").last().toDouble(), 121);
        }
    }
}

TEST_F(ListadosVigentes, ElListadoDeDeudoresDiceLoQueDebeElCliente) {
    // «Clientes Deudores» and «Clientes que superan su Riesgo Máximo»: 121,00 of the issued invoice
    // and 60,50 left of the part-credited one; nothing of the cancelled or the wholly credited.
    for (qint32 modelo : {8201, 8202}) {
        SCOPED_TRACE(modelo);
        frmListados& v = abre({{"Tabla", "Clientes"}, {"modelo", modelo}});
        v.muestra_listado();
        ASSERT_TRUE(espera_a_que([&] { return !v.en_marcha(); }));
        const auto pantalla = en_pantalla(v);
        ASSERT_TRUE(pantalla.count("60")) << claves(pantalla).size();
        EXPECT_EQ(pantalla.at("60").last(), "181,50");
        const auto hoja = en_hoja(v);
        ASSERT_TRUE(hoja.count("60"));
        EXPECT_DOUBLE_EQ(hoja.at("60").last().toDouble(), 181.5);
    }
}

// The sales by article and by client: the cancelled invoice's lines are in neither, the credits'
// are, against their invoices.
TEST_F(ListadosVigentes, LasVentasPorLineasDejanFueraLaFacturaAnulada) {
    CriteriosLineas c;
    c.tipo = "Ventas";
    c.facturas = c.rectificativas = true;
    for (const PerfilLineas& p : {perfil_articulos(c), perfil_terceros(c)}) {
        const ResultadoLineas r = ejecuta_listado_lineas(*bd, p);
        std::vector<std::pair<QString, QString>> documentos;
        for (const FilaLineas& f : r.filas)
            if (f.clase == ClaseFilaLineas::Linea) documentos.emplace_back(f.textos.value(0), f.textos.value(1));
        std::sort(documentos.begin(), documentos.end());
        EXPECT_EQ(documentos, (std::vector<std::pair<QString, QString>>{{"Facturas Rectificativas de Venta", "1"},
                                                                       {"Facturas Rectificativas de Venta", "2"},
                                                                       {"Facturas de Venta", "1"},
                                                                       {"Facturas de Venta", "3"},
                                                                       {"Facturas de Venta", "4"}}));
        // 100 + 100 + 100 less the credits' 100 and 50.
        EXPECT_EQ(r.suma_importe, "150,00");
    }
}

}  // namespace
}  // namespace tarnex::pruebas
