#include "documents/ventas/FacturacionAlbaranes.h"

#include "core/base/EstadoPrograma.h"
#include "core/base/Reloj.h"
#include "core/base/TextosDocumentos.h"
#include "core/data/BaseDatos.h"
#include "core/data/BusquedasClave.h"
#include "core/data/ModBasedatos.h"
#include "core/data/Recordset.h"
#include "core/text/Formato.h"
#include "core/text/RutinasTexto.h"
#include "documents/emision/RegistrosEmitidos.h"
#include "documents/totales/AmbitoEmpresa.h"
#include "documents/totales/CalculoTotales.h"
#include "documents/totales/TotalesNombrados.h"

namespace tarnex {

namespace {

const QString TipoAlbaran = QStringLiteral("Albaranes de Venta");
// A note written before the flag had a value counts as pending.
const QString Pendiente = QStringLiteral("([Facturado] = 0 OR [Facturado] IS NULL)");

QString siete(qint32 n) {
    return QStringLiteral("%1").arg(n, 7, 10, QLatin1Char('0'));
}

// An amount as a header field's text, read back whole by the writer's conversion.
QString texto_importe(double v) {
    return formatea(v, formato::CincoDecimales, 0, false);
}

double nombrado(const TotalesDocumento& t, const char* nombre) {
    return a_doble(total_nombrado(t, QString::fromLatin1(nombre), false));
}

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
        const TotalesDocumento t = calcula_totales_documento(a.numero, TipoAlbaran);
        a.suma_neto = nombrado(t, "Suma Neto");
        a.base = nombrado(t, "Base Imponible");
        a.iva = nombrado(t, "Importe IVA");
        a.re = nombrado(t, "Importe RE");
        a.gastos = nombrado(t, "Gastos");
        a.portes = nombrado(t, "Portes");
        a.total = a_doble(total_nombrado(t, QStringLiteral("Total"), true));
        int moneda = rs->valor(3).toInt();
        if (moneda != formato::Pesetas && moneda != formato::Euros) moneda = estado().MonedaPrincipal;
        a.importe = formatea(a.total, moneda);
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
        if (a.pagado) {
            t.cobrado += a.total;
        } else {
            t.cobrado += a.entrega_cuenta;
            t.entregas += a.entrega_cuenta;
        }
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

QString texto_ya_no_pendiente(qint32 albaran) {
    return QStringLiteral("El albarán nº ") + QString::number(albaran) +
           QStringLiteral(" ya no está pendiente de facturar.");
}

// --- Receipts preview --------------------------------------------------------------------------------

std::vector<FilaRecibo> plan_recibos_albaranes(const QString& forma_pago, const QString& fecha,
                                               const QString& cliente, double total, double cobrado,
                                               const QString& tabla_recibos) {
    const EstadoPrograma& e = estado();
    std::vector<FilaRecibo> filas =
        plan_recibos(forma_pago, fecha, cliente, formatea(total - cobrado, formato::TotalDocumento), tabla_recibos);
    if (redondea(cobrado, e.DecTotalDocumento) == 0) return filas;
    FilaRecibo f;
    f[0] = QString::number(filas.empty() ? siguiente_numero_recibo(tabla_recibos) : a_largo(filas.back()[0]) + 1);
    int dias = 0;
    const qint32 fp = a_largo(forma_pago);
    const int pagos = a_entero(descripcion_codigo(QStringLiteral("Formas de Pago"), fp, QStringLiteral("Numero Pagos")));
    if (pagos > 0 && pagos <= 12)
        dias = a_entero(descripcion_codigo(QStringLiteral("Formas de Pago"), fp, QStringLiteral("Dias Pago %1").arg(pagos)));
    const QDate d = a_fecha(fecha);
    f[1] = d.isValid() ? formatea(d.addDays(dias)) : QString();
    f[2] = formatea(cobrado, e.MonedaPrincipal);
    f[3] = QStringLiteral("Pagado");
    filas.push_back(std::move(f));
    return filas;
}

// --- Writers -----------------------------------------------------------------------------------------

FacturacionAlbaranes::FacturacionAlbaranes(const QString& tipo, bool general)
    : LogicaVentas(QStringLiteral("Cabecera ") + tipo, QStringLiteral("Lineas ") + tipo, singular_nombre(tipo)),
      tipo_(tipo), general_(general), escritor_recibos_(tipo) {}

QString FacturacionAlbaranes::marca_albaran(const QString& numero) const {
    if (general_) return QStringLiteral("En Factura nº ") + numero;
    if (tipo_.es_factura()) return QStringLiteral("En Factura de Venta nº ") + numero;
    return QStringLiteral("En Nota de Venta nº ") + numero;
}

bool FacturacionAlbaranes::marca(BaseDatos& bd, qint32 albaran, const QString& texto) const {
    // Only a note still pending is taken: one invoiced meanwhile elsewhere stops the whole run
    // (the caller's transaction then rolls back, the reseal with it).
    long cambiadas = 0;
    EscrituraSellada(TipoAlbaran, albaran, [&] {
        cambiadas = bd.Execute(QStringLiteral("UPDATE [Cabecera Albaranes de Venta] SET [Facturado] = ?, "
                                              "[Documento] = ? WHERE [Numero] = ? AND ") +
                                   Pendiente,
                               {true, texto, albaran});
    });
    return cambiadas > 0;
}

void FacturacionAlbaranes::escribe_recibos(BaseDatos& bd, qint32 numero, const PantallaVentas& p, double cobrado,
                                           bool redondeados) const {
    const EstadoPrograma& e = estado();
    // The written document's own total: its reference lines, expenses and carriage.
    const double total = a_doble(total_documento(numero, tipo_.nombre, AmbitoEmpresa(), QStringLiteral("Total"), true));
    PantallaFacVentas pf;
    static_cast<PantallaVentas&>(pf) = p;
    if (!redondeados) {
        pf.recibos = plan_recibos_albaranes(p.campo(8), p.campo(1), p.campo(4), total, cobrado, tipo_.tabla_recibos());
    } else {
        // Each instalment its percentage of the total, rounded; nothing balanced.
        pf.recibos = plan_recibos(p.campo(8), p.campo(1), p.campo(4), formatea(total, formato::TotalDocumento),
                                  tipo_.tabla_recibos());
        const qint32 fp = a_largo(p.campo(8));
        for (std::size_t i = 0; i < pf.recibos.size(); ++i) {
            const double pct = a_doble(descripcion_codigo(QStringLiteral("Formas de Pago"), fp,
                                                          QStringLiteral("Porcentaje Pago %1").arg(i + 1)));
            pf.recibos[i][2] = formatea(total * pct / 100.0, e.MonedaPrincipal);
        }
    }
    escritor_recibos_.escribe_recibos(bd, numero, pf);
}

bool FacturacionAlbaranes::escribe_cabecera(BaseDatos& bd, qint32 numero, const PantallaVentas& p,
                                            std::span<const CampoCabeceraVentas> propios) const {
    std::unique_ptr<Recordset> rs;
    if (abre_cabecera(bd, numero, true, p, propios, rs) != Apertura::Abierta) return false;
    if (!p.campo(10).isEmpty()) fija_si_hay(*rs, QStringLiteral("Realizado por"), p.campo(10));
    rs->Update();
    rs.reset();
    // Lines left under the number without their header go.
    bd.Execute(QStringLiteral("DELETE FROM [%1] WHERE [Numero] = ?").arg(tabla_lineas_), {numero});
    return true;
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
QString rechazo_fecha(const PantallaVentas& p) {
    const QDate f = a_fecha(p.campo(1));
    return f.isValid() && f > hoy() ? texto_fecha_futura_facturacion(f) : QString();
}

}  // namespace

FacturacionAlbaranes::Resultado FacturacionAlbaranes::genera_factura(const FacturaDeAlbaranes& f) const {
    if (QString fecha = rechazo_fecha(f.pantalla); !fecha.isEmpty()) return Resultado{{}, fecha};
    BaseDatos& bd = base_datos_empresa();
    PantallaVentas p = f.pantalla;
    const QString texto_numero = p.campo(24) + p.campo(0);
    const qint32 numero = numero_documento(p.campo(24), p.campo(0));
    // The notes' withholding, expenses and carriage go on the invoice, which totals them there.
    p.campos[27] = texto_importe(f.totales.retencion);
    p.campos[21] = texto_importe(f.totales.gastos);
    p.campos[22] = texto_importe(f.totales.portes);
    p.campos.erase(20);
    static const CampoCabeceraVentas Entregas[] = {{90, "EntregaCuenta", ConversionCampo::Simple}};
    if (!general_) p.campos[90] = texto_importe(f.totales.entregas);
    const std::span<const CampoCabeceraVentas> propios =
        general_ ? std::span<const CampoCabeceraVentas>() : std::span<const CampoCabeceraVentas>(Entregas);

    Resultado r;
    Transaccion tr(bd);
    if (!escribe_cabecera(bd, numero, p, propios)) {
        r.rechazo = texto_numero_existe();
        return r;
    }
    std::vector<LineaDocVentas> referencias;
    for (qint32 a : f.albaranes) {
        LineaDocVentas l;
        l.articulo = QStringLiteral("ALBARAN") + siete(a);
        referencias.push_back(std::move(l));
    }
    inserta_lineas(bd, tabla_lineas_, numero, referencias);
    const QString texto_marca = marca_albaran(texto_numero);
    for (qint32 a : f.albaranes)
        if (!marca(bd, a, texto_marca)) {
            r.rechazo = texto_ya_no_pendiente(a);
            return r;
        }
    if (fallo_prueba_) fallo_prueba_();
    escribe_recibos(bd, numero, p, general_ ? 0.0 : f.totales.cobrado, false);
    // Sealed as it is made, so that issuing it later keeps the seal.
    SelloHashDocumento(tipo_.nombre, numero, true);
    tr.confirma();
    r.documentos.push_back(numero);
    return r;
}

FacturacionAlbaranes::Resultado FacturacionAlbaranes::genera_por_articulo(const FacturaDeAlbaranes& f) const {
    if (QString fecha = rechazo_fecha(f.pantalla); !fecha.isEmpty()) return Resultado{{}, fecha};
    BaseDatos& bd = base_datos_empresa();
    Resultado r;
    if (f.albaranes.empty()) return r;
    const QVariantList notas = valores(f.albaranes);
    Transaccion tr(bd);
    for (qint32 a : f.albaranes)
        if (!marca(bd, a, QStringLiteral("FACTURADO"))) {
            r.rechazo = texto_ya_no_pendiente(a);
            return r;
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
    const QString serie = f.pantalla.campo(24);
    for (const QString& articulo : articulos) {
        const qint32 numero = numero_documento(serie, siguiente_contador(a_largo(serie)));
        PantallaVentas p = f.pantalla;
        p.campos[24] = serie_de(numero);
        p.campos[0] = contador_de(numero);
        for (int i : {20, 21, 22, 27}) p.campos.erase(i);
        if (!escribe_cabecera(bd, numero, p, {})) {
            r.documentos.clear();
            r.rechazo = texto_numero_existe();
            return r;
        }
        std::vector<LineaDocVentas> lineas(1);
        lineas[0].descripcion = QStringLiteral("Referencia: ") + articulo;
        QVariantList v = notas;
        v << articulo;
        auto ls = bd.OpenRecordset(QStringLiteral("SELECT * FROM [Lineas Albaranes de Venta] WHERE [Numero] IN (%1) "
                                                  "AND COALESCE([Articulo], '') = ? ORDER BY [Numero], [Linea]")
                                       .arg(marcas(f.albaranes.size())),
                                   TipoRecordset::Dinamico, v);
        for (; !ls->Eof(); ls->MoveNext()) {
            const LineaDocVentas origen = linea_de_registro(*ls);
            LineaDocVentas l;
            l.articulo = QStringLiteral("Alb. ") + QString::number(ls->valor(QStringLiteral("Numero")).toInt());
            l.descripcion = origen.descripcion;
            l.coste = origen.coste;
            l.cantidad = origen.cantidad;
            l.precio = origen.precio;
            l.descuento = origen.descuento;
            l.iva = origen.iva;
            l.re = origen.re;
            lineas.push_back(std::move(l));
        }
        ls.reset();
        inserta_lineas(bd, tabla_lineas_, numero, lineas);
        if (fallo_prueba_) fallo_prueba_();
        escribe_recibos(bd, numero, p, 0, true);
        SelloHashDocumento(tipo_.nombre, numero, true);
        r.documentos.push_back(numero);
    }
    tr.confirma();
    return r;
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
