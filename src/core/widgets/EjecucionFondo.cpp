#include "core/widgets/EjecucionFondo.h"

#include "core/base/EstadoPrograma.h"
#include "core/base/Mensajes.h"
#include "core/data/BaseDatos.h"
#include "core/data/ModBasedatos.h"
#include "core/widgets/frmProgreso.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCloseEvent>
#include <QEventLoop>
#include <QKeyEvent>
#include <QPointer>
#include <QProgressBar>
#include <QThread>
#include <QTimer>
#include <QDeadlineTimer>
#include <exception>
#include <optional>
#include <mutex>
#include <vector>

namespace tarnex {

namespace {

int g_en_curso = 0;

// The runs going now, on the interface thread, the latest last: their windows and captions.
struct EjecucionViva {
    QPointer<QWidget> ventana;
    QString titulo;
};
std::vector<EjecucionViva>& vivas() {
    static std::vector<EjecucionViva> v;
    return v;
}

// Whether `w` is `v` or holds it, through its parents (windows included: a working window is
// a child of the main window, a window opened from another window a child of that one).
bool contiene(const QWidget* w, const QWidget* v) {
    for (const QWidget* p = v; p; p = p->parentWidget())
        if (p == w) return true;
    return false;
}

QString texto_rechazo(const QString& titulo, const QString& accion) {
    return QStringLiteral("No se puede %1 mientras está en marcha «%2». Espere a que termine, o párelo con «Cancelar», "
                          "y vuelva a intentarlo.")
        .arg(accion, titulo);
}

std::mutex& cerrojo_vigia() {
    static std::mutex m;
    return m;
}
std::function<void(bool)>& vigia() {
    static std::function<void(bool)> v;
    return v;
}

// Escape anywhere in the window (or its panel) stops the run; closing the window asks the same
// and waits for the stop.
class FiltroEjecucion : public QObject {
public:
    FiltroEjecucion(QWidget* ventana, QWidget* panel, Avance& avance)
        : ventana_(ventana), panel_(panel), avance_(avance) {}
    void fija_panel(QWidget* panel) { panel_ = panel; }
    void fija_parar(QWidget* parar) { parar_ = parar; }

protected:
    bool eventFilter(QObject* objeto, QEvent* evento) override {
        auto* w = qobject_cast<QWidget*>(objeto);
        if (!w) return false;
        // A window that holds the run's window (the main window, the window it was opened from)
        // would delete it, and the run's panel, under the run: it stays, and says why.
        if (evento->type() == QEvent::Close && ventana_ && w->isWindow() && w != ventana_->window() &&
            contiene(w, ventana_)) {
            evento->ignore();
            rehusa_por_ejecucion(w == estado().FormularioPrincipal.data() ? QStringLiteral("salir del programa")
                                                                         : QStringLiteral("cerrar esta ventana"));
            return true;
        }
        if (!dentro(w)) return false;
        // Escape is taken before any shortcut of the window can claim it (a «Salir» on Escape,
        // disabled for the run, would swallow it while the window still has the keys).
        if ((evento->type() == QEvent::KeyPress || evento->type() == QEvent::ShortcutOverride) &&
            static_cast<QKeyEvent*>(evento)->key() == Qt::Key_Escape) {
            avance_.cancela();
            evento->accept();
            return true;
        }
        if (evento->type() == QEvent::Close && ventana_ && w == ventana_->window()) {
            avance_.cancela();
            evento->ignore();
            return true;
        }
        // The window's own keys and shortcuts (a «Guardar» on its key) reach nothing of it but
        // the stop button while the run goes: a second run never starts inside the first.
        if (ventana_ && (w == ventana_ || ventana_->isAncestorOf(w)) && !(parar_ && contiene(parar_, w))) {
            switch (evento->type()) {
                case QEvent::ShortcutOverride:
                    evento->accept();
                    return true;
                case QEvent::KeyPress:
                case QEvent::KeyRelease:
                case QEvent::MouseButtonPress:
                case QEvent::MouseButtonDblClick:
                case QEvent::MouseButtonRelease:
                case QEvent::Wheel:
                    return true;
                default:
                    break;
            }
        }
        return false;
    }

private:
    bool dentro(QWidget* w) const {
        return (ventana_ && (w == ventana_ || ventana_->isAncestorOf(w))) ||
               (panel_ && (w == panel_ || panel_->isAncestorOf(w)));
    }
    QPointer<QWidget> ventana_;
    QPointer<QWidget> panel_;
    QPointer<QWidget> parar_;
    Avance& avance_;
};

// Disables every control of the window except the stop button, the bar and what holds them.
void desactiva(QWidget* w, const QWidget* parar, const QWidget* barra, std::vector<QPointer<QWidget>>& hechos) {
    for (QObject* o : w->children()) {
        auto* c = qobject_cast<QWidget*>(o);
        if (!c || c->isWindow() || c == parar || c == barra) continue;
        if ((parar && c->isAncestorOf(parar)) || (barra && c->isAncestorOf(barra))) {
            desactiva(c, parar, barra, hechos);
        } else if (!c->testAttribute(Qt::WA_ForceDisabled)) {
            c->setEnabled(false);
            hechos.emplace_back(c);
        }
    }
}

}  // namespace

bool ejecucion_en_curso() {
    return g_en_curso > 0;
}

bool rehusa_por_ejecucion(const QString& accion) {
    if (vivas().empty()) return false;
    const EjecucionViva& e = vivas().back();
    QString titulo = e.titulo;
    if (titulo.isEmpty() && e.ventana) titulo = e.ventana->windowTitle();
    if (titulo.isEmpty()) titulo = QStringLiteral("un proceso");
    MsgBox(texto_rechazo(titulo, accion), Botones::Aceptar, Icono::Exclamacion);
    return true;
}

std::function<void(bool)> fija_vigia_ejecuciones(std::function<void(bool)> v) {
    std::lock_guard<std::mutex> b(cerrojo_vigia());
    std::swap(vigia(), v);
    return v;
}

namespace {
constexpr int EsperaSinPanelPrograma = 10;
std::atomic<int> espera_sin_panel{EsperaSinPanelPrograma};
}  // namespace

void fija_espera_sin_panel(int ms) { espera_sin_panel = ms < 0 ? EsperaSinPanelPrograma : ms; }

void avisa_vigia_ejecucion() {
    std::lock_guard<std::mutex> b(cerrojo_vigia());
    if (vigia()) vigia()(QThread::currentThread() != qApp->thread());
}

bool espera_red(const QString& titulo, const QString& texto,
                const std::function<void(const std::function<bool()>&)>& trabajo) {
    auto* app = qobject_cast<QApplication*>(QCoreApplication::instance());
    if (!app || QThread::currentThread() != app->thread()) {
        trabajo([] { return false; });
        return true;
    }
    OpcionesEjecucion o;
    o.titulo = titulo;
    o.texto = texto;
    return ejecuta_en_fondo(QApplication::activeWindow(), [&trabajo](Avance& a) { trabajo([&a] { return a.para(); }); }, o);
}

bool ejecuta_en_fondo(QWidget* ventana, const std::function<void(Avance&)>& trabajo,
                      const OpcionesEjecucion& o) {
    Avance avance;
    std::exception_ptr fallo;

    // What was asked before the run is off the screen before the work starts.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);

    QPointer<QWidget> activa = QApplication::activeWindow();
    // A run belongs to a window: with none given, the window the user started it from.
    if (!ventana) {
        ventana = activa;
        // Not the panel of a run already going: the window that run belongs to.
        if (qobject_cast<frmProgreso*>(ventana)) ventana = ventana->parentWidget();
    }
    QPointer<QProgressBar> barra = o.barra;
    QPointer<QAbstractButton> parar = o.parar;
    const bool mueve = o.mueve_barra;

    ++g_en_curso;
    vivas().push_back({ventana, o.titulo});
    if (o.escribe) marca_escritura_fondo(true);
    QEventLoop bucle;
    QThread* hilo = QThread::create([&] {
        {
            std::lock_guard<std::mutex> b(cerrojo_vigia());
            if (vigia()) vigia()(QThread::currentThread() != qApp->thread());
        }
        // A run that only reads stops inside the query it is in: SQLite asks between steps.
        BaseDatos* lectura = nullptr;
        if (o.lectura) {
            try {
                lectura = &base_datos_empresa();
                lectura->interrumpe_si([&avance] { return avance.cancelada(); });
            } catch (...) {
                lectura = nullptr;  // the work meets the same failure and tells it
            }
        }
        try {
            trabajo(avance);
        } catch (const ProcesoCancelado&) {
            avance.cancela();
            avance.para();
        } catch (...) {
            // A query interrupted by the stop fails: that is the stop, not an error.
            if (o.lectura && avance.cancelada()) avance.para();
            else fallo = std::current_exception();
        }
        if (o.lectura && avance.cancelada()) avance.para();
        if (lectura) lectura->interrumpe_si({});
        // The worker's own company connection ends with the run.
        suelta_base_datos_empresa_hilo();
    });
    QObject::connect(hilo, &QThread::finished, &bucle, &QEventLoop::quit, Qt::QueuedConnection);
    hilo->start();

    // A run that ends within a moment (a short print, a small export) is over before the eye
    // could tell a frozen window: it gets no panel and the window is left as it is. Making and
    // showing the panel, disabling the window's controls and giving them back cost several
    // milliseconds, many times such a run's own work.
    const int EsperaSinPanel = espera_sin_panel;
    // The panel belongs to the run's window; held by a guard in case code deletes that window.
    QPointer<frmProgreso> panel;
    std::optional<FiltroEjecucion> filtro;
    std::vector<QPointer<QWidget>> desactivados;
    QMetaObject::Connection con_parar;
    bool parar_activo = false, acompanada = false;
    if (!hilo->wait(QDeadlineTimer(EsperaSinPanel))) {
        acompanada = true;
        filtro.emplace(ventana, nullptr, avance);
        qApp->installEventFilter(&*filtro);
        if (!barra || !parar) {
            panel = new frmProgreso(
                ventana, o.titulo.isEmpty() && ventana ? ventana->windowTitle() : o.titulo, o.texto, avance);
            panel->setWindowModality(Qt::NonModal);
            if (barra) panel->oculta_barra();
            filtro->fija_panel(panel);
            panel->show();
        }
        if (barra && mueve) {
            barra->setRange(0, 100);
            barra->setValue(0);
            barra->setVisible(true);
        }
        if (parar) {
            filtro->fija_parar(parar);
            parar_activo = parar->isEnabled();
            parar->setEnabled(true);
            con_parar = QObject::connect(parar, &QAbstractButton::clicked, parar, [&avance] { avance.cancela(); });
        }
        if (ventana) desactiva(ventana, parar, barra, desactivados);

        auto refresca = [&] {
            if (panel) panel->refresca();
            if (barra && mueve) {
                if (avance.total() > 0) {
                    barra->setRange(0, 100);
                    barra->setValue(avance.porcentaje());
                } else {
                    barra->setRange(0, 0);
                }
            }
        };
        // The bar shows at once how far the run has gone in the moment it ran without a panel.
        refresca();
        QTimer reloj;
        QObject::connect(&reloj, &QTimer::timeout, refresca);
        // The first look sooner, as the run has already gone for a moment.
        reloj.setInterval(20);
        QObject::connect(&reloj, &QTimer::timeout, [&reloj] { reloj.setInterval(50); });
        reloj.start();
        // The work's end comes through the loop; input other than the stop reaches no control of
        // the window, which is disabled.
        bucle.exec();
        reloj.stop();
        // The bar ends where the work ended, even when the run finished between two looks.
        refresca();
    }
    hilo->wait();
    delete hilo;
    // A stop asked while the run could still be seen going counts for a run that only reads,
    // even when its last step was already done: nothing it read is kept.
    if (o.lectura && avance.cancelada()) avance.para();
    if (o.escribe) marca_escritura_fondo(false);
    --g_en_curso;
    vivas().pop_back();

    if (acompanada) {
        qApp->removeEventFilter(&*filtro);
        for (auto& w : desactivados)
            if (w) w->setEnabled(true);
        if (parar) {
            QObject::disconnect(con_parar);
            parar->setEnabled(parar_activo);
        }
        if (barra && mueve) {
            barra->setRange(0, 100);
            barra->setVisible(false);
        }
    }
    if (panel) {
        delete panel.data();
        // The window that had the keys before the panel has them again when it goes.
        if (activa && activa->isVisible() && QApplication::activeWindow() != activa) {
            activa->activateWindow();
            QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
        }
    }
    if (fallo) std::rethrow_exception(fallo);
    return !avance.detenida();
}

}  // namespace tarnex
