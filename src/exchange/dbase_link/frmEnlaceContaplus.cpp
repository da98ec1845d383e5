#include "exchange/dbase_link/frmEnlaceContaplus.h"

#include "core/base/ErrorTarnex.h"
#include "core/base/EstadoPrograma.h"
#include "core/base/Mensajes.h"
#include "core/config/Configuracion.h"
#include "core/data/BusquedasClave.h"
#include "core/data/ModBasedatos.h"
#include "core/data/TotalesDocumento.h"
#include "core/platform/ModBrowse.h"
#include "core/text/Formato.h"
#include "core/text/MensajesEstandar.h"
#include "core/widgets/CamposTexto.h"
#include "core/widgets/ColoresFondo.h"
#include "core/widgets/CompruebaCodigo.h"
#include "core/widgets/EjecucionFondo.h"
#include "core/widgets/Impresora.h"
#include "core/widgets/RutinasVentanas.h"
#include "documents/totales/TotalesNombrados.h"
#include "exchange/dbase_link/ProcesoEnlace.h"
#include "documents/emision/SellosRecibos.h"
#include "ui/controls/RutinasMantenimiento.h"
#include "ui_frmEnlaceContaplus.h"

#include <QComboBox>
#include <QDir>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStatusBar>
#include <QTimer>
#include <QValidator>

namespace tarnex {

namespace {

const QString kSeccion = QStringLiteral("ContaPlus");
const QString kVentas = QStringLiteral("Facturas de Venta");
const QString kCompras = QStringLiteral("Facturas de Compra");
const QString kRecibos = QStringLiteral("Recibos de Clientes");
const QString kPagos = QStringLiteral("Pagos a Proveedores");

struct Ajuste {
    const char* clave;
    const char* defecto;   // nullptr: the link folder of the installation
};
// Fields 0 to 9.
constexpr Ajuste kAjustes[10] = {{"Directorio", nullptr}, {"Clientes", "430"},     {"Proveedores", "400"},
                                 {"IVA Repercutido", "477"}, {"IVA Soportado", "472"}, {"Recargo", "475"},
                                 {"Nivel", "7"},            {"Ventas", "7000001"}, {"Compras", "6000001"},
                                 {"Tesoreria", "5700001"}};

QString defecto(int i) {
    return kAjustes[i].defecto ? QString::fromLatin1(kAjustes[i].defecto)
                               : QDir::toNativeSeparators(carpeta_enlace_predeterminada());
}

// Fields 7 to 9 take at most `limite` characters once field 6 is left; a text that was longer
// already stays and may only get shorter.
class LimiteLongitud : public QValidator {
public:
    LimiteLongitud(QLineEdit* campo, int limite) : QValidator(campo), campo_(campo), limite_(limite) {}
    State validate(QString& texto, int&) const override {
        return texto.size() <= limite_ || texto.size() < campo_->text().size() ? Acceptable : Invalid;
    }

private:
    QLineEdit* campo_;
    int limite_;
};

// Table and columns of the search of each kind.
struct Busqueda {
    QString tabla, primera, segunda;
};
Busqueda busqueda_de(const QString& tipo) {
    if (tipo == kVentas || tipo == kCompras)
        return {QStringLiteral("Cabecera ") + tipo, QStringLiteral("Numero"), QStringLiteral("Fecha")};
    if (tipo == kRecibos) return {tipo, QStringLiteral("Numero Recibo"), QStringLiteral("Importe")};
    return {tipo, QStringLiteral("Numero Pago"), QStringLiteral("Importe")};
}

}  // namespace

frmEnlaceContaplus::frmEnlaceContaplus(QWidget* parent) : QWidget(parent), ui(new Ui::frmEnlaceContaplus), contabilidad_(false) {
    monta();
}

frmEnlaceContaplus::frmEnlaceContaplus(Contabilidad, QWidget* parent)
    : QWidget(parent), ui(new Ui::frmEnlaceContaplus), contabilidad_(true) {
    monta();
}

frmEnlaceContaplus::~frmEnlaceContaplus() {
}

void frmEnlaceContaplus::monta() {
    ui->setupUi(this);
    QLineEdit* c[Campos] = {ui->bdCampo0,  ui->bdCampo1,  ui->bdCampo2, ui->bdCampo3, ui->bdCampo4,
                            ui->bdCampo5,  ui->bdCampo6,  ui->bdCampo7, ui->bdCampo8, ui->bdCampo9,
                            ui->bdCampo10, ui->bdCampo11, ui->bdCampo12};
    for (int i = 0; i < Campos; ++i) {
        campos_[i] = c[i];
        c[i]->installEventFilter(this);
    }
    ui->comFichero->installEventFilter(this);
    ui->btnProcesar->installEventFilter(this);
    ui->btnSalir->installEventFilter(this);
    panel_ = new QLabel(this);
    panel_->setObjectName(QStringLiteral("PanelFichero1"));
    ui->PanelFichero->addWidget(panel_, 1);
    timerBuscar = new QTimer(this);
    timerBuscar->setObjectName(QStringLiteral("timerBuscar"));
    timerBuscar->setInterval(250);
    connect(timerBuscar, &QTimer::timeout, this,
            [this] { panel_->setText(QStringLiteral("  F4 Buscar ") + ui->comFichero->currentText()); });
    for (QPushButton* b : {ui->btnBuscar10, ui->btnBuscar11, ui->btnBuscar12, ui->btnAbrir0})
        b->setFocusPolicy(Qt::NoFocus);
    connect(ui->btnBuscar10, &QPushButton::clicked, this, [this] { btnBuscar_Click(Desde); });
    connect(ui->btnBuscar11, &QPushButton::clicked, this, [this] { btnBuscar_Click(Hasta); });
    connect(ui->btnBuscar12, &QPushButton::clicked, this, [this] { btnBuscar_Click(FormaPago); });
    connect(ui->btnAbrir0, &QPushButton::clicked, this, &frmEnlaceContaplus::btnAbrir_Click);
    connect(ui->btnProcesar, &QPushButton::clicked, this, &frmEnlaceContaplus::btnProcesar_Click);
    connect(ui->btnSalir, &QPushButton::clicked, this, &frmEnlaceContaplus::btnSalir_Click);
    QWidget* orden[] = {ui->comFichero, ui->bdCampo0, ui->bdCampo10, ui->bdCampo11, ui->bdCampo6,
                        ui->bdCampo1,   ui->bdCampo2, ui->bdCampo3,  ui->bdCampo4,  ui->bdCampo5,
                        ui->bdCampo7,   ui->bdCampo8, ui->bdCampo9,  ui->btnProcesar, ui->btnSalir,
                        ui->bdCampo12};
    for (std::size_t i = 1; i < std::size(orden); ++i) setTabOrder(orden[i - 1], orden[i]);
    setMouseTracking(true);

    if (contabilidad_) {
        setObjectName(QStringLiteral("frmEnlaceContabilidad"));
        setWindowTitle(QStringLiteral("Enlace Contable"));
        ui->btnAbrir0->setText(QStringLiteral("Examinar ..."));
        for (QWidget* w : std::initializer_list<QWidget*>{ui->etiCampo12, ui->bdCampo12, ui->btnBuscar12,
                                                          ui->etiNombre12, ui->PanelFichero}) {
            w->hide();
            w->setEnabled(false);
        }
    } else {
        connect(ui->comFichero, &QComboBox::currentIndexChanged, this, &frmEnlaceContaplus::comFichero_Click);
    }

    try {
        centra_formulario(this, true);
        cargada_ = true;
        base_datos_empresa();   // the company's file, opened when nothing has opened it yet
        carga_cuentas();
    } catch (const std::exception& e) {
        cargada_ = false;
        mensajes().puntero(Puntero::Normal);
        muestra_error(e);
    }
    mensajes().puntero(Puntero::Normal);
}

void frmEnlaceContaplus::carga_cuentas() {
    if (contabilidad_) {
        const EstadoPrograma& e = estado();
        auto pinta = [](QWidget* w, QPalette::ColorRole papel, qint32 color) {
            pon_fondo(w, papel, color_rgb(color), true);
        };
        pinta(this, QPalette::Window, e.ColorVentana);
        for (QGroupBox* g : {ui->fraDatos, ui->fraCuentas, ui->fraCarpeta, ui->fraSeleccion})
            pinta(g, QPalette::Window, e.ColorVentana);
        for (int i = 0; i <= Hasta; ++i) pinta(campos_[i], QPalette::Base, e.ColorDatos);
        pinta(ui->comFichero, QPalette::Base, e.ColorDatos);
        pinta(ui->comFichero, QPalette::Button, e.ColorDatos);
    }
    ui->comFichero->clear();
    ui->comFichero->addItems({kVentas, kCompras, kRecibos, kPagos});
    ui->comFichero->setCurrentIndex(0);
    comFichero_Click();
    for (int i = 0; i <= SubcuentaTesoreria; ++i) {
        const QString v = GetSetting(kSeccion, QString::fromLatin1(kAjustes[i].clave));
        campos_[i]->setText(v.isEmpty() ? defecto(i) : v);
    }
}

void frmEnlaceContaplus::guarda_cuentas() {
    for (int i = 0; i <= SubcuentaTesoreria; ++i)
        SaveSetting(kSeccion, QString::fromLatin1(kAjustes[i].clave), campos_[i]->text());
}

void frmEnlaceContaplus::limpia_panel_fichero() {
    panel_->clear();
}

QLineEdit* frmEnlaceContaplus::campo(int indice) const {
    return indice >= 0 && indice < Campos ? campos_[indice] : nullptr;
}

QLabel* frmEnlaceContaplus::etiqueta_nombre(int indice) const {
    switch (indice) {
        case 10: return ui->etiNombre10;
        case 11: return ui->etiNombre11;
        case 12: return ui->etiNombre12;
        default: return nullptr;
    }
}

QComboBox* frmEnlaceContaplus::tipos() const {
    return ui->comFichero;
}

QString frmEnlaceContaplus::texto_panel() const {
    return panel_->text();
}

int frmEnlaceContaplus::indice_de(const QObject* objeto) const {
    for (int i = 0; i < Campos; ++i)
        if (campos_[i] == objeto) return i;
    return -1;
}

void frmEnlaceContaplus::comFichero_Click() {
    const QString t = ui->comFichero->currentText();
    const bool fila = t == kRecibos || t == kPagos;
    for (QWidget* w : std::initializer_list<QWidget*>{ui->etiCampo12, ui->bdCampo12, ui->etiNombre12, ui->btnBuscar12})
        w->setVisible(fila);
}

void frmEnlaceContaplus::entra_campo(int indice) {
    selecciona_texto(campos_[indice]);
    if ((indice == Desde || indice == Hasta) && !contabilidad_) timerBuscar->start();
}

QString frmEnlaceContaplus::descripcion_numero(const QString& numero) const {
    const QString tipo = ui->comFichero->currentText();
    const qint32 n = a_largo(numero);
    if (tipo == kVentas || tipo == kCompras) {
        const bool venta = tipo == kVentas;
        const QString cabecera = QStringLiteral("Cabecera ") + tipo;
        const QString codigo = descripcion_codigo(cabecera, n, venta ? QStringLiteral("Cliente") : QStringLiteral("Proveedor"));
        return QStringLiteral("Fecha: ") + descripcion_codigo(cabecera, n, QStringLiteral("Fecha")) +
               QStringLiteral(" Total: ") + total_documento(n, tipo, QString(), QStringLiteral("Total"), true) +
               (venta ? QStringLiteral(" Cliente: ") : QStringLiteral(" Proveedor: ")) +
               descripcion_codigo(venta ? QStringLiteral("Clientes") : QStringLiteral("Proveedores"), codigo,
                                  QStringLiteral("Razon Social"), true, true);
    }
    const bool recibo = tipo == kRecibos;
    const QString codigo = descripcion_codigo(tipo, n, recibo ? QStringLiteral("Cliente") : QStringLiteral("Proveedor"));
    QString importe = descripcion_codigo(tipo, n, QStringLiteral("Importe"));
    if (!importe.isEmpty()) importe = formatea(a_doble(importe), estado().MonedaPrincipal);
    return QStringLiteral("Vcto: ") + descripcion_codigo(tipo, n, QStringLiteral("Vencimiento")) +
           QStringLiteral(" Importe: ") + importe + (recibo ? QStringLiteral(" Cliente: ") : QStringLiteral(" Proveedor: ")) +
           descripcion_codigo(recibo ? QStringLiteral("Clientes") : QStringLiteral("Proveedores"), codigo,
                              QStringLiteral("Razon Social"), true, true);
}

void frmEnlaceContaplus::sale_campo(int indice) {
    try {
        if (indice == Nivel) {
            const QString t = campos_[Nivel]->text();
            if (!t.isEmpty()) {
                const int limite = static_cast<int>(a_doble(t));
                for (int i = SubcuentaVentas; i <= SubcuentaTesoreria; ++i) {
                    delete campos_[i]->validator();
                    if (limite > 0) {
                        if (campos_[i]->text().size() <= limite) campos_[i]->setMaxLength(limite);
                        else campos_[i]->setMaxLength(32767);
                        campos_[i]->setValidator(new LimiteLongitud(campos_[i], limite));
                    } else {
                        campos_[i]->setMaxLength(32767);
                    }
                }
            }
        } else if (indice == Desde || indice == Hasta) {
            const QString n = campos_[indice]->text();
            etiqueta_nombre(indice)->setText(n.isEmpty() ? QString() : descripcion_numero(n));
            if (!contabilidad_) {
                timerBuscar->stop();
                limpia_panel_fichero();
            }
        } else if (indice == FormaPago) {
            comprueba_codigo(campos_[FormaPago], FormaPago, ui->etiNombre12,
                             QStringLiteral("Formas de Pago"), QStringLiteral("Nombre"), true);
        }
    } catch (const std::exception&) {
        // A look-up that fails leaves the description as it is.
    }
}

void frmEnlaceContaplus::btnBuscar_Click(int indice) {
    Busqueda b = indice == FormaPago ? Busqueda{QStringLiteral("Formas de Pago"),
                                                QStringLiteral("Codigo"), QStringLiteral("Nombre")}
                                     : busqueda_de(ui->comFichero->currentText());
    if (indice != 12 && (b.tabla == kRecibos || b.tabla == kPagos)) {
        // The number column is the key as the company file names it.
        const QString clave = campo_clave_tabla(b.tabla);
        if (!clave.isEmpty()) b.primera = clave;
    }
    buscar_codigo(campos_[indice], etiqueta_nombre(indice), b.tabla, b.primera, b.segunda, false, QString());
}

void frmEnlaceContaplus::btnAbrir_Click() {
    const QString c =
        buscar_carpeta(campos_[Carpeta]->text(), this, QStringLiteral("Seleccione una carpeta:"));
    if (!c.isEmpty()) campos_[Carpeta]->setText(QDir::toNativeSeparators(c));
}

void frmEnlaceContaplus::btnSalir_Click() {
    close();
}

PeticionEnlace frmEnlaceContaplus::peticion() const {
    PeticionEnlace p;
    p.tipo = ui->comFichero->currentText();
    p.carpeta = campos_[Carpeta]->text();
    CuentasEnlace& c = p.cuentas;
    c.Clientes = campos_[CuentaClientes]->text();
    c.Proveedores = campos_[CuentaProveedores]->text();
    c.IvaRepercutido = campos_[IvaRepercutido]->text();
    c.IvaSoportado = campos_[IvaSoportado]->text();
    c.Recargo = campos_[Recargo]->text();
    c.Nivel = campos_[Nivel]->text();
    c.Ventas = campos_[SubcuentaVentas]->text();
    c.Compras = campos_[SubcuentaCompras]->text();
    c.Tesoreria = campos_[SubcuentaTesoreria]->text();
    p.desde = campos_[Desde]->text();
    p.hasta = campos_[Hasta]->text();
    if (!contabilidad_) p.forma_pago = campos_[FormaPago]->text();
    return p;
}

void frmEnlaceContaplus::btnProcesar_Click() {
    const QString titulo = windowTitle();
    if (campo_obligatorio(campos_[Desde], ui->etiCampo10, titulo)) return;
    if (campo_obligatorio(campos_[Hasta], ui->etiCampo11, titulo)) return;
    if (campos_[Carpeta]->text().trimmed().isEmpty()) {
        MsgBox(QStringLiteral("Carpeta de Enlace. Campo a rellenar obligatorio."), Botones::Aceptar, Icono::Informacion,
               titulo);
        campos_[Carpeta]->setFocus();
        return;
    }
    if (MsgBox(QStringLiteral("¿Confirma el inicio del proceso?"), Botones::SiNo, Icono::Pregunta, titulo) != Respuesta::Si)
        return;
    int traspasados = 0;
    bool completo = true;
    try {
        guarda_cuentas();
        // The run reads, writes and marks off the interface, under the panel's «Cancelar».
        const PeticionEnlace p = peticion();
        const VarianteEnlace v = contabilidad_ ? variante_contabilidad() : variante_contaplus();
        OpcionesEjecucion o;
        o.texto = QStringLiteral("Traspasando ") + p.tipo + QStringLiteral(" ...");
        o.escribe = true;
        completo = ejecuta_en_fondo(
            this,
            [&](Avance& a) { traspasados = exporta_enlace(p, v, [] { en_interfaz(aviso_sonoro); }, &a); }, o);
    } catch (const RecibosAlterados& r) {
        mensajes().puntero(Puntero::Normal);
        MsgBox(r.texto() + QStringLiteral("\nNo se ha traspasado ningún documento."), Botones::Aceptar,
               Icono::Exclamacion, titulo);
        return;
    } catch (const ErrorTarnex& e) {
        mensajes().puntero(Puntero::Normal);
        muestra_error(e);
        return;
    } catch (const std::exception& e) {
        mensajes().puntero(Puntero::Normal);
        muestra_error(e);
        return;
    }
    mensajes().puntero(Puntero::Normal);
    if (!completo) {
        MsgBox(mensaje_cancelado(QStringLiteral("No se ha traspasado ningún documento.")), Botones::Aceptar,
               Icono::Informacion, titulo);
        return;
    }
    MsgBox(QStringLiteral("Proceso teminado con éxito.\n") + QString::number(traspasados) + QStringLiteral("  ") +
               ui->comFichero->currentText() + QStringLiteral(" traspasados."),
           Botones::Aceptar, Icono::Informacion, titulo);
}

bool frmEnlaceContaplus::tecla_ventana(QKeyEvent* k) {
    const Qt::KeyboardModifiers m = k->modifiers() & ~Qt::KeypadModifier;
    if (k->key() == Qt::Key_S && m == Qt::ControlModifier) {
        btnSalir_Click();
        return true;
    }
    if (k->key() == Qt::Key_F4 && m == Qt::NoModifier) {
        const int i = indice_de(focusWidget());
        if (i == 10 || i == 11) btnBuscar_Click(i);
        return i == 10 || i == 11;
    }
    if ((k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) && !qobject_cast<QPushButton*>(focusWidget())) {
        tecla_intro_tabulador(13);
        return true;
    }
    if (k->key() == Qt::Key_Escape) return true;
    return false;
}

bool frmEnlaceContaplus::eventFilter(QObject* objeto, QEvent* evento) {
    const int i = indice_de(objeto);
    switch (evento->type()) {
        case QEvent::KeyPress: {
            auto* k = static_cast<QKeyEvent*>(evento);
            if (tecla_ventana(k)) return true;
            if (i >= 1 && i <= 11) {
                const int codigo = codigo_tecla(k);
                if (codigo >= 0 && tecla_entera(codigo) == 0) return true;
            }
            break;
        }
        case QEvent::FocusIn:
            if (i >= 0) entra_campo(i);
            break;
        case QEvent::FocusOut:
            if (i >= 0) sale_campo(i);
            break;
        default:
            break;
    }
    return QWidget::eventFilter(objeto, evento);
}

void frmEnlaceContaplus::mouseMoveEvent(QMouseEvent* evento) {
    limpia_panel_fichero();
    QWidget::mouseMoveEvent(evento);
}

void frmEnlaceContaplus::showEvent(QShowEvent* evento) {
    QWidget::showEvent(evento);
    // A window whose load failed goes at once, once.
    if (!cargada_ && !mostrada_) QTimer::singleShot(0, this, &QWidget::close);
    mostrada_ = true;
}

void frmEnlaceContaplus::changeEvent(QEvent* evento) {
    QWidget::changeEvent(evento);
    if (evento->type() == QEvent::ActivationChange && isActiveWindow() && CreandoAlta > 0) {
        // Back from a quick creation: the field that asked for it again.
        QLineEdit* c = campo(CreandoAlta);
        CreandoAlta = 0;
        if (c) c->setFocus();
    }
}

frmEnlaceContabilidad::frmEnlaceContabilidad(QWidget* parent) : frmEnlaceContaplus(Contabilidad{}, parent) {}

}  // namespace tarnex
