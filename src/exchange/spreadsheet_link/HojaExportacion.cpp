/*
 * Turns typed cells into text for the screen and into cells of an .xlsx workbook. The cell's tipo
 * picks the branch in both, so a number or a date reaches the workbook as such and not as text.
 * The writer checks the size first, puts the titles in row 0 and the data below, and moves the
 * finished file into place as its last step.
 */
#include "exchange/spreadsheet_link/HojaExportacion.h"

#include "core/base/Avance.h"

#include "core/base/ErrorTarnex.h"
#include "ui/controls/impresion/LibroXlsx.h"

#include <xlsxwriter.h>
#include <QFile>
#include <cmath>

namespace tarnex {

namespace {

// The most characters a spreadsheet cell holds.
constexpr qsizetype kMaxTextoCelda = 32767;

}  // namespace

Celda Celda::de_codigo(const QString& t) {
    bool ok = !t.isEmpty();
    for (QChar c : t) ok = ok && c.isDigit() && c.unicode() < 128;
    // Fifteen digits fit a double exactly, so "43000001" becomes the number 43000001, while
    // sixteen digits, or "430.1", stay text.
    if (ok && t.size() <= 15) return de_numero(t.toDouble());
    return de_texto(t);
}

QString Celda::visible() const {
    switch (tipo) {
        case Tipo::Texto: return texto;
        case Tipo::Numero: {
            // Codes and counters whole, amounts with their decimal comma.
            if (numero == std::trunc(numero) && std::fabs(numero) < 1e15) return QString::number(static_cast<qint64>(numero));
            // Fifteen significant digits hide binary rounding: 0.1 + 0.2 shows as 0,3.
            return QString::number(numero, 'g', 15).replace(QLatin1Char('.'), QLatin1Char(','));
        }
        case Tipo::Fecha: return fecha.toString(QStringLiteral("dd/MM/yyyy"));
        case Tipo::Vacia: break;
    }
    return {};
}

void escribe_hoja_xlsx(const QString& ruta, const HojaExportacion& hoja, Avance* avance) {
    const auto columnas = static_cast<lxw_col_t>(hoja.titulos.size());
    // The header takes one row, hence the + 1. Checked before the workbook is begun.
    if (hoja.filas.size() + 1 > LXW_ROW_MAX || hoja.titulos.size() > LXW_COL_MAX)
        throw ErrorTarnex(errores::Desbordamiento,
                          QStringLiteral("Los datos no caben en una hoja de cálculo"));
    LibroXlsx libro(ruta);
    lxw_worksheet* h = libro.hoja();
    lxw_format* formato_fecha = libro.formato("dd/mm/yyyy");
    QByteArray bytes;
    auto texto = [&](lxw_row_t f, lxw_col_t c, const QString& t) {
        // Always a string cell: a leading "=" makes no formula.
        bytes = t.left(kMaxTextoCelda).toUtf8();
        LibroXlsx::comprueba(worksheet_write_string(h, f, c, bytes.constData(), nullptr));
    };
    for (lxw_col_t c = 0; c < columnas; ++c)
        if (!hoja.titulos[c].isEmpty()) texto(0, c, hoja.titulos[c]);
    // Row 0 holds the titles, so f - 1 is also the number of data rows already written.
    lxw_row_t f = 1;
    if (avance) avance->fija_total(static_cast<qint64>(hoja.filas.size()));
    for (const std::vector<Celda>& fila : hoja.filas) {
        if (avance) {
            avance->fija_hecho(f - 1);
            if (avance->para()) throw ProcesoCancelado{};
        }
        // A row shorter than the titles leaves its last columns without cells.
        const auto n = std::min<std::size_t>(fila.size(), columnas);
        for (std::size_t i = 0; i < n; ++i) {
            const Celda& x = fila[i];
            const auto c = static_cast<lxw_col_t>(i);
            switch (x.tipo) {
                case Celda::Tipo::Vacia:
                    break;
                case Celda::Tipo::Texto:
                    texto(f, c, x.texto);
                    break;
                case Celda::Tipo::Numero:
                    LibroXlsx::comprueba(worksheet_write_number(h, f, c, x.numero, nullptr));
                    break;
                case Celda::Tipo::Fecha: {
                    // The time fields stay zero. A workbook keeps a date as a serial number, and
                    // formato_fecha makes it show as a day.
                    lxw_datetime d{};
                    d.year = x.fecha.year();
                    d.month = x.fecha.month();
                    d.day = x.fecha.day();
                    LibroXlsx::comprueba(worksheet_write_datetime(h, f, c, &d, formato_fecha));
                    break;
                }
            }
        }
        ++f;
    }
    // Must stay last: a stop or a failed write above leaves by exception and does not get here.
    libro.pon_en_su_sitio();
}

}  // namespace tarnex
