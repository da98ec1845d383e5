#pragma once

#include <QMetaType>

namespace tarnex {

// Whole-number types a value may hold: signed and unsigned, 8 to 64 bits.
inline bool es_tipo_entero(int tipo) {
    switch (tipo) {
        case QMetaType::Int:
        case QMetaType::UInt:
        case QMetaType::LongLong:
        case QMetaType::ULongLong:
        case QMetaType::Short:
        case QMetaType::UShort:
        case QMetaType::Char:
        case QMetaType::SChar:
        case QMetaType::UChar:
        case QMetaType::Long:
        case QMetaType::ULong:
            return true;
        default:
            return false;
    }
}

// Any number: a whole number or a real one (single or double precision).
inline bool es_tipo_numerico(int tipo) {
    return es_tipo_entero(tipo) || tipo == QMetaType::Double || tipo == QMetaType::Float;
}

}  // namespace tarnex
