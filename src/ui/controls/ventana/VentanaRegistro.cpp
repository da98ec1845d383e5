/*
 * Runs the common life of a window that edits one record at a time, with a ribbon, a form tab, a
 * list tab and shortcut keys. Buttons and keys meet in one step that applies the read-only and
 * must-be-saved checks before the action. Commands that leave the record first settle pending
 * edits, then read or write, and finish by showing the record again, which resets the flags for
 * edited and new. Those two flags, with the ones for existing records and read-only mode, decide
 * what a command may do.
 */
#include "ui/controls/ventana/VentanaRegistro.h"
#include "ui/controls/ventana/ListaPaginada.h"

#include "core/base/ErrorTarnex.h"
#include "core/base/EstadoPrograma.h"
#include "core/base/Mensajes.h"
#include "core/data/BaseDatos.h"
#include "core/data/PermisosUsuario.h"
#include "core/data/modLog.h"
#include "core/text/MensajesEstandar.h"
#include "core/widgets/IntroEnBotones.h"
#include "core/widgets/RegistroVentanas.h"
#include "core/widgets/RutinasVentanas.h"
#include "ui/controls/ACPRibbon.h"
#include "ui/controls/ListaImagenes.h"
#include "ui/controls/ModeloListaPaginada.h"
#include "ui/controls/ModeloTextos.h"
#include "ui/controls/RutinasMantenimiento.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDir>
#include <QFileInfo>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTabWidget>
#include <QTimer>
#include <QTreeView>
#include <QVBoxLayout>
#include <memory>

namespace tarnex {

namespace {

// Ctrl alone, Ctrl+Shift exactly, or no modifier (the keypad flag does not count).
Qt::KeyboardModifiers modificadores(const QKeyEvent* e) {
    return e->modifiers() & ~Qt::KeypadModifier;
}

// Another company's file may be looked at only when it is a company file of the program folder.
// Its full path.
QString comprueba_fichero_empresa(const QString& ruta) {
    // A relative name is taken from the program folder, and the canonical paths compared below
    // have links and ".." resolved. So empresa.mdb in that folder passes in upper or lower case,
    // while sub/empresa.mdb fails on its folder and usuarios.mdb on its name.
    const QFileInfo f(QDir(estado().CarpetaPrograma).absoluteFilePath(ruta));
    const QString carpeta = QFileInfo(estado().CarpetaPrograma).canonicalFilePath();
    const QString nombre = f.fileName().toUpper();
    if (!f.exists() || f.canonicalPath() != carpeta || !nombre.endsWith(QLatin1String(".MDB")) ||
        nombre == QLatin1String("USUARIOS.MDB") || nombre == QLatin1String("MODELO.MDB"))
        throw ErrorTarnex(3024, QStringLiteral("No se encontró el fichero '%1'").arg(ruta));
    return f.canonicalFilePath();
}

}  // namespace

// The filter sits on the application, so the window sees a key before the control that has the
// focus does. It also sees the keys of the rest of the program, which eventFilter sorts out.
VentanaRegistro::VentanaRegistro(QWidget* parent) : QWidget(parent) {
    setAttribute(Qt::WA_DeleteOnClose, false);
    qApp->installEventFilter(this);
}

VentanaRegistro::~VentanaRegistro() { qApp->removeEventFilter(this); }

// Asks for a new record with this code at the next activation. The pending mark is used up there,
// but the code stays, because guardar reads it to close the window once the new record is stored.
// An empty code asks for nothing.
void VentanaRegistro::setAltaRapida(const QString& c) {
    alta_rapida_ = c;
    alta_pendiente_ = !c.isEmpty();
}

void VentanaRegistro::setCodigoBusqueda(const QString& c) {
    codigo_busqueda_ = c;
    busqueda_pendiente_ = !c.isEmpty();
}

QWidget* VentanaRegistro::widget_ribbon() const { return ACPRibbon1; }

bool VentanaRegistro::permiso(const QString& derecho) {
    if (derecho.isEmpty() || permiso_usuario(estado().UsuarioActual, derecho)) return true;
    muestra_sin_permiso();
    return false;
}

// --- Ribbon and tabs ---------------------------------------------------------------------------

QStringList VentanaRegistro::grupos_registro() {
    // The position gives the category: construye_ribbon numbers these 1 to 4, and botones_registro
    // files its buttons under the same numbers. A new group put in the middle would shift the
    // later buttons.
    return {QStringLiteral("Modificar"), QStringLiteral("Navegación"), QStringLiteral("Otros"),
            QStringLiteral("Último")};
}

BotonRegistro VentanaRegistro::boton(OrdenRegistro orden, const QString& categoria) const {
    auto* self = const_cast<VentanaRegistro*>(this);
    auto b = [&](const char* texto, qint16 imagen, const char* ayuda, auto f, bool cambia) {
        return BotonRegistro{categoria, QString::fromUtf8(texto), imagen, QString::fromUtf8(ayuda),
                             [self, f] { (self->*f)(); }, cambia, orden};
    };
    switch (orden) {
    case OrdenRegistro::Guardar: return b("&Guardar", 1, "Guardar (F9, Ctrl+G)", &VentanaRegistro::guardar, true);
    case OrdenRegistro::Cancelar: return b("&Cancelar", 3, "Cancelar (F10, Ctrl+C)", &VentanaRegistro::cancelar, true);
    case OrdenRegistro::Anadir: return b("&Añadir", 5, "Añadir (F2, Ctrl+D)", &VentanaRegistro::anadir, true);
    case OrdenRegistro::Eliminar: return b("&Eliminar", 7, "Eliminar (F7, Ctrl+M)", &VentanaRegistro::eliminar, true);
    case OrdenRegistro::Primero: return b("&Primero", 9, "Primero (Ctrl+Mayus+flecha izq.)", &VentanaRegistro::primero, false);
    case OrdenRegistro::Anterior: return b("&Anterior", 11, "Anterior (Re Pag, Ctrl+flecha izq.)", &VentanaRegistro::anterior, false);
    case OrdenRegistro::Siguiente: return b("&Siguiente", 13, "Siguiente (Av Pag, Ctrl+flecha der.)", &VentanaRegistro::siguiente, false);
    case OrdenRegistro::Ultimo: return b("&Último", 15, "Ultimo (Ctrl+Mayus+flecha der.)", &VentanaRegistro::ultimo, false);
    case OrdenRegistro::Actualizar: return b("A&ctualizar", 17, "Actualizar (Ctrl+Z)", &VentanaRegistro::actualizar, false);
    case OrdenRegistro::Buscar: return b("&Buscar", 19, "Buscar (F3, Ctrl+B)", &VentanaRegistro::buscar, false);
    case OrdenRegistro::Imprimir: return b("&Imprimir", 21, "Imprimir (Ctrl+I)", &VentanaRegistro::imprimir, false);
    case OrdenRegistro::Duplicar: return b("&Duplicar", 23, "Duplicar", &VentanaRegistro::duplicar, true);
    case OrdenRegistro::Salir: return b("Sa&lir", 29, "Salir (F8, Ctrl+S)", &VentanaRegistro::salir, false);
    case OrdenRegistro::Ayuda:
        // Help pages are not part of the program yet.
        return BotonRegistro{categoria, QStringLiteral("A&yuda"), 27, QStringLiteral("Ayuda (F1)"),
                             [] { muestra_ventana_no_disponible(); }, false, orden};
    case OrdenRegistro::Otra: break;
    }
    // Otra comes out with no caption and an empty action; calling that action would throw, so a
    // button of this kind needs both filled in.
    return BotonRegistro{categoria, QString(), 0, QString(), {}, false, orden};
}

std::vector<BotonRegistro> VentanaRegistro::botones_registro(const std::vector<BotonRegistro>& otros) const {
    using O = OrdenRegistro;
    const QString uno = QStringLiteral("1"), dos = QStringLiteral("2"), tres = QStringLiteral("3"),
                  cuatro = QStringLiteral("4");
    std::vector<BotonRegistro> b = {
        boton(O::Guardar, uno),    boton(O::Cancelar, uno),  boton(O::Anadir, uno),
        boton(O::Eliminar, uno),   boton(O::Primero, dos),   boton(O::Anterior, dos),
        boton(O::Siguiente, dos),  boton(O::Ultimo, dos),    boton(O::Actualizar, tres),
        boton(O::Buscar, tres),    boton(O::Imprimir, tres)};
    b.insert(b.end(), otros.begin(), otros.end());
    b.push_back(boton(O::Ayuda, cuatro));
    b.push_back(boton(O::Salir, cuatro));
    return b;
}

void VentanaRegistro::construye_ribbon(const QStringList& grupos, const std::vector<BotonRegistro>& botones,
                                       TeclasRegistro teclas) {
    ACPRibbon1 = new ACPRibbon(this);
    ACPRibbon1->setObjectName(QStringLiteral("ACPRibbon1"));
    ACPRibbon1->setTheme(3);
    ACPRibbon1->setImageList(&listaimagenesribbon());
    ACPRibbon1->setButtonCenter(false);
    ACPRibbon1->AddTab(QStringLiteral("1"), windowTitle());
    for (int i = 0; i < grupos.size(); ++i)
        ACPRibbon1->AddCat(QString::number(i + 1), QStringLiteral("1"), grupos[i], false);
    botones_ = botones;
    teclas_ = teclas;
    int id = 0;
    for (const BotonRegistro& b : botones_)
        ACPRibbon1->AddButton(QString::number(id++), b.categoria, b.texto, b.imagen, false, b.ayuda);
    ACPRibbon1->Refresh();
    // With tabs, construye_pestanas has to run first: it installs the vertical layout that this
    // cast relies on, and the ribbon goes in above the tabs. Without tabs the ribbon is only a
    // child of the window, left for others to place.
    if (tabLista) static_cast<QVBoxLayout*>(layout())->insertWidget(0, ACPRibbon1);
    connect(ACPRibbon1, &ACPRibbon::ButtonClick, this,
            [this](const QString&, const QString& caption) { pulsa_boton(caption); });
}

// The caption, mnemonic sign included, is what identifies a button here, not the number it was
// added with. Captions must therefore differ: with two alike, the first in the list runs.
void VentanaRegistro::pulsa_boton(const QString& caption) {
    for (const BotonRegistro& b : botones_)
        if (b.texto == caption) {
            ejecuta(b);
            return;
        }
}

void VentanaRegistro::ejecuta(const BotonRegistro& b) {
    // The read-only view refuses every command that would change data.
    if (b.cambia && SoloLectura) return;
    // May ask the user to save; when no stored record is left on screen the action does not run.
    if (b.guardado && !exige_guardado()) return;
    b.accion();
}

void VentanaRegistro::construye_pestanas() {
    auto* capa = new QVBoxLayout(this);
    capa->setContentsMargins(0, 0, 0, 0);
    capa->setSpacing(0);
    tabLista = new QTabWidget(this);
    tabLista->setObjectName(QStringLiteral("tabLista"));
    pagina_ficha_ = new QWidget(tabLista);
    pagina_ficha_->setObjectName(QStringLiteral("tabFicha"));
    auto* pagina_lista = new QWidget(tabLista);
    auto* capa_lista = new QVBoxLayout(pagina_lista);
    auto* vista = new QTreeView(pagina_lista);
    vista->setObjectName(QStringLiteral("lvLista"));
    vista->setAccessibleName(QStringLiteral("Lista"));
    usa_lista(vista);
    capa_lista->addWidget(lvLista);
    // The order fixes the indexes: 0 is the form and 1 the list, as cambio_pestana and the F11 and
    // F12 keys assume.
    tabLista->addTab(pagina_ficha_, QStringLiteral("Ficha (F11)"));
    tabLista->addTab(pagina_lista, QStringLiteral("Lista (F12)"));
    capa->addWidget(tabLista, 1);
    // Connected after the pages are in, because adding the first one already emits currentChanged.
    connect(tabLista, &QTabWidget::currentChanged, this, [this](int i) { cambio_pestana(i); });
}

namespace {

// The paged list the view shows; none while it shows rows held whole.
ModeloListaPaginada* paginada(const QTreeView* vista) {
    return vista ? qobject_cast<ModeloListaPaginada*>(vista->model()) : nullptr;
}

// The text of a listed cell, whichever model the view shows.
QString celda(const QTreeView* vista, const ModeloTextos* textos, int fila, int columna) {
    if (ModeloListaPaginada* p = paginada(vista)) return p->texto(fila, columna);
    return textos ? textos->texto(fila, columna) : QString();
}

// Widths come in twips, 1440 to the inch. At 96 dpi a pixel is 15 twips, so 1500 gives 100 pixels;
// at 144 dpi it is 10 twips and the same column gets 150. Fractions are cut, and a dpi of zero
// counts as 96.
void pon_anchos(QTreeView* vista, const std::vector<int>& anchos) {
    const int dpi = vista->logicalDpiX();
    const double twips_pixel = 1440.0 / (dpi > 0 ? dpi : 96);
    for (std::size_t c = 0; c < anchos.size(); ++c)
        vista->setColumnWidth(static_cast<int>(c), static_cast<int>(anchos[c] / twips_pixel));
}

// The row becomes the current one and comes into view; -1 leaves no row current.
void marca_fila(QTreeView* vista, int fila) {
    if (fila < 0) {
        vista->selectionModel()->clear();
        return;
    }
    const QModelIndex i = vista->model()->index(fila, 0);
    vista->setCurrentIndex(i);
    vista->scrollTo(i);
}

// The key of the current row, empty when none is current.
QString codigo_actual(const QTreeView* vista, const ModeloTextos* textos) {
    const QModelIndex i = vista->currentIndex();
    return i.isValid() ? celda(vista, textos, i.row(), 0) : QString();
}

}  // namespace

void pagina_lista(VentanaRegistro& ventana, const QStringList& cabeceras, const std::vector<int>& anchos, BaseDatos& bd,
                  OrigenListaPaginada origen, const QString& actual, const QSet<int>& derecha) {
    QTreeView* vista = ventana.lista();
    // Loaded before the view sees it: when carga throws, the pointer frees the new model and the
    // old list stays on screen.
    auto nuevo = std::make_unique<ModeloListaPaginada>(cabeceras, vista);
    for (int c : derecha) nuevo->alinea_derecha(c);
    nuevo->carga(bd, std::move(origen));
    // Taken before setModel, which does not delete the model it replaces. It is null when the view
    // showed the in-memory model, and that one is left alive for llena_lista.
    ModeloListaPaginada* anterior = paginada(vista);
    vista->setModel(nuevo.release());
    delete anterior;
    vista->header()->setSortIndicatorShown(true);
    vista->header()->setSortIndicator(paginada(vista)->columna_orden(), paginada(vista)->orden());
    pon_anchos(vista, anchos);
    marca_fila(vista, actual.isEmpty() ? -1 : ventana.fila_en_lista(actual));
}

void VentanaRegistro::usa_lista(QTreeView* vista, bool ordena) {
    lvLista = vista;
    // The window owns this in-memory model and keeps it even while a paged list takes its place in
    // the view.
    modelo_lista_ = new ModeloTextos(this);
    lvLista->setRootIsDecorated(false);
    lvLista->setUniformRowHeights(true);
    lvLista->setAllColumnsShowFocus(true);
    lvLista->setSelectionMode(QAbstractItemView::SingleSelection);
    lvLista->setSelectionBehavior(QAbstractItemView::SelectRows);
    lvLista->setModel(modelo_lista_);
    if (ordena) {
        lvLista->header()->setSectionsClickable(true);
        // A heading click sorts by that column, the current row staying the same record: in
        // memory for rows held whole, in SQL by the stored value for a paged list.
        connect(lvLista->header(), &QHeaderView::sectionClicked, this, [this](int columna) {
            ModeloListaPaginada* p = paginada(lvLista);
            if (!p) {
                modelo_lista_->ordena_columna(columna);
                muestra_marca(lvLista, *modelo_lista_);
                if (lvLista->currentIndex().isValid()) lvLista->scrollTo(lvLista->currentIndex());
                return;
            }
            // Row numbers change with the order, so the record is remembered by its code and found
            // again after sorting.
            const QString marcado = codigo_actual(lvLista, modelo_lista_);
            try {
                p->sort(columna, p->orden_siguiente(columna));
            } catch (...) {
                muestra_error();
            }
            lvLista->header()->setSortIndicatorShown(true);
            lvLista->header()->setSortIndicator(p->columna_orden(), p->orden());
            marca_codigo_en_lista(marcado);
        });
    }
    connect(lvLista, &QTreeView::clicked, this, [this](const QModelIndex& i) { abre_de_lista(i, false); });
    // Enter (and a double click, whose first click already opened the row) opens a row other
    // than the record on screen.
    connect(lvLista, &QTreeView::activated, this, [this](const QModelIndex& i) { abre_de_lista(i, true); });
}

void VentanaRegistro::abre_de_lista(const QModelIndex& i, bool solo_otro) {
    if (!i.isValid()) return;
    const QString codigo = celda(lvLista, modelo_lista_, i.row(), 0);
    // Skipped only when the row's record is already shown with nothing pending; during an edit or
    // a new record the row goes through clic_lista and its save question.
    if (solo_otro && !Creando && !Modificado && HayRegistros && codigo == codigo_en_pantalla()) return;
    clic_lista(codigo, celda(lvLista, modelo_lista_, i.row(), 1), no_encontrado_en_lista());
}

int VentanaRegistro::fila_en_lista(const QString& codigo) const {
    if (ModeloListaPaginada* p = paginada(lvLista)) {
        try {
            return p->fila_de_texto(codigo);
        } catch (...) {
            // A list that cannot be read marks nothing.
            return -1;
        }
    }
    if (!modelo_lista_) return -1;
    for (int f = 0; f < modelo_lista_->rowCount(); ++f)
        if (modelo_lista_->texto(f, 0) == codigo) return f;
    return -1;
}

void VentanaRegistro::llena_lista(const QStringList& cabeceras, const std::vector<int>& anchos,
                                  std::vector<QStringList> filas, const QString& actual, int columna_orden) {
    if (ModeloListaPaginada* p = paginada(lvLista)) {
        lvLista->setModel(modelo_lista_);
        delete p;
    }
    modelo_lista_->fija(cabeceras, std::move(filas));
    // Sorting comes before the row is marked, because it moves the rows. A negative column asks
    // for no sorting here.
    if (columna_orden >= 0) modelo_lista_->sort(columna_orden, Qt::AscendingOrder);
    muestra_marca(lvLista, *modelo_lista_);
    pon_anchos(lvLista, anchos);
    marca_codigo_en_lista(actual);
}

void VentanaRegistro::marca_codigo_en_lista(const QString& codigo) {
    marca_fila(lvLista, codigo.isEmpty() ? -1 : fila_en_lista(codigo));
}

void VentanaRegistro::pon_en_lista(const QStringList& fila, bool nueva) {
    if (fila.isEmpty()) return;
    if (ModeloListaPaginada* p = paginada(lvLista)) {
        // The stored rows again, in the same order: the saved one in its place.
        try {
            p->recarga();
        } catch (...) {
            muestra_error();
        }
        marca_codigo_en_lista(fila.first());
        return;
    }
    const int n = nueva ? -1 : fila_en_lista(fila.first());
    if (n < 0) {
        modelo_lista_->anade(fila);
    } else {
        // The sort column last, so the row moves once.
        const int orden = [&] {
            for (int c = 0; c < modelo_lista_->columnCount(); ++c)
                if (modelo_lista_->marca_orden(c)) return c;
            return -1;
        }();
        // The row number n holds only while the row stays in place, so writing the sort column
        // early could put the rest into another row. Sorted by column 1, a row of three is written
        // 0, 2, 1; with no sort column this loop writes them all.
        for (int c = 0; c < fila.size(); ++c)
            if (c != orden) modelo_lista_->pon_texto(n, c, fila.at(c));
        if (orden >= 0 && orden < fila.size()) modelo_lista_->pon_texto(n, orden, fila.at(orden));
    }
    marca_codigo_en_lista(fila.first());
}

void VentanaRegistro::quita_de_lista(const QString& codigo) {
    if (ModeloListaPaginada* p = paginada(lvLista)) {
        // Read before the reload, which may drop the current row. If the deleted record was the
        // marked one, nothing is marked again.
        const QString marcado = codigo_actual(lvLista, modelo_lista_);
        try {
            p->recarga();
        } catch (...) {
            muestra_error();
        }
        if (marcado != codigo) marca_codigo_en_lista(marcado);
        return;
    }
    const int fila = fila_en_lista(codigo);
    if (fila >= 0) modelo_lista_->quita(fila);
}

void VentanaRegistro::cambio_pestana(int indice) {
    if (indice == 1) {
        if (!ListaCargada) {
            try {
                carga_lista();
            } catch (...) {
                muestra_error();
            }
            // Set after a failure too, so the error is not shown again each time the tab is
            // opened.
            ListaCargada = true;
        }
        lvLista->setFocus();
    } else if (QWidget* f = foco_registro()) {
        if (f->isEnabled()) f->setFocus();
    }
}

// Settles pending edits first; when the user cancels or the save fails, the row is not opened. A
// row whose record is gone by now gives the message with its code and name.
void VentanaRegistro::clic_lista(const QString& codigo, const QString& nombre, const QString& no_encontrado) {
    if (pregunta_guardar()) return;
    try {
        if (!ve_a_codigo(codigo))
            MsgBox(no_encontrado + codigo + QStringLiteral(" - ") + nombre, Botones::Aceptar,
                   Icono::Informacion, windowTitle());
    } catch (...) {
        muestra_error();
    }
}

void VentanaRegistro::estado_ribbon() {
    if (!ACPRibbon1) return;
    if (SoloLectura) {
        // Nothing but help and exit in the read-only view.
        for (const BotonRegistro& b : botones_) ACPRibbon1->ButtonEnable(b.texto, false);
        botones_ribbon_modo(ACPRibbon1, 3, true);
        return;
    }
    if (!HayRegistros && !Creando) botones_ribbon_modo(ACPRibbon1, 1, true);
    botones_ribbon_modo(ACPRibbon1, 2, Modificado || Creando);
}

// --- State -------------------------------------------------------------------------------------

void VentanaRegistro::carga_fallida() {
    mensajes().puntero(Puntero::Normal);
    // This mark makes activacion close the window, and closeEvent then lets it go without asking
    // about changes.
    CargaCorrecta = false;
}

void VentanaRegistro::bloquea_codigo(bool bloquear) {
    if (QLineEdit* c = campo_codigo()) c->setEnabled(!bloquear);
}

bool VentanaRegistro::carga_datos(const std::function<void()>& abre) {
    try {
        abre();
        CargaCorrecta = true;
        return true;
    } catch (...) {
        // Restores the pointer before the message comes up, so a wait cursor set by the load does
        // not stay over it.
        carga_fallida();
        muestra_error();
        return false;
    }
}

QString VentanaRegistro::codigo_en_pantalla() const {
    QLineEdit* c = campo_codigo();
    return c ? c->text() : QString();
}

QWidget* VentanaRegistro::campo_alta(int numero) const {
    return findChild<QWidget*>(QStringLiteral("bdCampo(%1)").arg(numero));
}

// Acts on the first change only, since a later call finds Modificado set. A new record needs no
// mark, as Creando already counts as pending. The code is locked from here so the edit stays tied
// to the record it started on.
void VentanaRegistro::marca_modificado() {
    if (SoloLectura || Modificado || Creando || !HayRegistros) return;
    Modificado = true;
    bloquea_codigo(true);
    if (ACPRibbon1) botones_ribbon_modo(ACPRibbon1, 2, true);
}

void VentanaRegistro::muestra_vacia() {
    Modificado = Creando = false;
    limpia_todo();
    habilita_todo(false);
    estado_ribbon();
}

void VentanaRegistro::muestra_registro() {
    if (!HayRegistros) {
        muestra_vacia();
        return;
    }
    // Both flags go down before estado_ribbon reads them. Calling this with unsaved edits drops
    // them without a question, which is how cancelar works.
    Modificado = Creando = false;
    carga_registro();
    bloquea_codigo(true);
    estado_ribbon();
    despues_de_mostrar();
}

void VentanaRegistro::escribe_log_cambio(const QString& accion, const QString& detalle) const {
    const QString nombre = nombre_log();
    if (nombre.isEmpty()) return;
    // The change is already stored when this runs, so a failing log is reported and does not undo
    // or stop anything.
    try {
        escribe_log(accion, nombre, detalle);
    } catch (...) {
        muestra_error();
    }
}

// --- Commands ----------------------------------------------------------------------------------

bool VentanaRegistro::guardar() {
    // A second call while one is still running, for example from events handled during a message
    // box, returns false at once.
    if (SoloLectura || guardando_) return false;
    // Kept because muestra_registro clears Creando before the log and the closing test need it.
    const bool nuevo = Creando;
    if (!nuevo && !Modificado) return true;
    guardando_ = true;
    // Lowers the guard on every way out, refused saves and exceptions included.
    struct Fin {
        bool& b;
        ~Fin() { b = false; }
    } fin{guardando_};
    if (!valida(nuevo, false)) return false;
    // Only changes to an existing record are checked here; the right to add was asked for in
    // anadir.
    if (!nuevo && !permiso(derecho_guardar())) return false;
    if (!escribe(nuevo)) return false;
    const QString codigo = codigo_en_pantalla();
    tras_guardar(nuevo);
    // Needed before muestra_registro, which shows an empty form while this is false; the first
    // record of an empty table would otherwise vanish from view.
    HayRegistros = true;
    muestra_registro();
    escribe_log_cambio(nuevo ? QStringLiteral("CREACION") : QStringLiteral("MODIFICACION"),
                       prefijo_log() + codigo);
    // The flags are already down at this point, so closeEvent asks nothing.
    if (nuevo && !alta_rapida_.isEmpty()) close();
    return true;
}

void VentanaRegistro::cancelar() {
    if (!preparada()) return;
    if (Creando) {
        // Without any stored record there is nothing to go back to, and muestra_registro shows the
        // empty form.
        if (HayRegistros) {
            try {
                vuelve_al_anterior();
            } catch (const std::exception&) {
                // The remembered record went meanwhile: the record the cursor stands on shows.
            }
        }
        muestra_registro();
    } else if (Modificado) {
        muestra_registro();
    } else if (HayRegistros) {
        cancelado_sin_cambios();
    }
}

void VentanaRegistro::anadir() {
    if (Creando || SoloLectura || !preparada()) return;
    if (!permiso(derecho_anadir())) return;
    if (pregunta_guardar()) return;
    // An empty table left the fields disabled through muestra_vacia.
    if (!HayRegistros) habilita_todo(true);
    vacia_para_alta();
    Creando = true;
    // Emptying the fields may have raised this through marca_modificado, as Creando was still
    // false then.
    Modificado = false;
    bloquea_codigo(false);
    if (ACPRibbon1) botones_ribbon_modo(ACPRibbon1, 2, true);
    try {
        propone_nuevo();
    } catch (...) {
        muestra_error();
    }
    if (QLineEdit* c = campo_codigo()) c->setFocus();
}

void VentanaRegistro::eliminar() {
    if (Creando || !HayRegistros || SoloLectura || !preparada()) return;
    if (!permiso(derecho_eliminar())) return;
    // Needed for the log, as muestra_registro replaces the code on screen.
    const QString codigo = codigo_en_pantalla();
    try {
        if (!borra()) return;
    } catch (const ErrorTarnex& e) {
        if (e.numero() == errores::SinRegistroActual) limpia_todo();
        else muestra_error(e);
        return;
    } catch (...) {
        muestra_error();
        return;
    }
    muestra_registro();
    escribe_log_cambio(QStringLiteral("ELIMINACION"), codigo);
}

void VentanaRegistro::navega(Movimiento m) {
    if (!HayRegistros || pregunta_guardar()) return;
    try {
        mueve(m);
    } catch (...) {
        muestra_error();
    }
    // Runs after a failed move as well, putting the form back in step with the current record.
    muestra_registro();
}

void VentanaRegistro::primero() { navega(Movimiento::Primero); }
void VentanaRegistro::anterior() { navega(Movimiento::Anterior); }
void VentanaRegistro::siguiente() { navega(Movimiento::Siguiente); }
void VentanaRegistro::ultimo() { navega(Movimiento::Ultimo); }

void VentanaRegistro::actualizar() {
    if (pregunta_guardar()) return;
    try {
        relee();
    } catch (...) {
        mensajes().puntero(Puntero::Normal);
        muestra_error();
        close();
        return;
    }
    muestra_registro();
}

void VentanaRegistro::buscar() {
    if (!preparada() || pregunta_guardar()) return;
    try {
        const QString codigo = elige_codigo();
        if (!codigo.isEmpty()) ve_a_codigo(codigo);
    } catch (...) {
        muestra_error();
    }
}

QString VentanaRegistro::busca_en_tabla(const QString& tabla, const QString& campo1, const QString& campo2,
                                        bool actualiza, std::optional<QString> campo_busqueda) {
    std::unique_ptr<QWidget> dialogo(crea_ventana_o_avisa(QStringLiteral("frmBuscar")));
    if (!dialogo) return QString();
    fija_propiedad(dialogo.get(), QStringLiteral("Tabla"), tabla);
    fija_propiedad(dialogo.get(), QStringLiteral("Campo1"), campo1);
    fija_propiedad(dialogo.get(), QStringLiteral("Campo2"), campo2);
    // Three cases: left out, the search column is campo2; given, it is the one named; given but
    // empty, CampoBusqueda is not set at all and the dialog keeps its own value.
    const QString columna = campo_busqueda.value_or(campo2);
    if (!columna.isEmpty()) fija_propiedad(dialogo.get(), QStringLiteral("CampoBusqueda"), columna);
    fija_propiedad(dialogo.get(), QStringLiteral("Actualiza"), actualiza);
    muestra_ventana(dialogo.get(), true);
    // The dialog is still alive here, held by the pointer, so its answer can be read after it has
    // closed.
    if (!lee_propiedad(dialogo.get(), QStringLiteral("Eleccion")).toBool()) return QString();
    return lee_propiedad(dialogo.get(), QStringLiteral("Resultado1")).toString();
}

void VentanaRegistro::imprimir() {
    if (Creando && !puede_imprimir()) return;
    if (pregunta_guardar()) return;
    imprime_registro();
}

void VentanaRegistro::duplicar() {
    if (SoloLectura) return;
    if (!permiso(derecho_anadir())) return;
    if (!valida(Creando, true)) return;
    QString codigo;
    try {
        codigo = duplica();
    } catch (...) {
        muestra_error();
        return;
    }
    if (codigo.isEmpty()) return;
    HayRegistros = true;
    muestra_registro();
    escribe_log_cambio(QStringLiteral("DUPLICADO"), codigo);
}

QString VentanaRegistro::pide_codigo_copia(const QString& pregunta, const QString& propuesto, int ancho,
                                           bool numerico) {
    for (;;) {
        const auto respuesta = mensajes().pide_texto(pregunta, windowTitle(), propuesto, false);
        if (!respuesta || respuesta->trimmed().isEmpty()) return QString();
        // Cut to the width before the digits are checked. With a width of 5, 1234567 becomes
        // 12345; with a width of 3 and digits required, 123x passes as 123, while 12x brings the
        // message and then the question again with the same proposal.
        const QString codigo = respuesta->trimmed().left(ancho);
        bool cifras = !codigo.isEmpty();
        for (QChar c : codigo) cifras = cifras && c.isDigit();
        if (!numerico || cifras) return codigo;
        MsgBox(QStringLiteral("Solo se permiten códigos numéricos"), Botones::Aceptar, Icono::Informacion,
               windowTitle());
    }
}

void VentanaRegistro::salir() { close(); }

// True tells the caller to stop: the user cancelled or the save did not go through. False means
// nothing was pending, or the edits were saved or dropped. With a new record typed, Yes followed
// by a refused validation gives true.
bool VentanaRegistro::pregunta_guardar() {
    if (!Modificado && !Creando) return false;
    return pregunta_guardar_cambios(
        pregunta_modificaciones(), windowTitle(),
        [this] {
            guardar();
            return !Modificado && !Creando;
        },
        [this] { descarta_cambios(); });
}

bool VentanaRegistro::pregunta_guardar_cambios(const QString& pregunta, const QString& titulo,
                                               const std::function<bool()>& guarda,
                                               const std::function<void()>& descarta) {
    switch (MsgBox(pregunta, Botones::SiNoCancelar, Icono::Pregunta, titulo)) {
    case Respuesta::Si:
        // A save refused or failed keeps the edits: the caller must stop.
        return !guarda();
    case Respuesta::No:
        if (descarta) descarta();
        return false;
    default:
        // Cancel keeps the edits and their mark.
        return true;
    }
}

bool VentanaRegistro::exige_guardado() {
    if (SoloLectura) return false;
    if (!Modificado && !Creando) return HayRegistros;
    const bool nuevo = Creando;
    // The code tells afterwards whether the same record is still there. New record 120, answer No,
    // screen back to 45: the codes differ and the command is refused. Answer Yes, and 120 is still
    // shown: it goes on.
    const QString codigo = codigo_en_pantalla();
    if (pregunta_guardar()) return false;
    // No on a new record brings back the record shown before, which the command was not meant for.
    if (nuevo && codigo_en_pantalla() != codigo) return false;
    return HayRegistros && !Creando && !Modificado;
}

bool VentanaRegistro::va_a_codigo_existente(const QString& codigo) {
    if (!Creando || codigo.isEmpty() || yendo_a_codigo_) return false;
    // The message box takes the focus from the code field; a caller that reacts to that field
    // losing the focus would come in here again and ask twice.
    yendo_a_codigo_ = true;
    struct Fin {
        bool& f;
        ~Fin() { f = false; }
    } fin{yendo_a_codigo_};
    // The question stands for the save question here: the typed record cannot be stored under a
    // code already used, so Yes cannot save it and shows the stored record as No does.
    if (MsgBox(pregunta_modificaciones(), Botones::SiNoCancelar, Icono::Pregunta, windowTitle()) ==
        Respuesta::Cancelar) {
        if (QLineEdit* c = campo_codigo()) c->setFocus();
        return false;
    }
    try {
        if (ve_a_codigo(codigo)) return true;
    } catch (...) {
        muestra_error();
    }
    // The record went meanwhile: the new one stays as typed.
    return false;
}

// --- Read-only view ----------------------------------------------------------------------------

void VentanaRegistro::entra_solo_lectura(const QString& fichero) {
    // The check and the opening come first: if either throws, this function has not yet touched
    // the title or the flags.
    abre_solo_lectura(comprueba_fichero_empresa(fichero));
    setWindowTitle(windowTitle() + QStringLiteral(". [SOLO LECTURA. FICHERO ") + fichero + QStringLiteral("]"));
    limpia_todo();
    habilita_todo(false);
    // Done after limpia_todo, because emptying fields may raise the edited mark while SoloLectura
    // is still false.
    Modificado = Creando = false;
    SoloLectura = true;
}

// --- Window life -------------------------------------------------------------------------------

void VentanaRegistro::showEvent(QShowEvent* e) {
    QWidget::showEvent(e);
    // Normally put off until the event loop runs again, when the window is already on screen;
    // messages and dialogs opened by activacion then come up over it.
    if (activacion_inmediata_) activacion();
    else QTimer::singleShot(0, this, [this] { activacion(); });
}

void VentanaRegistro::changeEvent(QEvent* e) {
    QWidget::changeEvent(e);
    // Comes back here whenever the window becomes active again, so activacion can run several
    // times for one showing and has to allow for it.
    if (e->type() == QEvent::ActivationChange && isActiveWindow())
        QTimer::singleShot(0, this, [this] { activacion(); });
}

void VentanaRegistro::activacion() {
    // Messages opened below take the activation away and give it back, which would start this
    // again inside itself.
    if (en_activacion_) return;
    if (!CargaCorrecta) {
        // Not from inside the show event itself.
        if (activacion_inmediata_) QTimer::singleShot(0, this, &QWidget::close);
        else close();
        return;
    }
    en_activacion_ = true;
    struct Fin {
        bool& f;
        ~Fin() { f = false; }
    } fin{en_activacion_};
    // A field number left here sends the focus to that field once; the rest of the activation is
    // skipped this time, and any pending request waits for the next one.
    if (CreandoAlta != 0) {
        if (QWidget* c = campo_alta(CreandoAlta)) c->setFocus();
        CreandoAlta = 0;
        return;
    }
    // Requests handed over by another window are acted on once: a later activation (after a
    // modal window closed) must not wipe what the user typed meanwhile.
    if (alta_pendiente_) {
        alta_pendiente_ = false;
        prepara_alta_rapida();
        anadir();
        // Lets events queued by anadir run before the code is written, while keys and clicks wait
        // so they cannot get in between.
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
        // The new record may have been refused, by a missing right for example; the code must not
        // then be written over that of a stored record.
        if (Creando) {
            if (QLineEdit* c = campo_codigo()) c->setText(alta_rapida_);
            if (QWidget* f = foco_alta()) f->setFocus();
        }
        return;
    }
    if (busqueda_pendiente_) {
        busqueda_pendiente_ = false;
        if (antes_de_buscar_codigo()) {
            try {
                const QString aviso =
                    ve_a_peticion(codigo_busqueda_) ? QString() : texto_no_encontrado(codigo_busqueda_);
                if (!aviso.isEmpty()) MsgBox(aviso, Botones::Aceptar, Icono::Informacion, windowTitle());
            } catch (...) {
                muestra_error();
            }
        }
    }
    if (SoloLectura) return;
    otras_peticiones();
    // Once Activado is up, a return to the window leaves the cursor where the user had it.
    if (!Activado) {
        if (QWidget* f = foco_inicial()) f->setFocus();
    }
    Activado = true;
    al_activar();
    if (RefrescoBlanco) update();
}

void VentanaRegistro::closeEvent(QCloseEvent* e) {
    // After a failed load there are no edits to ask about, and al_cerrar is not run.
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

// --- Keys --------------------------------------------------------------------------------------

bool VentanaRegistro::eventFilter(QObject* objeto, QEvent* evento) {
    if (evento->type() != QEvent::KeyPress) return false;
    auto* w = qobject_cast<QWidget*>(objeto);
    // Qt hands a key first to the native window object, which is not a widget, and then to the
    // control; the first test lets that earlier stage pass. Dialogs opened from here are windows
    // of their own, so their keys pass by too.
    if (!w || w->window() != this || !isVisible()) return false;
    if (QApplication::activeModalWidget() && QApplication::activeModalWidget() != this) return false;
    auto* e = static_cast<QKeyEvent*>(evento);
    // Return on a focused button presses it; the window's own Return handling never sees it.
    if (intro_en_boton(objeto, evento) || deja_al_control(e)) return false;
    // The window's own keys can take over a shortcut before the shared ones see it, and
    // tecla_posterior gets what neither of them took.
    if (tecla_propia(e)) return true;
    if (teclas(e)) return true;
    return tecla_posterior(e);
}

void VentanaRegistro::intro_al_siguiente() {
    QWidget* inicio = QApplication::focusWidget();
    // Bounded: a window of buttons only comes back round to where it started.
    for (int vuelta = 0; vuelta < 500; ++vuelta) {
        focusNextChild();
        QWidget* foco = QApplication::focusWidget();
        if (!foco || foco == inicio || !es_boton_de_orden(foco)) return;
    }
}

bool VentanaRegistro::teclas(QKeyEvent* e) {
    // Modifiers must match exactly: Ctrl+Left is Anterior, Ctrl+Shift+Left is Primero, and
    // Ctrl+Shift+G is nothing. A key with no command returns false and is left for the steps after
    // this one.
    const auto m = modificadores(e);
    const bool ctrl = m == Qt::ControlModifier;
    const bool ctrl_mayus = m == (Qt::ControlModifier | Qt::ShiftModifier);
    const bool nada = m == Qt::NoModifier;
    using O = OrdenRegistro;
    std::optional<O> orden;
    switch (e->key()) {
    case Qt::Key_G: if (ctrl) orden = O::Guardar; break;
    case Qt::Key_F9: if (nada) orden = O::Guardar; break;
    case Qt::Key_F10: if (nada && teclas_.f10_cancela) orden = O::Cancelar; break;
    case Qt::Key_D: if (ctrl) orden = O::Anadir; break;
    case Qt::Key_F2: if (nada) orden = O::Anadir; break;
    case Qt::Key_M: if (ctrl) orden = O::Eliminar; break;
    case Qt::Key_F7: if (nada) orden = O::Eliminar; break;
    case Qt::Key_PageUp:
        if (nada && !pagina_para_control(QApplication::focusWidget())) orden = O::Anterior;
        break;
    case Qt::Key_PageDown:
        if (nada && !pagina_para_control(QApplication::focusWidget())) orden = O::Siguiente;
        break;
    case Qt::Key_Left:
        if (ctrl) orden = O::Anterior;
        else if (ctrl_mayus) orden = O::Primero;
        break;
    case Qt::Key_Right:
        if (ctrl) orden = O::Siguiente;
        else if (ctrl_mayus) orden = O::Ultimo;
        break;
    case Qt::Key_Z: if (ctrl) orden = O::Actualizar; break;
    case Qt::Key_B: if (ctrl) orden = O::Buscar; break;
    case Qt::Key_F3: if (nada) orden = O::Buscar; break;
    case Qt::Key_I: if (ctrl) orden = O::Imprimir; break;
    case Qt::Key_S: if (ctrl) orden = O::Salir; break;
    case Qt::Key_F8: if (nada && teclas_.f8_sale) orden = O::Salir; break;
    case Qt::Key_F11:
        if (teclas_.pestanas && tabLista && tabLista->currentIndex() != 0) tabLista->setCurrentIndex(0);
        // The key is not taken, so it still reaches the focused control after the tab has changed.
        return false;
    case Qt::Key_F12:
        if (teclas_.pestanas && tabLista && tabLista->currentIndex() != 1) tabLista->setCurrentIndex(1);
        return false;
    default: break;
    }
    if (!orden) return false;
    // Keys run through the buttons, so a window without a given button does not have its shortcut
    // either, and the key goes on. Going through ejecuta applies the same checks as a click.
    for (const BotonRegistro& b : botones_)
        if (b.orden == *orden) {
            ejecuta(b);
            return true;
        }
    return false;
}

}  // namespace tarnex
