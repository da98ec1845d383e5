#pragma once

// The field table of each kind: model field, the window's control (`bdCampo(N)`), the header
// column and how its text reads. It is the one place where the screen's field numbers meet the
// model; the bridges of the sales and purchase windows read them from here.

#include "documents/modelo/ConversionCampo.h"
#include "documents/modelo/Documento.h"

#include <QString>
#include <QVariant>
#include <QVariantMap>
#include <span>

namespace tarnex {

struct CampoTabla {
    Campo campo;
    int indice;                   // the form's field number
    QString control;              // its objectName, "bdCampo(4)"
    QString columna;              // the header column, "Cliente" / "Proveedor"
    ConversionCampo conversion;
};

// The two number fields of every document form.
inline constexpr int IndiceSerie = 24;
inline constexpr int IndiceContador = 0;
// Fields of the sales forms outside the model: who saved the document, and the issued series and
// number an invoice shows ("F26 - 1").
inline constexpr int IndiceRealizadoPor = 10;
inline constexpr int IndiceEmitido = 2;
// The field of a supplier's credit note that names the invoice it credits (the purchase forms use
// 2 for the currency's caption).
inline constexpr int CampoRectificadaCompras = 31;

// The fields of the kind, in the order its writer stores them.
std::span<const CampoTabla> campos_documento(const ClaseDocumento& clase);
const CampoTabla* def_campo(const ClaseDocumento& clase, Campo campo);
const CampoTabla* def_campo_indice(const ClaseDocumento& clase, int indice);

// A field as the form shows it, and set from what the user typed.
QString texto_campo(const Documento& d, Campo campo);
void fija_texto_campo(Documento& d, Campo campo, const QString& texto);

// The number fields of the form: series text ("24"), then counter text ("00015").
QString texto_serie(const Documento& d);
QString texto_contador(const Documento& d);
// The same of a stored number.
QString texto_serie(qint32 numero);
QString texto_contador(qint32 numero);

// The stored header row into the model (columns the kind's table lacks stay at their default).
void lee_cabecera(Documento& d, const QVariantMap& fila);

}  // namespace tarnex
