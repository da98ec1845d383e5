#pragma once

#include "PruebaClientes.h"
#include "masters/clients/frmClientes.h"

#include <QString>
#include <memory>

namespace tarnex {
class frmArticulos;
}

namespace tarnex::pruebas {

// The clients' company fixture (its tax types the template's: 1 General at 21 %, 2 Reducido at
// 10 %), plus the articles window.
class PruebaArticulos : public PruebaClientes {
protected:
    void SetUp() override;
    void TearDown() override;

    void inserta_articulo(const QString& referencia, const QString& descripcion,
                          double pvp1 = 0, double stock = 0);
    // A new articles window, shown and activated, with the requests given set before it shows.
    frmArticulos& abre_articulos(const QString& propiedad = {}, const QString& valor = {},
                                 const QString& propiedad2 = {}, const QString& valor2 = {});
    void pulsa(int tecla, Qt::KeyboardModifiers m = Qt::NoModifier);
    QVariant valor(const QString& sql, const QVariantList& p = {});

    std::unique_ptr<frmArticulos> art;
};

}  // namespace tarnex::pruebas
