#pragma once

// The annotations of one record of a master table: a date text and a description per line,
// saved as a whole (all the record's lines rewritten, numbered 1 to n) in one transaction.

#include "ui/dialogs/Anotaciones.h"

#include <QString>
#include <QWidget>
#include <memory>
#include <optional>
#include <vector>

class QLabel;

namespace tarnex {
class ACPRibbon;
class EditorCelda;
}
class QTableWidget;
class QToolButton;

namespace Ui {
class frmAnotaciones;
}

namespace tarnex {

class frmAnotaciones : public QWidget {
    Q_OBJECT
    Q_PROPERTY(QString fichero MEMBER fichero)
    Q_PROPERTY(QString Codigo MEMBER Codigo)

public:
    explicit frmAnotaciones(QWidget* padre = nullptr);
    ~frmAnotaciones() override;

    QString fichero, Codigo;

    Q_INVOKABLE void limpia_todo();
    Q_INVOKABLE void limpia_pestana_general();

    // The ribbon's commands.
    Q_INVOKABLE void Guardar();
    Q_INVOKABLE void Cancelar();
    Q_INVOKABLE void Imprimir();
    Q_INVOKABLE void Ayuda();
    Q_INVOKABLE void Salir();

    bool modificado() const { return modificado_; }
    // "&Guardar" is enabled in the ribbon.
    bool guardar_activo() const;
    // The grid's lines as they stand (an edit in progress not included).
    std::vector<LineaAnotacion> lineas() const;

protected:
    void showEvent(QShowEvent* e) override;
    void closeEvent(QCloseEvent* e) override;
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    std::unique_ptr<Ui::frmAnotaciones> ui_;
    void construye();
    void construye_ribbon();
    void pulsa_boton(const QString& rotulo);
    void inicializa_formulario();
    void inicializa_rejilla();
    void carga_anotaciones();
    bool guardar();
    bool pregunta_guardar();
    void anotacion_nueva();
    void anotacion_eliminar();
    void pon_lineas(const std::vector<LineaAnotacion>& lineas, int actual);
    // Writes an open edit box into its cell and closes it.
    void termina_edicion();
    void marca_modificado();
    void botones_modo(bool activo);
    bool tecla_ventana(QObject* o, QKeyEvent* k);

    bool cargado_ = false;
    bool carga_correcta_ = false;
    bool modificado_ = false;
    std::optional<anotaciones::Entidad> entidad_;

    ACPRibbon* ACPRibbon1;
    QLabel *Label2, *Label3, *etiNombre0, *etiNombre1;
    QTableWidget* gridArticulos;
    EditorCelda* txtEdit;
    QToolButton *btnArtNuevo, *btnArtEliminar;
};

}  // namespace tarnex
