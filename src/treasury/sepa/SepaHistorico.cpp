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

#include <QCheckBox>
#include <QCloseEvent>
#include <QDateEdit>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QTabWidget>
#include <QTableWidget>
#include <QVBoxLayout>

namespace tarnex {
namespace {

const QString Iban = QStringLiteral("ibanRemesaRecibos");
const QString Entidad = QStringLiteral("EntidadRemesaRecibos");
const QString Sucursal = QStringLiteral("SucursalRemesaRecibos");
const QString DC = QStringLiteral("DCRemesaRecibos");
const QString Cuenta = QStringLiteral("CuentaRemesaRecibos");
const QString Codigo = QStringLiteral("CodigoComercialAcreedor");
const QString ChkId = QStringLiteral("chkIdentificadorAcreedor");
const QString Id = QStringLiteral("IdentificadorAcreedor");
const QString Bic = QStringLiteral("RellenarBic");

QLineEdit* texto(const char* nombre, int largo, const QString& etiqueta) {
    auto* e = new QLineEdit;
    e->setObjectName(QString::fromLatin1(nombre));
    e->setMaxLength(largo);
    e->setAccessibleName(etiqueta);
    return e;
}

QDateEdit* fecha(const char* nombre, const QDate& d, const QString& etiqueta) {
    auto* f = new QDateEdit(d);
    f->setObjectName(QString::fromLatin1(nombre));
    f->setCalendarPopup(true);
    f->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
    f->setAccessibleName(etiqueta);
    return f;
}

QPushButton* boton(const char* nombre, const QString& texto) {
    auto* b = new QPushButton(texto);
    b->setObjectName(QString::fromLatin1(nombre));
    return b;
}

}  // namespace

SepaHistorico::SepaHistorico(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("SepaHistorico"));
    setWindowTitle(QStringLiteral("Historicos Sepa"));
    setAttribute(Qt::WA_DeleteOnClose, false);
    setMinimumSize(760, 520);

    txtFechaInicio = fecha("txtFechaInicio", hoy(), QStringLiteral("Fecha Inicial"));
    txtFechaFin = fecha("txtFechaFin", hoy(), QStringLiteral("Fecha Final"));
    auto* nueva = boton("btnNuevaRemesa", QStringLiteral("Nueva Remesa"));
    connect(nueva, &QPushButton::clicked, this, [this] { btnNuevaRemesa_Click(); });
    auto* arriba = new QHBoxLayout;
    arriba->addWidget(new QLabel(QStringLiteral("Fecha Inicial")));
    arriba->addWidget(txtFechaInicio);
    arriba->addWidget(new QLabel(QStringLiteral("Fecha Final")));
    arriba->addWidget(txtFechaFin);
    arriba->addStretch();
    arriba->addWidget(nueva);

    gridListados = new QTableWidget;
    gridListados->setObjectName(QStringLiteral("gridListados"));
    gridListados->setEditTriggers(QAbstractItemView::NoEditTriggers);
    gridListados->setSelectionBehavior(QAbstractItemView::SelectRows);
    gridListados->verticalHeader()->hide();
    connect(gridListados, &QTableWidget::cellDoubleClicked, this, [this] { gridListados_DblClick(); });

    auto* config = new QWidget;
    auto* fc = new QFormLayout(config);
    auto* digitos = new QRegularExpressionValidator(QRegularExpression(QStringLiteral("\\d*")), this);
    txtIban = texto("txtIban", 4, QStringLiteral("IBAN:"));
    txtEntidad = texto("txtEntidad", 4, QStringLiteral("Entidad"));
    txtSucursal = texto("txtSucursal", 4, QStringLiteral("Sucursal"));
    txtDC = texto("txtDC", 2, QStringLiteral("DC"));
    txtCuenta = texto("txtCuenta", 10, QStringLiteral("Cuenta"));
    auto* banco = new QGroupBox(QStringLiteral("&Datos Bancarios"));
    auto* hb = new QHBoxLayout(banco);
    for (QLineEdit* e : {txtIban, txtEntidad, txtSucursal, txtDC, txtCuenta}) {
        if (e != txtIban) e->setValidator(digitos);
        hb->addWidget(new QLabel(e->accessibleName()));
        hb->addWidget(e);
    }
    acepta_iban_completo({txtIban, txtEntidad, txtSucursal, txtDC, txtCuenta}, QStringLiteral("IBAN"));
    auto* iban = boton("cmdCalculoIban", QStringLiteral("Calcular IBAN"));
    connect(iban, &QPushButton::clicked, this, [this] { cmdCalculoIban_Click(); });
    hb->addWidget(iban);
    fc->addRow(banco);
    txtCodigoComercialAcreedor = texto("txtCodigoComercialAcreedor", 3, QStringLiteral("Codigo Comercial Acreedor:"));
    txtNombreAcreedor = texto("txtNombreAcreedor", 70, QStringLiteral("Nombre Acreedor:"));
    txtNombreAcreedor->setEnabled(false);
    txtIdentificadorAcreedor = texto("txtIdentificadorAcreedor", 70, QStringLiteral("Identificador del Acreedor:"));
    chkIdentificadorAcreedor = new QCheckBox(QStringLiteral("Identificador Personalizado"));
    chkIdentificadorAcreedor->setObjectName(ChkId);
    connect(chkIdentificadorAcreedor, &QCheckBox::clicked, this, [this] { chkIdentificadorAcreedor_Click(); });
    chk_RellenarBic = new QCheckBox(QStringLiteral("Rellenar Bic con X"));
    chk_RellenarBic->setObjectName(QStringLiteral("chk_RellenarBic"));
    fc->addRow(QStringLiteral("Codigo Comercial Acreedor:"), txtCodigoComercialAcreedor);
    fc->addRow(QStringLiteral("Nombre Acreedor:"), txtNombreAcreedor);
    fc->addRow(chkIdentificadorAcreedor);
    fc->addRow(QStringLiteral("Identificador del Acreedor:"), txtIdentificadorAcreedor);
    fc->addRow(chk_RellenarBic);

    SSTab1 = new QTabWidget;
    SSTab1->setObjectName(QStringLiteral("SSTab1"));
    SSTab1->addTab(gridListados, QStringLiteral("Remesas"));
    SSTab1->addTab(config, QStringLiteral("Configuración"));

    auto* imprimir = boton("cmdImprimir", QStringLiteral("Imprimir"));
    connect(imprimir, &QPushButton::clicked, this, [this] { cmdImprimir_Click(); });
    auto* excel = boton("cmdExcel", QStringLiteral("Excel"));
    connect(excel, &QPushButton::clicked, this, [this] { cmdExcel_Click(); });
    auto* actualizar = boton("btnActualizar", QStringLiteral("&Actualizar"));
    connect(actualizar, &QPushButton::clicked, this, [this] { Cargar_Consulta(); });
    auto* salir = boton("cmdSalir", QStringLiteral("Salir"));
    connect(salir, &QPushButton::clicked, this, &QWidget::close);
    auto* abajo = new QHBoxLayout;
    for (QPushButton* b : {imprimir, excel, actualizar}) abajo->addWidget(b);
    abajo->addStretch();
    abajo->addWidget(salir);

    auto* v = new QVBoxLayout(this);
    v->addLayout(arriba);
    v->addWidget(SSTab1, 1);
    v->addLayout(abajo);

    inicio_formulario();

    // Creditor settings; without the right the tab is shown read-only and nothing is written.
    puede_configurar_ = permiso_usuario(estado().UsuarioActual, QStringLiteral("C153"));
    try {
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
        puede_configurar_ = false;
    }
    txtNombreAcreedor->setText(SustituirCaracteres(estado().EmpRazonSocial.left(70), 0, {}, kParesNombres));
    txtIban->setText(leidos_.value(Iban));
    txtEntidad->setText(leidos_.value(Entidad));
    txtSucursal->setText(leidos_.value(Sucursal));
    txtDC->setText(leidos_.value(DC));
    txtCuenta->setText(leidos_.value(Cuenta));
    txtCodigoComercialAcreedor->setText(leidos_.value(Codigo));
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
    gridListados->clear();
    gridListados->setRowCount(0);
    gridListados->setColumnCount(5);
    gridListados->setHorizontalHeaderLabels({QStringLiteral("Remesa"), QStringLiteral("fecha"),
                                             QStringLiteral("Num Operaciones "), QStringLiteral("Titulo "),
                                             QStringLiteral("total")});
    const QList<int> anchos{1000, 1500, 2000, 3000, 1500};
    for (int i = 0; i < 5; ++i) gridListados->setColumnWidth(i, anchos[i] / 15);
    if (!inicializado) return;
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
    txtIban->setText(CalcularIBAN(txtEntidad->text() + txtSucursal->text() + txtDC->text() + txtCuenta->text(), *pais));
    if (!chkIdentificadorAcreedor->isChecked())
        txtIdentificadorAcreedor->setText(identificador_calculado(txtCodigoComercialAcreedor->text()));
    guarda_ajustes();
}

SepaHistoricoEmision& SepaHistorico::emision() {
    if (!emision_) emision_ = std::make_unique<SepaHistoricoEmision>(this);
    return *emision_;
}

void SepaHistorico::abre_remesa(qint32 numero) {
    // The builder reads the creditor settings: they are stored first, or it does not open.
    if (!guarda_ajustes()) return;
    SepaHistoricoEmision& e = emision();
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
    if (n == 0) return;
    abre_remesa(n);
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
    if (ahora_ == leidos_) return true;
    try {
        Transaccion t(base_datos_empresa());
        for (auto i = ahora_.cbegin(); i != ahora_.cend(); ++i)
            if (i.value() != leidos_.value(i.key())) guarda_ajuste_remesa(i.key(), i.value());
        t.confirma();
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
