/*
 * Runs one query per supplier code and streams its rows into the sales file, noting new clients on
 * the way; after each code those clients are looked up together and appended to the points-of-sale
 * file. Both files open with the first code that has rows and are committed only at the end, so a
 * run that returns earlier leaves the previous ones in place. The paths in the result tell the
 * caller how it went: with an empty `error`, empty paths mean that nothing matched or the user
 * stopped.
 */
#include "reports/registers/InformeCervecera.h"

#include "core/base/Avance.h"
#include "core/base/EstadoPrograma.h"
#include "core/codec/Ansi.h"
#include "core/data/BaseDatos.h"
#include "core/text/Formato.h"
#include "documents/totales/CalculoTotales.h"

#include <QDir>
#include <QHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QSet>
#include <QRegularExpression>
#include <QSaveFile>
#include <limits>
#include <vector>

namespace tarnex::informes {

namespace {

// The column the brewer has not settled: kept at 0 on every line.
constexpr double kCampoNueve = 0;

const QString kCrLf = QStringLiteral("\r\n");

}  // namespace

// The leading space stands where the sign would be, so a negative number gets the trailing space
// alone.
QString numero_cervecera(double v) {
    const QString t = formatea(v, std::nullopt, 0, false);
    return v < 0 ? t + QLatin1Char(' ') : QLatin1Char(' ') + t + QLatin1Char(' ');
}

// One character replaces one, so "A;B" becomes "A,B". It must run on each field before they are
// joined, or the separators would turn into commas too.
QString texto_cervecera(QString t) {
    t.replace(QLatin1Char(';'), QLatin1Char(','));
    t.replace(QLatin1Char('\r'), QLatin1Char(' '));
    t.replace(QLatin1Char('\n'), QLatin1Char(' '));
    return t;
}

FicherosCervecera genera_ficheros_cervecera(BaseDatos& bd, const ParametrosCervecera& p, QStringList& estado,
                                            Avance* avance) {
    FicherosCervecera r;
    std::vector<qint32> codigos;
    for (const QString& c : p.proveedores.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        bool ok = false;
        const qint32 n = c.trimmed().toInt(&ok);
        if (ok) codigos.push_back(n);  // a code that is no number is passed over
    }
    // The rows are read below by position, 0 to 8, so the columns cannot be reordered alone. The
    // inner joins leave out lines whose article is not on file, and `<> ''` also drops a null
    // reference, since a comparison with null is never true.
    QString sql = QStringLiteral(
        "SELECT C.[Fecha], C.[Numero], C.[Cliente], L.[Cantidad], L.[Precio], L.[Descuento], "
        "A.[Referencia Proveedor 1], L.[pResiduos], C.[Moneda] FROM ([Cabecera Albaranes de Venta] AS C INNER JOIN [Lineas Albaranes de Venta] AS L "
        "ON C.[Numero] = L.[Numero]) INNER JOIN [Articulos] AS A ON L.[Articulo] = A.[Referencia] "
        "WHERE C.[Fecha] >= ? AND C.[Fecha] < ? AND A.[Proveedor 1] = ? AND A.[Referencia Proveedor 1] <> ''");
    const bool con_serie = !p.serie.trimmed().isEmpty();
    if (con_serie) sql += QStringLiteral(" AND C.[Numero] BETWEEN ? AND ?");
    sql += QStringLiteral(" ORDER BY C.[Numero], L.[Linea]");
    const qint64 serie = p.serie.trimmed().toLongLong();

    // QSaveFile writes aside and takes the final name at commit(); destroyed without it, it
    // discards what was written. The early returns below rely on that.
    QSaveFile ventas, puntos;
    QString concesionario;
    std::vector<qint32> clientes;   // in the order they first appear
    QSet<qint32> vistos;
    // Index of the first entry of `clientes` still to be written; it reaches the list's size after
    // each code's rows.
    size_t escritos = 0;
    if (avance) avance->fija_total(static_cast<qint64>(codigos.size()));
    for (size_t k = 0; k < codigos.size(); ++k) {
        const qint32 codigo = codigos[k];
        if (avance) {
            if (avance->para()) break;
            avance->fija_hecho(static_cast<qint64>(k));
        }
        // The day after `hasta` is an excluded limit, so a time on the last day counts: up to 31
        // March means before 1 April.
        QVariantList ps{p.desde, p.hasta.addDays(1), codigo};
        // Series 24 takes the numbers 2400000 to 2499999.
        if (con_serie) ps << serie * 100000 << serie * 100000 + 99999;
        auto rs = bd.OpenRecordset(sql, TipoRecordset::Dinamico, ps);
        if (rs->Eof()) continue;
        // An empty path means the files are not open yet, so this setup runs once, for the first
        // code with rows.
        if (r.ruta_ventas.isEmpty()) {
            estado.clear();
            estado << QStringLiteral("Creando Informes.");
            concesionario = p.concesionario;
            const QString carpeta = QDir(tarnex::estado().CarpetaPrograma).filePath(QStringLiteral("uve"));
            if (!QDir(carpeta).exists()) {
                estado << QStringLiteral(" Crear Carpeta: ") + carpeta;
                if (!QDir().mkpath(carpeta)) {
                    r.error = QStringLiteral("No se puede crear la carpeta ") + carpeta;
                    estado << QStringLiteral(" Error: ") + r.error;
                    return r;
                }
            }
            // Only the code's own letters: a name never leaves the folder.
            QString cola = concesionario.right(5);
            // The cut to five characters comes first, so fewer may remain: "AB/12.3" gives "/12.3"
            // and then "123", and a March report is named "03123A.CSV".
            cola.remove(QRegularExpression(QStringLiteral("[\\\\/:*?\"<>|.]")));
            const QString mes = p.desde.toString(QStringLiteral("MM"));
            r.nombre_ventas = mes + cola + QStringLiteral("A.CSV");
            r.nombre_puntos = mes + cola + QStringLiteral("C.CSV");
            r.ruta_ventas = QDir(carpeta).filePath(r.nombre_ventas);
            r.ruta_puntos = QDir(carpeta).filePath(r.nombre_puntos);
            ventas.setFileName(r.ruta_ventas);
            puntos.setFileName(r.ruta_puntos);
            if (!ventas.open(QIODevice::WriteOnly) || !puntos.open(QIODevice::WriteOnly)) {
                r.error = QStringLiteral("No se puede crear el fichero ") + r.nombre_ventas;
                estado << QStringLiteral(" Error: ") + r.error;
                r.ruta_ventas.clear();
                r.ruta_puntos.clear();
                return r;
            }
        }
        estado << QStringLiteral(" Creando Fichero ") + r.nombre_ventas;
        // Texts that repeat from line to line are encoded once: a month's report holds many lines
        // of few dates, articles and amounts.
        const QByteArray dealer = a_ansi(texto_cervecera(concesionario));
        QDate fecha_previa;
        QByteArray periodo, dia, articulo;
        QString articulo_previo;
        QHash<double, QByteArray> numeros;
        // The reference points into the hash, and a later insertion can move its entries, so each
        // result is appended before the next call.
        auto numero = [&](double v) -> const QByteArray& {
            auto i = numeros.constFind(v);
            if (i == numeros.cend()) i = numeros.insert(v, a_ansi(numero_cervecera(v)));
            return *i;
        };
        const qint16 principal = static_cast<qint16>(tarnex::estado().MonedaPrincipal);
        QByteArray bloque;
        for (; !rs->Eof(); rs->MoveNext()) {
            const QDate f = rs->valor(0).toDate();
            if (f != fecha_previa) {
                fecha_previa = f;
                periodo = a_ansi(f.toString(QStringLiteral("yyyyMM")));
                dia = a_ansi(f.toString(QStringLiteral("yyyyMMdd")));
            }
            const QString codigo = rs->valor(6).toString();
            if (codigo != articulo_previo) {
                articulo_previo = codigo;
                articulo = a_ansi(texto_cervecera(codigo));
            }
            const qint32 cliente = rs->valor(2).toInt();
            const double unidades = rs->valor(3).toDouble();
            // The line's figures as the note's totals add them up.
            const qint16 moneda = rs->valor(8).isNull() || rs->valor(8).toInt() == 0
                                      ? principal
                                      : static_cast<qint16>(rs->valor(8).toInt());
            // [pResiduos] is added to the price first: 1.00 and 0.05 enter as 1.05. The units go
            // in unrounded; `cantidad` is rounded just for the file.
            const ImportesLinea l = importes_linea(unidades, rs->valor(4).toDouble() + rs->valor(7).toDouble(),
                                                   rs->valor(5).toDouble(), moneda);
            const double descuento = l.descuento.a_doble();
            const double neto = l.neto.a_doble();
            const double cantidad = redondeo_par(unidades);
            // A line with a net of zero repeats its whole quantity here: 24 units give 24 in both
            // fields, while any other net gives 24 and 0.
            const double regalo = neto == 0 ? cantidad : 0;
            const char sep = ';';
            bloque.append(periodo).append(sep).append(dia).append(sep);
            // Note and client numbers go bare here, whereas the points-of-sale record pads the
            // client through numero_cervecera: "24" in this file, " 24 " in the other.
            bloque.append(QByteArray::number(rs->valor(1).toLongLong())).append(sep).append(dealer).append(sep);
            bloque.append(QByteArray::number(cliente)).append(sep).append(articulo).append(sep);
            bloque.append(numero(cantidad)).append(sep).append(numero(regalo)).append(sep);
            bloque.append(numero(kCampoNueve)).append(sep).append(numero(descuento)).append(sep);
            bloque.append(numero(kCampoNueve + descuento)).append("\r\n");
            // Flushed past 65536 bytes, always in whole records. The result of write() is not
            // tested here: QSaveFile remembers a failed write and commit() then returns false.
            if (bloque.size() > (1 << 16)) {
                ventas.write(bloque);
                bloque.clear();
            }
            if (!vistos.contains(cliente)) {
                vistos.insert(cliente);
                clientes.push_back(cliente);
            }
        }
        ventas.write(bloque);
        estado << QStringLiteral(" Creando Fichero: ") + r.nombre_puntos;
        // The new points of sale read in one query, written in the order they first appeared.
        QJsonArray nuevos;
        for (size_t i = escritos; i < clientes.size(); ++i) nuevos.append(clientes[i]);
        QHash<qint32, QStringList> datos;
        // The codes travel as one JSON array in a single parameter, whatever their number; with no
        // new client it is [] and no row comes back.
        auto c = bd.OpenRecordset(QStringLiteral("SELECT [Codigo],[Razon Social],[Domicilio],[Poblacion],[Codigo Postal],[NIF] "
                                                 "FROM [Clientes] WHERE [Codigo] IN (SELECT value FROM json_each(?))"),
                                  TipoRecordset::Dinamico, {QString::fromUtf8(QJsonDocument(nuevos).toJson(QJsonDocument::Compact))});
        for (; !c->Eof(); c->MoveNext()) {
            QStringList d;
            for (int i = 1; i <= 5; ++i) d << texto_cervecera(c->valor(i).toString());
            datos.insert(c->valor(0).toInt(), d);
        }
        const QString dealer_texto = texto_cervecera(concesionario);
        for (; escritos < clientes.size(); ++escritos) {
            // A client missing from the table still gets a record: the five marker texts keep d[0]
            // to d[4] valid.
            const QStringList d = datos.value(clientes[escritos], QStringList(5, QStringLiteral(" ¡¡ NO EXISTE !! ")));
            // Ten fields, in which the name, address and postcode each appear twice.
            const QStringList campos{dealer_texto, numero_cervecera(clientes[escritos]), d[0], d[1], d[2],
                                     d[3], d[0], d[4], d[1], d[3]};
            puntos.write(a_ansi(campos.join(QLatin1Char(';')) + QLatin1Char(';') + kCrLf));
        }
    }
    // Stopped: neither file is committed, and what was there before stays.
    if (avance && avance->para()) {
        r.ruta_ventas.clear();
        r.ruta_puntos.clear();
        return r;
    }
    if (avance) avance->fija_hecho(static_cast<qint64>(codigos.size()));
    // The points-of-sale file is kept only beside its sales lines file; an uncommitted one is dropped.
    if (!r.ruta_ventas.isEmpty() && (!ventas.commit() || !puntos.commit())) {
        r.error = QStringLiteral("No se pueden escribir los ficheros");
        estado << QStringLiteral(" Error: ") + r.error;
        r.ruta_ventas.clear();
        r.ruta_puntos.clear();
    }
    return r;
}

}  // namespace tarnex::informes
