/*
 * Copies one stored sales invoice to a range of clients, with the print choices of two combos. The
 * constructor ties three rows of widgets together in `filas_`; each field carries its row's index
 * in the property `indiceCampo`, from which the event filter knows what to look up or search.
 * Leaving a field refreshes its description label, while F4 or the row's button opens the search.
 * `procesar` gathers the form into a DuplicacionFacturas and runs it, with `en_proceso_` raised
 * meanwhile to hold back a second start and the look-ups.
 */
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
#include "core/widgets/ColoresFondo.h"
#include "core/widgets/CompruebaCodigo.h"
#include "core/widgets/Impresora.h"
#include "core/widgets/RegistroVentanas.h"
#include "core/widgets/RutinasVentanas.h"
#include "documents/totales/AmbitoEmpresa.h"
#include "documents/totales/TotalesNombrados.h"
#include "documents/ventas/DuplicacionFacturas.h"
#include "ui/controls/NombresIndexados.h"
#include "ui/controls/RutinasMantenimiento.h"
#include "ui_frmDuplicarFacturas.h"

#include <QComboBox>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QToolButton>

namespace tarnex {

namespace {

// The window's own fields: the invoice to copy and the range of clients.
constexpr int IndiceFactura = 1;
// These are the suffixes of the form's widget names, not positions in `filas_`: the row of index 5
// is the second element, so rows are reached through `fila`, not by subscript.
constexpr int IndiceDesde = 5;
constexpr int IndiceHasta = 6;

// `resumen_factura` spells the same table inside its SQL, so a change of name has to be made in
// both places.
const QString TablaFacturas = QStringLiteral("Cabecera Facturas de Venta");

}  // namespace

frmDuplicarFacturas::frmDuplicarFacturas(QWidget* padre)
    : QWidget(padre), ui_(std::make_unique<Ui::frmDuplicarFacturas>()) {
    ui_->setupUi(this);
    restaura_nombres_indexados(this);
    // Stays above the other windows, as the run's messages refer to it.
    setWindowFlag(Qt::WindowStaysOnTopHint, true);
    opciones_ = ui_->comOpcionesImpresion;
    formatos_ = ui_->comFormatoImpresion;

    filas_ = {{{IndiceFactura, ui_->etiCampo_1_, ui_->bdCampo_1_, ui_->etiNombre_1_, ui_->btnBuscar_1_},
               {IndiceDesde, ui_->etiCampo_5_, ui_->bdCampo_5_, ui_->etiNombre_5_, ui_->btnBuscar_5_},
               {IndiceHasta, ui_->etiCampo_6_, ui_->bdCampo_6_, ui_->etiNombre_6_, ui_->btnBuscar_6_}}};
    for (const Fila& f : filas_) {
        const int i = f.indice;
        f.campo->setProperty("indiceCampo", i);
        // Client codes take digits only; the pattern also accepts an empty text, so a field can be
        // cleared, and `procesar` tests for missing values. The invoice field takes free text. The
        // field is the validator's parent and deletes it.
        if (i != IndiceFactura)
            f.campo->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("\\d*")), f.campo));
        f.campo->installEventFilter(this);
        // The names read as text on the fields' ground; the invoice's takes three lines.
        f.nombre->setBackgroundRole(QPalette::Base);
        f.nombre->setForegroundRole(QPalette::Text);
        if (i == IndiceFactura) f.nombre->setMinimumHeight(3 * fontMetrics().lineSpacing() + 8);
        // The index is captured by value because `f` ends with its iteration, long before a click
        // comes.
        connect(f.buscar, &QToolButton::clicked, this, [this, i] { buscar(i); });
    }

    aceptar_ = ui_->btnAceptar;
    cancelar_ = ui_->btnCancelar;
    connect(aceptar_, &QPushButton::clicked, this, [this] { procesar(); });
    connect(cancelar_, &QPushButton::clicked, this, [this] { salir(); });

    // Comes last because it uses the rows and both combo pointers set above.
    carga();
}

frmDuplicarFacturas::~frmDuplicarFacturas() = default;

// Calls that pass one of the three constants use the result without a null test; calls with an
// index received from elsewhere test it first.
const frmDuplicarFacturas::Fila* frmDuplicarFacturas::fila(int indice) const {
    for (const Fila& f : filas_)
        if (f.indice == indice) return &f;
    return nullptr;
}

void frmDuplicarFacturas::carga() {
    const qint32 ventana = estado().ColorVentana;
    const qint32 datos = estado().ColorDatos;
    // A colour of 0 counts as none chosen and leaves the default look; the window and the fields
    // are decided separately.
    if (ventana != 0) pon_fondo(this, QPalette::Window, color_rgb(ventana), true);
    if (datos != 0) {
        for (const Fila& f : filas_) f.campo->setStyleSheet(estilo_fondo(QStringLiteral("QLineEdit"), color_rgb(datos)));
        for (QComboBox* c : {opciones_, formatos_})
            c->setStyleSheet(estilo_fondo(QStringLiteral("QComboBox"), color_rgb(datos)));
    }
    centra_formulario(this, true);
    // A failure in the block below can't stop the constructor from delivering a window, so it is
    // only recorded here; `activacion` closes the window once it is shown.
    carga_correcta_ = true;
    try {
        opciones_->clear();
        // `procesar` compares the chosen text with "Si" and "No", so these labels and those
        // literals must stay equal. Index 2 preselects "Preguntar".
        opciones_->addItems({QStringLiteral("Si"), QStringLiteral("No"), QStringLiteral("Preguntar")});
        opciones_->setCurrentIndex(2);
        formatos_->clear();
        auto rs = base_datos_empresa().OpenRecordset(
            QStringLiteral("SELECT [Codigo], [Descripcion] FROM [Formatos Impresion Documentos] "
                           "WHERE [Fichero] = ? ORDER BY [Codigo]"),
            TipoRecordset::Dinamico, {QStringLiteral("Facturas de Venta")});
        // The entry's text is the only place where the format's code is kept: `procesar` takes it
        // back out of "code - description" with `codigo_de_texto`.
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
    // Qt sends this event both on gaining and on losing activation; only the gain matters. Opening
    // can therefore reach `activacion` twice, through here and `showEvent`.
    if (e->type() == QEvent::ActivationChange && isActiveWindow()) activacion();
}

void frmDuplicarFacturas::activacion() {
    if (!carga_correcta_) {
        // Queued, so that the window closes from the event loop and not in the middle of its own
        // show or activation event.
        QMetaObject::invokeMethod(this, &QWidget::close, Qt::QueuedConnection);
        return;
    }
    // Holds the index of the field that is to receive the focus, set from outside through the
    // `CreandoAlta` property. It is cleared after one use, so later activations leave the focus
    // alone; an index without a row is just dropped.
    if (creando_alta_ != 0) {
        if (const Fila* f = fila(creando_alta_)) f->campo->setFocus();
        creando_alta_ = 0;
    }
}

void frmDuplicarFacturas::keyPressEvent(QKeyEvent* e) {
    // The three fields have the same shortcut in `eventFilter`, which consumes the key there; this
    // one serves the focus on other widgets.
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
        // Enter, on either part of the keyboard, moves on as a tab would. Returning true keeps the
        // key from the line edit, which therefore emits no `returnPressed`.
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
        // During a run the focus changes caused by its messages must not start queries or rewrite
        // the labels.
        if (!en_proceso_ && razon != Qt::ActiveWindowFocusReason && razon != Qt::PopupFocusReason)
            comprueba(indice);
        break;
    }
    default:
        break;
    }
    // Focus events also end here after their extra work, so the field still receives them and
    // draws its cursor and frame as usual.
    return QWidget::eventFilter(o, e);
}

void frmDuplicarFacturas::comprueba(int indice) {
    if (indice == IndiceFactura) {
        resumen_factura();
        return;
    }
    if (const Fila* f = fila(indice))
        comprueba_codigo(f->campo, indice, f->nombre, QStringLiteral("Clientes"),
                         QStringLiteral("Razon Social"), true);
}

void frmDuplicarFacturas::resumen_factura() {
    try {
        const qint32 numero = a_largo(fila(IndiceFactura)->campo->text());
        auto rs = base_datos_empresa().OpenRecordset(
            QStringLiteral("SELECT [Fecha], [Cliente] FROM [Cabecera Facturas de Venta] WHERE [Numero] = ?"),
            TipoRecordset::Dinamico, {numero});
        // A number without an invoice puts the mark in the label, replacing the summary of an
        // earlier number.
        if (rs->Eof()) {
            fila(IndiceFactura)->nombre->setText(marca_no_existe());
            return;
        }
        // Three lines, date, client and amount, which is the height the constructor reserves. The
        // text is complete before it is shown, so an exception halfway leaves no partial summary.
        const QString texto =
            QStringLiteral("Fecha: ") + formatea(rs->valor(0)) + QLatin1Char('\n') +
            QStringLiteral("Cliente: ") +
            descripcion_codigo(QStringLiteral("Clientes"), rs->valor(1), QStringLiteral("Razon Social"),
                               true, true) +
            QLatin1Char('\n') + QStringLiteral("Importe: ") +
            total_documento(numero, QStringLiteral("Facturas de Venta"), AmbitoEmpresa(),
                            QStringLiteral("Total"), true);
        fila(IndiceFactura)->nombre->setText(texto);
    } catch (const std::exception&) {
        // The summary is a reading aid: a failed look-up leaves the label as it was.
    }
}

void frmDuplicarFacturas::buscar(int indice) {
    const Fila* f = fila(indice);
    if (!f) return;
    if (indice == IndiceFactura)
        buscar_codigo(f->campo, f->nombre, TablaFacturas, QStringLiteral("Numero"), QStringLiteral("Fecha"),
                      false, QString());
    else
        buscar_codigo(f->campo, f->nombre, QStringLiteral("Clientes"), QStringLiteral("Codigo"),
                      QStringLiteral("Razon Social"), false, QStringLiteral("Razon Social"));
}

// The two combos are not touched, so the print choices carry over from one run to the next.
void frmDuplicarFacturas::limpia_campos() {
    for (const Fila& f : filas_) {
        f.campo->clear();
        f.nombre->clear();
    }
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
    // Rows are tested in the form's order, and the first one reported as missing ends the command
    // before any question is asked.
    for (const Fila& f : filas_)
        if (campo_obligatorio(f.campo, f.etiqueta, windowTitle())) return;
    if (MsgBox(QStringLiteral("¿Confirma el inicio del proceso?"), Botones::SiNo, Icono::Pregunta,
               windowTitle()) != Respuesta::Si)
        return;
    DuplicacionFacturas d;
    d.factura = fila(IndiceFactura)->campo->text();
    d.desde = a_largo(fila(IndiceDesde)->campo->text());
    d.hasta = a_largo(fila(IndiceHasta)->campo->text());
    const QString opcion = opciones_->currentText();
    // Whatever is neither "Si" nor "No", an empty text included, ends up as asking the user.
    d.impresion = opcion == QLatin1String("Si")   ? OpcionImpresion::Si
                  : opcion == QLatin1String("No") ? OpcionImpresion::No
                                                  : OpcionImpresion::Preguntar;
    // With no formats loaded the index is -1 and `formato` keeps its initial value.
    if (formatos_->currentIndex() >= 0) d.formato = codigo_de_texto(formatos_->currentText());
    d.titulo = windowTitle();
    // Raised only after the permission, field and confirmation checks, so a refused start leaves
    // it false.
    en_proceso_ = true;
    ejecuta_duplicacion(d, this);
    en_proceso_ = false;
    limpia_campos();
    fila(IndiceFactura)->campo->setFocus();
}

void registra_ventana_duplicar_facturas() {
    registra_ventana(QStringLiteral("frmDuplicarFacturas"), [] { return new frmDuplicarFacturas; });
}

}  // namespace tarnex
