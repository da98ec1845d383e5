#pragma once

// "Recibir Pedidos a Proveedores": one supplier order with what was ordered, received and pending,
// the lines to receive now (editable, with the order's supplier's purchase terms) and their
// totals; "&Recibir Pedido" writes them as the document chosen in "Recibir en:"
// (RecepcionPedidos.h). The window itself stores nothing.

#include "documents/compras/RecepcionPedidos.h"
#include "documents/lineas/HostLineas.h"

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
class frmRecibirPedidos;
}

namespace tarnex {

class RejillaLineas;
struct PedidoRecepcion;

class frmRecibirPedidos : public QWidget, public HostLineas {
    Q_OBJECT
    Q_PROPERTY(QString NombreDocumento MEMBER NombreDocumento)
    Q_PROPERTY(QString CodigoBusqueda READ CodigoBusqueda WRITE setCodigoBusqueda)

public:
    explicit frmRecibirPedidos(QWidget* padre = nullptr);
    ~frmRecibirPedidos() override;

    QString NombreDocumento = QStringLiteral("Pedidos a Proveedores");
    QString CodigoBusqueda() const { return codigo_busqueda_; }
    void setCodigoBusqueda(const QString& v);

    // Commands (buttons and keys).
    Q_INVOKABLE void btnRecibir_Click();
    Q_INVOKABLE void guardar();
    Q_INVOKABLE void cancelar();
    Q_INVOKABLE void salir();
    // Loads the order whose number the series and counter fields hold (leaving the counter).
    Q_INVOKABLE void sale_contador();
    // A click on a caption of the lines to receive: sorts them by that column, ascending the first
    // time, then the other way at each click; texts move, row colours stay.
    Q_INVOKABLE void ordena_lineas(int columna);

    RejillaLineas* rejilla() const { return gridArticulos_; }
    bool modificando() const { return modificando_; }

    // HostLineas
    qint16 tarifa_cliente() const override { return 1; }
    qint32 tabla_descuento_cliente() const override { return 1; }
    QString impuestos_cliente() const override { return QStringLiteral("I"); }
    // The lines take the order's supplier's terms and purchase prices.
    bool es_compra() const override { return true; }
    CondicionesProveedor condiciones_proveedor() const override;
    QString campo_cabecera(int indice) const override;
    void fija_campo_cabecera(int indice, const QString& texto) override;
    qint16 moneda_documento() const override { return moneda_; }
    QString aplicar_comision() const override { return QStringLiteral("Total"); }
    QString titulo_ventana() const override { return windowTitle(); }
    void marca_modificado() override;
    void marca_edicion() override;
    void foco_descuento_pp() override;
    void foco_nuevo_articulo() override;

protected:
    void showEvent(QShowEvent* e) override;
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    void configura_rejillas();
    void carga_pedido(const QString& numero);
    void limpia_todo();
    void muestra_totales();
    void busca_pedido();
    void sale_importe(QLineEdit* c);
    void actua_peticion();
    // The header field of the grid's number (`cabecera::`, the two of the order's number); null
    // where the form has none.
    QLineEdit* campo(int indice) const;
    // The five header fields in the form's order, for what they all take alike.
    std::array<QLineEdit*, 5> campos() const { return {contador_, descuento_pp_, gastos_, portes_, serie_}; }

    std::unique_ptr<Ui::frmRecibirPedidos> ui_;
    QLineEdit *serie_ = nullptr, *contador_ = nullptr, *descuento_pp_ = nullptr, *gastos_ = nullptr,
              *portes_ = nullptr;
    // The totals labels, the grid's totals 1 to 8 (gross to total) in order.
    std::array<QLabel*, 8> importes_{};
    QTableWidget* gridPedido_ = nullptr;
    QTableWidget* gridBases_ = nullptr;
    RejillaLineas* gridArticulos_ = nullptr;
    QComboBox* comRecibir_ = nullptr;
    QLabel* etiMoneda_ = nullptr;

    QString codigo_busqueda_;
    bool peticion_pendiente_ = false;
    bool modificando_ = false;
    bool cargando_ = false;
    bool hay_registros_ = false;
    int columna_orden_ = -1;
    bool ascendente_ = true;  // the orders' table had rows when the window opened
    qint16 moneda_ = 2;
    qint32 proveedor_ = 0;  // the supplier of the order shown
    std::vector<LineaPedidoRecepcion> mostrado_;  // its lines as loaded, with what was received
};

void registra_ventana_recibir_pedidos();

}  // namespace tarnex
