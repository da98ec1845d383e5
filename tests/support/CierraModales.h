#pragma once
// Closes, while it lives, every modal window but the one given, so that a question a window asks
// while it opens does not hold a test that walks many windows.

#include <QApplication>
#include <QPointer>
#include <QTimer>
#include <QWidget>

namespace tarnex::pruebas {

class CierraModales {
public:
    explicit CierraModales(const QPointer<QWidget>& propia) : propia_(propia) {
        QObject::connect(&reloj_, &QTimer::timeout, [this] {
            QWidget* m = QApplication::activeModalWidget();
            if (m && m != propia_) m->close();
        });
        reloj_.start(50);
    }

private:
    const QPointer<QWidget>& propia_;
    QTimer reloj_;
};

}  // namespace tarnex::pruebas
