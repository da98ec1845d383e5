#pragma once

// The recycling register: the delivery-note lines of one direction in a date range, one row per
// line (date, party's name and tax number, the line's description, quantity, amount), narrowed to
// a party and an article or a range of articles.

#include <QDate>
#include <QString>
#include <QStringList>
#include <vector>

namespace tarnex {
class Avance;
class BaseDatos;
}

namespace tarnex::informes {

struct CriteriosRegistro {
    bool compra = true;
    QDate desde, hasta;
    QString tercero;                   // empty: every party
    QString articulo, articulo_fin;    // first alone: that article; both: the range; last alone: none
    bool ocultar_totales = false;
};

struct ResultadoRegistro {
    std::vector<QStringList> filas;  // the data rows, then the two sum rows when there was any
    double cantidad = 0, importe = 0;
    QString total;  // the amount sum as the total box shows it; empty with the totals hidden or no row
};

// The grid's format string of the direction and totals switch.
QString formato_registro(bool compra, bool ocultar_totales);
// With `avance`, each of these moves with the rows done and takes the user's stop.
ResultadoRegistro registro_reciclaje(BaseDatos& bd, const CriteriosRegistro& c, Avance* avance = nullptr);

// Summed by article and line description, lines of articles of `Articulos` only; `familia` empty
// takes every family. Sums are always shown.
ResultadoRegistro registro_agrupado(BaseDatos& bd, const CriteriosRegistro& c, const QString& familia,
                                    Avance* avance = nullptr);
inline QString formato_agrupado() {
    return QStringLiteral("<Referencia |<Descripcion|Cantidad|Total");
}
// One row per delivery note with its total as the document totals compute it (one computation
// per note); the article boxes keep the notes holding such a line.
ResultadoRegistro registro_asesoria(BaseDatos& bd, const CriteriosRegistro& c, Avance* avance = nullptr);
QString formato_asesoria(bool compra);

// The article condition shared by the registers: appended to `sql` with its values.
void condicion_articulos(const CriteriosRegistro& c, const QString& campo, QString& sql, QVariantList& ps);

}  // namespace tarnex::informes
