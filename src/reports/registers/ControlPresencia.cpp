#include "reports/registers/ControlPresencia.h"

#include "core/codec/ClaveSegura.h"
#include "core/data/BaseDatos.h"

namespace tarnex::informes {

std::vector<Hueco> huecos_control(const std::vector<std::pair<qint32, QString>>& empleados) {
    std::vector<Hueco> r;
    const size_t n = empleados.size();
    for (size_t i = 0; i < n; ++i) {
        // The page's last place goes to navigation unless only this employee is left.
        if (r.size() % kHuecosPagina == kHuecosPagina - 1 && n - i > 1) {
            r.push_back({QStringLiteral(">"), {}});
            r.push_back({QStringLiteral("<"), {}});
        }
        r.push_back({QString::number(empleados[i].first) + QStringLiteral(" - ") + empleados[i].second,
                     QString::number(empleados[i].first)});
    }
    return r;
}

std::vector<Hueco> huecos_control(BaseDatos& bd) {
    std::vector<std::pair<qint32, QString>> e;
    auto rs = bd.OpenRecordset(QStringLiteral("SELECT [Codigo], [Nombre] FROM [Empleados]"), TipoRecordset::Dinamico);
    for (; !rs->Eof(); rs->MoveNext()) e.emplace_back(rs->valor(0).toInt(), rs->valor(1).toString());
    return huecos_control(e);
}

bool esta_dentro(BaseDatos& bd, qint32 codigo) {
    auto rs = bd.OpenRecordset(QStringLiteral("SELECT [accion] FROM [ControlPersonal] WHERE [Personal] = ? "
                                              "ORDER BY [ID] DESC LIMIT 1"),
                               TipoRecordset::Dinamico, {codigo});
    return !rs->Eof() && rs->valor(0).toString() == QLatin1String("Entrada");
}

bool identifica_empleado(BaseDatos& bd, qint32 codigo, const QString& tecleada) {
    auto rs = bd.OpenRecordset(QStringLiteral("SELECT [Categoria] FROM [Empleados] WHERE [Codigo] = ?"),
                               TipoRecordset::Dinamico, {codigo});
    if (rs->Eof()) return false;
    const QString almacenada = rs->valor(0).toString();
    // No key stored: the empty key box identifies.
    if (almacenada.isEmpty()) return tecleada.isEmpty();
    return clave_coincide(almacenada, tecleada);
}

void registra_evento(BaseDatos& bd, const QString& accion, qint32 codigo, const QDateTime& identificado,
                     const QString& observaciones) {
    bd.Execute(QStringLiteral("INSERT INTO [ControlPersonal] ([accion],[Personal],[fecha],[Hora],[Observaciones]) "
                              "VALUES (?,?,?,?,?)"),
               {accion, codigo, identificado.date(), identificado.time(), observaciones});
}

QString mensaje_registro(const QString& accion) {
    return (accion == QLatin1String("Salida") ? QStringLiteral("Ha Realizado la Salida")
                                              : QStringLiteral("Ha Realizado la Entrada")) +
           QStringLiteral("\r\n              Con Exito");
}

QStringList motivos_salida(BaseDatos& bd) {
    QStringList r;
    auto rs = bd.OpenRecordset(QStringLiteral("SELECT [ID], [Motivo] FROM [MotivoSalidas] ORDER BY [ID]"),
                               TipoRecordset::Dinamico);
    for (; !rs->Eof(); rs->MoveNext()) r << rs->valor(0).toString() + QStringLiteral(" - ") + rs->valor(1).toString();
    return r;
}

void agrega_motivo(BaseDatos& bd, const QString& motivo) {
    if (motivo.isEmpty()) return;
    bd.Execute(QStringLiteral("INSERT INTO [MotivoSalidas] ([Motivo]) VALUES (?)"), {motivo});
}

void elimina_motivo(BaseDatos& bd, const QString& elemento) {
    bool ok = false;
    const qint32 id = elemento.section(QStringLiteral(" -"), 0, 0).trimmed().toInt(&ok);
    if (ok) bd.Execute(QStringLiteral("DELETE FROM [MotivoSalidas] WHERE [ID] = ?"), {id});
}

}  // namespace tarnex::informes
