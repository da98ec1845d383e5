#include "core/base/Mensajes.h"

#include "core/base/EstadoPrograma.h"

#include <QCoreApplication>
#include <QDebug>
#include <QThread>

namespace tarnex {

namespace {

// Until the program installs its dialogs (command-line tools, early start-up) nothing can be
// asked: every question is answered as if the user had cancelled it.
class MensajesSinInterfaz : public InterfazMensajes {
public:
    Respuesta mensaje(const QString& texto, Botones botones, Icono, const QString& titulo) override {
        qWarning().noquote() << titulo << ":" << texto;
        // The answer must be a button the box has: `SiNo` offers no Cancel and gives No, a lone
        // `Aceptar` gives Aceptar, and the three other kinds all have Cancel.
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

// Returned by reference, so the same function serves to read the pointer and to set it.
InterfazMensajes*& interfaz_instalada() {
    static InterfazMensajes* m = nullptr;
    return m;
}

InterfazMensajes*& interfaz_escritorio() {
    static InterfazMensajes* m = nullptr;
    return m;
}

// Looked up anew on each call, so an interface taken away gives place at once to the next in
// order.
InterfazMensajes& interfaz_actual() {
    static MensajesSinInterfaz silenciosa;
    if (InterfazMensajes* m = interfaz_instalada()) return *m;
    if (InterfazMensajes* m = interfaz_escritorio()) return *m;
    return silenciosa;
}

// What a long run's worker says or asks is shown by the interface thread, the worker waiting for
// the answer.
class MensajesDesdeFondo : public InterfazMensajes {
public:
    Respuesta mensaje(const QString& texto, Botones botones, Icono icono, const QString& titulo) override {
        Respuesta r = Respuesta::Cancelar;
        // The lambda writes to this stack frame by reference, which holds only because
        // `en_interfaz` does not return before the action has run.
        en_interfaz([&] { r = interfaz_actual().mensaje(texto, botones, icono, titulo); });
        return r;
    }
    // Without this override a worker's message would take the base class's version, which joins
    // detail and summary into one plain text.
    Respuesta mensaje_con_detalle(const QString& resumen, const QString& detalle, Botones botones, Icono icono,
                                  const QString& titulo) override {
        Respuesta r = Respuesta::Cancelar;
        en_interfaz([&] { r = interfaz_actual().mensaje_con_detalle(resumen, detalle, botones, icono, titulo); });
        return r;
    }
    std::optional<QString> pide_texto(const QString& pregunta, const QString& titulo, const QString& defecto,
                                      bool oculto) override {
        std::optional<QString> r;
        en_interfaz([&] { r = interfaz_actual().pide_texto(pregunta, titulo, defecto, oculto); });
        return r;
    }
    std::optional<QString> pide_serie_numero(const QString& pregunta, const QString& documento,
                                             const QString& serie, const QString& numero) override {
        std::optional<QString> r;
        en_interfaz([&] { r = interfaz_actual().pide_serie_numero(pregunta, documento, serie, numero); });
        return r;
    }
    // Overridden because the base class answers as cancelled, and a worker could then never ask
    // for a path.
    std::optional<QString> pide_fichero_guardar(const QString& titulo, const QString& propuesto,
                                                const QString& filtro) override {
        std::optional<QString> r;
        en_interfaz([&] { r = interfaz_actual().pide_fichero_guardar(titulo, propuesto, filtro); });
        return r;
    }
    void muestra_espera(const QString& texto) override {
        en_interfaz([&] { interfaz_actual().muestra_espera(texto); });
    }
    void oculta_espera() override {
        en_interfaz([&] { interfaz_actual().oculta_espera(); });
    }
    void puntero(Puntero p) override {
        en_interfaz([&] { interfaz_actual().puntero(p); });
    }
};

// With no application object there is no thread to hand over to, so every thread counts as the
// interface's and calls run directly.
bool en_hilo_interfaz() {
    const QCoreApplication* app = QCoreApplication::instance();
    return !app || QThread::currentThread() == app->thread();
}

}  // namespace

void en_interfaz(const std::function<void()>& accion) {
    if (en_hilo_interfaz()) {
        accion();
        return;
    }
    // Blocking on one's own thread would deadlock, hence the check above. The interface thread
    // must be running its event loop: if it waits for the worker without handling events, neither
    // goes on.
    QMetaObject::invokeMethod(QCoreApplication::instance(), accion, Qt::BlockingQueuedConnection);
}

InterfazMensajes& mensajes() {
    static MensajesDesdeFondo desde_fondo;
    if (!en_hilo_interfaz()) return desde_fondo;
    return interfaz_actual();
}

void fija_interfaz_mensajes(InterfazMensajes* m) { interfaz_instalada() = m; }

void fija_interfaz_escritorio(InterfazMensajes* m) { interfaz_escritorio() = m; }

Respuesta MsgBox(const QString& texto, Botones botones, Icono icono, const QString& titulo) {
    // An empty title is filled in here, on the caller's thread; code that calls
    // `mensajes().mensaje` directly passes its title as it is.
    return mensajes().mensaje(texto, botones, icono, titulo.isEmpty() ? titulo_programa() : titulo);
}

Respuesta MsgBoxDetalle(const QString& resumen, const QString& detalle, Botones botones, Icono icono, const QString& titulo) {
    return mensajes().mensaje_con_detalle(resumen, detalle, botones, icono, titulo.isEmpty() ? titulo_programa() : titulo);
}

}  // namespace tarnex
