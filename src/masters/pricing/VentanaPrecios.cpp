/*
 * Drives a price window through load, edit, save, cancel, change of code and close, calling the
 * subclass hooks for whatever depends on the grids. Ribbon buttons and window keys end in the same
 * methods. Changing the code and closing both run cierra_editores first and pregunta_guardar
 * second, so a value still in an edit box counts before the question is asked. modificado_ decides
 * whether there is anything to save, cancel or ask about.
 */
#include "masters/pricing/VentanaPrecios.h"

#include "core/base/EstadoPrograma.h"
#include "core/base/Mensajes.h"
#include "core/data/BaseDatos.h"
#include "core/data/ModBasedatos.h"
#include "core/data/PermisosUsuario.h"
#include "core/platform/modImagenesAyuda.h"
#include "core/text/MensajesEstandar.h"
#include "core/widgets/RutinasVentanas.h"
#include "masters/pricing/ComunPrecios.h"
#include "masters/pricing/RejillaPrecios.h"
#include "ui/controls/ACPRibbon.h"
#include "ui/controls/RutinasMantenimiento.h"
#include "ui/controls/rejilla/EditorCelda.h"

#include <QCloseEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTableWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace tarnex {

QString pregunta_precios() {
    return QStringLiteral(
        "Los precios actuales ha sufrido modificaciones. ¿Desea guardar los cambios?");
}

VentanaPrecios::VentanaPrecios(const QString& nombre, const QString& titulo, QWidget* padre)
    : VentanaSencilla(nombre, titulo, padre) {
    connect(ACPRibbon1, &ACPRibbon::ButtonClick, this, [this](const QString&, const QString& r) {
        if (r == QLatin1String("&Guardar")) guardar();
        else if (r == QLatin1String("&Cancelar")) cancelar();
        else if (r == QLatin1String("&Imprimir")) imprimir();
        else if (r == QLatin1String("Excel")) exporta_excel();
        else if (r == QLatin1String("A&yuda")) AbrirAyuda(objectName());
        else if (r == QLatin1String("Sa&lir")) salir();
    });
}

void VentanaPrecios::conecta(RejillaPrecios* r) {
    connect(r, &RejillaPrecios::modificado, this, &VentanaPrecios::marca_modificado);
}

// The ribbon is built first because a load ends by setting the state of its buttons, and
// prepara_ventana has to set up the grids before carga_precios fills them.
void VentanaPrecios::inicializa() {
    construye_ribbon_precios(ACPRibbon1, windowTitle(), true);
    prepara_ventana();
    carga_precios();
}

void VentanaPrecios::tras_cargar() {
    rejilla_actual()->rejilla()->setFocus();
}

// Before the first load the code is only stored, and inicializa loads its rows later. Setting the
// code already shown does nothing, so it neither asks nor drops edits.
void VentanaPrecios::fija_codigo(const QString& codigo) {
    if (!cargada() || !carga_correcta()) {
        codigo_ = codigo;
        return;
    }
    if (codigo == codigo_) return;
    // The rows shown always belong to the code shown: another code asks first, then loads.
    if (!cierra_editores() || !pregunta_guardar()) return;
    // The code changes before the load because carga_precios reads codigo(). Clearing first means
    // that a failed load leaves no rows of the old code under the new one.
    codigo_ = codigo;
    try {
        limpia_todo();
        carga_precios();
    } catch (const std::exception& ex) {
        muestra_error(ex);
    }
}

bool VentanaPrecios::guardar_activo() const {
    return boton_ribbon_activo(ACPRibbon1, QStringLiteral("&Guardar"));
}

QString VentanaPrecios::fichero_excel() const {
    return fichero_excel_precios(windowTitle());
}

bool VentanaPrecios::cierra_editores() {
    for (RejillaPrecios* r : rejillas())
        if (!r->cierra_editor()) return false;
    return true;
}

// Returns true once the transaction is confirmed, even if the reload after it fails: the rows are
// stored by then, and pregunta_guardar must let the caller go on. Each earlier exit returns false
// and leaves the changed mark set.
bool VentanaPrecios::graba() {
    if (!cierra_editores()) return false;
    if (!permiso_usuario(estado().UsuarioActual, QStringLiteral("C43"))) {
        muestra_sin_acceso();
        return false;
    }
    if (!puede_guardar()) return false;
    try {
        BaseDatos& bd = base_datos_empresa();
        Transaccion tr(bd);
        escribe(bd);
        tr.confirma();
    } catch (const std::exception& e) {
        // Nothing was written; the grids keep what the user typed.
        muestra_error(e);
        return false;
    }
    try {
        carga_precios();
    } catch (const std::exception& e) {
        muestra_error(e);
    }
    return true;
}

void VentanaPrecios::guardar() {
    if (!modificado_) return;
    graba();
}

void VentanaPrecios::cancelar() {
    if (!modificado_) return;
    // The edit boxes are hidden before the reload replaces the cells they stand over.
    for (RejillaPrecios* r : rejillas()) r->editor()->oculta(false);
    try {
        carga_precios();
    } catch (const std::exception& e) {
        muestra_error(e);
    }
}

void VentanaPrecios::salir() {
    close();
}

// True means that the caller may go on: there was nothing to save, the save succeeded, or the user
// gave up the edits.
bool VentanaPrecios::pregunta_guardar() {
    if (!modificado_) return true;
    switch (MsgBox(pregunta_precios(), Botones::SiNoCancelar, Icono::Pregunta, windowTitle())) {
        case Respuesta::Si:
            return graba();
        case Respuesta::No:
            modificado_ = false;
            return true;
        default:
            return false;   // the edits and the changed mark stay
    }
}

// A window whose load failed closes without a question, which the close queued by showEvent relies
// on.
void VentanaPrecios::closeEvent(QCloseEvent* e) {
    if (carga_correcta() && (!cierra_editores() || !pregunta_guardar())) {
        e->ignore();
        return;
    }
    e->accept();
}

void VentanaPrecios::limpia_todo() {
    limpia_pestana_general();
}

bool VentanaPrecios::tecla_ventana(QObject* o, QKeyEvent* k) {
    // The keypad flag is dropped here so that keypad keys count as unmodified. The test for plus
    // below reads the raw modifiers instead: only the keypad plus adds a row, and the other one
    // can still be typed.
    const auto m = k->modifiers() & ~Qt::KeypadModifier;
    const bool ctrl = m == Qt::ControlModifier, sola = m == Qt::NoModifier;
    const int key = k->key();
    if ((ctrl && key == Qt::Key_G) || (sola && key == Qt::Key_F9)) {
        guardar();
        return true;
    }
    if (sola && key == Qt::Key_F10) {
        cancelar();
        return true;
    }
    if (ctrl && key == Qt::Key_I) {
        imprimir();
        return true;
    }
    const bool mas = key == Qt::Key_Plus && (k->modifiers() & Qt::KeypadModifier);
    if (((ctrl && key == Qt::Key_N) || key == Qt::Key_F5 || mas) && boton_nuevo()->isEnabled()) {
        rejilla_actual()->fila_nueva();
        return true;
    }
    if (ctrl && key == Qt::Key_E && boton_eliminar()->isEnabled()) {
        rejilla_actual()->elimina_fila();
        return true;
    }
    if ((ctrl && key == Qt::Key_S) || (sola && key == Qt::Key_F8)) {
        salir();
        return true;
    }
    bool en_rejilla = false;
    for (RejillaPrecios* r : rejillas())
        if (o == r->rejilla() || o == r->editor()->caja()) en_rejilla = true;
    const bool intro = key == Qt::Key_Return || key == Qt::Key_Enter;
    // Outside the grids Enter moves the focus on. In a grid or its edit box it is left unhandled,
    // so that the grid can use it.
    if (intro && !en_rejilla) {
        focusNextChild();
        return true;
    }
    // Escape is swallowed except in an edit box, which receives it.
    if (key == Qt::Key_Escape) {
        for (RejillaPrecios* r : rejillas())
            if (o == r->editor()->caja()) return false;
        return true;
    }
    return false;
}

bool VentanaPrecios::eventFilter(QObject* o, QEvent* e) {
    if (e->type() != QEvent::KeyPress) return QWidget::eventFilter(o, e);
    return tecla_ventana(o, static_cast<QKeyEvent*>(e));
}

}  // namespace tarnex
