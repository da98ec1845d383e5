/*
 * Collects a source company, a document kind and a range of series and numbers, and passes them as
 * one request to importa_documentos through importa_en_fondo. The source can be chosen in a
 * separate window or typed; both ways end in actualiza_emp_origen, which refreshes the identity
 * labels. Combos and colours are filled at the first showing, and an event filter on the text
 * fields handles keys and focus.
 */
#include "exchange/importaciones/frmImportacionDocumentos.h"

#include "core/base/EstadoPrograma.h"
#include "core/base/Mensajes.h"
#include "core/data/BaseDatos.h"
#include "core/text/MensajesEstandar.h"
#include "core/widgets/RegistroVentanas.h"
#include "core/widgets/RutinasVentanas.h"
#include "exchange/importaciones/ImportacionDatos.h"
#include "exchange/importaciones/ImportacionEnFondo.h"
#include "exchange/importaciones/VentanasImportacion.h"
#include "ui_frmImportacionDocumentos.h"

#include <QDir>
#include <QKeyEvent>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <memory>

namespace tarnex {

frmImportacionDocumentos::frmImportacionDocumentos(QWidget* parent)
    : QWidget(parent), ui(new Ui::frmImportacionDocumentos) {
    ui->setupUi(this);
    ui->pbTraspaso->setRange(0, 100);
    ui->pbTraspaso->hide();
    // The number fields take digits only.
    for (QLineEdit* c : {ui->bdCampo1, ui->bdCampo2, ui->bdCampo11, ui->bdCampo12})
        c->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), c));
    // Key and focus events go to the field that has the focus, not to the window, so the window
    // needs a filter on the fields to see them first.
    for (QLineEdit* c : {ui->bdCampo0, ui->bdCampo1, ui->bdCampo2, ui->bdCampo11, ui->bdCampo12})
        c->installEventFilter(this);
    // Tab follows the range as it is read: series and number of the start, then series and number
    // of the end. setTabOrder links two widgets at a time, so the chain is built pair by pair.
    QWidget* orden[] = {ui->bdCampo0, ui->comFichero, ui->bdCampo11, ui->bdCampo1, ui->bdCampo12, ui->bdCampo2};
    for (std::size_t i = 1; i < std::size(orden); ++i) setTabOrder(orden[i - 1], orden[i]);
    connect(ui->btnExaminar, &QPushButton::clicked, this, &frmImportacionDocumentos::btnExaminar_Click);
    connect(ui->btnProcesar, &QPushButton::clicked, this, &frmImportacionDocumentos::btnProcesar_Click);
    connect(ui->btnCerrar, &QPushButton::clicked, this, &frmImportacionDocumentos::btnCerrar_Click);
}

// Needs the complete ui type for the unique_ptr, hence its place in this source.
frmImportacionDocumentos::~frmImportacionDocumentos() {
}

void frmImportacionDocumentos::inicializa_formulario() {
    const EstadoPrograma& e = estado();
    for (QWidget* w : std::initializer_list<QWidget*>{this, ui->fraOrigen, ui->fraDocumentos, ui->fraOpciones,
                                                      ui->chkResumen})
        pinta_fondo(w, QPalette::Window, e.ColorVentana);
    for (QWidget* w : std::initializer_list<QWidget*>{ui->bdCampo0, ui->bdCampo1, ui->bdCampo2, ui->bdCampo11,
                                                      ui->bdCampo12, ui->comFichero, ui->comSobreescribir})
        pinta_fondo(w, QPalette::Base, e.ColorDatos);
    ui->comFichero->clear();
    ui->comFichero->addItems(tipos_importacion_documentos());
    ui->comFichero->setCurrentIndex(0);
    ui->comSobreescribir->clear();
    // The single, disabled entry tells the user that existing documents are not overwritten; it is
    // not read back, and the request has no field filled from it.
    ui->comSobreescribir->addItem(QStringLiteral("No"));
    ui->comSobreescribir->setEnabled(false);
    ui->chkResumen->setChecked(true);
}

void frmImportacionDocumentos::showEvent(QShowEvent* evento) {
    if (!cargada_) {
        cargada_ = true;
        primera_carga(this, true, [this] { inicializa_formulario(); });
    }
    QWidget::showEvent(evento);
    QDir::setCurrent(estado().CarpetaPrograma);
}

// Returning true keeps a key from the field: Enter becomes a move to the next control and Escape
// does nothing. Focus events are acted on but still passed along, because the field needs them for
// its cursor and selection.
bool frmImportacionDocumentos::eventFilter(QObject* objeto, QEvent* evento) {
    if (evento->type() == QEvent::KeyPress) {
        auto* k = static_cast<QKeyEvent*>(evento);
        if (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) {
            tecla_intro_tabulador(13);
            return true;
        }
        if (k->key() == Qt::Key_Escape) return true;
    } else if (evento->type() == QEvent::FocusIn) {
        // The cast holds because the filter is installed on line edits alone; a filter on an
        // object that is no widget would break it.
        selecciona_texto(static_cast<QWidget*>(objeto));
    } else if (evento->type() == QEvent::FocusOut && objeto == ui->bdCampo0) {
        // A typed source gets its identity when the field is left. An empty field keeps the labels
        // last shown.
        if (!ui->bdCampo0->text().isEmpty()) actualiza_emp_origen();
        QDir::setCurrent(estado().CarpetaPrograma);
    }
    return QWidget::eventFilter(objeto, evento);
}

void frmImportacionDocumentos::actualiza_emp_origen() {
    QLabel* const etiquetas[] = {ui->etiNombre0, ui->etiNombre1, ui->etiNombre2, ui->etiNombre3};
    muestra_identidad(etiquetas, 4, ui->bdCampo0->text(), false);
}

void frmImportacionDocumentos::btnExaminar_Click() {
    mensajes().puntero(Puntero::Espera);
    std::unique_ptr<QWidget> origen(crea_ventana_o_avisa(QStringLiteral("frmMDBOrigen")));
    mensajes().puntero(Puntero::Normal);
    if (origen) {
        muestra_ventana(origen.get(), true);
        if (lee_propiedad(origen.get(), QStringLiteral("Eleccion")).toBool()) {
            ui->bdCampo0->setText(lee_propiedad(origen.get(), QStringLiteral("Resultado")).toString());
            actualiza_emp_origen();
            // With the source settled, the focus moves on to the kind of document, the next
            // control in the tab order.
            ui->comFichero->setFocus();
        }
    }
    QDir::setCurrent(estado().CarpetaPrograma);
}

// The range goes on as text, and since the validators accept an empty field, importa_documentos
// can receive empty bounds. The lambda refers to the local p, so importa_en_fondo must be done
// with it when it returns.
void frmImportacionDocumentos::btnProcesar_Click() {
    PeticionDocumentos p;
    p.origen = ui->bdCampo0->text();
    p.tipo = ui->comFichero->currentText();
    p.serie_desde = ui->bdCampo11->text();
    p.desde = ui->bdCampo1->text();
    p.serie_hasta = ui->bdCampo12->text();
    p.hasta = ui->bdCampo2->text();
    p.resumen = ui->chkResumen->isChecked();
    p.titulo = windowTitle();
    importa_en_fondo(this, ui->pbTraspaso, [&](const std::function<void(int)>& progreso) {
        p.progreso = progreso;
        importa_documentos(p);
    });
    ui->pbTraspaso->hide();
    mensajes().puntero(Puntero::Normal);
}

void frmImportacionDocumentos::btnCerrar_Click() {
    close();
}

}  // namespace tarnex
