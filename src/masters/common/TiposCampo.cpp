/*
 * Converts between the stored values of a record and the text of its boxes, one switch per
 * direction over the kind of box, so that a window fills its fields and reads them back by
 * matching rules.
 */
#include "masters/common/TiposCampo.h"

#include "core/text/Formato.h"

#include <QDate>

namespace tarnex {

QString texto_de_campo(TipoCampoFicha tipo, const QVariant& valor) {
    if (valor.isNull()) return {};
    switch (tipo) {
    case TipoCampoFicha::CodigoPostal:
        return formatea(QVariant(valor.toInt()), formato::Codigo);
    case TipoCampoFicha::Largo:
    case TipoCampoFicha::Entero:
        return formatea(QVariant(valor.toLongLong()));
    case TipoCampoFicha::Simple:
        return formatea(QVariant(valor.toDouble()));
    case TipoCampoFicha::Fecha:
        return formatea(valor.toDate());
    case TipoCampoFicha::Texto:
        return valor.toString();
    }
    return {};
}

QVariant valor_largo(const QString& texto) {
    if (texto.trimmed().isEmpty()) return QVariant(QMetaType(QMetaType::LongLong));
    return a_largo(texto);
}

QVariant valor_de_campo(TipoCampoFicha tipo, const QString& texto) {
    switch (tipo) {
    case TipoCampoFicha::Largo: return valor_largo(texto);
    case TipoCampoFicha::CodigoPostal: return a_largo(texto);
    case TipoCampoFicha::Entero: return a_entero(texto);
    case TipoCampoFicha::Simple: return a_doble(texto);
    case TipoCampoFicha::Fecha:
        // Gives a null that still carries the date type, and texto_de_campo shows it as an empty
        // box again.
        if (texto.trimmed().isEmpty() || !es_fecha(texto)) return QVariant(QMetaType(QMetaType::QDate));
        return a_fecha(texto);
    case TipoCampoFicha::Texto: return texto;
    }
    return texto;
}

}  // namespace tarnex
