#pragma once

// The store of the certificate passwords that the company settings name («FicheroPass»,
// «ClaveCertificado»): never in the shared company file, but this user's, encrypted, under the
// firm's NIF (so that a password follows its company wherever the file goes) and under the file's
// path (as earlier versions kept them). The settings read and write them through it.

#include <QString>

namespace tarnex {

class BaseDatos;

namespace secretos_configuracion {

bool es_clave_secreta(const QString& llave);
QString identidad_empresa(BaseDatos& bd);
QString clave_secreto_ruta(const BaseDatos& bd, const QString& seccion, const QString& llave);
QString clave_secreto(BaseDatos& bd, const QString& seccion, const QString& llave);
void completa_secreto(BaseDatos& bd, const QString& seccion, const QString& llave, const QString& claro);
extern const QString SeccionSecretos;

}  // namespace secretos_configuracion

}  // namespace tarnex
