#pragma once

// What the phone book decides, without widgets: the twelve letter tabs, a tab's entries read and
// stored whole in one transaction, long names spread over rows, and the copies from the masters
// and from the old agenda file.

#include "core/data/BaseDatos.h"

#include <QString>
#include <QStringList>
#include <QVector>
#include <array>
#include <functional>

namespace tarnex {

inline constexpr int PestanasTelefonos = 12;
inline constexpr int LargoNombreTelefono = 40;

// " &A-B " ... " &Y-Z ", blanks and access keys included.
const std::array<QString, PestanasTelefonos>& rotulos_pestanas_telefonos();
// The caption without its blanks and "&": "A-B", "M-N-Ñ", "G-H".
QString letras_pestana(int pestana);
// The tab the copies put a name on, by its initial; 0 for anything not in the table.
int pestana_de_nombre(const QString& nombre);

// One entry: Nombre, Telefono 1, Telefono 2, Fax, E-Mail.
using FilaTelefono = std::array<QString, 5>;

// A tab's entries in `Linea` order, on rows 1..n whatever their numbers. Errors reach the caller.
QVector<FilaTelefono> lee_pestana(BaseDatos& bd, int pestana);
// Replaces a tab's stored entries by `filas` (numbered 1..n, blank rows included), values cut to
// the widths of the table, in one transaction. Errors reach the caller, leaving the tab as it was.
void guarda_pestana(BaseDatos& bd, int pestana, const QVector<FilaTelefono>& filas);

// A typed name cut into rows of at most 40 characters, each ending at the last blank of its
// first 40 (the blank kept); a piece with no blank there is cut at 40.
QStringList trocea_nombre(const QString& nombre);

// The rows of a master table ("Clientes", "Proveedores", "Empleados", "Representantes") in name
// order, each with the tab its name goes to; with `solo_nuevas`, names already stored on any tab
// (letter case ignored) are left out. Errors reach the caller.
struct CopiaTelefono {
    int pestana = 0;
    FilaTelefono fila;
};
QVector<CopiaTelefono> telefonos_de_maestro(BaseDatos& bd, const QString& tabla, bool solo_nuevas);

// The old agenda file's phone book appended to the stored tabs, and the marker "Telefonos340",
// in one transaction. False, and no marker, when there is no such file; a file that is not a
// database of this program counts as absent (one LOG line). Errors reach the caller.
inline constexpr const char* MarcaTelefonosAntiguos = "Telefonos340";
bool importa_telefonos_antiguos(BaseDatos& bd, const QString& fichero_antiguo);

}  // namespace tarnex
