#pragma once

#include <QByteArray>
#include <QDialog>
#include <QString>

#include <memory>
#include <vector>

class QComboBox;
class QPushButton;
class QTemporaryFile;
class QWebEngineView;

namespace Ui {
class frmNavegador;
}

namespace tarnex::seleccion {

// The preview of the HTML renderings: a web view over a local file, an exit button and a zoom.
// Openers set the caption and `Direccion` (the file's full path), and `AnchoPagina` (the page's
// width in cm) when the page has one, and show it modally. The page is read
// as Windows-1252 unless it says otherwise, as the renderers write it.
class frmNavegador : public QDialog {
    Q_OBJECT
    Q_PROPERTY(QString Direccion READ direccion WRITE setDireccion)
    Q_PROPERTY(QString Caption READ windowTitle WRITE setWindowTitle)
    Q_PROPERTY(double AnchoPagina READ ancho_pagina WRITE setAnchoPagina)
public:
    explicit frmNavegador(QWidget* padre = nullptr);
    ~frmNavegador() override;

    QString direccion() const { return direccion_; }
    void setDireccion(const QString& ruta);

    double ancho_pagina() const { return ancho_pagina_; }
    void setAnchoPagina(double cm);

    QWebEngineView* brwWebBrowser = nullptr;
    QPushButton* btnSalir = nullptr;
    // "Ajustar a la página" and the fixed zooms; Ctrl++ and Ctrl+- step through them, Ctrl+0
    // fits the page again.
    QComboBox* cboZoom = nullptr;

    // The fixed zooms of `cboZoom`, after its first entry (fitted to the page).
    static const std::vector<double>& zooms();
    // The zoom that fits a page `ancho_cm` wide into a view `ancho_vista` wide, larger or smaller
    // than the page's own size, between a quarter and four times.
    static double zoom_pagina(double ancho_cm, int ancho_vista);
    // The entry of `cboZoom` one step nearer (`paso` -1) or further (+1) from the zoom `actual`.
    static int paso_zoom(double actual, int paso);

    // The height fitted to the main window: grows by the main window's height less this one's
    // less 1700 twips when that gain is over 200 twips.
    static int alto_ajustado(int alto_ventana, int alto_principal);

    // The renderings write their measures with a blank before the unit ("LEFT: 2.5 cm"), which
    // the files keep; the web engine drops such a measure and stacks every block at the top.
    // The page is shown from a copy whose style attributes read "2.5cm".
    static QByteArray estilos_para_vista(const QByteArray& pagina);

    // The zoom that fits a page `ancho_pagina` wide (at zoom 1) into a view `ancho_vista` wide:
    // never above 1, so a narrow page is shown at its size, and never below a quarter.
    static double zoom_ajustado(double ancho_pagina, int ancho_vista);

protected:
    void showEvent(QShowEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    std::unique_ptr<Ui::frmNavegador> ui_;
    QString direccion_;
    double ancho_pagina_ = 0;
    std::unique_ptr<QTemporaryFile> copia_;
    bool ajustada_ = false;
    bool zoom_pendiente_ = false;   // the page shown last is fitted to the width once it is laid out
    bool cargada_ = false;
    void ajusta_zoom();
    void elige_zoom(int entrada);
};

}  // namespace tarnex::seleccion
