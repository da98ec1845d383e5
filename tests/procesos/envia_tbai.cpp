// A second program that sends a TicketBAI company's queue, for the tests of a send running at one
// workstation while another restores or holds the company. Arguments: the program folder and the
// company file in it. It prints "guardada" each time an answer of the agency could not be written
// into the company and was kept, and "motivo: <text>" for each pass that ended early; it sends until the queue has nothing waiting and the file "basta"
// exists beside the company, then prints "fin <messages answered>".

#include "PuestoPrueba.h"
#include "SalidaHijo.h"
#include "core/data/BaseDatos.h"
#include "core/services/ModuloTbaiInicio.h"
#include "fiscal/tbai/ServicioTbai.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QThread>
#include <exception>

using namespace tarnex;
using namespace tarnex::pruebas;

int main(int argc, char** argv) {
    const ProgramaHijo programa(argc, argv);
    const std::optional<QStringList> argumentos = programa.argumentos(2, "uso: envia_tbai <carpeta> <empresa>");
    if (!argumentos) return 2;
    const QStringList& args = *argumentos;
    // The test's user: its settings, where the certificate's password is kept for this user.
    prepara_puesto(args[1], args[2], QStringLiteral("configuracion"));
    EstadoPrograma& e = estado();
    e.VarianteInstalacion = 3;
    IniciarUrlsTbai();
    fija_pausa_respuesta_tbai([](const char* punto) { escribe_hijo(QString::fromLatin1(punto)); });
    try {
        int enviados = 0;
        const QString basta = QDir(args[1]).filePath(QStringLiteral("basta"));
        // Until the condition holds; the guard only ends a hang.
        for (const QDeadlineTimer guarda(600000); !guarda.hasExpired();) {
            try {
                const ResultadoColaTbai r = procesa_cola_tbai();
                enviados += r.enviados;
                if (!r.motivo.isEmpty()) escribe_hijo(QStringLiteral("motivo: ") + r.motivo);
                const int quedan = BaseDatos::abre(e.FicheroEmpresa, true)
                                       ->valor_consulta(QStringLiteral("SELECT count(*) FROM ColaTbai WHERE Estado = 'Pendiente'"))
                                       .toInt();
                if (quedan == 0 && QFile::exists(basta)) break;
            } catch (const std::exception&) {
                // The file held by the test (a restore, another program's write): tried again.
            }
            e.BaseDatosEmpresa.reset();
            QThread::msleep(20);
        }
        escribe_hijo(QStringLiteral("fin %1").arg(enviados));
        return 0;
    } catch (const std::exception& x) {
        escribe_hijo(QStringLiteral("error: ") + QString::fromUtf8(x.what()));
        return 1;
    }
}
