/*
 * Reads back what the program wrote, with tools outside the program, and hands the tests whole
 * numbers, a small tree or JSON rows. Amounts in text go through escalado, which works on the
 * digits and refuses what it cannot state exactly. XML is parsed in-process, while schemas,
 * workbooks and dBASE tables go to child processes whose failure comes back as a message. An empty
 * result therefore has to be checked by the caller together with its error text.
 */
#include "Lectores.h"

#include <QFile>
#include <QJsonDocument>
#include <QProcess>
#include <QRegularExpression>
#include <QXmlStreamReader>

namespace tarnex::pruebas::cuadre {

namespace {

// Whole units and the digits past the mark, kept as text so nothing is rounded on the way.
std::optional<qint64> escalado(const QString& texto, QChar decimal, int decimales) {
    QString t = texto.trimmed();
    if (t.isEmpty()) return std::nullopt;
    // The thousands mark is whichever of the two is not the decimal one: "1.234,50" read with a
    // comma becomes "1234,50".
    const QChar miles = decimal == QLatin1Char(',') ? QLatin1Char('.') : QLatin1Char(',');
    t.remove(miles);
    bool negativo = false;
    if (t.startsWith(QLatin1Char('-'))) {
        negativo = true;
        t.remove(0, 1);
    }
    const qsizetype p = t.indexOf(decimal);
    QString entero = p < 0 ? t : t.left(p);
    QString fraccion = p < 0 ? QString() : t.mid(p + 1);
    static const QRegularExpression digitos(QStringLiteral("^[0-9]*$"));
    // A lone sign or mark has no digits on either side and is refused, while ".5" passes as 0.50.
    if ((entero.isEmpty() && fraccion.isEmpty()) || !digitos.match(entero).hasMatch() ||
        !digitos.match(fraccion).hasMatch())
        return std::nullopt;
    while (fraccion.size() > decimales && fraccion.endsWith(QLatin1Char('0'))) fraccion.chop(1);
    // Zeros past the last place are dropped above, so "5.200000" at two places is 520; "1.005"
    // still has three digits here and gives nothing instead of a rounded amount.
    if (fraccion.size() > decimales) return std::nullopt;
    fraccion = fraccion.leftJustified(decimales, QLatin1Char('0'));
    qint64 escala = 1;
    for (int i = 0; i < decimales; ++i) escala *= 10;
    const qint64 v = (entero.isEmpty() ? 0 : entero.toLongLong()) * escala + fraccion.toLongLong();
    // The sign is applied at the end, as "-0,50" has a whole part of 0 that could not carry it:
    // the result is -50.
    return negativo ? -v : v;
}

QString python() {
    return QFile::exists(QStringLiteral("/usr/bin/python3")) ? QStringLiteral("/usr/bin/python3")
                                                             : QStringLiteral("python3");
}

// The script goes in with -c and the file's path as sys.argv[1]. It is given five minutes; a
// timeout or a nonzero exit gives an empty array with what Python wrote on its error output.
QJsonArray corre_python(const char* guion, const QString& fichero, QString* error) {
    QProcess p;
    p.start(python(), {QStringLiteral("-c"), QString::fromLatin1(guion), fichero});
    if (!p.waitForFinished(300000) || p.exitCode() != 0) {
        if (error) *error = QString::fromUtf8(p.readAllStandardError());
        return {};
    }
    return QJsonDocument::fromJson(p.readAllStandardOutput()).array();
}

}  // namespace

std::optional<qint64> centimos_de(const QString& texto, QChar decimal) {
    return escalado(texto, decimal, 2);
}

std::optional<qint64> unidades_de(const QString& texto, QChar decimal, int decimales) {
    return escalado(texto, decimal, decimales);
}

std::optional<qint64> centesimas_de(const QString& texto, QChar decimal) {
    return escalado(texto, decimal, 2);
}

std::optional<qint64> centimos_de_numero(double v) {
    // The reader's double is the nearest to a decimal text; printed with 6 places it is that text.
    return escalado(QString::number(v, 'f', 6), QLatin1Char('.'), 2);
}

const Nodo* Nodo::hijo(const QString& n) const {
    for (const auto& h : hijos)
        if (h->nombre == n) return h.get();
    return nullptr;
}

const Nodo* Nodo::en(const QString& ruta) const {
    const Nodo* n = this;
    for (const QString& parte : ruta.split(QLatin1Char('/'), Qt::SkipEmptyParts)) {
        n = n->hijo(parte);
        if (!n) return nullptr;
    }
    return n;
}

std::vector<const Nodo*> Nodo::todos(const QString& ruta) const {
    // Every element of each step, not only the first: repeated groups are walked whole.
    std::vector<const Nodo*> r{this};
    for (const QString& parte : ruta.split(QLatin1Char('/'), Qt::SkipEmptyParts)) {
        std::vector<const Nodo*> siguientes;
        for (const Nodo* n : r)
            for (const auto& h : n->hijos)
                if (h->nombre == parte) siguientes.push_back(h.get());
        r = std::move(siguientes);
    }
    return r;
}

QString Nodo::valor(const QString& ruta) const {
    const Nodo* n = en(ruta);
    return n ? n->texto.trimmed() : QString();
}

// The tree owns its elements from the root down, and `pila` holds plain pointers to those still
// open. The pointer is taken before the element is moved into its parent. Text is added piece by
// piece, since the reader may split it, and a file that breaks off half way gives nullptr, not a
// partial tree.
std::unique_ptr<Nodo> lee_xml(const QByteArray& bytes, QString* error) {
    QXmlStreamReader x(bytes);
    std::unique_ptr<Nodo> raiz;
    std::vector<Nodo*> pila;
    while (!x.atEnd()) {
        x.readNext();
        if (x.isStartElement()) {
            auto n = std::make_unique<Nodo>();
            n->nombre = x.name().toString();
            Nodo* p = n.get();
            if (pila.empty())
                raiz = std::move(n);
            else
                pila.back()->hijos.push_back(std::move(n));
            pila.push_back(p);
        } else if (x.isEndElement()) {
            if (!pila.empty()) pila.pop_back();
        } else if (x.isCharacters() && !pila.empty()) {
            pila.back()->texto += x.text();
        }
    }
    if (x.hasError()) {
        if (error) *error = x.errorString();
        return nullptr;
    }
    return raiz;
}

std::map<QString, QString> rechazados_por_esquema(const QString& esquema, const QStringList& ficheros) {
    std::map<QString, QString> r;
    // A few hundred names per run keep the command line short.
    for (qsizetype i = 0; i < ficheros.size(); i += 200) {
        const QStringList parte = ficheros.mid(i, 200);
        QProcess p;
        p.start(QStringLiteral("xmllint"),
                QStringList{QStringLiteral("--nonet"), QStringLiteral("--noout"), QStringLiteral("--schema"), esquema} +
                    parte);
        if (!p.waitForFinished(600000)) {
            // A run that does not start or does not end within ten minutes counts against every
            // file in it, so it cannot pass for a clean result.
            for (const QString& f : parte) r[f] = QStringLiteral("xmllint did not end");
            continue;
        }
        const QString salida = QString::fromUtf8(p.readAllStandardError());
        // Each message is given to the file whose path begins the line. The "validates" lines are
        // skipped, and a refused file gathers all its messages.
        for (const QString& linea : salida.split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
            for (const QString& f : parte) {
                if (!linea.startsWith(f)) continue;
                if (linea == f + QStringLiteral(" validates")) break;
                r[f] += linea + QLatin1Char('\n');
                break;
            }
        }
    }
    return r;
}

// JSON has no dates, so date cells come back as ISO text. A failure of the script gives an empty
// array and its message.
QJsonArray lee_xlsx(const QString& fichero, QString* error) {
    static const char* guion =
        "import sys, json, datetime, openpyxl\n"
        "ws = openpyxl.load_workbook(sys.argv[1]).worksheets[0]\n"
        "def v(x):\n"
        "    return x.date().isoformat() if isinstance(x, datetime.datetime) else x\n"
        "print(json.dumps([[v(c.value) for c in r] for r in ws.iter_rows()]))\n";
    return corre_python(guion, fichero, error);
}

// Decoding is strict: a byte that does not belong to the table's character set ends the script
// with an error instead of being replaced. Dates come back as ISO text.
QJsonArray lee_dbf(const QString& fichero, QString* error) {
    static const char* guion =
        "import sys, json, dbfread\n"
        "t = dbfread.DBF(sys.argv[1], char_decode_errors='strict')\n"
        "print(json.dumps([{k: (v.isoformat() if hasattr(v, 'isoformat') else v) for k, v in r.items()} "
        "for r in t]))\n";
    return corre_python(guion, fichero, error);
}

}  // namespace tarnex::pruebas::cuadre
