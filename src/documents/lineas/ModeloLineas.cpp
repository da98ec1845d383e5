/*
 * Keeps the grid's cells in flat arrays stored row after row (text, number, colour, style) and
 * serves them to a Qt view. Grid row 0 holds the column titles and is shown as the horizontal
 * header, so grid row f is view row f - 1. A text write marks the cell's number as unread and
 * drops the line's cached figures; the number is parsed when the row is next read. While
 * repainting is off, changes just raise pending flags, and switching it on again sends one
 * notification for them all.
 */
#include "documents/lineas/ModeloLineas.h"

#include "core/text/Formato.h"
#include "core/text/Redondeo.h"
#include "core/widgets/ColoresFondo.h"
#include "documents/totales/CalculoTotales.h"

#include <QBrush>
#include <QFont>
#include <QGuiApplication>
#include <algorithm>
#include <cstring>
#include <limits>

namespace tarnex {

namespace {
const QString texto_vacio;
// Marks a number not yet parsed from its text. NaN is unequal even to itself, so it has to be
// tested with std::isnan and never with ==.
constexpr double SinLeer = std::numeric_limits<double>::quiet_NaN();
}

// A quantity or price that reads as zero counts as no data, so a line with nothing but zeros there
// is still empty. A list shorter than the columns asked for is fine: value() gives an empty text
// past its end.
bool fila_sin_datos(const QStringList& celdas) {
    const auto escrito = [&](int c) { return !celdas.value(c).trimmed().isEmpty(); };
    const auto cifra = [&](int c) { return escrito(c) && a_doble(celdas.value(c)) != 0; };
    return !escrito(col::Articulo) && !escrito(col::Descripcion) && !cifra(col::Cantidad) && !cifra(col::Precio);
}

ModeloLineas::ModeloLineas(QObject* padre)
    : ModeloTabla(padre),
      contenidos_(static_cast<std::size_t>(2 * col::Total)),
      numeros_(static_cast<std::size_t>(2 * col::Total)),
      colores_(static_cast<std::size_t>(2 * col::Total)),
      estilos_(static_cast<std::size_t>(2 * col::Total)),
      sin_leer_(2, false),
      figuras_(2),
      alineaciones_(static_cast<std::size_t>(col::Total), Qt::AlignLeft | Qt::AlignVCenter) {}

// The position of a cell in the flat arrays depends on the column count, so a new count empties
// all cells, titles included, and resets alignments and editable columns. Set those again
// afterwards. The same count returns early and keeps everything.
void ModeloLineas::fija_columnas(int n) {
    n = std::max(n, 1);
    if (n == columnas_) return;
    beginResetModel();
    columnas_ = n;
    const auto celdas = static_cast<std::size_t>(filas_ * n);
    contenidos_.assign(celdas, Contenido{});
    numeros_.assign(celdas, 0.0);
    colores_.assign(celdas, QColor());
    estilos_.assign(celdas, 0);
    sin_leer_.assign(static_cast<std::size_t>(filas_), false);
    figuras_.assign(static_cast<std::size_t>(filas_), FigurasLinea{});
    alineaciones_.assign(static_cast<std::size_t>(n), Qt::AlignLeft | Qt::AlignVCenter);
    editables_.clear();
    endResetModel();
}

// Rows lie one after another, so resizing at the end keeps the remaining rows in place. No view is
// told: the caller has to wrap this in begin/end calls or raise `estructura_pendiente_`. Marks are
// cut here but not grown, since `fija_marca` grows them on demand.
void ModeloLineas::redimensiona(int n) {
    filas_ = n;
    if (marcas_.size() > static_cast<std::size_t>(n)) marcas_.resize(static_cast<std::size_t>(n));
    const auto celdas = static_cast<std::size_t>(n * columnas_);
    contenidos_.resize(celdas);
    numeros_.resize(celdas, 0.0);
    colores_.resize(celdas);
    estilos_.resize(celdas, 0);
    sin_leer_.resize(static_cast<std::size_t>(n), false);
    figuras_.resize(static_cast<std::size_t>(n));
}

// Colours and styles stay with their position; the text and its number travel. Row `de` is left
// empty, and whatever `a` held is overwritten.
void ModeloLineas::mueve_textos(int de, int a) {
    for (int c = 0; c < columnas_; ++c) {
        contenidos_[indice(a, c)] = std::move(contenidos_[indice(de, c)]);
        contenidos_[indice(de, c)] = Contenido{};
        numeros_[indice(a, c)] = numeros_[indice(de, c)];
        numeros_[indice(de, c)] = 0.0;
    }
    // The numbers that came along may still be unread, so the target row has to be scanned again.
    sin_leer_[static_cast<std::size_t>(a)] = true;
    olvida_figuras(de);
    olvida_figuras(a);
}

// Sends no notification and sets no pending flag; the callers do that themselves.
void ModeloLineas::vacia_textos(int f) {
    for (int c = 0; c < columnas_; ++c) {
        contenidos_[indice(f, c)] = Contenido{};
        numeros_[indice(f, c)] = 0.0;
    }
    olvida_figuras(f);
}

// There are at least two rows, the titles and one line.
void ModeloLineas::fija_filas(int n) {
    n = std::max(n, 2);
    const int antes = filas();
    if (n == antes) return;
    if (!repintado_) {
        redimensiona(n);
        estructura_pendiente_ = true;
        return;
    }
    if (n > antes) {
        // View rows are one less than grid rows. Growing from 3 to 5 inserts view rows 2 to 3;
        // shrinking from 5 to 3 removes those same two.
        beginInsertRows({}, antes - 1, n - 2);
        redimensiona(n);
        endInsertRows();
    } else {
        beginRemoveRows({}, n - 1, antes - 2);
        redimensiona(n);
        endRemoveRows();
    }
}

const QString& ModeloLineas::vacio() {
    return texto_vacio;
}

void ModeloLineas::fija_texto(int fila, int columna, const QString& t) {
    if (!dentro(fila, columna)) return;
    const std::size_t i = indice(fila, columna);
    Contenido& actual = contenidos_[i];
    // An equal text stops here, so the number already read, the line's figures and the view are
    // left alone.
    if (actual.texto == t) return;
    actual.texto = t;
    texto_cambiado(fila, columna, i);
}

void ModeloLineas::fija_texto(int fila, int columna, QString&& t) {
    if (!dentro(fila, columna)) return;
    const std::size_t i = indice(fila, columna);
    Contenido& actual = contenidos_[i];
    if (actual.texto == t) return;
    actual.texto = std::move(t);
    texto_cambiado(fila, columna, i);
}

// An empty cell is known to be 0 at once, so it does not flag its row for reading. Any other text
// leaves the number unread until it is asked for.
void ModeloLineas::texto_cambiado(int fila, int columna, std::size_t i) {
    Contenido& actual = contenidos_[i];
    actual.escrito = false;
    const bool vacio = actual.texto.isEmpty();
    numeros_[i] = vacio ? 0.0 : SinLeer;
    if (!vacio) sin_leer_[static_cast<std::size_t>(fila)] = true;
    cambiado(fila, columna);
}

double ModeloLineas::lee_numero(std::size_t i) const {
    const double v = lineas::numero_texto(contenidos_[i].texto);
    numeros_[i] = v;
    return v;
}

void ModeloLineas::fija_numero(int fila, int columna, double valor, int tipo) {
    fija_numero(fila, columna, valor, tipo, decimales_formato(tipo));
}

// Parses the row's unread cells and returns its numbers, indexed by column. The pointer goes into
// `numeros_`, so it must not be kept across a change in rows or columns. A row out of range gives
// a row of zeros, in a buffer per thread that the next such call reuses.
const double* ModeloLineas::lee_fila(int fila) const {
    if (fila < 0 || fila >= filas_) {
        thread_local std::vector<double> ceros;
        ceros.assign(static_cast<std::size_t>(columnas_), 0.0);
        return ceros.data();
    }
    const std::size_t i = indice(fila, 0);
    for (std::size_t k = i; k < i + static_cast<std::size_t>(columnas_); ++k)
        if (std::isnan(numeros_[k])) lee_numero(k);
    sin_leer_[static_cast<std::size_t>(fila)] = false;
    return numeros_.data() + i;
}

void ModeloLineas::escribe_numero(int fila, int columna, double valor, int tipo, int decimales) {
    // Every kind but 9 writes all its decimals, so its text is the fixed text of those decimals.
    fija_numero(fila, columna, valor, tipo, decimales, [&] {
        return tipo == formato::DosASeisDecimales ? formatea(valor, tipo) : texto_fijo(valor, decimales);
    });
}

// The cached figures hold for one key. A different key, or the first call, marks all rows as out
// of date; nothing is computed here. The array is indexed by grid row and may move when the rows
// change.
FigurasLinea* ModeloLineas::figuras(const ClaveFiguras& clave) {
    if (!con_clave_ || clave != clave_figuras_) {
        for (FigurasLinea& x : figuras_) x.vigente = false;
        clave_figuras_ = clave;
        con_clave_ = true;
    }
    return figuras_.data();
}

QStringList ModeloLineas::fila(int f) const {
    QStringList r;
    r.reserve(columnas_);
    for (int c = 0; c < columnas_; ++c) r << texto(f, c);
    return r;
}

// Cells beyond the end of `textos` are emptied, and texts beyond the last column are ignored.
void ModeloLineas::fija_fila(int f, const QStringList& textos) {
    for (int c = 0; c < columnas_; ++c) fija_texto(f, c, c < textos.size() ? textos.at(c) : QString());
}

void ModeloLineas::vacia_fila(int f) {
    for (int c = 0; c < columnas_; ++c) fija_texto(f, c, QString());
}

// Leaves the titles and one empty line without colour or style. Row 0 is not touched.
void ModeloLineas::vacia() {
    // If the caller had already turned repainting off, it stays off at the end and the
    // notification waits for that caller.
    const bool estaba = repintado_;
    fija_repintado(false);
    redimensiona(2);
    vacia_textos(1);
    for (int c = 0; c < columnas_; ++c) {
        colores_[indice(1, c)] = QColor();
        estilos_[indice(1, c)] = 0;
    }
    marcas_.clear();
    estructura_pendiente_ = true;
    fija_repintado(estaba);
}

QString ModeloLineas::marca(int f) const {
    return f >= 0 && static_cast<std::size_t>(f) < marcas_.size() ? marcas_[static_cast<std::size_t>(f)] : QString();
}

// The marks list is just as long as the last row that needed one: a mark on row 5 grows it to 6
// entries, while an empty mark past its end stores nothing.
void ModeloLineas::fija_marca(int f, const QString& m) {
    if (f < 0 || f >= filas_) return;
    if (marcas_.size() <= static_cast<std::size_t>(f)) {
        if (m.isEmpty()) return;
        marcas_.resize(static_cast<std::size_t>(f) + 1);
    }
    marcas_[static_cast<std::size_t>(f)] = m;
}

void ModeloLineas::cambia_color(int f, int c, QColor& actual, const QColor& color) {
    if (actual == color) return;
    actual = color;
    cambiado(f, c);
}

void ModeloLineas::fija_color_fila(int f, const QColor& color) {
    for (int c = 0; c < columnas_; ++c) fija_color(f, c, color);
}

bool ModeloLineas::negrita(int f, int c) const {
    if (!dentro(f, c)) return false;
    return (estilos_[indice(f, c)] & Negrita) != 0;
}

bool ModeloLineas::subrayado(int f, int c) const {
    if (!dentro(f, c)) return false;
    return (estilos_[indice(f, c)] & Subrayado) != 0;
}

void ModeloLineas::fija_subrayado(int f, int c, bool si) {
    if (!dentro(f, c)) return;
    unsigned char& e = estilos_[indice(f, c)];
    if (((e & Subrayado) != 0) == si) return;
    e = static_cast<unsigned char>(si ? e | Subrayado : e & ~Subrayado);
    cambiado(f, c);
}

void ModeloLineas::agrega_fila() {
    fija_filas(filas() + 1);
}

void ModeloLineas::quita_ultima_fila() {
    if (filas() > 2) fija_filas(filas() - 1);
}

// The position is clamped between 1 and the row count, where the latter appends a line.
void ModeloLineas::inserta_fila(int f) {
    if (f < 1) f = 1;
    if (f > filas()) f = filas();
    const bool estaba = repintado_;
    fija_repintado(false);
    redimensiona(filas_ + 1);
    estructura_pendiente_ = true;
    // Goes from the bottom up so no row is overwritten before it has moved. With 4 rows and f = 2,
    // row 3 goes to 4, then 2 to 3, and row 2 is left free.
    for (int r = filas() - 1; r > f; --r) mueve_textos(r - 1, r);
    vacia_textos(f);
    // A shorter list has no mark at or below f, so nothing has to shift.
    if (marcas_.size() > static_cast<std::size_t>(f)) {
        marcas_.insert(marcas_.begin() + f, QString());
        if (marcas_.size() > static_cast<std::size_t>(filas_)) marcas_.resize(static_cast<std::size_t>(filas_));
    }
    fija_repintado(estaba);
}

// The title row cannot be deleted.
void ModeloLineas::elimina_fila(int f) {
    if (f < 1 || f >= filas()) return;
    const bool estaba = repintado_;
    fija_repintado(false);
    // Done before the rows shrink, because the test on the row count needs the old one.
    if (static_cast<std::size_t>(f) < marcas_.size()) {
        if (filas() == 2) marcas_[static_cast<std::size_t>(f)].clear();
        else marcas_.erase(marcas_.begin() + f);
    }
    // The last remaining line is emptied instead of removed, which keeps the two-row minimum.
    // `vacia_textos` flags nothing, so the pending change is set by hand.
    if (filas() == 2) {
        vacia_textos(1);
        pendiente_ = true;
    } else {
        // Goes from the top down, each row taking the text of the one below. With 4 rows and f =
        // 1, row 2 goes to 1 and 3 to 2, and the freed last row is cut off.
        for (int r = f; r < filas() - 1; ++r) mueve_textos(r + 1, r);
        redimensiona(filas_ - 1);
        estructura_pendiente_ = true;
    }
    fija_repintado(estaba);
}

// A model reset makes the view reread everything, so it takes the place of the data signals when
// both flags are up. Setting the current state again does nothing, which lets the commands that
// save and restore it be nested.
void ModeloLineas::fija_repintado(bool si) {
    if (si == repintado_) return;
    repintado_ = si;
    if (!si) return;
    if (estructura_pendiente_) {
        // Rows came or went while the view was not told: it reads everything again.
        beginResetModel();
        endResetModel();
    } else if (pendiente_) {
        emit dataChanged(index(0, 0), index(std::max(0, filas() - 2), columnas_ - 1));
        emit headerDataChanged(Qt::Horizontal, 0, columnas_ - 1);
    }
    estructura_pendiente_ = pendiente_ = false;
}

void ModeloLineas::fija_alineacion(int columna, Qt::Alignment a) {
    if (columna < 0 || columna >= columnas_) return;
    alineaciones_[static_cast<std::size_t>(columna)] = a;
}

// The line's figures are dropped even while repainting is off, so totals taken meanwhile do not
// use old ones.
void ModeloLineas::cambiado(int f, int c) {
    olvida_figuras(f);
    if (!repintado_) {
        pendiente_ = true;
        return;
    }
    if (f == 0) {
        emit headerDataChanged(Qt::Horizontal, c, c);
        return;
    }
    const QModelIndex i = index(f - 1, c);
    emit dataChanged(i, i);
}

// A cell has no children, as Qt expects of a table.
int ModeloLineas::rowCount(const QModelIndex& padre) const {
    return padre.isValid() ? 0 : filas() - 1;
}

int ModeloLineas::columnCount(const QModelIndex& padre) const {
    return padre.isValid() ? 0 : columnas_;
}

QVariant ModeloLineas::data(const QModelIndex& i, int rol) const {
    if (!i.isValid()) return {};
    const int f = i.row() + 1, c = i.column();
    switch (rol) {
    case Qt::DisplayRole:
    case Qt::EditRole:
        return texto(f, c);
    case Qt::BackgroundRole: {
        const QColor k = color(f, c);
        return k.isValid() ? QVariant(QBrush(k)) : QVariant();
    }
    case Qt::ForegroundRole: {
        // A row of our own colour carries a text that reads on it, whatever the desktop's theme.
        const QColor k = color(f, c);
        return k.isValid() ? QVariant(QBrush(texto_para(k, QGuiApplication::palette().color(QPalette::Text))))
                           : QVariant();
    }
    case Qt::FontRole:
        if (negrita(f, c) || subrayado(f, c)) {
            QFont fuente;
            fuente.setBold(negrita(f, c));
            fuente.setUnderline(subrayado(f, c));
            return fuente;
        }
        return {};
    case Qt::TextAlignmentRole:
        return QVariant::fromValue(alineaciones_[static_cast<std::size_t>(c)]);
    default:
        return {};
    }
}

QVariant ModeloLineas::headerData(int seccion, Qt::Orientation o, int rol) const {
    // View section 0 shows 1, the same number as its grid row.
    if (o == Qt::Vertical) return rol == Qt::DisplayRole ? QVariant(seccion + 1) : QVariant();
    if (rol == Qt::DisplayRole) return titulo(seccion);
    if (rol == Qt::TextAlignmentRole) return QVariant::fromValue(Qt::Alignment(Qt::AlignCenter));
    return {};
}

// Columns are read-only until `fija_editable` opens them; `editables_` may be shorter than the
// column count, and missing entries count as closed.
Qt::ItemFlags ModeloLineas::flags(const QModelIndex& i) const {
    if (!i.isValid()) return Qt::NoItemFlags;
    const auto c = static_cast<std::size_t>(i.column());
    const bool editable = c < editables_.size() && editables_[c];
    return Qt::ItemIsEnabled | Qt::ItemIsSelectable | (editable ? Qt::ItemIsEditable : Qt::NoItemFlags);
}

void ModeloLineas::fija_editable(int columna, bool si) {
    if (columna < 0 || columna >= columnas_) return;
    if (editables_.size() < static_cast<std::size_t>(columnas_)) editables_.resize(static_cast<std::size_t>(columnas_));
    editables_[static_cast<std::size_t>(columna)] = si;
}

bool ModeloLineas::setData(const QModelIndex& i, const QVariant& valor, int rol) {
    if (!i.isValid() || rol != Qt::EditRole || !(flags(i) & Qt::ItemIsEditable)) return false;
    const int f = i.row() + 1, c = i.column();
    // The text is stored before `editada` goes out, so its receivers read the new value. The
    // signal is sent even when the text did not change.
    fija_texto(f, c, valor.toString());
    emit editada(f, c);
    return true;
}

}  // namespace tarnex
