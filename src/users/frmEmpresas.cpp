#include "users/frmEmpresas.h"

#include "core/base/EstadoPrograma.h"
#include "core/base/Mensajes.h"
#include "core/base/Reloj.h"
#include "core/data/BaseDatos.h"
#include "core/data/ModBasedatos.h"
#include "core/platform/modImagenesAyuda.h"
#include "core/text/MensajesEstandar.h"
#include "core/widgets/RegistroVentanas.h"
#include "core/widgets/RutinasVentanas.h"
#include "ui/controls/ACPRibbon.h"
#include "ui/controls/RutinasMantenimiento.h"
#include "users/FichaEmpresa.h"
#include "users/GuardaEmpresa.h"
#include "users/VentanasComunes.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QTabWidget>
#include <QVBoxLayout>

namespace tarnex {

frmEmpresas::frmEmpresas(QWidget* padre) : QWidget(padre) {
    setObjectName(QStringLiteral("frmEmpresas"));
    setWindowTitle(QStringLiteral("Datos de Empresa"));
    auto* v = new QVBoxLayout(this);
    ACPRibbon1 = crea_ribbon(
        this, {QStringLiteral("Modificar"), QStringLiteral("Otros"), QStringLiteral("Último")},
        {{QStringLiteral("1"), QStringLiteral("&Guardar"), 1, QStringLiteral("Guardar (F9, Ctrl+G)"),
          [this] { guardar(); }},
         {QStringLiteral("1"), QStringLiteral("&Cancelar"), 3, QStringLiteral("Cancelar (F10, Ctrl+C)"),
          [this] { cancelar(); }},
         {QStringLiteral("2"), QStringLiteral("A&ctualizar"), 17, QStringLiteral("Actualizar (Ctrl+Z)"),
          [this] { actualizar(); }},
         {QStringLiteral("3"), QStringLiteral("A&yuda"), 27, QStringLiteral("Ayuda (F1)"),
          [this] { AbrirAyuda(objectName()); }},
         {QStringLiteral("3"), QStringLiteral("Sa&lir"), 29, QStringLiteral("Salir (F8, Ctrl+S)"),
          [this] { salir(); }}});
    v->addWidget(ACPRibbon1);
    ficha_ = new FichaEmpresa(campos_empresa(), this);
    ficha_->al_cambiar = [this] { cambio(); };
    pestanas_ = new QTabWidget(this);
    pestanas_->setObjectName(QStringLiteral("tabFichero"));
    pestanas_->addTab(ficha_, QStringLiteral("&1. General"));
    // The figures need the totals engine of a higher area: their tabs come from the registry.
    for (const auto& [nombre, titulo] : {std::pair{QStringLiteral("frmEmpresasEstadisticas"), QStringLiteral("&2. Estadísticas")},
                                         std::pair{QStringLiteral("frmEmpresasAcumulados"), QStringLiteral("&3. Acumulados")}}) {
        QWidget* w = nullptr;
        try {
            if (ventana_registrada(nombre)) w = crea_ventana(nombre);
        } catch (const std::exception&) {
            // A figures page that cannot be made is shown as not available.
        }
        if (!w) w = new QLabel(texto_ventana_no_disponible(), this);
        w->setParent(this);
        w->setWindowFlags(Qt::Widget);
        pestanas_figuras_ << w;
        pestanas_->addTab(w, titulo);
    }
    v->addWidget(pestanas_);
    resize(800, 560);
    centra_formulario(this, true);
    try {
        BaseDatos& bd = base_datos_empresa();
        con_fila_ = bd.valor_consulta(QStringLiteral("SELECT COUNT(*) FROM [Datos Empresa]")).toInt() > 0;
        cargada_ = true;
    } catch (const std::exception& e) {
        mensajes().puntero(Puntero::Normal);
        muestra_error(e);
    }
    mensajes().puntero(Puntero::Normal);
    if (cargada_) muestra_registro();
}

void frmEmpresas::limpia_todo() {
    ficha_->limpia();
    limpia_figuras();
}

void frmEmpresas::limpia_figuras() {
    for (QWidget* w : pestanas_figuras_) {
        try {
            if (w->metaObject()->indexOfMethod("limpia()") >= 0) ejecuta_comando(w, QStringLiteral("limpia"));
        } catch (const std::exception&) {
            // A page that cannot be emptied keeps its figures until they are worked out again.
        }
    }
}

void frmEmpresas::muestra_registro() {
    if (!con_fila_) {
        limpia_todo();
        ficha_->habilita(false);
        anadiendo_ = modificando_ = false;
        botones_ribbon_modo(ACPRibbon1, 3, true);
        return;
    }
    try {
        auto rs = base_datos_empresa().OpenRecordset(QStringLiteral("Datos Empresa"), TipoRecordset::Tabla);
        rs->MoveFirst();
        ficha_->muestra(lee_valores_empresa(*rs, campos_empresa()));
    } catch (const std::exception&) {
        // A company record that cannot be read leaves the form as it was; the steps below run.
    }
    limpia_figuras();
    for (QWidget* w : pestanas_figuras_)
        if (tiene_propiedad(w, QStringLiteral("NombreEmpresa")))
            if (auto* nombre = qobject_cast<QLineEdit*>(ficha_->campo(1)))
                w->setProperty("NombreEmpresa", nombre->text());
    anadiendo_ = modificando_ = false;
    ficha_->campo(0)->setEnabled(false);
    botones_ribbon_modo(ACPRibbon1, 2, false);
}

void frmEmpresas::cambio() {
    if (anadiendo_ || modificando_) return;
    modificando_ = true;
    ficha_->campo(0)->setEnabled(false);
    botones_ribbon_modo(ACPRibbon1, 2, true);
}

void frmEmpresas::showEvent(QShowEvent* e) {
    QWidget::showEvent(e);
    if (!cargada_) {
        QMetaObject::invokeMethod(this, &QWidget::close, Qt::QueuedConnection);
        return;
    }
    if (creando_alta_ != 0) {
        if (QWidget* w = ficha_->campo(creando_alta_)) w->setFocus();
        creando_alta_ = 0;
        return;
    }
    // The proposed code is taken once, when the window first shows.
    if (!alta_rapida_.isEmpty() && !alta_hecha_) {
        alta_hecha_ = true;
        pestanas_->setTabEnabled(1, false);
        pestanas_->setTabEnabled(2, false);
        if (!con_fila_) ficha_->habilita(true);
        anadiendo_ = true;
        ficha_->campo(0)->setEnabled(true);
        botones_ribbon_modo(ACPRibbon1, 2, true);
        ficha_->pon_texto(28, QString::number(hoy().year()));
        ficha_->pon_texto(0, alta_rapida_);
        ficha_->pon_texto(1, QString());
        ficha_->campo(1)->setFocus();
        return;
    }
    if (con_fila_) ficha_->campo(1)->setFocus();
}

void frmEmpresas::guardar() {
    int foco = -1;
    switch (guarda_empresa(anadiendo_, modificando_, ficha_->valores(), windowTitle(), &foco)) {
    case ResultadoGuardaEmpresa::Creada:
        anadiendo_ = modificando_ = false;
        ficha_->campo(0)->setEnabled(false);
        botones_ribbon_modo(ACPRibbon1, 2, false);
        close();
        // The main window's close deletes this window: it must not happen inside its own command.
        QMetaObject::invokeMethod(qApp, [] { reinicia_tras_nueva_empresa(); }, Qt::QueuedConnection);
        return;
    case ResultadoGuardaEmpresa::Guardado:
        modificando_ = false;
        botones_ribbon_modo(ACPRibbon1, 2, false);
        muestra_registro();
        return;
    case ResultadoGuardaEmpresa::Rechazado:
        if (QWidget* w = ficha_->campo(foco)) w->setFocus();
        return;
    default:
        return;
    }
}

void frmEmpresas::cancelar() {
    if (anadiendo_ || modificando_) muestra_registro();
}

void frmEmpresas::actualizar() {
    if (pregunta_guardar()) return;
    try {
        con_fila_ = base_datos_empresa()
                        .valor_consulta(QStringLiteral("SELECT COUNT(*) FROM [Datos Empresa]"))
                        .toInt() > 0;
    } catch (const std::exception& e) {
        muestra_error(e);
        close();
        return;
    }
    muestra_registro();
}

bool frmEmpresas::pregunta_guardar() {
    if (!anadiendo_ && !modificando_) return false;
    const Respuesta r = MsgBox(QStringLiteral("Los datos de la empresa han sufrido modificaciones. "
                                              "¿Desea guardar los cambios?"),
                               Botones::SiNoCancelar, Icono::Pregunta, windowTitle());
    if (r == Respuesta::Cancelar) return true;
    if (r == Respuesta::Si) guardar();
    anadiendo_ = modificando_ = false;
    return false;
}

void frmEmpresas::salir() {
    if (!pregunta_guardar()) close();
}

void frmEmpresas::keyPressEvent(QKeyEvent* e) {
    const auto mods = e->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier);
    const bool ctrl = mods == Qt::ControlModifier;
    if ((mods == Qt::NoModifier && e->key() == Qt::Key_F9) || (ctrl && e->key() == Qt::Key_G)) return guardar();
    if (mods == Qt::NoModifier && e->key() == Qt::Key_F10) return cancelar();
    if (ctrl && e->key() == Qt::Key_Z) return actualizar();
    if ((mods == Qt::NoModifier && e->key() == Qt::Key_F8) || (ctrl && e->key() == Qt::Key_S)) return salir();
    // F5 on a figures tab computes it.
    if (mods == Qt::NoModifier && e->key() == Qt::Key_F5) {
        const int tab = pestanas_->currentIndex();
        if (tab >= 1 && tab - 1 < pestanas_figuras_.size()) {
            QWidget* w = pestanas_figuras_[tab - 1];
            try {
                if (w->metaObject()->indexOfMethod("calcula()") >= 0) ejecuta_comando(w, QStringLiteral("calcula"));
            } catch (...) {
                muestra_error();
            }
        }
        return;
    }
    if (e->key() == Qt::Key_Escape) {
        QWidget* f = focusWidget();
        if (f == ficha_->campo(0) || (f == ficha_->campo(1) && !anadiendo_)) cancelar();
        return;
    }
    if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) {
        focusNextChild();
        return;
    }
    QWidget::keyPressEvent(e);
}

}  // namespace tarnex
