#include "ui/dialogs/options/frmOpcionesEtiquetas.h"

#include "core/base/EstadoPrograma.h"
#include "core/text/Formato.h"
#include "core/text/MensajesEstandar.h"
#include "core/widgets/RutinasVentanas.h"
#include "ui/controls/RutinasMantenimiento.h"
#include "ui/dialogs/options/ClavesOpciones.h"
#include "ui/dialogs/options/OpcionesEtiquetas.h"
#include "ui_frmOpcionesEtiquetas.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFontDatabase>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <cmath>

namespace tarnex {

using namespace opciones;

frmOpcionesEtiquetas::frmOpcionesEtiquetas(QWidget* padre)
    : QDialog(padre), ui_(std::make_unique<Ui::frmOpcionesEtiquetas>()) {
    setWindowFlag(Qt::WindowStaysOnTopHint, true);
    construye();
    carga_fuentes();
    centra_formulario(this, true);
    try {
        carga_opciones();
    } catch (const std::exception& e) {
        muestra_error(e);
    }
    for (QWidget* w : findChildren<QWidget*>()) w->installEventFilter(this);
}

void frmOpcionesEtiquetas::construye() {
    ui_->setupUi(this);
    for (int i = 0; i < static_cast<int>(bdCampo.size()); ++i) {
        QLineEdit* e = bdCampo[static_cast<std::size_t>(i)] = findChild<QLineEdit*>(QStringLiteral("bdCampo%1").arg(i));
        e->setFixedWidth(e->fontMetrics().horizontalAdvance(QStringLiteral("0.000,0")) + 14);
        for (int incremento : {1, -1}) {
            auto* b = findChild<QToolButton*>(
                QStringLiteral("updownCampo%1%2").arg(i).arg(incremento > 0 ? "Arriba" : "Abajo"));
            connect(b, &QToolButton::clicked, this, [this, i, incremento] { paso(i, incremento); });
        }
    }
    comFuente = ui_->comFuente;
    chkNegrita = ui_->chkNegrita;
    chkCursiva = ui_->chkCursiva;
    chkSubrayado = ui_->chkSubrayado;
    btnAceptar = ui_->btnAceptar;
    btnCancelar = ui_->btnCancelar;
    connect(btnAceptar, &QPushButton::clicked, this, [this] {
        try {
            guarda_opciones();
        } catch (const std::exception& e) {
            muestra_error(e);
            return;
        }
        salir();
    });
    connect(btnCancelar, &QPushButton::clicked, this, &frmOpcionesEtiquetas::salir);
    for (int i = 0; i < 14; ++i) {
        QLineEdit* e = bdCampo[static_cast<std::size_t>(i)];
        connect(e, &QLineEdit::editingFinished, this,
                [e] { e->setText(reescribe_medida(e->text())); });
    }
}

frmOpcionesEtiquetas::~frmOpcionesEtiquetas() = default;

void frmOpcionesEtiquetas::carga_fuentes() {
    // The screen fonts whether or not a printer is installed: a printer added later prints them.
    QStringList fuentes = estado().FuentesPantalla;
    if (fuentes.isEmpty()) fuentes = QFontDatabase::families();
    comFuente->clear();
    comFuente->addItems(fuentes_etiquetas(fuentes));
}

void frmOpcionesEtiquetas::carga_opciones() {
    const ValoresEtiquetas v = carga_etiquetas();
    for (std::size_t i = 0; i < bdCampo.size(); ++i) bdCampo[i]->setText(v.medidas[i]);
    int f = comFuente->findText(v.fuente);
    // A font no longer installed shows the default one.
    if (f < 0) f = comFuente->findText(FuenteEtiquetasDefecto);
    comFuente->setCurrentIndex(f);
    chkNegrita->setChecked(v.negrita);
    chkCursiva->setChecked(v.cursiva);
    chkSubrayado->setChecked(v.subrayado);
}

void frmOpcionesEtiquetas::guarda_opciones() {
    ValoresEtiquetas v;
    for (std::size_t i = 0; i < bdCampo.size(); ++i) v.medidas[i] = bdCampo[i]->text();
    v.fuente = comFuente->currentText();
    v.negrita = chkNegrita->isChecked();
    v.cursiva = chkCursiva->isChecked();
    v.subrayado = chkSubrayado->isChecked();
    guarda_etiquetas(v);
}

void frmOpcionesEtiquetas::salir() { close(); }

void frmOpcionesEtiquetas::paso(int indice, int incremento) {
    const MedidaEtiqueta& m = medidas_etiquetas()[static_cast<std::size_t>(indice)];
    QLineEdit* e = bdCampo[static_cast<std::size_t>(indice)];
    const double actual = indice == 14 ? e->text().toInt() : a_simple(e->text());
    const double nuevo = std::clamp(std::floor(actual) + incremento, double(m.minimo), double(m.maximo));
    e->setText(formatea(nuevo));
}

bool frmOpcionesEtiquetas::eventFilter(QObject* o, QEvent* e) {
    if (e->type() == QEvent::KeyPress) {
        auto* k = static_cast<QKeyEvent*>(e);
        const int codigo = codigo_tecla(k);
        if (codigo == 27) return true;   // Esc does nothing
        if (codigo == 13 && !qobject_cast<QPushButton*>(o)) {
            focusNextChild();
            return true;
        }
        for (std::size_t i = 0; i < bdCampo.size(); ++i) {
            if (o != bdCampo[i]) continue;
            if (k->key() == Qt::Key_Up || k->key() == Qt::Key_Down) {
                paso(static_cast<int>(i), k->key() == Qt::Key_Up ? 1 : -1);
                return true;
            }
            if (codigo < 32) break;
            // Lengths are never negative.
            const int filtrado = i == 14 ? tecla_entera(codigo)
                                         : tecla_numerica(codigo, false, bdCampo[i]->text());
            if (filtrado == 0) return true;
            if (filtrado != codigo) {
                bdCampo[i]->insert(QString(QChar(filtrado)));
                return true;
            }
        }
    }
    if (e->type() == QEvent::FocusIn) {
        if (auto* l = qobject_cast<QLineEdit*>(o))
            QMetaObject::invokeMethod(l, &QLineEdit::selectAll, Qt::QueuedConnection);
    }
    return QDialog::eventFilter(o, e);
}

void frmOpcionesEtiquetas::keyPressEvent(QKeyEvent* e) {
    if (e->key() == Qt::Key_Escape) return;
    QDialog::keyPressEvent(e);
}

}  // namespace tarnex
