/*
 * Tests the listing, repair and conversion of company files in a program folder. The repair
 * compacts the company into a REPARA file and then writes the result back into the live file, so
 * connections already open on it go on working. The conversion makes a safety copy, renames the
 * file and puts it back if it fails. Both log their steps and take an Avance that shows progress
 * and carries a cancellation. Other processes, python3 and a helper stopped mid-repair, hold,
 * change or abandon the files meanwhile, and the tests compare contents and look for leftovers.
 */
#include "BaseDatosPrueba.h"
#include "EmpresasManipuladas.h"
#include "PlantillaPrueba.h"
#include "PruebaTarnex.h"

#include "admin/AdministracionBases.h"
#include "admin/RestosEjecuciones.h"
#include "core/base/Avance.h"
#include "core/base/EstadoPrograma.h"
#include "core/data/BaseDatos.h"
#include "core/data/IndiceBusqueda.h"
#include "core/data/Recordset.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QProcess>

using namespace tarnex;

namespace {

void escribe(const QString& f, const QByteArray& datos) {
    QFile a(f);
    a.open(QIODevice::WriteOnly);
    a.write(datos);
}

// The whole content, so that "left as it was" can be checked byte for byte.
QByteArray bytes(const QString& f) {
    QFile a(f);
    a.open(QIODevice::ReadOnly);
    return a.readAll();
}

// Files of the program folder that a repair or restore may leave.
QStringList restos(const QString& carpeta) {
    // The hyphen in restaura-* matters: tmp/restaurante.txt is somebody else's file and isn't
    // counted.
    QStringList r = QDir(carpeta).entryList({"REPARA*"}, QDir::Files);
    for (const QString& n : QDir(carpeta + "/tmp").entryList({"restaura-*"}, QDir::Files)) r << "tmp/" + n;
    return r;
}

QStringList log(const ResultadoOperacion& r) {
    QStringList l;
    // A step with an empty result ends in " | ", which is how a cancellation appears in the
    // expected logs.
    for (const auto& p : r.pasos) l << p.paso + " | " + p.resultado;
    return l;
}

// Another program on the company file: python3's own sqlite3 running `guion` (the file is
// sys.argv[1]), once it has printed "lista".
::testing::AssertionResult arranca_otro_programa(QProcess& p, const QString& fichero, const char* guion) {
    // Returns with the program still running, so the caller can act while it holds the file. The
    // result is an AssertionResult so that a failed start prints the program's own error text.
    p.start("python3", {"-c", QString("import sqlite3, sys\n") + guion, fichero});
    if (!p.waitForReadyRead(60000)) return ::testing::AssertionFailure() << p.readAllStandardError().toStdString();
    if (p.readLine().trimmed() != "lista") return ::testing::AssertionFailure() << "no empezó";
    return ::testing::AssertionSuccess();
}

}  // namespace

class AdministracionBases : public pruebas::PruebaTarnex {};

TEST_F(AdministracionBases, ListsCompanyFilesOnlyWithTheirStoredData) {
    pruebas::EmpresaPrueba::normal(1, "Alfa").crea(ruta("01.MDB"));
    pruebas::EmpresaPrueba::normal(3, "Beta").crea(ruta("ab.mdb"));
    // It has a company's file name but isn't a database; it must be listed as an error, not
    // dropped.
    escribe(ruta("07.MDB"), "texto");
    // These are sound databases with names that aren't companies' names, so they must not appear.
    for (const char* otro : {"COPIA_01.MDB", "MODELO.MDB", "USUARIOS.MDB"})
        pruebas::EmpresaPrueba::normal(9, "Otra").crea(ruta(otro));

    std::map<QString, FilaBaseEmpresa> filas;
    // Keyed by file name, so the checks don't depend on the order of the list.
    for (const auto& f : filas_bases_empresa()) filas[f.fichero] = f;
    ASSERT_EQ(filas.size(), 3u);
    const auto& alfa = filas.at("01.MDB");
    EXPECT_EQ(QStringList({alfa.codigo, alfa.nombre, alfa.formato}), QStringList({"01", "Alfa", "2003"}));
    // The file was created as ab.mdb and is listed in capitals.
    EXPECT_EQ(filas.at("AB.MDB").nombre, "Beta");
    const auto& rota = filas.at("07.MDB");
    // For a file that can't be read, the name in brackets takes the place of the code, the name
    // and the year.
    EXPECT_EQ(QStringList({rota.codigo, rota.nombre, rota.anio, rota.formato}),
              QStringList({"(07.MDB)", "(07.MDB)", "(07.MDB)", "Error"}));
}

TEST_F(AdministracionBases, ACraftedCompanyRecordIsListedAsDamaged) {
    // A sound company beside the damaged one: one bad file must not spoil the rest of the list.
    ASSERT_TRUE(pruebas::copia_plantilla(ruta("01.MDB")));
    for (const auto& c : pruebas::casos_manipulados()) {
        // A fresh copy for each case, removed at the end of the loop, so the manipulations don't
        // pile up.
        ASSERT_TRUE(pruebas::copia_plantilla(ruta("02.MDB")));
        pruebas::manipula_datos_empresa(ruta("02.MDB"), c.manipulacion);
        pruebas::Vigia vigia(QString("the administrator's list, ") + c.nombre);
        std::map<QString, FilaBaseEmpresa> filas;
        for (const auto& f : filas_bases_empresa()) filas[f.fichero] = f;
        ASSERT_EQ(filas.size(), 2u) << c.nombre;
        EXPECT_EQ(filas.at("01.MDB").formato, "2003") << c.nombre;
        const auto& rota = filas.at("02.MDB");
        EXPECT_EQ(QStringList({rota.codigo, rota.nombre, rota.formato}), QStringList({"(02.MDB)", "(02.MDB)", "Error"}))
            << c.nombre;
        QFile::remove(ruta("02.MDB"));
    }
}

TEST_F(AdministracionBases, RepairWritesIntoTheLiveFileAndLeavesNoTemporary) {
    // This connection stays open during the repair on purpose.
    auto bd = pruebas::crea_empresa("01.MDB");
    const auto r = repara_base_datos("01.MDB");
    EXPECT_TRUE(r.correcto);
    EXPECT_EQ(log(r), QStringList({"Comprobando Formato de Base de Datos | 2003", "Reparando 01.MDB ... | OK",
                                   "Eliminando ficheros temporales ... | OK"}));
    EXPECT_EQ(restos(carpeta()), QStringList());
    // The connection that held the file open goes on writing into it.
    bd->Execute("UPDATE [Datos Empresa] SET [Nombre] = ?", {"Tras reparar"});
    bd.reset();
    // The file is reopened by its path. Had the repair swapped in a new file, the update above
    // would have gone to the old one and the name wouldn't be here.
    auto otra = BaseDatos::abre(ruta("01.MDB"), true);
    EXPECT_EQ(otra->OpenRecordset("SELECT [Nombre] FROM [Datos Empresa]")->valor("Nombre").toString(), "Tras reparar");
}

// An index gone astray (here emptied) hides rows from the searches; the repair fills it again
// from the table.
TEST_F(AdministracionBases, RepairFillsTheSearchIndexAgain) {
    {
        auto bd = pruebas::empresa_de_plantilla(QStringLiteral("01.MDB"));
        ASSERT_TRUE(bd);
        bd->Execute("INSERT INTO Articulos (Referencia, Descripcion, Observaciones) "
                    "VALUES ('T1', 'Tornillo inoxidable', 'Pedir\ncaja de cartón')");
        // The pending notes go too; otherwise they could bring the row back into the index without
        // a rebuild.
        bd->Execute("DELETE FROM \"Articulos.busqueda_pendientes\"");
        // FTS5's own command for emptying an index; the row in Articulos stays.
        bd->Execute("INSERT INTO \"Articulos.busqueda\" (\"Articulos.busqueda\") VALUES ('delete-all')");
    }
    // Counts what the index alone returns, through a connection of its own that is closed again
    // before the repair.
    const auto hallados = [&](const QString& columna, const QString& patron) {
        auto bd = BaseDatos::abre(ruta("01.MDB"), true);
        return bd->valor_consulta(QStringLiteral("SELECT count(*) FROM (%1)")
                                      .arg(filas_indice_busqueda("Articulos", columna)),
                                  {consulta_indice_busqueda(patron)})
            .toInt();
    };
    // Shows that the damage took, so that the 1 after the repair means something.
    ASSERT_EQ(hallados("Descripcion", "%inox%"), 0);
    ASSERT_EQ(hallados("Observaciones", QStringLiteral("%cartón%")), 0);
    const auto r = repara_base_datos("01.MDB");
    EXPECT_TRUE(r.correcto) << log(r).join('\n').toStdString();
    EXPECT_EQ(hallados("Descripcion", "%inox%"), 1);
    // The notes too, which the company's upgrade put in the index.
    EXPECT_EQ(hallados("Observaciones", QStringLiteral("%cartón%")), 1);
    // "inoxidable" is in Descripcion; the rebuilt index must keep the columns apart.
    EXPECT_EQ(hallados("Observaciones", "%inox%"), 0);
}

TEST_F(AdministracionBases, AnotherProgramHoldingTheFileOpenWritesIntoTheRepairedFile) {
    // Neither handle stays open, so python3 is the one other holder of the file.
    pruebas::crea_empresa("01.MDB").reset();
    estado().BaseDatosEmpresa.reset();
    QProcess otro;
    // connect() alone doesn't touch the file, so the script runs a query before it says it is
    // ready. With isolation_level=None the later INSERT commits by itself.
    ASSERT_TRUE(arranca_otro_programa(otro, ruta("01.MDB"),
                                      "c = sqlite3.connect(sys.argv[1], isolation_level=None)\n"
                                      "c.execute('SELECT count(*) FROM Clientes').fetchone()\n"
                                      "print('lista', flush=True)\n"
                                      "sys.stdin.readline()\n"
                                      "c.execute(\"INSERT INTO Clientes (Codigo, [Razon Social]) VALUES (77, 'Python')\")\n"));

    EXPECT_TRUE(repara_base_datos("01.MDB").correcto);
    // The line lets the script go on: it inserts through the connection it had before the repair.
    otro.write("\n");
    ASSERT_TRUE(otro.waitForFinished(10000));
    EXPECT_EQ(otro.exitCode(), 0) << otro.readAllStandardError().toStdString();

    auto bd = BaseDatos::abre(ruta("01.MDB"), true);
    EXPECT_EQ(bd->valor_consulta("SELECT [Razon Social] FROM Clientes WHERE Codigo = 77").toString(), "Python");
    EXPECT_EQ(bd->valor_consulta("PRAGMA integrity_check").toString(), "ok");
}

TEST_F(AdministracionBases, NoRowWrittenByAnotherProgramDuringRepairsIsLost) {
    {
        auto bd = pruebas::crea_empresa("01.MDB");
        bd->BeginTrans();
        // Rows of 200 characters give the repair enough to do for the other program's writes to
        // fall in the middle.
        for (int i = 1; i <= 20000; ++i)
            bd->Execute("INSERT INTO Clientes (Codigo, [Razon Social]) VALUES (?, ?)", {i, QString(200, 'x')});
        bd->CommitTrans();
    }
    estado().BaseDatosEmpresa.reset();
    // Rows committed one by one, as another running copy saves them, for as long as the repairs go.
    QProcess otro;
    // The script writes 20 rows, prints "sigo" and waits for a line; an empty line brings 20 more
    // and "fin" ends it. The first batch needs no line, because hechos is still empty. The timeout
    // makes an insert wait up to 30 seconds for a lock instead of failing at once.
    ASSERT_TRUE(arranca_otro_programa(otro, ruta("01.MDB"),
                                      "c = sqlite3.connect(sys.argv[1], isolation_level=None, timeout=30)\n"
                                      "print('lista', flush=True)\n"
                                      "hechos = []\n"
                                      "i = 100000\n"
                                      "while not hechos or sys.stdin.readline().strip() != 'fin':\n"
                                      "    for _ in range(20):\n"
                                      "        i += 1\n"
                                      "        c.execute(\"INSERT INTO Clientes (Codigo, [Razon Social]) VALUES (?, 'P')\", (i,))\n"
                                      "        hechos.append(i)\n"
                                      "    print('sigo', flush=True)\n"
                                      "print(len(hechos), flush=True)\n"));
    for (int vez = 0; vez < 5; ++vez) {
        // Sent just before the repair, so that the batch and the repair run side by side. Five
        // rounds and the first batch make 120 rows.
        otro.write("\n");
        const auto r = repara_base_datos("01.MDB");
        EXPECT_TRUE(r.correcto) << log(r).join("\n").toStdString();
    }
    otro.write("fin\n");
    ASSERT_TRUE(otro.waitForFinished(30000));
    ASSERT_EQ(otro.exitCode(), 0) << otro.readAllStandardError().toStdString();
    const QList<QByteArray> salida = otro.readAllStandardOutput().trimmed().split('\n');
    // The count comes last, after the "sigo" lines.
    const int escritas = salida.last().toInt();
    ASSERT_GT(escritas, 0);

    auto bd = BaseDatos::abre(ruta("01.MDB"), true);
    // The filling rows end at code 20000 and the script's begin at 100001, so this counts the
    // script's alone.
    EXPECT_EQ(bd->valor_consulta("SELECT count(*) FROM Clientes WHERE Codigo > 100000").toInt(), escritas);
    EXPECT_EQ(bd->valor_consulta("PRAGMA integrity_check").toString(), "ok");
}

// Left by earlier runs that died: a repair goes on, clearing them and nothing else.
TEST_F(AdministracionBases, LeftoversOfDeadRunsAreClearedByTheNextRepair) {
    pruebas::crea_empresa("01.MDB").reset();
    estado().BaseDatosEmpresa.reset();
    QDir().mkpath(ruta("tmp"));
    // The forms a dead run may leave behind: with and without an identifier, with a lock, and the
    // restore files in tmp.
    for (const char* resto : {"REPARA.MDB", "REPARA.MDB.1a2b3c4d.tmp", "REPARA.MDB.0123456789ab",
                              "REPARA.MDB.0123456789ab.lock", "tmp/restaura-AbC123", "tmp/restaura-fedcba987654-x1Y2z3"})
        escribe(ruta(resto), "resto");
    {
        // A lock cut short while being written, long ago.
        QFile cerrojo(ruta("REPARA.MDB.0123456789ab.lock"));
        // setFileTime() works on an open file, hence the open before the date is moved back an
        // hour.
        ASSERT_TRUE(cerrojo.open(QIODevice::ReadWrite));
        ASSERT_TRUE(cerrojo.setFileTime(QDateTime::currentDateTime().addSecs(-3600), QFileDevice::FileModificationTime));
    }
    for (const char* ajeno : {"COPIA_01.MDB", "tmp/informe.pdf", "tmp/restaurante.txt"}) escribe(ruta(ajeno), "ajeno");
    const auto r = repara_base_datos("01.MDB");
    EXPECT_TRUE(r.correcto) << log(r).join("\n").toStdString();
    EXPECT_EQ(restos(carpeta()), QStringList());
    // The name restaurante.txt begins like a restore file's, so it tells whether the clearing goes
    // too far.
    for (const char* ajeno : {"tmp/informe.pdf", "tmp/restaurante.txt"}) EXPECT_EQ(bytes(ruta(ajeno)), "ajeno");
}

// A repair killed between its compaction and the writing back: while it lives its files stay,
// once it is dead the next repair clears them and succeeds, and the company is whole.
TEST_F(AdministracionBases, AKilledRepairLeavesNothingThatBlocksTheNext) {
    {
        auto bd = pruebas::crea_empresa("01.MDB");
        // A recognisable name, to tell at the end that the company's data came through.
        bd->Execute("UPDATE [Datos Empresa] SET [Nombre] = ?", {"Antes de matar"});
    }
    estado().BaseDatosEmpresa.reset();
    QProcess hijo;
    // This helper program reports "copiando" and stays at that point, which gives the test a live
    // repair to look at.
    hijo.start(TARNEX_REPARA_A_MEDIAS, {carpeta(), "01.MDB"});
    ASSERT_TRUE(hijo.waitForReadyRead(60000)) << hijo.readAllStandardError().toStdString();
    ASSERT_EQ(hijo.readLine().trimmed(), "copiando");
    const QStringList vivos = restos(carpeta());
    ASSERT_EQ(vivos.size(), 2) << vivos.join(" ").toStdString();   // the compacted copy and its lock
    // The return value counts what was cleared: nothing, while the process that owns the files is
    // alive.
    EXPECT_EQ(limpia_restos_ejecuciones(), 0);
    EXPECT_EQ(restos(carpeta()), vivos);

    hijo.kill();
    ASSERT_TRUE(hijo.waitForFinished(30000));
    // A killed process tidies nothing up, so the next repair does find files to clear.
    EXPECT_EQ(restos(carpeta()), vivos);
    const auto r = repara_base_datos("01.MDB");
    EXPECT_TRUE(r.correcto) << log(r).join("\n").toStdString();
    EXPECT_EQ(restos(carpeta()), QStringList());
    auto bd = BaseDatos::abre(ruta("01.MDB"), true);
    EXPECT_EQ(bd->valor_consulta("PRAGMA integrity_check").toString(), "ok");
    EXPECT_EQ(bd->valor_consulta("SELECT Nombre FROM [Datos Empresa]").toString(), "Antes de matar");
}

// The repair's bar moves with the compaction and with the writing back; a stop that comes as
// the writing back begins writes nothing, keeps the older safety copy and leaves no leftovers.
TEST_F(AdministracionBases, ARepairStoppedAsItWritesBackLeavesTheFileAsItWas) {
    {
        auto bd = pruebas::crea_empresa("01.MDB");
        bd->Execute("UPDATE [Datos Empresa] SET [Nombre] = ?", {"Antes"});
        // Twenty thousand articles made by one recursive query, which is far quicker than as many
        // separate inserts.
        bd->Execute("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 20000) "
                    "INSERT INTO Articulos (Referencia, Descripcion) SELECT printf('A%06d', i), 'Artículo ' || i FROM n");
    }
    estado().BaseDatosEmpresa.reset();
    escribe(ruta("COPIA_01.MDB"), "copia anterior");
    // Read once the connections are closed, so that the file holds what was committed.
    const QByteArray antes = bytes(ruta("01.MDB"));
    Avance a;
    // If the hook is never called this stays at -1, and -3 can't equal the total below.
    qint64 al_escribir = -1;
    // Called as the writing back begins: it notes how far the bar has got and cancels, so the stop
    // falls between the two halves of the repair.
    pon_gancho_reparacion([&] {
        al_escribir = a.hecho();
        a.cancela();
    });
    const auto r = repara_base_datos("01.MDB", &a);
    // The hook refers to variables of this test and is kept outside it, so it must be taken off
    // before they go.
    pon_gancho_reparacion({});
    EXPECT_TRUE(r.cancelado);
    EXPECT_FALSE(r.correcto);
    EXPECT_EQ(log(r).last(), "Proceso cancelado. | ");
    // The bar stands at a third when the compaction ends; the writing back takes the other two.
    EXPECT_EQ(al_escribir * 3, a.total()) << "the compaction is a third of the bar";
    EXPECT_EQ(bytes(ruta("01.MDB")), antes);
    // The stopped repair must not have put a new safety copy over this one.
    EXPECT_EQ(bytes(ruta("COPIA_01.MDB")), "copia anterior");
    EXPECT_EQ(restos(carpeta()), QStringList());

    // The same repair without a stop: the company is still usable and the bar ends full.
    Avance entera;
    EXPECT_TRUE(repara_base_datos("01.MDB", &entera).correcto);
    EXPECT_EQ(entera.hecho(), entera.total());
    EXPECT_EQ(BaseDatos::abre(ruta("01.MDB"), true)->valor_consulta("SELECT Nombre FROM [Datos Empresa]").toString(),
              "Antes");
}

// A conversion stopped before its first block leaves the file and the older safety copy alone.
TEST_F(AdministracionBases, AConversionStoppedAtItsStartTouchesNothing) {
    pruebas::EmpresaPrueba::normal(9, "Modelo").crea(ruta("MODELO.MDB"));
    escribe(ruta("07.MDB"), "texto que no es base");
    escribe(ruta("COPIA_07.MDB"), "copia anterior");
    Avance a;
    // Cancelled in advance, so the conversion meets the stop at its first chance.
    a.cancela();
    const auto r = convierte_formato_2003("07.MDB", &a);
    EXPECT_TRUE(r.cancelado);
    EXPECT_FALSE(r.correcto);
    // The format is still looked at and logged; the copy, which would be the next step, isn't
    // reached.
    EXPECT_EQ(log(r), QStringList({"Comprobando Formato de Base de Datos | Error", "Proceso cancelado. | "}));
    EXPECT_EQ(bytes(ruta("07.MDB")), "texto que no es base");
    EXPECT_EQ(bytes(ruta("COPIA_07.MDB")), "copia anterior");
    EXPECT_EQ(QDir(carpeta()).entryList({"CONVIERTE_*", "*.tmp"}, QDir::Files), QStringList());
}

TEST_F(AdministracionBases, AFailedConversionKeepsTheFileAndItsCopy) {
    pruebas::EmpresaPrueba::normal(9, "Modelo").crea(ruta("MODELO.MDB"));
    escribe(ruta("07.MDB"), "texto que no es base");
    const auto r = convierte_formato_2003("07.MDB");
    EXPECT_FALSE(r.correcto);
    // Must hold before pasos[3] is read; the failed conversion is the last step logged.
    ASSERT_EQ(r.pasos.size(), 4u);
    EXPECT_EQ(log(r).mid(0, 3), QStringList({"Comprobando Formato de Base de Datos | Error",
                                             "Haciendo copia fichero 07.MDB | OK",
                                             "Cambiando el nombre al fichero 07.MDB | OK"}));
    EXPECT_EQ(r.pasos[3].paso, "Convierto a Formato Access 2003");
    // The text of the error isn't fixed, just that it isn't OK.
    EXPECT_NE(r.pasos[3].resultado, "OK");
    // The third step had renamed the file, so finding it here under its own name shows that the
    // failure put it back.
    EXPECT_EQ(bytes(ruta("07.MDB")), "texto que no es base");
    EXPECT_EQ(bytes(ruta("COPIA_07.MDB")), "texto que no es base");
    // Neither the renamed original nor the half-made result may stay behind.
    EXPECT_FALSE(QFile::exists(ruta("ORIGINAL_07.MDB")));
    EXPECT_FALSE(QFile::exists(ruta("CONVIERTE_07.MDB")));
}
