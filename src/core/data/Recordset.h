#pragma once

#include "core/data/Definiciones.h"

#include <QString>
#include <QVariant>
#include <QVariantList>
#include <memory>
#include <optional>
#include <vector>

namespace tarnex {

namespace detalle {
class Conexion;
}

// Kinds of recordset, with the numbers the callers pass.
enum class TipoRecordset : qint16 {
    Tabla = 1,     // a table opened by name: indexes, Seek, every row of the table
    Dinamico = 2,  // SQL text: a complete result, editable when it comes from one table
};

// What a recordset knows of one of its fields.
struct InfoCampo {
    QString Nombre;  // name in the result
    TipoCampo Tipo = TipoCampo::Desconocido;
    int Tamano = 0;
    QString Tabla;   // table it comes from (empty for an expression)
    QString Origen;  // column of that table
};

// A set of records with a current record, as the old engine gave them.
//
// Values come back typed by the field's declared type: whole numbers as int (qlonglong beyond 32
// bits), Simple/Doble/Moneda as double, Yes/No as bool (a Null reads False), dates as QDate (or
// QDateTime when a time is kept), text as QString, binary as QByteArray, and Null as a null
// QVariant. Values given to `fija` are converted to the field's type; text longer than the field
// is refused (3163) and a value that does not convert is refused (3421).
//
// Errors throw ErrorTarnex: 3021 with no current record, 3020 for `fija`/`Update` outside
// `AddNew`/`Edit`, 3022 for a duplicate key, 3027 on a read-only database or result.
class Recordset {
public:
    virtual ~Recordset();
    Recordset(const Recordset&) = delete;
    Recordset& operator=(const Recordset&) = delete;

    TipoRecordset Tipo() const { return tipo_; }
    bool Actualizable() const;

    // Fields
    int Campos() const {
        prepara_campos();
        return static_cast<int>(campos_.size());
    }
    const InfoCampo& Campo(int i) const {
        prepara_campos();
        return campos_.at(static_cast<std::size_t>(i));
    }
    // Position of a field by name (letter case ignored), -1 when absent.
    int posicion_campo(const QString& nombre) const;
    // Value of a field of the current record (or of the record being edited). 3265 for a field
    // that does not exist, 3021 when there is no current record.
    QVariant valor(int campo) const;
    QVariant valor(const QString& campo) const;
    QVariant operator[](const QString& campo) const { return valor(campo); }
    // Sets a field of the record being added or edited.
    void fija(int campo, const QVariant& v);
    void fija(const QString& campo, const QVariant& v);

    // Position
    bool Eof() const;
    bool Bof() const;
    // The complete number of records.
    long RecordCount() const;
    void MoveFirst();
    void MoveLast();
    void MoveNext();
    void MovePrevious();
    // Row identity of the current record, to come back to it with `IrA`.
    qint64 Bookmark() const;
    void IrA(qint64 marcador);
    // Row identity of the record last added or changed.
    qint64 LastModified() const { return ultimo_modificado_; }

    // Table recordsets: the current index (the first index when the recordset is opened) and the
    // search on it. `comparacion` is "=", ">=", ">", "<=" or "<"; fewer keys than index fields
    // compare the first fields only. Text compares without regard to letter case.
    void setIndex(const QString& nombre);
    QString Index() const;
    void Seek(const QString& comparacion, const QVariantList& claves);
    void Seek(const QString& comparacion, const QVariant& clave) {
        Seek(comparacion, QVariantList{clave});
    }
    bool NoMatch() const { return no_encontrado_; }

    // Edits
    void AddNew();
    void Edit();
    void Update();
    void CancelUpdate();
    void Delete();
    bool Editando() const { return modo_ != Modo::Ninguno; }

    void Close();

protected:
    enum class Modo { Ninguno, Edicion, Alta };

    Recordset(TipoRecordset tipo, std::shared_ptr<detalle::Conexion> conexion, bool solo_lectura);

    // What the two kinds do differently.
    // Makes sure that `campos_` is the fields the rows are read with (a table recordset reads its
    // first record for it).
    virtual void prepara_campos() const {}
    virtual long cuenta() const = 0;
    virtual bool hay_actual() const = 0;
    virtual bool en_eof() const = 0;
    virtual bool en_bof() const = 0;
    virtual void mueve_primero() = 0;
    virtual void mueve_ultimo() = 0;
    virtual void mueve_siguiente() = 0;
    virtual void mueve_anterior() = 0;
    virtual void ir_a(qint64 marcador) = 0;
    virtual qint64 marcador_actual() const = 0;
    virtual const std::vector<QVariant>& fila_actual() const = 0;
    virtual void fija_indice(const QString& nombre);
    virtual QString indice_actual() const;
    virtual void busca(const QString& comparacion, const QVariantList& claves);
    // Stores the buffer: a new row (returns its identity) or the changes of the current one.
    virtual qint64 inserta(const std::vector<QVariant>& buffer,
                           const std::vector<bool>& fijado) = 0;
    virtual void modifica(const std::vector<QVariant>& buffer, const std::vector<bool>& fijado) = 0;
    virtual void borra() = 0;
    virtual std::vector<QVariant> buffer_nuevo() const = 0;
    virtual bool editable() const = 0;

    void comprueba_abierto() const;
    void comprueba_escritura() const;
    QVariant convierte_para(int campo, const QVariant& v) const;

    TipoRecordset tipo_;
    std::shared_ptr<detalle::Conexion> conexion_;
    bool solo_lectura_ = false;
    bool cerrado_ = false;
    std::vector<InfoCampo> campos_;
    bool no_encontrado_ = false;
    qint64 ultimo_modificado_ = 0;

private:
    int campo_obligatorio(const QString& nombre) const;

    Modo modo_ = Modo::Ninguno;
    std::vector<QVariant> buffer_;
    std::vector<bool> fijado_;
    std::optional<std::vector<QVariant>> predeterminados_;  // the buffer of a new record
};

}  // namespace tarnex
