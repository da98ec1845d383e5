#include "masters/tesoreria/frmCajas.h"

#include "core/text/Formato.h"
#include "core/widgets/CamposTexto.h"
#include "masters/tesoreria/LogicaTesoreria.h"
#include "ui_frmCajas.h"

namespace tarnex {

namespace {
const QStringList Campos = {QStringLiteral("Codigo"), QStringLiteral("Nombre"), QStringLiteral("Ubicacion"),
                            QStringLiteral("Observaciones")};
}

frmCajas::frmCajas(QWidget* parent) : VentanaTesoreria(entidad_cajas(), parent), ui(new Ui::frmCajas) {
    ui->setupUi(this);
    setObjectName(QStringLiteral("frmCajas"));
    prepara(ui->capaVentana, ui->lvLista, QStringLiteral("Nombre"), ui->tabFichero, {0});
}

frmCajas::~frmCajas() { delete ui; }

void frmCajas::muestra_campos(const QVariantMap& fila) {
    mostrando_ = true;
    for (int i = 0; i < Campos.size(); ++i) pon_texto(i, formatea(fila.value(Campos[i])));
    mostrando_ = false;
}

QVariantMap frmCajas::lee_campos() const {
    return {{Campos[0], a_largo(texto(0))},
            {Campos[1], texto(1)},
            {Campos[2], texto(2)},
            {Campos[3], texto(3)}};
}

bool frmCajas::comprueba_obligatorios(bool) {
    if (creando() && campo_obligatorio(campo(0), etiqueta(0), windowTitle())) return false;
    return !campo_obligatorio(campo(1), etiqueta(1), windowTitle());
}

}  // namespace tarnex
