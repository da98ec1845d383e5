/*
 * Lets the user choose which delivery notes an invoice holds by moving rows between two tables,
 * one of available notes and one of chosen ones. The first show calls carga(), which checks the
 * user's right and the invoice's state and fills both tables. The buttons then shift rows on
 * screen only; nothing is stored until aceptar() repeats the check and sends the numbers of both
 * tables. The invoice and client numbers have to be set before that first show. One column table
 * drives the layout for this window and for the others that share it.
 */
#include "documents/ventas/frmGestionAlbaran.h"

#include "core/base/ErrorTarnex.h"
#include "core/base/EstadoPrograma.h"
#include "core/base/Mensajes.h"
#include "core/data/PermisosUsuario.h"
#include "core/text/Formato.h"
#include "core/text/MensajesEstandar.h"
#include "core/widgets/AbrirFormulario.h"
#include "core/widgets/ColoresFondo.h"
#include "core/widgets/Impresora.h"
#include "core/widgets/RegistroVentanas.h"
#include "documents/emision/SellosRecibos.h"
#include "documents/servicio/RecibosEnBanco.h"
#include "documents/ventas/GestionAlbaranes.h"
#include "ui_frmGestionAlbaran.h"

#include <QHeaderView>
#include <QPushButton>
#include <QTableWidget>
#include <algorithm>

namespace tarnex {

namespace {

// Widths in twips, as the lists keep them.
struct Columna {
    const char* titulo;
    int twips;
    Qt::Alignment alineacion;
};
// The order matters: anade_fila() fills cells by these positions, and column 0 must stay the
// note's number because numeros() and abre_albaran() read it there.
const Columna Columnas[] = {{"Num.", 1000, Qt::AlignRight},
                            {"Fecha", 1200, Qt::AlignCenter},
                            {"", 2, Qt::AlignRight},
                            {"Obra", 700, Qt::AlignRight},
                            {"Importe", 1200, Qt::AlignRight}};

// Rounds to the nearest pixel at 96 pixels and 1440 twips to the inch: 1000 twips give 96720 /
// 1440 = 67, and 2 twips give 912 / 1440 = 0.
int pixeles(int twips) {
    return (twips * 96 + 720) / 1440;
}

void anade_fila(QTableWidget* g, const FilaAlbaran& f) {
    const int r = g->rowCount();
    g->insertRow(r);
    const QString textos[] = {f.numero, f.fecha, QString(), f.obra, f.importe};
    for (int c = 0; c < 5; ++c) {
        auto* it = new QTableWidgetItem(textos[c]);
        it->setTextAlignment(Columnas[c].alineacion | Qt::AlignVCenter);
        it->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
        // The cells carry the data colour; the list's empty area shows the window's.
        g->setItem(r, c, it);
        // A ColorDatos of 0 leaves the table's own background.
        if (estado().ColorDatos != 0) pon_fondo(it, color_rgb(estado().ColorDatos));
    }
}

// Reads the numbers back from the cells, top to bottom. A row without an item in column 0 is
// passed over, and an empty table gives an empty vector.
std::vector<qint32> numeros(const QTableWidget* g) {
    std::vector<qint32> r;
    for (int i = 0; i < g->rowCount(); ++i)
        if (const QTableWidgetItem* it = g->item(i, 0)) r.push_back(a_largo(it->text()));
    return r;
}

}  // namespace

frmGestionAlbaran::frmGestionAlbaran(QWidget* padre) : QWidget(padre), ui_(std::make_unique<Ui::frmGestionAlbaran>()) {
    ui_->setupUi(this);
    setWindowFlag(Qt::WindowStaysOnTopHint, true);
    if (estado().ColorVentana != 0) pon_fondo(this, QPalette::Window, color_rgb(estado().ColorVentana), true);

    // These pointers own nothing: the tables are children of the window, created by setupUi.
    disponibles_ = ui_->gridAlbaranesDisponibles;
    seleccionados_ = ui_->gridAlbaranesSeleccionados;
    prepara_lista_albaranes(disponibles_);
    prepara_lista_albaranes(seleccionados_);

    connect(ui_->btnAgregar, &QPushButton::clicked, this, [this] { agregar(); });
    connect(ui_->btnAgregarTodos, &QPushButton::clicked, this, [this] { agregar_todos(); });
    connect(ui_->btnQuitar, &QPushButton::clicked, this, [this] { quitar(); });
    connect(ui_->btnQuitarTodos, &QPushButton::clicked, this, [this] { quitar_todos(); });
    connect(ui_->cmdAceptar, &QPushButton::clicked, this, [this] { aceptar(); });
    // Connected for the available notes alone; a click on a chosen note opens nothing.
    connect(disponibles_, &QTableWidget::cellClicked, this, [this](int fila, int) { abre_albaran(fila); });
}

// Defined here because unique_ptr needs the complete Ui type to delete it, and the header only
// declares that type.
frmGestionAlbaran::~frmGestionAlbaran() = default;

// The index is not checked: columna must be 0 to 4.
Qt::Alignment alineacion_albaran(int columna) {
    return Columnas[columna].alineacion;
}

QString titulo_albaran(int columna) {
    return QString::fromUtf8(Columnas[columna].titulo);
}

void prepara_lista_albaranes(QTableWidget* g) {
    // The columns must exist before aspecto_lista_albaranes() runs, since Qt ignores widths and
    // hiding for sections that are not there.
    g->setColumnCount(5);
    QStringList titulos;
    for (int c = 0; c < 5; ++c) titulos << titulo_albaran(c);
    g->setHorizontalHeaderLabels(titulos);
    aspecto_lista_albaranes(g);
}

void aspecto_lista_albaranes(QTableView* g) {
    g->verticalHeader()->hide();
    g->setSelectionBehavior(QAbstractItemView::SelectRows);
    g->setSelectionMode(QAbstractItemView::SingleSelection);
    g->setEditTriggers(QAbstractItemView::NoEditTriggers);
    g->horizontalHeader()->setDefaultAlignment(Qt::AlignCenter);
    g->horizontalHeader()->setStyleSheet(
        QStringLiteral("QHeaderView::section { background: #0000FF; color: white; }"));
    int ancho = 0;
    for (int c = 0; c < 5; ++c) {
        g->setColumnWidth(c, pixeles(Columnas[c].twips));
        ancho += pixeles(Columnas[c].twips);
    }
    g->horizontalHeader()->setStretchLastSection(true);
    // The columns add up to 67 + 80 + 0 + 47 + 80 = 274 pixels, so a one-pixel frame gives a
    // minimum of 296.
    g->setMinimumWidth(ancho + 2 * g->frameWidth() + 20);
    // Practically hidden, as its width of 2 twips made it.
    g->setColumnHidden(2, true);
    if (estado().ColorVentana != 0) pon_fondo(g, QPalette::Base, color_rgb(estado().ColorVentana));
}

void frmGestionAlbaran::showEvent(QShowEvent* e) {
    QWidget::showEvent(e);
    if (cargada_) return;
    // The close is queued so that it runs after the show event has finished, not in the middle of
    // it.
    if (!carga()) QMetaObject::invokeMethod(this, &QWidget::close, Qt::QueuedConnection);
}

// Both callers run this inside their try, so a failed query is reported there. The right is tested
// before the invoice's state.
bool frmGestionAlbaran::puede_cambiar() {
    if (!permiso_usuario(estado().UsuarioActual, derecho_gestion_albaranes())) {
        muestra_sin_permiso();
        return false;
    }
    switch (estado_factura_albaranes(factura_)) {
    case EstadoFacturaAlbaranes::NoGuardada:
        MsgBox(texto_factura_no_guardada(), Botones::Aceptar, Icono::Informacion, windowTitle());
        return false;
    case EstadoFacturaAlbaranes::Emitida:
        MsgBox(texto_documento_emitido(), Botones::Aceptar);
        return false;
    case EstadoFacturaAlbaranes::Abierta:
        break;
    }
    return true;
}

bool frmGestionAlbaran::carga() {
    // Set before the work, so a refused or failed load is not repeated by a later show.
    cargada_ = true;
    // The number is read once; from here on only the number travels.
    factura_ = a_largo(numero_factura_);
    try {
        if (!puede_cambiar()) return false;
        // Emptied first, so that calling carga() again does not double the rows.
        disponibles_->setRowCount(0);
        seleccionados_->setRowCount(0);
        for (const FilaAlbaran& f : albaranes_disponibles(numero_cliente_)) anade_fila(disponibles_, f);
        for (const FilaAlbaran& f : albaranes_seleccionados(factura_)) anade_fila(seleccionados_, f);
    } catch (const std::exception& e) {
        muestra_error(e);
        return false;
    }
    return true;
}

void frmGestionAlbaran::mueve(QTableWidget* origen, QTableWidget* destino) {
    if (origen->rowCount() == 0) return;
    int r = origen->currentRow();
    if (r < 0) r = 0;
    const int nueva = destino->rowCount();
    destino->insertRow(nueva);
    // takeItem hands the cell over and setItem makes the other table its owner, so text, alignment
    // and colour travel without a copy. The emptied row can be removed only afterwards.
    for (int c = 0; c < origen->columnCount(); ++c) destino->setItem(nueva, c, origen->takeItem(r, c));
    origen->removeRow(r);
    // The selection stays at the same position, or on the new last row: after moving row 4 of 5
    // rows, min(4, 3) selects row 3.
    if (origen->rowCount() > 0) origen->setCurrentCell(std::min(r, origen->rowCount() - 1), 0);
    origen->setFocus();
}

void frmGestionAlbaran::agregar() {
    mueve(disponibles_, seleccionados_);
}

void frmGestionAlbaran::quitar() {
    mueve(seleccionados_, disponibles_);
}

void frmGestionAlbaran::agregar_todos() {
    while (disponibles_->rowCount() > 0) {
        // Taking the top row each time keeps the notes in their listed order, and the loop ends
        // because mueve() removes one row per turn.
        disponibles_->setCurrentCell(0, 0);
        mueve(disponibles_, seleccionados_);
    }
}

void frmGestionAlbaran::quitar_todos() {
    while (seleccionados_->rowCount() > 0) {
        seleccionados_->setCurrentCell(0, 0);
        mueve(seleccionados_, disponibles_);
    }
}

void frmGestionAlbaran::aceptar() {
    ResultadoRecibos recibos;
    try {
        // Rights or the invoice may have changed since the window opened.
        if (!puede_cambiar()) return;
        // A receipt the bank holds that the new total would change: the user is told and decides.
        if (!escribe_aceptando_recibos_en_banco(windowTitle(), [&] {
                recibos = acepta_albaranes(factura_, numeros(disponibles_), numeros(seleccionados_));
            }))
            return;
    } catch (const RecibosAlterados& a) {
        MsgBox(a.texto(), Botones::Aceptar, Icono::Exclamacion, windowTitle());
        return;
    } catch (const AlbaranesRechazados& a) {
        MsgBox(a.texto(), Botones::Aceptar, Icono::Exclamacion, windowTitle());
        return;
    } catch (const std::exception& e) {
        // Nothing was written: the lists stay as the user left them.
        muestra_error(e);
        return;
    }
    // Reached only after a successful write; each refusal or error above returns with the window
    // open. After closing, only the local result is used.
    close();
    if (recibos == ResultadoRecibos::NoActualizados)
        MsgBox(texto_recibos_no_actualizados(), Botones::Aceptar, Icono::Informacion);
}

// Whichever column is clicked, the number comes from column 0 of that row.
void frmGestionAlbaran::abre_albaran(int fila) {
    const QTableWidgetItem* it = disponibles_->item(fila, 0);
    if (!it) return;
    const QString tipo = QStringLiteral("Albaranes de Venta");
    const QString ventana = formulario_de_documento(tipo);
    if (!ventana_registrada(ventana)) {
        muestra_ventana_no_disponible();
        return;
    }
    // Modal: this window is modal itself, and a window beside it could not take the input.
    abrir_formulario(ventana, it->text(), tipo, QString(), false);
}

void registra_ventana_gestion_albaran() {
    registra_ventana(QStringLiteral("frmGestionAlbaran"), [] { return new frmGestionAlbaran; });
}

}  // namespace tarnex
