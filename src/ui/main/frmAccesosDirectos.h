#pragma once

#include <QFont>
#include <QWidget>

class QToolButton;

namespace tarnex {

class TamletButton;

// The shortcuts panel: fourteen picture buttons and the time-clock button at the left edge of the
// main window. Every button runs a command of the main window by name, so it behaves exactly as
// on the ribbon, checks included.
class frmAccesosDirectos : public QWidget {
    Q_OBJECT
public:
    explicit frmAccesosDirectos(QWidget* parent = nullptr);

    // Runs the command of the button whose text is `tag`; an unknown text does nothing.
    void pulsa(const QString& tag);
    QList<QToolButton*> botones() const { return botones_; }
    TamletButton* CmdControlPresencia = nullptr;

protected:
    void keyPressEvent(QKeyEvent* e) override;
    void showEvent(QShowEvent* e) override;

private:
    // Lays the tiles out `columnas` across, the time-clock button under them.
    void coloca_baldosas(int columnas);

    QList<QToolButton*> botones_;
    int columnas_ = 0;
};

// The width a tool window needs for its title bar to show `titulo` whole: the caption in bold
// and the room of the icon and the close button beside it.
int ancho_titulo_accesos(const QString& titulo, const QFont& letra);

// The fourteen (text, main-window command) pairs in the panel's order.
QList<QPair<QString, QString>> accesos_directos();

}  // namespace tarnex
