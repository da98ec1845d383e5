#include "core/data/modLog.h"

#include "core/base/ErrorTarnex.h"
#include "core/codec/Ansi.h"
#include "core/base/EstadoPrograma.h"
#include "core/base/Reloj.h"
#include "core/text/Formato.h"
#include "core/config/Sistema.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace tarnex {

namespace {

// A field appended to the line: a ";", CR or LF inside it becomes a blank.
void pon_campo(QString& linea, QStringView texto) {
    const qsizetype desde = linea.size();
    linea += texto;
    QChar* c = linea.data() + desde;
    for (QChar* fin = linea.data() + linea.size(); c != fin; ++c)
        if (*c == u';' || *c == u'\r' || *c == u'\n') *c = u' ';
}

}  // namespace

void escribe_log(const QString& accion, const QString& nombre, const QString& detalle) {
    // One reading of the clock for both date and time, so that they never straddle midnight.
    const QDateTime momento = ahora();
    const QTime hora = momento.time();
    // The host name is asked of the system once: it does not change under a running program.
    static const QString equipo = nombre_equipo();
    // Nor the account's name, which comes from the program's environment.
    static const QString cuenta = nombre_usuario_windows();
    QString texto;
    texto.reserve(96 + accion.size() + nombre.size() + detalle.size());
    pon_campo(texto, equipo);
    texto += QLatin1Char(';');
    pon_campo(texto, cuenta);
    texto += QLatin1Char(';');
    pon_campo(texto, estado().FicheroEmpresa);
    texto += QLatin1Char(';');
    pon_campo(texto, estado().UsuarioActual);
    texto += QLatin1Char(';');
    pon_campo(texto, formatea(momento.date()));
    texto += QLatin1Char(';');
    // The Spanish long time format, H:mm:ss.
    if (hora.isValid()) {
        const auto dos = [&texto](int n) {
            texto += QLatin1Char(static_cast<char>('0' + n / 10));
            texto += QLatin1Char(static_cast<char>('0' + n % 10));
        };
        texto += QString::number(hora.hour());
        texto += QLatin1Char(':');
        dos(hora.minute());
        texto += QLatin1Char(':');
        dos(hora.second());
    }
    texto += QLatin1Char(';');
    pon_campo(texto, accion);
    texto += QLatin1Char(' ');
    pon_campo(texto, nombre);
    texto += QLatin1Char(' ');
    pon_campo(texto, detalle);
    texto += QLatin1StringView("\r\n");
    const QByteArray linea = a_ansi(texto);

    // The file's path is made again only when the program folder changes.
    thread_local struct {
        QString carpeta, ruta;
        QByteArray nombre;  // the path as the system takes it
    } ultima;
    const QString& carpeta = estado().CarpetaPrograma;
    if (carpeta.isEmpty() || carpeta != ultima.carpeta) {
        ultima.ruta = ruta_programa(QStringLiteral("LOG"));
        ultima.nombre = QFile::encodeName(ultima.ruta);
        ultima.carpeta = carpeta;
    }
    const QString& ruta = ultima.ruta;
    // Opened for appending (created as Qt's file class would, 0666 less the umask), the line goes
    // out in one write next to other instances' lines; no size or position is asked beforehand.
    int fd;
    do {
        fd = ::open(ultima.nombre.constData(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0666);
    } while (fd < 0 && errno == EINTR);
    if (fd < 0) {
        throw ErrorTarnex(
            errores::ErrorEntradaSalida,
            QStringLiteral("No se ha podido abrir el registro de actividad \"%1\": %2")
                .arg(QDir::toNativeSeparators(ruta), qt_error_string(errno)));
    }
    qint64 escritos = 0;
    while (escritos < linea.size()) {
        const ssize_t n = ::write(fd, linea.constData() + escritos, static_cast<size_t>(linea.size() - escritos));
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        escritos += n;
    }
    if (escritos != linea.size()) {
        // Nothing written: the system's reason; a part line comes with none, as Qt's file class
        // tells it.
        const QString motivo =
            escritos == 0 ? qt_error_string(errno) : QCoreApplication::translate("QIODevice", "Unknown error");
        // Take back a part line, unless another instance has written after it meanwhile: an
        // appending write leaves the position at the end of what it wrote.
        if (escritos > 0) {
            const off_t fin = ::lseek(fd, 0, SEEK_CUR);
            struct stat st {};
            if (fin >= escritos && ::fstat(fd, &st) == 0 && st.st_size == fin) {
                while (::ftruncate(fd, fin - escritos) < 0 && errno == EINTR) {
                }
            }
        }
        ::close(fd);
        throw ErrorTarnex(
            errores::ErrorEntradaSalida,
            QStringLiteral("No se ha podido escribir en el registro de actividad \"%1\": %2")
                .arg(QDir::toNativeSeparators(ruta), motivo));
    }
    ::close(fd);
}

}  // namespace tarnex
