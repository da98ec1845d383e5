#pragma once

#include "../PruebaClientes.h"

#include <QString>
#include <memory>

namespace tarnex {
class frmProveedores;
}

namespace tarnex::pruebas {

// The client fixture's company and user, with the suppliers window registered too.
class PruebaProveedores : public PruebaClientes {
protected:
    void SetUp() override;
    void TearDown() override;

    void inserta_proveedor(qint32 codigo, const QString& nombre, const QString& nif = {});
    // A new suppliers window, shown and activated.
    frmProveedores& abre_proveedores();
    void pulsa(int tecla, Qt::KeyboardModifiers m = Qt::NoModifier);
    qint64 cuenta(const QString& sql);

    std::unique_ptr<frmProveedores> prov;
};

// A totals engine for tests: a document's "Total" is the sum of Cantidad * Precio of its lines,
// a payment's amount its Importe; both read from the company file they are given, formatted
// as the engine formats them. Every stored document counts, for its whole total.
void instala_motor_prueba();

}  // namespace tarnex::pruebas
