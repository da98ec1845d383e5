// Two workstations on one company making bank files of the same receipts: one is a real second
// program stopped at a question (or just before its file is written, or inside its file's write
// transaction) while this one makes its file; what the later then writes carries no receipt the
// other took, and it says which. The new year's company made at one workstation while the other
// writes a bank file: neither waits for the other half-way, and no receipt is both carried by a file
// and pending in the new company with nothing recorded. A 19-14 run killed at its last question
// leaves its receipts to be marked at the next opening.

#include "EntradasRemesa.h"
#include "PruebaTesoreria.h"
#include "ProgramaExterno.h"

#include "admin/RestosEjecuciones.h"
#include "core/base/EstadoPrograma.h"
#include "core/base/Reloj.h"
#include "core/data/BaseDatos.h"
#include "core/data/ModBasedatos.h"
#include "core/data/Recordset.h"
#include "core/platform/TraspasosEmpresaNueva.h"
#include "documents/emision/RegistrosEmitidos.h"
#include "documents/servicio/EscritorVencimientos.h"
#include "documents/servicio/RecibosEnBanco.h"
#include "documents/servicio/ServicioDocumentos.h"
#include "documents/ventas/ActualizacionRecibos.h"
#include "treasury/recibos/frmRecibosPagos.h"
#include "treasury/remesas/DiarioFicherosBanco.h"
#include "treasury/remesas/DiscoCsb19.h"
#include "treasury/remesas/EntregaFicheros.h"
#include "treasury/remesas/frmCambioCuenta.h"
#include "treasury/remesas/Norma1914.h"
#include "treasury/remesas/RecibosRemesados.h"
#include "treasury/sepa/FicheroSepa.h"
#include "treasury/sepa/RemesaSepa.h"
#include "users/GuardaEmpresa.h"

#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QSysInfo>

#include <algorithm>
#include <atomic>
#include <map>
#include <ostream>
#include <string>
#include <set>

namespace tarnex::pruebas {
namespace {

const QString Recibos = QStringLiteral("Recibos de Clientes");

struct Caso {
    const char* nombre;
    const char* pausado;   // the second program's kind of file
    const char* parada;    // where it stops
    const char* otro;      // the kind this program writes meanwhile
    bool anterior;         // an earlier file carried receipt 1, which the second program leaves out
};
void PrintTo(const Caso& c, std::ostream* os) { *os << c.nombre; }

// One company of three sealed receipts, each its own client and invoice, and the folders of the
// files of each workstation.
class DosPuestos : public PruebaTesoreria {
protected:
    void SetUp() override {
        PruebaTesoreria::SetUp();
        recibos_sellados(3);
        for (const char* c : {"antes", "otro", "hijo"}) QDir(carpeta()).mkpath(c);
    }

    // This workstation's run of that kind ("sepa", "csb19" or "1914") over `numeros`, as its window makes it; true when it
    // wrote its file.
    bool ejecuta(const QString& tipo, const QString& carpeta_destino, const std::vector<qint32>& numeros) {
        const QString titulo = QStringLiteral("Remesa");
        if (tipo == QLatin1String("sepa")) {
            msg.responde_texto(QDir(carpeta_destino).filePath(QStringLiteral("remesa.xml")));
            return !generarSepa(datos_sepa_remesa(numeros)).isEmpty();
        }
        if (tipo == QLatin1String("1914")) {
            // «¿Desea marcar todos los registros como pagados?»: left as sent to the bank.
            msg.responde(Respuesta::No);
            return ejecuta_norma1914(entrada_norma1914_remesa(carpeta_destino, numeros), titulo);
        }
        for (const char* r : {"2100", "0418", "45", "0200051332"}) msg.responde_texto(QString::fromLatin1(r));
        return ejecuta_disco_csb19(entrada_csb19_remesa(carpeta_destino, numeros.front(), numeros.back()), titulo);
    }

    // The receipts a bank file debits, read back from the file itself (a SEPA file checked
    // against its schema on the way).
    std::set<qint32> lleva(const QString& fichero) { return recibos_del_fichero(fichero, ruta("pain.008.001.02.xsd")); }
    // The bank files in a folder of the test (no temporaries).
    QStringList ficheros(const char* c) const {
        QStringList r;
        for (const QString& n : QDir(ruta(c)).entryList(QDir::Files))
            if (!n.endsWith(".tmp")) r << QDir(ruta(c)).filePath(n);
        return r;
    }
    // Every receipt recorded as carried, as often as it is (a 19-14 file is recorded by its name).
    std::multiset<qint32> anotados() {
        std::multiset<qint32> r;
        auto rs = base_datos_empresa().OpenRecordset("SELECT [Recibo] FROM [Recibos Remesados]", TipoRecordset::Dinamico);
        for (; !rs->Eof(); rs->MoveNext()) r.insert(rs->valor(0).toInt());
        return r;
    }
    // Waits for the second program's end, which the run's own waits may have seen already.
    static bool termina(QProcess& hijo) { return hijo.state() == QProcess::NotRunning || hijo.waitForFinished(60000); }
    std::set<qint32> anotados_en(const QString& carpeta_fichero) {
        std::set<qint32> r;
        auto rs = base_datos_empresa().OpenRecordset("SELECT [Fichero], [Recibo] FROM [Recibos Remesados]",
                                                     TipoRecordset::Dinamico);
        for (; !rs->Eof(); rs->MoveNext())
            if (rs->valor(0).toString().startsWith(carpeta_fichero)) r.insert(rs->valor(1).toInt());
        return r;
    }

    // The second program, started and stopped where it was told.
    void arranca(QProcess& hijo, const QString& tipo, const QString& parada) {
        arranca_programa(hijo, TARNEX_REMESA_EN_PAUSA, {carpeta(), "01.MDB", tipo, ruta("hijo"), parada});
    }
    // The second workstation making the new year's company (code 7), stopped at that point of it.
    void arranca_copia(QProcess& hijo, const QString& parada) {
        arranca_programa(hijo, TARNEX_EMPRESA_NUEVA_A_MEDIAS, {carpeta(), "01.MDB", parada});
    }
    void arranca_programa(QProcess& hijo, const QString& programa, const QStringList& argumentos) {
        hijo.start(programa, argumentos);
        ASSERT_TRUE(lee_hasta(hijo, {"parado"}));
    }
};

class RemesasSimultaneas : public DosPuestos, public ::testing::WithParamInterface<Caso> {};

// Whichever kind waits and whichever kind writes meanwhile: no receipt is in two files, and the
// later file names what the other took, and writes nothing (or leaves it out, as its user chose
// for the receipts an earlier file carried).
TEST_P(RemesasSimultaneas, UnReciboQueOtroFicheroTomoMientrasTantoNoVaEnDosFicheros) {
    const Caso c = GetParam();
    if (c.anterior) {
        ASSERT_TRUE(ejecuta(QStringLiteral("sepa"), ruta("antes"), {1}));
    }
    msg.limpia();

    QProcess hijo;
    arranca(hijo, c.pausado, c.parada);
    if (HasFatalFailure()) return;
    const std::vector<qint32> otros = c.anterior ? std::vector<qint32>{2} : std::vector<qint32>{1, 2, 3};
    ASSERT_TRUE(ejecuta(c.otro, ruta("otro"), otros)) << msg.textos_mostrados().join(" / ").toStdString();
    hijo.write("sigue\n");
    ASSERT_TRUE(hijo.waitForFinished(60000));
    const QString salida = QString::fromUtf8(hijo.readAllStandardOutput());
    SCOPED_TRACE(salida.toStdString());

    const std::set<qint32> esperado = c.anterior ? std::set<qint32>{3} : std::set<qint32>{};
    EXPECT_TRUE(salida.contains(esperado.empty() ? "fin 0" : "fin 1"));
    // A 19-14 run marks its receipts «Remesa» once its file stands: the waiting run finds them no
    // longer pending, which refuses them as surely.
    EXPECT_TRUE(salida.contains(c.otro == std::string("1914") ? "no están pendientes de cobro"
                                                              : "los ha llevado al banco otro fichero mientras se preparaba este"));
    for (qint32 n : otros) EXPECT_TRUE(salida.contains(QStringLiteral("- Recibo %1 (").arg(n))) << "receipt " << n;
    // The second program's file holds what no other file carried, and so does its record.
    std::set<qint32> suyos;
    for (const QString& f : ficheros("hijo"))
        for (qint32 n : lleva(f)) suyos.insert(n);
    EXPECT_EQ(suyos, esperado);
    EXPECT_EQ(anotados_en(ruta("hijo")), esperado);
    std::map<qint32, int> veces;
    for (const char* d : {"antes", "otro", "hijo"})
        for (const QString& f : ficheros(d))
            for (qint32 n : lleva(f)) ++veces[n];
    for (qint32 n : {1, 2, 3}) EXPECT_EQ(veces[n], 1) << "receipt " << n;
    EXPECT_EQ(base_datos_empresa().valor_consulta("SELECT COUNT(*) FROM [Ficheros Banco Pendientes]").toInt(), 0);
}

INSTANTIATE_TEST_SUITE_P(
    Parejas, RemesasSimultaneas,
    ::testing::Values(Caso{"SepaEnGuardarCsb19", "sepa", "Guardar fichero", "csb19", false},
                      Caso{"Csb19EnLaCuentaSepa", "csb19", "entidad", "sepa", false},
                      Caso{"Norma1914AlEscribirSepa", "1914", "comienzo", "sepa", false},
                      Caso{"Norma1914AlEscribirCsb19", "1914", "comienzo", "csb19", false},
                      Caso{"SepaEnGuardarNorma1914", "sepa", "Guardar fichero", "1914", false},
                      Caso{"Csb19EnLaCuentaNorma1914", "csb19", "entidad", "1914", false},
                      Caso{"SepaQueDejaFueraLoAnteriorCsb19", "sepa", "Guardar fichero", "csb19", true}),
    [](const ::testing::TestParamInfo<Caso>& i) { return std::string(i.param.nombre); });

struct Retenido {
    const char* nombre;
    const char* retenido;  // the second program's kind of file, held inside its write transaction
    const char* otro;      // the kind this program writes meanwhile
};
void PrintTo(const Retenido& c, std::ostream* os) { *os << c.nombre; }

class RemesasRetenidas : public DosPuestos, public ::testing::WithParamInterface<Retenido> {};

// The second program is held inside its file's write transaction, its receipts recorded and not
// committed. This one's file waits for the file to be free (the other is let go once it waits),
// then finds those receipts taken: it writes nothing and names them.
TEST_P(RemesasRetenidas, ElFicheroQueEsperaEncuentraLosRecibosTomadosYNoLosLleva) {
    const Retenido c = GetParam();
    QProcess hijo;
    arranca(hijo, c.retenido, "temporal");
    if (HasFatalFailure()) return;
    std::atomic<int> esperas{0};
    bool sigue = false;
    const auto deja_seguir = [&] {
        if (!sigue) hijo.write("sigue\n");
        sigue = true;
    };
    // Told on the waiting worker; the other program is written to from here.
    fija_aviso_espera_bloqueo([&] {
        if (esperas++ == 0) QMetaObject::invokeMethod(&hijo, deja_seguir, Qt::QueuedConnection);
    });
    const bool escrito = ejecuta(c.otro, ruta("otro"), {1, 2, 3});
    fija_aviso_espera_bloqueo({});
    QCoreApplication::processEvents();
    deja_seguir();
    ASSERT_TRUE(termina(hijo));
    const QString salida = QString::fromUtf8(hijo.readAllStandardOutput());
    SCOPED_TRACE(salida.toStdString());
    const QString dicho = msg.textos_mostrados().join(" / ");
    SCOPED_TRACE(dicho.toStdString());

    EXPECT_GT(esperas.load(), 0) << "this program's file never waited for the other's";
    EXPECT_FALSE(escrito);
    EXPECT_TRUE(salida.contains("fin 1"));
    // Found recorded by the other file, or marked by the 19-14 run once its file stood.
    EXPECT_TRUE(dicho.contains("los ha llevado al banco otro fichero mientras se preparaba este") ||
                dicho.contains("ya no están pendientes de cobro"));
    for (qint32 n : {1, 2, 3}) EXPECT_TRUE(dicho.contains(QStringLiteral("- Recibo %1 (").arg(n))) << "receipt " << n;
    EXPECT_EQ(ficheros("otro"), QStringList());
    std::set<qint32> suyos;
    for (const QString& f : ficheros("hijo"))
        for (qint32 n : lleva(f)) suyos.insert(n);
    EXPECT_EQ(suyos, (std::set<qint32>{1, 2, 3}));
    EXPECT_EQ(anotados(), (std::multiset<qint32>{1, 2, 3}));
    EXPECT_EQ(base_datos_empresa().valor_consulta("SELECT COUNT(*) FROM [Ficheros Banco Pendientes]").toInt(), 0);
}

INSTANTIATE_TEST_SUITE_P(
    Parejas, RemesasRetenidas,
    ::testing::Values(Retenido{"SepaRetenidoCsb19", "sepa", "csb19"}, Retenido{"Csb19RetenidoSepa", "csb19", "sepa"},
                      Retenido{"Norma1914RetenidoSepa", "1914", "sepa"},
                      Retenido{"SepaRetenidoNorma1914", "sepa", "1914"},
                      Retenido{"Csb19RetenidoNorma1914", "csb19", "1914"}),
    [](const ::testing::TestParamInfo<Retenido>& i) { return std::string(i.param.nombre); });

// The two files made at once, as they come: one of them takes the receipts, the other writes
// nothing and names them.
TEST_F(DosPuestos, DosFicherosALaVezLlevanCadaReciboUnaVez) {
    QProcess hijo;
    hijo.start(TARNEX_REMESA_EN_PAUSA, {carpeta(), "01.MDB", "sepa", ruta("hijo"), "ninguna"});
    ASSERT_TRUE(hijo.waitForStarted(60000));
    const bool escrito = ejecuta(QStringLiteral("csb19"), ruta("otro"), {1, 2, 3});
    ASSERT_TRUE(termina(hijo));
    const QString salida = QString::fromUtf8(hijo.readAllStandardOutput());
    SCOPED_TRACE(salida.toStdString());
    const QString dicho = msg.textos_mostrados().join(" / ");
    SCOPED_TRACE(dicho.toStdString());
    const bool suyo = salida.contains("fin 1");
    EXPECT_NE(escrito, suyo);
    // Met in the other's hold, or after it when one came late to its questions.
    const QString tarde = escrito ? salida : dicho;
    EXPECT_TRUE(tarde.contains("los ha llevado al banco otro fichero") || tarde.contains("ya los llevó al banco un fichero anterior"));
    std::map<qint32, int> veces;
    for (const char* d : {"otro", "hijo"})
        for (const QString& f : ficheros(d))
            for (qint32 n : lleva(f)) ++veces[n];
    for (qint32 n : {1, 2, 3}) EXPECT_EQ(veces[n], 1) << "receipt " << n;
}

struct Cambio {
    const char* nombre;
    const char* tipo;
    bool cobra;  // receipt 2 collected; otherwise receipt 3 changed to 33 euros
};
void PrintTo(const Cambio& c, std::ostream* os) { *os << c.nombre; }

// Another workstation collects a receipt, or changes what one holds, while this one's file is
// being made, before it is recorded: the file is made again, leaving the collected one out and
// naming it, or debiting what the changed one holds now.
class FicherosPlanos : public DosPuestos {
protected:
    // The cents a flat file debits, by receipt (CSB 19 and 19-14 put the amount at the same place).
    static std::map<qint32, qint64> importes(const QString& fichero) {
        std::map<qint32, qint64> r;
        QFile f(fichero);
        if (!f.open(QIODevice::ReadOnly)) return r;
        for (const QString& l : QString::fromLatin1(f.readAll()).split("\r\n", Qt::SkipEmptyParts)) {
            if (l.startsWith("5680")) r[l.mid(22, 6).toInt() - 40] = l.mid(88, 10).toLongLong();
            if (l.startsWith("03")) r[l.mid(l.indexOf("FACTURA N. ") + 11).trimmed().toInt() - 2400000] = l.mid(88, 11).toLongLong();
        }
        return r;
    }
};

class CambioMientrasSeHace : public FicherosPlanos, public ::testing::WithParamInterface<Cambio> {};

// Changed at both pauses outside the hold: the third time the file is made in the hold, where
// nothing changes under it, and it debits what the receipt holds then.
TEST_F(FicherosPlanos, CambiadoDosVecesElFicheroSeHaceEnLaRetencion) {
    for (const char* tipo : {"csb19", "1914"}) {
        SCOPED_TRACE(tipo);
        int fuera = 0, dentro = 0;
        pon_gancho_entrega([&](const QString& punto) {
            if (punto == QLatin1String("retenido")) ++dentro;
            if (punto != QLatin1String("compuesto")) return;
            // A delivery that kept making its file outside the hold would never end: stopped.
            if (++fuera > 3) throw ErrorTarnex(5, QStringLiteral("hecho fuera de la retención"));
            if (fuera <= 2)
                cambia_vencimientos(base_datos_empresa(), Recibos, {3}, {{QStringLiteral("Importe"), 30.0 + fuera}});
        });
        const QString destino = ruta(tipo);
        QDir().mkpath(destino);
        const bool escrito = ejecuta(QString::fromLatin1(tipo), destino, {1, 2, 3});
        pon_gancho_entrega({});
        SCOPED_TRACE(msg.textos_mostrados().join(" / ").toStdString());
        ASSERT_TRUE(escrito);
        EXPECT_EQ(fuera, 2);
        EXPECT_EQ(dentro, 1);
        ASSERT_EQ(QDir(destino).entryList(QDir::Files).size(), 1);
        EXPECT_EQ(importes(QDir(destino).filePath(QDir(destino).entryList(QDir::Files).front())),
                  (std::map<qint32, qint64>{{1, 1000}, {2, 2000}, {3, 3200}}));
        // The next kind starts from receipts no file carried.
        base_datos_empresa().Execute("DELETE FROM [Recibos Remesados]");
        for (qint32 n : {1, 2, 3})
            cambia_vencimientos(base_datos_empresa(), Recibos, {n},
                                {{QStringLiteral("Estado"), QStringLiteral("Pendiente")}, {QStringLiteral("Importe"), 10.0 * n}});
        msg.limpia();
    }
}

// Deleted, or (for a SEPA file, which debits what its remittance's lines say) changed, after the
// file read it: the receipt is left out and named, and the file carries the others; a file never
// waits in its hold for a receipt that is gone.
struct Quitado {
    const char* nombre;
    const char* tipo;
    bool borra;       // receipt 3 deleted; otherwise its amount changed to 33
    const char* dicho;
};
void PrintTo(const Quitado& c, std::ostream* os) { *os << c.nombre; }

class QuitadoMientrasSeHace : public FicherosPlanos, public ::testing::WithParamInterface<Quitado> {};

TEST_P(QuitadoMientrasSeHace, ElReciboSeDejaFueraYSeDice) {
    const Quitado c = GetParam();
    int hechos = 0, dentro = 0;
    pon_gancho_entrega([&](const QString& punto) {
        if (punto == QLatin1String("retenido") && ++dentro > 3)
            throw ErrorTarnex(5, QStringLiteral("la retención no acaba"));
        if (punto != QLatin1String("compuesto") || hechos++ > 0) return;
        if (c.borra)
            elimina_vencimiento(base_datos_empresa(), Recibos, 3);
        else
            cambia_vencimientos(base_datos_empresa(), Recibos, {3}, {{QStringLiteral("Importe"), 33.0}});
    });
    const bool escrito = ejecuta(QString::fromLatin1(c.tipo), ruta("otro"), {1, 2, 3});
    pon_gancho_entrega({});
    const QString dicho = msg.textos_mostrados().join(" / ");
    SCOPED_TRACE(dicho.toStdString());
    ASSERT_TRUE(escrito);
    EXPECT_EQ(dentro, 0);
    ASSERT_EQ(ficheros("otro").size(), 1);
    EXPECT_EQ(lleva(ficheros("otro").front()), (std::set<qint32>{1, 2}));
    EXPECT_EQ(anotados(), (std::multiset<qint32>{1, 2}));
    EXPECT_TRUE(dicho.contains("se han borrado o cambiado mientras se preparaba este fichero y se han dejado fuera"));
    EXPECT_TRUE(dicho.contains(QString::fromUtf8(c.dicho)));
    // The count told is the count written.
    if (c.tipo == std::string("csb19")) EXPECT_TRUE(dicho.contains("Los 2 recibos del disco"));
}

INSTANTIATE_TEST_SUITE_P(
    Tipos, QuitadoMientrasSeHace,
    ::testing::Values(Quitado{"SepaBorrado", "sepa", true, "- Recibo 3: se ha borrado"},
                      Quitado{"Csb19Borrado", "csb19", true, "- Recibo 3: se ha borrado"},
                      Quitado{"Norma1914Borrado", "1914", true, "- Recibo 3: se ha borrado"},
                      Quitado{"SepaCambiado", "sepa", false, "- Recibo 3: ahora es de 33,00"}),
    [](const ::testing::TestParamInfo<Quitado>& i) { return std::string(i.param.nombre); });

// A receipt a colleague adds to the disk's range after its user reviewed it is not carried: the
// disk takes what was reviewed, and says how many it wrote.
TEST_F(FicherosPlanos, UnReciboNuevoDelRangoNoEntraEnElDisco) {
    int hechos = 0;
    pon_gancho_entrega([&](const QString& punto) {
        if (punto != QLatin1String("compuesto") || hechos++ > 0) return;
        inserta_cliente(44, QStringLiteral("CLIENTE 4"));
        EscrituraSellada(Recibos, 4, [&] {
            inserta(Recibos, {{"Numero", 4}, {"Cliente", 44}, {"Importe", 40.0}, {"Factura", 2400004},
                              {"Vencimiento", QDate(2024, 6, 5)}, {"Estado", "Pendiente"}, {"Moneda", 2},
                              {"IBAN", "ES70"}, {"Entidad", "0049"}, {"Sucursal", "1500"}, {"DC", "01"},
                              {"Cuenta", "0512345678"}});
        });
        // Receipt 3 changed makes the disk again, over the same receipts.
        cambia_vencimientos(base_datos_empresa(), Recibos, {3}, {{QStringLiteral("Importe"), 33.0}});
    });
    for (const char* r : {"2100", "0418", "45", "0200051332"}) msg.responde_texto(QString::fromLatin1(r));
    const bool escrito = ejecuta_disco_csb19(entrada_csb19_remesa(ruta("otro"), 1, 9), QStringLiteral("Remesa"));
    pon_gancho_entrega({});
    const QString dicho = msg.textos_mostrados().join(" / ");
    SCOPED_TRACE(dicho.toStdString());
    ASSERT_TRUE(escrito);
    EXPECT_EQ(hechos, 2);
    ASSERT_EQ(ficheros("otro").size(), 1);
    EXPECT_EQ(importes(ficheros("otro").front()), (std::map<qint32, qint64>{{1, 1000}, {2, 2000}, {3, 3300}}));
    EXPECT_EQ(anotados(), (std::multiset<qint32>{1, 2, 3}));
    EXPECT_TRUE(dicho.contains("Los 3 recibos del disco"));
    // Kept beside the company as well, for a restore of an older copy to find.
    const std::vector<FicheroBancoAnotado> diario = ficheros_banco_desde("01.MDB", QDateTime(QDate(2024, 1, 1), QTime()));
    ASSERT_EQ(diario.size(), 1u);
    EXPECT_EQ(diario.front().formato, "CSB 19");
    std::vector<std::pair<qint32, double>> recibos;
    for (const ReciboAnotado& r : diario.front().recibos) recibos.emplace_back(r.numero, r.euros);
    EXPECT_EQ(recibos, (std::vector<std::pair<qint32, double>>{{1, 10.0}, {2, 20.0}, {3, 33.0}}));
}

// A disk whose range held nothing to collect at its review, and a colleague at another workstation
// saves a pending receipt in that range while the disk's user answers the account questions: the
// disk carries what was reviewed, nothing, and says so.
TEST_F(FicherosPlanos, UnDiscoQueNoRevisoNingunReciboNoLlevaElQueGuardaOtroPuesto) {
    base_datos_empresa().Execute("DELETE FROM [Recibos de Clientes]");
    QProcess hijo;
    arranca(hijo, "csb19", "entidad");
    if (HasFatalFailure()) return;
    guarda_vencimiento(base_datos_empresa(), Recibos,
                       {{"Numero", 2}, {"Cliente", 42}, {"Importe", 243.51}, {"Factura", 2400002},
                        {"Vencimiento", QDate(2024, 6, 5)}, {"Estado", "Pendiente"}, {"Moneda", 2}, {"IBAN", "ES70"},
                        {"Entidad", "0049"}, {"Sucursal", "1500"}, {"DC", "01"}, {"Cuenta", "0512345678"}},
                       true);
    hijo.write("sigue\n");
    ASSERT_TRUE(termina(hijo));
    const QString salida = QString::fromUtf8(hijo.readAllStandardOutput());
    SCOPED_TRACE(salida.toStdString());
    EXPECT_TRUE(salida.contains("El disco no lleva ningún recibo"));
    EXPECT_FALSE(salida.contains("recibos del disco") || salida.contains("recibo del disco"));
    EXPECT_TRUE(anotados().empty());
    for (const QString& f : ficheros("hijo")) EXPECT_TRUE(importes(f).empty()) << f.toStdString();
}

TEST_P(CambioMientrasSeHace, ElFicheroSeHaceOtraVezConLosRecibosComoEstanAhora) {
    const Cambio c = GetParam();
    int hechos = 0;
    pon_gancho_entrega([&](const QString& punto) {
        if (punto != QLatin1String("compuesto") || hechos++ > 0) return;
        BaseDatos& bd = base_datos_empresa();
        if (c.cobra)
            cambia_vencimientos(bd, QStringLiteral("Recibos de Clientes"), {2}, {{QStringLiteral("Estado"), QStringLiteral("Pagado")}});
        else
            cambia_vencimientos(bd, QStringLiteral("Recibos de Clientes"), {3}, {{QStringLiteral("Importe"), 33.0}});
    });
    const bool escrito = ejecuta(QString::fromLatin1(c.tipo), ruta("otro"), {1, 2, 3});
    pon_gancho_entrega({});
    const QString dicho = msg.textos_mostrados().join(" / ");
    SCOPED_TRACE(dicho.toStdString());
    ASSERT_TRUE(escrito);
    EXPECT_EQ(hechos, 2) << "made once more";
    ASSERT_EQ(ficheros("otro").size(), 1);
    const QString f = ficheros("otro").front();
    const std::set<qint32> llevados = c.cobra ? std::set<qint32>{1, 3} : std::set<qint32>{1, 2, 3};
    EXPECT_EQ(lleva(f), llevados);
    EXPECT_EQ(anotados(), std::multiset<qint32>(llevados.begin(), llevados.end()));
    EXPECT_EQ(dicho.contains("ya no están pendientes de cobro"), c.cobra);
    EXPECT_EQ(dicho.contains("- Recibo 2 (20,00): «Pagado»"), c.cobra);
    if (!c.cobra) EXPECT_EQ(importes(f), (std::map<qint32, qint64>{{1, 1000}, {2, 2000}, {3, 3300}}));
}

// The remittance's own lines say what a SEPA file debits; the flat files read the receipts.
INSTANTIATE_TEST_SUITE_P(
    Tipos, CambioMientrasSeHace,
    ::testing::Values(Cambio{"SepaCobrado", "sepa", true}, Cambio{"Csb19Cobrado", "csb19", true},
                      Cambio{"Norma1914Cobrado", "1914", true}, Cambio{"Csb19Cambiado", "csb19", false},
                      Cambio{"Norma1914Cambiado", "1914", false}),
    [](const ::testing::TestParamInfo<Cambio>& i) { return std::string(i.param.nombre); });

struct EnElBanco {
    const char* nombre;
    const char* tipo;  // the second program's kind of file, held inside its write transaction
    const char* que;   // what this workstation writes of receipt 1 meanwhile
};
void PrintTo(const EnElBanco& c, std::ostream* os) { *os << c.nombre; }

class CambioConFicheroRetenido : public DosPuestos, public ::testing::WithParamInterface<EnElBanco> {
protected:
    // Invoice 2400001 of receipt 1, its total corrected to 12,00 (the receipt says 10,00).
    void factura_corregida() {
        inserta(QStringLiteral("Cabecera Facturas de Venta"), {{"Numero", 2400001}, {"Cliente", 41}, {"Moneda", 2}});
        inserta(QStringLiteral("Lineas Facturas de Venta"),
                {{"Numero", 2400001}, {"Linea", 1}, {"Articulo", "X"}, {"Cantidad", 1.0}, {"Precio", 12.0},
                 {"Descuento", 0.0}, {"IVA", 0.0}, {"RE", 0.0}});
    }
    void escribe(const QString& que) {
        BaseDatos& bd = base_datos_empresa();
        if (que == QLatin1String("borra")) elimina_vencimiento(bd, Recibos, 1);
        else if (que == QLatin1String("importe") || que == QLatin1String("vencimiento") || que == QLatin1String("cliente")) {
            // The receipts window's save of the whole row, one field changed.
            QVariantMap v = fila(Recibos, "Numero", 1);
            if (que == QLatin1String("importe")) v[QStringLiteral("Importe")] = 12.0;
            if (que == QLatin1String("vencimiento")) v[QStringLiteral("Vencimiento")] = QDate(2024, 7, 5);
            if (que == QLatin1String("cliente")) v[QStringLiteral("Cliente")] = 42;
            guarda_vencimiento(bd, Recibos, v, false);
        } else if (que == QLatin1String("cuenta")) {
            guarda_cuenta_recibo(1, QStringLiteral("ES79"), QStringLiteral("2100"), QStringLiteral("0418"),
                                 QStringLiteral("45"), QStringLiteral("0200051332"));
        } else if (que == QLatin1String("factura_cliente")) {
            // The invoice's window saves it corrected to client 42, its total as the receipt says.
            std::optional<Documento> d =
                ServicioDocumentos::carga(bd, ServicioDocumentos::clase(QStringLiteral("Facturas de Venta")), 2400001);
            ASSERT_TRUE(d);
            d->tercero = 42;
            ServicioDocumentos::guarda(bd, *d, false);
        } else if (que == QLatin1String("factura_borrada")) {
            ServicioDocumentos::elimina(bd, ServicioDocumentos::clase(QStringLiteral("Facturas de Venta")), 2400001, true);
        } else {
            reparte_diferencia_recibos(2400001, QStringLiteral("Facturas de Venta"));
        }
    }
};

// The other workstation's file holds receipt 1 inside its write transaction; this one deletes it,
// changes its amount or spreads its invoice's new total over it meanwhile. The write waits for the
// file, then finds the receipt at the bank: it is refused, naming the file and what the bank was
// asked for, and nothing changes. Told and accepted, it goes, and a new total leaves the receipt
// as the bank was asked for, the difference in a receipt of its own.
TEST_P(CambioConFicheroRetenido, LaEscrituraQueEsperaVeElReciboEnElBancoYPregunta) {
    const EnElBanco c = GetParam();
    const QString que = QString::fromLatin1(c.que);
    if (que.startsWith(QLatin1String("factura"))) factura_corregida();
    if (que == QLatin1String("factura_cliente")) {
        base_datos_empresa().Execute("UPDATE [Lineas Facturas de Venta] SET [Precio] = 10 WHERE [Numero] = 2400001");
        base_datos_empresa().Execute("UPDATE [Clientes] SET [IBAN] = 'ES79', [Entidad] = '2100', [Sucursal] = '0418', "
                                     "[DC] = '45', [Cuenta] = '0200051332' WHERE [Codigo] = 42");
    }
    QProcess hijo;
    arranca(hijo, c.tipo, "temporal");
    if (HasFatalFailure()) return;
    int esperas = 0;
    bool sigue = false;
    const auto deja_seguir = [&] {
        if (sigue) return;
        sigue = true;
        hijo.write("sigue\n");
        hijo.waitForBytesWritten(10000);
    };
    // Told on this thread, inside the write's wait for the file.
    fija_aviso_espera_bloqueo([&] {
        if (esperas++ == 0) deja_seguir();
    });
    std::vector<ReciboEnBanco> en_banco;
    try {
        escribe(que);
        ADD_FAILURE() << "written with no word of the bank";
    } catch (const RecibosEnBanco& r) {
        en_banco = r.recibos();
        EXPECT_TRUE(r.texto().contains(QStringLiteral("- Recibo 1 (10,00): fichero ") +
                                       (c.tipo == std::string("sepa") ? "SEPA" : "CSB 19")))
            << r.texto().toStdString();
        EXPECT_TRUE(r.texto().contains("el banco los cobrará por lo que se le pidió")) << r.texto().toStdString();
        // What the bank goes on with is told for the field changed.
        if (que == QLatin1String("factura_cliente"))
            EXPECT_TRUE(r.texto().contains("Si se cambia su cliente y cuenta, el banco cobrará igualmente"))
                << r.texto().toStdString();
        if (que == QLatin1String("cuenta") || que == QLatin1String("vencimiento") || que == QLatin1String("cliente"))
            EXPECT_TRUE(r.texto().contains("Si se cambia su " + que + ", el banco cobrará igualmente lo que se le pidió"))
                << r.texto().toStdString();
    }
    fija_aviso_espera_bloqueo({});
    deja_seguir();
    ASSERT_TRUE(termina(hijo));
    EXPECT_TRUE(hijo.readAllStandardOutput().contains("fin 1"));
    EXPECT_GT(esperas, 0) << "the write never waited for the file";
    ASSERT_EQ(en_banco.size(), 1u);
    EXPECT_EQ(fila(Recibos, "Numero", 1).value("Importe").toDouble(), 10.0);
    EXPECT_EQ(fila(Recibos, "Numero", 1).value("Vencimiento").toDate(), QDate(2024, 6, 5));
    EXPECT_EQ(fila(Recibos, "Numero", 1).value("Cliente").toInt(), 41);
    EXPECT_EQ(fila(Recibos, "Numero", 1).value("Cuenta").toString(), "0512345678");
    EXPECT_EQ(base_datos_empresa().valor_consulta("SELECT COUNT(*) FROM [Recibos de Clientes]").toInt(), 3);

    {
        AceptaRecibosEnBanco acepta(en_banco);
        escribe(que);
    }
    if (que == QLatin1String("borra") || que == QLatin1String("factura_borrada")) {
        EXPECT_TRUE(fila(Recibos, "Numero", 1).isEmpty());
    } else if (que == QLatin1String("importe")) {
        EXPECT_EQ(fila(Recibos, "Numero", 1).value("Importe").toDouble(), 12.0);
    } else if (que == QLatin1String("vencimiento")) {
        EXPECT_EQ(fila(Recibos, "Numero", 1).value("Vencimiento").toDate(), QDate(2024, 7, 5));
    } else if (que == QLatin1String("cliente")) {
        EXPECT_EQ(fila(Recibos, "Numero", 1).value("Cliente").toInt(), 42);
    } else if (que == QLatin1String("factura_cliente")) {
        // Moved to the new client with the new client's account, never the first one's.
        EXPECT_EQ(fila(Recibos, "Numero", 1).value("Cliente").toInt(), 42);
        EXPECT_EQ(fila(Recibos, "Numero", 1).value("Cuenta").toString(), "0200051332");
        EXPECT_EQ(fila(Recibos, "Numero", 1).value("Importe").toDouble(), 10.0);
    } else if (que == QLatin1String("cuenta")) {
        EXPECT_EQ(fila(Recibos, "Numero", 1).value("Cuenta").toString(), "0200051332");
    } else {
        EXPECT_EQ(fila(Recibos, "Numero", 1).value("Importe").toDouble(), 10.0);
        const QVariantMap nuevo = fila(Recibos, "Numero", 4);
        EXPECT_EQ(nuevo.value("Importe").toDouble(), 2.0);
        EXPECT_EQ(nuevo.value("Estado").toString(), "Pendiente");
        EXPECT_EQ(nuevo.value("Factura").toInt(), 2400001);
        EXPECT_EQ(nuevo.value("Cliente").toInt(), 41);
        EXPECT_EQ(SelloHashDocumento(Recibos, 4, false), "Emitida");
        // Nothing of the bank's receipt: the next file may take it.
        EXPECT_TRUE(recibos_ya_remesados({4}).empty());
    }
}

INSTANTIATE_TEST_SUITE_P(
    Escrituras, CambioConFicheroRetenido,
    ::testing::Values(EnElBanco{"SepaBorrado", "sepa", "borra"}, EnElBanco{"Csb19Borrado", "csb19", "borra"},
                      EnElBanco{"SepaImporte", "sepa", "importe"}, EnElBanco{"Csb19Importe", "csb19", "importe"},
                      EnElBanco{"SepaFacturaCorregida", "sepa", "factura"},
                      EnElBanco{"Csb19FacturaCorregida", "csb19", "factura"},
                      EnElBanco{"SepaFacturaBorrada", "sepa", "factura_borrada"},
                      EnElBanco{"SepaCuenta", "sepa", "cuenta"}, EnElBanco{"Csb19Cuenta", "csb19", "cuenta"},
                      EnElBanco{"SepaVencimiento", "sepa", "vencimiento"},
                      EnElBanco{"SepaCliente", "sepa", "cliente"},
                      EnElBanco{"SepaFacturaOtroCliente", "sepa", "factura_cliente"}),
    [](const ::testing::TestParamInfo<EnElBanco>& i) { return std::string(i.param.nombre); });

struct CopiaYFichero {
    const char* nombre;
    const char* tipo;    // the bank file's kind
    const char* parada;  // where the other workstation's run is held
};
void PrintTo(const CopiaYFichero& c, std::ostream* os) { *os << c.nombre; }

class EmpresaNuevaYFicheros : public DosPuestos, public ::testing::WithParamInterface<CopiaYFichero> {
protected:
    // The receipts pending in the new company with nothing recorded against them: a file of the
    // old company that carried one of them would be sent again from the new one.
    std::set<qint32> pendientes_sin_anotar() {
        std::set<qint32> r;
        auto bd = BaseDatos::abre(ruta("07.MDB"), true);
        auto rs = bd->OpenRecordset("SELECT [Numero] FROM [Recibos de Clientes] WHERE [Estado] = 'Pendiente' AND "
                                    "[Numero] NOT IN (SELECT [Recibo] FROM [Recibos Remesados] WHERE NOT "
                                    "COALESCE([Devuelto], 0))",
                                    TipoRecordset::Dinamico);
        for (; !rs->Eof(); rs->MoveNext()) r.insert(rs->valor(0).toInt());
        return r;
    }
    static ValoresEmpresa siete() { return {{0, "7"}, {1, "Nueva"}, {28, "2025"}}; }
};

// A bank file on its way at the other workstation, held at a point of its delivery: the new year's
// company made here meanwhile is refused and says why. Made once that file has landed, it keeps the
// receipts the file carried recorded as carried (its next file leaves them out), or not at all
// when the 19-14 run marked them.
class EmpresaNuevaConFicheroEnCamino : public EmpresaNuevaYFicheros {};

TEST_P(EmpresaNuevaConFicheroEnCamino, NoSeHaceHastaQueElFicheroLlegaYLuegoLosLlevaAnotados) {
    const CopiaYFichero c = GetParam();
    QProcess hijo;
    arranca(hijo, c.tipo, c.parada);
    if (HasFatalFailure()) return;
    EXPECT_FALSE(crea_copia_empresa(siete(), true));
    EXPECT_TRUE(msg.ultimo().texto.contains("Se está generando un fichero del banco de esta empresa"))
        << msg.ultimo().texto.toStdString();
    EXPECT_FALSE(QFile::exists(ruta("07.MDB")));
    hijo.write("sigue\n");
    ASSERT_TRUE(termina(hijo));
    EXPECT_TRUE(hijo.readAllStandardOutput().contains("fin 1"));

    msg.limpia();
    ASSERT_TRUE(crea_copia_empresa(siete(), true)) << msg.textos_mostrados().join(" / ").toStdString();
    EXPECT_EQ(pendientes_sin_anotar(), std::set<qint32>{});
    auto bd = BaseDatos::abre(ruta("07.MDB"), true);
    EXPECT_EQ(bd->valor_consulta("SELECT COUNT(*) FROM [Ficheros Banco Pendientes]").toInt(), 0);
}

INSTANTIATE_TEST_SUITE_P(
    Puntos, EmpresaNuevaConFicheroEnCamino,
    ::testing::Values(CopiaYFichero{"SepaCompuesto", "sepa", "compuesto"},
                      CopiaYFichero{"SepaTemporal", "sepa", "temporal"},
                      CopiaYFichero{"SepaAnotado", "sepa", "anotado"},
                      CopiaYFichero{"SepaRenombrado", "sepa", "renombrado"},
                      CopiaYFichero{"Csb19Temporal", "csb19", "temporal"},
                      CopiaYFichero{"Norma1914Temporal", "1914", "temporal"},
                      CopiaYFichero{"Norma1914EnLaPregunta", "1914", "pagados"}),
    [](const ::testing::TestParamInfo<CopiaYFichero>& i) { return std::string(i.param.nombre); });

// The new year's company being made at the other workstation, held at a point of the copy: a bank
// file made here meanwhile is refused and says why, and the new company then holds the receipts
// pending with nothing recorded, as no file carried them.
class FicheroConEmpresaNuevaEnCurso : public EmpresaNuevaYFicheros {};

TEST_P(FicheroConEmpresaNuevaEnCurso, NoSeGeneraYLaEmpresaNuevaSeLlevaLosRecibos) {
    const CopiaYFichero c = GetParam();
    QProcess copia;
    arranca_copia(copia, c.parada);
    if (HasFatalFailure()) return;
    EXPECT_FALSE(ejecuta(c.tipo, ruta("otro"), {1, 2, 3}));
    const QString dicho = msg.textos_mostrados().join(" / ");
    EXPECT_TRUE(dicho.contains("Se está creando la empresa del nuevo año a partir de esta empresa")) << dicho.toStdString();
    EXPECT_EQ(ficheros("otro"), QStringList());
    EXPECT_EQ(anotados(), std::multiset<qint32>{});
    copia.write("sigue\n");
    ASSERT_TRUE(termina(copia));
    EXPECT_TRUE(copia.readAllStandardOutput().contains("fin 1"));
    EXPECT_EQ(pendientes_sin_anotar(), (std::set<qint32>{1, 2, 3}));
}

INSTANTIATE_TEST_SUITE_P(
    Puntos, FicheroConEmpresaNuevaEnCurso,
    ::testing::Values(CopiaYFichero{"SepaCompactada", "sepa", "compactada"},
                      CopiaYFichero{"Csb19Compactada", "csb19", "compactada"},
                      CopiaYFichero{"Norma1914Compactada", "1914", "compactada"},
                      CopiaYFichero{"SepaModificada", "sepa", "modificada"}),
    [](const ::testing::TestParamInfo<CopiaYFichero>& i) { return std::string(i.param.nombre); });

// A bank file whose user is at its save dialog or its account questions when the new year's
// company is made at this workstation: the copy is made (that file is not on its way yet), and
// the file, delivered afterwards, is refused naming the receipts and the new company, which keeps
// them pending with nothing recorded: its own file is the one that debits them.
class FicheroEnSusPreguntasAlCrearLaEmpresaNueva : public EmpresaNuevaYFicheros {};

TEST_P(FicheroEnSusPreguntasAlCrearLaEmpresaNueva, ElFicheroEsRechazadoYLosRecibosSonDeLaEmpresaNueva) {
    const CopiaYFichero c = GetParam();
    QProcess hijo;
    arranca(hijo, c.tipo, c.parada);
    if (HasFatalFailure()) return;
    ASSERT_TRUE(crea_copia_empresa(siete(), true)) << msg.textos_mostrados().join(" / ").toStdString();
    hijo.write("sigue\n");
    ASSERT_TRUE(termina(hijo));
    const QString salida = QString::fromUtf8(hijo.readAllStandardOutput());
    SCOPED_TRACE(salida.toStdString());
    EXPECT_TRUE(salida.contains("fin 0"));
    EXPECT_TRUE(salida.contains("pasó a la empresa del nuevo año «7 - Nueva» (07.MDB)"));
    for (qint32 n : {1, 2, 3}) EXPECT_TRUE(salida.contains(QStringLiteral("- Recibo nº %1").arg(n))) << "receipt " << n;
    EXPECT_EQ(ficheros("hijo"), QStringList());
    EXPECT_EQ(anotados(), std::multiset<qint32>{});
    EXPECT_EQ(pendientes_sin_anotar(), (std::set<qint32>{1, 2, 3}));
}

INSTANTIATE_TEST_SUITE_P(
    Preguntas, FicheroEnSusPreguntasAlCrearLaEmpresaNueva,
    ::testing::Values(CopiaYFichero{"SepaEnGuardar", "sepa", "Guardar fichero"},
                      CopiaYFichero{"Csb19EnLaCuenta", "csb19", "entidad"},
                      CopiaYFichero{"Norma1914AlComenzar", "1914", "comienzo"}),
    [](const ::testing::TestParamInfo<CopiaYFichero>& i) { return std::string(i.param.nombre); });

// A receipt marked «Pagado» at the counter of a workstation (its receipts window) while another
// makes the new year's company and holds the company for its snapshot: the collection waits, then finds the receipt
// carried to the new company and is refused, naming it; the receipt stays pending in both files
// and is collected in the new one only.
// Held later, past its hold with its marks committed and the new file still being made, the copy
// makes the collection refused at once, saying that the new company is being made and where.
class PagadoDuranteLaCopia : public DosPuestos, public ::testing::WithParamInterface<const char*> {};

TEST_P(PagadoDuranteLaCopia, EsRechazadoNombrandoLaEmpresaNueva) {
    const bool retenida = GetParam() == std::string("retenida");
    QProcess copia;
    arranca_copia(copia, QString::fromLatin1(GetParam()));
    if (HasFatalFailure()) return;
    QProcess cobro;
    cobro.start(TARNEX_COBRO_OTRO_PUESTO, {carpeta(), "01.MDB", "pagado", "2"});
    if (retenida) {
        ASSERT_TRUE(lee_hasta(cobro, {"esperando"}));
    } else {
        ASSERT_TRUE(termina(cobro));
        const QString salida = QString::fromUtf8(cobro.peek(1 << 20));
        EXPECT_TRUE(salida.contains("Se está creando la empresa del nuevo año «7 - Nueva» (07.MDB) a partir de esta "
                                    "empresa, en el puesto «" + QSysInfo::machineHostName() + "»"))
            << salida.toStdString();
    }
    copia.write("sigue\n");
    ASSERT_TRUE(termina(copia));
    EXPECT_TRUE(copia.readAllStandardOutput().contains("fin 1"));
    ASSERT_TRUE(termina(cobro));
    const QString salida = QString::fromUtf8(cobro.readAllStandardOutput());
    SCOPED_TRACE(salida.toStdString());
    EXPECT_TRUE(salida.contains("fin 0"));
    EXPECT_TRUE(salida.contains("empresa del nuevo año «7 - Nueva» (07.MDB)"));
    EXPECT_TRUE(salida.contains("- Recibo nº 2"));
    EXPECT_EQ(fila(Recibos, "Numero", 2).value("Estado").toString(), "Pendiente");
    auto nueva = BaseDatos::abre(ruta("07.MDB"), true);
    EXPECT_EQ(nueva->valor_consulta("SELECT [Estado] FROM [Recibos de Clientes] WHERE [Numero] = 2").toString(), "Pendiente");
}

INSTANTIATE_TEST_SUITE_P(Puntos, PagadoDuranteLaCopia, ::testing::Values("retenida", "compactada"),
                         [](const ::testing::TestParamInfo<const char*>& i) { return std::string(i.param); });

// With no overlap: once the new company has taken the pending receipts and payments, each path of
// the open company that would take one again is refused in its writer, naming the new company,
// with nothing written.
TEST_F(DosPuestos, LoQueLlevoLaEmpresaNuevaNoSeTomaOtraVezEnLaAntigua) {
    BaseDatos& bd = base_datos_empresa();
    guarda_vencimiento(bd, QStringLiteral("Pagos a Proveedores"),
                       {{"Numero", 4}, {"Proveedor", 7}, {"Importe", 74.42}, {"Estado", "Pendiente"}, {"Factura", 2400009}},
                       true);
    ASSERT_TRUE(crea_copia_empresa({{0, "7"}, {1, "Nueva"}, {28, "2025"}}, true)) << msg.textos_mostrados().join(" / ").toStdString();
    const QString Pagos = QStringLiteral("Pagos a Proveedores");
    const struct {
        const char* nombre;
        std::function<void()> escribe;
    } caminos[] = {
        {"cobrar", [&] { cambia_vencimientos(bd, Recibos, {1}, {{QStringLiteral("Estado"), QStringLiteral("Pagado")}}); }},
        {"cobrar en la ficha",
         [&] {
             QVariantMap v = fila(Recibos, "Numero", 1);
             v["Estado"] = "Pagado";
             guarda_vencimiento(bd, Recibos, v, false);
         }},
        {"cobrar el pendiente de la factura",
         [&] {
             guarda_vencimiento(bd, Recibos,
                                {{"Numero", 9}, {"Factura", 2400001}, {"Cliente", 41}, {"Importe", 10.0}, {"Estado", "Pagado"}},
                                true);
         }},
        {"cambiar", [&] { cambia_vencimientos(bd, Recibos, {2}, {{QStringLiteral("Importe"), 33.0}}); }},
        {"borrar", [&] { elimina_vencimiento(bd, Recibos, 3); }},
        {"pagar", [&] { cambia_vencimientos(bd, Pagos, {4}, {{QStringLiteral("Estado"), QStringLiteral("Pagado")}}); }},
        {"borrar el pago", [&] { elimina_vencimiento(bd, Pagos, 4); }},
    };
    for (const auto& c : caminos) {
        SCOPED_TRACE(c.nombre);
        try {
            c.escribe();
            ADD_FAILURE() << "not refused";
        } catch (const TraspasadoEmpresaNueva& r) {
            EXPECT_TRUE(r.texto().contains("pasó a la empresa del nuevo año «7 - Nueva» (07.MDB)")) << r.texto().toStdString();
        }
    }
    EXPECT_EQ(bd.valor_consulta("SELECT group_concat([Estado] || ' ' || CAST([Importe] AS INTEGER), ', ') FROM (SELECT * FROM [Recibos de "
                                "Clientes] ORDER BY [Numero])")
                  .toString(),
              "Pendiente 10, Pendiente 20, Pendiente 30");
    EXPECT_EQ(bd.valor_consulta("SELECT [Estado] FROM [Pagos a Proveedores] WHERE [Numero] = 4").toString(), "Pendiente");
    // The bank files of every kind, refused at their delivery.
    for (const char* tipo : {"sepa", "csb19", "1914"}) {
        SCOPED_TRACE(tipo);
        msg.limpia();
        EXPECT_FALSE(ejecuta(QString::fromLatin1(tipo), ruta("otro"), {1, 2, 3}));
        EXPECT_TRUE(msg.textos_mostrados().join(" / ").contains("pasó a la empresa del nuevo año «7 - Nueva»"))
            << msg.textos_mostrados().join(" / ").toStdString();
    }
    EXPECT_EQ(ficheros("otro"), QStringList());
    EXPECT_EQ(anotados(), std::multiset<qint32>{});
}

// A 19-14 run killed at «¿Desea marcar todos los registros como pagados?»: the next opening says
// the file stands with its receipts not marked, asks the question again and leaves them as
// answered: Sí «Pagado», No «Remesa», Cancelar «Pendiente» (kept out of the next files).
struct Respuesta1914 {
    const char* nombre;
    Respuesta respuesta;
    const char* estado;
};
void PrintTo(const Respuesta1914& c, std::ostream* os) { *os << c.nombre; }

class NormaCortadaEnLaPregunta : public DosPuestos, public ::testing::WithParamInterface<Respuesta1914> {};

TEST_P(NormaCortadaEnLaPregunta, LaSiguienteAperturaPreguntaYDejaLosRecibosComoSeElige) {
    const Respuesta1914 c = GetParam();
    QProcess hijo;
    arranca(hijo, QStringLiteral("1914"), QStringLiteral("pagados"));
    if (HasFatalFailure()) return;
    hijo.kill();
    ASSERT_TRUE(hijo.waitForFinished(30000));
    const QString fichero = QDir::toNativeSeparators(QDir(ruta("hijo")).filePath("Remesa1914"));
    ASSERT_EQ(lleva(fichero), (std::set<qint32>{1, 2, 3}));
    for (qint32 n : {1, 2, 3}) EXPECT_EQ(fila(Recibos, "Numero", n).value("Estado").toString(), "Pendiente");

    msg.limpia();
    msg.responde(Respuesta::Aceptar);
    msg.responde(c.respuesta);
    limpia_restos_ejecuciones();
    EXPECT_EQ(limpia_restos_empresa(), 1);
    ASSERT_EQ(msg.registro().size(), 2u);
    EXPECT_TRUE(msg.registro()[0].texto.contains("quedó escrito: sus 3 recibos constan como llevados al banco, pero "
                                                 "no llegaron a marcarse"))
        << msg.registro()[0].texto.toStdString();
    EXPECT_TRUE(msg.registro()[1].texto.contains(fichero));
    EXPECT_TRUE(msg.registro()[1].texto.contains("¿Desea marcar todos los registros como pagados?"));
    EXPECT_EQ(msg.registro()[1].botones, Botones::SiNoCancelar);
    const bool marcados = c.respuesta != Respuesta::Cancelar;
    for (qint32 n : {1, 2, 3}) {
        const QVariantMap f = fila(Recibos, "Numero", n);
        EXPECT_EQ(f.value("Estado").toString(), c.estado);
        EXPECT_EQ(f.value("Observaciones").toString().contains("Con el nombre de fichero: 'Remesa1914'"), marcados);
        EXPECT_EQ(SelloHashDocumento(Recibos, n, false), "Emitida");
    }
    // Whatever the answer, the file took them to the bank: the next files leave them out.
    EXPECT_EQ(recibos_ya_remesados({1, 2, 3}).size(), 3u);
    EXPECT_EQ(base_datos_empresa().valor_consulta("SELECT COUNT(*) FROM [Ficheros Banco Pendientes]").toInt(), 0);
    // Settled once: the opening after says nothing.
    msg.limpia();
    EXPECT_EQ(limpia_restos_empresa(), 0);
    EXPECT_TRUE(msg.registro().empty());
}

INSTANTIATE_TEST_SUITE_P(Respuestas, NormaCortadaEnLaPregunta,
                         ::testing::Values(Respuesta1914{"Si", Respuesta::Si, "Pagado"},
                                           Respuesta1914{"No", Respuesta::No, "Remesa"},
                                           Respuesta1914{"Cancelar", Respuesta::Cancelar, "Pendiente"}),
                         [](const ::testing::TestParamInfo<Respuesta1914>& i) { return std::string(i.param.nombre); });

}  // namespace
}  // namespace tarnex::pruebas
