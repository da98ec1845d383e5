#include "EmpresasManipuladas.h"
#include "LecturaFallida.h"
#include "OtroPrograma.h"
#include "PruebaTarnex.h"
#include "RespuestaInterfaz.h"
#include "VistasPrueba.h"
#include "plantilla/PlantillaPrueba.h"

#include "admin/CopiaSeguridad.h"
#include "treasury/remesas/DiarioFicherosBanco.h"
#include "admin/CopiaSeguridadNube.h"
#include "admin/RestosEjecuciones.h"
#include "admin/VentanasAdmin.h"
#include "admin/frmCopiaSeguridad.h"
#include "core/base/ErrorTarnex.h"
#include "core/base/EstadoPrograma.h"
#include "core/services/AperturaEmpresa.h"
#include "core/config/Configuracion.h"
#include "core/base/Avance.h"
#include "core/data/BaseDatos.h"
#include "core/data/IndiceBusqueda.h"
#include "core/data/ModBasedatos.h"
#include "core/data/ReemplazoBase.h"
#include "core/widgets/EjecucionFondo.h"
#include "core/widgets/MensajesQt.h"
#include "core/widgets/RegistroVentanas.h"
#include "core/widgets/VentanaPregunta.h"

#include "fiscal/tbai/ServicioTbai.h"
#include "schema/ConfiguracionEmpresa.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QApplication>
#include <QFileInfo>
#include <QFocusEvent>
#include <QProgressBar>
#include <QPushButton>
#include <QLineEdit>
#include <QMessageBox>
#include <QProcess>
#include <QThread>
#include <QTimer>
#include <QTest>
#include <QTreeView>
#include <QtEndian>

#include <zip.h>

#include <cstdlib>
#include <functional>
#include <map>
#include <memory>
#include <set>

using namespace tarnex;

namespace {

QString python() {
    return QFile::exists("/usr/bin/python3") ? "/usr/bin/python3" : "python3";
}

// Runs a Python snippet (arguments in sys.argv[1:]) and gives its standard output; fails the test
// when it does not end well.
QString py(const QString& codigo, const QStringList& argumentos = {}) {
    QProcess p;
    p.start(python(), QStringList{"-c", codigo} + argumentos);
    if (!p.waitForFinished(120000) || p.exitCode() != 0)
        ADD_FAILURE() << p.readAllStandardError().toStdString();
    return QString::fromUtf8(p.readAllStandardOutput()).trimmed();
}

QByteArray contenido(const QString& f) {
    QFile a(f);
    return a.open(QIODevice::ReadOnly) ? a.readAll() : QByteArray();
}

QString nombre_empresa(const QString& fichero) {
    return BaseDatos::abre(fichero, true)->valor_consulta("SELECT Nombre FROM [Datos Empresa]").toString();
}

}  // namespace

class CopiaSeguridad : public pruebas::PruebaTarnex {
protected:
    void SetUp() override {
        PruebaTarnex::SetUp();
        registra_ventanas_admin();
        reloj(QDateTime(QDate(2024, 3, 7), QTime(9, 5)));
        auto otra = pruebas::empresa_de_plantilla("02.MDB");
        pruebas::fija_datos_empresa(*otra, {{"Codigo", 2}, {"Nombre", "Beta"}});
        otra.reset();
        bd = pruebas::empresa_de_plantilla("01.MDB");
        ASSERT_TRUE(bd);
        pruebas::fija_datos_empresa(*bd, {{"Codigo", 1}, {"Nombre", "Alfa"}, {"Año", 2024}});
        destino = ruta("destino");
        QDir().mkpath(destino);
    }
    std::unique_ptr<frmCopiaSeguridad> abre() {
        std::unique_ptr<frmCopiaSeguridad> v(qobject_cast<frmCopiaSeguridad*>(crea_ventana("frmCopiaSeguridad")));
        v->setAttribute(Qt::WA_DeleteOnClose, false);
        v->show();
        return v;
    }
    static QLineEdit* campo(QWidget& v, const char* nombre) { return v.findChild<QLineEdit*>(nombre); }
    static QTreeView* lista(QWidget& v, const char* nombre) { return v.findChild<QTreeView*>(nombre); }
    static bool marcada(const QTreeView* l, int fila) {
        return l->model()->index(fila, 0).data(Qt::CheckStateRole).toInt() == Qt::Checked;
    }
    // The row's box as the space bar on the current row leaves it.
    static void pon_marca(QTreeView* l, int fila, bool si) {
        prueba::hace_actual(l, fila);
        if (marcada(l, fila) != si) QTest::keyClick(l, Qt::Key_Space);
    }
    static void marca(QTreeView* l, const QString& texto, int columna) {
        for (int i = 0; i < prueba::filas(l); ++i)
            if (prueba::texto(l, i, columna) == texto) pon_marca(l, i, true);
    }
    // A company file of another content ("Restaurada") in a folder apart, for the archives.
    QString empresa_archivada() {
        QDir().mkpath(ruta("fuente"));
        const QString f = ruta("fuente/01.MDB");
        EXPECT_TRUE(pruebas::copia_plantilla(f));
        pruebas::fija_datos_empresa(*BaseDatos::abre(f), {{"Codigo", 1}, {"Nombre", "Restaurada"}});
        return f;
    }
    // An archive written by Python's own zipfile: (entry name, file whose bytes it holds).
    QString archivo_python(const QString& nombre, const QStringList& pares) {
        const QString a = ruta(nombre);
        py("import sys, zipfile\n"
           "with zipfile.ZipFile(sys.argv[1], 'w', zipfile.ZIP_DEFLATED) as z:\n"
           "    for n, f in zip(sys.argv[2::2], sys.argv[3::2]):\n"
           "        i = zipfile.ZipInfo(n, (2024, 3, 7, 9, 5, 2)); i.compress_type = zipfile.ZIP_DEFLATED\n"
           "        z.writestr(i, open(f, 'rb').read())\n",
           QStringList{a} + pares);
        return a;
    }

    std::shared_ptr<BaseDatos> bd;
    QString destino;
};

TEST_F(CopiaSeguridad, ArchivePathWithOrWithoutTrailingSlash) {
    const QString esperado = destino + "/Copia_Tarnex_07032024_0905.ZIP";
    EXPECT_EQ(nombre_copia_propuesto(), "Copia_Tarnex_07032024_0905");
    EXPECT_EQ(ruta_copia(destino, nombre_copia_propuesto()), esperado);
    EXPECT_EQ(ruta_copia(destino + "/", nombre_copia_propuesto()), esperado);
    EXPECT_EQ(ruta_copia("destino", nombre_copia_propuesto()), esperado);  // the program folder's
    for (const char* nombre : {"../fuera", "sub/x", "a\\b"}) EXPECT_THROW(ruta_copia(destino, nombre), ErrorTarnex) << nombre;
}

// Two companies ticked while another process keeps writing into one of them: the archive holds
// exactly those two entries, unencrypted, each a sound database, and both archivers accept it.
TEST_F(CopiaSeguridad, BacksUpTheTickedCompaniesConsistentlyWhileAnotherProcessWrites) {
    bd.reset();
    QProcess escritor;
    escritor.start(python(), {"-c",
                              "import sqlite3, sys, itertools, time\n"
                              "c = sqlite3.connect(sys.argv[1], timeout=30)\n"
                              "for n in itertools.count():\n"
                              "    c.execute('UPDATE [Datos Empresa] SET Domicilio = ?', ('calle %d' % n,))\n"
                              "    c.commit()\n"
                              "    if n == 0: print('escribiendo', flush=True)\n"
                              "    time.sleep(0.002)\n",
                              ruta("01.MDB")});
    ASSERT_TRUE(escritor.waitForReadyRead(30000)) << escritor.readAllStandardError().toStdString();

    auto v = abre();
    EXPECT_EQ(campo(*v, "bdCampo2")->text(), "Copia_Tarnex_07032024_0905");
    ASSERT_EQ(prueba::filas(lista(*v, "lvEmpresas")), 2);
    marca(lista(*v, "lvEmpresas"), "02.MDB", 3);
    campo(*v, "bdCampo0")->setText(destino + "/");
    v->hacer_copia();
    escritor.kill();
    escritor.waitForFinished();

    ASSERT_EQ(msg.registro().size(), 2u);
    EXPECT_EQ(msg.registro()[0].texto, "¿Desea iniciar el proceso?");
    EXPECT_EQ(msg.registro()[0].titulo, "Hacer Copia");
    EXPECT_EQ(msg.registro()[0].botones, Botones::SiNo);
    EXPECT_EQ(msg.registro()[1].texto, "Copia realizada correctamente.");
    const QString archivo = destino + "/Copia_Tarnex_07032024_0905.ZIP";
    ASSERT_TRUE(QFileInfo::exists(archivo));

    QProcess t;
    t.start(programa_archivador(), {"t", archivo});
    ASSERT_TRUE(t.waitForFinished(60000));
    EXPECT_EQ(t.exitCode(), 0) << t.readAll().toStdString();
    // The companies, then the program's own record of the moment each was copied.
    EXPECT_EQ(py("import sys, zipfile, sqlite3, tempfile, os, json\n"
                 "z = zipfile.ZipFile(sys.argv[1])\n"
                 "assert z.testzip() is None\n"
                 "d = tempfile.mkdtemp()\n"
                 "for i in z.infolist():\n"
                 "    if i.filename == 'Tarnex-copia.json':\n"
                 "        print(i.filename, json.load(z.open(i))['copiadas'])\n"
                 "        continue\n"
                 "    f = z.extract(i, d)\n"
                 "    c = sqlite3.connect(f)\n"
                 "    print(i.filename, i.flag_bits & 1, c.execute('PRAGMA integrity_check').fetchone()[0])\n"
                 "    c.close()\n",
                 {archivo}),
              QStringLiteral("01.MDB 0 ok\n02.MDB 0 ok\nTarnex-copia.json {'01.MDB': '%1', '02.MDB': '%1'}")
                  .arg(QDateTime(QDate(2024, 3, 7), QTime(9, 5)).toUTC().toString(Qt::ISODateWithMs)));
}

// The fields start from the saved settings and save them when left; the cloud button shows only
// with a cloud folder, and copies there whatever the destination field holds.
TEST_F(CopiaSeguridad, SettingsAndTheCloudCopy) {
    auto sale = [](QWidget* w) {
        QFocusEvent e(QEvent::FocusOut);
        QApplication::sendEvent(w, &e);
    };
    {
        auto v = abre();
        EXPECT_EQ(campo(*v, "bdCampo0")->text(), QDir::homePath());
        EXPECT_EQ(campo(*v, "bdCampo1")->text(), "");
        EXPECT_TRUE(v->findChild<QPushButton*>("cmdNube")->isHidden());
        campo(*v, "bdCampo0")->setText(destino);
        sale(campo(*v, "bdCampo0"));
        campo(*v, "bdCampo2")->setText("semanal");
        sale(campo(*v, "bdCampo2"));
    }
    EXPECT_EQ(GetSetting("Viradiz", "CarpetaSeguridad"), destino);
    EXPECT_EQ(GetSetting("Viradiz", "FicheroCopiaSeguridad"), destino + "/semanal.ZIP");

    QDir().mkpath(ruta("nube"));
    SaveSetting("Opciones", "DirectorioNube", ruta("nube"));
    auto v = abre();
    EXPECT_EQ(campo(*v, "bdCampo0")->text(), destino);
    EXPECT_EQ(campo(*v, "bdCampo1")->text(), destino + "/semanal.ZIP");
    EXPECT_FALSE(v->findChild<QPushButton*>("cmdNube")->isHidden());
    campo(*v, "bdCampo0")->setText("");
    v->copia_nube();
    EXPECT_EQ(msg.textos_mostrados(), QStringList({"¿Desea iniciar el proceso?", "Copia realizada correctamente."}));
    EXPECT_TRUE(QFileInfo::exists(ruta("nube/Copia_Tarnex_07032024_0905.ZIP")));
    EXPECT_TRUE(QDir(destino).isEmpty());
}

TEST_F(CopiaSeguridad, BackupChecksRunInOrderAndWriteNothing) {
    auto v = abre();
    struct Caso {
        QString carpeta, nombre;
        bool marcar;
        QString mensaje;
    };
    const Caso casos[] = {
        {"", "", false, "Debe especificar una carpeta de destino."},
        {destino, "", true, "Debe especificar un nombre de fichero para la copia de seguridad."},
        {destino, "copia", false, "Debe seleccionar alguna empresa para hacer copia de seguridad."},
    };
    for (const Caso& c : casos) {
        msg.limpia();
        campo(*v, "bdCampo0")->setText(c.carpeta);
        campo(*v, "bdCampo2")->setText(c.nombre);
        pon_marca(lista(*v, "lvEmpresas"), 0, c.marcar);
        pon_marca(lista(*v, "lvEmpresas"), 1, false);
        v->hacer_copia();
        EXPECT_EQ(msg.textos_mostrados(), QStringList{c.mensaje});
    }
    EXPECT_TRUE(QDir(destino).isEmpty());
}

// A destination that takes no file, and a company that cannot be read: the standard error
// message, never the success one, and no archive or part of one left behind.
TEST_F(CopiaSeguridad, AFailedBackupLeavesNoFile) {
    QFile roto(ruta("07.MDB"));
    ASSERT_TRUE(roto.open(QIODevice::WriteOnly));
    roto.write("esto no es una base de datos");
    roto.close();

    QString solo_lectura = ruta("lectura");
    QDir().mkpath(solo_lectura);
    QFile(solo_lectura).setPermissions(QFile::ReadOwner | QFile::ExeOwner);
    if (QFile prueba(solo_lectura + "/x"); prueba.open(QIODevice::WriteOnly)) {
        prueba.remove();
        solo_lectura = "/proc";  // running as a user that writes anywhere
    }

    auto v = abre();
    struct Caso {
        QString carpeta;
        QString fichero;
    };
    for (const Caso& c : {Caso{solo_lectura, "01.MDB"}, Caso{destino, "07.MDB"}}) {
        msg.limpia();
        campo(*v, "bdCampo0")->setText(c.carpeta);
        marca(lista(*v, "lvEmpresas"), c.fichero, 3);
        v->hacer_copia();
        ASSERT_EQ(msg.textos_mostrados().size(), 2) << c.carpeta.toStdString();
        EXPECT_TRUE(msg.ultimo().texto.startsWith("Se ha producido el error nº ")) << msg.ultimo().texto.toStdString();
        EXPECT_TRUE(QDir(c.carpeta).entryList({"*Copia_Tarnex*"}, QDir::Files | QDir::Hidden).isEmpty());
    }
    EXPECT_TRUE(QDir(destino).isEmpty());
    EXPECT_TRUE(pruebas::sin_cerrojo_ejecuciones(QDir(ruta("tmp")).entryList(QDir::AllEntries | QDir::NoDotAndDotDot)).isEmpty());
}

// A company of some megabytes, so that its backup takes a while.
void llena_articulos(BaseDatos& bd, int n) {
    Transaccion t(bd);
    for (int i = 1; i <= n; ++i)
        bd.Execute("INSERT INTO Articulos (Referencia, Descripcion, [PVP 1]) VALUES (?, ?, ?)",
                   {QString("A%1").arg(i, 6, 10, QChar('0')), QString("Artículo número %1 ").arg(i).repeated(3).left(40), i * 0.01});
    t.confirma();
}

// A disk that fills up under the backup, for real: a small memory disk, mounted in a mount
// namespace of the backup's own process, on the work folder (where the company's snapshot is
// taken) or on the destination (where the archive is written). Either way the backup says the
// disk is full, as a restore does.
TEST_F(CopiaSeguridad, ABackupOnAFullDiskSaysTheDiskIsFull) {
#ifndef Q_OS_LINUX
    GTEST_SKIP() << "a memory disk is mounted with Linux's unshare and tmpfs";
#else
    llena_articulos(*bd, 20000);
    QDir().mkpath(ruta("tmp"));
    struct Salida {
        int codigo;
        QString error;
    };
    // The program run with a disk of 256 KB on `punto`, gone with it.
    const auto con_disco_lleno = [](const QString& punto, const QString& programa, const QStringList& argumentos) {
        QProcess p;
        p.start("unshare", QStringList{"-rm", "sh", "-c",
                                       "mount -t tmpfs -o size=256k tmpfs \"$0\" || exit 77; exec \"$@\"", punto,
                                       programa} +
                               argumentos);
        if (!p.waitForFinished(120000)) p.kill();
        return Salida{p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1,
                      QString::fromUtf8(p.readAllStandardError()).trimmed()};
    };
    if (con_disco_lleno(destino, "true", {}).codigo != 0)
        GTEST_SKIP() << "no memory disk can be mounted here (unshare -rm, mount -t tmpfs)";
    for (const QString& lleno : {ruta("tmp"), destino}) {
        const Salida s = con_disco_lleno(lleno, TARNEX_COPIA_SIN_FIN, {carpeta(), "zip", destino});
        EXPECT_EQ(s.codigo, 1) << lleno.toStdString();
        EXPECT_EQ(s.error, "3026 Disco lleno.") << lleno.toStdString();
    }
#endif
}

// A company file whose disk fails to read part of it: the backup says it met an I/O error on that
// file, in the program's words, and leaves nothing behind.
TEST_F(CopiaSeguridad, AnUnreadableCompanyFileIsToldAsAnInputOutputErrorOfThatFile) {
    const QString fichero = QFileInfo(bd->Name()).absoluteFilePath();
    const qint64 sano = QFileInfo(fichero).size();
    llena_articulos(*bd, 5000);
    ASSERT_GT(QFileInfo(fichero).size(), sano);
    auto v = abre();
    marca(lista(*v, "lvEmpresas"), "01.MDB", 3);
    campo(*v, "bdCampo0")->setText(destino);
    {
        // The articles' pages, past what the template wrote, cannot be read.
        const pruebas::LecturaFallida disco(fichero, sano);
        v->hacer_copia();
        EXPECT_GT(disco.fallos(), 0);
    }
    ASSERT_EQ(msg.textos_mostrados().size(), 2) << msg.textos_mostrados().join(" | ").toStdString();
    EXPECT_EQ(msg.ultimo().texto, "Se ha producido el error nº 75.\nError de entrada/salida en el archivo " +
                                      QDir::toNativeSeparators(fichero) + ".");
    EXPECT_TRUE(QDir(destino).isEmpty());
    EXPECT_TRUE(pruebas::sin_cerrojo_ejecuciones(QDir(ruta("tmp")).entryList(QDir::AllEntries | QDir::NoDotAndDotDot)).isEmpty());
}

TEST_F(CopiaSeguridad, ABackupRunsOffTheInterfaceAndAStopLeavesTheOlderArchive) {
    llena_articulos(*bd, 20000);
    auto v = abre();
    marca(lista(*v, "lvEmpresas"), "02.MDB", 3);
    campo(*v, "bdCampo0")->setText(destino);
    const QString archivo = destino + "/Copia_Tarnex_07032024_0905.ZIP";
    const auto r = pruebas::mide_respuesta([&] { v->hacer_copia(); });
    EXPECT_EQ(msg.textos_mostrados(), QStringList({"¿Desea iniciar el proceso?", "Copia realizada correctamente."}));
    EXPECT_EQ(r.ejecuciones, 1);
    EXPECT_EQ(r.en_interfaz, 0);
    EXPECT_TRUE(pruebas::interfaz_viva(r));
    const QByteArray anterior = contenido(archivo);
    ASSERT_FALSE(anterior.isEmpty());

    // «Cancelar» of the progress panel as soon as it shows: the archive of the same name stays
    // as it was, nothing is left behind, and the end says what happened.
    msg.limpia();
    bd->Execute("UPDATE [Datos Empresa] SET Nombre = 'Cambiada'");
    EXPECT_EQ(pruebas::cancela_al_avanzar([&] { v->hacer_copia(); },
                                          [&] { return v->findChild<QPushButton*>("cmdCancelar"); }),
              0);
    EXPECT_EQ(msg.textos_mostrados(),
              QStringList({"¿Desea iniciar el proceso?", "Proceso cancelado. No se ha hecho la copia de seguridad."}));
    EXPECT_EQ(contenido(archivo), anterior);
    EXPECT_EQ(QDir(destino).entryList(QDir::Files | QDir::Hidden), QStringList{"Copia_Tarnex_07032024_0905.ZIP"});
    EXPECT_TRUE(pruebas::sin_cerrojo_ejecuciones(QDir(ruta("tmp")).entryList(QDir::AllEntries | QDir::NoDotAndDotDot)).isEmpty());
    EXPECT_TRUE(campo(*v, "bdCampo0")->isEnabled());
}

// The archive is read back before it takes its place, as a restore would read it: one that the
// disk changed after it was written, one cut short, one sound in itself that holds other than
// what was written, is refused with the program's message, and the older archive of the same
// name stays as it was, with nothing beside it.
TEST_F(CopiaSeguridad, AnArchiveThatDoesNotReadBackAsWrittenIsRefused) {
    llena_articulos(*bd, 2000);
    auto v = abre();
    marca(lista(*v, "lvEmpresas"), "02.MDB", 3);
    campo(*v, "bdCampo0")->setText(destino);
    const QString archivo = destino + "/Copia_Tarnex_07032024_0905.ZIP";
    v->hacer_copia();
    ASSERT_EQ(msg.ultimo().texto, "Copia realizada correctamente.");
    const QByteArray anterior = contenido(archivo);
    ASSERT_FALSE(anterior.isEmpty());
    // Each change is made to the archive just written, before it is read back.
    const auto reescribe = [](const QString& f, const std::function<void(zip_t*)>& cambio) {
        int error = 0;
        zip_t* z = zip_open(QFile::encodeName(f).constData(), 0, &error);
        ASSERT_NE(z, nullptr) << error;
        cambio(z);
        ASSERT_EQ(zip_close(z), 0) << zip_strerror(z);
    };
    static const char poco[] = "SQLite format 3";
    struct Caso {
        const char* que;
        std::function<void(const QString&)> cambia;
    };
    const Caso casos[] = {
        {"a byte of the first company's data changed",
         [](const QString& f) {
             QFile a(f);
             ASSERT_TRUE(a.open(QIODevice::ReadWrite));
             // The first entry's data come after its local header, its name and its extra field.
             const QByteArray cabecera = a.read(30);
             ASSERT_EQ(cabecera.size(), 30);
             const qint64 datos = 30 + qFromLittleEndian<quint16>(cabecera.constData() + 26) +
                                  qFromLittleEndian<quint16>(cabecera.constData() + 28);
             ASSERT_TRUE(a.seek(datos + 100));
             char b = 0;
             ASSERT_TRUE(a.getChar(&b));
             ASSERT_TRUE(a.seek(datos + 100));
             ASSERT_TRUE(a.putChar(static_cast<char>(b ^ 0x5A)));
         }},
        {"the archive cut short", [](const QString& f) { ASSERT_TRUE(QFile(f).resize(QFileInfo(f).size() / 2)); }},
        {"a sound archive without the second company",
         [&](const QString& f) { reescribe(f, [](zip_t* z) { ASSERT_EQ(zip_delete(z, 1), 0); }); }},
        {"a sound archive whose first company is a few bytes",
         [&](const QString& f) {
             reescribe(f, [](zip_t* z) {
                 zip_source_t* s = zip_source_buffer(z, poco, sizeof poco, 0);
                 ASSERT_NE(s, nullptr);
                 ASSERT_EQ(zip_file_replace(z, 0, s, 0), 0);
             });
         }},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.que);
        msg.limpia();
        int cambiados = 0;
        fija_vigia_copia_escrita([&](const QString& f) {
            ++cambiados;
            c.cambia(f);
        });
        v->hacer_copia();
        fija_vigia_copia_escrita({});
        ASSERT_EQ(cambiados, 1);
        ASSERT_EQ(msg.textos_mostrados().size(), 2) << msg.textos_mostrados().join('|').toStdString();
        EXPECT_TRUE(msg.ultimo().texto.startsWith("Se ha producido el error nº ")) << msg.ultimo().texto.toStdString();
        EXPECT_TRUE(msg.ultimo().texto.contains("No se puede escribir la copia de seguridad " + archivo +
                                                ": el archivo escrito no se lee entero."))
            << msg.ultimo().texto.toStdString();
        EXPECT_EQ(contenido(archivo), anterior);
        EXPECT_EQ(QDir(destino).entryList(QDir::Files | QDir::Hidden), QStringList{"Copia_Tarnex_07032024_0905.ZIP"});
    }
    EXPECT_TRUE(pruebas::sin_cerrojo_ejecuciones(QDir(ruta("tmp")).entryList(QDir::AllEntries | QDir::NoDotAndDotDot)).isEmpty());
}

TEST_F(CopiaSeguridad, ARestoreRunsOffTheInterfaceAndAStopBeforeWritingChangesNothing) {
    const QString f = empresa_archivada();
    llena_articulos(*BaseDatos::abre(f), 20000);
    const QString a = archivo_python("copia.zip", {"01.MDB", f, "03.MDB", f});
    auto v = abre();
    campo(*v, "bdCampo1")->setText(a);
    v->lista_archivo();
    marca(lista(*v, "lvFicheros"), "03.MDB", 0);
    marca(lista(*v, "lvFicheros"), "01.MDB", 0);

    // Stopped while it extracts: no company is touched.
    EXPECT_EQ(pruebas::cancela_al_avanzar([&] { v->restaurar(); },
                                          [&] { return v->findChild<QPushButton*>("cmdCancelar"); }),
              0);
    EXPECT_EQ(msg.textos_mostrados().last(), "Proceso cancelado. No se ha restaurado ninguna empresa.");
    EXPECT_EQ(nombre_empresa(ruta("01.MDB")), "Alfa");
    EXPECT_FALSE(QFileInfo::exists(ruta("03.MDB")));
    EXPECT_TRUE(pruebas::sin_cerrojo_ejecuciones(QDir(ruta("tmp")).entryList(QDir::AllEntries | QDir::NoDotAndDotDot)).isEmpty());

    msg.limpia();
    const auto r = pruebas::mide_respuesta([&] { v->restaurar(); });
    EXPECT_EQ(msg.textos_mostrados().last(), "Restauración realizada correctamente.");
    EXPECT_EQ(r.ejecuciones, 1);
    EXPECT_EQ(r.en_interfaz, 0);
    EXPECT_TRUE(pruebas::interfaz_viva(r));
    EXPECT_EQ(nombre_empresa(ruta("01.MDB")), "Restaurada");
    EXPECT_EQ(nombre_empresa(ruta("03.MDB")), "Restaurada");
}

// The writing back moves the bar past the extraction's half by the pages written, and a stop
// there rolls that company's writing back: the live file stays as it was, and nothing is counted.
TEST_F(CopiaSeguridad, ARestoreWritingBackMovesByPagesAndAStopThereLeavesTheCompany) {
    const QString f = empresa_archivada();
    // Enough pages that the writing back lasts several of the panel's refreshes (every 50 ms) on
    // a fast, idle machine.
    llena_articulos(*BaseDatos::abre(f), 120000);
    const QString a = archivo_python("copia.zip", {"01.MDB", f});
    auto v = abre();
    campo(*v, "bdCampo1")->setText(a);
    v->lista_archivo();
    marca(lista(*v, "lvFicheros"), "01.MDB", 0);

    // Every value the bar shows while writing, and a stop once it has moved inside that phase.
    const auto barra = [] {
        for (QWidget* t : QApplication::topLevelWidgets())
            if (t->objectName() == "frmProgreso" && t->isVisible()) return t->findChild<QProgressBar*>("pbProgreso");
        return static_cast<QProgressBar*>(nullptr);
    };
    for (const bool parar : {false, true}) {
        SCOPED_TRACE(parar ? "stopped" : "whole");
        msg.limpia();
        std::vector<int> escribiendo;
        QTimer mira;
        QObject::connect(&mira, &QTimer::timeout, [&] {
            QProgressBar* b = barra();
            if (!b || b->value() <= 50 || b->value() >= 100) return;
            escribiendo.push_back(b->value());
            if (parar && escribiendo.size() == 1) b->window()->findChild<QPushButton*>("cmdCancelar")->click();
        });
        mira.start(1);
        v->restaurar();
        mira.stop();
        ASSERT_FALSE(escribiendo.empty());
        if (parar) {
            EXPECT_EQ(msg.textos_mostrados().last(), "Proceso cancelado. No se ha restaurado ninguna empresa.");
            EXPECT_EQ(nombre_empresa(ruta("01.MDB")), "Alfa");
            EXPECT_EQ(BaseDatos::abre(ruta("01.MDB"), true)->valor_consulta("SELECT count(*) FROM Articulos").toInt(), 0);
        } else {
            EXPECT_EQ(msg.textos_mostrados().last(), "Restauración realizada correctamente.");
            EXPECT_GE(std::set<int>(escribiendo.begin(), escribiendo.end()).size(), 2u);
            EXPECT_EQ(nombre_empresa(ruta("01.MDB")), "Restaurada");
            // Back to the first content for the stopped run.
            reemplaza_contenido_base(ruta("01.MDB"), ruta("COPIA_01.MDB"));
            ASSERT_EQ(nombre_empresa(ruta("01.MDB")), "Alfa");
        }
    }
}

namespace {

// What a colleague's program did at each named point of a restore of 01.MDB: a save with no wait
// (client 900001 at the safety copy's first chunk, 900002 once the copy is taken: either lands at
// once, or is kept out, "espera"), and, in the hold, a look at whether it may write (900003, no
// wait) and a save that waits for the file as a colleague's does (900004).
struct ColegaEnPuntos {
    QString fichero;
    std::map<std::string, QByteArray> dicho;
    QProcess esperando;
};
ColegaEnPuntos* colega_en_puntos = nullptr;

void colega_guarda(const char* punto) {
    ColegaEnPuntos& c = *colega_en_puntos;
    const std::string p(punto);
    if (p == "copiando") c.dicho[p] = pruebas::otro_programa_guarda(c.fichero, 900001);
    if (p == "copiada") c.dicho[p] = pruebas::otro_programa_guarda(c.fichero, 900002);
    if (p == "retenida") {
        c.dicho[p] = pruebas::otro_programa_guarda(c.fichero, 900003);
        pruebas::otro_programa_guarda_cuando_pueda(c.esperando, c.fichero, 900004);
    }
}

}  // namespace

// The restore holds the live company only to write its new content: a colleague's saves while its
// safety copy is taken, and between the copy and the hold, land at once; one during the hold waits
// and lands in the restored company, none refused. The safety copy «COPIA_» holds what the file
// held when it was replaced, the saves made after the copy was first taken included.
TEST_F(CopiaSeguridad, AColleaguesSavesLandDuringARestoreAndTheSafetyCopyHoldsWhatWasReplaced) {
    const QString f = empresa_archivada();
    const QString a = archivo_python("copia.zip", {"01.MDB", f});
    // Several of the copy's chunks, so that a save lands in the middle of it.
    llena_articulos(*bd, 30000);
    bd.reset();
    estado().BaseDatosEmpresa.reset();
    ColegaEnPuntos colega{ruta("01.MDB"), {}, {}};
    colega_en_puntos = &colega;
    fija_pausa_restauracion(colega_guarda);
    const int restauradas = restaura_copia(a, {"01.MDB"});
    fija_pausa_restauracion(nullptr);
    colega_en_puntos = nullptr;
    ASSERT_EQ(restauradas, 1);
    ASSERT_TRUE(colega.esperando.waitForFinished(60000));
    EXPECT_EQ(colega.dicho["copiando"], "guarda");
    EXPECT_EQ(colega.dicho["copiada"], "guarda");
    EXPECT_EQ(colega.dicho["retenida"], "espera");
    EXPECT_EQ(colega.esperando.readAll().trimmed(), "guarda") << colega.esperando.readAllStandardError().toStdString();

    const auto clientes = [](BaseDatos& b) {
        QList<int> c;
        b.recorre_consulta("SELECT Codigo FROM Clientes WHERE Codigo >= 900000 ORDER BY Codigo", {},
                           [&c](std::vector<QVariant>& fila) { c << fila[0].toInt(); });
        return c;
    };
    auto vivo = BaseDatos::abre(ruta("01.MDB"), true);
    EXPECT_EQ(vivo->valor_consulta("SELECT Nombre FROM [Datos Empresa]").toString(), "Restaurada");
    EXPECT_EQ(clientes(*vivo), QList<int>({900004}));
    auto copia = BaseDatos::abre(ruta("COPIA_01.MDB"), true);
    EXPECT_EQ(copia->valor_consulta("PRAGMA integrity_check").toString(), "ok");
    EXPECT_EQ(copia->valor_consulta("SELECT Nombre FROM [Datos Empresa]").toString(), "Alfa");
    EXPECT_EQ(copia->valor_consulta("SELECT count(*) FROM Articulos").toInt(), 30000);
    EXPECT_EQ(clientes(*copia), QList<int>({900001, 900002}));
    EXPECT_FALSE(QFile::exists(ruta("COPIA_01.MDB.tmp")));
}

// With the program's own dialogs: the question answered before a run (the backup's, the
// restore's) is off the screen when the run's work begins, as the user sees it.
TEST_F(CopiaSeguridad, TheAnsweredQuestionIsGoneBeforeTheRunStarts) {
    const QString f = empresa_archivada();
    const QString a = archivo_python("copia.zip", {"03.MDB", f});
    auto v = abre();
    campo(*v, "bdCampo0")->setText(destino);
    campo(*v, "bdCampo1")->setText(a);
    v->lista_archivo();
    marca(lista(*v, "lvFicheros"), "03.MDB", 0);

    instala_interfaz_escritorio();
    fija_interfaz_mensajes(nullptr);
    struct Vuelta {
        pruebas::MensajesGuionizados& m;
        ~Vuelta() {
            fija_interfaz_mensajes(&m);
            fija_interfaz_escritorio(nullptr);
        }
    } vuelta{msg};
    const auto preguntas = [] {
        QStringList r;
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->isVisible() && (qobject_cast<QMessageBox*>(w) || qobject_cast<VentanaPregunta*>(w)))
                r << (qobject_cast<QMessageBox*>(w) ? qobject_cast<QMessageBox*>(w)->text() : w->windowTitle());
        return r;
    };
    // Every box is answered as the user would, with its Yes or OK.
    QStringList vistas;
    QTimer responde;
    QObject::connect(&responde, &QTimer::timeout, [&] {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* caja = qobject_cast<QMessageBox*>(w); caja && caja->isVisible()) {
                QAbstractButton* b = caja->button(QMessageBox::Yes) ? caja->button(QMessageBox::Yes)
                                                                    : caja->button(QMessageBox::Ok);
                if (!b) continue;
                vistas << caja->text();
                b->click();
            }
    });
    responde.start(5);
    for (const bool copia : {true, false}) {
        SCOPED_TRACE(copia ? "backup" : "restore");
        vistas.clear();
        QStringList al_empezar{"sin mirar"};
        fija_vigia_ejecuciones([&](bool) {
            QMetaObject::invokeMethod(qApp, [&] { al_empezar = preguntas(); }, Qt::BlockingQueuedConnection);
        });
        if (copia) v->hacer_copia();
        else v->restaurar();
        fija_vigia_ejecuciones({});
        ASSERT_FALSE(vistas.isEmpty());
        EXPECT_EQ(vistas.first(), "¿Desea iniciar el proceso?");
        EXPECT_EQ(al_empezar, QStringList{});
    }
    responde.stop();
    EXPECT_EQ(nombre_empresa(ruta("03.MDB")), "Restaurada");
}

TEST_F(CopiaSeguridad, ListingColumns) {
    const QDateTime t(QDate(2024, 3, 7), QTime(9, 5, 2));
    struct Caso {
        qint64 tamano, comprimido;
        QStringList columnas;
    };
    const Caso casos[] = {
        {1048576, 262144, {"01.MDB", "07/03/2024", "09:05", "     1048576", "      262144", " 75%"}},
        {0, 2, {"01.MDB", "07/03/2024", "09:05", "           0", "           2", " 0%"}},
        {100, 120, {"01.MDB", "07/03/2024", "09:05", "         100", "         120", " 0%"}},
    };
    for (const Caso& c : casos) EXPECT_EQ(columnas_entrada({"01.MDB", t, c.tamano, c.comprimido, 0}), c.columnas);
}

TEST_F(CopiaSeguridad, ListsAnyArchiveSortedAndOnlyCompanyEntriesAreTickable) {
    const QString f = empresa_archivada();
    QFile texto(ruta("LOG"));
    ASSERT_TRUE(texto.open(QIODevice::WriteOnly));
    texto.write("linea");
    texto.close();
    const QString a = archivo_python("mezcla.zip", {"sub/02.MDB", f, "LOG", ruta("LOG"), "USUARIOS.MDB", f,
                                                   "01.MDB", f, "../evil.MDB", f});
    auto v = abre();
    campo(*v, "bdCampo1")->setText(a);
    v->lista_archivo();
    QTreeView* l = lista(*v, "lvFicheros");
    EXPECT_EQ(prueba::cabeceras(l),
              QStringList({"Nombre", "Fecha", "Hora", "Tamaño", "Comprimido", "Ratio"}));
    QStringList nombres, marcables;
    for (int i = 0; i < prueba::filas(l); ++i) {
        nombres << prueba::texto(l, i, 0);
        const QModelIndex c = l->model()->index(i, 0);
        if (c.flags() & Qt::ItemIsUserCheckable) marcables << prueba::texto(l, i, 0);
        // A name that may not be restored shows no box, and the space bar does not give it one.
        else EXPECT_FALSE(c.data(Qt::CheckStateRole).isValid()) << i;
        pon_marca(l, i, true);
        EXPECT_EQ(marcada(l, i), c.flags().testFlag(Qt::ItemIsUserCheckable)) << i;
    }
    EXPECT_EQ(nombres, QStringList({"../evil.MDB", "01.MDB", "LOG", "USUARIOS.MDB", "sub/02.MDB"}));
    EXPECT_EQ(marcables, QStringList{"01.MDB"});
    EXPECT_EQ(prueba::texto(l, 1, 1), "07/03/2024");
    EXPECT_EQ(prueba::texto(l, 1, 2), "09:05");
    EXPECT_EQ(prueba::texto(l, 1, 3).trimmed().toLongLong(), QFileInfo(f).size());
    EXPECT_EQ(l->model()->index(1, 3).data(Qt::TextAlignmentRole).toInt() & Qt::AlignRight, int(Qt::AlignRight));

    // Not an archive: the six columns, no rows and no message.
    campo(*v, "bdCampo1")->setText(ruta("LOG"));
    v->lista_archivo();
    EXPECT_EQ(prueba::columnas(l), 6);
    EXPECT_EQ(prueba::filas(l), 0);
    EXPECT_TRUE(msg.registro().empty());

    for (const char* n : {"01.MDB", "ab.mdb"}) EXPECT_TRUE(entrada_restaurable(n)) << n;
    for (const char* n : {"../evil.MDB", "sub/02.MDB", "USUARIOS.MDB", "LOG", "a/.MDB", "..MDB", "01.MDB/"})
        EXPECT_FALSE(entrada_restaurable(n)) << n;
}

// The open company restored from an archive that also holds hostile names: only its entry goes
// in, after its question (asked once: the general one would ask it again), its old content kept as
// "COPIA_01.MDB", and the company works after.
TEST_F(CopiaSeguridad, RestoresTheOpenCompanyAndNothingElse) {
    const QString f = empresa_archivada();
    const QString a = archivo_python("copia.zip", {"01.MDB", f, "../evil.MDB", f, "sub/02.MDB", f,
                                                   "USUARIOS.MDB", f, "LOG", f});
    auto v = abre();
    campo(*v, "bdCampo1")->setText(a);
    v->lista_archivo();
    for (int i = 0; i < prueba::filas(lista(*v, "lvFicheros")); ++i) pon_marca(lista(*v, "lvFicheros"), i, true);
    const QStringList antes = QDir(carpeta()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot);
    v->restaurar();

    EXPECT_EQ(msg.textos_mostrados(),
              QStringList({"La empresa 01.MDB está abierta o es más reciente que la copia. ¿Desea reemplazarla?",
                           "Restauración realizada correctamente."}));
    EXPECT_EQ(msg.registro()[0].botones, Botones::SiNo);
    EXPECT_EQ(msg.registro()[0].titulo, "Restaurar Copia");
    EXPECT_EQ(nombre_empresa(ruta("01.MDB")), "Restaurada");
    EXPECT_EQ(nombre_empresa(ruta("COPIA_01.MDB")), "Alfa");
    EXPECT_EQ(nombre_empresa(ruta("02.MDB")), "Beta");
    QStringList despues = QDir(carpeta()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot);
    despues.removeAll("COPIA_01.MDB");
    despues.removeAll("tmp");  // the program's own temporary folder, left empty
    // The program's own ledger of what left the companies, beside them.
    if (!antes.contains("LibroSalidas.db")) despues.removeAll("LibroSalidas.db");
    // And the lock file of its turn, made once and never removed.
    if (!antes.contains("LibroSalidas.lock")) despues.removeAll("LibroSalidas.lock");
    EXPECT_EQ(despues, antes);
    EXPECT_TRUE(pruebas::sin_cerrojo_ejecuciones(QDir(ruta("tmp")).entryList(QDir::AllEntries | QDir::NoDotAndDotDot)).isEmpty());
    EXPECT_FALSE(QFileInfo::exists(QFileInfo(carpeta()).absolutePath() + "/evil.MDB"));
    ASSERT_TRUE(estado().BaseDatosEmpresa && estado().BaseDatosEmpresa->abierta());
    EXPECT_EQ(base_datos_empresa().valor_consulta("SELECT Nombre FROM [Datos Empresa]").toString(), "Restaurada");

    // Called directly with a hostile name, nothing is extracted at all.
    EXPECT_THROW(restaura_copia(a, {"../evil.MDB"}), ErrorTarnex);
    EXPECT_FALSE(QFileInfo::exists(QFileInfo(carpeta()).absolutePath() + "/evil.MDB"));
}

// The open company restored from a copy taken while one of its bank files was on its way: what
// that run left is settled as the company's opening settles it, and the user is told, before the
// restore is told done.
TEST_F(CopiaSeguridad, ARestoreOverTheOpenCompanySettlesABankFileLeftOnItsWay) {
    const QString f = empresa_archivada();
    pruebas::fichero_banco_a_medias(*BaseDatos::abre(f), ruta("remesa.xml"));
    const QString a = archivo_python("copia.zip", {"01.MDB", f});
    auto v = abre();
    campo(*v, "bdCampo1")->setText(a);
    v->lista_archivo();
    pon_marca(lista(*v, "lvFicheros"), 0, true);
    v->restaurar();
    const QStringList dicho = msg.textos_mostrados();
    ASSERT_EQ(dicho.size(), 3) << dicho.join(" / ").toStdString();
    // Told done once it has settled.
    EXPECT_TRUE(dicho[1].contains("no llegó a escribirse: sus 2 recibos ya no constan como llevados al banco"))
        << dicho[1].toStdString();
    EXPECT_EQ(dicho[2], "Restauración realizada correctamente.");
    EXPECT_EQ(base_datos_empresa().valor_consulta("SELECT Nombre FROM [Datos Empresa]").toString(), "Restaurada");
    EXPECT_EQ(base_datos_empresa().valor_consulta("SELECT COUNT(*) FROM [Ficheros Banco Pendientes]").toInt(), 0);
    EXPECT_EQ(base_datos_empresa().valor_consulta("SELECT COUNT(*) FROM [Recibos Remesados]").toInt(), 0);
}

// A copy older than a bank file of the company: the question names the file and the receipts it
// carried, and what is restored keeps that file's record of them, so the next remittance leaves
// them out unless its user chooses to send them again. A file made before the copy is not named,
// and a receipt the copy does not hold is nobody's to mark.
TEST_F(CopiaSeguridad, ARestoreOlderThanABankFileNamesItAndKeepsItsReceiptsOutOfTheNextFiles) {
    estado().DecEuros = 2;
    const QString f = empresa_archivada();
    BaseDatos::abre(f)->Execute("INSERT INTO [Recibos de Clientes] (Numero, Estado, Importe) VALUES (5, 'Pendiente', 49.61), "
                                "(6, 'Pendiente', 10)");
    const QString a = archivo_python("copia.zip", {"01.MDB", f});  // copied 07/03/2024 09:05:02
    bd->Execute("INSERT INTO [Recibos de Clientes] (Numero, Estado, Importe) VALUES (5, 'Pendiente', 49.61), "
                "(6, 'Pendiente', 10), (7, 'Pendiente', 30)");
    bd->Execute("INSERT INTO [Recibos Remesados] ([Recibo], [Importe], [Formato], [Fichero], [Fecha], [Devuelto]) VALUES "
                "(6, 10, 'SEPA', '/banco/febrero.xml', '2024-02-28 10:00:00', 0), "
                "(5, 49.61, 'SEPA', '/banco/marzo.xml', '2024-03-08 10:00:00', 0), "
                "(7, 30, 'SEPA', '/banco/marzo.xml', '2024-03-08 10:00:00', 0)");
    anota_diario_ficheros_banco(*bd, 0, 1);
    anota_diario_ficheros_banco(*bd, 1, 3);
    auto v = abre();
    campo(*v, "bdCampo1")->setText(a);
    v->lista_archivo();
    pon_marca(lista(*v, "lvFicheros"), 0, true);
    v->restaurar();
    const QStringList dicho = msg.textos_mostrados();
    ASSERT_FALSE(dicho.isEmpty());
    // A summary, and below it the list of what the copy lacks.
    EXPECT_EQ(msg.registro()[0].texto.toStdString(),
              "La empresa 01.MDB está abierta o es más reciente que la copia. Después de la copia se hizo 1 fichero del "
              "banco. Al restaurarla se conserva lo que dice la lista. ¿Desea reemplazarla?");
    EXPECT_EQ(msg.registro()[0].detalle.toStdString(),
              "Después de la copia se hicieron estos ficheros del banco:\n- Fichero SEPA «marzo.xml» del 08/03/2024 10:00: "
              "recibos 5 (49,61), 7 (30,00)\nEn la copia esos recibos no se han llevado al banco: al restaurarla se "
              "anotarán como llevados por esos ficheros, y las remesas siguientes los dejarán fuera salvo que decida "
              "enviarlos otra vez.");
    EXPECT_EQ(dicho.last(), "Restauración realizada correctamente.");
    EXPECT_EQ(base_datos_empresa().valor_consulta("SELECT Nombre FROM [Datos Empresa]").toString(), "Restaurada");
    EXPECT_EQ(base_datos_empresa()
                  .valor_consulta("SELECT group_concat([Recibo] || ':' || [Fichero]) FROM [Recibos Remesados]")
                  .toString(),
              "5:/banco/marzo.xml");
}

TEST_F(CopiaSeguridad, RestoreRefusalsChangeNothing) {
    const QString f = empresa_archivada();
    const QString buena = archivo_python("buena.zip", {"01.MDB", f, "03.MDB", f});
    QFile texto(ruta("fuente/texto"));
    ASSERT_TRUE(texto.open(QIODevice::WriteOnly));
    texto.write(QByteArray(5000, 'x'));
    texto.close();
    const QString mala = archivo_python("mala.zip", {"01.MDB", ruta("fuente/texto")});
    auto v = abre();
    // As its opening leaves it (told apart by the ledger: its incarnation written).
    asienta_restos_empresa();
    const QByteArray original = contenido(ruta("01.MDB"));

    struct Caso {
        QString archivo;
        QStringList marcar;
        std::vector<Respuesta> respuestas;
        QStringList mensajes;
    };
    const QString pregunta = "La empresa 01.MDB está abierta o es más reciente que la copia. ¿Desea reemplazarla?";
    const Caso casos[] = {
        {"", {}, {}, {"Debe especificar un fichero de copia de seguridad."}},
        {buena, {"01.MDB"}, {Respuesta::No}, {pregunta}},
        {buena, {}, {}, {"¿Desea iniciar el proceso?", "Debe seleccionar alguna empresa para restaurar su copia de seguridad."}},
        {buena, {}, {Respuesta::No}, {"¿Desea iniciar el proceso?"}},
        {mala, {"01.MDB"}, {}, {pregunta}},
    };
    for (const Caso& c : casos) {
        msg.limpia();
        for (Respuesta r : c.respuestas) msg.responde(r);
        campo(*v, "bdCampo1")->setText(c.archivo);
        v->lista_archivo();
        for (const QString& m : c.marcar) marca(lista(*v, "lvFicheros"), m, 0);
        v->restaurar();
        QStringList textos = msg.textos_mostrados();
        // A file that is no database gets the standard error message after the questions.
        if (c.archivo == mala) {
            ASSERT_EQ(textos.size(), 2);
            EXPECT_TRUE(textos.takeLast().startsWith("Se ha producido el error nº "));
        }
        EXPECT_EQ(textos, c.mensajes) << c.archivo.toStdString();
        EXPECT_EQ(contenido(ruta("01.MDB")), original) << c.archivo.toStdString() << " " << c.respuestas.size();
        EXPECT_FALSE(QFileInfo::exists(ruta("03.MDB")));
        EXPECT_FALSE(QFileInfo::exists(ruta("COPIA_01.MDB")));
        ASSERT_TRUE(estado().BaseDatosEmpresa && estado().BaseDatosEmpresa->abierta()) << c.archivo.toStdString();
    }
    EXPECT_TRUE(pruebas::sin_cerrojo_ejecuciones(QDir(ruta("tmp")).entryList(QDir::AllEntries | QDir::NoDotAndDotDot)).isEmpty());
}

// A backup whose company record, or register of upgrades, is a view or carries a trigger is
// refused with the standard error, before anything is written: the companies here stay as they
// were and none appears. (Opening such a company refuses it too.)
TEST_F(CopiaSeguridad, ARestoreRefusesACraftedCompanyRecord) {
    const QByteArray original = contenido(ruta("01.MDB"));
    for (const char* tabla : {"Datos Empresa", "Actualizaciones"})
        for (const auto& c : pruebas::casos_manipulados()) {
            const std::string caso = std::string(tabla) + ", " + c.nombre;
            const QString f = empresa_archivada();
            pruebas::manipula_tabla_empresa(f, tabla, c.manipulacion);
            const QString a = archivo_python("manipulada.zip", {"01.MDB", f, "03.MDB", f});
            pruebas::Vigia vigia(QString("the restore, ") + caso.c_str());
            for (const QStringList& nombres : {QStringList{"01.MDB"}, QStringList{"03.MDB"}}) {
                try {
                    restaura_copia(a, nombres);
                    ADD_FAILURE() << caso;
                } catch (const ErrorTarnex& e) {
                    EXPECT_EQ(e.numero(), errores::BaseDatosNoValida) << caso;
                }
            }
            EXPECT_EQ(contenido(ruta("01.MDB")), original) << caso;
            EXPECT_FALSE(QFileInfo::exists(ruta("03.MDB"))) << caso;
            EXPECT_FALSE(QFileInfo::exists(ruta("COPIA_01.MDB"))) << caso;
            QFile::remove(f);
            QFile::remove(a);
        }
    EXPECT_EQ(nombre_empresa(ruta("01.MDB")), "Alfa");
}

// A backup whose extracted company the disk fails to read: the restore tells an input/output
// error of the backup, the file the user chose, never of its own passing copy, and the company
// stays as it was.
TEST_F(CopiaSeguridad, AnUnreadableBackupIsToldByTheArchivesName) {
    const QString f = empresa_archivada();
    const QString a = archivo_python("copia.zip", {"01.MDB", f});
    const QByteArray original = contenido(ruta("01.MDB"));
    for (const qint64 desde : {qint64(0), QFileInfo(f).size() / 2}) {
        SCOPED_TRACE(desde);
        const pruebas::LecturaFallida disco(ruta("tmp") + "/restaura-*", desde);
        try {
            restaura_copia(a, {"01.MDB"});
            ADD_FAILURE() << "restored";
        } catch (const ErrorTarnex& e) {
            EXPECT_EQ(e.numero(), errores::ErrorEntradaSalida);
            EXPECT_EQ(e.descripcion(), "Error de entrada/salida en el archivo " + QDir::toNativeSeparators(a));
        }
        EXPECT_GT(disco.fallos(), 0);
        EXPECT_EQ(contenido(ruta("01.MDB")), original);
    }
}

// A company that is not open asks only when its file was written after its entry; one that is not
// here yet appears whole.
TEST_F(CopiaSeguridad, OnlyNewerOrOpenCompaniesAreQuestionedAndNewOnesAppear) {
    const QString f = empresa_archivada();
    const QString a = archivo_python("copia.zip", {"01.MDB", f, "02.MDB", f, "03.MDB", f});
    estado().FicheroEmpresa = "02.MDB";
    bd.reset();
    estado().BaseDatosEmpresa.reset();
    const QDateTime entrada(QDate(2024, 3, 7), QTime(9, 5, 2));
    auto fecha = [](const QString& fichero, const QDateTime& t) {
        QFile x(fichero);
        ASSERT_TRUE(x.open(QIODevice::ReadWrite));
        ASSERT_TRUE(x.setFileTime(t, QFileDevice::FileModificationTime));
    };
    fecha(ruta("01.MDB"), entrada.addSecs(1));
    EXPECT_EQ(entradas_a_confirmar(a, {"01.MDB", "02.MDB", "03.MDB"}), QStringList{"02.MDB"});
    fecha(ruta("01.MDB"), entrada.addSecs(60));
    EXPECT_EQ(entradas_a_confirmar(a, {"01.MDB", "02.MDB", "03.MDB"}), QStringList({"01.MDB", "02.MDB"}));

    restaura_copia(a, {"03.MDB"});
    EXPECT_EQ(nombre_empresa(ruta("03.MDB")), "Restaurada");
    EXPECT_FALSE(QFileInfo::exists(ruta("COPIA_03.MDB")));
}

// A copy taken while rows waited for the search index is restored with the index up to date,
// both over a company and as a new one: no search of the restored company waits for it.
TEST_F(CopiaSeguridad, ARestoredCompanyHasItsSearchIndexUpToDate) {
    const QString f = empresa_archivada();
    {
        auto b = BaseDatos::abre(f);
        Transaccion tr(*b);
        for (int i = 1; i <= 50; ++i)
            b->Execute("INSERT INTO Articulos (Referencia, Descripcion) VALUES (?, ?)",
                       {QString("R%1").arg(i), QString("Bisagra dorada %1").arg(i)});
        tr.confirma();
        ASSERT_EQ(b->valor_consulta("SELECT count(*) FROM \"Articulos.busqueda_pendientes\"").toInt(), 50);
        b->Close();
    }
    const QString a = archivo_python("copia.zip", {"01.MDB", f, "03.MDB", f});
    Avance avance;
    EXPECT_EQ(restaura_copia(a, {"01.MDB", "03.MDB"}, &avance), 2);
    EXPECT_EQ(avance.hecho(), avance.total());
    for (const char* n : {"01.MDB", "03.MDB"}) {
        auto b = BaseDatos::abre(ruta(n), true);
        EXPECT_EQ(b->valor_consulta("SELECT count(*) FROM \"Articulos.busqueda_pendientes\"").toInt(), 0) << n;
        EXPECT_EQ(b->valor_consulta("SELECT group_concat(Referencia) FROM Articulos WHERE rowid IN (SELECT rowid FROM "
                                    "\"Articulos.busqueda\" WHERE Descripcion MATCH ?)",
                                    {consulta_indice_busqueda("%dorada 50%")})
                      .toString(),
                  "R50")
            << n;
    }
    EXPECT_TRUE(pruebas::sin_cerrojo_ejecuciones(QDir(ruta("tmp")).entryList(QDir::AllEntries | QDir::NoDotAndDotDot)).isEmpty());
}

// A copy carries the company's TicketBAI settings but not the certificate file nor the password
// this computer keeps apart: a restore elsewhere says what is missing, once each is back nothing.
TEST_F(CopiaSeguridad, ARestoreOnAnotherComputerSaysWhatTicketBaiLacksThere) {
    const QString f = empresa_archivada();
    {
        auto b = BaseDatos::abre(f);
        const char* filas[][3] = {{"TBAI", "ACTIVAR", "1"},
                                  {"TBAI", "FICHEROFIRMA", "/otro/equipo/certificado.p12"},
                                  {"TBAI", "FICHEROPASS", ""}};
        for (const auto& r : filas)
            b->Execute("INSERT INTO [Configuraciones] ([Seccion], [llave], [valor], [Grupo]) VALUES (?, ?, ?, 'General')",
                       {r[0], r[1], r[2]});
    }
    const QString a = archivo_python("copia.zip", {"03.MDB", f, "04.MDB", ruta("02.MDB")});
    auto v = abre();
    campo(*v, "bdCampo1")->setText(a);
    v->lista_archivo();
    marca(lista(*v, "lvFicheros"), "03.MDB", 0);
    marca(lista(*v, "lvFicheros"), "04.MDB", 0);
    msg.limpia();
    v->restaurar();
    // Only the company that sends to TicketBAI is named.
    EXPECT_EQ(msg.textos_mostrados().last(),
              "Restauración realizada correctamente.\n\nLa empresa 03.MDB envía sus facturas a TicketBAI, pero en "
              "este equipo faltan el certificado de firma («/otro/equipo/certificado.p12») y la contraseña del "
              "certificado. Vuelva a indicarlos en «Configuración Factura Electronica» antes de emitir facturas.");

    QFile certificado(ruta("certificado.p12"));
    ASSERT_TRUE(certificado.open(QIODevice::WriteOnly));
    certificado.write("p12");
    certificado.close();
    GuardarConfiguracion("tBai", "FicheroFirma", ruta("certificado.p12"), "General", ruta("03.MDB"));
    EXPECT_EQ(faltas_tbai_en_equipo(ruta("03.MDB")), QStringList{"la contraseña del certificado"});
    GuardarConfiguracion("tBai", "FicheroPass", "clave", "General", ruta("03.MDB"));
    EXPECT_TRUE(faltas_tbai_en_equipo(ruta("03.MDB")).isEmpty());
}

// A program killed at any moment while it restores leaves a sound company file, either the old
// content or the archived one.
TEST_F(CopiaSeguridad, AKilledRestoreLeavesTheOldOrTheArchivedCompany) {
    const QString f = empresa_archivada();
    {
        auto b = BaseDatos::abre(f);
        b->BeginTrans();
        for (int i = 1; i <= 60000; ++i)
            b->Execute("INSERT INTO Articulos (Referencia, Descripcion) VALUES (?, ?)",
                       {QString("A%1").arg(i, 6, 10, QChar('0')), QString("Artículo de relleno número %1").arg(i)});
        b->CommitTrans();
    }
    const QString a = archivo_python("copia.zip", {"01.MDB", f});
    const QString vivo = bd->Name();
    bd.reset();
    estado().BaseDatosEmpresa.reset();
    const QString original = ruta("fuente/original.MDB");
    ASSERT_TRUE(QFile::copy(vivo, original));
    std::srand(71);
    for (int vez = 0; vez < 12; ++vez) {
        QProcess hijo;
        hijo.start(TARNEX_RESTAURA_SIN_FIN, {carpeta(), a});
        ASSERT_TRUE(hijo.waitForReadyRead(60000)) << hijo.readAllStandardError().toStdString();
        QThread::msleep(static_cast<unsigned long>(std::rand() % 600));
        hijo.kill();
        ASSERT_TRUE(hijo.waitForFinished(30000));
        auto b = BaseDatos::abre(vivo);
        EXPECT_EQ(b->valor_consulta("PRAGMA integrity_check").toString(), "ok") << vez;
        const QString nombre = b->valor_consulta("SELECT Nombre FROM [Datos Empresa]").toString();
        const qlonglong articulos = b->valor_consulta("SELECT COUNT(*) FROM Articulos").toLongLong();
        EXPECT_TRUE((nombre == "Alfa" && articulos == 0) || (nombre == "Restaurada" && articulos == 60000))
            << vez << " " << nombre.toStdString() << " " << articulos;
        b->Close();
        // Back to the old content, so that the next kill meets a real change again.
        if (nombre == "Restaurada") reemplaza_contenido_base(vivo, original);
    }
    // What the killed restores left goes with the next restore, which is not hindered by it. A
    // kill while a run was writing its lock leaves a lock naming no owner, which is kept for a
    // minute in case it is still being written: that minute is made to have passed.
    for (const QString& n : QDir(ruta("tmp")).entryList({"restaura-*.lock"}, QDir::Files | QDir::Hidden)) {
        QFile l(ruta("tmp/" + n));
        if (l.open(QIODevice::ReadWrite))
            l.setFileTime(QDateTime::currentDateTime().addSecs(-120), QFileDevice::FileModificationTime);
    }
    restaura_copia(a, {"01.MDB"});
    EXPECT_EQ(QDir(ruta("tmp")).entryList({"restaura-*"}, QDir::Files), QStringList());
}

// A clean-up killed while it took a dead run's lock leaves Qt's ".rmlock" beside that lock, naming
// no owner when the kill came as it was made. The next clean-up takes the dead restore's copy
// all the same, at once.
TEST_F(CopiaSeguridad, AKilledRestoresCopyGoesWithTheNextCleanUpPastAnEmptyRmlock) {
    const QString a = archivo_python("copia.zip", {"01.MDB", empresa_archivada()});
    bd.reset();
    estado().BaseDatosEmpresa.reset();
    QProcess hijo;
    hijo.start(TARNEX_RESTAURA_SIN_FIN, {carpeta(), a});
    ASSERT_TRUE(hijo.waitForReadyRead(60000)) << hijo.readAllStandardError().toStdString();
    // Killed while it holds the company's copy.
    const QDir tmp(ruta("tmp"));
    const auto copias = [&] { return tmp.entryList({"restaura-*-*"}, QDir::Files | QDir::Hidden); };
    pruebas::espera_a_que([&] { return !copias().isEmpty(); }, 600000);
    hijo.kill();
    ASSERT_TRUE(hijo.waitForFinished(30000));
    ASSERT_FALSE(copias().isEmpty());
    const QStringList cerrojos = tmp.entryList({"restaura-*.lock"}, QDir::Files | QDir::Hidden);
    ASSERT_FALSE(cerrojos.isEmpty());
    for (const QString& c : cerrojos) {
        QFile rm(tmp.filePath(c + ".rmlock"));
        ASSERT_TRUE(rm.open(QIODevice::WriteOnly));
    }
    limpia_restos_ejecuciones();
    EXPECT_EQ(tmp.entryList({"restaura-*"}, QDir::Files | QDir::Hidden), QStringList());
}
