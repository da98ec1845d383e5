#include "core/data/FilasPreparadas.h"

#include "core/data/BaseDatos.h"
#include "core/data/ConexionSqlite.h"

namespace tarnex {

using detalle::Conexion;
using detalle::Sentencia;

bool tabla_tiene_campo(BaseDatos& bd, const QString& tabla, const QString& campo) {
    const auto d = bd.conexion()->definicion(tabla);
    return d && d->posicion_campo(campo) >= 0;
}

namespace {

// A statement of the layer read forward, each column typed as a recordset types it.
struct Lectura {
    // `con_agregados`: the result may hold an aggregate of one column, typed as that column.
    Lectura(BaseDatos& bd, const QString& sql, const QVariantList& parametros, bool con_agregados = true)
        : c(bd.conexion()), s(*c, sql, bd.SoloLectura()) {
        s.enlaza_libres(parametros);
        tipos = detalle::tipos_columnas(*c, s.st(), con_agregados ? sql : QString());
    }
    void fila(std::vector<QVariant>& valores, int desde = 0) const {
        valores.resize(tipos.size() - static_cast<std::size_t>(desde));
        for (std::size_t i = static_cast<std::size_t>(desde); i < tipos.size(); ++i)
            valores[i - static_cast<std::size_t>(desde)] = s.valor(static_cast<int>(i), tipos[i].tipo);
    }
    std::shared_ptr<Conexion> c;
    Sentencia s;
    std::vector<detalle::TipoColumna> tipos;
};

}  // namespace

FilasLeidas lee_filas(BaseDatos& bd, const QString& sql, const QVariantList& parametros) {
    FilasLeidas r;
    Lectura l(bd, sql, parametros);
    for (int i = 0; i < l.s.columnas(); ++i) r.columnas << QString::fromUtf8(sqlite3_column_name(l.s.st(), i));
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

struct LecturaSellos::Estado {
    // The row identity and the table's own columns: no aggregate.
    Estado(BaseDatos& bd, const QString& sql, const QVariantList& parametros) : l(bd, sql, parametros, false) {}
    Lectura l;
    bool terminada = false;  // a step past the end would run the statement again
};

// The row identity first; the table's columns follow in their defined order, as in `SELECT *`.
LecturaSellos::LecturaSellos(BaseDatos& bd, const QString& tabla, const QString& resto,
                             const QVariantList& parametros)
    : e_(std::make_unique<Estado>(
          bd, QStringLiteral("SELECT rowid, * FROM ") + cita_identificador(tabla) + QLatin1Char(' ') + resto,
          parametros)) {
    for (int i = 1; i < e_->l.s.columnas(); ++i)
        if (qstricmp(sqlite3_column_name(e_->l.s.st(), i), "hash") == 0) {
            hash_ = i - 1;
            break;
        }
}

LecturaSellos::~LecturaSellos() = default;

bool LecturaSellos::siguiente() {
    if (e_->terminada) return false;
    if (!e_->l.s.paso()) {
        e_->terminada = true;
        return false;
    }
    rowid_ = e_->l.s.entero(0);
    e_->l.fila(valores_, 1);
    return true;
}

QString LecturaSellos::guardado() const {
    return hash_ < 0 ? QString() : valores_[static_cast<std::size_t>(hash_)].toString();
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
