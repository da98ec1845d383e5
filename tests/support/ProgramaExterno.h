#pragma once

// Another program run to its end, as the tests run the independent readers and checkers; and a
// second workstation's program, followed by the lines it writes as it goes.

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <functional>
#include <gtest/gtest.h>

class QProcess;

namespace tarnex::pruebas {

// Runs a program; its exit code and output (stdout and stderr).
struct Salida {
    int codigo = -1;
    QString texto;
};
Salida ejecuta(const QString& programa, const QStringList& argumentos, const QByteArray& entrada = {});

// Reads the lines of a started program until one of `paradas` (where it says it is held); `cada_linea`
// sees each line read. Fails when the program ends first (a line "fin ...") or writes no line for a
// minute (a guard against a hang only). Use as ASSERT_TRUE(lee_hasta(...)).
::testing::AssertionResult lee_hasta(QProcess& hijo, const QList<QByteArray>& paradas,
                                     const std::function<void(const QByteArray&)>& cada_linea = {});

// Waits for a program to end (two minutes, a guard against a hang only) and gives what it wrote.
QString termina(QProcess& hijo);

}  // namespace tarnex::pruebas
