#pragma once

// The brewer's sales report: the delivery-note lines of the brewer's articles in a date range as
// the sales lines file ("…A.CSV") and their clients as the points-of-sale file ("…C.CSV"), in
// the folder "uve" of the program folder.

#include <QDate>
#include <QString>
#include <QStringList>

namespace tarnex {
class Avance;
class BaseDatos;
}

namespace tarnex::informes {

struct ParametrosCervecera {
    QDate desde, hasta;
    QString proveedores;    // "5, 9"
    QString serie;          // two digits or empty
    QString concesionario;  // the dealer's code with the brewer
};

struct FicherosCervecera {
    QString ruta_ventas, ruta_puntos, nombre_ventas, nombre_puntos;  // empty: nothing written
    QString error;  // the reason a run stopped; the files are then not to be sent
};

// Writes both files when some line matches; the status lines go to `estado` (emptied when the
// first rows arrive). With an `avance`, it counts the supplier codes done and, stopped, keeps
// neither file (the ones written before stay).
FicherosCervecera genera_ficheros_cervecera(BaseDatos& bd, const ParametrosCervecera& p, QStringList& estado,
                                            Avance* avance = nullptr);

// A number as the files write it: " 24 ", " 3,6 ", "-2 ".
QString numero_cervecera(double v);
// A text field: ";" would split the record and a line break the file.
QString texto_cervecera(QString t);

}  // namespace tarnex::informes
