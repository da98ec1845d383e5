/*
 * Runs what a document header does when the user leaves one of its fields. The host window gives
 * the control, the name label and its rules through `CabeceraEnEdicion`; the field's text is
 * checked or rewritten in place, and the host is then called back so that its terms, totals or
 * party data follow. The order matters: the callbacks come once the control holds its final text.
 * Leaving the party field can also show warnings, and an exception from these steps ends in the
 * standard error message.
 */
#include "documents/ventana/SalidaCampo.h"

#include "core/base/EstadoPrograma.h"
#include "core/base/Mensajes.h"
#include "core/config/Configuracion.h"
#include "core/data/TotalesDocumento.h"
#include "core/data/BusquedasClave.h"
#include "core/text/Formato.h"
#include "core/text/MensajesEstandar.h"
#include "core/widgets/CamposTexto.h"
#include "core/widgets/CompruebaCodigo.h"
#include "documents/modelo/CamposDocumento.h"

#include <QLabel>
#include <QLineEdit>

namespace tarnex {

// The default for hosts that do not override it; leaving the expenses or carriage field rewrites
// the amount in this format.
int CabeceraEnEdicion::formato_importes() const { return formato::Euros; }

namespace {

// The party's look-up and warnings on leaving its field, in the words of the kind's side.
void avisa_tercero(CabeceraEnEdicion& h, const ClaseDocumento& clase, QLineEdit* e, int indice) {
    const bool compra = clase.es_compra();
    const QString tabla = compra ? QStringLiteral("Proveedores") : QStringLiteral("Clientes");
    QLabel* nombre = h.nombre_de_campo(Campo::Tercero);
    comprueba_codigo(e, indice, nombre, tabla, QStringLiteral("Razon Social"), h.reglas().alta_de_codigos);
    // Done before the early return below, so the terms are rebuilt even when the code was cleared
    // or matches no record.
    if (h.en_edicion()) h.cambian_condiciones();
    const QString codigo = e->text().trimmed();
    // The warnings need a record: an empty code, a form without a name label, an empty name or the
    // missing mark ends here. The look-up above has to run first, as this reads the label.
    if (codigo.isEmpty() || !nombre || nombre->text().isEmpty() || nombre->text() == marca_no_existe()) return;
    const qint32 clave = a_largo(codigo);
    const QString titulo =
        (compra ? QStringLiteral("Proveedor ") : QStringLiteral("Cliente ")) + codigo + QStringLiteral(". ") + nombre->text();
    const QString aviso = descripcion_codigo(tabla, clave, QStringLiteral("Aviso"));
    if (!aviso.isEmpty()) MsgBox(QStringLiteral("AVISO: ") + aviso, Botones::Aceptar, Icono::Informacion, titulo);
    // The option silences the risk check alone; the party's note has been shown by now.
    if (!estado().AvisoRiesgo) return;
    // Strictly over: a balance equal to the risk is within it.
    const double saldo = a_simple(valor_campo_calculado(tabla, clave, QStringLiteral("Saldo Actual")));
    const double riesgo = a_simple(descripcion_codigo(tabla, clave, QStringLiteral("Riesgo")));
    if (saldo <= riesgo) return;
    const int moneda = estado().MonedaPrincipal;
    const QString quien = compra ? QStringLiteral("proveedor") : QStringLiteral("cliente");
    MsgBox(QStringLiteral("Riesgo máximo superado.\nRiesgo máximo del ") + quien + QStringLiteral(": ") +
               formatea(riesgo, moneda) + QStringLiteral("\nSaldo actual del ") + quien + QStringLiteral(": ") +
               formatea(saldo, moneda),
           Botones::Aceptar, Icono::Informacion, titulo);
}

}  // namespace

void sale_de_campo(CabeceraEnEdicion& h, Campo c) {
    const ClaseDocumento* clase = h.clase_cabecera();
    QLineEdit* e = h.control_de(c);
    const CampoTabla* def = clase ? def_campo(*clase, c) : nullptr;
    // Nothing happens while no kind is loaded, when the form has no control for the field, or when
    // the kind's table does not have it.
    if (!e || !def) return;
    const int indice = def->indice;
    // An empty field is left empty rather than formatted as a number.
    const auto reescribe = [&](int kind) {
        if (!e->text().isEmpty()) e->setText(formatea(a_simple(e->text()), kind));
    };
    const auto comprueba = [&](const char* tabla) {
        comprueba_codigo(e, indice, h.nombre_de_campo(c), QString::fromUtf8(tabla), QStringLiteral("Nombre"),
                         h.reglas().alta_de_codigos);
    };
    try {
        switch (c) {
            case Campo::Fecha:
                comprueba_fecha(e);
                if (h.en_edicion()) h.cambian_condiciones();
                break;
            case Campo::FechaCaducidad:
            case Campo::FechaSiguiente: comprueba_fecha(e); break;
            case Campo::Obra: {
                // The work's code is checked whatever the rules say; `obra_da_cliente` governs
                // just the copying of the client.
                comprueba("Obras");
                // No work named: the client stays as it is; nor does a work without a client move it.
                if (!h.reglas().obra_da_cliente || e->text().trimmed().isEmpty()) break;
                const QString cliente =
                    descripcion_codigo(QStringLiteral("Obras"), a_largo(e->text()), QStringLiteral("Cliente"));
                QLineEdit* tercero = h.control_de(Campo::Tercero);
                if (cliente.isEmpty() || cliente == QLatin1String("0") || !tercero) break;
                // Setting the text from code emits no `editingFinished` and does not run the party
                // case below, so the name label is filled here too.
                tercero->setText(cliente);
                if (QLabel* n = h.nombre_de_campo(Campo::Tercero))
                    n->setText(descripcion_codigo(QStringLiteral("Clientes"), a_largo(cliente),
                                                  QStringLiteral("Razon Social"), false, true));
                break;
            }
            case Campo::Tercero:
                // The warnings go first, so `sale_de_tercero` finds the code looked up and the
                // terms rebuilt. It is called with the rule off as well.
                if (h.reglas().avisos_de_tercero) avisa_tercero(h, *clase, e, indice);
                h.sale_de_tercero();
                break;
            case Campo::Representante: h.sale_de_representante(); break;
            case Campo::Comision:
                reescribe(formato::Descuento);
                h.cambia_comision();
                break;
            case Campo::FormaPago:
                comprueba("Formas de Pago");
                if (h.en_edicion()) h.cambian_condiciones();
                break;
            case Campo::CodigoPostal:
                if (h.reglas().provincia_por_codigo_postal &&
                    GetSetting(QStringLiteral("Opciones"), QStringLiteral("ComprobarProvincia")) == QLatin1String("Si"))
                    provincia_de_codigo_postal(e, h.control_de(Campo::Provincia));
                break;
            case Campo::DescuentoPP:
            case Campo::Retencion:
                reescribe(formato::Descuento);
                // Unlike the terms, the totals are announced without asking `en_edicion`.
                h.cambian_totales();
                break;
            case Campo::Gastos:
            case Campo::Portes:
                reescribe(h.formato_importes());
                h.cambian_totales();
                break;
            case Campo::EntregaCuenta:
                // Rewritten even when empty, unlike the fields that go through `reescribe`.
                e->setText(formatea(a_simple(e->text()), formato::Descuento));
                // What was paid on account comes off the dues planned.
                if (h.en_edicion()) h.cambian_condiciones();
                break;
            default: break;
        }
    } catch (...) {
        // Caught here because Qt does not support exceptions passing through its event loop. Text
        // already rewritten stays as it is.
        muestra_error();
    }
}

}  // namespace tarnex
