/*
 * Converts the label sheet layout between its settings section and the texts shown in the window.
 * Measures and styles are matched to their keys by index in two shared tables, so the order of
 * those tables and of the fields here must agree.
 */
#include "ui/dialogs/options/OpcionesEtiquetas.h"

#include "core/config/Configuracion.h"
#include "core/text/Formato.h"
#include "ui/dialogs/options/ClavesOpciones.h"

namespace tarnex::opciones {

ValoresEtiquetas carga_etiquetas() {
    ValoresEtiquetas v;
    const auto& medidas = medidas_etiquetas();
    for (std::size_t i = 0; i < medidas.size(); ++i) {
        const QString guardado = GetSetting(SeccionEtiquetas, QString::fromUtf8(medidas[i].clave));
        // The default is only shown, not stored; it reaches the settings when guarda_etiquetas
        // runs.
        v.medidas[i] = guardado.isEmpty() ? formatea(medidas[i].defecto) : guardado;
    }
    v.fuente = GetSetting(SeccionEtiquetas, EtiNombreFuente);
    if (v.fuente.isEmpty()) v.fuente = FuenteEtiquetasDefecto;
    const auto& estilos = estilos_etiquetas();
    // Only the exact stored yes counts, so a style never saved loads as off.
    v.negrita = GetSetting(SeccionEtiquetas, QString::fromUtf8(estilos[0])) == Si;
    v.cursiva = GetSetting(SeccionEtiquetas, QString::fromUtf8(estilos[1])) == Si;
    v.subrayado = GetSetting(SeccionEtiquetas, QString::fromUtf8(estilos[2])) == Si;
    return v;
}

void guarda_etiquetas(const ValoresEtiquetas& v) {
    const auto& medidas = medidas_etiquetas();
    // Stops before index 14, the font size, which is written on its own after the font name.
    for (std::size_t i = 0; i < 14; ++i)
        SaveSetting(SeccionEtiquetas, QString::fromUtf8(medidas[i].clave), v.medidas[i]);
    SaveSetting(SeccionEtiquetas, EtiNombreFuente, v.fuente);
    SaveSetting(SeccionEtiquetas, QString::fromUtf8(medidas[14].clave), v.medidas[14]);
    const auto& estilos = estilos_etiquetas();
    SaveSetting(SeccionEtiquetas, QString::fromUtf8(estilos[0]), v.negrita ? Si : No);
    SaveSetting(SeccionEtiquetas, QString::fromUtf8(estilos[1]), v.cursiva ? Si : No);
    SaveSetting(SeccionEtiquetas, QString::fromUtf8(estilos[2]), v.subrayado ? Si : No);
}

QString reescribe_medida(const QString& texto) {
    // Returned before the conversion, so a cleared box does not turn into a number.
    if (texto.isEmpty()) return texto;
    return formatea(a_simple(texto));
}

QStringList fuentes_etiquetas(const QStringList& fuentes_pantalla) {
    QStringList r = fuentes_pantalla;
    if (!r.contains(FuenteEtiquetasDefecto)) r.prepend(FuenteEtiquetasDefecto);
    return r;
}

}  // namespace tarnex::opciones
