#pragma once

// Controls of a Designer form that carry an index in their name (`bdCampo(24)`, `etiImportes(0)`).
// A form's object names must be identifiers, so the form names them `bdCampo_24_` (what uic would
// make of the name anyway); after setupUi the window gives them back their names and reaches them by
// name and index.

#include <QObject>
#include <QString>
#include <map>

namespace tarnex {

// Renames every `nombre_N_` under `raiz` (itself included) to `nombre(N)`.
void restaura_nombres_indexados(QObject* raiz);

// The control under `raiz` named `prefijo(indice)`; null when there is none.
template <class T>
T* control_indexado(const QObject* raiz, const char* prefijo, int indice) {
    return raiz->findChild<T*>(QStringLiteral("%1(%2)").arg(QLatin1String(prefijo)).arg(indice));
}

// The controls under `raiz` named `prefijo(N)`, by N.
template <class T>
std::map<int, T*> controles_indexados(const QObject* raiz, const QString& prefijo) {
    std::map<int, T*> r;
    for (T* c : raiz->findChildren<T*>()) {
        const QString n = c->objectName();
        if (n.size() < prefijo.size() + 3 || !n.startsWith(prefijo) || n.at(prefijo.size()) != QLatin1Char('(') ||
            !n.endsWith(QLatin1Char(')')))
            continue;
        bool ok = false;
        const int i = QStringView(n).mid(prefijo.size() + 1, n.size() - prefijo.size() - 2).toInt(&ok);
        if (ok) r[i] = c;
    }
    return r;
}

}  // namespace tarnex
