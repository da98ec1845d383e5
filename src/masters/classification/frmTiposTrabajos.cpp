/*
 * Builds the shared classification window from descriptor_tipos_trabajos(), with no behaviour
 * added.
 */
#include "masters/classification/frmTiposTrabajos.h"

namespace tarnex {

frmTiposTrabajos::frmTiposTrabajos(QWidget* parent) : VentanaClasificacion(descriptor_tipos_trabajos(), parent) {}

}  // namespace tarnex
