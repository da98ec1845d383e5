/*
 * Runs the window that exports data as spreadsheets for ContaSol or A3, with programa_ choosing
 * the texts, the settings section and the exports on offer. The fields are loaded from the
 * settings on opening and saved on closing. An export first copies the fields into a DatosEnlace
 * on the interface thread, then builds its sheet in the background from that copy. exporta_en
 * writes the sheet to the chosen folder, unless the run is only for viewing, and hands it to the
 * grid. The flag en_marcha_ is shared by the two ways of starting a run, so one excludes the
 * other.
 */
#include "exchange/spreadsheet_link/VentanaEnlaceHojas.h"

#include "core/base/ErrorTarnex.h"
#include "core/base/EstadoPrograma.h"
#include "core/base/Mensajes.h"
#include "core/base/Reloj.h"
#include "core/config/Configuracion.h"
#include "core/data/BusquedasClave.h"
#include "core/data/ModBasedatos.h"
#include "core/data/TotalesDocumento.h"
#include "core/platform/ModBrowse.h"
#include "core/text/Formato.h"
#include "core/text/MensajesEstandar.h"
#include "core/widgets/ColoresFondo.h"
#include "core/widgets/EjecucionFondo.h"
#include "core/widgets/Impresora.h"
#include "ui/controls/RutinasMantenimiento.h"
#include "ui_VentanaEnlaceHojas.h"

#include "core/widgets/ModeloTabla.h"
#include <QCheckBox>
#include <QCloseEvent>
#include <QDir>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QProgressBar>
#include <QTabBar>
#include <QTableView>
#include <algorithm>

namespace tarnex {

// The sheet of the last export, on screen in the grid.
class ModeloHojaExportacion : public ModeloTabla {
public:
    using ModeloTabla::ModeloTabla;
    // The reset makes the view drop its old indexes, since both rows and columns may change. Call
    // it on the interface thread, as exporta_en does through en_interfaz.
    void pon(HojaExportacion h) {
        beginResetModel();
        hoja_ = std::move(h);
        endResetModel();
    }
    int rowCount(const QModelIndex& p = {}) const override {
        return p.isValid() ? 0 : static_cast<int>(hoja_.filas.size());
    }
    int columnCount(const QModelIndex& p = {}) const override { return p.isValid() ? 0 : static_cast<int>(hoja_.titulos.size()); }
    // A row may have fewer cells than there are titles; the columns it lacks show as empty text.
    QVariant data(const QModelIndex& i, int papel) const override {
        if (papel != Qt::DisplayRole || !i.isValid()) return {};
        const auto& fila = hoja_.filas[static_cast<std::size_t>(i.row())];
        return static_cast<std::size_t>(i.column()) < fila.size() ? fila[static_cast<std::size_t>(i.column())].visible()
                                                                   : QString();
    }
    // Row headers and the other roles are left to Qt, which numbers the rows from 1.
    QVariant headerData(int s, Qt::Orientation o, int papel) const override {
        if (papel == Qt::DisplayRole && o == Qt::Horizontal && s < hoja_.titulos.size()) return hoja_.titulos[s];
        return QAbstractTableModel::headerData(s, o, papel);
    }

private:
    HojaExportacion hoja_;
};

namespace {

// One stored setting. Its position in kAjustes is also the index of its field in campos_, so the
// two must keep the same order.
struct Ajuste {
    const char* clave;
    const char* defecto;  // nullptr: the program folder
};
// Fields 0 to 10.
constexpr Ajuste kAjustes[11] = {{"Directorio", nullptr},     {"Clientes", "430"},      {"Proveedores", "400"},
                                 {"IVA Repercutido", "477"},  {"IVA Soportado", "472"}, {"Recargo", "475"},
                                 {"Nivel", "8"},              {"Ventas", "70000001"},   {"Compras", "60000001"},
                                 {"Tesoreria", "57000001"},   {"Retencion", "47510001"}};

// Window heights with the grid in view and without it.
constexpr int kAltoConRejilla = 585;
// A lower bound only: the constructor takes the layout's minimum height when that is larger.
constexpr int kAltoSinRejilla = 448;

}  // namespace

// Builds the one form for both programs and then hides or wires what differs. The fields must be
// in campos_ before the filters are installed and carga_cuentas runs, as both go through that
// array.
VentanaEnlaceHojas::VentanaEnlaceHojas(ProgramaEnlace programa, QWidget* parent)
    : QWidget(parent), ui(new Ui::VentanaEnlaceHojas), programa_(programa) {
    ui->setupUi(this);
    const bool a3 = programa_ == ProgramaEnlace::A3;
    QLineEdit* c[15] = {ui->bdCampo0,  ui->bdCampo1,  ui->bdCampo2,  ui->bdCampo3,  ui->bdCampo4,
                        ui->bdCampo5,  ui->bdCampo6,  ui->bdCampo7,  ui->bdCampo8,  ui->bdCampo9,
                        ui->bdCampo10, ui->bdCampo11, ui->bdCampo12, ui->bdCampo13, ui->bdCampo14};
    // Fields 0 to 10 hold the stored settings; 11 and 12 hold sales invoice numbers, 13 and 14
    // purchase invoice numbers.
    std::copy(std::begin(c), std::end(c), campos_);
    setObjectName(a3 ? QStringLiteral("frm_a3") : QStringLiteral("frm_Contasol"));
    setWindowTitle(a3 ? QStringLiteral("Enlace A3") : QStringLiteral("Enlace Contasol"));
    ui->SSTab1->setTabText(1, a3 ? QStringLiteral("Configuración") : QStringLiteral(" Configuracion"));

    // The export boxes of each program, in their run order.
    const QStringList cajas = a3 ? QStringList{QStringLiteral("Listado Ventas"), QStringLiteral("Listado Compras")}
                                 : QStringList{QStringLiteral("Clientes"), QStringLiteral("Proveedores"),
                                               QStringLiteral("Apuntes"), QStringLiteral("Maestros"),
                                               QStringLiteral("I.V.A. Soportado"), QStringLiteral("I.V.A. Repercudito")};
    for (int i = 0; i < cajas.size(); ++i) {
        // Two boxes to a row: the fifth, i = 4, goes to row 2, column 0.
        auto* b = new QCheckBox(cajas[i], ui->fraOpciones);
        b->setObjectName(QStringLiteral("Opciones%1").arg(i));
        ui->capaOpciones->addWidget(b, i / 2, i % 2);
        // The position in opciones_ must match the one in pasos_de, because CmdGenerar_Click pairs
        // box and export by index.
        opciones_.push_back(b);
        // Only A3 has range frames to show or hide, and Opciones_Click reads just the first two
        // boxes.
        if (a3) connect(b, &QCheckBox::clicked, this, &VentanaEnlaceHojas::Opciones_Click);
    }
    ui->fraVentas->setVisible(false);
    ui->fraCompras->setVisible(false);
    ui->FrmAviso->setVisible(false);
    ui->gridExcel->setVisible(false);
    // The per-export buttons lie out of view: "&Generar" runs the exports.
    ui->FrmFichero->setVisible(false);
    ui->FrmListados->setVisible(false);
    if (a3) {
        ui->FrmFichero->setTitle(QStringLiteral("Ficheros contasol para ejejmplos"));
        ui->chkCodigoAlternativo->setVisible(false);
        ui->chkCodigoAlternativo->setEnabled(false);
    }
    modelo_ = new ModeloHojaExportacion(this);
    ui->gridExcel->setModel(modelo_);
    // The grid takes what room the window has: showing it never makes the window taller.
    ui->gridExcel->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Ignored);

    connect(ui->CmdGenerar, &QPushButton::clicked, this, &VentanaEnlaceHojas::CmdGenerar_Click);
    connect(ui->cmdExit, &QPushButton::clicked, this, &VentanaEnlaceHojas::cmdExit_Click);
    connect(ui->cmdAceptar, &QPushButton::clicked, this, &VentanaEnlaceHojas::cmdAceptar_Click);
    connect(ui->btnAbrir0, &QPushButton::clicked, this, &VentanaEnlaceHojas::btnAbrir_Click);
    connect(ui->CmdGenerarCliente, &QPushButton::clicked, this, &VentanaEnlaceHojas::CmdGenerarCliente_Click);
    connect(ui->CmdGenerarProveedores, &QPushButton::clicked, this, &VentanaEnlaceHojas::CmdGenerarProveedores_Click);
    connect(ui->cmdGenerarMaestros, &QPushButton::clicked, this, &VentanaEnlaceHojas::cmdGenerarMaestros_Click);
    connect(ui->CmdGenerarEfeaCobrar, &QPushButton::clicked, this, &VentanaEnlaceHojas::CmdGenerarEfeaCobrar_Click);
    connect(ui->CmdGenerarEfeaPagar, &QPushButton::clicked, this, &VentanaEnlaceHojas::CmdGenerarEfeaPagar_Click);
    connect(ui->CmdGenerarFacturasEmitidas, &QPushButton::clicked, this,
            &VentanaEnlaceHojas::CmdGenerarFacturasEmitidas_Click);
    connect(ui->CmdGenerarIVARepercutido, &QPushButton::clicked, this,
            &VentanaEnlaceHojas::CmdGenerarIVARepercutido_Click);
    connect(ui->CmdGenerarIVASoportado, &QPushButton::clicked, this, &VentanaEnlaceHojas::CmdGenerarIVASoportado_Click);
    // A3 gives every field the data colour once it is left.
    if (a3)
        for (QLineEdit* campo : campos_) campo->installEventFilter(this);
    // The buttons are found by object name, so renaming one in the form breaks its link here. The
    // index is captured by value because i changes with each turn of the loop.
    for (int i = 11; i <= 14; ++i) {
        connect(findChild<QPushButton*>(QStringLiteral("btnBuscar%1").arg(i)), &QPushButton::clicked, this,
                [this, i] { btnBuscar_Click(i); });
    }
    // A double click may land on a tab or on the rest of the tab widget, so both are watched.
    if (!a3) {
        ui->etiCampo0->installEventFilter(this);
        ui->SSTab1->tabBar()->installEventFilter(this);
        ui->SSTab1->installEventFilter(this);
    }

    // Parts of the form have just been hidden. Activating the layout brings minimumSizeHint up to
    // date before the height without the grid is taken from it.
    layout()->activate();
    alto_sin_rejilla_ = std::max(kAltoSinRejilla, minimumSizeHint().height());
    resize(width(), alto_sin_rejilla_);
    carga_cuentas();
}

VentanaEnlaceHojas::~VentanaEnlaceHojas() {
}

// Fills the dates, the settings and, for ContaSol, the alternative code box. Each step runs
// through paso_carga, which decides whether a failure ends the loading.
void VentanaEnlaceHojas::carga_cuentas() {
    const bool a3 = programa_ == ProgramaEnlace::A3;
    const QString seccion = a3 ? QStringLiteral("a3") : QStringLiteral("ContaSol");
    // ContaSol passes over a step that fails and goes on with the next.
    auto paso_carga = [a3](const std::function<void()>& f) {
        try {
            f();
        } catch (const std::exception&) {
            // In A3 the error goes on up through the constructor, so the window is not made.
            if (a3) throw;
        }
    };
    // The company's file, opened when nothing has opened it yet.
    paso_carga([] { base_datos_empresa(); });
    ver_rejilla_ = false;
    // The dates are not among the stored settings: the range starts as today to today.
    paso_carga([this] {
        ui->txtFechaInicio->setDate(hoy());
        ui->txtFechaFin->setDate(hoy());
    });
    for (int i = 0; i <= 10; ++i)
        paso_carga([&, i] {
            // An empty setting counts as missing. A field cleared by the user therefore comes back
            // with its default, such as "430" for Clientes, the next time the window is opened.
            const QString v = GetSetting(seccion, QString::fromLatin1(kAjustes[i].clave));
            campos_[i]->setText(!v.isEmpty() ? v
                                : kAjustes[i].defecto ? QString::fromLatin1(kAjustes[i].defecto)
                                                      : QDir::toNativeSeparators(estado().CarpetaPrograma));
        });
    if (!a3)
        paso_carga([&] {
            // Anything but "1", a missing setting included, leaves the box unchecked.
            ui->chkCodigoAlternativo->setChecked(GetSetting(seccion, QStringLiteral("chkCodigoAlternativo")) ==
                                                 QLatin1String("1"));
        });
}

// Saves the fields that have an entry in kAjustes, under the keys carga_cuentas reads. The table
// has eleven entries, so SubcuentaRetenciones must not pass 10. Dates and invoice ranges are not
// kept.
void VentanaEnlaceHojas::guarda_cuentas() {
    const QString seccion = programa_ == ProgramaEnlace::A3 ? QStringLiteral("a3") : QStringLiteral("ContaSol");
    for (int i = 0; i <= DatosEnlace::SubcuentaRetenciones; ++i)
        SaveSetting(seccion, QString::fromLatin1(kAjustes[i].clave), campos_[i]->text());
    if (programa_ == ProgramaEnlace::ContaSol)
        SaveSetting(seccion, QStringLiteral("chkCodigoAlternativo"),
                    ui->chkCodigoAlternativo->isChecked() ? QStringLiteral("1") : QStringLiteral("0"));
}

void VentanaEnlaceHojas::closeEvent(QCloseEvent* evento) {
    try {
        // A failed save is reported but does not hold the window open.
        guarda_cuentas();
    } catch (const std::exception& e) {
        muestra_error(e);
    }
    evento->accept();
}

// Gives nullptr for an index outside the fields, so the caller must check.
QLineEdit* VentanaEnlaceHojas::campo(int indice) const {
    return indice >= 0 && indice < DatosEnlace::Campos ? campos_[indice] : nullptr;
}

// Looks the label up by object name at each call; the result is nullptr when the form has none
// with that number.
QLabel* VentanaEnlaceHojas::etiqueta_nombre(int indice) const {
    return findChild<QLabel*>(QStringLiteral("etiNombre%1").arg(indice));
}

// The valid range depends on the program: index 2 is a box in ContaSol and nullptr in A3, which
// has two.
QCheckBox* VentanaEnlaceHojas::opcion(int indice) const {
    return indice >= 0 && static_cast<std::size_t>(indice) < opciones_.size() ? opciones_[static_cast<std::size_t>(indice)]
                                                                              : nullptr;
}

// Takes a copy of all the exports need from the window. It reads widgets, so it must run on the
// interface thread, before the background work starts.
DatosEnlace VentanaEnlaceHojas::datos() const {
    DatosEnlace d;
    d.programa = programa_;
    for (int i = 0; i < DatosEnlace::Campos; ++i) d.campo[i] = campos_[i]->text();
    d.inicio = ui->txtFechaInicio->date();
    d.fin = ui->txtFechaFin->date();
    // A3 hides this box, so its state is ignored there.
    d.codigo_alternativo = programa_ == ProgramaEnlace::ContaSol && ui->chkCodigoAlternativo->isChecked();
    return d;
}

QString VentanaEnlaceHojas::calSubcu(const QString& prefijo, const QString& codigo) const {
    // The tarnex:: prefix is needed to reach the free function: the bare name would find this
    // member. The level is read from its field at each call, so an unsaved edit counts at once.
    return tarnex::calSubcu(prefijo, codigo, campos_[DatosEnlace::NivelSubcuenta]->text());
}

// Catches clicks on widgets that have no signal for them, and the moment an A3 field is left. The
// clicks are consumed by returning true; the loss of focus is passed on, so the field still
// handles it.
bool VentanaEnlaceHojas::eventFilter(QObject* objeto, QEvent* evento) {
    if (objeto == ui->etiCampo0 && evento->type() == QEvent::MouseButtonPress) {
        etiCampo_Click(0);
        return true;
    }
    if ((objeto == ui->SSTab1 || objeto == ui->SSTab1->tabBar()) && evento->type() == QEvent::MouseButtonDblClick) {
        SSTab1_DblClick();
        return true;
    }
    if (evento->type() == QEvent::FocusOut && programa_ == ProgramaEnlace::A3)
        for (int i = 0; i <= 14; ++i)
            if (objeto == campos_[i]) {
                pon_fondo(campos_[i], QPalette::Base, color_rgb(estado().ColorDatos));
                // Only the invoice range fields have a label to refresh.
                if (i >= 11) sale_rango(i);
            }
    return QWidget::eventFilter(objeto, evento);
}

// Switches ContaSol between writing files and only viewing. While ver_rejilla_ is true, the
// exports fill the grid and write no file.
void VentanaEnlaceHojas::etiCampo_Click(int indice) {
    if (indice != 0 || programa_ != ProgramaEnlace::ContaSol) return;
    ver_rejilla_ = !ver_rejilla_;
    ui->gridExcel->setVisible(ver_rejilla_);
    // The 137 is the difference between the two heights, 585 - 448. With a base of 448 the window
    // grows to 585; with a base of 500 it grows to 637.
    resize(width(), ver_rejilla_ ? std::max(kAltoConRejilla, alto_sin_rejilla_ + 137) : alto_sin_rejilla_);
}

// Shows or hides the grid without touching ver_rejilla_, so whether files are written does not
// change. The height is put back in case the change of visibility altered it.
void VentanaEnlaceHojas::SSTab1_DblClick() {
    const int alto = height();
    ui->gridExcel->setVisible(!ui->gridExcel->isVisible());
    resize(width(), alto);
}

// Relies on box 0 being sales and box 1 purchases, the order of the A3 list in the constructor.
void VentanaEnlaceHojas::Opciones_Click() {
    ui->fraVentas->setVisible(opciones_[0]->isChecked());
    ui->fraCompras->setVisible(opciones_[1]->isChecked());
}

// Rewrites the label beside an invoice number with the invoice's date, total and customer or
// supplier. The three look-ups have a try block each, so one that fails leaves its own part empty
// and the others still show.
void VentanaEnlaceHojas::sale_rango(int indice) {
    const bool venta = indice <= 12;
    const QString tipo = venta ? QStringLiteral("Facturas de Venta") : QStringLiteral("Facturas de Compra");
    const QString cabecera = QStringLiteral("Cabecera ") + tipo;
    const QString texto = campos_[indice]->text();
    QString fecha, total, parte;
    // Each look-up that fails is passed over.
    try {
        // The conversion of the text is inside the try as well, so a failure there does not leave
        // the event filter.
        fecha = descripcion_codigo(cabecera, a_largo(texto), QStringLiteral("Fecha"));
    } catch (const std::exception&) {
        // The date is left empty.
    }
    try {
        total = total_documento(a_largo(texto), tipo, QString(), QStringLiteral("Total"), true);
    } catch (const std::exception&) {
        // The total is left empty.
    }
    try {
        // Two look-ups in a row: the invoice gives the code of its customer or supplier, and that
        // code gives the name. If the first fails, the second is not tried.
        const qint32 codigo =
            a_largo(descripcion_codigo(cabecera, a_largo(texto), venta ? QStringLiteral("Cliente") : QStringLiteral("Proveedor")));
        parte = descripcion_codigo(venta ? QStringLiteral("Clientes") : QStringLiteral("Proveedores"), codigo,
                                   QStringLiteral("Razon Social"), true, true);
    } catch (const std::exception&) {
        // The part is left empty.
    }
    // Set even when nothing was found, so the data of an earlier number does not stay on screen.
    etiqueta_nombre(indice)->setText(QStringLiteral("Fecha: ") + fecha + QStringLiteral(" Total: ") + total +
                                     (venta ? QStringLiteral(" Cliente: ") : QStringLiteral(" Proveedor: ")) + parte);
}

// Indexes 11 and 12 search the sales invoices, 13 and 14 the purchase invoices, the same split as
// in sale_rango.
void VentanaEnlaceHojas::btnBuscar_Click(int indice) {
    const QString tabla =
        indice <= 12 ? QStringLiteral("Cabecera Facturas de Venta") : QStringLiteral("Cabecera Facturas de Compra");
    buscar_codigo(campos_[indice], etiqueta_nombre(indice), tabla, QStringLiteral("Numero"), QStringLiteral("Fecha"), false,
                  QString());
}

void VentanaEnlaceHojas::btnAbrir_Click() {
    const QString c = buscar_carpeta(campos_[DatosEnlace::Carpeta]->text(), this,
                                     QStringLiteral("Seleccione una carpeta:"));
    // An empty answer leaves the folder as it was.
    if (!c.isEmpty()) campos_[DatosEnlace::Carpeta]->setText(QDir::toNativeSeparators(c));
}

void VentanaEnlaceHojas::cmdExit_Click() {
    close();
}

void VentanaEnlaceHojas::cmdAceptar_Click() {
    ui->FrmAviso->setVisible(false);
}

// Touches widgets, so the background run must call it through en_interfaz.
void VentanaEnlaceHojas::paso(int valor, const QString& mensaje) {
    ui->lblMensaje->setText(mensaje);
    ui->Progreso->setValue(valor);
}

// Leaves the frame open with its button in view, so the user can read the result; cmdAceptar_Click
// then hides it.
void VentanaEnlaceHojas::termina_proceso() {
    ui->lblMensaje->setText(QStringLiteral("Proceso terminado"));
    ui->Progreso->setVisible(false);
    ui->cmdAceptar->setVisible(true);
}

namespace {

// One export of "&Generar": what the frame says while it runs, its file and its sheet.
struct PasoHoja {
    const char* mensaje;
    // A reference, not a copy: the name must live as long as the static tables in pasos_de.
    const QString& fichero;
    // A plain function pointer takes only the DatosEnlace, so exports with a further argument need
    // the small wrappers below. An empty result means there is no sheet to write.
    std::optional<HojaExportacion> (*hoja)(const DatosEnlace&);
};

// In hoja_libro_iva true stands for I.V.A. repercutido and false for soportado; in hoja_listado
// true stands for sales and false for purchases.
std::optional<HojaExportacion> iva_soportado(const DatosEnlace& d) { return hoja_libro_iva(d, false); }
std::optional<HojaExportacion> iva_repercutido(const DatosEnlace& d) { return hoja_libro_iva(d, true); }
std::optional<HojaExportacion> listado_ventas(const DatosEnlace& d) { return hoja_listado(d, true); }
std::optional<HojaExportacion> listado_compras(const DatosEnlace& d) { return hoja_listado(d, false); }

// The export boxes of each program, in their run order.
const std::vector<PasoHoja>& pasos_de(ProgramaEnlace programa) {
    // Built once, on first use. The order must be that of the boxes made in the constructor: six
    // here, two for A3.
    static const std::vector<PasoHoja> contasol{
        {"Generando Clientes...", ficheros_enlace::Clientes, hoja_clientes},
        {"Generando Proveedores...", ficheros_enlace::Proveedores, hoja_proveedores},
        {"Generando Apuntes...", ficheros_enlace::Apuntes, hoja_apuntes},
        {"Generando Maestros...", ficheros_enlace::Maestros, hoja_maestros},
        {"Generando IVA Soportado...", ficheros_enlace::IvaSoportado, iva_soportado},
        {"Generando IVA Repercutido...", ficheros_enlace::IvaRepercutido, iva_repercutido}};
    static const std::vector<PasoHoja> a3{{"Listado Ventas...", ficheros_enlace::Ventas, listado_ventas},
                                          {"Listado Compras...", ficheros_enlace::Compras, listado_compras}};
    return programa == ProgramaEnlace::A3 ? a3 : contasol;
}

}  // namespace

// Runs the checked exports one after another in a single background run. exporta_en reports the
// failures it catches itself, so the loop goes on to the next export; what escapes it ends the run
// and is shown at the end.
void VentanaEnlaceHojas::CmdGenerar_Click() {
    // A click during a run does nothing. exporta tests the same flag.
    if (en_marcha_) return;
    en_marcha_ = true;
    const bool a3 = programa_ == ProgramaEnlace::A3;
    const std::vector<PasoHoja>& pasos = pasos_de(programa_);
    ui->Progreso->reset();
    // ContaSol has six steps on a range of 7, so its bar stands at 6 of 7 when the last one
    // starts.
    ui->Progreso->setRange(0, a3 ? 2 : 7);
    ui->Progreso->setVisible(true);
    ui->cmdAceptar->setVisible(false);
    ui->FrmAviso->setVisible(true);
    // What the exports take from the window is read here; the run goes off the interface, the
    // frame's bar and label moved at each export, «Cancelar» (or Escape) taken between two.
    const DatosEnlace d = datos();
    const QString carpeta = campos_[DatosEnlace::Carpeta]->text();
    // Read once, so a change of view during the run does not affect it.
    const bool escribe = !(programa_ == ProgramaEnlace::ContaSol && ver_rejilla_);
    std::vector<bool> elegidas;
    // The boxes are read here so that the background code does not touch them. There must be at
    // least as many boxes as steps.
    for (std::size_t i = 0; i < pasos.size(); ++i) elegidas.push_back(opciones_[i]->isChecked());
    const auto total = static_cast<int>(std::count(elegidas.begin(), elegidas.end(), true));
    int hechas = 0;
    bool completo = true;
    OpcionesEjecucion o;
    o.barra = ui->Progreso;
    // The bar is moved by paso, so the runner must leave it alone.
    o.mueve_barra = false;
    o.texto = QStringLiteral("Generando los ficheros del enlace ...");
    try {
        completo = ejecuta_en_fondo(
            this,
            [&](Avance& a) {
                a.fija_total(static_cast<qint64>(pasos.size()));
                for (std::size_t i = 0; i < pasos.size(); ++i) {
                    // A stop is taken here, before the next export. exporta_en gets no Avance in
                    // this run, so a file being written is not cut between rows.
                    if (a.para()) return;
                    const PasoHoja& p = pasos[i];
                    const QString mensaje = QString::fromUtf8(p.mensaje);
                    a.fija_texto(mensaje);
                    // Called for unchecked exports too, so the bar keeps to the step number. The
                    // lambda holds references to locals of this turn, so it relies on en_interfaz
                    // finishing the call before it returns.
                    en_interfaz([&] { paso(static_cast<int>(i) + 1, mensaje); });
                    if (elegidas[i]) {
                        exporta_en(carpeta, escribe, p.fichero, [&] { return p.hoja(d); });
                        ++hechas;
                    }
                    a.avanza();
                }
            },
            o);
    } catch (const std::exception& e) {
        muestra_error(e);
    }
    // Must come before the test below, as it sets the label to "Proceso terminado", which a
    // cancelled run then replaces.
    termina_proceso();
    if (!completo) {
        ui->lblMensaje->setText(QStringLiteral("Proceso cancelado"));
        // With three boxes checked and a stop after the first export, this reads "Generados 1 de 3
        // ficheros."
        MsgBox(mensaje_cancelado(QStringLiteral("Generados %1 de %2 ficheros.").arg(hechas).arg(total)),
               Botones::Aceptar, Icono::Informacion, windowTitle());
    }
    // Cleared after the notice, so a click arriving while it is shown starts no run.
    en_marcha_ = false;
}

// Runs a single export: the reading first, then the writing, with a stop possible in both. `hace`
// is called in the background, so it must work from the DatosEnlace it is given and leave the
// widgets alone.
void VentanaEnlaceHojas::exporta(const QString& fichero,
                                 const std::function<std::optional<HojaExportacion>(const DatosEnlace&)>& hace) {
    if (en_marcha_) return;
    en_marcha_ = true;
    const DatosEnlace d = datos();
    const QString carpeta = campos_[DatosEnlace::Carpeta]->text();
    // The same rule as in CmdGenerar_Click: ContaSol with the viewing mode on writes no file.
    const bool escribe = !(programa_ == ProgramaEnlace::ContaSol && ver_rejilla_);
    OpcionesEjecucion o;
    o.texto = QStringLiteral("Leyendo los datos ...");
    // The reading only reads: a stop interrupts its query at once.
    o.lectura = true;
    bool completo = true;
    try {
        completo = ejecuta_en_fondo(this, [&](Avance& a) {
            std::optional<HojaExportacion> hoja;
            try {
                hoja = hace(d);
            } catch (...) {
                // A query cut short by the stop comes out as an ordinary error. Turning it into
                // ProcesoCancelado lets the run end as cancelled and not with an error message.
                if (a.cancelada()) throw ProcesoCancelado{};
                throw;
            }
            // A stop asked for as the reading ended is taken here, before any file is begun.
            if (a.para()) return;
            a.fija_texto(QStringLiteral("Escribiendo ") + fichero + QStringLiteral(" ..."));
            // The sheet can be moved out because exporta_en calls this function once. With the
            // Avance, the writer reports each row and can stop between rows.
            exporta_en(carpeta, escribe, fichero, [&] { return std::move(hoja); }, &a);
        }, o);
    } catch (const std::exception& e) {
        muestra_error(e);
    }
    if (!completo)
        MsgBox(mensaje_cancelado(QStringLiteral("No se ha generado el fichero ") + fichero + QLatin1Char('.')),
               Botones::Aceptar, Icono::Informacion, windowTitle());
    en_marcha_ = false;
}

// Builds one sheet, writes it if asked and shows it in the grid. It returns normally after the
// failures it reports, so the caller cannot tell them from success.
void VentanaEnlaceHojas::exporta_en(const QString& carpeta, bool escribe, const QString& fichero,
                                    const std::function<std::optional<HojaExportacion>()>& hace, Avance* avance) {
    // Each export reports its own failure; a "&Generar" run goes on with the next one. The grid
    // is given its sheet on the interface thread, whichever thread ran the export.
    const auto muestra = [this](HojaExportacion h) { en_interfaz([&] { modelo_->pon(std::move(h)); }); };
    std::optional<HojaExportacion> hoja;
    try {
        hoja = hace();
    } catch (const std::exception& e) {
        // The grid keeps the sheet it had, since there is no new one to show.
        muestra_error(e);
        return;
    }
    if (!hoja) {
        // A sheet with no titles has no columns, so the grid is emptied and no file is written.
        muestra(HojaExportacion());
        return;
    }
    // Copied now because the sheet is moved into the grid before the notices are shown.
    const QStringList avisos = hoja->avisos;
    if (escribe) {
        try {
            escribe_hoja_xlsx(QDir(carpeta).filePath(fichero), *hoja, avance);
        } catch (const ErrorTarnex& e) {
            // The sheet was built even though the file failed, so it still goes to the grid. The
            // notices are skipped.
            MsgBox(QString::number(e.numero()) + QStringLiteral(" - ") + e.descripcion(), Botones::Aceptar, Icono::Ninguno);
            muestra(std::move(*hoja));
            return;
        }
    }
    muestra(std::move(*hoja));
    // Also reached when no file was asked for, so the notices appear in viewing mode too.
    if (!avisos.isEmpty())
        MsgBox(QStringLiteral("Estas facturas no caben enteras en el libro de I.V.A. \"%1\":\n").arg(fichero) +
                   avisos.join(QLatin1Char('\n')),
               Botones::Aceptar, Icono::Exclamacion);
}

// This handler and those that follow differ only in file name and sheet function; the run itself
// is in exporta.
void VentanaEnlaceHojas::CmdGenerarCliente_Click() {
    exporta(ficheros_enlace::Clientes, [](const DatosEnlace& d) { return hoja_clientes(d); });
}
void VentanaEnlaceHojas::CmdGenerarProveedores_Click() {
    exporta(ficheros_enlace::Proveedores, [](const DatosEnlace& d) { return hoja_proveedores(d); });
}
void VentanaEnlaceHojas::cmdGenerarMaestros_Click() {
    exporta(ficheros_enlace::Maestros, [](const DatosEnlace& d) { return hoja_maestros(d); });
}
// The flag is true for amounts to collect and false for those to pay. hoy() is read when the
// export runs, not when the button is linked.
void VentanaEnlaceHojas::CmdGenerarEfeaCobrar_Click() {
    exporta(ficheros_enlace::EfectosCobrar, [](const DatosEnlace& d) { return hoja_efectos(d, true, hoy()); });
}
void VentanaEnlaceHojas::CmdGenerarEfeaPagar_Click() {
    exporta(ficheros_enlace::EfectosPagar, [](const DatosEnlace& d) { return hoja_efectos(d, false, hoy()); });
}
// Writes the same file as the "Apuntes" step of CmdGenerar_Click, so each run replaces the other's
// result in the same folder.
void VentanaEnlaceHojas::CmdGenerarFacturasEmitidas_Click() {
    exporta(ficheros_enlace::Apuntes, [](const DatosEnlace& d) { return hoja_apuntes(d); });
}
void VentanaEnlaceHojas::CmdGenerarIVARepercutido_Click() {
    exporta(ficheros_enlace::IvaRepercutido, [](const DatosEnlace& d) { return hoja_libro_iva(d, true); });
}
void VentanaEnlaceHojas::CmdGenerarIVASoportado_Click() {
    exporta(ficheros_enlace::IvaSoportado, [](const DatosEnlace& d) { return hoja_libro_iva(d, false); });
}

// Only fixes the program; the base class does the rest.
frm_Contasol::frm_Contasol(QWidget* parent) : VentanaEnlaceHojas(ProgramaEnlace::ContaSol, parent) {}

// The base constructor has already set up the form, so the two buttons exist when they are linked
// here. Their handlers belong to this class and cannot be linked in the base.
frm_a3::frm_a3(QWidget* parent) : VentanaEnlaceHojas(ProgramaEnlace::A3, parent) {
    connect(ui->cmdListadosVentas, &QPushButton::clicked, this, &frm_a3::cmdListadosVentas_Click);
    connect(ui->cmdListadosCompra, &QPushButton::clicked, this, &frm_a3::cmdListadosCompra_Click);
}

// Builds the same sheet and file as the first A3 step of CmdGenerar_Click, but with a stop between
// rows.
void frm_a3::cmdListadosVentas_Click() {
    exporta(ficheros_enlace::Ventas, [](const DatosEnlace& d) { return hoja_listado(d, true); });
}
void frm_a3::cmdListadosCompra_Click() {
    exporta(ficheros_enlace::Compras, [](const DatosEnlace& d) { return hoja_listado(d, false); });
}

QString frm_a3::rellenarSub(const QString& prefijo, const QString& codigo) const {
    // Qualified for the same reason as in calSubcu, and with the level read from the same field.
    return tarnex::rellenarSub(prefijo, codigo, campos_[DatosEnlace::NivelSubcuenta]->text());
}

}  // namespace tarnex
