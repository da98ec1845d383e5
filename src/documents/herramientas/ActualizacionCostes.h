#pragma once

// Purchase figures of the articles recomputed from the purchase invoices (with the delivery notes
// they pulled in), and their copy into the cost of sales lines, without widgets. Each run is one
// transaction. With an `avance`, a run moves a step per article (the copy: per sales line) and
// takes the user's stop at a whole step: ProcesoCancelado is thrown and nothing of the run stays.

#include <QDate>
#include <QString>

namespace tarnex {

class Avance;
class BaseDatos;

// `Ultimo Precio Compra` and `Precio Medio Compra` of every article with an invoice line of its
// own priced other than 0. The candidates are its invoice lines priced other than 0 and, for each
// delivery-note reference line, the note's highest price of the article; the last is the newest
// candidate (by `id_a`) priced other than 0, the average takes them all. Gives the articles
// updated.
int actualiza_ultimos_precios(BaseDatos& bd, Avance* avance = nullptr);

// `Ultimo Precio Compra` of every article from the `Coste` of its newest purchase line (by `id_a`,
// the pulled notes' lines in their order) whose cost is not 0. Gives the articles updated.
int actualiza_costes_ultimo_precio(BaseDatos& bd, Avance* avance = nullptr);

struct CopiaCostes {
    int lineas = 0;             // sales lines rewritten
    int facturas_emitidas = 0;  // issued invoices left as they were
};

// The `Coste` of the article lines of the sales delivery notes (`albaranes`) or invoices dated
// `desde` to `hasta` from the article's last (`ultimo`) or average purchase price. Issued
// invoices are not touched; every other document is resealed.
CopiaCostes copia_costes(BaseDatos& bd, bool albaranes, bool ultimo, const QDate& desde, const QDate& hasta,
                         Avance* avance = nullptr);

}  // namespace tarnex
