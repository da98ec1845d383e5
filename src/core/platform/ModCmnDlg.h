#pragma once

#include <QString>
#include <QStringList>
#include <QWidget>
#include <functional>
#include <optional>

namespace tarnex {

// The open-file dialog's shared settings are in the program state (estado().VentanaDialogo,
// FiltroDialogo, IndiceFiltroDialogo, CarpetaDialogo, TituloDialogo, OpcionesDialogo,
// FicheroDialogo, TituloFicheroDialogo): the caller sets them, calls dialogo_abrir_fichero and
// reads the choice back.

// The option flags that callers pass; the rest are accepted and have no effect here.
namespace opciones_dialogo {
constexpr qint32 SoloLectura = 0x1;          // opened read-only: the dialog creates nothing
constexpr qint32 OcultarSoloLectura = 0x4;   // no read-only box (the dialog has none anyway)
}  // namespace opciones_dialogo

// Shows the open-file dialog described by the settings above. On OK sets FicheroDialogo,
// TituloFicheroDialogo and IndiceFiltroDialogo; on cancel nothing changes.
void dialogo_abrir_fichero();

// The text up to its first NUL, or the whole text when it holds none.
QString hasta_nulo(const QString& texto);

// What the open-file dialog is asked, with the file types already in the dialog's own form
// ("Copias de seguridad (*.zip) (*.zip)"), and what it answers.
struct PeticionAbrirFichero {
    QWidget* propietario = nullptr;
    QStringList filtros;
    int filtro_inicial = -1;   // 0-based; -1 none
    QString carpeta;
    QString titulo;
    qint32 opciones = 0;
};
struct EleccionFichero {
    QString fichero;   // full path
    int filtro = -1;   // 0-based file type chosen
};

// The dialog itself. By default the platform's open-file dialog; tests install a scripted one. An
// empty function puts the default back.
using DialogoAbrirFichero = std::function<std::optional<EleccionFichero>(const PeticionAbrirFichero&)>;
void fija_dialogo_abrir_fichero(DialogoAbrirFichero dialogo);

}  // namespace tarnex
