#pragma once

// The lots of one article, edited outside the article window: lot, expiry date, quantity and
// notes, saved as a whole in one transaction. No command opens it; it is registered by name.

#include <QString>
#include <QWidget>
#include <memory>
#include <optional>

#include "masters/articles/LineasArticulo.h"

class QLabel;
class QTableWidget;
class QToolButton;

namespace Ui {
class frmArticulosLotes;
}

namespace tarnex {

class ACPRibbon;
class EditorCelda;

class frmArticulosLotes : public QWidget {
    Q_OBJECT
    Q_PROPERTY(QString ArticuloPadre MEMBER ArticuloPadre)
    Q_PROPERTY(QString DescripcionPadre MEMBER DescripcionPadre)

public:
    explicit frmArticulosLotes(QWidget* padre = nullptr);
    ~frmArticulosLotes() override;

    QString ArticuloPadre, DescripcionPadre;

    Q_INVOKABLE void limpia_todo();
    Q_INVOKABLE void limpia_pestana_general();
    Q_INVOKABLE void guardar();
    Q_INVOKABLE void cancelar();
    Q_INVOKABLE void salir();

    bool modificado() const { return modificado_; }
    bool guardar_activo() const;
    std::vector<FilaLinea> filas() const;

protected:
    void showEvent(QShowEvent* e) override;
    void closeEvent(QCloseEvent* e) override;
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    void construye();
    void construye_ribbon();
    void carga_lotes();
    bool graba();
    bool pregunta_guardar();
    void lote_nuevo();
    void lote_eliminar();
    void pon_filas(const std::vector<FilaLinea>& filas, int actual);
    void suma_cantidades();
    void marca_modificado();
    bool tecla_ventana(QObject* o, QKeyEvent* k);

    bool cargado_ = false;
    bool carga_correcta_ = false;
    bool modificado_ = false;
    std::optional<QString> huella_;

    std::unique_ptr<Ui::frmArticulosLotes> ui_;
    ACPRibbon* ACPRibbon1;
    QLabel *etiNombre0, *etiNombre1, *etiNombre7;
    QTableWidget* gridArticulos;
    EditorCelda* txtEdit;
    QToolButton *btnArtNuevo, *btnArtEliminar;
};

// Registers the window by name.
void registra_ventana_articulos_lotes();

}  // namespace tarnex
