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

::testing::AssertionResult lee_hasta(QProcess& hijo, const QList<QByteArray>& paradas,
                                     const std::function<void(const QByteArray&)>& cada_linea) {
    QByteArrayList leidas;
    for (;;) {
        if (!hijo.canReadLine() && !hijo.waitForReadyRead(60000))
            return ::testing::AssertionFailure() << "no line from the program: " << hijo.readAllStandardError().toStdString();
        const QByteArray l = hijo.readLine().trimmed();
        leidas << l;
        if (cada_linea) cada_linea(l);
        if (paradas.contains(l)) return ::testing::AssertionSuccess();
        if (l.startsWith("fin"))
            return ::testing::AssertionFailure() << "ended before its stop («" << paradas.join("», «").toStdString()
                                                 << "»): " << leidas.join(" / ").toStdString();
    }
}

QString termina(QProcess& hijo) {
    EXPECT_TRUE(hijo.waitForFinished(120000));
    return QString::fromUtf8(hijo.readAllStandardOutput());
}

}  // namespace tarnex::pruebas
