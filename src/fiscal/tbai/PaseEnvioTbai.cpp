#include "fiscal/tbai/PaseEnvioTbai.h"

#include "core/base/ErrorTarnex.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QPointer>
#include <QThread>

#include <algorithm>
#include <memory>
#include <vector>

namespace tarnex::pase_envio_tbai {

namespace {

// Lives with the application; at its end it waits for a delivery still on the wire, so that no
// worker outlives the program's data.
class Contexto : public QObject {
public:
    using QObject::QObject;
    ~Contexto() override {
        if (hilo) {
            hilo->wait();
            delete hilo;
        }
    }
    QThread* hilo = nullptr;
};

struct Pase {
    bool en_curso = false;
    FuenteEnviosTbai fuente;
    std::function<void(const QString&)> fin;
    std::vector<QEventLoop*> esperas;
};

Pase& pase() {
    static Pase p;
    return p;
}

Contexto* contexto() {
    static QPointer<Contexto> c;
    if (!c) c = new Contexto(QCoreApplication::instance());
    return c;
}

QString texto(const std::exception& e) {
    if (const auto* t = dynamic_cast<const ErrorTarnex*>(&e)) return t->descripcion();
    return QString::fromLocal8Bit(e.what());
}

bool en_hilo_interfaz() {
    return QCoreApplication::instance() && QThread::currentThread() == QCoreApplication::instance()->thread();
}

void termina(const QString& error) {
    Pase& p = pase();
    // The source goes first: it may hold the company's sending lock.
    { FuenteEnviosTbai f = std::move(p.fuente); }
    auto fin = std::move(p.fin);
    p.fuente = {};
    p.fin = {};
    p.en_curso = false;
    for (QEventLoop* l : p.esperas) l->quit();
    if (fin) fin(error);
}

std::optional<PeticionTbai> siguiente_peticion(QString& error) {
    try {
        return pase().fuente();
    } catch (const std::exception& e) {
        error = texto(e);
        return std::nullopt;
    }
}

bool aplica(const PeticionTbai& p, const RespuestaHttpTbai& h, QString& error) {
    try {
        return p.aplica(h);
    } catch (const std::exception& e) {
        error = texto(e);
        return false;
    }
}

void lanza_siguiente() {
    QString error;
    std::optional<PeticionTbai> p = siguiente_peticion(error);
    if (!p) {
        termina(error);
        return;
    }
    auto peticion = std::make_shared<PeticionTbai>(std::move(*p));
    auto respuesta = std::make_shared<RespuestaHttpTbai>();
    // The worker gets copies: the request's texts and options, never the database.
    QThread* hilo = QThread::create([respuesta, url = peticion->url, cuerpo = peticion->cuerpo,
                                     opciones = peticion->opciones] {
        *respuesta = envia_https_tbai(url, cuerpo, opciones);
    });
    Contexto* c = contexto();
    c->hilo = hilo;
    QObject::connect(hilo, &QThread::finished, c, [c, hilo, peticion, respuesta] {
        c->hilo = nullptr;
        hilo->deleteLater();
        QString error;
        if (aplica(*peticion, *respuesta, error)) lanza_siguiente();
        else termina(error);
    });
    hilo->start();
}

}  // namespace

bool en_curso() { return pase().en_curso; }

bool inicia(FuenteEnviosTbai fuente, std::function<void(const QString&)> fin) {
    Pase& p = pase();
    if (p.en_curso) return false;
    p.en_curso = true;
    p.fuente = std::move(fuente);
    p.fin = std::move(fin);
    if (en_hilo_interfaz()) {
        lanza_siguiente();
        return true;
    }
    // No interface to keep free: the pass runs here.
    QString error;
    for (;;) {
        std::optional<PeticionTbai> r = siguiente_peticion(error);
        if (!r) break;
        if (!aplica(*r, envia_https_tbai(r->url, r->cuerpo, r->opciones), error)) break;
    }
    termina(error);
    return true;
}

void espera() {
    if (!pase().en_curso) return;
    QEventLoop bucle;
    pase().esperas.push_back(&bucle);
    if (pase().en_curso) bucle.exec(QEventLoop::ExcludeUserInputEvents);
    auto& v = pase().esperas;
    v.erase(std::remove(v.begin(), v.end(), &bucle), v.end());
}

}  // namespace tarnex::pase_envio_tbai
