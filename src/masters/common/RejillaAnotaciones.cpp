/*
 * Shows a record's annotations as a grid of date and description, lets the user edit them and
 * hands them back as lines for the record to store. carga fills the grid and lineas reads it;
 * edits, sorting, new rows and deletions emit cambiado so that the owner knows there is something
 * to save. llenando_ is raised while code writes cells, so that item_cambiado does not take those
 * writes for the user's. A description over the length limit is spread over further rows. Printing
 * and exporting work from what the grid holds at that moment.
 */
#include "masters/common/RejillaAnotaciones.h"

#include "core/base/EstadoPrograma.h"
#include "core/base/Mensajes.h"
#include "core/platform/modRutinasAPI.h"
#include "core/text/MensajesEstandar.h"
#include "core/widgets/ColoresFondo.h"
#include "core/widgets/Impresora.h"
#include "core/widgets/modSelImprimir.h"
#include "ui/controls/impresion/PrinterFlex.h"
#include "ui/controls/impresion/modRutinas34.h"
#include "ui/controls/rejilla/EditorCelda.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLineEdit>
#include <QTableWidget>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextDocumentWriter>
#include <QTextTable>
#include <QToolButton>
#include <QVBoxLayout>

namespace tarnex {

namespace {

// The help text doubles as the accessible name, since a caption such as "+" tells a screen reader
// little.
QToolButton* herramienta(QWidget* padre, const char* nombre, const QString& texto,
                         const QString& ayuda) {
    auto* b = new QToolButton(padre);
    b->setObjectName(QString::fromLatin1(nombre));
    b->setText(texto);
    b->setToolTip(ayuda);
    b->setAccessibleName(ayuda);
    return b;
}

}  // namespace

RejillaAnotaciones::RejillaAnotaciones(QWidget* parent) : QWidget(parent) {
    gridAnotaciones = new QTableWidget(1, 2, this);
    gridAnotaciones->setObjectName(QStringLiteral("gridAnotaciones"));
    gridAnotaciones->setProperty("sinIntro", true);
    gridAnotaciones->setHorizontalHeaderLabels({QStringLiteral("Fecha"), QStringLiteral("Descripción")});
    gridAnotaciones->horizontalHeader()->setStyleSheet(
        QStringLiteral("QHeaderView::section { background: blue; color: white; }"));
    gridAnotaciones->setColumnWidth(0, 100);
    gridAnotaciones->setColumnWidth(1, 333);
    // The description takes the rest of the width, so its 333 pixels are only a starting value.
    gridAnotaciones->horizontalHeader()->setStretchLastSection(true);
    gridAnotaciones->verticalHeader()->hide();
    // The table's own editing is off because editor_ does it; with both, two editors could open on
    // one cell.
    gridAnotaciones->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // The date column takes at most 20 characters; a description goes on over new lines.
    CajaCelda::Forma forma;
    forma.marco = true;
    editor_ = new EditorCelda(gridAnotaciones, QStringLiteral("txtEdit"), forma);
    editor_->caja()->setProperty("sinIntro", true);
    editor_->largo = [](int c) { return c == 0 ? LargoFechaAnotacion : 0; };
    gridAnotaciones->setAccessibleName(QStringLiteral("Anotaciones"));
    btnAnotaNuevo = herramienta(this, "btnAnotaNuevo", QStringLiteral("+"),
                                QStringLiteral("Nueva Anotación (Ctrl+N, F5, +)"));
    btnAnotaEliminar = herramienta(this, "btnAnotaEliminar", QStringLiteral("−"),
                                   QStringLiteral("Eliminar Anotación (Ctrl+E)"));
    auto* imprimir_b = herramienta(this, "toolAnotacionesImprimir", QStringLiteral("Imprimir"),
                                   QStringLiteral("Imprimir"));
    auto* excel = herramienta(this, "toolAnotacionesExcel", QStringLiteral("Excel"),
                              QStringLiteral("Hoja de cálculo Excel"));
    auto* word = herramienta(this, "toolAnotacionesWord", QStringLiteral("Word"),
                             QStringLiteral("Documento Word"));
    auto* herramientas = new QHBoxLayout;
    herramientas->addWidget(imprimir_b);
    herramientas->addWidget(excel);
    herramientas->addWidget(word);
    herramientas->addStretch();
    auto* lado = new QVBoxLayout;
    lado->addWidget(btnAnotaNuevo);
    lado->addWidget(btnAnotaEliminar);
    lado->addStretch();
    auto* centro = new QHBoxLayout;
    centro->addWidget(gridAnotaciones, 1);
    centro->addLayout(lado);
    auto* todo = new QVBoxLayout(this);
    todo->addLayout(herramientas);
    todo->addLayout(centro, 1);
    // Runs before the signals are connected, so the first blank row does not report a change.
    limpia();

    connect(btnAnotaNuevo, &QToolButton::clicked, this, &RejillaAnotaciones::anotacion_nueva);
    connect(btnAnotaEliminar, &QToolButton::clicked, this, &RejillaAnotaciones::anotacion_eliminar);
    // These three buttons carry no title or code, which imprime, exporta_hoja and
    // exporta_documento need from their caller.
    connect(imprimir_b, &QToolButton::clicked, this, &RejillaAnotaciones::imprimir);
    connect(excel, &QToolButton::clicked, this, &RejillaAnotaciones::exportar_hoja);
    connect(word, &QToolButton::clicked, this, &RejillaAnotaciones::exportar_documento);
    connect(gridAnotaciones, &QTableWidget::itemChanged, this, &RejillaAnotaciones::item_cambiado);
    connect(editor_, &EditorCelda::editado, this, &RejillaAnotaciones::cambiado);
    connect(editor_, &EditorCelda::celda_escrita, this, [this](int fila, int columna) {
        // A long description is cut once the box has closed: cutting adds lines and moves the
        // current cell, which must not write the box again.
        if (columna == 1)
            QMetaObject::invokeMethod(this, [this, fila] { corta_descripcion(fila); }, Qt::QueuedConnection);
        emit cambiado();
    });
    // A header click sorts by that column (the order alternates as in every grid of the program),
    // shows the order in the header and marks the record changed: the lines are stored in it.
    QHeaderView* cabecera = gridAnotaciones->horizontalHeader();
    cabecera->setSectionsClickable(true);
    connect(cabecera, &QHeaderView::sectionClicked, this, [this, cabecera](int c) {
        // Sorting rewrites cells; without the flag those writes would go through item_cambiado,
        // which could cut descriptions in the middle of the sort. One cambiado goes out at the end
        // instead.
        llenando_ = true;
        const qint16 orden = ordenar_columna_rejilla(gridAnotaciones, static_cast<qint16>(c));
        llenando_ = false;
        cabecera->setSortIndicatorShown(true);
        cabecera->setSortIndicator(c, orden == 1 ? Qt::AscendingOrder : Qt::DescendingOrder);
        emit cambiado();
    });
}

// The window colour is only remembered for pinta_fila, so rows already painted keep theirs: set
// the colours before loading the lines.
void RejillaAnotaciones::fija_colores(qint32 ventana, qint32 datos) {
    color_ventana_ = ventana;
    gridAnotaciones->setStyleSheet(estilo_fondo(QStringLiteral("QTableWidget"), color_rgb(datos)));
}

// Besides painting, it creates the cells a new row lacks. anotacion_eliminar and
// escribe_descripcion use the cells without checking them and count on this, so a row added
// anywhere must pass through here. Callers raise llenando_ first, because a changed background
// also fires itemChanged.
void RejillaAnotaciones::pinta_fila(int fila, bool blanca) {
    const QColor c = blanca ? QColor(Qt::white) : color_rgb(color_ventana_);
    for (int col = 0; col < 2; ++col) {
        QTableWidgetItem* it = gridAnotaciones->item(fila, col);
        if (!it) {
            it = new QTableWidgetItem;
            gridAnotaciones->setItem(fila, col, it);
        }
        pon_fondo(it, c);
    }
}

// Going down to 0 rows discards the old cells, and the one blank row gives the user a place to
// write. No cambiado is emitted: emptying the grid is not an edit.
void RejillaAnotaciones::limpia() {
    llenando_ = true;
    gridAnotaciones->setRowCount(0);
    gridAnotaciones->setRowCount(1);
    pinta_fila(0, true);
    gridAnotaciones->setCurrentCell(0, 0);
    llenando_ = false;
}

// Even rows are white and odd ones take the window colour. An empty list still leaves one blank
// row, and the current cell ends on the last line, so that a new annotation goes below it.
void RejillaAnotaciones::carga(const std::vector<LineaAnotacion>& lineas) {
    llenando_ = true;
    gridAnotaciones->setUpdatesEnabled(false);
    gridAnotaciones->setRowCount(0);
    gridAnotaciones->setRowCount(lineas.empty() ? 1 : static_cast<int>(lineas.size()));
    for (int r = 0; r < gridAnotaciones->rowCount(); ++r) {
        pinta_fila(r, r % 2 == 0);
        if (r < static_cast<int>(lineas.size())) {
            gridAnotaciones->item(r, 0)->setText(lineas[static_cast<std::size_t>(r)].fecha);
            gridAnotaciones->item(r, 1)->setText(lineas[static_cast<std::size_t>(r)].descripcion);
        }
    }
    gridAnotaciones->setCurrentCell(gridAnotaciones->rowCount() - 1, 0);
    gridAnotaciones->setUpdatesEnabled(true);
    llenando_ = false;
}

// Blank rows are returned too: a grid just emptied gives one line with both texts empty.
std::vector<LineaAnotacion> RejillaAnotaciones::lineas() const {
    std::vector<LineaAnotacion> r;
    for (int f = 0; f < gridAnotaciones->rowCount(); ++f) {
        auto texto = [&](int c) {
            const QTableWidgetItem* it = gridAnotaciones->item(f, c);
            return it ? it->text() : QString();
        };
        r.push_back({texto(0), texto(1)});
    }
    return r;
}

// The new row goes right below the current one, not at the end, and takes the opposite colour to
// it; the rows further down keep theirs. With no rows or no current cell the position falls back
// to 0. It leaves llenando_ lowered, which matters to a caller that had raised it.
void RejillaAnotaciones::anotacion_nueva() {
    const int actual = std::max(0, gridAnotaciones->currentRow());
    const bool blanca_actual = gridAnotaciones->item(actual, 1) &&
                               gridAnotaciones->item(actual, 1)->background().color() == Qt::white;
    llenando_ = true;
    const int nueva = gridAnotaciones->rowCount() == 0 ? 0 : actual + 1;
    gridAnotaciones->insertRow(nueva);
    pinta_fila(nueva, !blanca_actual);
    gridAnotaciones->setCurrentCell(nueva, 0);
    llenando_ = false;
    gridAnotaciones->setFocus();
    emit cambiado();
}

// The last remaining row is emptied instead of removed, so the grid keeps at least one. Otherwise
// the row that moved up becomes current: of rows 0 to 3, deleting 1 leaves 1 current, and deleting
// 3 leaves 2.
void RejillaAnotaciones::anotacion_eliminar() {
    const int r = gridAnotaciones->currentRow();
    if (r < 0) return;
    llenando_ = true;
    if (gridAnotaciones->rowCount() == 1) {
        gridAnotaciones->item(0, 0)->setText(QString());
        gridAnotaciones->item(0, 1)->setText(QString());
    } else {
        gridAnotaciones->removeRow(r);
    }
    gridAnotaciones->setCurrentCell(std::min(r, gridAnotaciones->rowCount() - 1), 0);
    llenando_ = false;
    gridAnotaciones->setFocus();
    emit cambiado();
}

// The first piece stays in `fila` and the others get a new row each, with an empty date. Three
// pieces written at row 2 fill rows 2, 3 and 4, and the old row 3 becomes row 5.
void RejillaAnotaciones::escribe_descripcion(int fila, const QString& texto) {
    const QStringList partes = parte_descripcion(texto);
    llenando_ = true;
    gridAnotaciones->item(fila, 1)->setText(partes.first());
    int f = fila;
    for (int i = 1; i < partes.size(); ++i) {
        // anotacion_nueva inserts below the current cell, so the cell must stand on the last piece
        // written or the pieces would come out of order.
        gridAnotaciones->setCurrentCell(f, 1);
        llenando_ = false;
        anotacion_nueva();
        // Raised again because anotacion_nueva lowered it; otherwise the setText below would enter
        // item_cambiado.
        llenando_ = true;
        f = gridAnotaciones->currentRow();
        gridAnotaciones->item(f, 1)->setText(partes[i]);
    }
    gridAnotaciones->scrollToItem(gridAnotaciones->item(f, 0));
    llenando_ = false;
}

// The row is checked again because the editor's call is queued: by the time it runs, the row may
// have been deleted.
void RejillaAnotaciones::corta_descripcion(int fila) {
    if (fila >= gridAnotaciones->rowCount() || !gridAnotaciones->item(fila, 1)) return;
    const QString texto = gridAnotaciones->item(fila, 1)->text();
    if (texto.size() > LargoDescripcionAnotacion) escribe_descripcion(fila, texto);
}

// Handles cell changes made outside the filling code; a description may be spread over new rows
// before the change is reported.
void RejillaAnotaciones::item_cambiado(QTableWidgetItem* item) {
    if (llenando_) return;
    if (item->column() == 1) corta_descripcion(item->row());
    emit cambiado();
}

void RejillaAnotaciones::imprime(const QString& titulo) {
    // Nothing is printed when the printer dialog is not accepted.
    if (!dialogo_impresora(0)) return;
    PrinterFlex p;
    p.TextEncabezado1 = QStringLiteral("Anotaciones");
    p.SizeEncabezado1 = 14;
    p.TextEncabezado2 = titulo;
    p.SizeEncabezado2 = 12;
    p.SizePiePagina = 10;
    p.Orientacion = 1;
    p.AjustarColumnas = false;
    p.FinDocumento = true;
    p.CabeceraEmpresa = false;
    p.ImprimirFlexGrid(gridAnotaciones);
}

void RejillaAnotaciones::exporta_hoja(const QString& codigo) {
    // In the program folder: "tmp" is emptied at exit, and the user may keep the file.
    const QString ruta = ruta_programa(QStringLiteral("anotaciones_") + codigo + QStringLiteral(".xlsx"));
    if (exporta_rejilla_excel(ruta, gridAnotaciones)) abre_asociado(ruta);
}

// The table has one row more than the grid, for the captions, so table row r holds grid row r - 1:
// 3 annotations make 4 rows. The code is part of the file name, so exporting the same record again
// writes over its earlier document.
void RejillaAnotaciones::exporta_documento(const QString& codigo) {
    const QString ruta = ruta_programa(QStringLiteral("anotaciones_") + codigo + QStringLiteral(".odt"));
    QTextDocument doc;
    QTextCursor cursor(&doc);
    const int filas = gridAnotaciones->rowCount() + 1;
    QTextTable* tabla = cursor.insertTable(filas, 2);
    for (int c = 0; c < 2; ++c) {
        tabla->cellAt(0, c).firstCursorPosition().insertText(
            gridAnotaciones->horizontalHeaderItem(c)->text());
        for (int r = 1; r < filas; ++r) {
            const QTableWidgetItem* it = gridAnotaciones->item(r - 1, c);
            tabla->cellAt(r, c).firstCursorPosition().insertText(it ? it->text() : QString());
        }
    }
    QTextDocumentWriter escritor(ruta, "odf");
    // On failure the user is told the path and the method stops, so that no missing or
    // half-written document is opened.
    if (!escritor.write(&doc)) {
        MsgBox(QStringLiteral("No se ha podido escribir el documento ") + ruta, Botones::Aceptar,
               Icono::Critico);
        return;
    }
    abre_asociado(ruta);
}

}  // namespace tarnex
