#include "masters/classification/VentanaClasificacion.h"

#include "core/text/Formato.h"
#include "core/widgets/CamposTexto.h"
#include "core/data/BaseDatos.h"
#include "core/data/ModBasedatos.h"
#include "core/data/Recordset.h"
#include "core/text/MensajesEstandar.h"
#include "core/widgets/AbrirFormulario.h"
#include "ui/controls/RutinasMantenimiento.h"
#include "ui/controls/impresion/ImprimeLista.h"
#include "ui_PestanaRelacion.h"
#include "ui_frmClasificacion.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QRegularExpressionValidator>
#include <QTabWidget>
#include <QToolButton>
#include <QTreeWidget>

namespace tarnex {

namespace {

const QString Codigo = QStringLiteral("Codigo");
const QString Nombre = QStringLiteral("Nombre");
const QString Observaciones = QStringLiteral("Observaciones");

}  // namespace

VentanaClasificacion::VentanaClasificacion(DescriptorClasificacion d, QWidget* parent)
    : VentanaTesoreria(d.entidad, parent), descriptor_(std::move(d)), ui(new Ui::frmClasificacion) {
    ui->setupUi(this);
    setObjectName(descriptor_.ventana);
    setWindowTitle(descriptor_.titulo);
    ui->bdCampo0->setMaxLength(descriptor_.entidad.ancho_codigo);
    // Pasted text bypasses the key filter: the code takes digits only either way.
    ui->bdCampo0->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("\\d*")), ui->bdCampo0));
    prepara_relacion();
    prepara_campos(ui->capaVentana, ui->tabFichero, {0}, descriptor_.duplicar);
    usa_lista_lateral(ui->lvLista, Nombre);
    carga();
}

VentanaClasificacion::~VentanaClasificacion() {
    delete relacion_;
    delete ui;
}

void VentanaClasificacion::prepara_relacion() {
    if (!descriptor_.relacion) return;
    const ListaRelacionada& r = *descriptor_.relacion;
    pestana_relacion_ = new QWidget;
    relacion_ = new Ui::PestanaRelacion;
    relacion_->setupUi(pestana_relacion_);
    // The controls carry the names of their table: lvArticulos, toolClientesVer...
    pestana_relacion_->setObjectName(QStringLiteral("tab") + r.controles);
    relacion_->lvRelacion->setObjectName(QStringLiteral("lv") + r.controles);
    relacion_->lvRelacion->setAccessibleName(r.controles);
    for (QToolButton* b : {relacion_->toolActualizar, relacion_->toolVer, relacion_->toolImprimir,
                           relacion_->toolImprimirSeleccion})
        b->setObjectName(b->objectName().replace(QStringLiteral("tool"), QStringLiteral("tool") + r.controles));
    QTreeWidget* l = relacion_->lvRelacion;
    QStringList cabeceras;
    for (const ColumnaRelacion& c : r.columnas) cabeceras << c.cabecera;
    l->setHeaderLabels(cabeceras);
    for (int i = 0; i < r.columnas.size(); ++i) l->setColumnWidth(i, r.columnas[i].ancho / 15);
    l->header()->setSectionsClickable(true);
    connect(l->header(), &QHeaderView::sectionClicked, this, [l](int c) { ordenar_columna_lista(l, c); });
    connect(l, &QTreeWidget::itemDoubleClicked, this, &VentanaClasificacion::abre_relacion);
    connect(relacion_->toolActualizar, &QToolButton::clicked, this, &VentanaClasificacion::carga_relacion);
    connect(relacion_->toolVer, &QToolButton::clicked, this, &VentanaClasificacion::abre_relacion);
    connect(relacion_->toolImprimir, &QToolButton::clicked, this, [this] { imprime_relacion(false); });
    connect(relacion_->toolImprimirSeleccion, &QToolButton::clicked, this, [this] { imprime_relacion(true); });
    ui->tabFichero->addTab(pestana_relacion_, r.pestana);
}

QTreeWidget* VentanaClasificacion::lista_relacion() const { return relacion_ ? relacion_->lvRelacion : nullptr; }

void VentanaClasificacion::limpia_relacion() {
    if (QTreeWidget* l = lista_relacion()) l->clear();
}

void VentanaClasificacion::carga_relacion() {
    QTreeWidget* l = lista_relacion();
    if (!l) return;
    const ListaRelacionada& r = *descriptor_.relacion;
    l->clear();
    try {
        if (!texto(0).isEmpty()) {
            QStringList campos;
            for (const ColumnaRelacion& c : r.columnas) campos << QStringLiteral("[%1]").arg(c.campo);
            auto rs = base_datos_empresa().OpenRecordset(
                QStringLiteral("SELECT %1 FROM [%2] WHERE [%3] = ? ORDER BY %4")
                    .arg(campos.join(QStringLiteral(", ")), r.tabla, r.campo, campos.first()),
                TipoRecordset::Dinamico, {a_largo(texto(0))});
            QList<QTreeWidgetItem*> filas;
            for (; !rs->Eof(); rs->MoveNext()) {
                QStringList c;
                for (int i = 0; i < r.columnas.size(); ++i) c << formatea(rs->valor(i));
                filas << new QTreeWidgetItem(c);
            }
            l->addTopLevelItems(filas);
        }
    } catch (...) {
        muestra_error();
    }
    l->setFocus();
}

void VentanaClasificacion::abre_relacion() {
    QTreeWidget* l = lista_relacion();
    if (!l || !permiso(descriptor_.relacion->derecho)) return;
    QTreeWidgetItem* fila = l->currentItem();
    if (!fila && l->topLevelItemCount()) fila = l->topLevelItem(0);
    if (!fila) return;
    abrir_formulario(descriptor_.relacion->ventana, fila->text(0), QString(), QString());
}

void VentanaClasificacion::imprime_relacion(bool seleccion) {
    if (QTreeWidget* l = lista_relacion())
        imprime_lista(l, descriptor_.relacion->titulo + texto(0) + QStringLiteral(" - ") + texto(1), seleccion,
                      QString(), QString(), QString(), QString(), true, true, true);
}

void VentanaClasificacion::limpia_todo() {
    VentanaTesoreria::limpia_todo();
    limpia_relacion();
}

// A quick creation asks only for the record: the other tabs stay off.
void VentanaClasificacion::prepara_alta_rapida() {
    for (int i = 1; i < ui->tabFichero->count(); ++i) ui->tabFichero->setTabEnabled(i, false);
}

bool VentanaClasificacion::pagina_para_control(QWidget* foco) const {
    return foco && foco == lista_relacion();
}

bool VentanaClasificacion::tecla_propia(QKeyEvent* e) {
    if (VentanaTesoreria::tecla_propia(e)) return true;
    if (!pestana_relacion_) return false;
    if (e->key() == Qt::Key_F5 && e->modifiers() == Qt::NoModifier &&
        ui->tabFichero->currentWidget() == pestana_relacion_) {
        carga_relacion();
        return true;
    }
    if ((e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) && focusWidget() == lista_relacion()) {
        abre_relacion();
        return true;
    }
    return false;
}

void VentanaClasificacion::muestra_campos(const QVariantMap& fila) {
    mostrando_ = true;
    pon_texto(0, formatea(fila.value(Codigo)));
    pon_texto(1, formatea(fila.value(Nombre)));
    pon_texto(3, formatea(fila.value(Observaciones)));
    mostrando_ = false;
    limpia_relacion();
}

QVariantMap VentanaClasificacion::lee_campos() const {
    return {{Codigo, a_largo(texto(0))}, {Nombre, texto(1)}, {Observaciones, texto(3)}};
}

bool VentanaClasificacion::comprueba_obligatorios(bool) {
    if (creando() && campo_obligatorio(campo(0), etiqueta(0), windowTitle())) return false;
    return !campo_obligatorio(campo(1), etiqueta(1), windowTitle());
}

}  // namespace tarnex
