#include "users/frmNuevaEmpresa.h"

#include "core/base/EstadoPrograma.h"
#include "core/base/Mensajes.h"
#include "core/base/Reloj.h"
#include "core/data/BaseDatos.h"
#include "core/platform/modImagenesAyuda.h"
#include "core/text/MensajesEstandar.h"
#include "core/widgets/RutinasVentanas.h"
#include "schema/PlantillaEmpresa.h"
#include "ui/controls/ACPRibbon.h"
#include "ui/controls/RutinasMantenimiento.h"
#include "users/FichaEmpresa.h"
#include "users/NuevaEmpresa.h"
#include "users/VentanasComunes.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

namespace tarnex {

frmNuevaEmpresa::frmNuevaEmpresa(QWidget* padre) : QDialog(padre) {
    setObjectName(QStringLiteral("frmNuevaEmpresa"));
    setWindowTitle(QStringLiteral("Crear Nueva Empresa"));
    auto* v = new QVBoxLayout(this);
    ACPRibbon1 = crea_ribbon(this, {QStringLiteral("Modificar"), QStringLiteral("Último")},
                             {{QStringLiteral("1"), QStringLiteral("&Crear"), 1,
                               QStringLiteral("Crear (F9, Ctrl+G)"), [this] { crear(); }},
                              {QStringLiteral("1"), QStringLiteral("&Cancelar"), 3,
                               QStringLiteral("Cancelar (F10, Ctrl+C)"), [this] { cancelar(); }},
                              {QStringLiteral("2"), QStringLiteral("A&yuda"), 27, QStringLiteral("Ayuda (F1)"),
                               [this] { AbrirAyuda(objectName()); }},
                              {QStringLiteral("2"), QStringLiteral("Sa&lir"), 29,
                               QStringLiteral("Salir (F8, Ctrl+S)"), [this] { salir(); }}});
    v->addWidget(ACPRibbon1);
    auto* titulo = new QLabel(QStringLiteral("Nueva Empresa"), this);
    QFont f = titulo->font();
    f.setPointSizeF(f.pointSizeF() * 1.6);
    f.setBold(true);
    titulo->setFont(f);
    v->addWidget(titulo);
    ficha_ = new FichaEmpresa(campos_nueva_empresa(), this);
    ficha_->al_cambiar = [this] { cambio(); };
    v->addWidget(ficha_);
    resize(760, 560);
    centra_formulario(this, true);
    try {
        auto bd = BaseDatos::abre(QString::fromLatin1(FicheroModelo), true);
        auto rs = bd->OpenRecordset(QStringLiteral("Datos Empresa"), TipoRecordset::Tabla);
        con_fila_ = rs->RecordCount() != 0;
        cargada_ = true;
    } catch (const std::exception& e) {
        mensajes().puntero(Puntero::Normal);
        muestra_error(e);
    }
    mensajes().puntero(Puntero::Normal);
    muestra_registro();
}

void frmNuevaEmpresa::muestra_registro() {
    if (!con_fila_) {
        limpia_todo();
        ficha_->habilita(false);
        creando_ = modificado_ = false;
        botones_ribbon_modo(ACPRibbon1, 3, true);
        return;
    }
    try {
        auto bd = BaseDatos::abre(QString::fromLatin1(FicheroModelo), true);
        auto rs = bd->OpenRecordset(QStringLiteral("Datos Empresa"), TipoRecordset::Tabla);
        rs->MoveFirst();
        ficha_->muestra(lee_valores_empresa(*rs, campos_nueva_empresa()));
    } catch (const std::exception& e) {
        muestra_error(e);
    }
    creando_ = modificado_ = false;
    ficha_->campo(0)->setEnabled(false);
    botones_ribbon_modo(ACPRibbon1, 2, false);
}

void frmNuevaEmpresa::limpia_todo() { ficha_->limpia(); }

void frmNuevaEmpresa::cambio() {
    if (creando_ || modificado_) return;
    modificado_ = true;
    ficha_->campo(0)->setEnabled(false);
    botones_ribbon_modo(ACPRibbon1, 2, true);
}

void frmNuevaEmpresa::showEvent(QShowEvent* e) {
    QDialog::showEvent(e);
    if (!cargada_) {
        QMetaObject::invokeMethod(this, &QDialog::reject, Qt::QueuedConnection);
        return;
    }
    // The proposed code is taken once, when the window first shows.
    if (!alta_rapida_.isEmpty() && !alta_hecha_) {
        alta_hecha_ = true;
        empieza_alta();
    } else if (con_fila_) {
        ficha_->campo(1)->setFocus();
    }
}

void frmNuevaEmpresa::empieza_alta() {
    if (!con_fila_) ficha_->habilita(true);
    creando_ = true;
    ficha_->campo(0)->setEnabled(true);
    botones_ribbon_modo(ACPRibbon1, 2, true);
    ficha_->pon_texto(28, QString::number(hoy().year()));
    ficha_->pon_texto(0, alta_rapida_);
    ficha_->pon_texto(1, QString());
    ficha_->campo(1)->setFocus();
}

void frmNuevaEmpresa::crear() {
    const ValoresEmpresa v = ficha_->valores();
    if (creando_) {
        int foco = -1;
        if (crea_empresa_desde_modelo(v, windowTitle(), &foco)) {
            fichero_creado_ = fichero_de_codigo(v.at(0).trimmed());
            creando_ = modificado_ = false;
            ficha_->campo(0)->setEnabled(false);
            botones_ribbon_modo(ACPRibbon1, 2, false);
            if (!alta_rapida_.isEmpty()) salir();
        } else if (QWidget* w = ficha_->campo(foco)) {
            w->setFocus();
        }
        return;
    }
    if (!modificado_) return;
    if (falta_campo(v.at(1), QStringLiteral("Nombre:"), windowTitle())) {
        ficha_->campo(1)->setFocus();
        return;
    }
    if (guarda_fila_modelo(v)) {
        modificado_ = false;
        botones_ribbon_modo(ACPRibbon1, 2, false);
        muestra_registro();
    }
}

void frmNuevaEmpresa::cancelar() {
    if (creando_ || modificado_) muestra_registro();
}

bool frmNuevaEmpresa::pregunta_guardar() {
    if (!creando_ && !modificado_) return false;
    const Respuesta r = MsgBox(QStringLiteral("Los datos de la empresa han sufrido modificaciones. "
                                              "¿Desea guardar los cambios?"),
                               Botones::SiNoCancelar, Icono::Pregunta, windowTitle());
    if (r == Respuesta::Cancelar) return true;
    if (r == Respuesta::Si) crear();
    creando_ = modificado_ = false;
    return false;
}

void frmNuevaEmpresa::salir() {
    if (!pregunta_guardar()) accept();
}

void frmNuevaEmpresa::keyPressEvent(QKeyEvent* e) {
    const auto mods = e->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier);
    const bool ctrl = mods == Qt::ControlModifier;
    if ((mods == Qt::NoModifier && e->key() == Qt::Key_F9) || (ctrl && e->key() == Qt::Key_G))
        return crear();
    if (mods == Qt::NoModifier && e->key() == Qt::Key_F10) return cancelar();
    if ((mods == Qt::NoModifier && e->key() == Qt::Key_F8) || (ctrl && e->key() == Qt::Key_S))
        return salir();
    if (e->key() == Qt::Key_Escape) {
        QWidget* f = focusWidget();
        if (f == ficha_->campo(0) || (f == ficha_->campo(1) && !creando_)) cancelar();
        return;   // never closes the window
    }
    if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) {
        focusNextChild();
        return;
    }
    QDialog::keyPressEvent(e);
}

}  // namespace tarnex
