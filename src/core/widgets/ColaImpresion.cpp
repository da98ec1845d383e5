/*
 * Builds one of two sets of the same four functions, chosen by TARNEX_CUPS: the first talks to the
 * print server through libcups, the second answers from Qt's printer list. In the CUPS set each
 * query or job opens its own connection and reports failure as a RespuestaCola, which texto_cola
 * turns into the user's message. No connection outlives a call, so a good answer from
 * comprueba_impresora does not bind a later envia_pdf, whose own answer still has to be read.
 */
#include "core/widgets/ColaImpresion.h"

#include "core/text/MensajesEstandar.h"

#include <QPrinterInfo>

#ifdef TARNEX_CUPS
#include <cups/cups.h>

#include <QByteArray>
#include <memory>
#endif

namespace tarnex {

// Has no default case, so a compiler that warns about unhandled enum values points here when a
// state is added. The print system's own words in `detalle` are not part of the text; a caller
// that wants them reads them from `r`.
QString texto_cola(const RespuestaCola& r, const QString& impresora) {
    switch (r.estado) {
        case EstadoCola::Aceptado: return {};
        case EstadoCola::SinServicio: return QStringLiteral("El servicio de impresión no responde.");
        case EstadoCola::NoExiste: return QStringLiteral("No existe la impresora \"%1\".").arg(impresora);
        case EstadoCola::NoAcepta:
        case EstadoCola::Fallido:
            return QStringLiteral("La impresora no ha aceptado el trabajo de impresión.");
    }
    return {};
}

void instala_impresoras_del_sistema() {
    fija_lista_impresoras_sistema([] { return QPrinterInfo::availablePrinterNames(); },
                                  [] {
                                      // Asked afresh each time the notice is needed; under CUPS
                                      // that means a new connection, which can hold the caller for
                                      // up to ten seconds when the server is silent.
                                      return servicio_impresion_responde()
                                                 ? QString()
                                                 : texto_cola({EstadoCola::SinServicio, 0, {}}, {});
                                  });
}

#ifdef TARNEX_CUPS

namespace {

// Every call opens its own connection to the server the client settings name (CUPS_SERVER,
// client.conf), read afresh, and gives up within a bounded time.
constexpr int EsperaConexion = 10000;

// Owns its handle, which is null when the server could not be reached, so test `http` before use.
// Keep it a local and do not copy it: a copy would close the same handle twice.
struct Conexion {
    http_t* http = nullptr;
    Conexion() {
        // Has to come before cupsServer(): null drops the server name libcups remembers, so that
        // the next call works it out from the settings again.
        cupsSetServer(nullptr);
        http = httpConnect2(cupsServer(), ippPort(), nullptr, AF_UNSPEC, cupsEncryption(), 1,
                            EsperaConexion, nullptr);
    }
    ~Conexion() {
        if (http) httpClose(http);
    }
};

// Qt names an instance of a queue "queue/instance".
struct Destino {
    QByteArray nombre, instancia;
    explicit Destino(const QString& impresora) {
        // Splits at the first slash: "oficina/borrador" gives the queue "oficina" and the instance
        // "borrador"; without a slash the instance stays empty.
        const qsizetype barra = impresora.indexOf(QLatin1Char('/'));
        nombre = (barra < 0 ? impresora : impresora.left(barra)).toUtf8();
        if (barra >= 0) instancia = impresora.mid(barra + 1).toUtf8();
    }
};

// Reads the last error libcups keeps, so call it right after the failed request, before another
// one overwrites it. Any status without a case of its own, even a successful one, comes out as
// Fallido.
RespuestaCola respuesta_error() {
    RespuestaCola r;
    r.detalle = QString::fromUtf8(cupsLastErrorString());
    switch (cupsLastError()) {
        case IPP_STATUS_ERROR_NOT_FOUND: r.estado = EstadoCola::NoExiste; break;
        case IPP_STATUS_ERROR_NOT_ACCEPTING_JOBS: r.estado = EstadoCola::NoAcepta; break;
        case IPP_STATUS_ERROR_SERVICE_UNAVAILABLE: r.estado = EstadoCola::SinServicio; break;
        default: r.estado = EstadoCola::Fallido; break;
    }
    return r;
}

}  // namespace

bool cola_del_sistema() {
    return true;
}

bool servicio_impresion_responde() {
    return Conexion().http != nullptr;
}

RespuestaCola comprueba_impresora(const QString& impresora) {
    Conexion c;
    if (!c.http) return {EstadoCola::SinServicio, 0, {}};
    const Destino d(impresora);
    cups_dest_t* dest =
        cupsGetNamedDest(c.http, d.nombre.constData(), d.instancia.isEmpty() ? nullptr : d.instancia.constData());
    if (!dest) {
        // Successful statuses are the lowest codes, up to IPP_STATUS_OK_EVENTS_COMPLETE. A lookup
        // that finds nothing with IPP_STATUS_OK (0) thus becomes NoExiste, while a real error
        // above that range stays Fallido.
        RespuestaCola r = respuesta_error();
        // No such queue answers "not found" or nothing at all.
        if (r.estado == EstadoCola::Fallido && cupsLastError() <= IPP_STATUS_OK_EVENTS_COMPLETE)
            r.estado = EstadoCola::NoExiste;
        return r;
    }
    // The value points into the destination's own options, so it is compared before cupsFreeDests
    // releases them. A queue that does not state the option counts as accepting.
    const char* acepta = cupsGetOption("printer-is-accepting-jobs", dest->num_options, dest->options);
    const bool rechaza = acepta && QByteArray(acepta) == "false";
    cupsFreeDests(1, dest);
    if (rechaza) return {EstadoCola::NoAcepta, 0, {}};
    return {};
}

RespuestaCola envia_pdf(const QString& impresora, const QString& pdf, const OpcionesCola& o) {
    Conexion c;
    if (!c.http) return {EstadoCola::SinServicio, 0, {}};
    const Destino d(impresora);
    cups_option_t* opciones = nullptr;
    // cupsAddOption may move the array and returns the new count, so both are carried through
    // every call. It copies name and value, which lets the temporaries below die at the end of
    // their statements.
    int n = 0;
    // The options Qt's own engine gives a queue, then the dialog's.
    n = cupsAddOption("document-format", CUPS_FORMAT_PDF, n, &opciones);
    if (!o.papel.isEmpty()) n = cupsAddOption(CUPS_MEDIA, o.papel.toUtf8().constData(), n, &opciones);
    if (o.copias > 1) n = cupsAddOption(CUPS_COPIES, QByteArray::number(o.copias).constData(), n, &opciones);
    if (o.copias > 1 && o.intercalar) n = cupsAddOption("Collate", "True", n, &opciones);
    if (o.horizontal) n = cupsAddOption("landscape", "", n, &opciones);
    if (o.doble_cara == 1) n = cupsAddOption(CUPS_SIDES, CUPS_SIDES_TWO_SIDED_PORTRAIT, n, &opciones);
    if (o.doble_cara == 2) n = cupsAddOption(CUPS_SIDES, CUPS_SIDES_TWO_SIDED_LANDSCAPE, n, &opciones);
    if (o.grises) n = cupsAddOption("print-color-mode", "monochrome", n, &opciones);
    // The bound skips a last name without its value: three entries add one pair. A name already
    // added above gets its value replaced, so these options win.
    for (qsizetype i = 0; i + 1 < o.otras.size(); i += 2)
        n = cupsAddOption(o.otras[i].toUtf8().constData(), o.otras[i + 1].toUtf8().constData(), n, &opciones);
    const QByteArray fichero = pdf.toLocal8Bit();
    const QByteArray titulo = o.nombre.toUtf8();
    const int trabajo = cupsPrintFile2(c.http, d.nombre.constData(), fichero.constData(),
                                       titulo.constData(), n, opciones);
    cupsFreeOptions(n, opciones);
    // Job numbers are positive and 0 means failure. Freeing the options first serves both outcomes
    // and leaves the last error as it was.
    if (trabajo <= 0) return respuesta_error();
    RespuestaCola r;
    r.trabajo = trabajo;
    return r;
}

#else

bool cola_del_sistema() {
    return false;
}

// Without a print service to ask the answer is fixed, so the notice callback above gives an empty
// text in this build.
bool servicio_impresion_responde() {
    return true;
}

RespuestaCola comprueba_impresora(const QString& impresora) {
    if (!QPrinterInfo::availablePrinterNames().contains(impresora)) return {EstadoCola::NoExiste, 0, {}};
    return {};
}

RespuestaCola envia_pdf(const QString&, const QString&, const OpcionesCola&) {
    return {EstadoCola::Fallido, 0, QStringLiteral("sin sistema de impresión")};
}

#endif

}  // namespace tarnex
