#include "core/data/modLog.h"

#include "core/base/ErrorTarnex.h"
#include "core/codec/Ansi.h"
#include "core/base/EstadoPrograma.h"
#include "core/base/Reloj.h"
#include "core/text/Formato.h"
#include "core/config/Sistema.h"

#include <QDir>
#include <QFile>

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
    const QByteArray linea = a_ansi(texto);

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
    QFile f(ruta);
    // Unbuffered append: the line goes out in one write, next to other instances' lines.
    if (!f.open(QIODevice::WriteOnly | QIODevice::Append | QIODevice::Unbuffered)) {
        throw ErrorTarnex(
            errores::ErrorEntradaSalida,
            QStringLiteral("No se ha podido abrir el registro de actividad \"%1\": %2")
                .arg(QDir::toNativeSeparators(ruta), f.errorString()));
    }
    // Opened for appending, it stands at the file's end: its size, without asking the system again.
    const qint64 antes = f.pos();
    const qint64 escritos = f.write(linea);
    if (escritos != linea.size()) {
        const QString motivo = f.errorString();
        // Take back a part line, unless another instance has written after it meanwhile.
        if (escritos > 0 && f.size() == antes + escritos) f.resize(antes);
        throw ErrorTarnex(
            errores::ErrorEntradaSalida,
            QStringLiteral("No se ha podido escribir en el registro de actividad \"%1\": %2")
                .arg(QDir::toNativeSeparators(ruta), motivo));
    }
}

}  // namespace tarnex
