#include "documents/servicio/SaldoFacturas.h"

#include "core/base/CatalogoDocumentos.h"
#include "core/base/Reloj.h"
#include "core/data/BaseDatos.h"
#include "core/data/ModBasedatos.h"
#include "core/data/NumeracionVencimientos.h"
#include "core/data/Recordset.h"
#include "core/text/Formato.h"
#include "core/text/FormatoImporte.h"
#include "documents/servicio/CobrosDocumento.h"
#include "documents/servicio/EscritorVencimientos.h"
#include "documents/emision/RegistrosEmitidos.h"
#include "documents/servicio/ServicioDocumentos.h"
#include "documents/totales/AmbitoEmpresa.h"
#include "documents/totales/CalculoTotales.h"
#include "documents/totales/FacturasVigentes.h"
#include "documents/totales/RepartoVencimientos.h"
#include "documents/totales/TotalesNombrados.h"

#include <QJsonDocument>
#include <QJsonObject>

#include <algorithm>
#include <set>

namespace tarnex {

namespace {

const QString kSaldados = QStringLiteral("Vencimientos Saldados");
// The origin recorded for a due the settlement itself made (what a cut of the invoice's dues gave
// back): undone, it goes.
constexpr qint32 kHecho = -1;

struct Debido {
    qint32 numero;
    Importe importe;  // as stored (a sales credit's dues negative)
    QString estado;
    QVariant fecha;
};

// The columns of a dues table the settlement reads and writes.
struct TablaDues {
    QString tabla, clave, fecha_pago;
    bool rectificativa = false;  // rows marked by the kind they belong to
};

std::optional<TablaDues> tabla_llamada(BaseDatos& bd, const QString& tabla) {
    if (tabla.isEmpty() || !bd.existe_tabla(tabla)) return std::nullopt;
    const DefTabla def = bd.definicion_tabla(tabla);
    TablaDues t{tabla, def.campo_clave(), {}, def.posicion_campo(QStringLiteral("Rectificativa")) >= 0};
    if (t.clave.isEmpty()) t.clave = QStringLiteral("Numero");
    for (const char* c : {"Fecha Pago", "Fecha Cobro"})
        if (t.fecha_pago.isEmpty() && def.posicion_campo(QString::fromLatin1(c)) >= 0) t.fecha_pago = QString::fromLatin1(c);
    return t;
}

std::optional<TablaDues> tabla_de(BaseDatos& bd, const ClaseDocumento& clase) {
    return tabla_llamada(bd, clase.tabla_vencimientos);
}

// The agent's payments of a sales invoice's commission, which name it in `Factura`.
std::optional<TablaDues> tabla_comisiones(BaseDatos& bd, const ClaseDocumento& clase) {
    if (clase.nombre != documentos::FacturasVenta) return std::nullopt;
    const QString tabla = QStringLiteral("Pagos a Representantes");
    if (!bd.existe_tabla(tabla) || bd.definicion_tabla(tabla).posicion_campo(QStringLiteral("Factura")) < 0)
        return std::nullopt;
    return tabla_llamada(bd, tabla);
}

std::vector<Debido> dues_de(BaseDatos& bd, const TablaDues& t, qint32 documento, bool rectificativa, bool solo_debidos) {
    std::vector<Debido> r;
    QString sql = QStringLiteral("SELECT %1, [Importe], COALESCE([Estado], ''), %2 FROM %3 WHERE [Factura] = ?")
                      .arg(cita_identificador(t.clave),
                           t.fecha_pago.isEmpty() ? QStringLiteral("NULL") : cita_identificador(t.fecha_pago),
                           cita_identificador(t.tabla));
    QVariantList p{documento};
    if (t.rectificativa) {
        sql += QStringLiteral(" AND (COALESCE([Rectificativa], 0) <> 0) = ?");
        p << rectificativa;
    }
    if (solo_debidos) sql += QStringLiteral(" AND COALESCE([Estado], '') <> 'Pagado'");
    sql += QStringLiteral(" ORDER BY [Orden], %1").arg(cita_identificador(t.clave));
    auto rs = bd.OpenRecordset(sql, TipoRecordset::Dinamico, p);
    for (; !rs->Eof(); rs->MoveNext())
        r.push_back({rs->valor(0).toInt(), a_importe(rs->valor(1).isNull() ? 0.0 : rs->valor(1).toDouble(), 4),
                     rs->valor(2).toString(), rs->valor(3)});
    return r;
}

bool con_columna(BaseDatos& bd, const QString& tabla, const QString& columna) {
    return bd.existe_tabla(tabla) && bd.definicion_tabla(tabla).posicion_campo(columna) >= 0;
}

// One change of the settlement: the due as it was and as the settlement left it (its amount and
// the payment day it wrote), so that only what still reads so is given back.
void anota(BaseDatos& bd, const TablaDues& t, qint32 vencimiento, qint32 abono, qint32 origen, const Debido& antes,
           const Importe& deja, const QVariant& fecha_deja) {
    if (!bd.existe_tabla(kSaldados)) return;
    if (!con_columna(bd, kSaldados, QStringLiteral("FechaSaldo"))) {
        bd.Execute(QStringLiteral("INSERT INTO [Vencimientos Saldados] ([Tabla], [Vencimiento], [Abono], [Origen], [Estado], "
                                  "[Fecha]) VALUES (?, ?, ?, ?, ?, ?)"),
                   {t.tabla, vencimiento, abono, origen, antes.estado, antes.fecha});
        return;
    }
    bd.Execute(QStringLiteral("INSERT INTO [Vencimientos Saldados] ([Tabla], [Vencimiento], [Abono], [Origen], [Estado], "
                              "[Fecha], [Importe], [FechaSaldo]) VALUES (?, ?, ?, ?, ?, ?, ?, ?)"),
               {t.tabla, vencimiento, abono, origen, antes.estado, antes.fecha, deja.a_doble(), fecha_deja});
}

QString tabla_cabecera(const ClaseDocumento& c) { return cita_identificador(c.tabla_cabecera()); }

int formato_de(BaseDatos& bd, const ClaseDocumento& clase, qint32 numero) {
    int moneda = 0;
    if (bd.definicion_tabla(clase.tabla_cabecera()).posicion_campo(QStringLiteral("Moneda")) >= 0)
        moneda = bd.valor_consulta(QStringLiteral("SELECT [Moneda] FROM %1 WHERE [Numero] = ?")
                                       .arg(cita_identificador(clase.tabla_cabecera())),
                                   {numero})
                     .toInt();
    return formato_vencimiento(moneda_o_principal(moneda));
}

int moneda_de(BaseDatos& bd, const ClaseDocumento& clase, qint32 numero) {
    if (bd.definicion_tabla(clase.tabla_cabecera()).posicion_campo(QStringLiteral("Moneda")) < 0) return moneda_o_principal(0);
    return moneda_o_principal(bd.valor_consulta(QStringLiteral("SELECT [Moneda] FROM %1 WHERE [Numero] = ?")
                                                    .arg(cita_identificador(clase.tabla_cabecera())),
                                                {numero})
                                  .toInt());
}

}  // namespace

namespace {

// An amount of currency `de` in currency `a`, at the decimals of its dues there.
Importe en_moneda_dues(const Importe& i, int de, int a) {
    return de == a ? i
                   : importe_en_moneda(i, static_cast<qint16>(de), static_cast<qint16>(a))
                         .redondeado(decimales_formato(formato_vencimiento(a)));
}

// What the invoice's own dues were cut below its own total (a credit taken off a pending receipt
// by hand), in its currency and with no sign; nothing when they reach it, or when it has no dues.
Importe corte_de(BaseDatos& bd, const TablaDues& t, qint32 numero, const CuentaFactura& c) {
    const std::vector<Debido> todos = dues_de(bd, t, numero, false, false);
    if (todos.empty()) return {};
    Importe suma;
    for (const Debido& d : todos) suma += d.importe;
    const Importe total = c.total().redondeado(decimales_formato(formato_vencimiento(c.moneda)));
    const Importe corte = total.signo() < 0 ? suma - total : total - suma;
    return corte.signo() > 0 ? corte : Importe();
}

// A new due «Pagado» on `dia` of `importe`: the row of `plantilla` copied under the table's next
// number, after the other dues of the document `de` (a credit's when `rectificativa`).
qint32 nuevo_pagado(BaseDatos& bd, const TablaDues& t, qint32 plantilla, qint32 de, bool rectificativa,
                    const Importe& importe, const QVariant& dia) {
    QVariantMap fila;
    {
        auto rs = bd.OpenRecordset(QStringLiteral("SELECT * FROM %1 WHERE %2 = ?")
                                       .arg(cita_identificador(t.tabla), cita_identificador(t.clave)),
                                   TipoRecordset::Dinamico, {plantilla});
        for (int i = 0; i < rs->Campos(); ++i) fila.insert(rs->Campo(i).Nombre, rs->valor(i));
    }
    fila.remove(QStringLiteral("hash"));
    const qint32 numero = numero_vencimiento_siguiente(bd, t.tabla);
    fila[t.clave] = numero;
    fila[QStringLiteral("Orden")] =
        bd.valor_consulta(QStringLiteral("SELECT COALESCE(MAX([Orden]), 0) + 1 FROM %1 WHERE [Factura] = ? AND "
                                         "(COALESCE([Rectificativa], 0) <> 0) = ?")
                              .arg(cita_identificador(t.tabla)),
                          {de, rectificativa});
    fila[QStringLiteral("Importe")] = importe.a_doble();
    fila[QStringLiteral("Estado")] = QStringLiteral("Pagado");
    if (!t.fecha_pago.isEmpty()) fila[t.fecha_pago] = dia;
    guarda_vencimiento(bd, t.tabla, fila, true);
    return numero;
}

// The invoice's dues as its live credits leave them, each change recorded under the credit it
// was made for (the invoice's own under the first). Credited whole (`entera`), its pending dues
// not in a bank file and those of what raises it are settled, and as much of the dues that give
// back with them; else only a cut of its own dues below its total is settled, against the dues
// its credits give back. `sin_saldar` takes what of the cut found nothing to settle.
SaldoFactura salda(BaseDatos& bd, const ClaseDocumento& factura, qint32 numero, const CuentaFactura& c, bool entera,
                   Importe* sin_saldar = nullptr) {
    SaldoFactura s;
    s.compra = factura.es_compra();
    const std::optional<TablaDues> t = tabla_de(bd, factura);
    if (!t || !t->rectificativa) return s;
    s.formato = formato_de(bd, factura, numero);
    std::vector<Debido> debe = dues_de(bd, *t, numero, false, true);
    if (t->tabla == QLatin1String("Recibos de Clientes")) {
        std::vector<qint32> n;
        for (const Debido& d : debe) n.push_back(d.numero);
        s.en_banco = recibos_en_banco(bd, n);
        std::erase_if(debe, [&](const Debido& d) {
            return std::any_of(s.en_banco.begin(), s.en_banco.end(), [&](const ReciboEnBanco& b) { return b.numero == d.numero; });
        });
    }
    // What is still owed of the invoice, with its sign: a due of the invoice's own that gives a cent
    // back (what its notes were paid past its total) lowers it.
    Importe saldo;
    for (const Debido& d : debe) saldo += d.importe;
    for (const Debido& d : dues_de(bd, *t, numero, false, false))
        if (d.estado == QLatin1String("Pagado")) s.pagado += d.importe;
    if (c.abonos.empty()) return s;
    const QVariant dia = hoy();
    std::vector<CambioVencimiento> pagado{{QStringLiteral("Estado"), QStringLiteral("Pagado")}};
    if (!t->fecha_pago.isEmpty()) pagado.push_back({t->fecha_pago, dia});
    const QVariant fecha_pagado = t->fecha_pago.isEmpty() ? QVariant() : dia;
    const auto marca = [&](const Debido& d, qint32 abono) {
        anota(bd, *t, d.numero, abono, 0, d, d.importe, fecha_pagado);
        cambia_vencimientos(bd, t->tabla, {d.numero}, pagado);
    };
    const int moneda = c.moneda;
    const ClaseDocumento* rectificativa = clase_rectificativa_de(factura);
    // A due of a credit gives back when it goes the other way from the invoice's (a sales credit's
    // are stored with the sign reversed, so it is one of the invoice's sign); a raise's owes more.
    const bool negados = rectificativa && rectificativa->vencimientos == Vencimientos::Cobros;
    const int signo_factura = c.total().signo() < 0 ? -1 : 1;
    const auto devuelve = [&](const Debido& d) { return d.importe.signo() * (negados ? -1 : 1) == signo_factura; };
    // What the invoice's side owes, to be settled by what its credits give back.
    Importe hasta;
    if (entera) {
        for (const Debido& d : debe) marca(d, c.abonos.front());
        s.saldado = saldo;
        hasta += saldo.abs();
        for (const qint32 abono : c.abonos) {
            const int suya = rectificativa ? moneda_de(bd, *rectificativa, abono) : moneda;
            for (const Debido& d : dues_de(bd, *t, abono, true, true))
                if (!devuelve(d)) {
                    marca(d, abono);
                    hasta += en_moneda_dues(d.importe.abs(), suya, moneda);
                }
        }
    }
    // The dues that give back settled up to `hasta`, in the order they fall due. An invoice of a
    // negative total (a return) owes the other way: its credit's dues are settled all the same.
    // A credit in the other currency settles what the invoice owed in its own (its dues' decimals).
    const auto salda_hasta = [&](Importe debe_factura) {
        for (const qint32 abono : c.abonos) {
            if (debe_factura.es_cero()) break;
            const int suya = rectificativa ? moneda_de(bd, *rectificativa, abono) : moneda;
            Importe queda_saldo = en_moneda_dues(debe_factura, moneda, suya);
            const Importe tenia = queda_saldo;
            for (const Debido& d : dues_de(bd, *t, abono, true, true)) {
                if (queda_saldo.es_cero()) break;
                if (!devuelve(d)) continue;
                const Importe a = d.importe.abs();
                if (a <= queda_saldo) {
                    marca(d, abono);
                    queda_saldo -= a;
                    continue;
                }
                // Split: the part settled is a due «Pagado» of its own, after the others.
                const bool negativo = d.importe.signo() < 0;
                const Importe queda = a - queda_saldo;
                anota(bd, *t, d.numero, abono, 0, d, negativo ? -queda : queda, d.fecha);
                cambia_vencimientos(bd, t->tabla, {d.numero}, {{QStringLiteral("Importe"), (negativo ? -queda : queda).a_doble()}});
                const qint32 parte =
                    nuevo_pagado(bd, *t, d.numero, abono, true, negativo ? -queda_saldo : queda_saldo, dia);
                anota(bd, *t, parte, abono, d.numero, d, negativo ? -queda_saldo : queda_saldo, fecha_pagado);
                queda_saldo = Importe();
            }
            // In the other currency the conversion may leave a remainder worth nothing in the
            // invoice's: it was given back with the rest.
            if (entera && suya != moneda && queda_saldo.es_cero()) {
                std::vector<Debido> resto = dues_de(bd, *t, abono, true, true);
                std::erase_if(resto, [&](const Debido& d) { return !devuelve(d); });
                Importe suma_resto;
                for (const Debido& d : resto) suma_resto += d.importe;
                if (en_moneda_dues(suma_resto.abs(), suya, moneda).es_cero())
                    for (const Debido& d : resto) marca(d, abono);
            }
            // What this credit took, back in the invoice's currency; all of it once nothing is left.
            debe_factura = queda_saldo.es_cero() ? Importe()
                                                 : debe_factura - en_moneda_dues(tenia - queda_saldo, suya, moneda);
            if (debe_factura.signo() < 0) debe_factura = Importe();
        }
        return debe_factura;
    };
    // A cut of the invoice's own dues is what its credits gave back on them: as much as their dues
    // settle, written beside the cut due as a due «Pagado» of the invoice, so that its dues come to
    // its total as its paper says, and settled as a whole credit's are.
    const Importe corte = corte_de(bd, *t, numero, c);
    const Importe resto_corte = salda_hasta(corte);
    if (sin_saldar) *sin_saldar = resto_corte;
    if (const Importe saldado = corte - resto_corte; !saldado.es_cero()) {
        const Importe importe = signo_factura < 0 ? -saldado : saldado;
        // It brings the invoice's dues to its total, past what is left of it to collect.
        const SaldoDeAbonos propio;
        const qint32 hecho = nuevo_pagado(bd, *t, dues_de(bd, *t, numero, false, false).back().numero, numero, false, importe, dia);
        anota(bd, *t, hecho, c.abonos.front(), kHecho, {hecho, importe, QStringLiteral("Pagado"), QVariant()}, importe,
              fecha_pagado);
    }
    (void)salda_hasta(hasta);
    // Halves of its goods whose rounding gives back a little more than the invoice came to: that
    // little is given back with the rest, and what was paid is what is owed back.
    if (entera && !c.cifras.holgura.es_cero() && !c.cifras.otra_moneda) {
        Importe por_devolver;
        for (const qint32 abono : c.abonos) {
            const int suya = rectificativa ? moneda_de(bd, *rectificativa, abono) : moneda;
            for (const Debido& d : dues_de(bd, *t, abono, true, true))
                if (devuelve(d)) por_devolver += en_moneda_dues(d.importe.abs(), suya, moneda);
        }
        const Importe de_mas = por_devolver - s.pagado.abs();
        if (de_mas.signo() > 0 && de_mas <= c.cifras.holgura) (void)salda_hasta(de_mas);
    }
    return s;
}

}  // namespace

void deshace_saldo_abono(BaseDatos& bd, const ClaseDocumento& rectificativa, qint32 abono) {
    if (!bd.existe_tabla(kSaldados)) return;
    const std::optional<TablaDues> t = tabla_de(bd, rectificativa);
    if (!t) return;
    struct Cambio {
        qint32 vencimiento, origen;
        QString estado;
        QVariant fecha, deja, fecha_deja;
    };
    const bool con_deja = con_columna(bd, kSaldados, QStringLiteral("FechaSaldo"));
    std::vector<Cambio> cambios;
    {
        auto rs = bd.OpenRecordset(QStringLiteral("SELECT [Vencimiento], COALESCE([Origen], 0), [Estado], [Fecha], %1 FROM "
                                                  "[Vencimientos Saldados] WHERE [Tabla] = ? AND [Abono] = ? ORDER BY rowid DESC")
                                       .arg(con_deja ? QStringLiteral("[Importe], [FechaSaldo]") : QStringLiteral("NULL, NULL")),
                                   TipoRecordset::Dinamico, {t->tabla, abono});
        for (; !rs->Eof(); rs->MoveNext())
            cambios.push_back({rs->valor(0).toInt(), rs->valor(1).toInt(), rs->valor(2).toString(), rs->valor(3),
                               rs->valor(4), rs->valor(5)});
    }
    struct Leido {
        Importe importe;
        QString estado;
        QVariant fecha;
    };
    const auto lee = [&](qint32 n) -> std::optional<Leido> {
        auto rs = bd.OpenRecordset(QStringLiteral("SELECT [Importe], COALESCE([Estado], ''), %1 FROM %2 WHERE %3 = ?")
                                       .arg(t->fecha_pago.isEmpty() ? QStringLiteral("NULL") : cita_identificador(t->fecha_pago),
                                            cita_identificador(t->tabla), cita_identificador(t->clave)),
                                   TipoRecordset::Dinamico, {n});
        if (rs->Eof()) return std::nullopt;
        return Leido{a_importe(rs->valor(0).isNull() ? 0.0 : rs->valor(0).toDouble(), 4), rs->valor(1).toString(),
                     rs->valor(2)};
    };
    const auto mismo_dia = [](const QVariant& a, const QVariant& b) {
        if (a.isNull() || b.isNull()) return a.isNull() == b.isNull();
        return a.toDate() == b.toDate();
    };
    // Reads as the settlement left it: the amount it left and, for a due it settled, «Pagado» on
    // the day it wrote. Rows recorded before these were kept are judged on their state alone.
    const auto como_dejado = [&](const Cambio& c, const Leido& l, bool pagado) {
        if (pagado && l.estado != QLatin1String("Pagado")) return false;
        if (!c.deja.isValid() || c.deja.isNull()) return true;
        if (l.importe != a_importe(c.deja.toDouble(), 4)) return false;
        return !pagado || mismo_dia(l.fecha, c.fecha_deja);
    };
    std::set<qint32> partidos;  // the dues a part was split off
    for (const Cambio& c : cambios)
        if (c.origen > 0) partidos.insert(c.origen);
    // Last change first: a split part goes back into its due before that due's state is restored.
    for (const Cambio& c : cambios) {
        // A due the settlement made goes, unless the user changed it since.
        if (c.origen == kHecho) {
            if (const std::optional<Leido> l = lee(c.vencimiento); l && como_dejado(c, *l, true))
                elimina_vencimiento(bd, t->tabla, c.vencimiento);
            continue;
        }
        if (c.origen != 0) {
            const std::optional<Leido> parte = lee(c.vencimiento);
            const std::optional<Leido> origen = lee(c.origen);
            if (!parte || !origen || !como_dejado(c, *parte, true)) continue;
            // The due it came from must still hold what the split left it.
            const auto o = std::find_if(cambios.begin(), cambios.end(),
                                        [&](const Cambio& x) { return x.origen == 0 && x.vencimiento == c.origen; });
            if (o != cambios.end() && !como_dejado(*o, *origen, false)) continue;
            cambia_vencimientos(bd, t->tabla, {c.origen}, {{QStringLiteral("Importe"), (origen->importe + parte->importe).a_doble()}});
            elimina_vencimiento(bd, t->tabla, c.vencimiento);
            continue;
        }
        // A split due's state was not touched: its part went back, or it is the user's now.
        if (partidos.count(c.vencimiento)) continue;
        // Only what still reads as the settlement left it: a due changed since is the user's.
        const std::optional<Leido> l = lee(c.vencimiento);
        if (!l || !como_dejado(c, *l, true)) continue;
        std::vector<CambioVencimiento> antes{{QStringLiteral("Estado"), c.estado}};
        if (!t->fecha_pago.isEmpty()) antes.push_back({t->fecha_pago, c.fecha});
        cambia_vencimientos(bd, t->tabla, {c.vencimiento}, antes);
    }
    bd.Execute(QStringLiteral("DELETE FROM [Vencimientos Saldados] WHERE [Tabla] = ? AND [Abono] = ?"), {t->tabla, abono});
}

const ClaseDocumento* clase_abonada(const ClaseDocumento& rectificativa) { return clase_abonada_de(rectificativa); }

namespace {

// Only invoices are credited: a note shares the flag but never a credit's `facOriginal`.
const ClaseDocumento* clase_abonos(const ClaseDocumento& factura) { return clase_rectificativa_de(factura); }

// The credits naming the invoice, in their order (by date, then number), each with whether it
// corrects by substitution: those that stand (not cancelled and, in a company that issues into
// series, issued: a draft settles nothing), with `tambien` among them whatever it is; every one
// when `todas`.
std::vector<AbonoDeFactura> abonos_de(BaseDatos& bd, const ClaseDocumento& abonos, qint32 numero, bool todas,
                                      std::optional<qint32> tambien = std::nullopt, bool borradores = false) {
    std::vector<AbonoDeFactura> r;
    if (!con_columna(bd, abonos.tabla_cabecera(), QStringLiteral("facOriginal"))) return r;
    const bool con_tipo = con_columna(bd, abonos.tabla_cabecera(), QStringLiteral("TipoRectificacion"));
    QString cuales;
    QVariantList p{numero};
    if (!todas) {
        const QString tabla = abonos.tabla_cabecera();
        const QString en_pie =
            ServicioDocumentos::condicion_no_anulada(bd, tabla) + (borradores ? QString() : condicion_emitida(bd, tabla));
        if (!en_pie.isEmpty()) {
            cuales = QStringLiteral(" AND ((1 = 1%1)%2)").arg(en_pie, tambien ? QStringLiteral(" OR [Numero] = ?") : QString());
            if (tambien) p << *tambien;
        }
    }
    auto rs = bd.OpenRecordset(QStringLiteral("SELECT [Numero], %1 FROM %2 WHERE [facOriginal] = ?%3 ORDER BY [Fecha], [Numero]")
                                   .arg(con_tipo ? QStringLiteral("UPPER(TRIM(COALESCE([TipoRectificacion], ''))) = 'S'")
                                                 : QStringLiteral("0"),
                                        tabla_cabecera(abonos), cuales),
                               TipoRecordset::Dinamico, p);
    for (; !rs->Eof(); rs->MoveNext()) r.push_back({rs->valor(0).toInt(), rs->valor(1).toInt() != 0});
    return r;
}

int motivo_anulada(BaseDatos& bd, const ClaseDocumento& c, qint32 numero) {
    if (!con_columna(bd, c.tabla_cabecera(), QStringLiteral("Anulada"))) return 0;
    return bd.valor_consulta(QStringLiteral("SELECT COALESCE(CAST([Anulada] AS INTEGER), 0) FROM %1 WHERE [Numero] = ?")
                                 .arg(tabla_cabecera(c)),
                             {numero})
        .toInt();
}

QString texto_importe(const Importe& i, int moneda) { return formatea(i, formato_vencimiento(moneda)); }

const QString kAnulados = QStringLiteral("Vencimientos Anulados");

// A due a TicketBAI cancellation takes away, kept whole until the agency takes the cancellation:
// refused, the invoice is owed as the agency holds it, and the due comes back.
void guarda_anulado(BaseDatos& bd, const TablaDues& t, const ClaseDocumento& clase, qint32 numero, qint32 vencimiento) {
    const int motivo = motivo_anulada(bd, clase, numero);
    if (!bd.existe_tabla(kAnulados) || (motivo != AnuladaTbai && motivo != AnuladaVerifactu)) return;
    QVariantMap fila;
    {
        auto rs = bd.OpenRecordset(QStringLiteral("SELECT * FROM %1 WHERE %2 = ?")
                                       .arg(cita_identificador(t.tabla), cita_identificador(t.clave)),
                                   TipoRecordset::Dinamico, {vencimiento});
        if (rs->Eof()) return;
        for (int i = 0; i < rs->Campos(); ++i) {
            const QString nombre = rs->Campo(i).Nombre;
            if (nombre.compare(QLatin1String("hash"), Qt::CaseInsensitive) == 0) continue;
            QVariant v = rs->valor(i);
            if (v.typeId() == QMetaType::QDate) v = v.toDate().toString(Qt::ISODate);
            else if (v.typeId() == QMetaType::QDateTime) v = v.toDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
            fila.insert(nombre, v);
        }
    }
    bd.Execute(QStringLiteral("INSERT INTO [Vencimientos Anulados] ([Tabla], [Factura], [Rectificativa], [Vencimiento], "
                              "[Fila]) VALUES (?, ?, ?, ?, ?)"),
               {t.tabla, numero, clase.rectificativa, vencimiento,
                QString::fromUtf8(QJsonDocument(QJsonObject::fromVariantMap(fila)).toJson(QJsonDocument::Compact))});
}

}  // namespace

namespace {

// The dues tables a cancellation takes rows of: the invoice's own, and its agent's payments.
std::vector<TablaDues> tablas_anuladas(BaseDatos& bd, const ClaseDocumento& clase) {
    std::vector<TablaDues> r;
    if (!bd.existe_tabla(kAnulados)) return r;
    if (std::optional<TablaDues> t = tabla_de(bd, clase)) r.push_back(std::move(*t));
    if (std::optional<TablaDues> t = tabla_comisiones(bd, clase)) r.push_back(std::move(*t));
    return r;
}

}  // namespace

int repone_vencimientos_anulados(BaseDatos& bd, const ClaseDocumento& clase, qint32 numero) {
    int repuestos = 0;
    for (const TablaDues& t : tablas_anuladas(bd, clase)) {
        std::vector<QVariantMap> filas;
        {
            auto rs = bd.OpenRecordset(QStringLiteral("SELECT [Fila] FROM [Vencimientos Anulados] WHERE [Tabla] = ? AND "
                                                      "[Factura] = ? AND COALESCE([Rectificativa], 0) = ? ORDER BY rowid"),
                                       TipoRecordset::Dinamico, {t.tabla, numero, clase.rectificativa});
            for (; !rs->Eof(); rs->MoveNext())
                filas.push_back(QJsonDocument::fromJson(rs->valor(0).toString().toUtf8()).object().toVariantMap());
        }
        for (const QVariantMap& fila : filas)
            if (repone_vencimiento(bd, t.tabla, fila)) ++repuestos;
    }
    olvida_vencimientos_anulados(bd, clase, numero);
    // A credit whose cancellation the agency refused credits its invoice again.
    if (clase.rectificativa)
        if (const std::optional<qint32> f = factura_de_abono(bd, clase, numero))
            (void)reajusta_saldo_factura(bd, *clase_abonada(clase), *f);
    return repuestos;
}

void olvida_vencimientos_anulados(BaseDatos& bd, const ClaseDocumento& clase, qint32 numero) {
    for (const TablaDues& t : tablas_anuladas(bd, clase))
        bd.Execute(QStringLiteral("DELETE FROM [Vencimientos Anulados] WHERE [Tabla] = ? AND [Factura] = ? AND "
                                  "COALESCE([Rectificativa], 0) = ?"),
                   {t.tabla, numero, clase.rectificativa});
}

Importe CuentaFactura::queda() const {
    if (anulada != 0 || abonada_entera()) return Importe();
    return cifras.total().redondeado(decimales_formato(formato_vencimiento(moneda)));
}

Importe CuentaFactura::queda_comision() const {
    if (anulada != 0 || abonada_entera()) return Importe();
    return cifras.comision().redondeado(decimales_formato(formato_vencimiento(moneda)));
}

CuentaFactura cuenta_factura(BaseDatos& bd, const ClaseDocumento& factura, qint32 numero, std::optional<qint32> con_abono,
                             bool con_borradores) {
    CuentaFactura c;
    if (!ServicioDocumentos::numero_existe(bd, factura, numero)) return c;
    c.existe = true;
    c.anulada = motivo_anulada(bd, factura, numero);
    std::vector<AbonoDeFactura> abonos;
    if (const ClaseDocumento* r = clase_abonos(factura)) abonos = abonos_de(bd, *r, numero, false, con_abono, con_borradores);
    for (const AbonoDeFactura& a : abonos) c.abonos.push_back(a.numero);
    // A writer's credits are those that stand on their own (not cancelled, issued where drafts do
    // not count): a cancelled invoice's credits are judged by the writer itself.
    c.cifras = cifras_con_abonos(AmbitoEmpresa(), factura, numero, c.anulada == 0, abonos);
    c.moneda = moneda_o_principal(c.cifras.propio.MonedaDocumento);
    return c;
}

std::vector<AbonoDeFactura> correcciones_de_stock(BaseDatos& bd, const ClaseDocumento& factura, qint32 numero,
                                                  std::optional<qint32> con) {
    const ClaseDocumento* r = clase_abonos(factura);
    return r ? abonos_de(bd, *r, numero, false, con, true) : std::vector<AbonoDeFactura>{};
}

std::optional<qint32> factura_de_abono(BaseDatos& bd, const ClaseDocumento& rectificativa, qint32 abono) {
    const ClaseDocumento* factura = clase_abonada(rectificativa);
    if (!factura || !con_columna(bd, rectificativa.tabla_cabecera(), QStringLiteral("facOriginal"))) return std::nullopt;
    const QVariant original = bd.valor_consulta(
        QStringLiteral("SELECT [facOriginal] FROM %1 WHERE [Numero] = ?").arg(tabla_cabecera(rectificativa)), {abono});
    if (original.isNull() || original.toLongLong() == 0) return std::nullopt;
    if (!ServicioDocumentos::numero_existe(bd, *factura, original.toInt())) return std::nullopt;
    return original.toInt();
}

QString motivo_abono_no_admitido(BaseDatos& bd, const ClaseDocumento& rectificativa, qint32 abono, const QString& pie) {
    // A cancelled credit gives nothing back: it never stands against its invoice.
    if (motivo_anulada(bd, rectificativa, abono) != 0) return {};
    const std::optional<qint32> numero = factura_de_abono(bd, rectificativa, abono);
    if (!numero) return {};
    const ClaseDocumento& factura = *clase_abonada(rectificativa);
    const QString cual = QStringLiteral("La factura nº %1").arg(documento_visto(*numero));
    // The credit judged is among them even as a draft (saved, or about to be issued).
    const CuentaFactura c = cuenta_factura(bd, factura, *numero, abono);
    if (c.anulada != 0)
        return cual + QStringLiteral(" está anulada: no hay nada que rectificar.") + pie;
    if (!c.excede()) return {};
    QStringList otras;
    for (const qint32 a : c.abonos)
        if (a != abono) otras << QStringLiteral("nº %1").arg(documento_visto(a));
    const int signo = c.total().signo() < 0 ? -1 : 1;
    return cual + QStringLiteral(" es de %1 y sus rectificativas la abonarían por %2")
                      .arg(texto_importe(c.total().abs(), c.moneda),
                           texto_importe(signo < 0 ? -c.abonado() : c.abonado(), c.moneda)) +
           (otras.isEmpty() ? QString()
                            : QStringLiteral(" (ya la rectifica%1 %2)")
                                  .arg(otras.size() > 1 ? QStringLiteral("n las") : QStringLiteral(" la"),
                                       otras.join(QStringLiteral(", ")))) +
           QStringLiteral(": se abonaría más de lo que se facturó.") + pie;
}

void deshace_saldos_factura(BaseDatos& bd, const ClaseDocumento& factura, qint32 numero) {
    const ClaseDocumento* abonos = clase_abonos(factura);
    if (!abonos || !bd.existe_tabla(kSaldados)) return;
    // Last credit first: the one that made it whole settled last.
    std::vector<AbonoDeFactura> todos = abonos_de(bd, *abonos, numero, true);
    for (auto i = todos.rbegin(); i != todos.rend(); ++i) deshace_saldo_abono(bd, *abonos, i->numero);
}

void ajusta_vencimientos_abono(BaseDatos& bd, const ClaseDocumento& rectificativa, qint32 abono) {
    const std::optional<TablaDues> t = tabla_de(bd, rectificativa);
    if (!t || !t->rectificativa) return;
    const std::optional<CobrosDocumento> c = cobros_documento(bd, rectificativa, abono);
    if (!c) return;
    // What its dues lack of its total, as they are stored (a sales credit's negated).
    Importe falta = c->negados ? -c->pendiente() : c->pendiente();
    if (falta.es_cero()) return;
    std::vector<Debido> pendientes = dues_de(bd, *t, abono, true, true);
    if (pendientes.empty()) return;
    // A larger credit gives its last pending due more; a smaller one takes it off the last ones,
    // a due brought to nothing going.
    for (auto d = pendientes.rbegin(); d != pendientes.rend() && !falta.es_cero(); ++d) {
        const Importe nuevo = d->importe + falta;
        const bool cruza = !d->importe.es_cero() && nuevo.signo() != 0 && nuevo.signo() != d->importe.signo();
        if (d + 1 == pendientes.rend() || !(cruza || nuevo.es_cero())) {
            if (nuevo.es_cero() && d + 1 != pendientes.rend()) elimina_vencimiento(bd, t->tabla, d->numero);
            else cambia_vencimientos(bd, t->tabla, {d->numero}, {{QStringLiteral("Importe"), nuevo.a_doble()}});
            return;
        }
        falta += d->importe;
        elimina_vencimiento(bd, t->tabla, d->numero);
    }
}

namespace {
thread_local int dues_del_documento = 0;
}  // namespace

DuesDelDocumento::DuesDelDocumento() { ++dues_del_documento; }
DuesDelDocumento::~DuesDelDocumento() { --dues_del_documento; }
bool DuesDelDocumento::activo() { return dues_del_documento > 0; }

namespace {

// Every settlement of the invoice's credits given back, then made again as they now leave it: a
// substitution's dues brought to what it changes of what the corrections before it left, then
// the invoice credited whole settled, or a cut of its dues settled against its credits' dues.
// Gives the whole settlement when there was one; `sin_saldar` takes what of a cut found nothing.
std::optional<SaldoFactura> reajusta(BaseDatos& bd, const ClaseDocumento& factura, qint32 numero,
                                     Importe* sin_saldar) {
    const ClaseDocumento* abonos = clase_abonos(factura);
    if (!abonos || !ServicioDocumentos::numero_existe(bd, factura, numero)) return std::nullopt;
    const DuesDelDocumento propios;
    deshace_saldos_factura(bd, factura, numero);
    const CuentaFactura c = cuenta_factura(bd, factura, numero);
    if (c.anulada != 0 || c.abonos.empty()) return std::nullopt;
    for (const AbonoVigente& a : c.cifras.abonos)
        if (a.sustitucion) ajusta_vencimientos_abono(bd, *abonos, a.numero);
    const bool entera = c.abonada_entera();
    SaldoFactura s = salda(bd, factura, numero, c, entera, sin_saldar);
    if (!entera) return std::nullopt;
    return s;
}

}  // namespace

std::optional<SaldoFactura> reajusta_saldo_factura(BaseDatos& bd, const ClaseDocumento& factura, qint32 numero) {
    return reajusta(bd, factura, numero, nullptr);
}

void salda_corte_factura(BaseDatos& bd, const ClaseDocumento& factura, qint32 numero, bool tenia_dues) {
    const std::optional<TablaDues> t = tabla_de(bd, factura);
    if (!t) return;
    const QString uno = palabra_vencimiento(t->tabla);
    const auto lista_abonos = [&](const std::vector<qint32>& numeros) {
        QStringList r;
        for (const qint32 a : numeros) r << QStringLiteral("nº ") + documento_visto(a);
        return r;
    };
    // Its last due gone, what its credits give back would be settled against nothing.
    if (tenia_dues && dues_de(bd, *t, numero, false, false).empty()) {
        const CuentaFactura c = cuenta_factura(bd, factura, numero);
        if (c.anulada == 0 && !c.abonos.empty())
            throw CobrosBajoAbonos(QStringLiteral("No se ha eliminado el %1: es el último de la factura nº %2, que "
                                                  "rectifica%3 %4. Para descontar en él lo que devuelve%3, rebaje su "
                                                  "importe en lugar de eliminarlo.")
                                       .arg(uno, documento_visto(numero),
                                            c.abonos.size() > 1 ? QStringLiteral("n las rectificativas")
                                                                : QStringLiteral(" la rectificativa"),
                                            lista_abonos(c.abonos).join(QStringLiteral(", "))));
    }
    Importe sin_saldar;
    (void)reajusta(bd, factura, numero, &sin_saldar);
    const CuentaFactura c = cuenta_factura(bd, factura, numero);
    const int decimales = decimales_formato(formato_vencimiento(c.moneda));
    if (c.anulada != 0 || c.abonos.empty() || sin_saldar.redondeado(decimales).es_cero()) return;
    Importe suma;
    for (const Debido& d : dues_de(bd, *t, numero, false, false)) suma += d.importe;
    const QStringList abonos = lista_abonos(c.abonos);
    throw CobrosBajoAbonos(
        QStringLiteral("No se ha guardado el %1: la factura nº %2 es de %3 y sus %1s sumarían %4. Rebajar un %1 descuenta "
                       "en él lo que devuelve una rectificativa, y así quedaría rebajado %5 más de lo que su%6 "
                       "rectificativa%6 (%7) tiene%8 aún por devolver: se devolvería dos veces lo mismo. Lo que queda de "
                       "la factura es %9.")
            .arg(uno, documento_visto(numero), texto_importe(c.total(), c.moneda), texto_importe(suma, c.moneda),
                 texto_importe(sin_saldar, c.moneda), abonos.size() > 1 ? QStringLiteral("s") : QString(),
                 abonos.join(QStringLiteral(", ")), abonos.size() > 1 ? QStringLiteral("n") : QString(),
                 texto_importe(c.queda(), c.moneda)));
}

std::optional<SaldoFactura> salda_rectificativa(BaseDatos& bd, const ClaseDocumento& rectificativa, qint32 abono) {
    const std::optional<qint32> factura = factura_de_abono(bd, rectificativa, abono);
    if (!factura) return std::nullopt;
    return reajusta_saldo_factura(bd, *clase_abonada(rectificativa), *factura);
}

SaldoFactura anula_vencimientos_factura(BaseDatos& bd, const ClaseDocumento& clase, qint32 numero) {
    const DuesDelDocumento propios;
    SaldoFactura s;
    s.compra = clase.es_compra();
    // A credit that should never have existed settles nothing: what its invoice's credits settled
    // is given back, and settled again only if the others still credit it whole.
    const std::optional<qint32> abonada = clase.rectificativa ? factura_de_abono(bd, clase, numero) : std::nullopt;
    if (abonada) deshace_saldos_factura(bd, *clase_abonada(clase), *abonada);
    else if (clase.rectificativa) deshace_saldo_abono(bd, clase, numero);
    const std::optional<TablaDues> t = tabla_de(bd, clase);
    if (t) {
        s.formato = formato_de(bd, clase, numero);
        std::vector<Debido> debe;
        for (Debido& d : dues_de(bd, *t, numero, clase.rectificativa, false)) {
            if (d.estado == QLatin1String("Pagado")) s.pagado += d.importe;
            else debe.push_back(std::move(d));
        }
        if (t->tabla == QLatin1String("Recibos de Clientes")) {
            std::vector<qint32> n;
            for (const Debido& d : debe) n.push_back(d.numero);
            s.en_banco = recibos_en_banco(bd, n);
        }
        for (const Debido& d : debe) {
            if (std::any_of(s.en_banco.begin(), s.en_banco.end(), [&](const ReciboEnBanco& b) { return b.numero == d.numero; }))
                continue;
            s.saldado += d.importe;
            guarda_anulado(bd, *t, clase, numero, d.numero);
            elimina_vencimiento(bd, t->tabla, d.numero);
        }
    }
    // Nothing of a cancelled invoice is the agent's commission: what is still to pay the agent
    // goes (kept while an agency may refuse the cancellation), what was paid is owed back.
    if (const std::optional<TablaDues> r = tabla_comisiones(bd, clase)) {
        if (!t) s.formato = formato_de(bd, clase, numero);
        for (const Debido& d : dues_de(bd, *r, numero, false, false)) {
            if (d.estado == QLatin1String("Pagado")) {
                s.comision_pagada += d.importe;
                continue;
            }
            s.comision_quitada += d.importe;
            guarda_anulado(bd, *r, clase, numero, d.numero);
            elimina_vencimiento(bd, r->tabla, d.numero);
        }
    }
    if (abonada) (void)reajusta_saldo_factura(bd, *clase_abonada(clase), *abonada);
    return s;
}

QString texto_rectificar_rectificativa(BaseDatos& bd, const ClaseDocumento& rectificativa, qint32 numero) {
    const std::optional<qint32> factura = factura_de_abono(bd, rectificativa, numero);
    const QString desde = factura ? QStringLiteral("la factura nº %1").arg(documento_visto(*factura))
                                  : QStringLiteral("la factura que rectifica");
    const bool emitida = rectificativa.serie_emitida && TieneSerieEmitida(numero, rectificativa.nombre);
    return QStringLiteral("La factura rectificativa nº %1 ya rectifica %2: una rectificativa no se rectifica a su vez.\n\n"
                          "Si es ella la que está mal, %3 y haga la correcta desde %2.\n"
                          "Si lo que hay que corregir es la factura, haga otra rectificativa desde %2: tendrá en cuenta "
                          "lo que esta ya abona.\n\nNo se ha generado ningún documento.")
        .arg(documento_visto(numero), desde,
             emitida ? QStringLiteral("anúlela (está emitida)") : QStringLiteral("corríjala o elimínela (no está emitida)"));
}

QString texto_saldo_factura(const SaldoFactura& s) {
    QStringList partes;
    if (!s.en_banco.empty()) {
        Importe banco;
        for (const ReciboEnBanco& b : s.en_banco) banco += b.banco;
        partes << QStringLiteral("Estos recibos de la factura los lleva al banco un fichero: el banco cobrará "
                                 "igualmente %1 y habrá que devolvérselos al cliente:\n%2")
                      .arg(formatea(banco, formato::Euros), lista_recibos_en_banco(s.en_banco));
    }
    if (!s.comision_pagada.es_cero())
        partes << QStringLiteral("Ya se pagó al representante %1 de comisión de la factura: el representante debe devolverlo.")
                      .arg(formatea(s.comision_pagada.abs(), s.formato));
    if (!s.pagado.es_cero())
        partes << (s.compra ? QStringLiteral("Ya se pagó al proveedor %1 de la factura: el proveedor debe devolverlo.")
                            : QStringLiteral("El cliente ya pagó %1 de la factura: se le debe devolver."))
                      .arg(formatea(s.pagado.abs(), s.formato));
    return partes.join(QStringLiteral("\n\n"));
}

}  // namespace tarnex
