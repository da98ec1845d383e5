#pragma once

#include <QPixmap>
#include <QRect>
#include <QVariantMap>
#include <QWidget>

namespace tarnex {

// Where the picture and the caption stand on the button's face. `imagen` is the picture's size
// (PictureWidth x PictureHeight), `texto` the caption's measured size; a rectangle that the
// position leaves alone keeps the value it had in `previo`.
struct RectsTamlet {
    QRect imagen;
    QRect texto;
};
RectsTamlet calcula_rects_tamlet(QSize superficie, bool hay_imagen, QSize imagen, bool hay_texto,
                                 QSize texto, int posicion, RectsTamlet previo);

// The program's own push button: it paints its face (picture, word-wrapped caption, border in
// the flat "XP", classic or edged look), clicks on a left or middle release over it, on Enter or
// Space, and opens its `url` after each click.
class TamletButton : public QWidget {
    Q_OBJECT
    Q_PROPERTY(bool Enabled READ Enabled WRITE setEnabledBoton)
    Q_PROPERTY(QString Caption READ Caption WRITE setCaption)
    Q_PROPERTY(qint32 BackColor READ BackColor WRITE setBackColor)
    Q_PROPERTY(qint32 ForeColor READ ForeColor WRITE setForeColor)
    Q_PROPERTY(int PicturePosition READ PicturePosition WRITE setPicturePosition)
    Q_PROPERTY(QPixmap Picture READ Picture WRITE setPicture)
    Q_PROPERTY(QPixmap PictureHover READ PictureHover WRITE setPictureHover)
    Q_PROPERTY(int PictureWidth READ PictureWidth WRITE setPictureWidth)
    Q_PROPERTY(int PictureHeight READ PictureHeight WRITE setPictureHeight)
    Q_PROPERTY(int PictureSize READ PictureSize WRITE setPictureSize)
    Q_PROPERTY(QString url READ url WRITE setUrl)
    Q_PROPERTY(bool XPStyle READ XPStyle WRITE setXPStyle)
    Q_PROPERTY(bool XPDefaultColors MEMBER xp_defecto_)
    Q_PROPERTY(qint32 XPColor_Pressed MEMBER xp_pulsado_)
    Q_PROPERTY(qint32 XPColor_Hover MEMBER xp_encima_)
    Q_PROPERTY(bool RAISED MEMBER realzado_)
    Q_PROPERTY(bool BorderEdged READ BorderEdged WRITE setBorderEdged)
    Q_PROPERTY(bool ShowFocusRect READ ShowFocusRect WRITE setShowFocusRect)
    Q_PROPERTY(bool ShowBorderOnFocus READ ShowBorderOnFocus WRITE setShowBorderOnFocus)
    Q_PROPERTY(QString SoundOver MEMBER sonido_encima_)
    Q_PROPERTY(QString SoundClick MEMBER sonido_clic_)
    Q_PROPERTY(int MousePointer MEMBER puntero_)
    Q_PROPERTY(QString Version READ Version WRITE setVersion)
    // Enter and Escape of its window click it, as the window's default or cancel button.
    Q_PROPERTY(bool Default READ Default WRITE setDefault)
    Q_PROPERTY(bool Cancel READ Cancel WRITE setCancel)

public:
    explicit TamletButton(QWidget* parent = nullptr);

    Q_INVOKABLE void Refresh() { update(); }
    Q_INVOKABLE void GoToURL();

    bool Enabled() const { return isEnabled(); }
    void setEnabledBoton(bool activo);
    QString Caption() const { return texto_; }
    void setCaption(const QString& t);
    qint32 BackColor() const { return fondo_; }
    void setBackColor(qint32 c);
    qint32 ForeColor() const { return color_texto_; }
    void setForeColor(qint32 c);
    int PicturePosition() const { return posicion_; }
    void setPicturePosition(int p);
    QPixmap Picture() const { return imagen_; }
    void setPicture(const QPixmap& p);
    QPixmap PictureHover() const { return imagen_encima_; }
    void setPictureHover(const QPixmap& p) { imagen_encima_ = p; }
    int PictureWidth() const { return ancho_imagen_; }
    void setPictureWidth(int w);
    int PictureHeight() const { return alto_imagen_; }
    void setPictureHeight(int h);
    int PictureSize() const { return tamano_imagen_; }
    void setPictureSize(int s);
    QString url() const { return url_; }
    void setUrl(const QString& u) { url_ = u; }
    bool XPStyle() const { return xp_; }
    void setXPStyle(bool v);
    bool BorderEdged() const { return bordeado_; }
    void setBorderEdged(bool v);
    bool ShowFocusRect() const { return rect_foco_; }
    void setShowFocusRect(bool v);
    bool ShowBorderOnFocus() const { return borde_foco_; }
    void setShowBorderOnFocus(bool v);
    QString Version() const { return QStringLiteral("TamletButton 1.0"); }
    void setVersion(const QString&) {}
    bool Default() const { return predeterminado_; }
    void setDefault(bool v);
    bool Cancel() const { return cancelar_; }
    void setCancel(bool v);

    // The saved settings, by the names and with the defaults the windows' designs use. A bag
    // without "Enabled" gives a disabled button.
    QVariantMap WriteProperties() const;
    void ReadProperties(const QVariantMap& bolsa);

    // The face's state and rectangles, as last drawn.
    bool pulsado() const { return pulsado_; }
    bool encima() const { return encima_; }
    RectsTamlet rectangulos() const { return rects_; }
    // Lays the face out without painting (the paint does this too).
    void calcula_disposicion();

signals:
    void Click();
    void KeyDown(int KeyCode, int Shift);
    void KeyPress(int KeyAscii);
    void KeyUp(int KeyCode, int Shift);
    void MouseDown(int Button, int Shift, float X, float Y);
    void MouseMove(int Button, int Shift, float X, float Y);
    void MouseUp(int Button, int Shift, float X, float Y);
    void MouseIn(int Shift);
    void MouseOut(int Shift);

protected:
    void paintEvent(QPaintEvent*) override;
    void resizeEvent(QResizeEvent*) override;
    void enterEvent(QEnterEvent*) override;
    void leaveEvent(QEvent*) override;
    void mousePressEvent(QMouseEvent*) override;
    void mouseMoveEvent(QMouseEvent*) override;
    void mouseReleaseEvent(QMouseEvent*) override;
    void mouseDoubleClickEvent(QMouseEvent*) override;
    void keyPressEvent(QKeyEvent*) override;
    void keyReleaseEvent(QKeyEvent*) override;
    void focusInEvent(QFocusEvent*) override;
    void focusOutEvent(QFocusEvent*) override;
    bool eventFilter(QObject* objeto, QEvent* evento) override;
    void showEvent(QShowEvent*) override;

private:
    void entra(int shift);
    void sale();
    void pulsa(int boton, int shift, QPointF pos);
    void clic();
    void vigila_ventana();

    QString texto_;
    qint32 fondo_;
    qint32 color_texto_;
    int posicion_ = 1;
    QPixmap imagen_, imagen_normal_, imagen_encima_;
    int ancho_imagen_ = 32, alto_imagen_ = 32, tamano_imagen_ = 1;
    QString url_;
    bool xp_ = false, xp_defecto_ = false, realzado_ = false, bordeado_ = false;
    qint32 xp_pulsado_, xp_encima_;
    bool rect_foco_ = false, borde_foco_ = false;
    QString sonido_encima_ = QStringLiteral("over.wav");
    QString sonido_clic_ = QStringLiteral("click.wav");
    int puntero_ = 0;
    bool predeterminado_ = false, cancelar_ = false;
    QObject* ventana_vigilada_ = nullptr;

    bool pulsado_ = false, encima_ = false, con_foco_ = false, tecla_retenida_ = false;
    int ultimo_boton_ = 0, ultimo_shift_ = 0;
    QPointF ultima_pos_;
    RectsTamlet rects_;
};

// Key code and shift state as the windows' key handlers take them (13 Enter, 32 Space, "A" 65;
// shift 1, control 2, alt 4).
int codigo_tecla_windows(const QKeyEvent* e);
int estado_shift(Qt::KeyboardModifiers m);

}  // namespace tarnex
