/*
 * Drives a modal-style search over one table: the controls are read into an `Estado`, the model
 * runs it and fills the list, and the chosen row's first two columns become `Resultado1` and
 * `Resultado2`. The first show triggers `carga`, then `activa`, and nothing can be searched until
 * `carga` has obtained the table's definition. Mode, fields and texts live in the widgets
 * themselves, so a saved search is restored by writing them back. Enter, F5 and F8 are routed by
 * hand, and both ways out, selecting and cancelling, leave their outcome in `Eleccion` for the
 * caller.
 */
#include "ui/dialogs/search/frmBuscar.h"

#include "core/base/EstadoPrograma.h"
#include "core/base/Twips.h"
#include "core/base/Mensajes.h"
#include "core/config/Configuracion.h"
#include "core/data/ModBasedatos.h"
#include "core/text/Formato.h"
#include "core/text/MensajesEstandar.h"
#include "core/text/RutinasTexto.h"
#include "core/widgets/ColoresFondo.h"
#include "core/widgets/FuncionesNuevoWindows.h"
#include "core/widgets/RutinasVentanas.h"
#include "core/widgets/modRutinasSSTab.h"
#include "ui/controls/impresion/ImprimeLista.h"
#include "ui/dialogs/search/HistorialBusquedas.h"
#include "ui/dialogs/search/ModeloRegistros.h"
#include "ui_frmBuscar.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QTabWidget>
#include <QTableView>
#include <QVBoxLayout>

namespace tarnex {

using namespace busqueda;

namespace {

// `carga` reads and `Seleccionar` writes the last search field of each table under this same name,
// with the table as the second part of the setting, so the two must keep sharing it.
QString ClaveRecordada() { return QStringLiteral("Empresa"); }

}  // namespace

frmBuscar::frmBuscar(QWidget* padre) : QDialog(padre), ui_(std::make_unique<Ui::frmBuscar>()) {
    construye();
}

// Defined here because deleting what `ui_` holds needs the complete `Ui::frmBuscar`, which
// `ui_frmBuscar.h` provides.
frmBuscar::~frmBuscar() = default;

// Runs once, from the constructor, before the caller has set `Tabla` and the other inputs;
// whatever depends on them waits for `carga`. The widget members are shortcuts to children that
// `setupUi` creates and the dialog owns, so they are valid only after that call and must not be
// deleted.
void frmBuscar::construye() {
    ui_->setupUi(this);
    tabFichero = ui_->tabFichero;
    optTodos = ui_->optTodos;
    optSeleccion = ui_->optSeleccion;
    optBusqueda = ui_->optBusqueda;
    // The group makes the three buttons exclusive wherever the form places them. `elige_modo`
    // relies on this when it checks one button and expects the others to be cleared, and so does
    // `modo`.
    modos_ = new QButtonGroup(this);
    modos_->addButton(optTodos);
    modos_->addButton(optSeleccion);
    modos_->addButton(optBusqueda);
    frameSeleccion = ui_->frameSeleccion;
    comCampoSeleccion = ui_->comCampoSeleccion;
    etiCampo0 = ui_->etiCampo0;
    etiCampo1 = ui_->etiCampo1;
    texSeleccion0 = ui_->texSeleccion0;
    texSeleccion1 = ui_->texSeleccion1;
    frameBusqueda = ui_->frameBusqueda;
    comCampoBusqueda = ui_->comCampoBusqueda;
    comOpcionBusqueda = ui_->comOpcionBusqueda;
    texBusqueda = ui_->texBusqueda;
    etiCampo2 = ui_->etiCampo2;
    listaCampos = ui_->listaCampos;
    chkSoloCompuestos = ui_->chkSoloCompuestos;
    lvHistorial = ui_->lvHistorial;
    lvRegistros = ui_->lvRegistros;
    pbBusquedas = ui_->pbBusquedas;
    btnActualizar = ui_->btnActualizar;
    btnHistorial = ui_->btnHistorial;
    btnImprimir = ui_->btnImprimir;
    btnSeleccionar = ui_->btnSeleccionar;
    btnCancelar = ui_->btnCancelar;

    modelo_ = new ModeloRegistros(this);
    lvRegistros->setModel(modelo_);
    lvRegistros->setSelectionBehavior(QAbstractItemView::SelectRows);
    lvRegistros->setSelectionMode(QAbstractItemView::SingleSelection);
    lvRegistros->verticalHeader()->hide();
    // The view's own sorting stays off because `ordena` picks the direction from the model's
    // marks; the sections still have to be clickable for `sectionClicked` to arrive.
    lvRegistros->setSortingEnabled(false);
    lvRegistros->setWordWrap(false);
    lvRegistros->horizontalHeader()->setSectionsClickable(true);
    // One fixed height for the rows, taken from the font: a font 15 pixels high gives rows of 21.
    lvRegistros->verticalHeader()->setDefaultSectionSize(lvRegistros->fontMetrics().height() + 6);

    connect(btnActualizar, &QPushButton::clicked, this, &frmBuscar::Actualizar);
    connect(btnHistorial, &QPushButton::clicked, this, &frmBuscar::GuardarHistorial);
    connect(btnSeleccionar, &QPushButton::clicked, this, &frmBuscar::Seleccionar);
    connect(btnCancelar, &QPushButton::clicked, this, &frmBuscar::Cancelar);
    connect(btnImprimir, &QPushButton::clicked, this, &frmBuscar::Imprimir);
    // `clicked` comes from the user and not from `setChecked`, so the `setChecked` inside
    // `elige_modo` does not call back into these handlers.
    connect(optTodos, &QRadioButton::clicked, this, [this] { elige_modo(Modo::Todos, true); });
    connect(optSeleccion, &QRadioButton::clicked, this,
            [this] { elige_modo(Modo::Seleccion, true); });
    connect(optBusqueda, &QRadioButton::clicked, this,
            [this] { elige_modo(Modo::Busqueda, true); });
    connect(lvRegistros, &QTableView::doubleClicked, this, [this] { Seleccionar(); });
    connect(lvRegistros->horizontalHeader(), &QHeaderView::sectionClicked, this,
            &frmBuscar::ordena);
    connect(lvRegistros, &QTableView::clicked, this, [this](const QModelIndex& i) {
        // A click gives the row's box the row's selection state.
        if (SeleccionMultiple)
            modelo_->marca(i.row(), lvRegistros->selectionModel()->isRowSelected(i.row()));
    });
    connect(modelo_, &ModeloRegistros::anchos_cambiados, this, &frmBuscar::aplica_anchos);
    // The reverse of the click handler above. It changes only the selection and never a box, so
    // the two cannot chase each other. It reads just the top left index, so it counts on a tick
    // being signalled for its own row, with the check state role listed.
    connect(modelo_, &QAbstractItemModel::dataChanged, this,
            [this](const QModelIndex& i, const QModelIndex&, const QList<int>& roles) {
                // Ticking a box selects or deselects its row.
                if (!SeleccionMultiple || !roles.contains(Qt::CheckStateRole)) return;
                auto* sel = lvRegistros->selectionModel();
                const auto orden = modelo_->marcada(i.row()) ? QItemSelectionModel::Select
                                                             : QItemSelectionModel::Deselect;
                sel->select(modelo_->index(i.row(), 0), orden | QItemSelectionModel::Rows);
            });
    connect(lvHistorial, &QListWidget::itemClicked, this,
            [this](QListWidgetItem* item) { carga_busqueda_guardada(item->text()); });
    // These widgets give Enter a meaning of its own in `eventFilter`; a control left out of this
    // list has its Enter swallowed by `keyPressEvent` if it passes the key on.
    for (QWidget* w : {static_cast<QWidget*>(texBusqueda), static_cast<QWidget*>(texSeleccion0),
                       static_cast<QWidget*>(texSeleccion1),
                       static_cast<QWidget*>(comCampoSeleccion),
                       static_cast<QWidget*>(comCampoBusqueda),
                       static_cast<QWidget*>(lvRegistros)})
        w->installEventFilter(this);
}

// Besides the captions, this word is what the history is saved and read under, so changing it for
// a table would separate the table from its saved searches.
QString frmBuscar::palabra() const {
    return palabra_entidad(Tabla);
}

void frmBuscar::carga() {
    // Set before anything can fail, so that a later show does not fill the lists and combos a
    // second time, even when the definition could not be read.
    cargado_ = true;
    // Centred on the screen.
    if (const QScreen* s = screen()) {
        // Half of the spare room goes on each side: in an area 1920 wide starting at 0, a dialog
        // 800 wide is moved to x = 560. Adding the area's origin keeps this right on a second
        // screen or beside a docked taskbar.
        const QRect a = s->availableGeometry();
        move(a.x() + (a.width() - width()) / 2, a.y() + (a.height() - height()) / 2);
    }
    const auto& e = estado();
    // A colour of 0 means none is configured and the default look stays; the same holds for
    // `ColorDatos` below.
    if (e.ColorVentana != 0) {
        pestanas_poner_estilo(tabFichero, 0);
        pestanas_poner_color(tabFichero, e.ColorVentana);
        pestanas_enganchar(tabFichero);
    }
    if (e.ColorDatos != 0) {
        for (QWidget* w : {static_cast<QWidget*>(lvRegistros), static_cast<QWidget*>(texSeleccion0),
                           static_cast<QWidget*>(texSeleccion1), static_cast<QWidget*>(texBusqueda)})
            pon_fondo(w, QPalette::Base, qcolor_de(e.ColorDatos));
    }

    comOpcionBusqueda->addItems({QStringLiteral("Empieza por"), QStringLiteral("Contiene"),
                                 QStringLiteral("Termina por")});
    comOpcionBusqueda->setCurrentText(QStringLiteral("Contiene"));
    if (SeleccionMultiple) lvRegistros->setSelectionMode(QAbstractItemView::MultiSelection);
    // The model has to know about the boxes before `activa` can run the first search.
    modelo_->con_casillas = SeleccionMultiple;
    elige_modo(Modo::Busqueda, false);

    const QString w = palabra();
    setWindowTitle(QStringLiteral("Buscar ") + w);
    optSeleccion->setText(QStringLiteral("&Selección de ") + w);
    optBusqueda->setText(QStringLiteral("&Búsqueda de ") + w);
    optTodos->setText((es_masculino(Tabla) ? QStringLiteral("&Todos los ")
                                           : QStringLiteral("&Todas las ")) +
                      w);

    DefTabla def;
    try {
        def = base_datos_empresa().definicion_tabla(Tabla);
    } catch (const std::exception&) {
        // Callers name tables of the company; one that is missing leaves the window empty.
        muestra_error();
        return;
    }
    // Reached only with a definition in hand. `Actualizar` does nothing while this is false, so a
    // missing table gives a window that opens but cannot search.
    definida_ = true;
    listaCampos->addItems(contenido_lista_campos(def));
    // The fields selected here are the ones `Actualizar` passes to the search as `campos`, so they
    // are the starting choice that the user may then change.
    const QStringList iniciales = campos_iniciales(Tabla, Campo1, Campo2);
    for (int i = 0; i < listaCampos->count(); ++i)
        if (iniciales.contains(listaCampos->item(i)->text())) listaCampos->item(i)->setSelected(true);
    chkSoloCompuestos->setVisible(Tabla == QLatin1String("Articulos"));

    lvHistorial->addItems(lista_historial(w));

    QString inicial;
    for (const DefCampo& c : def.Campos) comCampoSeleccion->addItem(c.Nombre);
    comCampoBusqueda->addItems(contenido_campos_busqueda(def, &inicial));
    // Field names compare as the database compares them: "Razon social" is "Razon Social".
    for (QComboBox* c : {comCampoSeleccion, comCampoBusqueda}) {
        // `MatchFixedString` ignores case unless told otherwise. With no `CampoBusqueda` the index
        // is -1 and the combo keeps its current entry.
        const int i = CampoBusqueda.isEmpty() ? -1 : c->findText(CampoBusqueda, Qt::MatchFixedString);
        if (i >= 0) c->setCurrentIndex(i);
    }
    // For the search combo the last match wins: first `CampoBusqueda`, then the initial field of
    // the table, then the field remembered from the last selection. Reordering these steps changes
    // which one the user sees. The selection combo takes only the first of them.
    if (!inicial.isEmpty() && comCampoBusqueda->findText(inicial) >= 0)
        comCampoBusqueda->setCurrentText(inicial);
    const QString recordado = GetSetting(ClaveRecordada(), Tabla);
    if (!recordado.isEmpty() && comCampoBusqueda->findText(recordado) >= 0)
        comCampoBusqueda->setCurrentText(recordado);
}

// Follows `carga` on the first show. The search comes first because `Actualizar` ends by focusing
// the list, and the focus chosen below has to be the final one.
void frmBuscar::activa() {
    if (Actualiza) {
        Actualizar();
        // Cleared after the search and not before, since `Actualizar` copies the flag into the
        // `Estado` it builds.
        Actualiza = false;
    }
    RefrescarControles(this);
    if (Tabla == QLatin1String("Ofertas") || !texBusqueda->isEnabled())
        lvRegistros->setFocus();
    else
        texBusqueda->setFocus();
    ventana_activada = true;
}

void frmBuscar::showEvent(QShowEvent* e) {
    QDialog::showEvent(e);
    if (!cargado_) {
        carga();
        activa();
    }
}

Modo frmBuscar::modo() const {
    if (optSeleccion->isChecked()) return Modo::Seleccion;
    if (optBusqueda->isChecked()) return Modo::Busqueda;
    return Modo::Todos;
}

// Checks the button of `m` and enables the controls that go with it. `foco` is true for a click by
// the user and false when `carga` or a saved search sets the mode, which must not move the focus.
void frmBuscar::elige_modo(Modo m, bool foco) {
    (m == Modo::Todos ? optTodos : m == Modo::Seleccion ? optSeleccion : optBusqueda)
        ->setChecked(true);
    const bool seleccion = m == Modo::Seleccion;
    for (QWidget* w : {static_cast<QWidget*>(frameSeleccion),
                       static_cast<QWidget*>(comCampoSeleccion), static_cast<QWidget*>(etiCampo0),
                       static_cast<QWidget*>(etiCampo1), static_cast<QWidget*>(texSeleccion0),
                       static_cast<QWidget*>(texSeleccion1)})
        w->setEnabled(seleccion);
    // All records leaves the search controls as they were.
    if (m != Modo::Todos) {
        // Selection and search are opposites here: with `Seleccion` the range boxes are enabled
        // and these are disabled, with `Busqueda` the other way round.
        for (QWidget* w :
             {static_cast<QWidget*>(frameBusqueda), static_cast<QWidget*>(comCampoBusqueda),
              static_cast<QWidget*>(comOpcionBusqueda), static_cast<QWidget*>(texBusqueda)})
            w->setEnabled(!seleccion);
    }
    if (foco) {
        if (m == Modo::Seleccion) comCampoSeleccion->setFocus();
        else if (m == Modo::Busqueda) comCampoBusqueda->setFocus();
    }
}

// Takes a snapshot of the controls, so the model works from a copy and later edits have no effect
// until the next call. Reached from the button, F5, Enter in `texBusqueda` or `texSeleccion1`, and
// `activa`.
void frmBuscar::Actualizar() {
    if (!definida_) return;
    Estado e;
    e.Tabla = Tabla;
    e.Campo1 = Campo1;
    e.Campo2 = Campo2;
    e.Actualiza = Actualiza;
    if (Tabla == QLatin1String("Articulos") && chkSoloCompuestos->isVisible() &&
        chkSoloCompuestos->isChecked())
        SoloCompuestos = true;   // stays set while the dialog is open
    e.NoCompuestos = NoCompuestos;
    e.SoloCompuestos = SoloCompuestos;
    e.SoloMaterial = SoloMaterial;
    e.SoloManodeObra = SoloManodeObra;
    for (int i = 0; i < listaCampos->count(); ++i)
        if (listaCampos->item(i)->isSelected()) e.campos << listaCampos->item(i)->text();
    e.modo = modo();
    e.campo_seleccion = comCampoSeleccion->currentText();
    e.desde = texSeleccion0->text();
    e.hasta = texSeleccion1->text();
    e.campo_busqueda = comCampoBusqueda->currentText();
    e.opcion_busqueda = comOpcionBusqueda->currentText();
    e.texto_busqueda = texBusqueda->text();

    modelo_->vacia();
    mensajes().puntero(Puntero::Espera);
    try {
        // Reads only the first page; the rest arrives as the list is scrolled. On a throw, the
        // widths, the current row and the focus are left alone and the error is shown.
        modelo_->busca(base_datos_empresa(), e, lvRegistros->font());
        aplica_anchos();
        // Row 0 becomes current so that `Seleccionar` has a row to take at once. With multiple
        // selection it is made current without being selected, because there a selected row stands
        // for a ticked one.
        if (modelo_->rowCount() > 0)
            lvRegistros->selectionModel()->setCurrentIndex(
                modelo_->index(0, 0), SeleccionMultiple ? QItemSelectionModel::NoUpdate
                                                        : QItemSelectionModel::ClearAndSelect |
                                                              QItemSelectionModel::Rows);
        lvRegistros->setFocus();
    } catch (const std::exception&) {
        muestra_error();
    }
    // Placed after the `catch` so that the wait pointer is removed both when the search works and
    // when it fails.
    mensajes().puntero(Puntero::Normal);
}

// Also runs on `anchos_cambiados`, because a later page can hold wider texts than those measured
// so far. The model keeps twips and the view wants whole pixels, so the fraction is dropped.
void frmBuscar::aplica_anchos() {
    const auto& anchos = modelo_->anchos();
    for (std::size_t c = 0; c < anchos.size(); ++c)
        lvRegistros->setColumnWidth(static_cast<int>(c), static_cast<int>(anchos[c] / TwipsPorPixel));
}

void frmBuscar::ordena(int columna) {
    // Only a column already ascending (mark 1) turns descending; an unsorted one (0) or a
    // descending one (2) becomes ascending.
    const Qt::SortOrder orden =
        modelo_->marca_orden(columna) == 1 ? Qt::DescendingOrder : Qt::AscendingOrder;
    modelo_->sort(columna, orden);
}

// Has three outcomes: no rows gives empty results and `Eleccion` false; the `[Ninguno]` row gives
// empty results and `Eleccion` true, a deliberate choice of nothing; another row gives its first
// two texts. All three end in `accept`, so the dialog's return code does not tell them apart and
// the caller has to look at `Eleccion`.
void frmBuscar::Seleccionar() {
    const int filas = modelo_->rowCount();
    const QModelIndex actual = lvRegistros->currentIndex();
    // Without a current row the first one is taken; -1 is left only for an empty list.
    const int fila = actual.isValid() ? actual.row() : (filas > 0 ? 0 : -1);
    if (filas == 0 || fila < 0) {
        Resultado1.clear();
        Resultado2.clear();
        Eleccion = false;
    } else if (modelo_->texto(fila, 0) == ModeloRegistros::Ninguno) {
        Resultado1.clear();
        Resultado2.clear();
        Eleccion = true;
    } else {
        if (SeleccionMultiple) {
            QStringList marcadas;
            for (int i = 0; i < filas; ++i)
                if (modelo_->marcada(i)) marcadas << modelo_->texto(i, 0);
            // With no box ticked, the current row counts as the whole selection.
            if (marcadas.isEmpty()) estado().ClavesSeleccionadas = {modelo_->texto(fila, 0)};
            else estado().ClavesSeleccionadas += marcadas;
        }
        Resultado1 = modelo_->texto(fila, 0);
        // A numeric key comes back without its padding, but only for a number field: a text key
        // keeps its leading zeros.
        const auto& columnas = modelo_->consulta().columnas;
        // The emptiness test must come first, as `front()` on an empty vector is undefined. Only
        // the first column matters because `Resultado1` comes from it.
        const bool clave_numerica = !columnas.empty() && columnas.front().clave &&
                                    columnas.front().clase == ClaseCampo::Numero;
        if (Tabla != QLatin1String("Articulos") && clave_numerica && es_numero(Resultado1))
            Resultado1 = formatea(a_largo(Resultado1));
        Resultado2 = modelo_->texto(fila, 1);
        Eleccion = true;
    }
    // The field is remembered on every accepted exit, even without a row, but not when the dialog
    // is cancelled.
    if (!Tabla.isEmpty()) SaveSetting(ClaveRecordada(), Tabla, comCampoBusqueda->currentText());
    accept();
}

void frmBuscar::Cancelar() {
    Resultado1.clear();
    Resultado2.clear();
    Eleccion = false;
    // The qualified call is essential: a plain `reject()` would enter the override below, which
    // calls `Cancelar` again without end.
    QDialog::reject();
}

// Escape and the window's close button arrive through here, so they clear the results just as the
// Cancel button does.
void frmBuscar::reject() {
    Cancelar();
}

void frmBuscar::Imprimir() {
    imprime_lista(lvRegistros, windowTitle(), false, QString(), QString(), QString(), QString(),
                  true, true, false);
}

void frmBuscar::GuardarHistorial() {
    const QString w = palabra();
    const auto nombre = mensajes().pide_texto(
        QStringLiteral("Introduzca un nombre para el historial de ") + QLatin1Char('\n') +
            QStringLiteral("búsquedas de ") + w,
        windowTitle(), nombre_propuesto(lvHistorial->count()), false);
    // No value and an empty name are both treated as giving up, without a message.
    if (!nombre || nombre->isEmpty()) return;
    if (!nombre_valido(*nombre)) {
        MsgBox(QStringLiteral("El nombre no puede contener \"/\", \"\\\" ni \"..\"."),
               Botones::Aceptar, Icono::Informacion, windowTitle());
        return;
    }
    BusquedaGuardada b;
    // Stored so that `carga_busqueda_guardada` can refuse a search that belongs to another table.
    b.Tabla = Tabla;
    for (int i = 0; i < listaCampos->count(); ++i)
        if (listaCampos->item(i)->isSelected()) b.campos << listaCampos->item(i)->text();
    b.modo = modo();
    b.campo_seleccion = comCampoSeleccion->currentText();
    b.desde = texSeleccion0->text();
    b.hasta = texSeleccion1->text();
    b.campo_busqueda = comCampoBusqueda->currentText();
    b.opcion_busqueda = comOpcionBusqueda->currentText();
    b.texto_busqueda = texBusqueda->text();
    b.solo_compuestos = chkSoloCompuestos->isChecked();
    try {
        guarda_historial(w, *nombre, b);
        // Added only once the save has returned, so a failed save leaves no entry in the list.
        lvHistorial->addItem(*nombre);
    } catch (const std::exception&) {
        muestra_error();
    }
}

// Puts a saved search back into the controls and stops there; the user still has to start it. The
// table is checked before the first control is touched, so a refused search leaves the window as
// it was.
void frmBuscar::carga_busqueda_guardada(const QString& nombre) {
    QStringList items;
    for (int i = 0; i < listaCampos->count(); ++i) items << listaCampos->item(i)->text();
    const BusquedaGuardada b = lee_historial(palabra(), nombre, items);
    // A search of another table would return that table's key to the caller.
    if (!b.Tabla.isEmpty() && b.Tabla != Tabla) {
        MsgBox(QStringLiteral("La búsqueda \"%1\" es de la tabla %2, no de %3.")
                   .arg(nombre, b.Tabla, Tabla),
               Botones::Aceptar, Icono::Informacion, windowTitle());
        return;
    }
    for (int i = 0; i < listaCampos->count(); ++i)
        listaCampos->item(i)->setSelected(b.campos.contains(listaCampos->item(i)->text()));
    // When no mode was read from the saved search, the current one stays.
    if (b.modo_leido) elige_modo(*b.modo_leido, false);
    // A saved text that is empty or no longer among the entries, such as a field since removed
    // from the table, leaves the combo on its present entry.
    auto pon = [](QComboBox* c, const QString& t) {
        if (!t.isEmpty() && c->findText(t) >= 0) c->setCurrentText(t);
    };
    pon(comCampoSeleccion, b.campo_seleccion);
    texSeleccion0->setText(b.desde);
    texSeleccion1->setText(b.hasta);
    pon(comCampoBusqueda, b.campo_busqueda);
    pon(comOpcionBusqueda, b.opcion_busqueda);
    texBusqueda->setText(b.texto_busqueda);
    if (b.solo_compuestos) chkSoloCompuestos->setChecked(true);
}

// Receives the keys that the focused widget did not consume. Keys not handled here go on to
// `QDialog`, which turns Escape into `reject`.
void frmBuscar::keyPressEvent(QKeyEvent* e) {
    if (e->modifiers() == Qt::NoModifier && e->key() == Qt::Key_F5) {
        Actualizar();
        return;
    }
    if (e->modifiers() == Qt::NoModifier && e->key() == Qt::Key_F8) {
        Imprimir();
        return;
    }
    if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) return;   // no default button
    QDialog::keyPressEvent(e);
}

bool frmBuscar::eventFilter(QObject* o, QEvent* e) {
    // Selects the whole text on entering a box, so typing replaces it. The event is not consumed
    // and goes on to the box, which needs it to take the focus.
    if (e->type() == QEvent::FocusIn && (o == texBusqueda || o == texSeleccion0 || o == texSeleccion1))
        selecciona_texto(static_cast<QWidget*>(o));
    if (e->type() != QEvent::KeyPress) return QDialog::eventFilter(o, e);
    const auto* k = static_cast<QKeyEvent*>(e);
    if (k->key() != Qt::Key_Return && k->key() != Qt::Key_Enter)
        return QDialog::eventFilter(o, e);
    // Enter in the last box of either form starts the search, while in `texSeleccion0` and the
    // field combos it only moves on: a range is typed as first value, Enter, second value, Enter.
    // Returning true ends the key there, so neither the widget nor `keyPressEvent` sees it.
    if (o == texBusqueda || o == texSeleccion1) {
        Actualizar();
        return true;
    }
    if (o == lvRegistros) {
        Seleccionar();
        return true;
    }
    if (o == comCampoSeleccion || o == comCampoBusqueda || o == texSeleccion0) {
        focusNextChild();
        return true;
    }
    return QDialog::eventFilter(o, e);
}

}  // namespace tarnex
