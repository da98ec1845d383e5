/*
 * Turns a supplier's pending purchase delivery notes into one purchase invoice; the window creates
 * invoices and refuses to change one. anadir() opens the document, leaving the supplier's field
 * fills the list of available notes, the user moves notes between the two lists, and registrar()
 * has the invoice written. Each move ends in refresca(), which rebuilds the invoice from the
 * controls and the selected notes and derives the totals and the payment plan from it. The
 * handlers share three flags: creando_ (a new invoice is open), cambiado_ (something changed
 * outside a creation) and rellenando_ (the code itself is writing the controls, so their signals
 * are ignored).
 */
#include "documents/compras/frmFacturarProveedor.h"

#include "ui_frmFacturarProveedor.h"

#include "core/base/EstadoPrograma.h"
#include "core/base/Mensajes.h"
#include "core/base/Reloj.h"
#include "core/config/Configuracion.h"
#include "core/data/BusquedasClave.h"
#include "core/data/ModBasedatos.h"
#include "core/data/NumeracionDocumentos.h"
#include "core/data/PermisosUsuario.h"
#include "core/data/TotalesDocumento.h"
#include "core/data/modLog.h"
#include "core/text/Formato.h"
#include "core/text/MensajesEstandar.h"
#include "core/widgets/AbrirFormulario.h"
#include "core/widgets/CamposTexto.h"
#include "core/widgets/CompruebaCodigo.h"
#include "core/widgets/Impresora.h"
#include "core/widgets/RegistroVentanas.h"
#include "core/widgets/RutinasVentanas.h"
#include "documents/compras/ListasCompras.h"
#include "documents/compras/PagosCompras.h"
#include "documents/lineas/RejillaLineas.h"
#include "documents/modelo/CamposDocumento.h"
#include "documents/servicio/ServicioDocumentos.h"
#include "ui/controls/ACPRibbon.h"
#include "ui/controls/ListaImagenes.h"
#include "ui/controls/ModeloTextos.h"
#include "ui/controls/NombresIndexados.h"
#include "ui/controls/RutinasMantenimiento.h"
#include "ui/controls/ventana/VentanaRegistro.h"
#include "core/platform/modImagenesAyuda.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QShortcut>
#include <QTabWidget>
#include <QItemSelectionModel>
#include <QTableView>
#include <QToolButton>
#include <QTreeView>
#include <algorithm>

namespace tarnex {

namespace {

const QString Opciones = QStringLiteral("Opciones");

// clase_cabecera() hands out the address of this object, so it has to outlive the window.
const ClaseDocumento& facturas() {
    return ServicioDocumentos::clase(documentos::FacturasCompra);
}

// The series travels as a number, so "05" and "5" ask for the same counter.
QString contador_nuevo(const QString& serie) {
    return ServicioDocumentos::contador_nuevo(base_datos_empresa(), facturas(), a_largo(serie));
}
const QString Sustantivo = QStringLiteral("Factura de Compra");

// A control of the form beside field `indice` ("etiNombre(4)" for "bdCampo(4)").
template <class T>
T* control(const QWidget* w, const char* prefijo, int indice) {
    // Gives null when the form has no control of that name and type; the constructor relies on
    // this to skip fields that lack a name label or a search button.
    return w->findChild<T*>(QStringLiteral("%1(%2)").arg(QLatin1String(prefijo)).arg(indice));
}

// The field numbers of the form's header, the two of the number and the kind's table's, in the
// form's order: enabling, clearing and the focus's hops go as the form lays them out.
std::vector<int> indices_cabecera() {
    std::vector<int> r{IndiceSerie, IndiceContador};
    for (const CampoTabla& f : campos_documento(facturas())) r.push_back(f.indice);
    std::ranges::sort(r);
    return r;
}

// The text goes through a number first, so zeros already typed do not pile up: "7" and "007" with
// two digits both give "07". A number longer than `digitos` is not cut.
QString relleno(const QString& texto, int digitos) {
    return QStringLiteral("%1").arg(a_largo(texto), digitos, 10, QLatin1Char('0'));
}

}  // namespace

// The order of the steps matters: control names, then the pointers to them, then the lists and
// their models, then the signals. It ends with the window idle: lists empty and fields disabled
// until anadir().
frmFacturarProveedor::frmFacturarProveedor(QWidget* padre)
    : QWidget(padre), ui_(std::make_unique<Ui::frmFacturarProveedor>()) {
    ui_->setupUi(this);
    // control() looks for names with parentheses, such as "bdCampo(4)", so this has to run before
    // the first lookup.
    restaura_nombres_indexados(this);
    // close() also destroys the window, so nothing may use it afterwards.
    setAttribute(Qt::WA_DeleteOnClose);
    serie_ = control<QLineEdit>(this, "bdCampo", IndiceSerie);
    contador_ = control<QLineEdit>(this, "bdCampo", IndiceContador);
    rotulo_numero_ = control<QLabel>(this, "etiCampo", IndiceContador);
    // The label beside the series holds the text that registrar() puts between series and counter
    // in its message.
    separador_numero_ = control<QLabel>(this, "etiCampo", IndiceSerie);
    for (const int i : indices_cabecera()) {
        if (auto* e = control<QLineEdit>(this, "bdCampo", i)) lineas_.push_back(e);
        if (auto* l = control<QLabel>(this, "etiNombre", i)) nombres_.push_back(l);
        if (auto* b = control<QToolButton>(this, "btnBuscar", i)) busquedas_.push_back(b);
    }
    suma_disponibles_ = ui_->etiImportes_1_;
    // calcula_totales() pairs these labels with its `valores` by position, so a label added,
    // removed or moved here needs the same change there.
    importes_ = {ui_->etiImportes_2_, ui_->etiImportes_3_, ui_->etiImportes_4_, ui_->etiImportes_5_,
                 ui_->etiImportes_6_, ui_->etiImportes_7_, ui_->etiImportes_8_};
    suma_pagos_ = ui_->etiImportes_9_;
    pendiente_pago_ = ui_->etiImportes_10_;
    observaciones_ = findChild<QPlainTextEdit*>(def_campo(facturas(), Campo::Observaciones)->control);
    disponibles_ = ui_->gridAlbaranesDisponibles;
    seleccionados_ = ui_->gridAlbaranesSeleccionados;
    lvPagos_ = ui_->lvPagos;
    comPortes_ = ui_->comPortes;

    ribbon_ = new ACPRibbon(this);
    ribbon_->setObjectName(QStringLiteral("ACPRibbon1"));
    ui_->capaRibbon->addWidget(ribbon_);
    construye_ribbon();

    const EstadoPrograma& e = estado();
    colorea_ventana(this);
    for (QLineEdit* c : lineas_) colorea_datos(c);
    for (QWidget* g : std::initializer_list<QWidget*>{observaciones_, comPortes_, lvPagos_, disponibles_, seleccionados_})
        colorea_datos(g);
    // The positions carry meaning: cabecera() reads index 0 as carriage owed, and
    // sale_de_tercero() picks index 1 for a supplier whose "Portes" is "P".
    comPortes_->addItems({QStringLiteral("Debidos"), QStringLiteral("Pagados")});
    comPortes_->setCurrentIndex(0);
    ui_->etiTituloImporte4->setText(QStringLiteral("Importe ") +
                                    GetSetting(Opciones, QStringLiteral("TextoImpuesto1"), QStringLiteral("IVA")) +
                                    QLatin1Char(':'));
    ui_->etiTituloImporte5->setText(QStringLiteral("Importe ") +
                                    GetSetting(Opciones, QStringLiteral("TextoImpuesto2"), QStringLiteral("RE")) +
                                    QLatin1Char(':'));
    const QString principal = GetSetting(Opciones, QStringLiteral("TextoMonedaPrincipal"), QStringLiteral("Euros"));
    const QString secundaria = GetSetting(Opciones, QStringLiteral("TextoMonedaSecundaria"), QStringLiteral("Pesetas"));
    // With the default captions, a MonedaPrincipal of 1 shows "Pesetas" and another value shows
    // "Euros".
    texto_moneda_ = e.MonedaPrincipal == 1 ? secundaria : principal;
    configura_listas();

    // The window sees every key before its controls.
    for (QWidget* c : findChildren<QWidget*>()) c->installEventFilter(this);
    // textChanged also fires when the code sets a text, which is why marca_cambio() looks at
    // rellenando_ first.
    for (QLineEdit* c : lineas_) connect(c, &QLineEdit::textChanged, this, [this] { marca_cambio(); });
    connect(serie_, &QLineEdit::editingFinished, this, [this] { sale_serie(); });
    connect(contador_, &QLineEdit::editingFinished, this, [this] { sale_contador(); });
    for (const CampoTabla& f : campos_documento(facturas()))
        if (QLineEdit* c = campo(f.campo))
            connect(c, &QLineEdit::editingFinished, this, [this, c = f.campo] {
                // The exit rule is for the user's own exits; it must not run halfway through a
                // fill, when the other controls still hold old values.
                if (!rellenando_) sale_de_campo(*this, c);
            });
    connect(observaciones_, &QPlainTextEdit::textChanged, this, [this] { marca_cambio(); });
    // activated comes from the user's choice alone, so setCurrentIndex() elsewhere in this class
    // does not count as a change.
    connect(comPortes_, qOverload<int>(&QComboBox::activated), this, [this] { marca_cambio(); });
    for (Campo c : {Campo::Tercero, Campo::FormaPago})
        connect(control<QToolButton>(this, "btnBuscar", def_campo(facturas(), c)->indice), &QToolButton::clicked, this,
                [this, c] { busca(c); });
    connect(ui_->btnAgregar, &QPushButton::clicked, this, [this] { agregar(); });
    connect(ui_->btnAgregarTodos, &QPushButton::clicked, this, [this] { agregar_todos(); });
    connect(ui_->btnQuitar, &QPushButton::clicked, this, [this] { quitar(); });
    connect(ui_->btnQuitarTodos, &QPushButton::clicked, this, [this] { quitar_todos(); });
    connect(disponibles_, &QTableView::doubleClicked, this, [this] { abre_albaran(disponibles_); });
    connect(seleccionados_, &QTableView::doubleClicked, this, [this] { abre_albaran(seleccionados_); });
    // This has to come after configura_listas(): a view gets a new selection model when its model
    // is set, and a connection to the earlier one would stay silent.
    for (QTableView* g : {disponibles_, seleccionados_})
        connect(g->selectionModel(), &QItemSelectionModel::currentChanged, this, [this] { refresca(); });
    // The first tab leads to the supplier's own number and the other to the payments. While the
    // window is idle both are disabled and the focus stays where it was.
    connect(ui_->tabFichero, &QTabWidget::currentChanged, this, [this](int t) {
        QWidget* w = t == 0 ? static_cast<QWidget*>(campo(Campo::SuNumero)) : lvPagos_;
        if (w->isEnabled()) w->setFocus();
    });
    auto atajo = [this](QKeySequence k, auto f) {
        auto* a = new QShortcut(k, this, this, f);
        // The shortcut acts only while the focus is in this window or one of its controls, so
        // other open windows can use the same keys.
        a->setContext(Qt::WidgetWithChildrenShortcut);
    };
    atajo(QKeySequence(Qt::CTRL | Qt::Key_G), [this] { registrar(); });
    atajo(QKeySequence(Qt::CTRL | Qt::Key_D), [this] { anadir(); });
    atajo(QKeySequence(Qt::CTRL | Qt::Key_S), [this] { salir(); });

    // The lists need their models by now, and refresca() goes last because it reads the lists and
    // the header to set the buttons and the totals.
    vacia_listas();
    limpia_documento();
    habilita(false);
    refresca();
}

frmFacturarProveedor::~frmFacturarProveedor() {
    // The controls go after the members: what they signal while they go reaches no handler.
    for (QObject* o : findChildren<QObject*>()) QObject::disconnect(o, nullptr, this, nullptr);
}

void frmFacturarProveedor::construye_ribbon() {
    ribbon_->setTheme(3);
    ribbon_->setImageList(&listaimagenesribbon());
    ribbon_->setButtonCenter(false);
    ribbon_->AddTab(QStringLiteral("1"), windowTitle());
    ribbon_->AddCat(QStringLiteral("1"), QStringLiteral("1"), QStringLiteral("Modificar"), false);
    ribbon_->AddCat(QStringLiteral("2"), QStringLiteral("1"), QStringLiteral("Último"), false);
    ribbon_->AddButton(QStringLiteral("0"), QStringLiteral("1"), QStringLiteral("&Registrar"), 1, false,
                       QStringLiteral("Registrar (Ctrl+G)"));
    ribbon_->AddButton(QStringLiteral("1"), QStringLiteral("1"), QStringLiteral("&Cancelar"), 3, false,
                       QStringLiteral("Cancelar (Ctrl+C)"));
    ribbon_->AddButton(QStringLiteral("2"), QStringLiteral("1"), QStringLiteral("&Añadir"), 5, false,
                       QStringLiteral("Añadir (Ctrl+D)"));
    ribbon_->AddButton(QStringLiteral("3"), QStringLiteral("2"), QStringLiteral("A&yuda"), 27, false,
                       QStringLiteral("Ayuda (F1)"));
    ribbon_->AddButton(QStringLiteral("4"), QStringLiteral("2"), QStringLiteral("Sa&lir"), 29, false,
                       QStringLiteral("Salir (Ctrl+S)"));
    ribbon_->Refresh();
    // The buttons are told apart by their caption, ampersand included, so a caption changed in
    // AddButton() has to change here too or its button does nothing. "&Añadir" is compared as a
    // QStringLiteral because QLatin1String would read the two UTF-8 bytes of the ñ as two
    // characters.
    connect(ribbon_, &ACPRibbon::ButtonClick, this, [this](const QString&, const QString& rotulo) {
        if (rotulo == QLatin1String("&Registrar")) registrar();
        else if (rotulo == QLatin1String("&Cancelar")) cancelar();
        else if (rotulo == QStringLiteral("&Añadir"))
            anadir();
        else if (rotulo == QLatin1String("A&yuda")) AbrirAyuda(QStringLiteral("frmFacturarProveedor"));
        else if (rotulo == QLatin1String("Sa&lir")) salir();
    });
}

// Both lists share one layout, and other methods read it by position: seleccionados() and
// abre_albaran() take the note's number from column 0, refresca() the amount from column 4. The
// columns follow the first five values of FilaAlbaranCompra, which sale_de_tercero() copies in as
// they come.
void frmFacturarProveedor::configura_listas() {
    for (QTableView* g : {disponibles_, seleccionados_})
        configura_lista(g,
                        new ModeloLista({{"Num.", 900, Qt::AlignRight},
                                         {"Fecha", 1100, Qt::AlignHCenter},
                                         {"", 2, Qt::AlignHCenter},
                                         {"Su Alb.", 1000, Qt::AlignHCenter},
                                         {"Importe", 1200, Qt::AlignRight}},
                                        g),
                        2);
    // The seven digits of a number show whole in any font.
    for (QTableView* g : {disponibles_, seleccionados_})
        g->horizontalHeader()->setSectionResizeMode(0, QHeaderView::ResizeToContents);
    modelo_pagos_ = new ModeloTextos(this);
    RejillaLineas::muestra_recibos(lvPagos_, modelo_pagos_);
}

// --- State ----------------------------------------------------------------------------------------

void frmFacturarProveedor::habilita(bool si) {
    for (QLineEdit* c : lineas_) c->setEnabled(si);
    for (QLabel* l : nombres_) l->setEnabled(si);
    for (QToolButton* b : busquedas_) b->setEnabled(si);
    observaciones_->setEnabled(si);
    comPortes_->setEnabled(si);
    lvPagos_->setEnabled(si);
}

// Clears the header, the payments and the figures but not the two lists, which vacia_listas()
// empties. rellenando_ stays up meanwhile, since each clear() may emit textChanged and would
// otherwise pass for a change by the user.
void frmFacturarProveedor::limpia_documento() {
    rellenando_ = true;
    for (QLineEdit* c : lineas_) c->clear();
    for (QLabel* l : nombres_) l->clear();
    observaciones_->clear();
    comPortes_->setCurrentIndex(0);
    ui_->etiMoneda->clear();
    modelo_pagos_->quita_filas();
    pagos_.clear();
    for (QLabel* l : {suma_disponibles_, suma_pagos_, pendiente_pago_}) l->clear();
    for (QLabel* l : importes_) l->clear();
    sumas_.reset();
    rellenando_ = false;
}

// The totals on screen still count the removed notes until refresca() runs, so each caller goes on
// to call it.
void frmFacturarProveedor::vacia_listas() {
    modelo(disponibles_)->vacia();
    modelo(seleccionados_)->vacia();
}

// During a creation nothing is marked, since creando_ already tells that there is work to keep.
// Outside one, the first change locks the number and later ones return at once.
void frmFacturarProveedor::marca_cambio() {
    if (rellenando_ || creando_ || cambiado_) return;
    cambiado_ = true;
    serie()->setEnabled(false);
    contador()->setEnabled(false);
}

// --- Commands -------------------------------------------------------------------------------------

void frmFacturarProveedor::anadir() {
    // A second press must not wipe the invoice being prepared.
    if (creando_) return;
    if (!permiso_usuario(estado().UsuarioActual, QStringLiteral("C82"))) {
        muestra_sin_permiso();
        return;
    }
    habilita(true);
    // The series is taken before limpia_documento() clears it, so consecutive invoices stay in the
    // same one. With none typed, the last two digits of the year serve: 2024 gives "24".
    QString texto_serie = serie()->text();
    if (texto_serie.isEmpty()) texto_serie = hoy().toString(QStringLiteral("yyyy")).right(2);
    vacia_listas();
    limpia_documento();
    // Raised again because limpia_documento() has just lowered it.
    rellenando_ = true;
    serie()->setText(texto_serie);
    creando_ = true;
    cambiado_ = false;
    serie()->setEnabled(true);
    contador()->setEnabled(true);
    // If no counter can be obtained the document still opens with that field empty; the user can
    // type one, and registrar() insists on it.
    try {
        contador()->setText(contador_nuevo(texto_serie));
    } catch (const std::exception& e) {
        muestra_error(e);
    }
    // A scratch document, used to get today's date in the same text form as the field's.
    Documento nuevo(facturas());
    nuevo.fecha = hoy();
    campo(Campo::Fecha)->setText(texto_campo(nuevo, Campo::Fecha));
    ui_->etiMoneda->setText(texto_moneda_);
    comPortes_->setCurrentIndex(0);
    rellenando_ = false;
    // Changing the tab can send the focus to the supplier's number through the currentChanged
    // handler, so the series asks for it afterwards.
    ui_->tabFichero->setCurrentIndex(0);
    serie()->setFocus();
    refresca();
}

// Reads the controls afresh on each call, so the result is a snapshot and not shared state. Fields
// whose control is not a line edit give null in campo() and are skipped by the loop; the remarks
// and the carriage are read apart below.
Documento frmFacturarProveedor::cabecera() const {
    Documento d(facturas());
    d.numero = Documento::compone(a_largo(serie()->text()), a_largo(contador()->text()));
    for (const CampoTabla& f : campos_documento(facturas()))
        if (const QLineEdit* e = campo(f.campo)) {
            // A date still as typed wrong reads as no date; its field's exit has told the user.
            if (f.conversion == ConversionCampo::Fecha && !es_fecha(e->text())) continue;
            d.fija(f.campo, convierte_campo(e->text(), f.conversion));
        }
    d.observaciones = observaciones_->toPlainText();
    d.portes_debidos = comPortes_->currentIndex() == 0;
    return d;
}

// The numbers come in the order of the list, which becomes the order of the invoice's lines.
std::vector<qint32> frmFacturarProveedor::seleccionados() const {
    std::vector<qint32> r;
    for (int f = 0; f < modelo(seleccionados_)->rowCount(); ++f)
        r.push_back(a_largo(modelo(seleccionados_)->texto(f, 0)));
    return r;
}

// The invoice without a payment plan: the totals and the plan itself are worked out from this one,
// while documento() adds the plan in pagos_ for writing.
Documento frmFacturarProveedor::factura() const {
    Documento d = cabecera();
    for (const qint32 a : seleccionados()) d.lineas.push_back(LineaDocumento::de_albaran(a));
    return d;
}

Documento frmFacturarProveedor::documento() const {
    Documento d = factura();
    // The invoice keeps the plan the user saw.
    d.vencimientos = pagos_;
    d.planificar_vencimientos = false;
    return d;
}

// Returns true only once the invoice is stored, which is what salir() needs from it as its save
// action. Every refusal before that leaves the controls, the lists and creando_ as they are, so
// the user can correct and register again.
bool frmFacturarProveedor::registrar() {
    // With nothing open this is a quiet refusal; the message appears only when a change is
    // pending.
    if (!creando_) {
        if (cambiado_)
            MsgBox(QStringLiteral("Imposible modificar una factura."), Botones::Aceptar, Icono::Informacion,
                   windowTitle());
        return false;
    }
    const QString titulo = windowTitle();
    // Series and counter are both told by the number's caption.
    if (campo_obligatorio(serie(), rotulo_numero_, titulo) || campo_obligatorio(contador(), rotulo_numero_, titulo) ||
        campo_obligatorio(campo(Campo::Fecha), etiqueta(Campo::Fecha), titulo) ||
        campo_obligatorio(campo(Campo::Tercero), etiqueta(Campo::Tercero), titulo))
        return false;
    // Taken once and kept: the messages and the log entry below still need its number after
    // limpia_documento() has emptied the controls.
    const Documento d = documento();
    // A date that is no date is told as leaving the field tells it; nothing is written.
    if (!d.fecha.isValid()) {
        comprueba_fecha(campo(Campo::Fecha));
        campo(Campo::Fecha)->setFocus();
        return false;
    }
    // Lines come only from the selected list, so an empty set means that no note was chosen, even
    // if some are available.
    if (d.lineas.empty()) {
        MsgBox(QStringLiteral("No hay ningún albarán de compra seleccionado para registrar."), Botones::Aceptar,
               Icono::Informacion, titulo);
        return false;
    }
    ResultadoRegistro hecho;
    try {
        hecho = registra_albaranes(d);
    } catch (const std::exception& e) {
        muestra_error(e);
        return false;
    }
    // The number offered when the document was opened may have been taken in the meantime. The
    // next free counter is now in place, so registering again goes on with it.
    if (hecho.tipo == ResultadoRegistro::NumeroExiste) {
        muestra_numero_tomado(hecho.rechazo);
        serie()->setFocus();
        return false;
    }
    // The refusal concerns a note that is already invoiced. Both lists stay untouched, so the user
    // can take it out and try again.
    if (hecho.tipo == ResultadoRegistro::AlbaranFacturado) {
        MsgBox(hecho.mensaje, Botones::Aceptar, Icono::Informacion, titulo);
        return false;
    }
    MsgBox(QStringLiteral("Factura de Compra nº ") + texto_serie(d) + separador_numero_->text() +
               texto_contador(d) + QStringLiteral(" creada correctamente."),
           Botones::Aceptar, Icono::Informacion, titulo);
    // As the purchase invoice window says it: an invoice that owes nothing on paper.
    avisa_compra_sin_pagos(base_datos_empresa(), facturas().tabla_vencimientos, d, facturas().rectificativa, titulo);
    // The invoice is stored from here on, so the window goes back to idle before anything else can
    // fail.
    vacia_listas();
    limpia_documento();
    habilita(false);
    creando_ = cambiado_ = false;
    refresca();
    // A log entry that cannot be written is shown but does not turn the result into false, because
    // the invoice exists and the form is already empty.
    try {
        escribe_log(QStringLiteral("CREACION"), Sustantivo, QStringLiteral("N. ") + texto_serie(d) + texto_contador(d));
    } catch (const std::exception& e) {
        muestra_error(e);
    }
    return true;
}

// The service's refusal of a taken number, with the next free counter put in its place.
void frmFacturarProveedor::muestra_numero_tomado(const ResultadoDocumento& r) {
    MsgBox(r.texto, Botones::Aceptar, Icono::Informacion, windowTitle());
    rellenando_ = true;
    // A scratch document turns the bare number into the counter's text. Only the counter is
    // replaced; the series typed stays.
    Documento siguiente(facturas());
    siguiente.numero = r.siguiente;
    contador()->setText(texto_contador(siguiente));
    rellenando_ = false;
}

// Drops a new invoice without asking; the question about unsaved work belongs to salir(). When
// there is only a change outside a creation, the mark is lowered and the controls are left as they
// are.
void frmFacturarProveedor::cancelar() {
    if (creando_) {
        vacia_listas();
        limpia_documento();
        habilita(false);
        creando_ = cambiado_ = false;
        refresca();
    } else if (cambiado_) {
        cambiado_ = false;
    }
}

// With no work under way the window closes without a question. Otherwise registrar() is handed
// over as the save action, and a true answer from the question keeps the window open.
void frmFacturarProveedor::salir() {
    // The work is kept unless it was registered.
    if ((creando_ || cambiado_) &&
        VentanaRegistro::pregunta_guardar_cambios(
            QStringLiteral("La ") + Sustantivo +
                QStringLiteral(" actual ha sufrido modificaciones. ¿Desea guardar los cambios?"),
            windowTitle(), [this] { return registrar(); }, {}))
        return;
    close();
}

// --- Fields ---------------------------------------------------------------------------------------

const ClaseDocumento* frmFacturarProveedor::clase_cabecera() const { return &facturas(); }

// The name comes from the kind's field table. Null means that the kind lacks the field or that its
// control is not a line edit, as with the remarks, which are a QPlainTextEdit.
QLineEdit* frmFacturarProveedor::campo(Campo c) const {
    const CampoTabla* f = def_campo(facturas(), c);
    return f ? findChild<QLineEdit*>(f->control) : nullptr;
}

// The field's caption ("etiCampo"), used to name it in messages; nombre() gives the label beside
// it that describes the code typed.
QLabel* frmFacturarProveedor::etiqueta(Campo c) const {
    const CampoTabla* f = def_campo(facturas(), c);
    return f ? control<QLabel>(this, "etiCampo", f->indice) : nullptr;
}

QLabel* frmFacturarProveedor::nombre_de_campo(Campo c) const { return nombre(c); }

QLabel* frmFacturarProveedor::nombre(Campo c) const {
    const CampoTabla* f = def_campo(facturas(), c);
    return f ? control<QLabel>(this, "etiNombre", f->indice) : nullptr;
}

QLineEdit* frmFacturarProveedor::serie() const { return serie_; }
QLineEdit* frmFacturarProveedor::contador() const { return contador_; }

CabeceraEnEdicion::Reglas frmFacturarProveedor::reglas() const {
    Reglas r;
    // The supplier's warnings come at every exit of its field; the window offers no quick
    // creation of a missing supplier or payment method.
    r.avisos_de_tercero = true;
    r.alta_de_codigos = false;
    return r;
}

// A series typed as "7" becomes "07" and brings its own new counter, replacing the one on screen.
// Outside a creation it does nothing.
void frmFacturarProveedor::sale_serie() {
    if (rellenando_ || !creando_) return;
    try {
        const QString texto = relleno(serie()->text(), 2);
        rellenando_ = true;
        // The counter is asked for before either text is set, so a failure leaves both fields as
        // typed.
        contador()->setText(contador_nuevo(texto));
        serie()->setText(texto);
        rellenando_ = false;
    } catch (const std::exception& e) {
        // It has to be lowered on this path too, or the later exits from the series and the
        // counter would be ignored.
        rellenando_ = false;
        muestra_error(e);
    }
}

// Pads the counter to five digits ("12" becomes "00012") and then checks the whole number, so a
// taken one is told here and not first on registering.
void frmFacturarProveedor::sale_contador() {
    if (rellenando_ || !creando_) return;
    rellenando_ = true;
    contador()->setText(relleno(contador()->text(), 5));
    rellenando_ = false;
    try {
        // cabecera() composes the number from the padded text just set. When it is refused, the
        // next free counter is already in the field and the focus returns to it for the user to
        // accept or change.
        if (const auto r = ServicioDocumentos::rechaza_numero(base_datos_empresa(), facturas(), cabecera().numero)) {
            muestra_numero_tomado(*r);
            contador()->setFocus();
        }
    } catch (const std::exception& e) {
        muestra_error(e);
    }
}

// What the window takes from the supplier, once the field-exit rule looked it up and warned: the
// carriage and payment method of its terms, and its pending notes.
void frmFacturarProveedor::sale_de_tercero() {
    QLabel* proveedor = nombre(Campo::Tercero);
    const QString codigo = campo(Campo::Tercero)->text().trimmed();
    // Notes already selected go as well: the invoice has a single supplier, and those belonged to
    // the one typed before.
    vacia_listas();
    // The supplier counts as found when its name label has a text other than the mark for a
    // missing code.
    if (!codigo.isEmpty() && !proveedor->text().isEmpty() && proveedor->text() != marca_no_existe()) {
        try {
            const qint32 clave = a_largo(codigo);
            const auto dato = [&](const char* columna) {
                return descripcion_codigo(QStringLiteral("Proveedores"), clave, QString::fromUtf8(columna));
            };
            comPortes_->setCurrentIndex(dato("Portes") == QLatin1String("P") ? 1 : 0);
            const QString forma = dato("Forma de Pago");
            campo(Campo::FormaPago)->setText(forma);
            // The description is looked up here because setText() does not emit editingFinished,
            // so the payment method's own exit rule does not run.
            nombre(Campo::FormaPago)->setText(descripcion_codigo(QStringLiteral("Formas de Pago"), a_largo(forma),
                                                                 QStringLiteral("Nombre"), false, true));
            ModeloLista* lista = modelo(disponibles_);
            // The row count is read before the note is added: rows 0 and 2 come out white, rows 1
            // and 3 in the window's colour.
            for (const FilaAlbaranCompra& f : albaranes_pendientes_proveedor(a_largo(codigo))) {
                // Each note keeps the colour of the row it came in on, wherever it moves.
                const QColor color = lista->rowCount() % 2 == 0 ? QColor(Qt::white) : color_rgb(estado().ColorVentana);
                lista->anade({{f.begin(), f.begin() + 5}, color});
            }
            // A current row lets the add buttons work at once, as refresca() enables them by it.
            if (lista->rowCount() > 0) pon_actual(disponibles_, 0);
        } catch (const std::exception& e) {
            muestra_error(e);
        }
    } else {
        // Without a valid supplier its terms must not linger from the previous one.
        comPortes_->setCurrentIndex(0);
        campo(Campo::FormaPago)->clear();
        nombre(Campo::FormaPago)->clear();
    }
    refresca();
}

// Serves both the search buttons and F4, so the permission is checked here once for the two ways
// in.
void frmFacturarProveedor::busca(Campo c) {
    if (!permiso_usuario(estado().UsuarioActual, QStringLiteral("C51"))) {
        muestra_sin_permiso();
        return;
    }
    if (c == Campo::Tercero)
        buscar_codigo(campo(c), nombre(c), QStringLiteral("Proveedores"), QStringLiteral("Codigo"),
                      QStringLiteral("Razon Social"), false, QStringLiteral("Razon Social"));
    else if (c == Campo::FormaPago)
        buscar_codigo(campo(c), nombre(c), QStringLiteral("Formas de Pago"), QStringLiteral("Codigo"),
                      QStringLiteral("Nombre"), true, QString());
}

// --- Lists and totals -----------------------------------------------------------------------------

ModeloLista* frmFacturarProveedor::modelo(const QTableView* g) {
    // The cast is unchecked, so this is only for the two note lists, whose models
    // configura_listas() sets; lvPagos_ has a model of another type.
    return static_cast<ModeloLista*>(g->model());
}

// A row of -1 gives an invalid index, which leaves the list with no current row; mueve() uses that
// for an emptied list.
void frmFacturarProveedor::pon_actual(QTableView* g, int fila) {
    const QModelIndex i = g->model()->index(fila, 0);
    g->selectionModel()->setCurrentIndex(i, i.isValid() ? QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows
                                                        : QItemSelectionModel::Clear);
}

// Takes the current row out of one list and appends it to the end of the other, so a note is in
// one list at a time. With no current row nothing moves, but the totals are still refreshed.
void frmFacturarProveedor::mueve(QTableView* origen, QTableView* destino) {
    ModeloLista* de = modelo(origen);
    ModeloLista* a = modelo(destino);
    const int r = origen->currentIndex().isValid() ? origen->currentIndex().row() : -1;
    if (r >= 0 && r < de->rowCount()) {
        a->anade(de->toma(r));
        // The current row stays at the same position, or goes to the new last one: taking row 2 of
        // three leaves two rows, and min(2, 1) gives row 1. An emptied list gets -1.
        pon_actual(origen, de->rowCount() > 0 ? std::min(r, de->rowCount() - 1) : -1);
        // The other list keeps the user's place when it has one; otherwise a current row is needed
        // for its buttons to be enabled.
        if (!destino->currentIndex().isValid()) pon_actual(destino, 0);
        origen->setFocus();
    }
    refresca();
}

void frmFacturarProveedor::agregar() {
    mueve(disponibles_, seleccionados_);
}

void frmFacturarProveedor::quitar() {
    mueve(seleccionados_, disponibles_);
}

// Row 0 is made current on each turn so that mueve() has a row to take; without it the list would
// not shrink and the loop would not end. Taking from the top keeps the notes in order.
void frmFacturarProveedor::agregar_todos() {
    while (modelo(disponibles_)->rowCount() > 0) {
        pon_actual(disponibles_, 0);
        mueve(disponibles_, seleccionados_);
    }
}

// The notes return behind those still available, in the order in which they were selected, and not
// to their former places.
void frmFacturarProveedor::quitar_todos() {
    while (modelo(seleccionados_)->rowCount() > 0) {
        pon_actual(seleccionados_, 0);
        mueve(seleccionados_, disponibles_);
    }
}

// Brings buttons, sums and payments in line with the lists. It also runs whenever the current row
// changes in either list, so one move may call it several times, and it must not move the current
// row itself.
void frmFacturarProveedor::refresca() {
    const bool hay_disponible = disponibles_->currentIndex().isValid();
    const bool hay_seleccionado = seleccionados_->currentIndex().isValid();
    ui_->btnAgregar->setEnabled(hay_disponible);
    ui_->btnAgregarTodos->setEnabled(hay_disponible);
    ui_->btnQuitar->setEnabled(hay_seleccionado);
    ui_->btnQuitarTodos->setEnabled(hay_seleccionado);
    std::vector<FilaAlbaranCompra> filas;
    for (int f = 0; f < modelo(disponibles_)->rowCount(); ++f) {
        // Only the amount, the fifth value, is filled in for the sum.
        FilaAlbaranCompra x;
        x[4] = modelo(disponibles_)->texto(f, 4);
        filas.push_back(x);
    }
    suma_disponibles_->setText(suma_disponibles(filas));
    calcula_totales();
}

void frmFacturarProveedor::calcula_totales() {
    // The invoice as it will be written: the figures shown and the payments planned are its own.
    try {
        sumas_ = sumas_factura(factura());
    } catch (const std::exception& e) {
        // No figure in place of one that cannot be worked out: registering will refuse as well.
        sumas_.reset();
        muestra_error(e);
    }
    const int moneda = estado().MonedaPrincipal;
    // In the order of `importes_`.
    constexpr double FigurasLista::*valores[] = {&FigurasLista::suma_neto, &FigurasLista::base,
                                                 &FigurasLista::iva,       &FigurasLista::re,
                                                 &FigurasLista::gastos,    &FigurasLista::portes,
                                                 &FigurasLista::total};
    // Label i takes figure i, from suma_neto in the first to total in the seventh. With no figures
    // the labels go blank, so a failure does not look like an invoice of zero.
    for (std::size_t i = 0; i < importes_.size(); ++i)
        importes_[i]->setText(sumas_ ? formatea((*sumas_).*valores[i], moneda) : QString());
    calcula_pagos();
}

// Runs after the totals because the plan divides sumas_->total; with no figures it plans on 0. The
// result stays in pagos_, which documento() hands over for writing.
void frmFacturarProveedor::calcula_pagos() {
    const double total = sumas_ ? sumas_->total : 0;
    pagos_ = plan_pagos_registro(factura(), total);
    const int moneda = estado().MonedaPrincipal;
    std::vector<QStringList> filas;
    for (const FilaPago& p : filas_pagos(pagos_, moneda)) filas.push_back(textos_recibo(p, moneda));
    RejillaLineas::muestra_recibos(lvPagos_, modelo_pagos_, std::move(filas));
    // The sum is taken from the amounts in pagos_ and not from the formatted rows. A total of 100
    // with payments of 60 and 30 shows 90 paid and 10 pending; with no payments both labels are
    // blank.
    double suma = 0;
    for (const Vencimiento& v : pagos_) suma += v.importe;
    suma_pagos_->setText(pagos_.empty() ? QString() : formatea(suma, moneda));
    pendiente_pago_->setText(pagos_.empty() ? QString() : formatea(total - suma, moneda));
}

// Opens the list's current note by its number in column 0; the invoice being prepared is not
// touched.
void frmFacturarProveedor::abre_albaran(QTableView* g) {
    if (!g->currentIndex().isValid()) return;
    abrir_formulario(formulario_de_documento(QStringLiteral("Albaranes de Compra")),
                     modelo(g)->texto(g->currentIndex().row(), 0),
                     QStringLiteral("Albaranes de Compra"), QString(), true);
}

void frmFacturarProveedor::showEvent(QShowEvent* e) {
    QWidget::showEvent(e);
    // The fields start disabled, so the focus goes to the tabs until anadir() sends it to the
    // series.
    ui_->tabFichero->setFocus();
}

// --- Keys -----------------------------------------------------------------------------------------

bool frmFacturarProveedor::eventFilter(QObject* o, QEvent* e) {
    // The constructor installs this filter on all the controls that exist by then, and returning
    // true keeps the key from reaching them.
    if (e->type() == QEvent::KeyPress) {
        auto* k = static_cast<QKeyEvent*>(e);
        if (k->key() == Qt::Key_F4 && (o == campo(Campo::Tercero) || o == campo(Campo::FormaPago))) {
            busca(o == campo(Campo::Tercero) ? Campo::Tercero : Campo::FormaPago);
            return true;
        }
        // Enter moves on to the next control, also in the remarks, where it therefore adds no
        // line, and on the buttons, which it does not press.
        if (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) {
            focusNextChild();
            return true;
        }
        if (k->key() == Qt::Key_Escape) {
            // Escape is consumed in every control, but it cancels only from the counter, or from
            // the date when no invoice is being created; elsewhere it has no effect.
            if (o == contador() || (o == campo(Campo::Fecha) && !creando_)) cancelar();
            return true;
        }
    }
    return QWidget::eventFilter(o, e);
}

// Registers the window under its name with a function that builds it without a parent;
// WA_DeleteOnClose then frees it when it closes.
void registra_ventana_facturar_proveedor() {
    registra_ventana(QStringLiteral("frmFacturarProveedor"), [] { return new frmFacturarProveedor; });
}

}  // namespace tarnex
