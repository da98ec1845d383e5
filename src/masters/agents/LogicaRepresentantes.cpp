/*
 * Holds the sales agents' logic without any window: the record's fields, statistics, monthly
 * figures and document lists. The reports take a list of company files, open each in turn and get
 * their rows from one query helper, which also drops cancelled documents; amounts are then looked
 * up document by document. Payments to agents pass through the same path as a kind of their own,
 * under the name of their table. `modo_b` adds sales notes to the figures, and the functions
 * giving headings, formats and values must agree on it and on the order.
 */
#include "masters/agents/LogicaRepresentantes.h"

#include "core/base/CatalogoDocumentos.h"
#include "core/data/BaseDatos.h"
#include "core/data/DocumentosVigentes.h"
#include "core/data/ModBasedatos.h"
#include "core/data/Recordset.h"
#include "core/data/TotalesDocumento.h"
#include "core/text/Formato.h"
#include "core/text/ImporteLetra.h"
#include "core/text/RutinasTexto.h"
#include "core/widgets/AbrirFormulario.h"
#include "masters/common/BaseAnalisis.h"

#include <map>
#include <optional>

namespace tarnex {

namespace {

// Serves both as the table's name and as the kind shown in lists, so comparing a kind with it
// tells payments from documents.
const QString kPagos = QStringLiteral("Pagos a Representantes");
// Entry that stands for all kinds in the document list; it is never looked up as a table.
const QString kTodos = QStringLiteral("[Todos]");

using T = TipoCampoFicha;

// In the order the boxes are typed.
const TablaFicha kCampos = une_campos({
    {{0, "Codigo", T::Largo, 6, "Código:"}, {13, "NIF", T::Texto, 15, "N.I.F:"}, {1, "Nombre", T::Texto, 40, "Nombre:"}},
    campos_direccion(40),
    {campo_email(), {12, "Web", T::Texto, 50, "Web:"},
     CampoFicha{14, "Comision", T::Simple, 6, "% Comisión:"}.con_formato(FormatoCampo::Numero),
     {15, "Antiguedad", T::Fecha, 10, "Antigüedad:"}, {18, "Archivo Imagen", T::Texto, 100, "Archivo Imagen:"},
     {19, "Observaciones", T::Texto, 0, "Observaciones:"}},
    campos_banco(20, false),
    campos_cuenta(24),
    campos_libres(),
});

// The documents and payments that name the agent, in one company file.
struct Fila {
    // The document's number or, for a payment, the value of its table's key.
    qint32 numero;
    QDate fecha;
    // Null for payments, which have no commission rate in this query.
    QVariant comision;
};

// Reads one agent's rows of one kind from one file, highest number first. Both kinds of table are
// brought to the same three columns, so callers need not know which they read. `solo_pagados`
// filters on the Estado column and is passed as true only with payments.
std::vector<Fila> filas_de(BaseAnalisis& base, const QString& tipo, qint32 codigo,
                           const FiltroFechas& filtro, bool solo_pagados) {
    std::vector<Fila> r;
    BaseDatos& bd = base.bd();
    const bool pago = tipo == kPagos;
    const QString tabla = pago ? kPagos : QStringLiteral("Cabecera ") + tipo;
    // A file without this table simply adds no rows.
    if (!bd.existe_tabla(tabla)) return r;
    const QString numero = pago ? clave_tabla(bd, tabla) : QStringLiteral("Numero");
    const QString fecha = pago ? QStringLiteral("Vencimiento") : QStringLiteral("Fecha");
    // The agent's code comes first because its placeholder is the first in the text. The date
    // condition is appended later and gets this same list, so the order of values must keep
    // following that of the placeholders.
    QVariantList p{codigo};
    QString sql = QStringLiteral("SELECT %1, %2, %3 FROM %4 WHERE [Representante] = ?")
                      .arg(cita_identificador(numero), cita_identificador(fecha),
                           pago ? QStringLiteral("NULL") : QStringLiteral("[Comision]"),
                           cita_identificador(tabla));
    if (solo_pagados) sql += QStringLiteral(" AND [Estado] = 'Pagado'");
    // A cancelled invoice earns no commission, and a payment still owed of one is owed by nobody;
    // what was paid to the agent stays paid.
    sql += pago ? condicion_vencimiento_documento_vigente(bd, tabla) : condicion_documento_vigente(bd, tabla);
    sql += condicion_fechas(filtro, fecha, p);
    sql += QStringLiteral(" ORDER BY %1 DESC").arg(cita_identificador(numero));
    auto rs = bd.OpenRecordset(sql, TipoRecordset::Dinamico, p);
    // Avoids moving to the first row of an empty result.
    if (rs->RecordCount() == 0) return r;
    for (rs->MoveFirst(); !rs->Eof(); rs->MoveNext())
        r.push_back({rs->valor(0).toInt(), rs->valor(1).toDate(), rs->valor(2)});
    return r;
}

// As the document counts: with `neto`, an invoice less what its credits give back (the figures
// of invoices alone); without, its own (lists that show the credits too).
double total_de(qint32 numero, const QString& tipo, const QString& fichero, bool neto = true) {
    // A document without a value counts as 0, so one missing amount does not stop a total.
    return importe_documento_vigente(numero, tipo, fichero, QStringLiteral("Total"), neto).value_or(Importe()).a_doble();
}

// Takes the same `neto` choice as `total_de`, so a row's total and commission are on the same
// footing. The own commission comes from a different function from the net one.
double comision_de(qint32 numero, const QString& tipo, const QString& fichero, bool neto = true) {
    // The rows come through the same condition: a document listed counts.
    if (!neto) return importe_comision_documento(numero, tipo, fichero).value_or(Importe()).a_doble();
    return comision_documento_vigente(numero, tipo, fichero).value_or(Importe()).a_doble();
}

// The amount is obtained through a function that deals with currency, not from the raw column, so
// payments can be added to one another.
double pago_de(qint32 numero, const QString& fichero) {
    return importe_registro_en_moneda(numero, kPagos, fichero).value_or(Importe()).a_doble();
}

}  // namespace

// Describes agents to the common masters code: its texts, its reserved code and the tables that
// refer to an agent. The last are what the refusal to delete speaks of.
EntidadMaestro entidad_representantes() {
    EntidadMaestro e;
    // The texts are told apart by position, so the empty strings hold places and must stay;
    // removing one would shift those after it.
    e.textos = {QStringLiteral("Representantes"), QStringLiteral("representante "), QStringLiteral("del "),
                QStringLiteral("un "),            QStringLiteral("el "),            QString(),
                QString(),                        QString(),                        QStringLiteral("nuevo "),
                QStringLiteral("Codigo")};
    e.mensaje_modificado = QStringLiteral(
        "El representante actual ha sufrido modificaciones. ¿Desea guardar los cambios?");
    // Code 0 is protected and, by the next setting, also left out of the list.
    e.codigos_protegidos = {0};
    e.sin_codigo_cero_en_lista = true;
    e.ancho_codigo = 6;
    // Sales documents, payments and clients name their agent; new codes are the highest + 1, so
    // the next agent would inherit them.
    for (const ClaseDocumento& c : catalogo_documentos())
        if (!c.es_compra() && c.documento_de_articulos())
            e.referencias.push_back({c.tabla_cabecera(), QStringLiteral("Representante")});
    // Payments and clients name an agent too but are not sales documents of the catalogue, so the
    // loop above does not bring them.
    e.referencias.push_back({kPagos, QStringLiteral("Representante")});
    e.referencias.push_back({QStringLiteral("Clientes"), QStringLiteral("Representante")});
    e.mensaje_con_referencias =
        QStringLiteral("Imposible eliminar el representante con documentos, pagos o clientes.");
    return e;
}

const TablaFicha& campos_representante() { return kCampos; }

QString texto_comision(double comision) { return formatea(QVariant(comision)); }

// The commission has its own format, and a null one stays blank instead of showing as zero. Other
// fields are written according to their type.
QString texto_campo_representante(const CampoFicha& c, const QVariant& valor) {
    if (c.caja == caja_rep::Comision) return valor.isNull() ? QString() : texto_comision(valor.toDouble());
    return texto_de_campo(c.tipo, valor);
}

QVariant valor_campo_representante(const CampoFicha& c, const QString& texto) { return valor_de_campo(c.tipo, texto); }

QStringList entradas_aplicar_comision() {
    return {QStringLiteral("Total"), QStringLiteral("Base Imponible")};
}

// --- Statistics ----------------------------------------------------------------------------------

QStringList filas_estadisticas_representante(bool modo_b) {
    // These headings pair by position with the values of `estadisticas_representante`: nine rows,
    // or twelve with `modo_b`, whose three extra rows go before the last invoice's. Change both
    // together.
    QStringList r{QStringLiteral("Saldo Actual"), QStringLiteral("Nº Total Facturas"),
                  QStringLiteral("Importe Total Facturas"), QStringLiteral("Importe Comisiones Facturas"),
                  QStringLiteral("Nº Total Pagos"), QStringLiteral("Importe Total Pagos")};
    if (modo_b)
        r << QStringLiteral("Nº Total Notas") << QStringLiteral("Importe Total Notas")
          << QStringLiteral("Importe Comisiones Notas");
    r << QStringLiteral("Fecha Ultima Factura") << QStringLiteral("Importe Ultima Factura")
      << QStringLiteral("Comision Ultima Factura");
    return r;
}

// Adds up the figures over all the files and returns them as text, in the order of the headings.
// Sums are kept as numbers until the end, so rounding for display does not build up.
QStringList estadisticas_representante(qint32 codigo, const FiltroFechas& filtro,
                                       const QStringList& ficheros, bool modo_b) {
    qint64 n_fac = 0, n_pag = 0, n_not = 0;
    double fac = 0, com_fac = 0, pag = 0, nota = 0, com_not = 0;
    // Stays empty until a dated invoice is found. Undated ones still count in the totals. Within a
    // file rows come highest number first, so of two invoices on the same day the higher number is
    // kept.
    std::optional<QDate> ultima;
    double imp_ultima = 0, com_ultima = 0;
    const QString facturas = documentos::FacturasVenta;
    const QString notas = documentos::NotasVenta;
    for (const QString& f : ficheros) {
        BaseAnalisis base(f);
        for (const Fila& m : filas_de(base, facturas, codigo, filtro, false)) {
            ++n_fac;
            fac += total_de(m.numero, facturas, base.fichero());
            com_fac += comision_de(m.numero, facturas, base.fichero());
            // The latest invoice: on equal dates the file read first wins.
            if (!m.fecha.isNull() && (!ultima || m.fecha > *ultima)) {
                ultima = m.fecha;
                imp_ultima = total_de(m.numero, facturas, base.fichero());
                com_ultima = comision_de(m.numero, facturas, base.fichero());
            }
        }
        // Only payments already made reduce the balance; pending ones are left out of both count
        // and sum.
        for (const Fila& m : filas_de(base, kPagos, codigo, filtro, true)) {
            ++n_pag;
            pag += pago_de(m.numero, base.fichero());
        }
        if (modo_b) {
            for (const Fila& m : filas_de(base, notas, codigo, filtro, false)) {
                ++n_not;
                nota += total_de(m.numero, notas, base.fichero());
                com_not += comision_de(m.numero, notas, base.fichero());
            }
        }
    }
    auto cuenta = [](qint64 n) { return formatea(QVariant(n)); };
    auto importe = [](double v) { return texto_importe_monedas(QVariant(v)); };
    // The balance is what the agent has earned less what has been paid. With 120 of commission on
    // invoices, 30 on notes and 100 paid, it shows 50. Without `modo_b` the notes were not read
    // and add 0.
    QStringList v{importe(com_fac + com_not - pag), cuenta(n_fac), importe(fac), importe(com_fac),
                  cuenta(n_pag), importe(pag)};
    if (modo_b) v << cuenta(n_not) << importe(nota) << importe(com_not);
    // Without a dated invoice the three fields are blank, not zero, but still present, so that the
    // rows keep matching their headings.
    v << (ultima ? formatea(*ultima) : QString()) << (ultima ? importe(imp_ultima) : QString())
      << (ultima ? importe(com_ultima) : QString());
    return v;
}

// --- Accumulated figures -----------------------------------------------------------------------

QStringList columnas_acumulados_representante(bool modo_b) {
    // The month comes first and has no entry among the formats: six headings go with five formats,
    // or nine with eight.
    QStringList r{QStringLiteral("Mes y Año"), QStringLiteral("Nº Facturas"), QStringLiteral("Importe Facturas"),
                  QStringLiteral("Comision Facturas"), QStringLiteral("Nº Pagos"), QStringLiteral("Importe Pagos")};
    if (modo_b)
        r << QStringLiteral("Nº Notas Venta") << QStringLiteral("Importe Notas de Venta")
          << QStringLiteral("Comision Notas de Venta");
    return r;
}

// One format per figure, in the order in which `acumulados_representante` fills its columns.
std::vector<FormatoFigura> formatos_acumulados_representante(bool modo_b) {
    using F = FormatoFigura;
    std::vector<F> r{F::Numero, F::Importe, F::Importe, F::Numero, F::Importe};
    if (modo_b) r.insert(r.end(), {F::Numero, F::Importe, F::Importe});
    return r;
}

QStringList datos_grafico_representante(bool modo_b) {
    QStringList r{documentos::FacturasVenta, kPagos};
    if (modo_b) r << documentos::NotasVenta;
    return r;
}

// Groups documents and payments of all files by month, then hands the map over to be turned into
// rows from the first month to the current one. `hoy` is a parameter, so the result does not
// depend on the clock.
std::vector<CifrasMes> acumulados_representante(qint32 codigo, const QStringList& ficheros,
                                                bool modo_b, const QDate& hoy) {
    // Columns: invoices (count, amount, commission), payments (count, amount), notes (count,
    // amount, commission).
    const int columnas = modo_b ? 8 : 5;
    // Keyed by the month's number from `clave_mes`, so the same month in several files falls into
    // one entry.
    std::map<int, std::vector<double>> meses;
    const int actual = clave_mes(hoy);
    int inicio = actual;
    // Reaches to the end of the current month, not just to today: for 10 February 2024 the limit
    // is 29 February 2024.
    const FiltroFechas hasta_hoy{true, QDate(), QDate(hoy.year(), hoy.month(), hoy.daysInMonth())};
    auto mes = [&](const QDate& d) -> std::vector<double>& {
        auto& v = meses[clave_mes(d)];
        // Gives a new month its zeros. The width is eight even when only five columns are
        // reported, so the offsets used below always fit.
        v.resize(8, 0.0);
        return v;
    };
    for (const QString& f : ficheros) {
        BaseAnalisis base(f);
        for (const QString& tipo : modo_b ? QStringList{documentos::FacturasVenta, documentos::NotasVenta}
                                          : QStringList{documentos::FacturasVenta}) {
            // Start of the kind's three columns: invoices fill 0 to 2 and notes 5 to 7, leaving 3
            // and 4 for payments.
            const int o = tipo == documentos::FacturasVenta ? 0 : 5;
            for (const Fila& m : filas_de(base, tipo, codigo, hasta_hoy, false)) {
                // Undated documents count nowhere and never set the first month.
                if (m.fecha.isNull()) continue;
                // Only invoices and notes can move the first month back; the loop over payments
                // leaves it as it is.
                inicio = std::min(inicio, clave_mes(m.fecha));
                auto& v = mes(m.fecha);
                v[o] += 1;
                v[o + 1] += total_de(m.numero, tipo, base.fichero());
                v[o + 2] += comision_de(m.numero, tipo, base.fichero());
            }
        }
        for (const Fila& m : filas_de(base, kPagos, codigo, hasta_hoy, true)) {
            if (m.fecha.isNull()) continue;
            auto& v = mes(m.fecha);
            v[3] += 1;
            v[4] += pago_de(m.numero, base.fichero());
        }
    }
    return cifras_meses(meses, inicio, actual, columnas);
}

// --- Documents -----------------------------------------------------------------------------------

QStringList tipos_documentos_representante(bool modo_b) {
    QStringList r{kTodos,
                  documentos::Presupuestos,
                  documentos::ProForma,
                  documentos::PedidosClientes,
                  documentos::AlbaranesVenta,
                  documentos::FacturasVenta,
                  documentos::RectificativasVenta,
                  kPagos};
    if (modo_b) r << documentos::NotasVenta;
    return r;
}

// Lists the documents and payments of the chosen kind, or of all, file by file and kind by kind.
// The result is not sorted as a whole; only the rows of one kind within one file are in order.
std::vector<FilaDocumentoRep> documentos_representante(qint32 codigo, const QString& tipo,
                                                       const FiltroFechas& filtro,
                                                       const QStringList& ficheros, bool modo_b) {
    const QStringList tipos = tipo == kTodos ? tipos_documentos_representante(modo_b).mid(1) : QStringList{tipo};
    std::vector<FilaDocumentoRep> r;
    for (const QString& f : ficheros) {
        BaseAnalisis base(f);
        for (const QString& k : tipos) {
            // A kind that cannot be read in a file adds nothing there; the others still load.
            std::vector<FilaDocumentoRep> filas;
            // Rows gather in `filas` and are passed on only after the whole kind has been read, so
            // an error halfway does not leave part of it in the result.
            try {
                const bool pago = k == kPagos;
                // Pending payments are listed as well, unlike in the statistics, which count only
                // the paid ones.
                for (const Fila& m : filas_de(base, k, codigo, filtro, false)) {
                    FilaDocumentoRep d{k, m.numero, m.fecha, m.comision, 0, 0, base.fichero()};
                    // For a document this is the agent's commission, for a payment the sum paid.
                    // Figures are taken without netting, because credit notes have lines of their
                    // own here and would otherwise be counted twice.
                    d.importe = pago ? pago_de(m.numero, base.fichero()) : comision_de(m.numero, k, base.fichero(), false);
                    d.total = pago ? d.importe : total_de(m.numero, k, base.fichero(), false);
                    filas.push_back(d);
                }
            } catch (const std::exception&) {
                continue;
            }
            r.insert(r.end(), filas.begin(), filas.end());
        }
    }
    return r;
}

// Weight of a line in the list's total. A single kind is simply added up. With all kinds together,
// invoices and notes add, payments subtract and the rest count 0: a commission of 50 on an
// invoice, a payment of 20 and a quote of 10 give 30.
double signo_documento_representante(const QString& tipo, bool todos) {
    if (!todos) return 1;
    if (tipo == documentos::FacturasVenta || tipo == documentos::NotasVenta) return 1;
    if (tipo == kPagos) return -1;
    return 0;
}

QString ventana_documento_representante(const QString& tipo) { return formulario_de_documento(tipo); }

}  // namespace tarnex
