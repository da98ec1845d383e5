/*
 * Prints a grid as a paged list, sorts a table by one column, and exports a grid to a workbook,
 * delimited text, HTML or ODF. Printing and exporting do their row loop in a callback run on a
 * worker, which reads cells through a VistaRejilla, reports progress to Avance and throws
 * ProcesoCancelado when the user stops. Printing uses the shared Printer(), so it takes its turn
 * first and puts the font back afterwards. The exports share exporta_en_fondo and replace the old
 * file only once the callback has finished. The sort direction lives in two variables common to
 * all grids.
 */
#include "ui/controls/impresion/modRutinas34.h"

#include "core/base/Avance.h"
#include "core/base/ErrorTarnex.h"
#include "core/base/Mensajes.h"
#include "core/base/Reloj.h"
#include "core/codec/Ansi.h"
#include "core/text/Formato.h"
#include "core/text/MensajesEstandar.h"
#include "core/widgets/EjecucionFondo.h"
#include "core/widgets/Impresora.h"
#include "core/widgets/modSelImprimir.h"
#include "ui/controls/impresion/ImpresionEnFondo.h"
#include "ui/controls/impresion/LibroXlsx.h"
#include "ui/controls/impresion/VistaRejilla.h"

#include <xlsxwriter.h>
#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSaveFile>
#include <QTableWidget>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextDocumentWriter>
#include <QTextTable>
#include <QWidget>
#include <algorithm>
#include <cmath>
#include <filesystem>
#include <numeric>
#include <optional>

namespace tarnex {

namespace {

// Only these codes make the text end at the column's right edge; with the others, centred ones
// included, the list starts it at the left edge.
bool alineada_derecha(qint32 codigo) {
    return codigo >= 6 && codigo <= 8;
}

// Used for the column headings, which have to stay on one line: a heading split as "Net" and
// "price" comes out as "Netprice".
QString sin_saltos(QString t) {
    t.remove(QLatin1Char('\r'));
    t.remove(QLatin1Char('\n'));
    return t;
}

// The sort memory, one for the whole program.
qint16 ultima_columna = 0;
// Starting at 0, neither ascending (1) nor descending (2), makes a first sort on column 0
// ascending even though `ultima_columna` already says 0.
qint16 ultimo_orden = 0;

}  // namespace

// Draws the title, the two lines with date and page number, and the column headings from grid row
// 0. It moves the grid's current cell to row 0, so a caller in the middle of a row must not count
// on the current row afterwards. It also leaves the printer with the grid's font, not bold, which
// the rows that follow use.
void cabecera_pagina_rejilla(VistaRejilla& grid, const QString& titulo, qint32 pagina,
                             const QString& linea1, const QString& linea2) {
    SalidaImpresion& p = Printer();
    const QFont fuente = grid.Font();
    const double puntos = fuente.pointSizeF() > 0 ? fuente.pointSizeF() : 8;
    p.setFontName(fuente.family());
    // The title is half as large again as the grid's font, cut to whole points: 9 gives 13.
    p.setFontSize(std::trunc(1.5 * puntos));
    p.Print();
    // Centred to the whole centimetre, as the page header always was.
    p.CurrentX = std::trunc((p.ScaleWidth() - p.TextWidth(titulo)) / 2 / TwipsPorCm) * TwipsPorCm;
    p.Print(titulo);
    p.Print();

    p.setFontSize(puntos);
    // The left text and the date share this height. CurrentY is set again before each one because
    // printing moves the position.
    const double y1 = p.CurrentY;
    p.CurrentX = TwipsPorCm;
    p.CurrentY = y1;
    p.Print(linea1);
    const QString fecha = QStringLiteral("Fecha: ") + hoy().toString(QStringLiteral("dd-MM-yyyy"));
    p.CurrentX = p.ScaleWidth() - p.TextWidth(fecha) - TwipsPorCm;
    p.CurrentY = y1;
    p.Print(fecha);

    // The line step grows with the font: at 8 points the second line lies 240 twips below the
    // first, and the headings 280 below that.
    const double y2 = y1 + puntos * 30;
    p.CurrentX = TwipsPorCm;
    p.CurrentY = y2;
    p.Print(linea2);
    const QString numero = QStringLiteral("Página: ") + formatea(QVariant(pagina));
    p.CurrentX = p.ScaleWidth() - p.TextWidth(numero) - TwipsPorCm;
    p.CurrentY = y2;
    p.Print(numero);

    p.setFontBold(false);
    const double y3 = y2 + puntos * 35;
    double x = 0;
    for (qint32 j = 0; j < grid.Cols(); ++j) {
        grid.setRow(0);
        grid.setCol(j);
        p.CurrentX = x;
        p.CurrentY = y3;
        // From here `x` is the column's right edge. It serves the margin test, the right-aligned
        // text and the start of the next column. The first column to go beyond the right margin
        // ends the headings, and the row loop in imprime_rejilla stops by the same test, so
        // headings and cells cover the same columns.
        x += grid.ColWidth(j);
        if (x > p.ScaleWidth() - TwipsPorCm) break;
        const QString texto = sin_saltos(grid.Text());
        if (alineada_derecha(grid.ColAlignment(j))) p.CurrentX = x - p.TextWidth(texto);
        p.Print(texto);
    }
}

// Prints from grid row 1 on, since row 0 holds the headings. Errors are shown here and do not
// reach the caller. When `fin_trabajo` is false the job is not ended, so the caller can go on
// printing in it.
void imprime_rejilla(QTableView* grid, const QString& titulo, const QString& linea1,
                     const QString& linea2, const QString& cierre1, const QString& cierre2,
                     bool fin_trabajo, bool cabeceras) {
    // A PDF file named in the dialog needs no printer.
    if (!fichero_elegido_en_dialogo() && !hay_impresoras()) {
        aviso_sin_impresora();
        return;
    }
    Impresora& p = Printer();
    // Another print still on the printer keeps it; this one touches nothing of it.
    TurnoImpresora turno(p);
    if (!turno) {
        aviso_impresora_ocupada();
        return;
    }
    // Taken only once the turn is held, as until then the font may belong to another print. Both
    // ways out below put it back.
    const Fuente guardada = p.Font();
    try {
        if (!grid) throw ErrorTarnex(errores::ArgumentoNoValido, QStringLiteral("No hay rejilla"));
        // The pages are made on a worker; the grid is read a block of rows at a time.
        VistaRejilla v(grid);
        ImpresionFondo o;
        o.ventana = grid->window();
        o.texto = QStringLiteral("Imprimiendo...");
        o.que = QStringLiteral("la lista");
        o.turno = &turno;
        p.nombra_trabajo(titulo);
        imprime_en_fondo(o, [&](Avance& a) {
            a.fija_total(v.Rows() - 1);
            qint32 pagina = 1;
            if (cabeceras) {
                cabecera_pagina_rejilla(v, titulo, 1, linea1, linea2);
            } else {
                // Without a page header nobody has set the font yet, so the grid's family and size
                // are put on a copy of the printer's font; the saved object stays as it was.
                QFont f = *p.Font();
                f.setFamily(v.Font().family());
                if (v.Font().pointSizeF() > 0) f.setPointSizeF(v.Font().pointSizeF());
                f.setBold(false);
                f.setUnderline(false);
                p.setFont(nueva_fuente(f));
            }
            double y = p.CurrentY;
            for (qint32 i = 1; i < v.Rows(); ++i) {
                // The stop is looked at on rows 1, 65, 129 and so on, not on every row.
                if (i % 64 == 1 && a.para()) throw ProcesoCancelado{};
                a.fija_hecho(i - 1);
                v.setRow(i);
                double x = 0;
                // The height is added before drawing, so `y` is where this row's text starts. The
                // first row therefore begins one row height below the point where the heading left
                // off.
                y += v.RowHeight(i);
                if (y > p.ScaleHeight() - 2 * TwipsPorCm) {
                    ++pagina;
                    p.NewPage();
                    cabecera_pagina_rejilla(v, titulo, pagina, linea1, linea2);
                    // The header has moved CurrentY, so the height is worked out again from there;
                    // otherwise the row would keep its place from the foot of the previous page.
                    // The setCol calls below need row `i` as the current one.
                    y = p.CurrentY + v.RowHeight(i);
                }
                for (qint32 j = 0; j < v.Cols(); ++j) {
                    v.setCol(j);
                    p.CurrentX = x;
                    p.CurrentY = y;
                    // As in the page header, `x` becomes the right edge before the text is placed,
                    // and a column that would enter the last centimetre ends the row.
                    x += v.ColWidth(j);
                    if (x > p.ScaleWidth() - TwipsPorCm) break;
                    const QString texto = v.Text();
                    if (alineada_derecha(v.ColAlignment(j))) p.CurrentX = x - p.TextWidth(texto);
                    p.Print(texto);
                }
            }
            if (!cierre1.isEmpty()) p.Print(cierre1);
            if (!cierre2.isEmpty()) p.Print(cierre2);
            v.sincroniza();
            if (fin_trabajo) p.EndDoc();
        });
        p.setFont(guardada);
    } catch (...) {
        // Half a list is of no use on paper: the job is thrown away, and the printer is free
        // while the message shows.
        p.KillDoc();
        p.setFont(guardada);
        turno.deja();
        muestra_error();
    }
}

// Gives 1 for ascending and 2 for descending. Sorting column 3 three times running gives 1, 2, 1,
// and moving to column 4 starts again at 1. Calling it changes the memory, so it must be called
// once per sort. The column number alone is remembered, not the grid it belongs to.
qint16 direccion_orden_rejilla(qint16 columna) {
    const qint16 orden = (columna != ultima_columna) ? 1 : (ultimo_orden == 1 ? 2 : 1);
    ultimo_orden = orden;
    ultima_columna = columna;
    return orden;
}

// Returns row numbers, not texts: element 0 is the original row that goes first. For "10", "9",
// "abc" the ascending result is 1, 0, 2 and the descending one 2, 0, 1.
std::vector<int> orden_textos_rejilla(const QStringList& textos, qint16 orden) {
    const auto filas = static_cast<int>(textos.size());
    struct Clave {
        std::optional<double> numero;
        QString texto;
    };
    // Each text is read as a number once here, and not at every comparison of the sort.
    std::vector<Clave> claves(static_cast<std::size_t>(filas));
    for (int r = 0; r < filas; ++r) {
        Clave& k = claves[static_cast<std::size_t>(r)];
        k.texto = textos.at(r);
        k.numero = lee_numero(k.texto.trimmed());
    }
    const auto menor = [&](int a, int b) {
        const Clave& x = claves[static_cast<std::size_t>(a)];
        const Clave& y = claves[static_cast<std::size_t>(b)];
        if (x.numero && y.numero) return *x.numero < *y.numero;
        // Reached when at least one side is not a number. If exactly one is, they differ and the
        // number goes first; two empty optionals are equal and fall through to the text
        // comparison.
        if (x.numero != y.numero) return x.numero.has_value();   // numbers first
        return QString::compare(x.texto, y.texto, Qt::CaseInsensitive) < 0;
    };
    std::vector<int> indice(static_cast<std::size_t>(filas));
    std::iota(indice.begin(), indice.end(), 0);
    // Descending swaps the arguments instead of reversing the result, so rows with equal keys keep
    // their original order in both directions. It also puts the texts ahead of the numbers.
    if (orden == 1)
        std::stable_sort(indice.begin(), indice.end(), menor);
    else
        std::stable_sort(indice.begin(), indice.end(), [&](int a, int b) { return menor(b, a); });
    return indice;
}

// Moves whole rows, so the cells of a row stay together. The direction is taken before the checks:
// a null grid or a column out of range still updates the sort memory and returns the direction,
// but moves nothing.
qint16 ordenar_columna_rejilla(QTableWidget* grid, qint16 columna) {
    const qint16 orden = direccion_orden_rejilla(columna);
    if (!grid || columna < 0 || columna >= grid->columnCount()) return orden;

    const bool activo = grid->updatesEnabled();
    grid->setUpdatesEnabled(false);
    // With sorting on, the table could reorder rows by itself while setItem refills them, and the
    // positions in `indice` would no longer hold.
    grid->setSortingEnabled(false);
    const int filas = grid->rowCount();
    const int cols = grid->columnCount();
    QStringList textos;
    for (int r = 0; r < filas; ++r) {
        const QTableWidgetItem* it = grid->item(r, columna);
        // A cell without an item counts as an empty text, so `textos` keeps one entry per row.
        textos << (it ? it->text() : QString());
    }
    const std::vector<int> indice = orden_textos_rejilla(textos, orden);

    // Row r, column c is kept at r * cols + c. takeItem hands over ownership, so between the two
    // loops these pointers are the only hold on the items. All must be out before the first is put
    // back, because setItem deletes whatever item still occupies the cell.
    std::vector<QTableWidgetItem*> items(static_cast<std::size_t>(filas) * static_cast<std::size_t>(cols));
    for (int r = 0; r < filas; ++r)
        for (int c = 0; c < cols; ++c)
            items[static_cast<std::size_t>(r) * static_cast<std::size_t>(cols) + static_cast<std::size_t>(c)] =
                grid->takeItem(r, c);
    for (int r = 0; r < filas; ++r) {
        const auto origen = static_cast<std::size_t>(indice[static_cast<std::size_t>(r)]);
        for (int c = 0; c < cols; ++c)
            if (QTableWidgetItem* it = items[origen * static_cast<std::size_t>(cols) + static_cast<std::size_t>(c)])
                grid->setItem(r, c, it);
    }
    grid->setUpdatesEnabled(activo);
    return orden;
}

qint32 numero_separadores(const QString& texto, const QString& separador) {
    // An empty separator would match at every position of the text.
    if (separador.isEmpty()) return 0;
    return static_cast<qint32>(texto.count(separador));
}

// Only a text with exactly two dashes or two slashes is tried as a date, so "3/4" or "12-5" stays
// as text. The type of the result tells the caller what was found: QDateTime when a time was read
// too, QDate without one, and otherwise the original string.
QVariant fecha_para_excel(const QString& texto) {
    if (numero_separadores(texto, QStringLiteral("-")) != 2 &&
        numero_separadores(texto, QStringLiteral("/")) != 2)
        return texto;
    const auto leida = lee_fecha_hora(texto.trimmed());
    if (!leida || !leida->fecha.isValid()) return texto;
    if (leida->hora.isValid()) return QDateTime(leida->fecha, leida->hora);
    return leida->fecha;
}

namespace {

// The most characters a spreadsheet cell holds.
constexpr qsizetype kMaxTextoCelda = 32767;

// Digits with a leading zero (postal codes, accounts) keep their zeros as text.
bool ceros_a_la_izquierda(const QString& t) {
    // Matches "00123" and "-07", but not "0" or "0.5", where the zero is not followed by a digit.
    static const QRegularExpression re(QStringLiteral("^[+-]?0\\d"));
    return re.match(t.trimmed()).hasMatch();
}

void comprueba_xlsx(lxw_error e) {
    LibroXlsx::comprueba(e);
}

// Chooses the cell type in order: an empty text writes nothing, a number without leading zeros
// goes as a number, a recognised date as a date, and the rest as text. Thus "42" is a number while
// "0042" passes the number test and still ends as text.
void escribe_celda(lxw_worksheet* hoja, lxw_row_t fila, lxw_col_t col, const QString& t,
                   lxw_format* formato_fecha, lxw_format* formato_fecha_hora) {
    if (t.isEmpty()) return;
    if (!es_numero(t.trimmed())) {
        const QVariant v = fecha_para_excel(t);
        if (v.typeId() == QMetaType::QDate || v.typeId() == QMetaType::QDateTime) {
            // A date alone is given midnight, as the structure carries both parts; its format
            // shows no time.
            const QDateTime dt = v.typeId() == QMetaType::QDate
                                     ? QDateTime(v.toDate(), QTime(0, 0))
                                     : v.toDateTime();
            lxw_datetime d{};
            d.year = dt.date().year();
            d.month = dt.date().month();
            d.day = dt.date().day();
            d.hour = dt.time().hour();
            d.min = dt.time().minute();
            d.sec = dt.time().second();
            comprueba_xlsx(worksheet_write_datetime(
                hoja, fila, col, &d,
                v.typeId() == QMetaType::QDate ? formato_fecha : formato_fecha_hora));
            return;
        }
    } else if (!ceros_a_la_izquierda(t)) {
        // The value is dereferenced unchecked: this relies on es_numero having accepted the same
        // trimmed text.
        comprueba_xlsx(worksheet_write_number(hoja, fila, col, *lee_numero(t.trimmed()), nullptr));
        return;
    }
    // Text always goes as text: a leading "=" makes no formula.
    const QByteArray bytes = t.left(kMaxTextoCelda).toUtf8();
    comprueba_xlsx(worksheet_write_string(hoja, fila, col, bytes.constData(), nullptr));
}

// Writes an export of the grid on a worker, the window alive with «Cancelar» and Escape; the grid
// is read a block of rows at a time. False when the user stopped it: then the file that was
// there is kept and the stop is told. The work's errors reach the caller.
bool exporta_en_fondo(QTableView* grid, const QString& ruta, const std::function<void(VistaRejilla&, Avance&)>& escribe) {
    VistaRejilla v(grid, true);
    OpcionesEjecucion o;
    o.texto = QStringLiteral("Exportando...");
    QWidget* ventana = grid->window();
    if (ejecuta_impresion(ventana, [&](Avance& a) {
            a.fija_total(v.Rows());
            escribe(v, a);
        }, o))
        return true;
    aviso_impresion_cancelada(ruta, {}, ventana);
    return false;
}

// Between rows: the row done, and the stop when the user asked for it.
void fila_hecha(Avance& a, qint32 r) {
    // Throwing is what breaks the row loop of an export. The rows are counted from 0, hence the 1
    // added for the number done.
    a.fija_hecho(r + 1);
    if (a.para()) throw ProcesoCancelado{};
}

}  // namespace

// Returns true only with the workbook in place. Row 0 of the grid goes to row 0 of the sheet,
// headings included. ErrorTarnex is told here in a message; a stop by the user gives false without
// a further one.
bool exporta_rejilla_excel(const QString& ruta, QTableView* grid) {
    if (ruta.isEmpty()) {
        MsgBox(QStringLiteral(" Falta la ruta del archivo de Excel."), Botones::Aceptar,
               Icono::Ninguno);
        return false;
    }
    // Declared outside the callback because it is built and closed there but moved into place
    // here, after the worker has ended.
    std::optional<LibroXlsx> libro;
    try {
        if (!grid) throw ErrorTarnex(errores::ArgumentoNoValido, QStringLiteral("No hay rejilla"));
        bool completo = false;
        try {
            completo = exporta_en_fondo(grid, ruta, [&](VistaRejilla& v, Avance& a) {
                // Checked before the book is created. A grid of exactly the maximum size still
                // fits.
                if (v.Rows() > static_cast<qint32>(LXW_ROW_MAX) || v.Cols() > static_cast<qint32>(LXW_COL_MAX))
                    throw ErrorTarnex(errores::Desbordamiento,
                                      QStringLiteral("La rejilla no cabe en una hoja de cálculo"));
                libro.emplace(ruta);
                lxw_worksheet* hoja = libro->hoja();
                // Both formats are made once for the book and shared by all its date cells.
                lxw_format* fecha = libro->formato("dd/mm/yyyy");
                lxw_format* fecha_hora = libro->formato("dd/mm/yyyy hh:mm:ss");
                for (qint32 r = 0; r < v.Rows(); ++r) {
                    for (qint32 c = 0; c < v.Cols(); ++c)
                        escribe_celda(hoja, static_cast<lxw_row_t>(r), static_cast<lxw_col_t>(c),
                                      v.TextMatrix(r, c), fecha, fecha_hora);
                    fila_hecha(a, r);
                }
                libro->cierra();
            });
        } catch (const ProcesoCancelado&) {
            completo = false;
        }
        // Stopped: the half workbook goes with `libro`, the old file stays.
        if (!completo) return false;
        libro->pon_en_su_sitio();
        return true;
    } catch (const ErrorTarnex& e) {
        // The unfinished book is let go before the message, which waits for the user.
        libro.reset();
        MsgBox(QString::number(e.numero()) + QStringLiteral(" - ") + e.descripcion(),
               Botones::Aceptar, Icono::Ninguno);
        return false;
    }
}

// Writes every row, headings included, as separated fields with a line end after each row, the
// last one too. The text is built whole in memory, and the file is not touched until the callback
// has finished.
bool exporta_rejilla_texto(QTableView* grid, const QString& ruta, const QString& separador) {
    try {
        if (!grid) throw ErrorTarnex(errores::ArgumentoNoValido, QStringLiteral("No hay rejilla"));
        QByteArray salida;
        const QByteArray sep = a_ansi(separador);
        if (!exporta_en_fondo(grid, ruta, [&](VistaRejilla& v, Avance& a) {
                for (qint32 r = 0; r < v.Rows(); ++r) {
                    v.setRow(r);
                    for (qint32 c = 0; c < v.Cols(); ++c) {
                        v.setCol(c);
                        if (c > 0) salida += sep;
                        QString t = v.Text();
                        // A field is quoted when it holds the separator, a quote or a line break,
                        // and inner quotes are doubled: a"b becomes "a""b". The doubling must come
                        // before the outer quotes are added, or they would be doubled as well.
                        if ((!separador.isEmpty() && t.contains(separador)) ||
                            t.contains(QLatin1Char('"')) || t.contains(QLatin1Char('\n')) ||
                            t.contains(QLatin1Char('\r'))) {
                            t.replace(QLatin1Char('"'), QLatin1String("\"\""));
                            t = QLatin1Char('"') + t + QLatin1Char('"');
                        }
                        salida += a_ansi(t);
                    }
                    salida += "\r\n";
                    fila_hecha(a, r);
                }
                v.sincroniza();
            }))
            return false;
        // QSaveFile writes to a temporary file and replaces the target at commit, so a failure in
        // any of the three steps leaves the previous file as it was.
        QSaveFile f(ruta);
        if (!f.open(QIODevice::WriteOnly) || f.write(salida) != salida.size() || !f.commit())
            throw ErrorTarnex(errores::ErrorEntradaSalida,
                              QStringLiteral("No se puede escribir el fichero \"%1\"").arg(ruta));
        return true;
    } catch (const ErrorTarnex& e) {
        MsgBox(e.descripcion(), Botones::Aceptar, Icono::Critico);
        return false;
    }
}

namespace {

// Markup characters escaped; a character that Windows-1252 cannot hold as a numeric reference.
QString escapa_html(const QString& t) {
    QString r;
    r.reserve(t.size());
    // Goes by code points, not by QString units, so a character outside the basic plane gives one
    // reference instead of two halves: U+1F600 becomes &#128512;. Each one is handled once, so the
    // "&" of a reference is not escaped again.
    for (const char32_t cp : t.toUcs4()) {
        switch (cp) {
            case U'&': r += QLatin1String("&amp;"); continue;
            case U'<': r += QLatin1String("&lt;"); continue;
            case U'>': r += QLatin1String("&gt;"); continue;
            default: break;
        }
        const QString c = QString::fromUcs4(&cp, 1);
        // a_ansi giving "?" is taken as a character with no equivalent. A real question mark is
        // below 0x80 and never gets to that test.
        if (cp < 0x80 || a_ansi(c) != "?")
            r += c;
        else
            r += QStringLiteral("&#%1;").arg(static_cast<quint32>(cp));
    }
    return r;
}

}  // namespace

// Grid row 0 becomes the heading row and the others the body. The wait pointer is set before the
// work and put back ahead of any message and on cancelling.
bool exporta_rejilla_html(const QString& ruta, QTableView* grid) {
    mensajes().puntero(Puntero::Espera);
    try {
        if (!grid) throw ErrorTarnex(errores::ArgumentoNoValido, QStringLiteral("No hay rejilla"));
        const QString fin = QStringLiteral("\r\n");
        QString pagina;
        if (!exporta_en_fondo(grid, ruta, [&](VistaRejilla& v, Avance& a) {
                pagina += QStringLiteral("<HTML><HEAD></HEAD><BODY BGCOLOR=#999999>") + fin;
                pagina += QStringLiteral("<TABLE width=100% BORDER=0>") + fin;
                pagina += QStringLiteral("<TR bgcolor=#0000FF> ") + fin;
                for (qint32 c = 0; c < v.Cols(); ++c)
                    pagina += QStringLiteral(" <TH><font color=#FFFFFF>") + escapa_html(v.TextMatrix(0, c)) +
                              QStringLiteral("</TH>") + fin;
                pagina += QStringLiteral("</TR>") + fin;
                for (qint32 r = 1; r < v.Rows(); ++r) {
                    pagina += QStringLiteral("<TR bgcolor=#F9FADA > ") + fin;
                    for (qint32 c = 0; c < v.Cols(); ++c)
                        pagina += QStringLiteral(" <td><font color=#000000>") +
                                  escapa_html(v.TextMatrix(r, c)) + QStringLiteral("</TD>") + fin;
                    pagina += QStringLiteral("</TR>") + fin;
                    fila_hecha(a, r);
                }
            })) {
            mensajes().puntero(Puntero::Normal);
            return false;
        }
        // Added only to a complete page, once the worker has ended.
        pagina += QStringLiteral("</BODY></HTML>") + fin;
        // Characters the ANSI encoding cannot hold are already numeric references, so the cell
        // texts lose nothing in the conversion.
        const QByteArray bytes = a_ansi(pagina);
        QSaveFile f(ruta);
        if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size() || !f.commit())
            throw ErrorTarnex(errores::ErrorEntradaSalida,
                              QStringLiteral("No se puede escribir el fichero \"%1\"").arg(ruta));
        mensajes().puntero(Puntero::Normal);
        return true;
    } catch (const ErrorTarnex& e) {
        mensajes().puntero(Puntero::Normal);
        MsgBox(e.descripcion(), Botones::Aceptar, Icono::Critico);
        return false;
    }
}

// Tells its outcome by the value returned. Unlike the other exports it shows no message for an
// error: a write or rename that fails gives Fallida, and an exception passes on to the caller once
// the partial file is removed.
ExportacionOdf exporta_rejilla_odf(const QString& ruta, QTableView* grid) {
    if (!grid || ruta.isEmpty()) return ExportacionOdf::Fallida;
    // The document is made on the worker and written beside the old file, which it replaces
    // only when whole.
    const QString parcial = ruta + QStringLiteral(".parcial");
    bool escrito = false;
    try {
        if (!exporta_en_fondo(grid, ruta, [&](VistaRejilla& v, Avance& a) {
                // The document is created, filled and destroyed inside the callback, all on one
                // thread.
                QTextDocument doc;
                QTextCursor cursor(&doc);
                const qint32 filas = v.Rows();
                // At least one column, as a text table cannot have none.
                QTextTable* tabla = cursor.insertTable(filas, std::max(1, v.Cols()));
                for (qint32 r = 0; r < filas; ++r) {
                    for (qint32 c = 0; c < v.Cols(); ++c)
                        tabla->cellAt(r, c).firstCursorPosition().insertText(v.TextMatrix(r, c));
                    fila_hecha(a, r);
                }
                QFile::remove(parcial);
                QTextDocumentWriter escritor(parcial, "odf");
                // The writer reports failure by its result, not by an exception, so it is kept for
                // the check after the worker.
                escrito = escritor.write(&doc);
            })) {
            QFile::remove(parcial);
            return ExportacionOdf::Cancelada;
        }
    } catch (...) {
        QFile::remove(parcial);
        throw;
    }
    if (!escrito) {
        QFile::remove(parcial);
        return ExportacionOdf::Fallida;
    }
    std::error_code ec;
    // Replaces a file already at `ruta`. With `ec` passed, a failure is reported there instead of
    // thrown, and the old file remains.
    std::filesystem::rename(std::filesystem::path(parcial.toStdU16String()),
                            std::filesystem::path(ruta.toStdU16String()), ec);
    if (ec) {
        QFile::remove(parcial);
        return ExportacionOdf::Fallida;
    }
    return ExportacionOdf::Hecha;
}

}  // namespace tarnex
