/*
 * Converts a due between its database row and the texts of the window's boxes, with no widget
 * involved. textos_de_fila and valores_de_textos are the two directions and share the kTextos
 * table, so a plain text column added there is both read and written. The kind passed in supplies
 * the column names that vary from table to table. datos_bancarios_tercero is the one function here
 * that reads the database.
 */
#include "treasury/recibos/LogicaVencimientos.h"

#include "core/data/BaseDatos.h"
#include "core/data/ModBasedatos.h"
#include "core/data/Recordset.h"
#include "core/text/Formato.h"

namespace tarnex {

namespace {

// Pairs a box index with its column name, for values that need no conversion in either direction.
struct CampoTexto {
    int indice;
    const char* columna;
};

// Columns shown as text as stored.
constexpr CampoTexto kTextos[] = {
    {caja_vencimiento::LugarLibramiento, "Lugar Libramiento"}, {caja_vencimiento::Descripcion, "Descripcion"}, {caja_vencimiento::Clausulas, "Clausulas"},  {caja_vencimiento::Banco, "Banco"},
    {caja_vencimiento::DomicilioBanco, "Domicilio Banco"},  {caja_vencimiento::PoblacionBanco, "Poblacion Banco"}, {caja_vencimiento::ProvinciaBanco, "Provincia Banco"},
    {caja_vencimiento::PaisBanco, "Pais Banco"},       {caja_vencimiento::Entidad, "Entidad"},         {caja_vencimiento::Sucursal, "Sucursal"}, {caja_vencimiento::DC, "DC"},
    {caja_vencimiento::Cuenta, "Cuenta"},           {caja_vencimiento::Observaciones, "Observaciones"},   {caja_vencimiento::Iban, "IBAN"}};

// A null stays an empty box instead of reading as 0.
QString entero(const QVariant& v) { return v.isNull() ? QString() : formatea(v.toLongLong()); }
QString col(const char* c) { return QString::fromUtf8(c); }

}  // namespace

// Pads to seven digits before cutting, so a short number still has a series: 345 becomes "0000345"
// and gives "00" and "00345".
std::pair<QString, QString> partes_origen(const QVariant& numero) {
    if (numero.isNull()) return {};
    const QString t = QStringLiteral("%1").arg(numero.toLongLong(), 7, 10, QLatin1Char('0'));
    return {t.left(2), t.right(5)};
}

// The zero fill puts the counter back in its five places: "12" and "345" give "1200345", while
// plain joining would give 12345, another document.
qint32 numero_origen(const QString& serie, const QString& contador) {
    const QString c = contador.trimmed();
    return a_largo(serie.trimmed() + (c.isEmpty() ? QString() : c.rightJustified(5, QLatin1Char('0'))));
}

// Six is a minimum width: 345 gives "000345", and a longer number keeps all its digits. A null
// converts to 0 and reads "000000".
QString texto_lista_vencimiento(const QVariant& numero) {
    return QStringLiteral("%1").arg(numero.toLongLong(), 6, 10, QLatin1Char('0'));
}

// Leaves out the Numero box, because the key column differs by table and is not known here; the
// window fills that box itself.
TextosCampos textos_de_fila(const TipoVencimiento& t, const QVariantMap& fila) {
    TextosCampos c;
    // Currency 1 is pesetas; any other value, a null included, is formatted as euros.
    const int moneda = fila.value(QStringLiteral("Moneda")).toInt() == 1 ? formato::Pesetas : formato::Euros;
    c[caja_vencimiento::Importe] = formatea(fila.value(QStringLiteral("Importe")), moneda);
    c[caja_vencimiento::Obra] = entero(fila.value(QStringLiteral("Obra")));
    c[caja_vencimiento::Tercero] = entero(fila.value(t.campo_tercero));
    c[caja_vencimiento::Caja] = entero(fila.value(QStringLiteral("Caja")));
    c[caja_vencimiento::FechaLibramiento] = formatea(fila.value(QStringLiteral("Fecha Libramiento")).toDate());
    c[caja_vencimiento::Vencimiento] = formatea(fila.value(QStringLiteral("Vencimiento")).toDate());
    const auto [serie, contador] = partes_origen(fila.value(t.campo_origen));
    c[caja_vencimiento::Serie] = serie;
    c[caja_vencimiento::Contador] = contador;
    c[caja_vencimiento::Orden] = entero(fila.value(QStringLiteral("Orden")));
    for (const CampoTexto& f : kTextos) c[f.indice] = fila.value(col(f.columna)).toString();
    c[caja_vencimiento::CodigoPostalBanco] = formatea(QVariant(fila.value(QStringLiteral("Codigo Postal Banco")).toLongLong()),
                     formato::Codigo);
    c[caja_vencimiento::FormaPago] = entero(fila.value(QStringLiteral("Forma de Pago")));
    if (t.negociacion) {
        c[caja_vencimiento::FechaNegociacion] = formatea(fila.value(QStringLiteral("Fecha Negociacion")).toDate());
        c[caja_vencimiento::ImporteDescontado] = formatea(fila.value(QStringLiteral("Importe Descontado")), moneda);
    }
    return c;
}

// The inverse of textos_de_fila. State, marks and currency come as arguments because they do not
// live in text boxes, and the key column's name comes in `clave`.
QVariantMap valores_de_textos(const TipoVencimiento& t, const QString& clave, const TextosCampos& c,
                              const QString& estado, bool contabilizado, bool negociado,
                              qint16 moneda) {
    // A text that is no valid date becomes a null that still carries the date type, so the column
    // is emptied rather than given an invalid date.
    auto fecha = [](const QString& s) -> QVariant {
        const QDate d = a_fecha(s);
        return d.isValid() ? QVariant(d) : QVariant(QMetaType(QMetaType::QDate));
    };
    QVariantMap v;
    v[clave] = a_largo(c.value(caja_vencimiento::Numero));
    v[QStringLiteral("Moneda")] = moneda;
    v[QStringLiteral("Importe")] = a_simple(c.value(caja_vencimiento::Importe));
    v[QStringLiteral("Obra")] = a_largo(c.value(caja_vencimiento::Obra));
    v[t.campo_tercero] = a_largo(c.value(caja_vencimiento::Tercero));
    v[QStringLiteral("Caja")] = a_largo(c.value(caja_vencimiento::Caja));
    v[QStringLiteral("Fecha Libramiento")] = fecha(c.value(caja_vencimiento::FechaLibramiento));
    v[QStringLiteral("Vencimiento")] = fecha(c.value(caja_vencimiento::Vencimiento));
    v[QStringLiteral("Estado")] = estado;
    v[t.campo_origen] = numero_origen(c.value(caja_vencimiento::Serie), c.value(caja_vencimiento::Contador));
    v[QStringLiteral("Orden")] = a_entero(c.value(caja_vencimiento::Orden));
    for (const CampoTexto& f : kTextos) v[col(f.columna)] = c.value(f.indice);
    v[QStringLiteral("Codigo Postal Banco")] = a_largo(c.value(caja_vencimiento::CodigoPostalBanco));
    // The column is spelled this way in the row, and muestra_campos reads it under the same
    // spelling; both must change together.
    v[QStringLiteral("contabilidado")] = contabilizado;
    if (t.negociacion) {
        v[QStringLiteral("Negociado")] = negociado;
        v[QStringLiteral("Fecha Negociacion")] = fecha(c.value(caja_vencimiento::FechaNegociacion));
        v[QStringLiteral("Importe Descontado")] = a_simple(c.value(caja_vencimiento::ImporteDescontado));
    }
    v[QStringLiteral("Forma de Pago")] = a_largo(c.value(caja_vencimiento::FormaPago));
    return v;
}

// Joined in this order with no separator or padding, so the result has the full length only when
// the four boxes are complete.
QString cuenta_de_textos(const TextosCampos& c) {
    return c.value(caja_vencimiento::Entidad) + c.value(caja_vencimiento::Sucursal) + c.value(caja_vencimiento::DC) + c.value(caja_vencimiento::Cuenta);
}

// An empty result means that the party does not exist, and the window then leaves the bank boxes
// alone.
TextosCampos datos_bancarios_tercero(const TipoVencimiento& t, qint32 tercero) {
    TextosCampos c;
    BaseDatos& bd = base_datos_empresa();
    const DefTabla def = bd.definicion_tabla(t.tabla_tercero);
    auto rs = bd.OpenRecordset(QStringLiteral("SELECT * FROM [%1] WHERE [Codigo] = ?").arg(t.tabla_tercero),
                               TipoRecordset::Dinamico, {tercero});
    if (rs->Eof()) return c;
    static const CampoTexto kBanco[] = {{caja_vencimiento::Banco, "Banco"},          {caja_vencimiento::DomicilioBanco, "Domicilio Banco"},
                                        {caja_vencimiento::PoblacionBanco, "Poblacion Banco"}, {caja_vencimiento::ProvinciaBanco, "Provincia Banco"},
                                        {caja_vencimiento::PaisBanco, "Pais Banco"},      {caja_vencimiento::Entidad, "Entidad"},
                                        {caja_vencimiento::Sucursal, "Sucursal"},        {caja_vencimiento::DC, "DC"},
                                        {caja_vencimiento::Cuenta, "Cuenta"},          {caja_vencimiento::Iban, "IBAN"}};
    // A column the table lacks adds no entry, so its box keeps its text. A column that exists but
    // is null adds an empty text, which clears the box: the previous party's data must not remain
    // there.
    for (const CampoTexto& f : kBanco)
        if (def.posicion_campo(col(f.columna)) >= 0) c[f.indice] = rs->valor(col(f.columna)).toString();
    if (def.posicion_campo(QStringLiteral("Codigo Postal Banco")) >= 0)
        c[caja_vencimiento::CodigoPostalBanco] = formatea(QVariant(rs->valor(QStringLiteral("Codigo Postal Banco")).toLongLong()),
                         formato::Codigo);
    return c;
}

}  // namespace tarnex
