// The program started under a Spanish desktop still writes its files' numbers with ".": the
// application object takes the desktop's locale, and main's start puts the C library's back.
// The program itself is started, the built one, with a style of the test's own on its command
// line that prints a number once the program's start has run.

#include "PruebaTarnex.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <clocale>

namespace tarnex::pruebas {
namespace {

class NumerosArranque : public PruebaTarnex {};

TEST_F(NumerosArranque, TheProgramStartedUnderASpanishDesktopPrintsItsFilesNumbersWithAPoint) {
    // Without the Spanish locale on this machine the test would prove nothing.
    const char* antes = std::setlocale(LC_NUMERIC, nullptr);
    const std::string guardado = antes ? antes : "C";
    ASSERT_NE(std::setlocale(LC_NUMERIC, "es_ES.UTF-8"), nullptr) << "falta el locale es_ES.UTF-8";
    std::setlocale(LC_NUMERIC, guardado.c_str());

    // A first start on an empty program folder, its user's folders the test's own.
    const QString fichero = ruta("numero.txt");
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    for (const char* v : {"HOME", "XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME", "TARNEX_HOME"}) {
        const QString carpeta_usuario = ruta(QStringLiteral("usuario/") + QString::fromLatin1(v));
        ASSERT_TRUE(QDir().mkpath(carpeta_usuario));
        env.insert(QString::fromLatin1(v), carpeta_usuario);
    }
    env.insert("LC_ALL", "es_ES.UTF-8");
    env.insert("LANG", "es_ES.UTF-8");
    env.insert("QT_QPA_PLATFORM", "offscreen");
    env.insert("QT_PLUGIN_PATH", QStringLiteral(TARNEX_COMPLEMENTOS));
    env.insert("TARNEX_PRUEBA_NUMERO", fichero);
    QProcess p;
    p.setProcessEnvironment(env);
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(QStringLiteral(TARNEX_PROGRAMA), {QStringLiteral("-style"), QStringLiteral("numeros")});
    // Five minutes guard against a hang only.
    ASSERT_TRUE(p.waitForFinished(300000)) << p.readAll().toStdString();
    ASSERT_EQ(p.exitStatus(), QProcess::NormalExit) << p.readAll().toStdString();
    ASSERT_EQ(p.exitCode(), 0) << "the program ended before its start was done: " << p.readAll().toStdString();
    QFile f(fichero);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll().toStdString(), "1234.50");
}

}  // namespace
}  // namespace tarnex::pruebas
