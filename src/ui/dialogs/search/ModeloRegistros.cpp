#include "ui/dialogs/search/ModeloRegistros.h"

#include "core/base/Twips.h"
#include "core/data/BaseDatos.h"
#include "core/data/Recordset.h"

#include <QFontMetrics>
#include <QGlyphRun>
#include <QGuiApplication>
#include <QRawFont>
#include <QScreen>
#include <QTextLayout>
#include <algorithm>
#include <cmath>

namespace tarnex::busqueda {

namespace {

double puntos_por_pulgada() {
    const QScreen* pantalla = QGuiApplication::primaryScreen();
    return pantalla ? pantalla->logicalDotsPerInchX() : 96.0;
}

int twips_de(int pixeles, double ppp) {
    const double cm = pixeles / ppp * 2.54;
    return static_cast<int>((cm + 0.5) * TwipsPorCm);
}

}  // namespace

int ancho_twips(const QFontMetrics& medida, const QString& texto) {
    return twips_de(medida.horizontalAdvance(texto), puntos_por_pulgada());
}

ModeloRegistros::ModeloRegistros(QObject* padre) : ModeloTabla(padre) {}

void ModeloRegistros::vacia() {
    beginResetModel();
    consulta_ = {};
    filas_.clear();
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
    bd_ = &bd;
    consulta_ = std::move(consulta);
    filas_.clear();
    // The widths of letters and captions hold while the font does: a search run again in the
    // same list measures only what it has not measured yet.
    if (!medida_ || fuente_ != fuente) {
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
        maximo_px_.push_back(*t);
        anchos_.push_back(twips_de(maximo_px_.back(), ppp_));
        marcas_.push_back(c.clave ? 1 : 0);
    }
    leidas_ = 0;
    completo_ = false;
    try {
        lee_pagina();
    } catch (...) {
        completo_ = true;
        endResetModel();
        throw;
    }
    endResetModel();
}

void ModeloRegistros::lee_pagina() {
    // A page of the statement: the rows keep the statement's key order. The list only reads
    // them, one at a time.
    const QString sql = consulta_.sql_pagina.isEmpty() ? consulta_.sql + QStringLiteral(" LIMIT ? OFFSET ?")
                                                       : consulta_.sql_pagina;
    int n = 0;
    bool anchos = false;
    bd_->recorre_consulta(sql, consulta_.valores + QVariantList{Pagina, leidas_} + consulta_.valores_pagina,
                          [&](std::vector<QVariant>& valores) {
                              Fila f;
                              f.textos.reserve(static_cast<qsizetype>(consulta_.columnas.size()));
                              for (std::size_t c = 0; c < consulta_.columnas.size(); ++c) {
                                  QString t = texto_celda(consulta_, consulta_.columnas[c], valores);
                                  if (mide(c, t)) anchos = true;
                                  f.textos << std::move(t);
                              }
                              filas_.push_back(std::move(f));
                              ++n;
                          });
    leidas_ += n;
    if (n < Pagina) {
        completo_ = true;
        // Nothing found: the one row that stands for no record.
        if (filas_.empty()) filas_.push_back({{Ninguno}, false});
    }
    if (anchos) emit anchos_cambiados();
}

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
        if (tramos.size() != 1) return false;
        if (fuente.isValid() && !(tramos.front().rawFont() == fuente)) return false;
        fuente = tramos.front().rawFont();
        g += tramos.front().glyphIndexes();
        return true;
    };
    QList<quint32> juntos, sueltos;
    QRawFont fuente;
    const bool mismos =
        glifos(texto, juntos, fuente) && glifos(QString(QChar(antes)), sueltos, fuente) &&
        glifos(QString(QChar(c)), sueltos, fuente) && juntos == sueltos && juntos.size() == 2;
    p = mismos && d > ParEntero && d < 32768 ? static_cast<qint16>(d) : ParEntero;
    return p;
}

int ModeloRegistros::ancho_de_letras(const QString& texto) {
    qint64 suma = 0;
    for (qsizetype i = 0; i < texto.size(); ++i) {
        const char16_t c = texto[i].unicode();
        suma += avance(c);
        if (i == 0) continue;
        const qint16 p = ajuste_par(texto[i - 1].unicode(), c);
        if (p == ParEntero) return -1;
        suma += p;
    }
    // Rounded as the shaping's own width, half a pixel up.
    return static_cast<int>((suma + 32) >> 6);
}

bool ModeloRegistros::mide(std::size_t c, const QString& texto) {
    if (texto.isEmpty()) return false;
    int& maximo = maximo_px_[c];
    qsizetype suma = 0;
    bool latinas = true;
    for (QChar l : texto) {
        if (l.unicode() >= 256) {
            latinas = false;
            break;
        }
        suma += letra(l.unicode());
    }
    if (latinas && suma + texto.size() < maximo) return false;
    const int sin_forma = latinas ? ancho_de_letras(texto) : -1;
    const int ancho = sin_forma >= 0 ? sin_forma : medida_->horizontalAdvance(texto);
    if (ancho <= maximo) return false;
    maximo = ancho;
    const int twips = twips_de(ancho, ppp_);
    if (twips <= anchos_[c]) return false;
    anchos_[c] = twips;
    return true;
}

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

QString ModeloRegistros::texto(int fila, int columna) const {
    if (fila < 0 || fila >= static_cast<int>(filas_.size())) return {};
    return filas_[static_cast<std::size_t>(fila)].textos.value(columna);
}

bool ModeloRegistros::marcada(int fila) const {
    return fila >= 0 && fila < static_cast<int>(filas_.size()) &&
           filas_[static_cast<std::size_t>(fila)].marcada;
}

void ModeloRegistros::marca(int fila, bool si) {
    if (fila < 0 || fila >= static_cast<int>(filas_.size())) return;
    filas_[static_cast<std::size_t>(fila)].marcada = si;
    emit dataChanged(index(fila, 0), index(fila, 0), {Qt::CheckStateRole});
}

QVariant ModeloRegistros::data(const QModelIndex& i, int rol) const {
    if (!i.isValid()) return {};
    const auto& f = filas_[static_cast<std::size_t>(i.row())];
    switch (rol) {
    case Qt::DisplayRole: return f.textos.value(i.column());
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
    lee_todo();
    emit layoutAboutToBeChanged();
    // The list's own text order, blind to letter case: "10" before "9".
    std::stable_sort(filas_.begin(), filas_.end(), [&](const Fila& a, const Fila& b) {
        const int r = QString::compare(a.textos.value(columna), b.textos.value(columna),
                                       Qt::CaseInsensitive);
        return orden == Qt::AscendingOrder ? r < 0 : r > 0;
    });
    for (std::size_t c = 0; c < marcas_.size(); ++c)
        marcas_[c] = static_cast<int>(c) == columna ? (orden == Qt::AscendingOrder ? 1 : 2) : 0;
    emit layoutChanged();
    emit headerDataChanged(Qt::Horizontal, 0, columnCount() - 1);
}

}  // namespace tarnex::busqueda
