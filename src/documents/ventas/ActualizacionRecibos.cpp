#include "documents/ventas/ActualizacionRecibos.h"

#include "core/base/ErrorTarnex.h"
#include "core/base/EstadoPrograma.h"
#include "core/base/Mensajes.h"
#include "core/data/BaseDatos.h"
#include "core/data/ModBasedatos.h"
#include "core/text/Formato.h"
#include "core/text/FormatoImporte.h"
#include "documents/emision/RegistrosEmitidos.h"
#include "documents/emision/SellosRecibos.h"
#include "documents/totales/AmbitoEmpresa.h"
#include "documents/totales/CalculoTotales.h"
#include "documents/totales/TotalesNombrados.h"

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
    const Importe total = total_documento_mostrado(calcula_totales_documento(numero, tipo, false, AmbitoEmpresa()));
    const Importe diferencia = (total - cobros).redondeado(dec);
    if (diferencia.es_cero()) return ResultadoRecibos::SinDiferencia;
    if (pendientes.empty()) return ResultadoRecibos::NoActualizados;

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
