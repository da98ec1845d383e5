/*
 * Runs a private cupsd for a test, with cups-pdf queues that turn each print job into a file the
 * test can look at. `arranca` must succeed first: it picks the port and makes the folder that the
 * later calls use, and points CUPS_SERVER at the new scheduler. Queues are then made with
 * `anade_cola`, whose returned name is what the other calls take. Queues are managed by running
 * the CUPS command-line tools against that port, and jobs are read back as CSV from ipptool. The
 * destructor stops the scheduler, removes the queues' settings files and points the program back
 * at a socket that does not exist.
 */
#include "ServidorCups.h"

#include "core/widgets/ColaImpresion.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHostAddress>
#include <QStandardPaths>
#include <QTcpServer>
#include <QThread>
#include <algorithm>

namespace tarnex::pruebas {

namespace {

// The system's temporary folder, taken before a test points TMPDIR into its own folder: the
// scheduler's filters run as its own user and must reach its spool.
const QString TemporalSistema = QDir::tempPath();
const QString Ppd = QStringLiteral("/usr/share/ppd/cups-pdf/CUPS-PDF_opt.ppd");
const QString Backend = QStringLiteral("/usr/lib/cups/backend/cups-pdf");
// cups-pdf reads the settings of a queue from a file of the queue's own beside its main one.
const QString ConfiguracionCupsPdf = QStringLiteral("/etc/cups/cups-pdf-%1.conf");
// What the program is pointed at when no scheduler of a test runs (tests/support/main.cpp).
const QByteArray SinServicio = "/nonexistent/tarnex-pruebas-sin-cups.sock";

// True once the text has been handed over; an empty text counts too, since writing 0 bytes is no
// error. The file is closed as `f` goes out of scope, and its folder must exist already.
bool escribe(const QString& ruta, const QString& texto) {
    QFile f(ruta);
    return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(texto.toUtf8()) >= 0;
}

// One CSV line as ipptool writes it: fields in double quotes where they hold a comma.
QStringList campos_csv(const QString& linea) {
    // For example `12,"a ""b"", c",,completed` gives four fields: 12, then a "b", c as one, then
    // an empty one, then completed.
    QStringList r;
    QString actual;
    bool comillas = false;
    for (qsizetype i = 0; i < linea.size(); ++i) {
        const QChar c = linea.at(i);
        if (comillas) {
            // Inside quotes a doubled quote stands for one quote character: it is kept once and
            // `i` steps over its twin, which would otherwise close the field.
            if (c == QLatin1Char('"') && i + 1 < linea.size() && linea.at(i + 1) == QLatin1Char('"')) {
                actual += c;
                ++i;
            } else if (c == QLatin1Char('"')) {
                comillas = false;
            } else {
                actual += c;
            }
        } else if (c == QLatin1Char('"')) {
            comillas = true;
        } else if (c == QLatin1Char(',')) {
            r << actual;
            actual.clear();
        } else {
            actual += c;
        }
    }
    // The last field has no comma after it, so it is added here; an empty line thus gives one
    // empty field.
    r << actual;
    return r;
}

// Tells the program's print layer that the client settings changed: it reads them afresh.
bool responde() {
    return servicio_impresion_responde();
}

}  // namespace

ServidorCups::~ServidorCups() {
    para();
    for (const QString& c : configuraciones_) QFile::remove(c);
    qputenv("CUPS_SERVER", SinServicio);
    responde();
}

// Gives an empty text on success and the reason otherwise, so callers test `isEmpty()` for
// success. Stdout and stderr are merged so that the reason holds whatever the tool printed.
QString ServidorCups::orden(const QString& programa, const QStringList& argumentos) {
    QProcess p;
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(programa, argumentos);
    if (!p.waitForFinished(60000)) {
        p.kill();
        p.waitForFinished(5000);
        return programa + QStringLiteral(" did not end");
    }
    // The exit code means something only after a normal exit, so a crash is checked for first.
    if (p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0)
        return programa + QStringLiteral(" failed: ") + QString::fromLocal8Bit(p.readAll());
    return {};
}

QString ServidorCups::uri(const QString& cola) const {
    return QStringLiteral("ipp://127.0.0.1:%1/printers/%2").arg(puerto_).arg(cola);
}

// Gives an empty text once the scheduler answers, else why it cannot be used here. What the
// machine lacks is checked before anything is started.
QString ServidorCups::arranca() {
    QString cupsd = QStandardPaths::findExecutable(QStringLiteral("cupsd"));
    // The sbin folders are often not in the PATH of an ordinary session, hence the second search.
    if (cupsd.isEmpty())
        cupsd = QStandardPaths::findExecutable(QStringLiteral("cupsd"), {"/usr/sbin", "/usr/local/sbin"});
    if (cupsd.isEmpty() || QStandardPaths::findExecutable(QStringLiteral("lpadmin")).isEmpty() ||
        QStandardPaths::findExecutable(QStringLiteral("ipptool")).isEmpty())
        return QStringLiteral("cups, cups-client or cups-ipp-utils is not installed (scripts/install-deps.sh installs them)");
    if (!QFileInfo::exists(Backend) || !QFileInfo::exists(Ppd))
        return QStringLiteral("printer-driver-cups-pdf is not installed (scripts/install-deps.sh installs it)");

    dir_ = std::make_unique<QTemporaryDir>(TemporalSistema + QStringLiteral("/cups_XXXXXX"));
    if (!dir_->isValid()) return QStringLiteral("no temporary folder for the scheduler");
    // cups-pdf prints only under a scheduler that runs as root, and reads the settings of a queue
    // from /etc/cups: a folder we made belongs to us, so its owner says who we are.
    if (QFileInfo(dir_->path()).ownerId() != 0)
        return QStringLiteral("cups-pdf writes only for a scheduler run as root (these tests run as root on CI)");
    // A profile list that cannot be opened (no AppArmor in the kernel, say) does not stop the
    // start. Only a profile in enforce mode does: one in complain mode logs and blocks nothing,
    // and its line does not match.
    QFile apparmor(QStringLiteral("/sys/kernel/security/apparmor/profiles"));
    if (apparmor.open(QIODevice::ReadOnly) &&
        apparmor.readAll().contains((Backend + QStringLiteral(" (enforce)")).toUtf8()))
        return QStringLiteral("AppArmor keeps cups-pdf to its own folders and settings file here");
    // The filters run as the scheduler's user and read the spool inside this folder.
    QFile::setPermissions(dir_->path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                            QFileDevice::ExeOwner | QFileDevice::ReadGroup |
                                            QFileDevice::ExeGroup | QFileDevice::ReadOther |
                                            QFileDevice::ExeOther);
    const QString raiz = dir_->path();
    for (const char* c : {"conf", "conf/ppd", "spool", "spool/tmp", "cache", "estado", "log"}) QDir(raiz).mkpath(QString::fromLatin1(c));

    // Port 0 lets the system choose a free one. The listener is closed again because cupsd has to
    // bind that same port.
    QTcpServer libre;
    if (!libre.listen(QHostAddress::LocalHost, 0)) return QStringLiteral("no free port on 127.0.0.1");
    puerto_ = libre.serverPort();
    libre.close();

    // Open to anyone on 127.0.0.1, every job's attributes visible, finished jobs kept for the
    // test to read.
    const QString conf = QStringLiteral(
        "Listen 127.0.0.1:%1\n"
        "LogLevel info\n"
        "Browsing Off\n"
        "WebInterface No\n"
        "DefaultAuthType None\n"
        "PreserveJobHistory Yes\n"
        "PreserveJobFiles No\n"
        "<Location />\n  Order allow,deny\n  Allow all\n</Location>\n"
        "<Location /admin>\n  Order allow,deny\n  Allow all\n</Location>\n"
        "<Policy default>\n"
        "  JobPrivateAccess all\n  JobPrivateValues none\n"
        "  <Limit All>\n    Order deny,allow\n  </Limit>\n"
        "</Policy>\n").arg(puerto_);
    // Every folder and log is set under the test's own folder, so this scheduler shares no state
    // with one the machine may already run.
    const QString ficheros = QStringLiteral(
        "ServerRoot %1/conf\nStateDir %1/estado\nCacheDir %1/cache\nRequestRoot %1/spool\n"
        "TempDir %1/spool/tmp\nErrorLog %1/log/error_log\nAccessLog %1/log/access_log\n"
        "PageLog %1/log/page_log\n").arg(raiz);
    // ipptool fills in $uri and $user. The order of the DISPLAY lines is the order of the CSV
    // columns, which `trabajos` reads by position: change both together.
    const QString prueba = QStringLiteral(
        "{\n  NAME \"Trabajos\"\n  OPERATION Get-Jobs\n  GROUP operation-attributes-tag\n"
        "  ATTR charset attributes-charset utf-8\n"
        "  ATTR naturalLanguage attributes-natural-language en\n"
        "  ATTR uri printer-uri $uri\n  ATTR name requesting-user-name $user\n"
        "  ATTR keyword which-jobs all\n"
        "  ATTR keyword requested-attributes job-id,job-name,copies,job-state\n"
        "  STATUS successful-ok\n"
        "  DISPLAY job-id\n  DISPLAY job-name\n  DISPLAY copies\n  DISPLAY job-state\n}\n");
    if (!escribe(raiz + "/conf/cupsd.conf", conf) || !escribe(raiz + "/conf/cups-files.conf", ficheros) ||
        !escribe(raiz + "/trabajos.test", prueba))
        return QStringLiteral("the scheduler's settings could not be written");

    servidor_.setProcessChannelMode(QProcess::MergedChannels);
    // With -f cupsd stays in the foreground, so the child process is the scheduler itself and
    // `para` can stop it.
    servidor_.start(cupsd, {"-f", "-c", raiz + "/conf/cupsd.conf", "-s", raiz + "/conf/cups-files.conf"});
    if (!servidor_.waitForStarted(30000)) return QStringLiteral("cupsd did not start");
    // Set before the first `responde()`, which would otherwise ask the previous address.
    qputenv("CUPS_SERVER", QStringLiteral("127.0.0.1:%1").arg(puerto_).toUtf8());
    const QDeadlineTimer plazo(60000);
    while (!plazo.hasExpired()) {
        if (responde()) return {};
        // Serves as the pause between two tries, and leaves at once if cupsd has ended instead of
        // using up the minute.
        if (servidor_.waitForFinished(100)) break;
    }
    const QString salida = QString::fromLocal8Bit(servidor_.readAll());
    para();
    QFile log(raiz + "/log/error_log");
    return QStringLiteral("cupsd did not answer: ") + salida +
           (log.open(QIODevice::ReadOnly) ? QString::fromLocal8Bit(log.readAll().right(2000)) : QString());
}

QString ServidorCups::anade_cola(const QString& nombre, const QString& salida) {
    static int numero = 0;
    // The settings file lies in /etc/cups, outside the test's folder, so the name must be unique
    // across test processes: process 4321 adding its second queue as `caja` gets `t4321_2_caja`.
    const QString cola = QStringLiteral("t%1_%2_%3").arg(QCoreApplication::applicationPid()).arg(++numero).arg(nombre);
    const QString configuracion = ConfiguracionCupsPdf.arg(cola);
    QDir().mkpath(salida);
    if (!escribe(configuracion, QStringLiteral("Out %1\nSpool %2/spool-pdf\nLog %2/log\nLogType 3\n")
                                    .arg(salida, dir_->path())))
        return {};
    // Noted before lpadmin runs, so that the destructor removes the file even if the queue cannot
    // be made.
    configuraciones_ << configuracion;
    const QString servidor = QStringLiteral("127.0.0.1:%1").arg(puerto_);
    // -E has to follow -p: there it enables the queue and lets it accept jobs, while ahead of it
    // lpadmin reads it as a request for encryption.
    if (!orden(QStringLiteral("lpadmin"), {"-h", servidor, "-p", cola, "-v", "cups-pdf:/" + cola, "-P", Ppd, "-E"})
             .isEmpty())
        return {};
    // The first queue becomes the scheduler's default. If that fails `colas_` stays empty, and the
    // next call tries with its own queue.
    if (colas_.isEmpty() && !orden(QStringLiteral("lpadmin"), {"-h", servidor, "-d", cola}).isEmpty()) return {};
    colas_ << cola;
    return cola;
}

// The queue stays listed but takes no new jobs.
bool ServidorCups::rechaza(const QString& cola) {
    return orden(QStringLiteral("cupsreject"), {"-h", QStringLiteral("127.0.0.1:%1").arg(puerto_), cola}).isEmpty();
}

// The settings file stays until the destructor, and the name stays in `colas_`, so a queue added
// afterwards is not made the default.
bool ServidorCups::borra(const QString& cola) {
    return orden(QStringLiteral("lpadmin"), {"-h", QStringLiteral("127.0.0.1:%1").arg(puerto_), "-x", cola}).isEmpty();
}

// Does nothing when no scheduler runs, so the destructor can call it after a failed or absent
// `arranca`. A polite stop comes first; the kill follows after 30 seconds.
void ServidorCups::para() {
    if (servidor_.state() == QProcess::NotRunning) return;
    servidor_.terminate();
    if (!servidor_.waitForFinished(30000)) {
        servidor_.kill();
        servidor_.waitForFinished(10000);
    }
}

// An empty list means no jobs or an ipptool that did not finish in time.
std::vector<ServidorCups::Trabajo> ServidorCups::trabajos(const QString& cola) {
    QProcess p;
    p.start(QStringLiteral("ipptool"), {"-c", uri(cola), dir_->path() + "/trabajos.test"});
    std::vector<Trabajo> r;
    if (!p.waitForFinished(30000)) {
        p.kill();
        p.waitForFinished(5000);
        return r;
    }
    const QStringList lineas = QString::fromUtf8(p.readAllStandardOutput()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    // Starts at 1 because the first line holds the column names.
    for (qsizetype i = 1; i < lineas.size(); ++i) {
        const QStringList c = campos_csv(lineas[i]);
        if (c.size() < 4) continue;
        // A job sent without a number of copies leaves that column empty, which counts as one:
        // `7,Factura,,completed` is read as job 7 with 1 copy.
        r.push_back({c[0].toInt(), c[1], c[2].isEmpty() ? 1 : c[2].toInt(), c[3]});
    }
    return r;
}

// Waits until the queue has at least `n` jobs and all it lists have ended: with `n` 2, one
// completed and one processing keep it waiting. With `n` 0 an empty list is enough.
bool ServidorCups::espera_trabajos(const QString& cola, int n) {
    const QDeadlineTimer plazo(120000);
    while (!plazo.hasExpired()) {
        const std::vector<Trabajo> t = trabajos(cola);
        const bool hechos = std::all_of(t.begin(), t.end(), [](const Trabajo& j) {
            // Cancelled and aborted jobs end the wait as well, so true does not mean that each job
            // was printed.
            return j.estado == QLatin1String("completed") || j.estado == QLatin1String("canceled") ||
                   j.estado == QLatin1String("aborted");
        });
        if (static_cast<int>(t.size()) >= n && hechos) return true;
        QThread::msleep(100);
    }
    return false;
}

QStringList ServidorCups::pdfs(const QString& salida) const {
    // Oldest first: QDir::Time alone puts the newest first, and Reversed turns it round.
    QStringList r;
    // cups-pdf writes the file in full before it ends the job.
    for (const QFileInfo& f : QDir(salida).entryInfoList({"*.pdf"}, QDir::Files, QDir::Time | QDir::Reversed))
        r << f.absoluteFilePath();
    return r;
}

}  // namespace tarnex::pruebas
