#include "fiscal/agencia/PaseEnvio.h"

#include "core/base/ErrorTarnex.h"
#include "core/data/EmpresaEscrita.h"
#include "core/platform/RestauracionEnCurso.h"
#include "core/widgets/EjecucionFondo.h"

#include <QApplication>
#include <QCoreApplication>
#include <QEventLoop>
#include <QFileInfo>
#include <QPointer>
#include <QThread>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <set>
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
    // No delivery after the one under way: the pass leaves its files to a restore or a close.
    std::shared_ptr<std::atomic<bool>> acaba = std::make_shared<std::atomic<bool>>(false);
    FuenteEnviosAgencia fuente;
    std::function<void(const QString&)> fin;
    std::vector<QEventLoop*> esperas;
    // Under `cerrojo_fin`: the company files the pass writes into until it lets them go (`suelto`),
    // and the files held from every pass (`detiene`), one lock for both so that no pass starts
    // writing into a file just held.
    std::set<QString> ficheros;
    bool suelto = true;
    std::multiset<QString> retenidos;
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

// A file as one name, however it was given.
QString canonica(const QString& fichero) {
    const QFileInfo i(fichero);
    const QString c = i.canonicalFilePath();
    return c.isEmpty() ? i.absoluteFilePath() : c;
}

// The thread doing the pass's database work (its worker, or the interface while it writes an
// answer there): a routine it calls that would wait for the pass never waits for itself.
thread_local bool en_el_pase = false;

struct DentroDelPase {
    bool antes = en_el_pase;
    DentroDelPase() { en_el_pase = true; }
    ~DentroDelPase() { en_el_pase = antes; }
};

std::function<void(const QString&)>& pausa_detencion() {
    static std::function<void(const QString&)> p;
    return p;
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

// The pass's files let go: a routine waiting for them goes on.
void suelta_ficheros() {
    {
        std::lock_guard<std::mutex> b(cerrojo_fin());
        pase().ficheros.clear();
        pase().suelto = true;
    }
    fin_visto().notify_all();
}

// Whether a restore of one of the pass's files runs (here, or at another workstation, which this
// program cannot stop): the pass then ends before its next delivery.
bool se_restaura() {
    std::set<QString> ficheros;
    {
        std::lock_guard<std::mutex> b(cerrojo_fin());
        ficheros = pase().ficheros;
    }
    return std::any_of(ficheros.begin(), ficheros.end(), [](const QString& f) { return restauracion_en_curso(f).has_value(); });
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
        p.ficheros.clear();
        p.suelto = true;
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
    const DentroDelPase dentro;
    try {
        return p.aplica(h);
    } catch (const std::exception& e) {
        error = texto(e);
        return false;
    }
}

// A whole pass on the calling thread: each request asked for, delivered and its answer written
// in turn. The error that ended it early.
QString recorre(const FuenteEnviosAgencia& fuente, const std::shared_ptr<std::atomic<bool>>& parar,
                const std::shared_ptr<std::atomic<bool>>& acaba) {
    const DentroDelPase dentro;
    QString error;
    for (;;) {
        if (parar->load()) return texto_cancelado();
        // What is left waits for the next pass, after the restore or in the company's next opening.
        if (acaba->load() || se_restaura()) return {};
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
    if (pase().acaba->load() || se_restaura()) {
        termina({});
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

namespace {

// The pass taken for `fichero`, unless one runs or the file is held.
bool toma(const QString& fichero) {
    Pase& p = pase();
    std::lock_guard<std::mutex> b(cerrojo_fin());
    if (p.en_curso) return false;
    const QString f = fichero.isEmpty() ? QString() : canonica(fichero);
    if (!f.isEmpty() && p.retenidos.count(f)) return false;
    p.en_curso = true;
    p.suelto = false;
    p.ficheros.clear();
    if (!f.isEmpty()) p.ficheros.insert(f);
    p.parar = std::make_shared<std::atomic<bool>>(false);
    p.acaba = std::make_shared<std::atomic<bool>>(false);
    return true;
}

}  // namespace

bool inicia(FuenteEnviosAgencia fuente, std::function<void(const QString&)> fin, const QString& fichero) {
    Pase& p = pase();
    if (!toma(fichero)) return false;
    p.fuente = std::move(fuente);
    p.fin = std::move(fin);
    if (en_hilo_interfaz()) {
        lanza_siguiente();
        return true;
    }
    // No interface to keep free: the pass runs here.
    termina(recorre(p.fuente, p.parar, p.acaba));
    return true;
}

bool inicia_en_trabajador(FuenteEnviosAgencia fuente, std::function<void(const QString&)> fin, const QString& fichero) {
    Pase& p = pase();
    if (!en_hilo_interfaz()) return inicia(std::move(fuente), std::move(fin), fichero);
    if (!toma(fichero)) return false;
    p.fin = std::move(fin);
    const auto parar = p.parar;
    const auto acaba = p.acaba;
    auto propia = std::make_shared<FuenteEnviosAgencia>(std::move(fuente));
    auto error = std::make_shared<QString>();
    // The worker answers for the company open now, whatever the interface opens meanwhile.
    auto encargo = EmpresaDeTrabajo::encarga();
    QThread* hilo = QThread::create([propia, parar, acaba, error, encargo] {
        avisa_vigia_ejecucion();
        const EmpresaDeTrabajo empresa(encargo);
        *error = recorre(*propia, parar, acaba);
        // The source goes on this thread: its connections were opened here, and the sending
        // lock it may hold is let go before the pass is told ended.
        *propia = {};
        suelta_ficheros();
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

QString rechazo_fichero(const QString& fichero) {
    if (fichero.isEmpty()) return {};
    if (restauracion_en_curso(fichero) || [&] {
            std::lock_guard<std::mutex> b(cerrojo_fin());
            return pase().retenidos.count(canonica(fichero)) > 0;
        }())
        return QStringLiteral("Se está restaurando una copia de seguridad de la empresa %1 o se está sustituyendo su "
                              "contenido: lo que tiene pendiente de enviar espera a que termine.")
            .arg(QFileInfo(fichero).fileName());
    return {};
}

bool escribe_en(const QString& fichero) {
    if (restauracion_en_curso(fichero)) return false;
    Pase& p = pase();
    const QString f = canonica(fichero);
    std::lock_guard<std::mutex> b(cerrojo_fin());
    if (p.retenidos.count(f)) return false;
    if (p.en_curso && !p.suelto) p.ficheros.insert(f);
    return true;
}

std::shared_ptr<void> detiene(const QString& fichero) {
    Pase& p = pase();
    const QString f = fichero.isEmpty() ? QString() : canonica(fichero);
    if (!f.isEmpty()) {
        std::lock_guard<std::mutex> b(cerrojo_fin());
        p.retenidos.insert(f);
    }
    auto retencion = std::shared_ptr<void>(nullptr, [f](void*) {
        if (f.isEmpty()) return;
        std::lock_guard<std::mutex> b(cerrojo_fin());
        auto& r = pase().retenidos;
        if (const auto i = r.find(f); i != r.end()) r.erase(i);
    });
    // Read under `cerrojo_fin`. A pass that named no file may write into any.
    const auto escribe = [&p, f] {
        return p.en_curso && !p.suelto && (f.isEmpty() || p.ficheros.empty() || p.ficheros.count(f) > 0);
    };
    {
        std::lock_guard<std::mutex> b(cerrojo_fin());
        if (!escribe()) return retencion;
        p.acaba->store(true);
    }
    if (en_el_pase) return retencion;
    if (pausa_detencion()) pausa_detencion()(QStringLiteral("esperando"));
    // Leaving the company, the interface waits for the pass's very end, so that the company opened
    // next can start its own.
    const bool hasta_el_fin = f.isEmpty() && en_hilo_interfaz();
    const auto sigue = [&] { return escribe() || (hasta_el_fin && p.en_curso); };
    if (en_hilo_interfaz() && qobject_cast<QApplication*>(QCoreApplication::instance())) {
        // A run whose worker only waits; the answer under way is written here meanwhile.
        const auto parar = p.parar;
        espera_red(QStringLiteral("Envío a Hacienda"), QStringLiteral("Terminando el envío en curso ..."),
                   [&](const std::function<bool()>& para) {
                       std::unique_lock<std::mutex> b(cerrojo_fin());
                       while (sigue()) {
                           if (para()) parar->store(true);
                           fin_visto().wait_for(b, std::chrono::milliseconds(50));
                       }
                   });
    } else if (en_hilo_interfaz()) {
        QEventLoop bucle;
        p.esperas.push_back(&bucle);
        const bool sin_acabar = [&] {
            std::lock_guard<std::mutex> b(cerrojo_fin());
            return sigue();
        }();
        if (sin_acabar) bucle.exec(QEventLoop::ExcludeUserInputEvents);
        auto& v = p.esperas;
        v.erase(std::remove(v.begin(), v.end(), &bucle), v.end());
    } else {
        std::unique_lock<std::mutex> b(cerrojo_fin());
        fin_visto().wait(b, [&] { return !escribe(); });
    }
    return retencion;
}

bool esperado_aqui(const QString& fichero) {
    std::lock_guard<std::mutex> b(cerrojo_fin());
    return pase().retenidos.count(canonica(fichero)) > 0;
}

void fija_pausa_detencion(std::function<void(const QString&)> pausa) { pausa_detencion() = std::move(pausa); }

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
