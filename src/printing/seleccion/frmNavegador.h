#pragma once

#include <QByteArray>
#include <QDialog>
#include <QString>

#include <memory>

class QPushButton;
class QTemporaryFile;
class QWebEngineView;

namespace tarnex::seleccion {

// The preview of the HTML renderings: a web view over a local file and an exit button. Openers
// set the caption and `Direccion` (the file's full path) and show it modally. The page is read
// as Windows-1252 unless it says otherwise, as the renderers write it.
class frmNavegador : public QDialog {
    Q_OBJECT
    Q_PROPERTY(QString Direccion READ direccion WRITE setDireccion)
    Q_PROPERTY(QString Caption READ windowTitle WRITE setWindowTitle)
public:
    explicit frmNavegador(QWidget* padre = nullptr);
    ~frmNavegador() override;

    QString direccion() const { return direccion_; }
    void setDireccion(const QString& ruta);

    QWebEngineView* brwWebBrowser = nullptr;
    QPushButton* btnSalir = nullptr;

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

private:
    QString direccion_;
    std::unique_ptr<QTemporaryFile> copia_;
    bool ajustada_ = false;
    bool zoom_pendiente_ = false;   // the page shown last is fitted to the width once it is laid out
    bool cargada_ = false;
    void ajusta_zoom();
};

}  // namespace tarnex::seleccion
