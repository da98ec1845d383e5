#include "documents/herramientas/frmActualizarPrecios.h"

#include "core/base/ErrorTarnex.h"
#include "core/base/EstadoPrograma.h"
#include "core/base/Mensajes.h"
#include "core/base/Reloj.h"
#include "core/data/ModBasedatos.h"
#include "core/text/Formato.h"
#include "core/text/MensajesEstandar.h"
#include "core/widgets/CamposTexto.h"
#include "documents/herramientas/ActualizacionCostes.h"
#include "ui_frmActualizarPrecios.h"

#include <QPushButton>
#include <functional>

namespace tarnex {

namespace {

// Runs one command; a failure (its transaction rolled back) shows the standard error message.
bool ejecuta(const std::function<void()>& orden) {
    mensajes().puntero(Puntero::Espera);
    try {
        orden();
    } catch (const ErrorTarnex& e) {
        mensajes().puntero(Puntero::Normal);
        muestra_error(e);
        return false;
    } catch (...) {
        mensajes().puntero(Puntero::Normal);
        muestra_error();
        return false;
    }
    mensajes().puntero(Puntero::Normal);
    return true;
}

bool confirma(const QString& texto) {
    return MsgBox(texto, Botones::AceptarCancelar, Icono::Exclamacion, QStringLiteral("ATENCION")) ==
           Respuesta::Aceptar;
}

}  // namespace

frmActualizarPrecios::frmActualizarPrecios(QWidget* parent) : QWidget(parent), ui(new Ui::frmActualizarPrecios) {
    ui->setupUi(this);
    setObjectName(QStringLiteral("frmActualizarPrecios"));
    const QString dia = hoy().toString(QStringLiteral("dd/MM/yyyy"));
    ui->txtFechaInicial->setText(dia);
    ui->txtFechaFinal->setText(dia);
    connect(ui->Command1, &QPushButton::clicked, this, &frmActualizarPrecios::actualiza_precios);
    connect(ui->cmdActualizarCostes, &QPushButton::clicked, this, &frmActualizarPrecios::actualiza_costes);
    connect(ui->cmdProcesar, &QPushButton::clicked, this, &frmActualizarPrecios::procesar);
    connect(ui->txtFechaInicial, &QLineEdit::editingFinished, this, [this] { comprueba_fecha(ui->txtFechaInicial); });
    connect(ui->txtFechaFinal, &QLineEdit::editingFinished, this, [this] { comprueba_fecha(ui->txtFechaFinal); });
    mensajes().puntero(Puntero::Normal);
}

frmActualizarPrecios::~frmActualizarPrecios() { delete ui; }

void frmActualizarPrecios::actualiza_precios() {
    if (ejecuta([] { actualiza_ultimos_precios(base_datos_empresa()); }))
        MsgBox(QStringLiteral("Los precios han sido actualizados"), Botones::Aceptar, Icono::Ninguno,
               titulo_programa());
}

void frmActualizarPrecios::actualiza_costes() {
    if (!confirma(QStringLiteral("¿Está seguro de que desea sobreescribir el último Coste en todos los Ultimos "
                                 "Precios de Compra de todos los Artículos? Esta operación no podrá deshacerse.")))
        return;
    ejecuta([] { actualiza_costes_ultimo_precio(base_datos_empresa()); });
}

void frmActualizarPrecios::procesar() {
    QDate desde, hasta;
    try {
        desde = a_fecha(ui->txtFechaInicial->text());
        hasta = a_fecha(ui->txtFechaFinal->text());
    } catch (...) {
        // Left invalid: refused just below.
    }
    if (!desde.isValid() || !hasta.isValid()) {
        MsgBox(QStringLiteral("Fecha incorrecta."), Botones::Aceptar, Icono::Exclamacion, windowTitle());
        (desde.isValid() ? ui->txtFechaFinal : ui->txtFechaInicial)->setFocus();
        return;
    }
    if (!confirma(QStringLiteral("¿Está seguro de que desea sobreescribir los costes? Esta operación no podrá "
                                 "deshacerse.")))
        return;
    const bool albaranes = ui->optDocumento0->isChecked();
    const bool ultimo = ui->optCampo0->isChecked();
    if (ejecuta([&] { copia_costes(base_datos_empresa(), albaranes, ultimo, desde, hasta); }))
        MsgBox(QStringLiteral("La copia se ha finalizado correctamente."), Botones::Aceptar, Icono::Informacion,
               QStringLiteral("Proceso finalizado"));
}

}  // namespace tarnex
