#pragma once

// What the benchmarks against a local test agency share: the certificates made with openssl, the
// agency's server started, libcurl's answer gathered, and the template company in a folder.

#include "core/data/BaseDatos.h"

#include <QProcess>
#include <QString>
#include <QStringList>
#include <cstddef>
#include <memory>

namespace tarnex::medida {

// Runs openssl with `argumentos` in the folder `dir`.
void openssl(const QString& dir, const QStringList& argumentos);

// In `dir`: a CA (ca.pem, ca.key), the server's certificate for 127.0.0.1 (servidor.pem,
// servidor.key) and the company's (NIF B00000034) as cliente.p12, password "secreto".
void certificados_agencia(const QString& dir);

// Starts the test server `script` (python3) with `argumentos`: the port it tells on its first line.
int arranca_servidor(QProcess& p, const QString& script, const QStringList& argumentos);

// libcurl's write function: appends what came to the QByteArray `destino`.
std::size_t junta(char* p, std::size_t t, std::size_t n, void* destino);

// The template company written as `dir`/01.MDB (by way of MODELO.MDB) and opened as the current one.
std::shared_ptr<BaseDatos> abre_modelo_en(const QString& dir);

}  // namespace tarnex::medida
