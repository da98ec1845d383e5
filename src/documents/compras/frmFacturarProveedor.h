#pragma once

// "Registrar Albaranes de un Proveedor": one new purchase invoice for a supplier out of that
// supplier's pending delivery notes, with its payments planned from the total. The window only
// creates: after a register it empties itself and waits for the next "&Añadir". Its header is a
// purchase invoice's, bound to the model through the kind's field table; leaving a header field
// runs the one field-exit rule. What it writes and sums is RegistroAlbaranesCompra's.

#include "documents/compras/RegistroAlbaranesCompra.h"
#include "documents/servicio/ServicioDocumentos.h"
#include "documents/ventana/SalidaCampo.h"

#include <QString>
#include <QWidget>
#include <array>
#include <vector>
#include <memory>
#include <optional>

class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QTableView;
class QToolButton;
class QTreeView;

namespace Ui {
class frmFacturarProveedor;
}

namespace tarnex {

class ModeloLista;
class ModeloTextos;

class ACPRibbon;

class frmFacturarProveedor : public QWidget, public CabeceraEnEdicion {
    Q_OBJECT
    Q_PROPERTY(QString NombreDocumento MEMBER NombreDocumento)

public:
    explicit frmFacturarProveedor(QWidget* padre = nullptr);
    ~frmFacturarProveedor() override;

    QString NombreDocumento = QStringLiteral("Facturas de Compra");

    // Ribbon commands and the move buttons.
    Q_INVOKABLE void anadir();
    Q_INVOKABLE bool registrar();
    Q_INVOKABLE void cancelar();
    Q_INVOKABLE void salir();
    Q_INVOKABLE void agregar();
    Q_INVOKABLE void agregar_todos();
    Q_INVOKABLE void quitar();
    Q_INVOKABLE void quitar_todos();

    bool creando() const { return creando_; }
    bool cambiado() const { return cambiado_; }
    ACPRibbon* ribbon() const { return ribbon_; }
    // The invoice on screen as the model: its number, header, one reference line per selected
    // note and the payments planned.
    Documento documento() const;

protected:
    bool eventFilter(QObject* o, QEvent* e) override;
    void showEvent(QShowEvent* e) override;

private:
    // CabeceraEnEdicion
    const ClaseDocumento* clase_cabecera() const override;
    QLineEdit* control_de(Campo c) const override { return campo(c); }
    QLabel* nombre_de_campo(Campo c) const override;
    bool en_edicion() const override { return creando_ || cambiado_; }
    Reglas reglas() const override;
    void sale_de_tercero() override;
    void cambian_condiciones() override { calcula_pagos(); }

    void construye_ribbon();
    void configura_listas();
    void limpia_documento();
    void vacia_listas();
    void habilita(bool si);
    void marca_cambio();
    void sale_serie();
    void sale_contador();
    void busca(Campo c);
    void mueve(QTableView* origen, QTableView* destino);
    // The rows of a note list, and the row made current (and selected) as a click leaves it.
    static ModeloLista* modelo(const QTableView* g);
    static void pon_actual(QTableView* g, int fila);
    void refresca();
    void calcula_totales();
    void calcula_pagos();
    void abre_albaran(QTableView* g);
    void muestra_numero_tomado(const ResultadoDocumento& r);
    // The header fields as the model reads them (number, header, carriage), without lines or plan.
    Documento cabecera() const;
    // That header with one reference line per selected note: the invoice registering writes.
    Documento factura() const;
    std::vector<qint32> seleccionados() const;
    // The controls of a model field, placed by the kind's field table; null where the form has none.
    QLineEdit* campo(Campo c) const;
    QLabel* etiqueta(Campo c) const;
    QLabel* nombre(Campo c) const;
    QLineEdit* serie() const;
    QLineEdit* contador() const;

    std::unique_ptr<Ui::frmFacturarProveedor> ui_;
    ACPRibbon* ribbon_ = nullptr;
    // The number fields by name, the kind's fields through its field table (`campo`); the header's
    // line edits, name labels and search buttons in the form's order, for what they all take alike.
    QLineEdit *serie_ = nullptr, *contador_ = nullptr;
    QLabel *rotulo_numero_ = nullptr, *separador_numero_ = nullptr;  // "Número:" and the "/" between
    std::vector<QLineEdit*> lineas_;
    std::vector<QLabel*> nombres_;
    std::vector<QToolButton*> busquedas_;
    // What the available notes add up to; the selected notes' net, base, two taxes, expenses,
    // carriage and total; the payments planned and what they leave unpaid.
    QLabel* suma_disponibles_ = nullptr;
    std::array<QLabel*, 7> importes_{};
    QLabel *suma_pagos_ = nullptr, *pendiente_pago_ = nullptr;
    QPlainTextEdit* observaciones_ = nullptr;
    QTableView* disponibles_ = nullptr;
    QTableView* seleccionados_ = nullptr;
    QTreeView* lvPagos_ = nullptr;
    ModeloTextos* modelo_pagos_ = nullptr;  // the planned payments, as lvPagos shows them
    QComboBox* comPortes_ = nullptr;

    std::optional<FigurasLista> sumas_;
    std::vector<Vencimiento> pagos_;
    QString texto_moneda_;
    bool creando_ = false;
    bool cambiado_ = false;
    bool rellenando_ = false;  // the window's own writes mark nothing changed
};

void registra_ventana_facturar_proveedor();

}  // namespace tarnex
