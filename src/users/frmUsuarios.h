#pragma once

#include "ui/controls/ventana/VentanaRegistro.h"
#include "users/GestionUsuarios.h"

#include <QMap>
#include <memory>

class QCheckBox;
class QComboBox;
class QFrame;
class QLineEdit;
class QPlainTextEdit;
class QTreeView;

namespace Ui {
class frmUsuarios;
}

namespace tarnex {

class ModeloTextos;

// The users: code, password, name, the 39 rights and the mail account, with the list beside.
class frmUsuarios : public VentanaRegistro {
    Q_OBJECT
public:
    explicit frmUsuarios(QWidget* padre = nullptr);
    ~frmUsuarios() override;

    Q_INVOKABLE void cmdProbarCorreo_Click();
    Q_INVOKABLE void limpia_todo() override;

    bool anadiendo() const { return Creando; }
    QString mostrado() const { return mostrado_; }
    void muestra_registro() override;

protected:
    void carga_registro() override;
    void habilita_todo(bool activo) override;
    QLineEdit* campo_codigo() const override { return usuario_; }
    QString codigo_en_pantalla() const override { return mostrado_; }
    bool escribe(bool nuevo) override;
    void tras_guardar(bool nuevo) override;
    bool borra() override;
    QString duplica() override;
    void mueve(Movimiento m) override;
    void relee() override;
    bool ve_a_codigo(const QString& codigo) override;
    QString pregunta_modificaciones() const override;
    QString texto_no_encontrado(const QString& codigo) const override;
    QString derecho_anadir() const override { return QStringLiteral("C162"); }
    bool deja_al_control(QKeyEvent* e) const override;
    bool tecla_propia(QKeyEvent* e) override;
    bool tecla_posterior(QKeyEvent* e) override;
    QWidget* foco_registro() const override;
    QWidget* foco_alta() const override;
    QWidget* campo_alta(int numero) const override;

private:
    void carga_lista();
    // The list's row of a user (the last that matches without regard to case), -1 when none.
    int fila_lista(const QString& usuario) const;
    void cambio();
    FichaUsuario ficha() const;
    ClaveTecleada clave(QLineEdit* caja, bool tocada) const;
    void bloquea_derechos_ajenos();

    std::unique_ptr<Ui::frmUsuarios> ui_;
    QTreeView* lista_ = nullptr;
    ModeloTextos* modelo_lista_ = nullptr;
    // The fields by name.
    QLineEdit *usuario_, *contrasena_, *nombre_;
    QLineEdit *smtp_, *puerto_, *usuario_correo_, *pass_correo_, *mail_;
    QComboBox *autenticacion_, *plantilla_;
    QCheckBox* ssl_;
    QPlainTextEdit* firma_;
    QFrame *panel_, *libreria_;
    QPlainTextEdit* estado_;
    QMap<QString, QCheckBox*> derechos_;
    // The user the cursor stands on, and the one on screen.
    QString actual_, mostrado_;
    bool mostrando_ = false;
    bool clave_tocada_ = false, correo_tocado_ = false;
    // The code of the last save or copy, for the list.
    FichaUsuario guardada_;
};

}  // namespace tarnex
