#pragma once

// The special prices of one client (frmPreciosVentaClientes) or one supplier
// (frmPreciosCompraProveedores): one row per article. One class serves both windows; each name
// is one shared instance, re-targeted by `Codigo`.

#include "masters/pricing/PreciosEspeciales.h"
#include "masters/pricing/VentanaPrecios.h"

class QLabel;
class QTableWidget;

namespace tarnex {

struct DisenoPreciosParte {
    QString nombre;       // window name
    QString titulo;       // caption
    LadoPrecios lado;
    int margen_descripcion;   // twips added to the description column before printing
};
const DisenoPreciosParte& diseno_precios_clientes();
const DisenoPreciosParte& diseno_precios_proveedores();

class frmPreciosParte : public VentanaPrecios {
    Q_OBJECT

public:
    explicit frmPreciosParte(const DisenoPreciosParte& diseno, QWidget* padre = nullptr);

    void limpia_pestana_general() override;
    void imprimir() override;
    void exporta_excel() override;
    Q_INVOKABLE void articulo_nuevo();
    Q_INVOKABLE void articulo_eliminar();

    RejillaPrecios* rejilla() const { return rejilla_; }

protected:
    void prepara_ventana() override;
    void carga_precios() override;
    bool puede_guardar() const override;
    void escribe(BaseDatos& bd) override;
    std::vector<RejillaPrecios*> rejillas() const override { return {rejilla_}; }
    RejillaPrecios* rejilla_actual() const override { return rejilla_; }
    QToolButton* boton_nuevo() const override { return btnArtNuevo; }
    QToolButton* boton_eliminar() const override { return btnArtEliminar; }

private:
    DisenoPreciosParte diseno_;
    QLabel *Label2, *Label3, *etiNombre0, *etiNombre1;
    QTableWidget* gridArticulos;
    RejillaPrecios* rejilla_;
    QToolButton *btnArtBuscar, *btnArtNuevo, *btnArtEliminar;
};

}  // namespace tarnex
