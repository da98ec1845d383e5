#pragma once

// A sheet for an accounting program: header titles and rows of typed cells. Each column's type is
// decided by the export that fills it, never guessed from the text, so a bank account keeps its
// leading zeros and a date is the date it is.

#include <QDate>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <vector>

namespace tarnex {

class Avance;

struct Celda {
    enum class Tipo : quint8 { Vacia, Texto, Numero, Fecha };
    Tipo tipo = Tipo::Vacia;
    double numero = 0;
    QDate fecha;
    QString texto;

    static Celda vacia() { return {}; }
    // An empty text is an empty cell.
    static Celda de_texto(const QString& t) {
        Celda c;
        if (!t.isEmpty()) {
            c.tipo = Tipo::Texto;
            c.texto = t;
        }
        return c;
    }
    static Celda de_numero(double n) {
        Celda c;
        c.tipo = Tipo::Numero;
        c.numero = n;
        return c;
    }
    // An invalid date is an empty cell.
    static Celda de_fecha(const QDate& f) {
        Celda c;
        if (f.isValid()) {
            c.tipo = Tipo::Fecha;
            c.fecha = f;
        }
        return c;
    }
    // A stored text field: Null is empty, anything else as stored (its first `maximo` characters).
    static Celda de_campo(const QVariant& v, qsizetype maximo = -1) {
        if (v.isNull()) return {};
        const QString t = v.toString();
        return de_texto(maximo >= 0 ? t.left(maximo) : t);
    }
    // A stored number: Null is empty.
    static Celda de_valor_numerico(const QVariant& v) { return v.isNull() ? Celda{} : de_numero(v.toDouble()); }
    // A code typed in the window (a whole sub-account): a number when it is all digits, else the
    // text as typed, so nothing is lost.
    static Celda de_codigo(const QString& t);

    // The text shown on screen.
    QString visible() const;
};

struct HojaExportacion {
    QStringList titulos;                    // row 1; the number of columns
    std::vector<std::vector<Celda>> filas;  // a row longer than the titles is cut
    // Notices for the user about this sheet, shown when the run ends.
    QStringList avisos;

    explicit HojaExportacion(QStringList t = {}) : titulos(std::move(t)) {}
    // A header given as "A|B|C".
    static HojaExportacion de_cabecera(const QString& cabecera) {
        return HojaExportacion(cabecera.split(QLatin1Char('|')));
    }
};

// Writes the sheet as an .xlsx workbook at `ruta`: a partial file beside it, renamed over `ruta`
// only when complete, so a run cut short leaves the old file or the whole new one. Throws
// ErrorTarnex (number and description) when it cannot; no partial file is left then. With
// `avance` it moves a step per row and takes the user's stop between rows (ProcesoCancelado, the
// old file left as it was).
void escribe_hoja_xlsx(const QString& ruta, const HojaExportacion& hoja, Avance* avance = nullptr);

}  // namespace tarnex
