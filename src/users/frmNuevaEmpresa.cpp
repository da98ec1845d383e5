/*
 * Shows the first "Datos Empresa" row of the template file and, on saving, either writes it back
 * or makes a new company from the values on the sheet. The constructor builds the ribbon and the
 * sheet and then shows the record. The overridden methods supply the reading, checking and writing
 * steps, and the flag nuevo decides which of the two kinds of save is meant.
 */
#include "users/frmNuevaEmpresa.h"

#include "core/data/BaseDatos.h"
#include "core/platform/modImagenesAyuda.h"
#include "core/text/MensajesEstandar.h"
#include "core/widgets/RutinasVentanas.h"
#include "schema/PlantillaEmpresa.h"
#include "users/FichaEmpresa.h"
#include "users/NuevaEmpresa.h"

#include <QLabel>
#include <QVBoxLayout>

namespace tarnex {

frmNuevaEmpresa::frmNuevaEmpresa(QWidget* padre) : VentanaEmpresa(campos_nueva_empresa(), padre) {
    setWindowFlag(Qt::Dialog);
    setObjectName(QStringLiteral("frmNuevaEmpresa"));
    setWindowTitle(QStringLiteral("Crear Nueva Empresa"));
    using O = OrdenRegistro;
    const QString uno = QStringLiteral("1"), dos = QStringLiteral("2");
    BotonRegistro crea = boton(O::Guardar, uno);
    crea.texto = QStringLiteral("&Crear");
    crea.ayuda = QStringLiteral("Crear (F9, Ctrl+G)");
    std::vector<BotonRegistro> botones = {crea, boton(O::Cancelar, uno), boton(O::Ayuda, dos), boton(O::Salir, dos)};
    // Index 2 is the help button in the list just above; reordering that list means changing this
    // index too.
    botones[2].accion = [this] { AbrirAyuda(objectName()); };
    construye_ribbon({QStringLiteral("Modificar"), QStringLiteral("Último")}, botones);
    capa()->addWidget(widget_ribbon());
    auto* titulo = new QLabel(QStringLiteral("Nueva Empresa"), this);
    QFont f = titulo->font();
    f.setPointSizeF(f.pointSizeF() * 1.6);
    f.setBold(true);
    titulo->setFont(f);
    capa()->addWidget(titulo);
    capa()->addWidget(ficha_);
    resize(760, 560);
    centra_formulario(this, true);
    carga_inicial();
    muestra_registro();
}

bool frmNuevaEmpresa::tiene_fila() {
    auto bd = BaseDatos::abre(QString::fromLatin1(FicheroModelo), true);
    return bd->OpenRecordset(QStringLiteral("Datos Empresa"), TipoRecordset::Tabla)->RecordCount() != 0;
}

ValoresEmpresa frmNuevaEmpresa::lee_fila() {
    auto bd = BaseDatos::abre(QString::fromLatin1(FicheroModelo), true);
    auto rs = bd->OpenRecordset(QStringLiteral("Datos Empresa"), TipoRecordset::Tabla);
    // Just the first row is read, so the table must have one; tiene_fila tests for that.
    rs->MoveFirst();
    return lee_valores_empresa(*rs, campos_nueva_empresa());
}

bool frmNuevaEmpresa::valida(bool nuevo, bool) {
    // An empty name stops only a change to the template's own row. A new company passes here, and
    // crea_empresa_desde_modelo in escribe has the last word on its values.
    if (nuevo || !falta_campo(ficha_->valores().at(CampoNombre), QStringLiteral("Nombre:"), windowTitle()))
        return true;
    ficha_->campo(CampoNombre)->setFocus();
    return false;
}

bool frmNuevaEmpresa::escribe(bool nuevo) {
    const ValoresEmpresa v = ficha_->valores();
    if (!nuevo) return guarda_fila_modelo(v);
    // Stays -1 unless the creation call reports a field to correct. campo() may give null, in
    // which case the focus is not moved.
    int foco = -1;
    if (!crea_empresa_desde_modelo(v, windowTitle(), &foco)) {
        if (QWidget* w = ficha_->campo(foco)) w->setFocus();
        return false;
    }
    // Set only after a successful creation, so a refused or abandoned one leaves the property as
    // it was. The code is trimmed before the file name is made from it.
    fichero_creado_ = fichero_de_codigo(v.at(CampoCodigo).trimmed());
    return true;
}

}  // namespace tarnex
