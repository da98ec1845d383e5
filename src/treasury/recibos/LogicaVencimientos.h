#pragma once

// How a due moves between its row and the window's texts, without widgets: the source document
// split into series and counter, the list row, the record's values from the field texts.

#include "treasury/recibos/TiposVencimiento.h"

#include <QMap>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantMap>

namespace tarnex {

// A source document number as its series (two digits) and counter (five): 1200345 -> "12",
// "00345". A null number gives two empty texts.
std::pair<QString, QString> partes_origen(const QVariant& numero);
// Back from the two texts: the counter zero-filled to five digits when given; both empty give 0.
qint32 numero_origen(const QString& serie, const QString& contador);

// The list row text of a number: six digits with leading zeros.
QString texto_lista_vencimiento(const QVariant& numero);

// Field index -> text, as the window shows them.
// The boxes of a due's record, by the number in their names (bdCampo_0_...): the keys of its
// texts.
namespace caja_vencimiento {
enum : int {
    Numero = 0, Importe = 1, Obra = 2, Tercero = 3, Caja = 4,
    FechaLibramiento = 5, Vencimiento = 6, LugarLibramiento = 7, Contador = 8, Orden = 9,
    Descripcion = 10, Clausulas = 11, Banco = 12, DomicilioBanco = 13, CodigoPostalBanco = 14,
    PoblacionBanco = 15, ProvinciaBanco = 16, PaisBanco = 17, Entidad = 18, Sucursal = 19,
    DC = 20, Cuenta = 21, Observaciones = 22, FormaPago = 23, Serie = 24,
    FechaNegociacion = 25, ImporteDescontado = 26, Iban = 48
};
}  // namespace caja_vencimiento

using TextosCampos = QMap<int, QString>;

// The texts of a stored due (the row's column -> value), by field index.
TextosCampos textos_de_fila(const TipoVencimiento& t, const QVariantMap& fila);
// The row values of the texts; `estado`, the two marks and the currency given apart. Columns the
// kind does not have (negotiation outside receipts) are left out.
QVariantMap valores_de_textos(const TipoVencimiento& t, const QString& clave, const TextosCampos& c,
                              const QString& estado, bool contabilizado, bool negociado,
                              qint16 moneda);

// The account of a due or a party: bank, branch, control digits and number joined.
QString cuenta_de_textos(const TextosCampos& c);

// The party's bank data a new party code brings to the due: field index -> text. Columns the
// party table lacks (agents have no province nor country) are left out.
TextosCampos datos_bancarios_tercero(const TipoVencimiento& t, qint32 tercero);

}  // namespace tarnex
