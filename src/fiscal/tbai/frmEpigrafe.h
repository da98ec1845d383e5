#pragma once

// The activity heading master: the table `Epigrafes` that articles point to and that the
// Bizkaia LROE batches quote. Record fields and list side by side; what it reads and writes is
// in Epigrafes.

#include "ui/controls/ventana/VentanaRegistro.h"

#include <QString>
#include <memory>

class QLineEdit;
class QPlainTextEdit;

namespace Ui {
class frmEpigrafe;
}

namespace tarnex {

class frmEpigrafe : public VentanaRegistro {
    Q_OBJECT

public:
    explicit frmEpigrafe(QWidget* padre = nullptr);
    ~frmEpigrafe() override;

    // The code shown (0 when none).
    qint32 codigo_mostrado() const { return HayRegistros ? actual_ : 0; }

protected:
    void carga_registro() override;
    void limpia_todo() override;
    void habilita_todo(bool activo) override;
    QLineEdit* campo_codigo() const override { return codigo_; }
    bool valida(bool nuevo, bool duplicando) override;
    bool escribe(bool nuevo) override;
    void propone_nuevo() override;
    bool borra() override;
    QString duplica() override;
    void mueve(Movimiento m) override;
    void relee() override;
    bool ve_a_codigo(const QString& codigo) override;
    QString elige_codigo() override;
    QString pregunta_modificaciones() const override;
    QString texto_no_encontrado(const QString& codigo) const override;
    QString nombre_log() const override { return QStringLiteral("epigrafe "); }
    QString derecho_anadir() const override { return QStringLiteral("C42"); }
    QString derecho_guardar() const override { return QStringLiteral("C43"); }
    QString derecho_eliminar() const override { return QStringLiteral("C44"); }
    bool tecla_propia(QKeyEvent* e) override;
    QWidget* foco_alta() const override;
    QWidget* campo_alta(int numero) const override;

private:
    std::unique_ptr<Ui::frmEpigrafe> ui_;
    void carga_lista();
    QString no_encontrado_en_lista() const override;
    void actualiza_lista(qint32 codigo, const QString& descripcion);
    void marca_cambio();

    QLineEdit* codigo_ = nullptr;
    QLineEdit* epigrafe_ = nullptr;
    QPlainTextEdit* descripcion_ = nullptr;
    bool mostrando_ = false;
    qint32 actual_ = 0;
};

}  // namespace tarnex
