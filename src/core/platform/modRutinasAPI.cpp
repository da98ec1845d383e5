/*
 * Gives the program its desktop, INI file, file search, drive, printing and font services on top
 * of Qt. Names that must reach the disk first pass through ruta_local, which makes them absolute
 * paths inside the program folder. Opening a target runs in two stages: destino_escritorio judges
 * it and yields a URL, nothing or an exception, and abre_asociado turns that into a desktop call,
 * silence or an error message. INI reading and writing share the same line parsers, so both agree
 * on what a section and a key are. Two replaceable functions, kept in static storage, stand in for
 * the desktop opener and the start of a new instance.
 */
#include "core/platform/modRutinasAPI.h"

#include "core/base/ErrorTarnex.h"
#include "core/codec/Ansi.h"
#include "core/base/EstadoPrograma.h"
#include "core/text/Formato.h"
#include "core/text/MensajesEstandar.h"
#include "core/widgets/Impresora.h"

#include <QCoreApplication>
#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QPixmap>
#include <QProcess>
#include <QRegularExpression>
#include <QSaveFile>
#include <QScreen>
#include <QStorageInfo>
#include <QSysInfo>
#include <QThread>
#include <QToolBar>
#include <QWidget>

namespace tarnex {

namespace {

constexpr long kErrorImpresora = 482;

// A name as the program's callers write it ("HISTORIAL\x.ini", "3OF9.TTF") made an absolute path.
QString ruta_local(const QString& nombre) {
    // Qt takes "\" as an ordinary character outside Windows, so the separators are changed before
    // the path is resolved.
    QString t = nombre;
    t.replace(QLatin1Char('\\'), QLatin1Char('/'));
    return ruta_programa(t);
}

// Holds the installed opener; empty means QDesktopServices. The static inside the function is
// built on first use, so setting it does not depend on the initialization order of other files.
std::function<bool(const QUrl&)>& apertura() {
    static std::function<bool(const QUrl&)> f;
    return f;
}

// Kinds of file the desktop may open: documents, pictures, sound and video. Nothing that runs.
bool es_documento(const QString& extension) {
    static const QStringList tipos = {"pdf",  "txt",  "csv",  "log",  "xml", "json", "htm", "html",
                                      "rtf",  "doc",  "docx", "odt",  "ods", "odp",  "xls", "xlsx",
                                      "ppt",  "pptx", "jpg",  "jpeg", "png", "gif",  "bmp", "tif",
                                      "tiff", "svg",  "webp", "mp3",  "wav", "mp4",  "avi", "wmv",
                                      "mpg",  "mpeg", "mov",  "mkv",  "zip", "7z"};
    // The list is in lower case and without dots, so an extension must come without its dot; "PDF"
    // is found as "pdf".
    return tipos.contains(extension.toLower());
}

// Being noreturn, it can end a branch of destino_escritorio that has no value to return.
[[noreturn]] void rechaza(const QString& destino) {
    throw ErrorTarnex(errores::ArgumentoNoValido,
                      QStringLiteral("No se puede abrir \"%1\" desde el programa: solo se abren "
                                     "documentos, carpetas y direcciones web o de correo")
                          .arg(destino));
}

// --- INI files ---

QStringList lee_lineas(const QString& ruta) {
    QFile f(ruta);
    if (!f.open(QIODevice::ReadOnly)) return {};
    QStringList lineas = de_ansi(f.readAll()).split(QLatin1Char('\n'));
    for (QString& l : lineas) {
        if (l.endsWith(QLatin1Char('\r'))) l.chop(1);
    }
    // Text that ends in a line break splits into one empty piece too many: "a", "b", "" for two
    // lines. Dropping it keeps escribe_ini, which adds the final break itself, from growing the
    // file by a blank line at each write.
    if (!lineas.isEmpty() && lineas.last().isEmpty()) lineas.removeLast();
    return lineas;
}

// Gives the name inside the brackets, so "[ Datos ]" yields "Datos"; without a closing bracket the
// rest of the line is the name. "[]" is still a section, with an empty name, which differs from no
// value.
std::optional<QString> seccion_de(const QString& linea) {
    const QString t = linea.trimmed();
    if (!t.startsWith(QLatin1Char('['))) return std::nullopt;
    const qsizetype fin = t.indexOf(QLatin1Char(']'));
    return (fin < 0 ? t.mid(1) : t.mid(1, fin - 1)).trimmed();
}

// Key and value of a "key=value" line.
std::optional<std::pair<QString, QString>> clave_de(const QString& linea) {
    const QString t = linea.trimmed();
    if (t.isEmpty() || t.startsWith(QLatin1Char(';')) || t.startsWith(QLatin1Char('[')))
        return std::nullopt;
    // Only the first "=" separates, so "ruta=a=b" has the key "ruta" and the value "a=b". Quotes
    // stay in the value here; lee_ini removes them.
    const qsizetype igual = t.indexOf(QLatin1Char('='));
    if (igual < 0) return std::nullopt;
    return std::pair{t.left(igual).trimmed(), t.mid(igual + 1).trimmed()};
}

bool mismo_nombre(const QString& a, const QString& b) {
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

// A mail address without the query parts that would make the mail program attach a file
// ("attach", "attachment", "Attach%6Dent", ...): a link from a record or a file must not send
// the user's files away. Parts are told apart by "&" and by ";", as some mail programs also
// split on it; the rest of the address is kept as written.
QUrl sin_adjuntos(const QUrl& url) {
    if (!url.hasQuery()) return url;
    // The encoded form keeps a "%26" inside a value apart from a real "&", so the split below cuts
    // only at true separators.
    const QString consulta = url.query(QUrl::FullyEncoded);
    static const QRegularExpression separador(QStringLiteral("[&;]"));
    QString resultado;
    QChar separacion;   // the separator written before the part, kept as it was
    qsizetype inicio = 0;
    while (true) {
        const auto m = separador.match(consulta, inicio);
        const qsizetype fin = m.hasMatch() ? m.capturedStart() : consulta.size();
        const QString parte = consulta.mid(inicio, fin - inicio);
        // The key is decoded before the test, so "Attach%6Dent" is seen as "Attachment". A part
        // without "=" is taken whole as the key, since left(-1) returns the full text.
        const QString clave =
            QUrl::fromPercentEncoding(parte.left(parte.indexOf(QLatin1Char('='))).toUtf8())
                .trimmed();
        // A dropped part takes its preceding separator with it: "subject=Hola&attach=x;body=y"
        // becomes "subject=Hola;body=y". The first part kept gets no separator in front.
        if (!clave.contains(QLatin1StringView("attach"), Qt::CaseInsensitive)) {
            if (!resultado.isEmpty()) resultado += separacion;
            resultado += parte;
        }
        if (!m.hasMatch()) break;
        separacion = consulta.at(fin);
        inicio = fin + 1;
    }
    // A null query also removes the "?", which an empty but non-null one would leave at the end of
    // the address.
    QUrl limpia = url;
    if (resultado.isEmpty())
        limpia.setQuery(QString());
    else
        limpia.setQuery(resultado);
    return limpia;
}

}  // namespace

void espera(qint32 milisegundos) {
    // A negative number cast to unsigned would become an enormous wait, so zero and below return
    // at once.
    if (milisegundos > 0) QThread::msleep(static_cast<unsigned long>(milisegundos));
}

std::optional<QUrl> destino_escritorio(const QString& destino) {
    const QString t = destino.trimmed();
    if (t.isEmpty()) return std::nullopt;
    // Two letters or more before ":" make a scheme; one is a drive letter.
    static const QRegularExpression esquema(QStringLiteral("^([A-Za-z][A-Za-z0-9+.-]+):"));
    // "C:\datos" has a single letter before the colon, does not match and goes on to the file
    // test. Schemes outside the three accepted ones, "file:" included, end in rechaza, as does an
    // address that QUrl finds invalid.
    if (const auto m = esquema.match(t); m.hasMatch()) {
        const QString e = m.captured(1).toLower();
        if (e == u"http" || e == u"https" || e == u"mailto") {
            const QUrl url(t, QUrl::TolerantMode);
            if (url.isValid()) return e == u"mailto" ? sin_adjuntos(url) : url;
        }
        rechaza(t);
    }
    if (t.startsWith(QLatin1StringView("www."), Qt::CaseInsensitive)) {
        const QUrl url(QStringLiteral("http://") + t, QUrl::TolerantMode);
        if (url.isValid()) return url;
        rechaza(t);
    }
    const QFileInfo info(ruta_local(t));
    if (!info.exists()) return std::nullopt;
    // suffix() is what follows the last dot, so "factura.pdf.exe" is judged as "exe" and refused.
    if (info.isDir() || (info.isFile() && es_documento(info.suffix())))
        return QUrl::fromLocalFile(info.absoluteFilePath());
    rechaza(t);
}

void fija_apertura_escritorio(std::function<bool(const QUrl&)> abre) {
    apertura() = std::move(abre);
}

bool abre_asociado(const QString& destino, const QString& verbo) {
    try {
        const QString v = verbo.trimmed();
        if (!v.isEmpty() && !mismo_nombre(v, QStringLiteral("open")) &&
            !mismo_nombre(v, QStringLiteral("explore"))) {
            throw ErrorTarnex(errores::ArgumentoNoValido,
                              QStringLiteral("La acción \"%1\" no está disponible").arg(verbo));
        }
        // A refusal leaves here as an exception and is shown below; a missing target comes back
        // without a value and gives false with no message.
        const auto url = destino_escritorio(destino);
        if (!url) return false;
        return apertura() ? apertura()(*url) : QDesktopServices::openUrl(*url);
    } catch (const ErrorTarnex& e) {
        muestra_error(e);
        return false;
    }
}

void abre_asociado_parametros(const QString& programa, const QString& /*verbo*/,
                              const QString& parametros) {
    try {
        // A bare name is looked for in the program folder first, then on the system's path.
        QString ruta = programa.trimmed();
        const QString local = ruta_local(ruta);
        // A name with a separator is resolved in the program folder whether or not it exists
        // there. A bare name is replaced only when that folder has such a file; otherwise it stays
        // bare, which lets QProcess search the system's path.
        if (ruta.contains(QLatin1Char('/')) || ruta.contains(QLatin1Char('\\')) ||
            QFileInfo(local).isFile())
            ruta = local;
        // The empty name is tested first, so QProcess is not called for it.
        if (ruta.isEmpty() || !QProcess::startDetached(ruta, QProcess::splitCommand(parametros))) {
            throw ErrorTarnex(errores::ArchivoNoEncontrado,
                              QStringLiteral("No se ha podido ejecutar \"%1\"").arg(programa));
        }
    } catch (const ErrorTarnex& e) {
        muestra_error(e);
    }
}

namespace {
// Same pattern as apertura(): an empty function means that the real start is used.
std::function<void()>& arranque_instancia() {
    static std::function<void()> f;
    return f;
}
}  // namespace

void fija_nueva_instancia(std::function<void()> arranca) { arranque_instancia() = std::move(arranca); }

void abre_nueva_instancia() {
    if (arranque_instancia()) {
        arranque_instancia()();
        return;
    }
    if (!QProcess::startDetached(QCoreApplication::applicationFilePath(), {})) {
        muestra_error(errores::ArchivoNoEncontrado,
                      QStringLiteral("No se ha podido abrir otra ventana del programa"));
    }
}

QString lee_ini(const QString& fichero, const QString& seccion, const QString& clave,
                const QString& defecto) {
    bool dentro = false;
    for (const QString& linea : lee_lineas(ruta_local(fichero))) {
        if (const auto s = seccion_de(linea)) {
            // Each header switches the state on or off, so a section that appears twice is read in
            // both places and the first matching key wins.
            dentro = mismo_nombre(*s, seccion);
            continue;
        }
        if (!dentro) continue;
        const auto kv = clave_de(linea);
        if (!kv || !mismo_nombre(kv->first, clave)) continue;
        QString valor = kv->second;
        // The size test keeps a lone quote from counting as a pair. Quotes that differ at the two
        // ends stay in the value.
        if (valor.size() >= 2 && (valor.front() == u'"' || valor.front() == u'\'') &&
            valor.back() == valor.front())
            valor = valor.mid(1, valor.size() - 2);
        // The cut comes after the quotes are removed, so they do not count towards the 254
        // characters. The search ends at this first match even when its value is empty and a later
        // duplicate has one.
        valor.truncate(254);
        return valor.isEmpty() ? defecto : valor;
    }
    return defecto;
}

void escribe_ini(const QString& fichero, const QString& seccion, const QString& clave,
                 const QString& valor) {
    const QString ruta = ruta_local(fichero);
    QStringList lineas = lee_lineas(ruta);
    // One key stays one line.
    QString v = valor;
    // A line break inside the value would start a new line, which a later read could take for
    // another key or a section.
    v.replace(QLatin1Char('\r'), QLatin1Char(' ')).replace(QLatin1Char('\n'), QLatin1Char(' '));
    const QString nueva = clave + QLatin1Char('=') + v;

    qsizetype inicio = -1;
    for (qsizetype i = 0; i < lineas.size() && inicio < 0; ++i) {
        if (const auto s = seccion_de(lineas[i]); s && mismo_nombre(*s, seccion)) inicio = i;
    }
    if (inicio < 0) {
        lineas << QLatin1Char('[') + seccion + QLatin1Char(']') << nueva;
    } else {
        // With "[A]", "x=1", "", "[B]", a new key of A goes in at index 2, right after "x=1", so
        // the blank line still separates the sections.
        qsizetype ultima = inicio;  // last non-blank line of the section
        bool hecho = false;
        for (qsizetype i = inicio + 1; i < lineas.size(); ++i) {
            if (seccion_de(lineas[i])) break;
            if (!lineas[i].trimmed().isEmpty()) ultima = i;
            if (const auto kv = clave_de(lineas[i]); kv && mismo_nombre(kv->first, clave)) {
                // Only the first match is replaced, the same one that lee_ini returns. The line
                // takes the caller's spelling of the key.
                lineas[i] = nueva;
                hecho = true;
                break;
            }
        }
        if (!hecho) lineas.insert(ultima + 1, nueva);
    }

    // QSaveFile writes to a temporary file and replaces the real one at commit, so a failed write
    // leaves the previous INI file as it was.
    QSaveFile f(ruta);
    if (!f.open(QIODevice::WriteOnly) ||
        f.write(a_ansi(lineas.join(QLatin1StringView("\r\n")) + QLatin1StringView("\r\n"))) < 0 ||
        !f.commit()) {
        throw ErrorTarnex(errores::ErrorEntradaSalida,
                          QStringLiteral("No se ha podido escribir el fichero \"%1\": %2")
                              .arg(QDir::toNativeSeparators(ruta), f.errorString()));
    }
}

QString busca_fichero(const QString& patron) {
    const QString ruta = ruta_local(patron);
    const qsizetype barra = ruta.lastIndexOf(QLatin1Char('/'));
    const QString carpeta = ruta.left(barra + 1);
    QString nombre = ruta.mid(barra + 1);
    if (nombre.isEmpty()) return {};
    // Without wildcards the file is tested directly. Hidden files are left out to match the
    // listing below, which skips them by default.
    if (!nombre.contains(QLatin1Char('*')) && !nombre.contains(QLatin1Char('?'))) {
        const QFileInfo info(ruta);
        return info.isFile() && !info.isHidden() ? info.fileName() : QString();
    }
    // As on Windows, "x*.*" also takes names without extension.
    if (nombre.endsWith(QLatin1StringView("*.*"))) nombre.chop(2);
    // In a Qt name filter "[" opens a character set; "[[]" stands for the bracket itself, so
    // "a[1]*" is searched as "a[[]1]*".
    nombre.replace(QLatin1Char('['), QStringLiteral("[[]"));
    const QStringList hallados = QDir(carpeta).entryList({nombre}, QDir::Files, QDir::Name);
    return hallados.isEmpty() ? QString() : hallados.first();
}

bool existe_archivo(const QString& ruta) {
    if (ruta.trimmed().isEmpty()) return false;
    const QFileInfo info(ruta_local(ruta));
    return info.exists() && !info.isDir();
}

QString nombre_sin_extension(const QString& ruta) {
    // Without a separator both searches give -1, and barra + 1 is then 0: the whole text is the
    // name. Only the last extension goes, so "copia.tar.gz" gives "copia.tar".
    const qsizetype barra =
        std::max(ruta.lastIndexOf(QLatin1Char('\\')), ruta.lastIndexOf(QLatin1Char('/')));
    const QString nombre = ruta.mid(barra + 1);
    const qsizetype punto = nombre.lastIndexOf(QLatin1Char('.'));
    return punto < 0 ? nombre : nombre.left(punto);
}

QString tipo_unidad(const QString& ruta) {
    int tipo = 1;  // no such place
    QFileInfo info(ruta_local(ruta));
    // The drive of a path not made yet is the drive of its nearest existing folder.
    while (!info.exists() && !info.isRoot() && info.absolutePath() != info.absoluteFilePath())
        info = QFileInfo(info.absolutePath());
    const QStorageInfo unidad(info.absoluteFilePath());
    if (info.exists() && unidad.isValid()) {
        static const QList<QByteArray> red = {
            "nfs", "nfs4",  "cifs", "smb3",      "smbfs",          "sshfs", "fuse.sshfs", "9p",
            "afs", "ncpfs", "ceph", "glusterfs", "fuse.glusterfs", "davfs", "fuse.davfs2"};
        const QByteArray sistema = unidad.fileSystemType().toLower();
        const QByteArray dispositivo = unidad.device();
        const QString raiz = unidad.rootPath();
        // The first match decides: a network share mounted under "/media/" is 4, not 2. A device
        // that starts with two slashes marks a share whose file system is not in the list.
        if (!unidad.isReady())
            tipo = 0;
        else if (red.contains(sistema) || dispositivo.startsWith("//") ||
                 dispositivo.startsWith("\\\\"))
            tipo = 4;
        else if (sistema == "iso9660" || sistema == "udf")
            tipo = 5;
        else if (sistema == "tmpfs" || sistema == "ramfs")
            tipo = 6;
        else if (raiz.startsWith(QLatin1StringView("/media/")) ||
                 raiz.startsWith(QLatin1StringView("/run/media/")))
            tipo = 2;
        else
            tipo = 3;
    }
    return formatea(tipo, std::nullopt, 3);
}

void imprime_pantalla() {
    if (!hay_impresoras()) {
        aviso_sin_impresora();
        return;
    }
    try {
        QScreen* pantalla = QGuiApplication::primaryScreen();
        // Without a screen the picture is null and the throw below comes before pantalla is used
        // again.
        const QPixmap imagen = pantalla ? pantalla->grabWindow(0) : QPixmap();
        if (imagen.isNull())
            throw ErrorTarnex(kErrorImpresora,
                              QStringLiteral("No se ha podido copiar la pantalla"));
        // At its own size: screen inches become paper inches.
        imprime_imagen(imagen, pantalla->logicalDotsPerInch(), QStringLiteral("Pantalla"));
    } catch (const ErrorTarnex& e) {
        muestra_error(e);
    }
}

bool instala_fuente(const QString& /*nombre_fuente*/, const QString& fichero, bool /*directo*/) {
    // The font database needs a GUI application; under a plain QCoreApplication the answer is
    // false.
    if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance())) return false;
    const QString ruta = ruta_local(fichero);
    if (!QFileInfo(ruta).isFile()) return false;
    const int id = QFontDatabase::addApplicationFont(ruta);
    if (id < 0) return false;
    // The families can be counted only once the font is registered, so a file with another count
    // is unregistered again.
    if (QFontDatabase::applicationFontFamilies(id).size() != 1) {
        QFontDatabase::removeApplicationFont(id);
        return false;
    }
    return true;
}

bool fuente_barra_herramientas(QWidget* ventana, const QFont& fuente) {
    if (!ventana) return false;
    // The search stays among direct children, so a toolbar inside a nested widget is not taken for
    // the window's own.
    QWidget* destino = ventana->findChild<QToolBar*>(QString(), Qt::FindDirectChildrenOnly);
    if (!destino) destino = ventana;
    QFont f = fuente;
    // A font sized in pixels reports -1 points and keeps its size; 10.5 points become 11.
    if (f.pointSizeF() > 0) f.setPointSize(qRound(f.pointSizeF()));
    destino->setFont(f);
    destino->updateGeometry();
    return true;
}

}  // namespace tarnex
