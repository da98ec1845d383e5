/*
 * Builds the shared classification window from descriptor_zonas(), with no behaviour added.
 */
#include "masters/classification/frmZonas.h"

namespace tarnex {

frmZonas::frmZonas(QWidget* parent) : VentanaClasificacion(descriptor_zonas(), parent) {}

}  // namespace tarnex
