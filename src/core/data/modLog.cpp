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
