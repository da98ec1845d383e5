#pragma once

// The totals pass of a line grid: each line's amount, the subtotal rows, the tax bases, the totals
// labels, the SIGAUS levy, the withholding and the commission. Each line's figures come from the
// cells as shown (`importes_linea`, kept between passes for unchanged rows) and the document is
// closed by the totals engine, as a stored one is: the window shows what the printout and the
// files will. Amounts, PVP entry and cell colours are written back into the grid.

#include "documents/lineas/PerfilLineas.h"
#include "documents/lineas/TotalesPantalla.h"

#include <QColor>
#include <QString>
#include <map>
#include <optional>
#include <vector>

namespace tarnex {

class ModeloLineas;

struct EntradaTotales {
    int fila = 0, columna = 0;  // the grid's current cell (PVP entry)
    bool mostrando = false;     // no PVP entry while a stored document is shown
    bool avisos_cantidad = false;  // "chkAvisosCantidad": zero quantities in red
    // The document's currency (`Moneda`: 1 or 2); any other value, the main one. Its amounts are
    // rounded and closed in it, as the stored document is.
    int moneda = 0;
    // Header fields as shown: commission %, prompt-payment %, expenses, carriage, withholding
    // (the SIGAUS levy when it is on).
    QString comision, descuento_pp, gastos, portes, retencion;
    QString aplicar_comision;   // "Total" or "Base Imponible"
    // "Sigaus" and "SigausValor" (read by the caller once per pass).
    bool sigaus = false;
    QString sigaus_valor;
    // The stored delivery notes shown opened out, by the mark their rows carry, with each one's
    // own prompt-payment percentage: it comes off that note's lines alone, as the stored invoice
    // takes it. Null or empty: the prompt-payment rows make one percentage of the document's.
    const std::map<QString, double>* pronto_pago_albaranes = nullptr;
};

struct ResultadoTotales {
    TotalesPantalla pantalla;
    // Header fields the pass rewrote: 20 when prompt-payment rows exist, 27 when the levy is on.
    std::optional<QString> descuento_pp, retencion;
};

inline QColor color_cantidad_cero() {
    return QColor(255, 0, 0);
}

ResultadoTotales calcula_totales_lineas(ModeloLineas& m, const PerfilLineas& perfil,
                                        const EntradaTotales& e);
// Several grids of one document totalled in one pass (a service report's labour and material),
// each read at its profile's cells, in the order given; the document's rules (prompt-payment
// rows, the breakdown's format, the levy) follow the first grid's profile.
struct GrupoLineas {
    ModeloLineas* modelo;
    const PerfilLineas* perfil;
};
ResultadoTotales calcula_totales_lineas(const std::vector<GrupoLineas>& grupos, const EntradaTotales& e);

}  // namespace tarnex
