/*
 * Builds the shared classification window from descriptor_familias(), with no behaviour added.
 */
#include "masters/classification/frmFamilias.h"

namespace tarnex {

frmFamilias::frmFamilias(QWidget* parent) : VentanaClasificacion(descriptor_familias(), parent) {}

}  // namespace tarnex
