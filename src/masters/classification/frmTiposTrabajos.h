#pragma once

// The job types master.

#include "masters/classification/VentanaClasificacion.h"

namespace tarnex {

class frmTiposTrabajos : public VentanaClasificacion {
    Q_OBJECT
public:
    explicit frmTiposTrabajos(QWidget* parent = nullptr);
};

}  // namespace tarnex
