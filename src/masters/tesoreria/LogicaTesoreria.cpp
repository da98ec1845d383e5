/*
 * Supplies the wording, code widths and access rights that set up the cash box and payment method
 * masters, and the rule that brings instalment percentages to 100. Both set-up functions start
 * from one shared helper and then add what differs; the percentage check keeps no state and leaves
 * messages to its caller.
 */
#include "masters/tesoreria/LogicaTesoreria.h"

#include "core/text/Formato.h"

namespace tarnex {

const char* const MensajePorcentajes =
    "Los porcentajes de los pagos han de sumar el 100%. Se asignará al último valor la cantidad tal "
    "que sumen 100%.";
const char* const MensajePorcentajesExcede = "La suma de los porcentajes supera el 100%.";

namespace {

// Code 0 is protected in both masters, because each of them starts from this helper.
EntidadMaestro femenina(const char* tabla, const char* nombre, const char* modificada) {
    EntidadMaestro e;
    e.textos = {QString::fromUtf8(tabla), QString::fromUtf8(nombre), QStringLiteral("de la "),
                QStringLiteral("una "),   QStringLiteral("la "),      QStringLiteral("mostrada "),
                QStringLiteral("primera "), QStringLiteral("ultima "), QStringLiteral("nueva "),
                QStringLiteral("Codigo")};
    e.mensaje_modificado = QString::fromUtf8(modificada);
    e.codigos_protegidos = {0};
    return e;
}

}  // namespace

EntidadMaestro entidad_cajas() {
    EntidadMaestro e = femenina("Cajas", "caja ",
                                "La caja actual ha sufrido modificaciones. ¿Desea guardar los cambios?");
    e.ancho_codigo = 6;
    e.derecho_maestros = QStringLiteral("C91");
    e.derecho_anadir = QStringLiteral("C92");
    e.derecho_guardar = QStringLiteral("C93");
    e.derecho_eliminar = QStringLiteral("C94");
    return e;
}

EntidadMaestro entidad_formas_pago() {
    EntidadMaestro e = femenina(
        "Formas de Pago", "forma de pago ",
        "La forma de pago actual ha sufrido modificaciones. ¿Desea guardar los cambios?");
    e.ancho_codigo = 2;
    return e;
}

AjustePorcentajes comprueba_porcentajes(const std::vector<double>& porcentajes) {
    AjustePorcentajes r;
    if (porcentajes.empty()) return r;
    double suma = 0;
    for (double p : porcentajes) suma += p;
    r.ultimo = porcentajes.back();
    // The rounded sum is compared, so the tiny errors of adding doubles do not count as a
    // difference.
    if (redondea(suma, 4) == 100.0) return r;
    // 33.33 three times sums 99.99, so the last becomes 33.34. 60 and 50 give 40, still an
    // adjustment; 60, 50 and 10 give -10, which is Excede.
    r.ultimo = redondea(porcentajes.back() + 100.0 - suma, 4);
    r.estado = r.ultimo < 0 ? AjustePorcentajes::Estado::Excede : AjustePorcentajes::Estado::Ajustado;
    return r;
}

}  // namespace tarnex
