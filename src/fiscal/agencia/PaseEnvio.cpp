#include "fiscal/agencia/PaseEnvio.h"

#include "core/base/ErrorTarnex.h"
#include "core/data/EmpresaEscrita.h"
#include "core/widgets/EjecucionFondo.h"

#include <QApplication>
#include <QCoreApplication>
#include <QEventLoop>
#include <QPointer>
#include <QThread>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <vector>

namespace tarnex::pase_envio {

namespace {

// Lives with the application; at its end it waits for a delivery still on the wire, so that no
// worker outlives the program's data.
class Contexto : public QObject {
public:
    using QObject::QObject;
    ~Contexto() override {
        if (hilo) {
            // The program ends: the delivery on the wire is not waited for.
            if (parar) parar->store(true);
            hilo->wait();
            delete hilo;
        }
    }
    QThread* hilo = nullptr;
    std::shared_ptr<std::atomic<bool>> parar;
};

struct Pase {
    // Read by the thread that waits for the pass to end, written here.
    std::atomic<bool> en_curso{false};
    std::shared_ptr<std::atomic<bool>> parar = std::make_shared<std::atomic<bool>>(false);
    FuenteEnviosAgencia fuente;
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

// Told when a pass ends, for a run that waits for it on a worker.
std::mutex& cerrojo_fin() {
    static std::mutex m;
    return m;
}
std::condition_variable& fin_visto() {
    static std::condition_variable c;
    return c;
}

void termina(const QString& error) {
    Pase& p = pase();
    // The source goes first: it may hold the company's sending lock.
    { FuenteEnviosAgencia f = std::move(p.fuente); }
    auto fin = std::move(p.fin);
    p.fuente = {};
    p.fin = {};
    {
        std::lock_guard<std::mutex> b(cerrojo_fin());
        p.en_curso = false;
    }
    fin_visto().notify_all();
    for (QEventLoop* l : p.esperas) l->quit();
    if (fin) fin(error);
}

std::optional<PeticionAgencia> siguiente_peticion(const FuenteEnviosAgencia& fuente, QString& error) {
    try {
        return fuente();
    } catch (const std::exception& e) {
        error = texto(e);
        return std::nullopt;
    }
}

std::optional<PeticionAgencia> siguiente_peticion(QString& error) { return siguiente_peticion(pase().fuente, error); }

bool aplica(const PeticionAgencia& p, const RespuestaHttpAgencia& h, QString& error) {
    try {
        return p.aplica(h);
    } catch (const std::exception& e) {
        error = texto(e);
        return false;
    }
}

// A whole pass on the calling thread: each request asked for, delivered and its answer written
// in turn. The error that ended it early.
QString recorre(const FuenteEnviosAgencia& fuente, const std::shared_ptr<std::atomic<bool>>& parar) {
    QString error;
    for (;;) {
        if (parar->load()) return texto_cancelado();
        std::optional<PeticionAgencia> r = siguiente_peticion(fuente, error);
        if (!r) break;
        if (!aplica(*r, envia_https_agencia(r->url, r->cuerpo, r->opciones, [parar] { return parar->load(); }), error))
            break;
    }
    return error;
}

void lanza_siguiente() {
    QString error;
    // Stopped: what is left waits for the next pass.
    if (pase().parar->load()) {
        termina(texto_cancelado());
        return;
    }
    std::optional<PeticionAgencia> p = siguiente_peticion(error);
    if (!p) {
        termina(error);
        return;
    }
    auto peticion = std::make_shared<PeticionAgencia>(std::move(*p));
    auto respuesta = std::make_shared<RespuestaHttpAgencia>();
    // The worker gets copies: the request's texts and options, never the database.
    const auto parar = pase().parar;
    QThread* hilo = QThread::create([respuesta, url = peticion->url, cuerpo = peticion->cuerpo,
                                     opciones = peticion->opciones, parar] {
        avisa_vigia_ejecucion();
        *respuesta = envia_https_agencia(url, cuerpo, opciones, [parar] { return parar->load(); });
    });
    Contexto* c = contexto();
    c->hilo = hilo;
    c->parar = parar;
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

QString texto_cancelado() {
    return QStringLiteral("Envío cancelado: los mensajes que no habían salido quedan pendientes para el próximo envío");
}

bool en_curso() { return pase().en_curso; }

bool inicia(FuenteEnviosAgencia fuente, std::function<void(const QString&)> fin) {
    Pase& p = pase();
    if (p.en_curso) return false;
    p.en_curso = true;
    p.parar = std::make_shared<std::atomic<bool>>(false);
    p.fuente = std::move(fuente);
    p.fin = std::move(fin);
    if (en_hilo_interfaz()) {
        lanza_siguiente();
        return true;
    }
    // No interface to keep free: the pass runs here.
    termina(recorre(p.fuente, p.parar));
    return true;
}

bool inicia_en_trabajador(FuenteEnviosAgencia fuente, std::function<void(const QString&)> fin) {
    Pase& p = pase();
    if (p.en_curso) return false;
    if (!en_hilo_interfaz()) return inicia(std::move(fuente), std::move(fin));
    p.en_curso = true;
    p.parar = std::make_shared<std::atomic<bool>>(false);
    p.fin = std::move(fin);
    const auto parar = p.parar;
    auto propia = std::make_shared<FuenteEnviosAgencia>(std::move(fuente));
    auto error = std::make_shared<QString>();
    // The worker answers for the company open now, whatever the interface opens meanwhile.
    auto encargo = EmpresaDeTrabajo::encarga();
    QThread* hilo = QThread::create([propia, parar, error, encargo] {
        avisa_vigia_ejecucion();
        const EmpresaDeTrabajo empresa(encargo);
        *error = recorre(*propia, parar);
        // The source goes on this thread: its connections were opened here, and the sending
        // lock it may hold is let go before the pass is told ended.
        *propia = {};
    });
    Contexto* c = contexto();
    c->hilo = hilo;
    c->parar = parar;
    QObject::connect(hilo, &QThread::finished, c, [c, hilo, error] {
        c->hilo = nullptr;
        hilo->deleteLater();
        termina(*error);
    });
    hilo->start();
    return true;
}

bool espera(const QString& agencia, const QString& texto) {
    if (!pase().en_curso) return true;
    if (en_hilo_interfaz() && qobject_cast<QApplication*>(QCoreApplication::instance())) {
        // A run whose worker only waits for the pass; the pass's answers are written here, on
        // the interface thread, while the run's loop turns.
        const auto parar = pase().parar;
        const bool entera = espera_red(agencia, texto,
                                       [parar](const std::function<bool()>& para) {
                                           std::unique_lock<std::mutex> b(cerrojo_fin());
                                           while (pase().en_curso) {
                                               if (para()) parar->store(true);
                                               fin_visto().wait_for(b, std::chrono::milliseconds(50));
                                           }
                                       });
        return entera && !parar->load();
    }
    const auto parar = pase().parar;
    QEventLoop bucle;
    pase().esperas.push_back(&bucle);
    if (pase().en_curso) bucle.exec(QEventLoop::ExcludeUserInputEvents);
    auto& v = pase().esperas;
    v.erase(std::remove(v.begin(), v.end(), &bucle), v.end());
    return !parar->load();
}

}  // namespace tarnex::pase_envio
