#include "ui/dialogs/Anotaciones.h"

#include "core/data/BaseDatos.h"

#include <algorithm>

namespace tarnex::anotaciones {

namespace {

QString Tabla() { return QStringLiteral("Anotaciones"); }

}  // namespace

std::optional<Entidad> entidad(const QString& fichero) {
    static const Entidad entidades[] = {
        {QStringLiteral("Articulo"), QStringLiteral("Referencia"), QStringLiteral("Descripcion")},
        {QStringLiteral("Cliente"), QStringLiteral("Codigo"), QStringLiteral("Razon Social")},
        {QStringLiteral("Proveedor"), QStringLiteral("Codigo"), QStringLiteral("Razon Social")},
        {QStringLiteral("Representante"), QStringLiteral("Codigo"), QStringLiteral("Nombre")},
        {QStringLiteral("Empleado"), QStringLiteral("Codigo"), QStringLiteral("Nombre")},
        {QStringLiteral("Obra"), QStringLiteral("Codigo"), QStringLiteral("Nombre")},
    };
    static const char* tablas[] = {"Articulos", "Clientes", "Proveedores",
                                   "Representantes", "Empleados", "Obras"};
    for (std::size_t i = 0; i < std::size(tablas); ++i)
        if (fichero == QLatin1String(tablas[i])) return entidades[i];
    return std::nullopt;
}

std::vector<Linea> lee(BaseDatos& bd, const QString& fichero, const QString& codigo) {
    auto rs = bd.OpenRecordset(
        QStringLiteral("SELECT [Fecha], [Descripcion] FROM [Anotaciones] WHERE [Fichero] = ? AND "
                       "[Codigo] = ? ORDER BY [Linea]"),
        TipoRecordset::Dinamico, {fichero, codigo});
    std::vector<Linea> lineas;
    for (; !rs->Eof(); rs->MoveNext())
        lineas.push_back({rs->valor(0).toString(), rs->valor(1).toString()});
    return lineas;
}

void guarda(BaseDatos& bd, const QString& fichero, const QString& codigo,
            const std::vector<Linea>& lineas) {
    Transaccion t(bd);
    bd.Execute(QStringLiteral("DELETE FROM [Anotaciones] WHERE [Fichero] = ? AND [Codigo] = ?"),
               {fichero, codigo});
    auto rs = bd.OpenRecordset(Tabla(), TipoRecordset::Tabla);
    qint32 n = 0;
    for (const Linea& l : lineas) {
        rs->AddNew();
        rs->fija(QStringLiteral("Fichero"), fichero);
        rs->fija(QStringLiteral("Codigo"), codigo);
        rs->fija(QStringLiteral("Linea"), ++n);
        rs->fija(QStringLiteral("Fecha"), l.fecha);
        rs->fija(QStringLiteral("Descripcion"), l.descripcion);
        rs->Update();
    }
    rs->Close();
    t.confirma();
}

int inserta(std::vector<Linea>& lineas, int actual) {
    if (lineas.empty()) {
        lineas.emplace_back();
        return 0;
    }
    actual = std::clamp(actual, 0, static_cast<int>(lineas.size()) - 1);
    lineas.insert(lineas.begin() + actual + 1, Linea{});
    return actual + 1;
}

int elimina(std::vector<Linea>& lineas, int actual) {
    if (lineas.size() <= 1) {
        lineas.assign(1, Linea{});
        return 0;
    }
    actual = std::clamp(actual, 0, static_cast<int>(lineas.size()) - 1);
    lineas.erase(lineas.begin() + actual);
    return std::min(actual, static_cast<int>(lineas.size()) - 1);
}

int largo_maximo(int columna) {
    return columna == 0 ? 20 : 50;
}

}  // namespace tarnex::anotaciones
