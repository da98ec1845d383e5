#pragma once

// The article families master.

#include "masters/classification/VentanaClasificacion.h"

namespace tarnex {

class frmFamilias : public VentanaClasificacion {
    Q_OBJECT
public:
    explicit frmFamilias(QWidget* parent = nullptr);
};

}  // namespace tarnex
