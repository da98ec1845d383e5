/*
 * Gives report windows their ribbon, shortcuts, one-time load and guarded commands. Showing the
 * window triggers the load, which calls the derived class's prepara; two flags remember that it
 * ran and how it ended, and a third keeps commands from overlapping.
 */
#include "reports/comun/VentanaInforme.h"

#include "core/base/Mensajes.h"
#include "core/widgets/EjecucionFondo.h"
#include "core/text/MensajesEstandar.h"
#include "ui/controls/ACPRibbon.h"

#include <QBoxLayout>
#include <QShortcut>

namespace tarnex::informes {

VentanaInforme::VentanaInforme(QWidget* parent) : QWidget(parent) {}

void VentanaInforme::construye_ribbon(const QStringList& grupos, std::vector<Boton> botones) {
    // Copied before the list is moved into the ribbon, because pulsa looks the captions up here.
    botones_ = botones;
    ACPRibbon1 = crea_ribbon(this, grupos, std::move(botones));
    // The window needs its box layout before this call, or the ribbon is not inserted.
    if (auto* capa = qobject_cast<QBoxLayout*>(layout())) capa->insertWidget(0, ACPRibbon1);
}

// With repeated captions the first button wins.
void VentanaInforme::pulsa(const QString& rotulo) {
    for (const Boton& b : botones_)
        if (b.rotulo == rotulo) {
            if (b.accion) b.accion();
            return;
        }
}

void VentanaInforme::atajo(const QKeySequence& tecla, std::function<void()> accion) {
    auto* s = new QShortcut(tecla, this);
    s->setContext(Qt::WindowShortcut);
    connect(s, &QShortcut::activated, this, std::move(accion));
}

void VentanaInforme::atajo_con_modificadores(Qt::Key tecla, const std::function<void()>& accion) {
    // Each bit of k stands for one modifier: k = 5 is Shift with Alt, k = 0 the bare key.
    for (int k = 0; k < 8; ++k) {
        Qt::KeyboardModifiers m;
        if (k & 1) m |= Qt::ShiftModifier;
        if (k & 2) m |= Qt::ControlModifier;
        if (k & 4) m |= Qt::AltModifier;
        atajo(QKeySequence(QKeyCombination(m, tecla)), accion);
    }
}

void VentanaInforme::ejecuta(const std::function<void()>& orden) {
    // A command arriving while another runs is dropped, not queued.
    if (ocupado_) return;
    ocupado_ = true;
    mensajes().puntero(Puntero::Espera);
    try {
        orden();
    } catch (const std::exception& ex) {
        mensajes().puntero(Puntero::Normal);
        muestra_error(ex);
    }
    mensajes().puntero(Puntero::Normal);
    ocupado_ = false;
}

bool VentanaInforme::lee_en_fondo(const std::function<void(Avance&)>& lectura, QProgressBar* barra) {
    // The window stays alive meanwhile: no hourglass.
    mensajes().puntero(Puntero::Normal);
    OpcionesEjecucion o;
    o.barra = barra;
    o.lectura = true;
    return ejecuta_en_fondo(this, lectura, o);
}

bool VentanaInforme::carga() {
    if (cargado_) return carga_correcta_;
    // Set before prepara runs, so a show event arriving during the load does not start it again.
    cargado_ = true;
    try {
        carga_correcta_ = prepara();
    } catch (const std::exception& ex) {
        carga_correcta_ = false;
        mensajes().puntero(Puntero::Normal);
        muestra_error(ex);
    }
    mensajes().puntero(Puntero::Normal);
    return carga_correcta_;
}

void VentanaInforme::showEvent(QShowEvent* e) {
    QWidget::showEvent(e);
    if (cargado_) return;
    // Queued so that the window closes after this show event has been handled, not in the middle
    // of it.
    if (!carga()) QMetaObject::invokeMethod(this, &QWidget::close, Qt::QueuedConnection);
}

}  // namespace tarnex::informes
