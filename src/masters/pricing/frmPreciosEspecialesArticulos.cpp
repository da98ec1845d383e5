/*
 * Shows the special prices of one article in two grids, customers on the first tab and suppliers
 * on the second. VentanaPrecios decides when to load, save or clear, and this class carries each
 * step out for both grids, using codigo() as the article. Loading and saving cover both sides
 * whichever tab is shown, while the window keys act on the current tab through rejilla_actual,
 * boton_nuevo and boton_eliminar. Those three must therefore agree on which tab index belongs to
 * which grid.
 */
#include "masters/pricing/frmPreciosEspecialesArticulos.h"

#include "core/data/BusquedasClave.h"
#include "core/data/ModBasedatos.h"
#include "masters/pricing/ComunPrecios.h"
#include "masters/pricing/PreciosEspeciales.h"
#include "masters/pricing/RejillaPrecios.h"
#include "ui/controls/ACPRibbon.h"
#include "ui/controls/impresion/modRutinas34.h"
#include "ui_PaginaPreciosCompra.h"
#include "ui_PaginaPreciosVenta.h"

#include <QGridLayout>
#include <QLabel>
#include <QTabWidget>
#include <QTableWidget>
#include <QToolButton>

namespace tarnex {

namespace {

// The values are matched to the members of DisenoRejillaPrecios by position, so their order must
// follow that struct. The two grids differ only in the texts passed in.
DisenoRejillaPrecios diseno_parte(const char* titulo, const char* tabla) {
    return {QString::fromLatin1(titulo),
            QStringLiteral("Razon Social"),
            {1100, 3100, 1000, 1000, 600},
            6,
            QString::fromLatin1(tabla),
            QStringLiteral("Codigo"),
            QStringLiteral("Razon Social"),
            {}};
}

}  // namespace

frmPreciosEspecialesArticulos::frmPreciosEspecialesArticulos(QWidget* padre)
    : VentanaPrecios(QStringLiteral("frmPreciosEspecialesArticulos"),
                     QStringLiteral("Precios a Medida de Artículos"), padre) {
    auto* datos = new QGridLayout;
    cabecera_precios(this, datos, Label2, Label3, etiNombre0, etiNombre1);
    raiz->addLayout(datos);

    tabFichero = new QTabWidget(this);
    tabFichero->setObjectName(QStringLiteral("tabFichero"));
    raiz->addWidget(tabFichero, 1);
    // A page form for the sale prices and one for the purchase prices.
    auto* venta = new QWidget(tabFichero);
    Ui::PaginaPreciosVenta v;
    v.setupUi(venta);
    tabFichero->addTab(venta, QStringLiteral("&1. Precios de Venta"));
    auto* compra = new QWidget(tabFichero);
    Ui::PaginaPreciosCompra c;
    c.setupUi(compra);
    tabFichero->addTab(compra, QStringLiteral("&2. Precios de Compra"));
    // v and c are locals that only hold pointers. The widgets belong to the tab pages and outlive
    // them, so the pointers needed later are copied into members.
    gridClientes = v.gridClientes;
    gridProveedores = c.gridProveedores;
    btnCliBuscar = v.btnCliBuscar, btnCliNuevo = v.btnCliNuevo, btnCliEliminar = v.btnCliEliminar;
    btnProBuscar = c.btnProBuscar, btnProNuevo = c.btnProNuevo, btnProEliminar = c.btnProEliminar;

    // Every row takes the window's article rate.
    auto articulo = [this](int) { return codigo(); };
    // articulo calls codigo() each time it is used, so after a change of code the same grids work
    // for the new article without being rebuilt.
    clientes_ = new RejillaPrecios(gridClientes, QStringLiteral("txtClientes"),
                                   diseno_parte("Cliente", "Clientes"), articulo);
    proveedores_ = new RejillaPrecios(gridProveedores, QStringLiteral("txtProveedores"),
                                      diseno_parte("Proveedor", "Proveedores"), articulo);
    clientes_->fija_boton_nuevo(btnCliNuevo);
    proveedores_->fija_boton_nuevo(btnProNuevo);
    conecta(clientes_);
    conecta(proveedores_);
    connect(btnCliBuscar, &QToolButton::clicked, clientes_, &RejillaPrecios::busca);
    connect(btnProBuscar, &QToolButton::clicked, proveedores_, &RejillaPrecios::busca);
    connect(btnCliNuevo, &QToolButton::clicked, this, &frmPreciosEspecialesArticulos::cliente_nuevo);
    connect(btnProNuevo, &QToolButton::clicked, this, &frmPreciosEspecialesArticulos::proveedor_nuevo);
    connect(btnCliEliminar, &QToolButton::clicked, this,
            &frmPreciosEspecialesArticulos::cliente_eliminar);
    connect(btnProEliminar, &QToolButton::clicked, this,
            &frmPreciosEspecialesArticulos::proveedor_eliminar);
    // Connected only now, because adding the first tab already changes the current index, and the
    // handler needs both grid objects to exist.
    connect(tabFichero, &QTabWidget::currentChanged, this,
            [this] { rejilla_actual()->rejilla()->setFocus(); });
    // Reaches only the widgets that exist at this moment, so it has to follow the creation of the
    // pages and grids.
    recibe_teclas();
    resize(560, 480);
}

// Runs once from VentanaPrecios::inicializa, ahead of the first carga_precios, so the grids are
// set up before they receive rows.
void frmPreciosEspecialesArticulos::prepara_ventana() {
    Label2->setText(QStringLiteral("Referencia:"));
    Label3->setText(QStringLiteral("Descripcion:"));
    clientes_->inicializa();
    proveedores_->inicializa();
}

// Only index 1 means suppliers; any other value, including -1 for no tab, falls back to the
// customers.
RejillaPrecios* frmPreciosEspecialesArticulos::rejilla_actual() const {
    return tabFichero->currentIndex() == 1 ? proveedores_ : clientes_;
}

QToolButton* frmPreciosEspecialesArticulos::boton_nuevo() const {
    return tabFichero->currentIndex() == 1 ? btnProNuevo : btnCliNuevo;
}

QToolButton* frmPreciosEspecialesArticulos::boton_eliminar() const {
    return tabFichero->currentIndex() == 1 ? btnProEliminar : btnCliEliminar;
}

// With an empty code both grids are emptied and no prices are read.
void frmPreciosEspecialesArticulos::carga_precios() {
    etiNombre0->setText(codigo());
    etiNombre1->setText(
        descripcion_codigo(QStringLiteral("Articulos"), codigo(), QStringLiteral("Descripcion"),
                           false, true));
    BaseDatos& bd = base_datos_empresa();
    clientes_->pon_filas(codigo().isEmpty() ? std::vector<FilaPrecio>{}
                                            : lee_precios_articulo(bd, lado_venta(), codigo()));
    proveedores_->pon_filas(codigo().isEmpty() ? std::vector<FilaPrecio>{}
                                               : lee_precios_articulo(bd, lado_compra(), codigo()));
    // Comes last, so it also clears a mark set while the rows were being filled in. If one of the
    // reads throws, this is not reached and the mark stays as it was.
    marca_sin_cambios();
}

// Rows are never stored under an empty article.
bool frmPreciosEspecialesArticulos::puede_guardar() const {
    return !codigo().isEmpty();
}

// Runs inside the transaction opened by graba: if the purchase side throws, the sale side is not
// confirmed either.
void frmPreciosEspecialesArticulos::escribe(BaseDatos& bd) {
    escribe_precios_articulo(bd, lado_venta(), codigo(), clientes_->filas());
    escribe_precios_articulo(bd, lado_compra(), codigo(), proveedores_->filas());
}

// Empties only what is shown and leaves codigo() as it is. fija_codigo calls it through
// limpia_todo just before loading the rows of the new code.
void frmPreciosEspecialesArticulos::limpia_pestana_general() {
    etiNombre0->clear();
    etiNombre1->clear();
    clientes_->pon_filas({});
    proveedores_->pon_filas({});
}

// The buttons on a page name their grid directly, unlike the window keys, which go by the current
// tab.
void frmPreciosEspecialesArticulos::cliente_nuevo() {
    clientes_->fila_nueva();
}

void frmPreciosEspecialesArticulos::cliente_eliminar() {
    clientes_->elimina_fila();
}

void frmPreciosEspecialesArticulos::proveedor_nuevo() {
    proveedores_->fila_nueva();
}

void frmPreciosEspecialesArticulos::proveedor_eliminar() {
    proveedores_->elimina_fila();
}

void frmPreciosEspecialesArticulos::imprimir() {
    // Closing the edit box first brings a value still being typed into the printed grid; if it
    // cannot be closed, nothing is printed.
    if (!cierra_editores()) return;
    // The widening is the sale grid's whichever tab is shown.
    ensancha_columnas(gridClientes, {{0, 283}, {1, 283}});
    const bool compra = tabFichero->currentIndex() == 1;
    // Title and grid follow the current tab, while both header lines reuse the labels on screen,
    // giving "Referencia:" and the code, then "Descripcion:" and its text.
    imprime_rejilla(compra ? gridProveedores : gridClientes,
                    compra ? QStringLiteral("Precios de Compra") : QStringLiteral("Precios de Venta"),
                    Label2->text() + QStringLiteral(" ") + etiNombre0->text(),
                    Label3->text() + QStringLiteral(" ") + etiNombre1->text(), {}, {}, true, true);
}

void frmPreciosEspecialesArticulos::exporta_excel() {
    // As in printing, an edit that cannot be closed stops the export before any file is written.
    if (!cierra_editores()) return;
    exporta_precios(gridClientes, fichero_excel());
}

}  // namespace tarnex
