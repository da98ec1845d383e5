#include "admin/frmGestorDatos.h"

#include "admin/AdministracionBases.h"
#include "core/base/ErrorTarnex.h"
#include "core/base/EstadoPrograma.h"
#include "core/base/Mensajes.h"
#include "core/config/Configuracion.h"
#include "core/platform/modRutinasAPI.h"
#include "core/services/FicherosEmpresa.h"
#include "core/text/MensajesEstandar.h"
#include "core/widgets/RegistroVentanas.h"

#include <QCoreApplication>
#include <QDir>
#include <QGridLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace tarnex {

namespace {

const QString titulo = QStringLiteral("Gestor de Bases de Datos");

}  // namespace

frmGestorDatos::frmGestorDatos(QWidget* padre) : QWidget(padre) {
    setObjectName(QStringLiteral("frmGestorDatos"));
    setWindowTitle(titulo);
    setAttribute(Qt::WA_DeleteOnClose);
    auto* rejilla = new QGridLayout(this);
    rejilla->addWidget(new QLabel(QStringLiteral("Comando Directo:")), 0, 0);
    texComando = new QLineEdit;
    rejilla->addWidget(texComando, 0, 1);
    btnEjecutar = new QPushButton(QStringLiteral("Ejecutar ..."));
    rejilla->addWidget(btnEjecutar, 0, 2);
    rejilla->addWidget(new QLabel(QStringLiteral("Empresas:")), 1, 0, 1, 3);
    lvEmpresas = new QTreeWidget;
    lvEmpresas->setRootIsDecorated(false);
    lvEmpresas->setHeaderLabels({QStringLiteral("Cod."), QStringLiteral("Nombre"), QStringLiteral("Año"),
                                 QStringLiteral("Fichero"), QStringLiteral("Formato")});
    // Widths of the old twips layout at 15 twips a pixel.
    const int anchos[] = {50, 247, 47, 67, 57};
    for (int i = 0; i < 5; ++i) lvEmpresas->setColumnWidth(i, anchos[i]);
    lvLOG = new QTreeWidget;
    lvLOG->setRootIsDecorated(false);
    lvLOG->setHeaderLabels({QStringLiteral(" "), QStringLiteral(" ")});
    lvLOG->setColumnWidth(0, 367);
    lvLOG->hide();
    rejilla->addWidget(lvEmpresas, 2, 0, 1, 3);
    rejilla->addWidget(lvLOG, 2, 0, 1, 3);  // laid over the list while a run goes on
    auto* botones = new QVBoxLayout;
    btnReparar = new QPushButton(QStringLiteral("Reparar Base de Datos"));
    btnVer = new QPushButton(QStringLiteral("Ver Contenido..."));
    btnCrear = new QPushButton(QStringLiteral("Crear Nueva Base de Datos..."));
    btnLibreria = new QPushButton(QStringLiteral("Instalar Librería de Windows... "));
    btnRegedit = new QPushButton(QStringLiteral("Ver Registro Local de Windows..."));
    for (auto* b : {btnReparar, btnVer, btnCrear, btnLibreria, btnRegedit}) botones->addWidget(b);
    botones->addStretch();
    rejilla->addLayout(botones, 2, 3);

    connect(btnEjecutar, &QPushButton::clicked, this, &frmGestorDatos::ejecutar);
    connect(btnReparar, &QPushButton::clicked, this, &frmGestorDatos::reparar);
    connect(btnVer, &QPushButton::clicked, this, &frmGestorDatos::ver_contenido);
    connect(btnCrear, &QPushButton::clicked, this, &frmGestorDatos::crear_base);
    connect(btnLibreria, &QPushButton::clicked, this, &frmGestorDatos::instalar_libreria);
    connect(btnRegedit, &QPushButton::clicked, this, &frmGestorDatos::ver_registro);

    try {
        carga_lista_empresas();
    } catch (const std::exception& e) {
        muestra_error(e);
    }
    mensajes().puntero(Puntero::Normal);
}

void frmGestorDatos::carga_lista_empresas() {
    lvEmpresas->clear();
    for (const FilaBaseEmpresa& f : filas_bases_empresa()) {
        auto* fila = new QTreeWidgetItem(lvEmpresas, {f.codigo, f.nombre, f.anio, f.fichero, f.formato});
        if (f.fichero.compare(estado().FicheroEmpresa, Qt::CaseInsensitive) == 0) {
            lvEmpresas->setCurrentItem(fila);
            lvEmpresas->scrollToItem(fila);
        }
    }
    if (lvEmpresas->topLevelItemCount() > 0) lvEmpresas->setFocus();
}

bool frmGestorDatos::es_supervisor() const {
    if (estado().UsuarioActual.toUpper() == QLatin1String("SUPERVISOR")) return true;
    MsgBox(QStringLiteral("Esta opción solo está disponible para el usuario Supervisor."), Botones::Aceptar,
           Icono::Informacion, titulo);
    return false;
}

void frmGestorDatos::reparar() {
    QTreeWidgetItem* fila = lvEmpresas->currentItem();
    if (!fila) {
        MsgBox(QStringLiteral("Debe seleccionar alguna empresa."), Botones::Aceptar, Icono::Critico, titulo);
        return;
    }
    const QString fichero = fila->text(3);
    lvLOG->clear();
    lvLOG->show();
    mensajes().puntero(Puntero::Espera);
    QCoreApplication::processEvents();
    const ResultadoOperacion r =
        fila->text(4) == QLatin1String("2003") ? repara_base_datos(fichero) : convierte_formato_2003(fichero);
    for (const PasoLog& p : r.pasos) new QTreeWidgetItem(lvLOG, {p.paso, p.resultado});
    mensajes().puntero(Puntero::Normal);
    if (r.correcto && fila->text(4) == QLatin1String("2003"))
        MsgBox(QStringLiteral("La base de datos se reparó con éxito."), Botones::Aceptar, Icono::Informacion, titulo);
    else if (!r.correcto)
        muestra_error(errores::ErrorBaseDatos, r.pasos.empty() ? QString() : r.pasos.back().resultado);
    // The log stays up when a step failed, so the user can read which one.
    if (r.correcto) lvLOG->hide();
    carga_lista_empresas();
}

void frmGestorDatos::ver_contenido() {
    if (!es_supervisor()) return;
    try {
        QTreeWidgetItem* fila = lvEmpresas->currentItem();
        if (!fila) throw ErrorTarnex(91, QStringLiteral("Variable de objeto o bloque With no establecido"));
        mensajes().puntero(Puntero::Espera);
        QWidget* v = crea_ventana_o_avisa(QStringLiteral("frmVerMDB"));
        if (!v) return;
        fija_propiedad(v, QStringLiteral("NombreMDB"), fila->text(3));
        v->show();
    } catch (const std::exception& e) {
        mensajes().puntero(Puntero::Normal);
        muestra_error(e);
    }
}

void frmGestorDatos::crear_base() {
    try {
        mensajes().puntero(Puntero::Espera);
        QWidget* v = crea_ventana_o_avisa(QStringLiteral("frmNuevaEmpresa"));
        if (!v) return;
        fija_propiedad(v, QStringLiteral("AltaRapida"), primer_codigo_empresa_libre());
        v->setAttribute(Qt::WA_DeleteOnClose);
        v->setWindowModality(Qt::ApplicationModal);
        v->show();
        connect(v, &QObject::destroyed, this, [this] { carga_lista_empresas(); });
    } catch (const std::exception& e) {
        mensajes().puntero(Puntero::Normal);
        muestra_error(e);
    }
}

// No system libraries are registered on this platform.
void frmGestorDatos::instalar_libreria() {
    if (!es_supervisor()) return;
    muestra_ventana_no_disponible();
}

// The program's settings live in its settings folder.
void frmGestorDatos::ver_registro() {
    if (!es_supervisor()) return;
    const QString carpeta = carpeta_configuracion();
    QDir().mkpath(carpeta);  // a first run may not have written it yet
    abre_asociado(carpeta);
}

// Only what the desktop may open safely: addresses, folders and known documents, never a program.
void frmGestorDatos::ejecutar() {
    abre_asociado(texComando->text().trimmed());
}

void frmGestorDatos::salir() {
    close();
}

void frmGestorDatos::keyPressEvent(QKeyEvent* e) {
    if (e->key() == Qt::Key_S && e->modifiers() == Qt::ControlModifier) {
        salir();
        return;
    }
    if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) {
        focusNextChild();
        return;
    }
    if (e->key() == Qt::Key_Escape) return;
    QWidget::keyPressEvent(e);
}

}  // namespace tarnex
