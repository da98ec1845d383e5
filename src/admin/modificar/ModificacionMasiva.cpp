#include "admin/modificar/ModificacionMasiva.h"

#include "core/base/ErrorTarnex.h"
#include "core/data/BaseDatos.h"
#include "core/data/Definiciones.h"
#include "core/data/Recordset.h"
#include "core/text/Formato.h"

#include <QRegularExpression>
#include <optional>

namespace tarnex {

QString patron_busqueda(const QString& texto, TipoBusqueda tipo) {
    QString t = texto;
    t.replace(QLatin1Char('\\'), QLatin1String("\\\\"));
    t.replace(QLatin1Char('%'), QLatin1String("\\%"));
    t.replace(QLatin1Char('_'), QLatin1String("\\_"));
    switch (tipo) {
    case TipoBusqueda::Empieza: return t + QLatin1Char('%');
    case TipoBusqueda::Contiene: return QLatin1Char('%') + t + QLatin1Char('%');
    case TipoBusqueda::Termina: return QLatin1Char('%') + t;
    }
    return t;
}

namespace {

bool es_tipo_texto(TipoCampo t) { return t == TipoCampo::Texto || t == TipoCampo::Memo; }

const DefCampo& campo_de(const DefTabla& def, const QString& nombre) {
    const DefCampo* c = def.campo(nombre);
    if (!c) throw ErrorTarnex(3265, QStringLiteral("No se encuentra el campo '%1'").arg(nombre));
    return *c;
}

// A typed bound in its field's type.
QVariant limite(const DefCampo& c, const QString& texto) {
    if (es_tipo_texto(c.Tipo)) return texto;
    if (c.Tipo == TipoCampo::FechaHora) {
        const QDate d = a_fecha(texto);
        if (!d.isValid()) throw ErrorTarnex(errores::ConversionNoValida, QStringLiteral("No coinciden los tipos"));
        return d;
    }
    static const QRegularExpression forma(QStringLiteral("^\\s*-?(\\d{1,3}(\\.\\d{3})+|\\d+)(,\\d+)?\\s*$"));
    if (!forma.match(texto).hasMatch())
        throw ErrorTarnex(errores::ConversionNoValida, QStringLiteral("No coinciden los tipos: \"%1\"").arg(texto));
    return a_doble(texto.trimmed());
}

// The new value in the stored field's type; a text that does not convert is refused.
QVariant para_campo(const DefCampo& c, const QVariant& v) {
    if (v.typeId() != QMetaType::QString || es_tipo_texto(c.Tipo)) return v;
    const QString t = v.toString().trimmed();
    if (c.Tipo == TipoCampo::SiNo) {
        if (t.compare(QLatin1String("Si"), Qt::CaseInsensitive) == 0 || t == QLatin1String("-1") ||
            t.compare(QLatin1String("Verdadero"), Qt::CaseInsensitive) == 0)
            return true;
        if (t.compare(QLatin1String("No"), Qt::CaseInsensitive) == 0 || t == QLatin1String("0") ||
            t.compare(QLatin1String("Falso"), Qt::CaseInsensitive) == 0)
            return false;
    } else if (c.Tipo == TipoCampo::FechaHora) {
        const QDate d = a_fecha(t);
        if (d.isValid()) return d;
    } else {
        static const QRegularExpression forma(QStringLiteral("^-?(\\d{1,3}(\\.\\d{3})+|\\d+)(,\\d+)?$"));
        if (forma.match(t).hasMatch()) return a_doble(t);
    }
    throw ErrorTarnex(errores::ConversionNoValida,
                      QStringLiteral("No coinciden los tipos: \"%1\" no es un valor para el campo %2").arg(t, c.Nombre));
}

}  // namespace

ResultadoModificacion ejecuta_modificacion(BaseDatos& bd, const QString& tabla, const QString& campo,
                                           const SeleccionModificar& s, const ReglasModificar& r, bool simular) {
    if (!bd.existe_tabla(tabla)) throw ErrorTarnex(3078, QStringLiteral("No se encuentra la tabla o consulta '%1'").arg(tabla));
    const DefTabla def = bd.definicion_tabla(tabla);
    const QString base = es_campo_con_iva(campo) ? campo_sin_iva(campo) : campo;
    const DefCampo& destino = campo_de(def, base);

    QStringList condiciones;
    QVariantList parametros;
    if (s.modo == ModoSeleccion::Seleccion) {
        for (const RangoSeleccion& rango : s.rangos) {
            if (!rango.activo) continue;
            const DefCampo& c = campo_de(def, rango.campo);
            condiciones << QStringLiteral("%1 BETWEEN ? AND ?").arg(cita_identificador(c.Nombre));
            parametros << limite(c, rango.desde) << limite(c, rango.hasta);
        }
    } else if (s.modo == ModoSeleccion::Busqueda) {
        const DefCampo& c = campo_de(def, s.campo_busqueda);
        condiciones << QStringLiteral("%1 LIKE ? ESCAPE '\\'").arg(cita_identificador(c.Nombre));
        parametros << patron_busqueda(s.texto_busqueda, s.busqueda);
    }
    if (r.modelo == 9002) condiciones << QStringLiteral("Compuesto <> 0");
    QString sql = QStringLiteral("SELECT * FROM %1").arg(cita_identificador(def.Nombre));
    if (!condiciones.isEmpty()) sql += QStringLiteral(" WHERE ") + condiciones.join(QStringLiteral(" AND "));
    sql += QStringLiteral(" ORDER BY %1").arg(cita_identificador(def.Campos.front().Nombre));

    ResultadoModificacion res;
    res.columnas << def.Campos.at(0).Nombre << (def.Campos.size() > 1 ? def.Campos.at(1).Nombre : QString())
                 << campo + QStringLiteral(" (Antes)")
                 << (simular ? QStringLiteral("(Simulacion)") : QStringLiteral("(Despues)"));

    // A simulation writes nothing and takes no write lock.
    std::optional<Transaccion> t;
    if (!simular) t.emplace(bd);
    auto rs = bd.OpenRecordset(sql, TipoRecordset::Dinamico, parametros);
    for (; !rs->Eof(); rs->MoveNext()) {
        QVariantMap fila;
        for (const DefCampo& c : def.Campos) fila.insert(c.Nombre, rs->valor(c.Nombre));
        const ResultadoRegla regla = aplica_reglas(bd, tabla, campo, fila, r, simular);
        if (regla.calculado) {
            if (!simular) {
                rs->Edit();
                rs->fija(destino.Nombre, para_campo(destino, regla.guardar));
                rs->Update();
            }
            ++res.modificados;
        }
        res.filas.push_back({formatea(fila.value(def.Campos.at(0).Nombre)),
                             def.Campos.size() > 1 ? formatea(fila.value(def.Campos.at(1).Nombre)) : QString(),
                             regla.antes, regla.despues});
    }
    rs->Close();
    if (t) t->confirma();
    return res;
}

}  // namespace tarnex
