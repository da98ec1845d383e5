#include "BaseDatosPrueba.h"
#include "PruebaTarnex.h"
#include "RespuestaInterfaz.h"
#include "SqliteDirecta.h"

#include "core/base/ErrorTarnex.h"
#include "core/base/EstadoPrograma.h"
#include "core/base/Mensajes.h"
#include "core/data/BaseDatos.h"
#include "core/data/ModBasedatos.h"
#include "core/widgets/EjecucionFondo.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QThread>
#include <QTimer>
#include <QVBoxLayout>
#include <atomic>
#include <memory>

using namespace tarnex;

namespace {

// A window with a field, its own run button and a stop button.
struct Ventana {
    QWidget w;
    QLineEdit* campo = new QLineEdit(&w);
    QPushButton* iniciar = new QPushButton(QStringLiteral("Iniciar"), &w);
    QPushButton* parar = new QPushButton(QStringLiteral("Cancelar Proceso"), &w);
    QProgressBar* barra = new QProgressBar(&w);
    Ventana() {
        auto* capa = new QVBoxLayout(&w);
        for (QWidget* c : std::initializer_list<QWidget*>{campo, iniciar, parar, barra}) capa->addWidget(c);
        parar->setEnabled(false);
        barra->setVisible(false);
        w.show();
    }
};

// Busy work of `ms` milliseconds on the calling thread, in whole steps of 5 ms.
int trabaja(Avance& a, int ms) {
    a.fija_total(ms / 5);
    int pasos = 0;
    for (; pasos < ms / 5; ++pasos) {
        if (a.para()) break;
        QElapsedTimer t;
        t.start();
        while (t.elapsed() < 5) {
        }
        a.avanza();
    }
    return pasos;
}

}  // namespace

class EjecucionFondo : public pruebas::PruebaTarnex {};

TEST_F(EjecucionFondo, TheWorkRunsOffTheInterfaceThreadWhichKeepsTicking) {
    Ventana v;
    int pasos = 0;
    bool campo_activo = true, parar_activo = false, barra_visible = false;
    // The window looked at halfway through the work, from the interface thread (a minute guards
    // against an interface that never answers).
    const auto mira = [&] {
        auto visto = std::make_shared<std::atomic<bool>>(false);
        QMetaObject::invokeMethod(qApp, [&, visto] {
            campo_activo = v.campo->isEnabled();
            parar_activo = v.parar->isEnabled();
            barra_visible = v.barra->isVisible();
            *visto = true;
        }, Qt::QueuedConnection);
        for (int i = 0; i < 60000 && !*visto; ++i) QThread::msleep(1);
    };
    const auto r = pruebas::mide_respuesta([&] {
        EXPECT_TRUE(ejecuta_en_fondo(&v.w, [&](Avance& a) {
            pasos = trabaja(a, 600);
            mira();
            pasos += trabaja(a, 600);
        }, {.barra = v.barra, .parar = v.parar}));
    });
    EXPECT_EQ(pasos, 240);
    EXPECT_EQ(r.ejecuciones, 1);
    EXPECT_EQ(r.en_interfaz, 0);
    EXPECT_TRUE(pruebas::interfaz_viva(r));
    // While it ran only the stop button took input, and the window's own bar showed.
    EXPECT_FALSE(campo_activo);
    EXPECT_TRUE(parar_activo);
    EXPECT_TRUE(barra_visible);
    // Afterwards everything is as it was.
    EXPECT_TRUE(v.campo->isEnabled());
    EXPECT_FALSE(v.parar->isEnabled());
    EXPECT_FALSE(v.barra->isVisible());
}

TEST_F(EjecucionFondo, StopButtonPanelAndEscapeStopTheRunAtAWholeStep) {
    struct Caso {
        const char* como;
        std::function<void(Ventana&)> para;
        bool boton_propio;
    };
    const Caso casos[] = {
        {"own stop button", [](Ventana& v) { v.parar->click(); }, true},
        {"panel's Cancelar",
         [](Ventana& v) {
             auto* b = v.w.findChild<QPushButton*>(QStringLiteral("cmdCancelar"));
             ASSERT_NE(b, nullptr);
             EXPECT_EQ(b->text(), QStringLiteral("Cancelar"));
             b->click();
         },
         false},
        {"Escape in the window",
         [](Ventana& v) {
             QKeyEvent k(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
             QApplication::sendEvent(v.parar, &k);
         },
         true},
        {"closing the window", [](Ventana& v) { v.w.close(); }, false},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.como);
        Ventana v;
        int pasos = 0;
        QTimer::singleShot(150, [&] { c.para(v); });
        OpcionesEjecucion o;
        if (c.boton_propio) o.parar = v.parar;
        EXPECT_FALSE(ejecuta_en_fondo(&v.w, [&](Avance& a) { pasos = trabaja(a, 5000); }, o));
        EXPECT_GT(pasos, 0);
        EXPECT_LT(pasos, 1000);
        EXPECT_TRUE(v.w.isVisible());
        EXPECT_EQ(v.w.findChild<QWidget*>(QStringLiteral("frmProgreso")), nullptr);
    }
    EXPECT_EQ(mensaje_cancelado(QStringLiteral("Importados 3 de 10 registros.")),
              QStringLiteral("Proceso cancelado. Importados 3 de 10 registros."));
}

// Counts the key presses that reach a window's own handling.
class Teclas : public QObject {
public:
    int vistas = 0;

protected:
    bool eventFilter(QObject*, QEvent* e) override {
        if (e->type() == QEvent::KeyPress) ++vistas;
        return false;
    }
};

// A window that holds the run's window (the main window, the window it was opened from) would
// take it, and the run's panel, with it: it stays and says why, naming the run. The run's own
// window takes no key but Escape meanwhile, and a run given no window belongs to the active one.
TEST_F(EjecucionFondo, TheWindowsThatHoldARunStayAndItsKeysReachNothingButTheStop) {
    for (const bool sin_ventana : {false, true}) {
        SCOPED_TRACE(sin_ventana ? "no window given" : "its window given");
        msg.limpia();
        QWidget principal;
        principal.show();
        estado().FormularioPrincipal = &principal;
        struct Vuelve {
            ~Vuelve() { estado().FormularioPrincipal = nullptr; }
        } vuelve;
        auto* hija = new QWidget(&principal, Qt::Window);   // a window opened from the main window
        hija->show();
        Ventana v;
        v.w.setWindowTitle(QStringLiteral("Listado de Clientes"));
        v.w.setParent(hija, Qt::Window);
        v.w.show();
        if (sin_ventana) {
            v.w.activateWindow();
            QApplication::processEvents();
            if (QApplication::activeWindow() != &v.w) QApplication::setActiveWindow(&v.w);
            ASSERT_EQ(QApplication::activeWindow(), &v.w);
        }
        Teclas teclas;
        v.w.installEventFilter(&teclas);
        v.campo->installEventFilter(&teclas);
        bool principal_visible = false, hija_visible = false, campo_activo = true;
        QTimer::singleShot(150, [&] {
            principal.close();
            hija->close();
            for (QWidget* destino : {static_cast<QWidget*>(&v.w), static_cast<QWidget*>(v.campo)}) {
                QKeyEvent k(QEvent::KeyPress, Qt::Key_F9, Qt::NoModifier);
                QApplication::sendEvent(destino, &k);
            }
            principal_visible = principal.isVisible();
            hija_visible = hija->isVisible();
            campo_activo = v.campo->isEnabled();
            QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
            QApplication::sendEvent(&v.w, &esc);
        });
        int pasos = 0;
        EXPECT_FALSE(ejecuta_en_fondo(sin_ventana ? nullptr : &v.w, [&](Avance& a) { pasos = trabaja(a, 5000); },
                                      {.titulo = QStringLiteral("Listado de Clientes")}));
        EXPECT_LT(pasos, 1000);
        EXPECT_TRUE(principal_visible);
        EXPECT_TRUE(hija_visible);
        EXPECT_FALSE(campo_activo);
        EXPECT_EQ(teclas.vistas, 0);
        const QString espera = QStringLiteral(
            " mientras está en marcha «Listado de Clientes». Espere a que termine, o párelo con «Cancelar», y vuelva a "
            "intentarlo.");
        EXPECT_EQ(msg.textos_mostrados(),
                  QStringList({QStringLiteral("No se puede salir del programa") + espera,
                               QStringLiteral("No se puede cerrar esta ventana") + espera}));
        // With no run going nothing is refused.
        EXPECT_FALSE(rehusa_por_ejecucion(QStringLiteral("salir del programa")));
        EXPECT_EQ(msg.textos_mostrados().size(), 2);
        v.w.setParent(nullptr);
    }
}

// Every panel shown and every change of a control's enabled state while a run goes.
class Testigo : public QObject {
public:
    int paneles = 0, cambios = 0;

protected:
    bool eventFilter(QObject* o, QEvent* e) override {
        if (e->type() == QEvent::Show && o->objectName() == QLatin1String("frmProgreso")) ++paneles;
        if (e->type() == QEvent::EnabledChange) ++cambios;
        return false;
    }
};

TEST_F(EjecucionFondo, AShortRunGetsNoPanelAndLeavesTheWindowAsItIsALongOneGetsBoth) {
    for (const int ms : {0, 300}) {
        SCOPED_TRACE(ms);
        // The wait is set to what each case tests: a run of no work ends within any wait a busy
        // machine could stretch, and a run of some work outlives one of none.
        fija_espera_sin_panel(ms == 0 ? 600000 : 0);
        struct Vuelve {
            ~Vuelve() { fija_espera_sin_panel(-1); }
        } vuelve;
        Ventana v;
        Testigo t;
        qApp->installEventFilter(&t);
        bool fuera = false;
        fija_vigia_ejecuciones([&](bool f) { fuera = f; });
        int pasos = -1;
        EXPECT_TRUE(ejecuta_en_fondo(&v.w, [&](Avance& a) { pasos = trabaja(a, ms); }));
        fija_vigia_ejecuciones({});
        qApp->removeEventFilter(&t);
        EXPECT_TRUE(fuera);
        EXPECT_EQ(pasos, ms / 5);
        EXPECT_EQ(t.paneles, ms == 0 ? 0 : 1);
        if (ms == 0) EXPECT_EQ(t.cambios, 0);
        else EXPECT_GT(t.cambios, 0);
        EXPECT_TRUE(v.campo->isEnabled());
        EXPECT_EQ(v.w.findChild<QWidget*>(QStringLiteral("frmProgreso")), nullptr);
    }
}

TEST_F(EjecucionFondo, AnErrorOfTheWorkComesBackOnTheInterfaceThread) {
    Ventana v;
    try {
        ejecuta_en_fondo(&v.w, [](Avance&) { throw ErrorTarnex(3022, QStringLiteral("duplicado")); });
        FAIL() << "no error";
    } catch (const ErrorTarnex& e) {
        EXPECT_EQ(e.numero(), 3022);
    }
    EXPECT_TRUE(v.campo->isEnabled());
}

// A question with a detail asked by the work is shown by the interface thread, summary and detail
// apart, and its answer goes back to the work.
TEST_F(EjecucionFondo, AQuestionWithADetailOfTheWorkIsAskedOnTheInterfaceThread) {
    Ventana v;
    msg.responde(Respuesta::No);
    Respuesta r = Respuesta::Si;
    ejecuta_en_fondo(&v.w, [&](Avance&) {
        r = MsgBoxDetalle(QStringLiteral("¿Desea seguir?"), QStringLiteral("- uno\n- dos"), Botones::SiNo, Icono::Pregunta);
    });
    EXPECT_EQ(r, Respuesta::No);
    ASSERT_FALSE(msg.registro().empty());
    EXPECT_EQ(msg.ultimo().texto, "¿Desea seguir?");
    EXPECT_EQ(msg.ultimo().detalle, "- uno\n- dos");
    EXPECT_EQ(msg.ultimo().botones, Botones::SiNo);
}

TEST_F(EjecucionFondo, TheWorkerHasItsOwnConnectionAndTheInterfaceWaitsForItsLock) {
    const QString fichero = ruta("01.MDB");
    auto bd = BaseDatos::crea(fichero);
    bd->Execute("CREATE TABLE t (n INTEGER)");
    // A short lock wait: a read refused as busy while the run writes must still wait.
    fija_espera_bloqueo(50);
    std::atomic<bool> lectura_espera{false};
    QThread* interfaz = QThread::currentThread();
    fija_aviso_espera_bloqueo([&] {
        if (QThread::currentThread() != interfaz) return;
        lectura_espera = true;
        lectura_espera.notify_all();
    });
    Ventana v;
    std::atomic<bool> misma_conexion{true};
    int lecturas = 0;
    QString error;
    QTimer lector;
    lector.setInterval(5);
    QObject::connect(&lector, &QTimer::timeout, [&] {
        try {
            bd->valor_consulta("SELECT count(*) FROM t");
            ++lecturas;
        } catch (const ErrorTarnex& e) {
            error = e.descripcion();
        }
    });
    lector.start();
    ejecuta_en_fondo(
        &v.w,
        [&](Avance&) {
            auto propia = BaseDatos::abre(fichero);
            misma_conexion = propia->conexion() == bd->conexion();
            Transaccion t(*propia);
            for (int i = 0; i < 2000; ++i) propia->Execute("INSERT INTO t VALUES (?)", {i});
            t.confirma();
            // Another holder keeps the file locked, as a long commit would, until a read of the
            // interface waits for it, and for a while after, past the short wait.
            pruebas::SqliteDirecta otro(fichero, true);
            otro.ejecuta("BEGIN EXCLUSIVE");
            lectura_espera.wait(false);
            QThread::msleep(300);
            otro.ejecuta("COMMIT");
        },
        {.escribe = true});
    lector.stop();
    fija_aviso_espera_bloqueo({});
    EXPECT_TRUE(lectura_espera);
    fija_espera_bloqueo(5000);
    EXPECT_FALSE(misma_conexion);
    EXPECT_TRUE(error.isEmpty()) << error.toStdString();
    EXPECT_GT(lecturas, 0);
    EXPECT_EQ(bd->valor_consulta("SELECT count(*) FROM t").toInt(), 2000);
}

// Routines that reach the company through `base_datos_empresa()` get, on the worker, a connection
// of its own that all of them share (so they share the run's transaction), let go with the run.
TEST_F(EjecucionFondo, TheCompanyDatabaseOfAWorkerIsItsOwnSharedByTheRunAndLetGoAtItsEnd) {
    auto bd = pruebas::crea_empresa();
    bd->Execute("CREATE TABLE t (n INTEGER)");
    Ventana v;
    bool propia = false, compartida = false, visto_en_transaccion = false;
    std::weak_ptr<detalle::Conexion> de_la_ejecucion;
    ejecuta_en_fondo(
        &v.w,
        [&](Avance&) {
            BaseDatos& b = base_datos_empresa();
            propia = &b != estado().BaseDatosEmpresa.get() && b.conexion() != bd->conexion();
            compartida = &base_datos_empresa() == &b;
            de_la_ejecucion = b.conexion();
            Transaccion t(b);
            b.Execute("INSERT INTO t VALUES (1)");
            // Another routine of the same run sees the uncommitted row.
            visto_en_transaccion = base_datos_empresa().valor_consulta("SELECT count(*) FROM t").toInt() == 1;
            t.confirma();
        },
        {.escribe = true});
    EXPECT_TRUE(propia);
    EXPECT_TRUE(compartida);
    EXPECT_TRUE(visto_en_transaccion);
    EXPECT_EQ(bd->valor_consulta("SELECT count(*) FROM t").toInt(), 1);
    // The run's connection closed with it; the interface keeps its own.
    EXPECT_TRUE(de_la_ejecucion.expired());
    EXPECT_EQ(&base_datos_empresa(), estado().BaseDatosEmpresa.get());
}
