/*
 * Reads what documents and cards print and remembers much of it, so that repeated fields do not
 * query again. The cache looks in its maps first and reads on a miss; a definition or record that
 * fails to load is remembered as absent, while an error in the totals goes up to the caller and
 * leaves nothing stored. A document context takes its header through the cache, and its lines are
 * then read afresh on each call, by the header's key column. The check of the totals belongs
 * before the run, since later failures interrupt it.
 */
#include "printing/valores/ContextoImpresion.h"

#include "core/base/CatalogoDocumentos.h"
#include "core/base/EstadoPrograma.h"
#include "core/base/ErrorTarnex.h"
#include "core/data/BaseDatos.h"
#include "core/data/BusquedasClave.h"
#include "core/data/ModBasedatos.h"
#include "core/data/TotalesDocumento.h"
#include "core/text/Formato.h"
#include "documents/totales/CalculoTotales.h"
#include "printing/valores/ConsultasImpresion.h"

#include <QCoreApplication>
#include <QEventLoop>

namespace tarnex::impresion {

namespace {

// The kinds printed as documents: a header and its lines.
const QStringList& tipos_con_lineas() {
    // Built on the first call and kept from then on.
    static const QStringList t =
        nombres_documentos([](const ClaseDocumento& c) { return c.con_formatos(); });
    return t;
}

}  // namespace

// All rows or none: an error halfway discards those already read, so a document never prints part
// of its lines. The caller sees a failed read and an empty result alike.
std::vector<Fila> lee_filas(BaseDatos& bd, const QString& sql, const QVariantList& p) {
    std::vector<Fila> r;
    try {
        auto rs = bd.OpenRecordset(sql, TipoRecordset::Dinamico, p);
        for (; !rs->Eof(); rs->MoveNext()) r.push_back(Fila::de(*rs));
    } catch (const std::exception&) {
        r.clear();
    }
    return r;
}

// Lets repaints and timers run during a long print, while clicks and keys wait in the queue, so
// the user cannot start another action in the middle of it. Without an application object it does
// nothing.
void deja_pasar_eventos() {
    if (QCoreApplication::instance())
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

// A code without format and a failed read both come back as nothing.
std::optional<formatos::FormatoDocumento> formato_documento(qint32 codigo) {
    try {
        return formatos::lee_formato(base_datos_empresa(), codigo);
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

Fila Fila::de(const Recordset& rs) {
    Fila f;
    for (int i = 0; i < rs.Campos(); ++i) f.fija(rs.Campo(i).Nombre, rs.valor(i));
    return f;
}

// The length of a column's placeholder: storage bytes for numbers and dates, the declared length
// for text. An Entero gives 2 characters, a text of 30 gives 30, and a text without declared size
// 255. The remaining types give 0, hence an empty placeholder.
int tamano_definido(const DefCampo& c) {
    switch (c.Tipo) {
        case TipoCampo::SiNo:
        case TipoCampo::Byte: return 1;
        case TipoCampo::Entero: return 2;
        case TipoCampo::Largo:
        case TipoCampo::Simple: return 4;
        case TipoCampo::Moneda:
        case TipoCampo::Doble:
        case TipoCampo::FechaHora: return 8;
        case TipoCampo::Texto: return c.Tamano > 0 ? c.Tamano : 255;
        default: return 0;
    }
}

bool es_tipo_documento(const QString& fichero) {
    return tipos_con_lineas().contains(fichero);
}

bool es_tipo_venta(const QString& fichero) {
    const ClaseDocumento* c = clase_documento(fichero);
    return c && c->con_formatos() && c->es_venta();
}

// A kind "X" printed with lines has its header in "Cabecera X"; any other name is already the
// table's own.
QString tabla_cabecera(const QString& fichero) {
    return es_tipo_documento(fichero) ? QStringLiteral("Cabecera ") + fichero : fichero;
}

const DefTabla* CacheImpresion::definicion(const QString& tabla) {
    auto it = definiciones_.find(tabla);
    if (it == definiciones_.end()) {
        std::optional<DefTabla> d;
        try {
            if (bd_.existe_tabla(tabla)) d = bd_.definicion_tabla(tabla);
        } catch (const std::exception&) {
            // Remembered as missing: its fields print empty, as those of a missing table do.
        }
        it = definiciones_.emplace(tabla, std::move(d)).first;
    }
    return it->second ? &*it->second : nullptr;
}

// The cache entry goes by the key's text, so the number 5 and the text "5" share one; the query
// binds the variant of whoever asked first. Null and empty keys return before the cache is
// touched.
const Fila* CacheImpresion::registro(const QString& tabla, const QVariant& clave) {
    if (clave.isNull() || clave.toString().isEmpty()) return nullptr;
    const auto k = std::make_pair(tabla, clave.toString());
    auto it = registros_.find(k);
    if (it == registros_.end()) {
        std::optional<Fila> f;
        try {
            const DefTabla* d = definicion(tabla);
            const DefIndice* ind = d ? d->primer_indice() : nullptr;
            // A table without a usable index has no record here, so the "Numero" fallback of
            // columna_clave does not come into play.
            if (ind && !ind->Campos.isEmpty()) {
                auto rs = bd_.OpenRecordset(sql_registro(d->Nombre, columna_clave(d)),
                                            TipoRecordset::Dinamico, {clave});
                if (!rs->Eof()) f = Fila::de(*rs);
            }
        } catch (const std::exception&) {
            // A record that cannot be read prints its fields empty; the document still prints.
        }
        it = registros_.emplace(k, std::move(f)).first;
    }
    return it->second ? &*it->second : nullptr;
}

// No key and no order are given: the row is the one on which the table's recordset opens. An empty
// table is remembered as having none.
const Fila* CacheImpresion::primer_registro(const QString& tabla) {
    auto it = primeros_.find(tabla);
    if (it == primeros_.end()) {
        std::optional<Fila> f;
        try {
            if (const DefTabla* d = definicion(tabla)) {
                auto rs = bd_.OpenRecordset(d->Nombre, TipoRecordset::Tabla);
                if (!rs->Eof()) f = Fila::de(*rs);
            }
        } catch (const std::exception&) {
            // A table that cannot be read prints its fields empty; the document still prints.
        }
        it = primeros_.emplace(tabla, std::move(f)).first;
    }
    return it->second ? &*it->second : nullptr;
}

// For a key shown as 7, a found record gives its column's text, or "7 - " and that text with
// `con_codigo`. A record not found gives "7 - " and the mark with both flags, "7" with
// `con_codigo` alone, the mark with `marca` alone, and otherwise an empty text.
QString CacheImpresion::descripcion(const QString& tabla, const QVariant& clave,
                                    const QString& campo, bool con_codigo, bool marca) {
    const Fila* f = registro(tabla, clave);
    if (f) {
        const QString v = formatea(f->valor(campo));
        return con_codigo ? formatea(clave) + QStringLiteral(" - ") + v : v;
    }
    if (con_codigo && marca) return formatea(clave) + QStringLiteral(" - ") + marca_no_existe();
    if (con_codigo) return formatea(clave);
    if (marca) return marca_no_existe();
    return {};
}

QString CacheImpresion::texto_registro(const QString& tabla, const QString& campo) {
    const Fila* f = primer_registro(tabla);
    return f ? formatea(f->valor(campo)) : QString();
}

QString CacheImpresion::marcador(const QString& tabla, const QString& campo, QChar c) {
    const DefTabla* d = definicion(tabla);
    const DefCampo* col = d ? d->campo(campo) : nullptr;
    return col ? QString(tamano_definido(*col), c) : QString();
}

QString CacheImpresion::total(qint32 numero, const QString& tipo, const QString& nombre) {
    const QString k = QStringLiteral("%1|%2|%3").arg(numero).arg(tipo, nombre);
    auto it = totales_.find(k);
    if (it == totales_.end()) {
        // A run checks its documents' totals before it starts (`fallo_totales`): a total that
        // still cannot be worked out is an error of the run, never a blank on the paper.
        const QString t = total_documento(numero, tipo, QString(), nombre, true);
        // The display text is empty for a failed engine too: the figure's call says which.
        if (t.isEmpty()) importe_documento(numero, tipo, QString(), nombre);
        it = totales_.emplace(k, t).first;
    }
    return it->second;
}

namespace {

// A sales rectifying invoice keeps the amounts of the lines it rectifies, and its receipts
// go negative: its paper states the correction, every figure with the receipts' sign.
TotalesDocumento con_signo_rectificativa(TotalesDocumento t) {
    // The test for zero avoids a negative zero, which could show up as "-0" on paper: 121.5
    // becomes -121.5, and 0 stays 0. The parameter is a copy, so the caller's figures change only
    // by assigning the result.
    for (double* v : {&t.SumaBruto, &t.DtosLineales, &t.ImporteDtoPP, &t.SumaNeto, &t.BaseImponible,
                      &t.ImporteGastos, &t.ImportePortes, &t.Total, &t.ImporteComision, &t.ImporteIVA,
                      &t.ImporteRE, &t.SumaTrabajos, &t.SumaMateriales})
        *v = *v == 0 ? 0.0 : -*v;
    for (int i = 0; i < 6; ++i)
        for (double* v : {&t.CuotasIVA[i], &t.BasesIVA[i], &t.CuotasRE[i], &t.BasesRE[i]})
            *v = *v == 0 ? 0.0 : -*v;
    for (Importe* v : {&t.bruto, &t.dtos_lineales, &t.dto_pp, &t.neto, &t.trabajos, &t.materiales,
                       &t.gastos, &t.portes, &t.base_imponible, &t.no_sujeto, &t.iva, &t.re,
                       &t.retencion, &t.canon, &t.imponible, &t.total, &t.comision})
        *v = -*v;
    for (TramoImpuesto& r : t.tramos)
        for (Importe* v : {&r.base, &r.base_impresa, &r.cuota_iva, &r.base_re, &r.cuota_re}) *v = -*v;
    return t;
}

}  // namespace

const TotalesDocumento* CacheImpresion::totales(qint32 numero, const QString& tipo) {
    const QString k = QStringLiteral("%1|%2").arg(numero).arg(tipo);
    auto it = desgloses_.find(k);
    if (it == desgloses_.end()) {
        // A run checks its documents' totals before it starts (`fallo_totales`): a breakdown that
        // still cannot be worked out is an error of the run, never empty rates on the paper.
        TotalesDocumento calculado = calcula_totales_documento(numero, tipo);
        // The sign is turned once, before storing: later requests get the stored breakdown and
        // cannot turn it back.
        if (tipo == documentos::RectificativasVenta) calculado = con_signo_rectificativa(calculado);
        auto t = std::make_shared<const TotalesDocumento>(std::move(calculado));
        it = desgloses_.emplace(k, std::move(t)).first;
    }
    return it->second.get();
}

// Nothing means that printing may go on: either the total could be calculated, or the name is not
// a kind with lines and there is nothing to check. Otherwise the text is the message for the user,
// with the reason inside.
std::optional<QString> fallo_totales(const QString& fichero, qint32 numero) {
    if (!es_tipo_documento(fichero)) return std::nullopt;
    QString porque;
    try {
        importe_documento(numero, fichero, QString(), QStringLiteral("Total"));
        return std::nullopt;
    } catch (const ErrorTarnex& e) {
        porque = e.descripcion();
    } catch (const std::exception& e) {
        porque = QString::fromStdString(e.what());
    }
    // The reason goes in last, so a "%1" inside its text is not taken for a place to fill.
    return QStringLiteral("No se pueden calcular los totales del documento nº %1 (%2), y no se ha impreso "
                          "ni guardado.")
        .arg(numero)
        .arg(porque);
}

ContextoDocumento::ContextoDocumento(CacheImpresion& c, const formatos::FormatoDocumento& f,
                                     qint32 n, bool p)
    : cache(c), formato(f), numero(n), prueba(p) {
    // The order matters: the header table's name comes from the kind, and both the definition and
    // the record are sought by that table. The header is copied from the cache.
    fichero = f.fichero();
    tabla = tabla_cabecera(fichero);
    definicion = cache.definicion(tabla);
    if (const Fila* r = cache.registro(tabla, n)) cabecera = *r;
}

std::vector<Fila> lineas_documento(ContextoDocumento& ctx, const QString& tipo) {
    std::vector<Fila> l;
    if (ctx.encontrado()) {
        const bool asistencia = ctx.fichero == documentos::PartesAsistencia;
        QVariantList p{ctx.numero};
        // This test and the one that sets `con_tipo` below must stay the same, or the number of
        // parameters would not match the query.
        if (!tipo.isEmpty()) p << tipo;
        // Lines come in their order; a line number shared by two lines keeps them as stored.
        const OrdenLineas orden =
            !asistencia && es_cierto(ctx.formato.valor(QStringLiteral("Ordenar Articulos")))
                ? OrdenLineas::ArticuloLinea
                : OrdenLineas::Linea;
        // The lines are sought by the key column of the header's table, not by an index of their
        // own.
        l = lee_filas(ctx.bd(),
                      sql_lineas(ctx.fichero, columna_clave(ctx.definicion), orden, !tipo.isEmpty()),
                      p);
    }
    // A test print falls back on the sample lines when the header is not found, when the document
    // has no lines of the type asked for, and when reading them failed. The samples are not
    // filtered by type.
    if (ctx.prueba && l.empty())
        l = lee_filas(ctx.bd(), sql_lineas_prueba(), {ctx.numero});
    return l;
}

}  // namespace tarnex::impresion
