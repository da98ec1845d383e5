#include "documents/ventas/ActualizacionRecibos.h"

#include "core/base/ErrorTarnex.h"
#include "core/base/EstadoPrograma.h"
#include "core/base/Mensajes.h"
#include "core/data/BaseDatos.h"
#include "core/data/ModBasedatos.h"
#include "core/data/NumeracionVencimientos.h"
#include "core/text/Formato.h"
#include "core/text/FormatoImporte.h"
#include "documents/emision/RegistrosEmitidos.h"
#include "documents/emision/SellosRecibos.h"
#include "documents/servicio/CobrosDocumento.h"
#include "documents/servicio/RecibosEnBanco.h"
#include "documents/servicio/ServicioDocumentos.h"
#include "documents/totales/AmbitoEmpresa.h"
#include "documents/totales/CalculoTotales.h"
#include "documents/totales/TotalesNombrados.h"
#include "documents/ventas/FacturasVentas.h"

#include <QStringList>
#include <algorithm>
#include <map>

#include <utility>
#include <vector>

namespace tarnex {

namespace {

struct TablaCobros {
    QString tabla;
    QString clave;   // the key of the table's first index
};

TablaCobros tabla_cobros(const QString& tipo) {
    if (tipo == QLatin1String("Facturas de Venta"))
        return {QStringLiteral("Recibos de Clientes"), {}};
    if (tipo == QLatin1String("Notas de Venta"))
        return {QStringLiteral("Cobros de Notas de Venta"), {}};
    throw ErrorTarnex(errores::ArgumentoNoValido,
                      QStringLiteral("El documento ") + tipo + QStringLiteral(" no tiene recibos"));
}

// A receipt of `diferencia` beside `modelo` (a receipt of the document the bank holds), as it
// stands but for its number, amount and what the bank or a collection marked on it; sealed.
void recibo_de_la_diferencia(BaseDatos& bd, const TablaCobros& t, qint32 numero, const QString& propios, qint32 modelo,
                             const Importe& diferencia) {
    const DefTabla def = bd.definicion_tabla(t.tabla);
    const qint32 nuevo = toma_numeros_vencimiento(bd, t.tabla, 1);
    const QVariant orden = bd.valor_consulta(
        QStringLiteral("SELECT COALESCE(MAX([Orden]), 0) + 1 FROM %1 WHERE [Factura] = ?%2")
            .arg(cita_identificador(t.tabla), propios),
        {numero});
    // The columns set anew, by name; the others come from the model.
    const std::map<QString, QVariant> propios_nuevos{
        {QStringLiteral("importe"), diferencia.a_doble()},
        {QStringLiteral("estado"), QStringLiteral("Pendiente")},
        {QStringLiteral("orden"), orden},
        {QStringLiteral("fecha cobro"), QVariant()},
        {QStringLiteral("observaciones"), QVariant()},
        {QStringLiteral("negociado"), false},
        {QStringLiteral("fecha negociacion"), QVariant()},
        {QStringLiteral("importe descontado"), QVariant()},
        {QStringLiteral("contabilidado"), false}};
    QStringList columnas, valores;
    QVariantList parametros;
    for (const DefCampo& c : def.Campos) {
        const QString nombre = c.Nombre.toLower();
        if (nombre == QLatin1String("hash")) continue;
        columnas << cita_identificador(c.Nombre);
        if (c.Nombre.compare(t.clave, Qt::CaseInsensitive) == 0) {
            valores << QStringLiteral("?");
            parametros << nuevo;
        } else if (const auto i = propios_nuevos.find(nombre); i != propios_nuevos.end()) {
            valores << QStringLiteral("?");
            parametros << i->second;
        } else {
            valores << cita_identificador(c.Nombre);
        }
    }
    parametros << modelo;
    bd.Execute(QStringLiteral("INSERT INTO %1 (%2) SELECT %3 FROM %1 WHERE %4 = ?")
                   .arg(cita_identificador(t.tabla), columnas.join(QStringLiteral(", ")), valores.join(QStringLiteral(", ")),
                        cita_identificador(t.clave)),
               parametros);
    SelloHashDocumento(bd, t.tabla, nuevo, true);
}

// The pending receipts `pendientes` with `diferencia` spread over them at `dec` decimals: equal
// parts, the last one what makes them the difference; where a part would take a receipt below 0,
// the receipts from the last one back take what each holds. What none could take is left in
// `resto` (0 when it all went); a receipt left at 0,00 owes nothing and is to go.
std::vector<std::pair<qint32, Importe>> reparte(std::vector<std::pair<qint32, Importe>> pendientes,
                                                const Importe& diferencia, int dec, Importe& resto) {
    resto = Importe();
    const auto n = static_cast<qint64>(pendientes.size());
    const qint64 partes = diferencia.unidades(dec);
    const auto parte = static_cast<qint64>(detalle::divide_redondeando(partes, n));
    const Importe ultima = Importe::de_unidades(partes - parte * (n - 1), dec);
    const Importe una = Importe::de_unidades(parte, dec);
    std::vector<std::pair<qint32, Importe>> r = pendientes;
    bool negativo = false;
    for (std::size_t i = 0; i < r.size(); ++i) {
        Importe& importe = r[i].second;
        importe = (importe + (i + 1 == r.size() ? ultima : una)).redondeado(dec);
        negativo = negativo || importe.signo() < 0;
    }
    if (!negativo) return r;
    // A due below 0 would stand for money owed to the client: each takes at most what it holds.
    Importe quita = -diferencia;
    for (auto i = pendientes.rbegin(); i != pendientes.rend(); ++i) {
        const Importe toma = std::min(quita, i->second.signo() > 0 ? i->second : Importe());
        i->second -= toma;
        quita -= toma;
    }
    resto = -quita;
    return pendientes;
}

// Writes the spread: the receipts' new amounts, and those left at 0,00 gone (their numbers are not
// given again).
void escribe_reparto(BaseDatos& bd, const TablaCobros& t, const std::vector<std::pair<qint32, Importe>>& reparto) {
    const QString tabla = cita_identificador(t.tabla);
    const QString clave = cita_identificador(t.clave);
    for (const auto& [recibo, importe] : reparto) {
        if (importe.es_cero()) {
            recuerda_numeros_vencimiento(bd, t.tabla);
            bd.Execute(QStringLiteral("DELETE FROM %1 WHERE %2 = ?").arg(tabla, clave), {recibo});
            continue;
        }
        EscrituraSellada(t.tabla, recibo, [&] {
            bd.Execute(QStringLiteral("UPDATE %1 SET [Importe] = ? WHERE %2 = ?").arg(tabla, clave),
                       {importe.a_doble(), recibo});
        });
    }
}

}  // namespace

QString texto_recibos_no_actualizados() {
    return QStringLiteral("no se ha podido actualizar los recibos ");
}

ResultadoRecibos reparte_diferencia_recibos(qint32 numero, const QString& tipo) {
    TablaCobros t = tabla_cobros(tipo);
    t.clave = campo_clave_tabla(t.tabla);
    const int dec = estado().DecTotalDocumento;
    BaseDatos& bd = base_datos_empresa();
    const QString tabla = cita_identificador(t.tabla);
    const QString clave = cita_identificador(t.clave);

    // A rectifying invoice of the same number keeps its own dues.
    const QString propios = filtro_recibos_rectificativa(bd, t.tabla, false);
    Transaccion tr(bd);
    // Nothing of a cancelled invoice counts: a receipt a bank file kept of it takes nothing more.
    if (ServicioDocumentos::anulada(bd, ServicioDocumentos::clase(tipo), numero)) return ResultadoRecibos::SinDiferencia;
    // Every due of the document and the pending ones, in exact money: the currency fields keep
    // four decimals.
    Importe cobros;
    std::vector<std::pair<qint32, Importe>> pendientes;
    int cuantos = 0;
    {
        auto rs = bd.OpenRecordset(QStringLiteral("SELECT %1, [Importe], [Estado] FROM %2 WHERE [Factura] = ?%3 "
                                                  "ORDER BY [Orden], %1")
                                       .arg(clave, tabla, propios),
                                   TipoRecordset::Dinamico, {numero});
        for (; !rs->Eof(); rs->MoveNext()) {
            ++cuantos;
            const Importe importe = a_importe(rs->valor(1).toDouble(), 4);
            cobros += importe;
            // Text compares as the file compares it, without regard to letter case.
            if (rs->valor(2).toString().compare(QLatin1String("Pendiente"), Qt::CaseInsensitive) == 0)
                pendientes.emplace_back(rs->valor(0).toInt(), importe);
        }
    }
    if (cuantos == 0) return ResultadoRecibos::SinRecibos;

    // The dues are in the document's currency.
    const TotalesDocumento totales = calcula_totales_documento(numero, tipo, false, AmbitoEmpresa());
    const Importe total = total_documento_mostrado(totales);
    const Importe diferencia = (total - cobros).redondeado(dec);
    if (diferencia.es_cero()) return ResultadoRecibos::SinDiferencia;
    if (pendientes.empty()) return ResultadoRecibos::NoActualizados;

    // A pending receipt a bank file carried keeps what the bank was asked for: the bank collects
    // that. The difference goes to the other pending receipts, or to a receipt of its own; the
    // user is told first and decides.
    std::vector<qint32> numeros;
    for (const auto& p : pendientes) numeros.push_back(p.first);
    std::vector<std::pair<qint32, Importe>> libres;
    // Only client receipts go to the bank; a note's collections are numbered apart.
    const bool al_banco = t.tabla == QLatin1String("Recibos de Clientes");
    if (const std::vector<ReciboEnBanco> banco = al_banco ? recibos_en_banco(bd, numeros) : std::vector<ReciboEnBanco>{};
        !banco.empty()) {
        const auto en_banco = [&](qint32 n) {
            return std::any_of(banco.cbegin(), banco.cend(), [n](const ReciboEnBanco& b) { return b.numero == n; });
        };
        QStringList otros;
        for (const auto& p : pendientes)
            if (!en_banco(p.first)) {
                libres.push_back(p);
                otros << QString::number(p.first);
            }
        // In the document's currency, as its receipts are.
        const QString cifra = texto_cobro(diferencia, totales.MonedaDocumento);
        // Worked out before the user is told: what is said is what is written.
        Importe resto;
        const std::vector<std::pair<qint32, Importe>> reparto =
            libres.empty() ? libres : reparte(libres, diferencia, dec, resto);
        QString consecuencia;
        if (!libres.empty() && resto.es_cero())
            consecuencia = QStringLiteral("Se quedan como están, y la diferencia de %1 con el total del documento pasa a "
                                          "los demás recibos pendientes (%2).")
                               .arg(cifra, otros.join(QStringLiteral(", ")));
        else if (!libres.empty())
            consecuencia = QStringLiteral("Se quedan como están: de la diferencia de %1 con el total del documento, los "
                                          "demás recibos pendientes (%2) se quitan lo que tienen, y %3 no se pueden "
                                          "quitar de ellos: el banco cobrará %3 de más, que habrá que devolver al "
                                          "cliente.")
                               .arg(cifra, otros.join(QStringLiteral(", ")), texto_cobro(-resto, totales.MonedaDocumento));
        else if (diferencia.signo() > 0)
            consecuencia = QStringLiteral("Se quedan como están, y la diferencia de %1 con el total del documento va en "
                                          "un recibo nuevo.")
                               .arg(cifra);
        else
            consecuencia = QStringLiteral("Se quedan como están: la diferencia de %1 con el total del documento no se "
                                          "puede quitar de ellos, y los recibos no se actualizan.")
                               .arg(cifra);
        exige_recibos_fuera_del_banco(bd, numeros, consecuencia);
        if (libres.empty()) {
            if (diferencia.signo() < 0) {
                tr.confirma();
                return ResultadoRecibos::NoActualizados;
            }
            exige_recibos_sin_alterar(bd, t.tabla, QStringLiteral("[Factura] = ?") + propios, {numero});
            recibo_de_la_diferencia(bd, t, numero, propios, banco.back().numero, diferencia);
            tr.confirma();
            return ResultadoRecibos::Actualizados;
        }
        exige_recibos_sin_alterar(bd, t.tabla, QStringLiteral("[Factura] = ?") + propios, {numero});
        escribe_reparto(bd, t, reparto);
        tr.confirma();
        return ResultadoRecibos::Actualizados;
    }

    // Equal parts at the document-total decimals, the last one what makes them the difference.
    const auto n = static_cast<qint64>(pendientes.size());
    const qint64 partes = diferencia.unidades(dec);
    const auto parte = static_cast<qint64>(detalle::divide_redondeando(partes, n));
    const Importe ultima = Importe::de_unidades(partes - parte * (n - 1), dec);
    const Importe una = Importe::de_unidades(parte, dec);
    for (std::size_t i = 0; i < pendientes.size(); ++i) {
        Importe& importe = pendientes[i].second;
        importe = (importe + (i + 1 == pendientes.size() ? ultima : una)).redondeado(dec);
        // A due below 0 would stand for money owed to the client: leave the plan as it was.
        if (importe.signo() < 0) return ResultadoRecibos::NoActualizados;
    }
    // The spread reads every due of the document and rewrites the pending ones: one changed
    // outside the program refuses it (the caller's save with it) rather than be covered.
    exige_recibos_sin_alterar(bd, t.tabla, QStringLiteral("[Factura] = ?") + propios, {numero});
    for (const auto& [recibo, importe] : pendientes) {
        EscrituraSellada(t.tabla, recibo, [&] {
            bd.Execute(QStringLiteral("UPDATE %1 SET [Importe] = ? WHERE %2 = ?").arg(tabla, clave),
                       {importe.a_doble(), recibo});
        });
    }
    tr.confirma();
    return ResultadoRecibos::Actualizados;
}

ResultadoRecibos ActualizarRecibos(qint32 numero, const QString& tipo) {
    const ResultadoRecibos r = reparte_diferencia_recibos(numero, tipo);
    if (r == ResultadoRecibos::NoActualizados)
        MsgBox(texto_recibos_no_actualizados(), Botones::Aceptar, Icono::Informacion);
    return r;
}

}  // namespace tarnex
