/*
 * Runs the exit backup on a company database with no archiver reachable, then to its end, then
 * cancelled from its panel. The tests put the company file and backup folder in the shared state,
 * call copia_automatica, and judge it by the messages recorded and, where it can run, the .7z
 * files in COPIAS.
 */
#include "BaseDatosPrueba.h"
#include "PruebaTarnex.h"
#include "RespuestaInterfaz.h"

#include "core/base/EstadoPrograma.h"
#include "ui/main/SalidaPrograma.h"

#include <QApplication>
#include <QDir>
#include <QPushButton>

using namespace tarnex;

using SalidaCopia = pruebas::PruebaTarnex;

TEST_F(SalidaCopia, AnExitBackupThatCannotBeMadeIsToldAndTheExitGoesOn) {
    pruebas::crea_empresa("01.MDB");
    estado().FicheroEmpresa = "01.MDB";
    estado().CarpetaCopias = "COPIAS";
    // The environment belongs to the whole process, so PATH is put back before the checks.
    const QByteArray path = qgetenv("PATH");
    QDir().mkpath(ruta("vacia"));
    qputenv("PATH", ruta("vacia").toUtf8());   // no archiver anywhere
    copia_automatica();
    qputenv("PATH", path);
    EXPECT_EQ(msg.textos_mostrados(), QStringList{"No se ha podido hacer la copia de seguridad automática."});
    EXPECT_FALSE(msg.espera_visible());
}

TEST_F(SalidaCopia, TheExitBackupRunsOffTheInterfaceAndCanBeStopped) {
    auto bd = pruebas::crea_empresa("01.MDB");
    {
        // One transaction covers all the inserts, from A000001 to A020000, and ends before the
        // backup starts.
        Transaccion t(*bd);
        for (int i = 1; i <= 20000; ++i)
            bd->Execute("INSERT INTO Articulos (Referencia, Descripcion) VALUES (?, ?)",
                        {QString("A%1").arg(i, 6, 10, QChar('0')), QString("Artículo %1").arg(i)});
        t.confirma();
    }
    estado().FicheroEmpresa = "01.MDB";
    estado().CarpetaCopias = "COPIAS";
    const auto r = pruebas::mide_respuesta([] { copia_automatica(); });
    EXPECT_TRUE(msg.textos_mostrados().isEmpty()) << msg.textos_mostrados().join('|').toStdString();
    EXPECT_EQ(r.ejecuciones, 1);
    // The single execution counted must not have run on the interface thread.
    EXPECT_EQ(r.en_interfaz, 0);
    EXPECT_TRUE(pruebas::interfaz_viva(r));
    EXPECT_EQ(QDir(ruta("COPIAS")).entryList({"*.7z"}).size(), 1);

    // «Cancelar» of its panel: no archive of this run stays, and the user is told.
    QDir(ruta("COPIAS")).removeRecursively();
    // COPIAS was removed with the first run's archive, so the last check concerns this run alone.
    EXPECT_EQ(pruebas::cancela_al_avanzar([] { copia_automatica(); },
                                          [] {
                                              for (QWidget* w : QApplication::topLevelWidgets())
                                                  if (auto* b = w->findChild<QPushButton*>("cmdCancelar");
                                                      b && w->isVisible())
                                                      return b;
                                              // The cast gives both returns the same type, which
                                              // the lambda's deduced return type requires.
                                              return static_cast<QPushButton*>(nullptr);
                                          }),
              0);
    EXPECT_EQ(msg.textos_mostrados(), QStringList{"Proceso cancelado. No se ha hecho la copia de seguridad automática."});
    // A folder that does not exist also lists as empty.
    EXPECT_TRUE(QDir(ruta("COPIAS")).entryList({"*.7z"}).isEmpty());
}
