#pragma once

// The field table of each kind: model field, the window's control (`bdCampo(N)`), the header
// column and how its text reads. It is the one place where the screen's field numbers meet the
// model; windows and writers that still hand screens over by number are bridged here.

#include "documents/compras/DocumentosCompras.h"
#include "documents/compras/PedidosAlbaranesCompra.h"
#include "documents/modelo/Documento.h"
#include "documents/ventas/DocumentosVentas.h"
#include "documents/ventas/FacturasVentas.h"
#include "documents/ventas/LogicaVentas.h"

#include <QString>
#include <QVariantMap>
#include <span>
#include <vector>

namespace tarnex {

struct CampoTabla {
    Campo campo;
    int indice;                   // the form's field number
    QString control;              // its objectName, "bdCampo(4)"
    QString columna;              // the header column, "Cliente" / "Proveedor"
    ConversionCampo conversion;
};

// The fields of the kind, in the order its writer stores them (an unknown kind has none).
std::span<const CampoTabla> campos_documento(const ClaseDocumento& clase);
const CampoTabla* def_campo(const ClaseDocumento& clase, Campo campo);
const CampoTabla* def_campo_indice(const ClaseDocumento& clase, int indice);

// A field as the form shows it, and set from what the user typed.
QString texto_campo(const Documento& d, Campo campo);
void fija_texto_campo(Documento& d, Campo campo, const QString& texto);

// The number fields of the form: series text, then counter text.
QString texto_serie(const Documento& d);
QString texto_contador(const Documento& d);

// The stored header row into the model (columns the kind's table lacks stay at their default).
void lee_cabecera(Documento& d, const QVariantMap& fila);

// Bridges to the writers that still take a screen by field number.
PantallaVentas pantalla_ventas(const Documento& d);
PantallaCompras pantalla_compras(const Documento& d);
Documento documento_de_pantalla(const ClaseDocumento& clase, const PantallaVentas& p);
// The invoice window's screen, its shown plan of dues included.
Documento documento_de_pantalla(const ClaseDocumento& clase, const PantallaFacVentas& p);
Documento documento_de_pantalla(const ClaseDocumento& clase, const PantallaDocVentas& p);
// A purchase window's screen, its shown plan of payments included.
Documento documento_de_pantalla(const ClaseDocumento& clase, const PantallaCompras& p);
Documento documento_de_pantalla(const ClaseDocumento& clase, const PantallaDocCompras& p);

// A due as the dues list shows it, and back.
Vencimiento vencimiento_de(const FilaRecibo& f);
FilaRecibo fila_recibo(const Vencimiento& v);

// Line conversions between the model and the older typed lines.
LineaDocVentas linea_ventas(const LineaDocumento& l);
LineaDocumento linea_documento(const LineaDocVentas& l);
LineaCompra linea_compra(const LineaDocumento& l);
LineaDocumento linea_documento(const LineaCompra& l);

}  // namespace tarnex
