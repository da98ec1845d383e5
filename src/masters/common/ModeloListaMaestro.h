#pragma once

// The record list of the master windows: the paged list of the controls, under the masters' name.

#include "ui/controls/ModeloListaPaginada.h"

namespace tarnex {

using OrigenListaMaestro = OrigenListaPaginada;

class ModeloListaMaestro : public ModeloListaPaginada {
public:
    using ModeloListaPaginada::ModeloListaPaginada;
};

}  // namespace tarnex
