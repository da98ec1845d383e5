// Bank files cut short: a program killed at each point of a file's delivery, and deliveries that
// fail there. Once the next start has cleared what dead runs left and the company has been
// opened again, every file carries exactly the receipts recorded for it, no receipt is in two
// files and none is recorded for a file that is not there.

#include "EntradasRemesa.h"
#include "PruebaTesoreria.h"

#include "admin/RestosEjecuciones.h"
#include "core/base/ErrorTarnex.h"
#include "core/base/EstadoPrograma.h"
#include "core/base/Reloj.h"
#include "core/data/BaseDatos.h"
#include "core/data/ModBasedatos.h"
#include "documents/emision/RegistrosEmitidos.h"
#include "treasury/recibos/frmRecibosPagos.h"
#include "treasury/remesas/DiscoCsb19.h"
#include "treasury/remesas/EntregaFicheros.h"
#include "treasury/remesas/FicheroRegistros.h"
#include "treasury/remesas/Norma1914.h"
#include "treasury/remesas/RecibosRemesados.h"
#include "treasury/sepa/FicheroSepa.h"
#include "treasury/sepa/RemesaSepa.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QProcess>

#include <map>
#include <set>

namespace tarnex::pruebas {
namespace {

const QString Recibos = QStringLiteral("Recibos de Clientes");

enum class Tipo { Sepa, Csb19, Norma1914 };

const char* nombre_tipo(Tipo t) {
    switch (t) {
        case Tipo::Sepa: return "sepa";
        case Tipo::Csb19: return "csb19";
        default: return "1914";
    }
}

// The file a run of that kind writes in a folder (the killed child's names).
QString fichero_de(Tipo t, const QString& carpeta) {
    switch (t) {
        case Tipo::Sepa: return QDir(carpeta).filePath(QStringLiteral("remesa.xml"));
        case Tipo::Csb19: return QDir(carpeta).filePath(kNombreCsb19);
        default: return QDir(carpeta).filePath(QStringLiteral("Remesa1914"));
    }
}

struct Caso {
    Tipo tipo;
    const char* punto;
};

std::string nombre_caso(const ::testing::TestParamInfo<Caso>& i) {
    const char* tipos[] = {"Sepa", "Csb19", "Norma1914"};
    return std::string(tipos[static_cast<int>(i.param.tipo)]) + "_" + i.param.punto;
}

class FicherosCortados : public PruebaTesoreria, public ::testing::WithParamInterface<Caso> {
protected:
    void SetUp() override {
        PruebaTesoreria::SetUp();
        recibos_sellados(4);
        for (const char* c : {"banco", "siguiente"}) QDir(carpeta()).mkpath(c);
    }
    void TearDown() override {
        pon_gancho_entrega({});
        PruebaTesoreria::TearDown();
    }

    // A file of that kind in `carpeta` with the receipts given, written here.
    void escribe(Tipo t, const QString& carpeta, const std::vector<qint32>& numeros, const QString& nombre = {}) {
        if (t == Tipo::Sepa) {
            escribe_fichero_sepa(datos_sepa_remesa(numeros),
                                 QDir(carpeta).filePath(nombre.isEmpty() ? QStringLiteral("remesa.xml") : nombre));
        } else if (t == Tipo::Csb19) {
            EntradaCsb19 e = entrada_csb19_remesa(carpeta, 1, 4);
            for (qint32 n = 1; n <= 4; ++n)
                if (std::find(numeros.begin(), numeros.end(), n) == numeros.end()) e.fuera.insert(n);
            genera_disco_csb19(e, {"2100", "0418", "45", "0200051332"}, ahora());
        } else {
            genera_norma1914(entrada_norma1914_remesa(carpeta, numeros, nombre.isEmpty() ? QStringLiteral("Remesa1914") : nombre),
                             ahora());
        }
    }

    // The receipts a bank file debits, read back from the file itself; every SEPA file is
    // checked against the schema on the way.
    std::set<qint32> lleva(const QString& fichero) { return recibos_del_fichero(fichero, ruta("pain.008.001.02.xsd")); }

    // The receipts recorded in [Recibos Remesados] after the row `desde`, by the file named.
    std::map<QString, std::set<qint32>> anotados(qint64 desde = 0) {
        std::map<QString, std::set<qint32>> r;
        auto rs = base_datos_empresa().OpenRecordset(
            "SELECT [Fichero], [Recibo] FROM [Recibos Remesados] WHERE [ID] > ? ORDER BY [ID]", TipoRecordset::Dinamico,
            {desde});
        for (; !rs->Eof(); rs->MoveNext()) r[QFileInfo(rs->valor(0).toString()).fileName()].insert(rs->valor(1).toInt());
        return r;
    }
    qint64 ultima_fila() {
        return base_datos_empresa().valor_consulta("SELECT COALESCE(MAX([ID]), 0) FROM [Recibos Remesados]").toLongLong();
    }
    qint64 marcas() {
        return base_datos_empresa().valor_consulta("SELECT COUNT(*) FROM [Ficheros Banco Pendientes]").toLongLong();
    }
    // What is left beside the files and under "tmp" of the deliveries: temporaries, locks, records.
    QStringList restos() {
        QStringList r;
        for (const char* c : {"banco", "siguiente", "tmp"})
            for (const QString& n : QDir(ruta(c)).entryList(QDir::Files | QDir::Hidden))
                if (n.endsWith(".tmp") || n.startsWith("banco-")) r << QString::fromLatin1(c) + "/" + n;
        return r;
    }

    std::set<qint32> todos{1, 2, 3};
};

// Killed at each point of its delivery, the file and its record are both there or neither: the
// next start clears the temporary, the opening of the company settles the mark and says so, and
// the next file carries just what no file carried.
TEST_P(FicherosCortados, UnFicheroMatadoEnCadaPuntoQuedaConSuAnotacionONadaDeLosDos) {
    const Caso c = GetParam();
    const QString destino = fichero_de(c.tipo, ruta("banco"));
    // An earlier file of receipt 4 that the run must not touch: for the disk, under the very name
    // the run writes (its name is fixed), so the final name alone tells nothing.
    escribe(c.tipo, ruta("banco"), {4}, c.tipo == Tipo::Csb19 ? QString() : QStringLiteral("anterior"));
    const QString anterior = c.tipo == Tipo::Csb19 ? destino : ruta("banco/anterior");
    ASSERT_EQ(lleva(anterior), std::set<qint32>{4});
    const qint64 antes = ultima_fila();
    estado().BaseDatosEmpresa.reset();
    cierra_base_datos_auxiliar();

    QProcess hijo;
    hijo.start(TARNEX_FICHERO_BANCO_A_MEDIAS, {carpeta(), "01.MDB", nombre_tipo(c.tipo), ruta("banco"), c.punto});
    ASSERT_TRUE(hijo.waitForReadyRead(60000)) << hijo.readAllStandardError().toStdString();
    ASSERT_EQ(hijo.readLine().trimmed(), "parado") << hijo.readAllStandardError().toStdString();
    const bool anotado = std::string(c.punto) != "temporal";
    if (anotado) {
        // While the run lives, its mark is its own: neither the start nor the opening touch it.
        EXPECT_EQ(limpia_restos_ejecuciones(), 0);
        EXPECT_EQ(limpia_restos_empresa(), 0);
        EXPECT_EQ(marcas(), 1);
    }
    hijo.kill();
    ASSERT_TRUE(hijo.waitForFinished(30000));

    // The next start, then the company's opening.
    msg.limpia();
    limpia_restos_ejecuciones();
    EXPECT_EQ(limpia_restos_empresa(), anotado ? 1 : 0);
    EXPECT_EQ(marcas(), 0);
    EXPECT_EQ(restos(), QStringList());
    const bool escrito = std::string(c.punto) == "renombrado";
    // A 19-14 file that stands had its receipts not marked yet: its run's question comes again.
    const bool pregunta = escrito && c.tipo == Tipo::Norma1914;
    if (anotado) {
        ASSERT_EQ(msg.registro().size(), pregunta ? 2u : 1u);
        const QString dicho = msg.registro().front().texto;
        EXPECT_TRUE(dicho.contains(escrito ? "quedó escrito: sus 3 recibos constan"
                                           : "no llegó a escribirse: sus 3 recibos ya no constan"))
            << dicho.toStdString();
        EXPECT_TRUE(dicho.contains(QDir::toNativeSeparators(destino))) << dicho.toStdString();
        if (pregunta) {
            EXPECT_TRUE(msg.ultimo().texto.contains("¿Desea marcar todos los registros como pagados?"));
            EXPECT_EQ(fila(Recibos, "Numero", 1).value("Estado").toString(), "Pagado");
        }
    } else {
        EXPECT_TRUE(msg.registro().empty());
    }
    const auto nuevos = anotados(antes);
    if (escrito) {
        EXPECT_EQ(lleva(destino), todos);
        ASSERT_EQ(nuevos.size(), 1u);
        EXPECT_EQ(nuevos.begin()->first, QFileInfo(destino).fileName());
        EXPECT_EQ(nuevos.begin()->second, todos);
    } else {
        EXPECT_TRUE(nuevos.empty());
        // The earlier disk of the same name stays whole; the other kinds wrote nothing.
        if (c.tipo == Tipo::Csb19) EXPECT_EQ(lleva(destino), std::set<qint32>{4});
        else EXPECT_FALSE(QFile::exists(destino));
    }
    EXPECT_EQ(lleva(anterior), c.tipo == Tipo::Csb19 && escrito ? todos : std::set<qint32>{4});

    // The next file takes what no file carried, and no receipt is in two files.
    std::vector<qint32> faltan;
    const auto ya = recibos_ya_remesados({1, 2, 3});
    for (qint32 n : todos)
        if (std::none_of(ya.begin(), ya.end(), [n](const ReciboRemesado& r) { return r.recibo == n; })) faltan.push_back(n);
    EXPECT_EQ(faltan.size(), escrito ? 0u : 3u);
    if (!faltan.empty()) escribe(c.tipo, ruta("siguiente"), faltan);
    std::map<qint32, int> veces;
    QDirIterator it(carpeta(), QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString f = it.next();
        if (f.contains("/banco/") || f.contains("/siguiente/"))
            for (qint32 n : lleva(f)) ++veces[n];
    }
    for (qint32 n : {1, 2, 3}) EXPECT_EQ(veces[n], 1) << "receipt " << n;
    // The disk of receipt 4 gave way to the new one of its name, as every disk does.
    EXPECT_EQ(veces[4], c.tipo == Tipo::Csb19 && escrito ? 0 : 1);
    // Every record names a file that is there.
    for (const auto& [fichero, numeros] : anotados()) {
        const bool hay = QFile::exists(ruta("banco/" + fichero)) || QFile::exists(ruta("siguiente/" + fichero));
        EXPECT_TRUE(hay) << fichero.toStdString();
    }
}

class FallosEntrega : public FicherosCortados {};

// A delivery that fails before its commit (a failed commit) or at the rename leaves no file, no
// record, no mark and no temporary behind.
TEST_P(FallosEntrega, UnFalloEnCadaPuntoNoDejaFicheroNiAnotacion) {
    const Caso c = GetParam();
    pon_gancho_entrega([&](const QString& p) {
        if (p == QLatin1String(c.punto)) throw ErrorTarnex(errores::ErrorEntradaSalida, "disco lleno");
    });
    try {
        escribe(c.tipo, ruta("banco"), {1, 2, 3});
        ADD_FAILURE() << "the delivery did not fail";
    } catch (const ErrorTarnex& e) {
        EXPECT_EQ(e.numero(), errores::ErrorEntradaSalida);
    }
    EXPECT_FALSE(QFile::exists(fichero_de(c.tipo, ruta("banco"))));
    EXPECT_TRUE(anotados().empty());
    EXPECT_TRUE(recibos_ya_remesados({1, 2, 3}).empty());
    EXPECT_EQ(marcas(), 0);
    EXPECT_EQ(restos(), QStringList());
    // Nothing is left for the opening to settle, and the file can be made again.
    pon_gancho_entrega({});
    EXPECT_EQ(limpia_restos_empresa(), 0);
    escribe(c.tipo, ruta("banco"), {1, 2, 3});
    EXPECT_EQ(lleva(fichero_de(c.tipo, ruta("banco"))), todos);
}

std::vector<Caso> casos(std::initializer_list<const char*> puntos) {
    std::vector<Caso> r;
    for (Tipo t : {Tipo::Sepa, Tipo::Csb19, Tipo::Norma1914})
        for (const char* p : puntos) r.push_back({t, p});
    return r;
}

INSTANTIATE_TEST_SUITE_P(Puntos, FicherosCortados, ::testing::ValuesIn(casos({"temporal", "anotado", "renombrado"})),
                         nombre_caso);
// Once under its name the file stands: a failure after that is only the mark's, settled later.
INSTANTIATE_TEST_SUITE_P(Puntos, FallosEntrega, ::testing::ValuesIn(casos({"temporal", "anotado"})), nombre_caso);

}  // namespace
}  // namespace tarnex::pruebas
