#pragma once

// Another program run to its end, as the tests run the independent readers and checkers.

#include <QByteArray>
#include <QString>
#include <QStringList>

namespace tarnex::pruebas {

// Runs a program; its exit code and output (stdout and stderr).
struct Salida {
    int codigo = -1;
    QString texto;
};
Salida ejecuta(const QString& programa, const QStringList& argumentos, const QByteArray& entrada = {});

}  // namespace tarnex::pruebas
