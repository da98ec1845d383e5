#pragma once

// "Servir Pedidos de Clientes": one customer order at a time, its lines with what was ordered,
// served and is pending, the lines to serve now (the documents' line grid on its serve profile)
// with their totals, and "&Servir Pedido", which writes the delivery note, invoice or rectifying
// invoice chosen under "Servir en:" (ServirPedidos.h).

#include "documents/lineas/HostLineas.h"
#include "documents/lineas/PerfilLineas.h"
#include "documents/ventas/ServirPedidos.h"

#include <QString>
#include <QWidget>
#include <array>
#include <memory>
#include <vector>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableWidget;

namespace Ui {
class frmServirPedidos;
}

namespace tarnex {

class RejillaLineas;

class frmServirPedidos : public QWidget, public HostLineas {
    Q_OBJECT
    Q_PROPERTY(QString NombreDocumento MEMBER NombreDocumento)
    Q_PROPERTY(QString CodigoBusqueda MEMBER CodigoBusqueda)
    Q_PROPERTY(bool RefrescoBlanco MEMBER RefrescoBlanco)

public:
    explicit frmServirPedidos(QWidget* padre = nullptr);
    ~frmServirPedidos() override;

    QString NombreDocumento;
    QString CodigoBusqueda;
    bool RefrescoBlanco = false;

    // The window's load (the first show runs it); false when it failed, after the standard
    // message.
    bool carga();
    // Loads the order of that number (series and counter, padded to seven digits).
    Q_INVOKABLE void carga_pedido(const QString& numero);
    // Empties fields, both grids, the bases and the totals.
    Q_INVOKABLE void limpia_pantalla();
    Q_INVOKABLE void limpia_bases();
    // "&Servir Pedido".
    Q_INVOKABLE void servir();
    // Ctrl+G: nothing is stored here (serving is the window's only write).
    Q_INVOKABLE void guardar() {}
    // Esc in the counter field: the order on screen loaded again, its line edits dropped.
    Q_INVOKABLE void cancelar();
    Q_INVOKABLE void salir();
    Q_INVOKABLE void nuevo_articulo();
    Q_INVOKABLE void eliminar_articulo();
    Q_INVOKABLE void busca_stock(const QString& cantidad);
    Q_INVOKABLE void inhabilita_todo() { habilita(false); }
    Q_INVOKABLE void habilita_todo() { habilita(true); }
    // Order search (the button and F4 in the counter field).
    Q_INVOKABLE void buscar_pedido();
    // A click on a caption of the lines to serve: their rows sorted by that column, up, then down.
    void ordena_lineas(int columna);

    QLineEdit* campo(int indice) const;
    RejillaLineas* rejilla() const { return gridArticulos; }
    QTableWidget* rejilla_pedido() const { return gridPedido; }
    QComboBox* servir_en() const { return comServir; }
    bool modificado() const { return modificado_; }

    // HostLineas: the client's terms are the window's own (tariff 1, group 1, VAT only); the
    // order's client for client prices and discounts.
    qint16 tarifa_cliente() const override { return 1; }
    qint32 tabla_descuento_cliente() const override { return 1; }
    QString impuestos_cliente() const override { return QStringLiteral("I"); }
    QString campo_cabecera(int indice) const override;
    void fija_campo_cabecera(int indice, const QString& texto) override;
    qint16 moneda_documento() const override { return moneda_; }
    QString aplicar_comision() const override { return QStringLiteral("Total"); }
    bool mostrando() const override { return cargando_; }
    QString titulo_ventana() const override { return windowTitle(); }
    void marca_modificado() override;
    void marca_edicion() override;
    void tras_totales(const TotalesPantalla& t) override;
    void foco_descuento_pp() override;
    void foco_nuevo_articulo() override;

protected:
    void showEvent(QShowEvent* e) override;
    void closeEvent(QCloseEvent* e) override;
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    void construye();
    void habilita(bool si);
    void sale_campo(int indice);
    // Closing with line edits asks first; false when the user stays.
    bool puede_cerrar();
    qint32 numero_pedido() const;

    std::unique_ptr<Ui::frmServirPedidos> ui_;
    PerfilLineas perfil_;
    // The order's number fields and the three of the totals, by name; `campos()` gives them in
    // the form's order for what they all take alike.
    QLineEdit *serie_ = nullptr, *contador_ = nullptr, *descuento_pp_ = nullptr, *gastos_ = nullptr,
              *portes_ = nullptr;
    std::array<QLineEdit*, 5> campos() const { return {contador_, descuento_pp_, gastos_, portes_, serie_}; }
    // The totals labels, the grid's totals 1 to 8 (gross to total) in order; the order's currency.
    std::array<QLabel*, 8> importes_{};
    QLabel* moneda_nombre_ = nullptr;
    QComboBox* comServir = nullptr;
    QTableWidget* gridPedido = nullptr;
    QTableWidget* gridBases = nullptr;
    RejillaLineas* gridArticulos = nullptr;
    QPushButton* btnArtNuevo = nullptr;
    QPushButton* btnArtEliminar = nullptr;
    QPushButton* btnArtBuscar = nullptr;

    bool cargado_ = false;
    bool peticion_hecha_ = false;
    bool modificado_ = false;
    bool cargando_ = false;
    bool sirviendo_ = false;
    bool cerrando_ = false;
    qint32 pedido_ = 0;      // the order on screen (0: none)
    qint32 cliente_ = 0;     // its client
    std::vector<LineaPedidoServir> mostrado_;  // its lines as loaded, with what was served of each
    qint16 moneda_ = 2;
    int columna_ordenada_ = -1;
    bool orden_descendente_ = false;
};

void registra_ventana_servir_pedidos();

}  // namespace tarnex
