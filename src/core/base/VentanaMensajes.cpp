/*
 * Scopes swap one shared window pointer and put the former back, so they must end in reverse
 * order.
 */
#include "core/base/VentanaMensajes.h"

#include <QPointer>

namespace tarnex {

namespace {

QPointer<QObject>& duena() {
    // Reads as null once the window is destroyed.
    static QPointer<QObject> v;
    return v;
}

}  // namespace

VentanaDeMensajes::VentanaDeMensajes(QObject* ventana) : anterior_(duena().data()) { duena() = ventana; }

VentanaDeMensajes::~VentanaDeMensajes() { duena() = anterior_; }

QObject* ventana_de_mensajes() { return duena().data(); }

}  // namespace tarnex
