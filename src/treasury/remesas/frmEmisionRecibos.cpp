/*
 * Lists client receipts by state and date range, lets the user mark them and hands the marked
 * ones, with the creditor's data, to ejecuta_norma1914. cmdMostrar_Click fills recibos_ and the
 * list together; row 0 is a heading, so row k stands for recibos_[k - 1], and the methods that
 * walk the list rely on that. recuenta keeps the count and total that btnImprimir_Click prints, so
 * it has to run after marks are changed with the list's signals blocked. The constructor reads the
 * creditor's settings and closeEvent writes them back.
 */
#include "treasury/remesas/frmEmisionRecibos.h"

#include "core/widgets/CampoIban.h"
#include "core/base/EstadoPrograma.h"
#include "core/base/Mensajes.h"
#include "core/base/Reloj.h"
#include "core/config/Configuracion.h"
#include "core/data/PermisosUsuario.h"
#include "core/text/CodigosBancarios.h"
#include "core/text/Formato.h"
#include "core/text/MensajesEstandar.h"
#include "core/widgets/CamposTexto.h"
#include "core/widgets/EjecucionFondo.h"
#include "core/widgets/RegistroVentanas.h"
#include "core/widgets/modSelImprimir.h"
#include "documents/emision/SellosRecibos.h"
#include "treasury/remesas/AjustesRemesa.h"
#include "treasury/remesas/FicheroRegistros.h"
#include "treasury/remesas/RecibosRemesados.h"
#include "treasury/remesas/frmCambioCuenta.h"
#include "ui/controls/impresion/PrinterFlex.h"
#include "ui/controls/ventana/VentanaRegistro.h"
#include "ui_frmEmisionRecibos.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QDir>
#include <QDateEdit>
#include <QFile>
#include <QFileDialog>
#include <QFontDatabase>
#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QStandardPaths>
#include <QTabWidget>
#include <QTableWidget>
#include <QVBoxLayout>

namespace tarnex {

namespace {

// An empty stored value counts as missing, so a setting saved as an empty text comes back as the
// default.
QString ajuste(const QString& seccion, const QString& nombre, const QString& defecto = {}) {
    const QString v = GetSetting(seccion, clave_ajuste_empresa(nombre));
    return v.isEmpty() ? defecto : v;
}

void guarda(const QString& seccion, const QString& nombre, const QString& valor) {
    SaveSetting(seccion, clave_ajuste_empresa(nombre), valor);
}

// Writes two decimals, then drops trailing zeros and a bare point: 12.5 gives "12.50" and ends as
// "12,5"; 100 gives "100.00" and ends as "100". The loop stops once the point is gone, so the
// zeros of 100 itself stay.
QString numero_simple(double v) {
    QString t = QString::number(v, 'f', 2);
    while (t.contains(QLatin1Char('.')) && (t.endsWith(QLatin1Char('0')) || t.endsWith(QLatin1Char('.'))))
        t.chop(1);
    return t.replace(QLatin1Char('.'), QLatin1Char(','));
}

}  // namespace

// The percent sign is escaped first: done last, it would also change the marks the other two
// replacements put in, and "A/B" would end as "A%252FB" instead of "A%2FB". Escaping it also keeps
// the descriptions "A/B" and "A%2FB" on different keys.
QString clave_ajuste_empresa(const QString& nombre) {
    QString empresa = estado().DescripcionEmpresa;
    empresa.replace(QLatin1Char('%'), QStringLiteral("%25"))
        .replace(QLatin1Char('/'), QStringLiteral("%2F"))
        .replace(QLatin1Char('\\'), QStringLiteral("%5C"));
    return empresa + nombre;
}

// Binds the public pointers to the form's widgets, connects them and then loads the settings.
// Values set by code emit no textEdited, clicked or activated, so loading does not set off the
// handlers below that rewrite the identifier or run the query.
frmEmisionRecibos::frmEmisionRecibos(QWidget* parent)
    : QWidget(parent), ui_(std::make_unique<Ui::frmEmisionRecibos>()) {
    ui_->setupUi(this);
    const QString op = QStringLiteral("Opciones");

    cmbFormato = ui_->cmbFormato;
    cmbFormato->addItems({QStringLiteral("19-14"), QStringLiteral("19-14 Reducido")});
    // Adding items to an empty combo selects the first one; this clears it, so the user has to
    // choose a format before cmdProcesar_Click goes on.
    cmbFormato->setCurrentIndex(-1);
    txtFechaInicio = ui_->txtFechaInicio;
    txtFechaFin = ui_->txtFechaFin;
    txtFechaVencimiento = ui_->txtFechaVencimiento;
    for (QDateEdit* d : {txtFechaInicio, txtFechaFin, txtFechaVencimiento}) d->setDate(hoy());

    cmdProcesar = ui_->cmdProcesar;
    connect(cmdProcesar, &QPushButton::clicked, this, &frmEmisionRecibos::cmdProcesar_Click);
    connect(ui_->cmdMostrar, &QPushButton::clicked, this, &frmEmisionRecibos::cmdMostrar_Click);
    connect(ui_->btnImprimir, &QPushButton::clicked, this, &frmEmisionRecibos::btnImprimir_Click);
    connect(ui_->btnSalir, &QPushButton::clicked, this, &QWidget::close);

    // Tab "Recibos".
    comEstado = ui_->comEstado;
    comEstado->addItems({QStringLiteral("Todos"), QStringLiteral("Pendiente"), QStringLiteral("Pagado"),
                         QStringLiteral("Remesa")});
    // The new selection marks every receipt with a complete account; marca_por_estado then narrows
    // the marks to the chosen state. If the query fails the list is empty and the second step does
    // nothing.
    connect(comEstado, &QComboBox::activated, this, [this] {
        if (!cargado_) return;
        cmdMostrar_Click();
        marca_por_estado();
    });
    bdCampo = ui_->bdCampo;
    connect(ui_->cmdExaminar, &QPushButton::clicked, this, [this] {
        const QString c = QFileDialog::getExistingDirectory(this, QStringLiteral("Seleccione una carpeta:"),
                                                            bdCampo->text());
        if (!c.isEmpty()) bdCampo->setText(c);
    });
    lstResultados = ui_->lstResultados;
    lstResultados->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    // Unselecting the heading emits this signal once more; the inner call finds it unselected, so
    // the handler does not loop.
    connect(lstResultados, &QListWidget::itemSelectionChanged, this, [this] {
        // The heading line never counts as a mark.
        if (lstResultados->count() > 0 && lstResultados->item(0)->isSelected())
            lstResultados->item(0)->setSelected(false);
        recuenta();
    });
    connect(lstResultados, &QListWidget::itemDoubleClicked, this, [this](QListWidgetItem* item) {
        const int k = lstResultados->row(item);
        // A double click on the heading opens nothing; without this test row 0 would index
        // recibos_ at -1.
        if (k < 1) return;
        abre_cuenta(recibos_[static_cast<std::size_t>(k - 1)]);
    });
    txtNumeroMarcados = ui_->txtNumeroMarcados;
    txtImporteMarcados = ui_->txtImporteMarcados;
    gridListados = ui_->gridListados;

    // Tab "Configuración".
    txtCodigoComercialAcreedor = ui_->txtCodigoComercialAcreedor;
    txtNombreAcreedor = ui_->txtNombreAcreedor;
    txtIdentificadorAcreedor = ui_->txtIdentificadorAcreedor;
    chkIdentificadorAcreedor = ui_->chkIdentificadorAcreedor;
    connect(chkIdentificadorAcreedor, &QCheckBox::clicked, this, [this] { chkIdentificadorAcreedor_Click(); });
    chk_RellenarBic = ui_->chk_RellenarBic;
    txtIban = ui_->txtIban;
    txtEntidad = ui_->txtEntidad;
    txtSucursal = ui_->txtSucursal;
    txtDC = ui_->txtDC;
    txtCuenta = ui_->txtCuenta;
    auto* digitos = new QRegularExpressionValidator(QRegularExpression(QStringLiteral("\\d*")), this);
    for (QLineEdit* e : {txtEntidad, txtSucursal, txtDC, txtCuenta}) e->setValidator(digitos);
    acepta_iban_completo({txtIban, txtEntidad, txtSucursal, txtDC, txtCuenta}, QStringLiteral("IBAN"));
    connect(ui_->cmdCalculoIban, &QPushButton::clicked, this, [this] { cmdCalculoIban_Click(); });
    // Leaving the account checks its control digits (filled in unless "ComprobarDC" asks to compare).
    connect(txtCuenta, &QLineEdit::editingFinished, this, [this] {
        // editingFinished comes on Return and again when the focus leaves. The flag is cleared
        // before the check, so a second signal, even one caused by a message taking the focus,
        // does nothing until the user types again.
        if (!txtCuenta->isModified()) return;
        txtCuenta->setModified(false);
        comprueba_digito_control(txtDC, txtEntidad->text().rightJustified(4, QLatin1Char('0')) +
                                            txtSucursal->text().rightJustified(4, QLatin1Char('0')),
                                 txtCuenta->text().rightJustified(10, QLatin1Char('0')));
    });
    // textEdited comes from the user's editing alone, so this handler and the next, which fill
    // each other's box with setText, do not set each other off.
    connect(txtCodigoComercialAcreedor, &QLineEdit::textEdited, this, [this] {
        if (!chkIdentificadorAcreedor->isChecked()) txtIdentificadorAcreedor->setText(identificador_calculado(true));
    });
    connect(txtIdentificadorAcreedor, &QLineEdit::textEdited, this, [this] {
        if (!chkIdentificadorAcreedor->isChecked()) return;
        // The commercial code is taken from positions 4 to 6 of the cleaned identifier: one that
        // starts ES12001 gives 001. Fewer than seven characters leave the code as it was.
        const QString id = SustituirCaracteres(txtIdentificadorAcreedor->text(), 2, kQuitarIdentificador, {});
        if (id.size() > 6) txtCodigoComercialAcreedor->setText(id.mid(4, 3));
    });

    // Settings of the open company.
    chkIdentificadorAcreedor->setChecked(ajuste(op, QStringLiteral("chkIdentificadorAcreedor"), QStringLiteral("0")) ==
                                         QLatin1String("1"));
    QString carpeta = ajuste(QStringLiteral("Empresa"), QStringLiteral("CarpetaBanco"));
    if (carpeta.isEmpty()) carpeta = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    bdCampo->setText(carpeta);
    // The creditor's account as this window kept it; never kept here, the one the company's
    // remittance settings hold (the SEPA window's), rather than four empty boxes to fill again.
    const std::pair<QLineEdit*, QString> cuenta[] = {
        {txtIban, QStringLiteral("ibanRemesaRecibos")},     {txtEntidad, QStringLiteral("EntidadRemesaRecibos")},
        {txtSucursal, QStringLiteral("SucursalRemesaRecibos")}, {txtDC, QStringLiteral("DCRemesaRecibos")},
        {txtCuenta, QStringLiteral("CuentaRemesaRecibos")}};
    bool propia = false;
    // One filled box is enough for all five to come from this window's settings. Choosing box by
    // box could join parts of two different accounts.
    for (const auto& [caja, nombre] : cuenta) propia = propia || !ajuste(op, nombre).isEmpty();
    for (const auto& [caja, nombre] : cuenta) caja->setText(propia ? ajuste(op, nombre) : lee_ajuste_remesa(nombre));
    // Set after the IBAN and before the identifier: identificador_calculado reads both boxes.
    txtCodigoComercialAcreedor->setText(ajuste(op, QStringLiteral("CodigoComercialAcreedor"), QStringLiteral("000")));
    comEstado->setCurrentText(QStringLiteral("Pendiente"));
    if (chkIdentificadorAcreedor->isChecked())
        txtIdentificadorAcreedor->setText(ajuste(op, QStringLiteral("IdentificadorAcreedor")));
    else
        txtIdentificadorAcreedor->setText(identificador_calculado(true));
    txtIdentificadorAcreedor->setReadOnly(!chkIdentificadorAcreedor->isChecked());
    // The name is cut to 70 characters and then cleaned. closeEvent does not store it, so each
    // opening takes it from the company again.
    txtNombreAcreedor->setText(
        SustituirCaracteres(estado().EmpRazonSocial.left(70), 0, QString(), kParesNombres));
    cargado_ = true;
}

frmEmisionRecibos::~frmEmisionRecibos() = default;

// Builds the identifier from the company's NIF, the commercial code and the first two characters
// of the IBAN box. The window shows it with hyphens (true); for the bank file cmdProcesar_Click
// works it out afresh without them (false) instead of reading the box.
QString frmEmisionRecibos::identificador_calculado(bool guiones) const {
    return CalcularIdentificadorAcreedor(estado().EmpNIF, txtCodigoComercialAcreedor->text(),
                                         txtIban->text().left(2), guiones);
}

// Runs on the user's click, not on the constructor's setChecked, which would otherwise put "000"
// over the stored code. Ticking only unlocks the box; unticking drops the typed identifier and its
// code and goes back to the calculated one.
void frmEmisionRecibos::chkIdentificadorAcreedor_Click() {
    const bool propio = chkIdentificadorAcreedor->isChecked();
    txtIdentificadorAcreedor->setReadOnly(!propio);
    if (propio) return;
    txtCodigoComercialAcreedor->setText(QStringLiteral("000"));
    txtIdentificadorAcreedor->setText(identificador_calculado(true));
}

void frmEmisionRecibos::cmdCalculoIban_Click() {
    const auto pais = mensajes().pide_texto(QStringLiteral("Codigo Del pais España = ES"),
                                            QStringLiteral("Calculo IBAN"), QStringLiteral("ES"), false);
    // Cancel, or no country, leaves the IBAN as it was.
    if (!pais || pais->trimmed().isEmpty()) return;
    txtIban->setText(CalcularIBAN(txtEntidad->text() + txtSucursal->text() + txtDC->text() + txtCuenta->text(), *pais));
    // The new IBAN may start with another country, which is part of the calculated identifier.
    if (!chkIdentificadorAcreedor->isChecked()) txtIdentificadorAcreedor->setText(identificador_calculado(true));
}

// Reads the receipts again and rebuilds the list, dropping marks made by hand. The list is emptied
// before recibos_, so no row is left without its receipt. After a failed query both stay empty.
void frmEmisionRecibos::cmdMostrar_Click() {
    lstResultados->clear();
    recibos_.clear();
    NumeroMarcados = 0;
    ImporteMarcados = 0;
    try {
        recibos_ = seleccion_emision(comEstado->currentText(), txtFechaInicio->date(), txtFechaFin->date());
    } catch (...) {
        muestra_error();
        return;
    }
    if (recibos_.empty()) {
        recuenta();
        return;
    }
    // Each setSelected below would otherwise emit itemSelectionChanged and recount the whole list;
    // recuenta is called once at the end instead.
    const QSignalBlocker bloqueo(lstResultados);
    lstResultados->addItem(cabecera_lista_emision());
    bool incompletos = false;
    for (const ReciboEmision& r : recibos_) {
        auto* item = new QListWidgetItem(linea_emision(r), lstResultados);
        // Only a complete account is marked at once.
        if (r.cuenta_completa()) item->setSelected(true);
        else incompletos = true;
    }
    recuenta();
    if (incompletos)
        MsgBox(QStringLiteral("ATENCIÓN, HAY FILAS DE RECIBOS NO MARCADAS DEBIDO A QUE ESOS RECIBOS TIENEN "
                              "LOS DATOS BANCARIOS INCOMPLETOS."),
               Botones::Aceptar, Icono::Informacion, QStringLiteral("Aviso"));
    cmdProcesar->setEnabled(true);
}

void frmEmisionRecibos::marca_por_estado() {
    const QString elegido = comEstado->currentText();
    const QSignalBlocker bloqueo(lstResultados);
    for (int k = 1; k < lstResultados->count(); ++k) {
        const ReciboEmision& r = recibos_[static_cast<std::size_t>(k - 1)];
        lstResultados->item(k)->setSelected((r.estado == elegido || elegido == QLatin1String("Todos")) &&
                                            r.cuenta_completa());
    }
    recuenta();
}

// Counts from scratch instead of adding and subtracting, so it can also be called on an empty
// list, which gives zero for both figures.
void frmEmisionRecibos::recuenta() {
    NumeroMarcados = 0;
    ImporteMarcados = 0;
    for (int k = 1; k < lstResultados->count(); ++k)
        if (lstResultados->item(k)->isSelected()) {
            ++NumeroMarcados;
            ImporteMarcados += recibos_[static_cast<std::size_t>(k - 1)].importe;
        }
    txtNumeroMarcados->setText(QString::number(NumeroMarcados));
    txtImporteMarcados->setText(numero_simple(ImporteMarcados));
}

// Returns copies, so they outlive the clearing of recibos_ by a later cmdMostrar_Click.
std::vector<ReciboEmision> frmEmisionRecibos::marcados() const {
    std::vector<ReciboEmision> r;
    for (int k = 1; k < lstResultados->count(); ++k)
        if (lstResultados->item(k)->isSelected()) r.push_back(recibos_[static_cast<std::size_t>(k - 1)]);
    return r;
}

void frmEmisionRecibos::cmdProcesar_Click() {
    // Writing the file marks receipts: the right to change them is needed.
    if (!VentanaRegistro::permiso(QStringLiteral("C93"))) return;
    const QString op = QStringLiteral("Opciones");
    const auto respuesta = mensajes().pide_texto(QStringLiteral("Nombre de la Remesa"), QStringLiteral("Nombre Remesa"),
                                                 ajuste(op, QStringLiteral("NombreRemesa"), QStringLiteral("Remesa")),
                                                 false);
    if (!respuesta || respuesta->trimmed().isEmpty()) return;
    const QString nombre = respuesta->trimmed();
    if (!nombre_fichero_valido(nombre)) {
        MsgBox(QStringLiteral("El nombre de la remesa no es un nombre de fichero válido."), Botones::Aceptar,
               Icono::Informacion, windowTitle());
        return;
    }
    // Kept as the next proposal even if the format or the folder is refused below.
    guarda(op, QStringLiteral("NombreRemesa"), nombre);
    EntradaNorma1914 e;
    // No format is chosen when the window opens, and the combo's empty text ends in the last
    // branch. A new entry in cmbFormato needs its own branch here, or it is refused as well.
    if (cmbFormato->currentText() == QLatin1String("19-14")) e.version = QStringLiteral("19143");
    else if (cmbFormato->currentText() == QLatin1String("19-14 Reducido")) e.version = QStringLiteral("19154");
    else {
        MsgBox(QStringLiteral("Seleccione un formato"), Botones::Aceptar);
        return;
    }
    if (!carpeta_escribible(bdCampo->text())) {
        MsgBox(QStringLiteral("No se puede escribir en la carpeta de destino."), Botones::Aceptar,
               Icono::Informacion, windowTitle());
        return;
    }
    e.cargo = txtFechaVencimiento->date();
    e.carpeta = bdCampo->text();
    e.nombre = nombre;
    e.recibos = marcados();
    // This refers into e, so it has to be filled before e is moved into the run.
    DatosAcreedor& a = e.acreedor;
    a.nombre = txtNombreAcreedor->text();
    a.identificador = chkIdentificadorAcreedor->isChecked()
                          ? SustituirCaracteres(txtIdentificadorAcreedor->text(), 2, kQuitarIdentificador, {})
                          : identificador_calculado(false);
    a.codigo_comercial = txtCodigoComercialAcreedor->text();
    a.iban = txtIban->text();
    a.entidad = txtEntidad->text();
    a.sucursal = txtSucursal->text();
    a.dc = txtDC->text();
    a.cuenta = txtCuenta->text();
    a.rellenar_bic = chk_RellenarBic->isChecked();
    // A file written: the list shows the receipts as they stand now.
    if (ejecuta_norma1914(std::move(e), windowTitle(), this)) cmdMostrar_Click();
}

void frmEmisionRecibos::btnImprimir_Click() {
    gridListados->clear();
    gridListados->setColumnCount(7);
    // One row per marked receipt plus the totals: 3 marks give 4 rows, with the totals in row 3.
    // This relies on NumeroMarcados matching marcados(), which recuenta sees to.
    gridListados->setRowCount(NumeroMarcados + 1);
    gridListados->setHorizontalHeaderLabels({QStringLiteral("N. recibo"), QStringLiteral("Estado"),
                                             QStringLiteral("Importe"), QStringLiteral("Cliente"),
                                             QStringLiteral("Vencimiento"), QStringLiteral("Factura"),
                                             QStringLiteral("Número de cuenta")});
    int fila = 0;
    for (const ReciboEmision& r : marcados()) {
        const QStringList c = {QString::number(r.numero), r.estado, numero_simple(r.importe),
                               QString::number(r.cliente), formatea(r.vencimiento),
                               r.factura.isNull() ? QString() : r.factura.toString(),
                               r.entidad + r.sucursal + r.dc + r.cuenta};
        for (int i = 0; i < 7; ++i) gridListados->setItem(fila, i, new QTableWidgetItem(c[i]));
        ++fila;
    }
    gridListados->setItem(fila, 0, new QTableWidgetItem(QStringLiteral("Total Recibos: ") + QString::number(NumeroMarcados)));
    gridListados->setItem(fila, 2, new QTableWidgetItem(QStringLiteral("Total Importe: ") + numero_simple(ImporteMarcados)));
    // The grid is already filled here, so giving up on the printer still leaves the listing on
    // view.
    if (!dialogo_impresora(0)) return;
    PrinterFlex p;
    p.SizeEncabezado1 = 14;
    p.SizeEncabezado2 = 12;
    p.TextEncabezado1 = QStringLiteral("EMISIÓN DE RECIBOS SEGÚN NORMA 19 CORRESPONDIENTE AL ") +
                        txtFechaVencimiento->date().toString(QStringLiteral("dd/MM/yyyy"));
    p.CentrarEncabezado2 = true;
    p.SizePiePagina = 10;
    p.TextPiePagina = QStringLiteral("         Fecha: ") + hoy().toString(QStringLiteral("dd/MM/yy"));
    p.Orientacion = 2;
    p.AjustarColumnas = true;
    p.FinDocumento = true;
    p.ImprimirFlexGrid(gridListados);
}

// Stores account, code and folder under the names the constructor reads. Once closed with any
// account box filled, the window has an account of its own, and later changes to the remittance
// settings no longer show here; with all five empty it falls back to them again.
void frmEmisionRecibos::closeEvent(QCloseEvent* e) {
    const QString op = QStringLiteral("Opciones");
    // With the box unticked the stored identifier is left alone; the calculated one is worked out
    // on each opening.
    if (chkIdentificadorAcreedor->isChecked())
        guarda(op, QStringLiteral("IdentificadorAcreedor"), txtIdentificadorAcreedor->text());
    guarda(op, QStringLiteral("chkIdentificadorAcreedor"), chkIdentificadorAcreedor->isChecked() ? QStringLiteral("1") : QStringLiteral("0"));
    guarda(op, QStringLiteral("ibanRemesaRecibos"), txtIban->text());
    guarda(op, QStringLiteral("EntidadRemesaRecibos"), txtEntidad->text());
    guarda(op, QStringLiteral("SucursalRemesaRecibos"), txtSucursal->text());
    guarda(op, QStringLiteral("DCRemesaRecibos"), txtDC->text());
    guarda(op, QStringLiteral("CuentaRemesaRecibos"), txtCuenta->text());
    guarda(QStringLiteral("Empresa"), QStringLiteral("CarpetaBanco"), bdCampo->text());
    guarda(op, QStringLiteral("CodigoComercialAcreedor"), txtCodigoComercialAcreedor->text());
    QWidget::closeEvent(e);
}

// On a double click r refers into recibos_, which cmdMostrar_Click empties, so it must not be read
// after that call. The list is read again whatever the dialog's result, and marks set by hand give
// way to the automatic ones.
void frmEmisionRecibos::abre_cuenta(const ReciboEmision& r) {
    frmCambioCuenta cuenta(this);
    cuenta.recibo = r.numero;
    // Missing parts show as zeros. An IBAN of "0000" does not start with two letters, so accepting
    // the dialog takes ES as the country.
    auto valor = [](const QString& t, const char* defecto) { return t.isEmpty() ? QString::fromLatin1(defecto) : t; };
    cuenta.txtEntidadFila->setText(valor(r.entidad, "0000"));
    cuenta.txtSucursalFila->setText(valor(r.sucursal, "0000"));
    cuenta.txtDCFila->setText(valor(r.dc, "00"));
    cuenta.txtCuentaFila->setText(valor(r.cuenta, "0000000000"));
    cuenta.txtIBANFila->setText(valor(r.iban, "0000"));
    cuenta.exec();
    cmdMostrar_Click();
}

// Hands over a function, not a window: each call of it builds a new one without a parent.
void registra_ventana_emision_recibos() {
    registra_ventana(QStringLiteral("frmEmisionRecibos"), [] { return new frmEmisionRecibos; });
}

}  // namespace tarnex
