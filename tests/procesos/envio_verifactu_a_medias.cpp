// A second program that sends a company's VERI*FACTU records, for the tests that run two senders
// at once and the ones that kill a sender. Arguments: the program folder, the company file in it,
// the point to stop at for good ("antes_peticion", "respuesta_recibida", "respuesta_escrita",
// "consulta_leida", a point of taking the company's sending lock as "cerrojo:<point>", or
// "ninguno") and the seconds the answer is waited for (0: the company's own).
// Stopped, it prints "parado" and waits to be killed. With "ninguno" it sends until the company has
// nothing left to send and the file "basta" exists beside the company, then prints
// "fin <records answered>".

#include "core/base/EstadoPrograma.h"
#include "core/base/TurnoSistema.h"
#include "core/base/NumerosFicheros.h"
#include "core/config/Configuracion.h"
#include "core/data/BaseDatos.h"
#include "fiscal/verifactu/EnvioVerifactu.h"
#include "schema/ConfiguracionEmpresa.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QThread>
#include <cstdio>
#include <exception>

using namespace tarnex;

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    numeros_de_ficheros_en_c();
    const QStringList args = app.arguments();
    if (args.size() != 5) {
        std::fputs("uso: envio_verifactu_a_medias <carpeta> <empresa> <punto|ninguno> <segundos>\n", stderr);
        return 2;
    }
    EstadoPrograma& e = estado();
    e.CarpetaPrograma = args[1];
    // The test's user: its settings, where the certificate's password is kept for this user.
    fija_carpeta_configuracion(QDir(args[1]).filePath(QStringLiteral("configuracion")));
    e.FicheroEmpresa = args[2];
    const QString parada = args[3];
    if (args[4].toInt() > 0) GuardarConfiguracion(QStringLiteral("VeriFactu"), QStringLiteral("EsperaRespuesta"), args[4]);
    const auto para = [] {
        std::fputs("parado\n", stdout);
        std::fflush(stdout);
        for (;;) QThread::sleep(60);
    };
    pon_gancho_envio_verifactu([&](const QString& punto) {
        if (punto == parada) para();
    });
    fija_pausa_turnos([&](const char* punto, const QString& ruta) {
        if (ruta.endsWith(QStringLiteral(".envio.lock")) && parada == QStringLiteral("cerrojo:") + QLatin1String(punto))
            para();
    });
    try {
        int enviados = 0;
        const QString basta = QDir(args[1]).filePath(QStringLiteral("basta"));
        // Until the condition holds; the guard only ends a hang.
        for (const QDeadlineTimer guarda(600000); !guarda.hasExpired();) {
            const ResultadoEnvioVerifactu r = envia_cola_verifactu(true);
            enviados += r.enviados;
            if (parada != QLatin1String("ninguno")) break;
            auto bd = BaseDatos::abre(e.FicheroEmpresa);
            const int quedan = bd->valor_consulta(QStringLiteral("SELECT count(*) FROM [Registros VeriFactu] WHERE Estado "
                                                                 "IN ('Pendiente', 'Enviando')"))
                                   .toInt();
            if (quedan == 0 && QFile::exists(basta)) break;
            QThread::msleep(20);
        }
        std::printf("fin %d\n", enviados);
        std::fflush(stdout);
        return parada == QLatin1String("ninguno") ? 0 : 1;
    } catch (const std::exception& x) {
        std::fprintf(stderr, "%s\n", x.what());
        return 1;
    }
}
