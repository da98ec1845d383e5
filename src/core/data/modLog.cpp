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

QString campo(QString texto) {
    for (QChar& c : texto) {
        if (c == u';' || c == u'\r' || c == u'\n') c = u' ';
    }
    return texto;
}

}  // namespace

void escribe_log(const QString& accion, const QString& nombre, const QString& detalle) {
    // One reading of the clock for both date and time, so that they never straddle midnight.
    const QDateTime momento = ahora();
    const QTime hora = momento.time();
    const auto dos = [](int n) {
        const QChar cifras[2] = {QLatin1Char(static_cast<char>('0' + n / 10)), QLatin1Char(static_cast<char>('0' + n % 10))};
        return QString(cifras, 2);
    };
    // The Spanish long time format, H:mm:ss.
    const QString texto_hora = hora.isValid() ? QString::number(hora.hour()) + QLatin1Char(':') + dos(hora.minute()) +
                                                    QLatin1Char(':') + dos(hora.second())
                                              : QString();
    const QString campos[] = {
        nombre_equipo(),
        nombre_usuario_windows(),
        estado().FicheroEmpresa,
        estado().UsuarioActual,
        formatea(momento.date()),
        texto_hora,
        accion + QLatin1Char(' ') + nombre + QLatin1Char(' ') + detalle,
    };
    QString texto;
    for (const QString& c : campos) {
        if (&c != campos) texto += QLatin1Char(';');
        texto += campo(c);
    }
    const QByteArray linea = a_ansi(texto + QLatin1StringView("\r\n"));

    const QString ruta = ruta_programa(QStringLiteral("LOG"));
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
