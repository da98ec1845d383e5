#pragma once

// Reading a query's rows by type: for a report that steps over a million rows and keeps their
// values in its own compact form, a QVariant made and unmade for every cell costs more than the
// value itself.

#include "core/data/BaseDatos.h"

#include <QString>
#include <QVariant>
#include <functional>
#include <vector>

struct sqlite3_stmt;
struct sqlite3_value;

namespace tarnex {

namespace detalle {
struct TipoColumna;
}

class FilaConsulta;

// The rows of a query read one at a time as BaseDatos::recorre_consulta reads them (the same
// values), each column taken by type when `fila` asks for it.
void recorre_consulta_directa(BaseDatos& bd, const QString& sql, const QVariantList& parametros,
                              const std::function<void(const FilaConsulta& fila)>& fila);

// A row of recorre_consulta_directa: each column taken straight from the statement by
// its field type, with no QVariant where it reads as a whole number, a double, a date or a text.
class FilaConsulta {
public:
    enum Clase : quint8 { Otro, Nulo, Entero, Doble, Texto, Fecha };
    int columnas() const { return columnas_; }
    // What a column reads as: Entero in `entero`, Doble in `doble` (an amount to four decimals),
    // Fecha as its Julian day in `entero`, Texto in `texto`; Otro: `valor` gives it.
    Clase lee(int columna, qint64& entero, double& doble, QString& texto) const;
    // Where `lee` gives Texto: true, with the text's UTF-8 bytes in `datos` and `largo` (valid
    // until the next row), for a caller that finds a text it has met before without making it.
    bool utf8(int columna, const char*& datos, int& largo) const;
    // Every column of the row at once, each as `lee` reads it but a Texto left as its UTF-8
    // bytes (valid until the next row; `utf8` null and `largo` 0 for a text SQLite could not
    // give): one call a row for a caller that keeps the values in its own form.
    struct ValorLeido {
        Clase clase = Nulo;
        qint64 entero = 0;  // Entero; Fecha as its Julian day
        double doble = 0;
        const char* utf8 = nullptr;
        int largo = 0;
    };
    void lee_fila(ValorLeido* valores) const;  // room for columns() values
    // One column as lee_fila reads it (Nulo past the row's columns).
    Clase lee(int columna, ValorLeido& valor) const;
    // The column as a recordset gives it.
    QVariant valor(int columna) const;
    // Whether the column reads as Null (a Yes/No column never does).
    bool nula(int columna) const;
    // The column's text as `formatea` (no kind) shows the value `valor` gives, without making
    // that value where `lee` reads it.
    QString texto(int columna) const;

private:
    friend void recorre_consulta_directa(BaseDatos&, const QString&, const QVariantList&,
                                         const std::function<void(const FilaConsulta&)>&);
    friend class LecturaConsulta;
    FilaConsulta(void* st, const std::vector<detalle::TipoColumna>& tipos);
    void* st_;
    const std::vector<detalle::TipoColumna>& tipos_;
    int columnas_;
};

namespace detalle {
// What FilaConsulta::lee reads column `c` of the statement's row as, by the column's field type:
// a text as its UTF-8 bytes (valid until the row changes); Otro for what does not read as
// lee_valor reads it without a detour.
FilaConsulta::Clase clase_columna(sqlite3_stmt* st, int c, TipoCampo tipo, qint64& entero, double& doble,
                                  const char*& utf8, int& largo);
// The same of a column's value already taken (its sqlite3_column_value).
FilaConsulta::Clase clase_valor(sqlite3_value* valor, TipoCampo tipo, qint64& entero, double& doble, const char*& utf8,
                                int& largo);
}  // namespace detalle

}  // namespace tarnex
