#include "masters/classification/VentanaClasificacion.h"

#include "core/text/Formato.h"
#include "core/widgets/CamposTexto.h"
#include "ui_frmClasificacion.h"

#include <QLineEdit>

namespace tarnex {

namespace {

const QString Codigo = QStringLiteral("Codigo");
const QString Nombre = QStringLiteral("Nombre");
const QString Observaciones = QStringLiteral("Observaciones");

}  // namespace

VentanaClasificacion::VentanaClasificacion(DescriptorClasificacion d, QWidget* parent)
    : VentanaTesoreria(d.entidad, parent), descriptor_(std::move(d)), ui(new Ui::frmClasificacion) {
    ui->setupUi(this);
    setObjectName(descriptor_.ventana);
    setWindowTitle(descriptor_.titulo);
    ui->bdCampo0->setMaxLength(descriptor_.entidad.ancho_codigo);
    prepara_campos(ui->capaVentana, ui->tabFichero, {0}, descriptor_.duplicar);
    usa_lista_lateral(ui->lvLista, Nombre);
    carga();
}

VentanaClasificacion::~VentanaClasificacion() { delete ui; }

void VentanaClasificacion::muestra_campos(const QVariantMap& fila) {
    mostrando_ = true;
    pon_texto(0, formatea(fila.value(Codigo)));
    pon_texto(1, formatea(fila.value(Nombre)));
    pon_texto(3, formatea(fila.value(Observaciones)));
    mostrando_ = false;
}

QVariantMap VentanaClasificacion::lee_campos() const {
    return {{Codigo, a_largo(texto(0))}, {Nombre, texto(1)}, {Observaciones, texto(3)}};
}

bool VentanaClasificacion::comprueba_obligatorios(bool) {
    if (creando() && campo_obligatorio(campo(0), etiqueta(0), windowTitle())) return false;
    return !campo_obligatorio(campo(1), etiqueta(1), windowTitle());
}

}  // namespace tarnex
