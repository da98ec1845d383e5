/*
 * Lists the stored SEPA remittances of a date range, opens them in a modal builder and keeps the
 * creditor settings. The constructor binds the form, reads the settings into leidos_ and the
 * widgets, and loads the list last. After that, changes to the settings go through guarda_ajustes,
 * which compares ajustes_mostrados with leidos_ and writes the differences. abre_remesa makes the
 * same call before it shows the builder, because the builder takes its creditor data from the
 * stored settings and not from these fields. Cargar_Consulta queries only once inicializado is
 * true.
 */
#include "treasury/sepa/SepaHistorico.h"

#include "core/widgets/CampoIban.h"
#include "core/base/ErrorTarnex.h"
#include "core/base/EstadoPrograma.h"
#include "core/base/Mensajes.h"
#include "core/base/Reloj.h"
#include "core/data/BaseDatos.h"
#include "core/data/ModBasedatos.h"
#include "core/data/PermisosUsuario.h"
#include "core/data/Recordset.h"
#include "core/text/CodigosBancarios.h"
#include "core/text/MensajesEstandar.h"
#include "treasury/sepa/ListasSepa.h"
#include "treasury/sepa/RemesaSepa.h"
#include "treasury/sepa/SepaHistoricoEmision.h"

#include "ui_SepaHistorico.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QDateEdit>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QTabWidget>
#include <QTableWidget>

namespace tarnex {
namespace {

// These texts are both the names the settings are stored under and the keys of leidos_ and
// ajustes_mostrados. The two maps must hold the same keys, or guarda_ajustes would find a
// difference at every call. Changing a text here leaves the value stored under the old name
// unread.
const QString Iban = QStringLiteral("ibanRemesaRecibos");
const QString Entidad = QStringLiteral("EntidadRemesaRecibos");
const QString Sucursal = QStringLiteral("SucursalRemesaRecibos");
const QString DC = QStringLiteral("DCRemesaRecibos");
const QString Cuenta = QStringLiteral("CuentaRemesaRecibos");
const QString Codigo = QStringLiteral("CodigoComercialAcreedor");
const QString ChkId = QStringLiteral("chkIdentificadorAcreedor");
const QString Id = QStringLiteral("IdentificadorAcreedor");
const QString Bic = QStringLiteral("RellenarBic");

}  // namespace

SepaHistorico::SepaHistorico(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("SepaHistorico"));
    // ui is a local that only hands out pointers. The widgets are children of this window and
    // outlive it, so the lambdas below work through members.
    Ui::SepaHistorico ui;
    ui.setupUi(this);
    setAttribute(Qt::WA_DeleteOnClose, false);

    txtFechaInicio = ui.txtFechaInicio;
    txtFechaFin = ui.txtFechaFin;
    txtFechaInicio->setDate(hoy());
    txtFechaFin->setDate(hoy());
    connect(ui.btnNuevaRemesa, &QPushButton::clicked, this, [this] { btnNuevaRemesa_Click(); });

    gridListados = ui.gridListados;
    gridListados->verticalHeader()->hide();
    connect(gridListados, &QTableWidget::cellDoubleClicked, this, [this] { gridListados_DblClick(); });

    QWidget* config = ui.tabConfiguracion;
    auto* digitos = new QRegularExpressionValidator(QRegularExpression(QStringLiteral("\\d*")), this);
    txtIban = ui.txtIban;
    txtEntidad = ui.txtEntidad;
    txtSucursal = ui.txtSucursal;
    txtDC = ui.txtDC;
    txtCuenta = ui.txtCuenta;
    for (QLineEdit* e : {txtEntidad, txtSucursal, txtDC, txtCuenta}) e->setValidator(digitos);
    acepta_iban_completo({txtIban, txtEntidad, txtSucursal, txtDC, txtCuenta}, QStringLiteral("IBAN"));
    connect(ui.cmdCalculoIban, &QPushButton::clicked, this, [this] { cmdCalculoIban_Click(); });
    txtCodigoComercialAcreedor = ui.txtCodigoComercialAcreedor;
    txtNombreAcreedor = ui.txtNombreAcreedor;
    txtNombreAcreedor->setEnabled(false);
    txtIdentificadorAcreedor = ui.txtIdentificadorAcreedor;
    chkIdentificadorAcreedor = ui.chkIdentificadorAcreedor;
    connect(chkIdentificadorAcreedor, &QCheckBox::clicked, this, [this] { chkIdentificadorAcreedor_Click(); });
    chk_RellenarBic = ui.chk_RellenarBic;
    SSTab1 = ui.SSTab1;

    connect(ui.cmdImprimir, &QPushButton::clicked, this, [this] { cmdImprimir_Click(); });
    connect(ui.cmdExcel, &QPushButton::clicked, this, [this] { cmdExcel_Click(); });
    connect(ui.btnActualizar, &QPushButton::clicked, this, [this] { Cargar_Consulta(); });
    connect(ui.cmdSalir, &QPushButton::clicked, this, &QWidget::close);

    // Sets the dates to the whole current year and draws only the captions, since inicializado is
    // still false while it runs. The query waits for the Cargar_Consulta at the end of the
    // constructor.
    inicio_formulario();

    // Creditor settings; without the right the tab is shown read-only and nothing is written.
    puede_configurar_ = permiso_usuario(estado().UsuarioActual, QStringLiteral("C153"));
    try {
        // The two ticks and the business code are brought to the form ajustes_mostrados returns: a
        // tick stored as anything but "1" reads as "0", and the code falls back to "000". An
        // untouched window therefore compares equal and writes nothing, not even those defaults.
        leidos_ = {{Iban, lee_ajuste_remesa(Iban)},
                   {Entidad, lee_ajuste_remesa(Entidad)},
                   {Sucursal, lee_ajuste_remesa(Sucursal)},
                   {DC, lee_ajuste_remesa(DC)},
                   {Cuenta, lee_ajuste_remesa(Cuenta)},
                   {Codigo, lee_ajuste_remesa(Codigo, QStringLiteral("000"))},
                   {ChkId, lee_ajuste_remesa(ChkId, QStringLiteral("0")) == QLatin1String("1") ? "1" : "0"},
                   {Id, lee_ajuste_remesa(Id)},
                   {Bic, lee_ajuste_remesa(Bic, QStringLiteral("0")) == QLatin1String("1") ? "1" : "0"}};
    } catch (const ErrorTarnex& e) {
        muestra_error(e);
        // A failed read leaves leidos_ empty and the fields blank. Dropping the right keeps
        // guarda_ajustes from taking those blanks for edits and storing them over the real
        // settings.
        puede_configurar_ = false;
    }
    // Display only: the name comes from the company data, is cut to 70 characters before the
    // character replacement, and is not among the settings stored.
    txtNombreAcreedor->setText(SustituirCaracteres(estado().EmpRazonSocial.left(70), 0, {}, kParesNombres));
    txtIban->setText(leidos_.value(Iban));
    txtEntidad->setText(leidos_.value(Entidad));
    txtSucursal->setText(leidos_.value(Sucursal));
    txtDC->setText(leidos_.value(DC));
    txtCuenta->setText(leidos_.value(Cuenta));
    txtCodigoComercialAcreedor->setText(leidos_.value(Codigo));
    // setChecked does not emit clicked, so loading an unticked box does not run
    // chkIdentificadorAcreedor_Click, which would reset the business code to "000".
    chkIdentificadorAcreedor->setChecked(leidos_.value(ChkId) == QLatin1String("1"));
    chk_RellenarBic->setChecked(leidos_.value(Bic) == QLatin1String("1"));
    txtIdentificadorAcreedor->setText(leidos_.value(Id));
    txtIdentificadorAcreedor->setEnabled(chkIdentificadorAcreedor->isChecked());
    if (!puede_configurar_) config->setEnabled(false);
    // A setting is stored as soon as it is changed: a remittance made meanwhile takes it.
    for (QLineEdit* e : {txtIban, txtEntidad, txtSucursal, txtDC, txtCuenta, txtCodigoComercialAcreedor,
                         txtIdentificadorAcreedor})
        connect(e, &QLineEdit::editingFinished, this, [this] { guarda_ajustes(); });
    connect(chk_RellenarBic, &QCheckBox::clicked, this, [this] { guarda_ajustes(); });

    Cargar_Consulta();
}

// Defined here and not in the header because emision_ points to a class the header only declares,
// and unique_ptr needs the complete type to delete it.
SepaHistorico::~SepaHistorico() = default;

void SepaHistorico::inicio_formulario() {
    inicializado = false;
    const QDate d = hoy();
    txtFechaInicio->setDate(QDate(d.year(), 1, 1));
    txtFechaFin->setDate(QDate(d.year(), 12, 31));
    Cargar_Consulta();
    inicializado = true;
}

void SepaHistorico::Cargar_Consulta() {
    // clear also drops the captions, so every load sets them again.
    gridListados->clear();
    gridListados->setRowCount(0);
    gridListados->setColumnCount(5);
    gridListados->setHorizontalHeaderLabels({QStringLiteral("Remesa"), QStringLiteral("fecha"),
                                             QStringLiteral("Num Operaciones "), QStringLiteral("Titulo "),
                                             QStringLiteral("total")});
    const QList<int> anchos{1000, 1500, 2000, 3000, 1500};
    // The widths are in twips, 15 to a pixel: 1000 gives 66 pixels and 3000 gives 200.
    for (int i = 0; i < 5; ++i) gridListados->setColumnWidth(i, anchos[i] / 15);
    if (!inicializado) return;
    // Only the first ten characters of CreDtTm are compared, as yyyy-MM-dd text, which sorts in
    // date order. Both end days are included: with a time still attached, the text of the last day
    // would sort after the bound and drop out.
    try {
        // The range printed over the list is the one applied to it.
        auto rs = base_datos_empresa().OpenRecordset(
            QStringLiteral("SELECT [ID_remesa_cabecera], [CreDtTm], [NbOfTxs], [Titulo], [CtrlSum] FROM "
                           "[Remesa_cabecera] WHERE substr([CreDtTm], 1, 10) BETWEEN ? AND ? "
                           "ORDER BY [CreDtTm], [ID_remesa_cabecera]"),
            TipoRecordset::Dinamico,
            {txtFechaInicio->date().toString(QStringLiteral("yyyy-MM-dd")),
             txtFechaFin->date().toString(QStringLiteral("yyyy-MM-dd"))});
        for (; !rs->Eof(); rs->MoveNext()) {
            const int f = gridListados->rowCount();
            gridListados->insertRow(f);
            for (int c = 0; c < 5; ++c) {
                const QVariant v = rs->valor(c);
                auto* it = new QTableWidgetItem(v.isNull() ? QString() : v.toString());
                it->setTextAlignment(c == 0 ? Qt::AlignLeft | Qt::AlignVCenter : Qt::AlignRight | Qt::AlignVCenter);
                gridListados->setItem(f, c, it);
            }
        }
    } catch (const ErrorTarnex& e) {
        muestra_error(e);
    }
}

QString SepaHistorico::identificador_calculado(const QString& codigo) const {
    return identificador_acreedor_empresa(txtIban->text(), codigo, true);
}

// Ticking only opens the identifier for editing, with the present text as the starting point.
// Unticking gives up the personalised one: the code returns to "000" and the identifier is
// computed again from it and the IBAN. The store is called here because setText does not emit
// editingFinished.
void SepaHistorico::chkIdentificadorAcreedor_Click() {
    if (chkIdentificadorAcreedor->isChecked()) {
        txtIdentificadorAcreedor->setEnabled(true);
    } else {
        txtCodigoComercialAcreedor->setEnabled(true);
        txtCodigoComercialAcreedor->setText(QStringLiteral("000"));
        txtIdentificadorAcreedor->setEnabled(false);
        txtIdentificadorAcreedor->setText(identificador_calculado(QStringLiteral("000")));
    }
    guarda_ajustes();
}

void SepaHistorico::cmdCalculoIban_Click() {
    const auto pais = mensajes().pide_texto(QStringLiteral("Codigo Del pais España = ES"), QStringLiteral("Calculo IBAN"),
                                            QStringLiteral("ES"), false);
    // Cancel, or no country, leaves the IBAN as it was.
    if (!pais || pais->trimmed().isEmpty()) return;
    // The new IBAN must be in its field before the identifier is computed, since
    // identificador_calculado reads the field to get the country. A personalised identifier is
    // left alone.
    txtIban->setText(CalcularIBAN(txtEntidad->text() + txtSucursal->text() + txtDC->text() + txtCuenta->text(), *pais));
    if (!chkIdentificadorAcreedor->isChecked())
        txtIdentificadorAcreedor->setText(identificador_calculado(txtCodigoComercialAcreedor->text()));
    guarda_ajustes();
}

SepaHistoricoEmision& SepaHistorico::emision() {
    // One builder serves the window's whole life. It is held by emision_ and is also a Qt child;
    // the member is destroyed before the QWidget base, and a deleted child leaves its parent's
    // list, so it is deleted once.
    if (!emision_) emision_ = std::make_unique<SepaHistoricoEmision>(this);
    return *emision_;
}

void SepaHistorico::abre_remesa(qint32 numero) {
    // The builder reads the creditor settings: they are stored first, or it does not open.
    if (!guarda_ajustes()) return;
    SepaHistoricoEmision& e = emision();
    // The builder is reused between openings, so the number is set first and inicio_formulario
    // then replaces whatever the last remittance left on screen.
    e.setProperty("consulta", numero);
    e.inicio_formulario();
    e.exec();
}

void SepaHistorico::btnNuevaRemesa_Click() {
    abre_remesa(0);
}

void SepaHistorico::gridListados_DblClick() {
    const int f = gridListados->currentRow();
    if (f < 0 || !gridListados->item(f, 0)) return;
    const qint32 n = gridListados->item(f, 0)->text().toInt();
    // toInt gives 0 for a text that is no number, and 0 would make abre_remesa start a new
    // remittance instead of opening the row.
    if (n == 0) return;
    abre_remesa(n);
    // The builder may have changed the title, count or total of this row.
    Cargar_Consulta();
}

void SepaHistorico::cmdImprimir_Click() {
    imprime_lista_sepa(gridListados, windowTitle(), txtFechaInicio->date(), txtFechaFin->date());
}

QString SepaHistorico::cmdExcel_Click() {
    return exporta_lista_sepa(gridListados, windowTitle());
}

QMap<QString, QString> SepaHistorico::ajustes_mostrados() const {
    return {{Iban, txtIban->text()},
            {Entidad, txtEntidad->text()},
            {Sucursal, txtSucursal->text()},
            {DC, txtDC->text()},
            {Cuenta, txtCuenta->text()},
            {Codigo, txtCodigoComercialAcreedor->text()},
            {ChkId, chkIdentificadorAcreedor->isChecked() ? "1" : "0"},
            {Id, txtIdentificadorAcreedor->text()},
            {Bic, chk_RellenarBic->isChecked() ? "1" : "0"}};
}

bool SepaHistorico::guarda_ajustes() {
    // Only what was changed here is written, so a window left open does not undo another's change.
    if (!puede_configurar_) return true;
    const QMap<QString, QString> ahora_ = ajustes_mostrados();
    // With nothing changed no transaction is opened, which matters because this runs each time a
    // field is left.
    if (ahora_ == leidos_) return true;
    try {
        Transaccion t(base_datos_empresa());
        for (auto i = ahora_.cbegin(); i != ahora_.cend(); ++i)
            if (i.value() != leidos_.value(i.key())) guarda_ajuste_remesa(i.key(), i.value());
        t.confirma();
        // Updated only after the commit. If the store fails, leidos_ keeps the old values, so the
        // same differences are found and tried again at the next call.
        leidos_ = ahora_;
    } catch (const ErrorTarnex& err) {
        muestra_error(err);
        return false;
    }
    return true;
}

void SepaHistorico::closeEvent(QCloseEvent* e) {
    guarda_ajustes();
    QWidget::closeEvent(e);
}

}  // namespace tarnex
