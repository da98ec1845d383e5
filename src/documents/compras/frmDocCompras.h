#pragma once

// The window of supplier orders and purchase delivery notes (`NombreDocumento`): what these kinds
// add to the purchase window (the "Facturado" box and where the document went, the conversion into
// other kinds, the duplicate, article labels). What it decides is PedidosAlbaranesCompra's; the
// rest is VentanaCompras'.

#include "documents/compras/PedidosAlbaranesCompra.h"
#include "documents/compras/VentanaCompras.h"

#include <memory>

class QCheckBox;
class QComboBox;
class QPushButton;

namespace Ui {
class frmDocCompras;
}

namespace tarnex {

class frmDocCompras : public VentanaCompras {
    Q_OBJECT

public:
    explicit frmDocCompras(QWidget* parent = nullptr);
    ~frmDocCompras() override;

    // The shown document into the kind chosen in the conversion list.
    Q_INVOKABLE void convertir();

    const PedidosAlbaranesCompra& logica() const { return *logica_; }
    Documento documento_mostrado(bool nuevo) const;
    QCheckBox* facturado() const { return chkFacturado; }
    QComboBox* destinos() const { return comConvertir; }

protected:
    bool acepta_tipo(const QString& tipo) const override;
    void construye() override;
    void configura() override;
    std::vector<BotonDocumento> botones_propios() override;
    void muestra_cabecera(const Documento& d) override;
    void limpia_propio() override;
    void habilita_propio(bool activo) override;
    void alta_propia() override;
    void prepara_alta() override;
    QWidget* foco_pestana(int pestana) const override;
    QString mensaje_no_activa() const override;
    QString aviso_etiquetas() const override;
    Escritura escribe(bool nuevo, qint32 numero, bool avisos) override;
    bool rechaza_eliminar(qint32 numero) override;
    bool escribe_baja(qint32 numero) override;
    void escribe_duplicado() override;
    bool tecla_propia(QKeyEvent* e) override;

private:
    void registrado(const QString& verbo);

    std::unique_ptr<Ui::frmDocCompras> ui_;
    std::unique_ptr<PedidosAlbaranesCompra> logica_;

    QCheckBox* chkFacturado = nullptr;
    QComboBox* comConvertir = nullptr;
    QPushButton* btnConvertir = nullptr;
};

void registra_ventana_doc_compras();

}  // namespace tarnex
