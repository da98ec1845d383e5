/*
 * Runs the common life of a modal question. The first showEvent loads the stored texts and the
 * subclass's defaults, then sizes and centres the window; acepta or reject records the answer and
 * closes it. carga_intentada_ marks that the load was tried, cargado_ that it ended whole. The
 * property setters only store their values, so pregunta and titulo must be set before the first
 * show.
 */
#include "core/widgets/VentanaPregunta.h"

#include "core/widgets/FuncionesNuevoWindows.h"
#include "core/base/Mensajes.h"
#include "core/text/MensajesEstandar.h"
#include "core/widgets/RutinasVentanas.h"
#include "ui_VentanaPregunta.h"

#include <QEvent>
#include <QFontMetrics>
#include <algorithm>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QTimer>
#include <QVBoxLayout>

namespace tarnex {

VentanaPregunta::VentanaPregunta(const QString& nombre, const QString& rotulo, QWidget* padre)
    : QDialog(padre, Qt::Dialog | Qt::WindowStaysOnTopHint | Qt::WindowTitleHint |
                         Qt::WindowCloseButtonHint),
      ui_(std::make_unique<Ui::VentanaPregunta>()) {
    ui_->setupUi(this);
    setObjectName(nombre);
    setWindowTitle(rotulo);
    etiPregunta = ui_->etiPregunta;
    btnAceptar = ui_->btnAceptar;
    btnAceptar->setIcon(style()->standardIcon(QStyle::SP_DialogOkButton));
    btnCancelar = ui_->btnCancelar;
    btnCancelar->setIcon(style()->standardIcon(QStyle::SP_DialogCancelButton));
    capa_ = ui_->capaVentana;

    connect(btnCancelar, &QPushButton::clicked, this, &VentanaPregunta::reject);
}

// Defined here because unique_ptr needs the complete Ui type to destroy it.
VentanaPregunta::~VentanaPregunta() = default;

void VentanaPregunta::coloca_respuesta(QWidget* caja) {
    etiPregunta->setBuddy(caja);
    capa_->insertWidget(1, caja);
}

void VentanaPregunta::coloca_respuesta(QLayout* fila) {
    // Index 1 puts the row right under the question. A layout cannot be a label's buddy, so none
    // is set here.
    capa_->insertLayout(1, fila);
}

void VentanaPregunta::limpia_todo() {
    etiPregunta->clear();
    limpia_respuestas();
}

void VentanaPregunta::carga() {
    // Set before the work, so a load that fails is not tried again at the next show.
    carga_intentada_ = true;
    try {
        limpia_todo();
        etiPregunta->setText(pregunta_);
        // The texts go in before pon_defectos and the sizing, which may read them.
        setWindowTitle(titulo_);
        pon_defectos();
        ajusta_tamano();
        centra_formulario(this, true);
        cargado_ = true;
        mensajes().puntero(Puntero::Normal);
    } catch (const std::exception& e) {
        mensajes().puntero(Puntero::Normal);
        muestra_error(e);
    }
}

void VentanaPregunta::ajusta_tamano() {
    // Each line of the question as wide as it needs, up to a limit past which it wraps; then the
    // height of every line at that width, so that no line is cut.
    const QFontMetrics fm(etiPregunta->font());
    int ancho = 0;
    for (const QString& linea : etiPregunta->text().split(QLatin1Char('\n')))
        ancho = std::max(ancho, fm.horizontalAdvance(linea));
    const QMargins m = layout()->contentsMargins();
    adjustSize();
    // With side margins of 9, a widest line of 300 asks for 322 pixels; one of 900 asks for 922
    // and is held to 720. The size the layout wants still wins when larger.
    const int w = std::max(width(), std::min(ancho + m.left() + m.right() + 4, AnchoMaximo));
    const int h = layout()->hasHeightForWidth() ? layout()->totalHeightForWidth(w) : height();
    resize(w, std::max(h, layout()->totalMinimumSize().height()));
}

void VentanaPregunta::showEvent(QShowEvent* e) {
    if (!carga_intentada_) carga();
    QDialog::showEvent(e);
}

bool VentanaPregunta::event(QEvent* e) {
    if (e->type() == QEvent::WindowActivate) {
        if (!cargado_) {
            // Queued so that this activation is handled before the window closes.
            QTimer::singleShot(0, this, &QDialog::close);
        } else {
            try {
                RefrescarControles(this);
            } catch (const std::exception&) {
                // A repaint that fails leaves the window as it is.
            }
        }
    }
    return QDialog::event(e);
}

void VentanaPregunta::acepta(const QString& resultado1) {
    resultado1_ = resultado1;
    eleccion_ = true;
    accept();
}

void VentanaPregunta::reject() {
    // "&Cancelar", the close box and Escape (where the window lets it through) all end here.
    resultado1_.clear();
    eleccion_ = false;
    QDialog::reject();
}

}  // namespace tarnex
