#pragma once

// The bulk modification run over a master table: the records chosen by range or search, ordered
// by the table's first field, each given its new value by the price rules; a simulation stores
// nothing. A real run is one transaction: a record the database refuses rolls it all back.

#include "admin/modificar/ReglasModificar.h"

#include <QString>
#include <QStringList>
#include <vector>

namespace tarnex {

class Avance;
class BaseDatos;

enum class ModoSeleccion { Todos, Seleccion, Busqueda };
enum class TipoBusqueda { Empieza, Contiene, Termina };

struct RangoSeleccion {
    bool activo = false;
    QString campo, desde, hasta;   // both bounds included
};

struct SeleccionModificar {
    ModoSeleccion modo = ModoSeleccion::Todos;
    RangoSeleccion rangos[2];
    QString campo_busqueda, texto_busqueda;
    TipoBusqueda busqueda = TipoBusqueda::Empieza;
};

struct FilaModificacion {
    QString primero, segundo, antes, despues;
};

struct ResultadoModificacion {
    QStringList columnas;   // first field, second field, "<field> (Antes)", "(Simulacion)"/"(Despues)"
    std::vector<FilaModificacion> filas;
    int modificados = 0;    // records stored (or that a real run would store)
    bool a_la_derecha[2] = {false, false};   // the first two columns: numbers, except codes
    bool detenida = false;  // stopped by the user: a real run stored nothing
    int vistos = 0;         // records gone through before the end or the stop
    int total = 0;          // records chosen
};

// The LIKE pattern of a search with "\" as escape: "%", "_" and "\" in the text stand for
// themselves.
QString patron_busqueda(const QString& texto, TipoBusqueda tipo);

// Throws ErrorTarnex, with nothing changed, for a field the table does not hold, a bound that does
// not convert to its field's type, or a record the database refuses. With `avance` it moves at
// each record and can be stopped between two records: a real run then rolls back whole.
ResultadoModificacion ejecuta_modificacion(BaseDatos& bd, const QString& tabla, const QString& campo,
                                           const SeleccionModificar& s, const ReglasModificar& r, bool simular,
                                           Avance* avance = nullptr);

// The document mode: the distinct articles of the lines of "Lineas " + kind number `numero`,
// by code, each with its description in `tabla` (" ¡¡ NO EXISTE !! " when it lacks the code);
// lines without an article are passed over.
std::vector<FilaModificacion> articulos_documento(BaseDatos& bd, const QString& tabla, const QString& nombre_documento,
                                                  const QString& numero_documento);

// The price change applied to those articles (their code and description in `filas`), one
// transaction; a code the table lacks keeps its row without values.
ResultadoModificacion modifica_articulos_documento(BaseDatos& bd, const QString& tabla, const QString& campo,
                                                   const std::vector<FilaModificacion>& filas,
                                                   const ReglasModificar& r, bool simular,
                                                   Avance* avance = nullptr);

// The end message of a stopped run ("Proceso cancelado. ...").
QString mensaje_modificacion_detenida(const ResultadoModificacion& r, const QString& tabla, bool simular);

}  // namespace tarnex
