#include "masters/common/VentanaMaestro.h"

#include "core/base/ErrorTarnex.h"
#include "core/base/EstadoPrograma.h"
#include "core/base/Mensajes.h"
#include "core/data/BaseDatos.h"
#include "core/data/ModBasedatos.h"
#include "core/data/PermisosUsuario.h"
#include "core/text/Formato.h"
#include "core/text/MensajesEstandar.h"
#include "core/widgets/RegistroVentanas.h"
#include "core/widgets/RutinasVentanas.h"
#include "core/widgets/RegistroVentanas.h"
#include "ui/controls/ACPRibbon.h"
#include "ui/controls/ListaImagenes.h"
#include "ui/controls/RutinasMantenimiento.h"

#include <QApplication>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTimer>

namespace tarnex {

namespace {

const QString kGuardar = QStringLiteral("&Guardar");
const QString kCancelar = QStringLiteral("&Cancelar");
const QString kAnadir = QStringLiteral("&Añadir");
const QString kEliminar = QStringLiteral("&Eliminar");
const QString kPrimero = QStringLiteral("&Primero");
const QString kAnterior = QStringLiteral("&Anterior");
const QString kSiguiente = QStringLiteral("&Siguiente");
const QString kUltimo = QStringLiteral("&Último");
const QString kActualizar = QStringLiteral("A&ctualizar");
const QString kBuscar = QStringLiteral("&Buscar");
const QString kImprimir = QStringLiteral("&Imprimir");
const QString kAyuda = QStringLiteral("A&yuda");
const QString kSalir = QStringLiteral("Sa&lir");

// Ctrl alone, Ctrl+Shift exactly, or no modifier (the keypad flag does not count).
Qt::KeyboardModifiers modificadores(const QKeyEvent* e) {
    return e->modifiers() & ~Qt::KeypadModifier;
}

}  // namespace

VentanaMaestro::VentanaMaestro(EntidadMaestro entidad, QWidget* parent)
    : QWidget(parent), registro_(std::move(entidad)) {
    setAttribute(Qt::WA_DeleteOnClose, false);
    qApp->installEventFilter(this);
}

VentanaMaestro::~VentanaMaestro() { qApp->removeEventFilter(this); }

void VentanaMaestro::setAltaRapida(const QString& c) {
    alta_rapida_ = c;
    alta_pendiente_ = !c.isEmpty();
}

void VentanaMaestro::setCodigoBusqueda(const QString& c) {
    codigo_busqueda_ = c;
    busqueda_pendiente_ = !c.isEmpty();
}

QWidget* VentanaMaestro::widget_ribbon() const { return ACPRibbon1; }

bool VentanaMaestro::permiso(const QString& derecho) const {
    if (permiso_usuario(estado().UsuarioActual, derecho)) return true;
    muestra_sin_permiso();
    return false;
}

void VentanaMaestro::construye_ribbon(const std::vector<BotonMaestro>& otros) {
    ACPRibbon1 = new ACPRibbon(this);
    ACPRibbon1->setObjectName(QStringLiteral("ACPRibbon1"));
    ACPRibbon1->setTheme(3);
    ACPRibbon1->setImageList(&listaimagenesribbon());
    ACPRibbon1->setButtonCenter(false);
    ACPRibbon1->AddTab(QStringLiteral("1"), windowTitle());
    ACPRibbon1->AddCat(QStringLiteral("1"), QStringLiteral("1"), QStringLiteral("Modificar"), false);
    ACPRibbon1->AddCat(QStringLiteral("2"), QStringLiteral("1"), QStringLiteral("Navegación"), false);
    ACPRibbon1->AddCat(QStringLiteral("3"), QStringLiteral("1"), QStringLiteral("Otros"), false);
    ACPRibbon1->AddCat(QStringLiteral("4"), QStringLiteral("1"), QStringLiteral("Último"), false);
    int id = 0;
    auto boton = [&](const QString& grupo, const QString& texto, qint16 imagen,
                     const QString& ayuda, std::function<void()> accion) {
        ACPRibbon1->AddButton(QString::number(id++), grupo, texto, imagen, false, ayuda);
        botones_.emplace_back(texto, std::move(accion));
    };
    boton("1", kGuardar, 1, QStringLiteral("Guardar (F9, Ctrl+G)"), [this] { guardar(); });
    boton("1", kCancelar, 3, QStringLiteral("Cancelar (F10, Ctrl+C)"), [this] { cancelar(); });
    boton("1", kAnadir, 5, QStringLiteral("Añadir (F2, Ctrl+D)"), [this] { anadir(); });
    boton("1", kEliminar, 7, QStringLiteral("Eliminar (F7, Ctrl+M)"), [this] { eliminar(); });
    boton("2", kPrimero, 9, QStringLiteral("Primero (Ctrl+Mayus+flecha izq.)"), [this] { primero(); });
    boton("2", kAnterior, 11, QStringLiteral("Anterior (Re Pag, Ctrl+flecha izq.)"), [this] { anterior(); });
    boton("2", kSiguiente, 13, QStringLiteral("Siguiente (Av Pag, Ctrl+flecha der.)"), [this] { siguiente(); });
    boton("2", kUltimo, 15, entidad().ayuda_ultimo, [this] { ultimo(); });
    boton("3", kActualizar, 17, QStringLiteral("Actualizar (Ctrl+Z)"), [this] { actualizar(); });
    boton("3", kBuscar, 19, QStringLiteral("Buscar (F3, Ctrl+B)"), [this] { buscar(); });
    boton("3", kImprimir, 21, QStringLiteral("Imprimir (Ctrl+I)"), [this] { imprimir(); });
    for (const BotonMaestro& b : otros) boton("3", b.texto, b.imagen, b.ayuda, b.accion);
    // Help pages are not part of the program yet.
    boton("4", kAyuda, 27, QStringLiteral("Ayuda (F1)"), [] { muestra_ventana_no_disponible(); });
    boton("4", kSalir, 29, QStringLiteral("Salir (F8, Ctrl+S)"), [this] { salir(); });
    ACPRibbon1->Refresh();
    connect(ACPRibbon1, &ACPRibbon::ButtonClick, this,
            [this](const QString&, const QString& caption) { pulsa_boton(caption); });
}

void VentanaMaestro::pulsa_boton(const QString& caption) {
    for (const auto& [texto, accion] : botones_)
        if (texto == caption) {
            accion();
            return;
        }
}

bool VentanaMaestro::carga_inicial() {
    try {
        registro_.abre();
        HayRegistros = registro_.hay_registros();
        CargaCorrecta = true;
        return true;
    } catch (...) {
        mensajes().puntero(Puntero::Normal);
        CargaCorrecta = false;
        muestra_error();
        return false;
    }
}

QString VentanaMaestro::codigo_propuesto() { return registro_.siguiente_codigo(); }

void VentanaMaestro::marca_modificado() {
    if (SoloLectura) return;
    if (Modificado || Creando || !HayRegistros) return;
    Modificado = true;
    if (QLineEdit* c = campo_codigo()) c->setEnabled(false);
    botones_ribbon_modo(ACPRibbon1, 2, true);
}

void VentanaMaestro::muestra_registro() {
    if (!HayRegistros) {
        limpia_todo();
        habilita_todo(false);
        Modificado = Creando = false;
        botones_ribbon_modo(ACPRibbon1, 1, true);
        return;
    }
    try {
        muestra_campos(registro_.lee());
        MarcaRegistro = registro_.marca();
    } catch (...) {
        muestra_error();
    }
    Modificado = Creando = false;
    if (QLineEdit* c = campo_codigo()) c->setEnabled(false);
    botones_ribbon_modo(ACPRibbon1, 2, false);
    despues_de_mostrar();
}

// --- Commands --------------------------------------------------------------------------------

namespace {

QVariant clave_de(const EntidadMaestro& e, const QString& texto) {
    return e.codigo_numerico ? QVariant(a_largo(texto)) : QVariant(texto);
}

}  // namespace

void VentanaMaestro::guardar() {
    if (SoloLectura) return;
    QLineEdit* codigo = campo_codigo();
    if (!comprueba_obligatorios(false)) return;
    const bool nuevo = Creando;
    if (!nuevo) {
        if (!Modificado) return;
        if (!permiso(entidad().derecho_guardar)) return;
    } else if (registro_.existe(clave_de(entidad(), codigo->text()))) {
        MsgBox(QStringLiteral("Este código ya existe."), Botones::Aceptar, Icono::Informacion,
               titulo());
        try {
            codigo->setText(registro_.siguiente_codigo());
        } catch (...) {
            muestra_error();
        }
        codigo->setFocus();
        return;
    }
    if (nuevo) antes_de_crear();
    const QVariantMap valores = lee_campos();
    try {
        const QString texto = codigo->text();
        registro_.guarda(valores, nuevo, anotaciones_a_guardar(),
                         [&](BaseDatos& b) { guarda_adicional(b, texto, QString()); });
    } catch (...) {
        muestra_error();
        return;
    }
    const QString texto_codigo = codigo->text();
    lista_guardado(valores);
    HayRegistros = true;
    muestra_registro();
    try {
        registro_.escribe_log_cambio(nuevo ? QStringLiteral("CREACION") : QStringLiteral("MODIFICACION"),
                                     QStringLiteral("cod. ") + texto_codigo);
    } catch (...) {
        muestra_error();
    }
    if (nuevo && !alta_rapida_.isEmpty()) close();
}

void VentanaMaestro::cancelar() {
    if (Creando) {
        if (HayRegistros) {
            try {
                registro_.vuelve_a(MarcaRegistro);
            } catch (const std::exception&) {
                // The remembered record went meanwhile: the record the cursor stands on shows.
            }
            Creando = false;
            muestra_registro();
        } else {
            limpia_todo();
            habilita_todo(false);
            Modificado = Creando = false;
            botones_ribbon_modo(ACPRibbon1, 1, true);
        }
    } else if (Modificado) {
        Modificado = false;
        muestra_registro();
    }
}

void VentanaMaestro::anadir() {
    if (Creando || SoloLectura) return;
    if (!permiso(entidad().derecho_anadir)) return;
    if (pregunta_guardar()) return;
    if (!HayRegistros) habilita_todo(true);
    limpia_todo();
    Creando = true;
    campo_codigo()->setEnabled(true);
    botones_ribbon_modo(ACPRibbon1, 2, true);
    try {
        campo_codigo()->setText(codigo_propuesto());
    } catch (...) {
        muestra_error();
    }
    valores_nuevos();
    campo_codigo()->setFocus();
}

void VentanaMaestro::eliminar() {
    if (Creando || !HayRegistros || SoloLectura) return;
    if (!permiso(entidad().derecho_eliminar)) return;
    try {
        switch (registro_.puede_eliminar()) {
        case RegistroMaestro::Eliminacion::Protegido:
            MsgBox(entidad().imposible_eliminar(), Botones::Aceptar, Icono::Informacion, titulo());
            return;
        case RegistroMaestro::Eliminacion::ConReferencias:
            MsgBox(entidad().mensaje_con_referencias, Botones::Aceptar, Icono::Informacion,
                   titulo());
            return;
        case RegistroMaestro::Eliminacion::Hecha:
            break;
        }
        const QString codigo = campo_codigo()->text();
        if (MsgBox(entidad().confirma_eliminacion(codigo, nombre_en_pantalla()), Botones::SiNo,
                   Icono::Pregunta, titulo()) != Respuesta::Si)
            return;
        if (!confirma_eliminacion_adicional(codigo)) return;
        registro_.elimina();
        lista_eliminado(codigo);
        HayRegistros = registro_.hay_registros();
        muestra_registro();
        registro_.escribe_log_cambio(QStringLiteral("ELIMINACION"), codigo);
    } catch (const ErrorTarnex& e) {
        if (e.numero() == errores::SinRegistroActual) limpia_todo();
        else muestra_error(e);
    } catch (...) {
        muestra_error();
    }
}

void VentanaMaestro::primero() {
    if (!HayRegistros || pregunta_guardar()) return;
    registro_.primero();
    muestra_registro();
}

void VentanaMaestro::anterior() {
    if (!HayRegistros || pregunta_guardar()) return;
    registro_.anterior();
    muestra_registro();
}

void VentanaMaestro::siguiente() {
    if (!HayRegistros || pregunta_guardar()) return;
    registro_.siguiente();
    muestra_registro();
}

void VentanaMaestro::ultimo() {
    if (!HayRegistros || pregunta_guardar()) return;
    registro_.ultimo();
    muestra_registro();
}

void VentanaMaestro::actualizar() {
    if (pregunta_guardar()) return;
    const QString codigo = campo_codigo()->text();
    try {
        registro_.abre();
    } catch (...) {
        muestra_error();
        close();
        return;
    }
    HayRegistros = registro_.hay_registros();
    if (HayRegistros) registro_.busca_desde(clave_de(entidad(), codigo));
    muestra_registro();
}

void VentanaMaestro::buscar() {
    if (pregunta_guardar()) return;
    try {
        const DefTabla def = base_datos_empresa().definicion_tabla(entidad().tabla());
        std::unique_ptr<QWidget> dialogo(crea_ventana_o_avisa(QStringLiteral("frmBuscar")));
        if (!dialogo) return;
        fija_propiedad(dialogo.get(), QStringLiteral("Tabla"), entidad().tabla());
        fija_propiedad(dialogo.get(), QStringLiteral("Campo1"), def.Campos.at(0).Nombre);
        fija_propiedad(dialogo.get(), QStringLiteral("Campo2"), def.Campos.at(1).Nombre);
        fija_propiedad(dialogo.get(), QStringLiteral("CampoBusqueda"), def.Campos.at(1).Nombre);
        fija_propiedad(dialogo.get(), QStringLiteral("Actualiza"), false);
        muestra_ventana(dialogo.get(), true);
        if (lee_propiedad(dialogo.get(), QStringLiteral("Eleccion")).toBool()) {
            const QString r = lee_propiedad(dialogo.get(), QStringLiteral("Resultado1")).toString();
            if (registro_.busca(clave_de(entidad(), r))) muestra_registro();
        }
    } catch (...) {
        muestra_error();
    }
}

void VentanaMaestro::imprime_ficha(const QString& codigo) {
    try {
        std::unique_ptr<QWidget> w(crea_ventana_o_avisa(QStringLiteral("frmImprimirFicheros")));
        if (!w) return;
        fija_propiedad(w.get(), QStringLiteral("Tabla"), entidad().tabla());
        fija_propiedad(w.get(), QStringLiteral("CodigoRegistro"), codigo);
        muestra_ventana(w.get(), true);
    } catch (...) {
        muestra_error();
    }
}

void VentanaMaestro::imprimir() {
    if (Creando) {
        MsgBox(entidad().imprimir_creando(), Botones::Aceptar, Icono::Informacion, titulo());
        return;
    }
    if (pregunta_guardar()) return;
    imprime_ficha(campo_codigo()->text());
}

void VentanaMaestro::duplicar() {
    if (SoloLectura) return;
    if (!permiso(entidad().derecho_anadir)) return;
    if (!comprueba_obligatorios(true)) return;
    QString codigo;
    try {
        for (;;) {
            const auto respuesta = mensajes().pide_texto(entidad().pide_codigo_nuevo(), titulo(),
                                                         registro_.siguiente_codigo(), false);
            if (!respuesta || respuesta->isEmpty()) return;
            codigo = respuesta->left(entidad().ancho_codigo);
            bool cifras = !codigo.isEmpty();
            for (QChar c : codigo) cifras = cifras && c.isDigit();
            if (!entidad().codigo_numerico || cifras) break;
            MsgBox(QStringLiteral("Solo se permiten códigos numéricos"), Botones::Aceptar,
                   Icono::Informacion, titulo());
        }
        const QVariant clave = clave_de(entidad(), codigo);
        if (registro_.existe(clave)) {
            MsgBox(entidad().ya_existe_codigo(), Botones::Aceptar, Icono::Informacion, titulo());
            return;
        }
        const QString anterior = campo_codigo()->text();
        const bool era_nuevo = Creando;
        // The copy is a new record under the new code: every field it shows is read.
        Creando = true;
        campo_codigo()->setText(formatea(clave));
        QVariantMap valores = lee_campos();
        valores.insert(entidad().campo_clave(), clave);
        try {
            const QString nuevo = formatea(clave);
            registro_.guarda(valores, true, anotaciones_a_guardar(), [&](BaseDatos& b) {
                guarda_adicional(b, nuevo, era_nuevo ? QString() : anterior);
            });
        } catch (...) {
            Creando = era_nuevo;
            campo_codigo()->setText(anterior);
            throw;
        }
        lista_guardado(valores);
        HayRegistros = true;
        Creando = false;
        muestra_registro();
        registro_.escribe_log_cambio(QStringLiteral("DUPLICADO"), formatea(clave));
    } catch (...) {
        muestra_error();
    }
}

void VentanaMaestro::salir() {
    if (!pregunta_guardar()) {
        cerrando_ = true;
        close();
        cerrando_ = false;
    }
}

bool VentanaMaestro::pregunta_guardar() {
    if (!Modificado && !Creando) return false;
    switch (MsgBox(entidad().mensaje_modificado, Botones::SiNoCancelar, Icono::Pregunta, titulo())) {
    case Respuesta::Si:
        guardar();
        // A save refused or failed keeps the edits: the caller must stop.
        return Modificado || Creando;
    case Respuesta::No:
        if (Creando) {
            cancelar();
        } else {
            Modificado = false;
            muestra_registro();
        }
        return false;
    default:
        return true;
    }
}

// --- Window life -------------------------------------------------------------------------------

void VentanaMaestro::showEvent(QShowEvent* e) {
    QWidget::showEvent(e);
    QTimer::singleShot(0, this, [this] { activacion(); });
}

void VentanaMaestro::changeEvent(QEvent* e) {
    QWidget::changeEvent(e);
    if (e->type() == QEvent::ActivationChange && isActiveWindow())
        QTimer::singleShot(0, this, [this] { activacion(); });
}

void VentanaMaestro::activacion() {
    if (!CargaCorrecta) {
        close();
        return;
    }
    if (CreandoAlta != 0) {
        if (auto* c = findChild<QWidget*>(QStringLiteral("bdCampo(%1)").arg(CreandoAlta)))
            c->setFocus();
        CreandoAlta = 0;
        return;
    }
    // Requests handed over by another window are acted on once: a later activation (after a
    // modal window closed) must not wipe what the user typed meanwhile.
    if (alta_pendiente_) {
        alta_pendiente_ = false;
        prepara_alta_rapida();
        anadir();
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
        if (Creando) {
            campo_codigo()->setText(alta_rapida_);
            if (QWidget* f = foco_registro()) f->setFocus();
        }
        return;
    }
    if (busqueda_pendiente_) {
        busqueda_pendiente_ = false;
        if (antes_de_buscar_codigo()) {
            try {
                if (registro_.busca(clave_de(entidad(), codigo_busqueda_))) muestra_registro();
                else
                    MsgBox(entidad().no_encontrado(codigo_busqueda_), Botones::Aceptar,
                           Icono::Informacion, titulo());
            } catch (...) {
                muestra_error();
            }
        }
    }
    if (!Activado) {
        if (QWidget* f = foco_registro()) f->setFocus();
    }
    Activado = true;
}

void VentanaMaestro::closeEvent(QCloseEvent* e) {
    if (!CargaCorrecta) {
        e->accept();
        return;
    }
    if (pregunta_guardar()) {
        e->ignore();
        return;
    }
    e->accept();
}

// --- Keys --------------------------------------------------------------------------------------

bool VentanaMaestro::eventFilter(QObject* objeto, QEvent* evento) {
    if (evento->type() != QEvent::KeyPress) return false;
    auto* w = qobject_cast<QWidget*>(objeto);
    if (!w || w->window() != this || !isVisible()) return false;
    if (QApplication::activeModalWidget() && QApplication::activeModalWidget() != this) return false;
    auto* e = static_cast<QKeyEvent*>(evento);
    if (tecla_propia(e)) return true;
    if (teclas(e)) return true;
    return intro_escape(e);
}

bool VentanaMaestro::teclas(QKeyEvent* e) {
    const auto m = modificadores(e);
    const bool ctrl = m == Qt::ControlModifier;
    const bool ctrl_mayus = m == (Qt::ControlModifier | Qt::ShiftModifier);
    const bool nada = m == Qt::NoModifier;
    std::function<void()> accion;
    switch (e->key()) {
    case Qt::Key_G: if (ctrl) accion = [this] { guardar(); }; break;
    case Qt::Key_F9: if (nada) accion = [this] { guardar(); }; break;
    case Qt::Key_F10: if (nada) accion = [this] { cancelar(); }; break;
    case Qt::Key_D: if (ctrl) accion = [this] { anadir(); }; break;
    case Qt::Key_F2: if (nada) accion = [this] { anadir(); }; break;
    case Qt::Key_M: if (ctrl) accion = [this] { eliminar(); }; break;
    case Qt::Key_F7: if (nada) accion = [this] { eliminar(); }; break;
    case Qt::Key_PageUp:
        if (nada && !pagina_para_control(QApplication::focusWidget())) accion = [this] { anterior(); };
        break;
    case Qt::Key_PageDown:
        if (nada && !pagina_para_control(QApplication::focusWidget())) accion = [this] { siguiente(); };
        break;
    case Qt::Key_Left:
        if (ctrl) accion = [this] { anterior(); };
        else if (ctrl_mayus) accion = [this] { primero(); };
        break;
    case Qt::Key_Right:
        if (ctrl) accion = [this] { siguiente(); };
        else if (ctrl_mayus) accion = [this] { ultimo(); };
        break;
    case Qt::Key_Z: if (ctrl) accion = [this] { actualizar(); }; break;
    case Qt::Key_B: if (ctrl) accion = [this] { buscar(); }; break;
    case Qt::Key_F3: if (nada) accion = [this] { buscar(); }; break;
    case Qt::Key_I: if (ctrl) accion = [this] { imprimir(); }; break;
    case Qt::Key_S: if (ctrl) accion = [this] { salir(); }; break;
    case Qt::Key_F8: if (nada) accion = [this] { salir(); }; break;
    default: break;
    }
    if (!accion) return false;
    // A field being left commits its text before the command reads it.
    accion();
    return true;
}

bool VentanaMaestro::intro_escape(QKeyEvent* e) {
    QWidget* foco = QApplication::focusWidget();
    if (!foco || foco->window() != this) foco = qobject_cast<QWidget*>(QApplication::focusObject());
    if (!foco) return false;
    const QVariant indice = foco->property("indiceCampo");
    const QString etiqueta = foco->property("Tag").toString();
    const bool intro = e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter;
    if (intro) {
        if (indice.isValid()) {
            auto* multilinea = qobject_cast<QPlainTextEdit*>(foco);
            if (multilinea && !multilinea->toPlainText().isEmpty() && alta_rapida_.isEmpty())
                return false;
            if (etiqueta == QLatin1String("ULTIMO")) {
                if ((Creando || Modificado) &&
                    MsgBox(entidad().pregunta_guardar(), Botones::SiNo, Icono::Pregunta, titulo()) ==
                        Respuesta::Si) {
                    guardar();
                    vuelve_a_primera_pestana();
                }
                return true;
            }
        }
        if (foco->property("sinIntro").toBool()) return false;
        if (!indice.isValid() && !foco->property("introTabula").toBool()) return false;
        focusNextChild();
        return true;
    }
    if (e->key() == Qt::Key_Escape) {
        if (indice.isValid()) {
            const int i = indice.toInt();
            if (i == 0 || (i == 1 && !Creando)) {
                cancelar();
                return true;
            }
        }
        if (escape_por_etiqueta(foco)) return true;
        if (foco->property("sinIntro").toBool()) return false;
        return true;
    }
    return false;
}

}  // namespace tarnex
