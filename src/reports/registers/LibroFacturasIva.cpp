#include "reports/registers/LibroFacturasIva.h"

#include "core/data/BaseDatos.h"
#include "core/data/BusquedasClave.h"
#include "core/text/Formato.h"
#include "core/text/FormatoImporte.h"
#include "documents/servicio/ServicioDocumentos.h"
#include "documents/totales/AmbitoEmpresa.h"
#include "documents/totales/CalculoTotales.h"
#include "documents/totales/FacturasVigentes.h"
#include "reports/comun/AvanceFilas.h"

#include <algorithm>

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

// What a document's rows state, in euros: each rate with its surcharge, its base as printed and
// its taxes; its total and withholding.
struct TramoLibro {
    double tipo_iva = 0, tipo_re = 0;
    Importe base, iva, re;
};
struct FigurasLibro {
    std::vector<TramoLibro> tramos;
    Importe total, retencion;
};

FigurasLibro figuras_de(const TotalesDocumento& t) {
    FigurasLibro f{{}, t.total, t.retencion};
    for (const TramoImpuesto& x : t.tramos) f.tramos.push_back({x.tipo_iva, x.tipo_re, x.base_impresa, x.cuota_iva, x.cuota_re});
    return f;
}

// A substitution's: what it changes of the invoice as the corrections before it left it, rate by
// rate over the rates of the invoice and of its corrections, so that the book's rows of an invoice
// and its corrections add up to it as the last one leaves it.
FigurasLibro figuras_de(CifrasVigentes c, qint32 sustitucion) {
    c.propio = totales_en_euros(c.propio);
    for (AbonoVigente& a : c.abonos) a.totales = totales_en_euros(a.totales);
    FigurasLibro f;
    f.total = c.efecto(sustitucion, [](const TotalesDocumento& t) { return t.total; });
    f.retencion = c.efecto(sustitucion, [](const TotalesDocumento& t) { return t.retencion; });
    std::vector<std::pair<double, double>> tipos;
    const auto anota = [&](const TotalesDocumento& t) {
        for (const TramoImpuesto& x : t.tramos)
            if (std::find(tipos.begin(), tipos.end(), std::pair{x.tipo_iva, x.tipo_re}) == tipos.end())
                tipos.emplace_back(x.tipo_iva, x.tipo_re);
    };
    anota(c.propio);
    for (const AbonoVigente& a : c.abonos) anota(a.totales);
    for (const auto& [iva, re] : tipos) {
        const auto del_tipo = [iva, re](Importe TramoImpuesto::*cifra) {
            return [=](const TotalesDocumento& t) {
                Importe v;
                for (const TramoImpuesto& x : t.tramos)
                    if (x.tipo_iva == iva && x.tipo_re == re) v += x.*cifra;
                return v;
            };
        };
        f.tramos.push_back({iva, re, c.efecto(sustitucion, del_tipo(&TramoImpuesto::base_impresa)),
                            c.efecto(sustitucion, del_tipo(&TramoImpuesto::cuota_iva)),
                            c.efecto(sustitucion, del_tipo(&TramoImpuesto::cuota_re))});
    }
    return f;
}

void lee(Recordset* rs, const QString& clase, const CodigosConta& k, AvanceFilas& pasos, std::vector<FilaFacturaIva>& r) {
    const ClaseDocumento& documento = ServicioDocumentos::clase(clase);
    const AmbitoEmpresa empresa;
    for (; !rs->Eof(); rs->MoveNext(), pasos.paso()) {
        // The columns in the order `abre` selects them.
        enum { Numero, Fecha, Cliente, RazonSocial, Nif, Intracomunitario, CodigoPostal, Pais };
        const qint32 numero = rs->valor(Numero).toInt();
        const bool existe = !rs->valor(Cliente).isNull();
        auto campo = [&](int i) { return existe ? formatea(rs->valor(i)) : marca_no_existe(); };
        const bool intra = existe && rs->valor(Intracomunitario).toBool();
        // The book is kept in euros: an invoice in the other currency by the breakdown's one
        // conversion; a substitution as what it changes.
        const std::optional<CifrasVigentes> sustituida =
            documento.rectificativa ? sustituida_por(empresa, documento, numero) : std::nullopt;
        const FigurasLibro t = sustituida ? figuras_de(*sustituida, numero)
                                          : figuras_de(totales_en_euros(calcula_totales_documento(numero, clase)));
        // A rectifying invoice is stored with the amounts it rectifies; the book gives the
        // period's VAT, so it counts against the period, as its receipts, its TicketBAI
        // message and form 347 count it.
        const int signo = documento.rectificativa ? -1 : 1;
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
        for (const TramoLibro& tramo : t.tramos) {
            sujeto += tramo.base + tramo.iva + tramo.re;
            if (tramo.base.es_cero() && tramo.iva.es_cero() && tramo.re.es_cero()) continue;
            fila(plano(tramo.tipo_iva), con_signo(tramo.base), con_signo(tramo.iva), con_signo(tramo.re));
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
