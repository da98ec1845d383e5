#include "documents/ventas/EscritorVentas.h"

#include "core/platform/TraspasosEmpresaNueva.h"

#include "core/base/ErrorTarnex.h"
#include "core/base/EstadoPrograma.h"
#include "core/data/BaseDatos.h"
#include "core/data/BusquedasClave.h"
#include "core/data/FilasPreparadas.h"
#include "core/data/NumeracionVencimientos.h"
#include "core/data/Recordset.h"
#include "core/text/Formato.h"
#include "core/text/FormatoImporte.h"
#include "core/text/RutinasTexto.h"
#include "documents/emision/RegistrosEmitidos.h"
#include "documents/servicio/EscritorVencimientos.h"
#include "documents/servicio/RecibosEnBanco.h"
#include "documents/servicio/ServicioDocumentos.h"
#include "documents/totales/AmbitoEmpresa.h"
#include "documents/totales/CalculoTotales.h"
#include "documents/totales/CamposCalculados.h"
#include "documents/totales/LineasAlbaran.h"
#include "documents/totales/RepartoVencimientos.h"
#include "documents/totales/TotalesNombrados.h"
#include "documents/ventas/FacturacionAlbaranes.h"
#include "documents/ventas/ServirPedidos.h"
#include "documents/ventas/PlanCobrado.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <optional>
#include <set>

namespace tarnex {

namespace {

// `resta` comes off the «Pagado» receipts of a stored invoice, the last ones first (a receipt left
// at 0,00 goes): the invoice no longer holds that money. Those a bank file carried come last, and
// every change goes through the dues' writer: one the bank holds, or changed outside the program,
// is refused as that writer refuses it.
void quita_pagado(BaseDatos& bd, const ClaseDocumento& clase, qint32 numero, Importe resta) {
    if (resta.es_cero()) return;
    const QString tabla = cita_identificador(clase.tabla_vencimientos);
    const QString clave = cita_identificador(campo_clave_tabla(clase.tabla_vencimientos));
    std::vector<std::pair<qint32, Importe>> pagados;
    {
        auto rs = bd.OpenRecordset(QStringLiteral("SELECT %1, [Importe] FROM %2 WHERE [Factura] = ? AND [Estado] = 'Pagado'%3 "
                                                  "ORDER BY [Orden] DESC, %1 DESC")
                                       .arg(clave, tabla, filtro_recibos_rectificativa(bd, clase.tabla_vencimientos, false)),
                                   TipoRecordset::Dinamico, {numero});
        for (; !rs->Eof(); rs->MoveNext()) pagados.emplace_back(rs->valor(0).toInt(), a_importe(rs->valor(1).toDouble(), 4));
    }
    // Only client receipts go to the bank; a note's collections are numbered apart.
    if (clase.tabla_vencimientos == QLatin1String("Recibos de Clientes")) {
        std::vector<qint32> numeros;
        for (const auto& p : pagados) numeros.push_back(p.first);
        const std::vector<ReciboEnBanco> banco = recibos_en_banco(bd, numeros);
        std::stable_partition(pagados.begin(), pagados.end(), [&](const auto& p) {
            return std::none_of(banco.cbegin(), banco.cend(), [&](const ReciboEnBanco& b) { return b.numero == p.first; });
        });
    }
    for (const auto& [recibo, importe] : pagados) {
        if (resta.signo() <= 0) break;
        const Importe quita = importe < resta ? importe : resta;
        resta -= quita;
        if (quita == importe)
            elimina_vencimiento(bd, clase.tabla_vencimientos, recibo);
        else
            cambia_vencimientos(bd, clase.tabla_vencimientos, {recibo},
                                {{QStringLiteral("Importe"), (importe - quita).a_doble()}});
    }
}

}  // namespace

// What the notes `salen` that a stored invoice gives up were paid comes off its «Pagado» receipts:
// the note brings it again wherever it is invoiced next.
void quita_pagado_de_notas(BaseDatos& bd, const ClaseDocumento& clase, qint32 numero, const std::vector<qint32>& salen) {
    if (salen.empty()) return;
    const qint16 moneda = static_cast<qint16>(
        bd.valor_consulta(QStringLiteral("SELECT COALESCE([Moneda], 0) FROM %1 WHERE [Numero] = ?")
                              .arg(cita_identificador(clase.tabla_cabecera())),
                          {numero})
            .toInt());
    quita_pagado(bd, clase, numero, suma_cobrado(cobrado_de_origenes(bd, documentos::AlbaranesVenta, salen, moneda)));
}

namespace {

using Estado = ResultadoDocumento::Estado;

const QString kEmitido = QStringLiteral("Este documento ya ha sido emitido, no se puede alterar");

ResultadoDocumento con_estado(Estado e, qint32 numero, QString texto = {}) {
    return ResultadoDocumento::de(e, numero, std::move(texto));
}

// The document's total as it shows, in its own currency (its dues are), from the breakdown of
// what was just written.
Importe total_escrito(const Documento& d) {
    return total_documento_mostrado(calcula_totales_documento(d.numero, d.clase->nombre, false, AmbitoEmpresa()));
}

void comprueba_totales(const Documento& d) {
    if (es_tipo_documento(d.clase->nombre))
        (void)calcula_totales_documento(d.numero, d.clase->nombre, false, AmbitoEmpresa());
}

// Invoices, notes and rectifying invoices: dues of their own. The periodic templates issue
// invoices and are kept by their own window.
bool es_factura(const ClaseDocumento& c) {
    return c.es_venta() && c.vencimientos != Vencimientos::Ninguno && c.nombre != documentos::Periodicas;
}

// What an invoice or note was paid on account as it was typed, in its currency, never past its
// total: its dues plan only the rest.
Importe entrega_propia(const Documento& d, const Importe& total) {
    // A rectifying invoice gives money back: nothing of it was paid on account.
    if (d.clase->rectificativa) return {};
    return entrega_a_cuenta(d.entrega_cuenta, total, static_cast<qint16>(d.moneda));
}

// A stored invoice or note of sales that holds no due at all (saved first when it owed nothing,
// then given lines or notes) has its dues planned from its payment method once it owes something,
// what its notes were paid as a «Pagado» due: otherwise what it comes to would never be asked for.
// True when it planned them.
bool planifica_si_sin_vencimientos(BaseDatos& bd, const ClaseDocumento& clase, qint32 numero) {
    std::optional<Documento> d = ServicioDocumentos::carga(bd, clase, numero);
    if (!d || d->forma_pago == 0) return false;
    const Importe total = total_escrito(*d);
    if (total.es_cero()) return false;
    std::vector<qint32> notas;
    for (const LineaDocumento& l : d->lineas)
        if (l.es_albaran()) notas.push_back(l.albaran());
    const qint16 moneda = static_cast<qint16>(d->moneda);
    // Its own money on account when it bills no note; one of nothing but its notes owes what
    // they still owe; otherwise its notes' payments.
    const bool de_notas = notas.size() == d->lineas.size();
    const Importe cobrado =
        notas.empty() ? entrega_propia(*d, total)
        : de_notas    ? cobrado_de_documento(bd, documentos::AlbaranesVenta, notas, moneda, total)
                      : suma_cobrado(cobrado_de_origenes(bd, documentos::AlbaranesVenta, notas, moneda));
    d->vencimientos.clear();
    for (FilaRecibo f : plan_con_cobrado(QString::number(d->forma_pago), d->fecha, TerceroRecibos::Cliente, d->tercero,
                                         total, cobrado, clase.tabla_vencimientos, moneda)) {
        if (f.estado.isEmpty()) f.estado = estado().EstadoInicialRecibos;
        Vencimiento v = vencimiento_de(f);
        v.numero = 0;
        d->vencimientos.push_back(std::move(v));
    }
    if (d->vencimientos.empty()) return false;
    FacturasVentas(clase.nombre).escribe_recibos(bd, numero, *d);
    return true;
}

// `cobrado` goes into the stored invoice `d` as one «Pagado» receipt after its own dues.
void anade_pagado(BaseDatos& bd, const ClaseDocumento& clase, qint32 numero, const Importe& cobrado,
                  std::optional<Documento> d) {
    if (cobrado.es_cero() || !d) return;
    const qint16 moneda = static_cast<qint16>(d->moneda);
    d->vencimientos.clear();
    for (FilaRecibo f : plan_con_cobrado(QString::number(d->forma_pago), d->fecha, TerceroRecibos::Cliente, d->tercero,
                                         cobrado, cobrado, clase.tabla_vencimientos, moneda)) {
        Vencimiento v = vencimiento_de(f);
        v.numero = 0;
        d->vencimientos.push_back(std::move(v));
    }
    // After the invoice's own dues: given up again, the note takes this one back first.
    const int orden = bd.valor_consulta(QStringLiteral("SELECT COALESCE(MAX([Orden]), 0) + 1 FROM %1 WHERE [Factura] = ?%2")
                                            .arg(cita_identificador(clase.tabla_vencimientos),
                                                 filtro_recibos_rectificativa(bd, clase.tabla_vencimientos, false)),
                                        {numero})
                          .toInt();
    FacturasVentas(clase.nombre).escribe_recibos(bd, numero, *d, orden);
}

// What the notes `nuevas` that a stored invoice takes in were paid (at the counter, on account)
// goes into it as one «Pagado» receipt, so that its pending receipts take only the rest.
void anade_pagado_de_notas(BaseDatos& bd, const ClaseDocumento& clase, qint32 numero, const std::vector<qint32>& nuevas) {
    if (nuevas.empty()) return;
    std::optional<Documento> d = ServicioDocumentos::carga(bd, clase, numero);
    if (!d) return;
    const Importe cobrado =
        suma_cobrado(cobrado_de_origenes(bd, documentos::AlbaranesVenta, nuevas, static_cast<qint16>(d->moneda)));
    anade_pagado(bd, clase, numero, cobrado, std::move(d));
}

ResultadoDocumento guarda_factura_ventas(BaseDatos& bd, Documento& d, bool nuevo, bool solo_cabecera,
                                         const std::function<void()>& fallo_prueba) {
    FacturasVentas logica(d.clase->nombre);
    logica.fija_fallo_prueba(fallo_prueba);
    const FacturasVentas::Guardado g = logica.guarda(d, nuevo, solo_cabecera);
    switch (g.resultado) {
        case FacturasVentas::Resultado::Hecho: break;
        case FacturasVentas::Resultado::NoEncontrado: return con_estado(Estado::NoEncontrado, d.numero);
        case FacturasVentas::Resultado::Emitida: return con_estado(Estado::Emitido, d.numero, kEmitido);
    }
    if (nuevo && !solo_cabecera && d.planificar_vencimientos && d.vencimientos.empty() && d.forma_pago != 0) {
        // Planned on the total just written, as the window plans it on the total it shows; what
        // was paid on account as it was typed is one due «Pagado», never asked of the bank.
        const Importe total = total_escrito(d);
        for (FilaRecibo f : plan_con_cobrado(QString::number(d.forma_pago), d.fecha, TerceroRecibos::Cliente, d.tercero,
                                             total, entrega_propia(d, total), d.clase->tabla_vencimientos,
                                             static_cast<qint16>(d.moneda))) {
            if (f.estado.isEmpty()) f.estado = estado().EstadoInicialRecibos;
            d.vencimientos.push_back(vencimiento_de(f));
        }
        logica.escribe_recibos(bd, d.numero, d);
    }
    if (!nuevo && !solo_cabecera && g.sin_recibos) planifica_si_sin_vencimientos(bd, *d.clase, d.numero);
    ResultadoDocumento r = con_estado(Estado::Hecho, d.numero);
    r.vencimientos_no_actualizados = g.recibos_no_actualizados;
    return r;
}

ResultadoDocumento guarda_documento_ventas(BaseDatos&, Documento& d, bool nuevo, const OpcionesGuardado& o = {}) {
    switch (DocumentosVentas(d.clase->nombre).guarda(d, nuevo, o)) {
        case DocumentosVentas::Resultado::Hecho: return con_estado(Estado::Hecho, d.numero);
        case DocumentosVentas::Resultado::NoEncontrado: return con_estado(Estado::NoEncontrado, d.numero);
        case DocumentosVentas::Resultado::Facturado:
            return con_estado(Estado::Facturado, d.numero, QStringLiteral("Imposible modificar un albarán ya facturado."));
    }
    return con_estado(Estado::Hecho, d.numero);
}

class EscritorVentas final : public EscritorDocumentos {
public:
    bool admite(const ClaseDocumento& c) const override {
        return c.escrito && (es_factura(c) || es_tipo_doc_ventas(c.nombre));
    }

    ResultadoDocumento escribe(BaseDatos& bd, Documento& d, bool nuevo, bool solo_cabecera,
                               const std::function<void()>& fallo_prueba) const override {
        // A work report another document bills refuses the save: it is billed once.
        const std::optional<QString> tomado = es_factura(*d.clase) ? FacturasVentas(d.clase->nombre).parte_tomado(bd, d)
                                                                    : DocumentosVentas(d.clase->nombre).parte_tomado(bd, d);
        if (tomado)
            return con_estado(Estado::Rechazado, d.numero, *tomado + QStringLiteral("\nNo se ha guardado."));
        ResultadoDocumento r = es_factura(*d.clase) ? guarda_factura_ventas(bd, d, nuevo, solo_cabecera, fallo_prueba)
                                                    : guarda_documento_ventas(bd, d, nuevo);
        // A document whose totals cannot be worked out as written is not saved: the engine's
        // error rolls the caller's transaction back.
        if (r.ok()) comprueba_totales(d);
        if (r.ok() && fallo_prueba && !es_factura(*d.clase)) fallo_prueba();
        return r;
    }

    // Budgets, pro-formas, orders and delivery notes may leave stock and seal out (an import's
    // copy); invoices take the defaults only.
    ResultadoDocumento escribe_con(BaseDatos& bd, Documento& d, bool nuevo, const OpcionesGuardado& o) const override {
        const bool propias = !o.mueve_stock || !o.sella;
        if (!propias || es_factura(*d.clase) || o.ajusta_vencimientos || !o.descripcion_vencimientos.isEmpty())
            return EscritorDocumentos::escribe_con(bd, d, nuevo, o);
        ResultadoDocumento r = guarda_documento_ventas(bd, d, nuevo, o);
        if (r.ok()) comprueba_totales(d);
        return r;
    }

    ResultadoDocumento borra(BaseDatos&, const ClaseDocumento& c, qint32 numero, bool borrar_vencimientos,
                             const std::function<void()>& fallo_prueba) const override {
        ResultadoDocumento r = con_estado(Estado::Hecho, numero);
        if (es_factura(c)) {
            switch (FacturasVentas(c.nombre).elimina(numero, borrar_vencimientos)) {
                case FacturasVentas::Resultado::Hecho: break;
                case FacturasVentas::Resultado::Emitida: r = con_estado(Estado::Emitido, numero, kEmitido); break;
                default: r = con_estado(Estado::NoEncontrado, numero); break;
            }
        } else {
            switch (DocumentosVentas(c.nombre).elimina(numero)) {
                case DocumentosVentas::Resultado::Hecho: break;
                case DocumentosVentas::Resultado::Facturado:
                    r = con_estado(Estado::Facturado, numero, QStringLiteral("Imposible eliminar un albarán ya facturado."));
                    break;
                default: r = con_estado(Estado::NoEncontrado, numero); break;
            }
        }
        if (r.ok() && fallo_prueba) fallo_prueba();
        return r;
    }

    // A cancelled invoice gives its goods back (a cancelled credit takes its returns out again)
    // and the money of the notes and deposit it gives up; refused, it takes them again.
    // Its work reports are free to be billed again, and taken again when it comes back.
    void anula(BaseDatos& bd, const ClaseDocumento& c, qint32 numero, const Importe& cobrado) const override {
        if (!es_factura(c)) return;
        const FacturasVentas f(c.nombre);
        f.mueve_stock_guardado(bd, numero, true);
        quita_pagado(bd, c, numero, cobrado);
        f.libera_partes(bd, numero);
    }

    QStringList repone(BaseDatos& bd, const ClaseDocumento& c, qint32 numero, const Importe& cobrado) const override {
        if (!es_factura(c)) return {};
        const FacturasVentas f(c.nombre);
        f.mueve_stock_guardado(bd, numero, false);
        if (!cobrado.es_cero()) anade_pagado(bd, c, numero, cobrado, ServicioDocumentos::carga(bd, c, numero));
        return f.retoma_partes(bd, numero);
    }

    QString motivo_no_emitible(BaseDatos& bd, const ClaseDocumento& c, qint32 numero) const override {
        if (!c.rectificativa) return {};
        const qint32 original = bd.valor_consulta(QStringLiteral("SELECT [facOriginal] FROM [%1] WHERE [Numero] = ?")
                                                      .arg(c.tabla_cabecera()),
                                                  {numero})
                                    .toInt();
        const QString rectificada =
            original ? serie_de(original) + QLatin1Char('/') + contador_de(original) : QString();
        return FacturasVentas(c.nombre).motivo_no_emitible(numero, rectificada);
    }
};

}  // namespace

const EscritorDocumentos& escritor_ventas() {
    static const EscritorVentas e;
    return e;
}

Vencimiento vencimiento_de(const FilaRecibo& f) {
    Vencimiento v;
    v.numero = f.numero;
    v.fecha = f.fecha;
    v.importe = f.importe.a_doble();
    v.estado = f.estado;
    v.banco = f.banco;
    v.domicilio_banco = f.domicilio_banco;
    v.entidad = f.entidad;
    v.sucursal = f.sucursal;
    v.dc = f.dc;
    v.cuenta = f.cuenta;
    v.iban = f.iban;
    return v;
}

FilaRecibo fila_recibo(const Vencimiento& v) {
    FilaRecibo f;
    f.numero = v.numero;
    f.fecha = v.fecha;
    f.importe = a_importe(v.importe);
    f.estado = v.estado;
    f.banco = v.banco;
    f.domicilio_banco = v.domicilio_banco;
    f.entidad = v.entidad;
    f.sucursal = v.sucursal;
    f.dc = v.dc;
    f.cuenta = v.cuenta;
    f.iban = v.iban;
    return f;
}

std::vector<FilaRecibo> filas_recibos(const std::vector<Vencimiento>& plan) {
    std::vector<FilaRecibo> r;
    for (const Vencimiento& v : plan) r.push_back(fila_recibo(v));
    return r;
}

}  // namespace tarnex

// --- Invoices and sales notes made from delivery notes -------------------------------------------

namespace tarnex {

namespace {

// A note written before the flag had a value counts as pending.
const QString kAlbaranPendiente = QStringLiteral("([Facturado] = 0 OR [Facturado] IS NULL)");

// A plan as the receipts rows give it, stored under new numbers.
std::vector<Vencimiento> plan_de_filas(const std::vector<FilaRecibo>& filas) {
    std::vector<Vencimiento> r;
    r.reserve(filas.size());
    for (const FilaRecibo& f : filas) {
        Vencimiento v = vencimiento_de(f);
        v.numero = 0;
        r.push_back(std::move(v));
    }
    return r;
}

// The plans of the rows an invoice of notes writes, kept on the thread that writes them (a walk
// writes every invoice on its own thread) from one invoice to the next, each while its table's
// definition stays as it was.
struct PlanesFacturaNotas {
    std::optional<FilasSelladas> cabecera, lineas;
};

FilasSelladas& plan_de(std::optional<FilasSelladas>& plan, const QString& tabla, const QStringList& columnas,
                       const LecturasEntreDocumentos::Continuidad& continuidad, bool sigue) {
    if (!plan || plan->columnas() != columnas) plan.emplace(tabla, columnas);
    plan->empieza(continuidad.ambito, sigue);
    return *plan;
}

// The receipts' writer of each kind made once on the thread: a walk writes one invoice after
// another.
const FacturasVentas& facturas_de(const QString& tipo) {
    thread_local std::map<QString, FacturasVentas> logicas;
    auto it = logicas.find(tipo);
    if (it == logicas.end()) it = logicas.emplace(tipo, FacturasVentas(tipo)).first;
    return it->second;
}

// The header and lines of an invoice of notes, on the sales family's own header writer.
class EscrituraFacturaNotas : public LogicaVentas {
public:
    explicit EscrituraFacturaNotas(const ClaseDocumento& c)
        : LogicaVentas(c.tabla_cabecera(), c.tabla_lineas(), singular_nombre(c.nombre)) {}

    // The header and lines are written with their seals, made from the values written; `sellada`
    // false when they must be sealed by reading them back.
    // `en_mano` takes the header's figures and the lines' articles as stored, for the document's
    // total, when the rows are certain to read back as written (else it is left empty).
    void escribe(BaseDatos& bd, const Documento& d, const FacturaDeNotas& f, bool& sellada,
                 std::optional<NotaEnMano>& en_mano) const {
        std::vector<std::pair<QString, QVariant>> propias;
        if (!f.realizado_por.isEmpty()) propias.emplace_back(QStringLiteral("Realizado por"), f.realizado_por);
        QStringList columnas;
        QVariantList valores;
        valores_cabecera(bd, d, f.entrega_cuenta ? CamposEscritos::ComunesConEntregas : CamposEscritos::Comunes,
                         propias, columnas, valores);
        // Lines left under the number without their header go.
        const MarcaEscrituras antes(bd);
        bd.Execute(QStringLiteral("DELETE FROM [%1] WHERE [Numero] = ?").arg(tabla_lineas_), {d.numero});
        // The counters go on from the last invoice's rows while the file is as it left it (a line
        // deleted just now may have held the highest).
        const LecturasEntreDocumentos::Continuidad continuidad = LecturasEntreDocumentos::continuidad(bd);
        const bool sigue = continuidad.sigue && antes.misma(MarcaEscrituras(bd));
        thread_local std::map<QString, PlanesFacturaNotas> planes;
        PlanesFacturaNotas& p = planes[tabla_cabecera_];
        FilasSelladas& cabecera = plan_de(p.cabecera, tabla_cabecera_, columnas, continuidad, sigue);
        FilasSelladas& lineas = plan_de(p.lineas, tabla_lineas_, columnas_lineas(bd, tabla_lineas_), continuidad, sigue);
        const std::vector<QVariant>& fila = cabecera.prepara(bd, valores);
        NotaEnMano mano;
        {
            static const char* const kTotales[] = {"Moneda", "Descuento PP", "Gastos", "Portes",
                                                   "Retencion", "Comision", "Aplicar Comision"};
            const std::vector<int>& pos = posiciones_campos(bd, tabla_cabecera_, QStringLiteral("totales"), [] {
                QStringList c;
                for (const char* n : kTotales) c << QString::fromLatin1(n);
                return c;
            });
            const auto posicion = [&](const char* campo) {
                for (std::size_t i = 0; i < std::size(kTotales); ++i)
                    if (qstrcmp(kTotales[i], campo) == 0) return i < pos.size() ? pos[i] : -1;
                return -1;
            };
            // As the totals engine reads a stored header: Null, a missing field or a text that is
            // no number count as 0.
            const auto numero = [&](const char* campo) -> double {
                const int i = posicion(campo);
                if (i < 0 || static_cast<std::size_t>(i) >= fila.size()) return 0;
                const QVariant& v = fila[static_cast<std::size_t>(i)];
                if (v.isNull()) return 0;
                if (v.typeId() == QMetaType::QString) return a_doble(v.toString());
                bool ok = false;
                const double x = v.toDouble(&ok);
                return ok && std::isfinite(x) ? x : 0;
            };
            mano.cabecera.tipo = d.clase->nombre;
            mano.cabecera.moneda = static_cast<qint32>(numero("Moneda"));
            mano.cabecera.descuento_pp = numero("Descuento PP");
            mano.cabecera.gastos = numero("Gastos");
            mano.cabecera.portes = numero("Portes");
            mano.cabecera.retencion = numero("Retencion");
            mano.cabecera.comision = numero("Comision");
            const int ac = posicion("Aplicar Comision");
            if (ac >= 0 && static_cast<std::size_t>(ac) < fila.size() && !fila[static_cast<std::size_t>(ac)].isNull())
                mano.cabecera.aplicar_comision = fila[static_cast<std::size_t>(ac)].toString();
        }
        // The lines first, so that the header's seal ends with theirs; the rows are the same.
        std::string cola;
        cola.reserve(32 * d.lineas.size());
        int i = 0;
        char hex[32];
        QVariantList valores_fila;
        for (const LineaDocVentas& l : d.lineas) {
            valores_linea(valores_fila, lineas.columnas(), d.numero, ++i, l);
            lineas.prepara(bd, valores_fila);
            lineas.sello(hex, {});
            lineas.escribe(bd, QString::fromLatin1(hex, 32));
            cola.append(hex, 32);
        }
        cabecera.sello(hex, cola);
        cabecera.escribe(bd, QString::fromLatin1(hex, 32));
        sellada = cabecera.con_hash() && lineas.con_hash() && cabecera.fiable() && lineas.fiable();
        // An invoice of notes has only their reference lines; anything else is read as stored.
        bool solo_referencias = lineas.columnas().contains(QStringLiteral("Articulo"));
        for (const LineaDocVentas& l : d.lineas) {
            if (!l.es_albaran()) solo_referencias = false;
            LineaTotales t;
            t.articulo = l.articulo;
            mano.lineas.push_back(t);
        }
        if (solo_referencias && cabecera.fiable() && lineas.fiable()) en_mano = std::move(mano);
    }
};

class EscritorFacturaAlbaranes final : public EscritorDocumentos {
public:
    explicit EscritorFacturaAlbaranes(FacturaDeNotas f) : f_(std::move(f)) {}

    bool admite(const ClaseDocumento& c) const override {
        return c.nombre == documentos::FacturasVenta || c.nombre == documentos::NotasVenta;
    }

    ResultadoDocumento escribe(BaseDatos& bd, Documento& d, bool nuevo, bool,
                               const std::function<void()>& fallo_prueba) const override {
        if (!nuevo) return con_estado(Estado::Rechazado, d.numero, QStringLiteral("Imposible modificar una factura."));
        const ClaseDocumento& clase = *d.clase;
        // A run writes one invoice after another: the receipts' plan reads the payment method and
        // the company's town once (the rows are written first, so that the file is held).
        const LecturasEntreDocumentos lecturas(bd);
        bool sellada = false;
        std::optional<NotaEnMano> en_mano;
        escritura_de(clase).escribe(bd, d, f_, sellada, en_mano);
        if (!f_.marca.isEmpty()) {
            std::vector<qint32> notas = f_.albaranes;
            if (notas.empty())
                for (const LineaDocumento& l : d.lineas)
                    if (l.es_albaran()) notas.push_back(l.albaran());
            if (const auto no = marca_albaranes_facturados(bd, notas, f_.marca, f_.notas))
                return con_estado(Estado::Rechazado, d.numero, texto_ya_no_pendiente(bd, *no));
        }
        if (fallo_prueba) fallo_prueba();
        escribe_vencimientos(bd, d, en_mano ? &*en_mano : nullptr);
        // Sealed as it is made, so that issuing it later keeps the seal (written with the rows
        // where their values told it).
        if (!sellada) SelloHashDocumento(clase.nombre, d.numero, true);
        return con_estado(Estado::Hecho, d.numero);
    }

    ResultadoDocumento borra(BaseDatos& bd, const ClaseDocumento& c, qint32 numero, bool borrar_vencimientos,
                             const std::function<void()>& fallo_prueba) const override {
        return escritor_ventas().borra(bd, c, numero, borrar_vencimientos, fallo_prueba);
    }

private:
    // The dues of the written document, planned from its own total: its reference lines,
    // expenses and carriage.
    // `escrita`: the header and lines just written, as stored (none: read them).
    void escribe_vencimientos(BaseDatos& bd, Documento& d, const NotaEnMano* escrita) const {
        // The notes in hand, and the rows just written, give the same total as reading them again.
        const auto en_mano = [&] {
            return escrita ? calcula_totales_documento(d.clase->nombre, *escrita, f_.notas)
                           : calcula_totales_documento(d.numero, d.clase->nombre, AmbitoEmpresa(), f_.notas);
        };
        const Importe total = f_.notas ? total_documento_mostrado(en_mano()) : total_escrito(d);
        // What the notes were paid, as they stand now that the file is held: a note paid at the
        // counter or an advance is never asked of the bank again.
        Importe cobrado;
        if (f_.cobrado) {
            cobrado = *f_.cobrado;
        } else {
            std::vector<qint32> notas = f_.albaranes;
            if (notas.empty())
                for (const LineaDocumento& l : d.lineas)
                    if (l.es_albaran()) notas.push_back(l.albaran());
            // Made wholly of its notes, it owes what they still owe: paid whole, nothing, whatever
            // the cent its total worked out again differs from theirs by.
            const bool de_notas = std::all_of(d.lineas.begin(), d.lineas.end(),
                                              [](const LineaDocumento& l) { return l.es_albaran(); });
            cobrado = de_notas ? cobrado_de_documento(bd, documentos::AlbaranesVenta, notas,
                                                      static_cast<qint16>(d.moneda), total)
                               : suma_cobrado(cobrado_de_origenes(bd, documentos::AlbaranesVenta, notas,
                                                                  static_cast<qint16>(d.moneda)));
        }
        // Every plan balances on its last instalment: the invoice's dues add up to its total, in
        // its own currency (a run of one document per article included, whose rounded shares
        // once fell short of it). Numbered as the receipts are stored.
        const std::vector<FilaRecibo> filas = plan_con_cobrado(QString::number(d.forma_pago), d.fecha,
                                                               TerceroRecibos::Cliente, d.tercero, total, cobrado,
                                                               QString(), static_cast<qint16>(d.moneda));
        d.vencimientos = plan_de_filas(filas);
        facturas_de(d.clase->nombre).escribe_recibos(bd, d.numero, d);
    }

    // Each kind's writer made once on the thread: a walk writes one invoice after another.
    static const EscrituraFacturaNotas& escritura_de(const ClaseDocumento& c) {
        thread_local std::map<QString, EscrituraFacturaNotas> escrituras;
        auto it = escrituras.find(c.nombre);
        if (it == escrituras.end()) it = escrituras.emplace(c.nombre, EscrituraFacturaNotas(c)).first;
        return it->second;
    }

    FacturaDeNotas f_;
};

}  // namespace

std::unique_ptr<EscritorDocumentos> escritor_factura_albaranes(FacturaDeNotas f) {
    return std::make_unique<EscritorFacturaAlbaranes>(std::move(f));
}

namespace {

// The first of the notes that the new year's company took: it is invoiced there, so it is not
// pending here (the caller names it as albaran_facturado words it).
std::optional<qint32> traspasado_de(BaseDatos& bd, const std::vector<qint32>& albaranes) {
    if (texto_traspasados(bd, traspaso_albaranes_venta(), albaranes).isEmpty()) return std::nullopt;
    for (qint32 n : albaranes)
        if (!texto_traspasados(bd, traspaso_albaranes_venta(), {n}).isEmpty()) return n;
    return std::nullopt;
}

}  // namespace

namespace {

// The notes' marks from the rows the walk read: none read again. False (nothing written) when a
// note of the block is not in hand.
bool marca_bloque_en_mano(BaseDatos& bd, const std::vector<qint32>& albaranes, const QString& texto,
                          const NotasEnMano& notas, std::optional<qint32>& no_pendiente) {
    if (!notas) return false;
    std::vector<const SellosNota*> sellos;
    for (qint32 n : albaranes) {
        const NotaEnMano* m = notas(n);
        if (!m || !m->sellos) return false;
        sellos.push_back(m->sellos.get());
    }
    // The same two statements for every note: the connection finds them by the same text.
    static const QString con_sello = QStringLiteral("UPDATE [Cabecera Albaranes de Venta] SET [Facturado] = ?, "
                                                    "[Documento] = ?, [hash] = ? WHERE [Numero] = ? AND ") +
                                     kAlbaranPendiente;
    static const QString sin_sello = QStringLiteral("UPDATE [Cabecera Albaranes de Venta] SET [Facturado] = ?, "
                                                    "[Documento] = ? WHERE [Numero] = ? AND ") +
                                     kAlbaranPendiente;
    // The values bound as Execute binds them (the flag as 1, the texts as UTF-8), the mark's text
    // made once for the block: only the seal and the note change.
    const QByteArray marca = texto.toUtf8();
    const EnlaceDirecto si{1}, documento{0, marca.constData(), static_cast<std::size_t>(marca.size())};
    // The two values' pieces of the seal's text, the same for every note of the block.
    std::string si_texto, documento_texto;
    detalle::anade_texto_valor(si_texto, QVariant(true));
    detalle::anade_texto_valor(documento_texto, QVariant(texto));
    char hex[32];
    for (std::size_t i = 0; i < albaranes.size(); ++i) {
        const SellosNota& s = *sellos[i];
        long cambiadas = 0;
        if (s.sellada) {
            // The header's seal text with the two values the mark writes.
            if (s.facturado <= s.documento)
                sello_con_piezas(s.cabecera, {{s.facturado, si_texto}, {s.documento, documento_texto}}, s.lineas, hex);
            else
                sello_con_piezas(s.cabecera, {{s.documento, documento_texto}, {s.facturado, si_texto}}, s.lineas, hex);
            cambiadas = ejecuta_enlazados(bd, con_sello, {si, documento, {0, hex, sizeof hex}, {albaranes[i]}});
        } else {
            cambiadas = ejecuta_enlazados(bd, sin_sello, {si, documento, {albaranes[i]}});
        }
        if (cambiadas == 0) {
            no_pendiente = albaranes[i];
            return true;
        }
    }
    return true;
}

std::optional<qint32> marca_bloque_albaranes(BaseDatos& bd, const std::vector<qint32>& albaranes, const QString& texto) {
    // The notes' rows read once for all of them, as the seal reads them: the lines' seals make
    // each header's tail; a note whose every seal held is resealed, its header alone.
    QStringList huecos;
    QVariantList numeros;
    for (qint32 n : albaranes) {
        huecos << QStringLiteral("?");
        numeros << n;
    }
    const QString en = huecos.join(QStringLiteral(", "));
    auto columna_hash = [](const FilasLeidas& f) {
        for (int i = 0; i < f.columnas.size(); ++i)
            if (f.columnas[i].compare(QLatin1String("hash"), Qt::CaseInsensitive) == 0) return i;
        return -1;
    };
    auto posicion = [](const FilasLeidas& f, const char* c) {
        for (int i = 0; i < f.columnas.size(); ++i)
            if (f.columnas[i].compare(QLatin1String(c), Qt::CaseInsensitive) == 0) return i;
        return -1;
    };
    struct Nota {
        QString lineas;
        bool sellada = true;
    };
    std::map<qint32, Nota> notas;
    {
        const FilasLeidas l = lee_filas(
            bd, QStringLiteral("SELECT * FROM [Lineas Albaranes de Venta] WHERE [Numero] IN (%1) ORDER BY [Numero], [Linea]")
                    .arg(en),
            numeros);
        const int h = columna_hash(l), pn = posicion(l, "Numero");
        for (const auto& fila : l.filas) {
            Nota& n = notas[fila[static_cast<std::size_t>(pn)].toInt()];
            const QString sello = sello_valores(fila, h, {});
            n.lineas += sello;
            if (h < 0 || fila[static_cast<std::size_t>(h)].toString() != sello) n.sellada = false;
        }
    }
    const QString sql_cabeceras = QStringLiteral("SELECT * FROM [Cabecera Albaranes de Venta] WHERE [Numero] IN (%1)").arg(en);
    // The headers whose seal held, as read; once marked, each is sealed from the values the mark
    // writes, in the mark's own statement, when the read tells how those two fields read back (a
    // yes/no flag and a text).
    std::map<qint32, std::vector<QVariant>> por_sellar;
    int pf = -1, pd = -1, h = -1;
    {
        FilasLeidas c = lee_filas(bd, sql_cabeceras, numeros);
        h = columna_hash(c);
        pf = posicion(c, "Facturado");
        pd = posicion(c, "Documento");
        const int pn = posicion(c, "Numero");
        for (auto& fila : c.filas) {
            const qint32 numero = fila[static_cast<std::size_t>(pn)].toInt();
            Nota& n = notas[numero];
            if (n.sellada && h >= 0 && fila[static_cast<std::size_t>(h)].toString() == sello_valores(fila, h, n.lineas))
                por_sellar.emplace(numero, std::move(fila));
        }
    }
    bool de_valores = pf >= 0 && pd >= 0;
    if (de_valores && !por_sellar.empty()) {
        const DefTabla def = bd.definicion_tabla(QStringLiteral("Cabecera Albaranes de Venta"));
        const int d = def.posicion_campo(QStringLiteral("Documento"));
        de_valores = d >= 0 && (def.Campos[static_cast<std::size_t>(d)].Tipo == TipoCampo::Texto ||
                                def.Campos[static_cast<std::size_t>(d)].Tipo == TipoCampo::Memo);
        for (const auto& [n, fila] : por_sellar)
            if (fila[static_cast<std::size_t>(pf)].typeId() != QMetaType::Bool) de_valores = false;
    }
    // Only a note still pending is taken: one invoiced meanwhile elsewhere stops the whole run
    // (the caller's transaction then rolls back).
    for (qint32 n : albaranes) {
        long cambiadas = 0;
        auto it = de_valores ? por_sellar.find(n) : por_sellar.end();
        if (it != por_sellar.end()) {
            std::vector<QVariant>& fila = it->second;
            fila[static_cast<std::size_t>(pf)] = QVariant(true);
            fila[static_cast<std::size_t>(pd)] = QVariant(texto);
            cambiadas = bd.Execute(QStringLiteral("UPDATE [Cabecera Albaranes de Venta] SET [Facturado] = ?, "
                                                  "[Documento] = ?, [hash] = ? WHERE [Numero] = ? AND ") +
                                       kAlbaranPendiente,
                                   {true, texto, sello_valores(fila, h, notas[n].lineas), n});
        } else {
            cambiadas = bd.Execute(QStringLiteral("UPDATE [Cabecera Albaranes de Venta] SET [Facturado] = ?, "
                                                  "[Documento] = ? WHERE [Numero] = ? AND ") +
                                       kAlbaranPendiente,
                                   {true, texto, n});
        }
        if (cambiadas == 0) return n;
    }
    if (!de_valores && !por_sellar.empty()) {
        const FilasLeidas c = lee_filas(bd, sql_cabeceras, numeros);
        const int pn = posicion(c, "Numero");
        h = columna_hash(c);
        for (const auto& fila : c.filas) {
            const qint32 numero = fila[static_cast<std::size_t>(pn)].toInt();
            if (!por_sellar.count(numero)) continue;
            const QString sello = sello_valores(fila, h, notas[numero].lineas);
            if (fila[static_cast<std::size_t>(h)].toString() != sello)
                bd.Execute(QStringLiteral("UPDATE [Cabecera Albaranes de Venta] SET [hash] = ? WHERE [Numero] = ?"),
                           {sello, numero});
        }
    }
    return std::nullopt;
}

}  // namespace

std::optional<qint32> marca_albaranes_facturados(BaseDatos& bd, const std::vector<qint32>& albaranes,
                                                 const QString& texto, const NotasEnMano& notas) {
    // In blocks, in the invoice's order, so that no statement binds too many values.
    constexpr std::size_t Bloque = 400;
    for (std::size_t i = 0; i < albaranes.size(); i += Bloque) {
        const std::vector<qint32> bloque(albaranes.begin() + static_cast<std::ptrdiff_t>(i),
                                         albaranes.begin() + static_cast<std::ptrdiff_t>(std::min(albaranes.size(), i + Bloque)));
        std::optional<qint32> no = traspasado_de(bd, bloque);
        if (no) return no;
        if (!marca_bloque_en_mano(bd, bloque, texto, notas, no)) no = marca_bloque_albaranes(bd, bloque, texto);
        if (no) return no;
    }
    return std::nullopt;
}

// --- Documents served from a customer order ------------------------------------------------------

namespace {

class EscritorPedidoServido final : public EscritorDocumentos {
public:
    explicit EscritorPedidoServido(PedidoServido p) : p_(std::move(p)) {}

    bool admite(const ClaseDocumento& c) const override { return escritor_ventas().admite(c); }

    ResultadoDocumento escribe(BaseDatos& bd, Documento& d, bool nuevo, bool solo_cabecera,
                               const std::function<void()>& fallo_prueba) const override {
        d.planificar_vencimientos = false;
        // The document is in the order's currency from its first row: its dues are planned and
        // stored in it.
        if (p_.moneda != 0) d.moneda = p_.moneda;
        // What is pending is read again now that the file is held: another workstation may have
        // served the order since this one's window read it.
        if (const auto cambio = pedido_cambiado(CargaPedido(bd, p_.pedido), p_.mostrado, d.lineas))
            return con_estado(Estado::Rechazado, d.numero, *cambio);
        ResultadoDocumento r = escritor_ventas().escribe(bd, d, nuevo, solo_cabecera, fallo_prueba);
        if (!r.ok()) return r;
        const ClaseDocumento& clase = *d.clase;
        const QString cabecera = cita_identificador(clase.tabla_cabecera());
        const DefTabla def = bd.definicion_tabla(clase.tabla_cabecera());
        QStringList asignaciones;
        QVariantList valores;
        const std::pair<QString, QVariant> columnas[] = {{QStringLiteral("Pedido Servido"), p_.pedido},
                                                         {QStringLiteral("Moneda"), p_.moneda},
                                                         {QStringLiteral("Realizado por"), p_.realizado_por}};
        for (const auto& [c, v] : columnas)
            if (def.posicion_campo(c) >= 0) {
                asignaciones << cita_identificador(c) + QStringLiteral(" = ?");
                valores << v;
            }
        valores << d.numero;
        if (asignaciones.size() > 1)
            EscrituraSellada(clase.nombre, d.numero, [&] {
                bd.Execute(QStringLiteral("UPDATE %1 SET %2 WHERE [Numero] = ?")
                               .arg(cabecera, asignaciones.join(QStringLiteral(", "))),
                           valores);
            });
        const Importe entrega = p_.entrega ? lleva_entrega(bd, d) : Importe();
        if (p_.recibos) escribe_recibos(bd, d, entrega);
        const long marcado = bd.Execute(QStringLiteral("UPDATE [Cabecera Pedidos de Clientes] SET [Facturado] = ?, "
                                                       "[Documento] = ? WHERE [Numero] = ?"),
                                        {true, p_.marca, p_.pedido});
        if (marcado == 0) return con_estado(Estado::NoEncontrado, d.numero);
        return r;
    }

    ResultadoDocumento borra(BaseDatos& bd, const ClaseDocumento& c, qint32 numero, bool borrar_vencimientos,
                             const std::function<void()>& fallo_prueba) const override {
        return escritor_ventas().borra(bd, c, numero, borrar_vencimientos, fallo_prueba);
    }

private:
    // The order's advance, as it stands with the file held, moved onto the document served: as
    // much of it as the document comes to, in the order's currency (the document's). What it
    // took is written on its header and taken off the order's.
    Importe lleva_entrega(BaseDatos& bd, const Documento& d) const {
        const QVariant v = bd.valor_consulta(
            QStringLiteral("SELECT [EntregaCuenta] FROM [Cabecera Pedidos de Clientes] WHERE [Numero] = ?"), {p_.pedido});
        const double entrega = v.isNull() ? 0.0 : v.toDouble();
        if (entrega == 0) return {};
        // At the decimals of the documents' totals in that currency: what a peseta order keeps of
        // an advance after a serve has the cents of the total it gave.
        const int decimales = decimales_formato(formato_vencimiento(moneda_o_principal(p_.moneda)));
        const Importe lleva = cobrado_de_origen(false, a_importe(entrega, decimales), total_escrito(d));
        if (lleva.es_cero()) return {};
        const ClaseDocumento& clase = *d.clase;
        // What came from the order is kept apart, to go back to it if the document goes.
        const bool propia = bd.definicion_tabla(clase.tabla_cabecera()).posicion_campo(QStringLiteral("Entrega Pedido")) >= 0;
        EscrituraSellada(clase.nombre, d.numero, [&] {
            bd.Execute(QStringLiteral("UPDATE %1 SET [EntregaCuenta] = ?%2 WHERE [Numero] = ?")
                           .arg(cita_identificador(clase.tabla_cabecera()),
                                propia ? QStringLiteral(", [Entrega Pedido] = ?") : QString()),
                       propia ? QVariantList{lleva.a_doble(), lleva.a_doble(), d.numero}
                              : QVariantList{lleva.a_doble(), d.numero});
        });
        bd.Execute(QStringLiteral("UPDATE [Cabecera Pedidos de Clientes] SET [EntregaCuenta] = ? WHERE [Numero] = ?"),
                   {(a_importe(entrega, decimales) - lleva).a_doble(), p_.pedido});
        return lleva;
    }

    // The receipts split what this invoice comes to, not the whole order, less the advance it
    // took, which is one receipt «Pagado».
    void escribe_recibos(BaseDatos& bd, Documento& d, const Importe& entrega) const {
        std::vector<FilaRecibo> filas =
            plan_con_cobrado(QString::number(d.forma_pago), d.fecha, TerceroRecibos::Cliente, d.tercero,
                             total_escrito(d), entrega, d.clase->tabla_vencimientos, static_cast<qint16>(d.moneda));
        // A client that is gone leaves the plan without a state: the receipts still start in the
        // company's.
        for (FilaRecibo& f : filas)
            if (f.estado.isEmpty()) f.estado = estado().EstadoInicialRecibos;
        d.vencimientos = plan_de_filas(filas);
        facturas_de(d.clase->nombre).escribe_recibos(bd, d.numero, d);
    }

    PedidoServido p_;
};

}  // namespace

std::unique_ptr<EscritorDocumentos> escritor_pedido_servido(PedidoServido p) {
    return std::make_unique<EscritorPedidoServido>(std::move(p));
}

// --- The delivery notes a stored invoice stands for ---------------------------------------------

namespace {

class EscritorAlbaranesFactura final : public EscritorDocumentos {
public:
    explicit EscritorAlbaranesFactura(AlbaranesDeFactura a) : a_(std::move(a)) {}

    bool admite(const ClaseDocumento& c) const override { return c.nombre == documentos::FacturasVenta; }

    ResultadoDocumento escribe(BaseDatos& bd, Documento& d, bool nuevo, bool,
                               const std::function<void()>& fallo_prueba) const override {
        const ClaseDocumento& clase = *d.clase;
        const qint32 factura = d.numero;
        if (nuevo || bd.valor_consulta(QStringLiteral("SELECT 1 FROM [Cabecera Facturas de Venta] WHERE [Numero] = ?"),
                                       {factura})
                         .isNull())
            return con_estado(Estado::NoEncontrado, factura);
        if (TieneSerieEmitida(factura, clase.nombre)) return con_estado(Estado::Emitido, factura, kEmitido);
        const QString marca = a_.marcas.value(0);
        // Every wording of this invoice's mark is its own: the bulk runs' «En Factura nº …» too.
        const auto nuestro = [&](qint32 n) {
            const QVariant m = bd.valor_consulta(QStringLiteral("SELECT COALESCE([Documento], '') FROM "
                                                                "[Cabecera Albaranes de Venta] WHERE [Numero] = ?"),
                                                 {n});
            return !m.isNull() && ServicioDocumentos::marca_nombra(m.toString(), clase, factura);
        };
        // A note taken is pending or this invoice's already (its reference line or its mark): one
        // that another workstation invoiced since the window read its lists refuses the whole.
        std::set<qint32> propias;
        {
            auto rs = bd.OpenRecordset(QStringLiteral("SELECT [Articulo] FROM [Lineas Facturas de Venta] WHERE [Numero] = ?"),
                                       TipoRecordset::Dinamico, {factura});
            for (; !rs->Eof(); rs->MoveNext())
                if (es_linea_albaran(rs->valor(0))) propias.insert(numero_de_linea_albaran(rs->valor(0).toString()));
        }
        const ClaseDocumento& notas = ServicioDocumentos::clase(documentos::AlbaranesVenta);
        for (const LineaDocumento& l : d.lineas) {
            if (!l.es_albaran() || propias.count(l.albaran()) || nuestro(l.albaran())) continue;
            if (const std::optional<QString> tomado = ServicioDocumentos::albaran_facturado(bd, notas, l.albaran()))
                return con_estado(Estado::Rechazado, factura, *tomado + QStringLiteral("\nLa factura no se ha cambiado."));
        }
        // A note released here is one this invoice held: a note that another invoice took
        // meanwhile keeps its mark.
        // The notes this invoice held that it gives up now: what they were paid leaves with them.
        std::vector<qint32> salen;
        {
            std::set<qint32> quedan;
            for (const LineaDocumento& l : d.lineas)
                if (l.es_albaran()) quedan.insert(l.albaran());
            for (const qint32 n : propias)
                if (!quedan.count(n) && nuestro(n)) salen.push_back(n);
        }
        for (const qint32 n : a_.liberados) {
            if (!nuestro(n)) continue;
            EscrituraSellada(documentos::AlbaranesVenta, n, [&] {
                bd.Execute(QStringLiteral("UPDATE [Cabecera Albaranes de Venta] SET [Facturado] = ?, "
                                          "[Documento] = ? WHERE [Numero] = ?"),
                           {false, QString(), n});
            });
        }
        for (const LineaDocumento& l : d.lineas)
            if (l.es_albaran())
                EscrituraSellada(documentos::AlbaranesVenta, l.albaran(), [&] {
                    bd.Execute(QStringLiteral("UPDATE [Cabecera Albaranes de Venta] SET [Facturado] = ?, "
                                              "[Documento] = ? WHERE [Numero] = ?"),
                               {true, marca, l.albaran()});
                });

        EscrituraSellada(clase.nombre, factura, [&] {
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
            for (const LineaDocumento& l : d.lineas)
                if (l.es_albaran())
                    bd.Execute(QStringLiteral("INSERT INTO [Lineas Facturas de Venta] ([Numero], [Linea], [Articulo]) "
                                              "VALUES (?, ?, ?)"),
                               {factura, ++nueva, l.articulo});
        });
        if (fallo_prueba) fallo_prueba();
        // The notes it takes in now bring what they were paid as paid; with no due at all yet the
        // plan takes it in.
        std::vector<qint32> nuevas;
        for (const LineaDocumento& l : d.lineas)
            if (l.es_albaran() && !propias.count(l.albaran())) nuevas.push_back(l.albaran());
        const bool con_recibos =
            !bd.valor_consulta(QStringLiteral("SELECT 1 FROM %1 WHERE [Factura] = ?")
                                       .arg(cita_identificador(clase.tabla_vencimientos)) +
                                   filtro_recibos_rectificativa(bd, clase.tabla_vencimientos, false),
                               {factura})
                 .isNull();
        if (con_recibos) {
            quita_pagado_de_notas(bd, clase, factura, salen);
            anade_pagado_de_notas(bd, clase, factura, nuevas);
        }
        ResultadoRecibos recibos = reparte_diferencia_recibos(factura, clase.nombre);
        if (recibos == ResultadoRecibos::SinRecibos && planifica_si_sin_vencimientos(bd, clase, factura))
            recibos = ResultadoRecibos::Actualizados;
        if (a_.recibos) *a_.recibos = recibos;
        ResultadoDocumento r = con_estado(Estado::Hecho, factura);
        r.vencimientos_no_actualizados = recibos == ResultadoRecibos::NoActualizados;
        return r;
    }

    ResultadoDocumento borra(BaseDatos& bd, const ClaseDocumento& c, qint32 numero, bool borrar_vencimientos,
                             const std::function<void()>& fallo_prueba) const override {
        return escritor_ventas().borra(bd, c, numero, borrar_vencimientos, fallo_prueba);
    }

private:
    AlbaranesDeFactura a_;
};

}  // namespace

std::unique_ptr<EscritorDocumentos> escritor_albaranes_factura(AlbaranesDeFactura a) {
    return std::make_unique<EscritorAlbaranesFactura>(std::move(a));
}

}  // namespace tarnex
