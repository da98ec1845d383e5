/*
 * Turns a record's state into the phrase shown to the user by case-sensitive comparison, testing
 * the accepted states first through a shared predicate.
 */
#include "core/text/EstadosRegistros.h"

namespace tarnex {

bool registro_verifactu_en_aeat(const QString& estado) {
    // Prefixes admit any ending, such as "Correcto" or "Aceptada"; "Incorrecto" fails because the
    // match starts at the first letter.
    return estado.startsWith(QLatin1String("Correct")) || estado.startsWith(QLatin1String("Aceptad")) ||
           estado == QLatin1String("Duplicado");
}

QString destino_registro_verifactu(const QString& estado) {
    if (registro_verifactu_en_aeat(estado)) return QStringLiteral("ya en la AEAT");
    if (estado == QLatin1String("Incorrecto"))
        return QStringLiteral("rechazado por la AEAT: no se vuelve a enviar solo, espera a que lo corrija con «Corregir» "
                              "en «Registros VERI*FACTU»");
    if (estado == QLatin1String("Enviando"))
        return QStringLiteral("puede haberse enviado: se preguntará a la AEAT antes de volver a enviarlo");
    if (estado == QLatin1String("Invalido")) return QStringLiteral("no válido: no se envía hasta que se corrija");
    if (estado == QLatin1String("Heredado")) return QStringLiteral("heredado de la empresa original: lo envía aquella");
    if (estado.isEmpty() || estado == QLatin1String("Pendiente")) return QStringLiteral("pendiente: se enviará");
    // A state not listed above, or written in another case such as "pendiente", comes back
    // unchanged.
    return estado;
}

}  // namespace tarnex
