#include "reports/registers/InformeCervecera.h"

#include "core/base/EstadoPrograma.h"
#include "core/codec/Ansi.h"
#include "core/data/BaseDatos.h"
#include "core/text/Formato.h"

#include <QDir>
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

QString numero_cervecera(double v) {
    const QString t = formatea(v, std::nullopt, 0, false);
    return v < 0 ? t + QLatin1Char(' ') : QLatin1Char(' ') + t + QLatin1Char(' ');
}

QString texto_cervecera(QString t) {
    t.replace(QLatin1Char(';'), QLatin1Char(','));
    t.replace(QLatin1Char('\r'), QLatin1Char(' '));
    t.replace(QLatin1Char('\n'), QLatin1Char(' '));
    return t;
}

FicherosCervecera genera_ficheros_cervecera(BaseDatos& bd, const ParametrosCervecera& p, QStringList& estado) {
    FicherosCervecera r;
    std::vector<qint32> codigos;
    for (const QString& c : p.proveedores.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        bool ok = false;
        const qint32 n = c.trimmed().toInt(&ok);
        if (ok) codigos.push_back(n);  // a code that is no number is passed over
    }
    QString sql = QStringLiteral(
        "SELECT C.[Fecha], C.[Numero], C.[Cliente], L.[Cantidad], L.[Precio], L.[Descuento], "
        "A.[Referencia Proveedor 1] FROM ([Cabecera Albaranes de Venta] AS C INNER JOIN [Lineas Albaranes de Venta] AS L "
        "ON C.[Numero] = L.[Numero]) INNER JOIN [Articulos] AS A ON L.[Articulo] = A.[Referencia] "
        "WHERE C.[Fecha] >= ? AND C.[Fecha] < ? AND A.[Proveedor 1] = ? AND A.[Referencia Proveedor 1] <> ''");
    const bool con_serie = !p.serie.trimmed().isEmpty();
    if (con_serie) sql += QStringLiteral(" AND C.[Numero] BETWEEN ? AND ?");
    sql += QStringLiteral(" ORDER BY C.[Numero], L.[Linea]");
    const qint64 serie = p.serie.trimmed().toLongLong();

    QSaveFile ventas, puntos;
    QString concesionario;
    std::vector<qint32> clientes;
    size_t escritos = 0;
    const int decimales = tarnex::estado().DecEuros;
    for (qint32 codigo : codigos) {
        QVariantList ps{p.desde, p.hasta.addDays(1), codigo};
        if (con_serie) ps << serie * 100000 << serie * 100000 + 99999;
        auto rs = bd.OpenRecordset(sql, TipoRecordset::Dinamico, ps);
        if (rs->Eof()) continue;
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
        for (; !rs->Eof(); rs->MoveNext()) {
            const QDate f = rs->valor(0).toDate();
            const qint32 cliente = rs->valor(2).toInt();
            const double precio = Redondear(rs->valor(4).toDouble(), decimales);
            const double importe = precio * rs->valor(3).toDouble();
            const double dto = rs->valor(5).toDouble();
            const double descuento = dto != 0 ? importe * dto / 100 : 0;
            const double neto = importe - descuento;
            const double cantidad = redondeo_par(rs->valor(3).toDouble());
            const double regalo = neto == 0 ? cantidad : 0;
            const QStringList campos{f.toString(QStringLiteral("yyyyMM")), f.toString(QStringLiteral("yyyyMMdd")),
                                     rs->valor(1).toString(), texto_cervecera(concesionario), QString::number(cliente),
                                     texto_cervecera(rs->valor(6).toString()), numero_cervecera(cantidad),
                                     numero_cervecera(regalo), numero_cervecera(kCampoNueve),
                                     numero_cervecera(descuento), numero_cervecera(kCampoNueve + descuento)};
            ventas.write(a_ansi(campos.join(QLatin1Char(';')) + kCrLf));
            if (std::find(clientes.begin(), clientes.end(), cliente) == clientes.end()) clientes.push_back(cliente);
        }
        estado << QStringLiteral(" Creando Fichero: ") + r.nombre_puntos;
        for (; escritos < clientes.size(); ++escritos) {
            auto c = bd.OpenRecordset(QStringLiteral("SELECT [Razon Social],[Domicilio],[Poblacion],[Codigo Postal],[NIF] "
                                                     "FROM [Clientes] WHERE [Codigo] = ?"),
                                      TipoRecordset::Dinamico, {clientes[escritos]});
            QStringList d(5, QStringLiteral(" ¡¡ NO EXISTE !! "));
            if (!c->Eof())
                for (int i = 0; i < 5; ++i) d[i] = texto_cervecera(c->valor(i).toString());
            const QStringList campos{texto_cervecera(concesionario), numero_cervecera(clientes[escritos]), d[0], d[1], d[2],
                                     d[3], d[0], d[4], d[1], d[3]};
            puntos.write(a_ansi(campos.join(QLatin1Char(';')) + QLatin1Char(';') + kCrLf));
        }
    }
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
