/*
 * Keeps one table cursor on the records of a master and moves, reads, saves and deletes through
 * it. abre must come before reading or saving; the moves first ask hay_registros and do nothing on
 * an empty table. Rows are written either by the cursor or by the functions in escritor_; since
 * the cursor does not see the latter's changes, those paths open it again and look the record up
 * by code. Moves that may land on the hidden code-0 row finish with deja_fila_oculta.
 */
#include "masters/common/RegistroMaestro.h"

#include "core/base/ErrorTarnex.h"
#include "core/data/BaseDatos.h"
#include "core/data/ModBasedatos.h"
#include "core/data/NumeracionDocumentos.h"
#include "core/data/Recordset.h"
#include "core/data/modLog.h"
#include "core/text/Formato.h"

namespace tarnex {

RegistroMaestro::RegistroMaestro(EntidadMaestro entidad) : entidad_(std::move(entidad)) {}

// The old cursor belongs to the old entity's table, so it is dropped; abre must follow before any
// record is read.
void RegistroMaestro::fija_entidad(EntidadMaestro entidad) {
    entidad_ = std::move(entidad);
    tabla_.reset();
}

// Defined here, where Recordset is a complete type: the header only declares it, and the
// unique_ptr needs the whole class to destroy it.
RegistroMaestro::~RegistroMaestro() = default;

BaseDatos& RegistroMaestro::bd() const { return otra_ ? *otra_ : base_datos_empresa(); }

// The cursor goes first, while the database it was opened on is still held.
void RegistroMaestro::abre_en(std::shared_ptr<BaseDatos> otra) {
    tabla_.reset();
    otra_ = std::move(otra);
    abre();
}

void RegistroMaestro::abre() {
    tabla_.reset();
    tabla_ = bd().OpenRecordset(entidad_.tabla(), TipoRecordset::Tabla);
    if (tabla_->RecordCount() > 0) tabla_->MoveLast();
    deja_fila_oculta(false);
}

// A null code would also convert to 0, so it is ruled out before the comparison.
bool RegistroMaestro::en_fila_oculta() const {
    if (!entidad_.sin_codigo_cero_al_mover || !tabla_ || tabla_->RecordCount() == 0 || tabla_->Eof() ||
        tabla_->Bof())
        return false;
    const QVariant c = codigo_actual();
    return !c.isNull() && c.toLongLong() == 0;
}

// With codes 0, 5 and 9, anterior from 5 lands on 0 and passes true, so MoveNext brings the cursor
// back to 5. That is why a backward move asks to go forward: the hidden row is then the first,
// with nothing before it.
void RegistroMaestro::deja_fila_oculta(bool adelante) {
    if (!en_fila_oculta()) return;
    adelante ? tabla_->MoveNext() : tabla_->MovePrevious();
    if (tabla_->Eof() || tabla_->Bof()) {
        // Nothing that way: the other way, and back onto the hidden row when it is all there is.
        adelante ? tabla_->MoveLast() : tabla_->MoveFirst();
        if (en_fila_oculta()) adelante ? tabla_->MovePrevious() : tabla_->MoveNext();
        if (tabla_->Eof() || tabla_->Bof()) adelante ? tabla_->MoveLast() : tabla_->MoveFirst();
    }
}

bool RegistroMaestro::hay_registros() const {
    if (!tabla_ || tabla_->RecordCount() == 0) return false;
    // Only the hidden row: the cursor stands on it whichever way it went.
    return tabla_->RecordCount() > 1 || !en_fila_oculta();
}

void RegistroMaestro::primero() {
    if (!hay_registros()) return;
    tabla_->MoveFirst();
    deja_fila_oculta(true);
}

void RegistroMaestro::anterior() {
    if (!hay_registros()) return;
    tabla_->MovePrevious();
    if (tabla_->Bof()) tabla_->MoveFirst();
    deja_fila_oculta(true);
}

void RegistroMaestro::siguiente() {
    if (!hay_registros()) return;
    tabla_->MoveNext();
    if (tabla_->Eof()) tabla_->MoveLast();
    deja_fila_oculta(false);
}

void RegistroMaestro::ultimo() {
    if (!hay_registros()) return;
    tabla_->MoveLast();
    deja_fila_oculta(false);
}

// A failed Seek loses the cursor's place, hence the bookmark taken first. The hidden row is not
// stepped over here: asking for code 0 can make it current.
bool RegistroMaestro::busca(const QVariant& codigo) {
    if (!hay_registros()) return false;
    const qint64 antes = tabla_->Bookmark();
    tabla_->Seek(QStringLiteral("="), codigo);
    if (tabla_->NoMatch()) {
        tabla_->IrA(antes);
        return false;
    }
    return true;
}

// With codes 2, 5 and 9, asking for 6 gives 9, and asking for 12 finds nothing and gives 2.
void RegistroMaestro::busca_desde(const QVariant& codigo) {
    if (!hay_registros()) return;
    tabla_->Seek(QStringLiteral(">="), codigo);
    if (tabla_->NoMatch()) tabla_->MoveFirst();
    deja_fila_oculta(true);
}

qint64 RegistroMaestro::marca() const { return tabla_ ? tabla_->Bookmark() : 0; }

void RegistroMaestro::vuelve_a(qint64 marca) {
    if (hay_registros()) tabla_->IrA(marca);
}

QVariantMap RegistroMaestro::lee() const {
    QVariantMap r;
    for (int i = 0; i < tabla_->Campos(); ++i) r.insert(tabla_->Campo(i).Nombre, tabla_->valor(i));
    return r;
}

QVariant RegistroMaestro::codigo_actual() const { return tabla_->valor(entidad_.campo_clave()); }

bool RegistroMaestro::existe(const QVariant& codigo) const {
    auto rs = busca_clave(bd(), entidad_.tabla(), codigo);
    return !rs->NoMatch();
}

QString RegistroMaestro::siguiente_codigo() const {
    if (escritor_.siguiente) return escritor_.siguiente(bd());
    return siguiente_numero(entidad_.tabla(), 0, 99);
}

// The record is written first, then its annotations, then `adicional`, which can therefore count
// on the record being there. The annotations are filed under the code found in `valores`, so the
// map must carry the key field. Names that are not fields of the table are skipped when the cursor
// writes.
void RegistroMaestro::guarda(const QVariantMap& valores, bool nuevo,
                             const std::optional<std::vector<LineaAnotacion>>& anotaciones,
                             const std::function<void(BaseDatos&)>& adicional) {
    BaseDatos& b = bd();
    const qint64 antes = hay_registros() ? tabla_->Bookmark() : 0;
    try {
        Transaccion tr(b);
        if (escritor_.guarda) {
            escritor_.guarda(b, valores, nuevo);
        } else {
            try {
                if (nuevo) tabla_->AddNew();
                else tabla_->Edit();
                for (auto i = valores.cbegin(); i != valores.cend(); ++i)
                    if (tabla_->posicion_campo(i.key()) >= 0) tabla_->fija(i.key(), i.value());
                tabla_->Update();
            } catch (...) {
                // Takes the cursor out of its half-made edit before the error goes on to the outer
                // handler, which opens the table again.
                if (tabla_->Editando()) tabla_->CancelUpdate();
                throw;
            }
        }
        if (anotaciones)
            escribe_anotaciones(b, entidad_.tabla(),
                                formatea(valores.value(entidad_.campo_clave())), *anotaciones);
        if (adicional) adicional(b);
        tr.confirma();
    } catch (...) {
        // The rolled-back row must not stay in the cursor: read the table again and stand where
        // the cursor stood.
        try {
            abre();
            if (antes != 0 && hay_registros()) tabla_->IrA(antes);
        } catch (const std::exception&) {
            // The save's own error is the one told; the window shows whatever the cursor holds.
        }
        throw;
    }
    if (!escritor_.guarda) {
        tabla_->IrA(tabla_->LastModified());
        return;
    }
    // Written apart from the cursor: it reads the table again and stands on the row.
    abre();
    // If the writer stored another code than the one in `valores`, nothing is found and the cursor
    // stays on the last record, where abre left it.
    busca(valores.value(entidad_.campo_clave()));
}

// Protected codes are checked first, then the references, stopping at the first table with a
// matching row. Hecha means here that nothing prevents the deletion, not that it took place.
RegistroMaestro::Eliminacion RegistroMaestro::puede_eliminar() const {
    const QVariant codigo = codigo_actual();
    for (qint64 p : entidad_.codigos_protegidos)
        if (!codigo.isNull() && codigo.toLongLong() == p) return Eliminacion::Protegido;
    for (const ReferenciaMaestro& r : entidad_.referencias) {
        // A file that lacks the table or the field holds no such rows.
        if (!bd().existe_tabla(r.tabla) || bd().definicion_tabla(r.tabla).posicion_campo(r.campo) < 0)
            continue;
        const QVariant n = bd().valor_consulta(
            QStringLiteral("SELECT 1 FROM %1 WHERE %2 = ? LIMIT 1")
                .arg(cita_identificador(r.tabla), cita_identificador(r.campo)),
            {codigo});
        if (!n.isNull()) return Eliminacion::ConReferencias;
    }
    return Eliminacion::Hecha;
}

void RegistroMaestro::elimina() {
    BaseDatos& b = bd();
    // Code and key are read before the deletion, because the annotations, the dependent rows and
    // the later Seek need them once the row is gone.
    const QString codigo = formatea(codigo_actual());
    const QVariant clave = codigo_actual();
    {
        Transaccion tr(b);
        if (escritor_.elimina) escritor_.elimina(b, clave);
        else tabla_->Delete();
        borra_anotaciones(b, entidad_.tabla(), codigo);
        for (const ReferenciaMaestro& r : entidad_.dependientes)
            if (b.existe_tabla(r.tabla))
                b.Execute(QStringLiteral("DELETE FROM %1 WHERE %2 = ?")
                              .arg(cita_identificador(r.tabla), cita_identificador(r.campo)),
                          {codigo});
        tr.confirma();
    }
    if (escritor_.elimina) {
        // Deleted apart from the cursor: it reads the table again and stands before the row gone.
        abre();
        if (!hay_registros()) return;
        // With codes 3, 5 and 9: after deleting 5 the Seek finds 9 and one step back gives 3;
        // after deleting 3 it finds 5, the step back runs off the start and MoveFirst returns to
        // 5; after deleting 9 there is no match and 5 is the new last.
        tabla_->Seek(QStringLiteral(">="), clave);
        if (tabla_->NoMatch()) {
            tabla_->MoveLast();  // the last one went: the new last
            return;
        }
        tabla_->MovePrevious();
        if (tabla_->Bof()) tabla_->MoveFirst();
        return;
    }
    if (tabla_->RecordCount() == 0) return;
    tabla_->MovePrevious();
    if (tabla_->Bof()) tabla_->MoveFirst();
    deja_fila_oculta(true);
}

void RegistroMaestro::escribe_log_cambio(const QString& accion, const QString& detalle) const {
    escribe_log(accion, entidad_.nombre(), detalle);
}

}  // namespace tarnex
