/*
 * Serves a client's order into a new sales document. Leaving the order number field, or opening
 * the window with CodigoBusqueda set, loads the order: its lines appear in one read-only grid and
 * as editable proposals in another. servir() then gathers the header fields, the edited lines and
 * the lines as first read into one request and runs it in the background. pedido_ is 0 while no
 * order is loaded, modificado_ marks edits that would be lost, and cargando_ and sirviendo_ keep
 * the field handlers quiet while the code itself changes the screen.
 */
#include "documents/ventas/frmServirPedidos.h"

#include "core/base/EstadoPrograma.h"
#include "core/base/Mensajes.h"
#include "core/base/Reloj.h"
#include "core/data/BaseDatos.h"
#include "core/data/ModBasedatos.h"
#include "core/data/NumeracionDocumentos.h"
#include "core/data/PermisosUsuario.h"
#include "core/text/Formato.h"
#include "core/text/MensajesEstandar.h"
#include "core/text/RutinasTexto.h"
#include "core/base/Avance.h"
#include "core/widgets/ColoresFondo.h"
#include "core/widgets/EjecucionFondo.h"
#include "core/widgets/RegistroVentanas.h"
#include "core/widgets/RutinasVentanas.h"
#include "core/widgets/modRutinasSSTab.h"
#include "documents/conversion/ConversionDocumentos.h"
#include "documents/lineas/LineasDocumento.h"
#include "documents/lineas/RejillaLineas.h"
#include "documents/modelo/CamposDocumento.h"
#include "documents/ventas/DocumentosVentas.h"
#include "documents/ventas/ServirPedidos.h"
#include "documents/servicio/ServicioDocumentos.h"
#include "ui/controls/NombresIndexados.h"
#include "ui/controls/RutinasMantenimiento.h"
#include "ui_frmServirPedidos.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QFocusEvent>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShortcut>
#include <QTableWidget>
#include <QVBoxLayout>

#include <algorithm>

namespace tarnex {

namespace {

// The name contains spaces, so the queries put it between square brackets.
const QString kTablaPedidos = QStringLiteral("Cabecera Pedidos de Clientes");

// The order grid: caption, width in twips, figures to the right.
struct ColumnaPedido {
    const char* titulo;
    int ancho;
    bool derecha;
};
// carga_pedido() fills the cells by position, so this order must match its list of texts. The
// third column, 2 twips wide, receives the line's cost.
const ColumnaPedido kColumnasPedido[] = {
    {"Artículo", 1600, false}, {"Descripción", 3000, false}, {" ", 2, true},     {"Cantidad", 900, true},
    {"Servido", 1000, true},   {"Pendiente", 1000, true},    {"Precio", 1000, true},
};

// Two digits of series followed by five of counter: 100023 becomes 0100023, which the callers
// split into 01 and 00023. Numbers up to 9999999 fit this form.
QString siete_cifras(qint32 n) {
    return QStringLiteral("%1").arg(n, 7, 10, QLatin1Char('0'));
}

// The whole text must be a decimal number within the range of int; an empty text is not one.
bool es_entero(const QString& t) {
    bool ok = false;
    t.toInt(&ok);
    return ok && !t.isEmpty();
}

}  // namespace

// perfil_ has to be ready before construye() runs, because the grid of lines is built from it.
frmServirPedidos::frmServirPedidos(QWidget* padre)
    : QWidget(padre), ui_(std::make_unique<Ui::frmServirPedidos>()), perfil_(PerfilLineas::servir_pedidos()) {
    construye();
}

// Defined where the generated Ui class is complete, as unique_ptr needs to delete it.
frmServirPedidos::~frmServirPedidos() = default;

// --- Layout -------------------------------------------------------------------------------------

void frmServirPedidos::construye() {
    ui_->setupUi(this);
    // Must come before the lookups below, which search for children named in the form bdCampo(n)
    // and would otherwise give null pointers.
    restaura_nombres_indexados(this);
    const auto propio = [this](int i) { return findChild<QLineEdit*>(QStringLiteral("bdCampo(%1)").arg(i)); };
    serie_ = propio(IndiceSerie);
    contador_ = propio(IndiceContador);
    descuento_pp_ = propio(cabecera::DescuentoPP);
    gastos_ = propio(cabecera::Gastos);
    portes_ = propio(cabecera::Portes);
    // Position i holds the total numbered i + 1: tras_totales() and the accessible names below
    // rely on this order.
    importes_ = {ui_->etiImportes_1_, ui_->etiImportes_2_, ui_->etiImportes_3_, ui_->etiImportes_4_,
                 ui_->etiImportes_5_, ui_->etiImportes_6_, ui_->etiImportes_7_, ui_->etiImportes_8_};
    moneda_nombre_ = ui_->etiNombre_1_;
    comServir = ui_->comServir;
    gridPedido = ui_->gridPedido;
    gridBases = ui_->gridBases;
    btnArtNuevo = ui_->btnArtNuevo;
    btnArtEliminar = ui_->btnArtEliminar;
    btnArtBuscar = ui_->btnArtBuscar;

    const std::pair<QLineEdit*, const char*> nombres[] = {{serie_, "Serie"},
                                                          {contador_, "Nº Pedido"},
                                                          {descuento_pp_, "% Dto. P. Pago"},
                                                          {gastos_, "Gastos"},
                                                          {portes_, "Portes"}};
    for (const auto& [e, n] : nombres) {
        e->setAccessibleName(QString::fromUtf8(n));
        // The filter sends the focus and key events of these five fields through eventFilter(),
        // where leaving a field formats or loads.
        e->installEventFilter(this);
    }
    const char* rotulos[] = {"Suma Bruto", "Dtos. Lineales", "% Dto. P. Pago", "Suma Neto",
                             "Sumas bases", "Sumas impuestos", "Sumas recargos", "TOTAL"};
    for (std::size_t i = 0; i < importes_.size(); ++i) importes_[i]->setAccessibleName(QString::fromUtf8(rotulos[i]));
    moneda_nombre_->setAccessibleName(QStringLiteral("Moneda"));

    // The texts double as keys: servir() finds the destination again from the text selected here.
    for (const DestinoServir& d : destinos_servir()) comServir->addItem(d.texto);
    comServir->installEventFilter(this);
    comServir->setCurrentIndex(0);

    gridPedido->setColumnCount(7);
    gridPedido->setRowCount(1);
    gridPedido->setEditTriggers(QAbstractItemView::NoEditTriggers);
    gridPedido->verticalHeader()->hide();
    QStringList titulos;
    for (int c = 0; c < 7; ++c) {
        titulos << QString::fromUtf8(kColumnasPedido[c].titulo);
        gridPedido->setColumnWidth(c, RejillaLineas::a_pixeles(kColumnasPedido[c].ancho));
    }
    gridPedido->setHorizontalHeaderLabels(titulos);
    RejillaLineas::colorea_titulos(gridPedido->horizontalHeader());

    // The grid receives this window twice, as the host it works with and as its Qt parent, which
    // deletes it.
    gridArticulos = new RejillaLineas(perfil_, *this, this);
    gridArticulos->setObjectName(QStringLiteral("gridArticulos"));
    gridArticulos->setAccessibleName(QStringLiteral("Líneas a servir"));
    gridArticulos->configura_rejilla();
    muestra_filas(gridArticulos, 6);
    ui_->capaLineas->addWidget(gridArticulos);
    setTabOrder(comServir, gridArticulos);
    setTabOrder(gridArticulos, descuento_pp_);
    // The search button follows the grid's signal, which is why habilita() leaves it alone.
    connect(gridArticulos, &RejillaLineas::busqueda_habilitada, btnArtBuscar, &QWidget::setEnabled);
    connect(gridArticulos->horizontalHeader(), &QHeaderView::sectionClicked, this,
            [this](int columna) { ordena_lineas(columna); });

    gridBases->setRowCount(2);
    gridBases->setColumnCount(5);
    gridBases->setEditTriggers(QAbstractItemView::NoEditTriggers);
    gridBases->verticalHeader()->hide();
    gridArticulos->configura_bases(gridBases);
    gridBases->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    gridBases->setMinimumWidth(360);
    // The grids take what the window has to spare; the totals band keeps its height.
    const int fila = gridArticulos->verticalHeader()->defaultSectionSize();
    gridPedido->verticalHeader()->setDefaultSectionSize(fila);
    gridBases->verticalHeader()->setDefaultSectionSize(fila);
    // Room for the heading and three rows, plus 4 pixels: with rows of 24 pixels that is the
    // heading's height plus 76.
    gridBases->setFixedHeight(gridBases->horizontalHeader()->sizeHint().height() + 3 * fila + 4);
    for (QLabel* l : importes_) l->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    // Spare height is shared two to three between items 1 and 2, so of 100 pixels they take about
    // 40 and 60, while item 3 gets none.
    ui_->capaVentana->setStretch(1, 2);
    ui_->capaVentana->setStretch(2, 3);
    ui_->capaVentana->setStretch(3, 0);

    connect(ui_->btnBuscar_0_, &QPushButton::clicked, this, [this] { buscar_pedido(); });
    connect(ui_->btnServir, &QPushButton::clicked, this, [this] { servir(); });
    connect(ui_->btnSalir, &QPushButton::clicked, this, [this] { salir(); });
    connect(btnArtNuevo, &QPushButton::clicked, this, [this] { nuevo_articulo(); });
    connect(btnArtEliminar, &QPushButton::clicked, this, [this] { eliminar_articulo(); });
    connect(btnArtBuscar, &QPushButton::clicked, this, [this] { gridArticulos->lineas().btnArtBuscar_Click(); });

    // The window context makes a shortcut work whichever child has the focus. eventFilter() lets
    // Ctrl and Alt combinations through for the same purpose.
    const auto atajo = [this](const QKeySequence& k, auto accion) {
        auto* s = new QShortcut(k, this);
        s->setContext(Qt::WindowShortcut);
        connect(s, &QShortcut::activated, this, accion);
    };
    atajo(QKeySequence(Qt::CTRL | Qt::Key_G), [this] { guardar(); });
    atajo(QKeySequence(Qt::CTRL | Qt::Key_N), [this] {
        // A shortcut does not look at the button's state by itself, so it is tested here;
        // otherwise the key would work while the button is disabled.
        if (btnArtNuevo->isEnabled()) nuevo_articulo();
    });
    atajo(QKeySequence(Qt::CTRL | Qt::Key_E), [this] {
        if (btnArtEliminar->isEnabled()) eliminar_articulo();
    });
    atajo(QKeySequence(Qt::CTRL | Qt::Key_S), [this] { salir(); });

    pon_fondo(this, QPalette::Window, qcolor_de(estado().ColorVentana));
    // Comes last because it touches the fields, both order grids, the tax bases and the totals,
    // which must all exist by now.
    limpia_pantalla();
}

// Gives null for an index other than these five. sale_campo() uses the result unchecked, so it
// must be called with one of them.
QLineEdit* frmServirPedidos::campo(int indice) const {
    switch (indice) {
        case IndiceSerie: return serie_;
        case IndiceContador: return contador_;
        case cabecera::DescuentoPP: return descuento_pp_;
        case cabecera::Gastos: return gastos_;
        case cabecera::Portes: return portes_;
        default: return nullptr;
    }
}

// --- Life cycle -----------------------------------------------------------------------------------

bool frmServirPedidos::carga() {
    if (cargado_) return true;
    mensajes().puntero(Puntero::Normal);
    if (NombreDocumento.isEmpty()) NombreDocumento = QStringLiteral("Pedidos de Clientes");
    // Opened from an order on screen too: the ribbon command's right holds here as well.
    if (!permiso_usuario(estado().UsuarioActual, QStringLiteral("C71"))) {
        muestra_sin_permiso();
        return false;
    }
    try {
        // The count itself is discarded; the query only proves that the orders table can be read
        // before the user starts.
        base_datos_empresa().valor_consulta(QStringLiteral("SELECT COUNT(*) FROM [%1]").arg(kTablaPedidos));
    } catch (...) {
        muestra_error();
        return false;
    }
    cargado_ = true;
    return true;
}

void frmServirPedidos::showEvent(QShowEvent* e) {
    QWidget::showEvent(e);
    if (!cargado_ && !carga()) {
        // Queued, so the window closes once the show event is over.
        QMetaObject::invokeMethod(this, [this] { close(); }, Qt::QueuedConnection);
        return;
    }
    // Centring and the initial load belong to the first show alone; hiding and showing the window
    // again must not reload the order over the user's edits.
    if (!peticion_hecha_) {
        peticion_hecha_ = true;
        centra_formulario(this, true);
        if (!CodigoBusqueda.isEmpty()) carga_pedido(CodigoBusqueda);
        else campo(IndiceSerie)->setFocus();
    }
    if (RefrescoBlanco) update();
}

// Asks only when a loaded order has edits; otherwise it answers true without a message.
// sale_campo() also uses it before replacing the order on screen.
bool frmServirPedidos::puede_cerrar() {
    if (!modificado_ || pedido_ == 0) return true;
    return MsgBox(QStringLiteral("Se perderán los cambios de las líneas a servir. ¿Desea continuar?"), Botones::SiNo,
                  Icono::Pregunta, windowTitle()) == Respuesta::Si;
}

void frmServirPedidos::closeEvent(QCloseEvent* e) {
    // Ignoring the event keeps the window open, so the close button, salir() and the window's own
    // close box all pass through the same question.
    if (cargado_ && !puede_cerrar()) {
        e->ignore();
        return;
    }
    e->accept();
}

void frmServirPedidos::salir() {
    close();
}

// Drops the edits by reading the order again. Without an order it just clears the screen, and
// without edits it does nothing.
void frmServirPedidos::cancelar() {
    if (!modificado_) return;
    modificado_ = false;
    if (pedido_ != 0) carga_pedido(siete_cifras(pedido_));
    else limpia_pantalla();
}

// --- Clearing and loading -------------------------------------------------------------------------

void frmServirPedidos::limpia_bases() {
    gridBases->clearContents();
    gridBases->setRowCount(1);
}

void frmServirPedidos::limpia_pantalla() {
    // The earlier value is put back at the end because carga_pedido() calls this while loading;
    // setting false here would let the rest of that load mark the order as edited.
    const bool antes = cargando_;
    cargando_ = true;
    for (QLineEdit* e : campos()) e->clear();
    moneda_nombre_->clear();
    gridPedido->clearContents();
    gridPedido->setRowCount(1);
    gridArticulos->lineas().limpia();
    btnArtBuscar->setEnabled(false);
    limpia_bases();
    for (QLabel* l : importes_) l->clear();
    pedido_ = 0;
    cliente_ = 0;
    mostrado_.clear();
    modificado_ = false;
    cargando_ = antes;
}

// Joins the texts, not the values, so the counter needs its five digits: 01 and 00023 give 100023,
// but 01 and 23 would give 123. sale_campo() pads the counter before calling this.
qint32 frmServirPedidos::numero_pedido() const {
    return a_largo(campo(IndiceSerie)->text() + campo(IndiceContador)->text());
}

// Replaces the screen with the given order. cargando_ stays true throughout so that filling fields
// does not count as editing, and each way out has to set it back to false.
void frmServirPedidos::carga_pedido(const QString& numero) {
    cargando_ = true;
    // Clears before reading: if the read fails or the order does not exist, pedido_ stays 0 and
    // servir() refuses to run, though the number remains visible.
    limpia_pantalla();
    const qint32 n = a_largo(numero);
    const QString texto = siete_cifras(n);
    campo(IndiceSerie)->setText(texto.left(2));
    campo(IndiceContador)->setText(texto.right(5));
    PedidoServir p;
    try {
        p = CargaPedido(n);
    } catch (...) {
        cargando_ = false;
        muestra_error();
        return;
    }
    if (!p.existe) {
        cargando_ = false;
        return;
    }
    moneda_ = p.moneda;
    // Currency 1 is shown in pesetas and any other value in euros; the same format serves the
    // charges, cost and price.
    const int kind = p.moneda == 1 ? formato::Pesetas : formato::Euros;
    campo(cabecera::DescuentoPP)->setText(formatea(p.descuento_pp, formato::Descuento));
    campo(cabecera::Gastos)->setText(formatea(p.gastos, kind));
    campo(cabecera::Portes)->setText(formatea(p.portes, kind));
    pedido_ = n;
    cliente_ = p.cliente;
    // Kept as read, apart from the editable rows, and sent back with the request in servir().
    mostrado_ = p.lineas;
    // An order without lines shows its header fields only; both grids and the totals stay blank.
    if (p.lineas.empty()) {
        cargando_ = false;
        return;
    }
    moneda_nombre_->setText(p.moneda == 1 ? QStringLiteral("Pesetas") : QStringLiteral("Euros"));

    ModeloLineas& m = gridArticulos->modelo();
    // Painting is off on both grids while they fill, and both are switched on again before the
    // totals are worked out.
    m.fija_repintado(false);
    gridPedido->setUpdatesEnabled(false);
    const int filas = static_cast<int>(p.lineas.size());
    gridPedido->setRowCount(filas);
    // Row 0 of this model holds no order line: line i goes to row i + 1, and the loops that sort
    // or serve start at 1.
    m.fija_filas(filas + 1);
    const QColor colores[] = {QColor(Qt::white), qcolor_de(estado().ColorVentana)};
    for (int i = 0; i < filas; ++i) {
        const LineaPedidoServir& l = p.lineas[static_cast<std::size_t>(i)];
        // Rows alternate between white and the window's colour, and a line has the same colour in
        // both grids.
        const QColor color = colores[i % 2];
        const QStringList pedido = {l.linea.articulo,
                                    l.linea.descripcion,
                                    formatea(l.linea.coste, kind),
                                    formatea(l.linea.cantidad, formato::Cantidades),
                                    formatea(l.servido, formato::Cantidades),
                                    formatea(l.pendiente(), formato::Cantidades),
                                    formatea(l.linea.precio, kind)};
        for (int c = 0; c < 7; ++c) {
            auto* celda = new QTableWidgetItem(pedido.at(c));
            if (kColumnasPedido[c].derecha) celda->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            gridPedido->setItem(i, c, celda);
            pon_fondo(celda, color);
        }
        // Starts from the order line's own texts, then puts the proposed quantity in place of the
        // ordered one and blanks the series, residue and PVP cells.
        QStringList servir = textos_linea(l.linea, p.moneda);
        servir[col::Serie].clear();
        servir[col::Cantidad] = formatea(cantidad_propuesta(l), formato::Cantidades);
        servir[col::Residuo].clear();
        servir[col::PVP].clear();
        m.fija_fila(i + 1, servir);
        m.fija_color_fila(i + 1, color);
    }
    gridPedido->setUpdatesEnabled(true);
    m.fija_repintado(true);
    gridArticulos->lineas().calcula_totales();
    gridArticulos->lineas().fija_cursor(1, col::Articulo);
    gridPedido->setCurrentCell(0, 0);
    // Cleared after the last change to the grids, so a freshly loaded order counts as unedited.
    modificado_ = false;
    cargando_ = false;
}

// --- Fields ---------------------------------------------------------------------------------------

void frmServirPedidos::sale_campo(int indice) {
    QLineEdit* e = campo(indice);
    const QString t = e->text().trimmed();
    switch (indice) {
        case IndiceSerie:
            // Padded to two digits, so 1 becomes 01; text that is not an integer stays as typed.
            if (es_entero(t)) e->setText(QStringLiteral("%1").arg(t.toInt(), 2, 10, QLatin1Char('0')));
            break;
        case IndiceContador: {
            // An empty counter means no order was asked for, so the user can leave the field
            // without a message.
            if (t.isEmpty()) return;
            if (es_entero(t)) e->setText(QStringLiteral("%1").arg(t.toInt(), 5, 10, QLatin1Char('0')));
            const qint32 n = numero_pedido();
            // The order on screen keeps its edits.
            if (n == pedido_ && pedido_ != 0 && modificado_) return;
            bool existe = false;
            try {
                // A null result means that no row has this number.
                existe = !base_datos_empresa()
                              .valor_consulta(QStringLiteral("SELECT 1 FROM [%1] WHERE [Numero] = ?").arg(kTablaPedidos),
                                              {n})
                              .isNull();
            } catch (...) {
                muestra_error();
                return;
            }
            if (!existe) {
                MsgBox(QStringLiteral("Este pedido no existe."), Botones::Aceptar, Icono::Informacion, windowTitle());
                limpia_pantalla();
                e->setFocus();
                return;
            }
            // Answering no keeps the lines on screen, because the load that would replace them is
            // skipped.
            if (modificado_ && !puede_cerrar()) return;
            carga_pedido(campo(IndiceSerie)->text() + campo(IndiceContador)->text());
            break;
        }
        case cabecera::DescuentoPP:
            if (!t.isEmpty()) e->setText(formatea(a_simple(t), formato::Descuento));
            gridArticulos->lineas().calcula_totales();
            break;
        case cabecera::Gastos:
        case cabecera::Portes:
            // The currency is recognised by the caption that carga_pedido() writes, so both texts
            // must stay equal. A blank caption gives the euro format, and an empty field stays
            // empty.
            if (!t.isEmpty())
                e->setText(formatea(a_simple(t), moneda_nombre_->text() == QLatin1String("Pesetas") ? formato::Pesetas
                                                                                                     : formato::Euros));
            gridArticulos->lineas().calcula_totales();
            break;
        default: break;
    }
}

// Returning true consumes the event, so the widget never sees it; false lets it go on to the
// widget as usual.
bool frmServirPedidos::eventFilter(QObject* o, QEvent* ev) {
    if (o == comServir && ev->type() == QEvent::KeyPress) {
        const int tecla = static_cast<QKeyEvent*>(ev)->key();
        if (tecla == Qt::Key_Return || tecla == Qt::Key_Enter) {
            focusNextChild();
            return true;
        }
        return false;
    }
    int indice = -1;
    // Finds which field sent the event; -1 means another object, which goes to the base class.
    for (int i : {IndiceContador, cabecera::DescuentoPP, cabecera::Gastos, cabecera::Portes, IndiceSerie})
        if (campo(i) == o) indice = i;
    if (indice < 0) return QWidget::eventFilter(o, ev);
    QLineEdit* e = campo(indice);
    if (ev->type() == QEvent::FocusIn) {
        // The whole text is selected on entry, so typing replaces it.
        selecciona_texto(e);
    } else if (ev->type() == QEvent::FocusOut) {
        // Another window coming forward is not the user leaving the field.
        const auto razon = static_cast<QFocusEvent*>(ev)->reason();
        // While an order is loading or being served the code moves the focus and shows messages
        // itself; reacting then would start another lookup in the middle of that work.
        if (razon != Qt::ActiveWindowFocusReason && razon != Qt::PopupFocusReason && !cargando_ && !sirviendo_)
            sale_campo(indice);
    } else if (ev->type() == QEvent::KeyPress) {
        auto* k = static_cast<QKeyEvent*>(ev);
        if (k->modifiers() & (Qt::ControlModifier | Qt::AltModifier)) return false;
        switch (k->key()) {
            case Qt::Key_Return:
            case Qt::Key_Enter:
                // The carriage field is the last one: Enter stays there.
                if (indice != cabecera::Portes) focusNextChild();
                return true;
            case Qt::Key_Escape:
                // Escape is consumed in all five fields but cancels the edits only from index 0.
                if (indice == 0) cancelar();
                return true;
            case Qt::Key_F4:
                if (indice != 0) break;
                buscar_pedido();
                return true;
            default: break;
        }
        const int codigo = codigo_tecla(k);
        // A negative code is left for the field to handle.
        if (codigo < 0) return false;
        if (indice == 0) return tecla_entera(codigo) == 0;
        if (indice == 20 || indice == 21 || indice == 22) {
            // The helper answers 0 to reject the key, the same code to accept it, or another
            // character to use instead. In that last case the replacement is inserted here and the
            // typed key dropped, so the field does not receive both.
            const int r = tecla_numerica(codigo, true, e->text());
            if (r == 0) return true;
            if (r != codigo) {
                e->insert(QString(QChar(r)));
                return true;
            }
        }
    }
    return false;
}

// Puts the chosen number in the fields but does not load it: the focus goes to the counter, and
// leaving that field makes sale_campo() look the order up.
void frmServirPedidos::buscar_pedido() {
    try {
        // The pointer owns the search window to the end of the block, so its result properties can
        // still be read after it has been shown.
        std::unique_ptr<QWidget> d(crea_ventana_o_avisa(QStringLiteral("frmBuscar")));
        if (!d) return;
        const DefTabla def = base_datos_empresa().definicion_tabla(kTablaPedidos);
        // The properties are set before showing the window, and the names of the first two fields
        // come from the table's definition, which must have at least two.
        fija_propiedad(d.get(), QStringLiteral("Tabla"), kTablaPedidos);
        fija_propiedad(d.get(), QStringLiteral("Campo1"), def.Campos.at(0).Nombre);
        fija_propiedad(d.get(), QStringLiteral("Campo2"), def.Campos.at(1).Nombre);
        fija_propiedad(d.get(), QStringLiteral("Actualiza"), true);
        muestra_ventana(d.get(), true);
        if (!lee_propiedad(d.get(), QStringLiteral("Eleccion")).toBool()) return;
        const QString r = lee_propiedad(d.get(), QStringLiteral("Resultado1")).toString();
        if (r.trimmed().isEmpty()) {
            campo(IndiceSerie)->clear();
            campo(IndiceContador)->clear();
        } else {
            const QString t = siete_cifras(a_largo(r));
            campo(IndiceSerie)->setText(t.left(2));
            campo(IndiceContador)->setText(t.right(5));
        }
        campo(IndiceContador)->setFocus();
    } catch (...) {
        muestra_error();
    }
}

// --- Lines ----------------------------------------------------------------------------------------

void frmServirPedidos::nuevo_articulo() {
    gridArticulos->lineas().btnArtNuevo_Click();
}

void frmServirPedidos::eliminar_articulo() {
    gridArticulos->lineas().btnArtEliminar_Click();
}

void frmServirPedidos::busca_stock(const QString& cantidad) {
    gridArticulos->lineas().busca_stock(cantidad);
}

QString frmServirPedidos::campo_cabecera(int indice) const {
    switch (indice) {
        // Offers hold on the date the served document will bear; prices are the order client's.
        case cabecera::Fecha: return formatea(hoy());
        // With no order loaded the client is given as an empty text, not as 0.
        case cabecera::Cliente: return cliente_ != 0 ? QString::number(cliente_) : QString();
        case cabecera::DescuentoPP:
        case cabecera::Gastos:
        case cabecera::Portes: return campo(indice)->text();
        default: return {};
    }
}

// Only the discount and the two charges can be written; any other index is ignored, so the date
// and client given by campo_cabecera() cannot be changed this way.
void frmServirPedidos::fija_campo_cabecera(int indice, const QString& texto) {
    if (indice == cabecera::DescuentoPP || indice == cabecera::Gastos || indice == cabecera::Portes)
        campo(indice)->setText(texto);
}

void frmServirPedidos::marca_modificado() {
    // Changes made while the screen is being filled or cleared are not the user's and do not
    // count.
    if (!cargando_) modificado_ = true;
}

void frmServirPedidos::marca_edicion() {
    if (!cargando_) modificado_ = true;
}

void frmServirPedidos::tras_totales(const TotalesPantalla& t) {
    // The totals are numbered from 1 and the labels from 0, so importes_[0] takes etiqueta(1).
    for (std::size_t i = 0; i < importes_.size(); ++i) importes_[i]->setText(t.etiqueta(static_cast<int>(i) + 1));
    gridArticulos->muestra_bases(gridBases);
}

void frmServirPedidos::foco_descuento_pp() {
    campo(cabecera::DescuentoPP)->setFocus();
}

void frmServirPedidos::foco_nuevo_articulo() {
    btnArtNuevo->setFocus();
}

// The destination list, the order grid and the buttons to serve, leave and search articles are not
// touched.
void frmServirPedidos::habilita(bool si) {
    for (QLineEdit* e : campos()) e->setEnabled(si);
    moneda_nombre_->setEnabled(si);
    ui_->btnBuscar_0_->setEnabled(si);
    gridArticulos->setEnabled(si);
    gridBases->setEnabled(si);
    btnArtNuevo->setEnabled(si);
    btnArtEliminar->setEnabled(si);
}

void frmServirPedidos::ordena_lineas(int columna) {
    ModeloLineas& m = gridArticulos->modelo();
    LineasDocumento& l = gridArticulos->lineas();
    // An open edit has to be closed before the rows move, or its text could end up in another
    // line.
    if (l.editor().visible) l.foco_fuera();
    // A second click on the column just sorted up sorts it down.
    const bool descendente = columna == columna_ordenada_ && !orden_descendente_;
    std::vector<QStringList> filas;
    for (int f = 1; f < m.filas(); ++f) filas.push_back(m.fila(f));
    const auto menor = [columna](const QStringList& a, const QStringList& b) {
        const QString& x = a.at(columna);
        const QString& y = b.at(columna);
        const auto nx = lee_numero(x), ny = lee_numero(y);
        // Two numbers compare by value, so 9 comes before 10, which as texts would be the other
        // way round.
        if (nx && ny) return *nx < *ny;
        return QString::compare(x, y, Qt::CaseInsensitive) < 0;
    };
    std::stable_sort(filas.begin(), filas.end(), [&](const QStringList& a, const QStringList& b) {
        // Down swaps the arguments and does not negate the result, so equal rows still count as
        // equal and keep their order.
        return descendente ? menor(b, a) : menor(a, b);
    });
    // Texts move; each row position keeps its colour.
    for (int f = 1; f < m.filas(); ++f) m.fija_fila(f, filas[static_cast<std::size_t>(f - 1)]);
    columna_ordenada_ = columna;
    orden_descendente_ = descendente;
    gridArticulos->horizontalHeader()->setSortIndicatorShown(true);
    gridArticulos->horizontalHeader()->setSortIndicator(columna, descendente ? Qt::DescendingOrder : Qt::AscendingOrder);
    // The new order counts as an edit because servir() sends the lines in the order of the grid.
    marca_modificado();
}

// --- Serving --------------------------------------------------------------------------------------

void frmServirPedidos::servir() {
    // Messages and the background run keep handling events, so a second click could arrive while
    // the first is still at work.
    if (sirviendo_ || pedido_ == 0) return;
    // Serving needs a right of its own, C72, apart from the C71 that carga() asks for to open the
    // window.
    if (!permiso_usuario(estado().UsuarioActual, QStringLiteral("C72"))) {
        muestra_sin_permiso();
        return;
    }
    sirviendo_ = true;
    // Resets sirviendo_ on every way out, early returns included; if it stayed true, the window
    // could neither serve again nor react to leaving a field.
    struct Fin {
        bool& f;
        ~Fin() { f = false; }
    } fin{sirviendo_};
    LineasDocumento& l = gridArticulos->lineas();
    // An edit still open is taken in first.
    if (l.editor().visible) l.foco_fuera();
    const DestinoServir* d = destino_servir(comServir->currentText());
    if (!d) return;

    QString propuesto;
    try {
        // The proposal joins the order's series to the next counter that the service gives for the
        // destination's class in that series.
        propuesto = campo(IndiceSerie)->text() + ServicioDocumentos::contador_nuevo(base_datos_empresa(),
                                                                           ServicioDocumentos::clase(d->tipo),
                                                                           a_largo(campo(IndiceSerie)->text()));
    } catch (...) {
        muestra_error();
        return;
    }
    QString entrada;
    // Repeats until the number passes the check or the user gives up. A rejected text is offered
    // again so it can be corrected, and a blank one counts as giving up.
    for (;;) {
        const auto r = mensajes().pide_texto(QStringLiteral("Introduzca la serie y el número del nuevo "),
                                             titulo_programa(), propuesto, false);
        if (!r || r->trimmed().isEmpty()) return;
        const QString aviso = comprueba_numero_servir(*r);
        if (aviso.isEmpty()) {
            entrada = r->trimmed();
            break;
        }
        MsgBox(aviso, Botones::Aceptar, Icono::Informacion, windowTitle());
        propuesto = *r;
    }

    PeticionServir p;
    p.pedido = pedido_;
    p.destino = d->texto;
    p.numero = a_largo(entrada);
    p.descuento_pp = campo(cabecera::DescuentoPP)->text();
    p.gastos = campo(cabecera::Gastos)->text();
    p.portes = campo(cabecera::Portes)->text();
    const ModeloLineas& m = gridArticulos->modelo();
    // Rows without data are left out, so an empty row at the end of the grid does not become a
    // line.
    for (int f = 1; f < m.filas(); ++f)
        if (!fila_sin_datos(m.fila(f))) p.lineas.push_back(linea_de_textos(m.fila(f)));
    // The lines as they were loaded travel too, next to the edited ones.
    p.mostrado = mostrado_;

    ResultadoServir r = ResultadoServir::Hecho;
    QString rechazo;
    try {
        // Written off the interface, on the run's own connection; «Cancelar» (or Escape) before
        // the write leaves the order as it was.
        OpcionesEjecucion o;
        o.escribe = true;
        // The work uses only the request built above and touches no widget. It writes r and
        // rechazo by reference, and both are read straight after the call, which therefore has to
        // last until the work ends.
        ejecuta_en_fondo(this, [&](Avance& avance) {
            avance.fija_total(1);
            r = ServirPedido(p, &avance, &rechazo);
        }, o);
    } catch (...) {
        muestra_error();
        return;
    }
    // The first four outcomes give a message and keep the screen as it is, so the user can correct
    // and try again. Cambiado loads the order again, which replaces the edits.
    switch (r) {
        case ResultadoServir::NumeroExiste:
            MsgBox(QStringLiteral("Ya existe un ") + singular_nombre(d->tipo) + QStringLiteral(" con ese número"),
                   Botones::Aceptar, Icono::Informacion, windowTitle());
            return;
        case ResultadoServir::PedidoNoExiste:
            MsgBox(QStringLiteral("Este pedido no existe."), Botones::Aceptar, Icono::Informacion, windowTitle());
            return;
        case ResultadoServir::SinLineas:
            MsgBox(QStringLiteral("No hay ninguna cantidad que servir."), Botones::Aceptar, Icono::Informacion,
                   windowTitle());
            return;
        case ResultadoServir::Detenido:
            MsgBox(mensaje_cancelado({}), Botones::Aceptar, Icono::Informacion, windowTitle());
            return;
        case ResultadoServir::Cambiado:
            // What another workstation served is shown: the order again, as it stands now.
            MsgBox(rechazo, Botones::Aceptar, Icono::Informacion, windowTitle());
            // The text is made from pedido_ before the call, which matters because the load sets
            // pedido_ to 0 when it clears the screen.
            carga_pedido(QString::number(pedido_));
            return;
        case ResultadoServir::Hecho: break;
    }
    // Clearing sets pedido_ to 0, so another click cannot serve the same order again by accident.
    limpia_pantalla();
    campo(IndiceContador)->setFocus();
    // Factura is feminine in Spanish and takes la, the other destinations el; the comparison needs
    // the exact text of the destination.
    const QString articulo =
        d->texto == QLatin1String("Factura de Venta") ? QStringLiteral(" la ") : QStringLiteral(" el ");
    const Respuesta resp = MsgBox(QStringLiteral("Proceso terminado con éxito.") + QLatin1Char('\n') +
                                      QStringLiteral("Se ha generado") + articulo + d->texto +
                                      QStringLiteral(" con número ") + entrada + QStringLiteral(".") +
                                      QLatin1Char('\n') + QStringLiteral("¿Desea comprobarlo ahora?"),
                                  Botones::SiNo, Icono::Pregunta, QStringLiteral("Nuevo Documento"));
    // The answer is passed on with the type and number, so the choice between opening the document
    // or not is left to abrir_documento().
    abrir_documento(resp, d->tipo, p.numero);
}

// Registers a function that makes a new window without a parent at each call, so one opening does
// not inherit the order or flags of another.
void registra_ventana_servir_pedidos() {
    registra_ventana(QStringLiteral("frmServirPedidos"), [] { return new frmServirPedidos; });
}

}  // namespace tarnex
