/*
 * Works out one record's new value from the typed rules. aplica_reglas leads: it finds the column
 * to store, takes the option's result from por_opcion or from its own branch for prices with tax,
 * lets the components or margin rule replace it, then rounds and splits the result into a value to
 * store and two texts. Typed numbers pass through numero_escrito and record values through
 * numero_de; both give nothing rather than 0 for what is not a number. Without a result
 * `calculado` stays false. The database is only read here.
 */
#include "admin/modificar/ReglasModificar.h"

#include "core/base/EstadoPrograma.h"
#include "core/data/BaseDatos.h"
#include "core/text/Formato.h"

#include <QHash>
#include <QRegularExpression>
#include <cmath>

namespace tarnex {

bool es_campo_con_iva(const QString& campo) {
    return campo.size() >= 8 && campo.endsWith(QLatin1String("con IVA"));
}

// Cuts the seven letters of "con IVA" and the blank before them: "Precio con IVA" gives "Precio".
// It does not test the name, so es_campo_con_iva goes first.
QString campo_sin_iva(const QString& campo) { return campo.left(campo.size() - 8); }

int decimales_moneda_principal() {
    const EstadoPrograma& e = estado();
    return e.MonedaPrincipal == 1 ? e.DecPesetas : e.DecEuros;
}

std::optional<double> numero_escrito(const QString& texto) {
    // A run reads the same few typed texts for every record.
    thread_local QHash<QString, std::optional<double>> leidos;
    const auto it = leidos.constFind(texto);
    if (it != leidos.cend()) return *it;
    // Dots count only as thousands marks before groups of three digits: "1.234,5" passes, "1.5"
    // and "12," do not.
    static const QRegularExpression forma(QStringLiteral("^\\s*-?(\\d{1,3}(\\.\\d{3})+|\\d+)(,\\d+)?\\s*$"));
    std::optional<double> v;
    if (forma.match(texto).hasMatch()) v = a_doble(texto.trimmed());
    // The cache is emptied once it holds more than 64 texts, so it stays small however many are
    // read; being thread_local, it needs no lock.
    if (leidos.size() > 64) leidos.clear();
    leidos.insert(texto, v);
    return v;
}

double precio_comercial(double valor, double tramo, double terminacion, bool alza, int decimales) {
    const double v = redondea(valor, decimales);
    if (tramo <= 0 || v <= tramo) return v;
    const double unidad = std::pow(10.0, -decimales);
    const auto unidades = [&](double x) { return std::llround(x / unidad); };
    const long long paso = unidades(tramo);
    // A step below half a unit, such as 0,001 with two decimals, comes to 0 units and would divide
    // by zero below.
    if (paso <= 0) return v;
    const long long n = unidades(v);
    // 12,34 with step 1,00 and ending 0,99 is 1234 units over 100: q is 12, or 13 upwards, giving
    // 11,99 or 12,99. Whole units keep the remainder exact; a value of 12,00 has none, so both
    // directions give 11,99.
    const long long q = n / paso + ((alza && n % paso != 0) ? 1 : 0);
    return redondea(double(q * paso) * unidad - (1 - terminacion), decimales);
}

namespace {

bool es_texto(const QVariant& v) { return v.typeId() == QMetaType::QString; }

std::optional<double> numero_de(const QVariant& v) {
    if (v.isNull()) return std::nullopt;
    bool ok = false;
    const double d = v.toDouble(&ok);
    if (!ok || es_texto(v)) return std::nullopt;
    return d;
}

double tipo_iva(BaseDatos& bd, const QVariantMap& fila) {
    const QVariant iva = bd.valor_consulta(QStringLiteral("SELECT IVA FROM [Tipos de Impuestos] WHERE Codigo = ?"),
                                           {fila.value(QStringLiteral("Tipo Impuesto")).toLongLong()});
    return iva.isNull() ? 0 : iva.toDouble();   // a missing tax type: the price is the base
}

// The option's new value for a plain field; a text or null for the text results.
std::optional<QVariant> por_opcion(const QVariant& viejo, const QVariantMap& fila, const ReglasModificar& r) {
    if (r.opcion == OpcionCambio::EstableceFijo) return QVariant(r.valor);
    const std::optional<double> x = numero_escrito(r.valor);
    if (r.opcion == OpcionCambio::Funcion) {
        // Without a typed number only "+" goes on, since it can still join texts.
        if (!fila.contains(r.campo_funcion) || !x && r.operador != QLatin1String("+")) return std::nullopt;
        const QVariant otro = fila.value(r.campo_funcion);
        if (es_texto(otro)) {
            if (r.operador != QLatin1String("+")) return std::nullopt;
            return QVariant(otro.toString() + r.valor);
        }
        if (otro.isNull()) return QVariant();
        const std::optional<double> a = numero_de(otro);
        if (!a || !x) return std::nullopt;
        if (r.operador == QLatin1String("+")) return QVariant(*a + *x);
        if (r.operador == QLatin1String("-")) return QVariant(*a - *x);
        if (r.operador == QLatin1String("*")) return QVariant(*a * *x);
        // Dividing by zero falls through to no result, so the field stays.
        if (r.operador == QLatin1String("/") && *x != 0) return QVariant(*a / *x);
        return std::nullopt;
    }
    if (!x) return std::nullopt;
    if (viejo.isNull()) return QVariant();   // arithmetic on an empty value stays empty
    const std::optional<double> v = numero_de(viejo);
    if (!v) return std::nullopt;
    switch (r.opcion) {
    case OpcionCambio::AumentaPorcentaje: return QVariant(*v + *v * *x / 100);
    case OpcionCambio::AumentaFijo: return QVariant(*v + *x);
    case OpcionCambio::DisminuyePorcentaje: return QVariant(*v - *v * *x / 100);
    case OpcionCambio::DisminuyeFijo: return QVariant(*v - *x);
    default: return std::nullopt;
    }
}

}  // namespace

ResultadoRegla aplica_reglas(BaseDatos& bd, const QString& tabla, const QString& campo, const QVariantMap& fila,
                             const ReglasModificar& r, bool simular) {
    ResultadoRegla res;
    const bool con_iva = es_campo_con_iva(campo) && tabla.compare(QLatin1String("Articulos"), Qt::CaseInsensitive) == 0;
    res.campo = con_iva ? campo_sin_iva(campo) : campo;
    if (!fila.contains(res.campo)) return res;
    const int decimales = decimales_moneda_principal();
    const int moneda = estado().MonedaPrincipal;

    // Step 1: the chosen change; a with-tax field works on its base and adds the tax afterwards.
    double tipo = 0;
    QVariant antes = fila.value(res.campo);
    std::optional<QVariant> nuevo;
    if (con_iva) {
        tipo = tipo_iva(bd, fila);
        // An empty base counts as 0 here, unlike a plain field, where it stays empty.
        const double base = numero_de(antes).value_or(0);
        const double con = base + base * tipo / 100;
        antes = con;
        const std::optional<double> x = numero_escrito(r.valor);
        switch (r.opcion) {
        case OpcionCambio::AumentaPorcentaje:
        case OpcionCambio::DisminuyePorcentaje:
            if (x) {
                // A percentage works on the base: 100 at 21 % tax raised by 10 gives 110, shown as
                // 133,10. The fixed amounts below work on the price with tax: 121 plus 5 gives
                // 126.
                const double b = base + (r.opcion == OpcionCambio::AumentaPorcentaje ? 1 : -1) * *x * base / 100;
                nuevo = QVariant(b + b * tipo / 100);
            }
            break;
        case OpcionCambio::AumentaFijo:
            if (x) nuevo = QVariant(con + *x);
            break;
        case OpcionCambio::DisminuyeFijo:
            if (x) nuevo = QVariant(con - *x);
            break;
        case OpcionCambio::EstableceFijo:
            if (x) nuevo = QVariant(*x);
            break;
        case OpcionCambio::Funcion:
            nuevo = por_opcion(QVariant(), fila, r);
            if (nuevo && !numero_de(*nuevo)) nuevo.reset();
            break;
        }
    } else {
        nuevo = por_opcion(antes, fila, r);
    }

    // Step 2: components or margin in place of the option's result.
    if (r.ajustar && r.modelo == 9002) {
        const QVariant suma = bd.valor_consulta(
            QStringLiteral("SELECT SUM(Cantidad * Precio) AS SumaComponentes FROM [Articulos Compuestos] WHERE Articulo = ?"),
            {fila.value(QStringLiteral("Referencia"))});
        // An article without component lines gives a null sum, taken as 0.
        nuevo = QVariant(suma.isNull() ? 0.0 : suma.toDouble());
    } else if (r.ajustar && r.modelo == 9005) {
        const QString margen = QStringLiteral("Beneficio ") + res.campo;
        if (con_iva || !fila.contains(margen)) {
            nuevo.reset();
        } else {
            const double coste = numero_de(fila.value(QStringLiteral("Ultimo Precio Compra"))).value_or(0);
            // A cost of 50 with a margin of 30 gives 65.
            nuevo = QVariant(coste + coste * numero_de(fila.value(margen)).value_or(0) / 100);
        }
    }

    // Step 3
    res.antes = formatea(antes);
    if (!nuevo || nuevo->isNull()) return res;   // not computable, or empty: the field stays

    // Steps 4 and 5: numbers only; a text passes unchanged.
    QVariant valor = *nuevo;
    if (!es_texto(valor)) {
        double d = valor.toDouble();
        if (r.redondear || r.comercial) d = redondea(d, decimales);
        if (r.comercial) {
            const std::optional<double> tramo = numero_escrito(r.tramo);
            const std::optional<double> fin = numero_escrito(r.terminacion);
            // An unreadable step or ending leaves `calculado` false, though `antes` is already
            // filled.
            if (!tramo || !fin) return res;
            d = precio_comercial(d, *tramo, *fin, r.alza, decimales);
        }
        valor = d;
    }

    // Steps 6 and 7
    res.calculado = true;
    if (con_iva) {
        // The tax is taken out again without rounding the base: 126 at 21 % stores 104,1322...,
        // which reads back as 126.
        const double guardado = valor.toDouble() / (tipo / 100 + 1);
        res.guardar = guardado;
        res.despues = simular ? formatea(valor) : formatea(guardado + guardado * tipo / 100, moneda);
    } else {
        res.guardar = valor;
        res.despues = formatea(valor);
    }
    return res;
}

}  // namespace tarnex
