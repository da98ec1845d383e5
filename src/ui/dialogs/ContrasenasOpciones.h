#pragma once

// The six option passwords ("Contraseña0" to "Contraseña5" of "Opciones"): what the window
// loads, which pair does not match, and what it stores when it closes. A password is stored as
// a salted digest; a level left untouched keeps its stored value as it is, clear text included.

#include <QString>
#include <array>

namespace tarnex::contrasenas {

constexpr int Niveles = 6;

struct Nivel {
    bool marcado = false;    // the level has a password
    bool intacto = true;     // neither field nor the box was changed by the user
    QString clave, confirmacion;
};

// The setting of a level.
QString clave_ajuste(int nivel);

// What the two fields of a set level show: it stands for the stored value, which is never shown.
QString marcador();

// The levels as stored: a level with a value is ticked and untouched, its fields showing the
// placeholder; an empty one is unticked with empty fields.
std::array<Nivel, Niveles> carga();

// The first level (0 to 5) whose two fields differ, or -1.
int primer_desacuerdo(const std::array<Nivel, Niveles>& niveles);

// Stores every level the user changed: ticked, the digest of its password (or empty when the
// field is empty); unticked, empty. Untouched levels are not written at all.
void guarda(const std::array<Nivel, Niveles>& niveles);

// The message for a pair that does not match.
QString MensajeNoCoincide();

}  // namespace tarnex::contrasenas
