#pragma once

// Settings snapshots: the user's options saved under a name in the folder "cnfg" of the program
// folder (name + ".reg"), listed, loaded back and deleted. A snapshot is a text file of the
// program's own (JSON) holding the sections "Opciones", "OpcionesTPV", "Etiquetas" and
// "Empresa"; it never carries the secret settings, encrypted values or the installation
// settings, and loading one takes only what it may carry.

#include <QMap>
#include <QString>
#include <QStringList>

namespace tarnex::opciones {

// Section -> key -> value.
using Instantanea = QMap<QString, QMap<QString, QString>>;

QString carpeta_instantaneas();
// The snapshot files of the folder ("2026-06-15.reg"), by name.
QStringList lista_instantaneas();

// A name that stays a file of the folder: not empty, no "/", "\", "..", nor a character that no
// file name may hold.
bool nombre_instantanea_valido(const QString& nombre);
QString ruta_instantanea(const QString& nombre);

// What a snapshot of the current settings holds.
Instantanea instantanea_actual();
// Writes the current settings under `nombre` (replacing a file of that name) and returns the
// file's path. Throws ErrorTarnex for a name that is not valid or a file that cannot be written;
// nothing is left half written.
QString guarda_instantanea(const QString& nombre);

// Reads a snapshot file. Throws ErrorTarnex when it cannot be read or is not a snapshot.
Instantanea lee_instantanea(const QString& fichero);
// Puts the snapshot's options in place of the current ones; the secret settings, the
// installation settings and sections the snapshot may not carry stay as they are.
void aplica_instantanea(const Instantanea& i);

// Sections a snapshot carries.
const QStringList& secciones_instantanea();
// Whether (section, key) may be saved into or loaded from a snapshot.
bool clave_de_instantanea(const QString& seccion, const QString& clave);

}  // namespace tarnex::opciones
