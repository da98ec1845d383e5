/*
 * Helpers shared by the import windows: they paint controls, run a window's first showing and fill
 * its identity labels.
 */
#include "exchange/importaciones/VentanasImportacion.h"

#include "core/base/EstadoPrograma.h"
#include "core/base/Mensajes.h"
#include "core/data/BaseDatos.h"
#include "core/text/MensajesEstandar.h"
#include "core/widgets/ColoresFondo.h"
#include "core/widgets/Impresora.h"
#include "core/widgets/RutinasVentanas.h"
#include "exchange/importaciones/ImportacionDatos.h"

#include <QLabel>

#include <QWidget>

namespace tarnex {

void pinta_fondo(QWidget* control, QPalette::ColorRole papel, qint32 color) {
    pon_fondo(control, papel, color_rgb(color), true);
}

void primera_carga(QWidget* ventana, bool centrar, const std::function<void()>& inicializa) {
    try {
        inicializa();
        // Reached only when the set-up succeeded: an exception from `inicializa` jumps to the
        // handler, while centring and the pointer reset after it run in both cases.
        if (!estado().BaseDatosEmpresa && !estado().FicheroEmpresa.isEmpty())
            estado().BaseDatosEmpresa = BaseDatos::abre(estado().FicheroEmpresa);
    } catch (const std::exception& e) {
        mensajes().puntero(Puntero::Normal);
        muestra_error(e);
    }
    if (centrar) centra_formulario(ventana, true);
    mensajes().puntero(Puntero::Normal);
}

void muestra_identidad(QLabel* const* etiquetas, int cuantas, const QString& origen, bool formatos) {
    const QStringList v = identidad_origen(origen, formatos);
    // value() gives an empty string past the end of the list, so a label with no matching entry is
    // cleared.
    for (int i = 0; i < cuantas; ++i) etiquetas[i]->setText(v.value(i));
}

}  // namespace tarnex
