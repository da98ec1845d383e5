#pragma once

// The rows of a report grid, kept compact, each with the index of its look (background, text
// colour, bold, larger) in a small shared table. A row is either one record in the model's arena
// holding all its cells as UTF-8 and the end of each cell in as few bytes as the row needs
// (listings: a record's texts rarely repeat, and a memo's continuation rows are mostly empty
// cells), or one index per cell into
// the model's list of texts (line reports: a million lines share a few hundred thousand texts, so
// a row costs four bytes a cell). A listing of 60,000 records with a hundred columns costs tens of
// megabytes where an item per cell cost gigabytes. Print, exports and the screen read the same
// rows.

#include "core/widgets/ModeloTabla.h"
#include <QColor>
#include <QFont>
#include <QHash>
#include <QStringList>
#include <algorithm>
#include <memory>
#include <vector>

namespace tarnex::informes {

struct EstiloCelda {
    QColor fondo;
    QColor texto;  // invalid: the grid's own
    bool negrita = false;
    int mas_puntos = 0;
    bool operator==(const EstiloCelda&) const = default;
};

class ModeloInforme : public ModeloTabla {
    Q_OBJECT
public:
    explicit ModeloInforme(QObject* padre = nullptr);

    int rowCount(const QModelIndex& padre = {}) const override;
    int columnCount(const QModelIndex& padre = {}) const override;
    QVariant data(const QModelIndex& i, int rol) const override;
    QVariant headerData(int seccion, Qt::Orientation o, int rol) const override;

    // Columns
    void vacia();
    int agrega_columna(const QString& titulo, int alineacion, bool suma);
    struct NuevaColumna {
        QString titulo;
        int alineacion = 1;
        bool suma = false;
    };
    // Many columns at the right in one change (one by one, a wide listing lays its header out
    // again for each).
    void agrega_columnas(const std::vector<NuevaColumna>& nuevas);
    void fija_columnas(int n);
    QString titulo(int columna) const;
    void fija_titulo(int columna, const QString& titulo);
    int alineacion(int columna) const;
    bool suma(int columna) const;
    int marca_orden(int columna) const;
    void fija_marca_orden(int columna, int marca);

    // Rows
    void vacia_filas();
    void fija_filas(int n);
    // Rows at the end, each with its look; returns the index of the first.
    int agrega_filas(const std::vector<QStringList>& filas, const std::vector<EstiloCelda>& estilos);
    int agrega_fila(const QStringList& textos, const EstiloCelda& estilo);
    // Rows at the end whose cells are indexes into a list of texts that grows batch by batch:
    // index 0 of the list is the empty text, `textos` are its texts from index `primer_texto` on
    // (1 starts a new list), `celdas` holds `columnas` indexes a row, and the looks go as in
    // agrega_filas. Returns the index of the first row.
    int agrega_filas_indexadas(quint32 primer_texto, const std::vector<QString>& textos,
                               const std::vector<quint32>& celdas, int columnas,
                               const std::vector<EstiloCelda>& estilos);
    // Text rows in the grid's own form, made ahead of their place: a listing makes its rows as it
    // reads and puts them in a few times a second. They wait in the grid's own list of rows,
    // after those shown, so a row waiting costs no more than one in the grid and putting it in
    // copies nothing. Emptying the rows drops those waiting.
    // A row of `n` cells, cell i the UTF-8 at `datos` + `celdas[i].first`, `celdas[i].second`
    // bytes long; the cells before `desde` are empty and not read (a note's further rows hold one
    // cell, far to the right).
    using Celda = std::pair<quint32, quint32>;
    void espera_utf8(const char* datos, const Celda* celdas, int n, int desde = 0);
    std::size_t en_espera() const { return filas_.size() - mostradas_; }
    // The rows waiting put in after the others, their looks as in agrega_filas; returns the index
    // of the first.
    int muestra_en_espera(const std::vector<EstiloCelda>& estilos);
    QString texto(int fila, int columna) const;
    void fija_texto(int fila, int columna, const QString& texto);
    EstiloCelda estilo(int fila, int columna) const;
    void fija_estilo_celda(int fila, int columna, const EstiloCelda& estilo);
    // Room for the cells of `filas` more indexed rows of `columnas` cells, made at once.
    void reserva_filas_indexadas(std::size_t filas, int columnas);
    // Cells each made bold and/or `mas_puntos` larger than they show now, as fija_estilo_celda
    // would one by one, the views told once: the thousands of subtotals of a report.
    struct MarcaCelda {
        int fila = 0, columna = 0;
        bool negrita = false;
        int mas_puntos = 0;
    };
    void marca_celdas(const std::vector<MarcaCelda>& marcas);
    void fija_estilo_fila(int fila, const EstiloCelda& estilo);
    // The order the row came in (it stays with the row through a sort).
    int origen(int fila) const;
    // Reorders the first rows: row i takes what row `orden[i]` held.
    void reordena(const std::vector<int>& orden);

    // The grid's font, from which bold and larger cells are made.
    void fija_fuente(const QFont& f);

private:
    struct Columna {
        QString titulo;
        int alineacion = 1;
        bool suma = false;
        int marca = 0;
    };
    struct Fila {
        union {
            const char* registro = nullptr;  // a row of texts: its record in the arena
            quint32 indice;                  // an indexed row: its first cell in `celdas_`
        };
        quint32 origen : 31 = 0;
        quint32 indexada : 1 = 0;
        quint16 estilo = 0;
        quint16 celdas = 0;  // cells the row holds; those after them are empty
    };
    // The rows in blocks that never move. A list grown by copying took fresh pages for each copy,
    // about twice the rows' own room over a listing, and a program's first listing paid them all.
    class ListaFilas {
    public:
        std::size_t size() const { return n_; }
        bool empty() const { return n_ == 0; }
        Fila& operator[](std::size_t i) { return bloques_[i >> Bits][i & (Tam - 1)]; }
        const Fila& operator[](std::size_t i) const { return bloques_[i >> Bits][i & (Tam - 1)]; }
        void push_back(const Fila& f) {
            if (n_ == bloques_.size() * Tam) bloques_.emplace_back(new Fila[Tam]);
            (*this)[n_++] = f;
        }
        void clear() {
            bloques_.clear();
            bloques_.shrink_to_fit();
            n_ = 0;
        }
        // `n` rows put in at `en`, those from there on moved after them.
        void inserta(std::size_t en, const Fila* filas, std::size_t n);
        // The rows from `desde` to before `hasta` taken out, those after them moved up.
        void quita(std::size_t desde, std::size_t hasta);

    private:
        static constexpr int Bits = 10;
        static constexpr std::size_t Tam = std::size_t{1} << Bits;
        std::vector<std::unique_ptr<Fila[]>> bloques_;
        std::size_t n_ = 0;
    };
    // `n` rows shown after the others, ahead of those waiting, row i made by `hace(i)`.
    template <class Hace>
    void agrega_mostradas(std::size_t n, Hace hace);
    quint16 indice_estilo(const EstiloCelda& e);
    // A row of texts into the arena: one byte giving the width of an end (1, 2 or 4 bytes), two
    // giving the cells held, the end of each cell, then the cells' UTF-8. Returns the record; `celdas` gets the cells held.
    // With `ConVacias` in the first byte, two more bytes count the empty cells ahead, which have
    // no end of their own.
    static constexpr int ConVacias = 0x40;
    const char* compone(const QStringList& textos, quint16& celdas);
    const char* registro(const char* datos, const Celda* celdas, int n, quint16& guardadas, int desde = 0);
    // Room in the arena, in blocks that never move.
    char* reserva(std::size_t bytes);
    Fila fila_texto(const QStringList& textos, quint16 estilo, qint32 origen);
    // The index of a text in `textos_`, added when it is not there.
    quint32 interna(const QString& texto);
    template <class T>
    static void crece(std::vector<T>& v, std::size_t mas) {
        // Grown by half at least: rows come a batch at a time, and room made for each batch
        // alone moved every row already held at every batch.
        if (v.capacity() < v.size() + mas) v.reserve(std::max(v.size() + mas, v.capacity() + v.capacity() / 2));
    }
    static quint64 clave(int fila, int columna) {
        return (static_cast<quint64>(static_cast<quint32>(fila)) << 32) | static_cast<quint32>(columna);
    }

    std::vector<Columna> columnas_;
    ListaFilas filas_;  // the rows shown, then those waiting
    std::size_t mostradas_ = 0;
    std::vector<std::unique_ptr<char[]>> bloques_;
    std::size_t libre_ = 0;               // bytes left at the end of the last block
    std::vector<char> utf8_;              // a row's cells while it is composed
    std::vector<Celda> celdas_utf8_;
    std::vector<quint32> celdas_;     // the cells of the indexed rows
    std::vector<QString> textos_;     // the texts they point at; 0 is the empty text
    QHash<QString, quint32> indice_textos_;  // made when a cell of an indexed row is written
    std::vector<quint32> traduccion_;  // index in the list being fed -> index in `textos_`
    std::vector<EstiloCelda> estilos_;
    QHash<quint64, quint16> estilos_celda_;  // the few cells that differ from their row
    QFont fuente_;
    qint32 siguiente_ = 0;
};

// A text written as UTF-8 at `p` (room for three bytes a UTF-16 unit); returns the end. A lone
// surrogate is written as the replacement character, as Qt's encoder writes it.
char* escribe_utf8(const QString& t, char* p);

}  // namespace tarnex::informes
