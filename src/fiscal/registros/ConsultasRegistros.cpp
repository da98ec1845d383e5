#include "fiscal/registros/ConsultasRegistros.h"

#include "documents/emision/SellosRecibos.h"

#include "core/base/ErrorTarnex.h"
#include "core/data/BaseDatos.h"
#include "core/data/Recordset.h"
#include "fiscal/registros/ComprobacionSellos.h"

#include <QHash>
#include <QSet>

namespace tarnex {

void guarda_serie(BaseDatos& bd, const SerieFacturacion& s) {
    const QString serie = s.serie.trimmed();
    if (serie.isEmpty() || serie.size() > 6)
        throw ErrorTarnex(errores::ArgumentoNoValido,
                          QStringLiteral("La serie debe tener entre 1 y 6 caracteres"));
    Transaccion tr(bd);
    if (s.predeterminada)
        bd.Execute(QStringLiteral("UPDATE [SeriesFacturacion] SET [Predeterminada] = ? WHERE [Documento] = ? "
                                  "AND [SerieE] <> ?"),
                   {false, s.documento, serie});
    const bool existe =
        !bd.valor_consulta(QStringLiteral("SELECT [SerieE] FROM [SeriesFacturacion] WHERE [SerieE] = ?"), {serie})
             .isNull();
    if (existe)
        bd.Execute(QStringLiteral("UPDATE [SeriesFacturacion] SET [Descripcion] = ?, [Documento] = ?, "
                                  "[Predeterminada] = ? WHERE [SerieE] = ?"),
                   {s.descripcion.left(50), s.documento, s.predeterminada, serie});
    else
        bd.Execute(QStringLiteral("INSERT INTO [SeriesFacturacion] ([SerieE], [Descripcion], [Documento], "
                                  "[Predeterminada]) VALUES (?, ?, ?, ?)"),
                   {serie, s.descripcion.left(50), s.documento, s.predeterminada});
    tr.confirma();
}

QList<SerieFacturacion> series_de(BaseDatos& bd, const QString& documento) {
    QList<SerieFacturacion> r;
    auto rs = bd.OpenRecordset(QStringLiteral("SELECT [SerieE], [Descripcion], [Documento], [Predeterminada] "
                                              "FROM [SeriesFacturacion] WHERE [Documento] = ? "
                                              "ORDER BY [Predeterminada] DESC, [SerieE]"),
                               TipoRecordset::Dinamico, {documento});
    for (; !rs->Eof(); rs->MoveNext())
        r.push_back({rs->valor(0).toString(), rs->valor(1).toString(), rs->valor(2).toString(),
                     rs->valor(3).toBool()});
    return r;
}

namespace {

// "AND [campo] >= ?" pieces with their values, for the filters that are set.
struct Filtro {
    QString sql;
    QVariantList valores;
    void igual(const QString& campo, const QVariant& v) {
        sql += QStringLiteral(" AND %1 = ?").arg(campo);
        valores << v;
    }
    // The days themselves, whatever time a row keeps: from the first day's text on, before the
    // day after the last.
    void fechas(const QString& campo, const QDate& desde, const QDate& hasta) {
        if (desde.isValid()) {
            sql += QStringLiteral(" AND %1 >= ?").arg(campo);
            valores << desde;
        }
        if (hasta.isValid()) {
            sql += QStringLiteral(" AND %1 < ?").arg(campo);
            valores << hasta.addDays(1);
        }
    }
};

VersionDocumento version_de(const Recordset& rs) {
    VersionDocumento v;
    v.id = rs.valor(QStringLiteral("ID")).toLongLong();
    v.fecha = rs.valor(QStringLiteral("fechaMod")).toDateTime();
    v.usuario = rs.valor(QStringLiteral("Usuario")).toString();
    v.tipo = rs.valor(QStringLiteral("TipoDocumento")).toString();
    v.accion = rs.valor(QStringLiteral("Accion")).toString();
    v.numero = rs.valor(QStringLiteral("Numero")).toInt();
    v.total = rs.valor(QStringLiteral("Total")).toDouble();
    return v;
}

QVariantMap fila(const Recordset& rs) {
    QVariantMap m;
    for (int i = 0; i < rs.Campos(); ++i) m.insert(rs.Campo(i).Nombre, rs.valor(i));
    return m;
}

}  // namespace

QList<AccesoUsuario> accesos_usuarios(BaseDatos& bd, const QString& usuario, const QDate& desde,
                                      const QDate& hasta) {
    QList<AccesoUsuario> r;
    if (!bd.existe_tabla(QStringLiteral("LogControlModificaciones"))) return r;
    Filtro f;
    if (!usuario.isEmpty()) f.igual(QStringLiteral("[Usuario]"), usuario);
    f.fechas(QStringLiteral("[Fecha]"), desde, hasta);
    auto rs = bd.OpenRecordset(QStringLiteral("SELECT [Fecha], [Usuario], [Evento], [accion], [Observaciones] "
                                              "FROM [LogControlModificaciones] WHERE 1 = 1%1 "
                                              "ORDER BY [Fecha] DESC, rowid DESC")
                                   .arg(f.sql),
                               TipoRecordset::Dinamico, f.valores);
    for (; !rs->Eof(); rs->MoveNext())
        r.push_back({rs->valor(0).toDateTime(), rs->valor(1).toString(), rs->valor(2).toString(),
                     rs->valor(3).toString(), rs->valor(4).toString()});
    return r;
}

QList<VersionDocumento> versiones_documentos(BaseDatos& bd, const QString& tipo, qint32 numero,
                                             const QDate& desde, const QDate& hasta) {
    QList<VersionDocumento> r;
    Filtro f;
    if (!tipo.isEmpty()) f.igual(QStringLiteral("[TipoDocumento]"), tipo);
    if (numero != 0) f.igual(QStringLiteral("[Numero]"), numero);
    f.fechas(QStringLiteral("[fechaMod]"), desde, hasta);
    auto rs = bd.OpenRecordset(QStringLiteral("SELECT [ID], [fechaMod], [Usuario], [TipoDocumento], [Accion], "
                                              "[Numero], [Total] FROM [Historico_Cabecera] WHERE 1 = 1%1 "
                                              "ORDER BY [fechaMod] DESC, [ID] DESC")
                                   .arg(f.sql),
                               TipoRecordset::Dinamico, f.valores);
    for (; !rs->Eof(); rs->MoveNext()) r.push_back(version_de(*rs));
    return r;
}

VersionGuardada lee_version(BaseDatos& bd, qint64 id) {
    VersionGuardada v;
    auto c = bd.OpenRecordset(QStringLiteral("SELECT * FROM [Historico_Cabecera] WHERE [ID] = ?"),
                              TipoRecordset::Dinamico, {id});
    if (c->Eof()) return v;
    v.encontrada = true;
    v.cabecera = fila(*c);
    auto l = bd.OpenRecordset(QStringLiteral("SELECT * FROM [Historico_Lineas] WHERE [IdCabecera] = ? "
                                             "ORDER BY [Linea], [ID]"),
                              TipoRecordset::Dinamico, {id});
    for (; !l->Eof(); l->MoveNext()) v.lineas.push_back(fila(*l));
    return v;
}

QList<OperacionComprobada> operaciones_comprobadas(BaseDatos& bd, bool solo_modificadas) {
    const QList<VersionDocumento> versiones = versiones_documentos(bd, {}, 0, {}, {});
    QHash<QString, QHash<qint32, QString>> sellos;  // by kind, made once
    QList<OperacionComprobada> r;
    // Receipts keep no versions: those whose seals do not hold are listed first, on their own.
    for (const ReciboAlterado& a : recibos_alterados(bd)) {
        if (solo_modificadas && a.comprobacion != QLatin1String("Modificada")) continue;
        VersionDocumento v;
        v.fecha = a.fecha.startOfDay();
        v.tipo = QStringLiteral("Recibos de Clientes");
        v.numero = a.numero;
        v.total = a.importe;
        r.push_back({v, a.comprobacion});
    }
    const qsizetype recibos = r.size();
    for (const VersionDocumento& v : versiones) {
        if (!sellos.contains(v.tipo)) sellos.insert(v.tipo, comprueba_sellos_tipo(bd, v.tipo));
        OperacionComprobada o{v, {}};
        if (v.accion != QLatin1String("Eliminada")) o.comprobacion = sellos[v.tipo].value(v.numero);
        r.push_back(o);
    }
    if (!solo_modificadas) return r;
    QList<OperacionComprobada> m = r.mid(0, recibos);
    for (qsizetype i = recibos; i < r.size(); ++i)
        if (sellos[r[i].version.tipo].value(r[i].version.numero) == QLatin1String("Modificada")) m.push_back(r[i]);
    return m;
}

}  // namespace tarnex
