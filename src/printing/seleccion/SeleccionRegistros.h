#pragma once

// What the two print selections decide without widgets: the kind and the captions from the table,
// the formats and the favourite, the copies, the records of each selection mode and the party an
// e-mail goes to.

#include <QString>
#include <QStringList>
#include <QVector>
#include <optional>
#include <vector>

namespace tarnex::seleccion {

// "Cabecera Facturas de Venta" gives "Facturas de Venta"; a table without that prefix is its own
// kind ("Recibos de Clientes", "Partes de Trabajo").
QString tipo_de_tabla(const QString& tabla);

// The list's columns: sales documents (and service reports) show the client and the total,
// purchase documents the supplier and the total, the rest their second and third fields.
enum class Grupo { Ventas, Compras, Generico };
Grupo grupo_columnas(const QString& tabla);
// The kind's content of the party and total columns.
enum class Contenido { Ventas, Compras, Otro };
Contenido contenido_tipo(const QString& tipo);

struct Rotulos {
    QString ventana, actual, todos, seleccion, busqueda, lista;
};
// Captions of the document print selection ("Imprimir Facturas de Venta", "Factura de Venta
// actual"...). "Todos los"/"Todas las" follows the kind's first word.
Rotulos rotulos_documentos(const QString& tabla);
// Captions of the record-card print selection ("Imprimir Clientes", "Client actual"...).
Rotulos rotulos_fichas(const QString& tabla);

// The number of copies the window opens with: the kind's setting (or its default), raised to the
// client's own `Copias` for tables of sales documents.
QString copias_iniciales(const QString& tabla, const QString& primer_numero);
// Copies to print from the box's text: an empty box counts as one copy; anything that is no
// number, or below 1, prints none.
int copias_de_texto(const QString& texto);

// The formats of a kind, in code order: code + " - " + description, and which to select.
struct Formatos {
    QVector<qint32> codigos;
    QStringList textos;
    int seleccion = -1;
};
// `documentos` reads [Formatos Impresion Documentos], else [Formatos Impresion Ficheros].
Formatos formatos_de(const QString& fichero, bool documentos);

// Selection modes and their criteria.
enum class Modo { Actual, Todos, Seleccion, Busqueda };
enum class TipoBusqueda { Empieza, Contiene, Termina };
struct Rango {
    bool activo = false;
    QString campo, desde, hasta;
};
struct Criterios {
    Modo modo = Modo::Actual;
    Rango rangos[2];
    QString campo_busqueda;
    QString texto_busqueda;
    TipoBusqueda tipo_busqueda = TipoBusqueda::Empieza;
    bool mayusculas = false;
    bool copias = false;   // documents: the client's copies column
};

// The label formats of a table ([Formatos Impresion Etiquetas]), in code order, the first one
// chosen.
Formatos formatos_etiquetas(const QString& fichero);

// The text test of the search mode.
bool pasa_busqueda(const QString& valor, const QString& texto, TipoBusqueda tipo, bool mayusculas);

// One row of a list: its number (or code) text, the further columns, and its check mark. A
// document's total is left empty here and asked for when the row is shown (`total_fila`).
struct Fila {
    QString numero;
    QStringList columnas;
    bool marcada = false;
    bool con_total = false;
};

// Document list (document print selection). Errors are passed over: a query that cannot run
// gives an empty list.
std::vector<Fila> filas_documentos(const QString& tabla, const QString& codigo,
                                   const Criterios& c);
// The total column of a document row.
QString total_fila(const QString& tabla, const QString& numero);

// Record list (record-card print selection): party codes shown with six digits.
std::vector<Fila> filas_fichas(const QString& tabla, const QString& codigo, const Criterios& c);

// Article rows of the label window: the reference, the description, empty size and colour
// columns, the label count and the location. The count is 1, or with `segun_stock` the stock
// taken down to a whole number, at least 1.
std::vector<Fila> filas_etiquetas_articulos(const Criterios& c, bool segun_stock);
// The same row for one article by its reference: count 1, checked; an unknown reference keeps
// its row with an empty description and location.
Fila fila_etiqueta_articulo(const QString& referencia);
// One checked row per line of a purchase document ("Albaranes de Compra"...; `numero` the
// series and counter text): the line's article and description, the quantity rounded (halves
// to even) as the count, 0 when not above 0. An unknown kind or a number that is no whole number
// gives no rows.
std::vector<Fila> filas_lineas_compra(const QString& documento, const QString& numero);

// Header captions of the record-card list ("Cod." or "Referencia", then the second field).
QStringList columnas_fichas(const QString& tabla);
// Header captions of the document list, per group (second field and third field by name).
QStringList columnas_documentos(const QString& tabla);

// Field names of a table in its own order (empty on failure).
QStringList campos_tabla(const QString& tabla);

// The e-mail address the document output goes to: the party of the checked documents, empty
// when they belong to different parties or none has one. `numeros` are the checked rows in
// list order.
QString destinatario_correo(const QString& tabla, const QStringList& numeros);
// The e-mail of the employee of a service report ("Cabecera Partes de Asistencia") or work
// report ("Partes de Trabajo"); empty when there is none or the employee does not exist.
QString correo_empleado_parte(const QString& tabla, qint32 numero);

}  // namespace tarnex::seleccion
