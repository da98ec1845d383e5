#include "printing/seleccion/frmImprimirFicheros.h"

#include "core/base/EstadoPrograma.h"
#include "core/text/MensajesEstandar.h"
#include "core/widgets/RegistroVentanas.h"
#include "core/widgets/RutinasVentanas.h"

#include <QPushButton>

namespace tarnex::seleccion {

frmImprimirFicheros::frmImprimirFicheros(QWidget* padre) : VentanaSeleccion(padre) {
    setObjectName(QStringLiteral("frmImprimirFicheros"));
    btnImprimir = boton_salida(QStringLiteral("btnImprimir"), QStringLiteral("&Imprimir"));
    btnVer = boton_salida(QStringLiteral("btnVer"), QStringLiteral(" &Vista  Previa"));
    btnPDF = boton_salida(QStringLiteral("btnPDF"), QStringLiteral("   Crear   &PDF"));
    btnCorreo = boton_salida(QStringLiteral("btnCorreo"), QStringLiteral("&E-Mail"));
    // The card outputs come with the card engines; until then each says it is not available.
    for (QPushButton* b : {btnImprimir, btnVer, btnPDF, btnCorreo})
        connect(b, &QPushButton::clicked, this, [this] {
            if (formato_elegido()) muestra_ventana_no_disponible();
        });
    connect(btnFormato, &QPushButton::clicked, this, [this] { editar_formato(); });
    resize(860, 460);
}

void frmImprimirFicheros::carga() {
    aplica_rotulos(rotulos_fichas(tabla_));
    carga_formatos(formatos_de(tabla_, false));
    carga_campos(tabla_);
    const bool articulos = tabla_ == QLatin1String("Articulos");
    modelo()->fija_columnas(columnas_fichas(tabla_), {});
    ajusta_columnas(articulos ? QList<int>{1200, 2200} : QList<int>{950, 2450});
    actualiza_lista();
}

void frmImprimirFicheros::actualiza_lista() {
    const Criterios c = criterios();
    refresca(QStringLiteral("Actualizando lista de ") + tabla_,
             [&] { modelo()->fija_filas(filas_fichas(tabla_, codigo_, c)); });
}

void frmImprimirFicheros::editar_formato() {
    abre_disenador_formato(QStringLiteral("frmFormatosFicheros"));
}

}  // namespace tarnex::seleccion
