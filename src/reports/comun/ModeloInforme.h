#pragma once

// The rows of a report grid, kept compact: each row is one text holding all its cells and the end
// of each cell, with the index of its look (background, text colour, bold, larger) in a small
// shared table. A listing of 60,000 records with a hundred columns costs tens of megabytes where
// an item per cell cost gigabytes. Print, exports and the screen read the same rows.

#include <QAbstractTableModel>
#include <QColor>
#include <QFont>
#include <QHash>
#include <QStringList>
#include <vector>

namespace tarnex::informes {

struct EstiloCelda {
    QColor fondo;
    QColor texto;  // invalid: the grid's own
    bool negrita = false;
    int mas_puntos = 0;
    bool operator==(const EstiloCelda&) const = default;
};

class ModeloInforme : public QAbstractTableModel {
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
    QString texto(int fila, int columna) const;
    void fija_texto(int fila, int columna, const QString& texto);
    EstiloCelda estilo(int fila, int columna) const;
    void fija_estilo_celda(int fila, int columna, const EstiloCelda& estilo);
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
        QString datos;
        std::vector<quint32> fin;  // the end of each cell in `datos`
        quint16 estilo = 0;
        qint32 origen = 0;
    };
    quint16 indice_estilo(const EstiloCelda& e);
    Fila compone(const QStringList& textos, quint16 estilo, qint32 origen) const;
    static quint64 clave(int fila, int columna) {
        return (static_cast<quint64>(static_cast<quint32>(fila)) << 32) | static_cast<quint32>(columna);
    }

    std::vector<Columna> columnas_;
    std::vector<Fila> filas_;
    std::vector<EstiloCelda> estilos_;
    QHash<quint64, quint16> estilos_celda_;  // the few cells that differ from their row
    QFont fuente_;
    qint32 siguiente_ = 0;
};

}  // namespace tarnex::informes
