#pragma once

// What a general listing window holds, as plain data: the table listed, the entries of the field
// list (each tagged by where it came from), the four selection rows, the sort fields and the
// options. The set-up fills it from the table's definition and the report model; the query, the
// rows and the saved listings read it. No widget is needed to use it.

#include "core/data/Definiciones.h"

#include <QDate>
#include <QString>
#include <QStringList>
#include <array>
#include <vector>

namespace tarnex {
class BaseDatos;
}

namespace tarnex::listados {

// Where an entry of the field list comes from. Calculated columns are told apart by this tag and
// never by their position, which the fields left out of the list would shift.
enum class OrigenEntrada {
    Campo,      // a field of the table
    Calculado,  // a calculated column or document total (also offered in row 3)
    Anadido,    // a look-up name that a report adds to the field list alone
};

struct EntradaCampo {
    QString nombre;
    OrigenEntrada origen = OrigenEntrada::Campo;
    bool marcado = false;
};

struct FilaSeleccion {
    bool activa = false;
    bool habilitada = true;
    QString campo;
    QString desde;
    QString hasta;
    int longitud = 0;  // maximum length of both bound boxes; 0 without limit
};

struct DefinicionListado {
    QString Tabla;
    QString tabla2;
    qint32 modelo = 0;

    QString titulo = QStringLiteral("Listados de Registros");
    QString etiqueta_campos = QStringLiteral("Campos a listar:");
    QString etiqueta_filtro = QStringLiteral("Filtro de Registros:");
    QString etiqueta_contador = QStringLiteral("Registros listados:");
    bool lista_visible = true;        // the field list and its label (hidden by detail reports)
    bool calculados_visible = true;   // the label "Calculados:" over row 3
    bool orden_activo = true;         // "Orden 1:" may be chosen (not in the rankings)

    std::vector<EntradaCampo> campos;  // the field list, in order
    QStringList campos_tabla;          // offered by rows 0-2 and the sort lists
    QStringList calculados;            // offered by row 3
    std::array<FilaSeleccion, 4> filas;
    QString orden1;
    QString orden2;
    bool asociados = false;
    bool sumas = false;
    bool cabecera = false;

    // `tabla2` when set, else `Tabla`.
    QString nombre_mostrado() const { return tabla2.isEmpty() ? Tabla : tabla2; }
    // Marks every entry of that exact name; false when there is none.
    bool marca(const QString& nombre);
    int entradas_marcadas() const;
};

// The fields of the table that a listing offers: every field but "Gastos", "Portes" and "Linea",
// which only clients and suppliers keep.
QStringList campos_ofrecidos(const QString& tabla, const DefTabla& def);

// The common set-up for `d.Tabla`/`d.tabla2` (captions, lists, row 3, first items, the company
// header option from the settings), then the block of `d.modelo` when it has one. `hoy` dates the
// month and expiry bounds. Throws ErrorTarnex when the table does not exist.
void prepara_listado(DefinicionListado& d, BaseDatos& bd, const QDate& hoy);

// The common set-up alone, without the report block (a saved listing is applied in between).
void prepara_comun(DefinicionListado& d, BaseDatos& bd);
// The report block of `d.modelo`; nothing for 0 or a number without a block.
void aplica_modelo(DefinicionListado& d, const QDate& hoy);
// Whether `modelo` has a block.
bool es_modelo(qint32 modelo);
// Every report number that has a block, in order.
std::vector<qint32> modelos();

// Maximum length of a range box for a field of that type (rows 0-2).
int longitud_rango(const DefCampo& campo);
// For row 3, by the kind of the calculated column.
int longitud_rango_calculado(const QString& tipo);

}  // namespace tarnex::listados
