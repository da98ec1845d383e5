/*
 * Drives the FrmInformeMahou window from its settings to files on a real local FTP server, and
 * calls sube_fichero_ftp and linea_estado_uve directly for finer cases. The Uve fixture makes a
 * certificate and stores the account; a test then starts servidor(), which saves the address,
 * opens the window with abre(), runs CargarConsulta() and reads the progress lines in List1. What
 * arrived is read from the folder the server shares. Server modes given as extra arguments provoke
 * the stalls, refusals and cuts.
 */
#include "DatosCervecera.h"
#include "core/base/EstadoPrograma.h"
#include "core/config/Configuracion.h"
#include "core/config/SecretoGuardado.h"
#include "core/services/EnvioFtp.h"
#include "core/widgets/RegistroVentanas.h"
#include "reports/registers/FrmInformeMahou.h"
#include "reports/registers/InformeUve.h"
#include "ui/controls/TamletButton.h"
#include "RespuestaInterfaz.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QDir>
#include <QFileInfo>
#include <QGroupBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPointer>
#include <QProcess>
#include <QPushButton>
#include <QTest>

namespace tarnex::pruebas {
namespace {

// The local FTP server of tests/support, serving `raiz` to one account.
class ServidorFtp {
public:
    // Returns once the script has printed its port as its first output line, or after 60 seconds
    // at most. Errors of the script go to the test's own error output, so they cannot mix with the
    // port. mas holds extra switches that make the server misbehave.
    ServidorFtp(const QString& raiz, const QString& cert, const QString& clave, bool tls, const QStringList& mas = {}) {
        servidor_.setProcessChannelMode(QProcess::ForwardedErrorChannel);  // Debian's Python carries pyftpdlib
        QStringList a{QString(TARNEX_SOPORTE) + "/servidor_ftp.py", "--carpeta", raiz, "--usuario", "cuenta",
                      "--clave", "s3creta", "--cert", cert, "--key", clave};
        if (!tls) a << "--sin-tls";
        a << mas;
        servidor_.start(QFile::exists("/usr/bin/python3") ? "/usr/bin/python3" : "python3", a);
        if (servidor_.waitForReadyRead(60000)) puerto = QString::fromLatin1(servidor_.readLine()).trimmed();
    }
    // Closes the script's input and gives it 5 seconds to end by itself before killing it, so no
    // server outlives its test.
    ~ServidorFtp() {
        servidor_.closeWriteChannel();
        if (!servidor_.waitForFinished(5000)) servidor_.kill();
    }
    // Ends the server at once, which also breaks a connection that an upload is waiting on.
    void para() {
        servidor_.kill();
        servidor_.waitForFinished(5000);
    }
    // Stays empty when the server did not start, which is why tests assert on it before opening a
    // window.
    QString puerto;

private:
    QProcess servidor_;
};

class Uve : public PruebaCervecera {
protected:
    void SetUp() override {
        PruebaCervecera::SetUp();
        cert_ = ruta("cert.pem");
        clave_ = ruta("key.pem");
        QProcess openssl;
        openssl.setProcessChannelMode(QProcess::MergedChannels);
        openssl.start("openssl", {"req", "-x509", "-newkey", "rsa:2048", "-nodes", "-keyout", clave_, "-out", cert_,
                                  "-days", "2", "-subj", "/CN=127.0.0.1", "-addext", "subjectAltName=IP:127.0.0.1"});
        ASSERT_TRUE(openssl.waitForFinished(30000));
        ASSERT_EQ(openssl.exitCode(), 0) << openssl.readAll().toStdString();
        raiz_ = ruta("servidor");
        QDir().mkpath(raiz_);
        fija_autoridades_ftp(cert_);
        mientras_dure(Restaurador([] { fija_autoridades_ftp({}); }));
        SaveSetting(informes::SeccionUve, "txtConcesionario", "1234567");
        SaveSetting(informes::SeccionUve, "txtCodigoProveedorMahou", "5");
        SaveSetting(informes::SeccionUve, "txtUsuario", "cuenta");
        guarda_secreto(informes::SeccionUve, "txtClave", "s3creta");
    }
    // Call this before creating the window, which reads its settings as it is created; the address
    // with the port is saved here.
    std::unique_ptr<ServidorFtp> servidor(bool tls = true, const QStringList& mas = {}) {
        auto s = std::make_unique<ServidorFtp>(raiz_, cert_, clave_, tls, mas);
        SaveSetting(informes::SeccionUve, "txtFtp", "127.0.0.1:" + s->puerto);
        return s;
    }
    // The window as the ribbon opens it, on March 2024.
    QPointer<informes::FrmInformeMahou> abre() {
        // Returned as a QPointer, so a test can tell after a run whether the window still exists.
        auto* w = qobject_cast<informes::FrmInformeMahou*>(crea_ventana("FrmInformeMahou"));
        w->show();
        hijo<QDateEdit>(w, "txtFechaInicio")->setDate(QDate(2024, 3, 1));
        hijo<QDateEdit>(w, "txtFechaFin")->setDate(QDate(2024, 3, 31));
        return w;
    }
    template <class T>
    static T* hijo(QWidget* w, const char* nombre) {
        return w->findChild<T*>(nombre);
    }
    // A copy of the list at this moment; lines added later need another call.
    static QStringList lineas(QWidget* w) {
        QStringList l;
        auto* lista = hijo<QListWidget>(w, "List1");
        for (int i = 0; i < lista->count(); ++i) l << lista->item(i)->text();
        return l;
    }
    // Sorted by name, so it can be compared with a fixed list.
    QStringList subidos() const { return QDir(raiz_).entryList(QDir::Files, QDir::Name); }

    QString cert_, clave_, raiz_;
};

// While the files go the window has no close box and a second press does nothing (a close asked
// all the same stops the upload as «Cancelar» does: AStalledUploadLeavesTheWindowAliveAndCancelarEndsIt).
TEST_F(Uve, BothFilesArriveWhileTheWindowRefusesASecondRunAndClosing) {
    const auto s = servidor();
    ASSERT_FALSE(s->puerto.isEmpty());
    auto w = abre();
    // Each flag starts at the opposite of what is expected, so a handler that never ran fails the
    // test.
    struct {
        bool visto = false, procesar = true, salir = true, caja = true;
    } durante;
    // The handler runs inside CargarConsulta(), as the line about the sales file is added, and so
    // sees the window in mid-run. visto is set before the nested call, which keeps the handler
    // from entering itself again.
    QObject::connect(hijo<QListWidget>(w, "List1")->model(), &QAbstractItemModel::rowsInserted, w.data(), [&] {
        if (durante.visto || !lineas(w).contains(" Subiendo archivo: Ventas")) return;
        durante.visto = true;
        durante.procesar = hijo<TamletButton>(w, "cmdProcesar")->isEnabled();
        durante.salir = hijo<TamletButton>(w, "cmdSalir")->isEnabled();
        durante.caja = w->windowFlags().testFlag(Qt::WindowCloseButtonHint);
        w->CargarConsulta();   // a second press does nothing
    });
    w->CargarConsulta();

    ASSERT_TRUE(w);
    const QStringList l = lineas(w);
    EXPECT_TRUE(durante.visto);
    EXPECT_FALSE(durante.procesar);
    EXPECT_FALSE(durante.salir);
    EXPECT_FALSE(durante.caja);
    // One line only: the nested call started no second upload.
    EXPECT_EQ(l.count(" Subiendo archivo: Ventas"), 1) << l.join('|').toStdString();
    EXPECT_LT(l.indexOf(" Subiendo archivo: Ventas"), l.indexOf(" Subiendo archivo: TPV"));
    EXPECT_TRUE(l.contains(".. Conectado a 127.0.0.1:" + s->puerto));
    EXPECT_EQ(l.filter(" Error: ").size(), 0) << l.join("|").toStdString();
    EXPECT_EQ(l.last(), " Todo Listo Informe enviado.");
    EXPECT_EQ(subidos(), QStringList({"0334567A.CSV", "0334567C.CSV"}));
    // The uploaded copies must equal the local files byte for byte.
    for (const QString& n : subidos())
        EXPECT_EQ(lee(raiz_ + "/" + n), lee(carpeta() + "/uve/" + n)) << n.toStdString();
    EXPECT_TRUE(hijo<TamletButton>(w, "cmdProcesar")->isEnabled());
    EXPECT_TRUE(w->windowFlags().testFlag(Qt::WindowCloseButtonHint));
    EXPECT_TRUE(w->close());
}

// A server that takes the upload's command and never answers: the upload waits off the interface
// thread under the run's panel, «Cancelar» ends it in the program's words, and nothing more is sent.
TEST_F(Uve, AStalledUploadLeavesTheWindowAliveAndCancelarEndsIt) {
    // This switch makes the server fall silent once the upload command has come, so the run cannot
    // end unless it is stopped.
    const auto s = servidor(true, {"--calla-stor"});
    ASSERT_FALSE(s->puerto.isEmpty());
    auto w = abre();
    bool pulsado = false;
    // The button is pressed only once the sales line is in the list, that is, during the sending
    // and not while the files are being made. The last function kills the server.
    const auto r = mide_respuesta([&] {
        pulsado = cancela_cuando([&] { w->CargarConsulta(); }, [&] { return w->findChild<QPushButton*>("cmdCancelar"); },
                                 [&] { return lineas(w).contains(" Subiendo archivo: Ventas"); }, [&] { s->para(); });
    });
    ASSERT_TRUE(w);
    EXPECT_TRUE(pulsado);
    EXPECT_EQ(r.ejecuciones, 2);   // the files made, then sent
    EXPECT_TRUE(interfaz_viva(r));
    const QStringList l = lineas(w);
    EXPECT_TRUE(l.contains(" Error: Envío cancelado: el fichero no se ha enviado")) << l.join('|').toStdString();
    EXPECT_FALSE(l.contains(" Subiendo archivo: TPV"));
    EXPECT_FALSE(l.contains(" Todo Listo Informe enviado."));
    EXPECT_TRUE(subidos().isEmpty());
    EXPECT_TRUE(hijo<TamletButton>(w, "cmdProcesar")->isEnabled());
    EXPECT_TRUE(w->close());
}

// Closing the window while the upload stalls stops it as «Cancelar» does; the window stays till then.
TEST_F(Uve, ClosingTheWindowDuringAStalledUploadStopsItAndKeepsTheWindow) {
    const auto s = servidor(true, {"--calla-stor"});
    ASSERT_FALSE(s->puerto.isEmpty());
    auto w = abre();
    // Starts true, so the test fails if the handler never ran. Once a close has been refused it
    // turns false, and the handler does nothing more.
    bool cerrada = true;
    GuardaCancelacion guarda([&] { s->para(); });
    QObject::connect(hijo<QListWidget>(w, "List1")->model(), &QAbstractItemModel::rowsInserted, w.data(), [&] {
        if (!cerrada || !lineas(w).contains(" Subiendo archivo: Ventas")) return;
        cerrada = w->close();
        guarda.pulsado();
    });
    w->CargarConsulta();
    // The refused close must leave the window in place; the same call is accepted below, when the
    // run is over.
    ASSERT_TRUE(w);
    EXPECT_FALSE(cerrada);
    EXPECT_TRUE(lineas(w).contains(" Error: Envío cancelado: el fichero no se ha enviado")) << lineas(w).join('|').toStdString();
    EXPECT_TRUE(subidos().isEmpty());
    EXPECT_TRUE(w->close());
}

// Refusals of the server end the run with its reason and no success line; nothing arrives.
TEST_F(Uve, ARefusedUploadNeverAnnouncesSuccess) {
    struct Caso {
        const char* nombre;
        bool tls;
        QString clave, motivo;
    };
    // The second case has the right password, so the missing encryption alone must stop it.
    const Caso casos[] = {{"wrong password", true, "otra", " Error: Usuario o clave incorrectos"},
                          {"a server without TLS", false, "s3creta", " Error: El servidor no admite conexiones cifradas"}};
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        const auto s = servidor(c.tls);
        // Saved after SetUp's password and before abre(), so the window loads this one.
        guarda_secreto(informes::SeccionUve, "txtClave", c.clave);
        auto w = abre();
        w->CargarConsulta();
        const QStringList l = lineas(w);
        // Exactly one error line: a failure is told once, and the points of sale file is not tried
        // after it.
        ASSERT_EQ(l.filter(QRegularExpression("^ Error: .+")).size(), 1) << l.join('|').toStdString();
        EXPECT_TRUE(l.filter(" Error: ").first().startsWith(c.motivo)) << l.join('|').toStdString();
        EXPECT_FALSE(l.contains(" Todo Listo Informe enviado."));
        EXPECT_FALSE(l.contains(" Subiendo archivo: TPV"));
        // The password must not show up in the progress lines, whatever the server answered.
        EXPECT_FALSE(l.join('|').contains(c.clave));
        EXPECT_EQ(subidos(), QStringList());
        w->close();
    }
}

// How an upload that the server does not confirm ends: the file takes its name only once the server
// has it whole (a rename), so a server that goes before confirming the data leaves nothing under the
// name and the file was not sent; one that refuses it at its end ("552", nothing kept) refused it;
// only one that goes once the rename has reached it may hold the file. None says it was sent, or
// sends the next one.
TEST_F(Uve, AnUploadEndedWithoutItsConfirmationIsToldWhatTheServerHolds) {
    // modo is passed to the server as it stands; error is only the beginning of the line, so texts
    // ending in an open bracket leave the detail after it unchecked.
    struct Caso {
        QStringList modo;
        QString error;
        bool guardado;   // the file is there under its own name
    };
    const Caso casos[] = {
        {{"--corta-tras-stor"}, " Error: Se ha cortado la conexión con el servidor antes de que confirmara el fichero: "
                                "no se ha enviado (", false},
        {{"--rechaza-fin", "552 Cuota excedida"}, " Error: El servidor no admite el fichero (552 Cuota excedida): no se "
                                                  "ha enviado", false},
        {{"--corta-tras-rnto"}, " Error: Sin confirmación del servidor cuando el fichero ya había salido: puede haber "
                                "llegado (", true},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.modo.join(' ').toStdString());
        // Clears the shared folder, so that a file from another case cannot pass for one of this
        // run.
        for (const QString& f : subidos()) QFile::remove(raiz_ + "/" + f);
        const auto s = servidor(true, c.modo);
        ASSERT_FALSE(s->puerto.isEmpty());
        auto w = abre();
        w->CargarConsulta();
        ASSERT_TRUE(w);
        const QStringList l = lineas(w);
        const QStringList errores = l.filter(QRegularExpression("^ Error: .+"));
        ASSERT_EQ(errores.size(), 1) << l.join('|').toStdString();
        EXPECT_TRUE(errores.first().startsWith(c.error)) << errores.first().toStdString();
        EXPECT_FALSE(l.contains(" Todo Listo Informe enviado."));
        EXPECT_FALSE(l.contains(" Subiendo archivo: TPV"));
        EXPECT_EQ(subidos().contains("0334567A.CSV"), c.guardado) << subidos().join('|').toStdString();
        // No provisional name remains in any of the three endings, whether the file was renamed or
        // dropped.
        EXPECT_TRUE(subidos().filter(".subiendo").isEmpty()) << subidos().join('|').toStdString();
        EXPECT_FALSE(errores.first().contains("parcial")) << errores.first().toStdString();
        // Where the rename got through, the file must be whole, not a part under the final name.
        if (c.guardado) EXPECT_EQ(lee(raiz_ + "/0334567A.CSV"), lee(carpeta() + "/uve/0334567A.CSV"));
        w->close();
    }
}

// «Cancelar» while the file's data goes, or a connection dropped halfway, leaves nothing on the
// server: never the file under its name, and its provisional part is deleted on a connection of
// its own. A server that refuses that deletion keeps the part, and the user is told its name.
TEST_F(Uve, AnUploadCancelledOrDroppedHalfwayLeavesNothingOnTheServer) {
    // cancela says who ends the upload: the test through parar, or the server through its own
    // switch. queda goes with the switch that refuses deletion.
    struct Caso {
        const char* nombre;
        QStringList modo;
        bool cancela;
        QString descripcion;   // how it begins
        bool queda;            // the part stays, and is named
    };
    const Caso casos[] = {
        {"cancelled", {}, true, "Envío cancelado: el fichero no se ha enviado", false},
        {"dropped", {"--corta-en-datos"}, false,
         "Se ha cortado la conexión con el servidor antes de que confirmara el fichero: no se ha enviado (", false},
        {"cancelled, no deletion", {"--rechaza-dele"}, true, "Envío cancelado: el fichero no se ha enviado", true},
        {"dropped, no deletion", {"--corta-en-datos", "--rechaza-dele"}, false,
         "Se ha cortado la conexión con el servidor antes de que confirmara el fichero: no se ha enviado (", true},
    };
    QFile grande(ruta("grande.csv"));
    ASSERT_TRUE(grande.open(QIODevice::WriteOnly));
    // 16 MiB, large enough for the upload to be caught while only part of the file is there.
    grande.write(QByteArray(16 * 1024 * 1024, 'x'));
    grande.close();
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        for (const QString& f : subidos()) QFile::remove(raiz_ + "/" + f);
        const auto s = servidor(true, c.modo);
        ASSERT_FALSE(s->puerto.isEmpty());
        // Calls the upload function without a window, so the account comes from this struct and
        // not from the settings.
        DestinoFtp d;
        d.servidor = "127.0.0.1:" + s->puerto;
        d.usuario = "cuenta";
        d.clave = "s3creta";
        // Stopped (where it is) as soon as the server holds part of it; the real name is watched
        // all along.
        bool con_nombre = false;
        // Asked again and again during the upload. The check for the final name comes before the
        // early return, so it also covers the cases that do not cancel. A file of more than 0
        // bytes means data has begun to arrive.
        const auto parar = [&] {
            con_nombre = con_nombre || QFile::exists(raiz_ + "/GRANDE.CSV");
            if (!c.cancela) return false;
            for (const QFileInfo& f : QDir(raiz_).entryInfoList(QDir::Files))
                if (f.size() > 0) return true;
            return false;
        };
        QStringList errores;
        const ResultadoFtp r = sube_fichero_ftp(d, ruta("grande.csv"), "GRANDE.CSV", [&](int estado, const QString& t) {
            if (estado == FtpError) errores << t;
        }, parar);
        EXPECT_FALSE(r.enviado);
        // A dropped connection is not a cancellation, and neither ending may claim that the file
        // perhaps arrived.
        EXPECT_EQ(r.cancelado, c.cancela) << r.descripcion.toStdString();
        EXPECT_FALSE(r.quiza_enviado);
        EXPECT_TRUE(r.descripcion.startsWith(c.descripcion)) << r.descripcion.toStdString();
        // The callback gets the failure once, in the same words as the result.
        EXPECT_EQ(errores, QStringList{r.descripcion});
        EXPECT_FALSE(con_nombre);
        EXPECT_FALSE(QFile::exists(raiz_ + "/GRANDE.CSV")) << subidos().join('|').toStdString();
        // The provisional name is the final one plus a changing middle and .subiendo, so it is
        // matched by pattern.
        const QStringList partes = subidos().filter(QRegularExpression("^GRANDE\\.CSV\\..+\\.subiendo$"));
        if (!c.queda) {
            EXPECT_EQ(subidos(), QStringList()) << subidos().join('|').toStdString();
            EXPECT_FALSE(r.descripcion.contains("parcial")) << r.descripcion.toStdString();
        } else {
            // With deletion refused one part remains, and the message has to give its exact name
            // so that the user can find it.
            ASSERT_EQ(partes.size(), 1) << subidos().join('|').toStdString();
            EXPECT_TRUE(r.descripcion.endsWith("; puede quedar en el servidor un fichero parcial «" + partes.first() +
                                               "», que puede borrar"))
                << r.descripcion.toStdString();
        }
    }
}

TEST_F(Uve, PlainFtpOnlyWhereTheInstallationAllowsIt) {
    const auto s = servidor(false);
    // The same kind of server is refused in ARefusedUploadNeverAnnouncesSuccess; this setting is
    // the only thing that lets the run go on without encryption.
    SaveSetting("Instalación", "FtpUveSinCifrar", "1");
    auto w = abre();
    w->CargarConsulta();
    EXPECT_EQ(lineas(w).last(), " Todo Listo Informe enviado.");
    EXPECT_EQ(subidos().size(), 2);
    w->close();
}

// Runs that send nothing: no files, files that stopped with an error, or sending switched off.
TEST_F(Uve, NothingIsSentWithoutFilesOrWithSendingOff) {
    struct Caso {
        const char* nombre;
        QString proveedores;
        bool no_enviar, bloquea;
        QString ultima;
    };
    const QString uve = QDir::toNativeSeparators(carpeta() + "/uve/");
    const Caso casos[] = {
        {"no supplier code", "", false, false, " No hay ficheros que enviar."},
        {"folder blocked", "5", false, true, " Error: "},
        {"sending off", "5", true, false, " Informes Generados en: " + uve},
    };
    // A working server runs through all the cases, so an empty folder means that nothing was sent,
    // not that nobody was listening.
    const auto s = servidor();
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        QDir(carpeta() + "/uve").removeRecursively();
        QFile::remove(carpeta() + "/uve");
        // Opening for writing creates an empty file where the folder should go; the temporary
        // object closes it at once.
        if (c.bloquea) QFile(carpeta() + "/uve").open(QIODevice::WriteOnly);
        auto w = abre();
        hijo<QLineEdit>(w, "txtCodigoProveedorMahou")->setText(c.proveedores);
        hijo<QCheckBox>(w, "chkNoEnviar")->setChecked(c.no_enviar);
        w->CargarConsulta();
        const QStringList l = lineas(w);
        ASSERT_FALSE(l.isEmpty());
        // Only the beginning is compared, because the error case goes on with its reason.
        EXPECT_TRUE(l.last().startsWith(c.ultima)) << l.join('|').toStdString();
        EXPECT_EQ(l.filter("Subiendo").size(), 0);
        EXPECT_EQ(subidos(), QStringList());
        w->close();
    }
}

// A long month is read on a worker with the window alive; a stop (Escape) keeps the files
// of the run before and sends nothing.
TEST_F(Uve, ALongMonthIsMadeOffTheInterfaceAndAStopKeepsTheFilesBefore) {
    // Makes 20000 notes for client 42, numbered from 2410001; i % 28 days after 1 March keeps them
    // all inside the month.
    bd->Execute("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 20000) "
                "INSERT INTO [Cabecera Albaranes de Venta] ([Numero],[Fecha],[Cliente],[Moneda]) "
                "SELECT 2410000 + i, date('2024-03-01', '+' || (i % 28) || ' days'), 42, 2 FROM n");
    // Three lines for each new note, 60000 in all. The condition on the number leaves out the
    // fixture's own note 2400012.
    bd->Execute("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 3) "
                "INSERT INTO [Lineas Albaranes de Venta] ([Numero],[Linea],[Articulo],[Descripcion],[Cantidad],"
                "[Precio],[Descuento]) SELECT C.[Numero], i, 'CE', 'Cerveza', 2, 1.5, 0 "
                "FROM n, [Cabecera Albaranes de Venta] AS C WHERE C.[Numero] > 2410000");
    const QString ventas = carpeta() + "/uve/0334567A.CSV";
    auto w = abre();
    // With sending off, making the files is the only run, so one is counted here and not two as
    // when they are also sent.
    hijo<QCheckBox>(w, "chkNoEnviar")->setChecked(true);
    const auto r = mide_respuesta([&] { w->CargarConsulta(); });
    EXPECT_EQ(r.ejecuciones, 1);
    EXPECT_EQ(r.en_interfaz, 0);
    EXPECT_TRUE(interfaz_viva(r));
    EXPECT_TRUE(lineas(w).last().startsWith(" Informes Generados en: ")) << lineas(w).join('|').toStdString();
    const QByteArray antes = lee(ventas);
    // The 60000 new lines and the one from the fixture.
    EXPECT_EQ(antes.count("\r\n"), 60001);

    // The next run stopped, over a month that would write other lines.
    bd->Execute("UPDATE [Lineas Albaranes de Venta] SET [Cantidad] = 5");
    {
        EscapeEnEjecucion escape(w, 1);
        w->CargarConsulta();
        EXPECT_EQ(escape.ejecuciones(), 1);
    }
    const QStringList l = lineas(w);
    EXPECT_EQ(l.last(), " Proceso cancelado. No se han generado los ficheros.") << l.join('|').toStdString();
    // Quantities were changed to 5 before this run, so identical bytes show that the old file was
    // kept and not written again with the same content.
    EXPECT_EQ(lee(ventas), antes);
    // A stopped run leaves no other file beside the two earlier ones.
    EXPECT_EQ(QDir(carpeta() + "/uve").entryList(QDir::Files), QStringList({"0334567A.CSV", "0334567C.CSV"}));
    EXPECT_TRUE(hijo<TamletButton>(w, "cmdProcesar")->isEnabled());
    EXPECT_TRUE(w->close());
}

TEST_F(Uve, SettingsLoadWithDefaultsAndThePasswordIsStoredEncrypted) {
    // SetUp filled these in; without them the window must fall back on its defaults. txtFtp was
    // not saved, as no server was started, so the address comes from the installation's setting.
    for (const char* k : {"txtConcesionario", "txtCodigoProveedorMahou", "txtUsuario", "txtClave"})
        DeleteSetting(informes::SeccionUve, k);
    SaveSetting("Instalación", "ServidorFtpUve", "ftp.ejemplo.es");
    reloj(QDateTime(QDate(2025, 1, 15), QTime(10, 0)));
    auto w = qobject_cast<informes::FrmInformeMahou*>(crea_ventana("FrmInformeMahou"));
    ASSERT_TRUE(w);
    w->show();
    EXPECT_EQ(w->windowTitle(), " Informe UVE Mahou San Miguel");
    EXPECT_EQ(hijo<QLineEdit>(w, "txtFtp")->text(), "ftp.ejemplo.es");
    EXPECT_EQ(hijo<QComboBox>(w, "cmbAutosubida")->currentText(), "No");
    EXPECT_FALSE(hijo<QCheckBox>(w, "chkNoEnviar")->isChecked());
    EXPECT_TRUE(hijo<QGroupBox>(w, "frmEnvios")->isEnabled());
    // The default range goes from the first day of the previous month to the last day of the
    // current one, across the year end: 15 January 2025 gives 1 December 2024 to 31 January 2025.
    EXPECT_EQ(hijo<QDateEdit>(w, "txtFechaInicio")->date(), QDate(2024, 12, 1));
    EXPECT_EQ(hijo<QDateEdit>(w, "txtFechaFin")->date(), QDate(2025, 1, 31));
    auto* serie = hijo<QLineEdit>(w, "txtSerieMahou");
    // The box takes digits only, and two at most: a, b and the space are dropped, and 7 no longer
    // fits.
    QTest::keyClicks(serie, "a2b4 7");
    EXPECT_EQ(serie->text(), "24");
    hijo<QLineEdit>(w, "txtFtp")->clear();
    QTest::keyClicks(hijo<QLineEdit>(w, "txtClave"), "s3creta");
    hijo<QCheckBox>(w, "chkNoEnviar")->setChecked(true);
    EXPECT_FALSE(hijo<QGroupBox>(w, "frmEnvios")->isEnabled());
    // A child of a disabled group counts as disabled too, so the account box must lie outside
    // frmEnvios.
    EXPECT_TRUE(hijo<QLineEdit>(w, "txtUsuario")->isEnabled());
    // Closing is what saves the settings; the checks below read what it wrote.
    ASSERT_TRUE(w->close());

    // Reads the raw settings file, so a password kept in clear under whatever key would be found.
    QFile f(AlmacenConfiguracion(titulo_programa()).fichero());
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_FALSE(f.readAll().contains("s3creta"));
    EXPECT_TRUE(es_secreto_cifrado(GetSetting(informes::SeccionUve, "txtClave")));
    // An emptied address is stored as empty, and the next window shows the installation's server
    // again.
    EXPECT_EQ(GetSetting(informes::SeccionUve, "txtFtp"), "");
    w = qobject_cast<informes::FrmInformeMahou*>(crea_ventana("FrmInformeMahou"));
    EXPECT_EQ(hijo<QLineEdit>(w, "txtFtp")->text(), "ftp.ejemplo.es");
    EXPECT_EQ(hijo<QLineEdit>(w, "txtClave")->text(), "s3creta");
    EXPECT_EQ(hijo<QLineEdit>(w, "txtSerieMahou")->text(), "24");
    EXPECT_TRUE(hijo<QCheckBox>(w, "chkNoEnviar")->isChecked());
    EXPECT_FALSE(hijo<QGroupBox>(w, "frmEnvios")->isEnabled());
    w->close();
}

// A password kept in clear by an earlier build is read, and goes back encrypted; one that cannot
// be decrypted is not overwritten by an empty box.
TEST_F(Uve, AClearPasswordIsEncryptedAtTheNextSaveAndAnUnreadableOneKept) {
    // SaveSetting writes the text as it is, whereas guarda_secreto would encrypt it.
    SaveSetting(informes::SeccionUve, "txtClave", "vieja");
    auto w = qobject_cast<informes::FrmInformeMahou*>(crea_ventana("FrmInformeMahou"));
    EXPECT_EQ(hijo<QLineEdit>(w, "txtClave")->text(), "vieja");
    w->close();
    const QString guardada = GetSetting(informes::SeccionUve, "txtClave");
    EXPECT_TRUE(es_secreto_cifrado(guardada));
    EXPECT_EQ(lee_secreto(informes::SeccionUve, "txtClave"), QString("vieja"));

    const QString ajena = cifra_secreto("otra", informes::SeccionUve, "txtUsuario");   // bound to another key
    SaveSetting(informes::SeccionUve, "txtClave", ajena);
    w = qobject_cast<informes::FrmInformeMahou*>(crea_ventana("FrmInformeMahou"));
    // The box shows nothing for a value it cannot decrypt, yet closing must leave the stored text
    // untouched.
    EXPECT_EQ(hijo<QLineEdit>(w, "txtClave")->text(), "");
    w->close();
    EXPECT_EQ(GetSetting(informes::SeccionUve, "txtClave"), ajena);
}

// A clear password is encrypted as soon as the server has taken it, before any save of the
// window; one the server refuses stays as it was.
TEST_F(Uve, AClearPasswordIsEncryptedOnceTheServerTakesIt) {
    const auto s = servidor();
    ASSERT_FALSE(s->puerto.isEmpty());
    SaveSetting(informes::SeccionUve, "txtClave", "otra");
    auto w = abre();
    w->CargarConsulta();
    EXPECT_FALSE(lineas(w).contains(" Todo Listo Informe enviado."));
    // Read before close(), because closing saves the password encrypted and would hide what the
    // run itself did. The same holds for the successful run below.
    EXPECT_EQ(GetSetting(informes::SeccionUve, "txtClave"), "otra");
    w->close();

    SaveSetting(informes::SeccionUve, "txtClave", "s3creta");
    w = abre();
    w->CargarConsulta();
    EXPECT_EQ(lineas(w).last(), " Todo Listo Informe enviado.");
    const QString guardada = GetSetting(informes::SeccionUve, "txtClave");
    EXPECT_TRUE(es_secreto_cifrado(guardada)) << guardada.toStdString();
    EXPECT_EQ(lee_secreto(informes::SeccionUve, "txtClave"), QString("s3creta"));
    w->close();
}

// States 5 to 8 give no line at all, and an unknown one shows its number. An error shows the text
// it came with, while connecting shows the server given as the last argument.
TEST(LineasUve, StatesOutsideTheKnownOnesAndTheSilentOnes) {
    for (int e : {5, 6, 7, 8}) EXPECT_FALSE(informes::linea_estado_uve(e, "x", "h")) << e;
    EXPECT_EQ(informes::linea_estado_uve(13, "x", "h"), QString(" Estado -> 13"));
    EXPECT_EQ(informes::linea_estado_uve(FtpError, "530 Login incorrect.", "h"), QString(" Error: 530 Login incorrect."));
    EXPECT_EQ(informes::linea_estado_uve(FtpConectando, "", "ftp.x"), QString(" ..Conectando a: ftp.x"));
}

}  // namespace
}  // namespace tarnex::pruebas
