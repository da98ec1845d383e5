/*
 * Runs the bulk-modification window: it gathers the user's choices, runs the change or its
 * simulation in the background and lists the outcome. The constructor sets a starting state and
 * connects the controls; the first show calls configura_modo, which fills them for the table,
 * model or document, and a failure there closes the window. The run buttons reach
 * ejecuta_modificacion, which copies the widgets into plain structures through seleccion and
 * reglas before the background work starts, then passes the result to muestra_resultado. An event
 * filter on the child widgets handles window keys, filters typing and tidies a field on leaving.
 */
#include "admin/modificar/frmModificar.h"

#include "core/base/EstadoPrograma.h"
#include "core/base/Mensajes.h"
#include "core/data/BaseDatos.h"
#include "core/services/ContrasenaOpcion.h"
#include "core/text/Formato.h"
#include "core/text/MensajesEstandar.h"
#include "admin/modificar/ControlesModificar.h"
#include "core/widgets/CamposTexto.h"
#include "core/widgets/ColoresFondo.h"
#include "core/widgets/EjecucionFondo.h"
#include "core/widgets/Impresora.h"
#include "core/widgets/MedidaTexto.h"
#include "core/widgets/RutinasVentanas.h"
#include "ui/controls/ModeloTextos.h"
#include "ui/controls/RutinasMantenimiento.h"
#include "ui_frmModificar.h"

#include <QButtonGroup>
#include <QCloseEvent>
#include <QFocusEvent>
#include <QHeaderView>
#include <QKeyEvent>
#include <QPushButton>
#include <QTimer>
#include <QToolButton>
#include <array>

namespace tarnex {

namespace {

// Column width for a text: its width in the list's font plus half a centimetre, in pixels.
int ancho_columna(const QWidget* lista, const QString& texto) {
    // Twips are 1/1440 inch: a text of 1156,5 plus the 283,5 of margin is one inch, 96 pixels on a
    // 96 dpi screen. Adding 0.5 before the cut rounds to the nearest pixel.
    const double twips = ancho_impreso(texto, lista->font()) + 283.5;
    return int(twips / 1440.0 * lista->logicalDpiX() + 0.5);
}

// Puts radio buttons in one exclusive group wherever they sit in the window; without it, Qt would
// exclude them by common parent, and sets sharing a frame would switch each other off. The window
// owns the group.
void grupo(QWidget* ventana, std::initializer_list<QAbstractButton*> botones) {
    auto* g = new QButtonGroup(ventana);
    for (QAbstractButton* b : botones) g->addButton(b);
}

// Everything of a range row but its check box.
std::array<QWidget*, 5> fila_rango(const Ui::frmModificar* ui, int i) {
    if (i == 0) return {ui->comSeleccion0, ui->etiDesde0, ui->txtDesde0, ui->etiHasta0, ui->txtHasta0};
    return {ui->comSeleccion1, ui->etiDesde1, ui->txtDesde1, ui->etiHasta1, ui->txtHasta1};
}

// The data colour as a field's background.
void pinta_datos(QWidget* w) {
    if (estado().ColorDatos == 0) return;
    // Taken before pon_fondo changes the palette, since the disabled colours are put back from it
    // below.
    const QPalette antes = w->palette();
    pon_fondo(w, QPalette::Base, color_rgb(estado().ColorDatos));
    // A disabled field keeps the desktop's disabled look.
    QPalette p = w->palette();
    for (QPalette::ColorRole r : {QPalette::Base, QPalette::Text, QPalette::PlaceholderText})
        p.setColor(QPalette::Disabled, r, antes.color(QPalette::Disabled, r));
    w->setPalette(p);
}

}  // namespace

frmModificar::frmModificar(QWidget* parent) : QWidget(parent), ui(new Ui::frmModificar) {
    ui->setupUi(this);
    grupo(this, {ui->optTodos, ui->optSeleccion, ui->optBusqueda});
    grupo(this, {ui->optAumentaPorcentaje, ui->optAumentaFijo, ui->optDisminuyePorcentaje, ui->optDisminuyeFijo,
                 ui->optEstableceFijo, ui->optFuncion});
    grupo(this, {ui->optBusEmpieza, ui->optBusContiene, ui->optBusTermina});
    grupo(this, {ui->optAjusteBaja, ui->optAjusteAlza});

    // The state at opening, before the set-up: every record, a fixed value, a search that
    // contains, rounding and the summary on, no commercial prices.
    ui->optTodos->setChecked(true);
    ui->optEstableceFijo->setChecked(true);
    ui->optBusContiene->setChecked(true);
    ui->optAjusteBaja->setChecked(true);
    ui->chkRedondear->setChecked(true);
    ui->chkResumen->setChecked(true);
    ui->bdCampo0->setText(QStringLiteral("0"));
    ui->bdCampo2->setText(QStringLiteral("0"));
    ui->texAjuste0->setText(QStringLiteral("1,00"));
    ui->texAjuste1->setText(QStringLiteral("0,99"));
    ui->chkAjustar->setVisible(false);
    ui->etiCampo5->setVisible(false);
    ui->etiCampo14->setVisible(false);
    ui->pbModificar->setVisible(false);
    // The run's rows, as many as it modified, are a model the list views.
    filas_ = new ModeloTextos(this);
    ui->lvModificar->setModel(filas_);
    ui->lvModificar->setUniformRowHeights(true);
    // The view must not sort by itself: a click on a heading sorts through the model, in the
    // handler below.
    ui->lvModificar->setSortingEnabled(false);
    ui->lvModificar->header()->setSectionsClickable(true);
    // A hidden range row keeps its room, so the frame does not jump as rows come and go.
    for (int i = 0; i < 2; ++i)
        for (QWidget* w : fila_rango(ui.get(), i)) {
            QSizePolicy p = w->sizePolicy();
            p.setRetainSizeWhenHidden(true);
            w->setSizePolicy(p);
        }
    ui->frameSeleccion->setEnabled(false);
    quita_rangos();
    ui->chkSeleccion0->setEnabled(true);
    ui->chkSeleccion1->setEnabled(true);
    // Called by hand, as the signals are connected further down and nothing has fired yet; the
    // same goes for quita_rangos above.
    activa_comercial(false);

    connect(ui->btnComando0, &QPushButton::clicked, this, [this] { ejecuta_modificacion(false); });
    connect(ui->btnComando2, &QPushButton::clicked, this, [this] { ejecuta_modificacion(true); });
    connect(ui->btnComando1, &QPushButton::clicked, this, &QWidget::close);

    connect(ui->comCampoModificar, &QComboBox::currentTextChanged, this,
            [this](const QString& campo) { ui->frameNuevoValor->setTitle(caption_nuevo_valor(campo)); });
    const std::pair<QRadioButton*, QLineEdit*> opciones[] = {
        {ui->optAumentaPorcentaje, ui->bdCampo0}, {ui->optAumentaFijo, ui->bdCampo1},
        {ui->optDisminuyePorcentaje, ui->bdCampo2}, {ui->optDisminuyeFijo, ui->bdCampo3},
        {ui->optEstableceFijo, ui->bdCampo4}};
    // setChecked emits toggled but not clicked, so configura_modo can choose an option without
    // moving the focus.
    for (const auto& [opcion, campo] : opciones)
        connect(opcion, &QRadioButton::clicked, this, [this, opcion, campo] {
            // A price mode chooses the percentage for the user; the focus stays where it is.
            if (opcion == ui->optAumentaPorcentaje && modelo_ != 0) return;
            campo->setFocus(Qt::OtherFocusReason);
        });
    // The arrows move the percentage by one, with 0 and the maximum as bounds. A decrease stops at
    // 100, where the price is already 0; an increase may reach 1000.
    const struct {
        QToolButton* boton;
        QLineEdit* campo;
        int paso;
        double maximo;
    } pasos[] = {{ui->updownCampo0Arriba, ui->bdCampo0, 1, 1000}, {ui->updownCampo0Abajo, ui->bdCampo0, -1, 1000},
                 {ui->updownCampo2Arriba, ui->bdCampo2, 1, 100}, {ui->updownCampo2Abajo, ui->bdCampo2, -1, 100}};
    // `p` is copied into the handler because this array ends with the constructor.
    for (const auto& p : pasos)
        connect(p.boton, &QToolButton::clicked, this,
                [p] { p.campo->setText(paso_porcentaje(p.campo->text(), p.paso, 0, p.maximo)); });

    // toggled fires for the button switched off too, hence the test; it also answers setChecked,
    // so the frames follow a change made by code.
    connect(ui->optTodos, &QRadioButton::toggled, this, [this](bool si) { if (si) elige_todos(); });
    connect(ui->optSeleccion, &QRadioButton::toggled, this, [this](bool si) { if (si) elige_seleccion(); });
    connect(ui->optBusqueda, &QRadioButton::toggled, this, [this](bool si) { if (si) elige_busqueda(); });
    // toggled comes before clicked, so elige_busqueda has enabled the combo by the time it takes
    // the focus.
    connect(ui->optBusqueda, &QRadioButton::clicked, this, [this] { ui->comBusqueda->setFocus(Qt::OtherFocusReason); });
    connect(ui->chkSeleccion0, &QCheckBox::toggled, this, [this](bool si) { muestra_rango(0, si); });
    connect(ui->chkSeleccion1, &QCheckBox::toggled, this, [this](bool si) { muestra_rango(1, si); });
    // Choosing how the text matches goes on to the text itself.
    for (QRadioButton* b : {ui->optBusEmpieza, ui->optBusContiene, ui->optBusTermina})
        connect(b, &QRadioButton::clicked, this, [this] { ui->texBusqueda->setFocus(Qt::OtherFocusReason); });

    // toggled keeps the frame in step with the box even when configura_modo ticks it; the focus
    // moves only on a click.
    connect(ui->chkComercial, &QCheckBox::toggled, this, &frmModificar::activa_comercial);
    connect(ui->chkComercial, &QCheckBox::clicked, this, [this](bool si) {
        if (si && modelo_ == 0) ui->texAjuste0->setFocus(Qt::OtherFocusReason);
    });
    connect(ui->lvModificar->header(), &QHeaderView::sectionClicked, this,
            [this](int columna) {
                // The model sorts first and the mark is read afterwards, so the arrow shows the
                // order now in force; mark 2 is descending.
                filas_->ordena_columna(columna);
                ui->lvModificar->header()->setSortIndicatorShown(true);
                ui->lvModificar->header()->setSortIndicator(columna, filas_->marca_orden(columna) == 2
                                                                         ? Qt::DescendingOrder
                                                                         : Qt::AscendingOrder);
            });

    // The window sees every key before its controls.
    for (QWidget* w : findChildren<QWidget*>()) w->installEventFilter(this);
}

// Defined where ui_frmModificar.h is included, because deleting `ui` needs the whole
// Ui::frmModificar type.
frmModificar::~frmModificar() {
}

void frmModificar::showEvent(QShowEvent* evento) {
    QWidget::showEvent(evento);
    // A window can be shown again after being hidden; the flag, set before any work, lets the
    // set-up run once and keeps the user's choices.
    if (configurada_) return;
    configurada_ = true;
    cargada_ = configura_modo();
    if (!cargada_) {
        // The close waits for the event loop, because the window is still in the middle of being
        // shown.
        QTimer::singleShot(0, this, &QWidget::close);
        return;
    }
    centra_formulario(this, true);
    mensajes().puntero(Puntero::Normal);
}

void frmModificar::closeEvent(QCloseEvent* evento) {
    mensajes().puntero(Puntero::Normal);
    QWidget::closeEvent(evento);
}

void frmModificar::pinta_colores() {
    colorea_ventana(this);
    for (QWidget* w : std::initializer_list<QWidget*>{
             ui->bdCampo0, ui->bdCampo1, ui->bdCampo2, ui->bdCampo3, ui->bdCampo4, ui->bdCampo5, ui->txtDesde0,
             ui->txtDesde1, ui->txtHasta0, ui->txtHasta1, ui->texAjuste0, ui->texAjuste1, ui->texBusqueda,
             ui->comSeleccion0, ui->comSeleccion1, ui->comCampoModificar, ui->comFuncion, ui->comOperador,
             ui->comBusqueda, ui->lvModificar})
        pinta_datos(w);
}

// Returns false, after showing the error, when the database or the document cannot be read;
// showEvent then closes the window. Until the first try block ends well, no control has been
// touched.
bool frmModificar::configura_modo() {
    ConfiguracionModificar c;
    try {
        EstadoPrograma& e = estado();
        // Opens the company database only if it is not open yet, and leaves it in the shared state
        // for later use.
        if (!e.BaseDatosEmpresa) e.BaseDatosEmpresa = BaseDatos::abre(e.FicheroEmpresa);
        // The qualifier is needed: inside the class the plain name means this method, not the free
        // function.
        c = tarnex::configura_modo(*e.BaseDatosEmpresa, tabla_, modelo_, nombre_documento_, numero_documento_);
    } catch (const std::exception& ex) {
        mensajes().puntero(Puntero::Normal);
        muestra_error(ex);
        return false;
    }
    pinta_colores();
    // Field types by name; tipo_limite looks them up to choose the filter and format of a range
    // bound.
    tipos_ = c.tipos;
    ui->etiCampo10->setText(c.moneda);
    ui->etiCampo12->setText(c.moneda);
    filas_->vacia();
    setWindowTitle(c.caption);
    ui->etiCampo6->setText(c.titulo);
    ui->etiCampo1->setText(c.registros);
    ui->optSeleccion->setText(c.seleccion);
    ui->optBusqueda->setText(c.busqueda);
    ui->optTodos->setText(c.todos);
    ui->comOperador->clear();
    ui->comOperador->addItems({QStringLiteral("+"), QStringLiteral("-"), QStringLiteral("*"), QStringLiteral("/")});
    ui->comOperador->setCurrentText(c.operador);
    ui->comCampoModificar->clear();
    ui->comCampoModificar->addItems(c.campos_modificar);
    ui->comCampoModificar->setCurrentText(c.campo_modificar);
    ui->comFuncion->clear();
    ui->comFuncion->addItems(c.campos_funcion);
    ui->comFuncion->setCurrentText(c.campo_funcion);
    for (QComboBox* s : {ui->comSeleccion0, ui->comSeleccion1, ui->comBusqueda}) {
        s->clear();
        s->addItems(c.campos_seleccion);
    }
    ui->etiCampo5->setText(c.listados);
    ui->bdCampo5->setText(c.valor_funcion);
    const std::pair<OpcionCambio, QRadioButton*> opciones[] = {
        {OpcionCambio::AumentaPorcentaje, ui->optAumentaPorcentaje}, {OpcionCambio::AumentaFijo, ui->optAumentaFijo},
        {OpcionCambio::DisminuyePorcentaje, ui->optDisminuyePorcentaje}, {OpcionCambio::DisminuyeFijo, ui->optDisminuyeFijo},
        {OpcionCambio::EstableceFijo, ui->optEstableceFijo}, {OpcionCambio::Funcion, ui->optFuncion}};
    for (const auto& [opcion, boton] : opciones)
        if (opcion == c.opcion) boton->setChecked(true);
    for (QWidget* w : std::initializer_list<QWidget*>{ui->optAumentaPorcentaje, ui->bdCampo0, ui->updownCampo0, ui->optAumentaFijo,
                                                      ui->bdCampo1, ui->optDisminuyePorcentaje, ui->bdCampo2, ui->updownCampo2,
                                                      ui->optDisminuyeFijo, ui->bdCampo3, ui->optEstableceFijo, ui->bdCampo4,
                                                      ui->optFuncion})
        w->setEnabled(c.opciones_activas);
    ui->comFuncion->setEnabled(c.funcion_activa);
    ui->comOperador->setEnabled(c.operador_activo);
    ui->bdCampo5->setEnabled(c.operador_activo);
    ui->comCampoModificar->setEnabled(c.campos_activos);
    ui->chkRedondear->setChecked(c.redondear);
    ui->chkRedondear->setEnabled(c.redondear_activo);
    ui->chkAjustar->setVisible(c.ajustar_visible);
    ui->chkAjustar->setChecked(c.ajustar);
    // When the mode shows this box it is also locked: the user sees whether the rule applies, and
    // reglas still reads its tick.
    ui->chkAjustar->setEnabled(!c.ajustar_visible);
    // A change of tick here reaches activa_comercial through toggled, so the frame needs no call
    // of its own.
    ui->chkComercial->setChecked(c.comercial);
    ui->etiCampo4->setVisible(c.etiqueta_opciones);
    if (c.documento) {
        for (QWidget* w : std::initializer_list<QWidget*>{ui->optTodos, ui->optSeleccion, ui->frameSeleccion, ui->optBusqueda,
                                                          ui->frameBusqueda})
            w->setVisible(false);
        ui->etiCampo14->setText(c.etiqueta_documento);
        ui->etiCampo14->setVisible(true);
        try {
            // Kept in the window because each later run works on this same list, without reading
            // the document's lines again.
            articulos_ = articulos_documento(*estado().BaseDatosEmpresa, tabla_, nombre_documento_, numero_documento_);
        } catch (const std::exception& ex) {
            muestra_error(ex);
            return false;
        }
        ResultadoModificacion r;
        r.columnas = QStringList{c.campos_seleccion.value(0), c.campos_seleccion.value(1)};
        r.filas = articulos_;
        muestra_resultado(r, false);
    }
    return true;
}

SeleccionModificar frmModificar::seleccion() const {
    SeleccionModificar s;
    s.modo = ui->optSeleccion->isChecked()  ? ModoSeleccion::Seleccion
             : ui->optBusqueda->isChecked() ? ModoSeleccion::Busqueda
                                            : ModoSeleccion::Todos;
    s.rangos[0] = {ui->chkSeleccion0->isChecked(), ui->comSeleccion0->currentText(), ui->txtDesde0->text(), ui->txtHasta0->text()};
    s.rangos[1] = {ui->chkSeleccion1->isChecked(), ui->comSeleccion1->currentText(), ui->txtDesde1->text(), ui->txtHasta1->text()};
    s.campo_busqueda = ui->comBusqueda->currentText();
    s.texto_busqueda = ui->texBusqueda->text();
    s.busqueda = ui->optBusContiene->isChecked()  ? TipoBusqueda::Contiene
                 : ui->optBusTermina->isChecked() ? TipoBusqueda::Termina
                                                  : TipoBusqueda::Empieza;
    return s;
}

ReglasModificar frmModificar::reglas() const {
    ReglasModificar r;
    // Each option is tied to the box its value is read from. The text goes on as typed;
    // aplica_reglas turns it into a number, or finds that it is not one, record by record.
    const std::pair<QAbstractButton*, std::pair<OpcionCambio, QLineEdit*>> opciones[] = {
        {ui->optAumentaPorcentaje, {OpcionCambio::AumentaPorcentaje, ui->bdCampo0}},
        {ui->optAumentaFijo, {OpcionCambio::AumentaFijo, ui->bdCampo1}},
        {ui->optDisminuyePorcentaje, {OpcionCambio::DisminuyePorcentaje, ui->bdCampo2}},
        {ui->optDisminuyeFijo, {OpcionCambio::DisminuyeFijo, ui->bdCampo3}},
        {ui->optEstableceFijo, {OpcionCambio::EstableceFijo, ui->bdCampo4}},
        {ui->optFuncion, {OpcionCambio::Funcion, ui->bdCampo5}},
    };
    for (const auto& [boton, o] : opciones)
        if (boton->isChecked()) {
            r.opcion = o.first;
            r.valor = o.second->text();
        }
    r.campo_funcion = ui->comFuncion->currentText();
    r.operador = ui->comOperador->currentText();
    r.modelo = modelo_;
    r.ajustar = ui->chkAjustar->isChecked();
    r.redondear = ui->chkRedondear->isChecked();
    r.comercial = ui->chkComercial->isChecked();
    r.tramo = ui->texAjuste0->text();
    r.terminacion = ui->texAjuste1->text();
    r.alza = !ui->optAjusteBaja->isChecked();
    return r;
}

void frmModificar::ejecuta_modificacion(bool simular) {
    // The password comes before the confirmation, and for a simulation too; only a real run asks
    // to confirm.
    if (!comprueba_contrasena_opcion(2, windowTitle())) return;
    const bool documento = !nombre_documento_.isEmpty();
    if (!simular && MsgBox(QStringLiteral("¿Confirma el inicio del proceso?"), Botones::SiNo, Icono::Pregunta,
                           windowTitle()) != Respuesta::Si)
        return;
    ResultadoModificacion res;
    try {
        // The run works on its own connection, off the interface; the window shows its bar.
        const EstadoPrograma& e = estado();
        // The name of the database already open is preferred, so the run's own connection reaches
        // the same one the window shows.
        const QString fichero = e.BaseDatosEmpresa ? e.BaseDatosEmpresa->Name() : e.FicheroEmpresa;
        const QString campo = ui->comCampoModificar->currentText();
        const SeleccionModificar sel = seleccion();
        const ReglasModificar reg = reglas();
        // Copied, like the choices around it, so the background work touches neither widgets nor
        // members, which belong to the interface thread.
        const std::vector<FilaModificacion> articulos = articulos_;
        const QString tabla = tabla_;
        OpcionesEjecucion o;
        o.barra = ui->pbModificar;
        o.escribe = !simular;
        o.texto = simular ? QStringLiteral("Simulando la modificación ...") : QStringLiteral("Modificando registros ...");
        // The work holds references to locals of this function, so ejecuta_en_fondo has to return
        // only once it has ended; `res` is read straight after.
        ejecuta_en_fondo(
            this,
            [&](Avance& avance) {
                // Opened inside the work, so the connection is used on the thread that made it and
                // lasts no longer than the run.
                auto bd = BaseDatos::abre(fichero);
                res = documento ? modifica_articulos_documento(*bd, tabla, campo, articulos, reg, simular, &avance)
                                : tarnex::ejecuta_modificacion(*bd, tabla, campo, sel, reg, simular, &avance);
            },
            o);
    } catch (const std::exception& ex) {
        mensajes().puntero(Puntero::Normal);
        muestra_error(ex);
        return;
    }
    // The document mode shows no summary.
    muestra_resultado(res, !documento);
    mensajes().puntero(Puntero::Normal);
    if (res.detenida)
        MsgBox(mensaje_modificacion_detenida(res, tabla_, simular), Botones::Aceptar, Icono::Informacion, windowTitle());
}

void frmModificar::muestra_resultado(const ResultadoModificacion& r, bool resumen) {
    QTreeView* lista = ui->lvModificar;
    std::vector<QStringList> filas;
    filas.reserve(r.filas.size());
    // The first two columns start at their heading's width and grow to the widest cell: a heading
    // of 80 pixels with a code of 120 gives 120. value() yields an empty text when a heading is
    // missing.
    int anchos[2] = {ancho_columna(lista, r.columnas.value(0)), ancho_columna(lista, r.columnas.value(1))};
    for (const FilaModificacion& f : r.filas) {
        filas.push_back({f.primero, f.segundo, f.antes, f.despues});
        anchos[0] = std::max(anchos[0], ancho_columna(lista, f.primero));
        anchos[1] = std::max(anchos[1], ancho_columna(lista, f.segundo));
    }
    // A new list starts in the run's order, without the sort marks of the last one.
    filas_->fija(r.columnas, std::move(filas));
    QSet<int> derecha;
    for (int i = 0; i < 2; ++i)
        if (r.a_la_derecha[i]) derecha << i;
    filas_->alinea_derecha(derecha);
    lista->header()->setSortIndicatorShown(false);
    // Every column gets its heading's width first; the two measured ones are set again afterwards,
    // and the other order would lose them.
    for (int i = 0; i < r.columnas.size(); ++i) lista->setColumnWidth(i, ancho_columna(lista, r.columnas.value(i)));
    lista->setColumnWidth(0, anchos[0]);
    lista->setColumnWidth(1, anchos[1]);
    lista->setFocus();
    if (!resumen) return;
    if (ui->chkResumen->isChecked()) {
        ui->etiCampo5->setText(tabla_ + QStringLiteral(" modificados: ") + formatea(r.modificados));
        ui->etiCampo5->setVisible(true);
    } else {
        ui->etiCampo5->setVisible(false);
    }
}

void frmModificar::elige_todos() {
    ui->frameSeleccion->setEnabled(false);
    quita_rangos();
}

void frmModificar::elige_seleccion() {
    ui->frameSeleccion->setEnabled(true);
    ui->chkSeleccion0->setEnabled(true);
    ui->chkSeleccion1->setEnabled(true);
    for (QWidget* w : std::initializer_list<QWidget*>{ui->frameBusqueda, ui->comBusqueda, ui->optBusEmpieza,
                                                      ui->optBusContiene, ui->optBusTermina, ui->texBusqueda})
        w->setEnabled(false);
}

// Ranges and search exclude each other: going over to the search enables its controls and takes
// the range ticks away.
void frmModificar::elige_busqueda() {
    for (QWidget* w : std::initializer_list<QWidget*>{ui->frameBusqueda, ui->comBusqueda, ui->optBusEmpieza,
                                                      ui->optBusContiene, ui->optBusTermina, ui->texBusqueda})
        w->setEnabled(true);
    ui->frameSeleccion->setEnabled(false);
    quita_rangos();
}

// The ranges stop counting; their texts stay for when they are chosen again.
void frmModificar::quita_rangos() {
    for (QCheckBox* c : {ui->chkSeleccion0, ui->chkSeleccion1}) {
        c->setChecked(false);
        c->setEnabled(false);
    }
    // setChecked emits toggled only when the tick changes, so a box that was already clear would
    // leave its row as it was; these calls hide both rows in any case.
    muestra_rango(0, false);
    muestra_rango(1, false);
}

void frmModificar::muestra_rango(int i, bool visible) {
    for (QWidget* w : fila_rango(ui.get(), i)) w->setVisible(visible);
}

void frmModificar::activa_comercial(bool activo) {
    for (QWidget* w : std::initializer_list<QWidget*>{ui->frameComercial, ui->optAjusteBaja, ui->optAjusteAlza,
                                                      ui->etiCampo10, ui->etiCampo11, ui->etiCampo12, ui->etiCampo13,
                                                      ui->texAjuste0, ui->texAjuste1})
        w->setEnabled(activo);
}

// True means the key is used up. Enter moves on to the next control, whichever holds the focus,
// and Escape is swallowed without effect. Ctrl+S must come with Control alone.
bool frmModificar::tecla_ventana(QKeyEvent* k) {
    if (k->key() == Qt::Key_S && k->modifiers() == Qt::ControlModifier) {
        close();
        return true;
    }
    if (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) {
        focusNextChild();
        return true;
    }
    return k->key() == Qt::Key_Escape;
}

void frmModificar::keyPressEvent(QKeyEvent* evento) {
    // Covers keys that reach the window itself; the event filter is installed on its children
    // only.
    if (!tecla_ventana(evento)) QWidget::keyPressEvent(evento);
}

// The type belongs to the field chosen in the row's combo, so the same box may take dates at one
// time and numbers at another. A box outside the ranges, or a name `tipos_` lacks, gives
// Desconocido.
TipoCampo frmModificar::tipo_limite(const QLineEdit* campo) const {
    const QComboBox* combo = campo == ui->txtDesde0 || campo == ui->txtHasta0   ? ui->comSeleccion0
                             : campo == ui->txtDesde1 || campo == ui->txtHasta1 ? ui->comSeleccion1
                                                                                 : nullptr;
    return combo ? tipos_.value(combo->currentText(), TipoCampo::Desconocido) : TipoCampo::Desconocido;
}

frmModificar::Filtro frmModificar::filtro_de(const QLineEdit* campo) const {
    // These boxes take decimal numbers whatever the table. bdCampo4 is not among them, as a fixed
    // value may also be a text.
    for (const QLineEdit* c : {ui->bdCampo0, ui->bdCampo1, ui->bdCampo2, ui->bdCampo3, ui->bdCampo5, ui->texAjuste0,
                               ui->texAjuste1})
        if (campo == c) return Filtro::Decimal;
    switch (filtro_limite(tipo_limite(campo))) {
    case FiltroLimite::Decimal: return Filtro::Decimal;
    case FiltroLimite::Entero: return Filtro::Entero;
    default: return Filtro::Libre;
    }
}

bool frmModificar::filtra_tecla(QLineEdit* campo, QKeyEvent* k) {
    // True swallows the key. Shortcuts with Ctrl or Alt pass, so copying and pasting work; pasted
    // text is judged later, when the run reads it.
    if (k->modifiers() & (Qt::ControlModifier | Qt::AltModifier)) return false;
    const int codigo = codigo_tecla(k);
    // Codes under 32 are control characters, Backspace (8) among them, and the field handles them
    // itself.
    if (codigo < 32) return false;
    switch (filtro_de(campo)) {
    case Filtro::Entero: return tecla_entera(codigo) == 0;
    case Filtro::Decimal: {
        // A selected "," is about to be typed over: it does not count against a new one.
        QString queda = campo->text();
        // With ",5" selected in "12,5" what remains is "12", so a new comma is accepted.
        if (campo->hasSelectedText()) queda.remove(campo->selectionStart(), campo->selectedText().size());
        const int t = tecla_numerica(codigo, true, queda);
        if (t == 0) return true;
        // The key stands for another character: that one is inserted, replacing the selection, and
        // the original key is swallowed so that it is not typed as well.
        if (t != codigo) {
            campo->insert(QString(QChar(t)));
            return true;
        }
        return false;
    }
    case Filtro::Libre: return false;
    }
    return false;
}

void frmModificar::sale_de_campo(QLineEdit* campo) {
    // Leaving a field never fails visibly: whatever cannot be reformatted stays as typed.
    try {
        pinta_datos(campo);
        if (campo == ui->texAjuste0 || campo == ui->texAjuste1) {
            campo->setText(texto_ajuste(campo->text()));
            return;
        }
        switch (filtro_limite(tipo_limite(campo))) {
        case FiltroLimite::Decimal: campo->setText(texto_limite_decimal(campo->text())); break;
        case FiltroLimite::Fecha: comprueba_fecha(campo); break;
        default: break;
        }
    } catch (const std::exception&) {
        // A limit the format cannot read stays as typed; the run refuses it with its own message.
    }
}

bool frmModificar::eventFilter(QObject* objeto, QEvent* evento) {
    auto* w = qobject_cast<QWidget*>(objeto);
    // isAncestorOf also requires the same window: an open combo list is a window of its own, and
    // there Enter and Escape keep their usual work.
    if (!w || !isAncestorOf(w)) return QWidget::eventFilter(objeto, evento);
    auto* campo = qobject_cast<QLineEdit*>(objeto);
    switch (evento->type()) {
    case QEvent::KeyPress: {
        auto* k = static_cast<QKeyEvent*>(evento);
        if (tecla_ventana(k)) return true;
        if (campo && filtra_tecla(campo, k)) return true;
        break;
    }
    case QEvent::FocusIn:
        // Selecting waits for the event loop, since the mouse press that brings the focus would
        // clear the selection right after. With `campo` as context, nothing runs if the field is
        // gone.
        if (campo) QTimer::singleShot(0, campo, [campo] { selecciona_texto(campo); });
        break;
    case QEvent::FocusOut: {
        const auto razon = static_cast<QFocusEvent*>(evento)->reason();
        // A message box or a menu taking the focus is not the user leaving the field.
        if (campo && razon != Qt::ActiveWindowFocusReason && razon != Qt::PopupFocusReason) sale_de_campo(campo);
        break;
    }
    default: break;
    }
    return QWidget::eventFilter(objeto, evento);
}

}  // namespace tarnex
