#pragma once

// The users database "USUARIOS.MDB": its one table [Usuarios], the 39 rights, the first start
// and the user action log of the open company.

#include "core/data/Definiciones.h"

#include <QString>
#include <QStringList>
#include <vector>

namespace tarnex {

// One right: its column ("C11"), the index of its box in the rights grid, and the grid's row
// (area) and column (action, 1 to 4).
struct Derecho {
    const char* codigo;
    int indice;
    const char* area;
    int accion;  // 1 "Acceso y Consulta", 2 "Añadir", 3 "Modificar", 4 "Eliminar"
};

// The 39 rights in the grid's order.
const std::vector<Derecho>& derechos();
QStringList codigos_derechos();
// The areas of the grid, in order, and the captions of its four columns.
QStringList areas_derechos();
QStringList acciones_derechos();

// The definition of [Usuarios]: Usuario Text(20) key (letter case ignored), Contraseña
// Text(255), Nombre Text(50), the 39 rights, the mail account and the signature.
DefTabla tabla_usuarios();

// The most users the program keeps.
inline constexpr int MaximoUsuarios = 10;

// The administrator, which cannot be deleted.
inline const char* const UsuarioSupervisor = "Supervisor";

// The users database is ready: when the file is missing (a first start) or holds no user, it is
// made with "Supervisor" holding every right, after its password has been asked twice. False when
// the person gave up or the file could not be made (its message shown); nothing is left behind.
bool prepara_base_usuarios();

// A user with that code exists (letter case ignored). Failures count as absent.
bool existe_en_usuarios(const QString& usuario);

// The code as stored ("supervisor" typed gives "Supervisor"), or empty when there is none.
QString usuario_guardado(const QString& usuario);

// Appends one row to the user action log [LogControlModificaciones] of the open company, made
// when missing. Nothing for an empty user or while no company is open; failures are passed over.
void RegistrarLogUsuario(const QString& usuario, const QString& evento, const QString& accion,
                         const QString& observaciones);

// The main window's caption: program name, " Gestión", ". Usuario: " user, and the open
// company's code and name when a company is open.
QString titulo_principal();
// Sets it on the main window.
void pon_titulo_principal();

}  // namespace tarnex
