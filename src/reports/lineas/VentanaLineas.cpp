/*
 * Runs a line report from its criteria form to its grid, printer and export files. The constructor
 * wires five criteria rows that start with a full set of controls, and derived windows then strip
 * the ones they don't use, so later code treats a null control as absent. A run turns the controls
 * into criteria and a profile, reads on a worker thread, gathers batches into pieces, and queues
 * those to the interface thread, which alone touches the grid. A semaphore limits the pieces in
 * flight and keeps the worker's locals alive until the last one has landed.
 */
#include "reports/lineas/VentanaLineas.h"

#include "core/base/CatalogoDocumentos.h"
#include "core/base/ErrorTarnex.h"
#include "core/base/EstadoPrograma.h"
#include "core/base/Mensajes.h"
#include "core/base/Reloj.h"
#include "core/config/Configuracion.h"
#include "core/data/ModBasedatos.h"
#include "core/data/PermisosUsuario.h"
#include "core/text/MensajesEstandar.h"
#include "core/widgets/AbrirFormulario.h"
#include "core/widgets/ColoresFondo.h"
#include "core/widgets/CompruebaCodigo.h"
#include "core/widgets/EjecucionFondo.h"
#include "core/base/Avance.h"
#include "core/widgets/RutinasVentanas.h"
#include "reports/comun/RejillaInforme.h"
#include "reports/comun/SalidaRejilla.h"
#include "ui/controls/ACPRibbon.h"
#include "ui/controls/NombresIndexados.h"
#include "ui/controls/RutinasMantenimiento.h"
#include "ui/controls/impresion/PrinterFlex.h"
#include "core/widgets/modSelImprimir.h"
#include "ui_SeleccionLineas.h"

#include <QCheckBox>
#include <QSizePolicy>
#include <QDateEdit>
#include <QPointer>
#include <QScopeGuard>
#include <QSemaphore>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QToolButton>

namespace tarnex::informes {

namespace {

// The low byte is red and the third byte blue, the reverse of the usual RGB order: 0x0080FF gives
// red 255, green 128, blue 0.
QColor color_vb(qint32 bgr) {
    return QColor(bgr & 0xFF, (bgr >> 8) & 0xFF, (bgr >> 16) & 0xFF);
}

// Finds a control by its indexed name, so "txtDesde" with 2 looks for "txtDesde(2)". Gives null
// when there is no such child of that type.
template <class T>
T* hijo(const QObject* raiz, const QString& nombre, int i) {
    return raiz->findChild<T*>(nombre + QStringLiteral("(%1)").arg(i));
}

// Takes the pointer by reference so that the row's own field becomes null; the rest of the class
// tests that null to know the control is gone. Calling it on a field already null is harmless.
template <class T>
void borra(T*& w) {
    delete w;
    w = nullptr;
}

}  // namespace

// The look-ups, the profile and the output name are pure virtual here, so nothing in this
// constructor may run a listing or a search; the handlers connected below reach them only later,
// once the derived window is built.
VentanaLineas::VentanaLineas(QWidget* parent) : VentanaInforme(parent), ui(new Ui::SeleccionLineas) {
    ui->setupUi(this);
    // The progress bar shows during a run only; its row stays, so nothing under it moves.
    {
        QSizePolicy reserva = ui->pbListados->sizePolicy();
        reserva.setRetainSizeWhenHidden(true);
        ui->pbListados->setSizePolicy(reserva);
    }
    // Must come before the loop below, which finds its controls by names with an index in
    // parentheses.
    restaura_nombres_indexados(this);
    setMinimumSize(900, 560);
    for (int i = 0; i < 5; ++i) {
        Fila& f = filas_[static_cast<std::size_t>(i)];
        f.chk = hijo<QCheckBox>(this, QStringLiteral("chkSeleccion"), i);
        f.rotulo = hijo<QLabel>(this, QStringLiteral("txtSeleccion"), i);
        f.desde = hijo<QLabel>(this, QStringLiteral("etiDesde"), i);
        f.hasta = hijo<QLabel>(this, QStringLiteral("etiHasta"), i);
        f.nom_desde = hijo<QLabel>(this, QStringLiteral("etiNomDesde"), i);
        f.nom_hasta = hijo<QLabel>(this, QStringLiteral("etiNomHasta"), i);
        f.txt_desde = hijo<QLineEdit>(this, QStringLiteral("txtDesde"), i);
        f.txt_hasta = hijo<QLineEdit>(this, QStringLiteral("txtHasta"), i);
        f.bus_desde = hijo<QToolButton>(this, QStringLiteral("btnBusDesde"), i);
        f.bus_hasta = hijo<QToolButton>(this, QStringLiteral("btnBusHasta"), i);
        f.date_desde = hijo<QDateEdit>(this, QStringLiteral("dateDesde"), i);
        f.date_hasta = hijo<QDateEdit>(this, QStringLiteral("dateHasta"), i);
        // Date boxes are used without a null test, so the form must carry both for all five rows,
        // including rows that end up holding codes.
        f.date_desde->setDate(hoy());
        f.date_hasta->setDate(hoy());
        connect(f.chk, &QCheckBox::clicked, this, [this, i] { muestra_fila(i, true); });
        for (const bool desde : {true, false}) {
            // One side of the row: its box and the label of its name, as the row holds them now.
            auto lado = [this, i, desde] {
                // The row is read when the signal arrives, not when it is connected, because
                // define_fila and quita_fila may have deleted and nulled controls since then.
                const Fila& g = filas_[static_cast<std::size_t>(i)];
                return std::make_pair(desde ? g.txt_desde : g.txt_hasta, desde ? g.nom_desde : g.nom_hasta);
            };
            connect(desde ? f.bus_desde : f.bus_hasta, &QToolButton::clicked, this, [this, i, lado] {
                const auto [caja, nombre] = lado();
                busca(caja, nombre, i);
            });
            connect(desde ? f.txt_desde : f.txt_hasta, &QLineEdit::editingFinished, this, [this, i, lado] {
                const auto [caja, nombre] = lado();
                sale_de_caja(caja, nombre, i);
            });
        }
    }
    // These are indexes of the etiNombre labels, not criteria rows: 50 quantity, 51 amount, 60
    // served, 61 pending.
    for (int i : {50, 51, 60, 61}) pon_suma(i, QString());
    construye_ribbon(
        {QStringLiteral("Mostrar"), QStringLiteral("Exportar"), QStringLiteral("Otros"), QStringLiteral("Último")},
        {{"1", "&Mostrar en Pantalla", 45, "Mostrar en Pantalla (F5)", [this] { muestra_listado(); }},
         {"1", "&Impresora", 21, "Imprimir en Impresora (Ctrl+I)", [this] { imprime_listado(); }},
         {"2", "&Excel", 47, "Hoja de cálculo Excel", [this] { exporta_excel(); }},
         {"2", "&Word", 49, "Documento Word", [this] { exporta_word(); }},
         {"2", "&Texto", 51, "Documento de Texto", [this] { exporta_texto(); }},
         {"2", "We&b", 53, "Explorador de Internet", [this] { exporta_web(); }},
         {"3", "&Fuente", 55, "Tipo de letra", [this] { cambia_fuente(); }},
         {"4", "Sa&lir", 29, "Salir", [this] { close(); }}});
    atajo_con_modificadores(Qt::Key_F5, [this] { muestra_listado(); });
    atajo(QKeySequence(Qt::CTRL | Qt::Key_I), [this] { imprime_listado(); });
    atajo(QKeySequence(Qt::CTRL | Qt::Key_S), [this] { close(); });
    atajo(QKeySequence(Qt::CTRL | Qt::Key_F), [] {});
    connect(ui->gridListados->horizontalHeader(), &QHeaderView::sectionClicked, this, [this](int c) {
        if (ui->gridListados->rowCount() > 0) ui->gridListados->ordena(c);
    });
    connect(ui->gridListados, &RejillaInforme::celda_doble_clic, this, [this] { abre_documento(); });
    connect(ui->btnVer, &QPushButton::clicked, this, [this] { abre_documento(); });
    // Ticking one of "Solo Subtotales" and "No Mostrar Subtotales" unticks the other.
    connect(ui->chkSubtotales, &QCheckBox::toggled, this, [this](bool on) {
        // Unticking the other box fires its own toggled with false, which its handler ignores, so
        // the two do not call each other endlessly. The box is looked up by name each time because
        // a window may have removed it with quita.
        if (auto* otra = findChild<QCheckBox*>(QStringLiteral("chkNoMostrar")); on && otra) otra->setChecked(false);
    });
    connect(ui->chkNoMostrar, &QCheckBox::toggled, this, [this](bool on) {
        if (auto* otra = findChild<QCheckBox*>(QStringLiteral("chkSubtotales")); on && otra) otra->setChecked(false);
    });
    const EstadoPrograma& e = estado();
    pon_fondo(this, QPalette::Window, color_vb(e.ColorVentana), true);
    ui->chkCabecera->setChecked(GetSetting(QStringLiteral("Opciones"), QStringLiteral("CabeceraEmpresa")) ==
                                QLatin1String("Si"));
    // The window sees Enter, Esc and F4 before its controls.
    for (QWidget* w : findChildren<QWidget*>()) w->installEventFilter(this);
}

// The boxes are children of the window, so the base class deletes them after this body has run and
// after ui and filas_ are gone. Only their connections to this window are cut.
VentanaLineas::~VentanaLineas() {
    // A box that loses the focus while the window goes must not check its code on a half-destroyed
    // window.
    for (QLineEdit* e : findChildren<QLineEdit*>()) e->disconnect(this);
}

// A window without that label is passed over silently, so callers need not know which sums it
// shows.
void VentanaLineas::pon_suma(int i, const QString& texto) {
    if (auto* l = hijo<QLabel>(this, QStringLiteral("etiNombre"), i)) l->setText(texto);
}

RejillaInforme* VentanaLineas::rejilla() const {
    return ui->gridListados;
}

// Codigos keeps two code boxes with search buttons and names, Textos two plain boxes, Fechas two
// date boxes, and Codigo a single code box. The deletions cannot be undone, so a row is defined
// once, and never after quita_fila, since the caption and tick box are used here without a null
// test.
void VentanaLineas::define_fila(int i, const QString& rotulo, ClaseFila clase, int largo) {
    Fila& f = filas_[static_cast<std::size_t>(i)];
    clases_[static_cast<std::size_t>(i)] = clase;
    // The box carries the row's caption, so that a click on it ticks the row; the caption label
    // keeps the text for the print's subtitle.
    f.rotulo->setText(rotulo);
    f.rotulo->hide();
    f.chk->setText(rotulo);
    f.chk->setAccessibleName(rotulo);
    // Date rows end here, so a maximum length given for one has no effect.
    if (clase == ClaseFila::Fechas) {
        borra(f.txt_desde);
        borra(f.txt_hasta);
        borra(f.bus_desde);
        borra(f.bus_hasta);
        borra(f.nom_desde);
        borra(f.nom_hasta);
        return;
    }
    borra(f.date_desde);
    borra(f.date_hasta);
    if (clase == ClaseFila::Textos) {
        borra(f.bus_desde);
        borra(f.bus_hasta);
        borra(f.nom_desde);
        borra(f.nom_hasta);
    }
    // With one box there is no range: criterios reads the code from the lower box alone.
    if (clase == ClaseFila::Codigo) {
        borra(f.hasta);
        borra(f.txt_hasta);
        borra(f.bus_hasta);
        borra(f.nom_hasta);
    }
    // A length of 0 leaves the boxes at their own limit.
    for (QLineEdit* t : {f.txt_desde, f.txt_hasta})
        if (t && largo > 0) t->setMaxLength(largo);
}

// With all its fields null, the row reads as unticked in criterios and is skipped by muestra_fila,
// preselecciona and the key handling.
void VentanaLineas::quita_fila(int i) {
    Fila& f = filas_[static_cast<std::size_t>(i)];
    borra(f.chk);
    borra(f.rotulo);
    borra(f.desde);
    borra(f.hasta);
    borra(f.nom_desde);
    borra(f.nom_hasta);
    borra(f.txt_desde);
    borra(f.txt_hasta);
    borra(f.bus_desde);
    borra(f.bus_hasta);
    borra(f.date_desde);
    borra(f.date_hasta);
}

// Deletes the named widgets. Unknown names do nothing, and criterios reads a deleted box as
// unticked. A widget used later through ui, such as chkCabecera or the grid, must not be named
// here, because ui would keep pointing at it.
void VentanaLineas::quita(const QStringList& nombres) {
    for (const QString& n : nombres) delete findChild<QWidget*>(n);
}

// Shows or hides the row's remaining controls according to its tick box. The focus moves only when
// a user's click asks for it, to the first box of whichever kind the row kept.
void VentanaLineas::muestra_fila(int i, bool enfocar) {
    const Fila& f = filas_[static_cast<std::size_t>(i)];
    if (!f.chk) return;
    const bool on = f.chk->isChecked();
    for (QWidget* w : std::initializer_list<QWidget*>{f.desde, f.hasta, f.nom_desde, f.nom_hasta, f.txt_desde,
                                                       f.txt_hasta, f.bus_desde, f.bus_hasta, f.date_desde,
                                                       f.date_hasta})
        if (w) w->setVisible(on);
    if (on && enfocar) {
        if (f.txt_desde) f.txt_desde->setFocus();
        else if (f.date_desde) f.date_desde->setFocus();
    }
}

void VentanaLineas::preselecciona(int i, const QString& codigo, const QString& nombre) {
    const Fila& f = filas_[static_cast<std::size_t>(i)];
    // A date row has no text box, so it cannot be preselected.
    if (!f.chk || !f.txt_desde) return;
    f.chk->setChecked(true);
    // Ticking from code does not emit clicked, the signal that normally shows the row, so it is
    // shown here by hand. Setting the text does not emit editingFinished either, which is why the
    // caller supplies the name.
    muestra_fila(i, false);
    for (QLineEdit* t : {f.txt_desde, f.txt_hasta})
        if (t) t->setText(codigo);
    for (QLabel* l : {f.nom_desde, f.nom_hasta})
        if (l) l->setText(nombre);
}

void VentanaLineas::columnas(const std::vector<Columna>& cs) {
    RejillaInforme* g = ui->gridListados;
    g->vacia();
    for (const Columna& c : cs) {
        g->agrega_columna(c.titulo, c.ancho, c.alineacion, false);
    }
}

// The row positions carry fixed meanings that derived windows must respect: 0 party, 1 article, 2
// date, 3 payment method or lot, 4 expiry. Bounds are copied even from unticked rows, so a reader
// must look at the flag before using them.
CriteriosLineas VentanaLineas::criterios() const {
    CriteriosLineas c;
    auto marcado = [this](int i) {
        const Fila& f = filas_[static_cast<std::size_t>(i)];
        return f.chk && f.chk->isChecked();
    };
    // A missing control yields an empty text or a null date rather than an error.
    auto texto = [](QLineEdit* t) { return t ? t->text() : QString(); };
    auto fecha = [](QDateEdit* d) { return d ? d->date() : QDate(); };
    c.tercero = marcado(0);
    c.tercero_desde = texto(filas_[0].txt_desde);
    c.tercero_hasta = texto(filas_[0].txt_hasta);
    c.articulo = marcado(1);
    c.articulo_desde = texto(filas_[1].txt_desde);
    c.articulo_hasta = texto(filas_[1].txt_hasta);
    c.fecha = marcado(2);
    c.fecha_desde = fecha(filas_[2].date_desde);
    c.fecha_hasta = fecha(filas_[2].date_hasta);
    // Row 3 serves two filters, told apart by the kind given to define_fila: a single code is the
    // payment method, a pair of texts is the lot. With another kind neither filter is filled in.
    if (clases_[3] == ClaseFila::Codigo) {
        c.forma_pago = marcado(3);
        c.forma_pago_codigo = texto(filas_[3].txt_desde);
    } else if (clases_[3] == ClaseFila::Textos) {
        c.lote = marcado(3);
        c.lote_desde = texto(filas_[3].txt_desde);
        c.lote_hasta = texto(filas_[3].txt_hasta);
    }
    c.caducidad = marcado(4);
    c.caducidad_desde = fecha(filas_[4].date_desde);
    c.caducidad_hasta = fecha(filas_[4].date_hasta);
    auto caja = [this](const char* n) {
        auto* b = findChild<QCheckBox*>(QString::fromLatin1(n));
        return b && b->isChecked();
    };
    c.pedidos = caja("ChkIncluirPedidos");
    c.albaranes = caja("chk_Albaranes");
    c.facturas = caja("chk_Facturas");
    c.rectificativas = caja("chk_Facturas_Rectificativas");
    c.notas = caja("chk_Notas");
    // An entry is added even for a box the window lacks, as false, so that the position in the
    // list stays equal to the box's index.
    for (int i = 0; i < 6; ++i) {
        auto* b = hijo<QCheckBox>(this, QStringLiteral("chkDocumentos"), i);
        c.documentos.push_back(b && b->isChecked());
    }
    c.solo_subtotales = caja("chkSubtotales");
    c.sin_subtotales = caja("chkNoMostrar");
    c.modo_b = estado().ModoBActivo;
    return c;
}

namespace {
// Pieces of rows made and not yet in the grid: the worker waits beyond these.
constexpr int PiezasEnCamino = 4;
}  // namespace

void VentanaLineas::muestra_listado() {
    if (!carga_correcta() || ocupado()) return;
    RejillaInforme* g = ui->gridListados;
    // The old rows and sums go before the run starts, so a run that stops early cannot leave them
    // looking like its result.
    g->setRowCount(0);
    for (int i : {50, 51, 60, 61}) pon_suma(i, QString());
    ejecuta([this] {
        // The controls are read here, before the worker starts; the worker then uses only this
        // profile and never touches a widget.
        const PerfilLineas p = perfil(criterios());
        mensajes().puntero(Puntero::Normal);
        // The lines are read and grouped on a worker; its rows then reach the grid a batch at a
        // time on the interface thread, the bar following both.
        OpcionesEjecucion o;
        o.barra = ui->pbListados;
        o.texto = QStringLiteral("Leyendo las líneas ...");
        o.lectura = true;
        const bool completo = ejecuta_en_fondo(this, [&](Avance& a) {
            // The rows reach the grid as each batch is made, the interface thread putting one batch
            // in while the worker makes the next: the whole listing is never held twice.
            QSemaphore libres(PiezasEnCamino);
            // Whatever way the run ends, no piece is left to land in the grid after it.
            const auto espera_piezas = qScopeGuard([&] {
                // All the permits can be taken only when every queued piece has given its own
                // back. The queued calls hold references to the semaphore and the progress object,
                // so leaving sooner would let them use dead objects. The guard is declared after
                // the semaphore and therefore runs before it is destroyed. This relies on the
                // interface thread still handling events meanwhile.
                libres.acquire(PiezasEnCamino);
                libres.release(PiezasEnCamino);
            });
            bool primeras = true;
            PiezaLineas pieza;
            const ResultadoLineas r =
                ejecuta_listado_lineas_por_lotes(base_datos_empresa(), p, &a, [&](LoteLineas& lote) {
                    if (primeras) a.fija_texto(QStringLiteral("Mostrando las líneas ..."));
                    primeras = false;
                    llena(lote, a, libres, pieza);
                });
            // Sends the rows left over when the engine finishes, which may be too few or too
            // recent to have gone by themselves. An empty remainder sends nothing.
            envia(pieza, a, libres);
            // The labels belong to the interface thread, so the worker hands the sums over instead
            // of setting them.
            en_interfaz([&] {
                pon_suma(50, r.suma_cantidad);
                pon_suma(51, r.suma_importe);
                pon_suma(60, r.suma_servido);
                pon_suma(61, r.suma_pendiente);
            });
        }, o);
        if (!completo) {
            // A report only reads: a stop leaves the grid empty, nothing half-listed.
            ui->gridListados->setRowCount(0);
            // A stopped run skips termina, so the closing rows pinned by an earlier run are
            // released here.
            ui->gridListados->fija_filas_cierre(0);
            return;
        }
        termina();
    });
}

// Cuts a batch to the room left in the piece. For 100000 rows and an empty piece, the first pass
// takes 65536 and sends them; the second takes the other 34464, which go at once if 250 ms have
// passed since the last piece and otherwise wait for the next batch.
void VentanaLineas::llena(LoteLineas& lote, Avance& avance, QSemaphore& libres, PiezaLineas& pieza) {
    const std::size_t total = lote.filas();
    const auto columnas = static_cast<std::size_t>(lote.columnas);
    std::size_t hechas = 0, marca = 0;
    pieza.columnas = lote.columnas;
    // The batch's texts go with its first rows.
    if (pieza.filas == 0) pieza.primer_texto = lote.primer_texto;
    // A batch that brings no forecast leaves the one already held by the piece untouched.
    if (lote.filas_previstas > 0) pieza.filas_previstas = lote.filas_previstas;
    pieza.textos.insert(pieza.textos.end(), std::make_move_iterator(lote.textos.begin()),
                        std::make_move_iterator(lote.textos.end()));
    lote.textos.clear();
    while (hechas < total) {
        // The exception leaves through the engine; the guard in muestra_listado still waits for
        // the pieces already queued.
        if (avance.para()) throw ProcesoCancelado{};
        // A piece that reaches the maximum is sent at the end of the same pass, so there is room
        // for at least one row here and the loop always advances.
        const std::size_t hasta = std::min(total, hechas + (PiezaLineas::FilasMaximas - pieza.filas));
        // Cells lie row after row, so rows map to a plain slice: with 6 columns, rows 10 to 19 are
        // cells 60 to 119.
        pieza.celdas.insert(pieza.celdas.end(), lote.celdas.begin() + static_cast<std::ptrdiff_t>(hechas * columnas),
                            lote.celdas.begin() + static_cast<std::ptrdiff_t>(hasta * columnas));
        // The index carries over from one pass to the next, which needs the batch's marks to be in
        // ascending row order.
        for (; marca < lote.marcas.size() && static_cast<std::size_t>(lote.marcas[marca].fila) < hasta; ++marca) {
            LoteLineas::Marcas m = std::move(lote.marcas[marca]);
            // Changes a row number counted from the batch into one counted from the piece. Row
            // 70000 of the batch, with 65536 rows done and an empty piece, becomes 4464.
            m.fila = m.fila - static_cast<int>(hechas) + static_cast<int>(pieza.filas);
            pieza.marcas.push_back(std::move(m));
        }
        pieza.filas += hasta - hechas;
        hechas = hasta;
        // The first piece does not wait for the interval. Testing that first also keeps the timer
        // from being read before envia has started it.
        const bool a_tiempo = pieza.primera || pieza.desde_envio.elapsed() >= PiezaLineas::Intervalo;
        if (pieza.filas >= PiezaLineas::FilasMaximas || (pieza.filas >= PiezaLineas::Filas && a_tiempo))
            envia(pieza, avance, libres);
    }
}

// Hands the piece over and leaves an empty one in its place, ready to be filled. Blocks the worker
// while too many pieces are still waiting.
void VentanaLineas::envia(PiezaLineas& pieza, Avance& avance, QSemaphore& libres) {
    if (pieza.filas == 0) return;
    // Shared ownership keeps the piece alive inside the queued call after the worker has moved on.
    auto p = std::make_shared<PiezaLineas>(std::move(pieza));
    pieza = PiezaLineas{};
    pieza.columnas = p->columnas;
    // Text numbers run on across pieces: one starting at 1 with 300 texts makes the next start at
    // 301. Cells refer to texts by number, so a gap or overlap would show wrong texts.
    pieza.primer_texto = p->primer_texto + static_cast<quint32>(p->textos.size());
    pieza.primera = false;
    pieza.desde_envio.start();
    // A few pieces at most wait for the interface thread, which puts them in in their order.
    libres.acquire();
    // The grid may be gone by the time the queued call runs, so it is tracked and tested on
    // arrival.
    QPointer<RejillaInforme> g = ui->gridListados;
    QMetaObject::invokeMethod(
        g,
        [g, p, &avance, &libres] {
            // Gives the permit back on every way out, including the early return below; a lost
            // permit would leave the worker waiting forever.
            const auto suelta = qScopeGuard([&] { libres.release(); });
            // After a cancellation the pieces still queued are dropped without being shown.
            if (!g || avance.cancelada()) return;
            if (p->filas_previstas > 0) g->reserva_filas_indexadas(p->filas_previstas, p->columnas);
            // The first row white, the next ones alternating with the window's colour.
            const int desde = g->agrega_filas_indexadas(p->primer_texto, p->textos, p->celdas, p->columnas, Qt::white,
                                                        color_vb(estado().ColorVentana));
            std::vector<ModeloInforme::MarcaCelda> marcas;
            // Three marks per row is only a first estimate; the vector grows if there are more.
            marcas.reserve(p->marcas.size() * 3);
            // Each mask has one bit per column, the lowest for column 0, so only the first 32
            // columns can be marked. With negrita 101 and grandes 100 in binary, column 0 is
            // marked bold with 0 and column 2 bold with 2. Rows are shifted by the grid row where
            // this piece landed.
            for (const LoteLineas::Marcas& m : p->marcas)
                for (quint32 b = m.negrita | m.grandes, c = 0; b != 0; b >>= 1, ++c)
                    if (b & 1u)
                        marcas.push_back({desde + m.fila, static_cast<int>(c), ((m.negrita >> c) & 1u) != 0,
                                          ((m.grandes >> c) & 1u) != 0 ? 2 : 0});
            g->marca_celdas(marcas);
        },
        Qt::QueuedConnection);
}

// Runs only after a complete listing, as it counts on the two closing rows being there.
void VentanaLineas::termina() {
    RejillaInforme* g = ui->gridListados;
    // The sums and the count stay last whatever the sort.
    g->fija_filas_cierre(2);
    if (g->rowCount() > 0) {
        // The last row is selected so that the list opens on its totals. From 27 rows on the grid
        // also scrolls down to it.
        const int ultima = g->rowCount() - 1;
        g->setCurrentCell(ultima, 0);
        g->selectRow(ultima);
        if (ultima >= 26) g->scrollTo(g->modelo()->index(ultima, 0), QAbstractItemView::PositionAtTop);
    }
    g->setFocus();
}

// Shows the refusal itself, so callers just return.
bool VentanaLineas::con_permiso_busqueda() const {
    if (permiso_usuario(estado().UsuarioActual, QStringLiteral("C51"))) return true;
    muestra_sin_permiso();
    return false;
}

void VentanaLineas::busca(QLineEdit* caja, QLabel* nombre, int fila) {
    if (!caja || !con_permiso_busqueda()) return;
    const auto b = busqueda(fila);
    // A row without a look-up returns nothing, and its button or F4 then has no effect.
    if (!b) return;
    // This runs from a signal or from the event filter, and an exception must not escape into Qt's
    // event loop.
    try {
        buscar_codigo(caja, nombre, b->tabla, b->campo_codigo, b->campo_descripcion, b->actualiza, b->campo_busqueda);
    } catch (const std::exception& ex) {
        muestra_error(ex);
    }
}

// Called when editing of a box ends. Plain text rows have no name label and are not checked.
void VentanaLineas::sale_de_caja(QLineEdit* caja, QLabel* nombre, int fila) {
    if (!caja || !nombre) return;
    const auto b = busqueda(fila);
    if (!b) return;
    comprueba_codigo(caja, fila, nombre, b->tabla, b->campo_descripcion, b->ofrece_alta);
}

// Every derived window must put the document class in column 0 and its number in column 1, because
// the row is identified by those two texts. When the first yields no form, as a row that is not a
// document may, nothing opens.
void VentanaLineas::abre_documento() {
    if (!con_permiso_busqueda()) return;
    RejillaInforme* g = ui->gridListados;
    const int fila = g->currentRow();
    if (g->rowCount() < 1 || fila < 0) return;
    const QString clase = g->texto(fila, 0);
    const QString numero = g->texto(fila, 1);
    const QString ventana = formulario_de_documento(clase);
    if (ventana.isEmpty()) return;
    // The document's window asks the right that its command of the main window asks.
    if (const ClaseDocumento* k = clase_documento(clase))
        if (!k->derecho_abrir.isEmpty() && !permiso_usuario(estado().UsuarioActual, k->derecho_abrir)) {
            muestra_sin_permiso();
            return;
        }
    abrir_formulario(ventana, numero, clase, QString(), true);
}

void VentanaLineas::imprime_listado() {
    ejecuta([this] {
        // Declining the printer dialog ends the action before anything is prepared.
        if (!dialogo_impresora(0)) return;
        // Landscape at the grid's widths, the company header when the box asks for it.
        PrinterFlex p;
        p.ColorEncabezado1 = 0;
        p.ColorEncabezado2 = 0;
        p.SizeEncabezado1 = 14;
        p.SizeEncabezado2 = 12;
        p.TextEncabezado1 = titulo_impresion();
        p.TextEncabezado2 = QStringLiteral(" ");
        p.ColorPiePagina = 0;
        p.SizePiePagina = 10;
        p.TextPiePagina.clear();
        p.Orientacion = 2;
        p.AjustarColumnas = false;
        p.FinDocumento = true;
        p.CabeceraEmpresa = ui->chkCabecera->isChecked();
        p.ImprimirFlexGrid(ui->gridListados);
    });
}

// The number is cast straight back to FormatoSalida, so callers must pass one of its values.
void VentanaLineas::exporta(int formato) {
    ejecuta([this, formato] {
        exporta_rejilla_informe(ui->gridListados, nombre_salida(), static_cast<FormatoSalida>(formato));
    });
}

void VentanaLineas::exporta_excel() {
    exporta(static_cast<int>(FormatoSalida::Excel));
}

void VentanaLineas::exporta_word() {
    exporta(static_cast<int>(FormatoSalida::Word));
}

void VentanaLineas::exporta_texto() {
    exporta(static_cast<int>(FormatoSalida::Texto));
}

void VentanaLineas::exporta_web() {
    exporta(static_cast<int>(FormatoSalida::Web));
}

void VentanaLineas::cambia_fuente() {
    ejecuta([this] { cambia_fuente_rejilla(ui->gridListados, this); });
}

// Returning true consumes the key, so the control never sees it. The constructor installs this
// filter on every child widget existing at that time.
bool VentanaLineas::eventFilter(QObject* o, QEvent* e) {
    if (e->type() == QEvent::KeyPress) {
        auto* k = static_cast<QKeyEvent*>(e);
        const bool intro = k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter;
        // The grid is dealt with first and returns early, so Enter opens the row's document and
        // its other keys, Esc included, follow their normal course.
        if (o == ui->gridListados) {
            if (intro) {
                abre_documento();
                return true;
            }
            return QWidget::eventFilter(o, e);
        }
        if (k->key() == Qt::Key_Escape && k->modifiers() == Qt::NoModifier) return true;
        if (intro) {
            // Enter acts like Tab. Moving the focus out of a code box makes it emit
            // editingFinished, and that is what checks the code.
            focusNextChild();
            return true;
        }
        if (auto* caja = qobject_cast<QLineEdit*>(o)) {
            for (int i = 0; i < 5; ++i) {
                const Fila& f = filas_[static_cast<std::size_t>(i)];
                // Deleted boxes are null here and never match the box that has the key.
                if (caja != f.txt_desde && caja != f.txt_hasta) continue;
                if (k->key() == Qt::Key_F4) {
                    busca(caja, caja == f.txt_desde ? f.nom_desde : f.nom_hasta, i);
                    return true;
                }
                // Party codes take digits only.
                const int codigo = k->text().isEmpty() ? 0 : k->text().at(0).unicode();
                // Keys without text count as 0 and, like control characters such as Backspace (8),
                // pass through, so moving and erasing still work. From 32 up, a character goes in
                // only if tecla_entera does not return 0 for it.
                if (i == 0 && codigo >= 32 && tecla_entera(codigo) == 0) return true;
            }
        }
    }
    return QWidget::eventFilter(o, e);
}

}  // namespace tarnex::informes
