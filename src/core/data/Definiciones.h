#pragma once

#include <QString>
#include <QStringList>
#include <QVariant>
#include <vector>

namespace tarnex {

// Field types, with the type codes the upgrade steps pass (so `TipoCampo(10)` is a text field).
// Each one is stored under a declared type that brings its values back typed:
//   SiNo BOOLEAN, Byte TINYINT, Entero SMALLINT, Largo INTEGER, Moneda CURRENCY, Simple FLOAT,
//   Doble DOUBLE, FechaHora DATETIME, Texto VARCHAR(n), Binario BLOB, Memo LONGTEXT.
enum class TipoCampo : int {
    Desconocido = 0,
    SiNo = 1,
    Byte = 2,
    Entero = 3,  // 16-bit
    Largo = 4,   // 32-bit
    Moneda = 5,
    Simple = 6,  // kept as double
    Doble = 7,
    FechaHora = 8,
    Texto = 10,  // at most Tamano characters
    Binario = 11,
    Memo = 12,
};

// The declared type of a field of that type ("VARCHAR(25)" for a text of 25).
QString tipo_declarado(TipoCampo tipo, int tamano = 0);
// The field type of a declared type, and its size for VARCHAR(n) (0 otherwise). Unknown declared
// types give Desconocido: their values come back as SQLite stored them.
TipoCampo tipo_de_declarado(const QString& declarado, int* tamano = nullptr);

// A field of a table definition.
struct DefCampo {
    QString Nombre;
    TipoCampo Tipo = TipoCampo::Texto;
    int Tamano = 0;                // characters of a Texto (255 when 0)
    QVariant ValorPredeterminado;  // null: none; "" for the empty text; a number; a bool
    // Kept for the callers that set it; every text field accepts the empty text.
    bool PermitirLongitudCero = true;
    bool Requerido = false;       // NOT NULL
    bool AutoIncremento = false;  // a Largo that the database numbers itself

    DefCampo() = default;
    DefCampo(QString nombre, TipoCampo tipo, int tamano = 0, QVariant predeterminado = {})
        : Nombre(std::move(nombre)),
          Tipo(tipo),
          Tamano(tamano),
          ValorPredeterminado(std::move(predeterminado)) {}
};

// An index. A table's first index is its primary key (when it has one), then the others in the
// order they were created.
struct DefIndice {
    QString Nombre;
    QStringList Campos;  // key order, each ascending
    bool Primario = false;
    bool Unico = false;
    bool IgnorarNulos = false;  // rows with a Null key field are left out of the index

    DefIndice() = default;
    DefIndice(QString nombre, QStringList campos, bool primario = false, bool unico = false)
        : Nombre(std::move(nombre)),
          Campos(std::move(campos)),
          Primario(primario),
          Unico(unico || primario) {}
};

// A table: its fields in their order (the position in `Campos` is the ordinal position) and its
// indexes in the order described above.
struct DefTabla {
    QString Nombre;
    std::vector<DefCampo> Campos;
    std::vector<DefIndice> Indices;

    // Position of a field, -1 when absent. Names compare as the engine does, without regard to
    // letter case, unless `exacto`.
    int posicion_campo(const QString& nombre, bool exacto = false) const;
    const DefCampo* campo(const QString& nombre) const;
    DefCampo* campo(const QString& nombre);
    int posicion_indice(const QString& nombre) const;
    const DefIndice* indice(const QString& nombre) const;
    // The first index (the key), or nullptr for a table without indexes.
    const DefIndice* primer_indice() const { return Indices.empty() ? nullptr : &Indices.front(); }
    // The table's key field: the first field of its first index, else its first field; empty for
    // a table without fields.
    QString campo_clave() const;
};

}  // namespace tarnex
