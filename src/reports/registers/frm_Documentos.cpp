/*
 * Creates documents from templates for one record, named by Tabla_ and Codigo_, and lets the user
 * open or mail them. The first show works out the folders, fills the list of templates and the
 * list of finished documents, and builds the label. cmdProcesar_Click generates a PDF from the
 * chosen template and keeps its path in UltimoPDF_. Two sets of buttons then lead to the same
 * actions: one works on the document selected in the list, the other on the one just generated.
 * File dialog and mail window exchange their data through the shared estado().
 */
#include "reports/registers/frm_Documentos.h"

#include "core/base/EstadoPrograma.h"
#include "core/base/Mensajes.h"
#include "core/base/Reloj.h"
#include "core/data/BusquedasClave.h"
#include "core/data/ModBasedatos.h"
#include "core/platform/ModCmnDlg.h"
#include "core/platform/modRutinasAPI.h"
#include "core/text/MensajesEstandar.h"
#include "core/widgets/FuncionesNuevoWindows.h"
#include "core/widgets/RegistroVentanas.h"
#include "core/widgets/RutinasVentanas.h"
#include "reports/registers/DocumentosPlantilla.h"
#include "ui/controls/TamletButton.h"
#include "ui_frm_Documentos.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QListWidget>
#include <QProgressBar>
#include <memory>

namespace tarnex::informes {

namespace {

// The code as its table keys it: a whole number when it reads as one.
QVariant clave_codigo(const QString& codigo) {
    bool entero = false;
    // "00012" and " 7 " become the numbers 12 and 7. "A12" or an empty code stays text, passed on
    // exactly as given.
    const qlonglong n = codigo.trimmed().toLongLong(&entero);
    return entero ? QVariant(n) : QVariant(codigo);
}

void rellena_lista(QListWidget* lista, const QStringList& ficheros) {
    lista->clear();
    lista->addItems(ficheros);
    // Selecting the first row gives the buttons something to work on at once. An empty list has no
    // current item, which callers have to check.
    if (lista->count() > 0) lista->setCurrentRow(0);
}

}  // namespace

frm_Documentos::frm_Documentos(QWidget* parent) : QDialog(parent), ui(new Ui::frm_Documentos) {
    ui->setupUi(this);
    // Only the wiring is done here. The constructor receives neither the table nor the code, so
    // whatever depends on them waits for Form_Load.
    connect(ui->cmdProcesar, &TamletButton::Click, this, &frm_Documentos::cmdProcesar_Click);
    connect(ui->btnAgregarPlantilla, &TamletButton::Click, this, &frm_Documentos::btnAgregarPlantilla_Click);
    connect(ui->cmdExit, &TamletButton::Click, this, &QDialog::reject);
    connect(ui->btnVerPDF, &TamletButton::Click, this, &frm_Documentos::btnVerPDF_Click);
    connect(ui->BtnEnviarMail, &TamletButton::Click, this, &frm_Documentos::BtnEnviarMail_Click);
    connect(ui->FileCreados, &QListWidget::itemDoubleClicked, this, &frm_Documentos::btnVerPDF_Click);
    connect(ui->btnPDF, &TamletButton::Click, this, &frm_Documentos::btnPDF_Click);
    connect(ui->btnEmail, &TamletButton::Click, this, &frm_Documentos::btnEmail_Click);
    connect(ui->cmdAceptar, &TamletButton::Click, ui->FrmEstado, &QWidget::hide);
}

frm_Documentos::~frm_Documentos() = default;

void frm_Documentos::showEvent(QShowEvent* e) {
    // A window can receive this event more than once, for instance when hidden and shown again;
    // the flag limits loading to the first time. It runs before the base class handles the event,
    // so the lists are filled by then.
    if (!cargada_) Form_Load();
    QDialog::showEvent(e);
}

void frm_Documentos::Form_Load() {
    cargada_ = true;
    const CarpetasDocumentos c = carpetas_documentos(Tabla_);
    CarpetaPlantillas = c.plantillas;
    CarpetaTemporal = c.temporal;
    CarpetaDocumentos = c.documentos;
    // The folders are created before the two lists read them.
    crea_carpetas_documentos(c);
    cargarDocumentos();
    cargarRegistros();
    // A failure to reach the database or find the name does not stop the window: the label becomes
    // the code followed by the not-found marker, as for a table that tabla_con_documentos does not
    // accept.
    try {
        base_datos_empresa();
        const QString campo = Tabla_ == QLatin1String("Empleados") ? QStringLiteral("Nombre") : QStringLiteral("Razon Social");
        etiqueta_ = tabla_con_documentos(Tabla_) ? descripcion_codigo(Tabla_, clave_codigo(Codigo_), campo, true, true)
                                                 : Codigo_ + QStringLiteral(" - ") + marca_no_existe();
    } catch (...) {
        muestra_error();
        etiqueta_ = Codigo_ + QStringLiteral(" - ") + marca_no_existe();
    }
    ui->lbl_texto->setText(etiqueta_);
    ui->lbl_texto2->setText(etiqueta_);
    RefrescarControles(this);
}

void frm_Documentos::cargarRegistros() {
    rellena_lista(ui->FileRegistro, plantillas_en(CarpetaPlantillas));
}

void frm_Documentos::cargarDocumentos() {
    rellena_lista(ui->FileCreados, documentos_de(CarpetaDocumentos, Codigo_));
}

QString frm_Documentos::seleccionado() const {
    const QListWidgetItem* i = ui->FileCreados->currentItem();
    // The list holds bare file names, so the folder is put back in front. Without a selection the
    // result is empty and callers do nothing.
    return i ? QDir(CarpetaDocumentos).filePath(i->text()) : QString();
}

void frm_Documentos::cmdProcesar_Click() {
    // Drops a click that arrives while a document is still being generated.
    if (generando_) return;
    const QListWidgetItem* plantilla = ui->FileRegistro->currentItem();
    if (!plantilla) {
        MsgBox(QStringLiteral("Seleccione una plantilla."), Botones::Aceptar, Icono::Exclamacion);
        return;
    }
    generando_ = true;
    for (QWidget* b : {static_cast<QWidget*>(ui->btnEmail), static_cast<QWidget*>(ui->cmdAceptar),
                       static_cast<QWidget*>(ui->btnPDF)})
        b->hide();
    ui->lblMensaje->setText(QStringLiteral("Procesando..."));
    ui->Progreso->setMinimum(0);
    ui->Progreso->setValue(0);
    ui->FrmEstado->show();
    // Forgets the previous document, so that after a failed run the status buttons cannot open or
    // mail an old file as if it were the new one.
    UltimoPDF_.clear();
    std::optional<QString> pdf;
    try {
        mensajes().puntero(Puntero::Espera);
        pdf = genera_documento(base_datos_empresa(), Tabla_, Codigo_, etiqueta_, plantilla->text(), ahora(),
                               [this](int posicion, int ultima) {
                                   // The maximum goes first because a progress bar ignores a value
                                   // outside its range. A negative count is raised to 0; with
                                   // minimum and maximum both 0, Qt shows a busy bar instead of a
                                   // percentage.
                                   ui->Progreso->setMaximum(std::max(ultima, 0));
                                   ui->Progreso->setValue(posicion);
                               });
        mensajes().puntero(Puntero::Normal);
    } catch (...) {
        // The pointer is put back before the error is shown, so the message does not appear under
        // the wait cursor.
        mensajes().puntero(Puntero::Normal);
        muestra_error();
    }
    if (pdf) {
        // The path is kept apart from the list because cargarDocumentos selects the first row,
        // which need not be the new document.
        UltimoPDF_ = *pdf;
        MsgBox(QStringLiteral(" Plantilla Creada Correctamente "), Botones::Aceptar, Icono::Informacion);
        ui->lblMensaje->setText(QStringLiteral(" Proceso Completado"));
        ui->btnEmail->show();
        ui->btnPDF->show();
        cargarDocumentos();
    } else {
        // Nothing to view or mail: the reason has been shown.
        ui->lblMensaje->setText(QStringLiteral(" No se ha creado el documento"));
    }
    // Shown after success and failure alike, since this button is what hides the status panel.
    ui->cmdAceptar->show();
    generando_ = false;
}

void frm_Documentos::btnAgregarPlantilla_Click() {
    EstadoPrograma& e = estado();
    e.VentanaDialogo = this;
    e.TituloDialogo = QStringLiteral("Abrir plantilla");
    e.FiltroDialogo = filtro_plantillas();
    e.IndiceFiltroDialogo = 0;
    // The dialog returns its choice in this shared field. Clearing it first means that an empty
    // value afterwards stands for a cancelled dialog, not for a file chosen earlier elsewhere.
    e.FicheroDialogo.clear();
    try {
        dialogo_abrir_fichero();
        if (!e.FicheroDialogo.isEmpty()) {
            const QFileInfo elegido(e.FicheroDialogo);
            const QString destino = QDir(CarpetaPlantillas).filePath(elegido.fileName());
            // When the chosen file already is the one in the templates folder, nothing is copied.
            // Without this test the next step would delete it and then have no source to copy.
            if (elegido.absoluteFilePath() != QFileInfo(destino).absoluteFilePath()) {
                // QFile::copy does not overwrite, so a template of the same name has to be removed
                // first.
                if (QFile::exists(destino)) QFile::remove(destino);
                QFile::copy(elegido.absoluteFilePath(), destino);
            }
            cargarRegistros();
        }
    } catch (const std::exception&) {
        // A dialog or a copy that fails leaves the list as it was.
    }
    // Reached after a choice, a cancel or a caught error. A file dialog can change the working
    // directory, and this sets it to the program's folder.
    QDir::setCurrent(e.CarpetaPrograma);
}

void frm_Documentos::btnVerPDF_Click() {
    const QString f = seleccionado();
    if (!f.isEmpty()) abre_asociado(f, QStringLiteral("open"));
}

void frm_Documentos::btnPDF_Click() {
    // Opens the document of the last successful run, whatever is selected in the list;
    // btnVerPDF_Click goes by the selection.
    if (!UltimoPDF_.isEmpty()) abre_asociado(UltimoPDF_, QStringLiteral("open"));
}

void frm_Documentos::BtnEnviarMail_Click() {
    const QString f = seleccionado();
    if (!f.isEmpty()) envia(f);
}

void frm_Documentos::btnEmail_Click() {
    if (!UltimoPDF_.isEmpty()) envia(UltimoPDF_);
}

void frm_Documentos::envia(const QString& fichero) {
    // The address comes from the record's "E-Mail" field, with the code converted as for the
    // label. For a table without documents it is empty, and the mail window still opens with the
    // attachment set.
    const QString direccion =
        tabla_con_documentos(Tabla_) ? descripcion_codigo(Tabla_, clave_codigo(Codigo_), QStringLiteral("E-Mail")) : QString();
    EstadoPrograma& e = estado();
    // The mail data is placed in the shared state before frmCorreos is created, so it is there
    // from the window's first moment.
    e.CorreoAdjunto = fichero;
    e.CorreoDireccion = direccion;
    e.CorreoDestinatario = direccion;
    std::unique_ptr<QWidget> w(crea_ventana_o_avisa(QStringLiteral("frmCorreos")));
    if (w) muestra_ventana(w.get(), true);
}

}  // namespace tarnex::informes
