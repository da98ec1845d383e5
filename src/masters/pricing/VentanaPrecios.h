#pragma once

// What the special-price windows share: the ribbon, the modified state, the save with the right
// "C43" in one transaction, cancel, the save question, the re-targeting by `Codigo` and the
// window keys. A window supplies its grids, its load and its write.

#include "masters/pricing/VentanaSencilla.h"

#include <QString>
#include <vector>

class QKeyEvent;
class QToolButton;

namespace tarnex {

class BaseDatos;
class RejillaPrecios;

class VentanaPrecios : public VentanaSencilla {
    Q_OBJECT
    Q_PROPERTY(QString Codigo READ codigo WRITE fija_codigo)

public:
    VentanaPrecios(const QString& nombre, const QString& titulo, QWidget* padre = nullptr);

    QString codigo() const { return codigo_; }
    // A new code for a window already showing one asks the save question first; after Cancel
    // the window keeps its code and its edits.
    void fija_codigo(const QString& codigo);

    Q_INVOKABLE void limpia_todo();
    Q_INVOKABLE virtual void limpia_pestana_general() = 0;
    Q_INVOKABLE void guardar();
    Q_INVOKABLE void cancelar();
    Q_INVOKABLE virtual void imprimir() = 0;
    Q_INVOKABLE virtual void exporta_excel() = 0;
    Q_INVOKABLE void salir();

    bool guardar_activo() const;
    // The file the spreadsheet export writes: the program folder + the caption + ".xlsx".
    QString fichero_excel() const;

protected:
    void inicializa() final;
    bool centra_en_principal() const override { return false; }
    void tras_cargar() override;
    void closeEvent(QCloseEvent* e) override;
    bool eventFilter(QObject* o, QEvent* e) override;

    // Hooks.
    virtual void prepara_ventana() = 0;         // labels and grids, once at load
    virtual void carga_precios() = 0;           // shows the stored rows of `codigo()`
    virtual bool puede_guardar() const = 0;     // the code is one rows may be stored under
    virtual void escribe(BaseDatos& bd) = 0;    // inside the save's transaction
    virtual std::vector<RejillaPrecios*> rejillas() const = 0;
    virtual RejillaPrecios* rejilla_actual() const = 0;
    virtual QToolButton* boton_nuevo() const = 0;
    virtual QToolButton* boton_eliminar() const = 0;

    void conecta(RejillaPrecios* r);
    bool cierra_editores();

private:
    bool graba();
    bool pregunta_guardar();
    bool tecla_ventana(QObject* o, QKeyEvent* k);

    QString codigo_;
};

// The question that every special-price window asks before its changes are lost.
QString pregunta_precios();

}  // namespace tarnex
