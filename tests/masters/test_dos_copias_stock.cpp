// Two copies of the program move stock on one company file at once: this test program starts a
// second copy of itself on the parent's file, both run the same kind of work, and afterwards not
// one unit, lot quantity, component or serial number may be missing or counted twice.

#include "PruebaStock.h"

#include "core/base/ErrorTarnex.h"
#include "core/base/EstadoPrograma.h"
#include "core/config/Configuracion.h"
#include "core/data/BaseDatos.h"
#include "core/text/Formato.h"
#include "masters/articles/MovimientosStock.h"

#include <QCoreApplication>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>
#include <QThread>
#include <cstdio>
#include <map>
#include <set>

namespace tarnex::pruebas {

namespace {

constexpr int Transacciones = 2000;
constexpr int Articulos = 20;
constexpr int PrimerCompuesto = 16;   // A17..A20 are made of A01 and A02
const char* const VariableCopia = "TARNEX_PRUEBA_COPIA_STOCK";

QString ref(int i) {
    return QStringLiteral("A%1").arg(i + 1, 2, 10, QLatin1Char('0'));
}

// One transaction of a copy: a sales or purchase line and its movement.
struct Operacion {
    bool venta;
    qint32 numero;   // document number, unique to the copy
    QString articulo;
    double cantidad;
    QString lote;
    QString serie;
};

// The work of a copy, the same every time it is asked for: the parent knows the child's too.
// Sales take back only serial numbers that the same copy bought before.
std::vector<Operacion> plan(int copia) {
    std::vector<Operacion> r;
    std::map<QString, std::vector<QString>> compradas;
    for (int i = 0; i < Transacciones; ++i) {
        Operacion o;
        o.venta = i % 3 == 0;
        o.numero = copia * 100000 + i + 1;
        o.articulo = ref((i * 7 + copia * 3) % Articulos);
        o.cantidad = 1 + (i % 4) * 0.5;
        o.lote = QStringLiteral("L%1").arg(i % 2);
        auto& pila = compradas[o.articulo];
        if (!o.venta) {
            o.serie = QStringLiteral("S%1-%2").arg(copia).arg(i);
            pila.push_back(o.serie);
        } else if (!pila.empty()) {
            o.serie = pila.back();
            pila.pop_back();
        }
        r.push_back(o);
    }
    return r;
}

// Runs a copy's plan on its own connection to the file.
void ejecuta(BaseDatos& bd, int copia) {
    for (const Operacion& o : plan(copia)) {
        Transaccion doc(bd);
        bd.Execute(QStringLiteral("INSERT INTO [Lineas %1] (Numero, Linea, Articulo, Cantidad, "
                                  "Lote, [Numero Serie]) VALUES (?, 1, ?, ?, ?, ?)")
                       .arg(o.venta ? QStringLiteral("Facturas de Venta")
                                    : QStringLiteral("Facturas de Compra")),
                   {o.numero, o.articulo, o.cantidad, o.lote, o.serie});
        mueve_stock_linea(bd, {o.articulo, o.cantidad, o.lote, {}, o.serie},
                          QString::fromLatin1(o.venta ? SentidoMenos : SentidoMas));
        doc.confirma();
        // A user saves documents one after another, not in a tight loop: the other copy gets
        // the file between two of them within the program's usual lock wait.
        QThread::msleep(1);
    }
}

// Each copy waits for the file as long as the other may hold it on a loaded machine (a commit
// there can take tens of milliseconds): the test is about lost units, not about the wait.
constexpr int EsperaBloqueo = 60000;
constexpr int EsperaPredeterminada = 5000;

class DosCopias : public PruebaStock {
protected:
    void SetUp() override {
        fija_espera_bloqueo(EsperaBloqueo);
        PruebaStock::SetUp();
    }
    void TearDown() override {
        PruebaStock::TearDown();
        fija_espera_bloqueo(EsperaPredeterminada);
    }
};

// The second copy: runs only when the parent starts it, on the parent's file, with settings of
// its own.
TEST(DosCopiasHija, CopiaSecundaria) {
    const QString fichero = qEnvironmentVariable(VariableCopia);
    if (fichero.isEmpty()) GTEST_SKIP() << "solo la arranca DosCopias.SinPerderUnidades";
    QTemporaryDir ajustes;
    fija_carpeta_configuracion(ajustes.path());
    estado().DecCantidades = 2;
    fija_espera_bloqueo(EsperaBloqueo);
    auto otra = BaseDatos::abre(fichero);
    std::fputs("LISTA\n", stdout);
    std::fflush(stdout);
    try {
        ejecuta(*otra, 2);
    } catch (const ErrorTarnex& e) {
        ADD_FAILURE() << e.numero() << " " << e.descripcion().toStdString();
    }
    otra->Close();
    fija_carpeta_configuracion({});
}

TEST_F(DosCopias, SinPerderUnidades) {
    for (int i = 0; i < Articulos; ++i) articulo(ref(i), 0, i >= PrimerCompuesto);
    for (int i = PrimerCompuesto; i < Articulos; ++i) {
        componente(ref(i), 1, ref(0), 2);
        componente(ref(i), 2, ref(1), 0.5);
    }

    QProcess hija;
    QProcessEnvironment entorno = QProcessEnvironment::systemEnvironment();
    entorno.insert(VariableCopia, bd->Name());
    hija.setProcessEnvironment(entorno);
    hija.setProcessChannelMode(QProcess::MergedChannels);
    hija.start(QCoreApplication::applicationFilePath(),
               {QStringLiteral("--gtest_filter=DosCopiasHija.CopiaSecundaria")});
    ASSERT_TRUE(hija.waitForStarted(30000));
    // Both copies work at the same time: the parent starts once the child holds the file.
    QByteArray inicio;
    while (!inicio.contains("LISTA") && hija.waitForReadyRead(60000)) inicio += hija.readAll();
    ASSERT_TRUE(inicio.contains("LISTA")) << inicio.toStdString();
    try {
        ejecuta(*bd, 1);
    } catch (const ErrorTarnex& e) {
        ADD_FAILURE() << e.numero() << " " << e.descripcion().toStdString();
    }
    ASSERT_TRUE(hija.waitForFinished(600000));
    const QString salida = QString::fromLocal8Bit(inicio + hija.readAll());
    ASSERT_EQ(hija.exitCode(), 0) << salida.toStdString();
    ASSERT_TRUE(salida.contains("[  PASSED  ] 1 test")) << salida.toStdString();

    // What both plans add up to.
    std::map<QString, double> stock_esperado;
    std::map<std::pair<QString, QString>, double> lote_esperado;
    std::map<QString, std::multiset<QString>> series_esperadas;
    for (int copia : {1, 2})
        for (const Operacion& o : plan(copia)) {
            const double d = o.venta ? -o.cantidad : o.cantidad;
            stock_esperado[o.articulo] += d;
            const int i = o.articulo.mid(1).toInt() - 1;
            if (i >= PrimerCompuesto) {
                stock_esperado[ref(0)] += 2 * d;
                stock_esperado[ref(1)] += 0.5 * d;
            }
            lote_esperado[{o.articulo, o.lote}] += d;
            if (o.serie.isEmpty()) continue;
            auto& s = series_esperadas[o.articulo];
            if (o.venta)
                s.erase(s.find(o.serie));
            else
                s.insert(o.serie);
        }

    for (int i = 0; i < Articulos; ++i)
        EXPECT_NEAR(stock(ref(i)).toDouble(), stock_esperado[ref(i)], 1e-6) << ref(i).toStdString();
    for (const auto& [clave, cantidad] : lote_esperado) {
        const double guardada =
            bd->valor_consulta("SELECT TOTAL(Cantidad) FROM [Articulos por Lotes] WHERE "
                               "Articulo = ? AND Lote = ?",
                               {clave.first, clave.second})
                .toDouble();
        EXPECT_NEAR(guardada, cantidad, 1e-6) << clave.first.toStdString() << "/"
                                             << clave.second.toStdString();
    }
    for (int i = 0; i < Articulos; ++i) {
        std::multiset<QString> guardadas;
        auto rs = bd->OpenRecordset("SELECT [Numero Serie] FROM [Articulos por Numeros de Serie] "
                                    "WHERE Articulo = ?",
                                    TipoRecordset::Dinamico, {ref(i)});
        for (; !rs->Eof(); rs->MoveNext()) guardadas.insert(rs->valor(0).toString());
        const auto texto = [](const std::multiset<QString>& m) {
            return QStringList(m.begin(), m.end()).join(' ').toStdString();
        };
        EXPECT_EQ(texto(guardadas), texto(series_esperadas[ref(i)])) << ref(i).toStdString();
    }

    // The recount from the lines gives every stored stock (components add what their composites
    // took from them).
    for (const auto& [articulo, calculado] : stock_calculado_articulos(*bd)) {
        double total = calculado;
        const int i = articulo.mid(1).toInt() - 1;
        if (i < 2)
            for (const auto& [compuesto, c] : stock_calculado_articulos(*bd))
                if (compuesto.mid(1).toInt() - 1 >= PrimerCompuesto) total += (i == 0 ? 2 : 0.5) * c;
        EXPECT_NEAR(stock(articulo).toDouble(), total, 1e-6) << articulo.toStdString();
    }

    // No line number repeats within an article.
    for (const char* t : {"Articulos por Lotes", "Articulos por Numeros de Serie"})
        EXPECT_EQ(bd->valor_consulta(QStringLiteral("SELECT COUNT(*) FROM (SELECT Articulo, Linea "
                                                    "FROM [%1] GROUP BY Articulo, Linea HAVING "
                                                    "COUNT(*) > 1)")
                                         .arg(t))
                      .toInt(),
                  0)
            << t;
}

}  // namespace

}  // namespace tarnex::pruebas
