// The program started under a Spanish desktop still writes its files' numbers with ".": the
// application object takes the desktop's locale, and the start puts the C library's back.

#include "PruebaTarnex.h"

#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <clocale>

namespace tarnex::pruebas {
namespace {

class NumerosArranque : public PruebaTarnex {};

TEST_F(NumerosArranque, AProgramStartedUnderASpanishDesktopPrintsItsFilesNumbersWithAPoint) {
    // Without the Spanish locale on this machine the test would prove nothing.
    const char* antes = std::setlocale(LC_NUMERIC, nullptr);
    const std::string guardado = antes ? antes : "C";
    ASSERT_NE(std::setlocale(LC_NUMERIC, "es_ES.UTF-8"), nullptr) << "falta el locale es_ES.UTF-8";
    std::setlocale(LC_NUMERIC, guardado.c_str());

    const QString fichero = ruta("numero.txt");
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("LC_ALL", "es_ES.UTF-8");
    env.insert("LANG", "es_ES.UTF-8");
    env.insert("QT_QPA_PLATFORM", "offscreen");
    p.setProcessEnvironment(env);
    p.start(QStringLiteral(TARNEX_NUMEROS_ARRANQUE), {fichero});
    ASSERT_TRUE(p.waitForFinished(-1));
    ASSERT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
    QFile f(fichero);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), "1234.50");
}

}  // namespace
}  // namespace tarnex::pruebas
