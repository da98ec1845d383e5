#include "core/data/BaseDatos.h"
#include "core/data/ConexionSqlite.h"

#include "core/data/ErroresDatos.h"

#include <algorithm>
#include <utility>

// Transactions, nested as savepoints.

namespace tarnex {
namespace detalle {

void Conexion::anota_vaciado(const QString& tabla, const DefCampo& campo,
                             const QString& literal) {
    QString valor = literal;
    if (valor.isEmpty())
        valor = campo.Tipo == TipoCampo::SiNo ? QStringLiteral("0") : QStringLiteral("NULL");
    vaciados_.push_back({tabla, campo.Nombre, valor, nivel_});
}

bool Conexion::vaciados_pendientes() const {
    return std::any_of(vaciados_.begin(), vaciados_.end(),
                       [](const Vaciado& v) { return v.hecho == 0; });
}

void Conexion::aplica_vaciados() { aplica_vaciados({}); }

void Conexion::aplica_vaciados(const std::set<QString>& solo) {
    if (!vaciados_pendientes()) return;
    SinVaciados sv(*this);
    const auto elegida = [&](const Vaciado& v) {
        return !v.hecho && (solo.empty() || solo.count(v.tabla.toLower()));
    };
    // One UPDATE per table, its tables in the order they were changed; rows already right are
    // not written.
    std::vector<std::pair<QString, std::pair<QStringList, QStringList>>> tablas;
    for (const Vaciado& v : vaciados_) {
        if (!elegida(v)) continue;
        auto it = std::find_if(tablas.begin(), tablas.end(), [&](const auto& t) {
            return t.first.compare(v.tabla, Qt::CaseInsensitive) == 0;
        });
        if (it == tablas.end()) it = tablas.insert(tablas.end(), {v.tabla, {}});
        const QString c = cita(v.campo);
        it->second.first << c + QLatin1Char('=') + v.valor;
        it->second.second << c + QStringLiteral(" IS NOT ") + v.valor;
    }
    for (const auto& [tabla, partes] : tablas)
        ejecuta(QStringLiteral("UPDATE %1 SET %2 WHERE %3")
                    .arg(cita(tabla), partes.first.join(QLatin1Char(',')),
                         partes.second.join(QStringLiteral(" OR "))));
    // Made at this level: undoing it brings them back.
    for (Vaciado& v : vaciados_)
        if (elegida(v)) v.hecho = nivel_;
}

void Conexion::comprueba_transaccion() const {
    if (nivel_ > 0 && h_ && sqlite3_get_autocommit(h_))
        throw ErrorTarnex(errores::ErrorBaseDatos,
                          QStringLiteral("La transacción se ha cancelado por un error anterior: "
                                         "no se ha guardado ninguno de sus cambios"));
}

void Conexion::comienza() {
    SinVaciados sv(*this);
    // A writer takes the file at once; a read-only file cannot be taken for writing.
    if (nivel_ == 0) {
        // Those waiting for the file go first: a run that writes one transaction after another
        // never shuts the other workstations out.
        if (!solo_lectura_) cede_turno();
        if (solo_lectura_ || diferidos_.empty()) {
            ejecuta(solo_lectura_ ? QStringLiteral("BEGIN") : QStringLiteral("BEGIN IMMEDIATE"));
        } else {
            // BEGIN IMMEDIATE would take every attached file too: this file alone is taken, and
            // the others when the transaction first writes there.
            ejecuta(QStringLiteral("BEGIN"));
            try {
                ejecuta(reserva_);
            } catch (...) {
                sqlite3_exec(h_, "ROLLBACK", nullptr, nullptr, nullptr);
                throw;
            }
        }
    }
    else
        ejecuta(QStringLiteral("SAVEPOINT tarnex_%1").arg(nivel_));
    ++nivel_;
    pila_diferidas_.push_back(diferidas_);
    generacion_al_comenzar_.push_back(generacion_esquema_);
}

bool Conexion::comienza_lectura() {
    if (nivel_ > 0 || !h_ || !sqlite3_get_autocommit(h_)) return false;
    ejecuta(QStringLiteral("BEGIN"));
    return true;
}

void Conexion::termina_lectura() {
    // Nothing was written: ending it only lets the shared lock go.
    if (h_ && !sqlite3_get_autocommit(h_)) ejecuta(QStringLiteral("COMMIT"));
}

void Conexion::confirma() {
    if (nivel_ <= 0)
        throw ErrorTarnex(
            3034, QStringLiteral("Se intentó confirmar una transacción que no se había iniciado"));
    std::vector<TrasConfirmar> tareas;
    if (nivel_ == 1) {
        // A transaction that SQLite cancelled is no confirmation; the caller still rolls back.
        comprueba_transaccion();
        aplica_diferidas();
        aplica_vaciados();
        SinVaciados sv(*this);
        ejecuta(QStringLiteral("COMMIT"));
        if (!solo_lectura_) escrito_.start();
        vaciados_.clear();
        tareas.swap(tras_confirmar_);
    } else {
        SinVaciados sv(*this);
        ejecuta(QStringLiteral("RELEASE tarnex_%1").arg(nivel_ - 1));
    }
    --nivel_;
    if (!pila_diferidas_.empty()) pila_diferidas_.pop_back();
    if (!generacion_al_comenzar_.empty()) generacion_al_comenzar_.pop_back();
    // What this level did now belongs to the one around it.
    for (Vaciado& v : vaciados_) {
        v.nivel = std::min(v.nivel, nivel_);
        v.hecho = std::min(v.hecho, nivel_);
    }
    for (TrasConfirmar& t : tras_confirmar_) t.nivel = std::min(t.nivel, nivel_);
    for (AntesDeConfirmar& a : antes_de_confirmar_)
        for (auto& [id, n] : a.nivel) n = std::min(n, nivel_);
    // Committed: what waited for it runs, in the order it was asked.
    for (TrasConfirmar& t : tareas) t.tarea();
}

int Conexion::al_confirmar(void* yo) {
    auto* c = static_cast<Conexion*>(yo);
    c->retenida_.clear();
    if (!servicio_escritura_retenida) return 0;
    try {
        c->retenida_ = servicio_escritura_retenida(c->ruta_);
    } catch (const std::exception&) {
        // What cannot be asked holds nothing back: the file's own locks still do.
        return 0;
    }
    return c->retenida_.isEmpty() ? 0 : 1;
}

void Conexion::lanza_retencion(int rc) {
    if (rc != SQLITE_CONSTRAINT_COMMITHOOK || retenida_.isEmpty()) return;
    const QString t = std::exchange(retenida_, QString());
    throw ErrorRechazo(errores::BaseDatosBloqueada, t);
}

void Conexion::tras_confirmar(std::function<void()> tarea) {
    if (nivel_ == 0) {
        tarea();
        return;
    }
    tras_confirmar_.push_back({std::move(tarea), nivel_});
}

bool Conexion::antes_de_confirmar(const QString& clave, qint64 id,
                                  const std::function<void(BaseDatos&, const std::vector<qint64>&)>& tarea) {
    auto it = std::find_if(antes_de_confirmar_.begin(), antes_de_confirmar_.end(),
                           [&](const AntesDeConfirmar& a) { return a.clave == clave; });
    const bool primera = it == antes_de_confirmar_.end();
    if (primera) it = antes_de_confirmar_.insert(antes_de_confirmar_.end(), {clave, tarea, {}, {}});
    const auto [n, nueva] = it->nivel.try_emplace(id, nivel_);
    if (nueva) it->ids.push_back(id);
    else n->second = std::min(n->second, nivel_);
    return primera;
}

std::vector<Conexion::AntesDeConfirmar> Conexion::toma_antes_de_confirmar() {
    if (nivel_ != 1) return {};
    return std::exchange(antes_de_confirmar_, {});
}

void Conexion::deshace() {
    if (nivel_ <= 0)
        throw ErrorTarnex(
            3034, QStringLiteral("Se intentó deshacer una transacción que no se había iniciado"));
    SinVaciados sv(*this);
    --nivel_;
    ++deshechas_;
    // What was deferred at the level undone goes with it.
    if (!pila_diferidas_.empty()) {
        diferidas_ = std::move(pila_diferidas_.back());
        pila_diferidas_.pop_back();
    }
    // The fields added at the level undone are gone; a pass made there is to be made again.
    std::erase_if(vaciados_, [&](const Vaciado& v) { return v.nivel > nivel_; });
    std::erase_if(tras_confirmar_, [&](const TrasConfirmar& t) { return t.nivel > nivel_; });
    for (AntesDeConfirmar& a : antes_de_confirmar_) {
        std::erase_if(a.ids, [&](qint64 id) { return a.nivel.at(id) > nivel_; });
        std::erase_if(a.nivel, [&](const auto& n) { return n.second > nivel_; });
    }
    std::erase_if(antes_de_confirmar_, [](const AntesDeConfirmar& a) { return a.ids.empty(); });
    for (Vaciado& v : vaciados_)
        if (v.hecho > nivel_) v.hecho = 0;
    bool esquema_deshecho = true;
    if (!generacion_al_comenzar_.empty()) {
        // The schema changed at the level undone: the statements prepared since were made for a
        // schema that goes with it, and are prepared anew (with what was kept of their columns).
        esquema_deshecho = generacion_al_comenzar_.back() != generacion_esquema_;
        if (esquema_deshecho) ++generacion_esquema_;
        generacion_al_comenzar_.pop_back();
    }
    if (nivel_ == 0) {
        if (!sqlite3_get_autocommit(h_)) ejecuta(QStringLiteral("ROLLBACK"));
        if (!solo_lectura_) escrito_.start();
    } else if (!sqlite3_get_autocommit(h_)) {
        ejecuta(QStringLiteral("ROLLBACK TO tarnex_%1").arg(nivel_));
        ejecuta(QStringLiteral("RELEASE tarnex_%1").arg(nivel_));
    }
    // The definitions read hold unless the level undone changed the schema (a writer that looks
    // a row up in its own savepoint and gives up, once a record, kept reading them all again).
    if (esquema_deshecho) olvida_definiciones();
}

void Conexion::anota_diferido(const QString& alias, const QString& reserva) {
    diferidos_.insert(alias.toLower());
    reserva_ = reserva;
}

void Conexion::quita_diferido(const QString& alias) { diferidos_.erase(alias.toLower()); }

}  // namespace detalle

namespace {
std::function<bool(BaseDatos&)>& preparacion_conexiones() {
    static auto* f = new std::function<bool(BaseDatos&)>;
    return *f;
}
}  // namespace

void fija_preparacion_conexiones(std::function<bool(BaseDatos&)> prepara) { preparacion_conexiones() = std::move(prepara); }

void BaseDatos::prepara_conexion(const std::shared_ptr<detalle::Conexion>& c) {
    const auto& f = preparacion_conexiones();
    if (!f || c->solo_lectura() || c->preparacion == 1) return;
    // Marked first: what the preparation opens or begins does not call it again.
    c->preparacion = 1;
    bool hecha = true;
    try {
        BaseDatos bd(c, false);
        hecha = f(bd);
    } catch (const std::exception&) {
        hecha = false;
    }
    if (!hecha) c->preparacion = 2;
}

void BaseDatos::prepara() {
    const auto& c = conexion();
    if (c->preparacion == 2 && c->nivel() == 0) prepara_conexion(c);
}

void BaseDatos::BeginTrans() {
    const auto& c = conexion();
    if (c->preparacion == 2 && c->nivel() == 0) prepara_conexion(c);
    c->comienza();
}
void BaseDatos::CommitTrans() {
    const auto& c = conexion();
    // What the transaction's writes left for its end is written inside it, before the commit.
    for (auto tareas = c->toma_antes_de_confirmar(); !tareas.empty(); tareas = c->toma_antes_de_confirmar()) {
        c->comprueba_transaccion();
        for (const auto& a : tareas) a.tarea(*this, a.ids);
    }
    c->confirma();
}
void BaseDatos::Rollback() {
    conexion()->deshace();
}
int BaseDatos::nivel_transaccion() const {
    return conexion()->nivel();
}
void BaseDatos::tras_confirmar(std::function<void()> tarea) {
    conexion()->tras_confirmar(std::move(tarea));
}
bool BaseDatos::antes_de_confirmar(const QString& clave, qint64 id,
                                   const std::function<void(BaseDatos&, const std::vector<qint64>&)>& tarea) {
    if (nivel_transaccion() == 0) {
        tarea(*this, {id});
        return true;
    }
    return conexion()->antes_de_confirmar(clave, id, tarea);
}

Transaccion::Transaccion(BaseDatos& bd) : bd_(bd) {
    bd_.BeginTrans();
}

Transaccion::~Transaccion() {
    if (!abierta_) return;
    try {
        bd_.Rollback();
    } catch (const std::exception&) {
        // Left by an error already on its way up; a failed rollback ends with the connection.
    }
}

TransaccionLectura::TransaccionLectura(BaseDatos& bd) : bd_(bd) {
    propia_ = bd_.conexion()->comienza_lectura();
}

TransaccionLectura::~TransaccionLectura() {
    if (!propia_) return;
    try {
        bd_.conexion()->termina_lectura();
    } catch (const std::exception&) {
        // Nothing was written under it: a read that cannot be closed ends with the connection.
    }
}

void Transaccion::confirma() {
    bd_.CommitTrans();
    abierta_ = false;
}

}  // namespace tarnex
