/*
 * Reads HTML renderings back so that tests can check them, and records what the preview window was
 * asked to show. `bloques` takes the lines of a rendering and gives blocks with positions, which
 * `busca` searches by content. `textos_python` reads a written file with another parser, so an
 * error in our own reading can't hide one in the writing.
 */
#include "LecturaHtml.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QProcess>
#include <QRegularExpression>
#include <QUrl>
#include <gtest/gtest.h>

namespace tarnex::pruebas {

// The blocks of a rendering, in order: the opening line, the content, and the position.
std::vector<Bloque> bloques(const QStringList& l) {
    // LEFT must come before TOP with exactly this spacing. Without a match the captures are empty
    // and the block gets position 0, 0.
    static const QRegularExpression pos(
        QStringLiteral("LEFT: ([-0-9.]+) cm; POSITION: absolute; TOP: ([-0-9.]+) cm"));
    std::vector<Bloque> r;
    for (qsizetype i = 0; i < l.size(); ++i) {
        if (!l[i].startsWith(QStringLiteral("<font face="))) continue;
        Bloque b;
        b.apertura = l[i];
        const auto m = pos.match(l[i]);
        b.izquierda = m.captured(1).toDouble();
        b.arriba = m.captured(2).toDouble();
        // The content is taken from the next line alone, up to its first closing div. An opening
        // on the last line leaves it empty.
        if (i + 1 < l.size()) {
            const QString s = l[i + 1];
            const qsizetype fin = s.indexOf(QStringLiteral("</div>"));
            b.contenido = fin >= 0 ? s.left(fin) : s;
        }
        r.push_back(b);
    }
    return r;
}

const Bloque* busca(const std::vector<Bloque>& b, const QString& contenido) {
    // The first match wins. The pointer refers into `b`, so it is valid only while that vector
    // lives.
    for (const Bloque& x : b)
        if (x.contenido == contenido) return &x;
    return nullptr;
}

// An independent reader: Python's html.parser gives the text of every block of the file.
QStringList textos_python(const QString& fichero) {
    // Text counts only inside a div. `newline=''` keeps the CR LF pairs as written, and the final
    // strip removes them from the ends of each text.
    static const char* guion = R"(
import sys, json, html.parser
class P(html.parser.HTMLParser):
    def __init__(s):
        super().__init__(convert_charrefs=True); s.b = []; s.d = 0
    def handle_starttag(s, t, a):
        if t == 'div': s.d += 1; s.b.append('')
    def handle_endtag(s, t):
        if t == 'div': s.d -= 1
    def handle_data(s, x):
        if s.d > 0: s.b[-1] += x
p = P(); p.feed(open(sys.argv[1], encoding='cp1252', newline='').read())
print(json.dumps([x.strip('\r\n') for x in p.b]))
)";
    QProcess py;
    py.start(QStringLiteral("python3"), {QStringLiteral("-c"), QString::fromUtf8(guion), fichero});
    EXPECT_TRUE(py.waitForFinished(60000));
    const QByteArray salida = py.readAllStandardOutput();
    EXPECT_EQ(py.exitCode(), 0) << py.readAllStandardError().toStdString();
    QStringList r;
    // If Python fails, its output is not a JSON array and the list comes back empty.
    for (const QJsonValue& v : QJsonDocument::fromJson(salida).array()) r << v.toString();
    return r;
}

NavegadorGrabado::NavegadorGrabado() {
    auto* b = new QObject(this);
    b->setObjectName(QStringLiteral("brwWebBrowser"));
}

// Returns at once, without an event loop, so the caller is not blocked. The static lists grow
// across windows until a test clears them.
int NavegadorGrabado::exec() {
    titulos << windowTitle();
    direcciones << findChild<QObject*>(QStringLiteral("brwWebBrowser"))
                       ->property("url")
                       .toUrl()
                       .toLocalFile();
    return 0;
}

}  // namespace tarnex::pruebas
