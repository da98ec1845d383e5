/*
 * Recomputes the purchase price figures of the articles from purchase invoice lines, and copies
 * one of them into the cost of sales lines. An invoice line either names an article or refers to a
 * delivery note, whose own lines then stand in for it. Both recomputations load the purchase lines
 * into memory, index them by case-folded reference and then walk the articles, updating those with
 * a result. The copy groups sales lines by document and hands each group to the document service.
 * Every run works inside a transaction that counts only once confirma is reached.
 */
#include "documents/herramientas/ActualizacionCostes.h"

#include "core/base/Avance.h"
#include "core/data/BaseDatos.h"
#include "core/data/Recordset.h"
#include "documents/emision/RegistrosEmitidos.h"
#include "documents/servicio/ServicioDocumentos.h"
#include "documents/totales/LineasAlbaran.h"

#include <QHash>
#include <QMap>
#include <algorithm>
#include <vector>

namespace tarnex {

namespace {

// References compare as the database compares them: without regard to letter case.
QString clave(const QVariant& v) { return v.toString().toCaseFolded(); }

// A price an article was bought at, with the id_a of the invoice line that brought it in; a higher
// orden means a newer purchase.
struct Candidato {
    qint64 orden;
    double precio;
};

struct LineaCompra {
    QVariant articulo;
    double precio;
    double coste;
    qint64 id;
};

// Loads every purchase invoice line, oldest first. The order matters to
// actualiza_costes_ultimo_precio, where later lines overwrite earlier ones. A null price or cost
// reads as 0 and is treated like one.
std::vector<LineaCompra> lineas_facturas_compra(BaseDatos& bd) {
    std::vector<LineaCompra> r;
    auto rs = bd.OpenRecordset(QStringLiteral(
        "SELECT [Articulo], [precio], [Coste], [id_a] FROM [Lineas Facturas de Compra] ORDER BY [id_a]"));
    for (; !rs->Eof(); rs->MoveNext())
        r.push_back({rs->valor(0), rs->valor(1).toDouble(), rs->valor(2).toDouble(), rs->valor(3).toLongLong()});
    return r;
}

// The user's stop, taken at a whole step of a run.
void mira_parada(Avance* avance) {
    // Leaving by exception skips the caller's confirma, which is what discards the updates made so
    // far.
    if (avance && avance->para()) throw ProcesoCancelado{};
}

// The articles' walk of both updates: total known first, a step per article.
void empieza_articulos(BaseDatos& bd, Avance* avance) {
    mira_parada(avance);
    if (avance) avance->fija_total(bd.valor_consulta(QStringLiteral("SELECT count(*) FROM [Articulos]")).toLongLong());
}

// Called from the increment part of the article loops, so articles skipped with continue are
// counted too and the progress reaches its total.
void paso_articulo(Avance* avance) {
    if (!avance) return;
    avance->avanza();
    mira_parada(avance);
}

}  // namespace

// Gathers the candidates of each article from two sources, its own invoice lines and the notes
// referred to, then picks the newest and averages them all.
int actualiza_ultimos_precios(BaseDatos& bd, Avance* avance) {
    Transaccion t(bd);
    const std::vector<LineaCompra> lineas = lineas_facturas_compra(bd);
    // The highest price of each article in each purchase delivery note.
    QHash<qint32, QHash<QString, double>> maximos;
    {
        auto rs = bd.OpenRecordset(QStringLiteral(
            "SELECT [Numero], [Articulo], MAX([precio]) FROM [Lineas Albaranes de Compra] GROUP BY [Numero], [Articulo]"));
        for (; !rs->Eof(); rs->MoveNext())
            maximos[rs->valor(0).toInt()].insert(clave(rs->valor(1)), rs->valor(2).toDouble());
    }
    QHash<QString, std::vector<Candidato>> propios;
    std::vector<std::pair<qint64, qint32>> referencias;  // id_a of the reference line, note number
    // A reference line carries no article of its own, so only its position and note number are
    // kept; the note is looked up per article below. Own lines priced 0 drop out here.
    for (const LineaCompra& l : lineas) {
        if (es_linea_albaran(l.articulo)) referencias.push_back({l.id, numero_de_linea_albaran(l.articulo.toString())});
        else if (l.precio != 0) propios[clave(l.articulo)].push_back({l.id, l.precio});
    }
    int actualizados = 0;
    empieza_articulos(bd, avance);
    auto rs = bd.OpenRecordset(QStringLiteral("SELECT [Referencia] FROM [Articulos]"));
    for (; !rs->Eof(); rs->MoveNext(), paso_articulo(avance)) {
        const QString referencia = rs->valor(0).toString();
        const QString k = clave(referencia);
        auto it = propios.constFind(k);
        // An article bought only through delivery notes has no entry here and keeps its present
        // figures.
        if (it == propios.constEnd()) continue;
        // Works on a copy, so the note prices added next don't alter the shared index.
        std::vector<Candidato> c = *it;
        for (const auto& [orden, nota] : referencias) {
            auto m = maximos.constFind(nota);
            // A reference to a note without lines adds nothing.
            if (m == maximos.constEnd()) continue;
            auto p = m->constFind(k);
            // A note whose highest price is 0 still joins the list. It can't become the last price
            // but does weigh on the average: an own line at 10 and a note at 0 give last 10 and
            // average 5.
            if (p != m->constEnd()) c.push_back({orden, *p});
        }
        double suma = 0;
        // Points into c, so c must not grow from here on.
        const Candidato* ultimo = nullptr;
        for (const Candidato& x : c) {
            suma += x.precio;
            if (x.precio != 0 && (!ultimo || x.orden > ultimo->orden)) ultimo = &x;
        }
        // ultimo can't be null: the list began with at least one own line priced other than 0. The
        // reference is passed as stored, not in its folded form.
        bd.Execute(QStringLiteral("UPDATE [Articulos] SET [Ultimo Precio Compra] = ?, [Precio Medio Compra] = ? "
                                  "WHERE [Referencia] = ?"),
                   {ultimo->precio, suma / static_cast<double>(c.size()), referencia});
        ++actualizados;
    }
    t.confirma();
    return actualizados;
}

// Unlike actualiza_ultimos_precios, an article found only in delivery notes is updated as well,
// and the average price is left alone.
int actualiza_costes_ultimo_precio(BaseDatos& bd, Avance* avance) {
    Transaccion t(bd);
    const std::vector<LineaCompra> lineas = lineas_facturas_compra(bd);
    // The lines of each stored purchase delivery note, in their order.
    QHash<qint32, std::vector<std::pair<QString, double>>> notas;
    {
        // The join with the headers leaves out lines whose note has no header; rowid keeps the
        // lines of a note in a steady order.
        auto rs = bd.OpenRecordset(QStringLiteral(
            "SELECT L.[Numero], L.[Articulo], L.[Coste] FROM [Lineas Albaranes de Compra] AS L "
            "INNER JOIN [Cabecera Albaranes de Compra] AS C ON C.[Numero] = L.[Numero] ORDER BY L.[Numero], L.rowid"));
        for (; !rs->Eof(); rs->MoveNext())
            notas[rs->valor(0).toInt()].push_back({clave(rs->valor(1)), rs->valor(2).toDouble()});
    }
    // Walking the lines in order, the last cost other than 0 of each article stays.
    QHash<QString, double> ultimo;
    for (const LineaCompra& l : lineas) {
        if (es_linea_albaran(l.articulo)) {
            auto n = notas.constFind(numero_de_linea_albaran(l.articulo.toString()));
            if (n == notas.constEnd()) continue;
            for (const auto& [articulo, coste] : *n)
                if (coste != 0) ultimo.insert(articulo, coste);
        } else if (l.coste != 0) {
            ultimo.insert(clave(l.articulo), l.coste);
        }
    }
    int actualizados = 0;
    empieza_articulos(bd, avance);
    auto rs = bd.OpenRecordset(QStringLiteral("SELECT [Referencia] FROM [Articulos]"));
    for (; !rs->Eof(); rs->MoveNext(), paso_articulo(avance)) {
        const QString referencia = rs->valor(0).toString();
        auto it = ultimo.constFind(clave(referencia));
        if (it == ultimo.constEnd()) continue;
        bd.Execute(QStringLiteral("UPDATE [Articulos] SET [Ultimo Precio Compra] = ? WHERE [Referencia] = ?"),
                   {*it, referencia});
        ++actualizados;
    }
    t.confirma();
    return actualizados;
}

// The lines are read and grouped first and written afterwards, one document at a time, because the
// service takes all the new costs of a document in one call.
CopiaCostes copia_costes(BaseDatos& bd, bool albaranes, bool ultimo, const QDate& desde, const QDate& hasta,
                         Avance* avance) {
    const QString tipo = albaranes ? QStringLiteral("Albaranes de Venta") : QStringLiteral("Facturas de Venta");
    const QString origen = ultimo ? QStringLiteral("Ultimo Precio Compra") : QStringLiteral("Precio Medio Compra");
    CopiaCostes r;
    Transaccion t(bd);
    // Keyed by document number, so documents are processed in ascending order.
    QMap<qint32, std::vector<std::pair<qint32, QVariant>>> documentos;
    {
        // The names put into the query come from the fixed texts above and the dates are bound as
        // parameters. A line whose article is not in Articulos fails the join and keeps its cost.
        auto rs = bd.OpenRecordset(
            QStringLiteral("SELECT L.[Linea], L.[Numero], A.[%1] FROM [Lineas %2] AS L "
                           "INNER JOIN [Cabecera %2] AS C ON C.[Numero] = L.[Numero] "
                           "INNER JOIN [Articulos] AS A ON A.[Referencia] = L.[Articulo] "
                           "WHERE C.[Fecha] BETWEEN ? AND ?")
                .arg(origen, tipo),
            TipoRecordset::Dinamico, {desde, hasta});
        for (; !rs->Eof(); rs->MoveNext())
            documentos[rs->valor(1).toInt()].push_back({rs->valor(0).toInt(), rs->valor(2)});
    }
    const ClaseDocumento& clase = ServicioDocumentos::clase(tipo);
    if (avance) {
        // The total is in lines although the work goes by document: with documents of 3 and 5
        // lines it is 8, reached in steps of 3 and 5.
        qint64 total = 0;
        for (const auto& l : documentos) total += static_cast<qint64>(l.size());
        avance->fija_total(total);
    }
    for (auto it = documentos.cbegin(); it != documentos.cend(); ++it) {
        // A document is a whole step: its lines and its seal go together.
        mira_parada(avance);
        // Issued invoices advance the progress too, since their lines are part of the total.
        if (avance) avance->avanza(static_cast<qint64>(it.value().size()));
        // An issued invoice is a fiscal record: the service keeps its lines as they were issued.
        if (ServicioDocumentos::fija_lineas(bd, clase, it.key(), QStringLiteral("Coste"), it.value()).estado ==
            ResultadoDocumento::Estado::Emitido) {
            ++r.facturas_emitidas;
            continue;
        }
        r.lineas += static_cast<int>(it.value().size());
    }
    t.confirma();
    return r;
}

}  // namespace tarnex
