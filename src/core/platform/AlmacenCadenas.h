#pragma once

// The other company files of a folder, walked one after another (the sender's look at the records
// of a chain that other files of the issuer hold).

#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

namespace tarnex {

class BaseDatos;

// The other company files of the folder of the company file `empresa` (its «*.MDB»), each opened
// read-only in turn for `cada` (which returns false to stop). A file that cannot be opened or read
// now (damaged, no company's, being replaced) is left out of the walk and named in the list
// returned; an exception out of `cada` counts as such a file.
QStringList recorre_otras_empresas(const QString& empresa, const std::function<bool(const QString& ruta, BaseDatos& bd)>& cada);

// Whether `e` says that SQLite could not read the file (damaged, not a database).
bool almacen_danado(const std::exception& e);

}  // namespace tarnex
