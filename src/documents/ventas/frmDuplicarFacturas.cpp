#include "documents/ventas/frmDuplicarFacturas.h"

#include "core/base/ErrorTarnex.h"
#include "core/base/EstadoPrograma.h"
#include "core/base/Mensajes.h"
#include "core/data/BaseDatos.h"
#include "core/data/BusquedasClave.h"
#include "core/data/ModBasedatos.h"
#include "core/data/PermisosUsuario.h"
#include "core/text/Formato.h"
#include "core/text/MensajesEstandar.h"
#include "core/text/RutinasTexto.h"
#include "core/widgets/CamposTexto.h"
#include "core/widgets/CompruebaCodigo.h"
#include "core/widgets/Impresora.h"
#include "core/widgets/RegistroVentanas.h"
#include "core/widgets/RutinasVentanas.h"
#include "documents/totales/AmbitoEmpresa.h"
#include "documents/totales/TotalesNombrados.h"
#include "documents/ventas/DuplicacionFacturas.h"
#include "ui/controls/RutinasMantenimiento.h"

#include <QComboBox>
#include <QFocusEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QToolButton>
#include <QVBoxLayout>

namespace tarnex {

namespace {

const QString Titulo = QStringLiteral("Duplicar Facturas");
const QString TablaFacturas = QStringLiteral("Cabecera Facturas de Venta");

struct Fila {
    int indice;
    const char* etiqueta;
    int largo;
    const char* ayuda;
};
const Fila Filas[] = {{1, "Num. Factura:", 9, "Busca una factura"},
                      {5, "Desde Cliente:", 6, "Busca un cliente"},
                      {6, "Hasta Cliente:", 6, "Busca un cliente"}};

}  // namespace

frmDuplicarFacturas::frmDuplicarFacturas(QWidget* padre) : QWidget(padre) {
    setObjectName(QStringLiteral("frmDuplicarFacturas"));
    setWindowTitle(Titulo);
    // Stays above the other windows, as the run's messages refer to it.
    setWindowFlag(Qt::WindowStaysOnTopHint, true);

    auto* general = new QVBoxLayout(this);
    auto* arriba = new QHBoxLayout;
    auto etiqueta_lista = [&](const char* nombre, const char* texto, QComboBox* lista) {
        auto* l = new QLabel(QString::fromUtf8(texto), this);
        l->setObjectName(QString::fromLatin1(nombre));
        l->setBuddy(lista);
        lista->setAccessibleName(l->text());
        arriba->addWidget(l);
        arriba->addWidget(lista, 1);
    };
    opciones_ = new QComboBox(this);
    opciones_->setObjectName(QStringLiteral("comOpcionesImpresion"));
    formatos_ = new QComboBox(this);
    formatos_->setObjectName(QStringLiteral("comFormatoImpresion"));
    formatos_->setMinimumWidth(200);
    etiqueta_lista("etiImprimir", "Imprimir tras facturar:", opciones_);
    arriba->addSpacing(12);
    etiqueta_lista("etiFormato", "Formato de Impresión:", formatos_);
    general->addLayout(arriba);

    auto* rejilla = new QGridLayout;
    int fila = 0;
    for (const Fila& f : Filas) {
        auto* l = new QLabel(QString::fromUtf8(f.etiqueta), this);
        l->setObjectName(QStringLiteral("etiCampo(%1)").arg(f.indice));
        auto* e = new QLineEdit(this);
        e->setObjectName(QStringLiteral("bdCampo(%1)").arg(f.indice));
        e->setProperty("indiceCampo", f.indice);
        e->setMaxLength(f.largo);
        e->setMaximumWidth(110);
        if (f.indice != 1)
            e->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("\\d*")), e));
        l->setBuddy(e);
        e->setAccessibleName(l->text());
        e->installEventFilter(this);
        auto* n = new QLabel(this);
        n->setObjectName(QStringLiteral("etiNombre(%1)").arg(f.indice));
        n->setFrameShape(QFrame::StyledPanel);
        n->setAutoFillBackground(true);
        n->setBackgroundRole(QPalette::Base);
        n->setForegroundRole(QPalette::Text);
        n->setMinimumWidth(280);
        n->setTextInteractionFlags(Qt::TextSelectableByMouse);
        if (f.indice == 1) n->setMinimumHeight(3 * fontMetrics().lineSpacing() + 8);
        n->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
        auto* b = new QToolButton(this);
        b->setObjectName(QStringLiteral("btnBuscar(%1)").arg(f.indice));
        b->setText(QStringLiteral("…"));
        b->setToolTip(QString::fromUtf8(f.ayuda));
        b->setAccessibleName(b->toolTip());
        b->setFocusPolicy(Qt::NoFocus);
        const int i = f.indice;
        connect(b, &QToolButton::clicked, this, [this, i] { buscar(i); });
        rejilla->addWidget(l, fila, 0, Qt::AlignRight | (i == 1 ? Qt::AlignTop : Qt::AlignVCenter));
        rejilla->addWidget(e, fila, 1, i == 1 ? Qt::AlignTop : Qt::Alignment());
        rejilla->addWidget(n, fila, 2);
        rejilla->addWidget(b, fila, 3, i == 1 ? Qt::AlignTop : Qt::Alignment());
        campos_.insert(i, e);
        etiquetas_.insert(i, l);
        nombres_.insert(i, n);
        ++fila;
    }
    rejilla->setColumnStretch(2, 1);
    general->addLayout(rejilla);

    auto* abajo = new QHBoxLayout;
    aceptar_ = new QPushButton(QStringLiteral("&Procesar"), this);
    aceptar_->setObjectName(QStringLiteral("btnAceptar"));
    cancelar_ = new QPushButton(QStringLiteral("&Salir"), this);
    cancelar_->setObjectName(QStringLiteral("btnCancelar"));
    aceptar_->setAutoDefault(false);
    cancelar_->setAutoDefault(false);
    abajo->addStretch(1);
    abajo->addWidget(aceptar_);
    abajo->addWidget(cancelar_);
    abajo->addStretch(1);
    general->addLayout(abajo);
    connect(aceptar_, &QPushButton::clicked, this, [this] { procesar(); });
    connect(cancelar_, &QPushButton::clicked, this, [this] { salir(); });

    setTabOrder(campos_[1], campos_[5]);
    setTabOrder(campos_[5], campos_[6]);
    setTabOrder(campos_[6], aceptar_);
    setTabOrder(aceptar_, cancelar_);
    setTabOrder(cancelar_, opciones_);
    setTabOrder(opciones_, formatos_);

    carga();
}

void frmDuplicarFacturas::carga() {
    const qint32 ventana = estado().ColorVentana;
    const qint32 datos = estado().ColorDatos;
    if (ventana != 0) {
        QPalette p = palette();
        p.setColor(QPalette::Window, color_rgb(ventana));
        setPalette(p);
        setAutoFillBackground(true);
    }
    if (datos != 0) {
        const QString fondo = color_rgb(datos).name();
        for (QLineEdit* e : campos_)
            e->setStyleSheet(QStringLiteral("QLineEdit { background: %1; }").arg(fondo));
        for (QComboBox* c : {opciones_, formatos_})
            c->setStyleSheet(QStringLiteral("QComboBox { background: %1; }").arg(fondo));
    }
    centra_formulario(this, true);
    carga_correcta_ = true;
    try {
        opciones_->clear();
        opciones_->addItems({QStringLiteral("Si"), QStringLiteral("No"), QStringLiteral("Preguntar")});
        opciones_->setCurrentIndex(2);
        formatos_->clear();
        auto rs = base_datos_empresa().OpenRecordset(
            QStringLiteral("SELECT [Codigo], [Descripcion] FROM [Formatos Impresion Documentos] "
                           "WHERE [Fichero] = ? ORDER BY [Codigo]"),
            TipoRecordset::Dinamico, {QStringLiteral("Facturas de Venta")});
        for (; !rs->Eof(); rs->MoveNext())
            formatos_->addItem(formatea(rs->valor(0)) + QStringLiteral(" - ") + formatea(rs->valor(1)));
        if (formatos_->count() > 0) formatos_->setCurrentIndex(0);
        limpia_campos();
    } catch (const std::exception& e) {
        muestra_error(e);
        carga_correcta_ = false;
    }
}

void frmDuplicarFacturas::showEvent(QShowEvent* e) {
    QWidget::showEvent(e);
    activacion();
}

void frmDuplicarFacturas::changeEvent(QEvent* e) {
    QWidget::changeEvent(e);
    if (e->type() == QEvent::ActivationChange && isActiveWindow()) activacion();
}

void frmDuplicarFacturas::activacion() {
    if (!carga_correcta_) {
        QMetaObject::invokeMethod(this, &QWidget::close, Qt::QueuedConnection);
        return;
    }
    if (creando_alta_ != 0) {
        if (QLineEdit* e = campos_.value(creando_alta_)) e->setFocus();
        creando_alta_ = 0;
    }
}

void frmDuplicarFacturas::keyPressEvent(QKeyEvent* e) {
    if (e->key() == Qt::Key_S && (e->modifiers() & Qt::ControlModifier)) {
        salir();
        return;
    }
    QWidget::keyPressEvent(e);
}

bool frmDuplicarFacturas::eventFilter(QObject* o, QEvent* e) {
    auto* campo = qobject_cast<QLineEdit*>(o);
    if (!campo) return QWidget::eventFilter(o, e);
    const int indice = campo->property("indiceCampo").toInt();
    switch (e->type()) {
    case QEvent::KeyPress: {
        auto* k = static_cast<QKeyEvent*>(e);
        if (k->key() == Qt::Key_S && (k->modifiers() & Qt::ControlModifier)) {
            salir();
            return true;
        }
        if (k->key() == Qt::Key_F4) {
            buscar(indice);
            return true;
        }
        if (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) {
            tecla_intro_tabulador(13);
            return true;
        }
        break;
    }
    case QEvent::FocusIn:
        selecciona_texto(campo);
        break;
    case QEvent::FocusOut: {
        // A message box or another window takes the focus for a moment; the look-up runs when
        // the user leaves the field, not when the window goes inactive.
        const auto razon = static_cast<QFocusEvent*>(e)->reason();
        if (!en_proceso_ && razon != Qt::ActiveWindowFocusReason && razon != Qt::PopupFocusReason)
            comprueba(indice);
        break;
    }
    default:
        break;
    }
    return QWidget::eventFilter(o, e);
}

void frmDuplicarFacturas::comprueba(int indice) {
    if (indice == 1) {
        resumen_factura();
        return;
    }
    if (QLineEdit* e = campos_.value(indice))
        comprueba_codigo(e, indice, nombres_.value(indice), QStringLiteral("Clientes"),
                         QStringLiteral("Razon Social"), true);
}

void frmDuplicarFacturas::resumen_factura() {
    try {
        const qint32 numero = a_largo(campos_[1]->text());
        auto rs = base_datos_empresa().OpenRecordset(
            QStringLiteral("SELECT [Fecha], [Cliente] FROM [Cabecera Facturas de Venta] WHERE [Numero] = ?"),
            TipoRecordset::Dinamico, {numero});
        if (rs->Eof()) {
            nombres_[1]->setText(marca_no_existe());
            return;
        }
        const QString texto =
            QStringLiteral("Fecha: ") + formatea(rs->valor(0)) + QLatin1Char('\n') +
            QStringLiteral("Cliente: ") +
            descripcion_codigo(QStringLiteral("Clientes"), rs->valor(1), QStringLiteral("Razon Social"),
                               true, true) +
            QLatin1Char('\n') + QStringLiteral("Importe: ") +
            total_documento(numero, QStringLiteral("Facturas de Venta"), AmbitoEmpresa(),
                            QStringLiteral("Total"), true);
        nombres_[1]->setText(texto);
    } catch (const std::exception&) {
        // The summary is a reading aid: a failed look-up leaves the label as it was.
    }
}

void frmDuplicarFacturas::buscar(int indice) {
    QLineEdit* e = campos_.value(indice);
    if (!e) return;
    if (indice == 1)
        buscar_codigo(e, nombres_[1], TablaFacturas, QStringLiteral("Numero"), QStringLiteral("Fecha"),
                      false, QString());
    else
        buscar_codigo(e, nombres_[indice], QStringLiteral("Clientes"), QStringLiteral("Codigo"),
                      QStringLiteral("Razon Social"), false, QStringLiteral("Razon Social"));
}

void frmDuplicarFacturas::limpia_campos() {
    for (QLineEdit* e : campos_) e->clear();
    for (QLabel* l : nombres_) l->clear();
}

void frmDuplicarFacturas::salir() {
    close();
}

void frmDuplicarFacturas::procesar() {
    if (en_proceso_) return;
    // Copies create invoices and move stock.
    if (!permiso_usuario(estado().UsuarioActual, derecho_duplicar_facturas())) {
        muestra_sin_permiso();
        return;
    }
    for (int i : {1, 5, 6})
        if (campo_obligatorio(campos_[i], etiquetas_[i], windowTitle())) return;
    if (MsgBox(QStringLiteral("¿Confirma el inicio del proceso?"), Botones::SiNo, Icono::Pregunta,
               windowTitle()) != Respuesta::Si)
        return;
    DuplicacionFacturas d;
    d.factura = campos_[1]->text();
    d.desde = a_largo(campos_[5]->text());
    d.hasta = a_largo(campos_[6]->text());
    const QString opcion = opciones_->currentText();
    d.impresion = opcion == QLatin1String("Si")   ? OpcionImpresion::Si
                  : opcion == QLatin1String("No") ? OpcionImpresion::No
                                                  : OpcionImpresion::Preguntar;
    if (formatos_->currentIndex() >= 0) d.formato = codigo_de_texto(formatos_->currentText());
    d.titulo = windowTitle();
    en_proceso_ = true;
    ejecuta_duplicacion(d);
    en_proceso_ = false;
    limpia_campos();
    campos_[1]->setFocus();
}

void registra_ventana_duplicar_facturas() {
    registra_ventana(QStringLiteral("frmDuplicarFacturas"), [] { return new frmDuplicarFacturas; });
}

}  // namespace tarnex
