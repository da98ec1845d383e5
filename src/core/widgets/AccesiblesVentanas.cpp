#include "core/widgets/AccesiblesVentanas.h"

#include <QAbstractItemView>
#include <QAccessible>
#include <QAccessibleWidget>
#include <QComboBox>
#include <QCoreApplication>
#include <QLabel>
#include <QLineEdit>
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

// A list of choices named by its caption (its accessible name or its label), its choice as its
// value. Qt's own names a combo box by its current text on this platform, so a screen reader
// said "Dos" where the user needed "Campo a modificar".
class AccesibleListaDesplegable : public QAccessibleWidget {
public:
    explicit AccesibleListaDesplegable(QComboBox* c) : QAccessibleWidget(c, QAccessible::ComboBox) {}

    QString text(QAccessible::Text t) const override {
        const QComboBox* c = combo();
        const QString valor = c->isEditable() && c->lineEdit() ? c->lineEdit()->text() : c->currentText();
        switch (t) {
            case QAccessible::Name: {
                // The accessible name, else the buddy label's caption; a combo without either
                // is still read by its choice.
                const QString nombre = QAccessibleWidget::text(QAccessible::Name);
                return nombre.isEmpty() ? valor : nombre;
            }
            case QAccessible::Value: return valor;
            default: return QAccessibleWidget::text(t);
        }
    }
    int childCount() const override { return combo()->isEditable() && combo()->lineEdit() ? 2 : 1; }
    QAccessibleInterface* child(int i) const override {
        if (i == 0) return QAccessible::queryAccessibleInterface(combo()->view());
        if (i == 1 && combo()->isEditable()) return QAccessible::queryAccessibleInterface(combo()->lineEdit());
        return nullptr;
    }
    int indexOfChild(const QAccessibleInterface* hijo) const override {
        if (!hijo) return -1;
        if (hijo->object() == combo()->view()) return 0;
        if (combo()->isEditable() && hijo->object() == combo()->lineEdit()) return 1;
        return -1;
    }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }
    QStringList actionNames() const override {
        return QStringList{showMenuAction(), pressAction()} + QAccessibleWidget::actionNames();
    }
    void doAction(const QString& accion) override {
        if (accion == showMenuAction() || accion == pressAction()) {
            if (combo()->view()->isVisible()) combo()->hidePopup();
            else combo()->showPopup();
            return;
        }
        QAccessibleWidget::doAction(accion);
    }

private:
    QComboBox* combo() const { return static_cast<QComboBox*>(widget()); }
};

// A label that shows a value (a total, another company's data) named by the caption beside it:
// the caption is its name and what it shows its value and description, so that the value is
// read too and not the caption alone.
class AccesibleValor : public QAccessibleWidget {
public:
    explicit AccesibleValor(QLabel* l) : QAccessibleWidget(l, QAccessible::StaticText) {}

    QString text(QAccessible::Text t) const override {
        const QString valor = static_cast<const QLabel*>(widget())->text();
        switch (t) {
            case QAccessible::Value:
            case QAccessible::Description: return valor;
            default: return QAccessibleWidget::text(t);
        }
    }
};

QAccessibleInterface* fabrica(const QString& clase, QObject* objeto) {
    if (!objeto || !objeto->isWidgetType()) return nullptr;
    if (clase == QLatin1String("QComboBox")) return new AccesibleListaDesplegable(static_cast<QComboBox*>(objeto));
    if (clase == QLatin1String("QLabel")) {
        // Only a label named apart from its text stands for a value; any other keeps Qt's own.
        auto* l = static_cast<QLabel*>(objeto);
        if (l->accessibleName().isEmpty() || l->textFormat() == Qt::RichText || !l->pixmap().isNull()) return nullptr;
        return new AccesibleValor(l);
    }
    // Only where Qt itself would give the generic widget: every other class keeps its own.
    if (clase != QLatin1String("QWidget")) return nullptr;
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
