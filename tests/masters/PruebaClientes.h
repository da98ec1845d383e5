#pragma once

#include "PruebaTarnex.h"

#include <QString>
#include <memory>

namespace tarnex {
class frmClientes;
}

namespace tarnex::pruebas {

// A company made from the program's own template ("01.MDB", open), user PEPE with every right,
// the windows of the lower areas registered.
class PruebaClientes : public PruebaTarnex {
protected:
    void SetUp() override;
    void TearDown() override;

    void inserta_cliente(qint32 codigo, const QString& nombre, const QString& nif = {},
                         bool inactivo = false);
    // A new client window, shown and activated.
    frmClientes& abre_ventana();
    // The lines of the activity log.
    QStringList log() const;
    void derechos(const QStringList& lista);
    void teclea(int tecla, Qt::KeyboardModifiers m = Qt::NoModifier);

    std::unique_ptr<frmClientes> ventana;
};

}  // namespace tarnex::pruebas
