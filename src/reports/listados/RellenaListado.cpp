#include "reports/listados/RellenaListado.h"

#include "reports/listados/Nombres.h"

#include "core/base/CatalogoDocumentos.h"
#include "core/base/EstadoPrograma.h"
#include "core/base/ErrorTarnex.h"
#include "core/data/BusquedasClave.h"
#include "core/data/FilaConsulta.h"
#include "core/data/ModBasedatos.h"
#include "core/data/Recordset.h"
#include "core/text/Formato.h"
#include "core/text/FormatoImporte.h"
#include "core/widgets/EjecucionFondo.h"
#include "core/widgets/MedidaTexto.h"
#include "reports/listados/CalculadosListado.h"
#include "documents/totales/AmbitoEmpresa.h"
#include "documents/totales/CalculoTotales.h"
#include "documents/totales/CamposCalculados.h"
#include "documents/totales/FacturasVigentes.h"
#include "documents/totales/MemoriaCalculos.h"
#include "documents/totales/TotalesNombrados.h"

#include <QDateTime>
#include <algorithm>
#include <array>
#include <charconv>
#include <atomic>
#include <chrono>
#include <future>
#include <cstring>
#include <cmath>

namespace tarnex::listados {

namespace {

constexpr int LargoMemo = 50;
// What a column asks beyond its widest text: half a centimetre, in twips.
constexpr double MargenColumna = 283.5;
const QString Guiones = QStringLiteral("---------------");


struct Busqueda {
    const char* columna;
    const char* tabla;
    const char* campo;
};

// Code columns shown with their description when "Mostrar campos asociados" is ticked.
const Busqueda busquedas[] = {
    {"Articulo", "Articulos", "Descripcion"},        {"Familia", "Familias", "Nombre"},
    {"Tipo Impuesto", "Tipos de Impuestos", "Nombre"}, {"Proveedor", "Proveedores", "Razon Social"},
    {"Proveedor 1", "Proveedores", "Razon Social"},  {"Proveedor 2", "Proveedores", "Razon Social"},
    {"Proveedor 3", "Proveedores", "Razon Social"},  {"Oferta", "Ofertas", "Nombre"},
    {"Zona", "Zonas", "Nombre"},                     {"Representante", "Representantes", "Nombre"},
    {"Forma de Pago", "Formas de Pago", "Nombre"},   {"Cliente", "Clientes", "Razon Social"},
    {"Empleado", "Empleados", "Nombre"},             {"Obra", "Obras", "Nombre"},
    {"Tipo de Trabajo", "Tipos de Trabajos", "Nombre"}, {"Caja", "Cajas", "Nombre"},
};

// The client's and supplier's details that a report selects under the code column.
const Busqueda detalles[] = {
    {"NIF Cliente", "Clientes", "NIF"},
    {"NIF Proveedor", "Proveedores", "NIF"},
    {"Razon Social Proveedor", "Proveedores", "Razon Social"},
    {"Domicilio Proveedor", "Proveedores", "Domicilio"},
    {"CP Proveedor", "Proveedores", "Codigo Postal"},
    {"Poblacion Proveedor", "Proveedores", "Poblacion"},
    {"Provincia Proveedor", "Proveedores", "Provincia"},
    {"Pais Proveedor", "Proveedores", "Pais"},
};

const Busqueda* busca(const Busqueda* desde, const Busqueda* hasta, const QString& columna) {
    for (const Busqueda* b = desde; b != hasta; ++b)
        if (columna == QLatin1String(b->columna)) return b;
    return nullptr;
}

int tipo_moneda() {
    return estado().MonedaPrincipal;
}

// A code padded to five digits: numbers stored as text too.
QString cinco_digitos(const QVariant& v) {
    bool ok = false;
    const qlonglong n = v.toString().trimmed().toLongLong(&ok);
    return ok ? formatea(QVariant(n), formato::Codigo) : formatea(v, formato::Codigo);
}

// A range bound of the fourth row read as a whole number, as the listing always rounded it.
double cota_entera(const QString& texto) {
    return redondea(a_doble(texto), 0);
}

std::optional<QDate> cota_fecha(const QString& texto) {
    const auto f = lee_fecha_hora(texto.trimmed());
    if (!f || !f->fecha.isValid()) return QDate();
    return f->fecha;
}

// UTF-8 as QString::fromUtf8 reads it back unchanged and every letter one UTF-16 unit: letters of
// one to three bytes, no surrogate, no byte-order mark ahead. Anything else takes the long way.
bool utf8_sencillo(const char* p, int n) {
    const auto* b = reinterpret_cast<const unsigned char*>(p);
    const auto* fin = b + n;
    if (n >= 3 && b[0] == 0xEF && b[1] == 0xBB && b[2] == 0xBF) return false;
    const auto sigue = [](unsigned char c) { return (c & 0xC0) == 0x80; };
    while (b < fin) {
        // Most of a text is ASCII: eight bytes at a time.
        while (fin - b >= 8) {
            quint64 w;
            std::memcpy(&w, b, sizeof w);
            if (w & 0x8080808080808080ULL) break;
            b += 8;
        }
        if (b >= fin) break;
        const unsigned char c = *b;
        if (c < 0x80) {
            ++b;
            continue;
        }
        if (c >= 0xC2 && c <= 0xDF) {
            if (fin - b < 2 || !sigue(b[1])) return false;
            b += 2;
            continue;
        }
        if (c >= 0xE0 && c <= 0xEF) {
            if (fin - b < 3 || !sigue(b[1]) || !sigue(b[2])) return false;
            if (c == 0xE0 && b[1] < 0xA0) return false;  // overlong
            if (c == 0xED && b[1] >= 0xA0) return false;  // a surrogate
            b += 3;
            continue;
        }
        return false;
    }
    return true;
}

// No byte of the n at `p` past 0x7F: eight at a time.
bool ascii(const char* p, std::size_t n) {
    std::size_t i = 0;
    for (; i + 8 <= n; i += 8) {
        quint64 w;
        std::memcpy(&w, p + i, sizeof w);
        if (w & 0x8080808080808080ULL) return false;
    }
    for (; i < n; ++i)
        if (static_cast<unsigned char>(p[i]) >= 0x80) return false;
    return true;
}

// The letter that starts at `p` in text that utf8_sencillo let through, and its bytes.
char16_t letra_utf8(const char* p, int& bytes) {
    const auto* b = reinterpret_cast<const unsigned char*>(p);
    if (b[0] < 0x80) {
        bytes = 1;
        return b[0];
    }
    if (b[0] < 0xE0) {
        bytes = 2;
        return static_cast<char16_t>(((b[0] & 0x1F) << 6) | (b[1] & 0x3F));
    }
    bytes = 3;
    return static_cast<char16_t>(((b[0] & 0x0F) << 12) | ((b[1] & 0x3F) << 6) | (b[2] & 0x3F));
}

// What ValoresRegistro::celda gives of a value lee_fila read.
inline FilaConsulta::Clase clase_leida(const FilaConsulta::ValorLeido& v, qint64& entero, double& doble,
                                       const char*& datos, int& largo) {
    entero = v.entero;
    doble = v.doble;
    datos = v.utf8;
    largo = v.largo;
    // A text the statement cannot give takes the long way.
    return v.clase == FilaConsulta::Texto && !v.utf8 ? FilaConsulta::Otro : v.clase;
}

// A record handed as a list of values.
class ValoresLista : public ValoresRegistro {
public:
    explicit ValoresLista(const std::vector<QVariant>& v) : v_(v) {}
    int columnas() const override { return static_cast<int>(v_.size()); }
    QVariant valor(int k) const override {
        return k >= 0 && k < columnas() ? v_[static_cast<std::size_t>(k)] : QVariant();
    }
    FilaConsulta::Clase celda(int, qint64&, double&, const char*&, int&) const override { return FilaConsulta::Otro; }

private:
    const std::vector<QVariant>& v_;
};

// A row of the statement, its last column (the row id) left out, every column read at once into
// `leidos` (kept by the caller from row to row).
class ValoresFila : public ValoresRegistro {
public:
    ValoresFila(const FilaConsulta& f, std::vector<FilaConsulta::ValorLeido>& leidos)
        : f_(f), leidos_(leidos), n_(std::max(0, f.columnas() - 1)) {
        leidos_.resize(static_cast<std::size_t>(f.columnas()));
        f.lee_fila(leidos_.data());
    }
    int columnas() const override { return n_; }
    QVariant valor(int k) const override { return k < n_ ? f_.valor(k) : QVariant(); }
    FilaConsulta::Clase celda(int k, qint64& entero, double& doble, const char*& datos, int& largo) const override {
        if (k >= n_) return FilaConsulta::Nulo;
        return clase_leida(leidos_[static_cast<std::size_t>(k)], entero, doble, datos, largo);
    }
    const FilaConsulta::ValorLeido* leidos() const override { return leidos_.data(); }

private:
    const FilaConsulta& f_;
    std::vector<FilaConsulta::ValorLeido>& leidos_;
    int n_;
};

// The ranked value of the rankings.
QString nombre_ranking(qint32 modelo) {
    switch (modelo) {
    case 8901: return QStringLiteral("Stock Vendido");
    case 8902:
    case 8903: return QStringLiteral("Importe Total Facturas");
    case 8904: return QStringLiteral("Stock Comprado");
    default: return {};
    }
}

}  // namespace

double ancho_columna(const QString& texto, const QFont& fuente) { return ancho_columna(texto, MedidaImpresa(fuente)); }

double ancho_columna(const QString& texto, const MedidaImpresa& medida) { return medida.ancho(texto) + MargenColumna; }

QStringList trocea_memo(const QString& texto) {
    QStringList r;
    QStringView resto(texto);
    while (resto.size() > LargoMemo) {
        const qsizetype blanco = resto.left(LargoMemo).lastIndexOf(QLatin1Char(' '));
        const qsizetype corte = blanco >= 0 ? blanco + 1 : LargoMemo;
        r << resto.left(corte).toString();
        resto = resto.mid(corte);
    }
    r << (resto.size() == texto.size() ? texto : resto.toString());
    return r;
}

struct RellenoListado::Estado {
    const DefinicionListado d;
    const ConsultaListado c;
    FuenteValores& fuente;
    // The texts' widths measured in the grid's font with its metrics made once, not at every text.
    MedidaImpresa medida;
    int ncol = 0;
    std::vector<double> sumas, anchos;
    std::vector<bool> titulo_medido;
    int listados = 0;
    QHash<QString, double> anchos_medidos;
    // A column often repeats its last text (zero amounts): it is known without a look-up.
    std::vector<std::pair<QString, double>> ultimo;
    QString rango, ranking;
    bool riesgo = false, trabajo = false, rango_es_total = false;
    int moneda = 0;
    std::vector<int> pos_totales, pos_calculados;
    QStringList nombres_totales;
    // Rankings: every record's rows and value, ordered at the end.
    struct FilaGuardada {
        std::vector<char> datos;
        std::vector<informes::ModeloInforme::Celda> celdas;
        int registro = 0;
    };
    std::vector<std::pair<double, std::vector<FilaGuardada>>> ranking_filas;
    // The rows of the record being made: each cell's UTF-8 in `bytes`, its start and length at
    // row * columns + column in `celdas`.
    // A row's cells past the last one written, and those before the first, are empty and not
    // looked at: a note's further rows hold one cell.
    struct Borrador {
        int ncol = 0;
        int filas = 0;
        std::vector<char> bytes;
        std::size_t usados = 0;
        std::vector<std::pair<quint32, quint32>> celdas;
        std::vector<int> hasta;  // per row, one past its last cell written
        std::vector<int> primera;  // per row, its first cell written (-1: none)
        void empieza() {
            usados = 0;
            filas = 0;
        }
        void fila(int i) {
            while (filas <= i) {
                const std::size_t d = static_cast<std::size_t>(filas + 1) * static_cast<std::size_t>(ncol);
                if (celdas.size() < d) celdas.resize(d);
                if (hasta.size() <= static_cast<std::size_t>(filas)) {
                    hasta.resize(static_cast<std::size_t>(filas) + 1);
                    primera.resize(static_cast<std::size_t>(filas) + 1);
                }
                hasta[static_cast<std::size_t>(filas)] = 0;
                primera[static_cast<std::size_t>(filas)] = -1;
                ++filas;
            }
        }
        [[gnu::always_inline]] char* sitio(std::size_t n) {
            if (bytes.size() < usados + n) bytes.resize(std::max(usados + n, bytes.size() * 2));
            return bytes.data() + usados;
        }
        [[gnu::always_inline]] void marca(int i, int k, std::size_t n) {
            int& h = hasta[static_cast<std::size_t>(i)];
            int& p = primera[static_cast<std::size_t>(i)];
            auto* fila = celdas.data() + static_cast<std::size_t>(i) * static_cast<std::size_t>(ncol);
            if (p < 0) {
                p = h = k;
            } else if (k < p) {
                for (int j = k + 1; j < p; ++j) fila[j] = {0, 0};
                p = k;
            }
            if (h <= k) {
                for (; h < k; ++h) fila[h] = {0, 0};
                h = k + 1;
            }
            fila[k] = {static_cast<quint32>(usados), static_cast<quint32>(n)};
            usados += n;
        }
        // A cell a column: called for every one, so kept in its caller.
        [[gnu::always_inline]] void pon(int i, int k, const char* p, std::size_t n) {
            if (i >= filas) fila(i);
            if (n > 0) std::memcpy(sitio(n), p, n);
            marca(i, k, n);
        }
        void pon(int i, int k, const QString& t) {
            fila(i);
            char* q = sitio(static_cast<std::size_t>(t.size()) * 3);
            marca(i, k, static_cast<std::size_t>(informes::escribe_utf8(t, q) - q));
        }
        // Row i's cells, one past its last cell written.
        const informes::ModeloInforme::Celda* de_fila(int i) const {
            return celdas.data() + static_cast<std::size_t>(i) * static_cast<std::size_t>(ncol);
        }
        // Row i's first cell written; those before it are empty and hold nothing.
        int desde(int i) const {
            const int p = primera[static_cast<std::size_t>(i)];
            return p < 0 ? 0 : p;
        }
        // Row i kept apart: its cells' bytes copied, one after another.
        void guarda(int i, std::vector<char>& datos, std::vector<informes::ModeloInforme::Celda>& propias) const {
            const int n = hasta[static_cast<std::size_t>(i)];
            const int d = desde(i);
            const auto* fila = de_fila(i);
            datos.clear();
            propias.clear();
            for (int k = 0; k < d && k < n; ++k) propias.emplace_back(0, 0);
            for (int k = d; k < n; ++k) {
                propias.emplace_back(static_cast<quint32>(datos.size()), fila[k].second);
                datos.insert(datos.end(), bytes.data() + fila[k].first, bytes.data() + fila[k].first + fila[k].second);
            }
        }
    } borrador;
    std::vector<double> sumas_registro;
    std::vector<int> con_suma;  // the columns a record may give a sum to
    std::vector<double> anchos_registro;
    // A column's last number or date read without a QVariant, with its text as UTF-8.
    struct NumeroFormateado {
        int clase = -1;
        quint64 bits = 0;
        std::string utf8;
        bool sencillo = true;
    };
    std::vector<NumeroFormateado> numeros;
    int registro = 0;
    // What each query column is, worked out once from its name rather than at every cell.
    enum class Clase { Suma, Detalle, ProveedorNif, Busqueda, CodigoPostal, Hora, Moneda, Memo, Texto };
    struct Plan {
        Clase clase = Clase::Texto;
        const Busqueda* busqueda = nullptr;
        bool cp_proveedor = false;
    };
    std::vector<Plan> planes;

    Estado(const DefinicionListado& d_, const ConsultaListado& c_, FuenteValores& f, const QFont& ft)
        : d(d_), c(c_), fuente(f), medida(ft) {}

    double ancho(const QString& t) {
        auto it = anchos_medidos.constFind(t);
        if (it != anchos_medidos.constEnd()) return *it;
        const double a = ancho_columna(t, medida);
        anchos_medidos.insert(t, a);
        return a;
    }
    QHash<char16_t, double> anchos_letra;
    // The letters of the first 256 codes straight by their code (-1: not measured yet).
    std::array<double, 256> anchos_latinas = [] {
        std::array<double, 256> a{};
        a.fill(-1);
        return a;
    }();
    double ancho_letra(char16_t c) {
        if (c < 256) {
            double& a = anchos_latinas[c];
            if (a < 0) a = medida.ancho(QString(QChar(c)));
            return a;
        }
        auto it = anchos_letra.constFind(c);
        if (it == anchos_letra.constEnd()) it = anchos_letra.insert(c, medida.ancho(QString(QChar(c))));
        return *it;
    }
    // A line's width as the sum of its letters' widths, each measured once: kerning only narrows
    // a line, so the column is never too narrow for it, and tens of thousands of distinct texts
    // are not laid out one by one.
    double ancho_letras(const QString& t) {
        double r = 0;
        for (const QChar ch : t) r += ancho_letra(ch.unicode());
        return r + MargenColumna;
    }
    // A column's last value that was not a text, with its text and the number that text reads
    // back as: defaults and repeated amounts are formatted once, not at every record.
    struct Formateado {
        QVariant valor;
        QString texto;
        double numero = 0;
    };
    std::vector<Formateado> formateados;
    // Only the kinds of value compared cheaply are kept; a text costs nothing to format.
    static bool recordable(const QVariant& v) {
        switch (v.typeId()) {
        case QMetaType::Int:
        case QMetaType::LongLong:
        case QMetaType::Double:
        case QMetaType::Bool:
        case QMetaType::QDate: return !v.isNull();
        default: return false;
        }
    }
    template <class T>
    static bool mismo(const QVariant& a, const QVariant& b) {
        return *static_cast<const T*>(a.constData()) == *static_cast<const T*>(b.constData());
    }
    const Formateado* formateado(int k, const QVariant& v) const {
        const Formateado& f = formateados[static_cast<std::size_t>(k)];
        if (!f.valor.isValid() || f.valor.typeId() != v.typeId() || !recordable(v)) return nullptr;
        bool igual = false;
        switch (v.typeId()) {
        case QMetaType::Int: igual = mismo<int>(f.valor, v); break;
        case QMetaType::LongLong: igual = mismo<qlonglong>(f.valor, v); break;
        // The same bits: -0 and 0 are not taken for each other.
        case QMetaType::Double: igual = std::memcmp(f.valor.constData(), v.constData(), sizeof(double)) == 0; break;
        case QMetaType::Bool: igual = mismo<bool>(f.valor, v); break;
        case QMetaType::QDate: igual = mismo<QDate>(f.valor, v); break;
        default: break;
        }
        return igual ? &f : nullptr;
    }
    void recuerda(int k, const QVariant& v, const QString& texto, double numero = 0) {
        if (recordable(v)) formateados[static_cast<std::size_t>(k)] = {v, texto, numero};
    }
    // ancho_en for a text given as UTF-8 that utf8_sencillo let through.
    std::vector<std::pair<std::string, double>> ultimo_utf8;
    double ancho_en_utf8(int k, const char* p, int n) {
        auto& [texto, a] = ultimo_utf8[static_cast<std::size_t>(k)];
        const auto largo = static_cast<std::size_t>(n);
        if (a >= 0 && texto.size() == largo && std::memcmp(texto.data(), p, largo) == 0) return a;
        texto.assign(p, static_cast<std::size_t>(n));
        if (std::memchr(p, '\n', static_cast<std::size_t>(n)) || std::memchr(p, '\r', static_cast<std::size_t>(n))) {
            a = ancho(QString::fromUtf8(p, n));
            return a;
        }
        double r = 0;
        for (int i = 0; i < n;) {
            const auto c = static_cast<unsigned char>(p[i]);
            if (c < 0x80) {
                const double l = anchos_latinas[c];
                r += l >= 0 ? l : ancho_letra(c);
                ++i;
                continue;
            }
            int bytes = 1;
            r += ancho_letra(letra_utf8(p + i, bytes));
            i += bytes;
        }
        a = r + MargenColumna;
        return a;
    }
    // The width of a text as ancho_en gives it, the text checked as utf8_sencillo checks it in
    // the same pass; false, with nothing kept, where it takes the long way.
    [[gnu::always_inline]] bool ancho_utf8_sencillo(int k, const char* p, int n, double& a) {
        auto& [ultimo_texto, ultimo_ancho] = ultimo_utf8[static_cast<std::size_t>(k)];
        const auto largo = static_cast<std::size_t>(n);
        // The column's last text again, already checked and measured.
        if (ultimo_ancho >= 0 && ultimo_texto.size() == largo && std::memcmp(ultimo_texto.data(), p, largo) == 0) {
            a = ultimo_ancho;
            return true;
        }
        const auto* b = reinterpret_cast<const unsigned char*>(p);
        const auto* fin = b + n;
        if (n >= 3 && b[0] == 0xEF && b[1] == 0xBB && b[2] == 0xBF) return false;
        const auto sigue = [](unsigned char c) { return (c & 0xC0) == 0x80; };
        double r = 0;
        while (b < fin) {
            const unsigned char c = *b;
            if (c < 0x80) {
                const double l = anchos_latinas[c];
                r += l >= 0 ? l : ancho_letra(c);
                ++b;
                continue;
            }
            if (c >= 0xC2 && c <= 0xDF) {
                if (fin - b < 2 || !sigue(b[1])) return false;
                r += ancho_letra(static_cast<char16_t>(((c & 0x1F) << 6) | (b[1] & 0x3F)));
                b += 2;
                continue;
            }
            if (c >= 0xE0 && c <= 0xEF) {
                if (fin - b < 3 || !sigue(b[1]) || !sigue(b[2])) return false;
                if ((c == 0xE0 && b[1] < 0xA0) || (c == 0xED && b[1] >= 0xA0)) return false;
                r += ancho_letra(static_cast<char16_t>(((c & 0x0F) << 12) | ((b[1] & 0x3F) << 6) | (b[2] & 0x3F)));
                b += 3;
                continue;
            }
            return false;
        }
        ultimo_texto.assign(p, largo);
        // A line break is ASCII: looked for in the bytes once, not at every letter.
        const bool salto = std::memchr(p, '\n', largo) || std::memchr(p, '\r', largo);
        ultimo_ancho = salto ? ancho(QString::fromUtf8(p, n)) : r + MargenColumna;
        a = ultimo_ancho;
        return true;
    }
    double ancho_en(int k, const QString& t) {
        auto& [texto, a] = ultimo[static_cast<std::size_t>(k)];
        if (a < 0 || texto != t) {
            texto = t;
            a = t.contains(QLatin1Char('\n')) || t.contains(QLatin1Char('\r')) ? ancho(t) : ancho_letras(t);
        }
        return a;
    }
};

RellenoListado::RellenoListado(const DefinicionListado& d, const ConsultaListado& c, FuenteValores& fuente,
                               const QFont& fuente_texto, bool titulos)
    : e_(std::make_unique<Estado>(d, c, fuente, fuente_texto)) {
    Estado& e = *e_;
    e.ncol = static_cast<int>(c.columnas.size());
    e.sumas.assign(static_cast<std::size_t>(e.ncol), 0.0);
    e.ultimo.assign(static_cast<std::size_t>(e.ncol), {QString(), -1.0});
    e.ultimo_utf8.assign(static_cast<std::size_t>(e.ncol), {std::string(), -1.0});
    e.borrador.ncol = e.ncol;
    e.numeros.resize(static_cast<std::size_t>(e.ncol));
    e.formateados.resize(static_cast<std::size_t>(e.ncol));
    e.anchos.assign(static_cast<std::size_t>(e.ncol), 0.0);
    e.titulo_medido.assign(static_cast<std::size_t>(e.ncol), false);
    if (titulos) mide_titulos();
    const FilaSeleccion& fila3 = d.filas[3];
    e.rango = fila3.activa ? fila3.campo : QString();
    e.ranking = nombre_ranking(d.modelo);
    e.riesgo = d.modelo == 8202 || d.modelo == 8302;
    e.moneda = tipo_moneda();
    for (int k = 0; k < e.ncol; ++k) {
        if (c.columnas[static_cast<std::size_t>(k)].clase == ClaseColumna::Total) e.pos_totales.push_back(k);
        if (c.columnas[static_cast<std::size_t>(k)].clase == ClaseColumna::Calculado) e.pos_calculados.push_back(k);
    }
    for (int k : e.pos_totales) e.nombres_totales << c.columnas[static_cast<std::size_t>(k)].nombre;
    using Clase = Estado::Clase;
    for (int k = 0; k < c.campos_consulta && k < e.ncol; ++k) {
        const ColumnaListado& col = c.columnas[static_cast<std::size_t>(k)];
        const QString& n = col.nombre;
        Estado::Plan p;
        if (col.suma) {
            p.clase = Clase::Suma;
        } else if (const Busqueda* b = busca(std::begin(detalles), std::end(detalles), n)) {
            p.clase = Clase::Detalle;
            p.busqueda = b;
            p.cp_proveedor = n == QLatin1String("CP Proveedor");
        } else if (d.asociados && n == QLatin1String("Proveedor") && d.modelo == 8601) {
            p.clase = Clase::ProveedorNif;
        } else if (const Busqueda* b2 = d.asociados ? busca(std::begin(busquedas), std::end(busquedas), n) : nullptr) {
            p.clase = Clase::Busqueda;
            p.busqueda = b2;
        } else if (n == QLatin1String("Codigo Postal") || n == QLatin1String("Codigo Postal Banco")) {
            p.clase = Clase::CodigoPostal;
        } else if (es_uno_de(n, {"Hora", "Hora Inicio", "Hora Fin"})) {
            p.clase = Clase::Hora;
        } else if (n == QLatin1String("Moneda")) {
            p.clase = Clase::Moneda;
        } else if (col.memo) {
            p.clase = Clase::Memo;
        }
        e.planes.push_back(p);
    }
    for (int k = 0; k < static_cast<int>(e.planes.size()); ++k)
        if (e.planes[static_cast<std::size_t>(k)].clase == Clase::Suma) e.con_suma.push_back(k);
    e.con_suma.insert(e.con_suma.end(), e.pos_totales.begin(), e.pos_totales.end());
    e.con_suma.insert(e.con_suma.end(), e.pos_calculados.begin(), e.pos_calculados.end());
    e.trabajo = d.Tabla == QLatin1String("Partes de Trabajo");
    // A work report's "Total" is its hours at their price, as its column shows it.
    e.rango_es_total = !e.rango.isEmpty() && ((es_total_documento(e.rango) && !d.tabla2.isEmpty()) ||
                                              (e.trabajo && e.rango == QLatin1String("Total")));
}

RellenoListado::~RellenoListado() = default;

double RellenoListado::mide_titulo(int k) {
    Estado& e = *e_;
    const auto i = static_cast<std::size_t>(k);
    if (!e.titulo_medido[i]) {
        e.titulo_medido[i] = true;
        const ColumnaListado& col = e.c.columnas[i];
        // A note's column is as wide as a piece of it, whatever its title.
        const double a = col.memo ? ancho_columna(QString(LargoMemo, QLatin1Char('X')), e.medida) : e.ancho(col.nombre);
        e.anchos[i] = std::max(e.anchos[i], a);
    }
    return e.anchos[i];
}

void RellenoListado::mide_titulos() {
    for (int k = 0; k < e_->ncol; ++k) mide_titulo(k);
}

const std::vector<double>& RellenoListado::anchos() const {
    return e_->anchos;
}

const std::vector<double>& RellenoListado::sumas() const {
    return e_->sumas;
}

int RellenoListado::listados() const {
    return e_->listados;
}

QString RellenoListado::contador() const {
    return e_->d.nombre_mostrado() + QStringLiteral(" listados: ") + QString::number(e_->listados);
}

// Where the rows of a record go once it is listed: the rows of a list of texts, or the grid's own.
struct RellenoListado::Salida {
    virtual ~Salida() = default;
    // One row of `n` cells, cell i the UTF-8 at `datos` + `celdas[i].first`, `celdas[i].second`
    // bytes long, those before `desde` empty and not read.
    virtual void fila(const char* datos, const informes::ModeloInforme::Celda* celdas, int n, ClaseFila clase,
                      int registro, int desde = 0) = 0;
};

struct RellenoListado::SalidaLista : Salida {
    std::vector<FilaListado>& filas;
    int columnas;
    SalidaLista(std::vector<FilaListado>& f, int c) : filas(f), columnas(c) {}
    // A row holds every column of the listing, those past the cells given empty.
    void fila(const char* datos, const informes::ModeloInforme::Celda* celdas, int n, ClaseFila clase,
              int registro, int desde) override {
        FilaListado f;
        f.clase = clase;
        f.registro = registro;
        f.celdas.reserve(std::max(n, columnas));
        for (int k = 0; k < desde && k < n; ++k) f.celdas << QString();
        for (int k = std::max(desde, 0); k < n; ++k)
            f.celdas << (celdas[k].second > 0 ? QString::fromUtf8(datos + celdas[k].first, celdas[k].second) : QString());
        while (f.celdas.size() < columnas) f.celdas << QString();
        filas.push_back(std::move(f));
    }
};

struct RellenoListado::SalidaRejilla : Salida {
    informes::ModeloInforme& modelo;
    int cierre = 0;  // the dashes and sums rows
    explicit SalidaRejilla(informes::ModeloInforme& m) : modelo(m) {}
    void fila(const char* datos, const informes::ModeloInforme::Celda* celdas, int n, ClaseFila clase, int,
              int desde) override {
        modelo.espera_utf8(datos, celdas, n, desde);
        if (clase != ClaseFila::Datos) ++cierre;
    }
};

void RellenoListado::agrega(const std::vector<QVariant>& valores, std::vector<FilaListado>& salida) {
    SalidaLista lista(salida, e_->ncol);
    agrega_en(ValoresLista(valores), lista);
}

void RellenoListado::agrega(const ValoresRegistro& valores, informes::ModeloInforme& modelo) {
    SalidaRejilla rejilla(modelo);
    agrega_en(valores, rejilla);
}

void RellenoListado::agrega_en(const ValoresRegistro& valores, Salida& salida) {
    Estado& e = *e_;
    const DefinicionListado& d = e.d;
    const ConsultaListado& c = e.c;
    FuenteValores& fuente = e.fuente;
    const int ncol = e.ncol;
    const int moneda = e.moneda;
    const QString& rango = e.rango;
    const FilaSeleccion& fila3 = d.filas[3];
    Estado::Borrador& b = e.borrador;
    b.empieza();
    b.fila(0);
    // Kept from record to record: made afresh, they were two allocations a record.
    // Only the columns that take sums are written, and emptied again.
    std::vector<double>& sumas = e.sumas_registro;
    if (sumas.size() != static_cast<std::size_t>(ncol)) sumas.assign(static_cast<std::size_t>(ncol), 0.0);
    for (int k : e.con_suma) sumas[static_cast<std::size_t>(k)] = 0.0;
    // The width each column asks for this record (0: none).
    // Where no rule can leave the record out, its widths go straight to the columns'.
    const bool siempre_listado = rango.isEmpty() && !e.riesgo;
    std::vector<double>& anchos_registro = siempre_listado ? e.anchos : e.anchos_registro;
    if (!siempre_listado) anchos_registro.assign(static_cast<std::size_t>(ncol), 0.0);
    const auto crece = [&anchos_registro](int k, double a) {
        double& m = anchos_registro[static_cast<std::size_t>(k)];
        if (a > m) m = a;
    };
    // The record's key, read only for what asks the engines or the descriptions about it.
    std::optional<QVariant> clave_leida;
    const auto clave = [&]() -> const QVariant& {
        if (!clave_leida) clave_leida = c.campos_consulta > 0 ? valores.valor(0) : QVariant();
        return *clave_leida;
    };
    bool fuera = false;
    // A record straight from the statement: its cells read from what lee_fila left.
    const FilaConsulta::ValorLeido* const leidos = valores.leidos();
    const int columnas_leidas = leidos ? valores.columnas() : 0;

    using Clase = Estado::Clase;
    for (int k = 0; k < c.campos_consulta && k < static_cast<int>(e.planes.size()); ++k) {
        const ColumnaListado& col = c.columnas[static_cast<std::size_t>(k)];
        const Estado::Plan& plan = e.planes[static_cast<std::size_t>(k)];
        // A text goes into the row as the statement holds it, its width from its bytes; a number
        // or a date is formatted once while the column repeats it. Anything else, and a text
        // that would not read back the same, takes the long way below.
        if (plan.clase == Clase::Texto || plan.clase == Clase::Memo || plan.clase == Clase::CodigoPostal) {
            const char* utf8 = nullptr;
            int largo = 0;
            qint64 entero = 0;
            double doble = 0;
            const FilaConsulta::Clase cl =
                !leidos                   ? valores.celda(k, entero, doble, utf8, largo)
                : k < columnas_leidas ? clase_leida(leidos[k], entero, doble, utf8, largo)
                                          : FilaConsulta::Nulo;
            if (plan.clase == Clase::Texto && (cl == FilaConsulta::Nulo || (cl == FilaConsulta::Texto && largo == 0))) {
                // An empty cell asks only the margin, and holds nothing: the row's cells left
                // unwritten read empty.
                crece(k, MargenColumna);
                continue;
            }
            if (plan.clase == Clase::Texto && cl == FilaConsulta::Texto) {
                double ancho_texto = 0;
                if (e.ancho_utf8_sencillo(k, utf8, largo, ancho_texto)) {
                    b.pon(0, k, utf8, static_cast<std::size_t>(largo));
                    crece(k, ancho_texto);
                    continue;
                }
            } else if (plan.clase == Clase::Texto && cl != FilaConsulta::Otro) {
                quint64 bits = static_cast<quint64>(entero);
                if (cl == FilaConsulta::Doble) std::memcpy(&bits, &doble, sizeof bits);
                Estado::NumeroFormateado& u = e.numeros[static_cast<std::size_t>(k)];
                if ((u.clase != cl || u.bits != bits) && cl == FilaConsulta::Entero) {
                    // A whole number shows as its digits (formatea's own form): written straight,
                    // each code of a list being a new one.
                    char cifras[24];
                    const std::uint64_t m =
                        entero < 0 ? 0 - static_cast<std::uint64_t>(entero) : static_cast<std::uint64_t>(entero);
                    const char* const fin = std::to_chars(cifras, cifras + sizeof cifras, m).ptr;
                    u.clase = cl;
                    u.bits = bits;
                    u.utf8.clear();
                    if (entero < 0) u.utf8.push_back('-');
                    u.utf8.append(cifras, static_cast<std::size_t>(fin - cifras));
                    u.sencillo = true;
                } else if (u.clase != cl || u.bits != bits) {
                    const QString t = cl == FilaConsulta::Doble ? formatea(QVariant(doble))
                                                                : formatea(QVariant(QDate::fromJulianDay(entero)));
                    u.clase = cl;
                    u.bits = bits;
                    u.utf8.resize(static_cast<std::size_t>(t.size()) * 3);
                    u.utf8.resize(static_cast<std::size_t>(informes::escribe_utf8(t, u.utf8.data()) - u.utf8.data()));
                    u.sencillo = utf8_sencillo(u.utf8.data(), static_cast<int>(u.utf8.size()));
                }
                b.pon(0, k, u.utf8.data(), u.utf8.size());
                const int n = static_cast<int>(u.utf8.size());
                crece(k, u.sencillo ? e.ancho_en_utf8(k, u.utf8.data(), n)
                                    : e.ancho_en(k, QString::fromUtf8(u.utf8.data(), n)));
                continue;
            } else if (plan.clase == Clase::Memo && cl == FilaConsulta::Texto && utf8_sencillo(utf8, largo)) {
                // trocea_memo on the bytes: every letter here is one UTF-16 unit.
                const char* resto = utf8;
                const char* const fin = utf8 + largo;
                for (int i = 0;; ++i) {
                    const char* q = resto;
                    const char* blanco = nullptr;
                    const auto tramo = static_cast<std::size_t>(std::min<std::ptrdiff_t>(LargoMemo, fin - resto));
                    if (ascii(resto, tramo)) {
                        // A piece of ASCII: its letters are its bytes.
                        q = resto + tramo;
                        if (const void* u = memrchr(resto, ' ', tramo)) blanco = static_cast<const char*>(u) + 1;
                    } else {
                        for (int letras = 0; q < fin && letras < LargoMemo; ++letras) {
                            const auto ch = static_cast<unsigned char>(*q);
                            if (ch == ' ') blanco = q + 1;
                            q += ch < 0x80 ? 1 : ch < 0xE0 ? 2 : 3;
                        }
                    }
                    if (q >= fin) {
                        b.pon(i, k, resto, static_cast<std::size_t>(fin - resto));
                        break;
                    }
                    const char* corte = blanco ? blanco : q;
                    b.pon(i, k, resto, static_cast<std::size_t>(corte - resto));
                    resto = corte;
                }
                continue;
            } else if (plan.clase == Clase::CodigoPostal &&
                       ((cl == FilaConsulta::Texto && largo > 0 && largo <= 18 &&
                         std::all_of(utf8, utf8 + largo, [](char ch) { return ch >= '0' && ch <= '9'; })) ||
                        cl == FilaConsulta::Entero)) {
                // cinco_digitos of digits alone or of a whole number: the number, to five digits at
                // least.
                qint64 n = entero;
                if (cl == FilaConsulta::Texto) {
                    n = 0;
                    for (int i = 0; i < largo; ++i) n = n * 10 + (utf8[i] - '0');
                }
                char cifras[24], texto_cp[32];
                const std::uint64_t m = n < 0 ? 0 - static_cast<std::uint64_t>(n) : static_cast<std::uint64_t>(n);
                const int largo_n = static_cast<int>(std::to_chars(cifras, cifras + sizeof cifras, m).ptr - cifras);
                int q = 0;
                if (n < 0) texto_cp[q++] = '-';
                for (int i = largo_n; i < 5; ++i) texto_cp[q++] = '0';
                std::memcpy(texto_cp + q, cifras, static_cast<std::size_t>(largo_n));
                q += largo_n;
                b.pon(0, k, texto_cp, static_cast<std::size_t>(q));
                crece(k, e.ancho_en_utf8(k, texto_cp, q));
                continue;
            }
        }
        const QVariant v = valores.valor(k);
        QString texto;
        bool crecer = true;
        switch (plan.clase) {
        case Clase::Suma:
            if (const auto* f = e.formateado(k, v)) {
                texto = f->texto;
                sumas[static_cast<std::size_t>(k)] = f->numero;
            } else {
                texto = formatea(v, col.cantidad ? formato::Cantidades : moneda);
                sumas[static_cast<std::size_t>(k)] = a_doble(texto);
                e.recuerda(k, v, texto, sumas[static_cast<std::size_t>(k)]);
            }
            break;
        case Clase::Detalle: {
            const Busqueda* b = plan.busqueda;
            crecer = false;
            if (plan.cp_proveedor) {
                const QString cp = fuente.descripcion(QString::fromUtf8(b->tabla), v, QString::fromUtf8(b->campo), false, false);
                texto = cp.isEmpty() ? QString() : cinco_digitos(cp);
            } else {
                texto = fuente.descripcion(QString::fromUtf8(b->tabla), v, QString::fromUtf8(b->campo), false, true);
            }
            break;
        }
        case Clase::ProveedorNif:
            texto = fuente.descripcion(QStringLiteral("Proveedores"), v, QStringLiteral("Razon Social"), false, true) +
                    QStringLiteral(".NIF:") +
                    fuente.descripcion(QStringLiteral("Proveedores"), v, QStringLiteral("NIF"), false, false);
            break;
        case Clase::Busqueda:
            texto = fuente.descripcion(QString::fromUtf8(plan.busqueda->tabla), v, QString::fromUtf8(plan.busqueda->campo),
                                       true, true);
            break;
        case Clase::CodigoPostal: texto = v.isNull() ? QString() : cinco_digitos(v); break;
        case Clase::Hora:
            texto = v.isNull() ? QString()
                    : v.typeId() == QMetaType::QDateTime ? v.toDateTime().time().toString(QStringLiteral("HH:mm:ss"))
                    : v.typeId() == QMetaType::QTime     ? v.toTime().toString(QStringLiteral("HH:mm:ss"))
                                                         : formatea(v);
            break;
        case Clase::Moneda: texto = v.toInt() == 1 ? QStringLiteral("Pesetas") : QStringLiteral("Euros"); break;
        case Clase::Memo: {
            const QStringList trozos = trocea_memo(formatea(v));
            for (int i = 0; i < trozos.size(); ++i) b.pon(i, k, trozos[i]);
            continue;
        }
        case Clase::Texto:
            if (const auto* f = e.formateado(k, v)) {
                texto = f->texto;
            } else {
                texto = formatea(v);
                e.recuerda(k, v, texto);
            }
            break;
        }
        if (crecer) crece(k, e.ancho_en(k, texto));
        b.pon(0, k, texto);
    }

    // Document totals: one run of the engine per document.
    double valor_rango = 0;
    bool hay_rango = false;
    std::vector<std::optional<Importe>> totales;
    if (!e.pos_totales.empty() || e.rango_es_total) {
        QStringList nombres = e.nombres_totales;
        if (e.rango_es_total && !nombres.contains(rango)) nombres << rango;
        if (e.trabajo) {
            const QString t = fuente.importe_trabajo(clave().toInt());
            const std::optional<Importe> v = t.isEmpty() ? std::nullopt : lee_importe(t);
            totales.assign(static_cast<std::size_t>(nombres.size()), v);
        }
        // The book of rectifying invoices gives the period's figures: what they rectify counts
        // against it, as their receipts, their TicketBAI message and form 347 count it.
        const bool en_contra = d.modelo == 8501 && d.tabla2 == QLatin1String("Facturas Rectificativas de Venta");
        if (!e.trabajo)
            totales = en_contra ? fuente.totales_en_libro(clave().toInt(), d.tabla2, nombres)
                                : fuente.totales_documento(clave().toInt(), d.tabla2, nombres);
        totales.resize(static_cast<std::size_t>(nombres.size()));
        for (int i = 0; i < nombres.size(); ++i) {
            std::optional<Importe>& total = totales[static_cast<std::size_t>(i)];
            if (total && en_contra && !nombres[i].startsWith(QLatin1Char('%'))) total = -*total;
            const double valor = total ? total->a_doble() : 0;
            if (nombres[i] == rango) {
                valor_rango = valor;
                hay_rango = true;
            }
            if (i >= static_cast<int>(e.pos_totales.size())) continue;
            const int k = e.pos_totales[static_cast<std::size_t>(i)];
            const QString texto = total ? formatea(*total, moneda) : QString();
            b.pon(0, k, texto);
            crece(k, e.ancho_en(k, texto));
            // The sums row adds the figures its rows show: the unrounded ones could sum to a cent
            // more or less than the column.
            sumas[static_cast<std::size_t>(k)] = total ? total->redondeado(decimales_formato(moneda)).a_doble() : 0;
        }
        if (hay_rango && (cota_entera(fila3.desde) > valor_rango || cota_entera(fila3.hasta) < valor_rango))
            fuera = true;
    }

    // Calculated columns; the fourth row and the risk report read their value even when it is
    // not listed.
    QHash<QString, QString> calculados;
    auto calcula = [&](const QString& nombre) -> const QString& {
        auto it = calculados.find(nombre);
        if (it == calculados.end()) it = calculados.insert(nombre, fuente.campo_calculado(d.Tabla, clave(), nombre));
        return *it;
    };
    double ranking_valor = 0;
    if (!fuera) {
        for (int k : e.pos_calculados) {
            const ColumnaListado& col = c.columnas[static_cast<std::size_t>(k)];
            const QString& bruto = calcula(col.nombre);
            QString texto;
            if (col.tipo_calculado == QLatin1String("importe") || col.tipo_calculado == QLatin1String("apoyo")) {
                const double valor = a_doble(bruto);
                texto = bruto.isEmpty() ? QString() : formatea(valor, moneda);
                if (!bruto.isEmpty() && (d.modelo == 8902 || d.modelo == 8903) &&
                    col.nombre == QLatin1String("Importe Total Facturas")) {
                    texto = QString::asprintf("%012.2f", redondea(valor, 2));
                    texto.replace(QLatin1Char('.'), QLatin1Char(','));
                }
                sumas[static_cast<std::size_t>(k)] = redondea(valor, decimales_formato(moneda));
            } else {
                texto = bruto;
            }
            b.pon(0, k, texto);
            crece(k, e.ancho_en(k, texto));
        }
        if (!rango.isEmpty() && !e.rango_es_total && d.calculados.contains(rango)) {
            const QString& bruto = calcula(rango);
            if (tipo_calculado(rango) == QLatin1String("fecha")) {
                const auto f = cota_fecha(bruto);
                const auto a = cota_fecha(fila3.desde);
                const auto b = cota_fecha(fila3.hasta);
                if (*f < *a || *f > *b) fuera = true;
            } else {
                const double valor = a_doble(bruto);
                if (cota_entera(fila3.desde) > valor || cota_entera(fila3.hasta) < valor) fuera = true;
            }
        }
        if (!fuera && e.riesgo) {
            const double saldo = a_doble(calcula(QStringLiteral("Saldo Actual")));
            const double limite = a_doble(fuente.descripcion(d.Tabla, clave(), QStringLiteral("Riesgo"), false, false));
            if (saldo <= limite) fuera = true;
        }
        if (!e.ranking.isEmpty()) ranking_valor = a_doble(calcula(e.ranking));
    }

    if (fuera) return;
    for (int k : e.con_suma) e.sumas[static_cast<std::size_t>(k)] += sumas[static_cast<std::size_t>(k)];
    if (!siempre_listado)
        for (int k = 0; k < ncol; ++k)
            e.anchos[static_cast<std::size_t>(k)] =
                std::max(e.anchos[static_cast<std::size_t>(k)], anchos_registro[static_cast<std::size_t>(k)]);
    ++e.listados;
    const int registro = e.registro++;
    if (!e.ranking.isEmpty()) {
        std::vector<Estado::FilaGuardada> guardadas(static_cast<std::size_t>(b.filas));
        for (int i = 0; i < b.filas; ++i) {
            b.guarda(i, guardadas[static_cast<std::size_t>(i)].datos, guardadas[static_cast<std::size_t>(i)].celdas);
            guardadas[static_cast<std::size_t>(i)].registro = registro;
        }
        e.ranking_filas.emplace_back(ranking_valor, std::move(guardadas));
        return;
    }
    for (int i = 0; i < b.filas; ++i)
        salida.fila(b.bytes.data(), b.de_fila(i), b.hasta[static_cast<std::size_t>(i)], ClaseFila::Datos, registro,
                    b.desde(i));
}

void RellenoListado::cierra(std::vector<FilaListado>& salida) {
    SalidaLista lista(salida, e_->ncol);
    cierra_en(lista);
}

int RellenoListado::cierra(informes::ModeloInforme& modelo) {
    SalidaRejilla rejilla(modelo);
    cierra_en(rejilla);
    return rejilla.cierre;
}

void RellenoListado::cierra_en(Salida& salida) {
    Estado& e = *e_;
    // The rankings list the best first; a record keeps its memo rows together.
    std::stable_sort(e.ranking_filas.begin(), e.ranking_filas.end(),
                     [](const auto& a, const auto& b) { return a.first > b.first; });
    for (auto& [valor, filas] : e.ranking_filas)
        for (const Estado::FilaGuardada& f : filas)
            salida.fila(f.datos.data(), f.celdas.data(), static_cast<int>(f.celdas.size()), ClaseFila::Datos, f.registro);
    e.ranking_filas.clear();
    bool hay_suma = false;
    for (const ColumnaListado& col : e.c.columnas) hay_suma = hay_suma || col.suma;
    if (e.d.sumas && hay_suma) {
        QStringList guiones(e.ncol, QString()), totales(e.ncol, QString());
        for (int k = 0; k < e.ncol; ++k) {
            const ColumnaListado& col = e.c.columnas[static_cast<std::size_t>(k)];
            if (!col.suma) continue;
            guiones[k] = Guiones;
            e.anchos[static_cast<std::size_t>(k)] = std::max(e.anchos[static_cast<std::size_t>(k)], e.ancho(Guiones));
            totales[k] = formatea(e.sumas[static_cast<std::size_t>(k)], col.cantidad ? formato::Cantidades : e.moneda);
        }
        Estado::Borrador& b = e.borrador;
        for (const QStringList* fila : {&guiones, &totales}) {
            b.empieza();
            b.fila(0);
            for (int k = 0; k < e.ncol; ++k) b.pon(0, k, (*fila)[k]);
            salida.fila(b.bytes.data(), b.de_fila(0), b.hasta[0],
                        fila == &guiones ? ClaseFila::Guiones : ClaseFila::Sumas, -1, b.desde(0));
        }
    }
}

ResultadoListado rellena_listado(const DefinicionListado& d, const ConsultaListado& c, Recordset& rs,
                                 FuenteValores& fuente, const QFont& fuente_texto,
                                 const std::function<void(int)>& progreso) {
    RellenoListado relleno(d, c, fuente, fuente_texto);
    ResultadoListado r;
    long leidos = 0;
    const long total = rs.RecordCount();
    if (!rs.Eof() || !rs.Bof()) rs.MoveFirst();
    std::vector<QVariant> valores(static_cast<std::size_t>(c.campos_consulta));
    while (!rs.Eof()) {
        ++leidos;
        if (progreso && total > 0) progreso(static_cast<int>(leidos * 100 / total));
        for (int k = 0; k < c.campos_consulta; ++k) valores[static_cast<std::size_t>(k)] = rs.valor(k);
        relleno.agrega(valores, r.filas);
        rs.MoveNext();
    }
    relleno.cierra(r.filas);
    r.sumas = relleno.sumas();
    r.anchos = relleno.anchos();
    r.listados = relleno.listados();
    r.contador = relleno.contador();
    return r;
}

// The ids read on a worker. A failure there (the file cannot be opened a second time, the query
// fails) is not the listing's: the ids are then read in place, where a real fault shows.
struct LecturaListado::Fondo {
    std::future<std::vector<qint64>> ids;
    std::atomic<bool> parar{false};
    bool fallo = false;
};

LecturaListado::LecturaListado(BaseDatos& bd, const ConsultaListado& c) : bd_(bd) {
    if (c.sql_claves.isEmpty()) throw ErrorTarnex(errores::ErrorBaseDatos, QStringLiteral("No se ha podido abrir la consulta"));
    sql_filas_ = c.sql_filas;
    sql_claves_ = c.sql_claves;
    sql_primeras_ = c.sql_primeras;
    sql_tramo_ = c.sql_tramo;
    sql_siguientes_ = c.sql_siguientes;
    valores_ = c.valores;
}

LecturaListado::~LecturaListado() {
    if (fondo_ && fondo_->ids.valid()) {
        fondo_->parar = true;
        fondo_->ids.wait();
    }
}

void LecturaListado::claves_en_fondo() {
    if (fondo_ || claves_ || bd_.nivel_transaccion() > 0) return;
    fondo_ = std::make_unique<Fondo>();
    Fondo* f = fondo_.get();
    f->ids = std::async(std::launch::async, [f, fichero = bd_.Name(), sql = sql_claves_, valores = valores_] {
        avisa_vigia_ejecucion();
        std::vector<qint64> ids;
        try {
            // The worker's own connection, closed when it ends on this thread.
            std::shared_ptr<BaseDatos> bd = BaseDatos::abre(fichero, true);
            bd->interrumpe_si([f] { return f->parar.load(); });
            bd->recorre_consulta(sql, valores, [&ids](std::vector<QVariant>& fila) { ids.push_back(fila[0].toLongLong()); });
        } catch (...) {
            f->fallo = true;
            ids.clear();
        }
        return ids;
    });
}

bool LecturaListado::claves_en_camino() const {
    return fondo_ && fondo_->ids.valid() && fondo_->ids.wait_for(std::chrono::seconds(0)) != std::future_status::ready;
}

bool LecturaListado::esperando_claves() const { return claves_en_camino() && !sigue_sin_claves(); }

// While the worker reads the ids, a listing sorted by the table's key reads on after its last
// record, rather than wait: the wait was most of a slice on a big table.
bool LecturaListado::sigue_sin_claves() const {
    return !claves_ && pagina_ && !sin_siguientes_ && !sql_siguientes_.isEmpty() && !primeras_.empty() &&
           claves_en_camino();
}

void LecturaListado::lee_claves() {
    if (fondo_ && fondo_->ids.valid()) {
        std::vector<qint64> ids = fondo_->ids.get();
        if (!fondo_->fallo) return toma_claves(std::move(ids));
    }
    std::vector<qint64> ids;
    bd_.recorre_consulta(sql_claves_, valores_, [&ids](std::vector<QVariant>& f) { ids.push_back(f[0].toLongLong()); });
    toma_claves(std::move(ids));
}

void LecturaListado::toma_claves(std::vector<qint64> ids) {
    ids_ = std::move(ids);
    claves_ = true;
    // The first page was the head of the same order: the batches go on after it. Should the file
    // have changed in between, every id from the first that differs is read, and those already
    // handed are left out there.
    std::size_t iguales = 0;
    while (iguales < primeras_.size() && iguales < ids_.size() && ids_[iguales] == primeras_[iguales]) ++iguales;
    siguiente_ = static_cast<long>(iguales);
    if (iguales == primeras_.size()) {
        primeras_.clear();
    } else {
        primeras_ordenadas_ = primeras_;
        std::sort(primeras_ordenadas_.begin(), primeras_ordenadas_.end());
    }
}

void LecturaListado::lee_pagina(const QString& sql, const QVariantList& valores,
                                const std::function<void(const ValoresRegistro&)>& registro) {
    recorre_consulta_directa(bd_, sql, valores, [&](const FilaConsulta& f) {
        // The row's columns read at once, its id the last of them.
        const ValoresFila v(f, fila_leida_);
        const FilaConsulta::ValorLeido& ultima = fila_leida_.back();
        primeras_.push_back(ultima.clase == FilaConsulta::Entero ? ultima.entero : f.valor(f.columnas() - 1).toLongLong());
        ++leidos_;
        try {
            registro(v);
        } catch (...) {
            // Not handed: it comes again with the records read by id.
            primeras_.pop_back();
            --leidos_;
            throw;
        }
    });
}

void LecturaListado::lee(int n, const std::function<void(const std::vector<QVariant>&)>& registro) {
    std::vector<QVariant> f;
    lee(n, [&](const ValoresRegistro& v) {
        f.resize(static_cast<std::size_t>(v.columnas()));
        for (int k = 0; k < v.columnas(); ++k) f[static_cast<std::size_t>(k)] = v.valor(k);
        registro(f);
    });
}

void LecturaListado::lee(int n, const std::function<void(const ValoresRegistro&)>& registro) {
    // Every row of the statements ends with its row id.
    const auto id = [](const FilaConsulta& f) { return f.valor(f.columnas() - 1).toLongLong(); };
    if (!pagina_) {
        pagina_ = true;
        if (!sql_primeras_.isEmpty()) {
            try {
                lee_pagina(sql_primeras_ + QString::number(std::max(1, n)), valores_, registro);
            } catch (...) {
                // Its first record not handed (its calculated fields wait for a read on a worker),
                // the page is read again next time: with no record of it in hand, the listing
                // could only go on by waiting here for the ids.
                if (primeras_.empty()) pagina_ = false;
                throw;
            }
            return;
        }
    }
    if (!claves_) {
        if (sigue_sin_claves()) {
            const std::size_t antes = primeras_.size();
            QVariantList valores = valores_;
            valores << primeras_.back() << std::max(1, n);
            lee_pagina(sql_siguientes_, valores, registro);
            // Fewer than asked: the end, or the last record gone meanwhile; the ids tell the rest.
            if (primeras_.size() - antes < static_cast<std::size_t>(std::max(1, n))) sin_siguientes_ = true;
            return;
        }
        lee_claves();
        return;
    }
    const long hasta = std::min<long>(static_cast<long>(ids_.size()), siguiente_ + std::max(1, n));
    if (siguiente_ >= hasta) return;
    std::vector<long> indice;  // each record's place in the ids
    std::vector<qint64> lote;
    for (long i = siguiente_; i < hasta; ++i) {
        const qint64 id = ids_[static_cast<std::size_t>(i)];
        if (!primeras_.empty() && std::binary_search(primeras_ordenadas_.begin(), primeras_ordenadas_.end(), id)) continue;
        indice.push_back(i);
        lote.push_back(id);
    }
    siguiente_ = hasta;
    const int en_lote = static_cast<int>(lote.size());
    if (en_lote == 0) return;
    // Ids that run one after another (a table listed in the order its records were made) are
    // read as a range, in id order, which is theirs: a walk of the table rather than a search of
    // it for every id.
    bool seguidos = !sql_tramo_.isEmpty() && lote.back() - lote.front() == en_lote - 1;
    for (int i = 1; seguidos && i < en_lote; ++i) seguidos = lote[static_cast<std::size_t>(i)] == lote.front() + i;
    QHash<qint64, int> posicion;
    QByteArray json;
    if (!seguidos) {
        json = "[";
        for (int i = 0; i < en_lote; ++i) {
            posicion.insert(lote[static_cast<std::size_t>(i)], i);
            if (i > 0) json += ',';
            json += QByteArray::number(lote[static_cast<std::size_t>(i)]);
        }
        json += ']';
    }
    // The record's place in the batch; -1 for one outside it.
    const auto lugar = [&](qint64 id) -> int {
        if (seguidos) return id >= lote.front() && id <= lote.back() ? static_cast<int>(id - lote.front()) : -1;
        const auto it = posicion.constFind(id);
        return it == posicion.constEnd() ? -1 : *it;
    };
    // The records come in the batch's order and go on as they come. Should one come out of that
    // order, or one be missing (gone since the ids were read), the records after it wait for
    // their turn, their values taken out of the statement.
    int turno = 0;
    std::vector<std::vector<QVariant>> esperan;
    // A record whose handling throws is not handed: the next call starts again from it.
    auto entrega_en = [&](const ValoresRegistro& f, int lugar) {
        ++leidos_;
        try {
            registro(f);
        } catch (...) {
            --leidos_;
            siguiente_ = indice[static_cast<std::size_t>(lugar)];
            throw;
        }
    };
    auto entrega = [&](const ValoresRegistro& f) {
        entrega_en(f, turno);
        ++turno;
    };
    auto entrega_esperan = [&] {
        while (turno < static_cast<int>(esperan.size()) && !esperan[static_cast<std::size_t>(turno)].empty()) {
            const std::vector<QVariant> f = std::move(esperan[static_cast<std::size_t>(turno)]);
            entrega(ValoresLista(f));
        }
    };
    const QVariantList valores = seguidos ? QVariantList{lote.front(), lote.back()} : QVariantList{QString::fromLatin1(json)};
    recorre_consulta_directa(bd_, seguidos ? sql_tramo_ : sql_filas_, valores, [&](const FilaConsulta& f) {
        // The row's columns read at once, its id the last of them.
        const ValoresFila v(f, fila_leida_);
        const FilaConsulta::ValorLeido& ultima = fila_leida_.back();
        const int sitio = lugar(ultima.clase == FilaConsulta::Entero ? ultima.entero : id(f));
        if (sitio < turno) return;
        if (sitio == turno) {
            entrega(v);
            entrega_esperan();
            return;
        }
        if (esperan.empty()) esperan.resize(static_cast<std::size_t>(en_lote));
        std::vector<QVariant>& guardada = esperan[static_cast<std::size_t>(sitio)];
        guardada.resize(static_cast<std::size_t>(v.columnas()));
        for (int k = 0; k < v.columnas(); ++k) guardada[static_cast<std::size_t>(k)] = v.valor(k);
    });
    for (std::size_t i = 0; i < esperan.size(); ++i)
        if (!esperan[i].empty()) entrega_en(ValoresLista(esperan[i]), static_cast<int>(i));
}

ResultadoListado ejecuta_listado(const DefinicionListado& d, BaseDatos& bd, FuenteValores& fuente,
                                 ConsultaListado& consulta, const QFont& fuente_texto,
                                 const std::function<void(int)>& progreso) {
    consulta = construye_consulta(d, bd.definicion_tabla(d.Tabla));
    // Every computed cell reads the file: one lock for the whole run, and what the engines ask of
    // every record alike is read once.
    TransaccionLectura lectura(bd);
    MemoriaCalculos memoria;
    memoria.totales_en_bloque(true);
    auto rs = AbrirRecordset(bd, consulta.sql, 2, consulta.valores);
    if (!rs) throw ErrorTarnex(errores::ErrorBaseDatos, QStringLiteral("No se ha podido abrir la consulta"));
    return rellena_listado(d, consulta, *rs, fuente, fuente_texto, progreso);
}

std::vector<std::optional<Importe>> FuenteEmpresa::totales_documento(qint32 numero, const QString& tipo,
                                                                     const QStringList& nombres) {
    // The zero rate's base is asked with the free-slot marker set.
    const bool base_cero = nombres.contains(QStringLiteral("Base 0%"));
    if (base_cero) estado().MarcaTipoVacio = MarcaTipoVacio;
    std::vector<std::optional<Importe>> r;
    try {
        const AmbitoEmpresa ambito;
        const TotalesDocumento t = calcula_totales_documento(numero, tipo, false, ambito);
        for (const QString& n : nombres) r.push_back(importe_nombrado(t, n));
    } catch (...) {
        estado().MarcaTipoVacio = 0;
        throw;
    }
    estado().MarcaTipoVacio = 0;
    return r;
}

std::vector<std::optional<Importe>> FuenteEmpresa::totales_en_libro(qint32 numero, const QString& tipo,
                                                                    const QStringList& nombres) {
    const ClaseDocumento* clase = clase_documento(tipo);
    const AmbitoEmpresa ambito;
    const std::optional<CifrasVigentes> sustituida =
        clase && clase->rectificativa ? sustituida_por(ambito, *clase, numero) : std::nullopt;
    if (!sustituida) return totales_documento(numero, tipo, nombres);
    const bool base_cero = nombres.contains(QStringLiteral("Base 0%"));
    if (base_cero) estado().MarcaTipoVacio = MarcaTipoVacio;
    std::vector<std::optional<Importe>> r;
    try {
        for (const QString& n : nombres) {
            // A percentage is no amount to take the difference of: the substitution's own.
            if (n.startsWith(QLatin1Char('%'))) {
                r.push_back(importe_nombrado(calcula_totales_documento(numero, tipo, false, ambito), n));
                continue;
            }
            bool hay = true;
            const Importe v = sustituida->efecto(numero, [&](const TotalesDocumento& t) {
                const std::optional<Importe> x = importe_nombrado(t, n);
                if (!x) hay = false;
                return x.value_or(Importe());
            });
            r.push_back(hay ? std::optional<Importe>(v) : std::nullopt);
        }
    } catch (...) {
        estado().MarcaTipoVacio = 0;
        throw;
    }
    estado().MarcaTipoVacio = 0;
    return r;
}

QString FuenteEmpresa::importe_trabajo(qint32 numero) {
    const AmbitoEmpresa ambito;
    return tarnex::importe_trabajo_en_moneda(numero, QStringLiteral("Partes de Trabajo"), ambito);
}

QString FuenteEmpresa::campo_calculado(const QString& tabla, const QVariant& clave, const QString& nombre) {
    return tarnex::campo_calculado(tabla, clave, nombre);
}

QString FuenteEmpresa::descripcion(const QString& tabla, const QVariant& clave, const QString& campo, bool con_codigo,
                                   bool marca) {
    const QString k = tabla + QChar(0x1F) + clave.toString() + QChar(0x1F) + campo + QChar(0x1F) +
                      QChar(con_codigo ? '1' : '0') + QChar(marca ? '1' : '0');
    auto it = descripciones_.constFind(k);
    if (it != descripciones_.constEnd()) return *it;
    const QString t = descripcion_codigo(tabla, clave, campo, con_codigo, marca);
    descripciones_.insert(k, t);
    return t;
}

}  // namespace tarnex::listados
