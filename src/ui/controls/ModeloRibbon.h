#pragma once

#include <QIcon>
#include <QPixmap>
#include <QString>
#include <QVector>

namespace tarnex {

class ListaImagenes;

struct PestanaRibbon {
    QString TabID;
    QString TabCaption;   // line breaks turned into blanks
};

struct CategoriaRibbon {
    QString CatID;
    QString CatTab;
    QString CatCaption;   // line breaks turned into blanks
    bool CatDlg = false;
};

struct BotonRibbon {
    QString ButtonID;
    QString ButtonCat;
    QString ButtonCaption;   // as given: "&" and CR LF kept
    QPixmap ButtonPicture;
    // The same picture drawn at the screen's pixel ratio.
    QIcon ButtonIcon;
    qint16 ButtonPictureIndex = 0;
    bool ButtonEnabled = true;
    QString ButtonToolTip;
    bool ButtonMore = false;
    QString ButtonCommand;
};

// What a ribbon holds: its tabs, groups and buttons in the order they were added, and which tab
// is current. Nothing here draws; the ribbon lays these out on Refresh.
class ModeloRibbon {
public:
    static constexpr int MaxPestanas = 101;
    static constexpr int MaxCategorias = 101;
    static constexpr int MaxBotones = 100;

    // Each throws ErrorTarnex 9 when its table is full, leaving the table as it was.
    void AddTab(const QString& zID, const QString& zCaption);
    void AddCat(const QString& zID, const QString& zTab, const QString& zCaption, bool zDlgButton);
    // Takes the picture from `lista` (error 91 without a list, 35600 for an index outside it).
    void AddButton(const ListaImagenes* lista, const QString& zID, const QString& zSubCat,
                   const QString& zCaption, qint16 zPicture, bool zMore = false,
                   const QString& zToolTip = {}, const QString& zCommand = {});
    // Enables or disables the first button whose caption is exactly `zID`; the picture becomes
    // the list's enabled picture or the one after it. Returns false when no button matched.
    bool ButtonEnable(const ListaImagenes* lista, const QString& zID, bool zEnable);
    void Reset();
    // A new caption for the tab of that id; false when there is none.
    bool cambia_titulo_pestana(const QString& zID, const QString& zCaption);

    const QVector<PestanaRibbon>& pestanas() const { return pestanas_; }
    const QVector<CategoriaRibbon>& categorias() const { return categorias_; }
    const QVector<BotonRibbon>& botones() const { return botones_; }
    int TabCount() const { return static_cast<int>(pestanas_.size()); }
    int CatCount() const { return static_cast<int>(categorias_.size()); }
    int ButtonCount() const { return static_cast<int>(botones_.size()); }

    const QString& CurrentTab() const { return pestana_actual_; }
    void fija_pestana_actual(const QString& id) { pestana_actual_ = id; }

    // Positions of the groups of the current tab, in the order they were added; exact comparison.
    QVector<int> categorias_actuales() const;
    // Positions of the buttons of a group, in the order they were added; exact comparison.
    QVector<int> botones_de(const QString& cat_id) const;

private:
    QVector<PestanaRibbon> pestanas_;
    QVector<CategoriaRibbon> categorias_;
    QVector<BotonRibbon> botones_;
    QString pestana_actual_;
};

// A caption on one line: every CR LF becomes one blank.
QString en_una_linea(const QString& texto);
// A caption as drawn: "&" marks the next letter and is not shown; "&&" is one "&".
QString sin_ampersand(const QString& texto);
// The access letter of a caption (the character after a single "&"), or a null QChar.
QChar letra_acceso(const QString& texto);

}  // namespace tarnex
