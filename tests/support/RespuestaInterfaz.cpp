#include "RespuestaInterfaz.h"

#include "core/widgets/EjecucionFondo.h"

#include <QApplication>
#include <QDeadlineTimer>
#include <QEventLoop>
#include <QKeyEvent>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QThread>
#include <QWidget>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <future>
#include <mutex>
#include <set>
#include <thread>
#include <vector>

namespace tarnex::pruebas {

namespace {

// What the probe's timer and the runs' workers tell one another.
struct Marcha {
    std::mutex m;
    std::condition_variable cv;
    QElapsedTimer reloj;       // read on every thread: it only reads the monotonic clock
    int tics = 0;
    int tics_en_marcha = 0;
    int activos = 0;           // workers at their work now
    qint64 desde = 0;          // since when some worker has been at work
    qint64 ms_en_marcha = 0;
    std::set<std::thread::id> en_curso;
    int ejecuciones = 0, en_interfaz = 0, hilos = 0, atendidos = 0;
    bool cerrada = false;

    void termina(std::thread::id h) {
        std::lock_guard<std::mutex> b(m);
        if (cerrada || !en_curso.erase(h)) return;
        if (--activos == 0) ms_en_marcha += reloj.elapsed() - desde;
    }
};

// A worker's end, told when its thread ends: a thread that `std::async` started has no QThread
// that would say it finished, and a connection to one that never does is never freed.
struct FinDeHilo {
    std::weak_ptr<Marcha> marcha;
    ~FinDeHilo() {
        if (const auto m = marcha.lock()) m->termina(std::this_thread::get_id());
    }
};
thread_local FinDeHilo fin_de_hilo;

constexpr int TicsAlEmpezar = 3;
constexpr int GuardaAlEmpezarMs = 60000;

}  // namespace

::testing::AssertionResult atendio(int tics, qint64 ms, int minimo) {
    const qint64 pedidos = std::max<qint64>(minimo, ms / 200);
    if (tics >= pedidos) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "the interface ticked " << tics << " times in " << ms
                                         << " ms of the run, fewer than the " << pedidos << " asked";
}

RespuestaInterfaz mide_respuesta(const std::function<void()>& accion) {
    auto marcha = std::make_shared<Marcha>();
    marcha->reloj.start();
    fija_vigia_ejecuciones([marcha](bool fuera) {
        std::unique_lock<std::mutex> b(marcha->m);
        ++marcha->ejecuciones;
        if (!fuera) {
            ++marcha->en_interfaz;
            return;
        }
        // A worker that runs several steps tells at each: its work began at the first.
        if (marcha->cerrada || !marcha->en_curso.insert(std::this_thread::get_id()).second) return;
        ++marcha->hilos;
        if (marcha->activos++ == 0) marcha->desde = marcha->reloj.elapsed();
        fin_de_hilo.marcha = marcha;
        const int hasta = marcha->tics + TicsAlEmpezar;
        if (marcha->cv.wait_for(b, std::chrono::milliseconds(GuardaAlEmpezarMs),
                                [&] { return marcha->tics >= hasta || marcha->cerrada; }) &&
            marcha->tics >= hasta)
            ++marcha->atendidos;
    });
    {
        SondaRespuesta sonda([marcha] {
            std::lock_guard<std::mutex> b(marcha->m);
            ++marcha->tics;
            if (marcha->activos > 0) ++marcha->tics_en_marcha;
            marcha->cv.notify_all();
        });
        accion();
    }
    RespuestaInterfaz r;
    r.ms = marcha->reloj.elapsed();
    {
        std::lock_guard<std::mutex> b(marcha->m);
        // A worker that lives on past the action (one kept for later steps) worked till now.
        if (marcha->activos > 0) marcha->ms_en_marcha += marcha->reloj.elapsed() - marcha->desde;
        marcha->cerrada = true;
        marcha->cv.notify_all();
        r.ejecuciones = marcha->ejecuciones;
        r.en_interfaz = marcha->en_interfaz;
        r.hilos = marcha->hilos;
        r.atendidos = marcha->atendidos;
        r.tics_en_marcha = marcha->tics_en_marcha;
        r.ms_en_marcha = marcha->ms_en_marcha;
        r.tics = marcha->tics;
    }
    fija_vigia_ejecuciones({});
    return r;
}

::testing::AssertionResult interfaz_viva(const RespuestaInterfaz& r) {
    if (r.ejecuciones < 1) return ::testing::AssertionFailure() << "no run started";
    if (r.en_interfaz > 0)
        return ::testing::AssertionFailure() << r.en_interfaz << " of " << r.ejecuciones
                                             << " runs did their work on the interface thread";
    if (r.hilos < 1 || r.atendidos < r.hilos)
        return ::testing::AssertionFailure() << "the interface did not tick while " << r.hilos - r.atendidos << " of "
                                             << r.hilos << " workers began their work";
    return atendio(r.tics_en_marcha, r.ms_en_marcha, TicsAlEmpezar);
}

bool espera_a_que(const std::function<bool()>& condicion, int guarda_ms) {
    const QDeadlineTimer guarda(guarda_ms);
    while (!condicion()) {
        if (guarda.hasExpired()) return condicion();
        QEventLoop bucle;
        QTimer::singleShot(2, &bucle, &QEventLoop::quit);
        bucle.exec();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    return true;
}

bool atiende_lo_pendiente(int guarda_ms) {
    auto hecho = std::make_shared<bool>(false);
    QMetaObject::invokeMethod(qApp, [hecho] {
        QMetaObject::invokeMethod(qApp, [hecho] { *hecho = true; }, Qt::QueuedConnection);
    }, Qt::QueuedConnection);
    return espera_a_que([hecho] { return *hecho; }, guarda_ms);
}

GuardaCancelacion::GuardaCancelacion(std::function<void()> desatasca) : desatasca_(std::move(desatasca)) {
    guarda_.setSingleShot(true);
    guarda_.setInterval(GuardaTrasCancelarMs);
    QObject::connect(&guarda_, &QTimer::timeout, [this] {
        atascada_ = true;
        if (desatasca_) desatasca_();
    });
}

GuardaCancelacion::~GuardaCancelacion() {
    if (atascada_)
        ADD_FAILURE() << "the run went on after «Cancelar» was pressed, until the test stopped what it was "
                         "waiting for";
}

void GuardaCancelacion::pulsado() {
    if (desatasca_) guarda_.start();
}

int cancela_al_avanzar(const std::function<void()>& accion, const std::function<QPushButton*()>& boton,
                       const std::function<QProgressBar*()>& barra, const std::function<void()>& desatasca) {
    GuardaCancelacion guarda(desatasca);
    int visto = -1;
    // The press always comes while the run goes, however quickly this machine would end it: with
    // no bar to wait for, the runs are held at their start until the press; with one, a worker is
    // held at its first whole step after it has gone one percent (what the bar shows first) until
    // then. The guard only keeps a run that never shows the button from hanging the test.
    auto pulsado = std::make_shared<std::promise<void>>();
    std::shared_future<void> pulsado_visto = pulsado->get_future().share();
    const auto espera_pulsacion = [pulsado_visto] { pulsado_visto.wait_for(std::chrono::seconds(60)); };
    std::function<void(bool)> anterior;
    std::function<void(const Avance&)> anterior_pasos;
    if (!barra)
        anterior = fija_vigia_ejecuciones([espera_pulsacion, &anterior](bool fuera) {
            if (anterior) anterior(fuera);
            if (fuera) espera_pulsacion();
        });
    else
        anterior_pasos = fija_vigia_pasos([espera_pulsacion, &anterior_pasos](const Avance& a) {
            if (anterior_pasos) anterior_pasos(a);
            if (QThread::currentThread() != qApp->thread() && a.porcentaje() >= 1) espera_pulsacion();
        });
    QTimer cancela;
    QObject::connect(&cancela, &QTimer::timeout, [&] {
        QPushButton* b = boton();
        if (!b || !b->isVisible()) return;
        QProgressBar* p = barra ? barra() : nullptr;
        if (barra && (!p || !p->isVisible() || p->value() < 1)) return;
        visto = p ? p->value() : 0;
        cancela.stop();
        b->click();
        guarda.pulsado();
        pulsado->set_value();
    });
    cancela.start(1);
    accion();
    cancela.stop();
    if (!barra) fija_vigia_ejecuciones(anterior);
    else fija_vigia_pasos(anterior_pasos);
    return visto;
}

QPushButton* cancelar_del_panel() {
    for (QWidget* t : QApplication::topLevelWidgets())
        if (t->objectName() == QLatin1String("frmProgreso") && t->isVisible())
            if (auto* b = t->findChild<QPushButton*>(QStringLiteral("cmdCancelar")); b && b->isVisible()) return b;
    return nullptr;
}

bool cancela_cuando(const std::function<void()>& accion, const std::function<QPushButton*()>& boton,
                    const std::function<bool()>& cuando, const std::function<void()>& desatasca) {
    GuardaCancelacion guarda(desatasca);
    bool pulsado = false;
    QTimer mira;
    QObject::connect(&mira, &QTimer::timeout, [&] {
        QPushButton* b = boton();
        if (!b || !b->isVisible() || !cuando()) return;
        mira.stop();
        pulsado = true;
        b->click();
        guarda.pulsado();
    });
    mira.start(5);
    accion();
    return pulsado;
}

void comprueba_ejecucion_viva(const std::function<void()>& accion, const std::function<QProgressBar*()>& barra,
                              const std::function<QWidget*()>& control) {
    std::vector<int> valores;
    bool control_activo = false;
    // Every value a shown bar takes is seen, not only those a look happens to catch: on a loaded
    // machine the looks can miss a quick rise.
    std::vector<QPointer<QProgressBar>> seguidas;
    QTimer mira;
    QObject::connect(&mira, &QTimer::timeout, [&] {
        QProgressBar* b = barra();
        if (!b || !b->isVisible()) return;
        if (std::find(seguidas.begin(), seguidas.end(), b) == seguidas.end()) {
            seguidas.emplace_back(b);
            QObject::connect(b, &QProgressBar::valueChanged, &mira, [&valores, b](int v) {
                if (b->isVisible()) valores.push_back(v);
            });
        }
        valores.push_back(b->value());
        QWidget* c = control();
        control_activo = control_activo || (c && c->isEnabled());
    });
    mira.start(5);
    const RespuestaInterfaz r = mide_respuesta(accion);
    mira.stop();
    EXPECT_EQ(r.ejecuciones, 1);
    EXPECT_TRUE(interfaz_viva(r));
    ASSERT_GE(valores.size(), 2u);
    EXPECT_LT(valores.front(), valores.back());
    EXPECT_FALSE(control_activo);
}

EscapeEnEjecucion::EscapeEnEjecucion(QWidget* ventana, int n) {
    QPointer<QWidget> w(ventana);
    fija_vigia_ejecuciones([cuenta = cuenta_, w, n](bool) {
        if (++*cuenta != n) return;
        const auto escape = [w, sin_ventana = !w] {
            QWidget* destino = w;
            // No window: the run's own panel.
            if (sin_ventana)
                for (QWidget* t : QApplication::topLevelWidgets())
                    if (t->objectName() == QLatin1String("frmProgreso") && t->isVisible()) destino = t;
            if (!destino) return;
            QKeyEvent k(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
            QApplication::sendEvent(destino, &k);
        };
        // Told on the worker: the key goes to the window on the interface thread, as a user's does.
        if (QThread::currentThread() == qApp->thread())
            escape();
        else
            QMetaObject::invokeMethod(qApp, escape, Qt::BlockingQueuedConnection);
    });
}

EscapeEnEjecucion::~EscapeEnEjecucion() {
    fija_vigia_ejecuciones({});
}

}  // namespace tarnex::pruebas
