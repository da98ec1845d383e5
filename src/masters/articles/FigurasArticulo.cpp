/*
 * Calculates what an article, or a whole family, sold and bought: its documents, its
 * month-by-month figures and its statistics columns, over the open company or over all the
 * readable ones. EmpresasFiguras lists the files and attaches them in batches, and its recorre
 * calls a reader for each file with the schema name to query. The readers check that the tables
 * exist, take the FROM and WHERE from consulta_lineas and add their own SELECT around it, so the
 * figures share one rule about which lines count. Quantities are rounded per kind and file before
 * they are added, amounts are not. The statistics are filled by position and depend on the order
 * of filas_estadisticas.
 */
#include "masters/articles/FigurasArticulo.h"

#include "core/data/TotalesDocumento.h"

#include "core/base/CatalogoDocumentos.h"
#include "core/base/EstadoPrograma.h"
#include "core/base/Reloj.h"
#include "core/data/BaseDatos.h"
#include "core/data/DocumentosVigentes.h"
#include "core/services/FicherosEmpresa.h"
#include "core/text/Formato.h"
#include "core/text/ImporteLetra.h"

#include <QLocale>
#include <array>
#include <map>

namespace tarnex {

namespace {

double redondea_cantidad(double v) {
    return redondea(v, estado().DecCantidades);
}

// Looks in the catalogue of that one schema, so the file must already be attached when this is
// called. The table name is bound as a parameter, but a schema name cannot be and goes into the
// text. No row gives a null value, which means the table is missing.
bool existe_tabla(BaseDatos& bd, const QString& esquema, const QString& tabla) {
    return !bd.valor_consulta(QStringLiteral("SELECT 1 FROM %1.sqlite_master WHERE type = 'table' "
                                             "AND name = ? COLLATE NOCASE")
                                  .arg(esquema),
                              {tabla})
                .isNull();
}

// FROM and WHERE of the article's lines of one kind in one file, with the work and date
// conditions; the line is M, its header C. Lines count only where the file itself holds the
// article, and only of documents that count (a cancelled invoice sold nothing), as the listings'
// figures of the same article read them.
struct Consulta {
    // Has its WHERE already, so callers may append further conditions with AND. The question marks
    // must keep the order of parametros.
    QString desde;
    QVariantList parametros;
};

// Builds the common part of the queries for one kind. Values are bound in the order in which their
// conditions are written: article or family, then work, then the two dates. An appended condition
// with a parameter must therefore add both at the same moment.
Consulta consulta_lineas(BaseDatos& bd, const QString& esquema, const QString& tipo, const FiltroFiguras& f,
                         const QDate& desde, const QDate& hasta) {
    Consulta c;
    // A family takes precedence over the article, which is then not looked at. IN is used instead
    // of a join so that a line is counted once however the inner query finds its article.
    if (f.familia) {
        c.desde = QStringLiteral("FROM %1.[Lineas %2] M LEFT JOIN %1.[Cabecera %2] C ON C.[Numero] = "
                                 "M.[Numero] WHERE M.[Articulo] IN (SELECT A.[Referencia] FROM "
                                 "%1.[Articulos] A INNER JOIN %1.[Familias] F ON F.[Codigo] = "
                                 "A.[Familia] WHERE F.[Codigo] = ?)")
                      .arg(esquema, tipo);
        c.parametros << *f.familia;
    } else {
        c.desde = QStringLiteral("FROM %1.[Lineas %2] M LEFT JOIN %1.[Cabecera %2] C ON C.[Numero] = "
                                 "M.[Numero] WHERE M.[Articulo] = ? AND EXISTS (SELECT 1 FROM "
                                 "%1.[Articulos] A WHERE A.[Referencia] = M.[Articulo])")
                      .arg(esquema, tipo);
        c.parametros << f.articulo;
    }
    if (f.obra) {
        // Sales documents carry the work in the header, purchases carry it in each line.
        c.desde += es_tipo_venta(tipo) ? QStringLiteral(" AND C.[Obra] = ?")
                                       : QStringLiteral(" AND M.[Obra] = ?");
        c.parametros << *f.obra;
    }
    // Both dates are needed; with one missing there is no date limit at all. The first ten
    // characters are compared as ISO text, so a document of 2024-05-31 18:00 still falls within a
    // range ending on 2024-05-31. A header without a date is left out whenever there is a range.
    if (desde.isValid() && hasta.isValid()) {
        c.desde += QStringLiteral(" AND substr(C.[Fecha], 1, 10) BETWEEN ? AND ?");
        c.parametros << desde.toString(Qt::ISODate) << hasta.toString(Qt::ISODate);
    }
    c.desde +=
        condicion_documento_vigente(bd, QStringLiteral("Cabecera ") + tipo, QStringLiteral("C"), esquema + QLatin1Char('.'));
    return c;
}

// TOTAL gives 0.0 where SUM would give null for no rows. The discount is a percentage and a
// missing one counts as 0: 3 units at 10 with a discount of 20 give 24. Dividing by 100.0 matters,
// because 20 / 100 between integers would be 0 in SQLite.
const QString SumaImportes =
    QStringLiteral("TOTAL(M.[Cantidad] * M.[Precio] * (1 - COALESCE(M.[Descuento], 0) / 100.0))");

using Sumas = SumasFiguras;

Sumas suma_tipo(BaseDatos& bd, const QString& esquema, const QString& tipo,
                const FiltroFiguras& f) {
    // A file without this kind of document adds zero instead of failing the query.
    if (!existe_tabla(bd, esquema, QStringLiteral("Lineas ") + tipo)) return {};
    const Consulta c = consulta_lineas(bd, esquema, tipo, f, f.desde, f.hasta);
    auto rs = bd.OpenRecordset(QStringLiteral("SELECT TOTAL(M.[Cantidad]), %1 %2").arg(SumaImportes, c.desde),
                               TipoRecordset::Dinamico, c.parametros);
    // An aggregate without GROUP BY returns exactly one row, so there is no need to test for the
    // end.
    return {redondea_cantidad(rs->valor(0).toDouble()), rs->valor(1).toDouble()};
}

// The kinds of each family: sales, purchases, sales notes, purchase notes; each the kinds of its
// side that move stock, rectifying invoices left out.
const QStringList& tipos_familia(int familia) {
    // Built on the first call and kept for the rest of the run, so the references returned stay
    // valid. The index must be 0 to 3 and is not checked.
    static const std::array<QStringList, 4> t = [] {
        auto familia_de = [](Circuito circuito, bool notas) {
            return nombres_documentos([=](const ClaseDocumento& c) {
                return c.circuito == circuito && c.signo_stock != 0 && !c.rectificativa &&
                       c.solo_serie_b == notas;
            });
        };
        return std::array<QStringList, 4>{familia_de(Circuito::Ventas, false),
                                          familia_de(Circuito::Compras, false),
                                          familia_de(Circuito::Ventas, true),
                                          familia_de(Circuito::Compras, true)};
    }();
    return t[static_cast<std::size_t>(familia)];
}

QString cantidad_texto(double v) {
    return formatea(v, formato::Cantidades, 0, true);
}

}  // namespace

// Prepares the list of files without attaching anything. An empty schema name marks a file that
// recorre has to attach; "main" is the connection already open.
EmpresasFiguras::EmpresasFiguras(BaseDatos& bd, bool otras_empresas) : bd_(bd) {
    if (!otras_empresas) {
        origenes_.push_back({QStringLiteral("main"), QString()});
        return;
    }
    // The position in the list of company files is kept in the shared program state, so it goes
    // back to zero before the first file is asked for. An empty name ends the walk.
    estado().IndiceFicheroEmpresa = 0;
    for (QString f = siguiente_fichero_empresa(); !f.isEmpty(); f = siguiente_fichero_empresa()) {
        // The open company is read through its own connection instead of being attached a second
        // time; the comparison ignores case. Files that cannot be read are left out without a
        // message.
        if (f.compare(estado().FicheroEmpresa, Qt::CaseInsensitive) == 0)
            origenes_.push_back({QStringLiteral("main"), f});
        else if (empresa_legible(f))
            origenes_.push_back({QString(), f});
    }
}

namespace {

// The files of one batch, detached when it is read, also when reading it failed.
class LoteAdjunto {
public:
    explicit LoteAdjunto(BaseDatos& bd) : bd_(bd) {}
    // The exceptions are caught one by one so that a failure does not keep the remaining files
    // attached. None may leave a destructor, as that would end the program.
    ~LoteAdjunto() {
        for (const QString& a : alias_) {
            try {
                bd_.desadjunta(a);
            } catch (const std::exception&) {
                // Still attached (a statement left open): it goes with the connection.
            }
        }
    }
    // A copy would detach the same aliases a second time.
    LoteAdjunto(const LoteAdjunto&) = delete;
    LoteAdjunto& operator=(const LoteAdjunto&) = delete;
    void adjunta(const QString& fichero, const QString& alias) {
        bd_.adjunta(ruta_fichero_empresa(fichero), alias);
        // Noted after the attachment has worked, so the destructor detaches just what was really
        // attached.
        alias_ << alias;
    }
    int cuantos() const { return static_cast<int>(alias_.size()); }

private:
    BaseDatos& bd_;
    QStringList alias_;
};

}  // namespace

// Attaches up to Lote files, reads them all and detaches them before going on, because SQLite
// limits how many databases can be attached at once. The reader must not keep a recordset open
// after it returns, since a file in use cannot be detached. It can be called again:
// calcula_acumulados makes two passes.
void EmpresasFiguras::recorre(const std::function<void(const OrigenFiguras&)>& lee) {
    std::size_t i = 0;
    while (i < origenes_.size()) {
        LoteAdjunto lote(bd_);
        std::vector<OrigenFiguras> leidos;
        for (; i < origenes_.size(); ++i) {
            OrigenFiguras o = origenes_[i];
            if (o.esquema.isEmpty()) {
                // The index is not advanced here, so the file that did not fit opens the next
                // batch. The open company takes no place in the count: if Lote were 2, the open
                // company and two more files would go together, and a third would wait.
                if (lote.cuantos() == Lote) break;
                // The aliases restart at figuras_1 in each batch, which works because the previous
                // batch has been detached by then.
                o.esquema = QStringLiteral("figuras_%1").arg(lote.cuantos() + 1);
                lote.adjunta(o.fichero, o.esquema);
            }
            leidos.push_back(o);
        }
        for (const OrigenFiguras& o : leidos) lee(o);
    }
}

QStringList tipos_documentos_articulo(bool modo_b) {
    QStringList r{QStringLiteral("[Todos]")};
    r << nombres_documentos([](const ClaseDocumento& c) {
        return c.documento_de_articulos() && !c.solo_serie_b;
    });
    if (modo_b)
        r << nombres_documentos([](const ClaseDocumento& c) {
            return c.documento_de_articulos() && c.solo_serie_b;
        });
    return r;
}

bool es_tipo_venta(const QString& tipo) {
    const ClaseDocumento* c = clase_documento(tipo);
    return c && c->documento_de_articulos() && c->es_venta();
}

// Lists the lines of the article document by document: file by file, kind by kind, with the
// numbers descending within each kind. A document with two lines of the article gives two rows.
DocumentosArticulo calcula_documentos(BaseDatos& bd, const FiltroFiguras& f, const QString& tipo) {
    DocumentosArticulo r;
    const bool todos = tipo == QLatin1String("[Todos]");
    const QStringList tipos = todos ? tipos_documentos_articulo(f.modo_b).mid(1) : QStringList{tipo};
    EmpresasFiguras empresas(bd, f.otras_empresas);
    empresas.recorre([&](const OrigenFiguras& o) {
        const QString empresa =
            f.otras_empresas ? datos_empresa_fichero(QStringLiteral(" IN ") + o.fichero + ' ', true, 0)
                             : QString();
        for (const QString& t : tipos) {
            // A kind that lacks either table in this file is passed over, and the others of the
            // same file are still read.
            if (!existe_tabla(bd, o.esquema, QStringLiteral("Lineas ") + t) ||
                !existe_tabla(bd, o.esquema, QStringLiteral("Cabecera ") + t))
                continue;
            const bool venta = es_tipo_venta(t);
            const QString maestro = venta ? QStringLiteral("Clientes") : QStringLiteral("Proveedores");
            const QString campo = venta ? QStringLiteral("Cliente") : QStringLiteral("Proveedor");
            const Consulta c = consulta_lineas(bd, o.esquema, t, f, f.desde, f.hasta);
            // Without the customers or suppliers table the query still has the same columns, with
            // a null name and a 0 for existence, so the reading below needs no second form.
            const bool con_maestro = existe_tabla(bd, o.esquema, maestro);
            const QString nombre = con_maestro
                                       ? QStringLiteral("(SELECT P.[Razon Social] FROM %1.[%2] P "
                                                        "WHERE P.[Codigo] = C.[%3])")
                                             .arg(o.esquema, maestro, campo)
                                       : QStringLiteral("NULL");
            // Asked for separately from the name so that a customer with an empty name can be told
            // from one that no longer exists.
            const QString existe = con_maestro
                                       ? QStringLiteral("EXISTS (SELECT 1 FROM %1.[%2] P WHERE "
                                                        "P.[Codigo] = C.[%3])")
                                             .arg(o.esquema, maestro, campo)
                                       : QStringLiteral("0");
            // The added subqueries have no parameters of their own, so those of consulta_lineas
            // still match the question marks. The reading below goes by column position.
            auto rs = bd.OpenRecordset(
                QStringLiteral("SELECT M.[Numero], M.[Cantidad], M.[Precio], C.[Fecha], C.[%1], "
                               "%2, %3 %4 ORDER BY M.[Numero] DESC")
                    .arg(campo, nombre, existe, c.desde),
                TipoRecordset::Dinamico, c.parametros);
            for (; !rs->Eof(); rs->MoveNext()) {
                FilaDocumentoArticulo d;
                d.tipo = t;
                d.numero = rs->valor(0).toInt();
                d.cantidad = redondea_cantidad(rs->valor(1).toDouble());
                d.precio = rs->valor(2).toDouble();
                d.fecha = rs->valor(3).isNull() ? QString() : formatea(rs->valor(3).toDate());
                const QString codigo = formatea(rs->valor(4));
                d.parte = codigo + QStringLiteral(" - ") +
                          (rs->valor(6).toBool() ? formatea(rs->valor(5))
                                                 : QStringLiteral(" ¡¡ NO EXISTE !! "));
                d.empresa = empresa;
                // An empty file name tells the caller that the row belongs to the open company.
                d.fichero = o.esquema == QLatin1String("main") ? QString() : o.fichero;
                // With all kinds together sales add and purchases subtract: 10 sold and 4 bought
                // give 6. With one kind chosen each row adds, so the same purchase alone gives 4.
                r.total += !todos || venta ? d.cantidad : -d.cantidad;
                r.filas.push_back(d);
            }
        }
    });
    return r;
}

double cantidad_seleccion(const std::vector<FilaDocumentoArticulo>& filas,
                          const std::vector<int>& seleccion, bool todos) {
    double s = 0;
    for (int i : seleccion) {
        // Indexes outside the list are ignored, so a selection that no longer matches the rows
        // does no harm to the sum.
        if (i < 0 || i >= static_cast<int>(filas.size())) continue;
        const auto& d = filas[static_cast<std::size_t>(i)];
        // The same sign rule as in calcula_documentos, so selecting every row gives its total
        // again.
        s += !todos || es_tipo_venta(d.tipo) ? d.cantidad : -d.cantidad;
    }
    return s;
}

// Works in two passes over the files: the first finds the month to start from, the second adds up
// the figures by month. They cannot be joined, since the start must be known over all the files
// before any is summed.
std::vector<FilaAcumulados> calcula_acumulados(BaseDatos& bd, const FiltroFiguras& filtro) {
    FiltroFiguras f = filtro;
    // The filter's own dates are dropped, because the table covers the time from the first sale to
    // today.
    f.desde = f.hasta = QDate();
    const QDate hoy_ = hoy();
    EmpresasFiguras empresas(bd, f.otras_empresas);
    // The first month: the earliest sale, never later than this month.
    QDate primera = hoy_;
    // The caller may say which kinds set the start; otherwise the sales do, together with the
    // sales notes in series B mode.
    QStringList ventas = f.tipos_inicio;
    if (ventas.isEmpty()) {
        ventas = tipos_familia(0);
        if (f.modo_b) ventas << tipos_familia(2);
    }
    empresas.recorre([&](const OrigenFiguras& o) {
        for (const QString& t : ventas) {
            if (!existe_tabla(bd, o.esquema, QStringLiteral("Lineas ") + t)) continue;
            const Consulta c = consulta_lineas(bd, o.esquema, t, f, {}, {});
            const QVariant v = bd.valor_consulta(
                QStringLiteral("SELECT MIN(substr(C.[Fecha], 1, 10)) %1").arg(c.desde), c.parametros);
            // ISO dates sort as text, so MIN finds the earliest. With no lines the value is null,
            // the date is invalid and the file does not move the start.
            const QDate d = QDate::fromString(v.toString(), Qt::ISODate);
            if (d.isValid() && d < primera) primera = d;
        }
    });
    // Going back to day 1 makes the month steps exact and includes the current month: a first sale
    // on 15 March with today 10 May gives rows for March, April and May.
    const QDate inicio(primera.year(), primera.month(), 1);
    // Month by month, each kind's sums of one file rounded as the page shows them.
    std::map<QString, FigurasMes> meses;
    // Families 2 and 3 are the notes, so outside series B mode their four values stay at zero.
    const int familias = f.modo_b ? 4 : 2;
    empresas.recorre([&](const OrigenFiguras& o) {
        for (int fam = 0; fam < familias; ++fam)
            for (const QString& t : tipos_familia(fam)) {
                if (!existe_tabla(bd, o.esquema, QStringLiteral("Lineas ") + t)) continue;
                const Consulta c = consulta_lineas(bd, o.esquema, t, f, inicio, hoy_);
                auto rs = bd.OpenRecordset(
                    QStringLiteral("SELECT substr(C.[Fecha], 1, 7), TOTAL(M.[Cantidad]), %1 %2 "
                                   "GROUP BY substr(C.[Fecha], 1, 7)")
                        .arg(SumaImportes, c.desde),
                    TipoRecordset::Dinamico, c.parametros);
                for (; !rs->Eof(); rs->MoveNext()) {
                    // The key is year and month, such as "2024-05", in the same form as the loop
                    // below looks it up. A month seen for the first time starts from zeros.
                    FigurasMes& m = meses[rs->valor(0).toString()];
                    // Each family takes two places, quantity and then amount: sales 0 and 1,
                    // purchases 2 and 3, sales notes 4 and 5, purchase notes 6 and 7.
                    m.valores[fam * 2] += redondea_cantidad(rs->valor(1).toDouble());
                    m.valores[fam * 2 + 1] += rs->valor(2).toDouble();
                }
            }
    });
    std::vector<FilaAcumulados> r;
    FigurasMes suma;
    const QLocale es(QLocale::Spanish, QLocale::Spain);
    for (QDate d = inicio; d <= hoy_; d = d.addMonths(1)) {
        // A month without movements gives zeros, so it keeps its row and counts in the average.
        const FigurasMes m = meses[d.toString(QStringLiteral("yyyy-MM"))];
        for (int i = 0; i < 8; ++i) suma.valores[i] += m.valores[i];
        r.push_back({es.standaloneMonthName(d.month()) + ' ' + QString::number(d.year()), m});
    }
    FigurasMes media;
    // Taken before the two closing rows are added, so it is the number of months. It is at least
    // 1, because the start is never later than today.
    const double n = static_cast<double>(r.size());
    for (int i = 0; i < 8; ++i) media.valores[i] = suma.valores[i] / n;
    r.push_back({QStringLiteral("Suma"), suma});
    r.push_back({QStringLiteral("Media Mensual"), media});
    return r;
}

// The order is a contract with calcula_estadisticas, which writes by position. There are 18 rows,
// or 22 in series B mode, whose four extra rows go in at position 5 and push the later ones down.
QStringList filas_estadisticas(bool modo_b) {
    QStringList r{QStringLiteral("Beneficio Actual"), QStringLiteral("Stock Vendido"),
                  QStringLiteral("Importe Total Ventas"), QStringLiteral("Stock Comprado"),
                  QStringLiteral("Importe Total Compras")};
    if (modo_b)
        r << QStringLiteral("Stock Notas Venta") << QStringLiteral("Importe Notas Venta")
          << QStringLiteral("Stock Notas Compra") << QStringLiteral("Importe Notas Compra");
    r << QStringLiteral("Stock Inicial") << QStringLiteral("Valor Venta Stock Inicial")
      << QStringLiteral("Coste Compra Stock Inicial") << QStringLiteral("Fecha Ultima Venta")
      << QStringLiteral("Ultimo Precio Venta") << QStringLiteral("Fecha Ultima Compra")
      << QStringLiteral("Ultimo Precio Compra") << QStringLiteral("Stock Fabricado")
      << QStringLiteral("Stock Obtenido Fabricacion") << QStringLiteral("Cantidad Servida Pedidos")
      << QStringLiteral("Cantidad Pendiente Servir") << QStringLiteral("Cantidad Recibida Pedidos")
      << QStringLiteral("Cantidad Pendiente Recibir");
    return r;
}

// Returns one entry per column, in the order given. The work of the column replaces the one in the
// filter, and a column without a work takes in all of them.
std::vector<FigurasVentasCompras> figuras_ventas_compras(BaseDatos& bd, const FiltroFiguras& filtro,
                                                         const std::vector<ColumnaEstadistica>& columnas) {
    const int familias = filtro.modo_b ? 4 : 2;
    // Each column's sums, and its latest sale and purchase: a later date wins; on the same date
    // the kind read first.
    std::vector<FigurasVentasCompras> acumulados(columnas.size());
    // Each file is read once for every column, so that it is attached once.
    EmpresasFiguras empresas(bd, filtro.otras_empresas);
    empresas.recorre([&](const OrigenFiguras& o) {
        for (std::size_t k = 0; k < columnas.size(); ++k) {
            FiltroFiguras f = filtro;
            f.obra = columnas[k].obra;
            FigurasVentasCompras& ac = acumulados[k];
            for (int fam = 0; fam < familias; ++fam)
                for (const QString& t : tipos_familia(fam)) {
                    const Sumas s = suma_tipo(bd, o.esquema, t, f);
                    // Rounded sums are added for each kind and file, so the total can differ in
                    // the last decimal from rounding once at the end.
                    ac.familias[fam].cantidad += s.cantidad;
                    ac.familias[fam].importe += s.importe;
                }
            // Side 0 is sales and side 1 purchases; the notes add to the sums above but do not set
            // the latest date or price.
            for (int lado = 0; lado < 2; ++lado)
                for (const QString& t : tipos_familia(lado)) {
                    if (!existe_tabla(bd, o.esquema, QStringLiteral("Lineas ") + t)) continue;
                    const Consulta q = consulta_lineas(bd, o.esquema, t, f, f.desde, f.hasta);
                    // One row per kind and file is enough: the line with the latest date. The
                    // condition can be appended because the common part already has its WHERE.
                    auto rs = bd.OpenRecordset(
                        QStringLiteral("SELECT substr(C.[Fecha], 1, 10), M.[Precio] %1 AND "
                                       "C.[Fecha] IS NOT NULL ORDER BY C.[Fecha] DESC LIMIT 1")
                            .arg(q.desde),
                        TipoRecordset::Dinamico, q.parametros);
                    if (rs->Eof()) continue;
                    const QDate d = QDate::fromString(rs->valor(0).toString(), Qt::ISODate);
                    // The strict comparison makes the first one read win a tie: if two kinds both
                    // have a sale on 10 May, the price of the first stays.
                    if (!ac.ultima[lado].isValid() || d > ac.ultima[lado]) {
                        ac.ultima[lado] = d;
                        ac.precio[lado] = rs->valor(1).toDouble();
                    }
                }
        }
    });
    return acumulados;
}

// Turns the figures into texts, one list per column, with the rows in the order of
// filas_estadisticas.
std::vector<QStringList> calcula_estadisticas(BaseDatos& bd, const FiltroFiguras& filtro,
                                              const ArticuloEstadistica& a,
                                              const std::vector<ColumnaEstadistica>& columnas) {
    const int filas = static_cast<int>(filas_estadisticas(filtro.modo_b).size());
    // The shift for the rows that come after the notes: the initial stock is at 5, or at 9 when
    // the notes are shown.
    const int notas = filtro.modo_b ? 4 : 0;
    const int familias = filtro.modo_b ? 4 : 2;
    const std::vector<FigurasVentasCompras> acumulados = figuras_ventas_compras(bd, filtro, columnas);
    std::vector<QStringList> r;
    for (std::size_t k = 0; k < columnas.size(); ++k) {
        const FigurasVentasCompras& ac = acumulados[k];
        const Sumas* fam = ac.familias;
        QStringList c;
        // Each row starts empty, so whatever has no figure, such as the last sale of an article
        // never sold, shows blank instead of zero.
        for (int i = 0; i < filas; ++i) c << QString();
        const double valor_inicial = a.stock_inicial * a.pvp1;
        const double coste_inicial = a.stock_inicial * a.precio_medio_compra;
        // The initial stock counts as income at its sale price and as expense at its cost. With
        // sales of 500, purchases of 300 and 10 units priced at 20 that cost 12, the result is 500
        // + 200 - 300 - 120 = 280.
        c[0] = texto_importe_monedas(fam[0].importe + fam[2].importe + valor_inicial -
                                     fam[1].importe - fam[3].importe - coste_inicial);
        for (int i = 0; i < familias; ++i) {
            // Sales fill rows 1 and 2, purchases 3 and 4, and in series B mode the notes fill 5 to
            // 8.
            c[1 + 2 * i] = cantidad_texto(fam[i].cantidad);
            c[2 + 2 * i] = texto_importe_monedas(fam[i].importe);
        }
        c[5 + notas] = cantidad_texto(a.stock_inicial);
        c[6 + notas] = texto_importe_monedas(valor_inicial);
        c[7 + notas] = texto_importe_monedas(coste_inicial);
        for (int lado = 0; lado < 2; ++lado)
            if (ac.ultima[lado].isValid()) {
                // The sale takes rows 8 and 9 and the purchase 10 and 11, before the shift for the
                // notes.
                c[8 + notas + 2 * lado] = formatea(ac.ultima[lado]);
                c[9 + notas + 2 * lado] = texto_importe_monedas(ac.precio[lado]);
            }
        // The order and manufacturing rows come from the computed fields, open company only,
        // and only in "[Todos]".
        if (!columnas[k].obra) {
            // These are names of calculated fields, not captions, and they must keep the order of
            // the last six captions, which begin at row 12 before the shift.
            static const char* const calculados[] = {
                "Stock Fabricado", "Stock Obtenido", "Cantidad Servida Pedidos",
                "Cantidad Pendiente Servir", "Cantidad Recibida Pedidos", "Cantidad Pendiente Recibir"};
            for (int i = 0; i < 6; ++i)
                c[12 + notas + i] = valor_campo_calculado(QStringLiteral("Articulos"), filtro.articulo,
                                                          QString::fromUtf8(calculados[i]));
        }
        r.push_back(c);
    }
    return r;
}

}  // namespace tarnex
