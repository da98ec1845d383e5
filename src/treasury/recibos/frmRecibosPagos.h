#pragma once

// The receipts and payments window: one window over the six dues tables, the kind named by
// `NombreDocumento` before it is shown. Field indexes are part of its interface: the invoice
// windows fill a new due by index (`rellenaCampo`) after a quick creation.

#include "documents/servicio/RecibosEnBanco.h"
#include "masters/common/VentanaMaestro.h"
#include "treasury/recibos/LogicaVencimientos.h"
#include "treasury/recibos/TiposVencimiento.h"

#include <QMap>
#include <memory>

class QCheckBox;
class QComboBox;
class QLabel;
#include <QLineEdit>
class QPlainTextEdit;
class QPushButton;
class QToolButton;
class QTreeWidget;

namespace tarnex {

class frmRecibosPagos : public VentanaMaestro {
    Q_OBJECT
    Q_PROPERTY(QString NombreDocumento READ NombreDocumento WRITE setNombreDocumento)
    Q_PROPERTY(QString FicheroMDB MEMBER FicheroMDB)
    Q_PROPERTY(bool Rectificativa MEMBER Rectificativa)
    Q_PROPERTY(int Moneda MEMBER Moneda)

public:
    explicit frmRecibosPagos(QWidget* parent = nullptr);
    ~frmRecibosPagos() override;

    QString NombreDocumento() const { return tipo_.tabla; }
    // Sets up the window for that kind and loads its table (once).
    void setNombreDocumento(const QString& nombre);
    QString FicheroMDB;
    // A new due entered from a rectifying invoice carries the mark.
    bool Rectificativa = false;
    // The currency (1 or 2) a new due is in, its document's; 0 the company's main one.
    int Moneda = 0;

    // Fills a field of the record by its index, as typing would.
    Q_INVOKABLE void rellenaCampo(int indice, const QString& texto);
    Q_INVOKABLE void remesa();
    Q_INVOKABLE void calcula_iban();
    Q_INVOKABLE void ver_origen();
    Q_INVOKABLE void limpia_pestana_general();
    // The due on screen taken as collected at the counter: «Pagado» chosen, as choosing it would
    // (a receipt that a bank file carried is asked about first). Nothing for a new due or one
    // already paid.
    Q_INVOKABLE void propone_cobro();

    QLineEdit* campo(int indice) const { return campos_.value(indice); }
    QLabel* nombre(int indice) const { return nombres_.value(indice); }
    QComboBox* estado_combo() const { return comEstado; }

protected:
    void muestra_campos(const QVariantMap& fila) override;
    QVariantMap lee_campos() const override;
    void valores_nuevos() override;
    QString nombre_en_pantalla() const override;
    bool comprueba_obligatorios(bool duplicando) override;
    bool escribe(bool nuevo) override;
    bool borra() override;
    bool confirma_eliminacion_adicional(const QString& codigo) override;
    void limpia_todo() override;
    void habilita_todo(bool activo) override;
    QLineEdit* campo_codigo() const override { return campos_.value(caja_vencimiento::Numero); }
    QWidget* foco_registro() const override { return campos_.value(caja_vencimiento::Importe); }
    QWidget* foco_alta() const override { return campos_.value(caja_vencimiento::Importe); }
    QString codigo_en_pantalla() const override;
    bool puede_imprimir() override;
    void imprime_registro() override;
    QString texto_no_encontrado(const QString& codigo) const override;
    bool tecla_propia(QKeyEvent* e) override;
    bool antes_de_buscar_codigo() override;
    void otras_peticiones() override;
    void abre_solo_lectura(const QString& ruta) override;

private:
    void construye();
    void nombre_de(int indice);
    void sale_tercero();
    void cambio_control();
    void entra_solo_lectura_si_pide();
    TextosCampos textos() const;

    TipoVencimiento tipo_;
    QString clave_;           // the table's key column
    QString texto_principal_; // currency texts
    QString texto_secundaria_;
    qint16 moneda_ = 0;       // the shown due's currency
    QVariant pagado_el_;      // the shown due's stored payment date
    QString estado_mostrado_; // the shown due's stored state
    QVariant importe_mostrado_; // and amount
    // The receipts the bank holds that the user chose to delete all the same.
    std::vector<ReciboEnBanco> en_banco_aceptados_;
    void escribe_en_transaccion(const QVariantMap& valores, bool nuevo);
    qint64 remesa_vista_ = 0; // the bank file's record that carried it when shown, 0 for none
    QString tercero_mostrado_;
    std::shared_ptr<BaseDatos> otra_;  // another company's file, read-only
    bool cargada_ = false;
    bool mostrando_ = false;

    QMap<int, QLineEdit*> campos_;
    QMap<int, QLabel*> etiquetas_;
    QMap<int, QLabel*> nombres_;
    QMap<int, QToolButton*> buscar_;
    QPlainTextEdit* observaciones_ = nullptr;
    QComboBox* comEstado = nullptr;
    QCheckBox* chkContabilizado = nullptr;
    QCheckBox* chkNegociado = nullptr;
    QPushButton* btnVer = nullptr;
    QPushButton* cmdCalculoIban = nullptr;
    QWidget* ficha_ = nullptr;
    QLabel* titulo_ = nullptr;
    QWidget* fila_negociacion_ = nullptr;
    QWidget* fila_forma_pago_ = nullptr;
};

}  // namespace tarnex
