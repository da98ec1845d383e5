/*
 * Lets the user pick a source, then copies what the controls say into a request and runs the
 * import through importa_en_fondo, which supplies the progress callback. Construction wires the
 * signals and leaves both action buttons disabled; combos, colours and mode-dependent texts wait
 * for the first showing, because modelo is a property set after construction. A modelo of 100
 * turns on the print-format mode, which the source choice, the identity labels and the file
 * request consult through formatos().
 */
#include "exchange/importaciones/frmImportacionDatos.h"

#include "core/base/EstadoPrograma.h"
#include "core/base/Mensajes.h"
#include "core/data/BaseDatos.h"
#include "core/platform/ModCmnDlg.h"
#include "core/text/MensajesEstandar.h"
#include "core/widgets/RegistroVentanas.h"
#include "core/widgets/RutinasVentanas.h"
#include "exchange/importaciones/ImportacionDatos.h"
#include "exchange/importaciones/ImportacionEnFondo.h"
#include "exchange/importaciones/VentanasImportacion.h"
#include "ui_frmImportacionDatos.h"

#include <QDir>
#include <QKeyEvent>
#include <QPushButton>
#include <memory>

namespace tarnex {

namespace {
const QStringList& tablas() {
    static const QStringList t = {
        QStringLiteral("Articulos"), QStringLiteral("Familias"), QStringLiteral("Clientes"),
        QStringLiteral("Proveedores"), QStringLiteral("Representantes"), QStringLiteral("Ofertas"),
        QStringLiteral("Formas de Pago"), QStringLiteral("Tipos de Impuestos"), QStringLiteral("Zonas"),
        QStringLiteral("Tabla Descuentos"), QStringLiteral("Obras"), QStringLiteral("Empleados"),
        QStringLiteral("Tipos de Trabajos"), QStringLiteral("Anotaciones"), QStringLiteral("Cajas"),
        QStringLiteral("Formatos Impresion Documentos"), QStringLiteral("Formatos Impresion Etiquetas"),
        QStringLiteral("Formatos Impresion Ficheros"), QStringLiteral("Telefonos"), QStringLiteral("Agenda")};
    return t;
}
}  // namespace

frmImportacionDatos::frmImportacionDatos(QWidget* parent)
    : QWidget(parent), ui(new Ui::frmImportacionDatos), modal_(false) {
    monta();
}

frmImportacionDatos::frmImportacionDatos(Modal, QWidget* parent)
    : QWidget(parent), ui(new Ui::frmImportacionDatos), modal_(true) {
    monta();
}

// Defined here, where the ui header is included: the unique_ptr needs the complete type to delete
// it, and the class header has just a forward declaration.
frmImportacionDatos::~frmImportacionDatos() {
}

frmImportacionDatos2::frmImportacionDatos2(QWidget* parent) : frmImportacionDatos(Modal{}, parent) {
    setObjectName(QStringLiteral("frmImportacionDatos2"));
}

// Runs from the constructors once modal_ has its value, since the place of btnProcesar depends on
// it.
void frmImportacionDatos::monta() {
    ui->setupUi(this);
    ui->bdCampo0->setEnabled(false);
    ui->pbTraspaso->setRange(0, 100);
    ui->pbTraspaso->hide();
    ui->btnProcesar->setEnabled(false);
    ui->cmdComenzar->setEnabled(false);
    if (modal_) {
        // Over the tabs, so that it shows on both.
        ui->capaAbajo->addWidget(ui->btnProcesar);
    }
    connect(ui->btnCerrar, &QPushButton::clicked, this, &frmImportacionDatos::btnCerrar_Click);
    connect(ui->btnExaminar, &QPushButton::clicked, this, &frmImportacionDatos::btnExaminar_Click);
    connect(ui->btnProcesar, &QPushButton::clicked, this, &frmImportacionDatos::btnProcesar_Click);
    connect(ui->cmdComenzar, &QPushButton::clicked, this, &frmImportacionDatos::cmdComenzar_Click);
    connect(ui->comFichero, &QComboBox::activated, this, &frmImportacionDatos::comFichero_Click);
    // currentIndexChanged also fires when code changes the selection, activated also when the user
    // picks the same entry again. One pick can run the handler twice, which changes nothing
    // because the result depends on the current text alone.
    connect(ui->comFichero, &QComboBox::currentIndexChanged, this, &frmImportacionDatos::comFichero_Click);
}

void frmImportacionDatos::inicializa_formulario() {
    const EstadoPrograma& e = estado();
    pinta_fondo(this, QPalette::Window, e.ColorVentana);
    for (QWidget* w : std::initializer_list<QWidget*>{ui->fraDatos, ui->fraOpciones, ui->fraOrigen,
                                                      ui->chkPrecios, ui->chkResumen})
        pinta_fondo(w, QPalette::Window, e.ColorVentana);
    for (QWidget* w : std::initializer_list<QWidget*>{ui->bdCampo0, ui->comFichero, ui->comSobreescribir})
        pinta_fondo(w, QPalette::Base, e.ColorDatos);
    ui->comFichero->clear();
    ui->comFichero->addItems(tablas());
    ui->comFichero->setCurrentIndex(0);
    ui->comSobreescribir->clear();
    ui->comSobreescribir->addItems({QStringLiteral("Si"), QStringLiteral("No"), QStringLiteral("Añadir"),
                                    QStringLiteral("Preguntar")});
    ui->comSobreescribir->setCurrentIndex(0);
    ui->chkResumen->setChecked(true);
    ui->chkPrecios->setChecked(false);
    comFichero_Click();
    if (formatos()) {
        setWindowTitle(QStringLiteral("Importar Formato de Impresión"));
        ui->fraOrigen->setTitle(QStringLiteral(" Formato de Impresión "));
        for (QWidget* w : std::initializer_list<QWidget*>{ui->etiCampo3, ui->etiNombre2, ui->etiCampo4,
                                                          ui->etiNombre3, ui->chkPrecios})
            w->hide();
        // The text has to match an entry of tablas() exactly; in a combo that is not editable, an
        // unknown text leaves the selection as it was.
        ui->comFichero->setCurrentText(QStringLiteral("Formatos Impresion Documentos"));
        ui->fraDatos->setEnabled(false);
    }
}

void frmImportacionDatos::showEvent(QShowEvent* evento) {
    if (!cargada_) {
        // Set before the set-up runs, so a set-up that throws is not repeated at the next showing;
        // primera_carga reports the error and the window still opens.
        cargada_ = true;
        primera_carga(this, !modal_, [this] { inicializa_formulario(); });
    }
    QWidget::showEvent(evento);
    QDir::setCurrent(estado().CarpetaPrograma);
}

// Returning without the base call leaves the event accepted, so Enter and Escape go no further up
// the parents. A parent QDialog, for one, would close on Escape.
void frmImportacionDatos::keyPressEvent(QKeyEvent* evento) {
    if (evento->key() == Qt::Key_Return || evento->key() == Qt::Key_Enter) {
        tecla_intro_tabulador(13);
        return;
    }
    if (evento->key() == Qt::Key_Escape) return;
    QWidget::keyPressEvent(evento);
}

// Prices-only belongs to Articulos. Going from Articulos with the box ticked to Clientes disables
// and unticks it; going back enables it again, still unticked.
void frmImportacionDatos::comFichero_Click() {
    const bool articulos = ui->comFichero->currentText() == QLatin1String("Articulos");
    ui->chkPrecios->setEnabled(articulos);
    if (!articulos) ui->chkPrecios->setChecked(false);
}

// The labels stand in the order of the strings from identidad_origen; swapping two here would show
// a value under the wrong caption.
void frmImportacionDatos::actualiza_emp_origen() {
    QLabel* const etiquetas[] = {ui->etiNombre0, ui->etiNombre1, ui->etiNombre2, ui->etiNombre3};
    muestra_identidad(etiquetas, 4, ui->bdCampo0->text(), formatos());
}

void frmImportacionDatos::btnExaminar_Click() {
    if (formatos()) {
        // The shared state carries both the dialog's request and its answer: FicheroDialogo goes
        // in as the present choice and is read back as the result.
        EstadoPrograma& e = estado();
        e.VentanaDialogo = this;
        e.TituloDialogo = QStringLiteral(" Seleccionar fichero Formato Impresión para importar");
        e.FiltroDialogo = QStringLiteral("Formatos Impresion Documentos (*.FID)|*.FID");
        e.IndiceFiltroDialogo = 0;
        e.FicheroDialogo = ui->bdCampo0->text();
        try {
            dialogo_abrir_fichero();
        } catch (const std::exception&) {
            // A dialog that fails leaves the previous choice.
        }
        ui->bdCampo0->setText(e.FicheroDialogo);
        actualiza_emp_origen();
        QDir::setCurrent(e.CarpetaPrograma);
        ui->btnProcesar->setEnabled(true);
        return;
    }
    mensajes().puntero(Puntero::Espera);
    // The unique_ptr keeps the chooser alive until its properties have been read. With no window,
    // or with Eleccion false, the source and the buttons stay as they were.
    std::unique_ptr<QWidget> origen(crea_ventana_o_avisa(QStringLiteral("frmMDBOrigen")));
    mensajes().puntero(Puntero::Normal);
    if (origen) {
        muestra_ventana(origen.get(), true);
        if (lee_propiedad(origen.get(), QStringLiteral("Eleccion")).toBool()) {
            ui->bdCampo0->setText(lee_propiedad(origen.get(), QStringLiteral("Resultado")).toString());
            actualiza_emp_origen();
            ui->btnProcesar->setEnabled(true);
            ui->cmdComenzar->setEnabled(true);
        }
    }
    QDir::setCurrent(estado().CarpetaPrograma);
}

void frmImportacionDatos::progreso(int valor) {
    ui->pbTraspaso->show();
    ui->pbTraspaso->setValue(valor);
}

// The controls are read into p before the work starts, so procesa_ficheros works from that copy.
// The lambda holds p by reference, which requires importa_en_fondo to be done with it when it
// returns.
void frmImportacionDatos::btnProcesar_Click() {
    PeticionFicheros p;
    p.origen = ui->bdCampo0->text();
    p.tabla = ui->comFichero->currentText();
    p.modo = sobreescribir_de_texto(ui->comSobreescribir->currentText());
    p.solo_precios = ui->chkPrecios->isEnabled() && ui->chkPrecios->isChecked();
    p.resumen = ui->chkResumen->isChecked();
    p.formatos = formatos();
    p.titulo = windowTitle();
    importa_en_fondo(this, ui->pbTraspaso, [&](const std::function<void(int)>& progreso) {
        // The callback is first available inside the lambda, so it is added to the request here;
        // the parameter hides the member function of the same name.
        p.progreso = progreso;
        procesa_ficheros(p);
    });
    ui->pbTraspaso->hide();
    mensajes().puntero(Puntero::Normal);
}

// Follows the pattern of btnProcesar_Click, but the carry-over needs just the source and the
// title, so the table and the options of the other tab have no effect on it.
void frmImportacionDatos::cmdComenzar_Click() {
    const QString origen = ui->bdCampo0->text();
    const QString titulo = windowTitle();
    importa_en_fondo(this, ui->pbTraspaso, [&](const std::function<void(int)>& progreso) {
        traspasa_pendientes(origen, titulo, progreso);
    });
    ui->pbTraspaso->hide();
    mensajes().puntero(Puntero::Normal);
}

void frmImportacionDatos::btnCerrar_Click() {
    close();
}

}  // namespace tarnex
