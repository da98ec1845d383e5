#include "fiscal/registros/VentanasRegistros.h"

#include "core/base/Mensajes.h"
#include "core/data/BaseDatos.h"
#include "core/data/ModBasedatos.h"
#include "core/text/MensajesEstandar.h"
#include "core/widgets/RegistroVentanas.h"
#include "fiscal/registros/ConsultasRegistros.h"
#include "ui_FrmHistoricoEntrada.h"
#include "ui_FrmHistoricoLey.h"
#include "ui_frmHistoricoLeyVisor.h"
#include "ui_frmSerieFacturas.h"
#include "ui_historicoHash.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QHeaderView>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QSpinBox>
#include <QTreeWidget>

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
    Ui::frmSerieFacturas ui;
    ui.setupUi(this);
    txtSerie = ui.txtSerie;
    txtDescripcion = ui.txtDescripcion;
    cboDocumento = ui.cboDocumento;
    chkPredeterminada = ui.chkPredeterminada;
    construye_ribbon({});
    ui.capaVentana->insertWidget(0, widget_ribbon());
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

// The shared behaviour of a log window's form: the list, the date filters (none when the window has
// no dates) and the exit button.
void VentanaHistorico::prepara(QTreeWidget* lista, QDateEdit* d, QDateEdit* h, QPushButton* salir) {
    lista_ = lista;
    desde = d;
    hasta = h;
    // The lowest date, shown blank, is no filter (a form drops a text that is a lone space).
    for (QDateEdit* f : {desde, hasta}) {
        if (!f) continue;
        f->setSpecialValueText(QStringLiteral(" "));
        f->setDate(f->minimumDate());
    }
    connect(salir, &QPushButton::clicked, this, &QDialog::accept);
    lista_->setFocus();
}

QDate VentanaHistorico::fecha_desde() const {
    return !desde || desde->date() == desde->minimumDate() ? QDate() : desde->date();
}
QDate VentanaHistorico::fecha_hasta() const {
    return !hasta || hasta->date() == hasta->minimumDate() ? QDate() : hasta->date();
}

FrmHistoricoEntrada::FrmHistoricoEntrada(QWidget* padre) : VentanaHistorico(padre) {
    setObjectName(QStringLiteral("FrmHistoricoEntrada"));
    Ui::FrmHistoricoEntrada ui;
    ui.setupUi(this);
    txtUsuario = ui.txtUsuario;
    prepara(ui.lvLista, ui.txtDesde, ui.txtHasta, ui.cmdSalir);
    connect(ui.cmdBuscar, &QPushButton::clicked, this, &FrmHistoricoEntrada::carga);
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
    Ui::FrmHistoricoLey ui;
    ui.setupUi(this);
    cboTipo = ui.cboTipo;
    txtNumero = ui.txtNumero;
    txtNumero->setSpecialValueText(QStringLiteral(" "));  // no number: no filter
    prepara(ui.lvLista, ui.txtDesde, ui.txtHasta, ui.cmdSalir);
    connect(ui.cmdBuscar, &QPushButton::clicked, this, &FrmHistoricoLey::carga);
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
    Ui::frmHistoricoLeyVisor ui;
    ui.setupUi(this);
    cabecera_ = ui.lvCabecera;
    lineas_ = ui.lvLineas;
    connect(ui.cmdSalir, &QPushButton::clicked, this, &QDialog::accept);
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
    Ui::historicoHash ui;
    ui.setupUi(this);
    chkModificadas = ui.chkModificadas;
    // The operations log filters by its one option: it has no dates.
    prepara(ui.lvLista, nullptr, nullptr, ui.cmdSalir);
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
