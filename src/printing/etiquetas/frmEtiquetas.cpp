#include "printing/etiquetas/frmEtiquetas.h"

#include "printing/etiquetas/frmImprimirEtiArticulos.h"
#include "printing/etiquetas/frmImprimirEtiquetas.h"

#include "core/base/EstadoPrograma.h"
#include "core/base/Mensajes.h"
#include "core/config/Configuracion.h"
#include "core/text/Formato.h"
#include "core/text/MensajesEstandar.h"
#include "core/widgets/CamposTexto.h"
#include "core/widgets/RegistroVentanas.h"
#include "treasury/remesas/DiscoCsb19.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QFileDialog>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QStandardPaths>
#include <QVBoxLayout>

namespace tarnex {

namespace {

const QString Recibos = QStringLiteral("Recibos de Clientes");

QLineEdit* campo_nuevo(int indice, int largo, const QString& rotulo) {
    auto* e = new QLineEdit;
    e->setObjectName(QStringLiteral("bdCampo(%1)").arg(indice));
    e->setMaxLength(largo);
    e->setAccessibleName(rotulo);
    return e;
}

}  // namespace

frmEtiquetas::frmEtiquetas(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("frmEtiquetas"));
}

QLineEdit* frmEtiquetas::campo(int i) const {
    return findChild<QLineEdit*>(QStringLiteral("bdCampo(%1)").arg(i));
}

void frmEtiquetas::setTabla(const QString& t) {
    if (!tabla_.isEmpty()) return;
    tabla_ = t;
    if (t != Recibos) return;
    setWindowTitle(QStringLiteral("Disco para Bancos según norma 19"));
    auto* forma = new QFormLayout;
    auto* digitos = new QRegularExpressionValidator(QRegularExpression(QStringLiteral("\\d*")), this);
    desde_ = campo_nuevo(1, 6, QStringLiteral("Desde Recibo Nº:"));
    hasta_ = campo_nuevo(2, 6, QStringLiteral("Hasta Recibo Nº:"));
    desde_->setValidator(digitos);
    hasta_->setValidator(digitos);
    eti_desde_ = new QLabel(QStringLiteral("Desde Recibo Nº:"));
    eti_hasta_ = new QLabel(QStringLiteral("Hasta Recibo Nº:"));
    eti_desde_->setBuddy(desde_);
    eti_hasta_->setBuddy(hasta_);
    forma->addRow(eti_desde_, desde_);
    forma->addRow(eti_hasta_, hasta_);
    comEstado = new QComboBox;
    comEstado->setObjectName(QStringLiteral("comEstado"));
    comEstado->addItems({QStringLiteral("Todos"), QStringLiteral("Pagado"), QStringLiteral("Pendiente")});
    comEstado->setAccessibleName(QStringLiteral("Estado:"));
    forma->addRow(QStringLiteral("Estado:"), comEstado);
    moneda_ = new QLabel(estado().MonedaPrincipal == 1 ? QStringLiteral("Pesetas") : QStringLiteral("Euros"));
    moneda_->setObjectName(QStringLiteral("etiNombre(0)"));
    moneda_->setAccessibleName(QStringLiteral("Moneda:"));
    forma->addRow(QStringLiteral("Moneda:"), moneda_);
    TxtFecha = new QLineEdit;
    TxtFecha->setObjectName(QStringLiteral("TxtFecha"));
    TxtFecha->setAccessibleName(QStringLiteral("Fecha Vencimiento:"));
    connect(TxtFecha, &QLineEdit::editingFinished, this, [this] {
        if (TxtFecha->isModified()) comprueba_fecha(TxtFecha);
        TxtFecha->setModified(false);
    });
    forma->addRow(QStringLiteral("Fecha Vencimiento:"), TxtFecha);
    carpeta_ = campo_nuevo(5, 250, QStringLiteral("Carpeta Destino:"));
    auto* examinar = new QPushButton(QStringLiteral("&Examinar ..."));
    examinar->setObjectName(QStringLiteral("btnAbrir(5)"));
    connect(examinar, &QPushButton::clicked, this, [this] { btnAbrir_Click(); });
    auto* fila = new QHBoxLayout;
    fila->addWidget(carpeta_);
    fila->addWidget(examinar);
    forma->addRow(QStringLiteral("Carpeta Destino:"), fila);
    auto* marco = new QGroupBox;
    auto* opciones = new QVBoxLayout(marco);
    opt163 = new QRadioButton(QStringLiteral("Registros 163 caracteres"));
    opt163->setObjectName(QStringLiteral("opt163"));
    opt164 = new QRadioButton(QStringLiteral("Registros 164 caracteres"));
    opt164->setObjectName(QStringLiteral("opt164"));
    opt164->setChecked(true);
    opciones->addWidget(opt163);
    opciones->addWidget(opt164);
    forma->addRow(marco);
    btnImprimir = new QPushButton(QStringLiteral("&Procesar"));
    btnImprimir->setObjectName(QStringLiteral("btnImprimir"));
    connect(btnImprimir, &QPushButton::clicked, this, [this] { btnImprimir_Click(); });
    auto* v = new QVBoxLayout(this);
    v->addLayout(forma);
    v->addWidget(btnImprimir, 0, Qt::AlignRight);
    // The folder is proposed once, when the window is made: an empty setting proposes the
    // user's documents folder.
    QString c = GetSetting(QStringLiteral("Empresa"), QStringLiteral("CarpetaBanco"));
    if (c.isEmpty()) c = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    carpeta_->setText(c);
}

void frmEtiquetas::btnAbrir_Click() {
    if (!carpeta_) return;
    const QString c = QFileDialog::getExistingDirectory(this, QStringLiteral("Seleccione una carpeta:"),
                                                        carpeta_->text());
    if (!c.isEmpty()) carpeta_->setText(c);
}

void frmEtiquetas::btnImprimir_Click() {
    if (tabla_ != Recibos) {
        muestra_ventana_no_disponible();
        return;
    }
    if (campo_obligatorio(desde_, eti_desde_, windowTitle())) return;
    if (campo_obligatorio(hasta_, eti_hasta_, windowTitle())) return;
    if (a_largo(hasta_->text()) < a_largo(desde_->text())) {
        MsgBox(QStringLiteral("El número final ha de ser mayor que el número inicial."), Botones::Aceptar,
               Icono::Informacion, windowTitle());
        return;
    }
    EntradaCsb19 e;
    e.desde = a_largo(desde_->text());
    e.hasta = a_largo(hasta_->text());
    e.estado = comEstado->currentText();
    try {
        e.cargo = a_fecha(TxtFecha->text());
    } catch (...) {
        e.cargo = QDate();
    }
    e.carpeta = carpeta_->text();
    e.longitud = opt163->isChecked() ? 162 : 163;
    e.pesetas = estado().MonedaPrincipal == 1;
    ejecuta_disco_csb19(e, windowTitle());
}

void frmEtiquetas::closeEvent(QCloseEvent* e) {
    if (carpeta_) SaveSetting(QStringLiteral("Empresa"), QStringLiteral("CarpetaBanco"), carpeta_->text());
    QWidget::closeEvent(e);
}

void registra_ventana_etiquetas() {
    registra_ventana(QStringLiteral("frmEtiquetas"), [] { return new frmEtiquetas; });
    registra_ventana(QStringLiteral("frmImprimirEtiquetas"),
                     [] { return new impresion::frmImprimirEtiquetas; });
    registra_ventana(QStringLiteral("frmImprimirEtiArticulos"),
                     [] { return new impresion::frmImprimirEtiArticulos; });
}

}  // namespace tarnex
