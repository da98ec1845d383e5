#pragma once

#include "users/GestionUsuarios.h"

#include <QMap>
#include <QWidget>

class QCheckBox;
class QComboBox;
class QFrame;
class QLineEdit;
class QPlainTextEdit;
class QTreeWidget;

namespace tarnex {

class ACPRibbon;

// The users: code, password, name, the 39 rights and the mail account, with the list beside.
class frmUsuarios : public QWidget {
    Q_OBJECT
    Q_PROPERTY(QString AltaRapida MEMBER alta_rapida_)
    Q_PROPERTY(int CreandoAlta MEMBER creando_alta_)
    Q_PROPERTY(QString CodigoBusqueda MEMBER codigo_busqueda_)
public:
    explicit frmUsuarios(QWidget* padre = nullptr);

    Q_INVOKABLE void guardar();
    Q_INVOKABLE void cancelar();
    Q_INVOKABLE void anadir();
    Q_INVOKABLE void eliminar();
    Q_INVOKABLE void primero();
    Q_INVOKABLE void anterior();
    Q_INVOKABLE void siguiente();
    Q_INVOKABLE void ultimo();
    Q_INVOKABLE void actualizar();
    Q_INVOKABLE void duplicar();
    Q_INVOKABLE void salir();
    Q_INVOKABLE void cmdProbarCorreo_Click();
    Q_INVOKABLE void limpia_todo();

    ACPRibbon* ribbon() const { return ACPRibbon1; }
    bool anadiendo() const { return anadiendo_; }
    bool modificado() const { return modificado_; }
    QString mostrado() const { return mostrado_; }

protected:
    void showEvent(QShowEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;

private:
    void carga_lista();
    void muestra(const QString& usuario);
    void muestra_vacio();
    void cambio();
    bool pregunta_guardar();
    FichaUsuario ficha() const;
    ClaveTecleada clave(QLineEdit* caja, bool tocada) const;
    void ve_a(int desplazamiento, bool extremo);
    void bloquea_derechos_ajenos();

    ACPRibbon* ACPRibbon1 = nullptr;
    QLineEdit *usuario_, *contrasena_, *nombre_;
    QLineEdit *smtp_, *puerto_, *usuario_correo_, *pass_correo_, *mail_;
    QComboBox *autenticacion_, *plantilla_;
    QCheckBox* ssl_;
    QPlainTextEdit* firma_;
    QTreeWidget* lista_;
    QFrame *panel_, *libreria_;
    QPlainTextEdit* estado_;
    QMap<QString, QCheckBox*> derechos_;
    QString alta_rapida_, codigo_busqueda_, mostrado_;
    int creando_alta_ = 0;
    bool anadiendo_ = false, modificado_ = false, mostrando_ = false;
    bool clave_tocada_ = false, correo_tocado_ = false, alta_hecha_ = false;
};

}  // namespace tarnex
