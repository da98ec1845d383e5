#pragma once

// The stock that the documents explain beside the stock stored in each article, and the writing
// of the counted stock, without widgets.

#include <QString>
#include <QStringList>
#include <vector>

namespace tarnex {

class BaseDatos;

enum class ModoBusquedaStock { Empieza, Contiene, Termina };

struct FiltroStock {
    enum class Tipo { Todos, Seleccion, Busqueda };
    Tipo tipo = Tipo::Todos;
    QString campo;          // a field of [Articulos]
    QString desde, hasta;   // selection bounds, as typed
    QString texto;          // search text; "*" and "?" are wildcards, nothing else is
    ModoBusquedaStock modo = ModoBusquedaStock::Contiene;
};

// One article as listed: quantity texts, `actual` as edited and `leido` as it was read.
struct FilaStock {
    QString referencia, descripcion, inicial, comprado, vendido, calculado, actual, leido;
};

// The LIKE pattern (escaped with "\") of a search text.
QString patron_busqueda(const QString& texto, ModoBusquedaStock modo);

// The articles of the filter in reference order. A field that is not one of [Articulos] or a
// bound that cannot be read throws ErrorTarnex.
std::vector<FilaStock> lee_stocks(BaseDatos& bd, const FiltroStock& filtro);

// Writes `Stock` of the rows whose stock was changed, in one transaction; a listed article
// deleted meanwhile is not made again: its reference comes back in `desaparecidas`.
struct GrabacionStock {
    int escritas = 0;
    QStringList desaparecidas;
};
GrabacionStock graba_stock(BaseDatos& bd, const std::vector<FilaStock>& filas);

}  // namespace tarnex
