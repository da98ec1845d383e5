#include "core/widgets/AccesiblesVentanas.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QCoreApplication>
#include <QWidget>

namespace tarnex {

namespace {

// A plain widget: the role follows whether it is a window now, since a window created bare may
// be given to a parent later, and a pane may become a window.
class AccesibleVentana : public QAccessibleWidget {
public:
    explicit AccesibleVentana(QWidget* w) : QAccessibleWidget(w) {}
    QAccessible::Role role() const override {
        const QWidget* w = widget();
        if (!w->isWindow()) return QAccessibleWidget::role();
        return w->windowType() == Qt::Dialog || w->windowType() == Qt::Sheet ? QAccessible::Dialog
                                                                              : QAccessible::Window;
    }
};

QAccessibleInterface* fabrica(const QString& clase, QObject* objeto) {
    // Only where Qt itself would give the generic widget: every other class keeps its own.
    if (clase != QLatin1String("QWidget") || !objeto || !objeto->isWidgetType()) return nullptr;
    return new AccesibleVentana(static_cast<QWidget*>(objeto));
}

}  // namespace

void instala_accesibles_ventanas() {
    static bool instalada = false;
    if (instalada || !QCoreApplication::instance()) return;
    instalada = true;
    QAccessible::installFactory(fabrica);
}

}  // namespace tarnex
