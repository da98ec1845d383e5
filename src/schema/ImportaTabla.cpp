#include "schema/ImportaTabla.h"

#include "core/base/Mensajes.h"
#include "core/data/BaseDatos.h"
#include "core/text/MensajesEstandar.h"

#include <QFileInfo>
#include <vector>

namespace tarnex {

namespace {

struct Dependiente {
    const char* tabla;
    const char* campo_padre;
    const char* orden;  // empty: as stored
};

struct Principal {
    const char* tabla;
    std::vector<Dependiente> dependientes;
};

const std::vector<Principal>& principales() {
    static const std::vector<Principal> p = {
        {"Formatos Impresion Documentos",
         {{"Campos Impresion Documentos", "Codigo", "[Ubicacion], [Linea]"}}},
        {"Formatos Impresion Etiquetas", {{"Campos Impresion Etiquetas", "Codigo", "[Linea]"}}},
        {"Formatos Impresion Ficheros", {{"Campos Impresion Ficheros", "Codigo", "[Linea]"}}},
        {"Articulos",
         {{"Articulos Compuestos", "Articulo", "[Linea]"},
          {"Precios Venta", "Articulo", ""},
          {"Precios Compra", "Articulo", ""},
          {"Articulos por Codigos de Barras", "Articulo", "[Linea]"},
          {"Articulos por Numeros de Serie", "Articulo", "[Linea]"}}},
    };
    return p;
}

// Field positions of `destino` and the source column of the same name (-1: none).
std::vector<std::pair<int, int>> columnas_comunes(const Recordset& origen,
                                                  const Recordset& destino) {
    std::vector<std::pair<int, int>> r;
    for (int d = 0; d < destino.Campos(); ++d)
        for (int o = 0; o < origen.Campos(); ++o)
            if (origen.Campo(o).Nombre == destino.Campo(d).Nombre) {
                r.emplace_back(d, o);
                break;
            }
    return r;
}

void copia_fila(const Recordset& origen, Recordset& destino,
                const std::vector<std::pair<int, int>>& columnas) {
    for (const auto& [d, o] : columnas) destino.fija(d, origen.valor(o));
    destino.Update();
}

QString nombre_tabla(BaseDatos& bd, const QString& tabla) {
    return bd.definicion_tabla(tabla).Nombre;
}

void copia_dependientes(BaseDatos& src, BaseDatos& dst, const Dependiente& dep,
                        const QVariant& padre) {
    const QString tabla_o = nombre_tabla(src, QString::fromUtf8(dep.tabla));
    const QString tabla_d = nombre_tabla(dst, QString::fromUtf8(dep.tabla));
    const QString campo = QString::fromUtf8(dep.campo_padre);
    QString sql = QStringLiteral("SELECT * FROM %1 WHERE %2 = ?")
                      .arg(cita_identificador(tabla_o), cita_identificador(campo));
    if (*dep.orden) sql += QStringLiteral(" ORDER BY ") + QString::fromUtf8(dep.orden);
    auto filas = src.OpenRecordset(sql, TipoRecordset::Dinamico, {padre});
    // The destination's rows of this parent give way to the source's: a format is never left
    // with a mix of two layouts.
    dst.Execute(QStringLiteral("DELETE FROM %1 WHERE %2 = ?")
                    .arg(cita_identificador(tabla_d), cita_identificador(campo)),
                {padre});
    if (filas->Eof()) return;
    auto nuevo = dst.OpenRecordset(
        QStringLiteral("SELECT * FROM %1 WHERE 0").arg(cita_identificador(tabla_d)));
    const auto columnas = columnas_comunes(*filas, *nuevo);
    for (; !filas->Eof(); filas->MoveNext()) {
        nuevo->AddNew();
        copia_fila(*filas, *nuevo, columnas);
    }
}

void importa_descuentos(BaseDatos& src, BaseDatos& dst) {
    auto o = src.OpenRecordset(QStringLiteral("SELECT * FROM [Tabla Descuentos]"));
    if (o->Eof()) return;
    auto d = dst.OpenRecordset(QStringLiteral("Tabla Descuentos"), TipoRecordset::Tabla);
    if (d->Eof()) {
        d->AddNew();
    } else {
        d->MoveFirst();
        d->Edit();
    }
    copia_fila(*o, *d, columnas_comunes(*o, *d));
}

void importa(BaseDatos& src, BaseDatos& dst, const QString& tabla) {
    if (tabla == QLatin1String("Tabla Descuentos")) {
        importa_descuentos(src, dst);
        return;
    }
    const DefTabla def_o = src.definicion_tabla(tabla);
    const DefTabla def_d = dst.definicion_tabla(tabla);
    if (!def_o.primer_indice() || !def_d.primer_indice())
        throw ErrorTarnex(errores::OperacionNoAdmitida,
                          QStringLiteral("La tabla '%1' no tiene índice").arg(tabla));
    const QString clave = def_d.primer_indice()->Campos.front();
    auto filas = src.OpenRecordset(QStringLiteral("SELECT * FROM %1 ORDER BY %2 ASC")
                                       .arg(cita_identificador(def_o.Nombre),
                                            cita_identificador(
                                                def_o.primer_indice()->Campos.front())));
    if (filas->Eof()) return;
    const Principal* principal = nullptr;
    for (const Principal& p : principales())
        if (tabla == QLatin1String(p.tabla)) principal = &p;
    const int pos_clave = filas->posicion_campo(clave);
    if (pos_clave < 0)
        throw ErrorTarnex(errores::ElementoNoEncontrado,
                          QStringLiteral("No se encuentra el campo '%1'").arg(clave));

    auto destino = dst.OpenRecordset(def_d.Nombre, TipoRecordset::Tabla);
    const auto columnas = columnas_comunes(*filas, *destino);
    for (; !filas->Eof(); filas->MoveNext()) {
        const QVariant valor_clave = filas->valor(pos_clave);
        destino->Seek(QStringLiteral("="), valor_clave);
        if (destino->NoMatch())
            destino->AddNew();
        else
            destino->Edit();
        copia_fila(*filas, *destino, columnas);
        if (principal)
            for (const Dependiente& d : principal->dependientes)
                copia_dependientes(src, dst, d, valor_clave);
    }
}

}  // namespace

bool importa_tabla(const QString& origen, const QString& destino, const QString& tabla) {
    mensajes().puntero(Puntero::Espera);
    std::shared_ptr<BaseDatos> dst;
    bool transaccion = false;
    try {
        auto src = BaseDatos::abre(origen, true);
        dst = BaseDatos::abre(destino);
        dst->BeginTrans();
        transaccion = true;
        importa(*src, *dst, tabla);
        dst->CommitTrans();
        mensajes().puntero(Puntero::Normal);
        return true;
    } catch (const std::exception& e) {
        if (transaccion) {
            try {
                dst->Rollback();
            } catch (const std::exception&) {
                // The import's own error is the one told; nothing of it stays.
            }
        }
        mensajes().puntero(Puntero::Normal);
        muestra_error(e);
        return false;
    }
}

}  // namespace tarnex
