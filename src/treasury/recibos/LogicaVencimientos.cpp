#include "treasury/recibos/LogicaVencimientos.h"

#include "core/data/BaseDatos.h"
#include "core/data/ModBasedatos.h"
#include "core/data/Recordset.h"
#include "core/text/Formato.h"

namespace tarnex {

namespace {

struct CampoTexto {
    int indice;
    const char* columna;
};

// Columns shown as text as stored.
constexpr CampoTexto kTextos[] = {
    {7, "Lugar Libramiento"}, {10, "Descripcion"}, {11, "Clausulas"},  {12, "Banco"},
    {13, "Domicilio Banco"},  {15, "Poblacion Banco"}, {16, "Provincia Banco"},
    {17, "Pais Banco"},       {18, "Entidad"},         {19, "Sucursal"}, {20, "DC"},
    {21, "Cuenta"},           {22, "Observaciones"},   {48, "IBAN"}};

QString entero(const QVariant& v) { return v.isNull() ? QString() : formatea(v.toLongLong()); }
QString col(const char* c) { return QString::fromUtf8(c); }

}  // namespace

std::pair<QString, QString> partes_origen(const QVariant& numero) {
    if (numero.isNull()) return {};
    const QString t = QStringLiteral("%1").arg(numero.toLongLong(), 7, 10, QLatin1Char('0'));
    return {t.left(2), t.right(5)};
}

qint32 numero_origen(const QString& serie, const QString& contador) {
    const QString c = contador.trimmed();
    return a_largo(serie.trimmed() + (c.isEmpty() ? QString() : c.rightJustified(5, QLatin1Char('0'))));
}

QString texto_lista_vencimiento(const QVariant& numero) {
    return QStringLiteral("%1").arg(numero.toLongLong(), 6, 10, QLatin1Char('0'));
}

TextosCampos textos_de_fila(const TipoVencimiento& t, const QVariantMap& fila) {
    TextosCampos c;
    const int moneda = fila.value(QStringLiteral("Moneda")).toInt() == 1 ? formato::Pesetas : formato::Euros;
    c[1] = formatea(fila.value(QStringLiteral("Importe")), moneda);
    c[2] = entero(fila.value(QStringLiteral("Obra")));
    c[3] = entero(fila.value(t.campo_tercero));
    c[4] = entero(fila.value(QStringLiteral("Caja")));
    c[5] = formatea(fila.value(QStringLiteral("Fecha Libramiento")).toDate());
    c[6] = formatea(fila.value(QStringLiteral("Vencimiento")).toDate());
    const auto [serie, contador] = partes_origen(fila.value(t.campo_origen));
    c[24] = serie;
    c[8] = contador;
    c[9] = entero(fila.value(QStringLiteral("Orden")));
    for (const CampoTexto& f : kTextos) c[f.indice] = fila.value(col(f.columna)).toString();
    c[14] = formatea(QVariant(fila.value(QStringLiteral("Codigo Postal Banco")).toLongLong()),
                     formato::Codigo);
    c[23] = entero(fila.value(QStringLiteral("Forma de Pago")));
    if (t.negociacion) {
        c[25] = formatea(fila.value(QStringLiteral("Fecha Negociacion")).toDate());
        c[26] = formatea(fila.value(QStringLiteral("Importe Descontado")), moneda);
    }
    return c;
}

QVariantMap valores_de_textos(const TipoVencimiento& t, const QString& clave, const TextosCampos& c,
                              const QString& estado, bool contabilizado, bool negociado,
                              qint16 moneda) {
    auto fecha = [](const QString& s) -> QVariant {
        const QDate d = a_fecha(s);
        return d.isValid() ? QVariant(d) : QVariant(QMetaType(QMetaType::QDate));
    };
    QVariantMap v;
    v[clave] = a_largo(c.value(0));
    v[QStringLiteral("Moneda")] = moneda;
    v[QStringLiteral("Importe")] = a_simple(c.value(1));
    v[QStringLiteral("Obra")] = a_largo(c.value(2));
    v[t.campo_tercero] = a_largo(c.value(3));
    v[QStringLiteral("Caja")] = a_largo(c.value(4));
    v[QStringLiteral("Fecha Libramiento")] = fecha(c.value(5));
    v[QStringLiteral("Vencimiento")] = fecha(c.value(6));
    v[QStringLiteral("Estado")] = estado;
    v[t.campo_origen] = numero_origen(c.value(24), c.value(8));
    v[QStringLiteral("Orden")] = a_entero(c.value(9));
    for (const CampoTexto& f : kTextos) v[col(f.columna)] = c.value(f.indice);
    v[QStringLiteral("Codigo Postal Banco")] = a_largo(c.value(14));
    v[QStringLiteral("contabilidado")] = contabilizado;
    if (t.negociacion) {
        v[QStringLiteral("Negociado")] = negociado;
        v[QStringLiteral("Fecha Negociacion")] = fecha(c.value(25));
        v[QStringLiteral("Importe Descontado")] = a_simple(c.value(26));
    }
    v[QStringLiteral("Forma de Pago")] = a_largo(c.value(23));
    return v;
}

QString cuenta_de_textos(const TextosCampos& c) {
    return c.value(18) + c.value(19) + c.value(20) + c.value(21);
}

TextosCampos datos_bancarios_tercero(const TipoVencimiento& t, qint32 tercero) {
    TextosCampos c;
    BaseDatos& bd = base_datos_empresa();
    const DefTabla def = bd.definicion_tabla(t.tabla_tercero);
    auto rs = bd.OpenRecordset(QStringLiteral("SELECT * FROM [%1] WHERE [Codigo] = ?").arg(t.tabla_tercero),
                               TipoRecordset::Dinamico, {tercero});
    if (rs->Eof()) return c;
    static const CampoTexto kBanco[] = {{12, "Banco"},          {13, "Domicilio Banco"},
                                        {15, "Poblacion Banco"}, {16, "Provincia Banco"},
                                        {17, "Pais Banco"},      {18, "Entidad"},
                                        {19, "Sucursal"},        {20, "DC"},
                                        {21, "Cuenta"},          {48, "IBAN"}};
    for (const CampoTexto& f : kBanco)
        if (def.posicion_campo(col(f.columna)) >= 0) c[f.indice] = rs->valor(col(f.columna)).toString();
    if (def.posicion_campo(QStringLiteral("Codigo Postal Banco")) >= 0)
        c[14] = formatea(QVariant(rs->valor(QStringLiteral("Codigo Postal Banco")).toLongLong()),
                         formato::Codigo);
    return c;
}

}  // namespace tarnex
