#include "exchange/almacen/ImportacionAlmacen.h"

#include "core/base/ErrorTarnex.h"
#include "core/base/EstadoPrograma.h"
#include "core/base/Reloj.h"
#include "core/codec/Ansi.h"
#include "core/data/BaseDatos.h"
#include "core/data/NumeracionDocumentos.h"
#include "core/text/Formato.h"
#include "masters/articles/MovimientosStock.h"

#include "core/base/Mensajes.h"

#include <QRegularExpression>
#include <algorithm>
#include <cmath>
#include <QStringList>

namespace tarnex {

QStringList lineas_fichero_ansi(const QByteArray& contenido) {
    static const QRegularExpression fin(QStringLiteral("\r\n|\r|\n"));
    QStringList lineas = de_ansi(contenido).split(fin);
    if (!lineas.isEmpty() && lineas.last().isEmpty()) lineas.removeLast();
    return lineas;
}

void linea_erronea(int linea, const QString& motivo) {
    throw ErrorTarnex(errores::ConversionNoValida,
                      QStringLiteral("Línea %1 del fichero: %2").arg(linea).arg(motivo));
}

double numero_linea(const QString& texto, int linea) {
    static const QRegularExpression forma(QStringLiteral("^-?(\\d{1,3}(\\.\\d{3})+|\\d+)(,\\d+)?$"));
    if (!forma.match(texto).hasMatch()) linea_erronea(linea, QStringLiteral("número no válido \"%1\"").arg(texto));
    return a_doble(texto);
}

namespace {

double numero(const QString& texto, int linea) { return numero_linea(texto, linea); }

QString campo(const QStringList& campos, int i, int linea) {
    if (i >= campos.size()) linea_erronea(linea, QStringLiteral("faltan campos"));
    return campos.at(i);
}

struct Documento {
    QString cabecera, lineas;   // tables; empty when the id was not known
    QString numero;
    int linea = 0;
};

QString referencia_articulo(BaseDatos& bd, const QString& codigo) {
    if (!bd.valor_consulta(QStringLiteral("SELECT 1 FROM Articulos WHERE Referencia = ?"), {codigo}).isNull())
        return codigo;
    const QVariant a = bd.valor_consulta(
        QStringLiteral("SELECT Articulo FROM [Articulos por Codigos de Barras] WHERE [Codigo Barras] = ? LIMIT 1"),
        {codigo});
    return a.isNull() ? codigo : a.toString();
}

}  // namespace

void importa_almacen(BaseDatos& bd, const QByteArray& contenido, const OpcionesAlmacen& o) {
    const QStringList lineas = lineas_fichero_ansi(contenido);
    const qsizetype n = o.cabecera.size() + o.inventario.size();
    const QString marcas[] = {o.cabecera + o.inventario, o.cabecera + o.traspasos, o.cabecera + o.entradas,
                              o.fila + o.inventario,     o.fila + o.traspasos,     o.fila + o.entradas};
    const qint32 serie = ahora().date().year() % 100;
    Documento doc;   // each run starts with no current document
    Transaccion t(bd);
    for (qsizetype i = 0; i < lineas.size(); ++i) {
        const int num_linea = int(i + 1);
        const QString& texto = lineas.at(i);
        const QString prefijo = texto.left(n);
        int tipo = -1;
        for (int k = 0; k < 6 && tipo < 0; ++k)
            if (prefijo == marcas[k]) tipo = k;
        if (tipo < 0 || tipo < 2) continue;   // unknown, inventory and transfer headers
        QString resto = texto.mid(n);
        resto.remove(QLatin1Char(' '));
        const QStringList campos = o.corte.isEmpty() ? QStringList{resto} : resto.split(o.corte);
        if (tipo == 2) {
            const QString id = campo(campos, 1, num_linea);
            const qint32 proveedor = qint32(numero(campo(campos, 2, num_linea), num_linea));
            const QString su_documento = campo(campos, 3, num_linea);
            doc = Documento{};
            QString su;
            if (id == o.id_factura) {
                doc = {QStringLiteral("Cabecera Facturas de Compra"), QStringLiteral("Lineas Facturas de Compra")};
                su = QStringLiteral("Su Factura");
            } else if (id == o.id_albaran) {
                doc = {QStringLiteral("Cabecera Albaranes de Compra"), QStringLiteral("Lineas Albaranes de Compra")};
                su = QStringLiteral("Su Albaran");
            } else {
                continue;
            }
            doc.numero = QString::number(serie).rightJustified(2, QLatin1Char('0')) +
                         siguiente_numero(doc.cabecera, 0, serie);
            bd.Execute(QStringLiteral("INSERT INTO [%1] (Numero, Fecha, Proveedor, [%2], [Tipo Portes], Moneda) "
                                      "VALUES (?, ?, ?, ?, 'D', ?)")
                           .arg(doc.cabecera, su),
                       {doc.numero.toLongLong(), hoy(), proveedor, su_documento, estado().MonedaPrincipal});
            doc.linea = 1;
        } else if (tipo == 5) {
            const QString codigo = campo(campos, 0, num_linea);
            const double cantidad = numero(campo(campos, 1, num_linea), num_linea);
            QString precio_texto = campo(campos, 2, num_linea);
            precio_texto.replace(QLatin1Char('.'), QLatin1Char(','));
            const double precio = numero(precio_texto, num_linea);
            if (doc.lineas.isEmpty()) continue;
            const QString referencia = referencia_articulo(bd, codigo);
            const QVariant descripcion =
                bd.valor_consulta(QStringLiteral("SELECT Descripcion FROM Articulos WHERE Referencia = ?"), {referencia});
            bd.Execute(QStringLiteral("INSERT INTO [%1] (Numero, Linea, Articulo, Descripcion, Precio, Cantidad) "
                                      "VALUES (?, ?, ?, ?, ?, ?)")
                           .arg(doc.lineas),
                       {doc.numero.toLongLong(), doc.linea, referencia,
                        descripcion.isNull() ? QString() : descripcion.toString(), precio, cantidad});
            // As a purchase save moves it, so that deleting the document later takes it back.
            LineaStock ls;
            ls.articulo = referencia;
            ls.cantidad = cantidad;
            mueve_stock_linea(bd, ls, QString::fromLatin1(SentidoMas), MueveArticuloYComponentes);
            ++doc.linea;
        } else {
            const QString referencia = campo(campos, 0, num_linea);
            const double cantidad = numero(campo(campos, 1, num_linea), num_linea);
            movimiento_stock_articulo(bd, referencia, cantidad, QString::fromLatin1(SentidoMas));
        }
    }
    t.confirma();
}

void importa_agua(BaseDatos& bd, const QByteArray& contenido) {
    const QStringList lineas = lineas_fichero_ansi(contenido);
    const QVariant iva = bd.valor_consulta(QStringLiteral(
        "SELECT t.IVA FROM Articulos a INNER JOIN [Tipos de Impuestos] t ON a.[Tipo Impuesto] = t.Codigo "
        "WHERE a.Referencia = 'agua'"));
    // Halves to even, as the old conversion did.
    const int tipo = iva.isNull() ? 10 : int(std::nearbyint(iva.toDouble()));
    QString descripcion =
        bd.valor_consulta(QStringLiteral("SELECT Descripcion FROM Articulos WHERE Referencia = 'agua'")).toString();
    if (descripcion.isEmpty()) descripcion = QStringLiteral("Prestacion de Servicios por Agua");
    const qint32 serie = ahora().date().year() % 100;
    static const QRegularExpression ceros(QStringLiteral("^0+"));

    Transaccion t(bd);
    for (qsizetype i = 0; i < lineas.size(); ++i) {
        const int num_linea = int(i + 1);
        QString texto = lineas.at(i);
        if (texto.trimmed().isEmpty()) continue;
        texto.replace(QLatin1Char('.'), QLatin1Char(','));
        if (texto.size() < 45) linea_erronea(num_linea, QStringLiteral("línea demasiado corta"));
        const QDate fecha = QDate::fromString(texto.left(8), QStringLiteral("yyyyMMdd"));
        if (!fecha.isValid()) linea_erronea(num_linea, QStringLiteral("fecha no válida \"%1\"").arg(texto.left(8)));
        const double cantidad = numero(texto.mid(18, 9).trimmed(), num_linea);
        const double con_iva = numero(texto.mid(27, 9).trimmed(), num_linea);
        QString tarjeta = texto.mid(44, 20);
        tarjeta.remove(QLatin1Char(' '));
        tarjeta.remove(ceros);
        if (tarjeta.isEmpty() || !std::all_of(tarjeta.cbegin(), tarjeta.cend(), [](QChar c) { return c.isDigit(); }))
            linea_erronea(num_linea, QStringLiteral("tarjeta no válida \"%1\"").arg(texto.mid(44, 20)));

        const QVariant cliente = bd.valor_consulta(
            QStringLiteral("SELECT Codigo FROM Clientes WHERE [Campo Libre 1] = ?1 OR [Campo Libre 2] = ?1 "
                           "OR [Campo Libre 3] = ?1 ORDER BY Codigo LIMIT 1"),
            {tarjeta});
        if (cliente.isNull()) {
            MsgBox(QStringLiteral("No hay Clientes con la tarjeta: ") + tarjeta, Botones::Aceptar, Icono::Informacion,
                   QStringLiteral("Listados"));
            continue;
        }
        const qint64 numero_doc =
            (QString::number(serie).rightJustified(2, QLatin1Char('0')) +
             siguiente_numero(QStringLiteral("Cabecera Albaranes de Venta"), 0, serie))
                .toLongLong();
        bd.Execute(QStringLiteral(
                       "INSERT INTO [Cabecera Albaranes de Venta] (Numero, Fecha, Cliente, [Razon Social], Domicilio, "
                       "Poblacion, Provincia, Pais, Telefono, [Codigo Postal], [Aplicar Comision], [Tipo Portes], "
                       "Moneda, Pagado) SELECT ?, ?, Codigo, [Razon Social], Domicilio, Poblacion, Provincia, Pais, "
                       "[Telefono 1], COALESCE([Codigo Postal], 0), 'total', 'D', 2, 0 FROM Clientes WHERE Codigo = ?"),
                   {numero_doc, fecha, cliente});
        bd.Execute(QStringLiteral("INSERT INTO [Lineas Albaranes de Venta] (Numero, Linea, Articulo, Descripcion, "
                                  "Cantidad, Precio, Iva) VALUES (?, 1, 'Agua', ?, ?, ?, ?)"),
                   {numero_doc, descripcion, cantidad, redondea(con_iva / (1 + tipo / 100.0), 4), tipo});
    }
    t.confirma();
}

}  // namespace tarnex
