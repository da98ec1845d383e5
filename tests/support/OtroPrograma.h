#pragma once

// Another program on a company file: python3's own sqlite3, as a second running copy would be.

#include <QByteArray>
#include <QProcess>
#include <QString>

namespace tarnex::pruebas {

// Whether another program may take the file's write lock at once: "escribe" when it may,
// "espera" while this program keeps it out.
QByteArray otro_programa_escribe(const QString& fichero);
// Whether another program may commit a row into [Clientes] at once (its code, `codigo`): "guarda"
// when it may (and did), "espera" while this program keeps it out, a read lock enough.
QByteArray otro_programa_guarda(const QString& fichero, int codigo);
// Starts another program that commits a row into [Clientes] (its code, `codigo`), waiting for the
// file as a colleague's save does (a minute at most): it prints "intenta" before it asks for the
// lock, then "guarda" once committed, or "espera" when it never got the file. Returns once it
// printed "intenta"; `p` is then running.
void otro_programa_guarda_cuando_pueda(QProcess& p, const QString& fichero, int codigo);

}  // namespace tarnex::pruebas
