#include "core/text/MensajesEstandar.h"

#include "core/text/Mensajes.h"
#include "core/win/Configuracion.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPrinterInfo>
#include <QTextEdit>

namespace tarnex {

namespace {

std::function<QStringList()>& lista_impresoras() {
    static std::function<QStringList()> lista;
    return lista;
}

// The value of a field as the record windows read it: the text of a text box or combo box.
QString texto_campo(const QWidget* campo) {
    if (const auto* t = qobject_cast<const QLineEdit*>(campo)) return t->text();
    if (const auto* c = qobject_cast<const QComboBox*>(campo)) return c->currentText();
    if (const auto* p = qobject_cast<const QPlainTextEdit*>(campo)) return p->toPlainText();
    if (const auto* e = qobject_cast<const QTextEdit*>(campo)) return e->toPlainText();
    return {};
}

}  // namespace

void muestra_error(long numero, const QString& descripcion) {
    mensajes().puntero(Puntero::Normal);
    const QString texto = QStringLiteral("Se ha producido el error nº ") + QString::number(numero) +
                          QLatin1Char('.') + QLatin1Char('\n') + descripcion + QLatin1Char('.');
    MsgBox(texto, Botones::Aceptar, Icono::Informacion);
}

void muestra_error(const ErrorTarnex& e) {
    muestra_error(e.numero(), e.descripcion());
}

void muestra_error(const std::exception& e) {
    if (const auto* t = dynamic_cast<const ErrorTarnex*>(&e)) {
        muestra_error(*t);
        return;
    }
    muestra_error(0, QString::fromLocal8Bit(e.what()));
}

void muestra_error() {
    const std::exception_ptr actual = std::current_exception();
    if (!actual) {
        muestra_error(0, QString());
        return;
    }
    try {
        std::rethrow_exception(actual);
    } catch (const std::exception& e) {
        muestra_error(e);
    } catch (...) {
        muestra_error(0, QString());
    }
}

bool campo_obligatorio(QWidget* campo, QLabel* etiqueta, const QString& titulo) {
    if (!campo) return false;
    // Only the exactly empty text counts: a field holding blanks is filled.
    if (!texto_campo(campo).isEmpty()) return false;
    const QString rotulo = etiqueta ? etiqueta->text() : QString();
    MsgBox(rotulo + QStringLiteral(". Campo a rellenar obligatorio."), Botones::Aceptar,
           Icono::Informacion, titulo);
    campo->setFocus();
    return true;
}

void muestra_mensaje_espera(const QString& texto) {
    mensajes().puntero(Puntero::Espera);
    mensajes().muestra_espera(texto);
}

void oculta_mensaje_espera() {
    mensajes().puntero(Puntero::Normal);
    mensajes().oculta_espera();
}

void mensaje_debug(const QString& texto) {
    if (GetSetting(QStringLiteral("Opciones"), QStringLiteral("Debug")) != QLatin1String("1"))
        return;
    MsgBox(texto, Botones::Aceptar, Icono::Ninguno);
}

bool hay_impresoras() {
    const auto& lista = lista_impresoras();
    const QStringList impresoras = lista ? lista() : QPrinterInfo::availablePrinterNames();
    return !impresoras.isEmpty();
}

void aviso_sin_impresora() {
    MsgBox(QStringLiteral("No existe ninguna impresora instalada en este equipo."),
           Botones::Aceptar, Icono::Informacion);
}

void fija_lista_impresoras(std::function<QStringList()> lista) {
    lista_impresoras() = std::move(lista);
}

}  // namespace tarnex
