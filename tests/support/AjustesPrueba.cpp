/*
 * Each function here applies a program-wide setting at once and hands back a Restaurador whose
 * action sets the program's default again. The guards do not remember the value they found. Two
 * live guards on one setting therefore do not nest: when the inner one goes, the default returns
 * although the outer one still lives.
 */
#include "AjustesPrueba.h"

#include "core/base/Mensajes.h"
#include "core/base/Reloj.h"
#include "core/data/BaseDatos.h"
#include "core/platform/modRutinasAPI.h"
#include "core/text/MensajesEstandar.h"

namespace tarnex::pruebas {

namespace {
// The data layer's own wait, as every connection starts with it.
constexpr int EsperaBloqueoNormal = 5000;
}  // namespace

Restaurador espera_bloqueo(int milisegundos) {
    fija_espera_bloqueo(milisegundos);
    // The 5000 ms is written down here, not read back, so it has to follow the data layer's
    // starting wait.
    return Restaurador([] { fija_espera_bloqueo(EsperaBloqueoNormal); });
}

Restaurador reloj_fijo(const QDateTime& momento) {
    fija_reloj(momento);
    return Restaurador([] { fija_reloj({}); });
}

Restaurador interfaz_mensajes(InterfazMensajes* interfaz) {
    fija_interfaz_mensajes(interfaz);
    return Restaurador([] { fija_interfaz_mensajes(nullptr); });
}

Restaurador lista_impresoras(std::function<QStringList()> lista) {
    fija_lista_impresoras(std::move(lista));
    return Restaurador([] { fija_lista_impresoras({}); });
}

Restaurador apertura_escritorio(std::function<bool(const QUrl&)> abre) {
    fija_apertura_escritorio(std::move(abre));
    return Restaurador([] { fija_apertura_escritorio({}); });
}

Restaurador dialogo_carpeta(DialogoCarpeta dialogo) {
    fija_dialogo_carpeta(std::move(dialogo));
    return Restaurador([] { fija_dialogo_carpeta({}); });
}

Restaurador dialogo_abrir_fichero(DialogoAbrirFichero dialogo) {
    fija_dialogo_abrir_fichero(std::move(dialogo));
    return Restaurador([] { fija_dialogo_abrir_fichero({}); });
}

}  // namespace tarnex::pruebas
