#pragma once

// The window of purchase invoices and purchase notes (`NombreDocumento`): what these kinds add to
// the purchase window (the payments planned and stored, delivery notes opened out, the duplicate,
// the rectifying copy, article labels, printing a payment). What it decides is
// DocumentosCompras'; the rest is VentanaCompras'.

#include "documents/compras/DocumentosCompras.h"
#include "documents/compras/VentanaCompras.h"

#include <memory>

class QLabel;
class QPushButton;
class QTreeView;

namespace Ui {
class FichaCompras;
class frmFacCompras;
}

namespace tarnex {

class ModeloTextos;

class frmFacCompras : public VentanaCompras {
    Q_OBJECT

public:
    explicit frmFacCompras(QWidget* parent = nullptr);
    ~frmFacCompras() override;

    Q_INVOKABLE void convertir_rectificativa();
    Q_INVOKABLE void pagar_pendiente();
    Q_INVOKABLE void imprime_documento();
    // The selected payment in the receipts and payments window.
    void abre_pago();
    // The plan from the header and the total on screen (a new or changed document).
    void calcula_pagos();

    DocumentosCompras& logica() const { return *documentos_compras(); }
    QTreeView* pagos() const { return lvPagos; }
    // What the save stores of the screen.
    Documento documento_mostrado(bool nuevo) const;

protected:
    // A kind's window with fields of its own beside the invoice's.
    frmFacCompras(std::vector<DefCampoCompras> campos, QWidget* parent);
    // What a kind lays on the header form before its controls are taken (its own fields).
    virtual void cabecera_propia(Ui::FichaCompras& /*ficha*/) {}
    bool acepta_tipo(const QString& tipo) const override;
    void construye() override;
    std::vector<BotonDocumento> botones_propios() override;
    bool expande_albaranes() const override { return true; }
    void tras_mostrar_lineas(const DocumentoCompraMostrado& d) override;
    void buscar_propio(int indice) override;
    void limpia_propio() override;
    void habilita_propio(bool activo) override;
    void cambian_condiciones() override { calcula_pagos(); }
    // The «Entrega a Cuenta» typed, for the payments' preview.
    double entrega_tecleada() const;
    void guardado_sin_cambios() override { mostrar(); }
    Escritura escribe(bool nuevo, qint32 numero, bool avisos) override;
    bool escribe_baja(qint32 numero) override;
    void escribe_duplicado() override;
    void al_activar() override;

private:
    void muestra_pagos(const std::vector<FilaPago>& filas, int moneda);
    void suma_pagos();
    // What a copy tells once it is over: the question that offers to open the new document.

    std::unique_ptr<Ui::frmFacCompras> ui_;
    bool refrescar_ = false;
    // The list holds the stored payments (not a plan of provisional numbers).
    bool pagos_guardados_ = false;
    // The stored document's payments, as read: what the list shows whatever the header does.
    std::vector<FilaPago> pagos_leidos_;
    int pagos_leidos_moneda_ = 0;

    QTreeView* lvPagos = nullptr;
    ModeloTextos* pagos_ = nullptr;  // the document's payments, as lvPagos shows them
    QPushButton* btnPagarPendiente = nullptr;
};

void registra_ventana_fac_compras();

}  // namespace tarnex
