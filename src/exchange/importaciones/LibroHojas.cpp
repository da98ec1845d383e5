#include "exchange/importaciones/LibroHojas.h"

#include "core/base/ErrorTarnex.h"
#include "core/data/ErroresDatos.h"

#include <QDate>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QSet>
#include <QXmlStreamReader>
#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>
#include <exception>
#include <freexl.h>
#include <future>
#include <libxml/parser.h>
#include <memory>
#include <string>
#include <string_view>
#include <zip.h>

namespace tarnex {

namespace {

[[noreturn]] void ilegible(const QString& fichero, const QString& motivo) {
    throw ErrorTarnex(errores::ConversionDatos,
                      QStringLiteral("No se puede leer el libro '%1': %2").arg(QFileInfo(fichero).fileName(), motivo));
}

// Significant digits of the shortest text that reads back as `v`.
int cifras_significativas(double v) {
    char buf[64];
    const auto [fin, ec] = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::scientific);
    if (ec != std::errc()) return 99;
    int n = 0;
    for (const char* c = buf; c != fin && *c != 'e'; ++c) n += *c >= '0' && *c <= '9';
    return n;
}

QString texto_numero(double v) {
    if (std::isfinite(v) && v == std::floor(v) && std::fabs(v) < 1e15)
        return QString::number(static_cast<qlonglong>(v));
    // Fifteen significant digits without exponent straight from the standard library, as Qt's
    // general form writes them. A value of 16 or 17 digits may stand half-way, where the two
    // round differently, and the exponent forms differ: those are left to Qt.
    if (std::isfinite(v) && cifras_significativas(v) <= 15) {
        char buf[64];
        const auto [fin, ec] = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::general, 15);
        if (ec == std::errc() && !std::memchr(buf, 'e', static_cast<std::size_t>(fin - buf))) {
            for (char* c = buf; c != fin; ++c)
                if (*c == '.') *c = ',';
            return QString::fromLatin1(buf, static_cast<qsizetype>(fin - buf));
        }
    }
    QString t = QString::number(v, 'g', 15);
    t.replace(QLatin1Char('.'), QLatin1Char(','));
    return t;
}

QString texto_fecha_serie(double serie) {
    return QDate(1899, 12, 30).addDays(static_cast<qint64>(std::floor(serie))).toString(QStringLiteral("dd/MM/yyyy"));
}

QString fuera_de_limites(qint64 fila, qint64 columna) {
    if (fila > MaxFilasHoja || columna > MaxColumnasHoja)
        return QStringLiteral("la hoja pasa de %1 filas o %2 columnas").arg(MaxFilasHoja).arg(MaxColumnasHoja);
    return {};
}

void comprueba_limites(const QString& fichero, qint64 fila, qint64 columna) {
    const QString motivo = fuera_de_limites(fila, columna);
    if (!motivo.isEmpty()) ilegible(fichero, motivo);
}

QString demasiadas_celdas(const QString& fichero) {
    return QStringLiteral("El libro '%1' tiene demasiadas celdas: una hoja puede tener como mucho %2.")
        .arg(QFileInfo(fichero).fileName())
        .arg(MaxCeldasHoja);
}

QString demasiados_textos(const QString& fichero) {
    return QStringLiteral("El libro '%1' tiene demasiados textos compartidos: puede tener como mucho %2.")
        .arg(QFileInfo(fichero).fileName())
        .arg(MaxTextosCompartidos);
}

[[noreturn]] void excedido(const QString& mensaje) {
    throw ErrorTarnex(errores::ConversionDatos, mensaje);
}

// ---- .xlsx

struct Zip {
    zip_t* z = nullptr;
    ~Zip() {
        if (z) zip_discard(z);
    }
};

using FicheroZip = std::unique_ptr<zip_file_t, int (*)(zip_file_t*)>;

// One part of the archive opened for reading; none when an optional part is missing.
FicheroZip abre_parte(const Zip& zip, const QString& fichero, const QString& nombre, bool obligatoria) {
    const zip_int64_t i = zip_name_locate(zip.z, nombre.toUtf8().constData(), 0);
    if (i < 0) {
        if (obligatoria) ilegible(fichero, QStringLiteral("le falta '%1'").arg(nombre));
        return {nullptr, zip_fclose};
    }
    zip_stat_t st;
    zip_stat_init(&st);
    if (zip_stat_index(zip.z, i, 0, &st) == 0 && (st.valid & ZIP_STAT_SIZE) &&
        st.size > static_cast<zip_uint64_t>(MaxBytesParte))
        ilegible(fichero, QStringLiteral("'%1' es demasiado grande").arg(nombre));
    FicheroZip f(zip_fopen_index(zip.z, i, 0), zip_fclose);
    if (!f) ilegible(fichero, QStringLiteral("no se puede abrir '%1'").arg(nombre));
    return f;
}

// The next block of an open part: its length, 0 at the end. `leidos` counts the part's unzipped
// bytes, refused beyond the cap whatever the archive's header says.
qint64 bloque(const FicheroZip& f, char* buf, std::size_t tamano, qint64& leidos, const QString& fichero,
              const QString& nombre) {
    const zip_int64_t n = zip_fread(f.get(), buf, tamano);
    if (n < 0) ilegible(fichero, QStringLiteral("'%1' está dañado").arg(nombre));
    if (leidos + n > MaxBytesParte) ilegible(fichero, QStringLiteral("'%1' es demasiado grande").arg(nombre));
    leidos += n;
    return n;
}

// One small part of the archive, whole.
QByteArray parte(const Zip& zip, const QString& fichero, const QString& nombre, bool obligatoria = true) {
    const FicheroZip f = abre_parte(zip, fichero, nombre, obligatoria);
    QByteArray r;
    if (!f) return r;
    char buf[65536];
    qint64 leidos = 0;
    while (const qint64 n = bloque(f, buf, sizeof buf, leidos, fichero, nombre)) r.append(buf, n);
    return r;
}

// A large part (a sheet, the shared strings) is walked by libxml2's SAX parser as it is unzipped,
// never held whole: the sheets of a large workbook are read several times faster than through
// QXmlStreamReader. Callbacks cannot throw through the parser: they stop it with the fault.
struct PaseXml {
    xmlParserCtxtPtr ctxt = nullptr;
    QString fichero;
    QString nombre;  // the part
    QString fallo;
    QString exceso;  // a cap passed: the whole message
    void para(const QString& motivo) {
        if (fallo.isEmpty()) fallo = motivo;
        xmlStopParser(ctxt);
    }
    void excede(const QString& mensaje) {
        if (exceso.isEmpty()) exceso = mensaje;
        xmlStopParser(ctxt);
    }
    // An element where only text may be.
    void danado() { para(QStringLiteral("'%1' está dañado").arg(nombre)); }
};

void sin_avisos(void*, xmlErrorPtr) {
    // Faults are read from the parser afterwards; nothing goes to the console.
}

// Walks the part `nombre` with `sax`, whose callbacks get `pase`. A missing or empty optional part
// gives false without a walk.
bool recorre_parte(const Zip& zip, const QString& fichero, const QString& nombre, xmlSAXHandler& sax,
                   PaseXml& pase, bool obligatoria) {
    const FicheroZip f = abre_parte(zip, fichero, nombre, obligatoria);
    if (!f) return false;
    sax.initialized = XML_SAX2_MAGIC;
    sax.serror = sin_avisos;
    std::vector<char> buf(1 << 18);
    qint64 leidos = 0;
    qint64 n = bloque(f, buf.data(), buf.size(), leidos, fichero, nombre);
    if (n == 0 && !obligatoria) return false;
    xmlInitParser();
    std::unique_ptr<xmlParserCtxt, void (*)(xmlParserCtxtPtr)> ctxt(
        xmlCreatePushParserCtxt(&sax, &pase, buf.data(), static_cast<int>(n), nullptr), xmlFreeParserCtxt);
    if (!ctxt) ilegible(fichero, QStringLiteral("no se puede leer '%1'").arg(nombre));
    // Nothing from the network; no entity is expanded.
    xmlCtxtUseOptions(ctxt.get(), XML_PARSE_NONET);
    pase.ctxt = ctxt.get();
    pase.fichero = fichero;
    pase.nombre = nombre;
    const auto comprueba = [&] {
        if (!pase.exceso.isEmpty()) excedido(pase.exceso);
        if (!pase.fallo.isEmpty()) ilegible(fichero, pase.fallo);
        if (!ctxt->wellFormed || !ctxt->nsWellFormed) {
            const xmlError* e = xmlCtxtGetLastError(ctxt.get());
            ilegible(fichero, QStringLiteral("'%1' está dañado (línea %2)").arg(nombre).arg(e ? e->line : 0));
        }
    };
    comprueba();
    do {
        n = bloque(f, buf.data(), buf.size(), leidos, fichero, nombre);
        xmlParseChunk(ctxt.get(), buf.data(), static_cast<int>(n), n == 0);
        comprueba();
    } while (n > 0);
    return true;
}

bool es(const xmlChar* nombre, const char* literal) {
    for (; *literal; ++nombre, ++literal)
        if (*nombre != static_cast<xmlChar>(*literal)) return false;
    return !*nombre;
}

// The value of the unprefixed attribute `nombre` of a start tag, empty when it has none. SAX2 gives
// five pointers an attribute: local name, prefix, namespace, start and end of the value.
std::string_view atributo(const xmlChar** atributos, int n, const char* nombre) {
    for (int i = 0; i < n; ++i, atributos += 5)
        if (!atributos[1] && es(atributos[0], nombre))
            return {reinterpret_cast<const char*>(atributos[3]), static_cast<std::size_t>(atributos[4] - atributos[3])};
    return {};
}

// Numbers of the sheet read as QString's conversions read them (0 when they fail): plain forms
// directly, anything else through QString.
template <typename T>
T entero(std::string_view t) {
    constexpr std::size_t cifras = sizeof(T) >= 8 ? 18 : 9;
    if (t.empty()) return 0;
    if (t.size() <= cifras) {
        T v = 0;
        bool bien = true;
        for (char c : t) {
            if (c < '0' || c > '9') {
                bien = false;
                break;
            }
            v = v * 10 + (c - '0');
        }
        if (bien) return v;
    }
    const QString q = QString::fromUtf8(t.data(), static_cast<qsizetype>(t.size()));
    if constexpr (sizeof(T) >= 8)
        return q.toLongLong();
    else
        return q.toInt();
}

// "-12.5e3": an optional minus, digits, an optional fraction and an optional exponent.
bool decimal_simple(std::string_view t) {
    std::size_t i = 0;
    const auto cifras = [&] {
        const std::size_t desde = i;
        while (i < t.size() && t[i] >= '0' && t[i] <= '9') ++i;
        return i > desde;
    };
    if (i < t.size() && t[i] == '-') ++i;
    if (!cifras()) return false;
    if (i < t.size() && t[i] == '.') {
        ++i;
        if (!cifras()) return false;
    }
    if (i < t.size() && (t[i] == 'e' || t[i] == 'E')) {
        ++i;
        if (i < t.size() && (t[i] == '+' || t[i] == '-')) ++i;
        if (!cifras()) return false;
    }
    return i == t.size();
}

double numero(std::string_view t) {
    if (decimal_simple(t)) {
        double v = 0;
        const auto [fin, ec] = std::from_chars(t.data(), t.data() + t.size(), v);
        if (ec == std::errc() && fin == t.data() + t.size()) return v;
    }
    return QString::fromUtf8(t.data(), static_cast<qsizetype>(t.size())).toDouble();
}

void abre_zip(Zip& zip, const QString& fichero) {
    int error = 0;
    zip.z = zip_open(QFile::encodeName(fichero).constData(), ZIP_RDONLY, &error);
    if (!zip.z) ilegible(fichero, QStringLiteral("no es un libro de hojas de cálculo"));
}

struct HojaXlsx {
    QString nombre, parte;
};

std::vector<HojaXlsx> hojas_xlsx(const Zip& zip, const QString& fichero) {
    QHash<QString, QString> destinos;
    QXmlStreamReader rels(parte(zip, fichero, QStringLiteral("xl/_rels/workbook.xml.rels")));
    while (!rels.atEnd()) {
        rels.readNext();
        if (rels.isStartElement() && rels.name() == QLatin1String("Relationship")) {
            QString destino = rels.attributes().value(QLatin1String("Target")).toString();
            destino = destino.startsWith(QLatin1Char('/')) ? destino.mid(1) : QStringLiteral("xl/") + destino;
            destinos.insert(rels.attributes().value(QLatin1String("Id")).toString(), destino);
        }
    }
    std::vector<HojaXlsx> r;
    QXmlStreamReader libro(parte(zip, fichero, QStringLiteral("xl/workbook.xml")));
    while (!libro.atEnd()) {
        libro.readNext();
        if (libro.isStartElement() && libro.name() == QLatin1String("sheet")) {
            QString id;
            for (const QXmlStreamAttribute& a : libro.attributes())
                if (a.name() == QLatin1String("id")) id = a.value().toString();
            r.push_back({libro.attributes().value(QLatin1String("name")).toString(), destinos.value(id)});
        }
    }
    if (libro.hasError()) ilegible(fichero, libro.errorString());
    return r;
}

// The shared strings: each item's text runs, without its phonetic runs.
struct LecturaCompartidos : PaseXml {
    std::vector<QString> textos;
    std::string actual;
    int fonetica = 0;
    bool en_texto = false;

    static void abre(void* d, const xmlChar* n, const xmlChar*, const xmlChar*, int, const xmlChar**, int,
                     int, const xmlChar**) {
        auto& l = *static_cast<LecturaCompartidos*>(d);
        if (l.en_texto) l.danado();
        else if (es(n, "si")) l.actual.clear();
        else if (es(n, "rPh")) ++l.fonetica;
        else if (es(n, "t") && !l.fonetica) l.en_texto = true;
    }
    static void cierra(void* d, const xmlChar* n, const xmlChar*, const xmlChar*) {
        auto& l = *static_cast<LecturaCompartidos*>(d);
        if (l.en_texto) l.en_texto = false;
        else if (es(n, "si")) {
            if (static_cast<qint64>(l.textos.size()) >= MaxTextosCompartidos) {
                l.excede(demasiados_textos(l.fichero));
                return;
            }
            l.textos.push_back(QString::fromUtf8(l.actual.data(), static_cast<qsizetype>(l.actual.size())));
        }
        else if (es(n, "rPh")) --l.fonetica;
    }
    static void texto(void* d, const xmlChar* t, int n) {
        auto& l = *static_cast<LecturaCompartidos*>(d);
        if (l.en_texto) l.actual.append(reinterpret_cast<const char*>(t), static_cast<std::size_t>(n));
    }
};

std::vector<QString> textos_compartidos(const Zip& zip, const QString& fichero) {
    LecturaCompartidos l;
    xmlSAXHandler sax{};
    sax.startElementNs = LecturaCompartidos::abre;
    sax.endElementNs = LecturaCompartidos::cierra;
    sax.characters = sax.ignorableWhitespace = sax.cdataBlock = LecturaCompartidos::texto;
    recorre_parte(zip, fichero, QStringLiteral("xl/sharedStrings.xml"), sax, l, false);
    return std::move(l.textos);
}

bool formato_fecha(int id, const QString& codigo) {
    if ((id >= 14 && id <= 22) || (id >= 45 && id <= 47) || (id >= 27 && id <= 36) || (id >= 50 && id <= 58))
        return true;
    // A custom code with day, month or year parts outside quotes and brackets.
    bool comillas = false, corchete = false;
    for (QChar c : codigo) {
        if (c == QLatin1Char('"')) comillas = !comillas;
        else if (c == QLatin1Char('[')) corchete = true;
        else if (c == QLatin1Char(']')) corchete = false;
        else if (!comillas && !corchete && QStringLiteral("dmyDMY").contains(c)) return true;
    }
    return false;
}

// Which cell styles show dates.
std::vector<bool> estilos_fecha(const Zip& zip, const QString& fichero) {
    std::vector<bool> r;
    QXmlStreamReader x(parte(zip, fichero, QStringLiteral("xl/styles.xml"), false));
    QHash<int, QString> codigos;
    bool en_xfs = false;
    while (!x.atEnd()) {
        x.readNext();
        if (x.isStartElement()) {
            if (x.name() == QLatin1String("numFmt"))
                codigos.insert(x.attributes().value(QLatin1String("numFmtId")).toInt(),
                               x.attributes().value(QLatin1String("formatCode")).toString());
            else if (x.name() == QLatin1String("cellXfs")) en_xfs = true;
            else if (en_xfs && x.name() == QLatin1String("xf")) {
                const int id = x.attributes().value(QLatin1String("numFmtId")).toInt();
                r.push_back(formato_fecha(id, codigos.value(id)));
            }
        } else if (x.isEndElement() && x.name() == QLatin1String("cellXfs")) {
            en_xfs = false;
        }
    }
    return r;
}

// "BC12" -> 0-based column 54.
qint64 columna_de_referencia(QStringView ref) {
    qint64 c = 0;
    for (QChar ch : ref) {
        if (!ch.isLetter()) break;
        c = c * 26 + (ch.toUpper().unicode() - 'A' + 1);
        if (c > MaxColumnasHoja + 1) break;
    }
    return c - 1;
}

// A sheet's cells as the texts a grid shows. Only rows that hold a cell are kept, in the order
// read, each as long as its last cell; `celdas` counts what they hold against the cap.
struct LecturaHoja : PaseXml {
    const std::vector<bool>* fechas = nullptr;
    struct Fila {
        qint64 numero;
        QStringList celdas;
        std::vector<qint64> sin_valor;  // columns of formulas with no value stored
    };
    std::vector<Fila> filas;
    bool en_orden = true;  // row numbers only ever grew
    qint64 celdas = 0;
    // Cells of shared strings, filled in once those are read; until then they hold `marca`, so
    // that a later cell at the same place still wins.
    QString marca{1, QChar(0xFFFF)};
    struct Compartida {
        std::size_t fila;  // in `filas`
        qint64 columna;
        int indice;
    };
    std::vector<Compartida> compartidas;
    qint64 fila = -1, columna = -1;
    bool fila_guardada = false;  // the current row has its entry in `filas`
    std::string tipo, valor;
    int estilo = 0;
    bool formula = false;  // the cell has a formula
    bool en_celda = false;
    bool en_texto = false;  // in a cell's <v> or <t>

    static void abre(void* d, const xmlChar* n, const xmlChar*, const xmlChar*, int, const xmlChar**,
                     int natributos, int, const xmlChar** atributos) {
        auto& l = *static_cast<LecturaHoja*>(d);
        if (l.en_texto) {
            l.danado();
        } else if (es(n, "row")) {
            const std::string_view r = atributo(atributos, natributos, "r");
            l.fila = r.empty() ? l.fila + 1 : entero<qint64>(r) - 1;
            l.columna = -1;
            l.fila_guardada = false;
            l.limites();
        } else if (es(n, "c")) {
            const std::string_view r = atributo(atributos, natributos, "r");
            l.columna = r.empty() ? l.columna + 1 : columna_de(r);
            l.limites();
            l.tipo = atributo(atributos, natributos, "t");
            l.estilo = entero<int>(atributo(atributos, natributos, "s"));
            l.valor.clear();
            l.formula = false;
            l.en_celda = true;
        } else if (l.en_celda && es(n, "f")) {
            l.formula = true;
        } else if (l.en_celda && (es(n, "v") || es(n, "t"))) {
            l.en_texto = true;
        }
    }
    static void cierra(void* d, const xmlChar* n, const xmlChar*, const xmlChar*) {
        auto& l = *static_cast<LecturaHoja*>(d);
        if (l.en_texto) l.en_texto = false;
        else if (l.en_celda && es(n, "c")) l.celda();
    }
    static void texto(void* d, const xmlChar* t, int n) {
        auto& l = *static_cast<LecturaHoja*>(d);
        if (l.en_texto) l.valor.append(reinterpret_cast<const char*>(t), static_cast<std::size_t>(n));
    }

    // columna_de_referencia without a QString for every cell.
    static qint64 columna_de(std::string_view r) {
        qint64 c = 0;
        for (char ch : r) {
            if (static_cast<unsigned char>(ch) >= 0x80)
                return columna_de_referencia(QString::fromUtf8(r.data(), static_cast<qsizetype>(r.size())));
            if (ch >= 'a' && ch <= 'z') ch = static_cast<char>(ch - 'a' + 'A');
            if (ch < 'A' || ch > 'Z') break;
            c = c * 26 + (ch - 'A' + 1);
            if (c > MaxColumnasHoja + 1) break;
        }
        return c - 1;
    }
    void limites() {
        const QString motivo = fuera_de_limites(fila + 1, columna + 1);
        if (!motivo.isEmpty()) para(motivo);
    }
    // Counts `n` more cells held; false (and the parse stopped) past the cap.
    bool cabe(qint64 n) {
        celdas += n;
        if (celdas <= MaxCeldasHoja) return true;
        excede(demasiadas_celdas(fichero));
        return false;
    }
    void celda() {
        en_celda = false;
        // A formula with no value stored (an empty text result is typed "str") keeps its row
        // and its place, marked: it is not an empty cell.
        const bool sin_valor = formula && valor.empty() && tipo != "str";
        if (fila < 0 || columna < 0 || (valor.empty() && !sin_valor)) return;
        if (!fila_guardada) {
            // A row costs its list besides its cells.
            if (!cabe(1)) return;
            if (!filas.empty() && filas.back().numero >= fila) en_orden = false;
            filas.push_back({fila, {}});
            fila_guardada = true;
        }
        QStringList& f = filas.back().celdas;
        if (f.size() <= columna) {
            if (!cabe(columna + 1 - f.size())) return;
            f.resize(columna + 1);
        }
        if (sin_valor) {
            filas.back().sin_valor.push_back(columna);
            return;
        }
        QString texto;
        if (tipo == "s") {
            compartidas.push_back({filas.size() - 1, columna, entero<int>(valor)});
            texto = marca;
        } else if (tipo == "b") {
            texto = valor == "1" ? QStringLiteral("Si") : QStringLiteral("No");
        } else if (tipo == "str" || tipo == "inlineStr" || tipo == "e") {
            texto = QString::fromUtf8(valor.data(), static_cast<qsizetype>(valor.size()));
        } else {
            const double v = numero(valor);
            texto = estilo >= 0 && static_cast<std::size_t>(estilo) < fechas->size() && (*fechas)[static_cast<std::size_t>(estilo)]
                        ? texto_fecha_serie(v)
                        : texto_numero(v);
        }
        f[columna] = std::move(texto);
    }

    // The rows in sheet order; a row given twice keeps the cells of its later entry where it has them.
    FilasHoja resultado(CeldasSinValor* sin_valor) {
        if (!en_orden) {
            std::stable_sort(filas.begin(), filas.end(),
                             [](const Fila& a, const Fila& b) { return a.numero < b.numero; });
            std::vector<Fila> unidas;
            for (Fila& f : filas) {
                if (unidas.empty() || unidas.back().numero != f.numero) {
                    unidas.push_back(std::move(f));
                    continue;
                }
                QStringList& destino = unidas.back().celdas;
                if (destino.size() < f.celdas.size()) destino.resize(f.celdas.size());
                std::vector<qint64>& marcas = unidas.back().sin_valor;
                for (qsizetype c = 0; c < f.celdas.size(); ++c)
                    if (!f.celdas[c].isNull()) {
                        destino[c] = std::move(f.celdas[c]);
                        std::erase(marcas, static_cast<qint64>(c));
                    }
                for (qint64 c : f.sin_valor)
                    if (c >= f.celdas.size() || f.celdas[c].isNull()) marcas.push_back(c);
            }
            filas = std::move(unidas);
        }
        FilasHoja r;
        r.reserve(filas.size());
        for (Fila& f : filas) {
            if (sin_valor)
                for (qint64 c : f.sin_valor) {
                    // The marked cell was a formula only: the row reaches its column.
                    if (c >= f.celdas.size()) f.celdas.resize(c + 1);
                    sin_valor->emplace_back(static_cast<qsizetype>(r.size()), static_cast<qsizetype>(c));
                }
            r.push_back(std::move(f.celdas));
        }
        filas.clear();
        return r;
    }
};

FilasHoja lee_xlsx(const QString& fichero, const QString& hoja, CeldasSinValor* sin_valor) {
    Zip zip;
    abre_zip(zip, fichero);
    QString nombre_parte;
    for (const HojaXlsx& h : hojas_xlsx(zip, fichero))
        if (h.nombre == hoja) nombre_parte = h.parte;
    if (nombre_parte.isEmpty())
        throw ErrorTarnex(errores::TablaNoEncontrada,
                          QStringLiteral("No se encuentra la hoja '%1' en el libro").arg(hoja));
    // The shared strings are read beside the sheet, from a second handle on the archive (one
    // handle is not shared between threads).
    xmlInitParser();
    auto lectura_compartidos = std::async(std::launch::async, [fichero] {
        Zip otro;
        abre_zip(otro, fichero);
        return textos_compartidos(otro, fichero);
    });
    LecturaHoja l;
    std::exception_ptr fallo;
    try {
        const std::vector<bool> fechas = estilos_fecha(zip, fichero);
        l.fechas = &fechas;
        xmlSAXHandler sax{};
        sax.startElementNs = LecturaHoja::abre;
        sax.endElementNs = LecturaHoja::cierra;
        sax.characters = sax.ignorableWhitespace = sax.cdataBlock = LecturaHoja::texto;
        recorre_parte(zip, fichero, nombre_parte, sax, l, true);
    } catch (...) {
        fallo = std::current_exception();
        // What the sheet held goes before the shared strings are waited for.
        l.filas = {};
        l.compartidas = {};
    }
    // A fault of the shared strings is told first, as they come first in the workbook.
    const std::vector<QString> compartidos = lectura_compartidos.get();
    if (fallo) std::rethrow_exception(fallo);
    for (const LecturaHoja::Compartida& c : l.compartidas) {
        QString& celda = l.filas[c.fila].celdas[c.columna];
        if (celda.constData() != l.marca.constData()) continue;
        celda = c.indice >= 0 && static_cast<std::size_t>(c.indice) < compartidos.size()
                    ? compartidos[static_cast<std::size_t>(c.indice)]
                    : QString();
    }
    l.compartidas = {};
    return l.resultado(sin_valor);
}

// ---- .xls

struct Xls {
    const void* h = nullptr;
    ~Xls() {
        if (h) freexl_close(h);
    }
};

void abre_xls(Xls& x, const QString& fichero) {
    if (freexl_open(QFile::encodeName(fichero).constData(), &x.h) != FREEXL_OK)
        ilegible(fichero, QStringLiteral("no es un libro de hojas de cálculo"));
}

QStringList hojas_xls(const Xls& x, const QString& fichero) {
    unsigned int n = 0;
    if (freexl_get_info(x.h, FREEXL_BIFF_SHEET_COUNT, &n) != FREEXL_OK) ilegible(fichero, QStringLiteral("sin hojas"));
    QStringList r;
    for (unsigned short i = 0; i < n; ++i) {
        const char* nombre = nullptr;
        if (freexl_get_worksheet_name(x.h, i, &nombre) == FREEXL_OK && nombre) r << QString::fromUtf8(nombre);
    }
    return r;
}

FilasHoja lee_xls(const QString& fichero, const QString& hoja) {
    Xls x;
    abre_xls(x, fichero);
    const int indice = hojas_xls(x, fichero).indexOf(hoja);
    if (indice < 0)
        throw ErrorTarnex(errores::TablaNoEncontrada,
                          QStringLiteral("No se encuentra la hoja '%1' en el libro").arg(hoja));
    unsigned int filas = 0;
    unsigned short columnas = 0;
    if (freexl_select_active_worksheet(x.h, static_cast<unsigned short>(indice)) != FREEXL_OK ||
        freexl_worksheet_dimensions(x.h, &filas, &columnas) != FREEXL_OK)
        ilegible(fichero, QStringLiteral("la hoja está dañada"));
    comprueba_limites(fichero, filas, columnas);
    // As the .xlsx reader keeps them: rows that hold a cell, each as long as its last one.
    FilasHoja r;
    qint64 celdas = 0;
    for (unsigned int f = 0; f < filas; ++f) {
        QStringList fila;
        for (unsigned short c = 0; c < columnas; ++c) {
            FreeXL_CellValue v;
            QString texto;
            if (freexl_get_cell_value(x.h, f, c, &v) == FREEXL_OK) {
                switch (v.type) {
                case FREEXL_CELL_INT: texto = QString::number(v.value.int_value); break;
                case FREEXL_CELL_DOUBLE: texto = texto_numero(v.value.double_value); break;
                case FREEXL_CELL_TEXT:
                case FREEXL_CELL_SST_TEXT:
                case FREEXL_CELL_TIME: texto = QString::fromUtf8(v.value.text_value); break;
                case FREEXL_CELL_DATE:
                case FREEXL_CELL_DATETIME:
                    texto = QDate::fromString(QString::fromUtf8(v.value.text_value).left(10), Qt::ISODate)
                                .toString(QStringLiteral("dd/MM/yyyy"));
                    break;
                default: break;
                }
            }
            if (texto.isEmpty()) continue;
            celdas += c + 1 - fila.size() + (fila.isEmpty() ? 1 : 0);
            if (celdas > MaxCeldasHoja) excedido(demasiadas_celdas(fichero));
            fila.resize(c);
            fila << texto;
        }
        if (!fila.isEmpty()) r.push_back(std::move(fila));
    }
    return r;
}

bool es_xls(const QString& fichero) {
    QFile f(fichero);
    if (!f.open(QIODevice::ReadOnly | QIODevice::Unbuffered)) {
        throw ErrorTarnex(errores::FicheroNoEncontrado,
                          QStringLiteral("No se encuentra el fichero '%1'").arg(fichero));
    }
    // Zip archives start "PK"; BIFF workbooks are compound documents.
    return !f.read(2).startsWith("PK");
}

}  // namespace

QStringList hojas_libro(const QString& fichero) {
    if (es_xls(fichero)) {
        Xls x;
        abre_xls(x, fichero);
        return hojas_xls(x, fichero);
    }
    Zip zip;
    abre_zip(zip, fichero);
    QStringList r;
    for (const HojaXlsx& h : hojas_xlsx(zip, fichero)) r << h.nombre;
    return r;
}

FilasHoja lee_hoja(const QString& fichero, const QString& hoja, CeldasSinValor* sin_valor) {
    if (sin_valor) sin_valor->clear();
    // A BIFF workbook keeps every formula's value.
    return es_xls(fichero) ? lee_xls(fichero, hoja) : lee_xlsx(fichero, hoja, sin_valor);
}

}  // namespace tarnex
