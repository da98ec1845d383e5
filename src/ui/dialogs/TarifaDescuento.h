#pragma once

// What the article picker of the line grids lists: an article's nine sale prices, the discount
// table's column for a client, the article's lots in stock, its serial numbers, or the discounts
// of its nine prices. Plain C++: the window only shows these rows.

#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

namespace tarnex::tarifa {

// The kinds of list, as the callers pass them in `modelo`.
inline const QString Tarifas = QStringLiteral("1");
inline const QString TablaDescuentos = QStringLiteral("2");
inline const QString Lotes = QStringLiteral("3");
inline const QString NumerosSerie = QStringLiteral("4");
inline const QString DescuentosPrecios = QStringLiteral("5");

struct Columna {
    QString titulo;
    int ancho = 0;            // twips
    bool derecha = false;     // right-aligned
    bool marcada = false;     // names the order the rows are filled in (up triangle)
};

// The columns of a kind; none for a kind that is not one of the five.
std::vector<Columna> columnas(const QString& modelo);

// "Tarifa del artículo " + "ref - description" (or "ref - " + the missing mark).
QString titulo(const QString& modelo, const QString& referencia);

struct Lista {
    std::vector<QStringList> filas;
    int seleccionada = -1;   // the row to select, -1 for none
};

// The rows of a kind, read from the company database. `vendidos` lists sold serial numbers too.
// A value that cannot be read (an older database without that field) shows the standard error
// message once and leaves its cell empty; the rows read stay. An empty result gives the single
// row "[Ninguno]".
// The discount table of a purchase line lists the column of the supplier's group
// (`grupo_proveedor`, 1 when it is not 0 to 9) instead of the client's.
Lista llena(const QString& modelo, const QString& referencia, qint32 cliente, bool vendidos,
            std::optional<qint32> grupo_proveedor = std::nullopt);

inline const QString Ninguno = QStringLiteral("[Ninguno]");

// The two results of choosing `fila` (nothing chosen, or "[Ninguno]", gives two empty texts).
std::pair<QString, QString> resultados(const Lista& lista, int fila);

// The state of the sold-serials box from its setting: ticked when never stored.
bool vendidos_guardado();
void guarda_vendidos(bool marcado);

// Which header shows which triangle, and the order a click on a header gives.
class OrdenColumnas {
public:
    enum Imagen { Ninguna = 0, Arriba = 1, Abajo = 2 };

    explicit OrdenColumnas(const std::vector<Columna>& columnas);
    // A click on a header: that header shows the other triangle (the up one when it showed none)
    // and every other header loses its own. True when the new order is descending.
    bool pulsa(int columna);
    Imagen imagen(int columna) const;
    bool ordenada() const { return columna_ >= 0; }   // a header was clicked
    int columna() const { return columna_; }
    bool descendente() const { return descendente_; }

private:
    std::vector<Imagen> imagenes_;
    int columna_ = -1;
    bool descendente_ = false;
};

// Sorts rows by the displayed text of a column (letter case ignored), keeping the order of equal
// texts; gives back where the row `seguir` went.
int ordena(std::vector<QStringList>& filas, int columna, bool descendente, int seguir = -1);

}  // namespace tarnex::tarifa
