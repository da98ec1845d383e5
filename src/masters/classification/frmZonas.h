#pragma once

// The zones master.

#include "masters/classification/VentanaClasificacion.h"

namespace tarnex {

class frmZonas : public VentanaClasificacion {
    Q_OBJECT
public:
    explicit frmZonas(QWidget* parent = nullptr);
};

}  // namespace tarnex
