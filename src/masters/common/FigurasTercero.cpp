/*
 * Works out the figures of a client, a zone or a supplier over one or more company files:
 * statistics, month by month totals and document lists. A `TerceroAnalisis` holds the document
 * kinds and captions of one side, and a `SelectorTercero` the SQL condition with its values. Rows
 * are read by `movimientos` and valued by `importe_movimiento` for all three results. The files
 * come from `ambito_analisis`, where an empty name stands for the open company, and
 * `ejecuta_analisis` runs a calculation over them with the wait pointer and error message.
 */
#include "masters/common/FigurasTercero.h"

#include "masters/common/BaseAnalisis.h"

#include "core/base/CatalogoDocumentos.h"
#include "core/base/EstadoPrograma.h"
#include "core/base/Mensajes.h"
#include "core/data/BaseDatos.h"
#include "core/data/DocumentosVigentes.h"
#include "core/data/ModBasedatos.h"
#include "core/data/Recordset.h"
#include "core/data/TotalesDocumento.h"
#include "core/services/FicherosEmpresa.h"
#include "core/text/Formato.h"
#include "core/text/ImporteLetra.h"
#include "core/text/MensajesEstandar.h"
#include "core/text/RutinasTexto.h"

#include <map>
#include <memory>

namespace tarnex {

namespace {

// The documents of one side in the catalogue's order, then the dues of its invoices, its notes and
// their dues (the last two only while series B is on).
QStringList tipos_documentos_circuito(const TerceroAnalisis& t, Circuito circuito) {
    // The names in `t` must be filled in before this call. Notes and their dues have to stay at
    // the end, because `tipos_documentos_tercero` removes them by position.
    return nombres_documentos([=](const ClaseDocumento& c) {
               return c.circuito == circuito && c.documento_de_articulos() && !c.solo_serie_b;
           }) +
           QStringList{t.cobros, t.notas, t.cobros_notas};
}

QString tabla_vencimientos(const QString& tipo) {
    // `tipo` has to be a kind the catalogue knows, as the entry found is dereferenced without a
    // test.
    return clase_documento(tipo)->tabla_vencimientos;
}

}  // namespace

const TerceroAnalisis& tercero_clientes() {
    // Built on the first call and kept for the rest of the run, so callers may hold on to the
    // reference.
    static const TerceroAnalisis t = [] {
        TerceroAnalisis c;
        c.campo = QStringLiteral("Cliente");
        c.con_obras = true;
        c.facturas = documentos::FacturasVenta;
        // The kinds are set before what derives from them: the dues' table is looked up from the
        // invoice or note kind, and `tipos_documentos` further down needs all of them.
        c.cobros = tabla_vencimientos(c.facturas);
        c.notas = documentos::NotasVenta;
        c.cobros_notas = tabla_vencimientos(c.notas);
        c.titulo_cobros = QStringLiteral("Recibos");
        c.titulo_cobros_notas = QStringLiteral("Cobros de Notas");
        // Four captions for invoices and receipts, then four for notes and their collections.
        // `columnas_acumulados_tercero` cuts the list after the fourth when series B is off, so
        // the order matters.
        c.columnas_acumulados = {QStringLiteral("Nº Facturas"), QStringLiteral("Importe Facturas"),
                                 QStringLiteral("Nº Recibos"), QStringLiteral("Importe Recibos "),
                                 QStringLiteral("Nº Notas Venta"), QStringLiteral("Importe Notas de Venta"),
                                 QStringLiteral("Nº Cobros de Notas"), QStringLiteral("Importe Cobros de Notas")};
        c.datos_grafico = {QStringLiteral("Facturas de Venta"), QStringLiteral("Recibos de Cliente"),
                           QStringLiteral("Notas de Venta"), QStringLiteral("Cobros de Notas")};
        c.tipos_documentos = tipos_documentos_circuito(c, Circuito::Ventas);
        c.suman = {c.facturas, c.notas, documentos::RectificativasVenta};
        // `signo_documento` reads both lists; a kind found in neither counts 0 in the total of all
        // documents.
        c.restan = {c.cobros, c.cobros_notas};
        return c;
    }();
    return t;
}

const TerceroAnalisis& tercero_proveedores() {
    static const TerceroAnalisis t = [] {
        TerceroAnalisis p;
        p.campo = QStringLiteral("Proveedor");
        p.facturas = documentos::FacturasCompra;
        p.cobros = tabla_vencimientos(p.facturas);
        p.notas = documentos::NotasCompra;
        p.cobros_notas = tabla_vencimientos(p.notas);
        p.titulo_cobros = QStringLiteral("Pagos");
        p.titulo_cobros_notas = QStringLiteral("Pagos de Notas");
        p.columnas_acumulados = {QStringLiteral("Nº Facturas"), QStringLiteral("Importe Facturas"),
                                 QStringLiteral("Nº Pagos"), QStringLiteral("Importe Pagos"),
                                 QStringLiteral("Nº Notas Compra"), QStringLiteral("Importe Notas de Compra"),
                                 QStringLiteral("Nº Pagos de Notas"), QStringLiteral("Importe Pagos de Notas")};
        p.datos_grafico = {p.facturas, p.cobros, p.notas, QStringLiteral("Pagos de Notas")};
        p.tipos_documentos = tipos_documentos_circuito(p, Circuito::Compras);
        // A rectifying invoice is stored with its own sign and lowers what is owed, as on the sales side.
        p.suman = {p.facturas, p.notas, documentos::RectificativasCompra};
        p.restan = {p.cobros, p.cobros_notas};
        return p;
    }();
    return t;
}

namespace {

bool es_empresa_abierta(const QString& fichero) {
    // Case is ignored, so an entry that differs from the open company's file only in capitals is
    // still taken as the open one and not as another company.
    return fichero.compare(estado().FicheroEmpresa, Qt::CaseInsensitive) == 0;
}

// Receipts, collections and payments have their own tables; documents a header table.
bool es_cobro(const TerceroAnalisis& t, const QString& tipo) {
    return tipo == t.cobros || tipo == t.cobros_notas;
}

// Rows of a client's or supplier's documents or payments in one file.
struct Movimiento {
    qint32 numero;
    QDate fecha;
    // Left as an invalid QVariant on a side without works.
    QVariant obra;
};

// Builds a single SELECT piece by piece. The values in `p` must follow the order of the `?` marks:
// the selector's first, then the work, and `p` is handed to `condicion_fechas` last, when its text
// is added.
std::vector<Movimiento> movimientos(const TerceroAnalisis& t, BaseAnalisis& base, const QString& tipo,
                                    const SelectorTercero& selector, std::optional<qint32> obra,
                                    const FiltroFechas& filtro, bool solo_pagados, bool descendente) {
    std::vector<Movimiento> r;
    BaseDatos& bd = base.bd();
    const bool cobro = es_cobro(t, tipo);
    const QString tabla = cobro ? tipo : QStringLiteral("Cabecera ") + tipo;
    // A file without this table gives no rows instead of an error, so its figures simply stay at
    // zero.
    if (!bd.existe_tabla(tabla)) return r;
    // Dues are identified by their table's own key and documents by `Numero`. The value goes back
    // to `importe_movimiento`, which needs it to find the row's amount.
    const QString numero = cobro ? clave_tabla(bd, tabla) : QStringLiteral("Numero");
    const QString fecha = cobro ? QStringLiteral("Vencimiento") : QStringLiteral("Fecha");
    QVariantList p = selector.parametros;
    // The columns are read by position below: number, date and, only with `con_obras`, the work as
    // the third.
    QString sql = QStringLiteral("SELECT %1, %2%3 FROM %4 WHERE %5")
                      .arg(cita_identificador(numero), cita_identificador(fecha),
                           t.con_obras ? QStringLiteral(", [Obra]") : QString(), cita_identificador(tabla),
                           selector.condicion);
    if (obra) {
        sql += QStringLiteral(" AND [Obra] = ?");
        p << *obra;
    }
    if (solo_pagados) sql += QStringLiteral(" AND [Estado] = 'Pagado'");
    // A cancelled document was never a sale nor a purchase; a due still owed of one is owed by
    // nobody, while money paid of it stays paid (owed back).
    sql += cobro ? condicion_vencimiento_documento_vigente(bd, tabla) : condicion_documento_vigente(bd, tabla);
    sql += condicion_fechas(filtro, fecha, p);
    // Ascending order makes the lowest number come first, which decides ties between invoices of
    // equal date in `estadisticas`; the document list asks for descending order.
    sql += QStringLiteral(" ORDER BY %1 %2").arg(cita_identificador(numero),
                                                 descendente ? QStringLiteral("DESC") : QString());
    auto rs = bd.OpenRecordset(sql, TipoRecordset::Dinamico, p);
    if (rs->RecordCount() == 0) return r;
    for (rs->MoveFirst(); !rs->Eof(); rs->MoveNext())
        r.push_back({rs->valor(0).toInt(), rs->valor(1).toDate(),
                     t.con_obras ? rs->valor(2) : QVariant()});
    return r;
}

// A document's total as it counts: with `neto`, an invoice less what its credits give back (the
// figures of invoices alone); without, each document's own (lists that show the credits too).
double importe_movimiento(const TerceroAnalisis& t, const QString& tipo, qint32 numero,
                          const QString& fichero, bool neto = true) {
    // A due takes its amount from its own record, and `neto` has no effect on it. In both cases an
    // amount that is not available is replaced by a default `Importe`, so one such row does not
    // stop a sum.
    if (es_cobro(t, tipo)) return importe_registro_en_moneda(numero, tipo, fichero).value_or(Importe()).a_doble();
    return importe_documento_vigente(numero, tipo, fichero, QStringLiteral("Total"), neto).value_or(Importe()).a_doble();
}

}  // namespace

SelectorTercero selector_tercero(const TerceroAnalisis& t, qint32 codigo) {
    // Condition and values travel together, one `?` for one value: for client 12 the text compares
    // `Cliente` with a parameter that holds 12.
    return {cita_identificador(t.campo) + QStringLiteral(" = ?"), {codigo}};
}

// The condition names [Cliente], so it fits only tables that have that column, as those of
// `tercero_clientes` do. Being an inner join, it selects nothing in a file where the zone has no
// row in [Zonas].
SelectorTercero selector_zona(qint32 zona) {
    // Both tables are read from the document's own file: another company's zone of the same
    // code gathers that company's clients.
    return {QStringLiteral("[Cliente] IN (SELECT C.[Codigo] FROM [Clientes] AS C INNER JOIN [Zonas] AS Z "
                           "ON C.[Zona] = Z.[Codigo] WHERE Z.[Codigo] = ?)"),
            {zona}};
}

// Sorts the companies into those to read and those left out. With A open, B readable and C not,
// `ficheros` holds an empty name and B, and `omitidas` holds C. Without `otras_empresas` the open
// company is the only entry.
AmbitoAnalisis ambito_analisis(bool otras_empresas) {
    AmbitoAnalisis a;
    if (!otras_empresas) {
        a.ficheros << QString();
        return a;
    }
    // The walk over the companies keeps its place in this shared index, so it is set back to 0 to
    // begin with the first one.
    estado().IndiceFicheroEmpresa = 0;
    for (QString f = siguiente_fichero_empresa(); !f.isEmpty(); f = siguiente_fichero_empresa()) {
        if (es_empresa_abierta(f)) a.ficheros << QString();
        else if (empresa_legible(f)) a.ficheros << f;
        else a.omitidas << f;
    }
    return a;
}

QString mensaje_empresas_omitidas(const QStringList& omitidas) {
    if (omitidas.isEmpty()) return {};
    return QStringLiteral("No se han incluido las empresas protegidas con contraseña que no se "
                          "han abierto en esta sesión: ") +
           omitidas.join(QStringLiteral(", "));
}

// Returns true when `calculo` ran to its end, even if companies were left out. An exception is
// shown to the user here and does not reach the caller, who learns of it only by the false.
bool ejecuta_analisis(const QString& titulo, bool otras_empresas,
                      const std::function<void(const QStringList& ficheros)>& calculo) {
    mensajes().puntero(Puntero::Espera);
    try {
        const AmbitoAnalisis ambito = ambito_analisis(otras_empresas);
        calculo(ambito.ficheros);
        // Restored before the notice below, so the message box does not appear under the wait
        // pointer; the `catch` does the same before showing the error.
        mensajes().puntero(Puntero::Normal);
        if (!ambito.omitidas.isEmpty())
            MsgBox(mensaje_empresas_omitidas(ambito.omitidas), Botones::Aceptar, Icono::Informacion, titulo);
        return true;
    } catch (...) {
        mensajes().puntero(Puntero::Normal);
        muestra_error();
        return false;
    }
}

// These captions must match, row by row, the texts that `estadisticas` puts in each column: 9
// rows, or 13 with series B, whose four rows go between the receipts and the invoice dates.
QStringList filas_estadisticas_tercero(const TerceroAnalisis& t, bool modo_b) {
    QStringList r{QStringLiteral("Saldo Actual"), QStringLiteral("Nº Total Facturas"),
                  QStringLiteral("Importe Total Facturas"), QStringLiteral("Nº Total ") + t.titulo_cobros,
                  QStringLiteral("Importe Total ") + t.titulo_cobros};
    if (modo_b)
        r << QStringLiteral("Nº Total Notas") << QStringLiteral("Importe Total Notas")
          << QStringLiteral("Nº Total ") + t.titulo_cobros_notas
          << QStringLiteral("Importe Total ") + t.titulo_cobros_notas;
    r << QStringLiteral("Fecha Ultima Factura") << QStringLiteral("Importe Ultima Factura")
      << QStringLiteral("Fecha Primera Factura") << QStringLiteral("Importe Primera Factura");
    return r;
}

namespace {

// Gives one column of texts for each entry of `obras`, where an entry without value means no
// filter by work. The sums run on across the files, so a column covers all the companies read.
std::vector<QStringList> estadisticas(const TerceroAnalisis& t, const SelectorTercero& codigo,
                                      const std::vector<std::optional<qint32>>& obras,
                                      const FiltroFechas& filtro, const QStringList& ficheros,
                                      bool modo_b, const FigurasParciales& parcial) {
    struct Suma {
        qint64 n = 0;
        double importe = 0;
    };
    struct Columna {
        Suma facturas, cobros, notas, cobros_notas;
        // Date and amount of the invoice; both stay empty until an invoice with a date turns up.
        std::optional<std::pair<QDate, double>> ultima, primera;
    };
    std::vector<Columna> cols(obras.size());
    // Formats `cols` as it stands at the moment of the call, so the same code serves the partial
    // figures and the final ones.
    auto textos = [&] {
        auto cuenta = [](qint64 n) { return formatea(QVariant(n)); };
        auto importe = [](double v) { return texto_importe_monedas(QVariant(v)); };
        std::vector<QStringList> r;
        for (const Columna& c : cols) {
            // The balance is invoices plus notes less what was paid of each: 1000 + 200 - 700 -
            // 100 gives 400. With series B off the notes are never read, so their sums stay 0 and
            // drop out.
            QStringList v{importe(c.facturas.importe + c.notas.importe - c.cobros.importe - c.cobros_notas.importe),
                          cuenta(c.facturas.n), importe(c.facturas.importe), cuenta(c.cobros.n),
                          importe(c.cobros.importe)};
            if (modo_b)
                v << cuenta(c.notas.n) << importe(c.notas.importe) << cuenta(c.cobros_notas.n)
                  << importe(c.cobros_notas.importe);
            v << (c.ultima ? formatea(c.ultima->first) : QString())
              << (c.ultima ? importe(c.ultima->second) : QString())
              << (c.primera ? formatea(c.primera->first) : QString())
              << (c.primera ? importe(c.primera->second) : QString());
            r.push_back(v);
        }
        return r;
    };
    for (const QString& f : ficheros) {
        BaseAnalisis base(f);
        for (std::size_t c = 0; c < obras.size(); ++c) {
            Columna& col = cols[c];
            auto suma = [&](const QString& tipo, bool pagados, Suma& s) {
                for (const Movimiento& m : movimientos(t, base, tipo, codigo, obras[c], filtro, pagados, false)) {
                    ++s.n;
                    s.importe += importe_movimiento(t, tipo, m.numero, base.fichero());
                }
            };
            suma(t.facturas, false, col.facturas);
            // Only dues marked as paid are added, so an unpaid receipt leaves the balance as high
            // as its invoice made it.
            suma(t.cobros, true, col.cobros);
            if (modo_b) {
                suma(t.notas, false, col.notas);
                suma(t.cobros_notas, true, col.cobros_notas);
            }
            // Latest and earliest invoice: on equal dates the row and the file read first win.
            for (const Movimiento& m : movimientos(t, base, t.facturas, codigo, obras[c], filtro, false, false)) {
                // An undated invoice can be neither first nor last, though the sums above do not
                // leave it out.
                if (m.fecha.isNull()) continue;
                // The amount is worked out only when a date beats the one held, which saves
                // valuing each invoice a second time.
                if (!col.ultima || m.fecha > col.ultima->first)
                    col.ultima = {m.fecha, importe_movimiento(t, t.facturas, m.numero, base.fichero())};
                if (!col.primera || m.fecha < col.primera->first)
                    col.primera = {m.fecha, importe_movimiento(t, t.facturas, m.numero, base.fichero())};
            }
        }
        // Reports the totals after each file, so a caller can show figures growing while the other
        // companies are read. An empty function is skipped.
        if (parcial) parcial(textos());
    }
    return textos();
}

}  // namespace

std::vector<QStringList> estadisticas_tercero(const TerceroAnalisis& t, qint32 codigo,
                                              const std::vector<std::optional<qint32>>& obras,
                                              const FiltroFechas& filtro,
                                              const QStringList& ficheros, bool modo_b,
                                              const FigurasParciales& parcial) {
    return estadisticas(t, selector_tercero(t, codigo), obras, filtro, ficheros, modo_b, parcial);
}

QStringList estadisticas_tercero(const TerceroAnalisis& t, const SelectorTercero& s,
                                 const FiltroFechas& filtro, const QStringList& ficheros, bool modo_b) {
    // The single entry without value asks for one column over all works, so `front()` has an
    // element even when `ficheros` is empty.
    return estadisticas(t, s, {std::nullopt}, filtro, ficheros, modo_b, {}).front();
}

QStringList columnas_acumulados_tercero(const TerceroAnalisis& t, bool modo_b) {
    // The month column plus 4 or 8 captions, the same number of figures that
    // `formatos_acumulados_tercero` and `acumulados` produce for `modo_b`.
    return QStringList{QStringLiteral("Mes y Año")} + t.columnas_acumulados.mid(0, modo_b ? 8 : 4);
}

QString texto_cifra(FormatoFigura formato, double valor, bool media) {
    switch (formato) {
    case FormatoFigura::Numero: return formatea(QVariant(valor));
    // `formato::` reaches the namespace although the parameter has the same name, because a name
    // before `::` is looked up only among namespaces and types.
    case FormatoFigura::Cantidad: return formatea(QVariant(valor), formato::Cantidades);
    case FormatoFigura::Importe: return texto_importe_monedas(QVariant(valor));
    case FormatoFigura::Cuenta:
        // An average of counts can be fractional, such as 2.5, and keeps its decimals; a plain
        // count is cut to a whole number.
        return media ? formatea(QVariant(valor), formato::Cantidades) : formatea(QVariant(qint64(valor)));
    }
    return {};
}

std::vector<FormatoFigura> formatos_cuenta_importe(int pares) {
    std::vector<FormatoFigura> r;
    // Each pair is a count followed by an amount, so 2 pairs give Numero, Importe, Numero,
    // Importe.
    for (int i = 0; i < pares; ++i) r.insert(r.end(), {FormatoFigura::Numero, FormatoFigura::Importe});
    return r;
}

std::vector<FormatoFigura> formatos_acumulados_tercero(bool modo_b) { return formatos_cuenta_importe(modo_b ? 4 : 2); }

namespace {

// Adds up counts and amounts by month over all the files, then hands the months from `inicio` to
// `actual` to `cifras_meses`.
std::vector<CifrasMes> acumulados(const TerceroAnalisis& t, const SelectorTercero& codigo,
                                  std::optional<qint32> obra, const QStringList& ficheros,
                                  bool modo_b, const QDate& hoy) {
    const int figuras = modo_b ? 4 : 2;
    // The notes come last so that `figuras` = 2 leaves them out. The index also fixes the slots of
    // a month: figure i counts in 2i and adds its amount in 2i + 1, so receipts (1) use slots 2
    // and 3.
    const QString tipos[4] = {t.facturas, t.cobros, t.notas, t.cobros_notas};
    // Month key -> count and amount of each figure.
    std::map<int, std::vector<double>> meses;
    const int actual = clave_mes(hoy);
    // Starts at the current month and only moves back, so without any invoice or note the range is
    // this month alone.
    int inicio = actual;
    // Runs to the last day of the current month, not to `hoy`: on 10 February of a leap year, rows
    // dated up to the 29th count and those of March do not.
    const FiltroFechas hasta_hoy{true, QDate(1, 1, 1), QDate(hoy.year(), hoy.month(), hoy.daysInMonth())};
    for (const QString& f : ficheros) {
        BaseAnalisis base(f);
        for (int i = 0; i < figuras; ++i) {
            const bool cobro = es_cobro(t, tipos[i]);
            // `cobro` also serves as `solo_pagados`: dues count only once paid, while invoices and
            // notes count whatever their state.
            for (const Movimiento& m : movimientos(t, base, tipos[i], codigo, obra, hasta_hoy, cobro, false)) {
                if (m.fecha.isNull()) continue;
                const int k = clave_mes(m.fecha);
                // The first month comes from the oldest invoice or note; payments do not move it.
                if (!cobro) inicio = std::min(inicio, k);
                auto& mes = meses[k];
                // A month seen for the first time gets eight zeros, and later calls change
                // nothing. The size is the same with series B off; `cifras_meses` is then told to
                // use four.
                mes.resize(8, 0.0);
                mes[2 * i] += 1;
                mes[2 * i + 1] += importe_movimiento(t, tipos[i], m.numero, base.fichero());
            }
        }
    }
    return cifras_meses(meses, inicio, actual, 2 * figuras);
}

}  // namespace

std::vector<CifrasMes> acumulados_tercero(const TerceroAnalisis& t, qint32 codigo,
                                          std::optional<qint32> obra, const QStringList& ficheros,
                                          bool modo_b, const QDate& hoy) {
    return acumulados(t, selector_tercero(t, codigo), obra, ficheros, modo_b, hoy);
}

std::vector<CifrasMes> acumulados_tercero(const TerceroAnalisis& t, const SelectorTercero& s,
                                          const QStringList& ficheros, bool modo_b, const QDate& hoy) {
    return acumulados(t, s, std::nullopt, ficheros, modo_b, hoy);
}

QStringList tipos_documentos_tercero(const TerceroAnalisis& t, bool modo_b) {
    const qsizetype n = t.tipos_documentos.size();
    // Without series B the last two kinds go, which are the notes and their dues as
    // `tipos_documentos_circuito` placed them.
    return QStringList{QStringLiteral("[Todos]")} + t.tipos_documentos.mid(0, modo_b ? n : n - 2);
}

std::vector<FilaDocumento> documentos_tercero(const TerceroAnalisis& t, qint32 codigo,
                                              const QString& tipo, std::optional<qint32> obra,
                                              const FiltroFechas& filtro,
                                              const QStringList& ficheros, bool modo_b) {
    const bool todos = tipo == QLatin1String("[Todos]");
    const QStringList tipos = todos ? tipos_documentos_tercero(t, modo_b).mid(1) : QStringList{tipo};
    const SelectorTercero selector = selector_tercero(t, codigo);
    std::vector<FilaDocumento> r;
    for (const QString& f : ficheros) {
        // Opened outside the `try`, so a file that fails to open ends the whole list and the
        // caller gets the exception; a failure while reading costs just one kind.
        BaseAnalisis base(f);
        for (const QString& k : tipos) {
            // A kind that cannot be read in a file adds nothing there; the others still load.
            std::vector<FilaDocumento> filas;
            try {
                // Takes dues whether paid or not, highest number first. The result is therefore
                // grouped by file, then by kind, then by descending number.
                for (const Movimiento& m : movimientos(t, base, k, selector, obra, filtro, false, true))
                    filas.push_back({k, m.numero, m.fecha, importe_movimiento(t, k, m.numero, base.fichero(), false),
                                     base.fichero(), m.obra});
            } catch (const std::exception&) {
                continue;
            }
            // Appended only when the kind has been read to its end, so a failure halfway leaves no
            // partial rows in `r`.
            r.insert(r.end(), filas.begin(), filas.end());
        }
    }
    return r;
}

// The factor a document's amount takes in the total of a list. A list of one kind is a plain sum,
// so its factor is 1 even for receipts. With all kinds together, an invoice of 1000, a receipt of
// 300 and a 500 document in neither list give 1000 - 300 + 0 = 700.
double signo_documento(const TerceroAnalisis& t, const QString& tipo, bool todos) {
    if (!todos) return 1;
    if (t.suman.contains(tipo)) return 1;
    if (t.restan.contains(tipo)) return -1;
    return 0;
}

// Reads the works of the open company only, whatever files an analysis covers. Each entry starts
// with the code and a point, which `obra_de_entrada` relies on to get the code back.
QStringList obras_tercero(qint32 cliente) {
    QStringList r;
    try {
        auto rs = base_datos_empresa().OpenRecordset(
            QStringLiteral("SELECT [Codigo], [Nombre] FROM [Obras] WHERE [Cliente] = ? ORDER BY [Codigo]"),
            TipoRecordset::Dinamico, {cliente});
        for (; !rs->Eof(); rs->MoveNext())
            r << formatea(rs->valor(0)) + QStringLiteral(". ") + formatea(rs->valor(1));
    } catch (const std::exception&) {
        // No works to be read: "[Todos]" alone.
    }
    return r;
}

std::optional<qint32> obra_de_entrada(const QString& entrada) {
    if (entrada.isEmpty() || entrada == QLatin1String("[Todos]")) return std::nullopt;
    // An entry such as "12. Reforma" gives 12, the text before the point.
    return a_largo(texto_antes_punto(entrada));
}

}  // namespace tarnex
