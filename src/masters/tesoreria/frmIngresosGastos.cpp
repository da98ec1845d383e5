/*
 * Drives one entry window over either of two tables, `Ingresos` or `Gastos`, the table being fixed
 * once by the document name. That name reaches `carga_tipo` through the property or, failing that,
 * through the first show, and `cargada_` stops a second load. From then on the base window passes
 * rows to `muestra_campos` and takes them back from `lee_campos`, while `sale_campo` tidies or
 * checks a box as the user leaves it. `moneda_` carries the stored currency from the row shown to
 * the row saved, and `mostrando_` is raised while code, not the user, fills the boxes.
 */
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

// Builds the wording and rights for one document name. "Gastos" gives the noun "gasto ", the key
// column "Numero Gasto" and the question "El gasto actual ha sufrido modificaciones...". The noun
// keeps its trailing space because the phrases are joined as they stand. With another name the
// noun and the key column stay empty.
EntidadMaestro entidad_ingresos_gastos(const QString& documento) {
    EntidadMaestro e;
    const bool ingreso = documento == Ingresos, gasto = documento == Gastos;
    const QString nombre = ingreso ? QStringLiteral("ingreso ") : gasto ? QStringLiteral("gasto ") : QString();
    const QString clave =
        ingreso ? QStringLiteral("Numero Ingreso") : gasto ? QStringLiteral("Numero Gasto") : QString();
    // The texts are filled by position, so a new one must go in the place the entity declares for
    // it.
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

// The base needs an entity at construction, so it starts with that of `Ingresos`; `carga_tipo`
// replaces it once the real document name is known.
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

frmIngresosGastos::~frmIngresosGastos() = default;

// Finds the label by its object name, so renaming `etiNombre...` in the form breaks it at run
// time, not at build. An index with no such label gives null.
QLabel* frmIngresosGastos::nombre(int indice) const {
    return findChild<QLabel*>(QStringLiteral("etiNombre%1").arg(indice));
}

// Setting the name loads the window at once. After that first load a new name is ignored, so one
// window never changes table.
void frmIngresosGastos::setNombreDocumento(const QString& d) {
    if (cargada_) return;
    documento_ = d;
    carga_tipo();
}

// The order matters: the entity goes in before `campo_clave()` is read for the caption, and
// `carga()` comes last, when boxes and side list are ready.
void frmIngresosGastos::carga_tipo() {
    cargada_ = true;
    fija_entidad(entidad_ingresos_gastos(documento_));
    setWindowTitle(documento_);
    campos_decimales({Campo::Importe});
    prepara_campos(ui->capaVentana, nullptr, {Campo::Numero, Campo::Caja}, false);
    ui->bdCampo7->setProperty("Tag", QStringLiteral("ULTIMO"));
    // The function gives two texts for three headings, date and amount, as the number is not its
    // concern. Each amount is formatted in the currency of its own row, since one list can mix
    // them.
    usa_lista_lateral(
        ui->lvLista, {QStringLiteral("Num."), QStringLiteral("Fecha"), QStringLiteral("Importe")},
        [](const QVariantMap& fila) {
            const int moneda = fila.value(QStringLiteral("Moneda")).toInt();
            return QStringList{formatea(fila.value(QStringLiteral("Fecha"))),
                               formatea(fila.value(QStringLiteral("Importe")), moneda)};
        },
        true);
    modelo_lateral()->alinea_derecha(2);
    ajusta_lista_lateral({QStringLiteral("Fecha"), QStringLiteral("Importe")});
    ordena_lista_lateral();
    ui->etiCampo1->setText(documento_);
    ui->etiCampo0->setText(entidad().campo_clave() + QLatin1Char(':'));
    ui->bdCampo0->setAccessibleName(ui->etiCampo0->text());
    carga();
}

// A window shown with no document name falls back to income. This must precede the base handler,
// so that it finds the window already loaded.
void frmIngresosGastos::showEvent(QShowEvent* e) {
    if (!cargada_) {
        documento_ = Ingresos;
        carga_tipo();
    }
    VentanaCamposNumerados::showEvent(e);
}

// Reads the currency back from the label, which both a stored entry and a new one fill, so it
// holds in either state. The result is 1 for the secondary currency and 2 for the rest.
int frmIngresosGastos::moneda_en_pantalla() const { return es_moneda_secundaria(ui->etiNombre1->text()) ? 1 : 2; }

// `moneda_` must be set before the amount is formatted, and each code box before its label, which
// looks up the name from the text just written. Every path has to reach the end, or `mostrando_`
// would stay raised.
void frmIngresosGastos::muestra_campos(const QVariantMap& fila) {
    mostrando_ = true;
    const QVariant importe = fila.value(QStringLiteral("Importe"));
    moneda_ = fila.value(QStringLiteral("Moneda")).toInt();
    pon_texto(Campo::Numero, formatea(fila.value(entidad().campo_clave())));
    pon_texto(Campo::Fecha, formatea(fila.value(QStringLiteral("Fecha"))));
    ui->etiNombre1->setText(texto_moneda(moneda_));
    pon_texto(Campo::Importe, formatea(importe, moneda_));
    pon_texto(Campo::Obra, formatea(a_largo(formatea(fila.value(QStringLiteral("Obra"))))));
    ui->etiNombre2->setText(descripcion_codigo(QStringLiteral("Obras"), a_largo(texto(Campo::Obra)), QStringLiteral("Nombre"),
                                               false, true));
    pon_texto(Campo::Caja, formatea(a_largo(formatea(fila.value(QStringLiteral("Caja"))))));
    ui->etiNombre3->setText(descripcion_codigo(QStringLiteral("Cajas"), a_largo(texto(Campo::Caja)), QStringLiteral("Nombre"),
                                               false, true));
    pon_texto(Campo::Causante, formatea(fila.value(QStringLiteral("Causante"))));
    pon_texto(Campo::Descripcion, formatea(fila.value(QStringLiteral("Descripcion"))));
    pon_texto(Campo::Observaciones, formatea(fila.value(QStringLiteral("Observaciones"))));
    mostrando_ = false;
}

QVariantMap frmIngresosGastos::lee_campos() const {
    // A stored entry keeps its currency: its amount was never converted.
    const int moneda = creando() ? estado().MonedaPrincipal : moneda_;
    return {{entidad().campo_clave(), a_largo(texto(Campo::Numero))},
            {QStringLiteral("Fecha"), a_fecha(texto(Campo::Fecha))},
            {QStringLiteral("Moneda"), moneda},
            {QStringLiteral("Importe"), a_simple(texto(Campo::Importe))},
            {QStringLiteral("Obra"), a_largo(texto(Campo::Obra))},
            {QStringLiteral("Caja"), a_largo(texto(Campo::Caja))},
            {QStringLiteral("Causante"), texto(Campo::Causante)},
            {QStringLiteral("Descripcion"), texto(Campo::Descripcion)},
            {QStringLiteral("Observaciones"), texto(Campo::Observaciones)}};
}

// Shows the main currency, the same one `lee_campos` stores while an entry is being created.
void frmIngresosGastos::valores_nuevos() {
    mostrando_ = true;
    ui->etiNombre1->setText(texto_moneda(estado().MonedaPrincipal));
    pon_texto(Campo::Fecha, formatea(hoy()));
    mostrando_ = false;
    campo(Campo::Numero)->setFocus();
}

void frmIngresosGastos::limpia_todo() {
    VentanaCamposNumerados::limpia_todo();
    for (QLabel* l : {ui->etiNombre1, ui->etiNombre2, ui->etiNombre3}) l->clear();
}

// The search buttons are switched too, which also stops F4, as `click()` does nothing on a
// disabled button.
void frmIngresosGastos::habilita_todo(bool activo) {
    VentanaCamposNumerados::habilita_todo(activo);
    for (QWidget* w : std::initializer_list<QWidget*>{ui->etiNombre1, ui->etiNombre2, ui->etiNombre3,
                                                      ui->btnBuscar0, ui->btnBuscar3})
        w->setEnabled(activo);
}

// The number is required only while creating. `campo_obligatorio` returns true when the box fails,
// hence the negated result for the date.
bool frmIngresosGastos::comprueba_obligatorios(bool) {
    if (creando() && campo_obligatorio(campo(Campo::Numero), etiqueta(Campo::Numero), windowTitle())) return false;
    return !campo_obligatorio(campo(Campo::Fecha), etiqueta(Campo::Fecha), windowTitle());
}

void frmIngresosGastos::sale_campo(int indice) {
    switch (indice) {
    case Campo::Importe:
        if (!texto(Campo::Importe).isEmpty()) {
            // On a stored entry without changes the flag is raised, so rewriting the amount in its
            // display format is marked as the program's own write. While creating or after a
            // change it is left alone.
            mostrando_ = mostrando_ || !(creando() || modificado());
            pon_texto(Campo::Importe, formatea(a_simple(texto(Campo::Importe)), moneda_en_pantalla()));
            mostrando_ = false;
        }
        break;
    case Campo::Obra:
        comprueba_codigo(linea(Campo::Obra), Campo::Obra, ui->etiNombre2, QStringLiteral("Obras"), QStringLiteral("Nombre"), true);
        break;
    case Campo::Caja:
        comprueba_codigo(linea(Campo::Caja), Campo::Caja, ui->etiNombre3, QStringLiteral("Cajas"), QStringLiteral("Nombre"), true);
        break;
    case Campo::Fecha:
        comprueba_fecha(linea(Campo::Fecha));
        break;
    default:
        break;
    }
}

// F4 stops here even when the focus is on another box; the other keys go on to the base.
bool frmIngresosGastos::tecla_propia(QKeyEvent* e) {
    QWidget* foco = focusWidget();
    if (e->key() == Qt::Key_F4) {
        if (foco == campo(Campo::Obra)) ui->btnBuscar0->click();
        else if (foco == campo(Campo::Caja)) ui->btnBuscar3->click();
        return false;
    }
    return VentanaCamposNumerados::tecla_propia(e);
}

}  // namespace tarnex
