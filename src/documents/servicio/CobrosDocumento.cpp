/*
 * Loads a document's dues together with the amount they may add up to, and words the messages
 * about them. cobros_documento fills one CobrosDocumento: first the total, then the part of it
 * that still counts, then the dues and their sum in the total's sign. The rest works on that
 * structure without going back to the database. To guard a write, exige_cobros_en_total takes two
 * such readings, before and after, and throws if the excess has grown.
 */
#include "documents/servicio/CobrosDocumento.h"

#include "core/base/CatalogoDocumentos.h"
#include "core/base/EstadoPrograma.h"
#include "core/data/BaseDatos.h"
#include "core/data/Recordset.h"
#include "core/text/Formato.h"
#include "core/text/FormatoImporte.h"
#include "documents/servicio/SaldoFacturas.h"
#include "documents/servicio/ServicioDocumentos.h"
#include "documents/totales/AmbitoEmpresa.h"
#include "documents/totales/CalculoTotales.h"
#include "documents/totales/CamposCalculados.h"
#include "documents/totales/FacturasVigentes.h"
#include "documents/totales/RepartoVencimientos.h"
#include "documents/totales/TotalesNombrados.h"

#include <QStringList>

namespace tarnex {

namespace {

bool es_nota(const ClaseDocumento& c) { return c.nombre == documentos::NotasVenta; }

const QString PagosRepresentantes = QStringLiteral("Pagos a Representantes");

// "Recibo", "Cobro" (a sales note's) or "Pago".
QString palabra(const CobrosDocumento& c) {
    // Payments are tested first because an agent's payments carry the sales invoice's class, which
    // would otherwise name them "Recibo".
    if (son_pagos(c)) return QStringLiteral("Pago");
    return c.clase && es_nota(*c.clase) ? QStringLiteral("Cobro") : QStringLiteral("Recibo");
}


}  // namespace

// Follows the sign of the total, not of `cuenta`, which is 0 once cancelled. With 100 counting and
// dues of 120 the excess is 20; with -100 and -120 it is also 20. Dues within the limit give 0,
// not a negative figure.
Importe CobrosDocumento::exceso() const {
    const Importe e = total.signo() < 0 ? cuenta - suma : suma - cuenta;
    return e.signo() > 0 ? e : Importe();
}

// Mirrors exceso: a total of -100 with dues of -60 leaves -40 pending, which has the total's sign,
// so something is missing. With dues of -120 the pending 20 has the opposite sign and nothing is.
bool CobrosDocumento::falta() const {
    const Importe p = pendiente();
    return total.signo() < 0 ? p.signo() < 0 : p.signo() > 0;
}

const ClaseDocumento* clase_de_cobros(const QString& tabla, bool rectificativa) {
    // An agent's payments name the sales invoice they come of: never more than it comes to.
    if (tabla.compare(PagosRepresentantes, Qt::CaseInsensitive) == 0) return clase_documento(documentos::FacturasVenta);
    // The table alone is not enough, since an invoice and its rectifying kind can share one; the
    // flag picks between them. The first match in the catalogue wins.
    for (const ClaseDocumento& c : catalogo_documentos())
        if (c.vencimientos != Vencimientos::Ninguno && c.familia == Familia::Documentos &&
            c.tabla_vencimientos.compare(tabla, Qt::CaseInsensitive) == 0 && c.rectificativa == rectificativa)
            return &c;
    return nullptr;
}

bool son_pagos(const CobrosDocumento& c) {
    return (c.clase && c.clase->vencimientos == Vencimientos::Pagos) ||
           c.tabla.compare(PagosRepresentantes, Qt::CaseInsensitive) == 0;
}

std::optional<CobrosDocumento> cobros_documento(BaseDatos& bd, const ClaseDocumento& clase, qint32 numero,
                                                const QString& dues) {
    if (!ServicioDocumentos::numero_existe(bd, clase, numero)) return std::nullopt;
    CobrosDocumento c;
    // Only the address is kept, so the class passed in must outlive the result.
    c.clase = &clase;
    c.numero = numero;
    c.tabla = dues.isEmpty() ? clase.tabla_vencimientos : dues;
    c.visto = documento_visto(numero);
    if (clase.serie_emitida) {
        auto e = bd.OpenRecordset(QStringLiteral("SELECT [SerieE], [NumeroE] FROM %1 WHERE [Numero] = ?")
                                      .arg(cita_identificador(clase.tabla_cabecera())),
                                  TipoRecordset::Dinamico, {numero});
        if (!e->Eof()) {
            c.visto = documento_visto(numero, e->valor(0).toString(), e->valor(1).toLongLong());
            // Issued needs both a number other than 0 and a series that is not blank; series "A"
            // with number 0 does not count.
            c.emitido = e->valor(1).toLongLong() != 0 && !e->valor(0).toString().trimmed().isEmpty();
        }
    }
    const TotalesDocumento t = calcula_totales_documento(numero, clase.nombre, false, AmbitoEmpresa());
    c.total = total_documento_mostrado(t);
    // An agent is owed the invoice's commission, not its total: where the invoice gives one, that
    // is what the agent's payments may come to, as the invoice still counts (nothing of a
    // cancelled one, less what its credits take back).
    if (c.tabla.compare(PagosRepresentantes, Qt::CaseInsensitive) == 0) {
        const CifrasVigentes vigente = cifras_vigentes(clase, numero);
        // An invoice that still counts but has no commission keeps its own total as the limit. One
        // that no longer counts takes the commission figure even when its commission is 0.
        if (!t.comision.es_cero() || !vigente.cuenta) {
            c.total = vigente.comision();
            c.comision = true;
        }
    }
    c.moneda = moneda_o_principal(t.MonedaDocumento);
    // What still counts of it: nothing once cancelled, and less what its credits give back.
    c.cuenta = c.total;
    // `cuenta` starts as the whole total and is lowered only for a reason found below. For an
    // invoice, credits lower it: a total of 100 with 30 taken back leaves 70, or the equivalent
    // for the commission.
    if (clase.factura && !clase.rectificativa) {
        const CuentaFactura k = cuenta_factura(bd, clase, numero);
        c.anulada = k.anulada;
        c.abonada = !k.abonos.empty();
        if (c.abonada) c.cuenta = c.comision ? k.queda_comision() : k.queda();
    } else if (ServicioDocumentos::anulada(bd, clase, numero)) {
        c.anulada = 1;
    } else if (clase.rectificativa && c.tabla.compare(clase.tabla_vencimientos, Qt::CaseInsensitive) == 0) {
        // A substitution gives back what it changes of what the corrections before it left of its
        // invoice, not its own total.
        if (const std::optional<qint32> f = factura_de_abono(bd, clase, numero)) {
            // The effect is worked out in the invoice's currency, so it is converted to this
            // document's and rounded to the decimals of its dues before being compared with them.
            // A correction that is not a substitution keeps its own total.
            const CuentaFactura k = cuenta_factura(bd, *clase_abonada(clase), *f);
            for (const AbonoVigente& a : k.cifras.abonos)
                if (a.numero == numero && a.sustitucion)
                    c.cuenta = importe_en_moneda(k.cifras.efecto(numero), static_cast<qint16>(k.moneda),
                                                 static_cast<qint16>(c.moneda))
                                   .redondeado(decimales_formato(formato_vencimiento(c.moneda)));
        }
    }
    // Comes after all the branches so that cancellation overrides any credit. `total` stays as it
    // was for the messages, while dues of 40 on a cancelled document become an excess of 40.
    if (c.anulada != 0) c.cuenta = Importe();
    const QString tabla = c.tabla;
    const QString clave = campo_clave_tabla(tabla);
    // The filter separates the dues of an invoice from those of a rectifying one with the same
    // number in a shared table. The order decides which pending due cobro_a_cobrar finds first.
    auto rs = bd.OpenRecordset(QStringLiteral("SELECT %1, [Importe], [Estado] FROM %2 WHERE [Factura] = ?%3 ORDER BY "
                                              "[Orden], %1")
                                   .arg(cita_identificador(clave), cita_identificador(tabla),
                                        filtro_recibos_rectificativa(bd, tabla, clase.rectificativa)),
                               TipoRecordset::Dinamico, {numero});
    // A sales rectifying invoice gives back: its receipts are stored with the sign reversed.
    const bool negado = clase.rectificativa && clase.vencimientos == Vencimientos::Cobros &&
                        tabla.compare(clase.tabla_vencimientos, Qt::CaseInsensitive) == 0;
    c.negados = negado;
    for (; !rs->Eof(); rs->MoveNext()) {
        const QVariant v = rs->valor(1);
        // A null amount counts as 0. Where the sign is reversed, a stored 25 becomes -25 before it
        // is added, so that the sum can be compared with a negative total.
        Importe i = a_importe(v.isNull() ? 0.0 : v.toDouble(), 4);
        if (negado) i = -i;
        c.cobros.push_back({rs->valor(0).toInt(), i, rs->valor(2).toString()});
        c.suma += i;
    }
    return c;
}

// With due 1 «Pagado» and dues 2 and 3 «Pendiente», choosing 3 gives 3, while choosing 1 or none
// gives 2. The state must match exactly, and 0 serves as "none", so it cannot be a real due's
// number.
qint32 cobro_a_cobrar(const CobrosDocumento& c, qint32 elegido) {
    qint32 primero = 0;
    for (const CobroGuardado& x : c.cobros) {
        // A due of 0,00 kept from earlier versions owes nothing: nothing to collect on it.
        if (x.estado != QLatin1String("Pendiente") || x.importe.es_cero()) continue;
        if (x.numero == elegido) return x.numero;
        if (primero == 0) primero = x.numero;
    }
    return primero;
}

QString texto_nada_pendiente(const CobrosDocumento& c) {
    const bool femenino = !c.clase || c.clase->palabras.femenino;
    return QStringLiteral("%1 %2 no tiene nada pendiente de %3: sus %4s suman %5 de un total de %6 y ninguno está "
                          "«Pendiente».")
        .arg(femenino ? QStringLiteral("Esta") : QStringLiteral("Este"), c.clase ? c.clase->palabras.singular : QString(),
             son_pagos(c) ? QStringLiteral("pago") : QStringLiteral("cobro"), palabra(c).toLower(),
             texto_cobro(c.suma, c.moneda), texto_cobro(c.total, c.moneda));
}

// Currency 0 is resolved to the main one before the format is chosen.
QString texto_cobro(const Importe& importe, int moneda) {
    return formatea(importe.a_doble(), formato_vencimiento(moneda_o_principal(moneda)));
}

QString lista_cobros(const CobrosDocumento& c) {
    const QString nombre = palabra(c);
    QStringList l;
    // The state is free text from the table, so it goes in with the last arg call; a percent sign
    // and digit inside it is then not taken for a placeholder.
    for (const CobroGuardado& x : c.cobros)
        l << QStringLiteral("- %1 %2 (%3): %4")
                 .arg(nombre)
                 .arg(x.numero)
                 .arg(texto_cobro(x.importe, c.moneda),
                      x.estado.trimmed().isEmpty() ? QStringLiteral("sin estado") : QStringLiteral("«%1»").arg(x.estado));
    return l.join(QLatin1Char('\n'));
}

QString texto_anulado(const CobrosDocumento& c) {
    const bool femenino = !c.clase || c.clase->palabras.femenino;
    // Stays empty for any other reason for cancelling, and the sentence then names no system.
    QString por;
    if (c.anulada == AnuladaTbai) por = QStringLiteral(" en TicketBAI");
    else if (c.anulada == AnuladaVerifactu) por = QStringLiteral(" en VERI*FACTU");
    return QStringLiteral("%1 %2 nº %3 está anulad%4%5: no debió existir y no queda nada de ella por %6.")
        .arg(femenino ? QStringLiteral("La") : QStringLiteral("El"), c.clase ? c.clase->palabras.singular : QString(),
             c.visto.isEmpty() ? documento_visto(c.numero) : c.visto, femenino ? QStringLiteral("a") : QStringLiteral("o"), por,
             son_pagos(c) ? QStringLiteral("pagar") : QStringLiteral("cobrar"));
}

// Compares excesses instead of demanding none, so a document already past its limit can still be
// corrected step by step. With a limit of 100 and dues of 120, a write leaving 110 passes and one
// leaving 130 is refused. `despues.clase` must be set, as it is dereferenced once the excess has
// grown.
void exige_cobros_en_total(const CobrosDocumento& antes, const CobrosDocumento& despues) {
    if (despues.exceso() <= antes.exceso()) return;
    const ClaseDocumento& clase = *despues.clase;
    const bool pagos = son_pagos(despues);
    const QString uno = palabra(despues).toLower();
    const QString varios = uno + QLatin1Char('s');
    // Cancelled documents get their own text, because the total quoted below would suggest that an
    // amount is still allowed.
    if (despues.anulada != 0)
        throw CobrosSobreTotal(QStringLiteral("No se ha guardado el %1: ").arg(uno) + texto_anulado(despues));
    QString t = QStringLiteral("No se ha guardado el %1: los %2 %3%4 nº %5 sumarían %6 y su %7 es %8.")
                    .arg(uno, varios, clase.palabras.femenino ? QStringLiteral("de la ") : QStringLiteral("del "),
                         clase.palabras.singular,
                         despues.visto.isEmpty() ? documento_visto(despues.numero) : despues.visto,
                         texto_cobro(despues.suma, despues.moneda),
                         despues.comision ? QStringLiteral("comisión") : QStringLiteral("total"),
                         texto_cobro(despues.total, despues.moneda));
    // Explains a refusal that the total alone would not: with a total of 100, 30 of it credited,
    // dues of 80 are under the total but 10 over what is left.
    if (despues.abonada)
        t += QStringLiteral("\nSus facturas rectificativas la abonan: lo que queda de %1 es %2.")
                 .arg(despues.comision ? QStringLiteral("la comisión") : QStringLiteral("ella"),
                      texto_cobro(despues.cuenta, despues.moneda));
    // Lists the dues as they were before the refused write, so the user can mark one of them as
    // paid instead of adding another.
    if (!antes.cobros.empty())
        t += QStringLiteral("\nYa tiene estos:\n") + lista_cobros(antes) +
             (pagos ? QStringLiteral("\nSi ya ha pagado uno de ellos, márquelo «Pagado» en lugar de añadir otro.")
                    : QStringLiteral("\nSi el cliente ha pagado uno de ellos, márquelo «Pagado» en lugar de añadir otro."));
    throw CobrosSobreTotal(t);
}

}  // namespace tarnex
