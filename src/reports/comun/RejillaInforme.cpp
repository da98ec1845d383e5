/*
 * Fills, styles and sorts a table view whose contents live in a ModeloInforme. Columns are added
 * first and take their widths on the view; rows then go to the model with one style of their own
 * or an alternating pair. Changing a cell's look means reading its style from the model, altering
 * one field and writing it back. Sorting takes the column's texts from the model, works out a new
 * order and hands it back, leaving out the closing rows, so their count has to be set before
 * ordena runs.
 */
#include "reports/comun/RejillaInforme.h"

#include "core/base/Twips.h"
#include "ui/controls/impresion/modRutinas34.h"

#include <QEvent>
#include <QHeaderView>

namespace tarnex::informes {

// Code 1 gives left, 4 centre and 7 right. Anything below 3 falls to the left, negative codes
// included, so aplica_formato has to replace the -1 of an unmarked column before it gets here.
Qt::Alignment alineacion_qt(int codigo) {
    const Qt::Alignment h = codigo >= 6 ? Qt::AlignRight : codigo >= 3 ? Qt::AlignHCenter : Qt::AlignLeft;
    return h | Qt::AlignVCenter;
}

// The model is created as a child of the view, which therefore deletes it; setModel alone takes no
// ownership.
RejillaInforme::RejillaInforme(QWidget* parent) : QTableView(parent), modelo_(new ModeloInforme(this)) {
    setModel(modelo_);
    modelo_->fija_fuente(font());
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::SingleSelection);
    // Tab moves on to the next widget instead of walking through the cells.
    setTabKeyNavigation(false);
    setWordWrap(false);
    verticalHeader()->hide();
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    verticalHeader()->setDefaultSectionSize(20);
    horizontalHeader()->setStyleSheet(
        QStringLiteral("QHeaderView::section { background-color: rgb(0,0,255); color: white; }"));
    horizontalHeader()->setDefaultAlignment(Qt::AlignCenter);
    horizontalHeader()->setSectionsClickable(true);
    horizontalHeader()->setHighlightSections(false);
    connect(this, &QAbstractItemView::doubleClicked, this,
            [this](const QModelIndex& i) { emit celda_doble_clic(i.row(), i.column()); });
}

// The model is given its font by hand, so a font change on the view has to be passed on here,
// before the base class reacts to it. The constructor does the same for the initial font.
void RejillaInforme::changeEvent(QEvent* e) {
    if (e->type() == QEvent::FontChange) modelo_->fija_fuente(font());
    QTableView::changeEvent(e);
}

// The closing count goes back to 0 with the rows; otherwise ordena would hold back the last rows
// of the next filling as if they were sums.
void RejillaInforme::vacia() {
    modelo_->vacia();
    cierre_ = 0;
}

int RejillaInforme::agrega_columna(const QString& titulo, double ancho_twips, int alineacion, bool suma) {
    const int c = modelo_->agrega_columna(titulo, alineacion, suma);
    fija_ancho(c, ancho_twips);
    return c;
}

// Rounds to whole pixels, so ancho(), which multiplies the pixels back, can return slightly
// different twips from those set here.
void RejillaInforme::fija_ancho(int columna, double ancho_twips) {
    setColumnWidth(columna, qRound(ancho_twips / TwipsPorPixel));
}

double RejillaInforme::ancho(int columna) const {
    return columnWidth(columna) * TwipsPorPixel;
}

bool RejillaInforme::suma(int columna) const {
    return modelo_->suma(columna);
}

int RejillaInforme::alineacion(int columna) const {
    return modelo_->alineacion(columna);
}

int RejillaInforme::agrega_fila(const QStringList& textos, const QColor& fondo, bool negrita, int mas_puntos) {
    EstiloCelda e;
    e.fondo = fondo;
    e.negrita = negrita;
    e.mas_puntos = mas_puntos;
    return modelo_->agrega_fila(textos, e);
}

void RejillaInforme::agrega_filas(const std::vector<QStringList>& filas, const QColor& primero,
                                  const QColor& segundo) {
    EstiloCelda a, b;
    a.fondo = primero;
    b.fondo = segundo;
    // The alternation follows the row's place in the whole grid.
    if (rowCount() % 2 == 0) modelo_->agrega_filas(filas, {a, b});
    else modelo_->agrega_filas(filas, {b, a});
}

int RejillaInforme::agrega_filas_indexadas(quint32 primer_texto, const std::vector<QString>& textos,
                                           const std::vector<quint32>& celdas, int columnas,
                                           const QColor& primero, const QColor& segundo) {
    EstiloCelda a, b;
    a.fondo = primero;
    b.fondo = segundo;
    // With 3 rows already present the first new one lands at index 3, an odd place, so the pair is
    // passed swapped and that row takes `segundo`.
    if (rowCount() % 2 == 0) return modelo_->agrega_filas_indexadas(primer_texto, textos, celdas, columnas, {a, b});
    return modelo_->agrega_filas_indexadas(primer_texto, textos, celdas, columnas, {b, a});
}

int RejillaInforme::muestra_en_espera(const QColor& primero, const QColor& segundo) {
    EstiloCelda a, b;
    a.fondo = primero;
    b.fondo = segundo;
    if (rowCount() % 2 == 0) return modelo_->muestra_en_espera({a, b});
    return modelo_->muestra_en_espera({b, a});
}

QFont RejillaInforme::fuente(int fila, int columna) const {
    const QVariant v = modelo_->data(modelo_->index(fila, columna), Qt::FontRole);
    // A cell for which the model gives no font is shown with the view's own.
    return v.isValid() ? v.value<QFont>() : font();
}

QColor RejillaInforme::fondo(int fila, int columna) const {
    return modelo_->estilo(fila, columna).fondo;
}

QColor RejillaInforme::color_texto(int fila, int columna) const {
    return modelo_->estilo(fila, columna).texto;
}

// Starts from the cell's present style so that its background, text colour and size survive the
// change.
void RejillaInforme::pon_negrita(int fila, int columna) {
    EstiloCelda e = modelo_->estilo(fila, columna);
    e.negrita = true;
    modelo_->fija_estilo_celda(fila, columna, e);
}

void RejillaInforme::agranda(int fila, int columna, int puntos) {
    EstiloCelda e = modelo_->estilo(fila, columna);
    // The points add up: a cell already 2 larger, enlarged by 3, ends 5 larger.
    e.mas_puntos += puntos;
    modelo_->fija_estilo_celda(fila, columna, e);
}

void RejillaInforme::fija_color_texto(int fila, const QColor& color) {
    // The style of column 0 stands for the whole row: its background, bold and size are written
    // back along with the new colour.
    EstiloCelda e = modelo_->estilo(fila, 0);
    e.texto = color;
    modelo_->fija_estilo_fila(fila, e);
}

void RejillaInforme::setCurrentCell(int fila, int columna) {
    setCurrentIndex(modelo_->index(fila, columna));
}

int RejillaInforme::currentRow() const {
    return currentIndex().isValid() ? currentIndex().row() : -1;
}

int RejillaInforme::currentColumn() const {
    return currentIndex().isValid() ? currentIndex().column() : -1;
}

int RejillaInforme::ordena(int columna) {
    // With 12 rows and 2 closing ones, rows 0 to 9 are sorted. The floor of 0 covers a closing
    // count larger than the grid.
    const int datos = std::max(0, rowCount() - cierre_);
    QStringList textos;
    textos.reserve(datos);
    for (int f = 0; f < datos; ++f) textos << modelo_->texto(f, columna);
    // The direction is asked for once per sort, and the same value then orders the texts and marks
    // the header.
    const int orden = direccion_orden_rejilla(static_cast<qint16>(columna));
    const std::vector<int> nuevo = orden_textos_rejilla(textos, static_cast<qint16>(orden));
    modelo_->reordena(nuevo);
    for (int c = 0; c < columnCount(); ++c) modelo_->fija_marca_orden(c, c == columna ? orden : 0);
    return orden;
}

int RejillaInforme::marca_orden(int columna) const {
    return modelo_->marca_orden(columna);
}

// "^Fecha |<Cliente|>Nif" gives the codes 4, 1 and 7, and the first title keeps its trailing
// space. Just the first character of a part can be a mark. Empty parts still make columns, so an
// empty format yields one untitled column with the code -1.
std::vector<ColumnaFormato> analiza_formato(const QString& formato) {
    std::vector<ColumnaFormato> r;
    for (const QString& parte : formato.split(QLatin1Char('|'))) {
        ColumnaFormato c;
        c.titulo = parte;
        if (!parte.isEmpty()) {
            const QChar m = parte.at(0);
            if (m == QLatin1Char('^') || m == QLatin1Char('<') || m == QLatin1Char('>')) {
                c.alineacion = m == QLatin1Char('^') ? 4 : m == QLatin1Char('<') ? 1 : 7;
                c.titulo = parte.mid(1);
            }
        }
        r.push_back(c);
    }
    return r;
}

// The number of columns comes from the format alone: widths beyond it are ignored. No column is
// marked as summed.
void aplica_formato(RejillaInforme* grid, const QString& formato, const std::vector<double>& anchos) {
    grid->vacia();
    const auto cols = analiza_formato(formato);
    for (size_t i = 0; i < cols.size(); ++i)
        grid->agrega_columna(cols[i].titulo, i < anchos.size() ? anchos[i] : 1000,
                             cols[i].alineacion < 0 ? 7 : cols[i].alineacion, false);
}

}  // namespace tarnex::informes
