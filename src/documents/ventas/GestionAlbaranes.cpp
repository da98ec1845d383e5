/*
 * Lists the delivery notes a client can still be invoiced for, reads back those a sales invoice
 * already holds, and passes a new choice on to the document service. The link from invoice to note
 * is text: the article of a reference line carries the note's number, which
 * albaranes_seleccionados decodes. acepta_albaranes first asks estado_factura_albaranes, then
 * gives the service a document holding just the number and the reference lines, with the released
 * notes and the marks in the writer beside it. Refusals leave as exceptions, so a returned value
 * means the save was done.
 */
#include "documents/ventas/GestionAlbaranes.h"

#include "core/base/ErrorTarnex.h"
#include "core/base/EstadoPrograma.h"
#include "core/data/BaseDatos.h"
#include "core/data/BusquedasClave.h"
#include "core/data/ModBasedatos.h"
#include "core/text/Formato.h"
#include "core/text/FormatoImporte.h"
#include "documents/emision/RegistrosEmitidos.h"
#include "documents/servicio/ServicioDocumentos.h"
#include "documents/totales/AmbitoEmpresa.h"
#include "documents/totales/LineasAlbaran.h"
#include "documents/totales/TotalesNombrados.h"
#include "documents/ventas/EscritorVentas.h"

namespace tarnex {

namespace {

const QString TipoFactura = QStringLiteral("Facturas de Venta");
const QString TipoAlbaran = QStringLiteral("Albaranes de Venta");
const QString CabeceraAlbaranes = QStringLiteral("Cabecera Albaranes de Venta");

QString siete(qint32 n) {
    return QStringLiteral("%1").arg(n, 7, 10, QLatin1Char('0'));
}

// Currencies 1 and 2 are kept; another value, such as the 0 a null converts to, falls back to the
// company's main currency. A note whose total cannot be obtained shows as a zero amount in that
// format.
QString importe_albaran(qint32 numero, const QVariant& moneda) {
    int tipo = moneda.toInt();
    if (tipo != 1 && tipo != 2) tipo = estado().MonedaPrincipal;
    const Importe total =
        importe_documento(numero, TipoAlbaran, AmbitoEmpresa(), QStringLiteral("Total"), false).value_or(Importe());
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
    // A null `Facturado` counts as not invoiced, so notes stored without the field set are offered
    // too.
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
        // The invoice's ordinary article lines are passed over; the note's number is then decoded
        // from the article text, the reverse of articulo_de_albaran.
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
    // COALESCE turns a null series into an empty text, so a null result can just mean that no row
    // has this number. That is how an unsaved invoice is told from a saved one without an issue
    // series.
    const QVariant serie = base_datos_empresa().valor_consulta(
        QStringLiteral("SELECT COALESCE([SerieE], '') FROM [Cabecera Facturas de Venta] WHERE [Numero] = ?"),
        {factura});
    if (serie.isNull()) return EstadoFacturaAlbaranes::NoGuardada;
    return serie.toString().isEmpty() ? EstadoFacturaAlbaranes::Abierta : EstadoFacturaAlbaranes::Emitida;
}

ResultadoRecibos acepta_albaranes(qint32 factura, const std::vector<qint32>& disponibles,
                                  const std::vector<qint32>& seleccionados) {
    BaseDatos& bd = base_datos_empresa();
    // Checked before anything is built. The service reports the same two conditions again in its
    // result, and both places throw the same error and text.
    switch (estado_factura_albaranes(factura)) {
    case EstadoFacturaAlbaranes::NoGuardada:
        throw ErrorTarnex(errores::SinRegistroActual, texto_factura_no_guardada());
    case EstadoFacturaAlbaranes::Emitida:
        throw ErrorTarnex(errores::ArgumentoNoValido, texto_documento_emitido());
    case EstadoFacturaAlbaranes::Abierta:
        break;
    }
    // The invoice as the service stores it: its number and the reference lines it now holds.
    Documento d(ServicioDocumentos::clase(TipoFactura));
    d.numero = factura;
    for (const qint32 n : seleccionados) {
        LineaDocumento l;
        l.articulo = articulo_de_albaran(n);
        d.lineas.push_back(std::move(l));
    }
    ResultadoRecibos recibos = ResultadoRecibos::SinRecibos;
    AlbaranesDeFactura a;
    // Invoice 123 is looked for as "nº 0000123" and as "nº 123".
    a.liberados = disponibles;
    // The older form of the mark, the number without its leading zeros, is this invoice's too.
    a.marcas = {documento_de_factura(factura), QStringLiteral("En Facturas de Venta nº ") + QString::number(factura)};
    // The writer takes `a` over by move, so the outcome for the receipts comes back through this
    // pointer. The local it points to has to outlive the save, and its value is returned when the
    // state is Hecho.
    a.recibos = &recibos;
    const ResultadoDocumento r = ServicioDocumentos::guarda(bd, *escritor_albaranes_factura(std::move(a)), d, false);
    switch (r.estado) {
    case ResultadoDocumento::Estado::Hecho: return recibos;
    case ResultadoDocumento::Estado::NoEncontrado:
        throw ErrorTarnex(errores::SinRegistroActual, texto_factura_no_guardada());
    case ResultadoDocumento::Estado::Emitido: throw ErrorTarnex(errores::ArgumentoNoValido, texto_documento_emitido());
    case ResultadoDocumento::Estado::Rechazado: throw AlbaranesRechazados(r.texto);
    default: throw ErrorTarnex(errores::ArgumentoNoValido, r.texto);
    }
}

}  // namespace tarnex
