#include "OtroPrograma.h"

#include <QProcess>

namespace tarnex::pruebas {

namespace {

// Runs `cuerpo` in another program (python3's sqlite3) with the file open as `c`, no waiting for
// locks, inside a write reservation: it prints `hecho` when it got it, "espera" when the file was
// locked; the other program's output, or "sin respuesta".
QByteArray otro_programa(const char* cuerpo, const char* hecho, const QStringList& argumentos) {
    const QString guion = QStringLiteral(
                              "import sqlite3, sys\n"
                              "c = sqlite3.connect(sys.argv[1], timeout=0, isolation_level=None)\n"
                              "try:\n"
                              "    c.execute('BEGIN IMMEDIATE')\n"
                              "%1"
                              "    print('%2')\n"
                              "except sqlite3.OperationalError:\n"
                              "    print('espera')\n")
                              .arg(QString::fromUtf8(cuerpo), QString::fromLatin1(hecho));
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
    return otro_programa("    c.execute(\"INSERT INTO Clientes (Codigo, [Razon Social]) VALUES (?, 'Otro')\", "
                         "(int(sys.argv[2]),))\n"
                         "    c.execute('COMMIT')\n",
                         "guarda", {fichero, QString::number(codigo)});
}

}  // namespace tarnex::pruebas
