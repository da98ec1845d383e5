#include "ui/main/frmGestion.h"

#include "admin/CopiaSeguridadNube.h"
#include "admin/RestosEjecuciones.h"
#include "core/base/CatalogoDocumentos.h"
#include "core/base/EstadoPrograma.h"
#include "core/base/Mensajes.h"
#include "core/config/Configuracion.h"
#include "core/data/EnviosEnCurso.h"
#include "core/platform/Descargas.h"
#include "core/platform/modImagenesAyuda.h"
#include "core/platform/ModCmnDlg.h"
#include "core/platform/modRutinasAPI.h"
#include "core/services/ContrasenaOpcion.h"
#include "core/services/AvisosAgencia.h"
#include "core/services/FicherosEmpresa.h"
#include "core/startup/InicioAplicacion.h"
#include "core/text/MensajesEstandar.h"
#include "core/widgets/EjecucionFondo.h"
#include "core/widgets/ColoresFondo.h"
#include "core/widgets/RegistroVentanas.h"
#include "core/widgets/RutinasVentanas.h"
#include "schema/PasoEsquema.h"
#include "schema/PlantillaEmpresa.h"
#include "ui/controls/ACPRibbon.h"
#include "ui/main/ComandosPrincipal.h"
#include "ui/main/ExportaFormato.h"
#include "ui/main/RibbonPrincipal.h"
#include "ui/main/SalidaPrograma.h"
#include "users/BaseUsuarios.h"
#include "users/NuevaEmpresa.h"
#include "ui_AvisoAgencia.h"

#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QProcess>
#include <QPushButton>
#include <QStatusBar>
#include <QScreen>
#include <QThread>
#include <QVBoxLayout>
#include <QWindowStateChangeEvent>

using namespace Qt::StringLiterals;

namespace tarnex {

namespace {

const QString kOpciones = u"Opciones"_s;

template <typename F>
void sin_errores(F&& paso) {
    try {
        paso();
    } catch (const std::exception&) {
        // A piece of the main window that cannot be set up is left out; the window still opens.
    }
}

QString nombre_de(const QWidget* w) {
    if (!w->objectName().isEmpty()) return w->objectName();
    QString c = QString::fromLatin1(w->metaObject()->className());
    const qsizetype i = c.lastIndexOf(u"::"_s);
    return i >= 0 ? c.mid(i + 2) : c;
}

// The program's own windows: top-level widgets that are windows or dialogs (menus, tooltips and
// other popups are not windows of the program).
QList<QWidget*> cargadas() {
    QList<QWidget*> l;
    for (QWidget* w : QApplication::topLevelWidgets()) {
        const Qt::WindowType t = w->windowType();
        if (t != Qt::Window && t != Qt::Dialog && t != Qt::Tool) continue;
        if (qobject_cast<QMenu*>(w)) continue;
        l << w;
    }
    // Windows opened by commands are children of the main window.
    for (QWidget* principal : QList<QWidget*>(l))
        for (QWidget* w : principal->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
            if (w->isWindow() && !l.contains(w)) l << w;
    return l;
}

// The text of the first record field of a master window.
QString codigo_de(QWidget* ventana) {
    if (!ventana) return {};
    for (const QString& n : {u"bdCampo_0"_s, u"bdCampo0"_s}) {
        if (auto* e = ventana->findChild<QLineEdit*>(n)) return e->text();
        if (auto* c = ventana->findChild<QComboBox*>(n)) return c->currentText();
    }
    const QVariant v = ventana->property("CodigoRegistro");
    return v.isValid() ? v.toString() : QString();
}

}  // namespace

frmGestion::frmGestion(QWidget* parent) : QMainWindow(parent) {
    setObjectName(u"frmGestion"_s);
    setWindowTitle(titulo_programa());
    if (const QScreen* s = QGuiApplication::primaryScreen())
        setGeometry(s->availableGeometry());
    else
        resize(1024, 700);
    // The frame of every working window: it takes the whole screen, so that the widest ribbon
    // pages show whole.
    setWindowState(Qt::WindowMaximized);

    auto* centro = new QWidget(this);
    auto* capa = new QVBoxLayout(centro);
    capa->setContentsMargins(0, 0, 0, 0);
    capa->setSpacing(0);
    ribbon_ = new ACPRibbon(centro);
    ribbon_->setObjectName(u"ACPRibbon1"_s);
    capa->addWidget(ribbon_);
    fondo_ = new QLabel(centro);
    fondo_->setObjectName(u"imgFondo"_s);
    fondo_->setAlignment(Qt::AlignCenter);
    tarnex::pon_fondo(fondo_, QPalette::Window, QColor(127, 19, 153), true);
    capa->addWidget(fondo_, 1);
    fija_zona_trabajo(fondo_);
    setCentralWidget(centro);
    pon_aviso_agencia();

    // The load: every failing step is skipped.
    salir_registro_ = false;
    sin_errores([] { crea_directorio(u"tmp"_s); });
    // Killed repairs and restores leave whole companies behind; another copy's live run stays.
    sin_errores([] { limpia_restos_ejecuciones(); });
    sin_errores([this] { inicia_aplicacion(this); });
    // The template company and the default formats it imports, when missing or older.
    sin_errores([] { escribe_plantillas_si_faltan(); });
    sin_errores([this] {
        estado().ImagenFondo = u"fondo1024.jpg"_s;
        descarga_fondo();
    });
    sin_errores([this] { pon_fondo(); });
    cargando_ = false;
    sin_errores([this] {
        if (!estado().FicheroEmpresa.isEmpty())
            Ribbon0();
        else
            ribbon_reducido();
    });
}

// What an agency's sender cannot send is told in the status bar, every cause that holds, without a
// box in the user's way; its button opens the records, where each one says why. A cause mended
// leaves the others told; dismissed, none is shown until a cause is told anew.
void frmGestion::pon_aviso_agencia() {
    auto* marco = new QWidget(this);
    Ui::AvisoAgencia forma;
    forma.setupUi(marco);
    aviso_ = forma.lblAvisoAgencia;
    statusBar()->addWidget(marco, 1);
    statusBar()->hide();
    // The working windows leave it in view: a notice under one of them is told to no one.
    fija_pie_principal(statusBar());
    AvisosAgencia& a = AvisosAgencia::instancia();
    connect(&a, &AvisosAgencia::avisos_cambiados, this, [this] {
        QStringList textos;
        for (const auto& [causa, texto] : AvisosAgencia::instancia().abiertas()) textos << texto;
        if (textos.isEmpty()) {
            statusBar()->hide();
            return;
        }
        aviso_->setText(textos.join(QLatin1Char('\n')));
        aviso_->setToolTip(textos.join(QLatin1Char('\n')));
        statusBar()->show();
    });
    connect(forma.cmdCerrarAvisoAgencia, &QPushButton::clicked, this, [] { AvisosAgencia::instancia().descarta(); });
    // A look at the records mends nothing: what holds is still told once the window is left.
    connect(forma.cmdAvisoAgencia, &QPushButton::clicked, this, [this] { mnuVerifactuRegistros_Click(); });
}

frmGestion::~frmGestion() {
    parar_fondo_->store(true);
    if (hilo_fondo_) hilo_fondo_->wait();
}

// The picture the window shows now stays until a new one has come: the load never waits on the
// network, and the new picture takes its place when it is there.
void frmGestion::descarga_fondo() {
    QPointer<frmGestion> yo(this);
    const auto parar = parar_fondo_;
    hilo_fondo_.reset(QThread::create([yo, parar] {
        if (!DescargarFondo([parar] { return parar->load(); })) return;
        QMetaObject::invokeMethod(
            qApp,
            [yo] {
                if (yo) yo->pon_fondo();
            },
            Qt::QueuedConnection);
    }));
    hilo_fondo_->start();
}

void frmGestion::pon_fondo() {
    QPixmap imagen;
    const QScreen* pantalla = screen();
    const QSize tam = pantalla ? pantalla->size() : QSize(1024, 768);
    if (tam.height() > 600 && tam.width() > 800) {
        const QString propia = ruta_programa(estado().ImagenFondo);
        imagen.load(QFileInfo::exists(propia) ? propia : ruta_programa(u"fondo1024.jpg"_s));
    }
    const QString elegida = GetSetting(u"Instalación"_s, u"FondoPantalla"_s);
    if (!elegida.isEmpty()) {
        imagen = QPixmap();
        const QString ruta = ruta_programa(elegida);
        if (QFileInfo::exists(ruta)) imagen.load(ruta);
    }
    fondo_->setPixmap(imagen);
}

QStringList frmGestion::ventanas_cargadas() const {
    QStringList l;
    for (QWidget* w : cargadas()) l << nombre_de(w);
    return l;
}

// ---------------------------------------------------------------------------------------------
// Activation

bool frmGestion::event(QEvent* e) {
    if (e->type() == QEvent::WindowActivate) {
        // Run once the activation itself is over, so that the modal windows it opens do not
        // nest inside the window system's event.
        QMetaObject::invokeMethod(this, "MDIForm_Activate", Qt::QueuedConnection);
    }
    return QMainWindow::event(e);
}

void frmGestion::showEvent(QShowEvent* e) {
    QMainWindow::showEvent(e);
    // A display without a window manager activates no window: the first show asks all the same.
    // A run already going, or nothing left to ask, makes the second call end at once.
    if (!mostrada_) {
        mostrada_ = true;
        QMetaObject::invokeMethod(this, "MDIForm_Activate", Qt::QueuedConnection);
    }
}

void frmGestion::MDIForm_Activate() {
    mensajes().puntero(Puntero::Normal);
    // A run started while another waits on a modal window ends at once: the first run goes on
    // with the next missing step itself.
    if (en_activacion_ || cerrando_) return;
    en_activacion_ = true;
    struct Fin {
        bool& f;
        ~Fin() { f = false; }
    } fin{en_activacion_};
    EstadoPrograma& e = estado();
    if (e.UsuarioActual.isEmpty() && ventana_registrada(u"frmSeleccionUsuario"_s)) {
        // A first start makes the users database (and its administrator) before the log-in.
        bool usuarios = false;
        sin_errores([&] { usuarios = prepara_base_usuarios(); });
        if (usuarios)
            sin_errores([this] { abre(u"frmSeleccionUsuario"_s, {}, 0, false, true, true); });
        if (!usuarios || e.UsuarioActual.isEmpty()) e.UsuarioActual = u"[Ningun Usuario Activo]"_s;
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    }
    if (e.UsuarioActual == QLatin1String("[Ningun Usuario Activo]")) {
        en_activacion_ = false;
        close();
        return;
    }
    if (!e.FicheroEmpresa.isEmpty()) return;
    if (!e.PreguntarEmpresa) return;
    mensajes().puntero(Puntero::Espera);
    if (ventana_registrada(u"frmSeleccionEmpresa"_s)) {
        sin_errores([this] { abre(u"frmSeleccionEmpresa"_s, {}, 0, false, true, true); });
    }
    // Offered once per run, whether or not a window could offer it.
    e.PreguntarEmpresa = false;
    mensajes().puntero(Puntero::Normal);
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    if (e.FicheroEmpresa.isEmpty()) return;
    sin_errores([this] { Ribbon0(); });
    sin_errores([this] {
        if (ventana_registrada(u"frmAccesosDirectos"_s)) abre(u"frmAccesosDirectos"_s, {}, 0, false, false, false);
    });
    sin_errores([] { ComprobarEstructuraBaseDatos(); });
}

void frmGestion::changeEvent(QEvent* e) {
    if (e->type() == QEvent::WindowStateChange && isMinimized()) {
        const QList<QWidget*> l = cargadas();
        for (auto it = l.crbegin(); it != l.crend(); ++it) {
            const QString n = nombre_de(*it);
            if (*it != this && n != QLatin1String("frmAccesosDirectos") && (*it)->isVisible())
                (*it)->showMinimized();
        }
    }
    QMainWindow::changeEvent(e);
}

// ---------------------------------------------------------------------------------------------
// Ribbon

void frmGestion::Ribbon0() {
    if (cargando_) {
        // What the whole page leaves on the ribbon for the page that follows it.
        ribbon_->setButtonCenter(false);
        return;
    }
    pon_pagina(*ribbon_, ribbon_principal(serie_b_activa()));
}

void frmGestion::ribbon_reducido() { pon_pagina(*ribbon_, tarnex::ribbon_reducido()); }

void frmGestion::pagina(const QString& metodo) { pon_pagina(*ribbon_, pagina_ribbon(metodo, serie_b_activa())); }

void frmGestion::regresa(int pestana) {
    Ribbon0();
    ribbon_->TabMouse_Click(pestana);
}

// ---------------------------------------------------------------------------------------------
// Window-opening commands

void frmGestion::abre(const QString& ventana, const std::vector<PropiedadComando>& propiedades,
                      int ayuda, bool reloj, bool modal, bool compartida) {
    if (!ventana_registrada(ventana)) {
        muestra_ventana_no_disponible();
        return;
    }
    try {
        if (reloj) mensajes().puntero(Puntero::Espera);
        QPointer<QWidget> w = compartida ? compartidas_.value(ventana) : nullptr;
        if (!w) {
            w = crea_ventana(ventana);
            // Working windows belong to the main window: they stay above it and go with it.
            w->setParent(this, w->windowFlags() | Qt::Window);
            if (compartida) compartidas_.insert(ventana, w);
        }
        for (const PropiedadComando& p : propiedades) fija_propiedad(w, QString::fromLatin1(p.nombre), p.valor);
        if (ayuda) w->setProperty("HelpContextID", ayuda);
        muestra_ventana(w, modal);
        if (modal && !compartida && w) delete w.data();
    } catch (const std::exception& ex) {
        muestra_error(ex);
    }
}

void frmGestion::ejecuta(const QString& nombre) {
    const FilaComando* f = fila_comando(nombre);
    if (!f) return;
    if (f->nivel_clave && !comprueba_contrasena_opcion(f->nivel_clave, windowTitle())) return;
    if (!comprueba_derecho(f->derecho)) return;
    QString ventana = f->ventana;
    std::vector<PropiedadComando> propiedades = f->propiedades;
    if (nombre == QLatin1String("mnuUtiEnlaceContabilidad_Click")) {
        if (GetSetting(kOpciones, u"chkEnlaceContaSol"_s) == QLatin1String("Si"))
            ventana = u"frm_Contasol"_s;
        else if (GetSetting(kOpciones, u"chka3"_s) == QLatin1String("Si"))
            ventana = u"frm_a3"_s;
        else
            ventana = u"frmEnlaceContabilidad"_s;
    }
    if (nombre == QLatin1String("mnuEmpCrearNueva_Click")) {
        const QString codigo = codigo_nueva_empresa();
        if (codigo.isEmpty()) return;
        propiedades.push_back({"AltaRapida", codigo});
    }
    if (!f->aviso_cierre.isEmpty() && cargadas().size() > 2) {
        MsgBox(f->aviso_cierre, Botones::Aceptar, Icono::Informacion);
        cierra_ventanas(false);
    }
    abre(ventana, propiedades, f->ayuda, f->reloj, f->modal, f->compartida);
}

void frmGestion::cierra_ventanas(bool todas) {
    const QList<QWidget*> l = cargadas();
    for (auto it = l.crbegin(); it != l.crend(); ++it) {
        QPointer<QWidget> w = *it;
        if (w == this) continue;
        const QString n = nombre_de(w);
        if (n == QLatin1String("frmGestion") || (!todas && n == QLatin1String("frmAccesosDirectos"))) continue;
        w->close();
        // A window that refused to close (its own question answered Cancel) stays.
        if (w && !w->isVisible()) delete w.data();
    }
}

// ---------------------------------------------------------------------------------------------
// Commands with a behaviour of their own

void frmGestion::mnuEmpSeleccion_Click() {
    // The company is left only once no run of it goes: its windows would go with it.
    if (rehusa_por_ejecucion(u"cambiar de empresa"_s)) return;
    const QString texto =
        u"    Puede cerrar esta empresa y abrir una nueva, o puede mantenerla abierta y abrir otra vez el programa, eligiendo otra empresa diferente. "_s
        u"\r\n\r\n¿Desea que cerremos el programa?"_s;
    if (MsgBox(texto, Botones::AceptarCancelar, Icono::Pregunta, u"Confirmar Cambio empresa"_s) !=
        Respuesta::Aceptar)
        return;
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    abre_nueva_instancia();
    salir_registro_ = true;
    close();
}

void frmGestion::mnuVenOrganizar_Click() {
    if (cargadas().size() > 1) cierra_ventanas(false);
}

void frmGestion::mnuVenCascada_Click() {
    // Working windows are separate windows here: they are laid out one under the other from the
    // top left corner of the main window.
    QPoint p = mapToGlobal(QPoint(20, ribbon_->height() + 20));
    for (QWidget* w : cargadas()) {
        if (w == this || !w->isVisible() || nombre_de(w) == QLatin1String("frmAccesosDirectos")) continue;
        w->move(p);
        w->raise();
        p += QPoint(24, 24);
    }
}

void frmGestion::mnuAyuBuscar_Click() { AbrirAyuda(u"frmGestion"_s); }

void frmGestion::mnuFicSalir_Click() { close(); }

void frmGestion::mnuAyuAcerca_Click() { abre(u"frmAcercaFinal"_s, {}, 0, false, true, true); }

void frmGestion::mnuAyuContenido_Click() {
    try {
        abre_asociado(ruta_programa(fichero_manual()), u"open"_s);
    } catch (const std::exception& ex) {
        muestra_error(ex);
    }
}

void frmGestion::mnuAyuConexion_Click() { AsistenciaRemota(this); }

void frmGestion::mnuLisPersonalizados_Click() {
    if (!comprueba_derecho("C101")) return;
    try {
        EstadoPrograma& e = estado();
        e.VentanaDialogo = this;
        e.TituloDialogo = u"Abrir listado personalizado"_s;
        e.FiltroDialogo = u"Listados personalizados (*.ini)|*.ini"_s;
        e.FicheroDialogo.clear();
        e.CarpetaDialogo.clear();
        e.OpcionesDialogo = 0;
        dialogo_abrir_fichero();
        const QString fichero = e.FicheroDialogo;
        if (!fichero.isEmpty())
            abre(u"frmListados"_s, {{"ficheropersonalizado", fichero}}, 0, true, false, false);
    } catch (...) {
        muestra_error();
    }
    QDir::setCurrent(estado().CarpetaPrograma.isEmpty() ? carpeta_programa_por_defecto()
                                                        : estado().CarpetaPrograma);
}

// ---------------------------------------------------------------------------------------------
// Detail options of the master windows

QString frmGestion::codigo_activo() const {
    QWidget* w = QApplication::activeWindow();
    if (!w || w == this) w = ventana_activa_;
    return codigo_de(w);
}

void frmGestion::mnuOpcionesArtDetalle_Click(int Index) {
    const QString c = codigo_activo();
    switch (Index) {
    case 1:
    case 2:
        if (!comprueba_contrasena_opcion(2, windowTitle())) return;
        abre(u"frmSeleccionVentas"_s, {{"tipo", Index == 1 ? u"Ventas"_s : u"Compras"_s}, {"EntradaArticulo", c}}, 0, true, false, false);
        break;
    case 3:
        abre(u"frmImprimirEtiArticulos"_s, {{"Tabla", u"Articulos"_s}, {"CodigoRegistro", c}}, 0, false, false, false);
        break;
    default:
        break;
    }
}

void frmGestion::mnuOpcionesCliDetalle_Click(int Index) {
    const QString c = codigo_activo();
    switch (Index) {
    case 1:
        if (!comprueba_derecho("C111")) return;
        abre(u"frmSeleccionVentas"_s, {{"tipo", u"Ventas"_s}, {"EntradaCliente", c}}, 0, true, false, false);
        break;
    case 2:
        abre(u"frmImprimirEtiquetas"_s, {{"Tabla", u"Clientes"_s}, {"CodigoRegistro", c}}, 0, false, false, false);
        break;
    case 3:
        abre(u"frmDocVentas"_s, {{"NombreDocumento", documentos::Presupuestos}, {"CrearNueva", true}, {"ClienteDocumento", c}}, 4001, true, false, false);
        break;
    case 4:
        abre(u"frmDocVentas"_s, {{"NombreDocumento", documentos::AlbaranesVenta}, {"CrearNueva", true}, {"ClienteDocumento", c}}, 4004, true, false, false);
        break;
    case 5:
        abre(u"frmFacVentas"_s, {{"NombreDocumento", documentos::FacturasVenta}, {"CrearNueva", true}, {"ClienteDocumento", c}}, 0, true, false, false);
        break;
    default:
        break;
    }
}

void frmGestion::mnuOpcionesProDetalle_Click(int Index) {
    const QString c = codigo_activo();
    switch (Index) {
    case 1:
        if (!comprueba_contrasena_opcion(2, windowTitle())) return;
        abre(u"frmSeleccionVentas"_s, {{"tipo", u"Compras"_s}, {"EntradaCliente", c}}, 0, true, false, false);
        break;
    case 2:
        abre(u"frmImprimirEtiquetas"_s, {{"Tabla", u"Proveedores"_s}, {"CodigoRegistro", c}}, 0, false, true, false);
        break;
    case 3:
        abre(u"frmDocCompras"_s, {{"NombreDocumento", documentos::AlbaranesCompra}, {"CrearNueva", true}, {"ProveedorDocumento", c}}, 5002, true, false, false);
        break;
    case 4:
        abre(u"frmFacCompras"_s, {{"NombreDocumento", documentos::FacturasCompra}, {"CrearNueva", true}, {"ProveedorDocumento", c}}, 0, true, false, false);
        break;
    default:
        break;
    }
}

void frmGestion::mnuOpcionesRepDetalle_Click(int Index) {
    const QString c = codigo_activo();
    switch (Index) {
    case 1:
        abre(u"frmImprimirEtiquetas"_s, {{"Tabla", u"Representantes"_s}, {"CodigoRegistro", c}}, 0, false, true, false);
        break;
    case 2:
        abre(u"frmDocVentas"_s, {{"NombreDocumento", documentos::AlbaranesVenta}, {"CrearNueva", true}, {"RepresentanteDocumento", c}}, 4004, true, false, false);
        break;
    case 3:
        abre(u"frmFacVentas"_s, {{"NombreDocumento", documentos::FacturasVenta}, {"CrearNueva", true}, {"RepresentanteDocumento", c}}, 0, true, false, false);
        break;
    default:
        break;
    }
}

void frmGestion::mnuOpcionesEmpDetalle_Click(int Index) {
    if (Index != 1) return;
    abre(u"frmImprimirEtiquetas"_s, {{"Tabla", u"Empleados"_s}, {"CodigoRegistro", codigo_activo()}}, 0, false, true, false);
}

void frmGestion::mnuOpcionesForDocDetalle_Click(int Index) {
    if (Index == 0 || Index == 2) {
        if (!comprueba_derecho("C141")) return;
        abre(u"frmImportacionDatos"_s, {{"modelo", 100}}, 0, true, false, false);
    } else if (Index == 1) {
        exporta_formato_dialogo(this);
    }
}

// ---------------------------------------------------------------------------------------------
// Exit

void frmGestion::closeEvent(QCloseEvent* e) {
    if (cerrando_) {
        e->accept();
        return;
    }
    // The exit already under way (its last backup) goes on; a run still going is waited for.
    if (saliendo_ || rehusa_por_ejecucion(u"salir del programa"_s)) {
        e->ignore();
        return;
    }
    saliendo_ = true;
    const bool sale = secuencia_salida();
    saliendo_ = false;
    if (!sale) {
        e->ignore();
        return;
    }
    cerrando_ = true;
    e->accept();
}

bool frmGestion::secuencia_salida() {
    const bool sin_pregunta =
        GetSetting(kOpciones, u"Atajo"_s) == QLatin1String("1") || salir_registro_;
    if (!sin_pregunta && MsgBox(u"¿Está seguro de que quiere\nabandonar la aplicación?"_s, Botones::SiNo,
                                Icono::Pregunta) != Respuesta::Si)
        return false;
    // What an agency's pass has under way is answered before the program goes (the run's
    // «Cancelar» leaves it to be asked about at the next opening).
    sin_errores([] { detiene_envios(QString()); });
    // Only a confirmed exit clears the work folder and is logged.
    sin_errores([] { vacia_carpeta_trabajo(); });
    sin_errores([] { registra_salida(); });
    sin_errores([this] { cierra_ventanas(true); });
    sin_errores([] { olvida_claves_opcion(); });
    sin_errores([] { copia_automatica(); });
    return true;
}

}  // namespace tarnex
