#pragma once

// The payment methods master: up to twelve instalments of days and percentage, and the clients
// and suppliers that use a method.

#include "masters/common/VentanaCamposNumerados.h"

#include <memory>

namespace Ui {
class frmFormasPago;
}

class QTreeView;

namespace tarnex {

class frmFormasPago : public VentanaCamposNumerados {
    Q_OBJECT
public:
    // The record's boxes, by the number in their names (bdCampo0...).
    struct Campo {
        enum : int { Codigo = 0, NumeroPagos = 1, Nombre = 2 };
    };

    explicit frmFormasPago(QWidget* parent = nullptr);
    ~frmFormasPago() override;

    // Instalments 1 to n usable, the others emptied and disabled.
    void habilita_plazos(int n);
    Q_INVOKABLE void carga_clientes();
    Q_INVOKABLE void carga_proveedores();

protected:
    void muestra_campos(const QVariantMap& fila) override;
    QVariantMap lee_campos() const override;
    void valores_nuevos() override {}
    QString nombre_en_pantalla() const override { return texto(Campo::Nombre); }
    bool comprueba_obligatorios(bool duplicando) override;
    QWidget* foco_registro() const override { return campo(Campo::NumeroPagos); }
    QString elige_codigo() override;
    void despues_de_mostrar() override;
    void sale_campo(int indice) override;
    bool tecla_campo(int indice, QKeyEvent* e) override;
    bool pagina_para_control(QWidget* foco) const override;
    bool tecla_propia(QKeyEvent* e) override;

private:
    void carga_usos(QTreeView* lista, const QString& tabla);
    void abre_parte(QTreeView* lista, const QString& ventana);
    void imprime_usos(QTreeView* lista, const QString& titulo, bool seleccion);

    std::unique_ptr<Ui::frmFormasPago> ui;
};

}  // namespace tarnex
