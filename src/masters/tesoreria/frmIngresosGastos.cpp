#include "masters/tesoreria/frmIngresosGastos.h"

#include "core/base/EstadoPrograma.h"
#include "core/base/Mensajes.h"
#include "core/base/Reloj.h"
#include "core/config/Configuracion.h"
#include "core/data/BusquedasClave.h"
#include "core/text/Formato.h"
#include "core/text/MensajesEstandar.h"
#include "core/widgets/CamposTexto.h"
#include "core/widgets/CompruebaCodigo.h"
#include "core/widgets/RegistroVentanas.h"
#include "core/widgets/RutinasVentanas.h"
#include "masters/common/ModeloListaMaestro.h"
#include "ui/controls/RutinasMantenimiento.h"
#include "ui_frmIngresosGastos.h"

#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QToolButton>
#include <QTreeWidget>

namespace tarnex {

namespace {

const QString Ingresos = QStringLiteral("Ingresos");
const QString Gastos = QStringLiteral("Gastos");

}  // namespace

EntidadMaestro entidad_ingresos_gastos(const QString& documento) {
    EntidadMaestro e;
    const bool ingreso = documento == Ingresos, gasto = documento == Gastos;
    const QString nombre = ingreso ? QStringLiteral("ingreso ") : gasto ? QStringLiteral("gasto ") : QString();
    const QString clave =
        ingreso ? QStringLiteral("Numero Ingreso") : gasto ? QStringLiteral("Numero Gasto") : QString();
    e.textos = {documento, nombre, QStringLiteral("del "), QStringLiteral("un "), QStringLiteral("el "),
                QStringLiteral("mostrado "), QStringLiteral("primer "), QStringLiteral("ultimo "),
                QStringLiteral("nuevo "), clave};
    e.mensaje_modificado =
        QStringLiteral("El ") + nombre + QStringLiteral("actual ha sufrido modificaciones. ¿Desea guardar los cambios?");
    e.ancho_codigo = 6;
    e.derecho_maestros = QStringLiteral("C91");
    e.derecho_anadir = QStringLiteral("C92");
    e.derecho_guardar = QStringLiteral("C93");
    e.derecho_eliminar = QStringLiteral("C94");
    e.prefijo_log = QStringLiteral("N. ");
    e.ninguno = QStringLiteral("ninguna ");
    e.imprime_como_documento = true;
    return e;
}

frmIngresosGastos::frmIngresosGastos(QWidget* parent)
    : VentanaCamposNumerados(entidad_ingresos_gastos(Ingresos), parent), ui(new Ui::frmIngresosGastos) {
    ui->setupUi(this);
    setObjectName(QStringLiteral("frmIngresosGastos"));
    connect(ui->btnBuscar0, &QToolButton::clicked, this, [this] {
        if (permiso(QStringLiteral("C91")))
            buscar_codigo(ui->bdCampo2, ui->etiNombre2, QStringLiteral("Obras"), QStringLiteral("Codigo"),
                          QStringLiteral("Nombre"), false, QStringLiteral("Nombre"));
    });
    connect(ui->btnBuscar3, &QToolButton::clicked, this, [this] {
        if (permiso(QStringLiteral("C91")))
            buscar_codigo(ui->bdCampo3, ui->etiNombre3, QStringLiteral("Cajas"), QStringLiteral("Codigo"),
                          QStringLiteral("Nombre"), false, QStringLiteral("Nombre"));
    });
}

frmIngresosGastos::~frmIngresosGastos() { delete ui; }

QLabel* frmIngresosGastos::nombre(int indice) const {
    return findChild<QLabel*>(QStringLiteral("etiNombre%1").arg(indice));
}

void frmIngresosGastos::setNombreDocumento(const QString& d) {
    if (cargada_) return;
    documento_ = d;
    carga_tipo();
}

void frmIngresosGastos::carga_tipo() {
    cargada_ = true;
    fija_entidad(entidad_ingresos_gastos(documento_));
    setWindowTitle(documento_);
    campos_decimales({1});
    prepara_campos(ui->capaVentana, nullptr, {0, 3}, false);
    ui->bdCampo7->setProperty("Tag", QStringLiteral("ULTIMO"));
    usa_lista_lateral(
        ui->lvLista, {QStringLiteral("Num."), QStringLiteral("Fecha"), QStringLiteral("Importe")},
        [](const QVariantMap& fila) {
            const int moneda = fila.value(QStringLiteral("Moneda")).toInt();
            return QStringList{formatea(fila.value(QStringLiteral("Fecha"))),
                               formatea(fila.value(QStringLiteral("Importe")), moneda)};
        },
        true);
    modelo_lateral()->alinea_derecha(2);
    ui->etiCampo1->setText(documento_);
    ui->etiCampo0->setText(entidad().campo_clave() + QLatin1Char(':'));
    ui->bdCampo0->setAccessibleName(ui->etiCampo0->text());
    carga();
}

void frmIngresosGastos::showEvent(QShowEvent* e) {
    if (!cargada_) {
        documento_ = Ingresos;
        carga_tipo();
    }
    VentanaCamposNumerados::showEvent(e);
}

int frmIngresosGastos::moneda_en_pantalla() const { return es_moneda_secundaria(ui->etiNombre1->text()) ? 1 : 2; }

void frmIngresosGastos::muestra_campos(const QVariantMap& fila) {
    mostrando_ = true;
    const QVariant importe = fila.value(QStringLiteral("Importe"));
    moneda_ = fila.value(QStringLiteral("Moneda")).toInt();
    pon_texto(0, formatea(fila.value(entidad().campo_clave())));
    pon_texto(4, formatea(fila.value(QStringLiteral("Fecha"))));
    ui->etiNombre1->setText(texto_moneda(moneda_));
    pon_texto(1, formatea(importe, moneda_));
    pon_texto(2, formatea(a_largo(formatea(fila.value(QStringLiteral("Obra"))))));
    ui->etiNombre2->setText(descripcion_codigo(QStringLiteral("Obras"), a_largo(texto(2)), QStringLiteral("Nombre"),
                                               false, true));
    pon_texto(3, formatea(a_largo(formatea(fila.value(QStringLiteral("Caja"))))));
    ui->etiNombre3->setText(descripcion_codigo(QStringLiteral("Cajas"), a_largo(texto(3)), QStringLiteral("Nombre"),
                                               false, true));
    pon_texto(5, formatea(fila.value(QStringLiteral("Causante"))));
    pon_texto(6, formatea(fila.value(QStringLiteral("Descripcion"))));
    pon_texto(7, formatea(fila.value(QStringLiteral("Observaciones"))));
    mostrando_ = false;
}

QVariantMap frmIngresosGastos::lee_campos() const {
    // A stored entry keeps its currency: its amount was never converted.
    const int moneda = creando() ? estado().MonedaPrincipal : moneda_;
    return {{entidad().campo_clave(), a_largo(texto(0))},
            {QStringLiteral("Fecha"), a_fecha(texto(4))},
            {QStringLiteral("Moneda"), moneda},
            {QStringLiteral("Importe"), a_simple(texto(1))},
            {QStringLiteral("Obra"), a_largo(texto(2))},
            {QStringLiteral("Caja"), a_largo(texto(3))},
            {QStringLiteral("Causante"), texto(5)},
            {QStringLiteral("Descripcion"), texto(6)},
            {QStringLiteral("Observaciones"), texto(7)}};
}

void frmIngresosGastos::valores_nuevos() {
    mostrando_ = true;
    ui->etiNombre1->setText(texto_moneda(estado().MonedaPrincipal));
    pon_texto(4, formatea(hoy()));
    mostrando_ = false;
    campo(0)->setFocus();
}

void frmIngresosGastos::limpia_todo() {
    VentanaCamposNumerados::limpia_todo();
    for (QLabel* l : {ui->etiNombre1, ui->etiNombre2, ui->etiNombre3}) l->clear();
}

void frmIngresosGastos::habilita_todo(bool activo) {
    VentanaCamposNumerados::habilita_todo(activo);
    for (QWidget* w : std::initializer_list<QWidget*>{ui->etiNombre1, ui->etiNombre2, ui->etiNombre3,
                                                      ui->btnBuscar0, ui->btnBuscar3})
        w->setEnabled(activo);
}

bool frmIngresosGastos::comprueba_obligatorios(bool) {
    if (creando() && campo_obligatorio(campo(0), etiqueta(0), windowTitle())) return false;
    return !campo_obligatorio(campo(4), etiqueta(4), windowTitle());
}

void frmIngresosGastos::sale_campo(int indice) {
    switch (indice) {
    case 1:
        if (!texto(1).isEmpty()) {
            mostrando_ = mostrando_ || !(creando() || modificado());
            pon_texto(1, formatea(a_simple(texto(1)), moneda_en_pantalla()));
            mostrando_ = false;
        }
        break;
    case 2:
        comprueba_codigo(linea(2), 2, ui->etiNombre2, QStringLiteral("Obras"), QStringLiteral("Nombre"), true);
        break;
    case 3:
        comprueba_codigo(linea(3), 3, ui->etiNombre3, QStringLiteral("Cajas"), QStringLiteral("Nombre"), true);
        break;
    case 4:
        comprueba_fecha(linea(4));
        break;
    default:
        break;
    }
}

bool frmIngresosGastos::tecla_propia(QKeyEvent* e) {
    QWidget* foco = focusWidget();
    if (e->key() == Qt::Key_F4) {
        if (foco == campo(2)) ui->btnBuscar0->click();
        else if (foco == campo(3)) ui->btnBuscar3->click();
        return false;
    }
    return VentanaCamposNumerados::tecla_propia(e);
}

}  // namespace tarnex
