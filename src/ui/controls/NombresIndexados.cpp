/*
 * Turns identifier-safe control names back into indexed ones, so `bdCampo_24_` becomes
 * `bdCampo(24)`.
 */
#include "ui/controls/NombresIndexados.h"

#include <QRegularExpression>

namespace tarnex {

void restaura_nombres_indexados(QObject* raiz) {
    // The first group is greedy, so `a_1_2_` splits into `a_1` and 2.
    static const QRegularExpression indexado(QStringLiteral("^(.+)_(\\d+)_$"));
    QList<QObject*> objetos = raiz->findChildren<QObject*>();
    objetos.prepend(raiz);
    for (QObject* o : objetos) {
        const QRegularExpressionMatch m = indexado.match(o->objectName());
        if (m.hasMatch()) o->setObjectName(m.captured(1) + QLatin1Char('(') + m.captured(2) + QLatin1Char(')'));
    }
}

}  // namespace tarnex
