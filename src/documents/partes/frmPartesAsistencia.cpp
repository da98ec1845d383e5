/*
 * Runs the service report window: a header form, a labour grid and a material grid that are
 * totalled together, and the conversion into other documents. `carga` builds everything at the
 * first show, `mostrar` fills the screen from the stored report, and `pantalla` gathers it back
 * for `escribe`, which saves through the document service. Each grid talks to the window through
 * its own `Anfitrion`, which supplies the client's terms and the header boxes and passes the
 * totals back to the labels. `llenando_` is the shared guard: while it is set, changes made by
 * code don't mark the report as modified. The client's terms must have been read before lines are
 * priced, which `condiciones_leidas_` tracks.
 */
#include "documents/partes/frmPartesAsistencia.h"

#include "core/base/EstadoPrograma.h"
#include "core/base/Mensajes.h"
#include "core/base/Reloj.h"
#include "core/config/Configuracion.h"
#include "core/data/BaseDatos.h"
#include "core/data/BusquedasClave.h"
#include "core/data/ModBasedatos.h"
#include "core/data/NumeracionDocumentos.h"
#include "core/data/Recordset.h"
#include "core/data/modLog.h"
#include "core/text/FechasHoras.h"
#include "core/text/Formato.h"
#include "core/text/MensajesEstandar.h"
#include "core/text/RutinasTexto.h"
#include "core/widgets/CamposTexto.h"
#include "core/widgets/CompruebaCodigo.h"
#include "core/widgets/RegistroVentanas.h"
#include "core/widgets/RutinasVentanas.h"
#include "documents/conversion/ConversionDocumentos.h"
#include "documents/lineas/TotalesLineas.h"
#include "documents/partes/CamposParte.h"
#include "documents/servicio/ServicioDocumentos.h"
#include "documents/ventas/DocumentosVentas.h"
#include "documents/ventas/LogicaVentas.h"
#include "ui/controls/NombresIndexados.h"
#include "ui/controls/RutinasMantenimiento.h"
#include "ui/controls/impresion/modRutinas34.h"
#include "ui_FichaPartes.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScopedValueRollback>
#include <QTabWidget>
#include <QTableWidget>
#include <QToolButton>
#include <algorithm>

namespace tarnex {

namespace {

// Settings section from which `carga` takes the names of the two currencies.
const QString kOpciones = QStringLiteral("Opciones");

// Nothing typed on the row (the amount is the totals').
bool vacia(const ModeloLineas& m, int fila, int importe) {
    // Blanks count as nothing, but a single cell with text, even "0", makes the row a line that is
    // saved.
    for (int c = 0; c < m.columnas(); ++c)
        if (c != importe && !m.texto(fila, c).trimmed().isEmpty()) return false;
    return true;
}

}  // namespace

// What each line grid asks of the window: the client's terms, the report's header, the changed
// mark and the other grid (both total together and share the five VAT rates).
class frmPartesAsistencia::Anfitrion : public HostLineas {
public:
    // The window makes two of these, one for each grid, alike but for `trabajo_`, which tells them
    // which grid they serve.
    Anfitrion(frmPartesAsistencia& v, bool trabajo) : v_(v), trabajo_(trabajo) {}

    // The terms are read from the window at each call, so a change of client reaches both grids
    // without telling them.
    qint16 tarifa_cliente() const override { return v_.tarifa_cliente_; }
    qint32 tabla_descuento_cliente() const override { return v_.tabla_descuento_; }
    QString impuestos_cliente() const override { return v_.impuestos_cliente_; }
    QString campo_cabecera(int indice) const override {
        // The report has no commission and no withholding.
        const QLineEdit* e = campo_de(indice);
        return e ? e->text() : QString();
    }
    void fija_campo_cabecera(int indice, const QString& texto) override {
        // An index without a box is ignored here, as it reads empty in `campo_cabecera`.
        if (QLineEdit* e = campo_de(indice)) e->setText(texto);
    }
    qint16 moneda_documento() const override { return v_.moneda_; }
    QString aplicar_comision() const override { return QStringLiteral("Total"); }
    // Gives the grid the window's own guard, so it sees a totals pass started by `calcula_totales`
    // as showing, not as editing.
    bool mostrando() const override { return v_.llenando_; }
    QString titulo_ventana() const override { return v_.windowTitle(); }
    void marca_modificado() override {
        if (!v_.llenando_) v_.marca_modificado();
    }
    // Typing in a cell marks the report changed; the number fields stay as they are.
    void marca_edicion() override {
        // Sets the flag and the ribbon by hand instead of calling the window's `marca_modificado`.
        // A new report or one already marked needs nothing more.
        if (v_.llenando_ || v_.SoloLectura || v_.Modificado || v_.Creando) return;
        v_.Modificado = true;
        botones_ribbon_modo(v_.ACPRibbon1, 2, true);
    }
    void foco_descuento_pp() override { v_.campo(CampoParte::DescuentoPP)->setFocus(); }
    void foco_nuevo_articulo() override {
        (trabajo_ ? v_.ficha_->btnTraNuevo : v_.ficha_->btnArtNuevo)->setFocus();
    }
    // The way the totals reach the screen: the grid counts them, then calls this, and the window
    // fills the labels and the breakdown.
    void tras_totales(const TotalesPantalla& t) override { v_.muestra_totales(t); }
    std::vector<GrupoLineas> grupos_totales() override {
        // Labour first: the breakdown takes the rates in the order they appear.
        return {{&v_.gridTrabajos->modelo(), &v_.gridTrabajos->lineas().perfil()},
                {&v_.gridArticulos->modelo(), &v_.gridArticulos->lineas().perfil()}};
    }
    // Lists the VAT rates used in the grid this host does not serve, so that both can keep to the
    // shared set of rates. Row 0 holds the headings and is skipped, as are empty cells, which
    // would otherwise count as a rate of 0. A rate used on two lines is listed twice.
    QList<double> otros_tipos_iva() const override {
        const RejillaLineas* otra = v_.rejilla(!trabajo_);
        const LineasDocumento& l = otra->lineas();
        const int c = l.perfil().celdas.iva;
        QList<double> r;
        for (int f = 1; f < l.modelo().filas(); ++f)
            if (!l.modelo().texto(f, c).trimmed().isEmpty()) r << a_doble(l.modelo().texto(f, c));
        return r;
    }
    // When the last read of the terms failed, this tries again, so a passing database error
    // doesn't block the lines for good. False means that there are still no terms to price with.
    bool condiciones_leidas() override { return v_.condiciones_leidas_ || v_.lee_condiciones_cliente(); }
    // Leaving a material cell needs nothing from the window. For labour, true means that the
    // window has placed the cursor itself.
    bool sale_de_celda(int fila, int columna, const QString& texto) override {
        return trabajo_ && v_.sale_de_celda_trabajo(fila, columna, texto);
    }

private:
    // Translates the shared header indexes into this form's boxes. An index the report has no box
    // for gives null, which both callers check.
    QLineEdit* campo_de(int indice) const {
        switch (indice) {
            case cabecera::Fecha: return v_.campo(CampoParte::FechaAviso);
            case cabecera::Obra: return v_.campo(CampoParte::Obra);
            case cabecera::Cliente: return v_.campo(CampoParte::Cliente);
            case cabecera::DescuentoPP: return v_.campo(CampoParte::DescuentoPP);
            case cabecera::Gastos: return v_.campo(CampoParte::Gastos);
            case cabecera::Portes: return v_.campo(CampoParte::Portes);
            default: return nullptr;
        }
    }

    // A plain reference is enough, because the window owns its hosts and outlives them.
    frmPartesAsistencia& v_;
    bool trabajo_;
};

// Makes just the two hosts here. The controls wait for `carga` at the first show, so until then
// the accessors answer null.
frmPartesAsistencia::frmPartesAsistencia(QWidget* parent)
    : VentanaDocumento(parent),
      host_trabajos_(std::make_unique<Anfitrion>(*this, true)),
      host_materiales_(std::make_unique<Anfitrion>(*this, false)) {
    setObjectName(QStringLiteral("frmPartesAsistencia"));
}

frmPartesAsistencia::~frmPartesAsistencia() {
    // The grids ask their hosts until they go: before them.
    delete gridTrabajos;
    delete gridArticulos;
}

void frmPartesAsistencia::showEvent(QShowEvent* e) {
    // Loading comes before the base class handles the event, so the window first appears with its
    // controls in place.
    if (!cargada_) carga();
    VentanaDocumento::showEvent(e);
}

// Finds the controls by the field's position in `campos_parte()`, taken as the distance from the
// table's start. `controles_` must therefore keep the table's order, with an entry even for a
// field without controls. Before loading it is empty, and the shared set of null pointers is
// returned.
const frmPartesAsistencia::ControlesCampo& frmPartesAsistencia::controles(CampoParte c) const {
    static const ControlesCampo ninguno;
    const auto i = static_cast<std::size_t>(&def_parte(c) - campos_parte().data());
    return i < controles_.size() ? controles_[i] : ninguno;
}

QLineEdit* frmPartesAsistencia::campo(CampoParte c) const { return controles(c).campo; }
QLabel* frmPartesAsistencia::nombre(CampoParte c) const { return controles(c).nombre; }
QLabel* frmPartesAsistencia::etiqueta(CampoParte c) const { return controles(c).etiqueta; }

QLabel* frmPartesAsistencia::moneda_nombre() const {
    // Null before the form exists; afterwards the label is looked up by name at each call.
    return ficha_ ? pagina_ficha()->findChild<QLabel*>(control_moneda_parte()) : nullptr;
}

// Amount labels count from 1, as on the form: `importe(1)` is the first entry of `importes_`, and
// an index out of range gives null.
QLabel* frmPartesAsistencia::importe(int indice) const {
    return indice >= 1 && indice <= static_cast<int>(importes_.size()) ? importes_[static_cast<std::size_t>(indice - 1)]
                                                                       : nullptr;
}

// --- Load -----------------------------------------------------------------------------------------

void frmPartesAsistencia::carga() {
    if (cargada_) return;
    // Set before the work starts, so that a show event arriving during loading can't build the
    // form twice.
    cargada_ = true;
    if (NombreDocumento.isEmpty()) NombreDocumento = QStringLiteral("Partes de Asistencia");
    setWindowTitle(NombreDocumento);
    ficha_ = std::make_unique<Ui::FichaPartes>();
    QWidget* p = pagina_ficha();
    ficha_->setupUi(p);
    // Has to run before the lookups below, which ask for names with an index in brackets, such as
    // "btnBuscar(3)".
    restaura_nombres_indexados(p);
    {
        // Each field's controls where the field table places them; then the line edits, name
        // labels and search buttons in the form's order (enabling, clearing and the focus's hops
        // go as the form lays them out).
        std::vector<const CampoFichaParte*> en_orden;
        for (const CampoFichaParte& d : campos_parte()) {
            ControlesCampo c;
            c.campo = p->findChild<QLineEdit*>(d.control());
            if (d.etiqueta >= 0) c.etiqueta = p->findChild<QLabel*>(d.control_etiqueta());
            c.nombre = p->findChild<QLabel*>(d.control_nombre());
            c.busca = p->findChild<QToolButton*>(QStringLiteral("btnBuscar(%1)").arg(d.indice));
            // Stored even when some pointers are null: leaving a field out would shift the
            // position of those after it, on which `controles` relies.
            controles_.push_back(c);
            en_orden.push_back(&d);
        }
        // Sorts a separate list of pointers, so `controles_` stays in the table's order while the
        // lists below follow the form's.
        std::ranges::sort(en_orden, {}, &CampoFichaParte::indice);
        for (const CampoFichaParte* d : en_orden) {
            const ControlesCampo& c = controles(d->campo);
            // Null controls are left out of these lists, which lets `limpia_todo` and
            // `habilita_todo` go through them without a check.
            if (c.campo) lineas_.push_back(c.campo);
            // The notice date's name label carries the currency's name.
            if (c.nombre) nombres_.push_back(c.nombre);
            if (c.busca) busquedas_.push_back(c.busca);
        }
    }
    // The order matters: `muestra_totales` gives the entry at position 0 the text of label 1, and
    // so on up to label 8.
    importes_ = {ficha_->etiImportes_1_, ficha_->etiImportes_2_, ficha_->etiImportes_3_, ficha_->etiImportes_4_,
                 ficha_->etiImportes_5_, ficha_->etiImportes_6_, ficha_->etiImportes_7_, ficha_->etiImportes_8_};
    // The notes are a multi-line box, not a line edit, so `campo` has nothing for them. `pantalla`
    // and `mostrar` handle this field apart for that reason.
    observaciones_ = p->findChild<QPlainTextEdit*>(def_parte(CampoParte::Observaciones).control());
    tabFichero = ficha_->tabFichero;
    gridBases = ficha_->gridBases;
    chkGarantia = ficha_->chkGarantia;
    chkFacturado = ficha_->chkFacturado;
    comConvertir = ficha_->comConvertir;
    btnConvertir = ficha_->btnConvertir;
    // Where the report went is the conversion's to write.
    chkFacturado->setAttribute(Qt::WA_TransparentForMouseEvents);
    chkFacturado->setFocusPolicy(Qt::NoFocus);
    campo(CampoParte::Documento)->setReadOnly(true);
    resize(1300, 740);

    comConvertir->clear();
    // The text chosen here is also the name by which `convertir` finds the target's class, so it
    // can't be reworded or translated for display.
    comConvertir->addItems(destinos_parte(estado().ModoBActivo));
    comConvertir->setCurrentIndex(0);
    moneda_secundaria_ = GetSetting(kOpciones, QStringLiteral("TextoMonedaSecundaria"));
    if (moneda_secundaria_.isEmpty()) moneda_secundaria_ = QStringLiteral("Pesetas");
    moneda_principal_ = GetSetting(kOpciones, QStringLiteral("TextoMonedaPrincipal"));
    if (moneda_principal_.isEmpty()) moneda_principal_ = QStringLiteral("Euros");
    // The grids must exist before the connections further down, which use the material grid's
    // heading.
    configura_rejillas();

    for (const CampoFichaParte& d : campos_parte()) {
        QLineEdit* e = campo(d.campo);
        if (!e) continue;
        // The mark by which `eventFilter` tells which header field has lost the focus.
        e->setProperty("campoParte", static_cast<int>(d.campo));
        e->installEventFilter(this);
        // `textEdited` comes from typing and not from `setText`. Code that changes a box on the
        // user's behalf, like the search below, has to call `cambio_cabecera` itself.
        connect(e, &QLineEdit::textEdited, this, [this] { cambio_cabecera(); });
    }
    campo(CampoParte::Portes)->setProperty("Tag", QStringLiteral("ULTIMO"));
    // Unlike `textEdited`, this signal also comes when code sets or clears the text, so filling
    // the notes depends on `llenando_` to leave the report unmarked.
    connect(observaciones_, &QPlainTextEdit::textChanged, this, [this] { cambio_cabecera(); });
    // `clicked` is not sent by `setChecked`, so showing a report doesn't count as a change of the
    // guarantee.
    connect(chkGarantia, &QCheckBox::clicked, this, [this] { cambio_cabecera(); });
    for (const CampoFichaParte& d : campos_parte()) {
        if (!d.busca_nombre()) continue;
        // Does what typing a code and leaving the box would do: sets the code, marks the change
        // and runs the same follow-up as `eventFilter`. The client has its own, because its data
        // and terms are copied too. An empty choice means that the search was left without
        // picking, and nothing changes.
        connect(controles(d.campo).busca, &QToolButton::clicked, this, [this, c = d.campo] {
            if (SoloLectura) return;
            const CampoFichaParte& b = def_parte(c);
            const QString elegido = busca_en_tabla(b.tabla_nombre, QStringLiteral("Codigo"), b.campo_nombre);
            if (elegido.isEmpty()) return;
            campo(c)->setText(elegido);
            cambio_cabecera();
            if (c == CampoParte::Cliente) sale_de_cliente();
            else sale_de_codigo(c);
        });
    }
    connect(btnConvertir, &QPushButton::clicked, this, &frmPartesAsistencia::convertir);
    connect(ficha_->btnTraBuscar, &QPushButton::clicked, this, [this] { busca_en_linea(true); });
    connect(ficha_->btnArtBuscar, &QPushButton::clicked, this, [this] { busca_en_linea(false); });
    connect(ficha_->btnTraNuevo, &QPushButton::clicked, this, [this] { nueva_linea(true); });
    connect(ficha_->btnArtNuevo, &QPushButton::clicked, this, [this] { nueva_linea(false); });
    connect(ficha_->btnTraEliminar, &QPushButton::clicked, this, [this] { elimina_linea(true); });
    connect(ficha_->btnArtEliminar, &QPushButton::clicked, this, [this] { elimina_linea(false); });
    // Material lines alone can be sorted by a click on the heading; the labour grid has no such
    // connection.
    connect(gridArticulos->horizontalHeader(), &QHeaderView::sectionClicked, this, &frmPartesAsistencia::ordena_materiales);

    if (!carga_inicial(tabla_cabecera())) return;
    construye_ribbon(botones_estandar({}));
    if (FicheroMDB.isEmpty()) mostrar();
}

void frmPartesAsistencia::configura_rejillas() {
    // A copy of the material profile, adjusted before the grid is built from it.
    PerfilLineas material = PerfilLineas::partes_material();
    // With serial numbers the article and its description make room for them.
    if (estado().PedirNumeroSerie) {
        material.columnas[col_material::Articulo].ancho = 1800;
        material.columnas[col_material::Descripcion].ancho = 2900;
    }
    // Builds either grid, so both are set up alike and differ by profile, host and names. The host
    // is passed by reference, which is why the constructor makes the hosts long before the grids.
    const auto crea = [&](bool trabajo) {
        auto* g = new RejillaLineas(trabajo ? PerfilLineas::partes_trabajo() : material,
                                    trabajo ? *host_trabajos_ : *host_materiales_, pagina_ficha());
        g->setObjectName(trabajo ? QStringLiteral("gridTrabajos") : QStringLiteral("gridArticulos"));
        g->setAccessibleName(trabajo ? QStringLiteral("Trabajos") : QStringLiteral("Material"));
        g->txtEdit()->setObjectName(trabajo ? QStringLiteral("txtTrabajo") : QStringLiteral("txtEdit"));
        g->setMinimumHeight(60);
        // A new line takes the article's minimum or 1, whatever the quantity warnings say.
        g->lineas().fija_avisos_cantidad(false);
        g->configura_rejilla();
        (trabajo ? ficha_->capaLineasTra : ficha_->capaLineasArt)->addWidget(g);
        // The grid says when its current cell can be searched, and the matching button is enabled
        // or disabled with it.
        connect(g, &RejillaLineas::busqueda_habilitada, trabajo ? ficha_->btnTraBuscar : ficha_->btnArtBuscar,
                &QWidget::setEnabled);
        return g;
    };
    gridTrabajos = crea(true);
    gridArticulos = crea(false);
    gridArticulos->horizontalHeader()->setSectionsClickable(true);
    // One breakdown grid serves both, as the totals pass covers labour and material together.
    gridArticulos->configura_bases(gridBases);
}

void frmPartesAsistencia::al_cerrar() {
    // A window closed without ever having been shown has no form and no grids whose widths could
    // be saved.
    if (!ficha_) return;
    gridTrabajos->guarda_anchos();
    gridArticulos->guarda_anchos();
}

// --- Frame hooks ----------------------------------------------------------------------------------

QString frmPartesAsistencia::contador_nuevo(const QString& serie) const {
    // A proposal that the user can overwrite. Whether the number is free is settled on saving,
    // where `escribe` reports `NumeroTomado`.
    return ServicioDocumentos::contador_nuevo(base_datos_empresa(), ServicioDocumentos::clase(NombreDocumento),
                                              a_largo(serie));
}

QString frmPartesAsistencia::tabla_cabecera() const {
    // Falls back on the default kind, so the name is right even before `carga` sets
    // `NombreDocumento`.
    return QStringLiteral("Cabecera ") + (NombreDocumento.isEmpty() ? QStringLiteral("Partes de Asistencia") : NombreDocumento);
}

QString frmPartesAsistencia::codigo_en_pantalla() const {
    // Series and counter joined with nothing between them, the same text that `fila_lista` puts in
    // the first column. Before loading there are no boxes, and the answer is empty.
    return campo(CampoParte::Serie) ? campo(CampoParte::Serie)->text() + campo(CampoParte::Contador)->text() : QString();
}

qint32 frmPartesAsistencia::numero_en_pantalla() const {
    // 0 stands for no number while the form isn't loaded.
    return campo(CampoParte::Serie) ? numero_documento(campo(CampoParte::Serie)->text(), campo(CampoParte::Contador)->text()) : 0;
}

void frmPartesAsistencia::bloquea_numero(bool bloquear) {
    campo(CampoParte::Serie)->setEnabled(!bloquear);
    campo(CampoParte::Contador)->setEnabled(!bloquear);
}

QString frmPartesAsistencia::pregunta_modificaciones() const {
    return QStringLiteral("El ") + partes::sustantivo() +
           QStringLiteral(" actual ha sufrido modificaciones. ¿Desea guardar los cambios?");
}

QString frmPartesAsistencia::texto_no_encontrado(const QString& codigo) const {
    return QStringLiteral("No se encontró el ") + partes::sustantivo() + QStringLiteral(" con número ") + codigo;
}

// The checks stop at the first box that is missing, so the user deals with one at a time. Series
// and counter are asked for just on a new report, as a stored one already has its number.
bool frmPartesAsistencia::faltan_obligatorios(bool nuevo) {
    const QString t = windowTitle();
    const auto falta = [&](CampoParte c) { return campo_obligatorio(campo(c), etiqueta(c), t); };
    if (nuevo && (falta(CampoParte::Serie) || falta(CampoParte::Contador))) return true;
    return falta(CampoParte::FechaAviso) || falta(CampoParte::Cliente);
}

// Builds the report from what the screen shows, with rows from 1 on, since row 0 holds the
// headings. The invoiced mark isn't taken from its box, and the writer doesn't save it for a
// stored report. Amounts of lines aren't gathered either: they are worked out by the totals.
Documento frmPartesAsistencia::pantalla() const {
    Documento p(ServicioDocumentos::clase(NombreDocumento));
    p.numero = numero_en_pantalla();
    using Clase = CampoFichaParte::Clase;
    for (const CampoFichaParte& c : campos_parte()) {
        // The number is apart; where the report went is the conversion's to write.
        if (c.columna.isEmpty() || c.campo == CampoParte::Documento) continue;
        // Must come before the line below that uses `campo`, which is null for the notes.
        if (c.campo == CampoParte::Observaciones) {
            p.observaciones = observaciones_->toPlainText();
            continue;
        }
        const QString texto = campo(c.campo)->text().trimmed();
        QVariant v;
        switch (c.clase) {
            case Clase::Texto: v = texto; break;
            // An empty date is passed on as null, so that it clears the field instead of being
            // parsed.
            case Clase::Fecha: v = texto.isEmpty() ? QVariant() : QVariant(a_fecha(texto)); break;
            case Clase::Codigo:
            // Codes and postcodes are held as numbers: "08001" becomes 8001, and `mostrar` puts
            // the leading zero back.
            case Clase::Postal: v = a_largo(texto); break;
            case Clase::Importe:
            case Clase::Descuento: v = a_simple(texto); break;
        }
        fija_parte(p, c.campo, v);
    }
    p.garantia = chkGarantia->isChecked();
    p.moneda = moneda_;
    // Turns one grid row into a line. Labour takes employee, name and hours, material takes the
    // serial number, and the rest is common to both though it sits in other columns. Each branch
    // opens its own column names, because `Articulo` is 2 in one grid and 0 in the other.
    const auto linea = [&](const ModeloLineas& g, int r, bool trabajo) {
        const auto texto = [](const ModeloLineas& m, int f, int c) { return m.texto(f, c).trimmed(); };
        LineaParte l;
        l.tipo = trabajo ? partes::tipo_trabajo() : partes::tipo_material();
        if (trabajo) {
            using namespace col_trabajo;
            l.empleado = a_largo(texto(g, r, Empleado));
            l.nombre = texto(g, r, Nombre);
            l.articulo = texto(g, r, Articulo);
            l.descripcion = texto(g, r, Descripcion);
            l.hora_inicio = texto(g, r, HoraInicio);
            l.hora_fin = texto(g, r, HoraFin);
            l.coste = a_simple(texto(g, r, Coste));
            l.cantidad = a_simple(texto(g, r, Cantidad));
            l.precio = a_simple(texto(g, r, Precio));
            l.descuento = a_simple(texto(g, r, Descuento));
            l.iva = a_simple(texto(g, r, IVA));
            l.re = a_simple(texto(g, r, RE));
        } else {
            using namespace col_material;
            l.articulo = texto(g, r, Articulo);
            l.descripcion = texto(g, r, Descripcion);
            l.coste = a_simple(texto(g, r, Coste));
            l.numero_serie = texto(g, r, Serie);
            l.cantidad = a_simple(texto(g, r, Cantidad));
            l.precio = a_simple(texto(g, r, Precio));
            l.descuento = a_simple(texto(g, r, Descuento));
            l.iva = a_simple(texto(g, r, IVA));
            l.re = a_simple(texto(g, r, RE));
        }
        return l;
    };
    // Empty rows are not lines: they would become empty lines of every document made from it.
    const ModeloLineas& t = gridTrabajos->modelo();
    const ModeloLineas& m = gridArticulos->modelo();
    // Labour goes before material, the order in which `lee_parte` returns the lines, so a report
    // saved and read again keeps its sequence.
    for (int r = 1; r < t.filas(); ++r)
        if (!vacia(t, r, col_trabajo::Importe)) p.lineas_parte.push_back(linea(t, r, true));
    for (int r = 1; r < m.filas(); ++r)
        if (!vacia(m, r, col_material::Importe)) p.lineas_parte.push_back(linea(m, r, false));
    return p;
}

// The number comes from the caller and replaces the one on screen. A taken number has its own
// answer, so that the caller can tell it from other refusals; an exception from the service isn't
// caught here.
VentanaDocumento::Escritura frmPartesAsistencia::escribe(bool nuevo, qint32 numero, bool) {
    Documento p = pantalla();
    p.numero = numero;
    switch (ServicioDocumentos::guarda(base_datos_empresa(), p, nuevo).estado) {
        case ResultadoDocumento::Estado::Hecho: return Escritura::Hecha;
        case ResultadoDocumento::Estado::NumeroExiste: return Escritura::NumeroTomado;
        default: return Escritura::Rechazada;
    }
}

void frmPartesAsistencia::propone_numero() {
    try {
        // If the counter can't be read, the error is shown, the box keeps its text and the focus
        // still goes to the series, so the number can be typed by hand.
        campo(CampoParte::Contador)->setText(contador_nuevo(campo(CampoParte::Serie)->text()));
    } catch (...) {
        muestra_error();
    }
    campo(CampoParte::Serie)->setFocus();
}

void frmPartesAsistencia::registra(const QString& accion, qint32 numero) {
    escribe_log(accion, partes::sustantivo(), QStringLiteral("N. ") + QString::number(numero));
}

QStringList frmPartesAsistencia::fila_lista() const {
    // These five cells must match the headings and the order of the rows in `carga_lista`, as they
    // describe the same line of the list.
    return {codigo_en_pantalla(), campo(CampoParte::FechaAviso)->text(), campo(CampoParte::Obra)->text() + QStringLiteral(". ") + nombre(CampoParte::Obra)->text(),
            campo(CampoParte::Cliente)->text() + QStringLiteral(". ") + nombre(CampoParte::Cliente)->text(), campo(CampoParte::DomicilioAsistencia)->text()};
}

void frmPartesAsistencia::prepara_alta() {
    // Read before `limpia_todo` empties the box, so reports entered one after another stay in the
    // same series. Without one, the last two digits of the year are used: 2031 gives "31".
    QString serie = campo(CampoParte::Serie)->text();
    if (serie.isEmpty()) serie = hoy().toString(QStringLiteral("yyyy")).right(2);
    llenando_ = true;
    limpia_todo();
    campo(CampoParte::Serie)->setText(serie);
    try {
        campo(CampoParte::Contador)->setText(contador_nuevo(serie));
    } catch (...) {
        muestra_error();
    }
    for (CampoParte c : {CampoParte::FechaAviso, CampoParte::FechaInicio}) campo(c)->setText(formatea(hoy()));
    // Just two values are used here: 1 shows the name in `moneda_secundaria_`, and anything else
    // becomes 2 and shows that in `moneda_principal_`. The same number is also the format for the
    // amounts.
    moneda_ = estado().MonedaPrincipal == 1 ? 1 : 2;
    moneda_nombre()->setText(moneda_ == 1 ? moneda_secundaria_ : moneda_principal_);
    // The terms that hold until a client is chosen, the same that `sale_de_cliente` sets for an
    // empty client.
    tarifa_cliente_ = 1;
    tabla_descuento_ = 1;
    impuestos_cliente_ = QStringLiteral("I");
    // With nothing remembered, the first client entered counts as a change and has its data
    // copied.
    cliente_copiado_.clear();
    tabFichero->setCurrentIndex(0);
    llenando_ = false;
    calcula_totales();
    campo(CampoParte::FechaAviso)->setFocus();
}

QString frmPartesAsistencia::pregunta_eliminar() const {
    return QStringLiteral("Confirma la eliminación  del ") + partes::sustantivo() + QStringLiteral("\n nº ") +
           campo(CampoParte::Serie)->text() + QStringLiteral("/") + campo(CampoParte::Contador)->text() + QStringLiteral(" de fecha ") + campo(CampoParte::FechaAviso)->text();
}

// An outcome other than done gives false; an exception passes on to the caller.
bool frmPartesAsistencia::escribe_baja(qint32 numero) {
    return ServicioDocumentos::elimina(base_datos_empresa(), ServicioDocumentos::clase(NombreDocumento), numero).ok();
}

void frmPartesAsistencia::escribe_duplicado() {
    const QString serie = campo(CampoParte::Serie)->text();
    const QString propuesto = contador_nuevo(serie);
    const auto respuesta = mensajes().pide_serie_numero(
        QStringLiteral("Introduzca la serie y el número del nuevo ") + partes::sustantivo(), NombreDocumento, serie,
        propuesto);
    // No answer, or an empty one, means that the user gave up, and nothing has been written yet.
    if (!respuesta || respuesta->isEmpty()) return;
    const qint32 nuevo = a_largo(*respuesta);
    // The user may have replaced the proposed number, so the one typed is checked before copying.
    if (ServicioDocumentos::rechaza_numero(base_datos_empresa(), ServicioDocumentos::clase(NombreDocumento), nuevo)) {
        MsgBox(QStringLiteral("Ya existe un ") + sustantivo() + QStringLiteral(" con ese código."), Botones::Aceptar,
               Icono::Informacion, windowTitle());
        return;
    }
    try {
        const ClaseDocumento& clase = ServicioDocumentos::clase(NombreDocumento);
        // A duplicate is a conversion of the stored report into its own kind: source and target
        // class are the same, and just the number differs. It starts from what is stored, not from
        // the boxes on screen.
        const ResultadoDocumento r = ServicioDocumentos::convierte(base_datos_empresa(), clase, numero_en_pantalla(), clase, nuevo);
        ServicioDocumentos::anuncia_conversion(r, clase);
        // The log gets its entry after the copy has succeeded, under the number of the new report.
        if (r.ok()) registra(QStringLiteral("DUPLICADO"), nuevo);
    } catch (...) {
        muestra_error();
    }
}

// The work goes first, because leaving its box may bring its own client. The client given then
// takes that place, and `sale_de_cliente` copies the data and terms of the one that stays.
void frmPartesAsistencia::nueva_con_obra(const QString& obra, const QString& cliente) {
    campo(CampoParte::Obra)->setText(obra);
    sale_de_codigo(CampoParte::Obra);
    campo(CampoParte::Cliente)->setText(cliente);
    sale_de_cliente();
}

void frmPartesAsistencia::nueva_con_cliente(const QString& cliente, const QString&) {
    // Without a client the new report stays as `prepara_alta` left it.
    if (cliente.isEmpty()) return;
    campo(CampoParte::Cliente)->setText(cliente);
    sale_de_cliente();
}

// --- Show -----------------------------------------------------------------------------------------

void frmPartesAsistencia::limpia_todo() {
    // Callers such as `mostrar` already have the guard set, so the former value is put back at the
    // end instead of false. Otherwise the filling that follows would mark the report as changed.
    const bool antes = llenando_;
    llenando_ = true;
    for (QLineEdit* e : lineas_) e->clear();
    observaciones_->clear();
    for (QLabel* l : nombres_) l->clear();
    for (QLabel* l : importes_) l->clear();
    chkGarantia->setChecked(false);
    chkFacturado->setChecked(false);
    comConvertir->setCurrentIndex(0);
    gridTrabajos->lineas().limpia();
    gridArticulos->lineas().limpia();
    gridBases->clearContents();
    // The breakdown keeps one blank row, as `muestra_totales` does when there are no bases.
    gridBases->setRowCount(1);
    llenando_ = antes;
}

void frmPartesAsistencia::habilita_todo(bool activo) {
    // The lists hold just controls that exist, so there is nothing to check. The series and
    // counter boxes are among them, since they are header fields too.
    for (QLineEdit* e : lineas_) e->setEnabled(activo);
    observaciones_->setEnabled(activo);
    for (QToolButton* b : busquedas_) b->setEnabled(activo);
    for (QWidget* w : std::initializer_list<QWidget*>{chkGarantia, chkFacturado, gridTrabajos, gridArticulos, gridBases,
                                                      ficha_->btnTraNuevo, ficha_->btnTraEliminar, ficha_->btnTraBuscar,
                                                      ficha_->btnArtNuevo, ficha_->btnArtEliminar, ficha_->btnArtBuscar,
                                                      btnConvertir, comConvertir})
        w->setEnabled(activo);
}

void frmPartesAsistencia::mostrar() {
    if (!preparada()) return;
    // Puts the guard back on whichever way the function is left, including the early return and an
    // exception.
    const QScopedValueRollback<bool> llenando(llenando_, true);
    std::optional<Documento> parte;
    try {
        // Reads from the cursor's database, which needn't be the company's. The report is read
        // before the screen is cleared, and after an error `parte` stays empty, so the window ends
        // up blank and disabled instead of showing half a report.
        if (HayRegistros && cursor().actual()) parte = lee_parte(cursor().bd(), *cursor().actual());
    } catch (...) {
        muestra_error();
    }
    limpia_todo();
    // Nothing to show: the controls are disabled, but `fin_mostrar` still has to run, as it does
    // at the normal end.
    if (!parte) {
        habilita_todo(false);
        fin_mostrar();
        return;
    }
    // A read-only window shows the report with its controls disabled.
    habilita_todo(!SoloLectura);
    campo(CampoParte::Serie)->setText(serie_de(parte->numero));
    campo(CampoParte::Contador)->setText(contador_de(parte->numero));
    const Documento& c = *parte;
    using Clase = CampoFichaParte::Clase;
    for (const CampoFichaParte& d : campos_parte()) {
        if (d.columna.isEmpty()) continue;
        const QVariant v = valor_parte(c, d.campo);
        if (d.campo == CampoParte::Observaciones) {
            observaciones_->setPlainText(v.toString());
            continue;
        }
        QString t;
        switch (d.clase) {
            case Clase::Postal:
                // Five digits with zeros in front: 8001 is shown as "08001". A stored 0 means no
                // postcode and leaves the box empty.
                t = v.isNull() || v.toLongLong() == 0 ? QString() : QStringLiteral("%1").arg(v.toLongLong(), 5, 10, QLatin1Char('0'));
                break;
            case Clase::Codigo: t = v.isNull() || v.toLongLong() == 0 ? QString() : QString::number(v.toLongLong()); break;
            // Takes the currency from the report itself, because `moneda_` still belongs to the
            // one shown before and is set further down.
            case Clase::Importe: t = formatea(v.toDouble(), c.moneda == 1 ? 1 : 2); break;
            case Clase::Descuento: t = formatea(v.toDouble(), formato::Descuento); break;
            case Clase::Texto: t = v.toString(); break;
            case Clase::Fecha: t = formatea(v); break;
        }
        campo(d.campo)->setText(t);
    }
    chkGarantia->setChecked(c.garantia);
    chkFacturado->setChecked(c.facturado);
    moneda_ = c.moneda == 1 ? 1 : 2;
    moneda_nombre()->setText(moneda_ == 1 ? moneda_secundaria_ : moneda_principal_);
    // Fills the name beside each code with a plain query on the report's own database.
    // `comprueba_codigo` is for codes the user enters, so it isn't used here. A code of 0 keeps
    // the blank label that `limpia_todo` left.
    for (const CampoFichaParte& b : campos_parte()) {
        if (!b.busca_nombre()) continue;
        const qint32 codigo = a_largo(campo(b.campo)->text());
        if (codigo == 0) continue;
        const QVariant v = cursor().bd().valor_consulta(
            QStringLiteral("SELECT %1 FROM %2 WHERE [Codigo] = ?").arg(cita_identificador(b.campo_nombre), cita_identificador(b.tabla_nombre)),
            {codigo});
        nombre(b.campo)->setText(v.toString());
    }
    // The terms must be those of this client before the totals are worked out below.
    lee_condiciones_cliente();
    // Remembers the client as already copied. Passing through its box without a change then leaves
    // the stored address and terms alone, even if the client's record has changed since.
    cliente_copiado_ = campo(CampoParte::Cliente)->text();

    // The lines are counted first, so each grid gets its size in one go: three labour lines make
    // four rows, with the headings in row 0.
    int trabajos = 0, materiales = 0;
    for (const LineaParte& l : parte->lineas_parte) (l.tipo == partes::tipo_trabajo() ? trabajos : materiales)++;
    ModeloLineas& lt = gridTrabajos->modelo();
    ModeloLineas& lm = gridArticulos->modelo();
    // Repainting is held back until the rows and the totals are in, and turned on again at the
    // end.
    lt.fija_repintado(false);
    lm.fija_repintado(false);
    lt.fija_filas(trabajos + 1);
    lm.fija_filas(materiales + 1);
    int rt = 1, rm = 1;
    const int q = formato::Cantidades;
    for (const LineaParte& l : parte->lineas_parte) {
        if (l.tipo == partes::tipo_trabajo()) {
            using namespace col_trabajo;
            // The cells go in the order of `col_trabajo`, where a value out of place would land in
            // another column. The amount is left empty for the totals, and an employee of 0 is
            // shown as blank.
            const QString celdas[Columnas] = {
                l.empleado ? QString::number(l.empleado) : QString(), l.nombre, l.articulo, l.descripcion,
                l.hora_inicio, l.hora_fin, formatea(l.coste, moneda_), formatea(l.cantidad, q), formatea(l.precio, moneda_),
                formatea(l.descuento, formato::Descuento), QString(), formatea(l.iva), formatea(l.re)};
            lt.fija_fila(rt, QStringList(std::begin(celdas), std::end(celdas)));
            ++rt;
        } else {
            using namespace col_material;
            // The order of `col_material`: the first empty text is the unused column 4, the second
            // is the amount that the totals fill in.
            const QString celdas[Columnas] = {
                l.articulo, l.descripcion, formatea(l.coste, moneda_), l.numero_serie, QString(), formatea(l.cantidad, q),
                formatea(l.precio, moneda_), formatea(l.descuento, formato::Descuento), QString(), formatea(l.iva),
                formatea(l.re)};
            lm.fija_fila(rm, QStringList(std::begin(celdas), std::end(celdas)));
            ++rm;
        }
    }
    // Comes after both grids are filled, since one pass adds them up together.
    calcula_totales();
    lt.fija_repintado(true);
    lm.fija_repintado(true);
    fin_mostrar();
}

void frmPartesAsistencia::carga_lista() {
    const QStringList cabeceras{QStringLiteral("Num."), QStringLiteral("Fecha"), QStringLiteral("Obra"),
                                QStringLiteral("Cliente"), QStringLiteral("Domicilio")};
    // Called first without rows, so the list is emptied and has its headings even when there are
    // no records and the function ends here.
    llena_lista(cabeceras, {}, {}, QString());
    if (!HayRegistros || !preparada()) return;
    muestra_mensaje_espera(QStringLiteral("Actualizando lista de ") + NombreDocumento + QStringLiteral("."));
    try {
        std::vector<QStringList> filas;
        // The left joins keep reports whose work or client is missing or no longer exists; they
        // are listed with the name blank.
        auto rs = cursor().bd().OpenRecordset(
            QStringLiteral("SELECT c.[Numero], c.[Fecha Aviso], c.[Obra], o.[Nombre], c.[Cliente], k.[Razon Social], "
                           "c.[Domicilio Asistencia] FROM [Cabecera Partes de Asistencia] c "
                           "LEFT JOIN [Obras] o ON o.[Codigo] = c.[Obra] LEFT JOIN [Clientes] k ON k.[Codigo] = c.[Cliente] "
                           "ORDER BY c.[Numero]"),
            TipoRecordset::Dinamico);
        for (; !rs->Eof(); rs->MoveNext())
            filas.push_back({rs->valor(0).toString(), formatea(rs->valor(1)),
                             formatea(rs->valor(2)) + QStringLiteral(". ") + rs->valor(3).toString(),
                             formatea(rs->valor(4)) + QStringLiteral(". ") + rs->valor(5).toString(),
                             rs->valor(6).toString()});
        // The report on screen is given as the row to select; one still being created isn't in the
        // table, so nothing is selected.
        llena_lista(cabeceras, {}, std::move(filas), Creando ? QString() : codigo_en_pantalla());
    } catch (...) {
        // The waiting message has to go before the error travels on, or it would stay on the
        // screen.
        oculta_mensaje_espera();
        throw;
    }
    oculta_mensaje_espera();
}

// --- Lines ----------------------------------------------------------------------------------------

void frmPartesAsistencia::nueva_linea(bool trabajo) {
    if (SoloLectura || !preparada()) return;
    lineas(trabajo).btnArtNuevo_Click();
}

void frmPartesAsistencia::elimina_linea(bool trabajo) {
    if (SoloLectura || !preparada()) return;
    lineas(trabajo).btnArtEliminar_Click();
    // The deleted row may have carried a base, so the totals of both grids are worked out again.
    calcula_totales();
}

// Called by the labour grid's host when a cell is left. True means that the cursor has been placed
// here; false lets the grid carry on by itself. The employee and the two hours have work to do,
// and the other columns pass straight through.
bool frmPartesAsistencia::sale_de_celda_trabajo(int fila, int columna, const QString& texto) {
    using namespace col_trabajo;
    LineasDocumento& l = lineas(true);
    const QString t = texto.trimmed();
    if (columna == Empleado) {
        // Only a confirmed code is checked: one left by a click stays as typed.
        if (t.isEmpty() || !l.cierre_con_intro()) return false;
        QVariant nombre;
        try {
            nombre = base_datos_empresa().valor_consulta(QStringLiteral("SELECT [Nombre] FROM [Empleados] WHERE [Codigo] = ?"),
                                                         {a_largo(t)});
        } catch (...) {
            muestra_error();
            return false;
        }
        // An unknown code clears code and name together, so that no name stays beside a code that
        // isn't its own, and the cursor goes back to the cell.
        if (nombre.isNull()) {
            l.fija_texto(fila, Empleado, QString());
            l.fija_texto(fila, Nombre, QString());
            QApplication::beep();
            MsgBox(QStringLiteral("Este Empleado no existe."), Botones::Aceptar, Icono::Informacion, windowTitle());
            l.fija_cursor(fila, Empleado);
            return true;
        }
        l.fija_texto(fila, Nombre, nombre.toString());
        // With the employee found, the cursor jumps over the name and the article to the
        // description.
        l.fija_cursor(fila, Descripcion);
        return true;
    }
    if ((columna == HoraInicio || columna == HoraFin) && !t.isEmpty()) {
        // "8:30:45" is a time already; "830" is typed without its colon.
        const CampoRevisado r = t.contains(QLatin1Char(':')) ? revisa_hora(t) : revisa_hora_tecleada(t, true);
        // The revised text is written back even when it is wrong, so the user sees what was
        // judged.
        l.fija_texto(fila, columna, r.texto);
        if (!r.valido) {
            MsgBox(QStringLiteral("Hora incorrecta."), Botones::Aceptar, Icono::Informacion, windowTitle());
            return false;
        }
        // The hours become the quantity: 08:00 to 13:30 writes 5.5. While either time is empty or
        // wrong there is no result, and a quantity typed by hand stays.
        if (const auto h = horas_parte(l.texto(fila, HoraInicio), l.texto(fila, HoraFin)))
            l.fija_texto(fila, Cantidad, formatea(*h, formato::Cantidades));
        calcula_totales();
    }
    return false;
}

// Reads the client's price rate and tax regime into the window. The defaults are set first, so a
// client that isn't found, or a table without those columns, leaves rate 1 and "I". It reads from
// the same database as the report, not necessarily the company's.
bool frmPartesAsistencia::lee_condiciones_cliente() {
    tarifa_cliente_ = 1;
    impuestos_cliente_ = QStringLiteral("I");
    try {
        auto rs = cursor().bd().OpenRecordset(QStringLiteral("SELECT * FROM [Clientes] WHERE [Codigo] = ?"),
                                              TipoRecordset::Dinamico, {a_largo(campo(CampoParte::Cliente)->text())});
        if (!rs->Eof()) {
            // A rate that is null, 0 or negative becomes 1, the lowest that is used.
            if (rs->posicion_campo(QStringLiteral("Tarifa")) >= 0)
                tarifa_cliente_ = static_cast<qint16>(std::max(1, rs->valor(QStringLiteral("Tarifa")).toInt()));
            if (rs->posicion_campo(QStringLiteral("Impuestos")) >= 0) {
                impuestos_cliente_ = rs->valor(QStringLiteral("Impuestos")).toString();
                if (impuestos_cliente_.isEmpty()) impuestos_cliente_ = QStringLiteral("I");
            }
        }
        // A client that doesn't exist also counts as read: the defaults are valid terms, and just
        // a failed query holds the lines back.
        condiciones_leidas_ = true;
    } catch (...) {
        // Going on would price the lines with the terms of the report shown before.
        condiciones_leidas_ = false;
        muestra_error();
    }
    return condiciones_leidas_;
}

void frmPartesAsistencia::busca_en_linea(bool trabajo) {
    if (SoloLectura || !preparada()) return;
    lineas(trabajo).btnArtBuscar_Click();
}

// Sorts the material rows by the column clicked. The sort yields positions and the rows are then
// laid down in that order. The row of headings takes no part.
void frmPartesAsistencia::ordena_materiales(int columna) {
    if (SoloLectura || !preparada() || columna < 0) return;
    ModeloLineas& m = materiales();
    QStringList textos;
    for (int f = 1; f < m.filas(); ++f) textos << m.texto(f, columna);
    const std::vector<int> orden = orden_textos_rejilla(textos, direccion_orden_rejilla(static_cast<qint16>(columna)));
    // All rows are copied before any is written, because the loop overwrites rows it still needs.
    // With the order 2, 0, 1, row 1 takes the old row 3, row 2 the old row 1 and row 3 the old row
    // 2.
    std::vector<QStringList> filas;
    for (int f = 1; f < m.filas(); ++f) filas.push_back(m.fila(f));
    m.fija_repintado(false);
    for (std::size_t i = 0; i < orden.size(); ++i)
        m.fija_fila(static_cast<int>(i) + 1, filas[static_cast<std::size_t>(orden[i])]);
    m.fija_repintado(true);
    // The lines are stored in the order shown.
    if (!Creando) marca_modificado();
}

// Starting from the labour grid is enough, because its host hands over both grids in
// `grupos_totales`. Setting `llenando_` during the pass keeps the amounts it writes from marking
// the report as changed, and the former value is restored because callers may have it set already.
void frmPartesAsistencia::calcula_totales() {
    if (!preparada()) return;
    // One pass over both grids; the labels follow through the grid's host.
    const bool antes = llenando_;
    llenando_ = true;
    gridTrabajos->lineas().calcula_totales();
    llenando_ = antes;
}

void frmPartesAsistencia::muestra_totales(const TotalesPantalla& t) {
    gridBases->clearContents();
    // At least one row stays, so the breakdown isn't left bare when there are no lines.
    gridBases->setRowCount(std::max<int>(1, static_cast<int>(t.bases.size())));
    for (int f = 0; f < static_cast<int>(t.bases.size()); ++f) {
        const FilaBases& b = t.bases[static_cast<std::size_t>(f)];
        const QString celdas[5] = {b.base, b.tipo, b.cuota, b.tipo_re, b.cuota_re};
        for (int c = 0; c < 5; ++c) {
            // The table takes ownership of the items, and `clearContents` above has already
            // deleted those of the last pass.
            auto* i = new QTableWidgetItem(celdas[c]);
            i->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            gridBases->setItem(f, c, i);
        }
    }
    // The labels count from 1 and the vector from 0, hence the 1 added.
    for (std::size_t i = 0; i < importes_.size(); ++i) importes_[i]->setText(t.etiqueta(static_cast<int>(i) + 1));
}

// --- Header fields --------------------------------------------------------------------------------

void frmPartesAsistencia::cambio_cabecera() {
    // The gate for changes to the header: filling by code and a read-only window don't count, and
    // a new report needs no mark, because it isn't stored yet.
    if (llenando_ || SoloLectura) return;
    if (!Creando) marca_modificado();
}

// Follow-up for leaving a box with a code: checks the code and shows its name. A work goes further
// and sets the client, but the client's address and terms aren't copied here; that is left to
// `sale_de_cliente`.
void frmPartesAsistencia::sale_de_codigo(CampoParte c) {
    const CampoFichaParte& b = def_parte(c);
    // An unknown employee is not offered to be created.
    if (b.busca_nombre())
        comprueba_codigo(campo(c), b.indice, nombre(c), b.tabla_nombre, b.campo_nombre, c != CampoParte::Responsable);
    // A work brings its client.
    if (c == CampoParte::Obra && !campo(CampoParte::Obra)->text().trimmed().isEmpty()) {
        const QString cliente =
            descripcion_codigo(QStringLiteral("Obras"), a_largo(campo(CampoParte::Obra)->text()), QStringLiteral("Cliente"));
        // A work without a client leaves the one already on the report.
        if (!cliente.isEmpty() && a_largo(cliente) != 0) {
            campo(CampoParte::Cliente)->setText(cliente);
            nombre(CampoParte::Cliente)->setText(descripcion_codigo(QStringLiteral("Clientes"), a_largo(cliente),
                                                     QStringLiteral("Razon Social"), false, true));
        }
    }
}

// Follow-up for leaving the client's box, picking a client in the search or starting a report with
// one given. It checks the code, and if the client is another than the last one copied, brings
// over its address, contact data and terms and works out the totals again.
void frmPartesAsistencia::sale_de_cliente() {
    const CampoFichaParte& def = def_parte(CampoParte::Cliente);
    comprueba_codigo(campo(CampoParte::Cliente), def.indice, nombre(CampoParte::Cliente), def.tabla_nombre,
                     def.campo_nombre, true);
    // Read after the check, so that a change the check makes to the box is taken into account.
    const QString cliente = campo(CampoParte::Cliente)->text().trimmed();
    // The client's data are copied only when the code changed, so that edits stay.
    if (cliente == cliente_copiado_) return;
    DatosClienteDoc d;
    try {
        // The client is read before any box is touched, so after a failure the header still shows
        // what it had.
        d = datos_cliente_doc(cliente);
    } catch (...) {
        // The terms of the client before must not price this client's lines: none is priced
        // until they read, and the next exit reads them again.
        condiciones_leidas_ = false;
        cliente_copiado_.clear();
        muestra_error();
        return;
    }
    cliente_copiado_ = cliente;
    // Has to be read before the next line sets the guard. It is used to lower the guard by hand
    // ahead of `calcula_totales`, while the rollback covers the other ways out.
    const bool antes = llenando_;
    const QScopedValueRollback<bool> llenando(llenando_, true);
    // No client, or one that doesn't exist: the shipping data, payment terms and discount are
    // reset, but the place of the service stays, since it may have been typed for this report.
    if (cliente.isEmpty() || !d.existe) {
        for (CampoParte c : {CampoParte::RazonSocial, CampoParte::Domicilio, CampoParte::CodigoPostal,
                             CampoParte::Poblacion, CampoParte::Provincia})
            campo(c)->clear();
        tabla_descuento_ = 1;
        impuestos_cliente_ = QStringLiteral("I");
        tarifa_cliente_ = 1;
        condiciones_leidas_ = true;
        campo(CampoParte::DescuentoPP)->setText(formatea(0.0, formato::Descuento));
        campo(CampoParte::FormaPago)->clear();
        nombre(CampoParte::FormaPago)->clear();
        llenando_ = antes;
        calcula_totales();
        return;
    }
    const QString titulo = QStringLiteral("Cliente ") + campo(CampoParte::Cliente)->text() + QStringLiteral(". ") + nombre(CampoParte::Cliente)->text();
    // The notice and the exceeded risk limit are shown and nothing more: the client is still
    // copied afterwards.
    if (!d.aviso.isEmpty())
        MsgBox(QStringLiteral("AVISO: ") + d.aviso, Botones::Aceptar, Icono::Informacion, titulo);
    if (d.riesgo_superado)
        MsgBox(QStringLiteral("Riesgo máximo superado.\nRiesgo máximo del cliente: ") + d.riesgo_superado->first +
                   QStringLiteral("\nSaldo actual del cliente: ") + d.riesgo_superado->second,
               Botones::Aceptar, Icono::Informacion, titulo);
    const qint32 codigo = a_largo(cliente);
    // Looks up one column of the client at a time, so each call goes back to the client's record.
    const auto valor = [&](const char* columna) {
        return descripcion_codigo(QStringLiteral("Clientes"), codigo, QString::fromUtf8(columna));
    };
    const auto postal = [&](const char* columna) {
        return formatea(a_largo(valor(columna)), formato::Codigo);
    };
    // The place of the service is the client's own address; the shipping data its shipping one,
    // else its own.
    campo(CampoParte::NombreAsistencia)->setText(valor("Razon Social"));
    campo(CampoParte::DomicilioAsistencia)->setText(valor("Domicilio"));
    campo(CampoParte::CodigoPostalAsistencia)->setText(postal("Codigo Postal"));
    campo(CampoParte::PoblacionAsistencia)->setText(valor("Poblacion"));
    campo(CampoParte::Telefono1)->setText(valor("Telefono 1"));
    campo(CampoParte::Telefono2)->setText(valor("Telefono 2"));
    campo(CampoParte::Fax)->setText(valor("Fax"));
    campo(CampoParte::PersonaContacto)->setText(valor("Persona Contacto"));
    campo(CampoParte::RazonSocial)->setText(valor("Razon Social"));
    // Falls back field by field, so a client with a shipping town but no shipping province gets
    // its own province.
    const auto envio = [&](CampoParte c, const char* propio, const char* de_envio) {
        const QString e = valor(de_envio);
        campo(c)->setText(e.isEmpty() ? valor(propio) : e);
    };
    envio(CampoParte::Domicilio, "Domicilio", "Domicilio Envio");
    const QString cp = postal("Codigo Postal Envio");
    // A postcode is a formatted number, so a missing one reads "00000" and not empty. That is why
    // it can't go through `envio`, which tests for empty text.
    campo(CampoParte::CodigoPostal)->setText(cp == QLatin1String("00000") ? postal("Codigo Postal") : cp);
    envio(CampoParte::Poblacion, "Poblacion", "Poblacion Envio");
    envio(CampoParte::Provincia, "Provincia", "Provincia Envio");
    // The new terms are in place before the totals at the end, and `condiciones_leidas_` lifts the
    // block that an earlier failed read may have left.
    tabla_descuento_ = d.tabla_descuento;
    impuestos_cliente_ = d.impuestos;
    tarifa_cliente_ = d.tarifa;
    condiciones_leidas_ = true;
    campo(CampoParte::DescuentoPP)->setText(d.descuento_pp);
    campo(CampoParte::FormaPago)->setText(d.forma_pago);
    nombre(CampoParte::FormaPago)->setText(d.nombre_forma_pago);
    llenando_ = antes;
    calcula_totales();
}

// Reacts when a header box loses the focus, according to its field: a client or a code is looked
// up, an amount or a discount renews the totals, a date is checked. The event isn't consumed and
// goes on to the base class, so the box still handles losing the focus.
bool frmPartesAsistencia::eventFilter(QObject* objeto, QEvent* evento) {
    if (evento->type() == QEvent::FocusOut && !llenando_ && !SoloLectura) {
        const QVariant i = objeto->property("campoParte");
        // Objects without the mark that `carga` puts on the header boxes are passed over.
        if (i.isValid()) {
            const CampoParte c = static_cast<CampoParte>(i.toInt());
            const CampoFichaParte& d = def_parte(c);
            using Clase = CampoFichaParte::Clase;
            // The client is tested before the general case for codes, which would check the code
            // without copying its data and terms.
            if (c == CampoParte::Cliente) sale_de_cliente();
            else if (d.busca_nombre()) sale_de_codigo(c);
            else if (d.clase == Clase::Importe || d.clase == Clase::Descuento) calcula_totales();
            else if (d.clase == Clase::Fecha && !campo(c)->text().isEmpty()) {
                const CampoRevisado r = revisa_fecha(campo(c)->text());
                // The revised date replaces the typed one even when it is wrong. In that case the
                // focus returns to the box, while an empty date is accepted here and left to
                // `faltan_obligatorios`.
                campo(c)->setText(r.texto);
                if (!r.valido) {
                    MsgBox(QStringLiteral("Fecha incorrecta."), Botones::Aceptar, Icono::Informacion, windowTitle());
                    campo(c)->setFocus();
                }
            }
        }
    }
    return VentanaDocumento::eventFilter(objeto, evento);
}

bool frmPartesAsistencia::tecla_propia(QKeyEvent* e) {
    if (!preparada()) return false;
    // The keypad flag is taken out of the comparison, so Ctrl counts the same with keys of either
    // part of the keyboard.
    const bool ctrl = (e->modifiers() & ~Qt::KeypadModifier) == Qt::ControlModifier;
    QWidget* foco = QApplication::focusWidget();
    // While a cell is being edited the focus is on a child of the grid, so the grid itself isn't
    // enough to test.
    const bool en_trabajos = foco && (foco == gridTrabajos || gridTrabajos->isAncestorOf(foco));
    const bool en_materiales = foco && (foco == gridArticulos || gridArticulos->isAncestorOf(foco));
    // The line keys act on the grid that has the focus.
    if (en_trabajos || en_materiales) {
        // Of the plus keys just the keypad's adds a line; the other one stays free for typing.
        const bool nueva = e->key() == Qt::Key_F5 || (ctrl && e->key() == Qt::Key_N) ||
                           (e->key() == Qt::Key_Plus && (e->modifiers() & Qt::KeypadModifier));
        if (nueva || (ctrl && e->key() == Qt::Key_E)) {
            // `en_trabajos` also picks the grid: when it is false here, the focus is in the
            // material grid.
            if (nueva) nueva_linea(en_trabajos);
            else elimina_linea(en_trabajos);
            return true;
        }
    }
    switch (e->key()) {
        case Qt::Key_F8:
            salir();
            return true;
        case Qt::Key_F9: {
            // F9 moves between the two line grids.
            const bool trabajo = !en_trabajos;
            // Drops the sign that a cell was closed with Enter, which `sale_de_celda_trabajo`
            // reads, so an earlier Enter doesn't count in the grid now entered.
            lineas(trabajo).fija_cierre_con_intro(false);
            rejilla(trabajo)->setFocus();
            return true;
        }
        // Keys not used here are left to the caller.
        default: return false;
    }
}

QWidget* frmPartesAsistencia::foco_registro() const { return campo(CampoParte::FechaAviso); }

// --- Conversion -----------------------------------------------------------------------------------

void frmPartesAsistencia::convertir() {
    if (SoloLectura || !preparada()) return;
    // The conversion works from the stored report, so one that is still being added has nothing to
    // convert.
    if (Creando) {
        MsgBox(QStringLiteral("No existe ningún ") + partes::sustantivo() + QStringLiteral(" activo. Debe de guardar el ") +
                   partes::sustantivo() + QStringLiteral(" que se está añadiendo."),
               Botones::Aceptar, Icono::Informacion, windowTitle());
        return;
    }
    if (!HayRegistros) return;
    // Pending changes are settled first, because the conversion reads the tables and not the
    // screen. True means that the user chose not to go on.
    if (pregunta_guardar()) return;
    // Converting creates a document, so it asks for the permission to add.
    if (!permitido(permisos_.alta)) return;
    const QString destino = comConvertir->currentText();
    const qint32 origen = numero_en_pantalla();
    try {
        // Asked before the number, so that the user doesn't fill in a dialog for a conversion that
        // will be refused.
        const QString rechazo = rechaza_conversion(origen, destino);
        if (!rechazo.isEmpty()) {
            MsgBox(rechazo, Botones::Aceptar, Icono::Informacion, windowTitle());
            return;
        }
        const QString serie = campo(CampoParte::Serie)->text();
        const ClaseDocumento& clase_destino = ServicioDocumentos::clase(destino);
        // The report's series is kept for the new document, but the counter proposed is the target
        // kind's own.
        const QString propuesto =
            ServicioDocumentos::contador_nuevo(base_datos_empresa(), clase_destino, a_largo(serie));
        const auto respuesta = mensajes().pide_serie_numero(
            QStringLiteral("Introduzca la serie y el número de ") + singular_nombre(destino), destino, serie, propuesto);
        // Leaving the dialog ends here, before the report or the target has been touched.
        if (!respuesta || respuesta->isEmpty()) return;
        estado().DocumentoActivado = false;
        // Converts under the number given and passes the result straight on to be announced. An
        // exception skips the announcement and is shown below, and the report is then read again
        // either way.
        ServicioDocumentos::anuncia_conversion(
            ServicioDocumentos::convierte(base_datos_empresa(), ServicioDocumentos::clase(NombreDocumento), origen,
                                          clase_destino, a_largo(*respuesta)),
            clase_destino);
    } catch (...) {
        muestra_error();
    }
    // What the conversion wrote into the report.
    mostrar();
}

void registra_ventana_partes_asistencia() {
    // Registers a maker under the window's name. Each call of it gives a new window without a
    // parent, which loads its controls when first shown.
    registra_ventana(QStringLiteral("frmPartesAsistencia"), [] { return new frmPartesAsistencia; });
}

}  // namespace tarnex
