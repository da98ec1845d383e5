#include "AccesiblesPrueba.h"

namespace tarnex::pruebas {

QAccessibleInterface* busca_accesible(QAccessibleInterface* raiz, QAccessible::Role rol, const QString& nombre) {
    if (!raiz) return nullptr;
    if (raiz->role() == rol && raiz->text(QAccessible::Name) == nombre) return raiz;
    for (int i = 0; i < raiz->childCount(); ++i)
        if (QAccessibleInterface* h = busca_accesible(raiz->child(i), rol, nombre)) return h;
    return nullptr;
}

}  // namespace tarnex::pruebas
