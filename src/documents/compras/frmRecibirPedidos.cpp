/*
 * Receives a supplier order into a new purchase document. An order number, typed, searched for or
 * passed in as a request, goes through sale_contador to carga_pedido, which shows the order in
 * gridPedido_ and puts an editable copy, with the quantities to receive, in gridArticulos_. Its
 * LineasDocumento does the sums, reading header fields back through this window, and signals
 * muestra_totales. btnRecibir_Click gathers the edited rows, the header amounts and the lines as
 * first loaded, and hands them to recibir_pedido; until then the edits live on the screen alone.
 * cargando_ blocks re-entry while an order loads, and modificando_ records that there are edits to
 * cancel.
 */
#include "documents/compras/frmRecibirPedidos.h"

#include "ui_frmRecibirPedidos.h"

#include "core/base/EstadoPrograma.h"
#include "core/base/Mensajes.h"
#include "core/config/Configuracion.h"
#include "core/data/BaseDatos.h"
#include "core/data/BusquedasClave.h"
#include "core/data/ModBasedatos.h"
#include "core/data/NumeracionDocumentos.h"
#include "core/data/PermisosUsuario.h"
#include "core/text/Formato.h"
#include "core/text/MensajesEstandar.h"
#include "core/widgets/AbrirFormulario.h"
#include "core/widgets/Impresora.h"
#include "core/widgets/PedirDatos.h"
#include "core/widgets/RegistroVentanas.h"
#include "core/widgets/RutinasVentanas.h"
#include "documents/compras/ListasCompras.h"
#include "documents/compras/RecepcionPedidos.h"
#include "documents/compras/VentanaCompras.h"
#include "documents/lineas/RejillaLineas.h"
#include "documents/servicio/ServicioDocumentos.h"
#include "ui/controls/NombresIndexados.h"
#include "ui/controls/RutinasMantenimiento.h"
#include "core/base/Reloj.h"

#include <QComboBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QShortcut>
#include <QTableWidget>
#include <QTimer>
#include <algorithm>

namespace tarnex {

namespace {

const QString Opciones = QStringLiteral("Opciones");
const QString TablaPedidos = QStringLiteral("Cabecera Pedidos a Proveedores");

// The receive grid on the lines' column layout: the cells it lacks (serial number, levy, PVP) stay
// as slivers; "Obra" follows them. Widths are read from the purchase document window's settings
// by this grid's own column number and never written back.
PerfilLineas perfil_recepcion(bool lotes) {
    using U = ColumnaLineas::Uso;
    using R = ColumnaLineas::Rotulo;
    const QString blanco = QStringLiteral(" ");
    // `numero` is this grid's own column number: the key of its width setting, first run or not
    // (99: a cell this grid lacks, a sliver whose key is never read).
    auto col = [lotes](const QString& t, int con_lotes, int sin_lotes, bool derecha, U uso, int numero) {
        // One width serves both as the starting width and as the fallback. The lot columns shrink
        // to slivers when lots are off: "Lote" is 1150 wide with them and 2 without, while
        // "Cantidad" grows from 800 to 1000.
        const int ancho = lotes ? con_lotes : sin_lotes;
        ColumnaLineas c;
        c.titulo = t;
        c.ancho = ancho;
        c.derecha = derecha;
        c.uso = uso;
        c.rotulo = R::Propio;
        c.clave_primera_vez = numero;
        c.ancho_repuesto = ancho;
        c.clave_ancho = numero;
        return c;
    };
    PerfilLineas p;
    p.tipo_documento = QStringLiteral("Pedidos a Proveedores");
    // Order matters here: cells are read and written by column index (the col:: constants and
    // ColObra), so the unused cells stay as slivers to keep the later positions where the shared
    // line code expects them.
    p.columnas = {
        col(QStringLiteral("Artículo"), 1300, 1300, false, U::Siempre, 0),
        col(QStringLiteral("Descripción"), 2900, 2900, false, U::Siempre, 1),
        col(blanco, 2, 2, true, U::Nunca, 2),
        col(QStringLiteral("Lote"), 1150, 2, false, U::Lotes, 3),
        col(QStringLiteral("Caducidad"), 950, 2, false, U::Lotes, 4),
        col(QString(), 2, 2, false, U::Nunca, 99),
        col(QStringLiteral("Cantidad"), 800, 1000, true, U::Siempre, 5),
        col(QStringLiteral("Precio"), 950, 1000, true, U::Siempre, 6),
        col(QString(), 2, 2, true, U::Nunca, 99),
        col(QStringLiteral("Dto."), 500, 600, true, U::Siempre, 7),
        col(QStringLiteral("Importe"), 950, 1100, true, U::Siempre, 8),
        col(QStringLiteral("IVA"), 400, 400, true, U::Siempre, 9),
        col(QStringLiteral("RE"), 400, 400, true, U::Siempre, 10),
        col(QString(), 2, 2, false, U::Nunca, 99),
        col(QStringLiteral("Obra"), 500, 500, false, U::Siempre, 11),
    };
    p.sufijo_anchos = QStringLiteral("DocCompras");
    p.clave_primera_vez = QStringLiteral("PrimeraVez34DocCompras");
    p.residuos = false;
    p.redondea_bruto = false;
    p.filas_pronto_pago = false;
    p.base_en_fila_recargo = true;
    p.alta_desde_linea = false;
    p.largo_descripcion = 60;
    p.limite_descripcion = 40;
    p.origen_coste = PerfilLineas::OrigenCoste::PrecioMedioCompra;
    p.comprueba_stock = false;
    return p;
}

// "Obra" takes its position from the purchase columns; the other cells of this grid use the shared
// col:: positions.
constexpr int ColObra = col_compras::Obra;

// Pads a number with leading zeros: "12" to 5 digits gives "00012". Blank text stays empty instead
// of becoming zeros, and a number longer than the width is kept whole, not cut.
QString relleno(const QString& texto, int digitos) {
    if (texto.trimmed().isEmpty()) return {};
    return QStringLiteral("%1").arg(a_largo(texto), digitos, 10, QLatin1Char('0'));
}

}  // namespace

frmRecibirPedidos::frmRecibirPedidos(QWidget* padre) : QWidget(padre), ui_(std::make_unique<Ui::frmRecibirPedidos>()) {
    ui_->setupUi(this);
    // Must run before the lookups below: findChild matches the exact object name, such as
    // "bdCampo(n)", and returns null for a name not yet restored.
    restaura_nombres_indexados(this);
    {
        // The order's number, and the three of the totals where the purchase field table puts them.
        const auto propio = [this](int i) { return findChild<QLineEdit*>(QStringLiteral("bdCampo(%1)").arg(i)); };
        serie_ = propio(IndiceSerie);
        contador_ = propio(IndiceContador);
        descuento_pp_ = propio(indice_compras(Campo::DescuentoPP));
        gastos_ = propio(indice_compras(Campo::Gastos));
        portes_ = propio(indice_compras(Campo::Portes));
    }
    importes_ = {ui_->etiImportes_1_, ui_->etiImportes_2_, ui_->etiImportes_3_, ui_->etiImportes_4_,
                 ui_->etiImportes_5_, ui_->etiImportes_6_, ui_->etiImportes_7_, ui_->etiImportes_8_};
    gridPedido_ = ui_->gridPedido;
    gridBases_ = ui_->gridBases;
    comRecibir_ = ui_->comRecibir;
    etiMoneda_ = findChild<QLabel*>(QStringLiteral("etiNombre(1)"));
    // Closing the window destroys it, so salir() ends its life and no pointer to it may be used
    // afterwards.
    setAttribute(Qt::WA_DeleteOnClose);

    const EstadoPrograma& e = estado();
    colorea_ventana(this);
    for (QLineEdit* c : campos()) colorea_datos(c);
    for (QWidget* g : std::initializer_list<QWidget*>{comRecibir_, gridPedido_, gridBases_}) colorea_datos(g);
    comRecibir_->clear();
    // The entry text doubles as the key: btnRecibir_Click finds the destination again from the
    // combo's current text, so what is shown must stay equal to d.entrada.
    for (const DestinoRecepcion& d : destinos_recepcion()) comRecibir_->addItem(d.entrada);
    comRecibir_->setCurrentIndex(0);

    // The lot setting is read once, here, so a change to it reaches only windows opened later. The
    // window passes itself as the host through which the lines reach the header fields.
    gridArticulos_ = new RejillaLineas(perfil_recepcion(e.PedirLote), *this, this);
    gridArticulos_->setObjectName(QStringLiteral("gridArticulos"));
    gridArticulos_->setAccessibleName(QStringLiteral("Líneas a recibir"));
    ui_->capaLineas->addWidget(gridArticulos_);
    colorea_datos(gridArticulos_);
    configura_rejillas();
    connect(gridArticulos_, &RejillaLineas::busqueda_habilitada, ui_->btnArtBuscar, &QWidget::setEnabled);
    // Totals have one way to the screen: whatever makes the lines recalculate ends in this signal,
    // so callers ask for calcula_totales and never paint the labels themselves.
    connect(&gridArticulos_->lineas(), &LineasDocumento::totales_calculados, this, [this] { muestra_totales(); });

    // No arrow shows until ordena_lineas runs, because a freshly loaded order is in its own order
    // and not sorted by a column.
    gridArticulos_->horizontalHeader()->setSortIndicatorShown(false);
    connect(gridArticulos_->horizontalHeader(), &QHeaderView::sectionClicked, this, [this](int c) { ordena_lineas(c); });
    connect(ui_->btnRecibir, &QPushButton::clicked, this, [this] { btnRecibir_Click(); });
    connect(ui_->btnSalir, &QPushButton::clicked, this, [this] { salir(); });
    // The search only fills in the number. Focus goes to the counter because leaving that field is
    // what loads the order.
    connect(ui_->btnBuscar, &QPushButton::clicked, this, [this] {
        busca_pedido();
        contador_->setFocus();
    });
    connect(ui_->btnArtNuevo, &QPushButton::clicked, this, [this] { gridArticulos_->lineas().btnArtNuevo_Click(); });
    connect(ui_->btnArtEliminar, &QPushButton::clicked, this,
            [this] { gridArticulos_->lineas().btnArtEliminar_Click(); });
    connect(ui_->btnArtBuscar, &QPushButton::clicked, this, [this] { gridArticulos_->lineas().btnArtBuscar_Click(); });

    // Digits only, so the text can be turned into a number and padded; an empty field is still
    // allowed and sale_contador ignores it.
    contador_->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), contador_));
    // The window sees the keys of its controls first; the line grid and its editor keep theirs.
    for (QWidget* c : findChildren<QWidget*>())
        if (c != gridArticulos_ && !gridArticulos_->isAncestorOf(c)) c->installEventFilter(this);
    // A typed series "3" becomes "03"; an empty one is left empty here and becomes "00" only when
    // the counter is left.
    connect(serie_, &QLineEdit::editingFinished, this, [this] {
        if (!serie_->text().isEmpty()) serie_->setText(relleno(serie_->text(), 2));
    });
    connect(contador_, &QLineEdit::editingFinished, this, [this] { sale_contador(); });
    for (QLineEdit* c : {descuento_pp_, gastos_, portes_})
        connect(c, &QLineEdit::editingFinished, this, [this, c] { sale_importe(c); });
    // The window takes these keys before its controls.
    auto atajo = [this](QKeySequence k, auto f) {
        auto* a = new QShortcut(k, this, this, f);
        // The shortcut acts only while focus is in this window or one of its children, so other
        // open windows with the same keys do not compete for them.
        a->setContext(Qt::WidgetWithChildrenShortcut);
    };
    atajo(QKeySequence(Qt::CTRL | Qt::Key_G), [this] { guardar(); });
    atajo(QKeySequence(Qt::CTRL | Qt::Key_S), [this] { salir(); });
    atajo(QKeySequence(Qt::CTRL | Qt::Key_N), [this] {
        if (ui_->btnArtNuevo->isEnabled()) gridArticulos_->lineas().btnArtNuevo_Click();
    });
    atajo(QKeySequence(Qt::CTRL | Qt::Key_E), [this] {
        if (ui_->btnArtEliminar->isEnabled()) gridArticulos_->lineas().btnArtEliminar_Click();
    });
    try {
        // Asks only whether the table holds at least one order: no row gives a null value. If the
        // query fails, the error is shown and the member keeps its initial value. cancelar() uses
        // the answer.
        hay_registros_ = !base_datos_empresa().valor_consulta(QStringLiteral("SELECT 1 FROM [%1] LIMIT 1").arg(TablaPedidos)).isNull();
    } catch (const std::exception& e) {
        muestra_error(e);
    }
    // Comes last because it touches the fields, both grids and the total labels, which must all
    // exist by now.
    limpia_todo();
}

frmRecibirPedidos::~frmRecibirPedidos() {
    // The controls go after the members: what they signal while they go reaches no handler.
    for (QObject* o : findChildren<QObject*>()) QObject::disconnect(o, nullptr, this, nullptr);
}

// Stores the request and leaves the work for later: a visible window acts on the next turn of the
// event loop, a hidden one when it is shown. An empty code withdraws a pending request.
void frmRecibirPedidos::setCodigoBusqueda(const QString& v) {
    codigo_busqueda_ = v;
    peticion_pendiente_ = !v.isEmpty();
    if (isVisible()) QTimer::singleShot(0, this, [this] { actua_peticion(); });
}

void frmRecibirPedidos::configura_rejillas() {
    const Qt::Alignment izquierda = Qt::AlignLeft, derecha = Qt::AlignRight;
    // The narrow column titled with a space holds the cost. These seven columns must keep the
    // order of the textos array in carga_pedido, which fills them by position.
    configura_lista(gridPedido_,
                    {{"Artículo", 1600, izquierda},
                     {"Descripción", 3000, izquierda},
                     {" ", 2, derecha},
                     {"Cantidad", 900, derecha},
                     {"Servido", 1000, derecha},
                     {"Pendiente", 1000, derecha},
                     {"Precio", 1000, derecha}},
                    2);
    gridArticulos_->configura_rejilla();
    gridArticulos_->configura_bases(gridBases_);
    gridBases_->verticalHeader()->hide();
    gridBases_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    gridBases_->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
}

void frmRecibirPedidos::showEvent(QShowEvent* e) {
    QWidget::showEvent(e);
    // Deferred so that the show event finishes before the order is loaded and focus is moved. If a
    // timer from setCodigoBusqueda is queued as well, the pending flag lets just the first one
    // act.
    if (peticion_pendiente_) QTimer::singleShot(0, this, [this] { actua_peticion(); });
}

void frmRecibirPedidos::actua_peticion() {
    if (!peticion_pendiente_) return;
    // A request acts once: later activations leave the edited lines alone.
    peticion_pendiente_ = false;
    // A code is series and counter in seven digits: "300012" becomes "0300012", which splits into
    // series "03" and counter "00012".
    const QString n = relleno(codigo_busqueda_, 7);
    serie_->setText(n.left(2));
    contador_->setText(n.mid(2));
    // Called directly because setText does not emit editingFinished, so filling in the number
    // would load nothing by itself.
    sale_contador();
    comRecibir_->setFocus();
}

// --- Header fields ------------------------------------------------------------------------------

void frmRecibirPedidos::sale_contador() {
    // carga_pedido clears and rewrites the number fields; without this guard, a signal raised
    // meanwhile could start a second load inside the first.
    if (cargando_) return;
    const QString contador = contador_->text().trimmed();
    if (contador.isEmpty()) return;
    contador_->setText(relleno(contador, 5));
    // An empty series counts as zero: with counter "12" the fields become "00" and "00012" before
    // the order is looked up.
    serie_->setText(relleno(serie_->text().isEmpty() ? QStringLiteral("0") : serie_->text(), 2));
    const QString numero = numero_pedido_texto(serie_->text(), contador_->text());
    if (existe_registro(TablaPedidos, a_largo(numero))) {
        carga_pedido(numero);
        return;
    }
    MsgBox(QStringLiteral("Este pedido no existe."), Botones::Aceptar, Icono::Informacion, windowTitle());
    // An unknown number empties the whole window, number included, so lines of an earlier order
    // never remain under a number that does not exist.
    limpia_todo();
    contador_->setFocus();
}

void frmRecibirPedidos::sale_importe(QLineEdit* c) {
    if (!c->text().trimmed().isEmpty()) {
        const double v = a_doble(c->text());
        // The discount has its own format. Expenses and carriage follow the currency of the loaded
        // order: format 1 when moneda_ is 1 (Pesetas), format 2 otherwise.
        c->setText(c == descuento_pp_ ? formatea(v, formato::Descuento) : formatea(v, moneda_ == 1 ? 1 : 2));
    }
    // Runs for an emptied field too, since removing a discount or a charge changes the totals as
    // much as typing one.
    gridArticulos_->lineas().calcula_totales();
}

void frmRecibirPedidos::busca_pedido() {
    // A temporary field receives the chosen code, so giving up the search leaves the number on the
    // screen untouched.
    QLineEdit elegido;
    buscar_codigo(&elegido, nullptr, TablaPedidos, QStringLiteral("Numero"), QStringLiteral("Fecha"), true, QString());
    if (elegido.text().isEmpty()) return;
    const QString n = relleno(elegido.text(), 7);
    serie_->setText(n.left(2));
    contador_->setText(n.mid(2));
}

// Translates a header index into one of the five fields this window has. Any other index gives
// null, which campo_cabecera turns into empty text and fija_campo_cabecera ignores, so the lines
// may ask for fields that are not here.
QLineEdit* frmRecibirPedidos::campo(int indice) const {
    if (indice == IndiceSerie) return serie_;
    if (indice == IndiceContador) return contador_;
    if (indice == indice_compras(Campo::DescuentoPP)) return descuento_pp_;
    if (indice == indice_compras(Campo::Gastos)) return gastos_;
    if (indice == indice_compras(Campo::Portes)) return portes_;
    return nullptr;
}

QString frmRecibirPedidos::campo_cabecera(int indice) const {
    // The window has no date field, so the lines are given today's date.
    if (indice == cabecera::Fecha) return formatea(QVariant(hoy()));
    const QLineEdit* c = campo(indice);
    return c ? c->text() : QString();
}

void frmRecibirPedidos::fija_campo_cabecera(int indice, const QString& texto) {
    if (QLineEdit* c = campo(indice)) c->setText(texto);
}

CondicionesProveedor frmRecibirPedidos::condiciones_proveedor() const {
    // Supplier 0 means that no order is loaded; it is passed as an empty code and not as "0".
    return CondicionesProveedor::de(proveedor_ ? QString::number(proveedor_) : QString());
}

// The first change locks series and counter. Otherwise leaving the counter again would reload the
// order and overwrite the edited lines. cancelar() or a completed reception unlocks them.
void frmRecibirPedidos::marca_modificado() {
    if (modificando_) return;
    modificando_ = true;
    serie_->setEnabled(false);
    contador_->setEnabled(false);
}

void frmRecibirPedidos::marca_edicion() {
    // Sets the flag alone; the number fields keep their enabled state.
    modificando_ = true;
}

void frmRecibirPedidos::foco_descuento_pp() {
    descuento_pp_->setFocus();
}

void frmRecibirPedidos::foco_nuevo_articulo() {
    ui_->btnArtNuevo->setFocus();
}

void frmRecibirPedidos::ordena_lineas(int columna) {
    LineasDocumento& lineas = gridArticulos_->lineas();
    // An open cell editor is left first, because the rows are about to change places under it.
    if (lineas.editor().visible) lineas.foco_fuera();
    // Clicking the same column again reverses the order; a different column starts ascending.
    ascendente_ = columna == columna_orden_ ? !ascendente_ : true;
    columna_orden_ = columna;
    ModeloLineas& m = gridArticulos_->modelo();
    std::vector<QStringList> filas;
    // Line rows start at 1 in this model, so row 0 is left out of the sort and row f is kept at
    // position f - 1.
    for (int f = 1; f < m.filas(); ++f) filas.push_back(m.fila(f));
    // Figures sort by their value, other columns as text.
    const bool cifras = columna == col::Coste || columna == col::Cantidad || columna == col::Precio ||
                        columna == col::Descuento || columna == col::Importe || columna == col::IVA ||
                        columna == col::RE;
    // Rows with equal keys keep their relative order. Descending uses the swapped comparison and
    // not the negation of the ascending one, because the negation would be true for equal rows and
    // break the strict ordering that the sort requires.
    std::stable_sort(filas.begin(), filas.end(), [&](const QStringList& a, const QStringList& b) {
        const QString& x = a.at(columna);
        const QString& y = b.at(columna);
        const bool menor = cifras ? a_doble(x) < a_doble(y) : QString::compare(x, y, Qt::CaseInsensitive) < 0;
        const bool mayor = cifras ? a_doble(y) < a_doble(x) : QString::compare(y, x, Qt::CaseInsensitive) < 0;
        return ascendente_ ? menor : mayor;
    });
    m.fija_repintado(false);
    for (int f = 1; f < m.filas(); ++f) m.fija_fila(f, filas[static_cast<std::size_t>(f - 1)]);
    m.fija_repintado(true);
    auto* cabecera = gridArticulos_->horizontalHeader();
    cabecera->setSortIndicatorShown(true);
    cabecera->setSortIndicator(columna, ascendente_ ? Qt::AscendingOrder : Qt::DescendingOrder);
    lineas.fija_cursor(1, lineas.columna());
    // Sorting counts as an edit: rows are sent for reception in grid order. The upper grid and
    // mostrado_ keep the order in which they were loaded.
    marca_modificado();
}

// --- Showing --------------------------------------------------------------------------------------

void frmRecibirPedidos::limpia_todo() {
    // Wipes the number fields too, so a caller that wants to show a number must write it
    // afterwards, as carga_pedido does. Whether those fields are enabled is left to the callers.
    for (QLineEdit* c : campos()) c->clear();
    etiMoneda_->clear();
    gridPedido_->clearContents();
    gridPedido_->setRowCount(1);
    gridArticulos_->lineas().limpia();
    gridBases_->clearContents();
    gridBases_->setRowCount(1);
    for (QLabel* l : importes_) l->clear();
    ui_->btnArtBuscar->setEnabled(false);
    // Back to "no order": condiciones_proveedor then answers for an empty supplier code, and no
    // lines of an earlier order can travel with the next reception.
    proveedor_ = 0;
    mostrado_.clear();
}

void frmRecibirPedidos::carga_pedido(const QString& numero) {
    // Covers the clearing, the rewriting of the number and the read, including a read that throws,
    // since the error is caught before the flag is lowered.
    cargando_ = true;
    limpia_todo();
    serie_->setText(numero.left(2));
    contador_->setText(numero.mid(2));
    std::optional<PedidoRecepcion> p;
    try {
        p = lee_pedido_recepcion(a_largo(numero));
    } catch (const std::exception& e) {
        muestra_error(e);
    }
    cargando_ = false;
    // No order or a failed read: the number stays visible over an otherwise empty window.
    if (!p) return;
    // A copy of the lines as read, untouched by later edits; btnRecibir_Click sends it next to the
    // edited rows.
    mostrado_ = p->lineas;
    moneda_ = p->moneda;
    proveedor_ = a_largo(descripcion_codigo(TablaPedidos, p->numero, QStringLiteral("Proveedor")));
    descuento_pp_->setText(p->descuento_pp);
    gastos_->setText(p->gastos);
    portes_->setText(p->portes);
    // An order without lines shows its discount, expenses and carriage, but the currency label,
    // grids and totals stay empty.
    if (p->lineas.empty()) return;
    etiMoneda_->setText(p->moneda == 1 ? QStringLiteral("Pesetas") : QStringLiteral("Euros"));

    const int n = static_cast<int>(p->lineas.size());
    gridPedido_->setRowCount(n);
    ModeloLineas& m = gridArticulos_->modelo();
    m.fija_repintado(false);
    m.fija_filas(n + 1);
    const QColor blanco(Qt::white);
    const QColor ventana = color_rgb(estado().ColorVentana);
    for (int i = 0; i < n; ++i) {
        const LineaPedidoRecepcion& l = p->lineas[static_cast<std::size_t>(i)];
        // Both grids take the same alternating colour per line, so an ordered line and its row to
        // receive can be matched by eye until the rows are sorted.
        const QColor color = i % 2 == 0 ? blanco : ventana;
        const QString textos[] = {l.articulo,
                                  l.descripcion,
                                  l.coste,
                                  formatea(l.pedida, formato::Cantidades),
                                  formatea(l.servida, formato::Cantidades),
                                  formatea(l.pendiente, formato::Cantidades),
                                  l.precio};
        for (int c = 0; c < 7; ++c)
            celda_lista(gridPedido_, i, c, textos[c], c <= 1 ? Qt::AlignLeft : Qt::AlignRight, color);
        const int f = i + 1;
        m.fija_texto(f, col::Articulo, l.articulo);
        m.fija_texto(f, col::Descripcion, l.descripcion);
        m.fija_texto(f, col::Coste, l.coste);
        m.fija_texto(f, col::Lote, l.lote);
        m.fija_texto(f, col::Caducidad, l.caducidad);
        // The editable quantity starts from a_recibir, while the upper grid shows pendiente; they
        // are separate values of the line that was read.
        m.fija_texto(f, col::Cantidad, formatea(l.a_recibir, formato::Cantidades));
        m.fija_texto(f, col::Precio, l.precio);
        m.fija_texto(f, col::Descuento, l.descuento);
        m.fija_texto(f, col::IVA, l.iva);
        m.fija_texto(f, col::RE, l.re);
        m.fija_texto(f, ColObra, l.obra);
        m.fija_color_fila(f, color);
    }
    m.fija_repintado(true);
    gridArticulos_->lineas().fija_cursor(1, col::Articulo);
    // Must follow the header amounts and all the rows, since the totals depend on both; its signal
    // then fills in the labels and the tax bases.
    gridArticulos_->lineas().calcula_totales();
}

void frmRecibirPedidos::muestra_totales() {
    const TotalesPantalla& t = gridArticulos_->lineas().totales();
    // The labels are numbered from 1 and the array from 0: importes_[0] takes label 1 and
    // importes_[7] takes label 8.
    for (std::size_t i = 0; i < importes_.size(); ++i) importes_[i]->setText(t.etiqueta(static_cast<int>(i) + 1));
    gridArticulos_->muestra_bases(gridBases_);
}

// --- Commands -------------------------------------------------------------------------------------

void frmRecibirPedidos::guardar() {
    MsgBox(QStringLiteral("En esta ventana no se guarda nada hasta pulsar \"Recibir Pedido\"."), Botones::Aceptar,
           Icono::Informacion, windowTitle());
}

void frmRecibirPedidos::cancelar() {
    // With nothing edited this does nothing, so an order that was only loaded stays on the screen.
    if (!modificando_) return;
    modificando_ = false;
    limpia_todo();
    serie_->setEnabled(true);
    contador_->setEnabled(true);
    // Without any order there is nothing to receive: the editing controls stay off.
    if (!hay_registros_) {
        // Has to come after the number fields are enabled above, or they would end up enabled
        // again.
        for (QLineEdit* c : campos()) c->setEnabled(false);
        for (QWidget* w : std::initializer_list<QWidget*>{gridArticulos_, gridBases_, ui_->btnBuscar, ui_->btnArtNuevo,
                                                         ui_->btnArtEliminar})
            w->setEnabled(false);
    }
}

void frmRecibirPedidos::salir() {
    close();
}

void frmRecibirPedidos::btnRecibir_Click() {
    // Checked before anything else, so a user without permission is never asked for a number.
    if (!permiso_usuario(estado().UsuarioActual, QStringLiteral("C82"))) {
        muestra_sin_permiso();
        return;
    }
    LineasDocumento& lineas = gridArticulos_->lineas();
    // Leaves a cell still being edited before the rows are read below.
    if (lineas.editor().visible) lineas.foco_fuera();
    const QString pedido = numero_pedido_texto(serie_->text(), contador_->text());
    const DestinoRecepcion* d = destino_recepcion(comRecibir_->currentText());
    if (contador_->text().trimmed().isEmpty() || !d) return;
    try {
        // The order is looked up again because time may have passed since it was loaded; if it is
        // gone, nothing is sent.
        if (!existe_registro(TablaPedidos, a_largo(pedido))) return;
        // Suggests the next counter of the destination's document type in the order's own series;
        // the number used is the one the dialog returns.
        const QString propuesto = ServicioDocumentos::contador_nuevo(
            base_datos_empresa(), ServicioDocumentos::clase(d->tipo), a_largo(serie_->text()));
        const QString numero = pedir_serie_numero(QStringLiteral("Introduzca la serie y el número del nuevo ") + d->entrada,
                                                  d->tipo, serie_->text(), propuesto);
        // An empty answer abandons the reception with the edited lines still in place.
        if (numero.isEmpty()) return;
        Recepcion r;
        r.pedido = a_largo(pedido);
        r.entrada = d->entrada;
        r.numero_texto = numero;
        r.descuento_pp = descuento_pp_->text();
        r.gastos = gastos_->text();
        r.portes = portes_->text();
        const ModeloLineas& m = gridArticulos_->modelo();
        // Rows are taken as the texts on the screen, from row 1 on and in their current order,
        // sorted or not.
        for (int f = 1; f < m.filas(); ++f) {
            LineaRecepcion l{m.texto(f, col::Articulo), m.texto(f, col::Descripcion), m.texto(f, col::Coste),
                             m.texto(f, col::Lote),     m.texto(f, col::Caducidad),   m.texto(f, col::Cantidad),
                             m.texto(f, col::Precio),   m.texto(f, col::Descuento),   m.texto(f, col::IVA),
                             m.texto(f, col::RE),       m.texto(f, ColObra)};
            // A row left empty is no line.
            if (l.articulo.trimmed().isEmpty() && l.descripcion.trimmed().isEmpty()) continue;
            r.lineas.push_back(l);
        }
        r.mostrado = mostrado_;
        ResultadoDocumento rechazo;
        switch (recibir_pedido(r, &rechazo)) {
        case ResultadoRecepcion::SinPedido:
            return;
        case ResultadoRecepcion::NumeroExiste:
        case ResultadoRecepcion::Rechazada:
            // Nothing was written: the service's own words, and the order stays on the screen.
            if (!rechazo.texto.isEmpty()) MsgBox(rechazo.texto, Botones::Aceptar, Icono::Informacion, windowTitle());
            return;
        case ResultadoRecepcion::Hecha:
            break;
        }
        // The reception is complete at this point, so the window is emptied and unlocked before
        // the question; either answer leaves it ready for the next order.
        limpia_todo();
        serie_->setEnabled(true);
        contador_->setEnabled(true);
        contador_->setFocus();
        const Respuesta resp = MsgBox(texto_fin_recepcion(*d, numero), Botones::SiNo, Icono::Pregunta,
                                      QStringLiteral("Nuevo Documento"));
        // The number is passed without its leading zeros: "0300012" is opened as "300012".
        if (resp == Respuesta::Si)
            abrir_formulario(d->ventana, QString::number(a_largo(numero)), d->tipo, QString(), true);
    } catch (const std::exception& e) {
        muestra_error(e);
    }
}

// --- Keys -----------------------------------------------------------------------------------------

bool frmRecibirPedidos::eventFilter(QObject* o, QEvent* e) {
    if (e->type() == QEvent::KeyPress) {
        auto* k = static_cast<QKeyEvent*>(e);
        const bool intro = k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter;
        // Carriage ends the header fields, so Enter asks a question here instead of moving on.
        // This test must stay ahead of the general Enter handling below, which would otherwise
        // take the key.
        if (o == portes_ && intro) {
            if (modificando_ &&
                MsgBox(QStringLiteral("¿Guardar los datos del Pedido a Proveedores actual?"), Botones::SiNo,
                       Icono::Pregunta, windowTitle()) == Respuesta::Si)
                guardar();
            return true;
        }
        if (o == serie_ && k->key() == Qt::Key_Escape) {
            cancelar();
            return true;
        }
        // Only keys that produce a printable character are filtered; Backspace, Tab and the arrows
        // pass through to the field.
        if ((o == descuento_pp_ || o == gastos_ || o == portes_) && !k->text().isEmpty() &&
            k->text().at(0).isPrint()) {
            auto* c = static_cast<QLineEdit*>(o);
            const int tecla = k->text().at(0).unicode();
            // The filter also receives the text typed so far. Zero rejects the key, the same code
            // lets it through, and a different code replaces it.
            const int filtrada = tecla_numerica(tecla, true, c->text());
            if (filtrada == 0) return true;
            if (filtrada != tecla) {
                // The replacement is inserted by hand and the original key swallowed, or both
                // characters would end up in the field.
                c->insert(QString(QChar(filtrada)));
                return true;
            }
        }
        if (o == contador_ && k->key() == Qt::Key_F4) {
            busca_pedido();
            return true;
        }
        // Enter works like Tab. Moving the focus also makes the field being left emit
        // editingFinished, which is how Enter in the counter loads the order.
        if (intro) {
            focusNextChild();
            return true;
        }
        // Esc cancels from the series field only.
        if (k->key() == Qt::Key_Escape) return true;
    }
    return QWidget::eventFilter(o, e);
}

void registra_ventana_recibir_pedidos() {
    // The factory returns a window without a parent; it is freed when closed, through the
    // attribute set in the constructor.
    registra_ventana(QStringLiteral("frmRecibirPedidos"), [] { return new frmRecibirPedidos; });
}

}  // namespace tarnex
