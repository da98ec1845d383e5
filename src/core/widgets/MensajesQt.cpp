#include "core/widgets/MensajesQt.h"

#include "core/widgets/CierresConDialogo.h"
#include "core/text/MensajesEstandar.h"
#include "core/base/VentanaMensajes.h"
#include "core/widgets/frmMensaje.h"
#include "core/widgets/ColaImpresion.h"
#include "core/widgets/frmPreguntaContrasena.h"
#include "core/widgets/frmPreguntaSerieNumero.h"

#include <QApplication>
#include <QFileDialog>
#include <QFileInfo>
#include <QAbstractButton>
#include <QMessageBox>
#include <QTextEdit>
#include <memory>

namespace tarnex {

namespace {

QMessageBox::Icon icono_qt(Icono i) {
    switch (i) {
    case Icono::Informacion: return QMessageBox::Information;
    case Icono::Pregunta: return QMessageBox::Question;
    case Icono::Exclamacion: return QMessageBox::Warning;
    case Icono::Critico: return QMessageBox::Critical;
    case Icono::Ninguno: break;
    }
    return QMessageBox::NoIcon;
}

// Windows that never raise a message: tooltips, menus, the splash and the wait window.
bool ventana_de_trabajo(const QWidget* w) {
    const Qt::WindowType t = w->windowType();
    return w->isVisible() && t != Qt::ToolTip && t != Qt::Popup && t != Qt::SplashScreen &&
           t != Qt::Tool;
}

bool siempre_encima(const QWidget* w) {
    return w->windowFlags().testFlag(Qt::WindowStaysOnTopHint);
}

// A shown window that a message must not fall behind: any but tooltips and menus.
bool tapa_mensajes(const QWidget* w) {
    const Qt::WindowType t = w->windowType();
    return w->isVisible() && t != Qt::ToolTip && t != Qt::Popup && siempre_encima(w);
}

}  // namespace

// The window the messages belong to, when it is on screen.
QWidget* ventana_duena() {
    auto* w = qobject_cast<QWidget*>(ventana_de_mensajes());
    if (!w) return nullptr;
    w = w->window();
    return w->isVisible() ? w : nullptr;
}

QWidget* ventana_que_pregunta() {
    if (QWidget* w = QApplication::activeModalWidget()) return w;
    if (QWidget* w = ventana_duena()) return w;
    if (QWidget* w = QApplication::activeWindow(); w && ventana_de_trabajo(w)) return w;
    // Nothing active (a bare X display, or the activation still moving between two windows):
    // the window in front is a modal one, then one that stays on top, then any shown one.
    QWidget* modal = nullptr;
    QWidget* encima = nullptr;
    QWidget* visible = nullptr;
    for (QWidget* w : QApplication::topLevelWidgets()) {
        if (!ventana_de_trabajo(w)) continue;
        if (w->isModal()) modal = w;
        if (siempre_encima(w)) encima = w;
        visible = w;
    }
    return modal ? modal : encima ? encima : visible;
}

void pon_encima_de(QWidget* dialogo, QWidget* ventana) {
    if (!ventana) return;
    dialogo->setParent(ventana, dialogo->windowFlags() | Qt::Dialog);
    // A window that stays on top would cover a plain child dialog on some desktops; so would
    // any other that the program keeps on top.
    bool encima = siempre_encima(ventana);
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w != dialogo && tapa_mensajes(w)) encima = true;
    if (encima) dialogo->setWindowFlag(Qt::WindowStaysOnTopHint, true);
}

void instala_interfaz_escritorio() {
    static MensajesQt qt;
    fija_interfaz_escritorio(&qt);
    instala_impresoras_del_sistema();
    vigila_cierres_con_dialogo();
}

Respuesta MensajesQt::mensaje(const QString& texto, Botones botones, Icono icono,
                              const QString& titulo) {
    return mensaje_con_detalle(texto, QString(), botones, icono, titulo);
}

Respuesta MensajesQt::mensaje_con_detalle(const QString& texto, const QString& detalle, Botones botones, Icono icono,
                                          const QString& titulo) {
    QMessageBox caja(icono_qt(icono), titulo, texto, QMessageBox::NoButton);
    QWidget* ventana = ventana_que_pregunta();
    // Another program may be in front: the window the message speaks of comes forward with it.
    if (ventana && ventana == ventana_duena()) {
        ventana->raise();
        ventana->activateWindow();
    }
    pon_encima_de(&caja, ventana);
    // Texts carry names typed by users: never read them as HTML, and keep their line feeds.
    caja.setTextFormat(Qt::PlainText);
    switch (botones) {
    case Botones::Aceptar: caja.setStandardButtons(QMessageBox::Ok); break;
    case Botones::AceptarCancelar:
        caja.setStandardButtons(QMessageBox::Ok | QMessageBox::Cancel);
        break;
    case Botones::SiNo: caja.setStandardButtons(QMessageBox::Yes | QMessageBox::No); break;
    case Botones::SiNoCancelar:
        caja.setStandardButtons(QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
        break;
    case Botones::ReintentarCancelar:
        caja.setStandardButtons(QMessageBox::Retry | QMessageBox::Cancel);
        break;
    }
    if (!detalle.isEmpty()) {
        // The list in the box's own scrolling text, open from the start: the box stays the
        // size of its summary however long the list.
        caja.setDetailedText(detalle);
        for (QAbstractButton* b : caja.buttons())
            if (caja.buttonRole(b) == QMessageBox::ActionRole) b->click();
        // Named as every control is, so that a screen reader says what the list is.
        for (QTextEdit* t : caja.findChildren<QTextEdit*>()) {
            t->setObjectName(QStringLiteral("txtDetalle"));
            t->setAccessibleName(QStringLiteral("Detalle"));
            t->setAccessibleDescription(QStringLiteral("La lista de lo que dice el mensaje"));
        }
    }
    QApplication::setOverrideCursor(Qt::ArrowCursor);
    const int r = caja.exec();
    QApplication::restoreOverrideCursor();
    switch (r) {
    case QMessageBox::Ok: return Respuesta::Aceptar;
    case QMessageBox::Yes: return Respuesta::Si;
    case QMessageBox::No: return Respuesta::No;
    case QMessageBox::Retry: return Respuesta::Reintentar;
    default: return botones == Botones::SiNo ? Respuesta::No : Respuesta::Cancelar;
    }
}

std::optional<QString> MensajesQt::pide_texto(const QString& pregunta, const QString& titulo,
                                              const QString& defecto, bool oculto) {
    // A new prompt window for every question, read back once it has closed.
    auto ventana = std::make_unique<frmPreguntaContrasena>();
    pon_encima_de(ventana.get(), ventana_que_pregunta());
    ventana->setPregunta(pregunta);
    ventana->setTitulo(titulo);
    ventana->setDefecto(defecto);
    ventana->setOculto(oculto);
    ventana->exec();
    if (!ventana->Eleccion()) return std::nullopt;
    return ventana->Resultado1();
}

std::optional<QString> MensajesQt::pide_serie_numero(const QString& pregunta,
                                                     const QString& documento,
                                                     const QString& serie,
                                                     const QString& numero) {
    auto ventana = std::make_unique<frmPreguntaSerieNumero>();
    pon_encima_de(ventana.get(), ventana_que_pregunta());
    ventana->setPregunta(pregunta);
    ventana->setTitulo(documento);
    ventana->setDefecto1(serie);
    ventana->setDefecto2(numero);
    ventana->exec();
    if (!ventana->Eleccion()) return std::nullopt;
    return ventana->Resultado1() + ventana->Resultado2();
}

std::optional<QString> MensajesQt::pide_fichero_guardar(const QString& titulo, const QString& propuesto,
                                                        const QString& filtro) {
    // Opened on the proposed folder, with only the file's name to change.
    const QFileInfo f(propuesto);
    QFileDialog d(nullptr, titulo, f.absolutePath(), filtro);
    pon_encima_de(&d, ventana_que_pregunta());
    d.setAcceptMode(QFileDialog::AcceptSave);
    d.setFileMode(QFileDialog::AnyFile);
    d.selectFile(f.fileName());
    if (d.exec() != QDialog::Accepted || d.selectedFiles().isEmpty()) return std::nullopt;
    return d.selectedFiles().constFirst();
}

void MensajesQt::muestra_espera(const QString& texto) {
    puntero(Puntero::Espera);
    // Without a widget application (command-line tools) there is nothing to show.
    if (!qobject_cast<QApplication*>(QCoreApplication::instance())) return;
    frmMensaje::instancia()->muestra(texto);
}

void MensajesQt::oculta_espera() {
    puntero(Puntero::Normal);
    frmMensaje::descarga();
}

void MensajesQt::puntero(Puntero p) {
    if (!qobject_cast<QApplication*>(QCoreApplication::instance())) return;
    while (QApplication::overrideCursor()) QApplication::restoreOverrideCursor();
    if (p == Puntero::Espera) QApplication::setOverrideCursor(Qt::WaitCursor);
}

}  // namespace tarnex
