/*
 * Shows one work report in numbered boxes, reads it back from them and lists the stored reports at
 * the side. muestra_campos turns a stored row into box texts and lee_campos turns the texts back
 * into a row under the same field names, so the two must change together. Leaving a box runs
 * sale_campo, which checks or reformats it and passes the change on: times to hours, hours and
 * price to amount. The amount is a label worked out from the boxes and is not part of the row.
 * moneda_ and empleado_anterior_ must follow the report on screen, since price formatting and the
 * employee's default price depend on them.
 */
#include "documents/partes/frmPartesTrabajo.h"

#include "core/base/EstadoPrograma.h"
#include "core/base/Reloj.h"
#include "core/config/Configuracion.h"
#include "core/data/BaseDatos.h"
#include "core/data/BusquedasClave.h"
#include "core/data/ModBasedatos.h"
#include "core/text/Formato.h"
#include "core/widgets/CamposTexto.h"
#include "core/widgets/CompruebaCodigo.h"
#include "documents/partes/LogicaPartes.h"
#include "ui/controls/RutinasMantenimiento.h"
#include "ui_frmPartesTrabajo.h"

#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QToolButton>
#include <QHeaderView>
#include <QTreeView>

namespace tarnex {

namespace {

// The box of each look-up, its table.
QString tabla_de(int indice) {
    // The job type is the default case, so an index outside the three look-up boxes would also get
    // its table. Callers pass just those three.
    switch (indice) {
    case caja_trabajo::Empleado: return QStringLiteral("Empleados");
    case caja_trabajo::Obra: return QStringLiteral("Obras");
    default: return QStringLiteral("Tipos de Trabajos");
    }
}

// Accepts a full date-time or a bare time: 30/12/1899 08:30 gives "08:30", and a value with no
// valid date-time is read as a time. Null gives an empty text, so a missing time does not show as
// 00:00.
QString hora(const QVariant& v) {
    if (v.isNull()) return QString();
    const QDateTime f = v.toDateTime();
    return (f.isValid() ? f.time() : v.toTime()).toString(QStringLiteral("HH:mm"));
}

QString nombre_de(const QString& tabla, const QVariant& codigo) {
    return descripcion_codigo(tabla, codigo, QStringLiteral("Nombre"), false, true);
}

}  // namespace

// The order matters: the form must exist before anything looks a widget up by name, and the boxes
// and the list are set up before carga runs.
frmPartesTrabajo::frmPartesTrabajo(QWidget* parent)
    : VentanaCamposNumerados(entidad_partes_trabajo(), parent), ui(new Ui::frmPartesTrabajo) {
    ui->setupUi(this);
    setObjectName(QStringLiteral("frmPartesTrabajo"));
    // Each button is found by its box index in the object name. Renaming one in the form would
    // make findChild return null here and in habilita_todo.
    for (int i : {caja_trabajo::Empleado, caja_trabajo::Obra, caja_trabajo::TipoTrabajo})
        connect(findChild<QToolButton*>(QStringLiteral("btnBuscar%1").arg(i)), &QToolButton::clicked, this, [this, i] {
            if (permiso(QStringLiteral("C51"))) busca(i);
        });
    campos_decimales({caja_trabajo::Horas, caja_trabajo::Precio});
    prepara_campos(ui->capaVentana, nullptr, {caja_trabajo::Numero, caja_trabajo::Empleado, caja_trabajo::TipoTrabajo}, false);
    campo(caja_trabajo::Documento)->setProperty("Tag", QStringLiteral("ULTIMO"));
    // For a dynamic property, setting an invalid QVariant removes it, so this box is left without
    // a Tag.
    campo(caja_trabajo::HoraFin)->setProperty("Tag", QVariant());
    // Every report in number order, the employee's name joined to its row, the work's looked up
    // for the rows shown; the date, employee and work columns sort by their stored values.
    usa_lista_lateral(ui->lvLista, {QStringLiteral("Nº"), QStringLiteral("Fecha"), QStringLiteral("Empleado"),
                                    QStringLiteral("Obra")},
                      [](const QVariantMap& fila) {
                          // The name arrives with the row from the join, so no query is needed per
                          // employee. A null name means the join found none, and the marker takes
                          // its place; otherwise code 7 named Ana shows as "7. Ana".
                          const QVariant empleado = fila.value(QStringLiteral("Empleado"));
                          const QVariant nombre = fila.value(QStringLiteral("NombreEmpleado"));
                          const QVariant obra = fila.value(QStringLiteral("Obra"));
                          return QStringList{
                              formatea(fila.value(QStringLiteral("Fecha"))),
                              formatea(empleado) + QStringLiteral(". ") +
                                  (nombre.isNull() ? marca_no_existe() : formatea(nombre)),
                              formatea(obra) + QStringLiteral(". ") +
                                  nombre_de(QStringLiteral("Obras"), a_largo(formatea(obra)))};
                      });
    ajusta_lista_lateral({QStringLiteral("Fecha"), QStringLiteral("Empleado"), QStringLiteral("Obra")},
                         QStringLiteral("Empleados"), QStringLiteral("Empleado"), QStringLiteral("Nombre"),
                         QStringLiteral("NombreEmpleado"));
    ordena_lista_lateral();
    // Integer division by 15 makes the sections 50, 66, 66 and 120 pixels wide, in the order of
    // the four headings.
    const int anchos[] = {750, 1000, 1000, 1800};
    for (int c = 0; c < 4; ++c) ui->lvLista->header()->resizeSection(c, anchos[c] / 15);
    carga();
}

// Defined here because the header only declares the form class, and unique_ptr needs the complete
// type to delete it.
frmPartesTrabajo::~frmPartesTrabajo() = default;

// Gives null when the form has no label with that index. Callers use the result unchecked, so each
// index passed needs its etiNombre label, the currency and the amount included.
QLabel* frmPartesTrabajo::nombre(int indice) const {
    return findChild<QLabel*>(QStringLiteral("etiNombre%1").arg(indice));
}

// The currency the report's price is in: a stored report keeps its own.
int frmPartesTrabajo::moneda() const { return creando() ? estado().MonedaPrincipal : moneda_; }

void frmPartesTrabajo::muestra_campos(const QVariantMap& fila) {
    // Stays true until the last line, so a return added in between would have to lower it first.
    mostrando_ = true;
    // Set before the price and the amount are written, because both are formatted in this currency
    // when a stored report is shown.
    moneda_ = fila.value(QStringLiteral("Moneda")).toInt();
    pon_texto(caja_trabajo::Numero, formatea(fila.value(QStringLiteral("Numero Parte"))));
    pon_texto(caja_trabajo::Fecha, formatea(fila.value(QStringLiteral("Fecha"))));
    nombre(caja_trabajo::NombreMoneda)->setText(texto_moneda(moneda_));
    // Indexed by distance from Empleado, so these names must keep the order of the box constants,
    // and the three constants must stay consecutive.
    const char* codigos[] = {"Empleado", "Obra", "Tipo de Trabajo"};
    for (int i = caja_trabajo::Empleado; i <= caja_trabajo::TipoTrabajo; ++i) {
        const QVariant v = fila.value(QString::fromUtf8(codigos[i - caja_trabajo::Empleado]));
        pon_texto(i, formatea(v));
        nombre(i)->setText(v.isNull() ? QString() : nombre_de(tabla_de(i), a_largo(formatea(v))));
    }
    pon_texto(caja_trabajo::HoraInicio, hora(fila.value(QStringLiteral("Hora Inicio"))));
    pon_texto(caja_trabajo::HoraFin, hora(fila.value(QStringLiteral("Hora Fin"))));
    pon_texto(caja_trabajo::Horas, formatea(fila.value(QStringLiteral("Horas"))));
    const QVariant precio = fila.value(QStringLiteral("Precio"));
    // A null price leaves the box empty, which keeps "no price" apart from a price of zero.
    pon_texto(caja_trabajo::Precio, precio.isNull() ? QString() : formatea(precio, moneda_));
    pon_texto(caja_trabajo::Descripcion, formatea(fila.value(QStringLiteral("Descripcion"))));
    pon_texto(caja_trabajo::Documento, formatea(fila.value(QStringLiteral("Documento"))));
    // Remembering the employee shown means that just passing through the box does not replace the
    // report's stored price with the employee's current one.
    empleado_anterior_ = texto(caja_trabajo::Empleado);
    calcula_importe();
    mostrando_ = false;
}

QVariantMap frmPartesTrabajo::lee_campos() const {
    // A time is stored as a date-time on 30/12/1899, the zero day of Access dates: "08:30" becomes
    // 30/12/1899 08:30. An empty or unreadable time is stored as 00:00, and so shows as "00:00"
    // when the report is read again.
    const auto momento = [&](int i) {
        const QTime t = QTime::fromString(texto(i), QStringLiteral("HH:mm"));
        return QVariant(QDateTime(QDate(1899, 12, 30), t.isValid() ? t : QTime(0, 0)));
    };
    return {{QStringLiteral("Numero Parte"), a_largo(texto(caja_trabajo::Numero))},
            {QStringLiteral("Fecha"), a_fecha(texto(caja_trabajo::Fecha))},
            {QStringLiteral("Moneda"), moneda()},
            {QStringLiteral("Empleado"), a_largo(texto(caja_trabajo::Empleado))},
            {QStringLiteral("Obra"), a_largo(texto(caja_trabajo::Obra))},
            {QStringLiteral("Tipo de Trabajo"), a_largo(texto(caja_trabajo::TipoTrabajo))},
            {QStringLiteral("Hora Inicio"), momento(caja_trabajo::HoraInicio)},
            {QStringLiteral("Hora Fin"), momento(caja_trabajo::HoraFin)},
            {QStringLiteral("Horas"), a_simple(texto(caja_trabajo::Horas))},
            {QStringLiteral("Precio"), a_simple(texto(caja_trabajo::Precio))},
            {QStringLiteral("Descripcion"), texto(caja_trabajo::Descripcion)},
            {QStringLiteral("Documento"), texto(caja_trabajo::Documento)}};
}

// Leaves the price empty. With no previous employee remembered, the first code entered counts as a
// change and brings its hourly price.
void frmPartesTrabajo::valores_nuevos() {
    mostrando_ = true;
    nombre(caja_trabajo::NombreMoneda)->setText(texto_moneda(estado().MonedaPrincipal));
    pon_texto(caja_trabajo::Fecha, formatea(hoy()));
    empleado_anterior_.clear();
    mostrando_ = false;
    campo(caja_trabajo::Numero)->setFocus();
}

void frmPartesTrabajo::limpia_todo() {
    VentanaCamposNumerados::limpia_todo();
    for (int i : {caja_trabajo::NombreMoneda, caja_trabajo::Empleado, caja_trabajo::Obra, caja_trabajo::TipoTrabajo, caja_trabajo::NombreImporte}) nombre(i)->clear();
}

void frmPartesTrabajo::habilita_todo(bool activo) {
    VentanaCamposNumerados::habilita_todo(activo);
    for (int i : {caja_trabajo::NombreMoneda, caja_trabajo::Empleado, caja_trabajo::Obra, caja_trabajo::TipoTrabajo, caja_trabajo::NombreImporte}) nombre(i)->setEnabled(activo);
    for (int i : {caja_trabajo::Empleado, caja_trabajo::Obra, caja_trabajo::TipoTrabajo}) findChild<QToolButton*>(QStringLiteral("btnBuscar%1").arg(i))->setEnabled(activo);
}

// campo_obligatorio answers true when the box lacks its value, hence the inverted result. The
// number is required only while creating, and if it is missing the date is not checked in the same
// pass.
bool frmPartesTrabajo::comprueba_obligatorios(bool) {
    if (creando() && campo_obligatorio(campo(caja_trabajo::Numero), etiqueta(caja_trabajo::Numero), windowTitle())) return false;
    return !campo_obligatorio(campo(caja_trabajo::Fecha), etiqueta(caja_trabajo::Fecha), windowTitle());
}

// Takes the table's first two fields as the code and the text to search, so it depends on the
// field order of the table definition and needs at least two fields.
QString frmPartesTrabajo::elige_codigo() {
    const DefTabla def = base_datos_empresa().definicion_tabla(entidad().tabla());
    return busca_en_tabla(entidad().tabla(), def.Campos.at(0).Nombre, def.Campos.at(1).Nombre, false, QString());
}

void frmPartesTrabajo::busca(int indice) {
    buscar_codigo(linea(indice), nombre(indice), tabla_de(indice), QStringLiteral("Codigo"), QStringLiteral("Nombre"),
                  true, QString());
}

// Checks or normalises the box just left, then recomputes what depends on it. Each recalculation
// reads box texts, so the reformatting has to come first.
void frmPartesTrabajo::sale_campo(int indice) {
    switch (indice) {
    case caja_trabajo::Fecha:
        comprueba_fecha(linea(caja_trabajo::Fecha));
        break;
    case caja_trabajo::Empleado:
        comprueba_codigo(linea(caja_trabajo::Empleado), caja_trabajo::Empleado, nombre(caja_trabajo::Empleado), tabla_de(caja_trabajo::Empleado), QStringLiteral("Nombre"), true);
        // The employee's hourly price, only when the employee changed: a typed price stays.
        if (texto(caja_trabajo::Empleado) != empleado_anterior_) {
            empleado_anterior_ = texto(caja_trabajo::Empleado);
            // Reads the hourly price from the employee's record. An employee without one empties
            // the box, so the previous employee's price does not linger.
            const QString precio = descripcion_codigo(QStringLiteral("Empleados"), a_largo(texto(caja_trabajo::Empleado)),
                                                      QStringLiteral("Precio Hora"), false, false);
            pon_texto(caja_trabajo::Precio, precio.isEmpty() ? QString() : formatea(a_simple(precio), moneda()));
        }
        calcula_importe();
        break;
    case caja_trabajo::Obra:
    case caja_trabajo::TipoTrabajo:
        comprueba_codigo(linea(indice), indice, nombre(indice), tabla_de(indice), QStringLiteral("Nombre"), true);
        break;
    case caja_trabajo::HoraInicio:
    case caja_trabajo::HoraFin:
        // Formats the time before calcula_horas reads it back from the box.
        formatea_hora(linea(indice), true);
        calcula_horas();
        break;
    case caja_trabajo::Horas:
        if (!texto(caja_trabajo::Horas).isEmpty()) pon_texto(caja_trabajo::Horas, formatea(a_simple(texto(caja_trabajo::Horas))));
        calcula_importe();
        break;
    case caja_trabajo::Precio:
        if (!texto(caja_trabajo::Precio).isEmpty()) pon_texto(caja_trabajo::Precio, formatea(a_simple(texto(caja_trabajo::Precio)), moneda()));
        calcula_importe();
        break;
    default:
        break;
    }
}

// A negative result means the times give no hours; the hours already in the box, perhaps typed by
// hand, then stay. Otherwise the computed hours replace them and the amount follows.
void frmPartesTrabajo::calcula_horas() {
    const double h = horas_entre(texto(caja_trabajo::HoraInicio), texto(caja_trabajo::HoraFin));
    if (h < 0) return;
    pon_texto(caja_trabajo::Horas, formatea(h, formato::Cantidades));
    calcula_importe();
}

void frmPartesTrabajo::calcula_importe() {
    nombre(caja_trabajo::NombreImporte)->setText(formatea(a_simple(texto(caja_trabajo::Precio)) * a_simple(texto(caja_trabajo::Horas)), moneda()));
}

// F4 searches only from a look-up box and when the window is not read-only. It returns false in
// every case and is not passed to the base window.
bool frmPartesTrabajo::tecla_propia(QKeyEvent* e) {
    QWidget* foco = focusWidget();
    if (e->key() == Qt::Key_F4) {
        for (int i : {caja_trabajo::Empleado, caja_trabajo::Obra, caja_trabajo::TipoTrabajo})
            if (foco == campo(i) && !solo_lectura()) busca(i);
        return false;
    }
    return VentanaCamposNumerados::tecla_propia(e);
}

// Without a file set in FicheroMDB the search goes ahead at once; with one, the result of
// muestra_solo_lectura decides.
bool frmPartesTrabajo::antes_de_buscar_codigo() {
    if (fichero_mdb_.isEmpty()) return true;
    return muestra_solo_lectura(fichero_mdb_);
}

}  // namespace tarnex
