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
    switch (indice) {
    case 2: return QStringLiteral("Empleados");
    case 3: return QStringLiteral("Obras");
    default: return QStringLiteral("Tipos de Trabajos");
    }
}

QString hora(const QVariant& v) {
    if (v.isNull()) return QString();
    const QDateTime f = v.toDateTime();
    return (f.isValid() ? f.time() : v.toTime()).toString(QStringLiteral("HH:mm"));
}

QString nombre_de(const QString& tabla, const QVariant& codigo) {
    return descripcion_codigo(tabla, codigo, QStringLiteral("Nombre"), false, true);
}

}  // namespace

frmPartesTrabajo::frmPartesTrabajo(QWidget* parent)
    : VentanaCamposNumerados(entidad_partes_trabajo(), parent), ui(new Ui::frmPartesTrabajo) {
    ui->setupUi(this);
    setObjectName(QStringLiteral("frmPartesTrabajo"));
    for (int i : {2, 3, 4})
        connect(findChild<QToolButton*>(QStringLiteral("btnBuscar%1").arg(i)), &QToolButton::clicked, this, [this, i] {
            if (permiso(QStringLiteral("C51"))) busca(i);
        });
    campos_decimales({5, 6});
    prepara_campos(ui->capaVentana, nullptr, {0, 2, 4}, false);
    ui->bdCampo8->setProperty("Tag", QStringLiteral("ULTIMO"));
    ui->bdCampo10->setProperty("Tag", QVariant());
    // Every report in number order, the employee's name joined to its row, the work's looked up
    // for the rows shown; the date, employee and work columns sort by their stored values.
    usa_lista_lateral(ui->lvLista, {QStringLiteral("Nº"), QStringLiteral("Fecha"), QStringLiteral("Empleado"),
                                    QStringLiteral("Obra")},
                      [](const QVariantMap& fila) {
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
    const int anchos[] = {750, 1000, 1000, 1800};
    for (int c = 0; c < 4; ++c) ui->lvLista->header()->resizeSection(c, anchos[c] / 15);
    carga();
}

frmPartesTrabajo::~frmPartesTrabajo() { delete ui; }

QLabel* frmPartesTrabajo::nombre(int indice) const {
    return findChild<QLabel*>(QStringLiteral("etiNombre%1").arg(indice));
}

// The currency the report's price is in: a stored report keeps its own.
int frmPartesTrabajo::moneda() const { return creando() ? estado().MonedaPrincipal : moneda_; }

void frmPartesTrabajo::muestra_campos(const QVariantMap& fila) {
    mostrando_ = true;
    moneda_ = fila.value(QStringLiteral("Moneda")).toInt();
    pon_texto(0, formatea(fila.value(QStringLiteral("Numero Parte"))));
    pon_texto(1, formatea(fila.value(QStringLiteral("Fecha"))));
    ui->etiNombre1->setText(texto_moneda(moneda_));
    const char* codigos[] = {"Empleado", "Obra", "Tipo de Trabajo"};
    for (int i = 2; i <= 4; ++i) {
        const QVariant v = fila.value(QString::fromUtf8(codigos[i - 2]));
        pon_texto(i, formatea(v));
        nombre(i)->setText(v.isNull() ? QString() : nombre_de(tabla_de(i), a_largo(formatea(v))));
    }
    pon_texto(9, hora(fila.value(QStringLiteral("Hora Inicio"))));
    pon_texto(10, hora(fila.value(QStringLiteral("Hora Fin"))));
    pon_texto(5, formatea(fila.value(QStringLiteral("Horas"))));
    const QVariant precio = fila.value(QStringLiteral("Precio"));
    pon_texto(6, precio.isNull() ? QString() : formatea(precio, moneda_));
    pon_texto(7, formatea(fila.value(QStringLiteral("Descripcion"))));
    pon_texto(8, formatea(fila.value(QStringLiteral("Documento"))));
    empleado_anterior_ = texto(2);
    calcula_importe();
    mostrando_ = false;
}

QVariantMap frmPartesTrabajo::lee_campos() const {
    const auto momento = [&](int i) {
        const QTime t = QTime::fromString(texto(i), QStringLiteral("HH:mm"));
        return QVariant(QDateTime(QDate(1899, 12, 30), t.isValid() ? t : QTime(0, 0)));
    };
    return {{QStringLiteral("Numero Parte"), a_largo(texto(0))},
            {QStringLiteral("Fecha"), a_fecha(texto(1))},
            {QStringLiteral("Moneda"), moneda()},
            {QStringLiteral("Empleado"), a_largo(texto(2))},
            {QStringLiteral("Obra"), a_largo(texto(3))},
            {QStringLiteral("Tipo de Trabajo"), a_largo(texto(4))},
            {QStringLiteral("Hora Inicio"), momento(9)},
            {QStringLiteral("Hora Fin"), momento(10)},
            {QStringLiteral("Horas"), a_simple(texto(5))},
            {QStringLiteral("Precio"), a_simple(texto(6))},
            {QStringLiteral("Descripcion"), texto(7)},
            {QStringLiteral("Documento"), texto(8)}};
}

void frmPartesTrabajo::valores_nuevos() {
    mostrando_ = true;
    ui->etiNombre1->setText(texto_moneda(estado().MonedaPrincipal));
    pon_texto(1, formatea(hoy()));
    empleado_anterior_.clear();
    mostrando_ = false;
    campo(0)->setFocus();
}

void frmPartesTrabajo::limpia_todo() {
    VentanaCamposNumerados::limpia_todo();
    for (int i : {1, 2, 3, 4, 6}) nombre(i)->clear();
}

void frmPartesTrabajo::habilita_todo(bool activo) {
    VentanaCamposNumerados::habilita_todo(activo);
    for (int i : {1, 2, 3, 4, 6}) nombre(i)->setEnabled(activo);
    for (int i : {2, 3, 4}) findChild<QToolButton*>(QStringLiteral("btnBuscar%1").arg(i))->setEnabled(activo);
}

bool frmPartesTrabajo::comprueba_obligatorios(bool) {
    if (creando() && campo_obligatorio(campo(0), etiqueta(0), windowTitle())) return false;
    return !campo_obligatorio(campo(1), etiqueta(1), windowTitle());
}

QString frmPartesTrabajo::elige_codigo() {
    const DefTabla def = base_datos_empresa().definicion_tabla(entidad().tabla());
    return busca_en_tabla(entidad().tabla(), def.Campos.at(0).Nombre, def.Campos.at(1).Nombre, false, QString());
}

void frmPartesTrabajo::busca(int indice) {
    buscar_codigo(linea(indice), nombre(indice), tabla_de(indice), QStringLiteral("Codigo"), QStringLiteral("Nombre"),
                  true, QString());
}

void frmPartesTrabajo::sale_campo(int indice) {
    switch (indice) {
    case 1:
        comprueba_fecha(linea(1));
        break;
    case 2:
        comprueba_codigo(linea(2), 2, nombre(2), tabla_de(2), QStringLiteral("Nombre"), true);
        // The employee's hourly price, only when the employee changed: a typed price stays.
        if (texto(2) != empleado_anterior_) {
            empleado_anterior_ = texto(2);
            const QString precio = descripcion_codigo(QStringLiteral("Empleados"), a_largo(texto(2)),
                                                      QStringLiteral("Precio Hora"), false, false);
            pon_texto(6, precio.isEmpty() ? QString() : formatea(a_simple(precio), moneda()));
        }
        calcula_importe();
        break;
    case 3:
    case 4:
        comprueba_codigo(linea(indice), indice, nombre(indice), tabla_de(indice), QStringLiteral("Nombre"), true);
        break;
    case 9:
    case 10:
        formatea_hora(linea(indice), true);
        calcula_horas();
        break;
    case 5:
        if (!texto(5).isEmpty()) pon_texto(5, formatea(a_simple(texto(5))));
        calcula_importe();
        break;
    case 6:
        if (!texto(6).isEmpty()) pon_texto(6, formatea(a_simple(texto(6)), moneda()));
        calcula_importe();
        break;
    default:
        break;
    }
}

void frmPartesTrabajo::calcula_horas() {
    const double h = horas_entre(texto(9), texto(10));
    if (h < 0) return;
    pon_texto(5, formatea(h, formato::Cantidades));
    calcula_importe();
}

void frmPartesTrabajo::calcula_importe() {
    nombre(6)->setText(formatea(a_simple(texto(6)) * a_simple(texto(5)), moneda()));
}

bool frmPartesTrabajo::tecla_propia(QKeyEvent* e) {
    QWidget* foco = focusWidget();
    if (e->key() == Qt::Key_F4) {
        for (int i : {2, 3, 4})
            if (foco == campo(i) && !solo_lectura()) busca(i);
        return false;
    }
    return VentanaCamposNumerados::tecla_propia(e);
}

bool frmPartesTrabajo::antes_de_buscar_codigo() {
    if (fichero_mdb_.isEmpty()) return true;
    return muestra_solo_lectura(fichero_mdb_);
}

}  // namespace tarnex
