/*
 * Launches three rewrites of stored prices and costs, all through the same path: any question or
 * check comes first on the interface thread, then a lambda goes to `ejecuta`, which runs it in the
 * background and reports failure or cancellation itself. The button slots therefore look at its
 * answer only to announce success. Whatever a run needs from the widgets is read before it starts.
 */
#include "documents/herramientas/frmActualizarPrecios.h"

#include "core/base/ErrorTarnex.h"
#include "core/base/EstadoPrograma.h"
#include "core/base/Mensajes.h"
#include "core/base/Reloj.h"
#include "core/data/ModBasedatos.h"
#include "core/text/Formato.h"
#include "core/text/MensajesEstandar.h"
#include "core/widgets/CamposTexto.h"
#include "core/widgets/EjecucionFondo.h"
#include "documents/herramientas/ActualizacionCostes.h"
#include "ui_frmActualizarPrecios.h"

#include <QPushButton>
#include <functional>

namespace tarnex {

namespace {

// Runs one command off the interface, on the run's own connection, under the progress panel.
// A failure (its transaction rolled back) shows the standard error message; «Cancelar» (or
// Escape) stops it at a whole step, rolls it back and says `detenida`. True when it ran to its end.
bool ejecuta(QWidget* ventana, const QString& texto, const QString& detenida,
             const std::function<void(BaseDatos&, Avance&)>& orden) {
    bool completa = false;
    try {
        OpcionesEjecucion o;
        o.escribe = true;
        o.texto = texto;
        // `base_datos_empresa()` is called inside the lambda so that it is resolved on the run's
        // side; called out here, it would hand the interface's connection to the background work.
        completa = ejecuta_en_fondo(ventana, [&](Avance& avance) { orden(base_datos_empresa(), avance); }, o);
    } catch (const ErrorTarnex& e) {
        muestra_error(e);
        return false;
    } catch (...) {
        muestra_error();
        return false;
    }
    // A run that threw has already returned above, so false here means it was stopped, and the
    // user gets one message, not two.
    if (!completa)
        MsgBox(mensaje_cancelado(detenida), Botones::Aceptar, Icono::Informacion, ventana->windowTitle());
    return completa;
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
    // Both ends start at today, so an untouched form covers a single day.
    ui->txtFechaInicial->setText(dia);
    ui->txtFechaFinal->setText(dia);
    connect(ui->Command1, &QPushButton::clicked, this, &frmActualizarPrecios::actualiza_precios);
    connect(ui->cmdActualizarCostes, &QPushButton::clicked, this, &frmActualizarPrecios::actualiza_costes);
    connect(ui->cmdProcesar, &QPushButton::clicked, this, &frmActualizarPrecios::procesar);
    connect(ui->txtFechaInicial, &QLineEdit::editingFinished, this, [this] { comprueba_fecha(ui->txtFechaInicial); });
    connect(ui->txtFechaFinal, &QLineEdit::editingFinished, this, [this] { comprueba_fecha(ui->txtFechaFinal); });
    mensajes().puntero(Puntero::Normal);
}

// Defined here, where the generated `Ui` class is complete; the header only forward-declares it,
// and `unique_ptr` cannot delete an incomplete type.
frmActualizarPrecios::~frmActualizarPrecios() = default;

void frmActualizarPrecios::actualiza_precios() {
    if (ejecuta(this, QStringLiteral("Actualizando los precios de compra ..."),
                QStringLiteral("No se ha actualizado ningún precio."),
                [](BaseDatos& bd, Avance& a) { actualiza_ultimos_precios(bd, &a); }))
        MsgBox(QStringLiteral("Los precios han sido actualizados"), Botones::Aceptar, Icono::Ninguno,
               titulo_programa());
}

void frmActualizarPrecios::actualiza_costes() {
    if (!confirma(QStringLiteral("¿Está seguro de que desea sobreescribir el último Coste en todos los Ultimos "
                                 "Precios de Compra de todos los Artículos? Esta operación no podrá deshacerse.")))
        return;
    // The result is not needed: `ejecuta` has already told of a failure or a stop, and a finished
    // run ends without a message.
    ejecuta(this, QStringLiteral("Actualizando los últimos precios de compra ..."),
            QStringLiteral("No se ha actualizado ningún precio."),
            [](BaseDatos& bd, Avance& a) { actualiza_costes_ultimo_precio(bd, &a); });
}

void frmActualizarPrecios::procesar() {
    QDate desde, hasta;
    try {
        desde = a_fecha(ui->txtFechaInicial->text());
        hasta = a_fecha(ui->txtFechaFinal->text());
    } catch (...) {
        // Left invalid: refused just below.
    }
    // A conversion that throws leaves its own date and any later one null. With a good first date
    // and an unreadable second, `desde` is valid and the focus goes to the final date; if the
    // first fails, the focus goes to the initial one, whatever the second holds.
    if (!desde.isValid() || !hasta.isValid()) {
        MsgBox(QStringLiteral("Fecha incorrecta."), Botones::Aceptar, Icono::Exclamacion, windowTitle());
        (desde.isValid() ? ui->txtFechaFinal : ui->txtFechaInicial)->setFocus();
        return;
    }
    if (!confirma(QStringLiteral("¿Está seguro de que desea sobreescribir los costes? Esta operación no podrá "
                                 "deshacerse.")))
        return;
    // The options are copied to plain values now because widgets may only be used from the
    // interface thread, and the lambda below runs off it.
    const bool albaranes = ui->optDocumento0->isChecked();
    const bool ultimo = ui->optCampo0->isChecked();
    if (ejecuta(this, QStringLiteral("Copiando los costes ..."), QStringLiteral("No se ha copiado ningún coste."),
                [&](BaseDatos& bd, Avance& a) { copia_costes(bd, albaranes, ultimo, desde, hasta, &a); }))
        MsgBox(QStringLiteral("La copia se ha finalizado correctamente."), Botones::Aceptar, Icono::Informacion,
               QStringLiteral("Proceso finalizado"));
}

}  // namespace tarnex
