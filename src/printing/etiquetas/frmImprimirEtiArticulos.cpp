/*
 * Turns a checkable list of articles into label jobs, where each row's own count is multiplied by
 * one copies box. The properties have to be set before carga runs, since it reads them to choose
 * the table, the headings and the first rows. After that actualiza_lista replaces or extends the
 * rows from the criteria, and cambiar_cantidad edits the count of one row. All of them work on the
 * same model, and trabajos reads it back, so what stands in its columns is what prints.
 */
#include "printing/etiquetas/frmImprimirEtiArticulos.h"

#include "core/widgets/SeleccionAlEntrar.h"
#include "core/base/Mensajes.h"
#include "core/text/Formato.h"

#include <QCheckBox>
#include <QHash>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QSpinBox>
#include <QTreeView>

namespace tarnex::impresion {

namespace {

// Columns after the reference: description, size, colour, count, location.
constexpr int ColDescripcion = 0;
// These index a row's own columns, which leave the reference out, so each is one less than the
// column in the view: size is 1 here and 2 in the setColumnHidden call of carga.
constexpr int ColTalla = 1;
constexpr int ColColor = 2;
constexpr int ColCantidad = 3;

}  // namespace

frmImprimirEtiArticulos::frmImprimirEtiArticulos(QWidget* padre) : VentanaEtiquetas(padre) {
    setObjectName(QStringLiteral("frmImprimirEtiArticulos"));
    chkStock = new QCheckBox(QStringLiteral("Cantidad según stock"), this);
    chkStock->setObjectName(QStringLiteral("chkStock"));
    chkAgregar = new QCheckBox(QStringLiteral("Modo Agregar"), this);
    chkAgregar->setObjectName(QStringLiteral("chkAgregar"));
    fila_formato()->addSpacing(16);
    fila_formato()->addWidget(chkStock);
    fila_formato()->addWidget(chkAgregar);

    auto* etiCopias = new QLabel(QStringLiteral("Copias:"), this);
    etiCopias->setObjectName(QStringLiteral("etiCampo9"));
    bdCopias = new QLineEdit(QStringLiteral("1"), this);
    bdCopias->setObjectName(QStringLiteral("bdCampo0"));
    bdCopias->setMaximumWidth(40);
    // Digits only, as many as typed: a count beyond the limit is refused with it, never cut short.
    bdCopias->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), bdCopias));
    selecciona_al_entrar(bdCopias);
    etiCopias->setBuddy(bdCopias);
    // Positions 0 to 3 put the copies group ahead of what the output row already holds. Inserting
    // in ascending order keeps the indexes valid: label, box, arrows, gap.
    fila_salidas()->insertWidget(0, etiCopias);
    fila_salidas()->insertWidget(1, bdCopias);
    fila_salidas()->insertWidget(2, flechas_de(bdCopias, QStringLiteral("Copias")));
    fila_salidas()->insertSpacing(3, 16);

    btnCantidad = boton_salida(QStringLiteral("btnCantidad"), QStringLiteral("F9 Cambiar Cantidad"));
    connect(btnCantidad, &QPushButton::clicked, this, [this] { cambiar_cantidad(); });
    resize(1000, 500);
}

// "Pedidos a Proveedores" with number 15 gives "Etiquetas del Pedido a Proveedor número 15". A
// document name outside the table adds an empty phrase and raises no error.
QString frmImprimirEtiArticulos::titulo_documento(const QString& documento,
                                                  const QString& numero) {
    static const QHash<QString, QString> frases = {
        {QStringLiteral("Albaranes de Compra"), QStringLiteral("del Albarán de Compra")},
        {QStringLiteral("Pedidos a Proveedores"), QStringLiteral("del Pedido a Proveedor")},
        {QStringLiteral("Facturas de Compra"), QStringLiteral("de la Factura de Compra")},
        {QStringLiteral("Notas de Compra"), QStringLiteral("de la Nota de Compra")}};
    return QStringLiteral("Etiquetas ") + frases.value(documento) + QStringLiteral(" número ") +
           numero;
}

void frmImprimirEtiArticulos::carga() {
    QStringList titulos = seleccion::campos_tabla(tabla_);
    modelo()->fija_columnas({QStringLiteral("Ref."), titulos.value(1), QString(), QString(),
                             QStringLiteral("Cant."), QStringLiteral("Ubic.")},
                            {4});
    ajusta_columnas({1200, 2200, 2, 2, 700, 800});
    // Size and colour travel with the row to the engine; this window does not show them.
    lvRegistros->setColumnHidden(2, true);
    lvRegistros->setColumnHidden(3, true);
    carga_comun();
    // The table's name is added to the caption as it stands, so this counts on one call for each
    // window.
    chkAgregar->setText(chkAgregar->text() + QStringLiteral(" ") + tabla_);
    bdCopias->setText(QStringLiteral("1"));
    if (!codigo_.isEmpty()) {
        preselecciona(codigo_);
        modelo()->fija_filas({seleccion::fila_etiqueta_articulo(codigo_)});
    }
    // This comes after the article's row, so with both an article and a document set the
    // document's lines replace it.
    if (!documento_.isEmpty()) {
        setWindowTitle(titulo_documento(documento_, numero_));
        modelo()->fija_filas(seleccion::filas_lineas_compra(documento_, numero_));
        lvRegistros->setFocus();
    }
    ajusta_columnas({1200, 2200, 2, 2, 700, 800});
}

// The criteria and both checks are read before the refresh begins. The lambda holds these locals
// by reference, so it has to run before refresca returns.
void frmImprimirEtiArticulos::actualiza_lista() {
    const seleccion::Criterios c = criterios_lista();
    const bool stock = chkStock->isChecked();
    const bool agregar = chkAgregar->isChecked();
    refresca(QStringLiteral("Actualizando lista de ") + tabla_, [&] {
        std::vector<seleccion::Fila> nuevas = seleccion::filas_etiquetas_articulos(c, stock);
        if (!agregar) {
            modelo()->fija_filas(std::move(nuevas));
            return;
        }
        // The rows present are copied with their marks and edited counts, and the new ones go
        // after them. Nothing here looks for duplicates, so an article added twice stands in two
        // rows, each with its own count.
        std::vector<seleccion::Fila> filas = modelo()->filas();
        filas.insert(filas.end(), std::make_move_iterator(nuevas.begin()),
                     std::make_move_iterator(nuevas.end()));
        modelo()->fija_filas(std::move(filas));
    });
}

void frmImprimirEtiArticulos::rango_conmutado(int fila) {
    // Touching a range row gives up the article the window opened on; that once the row stays
    // hidden.
    const bool pendiente = !codigo_.isEmpty();
    // pendiente has to be read before this line empties the code. With an article pending the row
    // is hidden even if its box is checked; from the next change on it follows the box.
    codigo_.clear();
    muestra_fila_rango(fila, chkSeleccion[fila]->isChecked() && !pendiente);
}

bool frmImprimirEtiArticulos::puede_imprimir() {
    return copias_de(bdCopias, windowTitle()).has_value();
}

// A checked row with count 3 and copies at 2 gives one job of 6 labels. An empty or zero copies
// box counts as 1, while a row whose count is zero or not a number gives no job.
std::vector<VentanaEtiquetas::Trabajo> frmImprimirEtiArticulos::trabajos() const {
    qint64 copias = a_largo(bdCopias->text());
    if (copias <= 0) copias = 1;
    std::vector<Trabajo> t;
    for (const seleccion::Fila& f : modelo()->filas()) {
        if (!f.marcada) continue;
        const qint64 n = a_largo(f.columnas.value(ColCantidad));
        if (n <= 0) continue;
        t.push_back({f.numero, n * copias, f.columnas.value(ColTalla), f.columnas.value(ColColor)});
    }
    return t;
}

bool frmImprimirEtiArticulos::tecla_propia(QKeyEvent* k) {
    // The keypad flag is masked out before the comparison, so it does not block the key; F9 with
    // Ctrl, Shift or Alt is left unhandled.
    if (k->key() != Qt::Key_F9 || (k->modifiers() & ~Qt::KeypadModifier) != Qt::NoModifier)
        return false;
    cambiar_cantidad();
    return true;
}

void frmImprimirEtiArticulos::cambiar_cantidad() {
    const int fila = lvRegistros->currentIndex().row();
    // With no current row the index is -1, which stops here before it can reach the vector.
    if (fila < 0 || fila >= static_cast<int>(modelo()->filas().size())) return;
    const seleccion::Fila& f = modelo()->filas()[static_cast<std::size_t>(fila)];
    const auto respuesta = mensajes().pide_texto(
        QStringLiteral("Introduzca Cantidad de Etiquetas: "),
        f.numero + QStringLiteral(" - ") + f.columnas.value(ColDescripcion),
        f.columnas.value(ColCantidad), false);
    // No answer and an empty one both keep the present count: an empty text does not mean zero.
    if (!respuesta || respuesta->isEmpty()) return;
    // The cut comes before the check, so 1234567 is stored as 123456.
    const QString texto = respuesta->left(6);
    if (!es_numero(texto)) {
        MsgBox(QStringLiteral("Solo se permiten números"), Botones::Aceptar, Icono::Informacion,
               windowTitle());
        return;
    }
    modelo()->fija_columna(fila, ColCantidad, texto);
}

}  // namespace tarnex::impresion
