#include "documents/ventas/frmFacPeriodica.h"

#include "core/base/CatalogoDocumentos.h"
#include "core/base/ErrorTarnex.h"
#include "core/base/Mensajes.h"
#include "core/base/Reloj.h"
#include "core/data/ModBasedatos.h"
#include "core/text/Formato.h"
#include "core/widgets/CamposTexto.h"
#include "core/widgets/RegistroVentanas.h"
#include "documents/lineas/RejillaLineas.h"
#include "documents/servicio/ServicioDocumentos.h"
#include "documents/ventas/frmEmisionFPeriodica.h"
#include "ui_FichaVentas.h"
#include "ui_frmFacPeriodica.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFocusEvent>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QTabWidget>
#include <QToolButton>

namespace tarnex {

namespace {

using C = DefCampoVentas;
const DefCampoVentas kCamposPer[] = {
    {24, 24, "/", -1, C::Entero},             {0, 0, "Número:", -1, C::Entero},
    {1, 1, "Fecha:", -1},                     {3, 5, "Obra:", -1, C::Entero},
    {4, 4, "Cliente:", -1, C::Entero},        {5, 22, "Obser.:", -1},
    {11, 23, "Razón Social:", 0},             {12, 17, "Domicilio:", 0},
    {13, 16, "Cod. Postal:", 0},              {14, 14, "Población:", 0},
    {15, 13, "Provincia:", 0},                {16, 11, "Pais:", 0},
    {17, 8, "Tlf:", 0},                       {6, 3, "Representante:", 1, C::Entero},
    {7, 80, "Comisión:", 1, C::Decimal},      {8, 6, "Forma Pago:", 1, C::Entero},
    {9, 19, "F. Caducidad:", 2},              {10, 20, "Realizado por:", 2},
    {18, 7, "Notas:", 2},                     {19, 9, "Transportista:", 2},
    {25, 31, "Frecuencia", 3, C::Decimal},    {26, 32, "Pro. Factura", 3},
    {20, 26, "% Dto. P. Pago:", -2, C::Decimal}, {21, 15, "Gastos:", -2, C::Decimal},
    {22, 18, "Portes:", -2, C::Decimal | C::Ultimo}, {27, 25, "% Retención:", -2, C::Decimal},
    {90, 30, "Entrega a Cuenta:", -2, C::Decimal | C::Ultimo},
};

}  // namespace

frmFacPeriodica::frmFacPeriodica(QWidget* parent) : VentanaVentas(kCamposPer, parent) {
    setObjectName(QStringLiteral("frmFacPeriodica"));
}

frmFacPeriodica::~frmFacPeriodica() = default;

void frmFacPeriodica::crea_logica() {
    // Table names come from the kind: the window keeps the templates only.
    if (NombreDocumento != documentos::Periodicas)
        throw ErrorTarnex(errores::ArgumentoNoValido,
                          QStringLiteral("Tipo de documento no válido: %1").arg(NombreDocumento));
    logica_ = std::make_unique<FacturasPeriodicas>();
}

PerfilLineas frmFacPeriodica::perfil_lineas() const {
    // The invoice's grid and totals, so that a template totals as the invoice it issues; the levy
    // column is not kept, and no width setting of its own: the invoice's keys by meaning.
    PerfilLineas p = PerfilLineas::facturas_venta();
    p.tipo_documento = documentos::Periodicas;
    p.columnas[col::Residuo] = {QString(), 0, true, ColumnaLineas::Uso::Siempre, ColumnaLineas::Rotulo::Propio, -1};
    return p;
}

std::vector<BotonDocumento> frmFacPeriodica::botones_propios() {
    return {{"3", QStringLiteral("&Registrar Facturas"), 23, QStringLiteral("Registrar Facturas"),
             [this] { registrar_facturas(); }, false}};
}

// --- Layout -------------------------------------------------------------------------------------

void frmFacPeriodica::construye() {
    Ui::FichaVentas& f = construye_ficha();
    auto* propios = new QWidget(pagina_ficha());
    ui_ = std::make_unique<Ui::frmFacPeriodica>();
    ui_->setupUi(propios);
    chkActivo = ui_->chkActivo;
    CmdPeriocidad = ui_->CmdPeriocidad;
    FrmEstado = ui_->FrmEstado;
    btnSMS = ui_->btnSMS;
    f.capaTelefonoPropia->addWidget(btnSMS);
    // Nothing of the invoice's "Documento" field is kept by a template.
    f.bdCampo_23_->hide();
    f.etiCampo_2_->hide();
    pasa_pestanas(ui_->tabPropias);
    termina_ficha(propios, ui_->pieVentas);
    // Neither the levy column nor the retail price are kept on a template.
    gridArticulos->setColumnHidden(col::Residuo, true);
    gridArticulos->setColumnHidden(col::PVP, true);
    connect(CmdPeriocidad, qOverload<int>(&QComboBox::activated), this, [this] { enter_modificado_por_control(); });
    connect(chkActivo, &QCheckBox::clicked, this, [this] { enter_modificado_por_control(); });
    // The unit, frequency and next date follow the box whoever changes it.
    connect(chkActivo, &QCheckBox::toggled, FrmEstado, &QWidget::setEnabled);
    connect(btnSMS, &QToolButton::clicked, this, [this] { enviar_sms(); });
}

// --- State --------------------------------------------------------------------------------------

void frmFacPeriodica::limpia_propio() {
    CmdPeriocidad->setCurrentIndex(-1);
    chkActivo->setChecked(false);
    FrmEstado->setEnabled(false);
}

void frmFacPeriodica::habilita_propio(bool activo) {
    chkActivo->setEnabled(activo);
    CmdPeriocidad->setEnabled(activo);
}

void frmFacPeriodica::muestra_cabecera(const Documento& d) {
    const int unidad = d.periocidad;
    // The frequency and the next date are shown with the other fields of the table.
    CmdPeriocidad->setCurrentIndex(unidad >= 0 && unidad <= 2 ? unidad : -1);
    chkActivo->setChecked(d.activo);
    FrmEstado->setEnabled(chkActivo->isChecked());
}

void frmFacPeriodica::tras_mostrar_lineas(const Documento& /*d*/) {
    // What the grid holds now, read back as the save would store it; reference lines are shown
    // as stored: a template never expands a delivery note.
    lineas_mostradas_ = documento().lineas;
}

void frmFacPeriodica::alta_propia() {
    CmdPeriocidad->setCurrentIndex(periocidad::Meses);
    campo_de(Campo::Frecuencia)->setText(QStringLiteral("1"));
    // The first invoice goes out at the next run; the period counts from it.
    campo_de(Campo::FechaSiguiente)->setText(formatea(hoy()));
    chkActivo->setChecked(true);
    FrmEstado->setEnabled(true);
    lineas_mostradas_.clear();
}

// --- Save, delete -------------------------------------------------------------------------------

void frmFacPeriodica::completa_documento(Documento& d) const {
    d.periocidad = CmdPeriocidad->currentIndex();
    d.activo = chkActivo->isChecked();
}

bool frmFacPeriodica::faltan_obligatorios(bool nuevo) {
    if (VentanaVentas::faltan_obligatorios(nuevo)) return true;
    // A period needs its unit: none would leave the template without a following date.
    if (chkActivo->isChecked() && CmdPeriocidad->currentIndex() < 0) {
        MsgBox(QStringLiteral("Periocidad:. Campo a rellenar obligatorio."), Botones::Aceptar, Icono::Informacion,
               windowTitle());
        tabFichero->setCurrentWidget(FrmEstado->parentWidget());
        CmdPeriocidad->setFocus();
        return true;
    }
    return false;
}

VentanaDocumento::Escritura frmFacPeriodica::escribe(bool nuevo, qint32 /*numero*/, bool avisos) {
    // A next date that reads as no date would keep the template out of every run unseen.
    const QString siguiente = campo_de(Campo::FechaSiguiente)->text().trimmed();
    if (!siguiente.isEmpty() && !es_fecha(siguiente)) {
        if (avisos) MsgBox(QStringLiteral("Fecha incorrecta."), Botones::Aceptar, Icono::Informacion, windowTitle());
        return Escritura::Rechazada;
    }
    Documento d = documento();
    const bool solo_cabecera = !nuevo && d.lineas == lineas_mostradas_;
    const ResultadoDocumento r = ServicioDocumentos::guarda(base_datos_empresa(), d, nuevo, solo_cabecera);
    switch (r.estado) {
        case ResultadoDocumento::Estado::Hecho: break;
        case ResultadoDocumento::Estado::NumeroExiste: return Escritura::NumeroTomado;
        case ResultadoDocumento::Estado::Rechazado:
            if (avisos && !r.texto.isEmpty()) MsgBox(r.texto, Botones::Aceptar, Icono::Informacion, windowTitle());
            return Escritura::Rechazada;
        default: return Escritura::Rechazada;
    }
    lineas_mostradas_ = d.lineas;
    return Escritura::Hecha;
}

// Serial numbers freed by deleted lines stay as they are: a template sells nothing.
void frmFacPeriodica::tras_escribir() { gridArticulos->lineas().olvida_series_liberadas(); }

bool frmFacPeriodica::escribe_baja(qint32 numero) {
    return ServicioDocumentos::elimina(base_datos_empresa(), *logica_->tipo().clase, numero).ok();
}

// --- Commands -----------------------------------------------------------------------------------

void frmFacPeriodica::registrar_facturas() {
    abre_ventana(QStringLiteral("frmEmisionFPeriodica"), {}, false);
}

void frmFacPeriodica::enviar_sms() {
    abre_ventana(QStringLiteral("frmUtiSMS"),
                 {{QStringLiteral("DestinatarioInicio"), campo_de(Campo::Telefono)->text()}}, false);
}

bool frmFacPeriodica::tecla_propia(QKeyEvent* e) {
    // No print button: Ctrl+I alone prints.
    if (logica_ && e->key() == Qt::Key_I && (e->modifiers() & ~Qt::KeypadModifier) == Qt::ControlModifier) {
        imprimir();
        return true;
    }
    return VentanaVentas::tecla_propia(e);
}

// --- Registration -------------------------------------------------------------------------------

void registra_ventanas_periodicas() {
    registra_ventana(QStringLiteral("frmFacPeriodica"), [] { return new frmFacPeriodica; });
    registra_ventana(QStringLiteral("frmEmisionFPeriodica"), [] { return new frmEmisionFPeriodica; });
}

}  // namespace tarnex
