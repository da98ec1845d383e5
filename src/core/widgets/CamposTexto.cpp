/*
 * Reads, checks and tidies single fields of a window. The checks share one pattern: a routine of
 * the text layer judges the text and returns a normalized form, which is written back into the
 * field, and a refusal becomes a message box. They differ in what follows a refusal: some return
 * the focus to the field, others only report through the result or the message.
 */
#include "core/widgets/CamposTexto.h"

#include "core/base/Mensajes.h"
#include "core/text/ComprobacionesIdentidad.h"
#include "core/text/FechasHoras.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextEdit>

namespace tarnex {

namespace {

QString titulo_de(const QLineEdit* campo) {
    const QWidget* w = campo->window();
    return w ? w->windowTitle() : QString();
}

}  // namespace

// A null pointer fails every cast as well and ends as the empty text.
QString texto_campo(const QWidget* campo) {
    if (const auto* t = qobject_cast<const QLineEdit*>(campo)) return t->text();
    if (const auto* c = qobject_cast<const QComboBox*>(campo)) return c->currentText();
    if (const auto* p = qobject_cast<const QPlainTextEdit*>(campo)) return p->toPlainText();
    if (const auto* e = qobject_cast<const QTextEdit*>(campo)) return e->toPlainText();
    return {};
}

// True stands for a missing value, the reverse of comprueba_hora and comprueba_digito_control,
// where true is the good outcome. No field at all gives false.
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

void comprueba_fecha(QLineEdit* campo) {
    if (!campo) return;
    const CampoRevisado r = revisa_fecha(campo->text());
    if (!r.valido) {
        MsgBox(QStringLiteral("Fecha incorrecta."), Botones::Aceptar, Icono::Informacion,
               titulo_de(campo));
        campo->setFocus();
        return;
    }
    // setText moves the cursor to the end and clears the undo history, so a text already in its
    // final form is left alone.
    if (r.texto != campo->text()) campo->setText(r.texto);
}

bool comprueba_hora(QLineEdit* campo) {
    if (!campo) return true;
    const CampoRevisado r = revisa_hora(campo->text());
    if (!r.valido) {
        MsgBox(QStringLiteral("Hora incorrecta."), Botones::Aceptar, Icono::Informacion,
               titulo_de(campo));
        // The focus is not moved here: the caller learns of the refusal from the result.
        return false;
    }
    if (r.texto != campo->text()) campo->setText(r.texto);
    return true;
}

void formatea_hora(QLineEdit* campo, bool corta) {
    if (!campo) return;
    const CampoRevisado r = revisa_hora_tecleada(campo->text(), corta);
    // The rewritten text goes in before the verdict is looked at, so a refused entry also shows
    // what revisa_hora_tecleada made of it.
    if (r.texto != campo->text()) campo->setText(r.texto);
    if (!r.valido) {
        MsgBox(QStringLiteral("Hora incorrecta."), Botones::Aceptar, Icono::Informacion,
               titulo_de(campo));
        campo->setFocus();
    }
}

void comprueba_letra_nif(QLineEdit* campo) {
    if (!campo) return;
    const QString texto = campo->text().toUpper();
    // The upper case stays even when the letter is then refused.
    campo->setText(texto);
    if (!letra_nif_correcta(texto))
        MsgBox(QStringLiteral("Error, la letra del NIF/CIF no corresponde con el dato. Revise el "
                              "número de NIF/CIF."),
               Botones::Aceptar, Icono::Critico);
}

bool comprueba_digito_control(QLineEdit* campo, const QString& banco_sucursal,
                              const QString& cuenta) {
    if (!campo) return false;
    const CampoRevisadoDc r = revisa_digito_control(campo->text(), banco_sucursal, cuenta);
    if (r.valido) {
        if (r.texto != campo->text()) campo->setText(r.texto);
        return true;
    }
    MsgBox(QStringLiteral("Error, el dígito de control no es correcto. Revise todos los campos "
                          "bancarios."),
           Botones::Aceptar, Icono::Critico);
    return false;
}

void provincia_de_codigo_postal(QLineEdit* codigo_postal, QWidget* provincia) {
    if (!codigo_postal || !provincia) return;
    const QString nombre = provincia_de_codigo(codigo_postal->text());
    if (nombre.isEmpty()) return;
    // A combo box that is not editable only selects an item with exactly this text; without a
    // match it keeps its choice.
    if (auto* t = qobject_cast<QLineEdit*>(provincia))
        t->setText(nombre);
    else if (auto* c = qobject_cast<QComboBox*>(provincia))
        c->setCurrentText(nombre);
}

}  // namespace tarnex
