#pragma once

#include <QIcon>
#include <QMenu>
#include <QPointer>
#include <QString>
#include <QTimer>
#include <QVariantMap>
#include <QWidget>

class QSystemTrayIcon;

namespace tarnex {

// An icon with a tooltip in the desktop's notification area, whose mouse messages become events:
// a single click (told from a double click by a 500 ms timer), a double click, button down and
// up and, on request, the carrying window's system menu.
class ShellIcon : public QWidget {
    Q_OBJECT
    Q_PROPERTY(QString ToolTipText READ ToolTipText WRITE setToolTipText)
    Q_PROPERTY(QIcon Icon READ Icon WRITE setIcon)
    Q_PROPERTY(bool Visible READ Visible WRITE setVisible_)
    Q_PROPERTY(bool SysMenu READ SysMenu WRITE setSysMenu)

public:
    // The mouse messages of the icon, as the notification area reports them.
    enum Mensaje {
        Mover = 512,
        IzquierdoAbajo = 513,
        IzquierdoArriba = 514,
        IzquierdoDoble = 515,
        DerechoAbajo = 516,
        DerechoArriba = 517,
        DerechoDoble = 518
    };

    explicit ShellIcon(QWidget* parent = nullptr);
    ~ShellIcon() override;

    QString ToolTipText() const { return texto_; }
    void setToolTipText(const QString& t);
    QIcon Icon() const { return icono_; }
    void setIcon(const QIcon& i);
    bool Visible() const { return visible_; }
    void setVisible_(bool v);
    bool SysMenu() const { return menu_sistema_; }
    void setSysMenu(bool v) { menu_sistema_ = v; }
    // The window's system menu at the mouse: the carrying window's when `ventana` is null.
    void ShowSysMenu(QWidget* ventana = nullptr);

    QVariantMap WriteProperties() const;
    void ReadProperties(const QVariantMap& bolsa);

    // One mouse message of the icon (512 to 518; others are ignored).
    void mensaje_raton(int mensaje);
    bool IconShown() const { return mostrado_; }
    // The tooltip the notification area was given: at most 63 characters.
    QString texto_bandeja() const { return texto_.left(63); }
    // The timer that tells a single click from a double one (500 ms).
    QTimer& tmrMenu() { return temporizador_; }
    QMenu* menu_mostrado() const { return menu_; }

signals:
    void MouseMove();
    void MouseDown(int Button);
    void MouseUp(int Button);
    void DblClick(int Button);
    void Click(int Button);
    void SingleClick(int Button);

protected:
    void paintEvent(QPaintEvent*) override;
    void resizeEvent(QResizeEvent*) override;

private:
    void aplica();
    void actualiza_bandeja();

    QString texto_;
    QIcon icono_;
    bool visible_ = false;
    bool menu_sistema_ = true;
    bool mostrado_ = false;
    QTimer temporizador_;
    QSystemTrayIcon* bandeja_ = nullptr;
    QPointer<QMenu> menu_;
};

}  // namespace tarnex
