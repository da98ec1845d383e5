#include "core/base/Mensajes.h"

#include "core/base/EstadoPrograma.h"

#include <QDebug>

namespace tarnex {

namespace {

// Until the program installs its dialogs (command-line tools, early start-up) nothing can be
// asked: every question is answered as if the user had cancelled it.
class MensajesSinInterfaz : public InterfazMensajes {
public:
    Respuesta mensaje(const QString& texto, Botones botones, Icono, const QString& titulo) override {
        qWarning().noquote() << titulo << ":" << texto;
        return botones == Botones::SiNo ? Respuesta::No
               : botones == Botones::Aceptar ? Respuesta::Aceptar
                                             : Respuesta::Cancelar;
    }
    std::optional<QString> pide_texto(const QString&, const QString&, const QString&,
                                      bool) override {
        return std::nullopt;
    }
    std::optional<QString> pide_serie_numero(const QString&, const QString&, const QString&,
                                             const QString&) override {
        return std::nullopt;
    }
    void muestra_espera(const QString&) override {}
    void oculta_espera() override {}
    void puntero(Puntero) override {}
};

InterfazMensajes*& interfaz_instalada() {
    static InterfazMensajes* m = nullptr;
    return m;
}

InterfazMensajes*& interfaz_escritorio() {
    static InterfazMensajes* m = nullptr;
    return m;
}

}  // namespace

InterfazMensajes& mensajes() {
    static MensajesSinInterfaz silenciosa;
    if (InterfazMensajes* m = interfaz_instalada()) return *m;
    if (InterfazMensajes* m = interfaz_escritorio()) return *m;
    return silenciosa;
}

void fija_interfaz_mensajes(InterfazMensajes* m) { interfaz_instalada() = m; }

void fija_interfaz_escritorio(InterfazMensajes* m) { interfaz_escritorio() = m; }

Respuesta MsgBox(const QString& texto, Botones botones, Icono icono, const QString& titulo) {
    return mensajes().mensaje(texto, botones, icono, titulo.isEmpty() ? titulo_programa() : titulo);
}

}  // namespace tarnex
