#include "OtroPrograma.h"

#include <QProcess>

namespace tarnex::pruebas {

namespace {

// The other program (python3's sqlite3) with the file open as `c`, waiting `espera` seconds for
// locks: `cuerpo` runs inside a write reservation, and it prints `hecho` when it got it, "espera"
// when the file stayed locked.
QString guion_otro(const char* cuerpo, const char* hecho, int espera, const char* antes = "") {
    return QStringLiteral(
               "import sqlite3, sys\n"
               "c = sqlite3.connect(sys.argv[1], timeout=%3, isolation_level=None)\n"
               "%4"
               "try:\n"
               "    c.execute('BEGIN IMMEDIATE')\n"
               "%1"
               "    print('%2')\n"
               "except sqlite3.OperationalError:\n"
               "    print('espera')\n")
        .arg(QString::fromUtf8(cuerpo), QString::fromLatin1(hecho))
        .arg(espera)
        .arg(QString::fromUtf8(antes));
}

const char* const GuardaCliente = "    c.execute(\"INSERT INTO Clientes (Codigo, [Razon Social]) VALUES (?, 'Otro')\", "
                                  "(int(sys.argv[2]),))\n"
                                  "    c.execute('COMMIT')\n";

// Runs `cuerpo` in another program with the file open, no waiting for locks: the other program's
// output, or "sin respuesta".
QByteArray otro_programa(const char* cuerpo, const char* hecho, const QStringList& argumentos) {
    const QString guion = guion_otro(cuerpo, hecho, 0);
    QProcess p;
    p.start("python3", QStringList{"-c", guion} + argumentos);
    if (!p.waitForFinished(30000)) return "sin respuesta";
    return p.readAllStandardOutput().trimmed() + p.readAllStandardError().trimmed();
}

}  // namespace

QByteArray otro_programa_escribe(const QString& fichero) {
    return otro_programa("    c.execute('ROLLBACK')\n", "escribe", {fichero});
}

QByteArray otro_programa_guarda(const QString& fichero, int codigo) {
    return otro_programa(GuardaCliente, "guarda", {fichero, QString::number(codigo)});
}

void otro_programa_guarda_cuando_pueda(QProcess& p, const QString& fichero, int codigo) {
    p.start("python3", {"-c", guion_otro(GuardaCliente, "guarda", 60, "print('intenta', flush=True)\n"), fichero,
                        QString::number(codigo)});
    while (p.state() != QProcess::NotRunning && !p.canReadLine()) p.waitForReadyRead(30000);
    p.readLine();
}

}  // namespace tarnex::pruebas
