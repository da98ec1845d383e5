/*
 * Moves the option passwords between the settings and the window's pairs of fields. The caller
 * edits what carga returns, clears `intacto` on a changed level, and can check the pairs with
 * primer_desacuerdo before guarda, which does not compare them itself.
 */
#include "ui/dialogs/ContrasenasOpciones.h"

#include "core/codec/ClaveSegura.h"
#include "core/config/Configuracion.h"

namespace tarnex::contrasenas {

namespace {

QString Seccion() { return QStringLiteral("Opciones"); }

}  // namespace

QString clave_ajuste(int nivel) {
    return QStringLiteral("Contraseña%1").arg(nivel);
}

QString marcador() {
    return QStringLiteral("**********");
}

std::array<Nivel, Niveles> carga() {
    std::array<Nivel, Niveles> r;
    for (int k = 0; k < Niveles; ++k) {
        Nivel& n = r[static_cast<std::size_t>(k)];
        n.marcado = !GetSetting(Seccion(), clave_ajuste(k)).isEmpty();
        // Both fields get the same placeholder, so an untouched level counts as matching.
        if (n.marcado) n.clave = n.confirmacion = marcador();
    }
    return r;
}

int primer_desacuerdo(const std::array<Nivel, Niveles>& niveles) {
    for (int k = 0; k < Niveles; ++k) {
        const Nivel& n = niveles[static_cast<std::size_t>(k)];
        if (n.clave != n.confirmacion) return k;
    }
    return -1;
}

void guarda(const std::array<Nivel, Niveles>& niveles) {
    for (int k = 0; k < Niveles; ++k) {
        const Nivel& n = niveles[static_cast<std::size_t>(k)];
        // Without this skip the placeholder itself would be digested over the stored password.
        if (n.intacto) continue;
        QString valor;
        // Otherwise `valor` stays empty, which carga reads back as an unticked level.
        if (n.marcado && !n.clave.isEmpty()) valor = cifra_clave(n.clave);
        SaveSetting(Seccion(), clave_ajuste(k), valor);
    }
}

QString MensajeNoCoincide() {
    return QStringLiteral("La contraseña no coincide. Vuelva a introducirlas.");
}

}  // namespace tarnex::contrasenas
