#include "core/data/modLog.h"

#include "core/base/ErrorTarnex.h"
#include "core/codec/Ansi.h"
#include "core/base/EstadoPrograma.h"
#include "core/base/Reloj.h"
#include "core/text/Formato.h"
#include "core/config/Sistema.h"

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

// Windows-1252 and Latin-1 give the same byte to every character outside U+0080 to U+009F and
// up to U+00FF: a line of only those is its Latin-1 bytes.
QByteArray bytes_linea(const QString& texto) {
    for (const QChar c : texto)
        if (c.unicode() > 0xFF || (c.unicode() >= 0x80 && c.unicode() < 0xA0)) return a_ansi(texto);
    return texto.toLatin1();
}

}  // namespace

void escribe_log(const QString& accion, const QString& nombre, const QString& detalle) {
    // One reading of the clock for both date and time, so that they never straddle midnight.
    const QDateTime momento = ahora();
    const QTime hora = momento.time();
    // The host name is asked of the system once: it does not change under a running program.
    static const QString equipo = nombre_equipo();
    QString texto;
    texto.reserve(96 + accion.size() + nombre.size() + detalle.size());
    pon_campo(texto, equipo);
    texto += QLatin1Char(';');
    pon_campo(texto, nombre_usuario_windows());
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
    const QByteArray linea = bytes_linea(texto);

    // The file's path is made again only when the program folder changes.
    thread_local struct {
        QString carpeta, ruta;
    } ultima;
    const QString& carpeta = estado().CarpetaPrograma;
    if (carpeta.isEmpty() || carpeta != ultima.carpeta) {
        ultima.ruta = ruta_programa(QStringLiteral("LOG"));
        ultima.carpeta = carpeta;
    }
    const QString& ruta = ultima.ruta;
    // One open for appending per line, so that another instance may append to the file, rotate it
    // or delete it between two lines; no buffer, no look at its size or place: the line goes out in
    // one write, next to other instances' lines. The texts of the failures are those of the
    // system's error, as the program has always told them.
    const QByteArray fichero = QFile::encodeName(ruta);
    int fd;
    do {
        fd = ::open(fichero.constData(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0666);
    } while (fd < 0 && errno == EINTR);
    if (fd < 0) {
        const QString motivo = qt_error_string(errno);
        throw ErrorTarnex(errores::ErrorEntradaSalida,
                          QStringLiteral("No se ha podido abrir el registro de actividad \"%1\": %2")
                              .arg(QDir::toNativeSeparators(ruta), motivo));
    }
    qsizetype escritos = 0;
    int error = 0;
    while (escritos < linea.size()) {
        const ssize_t n = ::write(fd, linea.constData() + escritos, static_cast<size_t>(linea.size() - escritos));
        if (n > 0) {
            escritos += n;
        } else if (n < 0 && errno == EINTR) {
            continue;
        } else {
            error = n < 0 ? errno : EIO;
            break;
        }
    }
    if (escritos != linea.size()) {
        // Take back a part line, unless another instance has written after it meanwhile: appending
        // leaves this descriptor at the end of what it wrote.
        if (escritos > 0) {
            const off_t fin = ::lseek(fd, 0, SEEK_CUR);
            struct stat st {};
            if (fin >= escritos && ::fstat(fd, &st) == 0 && st.st_size == fin) {
                while (::ftruncate(fd, fin - escritos) < 0 && errno == EINTR) {
                }
            }
        }
        ::close(fd);
        throw ErrorTarnex(errores::ErrorEntradaSalida,
                          QStringLiteral("No se ha podido escribir en el registro de actividad \"%1\": %2")
                              .arg(QDir::toNativeSeparators(ruta), qt_error_string(error)));
    }
    ::close(fd);
}

}  // namespace tarnex
