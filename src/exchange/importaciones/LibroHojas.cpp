#include "exchange/importaciones/LibroHojas.h"

#include "core/base/ErrorTarnex.h"
#include "core/data/ErroresDatos.h"

#include <QDate>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QSet>
#include <QXmlStreamReader>
#include <cmath>
#include <freexl.h>
#include <memory>
#include <zip.h>

namespace tarnex {

namespace {

[[noreturn]] void ilegible(const QString& fichero, const QString& motivo) {
    throw ErrorTarnex(errores::ConversionDatos,
                      QStringLiteral("No se puede leer el libro '%1': %2").arg(QFileInfo(fichero).fileName(), motivo));
}

QString texto_numero(double v) {
    if (std::isfinite(v) && v == std::floor(v) && std::fabs(v) < 1e15)
        return QString::number(static_cast<qlonglong>(v));
    QString t = QString::number(v, 'g', 15);
    t.replace(QLatin1Char('.'), QLatin1Char(','));
    return t;
}

QString texto_fecha_serie(double serie) {
    return QDate(1899, 12, 30).addDays(static_cast<qint64>(std::floor(serie))).toString(QStringLiteral("dd/MM/yyyy"));
}

void comprueba_limites(const QString& fichero, qint64 fila, qint64 columna) {
    if (fila > MaxFilasHoja || columna > MaxColumnasHoja)
        ilegible(fichero, QStringLiteral("la hoja pasa de %1 filas o %2 columnas").arg(MaxFilasHoja).arg(MaxColumnasHoja));
}

// ---- .xlsx

struct Zip {
    zip_t* z = nullptr;
    ~Zip() {
        if (z) zip_discard(z);
    }
};

// One part of the archive, refused beyond the cap whatever its header says.
QByteArray parte(const Zip& zip, const QString& fichero, const QString& nombre, bool obligatoria = true) {
    const zip_int64_t i = zip_name_locate(zip.z, nombre.toUtf8().constData(), 0);
    if (i < 0) {
        if (obligatoria) ilegible(fichero, QStringLiteral("le falta '%1'").arg(nombre));
        return {};
    }
    zip_stat_t st;
    zip_stat_init(&st);
    if (zip_stat_index(zip.z, i, 0, &st) == 0 && (st.valid & ZIP_STAT_SIZE) &&
        st.size > static_cast<zip_uint64_t>(MaxBytesParte))
        ilegible(fichero, QStringLiteral("'%1' es demasiado grande").arg(nombre));
    std::unique_ptr<zip_file_t, int (*)(zip_file_t*)> f(zip_fopen_index(zip.z, i, 0), zip_fclose);
    if (!f) ilegible(fichero, QStringLiteral("no se puede abrir '%1'").arg(nombre));
    QByteArray r;
    char buf[65536];
    for (;;) {
        const zip_int64_t n = zip_fread(f.get(), buf, sizeof buf);
        if (n < 0) ilegible(fichero, QStringLiteral("'%1' está dañado").arg(nombre));
        if (n == 0) break;
        if (r.size() + n > MaxBytesParte) ilegible(fichero, QStringLiteral("'%1' es demasiado grande").arg(nombre));
        r.append(buf, static_cast<int>(n));
    }
    return r;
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

QStringList textos_compartidos(const Zip& zip, const QString& fichero) {
    QStringList r;
    const QByteArray datos = parte(zip, fichero, QStringLiteral("xl/sharedStrings.xml"), false);
    if (datos.isEmpty()) return r;
    QXmlStreamReader x(datos);
    QString actual;
    int fonetica = 0;
    while (!x.atEnd()) {
        x.readNext();
        if (x.isStartElement()) {
            if (x.name() == QLatin1String("si")) actual.clear();
            else if (x.name() == QLatin1String("rPh")) ++fonetica;
            else if (x.name() == QLatin1String("t") && !fonetica) actual += x.readElementText();
        } else if (x.isEndElement()) {
            if (x.name() == QLatin1String("si")) r << actual;
            else if (x.name() == QLatin1String("rPh")) --fonetica;
        }
    }
    if (x.hasError()) ilegible(fichero, x.errorString());
    return r;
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

FilasHoja lee_xlsx(const QString& fichero, const QString& hoja) {
    Zip zip;
    abre_zip(zip, fichero);
    QString nombre_parte;
    for (const HojaXlsx& h : hojas_xlsx(zip, fichero))
        if (h.nombre == hoja) nombre_parte = h.parte;
    if (nombre_parte.isEmpty())
        throw ErrorTarnex(errores::TablaNoEncontrada,
                          QStringLiteral("No se encuentra la hoja '%1' en el libro").arg(hoja));
    const QStringList compartidos = textos_compartidos(zip, fichero);
    const std::vector<bool> fechas = estilos_fecha(zip, fichero);
    QXmlStreamReader x(parte(zip, fichero, nombre_parte));
    FilasHoja filas;
    qint64 fila = -1, columna = -1;
    QString tipo, valor;
    int estilo = 0;
    bool en_celda = false;
    int ancho = 0;
    while (!x.atEnd()) {
        x.readNext();
        if (x.isStartElement()) {
            const QStringView n = x.name();
            if (n == QLatin1String("row")) {
                const QStringView r = x.attributes().value(QLatin1String("r"));
                fila = r.isEmpty() ? fila + 1 : r.toLongLong() - 1;
                columna = -1;
                comprueba_limites(fichero, fila + 1, 0);
            } else if (n == QLatin1String("c")) {
                const QXmlStreamAttributes a = x.attributes();
                const QStringView r = a.value(QLatin1String("r"));
                columna = r.isEmpty() ? columna + 1 : columna_de_referencia(r);
                comprueba_limites(fichero, fila + 1, columna + 1);
                tipo = a.value(QLatin1String("t")).toString();
                estilo = a.value(QLatin1String("s")).toInt();
                valor.clear();
                en_celda = true;
            } else if (en_celda && (n == QLatin1String("v") || n == QLatin1String("t"))) {
                valor += x.readElementText();
            }
        } else if (x.isEndElement() && x.name() == QLatin1String("c") && en_celda) {
            en_celda = false;
            if (fila < 0 || columna < 0 || valor.isEmpty()) continue;
            QString texto;
            if (tipo == QLatin1String("s")) {
                texto = compartidos.value(valor.toInt());
            } else if (tipo == QLatin1String("b")) {
                texto = valor == QLatin1String("1") ? QStringLiteral("Si") : QStringLiteral("No");
            } else if (tipo == QLatin1String("str") || tipo == QLatin1String("inlineStr") ||
                       tipo == QLatin1String("e")) {
                texto = valor;
            } else {
                const double v = valor.toDouble();
                texto = estilo >= 0 && static_cast<std::size_t>(estilo) < fechas.size() && fechas[estilo]
                            ? texto_fecha_serie(v)
                            : texto_numero(v);
            }
            if (static_cast<qint64>(filas.size()) <= fila) filas.resize(fila + 1);
            QStringList& f = filas[static_cast<std::size_t>(fila)];
            while (f.size() <= columna) f << QString();
            f[columna] = texto;
            ancho = std::max(ancho, static_cast<int>(columna + 1));
        }
    }
    if (x.hasError()) ilegible(fichero, x.errorString());
    for (QStringList& f : filas)
        while (f.size() < ancho) f << QString();
    return filas;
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
    FilasHoja r(filas, QStringList());
    for (unsigned int f = 0; f < filas; ++f) {
        QStringList& fila = r[f];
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
            fila << texto;
        }
    }
    // Trailing empty rows are not part of the sheet.
    while (!r.empty() && r.back().join(QString()).isEmpty()) r.pop_back();
    return r;
}

bool es_xls(const QString& fichero) {
    QFile f(fichero);
    if (!f.open(QIODevice::ReadOnly)) {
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

FilasHoja lee_hoja(const QString& fichero, const QString& hoja) {
    return es_xls(fichero) ? lee_xls(fichero, hoja) : lee_xlsx(fichero, hoja);
}

}  // namespace tarnex
