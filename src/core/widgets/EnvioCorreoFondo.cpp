#include "core/widgets/EnvioCorreoFondo.h"

#include "core/base/Avance.h"
#include "core/widgets/EjecucionFondo.h"

#include <QMetaObject>
#include <QPointer>
#include <QStringList>
#include <QWidget>
#include <memory>
#include <mutex>

namespace tarnex {

namespace {

// Lines told by the worker, waiting for the interface thread to take them, in their order.
class LineasPendientes {
public:
    explicit LineasPendientes(std::function<void(const QString&)> salida) : salida_(std::move(salida)) {}
    // On the worker: true when the interface must be asked to take them (none were waiting).
    bool pon(const QString& l) {
        std::lock_guard<std::mutex> b(cerrojo_);
        lineas_ << l;
        return lineas_.size() == 1;
    }
    // On the interface thread.
    void vuelca() {
        QStringList l;
        {
            std::lock_guard<std::mutex> b(cerrojo_);
            l.swap(lineas_);
        }
        if (salida_)
            for (const QString& t : l) salida_(t);
    }
    void cierra() {
        vuelca();
        salida_ = {};
    }

private:
    std::mutex cerrojo_;
    QStringList lineas_;
    std::function<void(const QString&)> salida_;
};

}  // namespace

ResultadoCorreo envia_correo_en_fondo(QWidget* ventana, const CuentaCorreo& cuenta, const MensajeCorreo& mensaje,
                                      const std::function<void(const QString&)>& estado) {
    auto pendientes = std::make_shared<LineasPendientes>(estado);
    QPointer<QWidget> destino = ventana;
    ResultadoCorreo r;
    OpcionesEjecucion o;
    o.texto = QStringLiteral("Enviando el mensaje ...");
    // The send says itself how a stop ended it: before the message went, or after (when the
    // server may have it), or not at all (the server had already confirmed it).
    ejecuta_en_fondo(
        ventana,
        [&](Avance& avance) {
            r = envia_correo(
                cuenta, mensaje,
                [&](const QString& l) {
                    if (pendientes->pon(l) && destino)
                        QMetaObject::invokeMethod(
                            destino.data(), [pendientes] { pendientes->vuelca(); }, Qt::QueuedConnection);
                },
                [&avance] { return avance.para(); });
        },
        o);
    // What the worker told last, and a late call left in the queue, find the lines already shown.
    pendientes->cierra();
    return r;
}

}  // namespace tarnex
