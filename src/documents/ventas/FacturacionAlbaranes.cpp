#include "documents/ventas/FacturacionAlbaranes.h"

#include "core/base/CatalogoDocumentos.h"
#include "core/base/Avance.h"
#include "core/base/ErrorTarnex.h"
#include "core/base/EstadoPrograma.h"
#include "core/base/Reloj.h"
#include "core/base/TextosDocumentos.h"
#include "core/data/BaseDatos.h"
#include "core/data/BusquedasClave.h"
#include "core/data/FilasPreparadas.h"
#include "core/data/ModBasedatos.h"
#include "core/data/Recordset.h"
#include "core/data/modLog.h"
#include "core/text/Formato.h"
#include "core/text/FormatoImporte.h"
#include "core/text/RutinasTexto.h"
#include "documents/emision/RegistrosEmitidos.h"
#include "documents/lineas/ModeloLineas.h"
#include "documents/modelo/TotalesModelo.h"
#include "documents/totales/AmbitoEmpresa.h"
#include "documents/totales/CalculoTotales.h"
#include "documents/totales/LineasAlbaran.h"
#include "documents/servicio/ServicioDocumentos.h"
#include "documents/totales/TotalesNombrados.h"
#include "documents/ventas/EscritorVentas.h"
#include "documents/ventas/PlanCobrado.h"

#include <algorithm>
#include <cmath>
#include <deque>
#include <iterator>
#include <string>

namespace tarnex {

namespace {

const QString& TipoAlbaran = documentos::AlbaranesVenta;
// A note written before the flag had a value counts as pending.
const QString Pendiente = QStringLiteral("([Facturado] = 0 OR [Facturado] IS NULL)");

// A walk's start makes this for every pending note.
QString siete(qint32 n) { return con_ceros(n, 7); }

// "?, ?, ?" for the notes, bound one by one.
QString marcas(std::size_t n) {
    QStringList m;
    for (std::size_t i = 0; i < n; ++i) m << QStringLiteral("?");
    return m.join(QStringLiteral(", "));
}

QVariantList valores(const std::vector<qint32>& v) {
    QVariantList r;
    for (qint32 x : v) r << x;
    return r;
}

}  // namespace

// --- Pending notes and their totals ----------------------------------------------------------------

namespace {

// What the lists and the totals take of a note's totals.
void con_totales(AlbaranPendiente& a, const TotalesDocumento& t, int moneda) {
    static_cast<FigurasLista&>(a) = figuras_lista(t);
    // The note's column shows its own total in its own currency; the sums take `total`.
    if (moneda == formato::Pesetas || moneda == formato::Euros)
        a.importe = formatea(total_documento_mostrado(t), moneda);
    else
        a.importe = formatea(a.total, estado().MonedaPrincipal);
}

// A number of a row as the totals engine reads it: Null or text that is no number count as 0.
double numero_de(const QVariant& v) {
    // The read's own types first, held in place: a walk's start takes six numbers from each of
    // 40,000 rows. A Null of those types holds its type's 0.
    const int tipo = v.typeId();
    if (tipo == QMetaType::Double) {
        const double d = *static_cast<const double*>(v.constData());
        return std::isfinite(d) ? d : 0;
    }
    if (tipo == QMetaType::Int) return *static_cast<const int*>(v.constData());
    if (v.isNull()) return 0;
    if (v.typeId() == QMetaType::QString) return a_doble(v.toString());
    bool ok = false;
    const double d = v.toDouble(&ok);
    return ok && std::isfinite(d) ? d : 0;
}

}  // namespace

std::vector<AlbaranPendiente> albaranes_pendientes(qint32 cliente, bool por_fecha) {
    std::vector<AlbaranPendiente> r;
    auto rs = base_datos_empresa().OpenRecordset(
        QStringLiteral("SELECT [Numero], [Fecha], [Obra], [Moneda], [Pagado], [EntregaCuenta], [Retencion] "
                       "FROM [Cabecera Albaranes de Venta] WHERE [Cliente] = ? AND %1 ORDER BY %2")
            .arg(Pendiente, por_fecha ? QStringLiteral("[Fecha], [Numero]") : QStringLiteral("[Numero]")),
        TipoRecordset::Dinamico, {cliente});
    for (; !rs->Eof(); rs->MoveNext()) {
        AlbaranPendiente a;
        a.numero = rs->valor(0).toInt();
        a.texto_numero = siete(a.numero);
        a.fecha = formatea(rs->valor(1));
        a.obra = formatea(rs->valor(2));
        a.pagado = rs->valor(4).toBool();
        a.entrega_cuenta = rs->valor(5).toDouble();
        a.retencion = rs->valor(6).toDouble();
        // One run of the engine gives every total the lists and the totals need.
        con_totales(a, calcula_totales_documento(a.numero, TipoAlbaran), rs->valor(3).toInt());
        r.push_back(std::move(a));
    }
    return r;
}

TotalesSeleccion totaliza_seleccion(const std::vector<AlbaranPendiente>& seleccion) {
    TotalesSeleccion t;
    bool primero = true;
    for (const AlbaranPendiente& a : seleccion) {
        t.suma_neto += a.suma_neto;
        t.base += a.base;
        t.iva += a.iva;
        t.re += a.re;
        t.gastos += a.gastos;
        t.portes += a.portes;
        t.total += a.total;
        // As the invoice's writer takes it: an advance never past its note's total.
        const double cobrado = cobrado_de_origen(a.pagado, a_importe(a.entrega_cuenta, 4), a_importe(a.total, 4)).a_doble();
        t.cobrado += cobrado;
        if (!a.pagado) t.entregas += cobrado;
        // Percentages kept in single precision compare as stored.
        if (primero)
            t.retencion = a.retencion;
        else if (static_cast<float>(a.retencion) != static_cast<float>(t.retencion))
            t.retencion_distinta = true;
        primero = false;
    }
    const EstadoPrograma& e = estado();
    const int dec = decimales_formato(e.MonedaPrincipal);
    for (double* x : {&t.suma_neto, &t.base, &t.iva, &t.re, &t.gastos, &t.portes, &t.cobrado, &t.entregas})
        *x = redondea(*x, dec);
    t.total = redondea(t.total, e.DecTotalDocumento);
    return t;
}

QString texto_retencion_distinta() {
    return QStringLiteral("Los albaranes seleccionados tienen distinta retención.");
}

QString texto_ya_no_pendiente(BaseDatos& bd, qint32 albaran) {
    const std::optional<QString> facturado =
        ServicioDocumentos::albaran_facturado(bd, ServicioDocumentos::clase(documentos::AlbaranesVenta), albaran);
    return facturado.value_or(QStringLiteral("El albarán nº ") + documento_visto(albaran) +
                              QStringLiteral(" ya no está pendiente de facturar.")) +
           QStringLiteral("\nNo se ha generado ningún documento.");
}

// --- Receipts preview --------------------------------------------------------------------------------

std::vector<FilaRecibo> plan_recibos_albaranes(const QString& forma_pago, const QString& fecha,
                                               const QString& cliente, const Importe& total, const Importe& cobrado,
                                               const QString& tabla_recibos, qint16 moneda) {
    // What was collected is one row and the instalments split the rest: together they are the
    // total.
    return plan_con_cobrado(forma_pago, a_fecha(fecha), TerceroRecibos::Cliente, a_largo(cliente), total, cobrado,
                            tabla_recibos, moneda);
}

// --- Runs --------------------------------------------------------------------------------------------

FacturacionAlbaranes::FacturacionAlbaranes(const QString& tipo, bool general) : tipo_(tipo), general_(general) {
    // Only the two kinds the windows invoice into reach the service.
    if (tipo != documentos::FacturasVenta && tipo != documentos::NotasVenta)
        throw ErrorTarnex(errores::ArgumentoNoValido, QStringLiteral("Tipo de documento no válido: %1").arg(tipo));
}

QString FacturacionAlbaranes::marca_albaran(const QString& numero) const {
    if (general_) return QStringLiteral("En Factura nº ") + numero;
    if (tipo_.es_factura()) return QStringLiteral("En Factura de Venta nº ") + numero;
    return QStringLiteral("En Nota de Venta nº ") + numero;
}

void FacturacionAlbaranes::escribe_log(const QString& accion, qint32 numero) const {
    tarnex::escribe_log(accion, tipo_.singular(), QStringLiteral("N. ") + serie_de(numero) + contador_de(numero));
}

QString texto_fecha_futura_facturacion(const QDate& fecha) {
    const QString h = hoy().toString(QStringLiteral("dd/MM/yyyy"));
    return QStringLiteral("La fecha de la factura (%1) es posterior a hoy (%2). La facturación de albaranes no "
                          "genera facturas con fecha futura: ponga como fecha el %2 o una anterior.")
        .arg(fecha.toString(QStringLiteral("dd/MM/yyyy")), h);
}

namespace {

// A run never asks: a date after today would close the series to every earlier date, so it is
// refused before anything is written.
QString rechazo_fecha(const Documento& d, const QDate& dia) {
    return d.fecha.isValid() && d.fecha > (dia.isValid() ? dia : hoy()) ? texto_fecha_futura_facturacion(d.fecha)
                                                                         : QString();
}

}  // namespace

namespace {

FacturacionAlbaranes::Resultado rechazado(const QString& texto) {
    FacturacionAlbaranes::Resultado r;
    r.rechazo = texto;
    r.estado = ResultadoDocumento::Estado::Rechazado;
    return r;
}

FacturacionAlbaranes::Resultado rechazado(const ResultadoDocumento& g) {
    FacturacionAlbaranes::Resultado r = rechazado(g.texto);
    r.estado = g.estado;
    r.siguiente = g.siguiente;
    return r;
}

}  // namespace

Documento FacturacionAlbaranes::documento_factura(const FacturaDeAlbaranes& f) const {
    Documento d = f.documento;
    d.clase = &clase();
    // The notes' withholding, expenses and carriage go on the invoice, which totals them there.
    d.retencion = f.totales.retencion;
    d.gastos = f.totales.gastos;
    d.portes = f.totales.portes;
    d.descuento_pp = 0;
    d.entrega_cuenta = general_ ? 0 : f.totales.entregas;
    d.lineas.clear();
    d.lineas.reserve(f.albaranes.size());
    for (qint32 a : f.albaranes) d.lineas.push_back(LineaDocumento::de_albaran(a));
    d.vencimientos.clear();
    d.partes.clear();
    return d;
}

TotalesSeleccion FacturacionAlbaranes::totales_factura(const FacturaDeAlbaranes& f) const {
    TotalesSeleccion t = f.totales;
    if (f.albaranes.empty()) return t;
    const Documento d = documento_factura(f);
    // The header as it is stored (a new document in the main currency when it names none), and
    // the reference lines: the same sums as the written invoice's.
    NotaEnMano factura;
    CabeceraTotales& c = factura.cabecera;
    c = cabecera_totales(d);
    c.tipo = clase().nombre;
    c.moneda = moneda_o_principal(d.moneda);
    factura.lineas.reserve(d.lineas.size());
    for (const LineaDocumento& l : d.lineas) {
        LineaTotales x;
        x.articulo = l.articulo;
        factura.lineas.push_back(x);
    }
    static_cast<FigurasLista&>(t) = figuras_lista(calcula_totales_documento(clase().nombre, factura, f.notas),
                                                  decimales_formato(estado().MonedaPrincipal));
    return t;
}

FacturacionAlbaranes::Resultado FacturacionAlbaranes::genera_factura(const FacturaDeAlbaranes& f) const {
    if (QString fecha = rechazo_fecha(f.documento, f.hoy); !fecha.isEmpty()) return rechazado(fecha);
    BaseDatos& bd = base_datos_empresa();
    Documento d = documento_factura(f);

    FacturaDeNotas notas;
    notas.marca = marca_albaran(serie_de(d.numero) + contador_de(d.numero));
    notas.entrega_cuenta = !general_;
    notas.realizado_por = f.realizado_por;
    notas.notas = f.notas;
    notas.albaranes = f.albaranes;
    const ResultadoDocumento r =
        ServicioDocumentos::guarda(bd, *escritor_factura_albaranes(notas), d, true, false, fallo_prueba_);
    if (!r.ok()) return rechazado(r);
    return Resultado{{d.numero}, {}};
}

namespace {

// A selected note's header as the run takes it into the documents of its lines.
struct NotaPorArticulo {
    qint16 moneda = 0;
    double descuento_pp = 0;
    Importe gastos, portes;  // in the documents' currency
    Importe cobrado;         // what it was paid, in that currency
    bool pagado_entero = false;  // it owes nothing more
    bool cargos_puestos = false;
    std::size_t cargos_en = 0;  // the document that took them
};

// A line whose gross is nothing: it bills nothing of its own.
bool factura_nada(const LineaDocumento& l) {
    return l.cantidad == 0 || l.precio + l.residuo == 0;
}

// A price of a note in the documents' currency, at the decimals a price is stored with.
double precio_en(double v, qint16 de, qint16 a) {
    if (moneda_o_principal(de) == moneda_o_principal(a)) return v;
    return importe_en_moneda(a_importe(v), de, a).redondeado(4).a_doble();
}

}  // namespace

FacturacionAlbaranes::Resultado FacturacionAlbaranes::genera_por_articulo(const FacturaDeAlbaranes& f,
                                                                         Avance* avance) const {
    if (QString fecha = rechazo_fecha(f.documento, f.hoy); !fecha.isEmpty()) return rechazado(fecha);
    BaseDatos& bd = base_datos_empresa();
    Resultado r;
    if (f.albaranes.empty()) return r;
    const QVariantList notas = valores(f.albaranes);
    // The whole run is one transaction: each document's save nests in it.
    Transaccion tr(bd);
    // Each note is taken only while pending, the rows its seal reads read once for all of them.
    if (const std::optional<qint32> no = marca_albaranes_facturados(bd, f.albaranes, QStringLiteral("FACTURADO")))
        return rechazado(texto_ya_no_pendiente(bd, *no));
    // The documents are in the invoice's currency; each note's figures come into it, and each
    // keeps its own prompt-payment discount, expenses, carriage and what it was paid.
    const qint16 moneda = static_cast<qint16>(moneda_o_principal(f.documento.moneda));
    const int decimales = decimales_formato(moneda);
    std::map<qint32, NotaPorArticulo> cabeceras;
    {
        auto rs = bd.OpenRecordset(QStringLiteral("SELECT [Numero], [Moneda], [Descuento PP], [Gastos], [Portes] "
                                                  "FROM [Cabecera Albaranes de Venta] WHERE [Numero] IN (%1)")
                                       .arg(marcas(f.albaranes.size())),
                                   TipoRecordset::Dinamico, notas);
        for (; !rs->Eof(); rs->MoveNext()) {
            NotaPorArticulo& n = cabeceras[rs->valor(0).toInt()];
            n.moneda = static_cast<qint16>(moneda_o_principal(static_cast<int>(numero_de(rs->valor(1)))));
            n.descuento_pp = numero_de(rs->valor(2));
            const int suyos = decimales_formato(n.moneda);
            n.gastos = importe_en_moneda(a_importe(numero_de(rs->valor(3)), suyos), n.moneda, moneda).redondeado(decimales);
            n.portes = importe_en_moneda(a_importe(numero_de(rs->valor(4)), suyos), n.moneda, moneda).redondeado(decimales);
        }
    }
    {
        const std::vector<CobroOrigen> cobros = cobros_de_origenes(bd, TipoAlbaran, f.albaranes, moneda);
        for (std::size_t i = 0; i < f.albaranes.size(); ++i) {
            NotaPorArticulo& n = cabeceras[f.albaranes[i]];
            n.cobrado = cobros[i].cobrado;
            n.pagado_entero = cobros[i].con_cobro && cobros[i].debe.es_cero();
        }
    }
    // Only the selected notes' lines: a note left out keeps its lines and stays pending.
    QStringList articulos;
    {
        auto rs = bd.OpenRecordset(QStringLiteral("SELECT DISTINCT COALESCE([Articulo], '') FROM "
                                                  "[Lineas Albaranes de Venta] WHERE [Numero] IN (%1) "
                                                  "ORDER BY COALESCE([Articulo], '')")
                                       .arg(marcas(f.albaranes.size())),
                                   TipoRecordset::Dinamico, notas);
        for (; !rs->Eof(); rs->MoveNext()) articulos << rs->valor(0).toString();
    }
    // One document per article; the lines of notes of different prompt-payment discounts go into
    // one document per discount, each carrying its notes' own.
    struct Hecho {
        Documento d;
        std::vector<qint32> notas;  // whose lines it holds, in their order
    };
    std::vector<Hecho> documentos;
    for (const QString& articulo : articulos) {
        QVariantList v = notas;
        v << articulo;
        auto ls = bd.OpenRecordset(QStringLiteral("SELECT * FROM [Lineas Albaranes de Venta] WHERE [Numero] IN (%1) "
                                                  "AND COALESCE([Articulo], '') = ? ORDER BY [Numero], [Linea]")
                                       .arg(marcas(f.albaranes.size())),
                                   TipoRecordset::Dinamico, v);
        const std::size_t primero = documentos.size();
        // Every row's columns by place, found once.
        const PosicionesLinea columnas(*ls);
        const int columna_numero = ls->posicion_campo(QStringLiteral("Numero"));
        for (; !ls->Eof(); ls->MoveNext()) {
            const qint32 numero = ls->valor(columna_numero).toInt();
            const LineaDocumento origen = linea_de_fila(*ls, columnas);
            // A chapter's «Total Partida» row and a text bill nothing of their own: they stay with
            // their note, whose total holds them, and no document is made of them.
            if (factura_nada(origen) && (origen.articulo.trimmed().isEmpty() || origen.descripcion == texto_total_partida()))
                continue;
            const NotaPorArticulo& nota = cabeceras[numero];
            Hecho* h = nullptr;
            for (std::size_t i = primero; i < documentos.size() && !h; ++i)
                if (documentos[i].d.descuento_pp == nota.descuento_pp) h = &documentos[i];
            if (!h) {
                Hecho& nuevo = documentos.emplace_back();
                Documento& d = nuevo.d;
                d = f.documento;
                d.clase = &clase();
                // The first free number of the series, given by the service.
                d.numero = Documento::compone(f.documento.serie(), 0);
                d.moneda = moneda;
                // The notes' common withholding, as the invoice of reference lines keeps it.
                d.retencion = f.totales.retencion;
                d.descuento_pp = nota.descuento_pp;
                d.gastos = d.portes = d.entrega_cuenta = 0;
                d.vencimientos.clear();
                d.partes.clear();
                d.lineas.assign(1, LineaDocumento{});
                d.lineas[0].descripcion = QStringLiteral("Referencia: ") + articulo;
                h = &nuevo;
            }
            LineaDocumento l;
            l.articulo = QStringLiteral("Alb. ") + QString::number(numero);
            l.descripcion = origen.descripcion;
            l.coste = precio_en(origen.coste, nota.moneda, moneda);
            l.cantidad = origen.cantidad;
            l.precio = precio_en(origen.precio, nota.moneda, moneda);
            l.residuo = precio_en(origen.residuo, nota.moneda, moneda);
            l.descuento = origen.descuento;
            l.iva = origen.iva;
            l.re = origen.re;
            h->d.lineas.push_back(std::move(l));
            if (std::find(h->notas.begin(), h->notas.end(), numero) == h->notas.end()) h->notas.push_back(numero);
        }
    }
    // A document of lines that all bill nothing (an article at no price) would be issued at 0,00:
    // none is made, and its notes' charges go with their other lines.
    documentos.erase(std::remove_if(documentos.begin(), documentos.end(),
                                    [](const Hecho& h) {
                                        return std::all_of(h.d.lineas.begin() + 1, h.d.lineas.end(), factura_nada);
                                    }),
                     documentos.end());
    // Each note's expenses and carriage go on the first document of its lines (a note without
    // lines: on the run's first), added up in exact money.
    {
        std::vector<Importe> gastos(documentos.size()), portes(documentos.size());
        const auto pon = [&](qint32 n, std::size_t i) {
            NotaPorArticulo& nota = cabeceras[n];
            if (nota.cargos_puestos) return;
            nota.cargos_puestos = true;
            nota.cargos_en = i;
            gastos[i] += nota.gastos;
            portes[i] += nota.portes;
            std::vector<qint32>& suyas = documentos[i].notas;
            if (std::find(suyas.begin(), suyas.end(), n) == suyas.end()) suyas.push_back(n);
        };
        for (std::size_t i = 0; i < documentos.size(); ++i)
            for (std::size_t k = 0; k < documentos[i].notas.size(); ++k) pon(documentos[i].notas[k], i);
        if (!documentos.empty())
            for (qint32 n : f.albaranes) pon(n, 0);
        for (std::size_t i = 0; i < documentos.size(); ++i) {
            documentos[i].d.gastos = gastos[i].a_doble();
            documentos[i].d.portes = portes[i].a_doble();
        }
        // Notes with no line to invoice but charges of their own: marked invoiced they would be
        // billed never; the run leaves them pending.
        if (documentos.empty())
            for (const auto& [n, nota] : cabeceras)
                if (!nota.gastos.es_cero() || !nota.portes.es_cero())
                    return rechazado(QStringLiteral("El albarán nº %1 no tiene líneas que facturar y lleva gastos o portes: "
                                                    "facture sus cargos desde el propio albarán o con la facturación de "
                                                    "albaranes.\nNo se ha generado ningún documento.")
                                         .arg(n, 7, 10, QLatin1Char('0')));
    }
    // What each note was paid goes to the documents of its lines in proportion to what they come
    // to of it, the last taking what the rounding leaves; a document is never paid past its total,
    // what would go past it goes to another with something still owed.
    const Importe::Entero escala = detalle::potencias_enteras[Importe::Decimales - decimales];
    std::vector<Importe> totales(documentos.size()), cobrados(documentos.size());
    for (std::size_t i = 0; i < documentos.size(); ++i)
        totales[i] = total_documento_mostrado(calcula_totales_documento(documentos[i].d));
    for (qint32 n : f.albaranes) {
        const NotaPorArticulo& nota = cabeceras[n];
        if (nota.cobrado.es_cero()) continue;
        std::vector<std::pair<std::size_t, Importe::Entero>> partes;
        Importe::Entero suma = 0;
        for (std::size_t i = 0; i < documentos.size(); ++i) {
            if (std::find(documentos[i].notas.begin(), documentos[i].notas.end(), n) == documentos[i].notas.end())
                continue;
            Documento parte = documentos[i].d;
            parte.lineas.clear();
            for (const LineaDocumento& l : documentos[i].d.lineas)
                if (l.articulo == QStringLiteral("Alb. ") + QString::number(n)) parte.lineas.push_back(l);
            // Its own expenses and carriage where they went.
            parte.gastos = nota.cargos_en == i ? nota.gastos.a_doble() : 0.0;
            parte.portes = nota.cargos_en == i ? nota.portes.a_doble() : 0.0;
            const Importe::Entero c = total_documento_mostrado(calcula_totales_documento(parte)).cuenta() / escala;
            partes.emplace_back(i, c);
            suma += c;
        }
        if (partes.empty()) continue;
        const Importe::Entero cobrado = nota.cobrado.cuenta() / escala;
        Importe::Entero dado = 0;
        for (std::size_t k = 0; k < partes.size(); ++k) {
            const Importe::Entero x = k + 1 == partes.size() ? cobrado - dado
                                      : suma > 0             ? detalle::divide_redondeando(cobrado * partes[k].second, suma)
                                                             : 0;
            dado += x;
            cobrados[partes[k].first] += Importe::de_cuenta(x * escala);
        }
    }
    // A document whose every note was paid whole is paid whole: its total, worked out again from
    // their lines, may be a cent away from its share of theirs.
    for (std::size_t i = 0; i < documentos.size(); ++i)
        if (!documentos[i].notas.empty() &&
            std::all_of(documentos[i].notas.begin(), documentos[i].notas.end(),
                        [&](qint32 n) { return cabeceras[n].pagado_entero; }))
            cobrados[i] = totales[i];
    Importe sobra;
    for (std::size_t i = 0; i < documentos.size(); ++i)
        if (totales[i] >= Importe() && cobrados[i] > totales[i]) {
            sobra += cobrados[i] - totales[i];
            cobrados[i] = totales[i];
        }
    for (std::size_t i = 0; i < documentos.size() && sobra > Importe(); ++i)
        if (cobrados[i] < totales[i]) {
            const Importe x = std::min(sobra, totales[i] - cobrados[i]);
            cobrados[i] += x;
            sobra -= x;
        }

    if (avance) avance->fija_total(static_cast<qint64>(documentos.size()));
    for (std::size_t i = 0; i < documentos.size(); ++i) {
        if (avance && avance->para()) {
            r.documentos.clear();
            r.detenida = true;
            return r;
        }
        FacturaDeNotas opciones;
        opciones.entrega_cuenta = false;
        opciones.realizado_por = f.realizado_por;
        opciones.cobrado = cobrados[i];
        Documento& d = documentos[i].d;
        const ResultadoDocumento g =
            ServicioDocumentos::guarda(bd, *escritor_factura_albaranes(opciones), d, true, false, fallo_prueba_);
        if (!g.ok()) return rechazado(g);
        r.documentos.push_back(d.numero);
        if (avance) avance->avanza();
    }
    tr.confirma();
    return r;
}

// --- The walk's thread and its notes ----------------------------------------------------------------

HiloPaseo::HiloPaseo() : hilo_([this] { bucle(); }) {}

HiloPaseo::~HiloPaseo() {
    {
        std::unique_lock<std::mutex> b(cerrojo_);
        // A step still going ends first.
        aviso_.wait(b, [this] { return hecho_; });
        fin_ = true;
    }
    aviso_.notify_all();
    hilo_.join();
}

void HiloPaseo::bucle() {
    std::unique_lock<std::mutex> b(cerrojo_);
    for (;;) {
        aviso_.wait(b, [this] { return fin_ || pendiente_; });
        if (!pendiente_) break;
        pendiente_ = false;
        std::function<void()> trabajo = std::move(trabajo_), al_acabar = std::move(al_acabar_);
        b.unlock();
        std::exception_ptr fallo;
        try {
            trabajo();
        } catch (...) {
            fallo = std::current_exception();
        }
        b.lock();
        fallo_ = fallo;
        hecho_ = true;
        // Told with the lock let go: a waiter woken does not find it still held.
        b.unlock();
        aviso_.notify_all();
        if (al_acabar) al_acabar();
        b.lock();
    }
    b.unlock();
    // The walk's own connection ends with its thread.
    suelta_base_datos_empresa_hilo();
}

void HiloPaseo::lanza(std::function<void()> trabajo, std::function<void()> al_acabar) {
    {
        std::lock_guard<std::mutex> b(cerrojo_);
        trabajo_ = std::move(trabajo);
        al_acabar_ = std::move(al_acabar);
        pendiente_ = true;
        hecho_ = false;
    }
    // The thread woken finds the lock free: one wake-up, no second wait on the lock.
    aviso_.notify_all();
}

void HiloPaseo::espera() {
    std::unique_lock<std::mutex> b(cerrojo_);
    aviso_.wait(b, [this] { return hecho_; });
    if (std::exception_ptr f = std::exchange(fallo_, nullptr)) std::rethrow_exception(f);
}

void HiloPaseo::ejecuta(std::function<void()> trabajo) {
    lanza(std::move(trabajo));
    espera();
}

namespace {

// A note of the walk's read: what the lists show, its header for the totals.
struct NotaLeida {
    qint32 cliente = 0;
    AlbaranPendiente a;
    CabeceraTotales cab;
    int moneda = 0;
};

// The lines of one note as the totals and the seals take them.
struct LineasLeidas {
    qint32 numero = 0;
    // Every line's article, kept only once a line names a note: the totals look at no other.
    std::vector<QString> articulos;
    std::vector<LineaTotales> lineas;
    std::string sellos;  // the lines' seals in their order
    bool held = true;  // every line's seal held
    bool referencia = false;  // a line names a note
};

// The header's values the walk takes, by their place in the row read.
struct ColumnasCabecera {
    int numero, fecha, obra, moneda, pagado, entrega, retencion, cliente, descuento_pp, gastos, portes, aplicar,
        comision;
};

void toma_cabecera(NotaLeida& n, const ColumnasCabecera& c, const auto& valor) {
    AlbaranPendiente& a = n.a;
    a.numero = valor(c.numero).toInt();
    a.texto_numero = siete(a.numero);
    a.fecha = formatea(valor(c.fecha));
    a.obra = formatea(valor(c.obra));
    const auto& moneda = valor(c.moneda);
    const auto& retencion = valor(c.retencion);
    const auto& aplicar = valor(c.aplicar);
    n.moneda = moneda.toInt();
    a.pagado = valor(c.pagado).toBool();
    a.entrega_cuenta = valor(c.entrega).toDouble();
    a.retencion = retencion.toDouble();
    n.cab.tipo = TipoAlbaran;
    n.cab.moneda = static_cast<qint32>(numero_de(moneda));
    n.cab.retencion = numero_de(retencion);
    n.cab.descuento_pp = numero_de(valor(c.descuento_pp));
    n.cab.gastos = numero_de(valor(c.gastos));
    n.cab.portes = numero_de(valor(c.portes));
    n.cab.aplicar_comision = aplicar.isNull() ? QString() : aplicar.toString();
    n.cab.comision = numero_de(valor(c.comision));
    n.cliente = valor(c.cliente).toInt();
}

// The line's values the walk takes, by their place in the row read.
struct ColumnasLinea {
    int numero, articulo, cantidad, precio, residuo, descuento, iva, re;
};

// `en_curso`: the note's lines so far, given to it whole once its last one is read.
void toma_linea(LineasLeidas& l, std::vector<LineaTotales>& en_curso, const ColumnasLinea& c, const auto& valor) {
    const QVariant& articulo = valor(c.articulo);
    if (!l.referencia && es_linea_albaran(articulo)) {
        l.referencia = true;
        l.articulos.resize(en_curso.size());
    }
    if (l.referencia) l.articulos.push_back(articulo.isNull() ? QString() : articulo.toString());
    en_curso.push_back({{}, numero_de(valor(c.cantidad)), numero_de(valor(c.precio)), numero_de(valor(c.residuo)),
                        numero_de(valor(c.descuento)), numero_de(valor(c.iva)), numero_de(valor(c.re))});
}

// A new note's lines start after the last note's are given to it, its list their size.
LineasLeidas& lineas_nota(std::vector<LineasLeidas>& lineas, std::vector<LineaTotales>& en_curso, qint32 numero) {
    if (!lineas.empty() && lineas.back().numero == numero) return lineas.back();
    if (!lineas.empty()) lineas.back().lineas.assign(en_curso.begin(), en_curso.end());
    en_curso.clear();
    LineasLeidas& l = lineas.emplace_back();
    l.numero = numero;
    return l;
}

// The lines read for the note, or null (they come in the order of their notes' numbers).
LineasLeidas* lineas_de(std::vector<LineasLeidas>& lineas, qint32 numero) {
    auto it = std::lower_bound(lineas.begin(), lineas.end(), numero,
                               [](const LineasLeidas& l, qint32 n) { return l.numero < n; });
    return it != lineas.end() && it->numero == numero ? &*it : nullptr;
}

int columna(const DefTabla& def, const char* nombre) {
    const int p = def.posicion_campo(QString::fromLatin1(nombre));
    // As a read naming a field the table lacks.
    if (p < 0)
        throw ErrorTarnex(errores::ErrorBaseDatos,
                          QStringLiteral("No se encuentra el campo %1.").arg(QString::fromLatin1(nombre)));
    return p;
}

// The notes' seal records of one walk, made in blocks and owned together: each note's record is
// handed out sharing the whole, one allocation for a thousand notes.
class SellosPaseo {
public:
    SellosPaseo() : todo_(std::make_shared<Bloques>()) {}
    SellosNota& nuevo() {
        auto& b = todo_->bloques;
        if (b.empty() || b.back().size() == b.back().capacity()) b.emplace_back().reserve(Bloque);
        return b.back().emplace_back();
    }
    std::shared_ptr<const SellosNota> de(const SellosNota& s) const { return {todo_, &s}; }

private:
    static constexpr std::size_t Bloque = 1024;
    struct Bloques {
        std::vector<std::vector<SellosNota>> bloques;
    };
    std::shared_ptr<Bloques> todo_;
};

}  // namespace

PendientesPaseo::PendientesPaseo() {
    BaseDatos& bd = base_datos_empresa();
    try {
        // Read under one shared lock, so that headers and lines are of the same moment.
        TransaccionLectura lectura(bd);
        version_ = bd.valor_consulta(QStringLiteral("PRAGMA data_version")).toLongLong();
        const QString cabeceras = QStringLiteral("Cabecera Albaranes de Venta");
        const QString tabla_lineas = QStringLiteral("Lineas Albaranes de Venta");
        std::vector<LineasLeidas> lineas;
        std::vector<LineaTotales> en_curso;
        SellosPaseo sellos;

        // The client's notes as they come (client by client), each client's list made its size.
        // Where the read gives them by client alone, each client's notes are put in date, then
        // number order here, as the read's ORDER BY would (a note's date and number as stored).
        struct EnCola {
            AlbaranPendiente a;
            ValorOrden fecha, numero;
            std::optional<int> sin_totales;  // totalled once the read has ended, in this currency
            std::optional<std::size_t> mano;  // its place in en_mano_
        };
        // The notes in hand, by their place in en_mano_, in the walk's order.
        std::vector<std::size_t> en_orden;
        qint32 cliente = 0;
        bool ordena = false;
        std::vector<EnCola> del_cliente;
        // The notes without their currency: where their list holds them, and the currency their
        // amount is shown in.
        struct SinMoneda {
            qint32 cliente;
            std::size_t posicion;
            int moneda;
        };
        std::vector<SinMoneda> sin_moneda;
        const auto cierra_cliente = [&] {
            if (del_cliente.empty()) return;
            const auto antes = [](const EnCola& x, const EnCola& y) {
                if (const int f = compara_orden(x.fecha, y.fecha)) return f < 0;
                return compara_orden(x.numero, y.numero) < 0;
            };
            // Mostly they come in that order already (notes are made day by day): then nothing moves.
            if (ordena && !std::is_sorted(del_cliente.begin(), del_cliente.end(), antes))
                std::stable_sort(del_cliente.begin(), del_cliente.end(), antes);
            std::vector<AlbaranPendiente>& v = por_cliente_[cliente];
            v.reserve(v.size() + del_cliente.size());
            for (EnCola& e : del_cliente) {
                if (e.sin_totales) sin_moneda.push_back({cliente, v.size(), *e.sin_totales});
                if (e.mano) en_orden.push_back(*e.mano);
                v.push_back(std::move(e.a));
            }
            del_cliente.clear();
        };
        // What the walk keeps of a note read with its lines: its totals (now or once the read has
        // ended), its place in its client's list and, unless a line of its own names another note,
        // the note in hand for the invoice's total.
        const auto anota = [&](NotaLeida& n, LineasLeidas* l, const SellosNota* s, bool totaliza,
                               const LecturaSellos* orden) {
            if (n.cliente != cliente || del_cliente.empty()) {
                cierra_cliente();
                cliente = n.cliente;
            }
            EnCola& e = del_cliente.emplace_back();
            if (orden) {
                e.fecha = orden->orden(0);
                e.numero = orden->orden(1);
            }
            const qint32 numero = n.a.numero;
            const bool sin = n.cab.moneda == 0;
            // Made in place, not moved into a breakdown made empty first.
            const TotalesDocumento t = [&] {
                if (sin) {
                    // A note without its currency is totalled as stored (the engine takes no
                    // currency then), not in the main one.
                    if (totaliza) return calcula_totales_documento(numero, TipoAlbaran);
                    e.sin_totales = n.moneda;
                    return TotalesDocumento();
                }
                if (l) {
                    if (l->referencia)
                        for (std::size_t i = 0; i < l->lineas.size(); ++i) l->lineas[i].articulo = l->articulos[i];
                    return calcula_totales_documento(n.cab, l->lineas);
                }
                return calcula_totales_documento(n.cab, std::vector<LineaTotales>{});
            }();
            if (!l || !l->referencia) {
                e.mano = en_mano_.size();
                EnMano& m = en_mano_.emplace_back();
                m.numero = numero;
                m.nota.cabecera = std::move(n.cab);
                if (l) {
                    m.nota.lineas = std::move(l->lineas);
                    for (LineaTotales& x : m.nota.lineas) x.articulo = {};
                }
                if (s) m.nota.sellos = sellos.de(*s);
            }
            if (!sin || totaliza) con_totales(n.a, t, n.moneda);
            e.a = std::move(n.a);
        };

        // Where the notes can be resealed from what is read (a text `Documento`, a `hash`), each
        // table is read once, every column as its seal reads it, and the totals are taken from
        // the same rows; else the totals' columns alone are read, and the notes are resealed by
        // reading them when they are marked.
        const DefTabla def = bd.definicion_tabla(cabeceras);
        const int pf = def.posicion_campo(QStringLiteral("Facturado")), pd = def.posicion_campo(QStringLiteral("Documento")),
                  ph = def.posicion_campo(QStringLiteral("hash"));
        const bool texto = pd >= 0 && (def.Campos[static_cast<std::size_t>(pd)].Tipo == TipoCampo::Texto ||
                                       def.Campos[static_cast<std::size_t>(pd)].Tipo == TipoCampo::Memo);
        const DefTabla def_lineas = bd.definicion_tabla(tabla_lineas);
        if (pf >= 0 && ph >= 0 && texto && def_lineas.posicion_campo(QStringLiteral("Numero")) >= 0) {
            const ColumnasLinea cl{columna(def_lineas, "Numero"), columna(def_lineas, "Articulo"),
                                   columna(def_lineas, "Cantidad"), columna(def_lineas, "Precio"),
                                   columna(def_lineas, "pResiduos"), columna(def_lineas, "Descuento"),
                                   columna(def_lineas, "IVA"), columna(def_lineas, "RE")};
            {
                LecturaSellos l(bd, tabla_lineas,
                                QStringLiteral("WHERE [Numero] IN (SELECT [Numero] FROM [Cabecera Albaranes de Venta] "
                                               "WHERE [Cliente] IS NOT NULL AND %1) ORDER BY [Numero], [Linea]")
                                    .arg(Pendiente),
                                {}, {cl.numero, cl.articulo, cl.cantidad, cl.precio, cl.residuo, cl.descuento, cl.iva, cl.re});
                while (l.siguiente()) {
                    const std::vector<QVariant>& v = l.valores();
                    LineasLeidas& ln = lineas_nota(lineas, en_curso, v[static_cast<std::size_t>(cl.numero)].toInt());
                    toma_linea(ln, en_curso, cl, [&v](int i) -> const QVariant& { return v[static_cast<std::size_t>(i)]; });
                    char sello[32];
                    l.sello(sello);
                    if (ln.sellos.empty()) ln.sellos.reserve(3 * sizeof sello);
                    ln.sellos.append(sello, sizeof sello);
                    if (!l.con_hash() || !l.guardado_es(sello)) ln.held = false;
                }
                if (!lineas.empty()) lineas.back().lineas.assign(en_curso.begin(), en_curso.end());
            }
            const ColumnasCabecera cc{columna(def, "Numero"),        columna(def, "Fecha"),
                                      columna(def, "Obra"),          columna(def, "Moneda"),
                                      columna(def, "Pagado"),        columna(def, "EntregaCuenta"),
                                      columna(def, "Retencion"),     columna(def, "Cliente"),
                                      columna(def, "Descuento PP"),  columna(def, "Gastos"),
                                      columna(def, "Portes"),        columna(def, "Aplicar Comision"),
                                      columna(def, "Comision")};
            // Sorted here, each client's notes apart, rather than every row's columns passing
            // through SQLite's sorter.
            ordena = orden_binario(bd, cabeceras, QStringLiteral("Fecha")) &&
                     orden_binario(bd, cabeceras, QStringLiteral("Numero"));
            LecturaSellos c(bd, cabeceras,
                            QStringLiteral("WHERE [Cliente] IS NOT NULL AND %1 ORDER BY [Cliente]%2")
                                .arg(Pendiente, ordena ? QString() : QStringLiteral(", [Fecha], [Numero]")),
                            {},
                            {cc.numero, cc.fecha, cc.obra, cc.moneda, cc.pagado, cc.entrega, cc.retencion, cc.cliente,
                             cc.descuento_pp, cc.gastos, cc.portes, cc.aplicar, cc.comision, pf});
            if (ordena) c.con_orden({cc.fecha, cc.numero});
            while (c.siguiente()) {
                const std::vector<QVariant>& v = c.valores();
                NotaLeida n;
                toma_cabecera(n, cc, [&v](int i) -> const QVariant& { return v[static_cast<std::size_t>(i)]; });
                LineasLeidas* l = lineas_de(lineas, n.a.numero);
                // A note written before the flag had a type is resealed by reading it.
                SellosNota* s = nullptr;
                if (v[static_cast<std::size_t>(pf)].typeId() == QMetaType::Bool) {
                    s = &sellos.nuevo();
                    // The header's seal text serves both its check and, once marked, its new seal;
                    // the lines' seals follow it in the same text, as they follow it in the seal.
                    const std::string_view cola = l ? std::string_view(l->sellos) : std::string_view();
                    char sello[32];
                    c.sello(sello, cola);
                    s->sellada = (!l || l->held) && c.guardado_es(sello);
                    if (s->sellada) {
                        s->cabecera = c.texto_sello();
                        s->cabecera.texto.append(cola);
                    }
                    s->facturado = pf;
                    s->documento = pd;
                    s->hash = ph;
                }
                // The statement is open: a note without its currency is totalled after it.
                anota(n, l, s, false, ordena ? &c : nullptr);
            }
        } else {
            std::deque<NotaLeida> notas;
            {
                LecturaConsulta rs(bd, QStringLiteral("SELECT [Numero], [Fecha], [Obra], [Moneda], [Pagado], "
                                                      "[EntregaCuenta], [Retencion], [Cliente], [Descuento PP], "
                                                      "[Gastos], [Portes], [Aplicar Comision], [Comision] FROM "
                                                      "[Cabecera Albaranes de Venta] WHERE [Cliente] IS NOT NULL "
                                                      "AND %1 ORDER BY [Cliente], [Fecha], [Numero]")
                                           .arg(Pendiente));
                const ColumnasCabecera cc{0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12};
                while (rs.siguiente())
                    toma_cabecera(notas.emplace_back(), cc, [&rs](int i) { return rs.valor(i); });
            }
            {
                LecturaConsulta rs(bd, QStringLiteral("SELECT L.[Numero], L.[Articulo], L.[Cantidad], L.[Precio], "
                                                      "L.[pResiduos], L.[Descuento], L.[IVA], L.[RE] "
                                                      "FROM [Lineas Albaranes de Venta] AS L "
                                                      "JOIN [Cabecera Albaranes de Venta] AS C ON C.[Numero] = L.[Numero] "
                                                      "WHERE C.[Cliente] IS NOT NULL AND (C.[Facturado] = 0 OR "
                                                      "C.[Facturado] IS NULL) ORDER BY L.[Numero], L.[Linea]"));
                const ColumnasLinea cl{0, 1, 2, 3, 4, 5, 6, 7};
                while (rs.siguiente())
                    toma_linea(lineas_nota(lineas, en_curso, rs.valor(0).toInt()), en_curso, cl,
                               [&rs](int i) { return rs.valor(i); });
                if (!lineas.empty()) lineas.back().lineas.assign(en_curso.begin(), en_curso.end());
            }
            for (NotaLeida& n : notas) anota(n, lineas_de(lineas, n.a.numero), nullptr, true, nullptr);
        }
        cierra_cliente();
        for (const SinMoneda& x : sin_moneda) {
            AlbaranPendiente& a = por_cliente_[x.cliente][x.posicion];
            con_totales(a, calcula_totales_documento(a.numero, TipoAlbaran), x.moneda);
        }
        // By number; of two notes with one number the last in the walk's order, as a map written
        // in turn keeps it.
        por_numero_.reserve(en_orden.size());
        for (std::size_t k = 0; k < en_orden.size(); ++k) por_numero_.emplace_back(en_mano_[en_orden[k]].numero, k);
        std::sort(por_numero_.begin(), por_numero_.end());
        const auto fin = std::unique(por_numero_.rbegin(), por_numero_.rend(),
                                     [](const auto& x, const auto& y) { return x.first == y.first; });
        por_numero_.erase(por_numero_.begin(), fin.base());
        for (auto& x : por_numero_) x.second = en_orden[x.second];
    } catch (const ErrorTarnex&) {
        // A file whose notes lack a field the read names: each client is read as the walk reads it.
        por_cliente_.clear();
        en_mano_.clear();
        por_numero_.clear();
        valido_ = false;
    }
}

qint64 PendientesPaseo::mira_version() {
    vista_ = base_datos_empresa().valor_consulta(QStringLiteral("PRAGMA data_version")).toLongLong();
    ++miradas_;
    if (valido_ && vista_ != version_) {
        por_cliente_.clear();
        en_mano_.clear();
        por_numero_.clear();
        valido_ = false;
    }
    return vista_;
}

bool PendientesPaseo::vigente(bool mira) {
    if (mira && valido_) mira_version();
    return valido_;
}

std::optional<qint32> PendientesPaseo::cliente(std::optional<qint32> por_encima, bool mira_version) {
    if (!vigente(mira_version)) return cliente_pendiente(por_encima);
    auto it = por_encima ? por_cliente_.upper_bound(*por_encima) : por_cliente_.begin();
    if (it == por_cliente_.end()) return std::nullopt;
    return it->first;
}

std::vector<AlbaranPendiente> PendientesPaseo::notas(qint32 cliente, bool mira_version) {
    if (!vigente(mira_version)) return albaranes_pendientes(cliente, true);
    auto it = por_cliente_.find(cliente);
    return it == por_cliente_.end() ? std::vector<AlbaranPendiente>{} : it->second;
}

qint64 PendientesPaseo::clientes(bool mira_version) {
    if (!vigente(mira_version)) return clientes_pendientes();
    return static_cast<qint64>(por_cliente_.size());
}

PendientesPaseo::EnMano* PendientesPaseo::en_mano(qint32 numero) {
    auto it = std::lower_bound(por_numero_.begin(), por_numero_.end(), numero,
                               [](const std::pair<qint32, std::size_t>& x, qint32 n) { return x.first < n; });
    if (it == por_numero_.end() || it->first != numero) return nullptr;
    EnMano& m = en_mano_[it->second];
    return m.vigente ? &m : nullptr;
}

NotasEnMano PendientesPaseo::en_mano() {
    // The file is looked at once, at the first note asked for: the invoice's transaction then
    // holds the write lock, so no other connection changes the notes after that.
    return [this, visto = false, vale = false](qint32 albaran) mutable -> const NotaEnMano* {
        if (!visto) {
            visto = true;
            mira_version();
            vale = valido_;
        }
        if (!vale) return nullptr;
        const EnMano* m = en_mano(albaran);
        return m ? &m->nota : nullptr;
    };
}

NotasEnMano PendientesPaseo::leidas() {
    return [this](qint32 albaran) -> const NotaEnMano* {
        if (!valido_) return nullptr;
        const EnMano* m = en_mano(albaran);
        return m ? &m->nota : nullptr;
    };
}

void PendientesPaseo::facturadas(qint32 cliente, const std::vector<qint32>& notas) {
    // Kept until the walk ends, no longer given: nothing is freed note by note.
    for (qint32 n : notas)
        if (EnMano* m = en_mano(n)) m->vigente = false;
    auto it = por_cliente_.find(cliente);
    if (!valido_ || it == por_cliente_.end()) return;
    std::erase_if(it->second, [&](const AlbaranPendiente& a) {
        return std::find(notas.begin(), notas.end(), a.numero) != notas.end();
    });
    if (it->second.empty()) por_cliente_.erase(it);
}

std::optional<qint32> cliente_pendiente(std::optional<qint32> por_encima) {
    QString sql = QStringLiteral("SELECT MIN([Cliente]) FROM [Cabecera Albaranes de Venta] WHERE ") + Pendiente;
    QVariantList v;
    if (por_encima) {
        sql += QStringLiteral(" AND [Cliente] > ?");
        v << *por_encima;
    }
    const QVariant c = base_datos_empresa().valor_consulta(sql, v);
    if (c.isNull()) return std::nullopt;
    return c.toInt();
}

qint64 clientes_pendientes() {
    return base_datos_empresa()
        .valor_consulta(QStringLiteral("SELECT COUNT(DISTINCT [Cliente]) FROM [Cabecera Albaranes de Venta] WHERE ") +
                        Pendiente)
        .toLongLong();
}

}  // namespace tarnex
