#pragma once

// The totals pass of a line grid: each line's amount, the subtotal rows, the tax bases, the totals
// labels, the SIGAUS levy, the withholding and the commission, computed from the cells as shown
// and written back into them (amounts, PVP entry, cell colours). Plain logic over the model.

#include "documents/lineas/PerfilLineas.h"
#include "documents/lineas/TotalesPantalla.h"

#include <QColor>
#include <QString>
#include <optional>
#include <vector>

namespace tarnex {

class ModeloLineas;

struct EntradaTotales {
    int fila = 0, columna = 0;  // the grid's current cell (PVP entry)
    bool mostrando = false;     // no PVP entry while a stored document is shown
    bool avisos_cantidad = false;  // "chkAvisosCantidad": zero quantities in red
    // Header fields as shown: commission %, prompt-payment %, expenses, carriage, withholding
    // (the SIGAUS levy when it is on).
    QString comision, descuento_pp, gastos, portes, retencion;
    QString aplicar_comision;   // "Total" or "Base Imponible"
    // "Sigaus" and "SigausValor" (read by the caller once per pass).
    bool sigaus = false;
    QString sigaus_valor;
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

// The commission label: field 7 % of the total (label 8) or of the bases (label 5).
QString comision_lineas(const QString& comision, const QString& aplicar, const TotalesPantalla& t);
// The withholding label: field 27 % of the net (label 4), in single precision.
QString retencion_lineas(const QString& retencion, const TotalesPantalla& t);

}  // namespace tarnex
