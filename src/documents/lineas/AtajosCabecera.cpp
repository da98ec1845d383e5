/*
 * Opens the record window for a code typed in a header, after checking that the record exists.
 * False means nothing was attempted and the caller's look-up should go on.
 */
#include "documents/lineas/AtajosCabecera.h"

#include "core/base/Mensajes.h"
#include "core/data/BusquedasClave.h"
#include "core/text/Formato.h"
#include "core/text/MensajesEstandar.h"
#include "core/widgets/RegistroVentanas.h"
#include "core/widgets/RutinasVentanas.h"

#include <QWidget>

namespace tarnex {

namespace {

bool abre(const QString& tabla, const QVariant& clave, const QString& ventana, const QString& codigo) {
    if (codigo.trimmed().isEmpty() || !existe_registro(tabla, clave)) return false;
    try {
        mensajes().puntero(Puntero::Espera);
        QWidget* w = crea_ventana_o_avisa(ventana);
        if (!w) return true;
        fija_propiedad(w, QStringLiteral("CodigoBusqueda"), codigo);
        muestra_ventana(w, false);
    } catch (...) {
        // Still answers true after an error: the user has been told, and a look-up on top would
        // only confuse.
        muestra_error();
    }
    mensajes().puntero(Puntero::Normal);
    return true;
}

}  // namespace

bool abrir_obra(const QString& codigo) {
    return abre(QStringLiteral("Obras"), codigo, QStringLiteral("frmObras"), codigo);
}

bool abrir_cliente(const QString& codigo) {
    // The client key is looked up as a number, while the window receives the text typed.
    return abre(QStringLiteral("Clientes"), a_largo(codigo), QStringLiteral("frmClientes"), codigo);
}

}  // namespace tarnex
