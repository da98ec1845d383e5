/*
 * Builds dBASE tables through shapelib and turns program values into the fixed-width bytes of
 * their records. A run first clones a template into an empty table, then opens that table with an
 * EnlaceDbf, appends rows and ends with cierra, where lost writes come to light. Each row goes
 * from FilaDbf through columna, which finds place and type, and valor_campo, which makes the
 * bytes, into one blank record written whole. All the tables opened here share one set of file
 * hooks, whose tracked stream position keeps appends buffered. The language-driver byte read at
 * opening decides how texts are encoded.
 */
#include "exchange/dbase_link/EnlaceDbf.h"

#include "core/base/ErrorTarnex.h"
#include "core/base/Reloj.h"
#include "core/codec/Ansi.h"
#include "core/text/Formato.h"

#include <QDate>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cstdio>
#include <shapefil.h>

namespace tarnex {

namespace {

// The upper halves of the two DOS code pages (bytes 0x80 to 0xFF).
constexpr char16_t kPagina437[128] = {
    0x00C7, 0x00FC, 0x00E9, 0x00E2, 0x00E4, 0x00E0, 0x00E5, 0x00E7, 0x00EA, 0x00EB, 0x00E8, 0x00EF, 0x00EE,
    0x00EC, 0x00C4, 0x00C5, 0x00C9, 0x00E6, 0x00C6, 0x00F4, 0x00F6, 0x00F2, 0x00FB, 0x00F9, 0x00FF, 0x00D6,
    0x00DC, 0x00A2, 0x00A3, 0x00A5, 0x20A7, 0x0192, 0x00E1, 0x00ED, 0x00F3, 0x00FA, 0x00F1, 0x00D1, 0x00AA,
    0x00BA, 0x00BF, 0x2310, 0x00AC, 0x00BD, 0x00BC, 0x00A1, 0x00AB, 0x00BB, 0x2591, 0x2592, 0x2593, 0x2502,
    0x2524, 0x2561, 0x2562, 0x2556, 0x2555, 0x2563, 0x2551, 0x2557, 0x255D, 0x255C, 0x255B, 0x2510, 0x2514,
    0x2534, 0x252C, 0x251C, 0x2500, 0x253C, 0x255E, 0x255F, 0x255A, 0x2554, 0x2569, 0x2566, 0x2560, 0x2550,
    0x256C, 0x2567, 0x2568, 0x2564, 0x2565, 0x2559, 0x2558, 0x2552, 0x2553, 0x256B, 0x256A, 0x2518, 0x250C,
    0x2588, 0x2584, 0x258C, 0x2590, 0x2580, 0x03B1, 0x00DF, 0x0393, 0x03C0, 0x03A3, 0x03C3, 0x00B5, 0x03C4,
    0x03A6, 0x0398, 0x03A9, 0x03B4, 0x221E, 0x03C6, 0x03B5, 0x2229, 0x2261, 0x00B1, 0x2265, 0x2264, 0x2320,
    0x2321, 0x00F7, 0x2248, 0x00B0, 0x2219, 0x00B7, 0x221A, 0x207F, 0x00B2, 0x25A0, 0x00A0};
constexpr char16_t kPagina850[128] = {
    0x00C7, 0x00FC, 0x00E9, 0x00E2, 0x00E4, 0x00E0, 0x00E5, 0x00E7, 0x00EA, 0x00EB, 0x00E8, 0x00EF, 0x00EE,
    0x00EC, 0x00C4, 0x00C5, 0x00C9, 0x00E6, 0x00C6, 0x00F4, 0x00F6, 0x00F2, 0x00FB, 0x00F9, 0x00FF, 0x00D6,
    0x00DC, 0x00F8, 0x00A3, 0x00D8, 0x00D7, 0x0192, 0x00E1, 0x00ED, 0x00F3, 0x00FA, 0x00F1, 0x00D1, 0x00AA,
    0x00BA, 0x00BF, 0x00AE, 0x00AC, 0x00BD, 0x00BC, 0x00A1, 0x00AB, 0x00BB, 0x2591, 0x2592, 0x2593, 0x2502,
    0x2524, 0x00C1, 0x00C2, 0x00C0, 0x00A9, 0x2563, 0x2551, 0x2557, 0x255D, 0x00A2, 0x00A5, 0x2510, 0x2514,
    0x2534, 0x252C, 0x251C, 0x2500, 0x253C, 0x00E3, 0x00C3, 0x255A, 0x2554, 0x2569, 0x2566, 0x2560, 0x2550,
    0x256C, 0x00A4, 0x00F0, 0x00D0, 0x00CA, 0x00CB, 0x00C8, 0x0131, 0x00CD, 0x00CE, 0x00CF, 0x2518, 0x250C,
    0x2588, 0x2584, 0x00A6, 0x00CC, 0x2580, 0x00D3, 0x00DF, 0x00D4, 0x00D2, 0x00F5, 0x00D5, 0x00B5, 0x00FE,
    0x00DE, 0x00DA, 0x00DB, 0x00D9, 0x00FD, 0x00DD, 0x00AF, 0x00B4, 0x00AD, 0x00B1, 0x2017, 0x00BE, 0x00B6,
    0x00A7, 0x00F7, 0x00B8, 0x00B0, 0x00A8, 0x00B7, 0x00B9, 0x00B3, 0x00B2, 0x25A0, 0x00A0};

// Encodes by searching the table backwards: the index found plus 0x80 is the byte. U+00E9 stands
// at index 2 in both pages and gives 0x82. One byte comes out per UTF-16 unit, so a character made
// of a surrogate pair becomes two "?".
QByteArray en_pagina_dos(const QString& texto, const char16_t (&alta)[128]) {
    QByteArray r;
    r.reserve(texto.size());
    for (QChar c : texto) {
        const char16_t u = c.unicode();
        if (u < 0x80) {
            r.append(static_cast<char>(u));
            continue;
        }
        char b = '?';
        for (int i = 0; i < 128; ++i)
            if (alta[i] == u) {
                b = static_cast<char>(0x80 + i);
                break;
            }
        r.append(b);
    }
    return r;
}

[[noreturn]] void falla_fichero(const QString& fichero) {
    throw ErrorTarnex(errores::ErrorEntradaSalida,
                      QStringLiteral("Error de acceso a la ruta o el archivo %1").arg(QDir::toNativeSeparators(fichero)));
}

// The class keeps its handle as void*, so the header need not include shapelib; this gives the
// type back.
DBFHandle h(void* p) { return static_cast<DBFHandle>(p); }

// File access for shapelib that keeps appended rows in the stream's buffer: shapelib seeks before
// every row it writes, and a seek to where the stream stands already is not passed on (a real
// one would empty the buffer each row). Numbers read back do not depend on the C locale.
struct Flujo {
    FILE* f;
    // Byte offset of the stream as shapelib sees it. The read, write and seek hooks must all keep
    // it current, because FSeek and FTell answer from it.
    SAOffset pos;
};
Flujo* flujo(SAFile f) { return reinterpret_cast<Flujo*>(f); }

// Starts from shapelib's defaults, so a hook that is not replaced below stays usable.
SAHooks ganchos() {
    SAHooks g;
    SASetupDefaultHooks(&g);
    g.FOpen = [](const char* nombre, const char* modo) -> SAFile {
        FILE* f = std::fopen(nombre, modo);
        if (!f) return nullptr;
        // The 64 KiB buffer has to be set before the first read or write on the stream.
        std::setvbuf(f, nullptr, _IOFBF, 1 << 16);
        return reinterpret_cast<SAFile>(new Flujo{f, 0});
    };
    g.FRead = [](void* p, SAOffset tam, SAOffset n, SAFile f) -> SAOffset {
        const SAOffset r = std::fread(p, tam, n, flujo(f)->f);
        // fread returns whole items, so the position moves by items times size: 2 items of 32
        // bytes add 64.
        flujo(f)->pos += r * tam;
        return r;
    };
    g.FWrite = [](void* p, SAOffset tam, SAOffset n, SAFile f) -> SAOffset {
        const SAOffset r = std::fwrite(p, tam, n, flujo(f)->f);
        flujo(f)->pos += r * tam;
        return r;
    };
    g.FSeek = [](SAFile f, SAOffset desplazamiento, int origen) -> SAOffset {
        Flujo* x = flujo(f);
        if (origen == SEEK_SET && desplazamiento == x->pos) return 0;
        if (std::fseek(x->f, static_cast<long>(desplazamiento), origen) != 0) return static_cast<SAOffset>(-1);
        // Asks the stream for the new position, since an offset from the end or from the current
        // place does not give it directly.
        x->pos = static_cast<SAOffset>(std::ftell(x->f));
        return 0;
    };
    g.FTell = [](SAFile f) -> SAOffset { return flujo(f)->pos; };
    g.FFlush = [](SAFile f) { return std::fflush(flujo(f)->f); };
    // Frees the Flujo that FOpen allocated. fclose also pushes out what is still buffered, so its
    // result covers those last bytes.
    g.FClose = [](SAFile f) {
        const int r = std::fclose(flujo(f)->f);
        delete flujo(f);
        return r;
    };
    // Silences shapelib's messages; failures are noticed through null handles, return values and
    // the size check in cierra.
    g.Error = [](const char*) {};
    g.Atof = [](const char* t) { return QByteArray(t).trimmed().toDouble(); };
    return g;
}

SAHooks* ganchos_dbf() {
    // Static, so the pointer handed out stays valid and the hooks are built once.
    static SAHooks g = ganchos();
    return &g;
}

// The header's "last update" is the day the file is written (shapelib would leave its own fixed
// default there).
void fecha_de_hoy(DBFHandle d) {
    const QDate f = hoy();
    // shapelib takes the year counted from 1900: 2024 is passed as 124. This changes the handle
    // only; the date reaches the file with a later header update.
    DBFSetLastModifiedDate(d, f.year() - 1900, f.month(), f.day());
}

}  // namespace

// Columns are named in upper case by the program itself: names compare as they are.
void FilaDbf::fija(const QString& campo, const QVariant& valor) {
    // A column set twice keeps its first place and takes the new value. That keeps the column
    // order steady from row to row, which anade's shortcut profits from.
    for (auto& c : campos)
        if (c.first == campo) {
            c.second = valor;
            return;
        }
    campos.emplace_back(campo, valor);
}

QVariant FilaDbf::valor(const QString& campo) const {
    for (const auto& c : campos)
        if (c.first == campo) return c.second;
    return {};
}

QByteArray texto_en_pagina(const QString& texto, int controlador_idioma) {
    switch (controlador_idioma) {
        case 0x01: return en_pagina_dos(texto, kPagina437);
        case 0x02: return en_pagina_dos(texto, kPagina850);
        default: return a_ansi(texto);
    }
}

void EnlaceDbf::clona_vacia(const QString& plantilla, const QString& destino) {
    if (!QFileInfo(plantilla).isFile())
        throw ErrorTarnex(errores::ArchivoNoEncontrado,
                          QStringLiteral("No se encuentra el fichero %1").arg(QDir::toNativeSeparators(plantilla)));
    DBFHandle p = DBFOpenLL(QFile::encodeName(plantilla).constData(), "rb", ganchos_dbf());
    if (!p)
        throw ErrorTarnex(errores::ErrorEntradaSalida,
                          QStringLiteral("El fichero %1 no es una tabla dBASE").arg(QDir::toNativeSeparators(plantilla)));
    DBFHandle n = DBFCloneEmpty(p, QFile::encodeName(destino).constData());
    // The template is closed before the result is checked, so the throw below does not leave it
    // open.
    DBFClose(p);
    if (!n) falla_fichero(destino);
    fecha_de_hoy(n);
    DBFUpdateHeader(n);
    DBFClose(n);
    // shapelib names what it creates ".dbf"; the accountant's program expects the name given.
    const QFileInfo d(destino);
    // For "DIARIO.TMP" the file made is "DIARIO.dbf", which is then renamed. QFile::rename does
    // not replace an existing file, so a name already taken ends in the error.
    const QString creado = d.dir().filePath(d.completeBaseName() + QStringLiteral(".dbf"));
    if (creado != destino && !QFile::rename(creado, destino)) falla_fichero(destino);
}

EnlaceDbf::EnlaceDbf(const QString& fichero) : fichero_(fichero) {
    DBFHandle d = DBFOpenLL(QFile::encodeName(fichero).constData(), "r+b", ganchos_dbf());
    if (!d) falla_fichero(fichero);
    dbf_ = d;
    controlador_ = d->iLanguageDriver;
    fecha_de_hoy(d);
}

// Finds an open table only when cierra did not run, as when an exception unwinds. It closes
// without the size check, because a destructor must not throw.
EnlaceDbf::~EnlaceDbf() {
    if (dbf_) DBFClose(h(dbf_));
}

int EnlaceDbf::filas() const {
    return dbf_ ? DBFGetRecordCount(h(dbf_)) : 0;
}

// Returns a copy, so later growth of columnas_ cannot invalidate what the caller holds. A name
// that is not found throws and is not cached.
EnlaceDbf::Columna EnlaceDbf::columna(const QString& nombre) {
    for (const auto& [n, c] : columnas_)
        if (n == nombre) return c;
    Columna c;
    c.indice = DBFGetFieldIndex(h(dbf_), nombre.toLatin1().constData());
    if (c.indice < 0)
        throw ErrorTarnex(3265, QStringLiteral("No se encontró el elemento %1 en la tabla %2")
                                    .arg(nombre, QFileInfo(fichero_).fileName()));
    DBFGetFieldInfo(h(dbf_), c.indice, nullptr, &c.ancho, &c.decimales);
    c.tipo = DBFGetNativeFieldType(h(dbf_), c.indice);
    columnas_.emplace_back(nombre, c);
    return c;
}

// An empty result means "leave the field blank", which is how null values, blank numeric strings
// and invalid dates end up. Texts need no padding, as the record they go into is already filled
// with spaces.
QByteArray EnlaceDbf::valor_campo(const Columna& c, const QString& nombre, const QVariant& valor) const {
    const int ancho = c.ancho, decimales = c.decimales;
    const char tipo = c.tipo;
    if (valor.isNull()) return {};
    switch (tipo) {
        case 'N':
        case 'F': {
            double v = 0;
            if (valor.typeId() == QMetaType::QString) {
                const QString t = valor.toString().trimmed();
                if (t.isEmpty()) return {};
                v = a_doble(t);
            } else {
                v = valor.toDouble();
            }
            double r = redondea(v, decimales);
            // Negative zero compares equal to zero, so this assignment is what drops the sign.
            if (r == 0) r = 0;   // never "-0.00"
            const QByteArray t = QByteArray::number(r, 'f', decimales);
            // The width counts sign and decimal point. With width 10 and 2 decimals, 1234.5
            // becomes "1234.50" after three spaces, while 12345678.9 needs 11 characters and
            // throws rather than being cut.
            if (t.size() > ancho)
                throw ErrorTarnex(errores::Desbordamiento,
                                  QStringLiteral("Desbordamiento: el importe %1 no cabe en la columna %2 de %3")
                                      .arg(QString::fromLatin1(t), nombre, QFileInfo(fichero_).fileName()));
            return QByteArray(ancho - t.size(), ' ') + t;
        }
        case 'D': {
            const QDate f = valor.typeId() == QMetaType::QDateTime ? valor.toDateTime().date() : valor.toDate();
            return f.isValid() ? f.toString(QStringLiteral("yyyyMMdd")).toLatin1() : QByteArray();
        }
        case 'L':
            return valor.toBool() ? QByteArrayLiteral("T") : QByteArrayLiteral("F");
        default: {
            const QString texto = valor.typeId() == QMetaType::Double ? formatea(valor) : valor.toString();
            // The cut comes after encoding, so the width is measured in bytes of the table's code
            // page.
            return texto_en_pagina(texto, controlador_).left(ancho);
        }
    }
}

// Needs an open table, so it must not follow cierra.
void EnlaceDbf::anade(const FilaDbf& fila) {
    DBFHandle d = h(dbf_);
    // The whole record at once: blank (a column not named keeps its empty value), not deleted.
    QByteArray registro(d->nRecordLength, ' ');
    // Place of the column within the row. The first row fills columnas_ in its own order, so later
    // rows with the same order hit at k without a search; a different order falls back to columna.
    std::size_t k = 0;
    for (const auto& [nombre, valor] : fila.campos) {
        // Rows come with their columns in one order: the column at the same place first.
        const Columna c = k < columnas_.size() && columnas_[k].first == nombre ? columnas_[k].second : columna(nombre);
        ++k;
        const QByteArray v = valor_campo(c, nombre, valor);
        // Overwrites exactly as many bytes as v holds, so the record keeps its length and the
        // offsets of the other columns stay right. An empty v changes nothing.
        registro.replace(d->panFieldOffset[c.indice], v.size(), v);
    }
    // Records count from 0, so the current count is the index just past the end: with 3 rows,
    // writing at 3 appends the fourth.
    if (!DBFWriteTuple(d, DBFGetRecordCount(d), registro.data())) falla_fichero(fichero_);
}

void EnlaceDbf::cierra() {
    if (!dbf_) return;
    DBFHandle d = h(dbf_);
    // Taken before DBFClose, which frees the handle. A 129-byte header and 3 records of 50 bytes
    // make 279. The casts keep the product from overflowing int in a large table.
    const qint64 esperado = static_cast<qint64>(d->nHeaderLength) +
                            static_cast<qint64>(d->nRecords) * d->nRecordLength;
    DBFUpdateHeader(d);
    DBFClose(d);
    // Cleared before the size check can throw, so the destructor does not close the handle a
    // second time; it also makes a repeated cierra do nothing.
    dbf_ = nullptr;
    // shapelib reports a failed write only on its error hook: the size tells whether all landed.
    if (QFileInfo(fichero_).size() < esperado) falla_fichero(fichero_);
}

}  // namespace tarnex
