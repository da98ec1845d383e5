#pragma once

#include "core/data/Definiciones.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <functional>
#include <utility>
#include <vector>

namespace tarnex {

class BaseDatos;
class Recordset;

// What to do with a source row whose key the destination has already.
enum class Sobreescribir { Si, No, Anadir, Preguntar };

struct OpcionesImportacion {
    Sobreescribir modo = Sobreescribir::Si;
    // "Preguntar": given the source row's code, true overwrites, false skips it with its children.
    std::function<bool(const QVariant& codigo)> pregunta;
    // Articles only: the "PVP" fields of articles the destination has; the others are skipped.
    bool solo_precios = false;
    // true: dependent rows the source lacks stay (a user's import); false: a copied row's
    // dependent rows are replaced by the source's (the upgrade chain's formats).
    bool conserva_dependientes = false;
    // Percent of the source rows passed, 0 to 100.
    std::function<void(int)> progreso;
    // When given, counts the texts copied whose bytes were not valid UTF-8 (they land with U+FFFD).
    long* textos_no_validos = nullptr;
    // Every row read and written one by one, even where whole tables could be copied by one
    // statement each (the same rows land either way; progress is then told per row).
    bool fila_a_fila = false;
};

// Texts of a source table on their way into text fields of the destination. A BLOB or a text
// holding a NUL byte would land as a text that reads empty or as garbage: it is refused with an
// error naming the table, the row's key and the field, and the caller's transaction undoes the
// step. A text whose bytes were not valid UTF-8 is read with U+FFFD in their place and counted.
class ControlTextos {
public:
    // What to add to "SELECT *" for rows of `def_o` going into `def_d` (empty when no field needs
    // it): a column that marks, field by field, a BLOB or a stored U+FFFD.
    static QString marcas(const DefTabla& def_o, const DefTabla& def_d);
    // Set up for a recordset opened with those marks.
    void prepara(const Recordset& origen, const DefTabla& def_o, const DefTabla& def_d, long* no_validos);
    // The current row of `origen`: throws ErrorTarnex on a value refused.
    void comprueba(const Recordset& origen);

private:
    QString tabla_;
    QStringList campos_;
    QList<int> posiciones_;
    QList<int> clave_;
    QStringList nombres_clave_;
    int pos_marcas_ = -1;
    long filas_ = 0;
    long* no_validos_ = nullptr;
};

// Copies every row of `tabla` from the database file `origen` into the table of the same name of
// `destino`, columns paired by name (letter case included; the others keep their value, or their
// default on a new row). A row is the destination's already when it has the same primary key, or,
// in a table without index, equal values in every column; `opciones.modo` then decides. With
// "Añadir", document print formats are added under new codes after the highest one. The dependent
// rows of a copied row follow it: a print format's items, an article's components, special prices,
// bar codes and serial numbers. "Tabla Descuentos" has no key: each source row is written over the
// destination's first row (added when it has none).
//
// The whole import is one transaction of the destination, the search indexes brought up to date
// inside it (on `opciones.progreso` once more): a failure undoes it, shows the standard
// error message and gives -1. Otherwise it gives the rows written (master rows only). The source
// is only read.
long importa_tabla(const QString& origen, const QString& destino, const QString& tabla,
                   const OpcionesImportacion& opciones);
bool importa_tabla(const QString& origen, const QString& destino, const QString& tabla);

// Runs `cuerpo` with `origen` open read-only and `destino` in one transaction: a failure rolls it
// back, shows the standard error message and gives false. Before the transaction ends, the search
// indexes of `destino` take the rows it wrote, told to `progreso` in percent.
bool copia_en_transaccion(const QString& origen, const QString& destino,
                          const std::function<void(BaseDatos& origen, BaseDatos& destino)>& cuerpo,
                          const std::function<void(int)>& progreso = {});

// Field positions of `destino` with the position of the source column of the same name.
std::vector<std::pair<int, int>> columnas_comunes(const Recordset& origen, const Recordset& destino);
// Copies those columns and saves the row being added or edited.
void copia_fila(const Recordset& origen, Recordset& destino,
                const std::vector<std::pair<int, int>>& columnas);

}  // namespace tarnex
