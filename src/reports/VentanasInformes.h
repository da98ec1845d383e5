#pragma once

namespace tarnex {

// Registers the windows of the listings and reports.
void registra_ventanas_informes();

}  // namespace tarnex
