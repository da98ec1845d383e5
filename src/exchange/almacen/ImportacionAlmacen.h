#pragma once

// Warehouse text files turned into purchase documents and stock. Each line starts with a mark and
// a kind code; the rest, without blanks, is split at the separator:
//   header + entry code: ;document id;supplier;supplier's document number
//   row + inventory / transfer code: reference;quantity       (adds to the article's stock)
//   row + entry code: reference or bar code;quantity;price    (a line of the current document)
// The whole file is one transaction: a line that cannot be read or written rolls everything back
// and the error names the line. A number the field it goes to cannot hold (a quantity past a
// double's range, a supplier outside 32 bits, a fraction for a whole-number field) is such a line:
// nothing is ever stored as some other value.

#include <QByteArray>
#include <QString>

namespace tarnex {

class Avance;
class BaseDatos;

struct OpcionesAlmacen {
    QString cabecera = QStringLiteral("1");
    QString fila = QStringLiteral("2");
    QString inventario = QStringLiteral("1");
    QString traspasos = QStringLiteral("2");
    QString entradas = QStringLiteral("3");
    QString corte = QStringLiteral(";");
    QString id_albaran = QStringLiteral("Alb");
    QString id_factura = QStringLiteral("Fac");
};

// The lines of a file read as Windows-1252, split at CR LF, CR or LF.
QStringList lineas_fichero_ansi(const QByteArray& contenido);

// A number of line `linea` as the program writes them ("1.234,5"); anything else, or a number past
// a double's range, throws ErrorTarnex naming the line, never a silent 0.
double numero_linea(const QString& texto, int linea);
[[noreturn]] void linea_erronea(int linea, const QString& motivo);

// Imports the file's content into the company. Throws ErrorTarnex (nothing written) on a line
// that cannot be read or a failing write, naming the line. Gives the lines that stored something
// (stock rows, documents and their entry rows); 0 when none did (empty, not a warehouse file,
// headers alone, entry rows before any document). With `avance`, both imports move a
// step per line of the file and take a stop before a line: ProcesoCancelado is thrown and the
// file's one transaction rolls back.
int importa_almacen(BaseDatos& bd, const QByteArray& contenido, const OpcionesAlmacen& o,
                    Avance* avance = nullptr);

// Dispenser card readings, one a line in fixed columns: yyyymmdd, a time, a code, the quantity
// (9), the price with tax (9), a number (8), the card (20). Each reading becomes a sales delivery
// note dated as read for the client whose free field 1, 2 or 3 holds the card (its digits without
// blanks and leading zeros), with one line "Agua" at the tax rate of the article "agua" (10 when
// it does not exist). An unknown card is told and skipped. One transaction for the whole file;
// errors name their line. Gives the readings read, 0 when the file has none.
int importa_agua(BaseDatos& bd, const QByteArray& contenido, Avance* avance = nullptr);

}  // namespace tarnex
