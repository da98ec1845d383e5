/*
 * Turns a table name and the criteria of a print selection into what its window shows: labels,
 * column headings, rows, print formats, a starting number of copies and a mail address. The row
 * builders read the table definition, and outside the current-record mode they go through recorre,
 * which gets its SQL from consulta_modo, filters searches in memory and hands each record to a
 * lambda that fills a Fila. The current-record mode runs no list query and looks the fields up by
 * code. contenido_tipo sorts documents into sales, purchases and others, and that choice drives
 * the columns, the total and the mail recipient, so headings and rows must change together. Most
 * database errors end here as an empty result.
 */
#include "printing/seleccion/SeleccionRegistros.h"

#include "core/base/CatalogoDocumentos.h"
#include "core/base/EstadoPrograma.h"
#include "core/config/Configuracion.h"
#include "core/data/BaseDatos.h"
#include "core/data/BusquedasClave.h"
#include "core/data/DocumentosVigentes.h"
#include "core/data/ModBasedatos.h"
#include "core/data/Recordset.h"
#include "core/data/TotalesDocumento.h"
#include "core/text/Formato.h"
#include "core/text/RutinasTexto.h"
#include "ui/dialogs/options/FavoritosFormatos.h"

#include <QDir>
#include <algorithm>
#include <cmath>
#include <QHash>
#include <QRegularExpression>
#include <exception>

namespace tarnex::seleccion {

namespace {

// The table is the header table of that document kind.
bool es_cabecera(const QString& tabla, const QString& tipo) {
    // An unknown kind has no class, so it is the header of no table. The name must match exactly,
    // case included.
    const ClaseDocumento* c = clase_documento(tipo);
    return c && tabla == c->tabla_cabecera();
}

// Tables whose codes are whole numbers: filas_fichas converts their codes before showing or
// looking them up, and columnas_fichas heads them "Cod.". A table added here changes both.
const QStringList& tablas_terceros() {
    static const QStringList t = {QStringLiteral("Clientes"), QStringLiteral("Proveedores"),
                                  QStringLiteral("Representantes"), QStringLiteral("Empleados"),
                                  QStringLiteral("Obras")};
    return t;
}

// The trailing space is part of the result, since callers append the table or document name
// directly.
QString todos_o_todas(const QString& palabra) {
    return es_masculino(palabra) ? QStringLiteral("Todos los ") : QStringLiteral("Todas las ");
}

// The key field: the first field of the table's first index (none when it has no index).
QString campo_clave(const DefTabla& def) {
    // Both tests are needed before front(): a table may have no index, and an index may have no
    // fields.
    if (def.Indices.empty() || def.Indices.front().Campos.isEmpty()) return {};
    return def.Indices.front().Campos.front();
}

// Decides how valor_rango reads a bound. A type missing from this list, dates apart, is compared
// as text, so a new numeric type has to be added here.
bool es_numerico(TipoCampo t) {
    switch (t) {
    case TipoCampo::Byte:
    case TipoCampo::Entero:
    case TipoCampo::Largo:
    case TipoCampo::Moneda:
    case TipoCampo::Simple:
    case TipoCampo::Doble:
        return true;
    default:
        return false;
    }
}

// A range bound typed as its field, or nothing when the text is not of that type (the range then
// lists nothing).
std::optional<QVariant> valor_rango(TipoCampo tipo, const QString& texto) {
    const QString t = texto.trimmed();
    if (es_numerico(tipo)) {
        // Spanish notation: dots group thousands and a comma starts the decimals. "1.234,5",
        // "1234,5" and "-7" pass; "1.5" and "12.34" do not, because a dot must be followed by
        // three digits. An empty bound fails too.
        static const QRegularExpression numero(
            QStringLiteral("^[-+]?(\\d{1,3}(\\.\\d{3})+|\\d+)(,\\d+)?$"));
        if (!numero.match(t).hasMatch()) return std::nullopt;
        return QVariant(a_doble(t));
    }
    if (tipo == TipoCampo::FechaHora) {
        const QDate d = a_fecha(t);
        // 30 December 1899 is day zero of OLE dates, so it is treated as no date at all, just like
        // an invalid one.
        if (!d.isValid() || d == QDate(1899, 12, 30)) return std::nullopt;
        return QVariant(d);
    }
    // Text bounds keep their outer spaces and may be empty; numbers and dates are read from the
    // trimmed text.
    return QVariant(texto);
}

// The dues of documents: receipts, payments and an agent's payments of the invoices they name.
bool es_de_vencimientos(const QString& tabla) {
    if (tabla.compare(QLatin1String("Pagos a Representantes"), Qt::CaseInsensitive) == 0) return true;
    // Kinds without a table of dues hold an empty name, which is skipped so that it can never
    // equal an empty table name.
    for (const ClaseDocumento& c : catalogo_documentos())
        if (!c.tabla_vencimientos.isEmpty() && c.tabla_vencimientos.compare(tabla, Qt::CaseInsensitive) == 0) return true;
    return false;
}

// The query of a mode other than the current record; no value when it cannot list anything.
struct Consulta {
    QString sql;
    // One value for each question mark of sql, in the same order.
    QVariantList parametros;
};
// Builds the list query step by step: the dues condition, the active ranges, then the order by
// key. One active range on Numero from "1" to "5" adds a BETWEEN ? AND ? on that field, with 1 and
// 5 as parameters. A search adds no condition here; recorre applies it to the records read.
std::optional<Consulta> consulta_modo(const QString& tabla, const DefTabla& def,
                                      const Criterios& c) {
    Consulta q;
    // The condition that is true for every record lets each later one be appended with AND,
    // whether or not another came before it.
    q.sql = QStringLiteral("SELECT * FROM ") + cita_identificador(tabla) + QStringLiteral(" WHERE 1 = 1");
    // A due still owed of a document that does not count is owed by nobody: not printed to be
    // collected or paid.
    if (es_de_vencimientos(tabla)) q.sql += condicion_vencimiento_documento_vigente(base_datos_empresa(), tabla);
    if (c.modo == Modo::Seleccion) {
        QStringList condiciones;
        for (const Rango& r : c.rangos) {
            // An inactive range is skipped before its bounds are read, so leftover text in it
            // cannot spoil the query.
            if (!r.activo) continue;
            const DefCampo* campo = def.campo(r.campo);
            // An unknown field or an unreadable bound cancels the whole query. Dropping just that
            // range would print more records than were asked for.
            if (!campo) return std::nullopt;
            const auto desde = valor_rango(campo->Tipo, r.desde);
            const auto hasta = valor_rango(campo->Tipo, r.hasta);
            if (!desde || !hasta) return std::nullopt;
            // Both ends are included, and a lower bound above the upper one lists nothing. The
            // condition and its two parameters are added together, which keeps the placeholders
            // and values in step.
            condiciones << cita_identificador(campo->Nombre) + QStringLiteral(" BETWEEN ? AND ?");
            q.parametros << *desde << *hasta;
        }
        for (const QString& x : condiciones) q.sql += QStringLiteral(" AND ") + x;
    }
    const QString clave = campo_clave(def);
    // Without a key field the order is left to the database.
    if (!clave.isEmpty()) q.sql += QStringLiteral(" ORDER BY ") + cita_identificador(clave);
    return q;
}

// A position past the last field gives an empty name, which the callers take as "no such column".
QString campo_n(const DefTabla& def, int n) {
    return n < static_cast<int>(def.Campos.size()) ? def.Campos[static_cast<std::size_t>(n)].Nombre
                                                   : QString();
}

DefTabla definicion(const QString& tabla) {
    return base_datos_empresa().definicion_tabla(tabla);
}

// Walks the records of a mode, handing each one that passes to `fila`.
template <typename F>
void recorre(const QString& tabla, const DefTabla& def, const Criterios& c, F&& fila) {
    // The record set lives only during this call and moves on after each record, so fila must copy
    // the values it wants to keep. Positions from the table definition are used on the record set
    // as well, which holds because the query selects every field with an asterisk.
    const auto q = consulta_modo(tabla, def, c);
    if (!q) return;
    auto rs = base_datos_empresa().OpenRecordset(q->sql, TipoRecordset::Dinamico, q->parametros);
    // Stays at -1 outside the search mode, which switches the filter in the loop off.
    int pos_busqueda = -1;
    if (c.modo == Modo::Busqueda) {
        pos_busqueda = def.posicion_campo(c.campo_busqueda);
        // Searching in a field the table lacks lists nothing, instead of listing every record
        // unfiltered.
        if (pos_busqueda < 0) return;
    }
    for (; !rs->Eof(); rs->MoveNext()) {
        // The search runs on the formatted value, the same kind of text the rows show, and not on
        // the stored one.
        if (pos_busqueda >= 0 &&
            !pasa_busqueda(formatea(rs->valor(pos_busqueda)), c.texto_busqueda, c.tipo_busqueda,
                           c.mayusculas))
            continue;
        fila(*rs);
    }
}

}  // namespace

// Drops the word "Cabecera" and the character after it: "Cabecera Pedidos" gives "Pedidos". The
// minimum of 10 characters leaves at least one for the kind. Other names, such as "Clientes", come
// back unchanged, so callers may pass any table.
QString tipo_de_tabla(const QString& tabla) {
    if (tabla.size() >= 10 && tabla.left(8) == QLatin1String("Cabecera")) return tabla.mid(9);
    return tabla;
}

Contenido contenido_tipo(const QString& tipo) {
    // The documents printed with formats, each with its client or supplier; a report's party is
    // read as any other table's.
    const ClaseDocumento* c = clase_documento(tipo);
    // Unknown kinds, kinds without print formats and kinds with work lines are all Otro, which
    // means no total and no client or supplier column in filas_documentos.
    if (!c || !c->con_formatos() || c->lineas_trabajo) return Contenido::Otro;
    return c->es_venta() ? Contenido::Ventas : Contenido::Compras;
}

Grupo grupo_columnas(const QString& tabla) {
    const QString tipo = tipo_de_tabla(tabla);
    // Kinds with work lines take the sales headings although contenido_tipo calls them Otro, so
    // they must be tested before the switch.
    if (const ClaseDocumento* c = clase_documento(tipo); c && c->lineas_trabajo)
        return Grupo::Ventas;
    switch (contenido_tipo(tipo)) {
    case Contenido::Ventas:
        return Grupo::Ventas;
    case Contenido::Compras:
        return Grupo::Compras;
    case Contenido::Otro:
        break;
    }
    return Grupo::Generico;
}

Rotulos rotulos_documentos(const QString& tabla) {
    const QString tipo = tipo_de_tabla(tabla);
    Rotulos r;
    // A kind of several words is made singular by its first word ("Recibo de Clientes").
    r.actual = (tipo.contains(QLatin1Char(' ')) ? singular_nombre(tipo) : singular_palabra(tipo)) +
               QStringLiteral(" actual");
    r.ventana = QStringLiteral("Imprimir ") + tipo;
    r.seleccion = QStringLiteral("Selección de ") + tipo;
    r.busqueda = QStringLiteral("Búsqueda de ") + tipo;
    r.lista = tipo + QStringLiteral(" para Imprimir:");
    // The gender is taken from the first word alone: for "Recibos de Clientes" the word tested is
    // "Recibos", while the whole name is appended.
    r.todos = todos_o_todas(tipo.section(QLatin1Char(' '), 0, 0)) + tipo;
    return r;
}

Rotulos rotulos_fichas(const QString& tabla) {
    Rotulos r;
    r.ventana = QStringLiteral("Imprimir ") + tabla;
    r.actual = singular_palabra(tabla) + QStringLiteral(" actual");
    r.seleccion = QStringLiteral("Selección de ") + tabla;
    r.busqueda = QStringLiteral("Búsqueda de ") + tabla;
    r.lista = tabla + QStringLiteral(" para Imprimir:");
    r.todos = todos_o_todas(tabla) + tabla;
    return r;
}

// Starts from the setting of the document kind, or its default when the setting is empty, and for
// sales raises it to the copies the client asks for. With a setting of "2", a client with 3 copies
// gives "3" and a client with 1 leaves "2". Only the first document's client counts.
QString copias_iniciales(const QString& tabla, const QString& primer_numero) {
    QString clave = QStringLiteral("txtNOtros");
    QString defecto = QStringLiteral("1");
    if (es_cabecera(tabla, documentos::FacturasVenta) ||
        es_cabecera(tabla, documentos::FacturasCompra)) {
        clave = QStringLiteral("txtNFactura");
        defecto = QStringLiteral("2");
    } else if (es_cabecera(tabla, documentos::AlbaranesVenta) ||
               es_cabecera(tabla, documentos::AlbaranesCompra)) {
        clave = QStringLiteral("txtNAlbaran");
        defecto = QStringLiteral("2");
    }
    QString copias = GetSetting(QStringLiteral("Opciones"), clave);
    if (copias.isEmpty()) copias = defecto;
    try {
        // Tables without "Venta" in their name keep this 1, so a setting read as 0 becomes "1" for
        // them. A sales document without a client uses 0 and leaves the setting as it is.
        qint16 del_cliente = 1;
        if (tabla.contains(QLatin1String("Venta"))) {
            const QString cliente =
                descripcion_codigo(tabla, a_largo(primer_numero), QStringLiteral("Cliente"));
            del_cliente = cliente.isEmpty()
                              ? 0
                              : a_entero(descripcion_codigo(QStringLiteral("Clientes"), cliente,
                                                            QStringLiteral("Copias")));
        }
        if (del_cliente > a_entero(copias)) copias = QString::number(del_cliente);
    } catch (const std::exception&) {
        // The client's copies are a courtesy: without them the setting stands.
    }
    return copias;
}

// An empty box means one copy, while text that is no number, is out of range or is not positive
// gives 0: "" is 1, " 3 " is 3, "abc" and "-2" are 0. Callers can therefore tell a wrong entry
// from an empty one.
int copias_de_texto(const QString& texto) {
    const QString t = texto.trimmed();
    if (t.isEmpty()) return 1;
    bool ok = false;
    const int n = t.toInt(&ok);
    return ok && n > 0 ? n : 0;
}

namespace {

// Reads the formats of one file in code order. codigos and textos grow together, so a position in
// one is the same format in the other; formatos_de relies on this when it turns a code into a row.
// The selection is left to the callers.
Formatos lee_formatos(const QString& tabla, const QString& fichero) {
    Formatos f;
    try {
        auto rs = base_datos_empresa().OpenRecordset(
            QStringLiteral("SELECT [Codigo], [Descripcion] FROM ") + cita_identificador(tabla) +
                QStringLiteral(" WHERE [Fichero] = ? ORDER BY [Codigo]"),
            TipoRecordset::Dinamico, {fichero});
        for (; !rs->Eof(); rs->MoveNext()) {
            const QVariant codigo = rs->valor(0);
            f.codigos << codigo.toInt();
            f.textos << formatea(codigo) + QStringLiteral(" - ") + formatea(rs->valor(1));
        }
    } catch (const std::exception&) {
        // A format table that cannot be read leaves the box empty.
    }
    return f;
}

}  // namespace

Formatos formatos_etiquetas(const QString& fichero) {
    Formatos f = lee_formatos(QStringLiteral("Formatos Impresion Etiquetas"), fichero);
    // Row 0 is chosen only if there is one; with no formats seleccion keeps its initial value.
    if (!f.codigos.isEmpty()) f.seleccion = 0;
    return f;
}

Formatos formatos_de(const QString& fichero, bool documentos) {
    Formatos f = lee_formatos(documentos ? QStringLiteral("Formatos Impresion Documentos")
                                         : QStringLiteral("Formatos Impresion Ficheros"),
                              fichero);
    if (f.codigos.isEmpty()) return f;
    // The first format is set before the favourite is read, so a failure there still leaves a
    // valid choice.
    f.seleccion = 0;
    try {
        if (const auto fav = opciones::formato_favorito(fichero)) {
            // The favourite is stored as a code and must be turned into a row: with codes 1, 4 and
            // 7, favourite 4 selects row 1. A favourite that is not in the list gives -1 and is
            // ignored.
            const int i = static_cast<int>(f.codigos.indexOf(*fav));
            if (i >= 0) f.seleccion = i;
        }
    } catch (const std::exception&) {
        // No favourite: the first format stays chosen.
    }
    return f;
}

// Tests one formatted value against the search text. With "Tornillo M8", the text "m8" passes
// Termina when case is ignored and fails when it matters. Accents count in both cases.
bool pasa_busqueda(const QString& valor, const QString& texto, TipoBusqueda tipo,
                   bool mayusculas) {
    // An empty search text lets every record through.
    if (texto.isEmpty()) return true;
    if (valor.size() < texto.size()) return false;
    const Qt::CaseSensitivity cs = mayusculas ? Qt::CaseSensitive : Qt::CaseInsensitive;
    switch (tipo) {
    case TipoBusqueda::Empieza:
        return valor.startsWith(texto, cs);
    case TipoBusqueda::Contiene:
        return valor.contains(texto, cs);
    case TipoBusqueda::Termina:
        return valor.endsWith(texto, cs);
    }
    return false;
}

// The names come in table order, and an unreadable table gives an empty list. Callers pick names
// with value(), which returns an empty string past the end, so they need no check of their own.
QStringList campos_tabla(const QString& tabla) {
    QStringList l;
    try {
        for (const DefCampo& c : definicion(tabla).Campos) l << c.Nombre;
    } catch (const std::exception&) {
        // A table that cannot be read offers no fields to choose.
    }
    return l;
}

// The headings follow the order in which filas_documentos fills a row: number, second field, party
// and total. The copies column that function can append has no heading here.
QStringList columnas_documentos(const QString& tabla) {
    QStringList campos = campos_tabla(tabla);
    const QString segundo = campos.value(1);
    switch (grupo_columnas(tabla)) {
    case Grupo::Ventas:
        return {QStringLiteral("Num."), segundo, QStringLiteral("Cliente"), QStringLiteral("Total")};
    case Grupo::Compras:
        return {QStringLiteral("Num."), segundo, QStringLiteral("Proveedor"),
                QStringLiteral("Total")};
    case Grupo::Generico:
        break;
    }
    QStringList l = {QStringLiteral("Num."), segundo};
    if (campos.size() > 2) l << campos.value(2);
    return l;
}

namespace {

QString cuenta_texto(qint64 n) {
    return QString::number(n);
}

}  // namespace

// One row per article that passes the criteria, with the label count in the fourth column. The
// three functions that build label rows share one layout of five columns after the number:
// description, two blanks, count and location.
std::vector<Fila> filas_etiquetas_articulos(const Criterios& c, bool segun_stock) {
    std::vector<Fila> filas;
    const QString tabla = QStringLiteral("Articulos");
    try {
        const DefTabla def = definicion(tabla);
        const int stock = def.posicion_campo(QStringLiteral("Stock"));
        const int ubicacion = def.posicion_campo(QStringLiteral("Ubicacion"));
        recorre(tabla, def, c, [&](Recordset& rs) {
            Fila f;
            f.numero = formatea(rs.valor(0));
            qint64 n = 1;
            if (segun_stock && stock >= 0) {
                bool ok = false;
                const double v = rs.valor(stock).toDouble(&ok);
                // Stock is cut down to whole units and never goes below one label: 3.7 gives 3,
                // while 0.4, 0 and -2 give 1. A stock that cannot be read as a number also gives
                // 1.
                n = ok ? std::max<qint64>(1, static_cast<qint64>(std::floor(v))) : 1;
            }
            // The blanks hold their places; without them the count and the location would move to
            // other columns.
            f.columnas << formatea(rs.valor(1)) << QString() << QString() << cuenta_texto(n)
                       << (ubicacion >= 0 ? formatea(rs.valor(ubicacion)) : QString());
            filas.push_back(std::move(f));
        });
    } catch (const std::exception&) {
        // A failure halfway drops the rows already read, so a partial list is never taken for a
        // complete one.
        filas.clear();
    }
    return filas;
}

// Builds the row without checking that the article exists. It comes already marked, with one
// label.
Fila fila_etiqueta_articulo(const QString& referencia) {
    Fila f;
    f.numero = referencia;
    f.marcada = true;
    QString descripcion, ubicacion;
    try {
        const QString tabla = QStringLiteral("Articulos");
        // The description is the table's second field, whatever its name, so the name is taken
        // from the definition first.
        descripcion = descripcion_codigo(tabla, referencia, campo_n(definicion(tabla), 1));
        ubicacion = descripcion_codigo(tabla, referencia, QStringLiteral("Ubicacion"));
    } catch (const std::exception&) {
        // An article that cannot be read keeps its row, without description or location.
    }
    f.columnas << descripcion << QString() << QString() << QStringLiteral("1") << ubicacion;
    return f;
}

// One marked label row per line of a purchase document, in line order. An unknown document kind, a
// number that is not a whole number or a database error gives no rows.
std::vector<Fila> filas_lineas_compra(const QString& documento, const QString& numero) {
    static const QStringList tipos = {
        QStringLiteral("Pedidos a Proveedores"), QStringLiteral("Albaranes de Compra"),
        QStringLiteral("Facturas de Compra"), QStringLiteral("Notas de Compra")};
    std::vector<Fila> filas;
    // The kind becomes part of the table name in the SQL, where a parameter cannot be used, so
    // only these four names may go further.
    if (!tipos.contains(documento)) return filas;
    bool ok = false;
    const qint32 n = numero.trimmed().toInt(&ok);
    if (!ok) return filas;
    try {
        auto rs = base_datos_empresa().OpenRecordset(
            QStringLiteral("SELECT [Articulo], [Descripcion], [Cantidad] FROM ") +
                cita_identificador(QStringLiteral("Lineas ") + documento) +
                QStringLiteral(" WHERE [Numero] = ? ORDER BY [Linea]"),
            TipoRecordset::Dinamico, {n});
        for (; !rs->Eof(); rs->MoveNext()) {
            Fila f;
            f.numero = formatea(rs->valor(0));
            f.marcada = true;
            // Halves go to the even count, as the quantity is rounded everywhere else.
            const double cantidad = std::nearbyint(rs->valor(2).toDouble());
            // The count follows the quantity bought: 2.5 gives 2 and 3.5 gives 4. A zero or
            // negative quantity keeps its row with a count of 0, unlike the labels by stock, which
            // start at 1.
            f.columnas << formatea(rs->valor(1)) << QString() << QString()
                       << cuenta_texto(cantidad > 0 ? static_cast<qint64>(cantidad) : 0)
                       << QString();
            filas.push_back(std::move(f));
        }
    } catch (const std::exception&) {
        filas.clear();
    }
    return filas;
}

// Only articles and the party tables have headings; any other table gives an empty list.
QStringList columnas_fichas(const QString& tabla) {
    const QString segundo = campos_tabla(tabla).value(1);
    if (tabla == QLatin1String("Articulos")) return {QStringLiteral("Referencia"), segundo};
    if (tablas_terceros().contains(tabla)) return {QStringLiteral("Cod."), segundo};
    return {};
}

// Works out the total of a single document. filas_documentos does not call it: it leaves the total
// column blank and marks the row with con_total. A failure gives an empty text, not a zero.
QString total_fila(const QString& tabla, const QString& numero) {
    try {
        return total_documento(a_largo(numero), tipo_de_tabla(tabla), QString(),
                               QStringLiteral("Total"), true);
    } catch (const std::exception&) {
        return {};
    }
}

// Builds the rows of a document list. The lambda completa fills the columns for both paths and is
// given a getter for the fields: one lookup per field for the current document, or the open record
// for a list.
std::vector<Fila> filas_documentos(const QString& tabla, const QString& codigo,
                                   const Criterios& c) {
    std::vector<Fila> filas;
    try {
        const Contenido contenido = contenido_tipo(tipo_de_tabla(tabla));
        const DefTabla def = definicion(tabla);
        const QString segundo = campo_n(def, 1);
        const QString tercero = campo_n(def, 2);
        // Copies per client make sense only where the document has a client, so the criterion is
        // ignored for purchases and other kinds.
        const bool copias = c.copias && contenido == Contenido::Ventas;
        // Each supplier or client is looked up once per call, however many documents it has. Empty
        // answers are kept too, and since the maps end with the call, later changes show up in the
        // next list.
        QHash<QString, QString> proveedores, copias_cliente;
        const auto proveedor = [&](const QString& cod) {
            auto it = proveedores.find(cod);
            if (it == proveedores.end())
                it = proveedores.insert(cod, descripcion_codigo(QStringLiteral("Proveedores"), cod,
                                                                QStringLiteral("Razon Social"),
                                                                true));
            return *it;
        };
        const auto copias_de = [&](const QString& cliente) {
            auto it = copias_cliente.find(cliente);
            if (it == copias_cliente.end())
                it = copias_cliente.insert(
                    cliente, descripcion_codigo(QStringLiteral("Clientes"), cliente,
                                                QStringLiteral("Copias")));
            return *it;
        };
        // The party columns from a getter of the record's fields.
        const auto completa = [&](Fila& f, const auto& campo) {
            // The order of these additions is the order of the columns: second field, party,
            // total, copies.
            f.columnas << campo(segundo);
            switch (contenido) {
            case Contenido::Ventas:
                // The client's name is read from the document itself, whereas a purchase takes the
                // supplier's name from the Proveedores table.
                f.columnas << campo(QStringLiteral("Cliente")) + QStringLiteral(" - ") +
                                  campo(QStringLiteral("Razon Social"));
                break;
            case Contenido::Compras:
                f.columnas << proveedor(campo(QStringLiteral("Proveedor")));
                break;
            case Contenido::Otro:
                if (!tercero.isEmpty()) f.columnas << campo(tercero);
                break;
            }
            f.con_total = contenido != Contenido::Otro;
            // The blank reserves the place of the total, so the copies column always comes after
            // it.
            if (f.con_total) f.columnas << QString();
            if (copias) f.columnas << copias_de(campo(QStringLiteral("Cliente")));
        };

        // The current document skips recorre, so ranges, search text and the condition on dues do
        // not apply to it. Its row is already marked and shows the code as it was given.
        if (c.modo == Modo::Actual) {
            Fila f;
            f.numero = codigo;
            f.marcada = true;
            const qint32 n = a_largo(codigo);
            completa(f, [&](const QString& nombre) {
                return nombre.isEmpty() ? QString() : descripcion_codigo(tabla, n, nombre);
            });
            filas.push_back(std::move(f));
            return filas;
        }
        recorre(tabla, def, c, [&](Recordset& rs) {
            Fila f;
            f.numero = formatea(rs.valor(0));
            completa(f, [&](const QString& nombre) {
                // A field the record set lacks gives a blank column instead of an error that would
                // empty the whole list.
                return nombre.isEmpty() || rs.posicion_campo(nombre) < 0
                           ? QString()
                           : formatea(rs.valor(nombre));
            });
            filas.push_back(std::move(f));
        });
    } catch (const std::exception&) {
        // A list that cannot be read is empty; nothing is reported.
        if (c.modo != Modo::Actual) filas.clear();
    }
    return filas;
}

// Rows of record tables: the code and the second field. It follows the same two paths as
// filas_documentos, without party, total or copies.
std::vector<Fila> filas_fichas(const QString& tabla, const QString& codigo, const Criterios& c) {
    std::vector<Fila> filas;
    const bool tercero = tablas_terceros().contains(tabla);
    // Party codes pass through a whole number and one format, so a typed code and one read from
    // the table look the same. Other codes, such as article references, are left untouched.
    const auto texto_codigo = [&](const QString& valor) {
        return tercero ? formatea(QVariant(a_largo(valor)), std::nullopt, 6) : valor;
    };
    try {
        const DefTabla def = definicion(tabla);
        const QString segundo = campo_n(def, 1);
        if (c.modo == Modo::Actual) {
            Fila f;
            f.numero = texto_codigo(codigo);
            f.marcada = true;
            // Party codes are whole numbers; article references are texts.
            const QVariant clave = tercero ? QVariant(a_largo(codigo)) : QVariant(codigo);
            f.columnas << (segundo.isEmpty() ? QString() : descripcion_codigo(tabla, clave, segundo));
            filas.push_back(std::move(f));
            return filas;
        }
        recorre(tabla, def, c, [&](Recordset& rs) {
            Fila f;
            f.numero = texto_codigo(formatea(rs.valor(0)));
            f.columnas << (segundo.isEmpty() ? QString() : formatea(rs.valor(1)));
            filas.push_back(std::move(f));
        });
    } catch (const std::exception&) {
        // The current record's row is added only after its lookup succeeds, so on an error that
        // mode has nothing to clear.
        if (c.modo != Modo::Actual) filas.clear();
    }
    return filas;
}

namespace {

// Marks the two kinds of report whose mail goes to an employee instead of a client or supplier.
bool es_parte(const QString& tabla) {
    return es_cabecera(tabla, documentos::PartesAsistencia) ||
           tabla == QLatin1String("Partes de Trabajo");
}

// The employee of a report: the first work line's for a service report, the report's own for a
// work report.
QString empleado_parte(const QString& tabla, qint32 numero) {
    // Stays null for any other table, or when the query finds nothing, and then the result is an
    // empty text.
    QVariant v;
    if (es_cabecera(tabla, documentos::PartesAsistencia)) {
        v = base_datos_empresa().valor_consulta(
            QStringLiteral("SELECT [Empleado] FROM [Lineas Partes de Asistencia] WHERE [Numero] = ? "
                           "AND [Tipo] = 'Trabajo' ORDER BY [Linea] LIMIT 1"),
            {numero});
    } else if (tabla == QLatin1String("Partes de Trabajo")) {
        // The report's number is its key field ("Numero Parte" in older files, "Numero" now).
        const QString clave = campo_clave(definicion(tabla));
        // Without a key field the report cannot be singled out, so no query is made.
        if (clave.isEmpty()) return {};
        v = base_datos_empresa().valor_consulta(
            QStringLiteral("SELECT [Empleado] FROM [Partes de Trabajo] WHERE ") +
                cita_identificador(clave) + QStringLiteral(" = ?"),
            {numero});
    }
    return v.isNull() ? QString() : formatea(v);
}

// The table of a document's party and the field of the document that holds the party's code.
struct Tercero {
    QString tabla, campo;
};
// Finds whom a table's documents are addressed to. Sales and purchases are recognised by their
// content, receipts and payments by name. No value means the table has no such party, as with
// record tables like "Articulos".
std::optional<Tercero> tercero_de(const QString& tabla) {
    const QString tipo = tipo_de_tabla(tabla);
    const Contenido k = contenido_tipo(tipo);
    if (k == Contenido::Ventas || tipo == QLatin1String("Recibos de Clientes"))
        return Tercero{QStringLiteral("Clientes"), QStringLiteral("Cliente")};
    if (k == Contenido::Compras || tipo == QLatin1String("Pagos a Proveedores"))
        return Tercero{QStringLiteral("Proveedores"), QStringLiteral("Proveedor")};
    if (tipo == QLatin1String("Pagos a Representantes"))
        return Tercero{QStringLiteral("Representantes"), QStringLiteral("Representante")};
    if (tipo == QLatin1String("Pagos a Empleados"))
        return Tercero{QStringLiteral("Empleados"), QStringLiteral("Empleado")};
    return std::nullopt;
}

}  // namespace

// Returns the address of the report's employee, or an empty text when none is named. Database
// errors reach the caller here, whereas destinatario_correo turns them into an empty text.
QString correo_empleado_parte(const QString& tabla, qint32 numero) {
    const QString empleado = empleado_parte(tabla, numero);
    if (empleado.isEmpty()) return {};
    return descripcion_codigo(QStringLiteral("Empleados"), empleado, QStringLiteral("E-Mail"));
}

// Gives an address only when all the documents belong to one party. With clients 5, 5 and 7 it
// stops at the third document and returns nothing, so one client's papers are not addressed to
// another.
QString destinatario_correo(const QString& tabla, const QStringList& numeros) {
    if (numeros.isEmpty()) return {};
    try {
        QString tabla_tercero, codigo;
        const auto tercero = tercero_de(tabla);
        const bool parte = es_parte(tabla);
        // Past this line tercero holds a value whenever parte is false, which the two later uses
        // of tercero depend on.
        if (!tercero && !parte) return {};
        // The first document needs its own flag because its code may be empty. Testing codigo for
        // emptiness instead would let the second document set the party and hide the difference.
        bool primero = true;
        for (const QString& n : numeros) {
            const QString c =
                parte ? empleado_parte(tabla, a_largo(n))
                      : descripcion_codigo(tabla, a_largo(n), tercero->campo);
            if (primero) {
                codigo = c;
                primero = false;
            } else if (c != codigo) {
                return {};   // documents of different parties: the user types the address
            }
        }
        // All the documents agree here, but on having no party, so there is nothing to look up.
        if (codigo.isEmpty()) return {};
        return descripcion_codigo(parte ? QStringLiteral("Empleados") : tercero->tabla, codigo,
                                  QStringLiteral("E-Mail"));
    } catch (const std::exception&) {
        return {};
    }
}

}  // namespace tarnex::seleccion
