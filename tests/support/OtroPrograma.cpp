#include "OtroPrograma.h"

#include <QProcess>

namespace tarnex::pruebas {

QByteArray otro_programa_escribe(const QString& fichero) {
    QProcess p;
    p.start("python3", {"-c",
                        "import sqlite3, sys\n"
                        "c = sqlite3.connect(sys.argv[1], timeout=0, isolation_level=None)\n"
                        "try:\n"
                        "    c.execute('BEGIN IMMEDIATE')\n"
                        "    c.execute('ROLLBACK')\n"
                        "    print('escribe')\n"
                        "except sqlite3.OperationalError:\n"
                        "    print('espera')\n",
                        fichero});
    if (!p.waitForFinished(30000)) return "sin respuesta";
    return p.readAllStandardOutput().trimmed() + p.readAllStandardError().trimmed();
}

QByteArray otro_programa_guarda(const QString& fichero, int codigo) {
    QProcess p;
    p.start("python3", {"-c",
                        "import sqlite3, sys\n"
                        "c = sqlite3.connect(sys.argv[1], timeout=0, isolation_level=None)\n"
                        "try:\n"
                        "    c.execute('BEGIN IMMEDIATE')\n"
                        "    c.execute(\"INSERT INTO Clientes (Codigo, [Razon Social]) VALUES (?, 'Otro')\", (int(sys.argv[2]),))\n"
                        "    c.execute('COMMIT')\n"
                        "    print('guarda')\n"
                        "except sqlite3.OperationalError:\n"
                        "    print('espera')\n",
                        fichero, QString::number(codigo)});
    if (!p.waitForFinished(30000)) return "sin respuesta";
    return p.readAllStandardOutput().trimmed() + p.readAllStandardError().trimmed();
}

}  // namespace tarnex::pruebas
