#pragma once

// Article labels: each checked row prints its count of labels, as many times as the copies say.
// The list is filled by the selection modes, by one article or by the lines of a purchase
// document.

#include "printing/etiquetas/VentanaEtiquetas.h"

class QCheckBox;

namespace tarnex::impresion {

class frmImprimirEtiArticulos : public VentanaEtiquetas {
    Q_OBJECT
    Q_PROPERTY(QString Tabla WRITE setTabla READ Tabla)
    Q_PROPERTY(QString CodigoRegistro WRITE setCodigoRegistro READ CodigoRegistro)
    Q_PROPERTY(QString NombreDocumento WRITE setNombreDocumento READ NombreDocumento)
    Q_PROPERTY(QString NumeroDocumento WRITE setNumeroDocumento READ NumeroDocumento)
public:
    explicit frmImprimirEtiArticulos(QWidget* padre = nullptr);

    void setTabla(const QString& t) { tabla_ = t; }
    QString Tabla() const { return tabla_; }
    void setCodigoRegistro(const QString& c) { codigo_ = c; }
    QString CodigoRegistro() const { return codigo_; }
    void setNombreDocumento(const QString& d) { documento_ = d; }
    QString NombreDocumento() const { return documento_; }
    void setNumeroDocumento(const QString& n) { numero_ = n; }
    QString NumeroDocumento() const { return numero_; }

    // The caption of a purchase document's labels ("Etiquetas del Albarán de Compra número ...").
    static QString titulo_documento(const QString& documento, const QString& numero);

    // Asks for the label count of the selected row (F9).
    Q_INVOKABLE void cambiar_cantidad();

    QLineEdit* bdCopias = nullptr;   // bdCampo0, "Copias:"
    QCheckBox* chkStock = nullptr;
    QCheckBox* chkAgregar = nullptr;
    QPushButton* btnCantidad = nullptr;

protected:
    QString tabla() const override { return tabla_; }
    std::vector<Trabajo> trabajos() const override;
    bool tecla_propia(QKeyEvent* k) override;
    bool puede_imprimir() override;
    void rango_conmutado(int fila) override;
    void carga() override;
    void actualiza_lista() override;

private:
    QString tabla_, documento_, numero_;
};

}  // namespace tarnex::impresion
