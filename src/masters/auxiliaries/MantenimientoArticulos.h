#pragma once

// Quick article maintenance: the articles chosen by a range or a search, with their description,
// stock and first price (without and with tax); a save writes only the cells the user edited.

#include <QString>
#include <QStringList>
#include <array>
#include <map>
#include <vector>

namespace tarnex {

class BaseDatos;

enum class EleccionArticulos { Todos, Seleccion, Busqueda };
enum class ModoBusqueda { Empieza, Contiene, Termina };

struct FiltroArticulos {
    EleccionArticulos eleccion = EleccionArticulos::Todos;
    QString campo;            // a field of [Articulos]
    QString desde, hasta;     // range, both included
    ModoBusqueda modo = ModoBusqueda::Contiene;
    QString texto;            // search text; "%" and "_" are literal
};

// Reference, description, stock, price, price with tax, as shown; by reference.
using FilaMantenimiento = std::array<QString, 5>;
std::vector<FilaMantenimiento> lee_articulos_mantenimiento(BaseDatos& bd, const FiltroArticulos& f);

// The fields of [Articulos] in stored order.
QStringList campos_articulos(BaseDatos& bd);

// The edited cells of one article: column (1 description, 2 stock, 3 price) -> text.
using CambiosArticulo = std::map<int, QString>;
// Writes the edited cells (inside the caller's transaction); an article deleted meanwhile is
// skipped, never created again.
void escribe_articulos_mantenimiento(BaseDatos& bd,
                                     const std::map<QString, CambiosArticulo>& cambios);

// The price with tax of a price without tax as column 4 shows it, and the reverse as column 3
// shows it (every significant digit of a single); nothing when the rate makes it impossible.
QString texto_pvp_con_iva(double precio, double tasa);

}  // namespace tarnex
