/*
 * Builds the lists and tool buttons of the client and supplier pages, tests keys for modifiers and
 * reads the two currency captions. The widgets are created with `padre` as Qt parent, which
 * deletes them with itself.
 */
#include "masters/common/ControlesTercero.h"

#include "core/config/Configuracion.h"

#include <QAbstractItemView>
#include <QKeyEvent>
#include <QToolButton>
#include <QTreeView>

namespace tarnex {

QTreeView* nueva_vista(QWidget* padre, const char* nombre, QAbstractItemModel* modelo) {
    auto* l = new QTreeView(padre);
    l->setObjectName(QString::fromLatin1(nombre));
    l->setRootIsDecorated(false);
    // The view does not take ownership of the model, so `modelo` has to be kept alive elsewhere.
    l->setModel(modelo);
    l->setSelectionMode(QAbstractItemView::ExtendedSelection);
    l->setAllColumnsShowFocus(true);
    l->setAccessibleName(QString::fromLatin1(nombre));
    return l;
}

QToolButton* herramienta(QWidget* padre, const QString& nombre, const QString& texto) {
    auto* b = new QToolButton(padre);
    b->setObjectName(nombre);
    b->setText(texto);
    b->setToolTip(texto);
    b->setAccessibleName(texto);
    return b;
}

QToolButton* herramienta(QWidget* padre, const char* nombre, const QString& texto) {
    return herramienta(padre, QString::fromLatin1(nombre), texto);
}

bool sin_modificadores(const QKeyEvent* e) {
    // Keypad keys carry a flag of their own; masking it lets a keypad 5 pass while Ctrl+5 is
    // refused.
    return (e->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier;
}

void lee_nombres_moneda(QString& principal, QString& secundaria) {
    secundaria = GetSetting(QStringLiteral("Opciones"), QStringLiteral("TextoMonedaSecundaria"));
    // Any empty text gets the default, so neither caption is left blank.
    if (secundaria.isEmpty()) secundaria = QStringLiteral("Pesetas");
    principal = GetSetting(QStringLiteral("Opciones"), QStringLiteral("TextoMonedaPrincipal"));
    if (principal.isEmpty()) principal = QStringLiteral("Euros");
}

}  // namespace tarnex
