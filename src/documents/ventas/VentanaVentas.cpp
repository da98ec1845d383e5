/*
 * Runs the window shared by the sales documents: building it, showing a stored document, taking an
 * edited one back, and creating, duplicating and listing them. `carga` prepares the window once;
 * `mostrar` fills the controls from what the document service reads, and `documento` goes the
 * other way, building from the controls the document to save. While code fills the controls
 * `mostrando_` is true, so that the filling does not count as an edit by the user. What differs
 * between kinds comes from `logica_ventas()` and from hooks such as `muestra_cabecera` and
 * `completa_documento`. Header fields are reached through `indice_de`, because a field's position
 * depends on the kind.
 */
#include "documents/ventas/VentanaVentas.h"
#include "documents/ventas/CabeceraVentas.h"
#include "documents/ventas/DocumentosVentas.h"

#include "core/base/EstadoPrograma.h"
#include "core/base/Mensajes.h"
#include "core/base/Reloj.h"
#include "core/config/Configuracion.h"
#include "core/data/BaseDatos.h"
#include "core/data/BusquedasClave.h"
#include "core/data/ModBasedatos.h"
#include "core/data/PermisosUsuario.h"
#include "core/data/Recordset.h"
#include "core/text/Formato.h"
#include "core/text/MensajesEstandar.h"
#include "core/text/RutinasTexto.h"
#include "core/widgets/CamposTexto.h"
#include "core/widgets/CompruebaCodigo.h"
#include "core/widgets/RegistroVentanas.h"
#include "core/widgets/RutinasVentanas.h"
#include "documents/servicio/ServicioDocumentos.h"
#include "documents/lineas/AtajosCabecera.h"
#include "documents/lineas/RejillaLineas.h"
#include "documents/ventana/PiezasDocumento.h"
#include "ui/controls/ACPRibbon.h"
#include "ui/controls/ModeloListaPaginada.h"
#include "ui/controls/ventana/ListaPaginada.h"
#include "ui/controls/NombresIndexados.h"
#include "ui/controls/RutinasMantenimiento.h"
#include "ui_FichaVentas.h"

#include <QApplication>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QToolButton>
#include <QVBoxLayout>
#include <set>

namespace tarnex {

namespace {

const QString kOpciones = QStringLiteral("Opciones");

}  // namespace

VentanaVentas::VentanaVentas(std::span<const DefCampoVentas> campos, QWidget* parent)
    : VentanaLineasDocumento(parent), campos_(campos) {
    toma_campos(campos_);
}

// Defined here, where `Ui::FichaVentas` is a complete type, because `ficha_` has to delete one.
VentanaVentas::~VentanaVentas() = default;

// --- Load -----------------------------------------------------------------------------------------

void VentanaVentas::carga() {
    if (cargada_) return;
    // Set before the work starts, so a second call does nothing even when the first one failed.
    cargada_ = true;
    try {
        // Later steps ask the logic for its kind and its table, so a failure here ends the load
        // before any control is built, with `CargaCorrecta` false for whoever opened the window.
        crea_logica();
    } catch (...) {
        CargaCorrecta = false;
        muestra_error();
        return;
    }
    perfil_ = perfil_lineas();
    setWindowTitle(NombreDocumento);
    construye();
    // Cut to the screen before it is shown, not when its frame comes.
    resize(tamano_en_pantalla(this, QSize(1300, 900)));
    comAplicar->clear();
    // These captions are also data: `documento` saves the chosen text and `muestra_campos` looks
    // the stored text up among them. Changing one would leave stored documents without a match,
    // and they would show the first entry.
    comAplicar->addItems({QStringLiteral("Total"), QStringLiteral("Base Imponible")});
    comAplicar->setCurrentIndex(0);
    pon_portes_y_monedas();
    configura();
    tab_solo_en_editables();
    // When the initial load reports false the window stays without ribbon and no document is
    // shown.
    if (!carga_inicial(tabla_cabecera())) return;
    construye_ribbon(botones_estandar(botones_propios()));
    // A window without the levy (-1) keeps its retention caption.
    if (etiqueta_sigaus() >= 0 && GetSetting(kOpciones, QStringLiteral("Sigaus")) == QLatin1String("Si")) {
        etiqueta(etiqueta_sigaus())->setText(QStringLiteral("SIGAUS"));
        importe(13)->hide();
    }
    tras_cargar();
    // With a file set in `FicheroMDB` nothing is shown from here.
    if (FicheroMDB.isEmpty()) mostrar();
}

// --- Layout ---------------------------------------------------------------------------------------

Ui::FichaVentas& VentanaVentas::construye_ficha() {
    // The window keeps the form, so the reference returned is valid for as long as `ficha_` holds
    // it.
    ficha_ = std::make_unique<Ui::FichaVentas>();
    monta_ficha(*ficha_);
    comAplicar = ficha_->comAplicar;
    return *ficha_;
}

void VentanaVentas::termina_ficha(QWidget* propios, QWidget* pie) {
    QWidget* p = pagina_ficha();
    ficha_->capaPie->addWidget(pie);
    // Deleting the holder deletes whatever is still inside it, so anything to be kept must have
    // been moved out before this call. It goes before `toma_controles`, which then cannot pick up
    // a control about to disappear.
    delete propios;
    toma_controles(p);
    // An edit button has the same index as the field it belongs to, so it is found through the
    // field and not by a fixed number.
    editar_obra_ = control_indexado<QToolButton>(p, "btnEditar", indice_de(Campo::Obra));
    editar_cliente_ = control_indexado<QToolButton>(p, "btnEditar", indice_de(Campo::Tercero));
    connect(editar_obra_, &QToolButton::clicked, this, [this] { abrir_obra(); });
    connect(editar_cliente_, &QToolButton::clicked, this, [this] { abrir_cliente(); });

    pestanas_compactas(tabFichero);
    gridBases = p->findChild<QTableWidget*>(QStringLiteral("gridBases"));
    configura_bases_documento(gridBases, *gridArticulos);
    // The tax captions are the company's.
    p->findChild<QLabel*>(QStringLiteral("Label8"))
        ->setText(GetSetting(kOpciones, QStringLiteral("TextoImpuesto1") + perfil_lineas().sufijo_textos_impuesto,
                             QStringLiteral("IVA")) +
                  QLatin1Char(':'));
    p->findChild<QLabel*>(QStringLiteral("Label9"))
        ->setText(GetSetting(kOpciones, QStringLiteral("TextoImpuesto2") + perfil_lineas().sufijo_textos_impuesto,
                             QStringLiteral("RE")) +
                  QLatin1Char(':'));
    // Rows of labels only keep the height of a field's row: the band never gives way.
    auto* totales = pie->findChild<QGridLayout*>();
    for (int fila = 0; fila < 4; ++fila)
        totales->setRowMinimumHeight(fila, campo_de(Campo::DescuentoPP)->sizeHint().height());
    // Left for the end because it connects controls that the steps above have just found.
    conecta();
}

void VentanaVentas::conecta() {
    // The grid's `lineas()` is asked for at each click, not kept from the moment of connecting.
    connect(btnArtNuevo, &QPushButton::clicked, this, [this] { gridArticulos->lineas().btnArtNuevo_Click(); });
    connect(btnArtEliminar, &QPushButton::clicked, this, [this] { gridArticulos->lineas().btnArtEliminar_Click(); });
    connect(btnArtBuscar, &QPushButton::clicked, this, [this] { gridArticulos->lineas().btnArtBuscar_Click(); });
    connect(btnArtPartida, &QPushButton::clicked, this, [this] { gridArticulos->lineas().btnArtPartida_Click(); });
    // `activated` fires on the user's choice and not on `setCurrentIndex`, so showing a document
    // does not come through here. The new base changes the commission, which is worked out again.
    connect(comAplicar, qOverload<int>(&QComboBox::activated), this, [this] {
        enter_modificado_por_control();
        gridArticulos->lineas().calcula_comision();
    });
    connect(comPortes, qOverload<int>(&QComboBox::activated), this, [this] { enter_modificado_por_control(); });
    // Unlike `activated`, `currentChanged` also fires when code changes the tab, as `prepara_alta`
    // does. A disabled field is not given the focus.
    connect(tabFichero, &QTabWidget::currentChanged, this, [this](int t) {
        QWidget* w = foco_pestana(t);
        if (w && w->isEnabled()) w->setFocus();
    });
}

// A tab outside these three gives nullptr, and the focus stays where it was.
QWidget* VentanaVentas::foco_pestana(int pestana) const {
    switch (pestana) {
        case 0: return campo_de(Campo::RazonSocial);
        case 1: return campo_de(Campo::Representante);
        case 2: return campo_de(Campo::FechaCaducidad);
        default: return nullptr;
    }
}

// --- State --------------------------------------------------------------------------------------

QString VentanaVentas::sustantivo() const {
    // Empty while the window has no logic, so that texts can be asked for before or after a failed
    // load.
    return logica_ventas() ? logica_ventas()->singular() : QString();
}

qint32 VentanaVentas::numero_en_pantalla() const {
    return numero_documento(campo(IndiceSerie)->text(), campo(IndiceContador)->text());
}

// The two boxes joined as text, leading zeros included: "13" and "00005" give "1300005".
QString VentanaVentas::codigo_en_pantalla() const {
    return campo(IndiceSerie)->text() + campo(IndiceContador)->text();
}

void VentanaVentas::bloquea_numero(bool bloquear) {
    campo(IndiceSerie)->setEnabled(!bloquear);
    campo(IndiceContador)->setEnabled(!bloquear);
}

// Ignores the changes that code makes to the controls while it shows or clears a document.
void VentanaVentas::marca_modificado() {
    if (!mostrando_) VentanaDocumento::marca_modificado();
}

// Enters the edit state directly, without the base window's `marca_modificado`. Does nothing in a
// read-only window or when an edit or a new document is already under way.
void VentanaVentas::marca_edicion() {
    if (mostrando_ || SoloLectura || Modificado || Creando) return;
    Modificado = true;
    botones_ribbon_modo(ACPRibbon1, 2, true);
}

// Names the base version on purpose: the call goes straight to it and does not pass through an
// override.
void VentanaVentas::enter_modificado_por_control() {
    if (!mostrando_) VentanaDocumento::marca_modificado();
}

// Can be asked before the form exists, when `comAplicar` is still null.
QString VentanaVentas::aplicar_comision() const { return comAplicar ? comAplicar->currentText() : QString(); }

QString VentanaVentas::mensaje_guardar() const {
    return QStringLiteral("¿Guardar los datos ") + union_sustantivo() + sustantivo() + QStringLiteral(" actual?");
}

void VentanaVentas::tras_totales(const TotalesPantalla& t) { muestra_importes(t, 0); }

void VentanaVentas::foco_descuento_pp() { campo_de(Campo::DescuentoPP)->setFocus(); }

void VentanaVentas::limpia_todo() {
    // The earlier value is put back instead of false, because `prepara_alta` calls this with the
    // flag already on and goes on filling fields afterwards.
    const bool antes = mostrando_;
    mostrando_ = true;
    comAplicar->setCurrentIndex(0);
    limpia_cabecera_y_lineas();
    // Work reports picked but not saved are forgotten here, so they cannot end up in the next
    // document.
    partes_.clear();
    limpia_propio();
    mostrando_ = antes;
}

void VentanaVentas::habilita_todo(bool activo) {
    comAplicar->setEnabled(activo);
    habilita_cabecera_y_lineas(activo);
    habilita_propio(activo);
    // Nothing of the read-only view may change data.
    if (SoloLectura) btnArtPartida->setEnabled(false);
}

// --- Show ---------------------------------------------------------------------------------------

void VentanaVentas::pone_numero(qint32 numero) {
    // The reverse of `numero_en_pantalla`: 1300005 is shown as series "13" and counter "00005".
    campo(IndiceSerie)->setText(serie_de(numero));
    campo(IndiceContador)->setText(contador_de(numero));
}

QString VentanaVentas::lee_codigo(const QString& tabla, const QString& clave, qint32 codigo,
                                  const QString& columna) const {
    // `cursor()` cannot be called on a const object, hence the cast. The name is read through the
    // document's own cursor, not from the company's current file.
    return nombre_en_documento(const_cast<VentanaVentas*>(this)->cursor(), tabla, clave, codigo, columna);
}

DocumentoVentasMostrado VentanaVentas::mostrado(Documento d) {
    // The row texts are made while `d` still has its lines and currency; the move into the result
    // has to come last. `referencias` and `pronto_pago` are left as they start.
    DocumentoVentasMostrado m;
    m.filas.reserve(d.lineas.size());
    for (const LineaDocVentas& l : d.lineas) m.filas.push_back({textos_linea(l, d.moneda)});
    m.documento = std::move(d);
    return m;
}

std::optional<DocumentoVentasMostrado> VentanaVentas::lee_documento(qint32 numero) {
    // The logic must already exist: its class decides which tables are read. A number that is not
    // stored gives no value.
    std::optional<Documento> d = ServicioDocumentos::carga(cursor().bd(), *logica_ventas()->clase(), numero);
    if (!d) return std::nullopt;
    return mostrado(std::move(*d));
}

namespace {

// How a header field is shown: its kind of number, or plain.
std::optional<int> formato_campo(Campo c, int kind_moneda) {
    // The kind of money format comes from the caller because it depends on the document's
    // currency; the percentages and the postal code have a fixed one.
    switch (c) {
        case Campo::Comision:
        case Campo::Retencion:
        case Campo::DescuentoPP: return formato::Descuento;
        case Campo::CodigoPostal: return formato::Codigo;
        case Campo::Gastos:
        case Campo::Portes:
        case Campo::EntregaCuenta: return kind_moneda;
        default: return std::nullopt;
    }
}

}  // namespace

int VentanaVentas::indice_de(Campo c) const {
    const ClaseDocumento* clase = logica_ventas() ? logica_ventas()->clase() : nullptr;
    // Before the kind is known the fields every sales kind shares are where an invoice has them.
    static const ClaseDocumento* const ventas = clase_documento(documentos::FacturasVenta);
    const CampoTabla* f = def_campo(clase ? *clase : *ventas, c);
    // Gives -1 for a field that the kind does not have.
    return f ? f->indice : -1;
}

QLineEdit* VentanaVentas::campo_de(Campo c) const { return campo(indice_de(c)); }
QLabel* VentanaVentas::nombre_de(Campo c) const { return nombre(indice_de(c)); }

QLabel* VentanaVentas::etiqueta_de(Campo c) const {
    // Goes from the field to its index, and from the index to the definition that names its label;
    // nullptr when no definition has that index.
    const int i = indice_de(c);
    for (const DefCampoVentas& d : campos_)
        if (d.indice == i) return etiqueta(d.etiqueta);
    return nullptr;
}

void VentanaVentas::muestra_campos(const Documento& d) {
    // Currency 1 is shown with the pesetas format and any other with the euros one.
    const int kind_moneda = d.moneda == 1 ? formato::Pesetas : formato::Euros;
    pone_numero(d.numero);
    for (const CampoTabla& f : campos_documento(*d.clase)) {
        QLineEdit* e = campo(f.indice);
        // A field of the kind that has no box in this window is passed over; `documento` skips the
        // same ones when it reads back.
        if (!e) continue;
        if (f.campo == Campo::Rectificada)
            // The rectified invoice is shown as "13/00005".
            e->setText(d.rectificada == 0 ? QString() : serie_de(d.rectificada) + QLatin1Char('/') + contador_de(d.rectificada));
        else
            e->setText(formatea(d.valor(f.campo), formato_campo(f.campo, kind_moneda)));
    }
    if (QLineEdit* e = campo(IndiceRealizadoPor)) e->setText(d.realizado_por);
    // `findText` gives -1 for a text that is not in the list, and then the first entry is shown.
    const int ia = comAplicar->findText(d.aplicar_comision);
    comAplicar->setCurrentIndex(ia < 0 ? 0 : ia);
    // Entry 0 stands for `portes_debidos` true and entry 1 for false; `documento` reads the choice
    // with the same rule, so both must change together.
    comPortes->setCurrentIndex(d.portes_debidos ? 0 : 1);
}

void VentanaVentas::mostrar() {
    if (!preparada()) return;
    // Lives until the method ends, so the early return below and an exception also go through its
    // destructor.
    const Mostrando fin(mostrando_);
    std::optional<DocumentoVentasMostrado> doc = documento_a_mostrar([this](qint32 numero) { return lee_documento(numero); });
    if (!doc) return;
    const Documento& d = doc->documento;
    moneda_ = d.moneda;
    muestra_campos(d);
    nombre_de(Campo::Fecha)->setText(texto_moneda());
    // Names and client terms come from the file the document is in.
    const auto nombre_codigo = [&](Campo c, const char* tabla, const char* campo_nombre) {
        const qint32 codigo = d.valor(c).toInt();
        // No lookup is made for an empty box, nor for code 0 in the windows that set
        // `sin_nombre_codigo_cero_`.
        if (campo_de(c)->text().isEmpty() || (sin_nombre_codigo_cero_ && codigo == 0)) return;
        nombre_de(c)->setText(
            lee_codigo(QString::fromUtf8(tabla), QStringLiteral("Codigo"), codigo, QString::fromUtf8(campo_nombre)));
    };
    nombre_codigo(Campo::Obra, "Obras", "Nombre");
    nombre_codigo(Campo::Tercero, "Clientes", "Razon Social");
    nombre_codigo(Campo::Representante, "Representantes", "Nombre");
    nombre_codigo(Campo::FormaPago, "Formas de Pago", "Nombre");
    muestra_cabecera(d);
    // Remembering the codes as shown keeps `sale_de_cliente` from copying the client's present
    // address and terms over the stored ones when the user just passes through the field.
    cliente_copiado_ = campo_de(Campo::Tercero)->text();
    representante_copiado_ = campo_de(Campo::Representante)->text();
    // The client's terms, or the defaults when its record cannot be read: never the terms of the
    // client shown before.
    impuestos_cliente_ = QStringLiteral("I");
    tarifa_cliente_ = 1;
    tabla_descuento_ = 1;
    try {
        auto rs = cursor().bd().OpenRecordset(
            QStringLiteral("SELECT [Impuestos], [Tarifa], [Tabla Descuento] FROM [Clientes] WHERE [Codigo] = ?"),
            TipoRecordset::Dinamico, {d.tercero});
        const bool hay = !rs->Eof();
        const QString imp = hay ? formatea(rs->valor(0)) : QString();
        const qint16 tarifa = hay ? a_entero(formatea(rs->valor(1))) : 0;
        if (!imp.isEmpty()) impuestos_cliente_ = imp;
        // A tariff of 0, or a client that is not there, keeps tariff 1; in the same way an empty
        // tax text keeps "I".
        if (tarifa != 0) tarifa_cliente_ = tarifa;
        tabla_descuento_ = hay ? a_largo(formatea(rs->valor(2))) : 0;
    } catch (const std::exception& e) {
        // The document still shows; the user is told why its client's terms are missing.
        muestra_error(e);
    }

    // Lines: painted once, rows alternating white and the window colour.
    referencias_ = doc->referencias;
    pronto_pago_ = doc->pronto_pago;
    pinta_filas_documento(*gridArticulos, doc->filas, color_alterno(this));
    tras_mostrar_lineas(d);
    fin_mostrar();
}

// --- Save, cancel, new, delete, duplicate ------------------------------------------------------

Documento VentanaVentas::documento() const {
    // Reads the screen into a new document and changes no control. `muestra_campos` and this
    // method must agree on how each field is written.
    Documento d(*logica_ventas()->clase());
    d.numero = numero_en_pantalla();
    for (const CampoTabla& f : campos_documento(*d.clase)) {
        const QLineEdit* e = campo(f.indice);
        if (!e) continue;
        QString t = e->text();
        // The rectified invoice is shown as "13/00005"; without its slash it is "1300005", which
        // can be converted to a number.
        if (f.campo == Campo::Rectificada) t.remove(QLatin1Char('/'));
        d.fija(f.campo, convierte_campo(t, f.conversion));
    }
    d.aplicar_comision = comAplicar->currentText();
    d.portes_debidos = comPortes->currentIndex() == 0;
    const ModeloLineas& m = gridArticulos->modelo();
    std::set<QString> referencias_puestas;
    // Row 0 of the model is not a line, so the lines are one fewer than the rows. The `max` keeps
    // an empty model from giving -1, which as a `size_t` would ask for an enormous reserve.
    d.lineas.reserve(static_cast<std::size_t>(std::max(0, m.filas() - 1)));
    for (int r = 1; r < m.filas(); ++r) {
        // The rows of a stored delivery note go back as its reference line, once.
        if (const QString marca = m.marca(r); !marca.isEmpty()) {
            // `referencias_` was filled by `mostrar` from the same document as the rows, so a
            // row's mark finds there the line it came from. A mark that is not found adds no line.
            const auto it = referencias_.find(marca);
            // `insert` reports true just the first time a mark is added: four rows of one note
            // give one line, placed where the first of them stands.
            if (it != referencias_.end() && referencias_puestas.insert(marca).second) d.lineas.push_back(it->second);
            continue;
        }
        const QStringList celdas = m.fila(r);
        // Rows left blank in the grid are not saved.
        if (!fila_sin_datos(celdas)) d.lineas.push_back(linea_de_textos(celdas));
    }
    // The work reports picked by `incluye_parte` travel with the document, so that saving it can
    // mark them.
    d.partes = partes_;
    // Called last, so the window's own part finds the header and the lines already filled in.
    completa_documento(d);
    return d;
}

// `documento` reads the grid's model and not the open editor, so without this step the cell still
// being typed could be missing from what is saved.
void VentanaVentas::toma_edicion() {
    // An edit still open in the grid is taken in first.
    if (gridArticulos->lineas().editor().visible) gridArticulos->lineas().foco_fuera();
}

// Returns true when something is missing and the save must not go on; the user has been told by
// then. The checks stop at the first failure, so one empty field is reported at a time.
bool VentanaVentas::faltan_obligatorios(bool nuevo) {
    const QString t = windowTitle();
    // The number is checked just for a new document.
    if (nuevo && (campo_obligatorio(campo(IndiceSerie), etiqueta(IndiceContador), t) ||
                  campo_obligatorio(campo(IndiceContador), etiqueta(IndiceContador), t)))
        return true;
    if (campo_obligatorio(campo_de(Campo::Fecha), etiqueta_de(Campo::Fecha), t) ||
        campo_obligatorio(campo_de(Campo::Tercero), etiqueta_de(Campo::Tercero), t))
        return true;
    // A code that no client has is no client at all: the same refusal as an empty field.
    QLineEdit* cliente = campo_de(Campo::Tercero);
    bool existe = false;
    try {
        existe = existe_registro(QStringLiteral("Clientes"), a_largo(cliente->text()));
    } catch (...) {
        // A lookup that fails counts as a missing field: the document is not saved against a
        // client that could not be checked.
        muestra_error();
        return true;
    }
    if (existe) return false;
    MsgBox(etiqueta_de(Campo::Tercero)->text() + QStringLiteral(". Campo a rellenar obligatorio."), Botones::Aceptar,
           Icono::Informacion, t);
    // The focus goes to the client's box after the message is closed, ready for another code.
    cliente->setFocus();
    return true;
}

void VentanaVentas::propone_numero() {
    try {
        // Keeps the series typed and replaces the counter with the next one of that series. When
        // it cannot be read, the error is shown and the counter stays as it was.
        campo(IndiceContador)->setText(logica_ventas()->siguiente_contador(a_largo(campo(IndiceSerie)->text())));
    } catch (...) {
        muestra_error();
    }
    campo(IndiceSerie)->setFocus();
}

void VentanaVentas::registra(const QString& accion, qint32 numero) { logica_ventas()->escribe_log(accion, numero); }

// The columns must follow the titles of `carga_lista`: six with the issued column and five without
// it. The issued list takes the client's name from the document's own field, the other one from
// the label beside the code.
QStringList VentanaVentas::fila_lista() const {
    // A document that can still be saved is not issued: its issued column is empty.
    if (logica_ventas() && logica_ventas()->lista_emitidas())
        return {codigo_en_pantalla(), QString(), campo_de(Campo::Fecha)->text(),
                campo_de(Campo::Obra)->text() + QStringLiteral(". ") + nombre_de(Campo::Obra)->text(),
                campo_de(Campo::Tercero)->text() + QStringLiteral(". ") + campo_de(Campo::RazonSocial)->text(),
                campo_de(Campo::Domicilio)->text()};
    return {codigo_en_pantalla(), campo_de(Campo::Fecha)->text(), campo_de(Campo::Obra)->text() + QStringLiteral(". ") + nombre_de(Campo::Obra)->text(),
            campo_de(Campo::Tercero)->text() + QStringLiteral(". ") + nombre_de(Campo::Tercero)->text(), campo_de(Campo::Domicilio)->text()};
}

void VentanaVentas::prepara_alta() {
    // Read before `limpia_todo` empties the box, so a new document continues in the series on
    // screen. Without one the default series is used, and failing that the last two digits of the
    // year: 2031 gives "31".
    QString serie = campo(IndiceSerie)->text();
    if (serie.isEmpty()) serie = serie_por_defecto();
    if (serie.isEmpty()) serie = hoy().toString(QStringLiteral("yyyy")).right(2);
    // Stays on until the fields of the new document are filled, so that it does not start out as
    // already modified.
    mostrando_ = true;
    limpia_todo();
    campo(IndiceSerie)->setText(serie);
    try {
        // When the next counter cannot be read the error is shown and the new document still
        // opens, for the user to type the number.
        campo(IndiceContador)->setText(logica_ventas()->siguiente_contador(a_largo(serie)));
    } catch (...) {
        muestra_error();
    }
    campo_de(Campo::Fecha)->setText(formatea(hoy()));
    moneda_ = estado().MonedaPrincipal == 1 ? 1 : 2;
    nombre_de(Campo::Fecha)->setText(estado().MonedaPrincipal == 1 ? texto_moneda_secundaria_ : texto_moneda_principal_);
    tabFichero->setCurrentIndex(0);
    alta_propia();
    // The same terms that `sale_de_cliente` sets when there is no such client; they hold until one
    // is chosen.
    tarifa_cliente_ = 1;
    tabla_descuento_ = 1;
    impuestos_cliente_ = QStringLiteral("I");
    // With no code remembered, the first client typed counts as a change and its data are copied.
    cliente_copiado_.clear();
    representante_copiado_.clear();
    mostrando_ = false;
    if (GetSetting(kOpciones, QStringLiteral("chkReciclaje")) == QLatin1String("Si")) campo_de(Campo::Tercero)->setFocus();
    else campo_de(Campo::Fecha)->setFocus();
}

QString VentanaVentas::pregunta_eliminar() const {
    return QStringLiteral("Confirma la eliminación  ") + union_sustantivo() + sustantivo() + QStringLiteral("\n nº ") +
           campo(IndiceSerie)->text() + etiqueta(IndiceSerie)->text() + campo(IndiceContador)->text() +
           QStringLiteral(" de fecha ") + campo_de(Campo::Fecha)->text();
}

QString VentanaVentas::texto_duplicado_existente() const {
    return QStringLiteral("Ya existe un ") + sustantivo() + QStringLiteral(" con ese código.");
}

void VentanaVentas::escribe_duplicado() {
    const QString serie = campo(IndiceSerie)->text();
    // The next free counter of the series on screen is offered as the answer; the user may change
    // both parts.
    const QString propuesto = logica_ventas()->siguiente_contador(a_largo(serie));
    const auto respuesta = mensajes().pide_serie_numero(
        QStringLiteral("Introduzca la serie y el número ") + union_sustantivo() + QStringLiteral("nuevo ") + sustantivo(),
        NombreDocumento, serie, propuesto);
    // A cancelled question and an empty answer both leave everything as it was.
    if (!respuesta || respuesta->isEmpty()) return;
    const qint32 nuevo = a_largo(*respuesta);
    // Checked before converting, so that a number already in use gets this window's own message.
    if (existe_en_empresa(nuevo)) {
        MsgBox(texto_duplicado_existente(), Botones::Aceptar, Icono::Informacion, windowTitle());
        return;
    }
    estado().DocumentoActivado = false;
    const qint32 origen = numero_en_pantalla();
    // A duplicate is a conversion whose source and target are the same kind.
    convierte_y_anuncia(origen, *logica_ventas()->clase(), nuevo);
    logica_ventas()->escribe_log(QStringLiteral("DUPLICADO"), origen);
}

bool VentanaVentas::convierte_y_anuncia(qint32 origen, const ClaseDocumento& destino, qint32 numero) {
    // True just when the service accepted the conversion. A refusal and an exception both end in
    // false, each already shown to the user, so callers need no message of their own.
    try {
        const ResultadoDocumento r =
            ServicioDocumentos::convierte(base_datos_empresa(), *logica_ventas()->clase(), origen, destino, numero);
        // A refusal (a note another workstation invoiced meanwhile) is told in its own words.
        ServicioDocumentos::anuncia_conversion(r, destino);
        return r.ok();
    } catch (const std::exception& e) {
        muestra_error(e);
        return false;
    }
}

// --- Work reports and lines -----------------------------------------------------------------------

void VentanaVentas::elige_parte() {
    if (SoloLectura || !preparada()) return;
    try {
        // The dialog is created by name and held here, so it is destroyed on leaving, errors
        // included. Its results have to be read before that.
        std::unique_ptr<QWidget> dialogo(crea_ventana_o_avisa(QStringLiteral("frmBuscar")));
        if (!dialogo) return;
        // Its class is not known here, so what to search and what to return are set as properties
        // by name.
        fija_propiedad(dialogo.get(), QStringLiteral("Tabla"), QStringLiteral("Partes de Trabajo"));
        fija_propiedad(dialogo.get(), QStringLiteral("Campo1"), QStringLiteral("Numero Parte"));
        fija_propiedad(dialogo.get(), QStringLiteral("Campo2"), QStringLiteral("Documento"));
        fija_propiedad(dialogo.get(), QStringLiteral("Actualiza"), false);
        fija_propiedad(dialogo.get(), QStringLiteral("CampoBusqueda"), QStringLiteral("Obra"));
        muestra_ventana(dialogo.get(), true);
        // Closing the dialog without choosing adds nothing to the document.
        if (!lee_propiedad(dialogo.get(), QStringLiteral("Eleccion")).toBool()) return;
        incluye_parte(lee_propiedad(dialogo.get(), QStringLiteral("Resultado1")).toString());
    } catch (...) {
        muestra_error();
    }
}

void VentanaVentas::incluye_parte(const QString& numero) {
    BaseDatos& bd = base_datos_empresa();
    auto rs = bd.OpenRecordset(QStringLiteral("SELECT * FROM [Partes de Trabajo] WHERE [Numero Parte] = ?"),
                               TipoRecordset::Dinamico, {a_largo(numero)});
    // A report number that is not stored adds no row.
    if (rs->Eof()) return;
    LineasDocumento& l = gridArticulos->lineas();
    l.nuevo_articulo();
    // The first row is remembered because a long description moves on to further rows, while
    // hours, price and tax belong to the first.
    const int fila = l.fila();
    // The column may not exist in the table: its position is asked first, and without it the
    // description is empty.
    const QString descripcion = rs->posicion_campo(QStringLiteral("Descripcion")) >= 0
                                    ? formatea(rs->valor(QStringLiteral("Descripcion")))
                                    : QString();
    QString texto = QStringLiteral("Parte: ") + numero + QStringLiteral(" - ") + descripcion;
    // A text of exactly 250 characters is not split. With 300 characters and the last usable blank
    // at position 240, `p` is 241: the row takes 241 characters, blank included, and the next one
    // the other 59.
    while (texto.size() > 250) {
        int p = texto.left(250).lastIndexOf(QLatin1Char(' ')) + 1;
        // No blank in the first 250: cut at 250 so that the splitting ends.
        if (p <= 0) p = 250;
        l.fija_texto(l.fila(), col::Descripcion, texto.left(p));
        l.nuevo_articulo();
        texto = texto.mid(p);
    }
    l.fija_texto(l.fila(), col::Descripcion, texto);
    l.fija_texto(fila, col::Cantidad, formatea(rs->valor(QStringLiteral("Horas")).toDouble(), formato::Cantidades));
    l.fija_texto(fila, col::Precio, formatea(rs->valor(QStringLiteral("Precio")).toDouble(), l.moneda()));
    QVariant iva;
    try {
        iva = bd.valor_consulta(QStringLiteral("SELECT [IVA] FROM [Tipos de Impuestos] WHERE [Codigo] = 1"));
    } catch (const std::exception&) {
        // Without the general rate the question starts empty and the user types it.
    }
    const auto r = mensajes().pide_texto(QStringLiteral("Introduzca el porcentaje de IVA: "), windowTitle(),
                                         formatea(iva), false);
    const QString resp = r.value_or(QString());
    // A cancelled question is treated like an empty answer. A text that is not a number leaves the
    // row's tax as it was.
    if (resp.isEmpty() || es_numero(resp)) l.fija_texto(fila, col::IVA, formatea(a_simple(resp)));
    // The report is marked by the save, with the document: a cancel leaves it free.
    partes_.push_back(a_largo(numero));
    VentanaDocumento::marca_modificado();
    // Worked out once, after quantity, price and tax are all in the row.
    l.calcula_totales();
}

void VentanaVentas::abrir_obra() {
    // The qualified name calls the free function; without it the member of the same name would be
    // found. When it returns false, the field is handled as if the user were leaving it.
    if (!tarnex::abrir_obra(campo_de(Campo::Obra)->text())) deja_control(indice_de(Campo::Obra));
}

void VentanaVentas::abrir_cliente() {
    // Forced, so the client's data are copied again although the code is the same.
    if (!tarnex::abrir_cliente(campo_de(Campo::Tercero)->text())) sale_de_cliente(true);
}

// --- List ---------------------------------------------------------------------------------------

void VentanaVentas::carga_lista() {
    // The logic is asked for with care because the list can be requested in a window whose load
    // failed.
    const bool emitidas = logica_ventas() && logica_ventas()->lista_emitidas();
    const QStringList titulos =
        emitidas ? QStringList{QStringLiteral("Num."), QStringLiteral("Fac. emitida"), QStringLiteral("Fecha"),
                               QStringLiteral("Obra"), QStringLiteral("Cliente"), QStringLiteral("Domicilio")}
                 : QStringList{QStringLiteral("Num."), QStringLiteral("Fecha"), QStringLiteral("Obra"),
                               QStringLiteral("Cliente"), QStringLiteral("Domicilio")};
    // One width for each title, in the same order; a column added to one list must be added to the
    // other.
    const std::vector<int> anchos =
        emitidas ? std::vector<int>{1000, 1100, 1200, 3000, 3000, 3000} : std::vector<int>{1000, 1200, 3000, 3000, 3000};
    // A window that is not ready still gets its column titles, with no rows.
    if (!preparada()) {
        llena_lista(titulos, anchos, {}, QString());
        return;
    }
    // Read apart from the record tab's cursor, a page at a time.
    pagina_lista(*this, titulos, anchos, cursor().bd(), logica_ventas()->origen_lista(),
                 Creando ? QString() : codigo_en_pantalla());
}

// --- Requests of the opener ---------------------------------------------------------------------

void VentanaVentas::nueva_con_obra(const QString& obra, const QString& cliente) {
    campo_de(Campo::Obra)->setText(obra);
    nombre_de(Campo::Obra)->setText(descripcion_codigo(QStringLiteral("Obras"), a_largo(obra), QStringLiteral("Nombre"), false, true));
    campo_de(Campo::Tercero)->setText(cliente);
    nombre_de(Campo::Tercero)->setText(
        descripcion_codigo(QStringLiteral("Clientes"), a_largo(cliente), QStringLiteral("Razon Social"), false, true));
}

void VentanaVentas::nueva_con_cliente(const QString& cliente, const QString& agente) {
    if (!cliente.isEmpty()) {
        campo_de(Campo::Tercero)->setText(cliente);
        nombre_de(Campo::Tercero)->setText(descripcion_codigo(QStringLiteral("Clientes"), a_largo(cliente), QStringLiteral("Razon Social")));
        // Copies the client's address, terms and representative into the new document, as if the
        // code had been typed.
        sale_de_cliente(true);
    }
    // Comes after the client, whose data bring a representative of their own: the agent asked for
    // by the opener must be the one that stays.
    if (!agente.isEmpty()) {
        campo_de(Campo::Representante)->setText(agente);
        nombre_de(Campo::Representante)->setText(descripcion_codigo(QStringLiteral("Representantes"), a_largo(agente), QStringLiteral("Nombre")));
        // Emptied so that the agent is taken as a new code even when the client brought the same
        // one.
        representante_copiado_.clear();
        sale_de_representante();
    }
}

QWidget* VentanaVentas::foco_registro() const { return campo_de(Campo::Fecha); }

// --- Header fields ------------------------------------------------------------------------------

void VentanaVentas::busca_desde_boton(int indice) { busca_codigo(indice, false); }

void VentanaVentas::busca_codigo(int indice, bool desde_tecla) {
    // A search would write the chosen code into the field, so a read-only window does not offer
    // it.
    if (SoloLectura) return;
    struct B {
        const char* tabla;
        const char* segundo;
        const char* busqueda;
        bool actualiza;
    };
    B b{};
    // The indices are known just at run time, so they are compared one by one. Clients are
    // searched by their name and never with `actualiza`, however the search was started; an index
    // outside these four does nothing.
    if (indice == indice_de(Campo::Obra)) b = {"Obras", "Nombre", "", desde_tecla};
    else if (indice == indice_de(Campo::Tercero)) b = {"Clientes", "Razon Social", "Razon Social", false};
    else if (indice == indice_de(Campo::Representante)) b = {"Representantes", "Nombre", "", desde_tecla};
    else if (indice == indice_de(Campo::FormaPago)) b = {"Formas de Pago", "Nombre", "", desde_tecla};
    else return;
    buscar_codigo(campo(indice), nombre(indice), QString::fromUtf8(b.tabla), QStringLiteral("Codigo"),
                  QString::fromUtf8(b.segundo), b.actualiza, QString::fromUtf8(b.busqueda));
}

QString VentanaVentas::siguiente_contador(qint32 serie) const { return logica_ventas()->siguiente_contador(serie); }

void VentanaVentas::sale_de_cliente(bool forzar) {
    QLineEdit* e = campo_de(Campo::Tercero);
    // Runs on every exit from the field, forced or not, and before the name label is used for the
    // titles of the messages below.
    comprueba_codigo(e, indice_de(Campo::Tercero), nombre_de(Campo::Tercero), QStringLiteral("Clientes"), QStringLiteral("Razon Social"), true);
    // Data are copied only when the code changed: moving through the field keeps what was typed.
    if (!forzar && e->text() == cliente_copiado_) return;
    // Remembered before the client is read, so leaving again with the same unknown code does not
    // clear what the user typed in the meantime.
    cliente_copiado_ = e->text();
    const DatosClienteDoc d = datos_cliente_doc(e->text());
    // An unknown client leaves none of the previous one's data behind: address, terms,
    // representative and payment method go back to empty or to the defaults.
    if (!d.existe) {
        for (Campo c : {Campo::RazonSocial, Campo::Domicilio, Campo::CodigoPostal, Campo::Poblacion, Campo::Provincia,
                        Campo::Pais, Campo::Telefono})
            campo_de(c)->clear();
        comAplicar->setCurrentIndex(0);
        comPortes->setCurrentIndex(0);
        tabla_descuento_ = 1;
        impuestos_cliente_ = QStringLiteral("I");
        tarifa_cliente_ = 1;
        campo_de(Campo::DescuentoPP)->setText(QStringLiteral("0"));
        for (Campo c : {Campo::Representante, Campo::Comision, Campo::FormaPago}) campo_de(c)->clear();
        nombre_de(Campo::Representante)->clear();
        nombre_de(Campo::FormaPago)->clear();
        // The tax, tariff and discount just reset enter into the sums, so the totals are worked
        // out again before leaving.
        gridArticulos->lineas().calcula_totales();
        return;
    }
    const QString titulo = QStringLiteral("Cliente ") + e->text() + QStringLiteral(". ") + nombre_de(Campo::Tercero)->text();
    if (!d.aviso.isEmpty())
        MsgBox(QStringLiteral("AVISO: ") + d.aviso, Botones::Aceptar, Icono::Informacion, titulo);
    // A warning and nothing more: the client's data are copied all the same.
    if (d.riesgo_superado)
        MsgBox(QStringLiteral("Riesgo máximo superado.\nRiesgo máximo del cliente: ") + d.riesgo_superado->first +
                   QStringLiteral("\nSaldo actual del cliente: ") + d.riesgo_superado->second,
               Botones::Aceptar, Icono::Informacion, titulo);
    campo_de(Campo::RazonSocial)->setText(d.razon_social);
    campo_de(Campo::Domicilio)->setText(d.domicilio);
    campo_de(Campo::CodigoPostal)->setText(d.codigo_postal);
    campo_de(Campo::Poblacion)->setText(d.poblacion);
    campo_de(Campo::Provincia)->setText(d.provincia);
    campo_de(Campo::Pais)->setText(d.pais);
    campo_de(Campo::Telefono)->setText(d.telefono);
    comPortes->setCurrentIndex(d.portes_pagados ? 1 : 0);
    tabla_descuento_ = d.tabla_descuento;
    impuestos_cliente_ = d.impuestos;
    tarifa_cliente_ = d.tarifa;
    campo_de(Campo::DescuentoPP)->setText(d.descuento_pp);
    campo_de(Campo::Representante)->setText(d.representante);
    // The representative came with the client, so its code is noted as already copied; leaving
    // that field should not replace the commission set just below.
    representante_copiado_ = d.representante;
    nombre_de(Campo::Representante)->setText(d.nombre_representante);
    if (!d.representante.isEmpty() && d.comision) {
        campo_de(Campo::Comision)->setText(*d.comision);
        const int i = comAplicar->findText(d.aplicar_comision.value_or(QString()));
        // A base that is not in the list keeps the current choice, where an unknown client goes
        // back to the first entry.
        if (i >= 0) comAplicar->setCurrentIndex(i);
    }
    campo_de(Campo::FormaPago)->setText(d.forma_pago);
    nombre_de(Campo::FormaPago)->setText(d.nombre_forma_pago);
    // Has to follow the assignments of discount table, tax, tariff and prompt payment discount, so
    // that the sums are made with the new client's terms.
    gridArticulos->lineas().calcula_totales();
    // Just for a document being created or edited; in one merely being looked at the conditions
    // are left alone.
    if (Creando || Modificado) cambian_condiciones();
}

void VentanaVentas::sale_de_representante() {
    sale_de_representante_ventas(Creando || Modificado, campo_de(Campo::Representante), nombre_de(Campo::Representante), campo_de(Campo::Comision), comAplicar,
                                 representante_copiado_);
}

// --- Keys and focus -----------------------------------------------------------------------------

bool VentanaVentas::eventFilter(QObject* objeto, QEvent* evento) {
    // Hands the shared header filter what it needs of this window: which fields take whole or
    // decimal numbers, and what to do when one is left.
    const ReglasCabeceraVentas reglas{this, btnArtBuscar,
                                      [this](int i) { return tiene_marca(i, DefCampoVentas::Entero); },
                                      [this](int i) { return tiene_marca(i, DefCampoVentas::Decimal); },
                                      [this](int i) { deja_control(i); }};
    // A value means that the filter has decided about the event, false included; no value passes
    // it on to the base window.
    if (const auto r = filtra_cabecera_ventas(reglas, objeto, evento)) return *r;
    return VentanaDocumento::eventFilter(objeto, evento);
}

// Three answers: true when the key was handled, false when it is one of these keys but does
// nothing in field `i`, and no value when the key is not dealt with here.
std::optional<bool> VentanaVentas::tecla_lado(QKeyEvent* e, int i) {
    switch (e->key()) {
        // Works from any field, so `i` is not looked at.
        case Qt::Key_F8:
            articulo_descuento();
            return true;
        case Qt::Key_F4:
            if (i == indice_de(Campo::Obra) || i == indice_de(Campo::Tercero) || i == indice_de(Campo::Representante) ||
                i == indice_de(Campo::FormaPago)) {
                busca_codigo(i, true);
                return true;
            }
            // The discount field has no code to search; there F4 asks for successive discounts,
            // which would change the document, so a read-only window leaves it out.
            if (i == indice_de(Campo::DescuentoPP) && !SoloLectura) {
                pide_descuentos_sucesivos(campo_de(Campo::DescuentoPP), importe(1)->text(), importe(2)->text());
                return true;
            }
            return false;
        case Qt::Key_F10:
            if (i == indice_de(Campo::Obra)) {
                abrir_obra();
                return true;
            }
            if (i == indice_de(Campo::Tercero)) {
                abrir_cliente();
                return true;
            }
            return false;
        default: break;
    }
    return std::nullopt;
}

}  // namespace tarnex
