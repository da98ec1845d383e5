#include "reports/comun/ListadoLineas.h"

#include "core/base/Avance.h"
#include "core/base/ErrorTarnex.h"
#include "core/base/EstadoPrograma.h"
#include "core/data/BaseDatos.h"
#include "core/data/BusquedasClave.h"
#include "core/data/FilaConsulta.h"
#include "core/data/ModBasedatos.h"
#include "core/text/Formato.h"
#include "documents/totales/CalculoTotales.h"
#include "documents/totales/FacturasVigentes.h"

#include <QHash>
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <deque>
#include <limits>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <tuple>
#include <unordered_map>
#include <unordered_set>
#include <utility>

namespace tarnex::informes {

namespace {

const QString Marca = QStringLiteral(" ¡¡ NO EXISTE !! ");

[[noreturn]] void tipos_no_coinciden() {
    throw ErrorTarnex(errores::ConversionNoValida, QStringLiteral("No coinciden los tipos"));
}

// Article codes start with a letter: no number to read ("inf" and "nan" aside).
bool sin_numero(const QString& t) {
    qsizetype i = 0;
    while (i < t.size() && t.at(i).isSpace()) ++i;
    if (i >= t.size()) return false;
    const char16_t c = t.at(i).unicode();
    const bool letra = (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z');
    return letra && c != u'i' && c != u'I' && c != u'n' && c != u'N';
}

// A stored number as the key it is looked up by: 10.0 reads as 10.
QVariant clave_entera(const QVariant& v) {
    if (v.isNull()) return v;
    if (v.typeId() == QMetaType::QString && sin_numero(v.toString())) return v;
    bool ok = false;
    const double d = v.toDouble(&ok);
    if (ok && std::floor(d) == d && std::abs(d) < 1e15) return QVariant(static_cast<qint64>(d));
    return v;
}

QString clave_grupo(const QVariant& v, bool numerica) {
    if (v.isNull()) return {};
    if (numerica) {
        bool ok = false;
        const double d = v.toDouble(&ok);
        return ok ? QString::number(d, 'g', 17) : QString();
    }
    // Text keys compare without regard to letter case, as the database compares them.
    return v.toString().toCaseFolded();
}

// Names looked up once per run: one seek per code at first, the whole table in one read once a
// listing asks for many.
class Nombres {
public:
    // `plegada`, where given, is the key's text folded (what a code read as text is looked up by).
    QString operator()(const QString& tabla, const QVariant& clave, const QString& campo,
                       const QString* plegada = nullptr) {
        if (clave.isNull()) return {};
        Tabla& t = de(tabla, campo);
        // Lines of one group ask for the same code again and again.
        if (t.ultima_valida && clave == t.ultima) return t.ultimo_texto;
        // Whole-number codes (parties, works) come in any order: their texts are kept by number,
        // so that the code is not written out and folded for every line.
        switch (clave.typeId()) {
            case QMetaType::Int:
            case QMetaType::LongLong:
            case QMetaType::Short:
            case QMetaType::UShort:
            case QMetaType::UInt: {
                const qint64 n = clave.toLongLong();
                auto it = t.por_numero.constFind(n);
                if (it != t.por_numero.constEnd()) return *it;
                const QString r = busca(t, tabla, clave, campo);
                t.por_numero.insert(n, r);
                return r;
            }
            default:
                return busca(t, tabla, clave, campo, plegada);
        }
    }
    // Moves on whenever a table is read whole: a name given before may read otherwise now.
    int generacion() const { return generacion_; }
    // Whether the next code not met before would have the table read whole.
    bool leeria_entera(const QString& tabla, const QString& campo) {
        const Tabla& t = de(tabla, campo);
        return !t.entera && t.busquedas >= 64;
    }
    // The table taken as read whole by a caller that has its texts and asks no more of it.
    void da_por_leida(const QString& tabla, const QString& campo) {
        Tabla& t = de(tabla, campo);
        t.textos.clear();
        t.por_numero.clear();
        t.ultima_valida = false;
        t.entera = true;
        ++generacion_;
    }

private:
    struct Tabla {
        QString nombre, campo;
        QHash<QString, QString> textos;
        QHash<qint64, QString> por_numero;
        int busquedas = 0;
        bool entera = false;
        QVariant ultima;
        QString ultimo_texto;
        bool ultima_valida = false;
    };
    QString busca(Tabla& t, const QString& tabla, const QVariant& clave, const QString& campo,
                  const QString* plegada = nullptr) {
        const bool como_texto = plegada && clave.typeId() == QMetaType::QString && sin_numero(clave.toString());
        const QVariant k = como_texto ? clave : clave_entera(clave);
        const QString texto = como_texto ? *plegada : k.toString().toCaseFolded();
        if (texto.isEmpty()) return {};
        auto it = t.textos.constFind(texto);
        if (it != t.textos.constEnd()) {
            t.ultima = clave;
            t.ultimo_texto = *it;
            t.ultima_valida = true;
            return *it;
        }
        if (t.entera) return formatea(k) + QStringLiteral(" - ") + marca_no_existe();
        if (++t.busquedas > 64 && carga(t, tabla, campo)) return busca(t, tabla, clave, campo);
        const QString r = descripcion_codigo(tabla, k, campo, true, true);
        t.textos.insert(texto, r);
        return r;
    }
    Tabla& de(const QString& tabla, const QString& campo) {
        for (Tabla& t : tablas_)
            if (t.nombre == tabla && t.campo == campo) return t;
        Tabla& t = tablas_.emplace_back();
        t.nombre = tabla;
        t.campo = campo;
        return t;
    }
    bool carga(Tabla& t, const QString& tabla, const QString& campo) {
        const QString clave = tabla == QLatin1String("Articulos") ? QStringLiteral("Referencia") : QStringLiteral("Codigo");
        try {
            QHash<QString, QString> textos;
            // Read forward, each value as a recordset gives it; a code that is a text with no
            // number to read is its own key and text.
            const QString guion = QStringLiteral(" - ");
            recorre_consulta_directa(base_datos_empresa(),
                                     QStringLiteral("SELECT [%1], [%2] FROM [%3]").arg(clave, campo, tabla), {},
                                     [&](const FilaConsulta& f) {
                                         qint64 n = 0;
                                         double d = 0;
                                         QString codigo;
                                         if (f.lee(0, n, d, codigo) == FilaConsulta::Texto && sin_numero(codigo)) {
                                             textos.insert(codigo.toCaseFolded(), codigo + guion + f.texto(1));
                                             return;
                                         }
                                         const QVariant k = clave_entera(f.valor(0));
                                         textos.insert(k.toString().toCaseFolded(), formatea(k) + guion + f.texto(1));
                                     });
            t.textos = std::move(textos);
            t.por_numero.clear();
            t.ultima_valida = false;
            t.entera = true;
            ++generacion_;
            return true;
        } catch (const std::exception&) {
            t.busquedas = std::numeric_limits<int>::min();
            return false;
        }
    }
    std::deque<Tabla> tablas_;
    int generacion_ = 0;
};

void condicion_fechas(QString& sql, QVariantList& ps, const QString& campo, const QDate& desde,
                      const QDate& hasta) {
    // Stored dates are ISO text, some with a time: the last day counts whole.
    sql += QStringLiteral(" AND %1 >= ? AND %1 < ?").arg(campo);
    ps << desde.toString(Qt::ISODate) << hasta.addDays(1).toString(Qt::ISODate);
}

void condicion_numeros(QString& sql, QVariantList& ps, const QString& campo, const QString& desde,
                       const QString& hasta) {
    const qint64 d = numero_criterio(desde);
    const qint64 h = numero_criterio(hasta);
    sql += QStringLiteral(" AND %1 BETWEEN ? AND ?").arg(campo);
    ps << d << h;
}

void condicion_textos(QString& sql, QVariantList& ps, const QString& campo, const QString& desde,
                      const QString& hasta) {
    sql += QStringLiteral(" AND %1 BETWEEN ? AND ?").arg(campo);
    ps << desde << hasta;
}

// A field name that the program passes (the article range field): brackets kept out.
QString campo_seguro(const QString& nombre) {
    QString r = nombre;
    r.remove(QLatin1Char('[')).remove(QLatin1Char(']'));
    return QStringLiteral("[") + r + QStringLiteral("]");
}

// A condition of the lines' query: in the whole and apart by the table its field is of.
template <class F>
void condicion_lineas(PerfilLineas& p, const QString& campo, F&& pon) {
    pon(p.condiciones, p.parametros);
    if (campo.startsWith(QLatin1String("C.")))
        pon(p.condiciones_cabecera, p.parametros_cabecera);
    else if (campo.startsWith(QLatin1String("M.")))
        pon(p.condiciones_lineas, p.parametros_lineas);
    else
        p.condiciones_juntas = true;
}

void condicion_fechas(PerfilLineas& p, const QString& campo, const QDate& desde, const QDate& hasta) {
    condicion_lineas(p, campo, [&](QString& sql, QVariantList& ps) { condicion_fechas(sql, ps, campo, desde, hasta); });
}
void condicion_numeros(PerfilLineas& p, const QString& campo, const QString& desde, const QString& hasta) {
    condicion_lineas(p, campo, [&](QString& sql, QVariantList& ps) { condicion_numeros(sql, ps, campo, desde, hasta); });
}
void condicion_textos(PerfilLineas& p, const QString& campo, const QString& desde, const QString& hasta) {
    condicion_lineas(p, campo, [&](QString& sql, QVariantList& ps) { condicion_textos(sql, ps, campo, desde, hasta); });
}

struct Lados {
    bool venta;
    QString palabra, campo, tabla;
};

Lados lados(const CriteriosLineas& c) {
    const bool v = c.tipo == QLatin1String("Ventas");
    return {v, v ? QStringLiteral("Venta") : QStringLiteral("Compra"), v ? QStringLiteral("Cliente") : QStringLiteral("Proveedor"),
            v ? QStringLiteral("Clientes") : QStringLiteral("Proveedores")};
}

// The article set of the article and lot reports, with the litres and weight of each article.
void grupos_articulos(PerfilLineas& p, const CriteriosLineas& c) {
    p.consulta_grupos = QStringLiteral("SELECT [Referencia], [Talla], [Peso] FROM [Articulos] WHERE 1=1");
    if (!c.articulo)
        p.consulta_grupos_nombrados =
            QStringLiteral("SELECT [Referencia], [Talla], [Peso], [Descripcion] FROM [Articulos] WHERE 1=1 ORDER BY [Referencia]");
    if (c.articulo) {
        if (c.modelo.isEmpty())
            condicion_textos(p.consulta_grupos, p.parametros_grupos, QStringLiteral("[Referencia]"), c.articulo_desde,
                             c.articulo_hasta);
        else
            condicion_numeros(p.consulta_grupos, p.parametros_grupos, campo_seguro(c.modelo), c.articulo_desde,
                              c.articulo_hasta);
    }
    p.consulta_grupos += QStringLiteral(" ORDER BY [Referencia]");
    p.clave_lineas = QStringLiteral("M.[Articulo]");
}

// The blocks of the line selection, in their order.
std::vector<BloqueLineas> bloques_seleccion(const CriteriosLineas& c, const Lados& s, const QString& campo,
                                            const QString& tabla, bool solo_pedidos_en_modo) {
    std::vector<BloqueLineas> r;
    const bool modo_pedidos = c.clase == QLatin1String("Pedidos");
    const bool pedidos = solo_pedidos_en_modo ? (modo_pedidos && c.pedidos) : c.pedidos;
    if (pedidos) {
        r.push_back({s.venta ? QStringLiteral("Pedidos de Clientes") : QStringLiteral("Pedidos a Proveedores"), campo,
                     tabla, 1, true, true});
        return r;
    }
    if (solo_pedidos_en_modo && modo_pedidos) return r;
    if (c.albaranes) r.push_back({QStringLiteral("Albaranes de ") + s.palabra, campo, tabla});
    if (c.facturas) r.push_back({QStringLiteral("Facturas de ") + s.palabra, campo, tabla});
    if (c.rectificativas) r.push_back({QStringLiteral("Facturas Rectificativas de ") + s.palabra, campo, tabla, -1});
    if (c.notas && c.modo_b) r.push_back({QStringLiteral("Notas de ") + s.palabra, campo, tabla});
    return r;
}

void columnas_seleccion(PerfilLineas& p, const CriteriosLineas& c) {
    p.columnas = 9 + c.columnas_sigaus;
    if (c.clase == QLatin1String("Pedidos")) {
        p.col_servido = 9 + c.columnas_sigaus;
        p.col_pendiente = 10 + c.columnas_sigaus;
        p.columnas += 2;
    }
    p.col_cantidad = 5;
    p.col_importe = 8;
    p.orden = QStringLiteral("M.[Numero] DESC, M.[Linea]");
    p.solo_subtotales = c.solo_subtotales;
}

void condiciones_documento(PerfilLineas& p, const CriteriosLineas& c) {
    if (c.fecha) condicion_fechas(p, QStringLiteral("C.[Fecha]"), c.fecha_desde, c.fecha_hasta);
    if (c.forma_pago) {
        const qint64 f = numero_criterio(c.forma_pago_codigo);
        condicion_lineas(p, QStringLiteral("C.[Forma de Pago]"), [&](QString& sql, QVariantList& ps) {
            sql += QStringLiteral(" AND C.[Forma de Pago] = ?");
            ps << f;
        });
    }
}

// Served quantity of each order and article: what delivery notes and invoices carried against it
// (a cancelled invoice served nothing), each kind's sum rounded as a quantity is shown.
std::map<std::pair<qint64, QString>, double> servidos(BaseDatos& bd, bool venta) {
    std::map<std::pair<qint64, QString>, double> r;
    const QString campo = venta ? QStringLiteral("Pedido Servido") : QStringLiteral("Pedido Recibido");
    const QString palabra = venta ? QStringLiteral("Venta") : QStringLiteral("Compra");
    for (const QString& k : {QStringLiteral("Albaranes de "), QStringLiteral("Facturas de ")}) {
        const QString t = k + palabra;
        auto rs = bd.OpenRecordset(QStringLiteral("SELECT C.[%1], M.[Articulo], SUM(M.[Cantidad]) FROM [Lineas %2] AS M "
                                                  "LEFT JOIN [Cabecera %2] AS C ON M.[Numero] = C.[Numero] "
                                                  "WHERE C.[%1] IS NOT NULL AND C.[%1] <> 0%3 "
                                                  "GROUP BY C.[%1], M.[Articulo]")
                                       .arg(campo, t, condicion_movimiento_vigente(bd, QStringLiteral("Cabecera ") + t,
                                                                                   QStringLiteral("C"))));
        for (; !rs->Eof(); rs->MoveNext()) {
            const auto clave = std::make_pair(rs->valor(0).toLongLong(), rs->valor(1).toString().toCaseFolded());
            r[clave] += a_simple(formatea(rs->valor(2), 3));
        }
    }
    return r;
}

// One served quantity per order and article, spread over its lines in `Linea` order, each up to
// its quantity, the last one the rest.
struct LineaServida {
    QVariant numero, linea, articulo, cantidad;
    double servido = 0;
};
void reparte_servidos(std::vector<LineaServida*>& lineas, const std::map<std::pair<qint64, QString>, double>& serv) {
    std::sort(lineas.begin(), lineas.end(), [](const LineaServida* a, const LineaServida* b) {
        const qint64 na = a->numero.toLongLong(), nb = b->numero.toLongLong();
        if (na != nb) return na < nb;
        const QString aa = a->articulo.toString().toCaseFolded(), ab = b->articulo.toString().toCaseFolded();
        if (aa != ab) return aa < ab;
        return a->linea.toLongLong() < b->linea.toLongLong();
    });
    for (std::size_t i = 0; i < lineas.size();) {
        std::size_t j = i;
        const qint64 num = lineas[i]->numero.toLongLong();
        const QString art = lineas[i]->articulo.toString().toCaseFolded();
        while (j < lineas.size() && lineas[j]->numero.toLongLong() == num &&
               lineas[j]->articulo.toString().toCaseFolded() == art)
            ++j;
        auto it = serv.find({num, art});
        double resto = it == serv.end() ? 0.0 : it->second;
        for (std::size_t k = i; k < j; ++k) {
            const double cant = lineas[k]->cantidad.toDouble();
            const double s = (k + 1 == j) ? resto : std::clamp(resto, 0.0, std::max(cant, 0.0));
            lineas[k]->servido = s;
            resto -= s;
        }
        i = j;
    }
}

// The lines of a run kept compact: each value in 8 bytes and a tag (numbers and dates as
// themselves, each text once in the run's pool, anything else aside), a line in about 140 bytes
// where its QVariants took over 450, and read back as the very values the query gave.
class AlmacenLineas {
public:
    static constexpr int Campos = 14;
    // The place of no column, left Null: where a line read apart from its header keeps the
    // header's place in its block plus one.
    static constexpr int CampoCabecera = 7;
    enum Marca : quint8 { Nulo, Int, Largo, Doble, Texto, Fecha, Otro };
    struct Linea {
        std::uint64_t dato[Campos];
        quint8 marca[Campos];
        double servido = 0;
    };

    void guarda(QVariant&& v, std::uint64_t& dato, quint8& marca) {
        switch (v.typeId()) {
            case QMetaType::UnknownType:
                marca = Nulo;
                dato = 0;
                return;
            case QMetaType::Int:
                marca = Int;
                dato = static_cast<std::uint64_t>(static_cast<qint64>(v.toInt()));
                return;
            case QMetaType::LongLong:
                marca = Largo;
                dato = static_cast<std::uint64_t>(v.toLongLong());
                return;
            case QMetaType::Double: {
                const double d = v.toDouble();
                marca = Doble;
                std::memcpy(&dato, &d, sizeof dato);
                return;
            }
            case QMetaType::QDate: {
                const QDate f = v.toDate();
                if (f.isValid()) {
                    marca = Fecha;
                    dato = static_cast<std::uint64_t>(f.toJulianDay());
                    return;
                }
                break;
            }
            case QMetaType::QString:
                marca = Texto;
                dato = indice_texto(v.toString());
                return;
            default:
                break;
        }
        marca = Otro;
        dato = otros_.size();
        otros_.push_back(std::move(v));
    }
    // A column of the query as FilaConsulta::lee_fila read it.
    void guarda(const FilaConsulta& f, int columna, const FilaConsulta::ValorLeido& v, std::uint64_t& dato,
                quint8& marca) {
        switch (v.clase) {
            case FilaConsulta::Nulo:
                marca = Nulo;
                dato = 0;
                return;
            case FilaConsulta::Entero:
                // As a recordset gives it: an Int when it fits, else a Long.
                marca = v.entero >= std::numeric_limits<int>::min() && v.entero <= std::numeric_limits<int>::max() ? Int
                                                                                                                    : Largo;
                dato = static_cast<std::uint64_t>(v.entero);
                return;
            case FilaConsulta::Doble:
                marca = Doble;
                std::memcpy(&dato, &v.doble, sizeof dato);
                return;
            case FilaConsulta::Fecha:
                marca = Fecha;
                dato = static_cast<std::uint64_t>(v.entero);
                return;
            case FilaConsulta::Texto:
                marca = Texto;
                dato = v.utf8 ? indice_utf8(v.utf8, v.largo) : indice_texto(QString());
                return;
            case FilaConsulta::Otro:
                break;
        }
        guarda(f.valor(columna), dato, marca);
    }
    // What FilaConsulta::lee_fila gave, as the QVariant a recordset gives.
    static QVariant valor(const FilaConsulta& f, int columna, const FilaConsulta::ValorLeido& v) {
        switch (v.clase) {
            case FilaConsulta::Nulo: return {};
            case FilaConsulta::Entero:
                if (v.entero >= std::numeric_limits<int>::min() && v.entero <= std::numeric_limits<int>::max())
                    return QVariant(static_cast<int>(v.entero));
                return QVariant(static_cast<qlonglong>(v.entero));
            case FilaConsulta::Doble: return QVariant(v.doble);
            case FilaConsulta::Fecha: return QVariant(QDate::fromJulianDay(v.entero));
            case FilaConsulta::Texto: return QVariant(v.utf8 ? QString::fromUtf8(v.utf8, v.largo) : QString());
            case FilaConsulta::Otro: break;
        }
        return f.valor(columna);
    }
    // The same for a text given as its UTF-8 bytes: a text met before is found by its bytes,
    // with no QString made.
    quint32 indice_utf8(const char* datos, int largo) {
        // An open table of powers of two, 16 bytes a text with its first 8 bytes in place: a
        // run's codes fit the processor's cache, and a short code is compared there.
        const std::uint64_t h = hash_utf8(datos, largo);
        const std::uint64_t cabeza = cabeza_utf8(datos, largo);
        if ((utf8_usadas_ + 1) * 4 > utf8_.size() * 3) agranda_utf8();
        const std::size_t m = utf8_.size() - 1;
        std::size_t k = static_cast<std::size_t>(h) & m;
        for (;; k = (k + 1) & m) {
            const Utf8& e = utf8_[k];
            if (e.indice == 0) break;
            if (e.cabeza == cabeza && e.largo == static_cast<quint32>(largo) &&
                (largo <= 8 || std::memcmp(bytes_utf8_.data() + inicio_utf8_[e.indice - 1], datos,
                                           static_cast<std::size_t>(largo)) == 0))
                return e.indice - 1;
        }
        // Found by its bytes from now on: it needs no place among the texts found by their
        // characters (a text met both ways has two places, which read alike).
        const auto i = static_cast<quint32>(textos_.size());
        textos_.push_back(QString::fromUtf8(datos, largo));
        utf8_[k] = {cabeza, static_cast<quint32>(largo), i + 1};
        if (inicio_utf8_.size() <= i) inicio_utf8_.resize(i + 1, 0);
        inicio_utf8_[i] = static_cast<quint32>(bytes_utf8_.size());
        bytes_utf8_.append(datos, static_cast<std::size_t>(largo));
        ++utf8_usadas_;
        return i;
    }
    // The text's place in the pool, the same for the same text.
    quint32 indice_texto(QString t) {
        auto it = indice_.constFind(t);
        if (it == indice_.constEnd()) {
            it = indice_.insert(t, static_cast<quint32>(textos_.size()));
            textos_.push_back(std::move(t));
        }
        return *it;
    }
    const QString& texto(quint32 i) const { return textos_[i]; }
    QVariant lee(std::uint64_t dato, quint8 marca) const {
        switch (marca) {
            case Nulo: return {};
            case Int: return QVariant(static_cast<int>(static_cast<qint64>(dato)));
            case Largo: return QVariant(static_cast<qlonglong>(dato));
            case Doble: {
                double d;
                std::memcpy(&d, &dato, sizeof d);
                return QVariant(d);
            }
            case Fecha: return QVariant(QDate::fromJulianDay(static_cast<qint64>(dato)));
            case Texto: return QVariant(textos_[static_cast<std::size_t>(dato)]);
            default: return otros_[static_cast<std::size_t>(dato)];
        }
    }
    // A stored value as a number, as QVariant::toDouble reads it.
    double numero_de(std::uint64_t dato, quint8 marca) const {
        switch (marca) {
            case Nulo: return 0;
            case Int:
            case Largo:
            case Doble: return numero(dato, marca);
            default: return lee(dato, marca).toDouble();
        }
    }
    // A document's currency as the figures take it: none where it is Null.
    std::optional<int> moneda(std::uint64_t dato, quint8 marca) const {
        if (marca == Nulo) return std::nullopt;
        if (marca == Int || marca == Largo) return static_cast<int>(static_cast<qint64>(dato));
        const QVariant v = lee(dato, marca);
        if (v.isNull()) return std::nullopt;
        return v.toInt();
    }
    // SQLite's order of two stored values: Null first, then numbers by value, then texts.
    int compara(const Linea& a, const Linea& b, int campo) const {
        const quint8 ma = a.marca[campo], mb = b.marca[campo];
        const auto rango = [](quint8 m) { return m == Nulo ? 0 : (m == Int || m == Largo || m == Doble) ? 1 : m == Texto ? 2 : 3; };
        const int ra = rango(ma), rb = rango(mb);
        if (ra != rb) return ra < rb ? -1 : 1;
        if (ra == 0) return 0;
        const std::uint64_t da = a.dato[campo], db = b.dato[campo];
        if (ra == 1) {
            if (ma != Doble && mb != Doble) {
                const auto ia = static_cast<qint64>(da), ib = static_cast<qint64>(db);
                return ia < ib ? -1 : ia > ib ? 1 : 0;
            }
            const double xa = numero(da, ma), xb = numero(db, mb);
            return xa < xb ? -1 : xa > xb ? 1 : 0;
        }
        if (ra == 2) {
            const int c = textos_[static_cast<std::size_t>(da)].compare(textos_[static_cast<std::size_t>(db)]);
            return c < 0 ? -1 : c > 0 ? 1 : 0;
        }
        return 0;
    }

private:
    static double numero(std::uint64_t dato, quint8 marca) {
        if (marca == Doble) {
            double d;
            std::memcpy(&d, &dato, sizeof d);
            return d;
        }
        return static_cast<double>(static_cast<qint64>(dato));
    }
    struct Utf8 {
        std::uint64_t cabeza = 0;  // the first 8 bytes, the rest zeros
        quint32 largo = 0;
        quint32 indice = 0;  // the pool's index plus one; 0 an empty place
    };
    // FNV-1a over the bytes.
    static std::uint64_t hash_utf8(const char* datos, int largo) {
        std::uint64_t h = 1469598103934665603ull;
        for (int i = 0; i < largo; ++i) h = (h ^ static_cast<unsigned char>(datos[i])) * 1099511628211ull;
        return h;
    }
    static std::uint64_t cabeza_utf8(const char* datos, int largo) {
        std::uint64_t c = 0;
        std::memcpy(&c, datos, static_cast<std::size_t>(std::min(largo, 8)));
        return c;
    }
    void agranda_utf8() {
        std::vector<Utf8> viejo(std::max<std::size_t>(utf8_.size() * 2, 1024));
        viejo.swap(utf8_);
        const std::size_t m = utf8_.size() - 1;
        for (const Utf8& e : viejo)
            if (e.indice != 0) {
                const char* d = bytes_utf8_.data() + inicio_utf8_[e.indice - 1];
                std::size_t k = static_cast<std::size_t>(hash_utf8(d, static_cast<int>(e.largo))) & m;
                while (utf8_[k].indice != 0) k = (k + 1) & m;
                utf8_[k] = e;
            }
    }
    std::vector<QString> textos_;
    QHash<QString, quint32> indice_;
    std::vector<Utf8> utf8_;
    std::size_t utf8_usadas_ = 0;
    std::string bytes_utf8_;
    std::vector<quint32> inicio_utf8_;  // by the pool's index: where its bytes start
    std::vector<QVariant> otros_;
};

// The order of a profile's lines within a group as the engine sorts them itself: number (up or
// down), then line. Any other order is left to the query.
enum class OrdenLineas { Consulta, NumeroLinea, NumeroDescendenteLinea };
OrdenLineas orden_lineas(const QString& orden) {
    if (orden == QLatin1String("M.[Numero], M.[Linea]")) return OrdenLineas::NumeroLinea;
    if (orden == QLatin1String("M.[Numero] DESC, M.[Linea]")) return OrdenLineas::NumeroDescendenteLinea;
    return OrdenLineas::Consulta;
}

bool no_cero(double v) {
    return std::abs(v) > 1e-9;
}

}  // namespace

qint64 numero_criterio(const QString& texto) {
    bool ok = false;
    const qint64 n = texto.trimmed().toLongLong(&ok);
    if (!ok) tipos_no_coinciden();
    return n;
}

PerfilLineas perfil_obras(const CriteriosLineas& c) {
    const Lados s = lados(c);
    PerfilLineas p;
    p.consulta_grupos = QStringLiteral("SELECT [Codigo] FROM [Obras] WHERE 1=1");
    if (c.articulo)
        condicion_numeros(p.consulta_grupos, p.parametros_grupos, QStringLiteral("[Codigo]"), c.articulo_desde,
                          c.articulo_hasta);
    p.consulta_grupos += QStringLiteral(" ORDER BY [Codigo]");
    p.clave_numerica = true;
    p.clave_lineas = QStringLiteral("M.[Obra]");
    p.con_obra = true;
    p.con_descripcion = true;
    if (c.tercero)
        condicion_numeros(p, QStringLiteral("C.[%1]").arg(s.campo), c.tercero_desde, c.tercero_hasta);
    if (c.fecha) condicion_fechas(p, QStringLiteral("C.[Fecha]"), c.fecha_desde, c.fecha_hasta);
    p.orden = QStringLiteral("M.[Numero], M.[Linea]");
    for (const QString& k : {QStringLiteral("Albaranes de "), QStringLiteral("Facturas de "), QStringLiteral("Notas de ")})
        p.bloques.push_back({k + s.palabra, s.campo, s.tabla});
    p.columnas = 10;
    p.col_cantidad = 6;
    p.col_importe = 9;
    p.texto_subtotal = QStringLiteral("Subtotal Obra:");
    p.col_subtotal = 4;
    p.solo_subtotales = c.solo_subtotales;
    p.forma = FormaLineas::Obras;
    p.tabla_grupo = QStringLiteral("Obras");
    p.campo_grupo = QStringLiteral("Nombre");
    return p;
}

PerfilLineas perfil_articulos(const CriteriosLineas& c) {
    const Lados s = lados(c);
    PerfilLineas p;
    grupos_articulos(p, c);
    const bool obra = c.clase == QLatin1String("Obra");
    const QString campo = obra ? QStringLiteral("Obra") : s.campo;
    const QString tabla = obra ? QStringLiteral("Obras") : s.tabla;
    if (c.tercero)
        condicion_numeros(p, QStringLiteral("C.[%1]").arg(campo), c.tercero_desde, c.tercero_hasta);
    condiciones_documento(p, c);
    p.bloques = bloques_seleccion(c, s, campo, tabla, false);
    columnas_seleccion(p, c);
    p.texto_subtotal = QStringLiteral("Subtotal Artículo:");
    p.col_subtotal = 4;
    const bool sigaus = c.columnas_sigaus == 4;
    if (sigaus && p.col_servido < 0) {
        p.col_litros = 11;
        p.col_peso = 12;
    }
    p.forma = FormaLineas::Articulos;
    p.litros_peso = sigaus;
    p.tabla_grupo = QStringLiteral("Articulos");
    p.campo_grupo = QStringLiteral("Descripcion");
    return p;
}

PerfilLineas perfil_terceros(const CriteriosLineas& c) {
    const Lados s = lados(c);
    PerfilLineas p;
    p.consulta_grupos = QStringLiteral("SELECT [Codigo] FROM [%1] WHERE 1=1").arg(s.tabla);
    if (c.tercero)
        condicion_numeros(p.consulta_grupos, p.parametros_grupos, QStringLiteral("[Codigo]"), c.tercero_desde,
                          c.tercero_hasta);
    p.consulta_grupos += QStringLiteral(" ORDER BY [Codigo]");
    p.clave_numerica = true;
    p.clave_lineas = QStringLiteral("C.[%1]").arg(s.campo);
    if (c.articulo) {
        if (c.modelo.isEmpty()) {
            condicion_textos(p, QStringLiteral("M.[Articulo]"), c.articulo_desde, c.articulo_hasta);
        } else {
            p.une_articulos = true;
            condicion_numeros(p, QStringLiteral("A.") + campo_seguro(c.modelo), c.articulo_desde, c.articulo_hasta);
        }
    }
    condiciones_documento(p, c);
    p.bloques = bloques_seleccion(c, s, s.campo, s.tabla, true);
    columnas_seleccion(p, c);
    p.servido_en_fila = p.col_servido >= 0;
    p.texto_subtotal = QStringLiteral("Subtotal ") + s.campo + QStringLiteral(":");
    p.col_subtotal = 3;
    p.forma = FormaLineas::Terceros;
    p.tabla_grupo = s.tabla;
    p.campo_grupo = QStringLiteral("Razon Social");
    return p;
}

PerfilLineas perfil_lotes(const CriteriosLineas& c) {
    const Lados s = lados(c);
    PerfilLineas p;
    grupos_articulos(p, c);
    p.con_lote = true;
    if (c.lote) condicion_textos(p, QStringLiteral("M.[Lote]"), c.lote_desde, c.lote_hasta);
    if (c.caducidad)
        condicion_fechas(p, QStringLiteral("M.[Caducidad]"), c.caducidad_desde, c.caducidad_hasta);
    if (c.tercero)
        condicion_numeros(p, QStringLiteral("C.[%1]").arg(s.campo), c.tercero_desde, c.tercero_hasta);
    if (c.fecha) condicion_fechas(p, QStringLiteral("C.[Fecha]"), c.fecha_desde, c.fecha_hasta);
    auto marcado = [&](std::size_t i) { return i < c.documentos.size() && c.documentos[i]; };
    struct Clase {
        const char* nombre;
        std::size_t casilla;
        bool modo_b;
    };
    static const Clase compras[] = {{"Pedidos a Proveedores", 0, false},
                                    {"Albaranes de Compra", 1, false},
                                    {"Facturas de Compra", 2, false},
                                    {"Notas de Compra", 2, true}};
    static const Clase ventas[] = {{"Presupuestos de Venta", 0, false}, {"Facturas ProForma", 1, false},
                                   {"Pedidos de Clientes", 2, false},   {"Albaranes de Venta", 3, false},
                                   {"Facturas de Venta", 4, false},     {"Notas de Venta", 4, true}};
    auto agrega = [&](const Clase& k) {
        if (marcado(k.casilla) && (!k.modo_b || c.modo_b))
            p.bloques.push_back({QString::fromUtf8(k.nombre), s.campo, s.tabla});
    };
    if (s.venta)
        for (const Clase& k : ventas) agrega(k);
    else
        for (const Clase& k : compras) agrega(k);
    p.orden = QStringLiteral("M.[Numero] DESC, M.[Linea]");
    p.columnas = 10;
    p.col_cantidad = 7;
    p.col_importe = 9;
    p.texto_subtotal = QStringLiteral("Subtotal Artículo:");
    p.col_subtotal = 4;
    p.subtotal_negrita = true;
    p.solo_subtotales = c.solo_subtotales;
    p.sin_subtotales = c.sin_subtotales;
    p.forma = FormaLineas::Lotes;
    p.tabla_grupo = QStringLiteral("Articulos");
    p.campo_grupo = QStringLiteral("Descripcion");
    return p;
}

namespace {

// The texts of a run's rows, each given an index once. The cells come mostly from the run's own
// stores of texts (names, figures, dates), which hand the same text over and over: such a text is
// found by where its characters live before it is looked up by its characters. The keys of
// `por_texto_` hold every text listed, so no listed text's characters are freed and reused.
class ListaTextos {
public:
    quint32 indice(const QString& t) {
        if (t.isEmpty()) return 0;
        const QChar* d = t.constData();
        Hueco& h = huecos_[(reinterpret_cast<quintptr>(d) >> 4) & (Huecos - 1)];
        if (h.datos == d && h.largo == t.size()) return h.indice;
        quint32 i;
        auto p = por_dato_.constFind(d);
        if (p != por_dato_.constEnd() && p->second == t.size()) {
            i = p->first;
        } else {
            auto it = por_texto_.constFind(t);
            if (it != por_texto_.constEnd()) return *it;
            i = siguiente_++;
            nuevos_.push_back(t);
            por_texto_.insert(t, i);
            por_dato_.insert(d, {i, t.size()});
        }
        h = {d, t.size(), i};
        return i;
    }
    // A text of its own index, not looked up: for one that (nearly) never repeats, such as a
    // group's name, where the look-up and the keeping of its keys cost more than the text.
    quint32 nuevo(const QString& t) {
        if (t.isEmpty()) return 0;
        nuevos_.push_back(t);
        return siguiente_++;
    }
    // The texts listed since the last call, in their order.
    std::vector<QString> toma_nuevos() { return std::exchange(nuevos_, {}); }
    quint32 siguiente() const { return siguiente_; }

private:
    struct Hueco {
        const QChar* datos = nullptr;
        qsizetype largo = 0;
        quint32 indice = 0;
    };
    static constexpr std::size_t Huecos = 4096;
    std::vector<Hueco> huecos_ = std::vector<Hueco>(Huecos);
    QHash<QString, quint32> por_texto_;
    QHash<const QChar*, std::pair<quint32, qsizetype>> por_dato_;
    std::vector<QString> nuevos_;
    quint32 siguiente_ = 1;
};

// Figures, dates, numbers, lots written once per run and kind of figure: each stored value gets
// its text's index in the run's list and, where the sums add it, the number the text reads as.
class Cifras {
public:
    struct Hecho {
        quint32 indice = 0;
        double valor = 0;
        bool con_valor = false;
        QString texto;
    };
    Cifras(const AlmacenLineas& almacen, ListaTextos& lista) : almacen_(almacen), lista_(lista) {}
    static std::uint64_t bits(double d) {
        std::uint64_t b;
        std::memcpy(&b, &d, sizeof b);
        return b;
    }
    // Valid until the next call.
    const Hecho& de(std::uint64_t dato, quint8 marca, std::optional<int> tipo) {
        const qint64 clase = (static_cast<qint64>(marca) << 48) |
                             (tipo ? static_cast<qint64>(static_cast<quint32>(*tipo)) : (qint64(1) << 40));
        // An open table of powers of two over the values: six look-ups a line.
        std::uint64_t h = (dato ^ (static_cast<std::uint64_t>(clase) * 0x9E3779B97F4A7C15ull)) * 0xBF58476D1CE4E5B9ull;
        h ^= h >> 31;
        if ((hechos_.size() + 1) * 2 > huecos_.size()) {
            if (hechos_.size() >= (1u << 18)) {
                hechos_.clear();
                std::fill(huecos_.begin(), huecos_.end(), Hueco{});
            } else {
                agranda();
            }
        }
        const std::size_t m = huecos_.size() - 1;
        std::size_t k = static_cast<std::size_t>(h) & m;
        for (;; k = (k + 1) & m) {
            const Hueco& e = huecos_[k];
            if (e.hecho == 0) break;
            if (e.dato == dato && e.clase == clase) return hechos_[e.hecho - 1];
        }
        QString t = formatea(almacen_.lee(dato, marca), tipo);
        const quint32 i = lista_.indice(t);
        hechos_.push_back(Hecho{i, 0, false, std::move(t)});
        huecos_[k] = {dato, clase, static_cast<quint32>(hechos_.size())};
        return hechos_.back();
    }
    const Hecho& con_valor(std::uint64_t dato, quint8 marca, std::optional<int> tipo) {
        auto& h = const_cast<Hecho&>(de(dato, marca, tipo));
        if (!h.con_valor) {
            h.valor = a_doble(h.texto);
            h.con_valor = true;
        }
        return h;
    }

private:
    struct Hueco {
        std::uint64_t dato = 0;
        qint64 clase = 0;
        quint32 hecho = 0;  // the value's place in `hechos_` plus one; 0 an empty place
    };
    void agranda() {
        std::vector<Hueco> viejo(std::max<std::size_t>(huecos_.size() * 2, 1024));
        viejo.swap(huecos_);
        const std::size_t m = huecos_.size() - 1;
        for (const Hueco& e : viejo)
            if (e.hecho != 0) {
                std::uint64_t h = (e.dato ^ (static_cast<std::uint64_t>(e.clase) * 0x9E3779B97F4A7C15ull)) *
                                  0xBF58476D1CE4E5B9ull;
                h ^= h >> 31;
                std::size_t k = static_cast<std::size_t>(h) & m;
                while (huecos_[k].hecho != 0) k = (k + 1) & m;
                huecos_[k] = e;
            }
    }
    const AlmacenLineas& almacen_;
    ListaTextos& lista_;
    std::vector<Hueco> huecos_;
    std::vector<Hecho> hechos_;
};

// Names of one kind (a block's parties, the lines' articles) by the stored code, as indexes in
// the run's list; forgotten when the names read a table whole.
class NombresGuardados {
public:
    template <class F>
    quint32 indice(const Nombres& nombres, std::uint64_t dato, quint8 marca, F&& busca) {
        al_dia(nombres);
        const std::pair<std::uint64_t, quint8> k{dato, marca};
        if (con_ultima_ && k == ultima_) return ultimo_;
        // Small whole-number codes (parties, works) have a place of their own.
        const bool directo = marca == AlmacenLineas::Int && dato < Directos;
        if (directo && !directos_.empty() && directos_[dato] != 0) {
            ultima_ = k;
            ultimo_ = directos_[dato] - 1;
            con_ultima_ = true;
            return ultimo_;
        }
        quint32 i;
        auto it = directo ? mapa_.end() : mapa_.find(k);
        if (it != mapa_.end()) {
            i = it->second;
        } else {
            i = busca();
            al_dia(nombres);
            if (directo) {
                if (directos_.empty()) directos_.assign(Directos, 0);
                directos_[dato] = i + 1;
            } else {
                mapa_.emplace(k, i);
            }
        }
        ultima_ = k;
        ultimo_ = i;
        con_ultima_ = true;
        return i;
    }

private:
    void al_dia(const Nombres& nombres) {
        if (generacion_ == nombres.generacion()) return;
        mapa_.clear();
        directos_.clear();
        con_ultima_ = false;
        generacion_ = nombres.generacion();
    }
    struct HashClave {
        std::size_t operator()(const std::pair<std::uint64_t, quint8>& k) const {
            const std::uint64_t h = (k.first + k.second) * 0x9E3779B97F4A7C15ull;
            return static_cast<std::size_t>(h ^ (h >> 29));
        }
    };
    std::unordered_map<std::pair<std::uint64_t, quint8>, quint32, HashClave> mapa_;
    static constexpr std::uint64_t Directos = 1 << 16;
    std::vector<quint32> directos_;  // by code, the index plus one; 0 not yet looked up
    std::pair<std::uint64_t, quint8> ultima_{};
    quint32 ultimo_ = 0;
    bool con_ultima_ = false;
    int generacion_ = 0;
};

// A line's quantity, price and discount in its currency, with their cells and its amount's, made
// once for each distinct set: lines repeat a few quantities and prices.
class FigurasLineas {
public:
    struct Figuras {
        quint32 cantidad = 0, precio = 0, descuento = 0, importe = 0;
        double valor_cantidad = 0, valor_importe = 0;
    };
    // `haz` makes the figures of a set not met before (or forgotten).
    template <class F>
    const Figuras& de(const AlmacenLineas::Linea& c, std::optional<int> moneda, F&& haz) {
        const Clave k{{c.dato[4], c.dato[5], c.dato[6]},
                      {c.marca[4], c.marca[5], c.marca[6]},
                      moneda.has_value(),
                      moneda.value_or(0)};
        std::uint64_t h = 0x9E3779B97F4A7C15ull;
        for (int i = 0; i < 3; ++i) h = (h ^ k.dato[i] ^ (static_cast<std::uint64_t>(k.marca[i]) << 56)) * 0xBF58476D1CE4E5B9ull;
        h = (h ^ static_cast<std::uint64_t>(static_cast<quint32>(k.moneda)) ^ (k.con_moneda ? 1ull << 40 : 0)) *
            0x94D049BB133111EBull;
        h ^= h >> 29;
        if ((figuras_.size() + 1) * 2 > huecos_.size()) {
            if (figuras_.size() >= (1u << 16)) {
                figuras_.clear();
                std::fill(huecos_.begin(), huecos_.end(), Hueco{});
            } else {
                agranda();
            }
        }
        const std::size_t m = huecos_.size() - 1;
        std::size_t i = static_cast<std::size_t>(h) & m;
        for (;; i = (i + 1) & m) {
            const Hueco& e = huecos_[i];
            if (e.figuras == 0) break;
            if (e.hash == h && figuras_[e.figuras - 1].first == k) return figuras_[e.figuras - 1].second;
        }
        figuras_.emplace_back(k, haz());
        huecos_[i] = {h, static_cast<quint32>(figuras_.size())};
        return figuras_.back().second;
    }

private:
    struct Clave {
        std::uint64_t dato[3];
        quint8 marca[3];
        bool con_moneda;
        int moneda;
        bool operator==(const Clave& o) const {
            return dato[0] == o.dato[0] && dato[1] == o.dato[1] && dato[2] == o.dato[2] && marca[0] == o.marca[0] &&
                   marca[1] == o.marca[1] && marca[2] == o.marca[2] && con_moneda == o.con_moneda && moneda == o.moneda;
        }
    };
    struct Hueco {
        std::uint64_t hash = 0;
        quint32 figuras = 0;  // the set's place plus one; 0 an empty place
    };
    void agranda() {
        std::vector<Hueco> viejo(std::max<std::size_t>(huecos_.size() * 2, 256));
        viejo.swap(huecos_);
        const std::size_t m = huecos_.size() - 1;
        for (const Hueco& e : viejo)
            if (e.figuras != 0) {
                std::size_t i = static_cast<std::size_t>(e.hash) & m;
                while (huecos_[i].figuras != 0) i = (i + 1) & m;
                huecos_[i] = e;
            }
    }
    std::vector<Hueco> huecos_;
    std::vector<std::pair<Clave, Figuras>> figuras_;
};

// An article's "Talla" (litres) and "Peso" as its line cells show them, from the group's row of
// the outer set: [Referencia], [Talla], [Peso]. Articles share a few sizes and weights: the texts
// come from the run's figures.
struct MedidasGrupo {
    bool talla_vacia = true, valida = false, con_peso = false;
    double litros = 0, peso = 0;
    quint32 texto_litros = 0, texto_peso = 0;
    MedidasGrupo() = default;
    MedidasGrupo(const QVariant& valor_talla, const QVariant& pe, Cifras& cifras, ListaTextos& lista, QString& talla_antes,
                 double& litros_antes) {
        const QString talla = valor_talla.toString().trimmed();
        talla_vacia = talla.isEmpty();
        if (!talla_vacia && talla != talla_antes) {
            litros_antes = a_simple(talla);
            talla_antes = talla;
        }
        litros = talla_vacia ? 0.0 : litros_antes;
        valida = litros != 0 || talla == QLatin1String("0");
        texto_litros = valida ? cifras.de(Cifras::bits(litros), AlmacenLineas::Doble, std::nullopt).indice : 0;
        con_peso = !pe.isNull();
        peso = pe.toDouble();
        if (con_peso)
            texto_peso = pe.typeId() == QMetaType::Double ? cifras.de(Cifras::bits(peso), AlmacenLineas::Doble, std::nullopt).indice
                                                          : lista.indice(formatea(pe));
    }
};

}  // namespace

ResultadoLineas ejecuta_listado_lineas(BaseDatos& bd, const PerfilLineas& p, Avance* avance,
                                       const EntregaFilasLineas& entrega) {
    std::vector<QString> textos{QString()};
    std::vector<FilaLineas> filas;
    ResultadoLineas r = ejecuta_listado_lineas_por_lotes(bd, p, avance, [&](LoteLineas& l) {
        textos.insert(textos.end(), l.textos.begin(), l.textos.end());
        const auto columnas = static_cast<std::size_t>(l.columnas);
        std::size_t m = 0;
        for (std::size_t i = 0; i < l.filas(); ++i) {
            FilaLineas f;
            f.clase = l.clases[i];
            f.textos.reserve(l.columnas);
            for (std::size_t c = 0; c < columnas; ++c) f.textos << textos[l.celdas[i * columnas + c]];
            if (m < l.marcas.size() && l.marcas[m].fila == static_cast<int>(i)) {
                f.negrita = LoteLineas::Marcas::columnas(l.marcas[m].negrita);
                f.grandes = LoteLineas::Marcas::columnas(l.marcas[m].grandes);
                ++m;
            }
            filas.push_back(std::move(f));
        }
        if (entrega) {
            entrega(filas);
            filas.clear();
        }
    });
    if (!entrega) r.filas = std::move(filas);
    return r;
}

ResultadoLineas ejecuta_listado_lineas_por_lotes(BaseDatos& bd, const PerfilLineas& p, Avance* avance,
                                                 const EntregaLoteLineas& entrega) {
    ResultadoLineas r;
    // The bar: the lines read by the share of their table's rows, then the groups written.
    if (avance) avance->fija_total(PasosLineas);
    const auto mira_parada = [avance] {
        if (avance && avance->para()) throw ProcesoCancelado{};
    };
    std::vector<qint64> filas_tabla(p.bloques.size(), 0);
    qint64 filas_tablas = 0;
    if (avance)
        for (std::size_t b = 0; b < p.bloques.size(); ++b) {
            filas_tabla[b] = bd.valor_consulta(QStringLiteral("SELECT count(*) FROM [Lineas %1]").arg(p.bloques[b].clase))
                                 .toLongLong();
            filas_tablas += filas_tabla[b];
        }
    qint64 leidas_antes = 0;
    const int principal = estado().MonedaPrincipal;

    // The lines' values, each text once in the run's pool (the groups' codes first).
    AlmacenLineas almacen;
    std::vector<int> cubo_de_texto;  // the bucket of each text of the pool, -1 not yet known
    const bool clave_articulo = p.clave_lineas == QLatin1String("M.[Articulo]");

    // Each distinct group key gets a bucket and each group points at its bucket; lines of no
    // group go to the last one, where only the served quantities see them. A group's columns
    // (its key, an article's size and weight) are kept as the store keeps a line's.
    constexpr int CamposGrupo = 3;
    struct Grupo {
        std::uint64_t dato[CamposGrupo] = {};
        quint8 marca[CamposGrupo] = {AlmacenLineas::Nulo, AlmacenLineas::Nulo, AlmacenLineas::Nulo};
    };
    std::vector<Grupo> grupos;
    std::vector<int> cubo_de_grupo;
    std::vector<QString> plegadas;  // each group's key folded, where it is a text
    QHash<QString, int> cubos;
    // The articles' names read with the set: each group's description, as the names' whole read
    // of the table would show it. They stand for that read when every code is a text of its own
    // (one that reads as no number) and no two fold alike: each group's code then finds its own
    // row, and the whole read's order does not matter.
    const bool con_nombres = !p.consulta_grupos_nombrados.isEmpty() && p.tabla_grupo == QLatin1String("Articulos") &&
                             (p.forma == FormaLineas::Articulos || p.forma == FormaLineas::Lotes);
    std::vector<QString> descripciones;
    bool nombres_con_grupos = con_nombres;
    const auto lee_grupos = [&](const QString& sql, const QVariantList& ps, bool nombrados) {
        std::vector<FilaConsulta::ValorLeido> valores;
        recorre_consulta_directa(bd, sql, ps, [&](const FilaConsulta& f) {
            valores.resize(static_cast<std::size_t>(f.columnas()));
            f.lee_fila(valores.data());
            Grupo& g = grupos.emplace_back();
            for (int i = 0; i < std::min(f.columnas(), CamposGrupo); ++i)
                almacen.guarda(f, i, valores[static_cast<std::size_t>(i)], g.dato[i], g.marca[i]);
            if (nombrados) {
                if (valores[0].clase != FilaConsulta::Texto || !valores[0].utf8 ||
                    !sin_numero(almacen.texto(static_cast<quint32>(g.dato[0]))))
                    nombres_con_grupos = false;
                descripciones.push_back(nombres_con_grupos ? f.texto(f.columnas() - 1) : QString());
            }
            const QString k = clave_grupo(almacen.lee(g.dato[0], g.marca[0]), p.clave_numerica);
            auto it = cubos.constFind(k);
            if (it == cubos.constEnd()) it = cubos.insert(k, static_cast<int>(cubos.size()));
            cubo_de_grupo.push_back(*it);
            if (!p.clave_numerica) plegadas.push_back(k);
            // A line whose article code has the group's very bytes finds its bucket by them.
            if (clave_articulo && !p.clave_numerica && g.marca[0] == AlmacenLineas::Texto) {
                const auto i = static_cast<std::size_t>(g.dato[0]);
                if (i >= cubo_de_texto.size()) cubo_de_texto.resize(i + 1, -1);
                cubo_de_texto[i] = *it;
            }
        });
    };
    bool leidos = false;
    if (con_nombres) {
        try {
            lee_grupos(p.consulta_grupos_nombrados, {}, true);
            leidos = true;
        } catch (const ErrorTarnex&) {
            // A table without the column: the set alone, its names looked up.
            nombres_con_grupos = false;
            grupos.clear();
            cubo_de_grupo.clear();
            plegadas.clear();
            cubos.clear();
            cubo_de_texto.clear();
            descripciones.clear();
        }
    }
    if (!leidos) {
        nombres_con_grupos = false;
        lee_grupos(p.consulta_grupos, p.parametros_grupos, false);
    }
    nombres_con_grupos = nombres_con_grupos && static_cast<std::size_t>(cubos.size()) == grupos.size();
    // A group's column as the query gave it.
    const auto de_grupo = [&](std::size_t gi, int campo) {
        return almacen.lee(grupos[gi].dato[campo], grupos[gi].marca[campo]);
    };
    const int sin_grupo = static_cast<int>(cubos.size());
    // The lines' keys as read, each folded and looked up once.
    QHash<QString, int> por_texto;
    QHash<double, int> por_numero;
    auto cubo_de = [&](const QVariant& v) {
        if (p.clave_numerica) {
            bool ok = false;
            const double d = v.isNull() ? 0.0 : v.toDouble(&ok);
            const bool guardable = ok && d != 0 && std::isfinite(d);  // -0 writes apart from 0
            if (guardable) {
                auto it = por_numero.constFind(d);
                if (it != por_numero.constEnd()) return *it;
            }
            const int c = cubos.value(clave_grupo(v, true), sin_grupo);
            if (guardable) por_numero.insert(d, c);
            return c;
        }
        // A Null key and the empty text share the empty key.
        const QString t = v.toString();
        auto it = por_texto.constFind(t);
        if (it != por_texto.constEnd()) return *it;
        const int c = cubos.value(clave_grupo(v, false), sin_grupo);
        por_texto.insert(t, c);
        return c;
    };

    // One query per kind. Its lines are kept in the query's order, and each bucket's lines are
    // listed in that order: `orden` from `inicio[c]` to `inicio[c + 1]`.
    // A header's cells (number, date, party), made at its first line listed; the party's anew
    // after the names read a table whole.
    struct CeldasCabecera {
        quint32 numero = 0, fecha = 0, tercero = 0;
        int generacion = -1;  // the names' when made; -1 not yet made
    };
    struct LineasBloque {
        std::vector<AlmacenLineas::Linea> lineas;
        std::vector<int> cubo, inicio, orden;
        std::vector<CeldasCabecera> cabeceras;
    };
    // Sorting the lines of each group here costs a fraction of the query's own sort of every line.
    const OrdenLineas orden = orden_lineas(p.orden);
    const bool con_servido =
        std::any_of(p.bloques.begin(), p.bloques.end(), [](const BloqueLineas& b) { return b.servido; });
    std::vector<LineasBloque> lineas(p.bloques.size());
    for (std::size_t b = 0; b < p.bloques.size(); ++b) {
        const BloqueLineas& bl = p.bloques[b];
        // The key, then the fields that this report reads, in the store's order; the others stay Null.
        struct Columna {
            int campo;
            QString expresion;
        };
        std::vector<Columna> columnas{{0, QStringLiteral("M.[Numero]")}};
        if (con_servido || orden != OrdenLineas::Consulta) columnas.push_back({1, QStringLiteral("M.[Linea]")});
        if (!clave_articulo) columnas.push_back({2, QStringLiteral("M.[Articulo]")});
        if (p.con_descripcion) columnas.push_back({3, QStringLiteral("M.[Descripcion]")});
        columnas.push_back({4, QStringLiteral("M.[Cantidad]")});
        columnas.push_back({5, QStringLiteral("M.[Precio]")});
        columnas.push_back({6, QStringLiteral("M.[Descuento]")});
        if (p.con_obra) columnas.push_back({11, QStringLiteral("M.[Obra]")});
        if (p.con_lote) {
            columnas.push_back({12, QStringLiteral("M.[Lote]")});
            columnas.push_back({13, QStringLiteral("M.[Caducidad]")});
        }
        // The header's fields, each document's once.
        const std::vector<Columna> de_cabecera{{8, QStringLiteral("C.[Fecha]")},
                                               {9, QStringLiteral("C.[%1]").arg(bl.campo_tercero)},
                                               {10, QStringLiteral("C.[Moneda]")}};
        LineasBloque& destino = lineas[b];
        // Room for every line of the table at once, rather than the lines moved at each growth.
        const qint64 cabida =
            avance ? filas_tabla[b]
                   : bd.valor_consulta(QStringLiteral("SELECT count(*) FROM [Lineas %1]").arg(bl.clase)).toLongLong();
        qint64 leidas = 0;
        const auto lectura = [&](qint64 n) {
            if (filas_tablas > 0)
                avance->fija_hecho(PasosLectura * std::min(leidas_antes + n, filas_tablas) / filas_tablas);
        };
        // The article (or work) of a line is its key: its place in the pool finds its bucket.
        const auto clave = [&](const FilaConsulta& f, const FilaConsulta::ValorLeido& v0, AlmacenLineas::Linea& l) {
            if (clave_articulo && !p.clave_numerica && v0.clase == FilaConsulta::Texto && v0.utf8) {
                const quint32 i = almacen.indice_utf8(v0.utf8, v0.largo);
                if (i >= cubo_de_texto.size()) cubo_de_texto.resize(i + 1, -1);
                if (cubo_de_texto[i] < 0) cubo_de_texto[i] = cubos.value(almacen.texto(i).toCaseFolded(), sin_grupo);
                destino.cubo.push_back(cubo_de_texto[i]);
                l.marca[2] = AlmacenLineas::Texto;
                l.dato[2] = i;
            } else {
                QVariant v = AlmacenLineas::valor(f, 0, v0);
                destino.cubo.push_back(cubo_de(v));
                if (clave_articulo) almacen.guarda(std::move(v), l.dato[2], l.marca[2]);
            }
        };
        const auto nueva_linea = [&]() -> AlmacenLineas::Linea& {
            AlmacenLineas::Linea& l = destino.lineas.emplace_back();
            std::fill(std::begin(l.marca), std::end(l.marca), AlmacenLineas::Nulo);
            std::fill(std::begin(l.dato), std::end(l.dato), 0);
            return l;
        };
        const auto mira_lectura = [&] {
            // A report only reads: a stop is taken at once, every few hundred lines.
            if (avance && (++leidas & 255) == 0) {
                lectura(leidas);
                mira_parada();
            }
        };
        const auto reserva = [&] {
            destino.lineas.reserve(static_cast<std::size_t>(std::max<qint64>(cabida, 0)));
            destino.cubo.reserve(static_cast<std::size_t>(std::max<qint64>(cabida, 0)));
        };

        // Where the lines are sorted here and the conditions read either the lines or their
        // headers, the headers are read once each and joined here by their number, rather than
        // found again by SQLite for every line. It takes whole and distinct header numbers, and
        // lines whose numbers are whole or Null (anything else is compared by SQLite's rules).
        bool junta = orden == OrdenLineas::Consulta || p.une_articulos || p.condiciones_juntas ||
                     !p.clave_lineas.startsWith(QLatin1String("M."));
        // A cancelled invoice sold nothing: its lines are no one's.
        const QString vigente = condicion_vigente(bd, QStringLiteral("Cabecera ") + bl.clase, QStringLiteral("C"));
        struct Cabecera {
            std::uint64_t dato[3];
            quint8 marca[3];
        };
        std::vector<Cabecera> cabeceras;
        std::unordered_map<qint64, quint32> cabecera_de;
        if (!junta) {
            QString sql = QStringLiteral("SELECT C.[Numero]");
            for (const Columna& c : de_cabecera) sql += QStringLiteral(", ") + c.expresion;
            sql += QStringLiteral(" FROM [Cabecera %1] AS C WHERE 1=1").arg(bl.clase) + p.condiciones_cabecera;
            std::vector<FilaConsulta::ValorLeido> valores(de_cabecera.size() + 1);
            recorre_consulta_directa(bd, sql, p.parametros_cabecera, [&](const FilaConsulta& f) {
                if (junta) return;
                f.lee_fila(valores.data());
                if (valores[0].clase == FilaConsulta::Nulo) return;  // no line meets it
                if (valores[0].clase != FilaConsulta::Entero ||
                    !cabecera_de.emplace(valores[0].entero, static_cast<quint32>(cabeceras.size())).second) {
                    junta = true;
                    return;
                }
                Cabecera& c = cabeceras.emplace_back();
                for (std::size_t k = 0; k < de_cabecera.size(); ++k)
                    almacen.guarda(f, static_cast<int>(k + 1), valores[k + 1], c.dato[k], c.marca[k]);
            });
        }
        if (!junta) {
            QString sql = QStringLiteral("SELECT ") + p.clave_lineas;
            for (const Columna& c : columnas) sql += QStringLiteral(", ") + c.expresion;
            sql += QStringLiteral(" FROM [Lineas %1] AS M WHERE 1=1").arg(bl.clase) + p.condiciones_lineas;
            const bool con_condiciones_cabecera = !p.condiciones_cabecera.isEmpty();
            // The documents that do not count, whose lines are left out as the joined query leaves
            // them (a line without its header stays, as there).
            std::unordered_set<qint64> fuera;
            if (!vigente.isEmpty())
                bd.recorre_consulta(QStringLiteral("SELECT C.[Numero] FROM [Cabecera %1] AS C WHERE NOT (1=1%2)")
                                        .arg(bl.clase, vigente),
                                    {}, [&](std::vector<QVariant>& f) { fuera.insert(f[0].toLongLong()); });
            reserva();
            std::vector<FilaConsulta::ValorLeido> valores(columnas.size() + 1);
            // The last header found: a document's lines come one after another.
            qint64 ultimo_numero = 0;
            const Cabecera* ultima = nullptr;
            recorre_consulta_directa(bd, sql, p.parametros_lineas, [&](const FilaConsulta& f) {
                if (junta) return;
                mira_lectura();
                f.lee_fila(valores.data());
                const FilaConsulta::ValorLeido& numero = valores[1];
                const Cabecera* c = nullptr;
                if (numero.clase == FilaConsulta::Entero) {
                    if (ultima && numero.entero == ultimo_numero) {
                        c = ultima;
                    } else {
                        auto it = cabecera_de.find(numero.entero);
                        if (it != cabecera_de.end()) {
                            c = &cabeceras[it->second];
                            ultima = c;
                            ultimo_numero = numero.entero;
                        }
                    }
                } else if (numero.clase != FilaConsulta::Nulo) {
                    junta = true;
                    return;
                }
                // Without its header a line meets no condition on it.
                if (!c && con_condiciones_cabecera) return;
                if (numero.clase == FilaConsulta::Entero && fuera.count(numero.entero)) return;
                AlmacenLineas::Linea& l = nueva_linea();
                clave(f, valores[0], l);
                for (std::size_t k = 0; k < columnas.size(); ++k) {
                    const int campo = columnas[k].campo;
                    almacen.guarda(f, static_cast<int>(k + 1), valores[k + 1], l.dato[campo], l.marca[campo]);
                }
                if (c) {
                    for (std::size_t k = 0; k < de_cabecera.size(); ++k) {
                        l.dato[de_cabecera[k].campo] = c->dato[k];
                        l.marca[de_cabecera[k].campo] = c->marca[k];
                    }
                    l.dato[AlmacenLineas::CampoCabecera] = static_cast<std::uint64_t>(c - cabeceras.data()) + 1;
                }
            });
            if (junta) {
                // Read again as one query.
                destino = LineasBloque{};
                leidas = 0;
            } else {
                destino.cabeceras.resize(cabeceras.size());
            }
        }
        if (junta) {
            columnas.insert(columnas.end(), de_cabecera.begin(), de_cabecera.end());
            QString sql = QStringLiteral("SELECT ") + p.clave_lineas;
            for (const Columna& c : columnas) sql += QStringLiteral(", ") + c.expresion;
            sql += QStringLiteral(" FROM [Lineas %1] AS M LEFT JOIN [Cabecera %1] AS C ON M.[Numero] = C.[Numero]").arg(bl.clase);
            if (p.une_articulos) sql += QStringLiteral(" INNER JOIN [Articulos] AS A ON A.[Referencia] = M.[Articulo]");
            sql += QStringLiteral(" WHERE 1=1") + p.condiciones + vigente;
            if (orden == OrdenLineas::Consulta) sql += QStringLiteral(" ORDER BY ") + p.orden;
            reserva();
            std::vector<FilaConsulta::ValorLeido> valores(columnas.size() + 1);
            recorre_consulta_directa(bd, sql, p.parametros, [&](const FilaConsulta& f) {
                mira_lectura();
                AlmacenLineas::Linea& l = nueva_linea();
                f.lee_fila(valores.data());
                clave(f, valores[0], l);
                for (std::size_t k = 0; k < columnas.size(); ++k) {
                    const int campo = columnas[k].campo;
                    almacen.guarda(f, static_cast<int>(k + 1), valores[k + 1], l.dato[campo], l.marca[campo]);
                }
            });
        }
        if (avance) {
            leidas_antes += filas_tabla[b];
            lectura(0);
            mira_parada();
        }
        // A counting sort keeps each bucket's lines in the query's order.
        destino.inicio.assign(static_cast<std::size_t>(sin_grupo) + 2, 0);
        for (const int c : destino.cubo) ++destino.inicio[static_cast<std::size_t>(c) + 1];
        for (std::size_t c = 1; c < destino.inicio.size(); ++c) destino.inicio[c] += destino.inicio[c - 1];
        destino.orden.resize(destino.lineas.size());
        {
            std::vector<int> siguiente(destino.inicio.begin(), destino.inicio.end() - 1);
            for (std::size_t i = 0; i < destino.cubo.size(); ++i)
                destino.orden[static_cast<std::size_t>(siguiente[static_cast<std::size_t>(destino.cubo[i])]++)] =
                    static_cast<int>(i);
        }
        const auto entero = [](quint8 m) { return m == AlmacenLineas::Int || m == AlmacenLineas::Largo; };
        const bool numeros_enteros = std::all_of(destino.lineas.begin(), destino.lineas.end(), [&](const AlmacenLineas::Linea& l) {
            return entero(l.marca[0]) && entero(l.marca[1]);
        });
        if (orden != OrdenLineas::Consulta && numeros_enteros) {
            // Whole numbers and lines, as nearly every company has them: sorted by the numbers.
            const bool baja = orden == OrdenLineas::NumeroDescendenteLinea;
            const auto antes = [&](int a, int b) {
                const AlmacenLineas::Linea& x = destino.lineas[static_cast<std::size_t>(a)];
                const AlmacenLineas::Linea& y = destino.lineas[static_cast<std::size_t>(b)];
                const auto nx = static_cast<qint64>(x.dato[0]), ny = static_cast<qint64>(y.dato[0]);
                if (nx != ny) return baja ? nx > ny : nx < ny;
                return static_cast<qint64>(x.dato[1]) < static_cast<qint64>(y.dato[1]);
            };
            for (std::size_t c = 0; c + 1 < destino.inicio.size(); ++c)
                std::stable_sort(destino.orden.begin() + destino.inicio[c], destino.orden.begin() + destino.inicio[c + 1], antes);
        } else if (orden != OrdenLineas::Consulta) {
            const bool baja = orden == OrdenLineas::NumeroDescendenteLinea;
            const auto antes = [&](int a, int b) {
                const AlmacenLineas::Linea& x = destino.lineas[static_cast<std::size_t>(a)];
                const AlmacenLineas::Linea& y = destino.lineas[static_cast<std::size_t>(b)];
                const int n = almacen.compara(x, y, 0);
                if (n != 0) return baja ? n > 0 : n < 0;
                return almacen.compara(x, y, 1) < 0;
            };
            for (std::size_t c = 0; c + 1 < destino.inicio.size(); ++c)
                std::stable_sort(destino.orden.begin() + destino.inicio[c], destino.orden.begin() + destino.inicio[c + 1], antes);
        }
        if (bl.servido) {
            const bool venta = bl.clase == QLatin1String("Pedidos de Clientes");
            const auto s = servidos(bd, venta);
            std::vector<LineaServida> leidas(destino.lineas.size());
            std::vector<LineaServida*> todas;
            for (std::size_t i = 0; i < leidas.size(); ++i) {
                const AlmacenLineas::Linea& c = destino.lineas[i];
                leidas[i].numero = almacen.lee(c.dato[0], c.marca[0]);
                leidas[i].linea = almacen.lee(c.dato[1], c.marca[1]);
                leidas[i].articulo = almacen.lee(c.dato[2], c.marca[2]);
                leidas[i].cantidad = almacen.lee(c.dato[4], c.marca[4]);
                todas.push_back(&leidas[i]);
            }
            reparte_servidos(todas, s);
            for (std::size_t i = 0; i < leidas.size(); ++i) destino.lineas[i].servido = leidas[i].servido;
        }
        {
            // The store put in the listing's order, so that the rows are written from it in one
            // pass rather than a fetch from anywhere in it per line. In place, a cycle of the
            // order at a time: a second store as large would be fresh memory, a page fault every
            // 4 kB, for every block of every run.
            std::vector<AlmacenLineas::Linea>& ls = destino.lineas;
            std::vector<int>& o = destino.orden;
            for (std::size_t i = 0; i < o.size(); ++i) {
                if (o[i] == static_cast<int>(i)) continue;
                const AlmacenLineas::Linea primera = ls[i];
                std::size_t j = i;
                for (;;) {
                    const auto k = static_cast<std::size_t>(o[j]);
                    o[j] = static_cast<int>(j);
                    if (k == i) {
                        ls[j] = primera;
                        break;
                    }
                    const auto siguiente = static_cast<std::size_t>(o[k]);
                    const auto* l = reinterpret_cast<const char*>(&ls[siguiente]);
                    for (std::size_t b = 0; b < sizeof(AlmacenLineas::Linea); b += 64) __builtin_prefetch(l + b);
                    ls[j] = ls[k];
                    j = k;
                }
            }
        }
    }
    // Handed on in batches of about this many rows, each after a whole group.
    constexpr std::size_t FilasPorEntrega = 2000;
    ListaTextos lista;
    LoteLineas lote;
    lote.columnas = p.columnas;
    const auto entrega_lote = [&](bool final) {
        if (lote.clases.empty() || (!final && lote.clases.size() < FilasPorEntrega)) return;
        lote.textos = lista.toma_nuevos();
        if (entrega) entrega(lote);
        lote = LoteLineas{};
        lote.columnas = p.columnas;
        lote.primer_texto = lista.siguiente();
        lote.celdas.reserve(FilasPorEntrega * 2 * static_cast<std::size_t>(p.columnas));
        lote.clases.reserve(FilasPorEntrega * 2);
    };
    lote.celdas.reserve(FilasPorEntrega * 2 * static_cast<std::size_t>(p.columnas));
    lote.clases.reserve(FilasPorEntrega * 2);
    // Every line of a group listed, a subtotal a group, the sums and the count.
    lote.filas_previstas = 2 + (p.sin_subtotales ? 0 : grupos.size());
    for (std::size_t b = 0; b < p.bloques.size(); ++b)
        if (!p.solo_subtotales || p.bloques[b].filas_siempre)
            lote.filas_previstas += static_cast<std::size_t>(lineas[b].inicio[static_cast<std::size_t>(sin_grupo)]);

    Nombres nombres;
    Cifras cifras(almacen, lista);
    FigurasLineas figuras;
    // Each block's party names, and the articles' names of the lines, by the stored code.
    std::vector<NombresGuardados> terceros(p.bloques.size());
    NombresGuardados articulos_linea, obras_linea;
    std::vector<quint32> clase_bloque;
    std::vector<QString> campo_tercero;
    for (const BloqueLineas& bl : p.bloques) {
        clase_bloque.push_back(lista.indice(bl.clase));
        const bool por_nombre = bl.campo_tercero == QLatin1String("Obra") &&
                                (p.forma == FormaLineas::Articulos || p.forma == FormaLineas::Terceros);
        campo_tercero.push_back(por_nombre ? QStringLiteral("Nombre") : QStringLiteral("Razon Social"));
    }
    const QString articulos_tabla = QStringLiteral("Articulos"), descripcion = QStringLiteral("Descripcion");
    const QString obras_tabla = QStringLiteral("Obras"), nombre = QStringLiteral("Nombre");
    const auto nombre_de = [&](NombresGuardados& g, const QString& tabla, const QString& campo, std::uint64_t dato,
                               quint8 marca, bool como_texto) {
        return g.indice(nombres, dato, marca, [&] {
            QVariant clave = almacen.lee(dato, marca);
            if (como_texto) clave = QVariant(clave.toString());
            return lista.indice(nombres(tabla, clave, campo));
        });
    };
    const auto numero = [&](const AlmacenLineas::Linea& c, int k) { return almacen.numero_de(c.dato[k], c.marca[k]); };
    const bool columnas_litros = p.litros_peso && p.forma == FormaLineas::Articulos;
    const quint32 cero = lista.indice(QStringLiteral("0"));
    const quint32 texto_subtotal = lista.indice(p.texto_subtotal);
    QString talla_antes;  // the last size read as litres, and its litres
    double litros_antes = 0;
    double cant = 0, imp = 0, serv_t = 0, pend_t = 0, lit = 0, peso = 0;
    // A row's cells into the batch, up to the report's columns; returns its place in the batch.
    auto fila = [&](const QStringList& textos, ClaseFilaLineas clase) {
        const qsizetype n = std::min<qsizetype>(textos.size(), p.columnas);
        for (qsizetype i = 0; i < n; ++i) lote.celdas.push_back(lista.indice(textos[i]));
        for (qsizetype i = n; i < p.columnas; ++i) lote.celdas.push_back(0);
        lote.clases.push_back(clase);
        return static_cast<int>(lote.clases.size() - 1);
    };
    const bool pedidos_en_columnas = p.col_servido >= 0;
    const auto columnas_fila = static_cast<std::size_t>(p.columnas);
    // A line row's cells, as text indexes; wide enough for every column that a form writes.
    std::vector<quint32> celdas(std::max<std::size_t>(columnas_fila, 13), 0);
    // A text key as the names look it up, where its fold was made with the groups.
    const auto plegada = [&](std::size_t gi) -> const QString* {
        return gi < plegadas.size() && grupos[gi].marca[0] == AlmacenLineas::Texto ? &plegadas[gi] : nullptr;
    };
    bool nombres_directos = false;
    const QString guion = QStringLiteral(" - ");
    for (std::size_t gi = 0; gi < grupos.size(); ++gi) {
        if (avance && (gi & 63) == 0) {
            avance->fija_hecho(PasosLectura + (PasosLineas - PasosLectura) * static_cast<qint64>(gi) /
                                                  static_cast<qint64>(grupos.size()));
            mira_parada();
        }
        const QVariant codigo_grupo = de_grupo(gi, 0);
        const auto cubo = static_cast<std::size_t>(cubo_de_grupo[gi]);
        double s_cant = 0, s_imp = 0, s_serv = 0, s_pend = 0, s_lit = 0, s_peso = 0;
        // What every line of the group shows alike, made at its first line.
        bool grupo_hecho = false;
        quint32 nombre_grupo_linea = 0;
        MedidasGrupo medidas;
        for (std::size_t b = 0; b < p.bloques.size(); ++b) {
            const BloqueLineas& bl = p.bloques[b];
            LineasBloque& lb = lineas[b];
            for (int i = lb.inicio[cubo]; i < lb.inicio[cubo + 1]; ++i) {
                const AlmacenLineas::Linea& c = lb.lineas[static_cast<std::size_t>(lb.orden[static_cast<std::size_t>(i)])];
                if (!grupo_hecho) {
                    grupo_hecho = true;
                    // From the look-up that would read the names' table whole on, the names read
                    // with the set.
                    if (nombres_con_grupos && !nombres_directos && nombres.leeria_entera(articulos_tabla, descripcion)) {
                        nombres.da_por_leida(articulos_tabla, descripcion);
                        nombres_directos = true;
                    }
                    if (nombres_directos)
                        nombre_grupo_linea =
                            lista.nuevo(almacen.texto(static_cast<quint32>(grupos[gi].dato[0])) + guion + descripciones[gi]);
                    else if (p.forma == FormaLineas::Articulos)
                        nombre_grupo_linea = lista.nuevo(
                            nombres(articulos_tabla, QVariant(codigo_grupo.toString()), descripcion, plegada(gi)));
                    else if (p.forma == FormaLineas::Lotes)
                        nombre_grupo_linea = lista.nuevo(nombres(articulos_tabla, codigo_grupo, descripcion, plegada(gi)));
                    if (p.litros_peso)
                        medidas = MedidasGrupo(de_grupo(gi, 1), de_grupo(gi, 2), cifras, lista, talla_antes, litros_antes);
                }
                const std::optional<int> moneda = almacen.moneda(c.dato[10], c.marca[10]);
                const double valor_cantidad_leida = numero(c, 4);
                std::fill(celdas.begin(), celdas.end(), 0);
                celdas[0] = clase_bloque[b];
                const auto tercero = [&] {
                    return nombre_de(terceros[b], bl.tabla_tercero, campo_tercero[b], c.dato[9], c.marca[9], false);
                };
                if (const std::uint64_t cab = c.dato[AlmacenLineas::CampoCabecera]; cab != 0) {
                    // A document's lines show its number, date and party alike: the header's cells.
                    CeldasCabecera& h = lb.cabeceras[static_cast<std::size_t>(cab - 1)];
                    if (h.generacion < 0) {
                        h.numero = cifras.de(c.dato[0], c.marca[0], std::nullopt).indice;
                        h.fecha = cifras.de(c.dato[8], c.marca[8], std::nullopt).indice;
                    }
                    if (h.generacion != nombres.generacion()) {
                        h.tercero = tercero();
                        h.generacion = nombres.generacion();
                    }
                    celdas[1] = h.numero;
                    celdas[2] = h.fecha;
                    celdas[3] = h.tercero;
                } else {
                    celdas[1] = cifras.de(c.dato[0], c.marca[0], std::nullopt).indice;
                    celdas[2] = cifras.de(c.dato[8], c.marca[8], std::nullopt).indice;
                    celdas[3] = tercero();
                }
                const FigurasLineas::Figuras& fig = figuras.de(c, moneda, [&] {
                    FigurasLineas::Figuras r;
                    const Cifras::Hecho& h_cant = cifras.con_valor(c.dato[4], c.marca[4], 3);
                    r.cantidad = h_cant.indice;
                    r.valor_cantidad = h_cant.valor;
                    r.precio = cifras.de(c.dato[5], c.marca[5], moneda).indice;
                    // The line's net as the totals engine adds it up (its gross at the cent, then
                    // the discount); the sums add the amounts as shown.
                    const double neto = importes_linea(valor_cantidad_leida, numero(c, 5), numero(c, 6),
                                                       static_cast<qint16>(moneda.value_or(0)))
                                            .neto.a_doble();
                    const Cifras::Hecho& h_imp = cifras.con_valor(Cifras::bits(neto), AlmacenLineas::Doble, moneda);
                    r.importe = h_imp.indice;
                    r.valor_importe = h_imp.valor;
                    if (p.forma != FormaLineas::Lotes) r.descuento = cifras.de(c.dato[6], c.marca[6], 4).indice;
                    return r;
                });
                const quint32 i_cant = fig.cantidad;
                const double valor_cantidad = fig.valor_cantidad;
                const quint32 i_precio = fig.precio;
                const quint32 i_imp = fig.importe;
                const double valor_importe = fig.valor_importe;
                switch (p.forma) {
                    case FormaLineas::Obras: {
                        celdas[4] = nombre_de(obras_linea, obras_tabla, nombre, c.dato[11], c.marca[11], false);
                        const QString art = almacen.lee(c.dato[2], c.marca[2]).toString();
                        const QString desc = almacen.lee(c.dato[3], c.marca[3]).toString();
                        celdas[5] = lista.indice(art.isEmpty() ? desc : art + QStringLiteral(" - ") + desc);
                        celdas[6] = i_cant;
                        celdas[7] = i_precio;
                        celdas[8] = fig.descuento;
                        celdas[9] = i_imp;
                        break;
                    }
                    case FormaLineas::Lotes:
                        celdas[4] = nombre_grupo_linea;
                        celdas[5] = cifras.de(c.dato[12], c.marca[12], std::nullopt).indice;
                        celdas[6] = cifras.de(c.dato[13], c.marca[13], std::nullopt).indice;
                        celdas[7] = i_cant;
                        celdas[8] = i_precio;
                        celdas[9] = i_imp;
                        break;
                    case FormaLineas::Articulos:
                    case FormaLineas::Terceros:
                        celdas[4] = p.forma == FormaLineas::Articulos
                                        ? nombre_grupo_linea
                                        : nombre_de(articulos_linea, articulos_tabla, descripcion, c.dato[2], c.marca[2], true);
                        celdas[5] = i_cant;
                        celdas[6] = i_precio;
                        celdas[7] = fig.descuento;
                        celdas[8] = i_imp;
                        if (columnas_litros) {
                            if (medidas.talla_vacia) {
                                celdas[9] = cero;
                                celdas[11] = cero;
                            } else if (medidas.valida) {
                                celdas[9] = medidas.texto_litros;
                                celdas[11] = cifras.de(Cifras::bits(valor_cantidad_leida * medidas.litros),
                                                       AlmacenLineas::Doble, 3)
                                                 .indice;
                            }
                            if (medidas.con_peso) {
                                celdas[10] = medidas.texto_peso;
                                celdas[12] =
                                    cifras.de(Cifras::bits(valor_cantidad_leida * medidas.peso), AlmacenLineas::Doble, 3).indice;
                            }
                        }
                        break;
                }
                double sv = 0, pd = 0;
                if (bl.servido) {
                    sv = a_doble(formatea(c.servido, 3));
                    pd = a_doble(formatea(valor_cantidad_leida - c.servido, 3));
                    if (p.servido_en_fila) {
                        celdas[static_cast<std::size_t>(p.col_servido)] = lista.indice(formatea(c.servido, 3));
                        celdas[static_cast<std::size_t>(p.col_pendiente)] =
                            lista.indice(formatea(valor_cantidad_leida - c.servido, 3));
                    }
                }
                if (!p.solo_subtotales || bl.filas_siempre) {
                    lote.celdas.insert(lote.celdas.end(), celdas.begin(), celdas.begin() + static_cast<std::ptrdiff_t>(columnas_fila));
                    lote.clases.push_back(ClaseFilaLineas::Linea);
                    ++r.documentos_listados;
                }
                const double q = valor_cantidad * bl.signo;
                const double a = valor_importe * bl.signo;
                s_cant += q;
                cant += q;
                s_imp += a;
                imp += a;
                if (bl.servido) {
                    s_serv += sv;
                    serv_t += sv;
                    s_pend += pd;
                    pend_t += pd;
                }
                if (p.litros_peso) {
                    const double li = medidas.talla_vacia ? 0.0 : valor_cantidad_leida * medidas.litros;
                    const double pe = valor_cantidad_leida * medidas.peso;
                    s_lit += li * bl.signo;
                    lit += li * bl.signo;
                    s_peso += pe * bl.signo;
                    peso += pe * bl.signo;
                }
            }
        }
        if (!p.sin_subtotales && (no_cero(s_cant) || no_cero(s_imp))) {
            // Written straight as indexes, in the order the cells were always filled.
            const std::size_t base = lote.celdas.size();
            lote.celdas.resize(base + columnas_fila, 0);
            const auto pon = [&](int columna, quint32 indice) { lote.celdas[base + static_cast<std::size_t>(columna)] = indice; };
            const auto cifra = [&](double v, int tipo) { return cifras.de(Cifras::bits(v), AlmacenLineas::Doble, tipo).indice; };
            pon(0, texto_subtotal);
            // The lines' name of the group where it is the same look-up.
            const bool mismo_nombre = p.tabla_grupo == articulos_tabla && p.campo_grupo == descripcion &&
                                      (p.forma == FormaLineas::Lotes ||
                                       (p.forma == FormaLineas::Articulos && codigo_grupo.typeId() == QMetaType::QString));
            pon(p.col_subtotal,
                mismo_nombre ? nombre_grupo_linea : lista.indice(nombres(p.tabla_grupo, codigo_grupo, p.campo_grupo)));
            pon(p.col_cantidad, cifra(s_cant, 3));
            pon(p.col_importe, cifra(s_imp, principal));
            LoteLineas::Marcas f;
            using M = LoteLineas::Marcas;
            f.negrita = M::bit(0);
            if (p.subtotal_negrita) f.negrita |= M::bit(p.col_subtotal) | M::bit(p.col_cantidad) | M::bit(p.col_importe);
            if (pedidos_en_columnas) {
                pon(p.col_servido, cifra(s_serv, 3));
                pon(p.col_pendiente, cifra(s_pend, 3));
            } else if (p.col_litros >= 0) {
                pon(p.col_litros, cifra(s_lit, 3));
                pon(p.col_peso, cifra(s_peso, 3));
                f.negrita |= M::bit(p.col_litros) | M::bit(p.col_peso);
                f.grandes = M::bit(p.col_litros) | M::bit(p.col_peso);
            }
            lote.clases.push_back(ClaseFilaLineas::Subtotal);
            f.fila = static_cast<int>(lote.clases.size() - 1);
            lote.marcas.push_back(std::move(f));
            ++r.filas_subtotal;
        }
        entrega_lote(false);
    }
    if (avance) avance->fija_hecho(PasosLineas);

    r.suma_cantidad = formatea(cant, 3);
    r.suma_importe = formatea(imp, principal);
    QStringList t;
    for (int i = 0; i < p.columnas; ++i) t << QString();
    t[0] = QStringLiteral("SUMAS:");
    t[p.col_cantidad] = r.suma_cantidad;
    t[p.col_importe] = r.suma_importe;
    if (pedidos_en_columnas) {
        r.suma_servido = formatea(serv_t, 3);
        r.suma_pendiente = formatea(pend_t, 3);
        t[p.col_servido] = r.suma_servido;
        t[p.col_pendiente] = r.suma_pendiente;
    } else if (p.col_litros >= 0) {
        t[p.col_litros] = formatea(lit, 3);
        t[p.col_peso] = formatea(peso, 3);
    }
    LoteLineas::Marcas sumas;
    for (int i = 0; i < p.columnas; ++i)
        if (!t[i].isEmpty()) {
            sumas.negrita |= LoteLineas::Marcas::bit(i);
            sumas.grandes |= LoteLineas::Marcas::bit(i);
        }
    sumas.fila = fila(t, ClaseFilaLineas::Sumas);
    lote.marcas.push_back(std::move(sumas));
    QStringList cuenta;
    for (int i = 0; i < p.columnas; ++i) cuenta << QString();
    cuenta[p.col_cuenta] = QStringLiteral("Documentos listados: ") + QString::number(r.documentos_listados);
    fila(cuenta, ClaseFilaLineas::Cuenta);
    entrega_lote(true);
    return r;
}

}  // namespace tarnex::informes
