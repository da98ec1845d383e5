#include "ui/controls/RecursosControles.h"

#include <QtGlobal>

// The resource initialiser must be called from outside any namespace.
static void inicia_recursos_globales() { Q_INIT_RESOURCE(controles); }

namespace tarnex {

void inicia_recursos_controles() {
    static const bool hecho = [] {
        inicia_recursos_globales();
        return true;
    }();
    (void)hecho;
}

}  // namespace tarnex
