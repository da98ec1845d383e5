#include "printing/etiquetas/frmEtiquetas.h"

#include "printing/etiquetas/frmImprimirEtiArticulos.h"
#include "printing/etiquetas/frmImprimirEtiquetas.h"

#include "core/base/EstadoPrograma.h"
#include "core/base/Mensajes.h"
#include "core/config/Configuracion.h"
#include "core/text/Formato.h"
#include "core/text/MensajesEstandar.h"
#include "core/widgets/SeleccionAlEntrar.h"
#include "core/widgets/CamposTexto.h"
#include "core/data/BusquedasClave.h"
#include "core/widgets/Impresora.h"
#include "core/widgets/RegistroVentanas.h"
#include "core/widgets/RutinasVentanas.h"
#include "core/widgets/modSelImprimir.h"
#include "printing/etiquetas/EtiquetasLibres.h"
#include "printing/etiquetas/VentanaEtiquetas.h"
#include "printing/lienzo/LienzoPintor.h"
#include "ui/controls/RutinasMantenimiento.h"
#include "treasury/remesas/DiscoCsb19.h"

#include <QCloseEvent>
#include <QKeyEvent>
#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QButtonGroup>
#include <QComboBox>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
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
const QString Libres = QStringLiteral("Solo");

QLineEdit* campo_nuevo(int indice, int largo, const QString& rotulo) {
    auto* e = new QLineEdit;
    e->setObjectName(QStringLiteral("bdCampo(%1)").arg(indice));
    e->setMaxLength(largo);
    e->setAccessibleName(rotulo);
    return e;
}

frmEtiquetas::LienzoEtiquetas& lienzo_prueba() {
    static frmEtiquetas::LienzoEtiquetas f;
    return f;
}

QLineEdit* campo_entero(int indice, const QString& rotulo) {
    auto* e = campo_nuevo(indice, 2, rotulo);
    e->setText(QStringLiteral("1"));
    e->setMaximumWidth(48);
    e->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("\\d*")), e));
    selecciona_al_entrar(e);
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
    if (t == Libres) {
        construye_libres();
        return;
    }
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
    QLineEdit* rango[2] = {desde_, hasta_};
    QLabel* etiquetas[2] = {eti_desde_, eti_hasta_};
    // The only choice of receipts: it stays chosen, and a click opens the range and goes to it.
    optSeleccion = new QRadioButton(QStringLiteral("&Selección:"));
    optSeleccion->setObjectName(QStringLiteral("optSeleccion"));
    optSeleccion->setChecked(true);
    // Alone in its group, so that a click never unticks it.
    (new QButtonGroup(this))->addButton(optSeleccion);
    connect(optSeleccion, &QRadioButton::clicked, this, [this] {
        if (!optSeleccion->isChecked()) return;
        for (int i = 1; i <= 2; ++i)
            for (const QString& n : {QStringLiteral("bdCampo(%1)"), QStringLiteral("etiNombre(%1)"),
                                     QStringLiteral("btnBuscar(%1)")})
                if (auto* w = findChild<QWidget*>(n.arg(i))) w->setEnabled(true);
        eti_desde_->setEnabled(true);
        eti_hasta_->setEnabled(true);
        desde_->setFocus();
    });
    forma->addRow(optSeleccion);
    for (int i = 0; i < 2; ++i) {
        resumen_[i] = new QLabel;
        resumen_[i]->setObjectName(QStringLiteral("etiNombre(%1)").arg(i + 1));
        resumen_[i]->setMinimumWidth(360);
        auto* buscar = new QPushButton(QStringLiteral("..."));
        buscar->setObjectName(QStringLiteral("btnBuscar(%1)").arg(i + 1));
        buscar->setToolTip(QStringLiteral("Buscar Recibo"));
        buscar->setFocusPolicy(Qt::NoFocus);
        connect(buscar, &QPushButton::clicked, this, [this, i] { busca_recibo(i + 1); });
        rango[i]->installEventFilter(this);
        auto* fila_rango = new QHBoxLayout;
        fila_rango->addWidget(rango[i]);
        fila_rango->addWidget(buscar);
        fila_rango->addWidget(resumen_[i], 1);
        forma->addRow(etiquetas[i], fila_rango);
    }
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
    // The folder is proposed once, when the window is made: the last one used while it exists,
    // else the user's documents folder, else the home folder (a new desktop may lack the first).
    QString c = GetSetting(QStringLiteral("Empresa"), QStringLiteral("CarpetaBanco"));
    if (c.isEmpty() || !QFileInfo(c).isDir()) c = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    if (c.isEmpty() || !QFileInfo(c).isDir()) c = QDir::homePath();
    carpeta_->setText(c);
}

QLabel* frmEtiquetas::etiNombre(int i) const {
    return i == 1 || i == 2 ? resumen_[i - 1] : nullptr;
}

void frmEtiquetas::resume_recibo(int i) {
    QLineEdit* c = i == 1 ? desde_ : i == 2 ? hasta_ : nullptr;
    if (!c || !resumen_[i - 1]) return;
    // A receipt that does not exist reads as empty texts, and its client as missing.
    const QVariant n(a_largo(c->text()));
    const QString tabla = QStringLiteral("Recibos de Clientes");
    const double importe = a_doble(descripcion_codigo(tabla, n, QStringLiteral("Importe")));
    const qint32 cliente = a_largo(descripcion_codigo(tabla, n, QStringLiteral("Cliente")));
    const QString vence = descripcion_codigo(tabla, n, QStringLiteral("Vencimiento"));
    const QString nombre = descripcion_codigo(QStringLiteral("Clientes"), QVariant(cliente),
                                              QStringLiteral("Razon Social"), true, true);
    resumen_[i - 1]->setText(QStringLiteral("Vcto: ") + vence + QStringLiteral(" Importe: ") +
                             formatea(QVariant(importe), static_cast<int>(estado().MonedaPrincipal)) +
                             QStringLiteral(" Cliente: ") + nombre);
}

void frmEtiquetas::busca_recibo(int i) {
    QLineEdit* c = i == 1 ? desde_ : i == 2 ? hasta_ : nullptr;
    if (!c) return;
    buscar_codigo(c, resumen_[i - 1], QStringLiteral("Recibos de Clientes"), QStringLiteral("Numero"),
                  QStringLiteral("Importe"), false, QString());
    resume_recibo(i);
}

bool frmEtiquetas::eventFilter(QObject* o, QEvent* e) {
    const int i = o == desde_ ? 1 : o == hasta_ ? 2 : 0;
    if (i != 0 && e->type() == QEvent::FocusOut) resume_recibo(i);
    if (i != 0 && e->type() == QEvent::KeyPress &&
        static_cast<QKeyEvent*>(e)->key() == Qt::Key_F4) {
        busca_recibo(i);
        return true;
    }
    return QWidget::eventFilter(o, e);
}

void frmEtiquetas::btnAbrir_Click() {
    if (!carpeta_) return;
    const QString c = QFileDialog::getExistingDirectory(this, QStringLiteral("Seleccione una carpeta:"),
                                                        carpeta_->text());
    if (!c.isEmpty()) carpeta_->setText(c);
}

void frmEtiquetas::fija_lienzo(LienzoEtiquetas f) {
    lienzo_prueba() = std::move(f);
}

QStringList frmEtiquetas::lineas() const {
    QStringList l;
    for (int i = 6; i <= 9; ++i) l << (campo(i) ? campo(i)->text() : QString());
    return l;
}

void frmEtiquetas::construye_libres() {
    setWindowTitle(QStringLiteral("Etiquetas"));
    auto* v = new QVBoxLayout(this);
    auto* forma = new QFormLayout;
    for (int i = 6; i <= 9; ++i) {
        const QString rotulo = QStringLiteral("Linea %1:").arg(i - 5);
        QLineEdit* linea = campo_nuevo(i, 40, rotulo);
        linea->setMinimumWidth(320);
        forma->addRow(rotulo, linea);
    }
    v->addLayout(forma);

    auto* posicion = new QHBoxLayout;
    posicion->addWidget(new QLabel(QStringLiteral("Empezar a imprimir desde:")));
    QLineEdit* fila = campo_entero(3, QStringLiteral("FILA:"));
    QLineEdit* columna = campo_entero(4, QStringLiteral("COLUMNA:"));
    auto* eti_fila = new QLabel(QStringLiteral("FILA:"));
    eti_fila->setBuddy(fila);
    auto* eti_columna = new QLabel(QStringLiteral("COLUMNA:"));
    eti_columna->setBuddy(columna);
    posicion->addWidget(eti_fila);
    posicion->addWidget(fila);
    posicion->addWidget(eti_columna);
    posicion->addWidget(columna);
    posicion->addStretch(1);
    QLineEdit* copias = campo_entero(0, QStringLiteral("Copias:"));
    auto* eti_copias = new QLabel(QStringLiteral("Copias:"));
    eti_copias->setBuddy(copias);
    QSpinBox* flechas = impresion::VentanaEtiquetas::flechas_de(copias, QStringLiteral("Copias"));
    posicion->addWidget(eti_copias);
    posicion->addWidget(copias);
    posicion->addWidget(flechas);
    v->addLayout(posicion);

    auto* impresora = new QHBoxLayout;
    auto* eti_impresora = new QLabel(QStringLiteral("Impresora:"));
    comImpresora = new QComboBox;
    comImpresora->setObjectName(QStringLiteral("comImpresora"));
    eti_impresora->setBuddy(comImpresora);
    btnPropiedades = new QPushButton(QStringLiteral("..."));
    btnPropiedades->setObjectName(QStringLiteral("btnPropiedades"));
    btnPropiedades->setToolTip(QStringLiteral("Propiedades"));
    btnPropiedades->setAccessibleName(QStringLiteral("Propiedades"));
    impresora->addWidget(eti_impresora);
    impresora->addWidget(comImpresora, 1);
    impresora->addWidget(btnPropiedades);
    v->addLayout(impresora);

    auto* botones = new QHBoxLayout;
    btnOpciones = new QPushButton(QStringLiteral("&Opciones ..."));
    btnOpciones->setObjectName(QStringLiteral("btnOpciones"));
    btnImprimir = new QPushButton(QStringLiteral("&Imprimir"));
    btnImprimir->setObjectName(QStringLiteral("btnImprimir"));
    auto* salir = new QPushButton(QStringLiteral("&Salir"));
    salir->setObjectName(QStringLiteral("btnSalir"));
    botones->addWidget(btnOpciones);
    botones->addStretch(1);
    botones->addWidget(btnImprimir);
    botones->addWidget(salir);
    v->addLayout(botones);

    connect(btnImprimir, &QPushButton::clicked, this, [this] { btnImprimir_Click(); });
    connect(salir, &QPushButton::clicked, this, &QWidget::close);
    connect(btnOpciones, &QPushButton::clicked, this, [this] { abre_opciones(); });
    connect(btnPropiedades, &QPushButton::clicked, this, [this] { propiedades_impresora(); });
    carga_impresoras();
    connect(comImpresora, &QComboBox::activated, this, [this](int i) {
        const QString nombre = comImpresora->itemData(i).toString();
        if (!nombre.isEmpty()) EstablecerImpresoraPredeterminada(nombre);
    });
}

void frmEtiquetas::carga_impresoras() {
    comImpresora->clear();
    btnPropiedades->setEnabled(false);
    if (!hay_impresoras()) return;
    const QString actual = Printer().DeviceName();
    int elegida = 0;
    const QStringList nombres = impresoras_instaladas();
    for (int i = 0; i < nombres.size(); ++i) {
        // Qt knows no port: the printer's location stands in its place.
        const QString lugar = QPrinterInfo::printerInfo(nombres[i]).location();
        comImpresora->addItem(nombres[i] + QStringLiteral(" en ") + lugar, nombres[i]);
        if (nombres[i] == actual) elegida = i;
    }
    comImpresora->setCurrentIndex(elegida);
    btnPropiedades->setEnabled(true);
}

void frmEtiquetas::propiedades_impresora() {
    QPrintDialog d(&Printer().qprinter(), this);
    d.setOption(QAbstractPrintDialog::PrintToFile, false);
    d.setOption(QAbstractPrintDialog::PrintSelection, false);
    d.setOption(QAbstractPrintDialog::PrintPageRange, false);
    d.setWindowTitle(QStringLiteral("Configurar impresión"));
    d.exec();
}

void frmEtiquetas::abre_opciones() {
    QWidget* w = crea_ventana_o_avisa(QStringLiteral("frmOpcionesEtiquetas"));
    if (!w) return;
    w->setAttribute(Qt::WA_DeleteOnClose);
    muestra_ventana(w, false);
}

void frmEtiquetas::imprime_libres() {
    const int copias = a_entero(campo(0)->text());
    if (copias < 1) return;
    std::unique_ptr<impresion::Lienzo> lienzo;
    if (lienzo_prueba()) {
        lienzo = lienzo_prueba()();
    } else {
        if (!hay_impresoras()) {
            aviso_sin_impresora();
            return;
        }
        if (Printer().activa()) return;
        lienzo = std::make_unique<impresion::LienzoPintor>(Printer().qprinter());
    }
    if (lienzo->necesita_impresora() && !hay_impresoras()) {
        aviso_sin_impresora();
        return;
    }
    try {
        impresion::imprime_etiquetas_libres(*lienzo, lineas(), copias,
                                            static_cast<int>(std::lround(a_doble(campo(3)->text()))),
                                            static_cast<int>(std::lround(a_doble(campo(4)->text()))));
    } catch (const std::exception& e) {
        muestra_error(e);
    }
}

void frmEtiquetas::keyPressEvent(QKeyEvent* e) {
    if (e->key() == Qt::Key_S && e->modifiers() == Qt::ControlModifier) {
        close();
        return;
    }
    if ((e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter)) {
        focusNextChild();
        return;
    }
    if (e->key() == Qt::Key_Escape) return;
    QWidget::keyPressEvent(e);
}

void frmEtiquetas::btnImprimir_Click() {
    if (tabla_ == Libres) {
        imprime_libres();
        return;
    }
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
    ejecuta_disco_csb19(e, windowTitle(), this);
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
