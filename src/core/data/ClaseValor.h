#pragma once

// The typed reader's rule for a column's value, inline for the loops that take every column of
// many rows (the seal's read); detalle::clase_valor is the same rule out of line.

#include "core/data/FilaConsulta.h"
#include "core/text/Formato.h"

#include <QDate>
#include <sqlite3.h>

namespace tarnex::detalle {

// What FilaConsulta::lee reads the value as (see clase_valor). With `fecha`, a Fecha's stored
// "yyyy-MM-dd" there too.
[[gnu::always_inline]] inline FilaConsulta::Clase clase_valor_en_linea(sqlite3_value* valor, int clase, TipoCampo tipo,
                                                                       qint64& entero, double& doble,
                                                                       const char*& utf8, int& largo,
                                                                       const char** fecha = nullptr) {
    using C = FilaConsulta;
    // Only what reads the same as detalle::lee_valor without a detour is taken here; the rest
    // is Otro.
    if (clase == SQLITE_NULL) return tipo == TipoCampo::SiNo ? C::Otro : C::Nulo;
    // A whole or a real number as stored; anything else is Otro.
    const auto numero = [&]() -> FilaConsulta::Clase {
        if (clase == SQLITE_INTEGER) {
            entero = sqlite3_value_int64(valor);
            return C::Entero;
        }
        if (clase == SQLITE_FLOAT) {
            doble = sqlite3_value_double(valor);
            return C::Doble;
        }
        return C::Otro;
    };
    const auto texto = [&] {
        utf8 = reinterpret_cast<const char*>(sqlite3_value_text(valor));
        largo = utf8 ? sqlite3_value_bytes(valor) : 0;
        return C::Texto;
    };
    switch (tipo) {
        case TipoCampo::Texto:
        case TipoCampo::Memo:
            if (clase == SQLITE_BLOB) return C::Otro;
            return texto();
        case TipoCampo::Byte:
        case TipoCampo::Entero:
        case TipoCampo::Largo:
            return numero();
        case TipoCampo::Simple:
        case TipoCampo::Doble:
        case TipoCampo::Moneda:
            if (clase != SQLITE_INTEGER && clase != SQLITE_FLOAT) return C::Otro;
            doble = sqlite3_value_double(valor);
            if (tipo == TipoCampo::Moneda) doble = redondea(doble, 4);
            return C::Doble;
        case TipoCampo::FechaHora: {
            // "yyyy-MM-dd" and nothing around it; a time, spaces or anything odd go the long way.
            if (clase != SQLITE_TEXT || sqlite3_value_bytes(valor) != 10) return C::Otro;
            const auto* p = reinterpret_cast<const char*>(sqlite3_value_text(valor));
            if (!p) return C::Otro;
            const auto digito = [p](int i) { return p[i] >= '0' && p[i] <= '9'; };
            for (int i : {0, 1, 2, 3, 5, 6, 8, 9})
                if (!digito(i)) return C::Otro;
            if (p[4] != '-' || p[7] != '-') return C::Otro;
            const auto n = [p](int i, int k) {
                int r = 0;
                for (int j = i; j < i + k; ++j) r = r * 10 + (p[j] - '0');
                return r;
            };
            const QDate d(n(0, 4), n(5, 2), n(8, 2));
            if (!d.isValid()) return C::Otro;
            entero = d.toJulianDay();
            if (fecha) *fecha = p;
            return C::Fecha;
        }
        case TipoCampo::Desconocido:
            if (clase == SQLITE_INTEGER || clase == SQLITE_FLOAT) return numero();
            if (clase == SQLITE_TEXT) return texto();
            return C::Otro;
        default:
            return C::Otro;
    }
}

}  // namespace tarnex::detalle
