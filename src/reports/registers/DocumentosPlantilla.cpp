/*
 * Fills a letter template with the data of the company and of one customer, supplier or employee,
 * and has it converted to PDF. genera_documento drives the whole path: it creates the folders,
 * picks the format from the extension, decodes the template, gathers the markers with
 * sustituciones_documento, replaces them in rellena_plantilla and hands a temporary copy to
 * GuardarDocumentoWordPdf. Failures before the conversion are thrown as ErrorTarnex, while a
 * conversion that returns false gives an empty result. The file names built here matter later,
 * since documentos_de finds a record's documents by their prefix alone.
 */
#include "reports/registers/DocumentosPlantilla.h"

#include "core/base/ErrorTarnex.h"
#include "core/base/EstadoPrograma.h"
#include "core/codec/Ansi.h"
#include "core/data/BaseDatos.h"
#include "core/data/ModBasedatos.h"
#include "core/data/Recordset.h"
#include "core/widgets/modSelImprimir.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QRegularExpression>
#include <QSaveFile>
#include <QStringDecoder>

namespace tarnex::informes {

namespace {

// The tables that have documents. sustituciones_documento puts the table name straight into its
// SQL text, so this list is what limits the names that reach it. The comparison is exact:
// "clientes" is not accepted.
const QStringList& tablas() {
    static const QStringList t{QStringLiteral("Clientes"), QStringLiteral("Proveedores"), QStringLiteral("Empleados")};
    return t;
}

// Fields that hold secrets: never written into a document, whatever the template asks.
bool es_secreto(const QString& tabla, const QString& campo) {
    if (campo.compare(QStringLiteral("Contraseña"), Qt::CaseInsensitive) == 0) return true;
    return tabla.compare(QStringLiteral("Empleados"), Qt::CaseInsensitive) == 0 &&
           campo.compare(QStringLiteral("Categoria"), Qt::CaseInsensitive) == 0;
}

QString texto_valor(const QVariant& v) {
    if (v.typeId() == QMetaType::QByteArray) return {};  // a picture or a file says nothing in a letter
    return texto_plano_rejilla(v);
}

// Adds one marker per field of the current row: field "Nombre" gives "{Nombre}", or "{Nombre
// empresa}" with the suffix " empresa". A secret field gets no marker, so the template's own text
// stays in the document, but it still counts for the progress, which runs from 0 to the last
// field's index on each row.
void lee_campos(Recordset& rs, const QString& tabla, const QString& sufijo, const ProgresoCampos& progreso,
                std::vector<Sustitucion>& salida) {
    const int campos = rs.Campos();
    for (int i = 0; i < campos; ++i) {
        const QString nombre = rs.Campo(i).Nombre;
        if (!es_secreto(tabla, nombre))
            salida.push_back({QLatin1Char('{') + nombre + sufijo + QLatin1Char('}'), texto_valor(rs.valor(i))});
        if (progreso) progreso(i, campos - 1);
    }
}

QString escapa_html(const QString& v) {
    // Escaping comes first, or the break tags added below would be escaped too. The "\r\n" pair
    // goes before the single "\n" so that no "\r" is left behind.
    QString s = v.toHtmlEscaped();
    s.replace(QStringLiteral("\r\n"), QStringLiteral("<br>"));
    s.replace(QLatin1Char('\n'), QStringLiteral("<br>"));
    return s;
}

// Every ASCII punctuation mark escaped, so that a value never turns into emphasis, a link or markup.
QString escapa_markdown(const QString& v) {
    QString s;
    s.reserve(v.size() * 2);
    for (QChar c : v) {
        // Both tests are needed because Qt classes some ASCII marks as symbols, not punctuation:
        // "*" and "_" are caught here, "<", "`", "|" and "~" by the next branch. Letters beyond
        // ASCII pass unchanged.
        if (c.unicode() < 128 && c.isPunct()) s += QLatin1Char('\\');
        else if (c.unicode() < 128 && c.isSymbol()) s += QLatin1Char('\\');
        s += c;
    }
    return s;
}

// UTF-8, or Windows-1252 for a file that is not valid UTF-8 (as Windows programs save them).
QString texto_plantilla(const QByteArray& bytes) {
    QStringDecoder utf8(QStringDecoder::Utf8);
    // The whole file is decoded before hasError is asked, since it reports only on bytes already
    // seen. A lone byte E9 followed by a space is invalid UTF-8, for example, and sends the file
    // to de_ansi.
    QString texto = utf8(bytes);
    return utf8.hasError() ? de_ansi(bytes) : texto;
}

void borra_si_existe(const QString& ruta) {
    if (QFile::exists(ruta)) QFile::remove(ruta);
}

}  // namespace

bool tabla_con_documentos(const QString& tabla) {
    return tablas().contains(tabla);
}

CarpetasDocumentos carpetas_documentos(const QString& tabla) {
    const QDir programa(estado().CarpetaPrograma);
    // Separators in the table name become "_", so it stays a single folder. The working folder is
    // shared by all tables.
    const QString t = parte_nombre_fichero(tabla);
    return {programa.filePath(QStringLiteral("Plantillas/") + t), programa.filePath(QStringLiteral("Plantillas/tmp")),
            programa.filePath(QStringLiteral("Documentos/") + t)};
}

bool crea_carpetas_documentos(const CarpetasDocumentos& c) {
    bool bien = true;
    // mkpath stands before `bien` on purpose: the other way round, one failure would skip the
    // folders still to be made. A folder that already exists counts as success.
    for (const QString& ruta : {c.documentos, c.temporal, c.plantillas}) bien = QDir().mkpath(ruta) && bien;
    return bien;
}

// Serves both the folder listing and the file dialog. An extension added here also needs its case
// in formato_plantilla, or genera_documento will refuse the template it offers.
QStringList patrones_plantilla() {
    return {QStringLiteral("*.htm"), QStringLiteral("*.html"), QStringLiteral("*.md"), QStringLiteral("*.txt")};
}

QString filtro_plantillas() {
    const QString p = patrones_plantilla().join(QLatin1Char(';'));
    return QStringLiteral("Plantillas de documento (%1)|%1").arg(p);
}

QStringList plantillas_en(const QString& carpeta) {
    return QDir(carpeta).entryList(patrones_plantilla(), QDir::Files, QDir::Name | QDir::IgnoreCase);
}

QStringList documentos_de(const QString& carpeta, const QString& codigo) {
    // The " -" after the code keeps code 1 from picking up the documents of code 12. For a new PDF
    // to be found, the `etiqueta` given to genera_documento must therefore be the code itself or
    // start with the code and " -".
    const QString prefijo = parte_nombre_fichero(codigo) + QStringLiteral(" -");
    QStringList salida;
    for (const QString& f : QDir(carpeta).entryList({QStringLiteral("*.pdf")}, QDir::Files, QDir::Name | QDir::IgnoreCase))
        if (f.startsWith(prefijo, Qt::CaseInsensitive)) salida << f;
    return salida;
}

QString parte_nombre_fichero(const QString& texto) {
    // Each forbidden or control character is replaced one for one, so "A/B" becomes "A_B" and the
    // length stays the same.
    QString s = texto;
    for (QChar& c : s)
        if (c.unicode() < 32 || QStringLiteral("/\\:*?\"<>|").contains(c)) c = QLatin1Char('_');
    // A name made only of dots would name the folder itself or the one above it.
    if (!s.isEmpty() && s.count(QLatin1Char('.')) == s.size()) s.fill(QLatin1Char('_'));
    return s;
}

std::vector<Sustitucion> sustituciones_documento(BaseDatos& bd, const QString& tabla, const QString& codigo,
                                                 const ProgresoCampos& progreso) {
    if (!tabla_con_documentos(tabla))
        throw ErrorTarnex(errores::ArgumentoNoValido, QStringLiteral("La tabla \"%1\" no tiene documentos").arg(tabla));
    std::vector<Sustitucion> salida;
    auto empresa = bd.OpenRecordset(QStringLiteral("SELECT * FROM [Datos Empresa]"), TipoRecordset::Dinamico);
    // If the table holds several company rows, the first one prevails, because rellena_plantilla
    // ignores a marker it already has.
    for (; !empresa->Eof(); empresa->MoveNext())
        lee_campos(*empresa, QStringLiteral("Datos Empresa"), QStringLiteral(" empresa"), progreso, salida);
    empresa->Close();

    bool entero = false;
    // A numeric code is bound as a number, so " 0012" looks for 12; any other code is bound as
    // text, exactly as it came. With no matching record only the company markers are returned, and
    // the rest stay unfilled.
    const qlonglong n = codigo.trimmed().toLongLong(&entero);
    auto registro = bd.OpenRecordset(QStringLiteral("SELECT * FROM [%1] WHERE [Codigo] = ?").arg(tabla),
                                     TipoRecordset::Dinamico, {entero ? QVariant(n) : QVariant(codigo)});
    for (; !registro->Eof(); registro->MoveNext()) lee_campos(*registro, tabla, QString(), progreso, salida);
    registro->Close();
    return salida;
}

std::optional<FormatoPlantilla> formato_plantilla(const QString& fichero) {
    // Only the last extension counts, in any case: "carta.v2.HTML" is HTML, while "carta.html.bak"
    // has no format.
    const QString ext = QFileInfo(fichero).suffix().toLower();
    if (ext == QLatin1String("htm") || ext == QLatin1String("html")) return FormatoPlantilla::Html;
    if (ext == QLatin1String("md")) return FormatoPlantilla::Markdown;
    if (ext == QLatin1String("txt")) return FormatoPlantilla::Texto;
    return std::nullopt;
}

QString rellena_plantilla(const QString& texto, const std::vector<Sustitucion>& valores, FormatoPlantilla formato) {
    QHash<QString, QString> por_marcador;
    for (const Sustitucion& s : valores) {
        // Folded keys make "{NOMBRE}" and "{nombre}" the same marker; the lookup below must fold
        // in the same way.
        const QString clave = s.marcador.toCaseFolded();
        if (por_marcador.contains(clave)) continue;  // the first reading of a name wins
        switch (formato) {
            case FormatoPlantilla::Html: por_marcador.insert(clave, escapa_html(s.valor)); break;
            case FormatoPlantilla::Markdown: por_marcador.insert(clave, escapa_markdown(s.valor)); break;
            case FormatoPlantilla::Texto: por_marcador.insert(clave, s.valor); break;
        }
    }
    // The pattern excludes inner braces, so "{{Nombre}}" matches only its inner part and gives
    // "{Ana}". The search runs over the original text, never over the result, so a value that
    // itself contains "{Nombre}" is not expanded again.
    static const QRegularExpression marcador(QStringLiteral("\\{[^{}]*\\}"));
    QString salida;
    salida.reserve(texto.size());
    qsizetype desde = 0;
    for (auto it = marcador.globalMatch(texto); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        const auto valor = por_marcador.constFind(m.captured(0).toCaseFolded());
        // An unknown marker does not move `desde`, so its text is copied unchanged with the next
        // piece. This also keeps the style rules of an HTML template, whose braces match the
        // pattern.
        if (valor == por_marcador.cend()) continue;
        salida += QStringView(texto).mid(desde, m.capturedStart() - desde);
        salida += *valor;
        desde = m.capturedEnd();
    }
    salida += QStringView(texto).mid(desde);
    return salida;
}

QString nombre_documento_pdf(const QString& etiqueta, const QString& plantilla, const QDateTime& momento) {
    const QString nombre = QFileInfo(plantilla).fileName();
    const qsizetype punto = nombre.lastIndexOf(QLatin1Char('.'));
    // Drops only the last extension: "Carta.v2.html" leaves "Carta.v2".
    const QString base = punto < 0 ? nombre : nombre.left(punto);
    return parte_nombre_fichero(etiqueta) + QStringLiteral(" - ") + parte_nombre_fichero(base) + QStringLiteral(" - ") +
           momento.toString(QStringLiteral("yyyyMMddHHmmss")) + QStringLiteral(".pdf");
}

QString nombre_copia_trabajo(const QString& codigo, const QString& plantilla, const QDateTime& momento) {
    // Unlike the PDF's name, this one keeps the template's extension, so the copy handed to the
    // conversion still shows its format.
    return parte_nombre_fichero(codigo) + momento.toString(QStringLiteral("MMddyyHmmss")) + QStringLiteral(" - ") +
           parte_nombre_fichero(QFileInfo(plantilla).fileName());
}

std::optional<QString> genera_documento(BaseDatos& bd, const QString& tabla, const QString& codigo,
                                        const QString& etiqueta, const QString& plantilla,
                                        const QDateTime& momento, const ProgresoCampos& progreso) {
    const CarpetasDocumentos c = carpetas_documentos(tabla);
    if (!crea_carpetas_documentos(c))
        throw ErrorTarnex(errores::ErrorEntradaSalida, QStringLiteral("No se pueden crear las carpetas de los documentos"));
    // Only the file name of `plantilla` is used, so the template is read from the table's own
    // folder whatever path comes with it.
    const QString origen = QDir(c.plantillas).filePath(QFileInfo(plantilla).fileName());
    const auto formato = formato_plantilla(origen);
    if (!formato)
        throw ErrorTarnex(errores::ArgumentoNoValido,
                          QStringLiteral("La plantilla \"%1\" no es HTML, Markdown ni texto").arg(QFileInfo(origen).fileName()));
    QFile f(origen);
    if (!f.open(QIODevice::ReadOnly))
        throw ErrorTarnex(errores::ArchivoNoEncontrado, QStringLiteral("No se puede leer la plantilla \"%1\"").arg(origen));
    const QString texto = texto_plantilla(f.readAll());
    f.close();

    // The data is gathered before the working copy exists, so an exception from the database
    // leaves no file behind.
    const QString relleno = rellena_plantilla(texto, sustituciones_documento(bd, tabla, codigo, progreso), *formato);

    const QString copia = QDir(c.temporal).filePath(nombre_copia_trabajo(codigo, plantilla, momento));
    // The working copy holds the record's data: it never outlives the conversion.
    struct Borrado {
        QString ruta;
        // Runs on every way out, including the exceptions below and a failed conversion. It is
        // declared before the QSaveFile, which is therefore destroyed first and no longer holds
        // the file when it is removed.
        ~Borrado() { borra_si_existe(ruta); }
    } borrado{copia};
    QSaveFile escrita(copia);
    // QSaveFile puts the file in place only on commit, so the conversion must come after it and
    // never meets a half-written copy. The copy is UTF-8 even if the template was read as
    // Windows-1252.
    if (!escrita.open(QIODevice::WriteOnly) || escrita.write(relleno.toUtf8()) < 0 || !escrita.commit())
        throw ErrorTarnex(errores::ErrorEntradaSalida, QStringLiteral("No se puede escribir el fichero \"%1\"").arg(copia));

    const QString pdf = QDir(c.documentos).filePath(nombre_documento_pdf(etiqueta, plantilla, momento));
    if (!GuardarDocumentoWordPdf(copia, pdf)) return std::nullopt;
    return pdf;
}

}  // namespace tarnex::informes
