#include "documents/ventana/VentanaDocumento.h"

#include "core/base/EstadoPrograma.h"
#include "core/base/Mensajes.h"
#include "core/data/BaseDatos.h"
#include "core/data/PermisosUsuario.h"
#include "core/widgets/RutinasVentanas.h"
#include "core/text/Formato.h"
#include "core/text/MensajesEstandar.h"
#include "core/widgets/RegistroVentanas.h"
#include "ui/controls/ACPRibbon.h"
#include "ui/controls/ListaImagenes.h"
#include "ui/controls/RutinasMantenimiento.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDir>
#include <QFileInfo>
#include <QHeaderView>
#include <QKeyEvent>
#include <QTabWidget>
#include <QTimer>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace tarnex {

namespace {

Qt::KeyboardModifiers modificadores(const QKeyEvent* e) {
    return e->modifiers() & ~Qt::KeypadModifier;
}

// Another company's file may be looked at only when it is a company file of the program folder.
std::shared_ptr<BaseDatos> abre_fichero_empresa(const QString& ruta) {
    const QFileInfo f(QDir(estado().CarpetaPrograma).absoluteFilePath(ruta));
    const QString carpeta = QFileInfo(estado().CarpetaPrograma).canonicalFilePath();
    const QString nombre = f.fileName().toUpper();
    if (!f.exists() || f.canonicalPath() != carpeta || !nombre.endsWith(QLatin1String(".MDB")) ||
        nombre == QLatin1String("USUARIOS.MDB") || nombre == QLatin1String("MODELO.MDB"))
        throw ErrorTarnex(3024, QStringLiteral("No se encontró el fichero '%1'").arg(ruta));
    return BaseDatos::abre(f.canonicalFilePath(), true);
}

}  // namespace

VentanaDocumento::VentanaDocumento(QWidget* parent) : QWidget(parent) {
    auto* capa = new QVBoxLayout(this);
    capa->setContentsMargins(0, 0, 0, 0);
    capa->setSpacing(0);
    tabLista = new QTabWidget(this);
    tabLista->setObjectName(QStringLiteral("tabLista"));
    pagina_ficha_ = new QWidget(tabLista);
    pagina_ficha_->setObjectName(QStringLiteral("tabFicha"));
    auto* pagina_lista = new QWidget(tabLista);
    auto* capa_lista = new QVBoxLayout(pagina_lista);
    lvLista = new QTreeWidget(pagina_lista);
    lvLista->setObjectName(QStringLiteral("lvLista"));
    lvLista->setAccessibleName(QStringLiteral("Lista"));
    lvLista->setRootIsDecorated(false);
    lvLista->setSelectionMode(QAbstractItemView::SingleSelection);
    capa_lista->addWidget(lvLista);
    tabLista->addTab(pagina_ficha_, QStringLiteral("Ficha (F11)"));
    tabLista->addTab(pagina_lista, QStringLiteral("Lista (F12)"));
    capa->addWidget(tabLista, 1);
    connect(tabLista, &QTabWidget::currentChanged, this, [this](int i) { cambio_pestana(i); });
    connect(lvLista, &QTreeWidget::itemClicked, this,
            [this](QTreeWidgetItem* item, int) { clic_lista(item); });
    connect(lvLista->header(), &QHeaderView::sectionClicked, this,
            [this](int c) { ordenar_columna_lista(lvLista, c); });
    qApp->installEventFilter(this);
}

VentanaDocumento::~VentanaDocumento() { qApp->removeEventFilter(this); }

void VentanaDocumento::setCodigoBusqueda(const QString& c) {
    codigo_busqueda_ = c;
    busqueda_pendiente_ = !c.isEmpty();
}

void VentanaDocumento::setCrearConObra(bool v) {
    crear_con_obra_ = v;
    obra_pendiente_ = v;
}

void VentanaDocumento::setCrearNueva(bool v) {
    crear_nueva_ = v;
    nueva_pendiente_ = v;
}

std::vector<BotonDocumento> VentanaDocumento::botones_estandar(const std::vector<BotonDocumento>& otros) {
    std::vector<BotonDocumento> b = {
        {"1", QStringLiteral("&Guardar"), 1, QStringLiteral("Guardar (F9, Ctrl+G)"), [this] { guardar(); }, true},
        {"1", QStringLiteral("&Cancelar"), 3, QStringLiteral("Cancelar (Ctrl+C)"), [this] { cancelar(); }, true},
        {"1", QStringLiteral("&Añadir"), 5, QStringLiteral("Añadir (F2, Ctrl+D)"), [this] { anadir(); }, true},
        {"1", QStringLiteral("&Eliminar"), 7, QStringLiteral("Eliminar (F7, Ctrl+M)"), [this] { eliminar(); }, true},
        {"2", QStringLiteral("&Primero"), 9, QStringLiteral("Primero (Ctrl+Mayus+flecha izq.)"), [this] { primero(); }},
        {"2", QStringLiteral("&Anterior"), 11, QStringLiteral("Anterior (Re Pag, Ctrl+flecha izq.)"), [this] { anterior(); }},
        {"2", QStringLiteral("&Siguiente"), 13, QStringLiteral("Siguiente (Av Pag, Ctrl+flecha der.)"), [this] { siguiente(); }},
        {"2", QStringLiteral("&Último"), 15, QStringLiteral("Ultimo (Ctrl+Mayus+flecha der.)"), [this] { ultimo(); }},
        {"3", QStringLiteral("A&ctualizar"), 17, QStringLiteral("Actualizar (Ctrl+Z)"), [this] { actualizar(); }},
        {"3", QStringLiteral("&Buscar"), 19, QStringLiteral("Buscar (F3, Ctrl+B)"), [this] { buscar(); }},
        {"3", QStringLiteral("&Imprimir"), 21, QStringLiteral("Imprimir (Ctrl+I)"), [this] { imprimir(); }},
    };
    for (const BotonDocumento& o : otros) b.push_back(o);
    // Help pages are not part of the program yet.
    b.push_back({"4", QStringLiteral("A&yuda"), 27, QStringLiteral("Ayuda (F1)"), [] { muestra_ventana_no_disponible(); }});
    b.push_back({"4", QStringLiteral("Sa&lir"), 29, QStringLiteral("Salir (Ctrl+S)"), [this] { salir(); }});
    return b;
}

void VentanaDocumento::construye_ribbon(const std::vector<BotonDocumento>& botones) {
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
    botones_ = botones;
    int id = 0;
    for (const BotonDocumento& b : botones_)
        ACPRibbon1->AddButton(QString::number(id++), b.categoria, b.texto, b.imagen, false, b.ayuda);
    ACPRibbon1->Refresh();
    static_cast<QVBoxLayout*>(layout())->insertWidget(0, ACPRibbon1);
    connect(ACPRibbon1, &ACPRibbon::ButtonClick, this,
            [this](const QString&, const QString& caption) { pulsa_boton(caption); });
}

void VentanaDocumento::pulsa_boton(const QString& caption) {
    for (const BotonDocumento& b : botones_)
        if (b.texto == caption) {
            if (b.cambia && SoloLectura) return;
            b.accion();
            return;
        }
}

bool VentanaDocumento::carga_inicial(const QString& tabla) {
    try {
        cursor_ = CursorDocumentos(tabla);
        HayRegistros = cursor_.hay_registros();
        if (HayRegistros) cursor_.ultimo();
        CargaCorrecta = true;
        return true;
    } catch (...) {
        mensajes().puntero(Puntero::Normal);
        CargaCorrecta = false;
        muestra_error();
        return false;
    }
}

void VentanaDocumento::estado_navegacion() {
    if (SoloLectura) {
        // Nothing but help and exit in the read-only view.
        for (const BotonDocumento& b : botones_)
            ACPRibbon1->ButtonEnable(b.texto, false);
        botones_ribbon_modo(ACPRibbon1, 3, true);
        return;
    }
    if (!HayRegistros) botones_ribbon_modo(ACPRibbon1, 1, true);
    botones_ribbon_modo(ACPRibbon1, 2, Modificado || Creando);
}

void VentanaDocumento::marca_modificado() {
    if (SoloLectura || Modificado || Creando) return;
    Modificado = true;
    bloquea_numero(true);
    botones_ribbon_modo(ACPRibbon1, 2, true);
}

// --- Navigation ---------------------------------------------------------------------------------

void VentanaDocumento::primero() {
    if (!HayRegistros || pregunta_guardar()) return;
    try {
        cursor_.primero();
    } catch (...) {
        muestra_error();
    }
    mostrar();
}

void VentanaDocumento::anterior() {
    if (!HayRegistros || pregunta_guardar()) return;
    try {
        cursor_.anterior();
    } catch (...) {
        muestra_error();
    }
    mostrar();
}

void VentanaDocumento::siguiente() {
    if (!HayRegistros || pregunta_guardar()) return;
    try {
        cursor_.siguiente();
    } catch (...) {
        muestra_error();
    }
    mostrar();
}

void VentanaDocumento::ultimo() {
    if (!HayRegistros || pregunta_guardar()) return;
    try {
        cursor_.ultimo();
    } catch (...) {
        muestra_error();
    }
    mostrar();
}

void VentanaDocumento::actualizar() {
    if (pregunta_guardar()) return;
    const qint32 numero = numero_en_pantalla();
    try {
        HayRegistros = cursor_.hay_registros();
        if (HayRegistros) cursor_.busca_desde(numero);
    } catch (...) {
        mensajes().puntero(Puntero::Normal);
        muestra_error();
        close();
        return;
    }
    mostrar();
}

void VentanaDocumento::salir() {
    close();
}

bool VentanaDocumento::pregunta_guardar() {
    if (!Modificado && !Creando) return false;
    switch (MsgBox(pregunta_modificaciones(), Botones::SiNoCancelar, Icono::Pregunta, windowTitle())) {
        case Respuesta::Si:
            guardar();
            // A save refused or failed keeps the edits: the caller must stop.
            return Modificado || Creando;
        case Respuesta::No:
            // The edits go: a changed document shows as stored again.
            if (Creando) {
                Modificado = Creando = false;
            } else {
                Modificado = false;
                mostrar();
            }
            return false;
        default:
            // Cancel keeps the edits and their mark.
            return true;
    }
}

// --- Commands -----------------------------------------------------------------------------------

bool VentanaDocumento::permitido(const QString& permiso) {
    if (permiso_usuario(estado().UsuarioActual, permiso)) return true;
    muestra_sin_permiso();
    return false;
}

void VentanaDocumento::numero_tomado() {
    MsgBox(QStringLiteral("Este número ya existe."), Botones::Aceptar, Icono::Informacion, windowTitle());
    propone_numero();
}

void VentanaDocumento::muestra_vacia() {
    limpia_todo();
    habilita_todo(false);
    Modificado = Creando = false;
    estado_navegacion();
}

void VentanaDocumento::fin_mostrar() {
    Modificado = Creando = false;
    bloquea_numero(true);
    if (SoloLectura) habilita_todo(false);
    estado_navegacion();
    if (ListaCargada) {
        const QString texto = codigo_en_pantalla();
        for (int i = 0; i < lvLista->topLevelItemCount(); ++i)
            if (lvLista->topLevelItem(i)->text(0) == texto) {
                lvLista->setCurrentItem(lvLista->topLevelItem(i));
                lvLista->scrollToItem(lvLista->topLevelItem(i));
                break;
            }
    }
    marca_ = cursor_.actual();
}

void VentanaDocumento::abre_ventana(const QString& ventana,
                                    const std::vector<std::pair<QString, QVariant>>& propiedades, bool modal) {
    try {
        mensajes().puntero(Puntero::Espera);
        QWidget* w = crea_ventana_o_avisa(ventana);
        mensajes().puntero(Puntero::Normal);
        if (!w) return;
        for (const auto& [n, v] : propiedades) fija_propiedad(w, n, v);
        if (modal) {
            std::unique_ptr<QWidget> propia(w);
            muestra_ventana(w, true);
        } else {
            w->setAttribute(Qt::WA_DeleteOnClose, true);
            muestra_ventana(w, false);
        }
    } catch (...) {
        mensajes().puntero(Puntero::Normal);
        muestra_error();
    }
}

bool VentanaDocumento::guarda(bool avisos) {
    if (SoloLectura || !preparada()) return false;
    toma_edicion();
    const bool nuevo = Creando;
    const qint32 numero = numero_en_pantalla();
    try {
        if (rechaza_guardar(nuevo, numero, avisos)) return false;
    } catch (...) {
        muestra_error();
        return false;
    }
    if (faltan_obligatorios(nuevo)) return false;
    Escritura r = Escritura::Rechazada;
    try {
        if (nuevo) {
            if (!permitido(permisos_.alta)) return false;
            if (existe_en_empresa(numero)) {
                numero_tomado();
                return false;
            }
        } else {
            // Nothing changed: nothing is written, versioned, logged or resealed.
            if (!Modificado) {
                guardado_sin_cambios();
                return true;
            }
            if (!permitido(permisos_.modificacion)) return false;
        }
        r = escribe(nuevo, numero, avisos);
    } catch (const ErrorTarnex& e) {
        // A number taken meanwhile by another copy of the program.
        if (nuevo && e.numero() == 3022) numero_tomado();
        else muestra_error(e);
        return false;
    } catch (...) {
        muestra_error();
        return false;
    }
    switch (r) {
        case Escritura::NumeroTomado: numero_tomado(); return false;
        case Escritura::Rechazada: return false;
        case Escritura::Hecha: break;
    }
    tras_escribir();
    if (ListaCargada) {
        const QStringList valores = fila_lista();
        if (!valores.isEmpty()) {
            if (Creando) {
                lvLista->addTopLevelItem(new QTreeWidgetItem(valores));
            } else if (QTreeWidgetItem* i = lvLista->currentItem()) {
                for (int c = 0; c < valores.size(); ++c) i->setText(c, valores.at(c));
            }
        }
    }
    HayRegistros = true;
    try {
        cursor_.busca(numero);
    } catch (const std::exception&) {
        // The document is stored; a cursor that cannot find it shows the one it stands on.
    }
    mostrar();
    tras_guardar();
    try {
        registra(nuevo ? QStringLiteral("CREACION") : QStringLiteral("MODIFICACION"), numero);
    } catch (...) {
        muestra_error();
    }
    return true;
}

void VentanaDocumento::cancelar() {
    if (!preparada()) return;
    if (Creando) {
        if (HayRegistros) {
            cursor_.vuelve_a(marca_);
            Creando = false;
            mostrar();
        } else {
            muestra_vacia();
        }
    } else if (Modificado) {
        Modificado = false;
        mostrar();
    } else if (HayRegistros) {
        cancelado_sin_cambios();
    }
}

void VentanaDocumento::anadir() {
    if (Creando || SoloLectura || !preparada()) return;
    if (!permitido(permisos_.alta)) return;
    if (pregunta_guardar()) return;
    if (!HayRegistros) habilita_todo(true);
    Creando = true;
    Modificado = false;
    bloquea_numero(false);
    botones_ribbon_modo(ACPRibbon1, 2, true);
    prepara_alta();
}

void VentanaDocumento::eliminar() {
    if (Creando || SoloLectura || !HayRegistros || !preparada()) return;
    if (!permitido(permisos_.baja)) return;
    const qint32 numero = numero_en_pantalla();
    try {
        if (rechaza_eliminar(numero)) return;
        if (MsgBox(pregunta_eliminar(), Botones::SiNo, Icono::Pregunta, windowTitle()) != Respuesta::Si) return;
        if (!escribe_baja(numero)) return;
    } catch (...) {
        muestra_error();
        return;
    }
    if (ListaCargada)
        if (QTreeWidgetItem* item = lvLista->currentItem()) delete item;
    try {
        registra(QStringLiteral("ELIMINACION"), numero);
    } catch (...) {
        muestra_error();
    }
    try {
        // The previous document, or the new first one.
        HayRegistros = cursor_.hay_registros();
        if (HayRegistros) {
            cursor_.anterior();
            if (cursor_.actual() == numero) cursor_.primero();
        }
    } catch (const std::exception&) {
        // The document is deleted and logged; a cursor that cannot move shows what it stands on.
    }
    mostrar();
}

void VentanaDocumento::buscar() {
    if (!preparada() || pregunta_guardar()) return;
    try {
        const DefTabla def = cursor_.bd().definicion_tabla(tabla_cabecera());
        std::unique_ptr<QWidget> dialogo(crea_ventana_o_avisa(QStringLiteral("frmBuscar")));
        if (!dialogo) return;
        fija_propiedad(dialogo.get(), QStringLiteral("Tabla"), tabla_cabecera());
        fija_propiedad(dialogo.get(), QStringLiteral("Campo1"), def.Campos.at(0).Nombre);
        fija_propiedad(dialogo.get(), QStringLiteral("Campo2"), def.Campos.at(1).Nombre);
        fija_propiedad(dialogo.get(), QStringLiteral("Actualiza"), false);
        muestra_ventana(dialogo.get(), true);
        if (lee_propiedad(dialogo.get(), QStringLiteral("Eleccion")).toBool() &&
            cursor_.busca(a_largo(lee_propiedad(dialogo.get(), QStringLiteral("Resultado1")).toString())))
            mostrar();
    } catch (...) {
        muestra_error();
    }
}

void VentanaDocumento::imprimir() {
    if (SoloLectura || !preparada()) return;
    guarda(false);
    if (Creando) {
        MsgBox(QStringLiteral("No existe ningun ") + sustantivo() + QStringLiteral(" activa.\nDebe de guardar la ") +
                   sustantivo() + QStringLiteral(" que se está creando."),
               Botones::Aceptar, Icono::Informacion, windowTitle());
        return;
    }
    if (pregunta_guardar()) return;
    abre_ventana(QStringLiteral("frmImprimirDocumentos"),
                 {{QStringLiteral("Tabla"), tabla_cabecera()}, {QStringLiteral("CodigoRegistro"), codigo_en_pantalla()}},
                 true);
}

void VentanaDocumento::duplicar() {
    if (SoloLectura || !preparada()) return;
    // The copy needs a whole stored document: the same fields as a new one's save.
    if (faltan_obligatorios(true)) return;
    if (!permitido(permisos_.alta)) return;
    // The copy is made from the stored document.
    if (pregunta_guardar()) return;
    try {
        escribe_duplicado();
    } catch (...) {
        muestra_error();
    }
}

// --- Read-only view -----------------------------------------------------------------------------

void VentanaDocumento::entra_solo_lectura() {
    auto otra = abre_fichero_empresa(FicheroMDB);
    setWindowTitle(windowTitle() + QStringLiteral(". [SOLO LECTURA. FICHERO ") + FicheroMDB +
                   QStringLiteral("]"));
    limpia_todo();
    habilita_todo(false);
    Modificado = Creando = false;
    SoloLectura = true;
    cursor_ = CursorDocumentos(cursor_.tabla(), std::move(otra));
    HayRegistros = cursor_.hay_registros();
    estado_navegacion();
}

// --- Window life --------------------------------------------------------------------------------

void VentanaDocumento::showEvent(QShowEvent* e) {
    QWidget::showEvent(e);
    QTimer::singleShot(0, this, [this] { activacion(); });
}

void VentanaDocumento::changeEvent(QEvent* e) {
    QWidget::changeEvent(e);
    if (e->type() == QEvent::ActivationChange && isActiveWindow())
        QTimer::singleShot(0, this, [this] { activacion(); });
}

void VentanaDocumento::activacion() {
    if (en_activacion_) return;
    if (!CargaCorrecta) {
        close();
        return;
    }
    en_activacion_ = true;
    struct Fin {
        bool& f;
        ~Fin() { f = false; }
    } fin{en_activacion_};
    if (CreandoAlta != 0) {
        if (auto* c = findChild<QWidget*>(QStringLiteral("bdCampo(%1)").arg(CreandoAlta))) c->setFocus();
        CreandoAlta = 0;
        return;
    }
    // Requests handed over by the opener are acted on once: a later activation (after a dialog of
    // the window's own) must not drop what the user typed meanwhile.
    if (busqueda_pendiente_) {
        busqueda_pendiente_ = false;
        try {
            if (!FicheroMDB.isEmpty()) entra_solo_lectura();
            const qint32 numero = a_largo(codigo_busqueda_);
            if (!cursor_.busca(numero))
                MsgBox(QStringLiteral("No se encontró el ") + sustantivo() +
                           QStringLiteral(" con número ") + codigo_busqueda_,
                       Botones::Aceptar, Icono::Informacion, windowTitle());
            else if (numero_en_pantalla() != numero || SoloLectura)
                mostrar();
        } catch (...) {
            muestra_error();
        }
    }
    if (SoloLectura) return;
    if (obra_pendiente_) {
        obra_pendiente_ = false;
        anadir();
        if (Creando) nueva_con_obra(CodigoObra, ClienteObra);
    }
    if (nueva_pendiente_) {
        nueva_pendiente_ = false;
        anadir();
        if (Creando) nueva_con_cliente(ClienteDocumento, RepresentanteDocumento);
    }
    al_activar();
    if (RefrescoBlanco) update();
}

void VentanaDocumento::closeEvent(QCloseEvent* e) {
    if (!CargaCorrecta) {
        e->accept();
        return;
    }
    if (pregunta_guardar()) {
        e->ignore();
        return;
    }
    try {
        al_cerrar();
    } catch (...) {
        muestra_error();
    }
    e->accept();
}

// --- Tabs ---------------------------------------------------------------------------------------

void VentanaDocumento::cambio_pestana(int indice) {
    if (indice == 1) {
        if (!ListaCargada) {
            try {
                carga_lista();
            } catch (...) {
                muestra_error();
            }
            ListaCargada = true;
        }
        lvLista->setFocus();
    } else if (QWidget* f = foco_registro()) {
        if (f->isEnabled()) f->setFocus();
    }
}

void VentanaDocumento::clic_lista(QTreeWidgetItem* item) {
    if (!item || pregunta_guardar()) return;
    try {
        if (cursor_.busca(a_largo(item->text(0)))) {
            mostrar();
        } else {
            MsgBox(QStringLiteral("No se encontró el ") + sustantivo() +
                       item->text(0) + QStringLiteral(" - ") + item->text(1),
                   Botones::Aceptar, Icono::Informacion, windowTitle());
        }
    } catch (...) {
        muestra_error();
    }
}

// --- Keys ---------------------------------------------------------------------------------------

bool VentanaDocumento::eventFilter(QObject* objeto, QEvent* evento) {
    if (evento->type() != QEvent::KeyPress) return false;
    auto* w = qobject_cast<QWidget*>(objeto);
    if (!w || w->window() != this || !isVisible()) return false;
    if (QApplication::activeModalWidget() && QApplication::activeModalWidget() != this) return false;
    auto* e = static_cast<QKeyEvent*>(evento);
    if (tecla_propia(e)) return true;
    return teclas(e);
}

bool VentanaDocumento::teclas(QKeyEvent* e) {
    const auto m = modificadores(e);
    const bool ctrl = m == Qt::ControlModifier;
    const bool ctrl_mayus = m == (Qt::ControlModifier | Qt::ShiftModifier);
    const bool nada = m == Qt::NoModifier;
    std::function<void()> accion;
    bool cambia = false;
    switch (e->key()) {
        case Qt::Key_G: if (ctrl) accion = [this] { guardar(); }, cambia = true; break;
        case Qt::Key_F9: if (nada) accion = [this] { guardar(); }, cambia = true; break;
        case Qt::Key_D: if (ctrl) accion = [this] { anadir(); }, cambia = true; break;
        case Qt::Key_F2: if (nada) accion = [this] { anadir(); }, cambia = true; break;
        case Qt::Key_M: if (ctrl) accion = [this] { eliminar(); }, cambia = true; break;
        case Qt::Key_F7: if (nada) accion = [this] { eliminar(); }, cambia = true; break;
        case Qt::Key_PageUp: if (nada) accion = [this] { anterior(); }; break;
        case Qt::Key_PageDown: if (nada) accion = [this] { siguiente(); }; break;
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
        case Qt::Key_F11:
            if (tabLista->currentIndex() != 0) tabLista->setCurrentIndex(0);
            return false;
        case Qt::Key_F12:
            if (tabLista->currentIndex() != 1) tabLista->setCurrentIndex(1);
            return false;
        default: break;
    }
    if (!accion) return false;
    // The read-only view swallows every key that would change data.
    if (!(cambia && SoloLectura)) accion();
    return true;
}

}  // namespace tarnex
