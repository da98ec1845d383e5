/*
 * Lists the articles chosen by the option buttons and lets the user edit description, stock and
 * prices in place. Each written cell goes through recalcula, which keeps the two prices in step
 * and records the new text in `cambios_` by reference and column. Saving sends that map, not the
 * grid, to the database in one transaction. The map and the modified flag belong together: actions
 * that would drop pending edits ask first through pregunta_guardar, except cancelling, which
 * discards them on purpose.
 */
#include "masters/auxiliaries/frmArticulosMantenimiento.h"

#include "core/base/EstadoPrograma.h"
#include "core/base/Mensajes.h"
#include "core/data/BaseDatos.h"
#include "core/data/ModBasedatos.h"
#include "core/platform/modImagenesAyuda.h"
#include "core/text/Formato.h"
#include "core/text/MensajesEstandar.h"
#include "core/widgets/RutinasVentanas.h"
#include "masters/pricing/ComunPrecios.h"
#include "masters/pricing/PreciosEspeciales.h"
#include "ui/controls/ACPRibbon.h"
#include "ui/controls/ListaImagenes.h"
#include "ui/controls/RutinasMantenimiento.h"
#include "ui/controls/rejilla/EditorCelda.h"
#include "ui_frmArticulosMantenimiento.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QRadioButton>
#include <QTableWidget>
#include <QToolBar>

namespace tarnex {

namespace {

const QString Pregunta = QStringLiteral(
    "Los artículos actuales han sufrido modificaciones. ¿Desea guardar los cambios?");

}  // namespace

frmArticulosMantenimiento::frmArticulosMantenimiento(QWidget* padre)
    : VentanaSencilla(QStringLiteral("frmArticulosMantenimiento"), QStringLiteral("Mantenimiento de Stock y Precios de Artículos"), padre),
      ui_(std::make_unique<Ui::frmArticulosMantenimiento>()) {

    // The body is a form under the frame's ribbon.
    auto* cuerpo = new QWidget(this);
    cuerpo->setObjectName(QStringLiteral("cuerpo"));
    ui_->setupUi(cuerpo);
    raiz->addWidget(cuerpo, 1);
    optTodos = ui_->optTodos;
    optSeleccion = ui_->optSeleccion;
    optBusqueda = ui_->optBusqueda;
    frameSeleccion = ui_->frameSeleccion;
    comCampoSeleccion = ui_->comCampoSeleccion;
    texSeleccion0 = ui_->texSeleccion0;
    texSeleccion1 = ui_->texSeleccion1;
    frameBusqueda = ui_->frameBusqueda;
    comCampoBusqueda = ui_->comCampoBusqueda;
    optBusEmpieza = ui_->optBusEmpieza;
    optBusContiene = ui_->optBusContiene;
    optBusTermina = ui_->optBusTermina;
    texBusqueda = ui_->texBusqueda;

    QAction* actualizar = ui_->toolLista->addAction(QStringLiteral("F5 Actualizar"), this,
                                                    &frmArticulosMantenimiento::carga_rejilla);
    actualizar->setToolTip(QStringLiteral("Actualiza Lista de Artíuclos (F5)"));
    QAction* limpiar = ui_->toolLista->addAction(QStringLiteral("F10 Limpiar"), this, [this] {
        // True from pregunta_guardar means stop, so the list is cleared only when nothing is left
        // to save or the user gave the edits up.
        if (!pregunta_guardar()) limpia_todo();
    });
    limpiar->setToolTip(QStringLiteral("Limpia Lista de Artículos"));

    gridArticulos = ui_->gridArticulos;
    const int anchos[5] = {1500, 3000, 1000, 1200, 1200};
    for (int c = 0; c < 5; ++c) gridArticulos->setColumnWidth(c, anchos[c] / 15);

    txtEdit = new EditorCelda(gridArticulos, QStringLiteral("txtEdit"));
    txtEdit->editable = [](int c) { return c != 0; };
    txtEdit->largo = [](int c) { return c == 1 ? 60 : 14; };
    txtEdit->numerica = [](int c) { return c >= 2; };
    // Stock is rewritten as a quantity and both prices in the format of the main currency; the
    // description stays as typed.
    txtEdit->valida = [](int c, const QString& t) -> std::optional<QString> {
        if (c == 2) return formatea(QVariant::fromValue(static_cast<float>(a_simple(t))), formato::Cantidades);
        if (c >= 3) return formatea(a_simple(t), estado().MonedaPrincipal);
        return t;
    };
    connect(txtEdit, &EditorCelda::editado, this, &frmArticulosMantenimiento::marca_modificado);
    // The follow-up works on the edited row, whichever cell the user went to.
    connect(txtEdit, &EditorCelda::celda_escrita, this, &frmArticulosMantenimiento::recalcula);

    // setChecked in code does not emit clicked, so the focus moves only when the user makes the
    // choice.
    connect(optTodos, &QRadioButton::clicked, this, [this] { elige(0); });
    connect(optSeleccion, &QRadioButton::clicked, this, [this] { elige(1); });
    connect(optBusqueda, &QRadioButton::clicked, this, [this] { elige(2); });
    connect(ACPRibbon1, &ACPRibbon::ButtonClick, this, [this](const QString&, const QString& r) {
        if (r == QLatin1String("&Guardar")) comando_guardar();
        else if (r == QLatin1String("&Cancelar")) comando_cancelar();
        else if (r == QLatin1String("&Ayuda")) AbrirAyuda(objectName());
        else if (r == QLatin1String("Sa&lir")) comando_salir();
    });
    recibe_teclas();
    resize(720, 560);
}

frmArticulosMantenimiento::~frmArticulosMantenimiento() = default;

void frmArticulosMantenimiento::inicializa() {
    const QStringList campos = campos_articulos(base_datos_empresa());
    comCampoSeleccion->addItems(campos);
    comCampoBusqueda->addItems(campos);
    // The search starts on the second field when there is one, and on the first otherwise.
    comCampoBusqueda->setCurrentIndex(campos.size() > 1 ? 1 : 0);
    // No article is read at this point: the window opens with one blank row, and the list comes
    // with the first carga_rejilla.
    limpia_todo();
    construye_ribbon_simple(ACPRibbon1, windowTitle(),
                            {QStringLiteral("Modificar"), QStringLiteral("Último")},
                            {{"1", QStringLiteral("&Guardar"), 1, QStringLiteral("Guardar (Ctrl+G)")},
                             {"1", QStringLiteral("&Cancelar"), 3, QStringLiteral("Cancelar (Ctrl+C)")},
                             {"1", QStringLiteral("&Ayuda"), 3, QStringLiteral("Ayuda (F1)")},
                             {"2", QStringLiteral("Sa&lir"), 29, QStringLiteral("Salir (Ctrl+S)")}});
    marca_sin_cambios();
    gridArticulos->setFocus();
}

// Enables only the frame of the chosen option; 0 disables both, as a full list needs no criteria.
void frmArticulosMantenimiento::elige(int opcion) {
    frameSeleccion->setEnabled(opcion == 1);
    frameBusqueda->setEnabled(opcion == 2);
    if (opcion == 1) comCampoSeleccion->setFocus();
    if (opcion == 2) comCampoBusqueda->setFocus();
}

// With neither range nor search checked the default filter goes out, which selects all articles. A
// search with neither "starts" nor "ends" checked means "contains".
FiltroArticulos frmArticulosMantenimiento::filtro() const {
    FiltroArticulos f;
    if (optSeleccion->isChecked()) {
        f.eleccion = EleccionArticulos::Seleccion;
        f.campo = comCampoSeleccion->currentText();
        f.desde = texSeleccion0->text();
        f.hasta = texSeleccion1->text();
    } else if (optBusqueda->isChecked()) {
        f.eleccion = EleccionArticulos::Busqueda;
        f.campo = comCampoBusqueda->currentText();
        f.texto = texBusqueda->text();
        f.modo = optBusEmpieza->isChecked()   ? ModoBusqueda::Empieza
                 : optBusTermina->isChecked() ? ModoBusqueda::Termina
                                              : ModoBusqueda::Contiene;
    }
    return f;
}

QString frmArticulosMantenimiento::celda(int f, int c) const {
    return texto_celda(gridArticulos, f, c);
}

void frmArticulosMantenimiento::pon_celda(int f, int c, const QString& t) {
    tarnex::pon_celda(gridArticulos, f, c, t, 2);
}

void frmArticulosMantenimiento::limpia_todo() {
    limpia_pestana_general();
}

void frmArticulosMantenimiento::limpia_pestana_general() {
    txtEdit->oculta(false);
    gridArticulos->clearContents();
    gridArticulos->setRowCount(1);
    // The recorded edits go with the rows they were made on; left here, the next save would write
    // changes the user no longer sees. The modified flag is not touched, so callers settle it
    // themselves.
    cambios_.clear();
}

void frmArticulosMantenimiento::carga_rejilla() {
    // A reload would drop the edits: the save question comes first.
    if (pregunta_guardar()) return;
    limpia_todo();
    try {
        const auto filas = lee_articulos_mantenimiento(base_datos_empresa(), filtro());
        // Painting and the grid's signals are held back while the rows go in. The blocker ends
        // with the try block, so the setCurrentCell below is signalled again; painting has to be
        // switched on by hand on both the normal and the error path.
        gridArticulos->setUpdatesEnabled(false);
        const QSignalBlocker bloqueo(gridArticulos);
        // An empty result still leaves one blank row, so cell 0, 0 exists for the cursor.
        gridArticulos->setRowCount(std::max<int>(1, static_cast<int>(filas.size())));
        for (int f = 0; f < static_cast<int>(filas.size()); ++f)
            for (int c = 0; c < 5; ++c) {
                auto* i = new QTableWidgetItem(filas[static_cast<std::size_t>(f)][c]);
                if (c >= 2) i->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
                gridArticulos->setItem(f, c, i);
            }
        gridArticulos->setUpdatesEnabled(true);
    } catch (const std::exception& e) {
        gridArticulos->setUpdatesEnabled(true);
        muestra_error(e);
        return;
    }
    marca_sin_cambios();
    gridArticulos->setCurrentCell(0, 0);
    gridArticulos->setFocus();
}

// Runs after the editor has written a cell, and works on the row it was given. A row without
// reference is ignored, because the reference is the key the edit would be saved under.
void frmArticulosMantenimiento::recalcula(int f, int c) {
    const QString referencia = celda(f, 0);
    if (referencia.isEmpty()) return;
    const double tasa = tasa_impuesto_articulo(referencia);
    // A new price without tax refreshes the one with tax: 100 at a rate of 21 shows 121.
    if (c == 3) {
        pon_celda(f, 4, texto_pvp_con_iva(a_simple(celda(f, 3)), tasa));
    } else if (c == 4) {
        // The opposite way: the table stores only the price without tax, so a text typed in column
        // 4 is recorded as an edit of column 3. When the rate allows no result, column 3 and the
        // recorded edits stay as they are.
        const auto sin = texto_sin_impuesto(a_simple(celda(f, 4)), tasa);
        if (!sin) return;
        pon_celda(f, 3, *sin);
        cambios_[referencia][3] = *sin;
        return;
    }
    // Editing the same cell again replaces its earlier text, so each cell is written once with its
    // last value.
    if (c >= 1 && c <= 3) cambios_[referencia][c] = celda(f, c);
}

bool frmArticulosMantenimiento::escribe() {
    // Writing the open cell back makes recalcula record it, so it must happen before `cambios_` is
    // sent.
    if (txtEdit->abierto()) {
        if (!txtEdit->escribe()) return false;
        txtEdit->oculta();
    }
    try {
        BaseDatos& bd = base_datos_empresa();
        Transaccion tr(bd);
        escribe_articulos_mantenimiento(bd, cambios_);
        tr.confirma();
    } catch (const std::exception& e) {
        muestra_error(e);
        return false;
    }
    // The edits are forgotten only after the commit; a failed write leaves them and the flag in
    // place for another try.
    cambios_.clear();
    marca_sin_cambios();
    return true;
}

void frmArticulosMantenimiento::comando_guardar() {
    if (modificado_) escribe();
}

void frmArticulosMantenimiento::comando_cancelar() {
    // The flag goes first, or carga_rejilla would ask whether to save the very edits being
    // cancelled.
    modificado_ = false;
    cambios_.clear();
    carga_rejilla();
    // Needed even though a successful load marks this itself: a failed one returns before it gets
    // there.
    marca_sin_cambios();
}

// True tells the caller to stop: the user cancelled, or the save asked for failed. "No" discards
// the recorded edits as well as the flag, so a later save cannot bring them back.
bool frmArticulosMantenimiento::pregunta_guardar() {
    if (!modificado_) return false;
    switch (MsgBox(Pregunta, Botones::SiNoCancelar, Icono::Pregunta, windowTitle())) {
    case Respuesta::Si:
        return !escribe();   // a failed save keeps the edits and the window
    case Respuesta::No:
        cambios_.clear();
        marca_sin_cambios();
        return false;
    default:
        return true;
    }
}

void frmArticulosMantenimiento::comando_salir() {
    close();
}

void frmArticulosMantenimiento::closeEvent(QCloseEvent* e) {
    if (carga_correcta()) {
        // An open cell is written first, so that an edit still in the box reaches the question and
        // the save.
        if (txtEdit->abierto() && txtEdit->escribe()) txtEdit->oculta();
        if (pregunta_guardar()) {
            e->ignore();
            return;
        }
    }
    e->accept();
}

bool frmArticulosMantenimiento::eventFilter(QObject* o, QEvent* e) {
    if (e->type() != QEvent::KeyPress) return QWidget::eventFilter(o, e);
    auto* k = static_cast<QKeyEvent*>(e);
    const auto m = k->modifiers() & ~Qt::KeypadModifier;
    // F5 and F10 count only without modifiers, the keypad flag aside.
    const bool ctrl = m == Qt::ControlModifier, sola = m == Qt::NoModifier;
    const int key = k->key();
    if (ctrl && key == Qt::Key_G) {
        comando_guardar();
        return true;
    }
    if (ctrl && key == Qt::Key_S) {
        comando_salir();
        return true;
    }
    if (sola && key == Qt::Key_F5) {
        carga_rejilla();
        return true;
    }
    if (sola && key == Qt::Key_F10) {
        if (!pregunta_guardar()) limpia_todo();
        // The key is used up even if the user chose to keep the list.
        return true;
    }
    const bool intro = key == Qt::Key_Return || key == Qt::Key_Enter;
    // Enter in the upper bound or the search text, the last box of each criterion, loads the list;
    // in the boxes before them it moves to the next one.
    if (intro && (o == texSeleccion1 || o == texBusqueda)) {
        carga_rejilla();
        return true;
    }
    if (intro && (o == comCampoSeleccion || o == comCampoBusqueda || o == texSeleccion0)) {
        focusNextChild();
        return true;
    }
    // Other keys go on to the widget, among them Enter in the grid.
    return false;
}

}  // namespace tarnex
