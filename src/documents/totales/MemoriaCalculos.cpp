/*
 * Remembers settings, column names and whole-table reads for a run of calculations, so that
 * repeated look-ups by owner become binary searches in memory. The live instance is a thread-local
 * pointer that actual() returns. A group's first request goes through lectura_larga, which reads
 * in place or on a worker with its own connection; either way the read yields a function that the
 * asking thread runs to store the result. A read not ready by the deadline throws EnFondo, and
 * asking again with the same id joins the read under way.
 */
#include "documents/totales/MemoriaCalculos.h"

#include "core/base/ErrorTarnex.h"
#include "core/config/Configuracion.h"
#include "core/data/BaseDatos.h"
#include "core/data/EmpresaEscrita.h"
#include "core/data/ModBasedatos.h"
#include "core/data/Recordset.h"
#include "core/widgets/EjecucionFondo.h"
#include "documents/totales/FacturasVigentes.h"

#include <algorithm>
#include <atomic>
#include <future>

#ifdef __GLIBC__
#include <malloc.h>
#endif

namespace tarnex {

// One read on a worker. The worker polls `parar` through a raw pointer to this object, so it must
// keep its address and outlive the worker; the map holds it by unique_ptr for that.
struct MemoriaCalculos::Encargo {
    std::atomic<bool> parar{false};
    std::future<std::function<void()>> fin;  // empty when the worker failed
};

namespace {

// The rows of a source that count (FacturasVigentes): the scans give what the single reads give.
QString vigente(BaseDatos& bd, const QString& tabla) {
    // Anything not named as a header is taken for a dues table. The alias "M" must match the one
    // the grouped queries give their table.
    if (tabla.startsWith(QLatin1String("Cabecera "))) return condicion_vigente(bd, tabla, QStringLiteral("M"));
    return condicion_vencimiento_vigente(bd, tabla, QStringLiteral("M"));
}

// One pointer per thread: the memory a worker creates for itself does not displace the one live on
// the thread that asked.
thread_local MemoriaCalculos* viva = nullptr;

// A key bound as a whole number; anything else compares by rules the grouping does not follow.
bool clave_entera(const QVariant& v, qint64& k) {
    // A text "7" or a 7.0 is refused even though it looks whole, and the caller then gets no
    // grouped answer. Unsigned 64-bit keys are refused too, as they need not fit qint64.
    switch (v.typeId()) {
        case QMetaType::Int:
        case QMetaType::UInt:
        case QMetaType::LongLong:
        case QMetaType::Short:
        case QMetaType::UShort:
        case QMetaType::SChar:
        case QMetaType::UChar:
            k = v.toLongLong();
            return true;
        default:
            return false;
    }
}

// Whether the owner column has integer affinity: then a bound whole number equals exactly the rows
// that store that integer (text, blobs and fractions never do), and the grouped reads can be used.
bool dueno_entero(BaseDatos& bd, const QString& tabla, const QString& dueno) {
    // SQLite gives integer affinity to a declared type that contains "INT", so INTEGER, BIGINT and
    // SMALLINT all pass.
    return bd.valor_consulta(QStringLiteral("SELECT type FROM pragma_table_info(?, 'main') WHERE name = ? COLLATE NOCASE"),
                             {tabla, dueno})
        .toString()
        .contains(QLatin1String("INT"), Qt::CaseInsensitive);
}

// What a long read freed (its rows read and grouped, its connection, on a thread of its own) goes
// back to the system before the listing goes on: the C library keeps freed memory for reuse, up to
// twice the largest block given back so far, and the listing's rows, which fill the grid after it,
// would otherwise come on top of it.
void devuelve_memoria_libre() {
#ifdef __GLIBC__
    malloc_trim(0);
#endif
}

}  // namespace

// The previous live memory is kept and put back on destruction, so instances on a thread must end
// in the reverse order of their creation.
MemoriaCalculos::MemoriaCalculos() : anterior_(viva) {
    viva = this;
}

// Stays out of the live pointer until an Activa installs it, and its destructor then leaves that
// pointer alone.
MemoriaCalculos::MemoriaCalculos(Guardada) : viva_desde_creada_(false) {}

MemoriaCalculos::~MemoriaCalculos() {
    if (viva_desde_creada_) viva = anterior_;
    // A worker still reading is stopped at its next step, then waited for.
    for (auto& [id, e] : encargos_) e->parar = true;
    // All workers have been told to stop before the first wait, so they wind down together. The
    // wait comes before the map frees the Encargo objects they still read.
    for (auto& [id, e] : encargos_)
        if (e->fin.valid()) e->fin.wait();
}

// `hasta` is a point in time, not a span, so several reads asked for in a row share one allowance.
// An empty `fichero` keeps reads in place.
void MemoriaCalculos::lecturas_en_fondo(const QString& fichero, std::chrono::steady_clock::time_point hasta) {
    fichero_fondo_ = fichero;
    hasta_ = hasta;
}

// A wait of zero seconds just polls. The futures in the map are still valid because termina erases
// an entry as soon as it takes its result.
bool MemoriaCalculos::esperando() const {
    for (const auto& [id, e] : encargos_)
        if (e->fin.wait_for(std::chrono::seconds(0)) != std::future_status::ready) return true;
    return false;
}

void MemoriaCalculos::recoge() {
    for (auto it = encargos_.begin(); it != encargos_.end();) {
        // The next position is taken first, since termina erases the current one.
        auto sigue = std::next(it);
        if (it->second->fin.wait_for(std::chrono::seconds(0)) == std::future_status::ready) termina(it);
        it = sigue;
    }
}

// Callers check that the read is ready, or get() would block. The id is copied because erasing the
// entry destroys its key.
bool MemoriaCalculos::termina(std::map<QString, std::unique_ptr<Encargo>>::iterator it) {
    const QString id = it->first;
    const std::function<void()> pon = it->second->fin.get();
    encargos_.erase(it);
    if (!pon) {
        // A failed id is remembered, so later requests for it read in place instead of starting
        // another worker.
        en_sitio_.insert(id);
        return false;
    }
    pon();
    devuelve_memoria_libre();
    return true;
}

// On return the result is stored; otherwise this throws. `lee` may run on a worker, so it must not
// touch this object's members: that is left to the function it returns, which runs on the asking
// thread and lets the maps go without locks.
void MemoriaCalculos::lectura_larga(const QString& id, const std::function<std::function<void()>()>& lee) {
    auto it = encargos_.find(id);
    if (it == encargos_.end()) {
        if (fichero_fondo_.isEmpty() || en_sitio_.count(id)) {
            lee()();
            return;
        }
        auto e = std::make_unique<Encargo>();
        Encargo* f = e.get();
        // The worker reads what the settings said here, not the settings again.
        f->fin = std::async(std::launch::async, [f, lee, fichero = fichero_fondo_, ajustes = ajustes_]() -> std::function<void()> {
            avisa_vigia_ejecucion();
            try {
                std::shared_ptr<BaseDatos> bd = BaseDatos::abre(fichero, true);
                bd->interrumpe_si([f] { return f->parar.load(); });
                const EmpresaEscrita propia(*bd);
                // A new thread starts with no live memory. This one becomes live there, so
                // ajuste_calculos answers from the copied settings before it turns to GetSetting.
                MemoriaCalculos memoria;
                memoria.ajustes_ = ajustes;
                const TransaccionLectura lectura(*bd);
                return lee();
            } catch (...) {
                // An empty function tells termina that the worker failed. Query errors that `lee`
                // catches itself do not come here: they return a normal function that stores a
                // group marked not valid.
                return {};
            }
        });
        it = encargos_.emplace(id, std::move(e)).first;
    }
    // On EnFondo the worker goes on and its entry stays in the map, so the next request waits for
    // the same read.
    if (it->second->fin.wait_until(hasta_) != std::future_status::ready) throw EnFondo{};
    // When the worker failed, the read is done again here, on this thread, within the same call.
    if (!termina(it)) lee()();
}

// Makes a kept memory live for the scope of this object, then restores the one before it; scopes
// must nest.
MemoriaCalculos::Activa::Activa(MemoriaCalculos& m) : anterior_(viva) {
    viva = &m;
}

MemoriaCalculos::Activa::~Activa() {
    viva = anterior_;
}

MemoriaCalculos* MemoriaCalculos::actual() {
    return viva;
}

// The first value read stays for the life of this memory, so one run does not mix old and new
// settings. The separator keeps the pairs "ab","c" and "a","bc" apart.
QString MemoriaCalculos::ajuste(const QString& seccion, const QString& clave) {
    const QString k = seccion + QChar(0x1F) + clave;
    auto it = ajustes_.constFind(k);
    if (it != ajustes_.constEnd()) return *it;
    return *ajustes_.insert(k, GetSetting(seccion, clave));
}

// Needs `total` sorted by number. The pointer holds while that vector is unchanged; nullptr means
// the number is absent.
const double* MemoriaCalculos::TotalesEnBloque::busca(qint32 numero) const {
    const auto it = std::lower_bound(total.begin(), total.end(), numero,
                                     [](const std::pair<qint32, double>& t, qint32 n) { return t.first < n; });
    return it != total.end() && it->first == numero ? &it->second : nullptr;
}

// No value means the grouped read cannot answer: the key is not whole, the owner column is not
// integer, or the read failed. An empty span means the owner has no rows. The span points into the
// stored group, so it must not outlive it.
std::optional<std::span<const QVariant>> MemoriaCalculos::filas_de(const QString& tabla, const QString& dueno,
                                                                   const QString& columna, bool pagados,
                                                                   const QVariant& clave) {
    qint64 k = 0;
    if (!clave_entera(clave, k)) return std::nullopt;
    const QString id = tabla + QChar(0x1F) + dueno + QChar(0x1F) + columna + QChar(pagados ? '1' : '0');
    auto it = grupos_.find(id);
    if (it == grupos_.end()) {
        lectura_larga(QStringLiteral("grupos\x1f") + id, [this, id, tabla, dueno, columna, pagados]() -> std::function<void()> {
            auto lleva = std::make_shared<Grupos>();
            Grupos& g = *lleva;
            try {
                BaseDatos& bd = base_datos_empresa();
                // Otherwise `valido` stays false and the group is stored like that, so the table
                // is not examined again for later keys.
                if (dueno_entero(bd, tabla, dueno)) {
                    const QString d = QStringLiteral("M.") + cita_identificador(dueno);
                    QString sql = QStringLiteral("SELECT CAST(%1 AS INTEGER), M.%2 FROM %3 AS M WHERE typeof(%1) = 'integer'")
                                      .arg(d, cita_identificador(columna), cita_identificador(tabla));
                    QVariantList p;
                    if (pagados) {
                        sql += QStringLiteral(" AND M.[Estado] = ?");
                        p << QStringLiteral("Pagado");
                    }
                    sql += vigente(bd, tabla);
                    // The order a scan or the owner's index gives each owner's rows.
                    sql += QStringLiteral(" ORDER BY M.rowid");
                    // Read forward (no copy of the whole result), then put together by owner, each
                    // owner's rows keeping their order.
                    std::vector<std::pair<qint64, QVariant>> leidas;
                    {
                        LecturaConsulta rs(bd, sql, p);
                        while (rs.siguiente()) leidas.emplace_back(rs.valor(0).toLongLong(), rs.valor(1));
                    }
                    std::stable_sort(leidas.begin(), leidas.end(),
                                     [](const auto& a, const auto& b) { return a.first < b.first; });
                    g.valores.reserve(leidas.size());
                    for (auto& [dueno_fila, valor] : leidas) {
                        // Each run of equal owners becomes one stretch of `valores`: rows of
                        // owners 3, 3, 7 give {3, 0, 2} and {7, 2, 1}, as owner, start and count.
                        if (g.tramos.empty() || g.tramos.back().dueno != dueno_fila)
                            g.tramos.push_back({dueno_fila, static_cast<std::uint32_t>(g.valores.size()), 0});
                        ++g.tramos.back().cuantas;
                        g.valores.push_back(std::move(valor));
                    }
                    g.tramos.shrink_to_fit();
                    g.valido = true;
                }
            } catch (const ErrorTarnex&) {
                // Rows read before the error are dropped, so that a partial group is not taken for
                // a whole one.
                g.valores.clear();
                g.tramos.clear();
            }
            return [this, id, lleva] { grupos_.emplace(id, std::move(*lleva)); };
        });
        // lectura_larga has returned, so the entry is there, valid or not.
        it = grupos_.find(id);
    }
    const Grupos& g = it->second;
    if (!g.valido) return std::nullopt;
    // With owners 3 and 7, key 5 lands on 7, which differs, and gives an empty span.
    const auto t = std::lower_bound(g.tramos.begin(), g.tramos.end(), k,
                                    [](const Grupos::Tramo& x, qint64 v) { return x.dueno < v; });
    if (t == g.tramos.end() || t->dueno != k) return std::span<const QVariant>();
    return std::span<const QVariant>(g.valores.data() + t->desde, t->cuantas);
}

// Gives the number and date of an owner's first or last row, or an empty list when it has none.
// `ultimo` is left out of the id because one read keeps both ends.
std::optional<QVariantList> MemoriaCalculos::extremo_de(const QString& tabla, const QString& dueno,
                                                        const QString& numero, const QString& fecha, bool ultimo,
                                                        const QVariant& clave) {
    qint64 k = 0;
    if (!en_bloque_ || !clave_entera(clave, k)) return std::nullopt;
    const QString id = tabla + QChar(0x1F) + dueno + QChar(0x1F) + numero + QChar(0x1F) + fecha;
    auto it = extremos_.find(id);
    if (it == extremos_.end()) {
        lectura_larga(QStringLiteral("extremos\x1f") + id, [this, id, tabla, dueno, numero, fecha]() -> std::function<void()> {
            auto lleva = std::make_shared<Extremos>();
            Extremos& e = *lleva;
            try {
                BaseDatos& bd = base_datos_empresa();
                if (dueno_entero(bd, tabla, dueno)) {
                    // The owner's index orders one owner's rows by date, then by their place in the table.
                    const QString d = QStringLiteral("M.") + cita_identificador(dueno);
                    const QString f = QStringLiteral("M.") + cita_identificador(fecha);
                    LecturaConsulta rs(bd, QStringLiteral("SELECT CAST(%1 AS INTEGER), M.%2, %3 FROM %4 AS M "
                                                          "WHERE typeof(%1) = 'integer'%5 ORDER BY %1, %3, M.rowid")
                                               .arg(d, cita_identificador(numero), f, cita_identificador(tabla),
                                                    vigente(bd, tabla)));
                    while (rs.siguiente()) {
                        const qint64 dueno_fila = rs.valor(0).toLongLong();
                        if (e.por_dueno.empty() || e.por_dueno.back().dueno != dueno_fila) {
                            // The rows come sorted by owner and date, so the first fills both ends
                            // and each later one overwrites the second. Dates 2, 5, 9 leave 2 and
                            // 9. SQLite sorts nulls first, so a row without a date takes the first
                            // end.
                            Extremo x{dueno_fila, {rs.valor(1), QVariant()}, {rs.valor(2), QVariant()}};
                            x.numero[1] = x.numero[0];
                            x.fecha[1] = x.fecha[0];
                            e.por_dueno.push_back(std::move(x));
                        } else {
                            e.por_dueno.back().numero[1] = rs.valor(1);
                            e.por_dueno.back().fecha[1] = rs.valor(2);
                        }
                    }
                    e.por_dueno.shrink_to_fit();
                    e.valido = true;
                }
            } catch (const ErrorTarnex&) {
                e.por_dueno.clear();
            }
            return [this, id, lleva] { extremos_.emplace(id, std::move(*lleva)); };
        });
        it = extremos_.find(id);
    }
    const Extremos& e = it->second;
    if (!e.valido) return std::nullopt;
    const auto f = std::lower_bound(e.por_dueno.begin(), e.por_dueno.end(), k,
                                    [](const Extremo& x, qint64 v) { return x.dueno < v; });
    if (f == e.por_dueno.end() || f->dueno != k) return QVariantList();
    const int i = ultimo ? 1 : 0;
    return QVariantList{f->numero[i], f->fecha[i]};
}

// `origen` goes into the SQL as it is, so it must come already quoted. WHERE 0 yields the columns
// without rows. A failure is remembered too, and gives nullptr from then on without another query.
const QStringList* MemoriaCalculos::columnas(const QString& origen) {
    auto it = columnas_.find(origen);
    if (it == columnas_.end()) {
        std::optional<QStringList> nombres;
        try {
            auto rs = base_datos_empresa().OpenRecordset(QStringLiteral("SELECT * FROM %1 WHERE 0").arg(origen),
                                                         TipoRecordset::Dinamico);
            nombres.emplace();
            for (int i = 0; i < rs->Campos(); ++i) *nombres << rs->Campo(i).Nombre;
        } catch (const ErrorTarnex&) {
            nombres.reset();
        }
        it = columnas_.emplace(origen, std::move(nombres)).first;
    }
    return it->second ? &*it->second : nullptr;
}

// With no live memory on this thread, the setting is read afresh on each call.
QString ajuste_calculos(const QString& seccion, const QString& clave) {
    if (MemoriaCalculos* m = MemoriaCalculos::actual()) return m->ajuste(seccion, clave);
    return GetSetting(seccion, clave);
}

}  // namespace tarnex
