/*
 * Shows the phone book as twelve letter tabs, each with its own grid, cell editor and buttons,
 * found by the tab's number in parallel lists. Edits stay in the grid until the tab is left, the
 * window closes or an import from the masters starts; guarda_personales then replaces the tab's
 * stored rows by the grid's, and entering a tab reads it again. Code that changes stored rows
 * behind a grid must reload that grid before its next store, or the old contents go back over
 * them. Methods that read or move cells call cierra_editor first.
 */
#include "admin/escritorio/frmTelefonos.h"

#include "admin/escritorio/ComunEscritorio.h"
#include "core/base/Twips.h"
#include "core/base/ErrorTarnex.h"
#include "core/base/EstadoPrograma.h"
#include "core/config/Configuracion.h"
#include "core/data/ModBasedatos.h"
#include "core/data/PermisosUsuario.h"
#include "core/platform/modImagenesAyuda.h"
#include "core/platform/modRutinasAPI.h"
#include "core/text/MensajesEstandar.h"
#include "core/widgets/ColoresFondo.h"
#include "core/widgets/Impresora.h"
#include "core/widgets/RegistroVentanas.h"
#include "core/widgets/RutinasVentanas.h"
#include "core/widgets/modSelImprimir.h"
#include "schema/Actualizaciones.h"
#include "ui/controls/ACPRibbon.h"
#include "ui/controls/ListaImagenes.h"
#include "ui/controls/impresion/modRutinas34.h"
#include "ui/controls/rejilla/EditorCelda.h"
#include "ui_PaginaTelefonos.h"
#include "ui_frmTelefonos.h"

#include <QCloseEvent>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QShortcut>
#include <QTabWidget>
#include <QTableWidget>
#include <memory>

namespace tarnex {

namespace {

// In twips, like the saved widths; inicio_personales turns them into pixels.
constexpr std::array<int, 5> AnchosDefecto{3400, 1400, 1400, 1400, 2900};
// Longest text per column, matching the widths guarda_pestana cuts to. The 0 of the name column is
// not used as a limit: the editor takes 32767 there, and regla_nombre spreads the text over rows.
constexpr std::array<int, 5> Largos{0, 17, 17, 17, 50};

// Background of the rows at even indexes, white being the other. Asked for afresh at each use,
// because nueva_linea recognises a row's band by comparing with it.
QColor primera() { return color_rgb(estado().ColorVentana); }

}  // namespace

frmTelefonos::frmTelefonos(QWidget* padre) : QWidget(padre), ui_(std::make_unique<Ui::frmTelefonos>()) {
    ui_->setupUi(this);
    setWindowFlag(Qt::Window);
    ACPRibbon1 = ui_->ACPRibbon1;
    pbImportar = ui_->pbImportar;
    tabFichero = ui_->tabFichero;
    // True once a tab's grid holds what the table holds. guarda_personales skips a tab that is
    // false here.
    leida_ = QVector<bool>(PestanasTelefonos, false);
    // One page form per letter tab; its controls take the tab's number.
    for (int n = 0; n < PestanasTelefonos; ++n) {
        auto* pagina = new QWidget(tabFichero);
        Ui::PaginaTelefonos p;
        p.setupUi(pagina);
        pagina->setObjectName(QStringLiteral("paginaTelefonos(%1)").arg(n));
        auto* g = p.gridTelefonos;
        // The form gives the same names on each page; the number makes them distinct, as in
        // "gridTelefonos(3)".
        for (QWidget* c : {static_cast<QWidget*>(g), static_cast<QWidget*>(p.btnLinNueva),
                           static_cast<QWidget*>(p.btnLinEliminar), static_cast<QWidget*>(p.btnEmail)})
            c->setObjectName(QStringLiteral("%1(%2)").arg(c->objectName()).arg(n));
        g->setAccessibleName(QStringLiteral("Teléfonos ") + letras_pestana(n));
        // The header sends sectionClicked only when its sections are clickable, and sorting hangs
        // on that signal.
        g->horizontalHeader()->setSectionsClickable(true);
        connect(g->horizontalHeader(), &QHeaderView::sectionClicked, this,
                [this, n](int c) { ordena(n, c); });
        btnLinNueva << p.btnLinNueva;
        btnLinEliminar << p.btnLinEliminar;
        btnEmail << p.btnEmail;
        // The button lambdas carry no tab number: a button can be clicked only on the visible
        // page, which is the one pestana_actual() returns.
        connect(btnLinNueva.last(), &QPushButton::clicked, this, [this] { nueva_linea(); });
        connect(btnLinEliminar.last(), &QPushButton::clicked, this, [this] { eliminar_linea(0); });
        connect(btnEmail.last(), &QPushButton::clicked, this, [this] { enviar_correo(); });
        gridTelefonos << g;
        auto* e = new EditorCelda(g, QStringLiteral("txtEdit"));
        e->largo = [](int c) { return c >= 1 && c <= 4 ? Largos[static_cast<std::size_t>(c)] : 32767; };
        // A name goes in only by Enter, where a long one is spread over rows.
        e->solo_con_intro = [](int c) { return c == 0; };
        e->al_intro = [this, n](int f, int c, const QString& t) {
            if (c != 0) return false;
            return regla_nombre(n, f, t);
        };
        e->apertura = apertura_escritorio;
        txtEdit << e;
        tabFichero->addTab(pagina, rotulos_pestanas_telefonos()[static_cast<std::size_t>(n)]);
    }
    // Connected after the pages are added, since adding the first one already changes the current
    // tab.
    connect(tabFichero, &QTabWidget::currentChanged, this, [this](int n) { cambia_pestana(n); });
    atajo(this, QKeySequence(Qt::CTRL | Qt::Key_B), [this] { buscar(); });
    atajo(this, QKeySequence(Qt::Key_F3), [this] { buscar(); });
    atajo(this, QKeySequence(Qt::CTRL | Qt::Key_I), [this] { imprime_telefonos(); });
    atajo(this, QKeySequence(Qt::CTRL | Qt::Key_S), [this] { salir(); });
    atajo(this, QKeySequence(Qt::Key_F8), [this] { salir(); });
    atajo(this, QKeySequence(Qt::Key_F5), [this] { nueva_linea(); });
    atajo(this, QKeySequence(Qt::CTRL | Qt::Key_E), [this] { eliminar_linea(0); });
    // The captions double as command keys: pulsa_boton compares them whole, "&" included, so a
    // caption changed here has to be changed there too.
    construye_cinta(ACPRibbon1, this, {QStringLiteral("Mostrar"), QStringLiteral("Exportar"), QStringLiteral("Último")},
                    {{"1", "&Buscar", 19, "Buscar (F3, Ctrl+B)"},
                     {"1", "&Importar", 63, "Importar Teléfonos de otros Ficheros"},
                     {"1", "I&mprimir", 21, "Imprimir"},
                     {"2", "&Excel", 47, "Hoja de cálculo Excel"},
                     {"2", "&Word", 49, "Documento Word"},
                     {"2", "&Texto", 51, "Documento de Texto"},
                     {"2", "We&b", 53, "Explorador de Internet"},
                     {"3", "&Ayuda", 27, "Ayuda (F1)"},
                     {"3", "Sa&lir", 29, "Salir (F8, Ctrl+S)"}},
                    [this](const QString& rotulo) { pulsa_boton(rotulo); });

    try {
        // Asked for before the tabs are read, so that a failure to get the database ends in this
        // catch once. Within muestra_personales it would be caught and shown for each of the
        // twelve tabs.
        base_datos_empresa();
        inicio_personales();
        for (int n = 0; n < PestanasTelefonos; ++n) muestra_personales(n);
        // Stays false after a failure above; showEvent then closes the window, and closeEvent
        // stores nothing.
        cargada_ = true;
    } catch (const std::exception& e) {
        muestra_error_de(e);
    }
}

frmTelefonos::~frmTelefonos() = default;

// One saved width per column serves all twelve grids. A saved text that is not a number reads as 0
// and still gives a column of 20 pixels, so no column becomes too narrow to take hold of.
void frmTelefonos::inicio_personales() {
    for (QTableWidget* g : gridTelefonos) {
        for (int c = 0; c < 5; ++c) {
            const QString s = GetSetting(QStringLiteral("Opciones"), QStringLiteral("AnchoCol%1Telefonos").arg(c));
            const int twips = s.isEmpty() ? AnchosDefecto[static_cast<std::size_t>(c)] : s.toInt();
            g->setColumnWidth(c, qMax(20, static_cast<int>(twips / TwipsPorPixel)));
        }
        g->horizontalHeader()->setStyleSheet(
            QStringLiteral("QHeaderView::section { background-color: blue; color: white; }"));
    }
}

// Creates the cells that are missing, since a row just inserted in a QTableWidget has none to
// colour.
void frmTelefonos::pinta_fila(QTableWidget* g, int fila, bool primera_) {
    for (int c = 0; c < 5; ++c) {
        QTableWidgetItem* i = g->item(fila, c);
        if (!i) g->setItem(fila, c, i = new QTableWidgetItem);
        pon_fondo(i, primera_ ? primera() : QColor(Qt::white));
    }
}

// Fills a grid from the table, dropping what was typed in it and not stored. A tab without entries
// still shows one blank row, so there is always a cell to type in.
void frmTelefonos::muestra_personales(int n) {
    QTableWidget* g = gridTelefonos[n];
    g->setUpdatesEnabled(false);
    try {
        // The read comes before the grid is touched: if it throws, the grid keeps its earlier
        // contents and the tab is marked as not read.
        const QVector<FilaTelefono> l = lee_pestana(base_datos_empresa(), n);
        g->setRowCount(static_cast<int>(qMax<qsizetype>(1, l.size())));
        for (int r = 0; r < g->rowCount(); ++r) {
            for (int c = 0; c < 5; ++c)
                pon_celda(g, r, c, r < l.size() ? l[r][static_cast<std::size_t>(c)] : QString());
            if (r < l.size()) pinta_fila(g, r, r % 2 == 0);
        }
        leida_[n] = true;
    } catch (const std::exception& e) {
        leida_[n] = false;
        muestra_error_de(e);
    }
    g->setCurrentCell(0, 0);
    // Outside the try, so that painting comes back after a failed read too.
    g->setUpdatesEnabled(true);
}

// Needed before cells are read, moved or removed: the editor's text is not yet in the grid, and
// afterwards the cell under it may belong to another entry.
void frmTelefonos::cierra_editor(int n) {
    EditorCelda* e = txtEdit[n];
    if (!e->abierto()) return;
    // A name is kept only through Enter; the other columns are written as a move would.
    if (e->columna() != 0) e->escribe();
    e->oculta(false);
}

// Takes the rows in screen order, blank ones included. guarda_pestana numbers them in that order,
// so a row's place on screen becomes its `Linea`.
QVector<FilaTelefono> frmTelefonos::filas(int n) {
    cierra_editor(n);
    QVector<FilaTelefono> l;
    const QTableWidget* g = gridTelefonos[n];
    for (int r = 0; r < g->rowCount(); ++r) {
        FilaTelefono f;
        for (int c = 0; c < 5; ++c) f[static_cast<std::size_t>(c)] = texto_celda(g, r, c);
        l << f;
    }
    return l;
}

bool frmTelefonos::guarda_personales(int n) {
    // Storing replaces the whole tab, so a grid whose read failed would wipe the stored entries.
    // True here means there is nothing to store, and lets the user leave the tab.
    if (!leida_[n]) return true;
    try {
        guarda_pestana(base_datos_empresa(), n, filas(n));
        return true;
    } catch (const std::exception& e) {
        muestra_error_de(e);
        return false;
    }
}

int frmTelefonos::pestana_actual() const {
    return tabFichero->currentIndex();
}

QTableWidget* frmTelefonos::lista() const {
    return gridTelefonos[pestana_actual()];
}

// The signal brings only the new tab, so `anterior_` remembers the one being left. It moves on
// only after that tab is stored; a failed store keeps both the index and the page where they were.
void frmTelefonos::cambia_pestana(int nueva) {
    if (!cargada_ || nueva == anterior_) return;
    if (!guarda_personales(anterior_)) {
        // The tab left could not be stored: stay on it, its list as typed.
        const QSignalBlocker b(tabFichero);
        tabFichero->setCurrentIndex(anterior_);
        return;
    }
    anterior_ = nueva;
    muestra_personales(nueva);
    gridTelefonos[nueva]->setCurrentCell(0, 0);
    gridTelefonos[nueva]->setFocus();
}

// Writes a name confirmed with Enter, one piece per row. A 45-character name cut at 39 in row 2
// leaves 39 characters there and 6 in a new row 3, with the later rows moved down. The cursor ends
// on the first row's `Telefono 1`, ready for the number.
bool frmTelefonos::regla_nombre(int n, int fila, const QString& texto_nombre) {
    QTableWidget* g = gridTelefonos[n];
    const QStringList trozos = trocea_nombre(texto_nombre);
    // Closed before rows are added, because nueva_linea calls cierra_editor and would otherwise
    // find this editor still open.
    txtEdit[n]->oculta(false);
    int r = fila;
    for (int i = 0; i < trozos.size(); ++i) {
        if (i > 0) {
            // nueva_linea adds below the current row and leaves the cursor on the added one, so
            // setting the row first keeps the pieces in order.
            g->setCurrentCell(r, 0);
            nueva_linea();
            r = g->currentRow();
        }
        pon_celda(g, r, 0, trozos[i]);
    }
    g->setCurrentCell(fila, 1);
    g->setFocus();
    return true;
}

// Adds a blank row below the current one by appending a row at the end and moving the texts down.
// With 5 rows and the cursor on row 1, rows 5 to 3 take the texts of 4 to 2, and row 2 is blanked.
// The table in the database changes only when the tab is next stored.
void frmTelefonos::nueva_linea() {
    const int n = pestana_actual();
    cierra_editor(n);
    QTableWidget* g = gridTelefonos[n];
    const int actual = qMax(0, g->currentRow());
    const QTableWidgetItem* i = g->item(actual, 1);
    const bool era_primera = i && i->background().color() == primera();
    g->insertRow(g->rowCount());
    const int ultima = g->rowCount() - 1;
    const int nueva = actual + 1;
    // From the bottom up, so each text is copied before its row is overwritten.
    for (int r = ultima; r > nueva; --r)
        for (int c = 0; c < 5; ++c) pon_celda(g, r, c, texto_celda(g, r - 1, c));
    for (int c = 0; c < 5; ++c) pon_celda(g, nueva, c, QString());
    pinta_fila(g, nueva, !era_primera);
    g->setCurrentCell(nueva, 0);
    g->setFocus();
}

// `fila` counts from 1, and 0 means the current row. Like nueva_linea it changes only the grid;
// the stored entry goes with the next store of the tab.
void frmTelefonos::eliminar_linea(int fila) {
    const int n = pestana_actual();
    cierra_editor(n);
    QTableWidget* g = gridTelefonos[n];
    if (fila != 0) g->setCurrentCell(fila - 1, 0);
    const int actual = qMax(0, g->currentRow());
    const int ultima = g->rowCount() - 1;
    if (actual == ultima) {
        // The only row is blanked, not removed, so the grid keeps at least one row; buscar's clamp
        // and the cursor moves count on that.
        if (actual == 0) {
            for (int c = 0; c < 5; ++c) pon_celda(g, 0, c, QString());
        } else {
            g->setCurrentCell(actual - 1, 0);
            g->removeRow(ultima);
        }
    } else {
        // Texts move up and the last row goes, so the row colours stay in place and keep
        // alternating. With 4 rows and the cursor on row 1, rows 1 and 2 take the texts of 2 and
        // 3, and row 3 is removed.
        for (int r = actual; r < ultima; ++r)
            for (int c = 0; c < 5; ++c) pon_celda(g, r, c, texto_celda(g, r + 1, c));
        g->removeRow(ultima);
        g->setCurrentCell(qMin(actual, g->rowCount() - 1), 0);
    }
    g->setFocus();
}

// The order left in the grid is the one filas reads, so a sort also becomes the stored order at
// the next store.
void frmTelefonos::ordena(int n, int columna) {
    cierra_editor(n);
    ordenar_columna_rejilla(gridTelefonos[n], static_cast<qint16>(columna));
}

void frmTelefonos::showEvent(QShowEvent* e) {
    QWidget::showEvent(e);
    if (!cargada_) {
        // Queued, so that the close runs from the event loop once this show event has finished.
        QMetaObject::invokeMethod(this, &QWidget::close, Qt::QueuedConnection);
        return;
    }
    try {
        // Tried at each show; the stored marker stops a second copy. After a copy all the grids
        // are reloaded, since storing one read earlier would delete the rows just added.
        if (importa_telefonos_antiguos(base_datos_empresa(),
                                       estado().CarpetaPrograma + QStringLiteral("/AGENDA.MDB")))
            for (int n = 0; n < PestanasTelefonos; ++n) muestra_personales(n);
    } catch (const std::exception& ex) {
        muestra_error_de(ex);
    }
    activada_ = true;
}

void frmTelefonos::closeEvent(QCloseEvent* e) {
    // `cerrada_` makes a second close event store nothing. Only the current tab needs storing, as
    // the others were stored when they were left.
    if (cargada_ && !cerrada_) {
        cerrada_ = true;
        guarda_personales(pestana_actual());
        // The widths of the visible grid are saved, in twips, under the names inicio_personales
        // reads for all the tabs.
        for (int c = 0; c < 5; ++c)
            SaveSetting(QStringLiteral("Opciones"), QStringLiteral("AnchoCol%1Telefonos").arg(c),
                        QString::number(static_cast<int>(lista()->columnWidth(c) * TwipsPorPixel)));
    }
    e->accept();
}

void frmTelefonos::salir() {
    close();
}

void frmTelefonos::buscar() {
    const int n = pestana_actual();
    cierra_editor(n);
    std::unique_ptr<QWidget> d(crea_ventana_o_avisa(QStringLiteral("frmBuscar")));
    if (!d) return;
    d->setProperty("Tabla", QStringLiteral("Telefonos"));
    d->setProperty("Campo1", QStringLiteral("Letra"));
    d->setProperty("Campo2", QStringLiteral("Linea"));
    d->setProperty("CampoBusqueda", QStringLiteral("Nombre"));
    d->setProperty("Actualiza", false);
    muestra_ventana(d.get(), true);
    if (!d->property("Eleccion").toBool()) return;
    // The two results are the `Letra` and `Linea` of the chosen entry: the tab's number and a row
    // counted from 1.
    const int pestana = d->property("Resultado1").toString().toInt();
    const int fila = d->property("Resultado2").toString().toInt();
    if (pestana < 0 || pestana >= PestanasTelefonos) return;
    tabFichero->setCurrentIndex(pestana);
    // Changing the index runs cambia_pestana, which goes back to the old tab if that one cannot be
    // stored. The row found would then mean nothing here.
    if (pestana_actual() != pestana) return;
    QTableWidget* g = lista();
    // `Linea` 3 is row 2 of the grid. The clamp covers numbers with gaps or beyond the rows shown.
    g->setCurrentCell(std::clamp(fila - 1, 0, g->rowCount() - 1), 0);
    g->setFocus();
}

void frmTelefonos::importar_telefonos() {
    cierra_editor(pestana_actual());
    std::unique_ptr<QWidget> d(crea_ventana_o_avisa(QStringLiteral("frmImportarTelefonos")));
    if (!d) return;
    muestra_ventana(d.get(), true);
    if (!d->property("Eleccion").toBool()) return;
    const bool nuevas = d->property("RegistrosNuevos").toBool();
    const std::pair<const char*, const char*> tablas[] = {{"ImportarClientes", "Clientes"},
                                                          {"ImportarProveedores", "Proveedores"},
                                                          {"ImportarEmpleados", "Empleados"},
                                                          {"ImportarRepresentantes", "Representantes"}};
    // The tables go one after another, each stored before the next is read, so with "only new" a
    // name just copied from Clientes already counts as stored when Proveedores is read.
    for (const auto& [propiedad, tabla] : tablas)
        if (d->property(propiedad).toBool()) carga_telefonos_ficheros(QString::fromLatin1(tabla), nuevas);
}

void frmTelefonos::carga_telefonos_ficheros(const QString& tabla, bool solo_nuevas) {
    const int actual = pestana_actual();
    try {
        BaseDatos& bd = base_datos_empresa();
        // What is on screen counts as stored for "only new".
        if (!guarda_personales(actual)) return;
        const QVector<CopiaTelefono> copias = telefonos_de_maestro(bd, tabla, solo_nuevas);
        if (copias.isEmpty()) return;
        pbImportar->setValue(0);
        pbImportar->show();
        std::map<int, QVector<FilaTelefono>> por_pestana;
        for (const CopiaTelefono& c : copias) por_pestana[c.pestana].push_back(c.fila);
        {
            // One transaction around all the tabs: if one fails, none keeps its copied rows.
            Transaccion t(bd);
            for (const auto& [n, nuevas] : por_pestana) {
                QVector<FilaTelefono> l = lee_pestana(bd, n);
                // A tab holding just its blank row is treated as empty, or the copies would start
                // on row 2.
                if (l.size() == 1 && std::all_of(l[0].begin(), l[0].end(),
                                                 [](const QString& s) { return s.isEmpty(); }))
                    l.clear();
                guarda_pestana(bd, n, l + nuevas);
            }
            t.confirma();
        }
        pbImportar->setValue(100);
        // Must come before the change to tab 0. That change makes cambia_pestana store the grid of
        // the tab being left, and a grid not reloaded would overwrite the rows just copied to it.
        for (const auto& p : por_pestana) muestra_personales(p.first);
        pbImportar->hide();
        tabFichero->setCurrentIndex(0);
        QTableWidget* g = gridTelefonos[0];
        g->setCurrentCell(g->rowCount() - 1, 0);
        g->scrollToItem(g->item(g->rowCount() - 1, 0), QAbstractItemView::PositionAtTop);
    } catch (const std::exception& e) {
        pbImportar->hide();
        muestra_error_de(e);
    }
}

void frmTelefonos::enviar_correo() {
    const int n = pestana_actual();
    cierra_editor(n);
    QTableWidget* g = lista();
    const QString correo = texto_celda(g, qMax(0, g->currentRow()), 4);
    if (!permiso_usuario(estado().UsuarioActual, QStringLiteral("C141"))) {
        muestra_sin_permiso();
        return;
    }
    // The mail window gets its address through the shared program state, filled before the window
    // is created. The attachment is cleared so that one left from earlier use does not go along.
    estado().CorreoDireccion = correo;
    estado().CorreoAdjunto.clear();
    std::unique_ptr<QWidget> w(crea_ventana_o_avisa(QStringLiteral("frmCorreos")));
    if (w) muestra_ventana(w.get(), true);
}

// For tab 0 and an empty extension the name is "telefonos_A-B" in the program's folder, so each
// tab exports to its own file. The exports pass no extension here and give the format to
// exporta_lista.
QString frmTelefonos::fichero_exportacion(const QString& extension) const {
    return estado().CarpetaPrograma + QStringLiteral("/telefonos_") + letras_pestana(pestana_actual()) +
           extension;
}

void frmTelefonos::imprime_telefonos() {
    cierra_editor(pestana_actual());
    imprime_lista(lista(), QStringLiteral("Teléfonos"), QStringLiteral("Letra ") + letras_pestana(pestana_actual()));
}

void frmTelefonos::exporta_excel() {
    cierra_editor(pestana_actual());
    exporta_lista(lista(), fichero_exportacion({}), QStringLiteral("xlsx"));
}

void frmTelefonos::exporta_word() {
    cierra_editor(pestana_actual());
    exporta_lista(lista(), fichero_exportacion({}), QStringLiteral("odt"));
}

void frmTelefonos::exporta_texto() {
    cierra_editor(pestana_actual());
    exporta_lista(lista(), fichero_exportacion({}), QStringLiteral("txt"));
}

void frmTelefonos::exporta_web() {
    cierra_editor(pestana_actual());
    exporta_lista(lista(), fichero_exportacion({}), QStringLiteral("htm"));
}

// A caption that matches none of these does nothing.
void frmTelefonos::pulsa_boton(const QString& rotulo) {
    if (rotulo == QLatin1String("&Buscar")) buscar();
    else if (rotulo == QLatin1String("&Importar")) importar_telefonos();
    else if (rotulo == QLatin1String("I&mprimir")) imprime_telefonos();
    else if (rotulo == QLatin1String("&Excel")) exporta_excel();
    else if (rotulo == QLatin1String("&Word")) exporta_word();
    else if (rotulo == QLatin1String("&Texto")) exporta_texto();
    else if (rotulo == QLatin1String("We&b")) exporta_web();
    else if (rotulo == QLatin1String("&Ayuda")) AbrirAyuda(objectName());
    else if (rotulo == QLatin1String("Sa&lir")) salir();
}

}  // namespace tarnex
