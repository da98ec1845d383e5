/*
 * Hands out client records by code from a batch held in memory, going to the database when the
 * code asked for lies outside the codes already covered. A request first passes the version check,
 * then the range check, and only then may cause a read. A change of SQLite's data version empties
 * the caches for good, and from then on the answer is null.
 */
#include "documents/ventas/ClientesPaseo.h"

#include "core/data/BaseDatos.h"
#include "core/data/BusquedasClave.h"
#include "core/data/FilasPreparadas.h"
#include "core/data/ModBasedatos.h"
#include "core/text/Formato.h"
#include "core/text/RutinasTexto.h"

namespace tarnex {

namespace {
// Clients read at once: a batch is a few hundred records, whatever the number of clients.
constexpr int Lote = 200;
}  // namespace

ClientesPaseo::ClientesPaseo() {
    version_ = base_datos_empresa().valor_consulta(QStringLiteral("PRAGMA data_version")).toLongLong();
}

// Once `valido_` is false nothing sets it back, so a new walk needs a new object. SQLite moves
// `data_version` for commits of other connections, not for this connection's own writes.
bool ClientesPaseo::vigente(std::optional<qint64> version) {
    if (!valido_) return false;
    if (!version) version = base_datos_empresa().valor_consulta(QStringLiteral("PRAGMA data_version")).toLongLong();
    if (*version != version_) {
        clientes_.clear();
        nombres_.clear();
        comisiones_.clear();
        leidos_.reset();
        valido_ = false;
    }
    return valido_;
}

// The batch starts at the code asked for, so codes requested in ascending order use it best; a
// code below the start causes another read.
void ClientesPaseo::lee_desde(qint32 codigo) {
    BaseDatos& bd = base_datos_empresa();
    // Only the fields the window copies and the copies printed, under the table's own names: a
    // client's record has many more.
    const DefTabla def = bd.definicion_tabla(QStringLiteral("Clientes"));
    QStringList columnas;
    for (const QString& c : ColumnasClienteDoc::campos() + QStringList{QStringLiteral("Copias")})
        if (const int p = def.posicion_campo(c); p >= 0)
            columnas << cita_identificador(def.Campos[static_cast<std::size_t>(p)].Nombre);
    const FilasLeidas f = lee_filas(
        bd,
        // Each client looked for among its own notes (the index by client), not every note read
        // again for each batch.
        QStringLiteral("SELECT %1 FROM [Clientes] WHERE [Codigo] >= ? AND EXISTS (SELECT 1 FROM "
                       "[Cabecera Albaranes de Venta] AS A WHERE A.[Cliente] = [Clientes].[Codigo] AND "
                       "(A.[Facturado] = 0 OR A.[Facturado] IS NULL)) ORDER BY [Codigo] LIMIT %2")
            .arg(columnas.join(QStringLiteral(", ")), QString::number(Lote)),
        {codigo});
    clientes_.clear();
    const ColumnasClienteDoc campos(f.columnas);
    const qsizetype copias = f.columnas.indexOf(QStringLiteral("Copias"));
    ConsultasClienteDoc consultas;
    consultas.con_riesgo = false;
    // The key holds the table as well as the code, so agent 3 and payment method 3 keep separate
    // names. This cache outlives the batch.
    consultas.nombre = [this](const QString& tabla, qint32 clave) {
        auto [it, nuevo] = nombres_.try_emplace({tabla, clave});
        if (nuevo) it->second = descripcion_codigo(tabla, clave, QStringLiteral("Nombre"), false, true);
        return it->second;
    };
    // An agent without commission data is remembered as an empty optional, so it is not looked up
    // again.
    consultas.comision = [this](const QString& representante) {
        auto [it, nuevo] = comisiones_.try_emplace(representante);
        if (nuevo) it->second = comision_representante(representante);
        return it->second;
    };
    std::optional<qint32> ultimo;
    for (const std::vector<QVariant>& fila : f.filas) {
        Cliente c;
        c.datos = datos_cliente_doc(campos, fila, consultas);
        c.copias = copias >= 0 ? a_entero(formatea(fila[static_cast<std::size_t>(copias)])) : 0;
        const qint32 clave = a_largo(formatea(fila[static_cast<std::size_t>(f.columnas.indexOf(QStringLiteral("Codigo")))]));
        ultimo = clave;
        clientes_.emplace(clave, std::move(c));
    }
    // A full batch of 200 rows from code 1 ending at 350 covers 1 to 350, and 351 starts a new
    // one. With 40 rows there is nothing beyond, so the range stays open.
    leidos_.emplace(codigo, static_cast<int>(f.filas.size()) < Lote ? std::nullopt : ultimo);
}

// The pointer leads into `clientes_`: a later call that reads another batch or finds a new version
// leaves it dangling.
const ClientesPaseo::Cliente* ClientesPaseo::cliente(qint32 codigo, std::optional<qint64> version) {
    if (!vigente(version)) return nullptr;
    // A covered code without a row gives null with no new query: that client has no record or no
    // pending notes.
    const bool cubierto = leidos_ && codigo >= leidos_->first && (!leidos_->second || codigo <= *leidos_->second);
    if (!cubierto) lee_desde(codigo);
    auto it = clientes_.find(codigo);
    return it == clientes_.end() ? nullptr : &it->second;
}

}  // namespace tarnex
