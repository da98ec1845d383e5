#pragma once

// The frame of the pricing and auxiliary windows that keep no record cursor: a ribbon on top, a
// load that runs once when the window is first shown (a failed one shows the standard error and
// closes the window), and the changed mark that enables "&Guardar" and "&Cancelar".

#include <QString>
#include <QWidget>

class QVBoxLayout;

namespace tarnex {

class ACPRibbon;

class VentanaSencilla : public QWidget {
    Q_OBJECT
public:
    VentanaSencilla(const QString& nombre, const QString& titulo, QWidget* padre = nullptr);

    bool modificado() const { return modificado_; }

protected:
    void showEvent(QShowEvent* e) override;
    // The load: ribbon, first data. Throws on a failure.
    virtual void inicializa() = 0;
    // Centred in the main window rather than on the screen.
    virtual bool centra_en_principal() const { return true; }
    // After a load without failure.
    virtual void tras_cargar() {}

    // The first change marks the window and enables save and cancel; a load or a save clears it.
    void marca_modificado();
    void marca_sin_cambios();
    // After the widgets are made: the window sees every key before its controls.
    void recibe_teclas();
    bool carga_correcta() const { return carga_correcta_; }
    // The load has run (whatever its outcome).
    bool cargada() const { return cargado_; }

    ACPRibbon* ACPRibbon1;
    QVBoxLayout* raiz;
    bool modificado_ = false;
    // Texts being shown from the store are no edits.
    bool mostrando_ = false;

private:
    bool cargado_ = false;
    bool carga_correcta_ = false;
};

}  // namespace tarnex
