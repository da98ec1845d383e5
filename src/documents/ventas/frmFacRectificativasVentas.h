#pragma once

// The window of sales rectifying invoices: the sales invoice window for the kind that gives goods
// and money back. Its lines bring stock in, its receipts are stored with the sign reversed and
// their mark, field 2 names the invoice it rectifies, and it is issued in the invoices' series.
// What it decides is FacturasVentas'; it adds its own fields, buttons, words and the rule on
// documents made from delivery notes.

#include "documents/ventas/frmFacVentas.h"

#include <memory>

class QComboBox;

namespace Ui {
class frmFacRectificativasVentas;
}

namespace tarnex {

class frmFacRectificativasVentas : public frmFacVentas {
    Q_OBJECT

public:
    explicit frmFacRectificativasVentas(QWidget* parent = nullptr);
    ~frmFacRectificativasVentas() override;

protected:
    PerfilLineas perfil_lineas() const override { return PerfilLineas::rectificativas_venta(); }
    void construye() override;
    void configura() override;
    void limpia_propio() override;
    void habilita_propio(bool activo) override;
    void completa_documento(Documento& d) const override;
    std::vector<BotonDocumento> botones_propios() override;
    int etiqueta_sigaus() const override { return -1; }
    void tras_cargar() override;
    void muestra_cabecera(const Documento& d) override;
    void tras_mostrar_lineas(const Documento& d) override;
    void alta_propia() override;
    std::optional<bool> solo_cabecera(bool nuevo, qint32 numero) override;
    bool rechaza_eliminar(qint32 numero) override;
    QString texto_duplicado_existente() const override;
    void tras_envio_tbai(qint32 numero, bool aceptado) override;
    QString pregunta_modificaciones() const override {
        return QStringLiteral("La Factura Rectificativa actual ha sufrido modificaciones. ¿Desea guardar los cambios?");
    }

private:
    // With TicketBAI, "Mostrar Tbai" once the agency accepted the document, "Enviar Tbai" until
    // then; without it the button only issues: "Factura Emitida" once issued, "Emitir Factura".
    void pon_texto_emision(bool enviada, bool emitida);
    bool aceptado(qint32 numero) const;

    std::unique_ptr<Ui::frmFacRectificativasVentas> ui_rect_;
    // Why it rectifies (R1 to R4) and how (by differences or by substitution), as its record says.
    QComboBox* cmbCausaRectificacion = nullptr;
    QComboBox* cmbTipoRectificacion = nullptr;
};

void registra_ventana_fac_rectificativas_ventas();

}  // namespace tarnex
