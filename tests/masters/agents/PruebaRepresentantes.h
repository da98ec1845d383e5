#pragma once

#include "../suppliers/PruebaProveedores.h"

#include <QString>
#include <memory>

namespace tarnex {
class frmRepresentantes;
}

namespace tarnex::pruebas {

// The suppliers fixture's company, user and test totals engine, with the agents window
// registered and a commission engine: a document's commission is its test total times its
// header's `Comision` percent.
class PruebaRepresentantes : public PruebaProveedores {
protected:
    void SetUp() override;
    void TearDown() override;

    void inserta_representante(qint32 codigo, const QString& nombre);
    frmRepresentantes& abre_representantes();
    void pulsa_en(int tecla, Qt::KeyboardModifiers m = Qt::NoModifier);

    std::unique_ptr<frmRepresentantes> rep;
};

}  // namespace tarnex::pruebas
