#include "ProgramaExterno.h"

#include <QProcess>

namespace tarnex::pruebas {

Salida ejecuta(const QString& programa, const QStringList& argumentos, const QByteArray& entrada) {
    QProcess p;
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(programa, argumentos);
    p.waitForStarted();
    if (!entrada.isEmpty()) p.write(entrada);
    p.closeWriteChannel();
    p.waitForFinished(60000);
    return {p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1, QString::fromUtf8(p.readAll())};
}

}  // namespace tarnex::pruebas
