#include "core/data/FilasPreparadas.h"

#include "core/data/BaseDatos.h"
#include "core/data/ConexionSqlite.h"
#include "core/base/TiposValor.h"

#include <QStringView>
#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>
#include <functional>
#include <limits>
#include <unordered_map>

namespace tarnex {

using detalle::Conexion;
using detalle::Sentencia;

bool tabla_tiene_campo(BaseDatos& bd, const QString& tabla, const QString& campo) {
    const auto d = bd.conexion()->definicion(tabla);
    return d && d->posicion_campo(campo) >= 0;
}

const std::vector<int>& posiciones_campos(BaseDatos& bd, const QString& tabla, const QString& clave,
                                          const std::function<QStringList()>& campos) {
    struct Posiciones {
        std::vector<QString>
            campos_tabla;  // the fields of the definition they were worked out from
        std::vector<int> posiciones;
        // That definition itself, held: while the connection gives the same one, its fields are
        // the same without comparing them.
        std::shared_ptr<const DefTabla> def;
    };
    // By table and list, without a text made of both: every invoice of a run asks for several.
    struct Clave {
        std::size_t operator()(const std::pair<QString, QString>& k) const noexcept {
            return qHash(k.first) ^ (qHash(k.second) * 0x9E3779B97F4A7C15ull);
        }
    };
    thread_local std::unordered_map<std::pair<QString, QString>, Posiciones, Clave> hechas;
    thread_local std::vector<int> ninguna;
    // The connection's own definition, not a copy of it.
    const auto def = bd.conexion()->definicion(tabla);
    if (!def) {  // no such table: it has none of them
        ninguna.assign(static_cast<std::size_t>(campos().size()), -1);
        return ninguna;
    }
    Posiciones& p = hechas[{tabla, clave}];
    if (p.def == def && !p.posiciones.empty()) return p.posiciones;
    bool igual = p.campos_tabla.size() == def->Campos.size() && !p.posiciones.empty();
    for (std::size_t i = 0; igual && i < def->Campos.size(); ++i)
        igual = p.campos_tabla[i] == def->Campos[i].Nombre;
    if (igual) {
        p.def = def;
        return p.posiciones;
    }
    p.def = def;
    p.campos_tabla.clear();
    for (const DefCampo& c : def->Campos) p.campos_tabla.push_back(c.Nombre);
    p.posiciones.clear();
    for (const QString& c : campos()) p.posiciones.push_back(def->posicion_campo(c));
    return p.posiciones;
}

MarcaEscrituras::MarcaEscrituras(BaseDatos& bd) {
    const auto& c = bd.conexion();
    c_ = c;
    id_ = c.get();
    // Every row written, by a statement or a trigger of this connection, counts.
    cambios_ = sqlite3_total_changes64(c->h());
    generacion_ = c->generacion_esquema();
    // An undone transaction takes its rows back without moving the count of changes.
    deshechas_ = c->deshechas();
}

bool MarcaEscrituras::misma(const MarcaEscrituras& o) const {
    const auto a = c_.lock(), b = o.c_.lock();
    return a && a == b && id_ == o.id_ && cambios_ == o.cambios_ && generacion_ == o.generacion_ &&
           deshechas_ == o.deshechas_;
}

bool escribe_en_exclusiva(BaseDatos& bd) {
    const auto& c = bd.conexion();
    return c->h() && sqlite3_txn_state(c->h(), "main") == SQLITE_TXN_WRITE;
}

qint64 version_datos_ajena(BaseDatos& bd) {
    static const QString sql = QStringLiteral("PRAGMA data_version");
    Sentencia s(*bd.conexion(), sql);
    return s.paso() ? s.entero(0) : -1;
}

namespace {

// A statement of the layer read forward, each column typed as a recordset types it.
struct Lectura {
    // `con_agregados`: the result may hold an aggregate of one column, typed as that column.
    Lectura(BaseDatos& bd, const QString& sql, const QVariantList& parametros, bool con_agregados = true)
        : c(bd.conexion()), s(*c, sql, bd.SoloLectura()) {
        s.enlaza_libres(parametros);
        tipos = &s.tipos(con_agregados ? sql : QString());
    }
    void fila(std::vector<QVariant>& valores, int desde = 0) const {
        const auto& t = *tipos;
        valores.resize(t.size() - static_cast<std::size_t>(desde));
        for (std::size_t i = static_cast<std::size_t>(desde); i < t.size(); ++i)
            valores[i - static_cast<std::size_t>(desde)] = s.valor(static_cast<int>(i), t[i].tipo);
    }
    std::shared_ptr<Conexion> c;
    Sentencia s;
    const std::vector<detalle::TipoColumna>* tipos = nullptr;  // kept with the statement
};

}  // namespace

FilasLeidas lee_filas(BaseDatos& bd, const QString& sql, const QVariantList& parametros) {
    FilasLeidas r;
    Lectura l(bd, sql, parametros);
    r.columnas = l.s.nombres();
    while (l.s.paso()) {
        r.filas.emplace_back();
        l.fila(r.filas.back());
    }
    return r;
}

std::vector<QVariant> ejecuta_devolviendo(BaseDatos& bd, const QString& sql, const QVariantList& parametros) {
    if (bd.SoloLectura()) throw detalle::error_solo_lectura(bd.Name());
    Sentencia s(*bd.conexion(), sql, bd.SoloLectura());
    s.enlaza_libres(parametros);
    std::vector<QVariant> r;
    if (s.paso()) {
        for (int i = 0; i < s.columnas(); ++i) r.push_back(s.valor(i));
        s.ejecuta();
    }
    return r;
}

namespace {

// A whole number against a real, exactly.
int compara_entero_real(qint64 i, double r) {
    if (r < -9223372036854775808.0) return 1;
    if (r >= 9223372036854775808.0) return -1;
    const auto y = static_cast<qint64>(r);
    if (i != y) return i < y ? -1 : 1;
    const double x = static_cast<double>(i);
    return x < r ? -1 : (x > r ? 1 : 0);
}

}  // namespace

int compara_orden(const ValorOrden& a, const ValorOrden& b) {
    if (a.rango != b.rango) return a.rango < b.rango ? -1 : 1;
    switch (a.rango) {
        case 1:
            if (a.entero && b.entero) return a.i < b.i ? -1 : (a.i > b.i ? 1 : 0);
            if (!a.entero && !b.entero) return a.r < b.r ? -1 : (a.r > b.r ? 1 : 0);
            return a.entero ? compara_entero_real(a.i, b.r) : -compara_entero_real(b.i, a.r);
        case 2:
        case 3: {
            const int c = a.bytes.compare(b.bytes);
            return c < 0 ? -1 : (c > 0 ? 1 : 0);
        }
        default: return 0;
    }
}

bool orden_binario(BaseDatos& bd, const QString& tabla, const QString& campo) {
    const char* cotejo = nullptr;
    if (sqlite3_table_column_metadata(bd.conexion()->h(), "main", tabla.toUtf8().constData(),
                                      campo.toUtf8().constData(), nullptr, &cotejo, nullptr, nullptr,
                                      nullptr) != SQLITE_OK)
        return false;
    return !cotejo || qstricmp(cotejo, "BINARY") == 0;
}

struct LecturaSellos::Estado {
    // The row identity and the table's own columns: no aggregate.
    Estado(BaseDatos& bd, const QString& sql, const QVariantList& parametros) : l(bd, sql, parametros, false) {}
    Lectura l;
    bool terminada = false;  // a step past the end would run the statement again
};

// The row identity first; the table's columns follow in their defined order, as in `SELECT *`.
LecturaSellos::LecturaSellos(BaseDatos& bd, const QString& tabla, const QString& resto,
                             const QVariantList& parametros, const std::vector<int>& leidas)
    : e_(std::make_unique<Estado>(
          bd, QStringLiteral("SELECT rowid, * FROM ") + cita_identificador(tabla) + QLatin1Char(' ') + resto,
          parametros)) {
    const int n = e_->l.s.columnas() - 1;
    for (int i = 1; i <= n; ++i)
        if (qstricmp(sqlite3_column_name(e_->l.s.st(), i), "hash") == 0) {
            hash_ = i - 1;
            break;
        }
    leida_.assign(static_cast<std::size_t>(std::max(n, 0)), leidas.empty() ? 1 : 0);
    for (int i : leidas)
        if (i >= 0 && i < n) leida_[static_cast<std::size_t>(i)] = 1;
    const auto& tipos = *e_->l.tipos;
    for (int i = 1; i <= n; ++i) tipos_.push_back(tipos[static_cast<std::size_t>(i)].tipo);
}

LecturaSellos::~LecturaSellos() = default;

bool LecturaSellos::siguiente() {
    if (e_->terminada) return false;
    Sentencia& s = e_->l.s;
    if (!s.paso()) {
        e_->terminada = true;
        return false;
    }
    rowid_ = s.entero(0);
    for (std::size_t k = 0; k < ordenadas_.size(); ++k) {
        // As stored, before a read of the column converts it.
        ValorOrden& o = orden_[k];
        sqlite3_stmt* st = s.st();
        const int c = ordenadas_[k] + 1;
        switch (sqlite3_column_type(st, c)) {
            case SQLITE_INTEGER:
                o.rango = 1;
                o.entero = true;
                o.i = sqlite3_column_int64(st, c);
                break;
            case SQLITE_FLOAT:
                o.rango = 1;
                o.entero = false;
                o.r = sqlite3_column_double(st, c);
                break;
            case SQLITE_TEXT: {
                o.rango = 2;
                const auto* p = reinterpret_cast<const char*>(sqlite3_column_text(st, c));
                o.bytes.assign(p ? p : "", p ? static_cast<std::size_t>(sqlite3_column_bytes(st, c)) : 0);
                break;
            }
            case SQLITE_BLOB: {
                o.rango = 3;
                const auto* p = static_cast<const char*>(sqlite3_column_blob(st, c));
                o.bytes.assign(p ? p : "", p ? static_cast<std::size_t>(sqlite3_column_bytes(st, c)) : 0);
                break;
            }
            default: o.rango = 0; break;
        }
    }
    const std::size_t n = leida_.size();
    valores_.resize(n);
    texto_.n = 0;
    limites_.resize(n + 1);
    // The seal's text (and the values read) straight from the columns; both from the value
    // lee_valor reads where that is left to it; the seal's own column has no piece.
    const detalle::ColumnasSello f{s.st(), 1, n, tipos_.data(), leida_.data(), valores_.data(), limites_.data(),
                                   static_cast<std::size_t>(hash_)};
    for (std::size_t i = 0; (i = detalle::anade_texto_columnas(texto_, f, i)) < n; ++i) {
        const int c = static_cast<int>(i) + 1;
        const TipoCampo tipo = tipos_[i];
        QVariant* const valor = leida_[i] ? &valores_[i] : nullptr;
        if (static_cast<int>(i) == hash_) {
            if (valor) *valor = s.valor(c, tipo);
            continue;
        }
        QVariant v = s.valor(c, tipo);
        thread_local std::string pieza;
        pieza.clear();
        detalle::anade_texto_valor(pieza, v);
        std::memcpy(texto_.sitio(pieza.size()), pieza.data(), pieza.size());
        texto_.n += pieza.size();
        if (valor) *valor = std::move(v);
    }
    limites_[n] = static_cast<std::uint32_t>(texto_.n);
    return true;
}

QString LecturaSellos::sello(const QString& cola) const {
    return detalle::sello_hex(texto_.hecho(), cola);
}

QString LecturaSellos::guardado() const {
    if (hash_ < 0) return {};
    const auto i = static_cast<std::size_t>(hash_);
    if (leida_[i]) return valores_[i].toString();
    return e_->l.s.valor(hash_ + 1, (*e_->l.tipos)[i + 1].tipo).toString();
}

bool LecturaSellos::guardado_es(const char (&hex)[32]) const {
    if (hash_ < 0) return false;
    sqlite3_stmt* st = e_->l.s.st();
    const int c = hash_ + 1;
    const TipoCampo tipo = tipos_[static_cast<std::size_t>(hash_)];
    // The column's value taken once, as the seal's text takes every other one.
    sqlite3_value* const v = sqlite3_column_value(st, c);
    const int clase = sqlite3_value_type(v);
    // A text field's stored text or bytes read as that text: the same digits or not.
    if ((tipo == TipoCampo::Texto || tipo == TipoCampo::Memo) && (clase == SQLITE_TEXT || clase == SQLITE_BLOB)) {
        const void* p = clase == SQLITE_TEXT ? static_cast<const void*>(sqlite3_value_text(v)) : sqlite3_value_blob(v);
        return sqlite3_value_bytes(v) == 32 && p && std::memcmp(p, hex, 32) == 0;
    }
    if (clase == SQLITE_NULL && tipo != TipoCampo::SiNo) return false;
    return guardado() == QLatin1String(hex, 32);
}

struct InsercionFilas::Estado {
    std::shared_ptr<Conexion> c;
    QString sql;
    std::vector<DefCampo> campos;
};

InsercionFilas::InsercionFilas(BaseDatos& bd, const QString& tabla, const QStringList& columnas)
    : e_(std::make_unique<Estado>()) {
    e_->c = bd.conexion();
    if (bd.SoloLectura()) throw detalle::error_solo_lectura(bd.Name());
    const auto def = e_->c->definicion(tabla);
    if (!def)
        throw ErrorTarnex(errores::TablaNoEncontrada,
                          QStringLiteral("No se encuentra la tabla o consulta '%1'").arg(tabla));
    QStringList nombres, marcas;
    for (const QString& n : columnas) {
        const DefCampo* f = def->campo(n);
        if (!f)
            throw ErrorTarnex(errores::ElementoNoEncontrado,
                              QStringLiteral("No se encuentra el campo '%1' en esta colección").arg(n));
        e_->campos.push_back(*f);
        nombres << detalle::cita(f->Nombre);
        marcas << QStringLiteral("?%1").arg(marcas.size() + 1);
    }
    e_->sql = nombres.isEmpty() ? QStringLiteral("INSERT INTO %1 DEFAULT VALUES").arg(detalle::cita(def->Nombre))
                                : QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                                      .arg(detalle::cita(def->Nombre), nombres.join(QLatin1Char(',')),
                                           marcas.join(QLatin1Char(',')));
}

InsercionFilas::~InsercionFilas() = default;

qint64 InsercionFilas::inserta(const QVariantList& valores) {
    Sentencia s(*e_->c, e_->sql);
    for (std::size_t i = 0; i < e_->campos.size(); ++i) {
        const DefCampo& f = e_->campos[i];
        const QVariant v = i < static_cast<std::size_t>(valores.size()) ? valores[static_cast<qsizetype>(i)] : QVariant();
        // As the recordset does: the field takes what reading the value back gives, and that is
        // what is stored.
        const QVariant leido = detalle::de_almacen(detalle::a_almacen(v, f.Tipo, f.Tamano, f.Nombre), f.Tipo);
        s.enlaza(static_cast<int>(i) + 1, detalle::a_almacen(leido, f.Tipo, f.Tamano, f.Nombre));
    }
    s.ejecuta();
    return sqlite3_last_insert_rowid(e_->c->h());
}

}  // namespace tarnex

namespace tarnex {

struct FilasSelladas::Plan {
    std::shared_ptr<const DefTabla> def;
    QString sql, sql_lectura;
    std::vector<int> posiciones;         // of the columns given, in the table
    std::vector<DefCampo> campos;        // the columns given
    std::vector<QVariant> predeterminados;
    std::vector<int> contadores;         // counter fields left out: numbered here
    std::vector<QString> sql_contadores; // the highest of each, as its trigger reads it
    std::vector<qint64> siguientes;
    std::vector<qint64> numerados;       // the prepared row's counters, bound after the columns given
    // Per column given, the last value converted and what it gave: a bulk run repeats most of a
    // row's values from one row to the next, and the conversions depend on the value alone.
    struct Convertido {
        QVariant dado, almacen, leido;
        // How the stored value is bound, worked out with it as enlaza_valor works it out: a
        // text as the UTF-8 bytes kept here (`con_nulo` when they hold a NUL, so that their end
        // is not where the first NUL is), a number as its value.
        enum class Enlace : unsigned char { Nulo, Entero, Doble, Texto, Otro };
        Enlace enlace = Enlace::Otro;
        QByteArray utf8;
        qint64 entero = 0;
        double doble = 0;
        bool con_nulo = false;
        bool incierto = false;  // its stored form is not certain (`libres`)
        bool hay = false;
    };
    std::vector<Convertido> ultimos;
    bool contadores_leidos = false;
    // The row holds the defaults in every field that is neither given nor numbered: a row keeps
    // them from the one before, unless it was read back from the file.
    bool fila_predeterminada = false;
    bool posiciones_distintas = true;    // no two columns given name the same field
    int hash = -1;                       // the table's `hash` field, bound last
    bool fiable = true, verificada = false;
};

FilasSelladas::FilasSelladas(QString tabla, QStringList columnas, bool libres)
    : tabla_(std::move(tabla)), columnas_(std::move(columnas)), libres_(libres) {}

namespace {

bool campo_de_texto(TipoCampo t) { return t == TipoCampo::Texto || t == TipoCampo::Memo; }

bool campo_entero(TipoCampo t) {
    return t == TipoCampo::Byte || t == TipoCampo::Entero || t == TipoCampo::Largo || t == TipoCampo::SiNo;
}

template <typename T>
const T& contenido(const QVariant& v) {
    return *static_cast<const T*>(v.constData());
}

// The same value of the same type, to the bit (QVariant's == takes 1 and 1.0, or 0.0 and -0.0,
// as equal); false for any type not told apart here.
[[gnu::always_inline]] inline bool mismo_valor(const QVariant& a, const QVariant& b) {
    // The type taken once (a bulk run compares every column of every row).
    const QMetaType ta = a.metaType();
    if (ta != b.metaType()) return false;
    const int t = ta.id();
    switch (t) {
        case QMetaType::UnknownType:
            return true;
        case QMetaType::Bool:
            return contenido<bool>(a) == contenido<bool>(b);
        case QMetaType::Int:
            return contenido<int>(a) == contenido<int>(b);
        case QMetaType::LongLong:
            return contenido<qlonglong>(a) == contenido<qlonglong>(b);
        case QMetaType::Double:
            return std::bit_cast<quint64>(contenido<double>(a)) == std::bit_cast<quint64>(contenido<double>(b));
        case QMetaType::QString:
            return contenido<QString>(a).isNull() == contenido<QString>(b).isNull() &&
                   contenido<QString>(a) == contenido<QString>(b);
        case QMetaType::QDate:
            return contenido<QDate>(a) == contenido<QDate>(b);
        default:
            return false;
    }
}

// The texts below are told apart by hand (a bulk run binds a few per row). Each reads as a
// pattern from ^ to $ would: $ also matches before one newline at the end.
QStringView sin_salto_final(QStringView t) {
    return t.endsWith(u'\n') ? t.chopped(1) : t;
}

bool solo_cifras(QStringView t) {
    return std::all_of(t.begin(), t.end(), [](QChar c) { return c >= u'0' && c <= u'9'; });
}

// -?[0-9]{1,18}
bool texto_entero(QStringView t) {
    t = sin_salto_final(t);
    if (t.startsWith(u'-')) t = t.sliced(1);
    return !t.isEmpty() && t.size() <= 18 && solo_cifras(t);
}

// [0-9]{4}-[0-9]{2}-[0-9]{2}( [0-9]{2}:[0-9]{2}:[0-9]{2})?
bool texto_fecha_iso(QStringView t) {
    t = sin_salto_final(t);
    if (t.size() != 10 && t.size() != 19) return false;
    static constexpr char16_t Forma[] = u"0000-00-00 00:00:00";
    for (qsizetype i = 0; i < t.size(); ++i) {
        if (Forma[i] == u'0' ? !solo_cifras(t.sliced(i, 1)) : t[i] != QChar(Forma[i])) return false;
    }
    return true;
}

// What a field reads back of a value bound as a statement binds it, after the column's affinity;
// false when that is not certain here.
bool leido_libre(const QVariant& almacen, const DefCampo& f, QVariant& leido) {
    if (!almacen.isValid() || almacen.isNull()) {
        leido = detalle::de_almacen(QVariant(), f.Tipo);
        return true;
    }
    if (f.Tipo == TipoCampo::Binario || f.Tipo == TipoCampo::Desconocido) return false;
    const int id = almacen.typeId();
    if (id == QMetaType::QString) {
        const QString t = almacen.toString();
        if (campo_de_texto(f.Tipo)) {
            leido = t;
            return true;
        }
        // A number field keeps a text that is no number as it is; digits become a whole number.
        if (t.isEmpty() && f.Tipo != TipoCampo::SiNo && f.Tipo != TipoCampo::FechaHora) {
            leido = t;
            return true;
        }
        if (f.Tipo == TipoCampo::FechaHora) {
            // An ISO date or date and time is no number and stays a text.
            if (!texto_fecha_iso(t)) return false;
            leido = detalle::de_almacen(t, f.Tipo);
            return true;
        }
        if (f.Tipo == TipoCampo::SiNo || !texto_entero(t)) return false;
        leido = detalle::de_almacen(QVariant(t.toLongLong()), f.Tipo);
        return true;
    }
    if (campo_de_texto(f.Tipo)) return false;
    if (id == QMetaType::Double) {
        const double d = almacen.toDouble();
        // A fraction in a whole-number field stays a fraction.
        if (campo_entero(f.Tipo) && d != std::trunc(d)) return false;
    }
    if (f.Tipo == TipoCampo::FechaHora) return false;
    leido = detalle::de_almacen(almacen, f.Tipo);
    return true;
}

// What the conversions above make of the kinds a bulk run binds most (a whole number into a
// whole-number field, a text into a text field that holds it, a real into a real field), made
// straight: the same stored and read values. False for anything else, left to the conversions
// (a value out of range or too long among them: they refuse it).
bool convierte_directo(const QVariant& v, const DefCampo& f, QVariant& almacen, QVariant& leido) {
    if (!v.isValid() || v.isNull()) return false;
    switch (v.typeId()) {
        case QMetaType::Int: {
            const int x = contenido<int>(v);
            const bool cabe = f.Tipo == TipoCampo::Largo ||
                              (f.Tipo == TipoCampo::Entero && x >= -32768 && x <= 32767) ||
                              (f.Tipo == TipoCampo::Byte && x >= 0 && x <= 255);
            if (!cabe) return false;
            almacen = QVariant(static_cast<qlonglong>(x));
            leido = QVariant(x);
            return true;
        }
        case QMetaType::QString: {
            const QString& t = contenido<QString>(v);
            if (f.Tipo == TipoCampo::Memo || (f.Tipo == TipoCampo::Texto && (f.Tamano <= 0 || t.size() <= f.Tamano))) {
                almacen = QVariant(t);
                leido = almacen;
                return true;
            }
            return false;
        }
        case QMetaType::Double:
            if (f.Tipo != TipoCampo::Doble && f.Tipo != TipoCampo::Simple) return false;
            almacen = QVariant(contenido<double>(v));
            leido = almacen;
            return true;
        default:
            return false;
    }
}

}  // namespace
FilasSelladas::~FilasSelladas() = default;
FilasSelladas::FilasSelladas(FilasSelladas&&) noexcept = default;
FilasSelladas& FilasSelladas::operator=(FilasSelladas&&) noexcept = default;

bool sigue_tras(std::uint64_t anterior, std::uint64_t ambito, bool sigue) {
    return sigue && ambito != 0 && anterior != 0 && anterior + 1 == ambito;
}

void FilasSelladas::empieza(std::uint64_t ambito, bool sigue) {
    // The counters held follow the plan's own last rows: still the file's highest when nothing
    // else has written the file since they were written.
    const bool siguen = sigue_tras(ambito_, ambito, sigue);
    ambito_ = ambito;
    if (p_ && !siguen) p_->contadores_leidos = false;
}

bool FilasSelladas::fiable() const { return !p_ || p_->fiable; }
bool FilasSelladas::con_hash() const { return p_ && p_->hash >= 0; }

const std::vector<QVariant>& FilasSelladas::prepara(BaseDatos& bd, const QVariantList& valores) {
    const auto c = bd.conexion();
    if (bd.SoloLectura()) throw detalle::error_solo_lectura(bd.Name());
    const auto def = c->definicion(tabla_);
    if (!def)
        throw ErrorTarnex(errores::TablaNoEncontrada,
                          QStringLiteral("No se encuentra la tabla o consulta '%1'").arg(tabla_));
    if (!p_ || p_->def != def) {
        // A new plan: the first one, or the table's definition changed since.
        auto p = std::make_unique<Plan>();
        p->def = def;
        QStringList nombres, marcas;
        std::vector<bool> dado(def->Campos.size(), false);
        for (const QString& n : columnas_) {
            const int i = def->posicion_campo(n);
            if (i < 0)
                throw ErrorTarnex(errores::ElementoNoEncontrado,
                                  QStringLiteral("No se encuentra el campo '%1' en esta colección").arg(n));
            p->posiciones.push_back(i);
            p->campos.push_back(def->Campos[static_cast<std::size_t>(i)]);
            if (dado[static_cast<std::size_t>(i)]) p->posiciones_distintas = false;
            dado[static_cast<std::size_t>(i)] = true;
            nombres << detalle::cita(def->Campos[static_cast<std::size_t>(i)].Nombre);
        }
        const DefCampo* alias = nullptr;
        for (const DefIndice& x : def->Indices)
            if (x.Primario && x.Campos.size() == 1) {
                const DefCampo* f = def->campo(x.Campos.front());
                if (f && f->AutoIncremento && f->Tipo == TipoCampo::Largo) alias = f;
            }
        for (std::size_t i = 0; i < def->Campos.size(); ++i) {
            const DefCampo& f = def->Campos[i];
            p->predeterminados.push_back(detalle::de_almacen(f.ValorPredeterminado, f.Tipo));
            if (dado[i]) continue;
            if (f.Nombre.compare(QLatin1String("hash"), Qt::CaseInsensitive) == 0) {
                p->hash = static_cast<int>(i);
            } else if (&f == alias) {
                // The row identity numbers it: known only once written.
                p->fiable = false;
            } else if (f.AutoIncremento) {
                p->contadores.push_back(static_cast<int>(i));
                nombres << detalle::cita(f.Nombre);
                p->sql_contadores.push_back(QStringLiteral("SELECT IFNULL(MAX(%1),0) FROM %2")
                                                .arg(detalle::cita(f.Nombre), detalle::cita(def->Nombre)));
            }
        }
        if (p->hash >= 0) nombres << detalle::cita(def->Campos[static_cast<std::size_t>(p->hash)].Nombre);
        for (int i = 0; i < nombres.size(); ++i) marcas << QStringLiteral("?%1").arg(i + 1);
        p->sql = nombres.isEmpty() ? QStringLiteral("INSERT INTO %1 DEFAULT VALUES").arg(detalle::cita(def->Nombre))
                                   : QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                                         .arg(detalle::cita(def->Nombre), nombres.join(QLatin1Char(',')),
                                              marcas.join(QLatin1Char(',')));
        p->sql_lectura = QStringLiteral("SELECT * FROM %1 WHERE rowid = ?").arg(detalle::cita(def->Nombre));
        p_ = std::move(p);
        cambian_todos();
    }
    Plan& p = *p_;
    if (!p.contadores_leidos) {
        // As the counter's trigger numbers a row: one more than the highest stored.
        p.siguientes.clear();
        for (const QString& sql : p.sql_contadores) {
            detalle::Sentencia s(*c, sql);
            p.siguientes.push_back(s.paso() ? s.entero(0) + 1 : 1);
        }
        p.contadores_leidos = true;
    }
    // Only the fields this row sets are put in place when the row before left the defaults.
    const bool entera = !p.fila_predeterminada || fila_.size() != p.predeterminados.size();
    if (entera) {
        fila_ = p.predeterminados;
        p.fila_predeterminada = true;
        cambian_todos();
    } else if (p.hash >= 0) {
        fila_[static_cast<std::size_t>(p.hash)] = p.predeterminados[static_cast<std::size_t>(p.hash)];
    }
    p.numerados.clear();
    p.ultimos.resize(p.campos.size());
    leer_ = false;
    static const QVariant nulo;
    for (std::size_t i = 0; i < p.campos.size(); ++i) {
        const DefCampo& f = p.campos[i];
        const QVariant& v = i < static_cast<std::size_t>(valores.size()) ? valores[static_cast<qsizetype>(i)] : nulo;
        Plan::Convertido& u = p.ultimos[i];
        // The same value as the row before: its field already holds what it reads back as.
        bool puesto = !entera && p.posiciones_distintas;
        if (!u.hay || !mismo_valor(u.dado, v)) {
            puesto = false;
            u.hay = false;
            if (libres_) {
                u.almacen = detalle::a_almacen_libre(v);
                u.leido = QVariant();
                u.incierto = !leido_libre(u.almacen, f, u.leido);
            } else {
                // As InsercionFilas stores it; the row then reads back what the stored value reads as.
                if (!convierte_directo(v, f, u.almacen, u.leido)) {
                    const QVariant leido =
                        detalle::de_almacen(detalle::a_almacen(v, f.Tipo, f.Tamano, f.Nombre), f.Tipo);
                    u.almacen = detalle::a_almacen(leido, f.Tipo, f.Tamano, f.Nombre);
                    u.leido = detalle::de_almacen(u.almacen, f.Tipo);
                }
                u.incierto = false;
            }
            u.enlace = Plan::Convertido::Enlace::Otro;
            const QVariant& a = u.almacen;
            const int tipo = a.typeId();
            // A text's bytes are made anew below; any other value keeps none.
            if (tipo != QMetaType::QString && !u.utf8.isNull()) u.utf8.clear();
            if (!a.isValid() || a.isNull()) {
                u.enlace = Plan::Convertido::Enlace::Nulo;
            } else if (es_tipo_entero(tipo)) {
                u.enlace = Plan::Convertido::Enlace::Entero;
                u.entero = a.toLongLong();
            } else if (tipo == QMetaType::Bool) {
                u.enlace = Plan::Convertido::Enlace::Entero;
                u.entero = a.toBool() ? 1 : 0;
            } else if (tipo == QMetaType::Double || tipo == QMetaType::Float) {
                u.enlace = Plan::Convertido::Enlace::Doble;
                u.doble = a.toDouble();
            } else if (tipo == QMetaType::QString) {
                u.utf8 = contenido<QString>(a).toUtf8();
                u.con_nulo = u.utf8.contains('\0');
                if (u.utf8.size() <= std::numeric_limits<int>::max()) u.enlace = Plan::Convertido::Enlace::Texto;
            }
            u.dado = v;
            u.hay = true;
        }
        if (u.incierto) leer_ = true;
        if (!puesto) {
            fila_[static_cast<std::size_t>(p.posiciones[i])] = u.leido;
            cambia(static_cast<std::size_t>(p.posiciones[i]));
        }
    }
    for (std::size_t k = 0; k < p.contadores.size(); ++k) {
        const int i = p.contadores[k];
        const qint64 n = p.siguientes[k]++;
        fila_[static_cast<std::size_t>(i)] =
            detalle::de_almacen(QVariant(static_cast<qlonglong>(n)), p.def->Campos[static_cast<std::size_t>(i)].Tipo);
        cambia(static_cast<std::size_t>(i));
        p.numerados.push_back(n);
    }
    return fila_;
}

QString FilasSelladas::sello(const QString& cola) const {
    const QByteArray c = cola.toUtf8();
    char hex[32];
    sello(hex, std::string_view(c.constData(), static_cast<std::size_t>(c.size())));
    return QString::fromLatin1(hex, 32);
}

void FilasSelladas::sello(char (&hex)[32], std::string_view cola) const {
    // sello_valores of the row, each value's piece made again only when the value changed.
    const int omitido = p_ ? p_->hash : -1;
    if (piezas_.size() != fila_.size()) {
        piezas_.assign(fila_.size(), std::string());
        pieza_hecha_.assign(fila_.size(), 0);
    }
    thread_local std::string texto;
    texto.clear();
    for (std::size_t i = 0; i < fila_.size(); ++i) {
        if (static_cast<int>(i) == omitido) continue;
        if (!pieza_hecha_[i]) {
            piezas_[i].clear();
            detalle::anade_texto_valor(piezas_[i], fila_[i]);
            pieza_hecha_[i] = 1;
        }
        texto += piezas_[i];
    }
    detalle::sello_hex(texto, cola, hex);
}

long ejecuta_enlazados(BaseDatos& bd, const QString& sql, std::initializer_list<EnlaceDirecto> valores) {
    const auto c = bd.conexion();
    if (bd.SoloLectura()) throw detalle::error_solo_lectura(bd.Name());
    detalle::Sentencia s(*c, sql);
    // The texts are bound without a copy of SQLite's own: the bytes are the caller's, and the
    // statement lets every binding go as it is given back to the connection.
    int i = 0;
    for (const EnlaceDirecto& v : valores) {
        if (v.texto)
            sqlite3_bind_text64(s.st(), ++i, v.texto, static_cast<sqlite3_uint64>(v.largo), SQLITE_STATIC, SQLITE_UTF8);
        else
            sqlite3_bind_int64(s.st(), ++i, v.entero);
    }
    return c->ejecuta(s);
}

qint64 FilasSelladas::escribe(BaseDatos& bd, const QString& sello) {
    Plan& p = *p_;
    const auto c = bd.conexion();
    qint64 rowid = 0;
    {
        detalle::Sentencia s(*c, p.sql);
        // The texts are bound without a copy of SQLite's own: their bytes outlive the statement's
        // use of them, which lets every binding go as it is given back to the connection.
        int i = 0;
        static const char vacio[] = "";
        for (const Plan::Convertido& u : p.ultimos) {
            ++i;
            switch (u.enlace) {
                case Plan::Convertido::Enlace::Nulo: sqlite3_bind_null(s.st(), i); break;
                case Plan::Convertido::Enlace::Entero: sqlite3_bind_int64(s.st(), i, u.entero); break;
                case Plan::Convertido::Enlace::Doble: sqlite3_bind_double(s.st(), i, u.doble); break;
                case Plan::Convertido::Enlace::Texto:
                    // Ended by its NUL, SQLite takes the text as ended already: a length check
                    // of the column then reads it in place.
                    sqlite3_bind_text(s.st(), i, u.utf8.isEmpty() ? vacio : u.utf8.constData(),
                                      u.con_nulo ? static_cast<int>(u.utf8.size()) : -1, SQLITE_STATIC);
                    break;
                case Plan::Convertido::Enlace::Otro: s.enlaza(i, u.almacen); break;
            }
        }
        for (const qint64 n : p.numerados) sqlite3_bind_int64(s.st(), ++i, n);
        if (p.hash >= 0) {
            const DefCampo& h = p.def->Campos[static_cast<std::size_t>(p.hash)];
            // A seal's 32 digits into a text field that holds them: bound as the text they are.
            char digitos[32];
            const bool cabe = h.Tipo == TipoCampo::Memo || (h.Tipo == TipoCampo::Texto && (h.Tamano <= 0 || h.Tamano >= 32));
            if (cabe && sello.size() == 32 && detalle::copia_ascii(sello, digitos))
                sqlite3_bind_text64(s.st(), ++i, digitos, 32, SQLITE_TRANSIENT, SQLITE_UTF8);
            else
                s.enlaza(++i, detalle::a_almacen(sello, h.Tipo, h.Tamano, h.Nombre));
        }
        s.ejecuta();
        rowid = sqlite3_last_insert_rowid(c->h());
    }
    if (p.hash >= 0) {
        fila_[static_cast<std::size_t>(p.hash)] = sello;
        cambia(static_cast<std::size_t>(p.hash));
    }
    if (leer_ && p.hash >= 0) {
        // A value whose stored form was not certain: the row as stored gives its seal.
        Lectura l(bd, p.sql_lectura, {rowid}, false);
        if (l.s.paso()) {
            l.fila(fila_);
            p.fila_predeterminada = false;
            cambian_todos();
            const QString leido = sello_valores(fila_, p.hash);
            if (leido != sello) {
                const DefCampo& h = p.def->Campos[static_cast<std::size_t>(p.hash)];
                detalle::Sentencia u(*c, QStringLiteral("UPDATE %1 SET %2 = ? WHERE rowid = ?")
                                             .arg(detalle::cita(p.def->Nombre), detalle::cita(h.Nombre)));
                u.enlaza(1, detalle::a_almacen(leido, h.Tipo, h.Tamano, h.Nombre));
                u.enlaza(2, QVariant(rowid));
                u.ejecuta();
            }
            fila_[static_cast<std::size_t>(p.hash)] = leido;
            cambia(static_cast<std::size_t>(p.hash));
        }
        return rowid;
    }
    if (!p.verificada && p.fiable) {
        // Once a plan: its defaults and counters read back as planned, or the plan is not trusted.
        Lectura l(bd, p.sql_lectura, {rowid}, false);
        std::vector<QVariant> leida;
        if (!l.s.paso()) {
            p.fiable = false;
        } else {
            l.fila(leida);
            p.fiable = leida.size() == fila_.size() && sello_valores(leida, p.hash) == sello_valores(fila_, p.hash);
        }
        p.verificada = true;
    }
    return rowid;
}

}  // namespace tarnex
