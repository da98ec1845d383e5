/*
 * Copies the options of a company file into the program state, turning each stored value into the
 * type its field needs. The company record is read first and the tax rates after it. Values are
 * assigned one by one and errors go to the caller, so a failure halfway leaves the earlier fields
 * already changed.
 */
#include "core/data/OpcionesFichero.h"

#include "core/base/ErrorTarnex.h"
#include "core/base/EstadoPrograma.h"
#include "core/data/BaseDatos.h"
#include "core/data/Recordset.h"
#include "core/text/Formato.h"

namespace tarnex {

namespace {

constexpr long UsoNoValidoNull = 94;

[[noreturn]] void no_coinciden() {
    throw ErrorTarnex(errores::ConversionNoValida, QStringLiteral("No coinciden los tipos"));
}

// A rate has to fit the range of a single-precision number, though it is kept as a double; beyond
// that it is an overflow.
double simple(const QVariant& v) {
    const double d = numero_opcion(v);
    if (!std::isfinite(d) || std::fabs(d) > std::numeric_limits<float>::max()) desborda_opcion();
    return d;
}

// Null counts as No here, where numero_opcion would raise an error.
bool si_no(const QVariant& v) { return !v.isNull() && v.toBool(); }

QString texto(const QVariant& v) { return v.isNull() ? QString() : v.toString(); }

}  // namespace

double numero_opcion(const QVariant& v) {
    if (v.isNull() || !v.isValid())
        throw ErrorTarnex(UsoNoValidoNull, QStringLiteral("Uso no válido de Null"));
    switch (v.typeId()) {
    case QMetaType::Bool:
        // Yes counts as -1, not 1, when a number is asked for.
        return v.toBool() ? -1 : 0;
    case QMetaType::QString: {
        // Spaces around the text are dropped first; text that gives no number is a type mismatch,
        // not 0.
        const auto n = lee_numero(v.toString().trimmed());
        if (!n) no_coinciden();
        return *n;
    }
    default: {
        bool ok = false;
        const double d = v.toDouble(&ok);
        if (!ok) no_coinciden();
        return d;
    }
    }
}

void desborda_opcion() {
    throw ErrorTarnex(errores::Desbordamiento, QStringLiteral("Desbordamiento"));
}

void lee_opciones_registro(Recordset& rs, bool buscar_numero_serie, BaseDatos& bd, EstadoPrograma& e) {
    e.MonedaDual = si_no(rs.valor(QStringLiteral("Dual")));
    e.AvisoRiesgo = si_no(rs.valor(QStringLiteral("Avisar Riesgo")));
    e.PvpAutomatico = si_no(rs.valor(QStringLiteral("Actualizar PVP")));
    const QString serie = QStringLiteral("Preguntar Numero Serie");
    // A company not yet upgraded lacks this field: opening it still works.
    if (!buscar_numero_serie ||
        bd.definicion_tabla(QStringLiteral("Datos Empresa")).posicion_campo(serie, true) >= 0)
        e.PedirNumeroSerie = si_no(rs.valor(serie));

    e.ConIRPF = a_simple(formatea(rs.valor(QStringLiteral("IRPF")))) != 0;
    // From here on a Null in a numeric field is an error. The quint8 decimals accept 0 to 255
    // after rounding, so 2.5 is read as 2 and 256 overflows.
    e.CajaRecibos = entero_opcion<qint32>(rs.valor(QStringLiteral("Caja Recibos")));
    e.CajaPagos = entero_opcion<qint32>(rs.valor(QStringLiteral("Caja Pagos")));
    e.EstadoInicialRecibos = texto(rs.valor(QStringLiteral("Estado")));
    e.DecPesetas = entero_opcion<quint8>(rs.valor(QStringLiteral("Decimales Pesetas")));
    e.DecEuros = entero_opcion<quint8>(rs.valor(QStringLiteral("Decimales Euros")));
    e.DecCantidades = entero_opcion<quint8>(rs.valor(QStringLiteral("Decimales Cantidades")));
    e.DecDescuento = entero_opcion<quint8>(rs.valor(QStringLiteral("Decimales Descuento")));
}

void lee_tipos_impuestos(BaseDatos& bd, EstadoPrograma& e) {
    // Slot filled by each row in turn: with only two types, of 21 and 10, slot 3 gets 21, slot 2
    // gets 10, and slots 1 and 4 get 0.
    static constexpr int Huecos[4] = {3, 2, 1, 4};
    auto rs = bd.OpenRecordset(QStringLiteral("Tipos de Impuestos"), TipoRecordset::Tabla);
    int leidos = 0;
    // MoveFirst raises an error on an empty table, so the end is tested first.
    if (!rs->Eof()) {
        rs->MoveFirst();
        for (; leidos < 4 && !rs->Eof(); ++leidos) {
            e.TiposIVA[Huecos[leidos]] = simple(rs->valor(QStringLiteral("IVA")));
            e.TiposRE[Huecos[leidos]] = simple(rs->valor(QStringLiteral("Recargo")));
            rs->MoveNext();
        }
    }
    rs->Close();
    for (int i = leidos; i < 4; ++i) e.TiposIVA[Huecos[i]] = e.TiposRE[Huecos[i]] = 0;
    e.TiposIVA[0] = e.TiposRE[0] = 0;
}

void lee_opciones_fichero(BaseDatos& bd, EstadoPrograma& e) {
    if (!bd.existe_tabla(QStringLiteral("Datos Empresa"))) return;
    {
        auto rs = bd.OpenRecordset(QStringLiteral("Datos Empresa"), TipoRecordset::Tabla);
        // Leaving here also skips the tax rates: without a company record nothing in the state
        // changes.
        if (rs->Eof()) return;
        rs->MoveFirst();
        lee_opciones_registro(*rs, true, bd, e);
        e.MonedaPrincipal = entero_opcion<qint16>(rs->valor(QStringLiteral("Moneda Principal")));
    }
    if (bd.existe_tabla(QStringLiteral("Tipos de Impuestos"))) lee_tipos_impuestos(bd, e);
}

}  // namespace tarnex
