#include "exchange/almacen/ImportacionAlmacen.h"

#include "core/base/Avance.h"
#include "core/base/ErrorTarnex.h"
#include "core/base/EstadoPrograma.h"
#include "core/base/Reloj.h"
#include "core/codec/Ansi.h"
#include "core/data/BaseDatos.h"
#include "core/data/Definiciones.h"
#include "core/data/ErroresDatos.h"
#include "core/data/NumeracionDocumentos.h"
#include "core/text/Formato.h"
#include "documents/compras/EscritorCompras.h"
#include "documents/servicio/ServicioDocumentos.h"
#include "documents/ventas/EscritorVentas.h"
#include "masters/articles/MovimientosStock.h"

#include "core/base/Mensajes.h"

#include <QHash>
#include <QRegularExpression>
#include <QStringList>
#include <algorithm>
#include <cmath>
#include <limits>
#include <map>
#include <optional>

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

namespace {

// A value as a message shows it: a 400-digit one by its start.
QString muestra(const QString& texto) {
    return texto.size() > 40 ? texto.left(40) + QStringLiteral("…") : texto;
}

[[noreturn]] void no_cabe(int linea, const QString& texto, const QString& campo) {
    linea_erronea(linea, QStringLiteral("el valor \"%1\" no cabe en el campo '%2'").arg(muestra(texto), campo));
}

}  // namespace

double numero_linea(const QString& texto, int linea) {
    static const QRegularExpression forma(QStringLiteral("^-?(\\d{1,3}(\\.\\d{3})+|\\d+)(,\\d+)?$"));
    if (!forma.match(texto).hasMatch())
        linea_erronea(linea, QStringLiteral("número no válido \"%1\"").arg(muestra(texto)));
    // Past a double's range the conversion gives nothing rather than a wrong number.
    const std::optional<double> v = lee_numero(texto);
    if (!v) linea_erronea(linea, QStringLiteral("el número \"%1\" es demasiado grande").arg(muestra(texto)));
    return *v;
}

namespace {

// Numbers of the file checked against the field each one goes to, whose definition is read once.
class Campos {
public:
    explicit Campos(BaseDatos& bd) : bd_(bd) {}

    double numero(const QString& tabla, const QString& campo, const QString& texto, int linea) {
        const double v = numero_linea(texto, linea);
        if (!cabe(tipo(tabla, campo), v)) no_cabe(linea, texto, campo);
        return v;
    }
    // A text the field holds whole; a longer one is refused with its line, before anything of
    // its document is written.
    const QString& texto(const QString& tabla, const QString& campo, const QString& t, int linea) {
        const DefCampo* c = def(tabla, campo);
        const int tamano = c && c->Tipo == TipoCampo::Texto ? (c->Tamano > 0 ? c->Tamano : 255) : 0;
        if (tamano > 0 && t.size() > tamano)
            throw ErrorTarnex(errores::CampoDemasiadoPequeno,
                              QStringLiteral("Línea %1 del fichero: el valor \"%2\" no cabe en el campo '%3'")
                                  .arg(linea)
                                  .arg(muestra(t), campo));
        return t;
    }
    // A code kept in 32 bits, whatever the field's declared type.
    qint32 codigo(const QString& tabla, const QString& campo, const QString& texto, int linea) {
        const double v = numero(tabla, campo, texto, linea);
        if (!cabe(TipoCampo::Largo, v)) no_cabe(linea, texto, campo);
        return static_cast<qint32>(v);
    }

private:
    static bool cabe(TipoCampo t, double v) {
        const auto entero = [v](double menor, double mayor) { return v == std::trunc(v) && v >= menor && v <= mayor; };
        switch (t) {
        case TipoCampo::Byte: return entero(0, 255);
        case TipoCampo::Entero: return entero(std::numeric_limits<qint16>::min(), std::numeric_limits<qint16>::max());
        case TipoCampo::Largo: return entero(std::numeric_limits<qint32>::min(), std::numeric_limits<qint32>::max());
        case TipoCampo::Simple: return std::fabs(v) <= std::numeric_limits<float>::max();
        case TipoCampo::Moneda: return std::fabs(v) <= 922337203685477.5807;
        default: return std::isfinite(v);
        }
    }
    TipoCampo tipo(const QString& tabla, const QString& campo) {
        const DefCampo* c = def(tabla, campo);
        return c ? c->Tipo : TipoCampo::Doble;
    }
    const DefCampo* def(const QString& tabla, const QString& campo) {
        auto t = tablas_.find(tabla);
        if (t == tablas_.end()) t = tablas_.emplace(tabla, bd_.definicion_tabla(tabla)).first;
        return t->second.campo(campo);
    }

    BaseDatos& bd_;
    std::map<QString, DefTabla> tablas_;
};

// Before line `i` of `n`: the step of the lines done, and the user's stop taken there.
void paso_linea(Avance* avance, qsizetype i, qsizetype n) {
    if (!avance) return;
    if (i == 0) avance->fija_total(n);
    if (avance->para()) throw ProcesoCancelado{};
    avance->fija_hecho(i);
}

// Runs the work of one line; a failure of it that does not name its line yet is told with it.
template <typename F>
void en_linea(int linea, F&& trabajo) {
    try {
        trabajo();
    } catch (const ErrorTarnex& e) {
        const QString prefijo = QStringLiteral("Línea %1 del fichero: ").arg(linea);
        if (e.descripcion().startsWith(prefijo)) throw;
        throw ErrorTarnex(e.numero(), prefijo + e.descripcion());
    }
}

QString campo(const QStringList& campos, int i, int linea) {
    if (i >= campos.size()) linea_erronea(linea, QStringLiteral("faltan campos"));
    return campos.at(i);
}

// A code of the file as it will be stored: a NUL or other control character (a file cut short,
// a binary one) would make a code no one can type or find, so the line is refused.
QString codigo_linea(const QStringList& campos, int i, int linea) {
    const QString c = campo(campos, i, linea);
    if (std::any_of(c.cbegin(), c.cend(), [](QChar ch) { return ch.category() == QChar::Other_Control; })) {
        QString visible;
        for (QChar ch : c)
            visible += ch.category() == QChar::Other_Control
                           ? QStringLiteral("\\x%1").arg(ch.unicode(), 2, 16, QLatin1Char('0'))
                           : QString(ch);
        linea_erronea(linea, QStringLiteral("el código \"%1\" contiene caracteres de control").arg(muestra(visible)));
    }
    return c;
}

// The purchase document being read: stored through the document service once its lines are
// read (at the next header, or at the end of the file).
struct DocumentoLeido {
    QString lineas;   // its lines table; empty when the id was not known
    std::optional<tarnex::Documento> documento;
};

// True when there was a document to store.
bool guarda_leido(BaseDatos& bd, DocumentoLeido& doc) {
    if (!doc.documento) return false;
    const ResultadoDocumento r = ServicioDocumentos::guarda(bd, *doc.documento, true);
    if (!r.ok()) throw ErrorTarnex(errores::ArgumentoNoValido, r.texto);
    doc.documento.reset();
    return true;
}

QString referencia_articulo(BaseDatos& bd, const QString& codigo) {
    if (!bd.valor_consulta(QStringLiteral("SELECT 1 FROM Articulos WHERE Referencia = ?"), {codigo}).isNull())
        return codigo;
    const QVariant a = bd.valor_consulta(
        QStringLiteral("SELECT Articulo FROM [Articulos por Codigos de Barras] WHERE [Codigo Barras] = ? LIMIT 1"),
        {codigo});
    return a.isNull() ? codigo : a.toString();
}

}  // namespace

int importa_almacen(BaseDatos& bd, const QByteArray& contenido, const OpcionesAlmacen& o, Avance* avance) {
    const QStringList lineas = lineas_fichero_ansi(contenido);
    const qsizetype n = o.cabecera.size() + o.inventario.size();
    const QString marcas[] = {o.cabecera + o.inventario, o.cabecera + o.traspasos, o.cabecera + o.entradas,
                              o.fila + o.inventario,     o.fila + o.traspasos,     o.fila + o.entradas};
    const qint32 serie = ahora().date().year() % 100;
    const QString articulos = QStringLiteral("Articulos");
    const QString stock = QStringLiteral("Stock");
    Campos campos_bd(bd);
    DocumentoLeido doc;   // each run starts with no current document
    // Lines that stored something: a stock row, an entry row of a document, a document's header.
    // Inventory and transfer headers, and entry rows before any document, store nothing.
    int leidas = 0;
    Transaccion t(bd);
    for (qsizetype i = 0; i < lineas.size(); ++i) {
        paso_linea(avance, i, lineas.size());
        const int num_linea = int(i + 1);
        const QString& texto = lineas.at(i);
        const QString prefijo = texto.left(n);
        int tipo = -1;
        for (int k = 0; k < 6 && tipo < 0; ++k)
            if (prefijo == marcas[k]) tipo = k;
        if (tipo < 2) continue;   // not a line of the file's kinds, or an inventory or transfer header
        QString resto = texto.mid(n);
        resto.remove(QLatin1Char(' '));
        const QStringList campos = o.corte.isEmpty() ? QStringList{resto} : resto.split(o.corte);
        en_linea(num_linea, [&] {
            if (tipo == 2) {
                const QString id = campo(campos, 1, num_linea);
                const ClaseDocumento* clase = nullptr;
                if (id == o.id_factura) clase = &ServicioDocumentos::clase(documentos::FacturasCompra);
                else if (id == o.id_albaran) clase = &ServicioDocumentos::clase(documentos::AlbaranesCompra);
                // The supplier is checked against the invoice header, of the same type as the note's.
                const qint32 proveedor = campos_bd.codigo(
                    clase ? clase->tabla_cabecera() : QStringLiteral("Cabecera Facturas de Compra"),
                    QStringLiteral("Proveedor"), campo(campos, 2, num_linea), num_linea);
                const QString su_documento = codigo_linea(campos, 3, num_linea);
                if (guarda_leido(bd, doc)) ++leidas;
                doc = DocumentoLeido{};
                if (!clase) return;
                doc.lineas = clase->tabla_lineas();
                tarnex::Documento d(*clase);
                // Counter 0: the service gives it the next number of the year's series.
                d.numero = tarnex::Documento::compone(serie, 0);
                d.fecha = hoy();
                d.tercero = proveedor;
                d.su_numero = su_documento;
                d.planificar_vencimientos = false;
                doc.documento = std::move(d);
            } else if (tipo == 5) {
                const QString codigo = codigo_linea(campos, 0, num_linea);
                const QString cantidad_texto = campo(campos, 1, num_linea);
                QString precio_texto = campo(campos, 2, num_linea);
                precio_texto.replace(QLatin1Char('.'), QLatin1Char(','));
                const QString tabla = doc.lineas.isEmpty() ? QStringLiteral("Lineas Facturas de Compra") : doc.lineas;
                const double cantidad = campos_bd.numero(tabla, QStringLiteral("Cantidad"), cantidad_texto, num_linea);
                campos_bd.numero(articulos, stock, cantidad_texto, num_linea);
                const double precio = campos_bd.numero(tabla, QStringLiteral("Precio"), precio_texto, num_linea);
                if (!doc.documento) return;
                const QString referencia =
                    campos_bd.texto(tabla, QStringLiteral("Articulo"), referencia_articulo(bd, codigo), num_linea);
                const QVariant descripcion = bd.valor_consulta(
                    QStringLiteral("SELECT Descripcion FROM Articulos WHERE Referencia = ?"), {referencia});
                // Its stock comes in as a purchase save brings it, so that deleting the document
                // later takes it back.
                LineaDocumento l;
                l.articulo = referencia;
                l.descripcion = descripcion.isNull() ? QString() : descripcion.toString();
                l.precio = precio;
                l.cantidad = cantidad;
                doc.documento->lineas.push_back(std::move(l));
                ++leidas;
            } else {
                const QString referencia = codigo_linea(campos, 0, num_linea);
                const double cantidad = campos_bd.numero(articulos, stock, campo(campos, 1, num_linea), num_linea);
                movimiento_stock_articulo(bd, referencia, cantidad, QString::fromLatin1(SentidoMas));
                ++leidas;
            }
        });
    }
    if (guarda_leido(bd, doc)) ++leidas;
    t.confirma();
    return leidas;
}

int importa_agua(BaseDatos& bd, const QByteArray& contenido, Avance* avance) {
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
    const QString tabla_lineas = QStringLiteral("Lineas Albaranes de Venta");
    Campos campos_bd(bd);
    int leidas = 0;

    Transaccion t(bd);
    for (qsizetype i = 0; i < lineas.size(); ++i) {
        paso_linea(avance, i, lineas.size());
        const int num_linea = int(i + 1);
        QString texto = lineas.at(i);
        if (texto.trimmed().isEmpty()) continue;
        texto.replace(QLatin1Char('.'), QLatin1Char(','));
        if (texto.size() < 45) linea_erronea(num_linea, QStringLiteral("línea demasiado corta"));
        const QDate fecha = QDate::fromString(texto.left(8), QStringLiteral("yyyyMMdd"));
        if (!fecha.isValid()) linea_erronea(num_linea, QStringLiteral("fecha no válida \"%1\"").arg(texto.left(8)));
        const double cantidad =
            campos_bd.numero(tabla_lineas, QStringLiteral("Cantidad"), texto.mid(18, 9).trimmed(), num_linea);
        const double con_iva =
            campos_bd.numero(tabla_lineas, QStringLiteral("Precio"), texto.mid(27, 9).trimmed(), num_linea);
        QString tarjeta = texto.mid(44, 20);
        tarjeta.remove(QLatin1Char(' '));
        tarjeta.remove(ceros);
        if (tarjeta.isEmpty() || !std::all_of(tarjeta.cbegin(), tarjeta.cend(), [](QChar c) { return c.isDigit(); }))
            linea_erronea(num_linea, QStringLiteral("tarjeta no válida \"%1\"").arg(texto.mid(44, 20)));
        ++leidas;

        en_linea(num_linea, [&] {
            const QVariant cliente = bd.valor_consulta(
                QStringLiteral("SELECT Codigo FROM Clientes WHERE [Campo Libre 1] = ?1 OR [Campo Libre 2] = ?1 "
                               "OR [Campo Libre 3] = ?1 ORDER BY Codigo LIMIT 1"),
                {tarjeta});
            if (cliente.isNull()) {
                MsgBox(QStringLiteral("No hay Clientes con la tarjeta: ") + tarjeta, Botones::Aceptar,
                       Icono::Informacion, QStringLiteral("Listados"));
                return;
            }
            // The note as the service stores it for an import: the next number of the year's
            // series, the client's own data, no stock moved, no version or seal (they come when it
            // is next saved in its window).
            tarnex::Documento d(ServicioDocumentos::clase(documentos::AlbaranesVenta));
            d.numero = tarnex::Documento::compone(serie, 0);
            d.fecha = fecha;
            d.tercero = cliente.toInt();
            auto c = bd.OpenRecordset(QStringLiteral("SELECT [Razon Social], Domicilio, Poblacion, Provincia, Pais, "
                                                     "[Telefono 1], [Codigo Postal] FROM Clientes WHERE Codigo = ?"),
                                      TipoRecordset::Dinamico, {cliente});
            d.razon_social = c->valor(0).toString();
            d.domicilio = c->valor(1).toString();
            d.poblacion = c->valor(2).toString();
            d.provincia = c->valor(3).toString();
            d.pais = c->valor(4).toString();
            d.telefono = c->valor(5).toString();
            d.codigo_postal = c->valor(6).toInt();
            c.reset();
            d.aplicar_comision = QStringLiteral("total");
            d.portes_debidos = true;
            d.planificar_vencimientos = false;
            LineaDocumento l;
            l.articulo = QStringLiteral("Agua");
            l.descripcion = descripcion;
            l.cantidad = cantidad;
            l.precio = redondea(con_iva / (1 + tipo / 100.0), 4);
            l.iva = tipo;
            d.lineas.push_back(std::move(l));
            OpcionesGuardado o;
            o.mueve_stock = false;
            o.sella = false;
            const ResultadoDocumento r = ServicioDocumentos::guarda(bd, d, true, o);
            if (!r.ok()) throw ErrorTarnex(errores::ArgumentoNoValido, r.texto);
        });
    }
    t.confirma();
    return leidas;
}

}  // namespace tarnex
