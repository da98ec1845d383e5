#pragma once

// The rows a search found, read page by page: the first page shows as soon as it is read and the
// rest comes as the list is scrolled, with no limit on the rows. Sorting by a column reads the
// rest first, so that it covers the whole result.

#include "ui/dialogs/search/ConsultaBusqueda.h"

#include "core/widgets/ModeloTabla.h"
#include <QFont>
#include <QFontMetrics>
#include <QHash>
#include <QStringList>
#include <array>
#include <memory>
#include <string>
#include <vector>

namespace tarnex::busqueda {

// The width of a column, in twips: the text in the list's font, in centimetres, plus 0,5 cm.
int ancho_twips(const QFontMetrics& medida, const QString& texto);

class ModeloRegistros : public ModeloTabla {
    Q_OBJECT
public:
    static constexpr int Pagina = 200;
    static inline const QString Ninguno = QStringLiteral("[Ninguno]");

    explicit ModeloRegistros(QObject* padre = nullptr);

    // Runs a search on `bd` and reads its first page. Throws ErrorTarnex when the statement
    // cannot run; the columns stay and the list has no rows.
    void carga(BaseDatos& bd, Consulta consulta, const QFont& fuente);
    // The search `e` built and its first page read. What the search kept of the file between
    // keystrokes (its search index, its rows noted) is what the connection last read: when the
    // read fails having found that another program changed the file, the search is built and
    // read again, once.
    void busca(BaseDatos& bd, const Estado& e, const QFont& fuente);
    void vacia();

    bool con_casillas = false;  // multiple selection: the rows carry check boxes

    int rowCount(const QModelIndex& padre = {}) const override;
    int columnCount(const QModelIndex& padre = {}) const override;
    QVariant data(const QModelIndex& i, int rol) const override;
    bool setData(const QModelIndex& i, const QVariant& valor, int rol) override;
    Qt::ItemFlags flags(const QModelIndex& i) const override;
    QVariant headerData(int seccion, Qt::Orientation o, int rol) const override;
    bool canFetchMore(const QModelIndex& padre) const override;
    void fetchMore(const QModelIndex& padre) override;
    void sort(int columna, Qt::SortOrder orden) override;

    // Reads every row still unread.
    void lee_todo();
    QString texto(int fila, int columna) const;
    bool marcada(int fila) const;
    void marca(int fila, bool si);
    // The column widths in twips, grown as rows arrive.
    const std::vector<int>& anchos() const { return anchos_; }
    const Consulta& consulta() const { return consulta_; }
    // The sort mark of each column: 0 none, 1 ascending, 2 descending.
    int marca_orden(int columna) const;

signals:
    void anchos_cambiados();

private:
    // A row's texts are its cells in `celdas_`, each a piece of a page's text in `textos_`: one
    // buffer a page, not a string a cell.
    struct Fila {
        std::size_t primera = 0;  // its first cell
        quint16 celdas = 0;
        bool marcada = false;
    };
    struct Celda {
        quint32 pagina = 0, inicio = 0, largo = 0;
    };
    QStringView vista(const Fila& f, int columna) const;
    void lee_pagina();
    // Adds a text to the page being read and widens its column when it needs to.
    bool agrega(std::u16string& pagina, std::size_t c, QStringView texto);
    // The same for a text of UTF-8 bytes; false in `hecho` when they are not all below 128.
    bool agrega_ascii(std::u16string& pagina, std::size_t c, const char* datos, int largo, bool& hecho);
    bool mide_suma(std::size_t c, QStringView texto, qsizetype suma);
    // Widens column `c` when `texto` is wider than every text it shows so far. A text is
    // measured only when it could be: the sum of its letters' own widths, with a pixel a letter
    // to spare for the pairs the font sets closer or apart, is below the widest so far for
    // most cells of a page, and that needs no shaping of the text.
    bool mide(std::size_t c, QStringView texto);
    int letra(char16_t c);
    // The width of a text of letters below 256 as the sum of its letters' own advances and of
    // the kerning of each pair of neighbours; -1 when a pair shapes into other glyphs than its
    // letters alone (a ligature, a letter from another font). Each letter and each pair is
    // shaped once for the font, so that most texts need no shaping of their own; the advances
    // are sums of whole 64ths of a pixel, as the shaping adds them.
    int ancho_de_letras(QStringView texto);
    // What a pair adds to its letters' advances, in 64ths of a pixel, or `ParEntero`.
    qint16 ajuste_par(char16_t antes, char16_t c);
    qint32 avance(char16_t c);

    BaseDatos* bd_ = nullptr;
    Consulta consulta_;
    std::vector<Fila> filas_;
    std::vector<Celda> celdas_;
    std::vector<std::u16string> textos_;  // each page's texts, one after another
    std::vector<ViaCelda> vias_;          // how each column's text is made
    std::vector<int> anchos_;
    std::vector<int> marcas_;
    std::unique_ptr<QFontMetrics> medida_;
    QFont fuente_;                    // the font `medida_` measures
    QHash<QString, int> titulos_px_;  // each caption with its sort mark, in pixels
    double ppp_ = 96.0;               // the screen's dots per inch, read once a search
    std::vector<int> maximo_px_;      // the widest text of each column, in pixels
    std::array<int, 256> letras_{};   // the width of each letter below 256 once measured; -1 not yet
    // For ancho_de_letras: each letter's advance in 64ths of a pixel once shaped (-1 not yet),
    // and each pair of letters' kerning in 64ths (`ParSinMedir` not shaped yet, `ParEntero`
    // measured only with the whole text).
    static constexpr qint16 ParSinMedir = -32768, ParEntero = -32767;
    std::unique_ptr<QFontMetricsF> medida_f_;
    std::array<qint32, 256> avances_{};
    std::vector<qint16> pares_;
    int leidas_ = 0;  // rows of the statement read so far
    bool completo_ = true;
};

}  // namespace tarnex::busqueda
