#include "documents/ventas/GestionAlbaranes.h"

#include "core/base/ErrorTarnex.h"
#include "core/base/EstadoPrograma.h"
#include "core/data/BaseDatos.h"
#include "core/data/BusquedasClave.h"
#include "core/data/ModBasedatos.h"
#include "core/text/Formato.h"
#include "documents/emision/RegistrosEmitidos.h"
#include "documents/totales/AmbitoEmpresa.h"
#include "documents/totales/LineasAlbaran.h"
#include "documents/totales/TotalesNombrados.h"

namespace tarnex {

namespace {

const QString TipoFactura = QStringLiteral("Facturas de Venta");
const QString TipoAlbaran = QStringLiteral("Albaranes de Venta");
const QString CabeceraAlbaranes = QStringLiteral("Cabecera Albaranes de Venta");

QString siete(qint32 n) {
    return QStringLiteral("%1").arg(n, 7, 10, QLatin1Char('0'));
}

QString importe_albaran(qint32 numero, const QVariant& moneda) {
    int tipo = moneda.toInt();
    if (tipo != 1 && tipo != 2) tipo = estado().MonedaPrincipal;
    const double total =
        a_simple(total_documento(numero, TipoAlbaran, AmbitoEmpresa(), QStringLiteral("Total"), false));
    return formatea(total, tipo);
}

}  // namespace

QString documento_de_factura(qint32 factura) {
    return QStringLiteral("En Facturas de Venta nº ") + siete(factura);
}

QString articulo_de_albaran(qint32 albaran) {
    return QStringLiteral("ALBARA") + siete(albaran);
}

QString texto_factura_no_guardada() {
    return QStringLiteral("No existe ningun Factura de Venta activa.") + QLatin1Char('\n') +
           QStringLiteral("Debe de guardar la Factura de Venta que se está creando.");
}

QString texto_documento_emitido() {
    return QStringLiteral("Este documento ya ha sido emitido, no se puede alterar");
}

std::vector<FilaAlbaran> albaranes_disponibles(qint32 cliente) {
    std::vector<FilaAlbaran> r;
    auto rs = base_datos_empresa().OpenRecordset(
        QStringLiteral("SELECT [Numero], [Fecha], [Obra], [Moneda] FROM [Cabecera Albaranes de Venta] "
                       "WHERE COALESCE([Facturado], 0) = 0 AND [Cliente] = ? ORDER BY [Numero]"),
        TipoRecordset::Dinamico, {cliente});
    for (; !rs->Eof(); rs->MoveNext()) {
        const qint32 n = rs->valor(0).toInt();
        r.push_back({siete(n), formatea(rs->valor(1)), formatea(rs->valor(2)),
                     importe_albaran(n, rs->valor(3))});
    }
    return r;
}

std::vector<FilaAlbaran> albaranes_seleccionados(qint32 factura) {
    std::vector<FilaAlbaran> r;
    auto rs = base_datos_empresa().OpenRecordset(
        QStringLiteral("SELECT [Articulo] FROM [Lineas Facturas de Venta] WHERE [Numero] = ? ORDER BY [Linea]"),
        TipoRecordset::Dinamico, {factura});
    for (; !rs->Eof(); rs->MoveNext()) {
        if (!es_linea_albaran(rs->valor(0))) continue;
        const qint32 n = numero_de_linea_albaran(rs->valor(0).toString());
        const QString moneda = descripcion_codigo(CabeceraAlbaranes, n, QStringLiteral("Moneda"));
        r.push_back({siete(n),
                     descripcion_codigo(CabeceraAlbaranes, n, QStringLiteral("Fecha"), false, true),
                     descripcion_codigo(CabeceraAlbaranes, n, QStringLiteral("Obra"), false, true),
                     importe_albaran(n, a_entero(moneda))});
    }
    return r;
}

EstadoFacturaAlbaranes estado_factura_albaranes(qint32 factura) {
    const QVariant serie = base_datos_empresa().valor_consulta(
        QStringLiteral("SELECT COALESCE([SerieE], '') FROM [Cabecera Facturas de Venta] WHERE [Numero] = ?"),
        {factura});
    if (serie.isNull()) return EstadoFacturaAlbaranes::NoGuardada;
    return serie.toString().isEmpty() ? EstadoFacturaAlbaranes::Abierta : EstadoFacturaAlbaranes::Emitida;
}

ResultadoRecibos acepta_albaranes(qint32 factura, const std::vector<qint32>& disponibles,
                                  const std::vector<qint32>& seleccionados) {
    BaseDatos& bd = base_datos_empresa();
    Transaccion tr(bd);
    switch (estado_factura_albaranes(factura)) {
    case EstadoFacturaAlbaranes::NoGuardada:
        throw ErrorTarnex(errores::SinRegistroActual, texto_factura_no_guardada());
    case EstadoFacturaAlbaranes::Emitida:
        throw ErrorTarnex(errores::ArgumentoNoValido, texto_documento_emitido());
    case EstadoFacturaAlbaranes::Abierta:
        break;
    }
    const QString documento = documento_de_factura(factura);
    // The older form of the text, the number without its leading zeros.
    const QString documento_corto = QStringLiteral("En Facturas de Venta nº ") + QString::number(factura);

    // A note released here is one this invoice held: a note that another invoice took meanwhile
    // keeps its mark.
    for (const qint32 n : disponibles) {
        const bool nuestro = !bd.valor_consulta(QStringLiteral("SELECT 1 FROM [Cabecera Albaranes de Venta] "
                                                               "WHERE [Numero] = ? AND [Documento] IN (?, ?)"),
                                                {n, documento, documento_corto})
                                  .isNull();
        if (!nuestro) continue;
        EscrituraSellada(TipoAlbaran, n, [&] {
            bd.Execute(QStringLiteral("UPDATE [Cabecera Albaranes de Venta] SET [Facturado] = ?, "
                                      "[Documento] = ? WHERE [Numero] = ?"),
                       {false, QString(), n});
        });
    }
    for (const qint32 n : seleccionados) {
        EscrituraSellada(TipoAlbaran, n, [&] {
            bd.Execute(QStringLiteral("UPDATE [Cabecera Albaranes de Venta] SET [Facturado] = ?, "
                                      "[Documento] = ? WHERE [Numero] = ?"),
                       {true, documento, n});
        });
    }

    EscrituraSellada(TipoFactura, factura, [&] {
        bd.Execute(QStringLiteral("DELETE FROM [Lineas Facturas de Venta] WHERE [Numero] = ? "
                                  "AND [Articulo] LIKE 'ALBARA%'"),
                   {factura});
        std::vector<qint32> lineas;
        {
            auto rs = bd.OpenRecordset(QStringLiteral("SELECT [Linea] FROM [Lineas Facturas de Venta] "
                                                      "WHERE [Numero] = ? ORDER BY [Linea]"),
                                       TipoRecordset::Dinamico, {factura});
            for (; !rs->Eof(); rs->MoveNext()) lineas.push_back(rs->valor(0).toInt());
        }
        // In ascending order each new number is at most the old one: no update meets a line
        // still waiting.
        qint32 nueva = 0;
        for (const qint32 vieja : lineas) {
            ++nueva;
            if (nueva == vieja) continue;
            bd.Execute(QStringLiteral("UPDATE [Lineas Facturas de Venta] SET [Linea] = ? "
                                      "WHERE [Numero] = ? AND [Linea] = ?"),
                       {nueva, factura, vieja});
        }
        for (const qint32 n : seleccionados)
            bd.Execute(QStringLiteral("INSERT INTO [Lineas Facturas de Venta] ([Numero], [Linea], [Articulo]) "
                                      "VALUES (?, ?, ?)"),
                       {factura, ++nueva, articulo_de_albaran(n)});
    });

    const ResultadoRecibos recibos = reparte_diferencia_recibos(factura, TipoFactura);
    tr.confirma();
    return recibos;
}

}  // namespace tarnex
