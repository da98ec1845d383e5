#pragma once

// The record logic of a master window, without widgets: the table cursor on the master table
// (ordered by its first index, the code), the moves, and the changes, each one transaction with
// the record's annotation lines and one activity-log line after it lands.

#include "masters/common/EntidadMaestro.h"
#include "ui/dialogs/Anotaciones.h"

#include <QVariant>
#include <QVariantMap>
#include <functional>
#include <memory>
#include <optional>

namespace tarnex {

class BaseDatos;
class Recordset;

// Who writes and deletes the rows of a master table instead of the window's cursor (the dues
// writer for the dues tables). Each runs inside the save's or the delete's transaction.
struct EscritorFilasMaestro {
    std::function<void(BaseDatos& bd, const QVariantMap& valores, bool nuevo)> guarda;
    std::function<void(BaseDatos& bd, const QVariant& codigo)> elimina;
    // The code proposed for a new row, when the writer numbers them itself (empty: the table's next).
    std::function<QString(BaseDatos& bd)> siguiente;
};

class RegistroMaestro {
public:
    explicit RegistroMaestro(EntidadMaestro entidad);
    ~RegistroMaestro();

    const EntidadMaestro& entidad() const { return entidad_; }
    // Another entity for a window whose kind is set after it was made (nothing open yet).
    void fija_entidad(EntidadMaestro entidad);
    // The rows are written by `escritor` from now on; the cursor reads the table again after each
    // write and stands where the window expects it.
    void fija_escritor(EscritorFilasMaestro escritor) { escritor_ = std::move(escritor); }

    // Opens (again) the cursor on the company database and stands on the last record. A hidden
    // code-0 row (`sin_codigo_cero_al_mover`) counts as no record: the moves step over it.
    void abre();
    // The same on another database (another company's file, read-only); nullptr goes back to
    // the company database.
    void abre_en(std::shared_ptr<BaseDatos> otra);
    bool hay_registros() const;
    bool abierto() const { return static_cast<bool>(tabla_); }

    // Moves. None wraps: before the first gives the first, after the last the last.
    void primero();
    void anterior();
    void siguiente();
    void ultimo();
    // The record of that code becomes current; false (and the cursor where it was) when absent.
    bool busca(const QVariant& codigo);
    // The record of that code or the next higher one, else the first.
    void busca_desde(const QVariant& codigo);
    qint64 marca() const;
    void vuelve_a(qint64 marca);

    // The current record, field by field.
    QVariantMap lee() const;
    QVariant codigo_actual() const;

    // Whether a code is stored, read apart from the cursor.
    bool existe(const QVariant& codigo) const;
    // The code to propose for a new record: the highest + 1, "1" for an empty table.
    QString siguiente_codigo() const;

    // Stores the values (field -> value) as a new record or over the current one, with the
    // annotation lines when given; the record stored becomes current. Throws ErrorTarnex and
    // stores nothing when any part fails. No log line: see escribe_log_cambio.
    // `adicional` writes what belongs to the record (its lines) inside the same transaction.
    void guarda(const QVariantMap& valores, bool nuevo,
                const std::optional<std::vector<LineaAnotacion>>& anotaciones,
                const std::function<void(BaseDatos&)>& adicional = {});

    enum class Eliminacion { Hecha, Protegido, ConReferencias };
    // Whether the current record may go (protected code, rows of other tables naming it).
    Eliminacion puede_eliminar() const;
    // Deletes the current record, its annotation lines and its rows of the dependent tables in
    // one transaction, then stands on the previous record (the first when the first was deleted).
    void elimina();

    // "CREACION cliente  cod. 25" and the like, into the activity log.
    void escribe_log_cambio(const QString& accion, const QString& detalle) const;

private:
    BaseDatos& bd() const;
    // Whether the cursor stands on the hidden code-0 row.
    bool en_fila_oculta() const;
    // Off the hidden row, in the direction of the move that landed on it (else the other way).
    void deja_fila_oculta(bool adelante);
    EntidadMaestro entidad_;
    EscritorFilasMaestro escritor_;
    std::shared_ptr<BaseDatos> otra_;
    std::unique_ptr<Recordset> tabla_;
};

}  // namespace tarnex
