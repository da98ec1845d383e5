/*
 * One window does two jobs, picked by the name handed to setTabla: sending a range of client
 * receipts to a bank disk, or printing labels of free text. The constructor leaves the window
 * blank; setTabla builds the page, keeps its widgets in members and connects its buttons, and the
 * print button later branches on the same stored name. The receipt page gathers its fields into
 * one request and hands it to the disk routine. The label page draws on a canvas, either the real
 * printer's or one supplied through fija_lienzo. The last function registers this window and the
 * two record label windows by name.
 */
#include "printing/etiquetas/frmEtiquetas.h"

#include "printing/etiquetas/frmImprimirEtiArticulos.h"
#include "printing/etiquetas/frmImprimirEtiquetas.h"

#include "core/base/EstadoPrograma.h"
#include "core/base/Mensajes.h"
#include "core/base/Reloj.h"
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
#include "printing/etiquetas/MotorEtiquetas.h"
#include "printing/etiquetas/VentanaEtiquetas.h"
#include "printing/lienzo/LienzoPintor.h"
#include "ui/controls/RutinasMantenimiento.h"
#include "ui/controls/impresion/ImpresionEnFondo.h"
#include "treasury/remesas/DiscoCsb19.h"

#include "ui/controls/NombresIndexados.h"
#include "ui_PaginaDiscoRecibos.h"
#include "ui_PaginaEtiquetasLibres.h"

#include <QCloseEvent>
#include <QKeyEvent>
#include <QPrinter>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QButtonGroup>
#include <QComboBox>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QStandardPaths>
#include <optional>

namespace tarnex {

namespace {

// Compared as exact text, capitals and spaces included, both when the page is built and when the
// print button is clicked.
const QString Recibos = QStringLiteral("Recibos de Clientes");
const QString Libres = QStringLiteral("Solo");

// Held inside the function, so it is built on first use whatever the order in which static objects
// start. The reference lets fija_lienzo replace it; while it is empty, labels go to the printer.
frmEtiquetas::LienzoEtiquetas& lienzo_prueba() {
    static frmEtiquetas::LienzoEtiquetas f;
    return f;
}

// A position or copies box: digits only, 1 to begin with, all of it chosen on entry.
void prepara_entero(QLineEdit* e) {
    e->setText(QStringLiteral("1"));
    // The pattern also matches no digits at all, so the box can be emptied and its readers must
    // expect empty text. The field owns the validator and deletes it with itself.
    e->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("\\d*")), e));
    selecciona_al_entrar(e);
}


}  // namespace

frmEtiquetas::frmEtiquetas(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("frmEtiquetas"));
}

// Searches by object name, in the form bdCampo(3). Gives null when no child bears that name, as
// happens before setTabla has built a page.
QLineEdit* frmEtiquetas::campo(int i) const {
    return findChild<QLineEdit*>(QStringLiteral("bdCampo(%1)").arg(i));
}

void frmEtiquetas::setTabla(const QString& t) {
    // The first name that isn't empty settles the window for good: a second call would lay another
    // page over the widgets already there.
    if (!tabla_.isEmpty()) return;
    tabla_ = t;
    if (t == Libres) {
        construye_libres();
        return;
    }
    // Any other name is kept all the same, so the window stays blank and btnImprimir_Click answers
    // that it is not available.
    if (t != Recibos) return;
    Ui::PaginaDiscoRecibos ui;
    ui.setupUi(this);
    restaura_nombres_indexados(this);
    auto* digitos = new QRegularExpressionValidator(QRegularExpression(QStringLiteral("\\d*")), this);
    desde_ = ui.bdCampo_1_;
    hasta_ = ui.bdCampo_2_;
    desde_->setValidator(digitos);
    hasta_->setValidator(digitos);
    eti_desde_ = ui.etiDesdeReciboN;
    eti_hasta_ = ui.etiHastaReciboN;
    QLineEdit* rango[2] = {desde_, hasta_};
    QPushButton* buscar[2] = {ui.btnBuscar_1_, ui.btnBuscar_2_};
    resumen_[0] = ui.etiNombre_1_;
    resumen_[1] = ui.etiNombre_2_;
    // The only choice of receipts: it stays chosen, and a click opens the range and goes to it.
    optSeleccion = ui.optSeleccion;
    // Checked from code, which does not emit clicked, so opening the window does not run the
    // handler below or move the focus.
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
    for (int i = 0; i < 2; ++i) {
        // The arrays count from 0 but the receipt methods from 1: the first button, i = 0,
        // searches for bound 1, the lower one.
        connect(buscar[i], &QPushButton::clicked, this, [this, i] { busca_recibo(i + 1); });
        rango[i]->installEventFilter(this);
    }
    comEstado = ui.comEstado;
    moneda_ = ui.etiNombre_0_;
    // The disk's currency: euros whatever the company's main one, as banks take them.
    moneda_->setText(QStringLiteral("Euros"));
    TxtFecha = ui.TxtFecha;
    // The charge date most runs take; the run refuses an empty one.
    TxtFecha->setText(formatea(hoy()));
    connect(TxtFecha, &QLineEdit::editingFinished, this, [this] {
        // Only typing sets the modified flag; setText clears it, so the date proposed above is not
        // checked. Enter and leaving the field can both signal the end of editing, and clearing
        // the flag afterwards keeps the same text from being checked twice.
        if (TxtFecha->isModified()) comprueba_fecha(TxtFecha);
        TxtFecha->setModified(false);
    });
    carpeta_ = ui.bdCampo_5_;
    connect(ui.btnAbrir_5_, &QPushButton::clicked, this, [this] { btnAbrir_Click(); });
    opt163 = ui.opt163;
    opt164 = ui.opt164;
    opt164->setChecked(true);
    btnImprimir = ui.btnImprimir;
    connect(btnImprimir, &QPushButton::clicked, this, [this] { btnImprimir_Click(); });
    connect(ui.btnSalir, &QPushButton::clicked, this, &QWidget::close);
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

// Rewrites the summary beside bound 1 (lower) or 2 (upper) from the receipt number now in its box.
// Any other index leaves the box pointer null, and the test returns before resumen_ is read
// outside its two places.
void frmEtiquetas::resume_recibo(int i) {
    QLineEdit* c = i == 1 ? desde_ : i == 2 ? hasta_ : nullptr;
    if (!c || !resumen_[i - 1]) return;
    // A receipt that does not exist reads as empty texts, and its client as missing.
    const QVariant n(a_largo(c->text()));
    const QString tabla = QStringLiteral("Recibos de Clientes");
    // The amount the disk will carry, in the euros the window names.
    double importe = 0;
    try {
        // No amount for this receipt is not an error: value_or puts a default Importe in its
        // place. Only an exception leads to the stored amount.
        importe = importe_disco_csb19(n.toInt()).value_or(Importe()).a_doble();
    } catch (const std::exception&) {
        // An amount that cannot be worked out reads as the stored one; the disk itself refuses it.
        importe = a_doble(descripcion_codigo(tabla, n, QStringLiteral("Importe")));
    }
    // The receipt gives only the client's code, which is then the key for the name in the clients
    // table.
    const qint32 cliente = a_largo(descripcion_codigo(tabla, n, QStringLiteral("Cliente")));
    const QString vence = descripcion_codigo(tabla, n, QStringLiteral("Vencimiento"));
    const QString nombre = descripcion_codigo(QStringLiteral("Clientes"), QVariant(cliente),
                                              QStringLiteral("Razon Social"), true, true);
    resumen_[i - 1]->setText(QStringLiteral("Vcto: ") + vence + QStringLiteral(" Importe: ") +
                             formatea(QVariant(importe), formato::Euros) +
                             QStringLiteral(" Cliente: ") + nombre);
}

void frmEtiquetas::busca_recibo(int i) {
    QLineEdit* c = i == 1 ? desde_ : i == 2 ? hasta_ : nullptr;
    if (!c) return;
    buscar_codigo(c, resumen_[i - 1], QStringLiteral("Recibos de Clientes"), QStringLiteral("Numero"),
                  QStringLiteral("Importe"), false, QString());
    // Has to follow the search, so that the label ends with the full summary of whatever number
    // the box now holds.
    resume_recibo(i);
}

bool frmEtiquetas::eventFilter(QObject* o, QEvent* e) {
    const int i = o == desde_ ? 1 : o == hasta_ ? 2 : 0;
    // Leaving a bound refreshes its summary, but the event still goes on to the field, which needs
    // it to finish losing the focus. F4 is different: it is used up here and the field never sees
    // it.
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
    // A cancelled dialog returns an empty path, and the folder already shown stays.
    if (!c.isEmpty()) carpeta_->setText(c);
}

// Applies to every window of this class, since the function is shared. Passing an empty one brings
// the printer back.
void frmEtiquetas::fija_lienzo(LienzoEtiquetas f) {
    lienzo_prueba() = std::move(f);
}

QStringList frmEtiquetas::lineas() const {
    QStringList l;
    // A missing box still adds an empty text, so each line keeps its place in the list and the
    // list its length.
    for (int i = CampoPrimeraLinea; i <= CampoUltimaLinea; ++i)
        l << (campo(i) ? campo(i)->text() : QString());
    return l;
}

void frmEtiquetas::construye_libres() {
    Ui::PaginaEtiquetasLibres ui;
    ui.setupUi(this);
    restaura_nombres_indexados(this);
    for (QLineEdit* e : {ui.bdCampo_3_, ui.bdCampo_4_, ui.bdCampo_0_}) prepara_entero(e);
    impresion::VentanaEtiquetas::enlaza_flechas(ui.UpDown1, ui.bdCampo_0_);
    comImpresora = ui.comImpresora;
    btnPropiedades = ui.btnPropiedades;
    btnOpciones = ui.btnOpciones;
    btnImprimir = ui.btnImprimir;
    QPushButton* salir = ui.btnSalir;

    connect(btnImprimir, &QPushButton::clicked, this, [this] { btnImprimir_Click(); });
    connect(salir, &QPushButton::clicked, this, &QWidget::close);
    connect(btnOpciones, &QPushButton::clicked, this, [this] { abre_opciones(); });
    connect(btnPropiedades, &QPushButton::clicked, this, [this] { propiedades_impresora(); });
    carga_impresoras();
    // The activated signal comes only from a choice by the user, so filling the list or showing
    // the current printer does not select one.
    connect(comImpresora, &QComboBox::activated, this, [this](int i) { elige_impresora_lista(comImpresora, i); });
}

void frmEtiquetas::carga_impresoras() {
    btnPropiedades->setEnabled(llena_lista_impresoras(comImpresora));
}

void frmEtiquetas::propiedades_impresora() {
    // The set-up of this window's own print: the printer, never a file. What the dialog chose is
    // what the box shows.
    dialogo_impresora(OcultarFichero);
    muestra_impresora_actual(comImpresora);
}

void frmEtiquetas::abre_opciones() {
    QWidget* w = crea_ventana_o_avisa(QStringLiteral("frmOpcionesEtiquetas"));
    if (!w) return;
    // The pointer is not kept here, so the window frees itself when closed.
    w->setAttribute(Qt::WA_DeleteOnClose);
    muestra_ventana(w, false);
}

// Asks and refuses first, and takes the printer only when the user has agreed to print, so an open
// question does not hold it.
void frmEtiquetas::imprime_libres() {
    const auto pedidas = impresion::VentanaEtiquetas::copias_de(campo(CampoCopias), windowTitle());
    if (!pedidas) return;
    const int copias = *pedidas;
    // A count of 0 ends here without a message; one above the limit has already been reported by
    // copias_de.
    if (copias < 1) return;
    // A line longer than its label is cut at its edge: the user is told first.
    if (const QStringList avisos = impresion::avisos_etiquetas_libres(lineas()); !avisos.isEmpty() &&
        MsgBox(impresion::texto_avisos_etiquetas({}, avisos) + QStringLiteral("\n\n¿Desea imprimirlas de todos modos?"),
               Botones::SiNo, Icono::Pregunta, windowTitle()) != Respuesta::Si)
        return;
    // Held until the labels' job is ended or thrown away, and no longer.
    std::optional<TurnoImpresora> turno;
    // Declared after the turn on purpose of order: locals are destroyed in reverse, so at a normal
    // end the canvas goes first and the printer is released after it. The early exits and the
    // error path below reset them by hand in that same order.
    std::unique_ptr<impresion::Lienzo> lienzo;
    if (lienzo_prueba()) {
        // A supplied canvas takes no printer turn, but it may still say that it needs a printer,
        // which is tested below.
        lienzo = lienzo_prueba()();
    } else {
        if (!hay_impresoras()) {
            aviso_sin_impresora();
            return;
        }
        turno.emplace(Printer());
        if (!*turno) {
            aviso_impresora_ocupada();
            return;
        }
        lienzo = std::make_unique<impresion::LienzoPintor>(Printer());
    }
    if (lienzo->necesita_impresora() && !hay_impresoras()) {
        lienzo.reset();
        turno.reset();
        aviso_sin_impresora();
        return;
    }
    try {
        impresion::imprime_etiquetas_libres(
            *lienzo, lineas(), copias,
            static_cast<int>(std::lround(a_doble(campo(CampoFila)->text()))),
            static_cast<int>(std::lround(a_doble(campo(CampoColumna)->text()))));
    } catch (const std::exception& e) {
        // The job is thrown away, and the printer free, before the message.
        lienzo->descarta();
        lienzo.reset();
        turno.reset();
        muestra_error(e);
    }
}

void frmEtiquetas::keyPressEvent(QKeyEvent* e) {
    // The modifiers must be exactly Ctrl, so Ctrl+Shift+S does not close the window.
    if (e->key() == Qt::Key_S && e->modifiers() == Qt::ControlModifier) {
        close();
        return;
    }
    if ((e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter)) {
        focusNextChild();
        return;
    }
    // Returning without calling the base class leaves the event accepted, so Escape does nothing
    // here and does not reach a parent.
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
    // Compared as numbers, so 9 to 10 passes although "9" sorts after "10" as text. Equal bounds
    // pass too: 5 to 5 is a single receipt.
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
        // Text that cannot be read as a date becomes a null QDate, so no exception leaves the
        // click handler and the disk routine receives the date as missing.
        e.cargo = a_fecha(TxtFecha->text());
    } catch (...) {
        e.cargo = QDate();
    }
    e.carpeta = carpeta_->text();
    e.longitud = opt163->isChecked() ? 162 : 163;
    ejecuta_disco_csb19(e, windowTitle(), this);
}

void frmEtiquetas::closeEvent(QCloseEvent* e) {
    // Only the receipt page has a folder box. Its text is saved at each close, even if no disk was
    // made, and setTabla reads it back under the same two names.
    if (carpeta_) SaveSetting(QStringLiteral("Empresa"), QStringLiteral("CarpetaBanco"), carpeta_->text());
    QWidget::closeEvent(e);
}

// Must run before any of these windows is asked for by name. A frmEtiquetas made this way is still
// blank until setTabla is called on it.
void registra_ventana_etiquetas() {
    registra_ventana(QStringLiteral("frmEtiquetas"), [] { return new frmEtiquetas; });
    registra_ventana(QStringLiteral("frmImprimirEtiquetas"),
                     [] { return new impresion::frmImprimirEtiquetas; });
    registra_ventana(QStringLiteral("frmImprimirEtiArticulos"),
                     [] { return new impresion::frmImprimirEtiArticulos; });
}

}  // namespace tarnex
