#include "reports/registers/LibroFacturasIva.h"

#include "core/data/BaseDatos.h"
#include "core/data/BusquedasClave.h"
#include "core/text/Formato.h"
#include "core/text/FormatoImporte.h"
#include "documents/servicio/ServicioDocumentos.h"
#include "documents/totales/CalculoTotales.h"
#include "documents/totales/FacturasVigentes.h"
#include "reports/comun/AvanceFilas.h"

namespace tarnex::informes {

namespace {

QString plano(double v) {
    return formatea(v, std::nullopt, 0, false);
}

// An amount at the cent as the invoice prints it, in the plain form of the book's columns.
QString plano(const Importe& v) {
    return plano(v.redondeado(2).a_doble());
}

std::unique_ptr<Recordset> abre(BaseDatos& bd, const QString& clase, const QDate& desde, const QDate& hasta) {
    // A cancelled invoice was never a sale: the agency was told so, and the book says the same.
    return bd.OpenRecordset(
        QStringLiteral("SELECT C.[Numero], C.[Fecha], T.[Codigo], T.[Razon Social], T.[NIF], T.[Intracomunitario], "
                       "T.[Codigo Postal], T.[Pais] FROM [Cabecera %1] AS C LEFT JOIN [Clientes] AS T ON C.[Cliente] = T.[Codigo] "
                       "WHERE C.[Fecha] >= ? AND C.[Fecha] < ?%2 ORDER BY C.[Numero]")
            .arg(clase, condicion_vigente(bd, QStringLiteral("Cabecera ") + clase,
                                                                 QStringLiteral("C"))),
        TipoRecordset::Dinamico, {desde, hasta.addDays(1)});
}

void lee(Recordset* rs, const QString& clase, const CodigosConta& k, AvanceFilas& pasos, std::vector<FilaFacturaIva>& r) {
    for (; !rs->Eof(); rs->MoveNext(), pasos.paso()) {
        // The columns in the order `abre` selects them.
        enum { Numero, Fecha, Cliente, RazonSocial, Nif, Intracomunitario, CodigoPostal, Pais };
        const qint32 numero = rs->valor(Numero).toInt();
        const bool existe = !rs->valor(Cliente).isNull();
        auto campo = [&](int i) { return existe ? formatea(rs->valor(i)) : marca_no_existe(); };
        const bool intra = existe && rs->valor(Intracomunitario).toBool();
        // The book is kept in euros: an invoice in the other currency by the breakdown's one
        // conversion.
        const TotalesDocumento t = totales_en_euros(calcula_totales_documento(numero, clase));
        // A rectifying invoice is stored with the amounts it rectifies; the book gives the
        // period's VAT, so it counts against the period, as its receipts, its TicketBAI
        // message and form 347 count it.
        const int signo = clase == QLatin1String("Facturas Rectificativas de Venta") ? -1 : 1;
        auto con_signo = [signo](const Importe& v) { return signo < 0 ? -v : v; };
        const QString total = formatea(con_signo(t.total), formato::TotalDocumento);
        auto fila = [&](const QString& tasa, const Importe& base, const Importe& iva, const Importe& re) {
            FilaFacturaIva f;
            f.tipo = clase;
            f.numero = numero;
            f.textos = {QString::number(numero),
                        rs->valor(Fecha).toDate().toString(QStringLiteral("dd/MM/yyyy")),
                        campo(RazonSocial),
                        campo(Nif),
                        tasa,
                        plano(base),
                        plano(iva),
                        plano(re),
                        k.total_suma ? plano(base + iva) : total,
                        intra ? k.intra_cod : k.comuni_cod,
                        intra ? k.intra_cc : k.comuni_cc,
                        campo(CodigoPostal),
                        campo(Pais)};
            r.push_back(std::move(f));
        };
        // Each rate with the surcharge of its own lines, its base as printed.
        Importe sujeto;
        for (const TramoImpuesto& tramo : t.tramos) {
            sujeto += tramo.base_impresa + tramo.cuota_iva + tramo.cuota_re;
            if (tramo.base_impresa.es_cero()) continue;
            fila(plano(tramo.tipo_iva), con_signo(tramo.base_impresa), con_signo(tramo.cuota_iva),
                 con_signo(tramo.cuota_re));
        }
        // What the total holds besides the rates (the lines outside VAT, carriage, expenses, the
        // levy), declared not subject as the TicketBAI message declares it.
        const Importe no_sujeto = (t.total + t.retencion).redondeado(2) - sujeto.redondeado(2);
        if (!no_sujeto.es_cero()) fila(texto_no_sujeta(), con_signo(no_sujeto), Importe(), Importe());
    }
}

}  // namespace

std::vector<FilaFacturaIva> libro_facturas_iva(BaseDatos& bd, const QDate& desde, const QDate& hasta,
                                               const CodigosConta& codigos, Avance* avance) {
    const QString facturas = QStringLiteral("Facturas de Venta"), rectificativas = QStringLiteral("Facturas Rectificativas de Venta");
    // Both lists are read first, so the steps are every invoice of the book.
    auto rs_facturas = abre(bd, facturas, desde, hasta);
    auto rs_rectificativas = abre(bd, rectificativas, desde, hasta);
    AvanceFilas pasos(avance);
    pasos.suma_total(rs_facturas->RecordCount() + rs_rectificativas->RecordCount());
    std::vector<FilaFacturaIva> r;
    lee(rs_facturas.get(), facturas, codigos, pasos, r);
    lee(rs_rectificativas.get(), rectificativas, codigos, pasos, r);
    return r;
}

}  // namespace tarnex::informes
