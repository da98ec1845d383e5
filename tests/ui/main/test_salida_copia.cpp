#include "BaseDatosPrueba.h"
#include "PruebaTarnex.h"

#include "core/base/EstadoPrograma.h"
#include "ui/main/SalidaPrograma.h"

#include <QDir>

using namespace tarnex;

using SalidaCopia = pruebas::PruebaTarnex;

TEST_F(SalidaCopia, AnExitBackupThatCannotBeMadeIsToldAndTheExitGoesOn) {
    pruebas::crea_empresa("01.MDB");
    estado().FicheroEmpresa = "01.MDB";
    estado().CarpetaCopias = "COPIAS";
    const QByteArray path = qgetenv("PATH");
    QDir().mkpath(ruta("vacia"));
    qputenv("PATH", ruta("vacia").toUtf8());   // no archiver anywhere
    copia_automatica();
    qputenv("PATH", path);
    EXPECT_EQ(msg.textos_mostrados(), QStringList{"No se ha podido hacer la copia de seguridad automática."});
    EXPECT_FALSE(msg.espera_visible());
}
