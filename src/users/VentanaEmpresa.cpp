/*
 * Joins the record window base to a FichaEmpresa for a file that holds a single company row. A
 * derived window supplies tiene_fila and lee_fila and starts the reading with carga_inicial.
 * HayRegistros keeps the answer of tiene_fila and decides whether a new company starts from the
 * stored values and whether a field can take the focus. Edits in the fields reach the base through
 * marca_modificado.
 */
#include "users/VentanaEmpresa.h"

#include "core/base/Mensajes.h"
#include "core/base/Reloj.h"
#include "core/text/MensajesEstandar.h"
#include "core/widgets/IntroEnBotones.h"
#include "users/FichaEmpresa.h"

#include <QAbstractButton>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QVBoxLayout>

namespace tarnex {

// The row is not read here: tiene_fila is pure virtual and cannot reach the derived class while
// this constructor runs.
VentanaEmpresa::VentanaEmpresa(const std::vector<CampoEmpresa>& campos, QWidget* padre)
    : VentanaRegistro(padre) {
    activa_al_mostrar();
    capa_ = new QVBoxLayout(this);
    ficha_ = new FichaEmpresa(campos, this);
    ficha_->al_cambiar = [this] { marca_modificado(); };
}

bool VentanaEmpresa::carga_inicial() {
    try {
        HayRegistros = tiene_fila();
    } catch (const std::exception& e) {
        carga_fallida();
        muestra_error(e);
        return false;
    }
    mensajes().puntero(Puntero::Normal);
    return true;
}

void VentanaEmpresa::limpia_todo() { ficha_->limpia(); }

void VentanaEmpresa::habilita_todo(bool activo) { ficha_->habilita(activo); }

QLineEdit* VentanaEmpresa::campo_codigo() const { return qobject_cast<QLineEdit*>(ficha_->campo(CampoCodigo)); }

void VentanaEmpresa::carga_registro() {
    try {
        ficha_->muestra(lee_fila());
    } catch (const std::exception& e) {
        muestra_error(e);
    }
}

// Unlike carga_inicial, this lets a read failure go on to the caller.
void VentanaEmpresa::relee() { HayRegistros = tiene_fila(); }

// The new company starts from the one shown: its code and name are the new ones, its year this.
void VentanaEmpresa::propone_nuevo() {
    // The stored row must be loaded first, because it fills the fields that the next three lines
    // then replace.
    if (HayRegistros) carga_registro();
    ficha_->pon_texto(CampoEjercicio, QString::number(hoy().year()));
    ficha_->pon_texto(CampoCodigo, AltaRapida());
    ficha_->pon_texto(CampoNombre, QString());
}

QString VentanaEmpresa::pregunta_modificaciones() const {
    return QStringLiteral("Los datos de la empresa han sufrido modificaciones. ¿Desea guardar los cambios?");
}

// The condition groups as (HayRegistros || Creando), so a creation in a file without a row still
// focuses the name.
QWidget* VentanaEmpresa::foco_registro() const { return HayRegistros || Creando ? ficha_->campo(CampoNombre) : nullptr; }

QWidget* VentanaEmpresa::campo_alta(int numero) const { return ficha_->campo(numero); }

bool VentanaEmpresa::tecla_posterior(QKeyEvent* e) {
    QWidget* f = focusWidget();
    if (e->key() == Qt::Key_Escape) {
        // Never closes the window; leaves the edit through the save question, a new record's too.
        if (f == ficha_->campo(CampoCodigo) || f == ficha_->campo(CampoNombre)) abandona_edicion();
        // Escape counts as handled in the other fields too, where it does nothing.
        return true;
    }
    if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) {
        // A multi-line text needs Enter for its line break and an order button for its press, so
        // both keep the key.
        if (qobject_cast<QPlainTextEdit*>(f) || es_boton_de_orden(f)) return false;
        intro_al_siguiente();
        return true;
    }
    return false;
}

}  // namespace tarnex
