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

// The same field written straight as bytes from `b` on while each character is one that
// Windows-1252 and Latin-1 give the same byte (nearly every one); false at the first that is not.
bool pon_bytes(char*& b, QStringView texto) {
    for (const QChar c : texto) {
        const char16_t u = c.unicode();
        if (u > 0xFF || (u >= 0x80 && u < 0xA0)) return false;
        *b++ = u == u';' || u == u'\r' || u == u'\n' ? ' ' : static_cast<char>(u);
    }
    return true;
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
    const QString fecha = formatea(momento.date());
    // The Spanish long time format, H:mm:ss.
    char16_t hora_texto[8];
    qsizetype largo_hora = 0;
    if (hora.isValid()) {
        const auto dos = [&](int n) {
            hora_texto[largo_hora++] = char16_t(u'0' + n / 10);
            hora_texto[largo_hora++] = char16_t(u'0' + n % 10);
        };
        if (hora.hour() >= 10) hora_texto[largo_hora++] = char16_t(u'0' + hora.hour() / 10);
        hora_texto[largo_hora++] = char16_t(u'0' + hora.hour() % 10);
        hora_texto[largo_hora++] = u':';
        dos(hora.minute());
        hora_texto[largo_hora++] = u':';
        dos(hora.second());
    }
    // The seven fields apart by ";", the last the action, the name and the detail apart by blanks.
    const QStringView campos[] = {equipo, cuenta, estado().FicheroEmpresa, estado().UsuarioActual, fecha,
                                  QStringView(hora_texto, largo_hora), accion, nombre, detalle};
    const auto separador = [](std::size_t i) { return i < 6 ? ';' : ' '; };
    // A byte a character, the separators and the line's end.
    qsizetype largo = static_cast<qsizetype>(std::size(campos)) - 1 + 2;
    for (const QStringView c : campos) largo += c.size();
    QByteArray linea(largo, Qt::Uninitialized);
    char* b = linea.data();
    bool latin1 = true;
    for (std::size_t i = 0; i < std::size(campos) && latin1; ++i) {
        if (i > 0) *b++ = separador(i - 1);
        latin1 = pon_bytes(b, campos[i]);
    }
    if (latin1) {
        *b++ = '\r';
        *b = '\n';
    } else {
        QString texto;
        texto.reserve(largo);
        for (std::size_t i = 0; i < std::size(campos); ++i) {
            if (i > 0) texto += QLatin1Char(separador(i - 1));
            pon_campo(texto, campos[i]);
        }
        texto += QLatin1StringView("\r\n");
        linea = a_ansi(texto);
    }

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
        const QString motivo = qt_error_string(errno);
        throw ErrorTarnex(
            errores::ErrorEntradaSalida,
            QStringLiteral("No se ha podido abrir el registro de actividad \"%1\": %2")
                .arg(QDir::toNativeSeparators(ruta), motivo));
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
