#include "core/widgets/MensajesQt.h"

#include "core/text/MensajesEstandar.h"
#include "core/widgets/frmMensaje.h"
#include "core/widgets/frmPreguntaContrasena.h"
#include "core/widgets/frmPreguntaSerieNumero.h"

#include <QApplication>
#include <QMessageBox>
#include <QPrinterInfo>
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

}  // namespace

void instala_interfaz_escritorio() {
    static MensajesQt qt;
    fija_interfaz_escritorio(&qt);
    fija_lista_impresoras_sistema([] { return QPrinterInfo::availablePrinterNames(); });
}

Respuesta MensajesQt::mensaje(const QString& texto, Botones botones, Icono icono,
                              const QString& titulo) {
    QMessageBox caja(icono_qt(icono), titulo, texto, QMessageBox::NoButton,
                     QApplication::activeWindow());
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
    ventana->setPregunta(pregunta);
    ventana->setTitulo(documento);
    ventana->setDefecto1(serie);
    ventana->setDefecto2(numero);
    ventana->exec();
    if (!ventana->Eleccion()) return std::nullopt;
    return ventana->Resultado1() + ventana->Resultado2();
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
