#pragma once

#include <QDialog>
#include <QString>

class QPushButton;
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

    QString direccion() const { return direccion_; }
    void setDireccion(const QString& ruta);

    QWebEngineView* brwWebBrowser = nullptr;
    QPushButton* btnSalir = nullptr;

    // The height fitted to the main window: grows by the main window's height less this one's
    // less 1700 twips when that gain is over 200 twips.
    static int alto_ajustado(int alto_ventana, int alto_principal);

protected:
    void showEvent(QShowEvent* e) override;

private:
    QString direccion_;
    bool ajustada_ = false;
};

}  // namespace tarnex::seleccion
