#pragma once

// The screen texts of a sales document, keyed by the form's field number. Only the bulk runs of
// the sales family (invoicing delivery notes, serving orders, the periodic templates) still hand
// their writers this; the sales windows, the logic of each kind and the document service speak the
// typed `Documento`. It goes once those runs build models.

#include "documents/modelo/ConversionCampo.h"
#include "documents/modelo/Documento.h"

#include <QString>
#include <map>
#include <vector>

namespace tarnex {

struct PantallaVentas {
    std::map<int, QString> campos;       // bdCampo index -> text
    QString aplicar_comision = QStringLiteral("Total");
    bool portes_debidos = true;          // comPortes on its first entry
    std::vector<LineaDocumento> lineas;
    // Work reports included as lines since the document was shown: marked when it is saved.
    std::vector<qint32> partes;

    QString campo(int i) const {
        auto it = campos.find(i);
        return it == campos.end() ? QString() : it->second;
    }
};

// A header field such a run stores beyond the kind's table: its index on screen, its column, its
// conversion.
struct CampoCabeceraVentas {
    int indice;
    const char* columna;
    ConversionCampo conversion;
};

}  // namespace tarnex
