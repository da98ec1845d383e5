/*
 * Runs the staff clock window: it pages through employee buttons, checks the typed key and records
 * an entry or an exit. The constructor loads the reasons and the slots, and muestra_pagina turns
 * one page of slots into buttons. A click goes to pulsa_hueco, which either turns the page or
 * identifies the employee and keeps the code and time in empleado_ and identificado_. registra
 * relies on both, so identification has to come first. Once an event is recorded the window closes
 * and destroys itself.
 */
#include "reports/registers/frmControlPresencia.h"

#include "core/base/EstadoPrograma.h"
#include "core/base/Mensajes.h"
#include "core/base/Reloj.h"
#include "core/data/ModBasedatos.h"
#include "core/data/PermisosUsuario.h"
#include "core/text/MensajesEstandar.h"
#include "core/widgets/ColoresFondo.h"
#include "core/widgets/RegistroVentanas.h"
#include "core/widgets/RutinasVentanas.h"
#include "ui/controls/NombresIndexados.h"
#include "ui/controls/TamletButton.h"
#include "ui_frmControlPresencia.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

namespace tarnex::informes {

namespace {

constexpr int kLado = 120;                      // an employee button
// These colours hold red in the lowest byte and blue in the highest, the reverse of the usual web
// order: 0x000080 is a dark red, not a blue.
constexpr qint32 kVerde = 0x008000;             // RGB(0, 128, 0)
constexpr qint32 kGranate = 0x000080;           // RGB(128, 0, 0)
constexpr qint32 kGris = 0xE0E0E0;              // RGB(224, 224, 224)

}  // namespace

frmControlPresencia::frmControlPresencia(QWidget* parent) : QWidget(parent), ui(new Ui::frmControlPresencia) {
    ui->setupUi(this);
    restaura_nombres_indexados(this);
    // close() leads to the deletion of the window, so code that calls it should not rely on the
    // object afterwards; in registra it is the last step.
    setAttribute(Qt::WA_DeleteOnClose);
    // Both action buttons share one place; "Entrada", when shown, lies over "Salida".
    for (int i : {1, 0}) {
        auto* b = new TamletButton(ui->zonaOperacion);
        b->setObjectName(QStringLiteral("CmdOperacion(%1)").arg(i));
        b->setCaption(i == 0 ? QStringLiteral("Entrada") : QStringLiteral("Salida"));
        b->setAccessibleName(b->Caption());
        b->setBackColor(i == 0 ? kVerde : kGranate);
        b->setForeColor(0xFFFFFF);
        b->setGeometry(0, 0, 200, 70);
        // The index is captured by value and is also the argument of registra: 0 for "Entrada", 1
        // for "Salida".
        connect(b, &TamletButton::Click, this, [this, i] { registra(i); });
        CmdOperacion[i] = b;
    }
    // "Entrada" has to stay on top, because ControlOperaciones chooses between the two by hiding
    // or showing only this one.
    CmdOperacion[0]->raise();
    for (auto** nav : {&cmdAtras, &cmdAdelante}) {
        *nav = new TamletButton(ui->p);
        // The loop walks the addresses of the two members, so comparing addresses tells which
        // arrow is being built.
        const bool atras = nav == &cmdAtras;
        (*nav)->setObjectName(atras ? QStringLiteral("cmdAtras") : QStringLiteral("cmdAdelante"));
        (*nav)->setCaption(atras ? QStringLiteral("Anterior") : QStringLiteral("Siguiente"));
        (*nav)->setAccessibleName((*nav)->Caption());
        (*nav)->setBackColor(kGris);
        (*nav)->resize(kLado, kLado);
        (*nav)->hide();
        // The lambda reads pos_atras_ or pos_adelante_ when clicked, not now: muestra_pagina sets
        // them again for each page that has an arrow.
        connect(*nav, &TamletButton::Click, this, [this, atras] { pulsa_hueco(atras ? pos_atras_ : pos_adelante_); });
    }
    // The digit goes in at the cursor of the key field and replaces any selected text. The digit
    // is the index in the button's name, so renaming a keypad button changes what it types.
    for (auto [d, b] : controles_indexados<QPushButton>(this, QStringLiteral("btnNumero")))
        connect(b, &QPushButton::clicked, this, [this, d = d] { ui->t->insert(QString::number(d)); });
    connect(ui->btnLimpiar, &QPushButton::clicked, ui->t, &QLineEdit::clear);
    connect(ui->cmdAgregar, &TamletButton::Click, this, &frmControlPresencia::agrega_motivo_pulsado);
    connect(ui->cmdEliminar, &TamletButton::Click, this, &frmControlPresencia::elimina_motivo_pulsado);
    connect(ui->btnTeclado, &TamletButton::Click, this, &frmControlPresencia::teclado);
    connect(ui->cmdInforme, &TamletButton::Click, this, &frmControlPresencia::abre_informe);
    connect(ui->cmdSalir, &TamletButton::Click, this, &QWidget::close);
    // Takes all that follows the first separator: "3 - Medico - revision" becomes "Medico -
    // revision". The flag keeps a reload of the list from overwriting a note the user has typed.
    connect(ui->cmdPlantilla, &QComboBox::currentTextChanged, this, [this](const QString& t) {
        if (copia_motivo_ && !t.isEmpty()) ui->txtObservaciones->setText(t.section(QStringLiteral(" - "), 1));
    });
    tmrMensaje = new QTimer(this);
    tmrMensaje->setSingleShot(true);
    connect(tmrMensaje, &QTimer::timeout, this, [this] { ui->frameMensaje->hide(); });
    // ColorVentana is split with red in the low byte: 0xE0C0A0 gives red A0, green C0 and blue E0.
    pon_fondo(ui->p, QPalette::Window,
              QColor(estado().ColorVentana & 0xFF, (estado().ColorVentana >> 8) & 0xFF,
                     (estado().ColorVentana >> 16) & 0xFF),
              true);
    // An error here is shown and the window still opens. If the reasons or the slots fail to load,
    // huecos_ stays empty and there are no employee buttons.
    try {
        BaseDatos& bd = base_datos_empresa();
        recarga_motivos();
        huecos_ = huecos_control(bd);
        pagina_ = 0;
        muestra_pagina();
    } catch (const std::exception& e) {
        muestra_error(e);
    }
    ui->txtObservaciones->clear();
    // Set again here because recarga_motivos leaves the flag false when reading the reasons
    // throws.
    copia_motivo_ = true;
}

frmControlPresencia::~frmControlPresencia() = default;

// Clearing and refilling the combo changes its current text, since the first item added becomes
// the current one. With the flag down, those signals do not touch the note.
void frmControlPresencia::recarga_motivos() {
    copia_motivo_ = false;
    ui->cmdPlantilla->clear();
    ui->cmdPlantilla->addItems(motivos_salida(base_datos_empresa()));
    copia_motivo_ = true;
}

// Buttons are added in page order without gaps, so the index in botones_ is the page position. A
// position past the end of a short last page gives null.
TamletButton* frmControlPresencia::boton(int i) const {
    return i >= 0 && i < static_cast<int>(botones_.size()) ? botones_[i] : nullptr;
}

qint32 frmControlPresencia::ColorFondo(const QString& textoboton, const QString& ID) {
    // Arrow slots return before their ID is read as a number. For an employee the colour comes
    // from the action buttons, so both stay alike, at the cost of one presence check per button.
    if (textoboton == QLatin1String("<") || textoboton == QLatin1String(">")) return kGris;
    return esta_dentro(base_datos_empresa(), ID.toInt()) ? CmdOperacion[0]->BackColor() : CmdOperacion[1]->BackColor();
}

void frmControlPresencia::muestra_pagina() {
    // The page is rebuilt from scratch, so the colours reflect who is in at this moment. The two
    // navigation arrows are not in botones_ and survive the rebuild.
    for (TamletButton* b : botones_) delete b;
    botones_.clear();
    cmdAtras->hide();
    cmdAdelante->hide();
    constexpr int columnas = 7;
    for (int i = 0; i < kHuecosPagina; ++i) {
        // With 14 slots to a page, position 3 of page 1 is slot 14 + 3 = 17. The arrows take up
        // slots of the list like employees do.
        const size_t k = static_cast<size_t>(pagina_) * kHuecosPagina + i;
        if (k >= huecos_.size()) break;
        const Hueco& h = huecos_[k];
        auto* b = new TamletButton(ui->p);
        b->setObjectName(QStringLiteral("s(%1)").arg(i));
        // Seven columns of 120 pixels: position 9 falls in column 2 of row 1, at x 240 and y 120.
        b->setGeometry((i % columnas) * kLado, (i / columnas) * kLado, kLado, kLado);
        b->setCaption(h.texto);
        b->setAccessibleName(h.texto);
        // The employee code travels in this property; pulsa_hueco reads it back after a click.
        b->setProperty("Tag", h.codigo);
        b->setBackColor(ColorFondo(h.texto, h.codigo));
        b->setForeColor(0xFFFFFF);
        connect(b, &TamletButton::Click, this, [this, i] { pulsa_hueco(i); });
        b->show();
        botones_.push_back(b);
        // The lasting arrow is laid exactly over the page's own "<" or ">" button and raised, so
        // it receives the click. The covered button is deleted when the page turns, while the one
        // that was clicked lives on.
        TamletButton* nav = h.texto == QLatin1String("<") ? cmdAtras : h.texto == QLatin1String(">") ? cmdAdelante : nullptr;
        if (nav) {
            (nav == cmdAtras ? pos_atras_ : pos_adelante_) = i;
            nav->setGeometry(b->geometry());
            nav->show();
            nav->raise();
        }
    }
}

void frmControlPresencia::pulsa_hueco(int posicion) {
    TamletButton* b = boton(posicion);
    if (!b) return;
    const QString texto = b->Caption();
    // The arrows are told apart by caption and handled before any key check, so paging needs no
    // identification.
    if (texto == QLatin1String(">") || texto == QLatin1String("<")) {
        pagina_ += texto == QLatin1String(">") ? 1 : -1;
        muestra_pagina();
        return;
    }
    try {
        empleado_ = b->property("Tag").toString().toInt();
        // empleado_ already holds the new code when the key is refused, so the panel opened for an
        // earlier employee is hidden.
        if (!identifica_empleado(base_datos_empresa(), empleado_, ui->t->text())) {
            ui->Picture1->show();
            ui->frmAlta->hide();
            Mensaje(QStringLiteral("Clave Erronea"));
            return;
        }
        ui->Picture1->hide();
        ControlOperaciones();
        ui->lblEmpleado->setText(texto.section(QStringLiteral(" - "), 1));
        // The time is fixed on identification and registra uses it: an employee identified at
        // 08:59:50 who presses the button at 09:00:10 is recorded at 08:59:50.
        identificado_ = ahora();
        ui->lblHora->setText(identificado_.time().toString(QStringLiteral("HH:mm:ss")));
        ui->frmAlta->show();
    } catch (const std::exception& e) {
        muestra_error(e);
    }
}

void frmControlPresencia::ControlOperaciones() {
    // Someone who is out sees "Entrada" covering "Salida"; for someone who is in it is hidden and
    // "Salida" shows from underneath.
    CmdOperacion[0]->setVisible(!esta_dentro(base_datos_empresa(), empleado_));
    CmdOperacion[1]->show();
}

void frmControlPresencia::Mensaje(const QString& texto) {
    ui->lblTexto->setText(texto);
    ui->frameMensaje->show();
    // Starting a running timer restarts it, so a second message gets its full 1.5 seconds.
    tmrMensaje->start(1500);
}

void frmControlPresencia::registra(int elemento) {
    // The caption is itself the action passed to registra_evento and mensaje_registro, so changing
    // the button's text changes what is recorded.
    const QString accion = CmdOperacion[elemento]->Caption();
    try {
        registra_evento(base_datos_empresa(), accion, empleado_,
                        QDateTime(identificado_.date(), QTime::fromString(ui->lblHora->text(), QStringLiteral("HH:mm:ss"))),
                        ui->txtObservaciones->text());
    } catch (const std::exception& e) {
        // On failure the window stays open with the employee and the note in place, so the
        // recording can be tried again.
        muestra_error(e);
        return;
    }
    MsgBox(mensaje_registro(accion), Botones::Aceptar, Icono::Ninguno);
    close();
}

void frmControlPresencia::agrega_motivo_pulsado() {
    if (ui->txtObservaciones->text().isEmpty()) return;
    try {
        agrega_motivo(base_datos_empresa(), ui->txtObservaciones->text());
        // The reload brings the new reason into the combo without altering the note just typed.
        recarga_motivos();
    } catch (const std::exception& e) {
        muestra_error(e);
        return;
    }
    MsgBox(QStringLiteral("Agregado"), Botones::Aceptar, Icono::Ninguno);
}

void frmControlPresencia::elimina_motivo_pulsado() {
    if (ui->cmdPlantilla->count() == 0) return;
    try {
        elimina_motivo(base_datos_empresa(), ui->cmdPlantilla->currentText());
        recarga_motivos();
    } catch (const std::exception& e) {
        muestra_error(e);
        return;
    }
    MsgBox(QStringLiteral("Eliminado"), Botones::Aceptar, Icono::Ninguno);
}

void frmControlPresencia::teclado() {
    std::unique_ptr<QWidget> w(crea_ventana_o_avisa(QStringLiteral("frmTeclado")));
    if (!w) return;
    w->setProperty("TextoInicial", ui->txtObservaciones->text());
    w->setProperty("modelo", QStringLiteral("2"));
    muestra_ventana(w.get(), true);
    // The keyboard window exchanges data through properties. They are read after muestra_ventana
    // returns and before `w` destroys the window; without "Eleccion" the note is left alone.
    if (w->property("Eleccion").toBool()) {
        ui->txtObservaciones->setText(w->property("Resultado1").toString());
        ui->txtObservaciones->setFocus();
    }
}

void frmControlPresencia::abre_informe() {
    // The attendance of everyone: not for anyone at the kiosk.
    if (!permiso_usuario(estado().UsuarioActual, QStringLiteral("C111"))) {
        muestra_sin_permiso();
        return;
    }
    std::unique_ptr<QWidget> w(crea_ventana_o_avisa(QStringLiteral("FrmInformeControlPersonal")));
    if (w) muestra_ventana(w.get(), true);
}

}  // namespace tarnex::informes
