/*
 * Fills the record of words and settings that describes work reports, and turns two typed times of
 * day into hours, with -1 standing for times it can't use.
 */
#include "documents/partes/LogicaPartes.h"

#include <QTime>

namespace tarnex {

EntidadMaestro entidad_partes_trabajo() {
    EntidadMaestro e;
    e.textos = {QStringLiteral("Partes de Trabajo"), QStringLiteral("parte de trabajo "), QStringLiteral("del "),
                QStringLiteral("un "),  QStringLiteral("el "),     QStringLiteral("mostrado "),
                QStringLiteral("primer "), QStringLiteral("ultimo "), QStringLiteral("nuevo "),
                QStringLiteral("Numero Parte")};
    e.mensaje_modificado =
        QStringLiteral("El parte de trabajo actual ha sufrido modificaciones. ¿Desea guardar los cambios?");
    e.ancho_codigo = 6;
    e.prefijo_log = QStringLiteral("N. ");
    e.ninguno = QStringLiteral("ninguna ");
    e.imprime_como_documento = true;
    return e;
}

double horas_entre(const QString& inicio, const QString& fin) {
    if (inicio.isEmpty() || fin.isEmpty()) return -1;
    const QTime a = QTime::fromString(inicio, QStringLiteral("HH:mm"));
    const QTime b = QTime::fromString(fin, QStringLiteral("HH:mm"));
    if (!a.isValid() || !b.isValid()) return -1;
    int minutos = a.secsTo(b) / 60;
    // 22:00 to 06:00 gives -960 minutes, and a day more makes 480, so 8 hours. Equal times also
    // get the day and give 24, whereas `horas_parte` leaves them at 0.
    if (minutos <= 0) minutos += 24 * 60;
    return minutos / 60.0;
}

}  // namespace tarnex
