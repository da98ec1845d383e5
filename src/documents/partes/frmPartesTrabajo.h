#pragma once

// The work reports: one employee's time on one work doing one job type, with the hours from the
// start and end times and the amount at the hourly price.

#include "documents/partes/LogicaPartes.h"
#include "masters/common/VentanaCamposNumerados.h"

#include <memory>

namespace Ui {
class frmPartesTrabajo;
}

namespace tarnex {

class frmPartesTrabajo : public VentanaCamposNumerados {
    Q_OBJECT
    Q_PROPERTY(QString FicheroMDB READ FicheroMDB WRITE setFicheroMDB)
public:
    explicit frmPartesTrabajo(QWidget* parent = nullptr);
    ~frmPartesTrabajo() override;

    QString FicheroMDB() const { return fichero_mdb_; }
    void setFicheroMDB(const QString& f) { fichero_mdb_ = f; }
    QLabel* nombre(int indice) const;

protected:
    void muestra_campos(const QVariantMap& fila) override;
    QVariantMap lee_campos() const override;
    void valores_nuevos() override;
    QString nombre_en_pantalla() const override { return texto(1); }
    bool comprueba_obligatorios(bool duplicando) override;
    QWidget* foco_registro() const override { return campo(caja_trabajo::Fecha); }
    void limpia_todo() override;
    void habilita_todo(bool activo) override;
    void sale_campo(int indice) override;
    bool tecla_propia(QKeyEvent* e) override;
    bool antes_de_buscar_codigo() override;
    QString elige_codigo() override;

private:
    void calcula_horas();
    void calcula_importe();
    void busca(int indice);
    int moneda() const;

    std::unique_ptr<Ui::frmPartesTrabajo> ui;
    QString fichero_mdb_;
    int moneda_ = 0;
    QString empleado_anterior_;
};

}  // namespace tarnex
