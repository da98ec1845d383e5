/*
 * Gives record-by-record access to SQLite data through one interface with two implementations: one
 * walks a table by its indexes, the other holds the whole result of a query. The public methods
 * check that the recordset is open and writable, handle the pending edit and then call the virtual
 * methods of the implementation. AddNew or Edit fills a buffer, `fija` changes and marks fields in
 * it, and Update stores the marked fields only. Rows are identified by their SQLite rowid, which
 * also serves as bookmark. The functions at the end choose the implementation.
 */
#include "core/data/Recordset.h"

#include "core/data/AnalisisSql.h"
#include "core/data/ConexionSqlite.h"
#include "core/data/ErroresDatos.h"

#include <algorithm>
#include <map>
#include <tuple>
#include <unordered_map>

namespace tarnex {

using detalle::cita;
using detalle::Conexion;
using detalle::Sentencia;

namespace {

[[noreturn]] void sin_registro_actual() {
    throw ErrorTarnex(errores::SinRegistroActual, QStringLiteral("No hay ningún registro activo"));
}

[[noreturn]] void cerrado() {
    throw ErrorTarnex(3420, QStringLiteral("El conjunto de registros ya está cerrado"));
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// Common part

Recordset::Recordset(TipoRecordset tipo, std::shared_ptr<Conexion> conexion, bool solo_lectura)
    : tipo_(tipo), conexion_(std::move(conexion)), solo_lectura_(solo_lectura) {}

Recordset::~Recordset() = default;

// Asks without raising an error; a closed recordset counts as not updatable.
bool Recordset::Actualizable() const {
    return !solo_lectura_ && !cerrado_ && editable();
}

// Position of the first field with that name, whatever its case, or -1. A query with two columns
// of the same name reaches the second by position only.
int Recordset::posicion_campo(const QString& nombre) const {
    // Comes before the search because the first read of a table recordset may find the table
    // changed and replace `campos_`.
    prepara_campos();
    for (std::size_t i = 0; i < campos_.size(); ++i)
        if (campos_[i].Nombre.compare(nombre, Qt::CaseInsensitive) == 0) return static_cast<int>(i);
    return -1;
}

int Recordset::campo_obligatorio(const QString& nombre) const {
    const int p = posicion_campo(nombre);
    if (p < 0)
        throw ErrorTarnex(
            errores::ElementoNoEncontrado,
            QStringLiteral("No se encuentra el campo '%1' en esta colección").arg(nombre));
    return p;
}

void Recordset::comprueba_abierto() const {
    if (cerrado_) cerrado();
}

void Recordset::comprueba_escritura() const {
    // Tested first, so that a closed recordset reports that it is closed and not that it is
    // read-only.
    comprueba_abierto();
    if (solo_lectura_ || !editable())
        throw ErrorTarnex(errores::SoloLectura,
                          QStringLiteral("No se puede actualizar: la base de datos o el conjunto "
                                         "de registros es de sólo lectura"));
}

QVariant Recordset::valor(int campo) const {
    comprueba_abierto();
    if (campo < 0 || campo >= Campos())
        throw ErrorTarnex(
            errores::ElementoNoEncontrado,
            QStringLiteral("No se encuentra el campo %1 en esta colección").arg(campo));
    // While an addition or edit is pending the buffer is read, so the caller sees its own changes,
    // and after AddNew the defaults, even with no current record.
    if (modo_ != Modo::Ninguno) return buffer_[static_cast<std::size_t>(campo)];
    if (!hay_actual()) sin_registro_actual();
    return fila_actual()[static_cast<std::size_t>(campo)];
}

QVariant Recordset::valor(const QString& campo) const {
    return valor(campo_obligatorio(campo));
}

// Takes the value to its stored form and back, so that the buffer holds what a later read would
// give and a value that does not fit fails when it is set, not at Update. A column with no source
// column, such as an expression, is refused.
QVariant Recordset::convierte_para(int campo, const QVariant& v) const {
    const InfoCampo& c = campos_.at(static_cast<std::size_t>(campo));
    if (c.Origen.isEmpty())
        throw ErrorTarnex(errores::CampoNoActualizable,
                          QStringLiteral("El campo '%1' no se puede actualizar").arg(c.Nombre));
    return detalle::de_almacen(detalle::a_almacen(v, c.Tipo, c.Tamano, c.Nombre), c.Tipo);
}

void Recordset::fija(int campo, const QVariant& v) {
    comprueba_escritura();
    if (campo < 0 || campo >= Campos())
        throw ErrorTarnex(
            errores::ElementoNoEncontrado,
            QStringLiteral("No se encuentra el campo %1 en esta colección").arg(campo));
    if (modo_ == Modo::Ninguno)
        throw ErrorTarnex(errores::ActualizarSinEditar,
                          QStringLiteral("Se intentó cambiar un registro sin AddNew ni Edit"));
    // The conversion may throw; buffer and mark are then as they were before the call.
    buffer_[static_cast<std::size_t>(campo)] = convierte_para(campo, v);
    // Only marked fields reach the INSERT or UPDATE.
    fijado_[static_cast<std::size_t>(campo)] = true;
}

void Recordset::fija(const QString& campo, const QVariant& v) {
    fija(campo_obligatorio(campo), v);
}

bool Recordset::Eof() const {
    comprueba_abierto();
    return en_eof();
}

bool Recordset::Bof() const {
    comprueba_abierto();
    return en_bof();
}

long Recordset::RecordCount() const {
    comprueba_abierto();
    return cuenta();
}

void Recordset::MoveFirst() {
    comprueba_abierto();
    // A move drops a pending addition or edit without saving it and without a message; the other
    // moves, IrA and Seek do the same.
    modo_ = Modo::Ninguno;
    mueve_primero();
}

void Recordset::MoveLast() {
    comprueba_abierto();
    modo_ = Modo::Ninguno;
    mueve_ultimo();
}

void Recordset::MoveNext() {
    comprueba_abierto();
    modo_ = Modo::Ninguno;
    mueve_siguiente();
}

void Recordset::MovePrevious() {
    comprueba_abierto();
    modo_ = Modo::Ninguno;
    mueve_anterior();
}

// Identity of the current record, to be given back to IrA. During AddNew it is still the record
// that was current before, since the new one has no identity until Update.
qint64 Recordset::Bookmark() const {
    comprueba_abierto();
    if (!hay_actual()) sin_registro_actual();
    return marcador_actual();
}

void Recordset::IrA(qint64 marcador) {
    comprueba_abierto();
    modo_ = Modo::Ninguno;
    ir_a(marcador);
}

void Recordset::setIndex(const QString& nombre) {
    comprueba_abierto();
    fija_indice(nombre);
}

QString Recordset::Index() const {
    return indice_actual();
}

// Answer of the recordsets that have no indexes; the table recordset overrides this and the two
// methods below.
void Recordset::fija_indice(const QString&) {
    throw ErrorTarnex(
        errores::OperacionNoAdmitida,
        QStringLiteral("Esta operación no se admite en este tipo de conjunto de registros"));
}

QString Recordset::indice_actual() const {
    return {};
}

void Recordset::busca(const QString&, const QVariantList&) {
    throw ErrorTarnex(
        errores::OperacionNoAdmitida,
        QStringLiteral("Esta operación no se admite en este tipo de conjunto de registros"));
}

// Looks for the first record that meets the comparison in the current index. Finding none is no
// error: it is noted in `no_encontrado_` and leaves the recordset at its end with no current
// record.
void Recordset::Seek(const QString& comparacion, const QVariantList& claves) {
    comprueba_abierto();
    modo_ = Modo::Ninguno;
    busca(comparacion.trimmed(), claves);
}

void Recordset::AddNew() {
    comprueba_escritura();
    // The fields and their defaults are fixed for the recordset's life: worked out once.
    if (!predeterminados_) predeterminados_ = buffer_nuevo();
    buffer_ = *predeterminados_;
    // No field is marked yet: the defaults in the buffer are there to be read, and a field the
    // caller leaves alone stays out of the INSERT.
    fijado_.assign(buffer_.size(), false);
    modo_ = Modo::Alta;
}

// Copies the current row into the buffer. Nothing is written to the database before Update, so a
// row deleted by someone else in between comes to light there.
void Recordset::Edit() {
    comprueba_escritura();
    if (!hay_actual()) sin_registro_actual();
    buffer_ = fila_actual();
    fijado_.assign(buffer_.size(), false);
    modo_ = Modo::Edicion;
}

void Recordset::Update() {
    comprueba_escritura();
    if (modo_ == Modo::Ninguno)
        throw ErrorTarnex(errores::ActualizarSinEditar,
                          QStringLiteral("Se intentó guardar un registro sin AddNew ni Edit"));
    // A failure keeps the buffer, so that the caller can still cancel.
    if (modo_ == Modo::Alta) {
        // The current record does not move to the new one; its rowid is kept in
        // `ultimo_modificado_`, with which IrA can go to it.
        ultimo_modificado_ = inserta(buffer_, fijado_);
    } else {
        if (!hay_actual()) sin_registro_actual();
        modifica(buffer_, fijado_);
        // Read after the change, because a new value in a whole-number key also changes the rowid.
        ultimo_modificado_ = marcador_actual();
    }
    // Reached only when the row was stored.
    modo_ = Modo::Ninguno;
}

void Recordset::CancelUpdate() {
    modo_ = Modo::Ninguno;
}

// Deletes the current record and leaves none in its place: until a move, reading a field raises
// the error of no current record.
void Recordset::Delete() {
    comprueba_escritura();
    modo_ = Modo::Ninguno;
    if (!hay_actual()) sin_registro_actual();
    borra();
}

// Lets go of this recordset's share of the connection. The checks made by the other methods keep
// them from using it afterwards; a second Close changes nothing.
void Recordset::Close() {
    cerrado_ = true;
    modo_ = Modo::Ninguno;
    conexion_.reset();
}

namespace {

// Values of the fields set in the buffer, in stored form.
QVariantList valores_fijados(const std::vector<InfoCampo>& campos, const std::vector<QVariant>& buffer,
                             const std::vector<bool>& fijado) {
    // The three vectors run in parallel, one entry for each field. The buffer is in reading form,
    // so its values are converted again for storing.
    QVariantList valores;
    for (std::size_t i = 0; i < campos.size(); ++i)
        if (fijado[i])
            valores << detalle::a_almacen(buffer[i], campos[i].Tipo, campos[i].Tamano, campos[i].Nombre);
    return valores;
}

// The same, with their columns.
void columnas_fijadas(const std::vector<InfoCampo>& campos, const std::vector<QVariant>& buffer,
                      const std::vector<bool>& fijado, QStringList& columnas,
                      QVariantList& valores) {
    // Both loops go through the fields in the same order with the same marks, so column n belongs
    // to value n; the numbered parameters depend on it.
    valores = valores_fijados(campos, buffer, fijado);
    for (std::size_t i = 0; i < campos.size(); ++i)
        if (fijado[i]) columnas << cita(campos[i].Origen);
}

qint64 inserta_fila(Conexion& c, const QString& tabla, const QStringList& columnas,
                    const QVariantList& valores) {
    QString sql;
    // SQL has no INSERT with an empty column list, so a record saved with no field set needs this
    // form.
    if (columnas.isEmpty()) {
        sql = QStringLiteral("INSERT INTO %1 DEFAULT VALUES").arg(cita(tabla));
    } else {
        QStringList marcas;
        // Two columns give (?1,?2), numbered from 1 as SQLite counts parameters.
        for (int i = 1; i <= columnas.size(); ++i) marcas << QStringLiteral("?%1").arg(i);
        sql = QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                  .arg(cita(tabla), columnas.join(QLatin1Char(',')), marcas.join(QLatin1Char(',')));
    }
    Sentencia s(c, sql);
    for (int i = 0; i < valores.size(); ++i) s.enlaza(i + 1, valores[i]);
    s.ejecuta();
    // Has to be read before another insert on the same connection replaces it.
    return sqlite3_last_insert_rowid(c.h());
}

// The statement that stores those columns of a row.
QString sql_modifica(const QString& tabla, const QStringList& columnas) {
    QStringList asignaciones;
    for (int i = 0; i < columnas.size(); ++i)
        asignaciones << QStringLiteral("%1=?%2").arg(columnas[i]).arg(i + 1);
    // For columns a and b this gives SET a=?1,b=?2 WHERE rowid=?3: the rowid takes the parameter
    // after the last value. RETURNING yields a row only if one was updated, which is how a deleted
    // record is noticed.
    return QStringLiteral("UPDATE %1 SET %2 WHERE rowid=?%3 RETURNING rowid")
        .arg(cita(tabla), asignaciones.join(QLatin1Char(',')))
        .arg(columnas.size() + 1);
}

// Stores the changes of a row and returns its identity afterwards: a whole-number key is the
// row identity itself, so changing it moves the row.
qint64 modifica_fila(Conexion& c, const QString& sql, qint64 rowid, const QVariantList& valores) {
    // With no field set there is nothing to store, and an UPDATE with an empty SET would be a
    // syntax error.
    if (valores.isEmpty()) return rowid;
    Sentencia s(c, sql);
    for (int i = 0; i < valores.size(); ++i) s.enlaza(i + 1, valores[i]);
    s.enlaza(static_cast<int>(valores.size()) + 1, rowid);
    // Deleted meanwhile (another window or program): the change was saved nowhere.
    if (!s.paso())
        throw ErrorTarnex(errores::RegistroEliminado,
                          QStringLiteral("No se han guardado los cambios: el registro ha sido "
                                         "eliminado por otro usuario"));
    // Taken while the statement still stands on its row; running it further would lose the value.
    const qint64 nuevo = s.entero(0);
    s.ejecuta();
    return nuevo;
}

// A row already deleted by someone else is no error here: the DELETE then matches nothing.
void borra_fila(Conexion& c, const QString& tabla, qint64 rowid) {
    Sentencia s(c, QStringLiteral("DELETE FROM %1 WHERE rowid=?1").arg(cita(tabla)));
    s.enlaza(1, rowid);
    s.ejecuta();
}

// The buffer of a new record: each field's default, as reading it back would give it.
std::vector<QVariant> valores_predeterminados(const std::vector<InfoCampo>& campos,
                                              const DefTabla* def) {
    std::vector<QVariant> b(campos.size());
    for (std::size_t i = 0; i < campos.size(); ++i) {
        // With no table definition, or a field not found in it, the default is Null.
        const DefCampo* dc = def ? def->campo(campos[i].Origen) : nullptr;
        QVariant pred = dc ? dc->ValorPredeterminado : QVariant();
        try {
            b[i] = detalle::de_almacen(
                detalle::a_almacen(pred, campos[i].Tipo, 0, campos[i].Nombre), campos[i].Tipo);
        } catch (const ErrorTarnex&) {
            // A default that cannot be converted to its field's type becomes Null, so that it does
            // not prevent adding records.
            b[i] = QVariant();
        }
    }
    return b;
}

// ---------------------------------------------------------------------------------------------
// Table recordset: rows of one table in the order of its current index. Seek and the first and
// last moves are single index queries; the row order for MoveNext/MovePrevious (row identities
// only) is read the first time it is needed.

// The SQL texts of the table recordsets of one definition of a table: a table opened again and
// again for one seek (a code looked up as it is typed) writes them once, not at every opening.
struct TextosTabla {
    struct Orden {
        QString asc, desc;  // " ORDER BY" the index's fields (none: the row identity alone)
    };
    QString sel, sel_rowid;
    std::vector<std::optional<Orden>> ordenes;  // by index position; the last for no index
    std::map<std::tuple<int, QString, int>, QString> busquedas;  // index, comparison, keys
    std::vector<std::optional<std::vector<TipoCampo>>> tipos_clave;  // of each index's fields
    std::vector<InfoCampo> campos;
};

// Gives the shared texts of a definition, creating them at first use. Orders, seeks and key types
// start empty and are filled in by the recordsets as they need them.
std::shared_ptr<TextosTabla> textos_tabla(const std::shared_ptr<const DefTabla>& def) {
    struct Entrada {
        std::weak_ptr<const DefTabla> def;
        std::shared_ptr<TextosTabla> textos;
    };
    // Per thread, as the connections are: a definition is found by its address while it lives.
    thread_local std::unordered_map<const DefTabla*, Entrada> memoria;
    // The address alone is not enough: once a definition is freed another may take its place in
    // memory. The weak pointer tells whether the entry still belongs to this one.
    if (auto it = memoria.find(def.get()); it != memoria.end() && it->second.def.lock() == def)
        return it->second.textos;
    // Only entries of freed definitions are dropped, so the map can go past 256 while that many
    // are alive.
    if (memoria.size() >= 256)
        std::erase_if(memoria, [](const auto& e) { return e.second.def.expired(); });
    auto t = std::make_shared<TextosTabla>();
    // The rowid comes first, which puts field i in result column i + 1; `carga` counts on that.
    t->sel = QStringLiteral("SELECT rowid,* FROM %1").arg(cita(def->Nombre));
    t->sel_rowid = t->sel + QStringLiteral(" WHERE rowid=?1");
    // One more than the indexes: the last place holds the order of a table walked without an
    // index.
    t->ordenes.resize(def->Indices.size() + 1);
    t->tipos_clave.resize(def->Indices.size());
    for (const DefCampo& f : def->Campos) t->campos.push_back({f.Nombre, f.Tipo, f.Tamano, def->Nombre, f.Nombre});
    // Also replaces the entry of a freed definition that had the same address.
    memoria[def.get()] = {def, t};
    return t;
}

// Keeps one row in memory, `fila_` with its `rowid_`, and, once a walk needs it, the list of all
// rowids in index order, `claves_`. The list holds good only while `claves_ok_` is set; `pos_` is
// the place of the current row in it, or -1 when that is not known.
class RecordsetTabla final : public Recordset {
public:
    RecordsetTabla(std::shared_ptr<Conexion> c, std::shared_ptr<const DefTabla> def,
                   bool solo_lectura)
        : Recordset(TipoRecordset::Tabla, std::move(c), solo_lectura), def_(std::move(def)) {
        textos_ = textos_tabla(def_);
        campos_ = textos_->campos;
        // A table opens on its first index, or in rowid order if it has none.
        usa_indice(def_->Indices.empty() ? -1 : 0);
    }

protected:
    long cuenta() const override {
        // Once the order has been read its length is the answer, so rows other programs add later
        // are not counted until it is read again.
        if (claves_ok_) return static_cast<long>(claves_.size());
        Sentencia s(*conexion_, QStringLiteral("SELECT count(*) FROM %1").arg(cita(def_->Nombre)));
        return s.paso() ? static_cast<long>(s.entero(0)) : 0;
    }

    void prepara_campos() const override { inicia(); }

    bool hay_actual() const override {
        inicia();
        return hay_;
    }
    bool en_eof() const override {
        inicia();
        return eof_;
    }
    bool en_bof() const override {
        inicia();
        return bof_;
    }

    void mueve_primero() override {
        // An explicit move makes the delayed first read needless.
        pendiente_ = false;
        if (!lee_extremo(false)) sin_registro_actual();
        pos_ = 0;
    }

    void mueve_ultimo() override {
        pendiente_ = false;
        if (!lee_extremo(true)) sin_registro_actual();
        // Without the list the place of the last row is unknown; `localiza` finds it if a walk
        // follows.
        pos_ = claves_ok_ ? static_cast<long>(claves_.size()) - 1 : -1;
    }

    void mueve_siguiente() override {
        inicia();
        // Moving on from the end is an error; reaching the end from the last record is not.
        if (eof_) sin_registro_actual();
        // From before the first record, the next one is the first, read with a single query.
        if (bof_ && !hay_) {
            if (!lee_extremo(false)) {
                vacio();
                return;
            }
            pos_ = 0;
            return;
        }
        // The list has to be ready before the place is looked for, as reading it again resets
        // `pos_`.
        asegura_claves();
        localiza();
        // After a deletion the following row has moved into the freed place. With rowids 5, 8, 9
        // and 8 deleted at place 1, the list is 5, 9 and the next record is at place 1 again, not
        // 2.
        long p = borrado_ ? pos_ : pos_ + 1;
        borrado_ = false;
        while (p < static_cast<long>(claves_.size())) {
            // The row is read from the table at each step, so the walk shows its present contents
            // even though the order was read earlier.
            if (lee_rowid(claves_[static_cast<std::size_t>(p)])) {
                pos_ = p;
                return;
            }
            claves_.erase(claves_.begin() + p);  // deleted meanwhile by someone else
        }
        pos_ = static_cast<long>(claves_.size());
        hay_ = false;
        eof_ = true;
        // Both ends are set together only if no row is left.
        bof_ = claves_.empty();
    }

    void mueve_anterior() override {
        inicia();
        if (bof_) sin_registro_actual();
        // From past the end, which is also where a failed Seek leaves the recordset, the previous
        // record is the last one.
        if (eof_ && !hay_) {
            if (!lee_extremo(true)) {
                vacio();
                return;
            }
            pos_ = claves_ok_ ? static_cast<long>(claves_.size()) - 1 : -1;
            return;
        }
        asegura_claves();
        localiza();
        // Needs no correction after a deletion: the rows before the freed place have not moved.
        long p = pos_ - 1;
        borrado_ = false;
        while (p >= 0) {
            if (lee_rowid(claves_[static_cast<std::size_t>(p)])) {
                pos_ = p;
                return;
            }
            // Removing an entry leaves the places below it unchanged, so the walk goes on with p -
            // 1.
            claves_.erase(claves_.begin() + p);
            --p;
        }
        pos_ = -1;
        hay_ = false;
        bof_ = true;
        eof_ = claves_.empty();
    }

    void ir_a(qint64 marcador) override {
        pendiente_ = false;
        if (!lee_rowid(marcador))
            throw ErrorTarnex(3159, QStringLiteral("El marcador no es válido"));
        pos_ = -1;
    }

    qint64 marcador_actual() const override { return rowid_; }
    const std::vector<QVariant>& fila_actual() const override { return fila_; }

    void fija_indice(const QString& nombre) override {
        const int p = def_->posicion_indice(nombre);
        if (p < 0)
            throw ErrorTarnex(
                3015,
                QStringLiteral("'%1' no es un índice de la tabla '%2'").arg(nombre, def_->Nombre));
        // The current record stays current; only its place in the new order has to be found again.
        usa_indice(p);
    }

    QString indice_actual() const override {
        return indice_ < 0 ? QString() : def_->Indices[static_cast<std::size_t>(indice_)].Nombre;
    }

    void busca(const QString& cmp, const QVariantList& claves) override {
        if (indice_ < 0)
            throw ErrorTarnex(errores::SinIndiceActual,
                              QStringLiteral("La operación no es válida sin un índice actual"));
        const DefIndice& ind = def_->Indices[static_cast<std::size_t>(indice_)];
        static const QStringList validas{QStringLiteral("="), QStringLiteral(">="),
                                         QStringLiteral(">"), QStringLiteral("<="),
                                         QStringLiteral("<")};
        // Keys beyond the index's fields are ignored, and fewer keys search by its first fields:
        // with an index of two fields, three keys count as two and one key compares the first
        // field alone.
        const int n =
            std::min<int>(static_cast<int>(claves.size()), static_cast<int>(ind.Campos.size()));
        if (!validas.contains(cmp) || n < 1)
            throw ErrorTarnex(
                errores::ValorNoValido,
                QStringLiteral("Búsqueda no válida en el índice '%1'").arg(ind.Nombre));
        pendiente_ = false;
        borrado_ = false;
        // Types of the index's key fields, worked out once for each index and shared through the
        // texts of the table.
        auto& tipos = textos_->tipos_clave[static_cast<std::size_t>(indice_)];
        if (!tipos) {
            tipos.emplace();
            for (const QString& campo : ind.Campos) {
                const DefCampo* c = def_->campo(campo);
                tipos->push_back(c ? c->Tipo : TipoCampo::Desconocido);
            }
        }
        // Keys are compared in stored form, the form the columns hold.
        QVariantList valores;
        for (int i = 0; i < n; ++i) {
            try {
                valores << detalle::a_almacen(claves[i], (*tipos)[static_cast<std::size_t>(i)], 0,
                                              ind.Campos[i]);
            } catch (const ErrorTarnex&) {
                // A key that cannot be a value of the field is simply not there.
                no_encontrado_ = true;
                // The same state as a search that finds nothing: at the end, with no current
                // record.
                hay_ = false;
                eof_ = true;
                bof_ = false;
                return;
            }
        }
        // Seeks come in runs of the same kind: the statement is written once for them.
        if (sql_busca_.isEmpty() || cmp != cmp_busca_ || n != n_busca_) {
            // The index, the comparison and the number of keys settle the whole text; the key
            // values are bound later, so another recordset of the same definition can use it too.
            QString& escrita = textos_->busquedas[{indice_, cmp, n}];
            if (escrita.isEmpty()) {
            QStringList izq, der;
            for (int i = 0; i < n; ++i) {
                izq << cita(ind.Campos[i]);
                der << QStringLiteral("?%1").arg(i + 1);
            }
            // Backwards for < and <=, so that the single row taken is the nearest one: among 10,
            // 20 and 30, a search for < 25 has to give 20, while ascending order would give 10.
            const bool descendente = cmp.startsWith(QLatin1Char('<'));
            QString condicion;
            if (cmp == QLatin1String("=")) {
                QStringList partes;
                for (int i = 0; i < n; ++i) partes << izq[i] + QLatin1Char('=') + der[i];
                condicion = partes.join(QStringLiteral(" AND "));
            } else if (n == 1) {
                condicion = izq[0] + cmp + der[0];
            } else {
                // SQLite compares the lists from left to right, as the index orders them: (1,9)
                // comes before (2,0). Joining separate comparisons with AND would lose rows.
                condicion = QStringLiteral("(%1)%2(%3)")
                                .arg(izq.join(QLatin1Char(',')), cmp, der.join(QLatin1Char(',')));
            }
            escrita = textos_->sel + QStringLiteral(" WHERE ") + condicion +
                      (descendente ? orden_->desc : orden_->asc) + QStringLiteral(" LIMIT 1");
            }
            sql_busca_ = escrita;
            cmp_busca_ = cmp;
            n_busca_ = n;
        }
        Sentencia s(*conexion_, sql_busca_);
        for (int i = 0; i < n; ++i) s.enlaza(i + 1, valores[i]);
        if (s.paso()) {
            carga(s);
            no_encontrado_ = false;
            // The list of rowids is left unread: a lookup costs one query, and the place is found
            // only if a move follows.
            pos_ = -1;
        } else {
            no_encontrado_ = true;
            hay_ = false;
            // From here MoveNext raises an error, while MovePrevious goes to the last record.
            eof_ = true;
            bof_ = false;
        }
    }

    qint64 inserta(const std::vector<QVariant>& buffer, const std::vector<bool>& fijado) override {
        QStringList columnas;
        QVariantList valores;
        columnas_fijadas(campos_, buffer, fijado, columnas, valores);
        const qint64 id = inserta_fila(*conexion_, def_->Nombre, columnas, valores);
        claves_ok_ = false;  // the current record stays; its place is found again when needed
        pos_ = -1;
        return id;
    }

    void modifica(const std::vector<QVariant>& buffer, const std::vector<bool>& fijado) override {
        const QVariantList valores = valores_fijados(campos_, buffer, fijado);
        // A run of edits sets the same fields row after row: their statement is written once.
        if (fijado != fijado_sql_modifica_) {
            QStringList columnas;
            for (std::size_t i = 0; i < campos_.size(); ++i)
                if (fijado[i]) columnas << cita(campos_[i].Origen);
            sql_modifica_ = sql_modifica(def_->Nombre, columnas);
            fijado_sql_modifica_ = fijado;
        }
        const qint64 antes = rowid_;
        rowid_ = modifica_fila(*conexion_, sql_modifica_, rowid_, valores);
        // Read back so that the row in memory is the one stored, with whatever the database made
        // of it.
        lee_rowid(rowid_);
        // The row keeps its place in the order unless a field of the current index (or its
        // identity) changed: only then is the order read again.
        if (rowid_ != antes || cambia_indice(fijado)) {
            claves_ok_ = false;
            pos_ = -1;
        }
    }

    void borra() override {
        // Its place is needed to go on to the next record afterwards.
        asegura_claves();
        localiza();
        borra_fila(*conexion_, def_->Nombre, rowid_);
        if (pos_ >= 0 && pos_ < static_cast<long>(claves_.size())) {
            // `pos_` stays where it was and now names the following row; `borrado_` tells the next
            // move so.
            claves_.erase(claves_.begin() + pos_);
            borrado_ = true;
        }
        hay_ = false;
    }

    std::vector<QVariant> buffer_nuevo() const override {
        return valores_predeterminados(campos_, def_.get());
    }

    bool editable() const override { return true; }

private:
    // Whether the edit set a field of the current index; setting it to the value it already had
    // counts too. Without an index the order is the rowid's, which the caller compares itself.
    bool cambia_indice(const std::vector<bool>& fijado) const {
        if (indice_ < 0) return false;
        const DefIndice& ind = def_->Indices[static_cast<std::size_t>(indice_)];
        for (std::size_t i = 0; i < campos_.size(); ++i)
            if (fijado[i] && ind.Campos.contains(campos_[i].Origen, Qt::CaseInsensitive))
                return true;
        return false;
    }

    // Chooses the index and drops the row order read for the previous one, which `fija_orden`
    // alone does not do.
    void usa_indice(int p) {
        fija_orden(p);
        claves_ok_ = false;
        pos_ = -1;
    }

    // The current index and its order, with nothing read again.
    void fija_orden(int p) {
        indice_ = p;
        // Position -1, no index, uses the last place of the vector.
        auto& orden = textos_->ordenes[p >= 0 ? static_cast<std::size_t>(p) : textos_->ordenes.size() - 1];
        if (!orden) {
            QStringList asc, desc;
            if (p >= 0) {
                for (const QString& c : def_->Indices[static_cast<std::size_t>(p)].Campos) {
                    asc << cita(c);
                    desc << cita(c) + QStringLiteral(" DESC");
                }
            }
            // The rowid settles ties, so rows with equal keys have one fixed order, and the
            // descending text is its exact reverse. First, last and step-by-step moves agree
            // because of it.
            asc << QStringLiteral("rowid");
            desc << QStringLiteral("rowid DESC");
            orden = TextosTabla::Orden{QStringLiteral(" ORDER BY ") + asc.join(QLatin1Char(',')),
                                       QStringLiteral(" ORDER BY ") + desc.join(QLatin1Char(','))};
        }
        // Points into the shared texts. The vector gets its size once, when the texts are made, so
        // the address holds as long as `textos_` does.
        orden_ = &*orden;
        // The last seek's statement carries the previous index's fields and order.
        sql_busca_.clear();
    }

    // A new recordset stands on its first record; it is read when first looked at.
    void inicia() const {
        if (!pendiente_) return;
        // Const questions such as Eof or reading a field may be the first look at the table and so
        // have to load the record.
        auto* yo = const_cast<RecordsetTabla*>(this);
        yo->pendiente_ = false;
        if (yo->lee_extremo(false))
            yo->pos_ = 0;
        else
            yo->vacio();
    }

    void vacio() {
        // An empty table is before its first and past its last record at once.
        hay_ = false;
        eof_ = bof_ = true;
        pos_ = -1;
    }

    // Loads the first or the last record in index order with one query, without the list of
    // rowids. False means that the table has no rows, and the empty state is then already set.
    bool lee_extremo(bool ultimo) {
        Sentencia s(*conexion_,
                    textos_->sel + (ultimo ? orden_->desc : orden_->asc) + QStringLiteral(" LIMIT 1"));
        borrado_ = false;
        if (!s.paso()) {
            vacio();
            return false;
        }
        carga(s);
        return true;
    }

    // Loads a row by its identity. When it no longer exists the result is false and the row in
    // memory is left untouched.
    bool lee_rowid(qint64 id) {
        Sentencia s(*conexion_, textos_->sel_rowid);
        s.enlaza(1, id);
        if (!s.paso()) return false;
        carga(s);
        return true;
    }

    void carga(const Sentencia& s) {
        // Another program changed the table since this connection last read the file, and the
        // definition was taken before that was seen: the statement, prepared anew by SQLite,
        // tells.
        if (s.columnas() != static_cast<int>(campos_.size()) + 1) relee_definicion();
        rowid_ = s.entero(0);
        fila_.resize(campos_.size());
        // Offset by one, as column 0 is the rowid.
        for (std::size_t i = 0; i < campos_.size(); ++i)
            fila_[i] = s.valor(static_cast<int>(i) + 1, campos_[i].Tipo);
        hay_ = true;
        eof_ = bof_ = false;
    }

    void relee_definicion() {
        // Forgotten first, so that the next line obtains the table as it is now and not the
        // definition already known.
        conexion_->olvida_definiciones();
        auto d = conexion_->definicion(def_->Nombre);
        if (!d)
            throw ErrorTarnex(errores::TablaNoEncontrada,
                              QStringLiteral("No se encuentra la tabla o consulta '%1'")
                                  .arg(def_->Nombre));
        // Taken before `def_` is replaced: `indice_` is a position in the old definition, and the
        // same index may have another one in the new.
        const QString indice = indice_actual();
        def_ = std::move(d);
        textos_ = textos_tabla(def_);
        campos_ = textos_->campos;
        const int p = def_->posicion_indice(indice);
        // The row order is kept on purpose: this can run in the middle of a walk through
        // `claves_`, whose rowids are still good. An index that has disappeared gives way to the
        // first one, or to none.
        fija_orden(p >= 0 ? p : (def_->Indices.empty() ? -1 : 0));
        // The statement kept for edits names the old columns; with no marks on record the next
        // edit writes it anew.
        fijado_sql_modifica_.clear();
    }

    // Reads the rowids of the whole table in the current order. Only identities are kept, so a
    // large table costs one number for each row.
    void asegura_claves() {
        if (claves_ok_) return;
        claves_.clear();
        Sentencia s(*conexion_,
                    QStringLiteral("SELECT rowid FROM %1").arg(cita(def_->Nombre)) + orden_->asc);
        while (s.paso()) claves_.push_back(s.entero(0));
        claves_ok_ = true;
        // A place in the previous list means nothing in this one.
        pos_ = -1;
    }

    // The place of the current record in the row order, when not known. A record deleted by
    // someone else meanwhile has no place: the walk starts again from the first record.
    void localiza() {
        // After a deletion the rowid is no longer in the list, and `pos_` already holds the place
        // to go on from. Otherwise a place that still matches saves searching the whole list.
        if (borrado_ || (pos_ >= 0 && pos_ < static_cast<long>(claves_.size()) &&
                         claves_[static_cast<std::size_t>(pos_)] == rowid_))
            return;
        auto it = std::find(claves_.begin(), claves_.end(), rowid_);
        pos_ = it != claves_.end() ? static_cast<long>(it - claves_.begin()) : -1;
    }

    std::shared_ptr<const DefTabla> def_;
    std::shared_ptr<TextosTabla> textos_;
    const TextosTabla::Orden* orden_ = nullptr;
    // The statements of the last seek and the last edit, with what they were written for.
    QString sql_busca_, cmp_busca_;
    int n_busca_ = 0;
    QString sql_modifica_;
    std::vector<bool> fijado_sql_modifica_;
    int indice_ = -1;
    // The first record has still to be read: opening a table only for a Seek does without that
    // query.
    bool pendiente_ = true;
    bool hay_ = false, eof_ = false, bof_ = false, borrado_ = false;
    qint64 rowid_ = 0;
    std::vector<QVariant> fila_;
    std::vector<qint64> claves_;
    bool claves_ok_ = false;
    long pos_ = -1;
};

// ---------------------------------------------------------------------------------------------
// SQL recordset: the complete result, read at once. Editable when every column comes from one
// table of the database and the query is a plain selection (no grouping, DISTINCT or UNION).

class RecordsetDinamico final : public Recordset {
public:
    // Runs the query and settles whether its rows can be edited. The statement is first prepared
    // to learn its columns, then tried with the rowid in front; `tabla_` is set only if both agree
    // on one table, and the rows are read last.
    RecordsetDinamico(std::shared_ptr<Conexion> c, const QString& sql,
                      const QVariantList& parametros, bool solo_lectura)
        : Recordset(TipoRecordset::Dinamico, std::move(c), solo_lectura) {
        // Editable when the statement is a query whose every column comes from one table of the
        // database, and the same query with that table's row identity first still names that
        // table's rows (a join, a subquery or a view in FROM has none), as SQLite itself tells.
        QString tabla;
        bool una_tabla = true;
        {
            Sentencia s(*conexion_, sql, solo_lectura);  // a write on a read-only file: refused
            una_tabla = s.lectura() && s.columnas() > 0;
            const auto& tipos = s.tipos(sql);
            const QStringList& nombres = s.nombres();
            for (int i = 0; i < s.columnas(); ++i) {
                InfoCampo f;
                f.Nombre = nombres[i];
                f.Tipo = tipos[static_cast<std::size_t>(i)].tipo;
                f.Tamano = tipos[static_cast<std::size_t>(i)].tamano;
                if (origen(s.st(), i, f.Tabla, f.Origen)) {
                    // The first column sets the table that the others have to match.
                    if (tabla.isEmpty()) tabla = f.Tabla;
                    if (f.Tabla.compare(tabla, Qt::CaseInsensitive) != 0) una_tabla = false;
                } else {
                    // An expression, or a column from outside the main database, is enough to make
                    // the result read-only.
                    una_tabla = false;
                }
                campos_.push_back(f);
            }
        }
        QString sql_lectura;
        if (una_tabla) {
            // Empty when the rowid cannot be put in front of the query's columns.
            sql_lectura = detalle::analisis_sql::con_rowid_delante(sql);
            if (!sql_lectura.isEmpty()) {
                try {
                    Sentencia s(*conexion_, sql_lectura);
                    QString t, o;
                    // Exactly one more column than the query itself, and the first one from the
                    // same table: only then does it identify that table's rows.
                    if (s.columnas() == Campos() + 1 && origen(s.st(), 0, t, o) &&
                        t.compare(tabla, Qt::CaseInsensitive) == 0)
                        tabla_ = tabla;
                } catch (const ErrorTarnex&) {
                    // No row identity to be had: the result is read-only.
                }
            }
        }
        if (!tabla_.isEmpty()) {
            try {
                lee(sql_lectura, parametros, true);
                def_ = conexion_->definicion(tabla_);
                return;
            } catch (const ErrorTarnex&) {
                // The form with the rowid failed, so the query is read again as it was written,
                // read-only. Rows already collected have to go or they would appear twice.
                tabla_.clear();
                filas_.clear();
            }
        }
        // Not guarded: an error in the query itself reaches whoever opens it.
        lee(sql, parametros, false);
    }

protected:
    // Counts the rows in memory: those of the query, plus the ones added and minus the ones
    // deleted through this recordset.
    long cuenta() const override { return static_cast<long>(filas_.size()); }
    bool hay_actual() const override {
        return !borrado_ && !eof_ && !bof_ && pos_ >= 0 && pos_ < static_cast<long>(filas_.size());
    }
    bool en_eof() const override { return eof_; }
    bool en_bof() const override { return bof_; }

    void mueve_primero() override {
        if (filas_.empty()) sin_registro_actual();
        situa(0);
    }
    void mueve_ultimo() override {
        if (filas_.empty()) sin_registro_actual();
        situa(static_cast<long>(filas_.size()) - 1);
    }
    void mueve_siguiente() override {
        if (eof_) sin_registro_actual();
        // After a deletion `pos_` already names the following row, and from before the first row
        // the next is row 0; otherwise it is one further on.
        const long p = (borrado_ || bof_) ? std::max<long>(pos_, 0) : pos_ + 1;
        situa(p);
    }
    void mueve_anterior() override {
        if (bof_) sin_registro_actual();
        // From past the end `pos_` is the number of rows, so this gives the last one; from the
        // first row it gives -1, before the first.
        situa(pos_ - 1);
    }
    void ir_a(qint64 marcador) override {
        // Searched row by row. In a read-only result the bookmarks are the rows' ordinals, 1 for
        // the first, and not identities of the table.
        for (std::size_t i = 0; i < filas_.size(); ++i) {
            if (filas_[i].rowid == marcador) {
                situa(static_cast<long>(i));
                return;
            }
        }
        throw ErrorTarnex(3159, QStringLiteral("El marcador no es válido"));
    }
    // Needs a current row, as does `fila_actual`; the callers in Recordset test `hay_actual`
    // first.
    qint64 marcador_actual() const override { return filas_[static_cast<std::size_t>(pos_)].rowid; }
    const std::vector<QVariant>& fila_actual() const override {
        return filas_[static_cast<std::size_t>(pos_)].valores;
    }

    qint64 inserta(const std::vector<QVariant>& buffer, const std::vector<bool>& fijado) override {
        QStringList columnas;
        QVariantList valores;
        columnas_fijadas(campos_, buffer, fijado, columnas, valores);
        const qint64 id = inserta_fila(*conexion_, tabla_, columnas, valores);
        // The row is read back from the table, since the buffer lacks what the database itself
        // fills in. It joins the result even if it does not meet the query's conditions.
        Fila f{id, {}};
        if (relee(id, f.valores)) filas_.push_back(std::move(f));  // added rows come at the end
        return id;
    }

    void modifica(const std::vector<QVariant>& buffer, const std::vector<bool>& fijado) override {
        QStringList columnas;
        QVariantList valores;
        columnas_fijadas(campos_, buffer, fijado, columnas, valores);
        Fila& f = filas_[static_cast<std::size_t>(pos_)];
        // The identity is replaced along with the values; a later edit or deletion would otherwise
        // look for the old rowid.
        f.rowid = modifica_fila(*conexion_, sql_modifica(tabla_, columnas), f.rowid, valores);
        // The row keeps its place in the result even if its new values would sort it elsewhere or
        // leave it out of the query.
        relee(f.rowid, f.valores);
    }

    void borra() override {
        Fila& f = filas_[static_cast<std::size_t>(pos_)];
        borra_fila(*conexion_, tabla_, f.rowid);
        // `f` refers to an element of this vector and must not be used after the erase.
        filas_.erase(filas_.begin() + pos_);
        // `pos_` now names the row that followed, or the end if the last was deleted, and the next
        // move starts from that.
        borrado_ = true;
    }

    std::vector<QVariant> buffer_nuevo() const override {
        return valores_predeterminados(campos_, def_.get());
    }

    bool editable() const override { return !tabla_.isEmpty(); }

private:
    // The table and column of the database's own ("main") that a result column reads.
    static bool origen(sqlite3_stmt* st, int i, QString& tabla, QString& columna) {
        // SQLite gives null here for a column that is not read directly from a table, such as a
        // sum or a constant.
        const char* t = sqlite3_column_table_name(st, i);
        const char* o = sqlite3_column_origin_name(st, i);
        const char* b = sqlite3_column_database_name(st, i);
        if (!t || !o) return false;
        tabla = QString::fromUtf8(t);
        columna = QString::fromUtf8(o);
        // Tables of temporary or attached databases do not count. The names are filled in all the
        // same, so a false result can come with `tabla` and `columna` set.
        return b && qstrcmp(b, "main") == 0;
    }

    struct Fila {
        // The table's rowid in an editable result, the ordinal of the row in the others.
        qint64 rowid = 0;
        std::vector<QVariant> valores;
    };

    void lee(const QString& sql, const QVariantList& parametros, bool con_rowid) {
        Sentencia s(*conexion_, sql);
        s.enlaza_libres(parametros);
        // With the rowid in front, the query's own columns start at 1 instead of 0.
        const int desp = con_rowid ? 1 : 0;
        qint64 n = 0;
        while (s.paso()) {
            Fila f;
            f.rowid = con_rowid ? s.entero(0) : ++n;
            f.valores.resize(campos_.size());
            for (std::size_t i = 0; i < campos_.size(); ++i)
                f.valores[i] = s.valor(static_cast<int>(i) + desp, campos_[i].Tipo);
            filas_.push_back(std::move(f));
        }
        // Stands on the first row, or sets the empty state if there was none.
        situa(0);
    }

    bool relee(qint64 id, std::vector<QVariant>& valores) {
        QStringList columnas;
        // Source column names are used, as the query may have given its columns other names, and
        // in field order, so that value i belongs to field i.
        for (const InfoCampo& c : campos_) columnas << cita(c.Origen);
        Sentencia s(*conexion_, QStringLiteral("SELECT %1 FROM %2 WHERE rowid=?1")
                                    .arg(columnas.join(QLatin1Char(',')), cita(tabla_)));
        s.enlaza(1, id);
        // The row is no longer there; `valores` keeps what it had.
        if (!s.paso()) return false;
        valores.resize(campos_.size());
        for (std::size_t i = 0; i < campos_.size(); ++i)
            valores[i] = s.valor(static_cast<int>(i), campos_[i].Tipo);
        return true;
    }

    // The one place that sets position and end marks together. Positions outside the rows are
    // brought to the nearest end: with 3 rows, 7 becomes 3 with `eof_`, and -2 becomes -1 with
    // `bof_`.
    void situa(long p) {
        borrado_ = false;
        const long n = static_cast<long>(filas_.size());
        if (n == 0) {
            pos_ = -1;
            bof_ = eof_ = true;
            return;
        }
        if (p < 0) {
            pos_ = -1;
            bof_ = true;
            eof_ = false;
        } else if (p >= n) {
            pos_ = n;
            eof_ = true;
            bof_ = false;
        } else {
            pos_ = p;
            bof_ = eof_ = false;
        }
    }

    // Table the edits go to; empty means that the result is read-only.
    QString tabla_;
    std::shared_ptr<const DefTabla> def_;
    std::vector<Fila> filas_;
    long pos_ = -1;
    bool bof_ = true, eof_ = true, borrado_ = false;
};

}  // namespace

namespace detalle {

std::unique_ptr<Recordset> abre_tabla(const std::shared_ptr<Conexion>& c, const QString& tabla,
                                      bool solo_lectura) {
    auto def = c->definicion(tabla, false);
    if (!def)
        throw ErrorTarnex(errores::TablaNoEncontrada,
                          QStringLiteral("No se encuentra la tabla o consulta '%1'").arg(tabla));
    // Takes the definition only; the first record is read when something asks for it.
    return std::make_unique<RecordsetTabla>(c, std::move(def), solo_lectura);
}

std::unique_ptr<Recordset> abre_consulta(const std::shared_ptr<Conexion>& c, const QString& sql,
                                         const QVariantList& parametros, bool solo_lectura) {
    // The whole query is run in the constructor, so its errors appear at opening and its rows do
    // not follow later changes made elsewhere.
    return std::make_unique<RecordsetDinamico>(c, sql, parametros, solo_lectura);
}

}  // namespace detalle
}  // namespace tarnex
