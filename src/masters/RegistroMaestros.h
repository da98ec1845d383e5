#pragma once

namespace tarnex {

// Registers the windows of the masters area by name (articles and their lots, clients, suppliers, agents).
// Called once at start-up.
void registra_ventanas_maestros();

// Each window alone, for a program part that needs only that one.
void registra_ventana_clientes();
void registra_ventanas_proveedores();
void registra_ventanas_tesoreria();
void registra_ventana_representantes();
void registra_ventana_obras();
void registra_ventanas_clasificacion();
void registra_ventana_empleados();

}  // namespace tarnex
