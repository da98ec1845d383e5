#include "core/platform/ModBrowse.h"

#include <QFileDialog>

namespace tarnex {

namespace {

QString dialogo_qt(const QString& carpeta_inicial, QWidget* propietario, const QString& titulo) {
    // Only folders of the file system; the dialog opens on the initial folder and shows the path
    // of the selection itself.
    return QFileDialog::getExistingDirectory(propietario, titulo, carpeta_inicial,
                                             QFileDialog::ShowDirsOnly);
}

DialogoCarpeta& dialogo_instalado() {
    static DialogoCarpeta d;
    return d;
}

}  // namespace

void fija_dialogo_carpeta(DialogoCarpeta dialogo) { dialogo_instalado() = std::move(dialogo); }

QString buscar_carpeta(const QString& carpeta_inicial, QWidget* propietario, const QString& titulo) {
    const DialogoCarpeta& d = dialogo_instalado();
    const QString elegida = d ? d(carpeta_inicial, propietario, titulo)
                              : dialogo_qt(carpeta_inicial, propietario, titulo);
    return elegida;
}

}  // namespace tarnex
