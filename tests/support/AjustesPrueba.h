#pragma once

// Settings of the whole program that a test changes for itself (lock wait, clock, message
// interface, printers list, desktop opener, common dialogs). Each is set through a guard that puts
// the program's own value back when it goes, however the test ends (a failed ASSERT included):
//
//   const auto espera = pruebas::espera_bloqueo(50);
//   const auto impresoras = pruebas::lista_impresoras([] { return QStringList(); });

#include "core/platform/ModBrowse.h"
#include "core/platform/ModCmnDlg.h"

#include <QDateTime>
#include <QStringList>
#include <QUrl>
#include <functional>
#include <utility>

namespace tarnex {
class InterfazMensajes;
}

namespace tarnex::pruebas {

// Runs its action once when it goes.
class Restaurador {
public:
    Restaurador() = default;
    explicit Restaurador(std::function<void()> accion) : accion_(std::move(accion)) {}
    Restaurador(Restaurador&& otro) noexcept : accion_(std::exchange(otro.accion_, {})) {}
    // Not assignable: a new guard would set its value before the old one put the first back.
    Restaurador& operator=(Restaurador&&) = delete;
    Restaurador(const Restaurador&) = delete;
    Restaurador& operator=(const Restaurador&) = delete;
    ~Restaurador() { restaura(); }

    // Puts the value back now.
    void restaura() {
        if (auto a = std::exchange(accion_, {})) a();
    }

private:
    std::function<void()> accion_;
};

// Milliseconds that a statement waits for another program's lock; back to the data layer's 5 s.
[[nodiscard]] Restaurador espera_bloqueo(int milisegundos);
// The program's clock stands at `momento`; back to the real time.
[[nodiscard]] Restaurador reloj_fijo(const QDateTime& momento);
// Messages go to `interfaz`; back to none installed (the desktop's, or silence).
[[nodiscard]] Restaurador interfaz_mensajes(InterfazMensajes* interfaz);
// The installed printers are `lista`; back to the desktop's list.
[[nodiscard]] Restaurador lista_impresoras(std::function<QStringList()> lista);
// The desktop opener; back to QDesktopServices.
[[nodiscard]] Restaurador apertura_escritorio(std::function<bool(const QUrl&)> abre);
// The common dialogs; back to the real ones.
[[nodiscard]] Restaurador dialogo_carpeta(DialogoCarpeta dialogo);
[[nodiscard]] Restaurador dialogo_abrir_fichero(DialogoAbrirFichero dialogo);

}  // namespace tarnex::pruebas
