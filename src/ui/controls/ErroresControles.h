#pragma once

#include "core/base/ErrorTarnex.h"

#include <QString>

namespace tarnex {

// Numbers of the errors that the window controls raise to the window that carries them.
namespace errores_controles {
constexpr long SubindiceFueraIntervalo = 9;   // a ribbon table is full
constexpr long ObjetoNoEstablecido = 91;      // no picture list given
constexpr long RecursoNoEncontrado = 326;     // a theme picture that the set lacks
constexpr long ElementoNoExiste = 340;        // a tab position with no tab
constexpr long ImagenNoValida = 481;          // picture data that no loader reads
constexpr long IndiceFueraLimites = 35600;    // a picture list index outside the list
}  // namespace errores_controles

// An error that also says where it was raised, as the ribbon's picture loading reports it.
class ErrorConOrigen : public ErrorTarnex {
public:
    ErrorConOrigen(long numero, const QString& descripcion, const QString& origen)
        : ErrorTarnex(numero, descripcion), origen_(origen) {}
    const QString& origen() const { return origen_; }

private:
    QString origen_;
};

}  // namespace tarnex
