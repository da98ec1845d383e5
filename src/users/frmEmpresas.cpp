/*
 * Shows and edits the open company's row in three tabs: its fields and two pages of figures. The
 * pages come from the window registry and are known only as QWidget, so they are driven by method
 * and property names. Showing a record empties them and hands them the company name, and F5
 * computes the one in front. Saving goes through guarda_empresa, and a newly created company
 * queues a restart of the program.
 */
#include "users/frmEmpresas.h"

#include "core/base/EstadoPrograma.h"
#include "core/base/Mensajes.h"
#include "core/data/BaseDatos.h"
#include "core/data/ModBasedatos.h"
#include "core/platform/modImagenesAyuda.h"
#include "core/text/MensajesEstandar.h"
#include "core/widgets/RegistroVentanas.h"
#include "core/widgets/RutinasVentanas.h"
#include "users/FichaEmpresa.h"
#include "users/GuardaEmpresa.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QTabWidget>
#include <QVBoxLayout>

namespace tarnex {

frmEmpresas::frmEmpresas(QWidget* padre) : VentanaEmpresa(campos_empresa(), padre) {
    setObjectName(QStringLiteral("frmEmpresas"));
    setWindowTitle(QStringLiteral("Datos de Empresa"));
    using O = OrdenRegistro;
    const QString uno = QStringLiteral("1"), dos = QStringLiteral("2"), tres = QStringLiteral("3");
    std::vector<BotonRegistro> botones = {boton(O::Guardar, uno), boton(O::Cancelar, uno),
                                          boton(O::Actualizar, dos), boton(O::Ayuda, tres),
                                          boton(O::Salir, tres)};
    // Index 3 is the Ayuda button in the list above; reordering that list means changing this
    // index.
    botones[3].accion = [this] { AbrirAyuda(objectName()); };
    construye_ribbon({QStringLiteral("Modificar"), QStringLiteral("Otros"), QStringLiteral("Último")}, botones);
    capa()->addWidget(widget_ribbon());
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
        // The label holds the place of a missing page, so the positions stay fixed: entry 0 of
        // pestanas_figuras_ is tab 1 and entry 1 is tab 2.
        if (!w) w = new QLabel(texto_ventana_no_disponible(), this);
        w->setParent(this);
        // A registered page may be made as a window of its own; plain widget flags let it live
        // inside the tab.
        w->setWindowFlags(Qt::Widget);
        pestanas_figuras_ << w;
        pestanas_->addTab(w, titulo);
    }
    capa()->addWidget(pestanas_);
    resize(800, 560);
    centra_formulario(this, true);
    // Comes last because the fields and pages must exist before a record is shown, and tiene_fila
    // resolves to this class by now. After a failed read no record is shown.
    if (carga_inicial()) muestra_registro();
}

bool frmEmpresas::tiene_fila() {
    return base_datos_empresa().valor_consulta(QStringLiteral("SELECT COUNT(*) FROM [Datos Empresa]")).toInt() > 0;
}

ValoresEmpresa frmEmpresas::lee_fila() {
    auto rs = base_datos_empresa().OpenRecordset(QStringLiteral("Datos Empresa"), TipoRecordset::Tabla);
    // When this fails under carga_registro, the message is shown there and the fields keep what
    // they had.
    rs->MoveFirst();
    return lee_valores_empresa(*rs, campos_empresa());
}

void frmEmpresas::limpia_todo() {
    VentanaEmpresa::limpia_todo();
    limpia_figuras();
}

void frmEmpresas::limpia_figuras() {
    for (QWidget* w : pestanas_figuras_) {
        try {
            // Asking the method table first skips the placeholder label, which has no such method.
            // The try sits inside the loop, so one failing page does not keep the other from being
            // emptied.
            if (w->metaObject()->indexOfMethod("limpia()") >= 0) ejecuta_comando(w, QStringLiteral("limpia"));
        } catch (const std::exception&) {
            // A page that cannot be emptied keeps its figures until they are worked out again.
        }
    }
}

void frmEmpresas::despues_de_mostrar() {
    // The figures belong to what was shown before, so they go before the pages get the new name.
    limpia_figuras();
    for (QWidget* w : pestanas_figuras_)
        if (tiene_propiedad(w, QStringLiteral("NombreEmpresa")))
            if (auto* nombre = qobject_cast<QLineEdit*>(ficha_->campo(CampoNombre)))
                w->setProperty("NombreEmpresa", nombre->text());
}

void frmEmpresas::prepara_alta_rapida() {
    // Tabs 1 and 2 are the figures pages; only the fields remain usable.
    pestanas_->setTabEnabled(1, false);
    pestanas_->setTabEnabled(2, false);
}

bool frmEmpresas::escribe(bool nuevo) {
    // Handed to guarda_empresa by address and read only after a rejection, to put the cursor in
    // the field it names; if that field does not exist, the focus stays where it is.
    int foco = -1;
    switch (guarda_empresa(nuevo, Modificado, ficha_->valores(), windowTitle(), &foco, this)) {
    case ResultadoGuardaEmpresa::Creada:
        // The main window's close deletes this window: it must not happen inside its own command.
        QMetaObject::invokeMethod(qApp, [] { reinicia_tras_nueva_empresa(); }, Qt::QueuedConnection);
        return true;
    case ResultadoGuardaEmpresa::Guardado:
        return true;
    case ResultadoGuardaEmpresa::Rechazado:
        if (QWidget* w = ficha_->campo(foco)) w->setFocus();
        return false;
    default:
        return false;
    }
}

bool frmEmpresas::tecla_propia(QKeyEvent* e) {
    // F5 on a figures tab computes it.
    if (e->key() != Qt::Key_F5 || (e->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier)))
        return false;
    const int tab = pestanas_->currentIndex();
    // Tab 0 holds the fields, hence the shift by one: tab 2 computes entry 1. On tab 0 the key is
    // still taken, with nothing computed.
    if (tab >= 1 && tab - 1 < pestanas_figuras_.size()) {
        QWidget* w = pestanas_figuras_[tab - 1];
        try {
            if (w->metaObject()->indexOfMethod("calcula()") >= 0) ejecuta_comando(w, QStringLiteral("calcula"));
        } catch (...) {
            muestra_error();
        }
    }
    return true;
}

}  // namespace tarnex
