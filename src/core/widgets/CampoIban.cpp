/*
 * Wires one text field so that a whole IBAN put into it is spread over the boxes of an account.
 * acepta_iban_completo connects three signals that share two strings, the text last refused and
 * the text before the latest change. A paste, a complete Spanish IBAN or leaving the field leads
 * to reparte_iban, which parses the text and then either fills the boxes or shows the refusal.
 */
#include "core/widgets/CampoIban.h"

#include "core/base/Mensajes.h"
#include "core/text/IbanTecleado.h"
#include "core/widgets/CamposTexto.h"

#include <QLineEdit>

#include <memory>

namespace tarnex {

namespace {

// The longest IBAN (34 characters) written in groups of four.
constexpr int LargoIbanEscrito = 42;

}  // namespace

bool reparte_iban(const CamposCuenta& c, const QString& rotulo) {
    if (!c.iban) return true;
    const QString texto = c.iban->text();
    const IbanTecleado r = lee_iban_tecleado(texto);
    // A bare prefix is a finished state and no error: there is nothing to split.
    if (r.resultado == IbanTecleado::Resultado::Prefijo) return true;
    if (r.resultado != IbanTecleado::Resultado::Cuenta) {
        MsgBox(mensaje_iban_tecleado(r, texto, rotulo), Botones::Aceptar, Icono::Exclamacion);
        c.iban->setFocus();
        return false;
    }
    c.iban->setText(r.prefijo);
    if (c.entidad) c.entidad->setText(r.entidad);
    if (c.sucursal) c.sucursal->setText(r.sucursal);
    if (c.digito_control) c.digito_control->setText(r.digito_control);
    if (c.cuenta) c.cuenta->setText(r.cuenta);
    if (c.digito_control) comprueba_digito_control(c.digito_control, r.entidad + r.sucursal, r.cuenta);
    return true;
}

void acepta_iban_completo(const CamposCuenta& c, const QString& rotulo, std::function<void()> rellenada) {
    if (!c.iban) return;
    c.iban->setMaxLength(LargoIbanEscrito);
    // The text last refused: leaving the field for the message does not show it twice.
    auto avisado = std::make_shared<QString>();
    auto procesa = [c, rotulo, rellenada, avisado] {
        const QString texto = c.iban->text();
        if (lee_iban_tecleado(texto).resultado == IbanTecleado::Resultado::Prefijo) return;
        if (texto == *avisado) return;
        *avisado = texto;
        if (reparte_iban(c, rotulo)) {
            avisado->clear();
            if (rellenada) rellenada();
        }
    };
    // The text before the user's change (textEdited comes before textChanged): more than one
    // character put in at once was pasted.
    auto antes = std::make_shared<QString>(c.iban->text());
    QObject::connect(c.iban, &QLineEdit::textEdited, c.iban, [procesa, antes](const QString& t) {
        qsizetype inicio = 0;
        while (inicio < t.size() && inicio < antes->size() && t[inicio] == antes->at(inicio)) ++inicio;
        qsizetype fin = 0;
        // The two ends must not overlap: "11" becoming "111" gives inicio 2 and fin 0, so one
        // character counts as new.
        while (fin < t.size() - inicio && fin < antes->size() - inicio &&
               t[t.size() - 1 - fin] == antes->at(antes->size() - 1 - fin))
            ++fin;
        QString compacto = t;
        compacto.remove(u' ');
        // Pasting a 24-character IBAN over "ES" leaves 22 new characters; overtyping one digit
        // leaves 1, which is no paste.
        const bool pegado = t.size() - inicio - fin > 1 && compacto.size() > 4;
        const bool espanol_entero =
            compacto.size() == 24 && compacto.startsWith(QLatin1String("ES"), Qt::CaseInsensitive);
        if (pegado || espanol_entero) procesa();
    });
    // textChanged fires for setText as well, so text written by the program is tracked along with
    // what the user types.
    QObject::connect(c.iban, &QLineEdit::textChanged, c.iban, [antes](const QString& t) { *antes = t; });
    QObject::connect(c.iban, &QLineEdit::editingFinished, c.iban, procesa);
}

}  // namespace tarnex
