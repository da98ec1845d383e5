/*
 * Turns a list view into pages on the program's printer or into lines of a text file. Both ways
 * first take a DatosLista snapshot of font, columns and row count, then run their work through
 * ImpresionEnFondo and fetch the rows with lee_filas, a block at a time. That function is where
 * the work goes back to the view, and it does so on the interface thread. Printed headings and
 * rows share coloca_linea, so they line up and drop the same columns. Stops are checked between
 * blocks.
 */
#include "ui/controls/impresion/ImprimeLista.h"

#include "core/base/ErrorTarnex.h"
#include "core/base/Mensajes.h"
#include "core/base/Reloj.h"
#include "core/base/Twips.h"
#include "core/codec/Ansi.h"
#include "core/config/Configuracion.h"
#include "core/data/ModBasedatos.h"
#include "core/data/Recordset.h"
#include "core/text/Formato.h"
#include "core/text/MensajesEstandar.h"
#include "core/widgets/EjecucionFondo.h"
#include "core/widgets/Impresora.h"
#include "core/widgets/modSelImprimir.h"
#include "ui/controls/impresion/ImpresionEnFondo.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QThread>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QSaveFile>
#include <QTableView>
#include <QTreeView>
#include <algorithm>
#include <cmath>
#include <vector>

namespace tarnex {

namespace {

// A list as the listing reads it: columns in display order with width (twips), heading and
// alignment; rows with their texts, selected flag and height (twips). What belongs to the view is
// taken on the interface thread (the list's look when the listing starts, its rows a block at a
// time), so that the pages can be made on a worker.
struct Columna {
    // The model's own column number, which differs from the position on screen once columns have
    // been moved or hidden.
    int modelo = 0;
    double ancho = 0;
    QString titulo;
    bool derecha = false;
};

// Taken once, before the work starts. The row count is the one at that moment: it bounds the loops
// and sets the progress total, so rows added later are not listed.
struct DatosLista {
    QString familia;
    double puntos = 8;
    std::vector<Columna> cols;
    int filas = 0;
};

struct FilaLista {
    std::vector<QString> textos;  // one per column of DatosLista::cols
    // Stays 0 unless lee_filas is asked for heights.
    double alto = 0;
};

// Each block costs one blocking call to the interface thread, and a stop is noticed only between
// blocks. A list of 600 rows is read from rows 0, 256 and 512, the last block holding 88.
constexpr int FilasBloque = 256;

QHeaderView* cabecera_de(QAbstractItemView* lista) {
    if (auto* t = qobject_cast<QTreeView*>(lista)) return t->header();
    if (auto* t = qobject_cast<QTableView*>(lista)) return t->horizontalHeader();
    return nullptr;
}

std::vector<Columna> columnas_de(QAbstractItemView* lista) {
    std::vector<Columna> cols;
    const QAbstractItemModel* m = lista->model();
    if (!m) return cols;
    QHeaderView* h = cabecera_de(lista);
    for (int v = 0; v < m->columnCount(); ++v) {
        // The loop counts positions on screen and the header translates them to model columns, so
        // moved columns are listed in the order the user sees. Without a header the two are taken
        // as equal and each column counts as 100 pixels wide.
        const int c = h ? h->logicalIndex(v) : v;
        if (h && h->isSectionHidden(c)) continue;
        Columna col;
        col.modelo = c;
        col.ancho = (h ? h->sectionSize(c) : 100) * TwipsPorPixel;
        col.titulo = m->headerData(c, Qt::Horizontal).toString();
        QVariant a = m->headerData(c, Qt::Horizontal, Qt::TextAlignmentRole);
        // When the heading gives no alignment, the cell of the first row decides for the whole
        // column.
        if (!a.isValid() && m->rowCount() > 0) a = m->index(0, c).data(Qt::TextAlignmentRole);
        col.derecha = a.isValid() && (a.toInt() & Qt::AlignRight);
        cols.push_back(col);
    }
    return cols;
}

double puntos_lista(QAbstractItemView* lista) {
    // Qt gives -1 here for a font sized in pixels. The 8 also keeps the size above zero, since the
    // export divides by it.
    const double p = lista->font().pointSizeF();
    return p > 0 ? p : 8;
}

DatosLista datos_de(QAbstractItemView* lista) {
    DatosLista d;
    d.familia = lista->font().family();
    d.puntos = puntos_lista(lista);
    d.cols = columnas_de(lista);
    d.filas = lista->model() ? lista->model()->rowCount() : 0;
    return d;
}

// The rows from `primera` (up to FilasBloque of them) that the listing takes: all, or the
// selected ones. Read on the interface thread, whichever thread asks.
std::vector<FilaLista> lee_filas(QAbstractItemView* lista, const DatosLista& d, int primera,
                                 bool solo_seleccion, bool con_alto) {
    std::vector<FilaLista> filas;
    const auto lee = [&] {
        const QAbstractItemModel* m = lista->model();
        const QItemSelectionModel* s = lista->selectionModel();
        // The model is asked for its row count again because rows may have gone since the
        // snapshot; without this, a shrunken list would be read past its end.
        const int hasta = std::min({primera + FilasBloque, d.filas, m ? m->rowCount() : 0});
        for (int r = primera; r < hasta; ++r) {
            // isRowSelected asks for the whole row: one with only some of its cells selected is
            // left out.
            if (solo_seleccion && !(s && s->isRowSelected(r, QModelIndex()))) continue;
            FilaLista f;
            for (const Columna& c : d.cols) f.textos.push_back(m->index(r, c.modelo).data().toString());
            if (con_alto) {
                // The size hint can be zero or negative when the view has none to give; a line of
                // the view's font plus 2 pixels stands in for it, so that rows still advance down
                // the page.
                int px = lista->sizeHintForRow(r);
                if (px <= 0) px = lista->fontMetrics().height() + 2;
                f.alto = px * TwipsPorPixel;
            }
            filas.push_back(std::move(f));
        }
    };
    // A blocking queued call to the thread that makes it would deadlock, so the interface thread
    // reads directly. From a worker the call returns only when the block has been read, which
    // keeps the captured references valid; the interface thread must be running its event loop
    // meanwhile.
    if (QThread::currentThread() == qApp->thread())
        lee();
    else
        QMetaObject::invokeMethod(qApp, lee, Qt::BlockingQueuedConnection);
    return filas;
}

// Places one line of cells at height y: each column from its left edge, a right-aligned text
// ending 0.2 cm before the column's right edge; a column ending less than 1 cm inside the page
// and all after it are left out.
void coloca_linea(SalidaImpresion& p, const std::vector<Columna>& cols, double y,
                  const std::function<QString(std::size_t)>& texto) {
    double x = 0;
    for (std::size_t i = 0; i < cols.size(); ++i) {
        const Columna& c = cols[i];
        const double izquierda = x;
        x += c.ancho;
        // Tested before moving, so that what follows the line starts below its last text.
        if (x > p.ScaleWidth() - TwipsPorCm) break;
        p.CurrentX = izquierda;
        p.CurrentY = y;
        const QString t = texto(i);
        // The text is measured with Printer(), so p has to be that same printer, already set to
        // the font the line is drawn in.
        if (c.derecha) p.CurrentX = x - prepara_medida_texto(t) - 0.2 * TwipsPorCm;
        p.Print(t);
    }
}

void cabecera_pagina(const DatosLista& d, const QString& titulo, qint32 pagina,
                     const QString& subtitulo1, const QString& subtitulo2, bool datos_empresa);

}  // namespace

double prepara_medida_texto(const QString& texto) {
    return Printer().TextWidth(texto);
}

void imprime_lineas_empresa(SalidaImpresion& p, double x) {
    auto rs = base_datos_empresa().OpenRecordset(QStringLiteral("Datos Empresa"),
                                                  TipoRecordset::Tabla);
    rs->MoveFirst();
    const auto campo = [&](const char* nombre) {
        return formatea(rs->valor(QString::fromLatin1(nombre)));
    };
    // The setting is looked at only here, after the caller has built the text, so the fields are
    // read even for lines that are switched off.
    const auto linea = [&](const char* ajuste, const QString& texto) {
        if (GetSetting(QStringLiteral("Opciones"), QString::fromLatin1(ajuste)) !=
            QLatin1String("Si"))
            return;
        p.CurrentX = x;
        p.Print(texto);
    };
    linea("RazonSocialCabeceraEmpresa", campo("Razon Social"));
    linea("DomicilioCabeceraEmpresa", campo("Domicilio"));
    // An empty postal code leaves the line to the town.
    const QString postal = formatea_codigo_postal(rs->valor(QStringLiteral("Codigo Postal")));
    linea("PoblacionCabeceraEmpresa", (postal.isEmpty() ? QString() : postal + QStringLiteral("  ")) +
                                          campo("Poblacion") + QStringLiteral("  ") + campo("Provincia"));
    linea("TelefonoCabeceraEmpresa", QStringLiteral("Tlf: ") + campo("Telefono 1") +
                                         QStringLiteral("  ") + QStringLiteral("Fax: ") +
                                         campo("Fax"));
    linea("NIFCabeceraEmpresa", QStringLiteral("NIF/CIF: ") + campo("NIF"));
    rs->Close();
}

namespace {
void cabecera_pagina(const DatosLista& d, const QString& titulo, qint32 pagina,
                     const QString& subtitulo1, const QString& subtitulo2, bool datos_empresa) {
    SalidaImpresion& p = Printer();
    const double puntos = d.puntos;
    p.setFontName(d.familia);
    // The title is half as large again as the list's font, rounded down: 8 points give 12, and 9
    // give 13.
    p.setFontSize(std::floor(1.5 * puntos));
    p.setFontBold(true);
    p.setFontUnderline(true);
    p.Print();
    // Centred, then moved left to a whole centimetre. On a page of 11000 twips a title of 4000
    // leaves 3500 on each side, which is 6.17 cm, so it starts at 6 cm, or 3402 twips.
    p.CurrentX =
        std::floor((p.ScaleWidth() - prepara_medida_texto(titulo)) / 2 / TwipsPorCm) * TwipsPorCm;
    p.Print(titulo);
    p.Print();

    p.setFontSize(puntos);
    p.setFontUnderline(false);
    if (datos_empresa) imprime_lineas_empresa(p, TwipsPorCm);

    // Printing moves the position, so the height is kept in y and set again for the text on the
    // right; otherwise the date would not share the line of the first subtitle.
    double y = p.CurrentY;
    p.CurrentX = TwipsPorCm;
    p.CurrentY = y;
    p.Print(subtitulo1);
    const QString fecha = QStringLiteral("Fecha: ") + hoy().toString(QStringLiteral("dd-MM-yyyy"));
    p.CurrentX = p.ScaleWidth() - prepara_medida_texto(fecha) - TwipsPorCm;
    p.CurrentY = y;
    p.Print(fecha);

    // The step follows the font size: at 8 points it is 240 twips, one and a half times the 160
    // twips of the letters. The step to the headings below is 280.
    y += puntos * 30;
    p.CurrentX = TwipsPorCm;
    p.CurrentY = y;
    p.Print(subtitulo2);
    const QString numero = QStringLiteral("Página: ") + QString::number(pagina);
    p.CurrentX = p.ScaleWidth() - prepara_medida_texto(numero) - TwipsPorCm;
    p.CurrentY = y;
    p.Print(numero);

    p.setFontBold(false);
    p.Print();
    p.setFontUnderline(true);
    y += puntos * 35;
    coloca_linea(p, d.cols, y, [&](std::size_t i) { return d.cols[i].titulo; });
    p.setFontUnderline(false);
}
}  // namespace

void cabecera_pagina_listado(QAbstractItemView* lista, const QString& titulo, qint32 pagina,
                             const QString& subtitulo1, const QString& subtitulo2,
                             bool datos_empresa) {
    // Takes its own snapshot from the view, so it belongs on the interface thread. The pages of
    // imprime_lista call cabecera_pagina directly with the snapshot they already hold.
    cabecera_pagina(datos_de(lista), titulo, pagina, subtitulo1, subtitulo2, datos_empresa);
}

void imprime_lista(QAbstractItemView* lista, const QString& titulo, bool solo_seleccion,
                   const QString& subtitulo1, const QString& subtitulo2, const QString& cierre1,
                   const QString& cierre2, bool fin, bool cabecera, bool datos_empresa) {
    // A PDF file named in the dialog needs no printer.
    if (!fichero_elegido_en_dialogo() && !hay_impresoras()) {
        aviso_sin_impresora();
        return;
    }
    if (!lista || !lista->model()) {
        muestra_error(errores::ArgumentoNoValido, QStringLiteral("No hay lista que imprimir"));
        return;
    }
    const DatosLista d = datos_de(lista);
    if (d.cols.empty()) {
        aviso_sin_campos();
        return;
    }
    Impresora& p = Printer();
    // Another print still on the printer keeps it; this one touches nothing of it.
    TurnoImpresora turno(p);
    if (!turno) {
        aviso_impresora_ocupada();
        return;
    }
    // The pages change the printer's font; this one is put back both after a normal return and
    // after a failure.
    const Fuente guardada = p.Font();
    try {
        ImpresionFondo o;
        o.ventana = lista->window();
        o.texto = QStringLiteral("Imprimiendo...");
        o.que = QStringLiteral("la lista");
        o.turno = &turno;
        p.nombra_trabajo(titulo);
        imprime_en_fondo(o, [&](Avance& a) {
            // Progress counts the rows looked at, not those printed, so it reaches the total even
            // when only the selected rows are taken.
            a.fija_total(d.filas);
            qint32 pagina = 1;
            if (cabecera) {
                cabecera_pagina(d, titulo, 1, subtitulo1, subtitulo2, datos_empresa);
            } else {
                // Without a header nothing else sets the list's font, so it is done here, on a
                // copy that leaves the saved font alone. Only the first page goes without: every
                // page begun in the loop below gets a header.
                QFont f = *p.Font();
                f.setFamily(d.familia);
                f.setPointSizeF(d.puntos);
                f.setBold(false);
                f.setUnderline(false);
                p.setFont(nueva_fuente(f));
            }
            double y = p.CurrentY;
            for (int primera = 0; primera < d.filas; primera += FilasBloque) {
                if (a.para()) throw ProcesoCancelado{};
                for (const FilaLista& fila : lee_filas(lista, d, primera, solo_seleccion, true)) {
                    // The height is added before drawing, so a gap as high as the first row stays
                    // below the headings. On a page 16000 twips high the limit is 16000 - 1134 =
                    // 14866: after a row at 14700, one of height 300 would fall at 15000 and opens
                    // a new page.
                    y += fila.alto;
                    if (y > p.ScaleHeight() - 2 * TwipsPorCm) {
                        ++pagina;
                        p.NewPage();
                        cabecera_pagina(d, titulo, pagina, subtitulo1, subtitulo2, datos_empresa);
                        y = p.CurrentY + fila.alto;
                    }
                    coloca_linea(p, d.cols, y, [&](std::size_t i) { return fila.textos[i]; });
                }
                a.fija_hecho(std::min(d.filas, primera + FilasBloque));
            }
            p.CurrentX = 0;
            if (!cierre1.isEmpty()) p.Print(cierre1);
            if (!cierre2.isEmpty()) p.Print(cierre2);
            // With fin false the job is left open, and the caller has to end it or go on printing
            // in it.
            if (fin) p.EndDoc();
        });
        // Also reached after a stop: imprime_en_fondo has by then discarded the job and told the
        // user, which is why its result is not looked at.
        p.setFont(guardada);
    } catch (...) {
        // Half a listing is of no use on paper: the job is thrown away before the message, and
        // the printer is free while it shows.
        p.KillDoc();
        p.setFont(guardada);
        turno.deja();
        muestra_error();
    }
}

void exporta_lista_fichero(QAbstractItemView* lista, const QString& fichero, const QString& titulo,
                           bool solo_seleccion, const QString& subtitulo1,
                           const QString& subtitulo2, const QString& cierre1,
                           const QString& cierre2) {
    try {
        if (!lista || !lista->model())
            throw ErrorTarnex(errores::ArgumentoNoValido, QStringLiteral("No hay lista que exportar"));
        const DatosLista d = datos_de(lista);
        const auto linea_columnas = [&](const std::function<QString(std::size_t)>& texto) {
            QString l;
            for (std::size_t i = 0; i < d.cols.size(); ++i) {
                const Columna& c = d.cols[i];
                // Turns twips into characters, taking one as 12 twips for each point of font size:
                // a column of 1500 twips at 8 points gets 1500 / 8 / 12 = 15.6, so 15 characters.
                // A longer text is not cut and pushes the rest of its line to the right.
                const int ancho = static_cast<int>(std::floor(c.ancho / d.puntos / 12));
                const QString t = texto(i);
                const QString relleno(std::max<qsizetype>(0, ancho - t.size()), QLatin1Char(' '));
                l += c.derecha ? relleno + t : t + relleno;
            }
            return l;
        };
        // The file is written as the rows are read, and takes the place of the old one only
        // when it is whole.
        QSaveFile f(fichero);
        if (!f.open(QIODevice::WriteOnly))
            throw ErrorTarnex(errores::ErrorEntradaSalida, f.errorString());
        const auto escribe = [&](const QString& l) {
            const QByteArray datos = a_ansi(l) + "\r\n";
            // The count is compared in bytes after the conversion. A short write throws, which
            // ends the export before the commit.
            if (f.write(datos) != datos.size()) throw ErrorTarnex(errores::ErrorEntradaSalida, f.errorString());
        };
        OpcionesEjecucion o;
        o.texto = QStringLiteral("Exportando...");
        const bool completo = ejecuta_impresion(lista->window(), [&](Avance& a) {
            a.fija_total(d.filas);
            const QString sangria(4, QLatin1Char(' '));
            // The layout is fixed: an empty subtitle still takes its line, holding just the four
            // blanks.
            for (const QString& l :
                 {QString(), sangria + titulo, QString(), sangria + subtitulo1, sangria + subtitulo2, QString(),
                  sangria + QStringLiteral("Fecha: ") + hoy().toString(QStringLiteral("dd-MM-yyyy")), QString(),
                  linea_columnas([&](std::size_t i) { return d.cols[i].titulo; }), QString()})
                escribe(l);
            for (int primera = 0; primera < d.filas; primera += FilasBloque) {
                if (a.para()) throw ProcesoCancelado{};
                // No heights are asked for, since a text file has no use for them and each one
                // costs a size hint from the view.
                for (const FilaLista& fila : lee_filas(lista, d, primera, solo_seleccion, false))
                    escribe(linea_columnas([&](std::size_t i) { return fila.textos[i]; }));
                a.fija_hecho(std::min(d.filas, primera + FilasBloque));
            }
            // Depends on the rows of the list, not on those written: a selection that matches
            // nothing still gets this blank line.
            if (d.filas > 0) escribe(QString());
            if (!cierre1.isEmpty()) escribe(cierre1);
            if (!cierre2.isEmpty()) escribe(cierre2);
        }, o);
        if (!completo) {
            // An exception needs no such call, because a QSaveFile destroyed without a commit
            // drops what was written and leaves the old file.
            f.cancelWriting();
            aviso_impresion_cancelada(fichero, {}, lista->window());
            return;
        }
        if (!f.commit()) throw ErrorTarnex(errores::ErrorEntradaSalida, f.errorString());
    } catch (...) {
        muestra_error();
    }
}

}  // namespace tarnex
