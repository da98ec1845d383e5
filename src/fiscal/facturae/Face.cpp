/*
 * Runs the electronic invoice window for one sales invoice: loads its header once shown, stores
 * each edit at once, and asks for the Facturae file on demand. Factura and TipoDocumento must be
 * set before the window is shown, since loading, saving and generating all check them. Filling the
 * widgets fires the same signals as typing, so cargando_ holds back the writes during the load.
 * The register of public bodies works differently: its boxes are stored only by its own save
 * button.
 */
#include "fiscal/facturae/Face.h"

#include "ui_Face.h"

#include "core/base/ErrorTarnex.h"
#include "core/base/Mensajes.h"
#include "core/base/Reloj.h"
#include "core/data/BaseDatos.h"
#include "core/data/ModBasedatos.h"
#include "core/data/Recordset.h"
#include "core/platform/modRutinasAPI.h"
#include "core/text/MensajesEstandar.h"
#include "core/widgets/RegistroVentanas.h"
#include "fiscal/facturae/AjustesFace.h"
#include "fiscal/facturae/Facturae.h"
#include "fiscal/facturae/LogicaFace.h"
#include "schema/ConfiguracionEmpresa.h"

#include <QTimer>

namespace tarnex {

namespace {

// The one document type the window accepts; carga, guarda and generar compare TipoDocumento with
// it.
const QString VentasE = QStringLiteral("Facturas de Venta");

// Runs `f` with the window's own writes switched off.
template <typename F>
void sin_guardar(bool& bandera, F&& f) {
    // The value found is put back, not a plain false, so a call nested in another leaves the outer
    // one's writes still off.
    const bool antes = bandera;
    bandera = true;
    f();
    bandera = antes;
}

// A company setting that the window edits; a failure shows the standard message.
void guarda_ajuste(const QString& seccion, const QString& llave, const QString& valor) {
    // Called from signal handlers, so the exception is dealt with here and does not travel up
    // through Qt's event loop.
    try {
        GuardarConfiguracion(seccion, llave, valor);
    } catch (...) {
        muestra_error();
    }
}

}  // namespace

// Fills the fixed lists and wires the signals without reading the database; that waits for
// showEvent, when the invoice is known.
Face::Face(QWidget* padre) : QDialog(padre), ui(std::make_unique<Ui::Face>()) {
    ui->setupUi(this);
    ui->cmbPersona->addItems({QStringLiteral("Fisica"), QStringLiteral("Juridica")});
    ui->cmbImpuesto->addItems(entradas_impuesto());
    ui->FrmPublico->setVisible(false);
    conecta();
}

Face::~Face() = default;

// The order is shared with the field name lists in conecta and carga_cabecera, which pair box and
// field by index.
QList<QLineEdit*> Face::centros() const {
    return {ui->txtOficinaContable, ui->txtOrganoGestor, ui->txtUnidadTramitadora, ui->txtOrganoproponente};
}

// The order is that of a register row: muestra_organismo fills by position, guardar_organismo
// collects by position, and elsewhere the name is taken as value 1.
QList<QLineEdit*> Face::campos_organismo() const {
    return {ui->txtCodigoCentro, ui->txtNombre, ui->txtDireccion, ui->txtCodigoPostal,
            ui->txtCiudad,       ui->txtProvincia, ui->txtCodigoPais};
}

// Finds the label by name: "txtOrganoGestor" loses its first three letters and gives
// "lblNombreOrganoGestor". Callers use the result unchecked, so each of the four boxes needs a
// label named this way in the form.
QLabel* Face::etiqueta_de(QLineEdit* centro) const {
    return findChild<QLabel*>(QStringLiteral("lblNombre") + centro->objectName().mid(3));
}

// The choice of signal matters: textChanged and dateChanged also fire when code sets a value, so
// their handlers depend on cargando_, while clicked and activated come only from the user and need
// no such guard.
void Face::conecta() {
    const QStringList campos = {QStringLiteral("OficinaContable"), QStringLiteral("OrganoGestor"),
                                QStringLiteral("UnidadTramitadora"), QStringLiteral("Organoproponente")};
    for (int i = 0; i < 4; ++i) {
        QLineEdit* c = centros()[i];
        const QString campo = campos[i];
        connect(c, &QLineEdit::textChanged, this, [this, campo](const QString& t) { guarda(campo, t); });
        // The register is looked up when editing ends, not on each keystroke, so a half-typed code
        // raises no message.
        connect(c, &QLineEdit::editingFinished, this, [this, c] { comprueba_organismo(c); });
    }
    connect(ui->TxtExpedienteFace, &QLineEdit::textChanged, this,
            [this](const QString& t) { guarda(QStringLiteral("ExpedienteFace"), t); });
    connect(ui->txtOperacionFace, &QLineEdit::textChanged, this,
            [this](const QString& t) { guarda(QStringLiteral("OperacionFace"), t); });
    connect(ui->txt_InvoiceAdditionalInformation, &QPlainTextEdit::textChanged, this, [this] {
        guarda(QStringLiteral("faceAdditionalInformation"), ui->txt_InvoiceAdditionalInformation->toPlainText());
    });
    connect(ui->txtFechaInicio, &QDateEdit::dateChanged, this,
            [this](const QDate& d) { guarda(QStringLiteral("facePeriodIni"), d); });
    connect(ui->txtFechaFin, &QDateEdit::dateChanged, this,
            [this](const QDate& d) { guarda(QStringLiteral("facePeriodFin"), d); });
    connect(ui->chkActfechaPeriodo, &QCheckBox::clicked, this, [this](bool marcado) {
        ui->txtFechaInicio->setEnabled(marcado);
        ui->txtFechaFin->setEnabled(marcado);
        guarda(QStringLiteral("faceActPeriod"), marcado);
    });
    // Unticking also erases the stored centres: each clear() of a filled box fires textChanged,
    // which saves the empty text. The flag itself is stored as the text "1" or "0", the form
    // carga_cabecera compares against.
    connect(ui->chkEntidadPublica, &QCheckBox::clicked, this, [this](bool marcado) {
        ui->FrmPublico->setVisible(marcado);
        if (!marcado)
            for (QLineEdit* c : centros()) {
                c->clear();
                etiqueta_de(c)->clear();
            }
        guarda(QStringLiteral("EntidadPublica"), marcado ? QStringLiteral("1") : QStringLiteral("0"));
    });

    connect(ui->SSface, &QTabWidget::currentChanged, this, [this](int pestana) {
        // Skipped when comprueba_organismo opens the tab, because reloading would blank the code
        // it has just placed there.
        if (pestana == 1 && !moviendo_a_registro_) recarga_organismos();
    });
    connect(ui->cmbOrganismos, &QComboBox::currentIndexChanged, this, [this](int i) {
        if (i < 0) return;
        const std::optional<QStringList> fila = busca_organismo(ui->cmbOrganismos->itemData(i).toString());
        // A code with no register row gives an empty list, which blanks the boxes.
        muestra_organismo(fila.value_or(QStringList()));
    });
    connect(ui->cmdNuevo, &QPushButton::clicked, this, &Face::nuevo_organismo);
    connect(ui->cmdGuardar, &QPushButton::clicked, this, &Face::guardar_organismo);

    connect(ui->cmdRecargar, &QPushButton::clicked, this, &Face::recargar_certificados);
    // Only the text box is changed here; its textChanged handler stores the path, so a picked file
    // and a typed one are saved the same way.
    connect(ui->comLista, &QComboBox::activated, this, [this](int i) {
        if (i >= 0) ui->txtNombreFirma->setText(ui->comLista->itemText(i));
    });
    connect(ui->txtNombreFirma, &QLineEdit::textChanged, this, [this](const QString& t) {
        if (!cargando_) guarda_ajuste(QStringLiteral("firma"), QStringLiteral("FicheroFirma"), t);
    });
    connect(ui->cmdDescargar, &QPushButton::clicked, this, &Face::descargar_autofirma);
    connect(ui->cmdVerCarpeta, &QPushButton::clicked, this, &Face::ver_carpeta);
    connect(ui->cmdGenerar, &QPushButton::clicked, this, &Face::generar);
    connect(ui->cmbPersona, &QComboBox::activated, this, [this](int) {
        guarda_ajuste(QStringLiteral("face"), QStringLiteral("Persona"), ui->cmbPersona->currentText());
    });
    // Entry 2 puts "03" in a locked box, and the change of text stores it. "Personalizado" has no
    // code: the box opens with its old text, and nothing is stored until the user types. It is
    // enabled before setFocus because a disabled box cannot take the focus.
    connect(ui->cmbImpuesto, &QComboBox::activated, this, [this](int i) {
        const QString codigo = codigo_de_entrada(i);
        ui->txtImpuesto->setEnabled(codigo.isEmpty());
        if (!codigo.isEmpty()) ui->txtImpuesto->setText(codigo);
        if (codigo.isEmpty()) ui->txtImpuesto->setFocus();
    });
    connect(ui->txtImpuesto, &QLineEdit::textChanged, this, [this](const QString& t) {
        if (!cargando_) guarda_ajuste(QStringLiteral("face"), QStringLiteral("Impuesto"), t);
    });
}

void Face::showEvent(QShowEvent* e) {
    QDialog::showEvent(e);
    // A show event comes each time the window reappears; loading again would overwrite what is on
    // screen.
    if (cargado_) return;
    cargado_ = true;
    // The window is on screen before any message of the load.
    QTimer::singleShot(0, this, [this] {
        if (!carga()) close();
    });
}

// False means there is no invoice to work on, and showEvent then closes the window; a load that
// fails with an error is reported and leaves it open.
bool Face::carga() {
    if (Factura == 0) {
        MsgBox(QStringLiteral("Tienes que elegir una Factura"));
        return false;
    }
    // Only sales invoice headers carry the electronic-invoice fields.
    if (TipoDocumento != VentasE) {
        MsgBox(QStringLiteral("La factura electrónica solo está disponible para facturas de venta."));
        return false;
    }
    try {
        // Noted during the load and acted on after it, so the message and the change of tab come
        // when the fields are filled.
        bool sin_firma = false;
        sin_guardar(cargando_, [&] {
            recargar_certificados();
            ui->SSface->setCurrentIndex(0);
            const QString firma = LeerConfiguracion(QStringLiteral("firma"), QStringLiteral("FicheroFirma"), {});
            ui->txtNombreFirma->setText(firma);
            sin_firma = firma.trimmed().isEmpty();
            const QString persona = LeerConfiguracion(QStringLiteral("face"), QStringLiteral("Persona"), {});
            ui->cmbPersona->setCurrentText(persona.isEmpty() ? QStringLiteral("Fisica") : persona);
            const EleccionImpuesto imp =
                eleccion_impuesto(LeerConfiguracion(QStringLiteral("face"), QStringLiteral("Impuesto"), {}));
            // Selecting by code does not emit activated, so the code and the lock of the box are
            // set here too. An entry of -1 leaves the list with no selection.
            ui->cmbImpuesto->setCurrentIndex(imp.entrada);
            ui->txtImpuesto->setText(imp.codigo);
            ui->txtImpuesto->setEnabled(imp.editable);
            ui->lblFactura->setText(QString::number(Factura));
            carga_cabecera();
        });
        if (sin_firma) {
            MsgBox(QStringLiteral("Si no esta configurada la firma no se firmará la factura de manera automatica"));
            ui->SSface->setCurrentIndex(2);
        }
    } catch (...) {
        muestra_error();
    }
    return true;
}

void Face::carga_cabecera() {
    auto rs = base_datos_empresa().OpenRecordset(
        QStringLiteral("SELECT * FROM [Cabecera Facturas de Venta] WHERE [Numero] = ?"), TipoRecordset::Dinamico,
        {Factura});
    // With no such invoice the fields stay as the form left them.
    if (rs->Eof()) return;
    auto t = [&](const char* c) {
        const QVariant v = rs->valor(QString::fromLatin1(c));
        return v.isNull() ? QString() : v.toString();
    };
    ui->lblCliente->setText(t("Razon Social"));
    ui->TxtExpedienteFace->setText(t("ExpedienteFace"));
    ui->txtOperacionFace->setText(t("OperacionFace"));
    ui->txt_InvoiceAdditionalInformation->setPlainText(t("faceAdditionalInformation"));
    const bool periodo = rs->valor(QStringLiteral("faceActPeriod")).toBool();
    ui->chkActfechaPeriodo->setChecked(periodo);
    ui->txtFechaInicio->setEnabled(periodo);
    ui->txtFechaFin->setEnabled(periodo);
    const QDate dia = hoy();
    // A missing or invalid date shows today's; during the load that is only displayed, and the
    // header keeps its empty value until the user changes the date.
    ui->txtFechaInicio->setDate(rs->valor(QStringLiteral("facePeriodIni")).toDate().isValid()
                                    ? rs->valor(QStringLiteral("facePeriodIni")).toDate()
                                    : dia);
    ui->txtFechaFin->setDate(rs->valor(QStringLiteral("facePeriodFin")).toDate().isValid()
                                 ? rs->valor(QStringLiteral("facePeriodFin")).toDate()
                                 : dia);
    const bool publica = t("EntidadPublica").trimmed() == QLatin1String("1");
    ui->chkEntidadPublica->setChecked(publica);
    ui->FrmPublico->setVisible(publica);
    // For a private customer the centre boxes are not filled, even if the header holds codes.
    if (!publica) return;
    const char* campos[] = {"OficinaContable", "OrganoGestor", "UnidadTramitadora", "Organoproponente"};
    for (int i = 0; i < 4; ++i) {
        QLineEdit* c = centros()[i];
        c->setText(t(campos[i]));
        if (c->text().isEmpty()) continue;
        // At opening a centre not registered yet only leaves its name empty.
        if (const auto fila = busca_organismo(c->text())) etiqueta_de(c)->setText(fila->value(1));
    }
}

// The single way from the widgets to the invoice header. The value travels as a QVariant because
// texts, dates and booleans all pass through here.
void Face::guarda(const QString& campo, const QVariant& valor) {
    if (cargando_ || Factura == 0 || TipoDocumento != VentasE) return;
    try {
        guarda_campo_face(Factura, campo, valor);
    } catch (...) {
        muestra_error();
    }
}

void Face::comprueba_organismo(QLineEdit* campo) {
    const QString codigo = campo->text();
    if (codigo.isEmpty()) return;
    try {
        if (const auto fila = busca_organismo(codigo)) {
            etiqueta_de(campo)->setText(fila->value(1));
            return;
        }
    } catch (...) {
        muestra_error();
        // A failed lookup stops here, so a database error is not taken for an unregistered code.
        return;
    }
    MsgBox(QStringLiteral("No Existe datos de este codigo, Tienes que darlo de alta"));
    // setCurrentIndex emits currentChanged before it returns, so the flag only needs to cover
    // these lines. The typed code is carried over and the focus goes to the name, the next thing
    // to fill in.
    moviendo_a_registro_ = true;
    ui->txtCodigoCentro->setText(codigo);
    ui->SSface->setCurrentIndex(1);
    ui->txtNombre->setFocus();
    moviendo_a_registro_ = false;
}

void Face::recarga_organismos() {
    try {
        // Clearing and refilling would move the selection and run a register lookup; the block
        // ends with the try.
        QSignalBlocker b(ui->cmbOrganismos);
        ui->cmbOrganismos->clear();
        ui->cmbOrganismos->addItem(QStringLiteral("0 - [Sin Seleccionar]"), QStringLiteral("0"));
        for (const auto& [codigo, nombre] : lista_organismos())
            ui->cmbOrganismos->addItem(codigo + QStringLiteral(" - ") + nombre, codigo);
    } catch (...) {
        muestra_error();
    }
    ui->cmbOrganismos->setCurrentIndex(0);
    // Blanked explicitly: the first item added to an empty combo is already current, so the line
    // above may emit nothing.
    muestra_organismo({});
}

void Face::muestra_organismo(const QStringList& valores) {
    const QList<QLineEdit*> c = campos_organismo();
    // value(i) gives an empty text past the end, so an empty list clears all the boxes.
    for (int i = 0; i < c.size(); ++i) c[i]->setText(valores.value(i));
}

void Face::nuevo_organismo() { muestra_organismo({}); }

// The combo is not refreshed here; it shows the saved centre the next time the tab is entered.
void Face::guardar_organismo() {
    QStringList v;
    for (QLineEdit* c : campos_organismo()) v << c->text();
    try {
        guarda_organismo(v);
    } catch (...) {
        muestra_error();
    }
}

void Face::recargar_certificados() {
    const QString actual = ui->txtNombreFirma->text();
    ui->comLista->clear();
    ui->comLista->addItems(certificados_disponibles());
    const int i = ui->comLista->findText(actual);
    // Adding items to an empty combo selects the first one, so the selection is set again: the
    // file named in the box, or none (-1) when the folder does not list it. The box itself is left
    // alone.
    ui->comLista->setCurrentIndex(i);
}

void Face::ver_carpeta() { abre_asociado(carpeta_face()); }

void Face::descargar_autofirma() {
    try {
        abre_asociado(url_autofirma());
    } catch (...) {
        muestra_error();
    }
}

// Only the number is passed, since guarda has been storing the edits as they were made. There are
// three outcomes: no file, with its reason; a file left unsigned, with the reason for that; and a
// file with no warning.
void Face::generar() {
    if (Factura == 0 || TipoDocumento != VentasE) return;
    mensajes().puntero(Puntero::Espera);
    const ResultadoFacturae r = GenerarFacturae(Factura);
    // The normal pointer comes back before any message waits for the user.
    mensajes().puntero(Puntero::Normal);
    if (!r.generada) {
        MsgBox(QStringLiteral("No se ha generado la factura electrónica.") + QLatin1Char('\n') + r.motivo,
               Botones::Aceptar, Icono::Exclamacion);
        return;
    }
    if (!r.aviso_firma.isEmpty()) {
        MsgBox(QStringLiteral("Factura Generada") + QLatin1Char('\n') +
                   QStringLiteral("La factura no se ha firmado: ") + r.aviso_firma,
               Botones::Aceptar, Icono::Exclamacion);
        return;
    }
    MsgBox(QStringLiteral("Factura Generada"));
}

}  // namespace tarnex
