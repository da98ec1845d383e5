#include "PruebaTarnex.h"

#include "core/base/EstadoPrograma.h"
#include "core/base/Reloj.h"
#include "core/config/Configuracion.h"

#include <QDir>

namespace tarnex::pruebas {

void PruebaTarnex::SetUp() {
    dir_ = std::make_unique<QTemporaryDir>();
    ASSERT_TRUE(dir_->isValid());
    carpeta_ = QDir(dir_->path()).absolutePath();
    home_anterior_ = qgetenv("TARNEX_HOME");
    qputenv("TARNEX_HOME", carpeta_.toUtf8());
    // The system's temporary folder too, so that tests running side by side never see each
    // other's temporary files.
    tmp_anterior_ = qgetenv("TMPDIR");
    QDir().mkpath(carpeta_ + "/sistema");
    qputenv("TMPDIR", (carpeta_ + "/sistema").toUtf8());
    fija_carpeta_configuracion(carpeta_ + "/configuracion");
    reinicia_estado();
    estado().CarpetaPrograma = carpeta_;
    fija_interfaz_mensajes(&msg);
    fija_reloj(QDateTime(QDate(2026, 6, 15), QTime(10, 30, 0)));
}

void PruebaTarnex::TearDown() {
    fija_interfaz_mensajes(nullptr);
    fija_reloj({});
    reinicia_estado();
    fija_carpeta_configuracion({});
    if (home_anterior_.isNull())
        qunsetenv("TARNEX_HOME");
    else
        qputenv("TARNEX_HOME", home_anterior_);
    if (tmp_anterior_.isNull())
        qunsetenv("TMPDIR");
    else
        qputenv("TMPDIR", tmp_anterior_);
    dir_.reset();
}

QString PruebaTarnex::ruta(const QString& nombre) const { return carpeta_ + "/" + nombre; }

void PruebaTarnex::reloj(const QDateTime& momento) { fija_reloj(momento); }

}  // namespace tarnex::pruebas
