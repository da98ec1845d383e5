/*
 * Builds and drives a price window in which the differences between clients and suppliers are
 * data, held in a DisenoPreciosParte. The party's code goes through numero_parte, and the
 * resulting number selects the name and the rows that carga_precios puts into the grid. On a save,
 * puede_guardar has to hold before escribe runs, because escribe uses that number without testing
 * it again. Printing and export first close the open cell editors and give up when that fails.
 */
#include "masters/pricing/frmPreciosParte.h"

#include "core/data/BusquedasClave.h"
#include "core/data/ModBasedatos.h"
#include "masters/pricing/ComunPrecios.h"
#include "masters/pricing/RejillaPrecios.h"
#include "ui/controls/ACPRibbon.h"
#include "ui/controls/impresion/modRutinas34.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QTableWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace tarnex {

// Built on the first call and then shared; each window keeps its own copy in diseno_. The 283
// twips, about 5 mm, widen the description column in imprimir.
const DisenoPreciosParte& diseno_precios_clientes() {
    static const DisenoPreciosParte d{QStringLiteral("frmPreciosVentaClientes"),
                                      QStringLiteral("Precios a Medida de Clientes"), lado_venta(),
                                      283};
    return d;
}

// Differs from the client design in the purchase side and in the 850 twips, about 15 mm, for the
// printed description column.
const DisenoPreciosParte& diseno_precios_proveedores() {
    static const DisenoPreciosParte d{QStringLiteral("frmPreciosCompraProveedores"),
                                      QStringLiteral("Precios a Medida de Proveedores"),
                                      lado_compra(), 850};
    return d;
}

// The base class is built before diseno_, so the name and caption are taken from the parameter and
// not from the member.
frmPreciosParte::frmPreciosParte(const DisenoPreciosParte& diseno, QWidget* padre)
    : VentanaPrecios(diseno.nombre, diseno.titulo, padre), diseno_(diseno) {
    auto* datos = new QGridLayout;
    cabecera_precios(this, datos, Label2, Label3, etiNombre0, etiNombre1);
    raiz->addLayout(datos);

    auto* zona = new QHBoxLayout;
    gridArticulos = new QTableWidget(this);
    gridArticulos->setObjectName(QStringLiteral("gridArticulos"));
    gridArticulos->setAccessibleName(QStringLiteral("Precios"));
    zona->addWidget(gridArticulos, 1);
    auto* lado = new QVBoxLayout;
    btnArtBuscar = boton_precios(this, lado, "btnArtBuscar", QStringLiteral("Buscar Artículo"),
                                 QStringLiteral("Buscar Artículo (F4)"));
    btnArtNuevo = boton_precios(this, lado, "btnArtNuevo", QStringLiteral("Nuevo Artículo"),
                                QStringLiteral("Nuevo Artículo (Ctrl+N, F5, +)"));
    btnArtEliminar = boton_precios(this, lado, "btnArtEliminar", QStringLiteral("Elimina Artículo"),
                                   QStringLiteral("Elimina Artículo (Ctrl+E)"));
    lado->addStretch();
    zona->addLayout(lado);
    raiz->addLayout(zona, 1);

    // The values are matched by position, so their order has to follow the fields of
    // DisenoRejillaPrecios. Of these, only precio_articulo depends on the side.
    DisenoRejillaPrecios d{QStringLiteral("Articulo"),
                           QStringLiteral("Descripcion"),
                           {1300, 2900, 1000, 1000, 600},
                           25,
                           QStringLiteral("Articulos"),
                           QStringLiteral("Referencia"),
                           QStringLiteral("Descripcion"),
                           diseno_.lado.precio_articulo};
    // The rate of a row is its own article's.
    rejilla_ = new RejillaPrecios(gridArticulos, QStringLiteral("txtEdit"), d, [this](int f) {
        // item() returns null for a cell that holds no item yet, and the article is then an empty
        // text.
        const QTableWidgetItem* i = gridArticulos->item(f, 0);
        return i ? i->text() : QString();
    });
    rejilla_->fija_boton_nuevo(btnArtNuevo);
    conecta(rejilla_);
    connect(btnArtBuscar, &QToolButton::clicked, rejilla_, &RejillaPrecios::busca);
    connect(btnArtNuevo, &QToolButton::clicked, this, &frmPreciosParte::articulo_nuevo);
    connect(btnArtEliminar, &QToolButton::clicked, this, &frmPreciosParte::articulo_eliminar);
    recibe_teclas();
    // Adding 7 before the division by 15 rounds to the nearest pixel: 8047 / 15 gives 536 and 6442
    // / 15 gives 429.
    resize((8040 + 7) / 15, (6435 + 7) / 15);
}

void frmPreciosParte::prepara_ventana() {
    Label2->setText(QStringLiteral("Codigo:"));
    Label3->setText(QStringLiteral("Razon Social:"));
    rejilla_->inicializa();
}

// A code that gives no number shows the text of marca_no_existe() and an empty grid, with no
// lookup of a name or of rows.
void frmPreciosParte::carga_precios() {
    etiNombre0->setText(codigo() + QStringLiteral(" "));
    const std::optional<qint32> parte = numero_parte(codigo());
    const QString nombre =
        parte ? descripcion_codigo(diseno_.lado.tabla_parte, *parte, QStringLiteral("Razon Social"),
                                   false, true)
              : marca_no_existe();
    etiNombre1->setText(nombre + QStringLiteral(" "));
    rejilla_->pon_filas(parte ? lee_precios_parte(base_datos_empresa(), diseno_.lado, *parte)
                              : std::vector<FilaPrecio>{});
    // Comes last, so that filling the grid does not leave the window marked as changed.
    marca_sin_cambios();
}

// Rows go only under a party's number: an empty or unreadable code stores nothing.
bool frmPreciosParte::puede_guardar() const {
    return numero_parte(codigo()).has_value();
}

void frmPreciosParte::escribe(BaseDatos& bd) {
    escribe_precios_parte(bd, diseno_.lado, *numero_parte(codigo()), rejilla_->filas());
}

void frmPreciosParte::limpia_pestana_general() {
    etiNombre0->clear();
    etiNombre1->clear();
    rejilla_->pon_filas({});
}

void frmPreciosParte::articulo_nuevo() {
    rejilla_->fila_nueva();
}

void frmPreciosParte::articulo_eliminar() {
    rejilla_->elimina_fila();
}

void frmPreciosParte::imprimir() {
    if (!cierra_editores()) return;
    // The article column gets a fixed 283 twips, the description the margin of its design; this
    // has to precede the printing call, which works on the same grid.
    ensancha_columnas(gridArticulos, {{0, 283}, {1, diseno_.margen_descripcion}});
    imprime_rejilla(gridArticulos, windowTitle(),
                    Label2->text() + QStringLiteral(" ") + etiNombre0->text(),
                    Label3->text() + QStringLiteral(" ") + etiNombre1->text(), {}, {}, true, true);
}

void frmPreciosParte::exporta_excel() {
    if (!cierra_editores()) return;
    exporta_precios(gridArticulos, fichero_excel());
}

}  // namespace tarnex
