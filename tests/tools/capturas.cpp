// Pictures of windows for a person to look at, run by hand (never by CTest):
//
//   capturas [-t ANCHOxALTO] <carpeta> [ventana...]
//
// Starts the program as it starts (every area registered, the Supervisor, a company made from
// the program's own template, open) in a temporary program folder, opens each named window (by
// default the masters and documents windows whose looks change most often) and writes one PNG per
// tab of each of its tab sets into <carpeta>: "<ventana>.png" for a window without tabs,
// "<ventana>_<n>.png" otherwise. With -t every window is drawn at that one size (so that pictures
// taken before and after a change of layout compare), else at its own size, at least 1000x640.
// Answers every question with its first button; a name no area registered is told and skipped.

#include "MensajesGuionizados.h"
#include "core/base/NumerosFicheros.h"

#include "app/RegistroPrograma.h"
#include "core/base/EstadoPrograma.h"
#include "core/base/Mensajes.h"
#include "core/config/Configuracion.h"
#include "core/services/AperturaEmpresa.h"
#include "core/widgets/RegistroVentanas.h"
#include "schema/PlantillaEmpresa.h"
#include "users/BaseUsuarios.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTextStream>
#include <memory>

using namespace tarnex;

namespace {

void deja_pintar(int ms) {
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < ms) QApplication::processEvents();
}

// Writes the window once for every tab of every tab set in it; returns how many pictures it wrote.
int captura(QWidget* w, const QString& nombre, const QDir& destino, const QSize& tamano) {
    w->resize(tamano.isValid() ? tamano : w->size().expandedTo(QSize(1000, 640)));
    w->show();
    deja_pintar(300);
    const QList<QTabWidget*> juegos = w->findChildren<QTabWidget*>();
    if (juegos.isEmpty()) return w->grab().save(destino.filePath(nombre + ".png")) ? 1 : 0;
    int escritas = 0;
    for (QTabWidget* pestanas : juegos) {
        for (int i = 0; i < pestanas->count(); ++i) {
            pestanas->setCurrentIndex(i);
            deja_pintar(150);
            if (w->grab().save(destino.filePath(QStringLiteral("%1_%2.png").arg(nombre).arg(escritas + 1))))
                ++escritas;
        }
        pestanas->setCurrentIndex(0);
    }
    return escritas;
}

}  // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    tarnex::numeros_de_ficheros_en_c();
    QTextStream err(stderr);
    QStringList args = app.arguments().mid(1);
    QSize tamano;
    if (args.size() >= 2 && args.first() == QLatin1String("-t")) {
        const QStringList lados = args.at(1).split(QLatin1Char('x'));
        if (lados.size() == 2) tamano = QSize(lados.at(0).toInt(), lados.at(1).toInt());
        if (!tamano.isValid() || tamano.isEmpty()) {
            err << "tamaño no válido: " << args.at(1) << " (ANCHOxALTO)\n";
            return 2;
        }
        args = args.mid(2);
    }
    if (args.isEmpty()) {
        err << "uso: capturas [-t ANCHOxALTO] <carpeta> [ventana...]\n";
        return 2;
    }
    const QDir destino(QDir(args.takeFirst()).absolutePath());
    if (!QDir().mkpath(destino.path())) {
        err << "No se puede crear la carpeta " << destino.path() << "\n";
        return 1;
    }
    if (args.isEmpty())
        args = {"frmArticulos", "frmClientes", "frmProveedores", "frmEmpresas",
                "frmDocCompras", "frmFacVentas", "frmImprimirDocumentos", "frmImprimirFicheros",
                "frmCorreos"};

    QTemporaryDir carpeta;
    if (!carpeta.isValid()) return 1;
    qputenv("TARNEX_HOME", carpeta.path().toUtf8());
    fija_carpeta_configuracion(carpeta.path() + "/configuracion");
    reinicia_estado();
    estado().CarpetaPrograma = carpeta.path();
    pruebas::MensajesGuionizados msg;
    fija_interfaz_mensajes(&msg);

    registra_programa();
    msg.responde_texto(QStringLiteral("clave"));
    msg.responde_texto(QStringLiteral("clave"));
    if (!prepara_base_usuarios() ||
        !escribe_modelo(QDir(carpeta.path()).filePath(QStringLiteral("01.MDB")))) {
        err << "No se ha podido preparar la empresa de muestra\n";
        return 1;
    }
    estado().UsuarioActual = QString::fromLatin1(UsuarioSupervisor);
    estado().FicheroEmpresa = QStringLiteral("01.MDB");
    abre_empresa();

    int fallos = 0;
    for (const QString& nombre : args) {
        if (!ventana_registrada(nombre)) {
            err << nombre << ": ninguna área registra esta ventana\n";
            ++fallos;
            continue;
        }
        std::unique_ptr<QWidget> w(crea_ventana(nombre));
        const int n = captura(w.get(), nombre, destino, tamano);
        err << nombre << ": " << n << " imágenes\n";
        if (n == 0) ++fallos;
    }
    fija_interfaz_mensajes(nullptr);
    return fallos == 0 ? 0 : 1;
}
