/*
 * Drives two import windows that share one path: choose a file, then run its import in the
 * background and tell the outcome. The choice is kept in each window's fichero_, and the process
 * button acts only once that is set. The two differ in the import function they hand to
 * ejecuta_importacion and in the settings, which only FrmImportarAlmacen has: filled in by its
 * constructor, read from the boxes for each run and saved when it closes.
 */
#include "exchange/almacen/FrmImportarAlmacen.h"

#include "core/base/EstadoPrograma.h"
#include "core/base/Mensajes.h"
#include "core/config/Configuracion.h"
#include "core/data/BaseDatos.h"
#include "core/data/ModBasedatos.h"
#include "core/platform/ModCmnDlg.h"
#include "core/text/MensajesEstandar.h"
#include "core/widgets/EjecucionFondo.h"
#include "ui_FrmImportarAgua.h"
#include "ui_FrmImportarAlmacen.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QFile>
#include <functional>
#include <QLineEdit>
#include <QPushButton>
#include <QShortcut>

namespace tarnex {

namespace {

// Ties a stored key to its text box and its option through pointers to members, so that loading,
// reading and saving are each one loop over the same table.
struct Ajuste {
    const char* clave;
    QLineEdit* Ui::FrmImportarAlmacen::*caja;
    QString OpcionesAlmacen::*valor;
};

// A new setting needs just a row here. For example, "AlmacenFila" fills txtFila at construction,
// goes from there into fila for a run, and is saved again from the box at close.
const Ajuste ajustes[] = {
    {"AlmacenCabecera", &Ui::FrmImportarAlmacen::txtCabecera, &OpcionesAlmacen::cabecera},
    {"AlmacenFila", &Ui::FrmImportarAlmacen::txtFila, &OpcionesAlmacen::fila},
    {"AlmacenInventario", &Ui::FrmImportarAlmacen::txtInventario, &OpcionesAlmacen::inventario},
    {"AlmacenTraspasos", &Ui::FrmImportarAlmacen::txtTraspasos, &OpcionesAlmacen::traspasos},
    {"AlmacenEntradas", &Ui::FrmImportarAlmacen::TxtEntradas, &OpcionesAlmacen::entradas},
    {"AlmacenCorte", &Ui::FrmImportarAlmacen::txtCorte, &OpcionesAlmacen::corte},
    {"IdAlbaran", &Ui::FrmImportarAlmacen::txtIdAlbaran, &OpcionesAlmacen::id_albaran},
    {"IdFactura", &Ui::FrmImportarAlmacen::txtIdFactura, &OpcionesAlmacen::id_factura},
};

// «Salir» and Escape close the window; a run under way keeps Escape for its own «Cancelar».
void sale_con_escape(QWidget* ventana, QPushButton* salir) {
    // Leaves through close() so that closeEvent runs, which is where FrmImportarAlmacen saves its
    // settings.
    QObject::connect(salir, &QPushButton::clicked, ventana, &QWidget::close);
    auto* escape = new QShortcut(QKeySequence(Qt::Key_Escape), ventana);
    escape->setContext(Qt::WindowShortcut);
    QObject::connect(escape, &QShortcut::activated, ventana, &QWidget::close);
}

}  // namespace

FrmImportarAlmacen::FrmImportarAlmacen(QWidget* parent) : QWidget(parent), ui(new Ui::FrmImportarAlmacen) {
    ui->setupUi(this);
    const OpcionesAlmacen defecto;
    for (const Ajuste& a : ajustes) {
        // An empty value counts as not set: a box cleared before closing shows its default at the
        // next opening.
        const QString v = GetSetting(QStringLiteral("Opciones"), QString::fromLatin1(a.clave));
        ((*ui).*a.caja)->setText(v.isEmpty() ? defecto.*a.valor : v);
    }
    connect(ui->CmdAbrirFichero, &QPushButton::clicked, this, &FrmImportarAlmacen::CmdAbrirFichero_Click);
    connect(ui->CmdProceso, &QPushButton::clicked, this, &FrmImportarAlmacen::CmdProceso_Click);
    sale_con_escape(this, ui->CmdSalir);
}

// Defined here, where the generated ui header is included, because unique_ptr needs the complete
// type to delete it.
FrmImportarAlmacen::~FrmImportarAlmacen() {
}

// Takes the texts as typed, without trimming, so edits count for the next run even before they are
// saved.
OpcionesAlmacen FrmImportarAlmacen::opciones() const {
    OpcionesAlmacen o;
    for (const Ajuste& a : ajustes) o.*a.valor = ((*ui).*a.caja)->text();
    return o;
}

void FrmImportarAlmacen::closeEvent(QCloseEvent* evento) {
    for (const Ajuste& a : ajustes)
        SaveSetting(QStringLiteral("Opciones"), QString::fromLatin1(a.clave), ((*ui).*a.caja)->text());
    QWidget::closeEvent(evento);
}

namespace {

// The file dialog of both windows; cancelling keeps the earlier choice.
void elige_fichero_almacen(QWidget* ventana, QString& fichero, QWidget* proceso) {
    // The dialog takes its parameters from the shared program state and leaves its result there.
    EstadoPrograma& e = estado();
    e.VentanaDialogo = ventana;
    e.TituloDialogo = QStringLiteral("Abrir Archivo Almacen");
    e.FiltroDialogo = QStringLiteral("Ficheros Almacen (*.txt;*.dat)|*.txt;*.dat");
    e.IndiceFiltroDialogo = 0;
    e.CarpetaDialogo = QCoreApplication::applicationDirPath();
    // Cleared first, so that a name left by an earlier dialog can't pass for a choice when this
    // one is cancelled.
    e.FicheroDialogo.clear();
    try {
        dialogo_abrir_fichero();
    } catch (const std::exception& ex) {
        muestra_error(ex);
        return;
    }
    if (e.FicheroDialogo.isEmpty()) return;
    fichero = e.FicheroDialogo;
    proceso->setEnabled(true);
}

// Runs the import of the chosen file off the interface, on the run's own connection, under the
// progress panel: «Cancelar» (or Escape) stops it before a line, and as the file is one
// transaction nothing of it stays. "Proceso Completado" only when a line stored something.
void ejecuta_importacion(QWidget* ventana, const QString& fichero,
                         const std::function<int(BaseDatos&, const QByteArray&, Avance&)>& importa) {
    // Written by the work through its reference capture and read once the run has ended.
    int leidas = 0;
    bool completa = true;
    try {
        OpcionesEjecucion o;
        o.escribe = true;
        o.texto = QStringLiteral("Importando ...");
        completa = ejecuta_en_fondo(
            ventana,
            [&](Avance& avance) {
                // Opened inside the work, so a large file is read off the interface thread too.
                QFile f(fichero);
                if (!f.open(QIODevice::ReadOnly))
                    throw ErrorTarnex(errores::ArchivoNoEncontrado, QStringLiteral("No se puede leer el fichero \"%1\": %2")
                                                                        .arg(fichero, f.errorString()));
                const QByteArray contenido = f.readAll();
                f.close();
                leidas = importa(base_datos_empresa(), contenido, avance);
            },
            o);
    } catch (const std::exception& ex) {
        muestra_error(ex);
        return;
    }
    // Tested before the count: a stopped import leaves by an exception without returning, so
    // leidas is still 0 and would be reported as a file with no valid line.
    if (!completa) {
        MsgBox(mensaje_cancelado(QStringLiteral("No se ha importado ninguna línea del fichero.")), Botones::Aceptar,
               Icono::Informacion, ventana->windowTitle());
        return;
    }
    // A warehouse file holding just inventory or transfer headers also ends here, since those
    // store nothing.
    if (leidas == 0) {
        MsgBox(QStringLiteral("El fichero no tiene ninguna línea válida: no se ha importado nada."), Botones::Aceptar,
               Icono::Exclamacion);
        return;
    }
    MsgBox(QStringLiteral("Proceso Completado"));
}

}  // namespace

void FrmImportarAlmacen::CmdAbrirFichero_Click() {
    elige_fichero_almacen(this, fichero_, ui->CmdProceso);
}

void FrmImportarAlmacen::CmdProceso_Click() {
    if (fichero_.isEmpty()) return;
    // Copied from the boxes before the run starts, because widgets must not be read from another
    // thread. The lambda may hold it by reference since the call below lasts as long as the run.
    const OpcionesAlmacen o = opciones();
    ejecuta_importacion(this, fichero_, [&o](BaseDatos& bd, const QByteArray& c, Avance& a) {
        return importa_almacen(bd, c, o, &a);
    });
}

FrmImportarAgua::FrmImportarAgua(QWidget* parent) : QWidget(parent), ui(new Ui::FrmImportarAgua) {
    ui->setupUi(this);
    connect(ui->CmdAbrirFichero, &QPushButton::clicked, this, &FrmImportarAgua::CmdAbrirFichero_Click);
    connect(ui->CmdProceso, &QPushButton::clicked, this, &FrmImportarAgua::CmdProceso_Click);
    sale_con_escape(this, ui->CmdSalir);
}

FrmImportarAgua::~FrmImportarAgua() {
}

void FrmImportarAgua::CmdAbrirFichero_Click() {
    elige_fichero_almacen(this, fichero_, ui->CmdProceso);
}

void FrmImportarAgua::CmdProceso_Click() {
    if (fichero_.isEmpty()) return;
    // Same run as the warehouse import, but with no options to pass, so the lambda captures
    // nothing.
    ejecuta_importacion(this, fichero_,
                        [](BaseDatos& bd, const QByteArray& c, Avance& a) { return importa_agua(bd, c, &a); });
}

}  // namespace tarnex
