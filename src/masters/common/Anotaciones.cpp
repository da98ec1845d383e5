/*
 * Stores a record's annotation lines by replacing them whole: escribe_anotaciones deletes what is
 * held under the table name and code, then inserts the new list. lee_anotaciones returns them by
 * line number. parte_descripcion works on text alone, without the database.
 */
#include "masters/common/Anotaciones.h"

#include "core/data/BaseDatos.h"

namespace tarnex {

namespace {

QString texto(const QVariant& v) { return v.isNull() ? QString() : v.toString(); }

}  // namespace

std::vector<LineaAnotacion> lee_anotaciones(BaseDatos& bd, const QString& fichero,
                                            const QString& codigo) {
    std::vector<LineaAnotacion> r;
    auto rs = bd.OpenRecordset(
        QStringLiteral("SELECT [Fecha], [Descripcion] FROM [Anotaciones] WHERE [Fichero] = ? "
                       "AND [Codigo] = ? ORDER BY [Linea]"),
        TipoRecordset::Dinamico, {fichero, codigo});
    if (rs->RecordCount() == 0) return r;
    for (rs->MoveFirst(); !rs->Eof(); rs->MoveNext())
        r.push_back({texto(rs->valor(0)), texto(rs->valor(1))});
    return r;
}

void borra_anotaciones(BaseDatos& bd, const QString& fichero, const QString& codigo) {
    bd.Execute(QStringLiteral("DELETE FROM [Anotaciones] WHERE [Fichero] = ? AND [Codigo] = ?"),
               {fichero, codigo});
}

void escribe_anotaciones(BaseDatos& bd, const QString& fichero, const QString& codigo,
                         const std::vector<LineaAnotacion>& lineas) {
    borra_anotaciones(bd, fichero, codigo);
    qint32 n = 0;
    // Text beyond the limits is dropped here, so a longer description must go through
    // parte_descripcion first to be kept whole.
    for (const LineaAnotacion& l : lineas)
        bd.Execute(QStringLiteral("INSERT INTO [Anotaciones] ([Fichero], [Codigo], [Linea], "
                                  "[Fecha], [Descripcion]) VALUES (?, ?, ?, ?, ?)"),
                   {fichero, codigo, ++n, l.fecha.left(LargoFechaAnotacion),
                    l.descripcion.left(LargoDescripcionAnotacion)});
}

// Joined again, the pieces give the same text; an empty text gives one empty piece. `ancho` must
// be at least 1 so that each pass removes something. With 10, "revisar la caldera" has its last
// blank at 7 and gives "revisar " and "la caldera".
QStringList parte_descripcion(const QString& texto, int ancho) {
    QStringList r;
    QString t = texto;
    while (t.size() > ancho) {
        const int blanco = t.left(ancho).lastIndexOf(QLatin1Char(' '));
        const int corte = blanco >= 0 ? blanco + 1 : ancho;
        r << t.left(corte);
        t = t.mid(corte);
    }
    r << t;
    return r;
}

}  // namespace tarnex
