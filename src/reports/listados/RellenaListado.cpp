#include "reports/listados/RellenaListado.h"

#include "reports/listados/Nombres.h"

#include "core/base/EstadoPrograma.h"
#include "core/base/ErrorTarnex.h"
#include "core/data/BusquedasClave.h"
#include "core/data/ModBasedatos.h"
#include "core/data/Recordset.h"
#include "core/text/Formato.h"
#include "core/text/FormatoImporte.h"
#include "core/widgets/MedidaTexto.h"
#include "reports/listados/CalculadosListado.h"
#include "documents/totales/AmbitoEmpresa.h"
#include "documents/totales/CalculoTotales.h"
#include "documents/totales/CamposCalculados.h"
#include "documents/totales/MemoriaCalculos.h"
#include "documents/totales/TotalesNombrados.h"

#include <QDateTime>
#include <algorithm>
#include <array>
#include <atomic>
#include <chrono>
#include <future>
#include <cstring>
#include <cmath>

namespace tarnex::listados {

namespace {

constexpr int LargoMemo = 50;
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

double ancho_columna(const QString& texto, const QFont& fuente) {
    return ancho_impreso(texto, fuente) + 283.5;
}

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
    QFont fuente_texto;
    int ncol = 0;
    std::vector<double> sumas, anchos;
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
    std::vector<std::pair<double, std::vector<FilaListado>>> ranking_filas;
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
        : d(d_), c(c_), fuente(f), fuente_texto(ft) {}

    double ancho(const QString& t) {
        auto it = anchos_medidos.constFind(t);
        if (it != anchos_medidos.constEnd()) return *it;
        const double a = ancho_columna(t, fuente_texto);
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
            if (a < 0) a = ancho_impreso(QString(QChar(c)), fuente_texto);
            return a;
        }
        auto it = anchos_letra.constFind(c);
        if (it == anchos_letra.constEnd()) it = anchos_letra.insert(c, ancho_impreso(QString(QChar(c)), fuente_texto));
        return *it;
    }
    // A line's width as the sum of its letters' widths, each measured once: kerning only narrows
    // a line, so the column is never too narrow for it, and tens of thousands of distinct texts
    // are not laid out one by one.
    double ancho_letras(const QString& t) {
        double r = 0;
        for (const QChar ch : t) r += ancho_letra(ch.unicode());
        return r + 283.5;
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
                               const QFont& fuente_texto)
    : e_(std::make_unique<Estado>(d, c, fuente, fuente_texto)) {
    Estado& e = *e_;
    e.ncol = static_cast<int>(c.columnas.size());
    e.sumas.assign(static_cast<std::size_t>(e.ncol), 0.0);
    e.ultimo.assign(static_cast<std::size_t>(e.ncol), {QString(), -1.0});
    e.formateados.resize(static_cast<std::size_t>(e.ncol));
    for (const ColumnaListado& col : c.columnas)
        e.anchos.push_back(col.memo ? ancho_columna(QString(LargoMemo, QLatin1Char('X')), fuente_texto)
                                    : e.ancho(col.nombre));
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
    e.trabajo = d.Tabla == QLatin1String("Partes de Trabajo");
    // A work report's "Total" is its hours at their price, as its column shows it.
    e.rango_es_total = !e.rango.isEmpty() && ((es_total_documento(e.rango) && !d.tabla2.isEmpty()) ||
                                              (e.trabajo && e.rango == QLatin1String("Total")));
}

RellenoListado::~RellenoListado() = default;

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

void RellenoListado::agrega(const std::vector<QVariant>& valores, std::vector<FilaListado>& salida) {
    Estado& e = *e_;
    const DefinicionListado& d = e.d;
    const ConsultaListado& c = e.c;
    FuenteValores& fuente = e.fuente;
    const int ncol = e.ncol;
    const int moneda = e.moneda;
    const QString& rango = e.rango;
    const FilaSeleccion& fila3 = d.filas[3];
    std::vector<FilaListado> propias;
    auto fila = [&](int i) -> QStringList& {
        while (static_cast<int>(propias.size()) <= i) {
            FilaListado f;
            f.celdas = QStringList(ncol, QString());
            f.registro = e.registro;
            propias.push_back(std::move(f));
        }
        return propias[static_cast<std::size_t>(i)].celdas;
    };
    fila(0);
    std::vector<double> sumas(static_cast<std::size_t>(ncol), 0.0);
    std::vector<std::pair<int, double>> crece;  // column, wanted width
    crece.reserve(static_cast<std::size_t>(ncol));
    auto valor = [&](int k) -> const QVariant& {
        static const QVariant nulo;
        return k < static_cast<int>(valores.size()) ? valores[static_cast<std::size_t>(k)] : nulo;
    };
    const QVariant clave = c.campos_consulta > 0 ? valor(0) : QVariant();
    bool fuera = false;

    using Clase = Estado::Clase;
    for (int k = 0; k < c.campos_consulta && k < static_cast<int>(e.planes.size()); ++k) {
        const ColumnaListado& col = c.columnas[static_cast<std::size_t>(k)];
        const Estado::Plan& plan = e.planes[static_cast<std::size_t>(k)];
        const QVariant& v = valor(k);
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
            for (int i = 0; i < trozos.size(); ++i) fila(i)[k] = trozos[i];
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
        if (crecer) crece.push_back({k, e.ancho_en(k, texto)});
        fila(0)[k] = std::move(texto);
    }

    // Document totals: one run of the engine per document.
    double valor_rango = 0;
    bool hay_rango = false;
    std::vector<std::optional<Importe>> totales;
    if (!e.pos_totales.empty() || e.rango_es_total) {
        QStringList nombres = e.nombres_totales;
        if (e.rango_es_total && !nombres.contains(rango)) nombres << rango;
        if (e.trabajo) {
            const QString t = fuente.importe_trabajo(clave.toInt());
            const std::optional<Importe> v = t.isEmpty() ? std::nullopt : lee_importe(t);
            totales.assign(static_cast<std::size_t>(nombres.size()), v);
        } else {
            totales = fuente.totales_documento(clave.toInt(), d.tabla2, nombres);
        }
        totales.resize(static_cast<std::size_t>(nombres.size()));
        // The book of rectifying invoices gives the period's figures: what they rectify counts
        // against it, as their receipts, their TicketBAI message and form 347 count it.
        const bool en_contra = d.modelo == 8501 && d.tabla2 == QLatin1String("Facturas Rectificativas de Venta");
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
            fila(0)[k] = texto;
            crece.push_back({k, e.ancho_en(k, texto)});
            sumas[static_cast<std::size_t>(k)] = valor;
        }
        if (hay_rango && (cota_entera(fila3.desde) > valor_rango || cota_entera(fila3.hasta) < valor_rango))
            fuera = true;
    }

    // Calculated columns; the fourth row and the risk report read their value even when it is
    // not listed.
    QHash<QString, QString> calculados;
    auto calcula = [&](const QString& nombre) -> const QString& {
        auto it = calculados.find(nombre);
        if (it == calculados.end()) it = calculados.insert(nombre, fuente.campo_calculado(d.Tabla, clave, nombre));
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
                sumas[static_cast<std::size_t>(k)] = valor;
            } else {
                texto = bruto;
            }
            fila(0)[k] = texto;
            crece.push_back({k, e.ancho_en(k, texto)});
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
            const double limite = a_doble(fuente.descripcion(d.Tabla, clave, QStringLiteral("Riesgo"), false, false));
            if (saldo <= limite) fuera = true;
        }
        if (!e.ranking.isEmpty()) ranking_valor = a_doble(calcula(e.ranking));
    }

    if (fuera) return;
    for (int k = 0; k < ncol; ++k) e.sumas[static_cast<std::size_t>(k)] += sumas[static_cast<std::size_t>(k)];
    for (const auto& [k, a] : crece)
        e.anchos[static_cast<std::size_t>(k)] = std::max(e.anchos[static_cast<std::size_t>(k)], a);
    ++e.listados;
    ++e.registro;
    if (!e.ranking.isEmpty()) {
        e.ranking_filas.emplace_back(ranking_valor, std::move(propias));
        return;
    }
    for (FilaListado& f : propias) salida.push_back(std::move(f));
}

void RellenoListado::cierra(std::vector<FilaListado>& salida) {
    Estado& e = *e_;
    // The rankings list the best first; a record keeps its memo rows together.
    std::stable_sort(e.ranking_filas.begin(), e.ranking_filas.end(),
                     [](const auto& a, const auto& b) { return a.first > b.first; });
    for (auto& [valor, filas] : e.ranking_filas)
        for (FilaListado& f : filas) salida.push_back(std::move(f));
    e.ranking_filas.clear();
    bool hay_suma = false;
    for (const ColumnaListado& col : e.c.columnas) hay_suma = hay_suma || col.suma;
    if (e.d.sumas && hay_suma) {
        FilaListado guiones, totales;
        guiones.clase = ClaseFila::Guiones;
        totales.clase = ClaseFila::Sumas;
        guiones.celdas = totales.celdas = QStringList(e.ncol, QString());
        guiones.registro = totales.registro = -1;
        for (int k = 0; k < e.ncol; ++k) {
            const ColumnaListado& col = e.c.columnas[static_cast<std::size_t>(k)];
            if (!col.suma) continue;
            guiones.celdas[k] = Guiones;
            e.anchos[static_cast<std::size_t>(k)] = std::max(e.anchos[static_cast<std::size_t>(k)], e.ancho(Guiones));
            totales.celdas[k] =
                formatea(e.sumas[static_cast<std::size_t>(k)], col.cantidad ? formato::Cantidades : e.moneda);
        }
        salida.push_back(guiones);
        salida.push_back(totales);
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

bool LecturaListado::esperando_claves() const {
    return fondo_ && fondo_->ids.valid() &&
           fondo_->ids.wait_for(std::chrono::seconds(0)) != std::future_status::ready;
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
    if (iguales == primeras_.size()) primeras_.clear();
}

void LecturaListado::lee(int n, const std::function<void(const std::vector<QVariant>&)>& registro) {
    if (!pagina_) {
        pagina_ = true;
        if (!sql_primeras_.isEmpty()) {
            bd_.recorre_consulta(sql_primeras_ + QString::number(std::max(1, n)), valores_, [&](std::vector<QVariant>& f) {
                primeras_.push_back(f.back().toLongLong());
                f.pop_back();
                ++leidos_;
                try {
                    registro(f);
                } catch (...) {
                    // Not handed: it comes again with the records read by id.
                    primeras_.pop_back();
                    --leidos_;
                    throw;
                }
            });
            return;
        }
    }
    if (!claves_) {
        lee_claves();
        return;
    }
    const long hasta = std::min<long>(static_cast<long>(ids_.size()), siguiente_ + std::max(1, n));
    if (siguiente_ >= hasta) return;
    QByteArray json = "[";
    QHash<qint64, int> posicion;
    std::vector<long> indice;  // each record's place in the ids
    int en_lote = 0;
    for (long i = siguiente_; i < hasta; ++i) {
        const qint64 id = ids_[static_cast<std::size_t>(i)];
        if (std::find(primeras_.begin(), primeras_.end(), id) != primeras_.end()) continue;
        posicion.insert(id, en_lote++);
        indice.push_back(i);
        if (json.size() > 1) json += ',';
        json += QByteArray::number(id);
    }
    json += ']';
    siguiente_ = hasta;
    if (en_lote == 0) return;
    // The records come in the batch's order and go on as they come. Should one come out of that
    // order, or one be missing (gone since the ids were read), the records after it wait for
    // their turn.
    int turno = 0;
    std::vector<std::vector<QVariant>> esperan;
    // A record whose handling throws is not handed: the next call starts again from it.
    auto entrega_en = [&](const std::vector<QVariant>& f, int lugar) {
        ++leidos_;
        try {
            registro(f);
        } catch (...) {
            --leidos_;
            siguiente_ = indice[static_cast<std::size_t>(lugar)];
            throw;
        }
    };
    auto entrega = [&](const std::vector<QVariant>& f) {
        entrega_en(f, turno);
        ++turno;
    };
    auto entrega_esperan = [&] {
        while (turno < static_cast<int>(esperan.size()) && !esperan[static_cast<std::size_t>(turno)].empty()) {
            std::vector<QVariant> f = std::move(esperan[static_cast<std::size_t>(turno)]);
            entrega(f);
        }
    };
    bd_.recorre_consulta(sql_filas_, {QString::fromLatin1(json)}, [&](std::vector<QVariant>& f) {
        const auto it = posicion.constFind(f.back().toLongLong());
        if (it == posicion.constEnd() || *it < turno) return;
        f.pop_back();
        if (*it == turno) {
            entrega(f);
            entrega_esperan();
            return;
        }
        if (esperan.empty()) esperan.resize(static_cast<std::size_t>(en_lote));
        esperan[static_cast<std::size_t>(*it)] = std::move(f);
    });
    for (std::size_t i = 0; i < esperan.size(); ++i)
        if (!esperan[i].empty()) entrega_en(esperan[i], static_cast<int>(i));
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
