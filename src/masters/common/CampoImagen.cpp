/*
 * Lets a record's picture be chosen, resolved, loaded and opened. The choice goes through the
 * shared dialog fields of `estado()`, and both loading and opening resolve the stored name with
 * `ruta_imagen`, so a name means the same file in either.
 */
#include "masters/common/CampoImagen.h"

#include "core/base/EstadoPrograma.h"
#include "core/platform/ModCmnDlg.h"
#include "core/platform/modRutinasAPI.h"

#include <QDir>
#include <QFileInfo>
#include <QPixmap>

namespace tarnex {

std::optional<QString> elige_imagen(QWidget* ventana, const QString& actual) {
    EstadoPrograma& s = estado();
    s.VentanaDialogo = ventana;
    s.TituloDialogo = QStringLiteral("Abrir imagen");
    s.FiltroDialogo = QStringLiteral("Archivos de imagen (*.bmp;*.gif;*.jpg;*.png)|*.bmp;*.gif;*.jpg;*.png");
    s.OpcionesDialogo = opciones_dialogo::SoloLectura;
    // Emptied before the dialog, so that an empty name afterwards can only mean that no file was
    // chosen.
    s.FicheroDialogo.clear();
    dialogo_abrir_fichero();
    const QString elegido = s.FicheroDialogo;
    s.FicheroDialogo = actual;
    if (elegido.isEmpty()) return std::nullopt;
    return elegido;
}

QString ruta_imagen(const QString& nombre) {
    QString ruta = nombre;
    // A stored "fotos\a.png" becomes "fotos/a.png" before the test for an absolute path.
    ruta.replace(QLatin1Char('\\'), QLatin1Char('/'));
    return QDir::isAbsolutePath(ruta) ? ruta : ruta_programa(ruta);
}

bool carga_imagen(const QString& nombre, QPixmap& imagen) {
    if (nombre.isEmpty()) return false;
    const QString ruta = ruta_imagen(nombre);
    if (!QFileInfo(ruta).isFile()) return false;
    return imagen.load(ruta);
}

void abre_imagen(const QString& nombre) {
    if (!nombre.isEmpty()) abre_asociado(ruta_imagen(nombre));
}

}  // namespace tarnex
