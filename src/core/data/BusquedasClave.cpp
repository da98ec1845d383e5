#include "core/data/BusquedasClave.h"

#include "core/data/BaseDatos.h"
#include "core/data/ConexionSqlite.h"
#include "core/data/ModBasedatos.h"
#include "core/text/Formato.h"
#include "core/text/MensajesEstandar.h"

#include <QCoreApplication>
#include <optional>
#include <unordered_map>

namespace tarnex {

namespace {

// One field of the record that a table recordset's Seek "=" on the table's first index finds,
// read alone rather than with the whole row: true with it in `valor`, false when there is no
// such record; nothing when it cannot be read this way (no such table, field or index).
std::optional<bool> campo_por_clave(BaseDatos& bd, const QString& tabla, const QVariant& clave, const QString& campo,
                                    QVariant& valor, bool al_dia) {
    const auto def = bd.conexion()->definicion(tabla, al_dia);
    if (!def || def->Indices.empty() || def->Indices.front().Campos.isEmpty()) return std::nullopt;
    const DefIndice& indice = def->Indices.front();
    const DefCampo* k = def->campo(indice.Campos.front());
    const DefCampo* c = def->campo(campo);
    if (!k || !c) return std::nullopt;
    QVariant v;
    try {
        v = detalle::a_almacen(clave, k->Tipo, 0, k->Nombre);
    } catch (const ErrorTarnex&) {
        return false;  // a key that cannot be a value of the field is simply not there
    }
    // The statement of each table and field, written once per definition while it lives.
    struct Escrita {
        std::weak_ptr<const DefTabla> def;
        QString sql;
    };
    thread_local std::unordered_map<QString, Escrita> escritas;
    Escrita& e = escritas[def->Nombre + QChar(0x1F) + c->Nombre];
    if (e.def.lock() != def) {
        QStringList orden;
        for (const QString& f : indice.Campos) orden << cita_identificador(f);
        orden << QStringLiteral("rowid");
        e = {def, QStringLiteral("SELECT %1 FROM %2 WHERE %3 = ?1 ORDER BY %4 LIMIT 1")
                      .arg(cita_identificador(c->Nombre), cita_identificador(def->Nombre),
                           cita_identificador(k->Nombre), orden.join(QLatin1Char(',')))};
    }
    detalle::Sentencia s(*bd.conexion(), e.sql, true);
    s.enlaza(1, v);
    if (!s.paso()) return false;
    valor = s.valor(0, c->Tipo);
    return true;
}

}  // namespace

bool existe_registro(const QString& tabla, const QVariant& clave, bool mayor_igual) {
    bool r = false;
    try {
        auto rs = busca_clave(base_datos_empresa(), tabla, clave,
                              mayor_igual ? QStringLiteral(">=") : QStringLiteral("="));
        r = !rs->NoMatch();
        rs->Close();
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    } catch (const std::exception& e) {
        muestra_error(e);
        return false;
    }
    return r;
}

bool existe_en_usuarios(const QString& tabla, const QVariant& clave) {
    try {
        auto bd = base_datos_usuarios();
        auto rs = busca_clave(*bd, tabla, clave);
        const bool r = !rs->NoMatch();
        rs->Close();
        bd->Close();
        return r;
    } catch (const std::exception& e) {
        muestra_error(e);
        return false;
    }
}

QString valor_siguiente(const QString& tabla, const QString& clave) {
    try {
        BaseDatos& bd = base_datos_empresa();
        auto rs = bd.OpenRecordset(tabla, TipoRecordset::Tabla);
        const DefTabla def = bd.definicion_tabla(tabla);
        if (def.Indices.size() < 2)
            throw ErrorTarnex(
                errores::ElementoNoEncontrado,
                QStringLiteral("La tabla '%1' no tiene un segundo índice").arg(def.Nombre));
        rs->setIndex(def.Indices[1].Nombre);
        rs->Seek(QStringLiteral(">="), clave);
        QString r;
        if (!rs->NoMatch()) r = rs->valor(0).toString();
        rs->Close();
        return r;
    } catch (const std::exception& e) {
        muestra_error(e);
        return {};
    }
}

QString descripcion_codigo(const QString& tabla, const QVariant& clave, const QString& campo,
                           bool con_codigo, bool marca_inexistente) {
    // Every failure is passed over: a table or field that cannot be read gives the empty text.
    try {
        BaseDatos& bd = base_datos_empresa();
        QVariant leido;
        // The definition as this connection last knew it, without reading the schema's version
        // first (a second read of the file per look-up); when the read itself found the file
        // changed by someone else, it is done again on the schema as it is now.
        detalle::Conexion& conexion = *bd.conexion();
        const int version = conexion.version_datos();
        std::optional<bool> hallado;
        try {
            hallado = campo_por_clave(bd, tabla, clave, campo, leido, false);
        } catch (const ErrorTarnex&) {
            if (conexion.version_datos() == version) throw;
        }
        if (conexion.version_datos() != version) hallado = campo_por_clave(bd, tabla, clave, campo, leido, true);
        if (!hallado) {
            auto rs = busca_clave(bd, tabla, clave);
            hallado = !rs->NoMatch();
            if (*hallado) leido = rs->valor(campo);
        }
        if (*hallado) {
            const QString valor = formatea(leido);
            return con_codigo ? formatea(clave) + QStringLiteral(" - ") + valor : valor;
        }
        if (con_codigo && marca_inexistente)
            return formatea(clave) + QStringLiteral(" - ") + marca_no_existe();
        if (con_codigo) return formatea(clave);
        if (marca_inexistente) return marca_no_existe();
        return {};
    } catch (const std::exception&) {
        return {};
    }
}

QString referencia_articulo(const QString& codigo) {
    try {
        BaseDatos& bd = base_datos_empresa();
        auto rs = busca_clave(bd, QStringLiteral("Articulos"), codigo);
        if (!rs->NoMatch()) return codigo;
        rs->setIndex(QStringLiteral("ART_ZRPRO"));
        rs->Seek(QStringLiteral("="), codigo);
        if (!rs->NoMatch()) return formatea(rs->valor(QStringLiteral("Referencia")));
        return codigo;
    } catch (const std::exception& e) {
        muestra_error(e);
        return {};
    }
}

void actualiza_campo(const QString& tabla, const QVariant& clave, const QString& campo,
                     const QVariant& valor, bool todos) {
    try {
        BaseDatos& bd = base_datos_empresa();
        if (!todos) {
            auto rs = busca_clave(bd, tabla, clave);
            if (!rs->NoMatch()) {
                rs->Edit();
                rs->fija(campo, valor);
                rs->Update();
            }
            rs->Close();
            return;
        }
        // Every record whose first field is the key, in one transaction.
        const DefTabla def = bd.definicion_tabla(tabla);
        auto rs = bd.OpenRecordset(
            QStringLiteral("SELECT * FROM %1 WHERE %2 = ?")
                .arg(cita_identificador(def.Nombre), cita_identificador(def.Campos.front().Nombre)),
            TipoRecordset::Dinamico, {clave});
        const long n = rs->RecordCount();
        if (n > 0) {
            Transaccion t(bd);
            rs->MoveFirst();
            for (long i = 1; i <= n; ++i) {
                rs->Edit();
                rs->fija(campo, valor);
                rs->Update();
                rs->MoveNext();
            }
            t.confirma();
        }
        rs->Close();
    } catch (const std::exception& e) {
        muestra_error(e);
    }
}

QString texto_registro(const QString& tabla, const QString& campo, bool prefijo) {
    try {
        auto rs = base_datos_empresa().OpenRecordset(tabla, TipoRecordset::Tabla);
        rs->MoveFirst();
        QString r = formatea(rs->valor(campo));
        if (prefijo) r = QStringLiteral(" ") + QStringLiteral(" - ") + r;
        rs->Close();
        return r;
    } catch (const std::exception& e) {
        muestra_error(e);
        return {};
    }
}

}  // namespace tarnex
