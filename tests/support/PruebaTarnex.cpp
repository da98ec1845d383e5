#include "PruebaTarnex.h"

#include "core/base/EstadoPrograma.h"
#include "core/base/RegistroServicios.h"
#include "core/base/Reloj.h"
#include "core/config/Configuracion.h"
#include "core/platform/CerrojosEjecucion.h"
#include "core/widgets/RegistroVentanas.h"

#include <QApplication>
#include <QDir>
#include <QPointer>
#include <QSet>
#include <QWidget>
#include <utility>

namespace tarnex::pruebas {

QStringList sin_cerrojo_ejecuciones(QStringList nombres) {
    nombres.removeIf([](const QString& n) { return es_fichero_turnos_ejecuciones(n); });
    return nombres;
}

namespace {

std::vector<QPointer<QWidget>>& sobrantes() {
    static std::vector<QPointer<QWidget>> v;
    return v;
}

void cierra_ventanas_sobrantes() {
    for (const QPointer<QWidget>& w : std::exchange(sobrantes(), {}))
        if (w) delete w.data();
}

}  // namespace

void PruebaTarnex::SetUp() {
    dir_ = std::make_unique<QTemporaryDir>();
    ASSERT_TRUE(dir_->isValid());
    // The program folder one level down: the folder above it is the test's own too, so that a
    // test that looks there (a name that must not lead out of the folder) sees only what it made,
    // never the system's temporary folder that other programs write in.
    carpeta_ = QDir(dir_->path()).absoluteFilePath(QStringLiteral("programa"));
    ASSERT_TRUE(QDir().mkpath(carpeta_));

    const QByteArray home_anterior = qgetenv("TARNEX_HOME");
    qputenv("TARNEX_HOME", carpeta_.toUtf8());
    mientras_dure(Restaurador([home_anterior] {
        if (home_anterior.isNull())
            qunsetenv("TARNEX_HOME");
        else
            qputenv("TARNEX_HOME", home_anterior);
    }));
    // The system's temporary folder too, so that tests running side by side never see each
    // other's temporary files.
    const QByteArray tmp_anterior = qgetenv("TMPDIR");
    QDir().mkpath(carpeta_ + "/sistema");
    qputenv("TMPDIR", (carpeta_ + "/sistema").toUtf8());
    mientras_dure(Restaurador([tmp_anterior] {
        if (tmp_anterior.isNull())
            qunsetenv("TMPDIR");
        else
            qputenv("TMPDIR", tmp_anterior);
    }));
    fija_carpeta_configuracion(carpeta_ + "/configuracion");
    mientras_dure(Restaurador([] { fija_carpeta_configuracion({}); }));
    reinicia_estado();
    mientras_dure(Restaurador([] { reinicia_estado(); }));
    estado().CarpetaPrograma = carpeta_;
    // Windows registered by one test (fakes included) must not open in the next one.
    borra_registro_ventanas();
    mientras_dure(Restaurador([] { borra_registro_ventanas(); }));
    // Likewise the services a test installs.
    mientras_dure(Restaurador(recuerda_servicios()));
    // A window that a test opened and left open would answer the next test's events: hidden
    // when the test ends, deleted when the next one starts, once a fixture member that owned it
    // has had its chance to go first.
    cierra_ventanas_sobrantes();
    QSet<QWidget*> abiertas;
    for (QWidget* w : QApplication::topLevelWidgets()) abiertas.insert(w);
    mientras_dure(Restaurador([abiertas] {
        for (QWidget* w : QApplication::topLevelWidgets()) {
            if (abiertas.contains(w)) continue;
            w->hide();
            sobrantes().push_back(w);
        }
    }));
    mientras_dure(interfaz_mensajes(&msg));
    mientras_dure(reloj_fijo(QDateTime(QDate(2026, 6, 15), QTime(10, 30, 0))));
}

void PruebaTarnex::TearDown() {
    while (!ajustes_.empty()) ajustes_.pop_back();
    dir_.reset();
}

void fija_euros(bool con_tipos) {
    EstadoPrograma& e = estado();
    e.MonedaPrincipal = 2;
    e.RelacionMonedas = 166.386;
    e.DecPesetas = 0;
    e.DecEuros = 2;
    e.DecCantidades = 2;
    e.DecDescuento = 2;
    e.DecTotalDocumento = 2;
    e.DecSumasDocumento = 2;
    if (!con_tipos) return;
    e.TiposIVA = {21, 10, 4, 0, 0};
    e.TiposRE = {5.2, 1.4, 0.5, 0, 0};
}

QString PruebaTarnex::ruta(const QString& nombre) const { return carpeta_ + "/" + nombre; }

void PruebaTarnex::reloj(const QDateTime& momento) { fija_reloj(momento); }

}  // namespace tarnex::pruebas
