/*
 * Keeps a report grid's columns, rows, texts and looks and answers Qt views from them. A row
 * enters either as texts, which compone() turns into UTF-8 and registro() packs into an arena
 * record, or as indexes into textos_; texto() reads both forms back. Rows from espera_utf8() lie
 * in filas_ after the shown ones until muestra_en_espera() raises mostradas_. Looks are indexes
 * into estilos_, and exceptions for single cells are keyed by the row's arrival number, so they
 * follow it through reordena(). Columns must be set before text rows arrive, because registro()
 * drops cells beyond columnCount().
 */
#include "reports/comun/ModeloInforme.h"

#include "core/widgets/ColoresFondo.h"
#include "reports/comun/RejillaInforme.h"

#include <QApplication>
#include <QBrush>
#include <QIcon>
#include <QStyle>
#include <algorithm>
#include <cstring>

namespace tarnex::informes {

// Entry 0 of both tables is set here: the default look and the empty text. A zero index is
// therefore valid from the start, and the emptying methods cut these tables to one entry, not to
// none.
ModeloInforme::ModeloInforme(QObject* padre) : ModeloTabla(padre) {
    estilos_.push_back(EstiloCelda{});
    textos_.emplace_back();
}

// Rows waiting past mostradas_ are left out, so views cannot ask for them before their insertion
// is announced. A valid parent gives 0 because the cells of a table have no children.
int ModeloInforme::rowCount(const QModelIndex& padre) const {
    return padre.isValid() ? 0 : static_cast<int>(mostradas_);
}

int ModeloInforme::columnCount(const QModelIndex& padre) const {
    return padre.isValid() ? 0 : static_cast<int>(columnas_.size());
}

QVariant ModeloInforme::data(const QModelIndex& i, int rol) const {
    if (!i.isValid() || i.row() >= rowCount() || i.column() >= columnCount()) return {};
    switch (rol) {
    case Qt::DisplayRole:
    case Qt::EditRole:
    case Qt::AccessibleTextRole: return texto(i.row(), i.column());
    case Qt::TextAlignmentRole: return QVariant(int(alineacion_qt(alineacion(i.column()))));
    case Qt::BackgroundRole: {
        const EstiloCelda e = estilo(i.row(), i.column());
        return e.fondo.isValid() ? QVariant(QBrush(e.fondo)) : QVariant();
    }
    case Qt::ForegroundRole: {
        const EstiloCelda e = estilo(i.row(), i.column());
        if (e.texto.isValid()) return QVariant(QBrush(e.texto));
        // A ground of our own carries a text that reads on it, whatever the desktop's theme.
        if (e.fondo.isValid())
            return QVariant(QBrush(texto_para(e.fondo, QGuiApplication::palette().color(QPalette::Text))));
        return {};
    }
    case Qt::FontRole: {
        const EstiloCelda e = estilo(i.row(), i.column());
        // An empty answer leaves the view's own font in use; only bold or resized cells need a
        // copy of fuente_.
        if (!e.negrita && !e.mas_puntos) return {};
        QFont f = fuente_;
        f.setBold(e.negrita);
        if (e.mas_puntos) f.setPointSizeF(f.pointSizeF() + e.mas_puntos);
        return f;
    }
    case Qt::UserRole: return origen(i.row());
    default: return {};
    }
}

QVariant ModeloInforme::headerData(int seccion, Qt::Orientation o, int rol) const {
    if (o != Qt::Horizontal || seccion < 0 || seccion >= columnCount())
        return QAbstractTableModel::headerData(seccion, o, rol);
    const Columna& c = columnas_[static_cast<std::size_t>(seccion)];
    switch (rol) {
    case Qt::DisplayRole: return c.titulo;
    case Qt::TextAlignmentRole: return QVariant(int(Qt::AlignCenter));
    case Qt::DecorationRole:
        // Mark 0 shows no icon, 1 the up arrow and any other value the down arrow.
        if (c.marca == 0) return {};
        return QApplication::style()->standardIcon(c.marca == 1 ? QStyle::SP_ArrowUp : QStyle::SP_ArrowDown);
    default: return {};
    }
}

// Unlike vacia_filas(), this drops the columns and the looks too, and it resets the views even
// when nothing was held.
void ModeloInforme::vacia() {
    beginResetModel();
    columnas_.clear();
    filas_.clear();
    mostradas_ = 0;
    bloques_.clear();
    libre_ = 0;
    celdas_.clear();
    textos_.resize(1);
    indice_textos_.clear();
    traduccion_.clear();
    estilos_.resize(1);
    estilos_celda_.clear();
    siguiente_ = 0;
    endResetModel();
}

int ModeloInforme::agrega_columna(const QString& titulo, int alineacion, bool suma) {
    const int c = columnCount();
    beginInsertColumns({}, c, c);
    columnas_.push_back(Columna{titulo, alineacion, suma, 0});
    endInsertColumns();
    return c;
}

void ModeloInforme::agrega_columnas(const std::vector<NuevaColumna>& nuevas) {
    if (nuevas.empty()) return;
    const int c = columnCount();
    // Qt wants the first and last new positions, both included: two columns added to three are
    // announced as 3 to 4. With no new columns the last would fall before the first, hence the
    // early return.
    beginInsertColumns({}, c, c + static_cast<int>(nuevas.size()) - 1);
    for (const NuevaColumna& n : nuevas) columnas_.push_back(Columna{n.titulo, n.alineacion, n.suma, 0});
    endInsertColumns();
}

// Columns are added or cut at the right. On a cut the records are not rewritten: only the count in
// each Fila falls, while the record keeps its own count, which texto() still needs to find where
// the text begins.
void ModeloInforme::fija_columnas(int n) {
    const int antes = columnCount();
    if (n == antes) return;
    if (n > antes) {
        for (int c = antes; c < n; ++c) agrega_columna(QString(), 1, false);
        return;
    }
    beginRemoveColumns({}, n, antes - 1);
    columnas_.resize(static_cast<std::size_t>(n));
    // Cells cut off stay gone if columns come back (those of the rows waiting too).
    for (std::size_t i = 0; i < filas_.size(); ++i) filas_[i].celdas = static_cast<quint16>(std::min<int>(filas_[i].celdas, n));
    endRemoveColumns();
}

QString ModeloInforme::titulo(int columna) const {
    return columna >= 0 && columna < columnCount() ? columnas_[static_cast<std::size_t>(columna)].titulo : QString();
}

void ModeloInforme::fija_titulo(int columna, const QString& titulo) {
    if (columna < 0 || columna >= columnCount()) return;
    columnas_[static_cast<std::size_t>(columna)].titulo = titulo;
    emit headerDataChanged(Qt::Horizontal, columna, columna);
}

int ModeloInforme::alineacion(int columna) const {
    return columna >= 0 && columna < columnCount() ? columnas_[static_cast<std::size_t>(columna)].alineacion : 1;
}

bool ModeloInforme::suma(int columna) const {
    return columna >= 0 && columna < columnCount() && columnas_[static_cast<std::size_t>(columna)].suma;
}

int ModeloInforme::marca_orden(int columna) const {
    return columna >= 0 && columna < columnCount() ? columnas_[static_cast<std::size_t>(columna)].marca : 0;
}

void ModeloInforme::fija_marca_orden(int columna, int marca) {
    if (columna < 0 || columna >= columnCount()) return;
    columnas_[static_cast<std::size_t>(columna)].marca = marca;
    emit headerDataChanged(Qt::Horizontal, columna, columna);
}

// Drops shown and waiting rows and gives most of their memory back, but keeps the columns and the
// table of looks. Rows, arena, texts and cell indexes go together because the rows point into the
// others.
void ModeloInforme::vacia_filas() {
    if (filas_.empty()) return;
    // Rows only waiting go without the views told.
    const bool vistas = mostradas_ > 0;
    if (vistas) beginResetModel();
    filas_.clear();
    mostradas_ = 0;
    bloques_.clear();
    bloques_.shrink_to_fit();
    libre_ = 0;
    celdas_.clear();
    celdas_.shrink_to_fit();
    textos_.resize(1);
    textos_.shrink_to_fit();
    indice_textos_.clear();
    // These entries point into the texts just dropped. An indexed list that carries on after this,
    // with a first index above 1, reads its earlier texts as empty.
    traduccion_.clear();
    traduccion_.shrink_to_fit();
    estilos_celda_.clear();
    // Arrival numbers may start again from 0 only because estilos_celda_ was cleared as well;
    // otherwise new rows would take on the cell looks of old ones.
    siguiente_ = 0;
    if (vistas) endResetModel();
}

// Runs between beginInsertRows() and endInsertRows(), which the callers issue. `hace` is called
// once a row in rising order, which the callers rely on to number rows and to append cells to
// celdas_.
template <class Hace>
void ModeloInforme::agrega_mostradas(std::size_t n, Hace hace) {
    if (mostradas_ == filas_.size()) {
        for (std::size_t i = 0; i < n; ++i) filas_.push_back(hace(i));
    } else {
        // With rows waiting, the new ones are made first and then put in as a block, so the
        // waiting rows are moved once and not once for each new row.
        std::vector<Fila> nuevas;
        nuevas.reserve(n);
        for (std::size_t i = 0; i < n; ++i) nuevas.push_back(hace(i));
        filas_.inserta(mostradas_, nuevas.data(), n);
    }
    mostradas_ += n;
}

void ModeloInforme::fija_filas(int n) {
    const int antes = rowCount();
    if (n <= 0) return vacia_filas();
    if (n == antes) return;
    if (n < antes) {
        // Only shown rows are removed. Those waiting move up behind row n - 1 and stay waiting,
        // since mostradas_ falls by the same number.
        beginRemoveRows({}, n, antes - 1);
        filas_.quita(static_cast<std::size_t>(n), static_cast<std::size_t>(antes));
        mostradas_ = static_cast<std::size_t>(n);
        endRemoveRows();
        return;
    }
    beginInsertRows({}, antes, n - 1);
    // The added rows are empty text rows: compone() gets no texts, so each record holds zero
    // cells, yet each row has its own arrival number.
    agrega_mostradas(static_cast<std::size_t>(n - antes), [&](std::size_t) { return fila_texto({}, 0, siguiente_++); });
    endInsertRows();
}

// Equal looks share one entry, so the search stays short while a report uses few of them. Entries
// are not removed while rows exist, which keeps the indexes held by rows and cells valid.
quint16 ModeloInforme::indice_estilo(const EstiloCelda& e) {
    for (std::size_t i = 0; i < estilos_.size(); ++i)
        if (estilos_[i] == e) return static_cast<quint16>(i);
    // Rows hold a look in 16 bits. Once the table has 65,535 entries, a look not yet in it is
    // shown as entry 0, the default.
    if (estilos_.size() >= 0xFFFF) return 0;
    estilos_.push_back(e);
    return static_cast<quint16>(estilos_.size() - 1);
}

// Does no bounds check: the caller provides three bytes for each UTF-16 unit, which is the worst
// case, and no terminating zero is written.
char* escribe_utf8(const QString& t, char* p) {
    const char16_t* c = reinterpret_cast<const char16_t*>(t.constData());
    const char16_t* fin = c + t.size();
    while (c < fin) {
        char32_t u = *c++;
        if (u < 0x80) {
            *p++ = static_cast<char>(u);
            continue;
        }
        // Two bytes carry 11 bits: U+00E9 becomes C3 A9. Values from 0x800 up that are not
        // surrogates fall through to the three-byte form below, so U+20AC becomes E2 82 AC.
        if (u < 0x800) {
            *p++ = static_cast<char>(0xC0 | (u >> 6));
            *p++ = static_cast<char>(0x80 | (u & 0x3F));
            continue;
        }
        if (QChar::isSurrogate(u)) {
            // The test of `c < fin` comes before `*c` is read, so a high surrogate at the end of
            // the text counts as a lone one.
            if (QChar::isHighSurrogate(u) && c < fin && QChar::isLowSurrogate(*c)) {
                // A pair uses up two units and writes four bytes, within the six counted for them.
                u = QChar::surrogateToUcs4(static_cast<char16_t>(u), *c++);
                *p++ = static_cast<char>(0xF0 | (u >> 18));
                *p++ = static_cast<char>(0x80 | ((u >> 12) & 0x3F));
                *p++ = static_cast<char>(0x80 | ((u >> 6) & 0x3F));
                *p++ = static_cast<char>(0x80 | (u & 0x3F));
                continue;
            }
            u = 0xFFFD;
        }
        *p++ = static_cast<char>(0xE0 | (u >> 12));
        *p++ = static_cast<char>(0x80 | ((u >> 6) & 0x3F));
        *p++ = static_cast<char>(0x80 | (u & 0x3F));
    }
    return p;
}

// Hands out room by moving along the last block; single pieces are not given back, only whole
// blocks when the rows are emptied. Results are not aligned, so numbers in a record must be
// written and read with memcpy.
char* ModeloInforme::reserva(std::size_t bytes) {
    constexpr std::size_t Bloque = 256 * 1024;
    if (bytes > Bloque / 4) {
        // A large record has a block of its own, kept before the block being filled.
        std::unique_ptr<char[]> propio(new char[bytes]);
        char* p = propio.get();
        // Room is always taken from the last block, so a block put after it would make libre_
        // describe the wrong one. If this is the first block it does become the last, but libre_
        // is then 0 and the next small request opens a new block.
        bloques_.insert(bloques_.empty() ? bloques_.end() : bloques_.end() - 1, std::move(propio));
        return p;
    }
    // The rest of the old block is abandoned. It is less than 64 KB, because larger requests do
    // not get here.
    if (bytes > libre_) {
        // Not zeroed: every byte handed out is written.
        bloques_.emplace_back(new char[Bloque]);
        libre_ = Bloque;
    }
    // The used part is the block size less what is left: after a first record of 100 bytes the
    // next one starts at offset 100.
    char* p = bloques_.back().get() + (Bloque - libre_);
    libre_ -= bytes;
    return p;
}

// Turns the texts into UTF-8 laid end to end in utf8_ and notes each cell's offset and length for
// registro(), which makes the lasting copy. Both buffers are reused, so their contents hold only
// until the next call.
const char* ModeloInforme::compone(const QStringList& textos, quint16& celdas) {
    const int n = std::min<int>({columnCount(), static_cast<int>(textos.size()), 0xFFFF});
    // Trailing empty cells are not held.
    int hasta = n;
    while (hasta > 0 && textos[hasta - 1].isEmpty()) --hasta;
    celdas = static_cast<quint16>(hasta);
    std::size_t cabe = 0;
    for (int c = 0; c < hasta; ++c) cabe += static_cast<std::size_t>(textos[c].size()) * 3;
    // Three bytes a unit is what escribe_utf8() may need. The buffer only grows, so a run of
    // similar rows soon stops allocating.
    if (utf8_.size() < cabe) utf8_.resize(cabe);
    celdas_utf8_.clear();
    char* const inicio = utf8_.data();
    char* q = inicio;
    for (int c = 0; c < hasta; ++c) {
        char* const fin = escribe_utf8(textos[c], q);
        celdas_utf8_.emplace_back(static_cast<quint32>(q - inicio), static_cast<quint32>(fin - q));
        q = fin;
    }
    return registro(inicio, celdas_utf8_.data(), hasta, celdas);
}

// Packs the cells from `desde` on into one record and puts the number of cells held in
// `guardadas`. Cells "ab", "" and "c" give width 1, count 3, ends 2, 2, 3 and then "abc": nine
// bytes in all.
const char* ModeloInforme::registro(const char* datos, const Celda* celdas, int n, quint16& guardadas, int desde) {
    int hasta = std::min<int>({columnCount(), n, 0xFFFF});
    desde = std::clamp(desde, 0, hasta);
    // Trailing empty cells are not held.
    while (hasta > desde && celdas[hasta - 1].second == 0) --hasta;
    // A row with no text becomes three header bytes with a count of 0, wherever `desde` pointed.
    if (hasta == desde) hasta = 0;
    desde = std::min(desde, hasta);
    guardadas = static_cast<quint16>(hasta);
    std::size_t largo = 0;
    for (int c = desde; c < hasta; ++c) largo += celdas[c].second;
    // The last end equals the total length, so the total decides the width for the whole row: 255
    // bytes of text need one byte an end, 256 need two.
    const int ancho = largo <= 0xFF ? 1 : largo <= 0xFFFF ? 2 : 4;
    // Empty cells ahead (a note's further rows hold only its column) are counted, not given an
    // end each, where that is shorter.
    const bool con_vacias = desde * ancho > 2;
    // The count of empty cells costs two bytes, so it is used only when their ends would take
    // more. One 10-byte cell at column 40 takes 5 + 1 + 10 = 16 bytes, against 3 + 41 + 10 = 54
    // with an end for each cell.
    const int primera = con_vacias ? desde : 0;
    const std::size_t cabecera = con_vacias ? 5 : 3;
    char* r = reserva(cabecera + static_cast<std::size_t>((hasta - primera) * ancho) + largo);
    r[0] = static_cast<char>(ancho | (con_vacias ? ConVacias : 0));
    std::memcpy(r + 1, &guardadas, 2);
    if (con_vacias) {
        const auto vacias = static_cast<quint16>(primera);
        std::memcpy(r + 3, &vacias, 2);
    }
    char* p = r + cabecera;
    char* texto = p + static_cast<std::size_t>((hasta - primera) * ancho);
    // The texts of cells that lie one after another in `datos` are copied in one go.
    for (int c = desde, hecho = 0; c < hasta;) {
        if (celdas[c].second == 0) {
            ++c;
            continue;
        }
        // In this block `desde` is a byte offset in `datos`, hiding the cell number of the same
        // name.
        const quint32 desde = celdas[c].first;
        quint32 fin = desde + celdas[c].second;
        int d = c + 1;
        for (; d < hasta; ++d) {
            if (celdas[d].second == 0) continue;
            // A gap in the source ends the run, and the next cell starts another copy. Rows from
            // compone() have no gaps and so take a single memcpy.
            if (celdas[d].first != fin) break;
            fin += celdas[d].second;
        }
        std::memcpy(texto + hecho, datos + desde, fin - desde);
        hecho += static_cast<int>(fin - desde);
        c = d;
    }
    // The empty cells ahead, where they have ends, all end where the row's text starts.
    std::memset(p, 0, static_cast<std::size_t>((desde - primera) * ancho));
    p += (desde - primera) * ancho;
    // An end is the running total of lengths, counted from the start of the row's text. An empty
    // cell repeats the end before it and so reads back with length 0.
    quint32 v = 0;
    // One loop for each width of the ends, rather than a choice at every cell.
    if (ancho == 1) {
        for (int c = desde; c < hasta; ++c) {
            v += celdas[c].second;
            *p++ = static_cast<char>(v);
        }
    } else if (ancho == 2) {
        for (int c = desde; c < hasta; ++c, p += 2) {
            v += celdas[c].second;
            const quint16 w = static_cast<quint16>(v);
            std::memcpy(p, &w, 2);
        }
    } else {
        for (int c = desde; c < hasta; ++c, p += 4) {
            v += celdas[c].second;
            std::memcpy(p, &v, 4);
        }
    }
    return r;
}

void ModeloInforme::ListaFilas::inserta(std::size_t en, const Fila* filas, std::size_t n) {
    const std::size_t antes = n_;
    for (std::size_t i = 0; i < n; ++i) push_back(Fila{});
    // Goes from the last row down so that no row is overwritten before it has moved: putting 2
    // rows at 3 in a list of 5 moves row 4 to 6, then row 3 to 5.
    for (std::size_t i = antes; i-- > en;) (*this)[i + n] = (*this)[i];
    for (std::size_t i = 0; i < n; ++i) (*this)[en + i] = filas[i];
}

void ModeloInforme::ListaFilas::quita(std::size_t desde, std::size_t hasta) {
    const std::size_t k = hasta - desde;
    for (std::size_t i = hasta; i < n_; ++i) (*this)[i - k] = (*this)[i];
    n_ -= k;
    // Rounds up to whole blocks of 1,024 rows and frees the rest: 1,025 rows keep two blocks,
    // 1,024 keep one and none keep none.
    bloques_.resize((n_ + Tam - 1) >> Bits);
}

// No view is told, as the row lies beyond rowCount(). Its look and arrival number stay 0 until
// muestra_en_espera() sets them, and the text is copied, so the caller may reuse `datos`
// afterwards.
void ModeloInforme::espera_utf8(const char* datos, const Celda* celdas, int n, int desde) {
    Fila f;
    f.registro = registro(datos, celdas, n, f.celdas, desde);
    filas_.push_back(f);
}

// Numbers the rows as they are shown, not as they were read, so rows added by other methods in the
// meantime get the earlier numbers. With none waiting it tells the views nothing and returns the
// present row count.
int ModeloInforme::muestra_en_espera(const std::vector<EstiloCelda>& estilos) {
    const int desde = rowCount();
    const std::size_t n = en_espera();
    if (n == 0) return desde;
    std::vector<quint16> indices;
    for (const EstiloCelda& e : estilos) indices.push_back(indice_estilo(e));
    if (indices.empty()) indices.push_back(0);
    beginInsertRows({}, desde, desde + static_cast<int>(n) - 1);
    std::size_t j = 0;
    for (std::size_t i = mostradas_; i < filas_.size(); ++i) {
        Fila& f = filas_[i];
        // The looks in turn, without a division a row.
        f.estilo = indices[j];
        if (++j == indices.size()) j = 0;
        f.origen = static_cast<quint32>(siguiente_++);
    }
    mostradas_ = filas_.size();
    endInsertRows();
    return desde;
}

ModeloInforme::Fila ModeloInforme::fila_texto(const QStringList& textos, quint16 estilo, qint32 origen) {
    Fila f;
    f.registro = compone(textos, f.celdas);
    f.estilo = estilo;
    f.origen = static_cast<quint32>(origen);
    return f;
}

// Looks a text up so that equal texts written into cells share one entry.
quint32 ModeloInforme::interna(const QString& texto) {
    if (texto.isEmpty()) return 0;
    // The hash is built on the first write, so a report that is only read never pays for it. Where
    // textos_ holds a text twice the later index wins, which does no harm as both read the same.
    if (indice_textos_.isEmpty())
        for (std::size_t i = 1; i < textos_.size(); ++i) indice_textos_.insert(textos_[i], static_cast<quint32>(i));
    auto it = indice_textos_.constFind(texto);
    if (it != indice_textos_.constEnd()) return *it;
    const auto i = static_cast<quint32>(textos_.size());
    textos_.push_back(texto);
    indice_textos_.insert(texto, i);
    return i;
}

int ModeloInforme::agrega_filas(const std::vector<QStringList>& filas, const std::vector<EstiloCelda>& estilos) {
    const int desde = rowCount();
    if (filas.empty()) return desde;
    std::vector<quint16> indices;
    for (const EstiloCelda& e : estilos) indices.push_back(indice_estilo(e));
    // With no looks given, the rows take entry 0; this also keeps the remainder below from
    // dividing by zero. With looks A, B and C, the fourth row gets A again.
    if (indices.empty()) indices.push_back(0);
    beginInsertRows({}, desde, desde + static_cast<int>(filas.size()) - 1);
    agrega_mostradas(filas.size(),
                     [&](std::size_t i) { return fila_texto(filas[i], indices[i % indices.size()], siguiente_++); });
    endInsertRows();
    return desde;
}

// The feeder's numbering is kept apart from that of textos_, since the model may already hold
// texts from another list or from edits; traduccion_ links the two and lasts from one batch to the
// next.
int ModeloInforme::agrega_filas_indexadas(quint32 primer_texto, const std::vector<QString>& textos,
                                          const std::vector<quint32>& celdas, int columnas,
                                          const std::vector<EstiloCelda>& estilos) {
    const int desde = rowCount();
    if (primer_texto <= 1) traduccion_.assign(1, 0);
    // A list fed out of its order has lost texts: what it points at past them reads empty.
    traduccion_.resize(std::max<quint32>(primer_texto, 1), 0);
    crece(traduccion_, textos.size());
    for (const QString& t : textos) {
        if (t.isEmpty()) {
            traduccion_.push_back(0);
            continue;
        }
        // Starting at index 1 in an empty model, the texts "A", "" and "B" make traduccion_ 0, 1,
        // 0, 2, so a cell with index 3 reads textos_[2], which is "B".
        traduccion_.push_back(static_cast<quint32>(textos_.size()));
        textos_.push_back(t);
        // Once built, the hash has to learn of each new text, because interna() builds it again
        // only when it is empty.
        if (!indice_textos_.isEmpty()) indice_textos_.insert(t, traduccion_.back());
    }
    // The texts above are kept even when the batch brings no full row, as later batches may point
    // at them.
    if (columnas <= 0 || celdas.size() < static_cast<std::size_t>(columnas)) return desde;
    // Indexes left over after the last full row are ignored: 10 of them at 4 a row make 2 rows.
    const std::size_t n = celdas.size() / static_cast<std::size_t>(columnas);
    const auto ancho = static_cast<quint16>(std::min(columnas, 0xFFFF));
    std::vector<quint16> indices;
    for (const EstiloCelda& e : estilos) indices.push_back(indice_estilo(e));
    if (indices.empty()) indices.push_back(0);
    beginInsertRows({}, desde, desde + static_cast<int>(n) - 1);
    crece(celdas_, n * ancho);
    agrega_mostradas(n, [&](std::size_t i) {
        Fila f;
        // Must be read before the loop adds this row's cells, as it is the position of the first
        // of them.
        f.indice = static_cast<quint32>(celdas_.size());
        f.celdas = ancho;
        f.indexada = 1;
        f.estilo = indices[i % indices.size()];
        f.origen = static_cast<quint32>(siguiente_++);
        for (int c = 0; c < ancho; ++c) {
            const quint32 k = celdas[i * static_cast<std::size_t>(columnas) + static_cast<std::size_t>(c)];
            // An index past the texts received so far reads as the empty text.
            celdas_.push_back(k < traduccion_.size() ? traduccion_[k] : 0);
        }
        return f;
    });
    endInsertRows();
    return desde;
}

int ModeloInforme::agrega_fila(const QStringList& textos, const EstiloCelda& estilo) {
    return agrega_filas({textos}, {estilo});
}

// Finds a cell without scanning the row: its text runs from the end of the cell before to its own
// end. With ends 2, 2, 3, cell 1 is bytes 2 to 2 and so empty, and cell 2 is byte 2 alone.
QString ModeloInforme::texto(int fila, int columna) const {
    if (fila < 0 || fila >= rowCount() || columna < 0 || columna >= columnCount()) return {};
    const Fila& g = filas_[static_cast<std::size_t>(fila)];
    if (columna >= g.celdas) return {};
    if (g.indexada) return textos_[celdas_[g.indice + static_cast<quint32>(columna)]];
    const char* r = g.registro;
    const int ancho = r[0] & ~ConVacias;
    quint16 n = 0;  // the cells of the record; the row may show fewer since columns were cut
    std::memcpy(&n, r + 1, 2);
    quint16 vacias = 0;  // empty cells ahead that have no end of their own
    if (r[0] & ConVacias) std::memcpy(&vacias, r + 3, 2);
    if (columna < vacias) return {};
    columna -= vacias;
    // From here on both the column and the count leave out the empty cells ahead, because the ends
    // start at the first cell after them.
    n = static_cast<quint16>(n - vacias);
    const char* fines = r + ((r[0] & ConVacias) ? 5 : 3);
    const auto fin = [&](int c) -> quint32 {
        const char* p = fines + c * ancho;
        // Where char is signed, an end of 200 would otherwise read as -56.
        if (ancho == 1) return static_cast<unsigned char>(*p);
        if (ancho == 2) {
            quint16 w;
            std::memcpy(&w, p, 2);
            return w;
        }
        quint32 v;
        std::memcpy(&v, p, 4);
        return v;
    };
    const quint32 desde = columna == 0 ? 0 : fin(columna - 1);
    const quint32 hasta = fin(columna);
    // The text follows the ends of the whole record, so this needs the record's own count; the
    // row's count may have been lowered by fija_columnas().
    const char* datos = fines + n * ancho;
    return QString::fromUtf8(datos + desde, static_cast<qsizetype>(hasta - desde));
}

void ModeloInforme::fija_texto(int fila, int columna, const QString& texto) {
    if (fila < 0 || fila >= rowCount() || columna < 0 || columna >= columnCount()) return;
    Fila& f = filas_[static_cast<std::size_t>(fila)];
    // Only this cell's index changes, not the text it pointed at, which other cells may share.
    if (f.indexada && columna < f.celdas) {
        celdas_[f.indice + static_cast<quint32>(columna)] = interna(texto);
    } else {
        QStringList t;
        // The whole row is read before anything in it changes: texto() depends on indexada and on
        // the pointer or index that share one place in Fila.
        for (int c = 0; c < columnCount(); ++c) t << (c == columna ? texto : this->texto(fila, c));
        // A cell beyond those an indexed row holds makes it a row of texts. A record's old room
        // stays in its block until the rows are emptied.
        f.indexada = 0;
        f.registro = compone(t, f.celdas);
    }
    emit dataChanged(index(fila, columna), index(fila, columna));
}

EstiloCelda ModeloInforme::estilo(int fila, int columna) const {
    if (fila < 0 || fila >= rowCount()) return {};
    const Fila& f = filas_[static_cast<std::size_t>(fila)];
    if (!estilos_celda_.isEmpty()) {
        // The key uses the arrival number, not the position, so the look moves with its row.
        // Removed rows may leave entries behind, but their numbers are not given out again until
        // the rows are emptied.
        auto it = estilos_celda_.constFind(clave(f.origen, columna));
        if (it != estilos_celda_.constEnd()) return estilos_[*it];
    }
    return estilos_[f.estilo];
}

void ModeloInforme::fija_estilo_celda(int fila, int columna, const EstiloCelda& estilo) {
    if (fila < 0 || fila >= rowCount() || columna < 0 || columna >= columnCount()) return;
    estilos_celda_.insert(clave(filas_[static_cast<std::size_t>(fila)].origen, columna), indice_estilo(estilo));
    emit dataChanged(index(fila, columna), index(fila, columna));
}

// Makes room only for the cell indexes, not for rows or texts; it spares the repeated growth of
// celdas_ when the total is known beforehand.
void ModeloInforme::reserva_filas_indexadas(std::size_t filas, int columnas) {
    if (columnas <= 0) return;
    celdas_.reserve(celdas_.size() + filas * static_cast<std::size_t>(std::min(columnas, 0xFFFF)));
}


void ModeloInforme::marca_celdas(const std::vector<MarcaCelda>& marcas) {
    int primera = -1, ultima = -1;
    // A mark turns a style into another; the few pairs met are kept for the run of marks.
    struct Paso {
        quint16 de, a;
        bool negrita;
        int puntos;
    };
    std::vector<Paso> pasos;
    for (const MarcaCelda& m : marcas) {
        if (m.fila < 0 || m.fila >= rowCount() || m.columna < 0 || m.columna >= columnCount()) continue;
        const Fila& f = filas_[static_cast<std::size_t>(m.fila)];
        const quint64 k = clave(f.origen, m.columna);
        // Starts from the look the cell shows now, its own or its row's. Two marks on one cell
        // therefore add up: +1 and then +2 points give +3.
        const quint16 de = estilos_celda_.value(k, f.estilo);
        quint16 a = 0;
        auto p = std::find_if(pasos.begin(), pasos.end(), [&](const Paso& x) {
            return x.de == de && x.negrita == m.negrita && x.puntos == m.mas_puntos;
        });
        if (p != pasos.end()) {
            a = p->a;
        } else {
            // Bold can be turned on here but not off. For each new pair the table of looks is
            // searched once; later cells with the same look and mark take the result from `pasos`.
            EstiloCelda e = estilos_[de];
            if (m.negrita) e.negrita = true;
            e.mas_puntos += m.mas_puntos;
            a = indice_estilo(e);
            pasos.push_back({de, a, m.negrita, m.mas_puntos});
        }
        estilos_celda_.insert(k, a);
        primera = primera < 0 ? m.fila : std::min(primera, m.fila);
        ultima = std::max(ultima, m.fila);
    }
    // One signal covers the block from the first marked row to the last, unmarked rows between
    // them included. If no mark fell inside the grid, nothing is sent.
    if (primera >= 0) emit dataChanged(index(primera, 0), index(ultima, std::max(0, columnCount() - 1)));
}

// Cells that have a look of their own keep it, as estilo() asks for that one first.
void ModeloInforme::fija_estilo_fila(int fila, const EstiloCelda& estilo) {
    if (fila < 0 || fila >= rowCount()) return;
    filas_[static_cast<std::size_t>(fila)].estilo = indice_estilo(estilo);
    emit dataChanged(index(fila, 0), index(fila, std::max(0, columnCount() - 1)));
}

int ModeloInforme::origen(int fila) const {
    return fila >= 0 && fila < rowCount() ? static_cast<int>(filas_[static_cast<std::size_t>(fila)].origen) : -1;
}

// `orden` must name each row from 0 to its size less one exactly once. With 2, 0, 1 the old row 2
// comes first. Only the small Fila entries move; records and cell indexes stay where they are.
void ModeloInforme::reordena(const std::vector<int>& orden) {
    emit layoutAboutToBeChanged();
    std::vector<Fila> nuevas;
    nuevas.reserve(orden.size());
    // The new order is gathered apart first, since writing straight into filas_ would overwrite
    // rows still to be read.
    for (int i : orden) nuevas.push_back(std::move(filas_[static_cast<std::size_t>(i)]));
    for (std::size_t i = 0; i < nuevas.size(); ++i) filas_[i] = std::move(nuevas[i]);
    emit layoutChanged();
}

void ModeloInforme::fija_fuente(const QFont& f) {
    fuente_ = f;
    // Naming the role tells the views that only fonts changed, not texts or colours.
    if (rowCount() > 0) emit dataChanged(index(0, 0), index(rowCount() - 1, std::max(0, columnCount() - 1)), {Qt::FontRole});
}

}  // namespace tarnex::informes
