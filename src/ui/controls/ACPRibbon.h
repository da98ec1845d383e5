#pragma once

#include "ui/controls/DisenoRibbon.h"
#include "ui/controls/ModeloRibbon.h"
#include "ui/controls/TemasRibbon.h"

#include <QHash>
#include <QPixmap>
#include <QPointer>
#include <QVariantMap>
#include <QWidget>

namespace tarnex {

class ListaImagenes;

// The command bar of the working windows: tabs, their groups and picture buttons, all painted
// by this one widget. The window fills it with AddTab, AddCat and AddButton, then Refresh. A
// button with a command runs that Q_INVOKABLE of the window by name once the click has been
// handled; a button without one raises ButtonClick(ID, Caption).
class ACPRibbon : public QWidget {
    Q_OBJECT
    Q_PROPERTY(int Theme READ Theme WRITE setTheme)
    Q_PROPERTY(bool ButtonCenter READ ButtonCenter WRITE setButtonCenter)
    Q_PROPERTY(qint32 BackColor READ BackColor)
    Q_PROPERTY(qint32 ForeColor READ ForeColor)

public:
    explicit ACPRibbon(QWidget* parent = nullptr);
    ~ACPRibbon() override;

    Q_INVOKABLE void TabMouse_Click(int Index);
    Q_INVOKABLE void Refresh();
    bool AddTab(const QString& zID, const QString& zCaption);
    bool AddCat(const QString& zID, const QString& zTab, const QString& zCaption, bool zDlgButton);
    bool AddButton(const QString& zID, const QString& zSubCat, const QString& zCaption, qint16 zPicture,
                   bool zMore = false, const QString& zToolTip = {}, const QString& zCommand = {});
    Q_INVOKABLE void Reset();
    // The tab of that id takes a new caption, laid out and told to assistive technology at once
    // (a window whose caption follows its kind names its one tab after it).
    void cambia_titulo_pestana(const QString& zID, const QString& zCaption);
    Q_INVOKABLE void Resize() {}
    void ButtonEnable(const QString& zID, bool zEnable);
    // What a click on tab `indice` or on button element `indice` of the current tab does (for
    // assistive technology); a disabled button does nothing.
    void pulsa_elemento(bool pestana, int indice);

    int Theme() const { return tema_; }
    // Any number outside 0 to 2 is kept as 0. Applies the theme's colours and pictures at once;
    // shapes already laid out change at the next Refresh.
    void setTheme(int tema);
    bool ButtonCenter() const { return centrar_; }
    void setButtonCenter(bool centrar) { centrar_ = centrar; }
    QPixmap LoadBackground() const;
    void setImageList(const ListaImagenes* lista) { lista_ = lista; }
    qint32 BackColor() const { return color_fondo_; }
    qint32 ForeColor() const { return color_texto_; }

    // The window's saved settings: "Theme", "ButtonCenter", "BackColor", "ForeColor". Reading
    // takes "Theme" and "ButtonCenter" only, without applying the theme.
    QVariantMap WriteProperties() const;
    void ReadProperties(const QVariantMap& bolsa);

    const ModeloRibbon& modelo() const { return modelo_; }
    const DisenoRibbon& diseno() const { return diseno_; }
    const PiezasRibbon& piezas() const { return piezas_; }
    int pestana_seleccionada() const { return seleccionada_; }
    int pestana_resaltada() const { return resalte_pestana_; }
    int categoria_resaltada() const { return resalte_categoria_; }
    int boton_resaltado() const { return resalte_boton_; }
    int boton_pulsado() const { return pulsado_; }
    int boton_con_foco() const { return foco_boton_; }
    // A point in the middle of a shape, in pixels, for the mouse.
    QPoint punto(const QRectF& twips) const;
    QRect rect_pixeles(const QRectF& twips) const;
    // Pixels per twip on this screen.
    double escala() const;
    // Size of one line of text in twips, as the layout measures it.
    QSizeF mide(const QString& linea, TipoTexto tipo) const;

    // Groups wider than the control scroll sideways under two arrows at its edges (mouse, wheel,
    // or the keyboard's focus moving onto a hidden button). How far they are scrolled, in twips,
    // and whether they can go further towards either side.
    double desplazamiento() const { return desplazamiento_; }
    bool puede_desplazar(bool hacia_derecha) const;
    // One step towards the end (true) or the start of the groups.
    void desplaza(bool hacia_derecha);
    // Where an arrow is, in twips, and whether it is shown.
    QRectF flecha(bool derecha) const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

signals:
    void TabClick(QString ID, QString Caption);
    void CatClick(QString ID, QString Caption);
    void ButtonClick(QString ID, QString Caption);

protected:
    void paintEvent(QPaintEvent*) override;
    void mouseMoveEvent(QMouseEvent*) override;
    void mousePressEvent(QMouseEvent*) override;
    void mouseReleaseEvent(QMouseEvent*) override;
    void leaveEvent(QEvent*) override;
    void resizeEvent(QResizeEvent*) override;
    void wheelEvent(QWheelEvent*) override;
    void keyPressEvent(QKeyEvent*) override;
    void focusOutEvent(QFocusEvent*) override;
    bool event(QEvent*) override;
    bool eventFilter(QObject* objeto, QEvent* evento) override;

private:
    enum class Zona { Fondo, Pestana, Categoria, Lanzador, Boton, Flecha };
    struct Impacto {
        Zona zona = Zona::Fondo;
        int indice = -1;
        bool operator==(const Impacto&) const = default;
    };

    void BuildTabs();
    void BuildCats();
    // Tells assistive technology that the tabs or buttons changed.
    void avisa_cambio_accesible();
    void aplica_tema(int tema);
    Impacto impacto(const QPointF& pixeles) const;
    void resalta(const Impacto& i);
    void pulsa_boton(int elemento);
    void pulsa_pestana_o_boton(const Impacto& i);
    bool tecla_acceso(QChar letra);
    // The shown tab's button with that access letter: pressed, or focused in turn when several
    // share it. False when none has it.
    bool tecla_de_boton(QChar letra);
    void devuelve_foco();
    void activa_ventana();
    // Hands Alt and a letter typed in `ventana` to the ribbon it belongs to; false when none has it.
    static bool reparte_tecla_acceso(QWidget* ventana, QChar letra);
    QObject* destino_comando(const QString& comando) const;
    bool boton_activo(int elemento) const;
    const QPixmap& pieza(int numero) const;
    void pinta(QPainter& p, const QPixmap& imagen, const QRectF& twips) const;
    // The theme's pictures drawn for a screen of pixel ratio `ratio`.
    void carga_piezas(qreal ratio);
    // A theme picture's size in pixels at scale 1 (empty when the theme lacks it).
    QSizeF tamano(int numero) const;
    // The right edge of the last group as if nothing were scrolled.
    double ancho_grupos() const;
    void desplaza_a(double twips);
    void asegura_visible(int boton);

    ModeloRibbon modelo_;
    DisenoRibbon diseno_;
    PiezasRibbon piezas_;
    const ListaImagenes* lista_ = nullptr;
    int tema_ = 0;
    bool centrar_ = false;
    qint32 color_fondo_ = 0x464646;
    qint32 color_texto_ = 0xFFFFFF;
    ColoresTema colores_;
    QString conjunto_;
    qreal ratio_piezas_ = 1.0;
    double desplazamiento_ = 0;
    bool colores_pestana_fijados_ = false;
    QHash<int, QPixmap> imagenes_;
    QHash<int, QSize> tamanos_;

    int seleccionada_ = -1;
    int resalte_pestana_ = -1;
    int resalte_categoria_ = -1;
    int resalte_boton_ = -1;
    bool resalte_lanzador_ = false;
    int pulsado_ = -1;
    Impacto pulsacion_;
    bool pulsacion_primaria_ = false;
    // Keyboard: the button that has the ribbon's focus after an access letter that several share.
    int foco_boton_ = -1;
    // A tab was just selected by its letter: the ribbon has the keys for that tab's buttons.
    bool teclas_de_pestana_ = false;
    QPointer<QWidget> foco_anterior_;
};

// Registers the controls of this area by name ("ACPRibbon", "TamletButton", "frmTeclado",
// "ShellIcon"). Called once at start-up.
void registra_ventanas_controles();

}  // namespace tarnex
