/*
 * Prepares the company for the purchase tests and gives them short ways to build and check
 * purchases. linea() and compra() only build a document in memory, while articulo() writes its row
 * at once. After the operation under test, valor() and articulo_campo() read single figures back,
 * foto() turns the tables a purchase touches into one text to compare, and ultima_linea_log()
 * gives the last entry of the log.
 */
#include "PruebaCompras.h"

#include "core/base/EstadoPrograma.h"
#include "core/config/Configuracion.h"
#include "core/data/BaseDatos.h"
#include "core/data/Recordset.h"

#include <QFile>

namespace tarnex::pruebas {

void PruebaCompras::SetUp() {
    PruebaDocumentos::SetUp();
    reloj(QDateTime(QDate(2025, 1, 10), QTime(10, 0)));
    estado().UsuarioActual = QStringLiteral("ana");
    estado().PvpAutomatico = true;
    estado().CajaPagos = 2;
    // The table is emptied first so that codes 1 and 2 below are the only tax types, whatever the
    // template brings.
    bd().Execute(QStringLiteral("DELETE FROM [Tipos de Impuestos]"));
    fila("Tipos de Impuestos", {{"Codigo", 1}, {"Nombre", "General"}, {"IVA", 21}, {"Recargo", 5.2}});
    fila("Tipos de Impuestos", {{"Codigo", 2}, {"Nombre", "Reducido"}, {"IVA", 10}, {"Recargo", 1.4}});
    // Payment terms 3 split a purchase in two halves, at 30 and 60 days. Supplier 7 points to
    // them, and compra() uses both codes, so these rows must keep their numbers.
    fila("Formas de Pago", {{"Codigo", 3}, {"Nombre", "30 y 60"}, {"Numero Pagos", 2}, {"Dias Pago 1", 30},
                            {"Porcentaje Pago 1", 50}, {"Dias Pago 2", 60}, {"Porcentaje Pago 2", 50}});
    fila("Proveedores", {{"Codigo", 7}, {"Razon Social", "Suministros Siete"}, {"Forma de Pago", 3},
                         {"Banco", "Banco Siete"}, {"IBAN", "ES12"}});
    // A1 has 10 in stock at an average cost of 5, while supplier 7 sells it at 10, so a purchase
    // at that price moves the average.
    articulo("A1", 10, 5, {{"Proveedor 2", 7}, {"Precio Compra Proveedor 2", 10.0}, {"Beneficio PVP 1", 25.0}});
    // Messages shown while preparing are dropped, so a test sees only its own.
    msg.limpia();
}

void PruebaCompras::opcion(const QString& clave, const QString& valor) {
    SaveSetting(QStringLiteral("Opciones"), clave, valor);
}

void PruebaCompras::articulo(const QString& codigo, double stock, double medio,
                             std::initializer_list<std::pair<QString, QVariant>> otros) {
    QStringList campos{"[Referencia]", "[Descripcion]", "[Stock]", "[Precio Medio Compra]", "[No Actualizar Stock]",
                       "[Tipo Impuesto]"};
    QVariantList v{codigo, QStringLiteral("Artículo ") + codigo, stock, medio, false, 1};
    for (const auto& [c, x] : otros) {
        // A field already among the defaults has its value replaced: {"Stock", 3} changes v[2] and
        // adds no second [Stock] column, which the INSERT would not accept. The match is
        // case-sensitive, so names must be written as in the list above.
        const int i = campos.indexOf(QLatin1Char('[') + c + QLatin1Char(']'));
        if (i >= 0) {
            v[i] = x;
            continue;
        }
        campos << QLatin1Char('[') + c + QLatin1Char(']');
        v << x;
    }
    QStringList marcas;
    // The marks are counted after the loop, when the extra columns are in.
    for (int i = 0; i < campos.size(); ++i) marcas << QStringLiteral("?");
    bd().Execute(QStringLiteral("INSERT INTO [Articulos] (%1) VALUES (%2)").arg(campos.join(','), marcas.join(',')), v);
}

LineaCompra PruebaCompras::linea(const QString& articulo, double cantidad, double precio, double descuento, double iva) {
    LineaCompra l;
    l.articulo = articulo;
    l.descripcion = QStringLiteral("Artículo ") + articulo;
    l.cantidad = cantidad;
    l.precio = precio;
    l.descuento = descuento;
    l.iva = iva;
    return l;
}

Documento PruebaCompras::compra(qint32 serie, qint32 contador, std::vector<LineaCompra> lineas, const QString& tipo) {
    // The class is looked up by name and dereferenced at once, so `tipo` must be a known document
    // type.
    Documento d(*clase_documento(tipo));
    d.numero = Documento::compone(serie, contador);
    d.fecha = QDate(2025, 1, 10);
    d.su_numero = QStringLiteral("F-118");
    d.tercero = 7;
    d.forma_pago = 3;
    d.lineas = std::move(lineas);
    d.planificar_vencimientos = false;
    return d;
}

QVariant PruebaCompras::valor(const QString& sql, const QVariantList& p) {
    return bd().valor_consulta(sql, p);
}

double PruebaCompras::articulo_campo(const QString& codigo, const QString& campo) {
    // A column name cannot be a bound value, so it goes into the text and only the code is bound.
    // A null field reads as 0.
    return valor(QStringLiteral("SELECT [%1] FROM [Articulos] WHERE [Referencia] = ?").arg(campo), {codigo}).toDouble();
}

// Two photos taken before and after an operation are equal when it left these tables as they were.
// Nulls and empty strings both come out as empty text, so a change from one to the other does not
// show.
QString PruebaCompras::foto() {
    QString r;
    for (const char* t : {"Articulos", "Cabecera Facturas de Compra", "Lineas Facturas de Compra", "Cabecera Notas de Compra",
                          "Lineas Notas de Compra", "Pagos a Proveedores", "Pagos de Notas de Compra",
                          "Cabecera Albaranes de Compra", "Articulos por Lotes", "Articulos por Numeros de Serie",
                          "Cabecera Facturas Rectificativas de Compra", "Lineas Facturas Rectificativas de Compra"}) {
        const QString tabla = QString::fromLatin1(t);
        if (!bd().existe_tabla(tabla)) continue;
        // Sorting by the first two columns keeps the text independent of the order in which the
        // rows are stored.
        auto rs = bd().OpenRecordset(QStringLiteral("SELECT * FROM [%1] ORDER BY 1, 2").arg(tabla), TipoRecordset::Dinamico);
        r += tabla + QLatin1Char('\n');
        while (!rs->Eof()) {
            for (int i = 0; i < rs->Campos(); ++i) r += rs->valor(i).toString() + QLatin1Char('|');
            r += QLatin1Char('\n');
            rs->MoveNext();
        }
    }
    return r;
}

QString PruebaCompras::ultima_linea_log() const {
    QFile f(ruta("LOG"));
    if (!f.open(QIODevice::ReadOnly)) return {};
    // The file is cut at CRLF and empty pieces are skipped, so the end of the last line does not
    // count as one more. A log that cannot be opened or is empty gives an empty string.
    const QStringList l = QString::fromLatin1(f.readAll()).split("\r\n", Qt::SkipEmptyParts);
    return l.isEmpty() ? QString() : l.last();
}

}  // namespace tarnex::pruebas
