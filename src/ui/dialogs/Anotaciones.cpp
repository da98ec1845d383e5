/*
 * Keeps a record's annotation lines as a list in memory that is written back whole. Both write
 * paths end in reescribe: escribe_anotaciones cuts the texts first and leaves the transaction to
 * its caller, while anotaciones::guarda passes them uncut inside a transaction of its own. Line
 * numbers are given on writing and dropped on reading, so inserta and elimina work on positions
 * alone and need not renumber.
 */
#include "ui/dialogs/Anotaciones.h"

#include "core/data/BaseDatos.h"

#include <algorithm>

namespace tarnex {

namespace {

QString texto(const QVariant& v) { return v.isNull() ? QString() : v.toString(); }

// The record's lines replaced by these, numbered from 1, as given.
void reescribe(BaseDatos& bd, const QString& fichero, const QString& codigo,
               const std::vector<LineaAnotacion>& lineas) {
    // The old rows go first, so a list that shrank from 5 lines to 3 leaves no rows 4 and 5; an
    // empty list just clears the record.
    borra_anotaciones(bd, fichero, codigo);
    qint32 n = 0;
    for (const LineaAnotacion& l : lineas)
        bd.Execute(QStringLiteral("INSERT INTO [Anotaciones] ([Fichero], [Codigo], [Linea], "
                                  "[Fecha], [Descripcion]) VALUES (?, ?, ?, ?, ?)"),
                   {fichero, codigo, ++n, l.fecha, l.descripcion});
}

}  // namespace

std::vector<LineaAnotacion> lee_anotaciones(BaseDatos& bd, const QString& fichero,
                                            const QString& codigo) {
    std::vector<LineaAnotacion> r;
    auto rs = bd.OpenRecordset(
        QStringLiteral("SELECT [Fecha], [Descripcion] FROM [Anotaciones] WHERE [Fichero] = ? "
                       "AND [Codigo] = ? ORDER BY [Linea]"),
        TipoRecordset::Dinamico, {fichero, codigo});
    for (; !rs->Eof(); rs->MoveNext()) r.push_back({texto(rs->valor(0)), texto(rs->valor(1))});
    return r;
}

void borra_anotaciones(BaseDatos& bd, const QString& fichero, const QString& codigo) {
    bd.Execute(QStringLiteral("DELETE FROM [Anotaciones] WHERE [Fichero] = ? AND [Codigo] = ?"),
               {fichero, codigo});
}

void escribe_anotaciones(BaseDatos& bd, const QString& fichero, const QString& codigo,
                         const std::vector<LineaAnotacion>& lineas) {
    std::vector<LineaAnotacion> cortadas;
    cortadas.reserve(lineas.size());
    for (const LineaAnotacion& l : lineas)
        cortadas.push_back({l.fecha.left(LargoFechaAnotacion),
                            l.descripcion.left(LargoDescripcionAnotacion)});
    reescribe(bd, fichero, codigo, cortadas);
}

QStringList parte_descripcion(const QString& texto, int ancho) {
    QStringList r;
    QString t = texto;
    while (t.size() > ancho) {
        // With `ancho` 10, "tornillo de acero" has its last blank within "tornillo d" at 8, so the
        // cut at 9 gives "tornillo " and leaves "de acero". `ancho` must be at least 1: a cut at 0
        // would never shorten the text.
        const int blanco = t.left(ancho).lastIndexOf(QLatin1Char(' '));
        const int corte = blanco >= 0 ? blanco + 1 : ancho;
        r << t.left(corte);
        t = t.mid(corte);
    }
    // The rest always goes in, so an empty text still gives one empty line.
    r << t;
    return r;
}

namespace anotaciones {

std::optional<Entidad> entidad(const QString& fichero) {
    static const Entidad entidades[] = {
        {QStringLiteral("Articulo"), QStringLiteral("Referencia"), QStringLiteral("Descripcion")},
        {QStringLiteral("Cliente"), QStringLiteral("Codigo"), QStringLiteral("Razon Social")},
        {QStringLiteral("Proveedor"), QStringLiteral("Codigo"), QStringLiteral("Razon Social")},
        {QStringLiteral("Representante"), QStringLiteral("Codigo"), QStringLiteral("Nombre")},
        {QStringLiteral("Empleado"), QStringLiteral("Codigo"), QStringLiteral("Nombre")},
        {QStringLiteral("Obra"), QStringLiteral("Codigo"), QStringLiteral("Nombre")},
    };
    // Paired with `entidades` by position: a table added here needs its entry at the same index
    // there. Names match by exact case.
    static const char* tablas[] = {"Articulos", "Clientes", "Proveedores",
                                   "Representantes", "Empleados", "Obras"};
    for (std::size_t i = 0; i < std::size(tablas); ++i)
        if (fichero == QLatin1String(tablas[i])) return entidades[i];
    return std::nullopt;
}

void guarda(BaseDatos& bd, const QString& fichero, const QString& codigo,
            const std::vector<LineaAnotacion>& lineas) {
    Transaccion t(bd);
    // An exception here leaves before confirma is reached.
    reescribe(bd, fichero, codigo, lineas);
    t.confirma();
}

int inserta(std::vector<LineaAnotacion>& lineas, int actual) {
    if (lineas.empty()) {
        lineas.emplace_back();
        return 0;
    }
    // An empty list has returned by now, since clamp needs an upper bound of at least 0. An
    // `actual` of -1 counts as the first line.
    actual = std::clamp(actual, 0, static_cast<int>(lineas.size()) - 1);
    lineas.insert(lineas.begin() + actual + 1, LineaAnotacion{});
    return actual + 1;
}

int elimina(std::vector<LineaAnotacion>& lineas, int actual) {
    if (lineas.size() <= 1) {
        lineas.assign(1, LineaAnotacion{});
        return 0;
    }
    actual = std::clamp(actual, 0, static_cast<int>(lineas.size()) - 1);
    lineas.erase(lineas.begin() + actual);
    // The index now names the line that followed; after removing the last of 3 (index 2) it falls
    // back to 1.
    return std::min(actual, static_cast<int>(lineas.size()) - 1);
}

int largo_maximo(int columna) {
    return columna == 0 ? LargoFechaAnotacion : LargoDescripcionAnotacion;
}

}  // namespace anotaciones
}  // namespace tarnex
