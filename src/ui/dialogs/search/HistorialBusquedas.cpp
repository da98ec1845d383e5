/*
 * Stores the dialog's searches as INI files and turns them back into a BusquedaGuardada. Saving
 * builds the whole text in memory, with every key and value escaped, and hands it to a QSaveFile;
 * reading parses the whole file into a hash and then asks it by section and key. Two pairs have to
 * stay in step: escapa with desescapa, and the section and key words that guarda_historial writes
 * with those that lee_historial asks for. Nothing is remembered between calls, so each one goes to
 * the folder again.
 */
#include "ui/dialogs/search/HistorialBusquedas.h"

#include "core/base/ErrorTarnex.h"
#include "core/base/EstadoPrograma.h"
#include "core/codec/Ansi.h"
#include "core/data/ErroresDatos.h"
#include "core/platform/modRutinasAPI.h"

#include <QDir>
#include <QFile>
#include <QHash>
#include <QSaveFile>
#include <QStringDecoder>

namespace tarnex::busqueda {

namespace {

const QString Extension = QStringLiteral(".ini");

QString carpeta() {
    return ruta_programa(QStringLiteral("HISTORIAL"));
}

// Joins the parts with no separator and checks neither; guarda_historial and lee_historial test
// the name with nombre_valido before they come here.
QString fichero(const QString& entidad, const QString& nombre) {
    return carpeta() + QLatin1Char('/') + entidad + nombre + Extension;
}

// The files are UTF-8 and start with its byte-order mark, which also tells them from the
// Windows-1252 files of earlier versions. Texts are kept whole: a line break, "\", "=" and a
// leading "[" are escaped with "\", so that one entry stays one line whatever it holds.
const QByteArray MarcaUtf8("\xEF\xBB\xBF");

// Applied to a key and a value separately, so that the one bare "=" of a line is the one between
// them: "[a=b" becomes "\[a\=b". A "[" further on stays as it is, because the reader looks for a
// section only at the start of a line.
QString escapa(const QString& t) {
    QString r;
    r.reserve(t.size());
    for (qsizetype i = 0; i < t.size(); ++i) {
        const QChar c = t[i];
        if (c == u'\\') r += QStringLiteral("\\\\");
        else if (c == u'\n') r += QStringLiteral("\\n");
        else if (c == u'\r') r += QStringLiteral("\\r");
        else if (c == u'=' || (c == u'[' && i == 0)) r += QLatin1Char('\\') + c;
        else r += c;
    }
    return r;
}

QString desescapa(QStringView t) {
    QString r;
    r.reserve(t.size());
    for (qsizetype i = 0; i < t.size(); ++i) {
        // A "\" that ends the text has nothing to escape and is kept as a plain character.
        if (t[i] != u'\\' || i + 1 == t.size()) {
            r += t[i];
            continue;
        }
        const QChar c = t[++i];
        // Only "n" and "r" stand for something else; any other escaped character stands for
        // itself, which undoes "\\", "\=" and "\[" alike.
        r += c == u'n' ? QChar(u'\n') : c == u'r' ? QChar(u'\r') : c;
    }
    return r;
}

// The entries of a saved-search file, by section and key (both without regard to letter case);
// the first of a repeated key counts.
class FicheroHistorial {
public:
    explicit FicheroHistorial(const QString& ruta) {
        QFile f(ruta);
        // A file that cannot be opened leaves the hash empty, so every later lee gives an empty
        // text.
        if (!f.open(QIODevice::ReadOnly)) return;
        QByteArray bytes = f.readAll();
        const bool propio = bytes.startsWith(MarcaUtf8);
        QString texto;
        if (propio) {
            texto = QString::fromUtf8(bytes.mid(MarcaUtf8.size()));
        } else {
            // Written by an earlier version: Windows-1252, unless the bytes are valid UTF-8
            // (plain ASCII is both).
            QStringDecoder utf8(QStringDecoder::Utf8);
            texto = utf8.decode(bytes);
            // The decoder notes an invalid sequence instead of stopping, so the whole text is
            // decoded first and thrown away if it had one.
            if (utf8.hasError()) texto = de_ansi(bytes);
        }
        QString seccion;
        for (QStringView linea : QStringView(texto).split(u'\n')) {
            // Takes off the "\r" of the line's end only: one that belongs to a text was written as
            // "\r" in letters by escapa.
            if (linea.endsWith(u'\r')) linea.chop(1);
            // Blanks at the ends of a line belong to the text in the UTF-8 files, so only the old
            // ones are trimmed.
            if (!propio) linea = linea.trimmed();
            if (linea.startsWith(u'[')) {
                const qsizetype fin = linea.indexOf(u']');
                // For "[Campos]" the "]" is at 7 and the six letters from 1 are taken; without a
                // "]" the rest of the line is the name.
                seccion = (fin < 0 ? linea.mid(1) : linea.mid(1, fin - 1)).trimmed().toString().toCaseFolded();
                continue;
            }
            qsizetype igual = -1;
            // Finds the first "=" that is not escaped by stepping over the character after each
            // "\": in "a\=b=SI" the one at 2 is skipped and the one at 4 divides the line.
            for (qsizetype i = 0; i < linea.size() && igual < 0; ++i) {
                if (propio && linea[i] == u'\\') ++i;
                else if (linea[i] == u'=') igual = i;
            }
            if (igual < 0) continue;
            QString clave, valor;
            if (propio) {
                clave = desescapa(linea.left(igual));
                valor = desescapa(linea.mid(igual + 1));
            } else {
                // The old files kept the reader's rules: blanks and enclosing quotes go.
                if (linea.startsWith(u';')) continue;
                clave = linea.left(igual).trimmed().toString();
                valor = linea.mid(igual + 1).trimmed().toString();
                // The size test keeps a lone quote, which is both first and last character, from
                // being taken for a pair.
                if (valor.size() >= 2 && (valor.front() == u'"' || valor.front() == u'\'') &&
                    valor.back() == valor.front())
                    valor = valor.mid(1, valor.size() - 2);
            }
            // A section comes from a single line and so holds no line break, which makes the first
            // "\n" a sure border between section and key.
            const QString k = seccion + QLatin1Char('\n') + clave.toCaseFolded();
            if (!valores_.contains(k)) valores_.insert(k, valor);
        }
    }

    // A key that is missing and a key with no value give the same empty text. The folding has to
    // match the constructor's, or nothing would be found.
    QString lee(const QString& seccion, const QString& clave) const {
        return valores_.value(seccion.toCaseFolded() + QLatin1Char('\n') + clave.toCaseFolded());
    }

private:
    QHash<QString, QString> valores_;
};

}  // namespace

QStringList lista_historial(const QString& entidad) {
    QStringList nombres;
    const QDir dir(carpeta());
    if (!dir.exists()) return nombres;
    // The platform's file search matched letter case loosely, as the files were made on it.
    const QStringList ficheros =
        dir.entryList({entidad + QStringLiteral("*") + Extension}, QDir::Files, QDir::Name);
    // The extension goes first and then the entity: "ClientesBusqueda_01.ini" gives "Busqueda_01"
    // for "Clientes".
    for (const QString& f : ficheros)
        nombres << f.left(f.size() - Extension.size()).mid(entidad.size());
    return nombres;
}

QString nombre_propuesto(int listadas) {
    // Two digits are the least, not the most: with 99 listed the name is "Busqueda_100".
    return QStringLiteral("Busqueda_") + QStringLiteral("%1").arg(listadas + 1, 2, 10, QLatin1Char('0'));
}

// ".." is refused wherever it stands, so "a..b" fails too, and so is a null character.
bool nombre_valido(const QString& nombre) {
    return !nombre.isEmpty() && !nombre.contains(u'/') && !nombre.contains(u'\\') &&
           !nombre.contains(QStringLiteral("..")) && !nombre.contains(QChar(0));
}

void guarda_historial(const QString& entidad, const QString& nombre, const BusquedaGuardada& b) {
    // Both parts of the file name are checked before anything on the disk is touched, the folder
    // included.
    if (!nombre_valido(nombre) || !nombre_valido(entidad))
        throw ErrorTarnex(errores::RutaNoValida,
                          QStringLiteral("El nombre '%1' no es válido para el historial").arg(nombre));
    if (!QDir().mkpath(carpeta()))
        throw ErrorTarnex(errores::RutaNoValida,
                          QStringLiteral("No se puede crear la carpeta HISTORIAL"));
    QString t;
    auto linea = [&t](const QString& clave, const QString& valor) {
        t += escapa(clave) + QLatin1Char('=') + escapa(valor) + QStringLiteral("\r\n");
    };
    // Only what is marked gets a line; the absence of a key is what lee_historial reads as not
    // marked.
    auto si = [&linea](bool marcado, const QString& clave) {
        if (marcado) linea(clave, QStringLiteral("SI"));
    };
    t += QStringLiteral("[Fichero]\r\n");
    linea(QStringLiteral("Tabla"), b.Tabla);
    t += QStringLiteral("[Campos]\r\n");
    for (const QString& c : b.campos) si(true, c);
    t += QStringLiteral("[Opciones]\r\n");
    si(b.modo == Modo::Todos, QStringLiteral("Todos"));
    si(b.modo == Modo::Seleccion, QStringLiteral("Seleccion"));
    linea(QStringLiteral("CampoSeleccion"), b.campo_seleccion);
    linea(QStringLiteral("DesdeSeleccion"), b.desde);
    linea(QStringLiteral("HastaSeleccion"), b.hasta);
    si(b.modo == Modo::Busqueda, QStringLiteral("Busqueda"));
    linea(QStringLiteral("CampoBusqueda"), b.campo_busqueda);
    linea(QStringLiteral("OpcionBusqueda"), b.opcion_busqueda);
    linea(QStringLiteral("TextoBusqueda"), b.texto_busqueda);
    si(b.solo_compuestos, QStringLiteral("SoloCompuestos"));

    // Written whole or not at all: a full disk leaves the earlier file as it was.
    QSaveFile f(fichero(entidad, nombre));
    // The first step that fails stops the rest, and a QSaveFile that is destroyed without a
    // successful commit discards what it had written.
    if (!f.open(QIODevice::WriteOnly) || f.write(MarcaUtf8 + t.toUtf8()) < 0 || !f.commit())
        throw ErrorTarnex(errores::ErrorDisco,
                          QStringLiteral("No se puede escribir el historial: ") + f.errorString());
}

BusquedaGuardada lee_historial(const QString& entidad, const QString& nombre,
                               const QStringList& items) {
    BusquedaGuardada b;
    if (!nombre_valido(nombre)) return b;
    const FicheroHistorial f(fichero(entidad, nombre));
    auto lee = [&f](const char* seccion, const QString& clave) {
        return f.lee(QString::fromLatin1(seccion), clave);
    };
    b.Tabla = lee("Fichero", QStringLiteral("Tabla"));
    // Going through the dialog's items rather than the file's keys gives the selection in list
    // order and drops fields that the list no longer offers. The key matches in any letter case,
    // but the value must be exactly "SI".
    for (const QString& item : items)
        if (lee("Campos", item) == QLatin1String("SI")) b.campos << item;
    const std::pair<const char*, Modo> modos[] = {
        {"Todos", Modo::Todos}, {"Seleccion", Modo::Seleccion}, {"Busqueda", Modo::Busqueda}};
    for (const auto& [clave, modo] : modos)
        if (lee("Opciones", QString::fromLatin1(clave)) == QLatin1String("SI")) b.modo_leido = modo;
    // With no mode marked, modo stays at its default and modo_leido stays empty, which lets the
    // caller tell this from a saved Busqueda.
    if (b.modo_leido) b.modo = *b.modo_leido;
    b.campo_seleccion = lee("Opciones", QStringLiteral("CampoSeleccion"));
    b.desde = lee("Opciones", QStringLiteral("DesdeSeleccion"));
    b.hasta = lee("Opciones", QStringLiteral("HastaSeleccion"));
    b.campo_busqueda = lee("Opciones", QStringLiteral("CampoBusqueda"));
    // A file without this key gives an empty option, not the "Contiene" that a new Estado starts
    // with.
    b.opcion_busqueda = lee("Opciones", QStringLiteral("OpcionBusqueda"));
    b.texto_busqueda = lee("Opciones", QStringLiteral("TextoBusqueda"));
    b.solo_compuestos = lee("Opciones", QStringLiteral("SoloCompuestos")) == QLatin1String("SI");
    return b;
}

}  // namespace tarnex::busqueda
