#pragma once

// The special prices of one article: its sale prices by client on the first tab and its purchase
// prices by supplier on the second. A save rewrites the article's rows of both tables in one
// transaction. One shared instance, re-targeted by `Codigo`.

#include "masters/pricing/VentanaPrecios.h"

class QLabel;
class QTabWidget;
class QTableWidget;

namespace tarnex {

class frmPreciosEspecialesArticulos : public VentanaPrecios {
    Q_OBJECT

public:
    explicit frmPreciosEspecialesArticulos(QWidget* padre = nullptr);

    void limpia_pestana_general() override;
    void imprimir() override;
    void exporta_excel() override;
    Q_INVOKABLE void cliente_nuevo();
    Q_INVOKABLE void cliente_eliminar();
    Q_INVOKABLE void proveedor_nuevo();
    Q_INVOKABLE void proveedor_eliminar();

    RejillaPrecios* clientes() const { return clientes_; }
    RejillaPrecios* proveedores() const { return proveedores_; }

protected:
    void prepara_ventana() override;
    void carga_precios() override;
    bool puede_guardar() const override;
    void escribe(BaseDatos& bd) override;
    std::vector<RejillaPrecios*> rejillas() const override { return {clientes_, proveedores_}; }
    RejillaPrecios* rejilla_actual() const override;
    QToolButton* boton_nuevo() const override;
    QToolButton* boton_eliminar() const override;

private:
    QLabel *Label2, *Label3, *etiNombre0, *etiNombre1;
    QTabWidget* tabFichero;
    QTableWidget *gridClientes, *gridProveedores;
    RejillaPrecios *clientes_, *proveedores_;
    QToolButton *btnCliBuscar, *btnCliNuevo, *btnCliEliminar;
    QToolButton *btnProBuscar, *btnProNuevo, *btnProEliminar;
};

}  // namespace tarnex
