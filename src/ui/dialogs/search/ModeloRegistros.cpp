/*
 * Serves the rows of a search to a Qt view, reading them from the database a page at a time.
 * carga, or busca through it, sets the statement and columns and reads the first page; fetchMore
 * reads the next ones on demand, and sort reads all the rest first. Cell texts lie end to end in
 * one string per page, celdas_ tells where each lies and filas_ where a row's cells begin, so
 * sorting moves only the rows. As texts are added the widest of each column is tracked, and
 * anchos_cambiados tells that a column grew.
 */
#include "ui/dialogs/search/ModeloRegistros.h"

#include "core/base/Twips.h"
#include "core/data/BaseDatos.h"
#include "core/data/FilaConsulta.h"
#include "core/data/Recordset.h"
#include "core/text/Formato.h"

#include <QDate>
#include <QFontMetrics>
#include <QGlyphRun>
#include <QGuiApplication>
#include <QRawFont>
#include <QScreen>
#include <QTextLayout>
#include <algorithm>
#include <charconv>
#include <cmath>

namespace tarnex::busqueda {

namespace {

// Without a primary screen 96 dots per inch are assumed.
double puntos_por_pulgada() {
    const QScreen* pantalla = QGuiApplication::primaryScreen();
    return pantalla ? pantalla->logicalDotsPerInchX() : 96.0;
}

// Adds half a centimetre of room to the text: 96 pixels at 96 dots per inch are 2.54 cm, so the
// result is 3.04 cm in twips, cut to a whole number.
int twips_de(int pixeles, double ppp) {
    const double cm = pixeles / ppp * 2.54;
    return static_cast<int>((cm + 0.5) * TwipsPorCm);
}

}  // namespace

int ancho_twips(const QFontMetrics& medida, const QString& texto) {
    return twips_de(medida.horizontalAdvance(texto), puntos_por_pulgada());
}

ModeloRegistros::ModeloRegistros(QObject* padre) : ModeloTabla(padre) {}

// With completo_ true no method reads another page, so the null bd_ is not used. The letter widths
// stay, because they depend on the font and not on the search.
void ModeloRegistros::vacia() {
    beginResetModel();
    consulta_ = {};
    filas_.clear();
    celdas_.clear();
    textos_.clear();
    vias_.clear();
    anchos_.clear();
    maximo_px_.clear();
    marcas_.clear();
    leidas_ = 0;
    completo_ = true;
    bd_ = nullptr;
    endResetModel();
}

void ModeloRegistros::carga(BaseDatos& bd, Consulta consulta, const QFont& fuente) {
    beginResetModel();
    // Kept for the later pages that fetchMore and lee_todo read, so the BaseDatos must live until
    // vacia or another carga replaces it.
    bd_ = &bd;
    consulta_ = std::move(consulta);
    filas_.clear();
    celdas_.clear();
    textos_.clear();
    vias_.clear();
    // The widths of letters and captions hold while the font does: a search run again in the
    // same list measures only what it has not measured yet.
    if (!medida_ || fuente_ != fuente) {
        // All the measures change together with the font. -1 and ParSinMedir mean "not measured
        // yet", and letra, avance and ajuste_par fill the places on first use; the pair table has
        // one for every two characters below 256.
        medida_ = std::make_unique<QFontMetrics>(fuente);
        medida_f_ = std::make_unique<QFontMetricsF>(fuente);
        fuente_ = fuente;
        letras_.fill(-1);
        avances_.fill(-1);
        pares_.assign(256 * 256, ParSinMedir);
        titulos_px_.clear();
    }
    ppp_ = puntos_por_pulgada();
    anchos_.clear();
    maximo_px_.clear();
    marcas_.clear();
    for (const Columna& c : consulta_.columnas) {
        // Room for the sort mark the caption may carry.
        auto t = titulos_px_.constFind(c.titulo);
        if (t == titulos_px_.constEnd())
            t = titulos_px_.insert(c.titulo, medida_->horizontalAdvance(c.titulo + QStringLiteral(" ▲")));
        // The caption is the first width the column must hold; mide_suma raises both the pixels
        // and the twips when a cell needs more.
        maximo_px_.push_back(*t);
        anchos_.push_back(twips_de(maximo_px_.back(), ppp_));
        // The statement gives its rows in key order, so the key column starts with the ascending
        // mark.
        marcas_.push_back(c.clave ? 1 : 0);
        // Decided once per column, as lee_pagina looks at it for every cell.
        vias_.push_back(via_celda(consulta_, c));
    }
    leidas_ = 0;
    completo_ = false;
    try {
        lee_pagina();
    } catch (...) {
        // The reset begun above must be ended on failure too, and completo_ keeps the view from
        // asking for more pages of a statement that failed.
        completo_ = true;
        endResetModel();
        throw;
    }
    endResetModel();
}

// Tries a second time only when the data version changed since the start, and then builds the
// statement anew, since the first may rest on what has changed. With the version unchanged, or
// when the second try fails, the error goes to the caller.
void ModeloRegistros::busca(BaseDatos& bd, const Estado& e, const QFont& fuente) {
    const int version = bd.version_datos();
    try {
        carga(bd, construye_consulta(bd, e), fuente);
    } catch (const std::exception&) {
        if (bd.version_datos() == version) throw;
        carga(bd, construye_consulta(bd, e), fuente);
    }
}

// Adds one page to filas_, celdas_ and textos_ without announcing any row: carga and lee_todo call
// it inside a model reset, and fetchMore does the announcing itself.
void ModeloRegistros::lee_pagina() {
    // A page of the statement: the rows keep the statement's key order. The list only reads
    // them, one at a time.
    const QString sql = consulta_.sql_pagina.isEmpty() ? consulta_.sql + QStringLiteral(" LIMIT ? OFFSET ?")
                                                       : consulta_.sql_pagina;
    int n = 0;
    bool anchos = false;
    const std::size_t columnas = consulta_.columnas.size();
    const auto pagina_n = static_cast<quint32>(textos_.size());
    // Receives every cell text of this page. Cells keep page, start and length instead of
    // pointers, because the string may move while it grows.
    std::u16string& pagina = textos_.emplace_back();
    std::vector<FilaConsulta::ValorLeido> leidos;
    std::vector<QVariant> valores;
    auto lee = [&](const QString& sentencia) {
    recorre_consulta_directa(
        *bd_, sentencia, consulta_.valores + QVariantList{Pagina, leidas_} + consulta_.valores_pagina,
        [&](const FilaConsulta& f) {
            leidos.resize(static_cast<std::size_t>(f.columnas()));
            f.lee_fila(leidos.data());
            bool con_valores = false;  // `valores` holds this row's, for the texts made from a QVariant
            // The row's first cell is the next one to be pushed, so each column must push exactly
            // one, in order, even when its text is empty.
            const Fila fila{celdas_.size(), static_cast<quint16>(columnas), false};
            for (std::size_t c = 0; c < columnas; ++c) {
                const Columna& col = consulta_.columnas[c];
                const auto inicio = pagina.size();
                bool hecho = false;
                // A computed total has origen -1, which becomes the largest size_t here and fails
                // the test, so its text comes from texto_celda below.
                if (vias_[c] != ViaCelda::Otra && static_cast<std::size_t>(col.origen) < leidos.size()) {
                    // What texto_celda makes of the value, without making the value.
                    const FilaConsulta::ValorLeido& v = leidos[static_cast<std::size_t>(col.origen)];
                    switch (v.clase) {
                        // A null is done with nothing added, which leaves a cell of length 0.
                        case FilaConsulta::Nulo: hecho = true; break;
                        case FilaConsulta::Texto:
                            if (agrega_ascii(pagina, c, v.utf8, v.largo, hecho)) anchos = true;
                            // Still not done means that a byte outside ASCII turned up; the page
                            // is back as it was and the whole text is decoded instead.
                            if (!hecho) {
                                if (agrega(pagina, c, v.utf8 ? QString::fromUtf8(v.utf8, v.largo) : QString()))
                                    anchos = true;
                                hecho = true;
                            }
                            break;
                        case FilaConsulta::Entero:
                            // A number in a `Tal` column is left with hecho false, so that
                            // texto_celda writes it.
                            if (vias_[c] == ViaCelda::Formato) {
                                // formatea's whole number: its digits, the sign before them.
                                char d[24];
                                const auto r = std::to_chars(d, d + sizeof d, v.entero);
                                if (agrega_ascii(pagina, c, d, static_cast<int>(r.ptr - d), hecho)) anchos = true;
                            }
                            break;
                        case FilaConsulta::Doble:
                            if (vias_[c] == ViaCelda::Formato) {
                                char d[40];
                                const int largo = texto_real_breve(v.doble, d);
                                // A negative length means that there is no short text in `d`, and
                                // formatea makes it.
                                if (largo >= 0) {
                                    if (agrega_ascii(pagina, c, d, largo, hecho)) anchos = true;
                                } else {
                                    if (agrega(pagina, c, formatea(QVariant(v.doble)))) anchos = true;
                                    hecho = true;
                                }
                            }
                            break;
                        case FilaConsulta::Fecha:
                            if (vias_[c] == ViaCelda::Formato) {
                                if (agrega(pagina, c, formatea(QVariant(QDate::fromJulianDay(v.entero)))))
                                    anchos = true;
                                hecho = true;
                            }
                            break;
                        case FilaConsulta::Otro: break;
                    }
                }
                if (!hecho) {
                    // The QVariants are made at the first cell that needs them and serve the rest
                    // of the row. All columns are filled, because texto_celda receives the whole
                    // row and not just its own value.
                    if (!con_valores) {
                        valores.resize(static_cast<std::size_t>(f.columnas()));
                        for (int i = 0; i < f.columnas(); ++i) valores[static_cast<std::size_t>(i)] = f.valor(i);
                        con_valores = true;
                    }
                    if (agrega(pagina, c, texto_celda(consulta_, col, valores))) anchos = true;
                }
                celdas_.push_back({pagina_n, static_cast<quint32>(inicio),
                                   static_cast<quint32>(pagina.size() - inicio)});
            }
            filas_.push_back(fila);
            ++n;
        });
    };
    if (consulta_.sql_primeras.isEmpty()) {
        lee(sql);
    } else {
        // The page of the first keys when they hold a whole one; otherwise its rows are put
        // back and the page is the statement's own. The columns keep the widths those rows
        // gave: they are the first rows of the same page.
        const std::size_t celdas = celdas_.size(), filas = filas_.size();
        lee(consulta_.sql_primeras);
        if (n < Pagina) {
            celdas_.resize(celdas);
            filas_.resize(filas);
            // This string holds only what the present call added, so it can be emptied whole.
            // leidas_ has not moved yet, so the second statement starts at the same row as the
            // first.
            pagina.clear();
            n = 0;
            lee(sql);
        }
    }
    leidas_ += n;
    // A page that is not full is the last. When the rows fill their pages exactly, it takes one
    // more read, which brings none, to find the end.
    if (n < Pagina) {
        completo_ = true;
        // Nothing found: the one row that stands for no record.
        if (filas_.empty()) {
            const auto inicio = static_cast<quint32>(pagina.size());
            pagina.append(reinterpret_cast<const char16_t*>(Ninguno.utf16()), static_cast<std::size_t>(Ninguno.size()));
            // The row has a single cell whatever the number of columns; vista gives no text for
            // the others.
            filas_.push_back({celdas_.size(), 1, false});
            celdas_.push_back({pagina_n, inicio, static_cast<quint32>(Ninguno.size())});
        }
    }
    // Sent at most once per page, not per cell. In carga and lee_todo it arrives while the model
    // is still being reset.
    if (anchos) emit anchos_cambiados();
}

bool ModeloRegistros::agrega(std::u16string& pagina, std::size_t c, QStringView texto) {
    pagina.append(reinterpret_cast<const char16_t*>(texto.utf16()), static_cast<std::size_t>(texto.size()));
    return mide(c, texto);
}

// Has two results: `hecho` tells whether the cell is finished, the return value whether its column
// grew. A text with a byte from 0x80 on is undone and left to the caller with `hecho` false.
bool ModeloRegistros::agrega_ascii(std::u16string& pagina, std::size_t c, const char* datos, int largo,
                                   bool& hecho) {
    hecho = largo <= 0;  // no text: nothing to add
    if (hecho) return false;
    const std::size_t inicio = pagina.size();
    pagina.resize(inicio + static_cast<std::size_t>(largo));
    char16_t* p = pagina.data() + inicio;
    // The letters' own widths summed as they are copied: mide's first look at the text.
    qsizetype suma = 0;
    for (int i = 0; i < largo; ++i) {
        const auto b = static_cast<unsigned char>(datos[i]);
        if (b >= 0x80) {
            pagina.resize(inicio);
            return false;
        }
        p[i] = b;
        const int a = letras_[b];
        suma += a >= 0 ? a : letra(b);
    }
    hecho = true;
    return mide_suma(c, QStringView(p, largo), suma);
}

// The width in whole pixels of a letter below 256, measured once per font. It serves the quick
// estimate; avance keeps the finer one.
int ModeloRegistros::letra(char16_t c) {
    int& a = letras_[c];
    if (a < 0) a = medida_->horizontalAdvance(QChar(c));
    return a;
}

qint32 ModeloRegistros::avance(char16_t c) {
    qint32& a = avances_[c];
    if (a < 0)
        a = static_cast<qint32>(std::lround(medida_f_->horizontalAdvance(QString(QChar(c))) * 64));
    return a;
}

// What a pair adds to the widths of its two letters, in 64ths of a pixel and usually negative or
// 0: two letters of 464 that together take 864 give -64, one pixel less. ParEntero marks a pair
// whose texts must be measured whole.
qint16 ModeloRegistros::ajuste_par(char16_t antes, char16_t c) {
    qint16& p = pares_[static_cast<std::size_t>(antes) * 256 + c];
    if (p != ParSinMedir) return p;
    const QChar par[2] = {QChar(antes), QChar(c)};
    const QString texto(par, 2);
    const qint64 d =
        std::lround(medida_f_->horizontalAdvance(texto) * 64) - avance(antes) - avance(c);
    p = 0;
    if (d == 0) return p;
    // Kerning moves the second letter and adds as much wherever the pair stands; a ligature or
    // a letter drawn from another font changes the glyphs, and then only the whole text tells.
    auto glifos = [this](const QString& t, QList<quint32>& g, QRawFont& fuente) {
        QTextLayout l(t, fuente_);
        l.beginLayout();
        l.createLine();
        l.endLayout();
        const QList<QGlyphRun> tramos = l.glyphRuns();
        // More than one run means that the text is not drawn in one piece with one font, so its
        // glyphs cannot be compared simply.
        if (tramos.size() != 1) return false;
        if (fuente.isValid() && !(tramos.front().rawFont() == fuente)) return false;
        fuente = tramos.front().rawFont();
        g += tramos.front().glyphIndexes();
        return true;
    };
    QList<quint32> juntos, sueltos;
    QRawFont fuente;
    // `sueltos` gathers the glyphs of both letters over two calls, and `fuente` carries the font
    // from one call to the next. The pair can be summed only if together it gives the same two
    // glyphs in the same font.
    const bool mismos =
        glifos(texto, juntos, fuente) && glifos(QString(QChar(antes)), sueltos, fuente) &&
        glifos(QString(QChar(c)), sueltos, fuente) && juntos == sueltos && juntos.size() == 2;
    // The bounds keep the value within a qint16 and above the ParEntero mark.
    p = mismos && d > ParEntero && d < 32768 ? static_cast<qint16>(d) : ParEntero;
    return p;
}

// The text's width from the stored letters and pairs, without shaping it, or -1 when some pair
// forbids that. Every letter must be below 256, as it indexes the tables. Two letters of 464 with
// no adjustment sum 928, which is 14.5 pixels and gives 15.
int ModeloRegistros::ancho_de_letras(QStringView texto) {
    qint64 suma = 0;
    char16_t antes = 0;
    for (qsizetype i = 0; i < texto.size(); ++i) {
        const char16_t c = texto[i].unicode();
        // What is measured already is taken here; avance and ajuste_par measure the rest.
        const qint32 a = avances_[c];
        suma += a >= 0 ? a : avance(c);
        if (i > 0) {
            qint16 p = pares_[static_cast<std::size_t>(antes) * 256 + c];
            if (p == ParSinMedir) p = ajuste_par(antes, c);
            if (p == ParEntero) return -1;
            suma += p;
        }
        antes = c;
    }
    // Rounded as the shaping's own width, half a pixel up.
    return static_cast<int>((suma + 32) >> 6);
}

// A letter from 256 on has no place in the tables, so its text goes on with -1 and is measured
// whole.
bool ModeloRegistros::mide(std::size_t c, QStringView texto) {
    if (texto.isEmpty()) return false;
    qsizetype suma = 0;
    for (QChar l : texto) {
        if (l.unicode() >= 256) return mide_suma(c, texto, -1);
        suma += letra(l.unicode());
    }
    return mide_suma(c, texto, suma);
}

// mide with the sum of the letters' own widths known; -1 for a text with a letter from 256 on.
bool ModeloRegistros::mide_suma(std::size_t c, QStringView texto, qsizetype suma) {
    if (texto.isEmpty()) return false;
    int& maximo = maximo_px_[c];
    const bool latinas = suma >= 0;
    // One pixel more per letter covers the rounding of the single widths. Ten letters that sum 60
    // against a maximum of 80 give 70 and go no further, which spares most narrow texts the exact
    // measure.
    if (latinas && suma + texto.size() < maximo) return false;
    const int sin_forma = latinas ? ancho_de_letras(texto) : -1;
    const int ancho = sin_forma >= 0 ? sin_forma : medida_->horizontalAdvance(texto.toString());
    if (ancho <= maximo) return false;
    maximo = ancho;
    const int twips = twips_de(ancho, ppp_);
    // The maximum in pixels is already raised, but only a change in twips counts as growth for the
    // caller.
    if (twips <= anchos_[c]) return false;
    anchos_[c] = twips;
    return true;
}

// Reads the remaining pages within one reset, so the view is told once and not page by page.
void ModeloRegistros::lee_todo() {
    if (completo_) return;
    beginResetModel();
    try {
        while (!completo_) lee_pagina();
    } catch (...) {
        completo_ = true;   // what was read stays
    }
    endResetModel();
}

int ModeloRegistros::rowCount(const QModelIndex& padre) const {
    return padre.isValid() ? 0 : static_cast<int>(filas_.size());
}

int ModeloRegistros::columnCount(const QModelIndex& padre) const {
    return padre.isValid() ? 0 : static_cast<int>(consulta_.columnas.size());
}

// Points into the page's string without copying, so it is for immediate use; texto and data copy
// it with toString. A column beyond the row's own cells gives an empty view.
QStringView ModeloRegistros::vista(const Fila& f, int columna) const {
    if (columna < 0 || columna >= f.celdas) return {};
    const Celda& c = celdas_[f.primera + static_cast<std::size_t>(columna)];
    return QStringView(textos_[c.pagina].data() + c.inicio, static_cast<qsizetype>(c.largo));
}

QString ModeloRegistros::texto(int fila, int columna) const {
    if (fila < 0 || fila >= static_cast<int>(filas_.size())) return {};
    return vista(filas_[static_cast<std::size_t>(fila)], columna).toString();
}

bool ModeloRegistros::marcada(int fila) const {
    return fila >= 0 && fila < static_cast<int>(filas_.size()) &&
           filas_[static_cast<std::size_t>(fila)].marcada;
}

// The mark lives in the row itself, so it stays with its record when sort moves the rows.
void ModeloRegistros::marca(int fila, bool si) {
    if (fila < 0 || fila >= static_cast<int>(filas_.size())) return;
    filas_[static_cast<std::size_t>(fila)].marcada = si;
    emit dataChanged(index(fila, 0), index(fila, 0), {Qt::CheckStateRole});
}

QVariant ModeloRegistros::data(const QModelIndex& i, int rol) const {
    if (!i.isValid()) return {};
    const auto& f = filas_[static_cast<std::size_t>(i.row())];
    switch (rol) {
    case Qt::DisplayRole: return vista(f, i.column()).toString();
    case Qt::CheckStateRole:
        if (con_casillas && i.column() == 0) return f.marcada ? Qt::Checked : Qt::Unchecked;
        return {};
    case Qt::TextAlignmentRole: {
        const auto c = static_cast<std::size_t>(i.column());
        const bool derecha = c < consulta_.columnas.size() && consulta_.columnas[c].derecha;
        return QVariant::fromValue(Qt::AlignVCenter | (derecha ? Qt::AlignRight : Qt::AlignLeft));
    }
    default: return {};
    }
}

bool ModeloRegistros::setData(const QModelIndex& i, const QVariant& valor, int rol) {
    if (!i.isValid() || rol != Qt::CheckStateRole || !con_casillas) return false;
    // Only a full check marks the row; a partial one counts as not marked.
    marca(i.row(), valor.toInt() == Qt::Checked);
    return true;
}

Qt::ItemFlags ModeloRegistros::flags(const QModelIndex& i) const {
    Qt::ItemFlags f = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    if (con_casillas && i.column() == 0) f |= Qt::ItemIsUserCheckable;
    return f;
}

QVariant ModeloRegistros::headerData(int seccion, Qt::Orientation o, int rol) const {
    if (o != Qt::Horizontal || seccion < 0 ||
        seccion >= static_cast<int>(consulta_.columnas.size()))
        return {};
    const auto s = static_cast<std::size_t>(seccion);
    if (rol == Qt::DisplayRole) {
        const QString& t = consulta_.columnas[s].titulo;
        // 1 is the ascending mark, 2 the descending one, and 0 none.
        return marcas_[s] == 1 ? t + QStringLiteral(" ▲") : marcas_[s] == 2 ? t + QStringLiteral(" ▼") : t;
    }
    if (rol == Qt::TextAlignmentRole)
        return QVariant::fromValue(Qt::AlignVCenter |
                                   (consulta_.columnas[s].derecha ? Qt::AlignRight : Qt::AlignLeft));
    return {};
}

bool ModeloRegistros::canFetchMore(const QModelIndex& padre) const {
    return !padre.isValid() && !completo_;
}

void ModeloRegistros::fetchMore(const QModelIndex& padre) {
    if (padre.isValid() || completo_) return;
    const int antes = static_cast<int>(filas_.size());
    try {
        // Read into the model first, then tell the view how many rows arrived.
        const std::size_t n0 = filas_.size();
        lee_pagina();
        const int nuevas = static_cast<int>(filas_.size() - n0);
        if (nuevas > 0) {
            // The view must hear of new rows before rowCount counts them, yet their number is
            // known only after reading. So they are taken out and put back between the begin and
            // end calls: 50 new rows after 200 are announced as 200 to 249. Their cells stay in
            // celdas_, where `primera` still finds them.
            std::vector<Fila> llegadas(std::make_move_iterator(filas_.begin() + static_cast<long>(n0)),
                                       std::make_move_iterator(filas_.end()));
            filas_.resize(n0);
            beginInsertRows({}, antes, antes + nuevas - 1);
            for (auto& f : llegadas) filas_.push_back(std::move(f));
            endInsertRows();
        }
    } catch (...) {
        completo_ = true;
    }
}

int ModeloRegistros::marca_orden(int columna) const {
    return columna >= 0 && columna < static_cast<int>(marcas_.size())
               ? marcas_[static_cast<std::size_t>(columna)]
               : 0;
}

void ModeloRegistros::sort(int columna, Qt::SortOrder orden) {
    if (columna < 0 || columna >= columnCount()) return;
    // The order has to cover all the rows found, not only the pages the view has asked for.
    lee_todo();
    emit layoutAboutToBeChanged();
    // The list's own text order, blind to letter case: "10" before "9".
    std::stable_sort(filas_.begin(), filas_.end(), [&](const Fila& a, const Fila& b) {
        const int r = vista(a, columna).compare(vista(b, columna), Qt::CaseInsensitive);
        return orden == Qt::AscendingOrder ? r < 0 : r > 0;
    });
    // Clears the mark of every other column, the key's initial one included.
    for (std::size_t c = 0; c < marcas_.size(); ++c)
        marcas_[c] = static_cast<int>(c) == columna ? (orden == Qt::AscendingOrder ? 1 : 2) : 0;
    emit layoutChanged();
    emit headerDataChanged(Qt::Horizontal, 0, columnCount() - 1);
}

}  // namespace tarnex::busqueda
