// The folder's ledger made at the first opening with this version from the stores the version
// before it left (each of their shape, as it wrote them: AlmacenesAnteriores), as a long run with
// its progress and «Cancelar»: what they knew is known after it, once, and a file of that version
// put back afterwards gets back what it lacks whole. A damaged store loses only what it alone knew,
// said; a stopped run leaves every store as it was and refuses the fiscal writes until it is done.

#include "AlmacenesAnteriores.h"
#include "PruebaVerifactu.h"
#include "RespuestaInterfaz.h"

#include "admin/VentanasAdmin.h"
#include "core/base/EstadoPrograma.h"
#include "core/data/ReemplazoBase.h"
#include "core/platform/LibroSalidas.h"
#include "core/services/AperturaEmpresa.h"
#include "core/widgets/EjecucionFondo.h"
#include "core/widgets/RegistroVentanas.h"
#include "documents/servicio/ServicioDocumentos.h"
#include "schema/PasoEsquema.h"
#include "fiscal/verifactu/EnvioVerifactu.h"
#include "treasury/remesas/DiarioFicherosBanco.h"
#include "treasury/remesas/RecibosRemesados.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPushButton>
#include <QTimer>

#include <future>

using namespace tarnex;
using namespace tarnex::pruebas;

namespace {

const QString Factura = QStringLiteral("Facturas de Venta");
const QDate Dia(2026, 6, 15);

class MigracionLibro : public PruebaEmpresaVerifactu {
protected:
    void SetUp() override {
        PruebaEmpresaVerifactu::SetUp();
        reloj(QDateTime(Dia, QTime(10, 0)));
        aeat.reloj(QDateTime(Dia, QTime(10, 0)));
        emite_como_el_programa();
        registra_ventanas_admin();
    }
    void TearDown() override {
        fija_espera_sin_panel(-1);
        borra_registro_ventanas();
        PruebaEmpresaVerifactu::TearDown();
    }
    qint32 emite(double precio) { return emite_una_linea(precio, Dia); }
    QStringList abre_de_nuevo() {
        bd.reset();
        estado().BaseDatosEmpresa.reset();
        msg.limpia();
        // As the companies' window opens it: the file brought up to date first.
        EXPECT_TRUE(ComprobarEstructuraBaseDatos(ruta("01.MDB")));
        abre_empresa();
        bd = BaseDatos::abre("01.MDB");
        estado().BaseDatosEmpresa = bd;
        return msg.textos_mostrados();
    }
    void cierra() {
        bd.reset();
        estado().BaseDatosEmpresa.reset();
    }
    QString libro() const { return ruta("LibroSalidas.db"); }
    QVariant del_libro(const QString& sql) { return BaseDatos::abre(libro(), true)->valor_consulta(sql); }
    // F26 - 1 declared, F26 - 2 waiting with receipt 5 in a bank file; the file kept as it stood
    // (`viejo`); F26 - 3 declared; then the folder left as the version before the ledger left it,
    // `viejo` too (a file of that version).
    void historia(const QString& viejo) {
        emite(100);
        envia_todo();
        const qint32 segunda = emite(200);
        bd->Execute("INSERT INTO [Recibos de Clientes] (Numero, Factura, Estado, Importe) VALUES (5, ?, 'Pendiente', 242)",
                    {segunda});
        ASSERT_TRUE(copia_base_datos(ruta("01.MDB"), viejo));
        bd->Execute("INSERT INTO [Recibos Remesados] ([Recibo], [Importe], [Formato], [Fichero], [Fecha], [Devuelto]) VALUES "
                    "(5, 242, 'SEPA', '/banco/junio.xml', ?, 0)",
                    {QDateTime(Dia, QTime(11, 0))});
        anota_diario_ficheros_banco(*bd, 0, 1);
        emite(300);
        envia_todo();
        cierra();
        deja_como_version_anterior(carpeta());
        auto v = BaseDatos::abre(viejo);
        v->Execute("DROP TABLE [Encarnacion Empresa]");
        v->Execute("DELETE FROM [Actualizaciones] WHERE [Numero Actualizacion] = 'EncarnacionEmpresa'");
    }
};

}  // namespace

// A file of that version put back by hand over its company (an older copy of it) before the first
// opening with this version: that opening migrates the stores once (the ledger holds every record
// with its invoice whole, the chain's head, the bank file with its receipt; the stores are kept
// aside, never read again) and the file gets back from them the invoice it lacks, whole, and its
// bank file's record. The series and the chain go on; each number reaches the AEAT once.
TEST_F(MigracionLibro, ThePreviousStoresAreMigratedOnceAndAFilePutBackGetsBackWhatItLacks) {
    const QString viejo = ruta("viejo.MDB");
    ASSERT_NO_FATAL_FAILURE(historia(viejo));
    ASSERT_FALSE(QFile::exists(libro()));
    ASSERT_TRUE(QFile::exists(ruta("cnfg/Salidas.db")));
    ASSERT_TRUE(QFile::remove(ruta("01.MDB")));
    ASSERT_TRUE(QFile::copy(viejo, ruta("01.MDB")));

    const QStringList vuelta = abre_de_nuevo();
    EXPECT_EQ(del_libro("SELECT Valor FROM Libro WHERE Clave = 'version'").toInt(), 1);
    EXPECT_EQ(del_libro("SELECT group_concat(NumSerie || ':' || (Factura IS NOT NULL), ',') FROM (SELECT * FROM Registros WHERE "
                        "Agencia = 'VERI*FACTU' ORDER BY Orden)")
                  .toString(),
              "F26 - 1:1,F26 - 2:1,F26 - 3:1");
    EXPECT_EQ(del_libro("SELECT NumSerie FROM Cabezas WHERE Agencia = 'VERI*FACTU'").toString(), "F26 - 3");
    EXPECT_EQ(del_libro("SELECT group_concat(Recibo || ':' || Importe) FROM RecibosBanco").toString(), "5:242.0");
    for (const char* f : {"cnfg/Salidas.db", "VeriFactu/Cadenas.db", "cnfg/ficheros_banco.txt"}) {
        EXPECT_FALSE(QFile::exists(ruta(f))) << f;
        EXPECT_TRUE(QFile::exists(ruta(QString::fromLatin1(f) + ".migrado"))) << f;
    }
    ASSERT_EQ(vuelta.size(), 1) << vuelta.join("\n---\n").toStdString();
    EXPECT_TRUE(vuelta[0].contains("- Factura F26 - 3 del 15/06/2026, 363,00 € (ya en la AEAT: Correcto)")) << vuelta[0].toStdString();
    EXPECT_TRUE(vuelta[0].contains("Se han vuelto a anotar 1 recibos")) << vuelta[0].toStdString();
    EXPECT_EQ(num_serie(2600003), "F26 - 3");
    EXPECT_EQ(valor("SELECT group_concat(Precio) FROM [Lineas Facturas de Venta] WHERE Numero = 2600003").toDouble(), 300);
    ASSERT_EQ(recibos_ya_remesados({5}).size(), 1u);
    // Once: the next opening has nothing to migrate nor to bring back.
    EXPECT_EQ(abre_de_nuevo(), QStringList());

    const qint32 n = emite(400);
    EXPECT_EQ(num_serie(n), "F26 - 4");
    envia_todo();
    EXPECT_EQ(aeat.problemas(), "");
    for (const char* x : {"F26 - 1", "F26 - 2", "F26 - 3", "F26 - 4"}) EXPECT_EQ(aeat.veces(x), 1) << x;
}

// The answers of TicketBAI that version kept beside the company files (Tbai/Respuestas.db) and
// its questions owed to the AEAT with the series the user let issue meanwhile
// (VeriFactu/Consultas.db), of the shapes it wrote them: taken once into the ledger, by the file's
// name and incarnation, the stores kept aside.
TEST_F(MigracionLibro, TheAnswersKeptAndTheQuestionsOwedOfThePreviousVersionAreMigratedOnce) {
    ASSERT_NO_FATAL_FAILURE(historia(ruta("viejo.MDB")));
    const QString empresa = QFileInfo(ruta("01.MDB")).absoluteFilePath();
    const QVariant cadena = BaseDatos::abre(ruta("01.MDB"), true)->valor_consulta("SELECT Cadena FROM [Registros VeriFactu] LIMIT 1");
    ASSERT_TRUE(QDir().mkpath(ruta("Tbai")));
    {
        auto r = BaseDatos::crea(ruta("Tbai/Respuestas.db"));
        r->Execute("CREATE TABLE Respuestas (Firma VARCHAR(200) NOT NULL, Empresa LONGTEXT NOT NULL, Operacion VARCHAR(20), Url "
                   "LONGTEXT, Entregado BOOLEAN, EstadoHttp INTEGER, Quiza BOOLEAN, Error LONGTEXT, Cuerpo BLOB, Fecha DATETIME, "
                   "PRIMARY KEY (Empresa, Firma))");
        r->Execute("INSERT INTO Respuestas VALUES ('FIRMA-1', ?, 'Alta', 'https://tbai.example/alta', 1, 200, 0, '', "
                   "x'3C6F6B2F3E', '2026-06-15 10:00:00')",
                   {empresa});
    }
    {
        const QString f = ruta("VeriFactu/Consultas.db");
        auto c = QFile::exists(f) ? BaseDatos::abre(f) : BaseDatos::crea(f);
        c->Execute("CREATE TABLE IF NOT EXISTS Debidas (Cadena VARCHAR(120) NOT NULL PRIMARY KEY, Huella VARCHAR(64), Empresa "
                   "LONGTEXT, Fecha DATETIME)");
        c->Execute("CREATE TABLE IF NOT EXISTS Indicadas (Cadena VARCHAR(120) NOT NULL, SerieE VARCHAR(6) NOT NULL, Numero INTEGER, "
                   "Empresa LONGTEXT, Fecha DATETIME, PRIMARY KEY (Cadena, SerieE))");
        c->Execute("INSERT INTO Debidas VALUES (?, 'H', ?, '2026-06-15 10:00:00')", {cadena, empresa});
        c->Execute("INSERT INTO Indicadas VALUES (?, 'F26', 3, ?, '2026-06-15 10:00:00')", {cadena, empresa});
    }
    olvida_libros_conocidos();
    ASSERT_TRUE(prepara_libro_salidas(carpeta(), nullptr));
    EXPECT_EQ(del_libro("SELECT Fichero || ':' || Firma || ':' || Operacion || ':' || EstadoHttp || ':' || CAST(Cuerpo AS TEXT) FROM "
                        "Respuestas")
                  .toString(),
              "01.MDB:FIRMA-1:Alta:200:<ok/>");
    EXPECT_EQ(del_libro("SELECT i.Fichero || ':' || i.Serie || ':' || i.Numero || ':' || (i.Encarnacion = d.Encarnacion) FROM Indicadas "
                        "i JOIN Debidas d ON d.Cadena = i.Cadena")
                  .toString(),
              "01.MDB:F26:3:1");
    for (const char* f : {"Tbai/Respuestas.db", "VeriFactu/Consultas.db"}) {
        EXPECT_FALSE(QFile::exists(ruta(f))) << f;
        EXPECT_TRUE(QFile::exists(ruta(QString::fromLatin1(f) + ".migrado"))) << f;
    }
}

// A store of that version found damaged: it adds nothing, the others are migrated and the company
// file gives what the damaged one knew. A file put back gets back its invoice and its records'
// later states (nothing declared twice); the series goes on.
TEST_F(MigracionLibro, ADamagedPreviousStoreIsKeptAsideAndTheOthersMigrated) {
    const QString viejo = ruta("viejo.MDB");
    ASSERT_NO_FATAL_FAILURE(historia(viejo));
    {
        QFile f(ruta("cnfg/Salidas.db"));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(QByteArray(8192, 'x'));
    }
    const QStringList dicho = abre_de_nuevo();
    EXPECT_FALSE(dicho.join("\n").contains("Se ha producido el error")) << dicho.join("\n---\n").toStdString();
    EXPECT_EQ(del_libro("SELECT Valor FROM Libro WHERE Clave = 'version'").toInt(), 1);
    EXPECT_EQ(del_libro("SELECT NumSerie FROM Cabezas WHERE Agencia = 'VERI*FACTU'").toString(), "F26 - 3");
    cierra();
    ASSERT_TRUE(QFile::remove(ruta("01.MDB")));
    ASSERT_TRUE(QFile::copy(viejo, ruta("01.MDB")));
    const QString vuelta = abre_de_nuevo().join("\n");
    EXPECT_FALSE(vuelta.contains("Se ha producido el error")) << vuelta.toStdString();
    EXPECT_TRUE(vuelta.contains("- Factura F26 - 3 del 15/06/2026")) << vuelta.toStdString();
    EXPECT_EQ(num_serie(2600003), "F26 - 3");
    const qint32 n = emite(400);
    EXPECT_EQ(num_serie(n), "F26 - 4") << vuelta.toStdString();
    envia_todo();
    EXPECT_EQ(aeat.problemas(), "");
    for (const char* x : {"F26 - 1", "F26 - 2", "F26 - 3", "F26 - 4"}) EXPECT_EQ(aeat.veces(x), 1) << x;
}

// «Cancelar» of the migration: nothing is left of the ledger being made, every store stays as it
// was, the user is told, and an issue meanwhile is refused saying why. The next opening makes it.
TEST_F(MigracionLibro, AStoppedMigrationLeavesTheStoresAsTheyWereAndTheNextOpeningMakesTheLedger) {
    const QString viejo = ruta("viejo.MDB");
    ASSERT_NO_FATAL_FAILURE(historia(viejo));
    fija_espera_sin_panel(0);
    QStringList dicho;
    EXPECT_GE(cancela_al_avanzar([&] { dicho = abre_de_nuevo(); }, cancelar_del_panel), 0);
    ASSERT_EQ(dicho.size(), 1) << dicho.join("\n---\n").toStdString();
    EXPECT_TRUE(dicho[0].contains("No se ha terminado de preparar el libro de salidas")) << dicho[0].toStdString();
    EXPECT_FALSE(QFile::exists(libro()));
    EXPECT_TRUE(QDir(carpeta()).entryList({"LibroSalidas.db*"}, QDir::Files).isEmpty())
        << QDir(carpeta()).entryList({"LibroSalidas.db*"}, QDir::Files).join(" ").toStdString();
    for (const char* f : {"cnfg/Salidas.db", "VeriFactu/Cadenas.db", "cnfg/ficheros_banco.txt"}) EXPECT_TRUE(QFile::exists(ruta(f))) << f;
    const qint32 borrador = guardada_una_linea(400, Dia);
    const ResultadoDocumento r = ServicioDocumentos::emite(*bd, ServicioDocumentos::clase(Factura), borrador, "F26");
    EXPECT_EQ(r.estado, ResultadoDocumento::Estado::Rechazado);
    EXPECT_TRUE((r.texto + msg.textos_mostrados().join("\n")).contains("todavía no está hecho")) << r.texto.toStdString();
    EXPECT_EQ(valor("SELECT COALESCE(SerieE, '') FROM [Cabecera Facturas de Venta] WHERE Numero = ?", {borrador}).toString(), "");

    fija_espera_sin_panel(-1);
    EXPECT_EQ(abre_de_nuevo(), QStringList());
    EXPECT_EQ(del_libro("SELECT NumSerie FROM Cabezas WHERE Agencia = 'VERI*FACTU'").toString(), "F26 - 3");
    EXPECT_EQ(ServicioDocumentos::emite(*bd, ServicioDocumentos::clase(Factura), borrador, "F26").estado,
              ResultadoDocumento::Estado::Hecho);
    EXPECT_EQ(num_serie(borrador), "F26 - 4");
    envia_todo();
    EXPECT_EQ(aeat.problemas(), "");
    EXPECT_EQ(aeat.veces("F26 - 4"), 1);
}

// What SQLite leaves of a commit of a company file and the ledger cut short after both journals
// were gone: the super-journal no journal needs is removed at the first opening; one that names a
// journal still there, and one just made (a colleague's commit under way), stay.
TEST_F(MigracionLibro, ALeftOverSuperJournalIsRemovedOnlyWhenNoJournalNeedsIt) {
    cierra();
    const auto escribe = [&](const QString& nombre, const QString& diario, bool viejo) {
        QFile f(ruta(nombre));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(QFileInfo(ruta(diario)).absoluteFilePath().toLocal8Bit() + '\0' +
                QFileInfo(ruta("LibroSalidas.db-journal")).absoluteFilePath().toLocal8Bit() + '\0');
        f.close();
        if (viejo) {
            ASSERT_TRUE(f.open(QIODevice::ReadWrite));
            ASSERT_TRUE(f.setFileTime(QDateTime::currentDateTime().addSecs(-3600), QFileDevice::FileModificationTime));
        }
    };
    escribe("01.MDB-mj0A1B2C93", "01.MDB-journal", true);
    // A journal still there (of a file that is none of the folder's, so nothing plays it back).
    {
        QFile d(ruta("99.MDB-journal"));
        ASSERT_TRUE(d.open(QIODevice::WriteOnly));
        d.write("x");
    }
    escribe("01.MDB-mj0D4E5F93", "99.MDB-journal", true);
    escribe("01.MDB-mj0A0B0C93", "01.MDB-journal", false);
    // Written by a workstation that reaches the folder by another path: its journal is here.
    {
        QFile f(ruta("01.MDB-mj0E6F7A93"));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(QByteArray("/otro/puesto/empresas/99.MDB-journal") + '\0');
        f.close();
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        ASSERT_TRUE(f.setFileTime(QDateTime::currentDateTime().addSecs(-3600), QFileDevice::FileModificationTime));
    }
    abre_de_nuevo();
    EXPECT_FALSE(QFile::exists(ruta("01.MDB-mj0A1B2C93")));
    EXPECT_TRUE(QFile::exists(ruta("01.MDB-mj0D4E5F93")));
    EXPECT_TRUE(QFile::exists(ruta("01.MDB-mj0A0B0C93")));
    EXPECT_TRUE(QFile::exists(ruta("01.MDB-mj0E6F7A93")));
    EXPECT_EQ(num_serie(emite(100)), "F26 - 1");
}
