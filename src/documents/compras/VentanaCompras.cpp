/*
 * Runs the window of a purchase document: it builds the form, shows a stored document, prepares a
 * new one and gathers the screen back into a Documento. carga() comes first, because it sets
 * compras_, palabras_, clase_ and perfil_, which the later steps read. mostrar() fills header and
 * lines with mostrando_ raised, so that filling a field does not count as a user's change, and
 * keeps the document in mostrado_; documento() starts from that copy and lays the screen's values
 * over it. The supplier's terms are held in tabla_descuento_ and impuestos_, and
 * proveedor_copiado_ remembers the code they belong to, so they are copied again when that code
 * changes.
 */
#include "documents/compras/VentanaCompras.h"

#include "core/base/ErrorTarnex.h"
#include "core/base/EstadoPrograma.h"
#include "core/base/Mensajes.h"
#include "core/base/Reloj.h"
#include "core/config/Configuracion.h"
#include "core/data/BaseDatos.h"
#include "core/data/BusquedasClave.h"
#include "core/data/ModBasedatos.h"
#include "core/data/NumeracionDocumentos.h"
#include "core/data/PermisosUsuario.h"
#include "core/data/modLog.h"
#include "core/text/Formato.h"
#include "core/text/MensajesEstandar.h"
#include "core/widgets/CamposTexto.h"
#include "core/widgets/CompruebaCodigo.h"
#include "core/widgets/RegistroVentanas.h"
#include "core/widgets/RutinasVentanas.h"
#include "documents/compras/CabeceraCompras.h"
#include "documents/servicio/ServicioDocumentos.h"
#include "documents/lineas/RejillaLineas.h"
#include "documents/ventana/FiltroCabecera.h"
#include "documents/ventana/PiezasDocumento.h"
#include "ui/controls/ACPRibbon.h"
#include "ui/controls/ModeloListaPaginada.h"
#include "ui/controls/ventana/ListaPaginada.h"
#include "ui/controls/NombresIndexados.h"
#include "ui/controls/RutinasMantenimiento.h"
#include "ui_FichaCompras.h"

#include <QApplication>
#include <QComboBox>
#include <QGridLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QToolButton>

namespace tarnex {

namespace {

const QString kOpciones = QStringLiteral("Opciones");

// Joins the texts before converting them, so the counter must keep its leading zeros: "24" and
// "00003" give 2400003, while "24" and "3" would give 243. pone_numero() does the reverse.
qint32 numero_de(const QString& serie, const QString& contador) {
    return a_largo(serie + contador);
}

}  // namespace

// The invoice class is asked first and the delivery note class is a fallback, so a field found in
// both takes the invoice's index and one found just in delivery notes still gets its own. The
// result is -1 when neither class has the field.
int indice_compras(Campo campo) {
    const CampoTabla* f = def_campo(*clase_documento(documentos::FacturasCompra), campo);
    if (!f) f = def_campo(*clase_documento(documentos::AlbaranesCompra), campo);
    return f ? f->indice : -1;
}

// The header's fields, with their label numbers, captions and input marks. The series carries "/"
// as its caption because that label stands between the two halves of the number;
// pregunta_eliminar() prints it as the separator. The caption passed in su_numero is replaced in
// carga() by the one of the document's kind.
std::vector<DefCampoCompras> campos_compras(const char* su_numero) {
    using C = DefCampoCompras;
    const auto i = indice_compras;
    return {
        {IndiceSerie, 24, "/", C::Entero},
        {IndiceContador, 0, "Número:", C::Entero},
        {i(Campo::Fecha), 1, "Fecha:"},
        {i(Campo::Tercero), 4, "Proveedor:", C::Entero},
        {i(Campo::SuNumero), 3, su_numero},
        {i(Campo::Observaciones), 22, "Obser.:"},
        {i(Campo::FormaPago), 6, "Forma Pago:", C::Entero},
        {i(Campo::Transportista), 9, "Transportista:"},
        {i(Campo::Retencion), 29, "% Retención:", C::Decimal},
        {i(Campo::DescuentoPP), -1, "% Dto. P. Pago:", C::Decimal},
        {i(Campo::Gastos), 15, "Gastos:", C::Decimal},
        {i(Campo::Portes), 18, "Portes:", C::Decimal | C::Ultimo},
        {i(Campo::EntregaCuenta), 30, "Entrega a Cuenta:", C::Decimal | C::Ultimo},
    };
}

VentanaCompras::VentanaCompras(std::vector<DefCampoCompras> campos, QWidget* parent)
    : VentanaLineasDocumento(parent), campos_(std::move(campos)) {
    // Takes the member and not the parameter, which the move in the initializer list has left
    // without its contents.
    toma_campos(campos_);
    // Purchases have their own rights: add and copies, change, delete.
    permisos_.alta = QStringLiteral("C82");
    permisos_.modificacion = QStringLiteral("C83");
    permisos_.baja = QStringLiteral("C84");
}

VentanaCompras::~VentanaCompras() = default;

// --- Load -----------------------------------------------------------------------------------------

PerfilLineas VentanaCompras::perfil_lineas() const {
    PerfilLineas p = PerfilLineas::compras(NombreDocumento);
    return p;
}

void VentanaCompras::carga() {
    if (cargada_) return;
    // Raised before the checks, so a load that fails is not tried again by a second call;
    // CargaCorrecta tells the failure.
    cargada_ = true;
    const ClaseDocumento* c = clase_documento(NombreDocumento);
    if (!c || !c->es_compra() || !acepta_tipo(NombreDocumento)) {
        CargaCorrecta = false;
        muestra_error(ErrorTarnex(errores::ArgumentoNoValido,
                                  QStringLiteral("Tipo de documento no válido: %1").arg(NombreDocumento)));
        return;
    }
    // Both are obtained before clase_ is set. If either throws, clase_ stays as it was, and texts
    // such as sustantivo() or articulo_definido(), which test it, can still be asked for.
    try {
        compras_ = std::make_unique<DocumentosCompras>(NombreDocumento);
        palabras_ = tarnex::palabras_compra(NombreDocumento);
    } catch (...) {
        CargaCorrecta = false;
        muestra_error();
        return;
    }
    clase_ = c;
    perfil_ = perfil_lineas();
    setWindowTitle(NombreDocumento);
    construye();
    // Cut to the screen before it is shown, not when its frame comes.
    resize(tamano_en_pantalla(this, QSize(1300, 900)));
    pon_portes_y_monedas();
    // The supplier's own number is captioned by the kind.
    etiqueta_campo(indice_compras(Campo::SuNumero))->setText(palabras_.rotulo_su_numero);
    // The accessible name drops the colon, which belongs to the caption on screen and not to the
    // field's name.
    campo(Campo::SuNumero)->setAccessibleName(QString(palabras_.rotulo_su_numero).remove(QLatin1Char(':')));
    configura();
    tab_solo_en_editables();
    ajusta_formulario();
    // A false result ends the load here: no ribbon is built, tras_cargar() does not run and
    // nothing is shown.
    if (!carga_inicial(tabla_cabecera())) return;
    // Purchase windows keep the record windows' F10 (cancel) and F8 (exit): their fields have no
    // use for them.
    TeclasRegistro teclas;
    teclas.pestanas = true;
    VentanaRegistro::construye_ribbon(grupos_registro(), botones_registro(botones_propios()), teclas);
    tras_cargar();
    if (FicheroMDB.isEmpty()) mostrar();
}

void VentanaCompras::ajusta_formulario() {
    // The layouts give the extra height to the lines and the list; 1700 units of the design are
    // about 113 pixels, 200 about 13.
    auto* principal = qobject_cast<QWidget*>(estado().FormularioPrincipal.data());
    if (!principal) return;
    // The room left below this window inside the main one. The window grows but does not shrink:
    // with a main window of 1100 and this one of 900, 1100 - 900 - 113 = 87 is added; with 1020
    // the 7 left over are under the threshold and the height stays.
    const int extra = principal->height() - height() - 113;
    if (extra > 13) resize(width(), height() + extra);
}

// --- Layout ---------------------------------------------------------------------------------------

void VentanaCompras::construye() {
    construye_ficha();
    termina_ficha(nullptr);
}

// Split from termina_ficha() so that work can be done on the mounted form between the two halves.
// The returned reference belongs to ficha_ and lives as long as it does.
Ui::FichaCompras& VentanaCompras::construye_ficha() {
    ficha_ = std::make_unique<Ui::FichaCompras>();
    monta_ficha(*ficha_);
    gridBases = ficha_->gridBases;
    return *ficha_;
}

void VentanaCompras::termina_ficha(QWidget* propios) {
    QWidget* p = pagina_ficha();
    // The caller gives up propios: it is destroyed with its children, before toma_controles() goes
    // over the page. construye() passes null, on which delete does nothing.
    delete propios;
    toma_controles(p);
    pestanas_compactas(tabFichero);
    configura_bases_documento(gridBases, *gridArticulos);
    // The totals keep a field's row height: the band never gives way.
    if (auto* totales = ficha_->rejillaTotales)
        for (int fila = 0; fila < totales->rowCount(); ++fila)
            totales->setRowMinimumHeight(fila, campo(Campo::DescuentoPP)->sizeHint().height());
    // Amounts are named by the caption beside them.
    const std::pair<int, const char*> nombres[] = {{1, "Suma Bruto"}, {2, "Dtos. Lineales"}, {3, "Dto. P. Pago"},
                                                    {4, "Suma Neto"},  {5, "Suma Bases"},     {6, "Suma Impuesto 1"},
                                                    {7, "Suma Impuesto 2"}, {8, "TOTAL"},     {13, "Retención"}};
    // A number without a label on the form gives null and is skipped.
    for (const auto& [i, n] : nombres)
        if (QLabel* l = importe(i)) l->setAccessibleName(QString::fromUtf8(n));

    connect(btnArtNuevo, &QPushButton::clicked, this, [this] { gridArticulos->lineas().btnArtNuevo_Click(); });
    connect(btnArtEliminar, &QPushButton::clicked, this, [this] { gridArticulos->lineas().btnArtEliminar_Click(); });
    connect(btnArtBuscar, &QPushButton::clicked, this, [this] { gridArticulos->lineas().btnArtBuscar_Click(); });
    connect(btnArtPartida, &QPushButton::clicked, this, [this] { gridArticulos->lineas().btnArtPartida_Click(); });
    // activated comes from the user's choice and not from setCurrentIndex(), so mostrar() and
    // sale_de_proveedor() can set the box without marking the document as changed.
    connect(comPortes, qOverload<int>(&QComboBox::activated), this, [this] { enter_modificado_por_control(); });
    connect(tabFichero, &QTabWidget::currentChanged, this, [this](int t) {
        QWidget* w = foco_pestana(t);
        // A disabled field is passed over, and a page for which foco_pestana() gives null leaves
        // the focus where it is.
        if (w && w->isEnabled()) w->setFocus();
    });
}

QWidget* VentanaCompras::foco_pestana(int pestana) const {
    return pestana == 0 ? campo(Campo::FormaPago) : nullptr;
}

// --- State ----------------------------------------------------------------------------------------

QString VentanaCompras::sustantivo() const { return clase_ ? clase_->palabras.singular : QString(); }

QString VentanaCompras::mensaje_no_activa() const {
    return QStringLiteral("No existe ninguna ") + sustantivo() + QStringLiteral(" activa.\nDebe de guardar la ") +
           sustantivo() + QStringLiteral(" que se está creando.");
}

QString VentanaCompras::articulo_definido() const {
    // "el " or "la ", as the kind's words say.
    return clase_ ? clase_->palabras.el : VentanaDocumento::articulo_definido();
}


QString VentanaCompras::pregunta_modificaciones() const {
    return clase_ ? clase_->mensaje_modificado() : VentanaDocumento::pregunta_modificaciones();
}

qint32 VentanaCompras::numero_en_pantalla() const {
    return numero_de(campo(IndiceSerie)->text(), campo(IndiceContador)->text());
}

// Text form of the number, which keeps the zeros that numero_en_pantalla() loses: "05" and "00012"
// are "0500012" here and 500012 there.
QString VentanaCompras::codigo_en_pantalla() const {
    return campo(IndiceSerie)->text() + campo(IndiceContador)->text();
}

// Read-only wins: unlocking the number in a read-only window leaves both fields disabled.
void VentanaCompras::bloquea_numero(bool bloquear) {
    campo(IndiceSerie)->setEnabled(!bloquear && !SoloLectura);
    campo(IndiceContador)->setEnabled(!bloquear && !SoloLectura);
}

// Does nothing while a document is being shown, since the fields are then filled by the program.
// Also notes that the lines have changed, which enter_modificado_por_control() does not.
void VentanaCompras::marca_modificado() {
    if (mostrando_ || SoloLectura) return;
    lineas_cambiadas_ = true;
    VentanaDocumento::marca_modificado();
}

void VentanaCompras::marca_edicion() {
    if (mostrando_ || SoloLectura) return;
    // Noted before the return below, so that an edit of the lines counts even when the document is
    // already being changed or created.
    lineas_cambiadas_ = true;
    if (Modificado || Creando) return;
    Modificado = true;
    botones_ribbon_modo(ACPRibbon1, 2, true);
}

void VentanaCompras::enter_modificado_por_control() {
    // Calls the base version by name to go round this class's override, which would also set
    // lineas_cambiadas_: a change of carriage leaves the lines as they were.
    if (!mostrando_ && !SoloLectura) VentanaDocumento::marca_modificado();
}

// The code is the one in the header now, but the discount table and taxes are those last copied.
// While a new code is being typed they still belong to the previous supplier, until
// sale_de_proveedor() runs.
CondicionesProveedor VentanaCompras::condiciones_proveedor() const {
    CondicionesProveedor c;
    c.proveedor = a_largo(campo_cabecera(indice_compras(Campo::Tercero)));
    c.tabla_descuento = tabla_descuento_;
    c.impuestos = impuestos_;
    return c;
}

QString VentanaCompras::mensaje_guardar() const {
    return clase_ ? clase_->mensaje_guardar() : QString();
}

void VentanaCompras::tras_totales(const TotalesPantalla& t) {
    muestra_importes(t, 1);
    // A stored document shows its stored payments, put in after the lines.
    if (!mostrando_) cambian_condiciones();
}

void VentanaCompras::foco_descuento_pp() { campo(Campo::DescuentoPP)->setFocus(); }
void VentanaCompras::limpia_todo() {
    // The earlier value is put back instead of false because prepara_alta() calls this with
    // mostrando_ already raised and goes on filling fields afterwards.
    const bool antes = mostrando_;
    mostrando_ = true;
    limpia_cabecera_y_lineas();
    lineas_cambiadas_ = false;
    limpia_propio();
    mostrando_ = antes;
}

void VentanaCompras::habilita_todo(bool activo) {
    habilita_cabecera_y_lineas(activo);
    btnArtPartida->setEnabled(activo);
    habilita_propio(activo);
}

// --- Show -----------------------------------------------------------------------------------------

void VentanaCompras::pone_numero(qint32 numero) {
    // Zeros on the left make the two cuts meet: 2400003 gives "24" and "00003", and 500012 becomes
    // "0500012", so "05" and "00012". The number must fit in seven digits, or the digits between
    // the cuts would be dropped.
    const QString n = QStringLiteral("%1").arg(numero, 7, 10, QLatin1Char('0'));
    campo(IndiceSerie)->setText(n.left(2));
    campo(IndiceContador)->setText(n.right(5));
}

QString VentanaCompras::lee_codigo(const QString& tabla, qint32 codigo, const QString& columna) const {
    // Reads through the document's own cursor, so that names come from the file the document is
    // in. cursor() is not const, hence the cast in a method that changes no member itself.
    return nombre_en_documento(const_cast<VentanaCompras*>(this)->cursor(), tabla, QStringLiteral("Codigo"), codigo,
                               columna);
}

std::optional<DocumentoCompraMostrado> VentanaCompras::lee_documento(qint32 numero) {
    std::optional<DocCompraLeido> leido =
        compras_->lee(cursor().bd(), numero, cursor().en_otra_base() ? FicheroMDB : QString());
    if (!leido) return std::nullopt;
    // Must come before the return, which moves the document out of leido; the rows are worked out
    // from the complete reading.
    FilasCompra filas = filas_compra(*leido);
    return DocumentoCompraMostrado{std::move(leido->documento), std::move(filas.filas), std::move(filas.pronto_pago)};
}

QString VentanaCompras::texto_mostrado(const Documento& d, const CampoTabla& f) const {
    // Amounts depend on moneda_, so mostrar() sets it before asking for the texts; otherwise they
    // would take the format of the document shown before.
    const QVariant v = d.valor(f.campo);
    switch (f.conversion) {
        case ConversionCampo::Simple:
            // Rates at the discount decimals, amounts at those of the document's currency.
            if (f.campo == Campo::Retencion || f.campo == Campo::DescuentoPP) return formatea(v, formato::Descuento);
            return formatea(v, moneda_ == 1 ? formato::Pesetas : formato::Euros);
        case ConversionCampo::Fecha: return formatea(v);
        default: return texto_de_valor(v, f.conversion);
    }
}

void VentanaCompras::mostrar() {
    if (!preparada()) return;
    // Covers the early return as well: mostrando_ is raised for the whole of the filling and falls
    // when the method is left.
    const Mostrando fin(mostrando_);
    std::optional<DocumentoCompraMostrado> doc = documento_a_mostrar([this](qint32 numero) { return lee_documento(numero); });
    if (!doc) return;
    const Documento& d = doc->documento;
    // A currency other than 1 counts as 2. Set ahead of the field loop because texto_mostrado()
    // picks the number format by it.
    moneda_ = static_cast<qint16>(d.moneda == 1 ? 1 : 2);
    pone_numero(d.numero);
    nombre(1)->setText(texto_moneda());
    // Goes by the class's fields, and those without a control in this window are skipped. They are
    // not lost on saving, because documento() starts from mostrado_.
    for (const CampoTabla& f : campos_documento(*clase_))
        if (QLineEdit* e = campo(f.indice))
            // The credited invoice is shown as "24/00003", as a client's credit shows its own.
            e->setText(f.campo != Campo::Rectificada ? texto_mostrado(d, f)
                       : d.rectificada == 0         ? QString()
                                                    : texto_serie(d.rectificada) + QLatin1Char('/') + texto_contador(d.rectificada));
    // Entry 0 is carriage owed and 1 carriage paid; documento() reads the box back the same way.
    comPortes->setCurrentIndex(d.portes_debidos ? 0 : 1);
    // Names come from the file the document is in.
    const auto nombre_codigo = [&](int i, const char* tabla, const char* columna) {
        const QString t = campo(i)->text();
        if (!t.isEmpty())
            nombre(i)->setText(lee_codigo(QString::fromUtf8(tabla), a_largo(t), QString::fromUtf8(columna)));
    };
    nombre_codigo(indice_compras(Campo::Tercero), "Proveedores", "Razon Social");
    nombre_codigo(indice_compras(Campo::FormaPago), "Formas de Pago", "Nombre");
    muestra_cabecera(d);
    mostrado_ = d;
    // Records the stored code as already copied, so that passing through the supplier field of a
    // shown document does not replace its payment method, discount and carriage with the
    // supplier's current ones.
    proveedor_copiado_ = campo(Campo::Tercero)->text();
    try {
        const qint32 proveedor = a_largo(proveedor_copiado_);
        const QString tabla = lee_codigo(QStringLiteral("Proveedores"), proveedor, QStringLiteral("Tabla Descuento"));
        const QString imp = lee_codigo(QStringLiteral("Proveedores"), proveedor, QStringLiteral("Impuestos"));
        // Both texts are read before either member is set, so a failed reading leaves the earlier
        // pair whole. A supplier that does not exist gives table 0 and taxes "I"; an existing one
        // without a tax text also gets "I".
        const bool existe = tabla != marca_no_existe();
        tabla_descuento_ = existe ? a_largo(tabla) : 0;
        impuestos_ = existe && !imp.isEmpty() ? imp : QStringLiteral("I");
    } catch (const std::exception&) {
        // A supplier that cannot be read keeps the terms set so far; the document still shows.
    }

    pronto_pago_ = doc->pronto_pago;
    pinta_filas_documento(*gridArticulos, doc->filas, color_alterno(this));
    tras_mostrar_lineas(*doc);
    fin_mostrar();
}

// --- Save, new, delete ----------------------------------------------------------------------------

void VentanaCompras::toma_edicion() {
    // Leaves an open cell editor through the same step as losing the focus; with no editor open
    // there is nothing to take in.
    if (gridArticulos->lineas().editor().visible) gridArticulos->lineas().foco_fuera();
}

bool VentanaCompras::faltan_obligatorios(bool nuevo) {
    const QString t = windowTitle();
    // The number's caption names both of its fields.
    QLabel* numero = etiqueta_campo(IndiceContador);
    // True means that something is missing. The evaluation stops at the first empty field, so they
    // are asked for one at a time: the number first, and just for a new document, then date and
    // supplier.
    if (nuevo && (campo_obligatorio(campo(IndiceSerie), numero, t) || campo_obligatorio(campo(IndiceContador), numero, t)))
        return true;
    return campo_obligatorio(campo(Campo::Fecha), etiqueta_campo(indice_compras(Campo::Fecha)), t) ||
           campo_obligatorio(campo(Campo::Tercero), etiqueta_campo(indice_compras(Campo::Tercero)), t);
}

void VentanaCompras::propone_numero() {
    try {
        campo(IndiceContador)->setText(compras_->siguiente_contador(campo(IndiceSerie)->text()));
    } catch (...) {
        muestra_error();
    }
    // Reached after an error too: the counter then keeps its text and the user can try another
    // series.
    campo(IndiceSerie)->setFocus();
}

void VentanaCompras::registra(const QString& accion, qint32 numero) {
    escribe_log(accion, sustantivo(), QStringLiteral("N. ") + QStringLiteral("%1").arg(numero, 7, 10, QLatin1Char('0')));
}

// These columns must stay in the order of the titles in carga_lista(): number, date, supplier,
// supplier's own number.
QStringList VentanaCompras::fila_lista() const {
    return {codigo_en_pantalla(), campo(Campo::Fecha)->text(),
            campo(Campo::Tercero)->text() + QStringLiteral(". ") + nombre(indice_compras(Campo::Tercero))->text(),
            campo(Campo::SuNumero)->text()};
}

void VentanaCompras::prepara_alta() {
    // Read before limpia_todo() empties the field, so a new document goes on in the series on
    // screen. With none there, the default series is taken, and failing that the year's last two
    // digits: 2024 gives "24".
    QString serie = campo(IndiceSerie)->text();
    if (serie.isEmpty()) serie = serie_por_defecto();
    if (serie.isEmpty()) serie = hoy().toString(QStringLiteral("yyyy")).right(2);
    // Raised for the clearing and the filling, so a form just prepared does not count as modified.
    mostrando_ = true;
    limpia_todo();
    campo(IndiceSerie)->setText(serie);
    try {
        // If this fails the error is shown and the form is still prepared, with the counter left
        // blank for the user to fill in.
        campo(IndiceContador)->setText(compras_->siguiente_contador(serie));
    } catch (...) {
        muestra_error();
    }
    campo(Campo::Fecha)->setText(formatea(hoy()));
    moneda_ = estado().MonedaPrincipal == 1 ? 1 : 2;
    nombre(1)->setText(texto_moneda());
    tabFichero->setCurrentIndex(0);
    // The same starting terms as sin_proveedor(), in force until a supplier is entered.
    tabla_descuento_ = 1;
    impuestos_ = QStringLiteral("I");
    // With no code remembered, the first supplier entered differs from it and sale_de_proveedor()
    // copies its terms.
    proveedor_copiado_.clear();
    alta_propia();
    mostrando_ = false;
    // With this option at "Si" the proposed number is taken as it is and typing starts at the
    // supplier; otherwise it starts at the series.
    if (GetSetting(kOpciones, QStringLiteral("chkReciclaje")) == QLatin1String("Si"))
        campo(Campo::Tercero)->setFocus();
    else
        campo(IndiceSerie)->setFocus();
}

QString VentanaCompras::pregunta_eliminar() const {
    return QStringLiteral("Confirma la eliminación  ") + clase_->palabras.del + sustantivo() + QStringLiteral("\n nº ") +
           campo(IndiceSerie)->text() + etiqueta_campo(IndiceSerie)->text() + campo(IndiceContador)->text() +
           QStringLiteral(" de fecha ") + campo(Campo::Fecha)->text();
}

std::vector<LineaCompra> VentanaCompras::lineas_en_pantalla() const {
    const ModeloLineas& m = gridArticulos->modelo();
    std::vector<std::pair<QStringList, QString>> filas;
    filas.reserve(static_cast<std::size_t>(m.filas()));
    // Row 0 holds no document line, so reading starts at 1. Each row travels with its mark, which
    // lineas_de_filas() needs beside the texts.
    for (int r = 1; r < m.filas(); ++r) filas.emplace_back(m.fila(r), m.marca(r));
    return lineas_de_filas(filas);
}

Documento VentanaCompras::documento(bool nuevo) const {
    // A change starts from the document shown, so values without a control here are kept; a new
    // one, or a mostrado_ of another class, starts blank. The copy also brings the stored
    // payments, which are cleared further down.
    Documento d = nuevo || mostrado_.clase != clase_ ? Documento(*clase_) : mostrado_;
    d.numero = numero_en_pantalla();
    for (const CampoTabla& f : campos_documento(*clase_))
        if (const QLineEdit* e = campo(f.indice))
            d.fija(f.campo, convierte_campo(f.campo == Campo::Rectificada ? QString(e->text()).remove(QLatin1Char('/')) : e->text(),
                                            f.conversion));
    d.portes_debidos = comPortes->currentIndex() == 0;
    d.lineas = lineas_en_pantalla();
    // The window stores the plan it showed, even an empty one.
    d.vencimientos.clear();
    d.planificar_vencimientos = false;
    return d;
}

// Gives null for a field that is not in campos_, so callers ask for fields that the window is
// known to have.
QLabel* VentanaCompras::etiqueta_campo(int indice) const {
    for (const DefCampoCompras& c : campos_)
        if (c.indice == indice) return etiqueta(c.etiqueta);
    return nullptr;
}

void VentanaCompras::convierte_a(const ClaseDocumento& destino, qint32 nuevo) {
    const qint32 origen = numero_en_pantalla();
    const ResultadoDocumento r = ServicioDocumentos::convierte(base_datos_empresa(), *clase_, origen, destino, nuevo);
    // A conversion that did not succeed leaves no entry in the log, while the result is announced
    // in both cases. The number logged is that of the source document, not the new one.
    if (r.ok()) registra(QStringLiteral("DUPLICADO"), origen);
    ServicioDocumentos::anuncia_conversion(r, destino);
}

QString VentanaCompras::aviso_etiquetas() const {
    return QStringLiteral("No existe ningun ") + sustantivo() + QStringLiteral(" activa.\nDebe de guardar la ") +
           sustantivo() + QStringLiteral(" que se está creando.");
}

void VentanaCompras::etiquetas() {
    if (!preparada()) return;
    if (Creando) {
        MsgBox(aviso_etiquetas(), Botones::Aceptar, Icono::Informacion, windowTitle());
        return;
    }
    // A true answer stops the printing. The labels window receives the kind and number and not the
    // lines on screen, so changes have to be settled first; for the same reason a document still
    // being created is turned away above.
    if (pregunta_guardar()) return;
    abre_ventana(QStringLiteral("frmImprimirEtiArticulos"),
                 {{QStringLiteral("Tabla"), QStringLiteral("Articulos")},
                  {QStringLiteral("NombreDocumento"), NombreDocumento},
                  {QStringLiteral("NumeroDocumento"), codigo_en_pantalla()}},
                 true);
}

// --- List -----------------------------------------------------------------------------------------

void VentanaCompras::carga_lista() {
    const QStringList titulos{QStringLiteral("Num."), QStringLiteral("Fecha"), QStringLiteral("Proveedor"),
                              palabras_.rotulo_su_numero};
    const std::vector<int> anchos{1000, 1200, 4000, 2500};
    // Tested before cursor() and compras_ are used. The list still gets its titles and widths,
    // with no rows.
    if (!preparada()) {
        llena_lista(titulos, anchos, {}, QString());
        return;
    }
    // The list reads on its own, a page at a time: the record tab's cursor stays where it is.
    pagina_lista(*this, titulos, anchos, cursor().bd(), origen_lista_compras(compras_->tipo()),
                 Creando ? QString() : codigo_en_pantalla());
}

// --- Requests of the opener -----------------------------------------------------------------------

void VentanaCompras::nueva_con_cliente(const QString& /*cliente*/, const QString& /*agente*/) {
    // A purchase has no client or agent, so both arguments are ignored and the supplier comes from
    // ProveedorDocumento; when that is empty the new document stays without one.
    if (ProveedorDocumento.isEmpty()) return;
    campo(Campo::Tercero)->setText(ProveedorDocumento);
    nombre(indice_compras(Campo::Tercero))
        ->setText(descripcion_codigo(QStringLiteral("Proveedores"), a_largo(ProveedorDocumento), QStringLiteral("Razon Social")));
    // Handled as if the user had typed the code and left the field, so the supplier's warnings
    // appear and its terms are copied.
    sale_de_proveedor();
}

QWidget* VentanaCompras::foco_registro() const { return campo(Campo::Fecha); }

// --- Header fields --------------------------------------------------------------------------------

void VentanaCompras::busca_desde_boton(int indice) { busca_codigo(indice); }

void VentanaCompras::busca_codigo(int indice) {
    if (SoloLectura) return;
    // The supplier and the payment method are searched for here; other fields go to
    // buscar_propio().
    if (indice != indice_compras(Campo::Tercero) && indice != indice_compras(Campo::FormaPago)) {
        buscar_propio(indice);
        return;
    }
    if (indice == indice_compras(Campo::Tercero))
        buscar_codigo(campo(indice), nombre(indice), QStringLiteral("Proveedores"), QStringLiteral("Codigo"),
                      QStringLiteral("Razon Social"), false, QStringLiteral("Razon Social"));
    else if (indice == indice_compras(Campo::FormaPago))
        buscar_codigo(campo(indice), nombre(indice), QStringLiteral("Formas de Pago"), QStringLiteral("Codigo"),
                      QStringLiteral("Nombre"), false, QString());
}

QString VentanaCompras::siguiente_contador(qint32 serie) const {
    return compras_->siguiente_contador(QString::number(serie));
}

void VentanaCompras::sin_proveedor() {
    comPortes->setCurrentIndex(0);
    tabla_descuento_ = 1;
    impuestos_ = QStringLiteral("I");
    campo(Campo::DescuentoPP)->setText(QStringLiteral("0"));
    campo(Campo::FormaPago)->clear();
    nombre(indice_compras(Campo::FormaPago))->clear();
    // Last, so that the totals are worked out with the reset discount and taxes.
    gridArticulos->lineas().calcula_totales();
}

// Checks the code and, if it is a new one, brings the supplier's carriage, discount table, taxes,
// prompt payment discount and payment method into the window. These replace what the header had;
// the notices shown on the way inform and do not stop the copy.
void VentanaCompras::sale_de_proveedor() {
    QLineEdit* e = campo(Campo::Tercero);
    comprueba_codigo(e, indice_compras(Campo::Tercero), nombre(indice_compras(Campo::Tercero)), QStringLiteral("Proveedores"),
                     QStringLiteral("Razon Social"), true);
    if (Creando || Modificado) cambian_condiciones();
    // The terms are copied only when the code changed: moving through the field keeps what was
    // typed in the header.
    if (e->text() == proveedor_copiado_) return;
    // Remembered before the lookup, so a code that does not exist resets the terms once and not at
    // each pass through the field.
    proveedor_copiado_ = e->text();
    const DatosProveedorDoc d = datos_proveedor_doc(e->text());
    if (!d.existe) {
        sin_proveedor();
        return;
    }
    const QString titulo = QStringLiteral("Proveedor ") + e->text() + QStringLiteral(". ") + nombre(indice_compras(Campo::Tercero))->text();
    if (!d.aviso.isEmpty()) MsgBox(QStringLiteral("AVISO: ") + d.aviso, Botones::Aceptar, Icono::Informacion, titulo);
    if (d.riesgo_superado) MsgBox(mensaje_riesgo_proveedor(*d.riesgo_superado), Botones::Aceptar, Icono::Informacion, titulo);
    comPortes->setCurrentIndex(d.portes_pagados ? 1 : 0);
    tabla_descuento_ = d.tabla_descuento;
    impuestos_ = d.impuestos;
    campo(Campo::DescuentoPP)->setText(d.descuento_pp);
    campo(Campo::FormaPago)->setText(d.forma_pago);
    nombre(indice_compras(Campo::FormaPago))->setText(d.nombre_forma_pago);
    gridArticulos->lineas().calcula_totales();
    // Repeated because the payment method and discount have been replaced since the call above.
    if (Creando || Modificado) cambian_condiciones();
}

// --- Keys and focus -------------------------------------------------------------------------------

bool VentanaCompras::eventFilter(QObject* objeto, QEvent* evento) {
    const ReglasCabecera reglas{this, btnArtBuscar, [this](int i) { return tiene_marca(i, DefCampoCompras::Entero); },
                                [this](int i) { return tiene_marca(i, DefCampoCompras::Decimal); },
                                [this](int i) { deja_control(i); }};
    // While the search button is not there yet, events go straight to the base class. Afterwards
    // the header's rules come first, and an event they give no answer for also goes on to the
    // base.
    if (btnArtBuscar)
        if (const auto r = filtra_cabecera(reglas, objeto, evento)) return *r;
    return VentanaDocumento::eventFilter(objeto, evento);
}

std::optional<bool> VentanaCompras::tecla_lado(QKeyEvent* e, int i) {
    // Keys of the numeric pad carry their own modifier; it is removed so that the comparison with
    // Ctrl alone still holds.
    const auto m = e->modifiers() & ~Qt::KeypadModifier;
    const bool ctrl = m == Qt::ControlModifier;
    switch (e->key()) {
        case Qt::Key_T:
            if (ctrl) {
                etiquetas();
                return true;
            }
            break;
        case Qt::Key_F4:
            // The successive discounts are given the gross sum and the line discounts, amounts 1
            // and 2 on screen. In a read-only window the key is still taken, without opening
            // anything.
            if (i == indice_compras(Campo::DescuentoPP)) {
                if (!SoloLectura) pide_descuentos_sucesivos(campo(i), importe(1)->text(), importe(2)->text());
                return true;
            }
            if (i == indice_compras(Campo::Tercero) || i == indice_compras(Campo::FormaPago)) {
                if (SoloLectura) return true;
                // The right is asked for here, before the search opens; without it the user is
                // told and the key counts as handled.
                if (!permiso_usuario(estado().UsuarioActual, QStringLiteral("C51"))) {
                    muestra_sin_permiso();
                    return true;
                }
                busca_codigo(i);
                return true;
            }
            return false;
        default: break;
    }
    // No value means that the key is not decided here, unlike the false returned for F4 on a field
    // without a search.
    return std::nullopt;
}

}  // namespace tarnex
