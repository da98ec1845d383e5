/*
 * Test fixture that stacks the running program's state on PruebaTarnex in SetUp and takes it down
 * in TearDown, so a derived test starts with 01.MDB as its open company.
 */
#pragma once

// The program as it starts: every area registered, the Supervisor, and a company made from the
// program's own template, open.

#include "PruebaTarnex.h"

#include "app/RegistroPrograma.h"
#include "core/base/EstadoPrograma.h"
#include "core/data/ModBasedatos.h"
#include "core/services/AperturaEmpresa.h"
#include "core/widgets/RegistroVentanas.h"
#include "schema/PasoEsquema.h"
#include "schema/PlantillaEmpresa.h"
#include "users/BaseUsuarios.h"

#include <QApplication>
#include <QWidget>

namespace tarnex::pruebas {

class ProgramaPrueba : public PruebaTarnex {
protected:
    void SetUp() override {
        PruebaTarnex::SetUp();
        vacia_cadena();
        borra_registro_ventanas();
        registra_programa();
        // Both answers must be waiting before prepara_base_usuarios runs.
        msg.responde_texto(QStringLiteral("clave"));
        msg.responde_texto(QStringLiteral("clave"));
        ASSERT_TRUE(prepara_base_usuarios());
        estado().UsuarioActual = QString::fromLatin1(UsuarioSupervisor);
        ASSERT_TRUE(escribe_modelo(ruta(QStringLiteral("01.MDB"))));
        // Set before abre_empresa, which takes no argument; the file itself was written just
        // above.
        estado().FicheroEmpresa = QStringLiteral("01.MDB");
        abre_empresa();
        msg.limpia();
    }
    void TearDown() override {
        // Windows go first, while the database and the registrations still stand.
        for (QWidget* w : QApplication::topLevelWidgets()) delete w;
        cierra_base_datos_auxiliar();
        borra_registro_ventanas();
        vacia_cadena();
        PruebaTarnex::TearDown();
    }
};

}  // namespace tarnex::pruebas
