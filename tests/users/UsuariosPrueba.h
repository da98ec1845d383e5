#pragma once

#include "PruebaTarnex.h"
#include "core/data/BaseDatos.h"

#include <QStringList>
#include <memory>

namespace tarnex::pruebas {

// Users tests: the area registered, a users database made from its own definition, and company
// files copied from one template written once per run.
class PruebaUsuarios : public PruebaTarnex {
protected:
    void SetUp() override;
    void TearDown() override;

    // USUARIOS.MDB with [Usuarios]; FicheroUsuarios names it.
    std::shared_ptr<BaseDatos> crea_usuarios();
    // A user holding the rights given; `clave` stored as given (a digest or an old clear text).
    void usuario(const QString& codigo, const QStringList& derechos, const QString& clave = {},
                 const QString& nombre = {});
    // Every right.
    static QStringList todos();
    // "MODELO.MDB" in the program folder.
    void copia_modelo();
    // A company file from the template with that code and name; the caller may open it.
    void empresa(const QString& fichero, int codigo, const QString& nombre, int anio = 2026,
                 const QString& clave = {});
    // Opens the company as the program does (FicheroEmpresa and the program state).
    void abre(const QString& fichero);
    // A quick digest for stored passwords of the fixtures.
    static QString digest(const QString& clave);
};

}  // namespace tarnex::pruebas
