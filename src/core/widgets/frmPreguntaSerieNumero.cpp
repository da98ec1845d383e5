/*
 * Asks for a document's series and number in two digit boxes and checks them as the focus leaves
 * each one. The event filter sends a box's FocusOut to its LostFocus method: leaving the series
 * proposes a number, leaving the number pads it and looks it up in the header table. validando_
 * keeps these checks from starting one another while a message or a database call is running.
 * «Aceptar» returns the series as Resultado1 and the number as Resultado2.
 */
#include "core/widgets/frmPreguntaSerieNumero.h"

#include "core/base/TextosDocumentos.h"
#include "core/data/ModBasedatos.h"
#include "core/data/NumeracionDocumentos.h"
#include "core/text/Formato.h"
#include "core/base/Mensajes.h"
#include "core/text/MensajesEstandar.h"
#include "core/widgets/RutinasVentanas.h"

#include <QAbstractButton>
#include <QCoreApplication>
#include <QEvent>
#include <QFocusEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>

namespace tarnex {

namespace {

// "00" and "00000" patterns: a whole number padded with zeros; the empty text stays empty.
QString con_ceros(const QString& texto, int digitos) {
    if (texto.isEmpty()) return texto;
    // "7" with two digits becomes "07", and "12" with five becomes "00012".
    return formatea(QVariant(a_largo(texto)), std::nullopt, static_cast<qint16>(digitos));
}

QLineEdit* caja_numerica(QWidget* padre, const char* nombre, int largo) {
    auto* caja = new QLineEdit(padre);
    caja->setObjectName(nombre);
    caja->setMaxLength(largo);
    // The key filter refuses what is typed; this also refuses what is pasted.
    caja->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), caja));
    caja->setAlignment(Qt::AlignRight);
    return caja;
}

}  // namespace

frmPreguntaSerieNumero::frmPreguntaSerieNumero(QWidget* padre)
    : VentanaPregunta(Nombre, QStringLiteral("Pregunta Numero"), padre) {
    texRespuesta1 = caja_numerica(this, "texRespuesta1", 2);
    etiCampo0 = new QLabel(QStringLiteral("/"), this);
    etiCampo0->setObjectName("etiCampo_0");
    texRespuesta2 = caja_numerica(this, "texRespuesta2", 5);
    texRespuesta1->installEventFilter(this);
    texRespuesta2->installEventFilter(this);
    // The two halves of the number have no caption of their own on screen.
    texRespuesta1->setAccessibleName(QStringLiteral("Serie"));
    texRespuesta2->setAccessibleName(QStringLiteral("Número"));

    // Neither button answers Enter or Escape for the whole window.
    for (QPushButton* b : {btnAceptar, btnCancelar}) {
        // Buttons in a QDialog are autoDefault unless told otherwise, and Enter in a box would
        // press one of them.
        b->setAutoDefault(false);
        b->setDefault(false);
    }

    auto* numero = new QHBoxLayout;
    numero->addStretch();
    numero->addWidget(texRespuesta1);
    numero->addWidget(etiCampo0);
    numero->addWidget(texRespuesta2);
    numero->addStretch();
    // Each box has room for two digits more than its length limit, plus 12 pixels for the frame.
    texRespuesta1->setFixedWidth(texRespuesta1->fontMetrics().horizontalAdvance("0000") + 12);
    texRespuesta2->setFixedWidth(texRespuesta2->fontMetrics().horizontalAdvance("0000000") + 12);
    coloca_respuesta(numero);

    setTabOrder(texRespuesta1, texRespuesta2);
    setTabOrder(texRespuesta2, btnAceptar);
    setTabOrder(btnAceptar, btnCancelar);
    texRespuesta1->setFocus();

    connect(btnAceptar, &QPushButton::clicked, this, &frmPreguntaSerieNumero::btnAceptar_Click);
}

void frmPreguntaSerieNumero::limpia_respuestas() {
    texRespuesta1->clear();
    texRespuesta2->clear();
}

QString frmPreguntaSerieNumero::tabla() const {
    // The caption is part of the table name, so titulo must be set before the load: "Facturas"
    // gives "Cabecera Facturas". Until then the caption is the constructor's "Pregunta Numero".
    return QStringLiteral("Cabecera ") + windowTitle();
}

void frmPreguntaSerieNumero::pon_defectos() {
    // Filling the boxes runs no validation: only leaving them does.
    texRespuesta1->setText(defecto1_);
    texRespuesta2->setText(defecto2_);
}

bool frmPreguntaSerieNumero::eventFilter(QObject* objeto, QEvent* e) {
    auto* caja = qobject_cast<QLineEdit*>(objeto);
    if (caja != texRespuesta1 && caja != texRespuesta2)
        return VentanaPregunta::eventFilter(objeto, e);
    switch (e->type()) {
        case QEvent::FocusIn:
            selecciona_texto(caja);
            break;
        case QEvent::FocusOut: {
            // Leaving a box for another control of this window; not when the window itself loses
            // the focus (a message box, another program).
            const Qt::FocusReason r = static_cast<QFocusEvent*>(e)->reason();
            // Focus changes before the load has ended are skipped too, as the caption does not
            // name the table yet.
            if (r == Qt::ActiveWindowFocusReason || r == Qt::PopupFocusReason || validando_ ||
                !cargado())
                break;
            if (caja == texRespuesta1)
                texRespuesta1_LostFocus();
            else
                texRespuesta2_LostFocus();
            break;
        }
        case QEvent::KeyPress: {
            const int tecla = codigo_tecla(static_cast<QKeyEvent*>(e));
            // Return (13) and Escape (27) stop here, so neither the box nor keyPressEvent gets
            // them from a box.
            if (tecla == 13 || tecla == 27) {
                tecla_intro_tabulador(tecla);
                return true;
            }
            // A negative code passes unfiltered to the box; the others pass only if tecla_entera
            // accepts them.
            if (tecla >= 0 && tecla_entera(tecla) == 0) return true;
            break;
        }
        default:
            break;
    }
    return VentanaPregunta::eventFilter(objeto, e);
}

void frmPreguntaSerieNumero::keyPressEvent(QKeyEvent* e) {
    switch (e->key()) {
        case Qt::Key_Escape:
            e->accept();
            // Returning without the base call keeps QDialog from turning Escape into reject.
            return;  // only "&Cancelar" or the close box cancel
        case Qt::Key_Return:
        case Qt::Key_Enter:
            if (auto* b = qobject_cast<QAbstractButton*>(focusWidget())) b->click();
            e->accept();
            return;
        default:
            VentanaPregunta::keyPressEvent(e);
    }
}

void frmPreguntaSerieNumero::texRespuesta1_LostFocus() {
    validando_ = true;
    try {
        // Runs whenever the series is left, changed or not, so the number already in the other box
        // gives way to the proposal. If the lookup throws, both boxes keep their text.
        texRespuesta2->setText(siguiente_numero(tabla(), 0, a_largo(texRespuesta1->text())));
        texRespuesta1->setText(con_ceros(texRespuesta1->text(), 2));
    } catch (const std::exception& e) {
        muestra_error(e);
    }
    validando_ = false;
}

void frmPreguntaSerieNumero::texRespuesta2_LostFocus() {
    validando_ = true;
    try {
        // Padding must come before the join below: series "07" and number "00012" give 700012,
        // while "07" and "12" would give 712, a different document number.
        texRespuesta2->setText(con_ceros(texRespuesta2->text(), 5));
        if (numero_documento_tomado(base_datos_empresa(), tabla(),
                                    a_largo(texRespuesta1->text() + texRespuesta2->text()))) {
            MsgBox(texto_numero_existe(), Botones::Aceptar, Icono::Informacion, windowTitle());
            // Lets the window repaint after the message closes and before the next lookup; keys
            // and clicks wait in the queue.
            QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
            texRespuesta2->setText(siguiente_numero(tabla(), 0, a_largo(texRespuesta1->text())));
        }
    } catch (const std::exception& e) {
        muestra_error(e);
    }
    // Outside the try, so the checks work again after an error as well.
    validando_ = false;
}

void frmPreguntaSerieNumero::btnAceptar_Click() {
    // Stored before acepta, which closes the window.
    resultado2_ = texRespuesta2->text();
    acepta(texRespuesta1->text());
}

void frmPreguntaSerieNumero::reject() {
    // The base class clears only its own result, so the number is emptied here first.
    resultado2_.clear();
    VentanaPregunta::reject();
}

}  // namespace tarnex
