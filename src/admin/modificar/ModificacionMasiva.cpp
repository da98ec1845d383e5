/*
 * Applies one modification rule to many records, either those selected from a table or the
 * articles of a purchase document, and returns a before-and-after listing. Both runs read a
 * record's needed columns, pass them to `aplica_reglas` and, unless simulating, store the result
 * inside a single transaction. If the changed field belongs to the search index, the index is
 * brought up to date before that transaction is confirmed. A stop or an exception leaves it
 * unconfirmed, so a real run is stored whole or not at all.
 */
#include "admin/modificar/ModificacionMasiva.h"

#include "core/base/Avance.h"
#include "core/base/ErrorTarnex.h"
#include "core/data/BaseDatos.h"
#include "core/data/Definiciones.h"
#include "core/data/IndiceBusqueda.h"
#include "core/data/Recordset.h"
#include "core/text/Formato.h"

#include <algorithm>
#include <optional>

namespace tarnex {

// Makes the typed text literal inside a LIKE pattern: "10%_a" searched with `Contiene` gives
// "%10\%\_a%". The query must declare the backslash as its escape character, as
// `ejecuta_modificacion` does.
QString patron_busqueda(const QString& texto, TipoBusqueda tipo) {
    QString t = texto;
    // The backslash goes first; done later, it would double the ones added for "%" and "_" and
    // turn those back into wildcards.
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

// The reference comes from `def`, which must outlive it; callers therefore keep the definition in
// a local variable and never pass a temporary.
const DefCampo& campo_de(const DefTabla& def, const QString& nombre) {
    const DefCampo* c = def.campo(nombre);
    if (!c) throw ErrorTarnex(3265, QStringLiteral("No se encuentra el campo '%1'").arg(nombre));
    return *c;
}

// A typed bound in its field's type.
QVariant limite(const DefCampo& c, const QString& texto) {
    // Text bounds go to the query as typed, untrimmed. A date or number that does not convert
    // throws, so a mistyped bound stops the run before the first record is read.
    if (es_tipo_texto(c.Tipo)) return texto;
    if (c.Tipo == TipoCampo::FechaHora) {
        const QDate d = a_fecha(texto);
        if (!d.isValid()) throw ErrorTarnex(errores::ConversionNoValida, QStringLiteral("No coinciden los tipos"));
        return d;
    }
    const std::optional<double> n = numero_escrito(texto);
    if (!n) throw ErrorTarnex(errores::ConversionNoValida, QStringLiteral("No coinciden los tipos: \"%1\"").arg(texto));
    return *n;
}

// The new value in the stored field's type; a text that does not convert is refused.
QVariant para_campo(const DefCampo& c, const QVariant& v) {
    // Values that are not text already come from the rule in their own type and pass unchanged; so
    // does any text meant for a text or memo field.
    if (v.typeId() != QMetaType::QString || es_tipo_texto(c.Tipo)) return v;
    const QString t = v.toString().trimmed();
    // Only the listed words and numbers count. Any other text, "1" included, matches neither list
    // and reaches the throw at the end, as an invalid date or number does.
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
    } else if (const std::optional<double> n = numero_escrito(t)) {
        return *n;
    }
    throw ErrorTarnex(errores::ConversionNoValida,
                      QStringLiteral("No coinciden los tipos: \"%1\" no es un valor para el campo %2").arg(t, c.Nombre));
}

// One record's rule, stored in the current row of `rs` unless simulating.
ResultadoRegla aplica_y_guarda(BaseDatos& bd, Recordset& rs, const DefCampo& destino,
                               const QString& tabla, const QString& campo, const QVariantMap& fila,
                               const ReglasModificar& r, bool simular) {
    // `calculado` false means the rule gave nothing to store: the row is left untouched and the
    // caller does not count it as modified. The value is converted by `para_campo` only when it is
    // stored, not in a simulation.
    const ResultadoRegla regla = aplica_reglas(bd, tabla, campo, fila, r, simular);
    if (regla.calculado && !simular) {
        rs.Edit();
        rs.fija(destino.Nombre, para_campo(destino, regla.guardar));
        rs.Update();
    }
    return regla;
}

// The columns the rules and the listing read, by their position in the set: a table of a hundred
// fields is not copied whole for every record.
std::vector<std::pair<QString, int>> columnas_leidas(const Recordset& rs, const DefTabla& def, const QString& campo,
                                                     const ReglasModificar& r) {
    // A field with tax is not a column of the table, so the field without tax is the one read and
    // stored.
    const QString base = es_campo_con_iva(campo) ? campo_sin_iva(campo) : campo;
    // `aplica_reglas` receives only these columns of the record: a rule that starts to read
    // another one needs its name here, or it will find no value. Names the table lacks are skipped
    // below.
    QStringList nombres = {base, r.campo_funcion, QStringLiteral("Tipo Impuesto"), QStringLiteral("Referencia"),
                           QStringLiteral("Ultimo Precio Compra"), QStringLiteral("Beneficio ") + base};
    for (std::size_t i = 0; i < 2 && i < def.Campos.size(); ++i) nombres << def.Campos[i].Nombre;
    std::vector<std::pair<QString, int>> columnas;
    for (const QString& n : nombres) {
        const DefCampo* c = def.campo(n);
        if (!c) continue;
        const int pos = rs.posicion_campo(c->Nombre);
        // Compared by position, because the same column can be asked for twice, as when
        // `campo_funcion` is the field being changed.
        if (pos >= 0 && std::none_of(columnas.begin(), columnas.end(), [&](const auto& p) { return p.second == pos; }))
            columnas.emplace_back(c->Nombre, pos);
    }
    return columnas;
}

// The keys are the names as the definition spells them, and QVariantMap distinguishes capitals, so
// lookups must use that spelling.
QVariantMap fila_de(const Recordset& rs, const std::vector<std::pair<QString, int>>& columnas) {
    QVariantMap fila;
    for (const auto& [nombre, pos] : columnas) fila.insert(nombre, rs.valor(pos));
    return fila;
}

// Numbers go to the right except those that identify a record: a numeric "Codigo" stays on the
// left like a text, while a numeric "Precio" goes to the right.
bool a_la_derecha(const DefCampo& c) {
    static const QStringList codigos = {QStringLiteral("Codigo"), QStringLiteral("Numero"), QStringLiteral("Numero Ingreso")};
    return !es_tipo_texto(c.Tipo) && c.Tipo != TipoCampo::FechaHora && !codigos.contains(c.Nombre, Qt::CaseInsensitive);
}

void alinea(ResultadoModificacion& res, const DefTabla& def) {
    for (std::size_t i = 0; i < 2 && i < def.Campos.size(); ++i) res.a_la_derecha[i] = a_la_derecha(def.Campos[i]);
}

// The four headings follow the order of FilaModificacion's values. The third names the field as
// chosen, for instance "PVP 1 con IVA (Antes)", even though the one stored is the field without
// tax. A table of one field leaves the second heading empty.
QStringList columnas(const DefTabla& def, const QString& campo, bool simular) {
    return {def.Campos.at(0).Nombre, def.Campos.size() > 1 ? def.Campos.at(1).Nombre : QString(),
            campo + QStringLiteral(" (Antes)"), simular ? QStringLiteral("(Simulacion)") : QStringLiteral("(Despues)")};
}

// The search index of the table brought up to date inside the run's transaction, as the last
// part of its bar (from `desde`, `parte` more): no search waits for it afterwards. A stop there
// stops the run, whose rollback takes the index back with the rows.
bool pon_al_dia_indice(BaseDatos& bd, const QString& tabla, Avance* avance, qint64 desde, qint64 parte) {
    // Callers treat a false result as a stop and then do not confirm the transaction.
    if (!avance) return pon_al_dia_indices_busqueda(bd, {tabla});
    return pon_al_dia_indices_busqueda(bd, {tabla}, *avance, desde, parte);
}

// Whether storing the field concerns the table's search index (prices do not).
bool en_indice(BaseDatos& bd, const QString& tabla, const DefCampo& destino) {
    return columnas_indice_busqueda(bd, tabla).contains(destino.Nombre);
}

DefTabla definicion(BaseDatos& bd, const QString& tabla) {
    if (!bd.existe_tabla(tabla)) throw ErrorTarnex(3078, QStringLiteral("No se encuentra la tabla o consulta '%1'").arg(tabla));
    return bd.definicion_tabla(tabla);
}

}  // namespace

// Lists each article of the document's lines once, ready for `modifica_articulos_documento`. The
// lines come from the table "Lineas " plus the document's name, such as "Lineas Facturas de
// Compra", and those with a null or empty article are left out.
std::vector<FilaModificacion> articulos_documento(BaseDatos& bd, const QString& tabla, const QString& nombre_documento,
                                                  const QString& numero_documento) {
    const DefTabla def = definicion(bd, tabla);
    const DefTabla lineas = definicion(bd, QStringLiteral("Lineas ") + nombre_documento);
    // The LEFT JOIN keeps articles that have no record in `tabla`. `Existe` repeats the key for
    // that reason: a null there means no record, whereas a null description alone may belong to an
    // existing article.
    auto rs = bd.OpenRecordset(
        QStringLiteral("SELECT DISTINCT l.Articulo, a.%1 AS Descripcion, a.%2 AS Existe FROM %3 l LEFT JOIN %4 a "
                       "ON a.%2 = l.Articulo WHERE l.Numero = ? AND COALESCE(l.Articulo, '') <> '' ORDER BY l.Articulo")
            .arg(cita_identificador(QStringLiteral("Descripcion")), cita_identificador(def.Campos.front().Nombre),
                 cita_identificador(lineas.Nombre), cita_identificador(def.Nombre)),
        TipoRecordset::Dinamico, {numero_documento.toLongLong()});
    std::vector<FilaModificacion> filas;
    for (; !rs->Eof(); rs->MoveNext()) {
        const QVariant existe = rs->valor(QStringLiteral("Existe"));
        filas.push_back({formatea(rs->valor(QStringLiteral("Articulo"))),
                         existe.isNull() ? QStringLiteral(" ¡¡ NO EXISTE !! ") : formatea(rs->valor(QStringLiteral("Descripcion"))),
                         {}, {}});
    }
    return filas;
}

// Applies the rule once for each entry of `filas`, so a repeated article would be changed twice;
// `articulos_documento` gives them without repeats.
ResultadoModificacion modifica_articulos_documento(BaseDatos& bd, const QString& tabla, const QString& campo,
                                                   const std::vector<FilaModificacion>& filas,
                                                   const ReglasModificar& r, bool simular, Avance* avance) {
    const DefTabla def = definicion(bd, tabla);
    const DefCampo& destino = campo_de(def, es_campo_con_iva(campo) ? campo_sin_iva(campo) : campo);
    ResultadoModificacion res;
    res.columnas = columnas(def, campo, simular);
    alinea(res, def);
    std::optional<Transaccion> t;
    if (!simular) t.emplace(bd);
    res.total = int(filas.size());
    const bool indice = !simular && en_indice(bd, def.Nombre, destino);
    // Updating the index counts as much as the records: with 40 articles the bar's total is 80,
    // the records fill the first 40 and the index the rest.
    if (avance) avance->fija_total(indice ? 2 * res.total : res.total);
    for (const FilaModificacion& f : filas) {
        if (avance && avance->para()) {
            res.detenida = true;
            break;
        }
        FilaModificacion fila{f.primero, f.segundo, {}, {}};
        auto rs = bd.OpenRecordset(QStringLiteral("SELECT * FROM %1 WHERE %2 = ?")
                                       .arg(cita_identificador(def.Nombre), cita_identificador(def.Campos.front().Nombre)),
                                   TipoRecordset::Dinamico, {f.primero});
        // An article without a record stays in the listing with empty before and after values; it
        // counts as seen but not as modified.
        if (!rs->Eof()) {
            const ResultadoRegla regla =
                aplica_y_guarda(bd, *rs, destino, tabla, campo, fila_de(*rs, columnas_leidas(*rs, def, campo, r)), r, simular);
            fila.antes = regla.antes;
            fila.despues = regla.despues;
            if (regla.calculado) ++res.modificados;
        }
        rs->Close();
        res.filas.push_back(fila);
        ++res.vistos;
        if (avance) avance->avanza();
    }
    // This has to come before `confirma`, so that rows and index are stored together or rolled
    // back together.
    if (indice && !res.detenida && !pon_al_dia_indice(bd, def.Nombre, avance, res.total, res.total))
        res.detenida = true;
    // A stopped run rolls back whole (the transaction is left unconfirmed).
    if (t && !res.detenida) t->confirma();
    // Nothing of a stopped real run was stored: no row shows a value it does not hold.
    if (t && res.detenida) {
        res.filas.clear();
        res.modificados = 0;
    }
    return res;
}

// Changes the records of a table chosen by ranges, by a search or, with neither, all of them. The
// conditions and the values for their "?" marks are built side by side and must be added in the
// same order.
ResultadoModificacion ejecuta_modificacion(BaseDatos& bd, const QString& tabla, const QString& campo,
                                           const SeleccionModificar& s, const ReglasModificar& r, bool simular,
                                           Avance* avance) {
    const DefTabla def = definicion(bd, tabla);
    const QString base = es_campo_con_iva(campo) ? campo_sin_iva(campo) : campo;
    const DefCampo& destino = campo_de(def, base);

    QStringList condiciones;
    QVariantList parametros;
    if (s.modo == ModoSeleccion::Seleccion) {
        // Active ranges are joined with AND and include both ends: 5 to 10 takes the 5 and the 10.
        // If none is active, no condition is added and the whole table is taken.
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
    // Added whatever the selection, so this mode always goes through the query below and never
    // through the direct opening of the table.
    if (r.modelo == 9002) condiciones << QStringLiteral("Compuesto <> 0");
    QString sql = QStringLiteral("SELECT * FROM %1").arg(cita_identificador(def.Nombre));
    if (!condiciones.isEmpty()) sql += QStringLiteral(" WHERE ") + condiciones.join(QStringLiteral(" AND "));
    sql += QStringLiteral(" ORDER BY %1").arg(cita_identificador(def.Campos.front().Nombre));

    ResultadoModificacion res;
    res.columnas = columnas(def, campo, simular);
    alinea(res, def);

    // A simulation writes nothing and takes no write lock.
    std::optional<Transaccion> t;
    // Begun before the records are opened, so that reading them, storing them and updating the
    // index all fall within it.
    if (!simular) t.emplace(bd);
    // Every record, in the order of a first index led by the first field: the table itself.
    const bool tabla_entera = condiciones.isEmpty() && !def.Indices.empty() &&
                              def.Indices.front().Campos.value(0).compare(def.Campos.front().Nombre, Qt::CaseInsensitive) == 0;
    auto rs = tabla_entera ? bd.OpenRecordset(def.Nombre, TipoRecordset::Tabla)
                           : bd.OpenRecordset(sql, TipoRecordset::Dinamico, parametros);
    const auto leidas = columnas_leidas(*rs, def, campo, r);
    res.total = int(rs->RecordCount());
    const bool indice = !simular && en_indice(bd, def.Nombre, destino);
    if (avance) avance->fija_total(indice ? 2 * res.total : res.total);
    for (; !rs->Eof(); rs->MoveNext()) {
        // Looked at between records, so the one in progress is always finished before the run
        // stops.
        if (avance && avance->para()) {
            res.detenida = true;
            break;
        }
        // Copied before anything is stored: if the second field is the one being changed, the
        // listing's second column still shows its old value.
        const QVariantMap fila = fila_de(*rs, leidas);
        const ResultadoRegla regla = aplica_y_guarda(bd, *rs, destino, tabla, campo, fila, r, simular);
        if (regla.calculado) ++res.modificados;
        res.filas.push_back({formatea(fila.value(def.Campos.at(0).Nombre)),
                             def.Campos.size() > 1 ? formatea(fila.value(def.Campos.at(1).Nombre)) : QString(),
                             regla.antes, regla.despues});
        ++res.vistos;
        if (avance) avance->avanza();
    }
    rs->Close();
    if (indice && !res.detenida && !pon_al_dia_indice(bd, def.Nombre, avance, res.total, res.total))
        res.detenida = true;
    // `t` is empty in a simulation, so a stopped one skips this and the clearing below, and keeps
    // the rows it had reached.
    if (t && !res.detenida) t->confirma();
    // Nothing of a stopped real run was stored: no row shows a value it does not hold.
    if (t && res.detenida) {
        // `vistos` is kept, since `mensaje_modificacion_detenida` still reports how far the run
        // went.
        res.filas.clear();
        res.modificados = 0;
    }
    return res;
}

// A stopped simulation tells how many records it went through, as in "Simulados 12 de 40 registros
// de Articulos."; a stopped real run says that nothing was modified. If the stop came while
// updating the index, the seen count already equals the total.
QString mensaje_modificacion_detenida(const ResultadoModificacion& r, const QString& tabla, bool simular) {
    if (simular)
        return mensaje_cancelado(QStringLiteral("Simulados %1 de %2 registros de %3.")
                                     .arg(formatea(r.vistos), formatea(r.total), tabla));
    return mensaje_cancelado(QStringLiteral("No se ha modificado ningún registro de %1 (vistos %2 de %3).")
                                 .arg(tabla, formatea(r.vistos), formatea(r.total)));
}

}  // namespace tarnex
