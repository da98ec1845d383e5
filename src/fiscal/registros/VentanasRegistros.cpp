#include "fiscal/registros/VentanasRegistros.h"

#include "core/base/Mensajes.h"
#include "core/data/BaseDatos.h"
#include "core/data/ModBasedatos.h"
#include "core/text/MensajesEstandar.h"
#include "core/widgets/RegistroVentanas.h"
#include "fiscal/registros/ConsultasRegistros.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QSpinBox>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace tarnex {

namespace {

EntidadMaestro entidad_series() {
    EntidadMaestro e;
    e.textos = {QStringLiteral("SeriesFacturacion"), QStringLiteral("serie "), QStringLiteral("de la "),
                QStringLiteral("una "), QStringLiteral("la "), QStringLiteral("mostrada "),
                QStringLiteral("primera "), QStringLiteral("ultima "), QStringLiteral("nueva "),
                QStringLiteral("SerieE")};
    e.mensaje_modificado =
        QStringLiteral("La serie actual ha sufrido modificaciones. ¿Desea guardar los cambios?");
    e.codigo_numerico = false;
    e.ancho_codigo = 6;
    e.derecho_maestros = e.derecho_anadir = e.derecho_guardar = e.derecho_eliminar = QStringLiteral("C51");
    return e;
}

QString texto_fecha(const QDateTime& f) {
    return f.toString(QStringLiteral("dd/MM/yyyy HH:mm:ss"));
}

QString importe(double v) {
    return QLocale(QLocale::Spanish, QLocale::Spain).toString(v, 'f', 2);
}

}  // namespace

// --- invoice series ----------------------------------------------------------------------

frmSerieFacturas::frmSerieFacturas(QWidget* padre) : VentanaMaestro(entidad_series(), padre) {
    setObjectName(QStringLiteral("frmSerieFacturas"));
    setWindowTitle(QStringLiteral("Series de Facturación"));
    txtSerie = new QLineEdit;
    txtSerie->setMaxLength(6);
    txtDescripcion = new QLineEdit;
    txtDescripcion->setMaxLength(50);
    cboDocumento = new QComboBox;
    cboDocumento->addItems({QStringLiteral("Facturas de Venta"), QStringLiteral("Tickets de Venta")});
    chkPredeterminada = new QCheckBox(QStringLiteral("Predeterminada"));
    construye_ribbon({});
    auto* forma = new QFormLayout;
    forma->addRow(QStringLiteral("Serie"), txtSerie);
    forma->addRow(QStringLiteral("Descripción"), txtDescripcion);
    forma->addRow(QStringLiteral("Documento"), cboDocumento);
    forma->addRow(QString(), chkPredeterminada);
    auto* v = new QVBoxLayout(this);
    v->addWidget(widget_ribbon());
    v->addLayout(forma);
    v->addStretch();
    for (QLineEdit* e : {txtDescripcion})
        connect(e, &QLineEdit::textEdited, this, [this] { marca_modificado(); });
    connect(cboDocumento, &QComboBox::activated, this, [this] { marca_modificado(); });
    connect(chkPredeterminada, &QCheckBox::clicked, this, [this] { marca_modificado(); });
    mensajes().puntero(Puntero::Normal);
    carga_inicial();
}

void frmSerieFacturas::muestra_campos(const QVariantMap& fila) {
    txtSerie->setText(fila.value(QStringLiteral("SerieE")).toString());
    txtDescripcion->setText(fila.value(QStringLiteral("Descripcion")).toString());
    const int i = cboDocumento->findText(fila.value(QStringLiteral("Documento")).toString());
    cboDocumento->setCurrentIndex(i < 0 ? 0 : i);
    chkPredeterminada->setChecked(fila.value(QStringLiteral("Predeterminada")).toBool());
}

QVariantMap frmSerieFacturas::lee_campos() const {
    return {{QStringLiteral("SerieE"), txtSerie->text().trimmed()},
            {QStringLiteral("Descripcion"), txtDescripcion->text()},
            {QStringLiteral("Documento"), cboDocumento->currentText()},
            {QStringLiteral("Predeterminada"), chkPredeterminada->isChecked()}};
}

void frmSerieFacturas::limpia_todo() {
    txtSerie->clear();
    txtDescripcion->clear();
    cboDocumento->setCurrentIndex(0);
    chkPredeterminada->setChecked(false);
}

void frmSerieFacturas::habilita_todo(bool activo) {
    for (QWidget* w : std::initializer_list<QWidget*>{txtSerie, txtDescripcion, cboDocumento, chkPredeterminada})
        w->setEnabled(activo);
}

void frmSerieFacturas::valores_nuevos() {
    txtDescripcion->clear();
    cboDocumento->setCurrentIndex(0);
    chkPredeterminada->setChecked(false);
}

QString frmSerieFacturas::nombre_en_pantalla() const {
    return txtDescripcion->text();
}

bool frmSerieFacturas::comprueba_obligatorios(bool) {
    if (!txtSerie->text().trimmed().isEmpty()) return true;
    MsgBox(QStringLiteral("Debe introducir la serie."), Botones::Aceptar, Icono::Exclamacion, windowTitle());
    txtSerie->setFocus();
    return false;
}

QWidget* frmSerieFacturas::foco_registro() const {
    return txtDescripcion;
}

// A kind has one default series: the one just stored takes the mark from the others.
void frmSerieFacturas::guarda_adicional(BaseDatos& bd, const QString& codigo, const QString&) {
    if (!chkPredeterminada->isChecked()) return;
    bd.Execute(QStringLiteral("UPDATE [SeriesFacturacion] SET [Predeterminada] = ? WHERE [Documento] = ? "
                              "AND [SerieE] <> ?"),
               {false, cboDocumento->currentText(), codigo});
}

// --- log windows -------------------------------------------------------------------------

VentanaHistorico::VentanaHistorico(QWidget* padre) : QDialog(padre) {
    desde = new QDateEdit;
    hasta = new QDateEdit;
    desde->setObjectName(QStringLiteral("txtDesde"));
    hasta->setObjectName(QStringLiteral("txtHasta"));
    for (QDateEdit* d : {desde, hasta}) {
        d->setCalendarPopup(true);
        d->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
        d->setSpecialValueText(QStringLiteral(" "));
        d->setMinimumDate(QDate(1900, 1, 1));
        d->setDate(d->minimumDate());  // no filter
    }
    lista_ = new QTreeWidget;
    lista_->setRootIsDecorated(false);
    lista_->setSelectionBehavior(QAbstractItemView::SelectRows);
    filtros_ = new QHBoxLayout;
    auto* v = new QVBoxLayout(this);
    v->addLayout(filtros_);
    v->addWidget(lista_);
    auto* pie = new QHBoxLayout;
    auto* cerrar = new QPushButton(QStringLiteral("&Salir"));
    connect(cerrar, &QPushButton::clicked, this, &QDialog::accept);
    pie->addStretch();
    pie->addWidget(cerrar);
    v->addLayout(pie);
    resize(860, 520);
}

// A filter with its caption as buddy, so that a screen reader names it.
void VentanaHistorico::filtro(const QString& rotulo, QWidget* control) {
    auto* l = new QLabel(rotulo);
    l->setBuddy(control);
    filtros_->addWidget(l);
    filtros_->addWidget(control);
}

QDate VentanaHistorico::fecha_desde() const {
    return desde->date() == desde->minimumDate() ? QDate() : desde->date();
}
QDate VentanaHistorico::fecha_hasta() const {
    return hasta->date() == hasta->minimumDate() ? QDate() : hasta->date();
}

FrmHistoricoEntrada::FrmHistoricoEntrada(QWidget* padre) : VentanaHistorico(padre) {
    setObjectName(QStringLiteral("FrmHistoricoEntrada"));
    setWindowTitle(QStringLiteral("Historico Acceso Usuarios"));
    txtUsuario = new QLineEdit;
    auto* buscar = new QPushButton(QStringLiteral("&Buscar"));
    txtUsuario->setObjectName(QStringLiteral("txtUsuario"));
    filtro(QStringLiteral("Usuario"), txtUsuario);
    filtro(QStringLiteral("Desde"), desde);
    filtro(QStringLiteral("Hasta"), hasta);
    filtros_->addWidget(buscar);
    lista_->setHeaderLabels({QStringLiteral("Fecha"), QStringLiteral("Usuario"), QStringLiteral("Evento"),
                             QStringLiteral("Acción"), QStringLiteral("Observaciones")});
    connect(buscar, &QPushButton::clicked, this, &FrmHistoricoEntrada::carga);
    carga();
}

void FrmHistoricoEntrada::carga() {
    lista_->clear();
    try {
        for (const AccesoUsuario& a :
             accesos_usuarios(base_datos_empresa(), txtUsuario->text().trimmed(), fecha_desde(), fecha_hasta()))
            lista_->addTopLevelItem(new QTreeWidgetItem(
                {texto_fecha(a.fecha), a.usuario, a.evento, a.accion, a.observaciones}));
    } catch (const std::exception& e) {
        muestra_error(e);
    }
}

FrmHistoricoLey::FrmHistoricoLey(QWidget* padre) : VentanaHistorico(padre) {
    setObjectName(QStringLiteral("FrmHistoricoLey"));
    setWindowTitle(QStringLiteral("Historico Transacciones"));
    cboTipo = new QComboBox;
    cboTipo->addItems({QString(), QStringLiteral("Facturas de Venta"), QStringLiteral("Albaranes de Venta"),
                       QStringLiteral("Facturas Rectificativas de Venta")});
    cboTipo->setEditable(false);
    txtNumero = new QSpinBox;
    txtNumero->setRange(0, 2147483647);
    txtNumero->setSpecialValueText(QStringLiteral(" "));
    auto* buscar = new QPushButton(QStringLiteral("&Buscar"));
    cboTipo->setObjectName(QStringLiteral("cboTipo"));
    txtNumero->setObjectName(QStringLiteral("txtNumero"));
    filtro(QStringLiteral("Documento"), cboTipo);
    filtro(QStringLiteral("Número"), txtNumero);
    filtro(QStringLiteral("Desde"), desde);
    filtro(QStringLiteral("Hasta"), hasta);
    filtros_->addWidget(buscar);
    lista_->setHeaderLabels({QStringLiteral("Fecha y hora"), QStringLiteral("Usuario"), QStringLiteral("Documento"),
                             QStringLiteral("Número"), QStringLiteral("Acción"), QStringLiteral("Total")});
    connect(buscar, &QPushButton::clicked, this, &FrmHistoricoLey::carga);
    connect(lista_, &QTreeWidget::itemDoubleClicked, this,
            [this](QTreeWidgetItem* i) { abre_version(lista_->indexOfTopLevelItem(i)); });
    carga();
}

void FrmHistoricoLey::carga() {
    lista_->clear();
    try {
        for (const VersionDocumento& v : versiones_documentos(base_datos_empresa(), cboTipo->currentText(),
                                                              txtNumero->value(), fecha_desde(), fecha_hasta())) {
            auto* i = new QTreeWidgetItem({texto_fecha(v.fecha), v.usuario, v.tipo, QString::number(v.numero),
                                           v.accion, importe(v.total)});
            i->setData(0, Qt::UserRole, v.id);
            lista_->addTopLevelItem(i);
        }
    } catch (const std::exception& e) {
        muestra_error(e);
    }
}

void FrmHistoricoLey::abre_version(int fila) {
    QTreeWidgetItem* i = lista_->topLevelItem(fila);
    if (!i) return;
    frmHistoricoLeyVisor visor(this);
    visor.setNumDocumento(i->data(0, Qt::UserRole).toInt());
    visor.exec();
}

frmHistoricoLeyVisor::frmHistoricoLeyVisor(QWidget* padre) : QDialog(padre) {
    setObjectName(QStringLiteral("frmHistoricoLeyVisor"));
    setWindowTitle(QStringLiteral("Visor Historico"));
    cabecera_ = new QTreeWidget;
    cabecera_->setHeaderLabels({QStringLiteral("Campo"), QStringLiteral("Valor")});
    cabecera_->setRootIsDecorated(false);
    lineas_ = new QTreeWidget;
    lineas_->setRootIsDecorated(false);
    auto* v = new QVBoxLayout(this);
    v->addWidget(cabecera_, 1);
    v->addWidget(lineas_, 2);
    auto* cerrar = new QPushButton(QStringLiteral("&Salir"));
    connect(cerrar, &QPushButton::clicked, this, &QDialog::accept);
    v->addWidget(cerrar, 0, Qt::AlignRight);
    resize(860, 600);
}

void frmHistoricoLeyVisor::setNumDocumento(int id) {
    id_ = id;
    cabecera_->clear();
    lineas_->clear();
    try {
        const VersionGuardada v = lee_version(base_datos_empresa(), id);
        if (!v.encontrada) {
            MsgBox(QStringLiteral("No se encuentra la versión del documento."), Botones::Aceptar, Icono::Exclamacion,
                   windowTitle());
            return;
        }
        for (auto it = v.cabecera.cbegin(); it != v.cabecera.cend(); ++it)
            cabecera_->addTopLevelItem(new QTreeWidgetItem({it.key(), it.value().toString()}));
        if (v.lineas.isEmpty()) return;
        const QStringList campos = v.lineas.first().keys();
        lineas_->setHeaderLabels(campos);
        for (const QVariantMap& l : v.lineas) {
            QStringList t;
            for (const QString& c : campos) t << l.value(c).toString();
            lineas_->addTopLevelItem(new QTreeWidgetItem(t));
        }
    } catch (const std::exception& e) {
        muestra_error(e);
    }
}

historicoHash::historicoHash(QWidget* padre) : VentanaHistorico(padre) {
    setObjectName(QStringLiteral("historicoHash"));
    setWindowTitle(QStringLiteral("LOG DE OPERACIONES"));
    chkModificadas = new QCheckBox(QStringLiteral("Mostrar solo Modificadas"));
    filtros_->addWidget(chkModificadas);
    filtros_->addStretch();
    desde->hide();
    hasta->hide();
    lista_->setHeaderLabels({QStringLiteral("Fecha y hora"), QStringLiteral("Usuario"), QStringLiteral("Documento"),
                             QStringLiteral("Número"), QStringLiteral("Acción"), QStringLiteral("Total"),
                             QStringLiteral("Estado")});
    connect(chkModificadas, &QCheckBox::toggled, this, &historicoHash::carga);
    carga();
}

void historicoHash::carga() {
    lista_->clear();
    try {
        for (const OperacionComprobada& o : operaciones_comprobadas(base_datos_empresa(), chkModificadas->isChecked()))
            lista_->addTopLevelItem(new QTreeWidgetItem({texto_fecha(o.version.fecha), o.version.usuario,
                                                         o.version.tipo, QString::number(o.version.numero),
                                                         o.version.accion, importe(o.version.total),
                                                         o.comprobacion}));
    } catch (const std::exception& e) {
        muestra_error(e);
    }
}

void registra_ventanas_registros() {
    registra_ventana(QStringLiteral("frmSerieFacturas"), [] { return new frmSerieFacturas; });
    registra_ventana(QStringLiteral("FrmHistoricoEntrada"), [] { return new FrmHistoricoEntrada; });
    registra_ventana(QStringLiteral("FrmHistoricoLey"), [] { return new FrmHistoricoLey; });
    registra_ventana(QStringLiteral("frmHistoricoLeyVisor"), [] { return new frmHistoricoLeyVisor; });
    registra_ventana(QStringLiteral("historicoHash"), [] { return new historicoHash; });
}

}  // namespace tarnex
