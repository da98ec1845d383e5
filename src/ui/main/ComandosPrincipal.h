#pragma once

#include <QString>
#include <QStringList>
#include <QVariant>
#include <vector>

class QWidget;

namespace tarnex {

// The main window's window-opening commands: one row each, and one executor for them all. The rows
// that open a document kind's window or list its headers take the window, the right and the
// tables from the kinds catalogue.
struct PropiedadComando {
    const char* nombre;
    QVariant valor;
};

struct FilaComando {
    const char* nombre;          // the command, a Q_INVOKABLE of the main window
    QString derecho;             // right code checked first (empty: none)
    int nivel_clave;             // option-password level guarding it instead (0 none)
    bool reloj;                  // sets the hourglass
    QString ventana;             // window created by name
    std::vector<PropiedadComando> propiedades;   // set by name, in this order
    int ayuda;                   // help topic (0 none), set after the properties
    bool modal;
    bool compartida;             // the window's one shared instance instead of a new one
    QString aviso_cierre;        // closes the other windows first, after this message (empty none)
};

// Every row, in no particular order.
const std::vector<FilaComando>& filas_comandos();
// The row of a command, or nullptr.
const FilaComando* fila_comando(const QString& nombre);

// The right check of the commands: true when the current user holds `derecho`; otherwise shows
// the refusal and gives false. An empty right passes.
bool comprueba_derecho(const QString& derecho);

}  // namespace tarnex
